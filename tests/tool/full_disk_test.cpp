// A full disk under every command that writes a file: the command fails with status 1
// and one line naming the file and the reason, leaves no file behind (neither the target
// nor a temporary one), and a retry with room writes the whole file.
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "analysis/long_recording_block.h"
#include "eeg_window/egs_recording.h"
#include "feedback/fed_file.h"
#include "longrec/cyb_file.h"
#include "recording_fixture.h"
#include "tool_run.h"

namespace velqor::testing {
namespace {

namespace fs = std::filesystem;
using FullDiskTest = ToolFolderTest;

std::set<std::string> FilesUnder(const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (!e.is_directory()) files.insert(e.path().string());
  return files;
}

std::string FeedbackText() {
  FedPage page;
  page.subject = "ROSSI";
  page.date = "14/12/2026";
  page.protocolName = "Alpha Rhythm";
  page.threshold = 4.5f;
  page.feedbackValues.assign(41, 2.5f);
  page.synchronyValues.assign(41, FixedDecimal::FromRaw(1500));
  return FedPageText(page);
}

std::string LongRecordingText() {
  auto s = std::make_unique<LongRecordingStores>();
  std::string text = CybHeaderText("ROSSI", "14/12/2026");
  for (int k = 1; k <= 40; ++k) {
    for (int col = 1; col <= kTrendColumns; ++col) s->TrendTable[1][col] = FixedDecimal::FromRaw(k * 1000 + col);
    text += CybRecordText(*s, 1, kNoNote);
  }
  return text;
}

struct WritingCommand {
  const char* name;
  std::string args;
  std::string target;  // the file it writes
};

TEST_F(FullDiskTest, AFailedWriteLeavesNothingAndSaysWhyAndARetryWritesTheWholeFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file size limit to fill a disk with";
#endif
  const auto blocks = SyntheticBlocks(6, 256);
  const std::string recording = Write("REC.EGS", RecordingText(blocks));
  const std::string feedback = Write("S.FED", FeedbackText());
  const std::string longRecording = Write("L.CYB", LongRecordingText());
  const std::string edf = Path("in.edf");
  ASSERT_EQ(Tool("export " + recording + " " + edf).status, 0);
  const fs::path cutRun = dir_ / "Tempor1.XXX";
  ASSERT_TRUE(CreateTempRecording(cutRun, "ROSSI", "14/12/2026"));
  for (const SampleBlock& b : blocks) ASSERT_TRUE(AppendBlockToTemp(cutRun, b));
  const std::string data = Path("root") + "/DATAFILE/";

  std::vector<WritingCommand> commands = {
      {"export to EDF+", "export " + recording + " " + Path("out.edf"), Path("out.edf")},
      {"export a feedback file", "export " + feedback + " " + Path("s.csv"), Path("s.csv")},
      {"export a long recording", "export " + longRecording + " " + Path("l.csv"), Path("l.csv")},
      {"import", "import " + edf + " --channels C1,C2 importata --root " + Path("root"), data + "importata.EGS"},
      {"recover", "recover " + cutRun.string() + " salvata --root " + Path("root"), data + "salvata.EGS"},
  };
#ifdef VELQOR_TOOL_REPORTS
  commands.push_back({"report as PDF", "report " + recording + " " + Path("r.pdf"), Path("r.pdf")});
  commands.push_back({"report as PNG", "report " + recording + " " + Path("r.png"), Path("r.png")});
#endif

  for (const WritingCommand& c : commands) {
    SCOPED_TRACE(c.name);
    ToolRun r = Tool(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto size = static_cast<long long>(fs::file_size(c.target));
    fs::remove(c.target);

    // Nothing fits; the disk fills in the middle; only the last byte is missing (the
    // write a writer's own close or final flush makes).
    for (const long long room : {0LL, size / 2, size - 1}) {
      SCOPED_TRACE("room for " + std::to_string(room) + " of " + std::to_string(size) + " bytes");
      const std::set<std::string> before = FilesUnder(dir_);
      r = ToolOnFullDisk(c.args, room);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "velqor-tool: " + c.target + ": cannot be written (File too large)\n");
      EXPECT_EQ(r.out, "");
      const std::set<std::string> after = FilesUnder(dir_);
      EXPECT_EQ(after, before);
      // A leftover would turn the next case into a refusal.
      for (const std::string& f : after)
        if (before.count(f) == 0) fs::remove(f);
    }

    r = Tool(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_TRUE(fs::exists(c.target));
    EXPECT_EQ(static_cast<long long>(fs::file_size(c.target)), size);
  }
}

}  // namespace
}  // namespace velqor::testing
