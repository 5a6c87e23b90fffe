/*
 * Keeps a drawing as a list of items in the caller's units and replays it into two images. Add
 * records each item with the font of the moment and paints it at once onto shown_, the copy at
 * screen resolution, if that still matches the control; otherwise paintEvent rebuilds the copy
 * from the list. Image renders the same items at the fixed design size when asked. Both use Paint,
 * which works in design pixels, and PrepareShown stretches these over the control. Changing the
 * pixel size or the background empties the list.
 */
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
  // Qt then does not erase the control before painting; paintEvent covers all of it with shown_.
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetTextFont("MS Sans Serif", 9.75, true);
  SetPixelSize(QSize(1, 1));
}

void DrawingSurface::SetPixelSize(QSize size) {
  // At least one pixel each way, because the text measures and PrepareShown divide by this size.
  if (size.width() < 1) size.setWidth(1);
  if (size.height() < 1) size.setHeight(1);
  if (this->size() != size) resize(size);
  pixels_ = size;
  Forget();
}

// Neither value may be zero, as ToPixels divides by them. Set the scale before drawing: items hold
// units, and what is already painted is not redone here.
void DrawingSurface::SetScale(double width, double height) {
  scaleW_ = width;
  scaleH_ = height;
}

void DrawingSurface::SetBackground(const QColor& color) {
  background_ = color;
  Forget();
}

void DrawingSurface::Forget() {
  // The two lists run in parallel, the font of item i at fonts_[i], and must be emptied together.
  items_.clear();
  fonts_.clear();
  designStale_ = true;
  if (!shown_.isNull()) shown_.fill(background_);
  Changed();
}

void DrawingSurface::SetTextFont(const QString& family, double pointSize, bool bold) {
  font_ = SuiteFace(family, bold);
  SetFontSize(pointSize);
}

// Affects later prints only, since Add stores a copy of the font with each item.
void DrawingSurface::SetFontSize(double pointSize) {
  fontPoints_ = pointSize;
  font_.setPixelSize(PointsToPixels(pointSize));
}

// With a scale 100 wide and a drawing 640 pixels wide, x = 50 lands on pixel 320.
QPointF DrawingSurface::ToPixels(double x, double y) const {
  return QPointF(x * pixels_.width() / scaleW_, y * pixels_.height() / scaleH_);
}

