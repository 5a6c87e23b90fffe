// However the suite ends (END, the desktop's SIGTERM, SIGKILL), the next start finds the
// simulated instrument's port free, as an ordinary user: its exclusive mode released
// and no lock file left behind by a clean end. The suite and the simulator run as
// separate programs, as that user (made with useradd when the test runs as root).
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "eeg_window/form2.h"
#include "platform/end_signals.h"
#include "platform/program_exit.h"
#include "shell/form1.h"
#include "sim_fixture.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

constexpr const char* kChildRoot = "VELQOR_PORT_CHILD_ROOT";
constexpr const char* kChildEnd = "VELQOR_PORT_CHILD_END";

// The child: a start of the suite's analysis window on port 1 of the root it is given.
// It tells "RUNNING" once blocks arrive, or each box its Start shows; then it ends by
// END in the menu ("menu"), or waits for a signal.
TEST(PortRelease, DISABLED_Child) {
  const char* root = std::getenv(kChildRoot);
  if (!root) GTEST_SKIP();
  testing::LinkTestServices t{root, 0.01};
  testing::WriteSetupFiles(t, 1);
  // The program's end as the suite wires it.
  t.services().endProgram = [&t] {
    t.registry().FinishAll();
    ExitProgramNow(0);
  };
  EndProgramOnSignals([&t] { t.services().EndProgramUnattended(); });
  Form1 menu(t.services());
  Form2 form(t.services());
  form.FormLoad();
  t.registry().Adopt("Form2", &form);
  t.dialogs().onShow = [](const ShownBox& box) {
    std::printf("BOX %s\n", qPrintable(QString(box.text).replace('\r', ' ')));
    std::fflush(stdout);
  };
  form.Text2->setText("porta");
  form.Text3->setText("Mario Rossi");
  form.Starts1Click();
  if (!testing::RunUntil(t, [&] { return form.BlockCount() >= 2; }, 30)) return;
  std::printf("RUNNING\n");
  std::fflush(stdout);
  if (std::string(std::getenv(kChildEnd)) == "menu") menu.findChild<QPushButton*>("Endx1")->click();
  testing::RunUntil(t, [] { return false; }, 600);
}

// The user the programs run as: this one, or an ordinary user made for the test by root.
struct RunAs {
  uid_t uid = 0;
  gid_t gid = 0;
  bool switchUser = false;
  std::string skip;
};

RunAs OrdinaryUser() {
  RunAs who{::getuid(), ::getgid(), false, ""};
  if (::geteuid() != 0) return who;
  constexpr const char* kName = "velqor-probe";
  if (!::getpwnam(kName)) {
    [[maybe_unused]] const int rc = std::system(
        "useradd --system --no-create-home --shell /usr/sbin/nologin velqor-probe >/dev/null 2>&1");
  }
  const passwd* pw = ::getpwnam(kName);
  if (!pw) {
    who.skip = "no ordinary user could be made with useradd";
    return who;
  }
  who = {pw->pw_uid, pw->pw_gid, true, ""};
  return who;
}

// Every folder on the way to `path` may be passed by others, and the file run by them.
bool OthersMayRun(const fs::path& path) {
  for (fs::path p = fs::absolute(path); !p.empty(); p = p.parent_path()) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH)) return false;
    if (p == p.root_path()) break;
  }
  return true;
}

class PortReleaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    who_ = OrdinaryUser();
    if (!who_.skip.empty()) GTEST_SKIP() << who_.skip;
    if (who_.switchUser &&
        (!OthersMayRun(QCoreApplication::applicationFilePath().toStdString()) || !OthersMayRun(VELQOR_SIM_PROGRAM)))
      GTEST_SKIP() << "the test programs are out of an ordinary user's reach";
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path().toStdString();
    if (who_.switchUser) {
      ASSERT_EQ(::chown(root_.c_str(), who_.uid, who_.gid), 0);
    }
  }

  // A program started as the ordinary user, in the offscreen platform, at home in the root.
  void Prepare(QProcess& p, const QString& program, const QStringList& args, const QString& end = QString()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(root_));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("XDG_RUNTIME_DIR");
    env.insert(kChildRoot, QString::fromStdString(root_));
    env.insert(kChildEnd, end);
    p.setProcessEnvironment(env);
    p.setProgram(program);
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (who_.switchUser)
      p.setChildProcessModifier([uid = who_.uid, gid = who_.gid] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(126);
      });
  }

  // Waits until the program's output holds `text` (or it ended); its output so far.
  static QByteArray WaitFor(QProcess& p, const char* text, QByteArray& out) {
    [[maybe_unused]] const bool seen = QTest::qWaitFor(
        [&] {
          out += p.readAll();
          return out.contains(text) || out.contains("BOX ") || p.state() == QProcess::NotRunning;
        },
        60000);
    out += p.readAll();
    return out;
  }

  // Lock files of the port left in the system's lock folders.
  int LockFiles() const {
    std::string name = root_ + "/ports/COM1";
    for (char& c : name)
      if (c == '/') c = '_';
    std::set<fs::path> folders;
    for (const char* f : {"/var/lock", "/run/lock", "/tmp", "/var/tmp"}) {
      std::error_code ec;
      const fs::path real = fs::canonical(f, ec);
      if (!ec) folders.insert(real);
    }
    int n = 0;
    for (const fs::path& f : folders) n += fs::exists(f / ("LCK.." + name));
    return n;
  }

  RunAs who_;
  QTemporaryDir dir_;
  std::string root_;
};

TEST_F(PortReleaseTest, EveryEndingLeavesThePortFreeForTheNextStart) {
  QProcess sim;
  Prepare(sim, VELQOR_SIM_PROGRAM, {"--root", QString::fromStdString(root_), "--port", "1", "--time-scale", "0.01"});
  sim.start();
  QByteArray simOut;
  ASSERT_TRUE(WaitFor(sim, "READY", simOut).contains("READY")) << simOut.toStdString();

  enum class Way { MenuEnd, Sigterm, Sigkill };
  struct Ending {
    const char* name;
    Way way;
  } const endings[] = {{"END", Way::MenuEnd}, {"SIGTERM", Way::Sigterm}, {"SIGKILL", Way::Sigkill},
                       {"END after SIGKILL", Way::MenuEnd}};
  for (const Ending& e : endings) {
    QProcess suite;
    Prepare(suite, QCoreApplication::applicationFilePath(),
            {"--gtest_filter=PortRelease.DISABLED_Child", "--gtest_also_run_disabled_tests"},
            e.way == Way::MenuEnd ? "menu" : "signal");
    suite.start();
    QByteArray out;
    ASSERT_TRUE(WaitFor(suite, "RUNNING", out).contains("RUNNING"))
        << "the start before " << e.name << ":\n" << out.toStdString();
    if (e.way == Way::Sigterm) ::kill(static_cast<pid_t>(suite.processId()), SIGTERM);
    if (e.way == Way::Sigkill) ::kill(static_cast<pid_t>(suite.processId()), SIGKILL);
    ASSERT_TRUE(suite.state() == QProcess::NotRunning || suite.waitForFinished(20000)) << e.name;
    if (e.way == Way::Sigkill) continue;  // nothing of the program's own runs
    EXPECT_EQ(suite.exitStatus(), QProcess::NormalExit) << e.name;
    EXPECT_EQ(suite.exitCode(), 0) << e.name;
    EXPECT_EQ(LockFiles(), 0) << "after " << e.name;
  }
  sim.terminate();
  EXPECT_TRUE(sim.waitForFinished(5000));
}

}  // namespace
}  // namespace velqor
