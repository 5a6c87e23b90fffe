#pragma once
// The feedback window's protocol buttons: one for each row of a protocol table, in the
// table's order, spread over the height of their frame.
#include <vector>

#include "analysis/protocol_table.h"

class QGroupBox;
class QRadioButton;

namespace velqor {

// Each button shows its row's caption and is named by its row's option name.
std::vector<QRadioButton*> AddProtocolOptions(QGroupBox* frame, ProtocolRows rows);

}  // namespace velqor
