// A run killed in the middle of a logbook change leaves a log table or print list that no
// label names; the next start drops it and keeps every label's log and print list.
#include "base/Dateidialoge.h"
#include "data/SQLiteDriverListe.h"
#include "data/oSetups.h"
#include "import/ImportFkt.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/designer/LabelPlatzhalterZuordnung.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "qso/dbQSO.h"
#include "shell/DruckSeite.h"
#include "shell/HauptWin.h"
#include "shell/LabelListeSeite.h"
#include "label/manage/LabelListeFormVX4.h"
#include "shell/fenster_groesse.h"
#include "shell/sauberer_start.h"
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "support/sqlhaltepunkt.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <csignal>
#include <sqlite3.h>
#include <unistd.h>

namespace verwaiste_tabellen_test {

namespace {

// An ADIF log of n QSOs with calls from vorsilbe; with qth a column more.
QByteArray adif(const QByteArray &vorsilbe, int n, bool qth = false)
{
    QByteArray r = "Testlog <ADIF_VER:5>3.1.0\n<EOH>\n";
    for (int i = 0; i < n; ++i) {
        const QByteArray call = vorsilbe + QByteArray::number(i + 1) + "ABC";
        r += "<CALL:" + QByteArray::number(call.size()) + ">" + call + " <QSO_DATE:8>202403" +
             QByteArray::number(10 + i % 19) + " <TIME_ON:4>1" +
             QByteArray::number(100 + i).right(3) + " <BAND:3>20m <MODE:2>CW ";
        if (qth)
            r += "<QTH:5>Praha ";
        r += "<EOR>\n";
    }
    return r;
}

void schreibe(const QString &datei, const QByteArray &inhalt)
{
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(inhalt), inhalt.size());
}

const char *const kOrdner = "QD_VERWAIST_ORDNER";

QAction *menuePunkt(const QList<QAction *> &aktionen, const QString &text)
{
    for (QAction *m : aktionen)
        if (m->menu())
            for (QAction *a : m->menu()->actions())
                if (QString(a->text()).remove(QLatin1Char('&')).trimmed() == text)
                    return a;
    return nullptr;
}

// The numbers of the tables named vorsilbe_<n> in the database file, read beside the program.
QSet<uint32_t> tabellen(const QString &datei, const QByteArray &vorsilbe)
{
    QSet<uint32_t> r;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(datei.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = "SELECT name FROM sqlite_master WHERE type='table' AND name LIKE '" +
                               vorsilbe + "\\_%' ESCAPE '\\';";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QString name =
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
                bool ok = false;
                const uint32_t n = name.mid(vorsilbe.size() + 1).toUInt(&ok);
                if (ok)
                    r.insert(n);
            }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return r;
}

} // namespace

