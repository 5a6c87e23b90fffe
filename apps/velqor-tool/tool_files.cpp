#include "tool_files.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace velqor {
namespace fs = std::filesystem;

bool HasExtension(const std::string& path, const std::string& extension) {
  if (path.size() < extension.size()) return false;
  for (size_t i = 0; i < extension.size(); ++i) {
    const auto a = static_cast<unsigned char>(path[path.size() - extension.size() + i]);
    if (std::tolower(a) != std::tolower(static_cast<unsigned char>(extension[i]))) return false;
  }
  return true;
}

bool RefuseExisting(const std::string& path, std::string& error) {
  std::error_code ec;
  if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return true;
  error = path + ": already exists, not overwritten";
  return false;
}

bool ParsePositive(const std::string& text, double& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  return errno == 0 && *end == '\0' && std::isfinite(out) && out > 0;
}

std::string Latin1ToUtf8(const std::string& latin1) {
  std::string out;
  for (unsigned char c : latin1) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Utf8ToLatin1(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    unsigned code = length == 1 ? c : c & (0x7F >> length);
    bool valid = length == 1 ? c < 0x80 : i + length <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto d = static_cast<unsigned char>(utf8[i + k]);
      valid = (d & 0xC0) == 0x80;
      code = (code << 6) | (d & 0x3F);
    }
    out += valid && code < 0x100 ? static_cast<char>(code) : '?';
    i += valid ? length : 1;
  }
  return out;
}

bool WriteBeside(const std::string& path, std::string& error, const std::function<bool(const std::string&)>& write) {
  if (!RefuseExisting(path, error)) return false;
  const std::string temp = path + ".part";
  if (!RefuseExisting(temp, error)) return false;
  std::error_code ec;
  if (!write(temp)) {
    fs::remove(temp, ec);
    if (error.empty()) error = path + ": cannot be written";
    return false;
  }
  // Checked again: the target may have appeared while the file was written.
  if (!RefuseExisting(path, error)) {
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    error = path + ": cannot be written (" + ec.message() + ")";
    return false;
  }
  return true;
}

}  // namespace velqor
