#pragma once
// One A4 page drawn in tenths of a millimetre (2100 x 2970) and given as the bytes of a
// PDF or of a PNG at 150 dpi: the tool's reports and the course report are drawn so.
#include <QByteArray>
#include <QPainter>
#include <functional>

namespace velqor {

constexpr int kA4Width = 2100, kA4Height = 2970;

// The page in memory: the file is written by whoever checks its writes. False when the
// page cannot be made.
bool RenderA4Page(bool pdf, const std::function<void(QPainter&)>& draw, QByteArray& page);

}  // namespace velqor
