/*
 * Brings database messages to the user, or collects them while a write is running. zeigeDbMeldung
 * turns the raw text into user wording and gives it to the hook if one is set, else to the general
 * message display. DbMeldungenHalten puts itself in as that hook for its lifetime and later passes
 * the texts on or drops them. ganzOderGarNicht combines this with a transaction: messages go out
 * after the commit, while a failure yields one cause. Hook, counter and nesting depth are shared
 * by the whole process.
 */
#include "data/dbMeldung.h"

#include "base/ProtSS.h"
#include "base/Seam.h"
#include "base/Sprache.h"
#include "base/ssMeldung.h"
#include "data/dbBase_SqLite.h"
#include "data/dbbase.h"
#include "data/sqlitedb.h"

#include <utility>

namespace qddata {

namespace {
qdbase::Seam<void(DbMeldungArt, const QString &)> &hook()
{
    static qdbase::Seam<void(DbMeldungArt, const QString &)> h;
    return h;
}

unsigned long &zaehler()
{
    static unsigned long z = 0;
    return z;
}

int &halter()
{
    static int n = 0;
    return n;
}
} // namespace

DbMeldungHook setDbMeldungHook(DbMeldungHook h)
{
    return hook().set(std::move(h));
}

QString dbNutzerText(const QString &roh)
{
    // A cause the user can act on (a full disk, a failing disk ...) is told in its German words
    // alone; the table's name and the engine's own text go to the protocol.
    const QString erklaerung = qdsql::erklaerungIn(roh);
    if (erklaerung.isEmpty())
        return roh;
    const QString text = Sprachtext(erklaerung) + QLatin1Char('.');
    // The raw text is logged only if the user sees something else, since otherwise nothing would
    // be lost.
    if (text != roh)
        Protokoll(QStringLiteral("Datenbankfehler: ") + roh);
    return text;
}

void zeigeDbMeldung(DbMeldungArt art, const QString &roh)
{
    // Counts before the hook decides, so a held message counts too, and once more when it is
    // passed on.
    ++zaehler();
    const QString text = dbNutzerText(roh);
    if (hook()) {
        hook()(art, text);
        return;
    }
    qdbase::zeigeMeldung(art == DbMeldungArt::Fehler ? qdbase::MeldungArt::Fehler
                                                     : qdbase::MeldungArt::Einfach,
                         text);
}

unsigned long dbMeldungZaehler()
{
    return zaehler();
}

// The hook keeps a pointer to this object, which must therefore stay in place while it lives.
// Nested holders have to end in reverse order, because each restores the hook it found. tiefe_
// takes the count before the increase: 0 for the outermost, 1 for the next.
DbMeldungenHalten::DbMeldungenHalten()
    : alt_(setDbMeldungHook([this](DbMeldungArt art, const QString &t) {
          texte_.push_back({art, t});
      })),
      tiefe_(halter()++)
{
}

DbMeldungenHalten::~DbMeldungenHalten()
{
    --halter();
    setDbMeldungHook(alt_);
}

bool DbMeldungenHalten::aussenGehalten() const
{
    return tiefe_ > 0;
}

QString DbMeldungenHalten::erste() const
{
    return texte_.isEmpty() ? QString() : texte_.first().second;
}

bool DbMeldungenHalten::datentraegerVoll() const
{
    // the table layer's German text of SQLITE_FULL
    for (const auto &t : texte_)
        if (t.second.contains(QStringLiteral("Datenträger ist voll")))
            return true;
    return false;
}

QString DbMeldungenHalten::ursache() const
{
    return datentraegerVoll() ? Sprachtext(QStringLiteral("der Datenträger ist voll")) : erste();
}

QString DbMeldungenHalten::grund() const
{
    if (datentraegerVoll())
        return Sprachtext(QStringLiteral("Der Datenträger ist voll"));
    // a write the database gave up by itself follows from a cause named beside it, if any
    const QString aufgegeben =
        QStringLiteral("Die Datenbank hat den Schreibvorgang von sich aus abgebrochen");
    bool nurAufgegeben = false;
    // An abort is remembered but does not end the search. With an abort followed by a disk error,
    // the disk error is returned; with the abort alone, the abort; without a known cause, an empty
    // text.
    for (const auto &t : texte_)
        if (const QString e = qdsql::erklaerungIn(t.second); e == aufgegeben)
            nurAufgegeben = true;
        else if (!e.isEmpty())
            return Sprachtext(e);
    return nurAufgegeben ? Sprachtext(aufgegeben) : QString();
}

void DbMeldungenHalten::weitergeben()
{
    // The earlier hook must be back first, or zeigeDbMeldung would put the texts into this object
    // again. Later messages are no longer held either.
    setDbMeldungHook(alt_);
    const auto texte = std::exchange(texte_, {});
    for (const auto &[art, t] : texte)
        zeigeDbMeldung(art, t);
}

void DbMeldungenHalten::ersteWeitergeben()
{
    if (texte_.size() > 1)
        texte_.erase(texte_.begin() + 1, texte_.end());
    weitergeben();
}

void DbMeldungenHalten::verwerfen()
{
    texte_.clear();
}

bool ganzOderGarNicht(TdbBase &db, const std::function<bool(QString &)> &schreibe,
                      QString &grund, const QString &protokoll)
{
    grund.clear();
    DbMeldungenHalten meldungen;
    QString ausnahme, eigener;
    try {
        TdbTreiber *tr = db.getDB();
        qdsql::Connection *con =
            tr && tr->SqLiteTreiber ? tr->SqLiteTreiber->getConnection() : nullptr;
        if (!con)
            throw qdsql::DbError(QStringLiteral("Die Datenbankdatei kann nicht geöffnet werden"));
        qdsql::Transaction t(*con);
        // The empty error only serves to leave the block before the commit; the cause is in
        // eigener.
        if (!schreibe(eigener))
            throw qdsql::DbError(QString());
        t.commit();
        meldungen.weitergeben();
        return true;
    } catch (const std::exception &e) {
        ausnahme = QString::fromUtf8(e.what());
    }
    // A full disk or a failing one as the database told it, else the step's own cause.
    grund = meldungen.grund();
    if (grund.isEmpty())
        grund = eigener;
    if (grund.isEmpty() && !qdsql::erklaerungIn(ausnahme).isEmpty())
        grund = Sprachtext(qdsql::erklaerungIn(ausnahme));
    if (grund.isEmpty())
        grund = Sprachtext(QStringLiteral("Die Datenbank meldet einen Schreibfehler"));
    if (!ausnahme.isEmpty())
        Protokoll(protokoll + ausnahme);
    // The caller gets the cause in grund, so the held messages are dropped and not shown as well.
    meldungen.verwerfen();
    return false;
}

} // namespace qddata
