#pragma once
// Two channels of an EDF or EDF+ file as the instrument would have sampled them:
// resampled to 128 Hz, freed of the electrode offset, in microvolts times a gain.
#include <string>
#include <vector>

#include "common/instrument.h"
#include "edf/edf_records.h"

namespace velqor {

struct EdfAnnotation {
  double onsetSeconds = 0;
  std::string text;  // UTF-8
};

struct EdfChannels {
  std::vector<double> ch[2];  // equal lengths, 128 values per second
  std::string labels[2];
  double sourceRate = 0;      // of the first channel
  std::string subject;        // the patient name (EDF+) or patient field (EDF)
  int day = 0, month = 0, year = 0;
  std::vector<EdfAnnotation> annotations;  // EDF+ only
  // The header's record count against the file's length; when they disagree only
  // records.Readable() records were read.
  EdfRecordCount records;
  double recordSeconds = 0;
};

// The lowest sample rate taken as EEG: half the instrument's 128 Hz. A slower signal
// (a temperature, a position, a rate) would come out as a flat line.
constexpr double kLowestEegRate = instrument::kSampleRateHz / 2.0;

// channels: "A,B" as labels ("Fp1" also finds "EEG Fp1" and "Fp1-A1") or numbers from
// 1, the same signal twice when asked; empty = Fp1 and Fp2 when present, else the first
// two EEG signals. An EEG signal is sampled at kLowestEegRate or faster in volts (or
// without a unit) and holds no annotations; a file with fewer than two, or a chosen
// signal that is not one, is refused with the signals it holds. A record count of -1 or
// a file cut inside a record gives its whole records. gain: steps per microvolt. False
// with a message when the file cannot be used.
bool ReadEdfChannels(const std::string& path, const std::string& channels, double gain, EdfChannels& out,
                     std::string* error);

}  // namespace velqor
