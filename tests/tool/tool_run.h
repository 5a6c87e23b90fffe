#pragma once
// velqor-tool run as a program from a test, in a temporary folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace velqor::testing {

struct ToolRun {
  int status = -1;  // -1: ended by a signal (the time limit among them)
  std::string out, err;
};

// What holds a run in.
struct ToolLimits {
  unsigned seconds = 0;       // a run still going after this long is killed; 0: no limit
  bool unprivileged = false;  // as nobody when the test runs as root, so that file permissions hold
  unsigned long long memoryBytes = 0;  // the run's address space, so that a run reaching for more fails at once; 0: none
};
// The status of a run that could not become nobody.
constexpr int kCannotDropPrivileges = 125;

class ToolFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes a file into the folder and gives its path.
  std::string Write(const std::string& name, const std::string& content);
  // Names and paths are UTF-8.
  std::string Path(const std::string& name) const { return (dir_ / std::filesystem::u8path(name)).u8string(); }
  static std::string Read(const std::string& path);
  // velqor-tool with these arguments (shell words).
  ToolRun Tool(const std::string& args);
  ToolRun Tool(const std::string& args, const ToolLimits& limits);
  // The same on a disk that is full once a file reaches `bytes`: the run's writes
  // beyond that fail with EFBIG, as they fail with ENOSPC on a full disk.
  ToolRun ToolOnFullDisk(const std::string& args, long long bytes);

  std::filesystem::path dir_;

 private:
  ToolRun Run(const std::string& args, const ToolLimits& limits, std::optional<long long> fileSizeLimit);
};

}  // namespace velqor::testing
