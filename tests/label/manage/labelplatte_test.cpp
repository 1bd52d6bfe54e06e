// The label list's writing commands (rename, copy, delete, a new label, the import of an
// exchange file) started by their buttons while the disk fails at each point of the write:
// afterwards the old or the new state is whole, and the user sees exactly one German message
// that names the cause, without the engine's text or a table's name. The export of an exchange
// file keeps a file already there when its write fails.
#include "label/formats/entwurf_fixture.h"
#include "support/modal_runner.h"
#include "support/volldisk.h"

#include "base/DialogDienste.h"
#include "base/ssMeldung.h"
#include "data/SQLiteDriverListe.h"
#include "data/sqlitedb.h"
#include "label/manage/LabelListeCtrl.h"
#include "label/manage/LabelListeFkt.h"
#include "label/manage/LabelListeFormVX4.h"
#include "projects/FelderLogStatTypen.h"
#include "qso/dbQSO.h"
#include "ui/qvBitBtn.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <climits>
#include <cmath>
#include <cstring>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace labelplatte_test {

using qdtest::VollePlatte;
using namespace qdlabel;

namespace {

constexpr int kElemente = 1200; // a design of several rows

// Where the disk fails: the points every write goes through, then from a quarter, half and
// three quarters of the command's writes on, and the database's own sync after its last write.
struct Punkt
{
    const char *name;
    VollePlatte::Stelle stelle;
    int code;
    double anteil; // of the command's writes; 0: from the first
    const char *grund;
    // The disk stays failing after the failed commit (its rollback fails too) until the
    // command's message is answered.
    bool bleibt = false;
};

const Punkt kPunkte[] = {
    {"Journal oeffnen", VollePlatte::Stelle::Oeffnen, SQLITE_FULL, 0,
     "Die Datenbankdatei kann nicht geöffnet werden"},
    {"Schreiben voll", VollePlatte::Stelle::Schreiben, SQLITE_FULL, 0, "Der Datenträger ist voll"},
    {"Schreiben Fehler", VollePlatte::Stelle::Schreiben, SQLITE_IOERR_WRITE, 0,
     "Lese- oder Schreibfehler des Datenträgers"},
    {"Sync", VollePlatte::Stelle::Sync, SQLITE_FULL, 0,
     "Lese- oder Schreibfehler des Datenträgers"},
    {"Commit voll", VollePlatte::Stelle::Commit, SQLITE_FULL, 0, "Der Datenträger ist voll"},
    {"ab 25 %", VollePlatte::Stelle::Schreiben, SQLITE_FULL, 0.25, "Der Datenträger ist voll"},
    {"ab 50 %", VollePlatte::Stelle::Schreiben, SQLITE_IOERR_WRITE, 0.5,
     "Lese- oder Schreibfehler des Datenträgers"},
    {"ab 75 %", VollePlatte::Stelle::Schreiben, SQLITE_FULL, 0.75, "Der Datenträger ist voll"},
    {"Datenbank-Sync", VollePlatte::Stelle::Sync, SQLITE_IOERR_FSYNC, 1.0,
     "Lese- oder Schreibfehler des Datenträgers"},
    {"Datenbank-Sync, bleibt", VollePlatte::Stelle::Schreiben, SQLITE_IOERR_FSYNC, 1.0,
     "Lese- oder Schreibfehler des Datenträgers", true},
    {"ab 75 %, bleibt", VollePlatte::Stelle::Schreiben, SQLITE_FULL, 0.75,
     "Der Datenträger ist voll", true},
};

class LabelListePlatte;

// A command of the label list: what the user does, and the state before and after it.
struct Befehl
{
    const char *name;
    // Clicks through the list; starts the failing disk (faellt) right before the write.
    std::function<void(TLabelListeFormVx4 &, const std::function<void()> &faellt)> klicks;
    // 0: the old state is whole, 1: the new one, -1: neither.
    std::function<int(LabelListePlatte &)> stand;
    // The text typed into the name, kept in the form when nothing was stored.
    const char *eingabe;
    // What the one message names when the command was done but a part of it stayed.
    const char *teil = nullptr;
    // Whether the label Karte is listed after the command failed.
    bool imBaum = true;
};

class LabelListePlatte : public qdtest::EntwurfTest
{
protected:
    void SetUp() override
    {
        EntwurfTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(aufQslKarte());
        {
            // A text log: the label's own log table and print list, by number.
            TLLogbuch LL;
            label->getLL_(LL);
            LL.DateiTyp = 2;
            LL.ImportDatei.setStr(QStringLiteral("log.txt"));
            LL.LBTabelle = 7;
            LL.QSOTabelle = 8;
            label->setLL(LL);
            ASSERT_TRUE(label->Change(eDBChangeStd));
            tabellenAnlegen();
        }
        for (int i = 0; i < kElemente; ++i)
            neu<TqvRect>(panel, 1 + i % 100, 1 + i / 100, 3 + i % 100, 3 + i / 100);
        ASSERT_TRUE(LabelBlattFkt().SaveLabel(panel, *label));
        panel.Elemente.Clear();
        zeilenAnzahl =
            TLabelListeFkt::AnzahlZeilen(*label, QStringLiteral("Test"), QStringLiteral("Karte"));
        ASSERT_GE(zeilenAnzahl, 3);
        label->FindeGruppeName(QStringLiteral("Test"), QStringLiteral("Karte"), 0);
        TLLogbuch LL;
        label->getLL_(LL);
        logTabelle = LL.LBTabelle;
        listeTabelle = LL.QSOTabelle;
        ASSERT_TRUE(tabellenDa());

        // Every way a message reaches the user, counted.
        alteAnzeige = qdbase::setzeMeldungAnzeige([this](qdbase::MeldungArt a, const QString &t) {
            if (a == qdbase::MeldungArt::JaNeinFrage)
                return true;
            boxen << t;
            return false;
        });
        auto &d = qdbase::dialogDienste();
        fehlerSeam.emplace(d.fehler, [this](const QString &t) { boxen << t; });
        hinweisSeam.emplace(
            d.hinweis, [this](const QString &, const QString &u, const QString &t, bool, bool) {
                boxen << u + QLatin1Char(':') + t;
                return true;
            });
        frageSeam.emplace(d.jaNeinFrage, [](const QString &, const QString &, const QString &,
                                            bool) { return true; });
    }
    void TearDown() override
    {
        platte.voll = false;
        platte.vollAb = -1;
        platte.auchSync = false;
        frageSeam.reset();
        hinweisSeam.reset();
        fehlerSeam.reset();
        qdbase::setzeMeldungAnzeige(alteAnzeige);
        EntwurfTest::TearDown();
    }

