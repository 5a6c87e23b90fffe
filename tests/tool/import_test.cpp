// velqor-tool import: other programs' EDF recordings become analysis recordings.
#include <cmath>
#include <filesystem>

#include "common/item_file.h"
#include "recording_fixture.h"
#include "tool_run.h"

namespace velqor::testing {
namespace {

namespace fs = std::filesystem;
using ImportTest = ToolFolderTest;

// The tests drive the import command through the tool itself and judge it by exit status, messages
// and the recording left under root/DATAFILE. One takes a real EDF file and reads the written
// samples back. Another sends a hand-made recording through export and then import, so that text,
// notes and length can be compared with what went in. The last gives arguments that have to be
// refused. The counter here turns a per-block JSON key in the analysis output into a number of
// blocks.
size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++count;
  return count;
}

TEST_F(ImportTest, RealEegImportedAndAnalysedBlockByBlock) {
  const fs::path edf = fs::path(VELQOR_EEG_DATA) / "Subject00_2.edf";
  if (!fs::exists(edf)) GTEST_SKIP() << "no " << edf;
  const std::string root = Path("root");
  ToolRun r = Tool("import " + edf.string() + " --channels Fp1,Fp2 calcolo --root " + root);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::string recording = root + "/DATAFILE/calcolo.EGS";
  ASSERT_TRUE(fs::exists(recording));
  // Exactly one entry in the folder means that no temporary file stayed beside the recording.
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(root + "/DATAFILE"), {}).size(), 1u);

  // 62 s at 128 Hz: 31 whole blocks of 256 samples.
  r = Tool("analyze --samples " + recording);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"version\": \"V4\", \"date\": "), std::string::npos) << r.out.substr(0, 200);
  EXPECT_NE(r.out.find("\"channels\": 2"), std::string::npos);
  EXPECT_NE(r.out.find("\"read_error\": false"), std::string::npos);
  EXPECT_NE(r.out.find("\"block_total\": 31,"), std::string::npos);
  EXPECT_EQ(Count(r.out, "\"mains_level\""), 31u);
  EXPECT_NE(r.out.find("\"commentary\": {\"classes\""), std::string::npos);

  // The samples are the instrument's bytes: whole numbers around the zero line.
  std::string content = Read(recording);
  // The items come in file order: three header texts, the note count, a block number and a text
  // for each note, then samples up to the end. The notes have to be consumed although nothing
  // checks them, or their items would be taken for samples.
  ItemReader items(content);
  std::string text;
  int64_t notes = 0;
  ASSERT_TRUE(items.ReadText(text) && items.ReadText(text) && items.ReadText(text) && items.ReadInt(notes));
  int64_t block = 0;
  for (int64_t n = 0; n < notes; ++n) ASSERT_TRUE(items.ReadInt(block) && items.ReadText(text));
  double sum = 0;
  int count = 0;
  float v = 0;
  // A failed read ends this loop just as the end of the file does. Only the exact count below, 31
  // * 2 * 256 = 15872, tells a complete read from one that stopped early.
  while (!items.AtEnd() && items.ReadFloat(v)) {
    ASSERT_EQ(v, std::floor(v));
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 255.0f);
    sum += v;
    ++count;
  }
  EXPECT_EQ(count, 31 * 2 * 256);
  EXPECT_NEAR(sum / count, 128.0, 6.0);

  // Never over a recording of that name, whatever its letter case.
  const std::string before = Read(recording);
  // The second name differs in letter case and carries the extension, yet must be matched to
  // calcolo.EGS even where the file system tells the two apart.
  r = Tool("import " + edf.string() + " --channels Fp1,Fp2 CALCOLO.EGS --root " + root);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("already exists"), std::string::npos) << r.err;
  EXPECT_EQ(Read(recording), before);
}

TEST_F(ImportTest, AnnotationsBecomeNotesWithinTheFirst240Blocks) {
  ItemWriter w;
  w.Text("Anna").Text("03/07/2025 V4").Text("2canali-128Hz").Whole(3).EndLine();
  // Notes 1 and 7 fall within the 240 blocks kept and 243 beyond them, which gives the one
  // annotation reported as left out. Bytes 80 and 85 are the euro sign and the ellipsis in
  // Windows-1252.
  w.Whole(1).Text("inizio").EndLine().Whole(7).Text("occhi chiusi \x80\x85").EndLine().Whole(243).Text("oltre").EndLine();
  // RecordingText({}) is a header without blocks, so cutting its length off the full text leaves
  // just the 245 blocks to follow the header written above.
  const std::string egs = Write("LUNGA.EGS", w.Take() + RecordingText(SyntheticBlocks(245, 256)).substr(
                                                            RecordingText({}).size()));
  ToolRun r = Tool("export " + egs + " " + Path("lunga.edf"));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string root = Path("root");
  r = Tool("import " + Path("lunga.edf") + " --channels C1,C2 ritorno --root " + root);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("the first 240 blocks of 245 imported"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("1 annotations after the imported blocks left out"), std::string::npos) << r.err;
  r = Tool("analyze " + root + "/DATAFILE/ritorno.EGS");
  ASSERT_EQ(r.status, 0) << r.err;
  // Comparing with 0 anchors the match at the start of the output. The date keeps the space that
  // stood before V4, and the two Windows-1252 characters come out as UTF-8.
  EXPECT_EQ(r.out.rfind("{\"header\": {\"subject\": \"Anna\", \"version\": \"V4\", \"date\": \"03/07/2025 \", "
                        "\"channels\": 2, \"notes\": [[1, \"inizio\"], [7, \"occhi chiusi \xe2\x82\xac\xe2\x80\xa6\"]]}, \"read_error\": false",
                        0),
            0u)
      << r.out.substr(0, 300);
  EXPECT_NE(r.out.find("\"block_total\": 240,"), std::string::npos);
}

TEST_F(ImportTest, RefusalsWriteNothing) {
  const std::string egs = Write("R.EGS", RecordingText(SyntheticBlocks(2, 256)));
  ASSERT_EQ(Tool("export " + egs + " " + Path("r.edf")).status, 0);
  const std::string root = Path("root");
  // Each case has its own reason to fail: an unknown channel C9, a name with a path in it, a
  // missing input, an input that is not EDF, and no name for the recording.
  const std::pair<std::string, std::string> cases[] = {
      {"import " + Path("r.edf") + " --channels C1,C9 X --root " + root, "no such channels"},
      {"import " + Path("r.edf") + " --channels C1,C2 ../X --root " + root, "not a plain file name"},
      {"import " + Path("missing.edf") + " --channels C1,C2 X --root " + root, "missing.edf"},
      {"import " + egs + " --channels C1,C2 X --root " + root, "cannot read EDF file"},
      {"import " + Path("r.edf") + " --channels C1,C2 --root " + root, "import wants"},
  };
  for (const auto& [args, message] : cases) {
    const ToolRun r = Tool(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find(message), std::string::npos) << args << ": " << r.err;
  }
  EXPECT_FALSE(fs::exists(root + "/DATAFILE/X.EGS"));
  EXPECT_FALSE(fs::exists(dir_ / "X.EGS"));
}

}  // namespace
}  // namespace velqor::testing
