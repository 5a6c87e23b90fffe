#include "window_catalogue.h"

#include "device/form6.h"
#include "eeg_window/form2.h"
#include "longrec/form9.h"
#include "shell/form7.h"
#include "shell/form8.h"
#include "ui/window_registry.h"

namespace velqor {

void RegisterWindows(WindowRegistry& registry) {
  registry.Register("Form2", [](Services& services, QWidget* owner) {
    auto* window = new Form2(services, owner);
    window->FormLoad();
    return window;
  });
  registry.Register("Form9", [](Services& services, QWidget* owner) {
    auto* window = new Form9(services, owner);
    window->FormLoad();
    return window;
  });
  registry.Register("Form6", [](Services& services, QWidget* owner) { return new Form6(services, owner); });
  registry.Register("Form7", [](Services& services, QWidget* owner) {
    auto* window = new Form7(services, owner);
    window->FormLoad();
    return window;
  });
  registry.Register("Form8", [](Services& services, QWidget* owner) {
    auto* window = new Form8(services, owner);
    window->FormLoad();
    return window;
  });
}

}  // namespace velqor
