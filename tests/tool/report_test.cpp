// velqor-tool report: the page rendered (PNG directly, PDF through pdftoppm) holds each
// chart's colour inside that chart's box.
#include <QImage>
#include <cstdlib>
#include <memory>

#include "analysis/long_recording_block.h"
#include "feedback/fed_file.h"
#include "longrec/cyb_file.h"
#include "recording_fixture.h"
#include "report_layout.h"
#include "report_legend.h"
#include "tool_run.h"

namespace velqor::testing {
namespace {

using namespace report;
using ReportTest = ToolFolderTest;

// Pixels within the box (page units) whose colour is near the wanted one.
int Pixels(const QImage& image, const Box& box, const Rgb& colour) {
  // Boxes are in page units and images in pixels, so one box serves the PNG and the rendered PDF
  // alike. A null image has no width or height, which makes every count 0: a test that expects 0
  // must first check that the page was read.
  const double sx = image.width() / double(kPageWidth), sy = image.height() / double(kPageHeight);
  int count = 0;
  for (int y = int(box.y * sy); y < int((box.y + box.h) * sy); ++y)
    for (int x = int(box.x * sx); x < int((box.x + box.w) * sx); ++x) {
      const QColor c = image.pixelColor(x, y);
      // The three channel differences are added up, so a pixel off by 20, 20 and 19 still counts
      // and one off by 20 in each does not. This lets in slightly blended edges of a line.
      count += std::abs(c.red() - colour.r) + std::abs(c.green() - colour.g) + std::abs(c.blue() - colour.b) < 60;
    }
  return count;
}

QImage Rendered(const std::string& path) {
  if (path.size() > 4 && path.substr(path.size() - 4) == ".png") return QImage(QString::fromStdString(path));
  // Any name not ending in .png is taken to have a four-character ending such as .pdf.
  const std::string stem = path.substr(0, path.size() - 4);
  // With -singlefile the picture is named after the stem with no page number, and 150 dots per
  // inch makes an A4 page 1240 by 1754 pixels. A failed run gives a null image.
  if (std::system(("pdftoppm -r 150 -png -singlefile " + path + " " + stem).c_str()) != 0) return {};
  return QImage(QString::fromStdString(stem + ".png"));
}

TEST_F(ReportTest, RecordingPageHasItsChartsWhereTheyBelong) {
  const std::string in = Write("REC.EGS", RecordingText(SyntheticBlocks(40, 256)));
  // The PNG must come first. Rendering rec.pdf writes its picture to rec.png, and the tool refuses
  // a report whose file already exists.
  for (const char* out : {"rec.png", "rec.pdf"}) {
    SCOPED_TRACE(out);
    const ToolRun r = Tool("report " + in + " " + Path(out));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const QImage page = Rendered(Path(out));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), 1240);
    EXPECT_NEAR(page.height(), 1754, 1);
    EXPECT_GT(Pixels(page, kSpectrumC1, kChannel1), 400);
    // The zero counts catch a curve drawn in the wrong chart, which the counts above a minimum
    // would let pass.
    EXPECT_EQ(Pixels(page, kSpectrumC2, kChannel1), 0);
    EXPECT_GT(Pixels(page, kSpectrumC2, kChannel2), 400);
    EXPECT_EQ(Pixels(page, kSpectrumC1, kChannel2), 0);
    EXPECT_GT(Pixels(page, kSpectrumC1, kBackgroundCurve), 100);
    EXPECT_GT(Pixels(page, kSynchrony, kSynchronyLine), 400);
    EXPECT_EQ(Pixels(page, kSpectrumC1, kSynchronyLine), 0);
    EXPECT_GT(Pixels(page, kBands, kBandColours[2]), 30);  // "Alfa" in green
    EXPECT_GT(Pixels(page, kCommentary, {0, 0, 0}), 2000);  // the commentary's text
    EXPECT_EQ(Pixels(page, {0, kPageHeight - 100, kPageWidth, 100}, {0, 0, 0}), 0);  // nothing runs off the foot
  }
}

TEST_F(ReportTest, FeedbackAndLongRecordingsDrawTheirCharts) {
  std::string fed;
  for (int p = 1; p <= 2; ++p) {
    FedPage page;
    page.subject = "ROSSI";
    page.date = "14/12/2026";
    page.protocolName = "Alpha Rhythm";
    page.threshold = 6.0f + p;
    // Values are numbered from 1 to 600, so the arrays need 601 places and place 0 stays unused.
    page.feedbackValues.assign(601, 0.0f);
    page.synchronyValues.assign(601, FixedDecimal());
    // The values run from 5 to about 8.7, on both sides of the thresholds 7 and 8, so curve and
    // threshold line share the chart's range.
    for (int b = 1; b <= 600; ++b) page.feedbackValues[b] = 5.0f + 4.0f * static_cast<float>((b * 7) % 13) / 13.0f;
    fed += FedPageText(page);
  }
  ToolRun r = Tool("report " + Write("S.FED", fed) + " " + Path("s.png"));
  ASSERT_EQ(r.status, 0) << r.err;
  QImage page = Rendered(Path("s.png"));
  EXPECT_GT(Pixels(page, kFeedbackChart, kChannel2), 2000);
  EXPECT_GT(Pixels(page, kFeedbackChart, kThreshold), 200);
  EXPECT_GT(Pixels(page, kFileFacts, {0, 0, 0}), 500);

  auto s = std::make_unique<LongRecordingStores>();
  std::string cyb = CybHeaderText("ROSSI", "14/12/2026");
  for (int k = 1; k <= 400; ++k) {
    s->TrendTable[1][1] = FixedDecimal(40 + k % 30);
    // Columns 2 to 6 are the five bands, each at its own height: band 0 moves between 3 and 7,
    // band 3 stays at 12, band 4 moves between 15 and 19. No line is hidden for long under
    // another.
    for (int b = 0; b < 5; ++b) s->TrendTable[1][2 + b] = FixedDecimal(3 * (b + 1) + (k * (b + 2)) % 5);
    cyb += CybRecordText(*s, 1, kNoNote);
  }
  r = Tool("report " + Write("L.CYB", cyb) + " " + Path("l.pdf"));
  ASSERT_EQ(r.status, 0) << r.err;
  page = Rendered(Path("l.pdf"));
  ASSERT_FALSE(page.isNull());
  for (int b = 0; b < 5; ++b) EXPECT_GT(Pixels(page, kTrendBands, kBandColours[b]), 200) << "band " << b;
  EXPECT_GT(Pixels(page, kTrendSynchrony, kSynchronyLine), 400);
  EXPECT_EQ(Pixels(page, kTrendBands, kSynchronyLine), 0);
}

