#pragma once
// What the simulated instrument samples: two channels at 128 Hz, as bytes with the
// zero line at 128 and about one microvolt per step.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "edf/instrument_bytes.h"

namespace velqor::sim {

class SignalSource {
 public:
  virtual ~SignalSource() = default;
  // The next sample pair (channel 1, channel 2).
  virtual std::pair<uint8_t, uint8_t> NextPair() = 0;
};

using velqor::MicrovoltsToByte;

// A frontal EEG model: delta, theta, alpha and beta rhythms (RMS microvolts each),
// background noise, hemispheric asymmetry (channel 1 x (1 + a), channel 2 x (1 - a)),
// correlation between the hemispheres, 50 Hz mains pick-up, blinks and electrode pops.
struct ModelSettings {
  std::string name = "eyes-closed";
  double delta = 6, theta = 5, alpha = 18, beta = 3;
  double alphaFrequency = 10;
  double noise = 2;
  double asymmetry = 0;
  double correlation = 0.7;
  double mains = 0;            // amplitude in microvolts
  double blinksPerMinute = 0;
  double popsPerMinute = 0;
};

// The settings of a named model: eyes-closed, eyes-open, drowsy, concentration.
// False when the name is unknown.
bool ModelByName(const std::string& name, ModelSettings* settings);

class ModelSignal : public SignalSource {
 public:
  ModelSignal(const ModelSettings& settings, uint64_t seed);
  std::pair<uint8_t, uint8_t> NextPair() override;
  // The same value before it becomes a byte (tests and figures).
  std::pair<double, double> NextMicrovolts();

 private:
  struct Oscillator {
    double amplitude, frequency, phase, modFrequency, modPhase;
  };
  using Bank = std::vector<Oscillator>;
  Bank MakeBank(double rms, double lowHz, double highHz, int count);
  static double Evaluate(const Bank& bank, double t);

  ModelSettings s_;
  std::mt19937_64 rng_;
  std::normal_distribution<double> gauss_{0.0, 1.0};
  std::uniform_real_distribution<double> uniform_{0.0, 1.0};
  // Per band: shared between the hemispheres, own to channel 1, own to channel 2.
  std::vector<Bank> shared_, own1_, own2_;
  double mainsPhase_;
  long n_ = 0;
  // Running artefacts: time left and shape.
  double blinkLeft_ = 0, blinkAmp_ = 0;
  double popLevel_[2] = {0, 0};
};

// Two channels of an EDF recording as the shared EDF reading gives them (128 Hz, no
// offset, gain steps per microvolt), played in a loop as bytes.
class EdfSignal : public SignalSource {
 public:
  // channels: "A,B" as labels or numbers from 1; empty = Fp1 and Fp2 when present,
  // else the first two signals. False with a message when the file cannot be used.
  bool Open(const std::string& path, const std::string& channels, double gain, std::string* error);
  std::pair<uint8_t, uint8_t> NextPair() override;
  double SourceRate() const { return sourceRate_; }
  std::size_t Length() const { return ch_[0].size(); }
  const std::string& Label(int i) const { return labels_[i]; }

 private:
  std::vector<double> ch_[2];
  std::string labels_[2];
  double sourceRate_ = 0;
  std::size_t pos_ = 0;
};

}  // namespace velqor::sim
