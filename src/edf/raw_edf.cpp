/*
 * Turns a raw recording journal into an EDF+ file and removes the journal once that has succeeded.
 * RecoverRawJournals finds the journals in a folder and hands each to ConvertRawJournal, which
 * locks and reads it, and WriteRawEdf writes the EDF under a temporary name before giving it the
 * final one. WriteEdfFile does the EDFlib work and reads the result back, because EDFlib can lose
 * data without reporting it. The journal is deleted last, so a failure before that leaves the
 * recording in place.
 */
#include "edf/raw_edf.h"

#include <edflib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>

#include "common/instrument.h"
#include "edf/edf_annotations.h"
#include "edf/edf_writer.h"

namespace velqor {
namespace fs = std::filesystem;
namespace {

constexpr int kRate = instrument::kSampleRateHz;
// The channels as `export` writes them, 1 uV a step.
constexpr int kChannelDigitalMin = kEdfChannelDigitalMin, kChannelDigitalMax = kEdfChannelDigitalMax;

// Inverse of the scaling declared for the signal: with 0..100 stored as 0..1000 the step is 0.1,
// and 37.26 becomes 373. Values outside the range are held at its ends. Both ranges must have a
// width other than zero.
int ValueDigital(const RawValueSignal& s, double v) {
  const double step = (s.physicalMax - s.physicalMin) / (s.digitalMax - s.digitalMin);
  const long long d = std::llround((v - s.physicalMin) / step) + s.digitalMin;
  return static_cast<int>(std::clamp<long long>(d, s.digitalMin, s.digitalMax));
}

std::vector<std::string> EventTexts(const RawJournal& j) {
  std::vector<std::string> texts;
  for (const RawEvent& e : j.events) texts.push_back(e.text);
  return texts;
}

// A long event text is stored as several annotations, so the pieces are counted and not the
// events. EDFlib drops annotations that do not fit, and this count is what shows it. Its
// edfsignals leaves out the annotation signals, hence 2 channels plus the values.
bool ReadsBackWhole(const fs::path& path, const RawJournal& j) {
  long long pieces = 0;
  for (const RawEvent& e : j.events) pieces += static_cast<long long>(AnnotationPieces(e.text).size());
  edf_hdr_struct hdr{};
  // EDFlib answers 0 or -1; the file's handle is in the header it fills.
  if (edfopen_file_readonly(path.string().c_str(), &hdr, EDFLIB_READ_ALL_ANNOTATIONS) != 0) return false;
  const bool whole = hdr.edfsignals == static_cast<int>(2 + j.header.values.size()) &&
                     hdr.datarecords_in_file == static_cast<long long>(j.blocks.size()) &&
                     hdr.annotations_in_file == pieces;
  edfclose_file(hdr.handle);
  return whole;
}

// Stops at the first setting EDFlib refuses. Despite its name, edf_set_samplefrequency takes the
// samples per data record, which is why a whole block's count is passed.
bool SetSignal(int handle, int s, int samples, double pmin, double pmax, int dmin, int dmax, const std::string& unit,
               const std::string& label) {
  return edf_set_samplefrequency(handle, s, samples) == 0 && edf_set_digital_minimum(handle, s, dmin) == 0 &&
         edf_set_digital_maximum(handle, s, dmax) == 0 && edf_set_physical_minimum(handle, s, pmin) == 0 &&
         edf_set_physical_maximum(handle, s, pmax) == 0 && edf_set_physical_dimension(handle, s, unit.c_str()) == 0 &&
         edf_set_label(handle, s, label.c_str()) == 0;
}

// All settings must come before the first samples, since EDFlib writes the header with them.
FileResult WriteEdfFile(const RawJournal& j, const fs::path& path) {
  const RawJournalHeader& h = j.header;
  const int n = h.samplesPerBlock;
  const int signals = 2 + static_cast<int>(h.values.size());
  // Cleared so that the number reported on failure does not come from an earlier, unrelated call.
  errno = 0;
  const int handle = edfopen_file_writeonly(path.string().c_str(), EDFLIB_FILETYPE_EDFPLUS, signals);
  if (handle < 0) return FailureWithCode("cannot create " + path.string() + " (EDFlib error " + std::to_string(handle) + ")", errno);
  // A block per data record: 1 s in the feedback window, 2 s in the long recording window.
  bool ok = n == kRate || edf_set_datarecord_duration(handle, n * 100000 / kRate) == 0;
  for (int c = 0; ok && c < 2; ++c)
    ok = SetSignal(handle, c, n, kChannelDigitalMin / 10.0, kChannelDigitalMax / 10.0, kChannelDigitalMin,
                   kChannelDigitalMax, "uV", c == 0 ? "C1" : "C2");
  // A value signal has one sample per record, the reading that belongs to the block.
  for (std::size_t v = 0; ok && v < h.values.size(); ++v) {
    const RawValueSignal& s = h.values[v];
    ok = SetSignal(handle, static_cast<int>(2 + v), 1, s.physicalMin, s.physicalMax, s.digitalMin, s.digitalMax, s.unit,
                   s.label);
  }
  ok = ok && edf_set_number_of_annotation_signals(
                  handle, AnnotationSignalsFor(EventTexts(j), static_cast<long long>(j.blocks.size()))) == 0;
  if (ok && !h.subject.empty()) ok = edf_set_patientname(handle, h.subject.c_str()) == 0;
  if (ok && !h.equipment.empty()) ok = edf_set_equipment(handle, h.equipment.c_str()) == 0;
  if (ok && !h.sessionFile.empty()) ok = edf_set_recording_additional(handle, h.sessionFile.c_str()) == 0;
  // A start outside the years that EDF's two-digit field covers is left unset, so an unknown date
  // does not cost the whole file.
  if (ok && h.year >= 1985 && h.year <= 2084)
    ok = edf_set_startdatetime(handle, h.year, h.month, h.day, h.hour, h.minute, h.second) == 0;
  std::vector<int> record(static_cast<std::size_t>(n));
  // EDFlib expects one call per signal in signal order for each record: both channels, then the
  // values. A call left out would shift the samples that follow into the wrong signals.
  for (const RawBlock& b : j.blocks) {
    for (int c = 0; ok && c < 2; ++c) {
      // The block holds all samples of the first channel, then all of the second. A byte of 130
      // becomes 20, which the 0.1 uV step reads as 2.0 uV.
      for (int i = 0; i < n; ++i) record[i] = (b.samples[c * n + i] - instrument::kZeroLine) * 10;
      ok = edfwrite_digital_samples(handle, record.data()) == 0;
    }
    for (std::size_t v = 0; ok && v < h.values.size(); ++v) {
      int one = ValueDigital(h.values[v], b.values[v]);
      ok = edfwrite_digital_samples(handle, &one) == 0;
    }
    if (!ok) break;
  }
  const double recordSeconds = static_cast<double>(n) / kRate;
  for (const RawEvent& e : j.events) {
    if (!ok) break;
    // Onsets count in units of 100 microseconds from the start: an event before block 3 with
    // blocks of 2 s lies at 60000, or 6 s. The duration of -1 means none is given.
    const long long onset = std::llround(static_cast<double>(e.beforeBlock) * recordSeconds * 10000.0);
    ok = WriteAnnotation(handle, onset, -1, e.text);
  }
  // Closed even after a failure, which is why the call stands before `ok`. It must also precede
  // the check below, as closing completes the file.
  ok = edfclose_file(handle) == 0 && ok;
  // EDFlib does not check its own writes: errno, set by a write that failed, is the only trace.
  const int lastError = errno;
  if (!ok || !ReadsBackWhole(path, j)) return FailureWithCode("cannot write " + path.string(), lastError);
  return {};
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string Capitals(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// "a.edf.part" gives "a.edf" in the same folder; a name without ".part" comes back unchanged.
fs::path RawEdfPathOf(const fs::path& journal) {
  std::string name = journal.filename().string();
  if (EndsWith(name, ".part")) name.resize(name.size() - 5);
  return journal.parent_path() / name;
}

// The final name appears only once the temporary file has been written, checked and synced, so an
// interrupted run does not leave a partial EDF under it. A journal without blocks is refused
// before any file is made.
FileResult WriteRawEdf(const RawJournal& journal, const fs::path& edf) {
  if (journal.blocks.empty()) return FailureWithCode("no whole block to write to " + edf.string(), 0);
  fs::path temp = edf;
  temp += ".tmp";
  std::error_code ec;
  FileResult r = WriteEdfFile(journal, temp);
  // Synced before the rename, so that the final name does not point to data still waiting to be
  // written.
  if (r) {
    if (const int code = SyncFile(temp); code != 0) r = FailureWithCode("cannot write " + edf.string(), code);
  }
  if (r) {
    fs::rename(temp, edf, ec);
    if (ec) r = FailureWithCode("cannot rename " + temp.string(), ec.value());
  }
  // Every failure above ends here and takes the temporary file with it; an absent one is no error
  // for remove.
  if (!r) {
    fs::remove(temp, ec);
    return r;
  }
  SyncFolder(edf.parent_path());
  return {};
}

// With `lockHeld` the caller already owns the journal's lock, and none is taken here. Otherwise
// the lock lasts until the function returns, so it also covers the removal of the journal.
FileResult ConvertRawJournal(const fs::path& journal, RawConversion& out, bool lockHeld) {
  const RawJournalLock lock(lockHeld ? fs::path() : journal);
  if (!lockHeld && !lock.Held())
    return FailureWithCode("cannot convert " + journal.string() + ": in use by a running session or unreadable", 0);
  RawJournal j;
  if (FileResult r = ReadRawJournal(journal, j); !r) return r;
  // Filled before writing, so the caller has the path and the counts even when the EDF fails.
  out = RawConversion{RawEdfPathOf(journal), j.blocks.size(), j.events.size(), j.cut};
  if (FileResult r = WriteRawEdf(j, out.edf); !r) return r;
  std::error_code ec;
  fs::remove(journal, ec);
  // The EDF is already complete at this point; the failure concerns only the journal left behind.
  if (ec) return FailureWithCode("cannot remove " + journal.string(), ec.value());
  SyncFolder(journal.parent_path());
  return {};
}

// Returns only the failures: one journal that cannot be converted does not stop the rest, and a
// folder that cannot be opened gives an empty list.
std::vector<FileResult> RecoverRawJournals(const fs::path& folder, const std::string& sessionEnding) {
  std::vector<FileResult> failures;
  std::vector<fs::path> journals;
  // The session ending must be followed by another ending: ".abc" is searched as ".ABC." in the
  // capitalised name. Case does not matter here, while the journal's own ending must match
  // exactly.
  const std::string kind = Capitals(sessionEnding) + ".";
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (EndsWith(name, kRawJournalEnding) && Capitals(name).find(kind) != std::string::npos && it->is_regular_file(ec))
      journals.push_back(it->path());
  }
  // Converted after the listing is done, because conversion adds and removes files in the folder,
  // and a directory iterator may or may not notice such changes.
  for (const fs::path& j : journals) {
    RawConversion done;
    if (FileResult r = ConvertRawJournal(j, done); !r) failures.push_back(r);
  }
  return failures;
}

}  // namespace velqor
