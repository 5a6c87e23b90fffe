// Many files through one analysis command: JSON Lines in input order, each the single
// run's JSON with its file, failures as errors while the others go on.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "batch_run.h"
#include "recording_fixture.h"
#include "tool_run.h"

namespace velqor::testing {
namespace {

using BatchTest = ToolFolderTest;

std::string Quoted(const std::string& text) {
  std::string q = "\"";
  for (char c : text) q += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
  return q + "\"";
}

// The line a batch gives for one file, made from its single run.
std::string ExpectedLine(const ToolRun& single, const std::string& file) {
  if (single.status == 0) return "{\"file\": " + Quoted(file) + ", " + single.out.substr(1);
  std::string error = single.err.substr(std::string("velqor-tool: ").size());
  error.pop_back();  // the line end
  return "{\"file\": " + Quoted(file) + ", \"error\": " + Quoted(error) + "}\n";
}

TEST_F(BatchTest, AnalyzeLinesEqualSingleRunsInInputOrder) {
  const std::string whole = RecordingText(SyntheticBlocks(8, 256, 3));
  size_t block4 = 0;
  for (int line = 0; line < 2 + 3 * 2; ++line) block4 = whole.find('\n', block4) + 1;
  std::string v9 = RecordingText(SyntheticBlocks(1, 256));
  v9.replace(v9.find("V4"), 2, "V9");
  const std::vector<std::string> files = {
      Write("citt\xc3\xa0.EGS", RecordingText(SyntheticBlocks(30, 256, 1))),  // names in UTF-8 stay as they are
      Write("DAMAGED.EGS", whole.substr(0, block4 + 700)),
      Path("mancant\xc3\xa8.EGS"),
      Write("B.EGS", RecordingText(SyntheticBlocks(12, 256, 2))),
      Write("V9.EGS", v9),
      Write("EMPTY.EGS", whole.substr(0, whole.find('\n', whole.find('\n') + 1) + 1)),
  };
  std::string expected, list;
  for (const std::string& f : files) {
    const ToolRun single = Tool("analyze --interval 2:9 " + f);
    expected += ExpectedLine(single, f);
    list += " " + f;
  }
  for (const char* jobs : {" --jobs 1", " --jobs 3", ""}) {
    const ToolRun r = Tool("analyze --interval 2:9" + list + jobs);
    EXPECT_EQ(r.status, 1) << jobs;
    EXPECT_EQ(r.err, "") << jobs;
    EXPECT_EQ(r.out, expected) << jobs;
  }
  EXPECT_NE(expected.find("\"read_error\": true"), std::string::npos);
  const std::string missing = Quoted(files[2]);
  EXPECT_NE(expected.find("\"file\": " + missing + ", \"error\": " + missing.substr(0, missing.size() - 1) + ": "),
            std::string::npos);
  EXPECT_EQ(Tool("analyze --jobs 2 " + files[0] + " " + files[3]).status, 0);
}

TEST_F(BatchTest, FeedbackAndLongRecordingGoOnPastAFailedFile) {
  struct Case {
    const char* command;
    int samples;
  };
  for (const Case& k : {Case{"feedback --protocol theta", kFeedbackSamples}, Case{"longrec --remove-artefacts", kBlockSamples}}) {
    SCOPED_TRACE(k.command);
    std::string shortLine = BlocksText(SyntheticBlocks(2, k.samples, 5), k.samples);
    shortLine.erase(shortLine.rfind(','));  // the last line lacks its last value
    const std::vector<std::string> files = {Write("one.txt", BlocksText(SyntheticBlocks(5, k.samples, 1), k.samples)),
                                            Write("short.txt", shortLine),
                                            Write("two.txt", BlocksText(SyntheticBlocks(3, k.samples, 2), k.samples))};
    std::string expected, list;
    for (const std::string& f : files) {
      expected += ExpectedLine(Tool(std::string(k.command) + " " + f), f);
      list += " " + f;
    }
    const ToolRun r = Tool(std::string(k.command) + " --jobs 2" + list);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, expected);
    EXPECT_NE(expected.find("short.txt\", \"error\": "), std::string::npos);
  }
}

TEST_F(BatchTest, MalformedJobsIsAnError) {
  const std::string a = Write("A.EGS", RecordingText(SyntheticBlocks(1, 256)));
  for (const char* jobs : {"0", "x", "-1"}) {
    const ToolRun r = Tool("analyze --jobs " + std::string(jobs) + " " + a + " " + a);
    EXPECT_EQ(r.status, 2) << jobs;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("--jobs"), std::string::npos);
  }
}

