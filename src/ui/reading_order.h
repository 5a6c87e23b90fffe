#pragma once
// The Tab order of a window as it is read: the controls named first (the name, the
// subject), then the buttons of the button row from left to right, then every other
// control that takes input, row by row from the top, left to right.
#include <vector>

class QWidget;

namespace velqor {

// Scroll bars that set a scale or a speed are made reachable by Tab as well.
void SetReadingTabOrder(QWidget* window, const std::vector<QWidget*>& first, const QWidget* buttonRow);

}  // namespace velqor
