// The feedback window's file and note buttons: Registra and the page writer, reading a
// .FED file back page by page, notes, printing, the information box, the volume control,
// the settings dialog and the protocol and threshold options.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/file_io.h"
#include "common/instrument.h"
#include "common/number_text.h"
#include "feedback/form4.h"
#include "feedback/form5.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/root_folder.h"
#include "platform/time_scale.h"
#include "ui/palette_color.h"
#include "ui/file_text.h"
#include "ui/print_window.h"
#include "ui/services.h"

namespace velqor {
namespace {
const char* kStopFirst = QT_TRANSLATE_NOOP("velqor::Form4", "Prima premere Stop!");
}  // namespace

void Form4::RegistxClick() {
  if (flags_.RecordingOn || !flags_.Running) return;
  DrawingSurface& w = Surface();
  w.SetFontSize(10);
  w.Box(948, 415, 1200, 435, w.Background(), true);
  w.SetForeColor(PaletteQColor(12));
  w.PrintAt(948, 415, tr("Registrazione Attiva "));
  w.SetForeColor(PaletteQColor(0));
  session_.requests().restart = true;
  flags_.RecordingOn = 1;
  SetButtonColor(Registx, PaletteQColor(14));
}

bool Form4::WriteFeedbackPage(PageWrite how) {
  // Every page of a run goes to the file and subject named at its Start, dated today
  // whatever file was read before the Start.
  if (const std::optional<std::string> date = run_.QueuePage(
          FeedbackRecordingPath(services_.root.DataFolder(), session_.RunName()), session_.RunSubject(), settings_))
    sessionDate_ = ShownText(*date);
  return WriteUnwrittenPages(how);
}

bool Form4::WriteUnwrittenPages(PageWrite how) {
  // A full disk or a folder gone: the file stays as it was and the page waits in memory
  // for space to be freed.
  const auto text = [how](const PendingAppends::Failure& failure) {
    const QString pages = failure.items == 1 ? tr("1 pagina") : tr("%1 pagine").arg(failure.items);
    const QString refused = tr("Errore di scrittura del file %1:\r%2\rResta in memoria, non registrato: %3 (%4 blocchi).")
                                .arg(QString::fromStdString(failure.file.filename().string()),
                                     QString::fromStdString(failure.error), pages, QString::number(failure.units));
    if (how == PageWrite::Tell) return refused + tr("\rLiberare spazio sul disco: si riprova alla prossima pagina e allo Stop.");
    return refused + (how == PageWrite::AskAtEnd
                          ? tr("\rLiberare spazio sul disco e premere Riprova.\rAnnulla: il programma termina e questi "
                               "dati vanno persi.")
                          : tr("\rLiberare spazio sul disco e premere Riprova.\rAnnulla: si riprova alla prossima "
                               "pagina, allo Stop o all'uscita."));
  };
  return WriteRefused(
      services_, this, how,
      [this] {
        return run_.WritePages([this](const std::filesystem::path& file) {
          services_.SessionWritten(file, UsedSettings());
          runWritten_ = file;
        });
      },
      text, [this] { return run_.UnwrittenPages() != 0; });
}

// The page read: the window's page stores and the shared settings.
bool Form4::ReadPages(int upTo) {
  std::string content, error;
  if (!ReadWholeFile(shownPath_.toStdString(), content, file_bound::kFeedbackFile) || !LoadFedPage(content, upTo, *page_, &error)) return false;
  services_.subjectName = page_->subject;
  sessionDate_ = ShownText(page_->date);
  run_.ShowReadPage(*page_);
  settings_.LowerFrequency = page_->f1;
  settings_.UpperFrequency = page_->f2;
  settings_.Threshold = page_->threshold;
  return true;
}

void Form4::CountFeedbackPages() {
  pages_.Open(0);
  std::string content;
  if (const FileResult r = ReadWholeFile(shownPath_.toStdString(), content, file_bound::kFeedbackFile); !r) {
    services_.dialogs->Message(this, tr("Impossibile leggere il file!\r") + QString::fromLocal8Bit(r.error.c_str()),
                               MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  }
  const FedPageCount count = CountFedPages(content);
  pages_.Open(count.pages);
  if (count.damaged)
    services_.dialogs->Message(this, (count.pages == 1 ? tr("Letta 1 pagina") : tr("Lette %1 pagine").arg(count.pages)) +
                                         tr(": il file e' danneggiato alla riga %1.").arg(count.errorLine));
  if (count.pages > 0 && ReadPages(1)) pages_.ShowFirst();
}

void Form4::ShowPageLabel(const QString& between) {
  Label3->setText("Page=" + QString::fromStdString(pages_.CurrentText()) + between +
                  QString::fromStdString(pages_.CountText()));
}

void Form4::OpenfilClick() { OpenFeedbackFile(QString()); }

bool Form4::OpenSessionFile(const QString& path) { return OpenFeedbackFile(path); }

bool Form4::OpenFeedbackFile(const QString& chosen) {
  if (flags_.Running) {
    services_.dialogs->Message(this, tr(kStopFirst));
    return false;
  }
  if (session_.InRun()) return false;  // the Stop's block is still ending and writing its page
  shownPath_.clear();
  shownTitle_.clear();
  noteIndex_ = 0;
  const QString path =
      chosen.isEmpty() ? services_.dialogs->OpenFile(this, QString(),
                                                     QString::fromStdString(services_.root.DataFolder().string()),
                                                     "(*.FED)|*.FED|")
                       : chosen;
  if (path.isEmpty()) return false;
  shownPath_ = path;
  shownTitle_ = QString::fromStdString(std::filesystem::path(path.toStdString()).filename().string());
  CountFeedbackPages();
  if (pages_.Current() == 0) {
    shownPath_.clear();
    return false;
  }
  DrawReplayPage();
  ShowReplaySummary();
  Text2->setText(shownTitle_);
  Text3->setText(ShownText(page_->subject));
  ShowPageLabel("  of ");
  return true;
}

void Form4::PavantiClick() {
  if (flags_.Running) {
    services_.dialogs->Message(this, tr(kStopFirst));
    return;
  }
  if (session_.InRun()) return;  // the Stop's block is still ending and writing its page
  if (shownPath_.isEmpty()) return;  // no file shown: nothing to step through
  const int page = pages_.NextPage();
  if (page == 0) {
    services_.dialogs->Message(this, tr("Non ci sono altre pagine!"));
    return;
  }
  if (!ReadPages(page)) return;
  pages_.Show(page);
  DrawReplayPage();
  ShowReplaySummary();
  ShowPageLabel(" of ");
}

void Form4::PdietroClick() {
  if (flags_.Running) {
    services_.dialogs->Message(this, tr(kStopFirst));
    return;
  }
  if (session_.InRun()) return;  // the Stop's block is still ending and writing its page
  const int page = pages_.PreviousPage();
  if (shownPath_.isEmpty() || page == 0) return;
  if (!ReadPages(page)) return;
  pages_.Show(page);
  DrawReplayPage();
  ShowReplaySummary();
  ShowPageLabel("of ");
}

void Form4::Annota1Click() {
  if (!run_.BeginNote()) return;  // the page holds 100 notes
  Text1->setEnabled(true);
  Text1->setFocus();
  rawNoteBlock_ = raw_.RunBlocks();
  pictures_[5]->Line(run_.BlockCounter(), 0, run_.BlockCounter(), 13, PaletteQColor(12));
  Label3->setText(tr("Scrivere poi premere Invio"));
}

void Form4::Text1KeyPress() {
  if (Text1->text().isEmpty() || !run_.EndNote(FileText(Text1->text()))) return;
  RawNote(Text1->text());
  Text1->clear();
  Text1->setEnabled(false);
  Label3->clear();
}

void Form4::NotexClick() {
  const std::vector<FedNote>& notes = run_.Notes();
  if (notes.empty()) return;
  ++noteIndex_;
  if (noteIndex_ > static_cast<int>(notes.size())) noteIndex_ = 1;
  for (const FedNote& note : notes) pictures_[5]->Line(note.position, 0, note.position, 10, PaletteQColor(1));
  const FedNote& current = notes[noteIndex_ - 1];
  pictures_[5]->Line(current.position, 0, current.position, 10, PaletteQColor(12));
  Text1->setText(ShownText(current.text));
}

void Form4::PrintexClick() {
  session_.requests().print = true;
  if (session_.requests().stop || !flags_.Running) PrintWindow();
}

void Form4::PrintWindow() {
  if (printing_) return;  // one box, one page
  printing_ = true;
  {
    // No block while the box is up and the page prints; the step that was due runs
    // once the print is done.
    const RunSession::HeldSteps held(session_);
    PrintWindowImage(services_, this);
  }
  session_.requests().print = false;
  printing_ = false;
}

void Form4::Command1Click() {
  services_.dialogs->Message(this, tr("Fare riferimento a Manuali- Biofeedback  per spiegazioni\rpiu' dettagliate sul "
                                      "funzionamento delle varie opzioni di \rfeedback, incluso il feedback "
                                      "sperimentale vocale."));
}

void Form4::VolumexClick() {
  // The platform's volume control, started directly with its argument list, never a shell.
#ifdef _WIN32
  const QString program = QString::fromStdString(services_.root.File("Sndvol32.exe").string());
#else
  const QString program = "pavucontrol";
#endif
  if (!services_.launcher || !services_.launcher->Start(program, {}))
    services_.dialogs->Message(this, tr("Controllo del volume non disponibile."));
}

void Form4::OpenSettingsDialog() {
  CloseSettingsDialog();
  form5_ = new Form5(services_, settings_, this);
}

void Form4::CloseSettingsDialog() {
  if (form5_) {
    form5_->close();
    delete form5_.data();
  }
}

void Form4::BiofeedClick() { OpenSettingsDialog(); }

void Form4::OptionProtocolClick(int) {
  ApplyDefaults();
  OpenSettingsDialog();
}

void Form4::Option5Click() {
  if (Option5->isChecked()) run_.Protocol().ManualThreshold = 0;
  run_.Protocol().ThresholdSum = FixedDecimal();
  run_.Protocol().ThresholdCount = 0;
}

void Form4::Option6Click() {
  if (Option6->isChecked()) run_.Protocol().ManualThreshold = 1;
  run_.Protocol().ThresholdSum = FixedDecimal();
  run_.Protocol().ThresholdCount = 0;
}

}  // namespace velqor
