// The analysis window in both languages, walked through as a user does: its start with a
// run cut off, the messages of a fresh window, a recorded run against the simulated
// instrument, a recording opened and replayed, an interval, the commentary and the
// information. In Italian every text is today's (tests/ui/texts/Form2.*.it.txt); in
// English no Italian word is left and every caption fits its control.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <fstream>

#include "analysis/commentary_words.h"
#include "common/dates.h"
#include "common/file_io.h"
#include "drawn_texts.h"
#include "eeg_window/egs_recording.h"
#include "eeg_window/form2.h"
#include "eeg_window/temp_recording_slot.h"
#include "eeg_window/temp_run_record.h"
#include "eeg_window/text_windows.h"
#include "language_checks.h"
#include "recording_fixture.h"
#include "sim_fixture.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

// The texts printed past the surface's right edge, or (`bottomToo`) partly below its
// bottom edge.
QStringList PastTheEdge(const DrawingSurface& surface, bool bottomToo) {
  if (bottomToo) return testing::TextsPastTheEdge(surface);
  QStringList found;
  for (const DrawItem& item : surface.Items())
    if (item.op == DrawItem::Op::Print && !item.text.trimmed().isEmpty() &&
        testing::PrintedBox(surface, item).right() > surface.ScaleWidth() + 1e-6)
      found << item.text;
  return found;
}

struct Stage {
  QString name;
  QStringList texts;
  QStringList cut;   // captions wider than their controls, texts printed over others
  QStringList past;  // drawn texts that run past an edge of their surface
};

class Walk {
 public:
  explicit Walk(const QString& language) : language_(language) { testing::WriteSetupFiles(t, 3); }

  // Every stage of the walk, in its order.
  std::vector<Stage> Run() {
    LeaveCutRun();
    t.dialogs().QueueMessageAnswer(MsgResult::No);
    form = std::make_unique<Form2>(t.services());
    form->FormLoad();
    Take("start", form.get());

    FreshWindowMessages();
    Take("messages", form.get());

    RecordedRun();
    Take("run", form.get());

    OpenAndReplay();
    Take("replay", form.get());

    Review();
    return stages_;
  }

 private:
  // A run cut off while recording: four whole blocks in the temporary file.
  void LeaveCutRun() {
    const fs::path temp = t.root() / "DATAFILE" / TempRecordingName(1);
    ASSERT_TRUE(CreateTempRun(temp, "rossi", "Niccol\xF2", "14/12/2026"));
    for (const SampleBlock& b : testing::SyntheticBlocks(4, 256, 1)) ASSERT_TRUE(AppendBlockToTemp(temp, b));
  }

