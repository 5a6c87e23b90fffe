#pragma once
// The two small text windows of the analysis window: the information on the
// background curve (Form10) and the EEG commentary (Form3). Plain text printed on
// the window's own retained surface, no controls, closed with the close box or Esc.
#include <QStringList>

#include "analysis/commentary.h"
#include "ui/form_window.h"

namespace velqor {

class Form10 : public FormWindow {
  Q_OBJECT
 public:
  Form10(Services& services, QWidget* owner);
  void FormLoad();
  // Its lines in the language shown.
  static QStringList Lines();
  // The outer size it is designed at, in twips.
  static constexpr int kDesignWidthTwips = 5895, kDesignHeightTwips = 3195;
};

class Form3 : public FormWindow {
  Q_OBJECT
 public:
  Form3(Services& services, QWidget* owner);
  void FormLoad();
  // The comment's ten lines in the language shown.
  static QStringList CommentLines(const CommentVerdicts& verdicts);
  // Prints the lines below whatever the window already shows.
  void PrintLines(const QStringList& lines);
};

}  // namespace velqor
