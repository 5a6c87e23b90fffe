#include "feedback/trainee_display.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QtTest/QTest>
#include <cmath>

namespace velqor {
namespace {

// One second of frames at 30 a second.
void OneSecond(TraineeDisplay& d) {
  for (int i = 0; i < 30; ++i) d.Animate(1.0 / 30);
}

QImage Picture(TraineeDisplay& d) { return d.grab().toImage(); }

// The highest row of the bar's area, in its middle column, painted in the bar's fill.
int FilledTop(TraineeDisplay& d, const QImage& image, const QColor& fill) {
  const QRect bar = d.BarArea();
  for (int y = bar.top(); y <= bar.bottom(); ++y)
    if (image.pixelColor(bar.center().x(), y) == fill) return y;
  return bar.bottom() + 1;
}

TEST(TraineeDisplay, BarAndPictureFollowAScriptedSeries) {
  TraineeDisplay d;
  d.resize(640, 480);
  struct Step {
    float value, threshold;
    bool rewarded;
    double growth;  // after one second
  };
  // Growth: 1/20 a second while rewarded, back by 1/60 a second while not, kept in 0..1.
  const Step steps[] = {
      {2, 4, false, 0},          {6, 4, true, 0.05},         {7, 4, true, 0.10},
      {3, 4, false, 0.10 - 1.0 / 60}, {12, 6, true, 0.15 - 1.0 / 60}, {0, 6, false, 0.15 - 2.0 / 60},
  };
  const QColor rewarded(110, 200, 140), waiting(150, 160, 185);
  double peak = 0;
  for (const Step& s : steps) {
    const double before = d.state().shownValue;
    d.ShowBlock(s.value, s.threshold, s.rewarded, 10);
    OneSecond(d);
    const auto& st = d.state();
    // The bar has covered all but e^(-1/0.3) of the change, without overshoot.
    EXPECT_NEAR(st.shownValue, s.value, std::abs(s.value - before) * 0.04 + 1e-6) << s.value;
    EXPECT_LE(std::abs(st.shownValue - before), std::abs(s.value - before)) << s.value;
    EXPECT_NEAR(st.growth, s.growth, 1e-9) << s.value;
    peak = std::max<double>(peak * std::exp(-1.0 / 60), s.value);
    EXPECT_NEAR(d.ScaleTop(), std::max(2.0 * s.threshold, 1.2 * peak), 1e-6) << s.value;

    // Pixels: the fill reaches shownValue / (2 × threshold) of the bar, in the colour
    // of the reward; the threshold line crosses the bar at threshold / ScaleTop.
    const QImage image = Picture(d);
    const QRect bar = d.BarArea();
    const double fraction = std::min(1.0, st.shownValue / d.ScaleTop());
    const int expectedTop = bar.bottom() + 1 - static_cast<int>(std::lround(fraction * bar.height()));
    const int top = FilledTop(d, image, s.rewarded ? rewarded : waiting);
    const int lineY = bar.bottom() + 1 - static_cast<int>(std::lround(s.threshold / d.ScaleTop() * bar.height()));
    EXPECT_EQ(d.ThresholdY(), lineY);
    if (std::abs(expectedTop - lineY) > 3) {  // not hidden under the line
      EXPECT_NEAR(top, expectedTop, 1) << s.value;
    }
    EXPECT_EQ(image.pixelColor(bar.center().x(), lineY), QColor(245, 245, 245));
  }
  // A value far above the threshold widens the scale instead of pinning the bar at the
  // top: the recent peak fills five sixths, the threshold line moves down.
  d.ShowBlock(30, 6, true, 10);
  for (int i = 0; i < 5; ++i) OneSecond(d);
  EXPECT_NEAR(d.ScaleTop(), 36, 1e-6);
  const QRect bar = d.BarArea();
  EXPECT_NEAR(FilledTop(d, Picture(d), rewarded), bar.bottom() + 1 - bar.height() * 5 / 6.0, 2);
  EXPECT_NEAR(d.ThresholdY(), bar.bottom() + 1 - bar.height() / 6.0, 1);
  // Once the values settle back, the scale returns to twice the threshold within minutes.
  d.ShowBlock(5, 6, false, 11);
  for (int i = 0; i < 240; ++i) OneSecond(d);
  EXPECT_DOUBLE_EQ(d.ScaleTop(), 12);
}

TEST(TraineeDisplay, ThePictureGrowsOnlyWithTheRewardAndStaysWithinItsRange) {
  TraineeDisplay d;
  d.resize(640, 480);
  const QRect area = d.PictureArea();
  // High in the sky, on the sun's path: sky at the start, sun once fully grown.
  const QPoint high(area.center().x(), static_cast<int>(area.top() + area.height() * 0.35));
  const QColor skyBefore = Picture(d).pixelColor(high);
  d.ShowBlock(8, 4, true, 1);
  for (int i = 0; i < 25; ++i) OneSecond(d);
  EXPECT_DOUBLE_EQ(d.state().growth, 1.0);
  const QColor sun = Picture(d).pixelColor(high);
  EXPECT_GT(sun.red(), 200);
  EXPECT_GT(sun.red(), sun.blue() + 60) << "warm sun, not blue sky";
  EXPECT_LT(skyBefore.red(), 100);
  d.ShowBlock(1, 4, false, 2);
  for (int i = 0; i < 70; ++i) OneSecond(d);
  EXPECT_DOUBLE_EQ(d.state().growth, 0.0);
  EXPECT_EQ(Picture(d).pixelColor(high), skyBefore);
}

TEST(TraineeDisplay, FramesRunOnlyWhileShownAndTheRunIsOn) {
  TraineeDisplay d;
  bool running = true;
  d.SetRunningQuery([&] { return running; });
  d.ShowBlock(5, 4, true, 1);
  EXPECT_FALSE(d.Animating()) << "not shown yet";
  d.OpenOn(nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  EXPECT_TRUE(d.Animating());
  // Frames move the picture on by real time.
  ASSERT_TRUE(QTest::qWaitFor([&] { return d.state().growth > 0.005; }, 5000));
  running = false;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !d.Animating(); }, 5000));
  const double frozen = d.state().growth;
  QTest::qWait(200);
  EXPECT_EQ(d.state().growth, frozen);
  d.ShowBlock(5, 4, true, 2);
  EXPECT_FALSE(d.Animating()) << "a block after the run stopped starts nothing";
  running = true;
  d.ShowBlock(5, 4, true, 3);
  EXPECT_TRUE(d.Animating());
  d.hide();
  EXPECT_FALSE(d.Animating());
  d.show();
  EXPECT_TRUE(d.Animating());
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  EXPECT_FALSE(d.Animating());
}

// Counts the paintings of a widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

TEST(TraineeDisplay, ASettledDisplayIsNotRepaintedWhileTheRunGoesOn) {
  TraineeDisplay d;
  d.SetRunningQuery([] { return true; });
  d.OpenOn(nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  PaintCounter paints(&d);
  // Nothing to move: the bar is at its value, the picture cannot shrink below nothing.
  d.ShowBlock(0, 4, false, 7);
  ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count >= 1; }, 5000));
  QTest::qWait(300);
  const int settled = paints.count;
  QTest::qWait(500);
  EXPECT_TRUE(d.Animating());
  EXPECT_EQ(paints.count, settled) << "frames that change no pixel are not painted";
  // A new value moves the bar: painted again, several times while it eases.
  d.ShowBlock(3, 4, false, 8);
  ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count >= settled + 3; }, 5000));
}

}  // namespace
}  // namespace velqor
