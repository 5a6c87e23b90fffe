// A window's design drawn at another size: places and fonts together, centred, and
// given back whole at the design size; and where a window goes on the screens.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

#include "ui/uniform_scale.h"
#include "ui/window_placement.h"

namespace velqor {
namespace {

// The window is a plain member and the controls are its Qt children, so the window deletes them;
// the raw pointers must not be deleted or outlive the struct.
struct SmallForm {
  SmallForm() {
    window.resize(400, 200);
    QFont font = window.font();
    font.setPixelSize(20);
    // Set on the window, so the button inherits 20 px, while the label below gets a font of its
    // own; the test thus covers both kinds.
    window.setFont(font);
    button = new QPushButton("Start", &window);
    button->setGeometry(10, 20, 100, 40);
    group = new QGroupBox(&window);
    group->setGeometry(200, 100, 180, 80);
    inner = new QLabel("Soglia", group);
    inner->setGeometry(10, 10, 60, 20);
    QFont small = inner->font();
    small.setPixelSize(10);
    inner->setFont(small);
    list = new QListWidget(&window);
    list->setGeometry(0, 100, 150, 100);
  }
  QWidget window;
  QPushButton* button;
  QGroupBox* group;
  QLabel* inner;
  QListWidget* list;
};

TEST(UniformScale, PlacesAndFontsFollowTheFactorCentredAndComeBackWhole) {
  SmallForm f;
  UniformScale scale;
  scale.Capture(&f.window, QSize(400, 200));

  // A client twice as tall as wide as the design allows: the factor of the width, centred.
  EXPECT_DOUBLE_EQ(scale.FactorFor(QSize(200, 200)), 0.5);
  // The width gives 200 / 400 = 0.5 and the height 200 / 200 = 1, and the smaller one counts. The
  // design is then 100 high in a client of 200, so the window's direct children move down by (200
  // - 100) / 2 = 50.
  scale.Apply(0.5, QSize(200, 200));
  EXPECT_EQ(f.button->geometry(), QRect(5, 10 + 50, 50, 20));
  EXPECT_EQ(f.group->geometry(), QRect(100, 50 + 50, 90, 40));
  EXPECT_EQ(f.inner->geometry(), QRect(5, 5, 30, 10)) << "inside its group, without the window's offset";
  EXPECT_EQ(f.window.font().pixelSize(), 10);
  EXPECT_EQ(f.button->font().pixelSize(), 10);
  EXPECT_EQ(f.inner->font().pixelSize(), 5);
  EXPECT_EQ(f.list->geometry(), QRect(0, 50 + 50, 75, 50));

  // A caption shrunk at the small size does not stay shrunk.
  QFont shrunk = f.button->font();
  // Going back to 20 px needs the captured font: scaling the current one up would give 7 / 0.5 =
  // 14.
  shrunk.setPixelSize(7);
  f.button->setFont(shrunk);
  scale.Apply(1, QSize(400, 200));
  EXPECT_EQ(f.button->geometry(), QRect(10, 20, 100, 40));
  EXPECT_EQ(f.inner->geometry(), QRect(10, 10, 60, 20));
  EXPECT_EQ(f.button->font().pixelSize(), 20);
  EXPECT_EQ(f.inner->font().pixelSize(), 10);
}

TEST(UniformScale, AControlMadeAfterTheCaptureIsTakenAtTheDesignSize) {
  SmallForm f;
  UniformScale scale;
  scale.Capture(&f.window, QSize(400, 200));
  scale.Apply(2, QSize(800, 400));
  auto* late = new QPushButton("Note", &f.window);
  late->setGeometry(300, 20, 80, 20);
  // Same factor and size as before, yet the new button must still be picked up: its 300,20 80x20
  // is read as design units and doubled.
  scale.Apply(2, QSize(800, 400));
  EXPECT_EQ(late->geometry(), QRect(600, 40, 160, 40));
}

TEST(WindowPlacement, TheDesignIsScaledDownOnlyWhenItDoesNotFit) {
  const QMargins frame(3, 26, 3, 3);
  // The frame takes 6 px of the width and 29 of the height. The expected factor is the smaller
  // quotient of the room left and the design, capped at 1: in the first case 739 / 717 would
  // enlarge it.
  struct Case { QSize design; QRect available; double factor; };
  const Case cases[] = {
      {{1018, 717}, {0, 0, 1366, 768}, 1.0},
      {{1018, 717}, {0, 0, 1093, 614}, (614.0 - 29) / 717},  // 1366 x 768 at 125 %
      {{1018, 717}, {0, 0, 1093, 574}, (574.0 - 29) / 717},  // with a panel
      {{1018, 717}, {0, 0, 700, 2000}, (700.0 - 6) / 1018},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(FitFactor(c.design, frame, c.available), c.factor);
    const double f = c.factor;
    const QSize client(qRound(c.design.width() * f), qRound(c.design.height() * f));
    const QRect outer = CentredFrame(client, frame, c.available);
    EXPECT_TRUE(c.available.contains(outer)) << outer.x() << "," << outer.y() << " " << outer.width() << "x"
                                             << outer.height();
    // The side gaps may differ by one pixel when the spare width is odd: at 1093 x 574 the client
    // is 774 wide, the frame 780, and the 313 left over split into 156 and 157.
    EXPECT_LE(std::abs((c.available.right() - outer.right()) - (outer.left() - c.available.left())), 1);
  }
}

TEST(WindowPlacement, APlaceOffEveryScreenIsForgotten) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  RememberPlace("FormOn", {QRect(screen.topLeft() + QPoint(10, 10), QSize(300, 200)), {}, true});
  RememberPlace("FormOff", {QRect(screen.right() + 500, screen.top(), 300, 200), {}, false});
  // Within the screen's width, but its lower edge ends 200 px above the top.
  RememberPlace("FormAbove", {QRect(screen.left() + 10, screen.top() - 400, 300, 200), {}, false});
  const auto on = RememberedPlaceOf("FormOn");
  // Fatal on failure, because the lines below dereference the optional.
  ASSERT_TRUE(on.has_value());
  EXPECT_EQ(on->frame, QRect(screen.topLeft() + QPoint(10, 10), QSize(300, 200)));
  EXPECT_TRUE(on->maximised);
  EXPECT_FALSE(RememberedPlaceOf("FormOff").has_value());
  EXPECT_FALSE(RememberedPlaceOf("FormAbove").has_value()) << "the title bar is out of reach";
  EXPECT_FALSE(RememberedPlaceOf("FormNever").has_value());
}

}  // namespace
}  // namespace velqor
