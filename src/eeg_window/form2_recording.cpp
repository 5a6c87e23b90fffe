// The analysis window's recording: Registra, the temporary file appended once per
// block, and the .EGS file written at the end of the run.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "eeg_window/egs_recording.h"
#include "eeg_window/form2.h"
#include "eeg_window/temp_recording_slot.h"
#include "eeg_window/temp_run_record.h"
#include "platform/dialogs.h"
#include "platform/time_scale.h"
#include "ui/file_text.h"
#include "ui/services.h"

namespace velqor {

void Form2::RegistraClick() { StartRecording(); }

void Form2::StartRecording() {
  if (!flags_.Acquiring || FileOpen() || flags_.Recording) return;
  // The run's own temporary file, and beside it the name it records under, so a run cut
  // off can be kept under that name at the next start.
  std::string error;
  tempSlot_.reset();
  tempSlot_ = TempRecordingSlot::Take(services_.root.DataFolder(), error);
  const FileResult created = tempSlot_ ? CreateTempRun(TempPath(), FileText(QFile::decodeName(services_.recordingName.c_str())), services_.subjectName,
                                                       runDate_.toLatin1().toStdString())
                                       : FileResult{false, error};
  if (!created) {
    tempSlot_.reset();
    services_.dialogs->Message(this,
                               tr("Impossibile creare il file temporaneo di registrazione!\r%1")
                                   .arg(QString::fromLocal8Bit(created.error.c_str())),
                               MsgButtons::Ok, MsgIcon::Critical);
    return;
  }
  tempWriteFailed_ = false;
  flags_.RestartPending = true;
  flags_.Recording = true;
  SetButtonColor(Registra, Pal(14));
  Label1->setText(tr("Registrazione Attiva"));
  Label1->setStyleSheet(QString("color: %1;").arg(Pal(12).name()));
}

void Form2::AppendBlock() {
  // While a restart is pending the block belongs to the run being discarded: the
  // recording starts with the restarted run's first block.
  if (!flags_.Recording || flags_.RestartPending || tempWriteFailed_) return;
  const FileResult r = AppendBlockToTemp(TempPath(), block_);
  if (!r) {
    // A full disk: the blocks appended so far stay whole and reach the recording at
    // the end of the run; the later ones cannot be kept.
    tempWriteFailed_ = true;
    services_.dialogs->Message(this,
                               tr("Errore di scrittura della registrazione (disco pieno?)\r"
                                  "La registrazione e' sospesa: i blocchi registrati finora sono conservati.\r%1")
                                   .arg(QString::fromLocal8Bit(r.error.c_str())),
                               MsgButtons::Ok, MsgIcon::Exclamation);
  }
}

void Form2::WriteRecording() {
  if (!flags_.Recording) return;
  pictures_[1]->Clear();
  pictures_[1]->SetForeColor(Pal(0));
  pictures_[1]->PrintAt(1, 1, tr("Attendere.."));
  pictures_[1]->SetForeColor(Pal(12));
  const std::filesystem::path target = RecordingPath(services_.root.DataFolder(), services_.recordingName);
  const std::string name = target.filename().string();
  const FileResult r = WriteRecordingFile(target, TempPath(), services_.subjectName,
                                          runDate_.toLatin1().toStdString(), notes_);
  SetButtonColor(Registra, savedColor_);
  if (r) {
    RemoveTempRun(TempPath());
    services_.SessionWritten(target);
  } else {
    // Kept for the offer at the next start: the user has not got these data.
    SetTempRunState(TempPath(), TempRunState::Unsaved);
    services_.dialogs->Message(this,
                               tr("Impossibile scrivere la registrazione %1\rI dati restano nel file %2\r%3")
                                   .arg(QString::fromStdString(name), QString::fromStdString(TempPath().string()),
                                        QString::fromLocal8Bit(r.error.c_str())),
                               MsgButtons::Ok, MsgIcon::Critical);
  }
  tempSlot_.reset();
  flags_.Recording = false;
  flags_.RestartPending = false;
}

}  // namespace velqor
