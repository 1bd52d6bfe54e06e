#include "support/SupportPruefung.h"

#include "data/SQLiteDriverListe.h"
#include "data/dbbase.h"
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

// Opens an existing database for reading and writing; never creates one.
DbHandle oeffneVorhandene(const QString &datei, QString &fehler)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(datei).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    DbHandle h(db);
    if (rc != SQLITE_OK) {
        fehler = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("kein Speicher");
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
    const QFileInfo fi(datei);
    if (!fi.isFile())
        return enumDBPruefung::Fehlt;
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
        const QString text = QString::fromUtf8(sqlite3_errmsg(db.get()));
        sqlite3_finalize(st);
        melde(text);
        return istSperre(rc) ? enumDBPruefung::NichtGeprueft : enumDBPruefung::NichtOk;
    }
    sqlite3_finalize(st);
    return ok && zeilen > 0 ? enumDBPruefung::Ok : enumDBPruefung::NichtOk;
}

bool TDBPruefung::Sweep(const QString &datei)
{
    if (!QFileInfo(datei).isFile())
        return false;
    QString fehler;
    DbHandle db = oeffneVorhandene(datei, fehler);
    if (db) {
        char *msg = nullptr;
        if (sqlite3_exec(db.get(), "VACUUM", nullptr, nullptr, &msg) == SQLITE_OK)
            return true;
        fehler = msg ? QString::fromUtf8(msg) : QString::fromUtf8(sqlite3_errmsg(db.get()));
        sqlite3_free(msg);
    }
    melde(QStringLiteral("Bereinigung fehlgeschlagen: ") + fehler);
    return false;
}

} // namespace qdsupport
