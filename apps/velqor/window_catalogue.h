#pragma once
#include "ui/window_registry.h"

namespace velqor {
// Makes every window of the suite known to the registry by its name.
void RegisterWindows(WindowRegistry& registry);
}  // namespace velqor
