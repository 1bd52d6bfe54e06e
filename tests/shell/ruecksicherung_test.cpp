// A restore while the program runs: the program works on the restored files at once.
#include "backup/BackupIntern.h"
#include "backup/BackupRestoreForm.h"
#include "backup/BackupRestoreFkt.h"
#include "base/Dateidialoge.h"
#include "base/Programm.h"
#include "data/dbMeldung.h"
#include "data/SQLiteDriverListe.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "platform/registry.h"
#include "projects/dbProject.h"
#include "projects/oProjecte.h"
#include "shell/HauptWin.h"
#include "shell/LabelListeSeite.h"
#include "shell/QardistoMain.h"
#include "shell/sauberer_start.h"
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "ui/qvBitBtn.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QFileInfo>
#include <QListWidget>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace ruecksicherung_test {

using qdplatform::Registry;

// The files of the folder the process holds open although they were deleted.
QStringList geloeschtOffen(const QString &ordner)
{
    QStringList r;
    for (const QFileInfo &fd :
         QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System)) {
        const QString ziel = fd.symLinkTarget();
        if (ziel.startsWith(QDir::cleanPath(ordner)) && ziel.endsWith(QLatin1String(" (deleted)")))
            r << ziel;
    }
    return r;
}

QByteArray lies(const QString &datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreibe(const QString &datei, const QByteArray &b)
{
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(datei);
    ASSERT_EQ(f.write(b), b.size());
}

// A clean machine with the shipped data and the main window started on it.
class Ruecksicherung : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
        daten = oSetups->DirDaten();
        alterHook = qddata::setDbMeldungHook(
            [this](qddata::DbMeldungArt, const QString &t) { dbMeldungen << t; });
        fehler.emplace(
            qdbackup::dialoge().fehler.scoped([this](const QString &t) { backupFehler << t; }));
    }
    void TearDown() override
    {
        fehler.reset();
        qdtest::beendeSaubereMaschine(w);
        qddata::setDbMeldungHook(alterHook);
    }

    // A label added through the label table, as the program adds one.
    static bool neuesLabel(const QString &name)
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        l.Clear();
        l.neuRecLabel.Gruppe.setStr(QStringLiteral("Standard"));
        l.setName(name);
        l.set_Karte(QStringLiteral("Standard - Postkarte"));
        return l.Add();
    }

    // The labels the label list page shows; joined, so that a fault reads well.
    std::string labelListe()
    {
        auto *seite = qobject_cast<TLabelListeSeite *>(w->panellistview);
        QStringList r;
        if (!seite)
            return "(keine Label-Liste)";
        for (int i = 0; i < seite->ListViewLabel->count(); ++i) {
            QString n, g;
            TLabelListeSeite::ZerlegeCaption(seite->ListViewLabel->item(i)->text(), n, g);
            r << n + " [" + g + "]";
        }
        r.sort();
        return r.join(QLatin1Char('|')).toStdString();
    }

    // The next start after a restore that was cut off: it says so once, and the label list
    // shows the labels from before.
    void naechsterStartNachAbbruch(const std::string &vorher)
    {
        backupFehler.clear();
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
        ASSERT_EQ(backupFehler.size(), 1) << qPrintable(backupFehler.join('|'));
        EXPECT_EQ(backupFehler.first(), QStringLiteral("Die Rücksicherung wurde unterbrochen; Ihre "
                                                       "bisherigen Daten sind unverändert."));
        w->show();
        w->ZeigeLabelListeSeite();
        EXPECT_EQ(labelListe(), vorher);
    }

    void rufzeichen(const QString &c)
    {
        oSetups->getEigDaten()->VRufzeichen = c;
        w->dienste().SchreibeSetups();
    }

    // "Extras > Datensicherung", the choice, and the wizard walked to its end.
    void datensicherung(bool backup)
    {
        int fragen = 0;
        QString ende;
        qdtest::ModalAnswer a([&](TqvForm &f) {
            if (auto *wahl =
                    f.findChild<TqvBitBtn *>(backup ? "btnSchalter101" : "btnSchalter102")) {
                wahl->click();
                return;
            }
            if (auto *nein = f.findChild<QAbstractButton *>("BitBtnNein")) {
                // "Diese Funktion abbrechen?"
                ++fragen;
                nein->click();
                return;
            }
            auto *assi = dynamic_cast<TBackupRestoreForm *>(&f);
            ASSERT_TRUE(assi) << f.metaObject()->className();
            assi->btnweiter->click();
            if (backup) {
                assi->ListViewBackup->setCurrentRow(0); // full backup
                assi->btnweiter->click();
                assi->btnweiter->click();
                assi->btnweiter->click();
            } else {
                assi->btnweiter->click();
                for (int i = 0; i < assi->ListViewBackup->count(); ++i)
                    if (assi->ListViewBackup->item(i)->text().startsWith(
                            QStringLiteral("Vollsicherung")))
                        assi->ListViewBackup->setCurrentRow(i);
                assi->btnweiter->click();
                assi->lalleauswaehlenClick();
                assi->btnweiter->click();
                zusammenfassung = assi->memozf->toPlainText().split(QLatin1Char('\n'));
                assi->btnweiter->click();
            }
            ende = assi->lbrausgabe2->text();
            assi->btnbeenden->click();
        });
        w->Befehl(QStringLiteral("MenueLabelExtrasDatensicherungClick"));
        EXPECT_EQ(ende, backup ? QStringLiteral("Sichern der Dateien beendet")
                               : QStringLiteral("Einlesen der Dateien beendet"))
            << qPrintable(backupFehler.join('|'));
        EXPECT_EQ(fragen, backup ? 0 : 1);
        EXPECT_FALSE(a.leftOpen);
    }

    qdtest::ScratchDataFolder dir;
    std::unique_ptr<THauptWin> w;
    QString daten;
    QStringList dbMeldungen, backupFehler;
    QStringList zusammenfassung; // the restore's summary, line by line
    qddata::DbMeldungHook alterHook;
    std::optional<qdbase::Seam<void(const QString &)>::Scoped> fehler;
};

