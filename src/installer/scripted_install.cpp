/*
 * Carries an installation through without a window and reports it as text. RunScriptedInstall
 * stops at a refusal; otherwise it runs the file phase, with LinePerFile printing each report,
 * then registers the controls, removes the package files where the variant asks for it, and turns
 * the failure total into the exit code.
 */
#include "installer/scripted_install.h"

#include <QCoreApplication>
#include <ostream>

#include "installer/installation.h"

namespace velqor::installer {

namespace {

// One line per file: a word saying what happened, the file, and why where it failed.
class LinePerFile : public InstallationObserver {
  // The macro makes tr a public static member, so RunScriptedInstall can translate its own
  // messages in the same context.
  Q_DECLARE_TR_FUNCTIONS(velqor::installer::ScriptedInstall)

 public:
  explicit LinePerFile(std::ostream& out) : out_(out) {}
  void Showing(const QString&) override {}
  void Pause() override {}
  void FileDone(const FileReport& report) override {
    out_ << Word(report.outcome).toStdString() << ' ' << report.file.toStdString();
    // Both kept outcomes print the same word, so this suffix is what tells them apart.
    if (report.outcome == FileOutcome::KeptUserData) out_ << " - " << tr("dati dell'utente").toStdString();
    if (report.outcome == FileOutcome::KeptNotNewer) out_ << " - " << tr("gia' aggiornato").toStdString();
    if (!report.detail.isEmpty()) out_ << " - " << report.detail.toStdString();
    // std::endl flushes, so a script reading the output through a pipe sees each file as it is
    // done.
    out_ << std::endl;
  }

 private:
  static QString Word(FileOutcome outcome) {
    switch (outcome) {
      case FileOutcome::Copied: return tr("copiato");
      case FileOutcome::KeptUserData:
      case FileOutcome::KeptNotNewer: return tr("conservato");
      case FileOutcome::Failed: return tr("errore");
      case FileOutcome::LinkSkipped: return tr("collegamento");
      case FileOutcome::Removed: return tr("rimosso");
    }
    return QString();
  }
  std::ostream& out_;
};

}  // namespace

int RunScriptedInstall(const InstallerVariant& variant, const InstallerPlatform& platform, Launcher* launcher,
                       std::ostream& out, std::ostream& err) {
  // Declared before the installation that reports to it, so it is destroyed after it.
  LinePerFile lines(out);
  Installation installation(variant, platform, launcher, lines);
  QString refusal = installation.Refusal();
  if (!refusal.isEmpty()) {
    // A bare '\r' would send a terminal back to the start of the line and overwrite the text.
    err << refusal.replace('\r', '\n').toStdString() << std::endl;
    return 1;
  }
  installation.Run();

  int registrationFailures = 0;
  // Follows the fifth control alone: if control 2 fails and control 5 succeeds, the package files
  // are still removed, yet the exit code is 1.
  bool lastRegistered = false;
  for (int n = 1; n <= 5; ++n) {
    const char* control = kControlFiles[n - 1];
    switch (installation.RegisterControl(n)) {
      case Registration::Done:
        out << LinePerFile::tr("registrato %1").arg(control).toStdString() << std::endl;
        lastRegistered = n == 5;
        break;
      case Registration::NotNeeded:
        lastRegistered = n == 5;
        break;
      case Registration::NoSystemFolder:
        out << LinePerFile::tr("errore %1 - cartella di sistema non trovata").arg(control).toStdString() << std::endl;
        ++registrationFailures;
        break;
      case Registration::Failed:
        out << LinePerFile::tr("errore %1 - registrazione non riuscita").arg(control).toStdString() << std::endl;
        ++registrationFailures;
        break;
    }
  }
  if (lastRegistered && variant.removesPackage) installation.RemovePackageFiles();

  // One failed file and two failed registrations give 3 in the closing line and exit code 1.
  const int failures = installation.Failures() + registrationFailures;
  if (failures == 0) {
    out << LinePerFile::tr("Installazione completata.").toStdString() << std::endl;
    return 0;
  }
  out << LinePerFile::tr("Installazione terminata con errori: %1.").arg(failures).toStdString() << std::endl;
  return 1;
}

}  // namespace velqor::installer
