#pragma once
// Two channels of an EDF or EDF+ file as the instrument would have sampled them:
// resampled to 128 Hz, freed of the electrode offset, in microvolts times a gain.
#include <string>
#include <vector>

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
};

// channels: "A,B" as labels ("Fp1" also finds "EEG Fp1" and "Fp1-A1") or numbers from
// 1; empty = Fp1 and Fp2 when present, else the first two signals. gain: steps per
// microvolt. False with a message when the file cannot be used.
bool ReadEdfChannels(const std::string& path, const std::string& channels, double gain, EdfChannels& out,
                     std::string* error);

}  // namespace velqor
