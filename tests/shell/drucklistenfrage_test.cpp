// Another logbook bound to a label from the label list empties its print list: a list holding
// entries asks first, Nein keeps everything, an empty list asks nothing, and a copy sharing the
// print list keeps its entries.
#include "base/Dateidialoge.h"
#include "data/SQLiteDriverListe.h"
#include "data/sqlitedb.h"
#include "data/oSetups.h"
#include "import/ImportFkt.h"
#include "import/LogbuchZuordnungForm.h"
#include "label/designer/LabelPlatzhalterZuordnung.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "label/manage/LabelListeCtrl.h"
#include "label/manage/LabelListeFkt.h"
#include "label/manage/LabelListeFormVX4.h"
#include "label/manage/LabelListeFormVx7.h"
#include "label/manage/LabelNeuFormVX7.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "qso/dbQSO.h"
#include "shell/DruckSeite.h"
#include "shell/HauptWin.h"
#include "shell/HauptWinDienste.h"
#include "shell/sauberer_start.h"
#include "support/modal_runner.h"
#include "support/scratch.h"

#include <QAbstractButton>
#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace drucklistenfrage_test {

namespace {

// An ADIF log of n QSOs with calls from vorsilbe.
QByteArray adif(const QByteArray &vorsilbe, int n)
{
    QByteArray r = "Testlog <ADIF_VER:5>3.1.0\n<EOH>\n";
    for (int i = 0; i < n; ++i) {
        const QByteArray call = vorsilbe + QByteArray::number(i + 1) + "ABC";
        r += "<CALL:" + QByteArray::number(call.size()) + ">" + call + " <QSO_DATE:8>202403" +
             QByteArray::number(10 + i % 19) + " <TIME_ON:4>1" +
             QByteArray::number(100 + i).right(3) + " <BAND:3>20m <MODE:2>CW <EOR>\n";
    }
    return r;
}

void schreibe(const QString &datei, const QByteArray &inhalt)
{
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(inhalt), inhalt.size());
}

const QString kFrage = QStringLiteral("Mit einem anderen Logbuch wird sie geleert.");

