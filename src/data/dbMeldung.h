#pragma once
// How the table layer shows a database error to the user. One replaceable hook, so that
// tests can capture the messages instead of showing a box.
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class TdbBase;

namespace qddata {

enum class DbMeldungArt {
    Einfach, // a plain message box at the default position
    Fehler   // the program's error dialog
};

using DbMeldungHook = std::function<void(DbMeldungArt art, const QString &text)>;

// Installs a hook (an empty one restores the program's own display); answers the previous one.
DbMeldungHook setDbMeldungHook(DbMeldungHook hook);
// Shows a table-layer message; a text that holds a known cause (qdsql::erklaerungIn) is shown
// as that German cause alone.
void zeigeDbMeldung(DbMeldungArt art, const QString &text);
// The text a user sees for a database error text: a known cause alone, in its German words
// with a full stop (the table's name and the engine's text go to the protocol); any other text
// as it is.
QString dbNutzerText(const QString &roh);
// How many messages the table layer has shown so far in this run.
unsigned long dbMeldungZaehler();

// Holds back the table layer's messages while it lives, so that a failed run is told in one
// message; the previous hook is back when it ends or passes the messages on.
class DbMeldungenHalten
{
public:
    DbMeldungenHalten();
    ~DbMeldungenHalten();
    DbMeldungenHalten(const DbMeldungenHalten &) = delete;
    DbMeldungenHalten &operator=(const DbMeldungenHalten &) = delete;

    // The first message held back, empty when none.
    QString erste() const;
    // Whether a message held back tells a full disk.
    bool datentraegerVoll() const;
    // The cause for the run's one message: a full disk in plain words, else the first message.
    QString ursache() const;
    // The cause in plain German words (a full disk first), without the table layer's names;
    // empty when no message held back tells a known one.
    QString grund() const;
    // Shows what was held back; later messages are shown at once.
    void weitergeben();
    // Shows the first message held back only: the others followed from the same cause.
    void ersteWeitergeben();
    // Drops what was held back.
    void verwerfen();
    // Whether another holder, outside this one, collects the messages of a larger run.
    bool aussenGehalten() const;

private:
    QList<QPair<DbMeldungArt, QString>> texte_;
    DbMeldungHook alt_;
    int tiefe_ = 0; // holders alive when this one began
};

// Runs schreibe in one transaction on db's database: all it writes is stored, or nothing.
// schreibe answers false when a write failed (and may name the cause in its argument). False
// when nothing was stored; grund then holds the cause in German words, without the engine's
// text or a table's name (that goes to the protocol after protokoll). The table layer's own
// messages are held back meanwhile, so that the caller tells a failure once.
bool ganzOderGarNicht(TdbBase &db, const std::function<bool(QString &)> &schreibe,
                      QString &grund, const QString &protokoll);

} // namespace qddata