TEST_F(ReportTest, RefusalsAndARecordingWithoutBlocks) {
  const std::string whole = RecordingText(SyntheticBlocks(1, 256));
  // The inner find gives the first line break and the outer one the second, so just the first two
  // lines are kept, without any block.
  const std::string empty = Write("EMPTY.EGS", whole.substr(0, whole.find('\n', whole.find('\n') + 1) + 1));
  ToolRun r = Tool("report " + empty + " " + Path("empty.png"));
  // This run must succeed, as it also leaves the empty.png that the first refusal below runs into.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(Rendered(Path("empty.png")).isNull());
  const std::pair<std::string, std::string> cases[] = {
      {"report " + empty + " " + Path("empty.png"), "already exists"},
      {"report " + Path("missing.EGS") + " " + Path("m.png"), "missing.EGS"},
      {"report " + empty + " " + Path("x.jpg"), "report wants"},
  };
  for (const auto& [args, message] : cases) {
    r = Tool(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find(message), std::string::npos) << args << ": " << r.err;
  }
}

// A long recording whose alpha trend rises at the end, to just under another band's
// early spike: the legend keeps off the alpha plateau in the top right corner.
TEST_F(ReportTest, TheTrendLegendLeavesTheAlphaPeakInSight) {
  auto s = std::make_unique<LongRecordingStores>();
  std::string cyb = CybHeaderText("ROSSI", "14/12/2026");
  for (int k = 1; k <= 300; ++k) {
    s->TrendTable[1][1] = FixedDecimal(50);
    for (int b = 0; b < 5; ++b) s->TrendTable[1][2 + b] = FixedDecimal(4 + b);
    // The overrides come after the loop that resets all five bands, or they would be lost. This
    // single record at 70 sets the axis' top; from the next one the band is back at 8.
    if (k == 1) s->TrendTable[1][6] = FixedDecimal(70);
    // The last 30 of the 300 records make the plateau, the final tenth of the time axis.
    if (k > 270) s->TrendTable[1][4] = FixedDecimal(60);
    cyb += CybRecordText(*s, 1, kNoNote);
  }
  const ToolRun r = Tool("report " + Write("PEAK.CYB", cyb) + " " + Path("peak.png"));
  ASSERT_EQ(r.status, 0) << r.err;
  const QImage page = Rendered(Path("peak.png"));
  ASSERT_FALSE(page.isNull());
  // The plot's top right, where alpha runs at 60 of the axis' 73.5 (70 and a margin).
  const Box plateau{1800, 500, 140, 80};
  // Finding alpha's colour here shows that the box lies on the plateau; without it, the zero below
  // could come from an empty spot.
  EXPECT_GT(Pixels(page, plateau, kBandColours[2]), 100);
  EXPECT_EQ(Pixels(page, plateau, {0, 0, 0}), 0) << "no legend over the plateau";
}

TEST(ReportLegend, GoesToTheFirstCornerThatHidesLeastOfTheCurves) {
  // With a margin of 12 the right corners start at 1000 - 200 - 12 = 788 and the lower ones at 500
  // - 100 - 12 = 388.
  const QRect plot(0, 0, 1000, 500);
  const QSize legend(200, 100);
  const QPolygonF low{{0, 480}, {1000, 480}}, high{{0, 20}, {1000, 20}};
  // The peak fills the top right corner and the low curve runs through both lower ones, so only
  // the top left is free.
  const QPolygonF peakTopRight{{0, 300}, {700, 300}, {800, 30}, {1000, 30}};
  struct Case { std::vector<QPolygonF> curves; bool below; QPoint corner; };
  const Case cases[] = {
      {{}, false, {788, 12}},
      {{}, true, {788, 388}},
      {{low}, true, {788, 12}},
      {{high}, false, {788, 388}},
      {{peakTopRight, low}, false, {12, 12}},
  };
  // With no curves every corner ties, and `below` decides whether the upper or the lower right one
  // is taken.
  for (const Case& c : cases) {
    const QRect place = report::LegendPlace(plot, legend, c.curves, c.below);
    EXPECT_EQ(place.size(), legend);
    EXPECT_EQ(place.topLeft(), c.corner) << c.curves.size() << " curves, below " << c.below;
  }
}

}  // namespace
}  // namespace velqor::testing