    // The label list as the main window opens it, handed to aktion; every other window shown
    // meanwhile is a box. Answers the typed input still in the form after aktion.
    QString inListe(const std::function<void(TLabelListeFormVx4 &)> &aktion)
    {
        QString eingabe;
        qdtest::ModalAnswer antwort([&](TqvForm &f) {
            auto *l = dynamic_cast<TLabelListeFormVx4 *>(&f);
            if (!l) {
                boxen << qdtest::beschriftungen(f);
                f.setModalResult(mrCancel);
                return;
            }
            aktion(*l);
            // What the list shows once the command and its aftermath are through.
            QCoreApplication::processEvents();
            heil();
            imBaum = false;
            for (int i = 0; i < l->Labels->topLevelItemCount(); ++i)
                for (int k = 0; k < l->Labels->topLevelItem(i)->childCount(); ++k)
                    imBaum = imBaum ||
                             l->Labels->topLevelItem(i)->child(k)->text(0).left(20).trimmed() ==
                                 QStringLiteral("Karte");
            eingabe = l->eName->text();
            // Leaving: unsaved input is dropped.
            antwortFrage = false;
            l->btnabbruchvx4->click();
            antwortFrage = true;
        });
        oLabelFkt->ZeigeLabelListe(label.get(), true, false, false, false);
        return eingabe;
    }

    void heil()
    {
        gesamt = std::max(gesamt, platte.schreibzugriffe);
        platte.voll = false;
        platte.vollAb = -1;
        platte.auchSync = false;
    }

