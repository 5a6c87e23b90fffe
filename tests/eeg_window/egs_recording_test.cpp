/*
 * Checks how a typed name becomes the path of an .EGS recording, and how a temporary file becomes
 * such a recording. Samples go block by block into the temporary file, WriteRecordingFile puts the
 * whole blocks behind a header and the notes, and RecordingReader reads them back. The files live
 * in a QTemporaryDir, which deletes them when it goes out of scope.
 */
#include "eeg_window/egs_recording.h"

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "test_services.h"

#include <QTemporaryDir>
#include <fstream>

namespace velqor {
namespace {
namespace fs = std::filesystem;

using testing::ReadAll;

TEST(EgsRecording, TypedNamesGetTheExtensionUnlessTheyEndInCapitalEgs) {
  EXPECT_EQ(RecordingFileName("prova"), "prova.EGS");
  EXPECT_EQ(RecordingFileName("PROVA.EGS"), "PROVA.EGS");
  // The test for an extension already typed respects letter case, so the small-letter form is
  // taken as part of the name.
  EXPECT_EQ(RecordingFileName("prova.egs"), "prova.egs.EGS");
  QTemporaryDir dir;
  const fs::path folder = dir.path().toStdString();
  std::ofstream(folder / "Rossi.EGS") << "x";
  std::ofstream(folder / "Other.txt") << "x";
  EXPECT_TRUE(RecordingExists(folder, "ROSSI"));
  EXPECT_TRUE(RecordingExists(folder, "rossi.EGS"));
  EXPECT_FALSE(RecordingExists(folder, "Other.txt"));
  EXPECT_FALSE(RecordingExists(folder, "Bianchi"));
  // The lookup ignores letter case and returns the spelling found on disk, so that saving again
  // does not put a second file beside the first.
  EXPECT_EQ(RecordingPath(folder, "rossi"), folder / "Rossi.EGS") << "replaced under its own name";
  EXPECT_EQ(RecordingPath(folder, "Bianchi"), folder / "Bianchi.EGS");
}

TEST(EgsRecording, RecordingFromTheTemporaryFileReadsBackBlockForBlock) {
  QTemporaryDir dir;
  const fs::path temp = fs::path(dir.path().toStdString()) / kTempRecordingName;
  const fs::path egs = fs::path(dir.path().toStdString()) / "A.EGS";
  ASSERT_TRUE(CreateTempRecording(temp, "Rossi", "14/12/2026"));
  SampleBlock block;
  for (int b = 0; b < 3; ++b) {
    for (int i = 1; i <= 256; ++i) {
      // Samples stay within 0 to 255, and channel 1 shifts by one from block to block, so the last
      // block can be told from the others.
      block(i, 1) = static_cast<float>((i + b) % 256);
      block(i, 2) = 255.0f - static_cast<float>(i % 256);
    }
    ASSERT_TRUE(AppendBlockToTemp(temp, block));
  }
  // A block cut short by an interruption is left out.
  std::ofstream(temp, std::ios::app | std::ios::binary) << "1,2,3";
  std::string subject, date;
  ASSERT_TRUE(ReadTempRecordingHeader(ReadAll(temp), subject, date));
  EXPECT_EQ(subject, "Rossi");
  EXPECT_EQ(date, "14/12/2026");
  TempCopy copy;
  ASSERT_TRUE(WriteRecordingFile(egs, temp, "Rossi", "14/12/2026", {}, &copy));
  EXPECT_EQ(copy.blocks, 3);
  EXPECT_EQ(copy.cutAtLine, 8u) << "the header, three blocks of two lines, then the cut block";

  const std::string text = ReadAll(egs);
  EXPECT_FALSE(ReadTempRecordingHeader(text, subject, date)) << "a recording is no temporary file";
  EXPECT_FALSE(ReadTempRecordingHeader("\"Rossi\",\"14/12/2026\"", subject, date));
  // The inner find gives the end of the first line and the outer one the end of the second, so
  // header and note line are compared. With no notes given, one empty note is still written and
  // counted.
  EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2),
            "\"Rossi\",\"14/12/2026 V4\",\"2canali-128Hz\",1\r\n1,\"Nota: \"\r\n");
  RecordingReader reader(text);
  RecordingHeader header;
  ASSERT_TRUE(reader.ReadRecordingHeader(header));
  EXPECT_EQ(header.Version(), "V4");
  EXPECT_EQ(header.Channels(), 2);
  int blocks = 0;
  SampleBlock back;
  while (!reader.AtEnd() && reader.ReadRecordedBlock(back)) ++blocks;
  EXPECT_EQ(blocks, 3);
  // back holds the last block read, b = 2: (1 + 2) % 256 is 3, and channel 2 at 255 is 255 - 255 =
  // 0.
  EXPECT_EQ(back(1, 1), 3.0f);
  EXPECT_EQ(back(255, 2), 0.0f);
}

TEST(EgsRecording, NotesAreWrittenInOrderAndNoTemporaryFileGivesHeaderOnly) {
  QTemporaryDir dir;
  const fs::path egs = fs::path(dir.path().toStdString()) / "B.EGS";
  ASSERT_TRUE(WriteRecordingFile(egs, fs::path(dir.path().toStdString()) / "absent", "S", "01/01/2026",
                                 {{3, "occhi chiusi"}, {7, "disse \"basta\""}}));
  // Double quotes delimit the fields, so those inside a note are written as single quotes.
  EXPECT_EQ(ReadAll(egs),
            "\"S\",\"01/01/2026 V4\",\"2canali-128Hz\",2\r\n3,\"occhi chiusi\"\r\n7,\"disse 'basta'\"\r\n");
  EXPECT_FALSE(WriteRecordingFile(fs::path(dir.path().toStdString()) / "no" / "C.EGS", "x", "S", "d", {}));
}

}  // namespace
}  // namespace velqor
