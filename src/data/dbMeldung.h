#pragma once
// How the table layer shows a database error to the user. One replaceable hook, so that
// tests can capture the messages instead of showing a box.
#include <QString>
#include <functional>

namespace qddata {

enum class DbMeldungArt {
    Einfach, // a plain message box at the default position
    Fehler   // the program's error dialog
};

using DbMeldungHook = std::function<void(DbMeldungArt art, const QString &text)>;

// Installs a hook (an empty one restores the program's own display); answers the previous one.
DbMeldungHook setDbMeldungHook(DbMeldungHook hook);
void zeigeDbMeldung(DbMeldungArt art, const QString &text);
// How many messages the table layer has shown so far in this run.
unsigned long dbMeldungZaehler();

} // namespace qddata
