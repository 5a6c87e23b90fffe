// The feedback window's raw EEG: the blocks of the recorded pages, with the block's
// feedback value, the threshold in force and whether the block's sound was the reward,
// and the page starts, notes, protocol, threshold and analysis timing as events.
#include <QString>
#include <charconv>

#include "analysis/block_outputs.h"
#include "analysis/protocol_table.h"
#include "common/file_io.h"
#include "feedback/form4.h"
#include "platform/root_folder.h"
#include "ui/services.h"

namespace velqor {
namespace {

// The values keep the hundredths the window computes them to (a band value is cut to
// hundredths, a synchrony to tenths).
std::vector<RawValueSignal> FeedbackRawSignals(const ProtocolRow& row, int inhibits, bool share) {
  return RawValueSignals(FeedbackOutput(row, inhibits, share), 100);
}

std::string Number(float v) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

// The reward rules as the raw file tells them, a line each.
std::vector<std::string> RewardLines(const RewardSettings& r) {
  std::vector<std::string> lines;
  lines.push_back(r.targetShareOn ? "Threshold mode: target share " + Number(r.targetShare * 100.0f) + " %, window " +
                                        std::to_string(r.shareWindowSeconds) + " s"
                                  : "Threshold mode: as set");
  for (int i = 0; i < kInhibitBands; ++i) {
    const InhibitSetting& in = r.inhibits[i];
    std::string line = "Inhibit " + std::to_string(i + 1) + ": ";
    if (!in.on)
      line += "off";
    else
      line += Number(in.lower) + "-" + Number(in.upper) + " Hz, " +
              (in.fromBaseline ? "threshold from its baseline at " + Number(in.share * 100.0f) + " %"
                               : "threshold " + Number(in.threshold));
    lines.push_back(line);
  }
  return lines;
}

std::string ThresholdText(float threshold) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, threshold).ptr;
  return std::string(text, end);
}

}  // namespace

void Form4::RawRecordedBlock(int t, FeedbackTiming timing) {
  const ProtocolRow& row = BlockProtocol();
  const std::filesystem::path fed = FeedbackRecordingPath(services_.root.DataFolder(), session_.RunName());
  if (!raw_.Armed()) {
    // The inhibits' values and the shares are signals of the file when their rules are
    // on as it begins; later changes are told as events.
    const RewardSettings& rules = settings_.Reward;
    rawInhibits_ = rules.inhibits[1].on ? 2 : rules.inhibits[0].on ? 1 : 0;
    rawShare_ = rules.targetShareOn || rawInhibits_ > 0;
    raw_.Arm({services_.root.DataFolder(), fed.filename().string(), session_.RunSubject(), kFeedbackSamples,
              FeedbackRawSignals(row, rawInhibits_, rawShare_)});
    raw_.Event("Recording on");
    rawProtocol_.clear();
    rawTiming_ = -1;
    rawReward_.clear();
  }
  if (t == 1) {
    // The page's number as the file's page list will show it: the pages on disk and
    // those a full disk keeps in memory come before it.
    std::string content;
    const int before = ReadWholeFile(fed, content, file_bound::kFeedbackFile) ? CountFedPages(content).pages : 0;
    raw_.Sync();
    raw_.PageStart(before + run_.UnwrittenPages() + 1);
  }
  if (rawProtocol_ != row.commandName) {
    rawProtocol_ = row.commandName;
    raw_.Event(std::string("Protocol: ") + row.commandName);
    rawThreshold_ = judgedThreshold_ + 1;  // told again after the protocol
  }
  if (rawThreshold_ != judgedThreshold_) {
    rawThreshold_ = judgedThreshold_;
    raw_.Event("Threshold: " + ThresholdText(judgedThreshold_));
  }
  // Which block the values describe: this one, or the one received a block earlier.
  if (rawTiming_ != static_cast<int>(timing)) {
    rawTiming_ = static_cast<int>(timing);
    raw_.Event(timing == FeedbackTiming::Immediate ? "Feedback: immediate" : "Feedback: one block late");
  }
  // The reward rules at the start of a recording that has any on, and at every change.
  const std::vector<std::string> rules = RewardLines(settings_.Reward);
  if (rawReward_.empty() ? rawShare_ : rules != rawReward_) {
    for (size_t i = 0; i < rules.size(); ++i)
      if (rawReward_.empty() || rules[i] != rawReward_[i]) raw_.Event(rules[i]);
  }
  rawReward_ = rules;
  std::vector<double> values{run_.Protocol().FeedbackValues[t], judgedThreshold_,
                             run_.Protocol().Reward.Rewarded ? 1.0 : 0.0};
  for (float v : RewardOutputValues(rawInhibits_, rawShare_)) values.push_back(v);
  raw_.Block(session_.LastAnswer(), values);
}

void Form4::RawNote(const QString& text) {
  // On the block the note was begun at, not the one its typing ended in.
  if (raw_.Started() && flags_.RecordingOn) raw_.EventAt("Note: " + text.toStdString(), rawNoteBlock_);
}

void Form4::RawRunEnded(bool quiet) { raw_.End(quiet); }

}  // namespace velqor
