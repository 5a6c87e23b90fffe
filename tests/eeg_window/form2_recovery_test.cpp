// Runs cut off by a crash, a kill or a power cut: the analysis window offers, at its
// start, to keep what their temporary files hold; and a run records into a temporary file
// of its own while another suite records on the same root.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "common/file_io.h"
#include "eeg_window/egs_recovery.h"
#include "eeg_window/form2.h"
#include "eeg_window/temp_recording_slot.h"
#include "drawn_texts.h"
#include "recording_fixture.h"
#include "sim_fixture.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

using testing::ReadAll;

// The subject and the blocks of a recording; the blocks stop at the first that cannot be read.
struct ReadBack {
  std::string subject;
  std::vector<SampleBlock> blocks;
};
// Reads a recording back through the same reader the program uses. The checks are EXPECT and not
// ASSERT because a fatal check cannot be used in a function that returns a value.
ReadBack ReadRecording(const fs::path& egs) {
  ReadBack back;
  RecordingReader reader(ReadAll(egs));
  RecordingHeader header;
  EXPECT_TRUE(reader.ReadRecordingHeader(header)) << egs;
  back.subject = header.subject;
  SampleBlock block;
  while (!reader.AtEnd() && reader.ReadRecordedBlock(block)) back.blocks.push_back(block);
  // The loop also ends when a block cannot be read, so this tells a damaged recording from one
  // read to its end.
  EXPECT_FALSE(reader.ReadFailed()) << egs << ": " << reader.Error();
  return back;
}

bool SameSamples(const SampleBlock& a, const SampleBlock& b) {
  for (int c = 1; c <= 2; ++c)
    for (int i = 1; i <= kBlockSamples; ++i)
      if (a(i, c) != b(i, c)) return false;
  return true;
}

// The recordings of the data folder.
std::vector<std::string> Recordings(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".EGS") names.push_back(e.path().filename().string());
  // A directory iterator gives no fixed order, so the names are sorted to make results comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// Each test gets a root folder of its own with the setup files. LeaveCutRun plays a program that
// died while recording, Load plays a program start, and RecordRun drives a whole live run against
// the simulated instrument, which StartInstrument must have started first.
class Form2RecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::WriteSetupFiles(t, 3); }

  fs::path Data(const std::string& name) const { return t.root() / "DATAFILE" / name; }
  fs::path Temp(int n) const { return Data(TempRecordingName(n)); }

  // What a run cut off while recording leaves: its temporary file with whole blocks and
  // one block cut short, and its record (none for a file left by an older version).
  std::vector<SampleBlock> LeaveCutRun(int n, const std::string& typedName, int blocks, bool withRecord = true) {
    const auto written = testing::SyntheticBlocks(blocks, 256, static_cast<unsigned>(n));
    const fs::path temp = Temp(n);
    EXPECT_TRUE(withRecord ? CreateTempRun(temp, typedName, "Niccol\xF2", "14/12/2026")
                           : CreateTempRecording(temp, "Niccol\xF2", "14/12/2026"));
    for (const SampleBlock& b : written) EXPECT_TRUE(AppendBlockToTemp(temp, b));
    // Three values are far less than a block, so this tail has to be left out when the run is
    // kept.
    EXPECT_TRUE(AppendToFile(temp, "128,127,126"));
    return written;
  }

  // FormLoad itself opens the recovery boxes, so answers and hooks for them must be set before
  // this call. A box without a queued answer is taken as a Yes to keeping the run.
  std::unique_ptr<Form2> Load() {
    auto form = std::make_unique<Form2>(t.services());
    form->FormLoad();
    return form;
  }

  void StartInstrument() { sim = testing::StartSim(t.root(), 3, "none", t.time().Scale()); }

  // Start, Registra, `blocks` recorded blocks, Stop.
  void RecordRun(Form2& form, const QString& name, const QString& subject, int blocks,
                 const std::function<void()>& beforeStop = {}) {
    // A failed ASSERT in here leaves this helper but not the test that called it.
    form.Text2->setText(name);
    form.Text3->setText(subject);
    form.Starts1Click();
    ASSERT_TRUE(testing::RunUntil(t, [&] { return form.BlockCount() >= 1; }, 30));
    form.RegistraClick();
    ASSERT_TRUE(form.flags().Recording);
    // Registra starts the count again. Without waiting for 0, the blocks counted before recording
    // could satisfy the next wait at once.
    ASSERT_TRUE(testing::RunUntil(t, [&] { return form.flags().Acquiring && form.BlockCount() == 0; }, 30));
    // More blocks than asked for may arrive before Stop, so the tests compare recordings with
    // BlockCount() and not with this number.
    ASSERT_TRUE(testing::RunUntil(t, [&] { return form.BlockCount() >= blocks; }, 60));
    // The temporary file still exists here, while a Stop that writes the recording removes it.
    // Checks on that file therefore belong in this callback.
    if (beforeStop) beforeStop();
    form.Stopd1Click();
    ASSERT_TRUE(testing::RunUntil(t, [&] { return form.flags().ResultsReady; }, 30));
  }

  testing::LinkTestServices t{0.01};
  // Declared after t, so it is destroyed first, while the root folder and the services it was
  // started with still exist.
  std::unique_ptr<sim::SimInstrument> sim;
};

