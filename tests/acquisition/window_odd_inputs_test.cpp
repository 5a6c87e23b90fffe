// The instrument windows given what a hurried user gives them: a named pipe chosen as a
// file to open. Each says so at once; a window that waited instead would hold the test
// until its own time-out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLineEdit>
#include <functional>
#include <memory>

#include "eeg_window/form2.h"
#include "feedback/form4.h"
#include "longrec/form9.h"
#include "platform/sound_device.h"
#include "sim_fixture.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

enum class Which { Analysis, Feedback, LongRecording };

const char* Name(Which w) {
  switch (w) {
    case Which::Analysis: return "Form2";
    case Which::Feedback: return "Form4";
    case Which::LongRecording: return "Form9";
  }
  return "";
}

// One instrument window as these tests drive it: its open-file button, Start with the
// names typed, Stop, and whether a run is going.
struct Window {
  std::unique_ptr<FeedbackSettings> settings = std::make_unique<FeedbackSettings>();
  std::unique_ptr<RecordingSoundDevice> sound = std::make_unique<RecordingSoundDevice>();
  std::unique_ptr<QWidget> form;
  const char* extension = "";
  std::function<void()> openFile, start, stop;
  std::function<bool()> running;
};

Window Load(Which which, testing::TestServices& t) {
  Window w;
  switch (which) {
    case Which::Analysis: {
      auto* f = new Form2(t.services());
      f->FormLoad();
      w.form.reset(f);
      w.extension = ".EGS";
      w.openFile = [f] { f->OpenxClick(); };
      w.start = [f] {
        f->Text2->setText("prova");
        f->Text3->setText("Mario");
        f->Starts1Click();
      };
      w.stop = [f] { f->Stopd1Click(); };
      w.running = [f] { return f->flags().Acquiring; };
      break;
    }
    case Which::Feedback: {
      auto* f = new Form4(t.services(), *w.settings, w.sound.get());
      f->FormLoad();
      w.form.reset(f);
      w.extension = ".FED";
      w.openFile = [f] { f->OpenfilClick(); };
      w.start = [f] {
        f->Text2->setText("prova");
        f->Text3->setText("Mario");
        f->Startp1Click();
      };
      w.stop = [f] { f->Stopxx1Click(); };
      w.running = [f] { return f->Acquiring() || f->flags().Running; };
      break;
    }
    case Which::LongRecording: {
      auto* f = new Form9(t.services());
      f->FormLoad();
      w.form.reset(f);
      w.extension = ".CYB";
      w.openFile = [f] { f->OpenFileClick(); };
      w.start = [f] {
        f->Text1->setText("prova");
        f->Text2->setText("Mario");
        f->Startx1Click();
      };
      w.stop = [f] { f->Stopx1Click(); };
      w.running = [f] { return f->flags().Acquiring; };
      break;
    }
  }
  return w;
}

const Which kWindows[] = {Which::Analysis, Which::Feedback, Which::LongRecording};

TEST(WindowOddInputs, ANamedPipeChosenAsAFileIsNamedAtOnce) {
  for (Which which : kWindows) {
    testing::LinkTestServices t;
    testing::WriteSetupFiles(t, 3);
    Window w = Load(which, t);
    // A line end in the name, too: the box names it on one line.
    const fs::path pipe = t.root() / "DATAFILE" / (std::string("tubo\nvuoto") + w.extension);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    t.dialogs().ClearLog();
    t.dialogs().QueueOpenFileAnswer(QString::fromStdString(pipe.string()));
    w.openFile();
    const QStringList boxes = t.dialogs().MessageTexts();
    ASSERT_FALSE(boxes.empty()) << Name(which);
    const std::string shown = (t.root() / "DATAFILE").string() + "/tubo\\nvuoto" + w.extension;
    EXPECT_EQ(boxes.front().toStdString(),
              "Impossibile leggere il file!\rcannot open " + shown + ": not a regular file (a named pipe)")
        << Name(which);
  }
}

}  // namespace
}  // namespace velqor
