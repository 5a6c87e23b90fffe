/*
 * Loads two EDF channels once, then plays them back pair by pair in an endless loop.
 */
#include "common/instrument.h"
#include "edf/edf_channels.h"
#include "signal_source.h"

namespace velqor::sim {

bool EdfSignal::Open(const std::string& path, const std::string& channels, double gain, std::string* error) {
  EdfChannels edf;
  if (!ReadEdfChannels(path, channels, gain, edf, error)) return false;
  for (int c = 0; c < 2; ++c) {
    ch_[c] = std::move(edf.ch[c]);
    labels_[c] = std::move(edf.labels[c]);
  }
  sourceRate_ = edf.sourceRate;
  pos_ = 0;
  return true;
}

std::pair<uint8_t, uint8_t> EdfSignal::NextPair() {
  // Without loaded samples both channels rest on the zero line.
  if (ch_[0].empty()) return {instrument::kZeroLine, instrument::kZeroLine};
  const auto r = std::make_pair(MicrovoltsToByte(ch_[0][pos_]), MicrovoltsToByte(ch_[1][pos_]));
  // Wraps at channel 1's length, so channel 2 must be at least as long.
  pos_ = (pos_ + 1) % ch_[0].size();
  return r;
}

}  // namespace velqor::sim
