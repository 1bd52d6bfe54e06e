// The label module's facade: the label check, the sweep of scratch label files, the print
// list with its sort orders, the sort change, the table-printing guard, the printer stored per
// label, the one-time move of the old print offsets, the condition texts and the mail texts.
#include "entwurf_fixture.h"
#include "support/volldisk.h"

#include "data/dbMeldung.h"

#include "label/elements/QvBlatt.h"
#include "label/elements/QvSymbol.h"
#include "label/elements/QvTextfeld.h"
#include "label/formats/LabelDruckLauf.h"
#include "label/formats/MaskenOptionText.h"
#include "label/druck/PrintSS.h"
#include "projects/oProjecte.h"
#include "qso/LogbuchQd.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QTemporaryDir>
#include <stdexcept>

namespace labelfkt_test {

using namespace qdlabel;

namespace {

// Fixture for the tests below. The base class supplies the stored label, the collected messages in
// meldungen and the factories neuesLabel and neu. A test that needs QSOs calls logbuch first and
// druckliste second, because druckliste opens its log through the logbook data that logbuch has
// stored in the label.
class LabelFktTest : public qdtest::EntwurfTest
{
protected:
    // Binds the label to a logbook file of the given kind and program.
    void logbuch(uint8_t typ, const QString &prog, const QString &datei = QStringLiteral("Log1"))
    {
        // Read, change, write back: the fields not named here keep the values the label already
        // had. An empty datei leaves ImportDatei empty, which is how a test gets a label without a
        // logbook file.
        TLLogbuch LL;
        label->getLL_(LL);
        LL.DateiTyp = typ;
        LL.Logbuchprogramm.setStr(prog);
        LL.ImportDatei.setStr(datei.isEmpty() ? QString() : oSetups->getDirs()->DirLogbuch + datei);
        label->setLL(LL);
        // A failed ASSERT leaves only this helper, not the calling test, so the test goes on with
        // a label that was not stored.
        ASSERT_TRUE(label->Change(eDBChangeStd));
    }

    // n QSOs in the label's logbook, all moved into its print list; the calls run against
    // the order of entry.
    void druckliste(int n)
    {
        // Two tables are opened through the same label: the log that receives the QSOs and,
        // further down, the print list they are copied into.
        TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        ASSERT_TRUE(log.getDB());
        log.StartCache(false);
        for (int i = 0; i < n; ++i) {
            log.Clear();
            // Calls are entered backwards: for n = 3 the order is DL0002XY, DL0001XY, DL0000XY. A
            // list that kept the order of entry would therefore fail a check for ascending calls.
            log.LbSet(2, rufzeichen(n - 1 - i));
            // The day runs from 01 to 28 and starts over, so every date exists in March: i = 27
            // gives 28.03.2024, i = 28 gives 01.03.2024 again. Dates repeat in long lists, the
            // calls do not.
            log.LbSet(1, QStringLiteral("%1.03.2024").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
            log.LbSet(44, QStringLiteral("1200"));
            ASSERT_TRUE(log.Add(eDBAddFast, false)) << i;
        }
        // The added rows are closed off with EndCache before the copy loop starts to read the log.
        log.EndCache(true);
        TdbQSO liste(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        ASSERT_TRUE(liste.getDB());
        // The copy loop stands between the preparing and the finishing call, both of which get the
        // source table. The loop walks the whole log from its first record until Naechste answers
        // false.
        liste.VorbereitungCopyAddSQL(&log);
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true))
            ASSERT_TRUE(liste.CopyFrom(&log, eDBcopyAdd, true, QString(), false));
        liste.NachbereitungCopyAddSQL(&log);
        ASSERT_TRUE(label->Change(eDBChangeStd));
        // The count is taken from the table itself, so a QSO lost in copying shows up here and not
        // later as a puzzling list size.
        ASSERT_EQ(liste.Zaehle(QString(), QStringLiteral("*")), n);
    }

