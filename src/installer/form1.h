#pragma once
// The installer window shared by netinstall and cdinstall: it creates the suite's
// folder tree, copies the suite's files into it, places the desktop shortcut, and
// then offers one button per control to register. The two installers differ only by
// their variant; the platform says where the files come from and go to.
#include <QString>
#include <QStringList>
#include <array>

#include "installer/installation.h"
#include "installer/installer_setup.h"
#include "ui/form_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace velqor::installer {

class Form1 : public FormWindow, private InstallationObserver {
  Q_OBJECT
 public:
  Form1(Services& services, const InstallerVariant& variant, InstallerPlatform platform);

  // Shows the window and its introduction.
  void FormLoad();

  QPushButton* Start1() const { return start1_; }
  QLineEdit* Text1() const { return text1_; }
  QLabel* Label1() const { return label1_; }
  QLabel* Label2() const { return label2_; }  // netinstall only, else null
  QPushButton* Endex() const { return endex_; }
  DrawingSurface* Picture1() const { return picture1_; }
  // Command1 to Command5: n from 1.
  QPushButton* Command(int n) const { return commands_.at(n - 1); }
  QTimer* Timer1() const { return timer1_; }
  bool Started() const { return started_; }
  int ErrorCount() const { return errors_; }

  // Entries 1 to 300 of the list of names.
  static constexpr int kListEntries = Installation::kListEntries;

 public slots:
  void Start1Click();
  void Command1Click() { RegisterControl(1); }
  void Command2Click() { RegisterControl(2); }
  void Command3Click() { RegisterControl(3); }
  void Command4Click() { RegisterControl(4); }
  void Command5Click() { RegisterControl(5); }
  void EndexClick();
  void Timer1Tick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void PrintIntroduction();
  void RegisterControl(int n);
  // The error box of the copy step, with the error count or the beep.
  void ShowCopyError(const QString& text);
  void ShowKeptUserFiles();

  // How the installation shows itself in the window.
  void Showing(const QString& name) override;
  void FileDone(const FileReport& report) override;
  void Pause() override;

  const InstallerVariant& variant_;
  const InstallerPlatform platform_;
  Installation installation_;

  QPushButton* start1_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QPushButton* endex_ = nullptr;
  DrawingSurface* picture1_ = nullptr;
  std::array<QPushButton*, 5> commands_{};
  QTimer* timer1_ = nullptr;

  bool started_ = false;
  bool pausing_ = false;
  int errors_ = 0;
};

}  // namespace velqor::installer
