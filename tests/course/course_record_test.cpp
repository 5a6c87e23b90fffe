/*
 * Exercises the course record, a database that summarises the session files of a data root,
 * against real files, competing threads and processes, and the command-line tool. The fixture
 * gives each test its own temporary root, and opening a record where no database exists yet fills
 * it from the files there. Sessions can thus be read again at will, so tests delete or spoil the
 * database and compare the listings before and after. Concerns and ratings are held by the record
 * alone and have to return from a backup. CourseRegistrar does the same registering in the
 * background, and its tests run the Qt event loop to see it finish.
 */
#include "course/course_record.h"
#include "course/course_registrar.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

#include "course/session_reading.h"
#include "course_files.h"
#include "registrar_wait.h"

namespace velqor {
namespace {

namespace fs = std::filesystem;

class CourseRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path().toStdString();
    fs::create_directories(Data());
  }
  fs::path Data() const { return root_ / "DATAFILE"; }
  fs::path Db() const { return root_ / kCourseDatabaseName; }

  // Three sessions by one trainee in three spellings, one by another.
  void WriteCourse() {
    // The byte F2 is an accented o in Windows-1252. For these sessions to belong to one trainee,
    // accent, letter case, underscore and repeated blanks must make no difference to the name.
    WriteFed(Data() / "ROSSI1.FED", {{"Niccol\xF2 Rossi", "Alpha Rhythm", 1, {2, 0.5f, 1, 1, 3}},
                                     {"Niccol\xF2 Rossi", "Theta Rhythm", 4, {5, 4, 6, 2}}});
    WriteFed(Data() / "rossi2.FED", {{"niccolo_rossi", "Alpha Rhythm", 2, {1, 3, 3}}});
    WriteCyb(Data() / "NOTTE.CYB", "NICCOLO  ROSSI", {10, 20, 40});
    WriteEgs(Data() / "BIANCHI.EGS", "Anna Bianchi", 3);
    // The raw EEG beside the sessions gives their start to the second.
    for (const char* raw : {"ROSSI1.FED.20261216-100000.edf", "ROSSI1.FED.20261216-093000.edf",
                            "rossi2.FED.20261218-100000.edf", "NOTTE.CYB.20261219-230000.edf"})
      std::ofstream(Data() / raw) << "x";
  }

  // A read error fails the test but does not stop it; the caller still gets whatever list came
  // back.
  std::vector<CourseSession> Sessions(CourseRecord& record) {
    std::string error;
    std::vector<CourseSession> s = record.Sessions(error);
    EXPECT_EQ(error, "");
    return s;
  }

  QTemporaryDir dir_;
  fs::path root_;
};

// The pointer leads into the caller's vector. Passing a temporary works where the result is just
// tested for null within the same expression.
const CourseSession* Find(const std::vector<CourseSession>& sessions, const std::string& file) {
  for (const CourseSession& s : sessions)
    if (s.file == file) return &s;
  return nullptr;
}

// Every field the record keeps, for comparing two records.
std::string Dump(const std::vector<CourseSession>& sessions) {
  // Absent values print as -1 or a dash, so an empty optional differs from a zero. std::to_string
  // keeps six decimals, which is the precision of the comparison.
  std::string out;
  for (const CourseSession& s : sessions) {
    out += s.trainee + "|" + SessionKindName(s.kind) + "|" + s.file + "|" + s.start + "|" +
           std::to_string(s.durationSeconds) + "|" + s.protocol.value_or("-") + "|" + s.notes + "\n";
    for (const CoursePage& p : s.pages)
      out += " " + std::to_string(p.blocks) + " " + std::to_string(p.mean.value_or(-1)) + " " +
             std::to_string(p.rewarded.value_or(-1)) + " " + p.protocol.value_or("-") + " " +
             std::to_string(p.threshold.value_or(-1)) + "\n";
  }
  return out;
}

