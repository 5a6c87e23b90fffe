// velqor: the suite. Starts in the main menu.
//   velqor [--root DIR] [--lang it|en] [--time-scale X] [--open FormN] [--quit-after SECONDS] [--osc HOST:PORT]
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "course/course_wiring.h"
#include "liveout/live_out.h"
#include "platform/dialogs.h"
#include "platform/end_signals.h"
#include "platform/launcher.h"
#include "platform/program_exit.h"
#include "platform/qt_plugin_folder.h"
#include "platform/root_folder.h"
#include "platform/serial_port.h"
#include "platform/time_scale.h"
#include "shell/form1.h"
#include "ui/suite_language.h"
#include "ui/services.h"
#include "ui/suite_icon.h"
#include "ui/window_registry.h"
#include "window_catalogue.h"

namespace {

double OptionValue(int argc, char** argv, const char* name, double fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return std::atof(argv[i + 1]);
  return fallback;
}

const char* OptionText(int argc, char** argv, const char* name) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  velqor::UseProgramFolderForPlatformPlugin();
  QApplication app(argc, argv);
  using namespace velqor;
  QApplication::setWindowIcon(SuiteIcon());

  const double timeScale = OptionValue(argc, argv, "--time-scale", 1.0);
  const double quitAfter = OptionValue(argc, argv, "--quit-after", 0.0);

  QtDialogs dialogs;
  TimeScale time(timeScale > 0 ? timeScale : 1.0);
  ProcessLauncher launcher;
  Services services(RootFolder::FromArguments(argc, argv));
  InstallLanguage(ChooseLanguage(LanguageFromArguments(argc, argv), RecordedLanguage(services.root.InstallationRecord())));
  WindowRegistry registry(services);
  services.dialogs = &dialogs;
  services.time = &time;
  services.launcher = &launcher;
  services.windows = &registry;
  QtSerialPortFactory serialPorts(services.root);
  services.serial = &serialPorts;
  // The live values go out only when asked for.
  std::unique_ptr<LiveOut> liveOut;
  if (const char* osc = OptionText(argc, argv, "--osc")) {
    OscTarget target;
    QString error;
    if (!ParseOscTarget(QString::fromLocal8Bit(osc), target, error)) {
      std::fprintf(stderr, "velqor: %s\n", qPrintable(error));
      return 2;
    }
    liveOut = std::make_unique<LiveOut>(target);
    services.outputs.push_back(liveOut.get());
  }
  // Ending the program is immediate, once every open window has put on disk what it
  // holds (the feedback page in progress, the long recording's records): files are
  // closed between operations, so only the serial ports are left to close. END may ask
  // about what the disk refuses; a signal asks nothing, and one that comes while such a
  // box is open has the windows write what they can once more before the exit.
  auto finishWindows = [&registry] { registry.FinishAll(); };
  // The sessions the windows wrote last are registered in the course record before the exit,
  // for as long as a registration may wait for another suite holding the record.
  CourseRegistrar* registrar = nullptr;
  services.endProgram = [finishWindows, &registrar] {
    finishWindows();
    if (registrar) registrar->WaitIdle(CourseRegistrar::kRegistrationWaitMs);
    ExitProgramNow(0);
  };
  EndProgramOnSignals([&services] { services.EndProgramUnattended(); });
  // The event loop ending otherwise (the last window closed) keeps the same promise.
  QObject::connect(&app, &QCoreApplication::aboutToQuit, finishWindows);
  // --quit-after is kept even when a box is waiting for an answer then (one of the start's
  // own, on an empty root): nobody is there to answer it, so the end asks nothing.
  if (quitAfter > 0)
    QTimer::singleShot(static_cast<int>(quitAfter * 1000), &app, [&services] {
      if (QApplication::activeModalWidget()) services.EndProgramUnattended();
      else QApplication::quit();
    });
  // First start of an installed suite: the root is made from its shared folder.
  services.root.MakeFromSharedFolder(
      QString(QCoreApplication::applicationDirPath() + "/../share/velquor").toStdString());
  if (!services.root.EnsureFolders()) {
    services.dialogs->Message(nullptr,
                    QString("Impossibile creare la cartella dei dati:\r%1")
                        .arg(QString::fromStdString(services.root.DataFolder().string())),
                    MsgButtons::Ok, MsgIcon::Critical);
  }
  // The trainees' course record: what was written while the suite was away is added now,
  // and every session file from here on as soon as it is written.
  CourseWiring course(services);
  registrar = &course.Registrar();
  RegisterWindows(registry);

  Form1 menu(services);
  registry.Adopt("Form1", &menu);
  menu.FormLoad();
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--open") == 0) registry.Show(argv[i + 1]);
  const int status = app.exec();
  // The windows the menu opened are still there: their ports close as at END.
  CloseOpenSerialPorts();
  return status;
}
