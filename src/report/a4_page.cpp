/*
 * Sets up a painter on a PDF writer or a 150 dpi image, lets the caller's function draw in the
 * same 2100 x 2970 units on either, and leaves the encoded bytes in the caller's array.
 */
#include "report/a4_page.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>

namespace velqor {

bool RenderA4Page(bool pdf, const std::function<void(QPainter&)>& draw, QByteArray& page) {
  QBuffer buffer(&page);
  buffer.open(QIODevice::WriteOnly);
  if (pdf) {
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    writer.setCreator("Velquor");
    QPainter p;
    if (!p.begin(&writer)) return false;
    p.setViewport(0, 0, writer.width(), writer.height());
    p.setWindow(0, 0, kA4Width, kA4Height);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return p.end();
  }
  QImage image(1240, 1754, QImage::Format_RGB32);
  // 150 dots per inch over 0.0254 m is 5905.5, rounded to 5906 dots per metre.
  image.setDotsPerMeterX(5906);
  image.setDotsPerMeterY(5906);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.setWindow(0, 0, kA4Width, kA4Height);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw(p);
  }
  return image.save(&buffer, "PNG");
}

}  // namespace velqor
