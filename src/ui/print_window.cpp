/*
 * Prints either a picture of a window or a text document through one shared path. Each entry point
 * asks for confirmation, then hands over a drawing callback that is run on the default printer or,
 * without one, on a PDF printer. The callback's result decides the outcome and the message shown.
 */
#include "ui/print_window.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QWidget>
#include <functional>

#include "platform/dialogs.h"
#include "platform/system_helpers.h"
#include "platform/time_scale.h"
#include "ui/services.h"

namespace velqor {
namespace {

// The image is stretched to fill the rectangle, so its proportions follow `placeMm` and not the
// window.
bool DrawPage(QPrinter& printer, const QImage& image, const QRectF& placeMm) {
  // Full page puts the origin at the paper's corner, so the millimetres count from the edge of the
  // sheet and not from the printable area.
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                    QPageLayout::Millimeter));
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // Resolution is in dots per inch: at 600 it gives about 23.6 dots per mm, so a left edge of 10
  // mm falls near dot 236.
  const double dotsPerMm = printer.resolution() / 25.4;
  const QRectF target(placeMm.left() * dotsPerMm, placeMm.top() * dotsPerMm, placeMm.width() * dotsPerMm,
                      placeMm.height() * dotsPerMm);
  painter.drawImage(target, image);
  return painter.end();
}

// The pages drawn by `draw` on the default printer, or into a PDF in the data folder
// when there is none; `savedText` says what the PDF holds.
PrintOutcome PrintOrSaveAsPdf(Services& services, QWidget* window, const PrintRequest& request,
                              const QString& savedText, const std::function<bool(QPrinter&)>& draw) {
  PrintOutcome outcome;
  const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
  if (!printerInfo.isNull()) {
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    // A failure here is reported and returned; the PDF is used only when no default printer
    // exists, not as a second try.
    outcome.kind = draw(printer) ? PrintOutcome::Kind::Printed : PrintOutcome::Kind::Failed;
    if (outcome.kind == PrintOutcome::Kind::Failed)
      services.dialogs->Message(
          window, QCoreApplication::translate("PrintWindow", "Errore di stampa!\rVerificare la stampante."),
          MsgButtons::Ok, MsgIcon::Exclamation, request.title);
    return outcome;
  }

  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  // Milliseconds in the name keep apart prints made within the same second.
  const QString path = QDir(QString::fromStdString(services.root.DataFolder().string()))
                           .filePath("Stampa-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss-zzz") + ".pdf");
  pdf.setOutputFileName(path);
  if (!draw(pdf)) {
    outcome.kind = PrintOutcome::Kind::Failed;
    services.dialogs->Message(
        window,
        QCoreApplication::translate("PrintWindow", "Nessuna stampante installata e impossibile salvare il file:\r%1")
            .arg(path),
        MsgButtons::Ok, MsgIcon::Exclamation, request.title);
    return outcome;
  }
  outcome.kind = PrintOutcome::Kind::SavedAsPdf;
  outcome.pdfPath = path;
  // Both texts go in with one `arg` call, so a percent sign followed by a digit in the first is
  // not taken for a place to fill.
  services.dialogs->Message(
      window, QCoreApplication::translate("PrintWindow", "Nessuna stampante installata.\r%1\r%2").arg(savedText, path),
      MsgButtons::Ok, MsgIcon::Information, request.title);
  return outcome;
}

bool Confirmed(Services& services, QWidget* window, const PrintRequest& request) {
  return services.dialogs->Message(window, request.confirmation, MsgButtons::OkCancel, MsgIcon::None,
                                   request.title) == MsgResult::Ok;
}

}  // namespace

// A refusal returns the default outcome, Cancelled, before the clipboard is touched. The picture
// is taken once, ahead of the choice between printer and PDF, and the callback may hold it by
// reference because it runs before this function returns.
PrintOutcome PrintWindowImage(Services& services, QWidget* window, const PrintRequest& request) {
  if (!Confirmed(services, window, request)) return {};
  ClearClipboard();
  // The confirmation box gone from the screen before the window is taken: a short nested
  // wait, while the window's run holds its next step (RunSession::HeldSteps).
  services.time->Wait(0.2);
  // The window as shown on screen: the platform's stand-in for Print Screen.
  const QImage image = window->grab().toImage();
  const QString saved = QCoreApplication::translate("PrintWindow", "L'immagine e' stata salvata nel file:");
  return PrintOrSaveAsPdf(services, window, request, saved,
                          [&](QPrinter& printer) { return DrawPage(printer, image, request.placeMm); });
}

PrintOutcome PrintTextDocument(Services& services, QWidget* window, const QTextDocument& document,
                               const PrintRequest& request) {
  if (!Confirmed(services, window, request)) return {};
  const QString saved = QCoreApplication::translate("PrintWindow", "Il testo e' stato salvato nel file:");
  return PrintOrSaveAsPdf(services, window, request, saved, [&](QPrinter& printer) {
    // Left, top, right and bottom margins leave 180 by 257 mm of the A4 sheet for text; they are
    // set before printing because the pages are laid out from them.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 10, 20),
                                      QPageLayout::Millimeter));
    // This call returns nothing, so success has to be judged afterwards.
    document.print(&printer);
    // A printer or file that failed says so in its state; a PDF must also be there.
    if (printer.printerState() == QPrinter::Error) return false;
    // An empty output name means a real printer, where there is no file to check.
    return printer.outputFileName().isEmpty() || QFileInfo(printer.outputFileName()).size() > 0;
  });
}

}  // namespace velqor
