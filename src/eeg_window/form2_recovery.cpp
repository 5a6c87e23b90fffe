// The analysis window's start: a run cut off by a crash, a kill or a power cut left its
// temporary file behind; the window offers to keep it as a recording, under the run's
// own name and subject.
#include <QFile>
#include <optional>
#include <system_error>

#include "eeg_window/egs_recovery.h"
#include "eeg_window/form2.h"
#include "eeg_window/temp_recording_slot.h"
#include "platform/dialogs.h"
#include "ui/file_text.h"
#include "ui/fitted_print.h"
#include "ui/services.h"

namespace velqor {
namespace {

// More cut runs than this wait for the next start: a start is no place for a long row of boxes.
constexpr int kMaxOffers = 3;

QString ShownPath(const std::filesystem::path& path) { return QFile::decodeName(path.string().c_str()); }

// The name the cut run recorded under, as the file system spells it; the usual name for
// a file without one.
std::string CutRunName(const CutRun& run) {
  const std::string name = NameOnDisk(ShownText(run.record.name));
  return IsPlainFileName(name) ? name : kRecoveredName;
}

}  // namespace

void Form2::OfferCutRuns() {
  const std::filesystem::path dataFolder = services_.root.DataFolder();
  int offers = 0, printed = 0;
  const auto say = [&](const QString& line) {
    if (printed++ == 0) pictures_[1]->SetPrintPosition(1, 1);
    PrintWrapped(*pictures_[1], line);
  };
  for (const std::filesystem::path& temp : TempRecordingFiles(dataFolder)) {
    if (offers == kMaxOffers) break;
    // Another user's run in a shared data folder waits for that user.
    if (!OwnedByCurrentUser(temp)) continue;
    // Held while the box is open, so no other suite's Registra replaces it meanwhile. A
    // lock written on another computer cannot be judged from here: the run is offered
    // with the lock named, and its files are left where they are.
    const std::unique_ptr<TempRecordingSlot> slot = TempRecordingSlot::Hold(temp);
    const std::optional<TempRecordingSlot::ForeignHolder> foreign =
        slot ? std::nullopt : TempRecordingSlot::HeldFromAnotherHost(temp);
    if (!slot && !foreign) continue;
    CutRun run;
    FileResult unreadable;
    if (!FindCutRun(temp, run, &unreadable)) {
      if (!unreadable) say(tr("Non letto: %1").arg(QString::fromLocal8Bit(unreadable.error.c_str())));
      continue;
    }
    ++offers;
    const std::string name = FreeRecordingName(dataFolder, CutRunName(run));
    const int blocks = run.summary.blocks.blocks;
    QString text = (blocks == 1 ? tr("Trovata una registrazione interrotta:\r%1, %2, %3 blocco.\r")
                                : tr("Trovata una registrazione interrotta:\r%1, %2, %3 blocchi.\r"))
                       .arg(ShownText(run.summary.subject), ShownText(run.summary.date), QString::number(blocks));
    if (foreign)
      text += tr("Il file e' bloccato da %1 (processo %2) sul computer %3 dal %4: da qui non si puo' sapere se "
                 "registra ancora.\r")
                  .arg(foreign->app, QString::number(foreign->pid), foreign->host,
                       foreign->since.toString("dd/MM/yyyy hh:mm"));
    text += tr("Conservarla come %1?").arg(QFile::decodeName(RecordingFileName(name).c_str()));
    if (services_.dialogs->Message(this, text, MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes) {
      // It stays until the next Registra replaces it, and is not offered again.
      SetTempRunState(temp, TempRunState::Declined);
      continue;
    }
    RecoveryPlan plan;
    TempCopy copy;
    FileResult r = PlanRecovery(services_.root, temp, name, plan);
    if (r) r = WriteRecovery(plan, plan.recording, copy);
    if (!r) {
      services_.dialogs->Message(this,
                                 tr("Impossibile conservare la registrazione interrotta!\r%1")
                                     .arg(QString::fromLocal8Bit(r.error.c_str())),
                                 MsgButtons::Ok, MsgIcon::Critical);
      continue;
    }
    services_.SessionWritten(plan.recording);
    // Files this window may not remove (or a lock it cannot judge) stay, marked kept, so
    // the run is neither offered nor copied again.
    if (!foreign) RemoveTempRun(temp);
    std::error_code ec;
    if (std::filesystem::exists(temp, ec)) SetTempRunState(temp, TempRunState::Kept);
    say(tr("Conservata in %1").arg(ShownPath(plan.recording)));
  }
}

}  // namespace velqor
