#pragma once
// The feedback window: once a second a block from the instrument is analysed, turned
// into the protocol's feedback value and compared with the threshold, and the result
// starts or pauses a sound; pages of 600 blocks, up to three a session, are appended to
// a .FED file on request and read back page by page with their notes.
#include <QPointer>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/feedback_step.h"
#include "acquisition/acquisition_core.h"
#include "acquisition/raw_eeg_run.h"
#include "acquisition/refused_writes.h"
#include "acquisition/run_session.h"
#include "acquisition/page_cursor.h"
#include "analysis/sample_block.h"
#include "common/spectral_factors.h"
#include "course/course_session.h"
#include "feedback/fed_file.h"
#include "feedback/feedback_run.h"
#include "feedback/form5.h"
#include "ui/form_window.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;

namespace velqor {

class SoundDevice;

class Form4 : public FormWindow {
  Q_OBJECT
 public:
  // The sound device and the settings record are the program's (the window uses them,
  // never owns them); a null device gets a real one of the window's own.
  Form4(Services& services, FeedbackSettings& settings, SoundDevice* sound = nullptr, QWidget* owner = nullptr);
  ~Form4() override;

  // False when another working window would not close (its run is to be stopped
  // first): the window is then not shown.
  bool FormLoad();
  void FinishBeforeExit() override;
  bool ClosingLater() const override { return session_.ClosePending(); }
  bool OpenSessionFile(const QString& path) override;

  // The window's own state; what the user asked for during a block (stop, restart,
  // print, close) is the session's.
  struct Flags {
    int16_t Running = 0, RecordingOn = 0;
  };
  const Flags& flags() const { return flags_; }
  // Blocks are being requested: from Start until the block that ends the acquisition.
  bool Acquiring() const { return session_.InRun(); }
  const RunSession& Session() const { return session_; }
  int16_t BlockCounter() const { return static_cast<int16_t>(run_.BlockCounter()); }
  int PageNumber() const { return run_.PageNumber(); }
  int16_t SoundPlaying() const { return soundPlaying_; }
  const FeedbackProtocolState& Protocol() const { return run_.Protocol(); }
  const FeedbackBlockState& Analysis() const { return run_.Analysis(); }
  FeedbackSettings& Settings() { return settings_; }
  const std::vector<FedNote>& Notes() const { return run_.Notes(); }
  const QString& SessionDate() const { return sessionDate_; }
  int16_t CurrentPage() const { return static_cast<int16_t>(pages_.Current()); }
  int16_t PageCount() const { return static_cast<int16_t>(pages_.Count()); }
  const QString& ShownFile() const { return shownPath_; }
  DrawingSurface* Picture(int n) const { return pictures_[n]; }
  // The block read at the last tick, as the instrument sent it.
  const SampleBlock& ReceivedBlock() const { return block_; }
  Form5* SettingsDialog() const { return form5_; }
  // The run's raw EEG (form4_raw.cpp): its journal while the run goes, empty before.
  const std::filesystem::path& RawJournalPath() const { return raw_.JournalPath(); }
  // r uniform in [0, 1) for the one-second variants; tests hand in their own.
  void SetRandom(std::function<double()> random) { random_ = std::move(random); }

  // Controls by their names.
  QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
  QCheckBox* Check1 = nullptr;
  QGroupBox *Frame1 = nullptr, *Frame2 = nullptr;
  QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr, *Option5 = nullptr,
               *Option6 = nullptr;
  QScrollBar* HScroll1 = nullptr;
  // The protocols' option buttons in table order; Option1 to Option4 name the first four.
  std::vector<QRadioButton*> protocolOptions_;
  // The loudness of the suite's own output (0-100 %), whether a sound is heard, and the
  // line that tells a sound failure.
  QSlider* VolumeSlider = nullptr;
  QLabel *VolumeLabel = nullptr, *SoundState = nullptr, *SoundStatus = nullptr;
  // The share of blocks rewarded on this page and over the last 30 s, each inhibit's
  // value against its threshold, and whether this block's reward was held back.
  QLabel* RewardLabel = nullptr;
  QPushButton *Startp1 = nullptr, *Registx = nullptr, *Biofeed = nullptr, *Stopxx1 = nullptr, *Annota1 = nullptr,
              *Printex = nullptr, *Command1 = nullptr, *Volumex = nullptr, *Notex = nullptr, *Openfil = nullptr,
              *Pavanti = nullptr, *Pdietro = nullptr, *Endxbut = nullptr;

  // Operations of the window.
  void StartFeedbackPage();
  // pageWritten: the page end has just written the page the Stop would write.
  void StopFeedbackAcquisition(bool pageWritten = false);
  bool CheckRecordingFileExists();
  // Start on an existing file: the user agrees to add to it, or (a damaged file) to a
  // new one whose name then stands in the name box.
  bool AppendingAgreed();
  // What a failed write of a page says (acquisition/refused_writes.h).
  using PageWrite = RefusedWrite;
  // Hands the page in progress to the writer, once a page, then writes it and any page
  // a failed write kept before it. True when nothing remains unwritten.
  bool WriteFeedbackPage(PageWrite how = PageWrite::AskToRetry);
  bool WriteUnwrittenPages(PageWrite how);
  int UnwrittenPages() const { return run_.UnwrittenPages(); }
  void CountFeedbackPages();
  // The file chosen in the open dialog, or `chosen` when given, shown from its first page.
  bool OpenFeedbackFile(const QString& chosen);
  void DrawFeedbackLayout();
  void DrawSignalTraces(const QColor& colour, bool clear);
  void DrawSpectrumPanels();
  void ShowBandMaxima(const FeedbackBandMaxima& maxima);
  void DrawCorrelationChart();
  void DrawFeedbackChart();
  void DrawAmplitudeScales();
  void DrawReplayPage();
  void ShowReplaySummary();

