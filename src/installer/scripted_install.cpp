/*
 * Carries out a whole installation without asking anything, turning its events and results into
 * text lines and an exit code. A refusal ends it before Run is called. Otherwise the files come
 * first, each reported through the observer, then the five controls in order, and the package
 * files are removed last. Failures of files and of controls are added up to decide the closing
 * line and the result.
 */
#include "installer/scripted_install.h"

#include <ostream>

#include "installer/installation.h"

namespace velqor::installer {

namespace {

// One line per file: a word saying what happened, the file, and why where it failed.
class LinePerFile : public InstallationObserver {
 public:
  explicit LinePerFile(std::ostream& out) : out_(out) {}
  void Showing(const QString&) override {}
  void Pause() override {}
  void FileDone(const FileReport& report) override {
    out_ << Word(report.outcome) << ' ' << report.file.toStdString();
    if (report.outcome == FileOutcome::KeptUserData) out_ << " - dati dell'utente";
    if (report.outcome == FileOutcome::KeptNotNewer) out_ << " - gia' aggiornato";
    if (!report.detail.isEmpty()) out_ << " - " << report.detail.toStdString();
    out_ << std::endl;
  }

 private:
  static const char* Word(FileOutcome outcome) {
    switch (outcome) {
      case FileOutcome::Copied: return "copiato";
      // Both kept outcomes share one word; the reason that FileDone appends tells them apart.
      case FileOutcome::KeptUserData:
      case FileOutcome::KeptNotNewer: return "conservato";
      case FileOutcome::Failed: return "errore";
      case FileOutcome::LinkSkipped: return "collegamento";
      case FileOutcome::Removed: return "rimosso";
    }
    return "";
  }
  std::ostream& out_;
};

}  // namespace

int RunScriptedInstall(const InstallerVariant& variant, const InstallerPlatform& platform, Launcher* launcher,
                       std::ostream& out, std::ostream& err) {
  LinePerFile lines(out);
  Installation installation(variant, platform, launcher, lines);
  QString refusal = installation.Refusal();
  if (!refusal.isEmpty()) {
    // Carriage returns separate the lines of a refusal, so they become newlines for a text stream.
    err << refusal.replace('\r', '\n').toStdString() << std::endl;
    return 1;
  }
  installation.Run();

  int registrationFailures = 0;
  bool lastRegistered = false;
  for (int n = 1; n <= 5; ++n) {
    // Controls are numbered from 1, the array of names from 0.
    const char* control = kControlFiles[n - 1];
    switch (installation.RegisterControl(n)) {
      case Registration::Done:
        out << "registrato " << control << std::endl;
        // Only control 5 can set this, so a failure at control 2 is counted but does not keep the
        // package files from being removed. A failure at 5 leaves it false.
        lastRegistered = n == 5;
        break;
      case Registration::NotNeeded:
        lastRegistered = n == 5;
        break;
      case Registration::NoSystemFolder:
        out << "errore " << control << " - cartella di sistema non trovata" << std::endl;
        ++registrationFailures;
        break;
      case Registration::Failed:
        out << "errore " << control << " - registrazione non riuscita" << std::endl;
        ++registrationFailures;
        break;
    }
  }
  if (lastRegistered && variant.removesPackage) installation.RemovePackageFiles();

  const int failures = installation.Failures() + registrationFailures;
  if (failures == 0) {
    out << "Installazione completata." << std::endl;
    return 0;
  }
  out << "Installazione terminata con errori: " << failures << "." << std::endl;
  return 1;
}

}  // namespace velqor::installer
