/*
 * Builds one Tab chain for a window. Controls gathers the widgets that accept Tab, going down
 * through plain containers; SetReadingTabOrder splits them into button row and rest, sorts each by
 * position, puts the caller's first controls ahead and links neighbours in pairs. Positions are
 * read at the call, so the controls must already be in place.
 */
#include "ui/reading_order.h"

#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

#include "ui/uniform_scale.h"

namespace velqor {
namespace {

// The window's controls: its children and those of its plain containers, not the parts
// a list or an edit box is made of.
void Controls(QWidget* parent, std::vector<QWidget*>& out) {
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w->isWindow()) continue;
    if (IsPlainContainer(w)) {
      Controls(w, out);
      continue;
    }
    if (auto* bar = qobject_cast<QScrollBar*>(w); bar && bar->focusPolicy() == Qt::NoFocus)
      bar->setFocusPolicy(Qt::StrongFocus);
    // Tests the Tab bit alone: a control that takes focus only by click is left out.
    if (w->focusPolicy() & Qt::TabFocus) out.push_back(w);
  }
}

}  // namespace

void SetReadingTabOrder(QWidget* window, const std::vector<QWidget*>& first, const QWidget* buttonRow) {
  std::vector<QWidget*> controls;
  Controls(window, controls);
  // Positions are taken in window coordinates, so controls inside different containers can be
  // compared.
  auto at = [window](const QWidget* w) { return w->mapTo(window, QPoint(0, 0)); };
  std::vector<QWidget*> row, rest;
  for (QWidget* w : controls) {
    // Already placed by the caller; listing it again would link it twice.
    if (std::find(first.begin(), first.end(), w) != first.end()) continue;
    const bool inRow = buttonRow && qobject_cast<QPushButton*>(w) && buttonRow->isAncestorOf(w);
    (inRow ? row : rest).push_back(w);
  }
  std::stable_sort(row.begin(), row.end(), [&](QWidget* a, QWidget* b) { return at(a).x() < at(b).x(); });
  std::stable_sort(rest.begin(), rest.end(), [&](QWidget* a, QWidget* b) {
    const QPoint pa = at(a), pb = at(b);
    // Rows are told apart by the exact top: a control at (200, 100) comes before one at (10, 101).
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
  });
  std::vector<QWidget*> order(first.begin(), first.end());
  order.insert(order.end(), row.begin(), row.end());
  order.insert(order.end(), rest.begin(), rest.end());
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace velqor
