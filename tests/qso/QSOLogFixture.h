/*
 * Gives a test a working logbook setup inside a scratch folder. SetUp points the logbook and temp
 * folders there, starts the project and QSO layers, opens the databases and adds one project.
 * TearDown goes the other way round: the project is released while the databases are still open,
 * and the saved services and project source return before the base fixture ends.
 */
#pragma once
// A scratch data folder with the table layer, the project and QSO descriptors and one stored
// logbook project of the family's standard format.
#include "data/tablelayer.h"
#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"

#include <QDir>

namespace qdtest {

class QSOLogTest : public TableLayerTest
{
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        ToSetupDirs &d = *oSetups->getDirs();
        d.DirLogbuch = dir.path() + "logbuch/";
        d.DirTemp = dir.path() + "tmp/";
        QDir().mkpath(d.DirLogbuch);
        QDir().mkpath(d.DirTemp);
        qdprojects::startDatProject();
        alteQuelle = qdprojects::setAktProjectQuelle(nullptr);
        qdqso::startDatQSO();
        alteDienste = qsoDienste();
        // A failure here leaves SetUp early with projekt still null; TearDown runs all the same,
        // and resetting the null pointer does nothing.
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
        projekt = neuesProjekt(QStringLiteral("Log1"), qdqso::kDateiTypStandard, "OVADEX6");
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

    std::unique_ptr<TdbProject> neuesProjekt(const QString &name, uint8_t typ, const char *prog)
    {
        auto p = std::make_unique<TdbProject>(eProjectProject, 0, eTreiberSQLite);
        p->Clear();
        p->setName(name);
        TLLogbuch LL;
        // The record is read, changed and written back whole, so fields not set here keep what
        // Clear left.
        p->getLL_(LL);
        LL.DateiTyp = typ;
        LL.Logbuchprogramm.setStr(QString::fromLatin1(prog));
        LL.ImportDatei.setStr(oSetups->getDirs()->DirLogbuch + name);
        p->setLL(LL);
        EXPECT_TRUE(p->Add());
        return p;
    }

    QString logbuchDb() const { return dir.path() + "logbuch/userlogbuch.db"; }

    QString spalte(int g) const
    {
        return projekt->GlobCNr2Feldname(g, false, feldOptionBit(eProjectFeldSQL), false, true);
    }

    std::unique_ptr<TdbProject> projekt;
    qdprojects::AktProjectQuelle alteQuelle;
    TQSODienste alteDienste;
};

} // namespace qdtest
