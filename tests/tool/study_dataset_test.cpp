// A study as a user makes it: a feedback session with Registra and a long recording with
// Reg ON against the simulated instrument, and an analysis recording, in one data folder;
// `velqor-tool bids` makes the dataset of the folder. The BIDS validator passes it, MNE
// reads each of its EDF files, and no subject's name is in any of its files.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QtTest/QTest>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/file_io.h"
#include "feedback/form4.h"
#include "longrec/form9.h"
#include "platform/sound_device.h"
#include "recording_fixture.h"
#include "shell_command.h"
#include "sim_fixture.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;
using testing::Shell;


std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

class StudyDatasetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteSetupFiles(t, 3);
    fs::create_directories(t.root() / "SOUNDS");
    t.WriteRootFile("SOUNDS/MELODY1.WAV", "RIFF");
    sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  }
  bool RunUntil(const std::function<bool()>& done, double suiteSeconds) {
    return testing::RunUntil(t, done, suiteSeconds);
  }

  // A feedback run of Mario Rossi: Registra after two blocks, a note naming him, Stop.
  void FeedbackSession() {
    Form4 form(t.services(), settings, &sound);
    form.FormLoad();
    form.Text2->setText("mario");
    form.Text3->setText("Mario Rossi");
    form.Startp1Click();
    ASSERT_TRUE(RunUntil([&] { return form.BlockCounter() >= 2; }, 30));
    form.RegistxClick();
    const int from = form.BlockCounter();
    ASSERT_TRUE(RunUntil([&] { return form.BlockCounter() >= from + 3; }, 30));
    form.Annota1Click();
    form.Text1->setText("Mario Rossi chiude gli occhi");
    QTest::keyClick(form.Text1, Qt::Key_Return);
    ASSERT_TRUE(RunUntil([&] { return form.BlockCounter() >= from + 6; }, 30));
    form.Stopxx1Click();
    ASSERT_TRUE(RunUntil([&] { return !form.Acquiring() && !form.Session().Active(); }, 30));
  }

  // A long recording of Anna Bianchi: Reg ON for a few ticks, Stop.
  void LongRecordingSession() {
    Form9 form(t.services());
    form.FormLoad();
    int ticks = 0;
    QObject::connect(&form, &Form9::TickProcessed, [&] { ++ticks; });
    form.Text1->setText("notte");
    form.Text2->setText("Anna Bianchi");
    form.Startx1Click();
    ASSERT_TRUE(RunUntil([&] { return ticks >= 1; }, 30));
    form.PRecONClick();
    ASSERT_TRUE(RunUntil([&] { return ticks >= 5; }, 60));
    form.Stopx1Click();
    ASSERT_TRUE(RunUntil([&] { return !form.Acquiring(); }, 30));
  }

  testing::LinkTestServices t{0.01};
  std::unique_ptr<sim::SimInstrument> sim;
  FeedbackSettings settings;
  RecordingSoundDevice sound;
};

TEST_F(StudyDatasetTest, SessionsOfTheWindowsBecomeAValidDatasetWithoutNames) {
  ASSERT_NO_FATAL_FAILURE(FeedbackSession());
  ASSERT_NO_FATAL_FAILURE(LongRecordingSession());
  const fs::path data = t.root() / "DATAFILE";
  ASSERT_TRUE(WriteWholeFile(data / "ROSSI.EGS", testing::RecordingText(testing::SyntheticBlocks(4, 256), 2)));

  const fs::path dataset = t.root() / "study";
  std::string out;
  ASSERT_EQ(Shell(std::string(VELQOR_TOOL_PATH) + " bids '" + dataset.string() + "' '" + data.string() + "'", out), 0)
      << out;

  // Three sessions, one EDF each: the recording, the feedback run, the long recording.
  std::vector<std::string> edf;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(dataset)) {
    if (!e.is_regular_file()) continue;
    files.push_back(e.path());
    if (e.path().extension() == ".edf") edf.push_back(e.path().string());
  }
  std::sort(edf.begin(), edf.end());
  ASSERT_EQ(edf.size(), 3u);
  for (const char* task : {"task-analysis", "task-feedback", "task-longrecording"})
    EXPECT_EQ(std::count_if(edf.begin(), edf.end(), [&](const std::string& f) { return f.find(task) != std::string::npos; }), 1)
        << task;

  // No name, in any letter case, with blanks or with EDF's underscores.
  for (const fs::path& file : files) {
    std::string content;
    ASSERT_TRUE(ReadWholeFile(file, content));
    const std::string text = Lower(content);
    for (const std::string name : {"mario rossi", "mario_rossi", "anna bianchi", "anna_bianchi", "rossi", "bianchi"})
      EXPECT_EQ(text.find(name), std::string::npos) << name << " in " << file;
  }
  EXPECT_TRUE(fs::exists(t.root() / "study.subjects.tsv")) << "the names go beside the dataset";
  // The note is there, its name replaced; the page start and Registra too.
  std::string events;
  for (const fs::path& file : files) {
    if (file.string().find("task-feedback_events.tsv") != std::string::npos) {
      ASSERT_TRUE(ReadWholeFile(file, events));
    }
  }
  for (const char* row : {"\trecording_on\t", "\tpage_start\t1, 20", "\tnote\tsub-0", " chiude gli occhi\n"})
    EXPECT_NE(events.find(row), std::string::npos) << row << " in\n" << events;

  // The outside checks, where scripts/deps.sh installed them.
  std::string missing;
  if (Shell("/usr/bin/python3 -c 'import mne'", out) == 0) {
    for (const std::string& file : edf)
      EXPECT_EQ(Shell("/usr/bin/python3 -c 'import sys, mne; mne.io.read_raw_edf(sys.argv[1], preload=True, "
                      "verbose=\"error\")' '" + file + "'", out),
                0)
          << file << ": " << out;
  } else {
    missing += " MNE for /usr/bin/python3 (Debian's python3-mne);";
  }
  if (fs::exists(VELQOR_BIDS_VALIDATOR) && Shell("node --version", out) == 0) {
    EXPECT_EQ(Shell(std::string(VELQOR_BIDS_VALIDATOR) + " '" + dataset.string() + "'", out), 0) << out;
  } else {
    missing += " the bids-validator at " VELQOR_BIDS_VALIDATOR " or node;";
  }
  if (!missing.empty()) GTEST_SKIP() << "not checked, missing:" << missing << " scripts/deps.sh installs them";
}

}  // namespace
}  // namespace velqor
