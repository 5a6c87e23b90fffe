// velqor-tool import: two channels of another program's EDF or EDF+ recording as an
// analysis recording of the suite, sampled as the instrument would have sampled them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "commands.h"
#include "common/instrument.h"
#include "common/text_encoding.h"
#include "edf/edf_channels.h"
#include "edf/instrument_bytes.h"
#include "eeg_window/egs_recording.h"
#include "platform/root_folder.h"
#include "tool_files.h"

namespace velqor {
namespace {

// Turns two EDF channels into a recording of at most 240 blocks, which at 2 s each is the first 8
// minutes. RunImport settles arguments, names and an existing target before it reads any samples,
// then writes the samples as bytes to a block file beside the target and builds the recording from
// that. The helpers shape the texts and notes, and what had to be left out gathers in one warning
// string. That warning travels in error even when the import succeeds.
constexpr int kMaxImportedBlocks = 240;

// A text as the recording file holds it: Windows-1252 on one line (the writer turns double
// quotes into apostrophes).
std::string RecordingText(const std::string& utf8) {
  std::string text = Cp1252FromUtf8(utf8);
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Notes keep the order of the annotations. One past the last imported block counts as outside even
// when the list is already full, so no annotation is counted twice in the warning.
std::vector<RecordingNote> NotesOf(const EdfChannels& edf, int blocks, std::string& warning) {
  std::vector<RecordingNote> notes;
  int outside = 0, beyondList = 0;
  for (const EdfAnnotation& a : edf.annotations) {
    // Blocks count from 1, and a negative onset goes to block 1. With blocks of 2 s, an onset at 5
    // s gives floor(2.5) + 1 = 3.
    const int64_t block = static_cast<int64_t>(std::floor(std::max(a.onsetSeconds, 0.0) / instrument::kAnalysisFileSecondsPerBlock)) + 1;
    if (block > blocks) {
      ++outside;
    } else if (static_cast<int>(notes.size()) >= kMaxNotes) {
      ++beyondList;
    } else {
      notes.push_back({block, RecordingText(a.text)});
    }
  }
  if (outside > 0) warning += std::to_string(outside) + " annotations after the imported blocks left out; ";
  if (beyondList > 0) warning += std::to_string(beyondList) + " annotations beyond " + std::to_string(kMaxNotes) + " notes left out; ";
  return notes;
}

// What was read of a file whose record count and length disagree, for the user.
std::string RecordsWarning(const EdfChannels& edf) {
  const EdfRecordCount& r = edf.records;
  if (r.Agrees()) return {};
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g s", static_cast<double>(r.Readable()) * edf.recordSeconds);
  const std::string read = "its " + std::to_string(r.Readable()) + " whole records (" + seconds + ") read; ";
  // Tested before the comparisons below, since a negative count would otherwise reach the last
  // return and be printed as a number of records.
  if (r.declared < 0) return "the record count is -1 (a recording that was not closed): " + read;
  if (r.declared > r.whole) {
    const bool cut = r.BytesLeftOut() > 0;
    // With 100 records declared and 60 whole ones, leftover bytes give "inside record 61 of 100",
    // and none give "after record 60 of 100".
    return "the file ends " + std::string(cut ? "inside record " : "after record ") +
           std::to_string(cut ? r.whole + 1 : r.whole) + " of " + std::to_string(r.declared) + ": " + read;
  }
  return "the header counts " + std::to_string(r.declared) + " records and the file holds " +
         std::to_string(r.BytesLeftOut()) + " bytes more: " + read;
}

std::string DateText(const EdfChannels& edf) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", edf.day, edf.month, edf.year);
  return text;
}

}  // namespace

// Failures up to the block file return kExitError; a failed write of the block file returns
// kExitNotWritten.
int RunImport(const std::vector<std::string>& args, std::string& error) {
  std::vector<std::string> names;
  std::string channels, root;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Checked first, so the ++i in the branches below stays within args. Whatever follows the
    // option is its value, even a text that starts with a dash.
    if ((a == "--channels" || a == "--root") && i + 1 >= args.size()) {
      error = a + " wants a value";
      return kExitError;
    }
    if (a == "--channels") {
      channels = args[++i];
    } else if (a == "--root") {
      root = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option \"" + a + "\" for import";
      return kExitError;
    } else {
      names.push_back(a);
    }
  }
  if (names.size() != 2) {
    error = "import wants IN.edf --channels A,B NAME [--root DIR]";
    return kExitError;
  }
  const std::string& in = names[0];
  const std::string& typed = names[1];
  if (!IsPlainFileName(typed)) {
    error = "\"" + typed + "\" is not a plain file name";
    return kExitError;
  }
  if (!CheckInputFile(in, error, file_bound::kEdf)) return kExitError;
  const RootFolder folder = root.empty() ? RootFolder::Default() : RootFolder(PathFromUtf8(root));
  const std::string fileName = RecordingFileName(typed);
  const std::filesystem::path target = folder.DataFile(fileName);
  std::error_code ec;
  // The error_code form keeps a missing data folder from throwing; with no folder there is no
  // recording to collide with.
  if (std::filesystem::is_directory(folder.DataFolder(), ec) && RecordingExists(folder.DataFolder(), typed)) {
    error = Utf8Text(target) + ": a recording of that name already exists, not overwritten";
    return kExitError;
  }

