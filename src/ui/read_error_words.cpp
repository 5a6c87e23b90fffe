/*
 * Turns a ReadError into one translated sentence: the kind picks the text, and the line, the field
 * or the note numbers fill its places.
 */
#include "ui/read_error_words.h"

#include <QCoreApplication>

#include "ui/file_text.h"

namespace velqor {
namespace {
// The texts below are only marked by QT_TRANSLATE_NOOP and looked up here at run time, so their
// context must stay "ReadError" or the catalogue finds nothing.
QString Say(const char* source) { return QCoreApplication::translate("ReadError", source); }
}  // namespace

QString ReadErrorWords(const ReadError& error) {
  using Kind = ReadError::Kind;
  const QString line = QString::number(static_cast<qulonglong>(error.line));
  // Items and versions are bytes of the file; the system's reason is its own text.
  const QString field = error.kind == Kind::CannotRead ? QString::fromLocal8Bit(error.field.c_str()) : ShownText(error.field);
  switch (error.kind) {
    case Kind::None: return QString();
    case Kind::PastTheEnd: return Say(QT_TRANSLATE_NOOP("ReadError", "oltre la fine del file (riga %1)")).arg(line);
    case Kind::CannotRead:
      // Both values go into one arg call, which fills the places in a single pass: a "%2" inside
      // the field stays as it is, where chained calls would replace it.
      return Say(QT_TRANSLATE_NOOP("ReadError", "impossibile leggere il file: %1 (riga %2)")).arg(field, line);
    case Kind::NotANumber:
      return Say(QT_TRANSLATE_NOOP("ReadError", "non e' un numero: \"%1\" (riga %2)")).arg(field, line);
    case Kind::OutOfRange: return Say(QT_TRANSLATE_NOOP("ReadError", "numero fuori misura (riga %1)")).arg(line);
    case Kind::UnknownVersion:
      return Say(QT_TRANSLATE_NOOP("ReadError", "versione sconosciuta \"%1\" (riga %2)")).arg(field, line);
    case Kind::WrongVersion:
      return Say(QT_TRANSLATE_NOOP("ReadError", "versione errata \"%1\" (riga %2)")).arg(field, line);
    case Kind::WrongCount:
      return Say(QT_TRANSLATE_NOOP("ReadError", "numero di blocchi o di note errato (riga %1)")).arg(line);
    case Kind::NotANoteLine:
      return Say(QT_TRANSLATE_NOOP("ReadError", "la nota %1 di %2 non e' su una riga sua (riga %3)"))
          .arg(QString::number(error.note), QString::number(error.notes), line);
    // Leaves the switch for the general text below, where the field is the whole message.
    case Kind::Other: break;
  }
  return Say(QT_TRANSLATE_NOOP("ReadError", "%1 (riga %2)")).arg(field, line);
}

}  // namespace velqor
