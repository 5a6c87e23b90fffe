#pragma once
// Message, input and open-file boxes behind one interface: the Qt one for the
// program, a scripted one for tests. Texts join their lines with a carriage return
// (character 13), as the suite's boxes always have.
#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

namespace velqor {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// The program's title: the title of every box that has none of its own.
inline const char* kProgramTitle = "Velquor";

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // An empty title shows the program's title.
  virtual MsgResult Message(QWidget* parent, const QString& text, MsgButtons buttons = MsgButtons::Ok,
                            MsgIcon icon = MsgIcon::None, const QString& title = QString()) = 0;
  // A box with OK that nothing waits for: it shows and the caller goes on at once (a
  // run's own file refused by the disk, told while the run keeps going). It closes
  // with OK, or with its parent.
  virtual void Notice(QWidget* parent, const QString& text, MsgIcon icon = MsgIcon::Exclamation,
                      const QString& title = QString()) = 0;
  // Returns the answer; Cancel returns an empty text. pos: top-left corner in twips
  // from the screen's corner, or null for the platform's placement.
  virtual QString Input(QWidget* parent, const QString& prompt, const QString& title,
                        const QString& defaultAnswer = QString(), QPoint posTwips = QPoint()) = 0;
  // Returns the chosen path, or an empty text on Cancel. filter: "Label|*.EGS|", label and
  // patterns in turn (platform/file_filter.h); the patterns match names in any letter case.
  virtual QString OpenFile(QWidget* parent, const QString& title, const QString& folder,
                           const QString& filter) = 0;
};

// The real boxes. Message texts: carriage returns become line breaks.
class QtDialogs : public Dialogs {
 public:
  MsgResult Message(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                    const QString& title) override;
  void Notice(QWidget* parent, const QString& text, MsgIcon icon, const QString& title) override;
  QString Input(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultAnswer,
                QPoint posTwips) override;
  QString OpenFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
};

}  // namespace velqor