TEST_F(CourseRecordTest, SessionsOfOneTraineeInSeveralSpellingsCarryTheirFilesValues) {
  WriteCourse();
  CourseRecord record(root_);
  std::string error;
  ASSERT_TRUE(record.Open(error)) << error;
  const std::vector<CourseSession> sessions = Sessions(record);
  ASSERT_EQ(sessions.size(), 4u);

  const CourseSession* fed = Find(sessions, "ROSSI1.FED");
  ASSERT_TRUE(fed);
  // The trainee's name is the spelling of their first session, in UTF-8.
  EXPECT_EQ(fed->trainee, "Niccol\xC3\xB2 Rossi");
  EXPECT_EQ(fed->kind, SessionKind::Feedback);
  // The fixture creates the 10:00 raw file before the 09:30 one, so the time in the name has to
  // decide, not the order of creation.
  EXPECT_EQ(fed->start, "2026-12-16T09:30:00");  // the earliest raw file
  // The two pages hold 5 and 4 blocks, which gives 9 seconds.
  EXPECT_EQ(fed->durationSeconds, 9);
  // The name in the file is reduced to a short key, and the session carries alpha although its
  // second page is theta.
  EXPECT_EQ(fed->protocol, "alpha");
  ASSERT_EQ(fed->pages.size(), 2u);
  // Over the threshold rewards, under it does not, equal keeps the block before.
  EXPECT_EQ(fed->pages[0].blocks, 5);
  EXPECT_DOUBLE_EQ(*fed->pages[0].mean, 7.5 / 5);
  // With the threshold at 1, the values 2, 0.5, 1, 1, 3 go yes, no, kept no, kept no, yes: two
  // blocks of five.
  EXPECT_DOUBLE_EQ(*fed->pages[0].rewarded, 2.0 / 5);
  EXPECT_EQ(fed->pages[1].protocol, "theta");
  EXPECT_DOUBLE_EQ(*fed->pages[1].mean, 17.0 / 4);
  EXPECT_DOUBLE_EQ(*fed->pages[1].rewarded, 3.0 / 4);  // 5 yes, 4 kept, 6 yes, 2 no
  EXPECT_EQ(fed->pages[1].threshold, 4);

  for (const char* file : {"rossi2.FED", "NOTTE.CYB"}) {
    const CourseSession* s = Find(sessions, file);
    ASSERT_TRUE(s) << file;
    EXPECT_EQ(s->trainee, fed->trainee) << file;
  }
  const CourseSession* cyb = Find(sessions, "NOTTE.CYB");
  EXPECT_EQ(cyb->kind, SessionKind::LongRecording);
  EXPECT_EQ(cyb->start, "2026-12-19T23:00:00");
  EXPECT_EQ(cyb->protocol, std::nullopt);
  ASSERT_EQ(cyb->pages.size(), 1u);
  EXPECT_EQ(cyb->pages[0].blocks, 3);
  EXPECT_DOUBLE_EQ(*cyb->pages[0].mean, 70.0 / 3);
  // A long recording has no reward share, which must stay distinct from a share of 0.
  EXPECT_EQ(cyb->pages[0].rewarded, std::nullopt);

  const CourseSession* egs = Find(sessions, "BIANCHI.EGS");
  EXPECT_EQ(egs->trainee, "Anna Bianchi");
  EXPECT_EQ(egs->kind, SessionKind::Analysis);
  EXPECT_EQ(egs->start, "2026-12-14T00:00:00");  // the header's day, written on another
  EXPECT_EQ(egs->pages[0].blocks, 3);

  // The trainee's last feedback settings: the latest session's last page, whatever the spelling.
  const std::optional<TraineeSettings> settings = record.LastSettings("NICCOLO ROSSI", error);
  // The long recording of the 19th is later but carries no feedback settings, so the feedback
  // session of the 18th decides, with its threshold of 2.
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->protocol, "alpha");
  EXPECT_EQ(settings->threshold, 2);
  EXPECT_EQ(settings->start, "2026-12-18T10:00:00");
}

TEST_F(CourseRecordTest, RebuildAndAFreshRecordEqualTheRegisteredOne) {
  WriteCourse();
  std::string error, before;
  {
    // The inner scope closes this record before its database file is deleted below; an open
    // connection would go on using the removed file.
    CourseRecord record(root_);
    ASSERT_TRUE(record.Open(error)) << error;
    before = Dump(Sessions(record));
    ASSERT_TRUE(record.Rebuild(error)) << error;
    EXPECT_EQ(Dump(Sessions(record)), before);
  }
  fs::remove(Db());
  CourseRecord fresh(root_);
  ASSERT_TRUE(fresh.Open(error)) << error;
  EXPECT_EQ(Dump(Sessions(fresh)), before);
}

