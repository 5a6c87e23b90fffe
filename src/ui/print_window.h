#pragma once
// Printing a picture of a window as shown, or a document's text: after the user's
// confirmation the window's image is drawn on the default printer's page at a given
// place in millimetres, or the document is laid out on as many pages as it takes. With
// no printer installed the pages go to a PDF file in the data folder, and a message
// says where it is.
#include <QCoreApplication>
#include <QRectF>
#include <QString>

class QTextDocument;
class QWidget;

namespace velqor {

struct Services;

struct PrintRequest {
  QString confirmation =
      QCoreApplication::translate("PrintWindow", "Accendere la stampante. Viene stampata l'immagine attuale.");
  QString title = QCoreApplication::translate("PrintWindow", "Printing");
  QRectF placeMm = QRectF(10, 10, 190, 145);  // left, top, width, height on an A4 page
};

struct PrintOutcome {
  enum class Kind { Cancelled, Printed, SavedAsPdf, Failed } kind = Kind::Cancelled;
  QString pdfPath;  // SavedAsPdf
};

PrintOutcome PrintWindowImage(Services& services, QWidget* window, const PrintRequest& request = PrintRequest());

// The document on A4 pages (request.placeMm unused); `window` owns the boxes.
PrintOutcome PrintTextDocument(Services& services, QWidget* window, const QTextDocument& document,
                               const PrintRequest& request);

}  // namespace velqor
