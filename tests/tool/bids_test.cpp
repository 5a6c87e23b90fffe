#if VELQOR_HAVE_EDFLIB && !defined(_WIN32)
// velqor-tool bids: a dataset from a recording, a feedback run's raw EEG and a long
// recording's, checked by the BIDS validator and by MNE, and searched for the names.
#include <edflib.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "common/item_file.h"
#include "shell_command.h"
#include "edf/edf_write.h"
#include "tool_run.h"

namespace velqor::testing {
namespace {

namespace fs = std::filesystem;

// Two subjects: one with an accent (Latin-1 in the recording, plain ASCII in the long
// recording's EDF header, as EDF headers allow), each named in a note of another file.
const char kAccented[] = "Niccol\xf2 Rossi";  // Latin-1
// The same name in UTF-8, the form used in the feedback run's note and expected in the table of
// names.
const char kAccentedUtf8[] = "Niccol\xc3\xb2 Rossi";
// The other files' notes spell this one differently, in capitals and with an underscore in small
// letters, so a search for the exact spelling alone would miss both.
const char kPlain[] = "Anna Bianchi";

// A recording of three blocks; notes (Windows-1252) on blocks 1, 2...
std::string RecordingFileOf(const char* subject, const std::vector<std::string>& notes) {
  ItemWriter w;
  w.Text(subject).Text("15/12/2026 V4").Text("2canali-128Hz").Whole(static_cast<int64_t>(notes.size())).EndLine();
  for (size_t n = 0; n < notes.size(); ++n) w.Whole(static_cast<int64_t>(n + 1)).Text(notes[n]).EndLine();
  std::string text = w.Take();
  for (int b = 1; b <= 3; ++b)
    for (int c = 1; c <= 2; ++c) {
      ItemWriter line;
      for (int i = 1; i <= 256; ++i) line.Whole((b * 31 + c * 7 + i * 5) % 256);
      text += line.EndLine().Take();
    }
  return text;
}

std::string RecordingFile() { return RecordingFileOf(kAccented, {"Nota: ", "ANNA BIANCHI accanto"}); }

// One signal of a raw file. The physical and digital limits together set its scale: -128 to 127 uV
// over -1280 to 1270 makes one digital step 0.1 uV.
struct RawSignal {
  const char* label;
  const char* unit;
  int samplesPerRecord;
  double physMin, physMax;
  int digMin, digMax;
};

// The onset is in seconds from the start of the file; WriteRawFile turns it into EDFlib's units.
struct RawAnnotation {
  double onset;
  std::string text;  // UTF-8
};

// A raw EEG file as the windows keep it: C1 and C2 in microvolts, the window's values
// one sample a record, the session's events as annotations.
void WriteRawFile(const std::string& path, int recordTenMicroseconds, const std::vector<RawSignal>& signals,
                  int records, const std::string& patient, const std::string& recordingField,
                  const std::vector<RawAnnotation>& annotations, const std::vector<int>& lastSignalValues) {
  EdfFile f;
  f.recordTicks = recordTenMicroseconds * 100LL;
  f.records = records;
  f.year = 2026, f.month = 12, f.day = 16, f.hour = 2, f.minute = 31;
  f.patientName = patient;
  f.recordingAdditional = recordingField;
  for (size_t s = 0; s < signals.size(); ++s) {
    const RawSignal& k = signals[s];
    EdfSignal sig;
    sig.label = k.label, sig.unit = k.unit, sig.samplesPerRecord = k.samplesPerRecord;
    sig.physicalMin = k.physMin, sig.physicalMax = k.physMax, sig.digitalMin = k.digMin, sig.digitalMax = k.digMax;
    for (int r = 0; r < records; ++r)
      for (int i = 0; i < k.samplesPerRecord; ++i)
        sig.digital.push_back(s + 1 == signals.size() ? lastSignalValues[r]
                                                      : k.digMin + static_cast<int>((r * 97 + s * 13 + i * 41) % 2550));
    f.dataSignals.push_back(std::move(sig));
  }
  for (const RawAnnotation& a : annotations) f.notes.push_back({EdfTicksOfSeconds(a.onset), -1, a.text});
  ASSERT_TRUE(WriteEdf(path, f));
}

// 128 samples a record suits the one-second records of a feedback run; the long recording changes
// the number in its own copies.
constexpr RawSignal kC1{"C1", "uV", 128, -128, 127, -1280, 1270};
constexpr RawSignal kC2{"C2", "uV", 128, -128, 127, -1280, 1270};

// Five one-second records, so C1 and C2 hold 640 samples each and the other three signals five.
// Two files are written from this with equal content, and only their names tell the runs apart.
void WriteFeedbackRaw(const std::string& path) {
  // Reward 0 1 1 0 1: two rewards, at 1 s for 2 s and at 4 s for 1 s.
  WriteRawFile(path, 100000,
               {kC1, kC2, {"Feedback", "uV", 1, 0, 1000, 0, 10000}, {"Threshold", "uV", 1, 0, 1000, 0, 10000},
                {"Reward", "", 1, 0, 1, 0, 1}},
               5, kPlain, "2canali-128Hz ANNA.FED",
               {{0, "Page 1"}, {0, "Recording on"}, {0, "Protocol: Alpha"}, {0, "Threshold: 12.5"},
                // Longer than an annotation's 40 bytes, the name across the cut.
                {2, std::string("Note: durante la prova saluta ") + kAccentedUtf8}, {5, "Recording off"}},
               {0, 1, 1, 0, 1});
}

// Three two-second records. The EEG needs 256 samples in each to stay at 128 Hz, while one
// Synchrony value a record makes 0.5 Hz. Its digital 100, 500 and 900 stand for 10, 50 and 90 %.
// The patient is written without the accent and must still become the same subject as in the
// recording.
void WriteLongRecordingRaw(const std::string& path) {
  RawSignal c1 = kC1, c2 = kC2;
  c1.samplesPerRecord = c2.samplesPerRecord = 256;
  WriteRawFile(path, 200000, {c1, c2, {"Alpha mean", "uV", 1, 0, 100, 0, 10000}, {"Synchrony", "%", 1, 0, 100, 0, 1000}},
               3, "Niccolo Rossi", "2canali-128Hz NOTTE.CYB",
               {{0, "Page 1"}, {0, "Recording on"}, {2, "Note: anna_bianchi chiama"}, {6, "Recording off"}},
               {100, 500, 900});
}

// Every form in which a name could leak: the letter case is ignored by the search.
std::vector<std::string> NameForms() {
  std::vector<std::string> forms;
  // The loop variable is a copy, so each name is stored first as it is and then with underscores,
  // the way EDF+ header fields write spaces. Four names give eight forms.
  for (std::string name : {std::string(kAccented), std::string(kAccentedUtf8), std::string("Niccolo Rossi"),
                           std::string(kPlain)}) {
    forms.push_back(name);
    std::replace(name.begin(), name.end(), ' ', '_');
    forms.push_back(name);
  }
  return forms;
}

std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for negative values, which the bytes of accented
  // letters are where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}


std::vector<std::string> EdfFiles(const fs::path& dataset) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dataset))
    if (e.path().extension() == ".edf") files.push_back(e.path().string());
  // Directory iteration has no fixed order; sorting makes the list the same on every run.
  std::sort(files.begin(), files.end());
  return files;
}

