// The long recording window in both languages, through a run against the simulated
// instrument and the page of its file read back: in Italian every text is the one the
// window always showed (tests/ui/texts), in English no Italian word is left and every
// caption fits its control. The numbers are the analysis' and vary with the run: each
// number is compared as "#".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include "drawn_texts.h"
#include "language_checks.h"
#include "longrec/form9.h"
#include "sim_fixture.h"

namespace velqor {
namespace {

struct Seen {
  QStringList load, run, replay;
  QStringList cut;  // captions wider than their controls, texts cut or printed over others, at any look
};

QStringList Masked(QStringList lines) {
  static const QRegularExpression number("[0-9]*[.,]?[0-9]+");
  for (QString& line : lines) {
    const int text = line.indexOf(": ") + 2;
    line = line.left(text) + line.mid(text).replace(number, "#");
  }
  return lines;
}

// The window's texts and then the boxes shown since the last look; its captions cut.
QStringList Look(Form9& form, testing::LinkTestServices& t, const QString& file, QStringList& cut) {
  for (const QString& c : testing::CutCaptions(&form)) cut << file + ": " + c;
  for (const DrawingSurface* s : form.findChildren<DrawingSurface*>()) {
    for (const QString& c : testing::TextsPastTheEdge(*s)) cut << file + ": " + s->objectName() + " past its edge: " + c;
    for (const QString& c : testing::OverprintedTexts(*s)) cut << file + ": " + s->objectName() + " over: " + c;
  }
  QStringList lines = testing::ShownTexts(&form);
  for (const ShownBox& box : t.dialogs().Shown())
    lines << (box.title.isEmpty() ? QString("box: ") : "box " + box.title + ": ") + box.text;
  t.dialogs().ClearLog();
  const QString root = QString::fromStdString(t.root().string());
  for (QString& line : lines) line.replace(root, "ROOT");
  lines = testing::Kept(Masked(lines), t.root(), file);
  form.grab().save(QString(VELQOR_ARTIFACTS) + "/" + QString(file).replace(".txt", ".png"));
  return lines;
}

// The help at load, Start refused without names, a run with a note and a recording too short to end,
// Stop; then the file opened, an interval chosen on the chart, its notes, the pages.
Seen RunAndReplay(testing::LinkTestServices& t, const char* language) {
  Seen seen;
  testing::WriteSetupFiles(t, 3);
  auto sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  Form9 form(t.services());
  form.FormLoad();
  seen.load = Look(form, t, QString("Form9-load.%1.txt").arg(language), seen.cut);
  form.Startx1->click();
  form.Text1->setText("corsa");
  form.Text2->setText("Mario");
  form.Startx1->click();
  EXPECT_TRUE(testing::RunUntil(t, [&] { return form.TickCount() >= 2; }, 30));
  form.PRecON->click();
  EXPECT_TRUE(testing::RunUntil(t, [&] { return form.flags().Recording; }, 30));
  form.Notax1->click();
  form.Text3->setText("occhi chiusi");
  form.Text3Enter();
  form.PRecOFF->click();
  const int64_t recordedFrom = form.TickCount();
  EXPECT_TRUE(testing::RunUntil(t, [&] { return form.TickCount() >= recordedFrom + 4; }, 30));
  form.Stopx1->click();
  EXPECT_TRUE(testing::RunUntil(t, [&] { return !form.Session().InRun(); }, 30));
  seen.run = Look(form, t, QString("Form9-run.%1.txt").arg(language), seen.cut);

  t.dialogs().QueueOpenFileAnswer(QString::fromStdString((t.root() / "DATAFILE" / "corsa.CYB").string()));
  form.OpenFile->click();
  EXPECT_TRUE(form.PageLoaded());
  form.Picture8MouseDown(1, 100);
  form.Picture8MouseMove(2, 100);
  form.Picture8MouseUp(3, 100);
  form.Notex->click();
  form.Option2->click();
  form.NextP->click();
  seen.replay = Look(form, t, QString("Form9-replay.%1.txt").arg(language), seen.cut);
  form.close();
  return seen;
}

TEST(LanguagesRun, TheItalianLongRecordingWindowShowsTheTextsItAlwaysShowed) {
  testing::LinkTestServices t;
  const Seen seen = RunAndReplay(t, "it");
  EXPECT_EQ(seen.load.join('\n').toStdString(), testing::Captured("Form9-load").join('\n').toStdString());
  EXPECT_EQ(seen.run.join('\n').toStdString(), testing::Captured("Form9-run").join('\n').toStdString());
  EXPECT_EQ(seen.replay.join('\n').toStdString(), testing::Captured("Form9-replay").join('\n').toStdString());
}

// The long recording window's own words beyond those of the other windows.
const QStringList kLongRecordingWords = {
    "grafico", "rimuovi", "artefatti", "valori", "medi", "tempo", "soggetto", "nome", "scala", "azzera", "annota",
    "numeri", "minuti", "minuto", "pagina", "disturbo", "basso", "medio", "alto", "scrivere", "minima", "registraz",
    "prima", "altre", "pagine", "raccomandazione", "bande", "significato", "comandi", "inizio", "acquisizione",
    "registrare", "nota", "invio", "scrivi", "premi", "ci", "non", "letti", "danneggiato",
    "riga", "errata", "alfa", "syncro",
};

TEST(LanguagesRun, TheEnglishLongRecordingWindowHasNoItalianLeftAndItsCaptionsFit) {
  testing::English english;
  ASSERT_TRUE(english.Loaded());
  testing::LinkTestServices t;
  const Seen seen = RunAndReplay(t, "en");
  const QStringList words = testing::ItalianWords() + kLongRecordingWords;
  for (const QStringList* lines : {&seen.load, &seen.run, &seen.replay})
    EXPECT_EQ(testing::ItalianLeft(*lines, words).join('\n').toStdString(), "");
  EXPECT_NE(seen.run, testing::Captured("Form9-run"));
  EXPECT_EQ(seen.cut.join('\n').toStdString(), "");
}

// The boxes of a window without its setup files and of a Start with no instrument on the
// port, in English.
TEST(LanguagesRun, TheSetupAndLinkBoxesSpeakEnglish) {
  testing::English english;
  ASSERT_TRUE(english.Loaded());
  testing::LinkTestServices t;
  Form9 form(t.services());
  form.FormLoad();
  form.Text1->setText("corsa");
  form.Text2->setText("Mario");
  form.Startx1->click();
  ASSERT_TRUE(testing::RunUntil(t, [&] { return t.dialogs().Shown().size() >= 3 && !form.Session().Active(); }, 30));
  QStringList boxes;
  for (const ShownBox& box : t.dialogs().Shown()) boxes << box.title + ": " + box.text;
  ASSERT_EQ(boxes.size(), 3) << boxes.join('\n').toStdString();
  EXPECT_TRUE(boxes[0].contains("Installation file missing or damaged:\r")) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[1].contains("Correction factors file missing or damaged:\r")) << boxes[1].toStdString();
  EXPECT_EQ(boxes[2], "Error!: Error! No communication!");
  EXPECT_EQ(testing::ItalianLeft(boxes, testing::ItalianWords() + kLongRecordingWords).join('\n').toStdString(), "");
}

}  // namespace
}  // namespace velqor
