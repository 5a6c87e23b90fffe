#pragma once
// The feedback window's protocol buttons: one for each row of a protocol table, in the
// table's order, spread over the height of their frame.
#include <vector>

#include "analysis/protocol_table.h"

class QGroupBox;
class QRadioButton;
class QString;

namespace velqor {

// A text of the protocol table (a caption, a line of its box) in the user's language.
QString ProtocolText(const char* text);

// Each button shows its row's caption and is named by its row's option name.
std::vector<QRadioButton*> AddProtocolOptions(QGroupBox* frame, ProtocolRows rows);

}  // namespace velqor
