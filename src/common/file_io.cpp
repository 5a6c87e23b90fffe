#include "common/file_io.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <set>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>
#include <vector>

#include "common/one_line_text.h"
#include "common/text_encoding.h"

#ifndef _WIN32
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wctype.h>
#else
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace velqor {
namespace fs = std::filesystem;
namespace {

// A UTF-8 name in capitals, every letter that has one (accented ones too), as the Windows
// file system compares names: "città" and "CITTÀ" are one file there.
std::string Capitals(const std::string& utf8) {
#ifdef _WIN32
  try {
    std::wstring wide = fs::u8path(utf8).native();
    if (!wide.empty()) ::CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return fs::path(wide).u8string();
  } catch (const std::exception&) {  // not UTF-8: no file of the folder has that name
    return utf8;
  }
#else
  static const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    bool whole = length > 0 && i + length <= utf8.size();
    char32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      whole = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!whole) {  // not UTF-8: the byte as it is
      out += utf8[i++];
      continue;
    }
    if (length == 1)
      out += static_cast<char>(std::toupper(lead));
    else
      AppendUtf8(out, unicode ? static_cast<char32_t>(::towupper_l(static_cast<wint_t>(cp), unicode)) : cp);
    i += length;
  }
  return out;
#endif
}

FileResult Failure(const fs::path& path, const char* what, const std::string& why, int err) {
  FileResult r;
  r.ok = false;
  r.error = std::string(what) + " " + OneLineText(Utf8Text(path)) + ": " + why;
  r.reason = why;
  r.code = err;
  return r;
}

}  // namespace

std::FILE* OpenStdioFile(const fs::path& path, const char* mode) {
#ifndef _WIN32
  return std::fopen(path.c_str(), mode);
#else
  const std::wstring wideMode(mode, mode + std::strlen(mode));
  return ::_wfopen(path.wstring().c_str(), wideMode.c_str());
#endif
}

FileResult FailureWithCode(const std::string& what, int code) {
  FileResult r;
  r.ok = false;
  r.code = code;
  r.error = what + (code != 0 ? std::string(": ") + std::strerror(code) : std::string());
  return r;
}

FileResult FailureWithCode(const std::string& what, const std::error_code& ec) {
  if (!ec) return FailureWithCode(what, 0);
  FileResult r;
  r.ok = false;
  r.code = ec.default_error_condition().category() == std::generic_category() ? ec.default_error_condition().value() : EIO;
  r.error = what + ": " + ec.message();
  return r;
}

namespace {

FileResult Failure(const fs::path& path, const char* what, int err) {
  return Failure(path, what, std::strerror(err), err);
}

std::string Mebibytes(std::uintmax_t bytes) {
  return bytes >= file_bound::kMiB ? std::to_string(bytes / file_bound::kMiB) + " MiB"
                                   : std::to_string(bytes / file_bound::kKiB) + " KiB";
}

// A file larger than its kind can be: refused with its size before it is read.
FileResult TooLarge(const fs::path& path, std::uintmax_t size, const FileBound& bound) {
  return Failure(path, "cannot read",
                 std::to_string(size) + " bytes, far more than " + bound.kind + " holds (at most " +
                     Mebibytes(bound.bytes) + ")",
                 EFBIG);
}

// Eight characters from the system's random source, for names nobody can guess.
std::string FreshSuffix() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device source;
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
  std::string suffix;
  for (int i = 0; i < 8; ++i) suffix += kLetters[pick(source)];
  return suffix;
}

fs::path FreshNameBeside(const fs::path& target) {
  return target.parent_path() / ("." + target.filename().string() + "." + FreshSuffix());
}

