#pragma once
// What the installer tests share: temporary package, medium, root and desktop folders,
// the Linux platform pointed at them, and small file helpers.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "installer/form1.h"
#include "test_services.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace velqor::installer {
namespace fs = std::filesystem;

inline const QString kCopyError = "Si e' verificato un errore non identificato!\rE' tuttavia possibile continuare premendo OK";

inline void Write(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file under a folder, as paths relative to it.
inline std::set<std::string> Tree(const fs::path& folder) {
  std::set<std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files.insert(fs::relative(e.path(), folder).generic_string());
  return files;
}

class InstallerTest : public ::testing::Test {
 protected:
  fs::path Scratch(const char* name) const { return fs::path(scratch_.path().toStdString()) / name; }
  fs::path Root() const { return Scratch("VELQOR"); }
  fs::path Package() const { return Scratch("package"); }
  fs::path Medium() const { return Scratch("cd") / "VELQOR"; }
  fs::path Desktop() const { return Scratch("Desktop"); }

  // The Linux platform, every folder temporary.
  InstallerPlatform Platform(const InstallerVariant& variant) const {
    InstallerPlatform p;
    p.root = Root();
    p.source = variant.fromPackageFolder ? Package() : Medium();
    p.userDesktop = Desktop();
    fs::create_directories(Desktop());
    p.shortcutName = "velqor.desktop";
    p.shortcutOptional = true;
    return p;
  }

  // Runs Start1 and returns what Picture1 showed at every pause.
  QStringList Install(Form1& form) {
    QStringList shown;
    const auto c = QObject::connect(form.Timer1(), &QTimer::timeout, [&] {
      if (!form.Picture1()->Texts().isEmpty()) shown << form.Picture1()->Texts().join('|');
    });
    form.Start1Click();
    QObject::disconnect(c);
    return shown;
  }

  // A package with its manifest; `more` are listed in the manifest as well.
  void WritePackage(const std::vector<std::string>& more = {}) const {
    std::string manifest = "# the files of the package\n";
    for (const char* name : {"a.wav", "b.jpg", "report.egs", "x.fed", "a.cyb", "Manualm1.rtf", "MSCOMM32.OCX",
                             "velqor.desktop", "netinstall"}) {
      Write(Package() / name, std::string("contents of ") + name);
      manifest += std::string(name) + "\r\n";
    }
    for (const std::string& name : more) manifest += name + "\n";
    Write(Package() / "PACKAGE.LST", manifest);
  }

  // The manifest of a package folder: every name given.
  void WriteManifest(const fs::path& folder, const std::vector<std::string>& names) const {
    std::string manifest;
    for (const std::string& name : names) manifest += name + "\n";
    Write(folder / "PACKAGE.LST", manifest);
  }

  testing::TestServices t;
  QTemporaryDir scratch_;
};

}  // namespace velqor::installer