// Gives each test a DATAFILE folder with one recording, two feedback runs and one long recording
// of two people, plus a file that a dataset must pass over.
class BidsTest : public ToolFolderTest {
 protected:
  void SetUp() override {
    ToolFolderTest::SetUp();
    fs::create_directories(dir_ / "DATAFILE");
    Write("DATAFILE/NICCOLO.EGS", RecordingFile());
    WriteFeedbackRaw(Path("DATAFILE/ANNA.FED.20261216-023100.edf"));
    // A second run begun in the same second: the writer adds "-2", and it is run 2.
    WriteFeedbackRaw(Path("DATAFILE/ANNA.FED.20261216-023100-2.edf"));
    // This file and the recording belong to one person but to different days, which gives that
    // subject two sessions.
    WriteLongRecordingRaw(Path("DATAFILE/NOTTE.CYB.20261216-230000.edf"));
    Write("DATAFILE/ANNA.FED", "not a dataset's file: a folder gives only its recordings and raw files");
  }
  // The dataset made from the three files, once per test.
  ToolRun MakeDataset() { return Tool("bids " + Path("out") + " " + Path("DATAFILE")); }
};

TEST_F(BidsTest, DatasetHoldsEverySessionUnderNumberedSubjectsAndNoName) {
  const ToolRun r = MakeDataset();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("\"subjects\": 2, \"sessions\": 3, \"files\": 4}"), std::string::npos) << r.out;

  const fs::path out = Path("out");
  for (const char* file :
       {"dataset_description.json", "participants.tsv", "participants.json", "README", "events.json",
        "sub-01/ses-20261216/eeg/sub-01_ses-20261216_task-feedback_run-1_eeg.edf",
        "sub-01/ses-20261216/eeg/sub-01_ses-20261216_task-feedback_run-2_events.tsv",
        "sub-01/ses-20261216/sub-01_ses-20261216_scans.tsv",
        "sub-02/ses-20261215/eeg/sub-02_ses-20261215_task-analysis_eeg.edf",
        "sub-02/ses-20261215/eeg/sub-02_ses-20261215_task-analysis_channels.tsv",
        "sub-02/ses-20261216/eeg/sub-02_ses-20261216_task-longrecording_eeg.json"})
    EXPECT_TRUE(fs::is_regular_file(out / file)) << file;
  EXPECT_EQ(Read((out / "participants.tsv").string()), "participant_id\nsub-01\nsub-02\n");

  // Rewards as runs of blocks, the note's name as the subject's identifier, and the page,
  // protocol and threshold as they were.
  const std::string events =
      Read((out / "sub-01/ses-20261216/eeg/sub-01_ses-20261216_task-feedback_run-1_events.tsv").string());
  for (const char* row : {"onset\tduration\ttrial_type\tvalue\n", "0\t0\tpage_start\t1\n", "0\t0\tprotocol\tAlpha\n",
                          "0\t0\tthreshold\t12.5\n", "1\t2\treward\tn/a\n", "2\t0\tnote\tdurante la prova saluta sub-02\n",
                          "4\t1\treward\tn/a\n", "5\t0\trecording_off\tn/a\n"})
    EXPECT_NE(events.find(row), std::string::npos) << row << " in\n" << events;
  EXPECT_NE(Read((out / "sub-02/ses-20261215/eeg/sub-02_ses-20261215_task-analysis_events.tsv").string())
                .find("2\t0\tnote\tsub-01 accanto\n"),
            std::string::npos);
  const std::string channels =
      Read((out / "sub-02/ses-20261216/eeg/sub-02_ses-20261216_task-longrecording_channels.tsv").string());
  EXPECT_NE(channels.find("C2\tEEG\tuV\t128\tgood\n"), std::string::npos) << channels;
  EXPECT_NE(channels.find("Synchrony\tMISC\t%\t0.5\tgood\n"), std::string::npos) << channels;

  // No name in any byte of any file, in any letter case, and none of the source's names.
  for (const auto& e : fs::recursive_directory_iterator(out)) {
    if (!e.is_regular_file()) continue;
    const std::string content = Lower(Read(e.path().string()));
    for (const std::string& name : NameForms())
      EXPECT_EQ(content.find(Lower(name)), std::string::npos) << name << " in " << e.path();
    for (const char* surname : {"rossi", "bianchi"})  // a name cut in two would leave one
      EXPECT_EQ(content.find(surname), std::string::npos) << surname << " in " << e.path();
    for (const char* source : {"niccolo.egs", "anna.fed", "notte.cyb", "datafile"})
      EXPECT_EQ(content.find(source), std::string::npos) << source << " in " << e.path();
  }
  // The names are beside the dataset, with the files they came from.
  const std::string mapping = Read(Path("out.subjects.tsv"));
  EXPECT_NE(mapping.find(std::string("sub-01\t") + kPlain + "\t" + Path("DATAFILE/ANNA.FED.20261216-023100.edf") +
                         "\tsub-01/ses-20261216/eeg/sub-01_ses-20261216_task-feedback_run-1_eeg.edf\n"),
            std::string::npos) << mapping;
  EXPECT_NE(mapping.find(Path("DATAFILE/ANNA.FED.20261216-023100-2.edf") +
                         "\tsub-01/ses-20261216/eeg/sub-01_ses-20261216_task-feedback_run-2_eeg.edf\n"),
            std::string::npos) << mapping;
  EXPECT_NE(mapping.find(std::string("sub-02\t") + kAccentedUtf8 + "\t" + Path("DATAFILE/NICCOLO.EGS")),
            std::string::npos) << mapping;

  // The samples as they were, the subject's identifier as the patient, the start kept.
  const std::string copy = (out / "sub-01/ses-20261216/eeg/sub-01_ses-20261216_task-feedback_run-1_eeg.edf").string();
  edf_hdr_struct a{}, b{};
  // EDFlib answers 0 on success and gives the handle in the header.
  ASSERT_EQ(edfopen_file_readonly(Path("DATAFILE/ANNA.FED.20261216-023100.edf").c_str(), &a, EDFLIB_READ_ALL_ANNOTATIONS), 0);
  ASSERT_EQ(edfopen_file_readonly(copy.c_str(), &b, EDFLIB_READ_ALL_ANNOTATIONS), 0);
  const int ha = a.handle, hb = b.handle;
  EXPECT_EQ(std::string(b.patient_name), "sub-01");
  EXPECT_EQ(b.edfsignals, a.edfsignals);
  EXPECT_EQ(b.datarecords_in_file, a.datarecords_in_file);
  EXPECT_EQ(a.annotations_in_file, 6) << "the long note whole";
  EXPECT_EQ(b.annotations_in_file, 6);
  EXPECT_EQ(b.starttime_hour * 60 + b.starttime_minute, 2 * 60 + 31);
  for (int s = 0; s < a.edfsignals; ++s) {
    std::vector<int> va(static_cast<size_t>(a.signalparam[s].smp_in_file)), vb(va.size());
    EXPECT_EQ(edfread_digital_samples(ha, s, static_cast<int>(va.size()), va.data()), static_cast<int>(va.size()));
    EXPECT_EQ(edfread_digital_samples(hb, s, static_cast<int>(vb.size()), vb.data()), static_cast<int>(vb.size()));
    EXPECT_EQ(va, vb) << "signal " << s;
    EXPECT_EQ(a.signalparam[s].phys_max, b.signalparam[s].phys_max);
  }
  edfclose_file(ha);
  edfclose_file(hb);
}

