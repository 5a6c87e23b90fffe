/*
 * Checks the suite's EDF and BDF reading and writing against two outside readers, EDFlib and MNE.
 * Sample builds a recording in memory, WriteEdf or EdfBytes encodes it, ReadEdf or ParseEdf
 * decodes it, and ExpectSameAsEdflib opens the same path with EDFlib and compares the two field by
 * field. Other tests start from files EDFlib wrote or from real recordings, or parse what a small
 * MNE script prints. The remaining ones cover damaged bytes, the import of a recording with gaps
 * and the joining of split notes. Without EDFlib a single skipped test takes their place.
 */
#if VELQOR_HAVE_EDFLIB
// The suite's EDF+ writer and reader against EDFlib and MNE as other programs read and
// write: the same samples, labels, rates, units, start and notes, each note whole.
#include <edflib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "edf/edf_annotations.h"
#include "edf/edf_channels.h"
#include "edf/edf_read.h"
#include "edf/edf_write.h"
#include "shell_command.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

// The folder name carries the process id, so test processes running side by side do not touch each
// other's files.
class EdfFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velqor-edf-format-" + std::to_string(::getpid()));
    // A process that stopped before TearDown may have left a folder under the same id, and its
    // files would mix with this test's.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// Five two-byte letters and a space, 11 bytes in all, so a text cut at a fixed byte count can
// break inside a letter.
const std::string kAccented = "\xC3\xA0\xC3\xA8\xC3\xAC\xC3\xB2\xC3\xB9 ";  // àèìòù

// Three signals of their own rates and ranges over 3 records of 2 s, and notes of every
// length around the sizes an annotation signal had, more of them than records.
EdfFile Sample() {
  EdfFile f;
  f.patientName = "Rossi Mario";
  f.equipment = "2canali-128Hz";
  f.recordingAdditional = "MARIO.FED";
  f.year = 2026, f.month = 12, f.day = 16, f.hour = 2, f.minute = 31, f.second = 5;
  f.subsecond = 2500000;  // 0.25 s
  // Ticks are 100 ns, as EDFlib counts time. Over a 2 s record, 256 samples make 128 Hz, 1 sample
  // 0.5 Hz and 100 samples 50 Hz.
  f.recordTicks = 2 * kEdfTicksPerSecond;
  f.records = 3;
  const struct {
    const char* label;
    const char* unit;
    int samples, dmin, dmax;
    double pmin, pmax;
  } signals[] = {{"C1", "uV", 256, -1280, 1270, -128, 127}, {"Feedback", "", 1, 0, 10000, 0, 1000}, {"EEG Fp1", "mV", 100, -32768, 32767, -3.2768, 3.2767}};
  // The ranges give round steps: C1 spans 255 uV over 2550 digital steps, 0.1 uV each, and EEG Fp1
  // 6.5535 mV over 65535 steps, 0.0001 mV each.
  for (const auto& k : signals) {
    EdfSignal s;
    s.label = k.label, s.unit = k.unit, s.samplesPerRecord = k.samples;
    s.digitalMin = k.dmin, s.digitalMax = k.dmax, s.physicalMin = k.pmin, s.physicalMax = k.pmax;
    // The remainder keeps a value inside the signal's digital range while neighbours differ
    // widely, so swapped or shifted samples show. For C1, i = 1 gives -1280 + 7919 % 2551 = -1014.
    for (int i = 0; i < 3 * k.samples; ++i) s.digital.push_back(k.dmin + (i * 7919) % (k.dmax - k.dmin + 1));
    f.dataSignals.push_back(std::move(s));
  }
  int n = 0;
  // Whole copies of the 11-byte kAccented go in while they fit and n fills the rest, so the text
  // has exactly the wanted size without a broken letter: 40 bytes are three copies and seven n.
  for (const std::size_t bytes : {1, 39, 40, 41, 113, 114, 115, 300, 500}) {
    std::string text;
    while (text.size() + kAccented.size() <= bytes) text += kAccented;
    text.append(bytes - text.size(), 'n');
    // A braced list is evaluated left to right, so the onset uses n before the increment and the
    // duration uses it after. Onsets cycle through 0, 0.15, 0.3 and 0.45 s, and the third, sixth
    // and ninth notes last 1.234 s; -1 stands for no duration.
    f.notes.push_back({(n++ % 4) * 1500000LL, n % 3 ? -1 : 12340000LL, text});
  }
  // At 5 s this lies in the last of three 2 s records, but in a gap once the MNE test spreads the
  // records out.
  f.notes.push_back({5 * kEdfTicksPerSecond, -1, "Reg OFF"});
  return f;
}