    // The number is padded to four digits so that text order equals number order: 7 gives
    // DL0007XY, which sorts before DL0010XY. This holds up to 9999.
    static QString rufzeichen(int i)
    {
        return QStringLiteral("DL%1XY").arg(i, 4, 10, QLatin1Char('0'));
    }
};

// Setting 1 answers yes and setting 2 answers no without a dialog; the other values tried, 0 and
// 3, hand the decision to the dialog. In the first two rows dialogAntwort is the opposite of the
// expected answer, so a result taken from the dialog by mistake would be noticed.
TEST_F(LabelFktTest, LabelCheckAnswersBySettingOrRunsTheCheckDialog)
{
    struct Fall
    {
        uint8_t einstellung;
        bool dialogAntwort;
        bool erwartet;
        bool mitDialog;
    };
    const Fall faelle[] = {
        {1, false, true, false}, {2, true, false, false}, {0, true, true, true},
        {0, false, false, true}, {3, true, true, true},
    };
    for (const Fall &f : faelle) {
        oSetups->getLabels()->MEAbfrageBeiStart = f.einstellung;
        int aufrufe = 0;
        // The dialog is replaced for one case at a time and counts its calls, because the right
        // answer alone would not show whether the user had been asked.
        auto dialog = LabelListeDialog().scoped([&](enumLabelListeTyp typ, QString &key, bool) {
            ++aufrufe;
            EXPECT_EQ(typ, eLabelListeTypOKFrage);
            // The key has fixed columns: the group padded to 10 characters, then the name padded
            // to 20, 30 in all. A key without the padding blanks fails here.
            EXPECT_EQ(key, QStringLiteral("Test      Karte               "));
            return f.dialogAntwort;
        });
        EXPECT_EQ(oLabelFkt->LabelOKFrage(label.get()), f.erwartet) << int(f.einstellung);
        EXPECT_EQ(aufrufe, f.mitDialog ? 1 : 0) << int(f.einstellung);
    }
    // A failing check counts as a cancel.
    oSetups->getLabels()->MEAbfrageBeiStart = 0;
    auto fehler = LabelListeDialog().scoped(
        [](enumLabelListeTyp, QString &, bool) -> bool { throw std::runtime_error("kaputt"); });
    // The exception has to be caught inside LabelOKFrage; if it came through, the test would fail
    // instead of seeing false.
    EXPECT_FALSE(oLabelFkt->LabelOKFrage(label.get()));
}

// Missing numbers are added up over the whole sweep; a file that is found does not restart the
// count. If 5 did restart it, the eleventh missing number would not be reached before 14 and 15,
// and their files would go too.
TEST_F(LabelFktTest, SweepDeletesScratchFilesAndStopsAfterTheEleventhMissingNumber)
{
    const QString temp = oSetups->DirTemp();
    const auto datei = [&](int n, const char *endung) {
        // Builds the full path with a four-digit number, for example QDLTMP0003.DAT for n = 3.
        return temp + QStringLiteral("QDLTMP%1.%2").arg(n, 4, 10, QLatin1Char('0')).arg(endung);
    };
    // The file is closed when f goes out of scope, so the sweep does not meet a file still held
    // open by the test.
    const auto lege = [](const QString &pfad) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    // 1, 2, 4 and 6 to 13 are missing: 13 is the eleventh missing number.
    for (int n : {3, 5})
        lege(datei(n, "DAT"));
    lege(datei(3, "IX"));
    // Number 13 has an IX file but no DAT file. It still counts as missing, yet its IX file must
    // go, so the deletion has to come before the decision to stop.
    lege(datei(13, "IX"));
    lege(datei(14, "IX"));
    lege(datei(15, "DAT"));
    oLabelFkt->Entferne_Dateien();
    EXPECT_FALSE(QFile::exists(datei(3, "DAT")));
    EXPECT_FALSE(QFile::exists(datei(3, "IX")));
    EXPECT_FALSE(QFile::exists(datei(5, "DAT")));
    EXPECT_FALSE(QFile::exists(datei(13, "IX")));
    // Beyond the eleventh missing number nothing is looked at.
    EXPECT_TRUE(QFile::exists(datei(14, "IX")));
    // This file has the DAT ending that keeps a number from counting as missing, and it survives
    // all the same: the sweep ended at 13 and did not merely skip 14.
    EXPECT_TRUE(QFile::exists(datei(15, "DAT")));
}

TEST_F(LabelFktTest, PrintListOfAThousandQSOsIsNumberedInKeyOrderAndReversible)
{
    // The program name matters as well as the file type: OVADEX6 gives the four fixed sort names
    // checked below, while a foreign import offers its own column names.
    logbuch(qdqso::kDateiTypStandard, QStringLiteral("OVADEX6"));
    constexpr int kAnzahl = 1000;
    druckliste(kAnzahl);

    // Sorted by call (sort index 1): the calls come in ascending order.
    QStringList qso, anzeige, sort;
    // The index is handed in and out: it carries the wanted sort order and comes back with the one
    // used. It counts from zero, so 1 is the second name, "Call".
    int32_t index = 1;
    oLabelFkt->GetDatenauswahl(label.get(), qso, anzeige, sort, index, false);
    ASSERT_EQ(qso.size(), kAnzahl);
    ASSERT_EQ(anzeige.size(), kAnzahl);
    EXPECT_EQ(index, 1);
    // Entry i must carry number i + 1 and call number i. As the QSOs were entered backwards, this
    // holds only if the list was sorted and was numbered after the sorting.
    for (int i = 0; i < kAnzahl; ++i) {
        ASSERT_TRUE(qso[i].startsWith(QString::number(i + 1) + QLatin1Char(')')))
            << qso[i].toStdString();
        ASSERT_TRUE(qso[i].endsWith(QLatin1Char(']'))) << i;
        // The call must be a whole field between semicolons here, while in the qso text below it
        // only has to occur somewhere.
        ASSERT_TRUE(anzeige[i].split(QLatin1Char(';')).contains(rufzeichen(i)))
            << i << " " << anzeige[i].toStdString();
        ASSERT_TRUE(qso[i].contains(rufzeichen(i))) << i;
    }
    ASSERT_EQ(sort.size(), 4);
    EXPECT_EQ(sort[0], QStringLiteral("Datum"));
    EXPECT_EQ(sort[1], QStringLiteral("Call"));
    EXPECT_EQ(sort[3], QStringLiteral("QSL-Büro (empfohlen)"));

    // Reversed: the same entries backwards, their numbers unchanged.
    QStringList qsoR, anzeigeR, sortR;
    // A fresh index is used, so the second call does not depend on what the first one wrote back.
    int32_t indexR = 1;
    oLabelFkt->GetDatenauswahl(label.get(), qsoR, anzeigeR, sortR, indexR, true);
    ASSERT_EQ(qsoR.size(), kAnzahl);
    for (int i = 0; i < kAnzahl; ++i) {
        ASSERT_EQ(qsoR[i], qso[kAnzahl - 1 - i]) << i;
        ASSERT_EQ(anzeigeR[i], anzeige[kAnzahl - 1 - i]) << i;
    }
    // The number belongs to the entry and not to its place in the list, so the reversed list
    // starts with 1000 and counts down.
    EXPECT_TRUE(qsoR.first().startsWith(QStringLiteral("1000)")));

    // Without a choice a family logbook takes sort choice 4.
    QStringList q2, a2, s2;
    int32_t ohne = -1;
    oLabelFkt->GetDatenauswahl(label.get(), q2, a2, s2, ohne, false);
    // Choice 4 is index 3 counted from zero, the entry "QSL-Büro (empfohlen)" in the names above.
    EXPECT_EQ(ohne, 3);
    EXPECT_EQ(q2.size(), kAnzahl);
}

TEST_F(LabelFktTest, AnImportedLogbookOffersItsSortOrdersBeforeAnyWasChosen)
{
    // An empty choice box hands in -1; the names must come back so that it can be filled.
    logbuch(qdqso::kDateiTypTrenn, QStringLiteral("Fremd"));
    {
        TLLogbuch LL;
        label->getLL_(LL);
        // Only two columns get a name, and exactly these two are expected back, in this order.
        // Blocks without a name must not turn into blank lines in the choice box.
        LL.DBBlock[0].s.setStr(QStringLiteral("QSO_DATE"));
        LL.DBBlock[1].s.setStr(QStringLiteral("CALL"));
        label->setLL(LL);
        ASSERT_TRUE(label->Change(eDBChangeStd));
    }
    druckliste(3);
    QStringList qso, anzeige, sort;
    int32_t index = -1;
    oLabelFkt->GetDatenauswahl(label.get(), qso, anzeige, sort, index, false);
    EXPECT_EQ(qso.size(), 3);
    EXPECT_EQ(sort, QStringList({QStringLiteral("QSO_DATE"), QStringLiteral("CALL")}));
    // No particular order is demanded, only one that exists in the returned names. A returned -1
    // would leave the box without a selection.
    EXPECT_GE(index, 0);
    EXPECT_LT(index, sort.size());

    // Asked again with the index it answered, it answers the same.
    QStringList qso2, anzeige2, sort2;
    int32_t index2 = index;
    oLabelFkt->GetDatenauswahl(label.get(), qso2, anzeige2, sort2, index2, false);
    EXPECT_EQ(sort2, sort);
    EXPECT_EQ(index2, index);
}

// The lists are filled beforehand so that clearing them would be noticed as well as filling them.
// The index goes in as 2, a valid choice, and must still come back as -1.
TEST_F(LabelFktTest, PrintListWithoutLogbookFileTouchesNoListAndAnswersMinusOne)
{
    logbuch(qdqso::kDateiTypStandard, QStringLiteral("OVADEX6"), QString());
    QStringList qso{QStringLiteral("alt")}, anzeige, sort{QStringLiteral("bleibt")};
    int32_t index = 2;
    oLabelFkt->GetDatenauswahl(label.get(), qso, anzeige, sort, index, true);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(qso, QStringList{QStringLiteral("alt")});
    EXPECT_EQ(sort, QStringList{QStringLiteral("bleibt")});
}

TEST_F(LabelFktTest, SortChangeUsesTheKeyTableAndRefusesWhenItIsFull)
{
    logbuch(qdqso::kDateiTypTrenn, QStringLiteral("Fremd"));
    TLLogbuch LL;
    label->getLL_(LL);
    // Fills all 52 places with the columns 1 to 52, so that place i holds column i + 1. Sort keys
    // for these places begin at 2, which makes the key of place i equal to i + 2.
    for (int i = 0; i < 52; ++i)
        LL._QSOSchluessel[i] = uint8_t(i + 1);
    LL.QSOIndexe = 53;
    LL.QSOAktSchluessel = 2;
    label->setLL(LL);
    ASSERT_TRUE(label->Change(eDBChangeStd));

    // A column that is in the table: its position becomes the sort key.
    EXPECT_TRUE(oLabelFkt->AendereSortierung(label.get(), 7));
    label->getLL_(LL);
    // Column 7 stands at place 6, and 6 + 2 gives key 8. The count in the next check stays at 53
    // because nothing was added.
    EXPECT_EQ(LL.QSOAktSchluessel, 8);
    EXPECT_EQ(int32_t(LL.QSOIndexe), 53);

    // Every position 2 to 53 taken by other columns: refused, nothing written past the table.
    const int vorher = meldungen.size();
    // Column 60 is not among 1 to 52 and no place is zero, so there is nowhere to put it. The
    // refusal must be told with exactly one message.
    EXPECT_FALSE(oLabelFkt->AendereSortierung(label.get(), 60));
    EXPECT_EQ(meldungen.size(), vorher + 1);
    TLLogbuch nachher;
    label->getLL_(nachher);
    // The whole structure is compared byte by byte, since a write behind the table would land in a
    // neighbouring field that a check of the table alone would miss.
    EXPECT_EQ(std::memcmp(&nachher, &LL, sizeof LL), 0);
    EXPECT_EQ(nachher.QSOAktSchluessel, 8);

    // A free position takes a new column: written there, counted, made the sort key, stored.
    LL._QSOSchluessel[3] = 0;
    // Place 3 was set to 0, which marks it as free. QSOIndexe is left at 53, so the count of 54
    // below comes from the new column alone.
    label->setLL(LL);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    EXPECT_TRUE(oLabelFkt->AendereSortierung(label.get(), 60));
    // Reads the label again from the table, so the checks that follow see what was stored and not
    // just what was changed in memory.
    ASSERT_TRUE(label->FindeGruppeName(label->Gruppe(), label->Name(), 0));
    label->getLL_(LL);
    EXPECT_EQ(LL._QSOSchluessel[3], 60);
    // The neighbour still holds its column 5: the new column goes into the free place without
    // shifting the others.
    EXPECT_EQ(LL._QSOSchluessel[4], 5);
    EXPECT_EQ(int32_t(LL.QSOIndexe), 54);
    // The new column went to place 3, and 3 + 2 gives key 5.
    EXPECT_EQ(LL.QSOAktSchluessel, 5);

    // For family logbooks the number is the sort key itself.
    logbuch(qdqso::kDateiTypStandard, QStringLiteral("OVADEX6"));
    // No key table is involved here: the 2 goes in and comes out unchanged, where the table would
    // have added its offset.
    EXPECT_TRUE(oLabelFkt->AendereSortierung(label.get(), 2));
    label->getLL_(LL);
    EXPECT_EQ(LL.QSOAktSchluessel, 2);
}

using LabelFktPlatte = qdtest::AufVollerPlatte<LabelFktTest>;

// A new sort column on a failing disk: one message naming the cause, the stored row and the
// row in memory as they were; the same change on a sound disk afterwards is stored.
TEST_F(LabelFktPlatte, SortChangeOnAFailingDiskStoresNothingAndTellsOnce)
{
    logbuch(qdqso::kDateiTypTrenn, QStringLiteral("Fremd"));
    QStringList db;
    // Messages from the database layer are collected apart from meldungen. Adding both lists up
    // shows a failure told twice by different routes, which neither list would show alone.
    const auto alterHook = qddata::setDbMeldungHook(
        [&](qddata::DbMeldungArt, const QString &t) { db << t; });
    for (const auto &fall : qdtest::kPlattenFaelle) {
        SCOPED_TRACE(fall.name);
        TLLogbuch vorher;
        // Taken anew in each round, from a label that the round before must have left unchanged.
        label->getLL_(vorher);
        meldungen.clear();
        db.clear();
        platte->stelle = fall.stelle;
        platte->fehler = fall.code;
        // The fault is switched on last, after its place and code are set, and off again right
        // after the call, so that reading back below is not hit by it.
        platte->voll = true;
        EXPECT_FALSE(oLabelFkt->AendereSortierung(label.get(), 61));
        platte->voll = false;
        // The two lists together hold one message, and the next check makes sure that it is the
        // label module's own and not the one from the database layer.
        ASSERT_EQ(meldungen.size() + db.size(), 1) << meldungen.join('|').toStdString()
                                                   << db.join('|').toStdString();
        ASSERT_EQ(meldungen.size(), 1);
        EXPECT_TRUE(meldungen.first().contains(QString::fromUtf8(fall.grund)))
            << meldungen.first().toStdString();
        // The message is meant for the user, so none of the database engine's own wording may
        // appear in it, whatever its upper or lower case.
        for (const char *e : qdtest::kEngineTexte)
            EXPECT_FALSE(meldungen.first().contains(QLatin1String(e), Qt::CaseInsensitive)) << e;
        TLLogbuch imSpeicher;
        label->getLL_(imSpeicher);
        // The row in memory has to be compared before FindeGruppeName, which loads the stored row
        // over it and would hide a change left behind in memory.
        EXPECT_EQ(std::memcmp(&imSpeicher, &vorher, sizeof vorher), 0);
        ASSERT_TRUE(label->FindeGruppeName(label->Gruppe(), label->Name(), 0));
        TLLogbuch gespeichert;
        label->getLL_(gespeichert);
        EXPECT_EQ(std::memcmp(&gespeichert, &vorher, sizeof vorher), 0);
    }
    // The former hook comes back before db goes out of scope, because the replaced hook writes
    // into db by reference.
    qddata::setDbMeldungHook(alterHook);
    meldungen.clear();
    EXPECT_TRUE(oLabelFkt->AendereSortierung(label.get(), 61));
    EXPECT_TRUE(meldungen.isEmpty());
    ASSERT_TRUE(label->FindeGruppeName(label->Gruppe(), label->Name(), 0));
    TLLogbuch LL;
    label->getLL_(LL);
    // Takes the way back from key to place by subtracting 2. This confirms that key and table fit
    // together without fixing which free place was used.
    EXPECT_EQ(LL._QSOSchluessel[LL.QSOAktSchluessel - 2], 61);
}

// Which sort index counts as sorted depends on the program: index 3 passes for OVADEX6 but raises
// the question for OVADEX, while index 1 passes for both. Mail labels, a single QSO, a restriction
// to one call and a foreign program go through without the question.
TEST_F(LabelFktTest, TablePrintingGuardAsksOnlyForUnsortedMultiRecordLabels)
{
    struct Fall
    {
        const char *prog;
        uint8_t email;
        int32_t sortIndex;
        int32_t anzQSO;
        const char *nureinlcqso;
        bool fragt;
    };
    const Fall faelle[] = {
        {"OVADEX6", 0, 0, 5, "", true},  {"OVADEX6", 0, 1, 5, "", false},
        {"OVADEX6", 0, 3, 5, "", false}, {"OVADEX", 0, 3, 5, "", true},
        {"OVADEX", 0, 1, 5, "", false},  {"OVADEX6", 2, 0, 5, "", false},
        {"OVADEX6", 0, 0, 1, "", false}, {"OVADEX6", 0, 0, 5, "DL1ABC", false},
        {"Fremd", 0, 0, 5, "", false},
    };
    // With three records on one label the guard has a reason to ask; the last part of the test
    // sets 1 to keep it silent.
    label->setDSAnzahl(3);
    for (const Fall &f : faelle) {
        logbuch(qdqso::kDateiTypStandard, QString::fromLatin1(f.prog));
        label->setEMailTyp(f.email);
        int fragen = 0, laeufe = 0;
        auto frage = LabelFrage().scoped([&](const QString &t, bool ja) {
            ++fragen;
            EXPECT_EQ(t,
                      QStringLiteral(
                          "Für Tabellendruck Sortierung nach Call oder DXCC notwendig! Abbruch?"));
            EXPECT_TRUE(ja);
            // Answers yes, which here means stop, so a case that asks must end with no run at all.
            return true;
        });
        // Stands in for the real print run, so nothing is printed and the test can count whether
        // the job got that far.
        auto lauf = qdprint::LabelDruckLauf().scoped([&](const TLabelDruckAuftrag &) {
            ++laeufe;
            return true;
        });
        TLabelDruckAuftrag a;
        a.dbLabel = label.get();
        a.SortIndex = f.sortIndex;
        a.AnzahlQSO = f.anzQSO;
        a.nureinlcqso = QString::fromLatin1(f.nureinlcqso);
        qdprint::LabelDruckLaufAusfuehren(a);
        EXPECT_EQ(fragen, f.fragt ? 1 : 0) << f.prog << " " << f.sortIndex << " " << int(f.email);
        // Yes to "Abbruch?" ends without printing.
        EXPECT_EQ(laeufe, f.fragt ? 0 : 1) << f.prog << " " << f.sortIndex;
    }
    // Without the question the job reaches the run as it was made.
    logbuch(qdqso::kDateiTypStandard, QStringLiteral("OVADEX6"));
    // Sort index -1 and five QSOs would otherwise call for the question. One record per label
    // alone must be enough to let the job through.
    label->setDSAnzahl(1);
    TLabelDruckAuftrag gesehen;
    auto lauf = qdprint::LabelDruckLauf().scoped([&](const TLabelDruckAuftrag &a) {
        // The job is copied because the fields are compared after the call has returned.
        gesehen = a;
        return true;
    });
    TLabelDruckAuftrag a;
    a.dbLabel = label.get();
    a.SortIndex = -1;
    a.AnzahlQSO = 5;
    a.Startspalte = 2;
    a.Startzeile = 4;
    a.Ausgabedatei = QStringLiteral("/tmp/x.pdf");
    EXPECT_TRUE(qdprint::LabelDruckLaufAusfuehren(a));
    EXPECT_EQ(gesehen.dbLabel, label.get());
    EXPECT_EQ(gesehen.SortIndex, -1);
    EXPECT_EQ(gesehen.Startspalte, 2);
    EXPECT_EQ(gesehen.Startzeile, 4);
    EXPECT_EQ(gesehen.Ausgabedatei, a.Ausgabedatei);
}

// Adds a known printer state to the label fixture: two printer names, output into a PDF file in a
// temporary folder, the second printer selected and portrait orientation. Tests change this state
// through oLabelFkt and check what ps reports afterwards.
class DruckerTest : public LabelFktTest
{
protected:
    void SetUp() override
    {
        LabelFktTest::SetUp();
        ps.drucker.setPdfDatei(pdf.filePath(QStringLiteral("label.pdf")));
        // Printer numbers start at zero, so 1 selects "Buero". The tests expect this name whenever
        // the former printer comes back.
        ps.setAktPrinterNr(1);
        ps.setAktPrinterHochQuer(true);
    }
    void TearDown() override
    {
        // The print object is global and outlives the fixture, while the temporary folder is
        // deleted with it. The path is cleared so that it does not point into a folder that is
        // gone.
        ps.drucker.setPdfDatei(QString());
        LabelFktTest::TearDown();
    }
    // Fetches the settings anew on each call, so a test sees the state at that moment. EXPECT is
    // used because ASSERT cannot stand in a function that returns a value.
    static qdprint::Geraetemodus modus()
    {
        qdprint::Geraetemodus m;
        EXPECT_TRUE(qdprint::oPrintSS().GetPrinterSettingsPrim(m));
        return m;
    }

