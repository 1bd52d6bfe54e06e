/*
 * Sets up a fresh folder and connection list for each test and collects messages, protocol and
 * trace lines in string lists. A test takes a table description from tabelleT, may alter it, and
 * gives it to oeffne, which keeps the driver and returns a reference. The driver calls back into
 * zuordnenT to move the record's integers between its byte buffer and its field list; refVon and
 * setzeRef reach Ref in that buffer directly.
 */
#pragma once
// Shared fixture of the SQLite driver tests: a scratch data folder, an own connection list,
// captured error messages and SQL-monitor lines.
#include "data/SQLiteDriverListe.h"
#include "data/dbBase_SqLite.h"
#include "data/dbMeldung.h"
#include "base/BaseHooks.h"
#include "base/ProgrammFkt.h"
#include "support/scratch.h"
#include "support/volldisk.h"

#include <gtest/gtest.h>
#include <cstring>
#include <sqlite3.h>

namespace qdtest {

// Record of the test table T: autore at 0, Ref at 4, payload after.
inline void zuordnenT(uint8_t *buf, TSqliteFelder &F, bool InBuffer, TSqLiteDriver *)
{
    // InBuffer true copies from the fields into the record, false the other way. The offsets must
    // match those in refVon and setzeRef.
    if (InBuffer) {
        const int32_t a = F.getWert(QStringLiteral("autore")).toInt();
        const int32_t r = F.getWert(QStringLiteral("Ref")).toInt();
        std::memcpy(buf, &a, 4);
        std::memcpy(buf + 4, &r, 4);
    } else {
        int32_t a, r;
        std::memcpy(&a, buf, 4);
        std::memcpy(&r, buf + 4, 4);
        // An autore of 0 goes out as a null text, whereas a Ref of 0 goes out as "0".
        F.SetWert(QStringLiteral("autore"), a ? QString::number(a) : QString());
        F.SetWert(QStringLiteral("Ref"), QString::number(r));
    }
}

inline int32_t refVon(const uint8_t *buf)
{
    int32_t r;
    std::memcpy(&r, buf + 4, 4);
    return r;
}

// Changes only bytes 4 to 7 of the driver's record, so the tests call it after Clear and before
// Add.
inline void setzeRef(TSqLiteDriver &d, int32_t ref)
{
    std::memcpy(d.getPRec(false) + 4, &ref, 4);
}

class SqliteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        liste = std::make_unique<ToSQLiteDriverListe>();
        liste->protokoll = [this](const QString &s) { protokoll << s; };
        // The setter returns the hook that was in place, which TearDown puts back.
        alterHook = qddata::setDbMeldungHook(
            [this](qddata::DbMeldungArt, const QString &t) { meldungen << t; });
        qdbase::setSQLMonitorSink([this](const QString &s) { trace << s; });
    }
    void TearDown() override
    {
        // The hooks capture this, so they are removed before the fixture goes. The drivers are
        // released before the list they were opened on.
        qdbase::setSQLMonitorSink({});
        qddata::setDbMeldungHook(alterHook);
        offen.clear();
        liste.reset();
    }

    // Table T: "autore:longint:KEY", "Ref:longint:KEY", "Rec:BLOB:", keys "autore AUTOKEY", "Ref".
    TSqliteTabelle tabelleT(const QString &name = QStringLiteral("T"), int size = 64,
                            enumTreiberTabelleGruppe slot = eTreiberTabUserDaten) const
    {
        TSqliteTabelle t;
        t.TabelleName = name;
        // The name at the end does not choose the file; the slot does, here userdaten.db.
        t.DateiPfad = dir.path() + name;
        t.TreiberTab = slot;
        t.SizeRec = size;
        t.Felder = {QStringLiteral("autore:longint:KEY"), QStringLiteral("Ref:longint:KEY"),
                    QStringLiteral("Rec:BLOB:")};
        t.Keys = {QStringLiteral("autore AUTOKEY"), QStringLiteral("Ref")};
        t.Zuordnen = zuordnenT;
        return t;
    }

    TSqLiteDriver &oeffne(const TSqliteTabelle &t)
    {
        auto d = TSqLiteDriver::oeffne(t, *liste);
        EXPECT_TRUE(d) << t.TabelleName.toStdString();
        offen.push_back(std::move(d));
        return *offen.back();
    }

    // Runs a query on its own connection to the slot's file; answers the first value.
    QString frage(const QString &datei, const QString &sql) const
    {
        sqlite3 *db = nullptr;
        // A separate read-only connection sees only committed data. If the statement fails or has
        // no row, the answer is a null text, which differs from "0".
        sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *st = nullptr;
        QString r;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            r = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return r;
    }

    QStringList traceMit(const QString &teil) const
    {
        QStringList r;
        for (const QString &s : trace)
            if (s.contains(teil))
                r << s;
        return r;
    }

    ScratchDataFolder dir;
    std::unique_ptr<ToSQLiteDriverListe> liste;
    // Holding pointers keeps each driver at its address when the vector grows, so references from
    // oeffne last until TearDown.
    std::vector<std::unique_ptr<TSqLiteDriver>> offen;
    QStringList meldungen, trace, protokoll;
    qddata::DbMeldungHook alterHook;
};

} // namespace qdtest
