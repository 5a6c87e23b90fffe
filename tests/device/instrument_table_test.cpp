// Every frame and request of every window's link, and the figures the rest of the suite
// takes from the instrument, byte for byte and number for number as they were before
// they came from one description. The expected values are written out here, never
// computed by the code under test.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "analysis/analysis_stores.h"
#include "analysis/bands.h"
#include "analysis/feedback_block.h"
#include "analysis/long_recording_block.h"
#include "analysis/chain_plan.h"
#include "device/frames.h"
#include "device/link_variant.h"
#include "longrec/cyb_file.h"
#include "longrec/run_time.h"

namespace velqor {
namespace {

template <std::size_t N>
std::vector<int> V(const std::array<uint8_t, N>& a) {
  return std::vector<int>(a.begin(), a.end());
}

TEST(InstrumentTable, EachWindowsRequestAndBlockAsBefore) {
  struct Row {
    LinkWindow window;
    std::vector<int> request;
    int awaitedBytes, pairsUsed, answerBytes;
    double readTimeout;
  };
  const Row rows[] = {
      {LinkWindow::Analysis, {0x53, 0x01, 0x02, 0x80, 0x41, 0x08, 0x42, 0x9F}, 514, 256, 520, 4.0},
      {LinkWindow::LongRecording, {0x53, 0x01, 0x02, 0x80, 0x41, 0x08, 0x42, 0x9F}, 514, 256, 520, 4.0},
      {LinkWindow::Feedback, {0x53, 0x01, 0x02, 0x80, 0x20, 0x08, 0x42, 0xC0}, 256, 128, 256, 6.0},
      {LinkWindow::PortTest, {0x53, 0x01, 0x02, 0x78, 0x96, 0x08, 0x42, 0x52}, 1200, 600, 1200, -1.0},
  };
  for (const Row& r : rows) {
    const LinkVariant& v = VariantFor(r.window);
    SCOPED_TRACE(static_cast<int>(r.window));
    EXPECT_EQ(V(DeviceRequest(v.rateByte, v.lengthCode)), r.request);
    EXPECT_EQ(v.awaitedBytes, r.awaitedBytes);
    EXPECT_EQ(v.pairsUsed, r.pairsUsed);
    EXPECT_EQ(AnswerBytes(v.lengthCode), r.answerBytes);
    EXPECT_EQ(v.readTimeout, r.readTimeout);
    // The block read fits in what the instrument sends.
    EXPECT_LE(2 * v.pairsUsed, AnswerBytes(v.lengthCode));
  }
  // The description's blocks ask with the same bytes as the link rows.
  EXPECT_EQ(V(DeviceRequest(instrument::kAnalysisBlock)), rows[0].request);
  EXPECT_EQ(V(DeviceRequest(instrument::kLongRecordingBlock)), rows[1].request);
  EXPECT_EQ(V(DeviceRequest(instrument::kFeedbackBlock)), rows[2].request);
  EXPECT_EQ(V(DeviceRequest(instrument::kPortTestBlock)), rows[3].request);
  EXPECT_EQ(V(LinkTestFrame()), (std::vector<int>{0x54, 0x45, 0x53, 0x54, 0xC0}));
  EXPECT_EQ(V(StopCommand()), (std::vector<int>{0xFF, 0x01}));
}

TEST(InstrumentTable, AnalysisBandLinesAsBefore) {
  const int expected[4][3] = {{1, 7, 7}, {8, 16, 9}, {17, 26, 10}, {27, 64, 38}};
  for (int b = 0; b < 4; ++b) {
    EXPECT_EQ(kAnalysisBands[b].first, expected[b][0]) << b;
    EXPECT_EQ(kAnalysisBands[b].last, expected[b][1]) << b;
    EXPECT_EQ(kAnalysisBands[b].divisor, expected[b][2]) << b;
  }
  // Colours of the spectrum bars at each band's edges, and the beta bars' split at line 53.
  const int colours[][2] = {{1, 4}, {7, 4}, {8, 12}, {16, 12}, {17, 10}, {26, 10}, {27, 9}, {53, 9}, {54, 13}, {64, 13}};
  for (const auto& c : colours) EXPECT_EQ(BandColourOfLine(c[0]), c[1]) << c[0];
}

TEST(InstrumentTable, LongRecordingBandLinesAsBefore) {
  const int expected[5][3] = {{1, 6, 6}, {7, 14, 8}, {15, 24, 10}, {25, 50, 26}, {51, 64, 14}};
  for (int b = 0; b < 5; ++b) {
    EXPECT_EQ(kLongRecordingBands[b].first, expected[b][0]) << b;
    EXPECT_EQ(kLongRecordingBands[b].last, expected[b][1]) << b;
    EXPECT_EQ(kLongRecordingBands[b].count, expected[b][2]) << b;
  }
}

TEST(InstrumentTable, FeedbackBandMaximaLinesAsBefore) {
  const int expected[4][2] = {{1, 3}, {4, 7}, {8, 13}, {14, 32}};
  for (int b = 0; b < 4; ++b) {
    EXPECT_EQ(kFeedbackBands[b].first, expected[b][0]) << b;
    EXPECT_EQ(kFeedbackBands[b].last, expected[b][1]) << b;
  }
}

// Line k of a 256-sample spectrum is (k − 1) × 0.5 Hz, line k of the feedback's is k Hz.
TEST(InstrumentTable, EachWindowsMainsLinesAndClassesAsBefore) {
  struct Lines { instrument::LineRange range; int first, last; };
  const Lines lines[] = {
      {instrument::kAnalysisMainsLines, 98, 102},       // 48.5..50.5 Hz
      {instrument::kFeedbackMainsLines, 47, 53},        // 47..53 Hz
      {instrument::kLongRecordingMainsLines, 99, 101},  // 49..50 Hz
  };
  for (const Lines& l : lines) {
    EXPECT_EQ(l.range.first, l.first);
    EXPECT_EQ(l.range.last, l.last);
  }
  // The analysis and feedback windows count an edge as "medio", the long recording
  // window as the class outside it.
  using instrument::MainsClass;
  const FixedDecimal justBelow = FixedDecimal::FromRaw(-1), justAbove = FixedDecimal::FromRaw(1);
  struct Case { const char* window; instrument::MainsClassEdges edges; int edge; MainsClass below, at, above; };
  const Case cases[] = {
      {"analysis", instrument::kAnalysisMainsClasses, 30, MainsClass::Low, MainsClass::Middle, MainsClass::Middle},
      {"analysis", instrument::kAnalysisMainsClasses, 50, MainsClass::Middle, MainsClass::Middle, MainsClass::High},
      {"feedback", instrument::kFeedbackMainsClasses, 20, MainsClass::Low, MainsClass::Middle, MainsClass::Middle},
      {"feedback", instrument::kFeedbackMainsClasses, 40, MainsClass::Middle, MainsClass::Middle, MainsClass::High},
      {"long", instrument::kLongRecordingMainsClasses, 30, MainsClass::Low, MainsClass::Low, MainsClass::Middle},
      {"long", instrument::kLongRecordingMainsClasses, 50, MainsClass::Middle, MainsClass::High, MainsClass::High},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.window << " at " << c.edge);
    EXPECT_EQ(c.edges.Of(FixedDecimal(c.edge) + justBelow), c.below);
    EXPECT_EQ(c.edges.Of(FixedDecimal(c.edge)), c.at);
    EXPECT_EQ(c.edges.Of(FixedDecimal(c.edge) + justAbove), c.above);
  }
  EXPECT_EQ(instrument::kAnalysisMainsClasses.Of(FixedDecimal()), MainsClass::Low);
  EXPECT_EQ(instrument::kLongRecordingMainsClasses.Of(FixedDecimal(1000)), MainsClass::High);
}

// The stores keep the rows and lines they always had: the recordings and the tool's
// outputs are read and written through them.
TEST(InstrumentTable, StoresHoldTheirLinesAndSamplesAsBefore) {
  SampleBlock block;
  EXPECT_EQ(block.ch.size(), 5u);
  EXPECT_EQ(block.ch[1].size(), 261u);  // samples 0..260
  auto analysis = std::make_unique<AnalysisStores>();
  EXPECT_EQ(analysis->BlockCoefficients.re[1].size(), 261u);
  EXPECT_EQ(analysis->BlockCoefficients.re.size(), 3u);
  EXPECT_EQ(analysis->BlockSpectrum[1].size(), 131u);  // lines 0..130
  EXPECT_EQ(analysis->SpectrumStore[1][1].size(), 65u);  // lines 0..64
  EXPECT_EQ(analysis->CoherenceStore[1].size(), 65u);
  EXPECT_EQ(analysis->MeanCoherence.size(), 131u);
  EXPECT_EQ(analysis->BackgroundCurve[1].size(), 65u);
  EXPECT_EQ(analysis->Fft.re.size(), 259u);
  EXPECT_EQ(analysis->FilterOutput.size(), 261u);
  auto feedback = std::make_unique<FeedbackBlockState>();
  EXPECT_EQ(feedback->PreviousBlock[1].size(), 130u);  // samples 0..129
  EXPECT_EQ(feedback->WorkingBlock[1].size(), 130u);
  EXPECT_EQ(feedback->BlockSpectrum[1].size(), 65u);  // lines 0..64
  EXPECT_EQ(feedback->MeanSpectrum[1].size(), 129u);  // lines 0..128
  EXPECT_EQ(FeedbackFactors().size(), 129u);
  auto longRecording = std::make_unique<LongRecordingStores>();
  EXPECT_EQ(longRecording->TickSpectrum[1].size(), 129u);  // lines 0..128
  EXPECT_EQ(longRecording->PageMeanSpectrum[1].size(), 65u);
}

// Each window's spectrum: its length, line width, lines and microvolt scale, and the
// lines a frequency falls on, with the sizes that follow from them.
TEST(InstrumentTable, EachWindowsSpectrumAndScaleAsBefore) {
  struct Row { const char* window; instrument::SpectrumShape shape; int samples; double lineWidthHz; int amplitudeLines, bandLines; const char* microvoltsPerUnit; };
  const Row rows[] = {
      {"analysis", instrument::kAnalysisSpectrum, 256, 0.5, 128, 64, "0.0195"},
      {"long", instrument::kLongRecordingSpectrum, 256, 0.5, 128, 64, "0.0195"},
      {"feedback", instrument::kFeedbackSpectrum, 128, 1.0, 64, 32, "0.02"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.window);
    EXPECT_EQ(r.shape.samples, r.samples);
    EXPECT_EQ(r.shape.LineWidthHz(), r.lineWidthHz);
    EXPECT_EQ(r.shape.AmplitudeLines(), r.amplitudeLines);
    EXPECT_EQ(r.shape.BandLines(), r.bandLines);
    EXPECT_EQ(FixedDecimal::FromRaw(r.shape.microvoltsPerUnitRaw).ToExactString(), r.microvoltsPerUnit);
  }
  // Half-hertz line k is (k − 1) × 0.5 Hz; feedback line k is k Hz, a fraction cut off.
  const struct { double hz; int halfHertzLine, feedbackLine; } lines[] = {
      {0, 1, 0}, {1, 3, 1}, {3.5, 8, 3}, {7.9, 16, 7}, {20, 41, 20}, {31.5, 64, 31}, {32, 65, 32}};
  for (const auto& l : lines) {
    EXPECT_EQ(instrument::HalfHertzLineOf(l.hz), l.halfHertzLine) << l.hz;
    EXPECT_EQ(instrument::FeedbackLineOf(l.hz), l.feedbackLine) << l.hz;
  }
  EXPECT_EQ(kMaxTransformLength, 256);
  EXPECT_EQ(chain_plan::kMaxSamples, 256);
  EXPECT_EQ(kCybPageRecords, 300);  // ten minutes of two-second ticks
}

TEST(InstrumentTable, LongRecordingRunTimeCountsTwoSecondsATick) {
  const struct { int64_t ticks, minutes; int seconds; } cases[] = {{0, 0, 0}, {1, 0, 2}, {29, 0, 58}, {30, 1, 0}, {31, 1, 2}, {1800, 60, 0}};
  for (const auto& c : cases) {
    const RunTime t = ElapsedTime(c.ticks);
    EXPECT_EQ(t.minutes, c.minutes) << c.ticks;
    EXPECT_EQ(t.seconds, c.seconds) << c.ticks;
  }
}

}  // namespace
}  // namespace velqor
