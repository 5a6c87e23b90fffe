// The instrument windows on a laptop's screen: 1366 x 768 at a desktop scale of 125 %,
// 1093 x 614 of the suite's own pixels. Offscreen Qt takes the screen from a configuration
// file, QT_QPA_PLATFORM=offscreen:configfile=screens/laptop-1366x768-at-125.json (this
// Qt reads no "size=" option): its 120 dpi over the base 96 is the 125 % scale, as a desktop
// reports it. QT_SCALE_FACTOR=1.25 on a 96 dpi screen gives the same screen and passes
// too. tests/ui/CMakeLists.txt runs this program on that screen.
#include <gtest/gtest.h>

#include <map>

#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>
#include <QtTest/QTest>

#include "eeg_window/text_windows.h"
#include "instrument_windows.h"
#include "ui/window_placement.h"

namespace velqor {
namespace {

// The window's outer place: its frame as the window manager draws it, or where offscreen
// Qt draws none, the frame the windows allow for.
QRect OuterPlace(const QWidget& window) { return window.geometry().marginsAdded(FrameMargins(&window)); }
std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

class LaptopScreenTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  void SetUp() override {
    ForgetPlace(W().title);  // each window found as at a first start
    testing::WriteSetupFiles(t, 3);
    sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  }
  const testing::InstrumentWindow& W() const { return testing::InstrumentWindows()[GetParam()]; }
  void TypeNames(FormWindow& form) const {
    form.findChild<QLineEdit*>(W().nameBox)->setText("prova");
    form.findChild<QLineEdit*>(W().subjectBox)->setText("Mario");
  }
  bool RunUntil(const std::function<bool()>& done) { return testing::RunUntil(t, done, 30); }

  testing::LinkTestServices t{0.01};
  std::unique_ptr<sim::SimInstrument> sim;
};

TEST_P(LaptopScreenTest, TheWindowAndEveryButtonAreOnTheScreenInOneCaptionSizeAndStartAtItsDrawnPlaceStartsARun) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_EQ(screen->geometry().size(), QSize(1093, 614)) << "not the laptop's screen at 125 %";
  const QRect available = screen->availableGeometry();
  auto form = testing::LoadWindow(W(), t);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  EXPECT_TRUE(available.contains(OuterPlace(*form))) << Text(OuterPlace(*form)) << " title bar included";
  std::map<int, QStringList> captionSizes;  // pixel size: the buttons drawn at it
  for (QPushButton* b : form->findChildren<QPushButton*>()) {
    if (!b->isVisibleTo(form.get())) continue;
    captionSizes[QFontInfo(b->font()).pixelSize()] << b->text();
    const QRect inWindow(b->mapTo(form.get(), QPoint(0, 0)), b->size());
    EXPECT_TRUE(form->rect().contains(inWindow)) << b->objectName().toStdString();
    EXPECT_TRUE(available.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << b->objectName().toStdString();
  }

  EXPECT_EQ(captionSizes.size(), 1u) << "one caption size across the buttons: "
                                    << QStringList(captionSizes.begin()->second).join(", ").toStdString() << " at "
                                    << captionSizes.begin()->first << " px, "
                                    << QStringList(captionSizes.rbegin()->second).join(", ").toStdString() << " at "
                                    << captionSizes.rbegin()->first << " px";

  TypeNames(*form);
  QPushButton* start = testing::Button(*form, W().start);
  // Through the window, as a pointer does: the control under that point takes the click.
  QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, start->mapTo(form.get(), start->rect().center()));
  ASSERT_TRUE(RunUntil([&] { return W().going(*form); }));
  testing::Button(*form, W().stop)->click();
  ASSERT_TRUE(RunUntil([&] { return W().ended(*form); }));
}

