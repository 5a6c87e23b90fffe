// Writes a long recording (.CYB) or a feedback recording (.FED) of a given length with
// the suite's own file writers, for timing the file commands on long files:
//   build/bench/long_file_fixture cyb HOURS OUT.CYB
//   build/bench/long_file_fixture fed PAGES OUT.FED
// The values vary from record to record (a fixed pseudo-random sequence) and every 97th
// record carries a note, so the reader meets numbers of every width and notes on the way.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/file_io.h"
#include "feedback/fed_file.h"
#include "longrec/cyb_file.h"

using namespace velqor;

namespace {

struct Sequence {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  // A value from 0 to limit - 1.
  int64_t Next(int64_t limit) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int64_t>((state >> 33) % static_cast<uint64_t>(limit));
  }
};

bool Append(std::FILE* f, const std::string& text) { return std::fwrite(text.data(), 1, text.size(), f) == text.size(); }

int WriteLongRecording(double hours, const char* path) {
  const long records = static_cast<long>(hours * 1800.0);  // one record every 2 s
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return 1;
  bool ok = Append(f, CybHeaderText("Soggetto di prova", "15/12/2026"));
  auto stores = std::make_unique<LongRecordingStores>();
  Sequence s;
  for (long r = 1; ok && r <= records; ++r) {
    for (int c = 1; c <= 2; ++c)
      for (int line = 1; line <= 128; ++line) stores->TickSpectrum[c][line] = FixedDecimal::FromRaw(s.Next(400000000));
    stores->TrendTable[1][1] = FixedDecimal::FromRaw(s.Next(2000001) - 1000000);
    for (int col = 2; col <= kTrendColumns; ++col) stores->TrendTable[1][col] = FixedDecimal::FromRaw(s.Next(1000000));
    const std::string note = r % 97 == 0 ? "nota " + std::to_string(r) : kNoNote;
    ok = Append(f, CybRecordText(*stores, 1, note));
  }
  return std::fclose(f) == 0 && ok ? 0 : 1;
}

int WriteFeedbackRecording(int pages, const char* path) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return 1;
  Sequence s;
  bool ok = true;
  for (int p = 1; ok && p <= pages; ++p) {
    FedPage page = NewFeedbackPage();
    page.subject = "Soggetto di prova";
    page.protocolName = "Alfa";
    page.threshold = static_cast<float>(s.Next(200)) / 10.0f;
    for (int c = 1; c <= 2; ++c)
      for (int line = 1; line <= 32; ++line) page.meanSpectrum[c][line] = static_cast<float>(s.Next(500)) / 10.0f;
    page.feedbackValues.assign(601, 0.0f);
    page.synchronyValues.assign(601, FixedDecimal(0));
    for (int b = 1; b <= 600; ++b) {
      page.feedbackValues[b] = static_cast<float>(s.Next(300)) / 10.0f;
      page.synchronyValues[b] = FixedDecimal(static_cast<int>(s.Next(201)) - 100);
    }
    page.notes = {{static_cast<int>(1 + s.Next(600)), "nota " + std::to_string(p)}};
    ok = Append(f, FedPageText(page));
  }
  return std::fclose(f) == 0 && ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc == 4 ? argv[1] : "";
  if (kind == "cyb") return WriteLongRecording(std::atof(argv[2]), argv[3]);
  if (kind == "fed") return WriteFeedbackRecording(std::atoi(argv[2]), argv[3]);
  std::fprintf(stderr, "usage: long_file_fixture cyb HOURS OUT.CYB | fed PAGES OUT.FED\n");
  return 2;
}