  EdfChannels edf;
  if (!ReadEdfChannels(in, channels, 1.0, edf, &error)) return kExitError;
  const size_t whole = edf.ch[0].size() / kBlockSamples;
  // The minimum is taken in size_t, so a huge count is cut to 240 before it is narrowed to int. A
  // partial last block was already dropped by the division above.
  const int blocks = static_cast<int>(std::min<size_t>(whole, kMaxImportedBlocks));
  if (blocks == 0) {
    error = in + ": shorter than one block of 2 s";
    return kExitError;
  }
  // Made only once the input has proved usable, so an import refused earlier creates no folder.
  if (!folder.EnsureFolders()) {
    error = Utf8Text(folder.DataFolder()) + ": the data folder cannot be made";
    return kExitError;
  }
  std::string warning = RecordsWarning(edf);
  if (whole > static_cast<size_t>(blocks))
    warning += "the first " + std::to_string(blocks) + " blocks of " + std::to_string(whole) + " imported; ";
  const std::vector<RecordingNote> notes = NotesOf(edf, blocks, warning);
  const std::string subject = RecordingText(edf.subject);
  const std::string date = DateText(edf);

  // The blocks go through a block file as a recording run's do, then into the recording.
  const std::filesystem::path blockFile = PathFromUtf8(Utf8Text(target) + ".blocks");
  // The block file is appended to and finally removed, so a file already there under that name
  // must not be taken for this run's own.
  if (!RefuseExisting(Utf8Text(blockFile), error)) return kExitError;
  FileResult blocksWritten = CreateTempRecording(blockFile, subject, date);
  auto block = std::make_unique<SampleBlock>();
  // The loop ends at the first failed append and keeps that result for the message below.
  for (int b = 0; blocksWritten && b < blocks; ++b) {
    // The block counts samples and channels from 1, the EDF vectors from 0: b = 2, c = 1, i = 1
    // reads ch[0][2 * kBlockSamples].
    for (int c = 1; c <= 2; ++c)
      for (int i = 1; i <= kBlockSamples; ++i)
        (*block)(i, c) = MicrovoltsToByte(edf.ch[c - 1][static_cast<size_t>(b) * kBlockSamples + i - 1]);
    blocksWritten = AppendBlockToTemp(blockFile, *block);
  }
  int status = kExitNotWritten;
  if (blocksWritten) {
    status = WriteBeside(Utf8Text(target), error, [&](const std::string& temp) {
      return WriteRecordingFile(PathFromUtf8(temp), blockFile, subject, date, notes);
    });
  } else {
    error = NotWritten(Utf8Text(target), blocksWritten);
  }
  // Removed whether or not the recording was written; a failure to remove goes into ec and does
  // not change the status.
  std::filesystem::remove(blockFile, ec);
  if (status != kExitOk) return status;
  // Each warning part ends in "; ", and the last two characters are cut here.
  if (!warning.empty()) error = in + ": " + warning.substr(0, warning.size() - 2);
  return kExitOk;
}

}  // namespace velqor
