#pragma once
// Form5, the feedback settings: sound type and file, sound above or below the threshold,
// the band limits F1 and F2 and the threshold, the audio output, and a test of the sound,
// whether each block is analysed at once, the threshold by target share and the inhibit
// bands. Works directly on the shared settings
// record, so every choice takes effect at the feedback window's next block. Not modal.
#include <QString>
#include <QStringList>
#include <memory>

#include "analysis/feedback_protocol.h"
#include "ui/form_window.h"

class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

namespace velqor {

class SoundDevice;

class Form5 : public FormWindow {
  Q_OBJECT
 public:
  Form5(Services& services, FeedbackSettings& settings, QWidget* owner = nullptr);
  ~Form5() override;

  void FormLoad();

  // Controls by their names.
  QListWidget *File1 = nullptr, *List1 = nullptr, *List2 = nullptr, *List3 = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
         *Label6 = nullptr;
  // The system's audio outputs, the default first.
  QComboBox* Combo1 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr, *Option5 = nullptr;
  // "Prova suono": the reward sound for a moment, as a session would play it.
  QPushButton *Command1 = nullptr, *Exit1 = nullptr;
  static constexpr int kTestSoundMs = 2000;
  QCheckBox* Check1 = nullptr;  // "Feedback immediato"
  // The threshold by target share (the third mode beside manual and automatic) and the
  // inhibit bands, each band with its edges, a fixed threshold or one from its baseline.
  QGroupBox* Frame2 = nullptr;
  struct InhibitControls {
    QCheckBox *on = nullptr, *baseline = nullptr;
    QSpinBox *lower = nullptr, *upper = nullptr, *share = nullptr;
    QDoubleSpinBox* threshold = nullptr;
  };
  struct RewardRules {
    QCheckBox* targetShare = nullptr;
    QSpinBox *share = nullptr, *window = nullptr;
    InhibitControls inhibits[kInhibitBands];
  };
  const RewardRules& Reward() const { return reward_; }
  // The threshold list's entry is the threshold in force, moved elsewhere (on the chart);
  // none is chosen when the list has no such entry.
  void ShowThreshold();

 public slots:
  void File1Click();
  void List1Click();
  void List2Click();
  void List3Click();
  void Option1Click();
  void Option2Click();
  void Option3Click();
  void Option4Click();
  void Option5Click();
  void Combo1Click();
  void Command1Click();
  void Check1Click();
  void Exit1Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void CreateRewardControls();
  void LoadRewardControls();
  // File1 shows the sound files matching the patterns (letter case aside), sorted by name.
  void FillFileList(const QStringList& patterns);
  // Chooses a list entry as a click on it would.
  static void Select(QListWidget* list, int row);
  // The threshold list's row of the threshold in force, -1 when it has none.
  int ThresholdRow() const;
  void ChooseSoundType(int code);
  void ChooseCdFolder();
  void FillOutputList();
  // The file (or folder) the session would play now; empty when there is none.
  std::string RewardSoundPath() const;
  void StopTestSound();

  FeedbackSettings& settings_;
  RewardRules reward_;
  QString soundsFolder_;
  std::unique_ptr<SoundDevice> testSound_;
  QTimer* testEnd_ = nullptr;
};

}  // namespace velqor
