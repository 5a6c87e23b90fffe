#include "platform/root_folder.h"

#include <cstdlib>
#include <cstring>
#include <system_error>

namespace velqor {

RootFolder RootFolder::Default() {
#ifdef _WIN32
  // No separator at the end: the root's own name is VELQOR, as on Linux.
  return RootFolder("C:\\VELQOR");
#else
  const char* home = std::getenv("HOME");
  return RootFolder(std::filesystem::path(home && *home ? home : ".") / "VELQOR");
#endif
}

RootFolder RootFolder::FromArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // The first match wins; a closing --root with no folder after it is passed over.
    if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc) return RootFolder(argv[i + 1]);
    if (std::strncmp(argv[i], "--root=", 7) == 0) return RootFolder(argv[i] + 7);
  }
  return Default();
}

bool RootFolder::EnsureFolders() const {
  std::error_code ec;
  std::filesystem::create_directories(DataFolder(), ec);
  return std::filesystem::is_directory(DataFolder(), ec);
}

bool RootFolder::MakeFromSharedFolder(const std::filesystem::path& shared) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(root_, ec) || !fs::is_directory(shared, ec)) return true;
  // Copied beside the root and then given its name, so a failed copy leaves no root
  // that looks installed.
  fs::path target = root_;
  // A root ending in a separator has no file name, and ".making" would land inside it; the parent
  // path is the same folder without the separator.
  if (!target.has_filename()) target = target.parent_path();
  const fs::path temp = target.string() + ".making";
  // Clears what a broken-off copy may have left.
  fs::remove_all(temp, ec);
  fs::create_directories(temp.parent_path(), ec);
  fs::copy(shared, temp, fs::copy_options::recursive, ec);
  if (!ec) fs::rename(temp, target, ec);
  if (ec) {
    fs::remove_all(temp, ec);
    return false;
  }
  return true;
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find("..") != std::string::npos) return false;
  for (unsigned char c : name) {
    // Separators, and the characters no file name may hold on the other platform.
    if (c < 32 || c == 127 || std::strchr("/\\:*?\"<>|", c) != nullptr) return false;
  }
  return true;
}

}  // namespace velqor
