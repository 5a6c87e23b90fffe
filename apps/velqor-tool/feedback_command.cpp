// velqor-tool feedback: what the feedback window does with the blocks of one page.
#include <memory>
#include <vector>

#include "analysis/feedback_step.h"
#include "blocks_file.h"
#include "commands.h"
#include "json_writer.h"

namespace velqor {

// Replays at most one page of sample blocks through the feedback analysis and writes one JSON line
// with what each block left behind. The blocks share one state, and the value, band and threshold
// that come out of one block are put into the settings for the next, so they must run in file
// order. A file that cannot be read or is too long returns before the writer takes over out.
int RunFeedback(const FeedbackOptions& o, const SpectralFactors& factors, std::string& out, std::string& error) {
  std::vector<SampleBlock> blocks;
  size_t total = 0;  // a longer file is counted, not kept
  if (!ReadBlocksFile(o.blocks, kFeedbackSamples, kFeedbackPageBlocks + 1, blocks, total, error)) return kExitError;
  if (total > static_cast<size_t>(kFeedbackPageBlocks)) {
    error = o.blocks + ": " + std::to_string(total) + " blocks, at most " +
            std::to_string(kFeedbackPageBlocks) + " (one page)";
    return kExitError;
  }

  FeedbackSettings settings;
  FeedbackProtocolState protocol;
  auto state = std::make_unique<FeedbackBlockState>();
  FeedbackBlockState& s = *state;
  ApplyProtocolDefaults(o.protocol, settings, protocol);
  // Set after ApplyProtocolDefaults, which is handed the same protocol and could overwrite an
  // earlier choice.
  protocol.ManualThreshold = o.autoThreshold ? 0 : 1;
  settings.Reward = o.reward;
  ResetFeedbackRepair(s);
  StartFeedbackPageAnalysis(s);
  const FeedbackFactors feedbackFactors = DeriveFeedbackFactors(factors);

  JsonWriter j(std::move(out));
  j.BeginObject();
  j.Key("protocol").Text(protocol.ProtocolName);
  j.Key("blocks").BeginArray();
  const FeedbackTiming timing = o.immediate ? FeedbackTiming::Immediate : FeedbackTiming::OneBlockLate;
  // Counts from 1, since the value tables are read at [t]: the first block's value is
  // FeedbackValues[1].
  int t = 0;
  for (const SampleBlock& block : blocks) {
    ++t;
    PrepareFeedbackStep(&block, t, timing, s);
    const FeedbackBlockResult r = RunFeedbackBlock(t, o.repair, feedbackFactors, settings, protocol, s);
    // The next block is measured as the window measures it: with the band and threshold this one left.
    settings.CurrentValue = r.value;
    settings.LowerFrequency = r.lowerFrequency;
    settings.UpperFrequency = r.upperFrequency;
    settings.Threshold = r.threshold;

    j.BeginObject();
    j.Key("spectrum").Channels(s.BlockSpectrum, 1, kFeedbackLines);
    j.Key("mean_spectrum").Channels(s.MeanSpectrum, 1, kFeedbackLines);
    j.Key("mains_level").BeginArray().Fixed(s.MainsLevel[1]).Fixed(s.MainsLevel[2]).EndArray();
    j.Key("band_maxima").Channels(s.BandMaxima, 0, 3);
    j.Key("synchrony").Fixed(s.SynchronyValues[t]);
    j.Key("value").Float(protocol.FeedbackValues[t]);
    // Read after the copy above, so this is the threshold the next block will meet.
    j.Key("threshold").Float(settings.Threshold);
    j.Key("sound_wanted").Whole(protocol.SoundWanted);
    // Without a reward option these keys are absent altogether, not written as false or empty.
    if (o.immediate || o.reward.targetShareOn || o.reward.AnyInhibit()) {
      // The reward's own fields: the sound wanted and no inhibit band over its threshold.
      j.Key("rewarded").Whole(protocol.Reward.Rewarded);
      j.Key("inhibits").BeginArray();
      for (int i = 0; i < kInhibitBands; ++i) {
        if (!o.reward.inhibits[i].on) continue;
        // Setting and state share the index i; bands that are off are skipped, so an array
        // position need not equal i.
        const InhibitState& in = protocol.Reward.inhibits[i];
        j.BeginObject();
        j.Key("band").BeginArray().Float(o.reward.inhibits[i].lower).Float(o.reward.inhibits[i].upper).EndArray();
        j.Key("value").Float(in.value);
        j.Key("threshold").Float(in.threshold);
        j.EndObject();
      }
      j.EndArray();
    }
    j.EndObject();
  }
  j.EndArray();
  j.EndObject();
  out = j.TakeLine();
  return kExitOk;
}

}  // namespace velqor
