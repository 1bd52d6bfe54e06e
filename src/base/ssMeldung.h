#pragma once
// The one way the file services show a message to the user: the dialog facade on a screen,
// the terminal without one. Tests replace the display to capture the texts.
#include <QString>
#include <functional>

namespace qdbase {

enum class MeldungArt
{
    Fehler,      // error notice; the answer is ignored
    Einfach,     // plain message box; the answer is ignored
    JaNeinFrage, // yes/no question; true for yes
};

using MeldungAnzeige = std::function<bool(MeldungArt art, const QString &text)>;

// Installs a display and answers the previous one; an empty function restores the default
// (the dialog facade on a real screen, a warning on the terminal otherwise, answering no).
MeldungAnzeige setzeMeldungAnzeige(MeldungAnzeige anzeige);
bool zeigeMeldung(MeldungArt art, const QString &text);

// The cause of a failed file call (its errno) in plain German words, without a full stop, for
// the one message a failed command gives; never the system's own text. A full disk and a read
// or write error use the words the database layer gives its own errors.
QString dateiFehlerGrund(int fehlerNr);

// A cause as it stands inside a sentence, in brackets: a leading article or pronoun in lower
// case ("der Datenträger ist voll"); a leading noun ("Lese- oder Schreibfehler …") stays.
QString grundImSatz(const QString &grund);

// " (cause)" for the end of a clause, or nothing when there is no cause.
QString grundInKlammern(const QString &grund);

} // namespace qdbase
