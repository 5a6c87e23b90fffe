// Recordings analysed per second by `velqor-tool analyze` over 200 copies of a
// 240-block recording, with --jobs 1 and with every core, against the read-in pass
// alone (the same blocks read and analysed in this process, on one thread, no JSON);
// with each run's processor time and peak memory.
//   build/bench/bench_batch [COPIES]
// VELQOR_TOOL=PATH times another build of the tool on the same files.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "analysis/read_in.h"
#include "common/file_io.h"
#include "eeg_window/egs_file.h"
#include "recording_fixture.h"

namespace fs = std::filesystem;
using namespace velqor;

namespace {

// Uses the steady clock, so a change of the system time during the work cannot distort the figure.
double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes one recording from file to filled stores; the header has to be read from the reader before
// the blocks. The stores and the block are built anew on each call, so their set-up is part of the
// time, and the empty callback drops each block.
void ReadInAlone(const std::string& path) {
  std::string content;
  ReadWholeFile(path, content);
  RecordingReader reader(std::move(content));
  RecordingHeader header;
  reader.ReadRecordingHeader(header);
  auto stores = std::make_unique<AnalysisStores>();
  auto block = std::make_unique<SampleBlock>();
  ReadInPass(reader, *block, UnitSpectralFactors(), BlockSteps{}, *stores, [](int, const SampleBlock&) {});
}

// Stays all zero when the tool cannot be started.
struct ToolRun {
  double seconds = 0, cpuSeconds = 0, peakMegabytes = 0;
};

// The tool run directly (no shell between), its output to /dev/null, its own usage
// taken from wait4.
ToolRun RunTool(const std::string& tool, unsigned jobs, const std::vector<std::string>& files) {
  std::vector<std::string> args = {tool, "analyze", "--jobs", std::to_string(jobs)};
  args.insert(args.end(), files.begin(), files.end());
  // The pointers lead into the strings of args, which must not change or go away before the spawn
  // call is done; the null pointer ends the list.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ToolRun run;
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  // posix_spawn takes a path and does not search PATH. The clock is already running, so starting
  // the process counts in the time.
  if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "velqor-tool cannot be started\n");
    return run;
  }
  int status = 0;
  struct rusage usage {};
  // The usage is this child's own, so the peak memory and processor time of the first run cannot
  // leak into the second.
  wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "velqor-tool failed\n");
  // User plus system time summed over the tool's threads, so it can exceed the elapsed time. For
  // example 2 s + 1 s and 700000 + 600000 microseconds give 3 + 1.3 = 4.3 s.
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  // Linux gives ru_maxrss in kilobytes.
  run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const int copies = argc > 1 ? std::atoi(argv[1]) : 200;
  const fs::path dir = fs::temp_directory_path() / ("velqor-batch-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto blocks = testing::EdfBlocks(std::string(VELQOR_EEG_DATA) + "/Subject00_1.edf", 240, kBlockSamples);
  // With no blocks from the EDF file, synthetic ones of the same count and size take their place.
  if (blocks.empty()) blocks = testing::SyntheticBlocks(240, kBlockSamples);
  const std::string text = testing::RecordingText(blocks);
  std::vector<std::string> files;
  for (int i = 1; i <= copies; ++i) {
    const fs::path p = dir / ("R" + std::to_string(i) + ".EGS");
    // The unnamed stream closes at the end of the statement, so the files are written out before
    // the timing starts.
    std::ofstream(p, std::ios::binary) << text;
    files.push_back(p.string());
  }
  // hardware_concurrency may return 0 when the number is not known.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const char* other = std::getenv("VELQOR_TOOL");
  const std::string tool = other && *other ? other : VELQOR_TOOL_PATH;
  const double readIn = Seconds([&] {
    for (int i = 1; i <= copies; ++i) ReadInAlone((dir / ("R" + std::to_string(i) + ".EGS")).string());
  });
  const ToolRun one = RunTool(tool, 1, files);
  const ToolRun all = RunTool(tool, cores, files);
  std::printf("%d recordings of 240 blocks\n", copies);
  std::printf("read-in alone, 1 thread:    %8.1f recordings/s\n", copies / readIn);
  // The ratio is time over time: a read-in of 2 s against a tool run of 2.5 s prints 0.80.
  std::printf("velqor-tool --jobs 1:       %8.1f recordings/s (%.2f of the read-in alone), %.1f s processor, %.1f MB peak\n",
              copies / one.seconds, readIn / one.seconds, one.cpuSeconds, one.peakMegabytes);
  std::printf("velqor-tool --jobs %-3u:     %8.1f recordings/s (%.2f x --jobs 1), %.1f s processor, %.1f MB peak\n",
              cores, copies / all.seconds, one.seconds / all.seconds, all.cpuSeconds, all.peakMegabytes);
  fs::remove_all(dir);
  return 0;
}
