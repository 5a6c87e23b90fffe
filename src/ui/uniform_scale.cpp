#include "ui/uniform_scale.h"

#include <QFrame>
#include <QGroupBox>
#include <algorithm>
#include <cmath>

namespace velqor {
namespace {

int Scaled(int v, double f) { return static_cast<int>(std::lround(v * f)); }

QRect ScaledRect(const QRect& r, double f, QPoint offset) {
  // Edges, not sizes, are scaled: neighbours keep touching where they touched.
  const int left = Scaled(r.left(), f), top = Scaled(r.top(), f);
  const int right = Scaled(r.left() + r.width(), f), bottom = Scaled(r.top() + r.height(), f);
  return QRect(left, top, std::max(1, right - left), std::max(1, bottom - top)).translated(offset);
}

}  // namespace

bool IsPlainContainer(const QWidget* w) {
  // Any other control lays out its own parts.
  const QMetaObject* m = w->metaObject();
  return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject || m == &QGroupBox::staticMetaObject;
}

QFont ScaledFont(QFont font, double factor) {
  if (font.pixelSize() > 0)
    font.setPixelSize(std::max(1, Scaled(font.pixelSize(), factor)));
  else if (font.pointSizeF() > 0)
    font.setPointSizeF(font.pointSizeF() * factor);
  return font;
}

void UniformScale::Capture(QWidget* window, QSize designClient) {
  window_ = window;
  design_ = designClient;
  windowFont_ = window->font();
  controls_.clear();
  RecordChildren(window);
  factor_ = 1;
}

void UniformScale::RecordChildren(QWidget* parent) {
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w->isWindow() || Known(w)) continue;
    Record(w);
  }
}

void UniformScale::Record(QWidget* w) {
  controls_.push_back({w, w->geometry(), w->testAttribute(Qt::WA_SetFont), w->font()});
  if (IsPlainContainer(w)) RecordChildren(w);
}

bool UniformScale::Known(const QWidget* widget) const {
  return std::any_of(controls_.begin(), controls_.end(), [widget](const Control& c) { return c.widget == widget; });
}

double UniformScale::FactorFor(QSize client) const {
  if (design_.isEmpty()) return 1;
  return std::min(client.width() / double(design_.width()), client.height() / double(design_.height()));
}

void UniformScale::Apply(double factor, QSize client) {
  if (!window_) return;
  // Controls made since the last layout were placed at the design size.
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].widget && IsPlainContainer(controls_[i].widget)) RecordChildren(controls_[i].widget);
  RecordChildren(window_);
  factor_ = factor;
  const QPoint offset((client.width() - Scaled(design_.width(), factor)) / 2,
                      (client.height() - Scaled(design_.height(), factor)) / 2);
  window_->setFont(ScaledFont(windowFont_, factor));
  for (const Control& c : controls_) {
    if (!c.widget) continue;
    // Only the window's own controls move by the offset; a container's children are
    // placed inside it.
    const bool top = c.widget->parentWidget() == window_;
    c.widget->setGeometry(ScaledRect(c.place, factor, top ? offset : QPoint()));
    // A control with a font of its own gets its own size; the others follow the window's
    // (a font shrunk to fit its caption at another size is given back first).
    c.widget->setFont(c.ownFont ? ScaledFont(c.font, factor) : QFont());
  }
}

}  // namespace velqor
