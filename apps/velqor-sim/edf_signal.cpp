#include <edflib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "signal_source.h"

namespace velqor::sim {

namespace {

std::string Simplified(std::string s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

int FindSignal(const edf_hdr_struct& hdr, const std::string& wanted) {
  const std::string w = Simplified(wanted);
  bool numeric = !wanted.empty() && std::all_of(wanted.begin(), wanted.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  if (numeric) {
    const int n = std::atoi(wanted.c_str());
    return n >= 1 && n <= hdr.edfsignals ? n - 1 : -1;
  }
  for (int i = 0; i < hdr.edfsignals; ++i)
    if (Simplified(hdr.signalparam[i].label) == w) return i;
  // "Fp1" also finds "EEG Fp1" and "Fp1-A1".
  for (int i = 0; i < hdr.edfsignals; ++i) {
    const std::string label = Simplified(hdr.signalparam[i].label);
    if (label.find(w) != std::string::npos) return i;
  }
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

}  // namespace

bool EdfSignal::Open(const std::string& path, const std::string& channels, double gain, std::string* error) {
  edf_hdr_struct hdr{};
  const int handle = edfopen_file_readonly(path.c_str(), &hdr, EDFLIB_DO_NOT_READ_ANNOTATIONS);
  if (handle < 0) {
    *error = "cannot read EDF file " + path + " (EDFlib error " + std::to_string(hdr.filetype) + ")";
    return false;
  }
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
    edfclose_file(handle);
    *error = "no such channels in " + path + ": " + channels;
    return false;
  }
  const double rate0 = hdr.signalparam[sig[0]].smp_in_datarecord * double(EDFLIB_TIME_DIMENSION) /
                       double(hdr.datarecord_duration);
  for (int c = 0; c < 2; ++c) {
    const edf_param_struct& p = hdr.signalparam[sig[c]];
    labels_[c] = p.label;
    while (!labels_[c].empty() && labels_[c].back() == ' ') labels_[c].pop_back();
    const double rate = p.smp_in_datarecord * double(EDFLIB_TIME_DIMENSION) / double(hdr.datarecord_duration);
    const long long n = p.smp_in_file;
    if (n < 2 || rate <= 0) {
      edfclose_file(handle);
      *error = "empty signal in " + path;
      return false;
    }
    std::vector<double> raw(static_cast<std::size_t>(n));
    edfseek(handle, sig[c], 0, EDFSEEK_SET);
    const int got = edfread_physical_samples(handle, sig[c], static_cast<int>(n), raw.data());
    if (got < 2) {
      edfclose_file(handle);
      *error = "cannot read the samples of " + labels_[c] + " in " + path;
      return false;
    }
    raw.resize(static_cast<std::size_t>(got));
    // Smooth over the source samples that fall into one 128 Hz step, then interpolate.
    const int width = std::max(1, static_cast<int>(std::lround(rate / 128.0)));
    std::vector<double> smooth(raw.size());
    double sum = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      sum += raw[i];
      if (i >= static_cast<std::size_t>(width)) sum -= raw[i - width];
      smooth[i] = sum / static_cast<double>(std::min<std::size_t>(i + 1, width));
    }
    const double unit = MicrovoltsPerUnit(p.physdimension) * gain;
    std::vector<double>& out = ch_[c];
    out.clear();
    const double duration = static_cast<double>(smooth.size() - 1) / rate;
    // A high-pass of about 0.5 Hz takes the electrode offset away.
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
  }
  edfclose_file(handle);
  sourceRate_ = rate0;
  const std::size_t len = std::min(ch_[0].size(), ch_[1].size());
  ch_[0].resize(len);
  ch_[1].resize(len);
  pos_ = 0;
  return len > 0;
}

std::pair<uint8_t, uint8_t> EdfSignal::NextPair() {
  if (ch_[0].empty()) return {128, 128};
  const auto r = std::make_pair(MicrovoltsToByte(ch_[0][pos_]), MicrovoltsToByte(ch_[1][pos_]));
  pos_ = (pos_ + 1) % ch_[0].size();
  return r;
}

}  // namespace velqor::sim
