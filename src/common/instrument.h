#pragma once
// The instrument as the suite knows it: two channels sampled at 128 Hz as unsigned bytes
// whose zero line is 128, asked for one block at a time. Each window's block, its
// timings, its pages and the band edges in hertz are written here once; the link rows,
// the frames, the simulator, EDF in and out, the recordings and the band tables read
// them. No Qt.
#include <cstdint>

namespace velqor::instrument {

// The device itself: what every window's blocks, spectra and files follow from.
struct Description {
  int channels;
  int sampleRateHz;
  int zeroLine;            // the byte value of 0 microvolts
  int pairsPerLengthUnit;  // sample pairs sent for each unit of a request's length code
};
constexpr Description kInstrument{2, 128, 128, 4};

constexpr int kChannels = kInstrument.channels;
constexpr int kSampleRateHz = kInstrument.sampleRateHz;
constexpr int kZeroLine = kInstrument.zeroLine;
constexpr int kPairsPerLengthUnit = kInstrument.pairsPerLengthUnit;
// The format item of an analysis recording's header: the channels and the rate.
constexpr const char* kRecordingFormat = "2canali-128Hz";

// Whether text reads "<channels>canali-<rate>Hz".
constexpr bool IsFormatItem(const char* text, int channels, int rate) {
  const char* parts[2] = {"canali-", "Hz"};
  const int numbers[2] = {channels, rate};
  for (int p = 0; p < 2; ++p) {
    char digits[12] = {};
    int count = 0;
    for (int n = numbers[p]; n > 0 || count == 0; n /= 10) digits[count++] = static_cast<char>('0' + n % 10);
    while (count > 0)
      if (*text++ != digits[--count]) return false;
    for (const char* t = parts[p]; *t; ++t)
      if (*text++ != *t) return false;
  }
  return *text == '\0';
}
static_assert(IsFormatItem(kRecordingFormat, kChannels, kSampleRateHz));

// One window's block: what its request asks for and what it takes from the answer.
struct BlockShape {
  uint8_t rateByte;    // request byte 4
  uint8_t lengthCode;  // request byte 5
  int awaitedBytes;    // bytes waiting before the answer is read
  int pairsUsed;       // sample pairs stored in the window's block

