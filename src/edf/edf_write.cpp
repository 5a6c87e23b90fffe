/*
 * Builds a complete EDF+ or BDF+ file in memory and then writes it in one go. EdfBytes first
 * checks that the signals fill their records, then spreads the notes over annotation signals,
 * because their number and length must be known before the header can be written. The header
 * follows field by field, then the records, with data signals before annotation signals in both.
 * The identification comes from the EDF+ subfields; the whole patient and recording fields are not
 * used.
 */
#include "edf/edf_write.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace velqor {
namespace {

// The least size of an annotation signal in a record; longer contents raise it for all of them.
constexpr std::size_t kFirstAnnotationBytes = 114;  // what other writers give an annotation signal
constexpr int kMaxAnnotationSignals = 64;

// Header fields hold printable ASCII: Latin-1 letters lose their accents, anything else
// becomes a dot.
std::string Ascii(const std::string& text) {
  static const char kLatin1Letters[] = "AAAAAAECEEEEIIIIDNOOOOOxOUUUUYtsaaaaaaeceeeeiiiidnooooo:0uuuuyty";
  std::string out;
  // Works byte by byte, so the length is unchanged. The table has one entry for each byte from
  // 0xC0 to 0xFF: 0xC9 takes entry 9, an E.
  for (unsigned char c : text) {
    if (c >= 32 && c < 127) out += static_cast<char>(c);
    else if (c >= 0xC0) out += kLatin1Letters[c - 0xC0];
    else out += '.';
  }
  return out;
}

// Also cuts a text that is too long, so a long field can never shift the ones after it.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A subfield of the EDF+ identification: "X" when unknown, no spaces inside.
std::string Subfield(const std::string& text) {
  if (text.empty()) return "X";
  std::string out = Ascii(text);
  // Spaces separate the subfields, so one inside would split it in two; the reader turns the
  // underscores back.
  std::replace(out.begin(), out.end(), ' ', '_');
  return out;
}

// A number in at most 8 characters: its decimal form cut to fit, with a point whatever
// the program's locale.
std::string Number8(double v) {
  // Room for the longest double in fixed form: a sign, 309 digits, the point and 10 decimals.
  char text[400];
  const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 10).ptr;
  std::string s(text, end);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  // The cut drops digits without rounding: a third is written as 0.333333.
  return s.substr(0, 8);
}

// A time in ticks as a TAL writes it: sign, seconds, and the fraction without its trailing zeros.
std::string TalTime(long long ticks, bool sign) {
  std::string s = sign ? (ticks < 0 ? "-" : "+") : "";
  // The sign is already written, so the division works on the size alone: -2500000 ticks give "-",
  // "0" and ".25".
  const unsigned long long a = static_cast<unsigned long long>(ticks < 0 ? -ticks : ticks);
  s += std::to_string(a / kEdfTicksPerSecond);
  if (const unsigned long long f = a % kEdfTicksPerSecond; f != 0) {
    char frac[16];
    // Padded to seven digits so the leading zeros count: 500 ticks are .0000500, then .00005.
    std::snprintf(frac, sizeof frac, ".%07llu", f);
    std::string t = frac;
    while (t.back() == '0') t.pop_back();
    s += t;
  }
  return s;
}

// Onsets in the file count from the header's whole second, so the subsecond is added here and
// taken off again by ParseEdf. A note at 12.5 s lasting 3 s becomes +12.5, byte 21, 3, byte 20,
// the text, byte 20 and a 0.
std::string NoteTal(const EdfNote& n, long long subsecond) {
  std::string tal = TalTime(n.onset + subsecond, true);
  if (n.duration >= 0) tal += '\x15' + TalTime(n.duration, false);
  tal += '\x14';
  // A text holds no separator of its own.
  for (char c : n.text) tal += (c == '\x14' || c == '\x15' || c == '\0') ? ' ' : c;
  tal += "\x14";
  // Added as a single character, because a string literal would end at the 0.
  tal += '\0';
  return tal;
}

const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

}  // namespace

