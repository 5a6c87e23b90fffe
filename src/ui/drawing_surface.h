#pragma once
// A retained drawing surface: a picture box, or a window's own background. It keeps the
// list of what was drawn since the last clear (line, box, point, print) in its own user
// scale (width x height units, origin top left, y down) over a design size in pixels,
// with a print position, a text colour and a font, and offers the printed texts as its
// accessible description, one per line. The list is drawn at the size the control is
// shown at, at the screen's pixel ratio.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QPainter;

namespace velqor {

struct DrawItem {
  enum class Op { Line, Box, FilledBox, Point, Print };
  Op op;
  QPointF a;  // start, corner or print position (user units)
  QPointF b;  // end or opposite corner; for a print, the far corner of its printed characters
  QColor color;
  QString text;
};

class DrawingSurface : public QWidget {
  Q_OBJECT
 public:
  // name: the control's name (Picture1), also its accessible name.
  DrawingSurface(QWidget* parent, const QString& name);

  // Design size in pixels; the drawing is cleared to the background. Shown larger or
  // smaller, the control draws the same list at its shown size.
  void SetPixelSize(QSize size);
  void SetScale(double width, double height);
  double ScaleWidth() const { return scaleW_; }
  double ScaleHeight() const { return scaleH_; }
  void SetBackground(const QColor& color);
  QColor Background() const { return background_; }
  void SetForeColor(const QColor& color) { foreColor_ = color; }
  QColor ForeColor() const { return foreColor_; }
  // Font by family and point size; a missing family falls back to the system's sans.
  void SetTextFont(const QString& family, double pointSize, bool bold);
  void SetFontSize(double pointSize);
  double FontSize() const { return fontPoints_; }

  void Clear();
  void Line(double x1, double y1, double x2, double y2, const QColor& color);
  void Box(double x1, double y1, double x2, double y2, const QColor& color, bool filled);
  // Plots a point and moves the print position there.
  void Point(double x, double y, const QColor& color);
  void SetPrintPosition(double x, double y);
  double CurrentX() const { return curX_; }
  double CurrentY() const { return curY_; }
  // Prints at the print position in the text colour, then moves to the next line.
  void Print(const QString& text);
  // Moves the print position to (x, y), then prints.
  void PrintAt(double x, double y, const QString& text);
  // The height of one printed line in user units.
  double TextHeight() const;
  // The width of `text` printed in the current font, in user units.
  double TextWidth(const QString& text) const;
  // The print position nearest `x` at which the characters of `text` (its spaces aside)
  // lie wholly inside the surface's width.
  double InsideX(double x, const QString& text) const;

  const std::vector<DrawItem>& Items() const { return items_; }
  QStringList Texts() const;
  // True when `text` was printed at (x, y) since the last clear.
  bool PrintedAt(const QString& text, double x, double y) const;
  // The drawing at its design size.
  const QImage& Image() const;
  QSize PixelSize() const { return pixels_; }

 signals:
  // The mouse over the surface, in its user units.
  void mousePressed(double x, double y);
  void mouseMoved(double x, double y);
  void mouseReleased(double x, double y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPointF ToPixels(double x, double y) const;
  QPointF ToUnits(const QPointF& shown) const;
  void Add(const DrawItem& item);
  // Clears the list and the drawing.
  void Forget();
  // Item i in design pixels on `p`, lines `penWidth` wide.
  void Paint(QPainter& p, std::size_t i, double penWidth) const;
  bool ShownIsCurrent() const;
  void PrepareShown(QPainter& p) const;
  double ShownPenWidth() const;
  void Changed();

  QSize pixels_{1, 1};
  // The list drawn at the shown size, and on demand at the design size.
  QImage shown_;
  mutable QImage design_;
  mutable bool designStale_ = true;
  double scaleW_ = 1, scaleH_ = 1;
  double curX_ = 0, curY_ = 0;
  QColor background_ = Qt::white;
  QColor foreColor_ = Qt::black;
  QFont font_;
  double fontPoints_ = 9.75;
  std::vector<DrawItem> items_;
  std::vector<QFont> fonts_;  // each item's font (a print's)
};

}  // namespace velqor
