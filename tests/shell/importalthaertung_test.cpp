// The import from an older version when the table layer refuses the copied label file.
#include "base/Dateidialoge.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "data/dbMeldung.h"
#include "data/sqlitedb.h"
#include "projects/dbProjectTabelle.h"
#include "shell/ImportAlt.h"
#include "shell/sauberer_start.h"
#include "support/modal_runner.h"
#include "support/sqlhaltepunkt.h"
#include "support/scratch.h"
#include "support/volldisk.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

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
    void SchliesseTabellen() override { p << "Schliesse"; }
    void OeffneTabellen() override { p << "Oeffne"; }
    int32_t AnzahlLabel() override { return nimmt ? 2 : 0; }
    void UpdateAll() override {}
    bool UebernimmLabel(QString &) override
    {
        p << (labelDateiLiegtNoch(daten) ? "Uebernimm" : "Uebernimm ohne Datei");
        if (nimmt) {
            QDir().mkpath(daten + "VXOLD");
            QFile::rename(daten + "QDLABELS.DAT", daten + "VXOLD/QDLABELS.DAT");
        }
        return nimmt;
    }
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
    // The labels are taken over with every file in place and the tables closed.
    EXPECT_EQ(p, (QStringList{"Schliesse", "Uebernimm", "Oeffne"}));
    if (nimmt)
        EXPECT_TRUE(meldungen[1].startsWith("Datenübernahme|")) << meldungen[1].toStdString();
    else
        EXPECT_TRUE(meldungen[1].startsWith("Labeldaten konnten nicht importiert werden."))
            << meldungen[1].toStdString();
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
            // the question and one box naming the cause, nothing from the table layer
            ASSERT_EQ(boxen.size(), 2) << boxen.join('\n').toStdString();
            EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
            EXPECT_TRUE(boxen.last().startsWith("Labeldaten konnten nicht importiert werden.|"))
                << boxen.join('\n').toStdString();
            EXPECT_TRUE(boxen.last().contains("beschädigt")) << boxen.last().toStdString();
            EXPECT_TRUE(boxen.last().contains("Label sind unverändert"))
                << boxen.last().toStdString();
            EXPECT_FALSE(boxen.last().contains("QDLABELS")) << boxen.last().toStdString();
            EXPECT_FALSE(QFileInfo::exists(daten + "QDLABELS.DAT"));
        }
        // the old version's files are where they were, for a later try
        QFile d(alt.file("QDLABELS.DAT"));
        ASSERT_TRUE(d.open(QIODevice::ReadOnly));
        EXPECT_EQ(d.readAll(), altInhalt);
    }
}

// Extras > Import aus älteren Versionen while the disk of the label database fails at each point
// of the write: the labels stay as they were, the question and one box name the cause, and the
// old version's files stay for a later try, which on a sound disk takes them over.
using ImportAltPlatte = qdtest::AufVollerPlatte<ImportAltImProgramm>;

TEST_F(ImportAltPlatte, AFailingDiskKeepsTheLabelsAndIsOneMessage)
{
    ASSERT_TRUE(neuesLabel(QStringLiteral("Meins")));
    ASSERT_NO_FATAL_FAILURE(alteLabel({"QSL", "Karte"}));
    for (const qdtest::PlattenFall &s : qdtest::kPlattenFaelle) {
        SCOPED_TRACE(s.name);
        meldungen.clear();
        platte->stelle = s.stelle;
        platte->fehler = s.code;
        platte->voll = true;
        const QStringList boxen = importiere();
        platte->voll = false;
        EXPECT_EQ(labels(), QStringList{"Eigen/Meins"});
        EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
        ASSERT_EQ(boxen.size(), 2) << boxen.join('\n').toStdString();
        EXPECT_TRUE(boxen.last().contains(QString::fromUtf8(s.grund))) << boxen.last().toStdString();
        EXPECT_TRUE(boxen.last().contains("Label sind unverändert")) << boxen.last().toStdString();
        for (const char *e : qdtest::kEngineTexte)
            EXPECT_FALSE(boxen.last().contains(QLatin1String(e), Qt::CaseInsensitive))
                << e << ": " << boxen.last().toStdString();
        EXPECT_TRUE(QFileInfo::exists(alt.file("QDLABELS.DAT")));
    }
    meldungen.clear();
    const QStringList boxen = importiere();
    EXPECT_EQ(labels(), (QStringList{"Alt/Karte", "Alt/QSL"})) << boxen.join('\n').toStdString();
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

} // namespace importalthaertung_test

// ---------------------------------------------------------------- killed on the way

