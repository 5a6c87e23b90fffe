#pragma once
// Captions that fit their controls: a caption wider than the room its control gives it
// is drawn in a smaller size of the same font rather than cut.
#include <vector>

class QFont;
class QPushButton;
class QWidget;

namespace velqor {

// The width a button, check box, option button or one-line label gives its caption;
// -1 for any other control (or a label that wraps its text).
int CaptionRoom(const QWidget* control);

// The width of the control's caption in its own font.
int CaptionWidth(const QWidget* control);

// Shrinks the font of every control of the window whose caption does not fit, down to
// a smallest readable size, smaller alike in a window drawn at `scale` of its design.
void ShrinkCaptionsToFit(QWidget* window, double scale = 1);

// Gives buttons designed in one font one caption size: the largest, at most the design's
// size at `scale`, at which each of their captions fits (down to the smallest readable).
void EvenCaptionSizes(const std::vector<QPushButton*>& buttons, const QFont& design, double scale);

}  // namespace velqor