TEST_F(CourseRecordTest, SessionsWrittenMeanwhileAreAddedAndGoneOnesDropped) {
  WriteCourse();
  CourseRecord record(root_);
  std::string error;
  ASSERT_TRUE(record.Open(error)) << error;
  // What the window said of a session its file does not keep.
  TraineeSettings used;
  used.thresholdMode = "auto";
  ASSERT_TRUE(record.RegisterFile(Data() / "rossi2.FED", error, used)) << error;
  // Written while another suite held the record: a new session, a page more, a file removed.
  WriteFed(Data() / "NUOVO.FED", {{"Carla Verdi", "Beta band", 1, {2, 2}}});
  WriteFed(Data() / "rossi2.FED", {{"niccolo_rossi", "Alpha Rhythm", 2, {3}}});
  fs::remove(Data() / "BIANCHI.EGS");
  int registered = 0;
  ASSERT_TRUE(record.RegisterUnrecorded(error, &registered)) << error;
  // The new file and the one that grew by a page count as registered; the dropped session does
  // not. The total stays at four, one in and one out.
  EXPECT_EQ(registered, 2);
  const std::vector<CourseSession> sessions = Sessions(record);
  EXPECT_EQ(sessions.size(), 4u);
  EXPECT_FALSE(Find(sessions, "BIANCHI.EGS"));
  ASSERT_TRUE(Find(sessions, "NUOVO.FED"));
  EXPECT_EQ(Find(sessions, "NUOVO.FED")->protocol, "beta");
  EXPECT_EQ(Find(sessions, "rossi2.FED")->pages.size(), 2u);
  // The mode was given by the caller and is not in the file, so reading the grown file again must
  // carry the earlier value over.
  EXPECT_EQ(Find(sessions, "rossi2.FED")->thresholdMode, "auto") << "read again from its file";
  // With nothing changed on disk since the last pass, a second one must find no work.
  ASSERT_TRUE(record.RegisterUnrecorded(error, &registered)) << error;
  EXPECT_EQ(registered, 0);
}

// Another suite on the same root holds the record's write lock until released.
class HeldRecord {
 public:
  // Returns once the other thread holds the write lock, so a test can rely on the lock from the
  // next statement on. The thread uses the local promise by reference, which is another reason to
  // wait here before it goes out of scope.
  explicit HeldRecord(const fs::path& root) {
    std::promise<void> held;
    thread_ = std::thread([this, root, &held] {
      CourseRecord record(root);
      std::string error;
      if (!record.Open(error) || !record.Database().Begin(error)) {
        ADD_FAILURE() << error;
        // The constructor is waiting on this promise, so it has to be fulfilled on failure too, or
        // the test would hang.
        held.set_value();
        return;
      }
      held.set_value();
      // The thread sleeps with its transaction open, which is what keeps other writers out. The
      // rollback afterwards leaves the record as it was.
      release_.get_future().wait();
      record.Database().Rollback();
    });
    held.get_future().wait();
  }
  ~HeldRecord() { Release(); }
  void Release() {
    // A test may release early and the destructor then calls this again; without the check the
    // second set_value would throw, as a promise can be fulfilled once.
    if (!thread_.joinable()) return;
    release_.set_value();
    thread_.join();
  }

 private:
  std::promise<void> release_;
  std::thread thread_;
};

TEST_F(CourseRecordTest, ARegistrationWaitsForASuiteThatHoldsTheRecordWhileItsCallerGoesOn) {
  WriteCourse();
  CourseRegistrar suite(root_);
  // The first start registers the course files. The new file is written after it, so its
  // registration can come just from the Written call below.
  ASSERT_EQ(testing::StartAndWait(suite), "");
  WriteFed(Data() / "NUOVO.FED", {{"Carla Verdi", "Beta band", 1, {2, 2}}});
  HeldRecord other(root_);
  suite.Written(Data() / "NUOVO.FED");
  bool done = false;
  suite.WhenDone([&] { done = true; });
  // The caller's events go on being answered while the registration waits.
  int answered = 0;
  // The timer fires through the caller's event loop. If Written blocked this thread until the lock
  // was free, the count could not reach 50, so the ticks show that waiting happens elsewhere.
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++answered; });
  tick.start(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return answered >= 50; }, 20000));
  // Checked while the lock is still held; after the release the same callback must arrive.
  EXPECT_FALSE(done) << "the registration did not wait for the other suite";
  other.Release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
  CourseRecord record(root_);
  std::string error;
  ASSERT_TRUE(record.Open(error)) << error;
  EXPECT_TRUE(Find(Sessions(record), "NUOVO.FED"));
}

