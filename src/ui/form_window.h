#pragma once
// The common shape of the suite's windows: a window laid out in twips at one design
// size, whose own background is a retained drawing surface, with helpers that place the
// controls at their twips positions. Shown, the design is scaled as a whole to the
// window's size: down to fit the screen, up when the user enlarges the window.
#include <QColor>
#include <QString>
#include <QFont>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <utility>
#include <vector>

#include "ui/drawing_surface.h"
#include "ui/suite_font.h"
#include "ui/uniform_scale.h"

class QLabel;
class QCheckBox;
class QLineEdit;

namespace velqor {

struct Services;

class FormWindow : public QWidget {
  Q_OBJECT
 public:
  FormWindow(Services& services, const QString& name, QWidget* owner = nullptr);

  // Design outer size in twips (the frame included). The window first shows at that
  // size, or scaled down to fit the available area, centred; or where the user left it.
  void SetWindowTwips(int widthTwips, int heightTwips);
  // The factor the design is drawn at now.
  double LayoutFactor() const { return scale_.Factor(); }
  // Tab goes through `first` (the name, the subject), then the buttons of `buttonRow`
  // from left to right, then the other controls in reading order.
  void SetTabOrderFirst(std::vector<QWidget*> first, QWidget* buttonRow);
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
  // A session's file opened as the window's own "Apri File" opens the one chosen, for a
  // window that shows session files; the others do nothing. False when it was not opened.
  virtual bool OpenSessionFile(const QString& path) {
    (void)path;
    return false;
  }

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
  void resizeEvent(QResizeEvent* event) override;
  // The place is kept for the next start.
  void hideEvent(QHideEvent* event) override;
  // The window's first exposure, framed by the window manager.
  bool eventFilter(QObject* watched, QEvent* event) override;
  Services& services_;

 private:
  void PlaceOnScreen();
  // Places the window so that its frame starts at `outerTopLeft`, its client area
  // `client` large, the whole frame on the available area.
  void PlaceFrameAt(QPoint outerTopLeft, QSize client);
  void ExposedWithFrame();
  QRect AvailableFor(QPoint outerTopLeft) const;
  void LayOut();
  // One caption size across the buttons designed in one font.
  void EvenButtonCaptions(double factor);

  DrawingSurface* surface_;
  QSize design_;
  // Where the frame is wanted until the window manager has framed the window.
  QRect wantedFrame_;
  UniformScale scale_;
  std::vector<std::pair<QPointer<QPushButton>, QFont>> buttonFonts_;  // as designed
  std::vector<QWidget*> tabFirst_;
  QWidget* buttonRow_ = nullptr;
};

}  // namespace velqor