TEST_F(Ruecksicherung, TheRunningProgramShowsAndWritesTheRestoredData)
{
    ASSERT_TRUE(neuesLabel(QStringLiteral("Urlaub 2023")));
    ASSERT_TRUE(neuesLabel(QStringLiteral("Contest")));
    rufzeichen(QStringLiteral("DL1AAA"));
    datensicherung(true);

    // After the backup: one more label and another call; the label list is open.
    ASSERT_TRUE(neuesLabel(QStringLiteral("Nach der Sicherung")));
    rufzeichen(QStringLiteral("DL9ZZZ"));
    w->show();
    w->ZeigeLabelListeSeite();
    ASSERT_EQ(labelListe(),
              "Contest [Standard]|Nach der Sicherung [Standard]|Urlaub 2023 [Standard]");

    datensicherung(false);
    // The summary names the set's folder as it is, no separator after it.
    const QStringList saetze = QDir(oSetups->getDirs()->DirBackup)
                                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_EQ(saetze.size(), 1) << qPrintable(saetze.join('|'));
    EXPECT_TRUE(zusammenfassung.contains(QStringLiteral("Sicherungsverzeichnis: ") +
                                         qdbase::mitTrenner(oSetups->getDirs()->DirBackup) +
                                         saetze.first()))
        << qPrintable(zusammenfassung.join('\n'));
    EXPECT_TRUE(geloeschtOffen(daten).isEmpty()) << qPrintable(geloeschtOffen(daten).join('|'));
    // The list and the settings are those of the set, also when the list is opened again.
    EXPECT_EQ(labelListe(), "Contest [Standard]|Urlaub 2023 [Standard]");
    w->ZeigeLabelListeSeite();
    EXPECT_EQ(labelListe(), "Contest [Standard]|Urlaub 2023 [Standard]");
    EXPECT_EQ(oSetups->getEigDaten()->VRufzeichen.trimmed().toStdString(), "DL1AAA");

    // Writes reach the restored files.
    ASSERT_TRUE(neuesLabel(QStringLiteral("Neu danach")));
    w->UpdateAll(true);
    EXPECT_EQ(labelListe(), "Contest [Standard]|Neu danach [Standard]|Urlaub 2023 [Standard]");
    // What the program's end does with the settings.
    oSetups->getEigDaten()->VRufzeichen = QStringLiteral("DL5NEU");
    w->EntferneAlleDateien();
    oSetups->getEigDaten()->VRufzeichen.clear();
    w->dienste().LeseSetups();
    EXPECT_EQ(oSetups->getEigDaten()->VRufzeichen.trimmed().toStdString(), "DL5NEU");
    EXPECT_TRUE(dbMeldungen.isEmpty()) << qPrintable(dbMeldungen.join('|'));
    EXPECT_TRUE(backupFehler.isEmpty()) << qPrintable(backupFehler.join('|'));
}

