/*
 * Rebuilds a read document in a Qt text document through a single moving cursor, making one text
 * block of each paragraph and inserting its runs in order, each with its own character format.
 */
#include "shell/rtf_text_document.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace velqor {
namespace {

Qt::Alignment AlignmentOf(RtfAlignment a) {
  switch (a) {
    case RtfAlignment::Centre: return Qt::AlignHCenter;
    case RtfAlignment::Right: return Qt::AlignRight;
    case RtfAlignment::Justified: return Qt::AlignJustify;
    case RtfAlignment::Left: break;
  }
  return Qt::AlignLeft;
}

}  // namespace

void FillTextDocument(const RtfDocument& rtf, QTextDocument* document) {
  document->clear();
  QTextCursor cursor(document);
  bool first = true;
  for (const RtfParagraph& paragraph : rtf.paragraphs) {
    QTextBlockFormat block;
    block.setAlignment(AlignmentOf(paragraph.alignment));
    // A cleared document still holds one empty block, so the first paragraph formats that block;
    // inserting one here would leave a blank line on top.
    if (first) {
      cursor.setBlockFormat(block);
      first = false;
    } else {
      cursor.insertBlock(block);
    }
    for (const RtfRun& run : paragraph.runs) {
      QTextCharFormat format;
      format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
      format.setFontItalic(run.italic);
      format.setFontUnderline(run.underline);
      format.setFontPointSize(run.halfPoints / 2.0);
      const size_t colour = static_cast<size_t>(run.colour);
      // A negative index becomes a huge size_t and fails the bound check, so it leaves the default
      // colour just as 0 does.
      if (colour > 0 && colour < rtf.colours.size() && !rtf.colours[colour].automatic) {
        const RtfColour& c = rtf.colours[colour];
        format.setForeground(QColor(c.red, c.green, c.blue));
      }
      QString text = QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size()));
      // A '\n' given to insertText would start a new block; the line separator keeps the break
      // inside this one.
      text.replace(QChar('\n'), QChar::LineSeparator);
      cursor.insertText(text, format);
    }
  }
}

}  // namespace velqor
