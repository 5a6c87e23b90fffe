/*
 * File operations that do not follow a link at the final name they are given, and report failure
 * by their result. A copy is built beside its target and renamed into place, so the target is
 * either the old file or the complete new one.
 */
#include "installer/safe_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace velqor::installer {
namespace fs = std::filesystem;

bool IsLink(const fs::path& path) {
  std::error_code ec;
  // symlink_status looks at the entry itself; status would describe what the link points to.
  if (fs::is_symlink(fs::symlink_status(path, ec))) return true;
#ifdef _WIN32
  // Junctions and mount points are reparse points that are not symbolic links.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
#endif
  return false;
}

// Returns the first link met going down from the root, or an empty path. For root /a and target
// /a/b/c it tests /a, /a/b and /a/b/c.
fs::path FirstLinkOnPath(const fs::path& root, const fs::path& target) {
  if (IsLink(root)) return root;
  fs::path walked = root;
  for (const fs::path& part : target.lexically_relative(root)) {
    if (part.empty() || part == ".") continue;
    walked /= part;
    if (IsLink(walked)) return walked;
  }
  return {};
}

bool CopyWhole(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (to.empty() || IsLink(from) || !fs::is_regular_file(fs::symlink_status(from, ec))) return false;
  fs::path temporaryName = ".velqor-copy-";
  temporaryName += to.filename();
  // The same folder means the same file system, which the rename needs to replace the target in
  // one step.
  const fs::path temporary = to.parent_path() / temporaryName;
  fs::remove(temporary, ec);  // a leftover of an interrupted copy (a link there is removed, not followed)
  if (!fs::copy_file(from, temporary, fs::copy_options::none, ec) || ec) {
    fs::remove(temporary, ec);
    return false;
  }
  const auto modified = fs::last_write_time(from, ec);
  // The copy keeps the source's time, so IsNewer finds equal times on a repeated install. Failing
  // to set it does not fail the copy.
  if (!ec) fs::last_write_time(temporary, modified, ec);
  fs::rename(temporary, to, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  return true;
}

// Equal times, or a time that cannot be read, as with a missing file, give false.
bool IsNewer(const fs::path& from, const fs::path& to) {
  std::error_code ec1, ec2;
  const auto fromTime = fs::last_write_time(from, ec1);
  const auto toTime = fs::last_write_time(to, ec2);
  return !ec1 && !ec2 && fromTime > toTime;
}

bool SameContents(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (IsLink(a) || IsLink(b) || !fs::is_regular_file(a, ec) || !fs::is_regular_file(b, ec)) return false;
  // Comparing sizes first spares reading files that cannot be equal.
  if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
  std::ifstream ina(a, std::ios::binary), inb(b, std::ios::binary);
  if (!ina || !inb) return false;
  return std::equal(std::istreambuf_iterator<char>(ina), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(inb), std::istreambuf_iterator<char>());
}

}  // namespace velqor::installer