// "Eins" with 12 QSOs, 6 of them queued, and its copy "Kopie" made in the label list, which
// names the same print list; "Zwei" with 8 QSOs and an empty print list.
class DrucklistenFrage : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
        TdbEtikKarte karten(eLabelKarten, eTreiberSQLite);
        karten.Clear();
        karten.SetGruppe(QStringLiteral("QSL"));
        karten.SetName(QStringLiteral("QSL 1"));
        karten.SetBlattBreite(14);
        karten.SetBlattHoehe(9);
        ASSERT_TRUE(karten.Add());
        for (const auto &[name, vorsilbe, n, vorgemerkt] :
             {std::tuple{"Eins", "OK", 12, true}, std::tuple{"Zwei", "G", 8, false}}) {
            const QString log = dir.file(QString::fromLatin1(name) + ".adi");
            ASSERT_NO_FATAL_FAILURE(schreibe(log, adif(vorsilbe, n)));
            FileShellOperations::setFileChooser([log](FileChoice &c) {
                c.fileName = log;
                return true;
            });
            TdbProject l(eProjectLabel, 0, eTreiberSQLite);
            l.Clear();
            l.neuRecLabel.Gruppe.setStr(QStringLiteral("Standard"));
            l.setName(QString::fromLatin1(name));
            l.set_Karte(qdlabel::StandardKarteKey());
            ASSERT_TRUE(l.Add());
            ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), l.Name()));
            {
                qdtest::ModalAnswer weiter(qdtest::press(QStringLiteral("BitBtnSchliessen")));
                ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false,
                                                        oProjecte->getAktLabel(), {}, false));
            }
            if (!vorgemerkt)
                continue;
            // every second QSO queued for printing
            TdbProject *akt = oProjecte->getAktLabel();
            TdbQSO log_(akt, eLbLog, eDBFlushNein, eTreiberSQLite, true);
            TdbQSO liste(akt, eLbQSO, eDBFlushJa, eTreiberSQLite, true);
            int i = 0;
            for (bool ok = log_.Erste(1, eDBLimitAll); ok; ok = log_.Naechste(true, true), ++i)
                if (i % 2 == 0) {
                    ASSERT_TRUE(
                        liste.CopyFrom(&log_, eDBcopyAddFastChecked, false, QString(), false));
                }
        }
        anders = dir.file("anders.adi");
        ASSERT_NO_FATAL_FAILURE(schreibe(anders, adif("SP", 5)));
        FileShellOperations::setFileChooser([this](FileChoice &c) {
            c.fileName = anders;
            return true;
        });
        // Label › Label-Liste › Kopieren of "Eins" as "Kopie"
        {
            qdtest::ModalAnswer liste([this](TqvForm &f) {
                auto *l = dynamic_cast<TLabelListeFormVx4 *>(&f);
                if (!l)
                    return f.setModalResult(mrOk);
                ASSERT_TRUE(waehle(*l, QStringLiteral("Eins")));
                l->btnKopierenModal->click();
                l->eName->setText(QStringLiteral("Kopie"));
                l->btnSpeichernModal->click();
                l->btnabbruchvx4->click();
            });
            w->Befehl(QStringLiteral("MenueLabelLabelListeClick"));
        }
        TLLogbuch eins = zeile(QStringLiteral("Eins")), kopie = zeile(QStringLiteral("Kopie"));
        ASSERT_EQ(uint32_t{kopie.QSOTabelle}, uint32_t{eins.QSOTabelle});
    }
    void TearDown() override
    {
        qdlabel::EntferneEingebetteteLabelListen();
        qdtest::beendeSaubereMaschine(w);
    }

    static bool waehle(TLabelListeFormVx4 &l, const QString &name)
    {
        for (int k = 0; k < l.Labels->topLevelItemCount(); ++k) {
            QTreeWidgetItem *g = l.Labels->topLevelItem(k);
            for (int i = 0; i < g->childCount(); ++i)
                if (g->child(i)->text(0).left(20).trimmed() == name) {
                    l.Labels->setCurrentItem(g->child(i));
                    return true;
                }
        }
        return false;
    }

    static TLLogbuch zeile(const QString &name)
    {
        TLLogbuch LL{};
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        if (l.FindeGruppeName(QStringLiteral("Standard"), name, 0))
            l.getLL_(LL);
        return LL;
    }

    // What a label holds: its file, and the calls of its log and of its print list, sorted.
    struct Stand
    {
        QString datei;
        QStringList log, liste;
        bool operator==(const Stand &) const = default;
        friend void PrintTo(const Stand &s, std::ostream *os)
        {
            *os << s.datei.toStdString() << ": log " << s.log.join(',').toStdString()
                << ", print list " << s.liste.join(',').toStdString();
        }
    };
    static QMap<QString, Stand> staende()
    {
        QMap<QString, Stand> r;
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        for (bool ok = l.Erste(1, eDBLimitAll); ok; ok = l.Naechste(true, true)) {
            Stand s;
            s.datei = QFileInfo(l.ImportDatei()).fileName();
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

    // Answers the windows of a binding: the question on the print list as ja says (its texts
    // kept), the binding dialog with the file named, every other window closed.
    void antworte(TqvForm &f, bool ja)
    {
        const QString text = qdtest::beschriftungen(f);
        if (text.contains(kFrage)) {
            fragen << text;
            f.findChild<QAbstractButton *>(ja ? "BitBtnJa" : "BitBtnNein")->click();
            return;
        }
        if (auto *um = f.findChild<QAbstractButton *>(QStringLiteral("btnUmschaltung"))) {
            um->click();
            f.findChild<QAbstractButton *>(QStringLiteral("btnNameVerz"))->click();
            return;
        }
        if (auto *z = dynamic_cast<qdlabel::TLabelPlatzhalterZuordnungForm *>(&f))
            return z->btnendevx4->click();
        boxen << text;
        for (const char *k : {"BitBtnSchliessen", "BitBtnOK", "BitBtnJa"})
            if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(k)))
                return b->click();
        f.setModalResult(mrOk);
    }

    // Label › Label-Liste, the label chosen, Ändern, the logbook's "auswählen ...".
    void bindeInDerListe(const QString &name, bool ja)
    {
        qdtest::ModalAnswer a([&](TqvForm &f) {
            auto *l = dynamic_cast<TLabelListeFormVx4 *>(&f);
            if (!l)
                return antworte(f, ja);
            ASSERT_TRUE(waehle(*l, name));
            l->btnAendernModal->click();
            l->btnLBZuordnung->click();
            l->btnabbruchvx4->click();
        });
        w->Befehl(QStringLiteral("MenueLabelLabelListeClick"));
    }

    // The newer layout: the label list's Ändern on the label, the logbook button of the form.
    void bindeImNeuenLayout(const QString &name, bool ja)
    {
        auto neuesLayout = qdlabel::LabelLayoutVX7().scoped([] { return true; });
        ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), name));
        qdtest::ModalAnswer a([&](TqvForm &f) { antworte(f, ja); });
        w->dienste().LabelErstellen(*w, enumLabelErstellen::Aendern, true);
        QCoreApplication::processEvents();
        TLabelListeCtrl *ctrl = qdlabel::EingebetteteLabelListe(eLabelListeTypAendern);
        ASSERT_NE(ctrl, nullptr);
        auto *form = dynamic_cast<TLabelNeuFormVX7 *>(ctrl->AktForm());
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->btnLBZuordnung->isEnabled());
        form->btnLBZuordnung->click();
        // the binding waits for the form's save
        form->btnfertigzustartseite->click();
        qdlabel::EntferneEingebetteteLabelListen();
    }

    void pruefe(void (DrucklistenFrage::*binde)(const QString &, bool));

    // The copy's label row cut short beside the running program.
    static void beschaedigeKopie()
    {
        const QString labelDb =
            oSetups->DirDaten() + ToSQLiteDriverListe::GetDateiName(eTreiberTabUserLabel);
        sqlite3 *db = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(labelDb.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db,
                               "UPDATE QDLABELS SET Rec=substr(Rec,1,100) "
                               "WHERE instr(Rec, CAST('Kopie' AS BLOB)) > 0;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    }

    qdtest::ScratchDataFolder dir;
    std::unique_ptr<THauptWin> w;
    QString anders;
    QStringList fragen, boxen;
};

} // namespace

