// Notes taken during a live run, and printing the window.
#include <QLabel>
#include <QLineEdit>

#include "eeg_window/egs_recording.h"
#include "eeg_window/form2.h"
#include "platform/dialogs.h"
#include "ui/file_text.h"
#include "ui/print_window.h"
#include "ui/services.h"

namespace velqor {

// The note is stored at once with an empty text, which Text1Enter fills in later, so the limit
// counts clicks and not finished texts.
void Form2::AnnotaxClick() {
  if (FileOpen()) return;
  if (static_cast<int>(notes_.size()) >= kMaxNotes) {
    services_.dialogs->Message(this, tr("Raggiunto il numero massimo di 60 note!"));
    return;
  }
  Text1->setEnabled(true);
  Text1->setStyleSheet(QString("background-color: %1;").arg(Pal(14).name()));
  Label1->setText(tr("Scrivi una nota poi premi Invio"));
  pictures_[6]->Line(blockCount_ * 3, 1, blockCount_ * 3, 13, Pal(12));
  Text1->clear();
  Text1->setFocus();
  // A note made before block 2 is filed under block 2, so DrawNoteMarkers puts it at x 6.
  notes_.push_back({std::max<int64_t>(blockCount_, 2), std::string()});
}

// The text goes to the newest note, and only while recording; otherwise that note stays empty. An
// empty entry leaves the field open for typing.
void Form2::Text1Enter() {
  QString text = Text1->text();
  if (text.isEmpty()) return;
  if (flags_.Recording && !notes_.empty()) {
    // A double quote would end the note's text in the recording: it becomes an apostrophe.
    text.replace('"', '\'');
    notes_.back().text = FileText(text);
  }
  Label1->setText(flags_.Recording ? tr("Registrazione Attiva") : tr("Registrazione Disattiva"));
  Text1->clear();
  Text1->setStyleSheet(QString("background-color: %1;").arg(Pal(15).name()));
  Text1->setEnabled(false);
}

// With no run going on and no results ready, the click does nothing.
void Form2::StampaClick() {
  if (flags_.Acquiring) {
    services_.dialogs->Message(this, tr("Stampa solo file registrati!"));
    return;
  }
  if (flags_.ResultsReady) PrintWindowImage(services_, this);
}

}  // namespace velqor