TEST_F(CourseRecordTest, ARegistrationThatGaveUpOnASuiteHoldingTheRecordIsAddedAtTheNextStart) {
  WriteCourse();
  // The second argument limits how long a registration waits for the lock, and is set low so that
  // it gives up while HeldRecord still has it.
  CourseRegistrar suite(root_, 100);
  ASSERT_EQ(testing::StartAndWait(suite), "");
  WriteFed(Data() / "NUOVO.FED", {{"Carla Verdi", "Beta band", 1, {2, 2}}});
  {
    HeldRecord other(root_);
    suite.Written(Data() / "NUOVO.FED");
    // Done is reported with the lock still held, so giving up counts as finishing and does not
    // leave the registrar stuck.
    ASSERT_TRUE(testing::WaitUntilDone(suite));
  }
  {
    // Opening an existing record does not search for new files, so this shows just what the
    // registrar managed to store. It is the start of the next registrar that catches up.
    CourseRecord look(root_);
    std::string error;
    ASSERT_TRUE(look.Open(error)) << error;
    EXPECT_FALSE(Find(Sessions(look), "NUOVO.FED"));
  }
  CourseRegistrar next(root_);
  EXPECT_EQ(testing::StartAndWait(next), "");
  CourseRecord record(root_);
  std::string error;
  ASSERT_TRUE(record.Open(error)) << error;
  EXPECT_TRUE(Find(Sessions(record), "NUOVO.FED"));
}

TEST_F(CourseRecordTest, ProcessesRegisteringAtOnceLoseNothing) {
  constexpr int kProcesses = 4, kEach = 30;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    // No database exists yet when the processes are forked, so the children compete over creating
    // it as well as over writing to it.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failures = 0;
      {
        CourseRecord record(root_);
        std::string error;
        // _exit ends the child without running the test framework's own ending or the remaining
        // tests in it. Status 100 marks a failed open and stays apart from the failure count,
        // which reaches 30 at most.
        if (!record.Open(error)) _exit(100);
        for (int i = 0; i < kEach; ++i) {
          CourseSession s;
          // The processes use the same three names at the same time, so each trainee must be
          // created once between them and not once per process.
          s.trainee = "Allievo " + std::to_string(i % 3);
          s.kind = SessionKind::Feedback;
          // Process and index make each name unique. There is no such file on disk; the session is
          // registered from the values given here.
          s.file = "P" + std::to_string(p) + "-" + std::to_string(i) + ".FED";
          s.start = "2026-12-16T10:00:00";
          s.pages.resize(1);
          s.pages[0].blocks = i;
          failures += !record.Register(s, error);
        }
      }
      // No destructors run on _exit, so the block above has to end first for the record to be
      // closed properly.
      _exit(failures);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  std::string error;
  CourseRecord record(root_);
  ASSERT_TRUE(record.Open(error));
  const std::vector<CourseSession> sessions = Sessions(record);
  // 4 processes with 30 sessions each give 120; a lost write would make it fewer.
  EXPECT_EQ(sessions.size(), size_t{kProcesses * kEach});
  std::set<std::string> trainees;
  for (const CourseSession& s : sessions) trainees.insert(s.trainee);
  EXPECT_EQ(trainees.size(), 3u);
}

