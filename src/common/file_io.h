#pragma once
// Whole-file reads and writes with a clear message on failure. Paths are native.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/file_limits.h"

namespace velqor {

// A path from UTF-8 text and back. Windows reads a narrow path in the ANSI code page,
// which has no room for most letters: the suite's texts are UTF-8 everywhere.
inline std::filesystem::path PathFromUtf8(const std::string& utf8) { return std::filesystem::u8path(utf8); }
inline std::string Utf8Text(const std::filesystem::path& path) { return path.u8string(); }
// std::fopen for a path of any letters (the wide _wfopen on Windows).
std::FILE* OpenStdioFile(const std::filesystem::path& path, const char* mode);

struct FileResult {
  bool ok = true;
  std::string error;     // what went wrong, for the user's message
  int code = 0;          // the system's error number of the failure, when there was one
  std::string reason{};  // the same without the operation and the path, where known
  explicit operator bool() const { return ok; }
};

// A failure told as `what`, then the system's text for `code` when there is one.
FileResult FailureWithCode(const std::string& what, int code);
// The same for a failure the file system library reported: its own text (on Windows a
// Win32 error's, which strerror would misread as another errno), its errno where it has one.
FileResult FailureWithCode(const std::string& what, const std::error_code& ec);

// Only a regular file is read: anything else (a folder, a named pipe, a device) fails at
// once with what it is, and a named pipe is never opened, so no read waits for a writer.
// A file larger than the bound of its kind is refused before it is read ("cannot read
// PATH: 68719476736 bytes, far more than a temporary recording holds (at most 8 MiB)").
FileResult ReadWholeFile(const std::filesystem::path& path, std::string& content,
                         const FileBound& bound = file_bound::kAnyFile);
// The checks of ReadWholeFile without the read, for readers that open the file
// themselves: a regular file within the bound that can be opened for reading, or why not
// ("cannot open PATH: Permission denied", "... not a regular file (a named pipe)"); size
// its length.
FileResult CheckReadableFile(const std::filesystem::path& path, std::uintmax_t* size = nullptr,
                             const FileBound& bound = file_bound::kAnyFile);
// Writes a new file beside the target (created under a fresh name, see
// CreateFreshFileBeside), flushes and syncs it, renames it over the target and syncs the
// folder, so a crash, a power cut or a full disk never leaves a half-written file in its
// place, and nothing is written through a link someone placed beside it.
FileResult WriteFileReplacing(const std::filesystem::path& path, const std::string& content);
// Creates (or empties) the file and writes it whole, every write, the flush, the sync
// and the close checked; a link at the path is refused, never followed. A failure leaves
// what was written: the caller removes it.
FileResult WriteWholeFile(const std::filesystem::path& path, const std::string& content);

// A file made here and now for writing: anything already at the path, a link above all,
// makes it fail (EEXIST), so nothing is ever written through a name another user placed.
FileResult CreateNewFile(const std::filesystem::path& path, std::FILE*& file);
// A new file beside the target under a fresh name drawn from the system's random source
// (".NAME.XXXXXXXX" in the target's folder), created as CreateNewFile does. The first
// time in a run, the target's temporaries left by a cut write (untouched for an hour) go.
FileResult CreateFreshFileBeside(const std::filesystem::path& target, std::filesystem::path& fresh, std::FILE*& file);
// A fresh folder beside a target, that only this user may write in: a writer that opens
// its file by name (a library) writes there, where nobody else can have placed a link,
// and the file is then moved to the target. The folder goes, with what is left in it,
// when the object does.
class PrivateFolder {
 public:
  PrivateFolder() = default;
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  ~PrivateFolder();
  // Also sweeps the target's temporaries left by a cut write, as CreateFreshFileBeside.
  FileResult Create(const std::filesystem::path& target);
  // The target's name inside the folder.
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path folder_, file_;
};
// A new folder named as `pattern` with its trailing XXXXXX drawn from the system's random
// source, only this user's where files have owners; `made` is its name. A failure says
// "PATTERN: cannot be made", with the system's error number.
FileResult MakeFreshFolder(const std::filesystem::path& pattern, std::filesystem::path& made);
// Gives the folder `from` the name `to` where nothing is, or where an empty folder is:
// a folder that holds anything, or a file, stays as it is and the move fails.
FileResult RenameFolderOverEmpty(const std::filesystem::path& from, const std::filesystem::path& to);
// Gives `from` the name `to` unless something is there already (EEXIST): the check and
// the move are one step, so no file that appeared meanwhile is replaced.
FileResult RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
// Puts a file's data, or a folder's names, on the disk: 0 or the system's error number.
int SyncFile(const std::filesystem::path& path);
int SyncFolder(const std::filesystem::path& folder);
// Appends, flushes and syncs; on a short write the file is cut back to its old length.
FileResult AppendToFile(const std::filesystem::path& path, const std::string& content);

// True when the file (not what a link at the path names) belongs to the user running the
// program; always true where files have no owner to compare.
bool OwnedByCurrentUser(const std::filesystem::path& path);

// True when the folder holds a file of that name, letter case aside (names are compared
// as the Windows file system compares them).
bool FolderHoldsName(const std::filesystem::path& folder, const std::string& name);
// The path a typed name writes to: the existing file's own name when the folder holds
// one that differs only in letter case (the user was told the data go there), else the
// name as typed.
std::filesystem::path PathInFolder(const std::filesystem::path& folder, const std::string& name);

}  // namespace velqor
