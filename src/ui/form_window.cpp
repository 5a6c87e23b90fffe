/*
 * Gives a window a fixed design, laid out in twips over a drawing surface, and scales that design
 * to whatever size the window takes. The size is set first and the controls are added; the first
 * show then fits the captions, captures the layout, sets the tab order and places the window. From
 * then on every resize or show applies the captured layout again. Hiding the window stores its
 * place under its object name, and the next first show of a window with that name starts from
 * there. Setting a different design size drops the capture, so the following show begins anew.
 */
#include "ui/form_window.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <cmath>

#include "ui/button_keys.h"
#include "ui/caption_fit.h"
#include "ui/geometry.h"
#include "ui/reading_order.h"
#include "ui/services.h"
#include "ui/suite_icon.h"
#include "ui/window_placement.h"

namespace velqor {
namespace {

QSize ScaledSize(QSize size, double f) {
  return QSize(static_cast<int>(std::lround(size.width() * f)), static_cast<int>(std::lround(size.height() * f)));
}

// An owned window opens on its owner's screen, others on the primary one; the result is null when
// there is no screen.
QScreen* ScreenFor(const QWidget* window) {
  if (const QWidget* owner = window->parentWidget())
    if (QScreen* s = owner->screen()) return s;
  return QGuiApplication::primaryScreen();
}

}  // namespace

FormWindow::FormWindow(Services& services, const QString& name, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
                         Qt::CustomizeWindowHint),
      services_(services),
      surface_(new DrawingSurface(this, name)) {
  setObjectName(name);
  setWindowIcon(SuiteIcon());
  InstallButtonKeys();
  setFont(SuiteFont("MS Sans Serif", 9.75, true));
  surface_->move(0, 0);
  // The surface is a sibling of the controls, so it must lie beneath them or it would cover them
  // and take their clicks.
  surface_->lower();
}

void FormWindow::SetWindowTwips(int widthTwips, int heightTwips) {
  const QSize client = ClientSizeForOuterTwips(widthTwips, heightTwips);
  surface_->SetPixelSize(client);
  surface_->lower();
  // SetPixelSize has just put the surface at its design size, so the layout for the window's
  // present size must be applied again.
  if (scale_.Captured() && scale_.DesignClient() == client) {
    // Shown before: it keeps the place and size it has.
    LayOut();
    return;
  }
  if (scale_.Captured()) {
    // This needs the old capture, so it comes before the reset; otherwise the next capture would
    // take scaled positions for the design.
    scale_.Apply(1, scale_.DesignClient());  // the controls back at their design places
    scale_ = UniformScale();
  }
  design_ = client;
  // A quarter of the design each way: 800 x 600 may shrink to 200 x 150.
  setMinimumSize(ScaledSize(client, 0.25));
  resize(client);
  if (QScreen* screen = ScreenFor(this))
    move(CentredFrame(client, FrameMargins(this), screen->availableGeometry()).topLeft());
}

void FormWindow::SetTabOrderFirst(std::vector<QWidget*> first, QWidget* buttonRow) {
  tabFirst_ = std::move(first);
  buttonRow_ = buttonRow;
  // Before the first show the order is only stored, and showEvent applies it once the controls
  // exist.
  if (scale_.Captured()) SetReadingTabOrder(this, tabFirst_, buttonRow_);
}

void FormWindow::PlaceOnScreen() {
  QScreen* screen = ScreenFor(this);
  if (!screen) return;
  const QMargins frame = FrameMargins(this);
  if (const auto place = RememberedPlaceOf(objectName())) {
    // Where the user left it, no larger than the screen it is on now.
    QScreen* on = QGuiApplication::screenAt(place->frame.center());
    const QRect avail = (on ? on : screen)->availableGeometry();
    QSize client = place->frame.marginsRemoved(frame).size();
    client = client.boundedTo(avail.marginsRemoved(frame).size());
    QRect outer(place->frame.topLeft(), client.grownBy(frame));
    // Pushes the frame back inside the available area. On a screen 1920 wide, a frame 800 wide at
    // 1500 has its right edge at 2299; moved to 1919, it starts at 1120.
    outer.moveRight(std::min(outer.right(), avail.right()));
    outer.moveBottom(std::min(outer.bottom(), avail.bottom()));
    outer.moveLeft(std::max(outer.left(), avail.left()));
    outer.moveTop(std::max(outer.top(), avail.top()));
    resize(client);
    move(outer.topLeft());
    // The normal size and position are set first, so that leaving the maximised state returns to
    // them.
    if (place->maximised) setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  const QRect avail = screen->availableGeometry();
  const QSize client = ScaledSize(design_, FitFactor(design_, frame, avail));
  resize(client);
  move(CentredFrame(client, frame, avail).topLeft());
}

void FormWindow::LayOut() {
  // Resize events also arrive while the window is being set up; until the capture they must leave
  // the controls alone.
  if (!scale_.Captured()) return;
  const double factor = scale_.FactorFor(size());
  scale_.Apply(factor, size());
  // What rounding the fonts' sizes leaves over.
  ShrinkCaptionsToFit(this, factor);
}

void FormWindow::showEvent(QShowEvent* event) {
  // Runs once for each design size, so showing a hidden window again does not move it. The
  // captions are fitted before the capture so that the captured fonts already fit, and placing
  // comes after it so that the resulting resize can be laid out.
  if (!scale_.Captured() && !design_.isEmpty()) {
    // Captions fitted at the design size, then scaled with everything else.
    ShrinkCaptionsToFit(this);
    scale_.Capture(this, design_);
    SetReadingTabOrder(this, tabFirst_, buttonRow_);
    PlaceOnScreen();
  }
  LayOut();
  // A window never given a design size is not scaled, but its captions are still fitted.
  if (!scale_.Captured()) ShrinkCaptionsToFit(this);
  QWidget::showEvent(event);
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  LayOut();
  QWidget::resizeEvent(event);
}

void FormWindow::hideEvent(QHideEvent* event) {
  // A spontaneous hide comes from the window system, as when the window is minimised, and is not a
  // place to remember.
  if (scale_.Captured() && !event->spontaneous()) {
    const bool maximised = isMaximized();
    // normalGeometry leaves the frame out while frameGeometry includes it; adding the margins
    // makes both cases store an outer rectangle, which PlaceOnScreen expects.
    const QRect frame = maximised ? normalGeometry().marginsAdded(FrameMargins(this)) : frameGeometry();
    RememberPlace(objectName(), {frame, maximised});
  }
  QWidget::hideEvent(event);
}
// Colours both the window and its surface. The surface loses its drawing in the process, so call
// this before drawing.
void FormWindow::SetBackgroundColor(const QColor& color) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, color);
  // A disabled control keeps a readable greyed caption on any background.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    pal.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  setPalette(pal);
  setAutoFillBackground(true);
  surface_->SetBackground(color);
}