// A name FreshNameBeside gives for the target: "." NAME "." and eight letters or digits.
bool IsFreshNameOf(const std::string& name, const std::string& target) {
  if (name.size() != target.size() + 10 || name[0] != '.' || name.compare(1, target.size(), target) != 0 ||
      name[target.size() + 1] != '.')
    return false;
  return std::all_of(name.end() - 8, name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// The last change to a temporary: a folder's own time, or the newest of what it holds.
fs::file_time_type LastChange(const fs::path& path, bool folder) {
  std::error_code ec;
  fs::file_time_type newest = fs::last_write_time(path, ec);
  if (ec) return fs::file_time_type::max();
  if (folder)
    for (const fs::directory_entry& e : fs::directory_iterator(path, ec)) {
      std::error_code ec2;
      newest = std::max(newest, e.last_write_time(ec2));
    }
  return newest;
}

// The temporaries of a write to the target that was cut (the program killed before it
// could remove them): swept once per target in a run, when the target is next written.
// Only our own names for that target, files and folders (never a link), and only those
// nobody has changed for an hour: a write in progress, here or in another suite, changes
// its temporary all the time.
void SweepCutTemporaries(const fs::path& target) {
  static std::mutex mutex;
  static std::set<fs::path> swept;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!swept.insert(target).second) return;
  }
  const std::string name = target.filename().u8string();
  const fs::file_time_type stale = fs::file_time_type::clock::now() - std::chrono::hours(1);
  std::error_code ec;
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::vector<fs::path> gone;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    if (!IsFreshNameOf(e.path().filename().u8string(), name)) continue;
    std::error_code ec2;
    const fs::file_status st = e.symlink_status(ec2);
    if (ec2 || (!fs::is_regular_file(st) && !fs::is_directory(st))) continue;
    if (LastChange(e.path(), fs::is_directory(st)) < stale) gone.push_back(e.path());
  }
  for (const fs::path& p : gone) fs::remove_all(p, ec);
}

// Writes everything or reports the errno of the failure.
int WriteAll(std::FILE* f, const std::string& content) {
  if (!content.empty() && std::fwrite(content.data(), 1, content.size(), f) != content.size()) return errno ? errno : EIO;
  if (std::fflush(f) != 0) return errno ? errno : EIO;
#ifndef _WIN32
  if (::fsync(::fileno(f)) != 0 && errno != EINVAL) return errno;
#else
  // FlushFileBuffers underneath.
  if (::_commit(::_fileno(f)) != 0) return errno ? errno : EIO;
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
  const HANDLE h = ::CreateFileW(path.empty() ? L"." : path.wstring().c_str(), folder ? GENERIC_READ : GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 folder ? FILE_FLAG_BACKUP_SEMANTICS : 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD err = ::GetLastError();
    return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
  }
  // A folder's names reach the disk with the file system's own journal there: only a
  // file's data are flushed.
  const int code = folder || ::FlushFileBuffers(h) ? 0 : EIO;
  ::CloseHandle(h);
  return code;
#endif
}

// Writes `file` whole; a failure names `shownAs`, the file the user asked for.
// The file at the path emptied or created for writing; a link there is refused.
std::FILE* OpenForWriting(const fs::path& file) {
#ifndef _WIN32
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) ::close(fd);
  return f;
#else
  std::error_code ec;
  if (fs::is_symlink(file, ec)) {
    errno = ELOOP;
    return nullptr;
  }
  return OpenStdioFile(file, "wb");
#endif
}

// Writes an opened file whole and closes it; a failure names `shownAs`.
FileResult WriteAndClose(std::FILE* f, const fs::path& shownAs, const std::string& content) {
  errno = 0;
  int err = WriteAll(f, content);
  errno = 0;
  if (std::fclose(f) != 0 && err == 0) err = errno ? errno : EIO;
  return err != 0 ? Failure(shownAs, "cannot write", err) : FileResult{};
}

FileResult WriteWholeAs(const fs::path& file, const fs::path& shownAs, const std::string& content) {
  errno = 0;
  std::FILE* f = OpenForWriting(file);
  if (!f) return Failure(shownAs, "cannot create", errno ? errno : EIO);
  return WriteAndClose(f, shownAs, content);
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

FileResult CheckReadableFile(const fs::path& path, std::uintmax_t* size, const FileBound& bound) {
  FileResult failure;
  struct stat st {};
  const int fd = OpenRegular(path, failure, st);
  if (fd < 0) return failure;
  ::close(fd);
  const auto length = static_cast<std::uintmax_t>(st.st_size);
  if (length > bound.bytes) return TooLarge(path, length, bound);
  if (size) *size = length;
  return {};
}

FileResult ReadWholeFile(const fs::path& path, std::string& content, const FileBound& bound) {
  FileResult failure;
  struct stat st {};
  const int fd = OpenRegular(path, failure, st);
  if (fd < 0) return failure;
  content.clear();
  const auto length = static_cast<std::uintmax_t>(st.st_size);
  if (length > bound.bytes) {
    ::close(fd);
    return TooLarge(path, length, bound);
  }
  content.reserve(static_cast<size_t>(length));
  char buf[65536];
  int err = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      content.append(buf, static_cast<size_t>(n));
      // A file that grows while it is read is held to the same bound.
      if (content.size() > bound.bytes) {
        ::close(fd);
        const std::uintmax_t grown = content.size();
        content.clear();
        content.shrink_to_fit();
        return TooLarge(path, grown, bound);
      }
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
FileResult CheckReadableFile(const fs::path& path, std::uintmax_t* size, const FileBound& bound) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec) return Failure(path, "cannot open", ec.message(), ec.value());
  if (!fs::is_regular_file(status))
    return Failure(path, "cannot open",
                   fs::is_directory(status) ? "not a regular file (a folder)" : "not a regular file", 0);
  std::FILE* f = OpenStdioFile(path, "rb");
  if (!f) return Failure(path, "cannot open", errno);
  std::fclose(f);
  const std::uintmax_t length = fs::file_size(path, ec);
  if (!ec && length > bound.bytes) return TooLarge(path, length, bound);
  if (size) *size = length;
  return {};
}

