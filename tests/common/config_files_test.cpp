#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>
#include <fstream>

#include <signal.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#else
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "common/file_io.h"
#include "common/spectral_factors.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs in parallel, and the tests within one run, from
    // sharing a directory.
    dir_ = fs::temp_directory_path() / ("velqor-common-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Binary mode keeps "\r\n" as written. The temporary stream closes at the end of the statement,
  // so the text is on disk before the test loads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
  fs::path dir_;
};

using SpectralFactorsFile = TempDir;

TEST_F(SpectralFactorsFile, ReadsSixtyFourValuesByCommasOrLinesAndIgnoresTheRest) {
  std::string text;
  // Every eighth value ends its line and the others end in a comma: "7.5,8.5\r\n9.5,". Seventy
  // values are written so that six lie beyond the 64 that are read.
  for (int i = 1; i <= 70; ++i) text += std::to_string(i) + ".5" + (i % 8 == 0 ? "\r\n" : ",");
  Write("Factors.val", text);
  SpectralFactors f;
  ASSERT_TRUE(LoadSpectralFactors(dir_ / "Factors.val", f));
  EXPECT_EQ(f[1], 1.5f);
  EXPECT_EQ(f[64], 64.5f);
  // The upper half keeps factor 1: the surplus 65.5 to 70.5 must not spill into entries 65 to 70.
  for (int i = 65; i <= 128; ++i) EXPECT_EQ(f[i], 1.0f) << i;
}

TEST_F(SpectralFactorsFile, MissingOrShortFileGivesUnitFactorsAndAReason) {
  SpectralFactors f;
  FileResult r = LoadSpectralFactors(dir_ / "absent.val", f);
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("absent.val"), std::string::npos);
  EXPECT_EQ(f, UnitSpectralFactors());

  Write("short.val", "2,3,4\r\n");
  r = LoadSpectralFactors(dir_ / "short.val", f);
  EXPECT_FALSE(r);
  EXPECT_EQ(f[1], 1.0f);  // nothing half-loaded
}

