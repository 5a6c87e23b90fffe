#pragma once
// Analysis recordings (.EGS): a header with the subject, date and version, the format
// text and the notes, then the blocks. Version V4 holds one line of 256 numbers per
// channel and block (2 or 4 channels); the older V3 holds 256 characters whose codes
// are the samples, then 3 characters that are skipped.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/sample_block.h"
#include "common/item_file.h"

namespace velqor {

struct RecordingNote {
  int64_t block = 0;
  std::string text;
};

struct RecordingHeader {
  std::string subject;
  std::string dateAndVersion;  // item 2: "dd/mm/yyyy V4"
  std::string format;          // item 3: "2canali-128Hz"
  int64_t noteCount = 0;
  std::vector<RecordingNote> notes;

  // The last two characters of item 2 ("V4", "V3").
  std::string Version() const;
  // The first eleven characters of item 2: the date and the blank after it.
  std::string Date() const;
  // 4 when item 3 begins with "4canali", 2 with "2canali", otherwise 0.
  int Channels() const;
  // A version and a channel count whose blocks this reader can read.
  bool HasSampleData() const;
};

class RecordingReader {
 public:
  explicit RecordingReader(std::string content) : items_(std::move(content)) {}
  // From a file read a piece at a time (ItemReader::OpenFile).
  explicit RecordingReader(ItemReader items) : items_(std::move(items)) {}

  // Reads the header line and all its notes. False when the header cannot be read:
  // an item missing or malformed, or a note that does not fill its own line (a note
  // count larger than the notes written reads into the blocks).
  bool ReadRecordingHeader(RecordingHeader& header);

  // Reads the next block into samples 1..256 of channels 1 to the channel count.
  // False on a read failure (the file ends inside the block, an item is not a number);
  // the block may then be partly overwritten. Reads nothing for an unknown version.
  bool ReadRecordedBlock(SampleBlock& block);
  bool ReadBlock(SampleBlock& block) { return ReadRecordedBlock(block); }

  // Nothing but blanks and line ends remains.
  bool AtEnd() const { return items_.AtEnd(); }
  bool ReadFailed() const { return failed_; }
  // What failed and on which line, in English; and as a code to be worded.
  const std::string& Error() const { return error_; }
  const ReadError& Failure() const { return failure_; }
  // The line where a block read failed (0 when none did, or the header was refused).
  size_t ErrorLine() const { return items_.ErrorLine(); }

 private:
  bool Fail(const ReadError& failure);

  ItemReader items_;
  std::string version_;
  int channels_ = 0;
  bool failed_ = false;
  ReadError failure_;
  std::string error_;
};

}  // namespace velqor
