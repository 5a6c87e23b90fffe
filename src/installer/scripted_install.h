#pragma once
// The installation without a window (--yes), for scripted installs: the same steps and
// rules as the window, one line per file on the output, the reason on the error
// stream when the installation cannot start.
#include <iosfwd>

#include "installer/installer_setup.h"

namespace velqor {
class Launcher;
}

namespace velqor::installer {

// Installs, registers the five controls in turn and, for netinstall, removes the
// package files installed whole once the last control is registered. Returns 0 when
// everything succeeded, 1 when anything failed or the installation could not start.
int RunScriptedInstall(const InstallerVariant& variant, const InstallerPlatform& platform, Launcher* launcher,
                       std::ostream& out, std::ostream& err);

}  // namespace velqor::installer