bool EdfBytes(const EdfFile& f, std::string& out, std::string& why) {
  const long long records = f.records;
  for (const EdfSignal& s : f.dataSignals) {
    // The record loop indexes the samples by record without further checks, so the count must
    // match exactly.
    if (s.samplesPerRecord < 1 || static_cast<long long>(s.digital.size()) != records * s.samplesPerRecord) {
      why = "signal " + s.label + " does not fill its records";
      return false;
    }
    if (s.digitalMax <= s.digitalMin || s.physicalMax == s.physicalMin) {
      why = "signal " + s.label + " has no range";
      return false;
    }
  }
  if (!f.recordStarts.empty() && static_cast<long long>(f.recordStarts.size()) != records) {
    why = "the record starts do not match the records";
    return false;
  }
  int year = f.year, month = f.month, day = f.day, hour = f.hour, minute = f.minute, second = f.second;
  // The span the header's two-digit year can express, with the same turn at 85 as in ParseEdf.
  if (year < 1985 || year > 2084 || month < 1 || month > 12 || day < 1 || day > 31) {
    // An unknown day: the day of writing, as other writers put it.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The Windows function takes the result first, the POSIX one the time first.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    year = local.tm_year + 1900, month = local.tm_mon + 1, day = local.tm_mday;
    hour = local.tm_hour, minute = local.tm_min, second = local.tm_sec;
  }

  // The notes go one a record in each annotation signal, in their order; more signals
  // while they fit, then more notes a signal.
  const long long perRecordSlots = std::max<long long>(1, records);
  const std::size_t notes = f.notes.size();
  // Notes a record, rounded up: 25 notes in 10 records need 3 slots, so 3 annotation signals with
  // one note each. For 700 notes it is 70 slots, over the limit of 64 signals, so each signal
  // takes 2 and a record holds 128. Rounding up at both steps ensures that the last note still
  // falls within the last record.
  const long long slotsNeeded = (static_cast<long long>(notes) + perRecordSlots - 1) / perRecordSlots;
  const int annotationSignals = static_cast<int>(std::clamp<long long>(slotsNeeded, 1, kMaxAnnotationSignals));
  const long long notesPerSignal = std::max<long long>(1, (slotsNeeded + annotationSignals - 1) / annotationSignals);
  const long long notesPerRecord = notesPerSignal * annotationSignals;
  // Each record's annotation signals' contents.
  std::vector<std::string> contents(static_cast<std::size_t>(std::max<long long>(records, 0) * annotationSignals));
  // Each record's first annotation signal must open with the record's start and an empty text,
  // since the reader takes its first TAL as the start. Notes are appended after it.
  for (long long r = 0; r < records; ++r)
    contents[static_cast<std::size_t>(r * annotationSignals)] = TalTime(f.RecordStart(r) + f.subsecond, true) + "\x14\x14" + '\0';
  // Must come before the notes are placed: with no records there is no slot to index.
  if (records < 1 && notes > 0) {
    why = "notes need a record to go in";
    return false;
  }
  for (std::size_t i = 0; i < notes; ++i) {
    // With 128 notes a record and 2 a signal, note 130 goes to record 1, signal 1.
    const long long r = static_cast<long long>(i) / notesPerRecord;
    const long long signal = (static_cast<long long>(i) % notesPerRecord) / notesPerSignal;
    contents[static_cast<std::size_t>(r * annotationSignals + signal)] += NoteTal(f.notes[i], f.subsecond);
  }
  // All annotation signals share one size, that of the longest content in any record, so no note
  // is ever cut.
  std::size_t annotationBytes = kFirstAnnotationBytes;
  for (const std::string& c : contents) annotationBytes = std::max(annotationBytes, c.size());
  annotationBytes += annotationBytes % 2;
  const int sampleBytes = f.bdf ? 3 : 2;
  // Rounded up to whole samples: 114 bytes are 57 samples of 2 bytes or 38 of 3, while 116 bytes
  // need 39 of 3.
  const int annotationSamples = static_cast<int>(annotationBytes / sampleBytes + (annotationBytes % sampleBytes ? 1 : 0));

  const int signals = static_cast<int>(f.dataSignals.size()) + annotationSignals;
  char text[96];
  std::string h;
  h += f.bdf ? std::string("\xFF" "BIOSEMI") : std::string("0       ");
  std::string patient = Subfield(f.patientCode) + " " + Subfield(f.sex) + " " + Subfield(f.birthdate) + " " +
                        Subfield(f.patientName);
  if (!f.patientAdditional.empty()) patient += " " + Ascii(f.patientAdditional);
  h += Padded(patient, 80);
  // The month is in upper case and the date 11 characters long, the form ParseEdf looks for.
  std::snprintf(text, sizeof text, "Startdate %02d-%s-%04d ", day, kMonths[month - 1], year);
  std::string recording = text + Subfield(f.adminCode) + " " + Subfield(f.technician) + " " + Subfield(f.equipment);
  if (!f.recordingAdditional.empty()) recording += " " + Ascii(f.recordingAdditional);
  h += Padded(recording, 80);
  // Two adjacent fields of 8 characters, the date and then the time, with nothing between them.
  std::snprintf(text, sizeof text, "%02d.%02d.%02d%02d.%02d.%02d", day, month, year % 100, hour, minute, second);
  h += text;
  h += Padded(std::to_string(256 + 256 * signals), 8);
  h += Padded(std::string(f.bdf ? "BDF+" : "EDF+") + (f.discontinuous ? "D" : "C"), 44);
  h += Padded(std::to_string(records), 8);
  h += Padded(Number8(static_cast<double>(f.recordTicks) / kEdfTicksPerSecond), 8);
  h += Padded(std::to_string(signals), 4);
  const std::string annotationLabel = f.bdf ? "BDF Annotations" : "EDF Annotations";
  // Writes one field for every signal, a null pointer standing for an annotation signal. The calls
  // below must keep the order and widths of the format, as a reader finds fields by position
  // alone.
  const auto each = [&](auto field) {
    for (const EdfSignal& s : f.dataSignals) h += field(&s);
    for (int a = 0; a < annotationSignals; ++a) h += field(nullptr);
  };
  each([&](const EdfSignal* s) { return Padded(s ? Ascii(s->label) : annotationLabel, 16); });
  each([&](const EdfSignal* s) { return Padded(s ? Ascii(s->transducer) : "", 80); });
  each([&](const EdfSignal* s) { return Padded(s ? Ascii(s->unit) : "", 8); });
  // Annotation signals have no physical meaning but still need two different ends.
  each([&](const EdfSignal* s) { return Padded(s ? Number8(s->physicalMin) : "-1", 8); });
  each([&](const EdfSignal* s) { return Padded(s ? Number8(s->physicalMax) : "1", 8); });
  const int annMin = f.bdf ? -8388608 : -32768, annMax = f.bdf ? 8388607 : 32767;
  each([&](const EdfSignal* s) { return Padded(std::to_string(s ? s->digitalMin : annMin), 8); });
  each([&](const EdfSignal* s) { return Padded(std::to_string(s ? s->digitalMax : annMax), 8); });
  each([&](const EdfSignal* s) { return Padded(s ? Ascii(s->prefilter) : "", 80); });
  each([&](const EdfSignal* s) { return Padded(std::to_string(s ? s->samplesPerRecord : annotationSamples), 8); });
  // The reserved field, which brings each signal's share of the header to 256 bytes.
  each([&](const EdfSignal*) { return Padded("", 32); });

  // Used only to reserve memory for the output.
  long long recordBytes = static_cast<long long>(annotationSamples) * sampleBytes * annotationSignals;
  for (const EdfSignal& s : f.dataSignals) recordBytes += static_cast<long long>(s.samplesPerRecord) * sampleBytes;
  out = std::move(h);
  out.reserve(out.size() + static_cast<std::size_t>(recordBytes * records));
  for (long long r = 0; r < records; ++r) {
    for (const EdfSignal& s : f.dataSignals) {
      const int* d = s.digital.data() + r * s.samplesPerRecord;
      for (int i = 0; i < s.samplesPerRecord; ++i) {
        const int v = std::clamp(d[i], s.digitalMin, s.digitalMax);
        // Lowest byte first: -2 is written as FE FF, with another FF in BDF.
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
        if (f.bdf) out += static_cast<char>((v >> 16) & 0xFF);
      }
    }
    for (int a = 0; a < annotationSignals; ++a) {
      std::string c = contents[static_cast<std::size_t>(r * annotationSignals + a)];
      // Only ever lengthens the content; the added zeros tell a reader that no further TAL
      // follows.
      c.resize(static_cast<std::size_t>(annotationSamples * sampleBytes), '\0');
      out += c;
    }
  }
  return true;
}

FileResult WriteEdf(const std::string& path, const EdfFile& file) {
  std::string bytes, why;
  // The content is checked before the path is touched, so a refused file leaves nothing on disk.
  if (!EdfBytes(file, bytes, why)) return FailureWithCode("cannot write " + path + ": " + why, 0);
  return WriteWholeFile(PathFromUtf8(path), bytes);
}

}  // namespace velqor
