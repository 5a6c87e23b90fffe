#include "ui/form_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <cmath>

#include "ui/caption_fit.h"
#include "ui/geometry.h"
#include "ui/services.h"

namespace velqor {

FormWindow::FormWindow(Services& services, const QString& name, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      services_(services),
      surface_(new DrawingSurface(this, name)) {
  setObjectName(name);
  setFont(SuiteFont("MS Sans Serif", 9.75, true));
  surface_->move(0, 0);
  surface_->lower();
}

void FormWindow::SetWindowTwips(int widthTwips, int heightTwips) {
  const QSize client = ClientSizeForOuterTwips(widthTwips, heightTwips);
  setFixedSize(client);
  surface_->SetPixelSize(client);
  surface_->lower();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect avail = screen->availableGeometry();
    move(avail.center() - QPoint(client.width() / 2, client.height() / 2));
  }
}

void FormWindow::showEvent(QShowEvent* event) {
  ShrinkCaptionsToFit(this);
  QWidget::showEvent(event);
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
  if (background.isValid()) SetButtonColor(b, background);
  return b;
}

void FormWindow::SetButtonColor(QPushButton* button, const QColor& color) {
  // The graphical style: the button shows its own background colour.
  button->setProperty("backColor", color);
  button->setStyleSheet(QString("QPushButton#%1 { background-color: %2; border: 1px solid #808080; }"
                                "QPushButton#%1:pressed { border: 2px inset #404040; }")
                            .arg(button->objectName(), color.name()));
}

QRect FormWindow::UnitsRect(double left, double top, double width, double height) const {
  const double sx = surface_->width() / surface_->ScaleWidth();
  const double sy = surface_->height() / surface_->ScaleHeight();
  const int x = static_cast<int>(std::lround(left * sx)), y = static_cast<int>(std::lround(top * sy));
  return QRect(x, y, static_cast<int>(std::lround((left + width) * sx)) - x,
               static_cast<int>(std::lround((top + height) * sy)) - y);
}

QLabel* FormWindow::AddLabel(const QString& name, const QString& caption, int left, int top, int width, int height) {
  auto* l = new QLabel(caption, this);
  l->setObjectName(name);
  l->setGeometry(TwipsRect(left, top, width, height));
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

DrawingSurface* FormWindow::AddPicture(const QString& name, int left, int top, int width, int height,
                                       const QColor& background) {
  auto* p = new DrawingSurface(this, name);
  p->move(TwipsToPixels(left), TwipsToPixels(top));
  p->SetBackground(background);
  p->SetPixelSize(QSize(TwipsToPixels(width), TwipsToPixels(height)));
  return p;
}

}  // namespace velqor
