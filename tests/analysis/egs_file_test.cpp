/*
 * Reads recordings built in memory, from the header with its notes to the sample blocks, and
 * checks what is kept when the text is damaged. The header has to be read first, because its
 * version and format decide how the samples are coded and how many channels a block has.
 * ReadInPass then takes the blocks from the same reader until the end, an error or the limit of
 * 240.
 */
#include "eeg_window/egs_file.h"

#include <gtest/gtest.h>

#include <memory>

#include "analysis/read_in.h"
#include "recording_fixture.h"

namespace velqor {
namespace {

using testing::RecordingText;
using testing::SyntheticBlocks;

TEST(RecordingReader, ReadsAV4RecordingAndItsNotes) {
  const auto blocks = SyntheticBlocks(3, 256);
  RecordingReader r(RecordingText(blocks, 2));
  RecordingHeader h;
  ASSERT_TRUE(r.ReadRecordingHeader(h));
  EXPECT_EQ(h.subject, "Mario Rossi");
  EXPECT_EQ(h.Version(), "V4");
  // The blank that parts the date from the version stays with the date.
  EXPECT_EQ(h.Date(), "14/12/2026 ");
  EXPECT_EQ(h.Channels(), 2);
  ASSERT_EQ(h.notes.size(), 2u);
  EXPECT_EQ(h.notes[0].block, 1);
  EXPECT_EQ(h.notes[0].text, "Nota: ");
  SampleBlock b;
  for (const SampleBlock& expected : blocks) {
    ASSERT_FALSE(r.AtEnd());
    ASSERT_TRUE(r.ReadRecordedBlock(b));
    EXPECT_EQ(b.ch[1], expected.ch[1]);
    EXPECT_EQ(b.ch[2], expected.ch[2]);
  }
  EXPECT_TRUE(r.AtEnd());
}

TEST(RecordingReader, FourChannelsAndTheCharacterCodedVersion) {
  std::string four = "\"S\",\"01/02/2020 V4\",\"4canali-128Hz\",1\r\n1,\"Nota: \"\r\n";
  for (int c = 1; c <= 4; ++c) {
    // One line for each channel, with 256 numbers parted by commas. Sample 4 of channel 4 is 4 ×
    // 10 + 4 % 3 = 41.
    for (int i = 1; i <= 256; ++i) four += std::to_string(c * 10 + i % 3) + (i < 256 ? "," : "\r\n");
  }
  RecordingReader r4(four);
  RecordingHeader h;
  ASSERT_TRUE(r4.ReadRecordingHeader(h));
  EXPECT_EQ(h.Channels(), 4);
  SampleBlock b;
  ASSERT_TRUE(r4.ReadRecordedBlock(b));
  EXPECT_EQ(b(4, 4), 41.0f);
  EXPECT_TRUE(r4.AtEnd());

  std::string v3 = "\"S\",\"01/02/1999 V3\",\"2canali\",1\r\n1,\"x\"\r\n";
  for (int c = 1; c <= 2; ++c) {
    // In V3 a sample is one raw byte, and channel 1 runs through all 256 values. Its bytes 10 and
    // 13 look like line ends, so the reader has to count bytes instead of looking for the end of
    // the line.
    for (int i = 1; i <= 256; ++i) v3 += static_cast<char>(c == 1 ? i - 1 : 255 - (i - 1));
    v3 += ",\r\n";
  }
  RecordingReader r3(v3);
  ASSERT_TRUE(r3.ReadRecordingHeader(h));
  EXPECT_EQ(h.Version(), "V3");
  ASSERT_TRUE(r3.ReadRecordedBlock(b));
  EXPECT_EQ(b(1, 1), 0.0f);
  // The byte is read as unsigned; as a signed char it would be −1.
  EXPECT_EQ(b(256, 1), 255.0f);
  EXPECT_EQ(b(11, 2), 245.0f);  // a byte 10 (line feed) on channel 1 was a sample, not a line end
  EXPECT_TRUE(r3.AtEnd());
}

TEST(RecordingReader, UnknownVersionOrFormatHasNoSampleData) {
  RecordingHeader h;
  // A known format with an unknown version, then the reverse: either one alone is enough to refuse
  // the samples.
  h.dateAndVersion = "01/01/2000 V5";
  h.format = "2canali";
  EXPECT_FALSE(h.HasSampleData());
  h.dateAndVersion = "01/01/2000 V4";
  h.format = "3canali";
  EXPECT_FALSE(h.HasSampleData());
  h.format = "4canali";
  EXPECT_TRUE(h.HasSampleData());
}

TEST(RecordingReader, NoteCountBeyondTheNotesIsAnUnreadableHeader) {
  std::string text = RecordingText(SyntheticBlocks(240, 256), 2);
  // The header now promises 500 notes but two follow, so the reader meets sample numbers where
  // note 3 should be.
  text.replace(text.find(",2\r\n"), 4, ",500\r\n");
  RecordingReader r(text);
  RecordingHeader h;
  EXPECT_FALSE(r.ReadRecordingHeader(h));
  EXPECT_NE(r.Error().find("note 3"), std::string::npos) << r.Error();
}

struct Damage {
  const char* what;
  int blocksRead;
  bool readError;
};

// A read-in of a damaged recording keeps the blocks before the damage; a block that
// cannot be read whole is not counted.
TEST(ReadInPass, StopsAtTheFirstDamageAndAt240Blocks) {
  const auto blocks = SyntheticBlocks(250, 256);
  const std::string whole = RecordingText(blocks);
  const size_t block3 = [&] {
    size_t pos = 0;
    // Passes six line ends: the header, its one note, and two channel lines for each of two
    // blocks.
    for (int line = 0; line < 2 + 2 * 2; ++line) pos = whole.find('\n', pos) + 1;
    return pos;  // start of block 3
  }();
  struct Case {
    std::string text;
    int total;
    bool readError;
  } cases[] = {
      {whole, 240, false},
      {whole.substr(0, block3 + 700), 2, true},                                // cut in the middle of a line
      {whole.substr(0, block3) + "12,1x3," + whole.substr(block3 + 7), 2, true},  // a letter among the numbers
      {whole.substr(0, block3), 2, false},
      {whole.substr(0, whole.find('\n', whole.find('\n') + 1) + 1) + "\r\n  \r\n", 0, false},  // header only
  };
  auto stores = std::make_unique<AnalysisStores>();
  SampleBlock b;
  const SpectralFactors f = UnitSpectralFactors();
  for (const Case& c : cases) {
    RecordingReader r(c.text);
    RecordingHeader h;
    ASSERT_TRUE(r.ReadRecordingHeader(h));
    int seen = 0;
    // The callback gets the number of each block counted, so seen ends equal to the total; it
    // stays 0 when there are no blocks, and a damaged third block leaves it at 2.
    const ReadInResult result = ReadInPass(r, b, f, BlockSteps{}, *stores, [&](int n, const SampleBlock&) { seen = n; });
    EXPECT_EQ(result.blockTotal, c.total);
    EXPECT_EQ(seen, c.total);
    EXPECT_EQ(result.readError, c.readError);
  }
}

}  // namespace
}  // namespace velqor
