#include "tool_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace velqor::testing {

namespace fs = std::filesystem;

void ToolFolderTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  dir_ = fs::temp_directory_path() /
         ("velqor-tool-files-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
  fs::remove_all(dir_);
  fs::create_directories(dir_);
}

void ToolFolderTest::TearDown() { fs::remove_all(dir_); }

std::string ToolFolderTest::Write(const std::string& name, const std::string& content) {
  std::ofstream(dir_ / name, std::ios::binary) << content;
  return Path(name);
}

std::string ToolFolderTest::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

ToolRun ToolFolderTest::Tool(const std::string& args) {
  const std::string errPath = Path("stderr.txt");
  const std::string command = std::string(VELQOR_TOOL_PATH) + " " + args + " 2>" + errPath;
  ToolRun r;
  FILE* pipe = popen(command.c_str(), "r");
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = Read(errPath);
  fs::remove(errPath);
  return r;
}

}  // namespace velqor::testing
