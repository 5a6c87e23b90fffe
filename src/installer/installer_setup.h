#pragma once
// What sets the two installers apart (the variant table), and where the files of an
// installation come from and go to on this machine (the platform), chosen from the
// program's arguments so that tests can point every folder at a temporary one.
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

namespace velqor::installer {

// The shown texts below are the catalogue's source texts, in the window's context: the
// window turns them into the language chosen.
struct InstallerVariant {
  const char* program;  // "netinstall", "cdinstall"
  const char* caption;
  int widthTwips;
  int endexLeft;
  int picture1Width;
  // netinstall: every file of the package folder, sorted by extension, names in upper
  // case. cdinstall: the medium's VELQOR tree mirrored, names as they are.
  bool fromPackageFolder;
  // netinstall counts copy errors in Label2; cdinstall beeps before the error box.
  bool countsErrors;
  // On 64-bit Windows every control goes to System32 as well (cdinstall), or only the
  // serial control (netinstall).
  bool everyControlToSystem32;
  // netinstall removes the package files it installed after the last registration.
  bool removesPackage;
  std::vector<const char*> introLines;
  std::vector<const char*> copiedLines;
};

const InstallerVariant& NetInstallVariant();
const InstallerVariant& CdInstallVariant();

struct InstallerPlatform {
  // The suite's root folder (C:\VELQOR\).
  std::filesystem::path root;
  // netinstall: the package folder. cdinstall: the VELQOR folder on the medium.
  std::filesystem::path source;
  // The desktop folder of older Windows versions; empty where there is none.
  std::filesystem::path oldDesktop;
  // The user's own desktop folder.
  std::filesystem::path userDesktop;
  // The ready-made shortcut file that comes with the package.
  std::string shortcutName;
  // Where there is no shortcut file in the package, nothing is placed on the desktop
  // (the desktop entry is a convenience); on Windows a missing shortcut is an error.
  bool shortcutOptional = false;
  // Whether the five controls need registering: on Windows they do; elsewhere the
  // components that stand in for them come with Qt, and a press only acknowledges.
  bool registersControls = false;
  // netinstall installs every name in capitals. Where the file system tells letter
  // cases apart the names keep their own: the suite opens its files (Factors.val,
  // Manualm1.rtf...) by their exact names.
  bool upperCaseNames = true;
  std::filesystem::path sysWow64;
  std::filesystem::path system32;

  // The platform's defaults for the variant; options: --root DIR, --source DIR
  // (netinstall's package folder), --medium DIR (cdinstall: the medium holding the
  // VELQOR folder; without it, the first folder holding VELQOR from the installer's
  // own folder up to the root of its drive or mount), --desktop DIR (the user's
  // desktop folder).
  static InstallerPlatform FromArguments(const InstallerVariant& variant, int argc, char** argv,
                                         const QString& programFolder);
};

// --yes among the arguments: install without a window (scripted installs).
bool ScriptedInstallAsked(int argc, char** argv);

// The five controls, in the order of their buttons Command1 to Command5.
extern const char* const kControlFiles[5];

// A path as the installer shows it, with native separators.
QString PathText(const std::filesystem::path& path);
// A folder as the installer shows it: native separators, one trailing separator.
QString FolderText(const std::filesystem::path& folder);
// A path from its text.
std::filesystem::path FsPath(const QString& text);

}  // namespace velqor::installer
