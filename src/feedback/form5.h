#pragma once
// Form5, the feedback settings: sound type and file, sound above or below the threshold,
// the band limits F1 and F2 and the threshold. Works directly on the shared settings
// record, so every choice takes effect at the feedback window's next block. Not modal.
#include <QString>

#include "analysis/feedback_protocol.h"
#include "ui/form_window.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace velqor {

class Form5 : public FormWindow {
  Q_OBJECT
 public:
  Form5(Services& services, FeedbackSettings& settings, QWidget* owner = nullptr);

  void FormLoad();

  // Controls by their names.
  QListWidget *File1 = nullptr, *List1 = nullptr, *List2 = nullptr, *List3 = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr, *Option5 = nullptr;
  QPushButton* Exit1 = nullptr;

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
  void Exit1Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  // File1 shows the sound files matching the pattern (letter case aside), sorted by name.
  void FillFileList(const QString& pattern);
  // Chooses a list entry as a click on it would.
  static void Select(QListWidget* list, int row);
  void ChooseSoundType(int code);
  void ChooseCdFolder();

  FeedbackSettings& settings_;
  QString soundsFolder_;
};

}  // namespace velqor
