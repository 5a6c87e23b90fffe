// The analysis window with a recording: opening and reading it in, the block-by-block
// replay, the slider, the interval chosen on the synchrony chart, and the commentary.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "analysis/artefacts.h"
#include "analysis/background_curve.h"
#include "analysis/bands.h"
#include "analysis/commentary.h"
#include "analysis/read_in.h"
#include "common/file_io.h"
#include "common/instrument.h"
#include "eeg_window/form2.h"
#include "eeg_window/egs_recording.h"
#include "eeg_window/text_windows.h"
#include "platform/dialogs.h"
#include "platform/time_scale.h"
#include "ui/services.h"
#include "ui/file_text.h"
#include "ui/fitted_print.h"
#include "ui/read_error_words.h"

namespace velqor {

// The read-in and the replay of a recorded file run in a loop that serves events
// between blocks (the progress, Stop, the speed bar): they read a file, never the
// instrument, and nothing else of the window runs meanwhile but the Stop, which ends the
// loop, and a close, which waits for that end.
void Form2::OpenxClick() {
  // A close asked for while the read-in was serving events is carried out here, once OpenRecording
  // has returned and its locals are gone.
  OpenRecording();
  CloseAfterLoop();
}

bool Form2::OpenSessionFile(const QString& path) {
  OpenRecording(path);
  // A non-empty path means the header was read and sample data found; a file damaged further on
  // still counts as opened. The answer is taken before CloseAfterLoop may close the window.
  const bool opened = !openedFile_.isEmpty();
  CloseAfterLoop();
  return opened;
}

void Form2::DisplayClick() {
  ReplayRecording();
  CloseAfterLoop();
}

void Form2::CloseAfterLoop() {
  if (!closeAfterLoop_) return;
  // Cleared before close(), so one deferred request closes the window once.
  closeAfterLoop_ = false;
  close();
}

// Loads the whole file at openedFile_ into memory, bounded by file_bound::kRecording, and reports
// a failure itself. Callers only undo their own state: OpenRecording forgets the path,
// ReplayRecording just returns.
bool Form2::ReadOpenedFile(std::string& content) {
  const FileResult r = ReadWholeFile(openedFile_.toStdString(), content, file_bound::kRecording);
  if (!r)
    services_.dialogs->Message(this, tr("Impossibile leggere il file!\r%1").arg(QString::fromLocal8Bit(r.error.c_str())),
                               MsgButtons::Ok, MsgIcon::Exclamation);
  return static_cast<bool>(r);
}

void Form2::OpenRecording(const QString& chosen) {
  // The read-in and the replay both call processEvents, so a second click can arrive in the middle
  // of a pass. A nested pass would overwrite the block_ and blockCount_ that the outer one is
  // using.
  if (inLoop_) return;
  if (flags_.Replaying || flags_.Acquiring) {
    services_.dialogs->Message(this, tr("Prima premere Stop!"));
    return;
  }
  // The previous recording is given up before the new one is chosen, so cancelling the file dialog
  // leaves no file open and no results ready.
  openedFile_.clear();
  openedTitle_.clear();
  flags_.ResultsReady = false;
  // Signals are blocked whenever code moves the slider, so that Slider1Change answers the user's
  // moves and not these.
  Slider1->blockSignals(true);
  Slider1->setValue(0);
  Slider1->blockSignals(false);
  flags_.Replaying = flags_.Acquiring = false;
  if (dataFolder_.isEmpty()) dataFolder_ = QString::fromStdString(services_.root.DataFolder().string());
  const QString path =
      chosen.isEmpty() ? services_.dialogs->OpenFile(this, QString(), dataFolder_, "(*.EGS)|*.EGS|") : chosen;
  if (path.isEmpty()) return;
  const QFileInfo info(path);
  dataFolder_ = info.absolutePath();
  pictures_[3]->Clear();
  pictures_[3]->Print(tr(" Attendere lettura file..."));

  openedFile_ = path;
  openedTitle_ = info.fileName();
  std::string content;
  if (!ReadOpenedFile(content)) {
    openedFile_.clear();
    return;
  }
  // The reader takes over the content and goes through it in order: the header here, then the
  // blocks inside ReadInPass.
  RecordingReader reader(std::move(content));
  RecordingHeader header;
  if (!reader.ReadRecordingHeader(header) || !header.HasSampleData()) {
    services_.dialogs->Message(this,
                               tr("Il file non e' una registrazione leggibile:\r%1\r%2")
                                   .arg(OneLineName(openedTitle_), ReadErrorWords(reader.Failure())),
                               MsgButtons::Ok, MsgIcon::Exclamation);
    openedFile_.clear();
    pictures_[3]->Clear();
    return;
  }
  services_.subjectName = header.subject;
  Label8->setText(ShownText(header.Version()));
  Label4->setText(tr("Data=%1").arg(ShownText(header.Date())));
  Text2->clear();
  Text3->clear();
  // Notes beyond kMaxNotes are dropped and the first ones kept.
  notes_.assign(header.notes.begin(), header.notes.begin() + std::min<size_t>(header.notes.size(), kMaxNotes));
  pictures_[1]->SetForeColor(Pal(1));

  flags_.Replaying = flags_.ResultsReady = flags_.Stopped = false;
  // blockCount_ must start at 0: only the pass's callback sets it, so a file without one readable
  // block ends with a total of 0 and skips the statistics below.
  blockCount_ = replayStart_ = blockTotal_ = intervalFirst_ = intervalLast_ = 0;
  BlockSteps steps;
  // Both boxes are read once, so a change during the read-in does not mix two treatments in one
  // set of results. The replay, by contrast, looks at Check2 for each block.
  steps.mainsFilter = Check3->isChecked();
  steps.repair = Check2->isChecked();
  inLoop_ = true;
  // The callback runs with the count so far; serving events there lets the caption and the note
  // markers appear while the file is still being read.
  const ReadInResult pass =
      ReadInPass(reader, block_, factors_, steps, *stores_, [&](int count, const SampleBlock&) {
        blockCount_ = static_cast<int16_t>(count);
        Label9->setText(QString::fromStdString(CaptionText(count)));
        DrawNoteMarkers();
        QCoreApplication::processEvents();
      });
  inLoop_ = false;

  blockTotal_ = blockCount_;
  replayStart_ = 1;
  // Intervals count blocks from 1 and include both ends: 40 blocks give 1 to 40.
  intervalFirst_ = 1;
  intervalLast_ = blockTotal_;
  flags_.ResultsReady = flags_.Stopped = true;
  flags_.Acquiring = false;
  intervalDrag_ = false;
  Label8->setText(tr("Totale=%1s").arg(QString::fromStdString(CaptionText(blockTotal_ * instrument::kAnalysisFileSecondsPerBlock))));
  DrawCoherenceChart();
  // Without blocks there is nothing to average or fit. The statistics come before the synchrony
  // box, which shows the interval, and the curve is fitted while the interval is still the whole
  // recording; Picture6MouseUp later recomputes the statistics without fitting again.
  if (blockTotal_ > 0) {
    DrawRecordSynchrony();
    ComputeIntervalStatistics(intervalFirst_, intervalLast_, *stores_);
    DrawIntervalSynchronyBox();
    FitBackgroundCurve(*stores_);
  }
  DrawIntervalPanels();

  Text1->setEnabled(true);
  Text2->setText(openedTitle_);
  Text3->setText(ShownText(header.subject));
  services_.recordingName = NameOnDisk(openedTitle_);
  DrawingSurface* p1 = pictures_[1];
  p1->Clear();
  p1->Print(tr(" Nome file=%1").arg(openedTitle_));
  p1->Print(tr(" Nome soggetto=%1").arg(ShownText(header.subject)));
  p1->Print(tr(" Data registrazione=%1").arg(ShownText(header.Date())));
  p1->Print(tr(" Premere Display per cominciare la lettura del file..."));
  DrawingSurface* p2 = pictures_[2];
  p2->Clear();
  p2->SetForeColor(Pal(1));
  PrintLinesFitted(*p2, {tr(" Per iniziare a leggere da un punto qualsiasi usare lo slider in basso."),
                         tr(" E' possibile inoltre selezionare col mouse un intervallo di dati qualsiasi"),
                         tr(" basta premere col mouse sul punto iniziale del grafico sotto, e rilasciare"),
                         tr(" sul punto finale, sono mostrati i dati quantitativi dell'intervallo.")});

  if (pass.readError) {
    // The blocks before the damage are shown; the user must know the file is cut short.
    services_.dialogs->Message(this,
                               tr("Il file e' danneggiato: sono stati letti %1 blocchi.\r%2")
                                   .arg(QString::number(blockTotal_), ReadErrorWords(reader.Failure())),
                               MsgButtons::Ok, MsgIcon::Exclamation);
  }
}

void Form2::ReplayRecording() {
  if (!flags_.ResultsReady || inLoop_) return;
  if (!FileOpen()) {
    services_.dialogs->Message(this, tr("Prima aprire un file!"));
    return;
  }
  if (flags_.Replaying) {
    services_.dialogs->Message(this, tr("Premere prima Stop!"));
    return;
  }
  replayStart_ = static_cast<int16_t>(Slider1->value());
  if (replayStart_ > blockTotal_) return;
  std::string content;
  if (!ReadOpenedFile(content)) return;
  // The replay reads the file afresh, since the read-in kept its results and not the file's
  // content. The header has to be consumed first to bring the reader to the first block.
  RecordingReader reader(std::move(content));
  RecordingHeader header;
  if (!reader.ReadRecordingHeader(header)) return;
  Label8->setText(ShownText(header.Version()));
  Label4->setText(tr("Data=%1").arg(ShownText(header.Date())));

  blockCount_ = 0;
  flags_.Stopped = flags_.Acquiring = false;
  flags_.Replaying = true;
  Text1->clear();
  inLoop_ = true;
  for (;;) {
    QCoreApplication::processEvents();
    // The number is raised before the read so that the panels are drawn for the current block. If
    // the sixth block is cut short, the count goes from 6 back to 5.
    ++blockCount_;
    if (!reader.ReadRecordedBlock(block_)) {
      --blockCount_;  // the block could not be read whole: nothing to show
      break;
    }
    // The raw traces are drawn before the repair, which works on the same block_; the processed
    // traces follow it. Swapping these steps would show repaired data as raw.
    DrawRawTraces();
    if (Check2->isChecked()) RepairArtefacts(block_, stores_->LastGoodBlock);
    DrawProcessedTraces();
    DrawBlockPanels(true);
    // Tested after drawing, so a Stop still leaves the current block on screen and the last block
    // is not followed by a pause. A replay shows at most 240 blocks.
    if (flags_.Stopped || blockCount_ >= 240 || reader.AtEnd()) break;
    Label9->setText(QString::fromStdString(CaptionText(int64_t{blockCount_})));
    Slider1->blockSignals(true);
    Slider1->setValue(blockCount_);
    Slider1->blockSignals(false);
    // The replay's pause waits in a nested loop: the replay is one pass over the file's
    // blocks, and only Stop and the speed bar act meanwhile. The speed is read on every
    // pass, so the scroll bar acts at once.
    const double start = services_.time->Now();
    // The pause is 3.0 at speed 1 and 1.5 at speed 2. If the speed goes from 1 to 3 after 1.5 has
    // passed, the limit falls to 1.0 and the wait is over at the next check.
    services_.time->WaitUntil(
        [&] { return flags_.Stopped || services_.time->Now() - start >= 3.0 / displaySpeed_; },
        3.0 / displaySpeed_);
  }
  inLoop_ = false;
  flags_.ResultsReady = true;
  if (flags_.Stopped) pictures_[1]->PrintAt(1, 1, tr("Stop data..."));
  replayStart_ = 1;
  Slider1->blockSignals(true);
  Slider1->setValue(1);
  Slider1->blockSignals(false);
  flags_.Acquiring = false;
  // The replay ends on the figures of the whole recording, so an interval chosen earlier on the
  // chart is dropped and its statistics are replaced.
  intervalFirst_ = 1;
  intervalLast_ = blockTotal_;
  if (blockTotal_ > 0) {
    ComputeIntervalStatistics(intervalFirst_, intervalLast_, *stores_);
    DrawBlockPanels(false);
  }
}

void Form2::Slider1Change(int value) {
  replayStart_ = static_cast<int16_t>(value);
  // A position past the end falls back to the last block: with 40 blocks, 55 becomes 40. Signals
  // are blocked because setValue would call this method again.
  if (replayStart_ > blockTotal_) {
    replayStart_ = blockTotal_;
    Slider1->blockSignals(true);
    Slider1->setValue(blockTotal_);
    Slider1->blockSignals(false);
  }
  Label9->setText(QString::fromStdString(CaptionText(int64_t{replayStart_})));
  if (flags_.ResultsReady) {
    // DrawBlockPanels takes its block from blockCount_, so the count is set to the slider's
    // position before drawing.
    blockCount_ = replayStart_;
    DrawBlockPanels(true);
  }
}

void Form2::Picture6MouseDown(double x, double) {
  if (!flags_.ResultsReady) return;
  // Chart positions run at 3 units a block, so the 720 units wiped below span 240 blocks. Until
  // the mouse moves, press and release are the same point.
  pressX_ = static_cast<int>(std::floor(x));
  releaseX_ = pressX_;
  intervalDrag_ = true;
  pictures_[6]->Line(0, 1, 720, 1, Pal(15));
}

void Form2::Picture6MouseMove(double x, double) {
  if (!flags_.ResultsReady || !intervalDrag_) return;
  releaseX_ = static_cast<int>(std::floor(x));
  pictures_[6]->Line(pressX_, 1, releaseX_, 1, Pal(12));
}

void Form2::Picture6MouseUp(double x, double) {
  if (!flags_.ResultsReady || !intervalDrag_) return;
  intervalDrag_ = false;
  releaseX_ = static_cast<int>(std::floor(x));
  // With 40 blocks the data end at 120: a release at 130 is pulled back to 120, while a press at
  // 130 has no block under it and selects the whole recording again.
  if (releaseX_ > blockTotal_ * 3) releaseX_ = blockTotal_ * 3;
  if (pressX_ > blockTotal_ * 3) {
    intervalFirst_ = 1;
    intervalLast_ = blockTotal_;
    Label4->setText(tr("Intervallo non valido"));
    pictures_[6]->Line(pressX_, 1, releaseX_, 2, Pal(12));
    return;
  }
  // A drag from right to left selects the same blocks as one from left to right.
  const int from = std::min(pressX_, releaseX_), to = std::max(pressX_, releaseX_);
  // A drag from 30 to 61 gives blocks 10 to 20. Positions 0 to 2 divide to 0, so the first block
  // is raised to 1, and a drag from 0 to 2 ends as block 1 alone.
  intervalFirst_ = static_cast<int16_t>(std::max(1, from / 3));
  intervalLast_ = static_cast<int16_t>(std::min<int>(blockTotal_, to / 3));
  if (intervalLast_ < intervalFirst_) intervalLast_ = intervalFirst_;
  Label4->setText(tr("Intervallo=%1s")
                      .arg(QString::fromStdString(
                          CaptionText((intervalLast_ - intervalFirst_ + 1) * instrument::kAnalysisLiveSecondsPerBlock))));
  // The whole strip is wiped before the final mark, because the marks drawn during the drag may
  // reach further than the release point.
  pictures_[6]->Line(0, 1, 720, 1, Pal(15));
  pictures_[6]->Line(pressX_, 1, releaseX_, 1, Pal(12));
  ComputeIntervalStatistics(intervalFirst_, intervalLast_, *stores_);
  DrawIntervalPanels();
}

void Form2::Command1Click() {
  if (flags_.Acquiring || flags_.Replaying) {
    services_.dialogs->Message(this, tr("Prima premere Stop!"));
    return;
  }
  if (intervalLast_ != blockTotal_) {
    services_.dialogs->Message(this, tr("Commento solo sulla media globale"));
    return;
  }
  ShowCommentary();
}

// Turns the stored results into verdicts and prints them in Form3. An open window is used again;
// as it deletes itself on closing, a null cast means a new one must be built and loaded before it
// can print.
void Form2::ShowCommentary() {
  const CommentVerdicts verdicts = CommentaryVerdicts(ComputeCommentary(*stores_));
  auto* form3 = qobject_cast<Form3*>(form3_.data());
  if (!form3) {
    form3 = new Form3(services_, this);
    form3->setAttribute(Qt::WA_DeleteOnClose);
    form3->FormLoad();
    form3_ = form3;
  }
  form3->show();
  form3->raise();
  form3->PrintLines(Form3::CommentLines(verdicts));
}

void Form2::Command2Click() {
  // The text of Form10 is fixed, so a window already open only needs to come to the front. A new
  // one shows and prints itself in FormLoad.
  if (form10_) {
    form10_->raise();
    form10_->activateWindow();
    return;
  }
  auto* form10 = new Form10(services_, this);
  form10->setAttribute(Qt::WA_DeleteOnClose);
  form10->FormLoad();
  form10_ = form10;
}

}  // namespace velqor
