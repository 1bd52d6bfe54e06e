#pragma once
// Hands a prepared message to the desktop's mail program: the helper program is looked up on
// PATH and started with an argument vector, never through a shell.
#include <QString>
#include <QStringList>

namespace qdplatform::mail {

// The full path of the named program on PATH; empty when it is not there.
QString programmPfad(const QString &name);

// Starts the named program (xdg-email by default) found on PATH with the arguments, detached;
// false when it is not found or does not start.
bool starte(const QStringList &argumente, const QString &programm = QStringLiteral("xdg-email"));

// True for one plain address local@domain: a dot-atom local part of letters, digits and the
// symbols of an atom without quotes or '%', and a domain of labels of letters, digits and '-'.
// No spaces, commas, quotes or control characters, so that no mail program reads more than
// the recipient from it.
bool istEinfacheAdresse(const QString &adresse);

} // namespace qdplatform::mail
