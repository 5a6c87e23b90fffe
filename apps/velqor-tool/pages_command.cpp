// velqor-tool pages: the pages and whole records of a recording file, as a window would
// show them, and where the reading stopped at damage.
#include <algorithm>
#include <cctype>
#include <vector>

#include "commands.h"
#include "common/file_io.h"
#include "eeg_window/egs_file.h"
#include "feedback/fed_file.h"
#include "json_writer.h"
#include "longrec/cyb_file.h"
#include "tool_files.h"

namespace velqor {
namespace {

// Counts the whole records on each page of a recording file and prints them as one JSON line, with
// the line where reading broke off. RunPages picks a summariser by the file's extension and moves
// the opened reader into it, and each of the three fills the same PageSummary. A summariser
// returns false, with why set, when it finds nothing it can present; damage after a readable start
// still succeeds and is reported through readError and errorLine.
constexpr int kWindowBlocks = 240;  // the analysis window reads no more

// The number of pages is the size of records. errorLine counts only when readError is true;
// otherwise the output has null in its place.
struct PageSummary {
  std::string kind;
  std::vector<int> records;  // whole records (blocks) per page
  bool readError = false;
  size_t errorLine = 0;
};

// Upper case without the dot: "a/b.egs" gives "EGS". In "a.b/rec" the last dot belongs to the
// folder, so the result is empty.
std::string Extension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot + 1);
  // toupper is undefined for negative values, which a plain char above 127 can be, hence the cast.
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

bool SummariseRecording(ItemReader items, PageSummary& s, std::string& why) {
  RecordingReader reader(std::move(items));
  RecordingHeader header;
  if (!reader.ReadRecordingHeader(header)) {
    why = reader.Error();
    return false;
  }
  if (!header.HasSampleData()) {
    why = "version \"" + header.Version() + "\" with format \"" + header.format + "\" holds no readable blocks";
    return false;
  }
  SampleBlock block;
  int blocks = 0;
  while (blocks < kWindowBlocks && !reader.AtEnd() && reader.ReadRecordedBlock(block)) ++blocks;
  // A recording is a single page, so the list has one entry, which is 0 when the header was good
  // but no block could be read.
  s.records = {blocks};
  s.readError = reader.ReadFailed();
  s.errorLine = reader.ErrorLine();
  return true;
}

bool SummariseFeedback(ItemReader items, PageSummary& s, std::string& why) {
  const FedPageCount count = CountFedPages(FedPageReader(std::move(items)));
  // Damage makes the file unreadable only if no page came before it.
  if (count.damaged && count.pages == 0) {
    why = count.error;
    return false;
  }
  s.records = count.blocks;
  s.readError = count.damaged;
  s.errorLine = count.errorLine;
  return true;
}

bool SummariseLongRecording(ItemReader items, PageSummary& s, std::string& why) {
  const CybPageCount count = CountFilePages(std::move(items));
  if (count.header != CybHeaderResult::Ok) {
    why = count.header == CybHeaderResult::WrongVersion ? "wrong version \"" + count.headerItems.version + "\""
                                                         : count.error;
    return false;
  }
  // Pages count from 1 here, while records starts at index 0.
  for (int p = 1; p <= count.pages; ++p) s.records.push_back(count.RecordsOfPage(p));
  s.readError = count.readError;
  s.errorLine = count.errorLine;
  return true;
}

}  // namespace

int RunPages(const std::vector<std::string>& args, std::string& out, std::string& error) {
  if (args.size() != 1 || (args[0].size() > 1 && args[0][0] == '-')) {
    error = "pages wants one file: velqor-tool pages FILE.EGS|FILE.FED|FILE.CYB";
    return kExitError;
  }
  const std::string& path = args[0];
  PageSummary s;
  s.kind = Extension(path);
  // Each reads the file once, a piece at a time.
  bool (*summarise)(ItemReader, PageSummary&, std::string&) = nullptr;
  if (s.kind == "EGS") summarise = SummariseRecording;
  if (s.kind == "FED") summarise = SummariseFeedback;
  if (s.kind == "CYB") summarise = SummariseLongRecording;
  // Still null when the extension matched none of the three, so the file is refused before it is
  // opened.
  if (!summarise) {
    error = path + ": not a .EGS, .FED or .CYB file";
    return kExitError;
  }
  std::unique_ptr<ItemReader> items;
  std::string why;
  if (!OpenInputFile(path, items, error)) return kExitError;
  // The reader is moved from here, so items must not be read again afterwards.
  if (!summarise(std::move(*items), s, why)) {
    error = path + ": unreadable: " + why;
    return kExitError;
  }
  JsonWriter j;
  j.BeginObject();
  j.Key("kind").Text(s.kind);
  j.Key("pages").Whole(static_cast<int64_t>(s.records.size()));
  j.Key("records").Array(s.records.begin(), s.records.end(), [&](int n) { j.Whole(n); });
  j.Key("read_error").Bool(s.readError);
  j.Key("error_line").WholeOrNull(s.readError, static_cast<int64_t>(s.errorLine));
  j.EndObject();
  out = j.Content() + "\n";
  return kExitOk;
}

}  // namespace velqor
