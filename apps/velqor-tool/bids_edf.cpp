/*
 * Copies a raw EDF file into a new one through EDFlib, keeping the digital samples unchanged while
 * the patient's name and the names in annotation texts are replaced. The header and all
 * annotations are read first, because the new file's annotation space must be set before its first
 * sample is written. The samples then go over record by record, and stretches of reward are
 * gathered on the way. Along the same path the caller's description of the recording is filled
 * with channels, length and events. Last, the new file is closed, opened again and its counts
 * compared with what was meant to be written.
 */
#include "bids_edf.h"

#include <edflib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

#include "common/instrument.h"
#include "edf/edf_annotations.h"

namespace velqor {
namespace {

// A double, so that dividing EDFlib's whole-number times by it keeps the fraction of a second.
constexpr double kEdfTimeUnit = EDFLIB_TIME_DIMENSION;  // per second, in what EDFlib reads
constexpr long long kWriteUnitsPerSecond = 10000;        // in what EDFlib writes annotations

// Owns the read handle: it is closed on every way out of the scope. Copying is barred because two
// owners would close the same handle twice.
class EdfReading {
 public:
  // EDFlib answers 0 on success and gives the handle in the header.
  explicit EdfReading(const std::string& path) {
    if (edfopen_file_readonly(path.c_str(), &hdr, EDFLIB_READ_ALL_ANNOTATIONS) == 0) handle_ = hdr.handle;
  }
  ~EdfReading() {
    if (handle_ >= 0) edfclose_file(handle_);
  }
  EdfReading(const EdfReading&) = delete;
  EdfReading& operator=(const EdfReading&) = delete;
  bool Open() const { return handle_ >= 0; }
  int Handle() const { return handle_; }
  edf_hdr_struct hdr{};

