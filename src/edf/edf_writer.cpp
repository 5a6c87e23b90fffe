/*
 * Converts an EdfExport into an EdfFile with records of one second, the default record length, and
 * passes it to WriteEdf.
 */
#include "edf/edf_writer.h"

#include <algorithm>
#include <cmath>

#include "common/instrument.h"
#include "edf/edf_write.h"

namespace velqor {
namespace {

constexpr int kRate = instrument::kSampleRateHz;
constexpr int kDigitalMin = kEdfChannelDigitalMin, kDigitalMax = kEdfChannelDigitalMax;

// Ten digital steps per input unit, counted up from the minimum: 12.3 becomes kDigitalMin + 123.
int Digital(float byte) {
  const long v = std::lround(static_cast<double>(byte) * 10.0) + kDigitalMin;
  return static_cast<int>(std::clamp<long>(v, kDigitalMin, kDigitalMax));
}

}  // namespace

FileResult WriteEdfPlus(const std::string& path, const EdfExport& e) {
  EdfFile f;
  f.patientName = e.subject;
  f.year = e.year, f.month = e.month, f.day = e.day;
  // Whole seconds of the first channel; a part second at the end is dropped. Every other channel
  // must be at least as long, and have a label.
  const std::size_t seconds = e.bytes.empty() ? 0 : e.bytes[0].size() / kRate;
  f.records = static_cast<long long>(seconds);
  for (std::size_t s = 0; s < e.bytes.size(); ++s) {
    EdfSignal sig;
    sig.label = e.labels[s];
    sig.unit = "uV";
    sig.samplesPerRecord = kRate;
    sig.digitalMin = kDigitalMin, sig.digitalMax = kDigitalMax;
    // Dividing by 10 undoes the factor in Digital, so one input unit spans microvoltsPerStep.
    sig.physicalMin = kDigitalMin / 10.0 * e.microvoltsPerStep;
    sig.physicalMax = kDigitalMax / 10.0 * e.microvoltsPerStep;
    sig.digital.resize(seconds * kRate);
    for (std::size_t i = 0; i < sig.digital.size(); ++i) sig.digital[i] = Digital(e.bytes[s][i]);
    f.dataSignals.push_back(std::move(sig));
  }
  for (const EdfAnnotation& a : e.annotations) f.notes.push_back({EdfTicksOfSeconds(a.onsetSeconds), -1, a.text});
  return WriteEdf(path, f);
}

}  // namespace velqor