namespace importalthaertung_test {

namespace {

const char *const kOrdner = "QD_IMPORTKIND_ORDNER";

} // namespace

// The import in a process of its own, started on the folder the test below gave it; dies with
// kill -9 at the statement named.
TEST(ImportAltKind, Lauf)
{
    if (!qEnvironmentVariableIsSet(kOrdner))
        GTEST_SKIP() << "only as the child of the test below";
    const QString ordner = qEnvironmentVariable(kOrdner);
    // the child dies at the statement after the n-th whose text begins with the one given,
    // counted once the import runs
    qdtest::SqlHaltepunkt::setze(qgetenv("QD_IMPORTKIND_ANFANG"),
                                 qEnvironmentVariableIntValue("QD_IMPORTKIND_N"));
    qdplatform::Registry::setStoreFiles(ordner + "reg/user.ini", ordner + "reg/system.ini");
    ToVerzeichnisse::setShippedDataFolder(ordner + "share/qardisto");
    FileShellOperations::setFolderChooser([](FolderChoice &) { return false; });
    starteDienstobjekte();
    auto w = std::make_unique<THauptWin>();
    {
        qdtest::ModalAnswer ja([](TqvForm &f) { f.setModalResult(mrOk); });
        ASSERT_TRUE(w->FormCreate());
    }
    const QString programm = qEnvironmentVariable("QD_IMPORTKIND_PROGRAMM");
    FileShellOperations::setFileChooser([programm](FileChoice &c) {
        c.fileName = programm;
        return true;
    });
    qdtest::ModalAnswer a([](TqvForm &f) {
        for (const char *k : {"BitBtnJa", "BitBtnSchliessen", "BitBtnOK"})
            if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(k))) {
                b->click();
                return;
            }
        f.close();
    });
    qdtest::SqlHaltepunkt::scharf = true;
    w->Befehl(QStringLiteral("MenueLabelExtrasImportClick"));
    _exit(0);
}

// kill -9 at each step of the import, then a new start: the labels the user had, or those of
// the old version, always whole.
TEST_F(ImportAltImProgramm, AKilledImportLeavesTheFormerOrTheOldVersionsLabelsWhole)
{
    const std::pair<const char *, int> punkte[] = {{"DELETE", 1}, {"INSERT", 1}, {"INSERT", 2},
                                                   {"COMMIT", 1}, {"COMMIT", 2}, {"COMMIT", 3}};
    const QStringList eigene = {"Eigen/Meins", "Eigen/Zwei"};
    const QStringList alte = {"Alt/Karte", "Alt/QSL"};
    int getoetet = 0;
    for (const auto &[anfang, n] : punkte) {
        SCOPED_TRACE(std::string(anfang) + " " + std::to_string(n));
        QDir(alt.path()).remove("QDLABELS.DAT");
        QDir(alt.path()).remove("QDLABELS.IX");
        QDir(daten + "VXOLD").removeRecursively();
        for (const char *f : {"QDLABELS.DAT", "QDLABELS.IX"})
            QFile::remove(daten + f);
        {
            TdbProject l(eProjectLabel, 0, eTreiberSQLite);
            ASSERT_TRUE(l.LeereTabelle(false));
        }
        ASSERT_TRUE(neuesLabel(QStringLiteral("Meins")));
        ASSERT_TRUE(neuesLabel(QStringLiteral("Zwei")));
        ASSERT_NO_FATAL_FAILURE(alteLabel({"QSL", "Karte"}));
        qdtest::beendeSaubereMaschine(w);

        QProcess kind;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kOrdner, dir.path());
        env.insert("QD_IMPORTKIND_ANFANG", anfang);
        env.insert("QD_IMPORTKIND_N", QString::number(n));
        env.insert("QD_IMPORTKIND_PROGRAMM", alt.file("QARDISTO5.EXE"));
        kind.setProcessEnvironment(env);
        kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kind.start(QCoreApplication::applicationFilePath(),
                   {"--gtest_filter=ImportAltKind.Lauf"});
        ASSERT_TRUE(kind.waitForStarted());
        ASSERT_TRUE(kind.waitForFinished(-1));
        const bool tot = kind.exitStatus() == QProcess::CrashExit;
        ASSERT_TRUE(tot || kind.exitCode() == 0) << kind.exitCode();
        getoetet += tot;

        // what the next start finds
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
        daten = oSetups->DirDaten();
        const QStringList jetzt = labels();
        EXPECT_TRUE(jetzt == eigene || jetzt == alte) << jetzt.join('|').toStdString();
    }
    // the points lie inside the run
    EXPECT_GE(getoetet, 4);
}

} // namespace importalthaertung_test
