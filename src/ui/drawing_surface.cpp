#include "ui/drawing_surface.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/geometry.h"
#include "ui/suite_font.h"

namespace velqor {

DrawingSurface::DrawingSurface(QWidget* parent, const QString& name) : QWidget(parent) {
  setObjectName(name);
  setAccessibleName(name);
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetTextFont("MS Sans Serif", 9.75, true);
  SetPixelSize(QSize(1, 1));
}

void DrawingSurface::SetPixelSize(QSize size) {
  if (size.width() < 1) size.setWidth(1);
  if (size.height() < 1) size.setHeight(1);
  if (this->size() != size) resize(size);
  image_ = QImage(size, QImage::Format_RGB32);
  image_.fill(background_);
  items_.clear();
  Changed();
}


void DrawingSurface::SetScale(double width, double height) {
  scaleW_ = width;
  scaleH_ = height;
}

void DrawingSurface::SetBackground(const QColor& color) {
  background_ = color;
  image_.fill(background_);
  items_.clear();
  Changed();
}

void DrawingSurface::SetTextFont(const QString& family, double pointSize, bool bold) {
  font_ = QFont();
  font_.setFamilies(SuiteFamilies(family));
  font_.setStyleHint(QFont::SansSerif);
  font_.setBold(bold);
  SetFontSize(pointSize);
}

void DrawingSurface::SetFontSize(double pointSize) {
  fontPoints_ = pointSize;
  font_.setPixelSize(PointsToPixels(pointSize));
}

QPointF DrawingSurface::ToPixels(double x, double y) const {
  return QPointF(x * image_.width() / scaleW_, y * image_.height() / scaleH_);
}

QPointF DrawingSurface::ToUnits(const QPointF& shown) const {
  // The image is shown stretched over the control, whatever size the window gives it.
  return QPointF(shown.x() * scaleW_ / width(), shown.y() * scaleH_ / height());
}

void DrawingSurface::mousePressEvent(QMouseEvent* event) {
  const QPointF u = ToUnits(event->position());
  emit mousePressed(u.x(), u.y());
}

void DrawingSurface::mouseMoveEvent(QMouseEvent* event) {
  const QPointF u = ToUnits(event->position());
  emit mouseMoved(u.x(), u.y());
}

void DrawingSurface::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF u = ToUnits(event->position());
  emit mouseReleased(u.x(), u.y());
}

double DrawingSurface::TextHeight() const {
  return QFontMetricsF(font_).height() * scaleH_ / image_.height();
}

double DrawingSurface::TextWidth(const QString& text) const {
  return QFontMetricsF(font_).horizontalAdvance(text) * scaleW_ / image_.width();
}

double DrawingSurface::InsideX(double x, const QString& text) const {
  const QString shown = text.trimmed();
  const double before = TextWidth(text.left(text.indexOf(shown)));
  x = std::min(x, scaleW_ - before - TextWidth(shown));
  return std::max(x, -before);
}

void DrawingSurface::Clear() {
  image_.fill(background_);
  items_.clear();
  curX_ = curY_ = 0;
  Changed();
}

void DrawingSurface::Line(double x1, double y1, double x2, double y2, const QColor& color) {
  {
    QPainter p(&image_);
    p.setPen(QPen(color, 0));
    p.drawLine(ToPixels(x1, y1), ToPixels(x2, y2));
  }
  items_.push_back({DrawItem::Op::Line, {x1, y1}, {x2, y2}, color, {}});
  curX_ = x2;
  curY_ = y2;
  Changed();
}

void DrawingSurface::Box(double x1, double y1, double x2, double y2, const QColor& color, bool filled) {
  {
    QPainter p(&image_);
    const QRectF r = QRectF(ToPixels(x1, y1), ToPixels(x2, y2)).normalized();
    if (filled) {
      p.fillRect(r, color);
    } else {
      p.setPen(QPen(color, 0));
      p.drawRect(r);
    }
  }
  items_.push_back({filled ? DrawItem::Op::FilledBox : DrawItem::Op::Box, {x1, y1}, {x2, y2}, color, {}});
  curX_ = x2;
  curY_ = y2;
  Changed();
}

void DrawingSurface::Point(double x, double y, const QColor& color) {
  const QPointF px = ToPixels(x, y);
  const int ix = static_cast<int>(std::floor(px.x())), iy = static_cast<int>(std::floor(px.y()));
  if (image_.rect().contains(ix, iy)) image_.setPixelColor(ix, iy, color);
  items_.push_back({DrawItem::Op::Point, {x, y}, {x, y}, color, {}});
  curX_ = x;
  curY_ = y;
  Changed();
}

void DrawingSurface::SetPrintPosition(double x, double y) {
  curX_ = x;
  curY_ = y;
}

void DrawingSurface::Print(const QString& text) {
  {
    QPainter p(&image_);
    p.setFont(font_);
    p.setPen(foreColor_);
    const QPointF at = ToPixels(curX_, curY_);
    p.drawText(at + QPointF(0, QFontMetricsF(font_).ascent()), text);
  }
  // Where the text ends, its trailing blanks aside: what tests see as the text's place.
  int shown = text.size();
  while (shown > 0 && text[shown - 1].isSpace()) --shown;
  const QPointF end(curX_ + TextWidth(text.left(shown)), curY_ + TextHeight());
  items_.push_back({DrawItem::Op::Print, {curX_, curY_}, end, foreColor_, text});
  curX_ = 0;
  curY_ += TextHeight();
  setAccessibleDescription(Texts().join('\n'));
  Changed();
}

void DrawingSurface::PrintAt(double x, double y, const QString& text) {
  SetPrintPosition(x, y);
  Print(text);
}

QStringList DrawingSurface::Texts() const {
  QStringList texts;
  for (const DrawItem& item : items_)
    if (item.op == DrawItem::Op::Print) texts << item.text;
  return texts;
}

bool DrawingSurface::PrintedAt(const QString& text, double x, double y) const {
  for (const DrawItem& item : items_)
    if (item.op == DrawItem::Op::Print && item.text == text && std::abs(item.a.x() - x) < 1e-9 &&
        std::abs(item.a.y() - y) < 1e-9)
      return true;
  return false;
}

void DrawingSurface::Changed() { update(); }

void DrawingSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (image_.size() != size()) p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(rect(), image_);
}

}  // namespace velqor
