#include "edf/edf_writer.h"

#include <edflib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "common/instrument.h"
#include "edf/edf_annotations.h"

namespace velqor {
namespace {

constexpr int kRate = instrument::kSampleRateHz;
constexpr int kDigitalMin = kEdfChannelDigitalMin, kDigitalMax = kEdfChannelDigitalMax;

int Digital(float byte) {
  const long v = std::lround(static_cast<double>(byte) * 10.0) + kDigitalMin;
  return static_cast<int>(std::clamp<long>(v, kDigitalMin, kDigitalMax));
}


// True when EDFlib reads the file back whole, with every record written.
bool ReadsBackWhole(const std::string& path, int signals, long long records) {
  edf_hdr_struct hdr{};
  // EDFlib answers 0 or -1; the file's handle is in the header it fills.
  if (edfopen_file_readonly(path.c_str(), &hdr, EDFLIB_DO_NOT_READ_ANNOTATIONS) != 0) return false;
  const bool whole = hdr.edfsignals == signals && hdr.datarecords_in_file == records;
  edfclose_file(hdr.handle);
  return whole;
}

}  // namespace

FileResult WriteEdfPlus(const std::string& path, const EdfExport& e) {
  const int signals = static_cast<int>(e.bytes.size());
  errno = 0;
  const int handle = edfopen_file_writeonly(path.c_str(), EDFLIB_FILETYPE_EDFPLUS, signals);
  if (handle < 0) return FailureWithCode("cannot create " + path + " (EDFlib error " + std::to_string(handle) + ")", errno);
  bool ok = true;
  for (int s = 0; s < signals; ++s) {
    ok = ok && edf_set_samplefrequency(handle, s, kRate) == 0 &&
         edf_set_digital_minimum(handle, s, kDigitalMin) == 0 &&
         edf_set_digital_maximum(handle, s, kDigitalMax) == 0 &&
         edf_set_physical_minimum(handle, s, kDigitalMin / 10.0 * e.microvoltsPerStep) == 0 &&
         edf_set_physical_maximum(handle, s, kDigitalMax / 10.0 * e.microvoltsPerStep) == 0 &&
         edf_set_physical_dimension(handle, s, "uV") == 0 && edf_set_label(handle, s, e.labels[s].c_str()) == 0;
  }
  const std::size_t seconds = signals > 0 ? e.bytes[0].size() / kRate : 0;
  std::vector<std::string> texts;
  for (const EdfAnnotation& a : e.annotations) texts.push_back(a.text);
  ok = ok && edf_set_number_of_annotation_signals(handle, AnnotationSignalsFor(texts, static_cast<long long>(seconds))) == 0;
  if (ok && !e.subject.empty()) ok = edf_set_patientname(handle, e.subject.c_str()) == 0;
  if (ok && e.year >= 1985 && e.year <= 2084 && e.month >= 1 && e.month <= 12 && e.day >= 1 && e.day <= 31)
    ok = edf_set_startdatetime(handle, e.year, e.month, e.day, 0, 0, 0) == 0;
  std::vector<int> record(kRate);
  for (std::size_t r = 0; ok && r < seconds; ++r) {
    for (int s = 0; ok && s < signals; ++s) {
      for (int i = 0; i < kRate; ++i) record[i] = Digital(e.bytes[s][r * kRate + i]);
      ok = edfwrite_digital_samples(handle, record.data()) == 0;
    }
  }
  for (const EdfAnnotation& a : e.annotations) {
    if (!ok) break;
    const long long onset = std::llround(a.onsetSeconds * 10000.0);  // units of 100 microseconds
    // EDFlib's Latin-1 form cuts a text short by one byte per accented letter: UTF-8 it is.
    ok = WriteAnnotation(handle, onset, -1, a.text);
  }
  // Closing writes the record count into the header.
  ok = edfclose_file(handle) == 0 && ok;
  // EDFlib does not check its own writes: a full disk leaves a short file behind calls
  // that all succeeded, and errno, set by the write that failed, is the only trace of why.
  const int lastError = errno;
  if (!ok || !ReadsBackWhole(path, signals, static_cast<long long>(seconds)))
    return FailureWithCode("cannot write " + path, lastError);
  return {};
}

}  // namespace velqor
