// The feedback window's controls and the texts drawn on it each have a place of their
// own: nothing shown covers anything else, with the reward rules on or off, at the
// design size and scaled up.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>

#include "feedback/form4.h"
#include "platform/sound_device.h"
#include "sim_fixture.h"
#include "ui/caption_fit.h"
#include "ui/drawing_surface.h"
#include "ui/uniform_scale.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

QRect InWindow(const QWidget* w, const QWidget* window) {
  return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// The visible controls: every shown widget but the window's own drawing surface and the
// insides of the controls Qt builds of parts (a scroll bar's, a slider's).
std::vector<const QWidget*> ShownControls(FormWindow& form) {
  std::vector<const QWidget*> shown;
  for (const QWidget* w : form.findChildren<QWidget*>()) {
    if (w == &form.Surface() || w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
    if (w->isVisibleTo(&form) && !w->size().isEmpty()) shown.push_back(w);
  }
  return shown;
}

bool Contains(const QWidget* outer, const QWidget* inner) {
  for (const QWidget* p = inner->parentWidget(); p; p = p->parentWidget())
    if (p == outer) return true;
  return false;
}

// Each pair of shown controls, neither inside the other, whose places overlap, and each
// control not wholly inside the window or the control it lies in.
QStringList ControlsCovered(FormWindow& form) {
  QStringList found;
  const std::vector<const QWidget*> shown = ShownControls(form);
  for (size_t i = 0; i < shown.size(); ++i) {
    const QWidget* a = shown[i];
    if (!a->parentWidget()->rect().contains(a->geometry()))
      found << a->objectName() + " outside " + a->parentWidget()->objectName();
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const QWidget* b = shown[j];
      if (Contains(a, b) || Contains(b, a)) continue;
      if (InWindow(a, &form).intersects(InWindow(b, &form))) found << a->objectName() + " covers " + b->objectName();
    }
  }
  return found;
}

// What ControlsCovered finds, and each
// control lying over a text the window drew on its own surface (the picture boxes aside:
// the window's own drawing has a text or two under them by design, as the scales'
// "microvolts" is under the amplitude scales).
QStringList Overlaps(Form4& form) {
  QStringList found = ControlsCovered(form);
  const std::vector<const QWidget*> shown = ShownControls(form);
  const DrawingSurface& surface = form.Surface();
  const double sx = surface.width() / surface.ScaleWidth(), sy = surface.height() / surface.ScaleHeight();
  const QPoint origin = surface.mapTo(&form, QPoint(0, 0));
  for (const DrawItem& item : surface.Items()) {
    if (item.op != DrawItem::Op::Print || item.text.trimmed().isEmpty()) continue;
    const QRect text = QRectF(QPointF(item.a.x() * sx, item.a.y() * sy), QPointF(item.b.x() * sx, item.b.y() * sy))
                           .toAlignedRect()
                           .translated(origin)
                           .adjusted(1, 1, -1, -1);
    for (const QWidget* w : shown)
      if (!qobject_cast<const DrawingSurface*>(w) && InWindow(w, &form).intersects(text))
        found << w->objectName() + " covers \"" + item.text + "\"";
  }
  return found;
}

class Form4LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteSetupFiles(t, 3);
    fs::create_directories(t.root() / "SOUNDS");
    t.WriteRootFile("SOUNDS/MELODY1.WAV", "RIFF");
    sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  }

  // The window after a few blocks, at 100 %, 125 % and 200 % of its design size: what
  // covers what at each, its pictures kept as `shot`.
  void ExpectNothingCovered(const QString& shot) {
    Form4 form(t.services(), settings, &sound);
    form.FormLoad();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Text2->setText("posto");
    form.Text3->setText("Anna");
    form.Startp1Click();
    int blocks = 0;
    QObject::connect(&form, &Form4::BlockProcessed, [&] { ++blocks; });
    ASSERT_TRUE(testing::RunUntil(t, [&] { return blocks >= 3; }, 30));
    const QSize design = form.Surface().PixelSize();
    for (double factor : {1.0, 1.25, 2.0}) {
      form.resize(QSize(qRound(design.width() * factor), qRound(design.height() * factor)));
      QCoreApplication::processEvents();
      QDir().mkpath(VELQOR_ARTIFACTS);
      form.grab().save(QString("%1/%2-%3.png").arg(VELQOR_ARTIFACTS, shot).arg(qRound(factor * 100)));
      EXPECT_EQ(Overlaps(form).join("; ").toStdString(), "") << "at " << factor;
      if (form.RewardLabel->isVisible()) {
        EXPECT_LE(CaptionWidth(form.RewardLabel), CaptionRoom(form.RewardLabel))
            << form.RewardLabel->text().toStdString() << " at " << factor;
      }
    }
    form.Stopxx1Click();
    testing::RunUntil(t, [&] { return !form.Session().Active(); }, 30);
  }

  testing::LinkTestServices t{0.01};
  FeedbackSettings settings;
  RecordingSoundDevice sound;
  std::unique_ptr<sim::SimInstrument> sim;
};

TEST_F(Form4LayoutTest, NothingCoveredWithoutRewardRules) { ExpectNothingCovered("reward-none"); }

TEST_F(Form4LayoutTest, NothingCoveredWithTargetShareAndTwoInhibits) {
  settings.Reward.targetShareOn = true;
  settings.Reward.inhibits[0] = {true, 4, 8, 0, false, 0.8f};
  settings.Reward.inhibits[1] = {true, 20, 30, 0, false, 0.8f};
  ExpectNothingCovered("reward-two-inhibits");
}

// The settings dialog with every rule on: its groups (the inhibits' the lowest) whole
// inside the window, at the design size and scaled up.
TEST_F(Form4LayoutTest, TheSettingsDialogsControlsLieWithinIt) {
  settings.Reward.targetShareOn = true;
  settings.Reward.inhibits[0].on = settings.Reward.inhibits[1].on = true;
  Form5 dialog(t.services(), settings);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QSize design = dialog.Surface().PixelSize();
  for (double factor : {1.0, 1.25, 2.0}) {
    dialog.resize(QSize(qRound(design.width() * factor), qRound(design.height() * factor)));
    QCoreApplication::processEvents();
    dialog.grab().save(QString("%1/reward-settings-%2.png").arg(VELQOR_ARTIFACTS).arg(qRound(factor * 100)));
    EXPECT_EQ(ControlsCovered(dialog).join("; ").toStdString(), "") << "at " << factor;
  }
}

}  // namespace
}  // namespace velqor