// Nein keeps label, log and print list of every label; Ja binds the label with an empty print
// list while its copy keeps the shared entries; a label whose print list is empty is bound
// without a question.
void DrucklistenFrage::pruefe(void (DrucklistenFrage::*binde)(const QString &, bool))
{
    const QMap<QString, Stand> vorher = staende();
    ASSERT_EQ(vorher.value("Eins").liste.size(), 6);
    ASSERT_EQ(vorher.value("Kopie").liste, vorher.value("Eins").liste);
    const TLLogbuch einsVorher = zeile(QStringLiteral("Eins"));

    fragen.clear();
    (this->*binde)(QStringLiteral("Eins"), false);
    ASSERT_EQ(fragen.size(), 1);
    EXPECT_TRUE(fragen[0].contains(QStringLiteral("enthält 6 Einträge"))) << qPrintable(fragen[0]);
    EXPECT_EQ(staende(), vorher);
    const TLLogbuch einsNein = zeile(QStringLiteral("Eins"));
    EXPECT_EQ(uint32_t{einsNein.LBTabelle}, uint32_t{einsVorher.LBTabelle});
    EXPECT_EQ(uint32_t{einsNein.QSOTabelle}, uint32_t{einsVorher.QSOTabelle});

    fragen.clear();
    (this->*binde)(QStringLiteral("Eins"), true);
    EXPECT_EQ(fragen.size(), 1);
    QMap<QString, Stand> erwartet = vorher;
    erwartet["Eins"] =
        Stand{QStringLiteral("anders.adi"), {"SP1ABC", "SP2ABC", "SP3ABC", "SP4ABC", "SP5ABC"}, {}};
    EXPECT_EQ(staende(), erwartet);

    fragen.clear();
    (this->*binde)(QStringLiteral("Zwei"), true);
    EXPECT_TRUE(fragen.isEmpty()) << qPrintable(fragen.join('\n'));
    erwartet["Zwei"] = erwartet["Eins"];
    EXPECT_EQ(staende(), erwartet);
}

