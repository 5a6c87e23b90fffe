#include "common/file_io.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace velqor {
namespace fs = std::filesystem;
namespace {

std::string Capitals(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

FileResult Failure(const fs::path& path, const char* what, int err) {
  FileResult r;
  r.ok = false;
  r.error = std::string(what) + " " + path.string() + ": " + std::strerror(err);
  r.code = err;
  return r;
}

// Writes everything or reports the errno of the failure.
int WriteAll(std::FILE* f, const std::string& content) {
  if (!content.empty() && std::fwrite(content.data(), 1, content.size(), f) != content.size()) return errno ? errno : EIO;
  if (std::fflush(f) != 0) return errno ? errno : EIO;
#ifndef _WIN32
  if (::fsync(::fileno(f)) != 0 && errno != EINVAL) return errno;
#endif
  return 0;
}

// The data of what `path` names on the disk; EINVAL: a file system with nothing to sync
// for it.
int SyncOpened(const fs::path& path, bool folder) {
#ifndef _WIN32
  const int fd = ::open(path.empty() ? "." : path.string().c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) return errno;
  const int code = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  ::close(fd);
  return code;
#else
  (void)path;
  (void)folder;
  return 0;
#endif
}

// Writes `file` whole; a failure names `shownAs`, the file the user asked for.
FileResult WriteWholeAs(const fs::path& file, const fs::path& shownAs, const std::string& content) {
  errno = 0;
  std::FILE* f = std::fopen(file.string().c_str(), "wb");
  if (!f) return Failure(shownAs, "cannot create", errno ? errno : EIO);
  errno = 0;
  int err = WriteAll(f, content);
  errno = 0;
  if (std::fclose(f) != 0 && err == 0) err = errno ? errno : EIO;
  return err != 0 ? Failure(shownAs, "cannot write", err) : FileResult{};
}

}  // namespace

int SyncFile(const fs::path& path) { return SyncOpened(path, false); }
int SyncFolder(const fs::path& folder) { return SyncOpened(folder, true); }

FileResult WriteWholeFile(const fs::path& path, const std::string& content) {
  return WriteWholeAs(path, path, content);
}

FileResult ReadWholeFile(const fs::path& path, std::string& content) {
  std::FILE* f = std::fopen(path.string().c_str(), "rb");
  if (!f) return Failure(path, "cannot open", errno);
  content.clear();
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) content.append(buf, n);
  const bool bad = std::ferror(f) != 0;
  const int err = errno;
  std::fclose(f);
  if (bad) return Failure(path, "cannot read", err ? err : EIO);
  return {};
}

FileResult WriteFileReplacing(const fs::path& path, const std::string& content) {
  fs::path temp = path;
  temp += ".new";
  if (FileResult written = WriteWholeAs(temp, path, content); !written) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return written;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return Failure(path, "cannot replace", EIO);
  }
  // The new name is on disk too once the folder is synced.
  SyncFolder(path.parent_path());
  return {};
}

FileResult AppendToFile(const fs::path& path, const std::string& content) {
  std::error_code ec;
  uintmax_t oldSize = 0;
  const bool existed = fs::exists(path, ec);
  if (existed) {
    oldSize = fs::file_size(path, ec);
    if (ec) oldSize = 0;
  }
  std::FILE* f = std::fopen(path.string().c_str(), "ab");
  if (!f) return Failure(path, "cannot open", errno);
  errno = 0;
  int err = WriteAll(f, content);
  if (std::fclose(f) != 0 && err == 0) err = errno ? errno : EIO;
  if (err != 0) {
    // Keep the file as it was, whole records only; a file this append created goes,
    // rather than staying empty.
    if (existed)
      fs::resize_file(path, oldSize, ec);
    else
      fs::remove(path, ec);
    return Failure(path, "cannot write", err);
  }
  // A new file's name is on disk too once the folder is synced.
  if (!existed) SyncFolder(path.parent_path());
  return {};
}

namespace {
// The name of the folder's file that equals `name` in capitals; empty when none does.
std::string MatchingName(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  if (fs::exists(folder / name, ec)) return name;
  const std::string wanted = Capitals(name);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string own = it->path().filename().string();
    if (Capitals(own) == wanted) return own;
  }
  return {};
}
}  // namespace

bool FolderHoldsName(const fs::path& folder, const std::string& name) { return !MatchingName(folder, name).empty(); }

fs::path PathInFolder(const fs::path& folder, const std::string& name) {
  const std::string own = MatchingName(folder, name);
  return folder / (own.empty() ? name : own);
}

}  // namespace velqor
