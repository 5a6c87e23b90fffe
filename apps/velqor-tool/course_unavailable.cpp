// velqor-tool course in a build without the Qt parts, which keep the record.
#include "commands.h"

namespace velqor {

int RunCourse(const std::vector<std::string>&, std::string&, std::string& error) {
  error = "course: this velqor-tool was built without the Qt parts that keep the course record";
  return kExitError;
}

}  // namespace velqor