// Label › Label-Liste › Ändern › "auswählen ..." at the logbook.
TEST_F(DrucklistenFrage, InTheLabelList)
{
    pruefe(&DrucklistenFrage::bindeInDerListe);
}

// The newer layout's Ändern form, its logbook button.
TEST_F(DrucklistenFrage, InTheNewerLayoutsChangeForm)
{
    pruefe(&DrucklistenFrage::bindeImNeuenLayout);
}

// The log tables and print lists the databases hold, by name.
QStringList tabellen()
{
    QStringList r;
    for (const auto slot : {eTreiberTabUserLogbuch, eTreiberTabUserTemp}) {
        qdsql::Connection *con = sqliteDriverListe().connection(slot);
        if (!con)
            continue;
        qdsql::Query q(con);
        q.setSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
        q.open();
        for (int i = 0; i < q.rowCount(); ++i) {
            q.setPosition(i);
            r << q.value(0).toString();
        }
    }
    r.sort();
    return r;
}

// Label › Label-Liste › "Eins" › Ändern › "auswählen ..." › another log: nothing is stored
// while the list waits in Ändern; "Speichern" is offered, and every way out without it
// (Schließen › Nein, another label › Nein, Neu) puts the old logbook back whole, the new log
// and print list gone. "Speichern" stores the new logbook and drops the old tables.
TEST_F(DrucklistenFrage, AChangeInTheLabelListWaitsForSpeichern)
{
    const QMap<QString, Stand> vorher = staende();
    const TLLogbuch einsVorher = zeile(QStringLiteral("Eins"));
    const QStringList tabellenVorher = tabellen();
    enum class Weg { Schliessen, AnderesLabel, Neu, Speichern };
    for (const Weg weg : {Weg::Schliessen, Weg::AnderesLabel, Weg::Neu, Weg::Speichern}) {
        SCOPED_TRACE(int(weg));
        QStringList gefragt;
        bool geprueft = false;
        qdtest::ModalAnswer a([&](TqvForm &f) {
            auto *l = dynamic_cast<TLabelListeFormVx4 *>(&f);
            if (!l) {
                const QString text = qdtest::beschriftungen(f);
                if (text.contains(QStringLiteral("Änderungen speichern?"))) {
                    gefragt << text;
                    return f.findChild<QAbstractButton *>("BitBtnNein")->click();
                }
                return antworte(f, true);
            }
            ASSERT_TRUE(waehle(*l, QStringLiteral("Eins")));
            l->btnAendernModal->click();
            l->btnLBZuordnung->click();
            // waiting: shown, offered for the save, nothing stored
            EXPECT_TRUE(l->lDatei->text().contains(QStringLiteral("anders.adi")))
                << qPrintable(l->lDatei->text());
            EXPECT_TRUE(l->btnSpeichernModal->isEnabled());
            EXPECT_EQ(staende(), vorher);
            EXPECT_EQ(zeile(QStringLiteral("Eins")).ImportDatei.str(),
                      einsVorher.ImportDatei.str());
            EXPECT_GT(tabellen().size(), tabellenVorher.size());
            geprueft = true;
            switch (weg) {
            case Weg::Schliessen:
                l->btnabbruchvx4->click();
                return;
            case Weg::AnderesLabel:
                ASSERT_TRUE(waehle(*l, QStringLiteral("Zwei")));
                break;
            case Weg::Neu:
                l->btnNeuModal->click();
                break;
            case Weg::Speichern:
                l->btnSpeichernModal->click();
                break;
            }
            l->btnabbruchvx4->click();
        });
        w->Befehl(QStringLiteral("MenueLabelLabelListeClick"));
        ASSERT_TRUE(geprueft);
        if (weg != Weg::Speichern) {
            // Neu asks on leaving about the new label instead
            EXPECT_EQ(gefragt.size(), 1) << qPrintable(gefragt.join('\n'));
            EXPECT_EQ(staende(), vorher);
            const TLLogbuch eins = zeile(QStringLiteral("Eins"));
            EXPECT_EQ(uint32_t{eins.LBTabelle}, uint32_t{einsVorher.LBTabelle});
            EXPECT_EQ(uint32_t{eins.QSOTabelle}, uint32_t{einsVorher.QSOTabelle});
            EXPECT_EQ(tabellen(), tabellenVorher);
            continue;
        }
        EXPECT_TRUE(gefragt.isEmpty()) << qPrintable(gefragt.join('\n'));
        QMap<QString, Stand> erwartet = vorher;
        erwartet["Eins"] = Stand{
            QStringLiteral("anders.adi"), {"SP1ABC", "SP2ABC", "SP3ABC", "SP4ABC", "SP5ABC"}, {}};
        EXPECT_EQ(staende(), erwartet);
        // the new log and print list are added; the old ones stay with the copy that names them
        const TLLogbuch eins = zeile(QStringLiteral("Eins"));
        QStringList tabellenNachher = tabellenVorher;
        tabellenNachher << ToDatQSO::LogTabellenName(eins.LBTabelle)
                        << ToDatQSO::DrucklistenName(eins.QSOTabelle);
        tabellenNachher.sort();
        EXPECT_EQ(tabellen(), tabellenNachher);
    }
}

