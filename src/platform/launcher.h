#pragma once
// Starting an external program (the text editor for printing manuals, the volume
// control) without waiting for it.
#include <QString>
#include <QStringList>
#include <vector>

namespace velqor {

class Launcher {
 public:
  virtual ~Launcher() = default;
  // The program is run directly, never through a shell. False when it could not start.
  virtual bool Start(const QString& program, const QStringList& arguments) = 0;
};

class ProcessLauncher : public Launcher {
 public:
  bool Start(const QString& program, const QStringList& arguments) override;
};

// For tests: records every start and answers as told.
class RecordingLauncher : public Launcher {
 public:
  struct Started {
    QString program;
    QStringList arguments;
  };
  bool answer = true;
  std::vector<Started> started;
  bool Start(const QString& program, const QStringList& arguments) override {
    started.push_back({program, arguments});
    return answer;
  }
};

}  // namespace velqor
