// The instrument windows from the keyboard: Enter presses the focused button, Tab goes
// in reading order and reaches every control that takes input, and the focused
// button is plainly marked on the suite's button colours.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest/QTest>
#include <algorithm>

#include "instrument_windows.h"

namespace velqor {
namespace {

// The parameter is an index into InstrumentWindows(), so each test body runs once for each window.
class KeyboardTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  void SetUp() override { testing::WriteSetupFiles(t, 3); }
  const testing::InstrumentWindow& W() const { return testing::InstrumentWindows()[GetParam()]; }
  std::unique_ptr<FormWindow> LoadActive() {
    auto form = testing::LoadWindow(W(), t);
    // Focus checks need an active window: hasFocus() and focusWidget() do not report a control in
    // an inactive one. The wait is an EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
  }
  bool RunUntil(const std::function<bool()>& done) { return testing::RunUntil(t, done, 30); }

  // Declared before sim, so it is destroyed after it; the simulator is started on this object's
  // root folder and time scale.
  testing::LinkTestServices t{0.01};
  std::unique_ptr<sim::SimInstrument> sim;
};

TEST_P(KeyboardTest, EnterOnAFocusedStartStartsARunAndOnAFocusedStopStopsIt) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = LoadActive();
  form->findChild<QLineEdit*>(W().nameBox)->setText("tastiera");
  form->findChild<QLineEdit*>(W().subjectBox)->setText("Mario");
  QPushButton* start = testing::Button(*form, W().start);
  start->setFocus();
  ASSERT_TRUE(start->hasFocus());
  // Qt has separate key codes for the main Return key and the keypad's Enter, so Start is tried
  // with one and Stop with the other.
  QTest::keyClick(start, Qt::Key_Return);
  ASSERT_TRUE(RunUntil([&] { return W().going(*form); }));
  QPushButton* stop = testing::Button(*form, W().stop);
  stop->setFocus();
  ASSERT_TRUE(stop->hasFocus());
  QTest::keyClick(stop, Qt::Key_Enter, Qt::KeypadModifier);  // the keypad's Enter
  ASSERT_TRUE(RunUntil([&] { return W().ended(*form); }));
}

// The controls a user types in, ticks, picks or slides.
bool TakesInput(const QWidget* w) {
  // QAbstractButton takes in push buttons, check boxes and radio buttons; QAbstractSlider takes in
  // scroll bars as well as sliders.
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QListWidget*>(w);
}

TEST_P(KeyboardTest, TabGoesNameSubjectStartThenTheButtonsAndReachesEveryControl) {
  auto form = LoadActive();
  QWidget* name = form->findChild<QLineEdit*>(W().nameBox);
  name->setFocus();
  std::vector<QWidget*> visited{name};
  // The walk ends when Tab comes back to the name box. The limit of 200 stops it if the focus
  // circles among controls that leave the name box out.
  for (int i = 0; i < 200; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    if (now == name) break;
    visited.push_back(now);
  }
  QStringList order;
  for (QWidget* w : visited) order << w->objectName();
  ASSERT_GE(visited.size(), 3u) << order.join(' ').toStdString();

  // Name, subject, then the enabled buttons of the button row from left to right.
  QStringList expected{W().nameBox, W().subjectBox};
  std::vector<QPushButton*> row;
  for (QPushButton* b : form->findChild<QWidget*>(W().buttonRow)->findChildren<QPushButton*>())
    if (b->isEnabled() && b->isVisibleTo(form.get())) row.push_back(b);
  // findChildren follows the object tree, not the screen, so the row is sorted by x to get the
  // reading order.
  std::sort(row.begin(), row.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  for (QPushButton* b : row) expected << b->objectName();
  // value(2) gives an empty string when the row has no enabled button, so the test fails here
  // instead of reading past the end.
  ASSERT_EQ(expected.value(2), W().start);
  // Only the beginning of the walk has a fixed order; controls visited later need only be reached,
  // which the loop below checks.
  EXPECT_EQ(order.mid(0, expected.size()), expected);

  for (QWidget* c : form->findChildren<QWidget*>()) {
    if (!TakesInput(c) || !c->isEnabled() || !c->isVisibleTo(form.get())) continue;
    if (qobject_cast<QAbstractSlider*>(c->parentWidget())) continue;  // a list's own scroll bars
    // Qt keeps a list's scroll bars in a container inside the list, which makes the list their
    // grandparent.
    if (qobject_cast<QListWidget*>(c->parentWidget()->parentWidget())) continue;
    bool reached = std::find(visited.begin(), visited.end(), c) != visited.end();
    if (auto* option = qobject_cast<QRadioButton*>(c))  // Tab enters a group of options at one of them
      reached = std::any_of(visited.begin(), visited.end(), [option](QWidget* v) {
        return qobject_cast<QRadioButton*>(v) && v->parentWidget() == option->parentWidget();
      });
    EXPECT_TRUE(reached) << c->objectName().toStdString() << " not reached: " << order.join(' ').toStdString();
  }
}

// Pixels near black along the button's edge.
int DarkEdgePixels(QPushButton* b) {
  const QImage image = b->grab().toImage();
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // A band three pixels wide on all four sides; the caption in the middle is not counted. On a
      // 100 x 30 button that is 3000 - 94 * 24 = 744 pixels.
      const bool edge = x < 3 || y < 3 || x >= image.width() - 3 || y >= image.height() - 3;
      if (edge && qGray(image.pixel(x, y)) < 60) ++dark;
    }
  return dark;
}

TEST_P(KeyboardTest, TheFocusedButtonIsFramedPlainlyWhateverItsColour) {
  auto form = LoadActive();
  QWidget* row = form->findChild<QWidget*>(W().buttonRow);
  for (QPushButton* b : row->findChildren<QPushButton*>()) {
    // A disabled button cannot take the focus, and one without a backColor property has no colour
    // of its own to test against.
    if (!b->isEnabled() || !b->property("backColor").isValid()) continue;
    form->findChild<QLineEdit*>(W().nameBox)->setFocus();
    // Counted first with the focus elsewhere, since a button may have dark edge pixels already;
    // only the increase shows the focus frame. On a 100 x 30 button it must exceed 130, and a
    // black outline one pixel wide adds up to 256.
    const int unfocused = DarkEdgePixels(b);
    b->setFocus();
    const int focused = DarkEdgePixels(b);
    // Most of the outline turns dark.
    EXPECT_GT(focused - unfocused, b->width() + b->height()) << b->objectName().toStdString();
  }
}

// Range leaves out its end, so this gives indexes 0, 1 and 2. It must keep step with the table: a
// fourth window is not tested until the 3 is raised.
INSTANTIATE_TEST_SUITE_P(InstrumentWindows, KeyboardTest, ::testing::Range<std::size_t>(0, 3),
                         [](const auto& info) { return std::string(testing::InstrumentWindows()[info.param].title); });

}  // namespace
}  // namespace velqor
