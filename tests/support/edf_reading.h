#pragma once
// An EDF+ file read back whole through EDFlib, another program's reader, for the tests
// of the files the suite writes: each signal's header and samples, the annotations (each
// note one) and the header's texts.
#include <edflib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace velqor::testing {

struct EdfSignalRead {
  std::string label, unit;
  double physicalMin = 0, physicalMax = 0;
  int samplesPerRecord = 0;
  // Holds the samples actually read, in the signal's unit.
  std::vector<double> physical;
};

struct EdfAnnotationRead {
  double onsetSeconds = 0;
  std::string text;
};

struct EdfRead {
  bool ok = false;
  int fileType = -1;
  long long records = 0;
  double recordSeconds = 0;
  std::string patient, equipment, recordingAdditional;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  double subsecond = 0;
  std::vector<EdfSignalRead> series;
  std::vector<EdfAnnotationRead> annotations;
};

// Drops the trailing spaces that pad EDF header fields, so "Fp1  " becomes "Fp1"; leading spaces
// stay.
inline std::string Trimmed(const char* s) {
  std::string t(s);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// A page start's wall-clock time ("Page N, YYYY-MM-DD hh:mm:ss.mmm") as seconds of its
// day, and the file's start the same way; -1 when the text holds none.
inline double PageClockSeconds(const std::string& text) {
  int page = 0, y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  if (std::sscanf(text.c_str(), "Page %d, %d-%d-%d %d:%d:%d.%d", &page, &y, &mo, &d, &h, &mi, &s, &ms) != 8) return -1;
  return h * 3600.0 + mi * 60.0 + s + ms / 1000.0;
}
inline double StartClockSeconds(const EdfRead& r) { return r.hour * 3600.0 + r.minute * 60.0 + r.second + r.subsecond; }

inline EdfRead ReadEdf(const std::string& path) {
  EdfRead r;
  edf_hdr_struct hdr{};
  if (edfopen_file_readonly(path.c_str(), &hdr, EDFLIB_READ_ALL_ANNOTATIONS) < 0) return r;
  r.ok = true;
  r.fileType = hdr.filetype;
  r.records = hdr.datarecords_in_file;
  r.recordSeconds = static_cast<double>(hdr.datarecord_duration) / EDFLIB_TIME_DIMENSION;
  r.patient = Trimmed(hdr.patient_name);
  r.equipment = Trimmed(hdr.equipment);
  r.recordingAdditional = Trimmed(hdr.recording_additional);
  r.year = hdr.startdate_year;
  r.month = hdr.startdate_month;
  r.day = hdr.startdate_day;
  r.hour = hdr.starttime_hour;
  r.minute = hdr.starttime_minute;
  r.second = hdr.starttime_second;
  r.subsecond = static_cast<double>(hdr.starttime_subsecond) / EDFLIB_TIME_DIMENSION;
  for (int s = 0; s < hdr.edfsignals; ++s) {
    EdfSignalRead sig;
    sig.label = Trimmed(hdr.signalparam[s].label);
    sig.unit = Trimmed(hdr.signalparam[s].physdimension);
    sig.physicalMin = hdr.signalparam[s].phys_min;
    sig.physicalMax = hdr.signalparam[s].phys_max;
    sig.samplesPerRecord = hdr.signalparam[s].smp_in_datarecord;
    sig.physical.resize(static_cast<size_t>(hdr.signalparam[s].smp_in_file));
    const int n = edfread_physical_samples(hdr.handle, s, static_cast<int>(sig.physical.size()), sig.physical.data());
    sig.physical.resize(n < 0 ? 0 : static_cast<size_t>(n));
    r.series.push_back(std::move(sig));
  }
  for (long long a = 0; a < hdr.annotations_in_file; ++a) {
    edf_annotation_struct annot{};
    if (edf_get_annotation(hdr.handle, static_cast<int>(a), &annot) != 0) continue;
    r.annotations.push_back({static_cast<double>(annot.onset) / EDFLIB_TIME_DIMENSION, annot.annotation});
  }
  edfclose_file(hdr.handle);
  return r;
}

}  // namespace velqor::testing