TEST_F(BidsTest, DatasetPassesTheBidsValidator) {
  std::string out;
  // The file is looked for first, so node is not started without it. A machine lacking either one
  // skips the test and does not fail it.
  if (!fs::exists(VELQOR_BIDS_VALIDATOR) || Shell("node --version", out) != 0)
    GTEST_SKIP() << "no bids-validator at " VELQOR_BIDS_VALIDATOR " (scripts/deps.sh installs it) or no node";
  const ToolRun r = MakeDataset();
  ASSERT_EQ(r.status, 0) << r.err;
  // It exits with 1 on an error, 0 when there are at most warnings.
  EXPECT_EQ(Shell(std::string(VELQOR_BIDS_VALIDATOR) + " " + Path("out"), out), 0) << out;
}

// Opens every EDF with an independent reader and compares channel names, rate and length with what
// the fixture wrote.
TEST_F(BidsTest, MneReadsEveryEdfOfTheDataset) {
  std::string out;
  if (Shell("/usr/bin/python3 -c 'import mne'", out) != 0)
    GTEST_SKIP() << "no MNE for /usr/bin/python3 (Debian's python3-mne; scripts/deps.sh installs it)";
  const ToolRun r = MakeDataset();
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> files = EdfFiles(Path("out"));
  ASSERT_EQ(files.size(), 4u);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    // The Python code stands in single quotes for the shell, so it may use only double quotes
    // itself. The file's path follows unquoted and must hold no spaces.
    ASSERT_EQ(Shell("/usr/bin/python3 -c 'import sys, mne; r = mne.io.read_raw_edf(sys.argv[1], preload=True, "
                    "verbose=\"error\"); print(\",\".join(r.ch_names), r.info[\"sfreq\"], r.n_times)' " + file,
                    out),
              0)
        << out;
    // Lengths come from the fixture: 5 records of 128 samples make 640, and 3 records or blocks of
    // 256 make 768. MNE brings slower signals up to the highest rate, so one rate and one length
    // hold for all channels.
    const std::string expected = file.find("feedback") != std::string::npos ? "C1,C2,Feedback,Threshold,Reward 128.0 640"
                                 : file.find("longrecording") != std::string::npos ? "C1,C2,Alpha mean,Synchrony 128.0 768"
                                                                                    : "C1,C2 128.0 768";
    EXPECT_NE(out.find(expected), std::string::npos) << out;
  }
}

