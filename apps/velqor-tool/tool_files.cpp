/*
 * Checks and writes the files named on the command line. A name's extension chooses the size
 * bound, and the input functions turn a failed check, open or read into a one-line message. Output
 * goes one of two ways: PieceWriter sends text to a file in pieces and keeps the first failure
 * until Close returns it, while WriteBeside fills a temporary file and moves it to its final name
 * only when complete. Paths are held as UTF-8 text and converted with PathFromUtf8 at each file
 * system call.
 */
#include "tool_files.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace velqor {
namespace fs = std::filesystem;

bool HasExtension(const std::string& path, const std::string& extension) {
  if (path.size() < extension.size()) return false;
  // Compares the tail of the path: for "a.egs" and ".EGS" the tail starts at index 5 - 4 = 1. The
  // size test above keeps that subtraction from wrapping around.
  for (size_t i = 0; i < extension.size(); ++i) {
    // tolower is undefined for negative values, which a plain char can hold for the bytes of a
    // UTF-8 name, hence the casts.
    const auto a = static_cast<unsigned char>(path[path.size() - extension.size() + i]);
    if (std::tolower(a) != std::tolower(static_cast<unsigned char>(extension[i]))) return false;
  }
  return true;
}

bool RefuseExisting(const std::string& path, std::string& error) {
  std::error_code ec;
  // symlink_status looks at a link itself, so a link whose target is missing still counts as
  // existing. Only a clear "not found" lets the caller go on; a status that could not be read
  // refuses too.
  if (fs::symlink_status(PathFromUtf8(path), ec).type() == fs::file_type::not_found) return true;
  error = path + ": already exists, not overwritten";
  return false;
}

bool ParsePositive(const std::string& text, double& out) {
  // strtod skips leading blanks by itself, so they are refused here; " 5" would pass otherwise.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  // The whole text must be used up: "2.5" passes and "2.5x" stops at the x. "1e999" sets errno,
  // and "inf" and "nan" fail isfinite. The caller's variable is overwritten even when the answer
  // is false.
  return errno == 0 && *end == '\0' && std::isfinite(out) && out > 0;
}

namespace {

std::string Unreadable(const std::string& path, const FileResult& failure) {
  return path + ": " + (failure.reason.empty() ? failure.error : failure.reason);
}

}  // namespace

const FileBound& BoundOfName(const std::string& path) {
  if (HasExtension(path, ".EGS")) return file_bound::kRecording;
  if (HasExtension(path, ".FED")) return file_bound::kFeedbackFile;
  if (HasExtension(path, ".CYB")) return file_bound::kLongRecording;
  return file_bound::kAnyFile;
}

bool CheckInputFile(const std::string& path, std::string& error, const FileBound& bound) {
  std::uintmax_t size = 0;
  if (const FileResult r = CheckReadableFile(PathFromUtf8(path), &size, bound); !r) {
    error = Unreadable(path, r);
    return false;
  }
  if (size == 0) {
    error = path + ": empty file";
    return false;
  }
  return true;
}

bool OpenInputFile(const std::string& path, std::unique_ptr<ItemReader>& items, std::string& error) {
  // The check comes first because it applies the size bound and refuses an empty file, neither of
  // which is asked of OpenFile here.
  if (!CheckInputFile(path, error, BoundOfName(path))) return false;
  if (const FileResult r = ItemReader::OpenFile(PathFromUtf8(path), items); !r) {
    error = Unreadable(path, r);
    return false;
  }
  return true;
}

namespace {
constexpr size_t kWritePiece = 1 << 16;
}  // namespace

PieceWriter::PieceWriter(const std::string& path) : path_(path), file_(OpenStdioFile(PathFromUtf8(path), "wb")) {
  // A failed open is kept in the result, not reported at once: Append can still be called, its
  // text is dropped, and Close returns this failure.
  if (!file_) {
    result_.ok = false;
    result_.code = errno;
    result_.error = std::strerror(errno);
  }
  buffer_.reserve(kWritePiece);
}

PieceWriter::~PieceWriter() {
  // Closes the handle without writing out the buffer, so text still waiting there is lost unless
  // Close was called first.
  if (file_) std::fclose(file_);
}

void PieceWriter::Append(const std::string& text) {
  buffer_ += text;
  // The limit is tested after the text is added: 65,000 bytes waiting plus 1,000 new ones go out
  // as one write of 66,000.
  if (buffer_.size() >= kWritePiece) Flush();
}

