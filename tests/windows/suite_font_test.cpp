// The suite's fonts as Windows draws them: every letter and digit of each face the windows
// use leaves ink, at the sizes the windows give them.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "ui/suite_font.h"

namespace velqor {
namespace {

// The pixels a character darkens on white.
int Ink(const QFont& font, QChar c) {
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawText(QPointF(8, 30), QString(c));
  painter.end();
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += image.pixel(x, y) != qRgb(255, 255, 255);
  return dark;
}

TEST(SuiteFont, EveryLetterOfEveryFaceLeavesInk) {
  struct Face {
    const char* family;
    double points;
    bool bold;
  };
  // The menu's notes, the windows' captions and printed texts, a window drawn smaller.
  const Face faces[] = {{"Verdana", 8.25, false}, {"Verdana", 7.5, false}, {"MS Sans Serif", 8.25, true},
                        {"MS Sans Serif", 9.75, true}, {"MS Sans Serif", 8.25, false}};
  const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (const Face& f : faces) {
    const QFont font = SuiteFont(f.family, f.points, f.bold);
    QString blank;
    for (QChar c : letters)
      if (Ink(font, c) == 0) blank += c;
    EXPECT_EQ(blank.toStdString(), "") << f.family << " " << f.points << (f.bold ? " bold" : "") << " in "
                                       << QFontInfo(font).family().toStdString();
  }
}

}  // namespace
}  // namespace velqor

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
