#pragma once
// The keyboard on the suite's buttons: Enter presses the focused button as Space does,
// in every window. A dialog's own Enter (its default button) is left to the dialog.
// Esc closes a small window as its close button (or its close box) does.
class QAbstractButton;
class QWidget;

namespace velqor {

// Installs the handling once for the whole program; later calls do nothing.
void InstallButtonKeys();

// Esc anywhere in `window` presses `closeButton`, or closes the window when it has none.
void CloseOnEscape(QWidget* window, QAbstractButton* closeButton = nullptr);

}  // namespace velqor
