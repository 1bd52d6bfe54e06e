// The last label deleted from the label list while the disk fails after its commit: the box
// says which of its log and print list stayed, and the next start drops exactly those, though
// no label is left; without a note of them for that start the box promises nothing.
#include "base/Dateidialoge.h"
#include "base/ssMeldung.h"
#include "data/DatenUebernahme.h"
#include "data/SQLiteDriverListe.h"
#include "data/oSetups.h"
#include "import/ImportFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "projects/dbProject.h"
#include "projects/oProjecte.h"
#include "qso/dbQSO.h"
#include "shell/HauptWin.h"
#include "shell/LabelListeSeite.h"
#include "shell/sauberer_start.h"
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "support/volldisk.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tabellenrest_test {

namespace {

// The disk fails from the statement holding an on, and is sound again from one holding aus.
qdtest::VollePlatte *platte = nullptr;
QByteArray an, aus;

int spur(unsigned, void *, void *, void *x)
{
    const char *sql = static_cast<const char *>(x);
    if (!platte || !sql)
        return 0;
    if (!an.isEmpty() && std::strstr(sql, an.constData()))
        platte->voll = true;
    if (!aus.isEmpty() && std::strstr(sql, aus.constData()))
        platte->voll = false;
    return 0;
}

int spurAn(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, spur, nullptr);
    return SQLITE_OK;
}

// The numbered tables vorsilbe_<n> of the database file, read beside the program.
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
            while (sqlite3_step(st) == SQLITE_ROW)
                r.insert(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)))
                             .mid(vorsilbe.size() + 1)
                             .toUInt());
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return r;
}

// When the note for the next start cannot be written: never, from the start of the delete
// on, or once the disk fails for the tables.
enum class Notiz { Heil, Faellt, MitDerPlatte };

struct Fall
{
    const char *name;
    const char *an;
    const char *aus;
    Notiz notiz;
    const char *was; // what the box says stayed
    bool logBleibt, listeBleibt;
    friend void PrintTo(const Fall &f, std::ostream *os) { *os << f.name; }
};

const Fall kFaelle[] = {
    {"LogUndListe", "DROP TABLE IF EXISTS VEMPLB_", "", Notiz::Heil,
     "Sein Logbuch und seine Druckliste konnten", true, true},
    {"NurLog", "DROP TABLE IF EXISTS VEMPLB_", "DROP TABLE IF EXISTS VEMPQSO_", Notiz::Heil,
     "Sein Logbuch konnte", true, false},
    {"NurListe", "DROP TABLE IF EXISTS VEMPQSO_", "", Notiz::Heil, "Seine Druckliste konnte",
     false, true},
    // the disk full for every file from the log table's step on: the note was written before
    {"AuchDieNotizVoll", "DROP TABLE IF EXISTS VEMPLB_", "", Notiz::MitDerPlatte,
     "Sein Logbuch und seine Druckliste konnten", true, true},
    {"OhneNotiz", "DROP TABLE IF EXISTS VEMPLB_", "", Notiz::Faellt,
     "Sein Logbuch und seine Druckliste konnten", true, true},
};