// The killed run: the program started on the folder the test below gave it, one change begun
// through the program's own path, then kill -9.
TEST(VerwaistKind, Lauf)
{
    if (!qEnvironmentVariableIsSet(kOrdner))
        GTEST_SKIP() << "only as the child of the tests below";
    const QString ordner = qEnvironmentVariable(kOrdner);
    const QString art = qEnvironmentVariable("QD_VERWAIST_ART");
    // the child dies at the statement after the n-th whose text begins with the one given
    qdtest::SqlHaltepunkt::setze(qgetenv("QD_VERWAIST_ANFANG"),
                                 qEnvironmentVariableIntValue("QD_VERWAIST_N"));
    std::unique_ptr<THauptWin> w;
    qdplatform::Registry::setStoreFiles(ordner + "reg/user.ini", ordner + "reg/system.ini");
    ToVerzeichnisse::setShippedDataFolder(ordner + "share/qardisto");
    FileShellOperations::setFolderChooser([](FolderChoice &) { return false; });
    starteDienstobjekte();
    w = std::make_unique<THauptWin>();
    {
        qdtest::ModalAnswer ja([](TqvForm &f) { f.setModalResult(mrOk); });
        ASSERT_TRUE(w->FormCreate());
    }
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Eins")));
    TdbProject *label = oProjecte->getAktLabel();
    ASSERT_TRUE(label);
    if (art == QLatin1String("designer")) {
        // Label › Bearbeiten (Maskeneditor), then "anderes Logbuch zuordnen" with another ADIF
        // file chosen by name; no "Speichern".
        const QString neu = qEnvironmentVariable("QD_VERWAIST_LOG");
        FileShellOperations::setFileChooser([neu](FileChoice &c) {
            c.fileName = neu;
            return true;
        });
        {
            qdtest::ModalAnswer pruefung([](TqvForm &f) {
                if (auto *b = f.findChild<QAbstractButton *>(QStringLiteral("btnspeichern")))
                    b->click();
                else
                    f.setModalResult(mrOk);
            });
            QAction *bearbeiten = menuePunkt(w->hauptmenue_->actions(),
                                             QStringLiteral("Bearbeiten (Maskeneditor)"));
            ASSERT_TRUE(bearbeiten);
            bearbeiten->trigger();
            QCoreApplication::processEvents();
        }
        auto *editor = dynamic_cast<qdlabel::TLabelMaskenEditorCtrl *>(w->LabelMaskeneditorCtrl.get());
        ASSERT_TRUE(editor);
        QAction *zuordnen =
            menuePunkt(w->hauptmenue_->actions(), QStringLiteral("anderes Logbuch zuordnen"));
        if (!zuordnen)
            zuordnen = menuePunkt(editor->QD4Ctrl->GetEditor()->MainMenu1->actions(),
                                  QStringLiteral("anderes Logbuch zuordnen"));
        ASSERT_TRUE(zuordnen);
        {
            qdtest::ModalAnswer antworten([](TqvForm &f) {
                if (auto *um = f.findChild<QAbstractButton *>(QStringLiteral("btnUmschaltung"))) {
                    um->click();
                    f.findChild<QAbstractButton *>(QStringLiteral("btnNameVerz"))->click();
                    return;
                }
                if (auto *z = dynamic_cast<qdlabel::TLabelPlatzhalterZuordnungForm *>(&f))
                    return z->btnendevx4->click();
                if (auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa")))
                    return ja->click();
                f.setModalResult(mrOk);
            });
            zuordnen->trigger();
        }
        // the change waits for "Speichern" in the editor: the label there is on the new file
        ASSERT_TRUE(editor->dbLabel->ImportDatei().endsWith(QStringLiteral("anders.adi")))
            << editor->dbLabel->ImportDatei().toStdString();
        raise(SIGKILL);
    }
    if (art == QLatin1String("loeschen")) {
        // the label list, "Zwei" chosen, "Löschen" › Ja
        w->show();
        w->ZeigeLabelListeSeite();
        auto *seite = qobject_cast<TLabelListeSeite *>(w->panellistview);
        ASSERT_TRUE(seite);
        for (int i = 0; i < seite->ListViewLabel->count(); ++i)
            if (seite->ListViewLabel->item(i)->text().startsWith(QStringLiteral("Zwei")))
                seite->ListViewLabel->setCurrentRow(i);
        ASSERT_TRUE(seite->ListViewLabel->currentItem());
        qdtest::ModalAnswer ja(qdtest::press(QStringLiteral("BitBtnJa")));
        qdtest::SqlHaltepunkt::scharf = true;
        seite->menueLabelLoeschenClick();
        _exit(0);
    }
    // "Logbuchdaten aktualisieren?" › Ja: the bound file, now with a column more, read again.
    qdtest::ModalAnswer schliessen([](TqvForm &f) {
        for (const char *k : {"BitBtnSchliessen", "BitBtnOK", "BitBtnJa"})
            if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(k)))
                return b->click();
        f.setModalResult(mrOk);
    });
    qdtest::SqlHaltepunkt::scharf = true;
    oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label, {}, false);
    _exit(0);
}

