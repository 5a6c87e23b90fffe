/*
 * Copies one EDF file under an identifier in place of the patient's name and describes it for the
 * sidecars from the same read. Samples pass through as they are, while each note's text has its
 * names replaced once and then serves both the copy and the event list. Reward runs are worked out
 * from the samples, so they appear among the events and not as notes of the copy.
 */
#include "bids_edf.h"

#include <vector>

#include "common/instrument.h"
#include "edf/edf_annotations.h"
#include "edf/edf_read.h"
#include "edf/edf_write.h"

namespace velqor {
namespace {

// One digit from 1 to 9 after the C, then nothing but padding: "C1" and "C2  " pass, "C10" and "C"
// do not.
bool IsEeg(const std::string& label) {
  return label.size() >= 2 && label[0] == 'C' && label[1] >= '1' && label[1] <= '9' &&
         label.find_first_not_of(' ', 2) == std::string::npos;
}

// The signal the window's reward is stored in, or -1.
int RewardSignal(const EdfFile& f) {
  for (std::size_t s = 0; s < f.dataSignals.size(); ++s)
    if (f.dataSignals[s].label == "Reward") return static_cast<int>(s);
  return -1;
}

}  // namespace

FileResult WriteRawEdfAnew(const std::string& in, const std::string& out, const std::string& patient,
                           const SubjectLabels& names, BidsRecording& recording) {
  EdfFile source;
  EdfRecordCount count;
  std::string why;
  if (!ReadEdf(in, source, count, why)) return FailureWithCode(in + ": cannot be read (" + why + ")", 0);
  const long long records = source.records;
  const double recordSeconds = static_cast<double>(source.recordTicks) / kEdfTicksPerSecond;

  recording = {};
  recording.seconds = records * recordSeconds;
  for (const EdfSignal& s : source.dataSignals)
    recording.channels.push_back({s.label, IsEeg(s.label) ? "EEG" : "MISC", s.unit, source.RateOf(s)});

  // The same signals, samples and start; nothing of the source's identification but the
  // instrument.
  EdfFile copy;
  copy.patientName = patient;
  copy.equipment = instrument::kRecordingFormat;
  copy.year = source.year, copy.month = source.month, copy.day = source.day;
  copy.hour = source.hour, copy.minute = source.minute, copy.second = source.second;
  copy.subsecond = source.subsecond;
  copy.recordTicks = source.recordTicks;
  copy.records = records;
  copy.dataSignals = source.dataSignals;
  // Notes an earlier version wrote as pieces are whole before their names are looked for.
  for (const EdfNote& n : JoinedNotes(source.notes)) {
    const std::string text = names.WithoutNames(n.text);
    const double onset = static_cast<double>(n.onset) / kEdfTicksPerSecond;
    const double duration = n.duration > 0 ? static_cast<double>(n.duration) / kEdfTicksPerSecond : 0;
    recording.events.push_back(EventOfAnnotation(onset, duration, text));
    // A note without a duration is -1 in the copy but 0 in its event.
    copy.notes.push_back({EdfTicksOfSeconds(onset), n.duration > 0 ? EdfTicksOfSeconds(duration) : -1, text});
  }

  const int reward = RewardSignal(source);
  long long rewardStart = -1;
  // Closes the open run at `record`, the first block outside it, and does nothing when none is
  // open. With blocks of 1 s and Reward 0, 1, 1, 0 the run opens at 1 and closes at 3: onset 1,
  // duration 2.
  const auto endReward = [&](long long record) {
    if (rewardStart < 0) return;
    recording.events.push_back({rewardStart * recordSeconds, (record - rewardStart) * recordSeconds, "reward", "n/a"});
    rewardStart = -1;
  };
  if (reward >= 0) {
    const EdfSignal& p = source.dataSignals[static_cast<std::size_t>(reward)];
    for (long long r = 0; r < records; ++r) {
      // The first sample of a block stands for the whole block.
      const bool rewarded = p.Physical(p.digital[static_cast<std::size_t>(r * p.samplesPerRecord)]) >= 0.5;
      if (rewarded && rewardStart < 0) rewardStart = r;
      if (!rewarded) endReward(r);
    }
  }
  // A run that lasts to the end of the file meets no unrewarded block, so it is closed here.
  endReward(records);
  return WriteEdf(out, copy);
}

}  // namespace velqor
