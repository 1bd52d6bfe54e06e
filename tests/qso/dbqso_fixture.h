#pragma once
// Fixture of the QSO table tests: a scratch data folder with logbook and temporary folders,
// the project and QSO table descriptors, and a stored project of the standard format.
#include "data/dbbase.h"
#include "data/tablelayer.h"
#include "isam/IsamTabellen.h"
#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"

#include <QDir>
#include <functional>
#include <sqlite3.h>

namespace qdtest {

inline QStringList sqlListe(const QString &datei, const QString &sql)
{
    QStringList r;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    const QByteArray s = sql.toUtf8();
    if (sqlite3_prepare_v2(db, s.constData(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

class QSOTabelleTest : public TableLayerTest
{
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        ToSetupDirs &d = *oSetups->getDirs();
        d.DirLogbuch = dir.path() + "logbuch/";
        d.DirTemp = dir.path() + "tmp/";
        QDir().mkpath(d.DirLogbuch);
        qdprojects::startDatProject();
        alteQuelle = qdprojects::setAktProjectQuelle(nullptr);
        qdqso::startDatQSO();
        alteDienste = qsoDienste();
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
        projekt = neuesProjekt(QStringLiteral("Log1"));
    }

    void TearDown() override
    {
        projekt.reset();
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
        qdqso::stopDatQSO();
        qsoDienste() = alteDienste;
        qdprojects::setAktProjectQuelle(std::move(alteQuelle));
        qdprojects::stopDatProject();
        TableLayerTest::TearDown();
    }

    // The SQLite driver behind a QSO table; null on another engine.
    static TSqLiteDriver *treiber(TdbQSO &q)
    {
        TdbTreiber *t = q.getDB();
        return t ? t->SqLiteTreiber : nullptr;
    }

    // A stored logbook project of the family's standard format.
    std::unique_ptr<TdbProject> neuesProjekt(const QString &name)
    {
        return neuesProjekt(name, [&](TLLogbuch &LL) {
            LL.DateiTyp = qdqso::kDateiTypStandard;
            LL.ImportDatei.setStr(oSetups->getDirs()->DirLogbuch + name);
        });
    }

    // A stored logbook project whose log settings the caller sets.
    std::unique_ptr<TdbProject> neuesProjekt(const QString &name,
                                             const std::function<void(TLLogbuch &)> &setze,
                                             enumProject typ = eProjectProject)
    {
        auto p = std::make_unique<TdbProject>(typ, 0, eTreiberSQLite);
        p->Clear();
        p->setName(name);
        TLLogbuch LL;
        p->getLL_(LL);
        setze(LL);
        p->setLL(LL);
        EXPECT_TRUE(p->Add());
        return p;
    }

    // A stored foreign log of the given file kind whose record does not give its columns:
    // CALL, QSO_DATE, MODE and BAND separated by ';', the call in the first.
    std::unique_ptr<TdbProject> fremdesProjekt(const QString &name, uint8_t dateiTyp)
    {
        return neuesProjekt(name, [dateiTyp](TLLogbuch &LL) {
            LL.DateiTyp = dateiTyp;
            LL.Trennz = ';';
            LL.RufZNr = 1;
            const char *namen[] = {"CALL", "QSO_DATE", "MODE", "BAND"};
            for (int i = 0; i < 4; ++i) {
                LL.DBBlock[i].s.setStr(QString::fromLatin1(namen[i]));
                LL.DBBlock[i].anz = uint8_t(i == 3 ? 40 : 10);
            }
        });
    }

    QString logbuchDb() const { return dir.path() + "logbuch/userlogbuch.db"; }

    std::unique_ptr<TdbProject> projekt;
    qdprojects::AktProjectQuelle alteQuelle;
    TQSODienste alteDienste;
};

// The SQL column name of a global column of the project.
inline QString sqlName(TdbProject &p, int g)
{
    return p.GlobCNr2Feldname(g, false, feldOptionBit(eProjectFeldSQL), false, true);
}

} // namespace qdtest
