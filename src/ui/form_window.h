#pragma once
// The common shape of the suite's windows: a fixed-size window laid out in twips,
// whose own background is a retained drawing surface, with helpers that place the
// controls at their twips positions.
#include <QColor>
#include <QString>
#include <QWidget>

#include "ui/drawing_surface.h"
#include "ui/suite_font.h"

class QPushButton;
class QLabel;
class QCheckBox;
class QLineEdit;

namespace velqor {

struct Services;

class FormWindow : public QWidget {
  Q_OBJECT
 public:
  FormWindow(Services& services, const QString& name, QWidget* owner = nullptr);

  // Outer size in twips (the frame included), fixed, centred on the screen.
  void SetWindowTwips(int widthTwips, int heightTwips);
  void SetBackgroundColor(const QColor& color);
  // The window's own drawing surface, behind every control.
  DrawingSurface& Surface() { return *surface_; }
  Services& services() { return services_; }
  // The program is about to end (END, Cancel in a failure box, the session's end): the
  // window puts on disk what it holds, without asking anything and without waiting for
  // the instrument. The program ends right after.
  virtual void FinishBeforeExit() {}
  // A close was accepted but waits for the block in progress to end: the window goes
  // by itself once it has.
  virtual bool ClosingLater() const { return false; }

  QPushButton* AddButton(const QString& name, const QString& caption, int left, int top, int width, int height,
                         const QColor& background = QColor());
  // A rectangle in the units of the window's own drawing scale (set the window's
  // size and scale first): windows that lay their controls out in scale units.
  QRect UnitsRect(double left, double top, double width, double height) const;
  // Colours a button's background (the graphical button style).
  static void SetButtonColor(QPushButton* button, const QColor& color);
  QLabel* AddLabel(const QString& name, const QString& caption, int left, int top, int width, int height);
  DrawingSurface* AddPicture(const QString& name, int left, int top, int width, int height,
                             const QColor& background = Qt::white);

 protected:
  // Captions that do not fit their controls are shrunk as the window appears.
  void showEvent(QShowEvent* event) override;
  Services& services_;

 private:
  DrawingSurface* surface_;
};

}  // namespace velqor