 signals:
  // A block has been analysed, drawn and sounded.
  void BlockProcessed();

 public slots:
  void Startp1Click();
  void RegistxClick();
  void BiofeedClick();
  void Stopxx1Click();
  void Annota1Click();
  void PrintexClick();
  void Command1Click();
  void VolumexClick();
  void NotexClick();
  void OpenfilClick();
  void PavantiClick();
  void PdietroClick();
  void EndxbutClick();
  void OptionProtocolClick(int protocol);
  void Option5Click();
  void Option6Click();
  void HScroll1Change(int value);
  void Text1KeyPress();
  void MMControl1Done(int code);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void ApplyDefaults();
  // The trainee's course (form4_trainee.cpp): the settings the session runs with, as the
  // record keeps them, and the offer of those of the trainee's last session.
  TraineeSettings UsedSettings() const;
  void OfferTraineeSettings();
  // At load: the pages of runs cut short that only their raw EEG kept, in a box.
  void TellPagesKeptOnlyRaw(const std::vector<RawEegRun::RecoveredRun>& runs);
  // The protocol whose option button is chosen (the first when none is).
  FeedbackProtocol ChosenProtocol() const;
  // The protocol the blocks are analysed with: the run's, else the chosen one.
  const ProtocolRow& BlockProtocol() const;
  // The protocol is chosen while no run goes.
  void EnableProtocolOptions(bool enabled);
  // The drawing and the sound at each stage of the block's analysis.
  void ShowBlockStage(FeedbackStage stage);
  void ShowTimeLine();
  void ShowThresholdLine(const FedPage* page);
  void ShowBandLabel();
  void ShowReward();
  // The inhibits' values (as many as `inhibits`) and the shares rewarded in percent
  // when `share`, as the outputs take them after the block's own values.
  std::vector<float> RewardOutputValues(int inhibits, bool share) const;
  // The feedback chart's threshold line, dragged or stepped with the arrow keys.
  void ConnectThresholdLine();
  void MoveThreshold(float wanted);
  void PrintWindow();
  bool ReadPages(int upTo);
  void ShowPageLabel(const QString& between);
  void OpenSettingsDialog();
  void CloseSettingsDialog();
  void DriveSound();
  void StopSound();
  // The session's steps: the link is up, or nothing started; a block's answer; a page's end.
  void LinkReady();
  void NotStarted();
  void BlockAnswered(RunSession::BlockOutcome outcome);
  void EndFeedbackPage();
  // The page in progress goes to the file and the raw EEG: Registra is on and has
  // restarted the page.
  bool PageRecorded() const;
  // The volume control and the failure line (form4_sound.cpp).
  void CreateSoundControls();
  void ConnectSoundDevice();
  void NewSoundSession();
  void SoundFailed(const std::string& text);
  // One block's sound (or a sound's end while it is still wanted): the commands, a sound
  // that is not heard loaded again or stood in for, and what the window tells of it.
  void KeepSoundHeard(bool resumed);
  void ShowSoundState();
  // The raw EEG of the recorded pages (form4_raw.cpp): a recorded block with its values
  // and the events before it, a note, the run's end.
  void RawRecordedBlock(int t, FeedbackTiming timing);
  void RawNote(const QString& text);
  void RawRunEnded(bool quiet);

  Services& services() { return services_; }
  FeedbackSettings& settings_;
  SoundDevice* sound_ = nullptr;
  std::unique_ptr<SoundDevice> ownSound_;
  FeedbackRun run_;  // the blocks, pages, notes and page writes of the session
  std::filesystem::path runWritten_;  // the file the run has written pages to, if any
  std::unique_ptr<FedPage> page_;  // the page read from a file
  bool draggingThreshold_ = false;
  FeedbackFactors factors_{};
  SampleBlock block_;
  Flags flags_;
  int16_t soundPlaying_ = 0;
  bool soundFailureShown_ = false;  // one line a session
  // While a block's sound commands run, the device's failures are kept here: they are
  // told only when no sound could be played in the end.
  bool collectingSoundErrors_ = false;
  std::string blockSoundError_;
  int restartsSinceBlock_ = 0;  // sounds started again at their end since the last block
  int16_t eegScale_ = 80;
  PageCursor pages_;
  int16_t noteIndex_ = 0;
  QString sessionDate_, shownPath_, shownTitle_;
  QColor registxColor_;
  QPointer<Form5> form5_;
  std::mt19937 generator_{std::random_device{}()};
  std::function<double()> random_;
  bool printing_ = false;
  AcquisitionCore core_;
  RunSession session_;
  RawEegRun raw_;
  float judgedThreshold_ = 0;         // the threshold the block's sound was decided against
  std::size_t rawNoteBlock_ = 0;       // the raw block a note being typed belongs to
  std::string rawProtocol_;            // the protocol and threshold the raw file last told
  float rawThreshold_ = 0;
  int rawTiming_ = -1;                 // the analysis timing the raw file last told, -1 none yet
  std::vector<std::string> rawReward_;  // the reward rules the raw file last told, a line each
  int rawInhibits_ = 0;                 // the inhibit signals of the raw file, fixed when it is armed
  bool rawShare_ = false;               // and whether it holds the shares rewarded
  DrawingSurface* pictures_[12] = {};
};

}  // namespace velqor
