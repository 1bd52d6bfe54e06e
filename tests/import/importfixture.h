#pragma once
// Fixture of the import tests: the QSO table fixture with the import descriptors and facade
// started, the import services restored after each test, and a stored label row.
#include "import/ImportFkt.h"
#include "import/dbImport.h"
#include "import/dbImporteinstellung.h"
#include "qso/dbqso_fixture.h"

#include <QFile>

namespace qdtest {

class ImportTest : public QSOTabelleTest
{
protected:
    void SetUp() override
    {
        QSOTabelleTest::SetUp();
        qdimport::startImportFkt();
        alteDienste = importDienste();
        // the notices of a run are collected, never shown
        importDienste().Meldung = [this](const QString &u, const QString &t) {
            meldungen << u + QStringLiteral(": ") + t;
        };
    }

    void TearDown() override
    {
        importDienste() = alteDienste;
        label.reset();
        qdimport::stopImportFkt();
        QSOTabelleTest::TearDown();
    }

    // A stored label row whose log settings the caller sets.
    void neuesLabel(const std::function<void(TLLogbuch &)> &setze = [](TLLogbuch &) {})
    {
        label = neuesProjekt(QStringLiteral("Label1"), setze, eProjectLabel);
    }

    // The label row as stored now.
    TLLogbuch gespeichert() const
    {
        TdbProject p(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(p.FindWithHauptKeyStr(label->getHauptKeyStr()));
        TLLogbuch LL;
        p.getLL_(LL);
        return LL;
    }

    QString schreibe(const QString &name, const QByteArray &inhalt) const
    {
        const QString f = dir.file(name);
        QFile d(f);
        d.open(QIODevice::WriteOnly);
        d.write(inhalt);
        return f;
    }

    std::unique_ptr<TdbProject> label;
    TImportDienste alteDienste;
    QStringList meldungen;
};

} // namespace qdtest