// Made smaller by the user, the window draws everything smaller alike, and the next
// start finds it where and as large as it was left.
TEST(LaptopScreenWindow, AResizedWindowScalesItsContentAndIsFoundAsItWasLeft) {
  testing::LinkTestServices t{0.01};
  testing::WriteSetupFiles(t, 3);
  const testing::InstrumentWindow& w = testing::InstrumentWindows()[0];
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  QRect left;
  {
    auto form = testing::LoadWindow(w, t);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QPushButton* start = testing::Button(*form, w.start);
    const double fitted = form->LayoutFactor();
    const QSize startFitted = start->size();
    const QImage drawing = form->Surface().Image();
    form->resize(form->size() * 0.8);
    form->move(available.topLeft() + QPoint(40, 30));
    EXPECT_NEAR(form->LayoutFactor(), fitted * 0.8, 0.01);
    EXPECT_NEAR(start->width(), startFitted.width() * 0.8, 2);
    EXPECT_NEAR(start->height(), startFitted.height() * 0.8, 2);
    EXPECT_EQ(form->Surface().size(), form->size()) << "the drawing fills the window";
    EXPECT_EQ(form->Surface().Image(), drawing) << "and is kept as drawn";
    left = QRect(form->frameGeometry().topLeft(), form->size());
    form->hide();  // closed, as far as the window's place goes
  }
  auto again = testing::LoadWindow(w, t);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(again.get()));
  EXPECT_EQ(QRect(again->frameGeometry().topLeft(), again->size()), left);
  ForgetPlace(w.title);
}

// Each click on a protocol opens the settings dialog anew: it is found where and as large
// as it was left, its title bar on the screen.
TEST(LaptopScreenWindow, TheSettingsDialogOpenedEightTimesKeepsItsFrameAndSize) {
  testing::LinkTestServices t{0.01};
  testing::WriteSetupFiles(t, 3);
  ForgetPlace("Form5");
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  auto feedback = testing::LoadWindow(testing::InstrumentWindows()[1], t);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(feedback.get()));
  std::vector<QRect> outer, client;
  for (int opening = 0; opening < 8; ++opening) {
    testing::Button(*feedback, "Biofeed")->click();
    auto* settings = feedback->findChild<FormWindow*>("Form5");
    ASSERT_TRUE(settings);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    outer.push_back(OuterPlace(*settings));
    client.push_back(settings->geometry());
    EXPECT_TRUE(available.contains(outer.back())) << "opening " << opening + 1 << ": " << Text(outer.back());
    EXPECT_EQ(outer.back(), outer.front()) << "opening " << opening + 1 << ": " << Text(outer.back());
    EXPECT_EQ(client.back(), client.front()) << "opening " << opening + 1 << ": " << Text(client.back());
    testing::Button(*settings, "Exit1")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(feedback->findChild<FormWindow*>("Form5")) << "the dialog closed";
  }
  ForgetPlace("Form5");
}

template <class W>
std::unique_ptr<FormWindow> Loaded(std::unique_ptr<W> window) {
  window->FormLoad();
  return window;
}

// The analysis window's text windows (Commento, the background noise's explanation),
// moved and made smaller by the user, open again where and as large as they were left.
TEST(LaptopScreenWindow, TheTextWindowsOpenAgainWhereAndAsLargeAsTheyWereLeft) {
  testing::LinkTestServices t{0.01};
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  const std::vector<std::function<std::unique_ptr<FormWindow>()>> windows = {
      [&] { return Loaded(std::make_unique<Form3>(t.services(), nullptr)); },
      [&] { return Loaded(std::make_unique<Form10>(t.services(), nullptr)); },
  };
  for (const auto& open : windows) {
    QRect outer, client;
    QString name;
    {
      auto w = open();
      name = w->objectName();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
      w->resize(w->size() * 0.9);
      w->move(available.topLeft() + QPoint(50, 40));
      outer = OuterPlace(*w);
      client = w->geometry();
      w->hide();
    }
    auto again = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(again.get()));
    EXPECT_EQ(OuterPlace(*again), outer) << name.toStdString() << " " << Text(OuterPlace(*again));
    EXPECT_EQ(again->geometry(), client) << name.toStdString() << " " << Text(again->geometry());
    ForgetPlace(name);
  }
}

INSTANTIATE_TEST_SUITE_P(InstrumentWindows, LaptopScreenTest, ::testing::Range<std::size_t>(0, 3),
                         [](const auto& info) { return std::string(testing::InstrumentWindows()[info.param].title); });

}  // namespace
}  // namespace velqor
