#pragma once
// The EEG analysis window: a run of up to 241 two-second blocks from the instrument,
// analysed and drawn as they arrive, recorded on request, with the run's overall
// results at its end.
#include <QString>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/acquisition_core.h"
#include "acquisition/run_session.h"
#include "analysis/analysis_stores.h"
#include "analysis/read_in.h"
#include "analysis/sample_block.h"
#include "common/number_text.h"
#include "common/spectral_factors.h"
#include "eeg_window/egs_file.h"
#include "ui/form_window.h"
#include "ui/palette_color.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;

namespace velqor {

class TempRecordingSlot;

class Form2 : public FormWindow {
  Q_OBJECT
 public:
  explicit Form2(Services& services, QWidget* owner = nullptr);
  ~Form2() override;

  // The window's load: size, controls, state, installation record, factors, layout.
  void FormLoad();
  void FinishBeforeExit() override;
  bool ClosingLater() const override { return session_.ClosePending() || closeAfterLoop_; }
  bool OpenSessionFile(const QString& path) override;

  // State flags, each 0 or 1.
  struct Flags {
    bool Acquiring = false, Stopped = false, ResultsReady = false, Replaying = false, Recording = false,
         RestartPending = false, ArtefactFound = false;
  };
  const Flags& flags() const { return flags_; }
  const std::vector<RecordingNote>& Notes() const { return notes_; }
  QWidget* Form3Window() const { return form3_; }
  QWidget* Form10Window() const { return form10_; }
  bool LinkOk() const { return session_.LinkOk(); }
  const RunSession& Session() const { return session_; }
  // A run goes on, not yet stopped (its last block may still be due after a Stop).
  bool Acquiring() const { return flags_.Acquiring; }
  int16_t BlockCount() const { return blockCount_; }
  int16_t BlockTotal() const { return blockTotal_; }
  int16_t IntervalFirst() const { return intervalFirst_; }
  int16_t IntervalLast() const { return intervalLast_; }
  int16_t ArtefactThreshold() const { return artefactThreshold_; }
  int PortNumber() const { return core_.PortNumber(); }
  AnalysisStores& Stores() { return *stores_; }
  const SampleBlock& CurrentBlock() const { return block_; }
  DrawingSurface* Picture(int n) const { return pictures_[n]; }
  // The milliseconds the last block's processing and drawing took.
  double LastProcessingMs() const { return lastProcessingMs_; }

  // Controls by their names.
  QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
         *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr;
  QScrollBar *HScroll1 = nullptr, *HScroll2 = nullptr;
  QSlider* Slider1 = nullptr;
  QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr;
  QRadioButton *Option1 = nullptr, *Option2 = nullptr;
  QPushButton *Starts1 = nullptr, *Registra = nullptr, *Artefact = nullptr, *Annotax = nullptr, *Stopd1 = nullptr,
              *Command1 = nullptr, *Openx = nullptr, *Display = nullptr, *Stampa = nullptr, *Command2 = nullptr,
              *Endx1 = nullptr;

  // Drawing operations: the frame, the traces and the result panels.
  void DrawLayout();
  void DrawAmplitudeAxes();
  void DrawRawTraces();
  void DrawProcessedTraces();
  void DrawBlockPanels(bool withBlockBands);
  void DrawIntervalPanels();
  void DrawCoherenceChart();
  void DrawSynchronyChart();
  void DrawRecordSynchrony();

