/*
 * Makes sample blocks and writes them as recording or BLOCKS text. Blocks are filled by sample and
 * channel, both counted from 1, and signals from formulas or an EDF file pass through one rounding
 * step that leaves whole values from 0 to 255. The text writers take blocks in order, channel 1's
 * line before channel 2's, so a test can work out a line number from a block number.
 */
#include "recording_fixture.h"

#if VELQOR_HAVE_EDFLIB
#include <edflib.h>
#endif

#include <algorithm>
#include <cmath>
#include <random>

#include "common/item_file.h"

namespace velqor::testing {

SampleBlock FilledBlock(float v1, float v2) {
  SampleBlock b;
  for (int i = 1; i <= 256; ++i) {
    b(i, 1) = v1;
    b(i, 2) = v2;
  }
  return b;
}
namespace {

// Rounds before it clamps: 127.5 becomes 128, 300.2 becomes 255 and -3 becomes 0.
float ToByte(double v) { return static_cast<float>(std::clamp(std::round(v), 0.0, 255.0)); }

}  // namespace

std::vector<SampleBlock> SyntheticBlocks(int count, int samples, unsigned seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> noise(0.0, 6.0);
  // Both bounds are included: with 256 samples a 0 comes up once in 10241 draws, about one pop in
  // 40 blocks.
  std::uniform_int_distribution<int> spikeAt(0, 40 * samples);
  std::vector<SampleBlock> blocks(static_cast<size_t>(count));
  const double pi = 3.141592653589793;
  // t runs on from block to block, so the rhythms keep their phase across block edges.
  long t = 0;
  for (SampleBlock& b : blocks) {
    for (int i = 1; i <= samples; ++i, ++t) {
      const double s = t / 128.0;
      const double alpha = 18.0 * std::sin(2 * pi * 10.0 * s) * (1.0 + 0.5 * std::sin(2 * pi * 0.1 * s));
      const double theta = 8.0 * std::sin(2 * pi * 5.5 * s + 1.0);
      const double mains = 3.0 * std::sin(2 * pi * 50.0 * s);
      // One draw goes into both channels, which ties their noise together. The order of draws
      // (shared, channel 1, channel 2, pop) matters: another order gives other samples for the
      // same seed.
      const double shared = noise(rng);
      double c1 = 128 + alpha + theta + mains + shared + noise(rng);
      double c2 = 128 + 0.8 * alpha + 1.2 * theta + mains + shared + noise(rng);
      if (spikeAt(rng) == 0) c1 += 120;  // an electrode pop now and then
      b(i, 1) = ToByte(c1);
      b(i, 2) = ToByte(c2);
    }
  }
  return blocks;
}

#if VELQOR_HAVE_EDFLIB
std::vector<SampleBlock> EdfBlocks(const std::string& path, int count, int samples) {
  edf_hdr_struct hdr{};
  if (edfopen_file_readonly(path.c_str(), &hdr, EDFLIB_READ_ALL_ANNOTATIONS) != 0) return {};
  std::vector<std::vector<double>> signal(2);
  for (int c = 0; c < 2 && c < hdr.edfsignals; ++c) {
    const long long n = hdr.signalparam[c].smp_in_file;
    signal[c].resize(static_cast<size_t>(n));
    edfseek(hdr.handle, c, 0, EDFSEEK_SET);
    edfread_physical_samples(hdr.handle, c, static_cast<int>(n), signal[c].data());
  }
  // The record's duration counts in 1 / EDFLIB_TIME_DIMENSION seconds: 256 samples in a one-second
  // record give 256 Hz.
  const double rate = static_cast<double>(hdr.signalparam[0].smp_in_datarecord) /
                      (static_cast<double>(hdr.datarecord_duration) / EDFLIB_TIME_DIMENSION);
  edfclose_file(hdr.handle);
  if (signal[1].empty() || signal[0].size() < 2) return {};
  const size_t length = std::min(signal[0].size(), signal[1].size());
  std::vector<SampleBlock> blocks(static_cast<size_t>(count));
  long t = 0;
  for (SampleBlock& b : blocks) {
    for (int i = 1; i <= samples; ++i, ++t) {
      // Linear interpolation at 128 Hz, looping over the file.
      const double pos = std::fmod(t * rate / 128.0, static_cast<double>(length - 1));
      // pos stays below length - 1, so x[j + 1] still exists. At 200 Hz, t = 1 gives pos 1.5625: j
      // is 1 and f 0.5625.
      const size_t j = static_cast<size_t>(pos);
      const double f = pos - static_cast<double>(j);
      for (int c = 1; c <= 2; ++c) {
        const auto& x = signal[static_cast<size_t>(c - 1)];
        b(i, c) = ToByte(128.0 + 0.8 * ((1 - f) * x[j] + f * x[j + 1]));
      }
    }
  }
  return blocks;
}
#endif

std::string RecordingText(const std::vector<SampleBlock>& blocks, int notes) {
  ItemWriter w;
  w.Text("Mario Rossi").Text("14/12/2026 V4").Text("2canali-128Hz").Whole(notes).EndLine();
  for (int n = 1; n <= notes; ++n) w.Whole(n).Text(n == 1 ? "Nota: " : "occhi chiusi").EndLine();
  for (const SampleBlock& b : blocks)
    for (int c = 1; c <= 2; ++c) {
      for (int i = 1; i <= kBlockSamples; ++i) w.Number(b(i, c));
      w.EndLine();
    }
  return w.Take();
}

std::string BlocksText(const std::vector<SampleBlock>& blocks, int samples) {
  ItemWriter w;
  for (const SampleBlock& b : blocks)
    for (int c = 1; c <= 2; ++c) {
      for (int i = 1; i <= samples; ++i) w.Number(b(i, c));
      w.EndLine();
    }
  return w.Take();
}

}  // namespace velqor::testing
