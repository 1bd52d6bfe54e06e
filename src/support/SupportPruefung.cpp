#include "support/SupportPruefung.h"

#include "base/DateiOhneLink.h"
#include "base/ProtSS.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbbase.h"
#include "data/sqlitedb.h"
#include "data/oSetups.h"
#include "support/SupportIntern.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <sqlite3.h>

namespace qdsupport {

namespace {

struct DbSchliesser
{
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbSchliesser>;

// The user's words for what the library reports; its own text only for the rare rest.
QString fehlerText(int rc, sqlite3 *db)
{
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return QStringLiteral("Die Datei ist keine Datenbank.");
    case SQLITE_CORRUPT:
        return QStringLiteral("Die Datenbank ist beschädigt.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Die Datenbank ist gesperrt. Ist Qardisto noch geöffnet?");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Die Datei kann nicht geöffnet werden.");
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return QStringLiteral("Die Datei darf nicht geändert werden (fehlende Rechte).");
    case SQLITE_IOERR:
        return QStringLiteral("Fehler beim Lesen oder Schreiben der Datei.");
    case SQLITE_FULL:
        return QStringLiteral("Der Datenträger ist voll.");
    case SQLITE_NOMEM:
        return QStringLiteral("Nicht genug Arbeitsspeicher.");
    default:
        // The engine's own words mean nothing to the user; they go to the protocol.
        Protokoll(QStringLiteral("Datenbankfehler ") + QString::number(rc) +
                  (db ? QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)) : QString()));
        return QStringLiteral("Die Datenbank meldet einen unerwarteten Fehler.");
    }
}

// Opens an existing database for reading and writing; never creates one.
DbHandle oeffneVorhandene(const QString &datei, QString &fehler)
{
    // A pipe in the place of its journal would hold the engine's first read for good.
    fehler = qdsql::nebendateiHindernis(datei);
    if (!fehler.isEmpty())
        return nullptr;
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(datei).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    DbHandle h(db);
    if (rc != SQLITE_OK) {
        fehler = fehlerText(rc, db);
        return nullptr;
    }
    // The main program may hold a lock for a moment.
    sqlite3_busy_timeout(db, 5000);
    return h;
}

bool istSperre(int rc)
{
    const int basis = rc & 0xff;
    return basis == SQLITE_BUSY || basis == SQLITE_LOCKED || basis == SQLITE_CANTOPEN ||
           basis == SQLITE_PERM || basis == SQLITE_READONLY || basis == SQLITE_IOERR ||
           basis == SQLITE_NOMEM;
}

} // namespace

QString PruefDateiPfad(enumTreiberTabelleGruppe slot, const QString &datenDir,
                       const ToSetupDirs &dirs)
{
    if (datenDir.isEmpty())
        return QString();
    // The table layer's folder of the slot, from this run's folder settings.
    ToSQLiteDriverListe liste;
    qddata::setzeOrdner(liste, dirs);
    const QString teil = intern::ordnerText(liste.GetDateiPfad(slot));
    const QString ordner = QDir::isAbsolutePath(teil) ? teil : intern::ordnerText(datenDir) + teil;
    return ordner + ToSQLiteDriverListe::GetDateiName(slot);
}

enumDBPruefung TDBPruefung::CheckOnly(const QString &datei)
{
    if (!QFileInfo::exists(datei))
        return enumDBPruefung::Fehlt;
    // A pipe, a device or a kernel entry in the file's place would hold the check for good.
    if (!qdbase::istNurDatei(datei)) {
        melde(QStringLiteral("An der Stelle der Datenbank liegt keine gewöhnliche Datei."));
        return enumDBPruefung::NichtGeprueft;
    }
    QString fehler;
    DbHandle db = oeffneVorhandene(datei, fehler);
    if (!db) {
        melde(fehler);
        return enumDBPruefung::NichtGeprueft;
    }
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &st, nullptr);
    bool ok = true;
    int32_t zeilen = 0;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW)
            break;
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        const QString zeile = t ? QString::fromUtf8(t) : QString();
        if (zeile != QLatin1String("ok")) {
            ok = false;
            if (zeilen < kMaxMeldungen)
                melde(zeile);
        }
        ++zeilen;
    }
    if (rc != SQLITE_DONE) {
        const QString text = fehlerText(rc, db.get());
        sqlite3_finalize(st);
        melde(text);
        return istSperre(rc) ? enumDBPruefung::NichtGeprueft : enumDBPruefung::NichtOk;
    }
    sqlite3_finalize(st);
    return ok && zeilen > 0 ? enumDBPruefung::Ok : enumDBPruefung::NichtOk;
}

bool TDBPruefung::Sweep(const QString &datei)
{
    if (!qdbase::istNurDatei(datei))
        return false;
    QString fehler;
    DbHandle db = oeffneVorhandene(datei, fehler);
    if (db) {
        const int rc = sqlite3_exec(db.get(), "VACUUM", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return true;
        // The database itself is open: what cannot be opened is the sweep's journal or copy.
        fehler = (rc & 0xff) == SQLITE_CANTOPEN
                     ? QStringLiteral("Eine Hilfsdatei der Datenbank kann nicht angelegt werden.")
                     : fehlerText(rc, db.get());
    }
    melde(QStringLiteral("Bereinigung fehlgeschlagen: ") + fehler);
    return false;
}

} // namespace qdsupport
