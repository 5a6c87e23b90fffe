/*
 * Filters the whole application's events so that Enter clicks a focused, enabled push button
 * outside dialogs, and gives single windows an Esc shortcut that clicks their close button or
 * closes them.
 */
#include "ui/button_keys.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace velqor {
namespace {

class EnterPressesButton : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // The keypad's Enter carries KeypadModifier and is accepted; Enter with Ctrl, Shift or Alt
    // passes on.
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled()) return false;
    // Message boxes and other dialogs press their default button themselves.
    if (qobject_cast<QDialog*>(button->window())) return false;
    // A held key clicks once, but its repeats are swallowed as well.
    if (!key->isAutoRepeat()) button->animateClick();
    return true;
  }
};

}  // namespace

void InstallButtonKeys() {
  // Becomes null when the application deletes the filter, so a later application object gets its
  // own.
  static QPointer<QObject> installed;
  QCoreApplication* app = QCoreApplication::instance();
  if (installed || !app) return;
  installed = new EnterPressesButton(app);
  app->installEventFilter(installed);
}

void CloseOnEscape(QWidget* window, QAbstractButton* closeButton) {
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  if (closeButton)
    QObject::connect(escape, &QShortcut::activated, closeButton, [closeButton] {
      if (closeButton->isEnabled()) closeButton->click();
    });
  else
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

}  // namespace velqor
