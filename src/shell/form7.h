#pragma once
// The manuals viewer: three manuals in rich text, shown in a text box, and handed to
// the system's word processor for printing, or printed by the window itself where
// there is none.
#include <QString>

#include "ui/form_window.h"

class QPushButton;
class QTextEdit;

namespace velqor {

class Form7 : public FormWindow {
  Q_OBJECT
 public:
  Form7(Services& services, QWidget* owner);
  void FormLoad();

  QTextEdit* RichTextBox1() const { return richTextBox1_; }
  // The manual last shown, handed to the word processor; empty until one is shown.
  const QString& DocumentArgument() const { return documentArgument_; }
  // The word processor used for printing; empty when the window prints the manual itself.
  QString ChoosePrintProgram() const;

 public slots:
  void Command1Click();
  void Command2Click();
  void Command3Click();
  void Command4Click();
  void Command5Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowManual(const QString& fileName);
  void PrintShownManual();
  void Warn(const QString& text);

  QTextEdit* richTextBox1_ = nullptr;
  QPushButton* command1_ = nullptr;
  QString documentArgument_;
};

}  // namespace velqor
