/*
 * Synthesises two channels as sums of slowly modulated sines, then adds noise, mains and
 * artefacts. The constructor draws the oscillators, and each later call advances time by one
 * sample. All draws come from rng_ in a fixed order, so a seed repeats its signal, and adding or
 * moving a draw changes everything after it.
 */
#include <algorithm>
#include <cmath>

#include "common/instrument.h"
#include "signal_source.h"

namespace velqor::sim {

namespace {
constexpr double kRate = instrument::kSampleRateHz;
constexpr double kPi = 3.14159265358979323846;
}  // namespace

bool ModelByName(const std::string& name, ModelSettings* settings) {
  ModelSettings m;
  // Fields not set below keep their struct defaults, such as an alphaFrequency of 10.
  m.name = name;
  if (name == "eyes-closed") {
    m.delta = 6; m.theta = 5; m.alpha = 18; m.beta = 3; m.noise = 2;
  } else if (name == "eyes-open") {
    m.delta = 6; m.theta = 5; m.alpha = 4; m.beta = 4; m.noise = 2.5;
  } else if (name == "drowsy") {
    m.delta = 8; m.theta = 15; m.alpha = 6; m.beta = 2.5; m.noise = 2; m.alphaFrequency = 9;
  } else if (name == "concentration") {
    m.delta = 5; m.theta = 5; m.alpha = 5; m.beta = 10; m.noise = 2.5; m.alphaFrequency = 10.5;
  } else {
    return false;
  }
  *settings = m;
  return true;
}

ModelSignal::ModelSignal(const ModelSettings& settings, uint64_t seed) : s_(settings), rng_(seed) {
  const double c = std::clamp(s_.correlation, 0.0, 1.0);
  // The squares of the two factors add up to 1, so a band keeps its RMS at any correlation: 0.64
  // gives 0.8 shared and 0.6 own.
  const double shared = std::sqrt(c), own = std::sqrt(1.0 - c);
  struct Band { double rms, low, high; int count; };
  const Band bands[] = {{s_.delta, 1.0, 4.0, 5},
                        {s_.theta, 4.0, 8.0, 5},
                        {s_.alpha, s_.alphaFrequency - 1.2, s_.alphaFrequency + 1.2, 6},
                        {s_.beta, 13.0, 30.0, 10}};
  for (const Band& b : bands) {
    shared_.push_back(MakeBank(b.rms * shared, b.low, b.high, b.count));
    own1_.push_back(MakeBank(b.rms * own, b.low, b.high, b.count));
    own2_.push_back(MakeBank(b.rms * own, b.low, b.high, b.count));
  }
  mainsPhase_ = 2 * kPi * uniform_(rng_);
}

ModelSignal::Bank ModelSignal::MakeBank(double rms, double lowHz, double highHz, int count) {
  // A sum of sines of random frequencies in the band, each waxing and waning slowly;
  // the amplitudes give the band its RMS value.
  Bank bank;
  // A sine has mean square a²/2, and the modulation multiplies it by 1 + 0.5²/2 = 1.125. For RMS
  // 18 and 6 sines a is about 9.8, and 6 x 96/2 x 1.125 = 324 = 18².
  const double a = rms * std::sqrt(2.0 / count) / std::sqrt(1.125);
  for (int k = 0; k < count; ++k) {
    Oscillator o;
    o.amplitude = a;
    o.frequency = lowHz + (highHz - lowHz) * uniform_(rng_);
    o.phase = 2 * kPi * uniform_(rng_);
    o.modFrequency = 0.05 + 0.25 * uniform_(rng_);
    o.modPhase = 2 * kPi * uniform_(rng_);
    bank.push_back(o);
  }
  return bank;
}

double ModelSignal::Evaluate(const Bank& bank, double t) {
  double v = 0;
  for (const Oscillator& o : bank)
    v += o.amplitude * (1.0 + 0.5 * std::sin(2 * kPi * o.modFrequency * t + o.modPhase)) *
         std::sin(2 * kPi * o.frequency * t + o.phase);
  return v;
}

std::pair<double, double> ModelSignal::NextMicrovolts() {
  // Computed from the sample count, so rounding errors do not add up.
  const double t = static_cast<double>(n_++) / kRate;
  double v[2] = {0, 0};
  for (std::size_t b = 0; b < shared_.size(); ++b) {
    const double common = Evaluate(shared_[b], t);
    v[0] += common + Evaluate(own1_[b], t);
    v[1] += common + Evaluate(own2_[b], t);
  }
  // Scales the rhythms alone; noise, mains and artefacts come later and stay unscaled.
  v[0] *= 1.0 + s_.asymmetry;
  v[1] *= 1.0 - s_.asymmetry;
  for (double& x : v) x += s_.noise * gauss_(rng_);
  const double mains = s_.mains * std::sin(2 * kPi * 50.0 * t + mainsPhase_);
  v[0] += mains;
  v[1] += mains;

  // Blinks: a large slow wave on both frontal channels, lasting 0.3 s.
  if (blinkLeft_ <= 0 && s_.blinksPerMinute > 0 && uniform_(rng_) < s_.blinksPerMinute / 60.0 / kRate) {
    blinkLeft_ = 0.3;
    blinkAmp_ = 80 + 60 * uniform_(rng_);
  }
  if (blinkLeft_ > 0) {
    // Half a sine: 0 at the start, 1 with 0.15 s left, then back towards 0.
    const double shape = std::sin(kPi * (0.3 - blinkLeft_) / 0.3);
    v[0] += blinkAmp_ * shape;
    v[1] += 0.9 * blinkAmp_ * shape;
    blinkLeft_ -= 1.0 / kRate;
  }
  // Electrode pops: a sudden jump far from the zero line on one channel, fading fast.
  if (s_.popsPerMinute > 0 && uniform_(rng_) < s_.popsPerMinute / 60.0 / kRate) {
    const int ch = uniform_(rng_) < 0.5 ? 0 : 1;
    // Jumps 140 to 200 microvolts either way, replacing whatever is still fading on that channel.
    popLevel_[ch] = (uniform_(rng_) < 0.5 ? -1 : 1) * (140 + 60 * uniform_(rng_));
  }
  for (int ch = 0; ch < 2; ++ch) {
    v[ch] += popLevel_[ch];
    // After 0.15 s about 37 percent of the jump is left.
    popLevel_[ch] *= std::exp(-1.0 / (0.15 * kRate));
  }
  return {v[0], v[1]};
}

std::pair<uint8_t, uint8_t> ModelSignal::NextPair() {
  const auto [a, b] = NextMicrovolts();
  return {MicrovoltsToByte(a), MicrovoltsToByte(b)};
}

}  // namespace velqor::sim