FileResult ReadWholeFile(const fs::path& path, std::string& content, const FileBound& bound) {
  if (FileResult checked = CheckReadableFile(path, nullptr, bound); !checked) return checked;
  std::FILE* f = OpenStdioFile(path, "rb");
  if (!f) return Failure(path, "cannot open", errno);
  content.clear();
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    content.append(buf, n);
    if (content.size() > bound.bytes) {
      std::fclose(f);
      const std::uintmax_t grown = content.size();
      content.clear();
      return TooLarge(path, grown, bound);
    }
  }
  const bool bad = std::ferror(f) != 0;
  const int err = errno;
  std::fclose(f);
  if (bad) return Failure(path, "cannot read", err ? err : EIO);
  return {};
}
#endif

FileResult WriteFileReplacing(const fs::path& path, const std::string& content) {
  fs::path temp;
  std::FILE* f = nullptr;
  if (FileResult created = CreateFreshFileBeside(path, temp, f); !created)
    return Failure(path, "cannot create", created.code != 0 ? created.code : EIO);
  if (FileResult written = WriteAndClose(f, path, content); !written) {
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

namespace {
// The file at the path opened (created when missing) to be appended to; a link there is
// refused, never followed.
std::FILE* OpenForAppending(const fs::path& path) {
#ifndef _WIN32
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "ab");
  if (!f) ::close(fd);
  return f;
#else
  std::error_code ec;
  if (fs::is_symlink(path, ec)) {
    errno = ELOOP;
    return nullptr;
  }
  return OpenStdioFile(path, "ab");
#endif
}
}  // namespace

FileResult CreateNewFile(const fs::path& path, std::FILE*& file) {
  file = nullptr;
#ifndef _WIN32
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return Failure(path, "cannot create", errno);
  file = ::fdopen(fd, "wb");
  if (!file) {
    const int err = errno;
    ::close(fd);
    return Failure(path, "cannot create", err);
  }
#else
  // CREATE_NEW fails on any name that exists, a link or a junction among them.
  const HANDLE h = ::CreateFileW(path.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
  if (h == INVALID_HANDLE_VALUE)
    return Failure(path, "cannot create", ::GetLastError() == ERROR_FILE_EXISTS ? EEXIST : EACCES);
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY | _O_WRONLY);
  if (fd < 0) {
    ::CloseHandle(h);
    return Failure(path, "cannot create", EIO);
  }
  file = ::_fdopen(fd, "wb");
  if (!file) {
    ::_close(fd);
    return Failure(path, "cannot create", EIO);
  }
#endif
  return {};
}

FileResult CreateFreshFileBeside(const fs::path& target, fs::path& fresh, std::FILE*& file) {
  SweepCutTemporaries(target);
  FileResult r;
  // A name taken already (by chance, or by someone placing names) is simply passed over.
  for (int attempt = 0; attempt < 100; ++attempt) {
    fresh = FreshNameBeside(target);
    r = CreateNewFile(fresh, file);
    if (r || r.code != EEXIST) return r;
  }
  return r;
}

PrivateFolder::~PrivateFolder() {
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

FileResult PrivateFolder::Create(const fs::path& target) {
  SweepCutTemporaries(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder = FreshNameBeside(target);
#ifndef _WIN32
    const int made = ::mkdir(folder.c_str(), 0700);
    const int err = made == 0 ? 0 : errno;
#else
    const int err = ::CreateDirectoryW(folder.wstring().c_str(), nullptr)
                        ? 0
                        : (::GetLastError() == ERROR_ALREADY_EXISTS ? EEXIST : EACCES);
#endif
    if (err == 0) {
      folder_ = folder;
      file_ = folder / target.filename();
      return {};
    }
    if (err != EEXIST) return Failure(folder, "cannot create", err);
  }
  return Failure(target, "cannot create a folder beside", EEXIST);
}

FileResult MakeFreshFolder(const fs::path& pattern, fs::path& made) {
  std::string name = Utf8Text(pattern);
  const auto failed = [&](int err) {
    FileResult r;
    r.ok = false;
    r.code = err;
    r.error = name + ": cannot be made";
    return r;
  };
#ifndef _WIN32
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) return failed(errno);
  made = buffer.data();
  return {};
#else
  const size_t x = name.rfind("XXXXXX");
  if (x == std::string::npos || x + 6 != name.size()) return failed(EINVAL);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder = pattern.parent_path() / (pattern.filename().u8string().substr(0, pattern.filename().u8string().size() - 6) + FreshSuffix().substr(0, 6));
    if (::CreateDirectoryW(folder.wstring().c_str(), nullptr)) {
      made = folder;
      return {};
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS) return failed(EACCES);
  }
  return failed(EEXIST);
#endif
}

