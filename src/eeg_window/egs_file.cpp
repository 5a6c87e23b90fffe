/*
 * Reads an analysis recording item by item: the header with its notes, then one block per call.
 * ReadRecordingHeader has to come first, because it stores the version and channel count by which
 * ReadRecordedBlock chooses its format. Failures go through Fail, which keeps the first one, and
 * no block is read after it.
 */
#include "eeg_window/egs_file.h"

namespace velqor {

// A text under two characters is returned whole, since size() - 2 would wrap round and make substr
// throw.
std::string RecordingHeader::Version() const {
  return dateAndVersion.size() >= 2 ? dateAndVersion.substr(dateAndVersion.size() - 2) : dateAndVersion;
}

std::string RecordingHeader::Date() const { return dateAndVersion.substr(0, 11); }

int RecordingHeader::Channels() const {
  if (format.compare(0, 7, "4canali") == 0) return 4;
  if (format.compare(0, 7, "2canali") == 0) return 2;
  return 0;
}

bool RecordingHeader::HasSampleData() const {
  const std::string v = Version();
  return (v == "V3" || v == "V4") && Channels() != 0;
}

// The result is false in either case, so a caller can return it directly.
bool RecordingReader::Fail(const ReadError& failure) {
  if (!failed_) {
    failed_ = true;
    failure_ = failure;
    error_ = ReadErrorText(failure);
  }
  return false;
}

bool RecordingReader::ReadRecordingHeader(RecordingHeader& header) {
  header = RecordingHeader();
  if (!items_.ReadText(header.subject) || !items_.ReadText(header.dateAndVersion) ||
      !items_.ReadText(header.format) || !items_.ReadInt(header.noteCount)) {
    return Fail(items_.Failure());
  }
  for (int64_t n = 1; n <= header.noteCount; ++n) {
    RecordingNote note;
    // Taken before the reads, so it names the note's own line. With a count of 3 and two notes
    // written, the third pass takes two items from a channel's line and is still on it afterwards.
    const size_t line = items_.Line();
    if (!items_.ReadInt(note.block) || !items_.ReadText(note.text)) return Fail(items_.Failure());
    // A note line holds two items; more on the line means the blocks were reached.
    if (items_.Line() == line && !items_.AtByteEnd()) {
      return Fail(ReadError{ReadError::Kind::NotANoteLine, line, std::string(), n, header.noteCount});
    }
    header.notes.push_back(std::move(note));
  }
  version_ = header.Version();
  channels_ = header.Channels();
  return true;
}

bool RecordingReader::ReadRecordedBlock(SampleBlock& block) {
  if (failed_) return false;
  if (version_ == "V4") {
    for (int c = 1; c <= channels_; ++c) {
      float* samples = block.ch[c].data();
      for (int i = 1; i <= kBlockSamples; ++i)
        if (!items_.ReadFloat(samples[i])) return Fail(items_.Failure());
    }
  } else if (version_ == "V3") {
    std::string chars;
    for (int c = 1; c <= channels_; ++c) {
      if (!items_.ReadRawChars(kBlockSamples, chars)) return Fail(items_.Failure());
      // The cast keeps codes above 127 positive: code 200 gives 200, where a signed char would
      // give -56.
      for (int i = 1; i <= kBlockSamples; ++i) block(i, c) = static_cast<unsigned char>(chars[i - 1]);
      // The file may end inside the three skipped characters after the last channel:
      // the samples are whole, and the reader is then at the end.
      if (!items_.ReadRawChars(3, chars) && c < channels_) return Fail(items_.Failure());
    }
  }
  return true;
}

}  // namespace velqor
