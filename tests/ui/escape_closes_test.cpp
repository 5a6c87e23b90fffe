// Esc closes the small windows as their close button (or close box) does: the manuals
// and the guide show the main menu again, the settings close through their Uscita.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "eeg_window/text_windows.h"
#include "feedback/form5.h"
#include "shell/form7.h"
#include "shell/form8.h"
#include "test_services.h"

namespace velqor {
namespace {

struct SmallWindow {
  const char* name;
  // Gives a new window that the caller must delete and that must already be visible, since the
  // test asserts this before it sends the key.
  std::function<FormWindow*(testing::TestServices&, FeedbackSettings&)> open;
  // Checked both ways: with false, the menu must still be hidden after Esc.
  bool showsTheMenuAgain;
};

const SmallWindow kSmallWindows[] = {
    {"Form3", [](testing::TestServices& t, FeedbackSettings&) {
       auto* f = new Form3(t.services(), nullptr);
       f->FormLoad();
       return f;
     }, false},
    {"Form10", [](testing::TestServices& t, FeedbackSettings&) {
       auto* f = new Form10(t.services(), nullptr);
       f->FormLoad();
       return f;
     }, false},
    {"Form5", [](testing::TestServices& t, FeedbackSettings& s) -> FormWindow* { return new Form5(t.services(), s); },
     false},
    {"Form7", [](testing::TestServices& t, FeedbackSettings&) {
       auto* f = new Form7(t.services(), nullptr);
       f->FormLoad();
       return f;
     }, true},
    {"Form8", [](testing::TestServices& t, FeedbackSettings&) {
       auto* f = new Form8(t.services());
       f->FormLoad();
       return f;
     }, true},
};

// GoogleTest finds this by argument lookup and prints the name in messages instead of the struct's
// raw bytes.
void PrintTo(const SmallWindow& w, std::ostream* out) { *out << w.name; }

class EscapeCloses : public ::testing::TestWithParam<SmallWindow> {};

TEST_P(EscapeCloses, EscClosesTheWindowAsItsCloseButtonDoes) {
  testing::TestServices t;
  // Never shown by the test, so it is visible at the end only if closing the window showed it.
  QWidget menu;
  t.registry().Adopt("Form1", &menu);
  FeedbackSettings settings;
  // Declared last, so destroyed before the settings, menu and services it was opened with.
  std::unique_ptr<FormWindow> form(GetParam().open(t, settings));
  // The unique_ptr owns the window and its visibility is read after the close, so closing must not
  // delete it.
  form->setAttribute(Qt::WA_DeleteOnClose, false);
  ASSERT_TRUE(form->isVisible());
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  // Esc goes to the focused control, as from a keyboard, so a control that swallows it fails the
  // test; with no focus the window itself gets it.
  QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
  QTest::keyClick(focused, Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible()) << "focus on " << focused->objectName().toStdString();
  EXPECT_EQ(menu.isVisible(), GetParam().showsTheMenuAgain);
}

// The name becomes the test's suffix, as in SmallWindows/EscapeCloses.…/Form3, so it must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(SmallWindows, EscapeCloses, ::testing::ValuesIn(kSmallWindows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velqor