 public slots:
  void Starts1Click();
  void Stopd1Click();
  void Endx1Click();
  void RegistraClick();
  void ArtefactClick();
  void Check1Click();
  void Check2Click();
  void Option1Click();
  void Option2Click();
  void HScroll1Change(int value);
  void HScroll2Change(int value);
  // Review: opening, replaying, the slider, intervals, notes, printing, texts.
  void OpenxClick();
  void DisplayClick();
  void Slider1Change(int value);
  void Picture6MouseDown(double x, double y);
  void Picture6MouseMove(double x, double y);
  void Picture6MouseUp(double x, double y);
  void AnnotaxClick();
  void Text1Enter();
  void StampaClick();
  void Command1Click();
  void Command2Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  // Acquisition.
  void StartAcquisition();
  void EndRun();
  void BlockAnswered(RunSession::BlockOutcome outcome);
  void ShowRunResults();
  void CloseAfterLoop();
  // Stopped, with the block that ends the run (and writes its recording) still to come.
  bool RunEnding() const { return session_.InRun() && flags_.Stopped; }
  void RejectBlock();
  void RunBlockPipeline();
  // The drawing and the recording at each stage of the block's analysis.
  void ShowBlockStage(AnalysisStage stage);
  void AppendBlock();
  void WriteRecording();
  void StartRecording();
  void DrawTraces(const QColor& color);
  // The two spectrum boxes: channel 1's bars grow leftwards to leftBase − s × value,
  // channel 2's rightwards to s × value + 1; curves likewise from per-line lengths.
  void DrawSpectrumBars(const ChannelLines& c1, const ChannelLines& c2, double s, double leftBase);
  void DrawSpectrumCurves(const std::function<double(int, int)>& length, double leftBase, int firstLine,
                          const QColor& color);
  void LabelSpectra();
  void DrawNumericPanel();
  void DrawSpectrumGrid(DrawingSurface* box);
  void DrawSynchronyBackground();
  // Picture6 cleared, its background and the synchrony of blocks 1..lastBlock.
  void RedrawSynchrony(int lastBlock);
  void PrintSynchronyBox(double left, double right, const QString& text);
  void DrawIntervalSynchronyBox();
  void DrawNoteMarkers();
  void SetMainsLabel();
  void ShowIntervalResults();
  // The block from the instrument; false when none was stored (the run has ended or
  // the program is ending).
  // The recording chosen in the open dialog, or `chosen` when given.
  void OpenRecording(const QString& chosen = QString());
  void ReplayRecording();
  void ShowCommentary();
  bool ReadOpenedFile(std::string& content);
  bool FileOpen() const { return !openedFile_.isEmpty(); }
  // The recording run's own temporary file (Tempor1.XXX when no other suite records).
  std::filesystem::path TempPath() const;
  // At the window's start: offers to keep each run that was cut off, one box each.
  void OfferCutRuns();

  static QColor Pal(int n) { return PaletteQColor(n); }
  // A number printed into a box: a float store in its shortest float form.
  template <typename T>
  QString Box(T value) const {
    return QString::fromStdString(BoxText(value, decimalSeparator_));
  }

  Flags flags_;
  int16_t blockCount_ = 0;
  int16_t blockTotal_ = 0, replayStart_ = 0, intervalFirst_ = 0, intervalLast_ = 0;
  int16_t artefactThreshold_ = 130;
  int eegScale_ = 80;
  int displaySpeed_ = 6;
  QString runDate_;
  QString openedFile_;
  double blockStart_ = 0;
  int pacingDelay_ = 1;
  double lastProcessingMs_ = 0;
  QColor savedColor_;
  bool intervalDrag_ = false;
  bool tempWriteFailed_ = false;
  std::vector<RecordingNote> notes_;
  std::unique_ptr<TempRecordingSlot> tempSlot_;  // held from Registra until the recording is written
  QString dataFolder_;
  QString openedTitle_;
  int pressX_ = 0, releaseX_ = 0;
  bool inLoop_ = false;        // a read-in or a replay runs inside the window
  bool closeAfterLoop_ = false;  // a close asked for meanwhile
  QPointer<QWidget> form10_, form3_;

  std::unique_ptr<AnalysisStores> stores_;
  SampleBlock block_;
  SpectralFactors factors_;
  AcquisitionCore core_;
  RunSession session_;
  DrawingSurface* pictures_[10] = {};
  char decimalSeparator_ = '.';
};

}  // namespace velqor
