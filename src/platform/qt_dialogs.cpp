/*
 * Shows the suite's boxes with Qt's own dialogs. Buttons and icons are translated to Qt's values
 * on the way in, and the pressed button is translated back on the way out. Message, Input and
 * OpenFile return only when the user has answered, while Notice returns at once and leaves its box
 * open. A box without a title gets the program's.
 */
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "platform/dialogs.h"
#include "platform/file_filter.h"

namespace velqor {
namespace {

QString TitleOrProgram(const QString& title) { return title.isEmpty() ? QString(kProgramTitle) : title; }

// The suite joins lines with a carriage return; Qt wants line feeds.
QString AsLines(QString text) {
  // The pairs go first: the other order would turn one CR LF into two line feeds.
  text.replace("\r\n", "\n");
  text.replace('\r', '\n');
  return text;
}

QMessageBox::StandardButtons ToQt(MsgButtons b) {
  switch (b) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
  }
  // A value that no case names still gets a button to close the box with.
  return QMessageBox::Ok;
}

QMessageBox::Icon ToQt(MsgIcon i) {
  switch (i) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

MsgResult FromQt(int button) {
  switch (button) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    // Takes the Cancel button and any value not listed above.
    default: return MsgResult::Cancel;
  }
}

}  // namespace

MsgResult QtDialogs::Message(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                             const QString& title) {
  QMessageBox box(ToQt(icon), TitleOrProgram(title), AsLines(text), ToQt(buttons), parent);
  return FromQt(box.exec());
}

void QtDialogs::Notice(QWidget* parent, const QString& text, MsgIcon icon, const QString& title) {
  // Made on the heap because it outlives this call; WA_DeleteOnClose frees it when the user closes
  // it.
  auto* box = new QMessageBox(ToQt(icon), TitleOrProgram(title), AsLines(text), QMessageBox::Ok, parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

QString QtDialogs::Input(QWidget* parent, const QString& prompt, const QString& title,
                         const QString& defaultAnswer, QPoint posTwips) {
  QInputDialog dialog(parent);
  dialog.setWindowTitle(TitleOrProgram(title));
  dialog.setLabelText(AsLines(prompt));
  dialog.setTextValue(defaultAnswer);
  // A position of 0, 0 counts as null and leaves the placing to Qt. Otherwise 15 twips make a
  // pixel, so 3000 becomes 200.
  if (!posTwips.isNull()) dialog.move(posTwips.x() / 15, posTwips.y() / 15);
  // Cancel gives an empty text, which isEmpty cannot tell from an empty field accepted with OK.
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.textValue();
}

// The double semicolon is Qt's separator between filters. A cancelled dialog gives a null string.
QString QtDialogs::OpenFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
  // The type list shows the suite's labels; the patterns behind them match any letter case.
  return QFileDialog::getOpenFileName(parent, TitleOrProgram(title), folder, QtNameFilters(filter).join(";;"),
                                      nullptr, QFileDialog::HideNameFilterDetails);
}

}  // namespace velqor