// The wizard's restore of the full set, walked as the user walks it; "Diese Funktion
// abbrechen?" is answered Nein.
void ruecksichernImProgramm(THauptWin &w)
{
    qdtest::ModalAnswer a([&](TqvForm &f) {
        if (auto *wahl = f.findChild<TqvBitBtn *>("btnSchalter102")) {
            wahl->click();
            return;
        }
        if (auto *nein = f.findChild<QAbstractButton *>("BitBtnNein")) {
            nein->click();
            return;
        }
        auto *assi = dynamic_cast<TBackupRestoreForm *>(&f);
        if (!assi) {
            f.close();
            return;
        }
        assi->btnweiter->click();
        assi->btnweiter->click();
        for (int i = 0; i < assi->ListViewBackup->count(); ++i)
            if (assi->ListViewBackup->item(i)->text().startsWith(QStringLiteral("Vollsicherung")))
                assi->ListViewBackup->setCurrentRow(i);
        assi->btnweiter->click();
        assi->lalleauswaehlenClick();
        assi->btnweiter->click();
        assi->btnweiter->click();
        assi->btnbeenden->click();
    });
    w.Befehl(QStringLiteral("MenueLabelExtrasDatensicherungClick"));
}

const char *const kKindOrdner = "QD_RUECKKIND_ORDNER";
// "tausch": the child dies at the first rename that swaps a restored file in, after its
// journal was written; otherwise at the first block it copies.
const char *const kKindArt = "QD_RUECKKIND_ART";

// The program started on the folder the test below gave it; its restore dies with kill -9 at
// the first block it writes.
TEST(RuecksicherungKind, Lauf)
{
    if (!qEnvironmentVariableIsSet(kKindOrdner))
        GTEST_SKIP() << "only as the child of the test below";
    const QString ordner = qEnvironmentVariable(kKindOrdner);
    Registry::setStoreFiles(ordner + "reg/user.ini", ordner + "reg/system.ini");
    ToVerzeichnisse::setShippedDataFolder(ordner + "share/qardisto");
    FileShellOperations::setFolderChooser([](FolderChoice &) { return false; });
    starteDienstobjekte();
    auto w = std::make_unique<THauptWin>();
    {
        qdtest::ModalAnswer ja([](TqvForm &f) { f.setModalResult(mrOk); });
        ASSERT_TRUE(w->FormCreate());
    }
    if (qEnvironmentVariable(kKindArt) == QLatin1String("tausch")) {
        auto u = qdbackup::dateiIO().umbenennen.scoped([](const QString &von, const QString &nach) {
            if (von.endsWith(QLatin1String(".qdneu")))
                ::raise(SIGKILL);
            return std::rename(QFile::encodeName(von).constData(),
                               QFile::encodeName(nach).constData()) == 0;
        });
        ruecksichernImProgramm(*w);
        ::_exit(0);
    }
    // Copies go through the write seam; its first write ends the process.
    auto k = qdbackup::dateiIO().imKern.scoped(
        [](int, int, int64_t, int64_t) { return qdbackup::kKernNichtMoeglich; });
    auto s = qdbackup::dateiIO().schreiben.scoped([](QIODevice &, const char *, int64_t) {
        ::raise(SIGKILL);
        return int64_t(-1);
    });
    ruecksichernImProgramm(*w);
    ::_exit(0);
}

