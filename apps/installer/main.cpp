// netinstall and cdinstall: the suite's installers, one window with two variants.
//   netinstall [--root DIR] [--lang it|en] [--source DIR] [--desktop DIR] [--time-scale X] [--yes]
//   cdinstall  [--root DIR] [--lang it|en] [--medium DIR] [--desktop DIR] [--time-scale X] [--yes]
// --yes installs without a window (no display needed): a line per file on the output,
// exit status 1 when anything failed.
#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "installer/form1.h"
#include "installer/installer_setup.h"
#include "installer/scripted_install.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/qt_plugin_folder.h"
#include "platform/time_scale.h"
#include "ui/suite_language.h"
#include "ui/services.h"
#include "ui/suite_icon.h"

int main(int argc, char** argv) {
  using namespace velqor;
  const bool scripted = installer::ScriptedInstallAsked(argc, argv);
  UseProgramFolderForPlatformPlugin();
  // Without a window the installer needs no display: a plain core application.
  std::unique_ptr<QCoreApplication> app =
      scripted ? std::make_unique<QCoreApplication>(argc, argv) : std::make_unique<QApplication>(argc, argv);

  const installer::InstallerVariant& variant = std::strcmp(VELQOR_INSTALLER_VARIANT, "cdinstall") == 0
                                                    ? installer::CdInstallVariant()
                                                    : installer::NetInstallVariant();
  installer::InstallerPlatform platform =
      installer::InstallerPlatform::FromArguments(variant, argc, argv, QCoreApplication::applicationDirPath());
  // The window and --yes speak the same language.
  const RootFolder root(platform.root);
  InstallLanguage(ChooseLanguage(LanguageFromArguments(argc, argv), RecordedLanguage(root.InstallationRecord())));
  ProcessLauncher launcher;
  if (scripted) return installer::RunScriptedInstall(variant, platform, &launcher, std::cout, std::cerr);

  QApplication::setWindowIcon(SuiteIcon());
  double timeScale = 1.0;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--time-scale") == 0) timeScale = std::atof(argv[i + 1]);

  QtDialogs dialogs;
  TimeScale time(timeScale > 0 ? timeScale : 1.0);
  Services services(root);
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
  return app->exec();
}
