// The feedback window and its settings dialog in both languages, walked through as a
// user does: the window loaded, the messages of a Start refused, a recorded session
// with the reward rules on and a note, the settings dialog, the page read back and the
// messages of the buttons. In Italian every text is today's (tests/ui/texts/Form4.*.it.txt).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRegularExpression>
#include <QRadioButton>
#include <fstream>

#include "common/dates.h"
#include "feedback/form4.h"
#include "feedback/form5.h"
#include "language_checks.h"
#include "platform/sound_device.h"
#include "sim_fixture.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

struct Stage {
  QString name;
  QStringList texts;
  QStringList cut;  // captions wider than their controls
};

class Walk {
 public:
  explicit Walk(const QString& language) : language_(language) {
    testing::WriteSetupFiles(t, 3);
    fs::create_directories(t.root() / "SOUNDS");
    t.WriteRootFile("SOUNDS/MELODY1.WAV", "RIFF");
    settings.Reward.targetShareOn = true;
    settings.Reward.inhibits[0] = {true, 4, 8, 0, false, 0.8f};
    settings.Reward.inhibits[1] = {true, 20, 30, 0, true, 0.8f};
  }

  std::vector<Stage> Run() {
    form = std::make_unique<Form4>(t.services(), settings, &sound);
    form->FormLoad();
    Take("load", form.get());

    RefusedStarts();
    Take("messages", form.get());

    RecordedSession();
    Take("Form5", form->SettingsDialog());
    form->SettingsDialog()->Exit1Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Take("run", form.get(), Measured::Masked);

    ReadBack();
    Take("replay", form.get(), Measured::Masked);
    return stages_;
  }

 private:
  void Type(const QString& name, const QString& subject) {
    form->Text2->setText(name);
    form->Text3->setText(subject);
  }

  void RefusedStarts() {
    std::ofstream(t.root() / "DATAFILE" / "ROTTO.FED", std::ios::binary) << "x";
    const std::pair<QString, QString> tries[] = {{"", ""}, {"nuovo", ""}, {"../fuori", "Mario"}};
    for (const auto& [name, subject] : tries) {
      Type(name, subject);
      form->Startp1Click();
    }
    t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
    Type("rotto", "Mario");
    form->Startp1Click();
    form->Command1Click();
    form->NotexClick();
    form->PavantiClick();  // no file is shown
  }

  // Start, Registra, a note, the settings dialog open while the blocks go, Stop.
  void RecordedSession() {
    sim_ = testing::StartSim(t.root(), 3, "none", t.time().Scale());
    Type("seduta", "Mario");
    form->Startp1Click();
    ASSERT_TRUE(testing::RunUntil(t, [&] { return form->flags().Running && form->BlockCounter() >= 1; }, 30));
    form->RegistxClick();
    ASSERT_TRUE(testing::RunUntil(t, [&] { return form->BlockCounter() >= 3; }, 30));
    form->Annota1Click();
    during_ << "Label3: " + form->Label3->text();
    form->Text1->setText("occhi chiusi");
    form->Text1KeyPress();
    form->BiofeedClick();
    ASSERT_TRUE(testing::RunUntil(t, [&] { return form->BlockCounter() >= 6; }, 30));
    form->PavantiClick();  // refused while the run goes
    form->Stopxx1Click();
    ASSERT_TRUE(testing::RunUntil(t, [&] { return !form->Acquiring() && !form->Session().Active(); }, 30));
  }

  void ReadBack() {
    t.dialogs().QueueOpenFileAnswer(QString::fromStdString((t.root() / "DATAFILE" / "ROTTO.FED").string()));
    form->OpenfilClick();
    t.dialogs().QueueOpenFileAnswer(QString::fromStdString((t.root() / "DATAFILE" / "seduta.FED").string()));
    form->OpenfilClick();
    form->NotexClick();
    form->PavantiClick();
    form->PdietroClick();
  }

  // A session's blocks are as many as the link gave before the Stop: their numbers, and
  // how often a line repeats, are the run's, not the language's.
  enum class Measured { Exact, Masked };

  // The window's texts and the boxes shown since the stage before.
  void Take(const QString& stage, QWidget* window, Measured measured = Measured::Exact) {
    ASSERT_TRUE(window) << stage.toStdString();
    window->show();
    QStringList lines = testing::ShownTexts(window);
    if (window == form.get()) {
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
    for (QString& line : lines) line.replace(today, "TODAY");
    if (measured == Measured::Masked) {
      const QString root = QString::fromStdString(t.root().string());
      for (QString& line : lines) {
        line.replace(root, "ROOT");
        const int text = line.indexOf(": ") + 2;
        line = line.left(text) + line.mid(text).replace(QRegularExpression("\\d+(\\.\\d+)?"), "N");
      }
      lines.removeDuplicates();
    }
    const QString name = "Form4." + stage;
    QDir().mkpath(VELQOR_ARTIFACTS);
    window->grab().save(QString("%1/%2.%3.png").arg(VELQOR_ARTIFACTS, name, language_));
    stages_.push_back({name, testing::Kept(lines, t.root(), name + "." + language_ + ".txt"), testing::CutCaptions(window)});
  }

  QString language_;
  testing::LinkTestServices t{0.01};
  FeedbackSettings settings;
  RecordingSoundDevice sound;
  std::unique_ptr<sim::SimInstrument> sim_;
  std::unique_ptr<Form4> form;
  QStringList during_;  // texts seen during the run, shown with the run's stage
  std::vector<Stage> stages_;
};

TEST(Form4Languages, ItalianShowsTheTextsItAlwaysShowed) {
  for (const Stage& s : Walk("it").Run())
    EXPECT_EQ(s.texts.join('\n').toStdString(), testing::Captured(s.name).join('\n').toStdString()) << s.name.toStdString();
}

// The same walk in English: no Italian word left, every caption whole, and the window and
// the dialog looked at in their pictures.
TEST(Form4Languages, EnglishHasNoItalianLeftAndItsCaptionsFit) {
  testing::English english;
  ASSERT_TRUE(english.Loaded());
  for (const Stage& s : Walk("en").Run()) {
    // The name boxes and the note hold what the user typed, not the suite's words.
    QStringList suites = s.texts;
    suites.erase(std::remove_if(suites.begin(), suites.end(), [](const QString& l) { return l.startsWith("Text"); }),
                 suites.end());
    EXPECT_EQ(testing::ItalianLeft(suites).join('\n').toStdString(), "") << s.name.toStdString();
    EXPECT_EQ(s.cut.join('\n').toStdString(), "") << s.name.toStdString();
    EXPECT_NE(s.texts, testing::Captured(s.name)) << s.name.toStdString();
  }
}

}  // namespace
}  // namespace velqor