// Lists files and folders at every depth, by path only; a changed content does not show in it.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder)) names.push_back(e.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(BidsTest, RefusesWhatItCannotTakeAndWritesNothing) {
  fs::create_directories(dir_ / "full");
  Write("full/x", "x");
  fs::create_directories(dir_ / "taken");
  Write("taken.subjects.tsv", "");
  Write("NOTES.TXT", "note");
  fs::create_directories(dir_ / "empty-folder");
  struct Case {
    const char* what;
    std::string args;
    const char* message;
  };
  // Path puts the test folder before the whole argument string, which serves its first word, the
  // output place. The files after it therefore carry their full path already.
  for (const Case& k :
       {Case{"a folder with a file in it", "full " + Path("DATAFILE"), "already exists and is not an empty folder"},
        Case{"a file at the place", "NOTES.TXT " + Path("DATAFILE"), "already exists and is not an empty folder"},
        Case{"the names' table exists", "taken " + Path("DATAFILE"), "taken.subjects.tsv: already exists"},
        Case{"a file of another kind", "new " + Path("DATAFILE/NICCOLO.EGS") + " " + Path("NOTES.TXT"),
             "NOTES.TXT: not a recording"},
        Case{"a folder without recordings", "new " + Path("empty-folder"), "empty-folder: holds no recording"},
        Case{"a journal not yet turned into EDF", "new " + Path("DATAFILE/ANNA.FED.20261216-023100.edf.part"),
             "edf.part: not a recording"},
        Case{"no file", "new", "bids wants OUTDIR and at least one FILE"}}) {
    SCOPED_TRACE(k.what);
    // Taken anew for each case, so that an output folder or a table of names left behind is blamed
    // on the case that made it.
    const std::vector<std::string> before = Listing(dir_);
    const ToolRun r = Tool("bids " + Path(k.args));
    // Status 2 is a refusal before anything is written; a failure while writing gives 1, as in the
    // full disk test.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(k.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Listing(dir_), before);
  }
}

