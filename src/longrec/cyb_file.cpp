#include "longrec/cyb_file.h"

#include <algorithm>
#include <cctype>

#include "common/item_file.h"
#include "common/rounding.h"

namespace velqor {
namespace {

// The last character of the version text, as a digit; any other character counts as 0.
bool VersionAccepted(const std::string& version) {
  // "Version=3" gives 3 and is accepted, "Version=4" is refused, and an empty text counts as 0 and
  // passes.
  const char last = version.empty() ? '0' : version.back();
  const int value = std::isdigit(static_cast<unsigned char>(last)) ? last - '0' : 0;
  return value <= 3;
}

void ReadHeader(ItemReader& r, CybReading& reading) {
  CybHeader& h = reading.headerItems;
  if (!r.ReadText(h.version) || !r.ReadText(h.subject) || !r.ReadText(h.date) || !r.ReadInt(h.numbersToggle)) {
    reading.header = CybHeaderResult::Unreadable;
    reading.error = r.Error();
    reading.failure = r.Failure();
    return;
  }
  reading.header = VersionAccepted(h.version) ? CybHeaderResult::Ok : CybHeaderResult::WrongVersion;
}

// The items of one record.
struct Record {
  std::array<std::array<float, 65>, 3> spectra{};  // [channel 1..2][line 1..64]
  TrendRow trend{};
  std::string note;
};

bool ReadRecord(ItemReader& r, Record& record) {
  for (int c = 1; c <= 2; ++c)
    for (int line = 1; line <= kBandLines; ++line)
      if (!r.ReadFloat(record.spectra[c][line])) return false;
  for (int col = 1; col <= kTrendColumns; ++col)
    if (!r.ReadFixed(record.trend[col])) return false;
  return r.ReadText(record.note);
}

// A record into position r of the page (the stores of a page are [1..300]).
void StoreRecord(const Record& record, int r, CybPage& page) {
  for (int c = 1; c <= 2; ++c)
    for (int line = 1; line <= kBandLines; ++line) page.spectra[c][line][r] = record.spectra[c][line];
  page.trend[r] = record.trend;
}

void StopOnDamage(const ItemReader& r, CybReading& reading) {
  reading.readError = true;
  reading.errorLine = r.ErrorLine();
  reading.error = r.Error();
  reading.failure = r.Failure();
}

// Reads the headers and records of a file in sequence.
class RecordStream {
 public:
  // The reading is held by reference and updated by every later Next, so it must outlive the
  // stream.
  RecordStream(ItemReader items, CybReading& reading) : r_(std::move(items)), reading_(reading) {
    ReadHeader(r_, reading_);
    if (reading_.header == CybHeaderResult::Ok) reading_.segments = 1;
  }
  bool Usable() const { return reading_.header == CybHeaderResult::Ok; }

  // The next record; false at the end or at damage (then noted).
  bool Next(Record& record) {
    while (!r_.AtEnd() && r_.NextIsText()) {
      // A later Reg ON's header: the records after it continue the recording.
      CybReading segment;
      const size_t line = r_.Line();
      ReadHeader(r_, segment);
      if (segment.header != CybHeaderResult::Ok) {
        if (!r_.Failed()) r_.Fail(ReadError::Kind::WrongVersion, segment.headerItems.version.substr(0, 20), line);
        StopOnDamage(r_, reading_);
        return false;
      }
      ++reading_.segments;
    }
    if (r_.AtEnd()) return false;
    if (!ReadRecord(r_, record)) {
      StopOnDamage(r_, reading_);
      return false;
    }
    return true;
  }

