#pragma once
// The keyboard on the suite's buttons: Enter presses the focused button as Space does,
// in every window. A dialog's own Enter (its default button) is left to the dialog.
namespace velqor {

// Installs the handling once for the whole program; later calls do nothing.
void InstallButtonKeys();

}  // namespace velqor