// Factors that would empty or overflow the spectrum are a damaged file: the unit
// factors stand in and the reason names the factor and its line.
TEST_F(SpectralFactorsFile, ImplausibleFactorsAreADamagedFile) {
  // named: the reason is the range (the reader itself refuses what is not a finite float).
  struct Case {
    const char* value;
    bool accepted, named;
  } cases[] = {{"-5", false, true},    {"0", false, true},    {"-0", false, true},  {"0.001", false, true},
               {"1e30", false, true},  {"100.5", false, true}, {"nan", false, false}, {"inf", false, false},
               {"1e40", false, false}, {"0.01", true, false},  {"100", true, false},  {"2.75", true, false}};
  for (const Case& c : cases) {
    std::string text;
    for (int i = 1; i <= 64; ++i) text += std::string(i == 7 ? c.value : "1.25") + "\r\n";
    Write("Factors.val", text);
    SpectralFactors f;
    const FileResult r = LoadSpectralFactors(dir_ / "Factors.val", f);
    EXPECT_EQ(static_cast<bool>(r), c.accepted) << c.value << ": " << r.error;
    if (c.accepted) {
      EXPECT_EQ(f[7], std::stof(c.value)) << c.value;
      continue;
    }
    EXPECT_EQ(f, UnitSpectralFactors()) << c.value;
    if (!c.named) continue;
    EXPECT_NE(r.error.find("factor 7 is"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("(line 7)"), std::string::npos) << r.error;
  }
}

using FileIo = TempDir;

// A sync tells what it could not do: nothing there is a failure, never a success.
// A typed name finds the folder's file spelt in other capitals, accented letters
// included, as the Windows file system does; another letter is another file.
TEST_F(FileIo, ATypedNameFindsItsFileInOtherCapitalsAccentsIncluded) {
  std::ofstream(dir_ / fs::u8path("CITT\xC3\x80.FED")) << "x";
  std::ofstream(dir_ / "Mario.EGS") << "x";
  struct Case {
    const char* typed;
    const char* found;  // null: none
  };
  const Case cases[] = {{"citt\xC3\xA0.fed", "CITT\xC3\x80.FED"}, {"CITT\xC3\x80.FED", "CITT\xC3\x80.FED"},
                        {"MARIO.egs", "Mario.EGS"}, {"citta.FED", nullptr}, {"citt\xC3\xA1.FED", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(FolderHoldsName(dir_, c.typed), c.found != nullptr);
    EXPECT_EQ(PathInFolder(dir_, c.typed), dir_ / fs::u8path(c.found ? c.found : c.typed));
  }
}

TEST_F(FileIo, SyncSaysWhenThereIsNothingToSync) {
  ASSERT_TRUE(WriteFileReplacing(dir_ / "a.txt", "one\r\n"));
  EXPECT_EQ(SyncFile(dir_ / "a.txt"), 0);
  EXPECT_EQ(SyncFolder(dir_), 0);
  EXPECT_EQ(SyncFile(dir_ / "missing.txt"), ENOENT);
  EXPECT_EQ(SyncFolder(dir_ / "missing"), ENOENT);
}

// A write cut by the program's end leaves its temporary: the next write of that file
// sweeps those of its own name nobody touched for an hour, and nothing else.
TEST_F(FileIo, TemporariesOfACutWriteGoWhenTheFileIsNextWritten) {
  const auto write = [](const fs::path& p) { std::ofstream(p) << "x"; };
  const auto age = [](const fs::path& p) {
#ifdef _WIN32
    // Windows sets a folder's time only through a handle opened for the folder itself.
    if (fs::is_directory(p)) {
      const HANDLE h = ::CreateFileW(p.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
      ASSERT_NE(h, INVALID_HANDLE_VALUE) << p;
      FILETIME now;
      ::GetSystemTimeAsFileTime(&now);
      ULARGE_INTEGER t{};
      t.LowPart = now.dwLowDateTime;
      t.HighPart = now.dwHighDateTime;
      t.QuadPart -= 2ull * 3600 * 10000000;  // two hours, in 100 ns steps
      FILETIME aged{t.LowPart, t.HighPart};
      EXPECT_TRUE(::SetFileTime(h, nullptr, nullptr, &aged));
      ::CloseHandle(h);
      return;
    }
#endif
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(2));
  };
  struct Case {
    const char* name;
    bool stale, folder, goes;
  };
  const Case cases[] = {
      {".rec.EGS.a1B2c3D4", true, false, true},     // a cut WriteFileReplacing
      {".rec.EGS.Zz9Yy8Xx", true, true, true},      // a cut private folder, its file inside
      {".rec.EGS.q1w2e3r4", false, false, false},   // a write going on now
      {".rec.EGS.n0w1n0w2", true, true, false},     // an old folder whose file is being written
      {".rec.EGS.abc", true, false, false},         // not a name of ours
      {".rec.EGS.a1B2c3D4x", true, false, false},
      {".other.EGS.a1B2c3D4", true, false, false},  // another file's
      {"rec.EGS.a1B2c3D4", true, false, false},
  };
  for (const Case& c : cases) {
    const fs::path p = dir_ / c.name;
    if (c.folder) {
      fs::create_directory(p);
      write(p / "rec.EGS");
      if (c.goes) age(p / "rec.EGS");
    } else {
      write(p);
    }
    if (c.stale) age(p);
  }
  // A link of our pattern is nobody's temporary: it stays. (A Windows program under Wine
  // cannot make one; the rest is checked there all the same.)
  write(dir_ / "elsewhere");
  age(dir_ / "elsewhere");
  std::error_code noLinks;
  fs::create_symlink(dir_ / "elsewhere", dir_ / ".rec.EGS.L1nkL1nk", noLinks);
#ifndef _WIN32
  ASSERT_FALSE(noLinks) << noLinks.message();
#endif
  ASSERT_TRUE(WriteFileReplacing(dir_ / "rec.EGS", "recording\r\n"));
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir_ / c.name), !c.goes) << c.name;
  if (!noLinks) {
    EXPECT_TRUE(fs::is_symlink(dir_ / ".rec.EGS.L1nkL1nk"));
  }
  EXPECT_TRUE(fs::exists(dir_ / "elsewhere"));
}