// A database file that is no sound record: garbage, or another program's database.
TEST_F(CourseRecordTest, ADamagedOrForeignDatabaseIsSetAsideAndRebuilt) {
  WriteCourse();
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
  };
  const Case cases[] = {
      {"garbage", [](const fs::path& db) { std::ofstream(db, std::ios::binary) << std::string(8192, '\x5A'); }},
      {"torn", [](const fs::path& db) {
         // Every page after the first, the tables' own, overwritten.
         const std::uintmax_t size = fs::file_size(db);
         // The subtraction below is unsigned and would wrap for a file shorter than 4096 bytes,
         // asking for an enormous string.
         ASSERT_GT(size, 4096u);
         // Opening for input as well as output keeps the existing content; output alone would
         // truncate the file and lose the first page, which is to stay intact.
         std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(4096);
         f << std::string(size - 4096, '\xFF');
       }},
      {"foreign", [](const fs::path& db) {
         // This one is a working SQLite file with another program's table in it, so it has to be
         // recognised by its content, not by an error on opening.
         fs::remove(db);
         QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
         other.setDatabaseName(QString::fromStdString(db.string()));
         ASSERT_TRUE(other.open());
         QSqlQuery(other).exec("CREATE TABLE contacts (name TEXT)");
         other.close();
         // Qt wants no QSqlDatabase object left on a connection when it is removed, so the handle
         // is emptied first.
         other = QSqlDatabase();
         QSqlDatabase::removeDatabase("other");
       }},
  };
  std::string error, expected;
  {
    CourseRecord record(root_);
    ASSERT_TRUE(record.Open(error)) << error;
    expected = Dump(Sessions(record));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case set aside, so that the count at the end of the loop belongs to
    // this case.
    for (const fs::directory_entry& e : fs::directory_iterator(root_))
      if (e.path().filename().string().find(".guasto-") != std::string::npos) fs::remove(e.path());
    c.spoil(Db());
    // Measured before Open, which moves the spoilt file away and puts a new database under the
    // same name.
    const std::uintmax_t spoiltSize = fs::file_size(Db());
    CourseRecord record(root_);
    ASSERT_TRUE(record.Open(error)) << error;
    const std::string message = record.SetAsideMessage();
    EXPECT_NE(message.find("messo da parte come CORSO.DB.guasto-"), std::string::npos) << message;
    // The Italian message says that the database was put aside and that the ratings could not be
    // recovered. The sessions are not lost with them, as the comparison below shows.
    EXPECT_NE(message.find("Non si sono potuti recuperare le valutazioni"), std::string::npos) << message;
    EXPECT_EQ(Dump(Sessions(record)), expected);
    int aside = 0;
    // SQLite keeps a write-ahead log and a shared-memory file beside a database; they may be set
    // aside with it but are not counted as databases.
    for (const fs::directory_entry& e : fs::directory_iterator(root_))
      if (e.path().filename().string().rfind("CORSO.DB.guasto-", 0) == 0 &&
          e.path().filename().string().find("-wal") == std::string::npos &&
          e.path().filename().string().find("-shm") == std::string::npos) {
        ++aside;
        // An equal size shows that the file was moved as it was, not written over or cut.
        EXPECT_EQ(fs::file_size(e.path()), spoiltSize);
      }
    EXPECT_EQ(aside, 1);
  }
}

// The start tells the user once that the database was set aside; the registrations after
// it say nothing more of it.
TEST_F(CourseRecordTest, ASetAsideDatabaseIsToldOnceAtTheStart) {
  WriteCourse();
  std::ofstream(Db(), std::ios::binary) << std::string(8192, '\x5A');
  ::testing::internal::CaptureStderr();
  std::string told;
  {
    CourseRegistrar suite(root_);
    // The start hands its message back as a return value, which is where the notice has to appear,
    // and not on standard error.
    told = testing::StartAndWait(suite);
    WriteFed(Data() / "NUOVO.FED", {{"Carla Verdi", "Beta band", 1, {2, 2}}});
    for (int i = 0; i < 3; ++i) suite.Written(Data() / "NUOVO.FED");
    ASSERT_TRUE(testing::WaitUntilDone(suite));
  }
  // Read after the registrar is gone, so anything its registrations printed is already in the
  // captured text.
  const std::string stderrText = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("messo da parte come CORSO.DB.guasto-"), std::string::npos) << told;
  EXPECT_EQ(stderrText.find("guasto-"), std::string::npos) << stderrText;
}

TEST_F(CourseRecordTest, RatingsComeBackFromTheBackupWhenTheDatabaseIsDamaged) {
  WriteCourse();
  std::string error;
  {
    CourseRecord record(root_);
    ASSERT_TRUE(record.Open(error)) << error;
    // Set under an unaccented spelling and read back below under an accented, lower-case one:
    // concerns follow the trainee, not the way the name was typed.
    ASSERT_TRUE(record.SetConcerns("Niccolo Rossi", {"Ansia", "Sonno"}, error)) << error;
    ASSERT_TRUE(record.SetRating("ROSSI1.FED", "Sonno", 7, error)) << error;
    // The rating 7 above is accepted and 11 is refused as out of range; a refused rating must
    // leave the stored 7 in place.
    EXPECT_FALSE(record.SetRating("ROSSI1.FED", "Sonno", 11, error));
    EXPECT_FALSE(record.SetRating("BIANCHI.EGS", "Sonno", 3, error));  // not her concern
    // A rebuild of the sessions keeps what lives in the record alone.
    ASSERT_TRUE(record.Rebuild(error)) << error;
    EXPECT_EQ(record.Ratings("ROSSI1.FED", error), (std::vector<std::pair<std::string, int>>{{"Sonno", 7}}));
  }
  std::ofstream(Db(), std::ios::binary | std::ios::trunc) << "not a database";
  // SQLite could take pages from a log left beside the file and so hide the damage. Removing a
  // file that does not exist is no error here.
  fs::remove(root_ / (std::string(kCourseDatabaseName) + "-wal"));
  CourseRecord record(root_);
  ASSERT_TRUE(record.Open(error)) << error;
  // The Italian words say that the data were taken from the copy of a certain day, in contrast to
  // the message when nothing could be recovered.
  EXPECT_NE(record.SetAsideMessage().find("ripresi dalla copia del"), std::string::npos) << record.SetAsideMessage();
  EXPECT_EQ(record.Concerns("niccolò rossi", error), (std::vector<std::string>{"Ansia", "Sonno"}));
  EXPECT_EQ(record.Ratings("ROSSI1.FED", error), (std::vector<std::pair<std::string, int>>{{"Sonno", 7}}));
  // The backup is needed for concerns and ratings; the sessions can come from their files again.
  EXPECT_EQ(Sessions(record).size(), 4u);
}

