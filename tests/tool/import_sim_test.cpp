// The import samples an EDF recording exactly as the simulated instrument plays it.
#include <filesystem>
#include <memory>

#include "common/file_io.h"
#include "eeg_window/egs_file.h"
#include "signal_source.h"
#include "tool_run.h"

namespace velqor::testing {
namespace {

namespace fs = std::filesystem;
using ImportSimTest = ToolFolderTest;

// Plays the same EDF file through the simulator and compares it sample by sample with the imported
// recording.
TEST_F(ImportSimTest, ImportedBytesAreTheSimulatorsBytes) {
  const fs::path edf = fs::path(VELQOR_EEG_DATA) / "S001R02_repaired.edf";
  if (!fs::exists(edf)) GTEST_SKIP() << "no " << edf;
  const ToolRun r = Tool("import " + edf.string() + " --channels Fp1,Fp2 sim --root " + Path("root"));
  ASSERT_EQ(r.status, 0) << r.err;

  std::string content;
  ASSERT_TRUE(ReadWholeFile(Path("root") + "/DATAFILE/sim.EGS", content));
  // The header has to be read first; the blocks follow it in the same content.
  RecordingReader reader(std::move(content));
  RecordingHeader header;
  ASSERT_TRUE(reader.ReadRecordingHeader(header));
  sim::EdfSignal playback;
  std::string error;
  ASSERT_TRUE(playback.Open(edf.string(), "Fp1,Fp2", 1.0, &error)) << error;
  auto block = std::make_unique<SampleBlock>();
  int blocks = 0;
  while (!reader.AtEnd()) {
    ASSERT_TRUE(reader.ReadBlock(*block));
    ++blocks;
    for (int i = 1; i <= kBlockSamples; ++i) {
      // Each call moves the playback on by one sample for both channels, so it has to be made
      // exactly once per sample or the two sides drift apart. The comparison allows no tolerance.
      const auto [a, b] = playback.NextPair();
      ASSERT_EQ((*block)(i, 1), a) << "block " << blocks << " sample " << i;
      ASSERT_EQ((*block)(i, 2), b) << "block " << blocks << " sample " << i;
    }
  }
  // A rest shorter than a block is not imported, so the quotient is cut to a whole number.
  EXPECT_EQ(blocks, static_cast<int>(playback.Length() / kBlockSamples));
  EXPECT_EQ(blocks, 30);  // 60 s
}

}  // namespace
}  // namespace velqor::testing