QPushButton* FormWindow::AddButton(const QString& name, const QString& caption, int left, int top, int width,
                                   int height, const QColor& background) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(name);
  b->setGeometry(TwipsRect(left, top, width, height));
  // The style sheet selects the button by its object name, so the name must be set before this. An
  // invalid colour leaves the style's own look.
  if (background.isValid()) SetButtonColor(b, background);
  return b;
}

void FormWindow::SetButtonColor(QPushButton* button, const QColor& color) {
  // The graphical style: the button shows its own background colour.
  button->setProperty("backColor", color);
  // The focused button is framed in black, plainly seen on every light colour.
  button->setStyleSheet(QString("QPushButton#%1 { background-color: %2; border: 1px solid #808080; }"
                                "QPushButton#%1:focus { border: 3px solid #000000; }"
                                "QPushButton#%1:pressed { border: 2px inset #404040; }")
                            .arg(button->objectName(), color.name()));
}

QRect FormWindow::UnitsRect(double left, double top, double width, double height) const {
  // At the design size, whatever size the window is shown at.
  const double sx = surface_->Image().width() / surface_->ScaleWidth();
  const double sy = surface_->Image().height() / surface_->ScaleHeight();
  // Edges are rounded rather than sizes, so neighbours meet exactly. At 1.5 pixels a unit, units 1
  // to 2 give pixels 2 to 3 and units 2 to 3 give 3 to 5, with no gap or overlap.
  const int x = static_cast<int>(std::lround(left * sx)), y = static_cast<int>(std::lround(top * sy));
  return QRect(x, y, static_cast<int>(std::lround((left + width) * sx)) - x,
               static_cast<int>(std::lround((top + height) * sy)) - y);
}

QLabel* FormWindow::AddLabel(const QString& name, const QString& caption, int left, int top, int width, int height) {
  auto* l = new QLabel(caption, this);
  l->setObjectName(name);
  l->setGeometry(TwipsRect(left, top, width, height));
  // Wrapping also exempts the label from caption shrinking, as CaptionRoom returns -1 for it.
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

DrawingSurface* FormWindow::AddPicture(const QString& name, int left, int top, int width, int height,
                                       const QColor& background) {
  auto* p = new DrawingSurface(this, name);
  p->move(TwipsToPixels(left), TwipsToPixels(top));
  p->SetBackground(background);
  // Sizes the control and its image together; setting the geometry alone would leave the image at
  // one pixel, stretched over the control.
  p->SetPixelSize(QSize(TwipsToPixels(width), TwipsToPixels(height)));
  return p;
}

}  // namespace velqor
