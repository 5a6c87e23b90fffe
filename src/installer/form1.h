#pragma once
// The installer window shared by netinstall and cdinstall: it creates the suite's
// folder tree, copies the suite's files into it, places the desktop shortcut, and
// then offers one button per control to register. The two installers differ only by
// their variant; the platform says where the files come from and go to.
#include <QString>
#include <QStringList>
#include <array>
#include <filesystem>
#include <utility>
#include <vector>

#include "installer/installer_setup.h"
#include "ui/form_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace velqor::installer {

class Form1 : public FormWindow {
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
  static constexpr int kListEntries = 300;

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
  struct Listing {
    QStringList names;   // as found in the folder, entries 1 to 300
    QStringList excess;  // names beyond the list's room
  };

  void PrintIntroduction();
  void CreateFolders();
  void CopyPackageFolder();
  void CopyMediumTree();
  void PlaceShortcut();
  void RegisterControl(int n);
  void RemovePackageFiles();

  Listing ListFiles(const std::filesystem::path& folder);
  // Copies one listed file; a failure shows the error box. True when copied.
  bool CopyListedFile(const std::filesystem::path& fromFolder, const QString& name,
                      const std::filesystem::path& toFolder, const QString& targetName);
  bool CopyOrReport(const std::filesystem::path& from, const std::filesystem::path& to);
  void ShowCopyError();
  void ShowInPicture1(const QString& name);
  void Pause();

  const InstallerVariant& variant_;
  const InstallerPlatform platform_;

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
  // Package files copied successfully: (package file, its copy).
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> installed_;
};

}  // namespace velqor::installer