    // As a member this is in place before SetUp runs, so the printer number set there already
    // refers to these two names.
    qdbase::Seam<QStringList()>::Scoped namen = qdprint::druckerNamen.scoped([] {
        return QStringList{QStringLiteral("Etikettendrucker"), QStringLiteral("Buero")};
    });
    QTemporaryDir pdf;
    qdprint::TPrintSS &ps = qdprint::oPrintSS();
};

TEST_F(DruckerTest, LabelPrinterRoundTripsAndThePreviousPrinterComesBack)
{
    label->setdrucker(QStringLiteral("Etikettendrucker"));
    label->setdruckqualitaet(300);
    label->setyresolution(300);
    label->setpapiergroesse(11); // A5
    label->setschacht(qdprint::schacht::Manuell);
    label->setdruckorient(true);
    oLabelFkt->InitialisiereDrucker(true, label.get());
    EXPECT_EQ(ps.getAktPrinterName(), QStringLiteral("Etikettendrucker"));
    // druckorient true means landscape, and HochQuer true means portrait, so the value turns over
    // on its way from label to printer.
    EXPECT_FALSE(ps.getAktPrinterHochQuer());
    const qdprint::Geraetemodus m = modus();
    EXPECT_EQ(m.dmPaperSize, 11);
    EXPECT_EQ(m.dmYResolution, 300);
    // Read back into the label as the printer took them.
    EXPECT_EQ(label->drucker(), QStringLiteral("Etikettendrucker"));
    EXPECT_EQ(label->papiergroesse(), 11);
    EXPECT_EQ(label->druckqualitaet(), 300);
    EXPECT_EQ(label->schacht(), qdprint::schacht::Manuell);

    // This call gets no label and no name. What it restores must have been kept by the matching
    // InitialisiereDrucker, so the two calls belong together as a pair.
    oLabelFkt->DeInitialisiereDrucker();
    EXPECT_EQ(ps.getAktPrinterName(), QStringLiteral("Buero"));
    EXPECT_TRUE(ps.getAktPrinterHochQuer());
    // Paper is restored along with name and orientation: the A5 sheet of the label must not stay
    // behind for the next job.
    EXPECT_EQ(modus().dmPaperSize, QPageSize(QPageSize::A4).windowsId());
}

TEST_F(DruckerTest, SettingsPrinterServesLabelsWithoutOwnPrinterAndMailLabelsLeaveItAlone)
{
    oSetups->getLabels()->druckername = QStringLiteral("Etikettendrucker");
    // The label has no printer name of its own, so the name comes from the settings, but the
    // orientation still comes from the label.
    label->setdruckorient(false);
    oLabelFkt->InitialisiereDrucker(true, label.get());
    EXPECT_EQ(ps.getAktPrinterName(), QStringLiteral("Etikettendrucker"));
    EXPECT_TRUE(ps.getAktPrinterHochQuer());
    oLabelFkt->DeInitialisiereDrucker();
    EXPECT_EQ(ps.getAktPrinterName(), QStringLiteral("Buero"));

    label->setEMailTyp(kEMailRueckseite);
    // Landscape is set on purpose: if the mail label touched the printer at all, the portrait
    // check below would fail.
    label->setdruckorient(true);
    oLabelFkt->InitialisiereDrucker(true, label.get());
    EXPECT_EQ(ps.getAktPrinterName(), QStringLiteral("Buero"));
    EXPECT_TRUE(ps.getAktPrinterHochQuer());
    oSetups->getLabels()->druckername.clear();
}

// The printer chosen in the set-up window goes into the label with its orientation: landscape
// is stored as druckorient and answered as Hochquer false.
TEST_F(DruckerTest, PrinterSetUpStoresThePrinterAndItsOrientationInTheLabel)
{
    for (const bool hochkant : {false, true}) {
        SCOPED_TRACE(hochkant ? "portrait" : "landscape");
        label->setdrucker(QString());
        // The label starts with the opposite of the expected orientation: for landscape it begins
        // with false and must end with true. A call that stored nothing would otherwise pass one
        // of the two rounds.
        label->setdruckorient(hochkant);
        qdbase::Seam<bool(const QStringList &, const QString &, QString &, bool &)>::Scoped dlg{
            qdprint::DruckerEinrichtungDialog(),
            [hochkant](const QStringList &, const QString &, QString &gewaehlt, bool &hoch) {
                gewaehlt = QStringLiteral("Etikettendrucker");
                hoch = hochkant;
                return true;
            }};
        QString name;
        // Also starts with the wrong value, so the answer must really have been written by the
        // call.
        bool hochquer = !hochkant;
        int32_t kopien = 0;
        oLabelFkt->GetDruckerSetup(label.get(), name, hochquer, kopien);
        EXPECT_EQ(name, QStringLiteral("Etikettendrucker"));
        EXPECT_EQ(hochquer, hochkant);
        EXPECT_EQ(ps.getAktPrinterHochQuer(), hochkant);
        EXPECT_EQ(label->druckorient(), !hochkant);
        // Trimmed so that the comparison does not depend on blanks that pad the stored name.
        EXPECT_EQ(label->drucker().trimmed(), QStringLiteral("Etikettendrucker"));
        EXPECT_GE(kopien, 1);
    }
}

// Known paper codes go to the printer and come back with their size. A code the printer cannot use
// has to survive in the label through both directions, or a mere print would lose the user's
// setting.
TEST_F(DruckerTest, StoredPaperCodesMapToPageSizesAndForeignCodesStayInTheLabel)
{
    struct Fall
    {
        int16_t code;
        double breite, hoehe; // mm
    };
    const Fall faelle[] = {{9, 210, 297}, {11, 148, 210}, {8, 297, 420}, {1, 215.9, 279.4}};
    label->setdruckqualitaet(600);
    for (const Fall &f : faelle) {
        label->setpapiergroesse(f.code);
        oLabelFkt->SetPrinterSettingsAusLabel(label.get());
        const qdprint::Geraetemodus m = modus();
        EXPECT_EQ(m.dmPaperSize, f.code);
        // The printer gives its paper size in tenths of a millimetre, so A5 is about 1480 by 2100.
        // The tolerance of 0.6 mm leaves room for rounding between units, as with 215.9 by 279.4
        // mm.
        EXPECT_NEAR(m.dmPaperWidth / 10.0, f.breite, 0.6) << f.code;
        EXPECT_NEAR(m.dmPaperLength / 10.0, f.hoehe, 0.6) << f.code;
        EXPECT_EQ(label->papiergroesse(), f.code);
    }
    // A driver's own code means nothing here: the printer keeps its paper, the label its code.
    label->setpapiergroesse(300);
    oLabelFkt->SetPrinterSettingsAusLabel(label.get());
    EXPECT_EQ(label->papiergroesse(), 300);
    // Reading back is the critical direction: the printer has some other paper in force, and its
    // code must not replace the 300.
    oLabelFkt->PrinterSettingsInLabel(label.get());
    EXPECT_EQ(label->papiergroesse(), 300);
    EXPECT_EQ(label->druckqualitaet(), 600);
    // A meaningful code is read back from the printer as usual.
    label->setpapiergroesse(0);
    // With 0 in the label the same call does write the printer's code, so keeping the 300 above is
    // an exception and not the rule.
    oLabelFkt->PrinterSettingsInLabel(label.get());
    EXPECT_EQ(label->papiergroesse(), modus().dmPaperSize);
}

TEST_F(LabelFktTest, OldOffsetsMoveIntoEveryLabelWhenEitherIsSet)
{
    // A second label is needed to show that the move reaches every stored label and not just the
    // one at hand.
    auto zweites = neuesLabel(QStringLiteral("Test"), QStringLiteral("Zwei"));
    struct Fall
    {
        int32_t h, v;
        int8_t erwartetH, erwartetV;
        bool aendert;
    };
    // If either old offset is set, both are written: -5 and 0 turn 3 and 4 into -5 and 0. Values
    // outside the range of int8_t are held at its ends, 300 at 127 and -400 at -128; a plain cast
    // would give 44 and 112.
    const Fall faelle[] = {
        {0, 0, 0, 0, false},          {-5, 0, -5, 0, true},   {0, 7, 0, 7, true},
        {300, -400, 127, -128, true}, {-1, -2, -1, -2, true},
    };
    for (const Fall &f : faelle) {
        // Each case starts from labels with their own offsets.
        for (auto *l : {label.get(), zweites.get()}) {
            // Reloaded before the change, because the case before may have altered the stored row
            // and this object could still hold older values.
            ASSERT_TRUE(l->FindeGruppeName(l->Gruppe(), l->Name(), 0));
            l->SetVersatzH(3);
            l->SetVersatzV(4);
            ASSERT_TRUE(l->Change(eDBChangeStd));
        }
        oSetups->getLabels()->VersatzH_alt = f.h;
        oSetups->getLabels()->VersatzV_alt = f.v;
        // Put back by hand so that each case starts as if no move had taken place. The call must
        // set it even for 0 and 0, where there is nothing to move.
        oLabelFkt->korrigiert = false;
        oLabelFkt->KorrekturLabel();
        EXPECT_TRUE(oLabelFkt->korrigiert);
        for (auto *l : {label.get(), zweites.get()}) {
            ASSERT_TRUE(l->FindeGruppeName(l->Gruppe(), l->Name(), 0));
            EXPECT_EQ(l->VersatzH(), f.aendert ? f.erwartetH : 3) << f.h << "," << f.v;
            EXPECT_EQ(l->VersatzV(), f.aendert ? f.erwartetV : 4) << f.h << "," << f.v;
        }
        // After a move the old values are zero. By the first case, zeros leave the labels alone,
        // so a later run cannot overwrite offsets the user has set since.
        EXPECT_EQ(oSetups->getLabels()->VersatzH_alt, f.aendert ? 0 : f.h);
        EXPECT_EQ(oSetups->getLabels()->VersatzV_alt, f.aendert ? 0 : f.v);
    }
}

TEST_F(LabelFktTest, ConditionTextsOfSymbolAndPictureReachThePanel)
{
    logbuch(qdqso::kDateiTypStandard, QStringLiteral("OVADEX6"));
    const auto bedingung = [](uint8_t feld, uint8_t op, const QString &wert) {
        TMaskenOptionRec r;
        r.setFeld(feld);
        r.setOperator(op);
        r.setWert(wert);
        return r;
    };
    // The condition's field number is not the column number: field 1 in the condition shows the
    // name of column 2, the call, followed by its own number "( 1)".
    const QString call =
        label->GlobCNr2Feldname(2, false, feldOptionBit(eProjectFeldKlein), false, false);
    ASSERT_FALSE(call.isEmpty());
    // Cuts or pads to exactly 20 characters, the width of the field column: "QD_Kopie (99)" has 13
    // characters and gets 7 blanks.
    const auto feldteil = [](const QString &s) { return s.left(20).leftJustified(20, u' '); };
    // The operator is centred in 15 characters: seven blanks on each side of "=", and one on each
    // side of "enthält nicht". Operator 4, "leer", has no value after it, and the text ends there
    // without trailing blanks.
    const QString nur = QLatin1Char(' ') + feldteil(call + QStringLiteral(" ( 1)")) +
                        QStringLiteral("       =       DL1ABC und ") +
                        feldteil(QStringLiteral("QD_Kopie (99)")) + QStringLiteral("     leer");
    const QString nicht = QLatin1Char(' ') + feldteil(call + QStringLiteral(" ( 1)")) +
                          QStringLiteral(" enthält nicht DL");

    TQvBlatt blatt;
    blatt.dbLabel = label.get();
    EditorPanelState panel;
    blatt.Panel = &panel;
    auto *bild = neu<TQvImage>(blatt, 0, 0, 20, 10);
    auto *symbol = neu<TQvSymbol>(blatt, 30, 0, 40, 10);
    // The casts give both elements their common base type, which the list in the loop needs.
    // Picture and symbol must answer alike.
    for (TQvShape *e : {static_cast<TQvShape *>(bild), static_cast<TQvShape *>(symbol)}) {
        e->NurWennListe = {bedingung(1, 0, QStringLiteral("DL1ABC")), bedingung(99, 4, QString())};
        e->NichtwennListe = {bedingung(1, 7, QStringLiteral("DL"))};
        EXPECT_EQ(oLabelFkt->GetMaskenOption(label.get(), e, 1), nur);
        EXPECT_EQ(oLabelFkt->GetMaskenOption(label.get(), e, 2), nicht);
        // Kind 1 gives the conditions for showing, 2 those for hiding. Kind 3 stands for optional
        // texts, which these elements do not have, so it comes back empty.
        EXPECT_EQ(oLabelFkt->GetMaskenOption(label.get(), e, 3), QString());
    }
    // The panel must name the element before InEigenschaften is called, since an element fills
    // only the panel that shows it.
    panel.Objekt = bild;
    bild->InEigenschaften(panel);
    EXPECT_EQ(panel.Visu.lOptionenNur_caption, nur);
    EXPECT_EQ(panel.Visu.lOptionenNicht_caption, nicht);
    EXPECT_DOUBLE_EQ(panel.Daten.eBreite, 20);
    // The flag must be false once the panel is filled, whatever happened to it in between.
    EXPECT_FALSE(panel.Changed.ChangeGesperrt);

    // A fresh panel, so that the captions written by the picture cannot pass for those of the
    // symbol.
    panel = EditorPanelState{};
    panel.Objekt = symbol;
    symbol->InEigenschaften(panel);
    EXPECT_EQ(panel.Visu.lOptionenNur_caption, nur);
    EXPECT_EQ(panel.Visu.lOptionenNicht_caption, nicht);

    // A panel that shows another element is left alone.
    panel = EditorPanelState{};
    panel.Objekt = symbol;
    bild->InEigenschaften(panel);
    EXPECT_TRUE(panel.Visu.lOptionenNur_caption.isEmpty());
}

TEST_F(LabelFktTest, OptionalTextsOfATextElementAreSummedUpWithTheirConditions)
{
    logbuch(qdqso::kDateiTypStandard, QStringLiteral("OVADEX6"));
    auto *text = neu<TqvTextfeld>(panel, 0, 0, 20, 10);
    TMaskenOptionRec r;
    r.setFeld(99);
    r.setOperator(5);
    // The same condition twice shows the joining word "und" and that each part keeps its own
    // padding to 20 characters.
    text->opt2Liste = {r, r};
    text->opt2Text = QStringLiteral("Kopie");
    EXPECT_EQ(oLabelFkt->GetMaskenOption(label.get(), text, 3),
              QStringLiteral("\"Kopie\" wenn QD_Kopie (99)         nicht leer und QD_Kopie (99)  "
                             "       nicht leer"));
    // Only opt2Liste and opt2Text are filled, and they answer to kind 3, so kind 4 must stay
    // empty.
    EXPECT_EQ(oLabelFkt->GetMaskenOption(label.get(), text, 4), QString());
}

TEST_F(LabelFktTest, ListCaptionsShortenTheFileAndLeadBackToTheLabel)
{
    struct Fall
    {
        const char *datei;
        const char *ende;
    };
    // Blanks are removed from the path before it is measured. The second path then has 31
    // characters and becomes "..." plus its last 25, 28 in all; the third has exactly 28 and stays
    // whole.
    const Fall faelle[] = {
        {"Mein Log.adi", "Log:MeinLog.adi"},
        {"C:\\Log Daten\\Mein Logbuch 2023.adi", "Log:...Daten\\MeinLogbuch2023.adi"},
        {"C:\\Logs\\abcdefghijklmnop.adi", "Log:C:\\Logs\\abcdefghijklmnop.adi"},
    };
    for (const Fall &f : faelle) {
        // Blanks around name and group are dropped, since the caption must be readable back into
        // exactly these two keys.
        const QString c = TLabelFkt::ListviewCaption(
            QStringLiteral(" QSL "), QStringLiteral("Standard "), QString::fromLatin1(f.datei));
        EXPECT_EQ(c, QStringLiteral("QSL [Gruppe:Standard] ") + QString::fromLatin1(f.ende));
    }
    auto qsl = neuesLabel(QStringLiteral("Standard"), QStringLiteral("QSL"));
    // Both shapes must lead to the label, the group with "Gruppe:" in front and the bare group in
    // brackets. What follows the bracket plays no part in the search.
    for (const char *c : {"QSL [Gruppe:Standard] Log:x.adi", "QSL [Standard] (x.adi)"}) {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(TLabelFkt::FindeLabelAusListviewCaption(QString::fromLatin1(c), &l)) << c;
        EXPECT_EQ(l.Name(), QStringLiteral("QSL"));
        EXPECT_EQ(l.Gruppe(), QStringLiteral("Standard"));
    }
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    EXPECT_FALSE(TLabelFkt::FindeLabelAusListviewCaption(QStringLiteral("Fehlt [Standard]"), &l));
    // Even with a caption that fits a stored label, a null target must be answered with false and
    // not be written to.
    EXPECT_FALSE(
        TLabelFkt::FindeLabelAusListviewCaption(QStringLiteral("QSL [Standard]"), nullptr));
}

TEST_F(LabelFktTest, ListLeavesOutContinuationsHiddenAndEmptyDesignsAndFiltersByMedium)
{
    const auto setze = [](TdbProject &l, const QString &karte, const QString &etik, uint8_t mail) {
        l.set_Karte(karte);
        l.set_Etikette(etik);
        l.setEMailTyp(mail);
        ASSERT_TRUE(l.Change(eDBChangeStd));
    };
    setze(*label, QStringLiteral("Standard: 14 x 9"), QString(), 0); // Test/Karte
    // "Karte leer 1" is dropped as an empty design while "Leere Karte" stays in the list, so
    // looking for "leer" regardless of case would hide too much.
    auto leer = neuesLabel(QStringLiteral("Test"), QStringLiteral("Karte leer 1"));
    setze(*leer, QStringLiteral("Standard: 14 x 9"), QString(), 0);
    auto leere = neuesLabel(QStringLiteral("Test"), QStringLiteral("Leere Karte"));
    setze(*leere, QStringLiteral("Standard: 14 x 9"), QString(), 0);
    auto versteckt = neuesLabel(QStringLiteral("Test"), QStringLiteral("Versteckt"));
    // Set before setze, because setze is what stores the row.
    versteckt->setnichtanzeigen(true);
    setze(*versteckt, QStringLiteral("Standard: 14 x 9"), QString(), 0);
    auto mail = neuesLabel(QStringLiteral("Test"), QStringLiteral("Mail"));
    setze(*mail, QStringLiteral("Standard: 14 x 9"), QString(), kEMailZweiBilder);
    auto etikett = neuesLabel(QStringLiteral("Test"), QStringLiteral("Etikett"));
    setze(*etikett, QString(), QStringLiteral("Avery 3475"), 0);
    // A continuation has the group and name of its first part and differs only in its running
    // number. Without the filter "Karte" would appear twice in the list.
    auto folge = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
    folge->Clear();
    folge->setGruppe(QStringLiteral("Test"));
    folge->setName(QStringLiteral("Karte"));
    folge->setlfdNummer(1);
    ASSERT_TRUE(folge->Add());

    const auto namen = [](bool k, bool e, bool m) {
        QStringList r;
        for (const TLabelListeEintrag &x : TLabelFkt::LabelListeEintraege(k, e, m))
            r << x.Name;
        return r;
    };
    // The card filter goes by the card key alone, so the mail label, which has one, is listed here
    // as well.
    EXPECT_EQ(namen(true, false, false), (QStringList{"Karte", "Leere Karte", "Mail"}));
    EXPECT_EQ(namen(false, true, false), QStringList{"Etikett"});
    // The mail filter leaves card labels out though their card key is set.
    EXPECT_EQ(namen(false, false, true), QStringList{"Mail"});
}

TEST_F(LabelFktTest, RequestsReachTheMainWindowAndMakeTheLabelCurrent)
{
    // oProjecte is used from here on and exists only between startProjecte and the stopProjecte at
    // the end.
    qdprojects::startProjecte();
    auto andere = neuesLabel(QStringLiteral("Test"), QStringLiteral("Andere"));
    // The current label starts as "Andere", so that a change to "Karte" can be seen.
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Test"), QStringLiteral("Andere")));
    std::vector<std::pair<int, long long>> post;
    auto seam = HauptWinMeldung().scoped([&](int m, long long l) { post.emplace_back(m, l); });
    const auto aktuell = [] { return oProjecte->getAktLabel()->Name(); };

    oLabelFkt->AufrufNeu(true);
    oLabelFkt->AufrufNeu(false);
    oLabelFkt->AufrufAssi();
    oLabelFkt->AufrufStartseite();
    // With both flags true the message goes out but the current label stays; with both false, two
    // lines below, the label becomes current. The two calls also post different message numbers.
    oLabelFkt->AufrufMaskeneditor2(label.get(), true, true);
    EXPECT_EQ(aktuell(), QStringLiteral("Andere"));
    oLabelFkt->AufrufMaskeneditor2(label.get(), false, false);
    EXPECT_EQ(aktuell(), QStringLiteral("Karte"));
    oLabelFkt->AufrufLabelListe(andere.get());
    EXPECT_EQ(aktuell(), QStringLiteral("Andere"));
    oLabelFkt->AufrufAendern(label.get());
    EXPECT_EQ(aktuell(), QStringLiteral("Karte"));
    // One message per call, in the order of the calls above. The second number carries the
    // argument where there is one: 1 and 0 for AufrufNeu with true and false.
    const std::vector<std::pair<int, long long>> erwartet = {
        {33242, 1}, {33242, 0}, {33238, 0}, {33170, 0},
        {33239, 1}, {33169, 0}, {33244, 0}, {33243, 0},
    };
    EXPECT_EQ(post, erwartet);
    qdprojects::stopProjecte();
}

TEST_F(LabelFktTest, LabelInfoNamesLogbookFormatAndSize)
{
    logbuch(qdqso::kDateiTypStandard, QStringLiteral("OVADEX6"));
    label->setEMailTyp(kEMailNurText);
    label->setEMailGroesse(1);
    oLabelFkt->LabelInfo(label.get());
    ASSERT_EQ(meldungen.size(), 1);
    // The program name appears with its padding blank, as in "(OVADEX6 )", and the size uses a
    // decimal comma.
    EXPECT_EQ(meldungen[0],
              QStringLiteral("Informationen zum Label:Name: Karte\nLogbuch: ") +
                  oSetups->getDirs()->DirLogbuch +
                  QStringLiteral("Log1 (OVADEX6 )\nLabel für Email\nFormat: 10,2 x 13,6 cm"));
    // A card that is in no table: no size line.
    label->setEMailTyp(kEMailKein);
    // Changed only in memory and not stored: LabelInfo works on the object it is given. For an
    // unknown card the text ends with the card's name and a line end, with no Format line after
    // it.
    label->set_Karte(QStringLiteral("Fehlt: 1 x 1"));
    oLabelFkt->LabelInfo(label.get());
    ASSERT_EQ(meldungen.size(), 2);
    EXPECT_TRUE(meldungen[1].endsWith(QStringLiteral("\nFehlt: 1 x 1\n")))
        << meldungen[1].toStdString();
}

TEST_F(LabelFktTest, MailTextsMatchTheirWordingByteForByte)
{
    const QString einfach = QStringLiteral(
        "Vielen Dank für das QSO vom  <\"Datum(1)\">. TNX for QSO  <\"Datum(1)\">.\r\n"
        "\r\n"
        "UTC: <\"UTC(28)\">\r\n"
        "MHz:  <\"Freq1(18)\">\r\n"
        "Band:  <\"Band(17)\">\r\n"
        "RST: <\"RSTs(30)\">\r\n"
        "Mode:  <\"Mode(16)\">\r\n"
        "\r\n"
        "Meine Station/My Station:\r\n"
        "<\"Eig.Loc(42)\">\r\n"
        "<\"Eig.PWR(32)\">\r\n"
        "<\"Eig.Ant(33)\">\r\n"
        "<\"Eig.TRX(34)\">\r\n"
        "\r\n");
    // The part between the two table marks holds the fields of a single QSO, the date included.
    // The station data stand after it, so they appear once and not with each QSO.
    const QString tabelle = QStringLiteral("Vielen Dank für die QSOs. TNX for QSO.\r\n"
                                           "\r\n"
                                           "<TABELLE_START>\r\n"
                                           "Date: <\"Datum(1)\">\r\n"
                                           "UTC: <\"UTC(28)\">\r\n"
                                           "MHz:  <\"Freq1(18)\">\r\n"
                                           "Band:  <\"Band(17)\">\r\n"
                                           "RST: <\"RSTs(30)\">\r\n"
                                           "Mode:  <\"Mode(16)\">\r\n"
                                           "<TABELLE_ENDE>\r\n"
                                           "\r\n"
                                           "Meine Station/My Station:\r\n"
                                           "Loc: <\"Eig.Loc(42)\">\r\n"
                                           "PWR: <\"Eig.PWR(32)\">\r\n"
                                           "Ant: <\"Eig.Ant(33)\">\r\n"
                                           "TRX: <\"Eig.TRX(34)\">\r\n"
                                           "\r\n");
    const QString einBild = QStringLiteral(
        "(Doppelklick auf den EMail-Anhang zum Ausdrucken des Bildes im Format 9x14cm, "
        "entsprechend den Vorgaben des Druckerhandbuches.)");
    const QString zweiBilder = QStringLiteral(
        "(Doppelklick auf die EMail-Anhänge zum Ausdrucken der Bilder im Format 9x14cm, "
        "entsprechend den Vorgaben des Druckerhandbuches.)");
    // The mail type decides only the hint at the end: none for text alone, the singular for one
    // picture, the plural for two. The body before it must stay the same.
    EXPECT_EQ(oLabelFkt->GetEMailTextEinfach(kEMailNurText), einfach);
    EXPECT_EQ(oLabelFkt->GetEMailTextEinfach(kEMailRueckseite), einfach + einBild);
    EXPECT_EQ(oLabelFkt->GetEMailTextEinfach(kEMailZweiBilder), einfach + zweiBilder);
    EXPECT_EQ(oLabelFkt->GetEMailTextTabelle(kEMailNurText), tabelle);
    EXPECT_EQ(oLabelFkt->GetEMailTextTabelle(kEMailZweiBilder), tabelle + zweiBilder);
    EXPECT_EQ(
        oLabelFkt->GetEMailTextTabelle(kEMailZweiBilder).count(QStringLiteral("<TABELLE_START>")),
        1);
    // The bytes as sent: UTF-8 with CR LF line ends only.
    const QByteArray b = oLabelFkt->GetEMailTextTabelle(kEMailRueckseite).toUtf8();
    // The table text has 17 line ends and the hint adds none. Since the count of bare LF below is
    // also 17, each LF has its CR in front.
    EXPECT_EQ(b.count("\r\n"), 17);
    EXPECT_EQ(b.count('\n'), 17);
}

TEST_F(LabelFktTest, MailPlaceholderListHasFiftyTwoEntriesWithTheUnusableOnesEmpty)
{
    logbuch(qdqso::kDateiTypStandard, QStringLiteral("OVADEX6"));
    // The entry put in first shows that the call appends and does not clear. It also shifts the
    // list by one, so that ts[c] is the entry for column c.
    QStringList ts{QStringLiteral("vorher")};
    oLabelFkt->ErstelleListeEMailPlatzhalter(ts, label.get());
    ASSERT_EQ(ts.size(), 53);
    EXPECT_EQ(ts[0], QStringLiteral("vorher"));
    for (int c = 1; c <= 52; ++c) {
        // Twelve columns cannot be used in a mail. They stay in the list as empty entries, because
        // leaving them out would move the later ones away from their column numbers.
        const bool leer = QList<int>{14, 15, 22, 23, 24, 25, 26, 46, 49, 50, 51, 52}.contains(c);
        const QString name = label->GlobCNr2Feldname(c, false, 0, false, false);
        EXPECT_EQ(ts[c], leer ? QString() : name) << c;
    }
    // Guards the loop above, which would also pass if the name function and the list both gave
    // nothing but empty texts.
    EXPECT_FALSE(ts[1].isEmpty());
    EXPECT_EQ(ts[1], label->GlobCNr2Feldname(1, false, 0, false, false));
}

} // namespace

} // namespace labelfkt_test