FileResult RenameFolderOverEmpty(const fs::path& from, const fs::path& to) {
  FileResult r;
#ifndef _WIN32
  if (std::rename(from.c_str(), to.c_str()) == 0) return r;
  r.code = errno;
#else
  // The move itself replaces nothing there: an empty folder in the place goes first
  // (RemoveDirectory takes empty folders only).
  ::RemoveDirectoryW(to.wstring().c_str());
  if (::MoveFileExW(from.wstring().c_str(), to.wstring().c_str(), MOVEFILE_WRITE_THROUGH)) return r;
  r.code = ::GetLastError() == ERROR_ALREADY_EXISTS ? EEXIST : EACCES;
#endif
  r.ok = false;
  r.error = "cannot move " + Utf8Text(from) + " to " + Utf8Text(to);
  return r;
}

FileResult RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifndef _WIN32
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return Failure(to, "cannot create", errno);
  // A file system without the one-step move: a second name, which cannot replace
  // anything either, then the first name goes.
  if (::link(from.c_str(), to.c_str()) != 0) return Failure(to, "cannot create", errno);
  ::unlink(from.c_str());
  return {};
#else
  if (::MoveFileExW(from.wstring().c_str(), to.wstring().c_str(), MOVEFILE_WRITE_THROUGH)) return {};
  return Failure(to, "cannot create", ::GetLastError() == ERROR_ALREADY_EXISTS ? EEXIST : EACCES);
#endif
}

bool OwnedByCurrentUser(const fs::path& path) {
#ifndef _WIN32
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && st.st_uid == ::geteuid();
#else
  (void)path;
  return true;
#endif
}

FileResult AppendToFile(const fs::path& path, const std::string& content) {
  std::error_code ec;
  uintmax_t oldSize = 0;
  const bool existed = fs::exists(path, ec);
  if (existed) {
    oldSize = fs::file_size(path, ec);
    if (ec) oldSize = 0;
  }
  std::FILE* f = OpenForAppending(path);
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
// The name of the folder's file that equals `name` in capitals, the exact name first;
// empty when none does. Names are UTF-8.
std::string MatchingName(const fs::path& folder, const std::string& name) {
  std::error_code ec;
#ifndef _WIN32
  // A case-sensitive file system finds the exact name at once. On Windows a file
  // found under the typed name may be spelt otherwise: the folder's list says how.
  if (fs::exists(folder / name, ec)) return name;
#endif
  const std::string wanted = Capitals(name);
  std::string other;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string own = it->path().filename().u8string();
    if (own == name) return own;
    if (other.empty() && Capitals(own) == wanted) other = own;
  }
  return other;
}
}  // namespace

bool FolderHoldsName(const fs::path& folder, const std::string& name) { return !MatchingName(folder, name).empty(); }

fs::path PathInFolder(const fs::path& folder, const std::string& name) {
  const std::string own = MatchingName(folder, name);
  return folder / fs::u8path(own.empty() ? name : own);
}

}  // namespace velqor
