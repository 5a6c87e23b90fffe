/*
 * Keeps a run in a temporary file block by block and turns that file into the final recording.
 * CreateTempRecording must come before the appends, because ReadTempBlocks skips three header
 * items without checking them. WriteRecordingFile builds the whole recording in memory, passing
 * the blocks through ReadTempBlocks, and writes it with a single call.
 */
#include "eeg_window/egs_recording.h"

#include <cerrno>
#include <system_error>

#include "common/instrument.h"
#include "common/item_file.h"

namespace velqor {
namespace fs = std::filesystem;
namespace {

void WriteChannelLine(ItemWriter& w, const SampleBlock& block, int channel) {
  for (int i = 1; i <= kBlockSamples; ++i) w.Number(block(i, channel));
  w.EndLine();
}

}  // namespace

// The comparison is case-sensitive and does not look for the dot: "PROVA" becomes "PROVA.EGS",
// while "PROVAEGS" stays as it is.
std::string RecordingFileName(const std::string& typedName) {
  const bool hasExtension = typedName.size() >= 3 && typedName.compare(typedName.size() - 3, 3, "EGS") == 0;
  return hasExtension ? typedName : typedName + ".EGS";
}

bool RecordingExists(const fs::path& dataFolder, const std::string& typedName) {
  return FolderHoldsName(dataFolder, RecordingFileName(typedName));
}

fs::path RecordingPath(const fs::path& dataFolder, const std::string& typedName) {
  return PathInFolder(dataFolder, RecordingFileName(typedName));
}

FileResult CreateTempRecording(const fs::path& tempPath, const std::string& subject, const std::string& date) {
  ItemWriter w;
  w.Text(subject).Text(date).Text("4canali").EndLine();
  return WriteFileReplacing(tempPath, w.Content());
}

// Both channel lines go out in one append, so a failure cannot leave channel 1 written without
// channel 2.
FileResult AppendBlockToTemp(const fs::path& tempPath, const SampleBlock& block) {
  ItemWriter w;
  WriteChannelLine(w, block, 1);
  WriteChannelLine(w, block, 2);
  return AppendToFile(tempPath, w.Content());
}

bool ReadTempRecordingHeader(const std::string& content, std::string& subject, std::string& date) {
  ItemReader items(content);
  std::string format;
  return items.ReadText(subject) && items.ReadText(date) && items.ReadText(format) && format == "4canali" &&
         (items.Line() == 2 || items.AtByteEnd());
}

TempCopy ReadTempBlocks(std::string content, const std::function<void(const SampleBlock&)>& each) {
  TempCopy copied;
  ItemReader items(std::move(content));
  std::string skip;
  for (int i = 0; i < 3; ++i) items.ReadText(skip);
  // Whole blocks only: a block cut short by an interruption is dropped.
  SampleBlock block;
  while (!items.Failed() && !items.AtEnd()) {
    // Noted before the first sample is read, so that cutAtLine gives the start of the incomplete
    // block and not the line where reading stopped.
    const size_t blockLine = items.Line();
    bool whole = true;
    for (int c = 1; c <= 2 && whole; ++c)
      for (int i = 1; i <= kBlockSamples && whole; ++i) whole = items.ReadFloat(block(i, c));
    if (!whole) {
      copied.cutAtLine = blockLine;
      break;
    }
    each(block);
    ++copied.blocks;
  }
  return copied;
}

FileResult WriteRecordingFile(const fs::path& target, const fs::path& tempPath, const std::string& subject,
                              const std::string& date, std::vector<RecordingNote> notes, TempCopy* copy) {
  TempCopy copied;
  // Added before the header is written, so the count there includes it: no notes gives a count of
  // 1 and one note line. A count that differed from the lines would make the reader take notes for
  // blocks or blocks for notes.
  if (notes.empty()) notes.push_back({1, "Nota: "});
  ItemWriter w;
  w.Text(subject).Text(date + " V4").Text(instrument::kRecordingFormat).Whole(static_cast<int64_t>(notes.size())).EndLine();
  for (const RecordingNote& n : notes) w.Whole(n.block).Text(n.text).EndLine();

  std::string temp;
  FileResult r = ReadWholeFile(tempPath, temp, file_bound::kTempRecording);
  if (r) {
    copied = ReadTempBlocks(std::move(temp), [&](const SampleBlock& block) {
      WriteChannelLine(w, block, 1);
      WriteChannelLine(w, block, 2);
    });
  } else if (r.code != ENOENT) {
    // A temporary file that is there but cannot be read (far too large, unreadable)
    // gives no recording, rather than one without its blocks.
    return r;
  }
  if (copy) *copy = copied;
  // A missing temporary file (no block appended since the restart) still gives a
  // recording with its header and notes.
  return WriteFileReplacing(target, w.Content());
}

}  // namespace velqor
