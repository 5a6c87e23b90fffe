/*
 * Checks that a drawing surface maps user units onto pixels, moves its print position and keeps a
 * list of what was drawn until cleared, and that twips convert to pixels.
 */
#include "ui/drawing_surface.h"

#include <gtest/gtest.h>

#include "ui/geometry.h"

namespace velqor {
namespace {

TEST(DrawingSurface, UserScaleMapsOntoPixels) {
  DrawingSurface s(nullptr, "Picture1");
  s.SetPixelSize(QSize(516, 258));
  s.SetScale(258, 258);
  s.SetBackground(Qt::white);
  s.Line(0, 128, 258, 128, Qt::red);
  EXPECT_EQ(s.Image().pixelColor(200, 128), QColor(Qt::red));
  s.Box(10, 10, 20, 20, Qt::blue, true);
  // Only x is stretched: 516 pixels over 258 units, against 258 over 258 for y. The box from x 10
  // to 20 fills pixels 20 to 40, so 30 is inside and 50 outside.
  EXPECT_EQ(s.Image().pixelColor(30, 15), QColor(Qt::blue));
  EXPECT_EQ(s.Image().pixelColor(50, 15), QColor(Qt::white));
}

TEST(DrawingSurface, PrintsAtThePrintPositionAndKeepsTheListUntilCleared) {
  DrawingSurface s(nullptr, "Picture1");
  s.SetPixelSize(QSize(258, 258));
  s.SetScale(258, 258);
  s.SetForeColor(Qt::red);
  s.Point(1, 1, Qt::white);
  s.Print("Artefatto!");
  EXPECT_TRUE(s.PrintedAt("Artefatto!", 1, 1));
  EXPECT_DOUBLE_EQ(s.CurrentX(), 0);
  EXPECT_NEAR(s.CurrentY(), 1 + s.TextHeight(), 1e-9);  // the print ends with a line break
  s.Print("next");
  EXPECT_TRUE(s.PrintedAt("next", 0, 1 + s.TextHeight()));
  EXPECT_EQ(s.Texts(), QStringList({"Artefatto!", "next"}));
  EXPECT_EQ(s.accessibleDescription(), "Artefatto!\nnext");
  ASSERT_EQ(s.Items().size(), 3u);
  // Item 0 is the point with its own white; item 1, the first print, takes the fore colour.
  EXPECT_EQ(s.Items()[1].color, QColor(Qt::red));
  s.Clear();
  EXPECT_TRUE(s.Items().empty());
  EXPECT_EQ(s.CurrentY(), 0);
}

TEST(Geometry, TwipsToPixels) {
  EXPECT_EQ(TwipsToPixels(12000), 800);
  EXPECT_EQ(TwipsRect(360, 4200, 3015, 495), QRect(24, 280, 201, 33));
  // At 15 twips a pixel the outer size is 800 x 577, and the frame takes 6 and 29.
  EXPECT_EQ(ClientSizeForOuterTwips(12000, 8655), QSize(794, 548));
}

}  // namespace
}  // namespace velqor
