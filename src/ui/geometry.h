#pragma once
// Window geometry from twips (1/1440 inch): 15 twips to a pixel at 96 dots per inch.
#include <QRect>
#include <QSize>
#include <cmath>

namespace velqor {

constexpr int kTwipsPerPixel = 15;
// The frame of a fixed single-border window with a title bar, in pixels: what the
// window's outer size in twips includes beyond its client area.
constexpr int kFrameWidthPx = 6;
constexpr int kFrameHeightPx = 29;

inline int TwipsToPixels(int twips) { return static_cast<int>(std::lround(twips / double(kTwipsPerPixel))); }
inline QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}
// Client area of a window whose outer size is given in twips.
inline QSize ClientSizeForOuterTwips(int widthTwips, int heightTwips) {
  return QSize(TwipsToPixels(widthTwips) - kFrameWidthPx, TwipsToPixels(heightTwips) - kFrameHeightPx);
}
inline int PointsToPixels(double points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

}  // namespace velqor
