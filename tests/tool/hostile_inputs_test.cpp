// velqor-tool given what a careless script or a careful tester gives it: files it cannot
// read, names and texts that would act on a terminal, EDF files with one channel, slow
// signals or a record count that disagrees with their length. Every run ends at once with
// its exit status and a one-line message saying what it met.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <vector>

#include "recording_fixture.h"
#include "tool_run.h"

namespace velqor::testing {
namespace {

namespace fs = std::filesystem;
using HostileInputsTest = ToolFolderTest;

// A pipe nobody writes to would hold a reading tool for ever: every run is bounded.
constexpr unsigned kRunLimitSeconds = 20;

// A path as one shell word, whatever it holds but a quote.
[[maybe_unused]] std::string Word(const std::string& path) { return "'" + path + "'"; }

std::string Replaced(std::string text, const std::string& file) {
  text.replace(text.find('%'), 1, file);
  return text;
}

// A run's standard error holds one line, and no byte a terminal would act on.
::testing::AssertionResult OnePrintableLine(const std::string& err) {
  if (err.empty() || err.back() != '\n') return ::testing::AssertionFailure() << "no line: " << err;
  for (size_t i = 0; i + 1 < err.size(); ++i) {
    const auto c = static_cast<unsigned char>(err[i]);
    if (c < 0x20 || c == 0x7F) return ::testing::AssertionFailure() << "control byte " << int{c} << " in " << err;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(HostileInputsTest, EveryCommandRefusesAFileItCannotReadAtOnceWithItsReason) {
#ifdef _WIN32
  GTEST_SKIP() << "named pipes, file modes and link loops of a POSIX file system";
#else
  const std::string good = Write("GOOD.EGS", RecordingText(SyntheticBlocks(3, 256)));
  const std::string root = Path("root");
  struct Kind {
    std::string path, reason;
    bool unprivileged = false;
  };
  std::vector<Kind> kinds;
  kinds.push_back({Path("pipe.EGS"), "not a regular file (a named pipe)"});
  ASSERT_EQ(::mkfifo(kinds.back().path.c_str(), 0644), 0);
  kinds.push_back({Path("folder.EGS"), "not a regular file (a folder)"});
  fs::create_directory(kinds.back().path);
  kinds.push_back({Write("empty.EGS", ""), "empty file"});
  kinds.push_back({Write("locked.EGS", Read(good)), "Permission denied", true});
  fs::permissions(kinds.back().path, fs::perms::none);
  kinds.push_back({Path("loop.EGS"), "Too many levels of symbolic links"});
  fs::create_symlink("loop.EGS", kinds.back().path);
  kinds.push_back({Path("missing.EGS"), "No such file or directory"});

  std::vector<std::string> commands = {
      "analyze %",
      "analyze --factors % " + good,
      "feedback %",
      "longrec %",
      "pages %",
      "export % " + Path("out.edf"),
      "import % --channels 1,2 nuova --root " + root,
      "recover % nuova --root " + root,
      "bids " + Path("dataset") + " %",
  };
#ifdef VELQOR_TOOL_REPORTS
  commands.push_back("report % " + Path("out.png"));
#endif
  for (const Kind& kind : kinds) {
    for (const std::string& command : commands) {
      // bids takes folders too, and says what one holds (tested with it).
      std::error_code ec;
      if (command.rfind("bids", 0) == 0 && fs::is_directory(kind.path, ec)) continue;
      const std::string args = Replaced(command, kind.path);
      const ToolRun r = Tool(args, {kRunLimitSeconds, kind.unprivileged});
      if (r.status == kCannotDropPrivileges) {
        std::cout << "[ NOTE ] " << args << " not run: this test runs as root and cannot run the tool as nobody, "
                  << "so a file without read permission is readable\n";
        continue;
      }
      EXPECT_EQ(r.status, 2) << args;
      EXPECT_EQ(r.out, "") << args;
      EXPECT_EQ(r.err, "velqor-tool: " + kind.path + ": " + kind.reason + "\n") << args;
    }
  }
  EXPECT_FALSE(fs::exists(Path("out.edf")));
  EXPECT_FALSE(fs::exists(Path("out.png")));
  EXPECT_FALSE(fs::exists(root + "/DATAFILE/nuova.EGS"));
  EXPECT_FALSE(fs::exists(Path("dataset")));
  EXPECT_FALSE(fs::exists(Path("dataset.subjects.tsv")));
#endif
}

// Sparse files of 8 GiB that begin as their kind does: each is refused with its size
// before a byte of it is read, within an address space a fraction of the file's size.
TEST_F(HostileInputsTest, AFileFarLargerThanItsKindCanBeIsRefusedBeforeItIsRead) {
  constexpr unsigned long long kHuge = 8ull << 30;
  const std::string root = Path("root");
  struct Case {
    std::string name, start, command, kind, bound;
  };
  const Case cases[] = {
      {"Tempor1.XXX", "\"Rossi\",\"14/12/2026\",\"4canali\"\r\n", "recover % tagliata --root " + root,
       "a temporary recording", "8 MiB"},
      {"MARIO.FED.20261216-023105.edf.part", "VQRAW", "recover %", "a raw EEG journal", "1024 MiB"},
      {"BIG.EGS", "\"Rossi\",\"14/12/2026 V4\",\"2canali-128Hz\",1\r\n1,\"Nota: \"\r\n", "pages %",
       "an analysis recording", "16 MiB"},
      {"BIG.EGS", "\"Rossi\",\"14/12/2026 V4\",\"2canali-128Hz\",1\r\n1,\"Nota: \"\r\n", "analyze %",
       "an analysis recording", "16 MiB"},
      {"BIG.FED", "\"Rossi\",\"EEG-V7\",\"14/12/2026\"\r\n", "pages %", "a feedback recording", "1024 MiB"},
      {"BIG.CYB", "\"Version=3\",\"ROSSI\",\"14/12/2026\",2\r\n", "export % " + Path("out.csv"),
       "a long recording", "1024 MiB"},
  };
  for (const Case& c : cases) {
    const std::string file = Write(c.name, c.start);
    fs::resize_file(file, kHuge);
    const std::string args = Replaced(c.command, file);
    ToolLimits limits;
    limits.seconds = kRunLimitSeconds;
    limits.memoryBytes = 2ull << 30;
    const ToolRun r = Tool(args, limits);
    EXPECT_EQ(r.status, 2) << args << ": " << r.err;
    EXPECT_EQ(r.err, "velqor-tool: " + file + ": " + std::to_string(kHuge) + " bytes, far more than " + c.kind +
                         " holds (at most " + c.bound + ")\n")
        << args;
    fs::remove(file);
  }
  EXPECT_FALSE(fs::exists(root + "/DATAFILE/tagliata.EGS"));
  EXPECT_FALSE(fs::exists(Path("out.csv")));
}

TEST_F(HostileInputsTest, NamesAndTextsAreShownEscapedOnOneLine) {
  struct Case {
    std::string args, err;
  };
  // A line end, an escape sequence that clears the screen, a right-to-left override and
  // a byte that is not UTF-8, in a file name.
#ifndef _WIN32
  // (Windows file names hold no control characters and no byte that is not UTF-8.)
  const std::string odd = Write("a\nb\x1B[2J\xE2\x80\xAEgpj\xFF.EGS", "");
  const std::string oddShown = dir_.string() + "/a\\nb\\x1B[2J\\u202Egpj\\xFF.EGS";
#endif
  // A terminal's title command in a recording's format text.
  std::string titled = RecordingText(SyntheticBlocks(1, 256));
  titled.replace(titled.find("V4"), 2, "V9");
  titled.replace(titled.find("-128Hz"), 6, "\x1B]0;owned\x07");
  const std::string version = Write("TITLE.EGS", titled);
  const std::string blanks = Write("BLANK.TXT", "\r\n \r\n\t\r\n");
  const Case cases[] = {
#ifndef _WIN32
      {"analyze " + Word(odd), "velqor-tool: " + oddShown + ": empty file\n"},
      {"pages " + Word(odd), "velqor-tool: " + oddShown + ": empty file\n"},
#endif
      {"analyze " + version,
       "velqor-tool: " + version + ": version \"V9\" with format \"2canali\\x1B]0;owned\\x07\" holds no sample data "
       "this tool can read\n"},
      {"feedback " + blanks, "velqor-tool: " + blanks + ": no block, only blank lines\n"},
      {"longrec " + blanks, "velqor-tool: " + blanks + ": no block, only blank lines\n"},
  };
  for (const Case& c : cases) {
    const ToolRun r = Tool(c.args, {kRunLimitSeconds, false});
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_EQ(r.err, c.err) << c.args;
    EXPECT_TRUE(OnePrintableLine(r.err)) << c.args;
  }
}

// An EDF file written byte by byte, so that its header can say what a real file's would
// not: one signal, a slow one, a record count of -1, records cut short.
struct EdfSignal {
  std::string label;
  int samplesPerRecord = 256;  // records of one second
  std::string unit = "uV";
};

struct EdfFile {
  std::vector<EdfSignal> signals;
  int records = 10;
  std::string countField{};  // the header's record count as written; empty: records
  size_t cutBytes = 0;     // taken off the end
};

std::string Padded(const std::string& text, size_t width) {
  return text.substr(0, width) + std::string(width - std::min(width, text.size()), ' ');
}

std::string EdfBytes(const EdfFile& f) {
  const size_t n = f.signals.size();
  std::string h = Padded("0", 8) + Padded("X X X X", 80) + Padded("Startdate 01-JAN-2026 X X X", 80) + "01.01.26" +
                  "10.00.00" + Padded(std::to_string(256 * (n + 1)), 8) + Padded("", 44) +
                  Padded(f.countField.empty() ? std::to_string(f.records) : f.countField, 8) + Padded("1", 8) +
                  Padded(std::to_string(n), 4);
  const auto each = [&](auto field, size_t width) {
    for (const EdfSignal& s : f.signals) h += Padded(field(s), width);
  };
  each([](const EdfSignal& s) { return s.label; }, 16);
  each([](const EdfSignal&) { return std::string(); }, 80);
  each([](const EdfSignal& s) { return s.unit; }, 8);
  each([](const EdfSignal&) { return std::string("-3276.8"); }, 8);
  each([](const EdfSignal&) { return std::string("3276.7"); }, 8);
  each([](const EdfSignal&) { return std::string("-32768"); }, 8);
  each([](const EdfSignal&) { return std::string("32767"); }, 8);
  each([](const EdfSignal&) { return std::string(); }, 80);
  each([](const EdfSignal& s) { return std::to_string(s.samplesPerRecord); }, 8);
  each([](const EdfSignal&) { return std::string(); }, 32);
  std::string data;
  for (int r = 0; r < f.records; ++r)
    for (size_t s = 0; s < n; ++s)
      for (int i = 0; i < f.signals[s].samplesPerRecord; ++i) {
        const double t = r + static_cast<double>(i) / f.signals[s].samplesPerRecord;
        const double microvolts = 40 * std::sin(2 * 3.14159265358979 * (9.0 + s) * t);
        const auto v = static_cast<int16_t>(std::lround(microvolts * 10));
        data += static_cast<char>(v & 0xFF);
        data += static_cast<char>((v >> 8) & 0xFF);
      }
  const std::string bytes = h + data;
  return bytes.substr(0, bytes.size() - f.cutBytes);
}

TEST_F(HostileInputsTest, ImportTakesTwoEegChannelsAndTheWholeRecordsAndSaysWhatItRead) {
  const EdfSignal fp1{"Fp1"}, fp2{"Fp2"};
  struct Case {
    const char* name;
    EdfFile file;
    std::string channels;  // the --channels value, or none
    int status;
    std::string message;  // after "velqor-tool: ", % for the file; empty: none
    int blocks;           // of the recording written; 0: none written
  };
  const Case cases[] = {
      {"one", {{fp1}}, "", 2,
       "%: one EEG signal, Fp1, among its signals Fp1 (256 Hz); two channels are needed, or --channels Fp1,Fp1 "
       "to take it for both", 0},
      {"one_twice", {{fp1}}, "Fp1,Fp1", 0, "", 5},
      {"slow", {{fp1, {"Fp2", 1}}}, "Fp1,Fp2", 2,
       "%: signal Fp2 is sampled at 1 Hz, below the 64 Hz an EEG channel needs", 0},
      {"all_slow", {{{"Fp1", 1}, {"Fp2", 1}}}, "", 2,
       "%: no EEG signal among its signals Fp1 (1 Hz), Fp2 (1 Hz)", 0},
      {"slow_beside", {{fp1, {"Fp2", 1}}}, "", 2,
       "%: one EEG signal, Fp1, among its signals Fp1 (256 Hz), Fp2 (1 Hz); two channels are needed, or "
       "--channels Fp1,Fp1 to take it for both", 0},
      {"temperature", {{fp1, {"Temp", 256, "degC"}}}, "Fp1,Temp", 2, "%: signal Temp is not EEG (its unit is degC)", 0},
      {"annotations", {{fp1, {"EDF Annotations", 256, ""}}}, "1,2", 2,
       "%: signal EDF Annotations holds annotations, not EEG", 0},
      {"cut", {{fp1, fp2}, 10, "", 300}, "", 0,
       "%: the file ends inside record 10 of 10: its 9 whole records (9 s) read", 4},
      {"count_missing", {{fp1, fp2}, 10, "-1"}, "", 0,
       "%: the record count is -1 (a recording that was not closed): its 10 whole records (10 s) read", 5},
      {"count_missing_cut", {{fp1, fp2}, 10, "-1", 300}, "", 0,
       "%: the record count is -1 (a recording that was not closed): its 9 whole records (9 s) read", 4},
      {"count_short", {{fp1, fp2}, 10, "8"}, "", 0,
       "%: the header counts 8 records and the file holds 2048 bytes more: its 8 whole records (8 s) read", 4},
      {"first_record_cut", {{fp1, fp2}, 1, "", 300}, "", 2,
       "cannot read EDF file % (no whole record: the file ends inside record 1)", 0},
  };
  const std::string root = Path("root");
  for (const Case& c : cases) {
    const std::string edf = Write(std::string(c.name) + ".edf", EdfBytes(c.file));
    const std::string recording = root + "/DATAFILE/" + c.name + ".EGS";
    const ToolRun r = Tool("import " + edf + (c.channels.empty() ? "" : " --channels " + c.channels) + " " + c.name +
                               " --root " + root,
                           {kRunLimitSeconds, false});
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, c.message.empty() ? "" : "velqor-tool: " + Replaced(c.message, edf) + "\n") << c.name;
    EXPECT_EQ(fs::exists(recording), c.blocks > 0) << c.name;
    if (c.blocks == 0) continue;
    const ToolRun pages = Tool("pages " + recording);
    EXPECT_EQ(pages.out, "{\"kind\": \"EGS\", \"pages\": 1, \"records\": [" + std::to_string(c.blocks) +
                             "], \"read_error\": false, \"error_line\": null}\n")
        << c.name;
  }
  const ToolRun notEdf = Tool("import " + Write("R.EGS", RecordingText(SyntheticBlocks(1, 256))) + " x --root " + root);
  EXPECT_EQ(notEdf.status, 2);
  EXPECT_EQ(notEdf.err, "velqor-tool: cannot read EDF file " + Path("R.EGS") +
                            " (not an EDF file: it does not begin with an EDF or BDF version)\n");
}

}  // namespace
}  // namespace velqor::testing
