/*
 * Puts a picture of a window on one A4 page, on paper or in a PDF. PrintWindowImage asks first,
 * grabs the window's pixels, then gives the same image and millimetre rectangle to DrawPage,
 * whichever device is used. The returned outcome tells the caller which way it went, and the user
 * has already been told of a failure or of a saved file by then.
 */
#include "ui/print_window.h"

#include <QDateTime>
#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include "platform/dialogs.h"
#include "platform/system_helpers.h"
#include "platform/time_scale.h"
#include "ui/services.h"

namespace velqor {
namespace {

// False when painting cannot begin on the device or its end reports failure; the caller turns that
// into a Failed outcome.
bool DrawPage(QPrinter& printer, const QImage& image, const QRectF& placeMm) {
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                    QPageLayout::Millimeter));
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // The resolution is in dots per inch and an inch is 25.4 mm: at 1200 dots per inch a millimetre
  // is about 47.24 dots, so a left edge of 10 mm falls near dot 472.
  const double dotsPerMm = printer.resolution() / 25.4;
  const QRectF target(placeMm.left() * dotsPerMm, placeMm.top() * dotsPerMm, placeMm.width() * dotsPerMm,
                      placeMm.height() * dotsPerMm);
  // The image is stretched to fill the target, whatever the window's own proportions.
  painter.drawImage(target, image);
  return painter.end();
}

}  // namespace

PrintOutcome PrintWindowImage(Services& services, QWidget* window, const PrintRequest& request) {
  // The kind starts as Cancelled, so a refused confirmation returns it untouched.
  PrintOutcome outcome;
  if (services.dialogs->Message(window, request.confirmation, MsgButtons::OkCancel, MsgIcon::None, request.title) !=
      MsgResult::Ok)
    return outcome;
  ClearClipboard();
  // The confirmation box gone from the screen before the window is taken: a short nested
  // wait, while the window's run holds its next step (RunSession::HeldSteps).
  services.time->Wait(0.2);
  // The window as shown on screen: the platform's stand-in for Print Screen.
  const QImage image = window->grab().toImage();

  const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
  // A null info means there is no default printer, and the page goes to the PDF below.
  if (!printerInfo.isNull()) {
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    outcome.kind = DrawPage(printer, image, request.placeMm) ? PrintOutcome::Kind::Printed : PrintOutcome::Kind::Failed;
    if (outcome.kind == PrintOutcome::Kind::Failed)
      services.dialogs->Message(window, "Errore di stampa!\rVerificare la stampante.", MsgButtons::Ok,
                                MsgIcon::Exclamation, request.title);
    return outcome;
  }

  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  // The milliseconds keep two prints made within the same second from sharing a file name.
  const QString path = QDir(QString::fromStdString(services.root.DataFolder().string()))
                           .filePath("Stampa-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss-zzz") + ".pdf");
  pdf.setOutputFileName(path);
  // On failure pdfPath stays empty; the path tried appears only in the message.
  if (!DrawPage(pdf, image, request.placeMm)) {
    outcome.kind = PrintOutcome::Kind::Failed;
    services.dialogs->Message(window, "Nessuna stampante installata e impossibile salvare il file:\r" + path,
                              MsgButtons::Ok, MsgIcon::Exclamation, request.title);
    return outcome;
  }
  outcome.kind = PrintOutcome::Kind::SavedAsPdf;
  outcome.pdfPath = path;
  services.dialogs->Message(window, "Nessuna stampante installata.\rL'immagine e' stata salvata nel file:\r" + path,
                            MsgButtons::Ok, MsgIcon::Information, request.title);
  return outcome;
}

}  // namespace velqor
