#pragma once
// An EDF file read through MNE (Debian's python3-mne for /usr/bin/python3), another
// program's reader, for the tests of the files the suite writes: the signal names, the
// rate, the start, the first signals' samples in volts and the annotations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "edf_reading.h"

namespace velqor::testing {

struct MneRead {
  bool ok = false;
  std::string output;  // what MNE printed, for a failure's message
  std::vector<std::string> names;
  double rate = 0, start = 0;  // Hz; seconds since 1970 (the header's whole second)
  std::vector<std::vector<double>> volts;
  std::vector<std::pair<double, std::string>> annotations;  // onset in seconds, text
};

inline bool MneAvailable() { return std::system("/usr/bin/python3 -c 'import mne' >/dev/null 2>&1") == 0; }

// `wanted`: how many of the first signals' samples to give.
inline MneRead ReadWithMne(const std::string& path, int wanted) {
  const std::string script =
      "import sys, mne\n"
      "r = mne.io.read_raw_edf(sys.argv[1], preload=True, verbose='error')\n"
      "print(len(r.ch_names), r.info['sfreq'], r.info['meas_date'].timestamp())\n"
      "for n in r.ch_names: print(n)\n"
      "d = r.get_data()\n"
      "for c in range(min(int(sys.argv[2]), len(d))): print(' '.join(repr(float(v)) for v in d[c]))\n"
      "for a in r.annotations: print(repr(float(a['onset'])) + '\\t' + a['description'])\n";
  MneRead r;
  std::string command = "/usr/bin/python3 -c \"$VELQOR_MNE_SCRIPT\" '" + path + "' " + std::to_string(wanted) + " 2>&1";
  setenv("VELQOR_MNE_SCRIPT", script.c_str(), 1);
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) r.output.append(buffer, n);
  if (pclose(p) != 0) return r;
  std::istringstream lines(r.output);
  std::size_t count = 0;
  lines >> count >> r.rate >> r.start;
  std::string line;
  std::getline(lines, line);
  for (std::size_t c = 0; c < count && std::getline(lines, line); ++c) r.names.push_back(line);
  for (std::size_t c = 0; c < static_cast<std::size_t>(wanted) && c < count && std::getline(lines, line); ++c) {
    std::istringstream values(line);
    r.volts.emplace_back();
    for (double v; values >> v;) r.volts.back().push_back(v);
  }
  while (std::getline(lines, line)) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) r.annotations.emplace_back(std::stod(line.substr(0, tab)), line.substr(tab + 1));
  }
  r.ok = true;
  return r;
}

// MNE reads what EDFlib reads (`e`, of the same file): the labels, the fastest rate, the
// start's second, the first two signals' samples (MNE in volts, from microvolts) and
// every annotation whole at its onset. Skips when MNE is not installed.
inline void ExpectMneReadsAsEdflib(const std::string& path, const EdfRead& e) {
  if (!MneAvailable()) GTEST_SKIP() << "no MNE for /usr/bin/python3 (Debian's python3-mne; scripts/deps.sh installs it)";
  const MneRead m = ReadWithMne(path, 2);
  ASSERT_TRUE(m.ok) << path << ": " << m.output;
  ASSERT_EQ(m.names.size(), e.series.size()) << path;
  double fastest = 0;
  for (std::size_t s = 0; s < e.series.size(); ++s) {
    EXPECT_EQ(m.names[s], e.series[s].label) << path;
    fastest = std::max(fastest, e.series[s].samplesPerRecord / e.recordSeconds);
  }
  EXPECT_EQ(m.rate, fastest) << path;
  std::tm tm{};
  tm.tm_year = e.year - 1900, tm.tm_mon = e.month - 1, tm.tm_mday = e.day;
  tm.tm_hour = e.hour, tm.tm_min = e.minute, tm.tm_sec = e.second;
  EXPECT_EQ(m.start, static_cast<double>(timegm(&tm))) << path << ": the header's second";
  for (std::size_t c = 0; c < m.volts.size(); ++c) {
    ASSERT_EQ(m.volts[c].size(), e.series[c].physical.size()) << path << " signal " << c;
    ASSERT_EQ(e.series[c].unit, "uV");
    for (std::size_t i = 0; i < m.volts[c].size(); ++i)
      ASSERT_NEAR(m.volts[c][i] * 1e6, e.series[c].physical[i], 1e-6) << path << " signal " << c << " sample " << i;
  }
  // MNE gives them in order of onset: both compared in order of onset and text.
  std::vector<std::pair<long long, std::string>> mne, edflib;
  for (const auto& [onset, text] : m.annotations) mne.emplace_back(std::llround(onset * 1e4), text);
  for (const EdfAnnotationRead& a : e.annotations) edflib.emplace_back(std::llround(a.onsetSeconds * 1e4), a.text);
  std::sort(mne.begin(), mne.end());
  std::sort(edflib.begin(), edflib.end());
  EXPECT_EQ(mne, edflib) << path;
}

}  // namespace velqor::testing
