/*
 * Builds one radio button per protocol table row, with captions translated in the
 * "velqor::Protocols" context.
 */
#include "feedback/protocol_options.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QRadioButton>

namespace velqor {

QString ProtocolText(const char* text) { return QCoreApplication::translate("velqor::Protocols", text); }

std::vector<QRadioButton*> AddProtocolOptions(QGroupBox* frame, ProtocolRows rows) {
  std::vector<QRadioButton*> options;
  for (int i = 0; i < rows.count; ++i) {
    auto* o = new QRadioButton(ProtocolText(rows[i].caption), frame);
    o->setObjectName(rows[i].optionName);
    // Multiplying before dividing keeps the spread even: 4 rows in a frame 208 high start at 4,
    // 54, 104 and 154.
    o->setGeometry(QRect(8, 4 + i * (frame->height() - 8) / rows.count, frame->width() - 12, 22));
    options.push_back(o);
  }
  return options;
}

}  // namespace velqor