namespace {

// Two labels on the standard card, each bound to an ADIF log through the program's import,
// with QSOs queued in their print lists.
class VerwaisteTabellen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
        // the standard QSL card the labels are printed on
        ASSERT_NO_FATAL_FAILURE(qdtest::legeKarteAn());
        for (const auto &[name, vorsilbe, n] :
             {std::tuple{"Eins", "OK", 12}, std::tuple{"Zwei", "G", 8}}) {
            ASSERT_NO_FATAL_FAILURE(qdtest::legeLabelAn(QString::fromLatin1(name)));
            ASSERT_TRUE(
                oProjecte->setAktLabel(QStringLiteral("Standard"), QString::fromLatin1(name)));
            ASSERT_NO_FATAL_FAILURE(qdtest::liesLogEin(
                dir.file(QString::fromLatin1(name) + ".adi"), adif(vorsilbe, n)));
            // every second QSO queued for printing
            TdbProject *akt = oProjecte->getAktLabel();
            TdbQSO log_(akt, eLbLog, eDBFlushNein, eTreiberSQLite, true);
            TdbQSO liste(akt, eLbQSO, eDBFlushJa, eTreiberSQLite, true);
            int i = 0;
            for (bool ok = log_.Erste(1, eDBLimitAll); ok; ok = log_.Naechste(true, true), ++i) {
                if (i % 2 == 0) {
                    ASSERT_TRUE(
                        liste.CopyFrom(&log_, eDBcopyAddFastChecked, false, QString(), false));
                }
            }
        }
        FileShellOperations::setFileChooser({});
    }
    void TearDown() override { qdtest::beendeSaubereMaschine(w); }

    // What a label holds: the calls of its log and of its print list, sorted.
    struct Stand
    {
        QStringList log, liste;
        bool operator==(const Stand &) const = default;
        friend void PrintTo(const Stand &s, std::ostream *os)
        {
            *os << "log " << s.log.join(',').toStdString() << ", print list "
                << s.liste.join(',').toStdString();
        }
    };
    static QMap<QString, Stand> staende()
    {
        QMap<QString, Stand> r;
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        for (bool ok = l.Erste(1, eDBLimitAll); ok; ok = l.Naechste(true, true)) {
            Stand s;
            TdbQSO log(&l, eLbLog, eDBFlushNein, eTreiberSQLite, true);
            for (bool w = log.Erste(1, eDBLimitAll); w; w = log.Naechste(true, true))
                s.log << log.LbGet(2);
            TdbQSO liste(&l, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
            for (bool w = liste.Erste(1, eDBLimitAll); w; w = liste.Naechste(true, true))
                s.liste << liste.LbGet(2);
            s.log.sort();
            s.liste.sort();
            r.insert(l.Name().trimmed(), s);
        }
        return r;
    }
    // The numbers of the log tables and print lists the stored labels name.
    static std::pair<QSet<uint32_t>, QSet<uint32_t>> benannt()
    {
        QSet<uint32_t> logs, listen;
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        TLLogbuch LL;
        for (bool ok = l.Erste(1, eDBLimitAll); ok; ok = l.Naechste(true, true)) {
            l.getLL_(LL);
            logs.insert(uint32_t{LL.LBTabelle});
            listen.insert(uint32_t{LL.QSOTabelle});
        }
        return {logs, listen};
    }

    // The program in a process of its own on this folder, killed as the case says; true when
    // it died by the kill.
    bool getoetet(const QString &art, const QByteArray &anfang = {}, int n = 0,
                  const QString &log = {})
    {
        QProcess kind;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kOrdner, dir.path());
        env.insert("QD_VERWAIST_ART", art);
        env.insert("QD_VERWAIST_ANFANG", QString::fromLatin1(anfang));
        env.insert("QD_VERWAIST_N", QString::number(n));
        env.insert("QD_VERWAIST_LOG", log);
        kind.setProcessEnvironment(env);
        kind.setProcessChannelMode(QProcess::ForwardedChannels);
        kind.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=VerwaistKind.Lauf"});
        EXPECT_TRUE(kind.waitForStarted());
        EXPECT_TRUE(kind.waitForFinished(-1));
        EXPECT_TRUE(kind.exitStatus() == QProcess::CrashExit || kind.exitCode() == 0)
            << kind.exitCode();
        return kind.exitStatus() == QProcess::CrashExit;
    }

    qdtest::ScratchDataFolder dir;
    std::unique_ptr<THauptWin> w;
};

} // namespace