 private:
  ItemReader r_;
  CybReading& reading_;
};

// The next page's records into `page` from position 1 on, up to a whole page: how many.
int FillPage(RecordStream& records, CybPage& page) {
  page.records = 0;
  page.notes.clear();
  Record record;
  // The page size is tested first: with a full page, Next is not called, and record 301 stays in
  // the stream for the following page.
  while (page.records < kCybPageRecords && records.Next(record)) {
    StoreRecord(record, ++page.records, page);
    // A single blank stands for no note. Notes beyond the limit are dropped while their records
    // are still stored.
    if (record.note != kNoNote && page.notes.size() < static_cast<size_t>(kCybPageNotes))
      page.notes.push_back({record.note, page.records});
  }
  return page.records;
}

}  // namespace

std::string LongRecordingFileName(const std::string& typedName) { return typedName + ".CYB"; }

bool LongRecordingNameExists(const std::filesystem::path& dataFolder, const std::string& typedName) {
  return FolderHoldsName(dataFolder, LongRecordingFileName(typedName));
}

std::filesystem::path LongRecordingPath(const std::filesystem::path& dataFolder, const std::string& typedName) {
  return PathInFolder(dataFolder, LongRecordingFileName(typedName));
}

std::string CybHeaderText(const std::string& subject, const std::string& date) {
  ItemWriter w;
  w.Text("Version=3").Text(subject).Text(date).Whole(2).EndLine();
  return w.Take();
}

std::string CybRecordText(const LongRecordingStores& stores, int pageTick, const std::string& note) {
  ItemWriter w;
  const FixedDecimal half = FixedDecimal::FromRaw(FixedDecimal::kScale / 2);
  for (int c = 1; c <= 2; ++c) {
    for (int line = 1; line <= kBandLines; ++line) w.Whole((stores.TickSpectrum[c][line] + half).Floor());
    w.EndLine();
  }
  for (int col = 1; col <= kTrendColumns; ++col)
    w.Number(static_cast<double>(stores.TrendTable[pageTick][col].TimesInt(10).Floor()) / 10.0);
  w.EndLine();
  w.Text(note).EndLine();
  return w.Take();
}

int CybPageCount::RecordsOfPage(int n) const {
  // With 650 records, page 3 has 650 - 600 = 50, and page 4 comes out negative and is clamped to
  // 0.
  return std::clamp(records - (n - 1) * kCybPageRecords, 0, kCybPageRecords);
}

CybPageCount CountFilePages(const std::string& content) { return CountFilePages(ItemReader(content)); }

CybPageCount CountFilePages(ItemReader items) {
  CybPageCount count;
  RecordStream records(std::move(items), count);
  if (!records.Usable()) return count;
  Record record;
  while (records.Next(record)) ++count.records;
  // Rounds up, so 300 records make one page and 301 make two; a file with no records still counts
  // as one page.
  count.pages = std::max(1, (count.records + kCybPageRecords - 1) / kCybPageRecords);
  return count;
}

CybPageLoad LoadFilePage(const std::string& content, int n, CybPage& page) {
  CybPageLoad load;
  page.records = 0;
  page.notes.clear();
  RecordStream records(ItemReader(content), load);
  if (!records.Usable()) return load;
  // The pages before n are read into the same stores and passed over; each must be whole.
  for (int p = 1; p < n; ++p)
    if (FillPage(records, page) < kCybPageRecords) {
      // The store holds part of an earlier page here, which must not pass for page n.
      page.records = 0;
      return load;  // the file ends (or is damaged) before page n
    }
  if (n >= 1) FillPage(records, page);
  // A record covers two seconds, so 30 make a minute and a full page ten: page 2 with 45 records
  // ends at 10 + 1.5 = 11.5 minutes.
  load.minutes = CutToOneDecimal((n - 1) * 10.0 + page.records / 30.0);
  load.loaded = true;
  return load;
}

// `reading` must stay declared before `stream`, whose constructor already writes the first
// header's result into it.
struct CybPageStream::Records {
  explicit Records(ItemReader items) : stream(std::move(items), reading) {}
  CybReading reading;
  RecordStream stream;
};

CybPageStream::CybPageStream(ItemReader items) : records_(std::make_unique<Records>(std::move(items))) {}
// Defined here because unique_ptr needs the complete Records type to delete it.
CybPageStream::~CybPageStream() = default;

const CybReading& CybPageStream::Reading() const { return records_->reading; }

bool CybPageStream::Next(CybPage& page) {
  if (!records_->stream.Usable()) return false;
  // A last page with fewer than 300 records still returns true; only an empty one ends the
  // sequence.
  return FillPage(records_->stream, page) > 0;
}

}  // namespace velqor
