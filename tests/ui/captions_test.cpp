// Every window's captions as the user sees them: in the suite's sans (not a wider
// fallback), whole inside their controls, and still drawn when a control is disabled.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QRadioButton>

#include "course/course_record.h"
#include "course/ratings_dialog.h"
#include "course_window/course_window.h"
#include "device/form6.h"
#include "eeg_window/form2.h"
#include "feedback/form4.h"
#include "longrec/form9.h"
#include "platform/sound_device.h"
#include "shell/form1.h"
#include "shell/form7.h"
#include "shell/form8.h"
#include "suite_icon_check.h"
#include "test_services.h"
#include "ui/caption_fit.h"
#include "ui/suite_font.h"

namespace velqor {
namespace {

// The captions of a shown window that are wider than their controls, with the font used.
QStringList CutCaptions(QWidget* window) {
  QStringList cut;
  for (const QWidget* c : window->findChildren<QWidget*>()) {
    // A negative room marks a control whose caption is not measured. The casts below rely on it:
    // whatever passes and is no button is read as a label, so CaptionRoom may give a room only for
    // those two kinds.
    const int room = CaptionRoom(c);
    // Visibility is asked relative to the window, so a control hidden within it is passed over.
    if (room < 0 || !c->isVisibleTo(window)) continue;
    const int width = CaptionWidth(c);
    const QString text = qobject_cast<const QAbstractButton*>(c) ? qobject_cast<const QAbstractButton*>(c)->text()
                                                                  : qobject_cast<const QLabel*>(c)->text();
    // A caption exactly as wide as its room still fits.
    if (!text.isEmpty() && width > room)
      cut << QString("%1 \"%2\": %3 > %4 px").arg(c->objectName(), text).arg(width).arg(room);
  }
  return cut;
}

// The screen the program runs on, in its device pixels, and the desktop's scale.
QString ScreenName() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Qt gives the geometry in scaled units. A screen of 1280 by 720 at 1.5 is named
  // -1920x1080-at-1.5, so pictures taken at different scales do not overwrite each other.
  const QSize device = screen->geometry().size() * screen->devicePixelRatio();
  return QString("-%1x%2-at-%3").arg(device.width()).arg(device.height()).arg(screen->devicePixelRatio());
}

class CaptionsTest : public ::testing::Test {
 protected:
  void Check(QWidget* window) {
    window->show();
    QDir().mkpath(VELQOR_ARTIFACTS);
    // The picture is saved before the checks, so a window that fails them can still be looked at.
    // Its name comes from the object name, which must differ between windows.
    window->grab().save(QString(VELQOR_ARTIFACTS) + "/captions-" + window->objectName() + ScreenName() + ".png");
    EXPECT_EQ(CutCaptions(window), QStringList()) << window->objectName().toStdString();
    // QFontInfo tells the font really used, where the widget's own font would only repeat the one
    // asked for.
    const QString family = QFontInfo(window->font()).family();
    EXPECT_TRUE(SuiteFamilies("MS Sans Serif").contains(family)) << family.toStdString();
    EXPECT_TRUE(testing::ShowsSuiteIcon(window)) << window->objectName().toStdString();
  }
  testing::TestServices t;
  FeedbackSettings settings;
  RecordingSoundDevice sound;
};

TEST_F(CaptionsTest, EveryWindowsCaptionsFitInTheSuitesSans) {
  Form1 menu(t.services());
  menu.FormLoad();
  Check(&menu);
  Form2 analysis(t.services());
  analysis.FormLoad();
  Check(&analysis);
  Form4 feedback(t.services(), settings, &sound);
  feedback.FormLoad();
  Check(&feedback);
  feedback.BiofeedClick();
  ASSERT_NE(feedback.SettingsDialog(), nullptr);
  Check(feedback.SettingsDialog());
  Form9 longRecording(t.services());
  longRecording.FormLoad();
  Check(&longRecording);
  Form6 portTest(t.services());
  Check(&portTest);
  Form7 manuals(t.services(), nullptr);
  manuals.FormLoad();
  Check(&manuals);
  Form8 guide(t.services());
  guide.FormLoad();
  Check(&guide);
  CourseWindow course(t.services());
  course.FormLoad();
  Check(&course);
  // The ratings window with its longest line: a session the record does not hold.
  CourseRecord record(t.root());
  std::string error;
  ASSERT_TRUE(record.Open(error)) << error;
  RatingsDialog ratings(t.services(), record, "SEDUTA.FED");
  Check(&ratings);
}

// A button that opens a menu draws its arrow at its right end: its caption, shrunk to
// fit, keeps clear of the arrow (at 200 % the feedback window's "Trainee screen" ran
// into it).
TEST_F(CaptionsTest, AMenuButtonsCaptionKeepsClearOfItsArrow) {
  QWidget window;
  QPushButton button("Trainee screen", &window);
  QMenu menu(&button);
  button.setMenu(&menu);
  window.show();
  for (int width : {110, 130, 180}) {
    button.setFont(QFont(window.font().family(), 12));
    button.setGeometry(0, 0, width, 30);
    ShrinkCaptionsToFit(&window);
    QStyleOptionButton option;
    option.initFrom(&button);
    option.features |= QStyleOptionButton::HasMenu;
    const QStyle* style = button.style();
    const int room = style->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width() -
                     style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
    EXPECT_LE(button.fontMetrics().horizontalAdvance(button.text()), room) << width;
  }
}

TEST_F(CaptionsTest, DisabledProtocolOptionsStillShowTheirCaptions) {
  Form4 feedback(t.services(), settings, &sound);
  feedback.FormLoad();
  feedback.show();
  for (QRadioButton* o : {feedback.Option1, feedback.Option2, feedback.Option3, feedback.Option4}) {
    o->setEnabled(false);
    const QImage image = o->grab().toImage();
    // The middle of the right edge stands for the background, which holds as long as the caption
    // does not reach it.
    const QColor background = image.pixelColor(image.width() - 1, image.height() / 2);
    int greyed = 0;  // pixels of the caption's grey text
    for (int y = 0; y < image.height(); ++y)
      for (int x = image.width() / 4; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Grey means red and blue within 15 of each other, and red more than 40 darker than the
        // background: on a background of 240, a pixel of 160 in all channels counts and one of 210
        // does not.
        if (std::abs(c.red() - c.blue()) < 16 && c.red() < background.red() - 40) ++greyed;
      }
    EXPECT_GT(greyed, 20) << o->objectName().toStdString() << " " << o->text().toStdString();
  }
}

}  // namespace
}  // namespace velqor
