/*
 * Reads a window's setup, tests its text boxes at Start and reports program faults. LoadSetup
 * keeps the port for PortNumber, which gives 1 until then. Filled and PlainName show their own
 * message and return false, so the caller only has to give up the Start. Faults caught by Reported
 * end in ReportFault, whose flag is never cleared: one box for the life of the object.
 */
#include "acquisition/acquisition_core.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>
#include <QtGlobal>

#include "platform/dialogs.h"
#include "platform/root_folder.h"
#include "platform/time_scale.h"
#include "ui/file_text.h"
#include "ui/services.h"

namespace velqor {

AcquisitionCore::AcquisitionCore(Services& services, QWidget* window) : services_(services), window_(window) {}
AcquisitionCore::~AcquisitionCore() = default;

SetupFiles AcquisitionCore::LoadSetup() {
  const SetupFiles setup = LoadSetupFiles(services_, window_);
  portNumber_ = setup.port;
  return setup;
}

bool AcquisitionCore::Filled(QLineEdit* box, const QString& message, bool focus) {
  if (!box->text().isEmpty()) return true;
  services_.dialogs->Message(window_, message);
  if (focus) box->setFocus();
  return false;
}

bool AcquisitionCore::PlainName(QLineEdit* box, bool focus) {
  // The length test counts the bytes of the name on disk, not the typed characters: 255 - 8 = 247
  // bytes pass, 248 are refused.
  const std::string name = NameOnDisk(box->text());
  const bool plain = IsPlainFileName(name);
  // Checked at Start, not found at Stop: the file system must take the name with its
  // extension and the temporary suffix the writers add while a file is being replaced.
  if (plain && name.size() <= kLongestTypedName) return true;
  services_.dialogs->Message(
      window_, plain ? QCoreApplication::translate("velqor::AcquisitionCore",
                                                   "Nome di file troppo lungo!\rScrivere un nome piu' breve.")
                     : QCoreApplication::translate("velqor::AcquisitionCore",
                                                   "Nome di file non valido!\rScrivere solo un nome, senza cartelle."));
  if (focus) box->setFocus();
  return false;
}

void AcquisitionCore::ReportFault(const char* what) {
  qWarning("Velquor: internal fault: %s", what);
  if (faultShown_) return;
  // Set before the box opens, so a second fault raised while it is still open is only logged.
  faultShown_ = true;
  services_.dialogs->Message(window_, QCoreApplication::translate("velqor::AcquisitionCore", "Errore interno del programma:\r") + QString::fromLocal8Bit(what),
                             MsgButtons::Ok, MsgIcon::Critical);
}

}  // namespace velqor
