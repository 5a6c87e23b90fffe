#include "acquisition/raw_eeg_run.h"

#include <QString>
#include <QWidget>

#include "platform/dialogs.h"
#include "ui/services.h"

namespace velqor {

void RawEegRun::Arm(RawRunSetup setup) {
  quiet_ = false;
  recorder_.Arm(std::move(setup));
}

void RawEegRun::Event(const std::string& utf8) { Tell(recorder_.AddEvent(utf8)); }

void RawEegRun::EventAt(const std::string& utf8, std::size_t runBlock) { Tell(recorder_.AddEventAt(utf8, runBlock)); }

void RawEegRun::PageStart(int page) { Tell(recorder_.AddPageStart(page)); }

void RawEegRun::EndFile() { Tell(recorder_.EndFile()); }

void RawEegRun::Block(const QByteArray& answer, const std::vector<double>& values) {
  Tell(recorder_.AddBlock(answer.constData(), static_cast<std::size_t>(answer.size()), values));
}

void RawEegRun::Sync() { Tell(recorder_.Sync()); }

void RawEegRun::End(bool quiet) {
  quiet_ = quiet_ || quiet;
  Tell(recorder_.EndRun());
}

void RawEegRun::Tell(const FileResult& r) {
  // The recorder returns a run's failure once: one box a run.
  if (r || quiet_ || !services_.dialogs) return;
  const std::string name = recorder_.JournalPath().filename().string();
  // Told without waiting: the run goes on while the box is open.
  services_.dialogs->Notice(window_,
                            "Errore di scrittura dell'EEG grezzo " + QString::fromStdString(name) + ":\r" +
                                QString::fromLocal8Bit(r.error.c_str()) +
                                "\rL'EEG grezzo di questa sessione non viene piu' registrato;"
                                "\ri dati della seduta continuano ad essere registrati.",
                            MsgIcon::Exclamation);
}

void RawEegRun::RecoverLeftovers(const std::filesystem::path& dataFolder, const std::string& sessionEnding) {
  // Quietly: a journal that cannot be turned now stays for velqor-tool recover.
  RecoverRawJournals(dataFolder, sessionEnding);
}

}  // namespace velqor
