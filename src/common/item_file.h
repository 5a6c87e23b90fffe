#pragma once
// Sequential text files: items separated by commas, texts in double quotes,
// numbers unquoted, lines ending in CR LF. One reader and one writer for every
// file of the suite (installation record, recordings, temporary files).
// Texts are bytes, one per character, in Windows-1252 (common/text_encoding.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "common/file_io.h"
#include "common/fixed_decimal.h"

namespace velqor {

// Why a reading failed, and where: a code and its details. The tool prints it in
// English (ReadErrorText); the windows word it in the user's language.
struct ReadError {
  enum class Kind {
    None,
    PastTheEnd,      // the file ends before the item
    CannotRead,      // the system failed a read; `field` is its reason
    NotANumber,      // `field`: the item's first 20 characters
    OutOfRange,      // a number too large for its item
    UnknownVersion,  // `field`: the version text's first 20 characters
    WrongVersion,    // `field`: the version text's first 20 characters
    WrongCount,      // a page's block or note count does not match its items
    NotANoteLine,    // note `note` of `notes` is not a line of its own
    Other,           // `field` says what, in English
  };
  Kind kind = Kind::None;
  size_t line = 0;
  std::string field;
  int64_t note = 0, notes = 0;
};
// The English text of a failure, as the tool prints it: "not a number: "x" (line 4)".
std::string ReadErrorText(const ReadError& error);

class ItemReader {
 public:
  explicit ItemReader(std::string content) : data_(std::move(content)) {}
  // Reads the file a piece at a time as the items are taken, so a long file is held a
  // piece at a time, never whole; the items read are the same as from its whole content.
  // `path` was checked by the caller (a regular, readable file). A read failure midway
  // fails the next read with the system's reason.
  static FileResult OpenFile(const std::filesystem::path& path, std::unique_ptr<ItemReader>& reader);

  // Each read returns false on failure (past the end, a text where a number
  // belongs) and leaves the reader failed: later reads fail too, and Error()
  // says what and where.
  bool ReadText(std::string& out);
  bool ReadNumber(double& out);
  bool ReadFloat(float& out);
  bool ReadInt(int64_t& out);  // a number, rounded half to even
  bool ReadFixed(FixedDecimal& out);  // a number within the range of FixedDecimal
  // A print item: a number written with a leading sign or blank and ending at a blank,
  // directly followed by the next item (a note's block number before its quoted text).
  bool ReadPrintNumber(double& out);
  // n raw characters, line ends included (the old character-coded recordings).
  bool ReadRawChars(size_t n, std::string& out);

  // Only blanks and line ends remain.
  bool AtEnd() const;
  // The next item is a quoted text (blanks and line ends before it aside).
  bool NextIsText() const;
  // Marks the reader failed, for a value its caller refuses: at `line`, or at the read
  // position when line is 0.
  bool Fail(ReadError::Kind kind, const std::string& field = std::string(), size_t line = 0);
  bool Fail(const std::string& what, size_t line = 0) { return Fail(ReadError::Kind::Other, what, line); }
  // The 1-based line where the reading failed (0 while it has not).
  size_t ErrorLine() const { return errorLine_; }
  // Nothing at all remains.
  bool AtByteEnd() const { return !Has(pos_); }
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }
  const ReadError& Failure() const { return failure_; }
  // 1-based line of the read position.
  size_t Line() const { return line_; }
  // Byte offset of the read position from the start of the content.
  size_t Offset() const { return dropped_ + pos_; }
  // Stepping over damage: the reading goes on, no longer failed, at the first quoted
  // text that starts at or after byte `from` and is followed by a comma and `following`
  // (a file's next whole part, found by the item that begins it). False when there is
  // none; the reader then stays failed.
  bool ResumeAtTextBefore(size_t from, std::string_view following);

 private:
  bool ReadToken(std::string& out, bool& quoted);
  bool ReadPlainWholeNumber(double& out);
  void SkipBlanks();
  void ConsumeDelimiter();
  void Advance();
  // Byte i of the content is at hand (more of the file is read while it is not).
  bool Has(size_t i) const {
#if defined(__GNUC__)
    return __builtin_expect(i < data_.size(), 1) || ReadMore(i);
#else
    return i < data_.size() || ReadMore(i);
#endif
  }
#if defined(__GNUC__)
  __attribute__((cold, noinline))
#endif
  bool ReadMore(size_t i) const;
  // The first c at or after `from`, or npos.
  size_t Find(char c, size_t from) const;
  // Drops what was read from a file once a whole piece lies behind the read position;
  // only between items, where no position is held.
  static constexpr size_t kFilePiece = size_t{1} << 16;
  void DropRead() {
    if (file_ && pos_ >= kFilePiece) DropPiece();
  }
  void DropPiece();
  bool FailAtEnd();

  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  // While a file is being read: data_ holds its bytes from the last drop on.
  mutable std::unique_ptr<std::FILE, FileCloser> file_;
  mutable std::string readFailure_;
  mutable std::string data_;
  size_t pos_ = 0;
  size_t dropped_ = 0;  // bytes of the file dropped before data_
  size_t line_ = 1;
  bool failed_ = false;
  size_t errorLine_ = 0;
  ReadError failure_;
  std::string error_;  // failure_ in English
};

class ItemWriter {
 public:
  // A double quote cannot be read back inside a quoted text: it is written as an apostrophe.
  ItemWriter& Text(std::string_view text);
  ItemWriter& Number(float value);
  ItemWriter& Number(double value);
  ItemWriter& Number(FixedDecimal value);
  ItemWriter& Whole(int64_t value);
  ItemWriter& EndLine();

  const std::string& Content() const { return out_; }
  std::string Take() { return std::move(out_); }

 private:
  void Separate();
  std::string out_;
  bool lineOpen_ = false;
};

}  // namespace velqor