TEST_F(BidsTest, ASecondRunLeavesTheFirstDatasetAsItWas) {
  fs::create_directories(Path("out"));  // an empty folder is a free place
  ASSERT_EQ(MakeDataset().status, 0);
  const std::vector<std::string> files = Listing(Path("out"));
  // Read before the table is removed below; the check at the end that it is not empty shows that
  // the first run did write one.
  const std::string mapping = Read(Path("out.subjects.tsv"));
  const std::string description = Read(Path("out/dataset_description.json"));
  fs::remove(Path("out.subjects.tsv"));  // only the dataset stands in the way now
  const ToolRun again = MakeDataset();
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("already exists"), std::string::npos) << again.err;
  EXPECT_EQ(Listing(Path("out")), files);
  EXPECT_EQ(Read(Path("out/dataset_description.json")), description);
  // The refused run must not bring the table back, or it would describe a dataset that was never
  // made.
  EXPECT_FALSE(fs::exists(Path("out.subjects.tsv")));
  EXPECT_FALSE(mapping.empty());
}

TEST_F(BidsTest, ADamagedRecordingGivesItsWholeBlocksAndSaysSo) {
  std::string cut = RecordingFile();
  // The last line has 256 numbers and is far longer than 100 bytes, so the cut stays within block
  // 3. Blocks 1 and 2 remain whole, which makes the 4 s expected below.
  cut.resize(cut.size() - 100);  // into the last block's second channel
  const ToolRun r = Tool("bids " + Path("out") + " " + Write("CUT.EGS", cut));
  // Damage is reported on the error stream, yet the status stays 0 because a dataset was made.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("CUT.EGS: damaged after block 2"), std::string::npos) << r.err;
  EXPECT_NE(Read(Path("out/sub-01/ses-20261215/eeg/sub-01_ses-20261215_task-analysis_eeg.json"))
                .find("\"RecordingDuration\": 4,"),
            std::string::npos);
}

