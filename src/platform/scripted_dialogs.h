#pragma once
// Dialogs for tests: answers are queued in advance, every box shown is logged.
// A notice takes no answer from the queue.
// With no answer queued a message box answers with its first button (OK, Yes,
// Retry, Abort), an input box with an empty text and an open-file box with Cancel.
#include <deque>
#include <functional>
#include <vector>

#include "platform/dialogs.h"

namespace velqor {

struct ShownBox {
  enum class Kind { Message, Input, OpenFile } kind;
  QString text;   // message text, input prompt, or open-file folder
  QString title;
  MsgButtons buttons = MsgButtons::Ok;
  MsgIcon icon = MsgIcon::None;
  bool waited = true;  // false for a notice: the caller went on while it was open
};

class ScriptedDialogs : public Dialogs {
 public:
  void QueueMessageAnswer(MsgResult r) { messageAnswers_.push_back(r); }
  void QueueInputAnswer(const QString& text) { inputAnswers_.push_back(text); }
  void QueueOpenFileAnswer(const QString& path) { openAnswers_.push_back(path); }
  // Called whenever a box is shown, before it answers (lets a test act "while the box is open").
  std::function<void(const ShownBox&)> onShow;

  const std::vector<ShownBox>& Shown() const { return shown_; }
  QStringList MessageTexts() const;
  void ClearLog() { shown_.clear(); }

  MsgResult Message(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                    const QString& title) override;
  void Notice(QWidget* parent, const QString& text, MsgIcon icon, const QString& title) override;
  QString Input(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultAnswer,
                QPoint posTwips) override;
  QString OpenFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;

 private:
  std::deque<MsgResult> messageAnswers_;
  std::deque<QString> inputAnswers_;
  std::deque<QString> openAnswers_;
  std::vector<ShownBox> shown_;
};

}  // namespace velqor
