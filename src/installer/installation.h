#pragma once
// One installation without a window: what the package is, the checks made before
// anything is written, the folders, the copies, the shortcut, the registration of the
// controls and the removal of the installed package files. The window and the
// scripted install (--yes) each say how what happens is shown.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <utility>
#include <vector>

#include "installer/installer_setup.h"

namespace velqor {
class Launcher;
}

namespace velqor::installer {

enum class FileOutcome {
  Copied,        // the package's copy is in place
  KeptUserData,  // the installation record or a recording that existed stays as it was
  KeptNotNewer,  // the installed program file is as new as the package's, or newer
  Failed,        // the copy could not be made
  LinkSkipped,   // the package holds a link there: never followed
  Removed,       // netinstall: a package file removed once its copy was found whole
};

struct FileReport {
  FileOutcome outcome;
  QString file;    // the file concerned, as a path the user reads
  QString detail;  // why, for failures
};

class InstallationObserver {
 public:
  virtual ~InstallationObserver() = default;
  // The name of the file about to be copied.
  virtual void Showing(const QString& name) = 0;
  virtual void FileDone(const FileReport& report) = 0;
  // The pause after the folders and after every file.
  virtual void Pause() = 0;
};

enum class Registration {
  Done,            // copied to the system folder and the registration tool started
  NotNeeded,       // the package does not carry the control: the suite's own components stand in
  NoSystemFolder,  // neither system folder holds a file: nothing done
  Failed,          // the copy failed or the tool did not start
};

class Installation {
  // Its texts (the refusals and why a file failed) are shown in the window's boxes and by
  // --yes, in the language chosen.
  Q_DECLARE_TR_FUNCTIONS(velqor::installer::Installation)

 public:
  // Entries 1 to 300 of the list of names.
  static constexpr int kListEntries = 300;

  Installation(const InstallerVariant& variant, const InstallerPlatform& platform, Launcher* launcher,
               InstallationObserver& observer);

  // Why the installation cannot start (no package, the source is the installation
  // folder itself, a link on the way into the root), or an empty text. Writes nothing.
  QString Refusal();
  // Creates the folders, copies the package and places the shortcut. Call after an
  // empty Refusal().
  void Run();

  // User files that existed and were kept, relative to the root.
  const QStringList& KeptUserFiles() const { return keptUserFiles_; }
  int Failures() const { return failures_; }

  // Copies control n (1 to 5) to the system folder and starts the registration tool,
  // where the platform registers controls and the package carries this one.
  Registration RegisterControl(int n);
  // netinstall: removes from the package folder the files it copied whose copies are
  // still whole.
  void RemovePackageFiles();

 private:
  // One file of the copy step, or a failure known before copying (error not empty).
  struct Step {
    QString shown;
    std::filesystem::path from, to;
    bool userData = false;
    FileOutcome failure = FileOutcome::Failed;
    QString error;
  };

  void PlanPackageFolder();
  void PlanMediumTree();
  // The first entries of the list; the names beyond its room go to `excess`, failing.
  QStringList ListedNames(const QStringList& names, QStringList& excess);
  void AddCopy(const std::filesystem::path& fromFolder, const QString& name, const std::filesystem::path& toFolder,
               const QString& targetName);
  void AddFailure(FileOutcome outcome, const QString& file, const QString& error);
  QString LinkOnTargetPaths() const;

  void CreateFolders();
  void Execute(const Step& step);
  FileOutcome InstallFile(const std::filesystem::path& from, const std::filesystem::path& to, bool userData,
                          QString* detail);
  void PlaceShortcut();
  void Report(FileOutcome outcome, const QString& file, const QString& detail = QString());

  const InstallerVariant& variant_;
  const InstallerPlatform& platform_;
  Launcher* launcher_;
  InstallationObserver& observer_;

  bool packageFound_ = false;
  std::vector<Step> steps_;
  QStringList keptUserFiles_;
  // The names the package puts into the root folder, as installed there.
  QStringList intoRoot_;
  int failures_ = 0;
  // Package files copied: (package file, its copy).
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> installed_;
};

}  // namespace velqor::installer