// One label "Viel" on the standard card, bound to a 30-QSO ADIF log through the program's
// import, with every third QSO queued for printing; its databases on a disk that can fail.
class Tabellenrest : public ::testing::TestWithParam<Fall>
{
protected:
    void SetUp() override
    {
        vollePlatte = std::make_unique<qdtest::VollePlatte>();
        platte = vollePlatte.get();
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(spurAn));
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
        TdbEtikKarte karten(eLabelKarten, eTreiberSQLite);
        karten.Clear();
        karten.SetGruppe(QStringLiteral("QSL"));
        karten.SetName(QStringLiteral("QSL 1"));
        karten.SetBlattBreite(14);
        karten.SetBlattHoehe(9);
        ASSERT_TRUE(karten.Add());
        QByteArray adif = "Testlog <ADIF_VER:5>3.1.0\n<EOH>\n";
        for (int i = 0; i < 30; ++i) {
            const QByteArray call = "DL" + QByteArray::number(i + 1) + "ABC";
            adif += "<CALL:" + QByteArray::number(call.size()) + ">" + call +
                    " <QSO_DATE:8>202403" + QByteArray::number(10 + i % 19) + " <TIME_ON:4>1" +
                    QByteArray::number(100 + i).right(3) + " <BAND:3>20m <MODE:2>CW <EOR>\n";
        }
        const QString log = dir.file("viel.adi");
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(adif), adif.size());
        f.close();
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        l.Clear();
        l.neuRecLabel.Gruppe.setStr(QStringLiteral("Standard"));
        l.setName(QStringLiteral("Viel"));
        l.set_Karte(qdlabel::StandardKarteKey());
        ASSERT_TRUE(l.Add());
        ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Viel")));
        FileShellOperations::setFileChooser([log](FileChoice &c) {
            c.fileName = log;
            return true;
        });
        {
            qdtest::ModalAnswer weiter(qdtest::press(QStringLiteral("BitBtnSchliessen")));
            ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, oProjecte->getAktLabel(),
                                                    {}, false));
        }
        FileShellOperations::setFileChooser({});
        TdbProject *akt = oProjecte->getAktLabel();
        TdbQSO logTab(akt, eLbLog, eDBFlushNein, eTreiberSQLite, true);
        TdbQSO liste(akt, eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        int n = 0, i = 0;
        for (bool ok = logTab.Erste(1, eDBLimitAll); ok; ok = logTab.Naechste(true, true), ++i) {
            ++n;
            if (i % 3 == 0) {
                ASSERT_TRUE(
                    liste.CopyFrom(&logTab, eDBcopyAddFastChecked, false, QString(), false));
            }
        }
        ASSERT_EQ(n, 30);
        TLLogbuch LL;
        akt->getLL_(LL);
        logNr = LL.LBTabelle;
        listeNr = LL.QSOTabelle;
        logDb = oSetups->DirDaten() + ToSQLiteDriverListe::GetDateiName(eTreiberTabUserLogbuch);
        listenDb =
            oSetups->getDirs()->DirTemp + ToSQLiteDriverListe::GetDateiName(eTreiberTabUserTemp);
        alteAnzeige = qdbase::setzeMeldungAnzeige([this](qdbase::MeldungArt, const QString &t) {
            boxen << t;
            return false;
        });
    }
    void TearDown() override
    {
        an.clear();
        aus.clear();
        platte->voll = false;
        qdbase::setzeMeldungAnzeige(alteAnzeige);
        qdtest::beendeSaubereMaschine(w);
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(spurAn));
        platte = nullptr;
        vollePlatte.reset();
    }

    // The label list page, "Viel" chosen, its pop-up's "Löschen" › Ja; every other window is a
    // box.
    void loescheViel()
    {
        w->show();
        w->ZeigeLabelListeSeite();
        auto *seite = qobject_cast<TLabelListeSeite *>(w->panellistview);
        ASSERT_NE(seite, nullptr);
        for (int i = 0; i < seite->ListViewLabel->count(); ++i)
            if (seite->ListViewLabel->item(i)->text().startsWith(QStringLiteral("Viel")))
                seite->ListViewLabel->setCurrentRow(i);
        ASSERT_NE(seite->ListViewLabel->currentItem(), nullptr);
        QAction *loeschen = nullptr;
        for (QAction *a : seite->popuplistview->actions())
            if (a->text() == QStringLiteral("Löschen"))
                loeschen = a;
        ASSERT_NE(loeschen, nullptr);
        qdtest::ModalAnswer antworten([this](TqvForm &f) {
            if (auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa")))
                return ja->click();
            boxen << qdtest::beschriftungen(f);
            for (const char *k : {"BitBtnOK", "BitBtnSchliessen", "btnOK"})
                if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(k)))
                    return b->click();
            f.setModalResult(mrOk);
        });
        loeschen->trigger();
    }

    qdtest::ScratchDataFolder dir;
    std::unique_ptr<qdtest::VollePlatte> vollePlatte;
    std::unique_ptr<THauptWin> w;
    QStringList boxen;
    qdbase::MeldungAnzeige alteAnzeige;
    uint32_t logNr = 0, listeNr = 0;
    QString logDb, listenDb;
};

} // namespace

TEST_P(Tabellenrest, TheBoxNamesWhatStayedAndTheNextStartDropsExactlyThat)
{
    const Fall &fall = GetParam();
    ASSERT_NE(logNr, 0u);
    ASSERT_NE(listeNr, 0u);
    ASSERT_TRUE(tabellen(logDb, "VEMPLB").contains(logNr));
    ASSERT_TRUE(tabellen(listenDb, "VEMPQSO").contains(listeNr));
    auto &d = qddata::dateiSchreiben();
    const auto echt = d.schreiben;
    auto schreiben = d.schreiben.scoped([&](int fd, const char *p, int64_t n) -> int64_t {
        if (fall.notiz == Notiz::Heil || (fall.notiz == Notiz::MitDerPlatte && !platte->voll))
            return echt(fd, p, n);
        errno = ENOSPC;
        return -1;
    });
    an = fall.an;
    aus = fall.aus;
    boxen.clear();
    ASSERT_NO_FATAL_FAILURE(loescheViel());
    an.clear();
    aus.clear();
    platte->voll = false;

    ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
    const QString satz =
        QStringLiteral("Das Label Viel wurde gelöscht. ") + QString::fromUtf8(fall.was) +
        QStringLiteral(" aber nicht entfernt werden (der Datenträger ist voll)") +
        (fall.notiz == Notiz::Faellt ? QStringLiteral(".")
                                     : QStringLiteral("; das wird beim nächsten Programmstart "
                                                      "nachgeholt."));
    EXPECT_TRUE(boxen[0].contains(satz))
        << qPrintable(boxen[0]) << "\nexpected: " << qPrintable(satz);
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_FALSE(l.FindeGruppeName(QStringLiteral("Standard"), QStringLiteral("Viel"), 0) &&
                     l.Name().trimmed() == QStringLiteral("Viel"));
    }
    if (fall.notiz == Notiz::Faellt)
        return;

    qdtest::beendeSaubereMaschine(w);
    ASSERT_EQ(tabellen(logDb, "VEMPLB").contains(logNr), fall.logBleibt);
    ASSERT_EQ(tabellen(listenDb, "VEMPQSO").contains(listeNr), fall.listeBleibt);
    // a table a killed run left, which the note does not name: with no label left the start
    // keeps it (the label database may be a lost one)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(logDb.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE VEMPLB_77(x);", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }

    // the next start, on a sound disk
    boxen.clear();
    ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
    const QSet<uint32_t> logs = tabellen(logDb, "VEMPLB");
    EXPECT_FALSE(logs.contains(logNr));
    EXPECT_TRUE(logs.contains(77));
    EXPECT_FALSE(tabellen(listenDb, "VEMPQSO").contains(listeNr));
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join('\n'));
}

INSTANTIATE_TEST_SUITE_P(Stellen, Tabellenrest, ::testing::ValuesIn(kFaelle),
                         [](const ::testing::TestParamInfo<Fall> &i) {
                             return std::string(i.param.name);
                         });

} // namespace tabellenrest_test
