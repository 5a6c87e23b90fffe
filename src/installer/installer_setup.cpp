#include "installer/installer_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <cstring>

#include "platform/root_folder.h"

namespace velqor::installer {

const char* const kControlFiles[5] = {"MSCOMM32.OCX", "MCI32.OCX", "RICHTX32.OCX", "COMDLG32.OCX", "COMCTL32.OCX"};

const InstallerVariant& NetInstallVariant() {
  static const InstallerVariant v{
      "netinstall",
      QT_TRANSLATE_NOOP("velqor::installer::Form1", "Velquor  software installation  by Internet"),
      6735,   // window width
      5880,   // Endex left
      6495,   // Picture1 width
      true,   // from the package folder
      true,   // counts errors
      false,  // only the serial control to System32 as well
      true,   // removes the package
      {
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " INSTALLAZIONE  PROGRAMMI  VELQUOR "),
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " Il software verra' installato in %1"),
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " Questo software richiede una impostazione grafica"),
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " dello schermo di 1024 x768 pixel."),
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " Con Windows 7 eseguire questo programma coi "),
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " diritti di amministratore."),
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " Premere  Installa Software"),
      },
      {
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " Tutti i files sono stati ricopiati sul computer."),
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " Ora  e' necessario procedere a registrare le"),
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " licenze d'uso di alcuni componenti del software."),
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " Premere in successione i 5 bottoni e seguire le istruzioni."),
      },
  };
  return v;
}

const InstallerVariant& CdInstallVariant() {
  static const InstallerVariant v{
      "cdinstall",
      QT_TRANSLATE_NOOP("velqor::installer::Form1", "Velquor  software installation by CD"),
      6495,   // window width
      5520,   // Endex left
      3675,   // Picture1 width
      false,  // from the medium's tree
      false,  // beeps instead of counting errors
      true,   // every control to System32 as well
      false,  // leaves the medium alone
      {
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " INSTALLAZIONE  PROGRAMMI  VELQUOR (CD)"),
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " Il software verra' installato in %1"),
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " Questo software richiede una impostazione grafica"),
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " dello schermo di 1024 x768 pixel."),
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " Con Win 7 occorre eseguire questo programma coi diritti"),
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " di amministratore.   Premere  Installa Software"),
      },
      {
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " Tutti i files sono stati ricopiati sul computer."),
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " E' ora necessario procedere  a registrare"),
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " le licenze d'uso di alcuni componenti del software."),
          QT_TRANSLATE_NOOP("velqor::installer::Form1", " Premere in successione i 5 bottoni e seguire le istruzioni."),
      },
  };
  return v;
}

namespace {

QString OptionValue(int argc, char** argv, const char* name) {
  const std::size_t length = std::strlen(name);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0 && i + 1 < argc) return QString::fromLocal8Bit(argv[i + 1]);
    if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=')
      return QString::fromLocal8Bit(argv[i] + length + 1);
  }
  return QString();
}

// The medium's VELQOR folder: the first folder holding one, from the installer's own
// folder up to the root of the drive or mount it runs from. Wherever the installer
// sits on the medium (its root, the VELQOR folder, a folder of its own) the same
// folder is found, and the search never leaves the medium. The suite's root folder
// is never taken for the medium's.
QString FindMediumFolder(const QString& programFolder, const std::filesystem::path& root) {
  QDir dir(QDir::cleanPath(QDir(programFolder).absolutePath()));
  const QString mountRoot = QDir::cleanPath(QStorageInfo(dir.path()).rootPath());
  const QString rootText = QDir::cleanPath(QString::fromStdU16String(root.u16string()));
  for (;;) {
    const QString candidate = dir.filePath("VELQOR");
    if (QFileInfo(candidate).isDir() && QDir::cleanPath(candidate) != rootText) return candidate;
    if (dir.isRoot() || QDir::cleanPath(dir.path()) == mountRoot || !dir.cdUp()) return QString();
  }
}

}  // namespace

bool ScriptedInstallAsked(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--yes") == 0) return true;
  return false;
}

InstallerPlatform InstallerPlatform::FromArguments(const InstallerVariant& variant, int argc, char** argv,
                                                   const QString& programFolder) {
  InstallerPlatform p;
  p.root = RootFolder::FromArguments(argc, argv).Root();
  if (variant.fromPackageFolder) {
    const QString source = OptionValue(argc, argv, "--source");
    p.source = FsPath(source.isEmpty() ? programFolder : source);
  } else {
    const QString medium = OptionValue(argc, argv, "--medium");
    const QString found = medium.isEmpty() ? FindMediumFolder(programFolder, p.root) : QString();
    if (!found.isEmpty())
      p.source = FsPath(found);
    else  // not found: the folder above the installer's, which the message then names
      p.source = FsPath(QDir::cleanPath(medium.isEmpty() ? QDir(programFolder).absoluteFilePath("..") : medium)) /
                 "VELQOR";
  }
  const QString desktop = OptionValue(argc, argv, "--desktop");
#ifdef _WIN32
  p.oldDesktop = "C:\\WINDOWS\\DESKTOP";
  p.userDesktop = FsPath(qEnvironmentVariable("USERPROFILE") + "\\Desktop");
  p.shortcutName = "Velquor.LNK";
  p.shortcutOptional = false;
  p.registersControls = true;
  p.sysWow64 = "C:\\Windows\\SysWOW64";
  p.system32 = "C:\\Windows\\System32";
#else
  // The freedesktop desktop entry stands in for the Windows shortcut.
  p.userDesktop = FsPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
  p.shortcutName = "velqor.desktop";
  p.shortcutOptional = true;
  p.registersControls = false;
  p.upperCaseNames = false;
#endif
  if (!desktop.isEmpty()) p.userDesktop = FsPath(desktop);
  return p;
}

std::filesystem::path FsPath(const QString& text) { return std::filesystem::path(text.toStdU16String()); }

QString PathText(const std::filesystem::path& path) {
  return QDir::toNativeSeparators(QString::fromStdU16String(path.u16string()));
}

QString FolderText(const std::filesystem::path& folder) {
  QString text = PathText(folder);
  if (!text.endsWith(QDir::separator())) text += QDir::separator();
  return text;
}

}  // namespace velqor::installer
