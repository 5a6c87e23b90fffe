/*
 * Reads and writes files for window tests, takes away two setup files, and checks that the message
 * boxes shown name those two in order.
 */
#include "test_services.h"

#include "common/file_io.h"

#include <fstream>

namespace velqor::testing {

std::string ReadAll(const std::filesystem::path& path) {
  std::string text;
  // EXPECT and not ASSERT, since ASSERT cannot return from a function that gives back a string.
  EXPECT_TRUE(ReadWholeFile(path, text)) << path;
  return text;
}


void TestServices::WriteRootFile(const std::string& name, const std::string& content) const {
  std::ofstream(root() / name, std::ios::binary) << content;
}

void TestServices::RemoveSetupFiles() const {
  std::filesystem::remove(services_.root.InstallationRecord());
  std::filesystem::remove(root() / "Factors.val");
}

::testing::AssertionResult TestServices::SetupFilesReported() {
  const QStringList texts = dialogs_.MessageTexts();
  // The count is checked first because the lines below index entries 0 and 1.
  if (texts.size() != 2) return ::testing::AssertionFailure() << texts.size() << " boxes shown, not 2";
  if (!texts[0].contains("INSTAL8S.VAL")) return ::testing::AssertionFailure() << "first: " << texts[0].toStdString();
  if (!texts[1].contains("Factors.val")) return ::testing::AssertionFailure() << "second: " << texts[1].toStdString();
  return ::testing::AssertionSuccess();
}

}  // namespace velqor::testing
