/*
 * Builds feedback, long-recording and analysis files for the course tests, taking their text from
 * the suite's own formatting functions. Each writer ends in Append, so writing again to the same
 * path extends the file.
 */
#include "course_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "analysis/long_recording_block.h"
#include "common/dates.h"
#include "common/file_io.h"
#include "feedback/fed_file.h"
#include "longrec/cyb_file.h"
#include "recording_fixture.h"

namespace velqor {

namespace {
// A failed ASSERT_TRUE returns from this function alone; its caller carries on.
void Append(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << text;
  ASSERT_TRUE(out.good()) << file;
}
}  // namespace

void WriteFed(const std::filesystem::path& file, const std::vector<FedPageSpec>& pages) {
  for (const FedPageSpec& spec : pages) {
    FedPage page = NewFeedbackPage();
    page.subject = spec.subject;
    page.protocolName = spec.protocol;
    page.f1 = 8;
    page.f2 = 12;
    page.threshold = spec.threshold;
    // Element 0 is filler in both arrays: the page's blocks count from 1, and the arrays grow in
    // step.
    page.feedbackValues.assign(1, 0);
    page.synchronyValues.assign(1, FixedDecimal());
    for (float v : spec.values) {
      page.feedbackValues.push_back(v);
      page.synchronyValues.push_back(FixedDecimal(50));
    }
    AddDefaultNoteIfNone(page.notes);
    // The text depends on the file as well as the page, so each page is written before the next is
    // formed.
    Append(file, FedAppendText(file, FedPageText(page)));
  }
}

void WriteCyb(const std::filesystem::path& file, const std::string& subject, const std::vector<double>& synchrony) {
  auto stores = std::make_unique<LongRecordingStores>();
  std::string text = CybHeaderText(subject, TodayDate());
  for (size_t i = 0; i < synchrony.size(); ++i) {
    // Ticks run from 1 to kCybPageRecords and then start again at 1.
    const int tick = static_cast<int>(i % kCybPageRecords) + 1;
    stores->TrendTable[tick][1] = FixedDecimal::FromDouble(synchrony[i]);
    text += CybRecordText(*stores, tick, kNoNote);
  }
  Append(file, text);
}

void WriteEgs(const std::filesystem::path& file, const std::string& subject, int blocks) {
  std::string text = testing::RecordingText(testing::SyntheticBlocks(blocks, 256));
  const std::string fixtureSubject = "\"Mario Rossi\"";
  // The replacement below works by length from position 0, so the fixture must begin with this
  // name.
  ASSERT_EQ(text.rfind(fixtureSubject, 0), 0u);
  text.replace(0, fixtureSubject.size(), "\"" + subject + "\"");
  Append(file, text);
}

}  // namespace velqor
