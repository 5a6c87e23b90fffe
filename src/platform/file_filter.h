#pragma once
// The open dialog's type filter. The suite writes it as "Label|patterns|Label|patterns|"
// (patterns apart by spaces or semicolons, a last bar closing the list); Qt wants one
// "Label (patterns)" entry a type. Recordings may come named in any letter case
// (another program's copy, a lower-case name typed elsewhere), so every pattern is made
// to match letters in either case; the label keeps the patterns as the suite wrote them.
#include <QString>
#include <QStringList>

namespace velqor {

// "*.EGS" -> "*.[Ee][Gg][Ss]"; characters that are not letters stay as they are.
QString AnyCasePattern(const QString& pattern);

// The Qt name filters of a suite filter, one per type, in order. Each reads
// "shown label (any-case patterns)": the dialog, asked to hide the details, shows only
// the label. A label without the patterns in it gets them in parentheses.
QStringList QtNameFilters(const QString& filter);

}  // namespace velqor
