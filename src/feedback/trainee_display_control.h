#pragma once
// The feedback window's "Schermo allievo" control: opens the trainee display in a
// window or over a chosen screen, feeds it every block of a run, and closes it when
// the feedback window closes. Replayed pages do not reach it.
#include <QRect>

class QPushButton;

namespace velqor {

class Form4;

// Adds the control at `place` (pixels of the window) and returns its button.
QPushButton* AddTraineeDisplayControl(Form4& form, const QRect& place);

}  // namespace velqor