 private:
  int handle_ = -1;
};

// True for C and one digit from 1 to 9, followed by nothing but spaces: "C1" and "C2  " pass,
// "C0", "C10" and "Cz" do not.
bool IsEeg(const std::string& label) {
  return label.size() >= 2 && label[0] == 'C' && label[1] >= '1' && label[1] <= '9' &&
         label.find_first_not_of(' ', 2) == std::string::npos;
}

// Text of spaces alone ends up empty: find_last_not_of gives npos, and npos + 1 wraps to 0, so the
// first erase removes everything.
std::string Trimmed(const char* text) {
  std::string s = text;
  s.erase(s.find_last_not_of(' ') + 1);
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

// The signal the window's reward is stored in, or -1.
int RewardSignal(const edf_hdr_struct& hdr) {
  for (int s = 0; s < hdr.edfsignals; ++s)
    if (Trimmed(hdr.signalparam[s].label) == "Reward") return s;
  return -1;
}

// Maps a stored value to its physical one along a straight line: with digital 0..200 and physical
// 0..1, 100 gives 0.5. Equal digital limits would divide by zero, so they give the physical
// minimum.
double Physical(const edf_param_struct& p, int digital) {
  if (p.dig_max == p.dig_min) return p.phys_min;
  return p.phys_min + (digital - p.dig_min) * (p.phys_max - p.phys_min) / (p.dig_max - p.dig_min);
}

// Takes over the source signal's rate, ranges and texts. The ranges must match the source exactly,
// because the digital samples are copied as they are and would otherwise stand for other physical
// values.
bool SetUpSignal(int handle, int s, const edf_param_struct& p) {
  return edf_set_samplefrequency(handle, s, p.smp_in_datarecord) == 0 &&
         edf_set_digital_minimum(handle, s, p.dig_min) == 0 && edf_set_digital_maximum(handle, s, p.dig_max) == 0 &&
         edf_set_physical_minimum(handle, s, p.phys_min) == 0 &&
         edf_set_physical_maximum(handle, s, p.phys_max) == 0 &&
         edf_set_physical_dimension(handle, s, p.physdimension) == 0 && edf_set_label(handle, s, p.label) == 0 &&
         edf_set_prefilter(handle, s, p.prefilter) == 0 && edf_set_transducer(handle, s, p.transducer) == 0;
}

// Compares the counts of signals, records and annotations, not the samples themselves. The writing
// handle must be closed before this is called.
bool ReadsBackWhole(const std::string& path, int signals, long long records, long long annotations) {
  const EdfReading copy(path);
  return copy.Open() && copy.hdr.edfsignals == signals && copy.hdr.datarecords_in_file == records &&
         copy.hdr.annotations_in_file == annotations;
}

}  // namespace

FileResult WriteRawEdfAnew(const std::string& in, const std::string& out, const std::string& patient,
                           const SubjectLabels& names, BidsRecording& recording) {
  EdfReading source(in);
  if (!source.Open()) return FailureWithCode(in + ": cannot be read by EDFlib", 0);
  const edf_hdr_struct& hdr = source.hdr;
  const int signals = hdr.edfsignals;
  const long long records = hdr.datarecords_in_file;
  const double recordSeconds = hdr.datarecord_duration / kEdfTimeUnit;

  recording = {};
  recording.seconds = records * recordSeconds;
  for (int s = 0; s < signals; ++s) {
    const edf_param_struct& p = hdr.signalparam[s];
    const std::string label = Trimmed(p.label);
    // The rate is samples per record over the record's length: 32 samples in 0.25 s make 128 per
    // second.
    recording.channels.push_back({label, IsEeg(label) ? "EEG" : "MISC", Trimmed(p.physdimension),
                                  p.smp_in_datarecord / recordSeconds});
  }
  std::vector<std::pair<long long, long long>> annotations;  // onset and duration in EDFlib's write units
  std::vector<std::string> texts;
  std::vector<edf_annotation_struct> read;
  // All annotations are collected before any is handled, since joining pieces needs a look at the
  // next one.
  for (long long a = 0; a < hdr.annotations_in_file; ++a) {
    edf_annotation_struct an{};
    if (edf_get_annotation(source.Handle(), static_cast<int>(a), &an) != 0)
      return FailureWithCode(in + ": annotation " + std::to_string(a + 1) + " cannot be read", 0);
    read.push_back(an);
  }
  for (size_t a = 0; a < read.size(); ++a) {
    // A long text came as pieces at one onset: whole again before its names are looked for.
    std::string whole = read[a].annotation;
    // The inner loop moves `a` past each piece it joins, so the outer loop goes on with the next
    // whole annotation.
    while (a + 1 < read.size() && read[a + 1].onset == read[a].onset && ContinuesPiece(whole, read[a + 1].annotation))
      whole = JoinPieces(whole, read[++a].annotation);
    const edf_annotation_struct& an = read[a];
    // Names are replaced in the joined text, as a name split between two pieces would be found in
    // neither.
    const std::string text = names.WithoutNames(whole);
    const double onset = an.onset / kEdfTimeUnit;
    const double duration = an.duration_l > 0 ? an.duration_l / kEdfTimeUnit : 0;
    recording.events.push_back(EventOfAnnotation(onset, duration, text));
    // From read units to write units by way of seconds: 2.5 s is 25000000 when read and 25000 when
    // written. A missing duration is passed on as -1, while the event above gets 0.
    annotations.emplace_back(std::llround(onset * kWriteUnitsPerSecond),
                             an.duration_l > 0 ? std::llround(duration * kWriteUnitsPerSecond) : -1);
    texts.push_back(text);
  }
  long long pieces = 0;
  // Long texts are split again on writing, so the file read back holds pieces, not whole texts.
  // This is the count it has to show.
  for (const std::string& t : texts) pieces += static_cast<long long>(AnnotationPieces(t).size());

  // Cleared so that a code left by an earlier call is not reported as the reason for a failed
  // write.
  errno = 0;
  const int handle = edfopen_file_writeonly(out.c_str(), EDFLIB_FILETYPE_EDFPLUS, signals);
  if (handle < 0) return FailureWithCode("cannot create " + out + " (EDFlib error " + std::to_string(handle) + ")", errno);
  // The header gives the record's length in units of 100 ns and the setter wants units of 10 µs,
  // hence the 100: 0.25 s is 2500000 there and 25000 here. EDFlib takes these settings only before
  // the first samples are written.
  bool ok = edf_set_datarecord_duration(handle, static_cast<int>(hdr.datarecord_duration / 100)) == 0 &&
            edf_set_number_of_annotation_signals(handle, AnnotationSignalsFor(texts, records)) == 0 &&
            edf_set_startdatetime(handle, hdr.startdate_year, hdr.startdate_month, hdr.startdate_day,
                                  hdr.starttime_hour, hdr.starttime_minute, hdr.starttime_second) == 0 &&
            edf_set_subsecond_starttime(handle, static_cast<int>(hdr.starttime_subsecond)) == 0 &&
            edf_set_patientname(handle, patient.c_str()) == 0 &&
            edf_set_equipment(handle, instrument::kRecordingFormat) == 0;
  for (int s = 0; ok && s < signals; ++s) ok = SetUpSignal(handle, s, hdr.signalparam[s]);

  // Record by record, signal by signal, the digital samples as they are.
  const int reward = RewardSignal(hdr);
  long long rewardStart = -1;
  // Closes the open run of rewarded records, if there is one; `record` is the first one no longer
  // in it. With records of 0.25 s, a run from record 4 closed at 7 starts at 1 s and lasts 0.75 s.
  const auto endReward = [&](long long record) {
    if (rewardStart < 0) return;
    recording.events.push_back({rewardStart * recordSeconds, (record - rewardStart) * recordSeconds, "reward", "n/a"});
    rewardStart = -1;
  };
  std::vector<int> samples;
  bool readOk = true;
  for (long long r = 0; ok && r < records; ++r) {
    // EDFlib expects one record of each signal in turn, in signal order, so this nesting cannot be
    // swapped.
    for (int s = 0; ok && s < signals; ++s) {
      const edf_param_struct& p = hdr.signalparam[s];
      samples.resize(static_cast<size_t>(p.smp_in_datarecord));
      // Kept apart from `ok` so that a source that cannot be read is told from a target that
      // cannot be written.
      readOk = edfread_digital_samples(source.Handle(), s, p.smp_in_datarecord, samples.data()) == p.smp_in_datarecord;
      ok = readOk && edfwrite_digital_samples(handle, samples.data()) == 0;
      if (ok && s == reward) {
        // The first sample decides for the whole record. The limit of 0.5 lies midway between 0
        // and 1, so rounding in the stored values does not matter.
        const bool rewarded = Physical(p, samples[0]) >= 0.5;
        if (rewarded && rewardStart < 0) rewardStart = r;
        if (!rewarded) endReward(r);
      }
    }
  }
  // A run that lasts to the end of the file has no unrewarded record to close it.
  endReward(records);
  for (size_t a = 0; ok && a < annotations.size(); ++a)
    ok = WriteAnnotation(handle, annotations[a].first, annotations[a].second, texts[a]);
  // The close stands left of && so that it runs after a failure too and the handle is released.
  ok = edfclose_file(handle) == 0 && ok;
  if (!readOk) return FailureWithCode(in + ": the samples cannot be read", 0);
  // EDFlib does not check its own writes: the file read back is the proof.
  const int lastError = errno;
  // The error code was saved above because opening the file again can change errno.
  if (!ok || !ReadsBackWhole(out, signals, records, pieces))
    return FailureWithCode("cannot write " + out, lastError);
  return {};
}

}  // namespace velqor