TEST_F(Form2RecoveryTest, YesKeepsTheCutRunUnderItsOwnNameOrTheFirstFreeOne) {
  struct Case {
    const char* what;
    std::string typedName;  // in the files' code page; empty: a file left by an older version
    std::vector<std::string> existing;
    std::string kept;
  };
  const Case cases[] = {
      {"its own name", "rossi", {}, "rossi.EGS"},
      {"its own name is taken", "rossi", {"ROSSI.EGS"}, "rossi-1.EGS"},
      {"typed with an accent", "Citt\xE0", {}, "Città.EGS"},
      {"no record beside it", "", {}, "Recuperata.EGS"},
  };
  for (const Case& c : cases) {
    // The cases share one root folder. What an earlier case kept would otherwise take names in the
    // next one.
    for (const fs::directory_entry& e : fs::directory_iterator(t.root() / "DATAFILE")) fs::remove_all(e.path());
    for (const std::string& name : c.existing) std::ofstream(Data(name)) << "x";
    const auto written = LeaveCutRun(1, c.typedName, 4, !c.typedName.empty());
    t.dialogs().ClearLog();
    t.dialogs().QueueMessageAnswer(MsgResult::Yes);
    auto form = Load();

    // Fatal, because the box at index 0 is used below.
    ASSERT_EQ(t.dialogs().Shown().size(), 1u) << c.what;
    const ShownBox& box = t.dialogs().Shown()[0];
    // The subject was written as the single byte F2 and has to appear as ò, so the text is
    // converted from the files' code page for display. The recording itself keeps the byte
    // unchanged.
    EXPECT_EQ(box.text, "Trovata una registrazione interrotta:\rNiccolò, 14/12/2026, 4 blocchi.\rConservarla come " +
                            QString::fromStdString(c.kept) + "?")
        << c.what;
    EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    const fs::path kept = Data(c.kept);
    const ReadBack back = ReadRecording(kept);
    EXPECT_EQ(back.subject, "Niccol\xF2") << c.what;
    ASSERT_EQ(back.blocks.size(), written.size()) << c.what << ": every whole block, not the one cut short";
    for (size_t b = 0; b < written.size(); ++b) EXPECT_TRUE(SameSamples(back.blocks[b], written[b])) << c.what << b;
    // The recording that already had the name must not have been written over.
    for (const std::string& name : c.existing) EXPECT_EQ(ReadAll(Data(name)), "x") << c.what;
    // Once the run is kept, the temporary file, its record and its lock have to go, or the run
    // would be offered again or its slot stay taken.
    EXPECT_FALSE(fs::exists(Temp(1))) << c.what;
    EXPECT_FALSE(fs::exists(TempRunRecordPath(Temp(1)))) << c.what;
    EXPECT_FALSE(fs::exists(Data("Tempor1.XXX.lock"))) << c.what;
    EXPECT_TRUE(form->Picture(1)->PrintedAt("Conservata in " + QFile::decodeName(kept.string().c_str()), 1, 1))
        << c.what << ": " << form->Picture(1)->Texts().join(" | ").toStdString();
  }
}

