#pragma once
// Whole-file reads and writes with a clear message on failure. Paths are native.
#include <cstdint>
#include <filesystem>
#include <string>

namespace velqor {

struct FileResult {
  bool ok = true;
  std::string error;     // what went wrong, for the user's message
  int code = 0;          // the system's error number of the failure, when there was one
  std::string reason{};  // the same without the operation and the path, where known
  explicit operator bool() const { return ok; }
};

// A failure told as `what`, then the system's text for `code` when there is one.
FileResult FailureWithCode(const std::string& what, int code);

// Only a regular file is read: anything else (a folder, a named pipe, a device) fails at
// once with what it is, and a named pipe is never opened, so no read waits for a writer.
FileResult ReadWholeFile(const std::filesystem::path& path, std::string& content);
// The checks of ReadWholeFile without the read, for readers that open the file
// themselves: a regular file that can be opened for reading, or why not ("cannot open
// PATH: Permission denied", "... not a regular file (a named pipe)"); size its length.
FileResult CheckReadableFile(const std::filesystem::path& path, std::uintmax_t* size = nullptr);
// Writes a new file beside the target, flushes and syncs it, renames it over the target
// and syncs the folder, so a crash, a power cut or a full disk never leaves a
// half-written file in its place.
FileResult WriteFileReplacing(const std::filesystem::path& path, const std::string& content);
// Creates (or empties) the file and writes it whole, every write, the flush, the sync
// and the close checked. A failure leaves what was written: the caller removes it.
FileResult WriteWholeFile(const std::filesystem::path& path, const std::string& content);
// Puts a file's data, or a folder's names, on the disk: 0 or the system's error number.
int SyncFile(const std::filesystem::path& path);
int SyncFolder(const std::filesystem::path& folder);
// Appends, flushes and syncs; on a short write the file is cut back to its old length.
FileResult AppendToFile(const std::filesystem::path& path, const std::string& content);

// True when the folder holds a file of that name, letter case aside (names are compared
// as the Windows file system compares them).
bool FolderHoldsName(const std::filesystem::path& folder, const std::string& name);
// The path a typed name writes to: the existing file's own name when the folder holds
// one that differs only in letter case (the user was told the data go there), else the
// name as typed.
std::filesystem::path PathInFolder(const std::filesystem::path& folder, const std::string& name);

}  // namespace velqor
