// The long recording window's raw EEG against the simulated instrument: the recorded
// ticks' blocks as the instrument served them, with the trend values of the .CYB
// records, Reg OFF and ON as events, and each stretch between them a file of its own
// that starts when its first block came.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <regex>

#include "common/dates.h"
#include "common/file_io.h"
#include "device/installation_record.h"
#include "edf_reading.h"
#include "mne_reading.h"
#include "longrec/form9.h"
#include "sim_fixture.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

// Holds one recorded tick's EEG as it came from the instrument: 512 bytes, that is 256 samples
// with the two channels' bytes by turns.
struct RecordedTick {
  QByteArray answer;
};

// Runs the window against the simulated instrument and keeps the served bytes of the ticks handled
// while Recording was set. These are what the raw EEG files must give back after the stop.
class Form9RawTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::WriteSetupFiles(t, 3); }

  std::unique_ptr<Form9> Load() {
    auto form = std::make_unique<Form9>(t.services());
    form->FormLoad();
    // The slot writes to the fixture, so the form must not outlive it; the test holds the form as
    // a local. LastAnswer is read during the signal, at the tick it belongs to.
    QObject::connect(form.get(), &Form9::TickProcessed, [this, f = form.get()] {
      ++ticks;
      if (f->flags().Recording) recorded.push_back({f->LastAnswer().left(2 * 256)});
    });
    return form;
  }
  bool RunUntil(const std::function<bool()>& done, double suiteSeconds) {
    return testing::RunUntil(t, done, suiteSeconds);
  }
  fs::path Data() const { return t.root() / "DATAFILE"; }

  testing::LinkTestServices t{0.01};
  std::unique_ptr<sim::SimInstrument> sim;
  int ticks = 0;
  std::vector<RecordedTick> recorded;
};

