#pragma once
// What an EDF+ file holds, as the suite's writer takes it and its reader gives it: the
// header's fields, each signal's range and digital samples, the records' start times and
// the annotations. Times are in ticks of 100 ns from the header's start second. No Qt.
#include <string>
#include <vector>

namespace velqor {

constexpr long long kEdfTicksPerSecond = 10000000;

struct EdfSignal {
  std::string label, transducer, unit, prefilter;
  double physicalMin = -1, physicalMax = 1;
  int digitalMin = -32768, digitalMax = 32767;
  int samplesPerRecord = 1;
  std::vector<int> digital;  // every record's samples, record after record

  // physical = scale x (offset + digital), as other readers work it out.
  double Scale() const { return (physicalMax - physicalMin) / (digitalMax - digitalMin); }
  double Offset() const { return physicalMax / Scale() - digitalMax; }
  double Physical(int d) const { return Scale() * (Offset() + d); }
};

struct EdfNote {
  long long onset = 0;      // ticks from the start (the header's second plus the subsecond)
  long long duration = -1;  // ticks; -1 when the note has none
  std::string text;         // UTF-8
};

struct EdfFile {
  bool plus = true;            // EDF+ (false: plain EDF)
  bool bdf = false;            // 24-bit samples
  bool discontinuous = false;  // EDF+D: each record at its own time
  // EDF+ identification subfields; plain EDF keeps the two fields whole in patient/recording.
  std::string patientCode, sex, birthdate, patientName, patientAdditional;
  std::string adminCode, technician, equipment, recordingAdditional;
  std::string patient, recording;  // the two 80-byte fields as they are
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  long long subsecond = 0;        // ticks after the start second
  long long recordTicks = kEdfTicksPerSecond;
  long long records = 0;
  std::vector<EdfSignal> dataSignals;       // the data signals (no annotation signal)
  std::vector<long long> recordStarts;  // each record's start in ticks (EDF+D); empty: back to back
  std::vector<EdfNote> notes;

  long long RecordStart(long long r) const {
    return recordStarts.empty() ? r * recordTicks : recordStarts[static_cast<std::size_t>(r)];
  }
  double RateOf(const EdfSignal& s) const {
    return recordTicks > 0 ? s.samplesPerRecord * static_cast<double>(kEdfTicksPerSecond) / recordTicks : 0.0;
  }
};

// Ticks of a time in seconds, to 100 microseconds (what the files of the suite keep).
inline long long EdfTicksOfSeconds(double seconds) {
  return static_cast<long long>(seconds * 10000.0 + (seconds < 0 ? -0.5 : 0.5)) * 1000;
}

}  // namespace velqor
