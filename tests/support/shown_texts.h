#pragma once
// Every text a window shows, one per line in a fixed order: its title, each control's
// caption (by object name) and a table's column headings, then what every drawing surface of the window printed.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>
#include <algorithm>

#include "ui/drawing_surface.h"

namespace velqor::testing {

inline QStringList ShownTexts(QWidget* window) {
  QStringList lines{"title: " + window->windowTitle()};
  QList<QWidget*> controls = window->findChildren<QWidget*>();
  std::stable_sort(controls.begin(), controls.end(),
                   [](const QWidget* a, const QWidget* b) { return a->objectName() < b->objectName(); });
  for (const QWidget* c : controls) {
    QString text;
    if (auto* button = qobject_cast<const QAbstractButton*>(c)) text = button->text();
    else if (auto* label = qobject_cast<const QLabel*>(c)) text = label->text();
    else if (auto* box = qobject_cast<const QGroupBox*>(c)) text = box->title();
    else if (auto* edit = qobject_cast<const QLineEdit*>(c)) text = edit->text();
    if (!text.isEmpty()) lines << c->objectName() + ": " + text;
    if (auto* table = qobject_cast<const QTableWidget*>(c))
      for (int i = 0; i < table->columnCount(); ++i)
        if (const QTableWidgetItem* h = table->horizontalHeaderItem(i)) lines << c->objectName() + " column: " + h->text();
    if (!c->toolTip().isEmpty()) lines << c->objectName() + " tip: " + c->toolTip();
  }
  for (const DrawingSurface* s : window->findChildren<DrawingSurface*>())
    for (const QString& t : s->Texts()) lines << s->objectName() + " print: " + t;
  return lines;
}

}  // namespace velqor::testing
