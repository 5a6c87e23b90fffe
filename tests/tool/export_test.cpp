// velqor-tool export: recordings read back with EDFlib and MNE as other programs read them,
// feedback and long recordings as CSV tables.
#if VELQOR_HAVE_EDFLIB
#include <edflib.h>
#endif

#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "analysis/long_recording_block.h"
#include "common/item_file.h"
#include "edf/edf_writer.h"
#include "feedback/fed_file.h"
#include "longrec/cyb_file.h"
#if VELQOR_HAVE_EDFLIB
#include "mne_reading.h"
#endif
#include "recording_fixture.h"
#include "tool_run.h"

namespace velqor::testing {
namespace {

// Sample i of channel c in block b: every byte value turns up, a tenth in V4 files.
float Sample(int b, int c, int i, bool tenths) {
  // 3 has no factor in common with 256, so the 256 samples of a block take each byte value once.
  // Block 1, channel 1, sample 1 gives 37 + 11 + 3 = 51.
  const int byte = (b * 37 + c * 11 + i * 3) % 256;
  // The half step is left out at 255 so that no value goes above the byte range.
  return static_cast<float>(byte) + (tenths && i % 5 == 0 && byte < 255 ? 0.5f : 0.0f);
}

// Longer than any annotation other writers keep, accented (Latin-1, as the file holds it).
const char kLongNote[] = "occhi chiusi, citt\xe0: il soggetto \xe8 tranquillo dopo la pausa di met\xe0 seduta";
// The same note as the export must write it: Latin-1 \xe0 and \xe8 become the two-byte \xc3\xa0
// and \xc3\xa8.
const char kLongNoteUtf8[] = "occhi chiusi, citt\xc3\xa0: il soggetto \xc3\xa8 tranquillo dopo la pausa di met\xc3\xa0 seduta";

// Builds the text of a recording: a header line, two notes tied to blocks 1 and 3, then one line
// per channel for each block. With blocks at 0 it ends after the notes.
std::string Recording(const std::string& version, int channels, int blocks, bool tenths = true) {
  ItemWriter w;
  w.Text("Anna Bianchi").Text("03/07/2025 " + version).Text(std::to_string(channels) + "canali-128Hz").Whole(2).EndLine();
  w.Whole(1).Text("Nota: ").EndLine();
  w.Whole(3).Text(kLongNote).EndLine();
  std::string text = w.Take();
  for (int b = 1; b <= blocks; ++b) {
    for (int c = 1; c <= channels; ++c) {
      // V3 samples are raw bytes, and line ends and commas occur among them, so a reader has to
      // count samples here instead of looking for separators.
      if (version == "V3") {
        for (int i = 1; i <= kBlockSamples; ++i) text += static_cast<char>(Sample(b, c, i, false));
        text += ",\r\n";
      } else {
        ItemWriter line;
        for (int i = 1; i <= kBlockSamples; ++i) line.Number(Sample(b, c, i, tenths));
        text += line.EndLine().Take();
      }
    }
  }
  return text;
}

#if VELQOR_HAVE_EDFLIB
// Inside this namespace the name hides the suite's own EdfFile. A handle of -1 marks a file that
// did not open, and the destructor then closes nothing.
struct EdfFile {
  edf_hdr_struct hdr{};
  int handle = -1;
  explicit EdfFile(const std::string& path) {
    handle = edfopen_file_readonly(path.c_str(), &hdr, EDFLIB_READ_ALL_ANNOTATIONS) == 0 ? hdr.handle : -1;
  }
  ~EdfFile() {
    if (handle >= 0) edfclose_file(handle);
  }
  std::vector<double> Physical(int signal) {
    std::vector<double> v(static_cast<size_t>(hdr.signalparam[signal].smp_in_file));
    // Reads on from the signal's current position without seeking, so a signal is to be read once
    // per open file.
    v.resize(static_cast<size_t>(edfread_physical_samples(handle, signal, static_cast<int>(v.size()), v.data())));
    return v;
  }
};
#endif

using ExportTest = ToolFolderTest;

TEST_F(ExportTest, RecordingsReadBackWithEdflib) {
#if !VELQOR_HAVE_EDFLIB
  GTEST_SKIP() << "EDFlib, the reader the exported files are read back with, is not built for Windows";
#else
  struct Case {
    const char* version;
    int channels;
    // Begins with a space when not empty, because it is appended straight to the command.
    const char* scale;
    double uvPerStep;
  };
  for (const Case& k : {Case{"V4", 2, "", 1.0}, Case{"V4", 4, " --uv-per-step 0.5", 0.5},
                        Case{"V3", 2, " --uv-per-step 2", 2.0}, Case{"V3", 4, "", 1.0}}) {
    SCOPED_TRACE(std::string(k.version) + " " + std::to_string(k.channels) + " channels" + k.scale);
    const int blocks = 4;
    const std::string in = Write("REC.EGS", Recording(k.version, k.channels, blocks));
    const std::string out = Path("rec.edf");
    // Export refuses a target that exists, and the four cases share this path.
    std::filesystem::remove(out);
    const ToolRun r = Tool("export " + in + " " + out + k.scale);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");

    {  // EDFlib holds the file open while it reads
      EdfFile edf(out);
      ASSERT_GE(edf.handle, 0) << "EDFlib error " << edf.hdr.filetype;
      EXPECT_EQ(edf.hdr.filetype, EDFLIB_FILETYPE_EDFPLUS);
      ASSERT_EQ(edf.hdr.edfsignals, k.channels);
      // Blocks last 2 s, so four make 8 s.
      EXPECT_EQ(edf.hdr.file_duration, blocks * 2 * EDFLIB_TIME_DIMENSION);
      EXPECT_STREQ(edf.hdr.patient_name, "Anna Bianchi");
      EXPECT_EQ(edf.hdr.startdate_day, 3);
      EXPECT_EQ(edf.hdr.startdate_month, 7);
      EXPECT_EQ(edf.hdr.startdate_year, 2025);
      const bool tenths = std::string(k.version) == "V4";
      for (int c = 1; c <= k.channels; ++c) {
        const edf_param_struct& p = edf.hdr.signalparam[c - 1];
        // The space after the number is part of the check, so a label beginning C12 would not pass
        // for C1.
        EXPECT_EQ(std::string(p.label).substr(0, 3), "C" + std::to_string(c) + " ");
        EXPECT_STREQ(p.physdimension, "uV      ");
        // Worked out from the record's duration, so the check holds whatever record length the
        // export picks: 256 samples in 2 s give 128.
        EXPECT_EQ(p.smp_in_datarecord * EDFLIB_TIME_DIMENSION / edf.hdr.datarecord_duration, 128);
        const std::vector<double> v = edf.Physical(c - 1);
        ASSERT_EQ(v.size(), static_cast<size_t>(blocks * kBlockSamples));
        // Byte 128 is zero volts. The first sample, 51, gives -77 steps, or -38.5 uV at 0.5 uV per
        // step. Blocks and samples count from 1, the vector from 0.
        for (int b = 1; b <= blocks; ++b)
          for (int i = 1; i <= kBlockSamples; ++i)
            ASSERT_NEAR(v[(b - 1) * kBlockSamples + i - 1], (Sample(b, c, i, tenths) - 128.0) * k.uvPerStep, 1e-6)
                << "block " << b << " sample " << i;
    }
    ASSERT_EQ(edf.hdr.annotations_in_file, 2);
    edf_annotation_struct a{};
    ASSERT_EQ(edf_get_annotation(edf.handle, 0, &a), 0);
    EXPECT_EQ(a.onset, 0);
    EXPECT_STREQ(a.annotation, "Nota: ");
    ASSERT_EQ(edf_get_annotation(edf.handle, 1, &a), 0);
    EXPECT_EQ(a.onset, 4 * EDFLIB_TIME_DIMENSION);  // block 3 starts at 4 s
    EXPECT_STREQ(a.annotation, kLongNoteUtf8) << "one annotation, whole";
    }
    // By now the block above has closed EDFlib's handle, so the file can be opened again.
    ExpectMneReadsAsEdflib(out, ReadEdf(out));
  }
#endif
}

TEST_F(ExportTest, DamagedRecordingExportsItsWholeBlocksAndSaysSo) {
#if !VELQOR_HAVE_EDFLIB
  GTEST_SKIP() << "EDFlib, the reader the exported files are read back with, is not built for Windows";
#else
  // V4 is text, so line ends can be counted to find a block; the raw bytes of V3 would contain
  // false ones.
  const std::string whole = Recording("V4", 2, 5, false);
  size_t block4 = 0;
  // Passes the three lines before the data and two channel lines for each of three blocks, nine in
  // all, which leaves block4 at the first byte of block 4.
  for (int line = 0; line < 3 + 3 * 2; ++line) block4 = whole.find('\n', block4) + 1;
  // A channel line holds 256 numbers with separators, well over 300 bytes, so the cut falls inside
  // the first line of block 4.
  const std::string in = Write("CUT.EGS", whole.substr(0, block4 + 300));
  const ToolRun r = Tool("export " + in + " " + Path("cut.edf"));
  // Damage after whole blocks is a success with one warning line, not a refusal.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("damaged after block 3"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  EdfFile edf(Path("cut.edf"));
  ASSERT_GE(edf.handle, 0);
  EXPECT_EQ(edf.hdr.file_duration, 6 * EDFLIB_TIME_DIMENSION);
  // The last sample kept is block 3, channel 2, sample 256: (111 + 22 + 768) % 256 = 133, so 5 uV.
  EXPECT_EQ(edf.Physical(1).back(), Sample(3, 2, 256, false) - 128.0);
#endif
}

TEST_F(ExportTest, RefusalsLeaveNothingBehind) {
  const std::string in = Write("REC.EGS", Recording("V4", 2, 2));
  const std::string existing = Write("old.edf", "mine");
  const std::string noBlock = Write("EMPTY.EGS", Recording("V4", 2, 0));
  const std::string v5 = Write("V5.EGS", Recording("V5", 2, 1));
  // Each command fails for one reason, and the message must contain the word that points to it.
  const std::pair<std::string, std::string> cases[] = {
      {"export " + in + " " + existing, "already exists"},
      {"export " + noBlock + " " + Path("a.edf"), "no block"},
      {"export " + v5 + " " + Path("b.edf"), "V5"},
      {"export " + in + " " + Path("c.edf") + " --uv-per-step 0", "--uv-per-step"},
      {"export " + in + " " + Path("d.csv"), "export wants"},
      {"export " + Path("missing.EGS") + " " + Path("e.edf"), "missing.EGS"},
  };
  for (const auto& [args, message] : cases) {
    const ToolRun r = Tool(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find(message), std::string::npos) << args << ": " << r.err;
    EXPECT_EQ(r.out, "");
  }
  // The refused export must not have touched the file already there.
  EXPECT_EQ(Read(existing), "mine");
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) left.push_back(e.path().filename().string());
  // Directory order is unspecified, so the names are sorted; capitals come before small letters.
  // The list holds the four inputs and no output, not even a partial one.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"EMPTY.EGS", "REC.EGS", "V5.EGS", "old.edf"}));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // Cutting at the carriage return makes CRLF and LF files compare alike; a line without one is
  // kept whole.
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\r')));
  return lines;
}

TEST_F(ExportTest, FeedbackRecordingGivesOneRowPerBlock) {
  std::string text;
  for (int p = 1; p <= 2; ++p) {
    FedPage page;
    page.subject = "ROSSI";
    page.date = "14/12/2026";
    page.protocolName = "Alpha Rhythm";
    page.threshold = 4.5f;
    const int blocks = p == 1 ? 3 : 2;
    // Blocks count from 1, so the vectors have an extra place at index 0 that the loop leaves at
    // zero.
    page.feedbackValues.assign(blocks + 1, 0.0f);
    page.synchronyValues.assign(blocks + 1, FixedDecimal());
    for (int b = 1; b <= blocks; ++b) {
      // Quarters are exact in a float, so the printed values are too: page 1, block 1 gives 11 / 4
      // = 2.75.
      page.feedbackValues[b] = static_cast<float>(p * 10 + b) / 4.0f;
      // The raw value counts ten-thousandths, so 1500 prints as 0.15.
      page.synchronyValues[b] = FixedDecimal::FromRaw(b * 1500);
    }
    // The first note has a comma and double quotes, which the table must quote and turn into
    // single quotes; the second has the Windows-1252 bytes for the euro sign and the ellipsis,
    // expected as UTF-8.
    page.notes = {{2, p == 1 ? "occhi, \"chiusi\"" : "fine \x80 \x85"}};
    text += FedPageText(page);
  }
  const ToolRun r = Tool("export " + Write("S.FED", text) + " " + Path("s.csv"));
  ASSERT_EQ(r.status, 0) << r.err;
  // The time runs on across pages: page 2 starts at 3 s, after the three blocks of page 1, while
  // the block number starts again at 1.
  EXPECT_EQ(Lines(Read(Path("s.csv"))),
            (std::vector<std::string>{"time_s,page,block,protocol,threshold,feedback_value,synchrony,note",
                                      "0,1,1,Alpha Rhythm,4.5,2.75,0.15,", "1,1,2,Alpha Rhythm,4.5,3,0.3,\"occhi, 'chiusi'\"",
                                      "2,1,3,Alpha Rhythm,4.5,3.25,0.45,", "3,2,1,Alpha Rhythm,4.5,5.25,0.15,",
                                      "4,2,2,Alpha Rhythm,4.5,5.5,0.3,fine \xe2\x82\xac \xe2\x80\xa6"}));
}

TEST_F(ExportTest, LongRecordingGivesOneRowPerRecordAcrossPages) {
  auto s = std::make_unique<LongRecordingStores>();
  std::string text = CybHeaderText("ROSSI", "14/12/2026");
  // Two records more than a page holds, so the second page gets a first record and one after it.
  for (int k = 1; k <= kCybPageRecords + 2; ++k) {
    // Row 1 is filled anew for each record and turned into text at once. Record 1, column 1 is
    // 11000 raw, or 1.1; record 301 gives 311000, or 31.1.
    for (int col = 1; col <= kTrendColumns; ++col) s->TrendTable[1][col] = FixedDecimal::FromRaw(k * 1000 + col * 10000);
    text += CybRecordText(*s, 1, k == 301 ? "seconda, pagina \x85" : kNoNote);
  }
  const ToolRun r = Tool("export " + Write("L.CYB", text) + " " + Path("l.csv"));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(Read(Path("l.csv")));
  ASSERT_EQ(lines.size(), 1u + kCybPageRecords + 2);
  EXPECT_EQ(lines[0],
            "time_s,page,record,synchrony,delta_mean,theta_mean,alpha_mean,beta1_mean,beta2_mean,"
            "delta_peak,theta_peak,alpha_peak,beta1_peak,beta2_peak,note");
  EXPECT_EQ(lines[1], "0,1,1,1.1,2.1,3.1,4.1,5.1,6.1,7.1,8.1,9.1,10.1,11.1,");
  // Record 301 opens page 2, so a page holds 300 records, and at 2 s each it starts at 600 s. Its
  // note needs quotes for the comma.
  EXPECT_EQ(lines[301], "600,2,1,31.1,32.1,33.1,34.1,35.1,36.1,37.1,38.1,39.1,40.1,41.1,\"seconda, pagina \xe2\x80\xa6\"");
  EXPECT_EQ(lines[302].substr(0, 9), "602,2,2,3");
}

}  // namespace
}  // namespace velqor::testing