TEST_F(Form2RecoveryTest, NoLeavesTheRunForTheNextRegistraAndTheBoxDoesNotComeBack) {
  LeaveCutRun(1, "vecchia", 2);
  const std::string left = ReadAll(Temp(1));
  t.dialogs().QueueMessageAnswer(MsgResult::No);
  auto form = Load();
  ASSERT_EQ(t.dialogs().MessageTexts(),
            QStringList{"Trovata una registrazione interrotta:\rNiccolò, 14/12/2026, 2 blocchi.\r"
                        "Conservarla come vecchia.EGS?"});
  EXPECT_TRUE(Recordings(t.root() / "DATAFILE").empty());
  // A No is noted in the record beside the file, and the samples themselves stay untouched.
  EXPECT_EQ(ReadAll(Temp(1)), left);
  // The first window is destroyed before the second one loads, as at a new program start.
  form.reset();

  t.dialogs().ClearLog();
  form = Load();
  EXPECT_TRUE(t.dialogs().MessageTexts().isEmpty()) << "declined once is enough";

  // The next Registra replaces it, as it always has; a run ended by Stop leaves nothing to offer.
  StartInstrument();
  // The declined file gives its slot back: the new run writes over Tempor1.XXX and does not move
  // on to a second file.
  RecordRun(*form, "nuova", "Mario", 2, [&] {
    EXPECT_EQ(ReadAll(Temp(1)).rfind("\"Mario\",", 0), 0u) << "the run records into Tempor1.XXX";
    EXPECT_FALSE(fs::exists(Temp(2)));
  });
  EXPECT_EQ(ReadRecording(Data("nuova.EGS")).blocks.size(), static_cast<size_t>(form->BlockCount()));
  EXPECT_TRUE(TempRecordingFiles(t.root() / "DATAFILE").empty());
  EXPECT_FALSE(fs::exists(TempRunRecordPath(Temp(1))));
  EXPECT_FALSE(fs::exists(Data("Tempor1.XXX.lock")));
  form.reset();
  t.dialogs().ClearLog();
  form = Load();
  EXPECT_TRUE(t.dialogs().MessageTexts().isEmpty());
}

TEST_F(Form2RecoveryTest, ARecordingThatCouldNotBeWrittenIsOfferedAtTheNextStart) {
  StartInstrument();
  auto form = Load();
  RecordRun(*form, "bloccato", "Mario", 3, [&] {
    // A folder with the recording's name makes the write fail at Stop. It also counts as a taken
    // name, which is why the next start proposes bloccato-1.
    fs::create_directory(Data("bloccato.EGS"));  // the name is taken by a folder
  });
  ASSERT_TRUE(t.dialogs().MessageTexts()[0].startsWith("Impossibile scrivere la registrazione bloccato.EGS"));
  // Read before the window is destroyed, since the count is needed after the next start.
  const int blocks = form->BlockCount();
  form.reset();

  t.dialogs().ClearLog();
  form = Load();
  // The temporary file has no damage here: its state says that the recording could not be written,
  // and that is enough for it to be offered with its full block count.
  EXPECT_EQ(t.dialogs().MessageTexts(),
            QStringList{"Trovata una registrazione interrotta:\rMario, " + form->Label4->text().mid(6) + ", " +
                        QString::number(blocks) + " blocchi.\rConservarla come bloccato-1.EGS?"});
  EXPECT_EQ(ReadRecording(Data("bloccato-1.EGS")).blocks.size(), static_cast<size_t>(blocks));
  EXPECT_FALSE(fs::exists(Temp(1)));
}

