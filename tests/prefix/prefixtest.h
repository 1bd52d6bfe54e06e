#pragma once
// Shared fixture of the prefix tests: a scratch data folder as data folder, the table layer,
// the prefix table descriptor and the call-sign analyser.
#include "data/SQLiteDriverListe.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <QFile>
#include <sqlite3.h>

namespace qdtest {

class PrefixTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qddata::startSetups();
        qddata::startDBFkt();
        qdprefix::startDatPrefix();
        qdprefix::startPrefix();
        oSetups->getDirs()->DirDaten = dir.path();
        oSetups->getDirs()->DirEinstellungen = dir.path();
    }

    void TearDown() override
    {
        sqliteDriverListe().SchliesseConnections(false);
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        qddata::stopDBFkt();
        qddata::stopSetups();
    }

    QString datenDb() const { return dir.file(QStringLiteral("daten.db")); }

    // One text column of every row of QDPREFIX, by row id.
    QStringList spalte(const QString &name) const
    {
        QStringList r;
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(datenDb()).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr);
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = "SELECT " + name.toLatin1() + " FROM QDPREFIX ORDER BY hrowID";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return r;
    }

    ScratchDataFolder dir;
};

inline QByteArray bytes(const TPrefix &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
}

} // namespace qdtest
