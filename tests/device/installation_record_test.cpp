/*
 * Round-trips the installation record through a real file and feeds the reader hand-written
 * variants. The reader counts items, not lines: the second line holds two, so the port is item 3
 * and the serial test text item 4.
 */
#include "device/installation_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace velqor {
namespace {
namespace fs = std::filesystem;

// The folder name carries the process id, so test processes running side by side don't share a
// record. Each test starts without a file, since SetUp makes only the folder and TearDown removes
// it with its contents.
class InstallationRecordFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velqor-record-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = dir_ / "INSTAL8S.VAL";
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The temporary stream closes at the end of the statement, so the text is in the file before
  // anything reads it. Binary mode keeps CR LF as written.
  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  std::string Read() {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_, path_;
};

TEST_F(InstallationRecordFile, WritesEightLinesWithThePortOnTheSecond) {
  InstallationRecord r;
  r.port = 12;
  r.serialTest = "Serial Test = YES";
  ASSERT_TRUE(WriteInstallationRecord(path_, r));
  EXPECT_EQ(Read(),
            "\"Velquor Information Serial Port 3.6\"\r\n\"Serial Port\",12\r\n\"Serial Test = YES\"\r\n"
            "\"Language = italian\"\r\n\"Reserved\"\r\n\"Reserved\"\r\n\"Reserved\"\r\n\"Reserved\"\r\n");
  const RecordReading back = ReadInstallationRecord(path_);
  ASSERT_TRUE(back.result);
  EXPECT_EQ(back.record.port, 12);
  EXPECT_FALSE(back.record.NeedsPortTest());
}

TEST_F(InstallationRecordFile, OnlyTheLastThreeCapitalLettersAskForThePortTest) {
  struct Case { const char* item4; bool needsTest; };
  // The comparison is exact: a trailing space makes the last three characters "OT ", and "NO" is
  // too short to match.
  for (const Case& c : {Case{"Serial Test = NOT", true}, Case{"Serial Test = YES", false},
                        Case{"Serial Test = not", false}, Case{"NOT", true}, Case{"NO", false},
                        Case{"Serial Test = NOT ", false}}) {
    Write(std::string("\"h\"\r\n\"Serial Port\",3\r\n\"") + c.item4 + "\"\r\n");
    const RecordReading r = ReadInstallationRecord(path_, 4);
    ASSERT_TRUE(r.result) << r.result.error;
    EXPECT_EQ(r.record.NeedsPortTest(), c.needsTest) << c.item4;
    EXPECT_EQ(r.record.port, 3);
  }
}

TEST_F(InstallationRecordFile, MissingOrShortRecordSaysSo) {
  RecordReading r = ReadInstallationRecord(path_, 4);
  EXPECT_FALSE(r.result);
  EXPECT_EQ(r.itemsRead, 0);

  // Three items are present, so asking for four fails yet still delivers the port, while asking
  // for three succeeds.
  Write("\"h\"\r\n\"Serial Port\",5");  // no fourth item, no last line end
  r = ReadInstallationRecord(path_, 4);
  EXPECT_FALSE(r.result);
  EXPECT_EQ(r.itemsRead, 3);
  EXPECT_EQ(r.record.port, 5);
  EXPECT_TRUE(ReadInstallationRecord(path_, 3).result);

  Write("\"h\"\r\n\"Serial Port\",three\r\n");
  r = ReadInstallationRecord(path_, 3);
  EXPECT_FALSE(r.result);
  EXPECT_NE(r.result.error.find("line 2"), std::string::npos) << r.result.error;
}

}  // namespace
}  // namespace velqor
