/*
 * Gathers the port number and the spectral factors for a window, one file after the other, so a
 * failure of the first does not keep the second from being read. Each failure gets its own box
 * with the reader's error text, and loading goes on after it.
 */
#include "device/setup_files.h"

#include <QCoreApplication>

#include <QString>

#include "device/installation_record.h"
#include "platform/dialogs.h"
#include "ui/services.h"

namespace velqor {

SetupFiles LoadSetupFiles(Services& services, QWidget* parent) {
  SetupFiles setup;
  const RecordReading record = ReadInstallationRecord(services.root.InstallationRecord(), 3);
  if (record.result) {
    setup.port = record.record.port;
  } else if (services.dialogs) {
    // Without a dialog service the failure passes silently; the port stays 1 either way.
    services.dialogs->Message(parent,
                              QCoreApplication::translate("velqor::SetupFiles",
                                                          "File di installazione mancante o danneggiato:\r%1\r"
                                                          "Eseguire il Test porta seriale dal menu'.")
                                  .arg(QString::fromStdString(record.result.error)),
                              MsgButtons::Ok, MsgIcon::Exclamation);
  }
  // Fills setup.factors in place, unlike the port, which is copied only after a successful
  // reading.
  const FileResult factors = LoadSpectralFactors(services.root.FactorsFile(), setup.factors);
  if (!factors && services.dialogs) {
    services.dialogs->Message(parent,
                              QCoreApplication::translate("velqor::SetupFiles",
                                                          "File dei fattori di correzione mancante o danneggiato:\r%1\r"
                                                          "Lo spettro viene calcolato senza correzione.")
                                  .arg(QString::fromStdString(factors.error)),
                              MsgButtons::Ok, MsgIcon::Exclamation);
  }
  return setup;
}

}  // namespace velqor