// The newer layout's Ändern form: its logbook button stores nothing; Abbrechen puts the old
// logbook back whole and the new log and print list go.
TEST_F(DrucklistenFrage, AChangeInTheNewerLayoutsFormWaitsForItsSave)
{
    const QMap<QString, Stand> vorher = staende();
    const QStringList tabellenVorher = tabellen();
    auto neuesLayout = qdlabel::LabelLayoutVX7().scoped([] { return true; });
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Eins")));
    qdtest::ModalAnswer a([&](TqvForm &f) { antworte(f, true); });
    w->dienste().LabelErstellen(*w, enumLabelErstellen::Aendern, true);
    QCoreApplication::processEvents();
    TLabelListeCtrl *ctrl = qdlabel::EingebetteteLabelListe(eLabelListeTypAendern);
    ASSERT_NE(ctrl, nullptr);
    auto *form = dynamic_cast<TLabelNeuFormVX7 *>(ctrl->AktForm());
    ASSERT_NE(form, nullptr);
    form->btnLBZuordnung->click();
    EXPECT_EQ(staende(), vorher);
    EXPECT_GT(tabellen().size(), tabellenVorher.size());
    form->btnabbruch->click();
    qdlabel::EntferneEingebetteteLabelListen();
    EXPECT_EQ(staende(), vorher);
    EXPECT_EQ(tabellen(), tabellenVorher);
}