// Keeps a file open in EDFlib for the object's lifetime. The handle counts only while ok is true;
// after a failed open, hdr.filetype holds EDFlib's error code instead.
struct EdflibRead {
  edf_hdr_struct hdr{};
  bool ok = false;
  explicit EdflibRead(const std::string& path) { ok = edfopen_file_readonly(path.c_str(), &hdr, EDFLIB_READ_ALL_ANNOTATIONS) == 0; }
  ~EdflibRead() {
    if (ok) edfclose_file(hdr.handle);
  }
  std::vector<int> Digital(int s) {
    std::vector<int> v(static_cast<std::size_t>(hdr.signalparam[s].smp_in_file));
    // EDFlib keeps a read position for each signal, so going back to the start lets the same
    // signal be read more than once.
    edfseek(hdr.handle, s, 0, EDFSEEK_SET);
    // A failed read returns -1; taken as 0 it leaves an empty vector, which fails the caller's
    // comparison instead of asking for a huge size.
    v.resize(static_cast<std::size_t>(std::max(0, edfread_digital_samples(hdr.handle, s, static_cast<int>(v.size()), v.data()))));
    return v;
  }
  std::vector<double> Physical(int s) {
    std::vector<double> v(static_cast<std::size_t>(hdr.signalparam[s].smp_in_file));
    edfseek(hdr.handle, s, 0, EDFSEEK_SET);
    v.resize(static_cast<std::size_t>(std::max(0, edfread_physical_samples(hdr.handle, s, static_cast<int>(v.size()), v.data()))));
    return v;
  }
};