// The program's restore in a child process that is killed as kKindArt says.
void ruecksicherungImKindGetoetet(const QString &ordner, const QString &art = {})
{
    QProcess kind;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kKindOrdner, ordner);
    env.insert(kKindArt, art);
    kind.setProcessEnvironment(env);
    kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kind.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RuecksicherungKind.Lauf"});
    ASSERT_TRUE(kind.waitForStarted());
    ASSERT_TRUE(kind.waitForFinished(-1));
    ASSERT_EQ(kind.exitStatus(), QProcess::CrashExit);
}

// A restore killed while it copies the set, before any file was swapped: the next start of the
// program says once that it was cut off, and the data are those from before.
TEST_F(Ruecksicherung, ARestoreKilledBeforeItsSwapIsToldOnceAtTheNextStart)
{
    ASSERT_TRUE(neuesLabel(QStringLiteral("Urlaub 2023")));
    datensicherung(true);
    ASSERT_TRUE(neuesLabel(QStringLiteral("Nach der Sicherung")));
    w->show();
    w->ZeigeLabelListeSeite();
    const std::string vorher = labelListe();
    ASSERT_EQ(vorher, "Nach der Sicherung [Standard]|Urlaub 2023 [Standard]");
    qdtest::beendeSaubereMaschine(w);
    ASSERT_NO_FATAL_FAILURE(ruecksicherungImKindGetoetet(dir.path()));

    ASSERT_NO_FATAL_FAILURE(naechsterStartNachAbbruch(vorher));
    // Told once: the start after it says nothing.
    qdtest::beendeSaubereMaschine(w);
    backupFehler.clear();
    ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
    EXPECT_TRUE(backupFehler.isEmpty()) << qPrintable(backupFehler.join('|'));
}