// The copy's label row damaged beside the running program: the labels cannot all be read, so
// "Eins" is not bound and the print list it shares with the copy keeps its entries, with one
// message that says why.
TEST_F(DrucklistenFrage, AnIncompleteReadOfTheLabelsDropsNoPrintList)
{
    const Stand vorher = staende().value("Eins");
    const uint32_t liste = zeile(QStringLiteral("Eins")).QSOTabelle;
    const QString listenDb =
        oSetups->getDirs()->DirTemp + ToSQLiteDriverListe::GetDateiName(eTreiberTabUserTemp);
    // the rows of a print list, read beside the program
    const auto zeilen = [&](uint32_t nummer) {
        int n = -1;
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(listenDb.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt *st = nullptr;
            const QByteArray sql =
                "SELECT count(*) FROM \"" + ToDatQSO::DrucklistenName(nummer).toUtf8() + "\";";
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                n = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return n;
    };
    ASSERT_EQ(zeilen(liste), 6);
    ASSERT_NO_FATAL_FAILURE(beschaedigeKopie());
    bindeInDerListe(QStringLiteral("Eins"), true);
    EXPECT_EQ(zeilen(liste), 6);
    const TLLogbuch eins = zeile(QStringLiteral("Eins"));
    EXPECT_EQ(uint32_t{eins.QSOTabelle}, liste);
    EXPECT_EQ(staende().value("Eins"), vorher);
    const QStringList gesagt = boxen.filter(QStringLiteral("nicht vollständig gelesen"));
    EXPECT_EQ(gesagt.size(), 1) << qPrintable(boxen.join(QLatin1Char(10)));
    EXPECT_EQ(boxen.size(), 1) << qPrintable(boxen.join(QLatin1Char(10)));
}

// Label list › Importieren beside the damaged row: the new label's log and print list would
// take numbers the row not read may name, so nothing is imported, with one message.
TEST_F(DrucklistenFrage, AnImportBesideADamagedLabelRowIsRefused)
{
    const QString datei = dir.file("zwei.qd3");
    auto wahl = qdlabel::LabelAustauschDatei().scoped([&](bool, const QString &) { return datei; });
    const auto inListe = [&](const std::function<void(TLabelListeFormVx4 &)> &aktion) {
        qdtest::ModalAnswer a([&](TqvForm &f) {
            auto *l = dynamic_cast<TLabelListeFormVx4 *>(&f);
            if (!l)
                return antworte(f, true);
            aktion(*l);
            l->btnabbruchvx4->click();
        });
        w->Befehl(QStringLiteral("MenueLabelLabelListeClick"));
    };
    inListe([&](TLabelListeFormVx4 &l) {
        ASSERT_TRUE(waehle(l, QStringLiteral("Zwei")));
        l.btnExportierenModal->click();
    });
    ASSERT_TRUE(QFileInfo(datei).isFile());
    ASSERT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(QLatin1Char(10)));
    ASSERT_NO_FATAL_FAILURE(beschaedigeKopie());
    const auto anzahl = [] {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        return l.UsedRecs();
    };
    const auto vorher = anzahl();
    inListe([&](TLabelListeFormVx4 &l) { l.btnImportierenModal->click(); });
    EXPECT_EQ(anzahl(), vorher);
    ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join(QLatin1Char(10)));
    EXPECT_TRUE(boxen[0].contains(QStringLiteral("nicht vollständig gelesen")))
        << qPrintable(boxen[0]);
}

// The print page's "QSOs zum Druck auswählen" for a label that names an older family program:
// "Logbuchdatei neu zuordnen?" › Ja, then the same question on the print list before the
// binding dialog.
TEST_F(DrucklistenFrage, OnThePrintPage)
{
    ToSetupExtern ext = *oSetups->getExtern();
    ext.Programme.OvadexPfadProg = dir.path();
    oSetups->setExtern(ext);
    for (const char *name : {"Eins", "Zwei"}) {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(l.FindeGruppeName(QStringLiteral("Standard"), QString::fromLatin1(name), 0));
        TLLogbuch LL;
        l.getLL_(LL);
        LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX5"));
        l.setLL(LL);
        ASSERT_TRUE(l.Change(eDBChangeStd));
    }
    w->show();
    w->imgdruckenlogoClick();
    w->timertoolbar->stop();
    TDruckSeite *seite = w->panelDruck();
    ASSERT_TRUE(seite);
    const auto binde = [&](const QString &name, bool ja) {
        ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), name));
        qdtest::ModalAnswer a([&](TqvForm &f) {
            const QString text = qdtest::beschriftungen(f);
            if (text.contains(QStringLiteral("Logbuchdaten aktualisieren?")))
                return f.findChild<QAbstractButton *>("BitBtnNein")->click();
            if (text.contains(QStringLiteral("Logbuchdatei neu zuordnen?")))
                return f.findChild<QAbstractButton *>("BitBtnJa")->click();
            antworte(f, ja);
        });
        seite->btnhinzufuegen->click();
        QCoreApplication::processEvents();
        if (!seite->fauswahlqso.isNull()) {
            seite->btnDruckEndevx4->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            w->imgdruckenlogoClick();
        }
    };
    const QMap<QString, Stand> vorher = staende();
    binde(QStringLiteral("Eins"), false);
    ASSERT_EQ(fragen.size(), 1);
    EXPECT_EQ(staende(), vorher);

    fragen.clear();
    binde(QStringLiteral("Eins"), true);
    EXPECT_EQ(fragen.size(), 1);
    QMap<QString, Stand> erwartet = vorher;
    erwartet["Eins"] =
        Stand{QStringLiteral("anders.adi"), {"SP1ABC", "SP2ABC", "SP3ABC", "SP4ABC", "SP5ABC"}, {}};
    EXPECT_EQ(staende(), erwartet);
}

} // namespace drucklistenfrage_test