// While an early file is slow, the other workers run only a few files ahead of the
// printing: the lines held stay bounded whatever the number of files, and every line
// still comes out, in order.
TEST(RunBatchTest, WorkersStayAFewFilesAheadOfTheSlowFileBeingPrinted) {
  std::vector<std::string> files;
  for (int i = 0; i < 40; ++i) files.push_back("F" + std::to_string(i));
  std::atomic<int> startedWhileFirstRuns{0};
  std::atomic<bool> firstRunning{true};
  int startedBeforeFirstEnded = 0;
  const SingleRun run = [&](const std::string& file, OutputSpool& out, std::string&) {
    if (file == "F0") {
      // Time for the other worker to run ahead as far as it is let.
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      startedBeforeFirstEnded = startedWhileFirstRuns.load();
      firstRunning = false;
    } else if (firstRunning) {
      ++startedWhileFirstRuns;
    }
    out.Append("{\"n\": " + file.substr(1) + "}\n");
    return 0;
  };
  std::FILE* printed = std::tmpfile();
  ASSERT_NE(printed, nullptr);
  EXPECT_EQ(RunBatch(files, 2, run, printed), 0);
  EXPECT_LE(startedBeforeFirstEnded, 3) << "two workers: at most four lines wait, the slow one's included";
  std::rewind(printed);
  std::string all(4096, '\0');
  all.resize(std::fread(all.data(), 1, all.size(), printed));
  std::fclose(printed);
  std::string expected;
  for (const std::string& f : files) expected += "{\"file\": \"" + f + "\", \"n\": " + f.substr(1) + "}\n";
  EXPECT_EQ(all, expected);
}

std::string Printed(OutputSpool& spool) {
  std::FILE* f = std::tmpfile();
  EXPECT_TRUE(spool.WriteTo(f));
  std::rewind(f);
  std::string all(1 << 16, '\0');
  all.resize(std::fread(all.data(), 1, all.size(), f));
  std::fclose(f);
  return all;
}

// A line longer than the spool's memory goes partly to a temporary file; it comes out
// whole and in order, the lead in place of its first byte, whether it spilled or not.
TEST(OutputSpoolTest, ALineComesOutWholeWhereverItWasHeld) {
  for (const size_t limit : {size_t{8} << 20, size_t{16}, size_t{1}}) {
    OutputSpool spool(limit);
    std::string expected = "{\"file\": \"A\", ";
    std::string room = spool.TakeRoom();
    room = "{\"ticks\": [";
    ASSERT_TRUE(spool.Adopt(std::move(room)));
    expected += "\"ticks\": [";
    for (int t = 0; t < 50; ++t) {
      const std::string piece = (t ? ", " : "") + std::to_string(t * 37);
      ASSERT_TRUE(spool.Append(piece));
      expected += piece;
    }
    ASSERT_TRUE(spool.Adopt("]}\n"));
    expected += "]}\n";
    spool.Lead("{\"file\": \"A\", ", 1);
    EXPECT_EQ(Printed(spool), expected) << limit;
    spool.Clear();
    ASSERT_TRUE(spool.Adopt("{}\n"));
    EXPECT_EQ(Printed(spool), "{}\n") << limit << ": nothing of the earlier line is left";
  }
}

}  // namespace
}  // namespace velqor::testing