  constexpr int SentPairs() const { return kPairsPerLengthUnit * lengthCode; }
  constexpr int SentBytes() const { return kChannels * SentPairs(); }
  constexpr int UsedBytes() const { return kChannels * pairsUsed; }
  // The EEG the block holds, at the instrument's rate.
  constexpr double Seconds() const { return static_cast<double>(pairsUsed) / kSampleRateHz; }
};

// 65 asks for 260 pairs; reading starts once 514 bytes wait and keeps the first 256 pairs.
constexpr BlockShape kAnalysisBlock{128, 65, 514, 256};
constexpr BlockShape kLongRecordingBlock = kAnalysisBlock;
constexpr BlockShape kFeedbackBlock{128, 32, 256, 128};
// The port test asks with rate byte 120 and reads its 600 pairs one byte at a time.
constexpr BlockShape kPortTestBlock{120, 150, 1200, 600};

static_assert(kAnalysisBlock.Seconds() == 2.0 && kFeedbackBlock.Seconds() == 1.0);
static_assert(kAnalysisBlock.UsedBytes() <= kAnalysisBlock.awaitedBytes &&
              kAnalysisBlock.awaitedBytes <= kAnalysisBlock.SentBytes());
static_assert(kFeedbackBlock.awaitedBytes == kFeedbackBlock.SentBytes());
static_assert(kPortTestBlock.awaitedBytes == kPortTestBlock.SentBytes());

// --- Intervals between the steps of a run -------------------------------------------

// Analysis window: the answer is read 2000 ms after its request (Timer1); the next
// request follows 500 ms after the block's processing began, less the processing time
// and at least 1 ms (Timer2).
constexpr int kAnalysisReadAfterRequestMs = 2000;
constexpr int kAnalysisPacingMs = 500;
// A block that fails the amplitude test is asked for again after this pause.
constexpr double kAnalysisArtefactPauseSeconds = 0.05;
constexpr int kAnalysisArtefactPauseMs = 50;
static_assert(kAnalysisArtefactPauseMs == kAnalysisArtefactPauseSeconds * 1000);
// The pause after a run's recording is written, before the run's results are shown.
constexpr int kAnalysisAfterRecordingPauseMs = 500;
// A run ends at the tick after this many accepted blocks.
constexpr int kAnalysisRunBlocks = 241;

// Feedback window: one tick a block, 990 ms from the request to the read; the request
// follows the block's read after a short pause, and a page begins after a longer one.
constexpr int kFeedbackTickMs = 990;
constexpr int kFeedbackRequestPauseMs = 50;
constexpr int kFeedbackPageStartPauseMs = 500;
// Long recording window: one tick a block, 2000 ms from the request to the read, each
// request after a short pause.
constexpr int kLongRecordingTickMs = 2000;
constexpr int kLongRecordingRequestPauseMs = 33;
// Port test window: the pause between its steps.
constexpr int kPortTestPauseMs = 1500;

// What a block counts in the analysis window's time labels. Live, a block takes one
// cycle of the run, 2000 ms from request to read plus 500 ms from the start of its
// processing to the next request, so "Totale", "Tempo" and the interval count 2.5 s a
// block: the time the run took, not the EEG it holds. A recording read from a file has
// no cycles, so its "Totale" counts the 2 s of EEG each block holds. The two differ on
// purpose; the interval of a file is still counted in cycles.
constexpr double kAnalysisLiveSecondsPerBlock = (kAnalysisReadAfterRequestMs + kAnalysisPacingMs) / 1000.0;
constexpr double kAnalysisFileSecondsPerBlock = kAnalysisBlock.Seconds();
static_assert(kAnalysisLiveSecondsPerBlock == 2.5 && kAnalysisFileSecondsPerBlock == 2.0);

// The long recording window counts its run time and its records by ticks of whole seconds.
constexpr int kLongRecordingSecondsPerTick = kLongRecordingTickMs / 1000;
static_assert(kLongRecordingSecondsPerTick * 1000 == kLongRecordingTickMs);

// --- Pages ----------------------------------------------------------------------------

constexpr int kFeedbackPageBlocks = 600;  // ten minutes of one-second blocks
constexpr int kFeedbackPages = 3;
constexpr int kLongRecordingPageTicks = 300;  // ten minutes of two-second ticks

// --- Bands --------------------------------------------------------------------------

// A band by the frequencies of its first and last spectral lines, both included.
struct BandHz {
  double low, high;
};

// The spectral lines of a band, first and last included.
struct LineRange {
  int first, last;
  constexpr int Count() const { return last - first + 1; }
};

// The spectrum of a window's block: the transform of its samples, lines from 1. The
// amplitude spectrum keeps the lines up to half the rate; the bands, and the analysis and
// long recording windows' panels and stores, use the 32 Hz below.
constexpr double kBandSpectrumHz = 32;
struct SpectrumShape {
  int samples;  // the transform's length: the pairs of the block
  // Microvolts per sample unit of the block's mean absolute deviation, in ten-thousandths
  // (the raw count of the analysis' four-decimal numbers).
  int microvoltsPerUnitRaw;
  constexpr double LineWidthHz() const { return static_cast<double>(kSampleRateHz) / samples; }
  constexpr int AmplitudeLines() const { return samples / 2; }
  constexpr int BandLines() const { return static_cast<int>(kBandSpectrumHz / LineWidthHz()); }
};
constexpr SpectrumShape SpectrumOf(BlockShape block, int microvoltsPerUnitRaw) {
  return {block.pairsUsed, microvoltsPerUnitRaw};
}
// 0.0195 µV per unit in the analysis and long recording windows, 0.02 in the feedback window.
constexpr SpectrumShape kAnalysisSpectrum = SpectrumOf(kAnalysisBlock, 195);
constexpr SpectrumShape kLongRecordingSpectrum = SpectrumOf(kLongRecordingBlock, 195);
constexpr SpectrumShape kFeedbackSpectrum = SpectrumOf(kFeedbackBlock, 200);
// The longest transform any window runs: the size of the transform's work arrays.
constexpr int kLongestTransform = kAnalysisSpectrum.samples > kFeedbackSpectrum.samples ? kAnalysisSpectrum.samples
                                                                                        : kFeedbackSpectrum.samples;
static_assert(kLongRecordingSpectrum.samples <= kLongestTransform);
static_assert(kAnalysisSpectrum.AmplitudeLines() == 128 && kAnalysisSpectrum.BandLines() == 64);
static_assert(kFeedbackSpectrum.AmplitudeLines() == 64 && kFeedbackSpectrum.BandLines() == 32);

// The analysis and long recording windows' spectrum of 256 samples: line k stands for
// (k − 1) × 0.5 Hz.
constexpr double kHalfHertzLineWidth = kAnalysisSpectrum.LineWidthHz();
static_assert(kLongRecordingSpectrum.LineWidthHz() == kHalfHertzLineWidth);
constexpr int HalfHertzLineOf(double hz) { return static_cast<int>(hz / kHalfHertzLineWidth) + 1; }
// The feedback window's spectrum of 128 samples: its bands, protocol limits and labels
// treat line k as k line widths (k hertz).
constexpr int FeedbackLineOf(double hz) { return static_cast<int>(hz / kFeedbackSpectrum.LineWidthHz()); }
constexpr LineRange HalfHertzLines(BandHz band) { return {HalfHertzLineOf(band.low), HalfHertzLineOf(band.high)}; }
constexpr LineRange FeedbackLines(BandHz band) { return {FeedbackLineOf(band.low), FeedbackLineOf(band.high)}; }

// Delta, theta, alpha, beta of the analysis window.
constexpr BandHz kAnalysisBandsHz[4] = {{0, 3}, {3.5, 7.5}, {8, 12.5}, {13, 31.5}};
// The analysis spectrum bars draw beta in two colours, split after this line.
constexpr double kAnalysisBetaColourSplitHz = 26;
// Delta, theta, alpha, beta1, beta2 of the long recording window.
constexpr BandHz kLongRecordingBandsHz[5] = {{0, 2.5}, {3, 6.5}, {7, 11.5}, {12, 24.5}, {25, 31.5}};
// Delta, theta, alpha, beta of the feedback window's band maxima.
constexpr BandHz kFeedbackBandsHz[4] = {{1, 3}, {4, 7}, {8, 13}, {14, 32}};
// The feedback spectrum bars draw beta in two colours, split after this line.
constexpr double kFeedbackBetaColourSplitHz = 20;

// --- Mains --------------------------------------------------------------------------

// The lines each window reads its 50 Hz level from: the analysis window the largest of
// 48.5..50.5 Hz, the feedback window the largest of its lines 47..53, the long recording
// window the mean of 49..50 Hz.
constexpr BandHz kAnalysisMainsHz{48.5, 50.5};
constexpr BandHz kFeedbackMainsHz{47, 53};
constexpr BandHz kLongRecordingMainsHz{49, 50};
constexpr LineRange kAnalysisMainsLines = HalfHertzLines(kAnalysisMainsHz);
constexpr LineRange kFeedbackMainsLines = FeedbackLines(kFeedbackMainsHz);
constexpr LineRange kLongRecordingMainsLines = HalfHertzLines(kLongRecordingMainsHz);
static_assert(kAnalysisMainsLines.first == 98 && kAnalysisMainsLines.last == 102);
static_assert(kFeedbackMainsLines.first == 47 && kFeedbackMainsLines.last == 53);
static_assert(kLongRecordingMainsLines.first == 99 && kLongRecordingMainsLines.last == 101);
static_assert(kAnalysisMainsLines.last <= kAnalysisSpectrum.AmplitudeLines() &&
              kFeedbackMainsLines.last <= kFeedbackSpectrum.AmplitudeLines());

// A mains level's class, "basso", "medio" or "alto!", by two edges in microvolts. The
// analysis and feedback windows count a level at an edge as "medio"; the long recording
// window counts it as the class outside: 30 is "basso" there, 50 "alto!".
enum class MainsClass { Low, Middle, High };
struct MainsClassEdges {
  int low, high;
  bool edgesInMiddle;
  template <typename Level>
  constexpr MainsClass Of(Level level) const {
    if (edgesInMiddle) return level < Level(low) ? MainsClass::Low : level <= Level(high) ? MainsClass::Middle : MainsClass::High;
    return level <= Level(low) ? MainsClass::Low : level < Level(high) ? MainsClass::Middle : MainsClass::High;
  }
};
constexpr MainsClassEdges kAnalysisMainsClasses{30, 50, true};
constexpr MainsClassEdges kFeedbackMainsClasses{20, 40, true};
constexpr MainsClassEdges kLongRecordingMainsClasses{30, 50, false};

}  // namespace velqor::instrument