// Killed while the designer's logbook change waits for "Speichern", while a re-read with a new
// column puts the queued QSOs into a print list of their own, and after a deleted label's
// commit: the next start finds the labels as stored, and the tables no label names are gone.
TEST_F(VerwaisteTabellen, TheNextStartDropsWhatAKilledChangeLeftAndKeepsEveryLabelsTables)
{
    struct Fall
    {
        const char *name;
        const char *art;
        const char *anfang;
        int n;
        const char *weg = nullptr; // the label the run deleted
    } faelle[] = {{"Designer", "designer", "", 0},
                  {"Nachlesen, erste Zeile", "nachlesen", "INSERT INTO VEMPQSO_", 1},
                  {"Nachlesen, dritte Zeile", "nachlesen", "INSERT INTO VEMPQSO_", 3},
                  {"Löschen nach dem Commit", "loeschen", "DROP TABLE", 1, "Zwei"}};
    const QString anders = dir.file("anders.adi");
    ASSERT_NO_FATAL_FAILURE(schreibe(anders, adif("SP", 5, true)));
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // the bound file gains a column: a re-read puts the print list into a new one
        ASSERT_NO_FATAL_FAILURE(schreibe(dir.file("Eins.adi"), adif("OK", 12, f.art[0] == 'n')));
        QMap<QString, Stand> vorher = staende();
        ASSERT_EQ(vorher.size(), 2);
        if (f.weg)
            vorher.remove(QString::fromLatin1(f.weg));
        const QString logDb = oSetups->DirDaten() +
                              ToSQLiteDriverListe::GetDateiName(eTreiberTabUserLogbuch);
        const QString listenDb =
            oSetups->getDirs()->DirTemp + ToSQLiteDriverListe::GetDateiName(eTreiberTabUserTemp);
        qdtest::beendeSaubereMaschine(w);

        ASSERT_TRUE(getoetet(QString::fromLatin1(f.art), f.anfang, f.n, anders));
        const QSet<uint32_t> logsVorher = tabellen(logDb, "VEMPLB"),
                             listenVorher = tabellen(listenDb, "VEMPQSO");

        // the next start
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
        const auto [logs, listen] = benannt();
        // the killed run left a table no label names, and only that goes
        EXPECT_FALSE((logsVorher - logs).isEmpty() && (listenVorher - listen).isEmpty());
        EXPECT_EQ(tabellen(logDb, "VEMPLB"), logsVorher & logs);
        EXPECT_EQ(tabellen(listenDb, "VEMPQSO"), listenVorher & listen);
        EXPECT_EQ(staende(), vorher);
    }
}

// A label row whose record is shorter than its stored size names no sound tables: the start
// keeps every table then, that label's own log and print list among them.
TEST_F(VerwaisteTabellen, ADamagedLabelRowStopsTheStartsCleanUp)
{
    const QString logDb =
        oSetups->DirDaten() + ToSQLiteDriverListe::GetDateiName(eTreiberTabUserLogbuch);
    const QString listenDb =
        oSetups->getDirs()->DirTemp + ToSQLiteDriverListe::GetDateiName(eTreiberTabUserTemp);
    const QString labelDb =
        oSetups->DirDaten() + ToSQLiteDriverListe::GetDateiName(eTreiberTabUserLabel);
    qdtest::beendeSaubereMaschine(w);
    const QSet<uint32_t> logsVorher = tabellen(logDb, "VEMPLB"),
                         listenVorher = tabellen(listenDb, "VEMPQSO");
    ASSERT_EQ(logsVorher.size(), 2);
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(labelDb.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                                  nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db,
                               "UPDATE QDLABELS SET Rec=substr(Rec,1,100) "
                               "WHERE instr(Rec, CAST('Zwei' AS BLOB)) > 0;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    }
    ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
    EXPECT_EQ(tabellen(logDb, "VEMPLB"), logsVorher);
    EXPECT_EQ(tabellen(listenDb, "VEMPQSO"), listenVorher);
}

// Label › Label-Liste › Ändern on the current label, then a write of the print page (the sort
// order turned): the change stored through the list stays, not written over by the copy of the
// row the program read before the list opened.
TEST_F(VerwaisteTabellen, AChangeMadeInTheLabelListIsNotUndoneByThePrintPage)
{
    w->show();
    w->Befehl(QStringLiteral("MenueDatenauswahlClick"));
    TDruckSeite *druck = w->panelDruck();
    ASSERT_TRUE(druck);
    ASSERT_EQ(oProjecte->getAktLabel()->Name().trimmed(), QStringLiteral("Zwei"));
    const auto verborgen = [] {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        return l.FindeGruppeName(QStringLiteral("Standard"), QStringLiteral("Zwei"), 0) &&
               l.nichtanzeigen();
    };
    ASSERT_FALSE(verborgen());
    qdtest::verbirgImLabelListe(*w, QStringLiteral("Zwei"),
                                [](TqvForm &f) { f.setModalResult(mrCancel); });
    ASSERT_TRUE(verborgen());
    ASSERT_GT(druck->eSortierung->count(), 0);
    druck->csortierungesc->click();
    EXPECT_TRUE(verborgen());
}

} // namespace verwaiste_tabellen_test
