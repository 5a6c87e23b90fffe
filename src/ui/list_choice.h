#pragma once
// A list's choice, however it is made: a click on an entry, the arrow (Home, End,
// page) keys moving the selection to one, or Enter on the current entry. Each calls
// `choose` once the list's current entry is the chosen one. A current entry set
// by the program with the list's signals blocked is no choice.
#include <functional>

class QListWidget;
class QObject;

namespace velqor {

void OnListChoice(QListWidget* list, QObject* context, std::function<void()> choose);

}  // namespace velqor
