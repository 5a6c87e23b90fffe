#pragma once
// The main menu: the title panel, one button per window of the suite, the warning
// that asks for the port test, and END.
#include "ui/form_window.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace velqor {

class Form1 : public FormWindow {
  Q_OBJECT
 public:
  explicit Form1(Services& services);

  // Runs the menu's load: unloads the other windows, draws the title panel, reads
  // the installation record and shows the warning when the port test is due.
  void FormLoad();

  QLabel* Label7() const { return label7_; }
  // The language chosen for the next start, each language by its own name.
  QComboBox* Lingua() const { return lingua_; }

 public slots:
  void Registra1Click();
  void Leggi1Click();
  void LongEEGClick();
  void Serial1Click();
  void ManualsClick();
  void ImmaginiClick();
  void PercorsoClick();
  void Endx1Click();
  void LinguaChosen(int index);

 private:
  void DrawTitlePanel();
  void CheckInstallationRecord();
  void ShowWindow(const QString& name, bool ownedByMenu = false);

  QLabel* label7_ = nullptr;
  QComboBox* lingua_ = nullptr;
};

}  // namespace velqor