TEST_F(Form9RawTest, RecordedTicksKeepTheServedBytesAndTheCybTrendValues) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  form->Text1->setText("NOTTE");
  form->Text2->setText("Anna");
  form->Startx1Click();
  ASSERT_TRUE(RunUntil([&] { return ticks >= 2; }, 30));
  // Taken before the click, so the first file's start time must not lie before it.
  const LocalTime firstOn = LocalTimeNow();
  form->PRecONClick();
  ASSERT_TRUE(RunUntil([&] { return recorded.size() >= 3; }, 60));
  form->Notax1Click();
  form->Text3->setText("occhi chiusi");
  form->Text3Enter();
  // Reg OFF is taken after a minute of the run: 30 ticks.
  ASSERT_TRUE(RunUntil([&] { return form->Minutes() >= 1; }, 200));
  form->PRecOFFClick();
  ASSERT_FALSE(form->flags().Recording);
  // The number of records in the first stretch; later it divides the recorded ticks between the
  // two files.
  const size_t whileOn = recorded.size();
  const int offAt = ticks;
  // Two more ticks pass with Reg OFF, so a tick recorded by mistake would show in the count.
  ASSERT_TRUE(RunUntil([&] { return ticks >= offAt + 2; }, 30));
  EXPECT_EQ(recorded.size(), whileOn) << "no records while off";
  const LocalTime secondOn = LocalTimeNow();
  form->PRecONClick();
  ASSERT_TRUE(RunUntil([&] { return recorded.size() >= whileOn + 2; }, 60));
  form->Stopx1Click();
  ASSERT_TRUE(RunUntil([&] { return !form->Acquiring(); }, 30));

  std::vector<fs::path> edf;
  for (const auto& e : fs::directory_iterator(Data())) {
    const std::string n = e.path().filename().string();
    EXPECT_EQ(n.find(".part"), std::string::npos) << n;
    if (n != "NOTTE.CYB") edf.push_back(e.path());
  }
  ASSERT_EQ(edf.size(), 2u) << "a file for each stretch of Reg ON";
  std::vector<testing::EdfRead> files;
  for (const fs::path& p : edf) {
    // The name carries the start time to the second, and the -2 allows for two files that would
    // otherwise have one name.
    EXPECT_TRUE(std::regex_match(p.filename().string(), std::regex(R"(NOTTE\.CYB\.20\d{6}-\d{6}(-2)?\.edf)"))) << p;
    files.push_back(testing::ReadEdf(p.string()));
    ASSERT_TRUE(files.back().ok) << p;
  }
  // A directory is listed in no fixed order, so the start times tell which file belongs to the
  // first stretch.
  std::sort(files.begin(), files.end(), [](const testing::EdfRead& a, const testing::EdfRead& b) {
    return testing::StartClockSeconds(a) < testing::StartClockSeconds(b);
  });
  const testing::EdfRead& r = files[0];
  const testing::EdfRead& after = files[1];

  std::string text;
  ASSERT_TRUE(ReadWholeFile(Data() / "NOTTE.CYB", text));
  const CybPageCount count = CountFilePages(text);
  ASSERT_EQ(count.records, static_cast<int>(recorded.size()));
  auto page = std::make_unique<CybPage>();
  ASSERT_TRUE(LoadFilePage(text, 1, *page).loaded);

  // Each file starts when its stretch's first block came (a tick, 2 s of the suite's time, after Reg ON).
  const auto clock = [](const LocalTime& t) { return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0; };
  const double tick = 2.0 * t.time().Scale();
  EXPECT_GE(testing::StartClockSeconds(r), clock(firstOn) - 0.001);
  EXPECT_LE(testing::StartClockSeconds(r), clock(firstOn) + tick + 1.0);
  EXPECT_GE(testing::StartClockSeconds(after), clock(secondOn) - 0.001);
  EXPECT_LE(testing::StartClockSeconds(after), clock(secondOn) + tick + 1.0);
  for (const testing::EdfRead* f : {&r, &after}) {
    EXPECT_EQ(f->patient, "Anna");
    EXPECT_EQ(f->recordingAdditional, "NOTTE.CYB");
    EXPECT_EQ(f->recordSeconds, 2.0);
    // Two EEG channels come first, then the eleven trend columns, so column col is series 1 + col:
    // column 1 is Synchrony in series 2, column 11 is Beta2 peak in series 12.
    ASSERT_EQ(f->series.size(), 2u + 11u);
    EXPECT_EQ(f->series[0].samplesPerRecord, 256);
    EXPECT_EQ(f->series[2].label, "Synchrony");
    EXPECT_EQ(f->series[2].unit, "%");
    EXPECT_EQ(f->series[3].label, "Delta mean");
    EXPECT_EQ(f->series[12].label, "Beta2 peak");
  }
  ASSERT_EQ(r.records, static_cast<long long>(whileOn));
  ASSERT_EQ(after.records, static_cast<long long>(recorded.size() - whileOn));
  for (size_t b = 0; b < recorded.size(); ++b) {
    const testing::EdfRead& f = b < whileOn ? r : after;
    // k is the block within its own file: with whileOn = 30, b = 31 is block 1 of the second file.
    // The .CYB records run on through both stretches, so the page is indexed by b + 1.
    const size_t k = b < whileOn ? b : b - whileOn;
    // Sample i of channel c is byte 2 * i + c, with 128 as zero: a byte of 138 must read back as
    // 10.
    for (int i = 0; i < 256; ++i)
      for (int c = 0; c < 2; ++c)
        ASSERT_EQ(f.series[c].physical[k * 256 + i], static_cast<uint8_t>(recorded[b].answer[2 * i + c]) - 128.0)
            << "tick " << b << " sample " << i << " channel " << c + 1;
    for (int col = 1; col <= 11; ++col)
      EXPECT_NEAR(f.series[1 + col].physical[k], page->trend[b + 1][col].ToDouble(), 0.05) << b << " " << col;
  }
  // Events count from the file's start in blocks of 2 seconds: with 30 records, Recording off
  // stands at 60.0 seconds. The second event gives the page's clock time as text.
  std::vector<std::pair<double, std::string>> got;
  for (const auto& a : r.annotations) got.push_back({a.onsetSeconds, a.text});
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], std::make_pair(0.0, std::string("Recording on")));
  EXPECT_EQ(got[1].first, 0.0);
  EXPECT_NEAR(testing::PageClockSeconds(got[1].second), testing::StartClockSeconds(r), 0.1) << got[1].second;
  EXPECT_EQ(got[2].second, "Note: occhi chiusi");
  EXPECT_EQ(got[3], std::make_pair(2.0 * whileOn, std::string("Recording off")));
  ASSERT_FALSE(after.annotations.empty());
  EXPECT_EQ(after.annotations[0].onsetSeconds, 0.0);
  EXPECT_EQ(after.annotations[0].text, "Recording on");
  for (std::size_t k = 0; k < edf.size(); ++k) testing::ExpectMneReadsAsEdflib(edf[k].string(), testing::ReadEdf(edf[k].string()));
  EXPECT_EQ(page->notes.size(), 1u);
  // A note on record 5 has four blocks of 2 seconds before it and so stands at 8.0 seconds.
  EXPECT_EQ(got[2].first, 2.0 * (page->notes.at(0).record - 1)) << "the note precedes its record's block";
  EXPECT_TRUE(t.dialogs().MessageTexts().isEmpty()) << t.dialogs().MessageTexts().join(" | ").toStdString();
}

}  // namespace
}  // namespace velqor
