#pragma once
// The long recording window: every two seconds one block from the instrument becomes
// one row of synchrony and band values, drawn as trends on pages of 300 ticks (ten
// minutes) and appended to a .CYB file on request; a .CYB file is read back page by
// page, with its notes and the values of an interval chosen on the chart.
#include <QColor>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/acquisition_core.h"
#include "acquisition/raw_eeg_run.h"
#include "acquisition/refused_writes.h"
#include "acquisition/run_session.h"
#include "acquisition/page_cursor.h"
#include "analysis/long_recording_tick.h"
#include "analysis/sample_block.h"
#include "common/number_text.h"
#include "common/spectral_factors.h"
#include "longrec/cyb_file.h"
#include "longrec/long_recording_run.h"
#include "ui/form_window.h"
#include "ui/palette_color.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace velqor {


class Form9 : public FormWindow {
  Q_OBJECT
 public:
  explicit Form9(Services& services, QWidget* owner = nullptr);
  ~Form9() override;

  // The window's load: size, controls, state, installation record, factors, axes, help.
  void FormLoad();
  void FinishBeforeExit() override;
  bool ClosingLater() const override { return session_.ClosePending(); }
  bool OpenSessionFile(const QString& path) override;
  // Records kept in memory because the disk refused them.
  bool HasUnwrittenRecords() const { return run_.HasUnwrittenRecords(); }

  // State flags.
  // The window's own state; the run and what the user asked for during a tick (stop,
  // page restart, print) are the session's.
  struct Flags {
    bool Recording = false, Reading = false, ReadError = false;
  };
  // Blocks are being requested: from the link's success until the tick that ends the run.
  bool Acquiring() const { return session_.InRun(); }
  const RunSession& Session() const { return session_; }
  const Flags& flags() const { return flags_; }
  int64_t TickCount() const { return run_.Ticks(); }
  int16_t PageTick() const { return static_cast<int16_t>(run_.PageTick()); }
  int32_t Minutes() const { return run_.Minutes(); }
  int16_t NumbersToggle() const { return numbersToggle_; }
  int16_t CurrentPage() const { return static_cast<int16_t>(pages_.Current()); }
  int16_t PageCount() const { return static_cast<int16_t>(pages_.Count()); }
  int PageRecords() const { return pageRecords_; }
  int16_t IntervalFirst() const { return intervalFirst_; }
  int16_t IntervalLast() const { return intervalLast_; }
  bool PageLoaded() const { return pageLoaded_; }
  const std::string& PendingNote() const { return run_.Note(); }
  const QString& RunDate() const { return date_; }
  int PortNumber() const { return core_.PortNumber(); }
  bool LinkOk() const { return session_.LinkOk(); }
  LongRecordingStores& Stores() { return *stores_; }
  const SampleBlock& CurrentBlock() const { return block_; }
  // The instrument's last answer as it was read, before the tick cleaned its block.
  const QByteArray& LastAnswer() const { return session_.LastAnswer(); }
  const CybPage& LoadedPage() const { return *page_; }
  // The five values shown per channel (means or peaks), delta to beta2.
  float DisplayedValue(int channel, int band) const { return displayed_[channel][band]; }
  DrawingSurface* Picture(int n) const { return pictures_[n]; }
  // The run's raw EEG (form9_raw.cpp): its journal while the run goes, empty before.
  const std::filesystem::path& RawJournalPath() const { return raw_.JournalPath(); }
  // The milliseconds the last tick's processing and drawing took.
  double LastProcessingMs() const { return lastProcessingMs_; }

  // Controls by their names.
  QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
         *Label6 = nullptr;
  QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr, *Check5 = nullptr,
            *Check6 = nullptr, *Check7 = nullptr;
  QGroupBox *Frame1 = nullptr, *Frame2 = nullptr;
  QRadioButton *Option1 = nullptr, *Option2 = nullptr;
  QScrollBar* HScroll1 = nullptr;
  QPushButton *Startx1 = nullptr, *PRecON = nullptr, *PRecOFF = nullptr, *Azzera1 = nullptr, *Notax1 = nullptr,
              *Numerix = nullptr, *Stopx1 = nullptr, *OpenFile = nullptr, *NextP = nullptr, *BackP = nullptr,
              *Notex = nullptr, *Stampa = nullptr, *Uscita = nullptr;

