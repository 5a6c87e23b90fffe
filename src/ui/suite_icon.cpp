/*
 * Loads the icon from the program's resources once, at the first call.
 */
#include "ui/suite_icon.h"

namespace velqor {

QIcon SuiteIcon() {
  static const QIcon icon(":/icons/velquor.png");
  return icon;
}

}  // namespace velqor
