// velqor-tool given what a careless script or a careful tester gives it: files it cannot
// read, names and texts that would act on a terminal. Every run ends at once with its exit
// status and a one-line message saying what it met.
#include <sys/stat.h>
#include <unistd.h>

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
std::string Word(const std::string& path) { return "'" + path + "'"; }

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
  };
#ifdef VELQOR_TOOL_REPORTS
  commands.push_back("report % " + Path("out.png"));
#endif
  for (const Kind& kind : kinds) {
    for (const std::string& command : commands) {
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
}

TEST_F(HostileInputsTest, NamesAndTextsAreShownEscapedOnOneLine) {
  struct Case {
    std::string args, err;
  };
  // A line end, an escape sequence that clears the screen, a right-to-left override and
  // a byte that is not UTF-8, in a file name.
  const std::string odd = Write("a\nb\x1B[2J\xE2\x80\xAEgpj\xFF.EGS", "");
  const std::string oddShown = dir_.string() + "/a\\nb\\x1B[2J\\u202Egpj\\xFF.EGS";
  // A terminal's title command in a recording's format text.
  std::string titled = RecordingText(SyntheticBlocks(1, 256));
  titled.replace(titled.find("V4"), 2, "V9");
  titled.replace(titled.find("-128Hz"), 6, "\x1B]0;owned\x07");
  const std::string version = Write("TITLE.EGS", titled);
  const std::string blanks = Write("BLANK.TXT", "\r\n \r\n\t\r\n");
  const Case cases[] = {
      {"analyze " + Word(odd), "velqor-tool: " + oddShown + ": empty file\n"},
      {"pages " + Word(odd), "velqor-tool: " + oddShown + ": empty file\n"},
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

}  // namespace
}  // namespace velqor::testing
