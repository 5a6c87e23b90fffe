/*
 * Stands in for the user without opening a window. A call logs its box, runs onShow, and then,
 * unless it is a notice, takes the oldest answer queued for its kind or a fixed fallback. Because
 * the queue is read after onShow, the hook can still queue the answer to the very box it is told
 * about.
 */
#include "platform/scripted_dialogs.h"

namespace velqor {

QStringList ScriptedDialogs::MessageTexts() const {
  QStringList texts;
  // Notices are logged with the Message kind, so their texts are listed here too, in the order
  // shown.
  for (const ShownBox& b : shown_)
    if (b.kind == ShownBox::Kind::Message) texts << b.text;
  return texts;
}

MsgResult ScriptedDialogs::Message(QWidget*, const QString& text, MsgButtons buttons, MsgIcon icon,
                                   const QString& title) {
  const ShownBox box{ShownBox::Kind::Message, text, title.isEmpty() ? QString(kProgramTitle) : title, buttons, icon};
  shown_.push_back(box);
  // The hook gets the local copy, not the log's element, so it may show further boxes or clear the
  // log meanwhile.
  if (onShow) onShow(box);
  if (!messageAnswers_.empty()) {
    const MsgResult r = messageAnswers_.front();
    messageAnswers_.pop_front();
    return r;
  }
  switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    case MsgButtons::RetryCancel: return MsgResult::Retry;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    default: return MsgResult::Ok;
  }
}

void ScriptedDialogs::Notice(QWidget*, const QString& text, MsgIcon icon, const QString& title) {
  ShownBox box{ShownBox::Kind::Message, text, title.isEmpty() ? QString(kProgramTitle) : title, MsgButtons::Ok, icon};
  box.waited = false;
  shown_.push_back(box);
  if (onShow) onShow(box);
}

// The default answer is ignored: with nothing queued the result is empty, not the default.
QString ScriptedDialogs::Input(QWidget*, const QString& prompt, const QString& title, const QString&, QPoint) {
  const ShownBox box{ShownBox::Kind::Input, prompt, title.isEmpty() ? QString(kProgramTitle) : title};
  shown_.push_back(box);
  if (onShow) onShow(box);
  if (inputAnswers_.empty()) return QString();
  const QString r = inputAnswers_.front();
  inputAnswers_.pop_front();
  return r;
}

QString ScriptedDialogs::OpenFile(QWidget*, const QString& title, const QString& folder, const QString&) {
  // The folder is logged as the box's text; the filter is not recorded.
  const ShownBox box{ShownBox::Kind::OpenFile, folder, title.isEmpty() ? QString(kProgramTitle) : title};
  shown_.push_back(box);
  if (onShow) onShow(box);
  if (openAnswers_.empty()) return QString();
  const QString r = openAnswers_.front();
  openAnswers_.pop_front();
  return r;
}

}  // namespace velqor
