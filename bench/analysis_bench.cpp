// Per-block cost of the three windows' analyses and of reading in a 240-block
// recording, beside the same work done by FFTW in double precision. VELQOR_LANES=2, 4
// or 8 runs the analysis at that lane width.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/feedback_block.h"
#include "analysis/fixed_fft.h"
#include "analysis/lanes.h"
#include "analysis/feedback_protocol.h"
#include "analysis/long_recording_block.h"
#include "analysis/read_in.h"
#include "eeg_window/egs_file.h"
#include "fftw_yardstick.h"
#include "recording_fixture.h"

namespace velqor::bench {
namespace {

// Real EEG when the data folder is there, synthetic EEG otherwise.
const std::vector<SampleBlock>& Blocks(int samples) {
  static std::vector<SampleBlock> b256, b128;
  // One cache for each block length, filled on first use and then shared by the benchmarks. A
  // length other than 256 lands in the second cache, which keeps the length it was first filled
  // with, so callers should ask for 256 or 128 only.
  std::vector<SampleBlock>& b = samples == 256 ? b256 : b128;
  if (b.empty()) {
    b = testing::EdfBlocks(std::string(VELQOR_EEG_DATA) + "/Subject00_1.edf", 240, samples);
    if (b.empty()) b = testing::SyntheticBlocks(240, samples);
  }
  return b;
}

void BM_AnalysisBlock(benchmark::State& state) {
  // The blocks, stores and factors are prepared before the loop, so their cost stays out of the
  // measured time.
  const auto& blocks = Blocks(256);
  auto stores = std::make_unique<AnalysisStores>();
  const SpectralFactors factors = UnitSpectralFactors();
  SampleBlock block;
  int n = 0;
  for (auto _ : state) {
    // The shared blocks are const, so each round works on a copy; the copying is part of the
    // measured time.
    block = blocks[static_cast<size_t>(n)];
    // Block numbers start at 1 while the vector starts at 0: n runs from 0 to 239, giving numbers
    // 1 to 240. After 240 the numbering starts again and the same stores are used once more.
    AnalyseBlock(block, factors, n + 1, BlockSteps{}, *stores);
    benchmark::DoNotOptimize(stores->SynchronyValues[n + 1]);
    n = (n + 1) % 240;
  }
}
BENCHMARK(BM_AnalysisBlock);

void BM_FeedbackBlock(benchmark::State& state) {
  const auto& blocks = Blocks(128);
  auto s = std::make_unique<FeedbackBlockState>();
  FeedbackSettings settings;
  FeedbackProtocolState protocol;
  ApplyProtocolDefaults(FeedbackProtocol::kAlpha, settings, protocol);
  // Set after the protocol defaults, so that they cannot replace it.
  protocol.ManualThreshold = 0;
  ResetFeedbackRepair(*s);
  StartFeedbackPageAnalysis(*s);
  const FeedbackFactors factors = DeriveFeedbackFactors(UnitSpectralFactors());
  int t = 0;
  for (auto _ : state) {
    ++t;
    // t counts from 1 within the page, so the first block taken is the one at index 1. The
    // remainder keeps the index inside the 240 blocks whatever the page length.
    PrepareFeedbackBlock(blocks[static_cast<size_t>(t % 240)], t, *s);
    RepairArtefacts(*s);
    ComputeFeedbackSpectrum(factors, t, *s);
    ComputeHemisphereCorrelation(t, *s);
    ComputeBandMaxima(*s);
    // The steps depend on their order: the value computed here is what the sound decision reads
    // and what the threshold update works from. The new threshold is stored only after the
    // decision, so it takes effect at the next block.
    settings.CurrentValue = ComputeFeedbackValue(t, *s, settings, protocol);
    DecideFeedbackSound(t, settings, protocol);
    settings.Threshold = UpdateAutomaticThreshold(settings.CurrentValue, settings.Threshold, protocol);
    benchmark::DoNotOptimize(protocol.SoundWanted);
    // At the end of a page the count returns to 0 and the page analysis starts afresh, inside the
    // measured time. The settings and the protocol state, threshold included, carry over to the
    // next page.
    if (t == kFeedbackPageBlocks) {
      t = 0;
      StartFeedbackPageAnalysis(*s);
    }
  }
}
BENCHMARK(BM_FeedbackBlock);

void BM_LongRecordingTick(benchmark::State& state) {
  const auto& blocks = Blocks(256);
  auto s = std::make_unique<LongRecordingStores>();
  auto good = std::make_unique<GoodSampleLists>();
  const SpectralFactors factors = UnitSpectralFactors();
  SampleBlock block;
  int tick = 0;
  for (auto _ : state) {
    // Page ticks run from 1 to kPageTicks: tick 0 gives 1, and tick kPageTicks gives 1 again. The
    // page data is cleared at each such start, before anything of the new page is stored.
    const int pageTick = tick % kPageTicks + 1;
    if (pageTick == 1) ClearPageData(*s);
    // The blocks repeat every 240 ticks, independently of where the page begins.
    block = blocks[static_cast<size_t>(tick % 240)];
    RemoveOffsetAndArtefacts(block, true, *good);
    ComputeBlockSpectrum(block, factors, pageTick, *s);
    FilterMains(block, *s);
    ComputeSynchrony(block, pageTick, *s);
    std::string m1 = CheckMainsLevel(1, *s), m2 = CheckMainsLevel(2, *s);
    ComputeBandValues(pageTick, *s);
    benchmark::DoNotOptimize(m1);
    benchmark::DoNotOptimize(s->TrendTable[pageTick][11]);
    ++tick;
  }
}
BENCHMARK(BM_LongRecordingTick);

// Parsing the recording's text and the analysis pass over its 240 blocks.
void BM_ReadIn240Blocks(benchmark::State& state) {
  // The text is built once, outside the loop, and held in memory, so no disk access is measured.
  const std::string text = testing::RecordingText(Blocks(256));
  auto stores = std::make_unique<AnalysisStores>();
  const SpectralFactors factors = UnitSpectralFactors();
  SampleBlock block;
  for (auto _ : state) {
    // A new reader starts again at the top of the text in each round. The header has to be read
    // before the blocks that follow it. One round covers the whole recording, so divide the time
    // by 240 to compare it with the per-block figures.
    RecordingReader reader(text);
    RecordingHeader header;
    reader.ReadRecordingHeader(header);
    const ReadInResult r = ReadInPass(reader, block, factors, BlockSteps{}, *stores, [](int, const SampleBlock&) {});
    // A pass that stopped early would look faster than it is, so the run is marked as failed
    // instead of giving a time.
    if (r.blockTotal != 240) state.SkipWithError("the recording did not read whole");
    benchmark::DoNotOptimize(stores->SpectrumStore[240][1][17]);
  }
}
BENCHMARK(BM_ReadIn240Blocks)->Unit(benchmark::kMillisecond);

// Only the text parsing of the read-in, to show how the time divides.
void BM_ParseOnly240Blocks(benchmark::State& state) {
  // The same text as in BM_ReadIn240Blocks, so the difference between the two times is roughly the
  // analysis pass. The loop ends at 240 blocks, at the end of the text or at the first block that
  // does not read.
  const std::string text = testing::RecordingText(Blocks(256));
  SampleBlock block;
  for (auto _ : state) {
    RecordingReader reader(text);
    RecordingHeader header;
    reader.ReadRecordingHeader(header);
    int n = 0;
    while (n < 240 && !reader.AtEnd() && reader.ReadRecordedBlock(block)) ++n;
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(BM_ParseOnly240Blocks)->Unit(benchmark::kMillisecond);

// One forward transform of 256 lines, the kernel every window shares.
void BM_FixedPointFft256(benchmark::State& state) {
  const auto& blocks = Blocks(256);
  FftArrays a;
  int n = 0;
  for (auto _ : state) {
    // Refilled in each round because the transform leaves its output in the same array; the
    // filling is therefore measured too. The sample is widened to 64 bits before the
    // multiplication: a sample of 5 becomes the raw value 50000. Only channel 1 is used.
    for (int i = 1; i <= 256; ++i) a.re[i] = FixedDecimal::FromRaw(static_cast<int64_t>(blocks[static_cast<size_t>(n)](i, 1)) * 10000);
    FixedPointFft(a, 256);
    benchmark::DoNotOptimize(a.re[17]);
    n = (n + 1) % 240;
  }
}
BENCHMARK(BM_FixedPointFft256);

void BM_FftwAnalysisBlock(benchmark::State& state) {
  // The same 256-sample blocks as BM_AnalysisBlock, so the two times can be set side by side.
  const auto& blocks = Blocks(256);
  FftwYardstick y;
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(y.AnalysisBlock(blocks[static_cast<size_t>(n)]));
    n = (n + 1) % 240;
  }
}
BENCHMARK(BM_FftwAnalysisBlock);

void BM_FftwFeedbackBlock(benchmark::State& state) {
  // 128-sample blocks, as in BM_FeedbackBlock.
  const auto& blocks = Blocks(128);
  FftwYardstick y;
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(y.FeedbackBlock(blocks[static_cast<size_t>(n)]));
    n = (n + 1) % 240;
  }
}
BENCHMARK(BM_FftwFeedbackBlock);

void BM_FftwLongRecordingTick(benchmark::State& state) {
  const auto& blocks = Blocks(256);
  FftwYardstick y;
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(y.LongRecordingTick(blocks[static_cast<size_t>(n)]));
    n = (n + 1) % 240;
  }
}
BENCHMARK(BM_FftwLongRecordingTick);

}  // namespace
}  // namespace velqor::bench

// The lane width in the context, so that runs at each VELQOR_LANES can be told apart.
int main(int argc, char** argv) {
  // Initialize takes the library's own options out of the arguments; whatever is left is reported
  // as unknown and ends the program with status 1 before anything runs.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Added before the benchmarks run, because the context is printed ahead of the results.
  benchmark::AddCustomContext("lanes", std::to_string(velqor::LanesInUse()) + " (the processor has " +
                                           std::to_string(velqor::LanesAvailable()) + ")");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
