#include "longrec/cyb_file.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "common/item_file.h"
#include "common/rounding.h"

namespace velqor {
namespace {

// The last character of the version text, as a digit; any other character counts as 0.
bool VersionAccepted(const std::string& version) {
  const char last = version.empty() ? '0' : version.back();
  const int value = std::isdigit(static_cast<unsigned char>(last)) ? last - '0' : 0;
  return value <= 3;
}

void ReadHeader(ItemReader& r, CybReading& reading) {
  CybHeader& h = reading.headerItems;
  if (!r.ReadText(h.version) || !r.ReadText(h.subject) || !r.ReadText(h.date) || !r.ReadInt(h.numbersToggle)) {
    reading.header = CybHeaderResult::Unreadable;
    reading.error = r.Error();
    return;
  }
  reading.header = VersionAccepted(h.version) ? CybHeaderResult::Ok : CybHeaderResult::WrongVersion;
}

// One record into position `record` of the page (the stores of a page are [1..300]).
bool ReadRecord(ItemReader& r, int record, CybPage& page, std::string& note) {
  for (int c = 1; c <= 2; ++c)
    for (int line = 1; line <= 64; ++line)
      if (!r.ReadFloat(page.spectra[c][line][record])) return false;
  for (int col = 1; col <= kTrendColumns; ++col) {
    double value = 0;
    if (!r.ReadNumber(value)) return false;
    page.trend[record][col] = FixedDecimal::FromDouble(value);
  }
  return r.ReadText(note);
}

void StopOnDamage(const ItemReader& r, CybReading& reading) {
  reading.readError = true;
  reading.error = r.Failed() ? r.Error() : "incomplete record";
}

}  // namespace

std::string LongRecordingFileName(const std::string& typedName) { return typedName + ".CYB"; }

bool LongRecordingNameExists(const std::filesystem::path& dataFolder, const std::string& typedName) {
  return FolderHoldsName(dataFolder, LongRecordingFileName(typedName));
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
    for (int line = 1; line <= 64; ++line) w.Whole((stores.TickSpectrum[c][line] + half).Floor());
    w.EndLine();
  }
  for (int col = 1; col <= kTrendColumns; ++col)
    w.Number(static_cast<double>(stores.TrendTable[pageTick][col].TimesInt(10).Floor()) / 10.0);
  w.EndLine();
  w.Text(note).EndLine();
  return w.Take();
}

CybPageCount CountFilePages(const std::string& content) {
  CybPageCount count;
  ItemReader r(content);
  ReadHeader(r, count);
  if (count.header != CybHeaderResult::Ok) return count;
  // One scratch page: the records are read to be counted, not kept.
  auto scratch = std::make_unique<CybPage>();
  std::string note;
  while (!r.AtEnd()) {
    if (!ReadRecord(r, 1, *scratch, note)) {
      StopOnDamage(r, count);
      break;
    }
    ++count.records;
  }
  count.pages = std::max(1, (count.records + kCybPageRecords - 1) / kCybPageRecords);
  return count;
}

CybPageLoad LoadFilePage(const std::string& content, int n, CybPage& page) {
  CybPageLoad load;
  page.records = 0;
  page.notes.clear();
  ItemReader r(content);
  ReadHeader(r, load);
  if (load.header != CybHeaderResult::Ok) return load;
  int passed = 0, position = 0;
  std::string note;
  while (!r.AtEnd()) {
    ++position;
    if (!ReadRecord(r, position, page, note) ||
        (note != kNoNote && page.notes.size() >= static_cast<size_t>(kCybPageNotes))) {
      StopOnDamage(r, load);
      if (!r.Failed()) load.error = "more than 100 notes on one page";
      return load;
    }
    if (note != kNoNote) page.notes.push_back({note, position});
    if (position >= kCybPageRecords) {
      if (++passed == n) break;
      position = 0;  // the next page overwrites the stores
      page.notes.clear();
    }
  }
  page.records = position;
  load.minutes = CutToOneDecimal((n - 1) * 10.0 + position / 30.0);
  load.loaded = true;
  return load;
}

}  // namespace velqor
