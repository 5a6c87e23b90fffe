#pragma once
// The suite's icon, the same as its desktop entry's, for every window.
#include <QIcon>

namespace velqor {

QIcon SuiteIcon();

}  // namespace velqor