    // The disk fails as the case says, counted from now.
    void faellt(const VollePlatte::Stelle stelle, int code, long ab, bool bleibt = false)
    {
        platte.auchSync = bleibt;
        platte.stelle = stelle;
        platte.fehler = code;
        platte.schreibzugriffe = 0;
        gesamt = 0;
        if (ab <= 0)
            platte.voll = true;
        else
            platte.vollAb = ab;
    }

public:
    void tabellenAnlegen()
    {
        TdbQSO lb(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        TdbQSO druck(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    }
    static int zeilen(const QString &g, const QString &n)
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        return TLabelListeFkt::AnzahlZeilen(l, g, n);
    }

    // The elements of the stored design of g/n, -1 when it is damaged.
    int elemente(const QString &g, const QString &n)
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        if (!l.FindeGruppeName(g, n, 0))
            return 0;
        TQvLabelPanel p;
        p.dpix = 10;
        return LabelBlattFkt().LoadLabel(p, nullptr, l, false) == TLadeErgebnis::Geladen
                   ? p.Elemente.Count()
                   : -1;
    }

    static bool tabelleDa(enumTreiberTabelleGruppe slot, const QString &name)
    {
        qdsql::Connection *con = sqliteDriverListe().connection(slot);
        if (!con)
            return false;
        qdsql::Query q(con);
        q.setSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?"));
        q.setParam(1, qdsql::Value::fromText(name));
        q.open();
        return q.rowCount() > 0;
    }
    bool tabellenDa() const
    {
        return tabelleDa(eTreiberTabUserLogbuch, ToDatQSO::LogTabellenName(logTabelle)) ||
               tabelleDa(eTreiberTabUserTemp, ToDatQSO::DrucklistenName(listeTabelle));
    }

public:
    // Runs b under every failing point and checks the outcome; zurueck puts the state before
    // the command back, on a sound disk.
    // Answers how often the command was done with a part that stayed.
    int pruefeBefehl(const Befehl &b, const std::function<void()> &zurueck);