void PieceWriter::Flush() {
  // After a first failure nothing more is written, so the result keeps the earliest cause.
  if (file_ && result_ && !buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
    result_.ok = false;
    result_.code = errno;
    result_.error = std::strerror(errno);
  }
  // Emptied even when the write failed or was skipped, so that the buffer does not grow for the
  // rest of a long table.
  buffer_.clear();
}

FileResult PieceWriter::Close() {
  Flush();
  if (file_) {
    const bool flushed = std::fflush(file_) == 0;
    // Saved at once, because fclose may change errno. The file is closed even after a failed
    // flush, to release the handle.
    const int flushError = errno;
    const bool closed = std::fclose(file_) == 0;
    const int closeError = errno;
    // Keeps the destructor, or a second Close, from closing the same handle twice.
    file_ = nullptr;
    if (result_ && (!flushed || !closed)) {
      result_.ok = false;
      result_.code = !flushed ? flushError : closeError;
      result_.error = std::strerror(result_.code);
    }
  }
  return result_;
}

bool ReadInputFile(const std::string& path, std::string& content, std::string& error, const FileBound& bound) {
  if (const FileResult r = ReadWholeFile(PathFromUtf8(path), content, bound); !r) {
    error = Unreadable(path, r);
    return false;
  }
  if (content.empty()) {
    error = path + ": empty file";
    return false;
  }
  return true;
}

bool ReadFactorsFile(const std::string& path, SpectralFactors& factors, std::string& error) {
  if (!CheckInputFile(path, error, file_bound::kSmallRecord)) return false;
  if (const FileResult r = LoadSpectralFactors(PathFromUtf8(path), factors); !r) {
    error = r.error;  // names the file and the line
    return false;
  }
  return true;
}

namespace {

FileResult SystemFailure(int code) {
  FileResult r;
  r.ok = false;
  // A failure must not carry code 0: NotWritten takes its reason from the code when there is one.
  r.code = code != 0 ? code : EIO;
  r.error = std::strerror(r.code);
  return r;
}

fs::path FolderOf(const std::string& path) {
  const fs::path folder = PathFromUtf8(path).parent_path();
  // A bare name such as "out.txt" has no parent path; its folder is the current one.
  return folder.empty() ? fs::path(".") : folder;
}

}  // namespace

std::string NotWritten(const std::string& path, const FileResult& failure) {
  return path + ": cannot be written (" + (failure.code != 0 ? std::strerror(failure.code) : failure.error) + ")";
}

int WriteBeside(const std::string& path, std::string& error,
                const std::function<FileResult(const std::string&)>& write) {
  if (!RefuseExisting(path, error)) return kExitError;
  // Written in a folder of its own that nobody else can place a link in, whatever the
  // writer (a library among them) opens by name; the folder goes with what is left in it.
  PrivateFolder folder;
  const auto fail = [&](const FileResult& failure) {
    error = NotWritten(path, failure);
    return kExitNotWritten;
  };
  if (const FileResult r = folder.Create(PathFromUtf8(path)); !r) return fail(r);
  const std::string temp = Utf8Text(folder.File());
  if (const FileResult r = write(temp); !r) return fail(r);
  // The contents are synced before the move, so that the final name does not reach the disk ahead
  // of the bytes it stands for.
  if (const int code = SyncFile(PathFromUtf8(temp))) return fail(SystemFailure(code));
  // The target may have appeared while the file was written: the move never replaces it.
  if (const FileResult moved = RenameNoReplace(PathFromUtf8(temp), PathFromUtf8(path)); !moved) {
    if (moved.code != EEXIST) return fail(moved);
    // Called for its message only; the refusal is already decided by EEXIST.
    RefuseExisting(path, error);
    return kExitError;
  }
  // The new name is only safe once the folder is on the disk too.
  if (const int code = SyncFolder(FolderOf(path))) {
    std::error_code ec;
    // The move has already succeeded here, so the file is taken back to match the "not written"
    // status. The error_code form does not throw, and the message keeps the sync's own reason.
    fs::remove(PathFromUtf8(path), ec);
    error = NotWritten(path, SystemFailure(code));
    return kExitNotWritten;
  }
  return kExitOk;
}

int WriteBeside(const std::string& path, const std::string& bytes, std::string& error) {
  return WriteBeside(path, error, [&](const std::string& temp) { return WriteWholeFile(PathFromUtf8(temp), bytes); });
}

}  // namespace velqor
