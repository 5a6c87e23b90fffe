#pragma once
// File operations of an installation that never follow a link and never leave half a
// file where a good one was.
#include <filesystem>

namespace velqor::installer {

// A symbolic link, or on Windows any reparse point (junctions included).
bool IsLink(const std::filesystem::path& path);

// The first link met on the way from `root` down to `target` (the root itself
// included), or an empty path when there is none. `target` lies under `root`.
std::filesystem::path FirstLinkOnPath(const std::filesystem::path& root, const std::filesystem::path& target);

// Copies a regular file (never a link) whole: the copy is written beside the target
// under a temporary name and then renamed over it, so a link standing at the target is
// replaced, not followed, and a failed copy leaves the target as it was. The copy
// keeps the source's modification time, so later packages compare with the package
// that put the file there, not with the day it was installed.
bool CopyWhole(const std::filesystem::path& from, const std::filesystem::path& to);

// True when `from` was modified after `to`.
bool IsNewer(const std::filesystem::path& from, const std::filesystem::path& to);

// True when both are regular files with the same bytes.
bool SameContents(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace velqor::installer
