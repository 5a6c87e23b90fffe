#pragma once
// The suite's fonts: the families the windows name (old Windows families such as
// "MS Sans Serif") where the system has them, otherwise a sans of the same widths.
#include <QFont>
#include <QString>
#include <QStringList>

namespace velqor {

// The family named first, then the sans whose widths the layouts were made with:
// Arial, or the metric-compatible Liberation Sans or Arimo that Debian packages.
QStringList SuiteFamilies(const QString& family);

// The families of `family` (SuiteFamilies), bold or not, drawn as every window draws
// its texts; no size set.
QFont SuiteFace(const QString& family, bool bold);

// A font as the windows name it, size in points, at 96 pixels an inch.
QFont SuiteFont(const QString& family, double points, bool bold);

}  // namespace velqor
