// velqor-tool longrec: what the long recording window does with each tick's block.
#include <memory>
#include <vector>

#include "analysis/long_recording_tick.h"
#include "blocks_file.h"
#include "commands.h"
#include "json_writer.h"

namespace velqor {

int RunLongRecording(const LongRecordingOptions& o, const SpectralFactors& factors, OutputSpool& out,
                     std::string& error) {
  // One block at a time: a long file is never held whole.
  BlocksReader reader(o.blocks, kBlockSamples);
  if (!reader.Open(error)) return kExitError;
  auto block = std::make_unique<SampleBlock>();

  auto stores = std::make_unique<LongRecordingStores>();
  auto good = std::make_unique<GoodSampleLists>();
  LongRecordingStores& s = *stores;

  // The ticks go to the spool a piece at a time: the output of a long file is never held whole.
  constexpr size_t kPiece = size_t{1} << 20;
  JsonWriter j(out.TakeRoom());
  j.BeginObject();
  j.Key("ticks").BeginArray();
  int tick = 0;
  for (;;) {
    *block = SampleBlock{};  // each block as read, its scratch ends and other channels 0
    const BlocksReader::Result read = reader.Next(*block, error);
    if (read == BlocksReader::Result::Failed) return kExitError;
    if (read == BlocksReader::Result::End) break;
    const int pageTick = tick % kPageTicks + 1;
    ++tick;
    if (pageTick == 1) ClearPageData(s);
    const LongRecordingTickResult r = RunLongRecordingTick(*block, o.removeArtefacts, factors, pageTick, *good, s);

    j.BeginObject();
    j.Key("page_tick").Whole(pageTick);
    j.Key("spectrum").Channels(s.TickSpectrum, 1, kAmplitudeLines);
    j.Key("page_mean").Channels(s.PageMeanSpectrum, 1, kBandLines);
    j.Key("synchrony").Float(s.CurrentSynchrony);
    j.Key("mains").BeginArray().Text(r.mains[1]).Text(r.mains[2]).EndArray();
    j.Key("bands").BeginObject();
    j.Key("mean").Channels(s.BandMean, 0, 4);
    j.Key("peak").Channels(s.BandPeak, 0, 4);
    j.EndObject();
    j.Key("trend_row").Entries(s.TrendTable[pageTick], 1, kTrendColumns);
    j.EndObject();
    if (j.Size() >= kPiece) {
      if (!out.Append(j.Content())) {
        error = o.blocks + ": " + out.Error();
        return kExitError;
      }
      j.ClearText();
    }
  }
  j.EndArray();
  j.EndObject();
  if (!out.Adopt(j.TakeLine())) {
    error = o.blocks + ": " + out.Error();
    return kExitError;
  }
  return kExitOk;
}

}  // namespace velqor