TEST_F(Form2RecoveryTest, AKeepThatCannotBeWrittenLeavesTheRunForTheNextStart) {
  LeaveCutRun(1, "rossi", 2);
  const std::string left = ReadAll(Temp(1));
  // While the box is open the name is taken (another suite saved a run under it).
  t.dialogs().onShow = [&](const ShownBox&) { fs::create_directories(Data("rossi.EGS")); };
  // The name is free when the box proposes it and taken when the answer is acted on. The write
  // then fails and a second box reports it.
  auto form = Load();
  t.dialogs().onShow = nullptr;
  const QStringList texts = t.dialogs().MessageTexts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_TRUE(texts[1].startsWith("Impossibile conservare la registrazione interrotta!\r")) << texts[1].toStdString();
  // The temporary file may be removed only after the recording has been written, so a failed keep
  // loses nothing.
  EXPECT_EQ(ReadAll(Temp(1)), left);
  form.reset();

  t.dialogs().ClearLog();
  form = Load();
  // The folder still holds the plain name, so the next free one is proposed. value(0) gives an
  // empty text instead of failing hard when no box was shown.
  EXPECT_TRUE(t.dialogs().MessageTexts().value(0).endsWith("Conservarla come rossi-1.EGS?"));
  EXPECT_EQ(ReadRecording(Data("rossi-1.EGS")).blocks.size(), 2u);
}

TEST_F(Form2RecoveryTest, SeveralCutRunsGetOneBoxEachAndAtMostThreeAStart) {
  // Run n holds n blocks, so the boxes can be told apart, and run1 also covers the singular
  // "blocco".
  for (int n = 1; n <= 4; ++n) LeaveCutRun(n, "run" + std::to_string(n), n);
  auto boxes = [&] {
    // One answer more than the expected boxes, so that a fourth box would get a No as well and
    // show up in the count.
    for (int i = 0; i < 4; ++i) t.dialogs().QueueMessageAnswer(MsgResult::No);
    t.dialogs().ClearLog();
    // The returned window is not stored, so it is destroyed at the end of this statement and the
    // next call is a fresh start.
    Load();
    return t.dialogs().MessageTexts();
  };
  const QStringList first = boxes();
  ASSERT_EQ(first.size(), 3);
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(first[n - 1].endsWith(QString("run%1.EGS?").arg(n))) << n;
  EXPECT_TRUE(first[0].contains(", 1 blocco.\r")) << first[0].toStdString();
  // The first three were declined at the start before, which lets the fourth have its turn.
  EXPECT_EQ(boxes(), QStringList{"Trovata una registrazione interrotta:\rNiccolò, 14/12/2026, 4 blocchi.\r"
                                 "Conservarla come run4.EGS?"});
  EXPECT_TRUE(boxes().isEmpty());
}

// A sparse Tempor1.XXX of 64 GiB that begins as a run's file: the window opens, with an
// address space far smaller than the file, offers nothing and says why.
TEST_F(Form2RecoveryTest, AFarTooLargeTemporaryFileIsNamedAndNotRead) {
  LeaveCutRun(1, "grande", 2);
  fs::resize_file(Temp(1), 64ull << 30);
  LeaveCutRun(2, "piccola", 2);
  t.dialogs().QueueMessageAnswer(MsgResult::No);
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &saved), 0);
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  struct rlimit limited = saved;
  limited.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (2ull << 30);
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &limited), 0);
  auto form = Load();
  ::setrlimit(RLIMIT_AS, &saved);
  EXPECT_EQ(t.dialogs().MessageTexts(), QStringList{"Trovata una registrazione interrotta:\rNiccolò, 14/12/2026, 2 "
                                                    "blocchi.\rConservarla come piccola.EGS?"});
  const QString said = form->Picture(1)->Texts().join(" ");  // over as many lines as the box needs
  EXPECT_TRUE(said.contains("68719476736 bytes, far more than a temporary recording holds (at most 8 MiB)"))
      << said.toStdString();
  EXPECT_TRUE(testing::TextsPastTheEdge(*form->Picture(1)).isEmpty()) << said.toStdString();
}