QPointF DrawingSurface::ToUnits(const QPointF& shown) const {
  // The drawing is shown over the whole control, whatever size the window gives it.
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

// The font is measured in design pixels and converted back: a height of 16 pixels, in a drawing of
// 480 pixels and 30 units, is 1 unit.
double DrawingSurface::TextHeight() const {
  return QFontMetricsF(font_).height() * scaleH_ / pixels_.height();
}

double DrawingSurface::TextWidth(const QString& text) const {
  return QFontMetricsF(font_).horizontalAdvance(text) * scaleW_ / pixels_.width();
}

// Moves x so that the visible part of the text stays inside; leading blanks may hang over the left
// edge. With a scale 100 wide, blanks of 5 and a word of 20, x = 90 becomes 75 and x = -10 becomes
// -5. Where the text is too wide, the left edge wins.
double DrawingSurface::InsideX(double x, const QString& text) const {
  const QString shown = text.trimmed();
  const double before = TextWidth(text.left(text.indexOf(shown)));
  x = std::min(x, scaleW_ - before - TextWidth(shown));
  return std::max(x, -before);
}

void DrawingSurface::Clear() {
  Forget();
  // Forget leaves the print position alone; only here does it return to the origin.
  curX_ = curY_ = 0;
}

void DrawingSurface::Line(double x1, double y1, double x2, double y2, const QColor& color) {
  Add({DrawItem::Op::Line, {x1, y1}, {x2, y2}, color, {}});
  curX_ = x2;
  curY_ = y2;
}

void DrawingSurface::Box(double x1, double y1, double x2, double y2, const QColor& color, bool filled) {
  Add({filled ? DrawItem::Op::FilledBox : DrawItem::Op::Box, {x1, y1}, {x2, y2}, color, {}});
  curX_ = x2;
  curY_ = y2;
}

void DrawingSurface::Point(double x, double y, const QColor& color) {
  Add({DrawItem::Op::Point, {x, y}, {x, y}, color, {}});
  curX_ = x;
  curY_ = y;
}

void DrawingSurface::SetPrintPosition(double x, double y) {
  curX_ = x;
  curY_ = y;
}

void DrawingSurface::Print(const QString& text) {
  // Where the text ends, its trailing blanks aside: what tests see as the text's place.
  int shown = text.size();
  while (shown > 0 && text[shown - 1].isSpace()) --shown;
  const QPointF end(curX_ + TextWidth(text.left(shown)), curY_ + TextHeight());
  Add({DrawItem::Op::Print, {curX_, curY_}, end, foreColor_, text});
  // The next Print starts one line lower at the left edge, even after a PrintAt further right.
  curX_ = 0;
  curY_ += TextHeight();
  setAccessibleDescription(Texts().join('\n'));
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

void DrawingSurface::Add(const DrawItem& item) {
  // Both lists must have grown before Paint runs, as it reads the item and its font by index.
  items_.push_back(item);
  fonts_.push_back(font_);
  designStale_ = true;
  if (ShownIsCurrent()) {
    QPainter p(&shown_);
    PrepareShown(p);
    Paint(p, items_.size() - 1, ShownPenWidth());
  }
  Changed();
}

void DrawingSurface::Paint(QPainter& p, std::size_t i, double penWidth) const {
  const DrawItem& item = items_[i];
  switch (item.op) {
    case DrawItem::Op::Line:
      p.setPen(QPen(item.color, penWidth));
      p.drawLine(ToPixels(item.a.x(), item.a.y()), ToPixels(item.b.x(), item.b.y()));
      break;
    case DrawItem::Op::Box:
    case DrawItem::Op::FilledBox: {
      // The corners may come in any order; normalizing avoids a negative width or height.
      const QRectF r = QRectF(ToPixels(item.a.x(), item.a.y()), ToPixels(item.b.x(), item.b.y())).normalized();
      if (item.op == DrawItem::Op::FilledBox) {
        p.fillRect(r, item.color);
      } else {
        p.setPen(QPen(item.color, penWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
      }
      break;
    }
    case DrawItem::Op::Point: {
      // The design's pixel under the point.
      const QPointF px = ToPixels(item.a.x(), item.a.y());
      const QRectF pixel(std::floor(px.x()), std::floor(px.y()), 1, 1);
      // A point on the right or bottom edge falls just outside and is dropped: x equal to the full
      // scale maps to pixel 640 of 0 to 639.
      if (QRectF(QPointF(0, 0), QSizeF(pixels_)).contains(pixel)) p.fillRect(pixel, item.color);
      break;
    }
    case DrawItem::Op::Print: {
      const QFont& font = fonts_[i];
      p.setFont(font);
      p.setPen(item.color);
      // drawText places the baseline, while a print position is the top of the line, hence the
      // added ascent.
      p.drawText(ToPixels(item.a.x(), item.a.y()) + QPointF(0, QFontMetricsF(font).ascent()), item.text);
      break;
    }
  }
}

const QImage& DrawingSurface::Image() const {
  if (designStale_ || design_.size() != pixels_) {
    design_ = QImage(pixels_, QImage::Format_RGB32);
    design_.fill(background_);
    QPainter p(&design_);
    // Width 0 is Qt's cosmetic pen, one pixel wide whatever the scaling.
    for (std::size_t i = 0; i < items_.size(); ++i) Paint(p, i, 0);
    designStale_ = false;
  }
  return design_;
}

bool DrawingSurface::ShownIsCurrent() const {
  const qreal ratio = devicePixelRatioF();
  // The size is computed just as in paintEvent, so both round alike and a fresh image counts as
  // current.
  return !shown_.isNull() && shown_.devicePixelRatio() == ratio && shown_.size() == size() * ratio;
}

void DrawingSurface::PrepareShown(QPainter& p) const {
  // The drawing's design pixels over the control's shown size, each stroke and letter
  // drawn at the screen's own pixels.
  p.scale(width() / double(pixels_.width()), height() / double(pixels_.height()));
}

double DrawingSurface::ShownPenWidth() const {
  // One design pixel wide where that is more than a screen pixel, else the thinnest line.
  const double screenPixels = devicePixelRatioF() * width() / double(pixels_.width());
  // A design 640 pixels wide shown on 1280 screen pixels gives 2, so strokes scale with it; on 800
  // it gives 1.25 and they stay hairlines.
  return screenPixels >= 1.5 ? 1.0 : 0.0;
}

void DrawingSurface::Changed() { update(); }

void DrawingSurface::paintEvent(QPaintEvent*) {
  if (!ShownIsCurrent()) {
    const qreal ratio = devicePixelRatioF();
    shown_ = QImage(size() * ratio, QImage::Format_RGB32);
    // Set before the painter is opened, so that painting uses the control's coordinates and not
    // raw image pixels.
    shown_.setDevicePixelRatio(ratio);
    shown_.fill(background_);
    QPainter p(&shown_);
    PrepareShown(p);
    const double pen = ShownPenWidth();
    for (std::size_t i = 0; i < items_.size(); ++i) Paint(p, i, pen);
  }
  QPainter p(this);
  p.drawImage(QPointF(0, 0), shown_);
}

}  // namespace velqor