// EDF header fields have a fixed width and are padded with spaces. A field of spaces alone becomes
// empty, which is how the unit of Feedback matches.
std::string Trimmed(const char* s) {
  std::string t(s);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// What EDFlib reads of the file, against what the suite's reader reads of it.
// EDFlib refuses some files over their header: mayRefuse lets it.
void ExpectSameAsEdflib(const std::string& path, const EdfFile& ours, bool mayRefuse = false) {
  EdflibRead e(path);
  // A refused file passes without any comparison; if EDFlib does open it, the checks below apply
  // in full.
  if (mayRefuse && !e.ok) return;
  ASSERT_TRUE(e.ok) << path << ": EDFlib error " << e.hdr.filetype;
  // The loop over signals indexes our list by EDFlib's count, so a difference must stop here.
  // ASSERT leaves this function alone: the calling test carries on.
  ASSERT_EQ(e.hdr.edfsignals, static_cast<int>(ours.dataSignals.size())) << path;
  EXPECT_EQ(e.hdr.datarecords_in_file, ours.records);
  EXPECT_EQ(e.hdr.datarecord_duration, ours.recordTicks);
  // One number per date, so a mismatch prints it whole: 16 December 2026 is 20261216. The time
  // below likewise becomes seconds of the day, 02:31:05 being 9065.
  EXPECT_EQ(e.hdr.startdate_year * 10000 + e.hdr.startdate_month * 100 + e.hdr.startdate_day,
            ours.year * 10000 + ours.month * 100 + ours.day);
  EXPECT_EQ(e.hdr.starttime_hour * 3600 + e.hdr.starttime_minute * 60 + e.hdr.starttime_second,
            ours.hour * 3600 + ours.minute * 60 + ours.second);
  EXPECT_EQ(e.hdr.starttime_subsecond, ours.subsecond);
  // Only the plus formats divide the patient field into parts with a separate name.
  if (ours.plus) {
    EXPECT_EQ(Trimmed(e.hdr.patient_name), ours.patientName);
  }
  for (int s = 0; s < e.hdr.edfsignals; ++s) {
    const EdfSignal& o = ours.dataSignals[static_cast<std::size_t>(s)];
    EXPECT_EQ(Trimmed(e.hdr.signalparam[s].label), o.label) << s;
    EXPECT_EQ(Trimmed(e.hdr.signalparam[s].physdimension), o.unit) << s;
    EXPECT_EQ(e.hdr.signalparam[s].smp_in_datarecord, o.samplesPerRecord) << s;
    EXPECT_EQ(e.Digital(s), o.digital) << o.label;
    const std::vector<double> physical = e.Physical(s);
    ASSERT_EQ(physical.size(), o.digital.size());
    // ASSERT stops at the first wrong sample, where EXPECT could print thousands. The comparison
    // allows four units in the last place, since the two sides may round the scaling differently.
    for (std::size_t i = 0; i < physical.size(); ++i) ASSERT_DOUBLE_EQ(physical[i], o.Physical(o.digital[i])) << o.label << " " << i;
  }
  // As with the signals, equal counts are needed before notes are paired by index. The pairing
  // also requires both readers to give notes in the same order.
  ASSERT_EQ(e.hdr.annotations_in_file, static_cast<long long>(ours.notes.size())) << path;
  for (int a = 0; a < e.hdr.annotations_in_file; ++a) {
    edf_annotation_struct an{};
    ASSERT_EQ(edf_get_annotation(e.hdr.handle, a, &an), 0);
    EXPECT_EQ(an.onset, ours.notes[a].onset) << a;
    // Any negative duration from EDFlib means none, which our notes hold as -1.
    EXPECT_EQ(an.duration_l < 0 ? -1 : an.duration_l, ours.notes[a].duration) << a;
    EXPECT_EQ(std::string(an.annotation), ours.notes[a].text) << a;
  }
}

TEST_F(EdfFormatTest, WhatTheSuiteWritesEdflibAndItsOwnReaderReadTheSame) {
  const EdfFile written = Sample();
  ASSERT_TRUE(WriteEdf(Path("a.edf"), written));
  EdfFile read;
  EdfRecordCount count;
  std::string why;
  ASSERT_TRUE(ReadEdf(Path("a.edf"), read, count, why)) << why;
  EXPECT_TRUE(count.Agrees());
  EXPECT_EQ(read.patientName, written.patientName);
  EXPECT_EQ(read.equipment, written.equipment);
  EXPECT_EQ(read.recordingAdditional, written.recordingAdditional);
  EXPECT_EQ(read.subsecond, written.subsecond);
  ASSERT_EQ(read.notes.size(), written.notes.size());
  // Sample's onsets run 0, 0.15, 0.3, 0.45 and then 0 again, so this also requires notes to come
  // back in the order they were given, not sorted by time.
  for (std::size_t i = 0; i < read.notes.size(); ++i) {
    EXPECT_EQ(read.notes[i].text, written.notes[i].text) << i;
    EXPECT_EQ(read.notes[i].onset, written.notes[i].onset) << i;
    EXPECT_EQ(read.notes[i].duration, written.notes[i].duration) << i;
  }
  for (std::size_t s = 0; s < read.dataSignals.size(); ++s) EXPECT_EQ(read.dataSignals[s].digital, written.dataSignals[s].digital);
  ExpectSameAsEdflib(Path("a.edf"), read);

  // The same as BDF+C: 24-bit samples, one past the 16-bit range.
  EdfFile bdf = written;
  bdf.bdf = true;
  // The physical range stays as it was, so each digital step of this signal becomes 256 times
  // finer or more.
  bdf.dataSignals[2].digitalMin = -8388608, bdf.dataSignals[2].digitalMax = 8388607;
  // The two extremes catch a wrong sign when three bytes are widened to an int, and 40000 does not
  // fit in a signed 16-bit sample.
  bdf.dataSignals[2].digital[5] = -8388608, bdf.dataSignals[2].digital[6] = 8388607, bdf.dataSignals[2].digital[7] = 40000;
  ASSERT_TRUE(WriteEdf(Path("a.bdf"), bdf));
  // read still holds the EDF file's content. ReadEdf has to replace it: samples added to the old
  // ones would fail the comparison below.
  ASSERT_TRUE(ReadEdf(Path("a.bdf"), read, count, why)) << why;
  EXPECT_TRUE(read.bdf);
  EXPECT_EQ(read.dataSignals[2].digital, bdf.dataSignals[2].digital);
  ExpectSameAsEdflib(Path("a.bdf"), read);
}

// Files written by EDFlib, EDF+C and BDF+C, several rates and annotations of many
// lengths, and the real recordings: the suite's reader reads what EDFlib reads.
TEST_F(EdfFormatTest, FilesOfOtherProgramsReadAsEdflibReadsThem) {
  for (const int type : {EDFLIB_FILETYPE_EDFPLUS, EDFLIB_FILETYPE_BDFPLUS}) {
    const std::string path = Path(type == EDFLIB_FILETYPE_EDFPLUS ? "e.edf" : "b.bdf");
    const int h = edfopen_file_writeonly(path.c_str(), type, 3);
    ASSERT_GE(h, 0);
    // EDFlib's records last 1 s unless told otherwise, so these rates are also the samples per
    // record, including an odd count of 7.
    const int rates[] = {160, 7, 500};
    const int dmax = type == EDFLIB_FILETYPE_EDFPLUS ? 32767 : 8388607;
    for (int s = 0; s < 3; ++s) {
      ASSERT_EQ(edf_set_samplefrequency(h, s, rates[s]), 0);
      ASSERT_EQ(edf_set_digital_minimum(h, s, -dmax - 1), 0);
      ASSERT_EQ(edf_set_digital_maximum(h, s, dmax), 0);
      ASSERT_EQ(edf_set_physical_minimum(h, s, -3276.8 * (s + 1)), 0);
      ASSERT_EQ(edf_set_physical_maximum(h, s, 3276.7 * (s + 1)), 0);
      ASSERT_EQ(edf_set_physical_dimension(h, s, s == 1 ? "mV" : "uV"), 0);
      ASSERT_EQ(edf_set_label(h, s, ("EEG F" + std::to_string(s + 1)).c_str()), 0);
    }
    // Three annotation signals over four records leave twelve places, enough for the nine
    // annotations written below.
    ASSERT_EQ(edf_set_number_of_annotation_signals(h, 3), 0);
    // Four seconds from 23:59:58 run past midnight and into March; the start read back must still
    // be the header's.
    ASSERT_EQ(edf_set_startdatetime(h, 2025, 2, 28, 23, 59, 58), 0);
    ASSERT_EQ(edf_set_subsecond_starttime(h, 1230000), 0);
    ASSERT_EQ(edf_set_patientname(h, "Anna Bianchi"), 0);
    // EDFlib takes one record of one signal per call, in signal order, so the signal loop has to
    // be the inner one.
    for (int r = 0; r < 4; ++r)
      for (int s = 0; s < 3; ++s) {
        std::vector<int> v(static_cast<std::size_t>(rates[s]));
        // The product needs long long: for r = 3, i = 499, s = 2 it is 487918 * 7919 = 3863822642,
        // beyond a 32-bit int. In the EDF file the values then lie between -16383 and 16383.
        for (int i = 0; i < rates[s]; ++i) v[i] = static_cast<int>((static_cast<long long>(r * 131 + i * 977 + s) * 7919) % dmax) - dmax / 2;
        ASSERT_EQ(edfwrite_digital_samples(h, v.data()), 0);
      }
    // The writing call counts in 100 us, so onsets are 0.3777 s apart and odd ones last 1.5 s.
    // Texts grow from 11 to 43 bytes; the last is longer than the 40 EDFlib keeps, so the
    // comparison is with what the file holds, not with the text passed in.
    for (int a = 0; a < 9; ++a)
      ASSERT_EQ(edfwrite_annotation_utf8(h, a * 3777, a % 2 ? 15000 : -1, (kAccented + std::string(a * 4, 'q')).c_str()), 0);
    // EDFlib completes the file on closing, so it may be read only after this.
    ASSERT_EQ(edfclose_file(h), 0);
    EdfFile ours;
    EdfRecordCount count;
    std::string why;
    ASSERT_TRUE(ReadEdf(path, ours, count, why)) << why;
    EXPECT_EQ(ours.bdf, type == EDFLIB_FILETYPE_BDFPLUS);
    ExpectSameAsEdflib(path, ours);
  }
  for (const auto& entry : fs::directory_iterator(VELQOR_EEG_DATA)) {
    if (entry.path().extension() != ".edf") continue;
    EdfFile ours;
    EdfRecordCount count;
    std::string why;
    ASSERT_TRUE(ReadEdf(entry.path().string(), ours, count, why)) << entry.path() << ": " << why;
    // EDFlib refuses S001R01 over its header; MNE reads it (below).
    ExpectSameAsEdflib(entry.path().string(), ours, entry.path().filename() == "S001R01.edf");
  }
}

// The real recordings and an EDF+D of the suite's writer (records 2 s long with gaps),
// as MNE reads them: samples, labels, rates, units, start and annotations.
TEST_F(EdfFormatTest, MneReadsTheRealRecordingsAndAnEdfPlusDAsTheSuiteDoes) {
  std::string out;
  if (testing::Shell("/usr/bin/python3 -c 'import mne'", out) != 0)
    GTEST_SKIP() << "no MNE for /usr/bin/python3 (Debian's python3-mne; scripts/deps.sh installs it)";
  EdfFile d = Sample();
  d.discontinuous = true;
  // With 2 s records this leaves gaps from 2 to 10 s and from 12 to 14 s.
  d.recordStarts = {0, 10 * kEdfTicksPerSecond, 14 * kEdfTicksPerSecond};
  ASSERT_TRUE(WriteEdf(Path("d.edf"), d));
  std::vector<std::string> files = {Path("d.edf")};
  for (const auto& entry : fs::directory_iterator(VELQOR_EEG_DATA))
    if (entry.path().extension() == ".edf") files.push_back(entry.path().string());
  const std::string script =
      "import sys, mne, numpy\n"
      "r = mne.io.read_raw_edf(sys.argv[1], preload=True, verbose='error')\n"
      "print(len(r.ch_names), r.n_times, r.info['sfreq'], r.info['meas_date'].timestamp())\n"
      "for n in r.ch_names: print(n)\n"
      "d = r.get_data()\n"
      "print(' '.join(repr(float(v)) for v in d[0][:50]))\n"
      "for a in r.annotations: print(repr(a['onset']), a['description'])\n";
  std::FILE* s = std::fopen(Path("read.py").c_str(), "w");
  ASSERT_TRUE(s);
  std::fputs(script.c_str(), s);
  // Closing flushes the script to disk before Python opens it.
  std::fclose(s);
  for (const std::string& file : files) {
    ASSERT_EQ(testing::Shell("/usr/bin/python3 " + Path("read.py") + " '" + file + "'", out), 0) << out;
    EdfFile ours;
    EdfRecordCount count;
    std::string why;
    ASSERT_TRUE(ReadEdf(file, ours, count, why)) << why;
    // The parsing below depends on the script's print order: one line of four numbers, one line
    // per channel name, one line with up to 50 samples of the first channel, then one line per
    // annotation.
    std::istringstream lines(out);
    std::size_t channels = 0;
    long long samples = 0;
    double rate = 0, start = 0;
    lines >> channels >> samples >> rate >> start;
    EXPECT_EQ(channels, ours.dataSignals.size()) << file;
    std::string line;
    // Reading numbers with >> leaves the line end behind; without this the first channel name
    // would come out empty.
    std::getline(lines, line);
    for (std::size_t c = 0; c < channels; ++c) {
      std::getline(lines, line);
      // Only the first three characters of MNE's name are looked for, anywhere in our label, so
      // the rest of the name may differ.
      EXPECT_NE(ours.dataSignals[c].label.find(line.substr(0, 3)), std::string::npos) << line;
    }
    // MNE takes the fastest rate for every signal: the first signal at it is compared.
    std::size_t first = 0;
    while (first < channels && ours.RateOf(ours.dataSignals[first]) != rate) ++first;
    ASSERT_LT(first, channels) << file;
    const EdfSignal& sig = ours.dataSignals[first];
    // In d.edf the fastest signal is C1 at 128 Hz with 3 * 256 = 768 samples: the gaps add none.
    EXPECT_EQ(samples, static_cast<long long>(sig.digital.size())) << file;
    // In volts, from its unit.
    const double toVolts = sig.unit == "uV" ? 1e-6 : sig.unit == "mV" ? 1e-3 : 1.0;
    // The script prints samples of channel 0 alone, so there is nothing to compare when the
    // fastest signal is another one.
    if (first == 0) {
      for (int i = 0; i < 50 && i < static_cast<int>(sig.digital.size()); ++i) {
        double v = 0;
        lines >> v;
        // The tolerance is just over one digital step, in volts; for C1 that is about 0.1 uV.
        EXPECT_NEAR(v, sig.Physical(sig.digital[i]) * toVolts, std::abs(sig.Scale()) * toVolts * 1.01) << file << " " << i;
      }
    }
    // Takes the rest of the sample line, or all of it when the comparison was skipped, so that
    // annotations come next either way.
    std::getline(lines, line);
    // MNE's start is the header's whole second (EDFlib above checks the subsecond).
    std::tm tm{};
    // tm counts years from 1900 and months from 0. timegm reads the result as UTC, so the
    // machine's time zone does not matter.
    tm.tm_year = ours.year - 1900, tm.tm_mon = ours.month - 1, tm.tm_mday = ours.day;
    tm.tm_hour = ours.hour, tm.tm_min = ours.minute, tm.tm_sec = ours.second;
    EXPECT_NEAR(start, static_cast<double>(timegm(&tm)), 1e-6) << file;
    // MNE gives them in order of onset: both sides compared in order of onset and text.
    std::vector<std::pair<long long, std::string>> mne, suite;
    while (std::getline(lines, line)) {
      const std::size_t space = line.find(' ');
      // The text may contain spaces, so the line is split at the first one. Both sides become
      // whole 100 us: 0.15 s gives 1500 here, and 1500000 ticks / 1000 gives 1500 below. Rounding
      // absorbs the inexact decimal.
      mne.emplace_back(std::llround(std::stod(line.substr(0, space)) * 1e4), line.substr(space + 1));
    }
    for (const EdfNote& n : ours.notes) suite.emplace_back(n.onset / 1000, n.text);
    std::sort(mne.begin(), mne.end());
    std::sort(suite.begin(), suite.end());
    EXPECT_EQ(mne, suite) << file;
  }
}

// Damage: each refused with its reason; a count of -1 or a cut record gives the whole ones.
TEST_F(EdfFormatTest, DamagedFilesAreRefusedWithTheirReasonOrGiveTheirWholeRecords) {
  std::string good, why;
  ASSERT_TRUE(EdfBytes(Sample(), good, why)) << why;
  // Bytes 184 to 191 of an EDF header give its length, 256 bytes plus 256 for each signal,
  // annotation signals included. Sample has three records, hence the division.
  const std::size_t header = std::stoul(good.substr(184, 8)), record = (good.size() - header) / 3;
  const std::size_t signals = (header - 256) / 256;
  // Overwrites in a copy without changing its length, so the offsets computed above stay valid.
  const auto withField = [&](std::size_t at, const std::string& text) {
    std::string b = good;
    b.replace(at, text.size(), text);
    return b;
  };
  // The offsets follow the EDF layout: 236 is the record count, 244 the record duration, and 256 +
  // signals * 120 the first digital minimum, where 9999 exceeds C1's maximum of 1270. The last
  // case skips the 512, 2 and 200 data bytes of record 2 and spoils the second byte of its
  // annotations, inside the record's own time.
  const struct {
    std::string bytes, why;
    long long records;
  } cases[] = {
      {good.substr(0, 100), "not an EDF file: shorter than an EDF header", 0},
      {"X" + good.substr(1), "not an EDF file: it does not begin with an EDF or BDF version", 0},
      {withField(236, "-1      "), "", 3},
      {good.substr(0, good.size() - 5), "", 2},
      {good.substr(0, header + 10), "no whole record: the file ends inside record 1", 0},
      {withField(244, "abc     "), "its header is damaged: the record duration \"abc\"", 0},
      {withField(256 + signals * 120, "9999    "), "its header is damaged: the digital range of signal 1", 0},
      {withField(header + record + 2 * 256 + 2 + 1 + 2 * 100, "?"), "its annotations are damaged in record 2", 0},
  };
  for (const auto& c : cases) {
    EdfFile f;
    EdfRecordCount count;
    std::string reason;
    const bool ok = ParseEdf(c.bytes, f, count, reason);
    EXPECT_EQ(ok, c.why.empty()) << c.why << " / " << reason;
    EXPECT_EQ(reason, c.why);
    if (ok) {
      EXPECT_EQ(f.records, c.records);
      EXPECT_EQ(f.dataSignals[0].digital.size(), static_cast<std::size_t>(c.records * 256));
    }
  }
}

// An EDF+D imported segment by segment: each segment's whole 2 s blocks, its notes on
// the imported time (one in a gap at the next segment's start), the gaps as notes.
TEST_F(EdfFormatTest, AnEdfPlusDIsImportedSegmentBySegmentWithItsGapsAsNotes) {
  EdfFile f;
  f.discontinuous = true;
  f.year = 2026, f.month = 1, f.day = 2;
  f.records = 10;
  // Records of 1 s: 0-4 from 0 s (two whole blocks), 5-8 from 20 s (two), 9 at 30 s (none).
  f.recordStarts = {0, 1, 2, 3, 4, 20, 21, 22, 23, 30};
  // Written above in seconds for reading, stored in ticks.
  for (long long& t : f.recordStarts) t *= kEdfTicksPerSecond;
  for (const char* label : {"Fp1", "Fp2"}) {
    EdfSignal s;
    s.label = label, s.unit = "uV", s.samplesPerRecord = 256;
    s.digitalMin = -32768, s.digitalMax = 32767, s.physicalMin = -3276.8, s.physicalMax = 3276.7;
    for (int i = 0; i < 10 * 256; ++i) s.digital.push_back((i * 37) % 2000 - 1000);
    f.dataSignals.push_back(std::move(s));
  }
  // 4.5 s falls in the fifth second, which fills no 2 s block, 10 s in the first gap, and 30.5 s
  // in a segment too short for a block.
  const std::pair<double, const char*> notes[] = {{1, "a"}, {4.5, "b"}, {10, "c"}, {21, "d"}, {30.5, "e"}};
  for (const auto& [at, text] : notes) f.notes.push_back({EdfTicksOfSeconds(at), -1, text});
  ASSERT_TRUE(WriteEdf(Path("d.edf"), f));
  EdfChannels in;
  std::string error;
  ASSERT_TRUE(ReadEdfChannels(Path("d.edf"), "", 1.0, in, &error)) << error;
  // The file has 256 samples a second and the import 128: two segments of 4 s give 8 * 128 = 1024.
  EXPECT_EQ(in.ch[0].size(), 8u * 128u) << "four whole blocks";
  std::vector<std::pair<double, std::string>> got;
  for (const EdfAnnotation& a : in.annotations) got.emplace_back(a.onsetSeconds, a.text);
  // The second segment begins at 4 s on the imported time, so 21 s becomes 4 + 1 = 5. Notes at 4.5
  // and 10 s move to 4, and 30.5 s to the end at 8. The gaps run from 5 to 20 s and from 24 to 30
  // s.
  EXPECT_EQ(got, (std::vector<std::pair<double, std::string>>{
                     {1, "a"},
                     {4, "b"},
                     {4, "c"},
                     {4, "Interruzione della registrazione di 15 s"},
                     {5, "d"},
                     {8, "e"},
                     {8, "Interruzione della registrazione di 6 s"}}));
}

TEST(EdfAnnotationsTest, PiecesOfAnEarlierVersionAreJoinedAndNothingElse) {
  const std::vector<EdfNote> notes = {{0, -1, "uno \xE2\x80\xA6"}, {0, -1, "\xE2\x80\xA6 due"}, {10, -1, "fine\xE2\x80\xA6"},
                                      {10, -1, "Page 2"}, {20, -1, "a\xE2\x80\xA6"}, {30, -1, "\xE2\x80\xA6" "b"}};
  const std::vector<EdfNote> joined = JoinedNotes(notes);
  // Six notes give five: the first two share an onset and both carry the mark where they meet.
  ASSERT_EQ(joined.size(), 5u);
  // The marks go but the space beside each stays, hence two spaces.
  EXPECT_EQ(joined[0].text, "uno  due");
  EXPECT_EQ(joined[2].text, "Page 2");
  // The literal is split because b is a hex digit and would otherwise be taken into the \xA6
  // escape.
  EXPECT_EQ(joined[4].text, "\xE2\x80\xA6" "b") << "another onset is another note";
}

}  // namespace
}  // namespace velqor
#else
#include <gtest/gtest.h>

// EDFlib and MNE, the readers the suite's EDF files are compared with, are not built for Windows.
TEST(EdfFormatTest, ComparedWithEdflibAndMne) { GTEST_SKIP() << "EDFlib and MNE, the readers the suite's EDF files are compared with, are not built for Windows"; }
#endif
