/*
 * Builds an EDF+ description from a parsed journal, writes it to a temporary file, reads that file
 * back and only then gives it its final name. ConvertRawJournal goes through lock, reading,
 * writing and removal in that order, so an error before the removal leaves the journal in place
 * for another attempt. RecoverRawJournals runs the same conversion over the leftovers in a folder.
 */
#include "edf/raw_edf.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>

#include "common/instrument.h"
#include "edf/edf_read.h"
#include "edf/edf_write.h"
#include "edf/edf_writer.h"

namespace velqor {
namespace fs = std::filesystem;
namespace {

constexpr int kRate = instrument::kSampleRateHz;
// The channels as `export` writes them, 1 uV a step.
constexpr int kChannelDigitalMin = kEdfChannelDigitalMin, kChannelDigitalMax = kEdfChannelDigitalMax;

int ValueDigital(const RawValueSignal& s, double v) {
  const double step = (s.physicalMax - s.physicalMin) / (s.digitalMax - s.digitalMin);
  const long long d = std::llround((v - s.physicalMin) / step) + s.digitalMin;
  return static_cast<int>(std::clamp<long long>(d, s.digitalMin, s.digitalMax));
}

}  // namespace

EdfFile RawEdfContent(const RawJournal& j) {
  const RawJournalHeader& h = j.header;
  const int n = h.samplesPerBlock;
  EdfFile f;
  f.patientName = h.subject;
  f.equipment = h.equipment;
  f.recordingAdditional = h.sessionFile;
  // EDF's start date has a two-digit year, read as 1985 to 2084. For a year outside that span date
  // and time keep EdfFile's defaults.
  if (h.year >= 1985 && h.year <= 2084)
    f.year = h.year, f.month = h.month, f.day = h.day, f.hour = h.hour, f.minute = h.minute, f.second = h.second;
  f.subsecond = static_cast<long long>(h.millisecond) * (kEdfTicksPerSecond / 1000);
  // A block per data record: 1 s in the feedback window, 2 s in the long recording window.
  f.recordTicks = static_cast<long long>(n) * kEdfTicksPerSecond / kRate;
  f.records = static_cast<long long>(j.blocks.size());
  for (int c = 0; c < instrument::kChannels; ++c) {
    EdfSignal s;
    s.label = "C" + std::to_string(c + 1);
    s.unit = "uV";
    s.physicalMin = kChannelDigitalMin / 10.0, s.physicalMax = kChannelDigitalMax / 10.0;
    s.digitalMin = kChannelDigitalMin, s.digitalMax = kChannelDigitalMax;
    s.samplesPerRecord = n;
    s.digital.reserve(j.blocks.size() * static_cast<std::size_t>(n));
    // Samples lie channel by channel within a block, so channel c starts at c * n. Byte 138 gives
    // (138 - 128) * 10 = 100 tenths, which the limits above map to 10.0 uV.
    for (const RawBlock& b : j.blocks)
      for (int i = 0; i < n; ++i) s.digital.push_back((b.samples[c * n + i] - instrument::kZeroLine) * 10);
    f.dataSignals.push_back(std::move(s));
  }
  // b.values[v] needs one value per header signal in every block; ParseRawJournal accepts only
  // blocks of that size.
  for (std::size_t v = 0; v < h.values.size(); ++v) {
    const RawValueSignal& rv = h.values[v];
    EdfSignal s;
    s.label = rv.label, s.unit = rv.unit;
    s.physicalMin = rv.physicalMin, s.physicalMax = rv.physicalMax;
    s.digitalMin = rv.digitalMin, s.digitalMax = rv.digitalMax;
    s.samplesPerRecord = 1;
    for (const RawBlock& b : j.blocks) s.digital.push_back(ValueDigital(rv, b.values[v]));
    f.dataSignals.push_back(std::move(s));
  }
  // In the order of their blocks: an event placed on an earlier block goes with it.
  std::vector<RawEvent> events = j.events;
  // Stable, so events before the same block keep the order in which they were added.
  std::stable_sort(events.begin(), events.end(),
                   [](const RawEvent& a, const RawEvent& b) { return a.beforeBlock < b.beforeBlock; });
  // The onset counts from the start of the file: an event before block 3 of one-second blocks lies
  // at 3 s.
  for (const RawEvent& e : events)
    f.notes.push_back({static_cast<long long>(e.beforeBlock) * f.recordTicks, -1, e.text});
  return f;
}

namespace {

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string Capitals(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

fs::path RawEdfPathOf(const fs::path& journal) {
  std::string name = journal.filename().u8string();
  if (EndsWith(name, ".part")) name.resize(name.size() - 5);
  return journal.parent_path() / fs::u8path(name);
}

FileResult WriteRawEdf(const RawJournal& journal, const fs::path& edf) {
  // A journal with events but no block fails here too, and ConvertRawJournal then keeps it.
  if (journal.blocks.empty()) return FailureWithCode("no whole block to write to " + edf.u8string(), 0);
  // Written in a folder of our own: no link planted beside the journal can take the
  // writes elsewhere.
  PrivateFolder folder;
  if (FileResult made = folder.Create(edf); !made) return made;
  const fs::path temp = folder.File();
  std::error_code ec;
  const EdfFile content = RawEdfContent(journal);
  FileResult r = WriteEdf(temp.u8string(), content);
  if (r) {
    // The bytes must be on the disk before the rename, or a power cut could leave the final name
    // on an incomplete file.
    if (const int code = SyncFile(temp); code != 0) r = FailureWithCode("cannot write " + edf.u8string(), code);
  }
  if (r) {
    // The proof that the journal may go: the file on the disk reads back whole.
    EdfFile back;
    EdfRecordCount count;
    std::string why;
    // Compares the numbers of records and notes, not the sample values.
    if (!ReadEdf(temp.u8string(), back, count, why) || !count.Agrees() || back.records != content.records ||
        back.notes.size() != content.notes.size())
      r = FailureWithCode("cannot write " + edf.u8string() + ": it does not read back whole" + (why.empty() ? "" : " (" + why + ")"), 0);
  }
  if (r) {
    fs::rename(temp, edf, ec);
    if (ec) r = FailureWithCode("cannot rename " + temp.u8string(), ec);
  }
  if (!r) {
    // The outcome of this removal is ignored, so the caller gets the error that stopped the
    // writing.
    fs::remove(temp, ec);
    return r;
  }
  // Makes the new name durable before ConvertRawJournal deletes the journal.
  SyncFolder(edf.parent_path());
  return {};
}

FileResult ConvertRawJournal(const fs::path& journal, RawConversion& out, bool lockHeld) {
  // A lock taken through a second descriptor would clash even with the caller's own. With lockHeld
  // the empty path opens nothing and the caller's lock protects the journal.
  const RawJournalLock lock(lockHeld ? fs::path() : journal);
  if (!lockHeld && !lock.Held())
    return FailureWithCode("cannot convert " + journal.u8string() + ": in use by a running session or unreadable", 0);
  RawJournal j;
  if (FileResult r = ReadRawJournal(journal, j); !r) return r;
  // Filled before the writing, so the caller has the target's path and the counts even if that
  // fails.
  out = RawConversion{RawEdfPathOf(journal), j.blocks.size(), j.events.size(), j.cut};
  if (FileResult r = WriteRawEdf(j, out.edf); !r) return r;
  std::error_code ec;
  fs::remove(journal, ec);
  if (ec) return FailureWithCode("cannot remove " + journal.u8string(), ec);
  SyncFolder(journal.parent_path());
  return {};
}

std::vector<FileResult> RecoverRawJournals(const fs::path& folder, const std::string& sessionEnding) {
  std::vector<FileResult> failures;
  std::vector<fs::path> journals;
  // The added dot is the one RawFileStem puts before the time stamp, so .FED does not match a name
  // with .FEDX.
  const std::string kind = Capitals(sessionEnding) + ".";
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().u8string();
    // Another user's journal in a shared data folder waits for that user's window.
    if (EndsWith(name, kRawJournalEnding) && Capitals(name).find(kind) != std::string::npos &&
        it->is_regular_file(ec) && OwnedByCurrentUser(it->path()))
      journals.push_back(it->path());
  }
  // Converted after the listing is done, as each conversion changes the folder being listed. One
  // failure does not stop the rest.
  for (const fs::path& j : journals) {
    RawConversion done;
    if (FileResult r = ConvertRawJournal(j, done); !r) failures.push_back(r);
  }
  return failures;
}

}  // namespace velqor
