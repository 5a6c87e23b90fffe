#include "window_catalogue.h"

#include "device/form6.h"
#include "ui/window_registry.h"

namespace velqor {

void RegisterWindows(WindowRegistry& registry) {
  registry.Register("Form6", [](Services& services, QWidget* owner) { return new Form6(services, owner); });
}

}  // namespace velqor