// A live file with another name of the user's own gets a copy as its old version, not a
// second name. A restore killed after its journal, before its first swap: the next start takes
// it back without a false word, the user's other name still names the live file, no copy is
// left, and the next restore is not refused.
TEST_F(Ruecksicherung, AKillBeforeTheFirstSwapOfALinkedFileIsTakenBackAtTheNextStart)
{
    ASSERT_TRUE(neuesLabel(QStringLiteral("Urlaub 2023")));
    datensicherung(true);
    ASSERT_TRUE(neuesLabel(QStringLiteral("Nach der Sicherung")));
    const QString d = qdbase::mitTrenner(daten);
    const QString label = d + ToSQLiteDriverListe::GetDateiName(eTreiberTabUserLabel);
    qdtest::beendeSaubereMaschine(w);
    qdtest::ScratchDataFolder aussen;
    const QString meine = aussen.file(QStringLiteral("meine-kopie.db"));
    ASSERT_TRUE(::link(QFile::encodeName(label).constData(), QFile::encodeName(meine).constData()) ==
                0);
    const QByteArray vorher = lies(label);

    ASSERT_NO_FATAL_FAILURE(ruecksicherungImKindGetoetet(dir.path(), QStringLiteral("tausch")));
    ASSERT_TRUE(QFileInfo::exists(d + "qdrestore.lst"));

    backupFehler.clear();
    ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
    ASSERT_EQ(backupFehler.size(), 1) << qPrintable(backupFehler.join('|'));
    EXPECT_EQ(backupFehler.first(),
              QStringLiteral("Eine Rücksicherung wurde unterbrochen und zurückgenommen; es gelten "
                             "die Daten wie vor der Rücksicherung."));
    w->show();
    w->ZeigeLabelListeSeite();
    EXPECT_EQ(labelListe(), "Nach der Sicherung [Standard]|Urlaub 2023 [Standard]");
    struct stat a
    {
    }, b{};
    ASSERT_EQ(::stat(QFile::encodeName(meine).constData(), &a), 0);
    ASSERT_EQ(::stat(QFile::encodeName(label).constData(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(lies(meine), vorher);
    QStringList reste;
    for (const QString &n : QDir(d).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (n.contains(QLatin1String(".qd")) || n.startsWith(QLatin1String("qdrestore")))
            reste << n;
    EXPECT_TRUE(reste.isEmpty()) << qPrintable(reste.join('|'));

    // The next start says nothing, and the wizard restores the set.
    qdtest::beendeSaubereMaschine(w);
    backupFehler.clear();
    ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
    EXPECT_TRUE(backupFehler.isEmpty()) << qPrintable(backupFehler.join('|'));
    datensicherung(false);
    EXPECT_TRUE(backupFehler.isEmpty()) << qPrintable(backupFehler.join('|'));
    w->show();
    w->ZeigeLabelListeSeite();
    EXPECT_EQ(labelListe(), "Urlaub 2023 [Standard]");
}

// A restore cut off before its journal while an earlier run's refused journal lies there: that
// journal is not the cut-off run's, whose user hears that nothing changed.
TEST_F(Ruecksicherung, ARestoreCutOffBeforeItsJournalBesideARefusedOneChangedNothing)
{
    ASSERT_TRUE(neuesLabel(QStringLiteral("Urlaub 2023")));
    datensicherung(true);
    ASSERT_TRUE(neuesLabel(QStringLiteral("Nach der Sicherung")));
    const QString d = qdbase::mitTrenner(daten);
    qdtest::beendeSaubereMaschine(w);
    // A journal that names a file no restore of this folder writes: the start refuses it.
    qdtest::ScratchDataFolder aussen;
    const QString fremd = aussen.file(QStringLiteral("fremd.db"));
    schreibe(d + "qdrestore.lst",
             ("QDRESTORE\n" + fremd + '\t' + fremd + ".qdneu\t\nENDE\n").toUtf8());
    backupFehler.clear();
    ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
    ASSERT_EQ(backupFehler.size(), 1) << qPrintable(backupFehler.join('|'));
    ASSERT_TRUE(QFileInfo::exists(d + "qdrestore.lst.abgelehnt"));
    w->show();
    w->ZeigeLabelListeSeite();
    const std::string vorher = labelListe();
    qdtest::beendeSaubereMaschine(w);

    ASSERT_NO_FATAL_FAILURE(ruecksicherungImKindGetoetet(dir.path()));

    ASSERT_NO_FATAL_FAILURE(naechsterStartNachAbbruch(vorher));
    EXPECT_TRUE(QFileInfo::exists(d + "qdrestore.lst.abgelehnt"));
}

// The old files of a run whose journal the start refused are the only copies of what they
// hold: the start names each in full, a later restore from the wizard keeps them under free
// names, and only once the user deletes the refused journal does a start remove them.
TEST_F(Ruecksicherung, ARefusedRunsOldFilesAreNamedAndOutliveALaterRestore)
{
    ASSERT_TRUE(neuesLabel(QStringLiteral("Urlaub 2023")));
    datensicherung(true);
    ASSERT_TRUE(neuesLabel(QStringLiteral("Nach der Sicherung")));
    const QString d = qdbase::mitTrenner(daten);
    const QString label = d + ToSQLiteDriverListe::GetDateiName(eTreiberTabUserLabel);
    const QString einst = d + ToSQLiteDriverListe::GetDateiName(eTreiberTabUserEinstellungen);
    qdtest::beendeSaubereMaschine(w);
    ASSERT_TRUE(QFileInfo(label).isFile() && QFileInfo(einst).isFile());

    // A run cut off after its swaps; another process then put a link to a foreign file in
    // place of the settings file's old version, so the start refuses the journal.
    qdtest::ScratchDataFolder aussen;
    const QString fremd = aussen.writeFile(QStringLiteral("fremd.db"), "fremde Datei");
    const QByteArray alt = "alte Fassung der Labeldatei", kopie = "Kopie aus der Sicherung";
    schreibe(label + ".qdalt", alt);
    schreibe(label + ".qdneu", kopie);
    ASSERT_TRUE(QFile::link(fremd, einst + ".qdalt"));
    const auto zeile = [](const QString &z) {
        return (z + '\t' + z + ".qdneu\t" + z + ".qdalt\n").toUtf8();
    };
    schreibe(d + "qdrestore.lst", "QDRESTORE FERTIG\n" + zeile(label) + zeile(einst) + "ENDE\n");

    // The start says once which files stay, where, and what lets them go.
    backupFehler.clear();
    ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
    ASSERT_EQ(backupFehler.size(), 1) << qPrintable(backupFehler.join('|'));
    EXPECT_TRUE(backupFehler.first().startsWith(
        "Die Datei qdrestore.lst einer unterbrochenen Rücksicherung nennt " + einst +
        ".qdalt, und dort liegt keine gewöhnliche Datei (etwa ein Verweis oder eine Pipe)."))
        << qPrintable(backupFehler.first());
    for (const QString &n : {label + ".qdalt", label + ".qdneu", einst + ".qdalt",
                             d + "qdrestore.lst.abgelehnt"})
        EXPECT_TRUE(backupFehler.first().contains(n))
            << qPrintable(n) << " | " << qPrintable(backupFehler.first());

    // A restore from the wizard takes the set in and keeps them.
    backupFehler.clear();
    datensicherung(false);
    EXPECT_TRUE(backupFehler.isEmpty()) << qPrintable(backupFehler.join('|'));
    w->show();
    w->ZeigeLabelListeSeite();
    EXPECT_EQ(labelListe(), "Urlaub 2023 [Standard]");
    // Every name that holds a kept file's bytes, or the kept link.
    const auto woLiegt = [&](const QString &basis, const QByteArray &bytes) {
        QStringList r;
        for (const QString &n : QDir(d).entryList({QFileInfo(basis).fileName() + "*"},
                                                  QDir::Files | QDir::System | QDir::Hidden)) {
            const QFileInfo fi(d + n);
            if (fi.isSymLink() ? fi.symLinkTarget() == fremd : lies(d + n) == bytes)
                r << n;
        }
        return r;
    };
    const auto alleBehalten = [&] {
        EXPECT_EQ(woLiegt(label + ".qdalt", alt).size(), 1);
        EXPECT_EQ(woLiegt(label + ".qdneu", kopie).size(), 1);
        EXPECT_EQ(woLiegt(einst + ".qdalt", {}).size(), 1);
    };
    alleBehalten();
    EXPECT_EQ(lies(fremd), "fremde Datei");

    // A start after it keeps them, and says nothing again.
    qdtest::beendeSaubereMaschine(w);
    backupFehler.clear();
    ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
    EXPECT_TRUE(backupFehler.isEmpty()) << qPrintable(backupFehler.join('|'));
    alleBehalten();

    // Once the user deletes the refused journal, the next start removes what it kept.
    qdtest::beendeSaubereMaschine(w);
    ASSERT_TRUE(QFile::remove(d + "qdrestore.lst.abgelehnt"));
    ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
    EXPECT_TRUE(woLiegt(label + ".qdalt", alt).isEmpty());
    EXPECT_TRUE(woLiegt(label + ".qdneu", kopie).isEmpty());
    EXPECT_TRUE(woLiegt(einst + ".qdalt", {}).isEmpty());
    EXPECT_TRUE(backupFehler.isEmpty()) << qPrintable(backupFehler.join('|'));
    EXPECT_EQ(lies(fremd), "fremde Datei");
}

} // namespace ruecksicherung_test
