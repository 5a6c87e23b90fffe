#pragma once
// A session killed outright (SIGKILL, as a power cut or the process killed leaves it):
// a child of the test program runs one of its disabled tests in the root it is given and
// is killed once it has said that the moment has come.
#include <signal.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest/QTest>
#include <filesystem>
#include <string>

namespace velqor::testing {

// Runs `test` ("Suite.DISABLED_Child") of this program with the environment variable
// `rootVariable` naming `root`, waits up to `waitMs` for `marker` on its output, then
// kills it and waits for its end. False when the marker never came; `said` is its output.
inline bool RunChildUntilKilled(const char* test, const char* rootVariable, const std::filesystem::path& root,
                                const QByteArray& marker, int waitMs, QByteArray& said) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(rootVariable, QString::fromStdString(root.string()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {QString("--gtest_filter=") + test, "--gtest_also_run_disabled_tests"});
  const bool came = QTest::qWaitFor(
      [&] {
        said += child.readAllStandardOutput();
        return said.contains(marker);
      },
      waitMs);
  if (child.state() != QProcess::NotRunning) ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
  return child.waitForFinished(10000) && came;
}

}  // namespace velqor::testing