// A feedback copy shows the size: two channels of 640 two-byte samples are 2560 bytes and the
// header for five signals 1536, together 4096 before any annotation.
TEST_F(BidsTest, AFullDiskLeavesNoHalfDataset) {
  // Every EDF of the dataset is larger than this: the first one fails.
  const ToolRun r = ToolOnFullDisk("bids " + Path("out") + " " + Path("DATAFILE"), 4000);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("cannot be written"), std::string::npos) << r.err;
  // Looks for "out" anywhere in a name, so that the dataset, its table and any working name
  // containing it would all be noticed.
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find("out"), std::string::npos) << e.path();
}

// A name is found in every form a note may hold it: each part alone, in any order, in
// any letter case, with its accents composed or decomposed, and outside Latin-1 where
// the session file kept "?" for the letters its code page lacks.
TEST_F(BidsTest, NamesAreKeptOutInEveryForm) {
  fs::create_directories(dir_ / "NAMES");
  // sub-02, the accent in Windows-1252; its notes name both subjects (the other without
  // its accents, as a keyboard without them writes it).
  Write("NAMES/NICCOLO.EGS", RecordingFileOf(kAccented, {"Rossi da solo", "chiama NICCOL\xd2", "Lukasz Dvorak passa"}));
  // sub-01, kept as "?ukasz Dvo?ak" (Windows-1252 lacks the letters, EDF headers are ASCII),
  // its notes in UTF-8.
  const std::string nfd = "dvor\xcc\x8c" "a\xcc\x81k";  // dvořák decomposed
  WriteRawFile(Path("NAMES/LUKASZ.FED.20261216-023100.edf"), 100000, {kC1, kC2, {"Reward", "", 1, 0, 1, 0, 1}}, 3,
               "?ukasz Dvo?ak", "",
               {{0, "Note: \xc5\x81ukasz Dvo\xc5\x99\xc3\xa1k oggi"}, {0.5, "Note: " + nfd},
                {1, "Note: \xc5\x81UKASZ"}, {1.5, "Note: Dvo\xc5\x99\xc3\xa1k, \xc5\x81ukasz"},
                {2, "Note: Rossi Niccolo\xcc\x80 ha chiamato"}, {2.5, "Note: niccol\xc3\xb2"}, {2.75, "Note: ROSSI"}},
               {0, 1, 0});
  const ToolRun r = Tool("bids " + Path("out") + " " + Path("NAMES"));
  ASSERT_EQ(r.status, 0) << r.err;

  const fs::path eeg = Path("out/sub-01/ses-20261216/eeg");
  const std::string events = Read((eeg / "sub-01_ses-20261216_task-feedback_events.tsv").string());
  for (const char* row : {"0\t0\tnote\tsub-01 oggi\n", "0.5\t0\tnote\tsub-01\n", "1\t0\tnote\tsub-01\n",
                          "1.5\t0\tnote\tsub-01\n", "2\t0\tnote\tsub-02 ha chiamato\n", "2.5\t0\tnote\tsub-02\n",
                          "2.75\t0\tnote\tsub-02\n"})
    EXPECT_NE(events.find(row), std::string::npos) << row << " in\n" << events;
  const std::string notes =
      Read(Path("out/sub-02/ses-20261215/eeg/sub-02_ses-20261215_task-analysis_events.tsv"));
  for (const char* row : {"\tnote\tsub-02 da solo\n", "\tnote\tchiama sub-02\n", "\tnote\tsub-01 passa\n"})
    EXPECT_NE(notes.find(row), std::string::npos) << row << " in\n" << notes;
  // The EDF annotations as the events.
  EXPECT_NE(Read((eeg / "sub-01_ses-20261216_task-feedback_eeg.edf").string()).find("sub-02 ha chiamato"),
            std::string::npos);

  for (const auto& e : fs::recursive_directory_iterator(Path("out"))) {
    if (!e.is_regular_file()) continue;
    const std::string content = Lower(Read(e.path().string()));
    for (const char* piece : {"rossi", "niccol", "ukasz", "dvo", "\xc5\x81", "\xc5\x82"})
      EXPECT_EQ(content.find(piece), std::string::npos) << piece << " in " << e.path();
  }
  // The table beside the dataset gives the names in UTF-8.
  const std::string mapping = Read(Path("out.subjects.tsv"));
  EXPECT_NE(mapping.find("sub-01\t?ukasz Dvo?ak\t"), std::string::npos) << mapping;
  EXPECT_NE(mapping.find(std::string("sub-02\t") + kAccentedUtf8 + "\t"), std::string::npos) << mapping;
}

