#pragma once
// What every window benchmark sets up before it starts a window: a root folder of the
// suite in a temporary folder, the services over real serial ports (links under the
// root only) and scripted dialogs, an installation record naming port 1 and factors of 1.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include "platform/launcher.h"
#include "platform/scripted_dialogs.h"
#include "platform/serial_port.h"
#include "platform/time_scale.h"
#include "ui/services.h"
#include "ui/window_registry.h"

namespace velqor::bench {

constexpr int kSimPort = 1;

class WindowBenchRoot {
 public:
  explicit WindowBenchRoot(double timeScale = 1.0);
  QString Path() const { return dir_.path(); }

  // velqor-sim as a process of its own on the port, so that only the window is counted
  // in this process; extra arguments choose its signal. False, with a message, when it
  // does not start.
  bool StartSimProcess(QProcess& sim, const QStringList& extra = {});

 private:
  QTemporaryDir dir_;

 public:
  Services services;
  ScriptedDialogs dialogs;
  TimeScale time;
  RecordingLauncher launcher;
  WindowRegistry registry;
  QtSerialPortFactory ports;
};

// Processor seconds this process has used.
double CpuSeconds();

}  // namespace velqor::bench
