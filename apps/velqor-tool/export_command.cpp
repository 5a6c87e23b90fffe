// velqor-tool export: a recording as EDF+ for other EEG programs, a feedback or long
// recording file as a CSV table.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "analysis/block_outputs.h"
#include "commands.h"
#include "common/file_io.h"
#include "common/instrument.h"
#include "common/number_text.h"
#include "common/text_encoding.h"
#include "feedback/fed_file.h"
#include "longrec/cyb_file.h"
#include "recording_edf.h"
#include "tool_files.h"

namespace velqor {
namespace {

// The suite's spectra read a sine of A steps as a line of about 1.86 A microvolts,
// about 0.93 uV per step of its peak-to-peak swing; the simulated instrument and the
// import write one microvolt per step. One step = 1 uV keeps the three in agreement.
constexpr double kDefaultMicrovoltsPerStep = 1.0;

// The recording is read and converted before the output is touched, so an unreadable input writes
// nothing. Damage further on is no failure: the whole blocks are exported, the status is kExitOk
// and error carries the remark.
int ExportRecording(const std::string& in, const std::string& out, double uvPerStep, std::string& error) {
  RecordingForEdf recording;
  if (!ReadRecordingForEdf(in, uvPerStep, recording, error)) return kExitError;
  if (const int status =
          WriteBeside(out, error, [&](const std::string& temp) { return WriteEdfPlus(temp, recording.edf); });
      status != kExitOk)
    return status;
  const std::string blocks = std::to_string(recording.blocks);
  if (!recording.damage.empty())
    error = in + ": damaged after block " + blocks + " (" + recording.damage + "); the " + blocks +
            " whole blocks were exported";
  return kExitOk;
}

// Converts to UTF-8 and quotes only where a comma, quote or line break would split the field.
// Inner quotes are doubled: say "go" becomes "say ""go""".
std::string CsvField(const std::string& cp1252) {
  const std::string text = Utf8FromCp1252(cp1252);
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// These two overloads let NotesAt serve both kinds of page: one note is placed by its block, the
// other by its record, and both are compared with row numbers that start at 1.
int NotePosition(const FedNote& n) { return n.position; }
int NotePosition(const CybNote& n) { return n.record; }

// Joins the notes of one row with " | " and escapes the result once, so that a comma in one note
// quotes the whole field. Without a note the field is empty, but the column stays.
template <typename Notes>
std::string NotesAt(const Notes& notes, int position) {
  std::string joined;
  for (const auto& n : notes)
    if (NotePosition(n) == position) joined += (joined.empty() ? "" : " | ") + n.text;
  return CsvField(joined);
}

// The fields must keep the order of the heading written in FeedbackTable. `b` starts at 1 and
// indexes the page's values directly.
std::string FeedbackRow(long seconds, int p, int b, const FedPage& page) {
  return std::to_string(seconds) + "," + std::to_string(p) + "," + std::to_string(b) + "," +
         CsvField(page.protocolName) + "," + ShortestText(page.threshold) + "," +
         ShortestText(page.feedbackValues[b]) + "," + ShortestText(page.synchronyValues[b]) + "," +
         NotesAt(page.notes, b) + "\r\n";
}

// `records` runs on over the whole file while `r` starts again at 1 on each page: after a first
// page of 300 records, the next row has time 600 and record 1. The trend columns must match the
// TrendOutput entries that make the heading, in number and order.
std::string LongRecordingRow(long records, int p, int r, const CybPage& page) {
  std::string row = std::to_string(records * instrument::kLongRecordingSecondsPerTick) + "," + std::to_string(p) + "," + std::to_string(r);
  for (int k = 1; k <= kTrendColumns; ++k) row += "," + ShortestText(page.trend[r][k]);
  return row + "," + NotesAt(page.notes, r) + "\r\n";
}

// One row per block: 1 s each, counted from the start of the file. The pages are read
// once, in order, and each is written before the next is read.
int FeedbackTable(const std::string& in, const std::string& out, std::string& error) {
  std::unique_ptr<ItemReader> items;
  if (!OpenInputFile(in, items, error)) return kExitError;
  FedPageReader reader(std::move(*items));
  auto page = std::make_unique<FedPage>();
  std::string damage;
  const auto next = [&] {
    const FedReadResult res = reader.Next(*page);
    // Noted on each call, even one that also delivers a page, because the loop goes on after it
    // and the message is made only at the end.
    if (reader.Damaged()) damage = reader.Error();
    return res == FedReadResult::Ok;
  };
  // The first page is read ahead of WriteBeside, so that a file without any page is refused before
  // an output is begun.
  bool more = next();
  if (!more) {  // nothing is written then
    error = in + ": no readable page" + (damage.empty() ? "" : ": " + damage);
    return kExitError;
  }
  const int status = WriteBeside(out, error, [&](const std::string& temp) {
    PieceWriter csv(temp);
    csv.Append("time_s,page,block,protocol,threshold,feedback_value,synchrony,note\r\n");
    long seconds = 0;
    // Page 1 is already in hand, so next() runs only after a page's rows are appended; it
    // overwrites the same FedPage. `seconds` is not reset between pages: after a page of 60
    // blocks, block 1 of page 2 stands at 60.
    for (int p = 1; more; ++p, more = next())
      for (int b = 1; b <= page->Blocks(); ++b, ++seconds) csv.Append(FeedbackRow(seconds, p, b, *page));
    // The Append calls are not checked one by one; the result of Close is what tells WriteBeside
    // whether the table was written.
    return csv.Close();
  });
  if (status != kExitOk) return status;
  if (!damage.empty()) error = in + ": a damaged page was left out, every whole page written: " + damage;
  return kExitOk;
}

// One row per record: 2 s each, counted from the start of the file; one pass as above.
int LongRecordingTable(const std::string& in, const std::string& out, std::string& error) {
  std::unique_ptr<ItemReader> items;
  if (!OpenInputFile(in, items, error)) return kExitError;
  CybPageStream pages(std::move(*items));
  // Held as a reference because the reading goes on: the header result is looked at now, the read
  // error only after the last Next.
  const CybReading& reading = pages.Reading();
  if (reading.header != CybHeaderResult::Ok) {
    error = in + ": " + (reading.header == CybHeaderResult::WrongVersion ? "not a long recording of a known version"
                                                                         : "the header cannot be read");
    return kExitError;
  }
  auto page = std::make_unique<CybPage>();
  const int status = WriteBeside(out, error, [&](const std::string& temp) {
    PieceWriter csv(temp);
    std::string heading = "time_s,page,record";
    // Taken from the output's own column list, between the fixed first three columns and the note.
    for (const OutputSignal& column : TrendOutput().entries) heading += "," + column.column;
    csv.Append(heading + ",note\r\n");
    long records = 0;
    // Unlike the feedback table, a good header without a page still gives a file, holding the
    // heading alone.
    for (int p = 1; pages.Next(*page); ++p)
      for (int r = 1; r <= page->records; ++r, ++records) csv.Append(LongRecordingRow(records, p, r, *page));
    return csv.Close();
  });
  if (status != kExitOk) return status;
  // The rows before the damage stay in the table and the status is still kExitOk; only the message
  // tells that it is cut short.
  if (reading.readError) error = in + ": the reading stopped at a damaged record: " + reading.error;
  return kExitOk;
}

int ExportTable(const std::string& in, const std::string& out, std::string& error) {
  // RunExport lets only .FED and .CYB through to here, so whatever is not .FED is a long
  // recording.
  return HasExtension(in, ".FED") ? FeedbackTable(in, out, error) : LongRecordingTable(in, out, error);
}

}  // namespace

// Options and file names may come in any order; the two names keep theirs, input first. The pair
// of extensions then chooses the kind of export.
int RunExport(const std::vector<std::string>& args, std::string& error) {
  std::vector<std::string> files;
  double uvPerStep = kDefaultMicrovoltsPerStep;
  bool scaleGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--uv-per-step") {
      if (i + 1 >= args.size() || !ParsePositive(args[i + 1], uvPerStep)) {
        error = "--uv-per-step wants a number above 0";
        return kExitError;
      }
      // Remembered apart from the value, since a given 1.0 could not be told from the default.
      scaleGiven = true;
      // Steps over the number, which would otherwise be taken as a file name.
      ++i;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      // A lone "-" is too short to come here and counts as a file name.
      error = "unknown option \"" + args[i] + "\" for export";
      return kExitError;
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) {
    error = "export wants RECORDING.EGS OUT.edf or FILE.FED|FILE.CYB OUT.csv";
    return kExitError;
  }
  const std::string& in = files[0];
  const std::string& out = files[1];
  if (HasExtension(in, ".EGS") && HasExtension(out, ".edf")) return ExportRecording(in, out, uvPerStep, error);
  if ((HasExtension(in, ".FED") || HasExtension(in, ".CYB")) && HasExtension(out, ".csv") && !scaleGiven)
    return ExportTable(in, out, error);
  // Reached by a wrong pair of extensions, and also by a scale given for a CSV table, where it
  // would have no effect.
  error = "export wants RECORDING.EGS OUT.edf [--uv-per-step X] or FILE.FED|FILE.CYB OUT.csv";
  return kExitError;
}

}  // namespace velqor