// The names' table is for the dataset's owner alone, and each of its rows stays one row
// of four cells whatever the names of the files it lists.
TEST_F(BidsTest, TheNamesTableIsPrivateAndItsRowsCannotBreak) {
  const std::string folder = "ODD\tfolder\nof \x1b[31mred";
  fs::create_directories(dir_ / folder);
  WriteFeedbackRaw(Path(folder + "/ANNA.FED.20261216-023100.edf"));
  Write(folder + "/NICCOLO.EGS", RecordingFile());
  const ToolRun r = Tool("bids " + Path("out") + " '" + Path(folder) + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  struct stat st {};
  ASSERT_EQ(::stat(Path("out.subjects.tsv").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string mapping = Read(Path("out.subjects.tsv"));
  EXPECT_EQ(mapping.find('\x1b'), std::string::npos) << mapping;
  size_t rows = 0;
  for (size_t at = 0; at < mapping.size(); ++rows) {
    const size_t end = mapping.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(std::count(mapping.begin() + static_cast<long>(at), mapping.begin() + static_cast<long>(end), '\t'), 3)
        << mapping.substr(at, end - at);
    at = end + 1;
  }
  EXPECT_EQ(rows, 3u) << mapping;
  EXPECT_NE(mapping.find("ODD\\tfolder\\nof \\x1B[31mred/ANNA.FED"), std::string::npos) << mapping;
}

// A signal while the dataset is made leaves nothing of it: no hidden folder, no table.
TEST_F(BidsTest, ASignalMidwayLeavesNothingBehind) {
  fs::create_directories(dir_ / "MANY");
  WriteFeedbackRaw(Path("MANY/A0.FED.20261216-023100.edf"));
  for (int i = 1; i < 200; ++i)
    fs::copy_file(Path("MANY/A0.FED.20261216-023100.edf"), Path("MANY/A" + std::to_string(i) + ".FED.20261216-023100.edf"));
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    const std::string out = Path("out"), many = Path("MANY");
    char* argv[] = {const_cast<char*>(VELQOR_TOOL_PATH), const_cast<char*>("bids"), const_cast<char*>(out.c_str()),
                    const_cast<char*>(many.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, VELQOR_TOOL_PATH, nullptr, nullptr, argv, environ), 0);
    // Once the hidden folder holds a session's files, the signal.
    bool seen = false;
    int status = 0;
    for (int wait = 0; !seen && wait < 20000 && ::waitpid(pid, &status, WNOHANG) == 0; ++wait) {
      for (const auto& e : fs::directory_iterator(dir_))
        seen = seen || (e.path().filename().string().rfind(".out.part-", 0) == 0 && fs::exists(e.path() / "sub-01"));
      if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(seen) << "the dataset was made before a signal could come";
    ::kill(pid, signal);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    for (const auto& e : fs::directory_iterator(dir_))
      EXPECT_EQ(e.path().filename().string().find("out"), std::string::npos) << e.path();
  }
}

}  // namespace
}  // namespace velqor::testing
#else
#include <gtest/gtest.h>

// The dataset tests read back with EDFlib, run the validator and MNE, and send POSIX signals: none is there on Windows.
TEST(BidsTest, DatasetWithOutsideCheckers) { GTEST_SKIP() << "the dataset tests read back with EDFlib, run the validator and MNE, and send POSIX signals: none is there on Windows"; }
#endif