  // Operations shared by the acquisition and the reading of files.
  void RestartPage();
  void StopAcquisition();
  void DrawWindowAxes();
  void DrawAmplitudeScales();
  void DrawTraces();
  // The tick's spectra and the mains verdicts of the tick's analysis.
  void DrawBlockSpectra(const LongRecordingTickResult& tick);
  void DrawAverageSpectra();
  void DrawSpectrumBars(const FixedDecimal* c1, const FixedDecimal* c2);
  // The tick's 50 Hz level of channel 1 or 2 as the mains panel shows it: "C1=basso"...
  QString MainsVerdict(int channel) const;
  void PrintBandNumbers();
  void DrawTrendPage();
  void AverageInterval();
  void ComputeIntervalBandValues();
  void AppendTrendRecord();
  // The records written since the last registration go into the course record.
  void RegisterSession();
  // False when the file cannot be read or holds no readable header (said in a box).
  bool CountFilePages();
  // The file chosen in the open dialog, or `chosen` when given, shown from its first page.
  bool OpenRecordedFile(const QString& chosen);
  void LoadFilePage(int n);

 signals:
  // A tick has analysed, drawn and (while recording) appended its block; the page
  // has not been restarted yet.
  void TickProcessed();

 public slots:
  void Startx1Click();
  void PRecONClick();
  void PRecOFFClick();
  void Azzera1Click();
  void Stopx1Click();
  void UscitaClick();
  void StampaClick();
  void OpenFileClick();
  void NextPClick();
  void BackPClick();
  void NumerixClick();
  void Notax1Click();
  void Text3Enter();
  void NotexClick();
  void Option1Click();
  void Option2Click();
  void CheckClick();  // Check1 to Check6
  void HScroll1Change(int value);
  void Picture8MouseDown(double x, double y);
  void Picture8MouseMove(double x, double y);
  void Picture8MouseUp(double x, double y);
  // The session's steps: the link is up, or nothing started; a block's answer.
  void LinkReady();
  void NotStarted();
  void BlockAnswered(RunSession::BlockOutcome outcome);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void PrintHelpText();
  void PrintWindow();
  void ShowTime();
  // The drawing at each stage of the tick's analysis.
  void ShowTickStage(LongRecordingStage stage, const LongRecordingTickResult& result);
  void ComputeDisplayedValues();
  void DrawIntervalStrip();
  void ShowPageNumber();
  void NumerixAction();
  // The run's .CYB file in the data folder, named at Start.
  std::filesystem::path RecordingPath() const;
  // Writes the records kept in memory after a failed write (acquisition/refused_writes.h).
  // Tell: one box for a run of failures, as each tick tries again.
  using RecordWrite = RefusedWrite;
  bool WriteUnwrittenRecords(RecordWrite how);
  bool ReadOpenedFile(std::string& content);
  // The raw EEG of the recorded ticks (form9_raw.cpp): Reg ON and OFF, a recorded tick
  // with its trend values and the note and page start before it, the run's end.
  void RawRecordingOn();
  void RawRecordingOff();
  void RawRecordedTick(const std::string& note);
  void RawRunEnded(bool quiet);

  static QColor Pal(int n) { return PaletteQColor(n); }
  // Prints a text at (x, y) of a box: a point in `pointColour` moves the print position.
  static void PrintAt(DrawingSurface* box, double x, double y, const QString& text, const QColor& pointColour);
  template <typename T>
  QString Box(T value) const {
    return QString::fromStdString(BoxText(value, decimalSeparator_));
  }

  Flags flags_;
  LongRecordingRun run_;  // the ticks, the page, the note and the records of the run
  int16_t scale_ = 100;
  int16_t numbersToggle_ = 1;
  PageCursor pages_;
  int pageRecords_ = 0;
  int16_t intervalFirst_ = 0, intervalLast_ = 0;
  int16_t z1_ = 0, z2_ = 0;
  int16_t noteCursor_ = 0;
  bool dragging_ = false;
  bool pageLoaded_ = false;
  bool stoppedBefore_ = false;  // the last run's stop, while a Start sets up the link
  QString date_;
  QString openedPath_, openedTitle_;
  QString dataFolder_;
  QString heading_;  // over the band numbers: means or peaks
  QColor startColor_;
  double lastProcessingMs_ = 0;
  char decimalSeparator_ = '.';

  std::unique_ptr<LongRecordingStores> stores_;
  std::unique_ptr<CybPage> page_;
  std::array<CybNote, kCybPageNotes + 1> notes_{};  // slots 1..100
  int noteCount_ = 0;
  LongBandValues displayed_{};
  GoodSampleLists goodSamples_;
  SampleBlock block_;
  SpectralFactors factors_;
  AcquisitionCore core_;
  RunSession session_;
  RawEegRun raw_;
  DrawingSurface* pictures_[10] = {};
};

}  // namespace velqor
