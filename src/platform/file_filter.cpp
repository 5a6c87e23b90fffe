/*
 * Turns label and pattern pairs into Qt name filters that match either letter case: "Data|*.EGS|"
 * becomes "Data (*.EGS) (*.[Ee][Gg][Ss])". QtNameFilters splits the pairs and AnyCasePattern
 * rewrites each pattern.
 */
#include "platform/file_filter.h"

#include <QRegularExpression>

namespace velqor {

QString AnyCasePattern(const QString& pattern) {
  QString out;
  bool inSet = false;  // a "[...]" the pattern already holds is left as written
  for (const QChar c : pattern) {
    if (c == '[') inSet = true;
    if (c == ']') inSet = false;
    const QChar lower = c.toLower(), upper = c.toUpper();
    // Digits, dots and stars have no second case and pass through unchanged.
    if (inSet || lower == upper) {
      out += c;
      continue;
    }
    out += '[';
    out += upper;
    out += lower;
    out += ']';
  }
  return out;
}

QStringList QtNameFilters(const QString& filter) {
  QStringList parts = filter.split('|');
  // A closing bar leaves an empty last part, which would upset the pairing.
  if (!parts.isEmpty() && parts.last().trimmed().isEmpty()) parts.removeLast();
  // A lone pattern without its label is its own label.
  if (parts.size() % 2 == 1) parts.append(parts.last());
  static const QRegularExpression apart(QStringLiteral("[\\s;]+"));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString label = parts[i].trimmed();
    const QStringList patterns = parts[i + 1].split(apart, Qt::SkipEmptyParts);
    if (patterns.isEmpty()) continue;
    QStringList anyCase;
    for (const QString& p : patterns) {
      const QString q = AnyCasePattern(p);
      // Patterns differing only in case, such as *.egs and *.EGS, become identical here and are
      // listed once.
      if (!anyCase.contains(q)) anyCase << q;
    }
    const QString written = patterns.join(' ');
    QString shown = label.isEmpty() ? written : label;
    // A label that already shows its patterns does not get them twice.
    if (!shown.contains(written)) shown += " (" + written + ")";
    filters << shown + " (" + anyCase.join(' ') + ")";
  }
  return filters;
}

}  // namespace velqor
