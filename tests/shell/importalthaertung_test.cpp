// The import from an older version when the table layer refuses the copied label file.
#include "base/Dateidialoge.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "data/dbMeldung.h"
#include "projects/dbProjectTabelle.h"
#include "shell/ImportAlt.h"
#include "shell/sauberer_start.h"
#include "support/modal_runner.h"
#include "support/scratch.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// ---------------------------------------------------------------- through the running program

namespace importalthaertung_test {

namespace {

// "Import aus älteren Versionen" in the program started on a clean machine, on a folder of
// version 5 whose label file the program's own ISAM engine wrote.
class ImportAltImProgramm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
        daten = oSetups->DirDaten();
        alterHook = qddata::setDbMeldungHook(
            [this](qddata::DbMeldungArt, const QString &t) { meldungen << t; });
        alt.writeFile("QARDISTO5.EXE", "x");
        alt.writeFile("VEMP1001.DAT", "x");
        FileShellOperations::setFileChooser([this](FileChoice &c) {
            c.fileName = alt.file("QARDISTO5.EXE");
            return true;
        });
    }
    void TearDown() override
    {
        qdtest::beendeSaubereMaschine(w);
        qddata::setDbMeldungHook(alterHook);
    }

    // Label rows written to the ISAM label file of the old folder by the label table class.
    void alteLabel(const QStringList &namen)
    {
        ToSetupDirs &d = *oSetups->getDirs();
        const QString vorher = d.DirDaten;
        d.DirDaten = alt.path();
        {
            TdbProjectBase l(eProjectLabel, 0, eTreiberIsam);
            ASSERT_TRUE(l.mitopendb);
            for (const QString &n : namen) {
                l.Clear();
                l.neuRecLabel.Gruppe.setStr(QStringLiteral("Alt"));
                l.setName(n);
                ASSERT_TRUE(l.Add()) << n.toStdString();
            }
        }
        d.DirDaten = vorher;
        ASSERT_TRUE(QFileInfo::exists(alt.file("QDLABELS.DAT")));
    }

    static bool neuesLabel(const QString &name)
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        l.Clear();
        l.neuRecLabel.Gruppe.setStr(QStringLiteral("Eigen"));
        l.setName(name);
        return l.Add();
    }

    static QStringList labels()
    {
        QStringList r;
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        for (bool ok = l.Erste(1, eDBLimitAll); ok; ok = l.Naechste(true, true))
            r << l.Gruppe().trimmed() + QLatin1Char('/') + l.Name().trimmed();
        r.sort();
        return r;
    }

    // Runs the menu command, answering its question with Ja; the boxes' texts.
    QStringList importiere()
    {
        QStringList boxen;
        qdtest::ModalAnswer a([&](TqvForm &f) {
            QString text;
            for (const char *n : {"Label1", "Label2"})
                if (auto *l = f.findChild<QLabel *>(QLatin1String(n)))
                    text += l->text() + QLatin1Char('|');
            boxen << text;
            for (const char *k : {"BitBtnJa", "BitBtnSchliessen", "BitBtnOK"})
                if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(k))) {
                    b->click();
                    return;
                }
            f.close();
        });
        w->Befehl(QStringLiteral("MenueLabelExtrasImportClick"));
        return boxen;
    }

    qdtest::ScratchDataFolder dir, alt;
    std::unique_ptr<THauptWin> w;
    QString daten;
    QStringList meldungen;
    qddata::DbMeldungHook alterHook;
};

} // namespace

// A sound label file replaces the labels, on a new and on a used installation; a damaged one
// leaves the labels as they were, says so, and stays untouched in the old folder.
TEST_F(ImportAltImProgramm, TakesOverWhatTheOldLabelFileHoldsOrKeepsTheLabels)
{
    struct Fall
    {
        const char *name;
        bool eigene;  // the installation has a label of its own
        bool heil;    // the old label file is sound
    } faelle[] = {{"neu", false, true}, {"benutzt", true, true}, {"beschädigt", true, false}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        QDir(alt.path()).remove("QDLABELS.DAT");
        QDir(alt.path()).remove("QDLABELS.IX");
        QDir(daten + "VXOLD").removeRecursively();
        {
            TdbProject l(eProjectLabel, 0, eTreiberSQLite);
            ASSERT_TRUE(l.LeereTabelle(false));
        }
        if (f.eigene)
            ASSERT_TRUE(neuesLabel(QStringLiteral("Meins")));
        if (f.heil)
            ASSERT_NO_FATAL_FAILURE(alteLabel({"QSL", "Karte"}));
        else
            alt.writeFile("QDLABELS.DAT", QByteArray(4096, '\x5a'));
        const QByteArray altInhalt = [&] {
            QFile d(alt.file("QDLABELS.DAT"));
            return d.open(QIODevice::ReadOnly) ? d.readAll() : QByteArray();
        }();
        meldungen.clear();

        const QStringList boxen = importiere();

        ASSERT_FALSE(boxen.isEmpty());
        if (f.heil) {
            EXPECT_EQ(labels(), (QStringList{"Alt/Karte", "Alt/QSL"}));
            EXPECT_TRUE(boxen.last().startsWith("Datenübernahme|")) << boxen.join('\n').toStdString();
        } else {
            EXPECT_EQ(labels(), QStringList{"Eigen/Meins"});
            EXPECT_TRUE(boxen.last().startsWith("Labeldaten konnten nicht importiert werden."))
                << boxen.join('\n').toStdString();
            EXPECT_FALSE(QFileInfo::exists(daten + "QDLABELS.DAT"));
        }
        // the old version's files are where they were, for a later try
        QFile d(alt.file("QDLABELS.DAT"));
        ASSERT_TRUE(d.open(QIODevice::ReadOnly));
        EXPECT_EQ(d.readAll(), altInhalt);
    }
}

} // namespace importalthaertung_test
