// netinstall and cdinstall: the suite's installers, one window with two variants.
//   netinstall [--root DIR] [--source DIR] [--desktop DIR] [--time-scale X]
//   cdinstall  [--root DIR] [--medium DIR] [--desktop DIR] [--time-scale X]
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "installer/form1.h"
#include "installer/installer_setup.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/time_scale.h"
#include "ui/services.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  using namespace velqor;

  double timeScale = 1.0;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--time-scale") == 0) timeScale = std::atof(argv[i + 1]);

  const installer::InstallerVariant& variant = std::strcmp(VELQOR_INSTALLER_VARIANT, "cdinstall") == 0
                                                    ? installer::CdInstallVariant()
                                                    : installer::NetInstallVariant();
  installer::InstallerPlatform platform =
      installer::InstallerPlatform::FromArguments(variant, argc, argv, QCoreApplication::applicationDirPath());

  QtDialogs dialogs;
  TimeScale time(timeScale > 0 ? timeScale : 1.0);
  ProcessLauncher launcher;
  Services services(RootFolder(platform.root));
  services.dialogs = &dialogs;
  services.time = &time;
  services.launcher = &launcher;
  // Ending the installer is immediate: every copy is complete before the next begins.
  services.endProgram = [] {
    std::fflush(nullptr);
    std::_Exit(0);
  };

  installer::Form1 form(services, variant, std::move(platform));
  form.FormLoad();
  return app.exec();
}