  fs::path WriteRecording(const std::string& name, const std::string& text) {
    const fs::path p = t.root() / "DATAFILE" / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

  void Open(const fs::path& p) {
    t.dialogs().QueueOpenFileAnswer(QString::fromStdString(p.string()));
    form->OpenxClick();
  }

  void Type(const QString& name, const QString& subject) {
    form->Text2->setText(name);
    form->Text3->setText(subject);
  }

  void FreshWindowMessages() {
    form->Endx1Click();
    form->Check1->click();
    std::ofstream(t.root() / "DATAFILE" / "ROSSI.EGS") << "x";
    for (const auto& [name, subject] : {std::pair<QString, QString>{"", ""}, {"rossi", "Mario"}, {"nuovo", ""}}) {
      Type(name, subject);
      form->Starts1Click();
    }
    form->ArtefactClick();  // refused while the automatic removal is on
    form->Check2->click();
    t.dialogs().QueueInputAnswer("100");
    form->ArtefactClick();
    form->Check2->click();
    Open(WriteRecording("nonEEG.EGS", "\"solo\",\"testo\"\r\n"));
    std::string damaged = testing::RecordingText(testing::SyntheticBlocks(3, 256, 2));
    damaged.resize(damaged.size() - 300);
    Open(WriteRecording("rotto.EGS", damaged));
  }

  // Start, Registra before the first block, a note, and the run left to its end.
  void RecordedRun() {
    sim_ = testing::StartSim(t.root(), 3, "none", t.time().Scale());
    Type("corsa", "Mario");
    form->Starts1Click();
    ASSERT_TRUE(testing::RunUntil(t, [&] { return form->flags().Acquiring; }, 30));
    form->RegistraClick();
    ASSERT_TRUE(form->flags().Recording);
    during_ << "Label1: " + form->Label1->text();
    ASSERT_TRUE(testing::RunUntil(t, [&] { return form->BlockCount() >= 3; }, 30));
    form->AnnotaxClick();
    during_ << "Label1: " + form->Label1->text();
    form->Text1->setText("occhi chiusi");
    form->Text1Enter();
    during_ << "Label1: " + form->Label1->text();
    form->Starts1Click();
    form->StampaClick();
    form->Command1Click();
    form->Endx1Click();
    ASSERT_TRUE(testing::RunUntil(t, [&] { return form->flags().ResultsReady; }, 241 * 2.6 + 30));
    form->DisplayClick();  // no recording is open
  }

  void OpenAndReplay() {
    Open(t.root() / "DATAFILE" / "corsa.EGS");
    Take("open", form.get());
    form->DisplayClick();
  }

  void Review() {
    form->Command1Click();  // the replay is over, but not stopped
    form->Stopd1Click();
    form->Picture6MouseDown(30, 100);
    form->Picture6MouseMove(60, 100);
    form->Picture6MouseUp(90, 100);
    form->Command1Click();  // the interval ends before the record does
    form->Check1->click();
    Take("interval", form.get());
    form->StampaClick();  // no printer here: the image goes into a PDF
    Take("print", form.get());
    form->Picture6MouseDown(3, 100);
    form->Picture6MouseUp(800, 100);
    form->Command1Click();
    form->Command1Click();  // a second comment below the first
    Take("Form3", form->Form3Window());
    form->Command2Click();
    Take("Form10", form->Form10Window());
  }

  // The window's texts and the boxes shown since the stage before.
  void Take(const QString& stage, QWidget* window) {
    ASSERT_TRUE(window) << stage.toStdString();
    window->show();
    QStringList lines = testing::ShownTexts(window);
    if (window == form.get()) {
      // Form3 and Form10 are windows of their own, shown in their own stages.
      lines.erase(std::remove_if(lines.begin(), lines.end(),
                                 [](const QString& l) { return l.startsWith("Form3 ") || l.startsWith("Form10 "); }),
                  lines.end());
      lines = during_ + lines;
      during_.clear();
    }
    for (const ShownBox& box : t.dialogs().Shown()) {
      QString line = box.kind == ShownBox::Kind::Input ? "input: " : box.kind == ShownBox::Kind::OpenFile ? "open: " : "message: ";
      line += box.text;
      if (!box.title.isEmpty()) line += " [" + box.title + "]";
      lines << line;
    }
    t.dialogs().ClearLog();
    const QString today = QString::fromStdString(TodayDate());
    // A print saved as a PDF is named by its time.
    static const QRegularExpression printed("Stampa-[0-9-]+\\.pdf");
    for (QString& line : lines) line.replace(today, "TODAY").replace(printed, "PRINTED.pdf");
    const QString name = "Form2." + stage;
    QStringList cut = testing::CutCaptions(window), past;
    for (const DrawingSurface* s : window->findChildren<DrawingSurface*>()) {
      for (const QString& pair : testing::OverprintedTexts(*s)) cut << s->objectName() + " over: " + pair;
      // A second comment is printed below the first, past the comment window's bottom.
      for (const QString& text : PastTheEdge(*s, stage != "Form3")) past << s->objectName() + ": " + text;
    }
    stages_.push_back({name, testing::Kept(lines, t.root(), name + "." + language_ + ".txt"), cut, past});
    // A look at each stage, by the screen's scale (100, 125, 200 %).
    const int scale = qRound(window->devicePixelRatioF() * 100);
    window->grab().save(QString("%1/%2.%3.%4.png").arg(VELQOR_ARTIFACTS, name, language_).arg(scale));
  }

  QString language_;
  testing::LinkTestServices t{0.01};
  std::unique_ptr<sim::SimInstrument> sim_;
  std::unique_ptr<Form2> form;
  QStringList during_;  // texts seen during the run, shown with the run's stage
  std::vector<Stage> stages_;
};

TEST(Form2Languages, ItalianShowsTheTextsItAlwaysShowedAndEveryLineWhole) {
  for (const Stage& s : Walk("it").Run()) {
    EXPECT_EQ(s.texts.join('\n').toStdString(), testing::Captured(s.name).join('\n').toStdString()) << s.name.toStdString();
    EXPECT_EQ(s.past.join('\n').toStdString(), "") << s.name.toStdString();
  }
}

TEST(Form2Languages, EnglishHasNoItalianLeftAndItsCaptionsFit) {
  testing::English english;
  ASSERT_TRUE(english.Loaded());
  for (const Stage& s : Walk("en").Run()) {
    EXPECT_EQ(testing::ItalianLeft(s.texts).join('\n').toStdString(), "") << s.name.toStdString();
    EXPECT_NE(s.texts, testing::Captured(s.name)) << s.name.toStdString();
    EXPECT_EQ(s.cut.join('\n').toStdString(), "") << s.name.toStdString();
    EXPECT_EQ(s.past.join('\n').toStdString(), "") << s.name.toStdString();
  }
  // Every verdict of the commentary, each in its turn.
  for (int i = 0; i < 5; ++i) {
    const CommentVerdicts v{static_cast<AnxietyLevel>(std::min(i, 3)), static_cast<HemisphereBalance>(i),
                            static_cast<SynchronyLevel>(std::min(i, 3)), static_cast<AlphaLevel>(std::min(i, 3))};
    const QStringList english = Form3::CommentLines(v);
    const std::vector<std::string> italian = CommentaryLines(CommentaryWords(v));
    ASSERT_EQ(english.size(), static_cast<qsizetype>(italian.size()));
    for (qsizetype k = 0; k < english.size(); ++k)
      if (italian[k] != " ") {
        EXPECT_NE(english[k].toStdString(), italian[k]) << i;
      }
    EXPECT_EQ(testing::ItalianLeft(english).join('\n').toStdString(), "") << i;
  }
}

}  // namespace
}  // namespace velqor