struct ToolRun {
  int status = -1;
  QList<QJsonObject> lines;
  QString error;
};

// Runs the real tool with its course command and waits for it to end. Standard output is read as
// one JSON object a line, and standard error is kept whole so that tests can check it stays empty
// or names a problem.
ToolRun Course(const QStringList& args) {
  QProcess p;
  p.start(VELQOR_TOOL_PATH, QStringList{"course"} + args);
  EXPECT_TRUE(p.waitForFinished(60000));
  ToolRun run;
  run.status = p.exitCode();
  run.error = QString::fromUtf8(p.readAllStandardError());
  // Splitting at line feeds leaves an empty piece after the last one, which is skipped. A line
  // that is not a JSON object becomes an empty object and fails the later comparisons.
  for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
    if (!line.isEmpty()) run.lines.push_back(QJsonDocument::fromJson(line).object());
  return run;
}

TEST_F(CourseRecordTest, TheToolPrintsOneSessionALine) {
  WriteCourse();
  const QString root = QString::fromStdString(root_.string());
  const ToolRun run = Course({"--root", root});
  ASSERT_EQ(run.status, 0) << run.error.toStdString();
  EXPECT_EQ(run.error, "");
  ASSERT_EQ(run.lines.size(), 4);
  // In order of start: the analysis recording's day comes first.
  EXPECT_EQ(run.lines[0]["file"].toString(), "BIANCHI.EGS");
  EXPECT_EQ(run.lines[0]["kind"].toString(), "analysis");
  // isNull holds for an explicit JSON null but not for a key that was left out, so the tool has to
  // print the field even without a protocol.
  EXPECT_TRUE(run.lines[0]["protocol"].isNull());
  const QJsonObject fed = run.lines[1];
  EXPECT_EQ(fed["trainee"].toString(), QString::fromUtf8("Niccol\xC3\xB2 Rossi"));
  EXPECT_EQ(fed["kind"].toString(), "feedback");
  EXPECT_EQ(fed["file"].toString(), "ROSSI1.FED");
  EXPECT_EQ(fed["start"].toString(), "2026-12-16T09:30:00");
  EXPECT_EQ(fed["protocol"].toString(), "alpha");
  const QJsonArray pages = fed["pages"].toArray();
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(pages[0].toObject()["blocks"].toInt(), 5);
  EXPECT_DOUBLE_EQ(pages[0].toObject()["mean"].toDouble(), 1.5);
  EXPECT_DOUBLE_EQ(pages[0].toObject()["rewarded"].toDouble(), 0.4);
  EXPECT_EQ(run.lines[3]["kind"].toString(), "longrecording");
  EXPECT_TRUE(run.lines[3]["pages"].toArray()[0].toObject()["rewarded"].isNull());

  // A damaged record is said so on standard error and the listing is the same.
  std::ofstream(Db(), std::ios::binary | std::ios::trunc) << "not a database";
  // The message goes to standard error and the exit status stays 0, so a script reading the JSON
  // lines sees no difference.
  const ToolRun again = Course({"--root", root, "--rebuild"});
  ASSERT_EQ(again.status, 0) << again.error.toStdString();
  EXPECT_TRUE(again.error.contains("messo da parte")) << again.error.toStdString();
  EXPECT_EQ(again.lines, run.lines);
  // An unknown option gives status 2.
  EXPECT_EQ(Course({"--root", root, "--bogus"}).status, 2);
}

}  // namespace
}  // namespace velqor
