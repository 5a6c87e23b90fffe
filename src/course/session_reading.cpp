/*
 * Turns one session file into a CourseSession. ReadCourseSession takes the kind from the
 * extension, checks the file against that kind's bound, notes its last write and passes an open
 * item reader to one of three readers. Each fills in the trainee, notes, pages and duration, and
 * returns the file's day apart, since the start is worked out last from that day and the duration.
 * The session is built in a local and moved out only on success, so a failed read leaves the
 * caller's session untouched.
 */
#include "course/session_reading.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <memory>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include "common/file_io.h"
#include "common/file_limits.h"
#include "common/item_file.h"
#include "common/subject_name.h"
#include "common/text_encoding.h"
#include "eeg_window/egs_file.h"
#include "feedback/fed_file.h"
#include "longrec/cyb_file.h"

namespace velqor {
namespace {

namespace fs = std::filesystem;

// At 2 seconds a block, this limits an analysis session's duration to 480 seconds.
constexpr int kAnalysisBlocks = 240;  // the analysis window reads no more
constexpr double kAnalysisBlockSeconds = 2, kFeedbackBlockSeconds = 1, kLongRecordSeconds = 2;

std::string Upper(std::string s) {
  // The cast matters for letters beyond ASCII: where char is signed they are negative, and toupper
  // is undefined for such values.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

struct Day {
  int year = 0, month = 0, day = 0;
};

// "dd/mm/yyyy" at the start of a file's date item.
std::optional<Day> DayOf(const std::string& text) {
  int d = 0, m = 0, y = 0;
  // The widths end each number, so text after the year is ignored. A month of 13 or a day of 0
  // gives no date at all.
  if (std::sscanf(text.c_str(), "%2d/%2d/%4d", &d, &m, &y) != 3 || m < 1 || m > 12 || d < 1 || d > 31) return {};
  return Day{y, m, d};
}

std::string IsoText(int y, int mo, int d, int h, int mi, int s) {
  char text[64];
  // Every field is padded with zeros to a fixed width, so comparing two of these texts as strings
  // compares their times. RawFileStart relies on it.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, h, mi, s);
  return text;
}

// The earliest raw EEG file kept beside the session ("MARIO.FED.20261216-023100.edf",
// its journal while the run goes on): the session's first raw block, to the second.
std::optional<std::string> RawFileStart(const fs::path& file) {
  // The closing dot keeps out files whose name merely begins with the same letters. Both sides are
  // put in capitals, so the letter case does not matter.
  const std::string prefix = Upper(file.filename().string()) + ".";
  std::optional<std::string> earliest;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty loop, and so no raw start,
  // instead of an exception.
  for (const fs::directory_entry& e : fs::directory_iterator(file.parent_path(), ec)) {
    const std::string name = e.path().filename().string();
    // 15 is the length of "20261216-023100": eight digits, a dash and six digits.
    if (name.size() < prefix.size() + 15 || Upper(name.substr(0, prefix.size())) != prefix) continue;
    int y, mo, d, h, mi, s;
    // What follows the seconds is not looked at, so the extension plays no part.
    if (std::sscanf(name.c_str() + prefix.size(), "%4d%2d%2d-%2d%2d%2d", &y, &mo, &d, &h, &mi, &s) != 6) continue;
    const std::string iso = IsoText(y, mo, d, h, mi, s);
    if (!earliest || iso < *earliest) earliest = iso;
  }
  return earliest;
}

// Where no raw file says it: the file's day, at the time its last write less the
// session's length when that falls on the same day, else at midnight.
std::string StartOf(const fs::path& file, const std::optional<Day>& day, double seconds, int64_t modified) {
  if (auto raw = RawFileStart(file)) return *raw;
  // A file last written at 10:40:00 with 1200 seconds of session began at 10:20:00. Fractions of a
  // second are dropped.
  std::time_t begun = static_cast<std::time_t>(modified - static_cast<int64_t>(seconds));
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &begun);
#else
  localtime_r(&begun, &local);
#endif
  // Without a day in the file, the last write gives the date as well as the time.
  if (!day) return IsoText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  // The time is kept only if its local date agrees with the file's own. A file written again on a
  // later day keeps its day but loses the time.
  if (local.tm_year + 1900 == day->year && local.tm_mon + 1 == day->month && local.tm_mday == day->day)
    return IsoText(day->year, day->month, day->day, local.tm_hour, local.tm_min, local.tm_sec);
  return IsoText(day->year, day->month, day->day, 0, 0, 0);
}

// The file's last write in nanoseconds since 1970, or nullopt when it cannot be read.
std::optional<int64_t> ModifiedNs(const fs::path& file) {
#ifdef _WIN32
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  // 100-nanosecond steps since 1601.
  const int64_t ticks = (static_cast<int64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                        data.ftLastWriteTime.dwLowDateTime;
  // The subtraction moves the zero from 1601 to 1970, and the factor turns 100-nanosecond steps
  // into nanoseconds, so both platforms return the same unit.
  return (ticks - 116444736000000000LL) * 100;
#else
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
}

void AddNote(std::string& notes, const std::string& cp1252) {
  std::string text = Utf8FromCp1252(cp1252);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) text.pop_back();
  // The loop above has taken off trailing spaces, so a default note that ends in one would no
  // longer match; adding the space back catches it. Notes left at their default text are not kept.
  if (text.empty() || text == kFedDefaultNote || text + " " == kFedDefaultNote || text == "Nota:") return;
  if (!notes.empty()) notes += '\n';
  notes += text;
}

bool ReadAnalysis(ItemReader items, CourseSession& s, std::optional<Day>& day, std::string& why) {
  RecordingReader reader(std::move(items));
  RecordingHeader header;
  // Only an unreadable header makes an analysis fail. Damage further on just ends the count of
  // blocks early.
  if (!reader.ReadRecordingHeader(header)) {
    why = reader.Error();
    return false;
  }
  s.trainee = SubjectNameUtf8(header.subject);
  day = DayOf(header.Date());
  for (const RecordingNote& n : header.notes) AddNote(s.notes, n.text);
  CoursePage page;
  // A recording without samples still counts as a session, with one page of 0 blocks and a
  // duration of 0.
  if (header.HasSampleData()) {
    SampleBlock block;
    while (page.blocks < kAnalysisBlocks && !reader.AtEnd() && reader.ReadRecordedBlock(block)) ++page.blocks;
  }
  s.pages.push_back(page);
  s.durationSeconds = page.blocks * kAnalysisBlockSeconds;
  return true;
}

bool ReadFeedback(ItemReader items, CourseSession& s, std::optional<Day>& day, std::string& why) {
  FedPageReader reader(std::move(items));
  FedPage page;
  int blocks = 0;
  // The loop ends at the first result that is not Ok, be it the end or damage, and the pages read
  // before it are kept.
  while (reader.Next(page) == FedReadResult::Ok) {
    CoursePage p;
    p.blocks = page.Blocks();
    // A page without blocks gets no mean and no share, which avoids dividing by zero, but it is
    // still added to the session.
    if (p.blocks > 0) {
      FixedDecimal sum;
      // The values start at index 1, and element 0 is not a block.
      for (int t = 1; t <= p.blocks; ++t) sum += FixedDecimal::FromFloat(page.feedbackValues[t]);
      p.mean = sum.ToDouble() / p.blocks;
      p.rewarded = RewardedShare(page.feedbackValues, page.threshold);
    }
    if (page.protocol) p.protocol = RowOf(*page.protocol).commandName;
    p.f1 = page.f1;
    p.f2 = page.f2;
    p.threshold = page.threshold;
    // The first page speaks for the whole session: trainee, day, protocol and frequencies come
    // from it alone. The test works only because the page is added further down.
    if (s.pages.empty()) {
      s.trainee = SubjectNameUtf8(page.subject);
      day = DayOf(page.date);
      s.protocol = p.protocol;
      s.f1 = p.f1;
      s.f2 = p.f2;
    }
    for (const FedNote& n : page.notes) AddNote(s.notes, n.text);
    blocks += p.blocks;
    s.pages.push_back(p);
  }
  // Damage is reported only when it left no page at all.
  if (s.pages.empty()) {
    why = reader.Damaged() ? reader.Error() : "no page";
    return false;
  }
  s.durationSeconds = blocks * kFeedbackBlockSeconds;
  return true;
}

bool ReadLongRecording(ItemReader items, CourseSession& s, std::optional<Day>& day, std::string& why) {
  CybPageStream stream(std::move(items));
  if (stream.Reading().header != CybHeaderResult::Ok) {
    why = stream.Reading().header == CybHeaderResult::WrongVersion ? "wrong version" : stream.Reading().error;
    return false;
  }
  s.trainee = SubjectNameUtf8(stream.Reading().headerItems.subject);
  day = DayOf(stream.Reading().headerItems.date);
  auto page = std::make_unique<CybPage>();
  int records = 0;
  while (stream.Next(*page)) {
    CoursePage p;
    p.blocks = page->records;
    FixedDecimal sum;
    for (int r = 1; r <= page->records; ++r) sum += page->trend[r][1];  // the synchrony
    if (p.blocks > 0) p.mean = sum.ToDouble() / p.blocks;
    for (const CybNote& n : page->notes) AddNote(s.notes, n.text);
    records += p.blocks;
    s.pages.push_back(p);
  }
  // Unlike a feedback file, a long recording with a good header and no page is accepted, as one
  // empty page with a duration of 0.
  if (s.pages.empty()) s.pages.emplace_back();
  s.durationSeconds = records * kLongRecordSeconds;
  return true;
}

}  // namespace

std::optional<SessionKind> SessionKindOfFile(const fs::path& file) {
  const std::string ext = Upper(file.extension().string());
  if (ext == ".EGS") return SessionKind::Analysis;
  if (ext == ".FED") return SessionKind::Feedback;
  if (ext == ".CYB") return SessionKind::LongRecording;
  return {};
}

double RewardedShare(const std::vector<float>& values, float threshold) {
  // Element 0 is left out of the count, so an empty vector and one with a single element both give
  // 0.
  const int n = values.empty() ? 0 : static_cast<int>(values.size()) - 1;
  if (n == 0) return 0;
  // Carried from block to block, so that a value equal to the threshold keeps the last decision.
  // With threshold 5 and values 5, 6, 5, 4 the blocks go no, yes, yes, no, and the share is 2 / 4
  // = 0.5.
  bool wanted = false;
  int rewarded = 0;
  for (int t = 1; t <= n; ++t) {
    if (values[t] > threshold) wanted = true;
    if (values[t] < threshold) wanted = false;
    rewarded += wanted;
  }
  return static_cast<double>(rewarded) / n;
}

bool ReadCourseSession(const fs::path& file, CourseSession& session, std::string& why) {
  const std::optional<SessionKind> kind = SessionKindOfFile(file);
  if (!kind) {
    why = "not a .EGS, .FED or .CYB file";
    return false;
  }
  const FileBound& bound = *kind == SessionKind::Analysis ? file_bound::kRecording
                           : *kind == SessionKind::Feedback ? file_bound::kFeedbackFile
                                                            : file_bound::kLongRecording;
  std::uintmax_t size = 0;
  if (const FileResult r = CheckReadableFile(file, &size, bound); !r) {
    why = r.error;
    return false;
  }
  // Taken before the contents are read: a write that comes during the reading leaves the file
  // newer than the time noted here.
  const std::optional<int64_t> modified = ModifiedNs(file);
  if (!modified) {
    why = "cannot read its time";
    return false;
  }
  std::unique_ptr<ItemReader> items;
  if (const FileResult r = ItemReader::OpenFile(file, items); !r) {
    why = r.error;
    return false;
  }
  CourseSession s;
  s.kind = *kind;
  s.file = file.filename().string();
  s.fileSize = static_cast<int64_t>(size);
  s.fileTime = *modified;
  std::optional<Day> day;
  // The open reader is moved into the one branch that runs, so `items` must not be read from again
  // after this.
  const bool ok = *kind == SessionKind::Analysis   ? ReadAnalysis(std::move(*items), s, day, why)
                  : *kind == SessionKind::Feedback ? ReadFeedback(std::move(*items), s, day, why)
                                                   : ReadLongRecording(std::move(*items), s, day, why);
  if (!ok) return false;
  s.start = StartOf(file, day, s.durationSeconds, *modified / 1000000000);
  session = std::move(s);
  return true;
}

}  // namespace velqor
