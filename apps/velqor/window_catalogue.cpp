#include "window_catalogue.h"

namespace velqor {

void RegisterWindows(WindowRegistry& registry) {
  (void)registry;  // the working windows register here as they are built
}

}  // namespace velqor
