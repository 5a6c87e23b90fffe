#include "edf/edf_channels.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "edf/edf_annotations.h"
#include "edf/edf_read.h"

namespace velqor {
namespace {

int Signals(const EdfFile& f) { return static_cast<int>(f.dataSignals.size()); }

// Drops everything but letters and digits and lowers the case, so "EEG Fp1-A1" compares as
// "eegfp1a1" and spacing or punctuation cannot hide a match.
std::string Simplified(const std::string& s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// EDF pads its fixed-width header fields with spaces at the end; leading spaces stay.
std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

int FindSignal(const EdfFile& hdr, const std::string& wanted) {
  const std::string w = Simplified(wanted);
  const bool numeric = !wanted.empty() && std::all_of(wanted.begin(), wanted.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
  if (numeric) {
    const int n = std::atoi(wanted.c_str());
    return n >= 1 && n <= Signals(hdr) ? n - 1 : -1;
  }
  if (w.empty()) return -1;
  for (int i = 0; i < Signals(hdr); ++i)
    if (Simplified(hdr.dataSignals[i].label) == w) return i;
  for (int i = 0; i < Signals(hdr); ++i)
    if (Simplified(hdr.dataSignals[i].label).find(w) != std::string::npos) return i;
  return -1;
}

// Microvolts per unit of a voltage dimension; 0 for any other dimension.
double MicrovoltsPerUnit(const std::string& dimension) {
  std::string d;
  for (char c : dimension)
    if (c != ' ') d += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (d.empty() || d == "uv" || d == "\xB5v" || d == "\xC2\xB5v" || d == "\xCE\xBCv") return 1.0;  // unnamed: uV
  if (d == "mv") return 1000.0;
  if (d == "v") return 1e6;
  if (d == "nv") return 1e-3;
  return 0.0;
}

double SignalRate(const EdfFile& hdr, int signal) { return hdr.RateOf(hdr.dataSignals[signal]); }

std::string RateText(double rate) {
  char text[32];
  std::snprintf(text, sizeof text, "%g Hz", rate);
  return text;
}

// Why the signal cannot be taken as EEG; empty when it can.
std::string NotEeg(const EdfFile& hdr, int signal) {
  const EdfSignal& p = hdr.dataSignals[signal];
  const std::string label = Trimmed(p.label);
  if (Simplified(label).find("annotation") != std::string::npos) return "holds annotations, not EEG";
  if (MicrovoltsPerUnit(p.unit) == 0.0) return "is not EEG (its unit is " + Trimmed(p.unit) + ")";
  const double rate = SignalRate(hdr, signal);
  if (rate < kLowestEegRate)
    return "is sampled at " + RateText(rate) + ", below the " + RateText(kLowestEegRate) + " an EEG channel needs";
  return {};
}

// The file's signals for a message: at most eight, with their rates.
std::string SignalList(const EdfFile& hdr) {
  std::string list;
  const int shown = std::min(Signals(hdr), 8);
  for (int i = 0; i < shown; ++i)
    list += (i ? ", " : "") + Trimmed(hdr.dataSignals[i].label) + " (" + RateText(SignalRate(hdr, i)) + ")";
  if (Signals(hdr) > shown) list += " and " + std::to_string(Signals(hdr) - shown) + " more";
  return list.empty() ? "none" : list;
}

constexpr double kRate = instrument::kSampleRateHz;

// The source samples smoothed over one step of the instrument's rate, interpolated at
// that rate and passed through a high-pass of about 0.5 Hz that takes the electrode
// offset away.
std::vector<double> AtInstrumentRate(const std::vector<double>& raw, double rate, double unit) {
  // The averaging width is the number of source samples in one output step: 4 at 512 Hz, 2 at 200
  // Hz (1.56 rounded). It is at least 1, which leaves the samples unsmoothed. Averaging before the
  // rate drops weakens fast content that would otherwise fold into the slower output.
  const int width = std::max(1, static_cast<int>(std::lround(rate / kRate)));
  std::vector<double> smooth(raw.size());
  double sum = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    sum += raw[i];
    // Running sum: the sample that leaves the window is taken off, so the cost does not grow with
    // the width.
    if (i >= static_cast<std::size_t>(width)) sum -= raw[i - width];
    // Until the window has filled, the sum is divided by the samples seen so far, so the start is
    // not pulled towards zero.
    smooth[i] = sum / static_cast<double>(std::min<std::size_t>(i + 1, width));
  }
  std::vector<double> out;
  // Time from the first to the last sample, so 256 samples at 256 Hz span 255/256 s and give 128
  // outputs. The vector must not be empty, as size() - 1 would wrap; the caller passes at least
  // two samples.
  const double duration = static_cast<double>(smooth.size() - 1) / rate;
  // Decay factor of the one-pole high-pass, about 0.976 at 128 Hz.
  const double a = std::exp(-2.0 * 3.14159265358979323846 * 0.5 / kRate);
  double prevIn = 0, prevOut = 0;
  bool first = true;
  for (double t = 0; t <= duration; t += 1.0 / kRate) {
    const double x = t * rate;
    const std::size_t i = static_cast<std::size_t>(x);
    const double f = x - static_cast<double>(i);
    // At 200 Hz the second output falls at x = 1.5625, so it takes 0.4375 of sample 1 and 0.5625
    // of sample 2. On the last sample there is no right neighbour, and that sample is used as it
    // is.
    const double v = i + 1 < smooth.size() ? smooth[i] * (1 - f) + smooth[i + 1] * f : smooth.back();
    // Starting the filter's memory at the first value makes the first output 0. An electrode
    // offset of 300 then leaves no jump at the start to decay over the next seconds.
    if (first) {
      prevIn = v;
      first = false;
    }
    const double y = a * (prevOut + v - prevIn);
    prevIn = v;
    prevOut = y;
    out.push_back(y * unit);
  }
  return out;
}

// Reads the file: false with a message naming it.
bool OpenEdf(const std::string& path, EdfFile& hdr, EdfRecordCount& records, std::string& error) {
  if (const FileResult r = CheckReadableFile(PathFromUtf8(path), nullptr, file_bound::kEdf); !r) {
    error = r.error;
    return false;
  }
  std::string why;
  if (!ReadEdf(path, hdr, records, why)) {
    error = "cannot read EDF file " + path + " (" + why + ")";
    return false;
  }
  return true;
}

// The two signals to read, or false with a message naming what the file holds.
bool ChooseSignals(const EdfFile& hdr, const std::string& path, const std::string& channels, int sig[2],
                   std::string& error) {
  if (!channels.empty()) {
    std::stringstream ss(channels);
    std::string wanted[2];
    std::getline(ss, wanted[0], ',');
    std::getline(ss, wanted[1], ',');
    for (int c = 0; c < 2; ++c) sig[c] = FindSignal(hdr, wanted[c]);
    if (sig[0] < 0 || sig[1] < 0) {
      error = "no such channels in " + path + ": " + channels + " (its signals: " + SignalList(hdr) + ")";
      return false;
    }
    for (int c = 0; c < 2; ++c) {
      if (const std::string why = NotEeg(hdr, sig[c]); !why.empty()) {
        error = path + ": signal " + Trimmed(hdr.dataSignals[sig[c]].label) + " " + why;
        return false;
      }
    }
    return true;
  }
  sig[0] = FindSignal(hdr, "Fp1");
  sig[1] = FindSignal(hdr, "Fp2");
  if (sig[0] >= 0 && sig[1] >= 0 && NotEeg(hdr, sig[0]).empty() && NotEeg(hdr, sig[1]).empty()) return true;
  std::vector<int> eeg;
  for (int i = 0; i < Signals(hdr); ++i)
    if (NotEeg(hdr, i).empty()) eeg.push_back(i);
  if (eeg.size() >= 2) {
    sig[0] = eeg[0];
    sig[1] = eeg[1];
    return true;
  }
  // One signal taken for both channels would read as two identical hemispheres.
  if (eeg.size() == 1) {
    const std::string label = Trimmed(hdr.dataSignals[eeg[0]].label);
    error = path + ": one EEG signal, " + label + ", among its signals " + SignalList(hdr) +
            "; two channels are needed, or --channels " + label + "," + label + " to take it for both";
  } else {
    error = path + ": no EEG signal among its signals " + SignalList(hdr);
  }
  return false;
}

// A stretch of records back to back: all of an EDF+C, one segment of an EDF+D.
struct Segment {
  long long first = 0, records = 0, start = 0;  // start in ticks
  double importedAt = 0, importedSeconds = 0;   // where it goes, and how much of it
};

std::vector<Segment> SegmentsOf(const EdfFile& f) {
  std::vector<Segment> segments;
  for (long long r = 0; r < f.records; ++r) {
    Segment* last = segments.empty() ? nullptr : &segments.back();
    if (last && f.RecordStart(r) == last->start + last->records * f.recordTicks) {
      ++last->records;
      continue;
    }
    segments.push_back({r, 1, f.RecordStart(r)});
  }
  return segments;
}

// The signal's samples, segment by segment at the instrument's rate; with more than one
// segment each keeps its whole analysis blocks, so no block spans a gap.
std::vector<double> ChannelOf(const EdfSignal& p, double rate, double unit,
                              std::vector<Segment>& segments) {
  if (segments.size() == 1) {
    std::vector<double> raw(p.digital.size());
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = p.Physical(p.digital[i]);
    return AtInstrumentRate(raw, rate, unit);
  }
  const std::size_t block = static_cast<std::size_t>(instrument::kAnalysisFileSecondsPerBlock * kRate);
  std::vector<double> out;
  for (Segment& s : segments) {
    std::vector<double> raw;
    for (long long i = s.first * p.samplesPerRecord; i < (s.first + s.records) * p.samplesPerRecord; ++i)
      raw.push_back(p.Physical(p.digital[static_cast<std::size_t>(i)]));
    std::vector<double> at = raw.size() >= 2 ? AtInstrumentRate(raw, rate, unit) : std::vector<double>();
    at.resize(at.size() / block * block);
    s.importedAt = static_cast<double>(out.size()) / kRate;
    s.importedSeconds = static_cast<double>(at.size()) / kRate;
    out.insert(out.end(), at.begin(), at.end());
  }
  return out;
}

// A note's onset on the imported time: within its segment, or at the start of the next
// one when it falls in a gap.
double ImportedOnset(const EdfFile& f, const std::vector<Segment>& segments, long long onset) {
  if (segments.size() == 1) return static_cast<double>(onset) / kEdfTicksPerSecond;
  for (const Segment& s : segments) {
    if (onset < s.start) return s.importedAt;
    const double into = static_cast<double>(onset - s.start) / kEdfTicksPerSecond;
    if (onset < s.start + s.records * f.recordTicks) return s.importedAt + std::min(into, s.importedSeconds);
  }
  return segments.back().importedAt + segments.back().importedSeconds;
}

std::string GapNote(double seconds) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, seconds).ptr;
  return "Interruzione della registrazione di " + std::string(text, end) + " s";
}

}  // namespace