    VollePlatte platte;
    int zeilenAnzahl = 0;
    uint32_t logTabelle = 0, listeTabelle = 0;
    long gesamt = 0;
    bool imBaum = false; // the label Karte listed in the tree after the command
    bool antwortFrage = true;
    QStringList boxen;
    qdbase::MeldungAnzeige alteAnzeige;
    std::optional<qdbase::Seam<void(const QString &)>::Scoped> fehlerSeam;
    std::optional<
        qdbase::Seam<bool(const QString &, const QString &, const QString &, bool, bool)>::Scoped>
        hinweisSeam;
    std::optional<
        qdbase::Seam<bool(const QString &, const QString &, const QString &, bool)>::Scoped>
        frageSeam;
    qdbase::Seam<bool(const QString &, bool)>::Scoped labelFrage{
        LabelFrage(), [this](const QString &, bool) { return antwortFrage; }};
};

void waehle(TLabelListeFormVx4 &f, const QString &name)
{
    QTreeWidgetItem *g = f.Labels->topLevelItem(0);
    for (int i = 0; g && i < g->childCount(); ++i)
        if (g->child(i)->text(0).left(20).trimmed() == name)
            f.Labels->setCurrentItem(g->child(i));
}

const QString kTest = QStringLiteral("Test");
const QString kKarte = QStringLiteral("Karte");

const Befehl kUmbenennen{
    "Umbenennen",
    [](TLabelListeFormVx4 &f, const std::function<void()> &faellt) {
        waehle(f, kKarte);
        f.btnAendernModal->click();
        f.eName->setText(QStringLiteral("Neuname"));
        faellt();
        f.btnSpeichernModal->click();
    },
    [](LabelListePlatte &t) {
        const int alt = t.zeilen(kTest, kKarte), neu = t.zeilen(kTest, QStringLiteral("Neuname"));
        return alt == t.zeilenAnzahl && neu == 0 ? 0 : alt == 0 && neu == t.zeilenAnzahl ? 1 : -1;
    },
    "Neuname"};

const Befehl kKopieren{"Kopieren",
                       [](TLabelListeFormVx4 &f, const std::function<void()> &faellt) {
                           waehle(f, kKarte);
                           f.btnKopierenModal->click();
                           f.eName->setText(QStringLiteral("Kopie"));
                           faellt();
                           f.btnSpeichernModal->click();
                       },
                       [](LabelListePlatte &t) {
                           const int alt = t.zeilen(kTest, kKarte),
                                     neu = t.zeilen(kTest, QStringLiteral("Kopie"));
                           if (alt != t.zeilenAnzahl)
                               return -1;
                           return neu == 0 ? 0 : neu == t.zeilenAnzahl ? 1 : -1;
                       },
                       "Kopie"};

const Befehl kLoeschen{"Loeschen",
                       [](TLabelListeFormVx4 &f, const std::function<void()> &faellt) {
                           waehle(f, kKarte);
                           faellt();
                           f.btnLoeschenModal->click();
                       },
                       [](LabelListePlatte &t) {
                           const int alt = t.zeilen(kTest, kKarte);
                           return alt == t.zeilenAnzahl ? 0 : alt == 0 ? 1 : -1;
                       },
                       nullptr, "Druckliste"};

const Befehl kNeu{"Neu",
                  [](TLabelListeFormVx4 &f, const std::function<void()> &faellt) {
                      f.btnNeuModal->click();
                      f.eGruppe->setText(kTest);
                      f.eName->setText(QStringLiteral("Frisch"));
                      f.btnradioemail->click();
                      faellt();
                      f.btnSpeichernModal->click();
                  },
                  [](LabelListePlatte &t) {
                      if (t.zeilen(kTest, kKarte) != t.zeilenAnzahl)
                          return -1;
                      const int neu = t.zeilen(kTest, QStringLiteral("Frisch"));
                      return neu == 0 ? 0 : neu == 1 ? 1 : -1;
                  },
                  "Frisch"};

// Runs befehl under every failing point and checks the outcome; the disk is sound after each.
int LabelListePlatte::pruefeBefehl(const Befehl &b, const std::function<void()> &zurueck)
{
    int teilweise = 0;
    // The writes of the command on a sound disk.
    zurueck();
    if (HasFatalFailure())
        return -1;
    boxen.clear();
    meldungen.clear();
    inListe([&](TLabelListeFormVx4 &f) {
        b.klicks(f, [&] { faellt(VollePlatte::Stelle::Schreiben, SQLITE_FULL, LONG_MAX); });
    });
    const long writes = gesamt;
    EXPECT_EQ(b.stand(*this), 1) << b.name;
    EXPECT_TRUE((boxen + meldungen).isEmpty()) << qPrintable((boxen + meldungen).join('\n'));
    EXPECT_GT(writes, 4) << b.name;
    if (HasFailure())
        return -1;

    for (const Punkt &p : kPunkte) {
        SCOPED_TRACE(std::string(b.name) + " / " + p.name);
        zurueck();
        if (HasFatalFailure())
            return -1;
        boxen.clear();
        meldungen.clear();
        const long ab = p.anteil <= 0 ? 0 : std::max(1L, long(double(writes) * p.anteil));
        const QString eingabe = inListe(
            [&](TLabelListeFormVx4 &f) { b.klicks(f, [&] { faellt(p.stelle, p.code, ab, p.bleibt); }); });
        const QStringList alle = boxen + meldungen;
        const int stand = b.stand(*this);
        EXPECT_NE(stand, -1) << "half state";
        EXPECT_EQ(alle.size(), 1) << "state " << stand << ": " << qPrintable(alle.join('\n'));
        if (stand == -1 || alle.size() != 1)
            continue;
        const QString &box = alle[0];
        for (const char *e : qdtest::kEngineTexte)
            EXPECT_FALSE(box.contains(QLatin1String(e), Qt::CaseInsensitive)) << qPrintable(box);
        EXPECT_FALSE(box.contains(QStringLiteral("QDLABEL"), Qt::CaseInsensitive))
            << qPrintable(box);
        EXPECT_TRUE(box.contains(qdtest::inKlammern(p.grund))) << qPrintable(box);
        if (stand == 0) {
            // Nothing stored: the design is whole and the typed input stays to try again.
            EXPECT_EQ(elemente(kTest, kKarte), kElemente);
            if (b.imBaum) {
                EXPECT_TRUE(imBaum) << "the label is no longer listed";
            }
            if (b.eingabe) {
                EXPECT_EQ(eingabe, QString::fromUtf8(b.eingabe));
            }
        } else {
            // Done, with a part that stayed: the message says what was done.
            EXPECT_FALSE(box.contains(QStringLiteral("nicht gespeichert"))) << qPrintable(box);
            EXPECT_FALSE(box.contains(QStringLiteral("nicht gelöscht"))) << qPrintable(box);
            ++teilweise;
            EXPECT_TRUE(b.teil && box.contains(QString::fromUtf8(b.teil))) << qPrintable(box);
        }
    }
    return teilweise;
}

// Label list > "Ändern", a new name, "Speichern": every row of the design is renamed, or none.
TEST_F(LabelListePlatte, RenameIsWholeOrNothingWithOneMessage)
{
    pruefeBefehl(kUmbenennen, [&] {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        if (zeilen(kTest, QStringLiteral("Neuname")) > 0) {
            ASSERT_TRUE(TLabelListeFkt::KopiereZeilen(l, kTest, QStringLiteral("Neuname"), kTest,
                                                      kKarte, true));
        }
    });
}

// Label list > "Kopieren", a name, "Speichern": the copy has every row, or there is none.
TEST_F(LabelListePlatte, CopyIsWholeOrNothingWithOneMessage)
{
    pruefeBefehl(kKopieren, [&] {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(TLabelListeFkt::LoescheZeilen(l, kTest, QStringLiteral("Kopie")));
    });
}

// Label list > "Löschen", "Ja": the label is gone with its log table and print list, or stays
// whole (also when the database's own sync fails); where only the tables stay, the one message
// says so.
TEST_F(LabelListePlatte, DeleteReportsItsRealOutcomeOnce)
{
    // The stored label row, to put the label back between the runs.
    auto zeile = std::make_unique<TRecLabel>();
    label->FindeGruppeName(kTest, kKarte, 0);
    label->getRecLabel(*zeile);
    qdlabel::TQvLabelPanel entwurf;
    entwurf.dpix = 10;
    ASSERT_EQ(LabelBlattFkt().LoadLabel(entwurf, nullptr, *label, false), TLadeErgebnis::Geladen);
    const auto zurueck = [&] {
        if (zeilen(kTest, kKarte) == 0) {
            TdbProject l(eProjectLabel, 0, eTreiberSQLite);
            l.Clear();
            l.setRecLabel(*zeile);
            ASSERT_TRUE(l.Add());
            ASSERT_TRUE(l.FindeGruppeName(kTest, kKarte, 0));
            ASSERT_TRUE(LabelBlattFkt().SaveLabel(entwurf, l));
            label->FindeGruppeName(kTest, kKarte, 0);
            tabellenAnlegen();
        }
        ASSERT_TRUE(tabellenDa());
    };
    // At the later points the label is gone and only its tables stayed.
    EXPECT_GT(pruefeBefehl(kLoeschen, zurueck), 0);
}

// Label list > "Neu", a group, a name and a kind, "Speichern": the new label is there, or not.
TEST_F(LabelListePlatte, NewLabelIsWholeOrNothingWithOneMessage)
{
    pruefeBefehl(kNeu, [&] {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(TLabelListeFkt::LoescheZeilen(l, kTest, QStringLiteral("Frisch")));
    });
}

// Label list > "Importieren" of an exchange file: the label is there, or not; when not, the
// list still shows the labels stored, also while the disk keeps failing.
TEST_F(LabelListePlatte, ImportIsWholeOrNothingWithOneMessage)
{
    const QString datei = dir.path() + QStringLiteral("karte.qd3");
    ASSERT_TRUE(oLabelListeFkt().ExportiereDatei(label.get(), kTest, kKarte, datei));
    auto wahl = LabelAustauschDatei().scoped([&](bool, const QString &) { return datei; });
    const QString importiert = QStringLiteral("Karte_Neu001");
    const Befehl importieren{"Importieren",
                             [](TLabelListeFormVx4 &f, const std::function<void()> &faellt) {
                                 waehle(f, kKarte);
                                 faellt();
                                 f.btnImportierenModal->click();
                             },
                             [&](LabelListePlatte &t) {
                                 if (t.zeilen(kTest, kKarte) != t.zeilenAnzahl)
                                     return -1;
                                 const int neu = t.zeilen(kTest, importiert);
                                 return neu == 0 ? 0 : neu == 1 ? 1 : -1;
                             },
                             nullptr};
    pruefeBefehl(importieren, [&] {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(TLabelListeFkt::LoescheZeilen(l, kTest, importiert));
    });
}

// Label list > "Importieren" of one exchange file three times: each import numbers the label's
// own name, so the suffixes never pile up.
TEST_F(LabelListePlatte, ImportingOneFileAgainNumbersTheNameAfresh)
{
    const QString datei = dir.path() + QStringLiteral("karte.qd3");
    ASSERT_TRUE(oLabelListeFkt().ExportiereDatei(label.get(), kTest, kKarte, datei));
    auto wahl = LabelAustauschDatei().scoped([&](bool, const QString &) { return datei; });
    inListe([&](TLabelListeFormVx4 &f) {
        for (int i = 0; i < 3; ++i) {
            waehle(f, kKarte);
            f.btnImportierenModal->click();
        }
    });
    EXPECT_TRUE((boxen + meldungen).isEmpty()) << qPrintable((boxen + meldungen).join('\n'));
    for (const char *n : {"Karte_Neu001", "Karte_Neu002", "Karte_Neu003"})
        EXPECT_EQ(zeilen(kTest, QString::fromLatin1(n)), 1) << n;
    EXPECT_EQ(zeilen(kTest, QStringLiteral("Karte_Neu001_Neu002")), 0);
}

// Label list > "Importieren" of something that is no file (a named pipe nobody writes into):
// nothing is read, nothing added, and one message says that it is no exchange file.
TEST_F(LabelListePlatte, ImportOfAPipeDoesNotWaitAndAddsNothing)
{
    const QString fifo = dir.path() + QStringLiteral("rohr.qd3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    auto wahl = LabelAustauschDatei().scoped([&](bool, const QString &) { return fifo; });
    inListe([&](TLabelListeFormVx4 &f) {
        waehle(f, kKarte);
        f.btnImportierenModal->click();
    });
    const QStringList alle = boxen + meldungen;
    ASSERT_EQ(alle.size(), 1) << qPrintable(alle.join('\n'));
    EXPECT_TRUE(alle[0].contains(QStringLiteral("keine Qardisto Austauschdatei")))
        << qPrintable(alle[0]);
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    int labels = 0;
    for (bool ok = l.Erste(1, eDBLimitAll); ok; ok = l.Naechste(false, true))
        labels += l.lfdNummer() == 0;
    EXPECT_EQ(labels, 1);
}

// Label list > "Exportieren", then "Importieren" of that file and of damaged copies of it: the
// file as exported (or with stale bytes behind a text, or an 8-bit umlaut, as an older program
// wrote) comes in as a new label; a copy whose fields no export writes is refused with one box
// that says it is damaged, and the list stays as it was.
TEST_F(LabelListePlatte, ImportRefusesADamagedExchangeFileAndTakesTheExportedOne)
{
    const QString datei = dir.path() + QStringLiteral("karte.qd3");
    auto wahl = LabelAustauschDatei().scoped([&](bool, const QString &) { return datei; });
    inListe([&](TLabelListeFormVx4 &f) {
        waehle(f, kKarte);
        f.btnExportierenModal->click();
    });
    ASSERT_TRUE(boxen.isEmpty() && meldungen.isEmpty())
        << qPrintable((boxen + meldungen).join('\n'));
    QFile e(datei);
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    const QByteArray echt = e.readAll();
    e.close();
    ASSERT_EQ(echt.size(), TLabelListeFkt::kAustauschGroesse);
    const int ll = qdprojects::kLLOfsLabel;
    const int pfad = ll + int(offsetof(TLLogbuch, ImportDatei));
    ASSERT_EQ(echt.mid(pfad + 1, uint8_t(echt[pfad])), QByteArrayLiteral("log.txt"));
    const auto setze = [](QByteArray &b, int off, auto v) {
        std::memcpy(b.data() + off, &v, sizeof v);
    };

    struct Fall
    {
        const char *name;
        std::function<void(QByteArray &)> aendere;
        const char *neu; // the imported label's name; nullptr: refused
    };
    const Fall faelle[] = {
        {"wie exportiert", [](QByteArray &) {}, "Karte_Neu001"},
        {"alte Bytes hinter dem Namen",
         [](QByteArray &b) { b.replace(25, 14, QByteArray(14, '\x01')); }, "Karte_Neu001"},
        {"Umlaut im Namen", [](QByteArray &b) { b.replace(20, 5, "K\xe4rte"); }, "K\xc3\xa4rte"},
        {"Steuerzeichen im Logbuchpfad", [&](QByteArray &b) { b[pfad + 4] = '\x07'; }, nullptr},
        {"Nullbyte in der Gruppe", [](QByteArray &b) { b[10] = '\0'; }, nullptr},
        {"Namenslaenge 200", [](QByteArray &b) { b[19] = char(200); }, nullptr},
        {"Pfadlaenge hinter dem Text", [&](QByteArray &b) { b[pfad] = char(250); }, nullptr},
        {"gekuerzt", [](QByteArray &b) { b.chop(1000); }, nullptr},
        {"E-Mail-Art 9", [](QByteArray &b) { b[3241] = 9; }, nullptr},
        {"Logbuchtyp 200",
         [&](QByteArray &b) { b[ll + int(offsetof(TLLogbuch, DateiTyp))] = char(200); }, nullptr},
        {"Blockgroesse 70000", [&](QByteArray &b) { setze(b, 3175, int32_t{70000}); }, nullptr},
        {"Fortsetzungszeile", [&](QByteArray &b) { setze(b, 3183, int32_t{1}); }, nullptr},
        {"Breite NaN", [&](QByteArray &b) { setze(b, 3202, std::nan("")); }, nullptr},
    };
    const auto baum = [](TLabelListeFormVx4 &f) {
        QStringList namen;
        for (int i = 0; i < f.Labels->topLevelItemCount(); ++i)
            for (int k = 0; k < f.Labels->topLevelItem(i)->childCount(); ++k)
                namen << f.Labels->topLevelItem(i)->child(k)->text(0).left(20).trimmed();
        return namen;
    };
    for (const Fall &c : faelle) {
        SCOPED_TRACE(c.name);
        QByteArray b = echt;
        c.aendere(b);
        {
            QFile d(datei);
            ASSERT_TRUE(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
            d.write(b);
        }
        boxen.clear();
        meldungen.clear();
        QStringList vorher, nachher;
        inListe([&](TLabelListeFormVx4 &f) {
            vorher = baum(f);
            waehle(f, kKarte);
            f.btnImportierenModal->click();
            nachher = baum(f);
        });
        const QStringList alle = boxen + meldungen;
        if (c.neu) {
            const QString neu = QString::fromUtf8(c.neu);
            EXPECT_TRUE(alle.isEmpty()) << qPrintable(alle.join('\n'));
            EXPECT_EQ(zeilen(kTest, neu), 1);
            EXPECT_TRUE(nachher.contains(neu)) << qPrintable(nachher.join('|'));
            TdbProject l(eProjectLabel, 0, eTreiberSQLite);
            ASSERT_TRUE(l.FindeGruppeName(kTest, neu, 0));
            EXPECT_EQ(l.ImportDatei(), QStringLiteral("log.txt"));
            ASSERT_TRUE(TLabelListeFkt::LoescheZeilen(l, kTest, neu));
        } else {
            ASSERT_EQ(alle.size(), 1) << qPrintable(alle.join('\n'));
            EXPECT_TRUE(alle[0].contains(QStringLiteral("ist beschädigt"))) << qPrintable(alle[0]);
            EXPECT_EQ(nachher, vorher);
            EXPECT_EQ(zeilen(kTest, QStringLiteral("Karte_Neu001")), 0);
            TdbProject l(eProjectLabel, 0, eTreiberSQLite);
            int labels = 0;
            for (bool ok = l.Erste(1, eDBLimitAll); ok; ok = l.Naechste(false, true))
                labels += l.lfdNummer() == 0;
            EXPECT_EQ(labels, 1);
        }
    }
}

// Label list > "Exportieren" onto a file that is there, while the file cannot be written
// whole: the file there stays as it was, and one message names the cause.
TEST_F(LabelListePlatte, ExportKeepsTheFileThereWhenItsWriteFails)
{
    const QString datei = dir.path() + QStringLiteral("alt.qd3");
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alter Inhalt");
    }
    auto wahl = LabelAustauschDatei().scoped([&](bool, const QString &) { return datei; });
    // Files larger than 4 KiB cannot be written meanwhile (root is bound by it too).
    struct rlimit alt
    {
    };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &alt), 0);
    auto *altSignal = std::signal(SIGXFSZ, SIG_IGN);
    inListe([&](TLabelListeFormVx4 &f) {
        waehle(f, kKarte);
        struct rlimit klein = alt;
        klein.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &klein), 0);
        f.btnExportierenModal->click();
        setrlimit(RLIMIT_FSIZE, &alt);
    });
    setrlimit(RLIMIT_FSIZE, &alt);
    std::signal(SIGXFSZ, altSignal);
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("alter Inhalt"));
    const QStringList alle = boxen + meldungen;
    ASSERT_EQ(alle.size(), 1) << qPrintable(alle.join('\n'));
    EXPECT_TRUE(alle[0].contains(QStringLiteral("Lese- oder Schreibfehler des Datenträgers")))
        << qPrintable(alle[0]);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter("alt.qd3").size(), 1);
}

} // namespace

} // namespace labelplatte_test
