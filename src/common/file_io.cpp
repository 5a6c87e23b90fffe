#include "common/file_io.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "common/one_line_text.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velqor {
namespace fs = std::filesystem;
namespace {

std::string Capitals(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

FileResult Failure(const fs::path& path, const char* what, const std::string& why, int err) {
  FileResult r;
  r.ok = false;
  r.error = std::string(what) + " " + OneLineText(path.string()) + ": " + why;
  r.reason = why;
  r.code = err;
  return r;
}

}  // namespace

FileResult FailureWithCode(const std::string& what, int code) {
  FileResult r;
  r.ok = false;
  r.code = code;
  r.error = what + (code != 0 ? std::string(": ") + std::strerror(code) : std::string());
  return r;
}

namespace {

FileResult Failure(const fs::path& path, const char* what, int err) {
  return Failure(path, what, std::strerror(err), err);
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

#ifndef _WIN32
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "an unknown kind";
}

FileResult NotRegular(const fs::path& path, mode_t mode) {
  return Failure(path, "cannot open", std::string("not a regular file (") + KindOf(mode) + ")",
                 S_ISDIR(mode) ? EISDIR : 0);
}

// A descriptor of the regular file at the path, or -1 with the failure. Looked at
// before it is opened (opening a pipe would wait for a writer, opening a device may act
// on it), and again once open, in case something else took the name in between.
int OpenRegular(const fs::path& path, FileResult& failure, struct stat& st) {
  if (::stat(path.c_str(), &st) != 0) {
    failure = Failure(path, "cannot open", errno);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    failure = NotRegular(path, st.st_mode);
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    failure = Failure(path, "cannot open", errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    failure = NotRegular(path, st.st_mode);
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

FileResult CheckReadableFile(const fs::path& path, std::uintmax_t* size) {
  FileResult failure;
  struct stat st {};
  const int fd = OpenRegular(path, failure, st);
  if (fd < 0) return failure;
  ::close(fd);
  if (size) *size = static_cast<std::uintmax_t>(st.st_size);
  return {};
}

FileResult ReadWholeFile(const fs::path& path, std::string& content) {
  FileResult failure;
  struct stat st {};
  const int fd = OpenRegular(path, failure, st);
  if (fd < 0) return failure;
  content.clear();
  if (st.st_size > 0) content.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  int err = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      content.append(buf, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      err = errno;
      break;
    }
  }
  ::close(fd);
  if (err != 0) return Failure(path, "cannot read", err);
  return {};
}
#else
FileResult CheckReadableFile(const fs::path& path, std::uintmax_t* size) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec) return Failure(path, "cannot open", ec.message(), ec.value());
  if (!fs::is_regular_file(status))
    return Failure(path, "cannot open",
                   fs::is_directory(status) ? "not a regular file (a folder)" : "not a regular file", 0);
  std::FILE* f = std::fopen(path.string().c_str(), "rb");
  if (!f) return Failure(path, "cannot open", errno);
  std::fclose(f);
  if (size) *size = fs::file_size(path, ec);
  return {};
}

FileResult ReadWholeFile(const fs::path& path, std::string& content) {
  if (FileResult checked = CheckReadableFile(path); !checked) return checked;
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
#endif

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
