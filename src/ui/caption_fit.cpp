/*
 * Compares the width of a caption with the width its control leaves for it and lowers the font
 * size where the caption is too wide. ShrinkCaptionsToFit treats each control by itself, while
 * EvenCaptionSizes looks for one size that suits a set of buttons. Both stop at the same smallest
 * size, so a very long caption may still not fit. Sizes and texts must be final before either is
 * called, as nothing here follows later changes.
 */
#include "ui/caption_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>

namespace velqor {
namespace {

constexpr int kSmallestPixels = 9;

QString Caption(const QWidget* control) {
  if (const auto* b = qobject_cast<const QAbstractButton*>(control)) return b->text();
  if (const auto* l = qobject_cast<const QLabel*>(control)) return l->text();
  return {};
}

int CaptionWidthIn(const QWidget* control, const QFontMetrics& metrics) {
  QString text = Caption(control);
  text.remove('&');  // a mnemonic marker is not drawn
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

// Scale 1 gives 9 pixels and 0.75 gives 6; at 0.5 the product rounds down to 4 and the floor of 5
// applies.
int SmallestPixels(double scale) { return std::max(5, static_cast<int>(std::floor(kSmallestPixels * scale))); }

}  // namespace

int CaptionRoom(const QWidget* control) {
  QStyleOptionButton option;
  option.initFrom(control);
  if (const auto* b = qobject_cast<const QPushButton*>(control)) {
    option.text = b->text();
    const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
    // A button that opens a menu draws its arrow inside the caption's room.
    const int arrow = b->menu() ? b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, b) : 0;
    // The margin is taken off once in all, half of it for each side.
    return contents.width() - 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, b) / 2 - arrow;
  }
  if (qobject_cast<const QCheckBox*>(control))
    return control->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, control).width();
  if (qobject_cast<const QRadioButton*>(control))
    return control->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, control).width();
  if (const auto* l = qobject_cast<const QLabel*>(control)) {
    if (l->wordWrap() || l->textFormat() == Qt::RichText) return -1;
    // A negative indent is QLabel's automatic setting and counts as none.
    const int indent = l->indent() > 0 ? l->indent() : 0;
    return l->contentsRect().width() - 2 * l->margin() - indent;
  }
  return -1;
}

int CaptionWidth(const QWidget* control) { return CaptionWidthIn(control, control->fontMetrics()); }

void ShrinkCaptionsToFit(QWidget* window, double scale) {
  const int smallest = SmallestPixels(scale);
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (Caption(control).isEmpty()) continue;
    const int room = CaptionRoom(control);
    if (room < 0) continue;
    QFont font = control->font();
    // A font set in points reports no pixel size, so the size really used is looked up before
    // counting down.
    if (font.pixelSize() <= 0) font.setPixelSize(QFontInfo(font).pixelSize());
    // CaptionWidth measures in the control's own font, so each smaller size must be set on the
    // control before the next test.
    while (CaptionWidth(control) > room && font.pixelSize() > smallest) {
      font.setPixelSize(font.pixelSize() - 1);
      control->setFont(font);
    }
  }
}

void EvenCaptionSizes(const std::vector<QPushButton*>& buttons, const QFont& design, double scale) {
  const int designPixels = design.pixelSize() > 0 ? design.pixelSize() : QFontInfo(design).pixelSize();
  const int smallest = SmallestPixels(scale);
  QFont font = design;
  // The size carries over from button to button and only goes down, so it still fits the earlier
  // ones: if the first needs 14 and the second 11, all get 11.
  int size = std::max(smallest, static_cast<int>(std::lround(designPixels * scale)));
  for (const QPushButton* button : buttons) {
    const int room = CaptionRoom(button);
    if (room < 0 || button->text().isEmpty()) continue;
    for (; size > smallest; --size) {
      font.setPixelSize(size);
      if (CaptionWidthIn(button, QFontMetrics(font)) <= room) break;
    }
  }
  font.setPixelSize(size);
  // Buttons passed over in the measuring, such as those without text, get the common font too.
  for (QPushButton* button : buttons) button->setFont(font);
}

}  // namespace velqor
