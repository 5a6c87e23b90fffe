// The raw EEG's cost: the journal write of one block as the windows do it (one write a
// block, a sync every 60), and an hour's journal turned into its EDF+ at the run's end,
// for the feedback window's blocks (1 s, 3 values) and the long recording window's
// (2 s, 11 values); the bytes an hour of each file takes. The files go to the current
// folder (a real disk: the syncs are part of the cost), or to RAW_BENCH_DIR.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "edf/raw_edf.h"
#include "edf/raw_journal.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

struct Shape {
  int samples, values, blocksAnHour;
};
constexpr Shape kFeedback{128, 3, 3600}, kLongRecording{256, 11, 1800};

fs::path Folder() {
  const char* dir = std::getenv("RAW_BENCH_DIR");
  return dir ? fs::path(dir) : fs::current_path();
}

RawJournalHeader HeaderOf(const Shape& s) {
  RawJournalHeader h;
  h.samplesPerBlock = s.samples;
  h.year = 2026, h.month = 12, h.day = 16;
  h.subject = "Banco";
  h.equipment = "2canali-128Hz";
  h.sessionFile = "BANCO.FED";
  for (int v = 0; v < s.values; ++v) h.values.push_back({"V" + std::to_string(v), "uV", 0.0, 655.35, -32768, 32767});
  return h;
}

std::vector<uint8_t> SamplesOf(const Shape& s, int block) {
  std::vector<uint8_t> b(2 * static_cast<size_t>(s.samples));
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(128 + ((block * 7 + i * 13) % 61) - 30);
  return b;
}

// An hour's journal: every block, a page start every 600 blocks, a note every 100.
void WriteHour(const Shape& s, const fs::path& path) {
  RawJournalWriter w;
  w.Create(path, HeaderOf(s));
  const std::vector<double> values(static_cast<size_t>(s.values), 12.34);
  for (int b = 0; b < s.blocksAnHour; ++b) {
    if (b % 600 == 0) w.AddEvent("Page " + std::to_string(b / 600 + 1));
    if (b % 100 == 50) w.AddEvent("Note: occhi chiusi");
    w.AddBlock(SamplesOf(s, b).data(), values);
  }
}

void JournalBlock(benchmark::State& state, Shape s) {
  const fs::path path = Folder() / "bench.FED.20261216-000000.edf.part";
  fs::remove(path);
  RawJournalWriter w;
  w.Create(path, HeaderOf(s));
  const std::vector<uint8_t> samples = SamplesOf(s, 1);
  const std::vector<double> values(static_cast<size_t>(s.values), 12.34);
  for (auto _ : state) benchmark::DoNotOptimize(w.AddBlock(samples.data(), values).ok);
  w.Close();
  state.counters["journal_bytes_per_block"] =
      static_cast<double>(fs::file_size(path)) / static_cast<double>(state.iterations());
  fs::remove(path);
}

void HourToEdf(benchmark::State& state, Shape s) {
  const fs::path journal = Folder() / "bench.FED.20261216-000000.edf.part";
  double journalBytes = 0, edfBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(journal);
    WriteHour(s, journal);
    journalBytes = static_cast<double>(fs::file_size(journal));
    state.ResumeTiming();
    RawConversion done;
    if (!ConvertRawJournal(journal, done)) state.SkipWithError("conversion failed");
    state.PauseTiming();
    edfBytes = static_cast<double>(fs::file_size(done.edf));
    fs::remove(done.edf);
    state.ResumeTiming();
  }
  state.counters["journal_bytes_per_hour"] = journalBytes;
  state.counters["edf_bytes_per_hour"] = edfBytes;
}

BENCHMARK_CAPTURE(JournalBlock, feedback, kFeedback);
BENCHMARK_CAPTURE(JournalBlock, long_recording, kLongRecording);
BENCHMARK_CAPTURE(HourToEdf, feedback, kFeedback)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(HourToEdf, long_recording, kLongRecording)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace velqor

BENCHMARK_MAIN();