TEST_F(FileIo, ReplaceAndAppend) {
  const fs::path p = dir_ / "a.txt";
  ASSERT_TRUE(WriteFileReplacing(p, "one\r\n"));
  ASSERT_TRUE(AppendToFile(p, "two\r\n"));
  std::string back;
  ASSERT_TRUE(ReadWholeFile(p, back));
  EXPECT_EQ(back, "one\r\ntwo\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "a.txt.new"));
  // Parent directories are not created on the way, so a path through absent ones is a failure.
  EXPECT_FALSE(WriteFileReplacing(dir_ / "no" / "such" / "b.txt", "x"));
}

// A link planted at a name the writers use, pointing at a file outside: no writer writes
// through it, a replacement leaves a file of its own and no temporary beside it.
TEST_F(FileIo, NoWriterWritesThroughAPlantedLink) {
  const fs::path outside = dir_ / "outside.txt";
  std::error_code noLinks;
  fs::create_symlink(outside, dir_ / "probe", noLinks);
  if (noLinks) GTEST_SKIP() << "this file system makes no symbolic links: " << noLinks.message();
  fs::remove(dir_ / "probe");
  const auto plant = [&](const fs::path& at) {
    WriteFileReplacing(outside, "outside\r\n");
    fs::remove(at);
    fs::create_symlink(outside, at);
  };
  plant(dir_ / "rec.EGS.new");
  ASSERT_TRUE(WriteFileReplacing(dir_ / "rec.EGS", "recording\r\n"));
  EXPECT_FALSE(fs::is_symlink(dir_ / "rec.EGS"));
  std::string back;
  ASSERT_TRUE(ReadWholeFile(dir_ / "rec.EGS", back));
  EXPECT_EQ(back, "recording\r\n");
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"outside.txt", "rec.EGS", "rec.EGS.new"}));

  plant(dir_ / "Tempor1.XXX");
  EXPECT_EQ(AppendToFile(dir_ / "Tempor1.XXX", "block\r\n").code, ELOOP);
  plant(dir_ / "out.part");
  EXPECT_FALSE(WriteWholeFile(dir_ / "out.part", "x"));
  std::FILE* f = nullptr;
  EXPECT_EQ(CreateNewFile(dir_ / "out.part", f).code, EEXIST);
  EXPECT_EQ(f, nullptr);
  ASSERT_TRUE(ReadWholeFile(outside, back));
  EXPECT_EQ(back, "outside\r\n");
}

TEST_F(FileIo, FullDiskLeavesTheFileAsItWas) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  FileResult r = AppendToFile("/dev/full", std::string(100000, 'x'));
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("No space"), std::string::npos) << r.error;
}

// A disk that fills up in the middle of a write, as a file size limit makes it: an
// append leaves an existing file as it was and no new file at all, a replacement
// leaves the old file and no temporary beside it.
TEST_F(FileIo, AFullDiskLeavesNoEmptyOrPartFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file size limit to fill a disk with";
#else
  const fs::path existing = dir_ / "old.FED", fresh = dir_ / "new.FED", replaced = dir_ / "rec.EGS";
  ASSERT_TRUE(WriteFileReplacing(existing, "page 1\r\n"));
  ASSERT_TRUE(WriteFileReplacing(replaced, "old recording\r\n"));
  const std::string big(64 * 1024, 'x');
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = saved;
  limited.rlim_cur = 16 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const FileResult appendOld = AppendToFile(existing, big), appendNew = AppendToFile(fresh, big),
                   replace = WriteFileReplacing(replaced, big);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(appendOld);
  EXPECT_FALSE(appendNew);
  EXPECT_FALSE(replace);
  std::string back;
  ASSERT_TRUE(ReadWholeFile(existing, back));
  EXPECT_EQ(back, "page 1\r\n");
  EXPECT_FALSE(fs::exists(fresh)) << "an append that created the file removes it again";
  ASSERT_TRUE(ReadWholeFile(replaced, back));
  EXPECT_EQ(back, "old recording\r\n");
  for (const fs::directory_entry& e : fs::directory_iterator(dir_))
    EXPECT_NE(e.path().filename().string().rfind(".rec.EGS.", 0), 0u) << "a temporary left: " << e.path();
  // With space again, the same append goes through.
  EXPECT_TRUE(AppendToFile(fresh, big));
  EXPECT_EQ(fs::file_size(fresh), big.size());
#endif
}

}  // namespace
}  // namespace velqor
