#pragma once
// What the file-writing commands share: names by extension, targets never overwritten
// and never left half written, option values, Latin-1 texts in UTF-8 files.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "common/file_io.h"
#include "common/item_file.h"
#include "common/spectral_factors.h"
#include "exit_status.h"

namespace velqor {

// The name ends in the extension (".edf"), letter case ignored.
bool HasExtension(const std::string& path, const std::string& extension);
// False with a message when something already exists at the path.
bool RefuseExisting(const std::string& path, std::string& error);
// A finite number above 0, or false.
bool ParsePositive(const std::string& text, double& out);

// An input file's bytes, or false with a message naming the file: "PATH: REASON" when it
// cannot be read (not a regular file (a named pipe), Permission denied, Too many levels
// of symbolic links...), "PATH: empty file" when it holds nothing.
// A file larger than the bound of its kind is refused before it is read.
bool ReadInputFile(const std::string& path, std::string& content, std::string& error,
                   const FileBound& bound = file_bound::kAnyFile);
// The same checks without the read, for readers that open the file themselves.
bool CheckInputFile(const std::string& path, std::string& error, const FileBound& bound = file_bound::kAnyFile);
// The same checks, then the file opened to be read a piece at a time; the bound is the
// kind's that the name's extension says (.EGS, .FED, .CYB).
bool OpenInputFile(const std::string& path, std::unique_ptr<ItemReader>& items, std::string& error);
// The bound of the kind of file the extension names; the general one for any other.
const FileBound& BoundOfName(const std::string& path);

// A file written in pieces through a buffer, so that a long table is never held whole;
// every write, the flush and the close are checked.
class PieceWriter {
 public:
  explicit PieceWriter(const std::string& path);
  ~PieceWriter();
  PieceWriter(const PieceWriter&) = delete;
  PieceWriter& operator=(const PieceWriter&) = delete;
  void Append(const std::string& text);
  // Flushes and closes: the first failure met on the way, or success.
  FileResult Close();

 private:
  void Flush();
  std::string path_;
  std::FILE* file_ = nullptr;
  std::string buffer_;
  FileResult result_;
};
// --factors FILE: the spectral correction factors as the windows read Factors.val, or
// false with a message naming the file.
bool ReadFactorsFile(const std::string& path, SpectralFactors& factors, std::string& error);

// Writes a new file at the path, whole or not at all: write(temporaryPath) fills a file
// in a fresh folder beside it that only this user can write in, which is then synced,
// moved to its own name (never over a file that appeared meanwhile), and the folder synced. A writer
// must report every failed write, flush and close of its own. Returns kExitOk;
// kExitError with a message when something already exists at the path (nothing is
// written); kExitNotWritten with "PATH: cannot be written (REASON)" when any step fails,
// and then nothing is left at the path nor beside it.
int WriteBeside(const std::string& path, std::string& error,
                const std::function<FileResult(const std::string& temporaryPath)>& write);
// The same for a file built whole in memory.
int WriteBeside(const std::string& path, const std::string& bytes, std::string& error);
// "PATH: cannot be written (REASON)".
std::string NotWritten(const std::string& path, const FileResult& failure);

}  // namespace velqor
