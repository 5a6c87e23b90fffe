#include "test_services.h"

#include <fstream>

namespace velqor::testing {

void TestServices::WriteRootFile(const std::string& name, const std::string& content) const {
  std::ofstream(root() / name, std::ios::binary) << content;
}

}  // namespace velqor::testing
