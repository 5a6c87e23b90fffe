// What registering a night-long recording in the course record costs the window that
// wrote it: the reading and the record's write made on the window's thread (as
// CourseRecord::RegisterFile does when called there), against the registrar's worker,
// measured as the longest the window's event loop went unanswered (a 1 ms timer) while
// the registration ran.
//   bench_course_registration [HOURS]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "analysis/long_recording_block.h"
#include "common/dates.h"
#include "course/course_record.h"
#include "course/course_registrar.h"
#include "longrec/cyb_file.h"

namespace {

using namespace velqor;
namespace fs = std::filesystem;

// A long recording of one record every two seconds.
void WriteNight(const fs::path& file, double hours) {
  auto stores = std::make_unique<LongRecordingStores>();
  std::ofstream out(file, std::ios::binary);
  out << CybHeaderText("Niccolo Rossi", TodayDate());
  const int records = static_cast<int>(hours * 1800);
  for (int i = 0; i < records; ++i) {
    const int tick = i % kCybPageRecords + 1;
    stores->TrendTable[tick][1] = FixedDecimal::FromDouble(40 + (i % 37));
    out << CybRecordText(*stores, tick, kNoNote);
  }
}

// The longest pause of the event loop while `work` runs, started from the loop, until `done`.
double LongestPauseMs(const std::function<void(std::function<void()> done)>& work) {
  QElapsedTimer clock;
  qint64 last = 0, longest = 0;
  bool finished = false;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  tick.start(1);
  clock.start();
  QTimer::singleShot(0, [&] { work([&] { finished = true; }); });
  while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // One more tick after the end counts the pause the end itself made.
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return longest / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const double hours = argc > 1 ? std::atof(argv[1]) : 8.0;
  QTemporaryDir dir;
  const fs::path root = dir.path().toStdString();
  fs::create_directories(root / "DATAFILE");
  const fs::path night = root / "DATAFILE" / "NOTTE.CYB";
  WriteNight(night, hours);
  std::printf("recording: %.1f h, %.1f MB\n", hours, fs::file_size(night) / 1e6);

  CourseRecord record(root);
  std::string error;
  if (!record.Open(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  for (int round = 0; round < 3; ++round) {
    const double onThread = LongestPauseMs([&](std::function<void()> done) {
      std::string e;
      record.RegisterFile(night, e);
      done();
    });
    CourseRegistrar registrar(root);
    const double onWorker = LongestPauseMs([&](std::function<void()> done) {
      registrar.Written(night);
      registrar.WhenDone(done);
    });
    std::printf("longest pause of the window's loop: %.1f ms registering on its thread, %.1f ms on the worker\n",
                onThread, onWorker);
  }
  return 0;
}