// Another user's cut run in a shared data folder is not offered, nor copied: it waits
// for that user.
TEST_F(Form2RecoveryTest, AnotherUsersCutRunIsNotOffered) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  LeaveCutRun(1, "altrui", 3);
  for (const fs::path& p : {Temp(1), TempRunRecordPath(Temp(1))}) ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
  for (int start = 0; start < 2; ++start) {
    t.dialogs().ClearLog();
    t.dialogs().QueueMessageAnswer(MsgResult::Yes);
    Load();
    EXPECT_TRUE(t.dialogs().MessageTexts().isEmpty()) << t.dialogs().MessageTexts().join(" | ").toStdString();
  }
  EXPECT_TRUE(Recordings(t.root() / "DATAFILE").empty());
  EXPECT_TRUE(fs::exists(Temp(1)));
}

// A lock written three days ago on another computer: whether its program still runs
// cannot be told from here, so the run is offered with the lock named, kept once, and
// its files stay for that program.
TEST_F(Form2RecoveryTest, ALockFromAnotherComputerIsNamedInTheOfferAndTheRunKeptOnce) {
  LeaveCutRun(1, "remota", 7);
  const fs::path lock = Data("Tempor1.XXX.lock");
  std::ofstream(lock) << "4242\nvelqor\naltro-pc\n";
  const auto threeDaysAgo = fs::file_time_type::clock::now() - std::chrono::hours(72);
  fs::last_write_time(lock, threeDaysAgo);
  const QString since = QFileInfo(QString::fromStdString(lock.string())).lastModified().toString("dd/MM/yyyy hh:mm");
  t.dialogs().QueueMessageAnswer(MsgResult::Yes);
  auto form = Load();
  EXPECT_EQ(t.dialogs().MessageTexts(),
            QStringList{"Trovata una registrazione interrotta:\rNiccolò, 14/12/2026, 7 blocchi.\r"
                        "Il file e' bloccato da velqor (processo 4242) sul computer altro-pc dal " +
                        since + ": da qui non si puo' sapere se registra ancora.\rConservarla come remota.EGS?"});
  EXPECT_EQ(ReadRecording(Data("remota.EGS")).blocks.size(), 7u);
  EXPECT_TRUE(fs::exists(Temp(1)));
  EXPECT_TRUE(fs::exists(lock));
  form.reset();

  t.dialogs().ClearLog();
  t.dialogs().QueueMessageAnswer(MsgResult::Yes);
  form = Load();
  EXPECT_TRUE(t.dialogs().MessageTexts().isEmpty()) << "kept once is enough";
  EXPECT_EQ(Recordings(t.root() / "DATAFILE"), std::vector<std::string>{"remota.EGS"});
}

// Another suite on the same root records into Tempor1.XXX (a second lock holder stands
// for it): this window neither offers that file nor writes into it.
TEST_F(Form2RecoveryTest, ARunBesideAnotherSuitesRunRecordsIntoAFileOfItsOwn) {
  LeaveCutRun(1, "altra", 2);
  // The lock's name is that of the temporary file with .lock added. It stays held until this
  // object is destroyed at the end of the test.
  QLockFile otherSuite(QString::fromStdString(Data("Tempor1.XXX.lock").string()));
  ASSERT_TRUE(otherSuite.tryLock(0));
  StartInstrument();
  auto form = Load();
  EXPECT_TRUE(t.dialogs().MessageTexts().isEmpty()) << "a living program's run is no cut run";

  RecordRun(*form, "mia", "Mario", 3, [&] {
    EXPECT_TRUE(fs::exists(Temp(2)));
    // Appending to the first file during the run shows that the two do not mix: the block must not
    // turn up in mia.EGS, whose count is compared below.
    EXPECT_TRUE(AppendBlockToTemp(Temp(1), testing::SyntheticBlocks(1, 256)[0]));  // the other suite's block
  });
  const ReadBack mine = ReadRecording(Data("mia.EGS"));
  EXPECT_EQ(mine.subject, "Mario");
  EXPECT_EQ(mine.blocks.size(), static_cast<size_t>(form->BlockCount()));
  EXPECT_FALSE(fs::exists(Temp(2)));
  TempRecordingSummary other;
  // The other suite's file must survive Stop with its own header, while the file of this run is
  // removed.
  ASSERT_TRUE(ReadTempRecordingSummary(Temp(1), other));
  EXPECT_EQ(other.subject, "Niccol\xF2");
}

}  // namespace
}  // namespace velqor
