// Recordings analysed per second by `velqor-tool analyze` over 200 copies of a
// 240-block recording, with --jobs 1 and with every core, against the read-in pass
// alone (the same blocks read and analysed in this process, on one thread, no JSON).
//   build/bench/bench_batch [COPIES]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "analysis/read_in.h"
#include "common/file_io.h"
#include "eeg_window/egs_file.h"
#include "recording_fixture.h"

namespace fs = std::filesystem;
using namespace velqor;

namespace {

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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

}  // namespace

int main(int argc, char** argv) {
  const int copies = argc > 1 ? std::atoi(argv[1]) : 200;
  const fs::path dir = fs::temp_directory_path() / ("velqor-batch-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto blocks = testing::EdfBlocks(std::string(VELQOR_EEG_DATA) + "/Subject00_1.edf", 240, kBlockSamples);
  if (blocks.empty()) blocks = testing::SyntheticBlocks(240, kBlockSamples);
  const std::string text = testing::RecordingText(blocks);
  std::string list;
  for (int i = 1; i <= copies; ++i) {
    const fs::path p = dir / ("R" + std::to_string(i) + ".EGS");
    std::ofstream(p, std::ios::binary) << text;
    list += " " + p.string();
  }
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  auto tool = [&](unsigned jobs) {
    const std::string command =
        std::string(VELQOR_TOOL_PATH) + " analyze --jobs " + std::to_string(jobs) + list + " > /dev/null";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "velqor-tool failed\n");
  };
  const double readIn = Seconds([&] {
    for (int i = 1; i <= copies; ++i) ReadInAlone((dir / ("R" + std::to_string(i) + ".EGS")).string());
  });
  const double one = Seconds([&] { tool(1); });
  const double all = Seconds([&] { tool(cores); });
  std::printf("%d recordings of 240 blocks\n", copies);
  std::printf("read-in alone, 1 thread:    %8.1f recordings/s\n", copies / readIn);
  std::printf("velqor-tool --jobs 1:       %8.1f recordings/s (%.2f of the read-in alone)\n", copies / one,
              readIn / one);
  std::printf("velqor-tool --jobs %-3u:     %8.1f recordings/s (%.2f x --jobs 1)\n", cores, copies / all, one / all);
  fs::remove_all(dir);
  return 0;
}
