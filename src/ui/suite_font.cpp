/*
 * Builds fonts from a family list with fallbacks, sized in pixels so that the screen's own dots
 * per inch do not change them: 8 points become 11 pixels.
 */
#include "ui/suite_font.h"

#include "ui/geometry.h"

namespace velqor {

QStringList SuiteFamilies(const QString& family) {
  return {family, "Arial", "Liberation Sans", "Arimo"};
}

QFont SuiteFont(const QString& family, double points, bool bold) {
  QFont f;
  f.setFamilies(SuiteFamilies(family));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(PointsToPixels(points));
  f.setBold(bold);
  return f;
}

}  // namespace velqor
