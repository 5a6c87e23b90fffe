#include "ui/suite_font.h"

#include "ui/geometry.h"

namespace velqor {

QStringList SuiteFamilies(const QString& family) {
  return {family, "Arial", "Liberation Sans", "Arimo"};
}

QFont SuiteFace(const QString& family, bool bold) {
  QFont f;
  f.setFamilies(SuiteFamilies(family));
  f.setStyleHint(QFont::SansSerif);
  f.setBold(bold);
#ifdef _WIN32
  // Where Liberation Sans stands in for Arial (Wine), Windows' full hinting draws the
  // capital I of its 11-pixel regular as nothing ("nstrument manual"); hinted only
  // vertically every letter keeps its stem and the lines their crisp baselines.
  f.setHintingPreference(QFont::PreferVerticalHinting);
#endif
  return f;
}

QFont SuiteFont(const QString& family, double points, bool bold) {
  QFont f = SuiteFace(family, bold);
  f.setPixelSize(PointsToPixels(points));
  return f;
}

}  // namespace velqor
