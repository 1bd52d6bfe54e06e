// The printed log and the saved selections: records, finders, the already-printed test and the
// conversion of old files.
#include "print/dbAuswahlWerte.h"
#include "print/SpeicherLadeAusListe.h"
#include "print/dbGedruckt.h"

#include "base/oDates.h"
#include "data/tablelayer.h"
#include "projects/dbProject.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"
#include "support/volldisk.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstring>

namespace gedruckt_test {

using namespace qdtest;

namespace {

// Copies the raw object bytes of a record, so a comparison also covers what the accessors would
// hide, such as bytes behind the length of a string. The memcpy requires Rec to be trivially
// copyable.
template <class Rec> QByteArray satzBytes(const Rec &r)
{
    QByteArray b(sizeof r, '\0');
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

// Builds a record whose bytes from index 4 on are all nonzero, while the first four stay zero. The
// value is (saat * 31 + i * 7) % 253 + 1, so it lies between 1 and 253; for saat 3 and i 4 that is
// (93 + 28) % 253 + 1 = 122. The pattern also lands in the length fields of strings, so a caller
// must set those it relies on to valid values afterwards.
template <class Rec> Rec musterRec(int saat)
{
    QByteArray b(sizeof(Rec), '\0');
    for (int i = 4; i < b.size(); ++i)
        b[i] = char((saat * 31 + i * 7) % 253 + 1);
    Rec r;
    std::memcpy(&r, b.constData(), sizeof r);
    return r;
}

// Fixture for the tests of both tables. The two tables are registered before the databases are
// initialised, and shutdown runs in the opposite order. Table objects made in a test have to be
// gone before TearDown, which they are as locals of the test body.
class GedrucktTest : public TableLayerTest
{
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        qdprint::startDatGedruckt();
        qdprint::startDatAuswahlWerte();
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
    }

    void TearDown() override
    {
        QString offen;
        // Closing comes before the tables are unregistered and reports in offen what was still
        // open; a name in it fails the test, so a leaked table object shows up here.
        oDBFkt->Schliesse_Datenbanken(offen);
        EXPECT_TRUE(offen.isEmpty()) << offen.toStdString();
        qdprint::stopDatAuswahlWerte();
        qdprint::stopDatGedruckt();
        TableLayerTest::TearDown();
    }

    // Writes one row straight through the table class, past oPrintedFkt, so a test can choose the
    // engine and the exact codes, including '\0' for an empty one. It returns void because
    // ASSERT_TRUE needs that; a failed Add ends this helper, but the calling test goes on.
    static void gedruckt(const QString &call, char mode, char band, const QString &datum,
                         enumTreiberTyp typ = eTreiberSQLite)
    {
        TdbGedruckt t(eGedruckt, typ);
        t.Clear();
        t.SetCall(call);
        t.SetModeC(mode);
        t.SetBandC(band);
        t.SetQSODatum(oDates().DateStringToDate(datum, QStringLiteral("dd.mm.yyyy")));
        t.SetGDatum(oDates().Today());
        ASSERT_TRUE(t.Add(eDBAddStd)) << t.letzterFehler.toStdString();
    }

    bool inOrdner(const QString &f) const { return QFileInfo::exists(dir.file(f)); }
};

// Fills records with a byte pattern, stores them, drops the connections and compares what the
// finders load with the originals. Bytes lost, trimmed or converted on the way would show, even
// those no accessor reads.
TEST_F(GedrucktTest, GoldenRecordsSurviveAddFindAndReloadByteForByte)
{
    TGedruckt g = musterRec<TGedruckt>(3);
    g.Call.setStr(QStringLiteral("DL1ABC/P")); // the bytes behind it keep the pattern
    g.ModeC = 'c';
    g.Bandcode = 'h';
    // The pattern has put arbitrary numbers into the length fields; these assignments bring them
    // back to definite lengths, while the bytes behind those lengths keep the pattern and must
    // survive as well.
    g.Bemerkung.len = 60;
    g.DIDAridida.len = 8;
    g.ModeS.len = 4;
    TAuswahlWerte a = musterRec<TAuswahlWerte>(4);
    a.Name.len = 12;
    a.Bemerkung.len = 200;
    {
        TdbGedruckt t(eGedruckt, eTreiberSQLite);
        ASSERT_TRUE(t.mitopendb);
        t.Clear();
        t.neuRec = g;
        ASSERT_TRUE(t.Add(eDBAddStd));
        EXPECT_EQ(satzBytes(t.iRec), satzBytes(g));
        TdbAuswahlWerte w(eAuswahlWerte, eTreiberSQLite);
        w.Clear();
        w.neuRec = a;
        ASSERT_TRUE(w.Add(eDBAddStd));
    }
    // Drops the connections used for writing, so the finds below have to work on a newly opened
    // database and not on state left from the Add.
    sqliteDriverListe().SchliesseConnections(false);
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    ASSERT_TRUE(t.FindeCallModeBand(g.Call.str(), 'c', 'h'));
    EXPECT_EQ(satzBytes(t.iRec), satzBytes(g));
    // A find fills both buffers: iRec as the record read and neuRec as the one to be edited, and
    // both must equal the stored bytes.
    EXPECT_EQ(satzBytes(t.neuRec), satzBytes(g));
    // After this finder the main key is the day number of GDatum, "||" and the call, here ending
    // in "||DL1ABC/P", under key number 3.
    EXPECT_EQ(t.getHauptKeyStr(), QString::number(g.GDatum) + "||" + g.Call.str());
    EXPECT_EQ(t.getHauptKeyNr(), 3);
    TdbAuswahlWerte w(eAuswahlWerte, eTreiberSQLite);
    ASSERT_TRUE(w.FindeName(a.Name.str()));
    EXPECT_EQ(satzBytes(w.iRec), satzBytes(a));
    EXPECT_EQ(ToDatGedruckt::GetDatName(eGedruckt), QStringLiteral("PRINTED"));
    EXPECT_EQ(ToDatAuswahlWerte::GetDatName(eAuswahlWerte), QStringLiteral("QV6AUSW"));
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

// Stores a few rows and then asks for many combinations of call, mode code and band code. The rows
// are chosen so that a lookup matching just a prefix of the key, or mixing the codes of two rows,
// would give a wrong yes.
TEST_F(GedrucktTest, AlreadyPrintedByCallModeAndBand)
{
    EXPECT_FALSE(oPrintedFkt->Bereitsgedruckt(QStringLiteral("DL1ABC"), 'c', 'h'));
    gedruckt(QStringLiteral("DL1ABC"), 'c', 'h', QStringLiteral("03.05.2009"));
    gedruckt(QStringLiteral("dk2xy"), 'a', 'e', QStringLiteral("01.01.2020"));
    // This call has 24 characters and the log keeps 20, "VP2V/DL1ABCDEFGHIJKL". The query ending
    // in "KLXXX" is cut to the same 20 and is found, whereas the 18-character query is a different
    // call and is not: the comparison is for equality, not for a common beginning.
    const QString lang = QStringLiteral("VP2V/DL1ABCDEFGHIJKLMNOP");
    ASSERT_TRUE(oPrintedFkt->AddGedruckt(lang, QStringLiteral("SSB"), 'b', 'f',
                                         QStringLiteral("12.06.2024")));
    gedruckt(QStringLiteral("F5XYZ"), '\0', '\0', QStringLiteral("02.02.2002"));
    // Two rows of one call with complementary gaps: a/c and empty/d. Asking for a/empty must not
    // hit the first row through its shared beginning, and empty/c must not combine the mode of one
    // row with the band of the other.
    gedruckt(QStringLiteral("OK1AB"), 'a', 'c', QStringLiteral("02.02.2002"));
    gedruckt(QStringLiteral("OK1AB"), '\0', 'd', QStringLiteral("02.02.2002"));
    struct
    {
        const char *call;
        char mode, band;
        bool soll;
    } faelle[] = {
        {"DL1ABC", 'c', 'h', true},  // the same call years later
        {"DL1ABC", 'c', 'i', false}, // another band
        {"DL1ABC", 'd', 'h', false}, // another mode code
        {"dl1abc", 'c', 'h', true},  // lower case
        {"DK2XY", 'a', 'e', true},
        {"VP2V/DL1ABCDEFGHIJKLMNOP", 'b', 'f', true}, // long call: its first 20 characters
        {"VP2V/DL1ABCDEFGHIJKLXXX", 'b', 'f', true},
        {"VP2V/DL1ABCDEFGHIJ", 'b', 'f', false},
        {"F5XYZ", '\0', '\0', true}, // empty codes are found again
        {"F5XYZ", 'a', '\0', false},
        // An empty code is a code of its own, also at the end of the key.
        {"OK1AB", 'a', '\0', false},
        {"OK1AB", 'a', 'c', true},
        {"OK1AB", '\0', 'd', true},
        {"OK1AB", '\0', '\0', false},
        {"OK1AB", '\0', 'c', false},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(oPrintedFkt->Bereitsgedruckt(QString::fromLatin1(f.call), f.mode, f.band), f.soll)
            << f.call << " " << f.mode << " " << f.band;

    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    // The finder is given the cut call here, since that is the form in which the row is stored.
    ASSERT_TRUE(t.FindeCallModeBand(lang.left(20), 'b', 'f'));
    EXPECT_EQ(t.Call(), lang.left(20));
    EXPECT_EQ(t.ModeS(), QStringLiteral("SSB"));
    // AddGedruckt was given no print date; it enters the current day itself, separate from the QSO
    // date passed as text.
    EXPECT_EQ(t.GDatum(), oDates().Today());
    EXPECT_EQ(t.QSODatum(), oDates().DateStringToDate(QStringLiteral("12.06.2024"),
                                                      QStringLiteral("dd.mm.yyyy")));
    // A date that does not parse is kept as the invalid date.
    ASSERT_TRUE(oPrintedFkt->AddGedruckt(QStringLiteral("OH2AA"), QString(), 'a', 'a',
                                         QStringLiteral("kein Datum")));
    ASSERT_TRUE(t.FindeCallModeBand(QStringLiteral("OH2AA"), 'a', 'a'));
    // -1 is the day number of an invalid date: "kein Datum" does not make the Add fail, it just
    // leaves the row without a usable QSO date.
    EXPECT_EQ(t.QSODatum(), -1);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

// Points the data folders at a directory that was not created and checks that writes answer false
// with a text naming the table. The lookup has no error channel: it answers false, the same as for
// a call that was never printed.
TEST_F(GedrucktTest, WritesWithoutATableAnswerFalseWithTheCause)
{
    oSetups->getDirs()->DirDaten = dir.path() + "fehlt/";
    oSetups->getDirs()->DirEinstellungen = dir.path() + "fehlt/";
    // Connections opened in SetUp still refer to the old folder; without closing them the calls
    // below could go on working there and the failure would not occur.
    sqliteDriverListe().SchliesseConnections(false);
    QString fehler;
    EXPECT_FALSE(oPrintedFkt->AddGedruckt(QStringLiteral("DL1ABC"), QString(), 'a', 'b', QString(),
                                          &fehler));
    EXPECT_TRUE(fehler.contains(QStringLiteral("PRINTED"))) << fehler.toStdString();
    EXPECT_FALSE(oPrintedFkt->Bereitsgedruckt(QStringLiteral("DL1ABC"), 'a', 'b'));
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    EXPECT_FALSE(t.Change(eDBChangeStd));
    EXPECT_FALSE(t.letzterFehler.isEmpty());
    TRecAuswahlValues v;
    EXPECT_FALSE(
        oSpeicherQSOOptionenFkt->SpeichereAuswahlwerte(QStringLiteral("A"), QString(), v, &fehler));
    EXPECT_TRUE(fehler.contains(QStringLiteral("QV6AUSW"))) << fehler.toStdString();
}

// Writes both tables with the old engine, then opens them with SQLite. The first SQLite open must
// take the rows over and remove the .DAT files; a later open must find nothing left to convert.
TEST_F(GedrucktTest, OldEngineFilesAreConvertedOnceOnFirstOpen)
{
    gedruckt(QStringLiteral("DL1ABC"), 'c', 'h', QStringLiteral("03.05.2009"), eTreiberIsam);
    gedruckt(QStringLiteral("F5XYZ"), '\0', 'b', QStringLiteral("03.05.2009"), eTreiberIsam);
    {
        TdbGedruckt isam(eGedruckt, eTreiberIsam);
        ASSERT_TRUE(isam.FindeCallModeBand(QStringLiteral("DL1ABC"), 'c', 'h'));
        // The key text depends on the engine: here it has 24 characters although the call has six,
        // unlike the "day||call" form the golden test sees with SQLite.
        EXPECT_EQ(isam.getHauptKeyStr().size(), 24);
        TdbAuswahlWerte w(eAuswahlWerte, eTreiberIsam);
        w.Clear();
        w.setName(QStringLiteral("Alte Auswahl"));
        w.setBemerkung(QStringLiteral("aus der Vorversion"));
        ASSERT_TRUE(w.Add(eDBAddStd));
    }
    ASSERT_TRUE(inOrdner("PRINTED.DAT"));
    ASSERT_TRUE(inOrdner("QV6AUSW.DAT"));
    {
        // This block holds the first SQLite object of the printed log in the test after the old
        // rows were written, so it is the one to report 1 for converted, with both rows counted.
        TdbGedruckt t(eGedruckt, eTreiberSQLite);
        EXPECT_EQ(t.wurdeKonvertiert(), 1);
        EXPECT_EQ(t.UsedRecs(), 2);
    }
    EXPECT_TRUE(oPrintedFkt->Bereitsgedruckt(QStringLiteral("dl1abc"), 'c', 'h'));
    EXPECT_TRUE(oPrintedFkt->Bereitsgedruckt(QStringLiteral("F5XYZ"), '\0', 'b'));
    QString bem;
    // The selections table is reached here through the function object and not through an explicit
    // open; the conversion has to happen on that path too. The name is asked for in lower case and
    // still matches.
    EXPECT_TRUE(
        oSpeicherQSOOptionenFkt->GetAuswahlNameBemerkung(QStringLiteral("alte auswahl"), bem));
    EXPECT_EQ(bem, QStringLiteral("aus der Vorversion"));
    EXPECT_FALSE(inOrdner("PRINTED.DAT"));
    EXPECT_FALSE(inOrdner("QV6AUSW.DAT"));
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    EXPECT_EQ(t.wurdeKonvertiert(), 0);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

// Makes a selection that differs recognisably by field number and text. werte(2, "DL*") sets the
// first "nur" row to field 2, operator 2, "DL*", and the fourth "nicht" row to field -1 with
// "nicht DL*"; the other rows keep their defaults. Using both groups and a row other than the
// first shows whether the whole record is stored.
TRecAuswahlValues werte(int8_t feld, const QString &wert)
{
    TRecAuswahlValues v;
    v.auswFeldnur[0] = feld;
    v.auswOpnur[0] = 2;
    v.auswWertnur[0].setStr(wert);
    v.auswFeldnicht[3] = -1;
    v.auswWertnicht[3].setStr(QStringLiteral("nicht ") + wert);
    return v;
}

// Takes saved selections through their whole life by name: save, list, overwrite, load, a miss, a
// name too long, and delete. Names are matched without regard to case throughout.
TEST_F(GedrucktTest, SavedSelectionsListLoadOverwriteAndDelete)
{
    TSpeicherQSOOptionenFkt &f = *oSpeicherQSOOptionenFkt;
    ASSERT_TRUE(f.SpeichereAuswahlwerte(QStringLiteral("zehn Meter"), QStringLiteral("10m"),
                                        werte(3, QStringLiteral("10m"))));
    ASSERT_TRUE(f.SpeichereAuswahlwerte(QStringLiteral("Alle DL"), QStringLiteral("DL"),
                                        werte(2, QStringLiteral("DL*"))));
    ASSERT_TRUE(f.SpeichereAuswahlwerte(QStringLiteral("bis 2010"), QString(),
                                        werte(1, QStringLiteral("31.12.2010"))));
    // Blank names save nothing.
    EXPECT_FALSE(f.SpeichereAuswahlwerte(QStringLiteral("  "), QString(), werte(1, "x")));
    // The list starts with a stale entry, which must be gone afterwards: GetListeAuswahlwerte
    // replaces the content and does not append. The expected order is also not the order of
    // saving.
    QStringList liste{QStringLiteral("alt")};
    f.GetListeAuswahlwerte(liste);
    EXPECT_EQ(liste, QStringList({"Alle DL", "bis 2010", "zehn Meter"}));

    // A name differing only in case overwrites; the stored name keeps its letters.
    const TRecAuswahlValues neu = werte(4, QStringLiteral("CW"));
    ASSERT_TRUE(f.SpeichereAuswahlwerte(QStringLiteral("ALLE dl"), QStringLiteral("neu"), neu));
    f.GetListeAuswahlwerte(liste);
    EXPECT_EQ(liste, QStringList({"Alle DL", "bis 2010", "zehn Meter"}));
    // Starts from other values than those stored, so that a load which copied nothing could not
    // pass the byte comparison.
    TRecAuswahlValues geladen = werte(9, QStringLiteral("vorher"));
    ASSERT_TRUE(f.LadeAuswahlwerte(QStringLiteral("alle DL"), geladen));
    EXPECT_EQ(satzBytes(geladen), satzBytes(neu));
    QString bem;
    ASSERT_TRUE(f.GetAuswahlNameBemerkung(QStringLiteral("Alle DL"), bem));
    EXPECT_EQ(bem, QStringLiteral("neu"));

    // A vanished name leaves the caller's rows as they were.
    const TRecAuswahlValues vorher = werte(9, QStringLiteral("vorher"));
    geladen = vorher;
    EXPECT_FALSE(f.LadeAuswahlwerte(QStringLiteral("gibt es nicht"), geladen));
    EXPECT_EQ(satzBytes(geladen), satzBytes(vorher));
    // Unlike LadeAuswahlwerte, which leaves its output alone on a miss, this call empties the
    // remark; bem still held "neu" from the lookup before.
    EXPECT_FALSE(f.GetAuswahlNameBemerkung(QStringLiteral("gibt es nicht"), bem));
    EXPECT_TRUE(bem.isEmpty());

    // Long names are stored cut to 50 characters.
    const QString lang = QString(QStringLiteral("Auswahl ")).repeated(8);
    ASSERT_TRUE(f.SpeichereAuswahlwerte(lang, QString(), neu));
    f.GetListeAuswahlwerte(liste);
    EXPECT_TRUE(liste.contains(lang.left(50)));

    EXPECT_TRUE(f.LoescheAuswahlwerte(QStringLiteral("BIS 2010")));
    // The second delete answers false because the row is already gone: a false return covers a
    // missing entry too.
    EXPECT_FALSE(f.LoescheAuswahlwerte(QStringLiteral("bis 2010")));
    f.GetListeAuswahlwerte(liste);
    EXPECT_EQ(liste, QStringList({"Alle DL", lang.left(50), "zehn Meter"}));
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

} // namespace

namespace {

// Answers the save/load dialog with the given steps and every message box by its first
// button (yes, close), noting the message texts.
class DialogRunner
{
public:
    // Installs itself as the runner of modal forms and keeps the former one in alt_. A click
    // inside schritte may open a message box, which calls the same lambda again while the step is
    // still running; its text is therefore in meldungen before the click returns. The lambda holds
    // this, so the object must stay where it is while it is installed.
    explicit DialogRunner(std::function<void(TSpeicherLadeAusListeTemplateForm &)> schritte)
        : schritte_(std::move(schritte))
    {
        alt_ = TqvForm::setModalRunner([this](TqvForm &f) -> int32_t {
            if (auto *d = dynamic_cast<TSpeicherLadeAusListeTemplateForm *>(&f)) {
                schritte_(*d);
                return d->ModalResult();
            }
            QString text;
            // Label texts are joined with '|' into one entry per box, so the size of meldungen is
            // the number of boxes shown.
            for (auto *l : f.findChildren<QLabel *>())
                text += l->text() + QLatin1Char('|');
            meldungen << text;
            // The order decides the answer: a question is answered with yes, while a plain message
            // has no such button and is closed by the next one found. With none of them present
            // the form's unchanged ModalResult is returned.
            for (const char *n : {"BitBtnJa", "BitBtnSchliessen", "BitBtnWeiter"})
                if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(n))) {
                    b->click();
                    break;
                }
            return f.ModalResult();
        });
    }
    // Puts the former runner back, so runners living at the same time have to end in the reverse
    // order of their creation.
    ~DialogRunner() { TqvForm::setModalRunner(std::move(alt_)); }
    QStringList meldungen;

private:
    std::function<void(TSpeicherLadeAusListeTemplateForm &)> schritte_;
    TqvForm::ModalRunner alt_;
};

// Selects an entry as a user would. QListWidget sends itemClicked and itemDoubleClicked for mouse
// events and not for a selection made by code, hence the explicit emits. The name must occur
// exactly once; otherwise the ASSERT leaves this helper while the dialog step calling it
// continues.
void waehle(TSpeicherLadeAusListeTemplateForm &d, const QString &name, bool doppelt = false)
{
    const auto treffer = d.Liste->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(treffer.size(), 1) << name.toStdString();
    d.Liste->setCurrentItem(treffer.first());
    treffer.first()->setSelected(true);
    if (doppelt)
        emit d.Liste->itemDoubleClicked(treffer.first());
    else
        emit d.Liste->itemClicked(treffer.first());
}

// The third constructor argument true opens the dialog for loading. First a normal load must hand
// over the stored rows, then a load whose entry has disappeared must report it once and return
// false with the caller's rows untouched.
TEST_F(GedrucktTest, LoadDialogFillsTheCriteriaAndAVanishedEntryKeepsTheRows)
{
    const TRecAuswahlValues gespeichert = werte(2, QStringLiteral("DL*"));
    ASSERT_TRUE(oSpeicherQSOOptionenFkt->SpeichereAuswahlwerte(
        QStringLiteral("Alle DL"), QStringLiteral("nur DL"), gespeichert));
    ASSERT_TRUE(oSpeicherQSOOptionenFkt->SpeichereAuswahlwerte(QStringLiteral("andere"), QString(),
                                                               werte(1, "x")));
    {
        DialogRunner r([](TSpeicherLadeAusListeTemplateForm &d) {
            EXPECT_EQ(d.lcaption2->text(), QStringLiteral("Einstellung auswählen"));
            EXPECT_TRUE(d.eName->isReadOnly());
            // isVisibleTo asks whether the button would show together with the dialog, so the
            // check does not depend on the dialog really being on screen.
            EXPECT_FALSE(d.BitBtnSpeichern->isVisibleTo(&d));
            waehle(d, QStringLiteral("Alle DL"));
            EXPECT_EQ(d.eName->text(), QStringLiteral("Alle DL"));
            EXPECT_EQ(d.eBem->toPlainText(), QStringLiteral("nur DL"));
            d.BitBtnLaden->click();
        });
        TSpeicherQSOOptionenCtrl c(nullptr, TRecAuswahlValues{}, true);
        EXPECT_TRUE(c.Execute());
        EXPECT_EQ(satzBytes(c.AuswahlValues), satzBytes(gespeichert));
        EXPECT_TRUE(r.meldungen.isEmpty());
    }
    {
        // The entry is deleted elsewhere while the dialog is open.
        DialogRunner r([](TSpeicherLadeAusListeTemplateForm &d) {
            waehle(d, QStringLiteral("Alle DL"));
            // Removes the row behind the dialog's back: its list still shows the entry, and the
            // following click has to cope with a name the table no longer has.
            oSpeicherQSOOptionenFkt->LoescheAuswahlwerte(QStringLiteral("Alle DL"));
            d.BitBtnLaden->click();
        });
        const TRecAuswahlValues aktuell = werte(5, QStringLiteral("aktuelle Zeilen"));
        TSpeicherQSOOptionenCtrl c(nullptr, aktuell, true);
        EXPECT_FALSE(c.Execute());
        EXPECT_EQ(satzBytes(c.AuswahlValues), satzBytes(aktuell));
        ASSERT_EQ(r.meldungen.size(), 1);
        EXPECT_TRUE(r.meldungen.first().contains(QStringLiteral("gibt es nicht mehr")))
            << r.meldungen.first().toStdString();
    }
}

// The saved selections on a disk that can fail: every database opens on it.
class GedrucktPlatte : public qdtest::AufVollerPlatte<GedrucktTest>
{
};

// "Löschen" of a saved selection while the disk fails: after the question one box names the
// cause, and the entry and its name stay; on a sound disk it goes.
TEST_F(GedrucktPlatte, AFailedDeleteOfASavedSelectionIsOneMessageAndKeepsTheEntry)
{
    ASSERT_TRUE(oSpeicherQSOOptionenFkt->SpeichereAuswahlwerte(QStringLiteral("weg damit"),
                                                               QString(), werte(1, "weg")));
    for (const PlattenFall &s : kPlattenFaelle) {
        SCOPED_TRACE(s.name);
        QString name;
        bool nochDa = false;
        DialogRunner r([&](TSpeicherLadeAusListeTemplateForm &d) {
            waehle(d, QStringLiteral("weg damit"));
            platte->stelle = s.stelle;
            platte->fehler = s.code;
            // The failure is switched on just for the click, after place and code have been set.
            // Filling the list and selecting work on a sound disk, and so does the load after the
            // dialog, which proves that the row is still stored.
            platte->voll = true;
            d.BitBtnLoeschen->click();
            platte->voll = false;
            name = d.eName->text();
            nochDa = !d.Liste->findItems(QStringLiteral("weg damit"), Qt::MatchExactly).isEmpty();
            d.BitBtnAbbruch->click();
        });
        TSpeicherQSOOptionenCtrl c(nullptr, werte(3, QStringLiteral("neu")), false);
        EXPECT_FALSE(c.Execute());
        // Two boxes are expected: the question, which the runner answers with yes, and then the
        // single failure message.
        ASSERT_EQ(r.meldungen.size(), 2) << qPrintable(r.meldungen.join('\n'));
        EXPECT_TRUE(r.meldungen[0].contains(QStringLiteral("Eintrag löschen?")));
        const QString &box = r.meldungen[1];
        EXPECT_TRUE(box.contains(QStringLiteral("\"weg damit\" wurde nicht gelöscht")))
            << qPrintable(box);
        EXPECT_TRUE(box.contains(QString::fromUtf8(s.grund))) << qPrintable(box);
        // The user's message must give the reason in its own words; none of the engine's texts may
        // leak into it, in whatever case.
        for (const char *e : kEngineTexte)
            EXPECT_FALSE(box.contains(QLatin1String(e), Qt::CaseInsensitive))
                << e << ": " << qPrintable(box);
        EXPECT_EQ(name, QStringLiteral("weg damit"));
        EXPECT_TRUE(nochDa);
        TRecAuswahlValues geladen;
        EXPECT_TRUE(
            oSpeicherQSOOptionenFkt->LadeAuswahlwerte(QStringLiteral("weg damit"), geladen));
    }
    DialogRunner r([](TSpeicherLadeAusListeTemplateForm &d) {
        waehle(d, QStringLiteral("weg damit"));
        d.BitBtnLoeschen->click();
        EXPECT_TRUE(d.eName->text().isEmpty());
        d.BitBtnAbbruch->click();
    });
    TSpeicherQSOOptionenCtrl c(nullptr, werte(3, QStringLiteral("neu")), false);
    c.Execute();
    EXPECT_EQ(r.meldungen.size(), 1) << qPrintable(r.meldungen.join('\n'));
    TRecAuswahlValues geladen;
    EXPECT_FALSE(oSpeicherQSOOptionenFkt->LadeAuswahlwerte(QStringLiteral("weg damit"), geladen));
}

// "Speichern" of a selection under a new name while the disk fails: one box names the cause,
// nothing is stored, and the dialog comes back with the name and remark as typed; saved again
// on a sound disk the selection is there.
TEST_F(GedrucktPlatte, AFailedSaveOfASelectionIsOneMessageAndKeepsTheInput)
{
    const TRecAuswahlValues neu = werte(3, QStringLiteral("neu"));
    for (const PlattenFall &s : kPlattenFaelle) {
        SCOPED_TRACE(s.name);
        QStringList gezeigt; // name and remark at each showing
        DialogRunner r([&](TSpeicherLadeAusListeTemplateForm &d) {
            gezeigt << d.eName->text() + QLatin1Char('|') + d.eBem->toPlainText();
            if (gezeigt.size() == 1) {
                d.eName->setText(QStringLiteral("Nur Europa"));
                d.eBem->setPlainText(QStringLiteral("alle EU-Länder"));
                platte->stelle = s.stelle;
                platte->fehler = s.code;
                platte->voll = true;
                d.BitBtnSpeichern->click();
                // Returns with the disk still failing and without closing the dialog by hand; the
                // next showing is what the test is after.
                return;
            }
            platte->voll = false;
            d.BitBtnAbbruch->click();
        });
        TSpeicherQSOOptionenCtrl c(nullptr, neu, false);
        EXPECT_FALSE(c.Execute());
        // Repeated here in case the dialog was not shown again, so that the checks below and the
        // next pass do not run on a failing disk.
        platte->voll = false;
        ASSERT_EQ(r.meldungen.size(), 1) << qPrintable(r.meldungen.join('\n'));
        const QString &box = r.meldungen[0];
        EXPECT_TRUE(box.contains(QStringLiteral("\"Nur Europa\" wurde nicht gespeichert")))
            << qPrintable(box);
        EXPECT_TRUE(box.contains(QString::fromUtf8(s.grund))) << qPrintable(box);
        for (const char *e : kEngineTexte)
            EXPECT_FALSE(box.contains(QLatin1String(e), Qt::CaseInsensitive))
                << e << ": " << qPrintable(box);
        // "|" is the first showing with name and remark both empty; the second entry proves that
        // the typed input came back.
        EXPECT_EQ(gezeigt,
                  QStringList({QStringLiteral("|"), QStringLiteral("Nur Europa|alle EU-Länder")}));
        TRecAuswahlValues geladen;
        EXPECT_FALSE(
            oSpeicherQSOOptionenFkt->LadeAuswahlwerte(QStringLiteral("Nur Europa"), geladen));
    }
    DialogRunner r([](TSpeicherLadeAusListeTemplateForm &d) {
        d.eName->setText(QStringLiteral("Nur Europa"));
        d.BitBtnSpeichern->click();
    });
    TSpeicherQSOOptionenCtrl c(nullptr, neu, false);
    EXPECT_TRUE(c.Execute());
    EXPECT_TRUE(r.meldungen.isEmpty()) << qPrintable(r.meldungen.join('\n'));
    TRecAuswahlValues geladen;
    ASSERT_TRUE(oSpeicherQSOOptionenFkt->LadeAuswahlwerte(QStringLiteral("Nur Europa"), geladen));
    EXPECT_EQ(satzBytes(geladen), satzBytes(neu));
}

// With false as third argument the dialog saves. One entry is deleted after the question, then a
// double click on the other saves over it at once: the single message counted afterwards is the
// delete question, so overwriting asks nothing.
TEST_F(GedrucktTest, SaveDialogOverwritesByDoubleClickAndDeletesAfterTheQuestion)
{
    ASSERT_TRUE(oSpeicherQSOOptionenFkt->SpeichereAuswahlwerte(QStringLiteral("Alle DL"), QString(),
                                                               werte(1, "alt")));
    ASSERT_TRUE(oSpeicherQSOOptionenFkt->SpeichereAuswahlwerte(QStringLiteral("weg damit"),
                                                               QString(), werte(1, "weg")));
    const TRecAuswahlValues neu = werte(3, QStringLiteral("neu"));
    {
        DialogRunner r([](TSpeicherLadeAusListeTemplateForm &d) {
            EXPECT_EQ(d.lcaption2->text(), QStringLiteral("Einstellung speichern unter:"));
            EXPECT_FALSE(d.BitBtnLaden->isVisibleTo(&d));
            waehle(d, QStringLiteral("weg damit"));
            d.BitBtnLoeschen->click();
            EXPECT_TRUE(d.eName->text().isEmpty());
            EXPECT_TRUE(
                d.Liste->findItems(QStringLiteral("weg damit"), Qt::MatchExactly).isEmpty());
            waehle(d, QStringLiteral("Alle DL"), true);
        });
        TSpeicherQSOOptionenCtrl c(nullptr, neu, false);
        EXPECT_TRUE(c.Execute());
        ASSERT_EQ(r.meldungen.size(), 1);
        EXPECT_TRUE(r.meldungen.first().contains(QStringLiteral("Eintrag löschen?")));
    }
    TRecAuswahlValues geladen;
    ASSERT_TRUE(oSpeicherQSOOptionenFkt->LadeAuswahlwerte(QStringLiteral("Alle DL"), geladen));
    EXPECT_EQ(satzBytes(geladen), satzBytes(neu));
    QStringList liste;
    oSpeicherQSOOptionenFkt->GetListeAuswahlwerte(liste);
    EXPECT_EQ(liste, QStringList({"Alle DL"}));
}

} // namespace

namespace {

// The printed log asked about and fed from the QSOs of a stored logbook.
class GedrucktQSOTest : public GedrucktTest
{
protected:
    // Adds a project and the QSO tables on top of the printed log. The folders are set first,
    // because the project's logbook path is built from DirLogbuch. The project source and the QSO
    // services are global, so their former values are kept for TearDown.
    void SetUp() override
    {
        GedrucktTest::SetUp();
        ToSetupDirs &d = *oSetups->getDirs();
        d.DirLogbuch = dir.path() + "logbuch/";
        d.DirTemp = dir.path() + "tmp/";
        QDir().mkpath(d.DirLogbuch);
        qdprojects::startDatProject();
        alteQuelle = qdprojects::setAktProjectQuelle(nullptr);
        qdqso::startDatQSO();
        alteDienste = qsoDienste();
        projekt = std::make_unique<TdbProject>(eProjectProject, 0, eTreiberSQLite);
        projekt->Clear();
        projekt->setName(QStringLiteral("Log1"));
        TLLogbuch LL;
        projekt->getLL_(LL);
        // getLL_ fills a copy of the logbook settings; changes to it reach the project through
        // setLL, which therefore has to come before Add.
        LL.DateiTyp = qdprojects::kDateiTypStandard;
        LL.ImportDatei.setStr(d.DirLogbuch + QStringLiteral("Log1"));
        projekt->setLL(LL);
        ASSERT_TRUE(projekt->Add());
    }

    void TearDown() override
    {
        // The project is an open table object and must go before its table is unregistered and
        // before the base TearDown checks for tables left open.
        projekt.reset();
        qdqso::stopDatQSO();
        qsoDienste() = alteDienste;
        qdprojects::setAktProjectQuelle(std::move(alteQuelle));
        qdprojects::stopDatProject();
        GedrucktTest::TearDown();
    }

    std::unique_ptr<TdbProject> projekt;
    qdprojects::AktProjectQuelle alteQuelle;
    TQSODienste alteDienste;
};

// Checks the overloads that take call, mode and band from the current QSO against those given the
// values directly, so both must form the same key.
TEST_F(GedrucktQSOTest, TheCurrentQSOIsTestedAndRecordedByCallModeAndBand)
{
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    q.Clear();
    q.LbSet(2, QStringLiteral("DL1ABC"));
    q.LbSet(1, QStringLiteral("03.05.2009"));
    q.LbSet(16, QStringLiteral("SSB"));
    q.LbSet(14, QStringLiteral("b"));
    q.LbSet(15, QStringLiteral("f"));
    ASSERT_TRUE(q.Add(eDBAddStd, true));
    // The codes are read back from the record and not assumed to be the 'b' and 'f' set above, so
    // the direct lookups use what the QSO really holds; an empty column becomes '\0', the empty
    // code.
    const char mode = q.LbGet(14).isEmpty() ? '\0' : q.LbGet(14).at(0).toLatin1();
    const char band = q.LbGet(15).isEmpty() ? '\0' : q.LbGet(15).at(0).toLatin1();

    EXPECT_FALSE(oPrintedFkt->Bereitsgedruckt(projekt.get(), &q));
    oPrintedFkt->AddGedruckt(projekt.get(), &q);
    EXPECT_TRUE(oPrintedFkt->Bereitsgedruckt(projekt.get(), &q));
    EXPECT_TRUE(oPrintedFkt->Bereitsgedruckt(QStringLiteral("dl1abc"), mode, band));
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    ASSERT_TRUE(t.FindeCallModeBand(QStringLiteral("DL1ABC"), mode, band));
    EXPECT_EQ(t.ModeS(), q.LbGet(16));
    EXPECT_EQ(t.QSODatum(), oDates().DateStringToDate(QStringLiteral("03.05.2009"),
                                                      QStringLiteral("dd.mm.yyyy")));

    // A label whose data are no logbook records nothing, and is still answered from the log.
    TLLogbuch LL;
    projekt->getLL_(LL);
    // With this flag set AddGedruckt has to leave the log alone. The new call is put into the
    // current record without being saved, which is enough since the function reads the record in
    // memory; the lookup by explicit key then finds no OK1XY.
    LL.IstNichtLogbuch = 1;
    projekt->setLL(LL);
    q.LbSet(2, QStringLiteral("OK1XY"));
    oPrintedFkt->AddGedruckt(projekt.get(), &q);
    EXPECT_FALSE(oPrintedFkt->Bereitsgedruckt(QStringLiteral("OK1XY"), mode, band));
    q.LbSet(2, QStringLiteral("DL1ABC"));
    EXPECT_TRUE(oPrintedFkt->Bereitsgedruckt(projekt.get(), &q));
}

} // namespace

} // namespace gedruckt_test
