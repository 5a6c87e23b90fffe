#include "edf/edf_channels.h"

#include <edflib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace velqor {
namespace {

std::string Simplified(const std::string& s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

int FindSignal(const edf_hdr_struct& hdr, const std::string& wanted) {
  const std::string w = Simplified(wanted);
  const bool numeric = !wanted.empty() && std::all_of(wanted.begin(), wanted.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
  if (numeric) {
    const int n = std::atoi(wanted.c_str());
    return n >= 1 && n <= hdr.edfsignals ? n - 1 : -1;
  }
  if (w.empty()) return -1;
  for (int i = 0; i < hdr.edfsignals; ++i)
    if (Simplified(hdr.signalparam[i].label) == w) return i;
  for (int i = 0; i < hdr.edfsignals; ++i)
    if (Simplified(hdr.signalparam[i].label).find(w) != std::string::npos) return i;
  return -1;
}

double MicrovoltsPerUnit(const char* dimension) {
  std::string d = dimension;
  d.erase(std::remove(d.begin(), d.end(), ' '), d.end());
  if (d == "mV") return 1000.0;
  if (d == "V") return 1e6;
  if (d == "nV") return 1e-3;
  return 1.0;  // uV, or unnamed
}

std::string OpenError(int code) {
  switch (code) {
    case EDFLIB_NO_SUCH_FILE_OR_DIRECTORY: return "no such file";
    case EDFLIB_FILE_CONTAINS_FORMAT_ERRORS: return "not an EDF file, or its header and length disagree";
    case EDFLIB_FILE_READ_ERROR: return "read error";
    case EDFLIB_FILE_IS_DISCONTINUOUS: return "EDF+D (discontinuous) is not read";
    default: return "EDFlib error " + std::to_string(code);
  }
}

double SignalRate(const edf_hdr_struct& hdr, int signal) {
  return hdr.signalparam[signal].smp_in_datarecord * double(EDFLIB_TIME_DIMENSION) /
         double(hdr.datarecord_duration);
}

// The source samples smoothed over one 128 Hz step, interpolated at 128 Hz and passed
// through a high-pass of about 0.5 Hz that takes the electrode offset away.
std::vector<double> At128Hz(const std::vector<double>& raw, double rate, double unit) {
  const int width = std::max(1, static_cast<int>(std::lround(rate / 128.0)));
  std::vector<double> smooth(raw.size());
  double sum = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    sum += raw[i];
    if (i >= static_cast<std::size_t>(width)) sum -= raw[i - width];
    smooth[i] = sum / static_cast<double>(std::min<std::size_t>(i + 1, width));
  }
  std::vector<double> out;
  const double duration = static_cast<double>(smooth.size() - 1) / rate;
  const double a = std::exp(-2.0 * 3.14159265358979323846 * 0.5 / 128.0);
  double prevIn = 0, prevOut = 0;
  bool first = true;
  for (double t = 0; t <= duration; t += 1.0 / 128.0) {
    const double x = t * rate;
    const std::size_t i = static_cast<std::size_t>(x);
    const double f = x - static_cast<double>(i);
    const double v = i + 1 < smooth.size() ? smooth[i] * (1 - f) + smooth[i + 1] * f : smooth.back();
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

}  // namespace

bool ReadEdfChannels(const std::string& path, const std::string& channels, double gain, EdfChannels& out,
                     std::string* error) {
  out = EdfChannels();
  edf_hdr_struct hdr{};
  const int handle = edfopen_file_readonly(path.c_str(), &hdr, EDFLIB_READ_ALL_ANNOTATIONS);
  if (handle < 0) {
    *error = "cannot read EDF file " + path + " (" + OpenError(hdr.filetype) + ")";
    return false;
  }
  struct Closer {
    int handle;
    ~Closer() { edfclose_file(handle); }
  } closer{handle};

  int sig[2] = {-1, -1};
  if (!channels.empty()) {
    std::stringstream ss(channels);
    std::string a, b;
    std::getline(ss, a, ',');
    std::getline(ss, b, ',');
    sig[0] = FindSignal(hdr, a);
    sig[1] = FindSignal(hdr, b);
  } else {
    sig[0] = FindSignal(hdr, "Fp1");
    sig[1] = FindSignal(hdr, "Fp2");
    if (sig[0] < 0 || sig[1] < 0) {
      sig[0] = 0;
      sig[1] = hdr.edfsignals > 1 ? 1 : 0;
    }
  }
  if (sig[0] < 0 || sig[1] < 0 || hdr.edfsignals < 1) {
    *error = "no such channels in " + path + ": " + channels;
    return false;
  }
  for (int c = 0; c < 2; ++c) {
    const edf_param_struct& p = hdr.signalparam[sig[c]];
    out.labels[c] = Trimmed(p.label);
    const double rate = SignalRate(hdr, sig[c]);
    const long long n = p.smp_in_file;
    if (n < 2 || rate <= 0) {
      *error = "empty signal in " + path;
      return false;
    }
    std::vector<double> raw(static_cast<std::size_t>(n));
    edfseek(handle, sig[c], 0, EDFSEEK_SET);
    const int got = edfread_physical_samples(handle, sig[c], static_cast<int>(n), raw.data());
    if (got < 2) {
      *error = "cannot read the samples of " + out.labels[c] + " in " + path;
      return false;
    }
    raw.resize(static_cast<std::size_t>(got));
    out.ch[c] = At128Hz(raw, rate, MicrovoltsPerUnit(p.physdimension) * gain);
  }
  out.sourceRate = SignalRate(hdr, sig[0]);
  const std::size_t len = std::min(out.ch[0].size(), out.ch[1].size());
  out.ch[0].resize(len);
  out.ch[1].resize(len);
  if (len == 0) {
    *error = "no sample at 128 Hz in " + path;
    return false;
  }

  out.subject = Trimmed(hdr.filetype == EDFLIB_FILETYPE_EDFPLUS || hdr.filetype == EDFLIB_FILETYPE_BDFPLUS
                            ? hdr.patient_name
                            : hdr.patient);
  out.day = hdr.startdate_day;
  out.month = hdr.startdate_month;
  out.year = hdr.startdate_year;
  for (long long i = 0; i < hdr.annotations_in_file; ++i) {
    edf_annotation_struct a{};
    if (edf_get_annotation(handle, static_cast<int>(i), &a) != 0) break;
    out.annotations.push_back({static_cast<double>(a.onset) / double(EDFLIB_TIME_DIMENSION), a.annotation});
  }
  return true;
}

}  // namespace velqor
