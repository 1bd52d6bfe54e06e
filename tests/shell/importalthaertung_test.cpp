// The import from an older version when the table layer refuses the copied label file.
#include "base/Dateidialoge.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "shell/ImportAlt.h"
#include "support/modal_runner.h"
#include "support/scratch.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

namespace importalthaertung_test {

namespace {

// The tables of the data folder: on reopening they take the label file over (moving it
// aside) or refuse it (leaving it where it is).
class TTabellen : public TImportUmgebung
{
public:
    TTabellen(QStringList &p, const QString &daten, bool nimmt) : p(p), daten(daten), nimmt(nimmt)
    {
    }
    QStringList &p;
    QString daten;
    bool nimmt;

    void AusHauptform() override {}
    void InHauptform() override {}
    bool LeereLabelTabelle() override
    {
        p << "Leere";
        return true;
    }
    void SchliesseTabellen() override { p << "Schliesse"; }
    void OeffneTabellen() override
    {
        p << "Oeffne";
        if (nimmt) {
            QDir().mkpath(daten + "VXOLD");
            QFile::rename(daten + "QDLABELS.DAT", daten + "VXOLD/QDLABELS.DAT");
        }
    }
    int32_t AnzahlLabel() override { return nimmt ? 2 : 0; }
    void UpdateAll() override {}
    bool LabelUebernommen() override
    {
        p << "Uebernommen?";
        return !labelDateiLiegtNoch(daten);
    }
    void StelleLabelWiederHer() override { p << "Wiederher"; }
};

class ImportAltHaertung : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        qddata::startSetups();
        qddata::startVerzeichnisse();
        oSetups->getDirs()->DirDaten = daten.path();
        FileShellOperations::setFileChooser([this](FileChoice &c) {
            c.fileName = alt.file("QARDISTO5.EXE");
            return true;
        });
    }
    void TearDown() override
    {
        FileShellOperations::setFileChooser({});
        qddata::stopVerzeichnisse();
        qddata::stopSetups();
    }

    qdtest::ScratchDataFolder alt;
    qdtest::ScratchDataFolder daten;
};

} // namespace

// Taken over: success. Refused: the import says it failed, the former labels come back and
// the refused copy does not stay in the data folder.
TEST_P(ImportAltHaertung, ReportsWhatTheTableLayerDid)
{
    const bool nimmt = GetParam();
    for (const char *q : {"QARDISTO5.EXE", "VEMP1001.DAT", "QDLABELS.DAT", "QDLABELS.IX"})
        alt.writeFile(q, QByteArray(q) + " beschädigt");
    QStringList meldungen;
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        QString text;
        for (const char *n : {"Label1", "Label2"})
            if (auto *l = f.findChild<QLabel *>(QLatin1String(n)))
                text += l->text() + QLatin1Char('|');
        meldungen << text;
        for (const char *k : {"BitBtnJa", "BitBtnSchliessen"})
            if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(k))) {
                b->click();
                break;
            }
    });
    QStringList p;
    TTabellen u(p, daten.path(), nimmt);

    ImportAltversion(u);

    ASSERT_EQ(meldungen.size(), 2);
    const QStringList dateien = QDir(daten.path()).entryList(QDir::Files);
    if (nimmt) {
        EXPECT_EQ(p, (QStringList{"Leere", "Schliesse", "Oeffne", "Uebernommen?"}));
        EXPECT_TRUE(meldungen[1].startsWith("Datenübernahme|")) << meldungen[1].toStdString();
    } else {
        EXPECT_EQ(p, (QStringList{"Leere", "Schliesse", "Oeffne", "Uebernommen?", "Wiederher"}));
        EXPECT_TRUE(meldungen[1].startsWith("Labeldaten konnten nicht importiert werden."))
            << meldungen[1].toStdString();
        EXPECT_FALSE(dateien.contains("QDLABELS.DAT"));
        EXPECT_FALSE(dateien.contains("QDLABELS.IX"));
    }
}

INSTANTIATE_TEST_SUITE_P(Tabellen, ImportAltHaertung, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             return std::string(i.param ? "Uebernommen" : "Abgelehnt");
                         });

} // namespace importalthaertung_test
