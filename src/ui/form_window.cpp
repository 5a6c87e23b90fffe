#include "ui/form_window.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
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
  if (scale_.Captured() && scale_.DesignClient() == client) {
    // Shown before: it keeps the place and size it has.
    LayOut();
    return;
  }
  if (scale_.Captured()) {
    scale_.Apply(1, scale_.DesignClient());  // the controls back at their design places
    scale_ = UniformScale();
  }
  design_ = client;
  setMinimumSize(ScaledSize(client, 0.25));
  resize(client);
  if (QScreen* screen = ScreenFor(this)) {
    const QMargins frame = FrameMargins(this);
    PlaceFrameAt(CentredFrame(client, frame, screen->availableGeometry()).topLeft(), client);
  }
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
  if (const auto place = RememberedPlaceOf(objectName())) {
    // Where the user left it and as large, no larger than the screen it is on now.
    const QSize client = place->client.isEmpty() ? place->frame.marginsRemoved(FrameMargins(this)).size()
                                                 : place->client.size();
    PlaceFrameAt(place->frame.topLeft(), client);
    if (place->maximised) setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  const QRect avail = screen->availableGeometry();
  const QMargins frame = FrameMargins(this);
  const QSize client = ScaledSize(design_, FitFactor(design_, frame, avail));
  PlaceFrameAt(CentredFrame(client, frame, avail).topLeft(), client);
}

QRect FormWindow::AvailableFor(QPoint outerTopLeft) const {
  QScreen* on = QGuiApplication::screenAt(outerTopLeft + QPoint(width() / 2, height() / 2));
  if (!on) on = ScreenFor(this);
  return on ? on->availableGeometry() : QRect(outerTopLeft, size());
}

void FormWindow::PlaceFrameAt(QPoint outerTopLeft, QSize client) {
  // The client place is set, not the outer one: before the window manager has framed the
  // window its frame is only known from the windows framed before, and a position taken
  // as the frame's is not kept by every platform until then. Once framed, the window is
  // put right (ExposedWithFrame).
  setGeometry(ClientPlaceInside(outerTopLeft, client, FrameMargins(this), AvailableFor(outerTopLeft)));
  wantedFrame_ = QRect(outerTopLeft, client);
}

void FormWindow::ExposedWithFrame() {
  if (wantedFrame_.isNull()) return;
  const auto frame = ShownFrameMargins(this);
  if (!frame) return;  // no window manager (yet)
  const QPoint outerTopLeft = wantedFrame_.topLeft();
  const QSize client = wantedFrame_.size();
  wantedFrame_ = QRect();
  if (isMaximized() || isFullScreen()) return;
  const QRect place = ClientPlaceInside(outerTopLeft, client, *frame, AvailableFor(outerTopLeft));
  if (place != geometry()) setGeometry(place);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose) ExposedWithFrame();
  return QWidget::eventFilter(watched, event);
}

void FormWindow::LayOut() {
  if (!scale_.Captured()) return;
  const double factor = scale_.FactorFor(size());
  scale_.Apply(factor, size());
  // What rounding the fonts' sizes leaves over.
  ShrinkCaptionsToFit(this, factor);
  EvenButtonCaptions(factor);
}

void FormWindow::EvenButtonCaptions(double factor) {
  // Buttons made since are taken in with the font they have.
  for (QPushButton* b : findChildren<QPushButton*>())
    if (std::none_of(buttonFonts_.begin(), buttonFonts_.end(), [b](const auto& known) { return known.first == b; }))
      buttonFonts_.emplace_back(b, b->font());
  std::vector<QFont> designs;
  for (const auto& [button, font] : buttonFonts_)
    if (button && std::find(designs.begin(), designs.end(), font) == designs.end()) designs.push_back(font);
  for (const QFont& design : designs) {
    std::vector<QPushButton*> alike;
    for (const auto& [button, font] : buttonFonts_)
      if (button && font == design) alike.push_back(button);
    EvenCaptionSizes(alike, design, factor);
  }
}

void FormWindow::showEvent(QShowEvent* event) {
  if (!scale_.Captured() && !design_.isEmpty()) {
    // The buttons' fonts as designed, before any is fitted; then the captions fitted at the
    // design size and scaled with everything else.
    EvenButtonCaptions(1);
    ShrinkCaptionsToFit(this);
    scale_.Capture(this, design_);
    SetReadingTabOrder(this, tabFirst_, buttonRow_);
    PlaceOnScreen();
  }
  if (QWindow* handle = windowHandle()) handle->installEventFilter(this);
  LayOut();
  if (!scale_.Captured()) {
    ShrinkCaptionsToFit(this);
    EvenButtonCaptions(1);
  }
  QWidget::showEvent(event);
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  LayOut();
  QWidget::resizeEvent(event);
}

void FormWindow::hideEvent(QHideEvent* event) {
  if (scale_.Captured() && !event->spontaneous()) {
    const bool maximised = isMaximized();
    const QRect client = maximised ? normalGeometry() : geometry();
    RememberPlace(objectName(), {client.marginsAdded(FrameMargins(this)), client, maximised});
  }
  QWidget::hideEvent(event);
}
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
  const double sx = surface_->PixelSize().width() / surface_->ScaleWidth();
  const double sy = surface_->PixelSize().height() / surface_->ScaleHeight();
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
