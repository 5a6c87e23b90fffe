/*
 * Turns the bytes of an EDF or BDF file into an EdfFile: first the header, then every readable
 * record in file order. EdfRecordCountOf runs before anything else, because the fixed offsets used
 * afterwards rely on the signal count, header size and record size it has checked. Each header
 * signal is then sorted into data or annotation, and its byte offset within a record is kept for
 * the record loop. Text helpers decode the fields and ParseTals decodes the annotation bytes. A
 * failure returns false with the reason and can leave the output partly filled.
 */
#include "edf/edf_read.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "common/file_io.h"

namespace velqor {
namespace {

std::string Trimmed(const std::string& s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The whole trimmed field must be a finite number: "12 3" fails because parsing stops before the
// end. A leading plus is stepped over since std::from_chars does not accept one.
bool Number(const std::string& text, double& out) {
  const std::string t = Trimmed(text);
  if (t.empty()) return false;
  const char* from = t.data() + (t[0] == '+' ? 1 : 0);
  const auto r = std::from_chars(from, t.data() + t.size(), out);
  return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(out);
}

// As Number, for an int: "4.0" fails on the characters left over, and a value too large for an int
// fails through the error code.
bool Integer(const std::string& text, int& out) {
  const std::string t = Trimmed(text);
  if (t.empty()) return false;
  const char* from = t.data() + (t[0] == '+' ? 1 : 0);
  const auto r = std::from_chars(from, t.data() + t.size(), out);
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// A subfield of the EDF+ identification: "_" stands for a space, "X" for unknown.
std::string Subfield(std::string s, bool keepX = false) {
  // With keepX a lone X stays as text; ParseEdf reads the patient name that way.
  if (s == "X" && !keepX) return {};
  for (char& c : s)
    if (c == '_') c = ' ';
  return s;
}

// Takes up to count words, skipping runs of spaces, and puts what follows them, trimmed, in rest.
// With fewer words than asked for, the vector is shorter and rest is empty, so callers test the
// size before each index.
std::vector<std::string> Words(const std::string& field, std::size_t count, std::string& rest) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (words.size() < count) {
    at = field.find_first_not_of(' ', at);
    if (at == std::string::npos) break;
    const std::size_t end = std::min(field.find(' ', at), field.size());
    words.push_back(field.substr(at, end - at));
    at = end;
  }
  rest = at < field.size() ? Trimmed(field.substr(at)) : std::string();
  return words;
}

// Matches upper case only; 0 means no month, and the caller then keeps the date from the short
// date field.
int MonthOf(const std::string& m) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (int i = 0; i < 12; ++i)
    if (m == kMonths[i]) return i + 1;
  return 0;
}

// "+12.5" or "-0.25" as ticks; false when the text is no TAL time.
bool TalTicks(const char* from, const char* to, bool sign, long long& ticks) {
  bool negative = false;
  if (sign) {
    // An onset must carry its sign. A duration is parsed with sign false, so a sign there fails
    // below as a missing digit.
    if (from == to || (*from != '+' && *from != '-')) return false;
    negative = *from++ == '-';
  }
  long long seconds = 0, fraction = 0, scale = kEdfTicksPerSecond;
  const char* p = from;
  for (; p < to && *p >= '0' && *p <= '9'; ++p) {
    if (seconds > 100000000000LL) return false;
    seconds = seconds * 10 + (*p - '0');
  }
  if (p == from) return false;
  // Each digit is worth a tenth of the one before: "+12.5" gives 12 seconds and 5 x 1000000, so
  // 125000000 ticks. Digits after the seventh are below one tick; they are still stepped over but
  // add nothing.
  if (p < to && *p == '.') {
    for (++p; p < to && *p >= '0' && *p <= '9'; ++p)
      if (scale > 1) fraction += (*p - '0') * (scale /= 10);
  }
  if (p != to) return false;
  ticks = (seconds * kEdfTicksPerSecond + fraction) * (negative ? -1 : 1);
  return true;
}

// One onset and optional duration shared by any number of texts; each text becomes a note of its
// own in ParseEdf.
struct Tal {
  long long onset = 0, duration = -1;
  std::vector<std::string> texts;
};

// The TALs of one annotation signal's bytes in a record; false when one is damaged.
bool ParseTals(const char* p, const char* end, std::vector<Tal>& tals) {
  // A 0 where a TAL would begin marks the padding, so a signal filled with zeros gives no TALs and
  // still succeeds.
  while (p < end && *p != '\0') {
    Tal tal;
    const char* mark = p;
    while (mark < end && *mark != '\x14' && *mark != '\x15') ++mark;
    if (mark == end || !TalTicks(p, mark, true, tal.onset)) return false;
    // Byte 21 introduces a duration, which runs to the next 20. An empty one leaves -1, the value
    // for no duration.
    if (*mark == '\x15') {
      const char* d = mark + 1;
      mark = d;
      while (mark < end && *mark != '\x14') ++mark;
      if (mark == end) return false;
      if (mark > d && !TalTicks(d, mark, false, tal.duration)) return false;
    }
    p = mark + 1;
    // Texts, each ended by 20; the TAL ended by a 0 after the last.
    while (p < end && *p != '\0') {
      const char* e = static_cast<const char*>(std::memchr(p, '\x14', static_cast<std::size_t>(end - p)));
      const char* zero = static_cast<const char*>(std::memchr(p, '\0', static_cast<std::size_t>(end - p)));
      // A 0 found before the next 20 means the text was never closed, which counts as damage.
      if (!e || (zero && zero < e)) return false;
      tal.texts.emplace_back(p, e);
      p = e + 1;
    }
    // The closing 0 must lie within this signal's own bytes; a TAL cannot run on into the next
    // signal or record.
    if (p == end) return false;
    ++p;  // the 0 that ends the TAL
    tals.push_back(std::move(tal));
  }
  return true;
}

}  // namespace

bool ParseEdf(const std::string& bytes, EdfFile& f, EdfRecordCount& count, std::string& why) {
  f = EdfFile();
  if (!EdfRecordCountOf(bytes, static_cast<long long>(bytes.size()), count, why)) return false;
  // One byte is enough here, since the count check has accepted only the two known openings.
  f.bdf = bytes[0] == '\xFF';
  const std::string reserved = bytes.substr(192, 44);
  const std::string kind = f.bdf ? "BDF+" : "EDF+";
  // Without the mark and its C or D the file is read as plain EDF: the identification is not
  // split, and a signal with the annotation label is kept as data.
  f.plus = reserved.compare(0, 4, kind) == 0 && (reserved[4] == 'C' || reserved[4] == 'D');
  f.discontinuous = f.plus && reserved[4] == 'D';
  f.patient = Trimmed(bytes.substr(8, 80));
  f.recording = Trimmed(bytes.substr(88, 80));
  int dd = 0, mm = 0, yy = 0, hh = 0, mi = 0, ss = 0;
  const std::string date = bytes.substr(168, 8), time = bytes.substr(176, 8);
  if (Integer(date.substr(0, 2), dd) && Integer(date.substr(3, 2), mm) && Integer(date.substr(6, 2), yy)) {
    // Two-digit years turn at 85: 85 is 1985 and 84 is 2084. A date that does not parse leaves
    // zeros, which EdfBytes takes as unknown.
    f.day = dd, f.month = mm, f.year = yy >= 85 ? 1900 + yy : 2000 + yy;
  }
  if (Integer(time.substr(0, 2), hh) && Integer(time.substr(3, 2), mi) && Integer(time.substr(6, 2), ss))
    f.hour = hh, f.minute = mi, f.second = ss;
  if (f.plus) {
    std::string rest;
    const std::vector<std::string> p = Words(f.patient, 4, rest);
    if (p.size() > 0) f.patientCode = Subfield(p[0]);
    if (p.size() > 1) f.sex = Subfield(p[1]);
    if (p.size() > 2) f.birthdate = Subfield(p[2]);
    if (p.size() > 3) f.patientName = Subfield(p[3], true);
    f.patientAdditional = rest;
    const std::vector<std::string> r = Words(f.recording, 5, rest);
    // The date here has a four-digit year, as in 02-MAR-2024 (11 characters), so when it parses it
    // replaces the one from the short field.
    if (r.size() > 1 && r[0] == "Startdate" && r[1].size() == 11) {
      int d = 0, y = 0;
      const int m = MonthOf(r[1].substr(3, 3));
      if (m > 0 && Integer(r[1].substr(0, 2), d) && Integer(r[1].substr(7, 4), y)) f.day = d, f.month = m, f.year = y;
    }
    if (r.size() > 2) f.adminCode = Subfield(r[2]);
    if (r.size() > 3) f.technician = Subfield(r[3]);
    if (r.size() > 4) f.equipment = Subfield(r[4]);
    f.recordingAdditional = rest;
  }
  double duration = 0;
  // Zero passes at this point because a file with only annotation signals may have it; data
  // signals refuse it further down.
  if (!Number(bytes.substr(244, 8), duration) || duration < 0) {
    why = "its header is damaged: the record duration \"" + Trimmed(bytes.substr(244, 8)) + "\"";
    return false;
  }
  f.recordTicks = std::llround(duration * kEdfTicksPerSecond);

  const int signals = static_cast<int>((count.headerBytes - 256) / 256);
  // The header stores each field for all signals before the next field, so offset is the summed
  // width of the earlier fields. With 3 signals, the unit (offset 96, width 8) of signal 1 starts
  // at 256 + 96 x 3 + 8 = 552.
  const auto field = [&](int s, std::size_t offset, std::size_t width) {
    return bytes.substr(256 + offset * static_cast<std::size_t>(signals) + width * static_cast<std::size_t>(s), width);
  };
  const std::string annotationLabel = f.bdf ? "BDF Annotations" : "EDF Annotations";
  std::vector<int> annotationSignals, dataIndex;
  std::vector<long long> offsets;  // each signal's byte offset in a record
  const int sampleBytes = f.bdf ? 3 : 2;
  long long offset = 0;
  for (int s = 0; s < signals; ++s) {
    EdfSignal sig;
    sig.label = Trimmed(field(s, 0, 16));
    long long samples = 0;
    double spr = 0;
    Number(field(s, 216, 8), spr);  // checked whole by the record count
    samples = static_cast<long long>(spr);
    // Recorded before annotation signals are skipped, so offsets is indexed by header position,
    // while dataIndex maps a data signal back to it.
    offsets.push_back(offset);
    offset += samples * sampleBytes;
    if (f.plus && sig.label == annotationLabel) {
      annotationSignals.push_back(s);
      continue;
    }
    sig.transducer = Trimmed(field(s, 16, 80));
    sig.unit = Trimmed(field(s, 96, 8));
    sig.prefilter = Trimmed(field(s, 136, 80));
    const std::string n = std::to_string(dataIndex.size() + 1);
    // A minimum above the maximum is allowed, as an inverted signal; equal ends are not, because
    // Scale would be 0 and Offset divides by it.
    if (!Number(field(s, 104, 8), sig.physicalMin) || !Number(field(s, 112, 8), sig.physicalMax) ||
        sig.physicalMin == sig.physicalMax) {
      why = "its header is damaged: the physical range of signal " + n;
      return false;
    }
    // Equal ends would make Scale divide by zero.
    if (!Integer(field(s, 120, 8), sig.digitalMin) || !Integer(field(s, 128, 8), sig.digitalMax) ||
        sig.digitalMax <= sig.digitalMin) {
      why = "its header is damaged: the digital range of signal " + n;
      return false;
    }
    if (samples > 0 && f.recordTicks == 0) {
      why = "its header is damaged: a record duration of 0 with samples in it";
      return false;
    }
    sig.samplesPerRecord = static_cast<int>(samples);
    dataIndex.push_back(s);
    f.dataSignals.push_back(std::move(sig));
  }
  f.records = count.Readable();
  if (f.records < 1) {
    why = "no whole record: the file ends inside record 1";
    return false;
  }
  // Sized up front so that record r can be written straight at r x samplesPerRecord.
  for (EdfSignal& sig : f.dataSignals) sig.digital.resize(static_cast<std::size_t>(f.records * sig.samplesPerRecord));
  std::vector<Tal> tals;
  for (long long r = 0; r < f.records; ++r) {
    const char* record = bytes.data() + count.headerBytes + r * count.recordBytes;
    for (std::size_t d = 0; d < dataIndex.size(); ++d) {
      EdfSignal& sig = f.dataSignals[d];
      const unsigned char* p = reinterpret_cast<const unsigned char*>(record + offsets[dataIndex[d]]);
      int* out = sig.digital.data() + r * sig.samplesPerRecord;
      for (int i = 0; i < sig.samplesPerRecord; ++i, p += sampleBytes) {
        // Samples are little-endian two's complement. The 24-bit value is moved to the top of 32
        // bits and shifted back to spread its sign: FF FF FF becomes FFFFFF00, then -1.
        out[i] = f.bdf ? static_cast<int>(static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) << 8) >> 8
                       : static_cast<int16_t>(p[0] | p[1] << 8);
      }
    }
    for (std::size_t a = 0; a < annotationSignals.size(); ++a) {
      const int s = annotationSignals[a];
      const char* from = record + offsets[s];
      // The bytes end where the next header signal starts, or at the end of the record for the
      // last one.
      const char* to = from + (s + 1 < signals ? offsets[s + 1] : count.recordBytes) - offsets[s];
      tals.clear();
      if (!ParseTals(from, to, tals)) {
        why = "its annotations are damaged in record " + std::to_string(r + 1);
        return false;
      }
      for (std::size_t t = 0; t < tals.size(); ++t) {
        // The record's own start comes first in its first annotation signal.
        const bool start = a == 0 && t == 0;
        // The first start gives the subsecond, and later times are made relative to it: with
        // record 0 at +0.25, a note at +1.25 gets an onset of 10000000 ticks. It is set before any
        // note is stored, as this TAL is the first one met.
        if (start) {
          if (r == 0) f.subsecond = tals[t].onset;
          if (f.discontinuous) f.recordStarts.push_back(tals[t].onset - f.subsecond);
        }
        // Only the start TAL's empty text is dropped; a real text sharing that TAL is still kept
        // as a note.
        for (const std::string& text : tals[t].texts)
          if (!(start && text.empty())) f.notes.push_back({tals[t].onset - f.subsecond, tals[t].duration, text});
      }
    }
  }
  // A record whose first annotation signal held no TAL added no start, and RecordStart indexes
  // this list by record.
  if (f.discontinuous && static_cast<long long>(f.recordStarts.size()) != f.records) {
    why = "its annotations are damaged: a record without its start";
    return false;
  }
  return true;
}

bool ReadEdf(const std::string& path, EdfFile& file, EdfRecordCount& count, std::string& why) {
  std::string bytes;
  if (const FileResult r = ReadWholeFile(PathFromUtf8(path), bytes, file_bound::kEdf); !r) {
    why = r.reason.empty() ? r.error : r.reason;
    return false;
  }
  return ParseEdf(bytes, file, count, why);
}

}  // namespace velqor
