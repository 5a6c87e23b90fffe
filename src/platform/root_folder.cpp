#include "platform/root_folder.h"

#include <cstdlib>
#include <cstring>
#include <system_error>

namespace velqor {

RootFolder RootFolder::Default() {
#ifdef _WIN32
  return RootFolder("C:\\VELQOR\\");
#else
  const char* home = std::getenv("HOME");
  return RootFolder(std::filesystem::path(home && *home ? home : ".") / "VELQOR");
#endif
}

RootFolder RootFolder::FromArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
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
