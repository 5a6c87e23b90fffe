// The instrument windows' texts as a user reads them: a wait text printed over nothing
// else, help texts inside their boxes, prompts that no control covers.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "drawn_texts.h"
#include "eeg_window/form2.h"
#include "feedback/form4.h"
#include "instrument_windows.h"
#include "longrec/form9.h"

namespace velqor {
namespace {

// Every text printed over another in any drawing surface of the window, by surface.
QStringList Overprints(FormWindow& form) {
  QStringList found;
  for (const DrawingSurface* s : form.findChildren<DrawingSurface*>())
    for (const QString& pair : testing::OverprintedTexts(*s)) found << s->objectName() + ": " + pair;
  return found;
}

// The window's run, over at its last block (a Stop ends it at the next one).
const RunSession& SessionOf(FormWindow& form) {
  if (auto* f = dynamic_cast<Form2*>(&form)) return f->Session();
  if (auto* f = dynamic_cast<Form4*>(&form)) return f->Session();
  return dynamic_cast<Form9&>(form).Session();
}

class WindowTextsTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  void SetUp() override { testing::WriteSetupFiles(t, 3); }
  const testing::InstrumentWindow& W() const { return testing::InstrumentWindows()[GetParam()]; }
  bool RunUntil(const std::function<bool()>& done) { return testing::RunUntil(t, done, 30); }
  void Names(FormWindow& form, const QString& name) {
    form.findChild<QLineEdit*>(W().nameBox)->setText(name);
    form.findChild<QLineEdit*>(W().subjectBox)->setText("Mario");
  }

  testing::LinkTestServices t{0.01};
  std::unique_ptr<sim::SimInstrument> sim;
};

TEST_P(WindowTextsTest, TheWaitOfASecondStartIsPrintedOverNoOtherText) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = testing::LoadWindow(W(), t);
  Names(*form, "prima");
  testing::Button(*form, W().start)->click();
  ASSERT_TRUE(RunUntil([&] { return W().going(*form); }));
  testing::Button(*form, W().stop)->click();
  ASSERT_TRUE(RunUntil([&] { return W().ended(*form) && !SessionOf(*form).InRun(); }));
  ASSERT_TRUE(Overprints(*form).isEmpty()) << Overprints(*form).join("\n").toStdString();

  Names(*form, "seconda");
  testing::Button(*form, W().start)->click();
  QStringList seen;  // looked at whenever the wait serves an event
  ASSERT_TRUE(RunUntil([&] {
    for (const QString& s : Overprints(*form))
      if (!seen.contains(s)) seen << s;
    return W().going(*form);
  }));
  EXPECT_TRUE(seen.isEmpty()) << seen.join("\n").toStdString();
}

// Every label of the window that shows a text: the text whole inside the label, and no
// control of the window drawn over it.
QStringList CutOrCoveredLabels(FormWindow& form) {
  QStringList found;
  for (const QLabel* label : form.findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText)
      continue;
    const QString name = label->objectName() + " \"" + label->text() + "\"";
    const QFontMetrics metrics = label->fontMetrics();
    const QRect room = label->contentsRect();
    QRect text(room.topLeft(), QSize(metrics.horizontalAdvance(label->text()), metrics.height()));
    if (label->alignment() & Qt::AlignRight) text.moveRight(room.right());
    if (label->alignment() & Qt::AlignHCenter) text.moveCenter(QPoint(room.center().x(), text.center().y()));
    if (text.width() > room.width()) found << name + " is cut";
    // The controls drawn after the label among its siblings lie above it.
    const QRect inParent(label->mapToParent(text.topLeft()), text.size());
    const QObjectList& siblings = label->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(const_cast<QLabel*>(label)) + 1; i < siblings.size(); ++i) {
      auto* w = qobject_cast<QWidget*>(siblings[i]);
      if (w && w->isVisible() && !w->isWindow() && w->geometry().intersects(inParent))
        found << name + " is covered by " + w->objectName();
    }
  }
  return found;
}

TEST_P(WindowTextsTest, LabelsAreWholeAndUncovered) {
  auto form = testing::LoadWindow(W(), t);
  EXPECT_TRUE(CutOrCoveredLabels(*form).isEmpty()) << CutOrCoveredLabels(*form).join("\n").toStdString();
  if (QString(W().title) == "Form4") {
    testing::Button(*form, "Annota1")->click();  // the note prompt
    ASSERT_EQ(form->findChild<QLabel*>("Label3")->text(), "Scrivere poi premere Invio");
    EXPECT_TRUE(CutOrCoveredLabels(*form).isEmpty()) << CutOrCoveredLabels(*form).join("\n").toStdString();
  }
}

TEST_P(WindowTextsTest, TheScalesLabelsAreWholeAtEveryScale) {
  auto form = testing::LoadWindow(W(), t);
  auto* scale = form->findChild<QScrollBar*>("HScroll1");
  ASSERT_TRUE(scale);
  for (int value = scale->minimum(); value <= scale->maximum(); value += scale->singleStep()) {
    scale->setValue(value);
    for (const DrawingSurface* s : form->findChildren<DrawingSurface*>())
      EXPECT_TRUE(testing::TextsPastTheEdge(*s).isEmpty())
          << value << " " << (s->objectName() + ": " + testing::TextsPastTheEdge(*s).join("|")).toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(InstrumentWindows, WindowTextsTest, ::testing::Range<std::size_t>(0, 3),
                         [](const auto& info) { return std::string(testing::InstrumentWindows()[info.param].title); });

}  // namespace
}  // namespace velqor
