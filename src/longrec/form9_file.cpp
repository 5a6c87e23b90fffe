// The long recording window and its .CYB file: Reg ON and Reg OFF, the record
// appended at every tick, opening a file and loading its pages.
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "common/file_io.h"
#include "longrec/form9.h"
#include "platform/dialogs.h"
#include "platform/root_folder.h"
#include "platform/time_scale.h"
#include "ui/file_text.h"
#include "ui/read_error_words.h"
#include "ui/services.h"

namespace velqor {

std::filesystem::path Form9::RecordingPath() const {
  return LongRecordingPath(services_.root.DataFolder(), session_.RunName());
}

void Form9::PRecONClick() {
  if (!session_.InRun() || flags_.Recording) return;
  // The file and the subject are those of the run's Start, whatever the boxes show now.
  const std::filesystem::path path = RecordingPath();
  // Appending the header also tests that the file can be written. A refusal returns before
  // anything has changed: no page restart, no recording flag, no new button colour.
  const FileResult r = AppendToFile(path, CybHeaderText(session_.RunSubject(),
                                                        FileText(date_)));
  if (!r) {
    services_.dialogs->Message(this,
                               tr("Impossibile scrivere il file %1\rLa registrazione non e' iniziata.\r%2")
                                   .arg(QString::fromStdString(path.filename().string()),
                                        QString::fromLocal8Bit(r.error.c_str())),
                               MsgButtons::Ok, MsgIcon::Critical);
    return;
  }
  session_.requests().restart = true;
  // Minutes start from zero at Reg ON, because PRecOFFClick compares this count with its
  // one-minute minimum.
  run_.ResetMinutes();
  SetButtonColor(PRecON, Pal(14));
  RawRecordingOn();
  // Records begin a tenth of a second later, with the page the restart begins.
  QTimer::singleShot(services_.time->ScaledMs(100), this, [this] {
    // The run may have been stopped during the delay, and the flag must not be set without one.
    // Passing the window as the timer's context also drops the call if the window is destroyed
    // first.
    if (session_.InRun()) flags_.Recording = true;
  });
}

void Form9::PRecOFFClick() {
  if (!session_.InRun()) return;
  // Before the first full minute the click is refused with a message and recording simply goes on.
  if (run_.Minutes() > 0) {
    // The raw recording is closed only if records were being taken, so the flag must be tested
    // before it is cleared on the next line.
    if (flags_.Recording) RawRecordingOff();
    flags_.Recording = false;
    SetButtonColor(PRecON, startColor_);
    return;
  }
  Label6->setText(tr("Registraz. minima=1 minuto!"));
  services_.dialogs->Message(this, tr("Registrazione minima=1 minuto!"));
}

void Form9::AppendTrendRecord() {
  if (!flags_.Recording) return;
  // The new record joins the queue before the write, so records the disk refused earlier go out
  // ahead of it and the file keeps the order of the ticks.
  run_.QueueRecord(RecordingPath(), *stores_);
  WriteUnwrittenRecords(RecordWrite::Tell);
}

void Form9::RegisterSession() {
  // An empty path means no record has been written since the last call, and then nothing is
  // registered. A run without recording therefore leaves no entry.
  const std::filesystem::path written = run_.TakeWrittenFile();
  if (!written.empty()) services_.SessionWritten(written);
}

bool Form9::WriteUnwrittenRecords(RecordWrite how) {
  // Records that could not be written wait in memory, in order, and go with the next
  // ones in one append once there is room again.
  const auto text = [how](const PendingAppends::Failure& failure) {
    QString text = tr("Errore di scrittura del file %1 (disco pieno?)\rI dati non ancora scritti restano in memoria.\r"
                      "Liberare spazio sul disco: saranno scritti al prossimo tentativo.\r%2")
                       .arg(QString::fromStdString(failure.file.filename().string()),
                            QString::fromLocal8Bit(failure.error.c_str()));
    // At the end the user has to decide, so the box adds how many records would be lost and what
    // each button does. The boxes shown during ticks leave this out, as those records will be
    // tried again.
    if (how == RecordWrite::AskAtEnd)
      text += tr("\rRecord non registrati: %1.\rRiprova: dopo aver liberato spazio.\r"
                 "Annulla: il programma termina e questi record vanno persi.")
                  .arg(failure.units);
    return text;
  };
  // Every tick tries again: one box until a write goes through, and the ticks go on
  // while it is open.
  return WriteRefused(
      services_, this, how, [this] { return run_.WriteRecords(); }, text,
      [this] { return run_.HasUnwrittenRecords(); }, [this] { return run_.FirstRefusal(); });
}

// Reports a failure itself, in a box and through ReadError, so callers just return. It never
// clears ReadError: both callers do that before calling.
bool Form9::ReadOpenedFile(std::string& content) {
  const FileResult r = ReadWholeFile(openedPath_.toStdString(), content, file_bound::kLongRecording);
  if (!r) {
    flags_.ReadError = true;
    services_.dialogs->Message(this, tr("Impossibile leggere il file!\r%1").arg(QString::fromLocal8Bit(r.error.c_str())),
                               MsgButtons::Ok, MsgIcon::Exclamation);
  }
  return static_cast<bool>(r);
}

void Form9::OpenFileClick() { OpenRecordedFile(QString()); }

bool Form9::OpenSessionFile(const QString& path) { return OpenRecordedFile(path); }

bool Form9::OpenRecordedFile(const QString& chosen) {
  // A file page is loaded into the same trend table and band stores that a run fills, so opening
  // one during a run would overwrite the run's page.
  if (session_.InRun() || flags_.Recording) {
    services_.dialogs->Message(this, tr("Chiudere la registrazione dati!\rPremere il tasto Stop "));
    return false;
  }
  run_.ResetMinutes();
  // The previous file is let go before the dialog opens. If the user cancels, the path stays empty
  // and Next P and Back P load nothing.
  pageLoaded_ = false;
  openedPath_.clear();
  openedTitle_.clear();
  if (dataFolder_.isEmpty()) dataFolder_ = QString::fromStdString(services_.root.DataFolder().string());
  const QString path =
      chosen.isEmpty() ? services_.dialogs->OpenFile(this, tr("Open a recorded file"), dataFolder_, "(*.CYB)|*.CYB|") : chosen;
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  openedPath_ = path;
  openedTitle_ = info.fileName();
  // Set before the page is drawn because DrawTrendPage uses it to choose between the file page's
  // record count and the run's page tick. It is taken back below if the file can't be read.
  flags_.Reading = true;
  if (!CountFilePages()) {
    // Said once: the page is not read again only to say it a second time.
    openedPath_.clear();
    flags_.Reading = false;
    return false;
  }
  // The page cursor received its page count in CountFilePages, which is why the counting comes
  // before the first page is shown and loaded.
  pages_.ShowFirst();
  LoadFilePage(1);
  NumerixAction();
  return true;
}

bool Form9::CountFilePages() {
  flags_.ReadError = false;
  std::string content;
  if (!ReadOpenedFile(content)) return false;
  // The namespace is needed: the member of the same name would otherwise hide the function that
  // parses the text.
  const CybPageCount count = velqor::CountFilePages(content);
  Text1->setText(openedTitle_);
  Text2->setText(ShownText(count.headerItems.subject));
  Label3->setText(tr("Data: %1").arg(ShownText(count.headerItems.date)));
  if (count.header == CybHeaderResult::Unreadable) {
    flags_.ReadError = true;
    services_.dialogs->Message(this,
                               tr("Il file non e' una registrazione leggibile:\r%1\r%2")
                                   .arg(OneLineName(openedTitle_), ReadErrorWords(count.failure)),
                               MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
  }
  numbersToggle_ = static_cast<int16_t>(count.headerItems.numbersToggle);
  if (count.header == CybHeaderResult::WrongVersion) {
    services_.dialogs->Message(this, tr("Versione file errata!"));
    return true;
  }
  // Damage further down the file is not a failure here: the pages counted before it can be
  // browsed, the box tells how many records were read and at which line reading stopped, and the
  // result is still true.
  flags_.ReadError = count.readError;
  pages_.Open(count.pages);
  Label6->setText(tr("Pagina 1  di %1").arg(QString::fromStdString(CaptionText(count.pages))));
  if (count.readError)
    services_.dialogs->Message(this, tr("Letti %1 record: il file e' danneggiato alla riga %2.")
                                         .arg(count.records).arg(static_cast<qulonglong>(count.errorLine)),
                               MsgButtons::Ok, MsgIcon::Exclamation);
  return true;
}

// Reads the file again for each page and fills table, notes, interval and drawings from it.
// pageLoaded_ is cleared at the start and set on the last line, so each early return leaves it
// false; NextPClick and BackPClick rely on that to know whether the page is really on screen.
void Form9::LoadFilePage(int n) {
  z1_ = z2_ = 0;
  noteCount_ = 0;
  pageLoaded_ = false;
  flags_.ReadError = false;
  for (int k = 1; k <= kCybPageNotes; ++k) notes_[k] = CybNote{};
  std::string content;
  if (!ReadOpenedFile(content)) return;
  const CybPageLoad load = velqor::LoadFilePage(content, n, *page_);
  if (load.header == CybHeaderResult::Unreadable) {
    flags_.ReadError = true;
    return;
  }
  numbersToggle_ = static_cast<int16_t>(load.headerItems.numbersToggle);
  if (load.header == CybHeaderResult::WrongVersion) {
    services_.dialogs->Message(this, tr("Versione file errata!"));
    return;
  }
  if (!load.loaded) {
    flags_.ReadError = true;
    return;
  }
  flags_.ReadError = load.readError;  // the page's complete records are drawn all the same
  pageRecords_ = page_->records;
  // Rows past the page's last record are emptied, otherwise a short page would keep rows of the
  // longer one before it: with 120 records, rows 121 and up become blank.
  for (int r = 0; r <= kCybPageRecords; ++r) stores_->TrendTable[r] = r <= pageRecords_ ? page_->trend[r] : TrendRow{};
  // Row 0 is the starting point of the first chart segment, so it is blanked whatever the page
  // held there, and the curves start from their base lines.
  stores_->TrendTable[0] = TrendRow{};
  // Increments first, so notes fill slots from 1, as DrawTrendPage reads them. The page must not
  // hold more than kCybPageNotes notes, the last slot of the array.
  for (const CybNote& note : page_->notes) notes_[++noteCount_] = note;
  Label5->setText(tr("%1 minuti").arg(QString::fromStdString(CaptionText(load.minutes))));
  // Until the user chooses an interval on the chart, it covers the whole page, from record 1 to
  // the last.
  intervalFirst_ = 1;
  intervalLast_ = static_cast<int16_t>(pageRecords_);
  // This order matters. The averages come before the spectra, and the spectra clear the boxes in
  // which the band numbers are printed, so the numbers come last. They also need the chart's call,
  // which sets the synchrony they show.
  AverageInterval();
  DrawAverageSpectra();
  DrawTrendPage();
  ComputeIntervalBandValues();
  PrintBandNumbers();
  pageLoaded_ = true;
}

void Form9::ShowPageNumber() {
  Label6->setText(tr("Pagina n. %1 di%2")
                      .arg(QString::fromStdString(pages_.CurrentText()), QString::fromStdString(pages_.CountText())));
}

void Form9::NextPClick() {
  if (!flags_.Reading) {
    services_.dialogs->Message(this, tr("Prima apri un file!"));
    return;
  }
  if (openedPath_.isEmpty()) return;
  // The position among the notes belongs to the page being left, so it goes back to the start.
  noteCursor_ = 0;
  // NextPage only proposes a page, with 0 meaning there is none; the cursor moves at Show. If
  // loading fails, cursor and label therefore stay on the earlier page.
  if (const int page = pages_.NextPage(); page != 0) {
    // The label names a page only once that page is drawn.
    LoadFilePage(page);
    if (!pageLoaded_) return;
    pages_.Show(page);
    ShowPageNumber();
    NumerixAction();
    DrawTrendPage();
  } else {
    services_.dialogs->Message(this, tr("Non ci sono altre pagine!"));
  }
}

void Form9::BackPClick() {
  if (!flags_.Reading) {
    services_.dialogs->Message(this, tr("Prima apri un file!"));
    return;
  }
  if (openedPath_.isEmpty()) return;
  noteCursor_ = 0;
  // A result below 1 becomes 1, so Back P with no earlier page loads page 1 again, where Next P at
  // the end shows a message instead.
  const int page = std::max(pages_.PreviousPage(), 1);
  LoadFilePage(page);
  if (!pageLoaded_) return;
  pages_.Show(page);
  ShowPageNumber();
  NumerixAction();
  DrawTrendPage();
}

}  // namespace velqor