bool ReadEdfChannels(const std::string& path, const std::string& channels, double gain, EdfChannels& out,
                     std::string* error) {
  out = EdfChannels();
  EdfFile hdr;
  if (!OpenEdf(path, hdr, out.records, *error)) return false;
  out.recordSeconds = static_cast<double>(hdr.recordTicks) / kEdfTicksPerSecond;

  int sig[2] = {-1, -1};
  if (!ChooseSignals(hdr, path, channels, sig, *error)) return false;
  std::vector<Segment> segments = SegmentsOf(hdr);
  for (int c = 0; c < 2; ++c) {
    const EdfSignal& p = hdr.dataSignals[sig[c]];
    out.labels[c] = Trimmed(p.label);
    const double rate = SignalRate(hdr, sig[c]);
    if (p.digital.size() < 2 || rate <= 0) {
      *error = "empty signal in " + path;
      return false;
    }
    out.ch[c] = ChannelOf(p, rate, MicrovoltsPerUnit(p.unit) * gain, segments);
  }
  out.sourceRate = SignalRate(hdr, sig[0]);
  const std::size_t len = std::min(out.ch[0].size(), out.ch[1].size());
  out.ch[0].resize(len);
  out.ch[1].resize(len);
  if (len == 0) {
    *error = "no sample at " + std::to_string(instrument::kSampleRateHz) + " Hz in " + path;
    return false;
  }

  out.subject = Trimmed(hdr.plus ? hdr.patientName : hdr.patient);
  out.day = hdr.day;
  out.month = hdr.month;
  out.year = hdr.year;
  // Notes an earlier version wrote as pieces are whole again.
  for (const EdfNote& n : JoinedNotes(hdr.notes)) out.annotations.push_back({ImportedOnset(hdr, segments, n.onset), n.text});
  // An EDF+D's gaps as notes where the next segment begins, among the others in time.
  if (segments.size() == 1) return true;
  for (std::size_t s = 1; s < segments.size(); ++s) {
    const long long end = segments[s - 1].start + segments[s - 1].records * hdr.recordTicks;
    out.annotations.push_back({segments[s].importedAt, GapNote(static_cast<double>(segments[s].start - end) / kEdfTicksPerSecond)});
  }
  std::stable_sort(out.annotations.begin(), out.annotations.end(),
                   [](const EdfAnnotation& a, const EdfAnnotation& b) { return a.onsetSeconds < b.onsetSeconds; });
  return true;
}

}  // namespace velqor
