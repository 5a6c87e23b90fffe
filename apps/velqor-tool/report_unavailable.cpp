// velqor-tool report in a build without the Qt parts, which draw the page.
#include "commands.h"

namespace velqor {

int RunReport(const std::vector<std::string>&, std::string& error) {
  error = "report: this velqor-tool was built without the Qt parts that draw the page";
  return kExitError;
}

}  // namespace velqor
