// The QSO list controller: columns and field map, computed fields, periods and typed search,
// direct edit of cells, over a logbook and a label's print list in a real browse panel.
#include "base/oDates.h"
#include "ui/qvForm.h"
#include "browse/DatenFenster.h"
#include "browse/qvBrow.h"
#include "browse/qvBrowStringGrid.h"
#include "lists/DatenQSOBrowCtrl.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "qso/dbqso_fixture.h"
#include "stats/Statistiken.h"
#include "stats/dbStatistik.h"

#include <QComboBox>
#include <QToolButton>
#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QMouseEvent>
#include <QKeyEvent>

namespace datenqsobrowctrl_test {

using namespace qdtest;

namespace {

// Logbook fixture extended by the prefix and statistics services that the list controller needs.
// The tests write QSOs with neuesQSO, work on them through a Liste, and read the result back with
// nachLesen, which goes past the buffers of the list under test.
class QSOListeTest : public QSOTabelleTest
{
protected:
    void SetUp() override
    {
        QSOTabelleTest::SetUp();
        // The project's statistics table lives in its own folder.
        oSetups->getDirs()->DirStatistik = dir.path() + "stat/";
        // The folder is created and the folder settings applied before the services start, and the
        // statistics table comes last.
        QDir().mkpath(oSetups->getDirs()->DirStatistik);
        qddata::applyFolderSettings();
        qdprefix::startDatPrefix();
        qdprefix::startPrefix();
        qdstats::startStatistiken();
        qdstats::startDatStatistik();
    }
    void TearDown() override
    {
        // The reading table was built on the project and its services, so it goes before they are
        // stopped.
        gelesen.reset();
        // Takes back a fixed date set by a test, so that it does not reach the next one. The
        // services are then stopped in the reverse order of their start.
        oDates().setClock({});
        qdstats::stopDatStatistik();
        qdstats::stopStatistiken();
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        QSOTabelleTest::TearDown();
    }

    // The stored QSO of the logbook with that reference, read by a fresh table object.
    TdbQSO &nachLesen(int ref)
    {
        // Each call replaces the table object, so a reference returned earlier is no longer valid
        // after the next call. Copy a value out before reading another QSO.
        gelesen =
            std::make_unique<TdbQSO>(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        EXPECT_TRUE(gelesen->reloadRef(ref));
        return *gelesen;
    }
    std::unique_ptr<TdbQSO> gelesen;

    void neuesQSO(TdbProject *p, enumLbWas was, const QString &call, const QString &datum,
                  const QString &name = QStringLiteral("Hans"))
    {
        // Columns are addressed by their global numbers: 1 is the date as dd.MM.yyyy, 44 the time,
        // 2 the call, 18 the frequency and 19 the name.
        TdbQSO q(p, was, eDBFlushJa, eTreiberSQLite, true);
        q.Clear();
        q.LbSet(1, datum);
        q.LbSet(44, QStringLiteral("12:34:00"));
        q.LbSet(2, call);
        q.LbSet(16, QStringLiteral("CW"));
        q.LbSet(18, QStringLiteral("14.025"));
        q.LbSet(19, name);
        TLLogbuch LL;
        p->getLL_(LL);
        if (LL.DateiTyp == qdqso::kDateiTypDBase) {
            // A dBase record has the fixed length of the file's records.
            TLogbuchQd r = q.getRecVx3();
            r.LBLaenge = LL.Satzlaenge;
            // The length was changed on a copy of the record, so the copy has to be put back
            // before Add stores it.
            q.setRec(r);
        }
        // A failed ASSERT leaves just this helper, not the calling test. A test that must stop
        // there wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(q.Add(eDBAddStd, true));
    }
};

// Counts the statistics upkeep around changed QSOs.
struct ZaehlStatistik : TQSOStatistik
{
    // Belongs to the test and has to outlive this object, which the controller gets from the
    // factory.
    QStringList *log;
    QString scheitertBei; // the step that answers false
    explicit ZaehlStatistik(QStringList *l, const QString &scheitert = QString())
        : log(l), scheitertBei(scheitert)
    {
    }
    bool schritt(const QString &s)
    {
        *log << s;
        // An empty scheitertBei is a prefix of every text, so the second condition is needed to
        // make "no failing step" succeed. With "Sub" the step "Sub Karl" answers false, while
        // "Start" before it still answers true.
        return !s.startsWith(scheitertBei) || scheitertBei.isEmpty();
    }
    bool StartCache() override { return schritt(QStringLiteral("Start")); }
    // The name in column 19 goes into the log, which shows whether the old or the new state of the
    // QSO was handed over.
    bool SubStatistik(TdbQSO &q) override { return schritt(QStringLiteral("Sub ") + q.LbGet(19)); }
    bool AddStatistik2(TdbQSO &q) override { return schritt(QStringLiteral("Add ") + q.LbGet(19)); }
    bool EndCache() override { return schritt(QStringLiteral("Ende")); }
    // Has no result, so it is logged directly and cannot be made to fail.
    void Verwerfen() override { *log << QStringLiteral("Verwerfen"); }
};

// A browse panel over a QSO table of the project, wired to the controller as the selection
// screen does.
struct Liste
{
    // The order of the members matters: they are destroyed from the bottom up, so the controller
    // goes first, then the table, and last the form, which owns the panel b as its child.
    TqvForm form;
    std::unique_ptr<TdbQSO> tab;
    TqvBrow *b = nullptr;
    std::unique_ptr<TDatenQSOBrowCtrl> c;

    Liste(TdbProject *p, enumLbWas was)
    {
        form.resize(900, 600);
        b = new TqvBrow(&form);
        b->setGeometry(0, 0, 900, 600);
        tab = std::make_unique<TdbQSO>(p, was, eDBFlushNein, eTreiberSQLite, true);
        c = std::make_unique<TDatenQSOBrowCtrl>(33, b, false, p, nullptr, &form);
        // The handlers capture the plain pointer. It stays good while c holds the controller, also
        // if the unique_ptr itself were moved.
        TDatenQSOBrowCtrl *cc = c.get();
        // The handlers are set before form.show() and reinit, so that the first build of the list
        // already finds them.
        b->OnBuildRow = [cc](RowRec &r) { cc->DoBrowBuildRow(r); };
        b->OnSetHeaderFooter = [cc] { cc->DoBrowSetHeaderFooter(); };
        b->OnInitSortList = [cc] { cc->DoBrowInitSortList(); };
        b->OnSortList2Key = [cc](int i, TBrowKeyStr &l, TBrowKeyStr &h) {
            return cc->DoBrowSortList2Key(i, l, h);
        };
        b->OnSuchFeld2KeyStr = [cc] { return cc->DoBrowSuchFeld2KeyStr(); };
        b->OnCalcFields = [cc](TDatenFenster &d) { cc->DoBrowCalcFields(d); };
        form.show();
        QString cap, anz;
        // was selects the table purpose, logbook or print list, while the kind of display stays
        // eShowLog2 for both.
        c->reinit(33, cap, anz, was, eShowLog2, false, false, p, tab.get(), true, 0, QString(),
                  QString());
    }
};

TEST(QSOListeJahr, YearTextsOfTheSearchField)
{
    // The rows fix the limits: 1951 to 2049 count as years, 1950 and 2050 do not. A trailing "-"
    // asks for the descending order; a trailing "x" does so for 1985 but is refused for 2005.
    // Three or five digits, or a letter among them, are no year.
    struct Fall
    {
        const char *text;
        bool jahr;
        bool absteigend;
    } faelle[] = {
        {"1950", false, false}, {"1951", true, false},   {"1999", true, false},
        {"2000", true, false},  {"2049", true, false},   {"2050", false, false},
        {"2021-", true, true},  {"2005x", false, false}, {"1985x", true, true},
        {"1985-", true, true},  {"19a5", false, false},  {"20211", false, false},
        {"202", false, false},
    };
    for (const Fall &f : faelle) {
        int j = 0;
        bool ab = false;
        EXPECT_EQ(qdlists::istSuchJahr(QString::fromLatin1(f.text), j, ab), f.jahr) << f.text;
        // The direction is compared just for texts taken as a year; for the others its value is
        // left open.
        if (f.jahr) {
            EXPECT_EQ(ab, f.absteigend) << f.text;
        }
    }
}

TEST(QSOListeJahr, PeriodsAndYearsGiveKeyRanges)
{
    // The day is handed in, so the expected ranges do not depend on the clock.
    const QDate heute(2024, 5, 20);
    struct Fall
    {
        const char *text;
        // Key 6 is the ascending date, key 36 the descending one, which holds 1000000000000 minus
        // the date and time. So a lower date limit turns into an upper key limit: a quarter year
        // before 2024-05-20 is 20240220 on key 6, and on key 36 the upper bound 1000000000000 -
        // 202402200000 = 797597800000 with an open lower bound.
        int key;
        // Open periods on key 6 end one year after the given day, here 20250520. The last two rows
        // are complete twelve-digit keys: on key 6 the last five digits become 00000 and 99999, on
        // key 36 the range is the block of ten thousand just below the typed key.
        const char *lo, *hi;
    } faelle[] = {
        {"2021", 6, "20210101", "20211231"},
        // 1000000000000 - 202112312359 and - 202101010000.
        {"2021-", 36, "797887687641", "797898990000"},
        {"1985x", 36, "801487687641", "801498990000"},
        {"alle", 6, "", ""},
        {"ALLE-", 36, "", ""},
        {"Vierteljahr", 6, "20240220", "20250520"},
        {"VIERTELJAHR-", 36, "", "797597800000"},
        {"30 Tage", 6, "20240420", "20250520"},
        {"30 TAGE-", 36, "", "797595800000"},
        {"7 TAGE", 6, "20240513", "20250520"},
        {"7 TAGE-", 36, "", "797594870000"},
        {"202405200000", 6,
         "2024052"
         "00000",
         "2024052"
         "99999"},
        {"797594800000", 36, "797594790000", "797594799999"},
    };
    for (const Fall &f : faelle) {
        // Filled with "x" so that the empty bounds of "alle" must really have been written and are
        // not just left over from the start.
        TBrowKeyStr lo = QStringLiteral("x"), hi = QStringLiteral("x");
        ASSERT_TRUE(
            TDatenQSOBrowCtrl::PeriodeBereich(QString::fromLatin1(f.text), f.key, heute, lo, hi))
            << f.text;
        EXPECT_EQ(lo, QString::fromLatin1(f.lo)) << f.text;
        EXPECT_EQ(hi, QString::fromLatin1(f.hi)) << f.text;
    }
    TBrowKeyStr lo, hi;
    // "letzte 100 QSO" is refused here as well, since its start depends on the stored QSOs;
    // DoOnSuchfeldchange handles it.
    for (const char *kein : {"1950", "DL1ABC", "letzte 100 QSO", "2005x"})
        EXPECT_FALSE(TDatenQSOBrowCtrl::PeriodeBereich(QString::fromLatin1(kein), 6, heute, lo, hi))
            << kein;
}

TEST_F(QSOListeTest, HeaderFieldMapAndKeysOfAStandardLogbook)
{
    TLLogbuch LL;
    projekt->getLL_(LL);
    LL.LBSpalten_[0] = 90; // a stored width: the call caption is not padded
    // LL is a local copy, so the width counts once it is set back, and that has to happen before
    // the controller builds its header.
    projekt->setLL(LL);
    TDatenQSOBrowCtrl c(33, nullptr, false, projekt.get(), nullptr, nullptr);
    c.EndeOhneAufraeumen = true;
    const TQSOKopf k = c.BaueKopf();
    ASSERT_TRUE(k.gesetzt);
    // Call (g 2, stored width), Datum (g 1, 10), UTC (g 44), Freq1 (g 18), Mode, RSTr,
    // Name (g 19, 10), DOK (g 7, 6), QSLr, QSLs, DXCC (g 3, 5).
    EXPECT_TRUE(k.header.startsWith(
        QStringLiteral("Call.;Datum     ;UTC;Freq1.;Mode;RSTr;Name      ;DOK   ;Qr;Qs;DXCC ;")))
        << qPrintable(k.header);
    // Date, time, call and frequency are not bound; the frequency is computed under "Freq1".
    EXPECT_TRUE(k.felder.startsWith(QStringLiteral(
        "Freq1.:Freq1;Mode:MODE;RSTr:RST_RCVD;Name      :NAME;DOK   :DOK;Qr:QSL_RCVD;"
        "Qs:QSL_SENT;DXCC :DXCC_PFX;")))
        << qPrintable(k.felder);
    // The field map has the form caption:field; and the search includes both separators, so a
    // longer field name that merely contains CALL would not match.
    EXPECT_FALSE(k.felder.contains(QStringLiteral(":CALL;")));
    EXPECT_FALSE(k.felder.contains(QStringLiteral(":QSO_DATE;")));
    // col2key, captions and globc count the shown columns from 1, whereas LBSpalten_ above counts
    // from 0. Key 0, as for the UTC column, means that there is no key to sort by.
    EXPECT_EQ(k.col2key[1], 5); // call
    EXPECT_EQ(k.col2key[2], 6); // date
    EXPECT_EQ(k.col2key[3], 0);
    EXPECT_EQ(k.col2key[8], 9);  // DOK
    EXPECT_EQ(k.col2key[11], 8); // DXCC
    EXPECT_EQ(k.captions[1], QStringLiteral("Call."));
    // The third shown column, UTC, is global column 44.
    EXPECT_EQ(k.globc[3], 44);
}

TEST_F(QSOListeTest, CountryNamesReplaceTheDxccColumnWhenTheLogbookAsksForThem)
{
    TLogVorgabe LV;
    ASSERT_TRUE(projekt->getLogVorgabe_(LV));
    LV.dxcclandname = 1;
    // As with setLL, the changed copy has to be stored before the controller is created and builds
    // the header.
    projekt->setLogVorgabe(LV);
    TDatenQSOBrowCtrl c(33, nullptr, false, projekt.get(), nullptr, nullptr);
    c.EndeOhneAufraeumen = true;
    const TQSOKopf k = c.BaueKopf();
    // The caption changes to the name of the computed field, while the header text below keeps the
    // short "DXCC ". The column is no longer bound to DXCC_PFX, because its text comes from
    // DoBrowGetCalcField.
    EXPECT_EQ(k.captions[11], QStringLiteral("DXCC / Land"));
    EXPECT_TRUE(k.header.contains(QStringLiteral(";Qs;DXCC ;Special")));
    EXPECT_FALSE(k.felder.contains(QStringLiteral("DXCC_PFX")));
}

TEST_F(QSOListeTest, HeaderAndFieldMapOfAForeignFile)
{
    auto fremd = neuesProjekt(QStringLiteral("Fremd"), [&](TLLogbuch &LL) {
        // Type 7 is a file with its own columns: names come from DBBlock and the shown order from
        // LBSpaltenIndexe, not from the global columns of a standard logbook.
        LL.DateiTyp = 7;
        LL.ImportDatei.setStr(QStringLiteral("/tmp/fremd.adi"));
        const char *namen[] = {"CALL", "NAME", "RST", "Call"};
        for (int i = 0; i < 4; ++i)
            LL.DBBlock[i].s.setStr(QString::fromLatin1(namen[i]));
        // The entries count DBBlock from 1, so 4, 2, 1, 3 shows "Call", "NAME", "CALL", "RST" in
        // that order.
        const uint8_t spalten[] = {4, 2, 1, 3};
        for (int i = 0; i < 4; ++i)
            LL.LBSpaltenIndexe[i] = spalten[i];
        LL.LBSpalten_[1] = 80; // column 2 keeps its caption uncut
    });
    TDatenQSOBrowCtrl c(33, nullptr, false, fremd.get(), nullptr, nullptr);
    c.EndeOhneAufraeumen = true;
    const TQSOKopf k = c.BaueKopf();
    // "Call" becomes "Call." (no default width for entry 4); "CALL" is padded to 10 and left
    // out of the map; "RST" (entry 3) is padded to 5.
    EXPECT_EQ(k.header, QStringLiteral("Call.;NAME;CALL      ;RST  ;"));
    EXPECT_EQ(k.felder, QStringLiteral("Call.:Call;NAME:NAME;RST  :RST;"));
    // A foreign file's columns carry no sort key, not even the call.
    for (int i = 1; i <= brSpalten; ++i)
        EXPECT_EQ(k.col2key[i], 0) << i;
}

TEST_F(QSOListeTest, NoImportFileNoHeader)
{
    // Sets the file type and no ImportDatei. The header then stays unset, which callers see from
    // gesetzt.
    auto leer = neuesProjekt(QStringLiteral("Leer"),
                             [](TLLogbuch &LL) { LL.DateiTyp = qdqso::kDateiTypStandard; });
    TDatenQSOBrowCtrl c(33, nullptr, false, leer.get(), nullptr, nullptr);
    c.EndeOhneAufraeumen = true;
    EXPECT_FALSE(c.BaueKopf().gesetzt);
}

TEST_F(QSOListeTest, ComputedFields)
{
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    TdbPrefix pref(ePrefix, eTreiberSQLite);
    TDatenQSOBrowCtrl c(33, nullptr, false, projekt.get(), nullptr, nullptr);
    c.EndeOhneAufraeumen = true;
    // Three decimals, which the expected frequencies show: "    14,025" has ten characters, filled
    // with blanks on the left and with a decimal comma.
    oSetups->getWeitere()->AnzNachkomma = 3;
    // Beside the ADIF numbers the rows cover the display forms: a zero in call, locator, remarks
    // and DOK is shown as Ø, the time loses its seconds, the name passes unchanged, and an unknown
    // field such as "." gives an empty text.
    struct Fall
    {
        const char *call;
        const char *feld;
        const char *wert;
    } faelle[] = {
        // No DXCC and an empty prefix record: ADIF number 0, then the call's suffix decides.
        {"DL1ABC/MM", "ADIF", "10002"},   {"DL1ABC/M", "ADIF", "10000"},
        {"DL1ABC/P", "ADIF", "10000"},    {"DL1ABC/AM", "ADIF", "10001"},
        {"DL1ABC", "ADIF", "  0"},        {"DL0XYZ", "Call.", "DLØXYZ"},
        {"DL0XYZ", "Locator.", "JOØ2AB"}, {"DL0XYZ", "Remarks", "RØ"},
        {"DL0XYZ", "DOK.", "BØ1"},        {"DL0XYZ", "Freq1.", "    14,025"},
        {"DL0XYZ", "Freq2.", ""},         {"DL0XYZ", "UTC", "12:34"},
        {"DL0XYZ", "NAME", "Hans"},       {"DL0XYZ", ".", ""},
    };
    for (const Fall &f : faelle) {
        // Cleared in each round so that no value of the previous row remains; the rows then differ
        // just in call and queried field.
        q.Clear();
        q.LbSet(2, QString::fromUtf8(f.call));
        q.LbSet(6, QStringLiteral("JO02AB"));
        q.LbSet(7, QStringLiteral("B01"));
        q.LbSet(29, QStringLiteral("R0"));
        q.LbSet(18, QStringLiteral("14.025"));
        q.LbSet(19, QStringLiteral("Hans"));
        q.LbSet(44, QStringLiteral("12:34:56"));
        EXPECT_EQ(c.DoBrowGetCalcField(QString::fromUtf8(f.feld), q, pref, nullptr),
                  QString::fromUtf8(f.wert))
            << f.call << " " << f.feld;
    }
    // Without a second frequency "Freq2." is empty, "Freq1." the formatted zero.
    q.Clear();
    EXPECT_EQ(c.DoBrowGetCalcField(QStringLiteral("Freq2."), q, pref, nullptr), QString());
    EXPECT_EQ(c.DoBrowGetCalcField(QStringLiteral("Freq1."), q, pref, nullptr),
              QStringLiteral("     0,000"));
    // The current prefix record of JW.
    pref.Clear();
    pref.SetDXCC(QStringLiteral("JW"));
    // The QSO and the prefix record both carry JW, and the text joins that prefix with the
    // country's name.
    q.LbSet(3, QStringLiteral("JW"));
    EXPECT_EQ(c.DoBrowGetCalcField(QStringLiteral("DXCC / Land"), q, pref, nullptr),
              QStringLiteral("JW Svalbard / Bear Isl."));
}

TEST_F(QSOListeTest, LastHundredQsosOfAShortListShowTheWholeList)
{
    for (int i = 0; i < 5; ++i)
        neuesQSO(projekt.get(), eLbLog, QStringLiteral("DL%1AA").arg(i),
                 QStringLiteral("0%1.03.2023").arg(i + 1));
    Liste l(projekt.get(), eLbLog);
    // The descending key is set first, since the text typed next is its "-" form.
    l.b->SetKeyNr(36);
    ASSERT_TRUE(l.c->DoOnSuchfeldchange(QStringLiteral("letzte 100 QSO-")));
    ASSERT_TRUE(l.b->PBrowser);
    // Five QSOs are fewer than a hundred, so no start key is needed. Empty bounds on both sides
    // leave the range open.
    EXPECT_EQ(l.b->PBrowser->LowKey_, QString());
    EXPECT_EQ(l.b->PBrowser->HighKey_, QString());
    // A text that is no period falls through to the panel's own search.
    EXPECT_FALSE(l.c->DoOnSuchfeldchange(QStringLiteral("1950")));
}

TEST_F(QSOListeTest, LastHundredQsosStartAtTheHundredthNewest)
{
    // The upper bound comes from the current day plus one year, so the clock is fixed to get
    // 20250520.
    oDates().setClock([] { return QDateTime(QDate(2024, 5, 20), QTime(10, 0), Qt::UTC); });
    {
        // The writing table has its own block and is closed before the list opens the logbook.
        TdbQSO q(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        for (int i = 0; i < 120; ++i) {
            q.Clear();
            // One QSO per day on 120 days in a row, so each date stands for exactly one QSO and
            // the start key can be worked out.
            q.LbSet(1, QDate(2023, 1, 1).addDays(i).toString(QStringLiteral("dd.MM.yyyy")));
            q.LbSet(44, QStringLiteral("10:00:00"));
            q.LbSet(2, QStringLiteral("DL%1X").arg(i));
            ASSERT_TRUE(q.Add(eDBAddStd, false));
        }
    }
    Liste l(projekt.get(), eLbLog);
    // The ascending key, to go with the text without "-". The capital letters show that upper and
    // lower case are treated alike.
    l.b->SetKeyNr(6);
    ASSERT_TRUE(l.c->DoOnSuchfeldchange(QStringLiteral("LETZTE 100 QSO")));
    // The newest is 2023-01-01 + 119 days; the hundredth newest + 20 days.
    EXPECT_EQ(l.b->PBrowser->LowKey_, QStringLiteral("20230121"));
    EXPECT_EQ(l.b->PBrowser->HighKey_, QStringLiteral("20250520"));
}

TEST_F(QSOListeTest, PeriodComboListsTheLogbooksYearsNewestFirst)
{
    // Makes 2024 the current year. It appears in the combo although no QSO was logged in it.
    oDates().setClock([] { return QDateTime(QDate(2024, 5, 20), QTime(10, 0), Qt::UTC); });
    neuesQSO(projekt.get(), eLbLog, QStringLiteral("DL1AA"), QStringLiteral("01.03.1930"));
    neuesQSO(projekt.get(), eLbLog, QStringLiteral("DL1AB"), QStringLiteral("01.03.2021"));
    neuesQSO(projekt.get(), eLbLog, QStringLiteral("DL1AC"), QStringLiteral("01.03.2022"));
    Liste l(projekt.get(), eLbLog);
    ASSERT_TRUE(l.b->comboboxSuchfeldJahr);
    // Emptied so that the entries compared below come from the one call that is meant to fill the
    // combo.
    l.b->comboboxSuchfeldJahr->clear();
    int datum = -1;
    for (int i = 0; i < l.b->SortListItemsCount(); ++i) {
        TBrowKeyStr lo, hi;
        // With this flag set, DoBrowSortList2Key is asked just for the key number. It is taken
        // back after each question because the later call has to fill the combo.
        l.b->SortList2KeyOhneAction = true;
        if (l.c->DoBrowSortList2Key(i, lo, hi) == 6)
            datum = i;
        l.b->SortList2KeyOhneAction = false;
    }
    // Key 6 has to be in the sort list, otherwise the index for the next call would be -1.
    ASSERT_GE(datum, 0);
    TBrowKeyStr lo, hi;
    EXPECT_EQ(l.c->DoBrowSortList2Key(datum, lo, hi), 6);
    QStringList eintraege;
    for (int i = 0; i < l.b->comboboxSuchfeldJahr->count(); ++i)
        eintraege << l.b->comboboxSuchfeldJahr->itemText(i);
    // 1930 counts as 1950; the current year comes first.
    EXPECT_EQ(eintraege, (QStringList{"Vierteljahr", "2024", "2022", "2021", "1950", "alle",
                                      "letzte 100 QSO"}));
}

// Switching from the ascending to the descending date key refills the period combo with the
// "-" forms of its entries.
TEST_F(QSOListeTest, PeriodComboOfTheDescendingDateKeyCarriesTheDash)
{
    oDates().setClock([] { return QDateTime(QDate(2024, 5, 20), QTime(10, 0), Qt::UTC); });
    neuesQSO(projekt.get(), eLbLog, QStringLiteral("DL1AB"), QStringLiteral("01.03.2021"));
    Liste l(projekt.get(), eLbLog);
    ASSERT_TRUE(l.b->comboboxSuchfeldJahr);
    int auf = -1, ab = -1;
    // The search for both indexes runs without side effects, so the combo is refilled first by the
    // two calls further down.
    l.b->SortList2KeyOhneAction = true;
    for (int i = 0; i < l.b->SortListItemsCount(); ++i) {
        TBrowKeyStr lo, hi;
        const int k = l.c->DoBrowSortList2Key(i, lo, hi);
        if (k == 6)
            auf = i;
        else if (k == 36)
            ab = i;
    }
    l.b->SortList2KeyOhneAction = false;
    ASSERT_GE(auf, 0);
    ASSERT_GE(ab, 0);
    // Reads the combo afresh at each call, so it can be compared before and after the switch of
    // the key.
    const auto eintraege = [&] {
        QStringList e;
        for (int i = 0; i < l.b->comboboxSuchfeldJahr->count(); ++i)
            e << l.b->comboboxSuchfeldJahr->itemText(i);
        return e;
    };
    TBrowKeyStr lo, hi;
    l.c->DoBrowSortList2Key(auf, lo, hi);
    EXPECT_EQ(eintraege(), (QStringList{"Vierteljahr", "2024", "2021", "alle", "letzte 100 QSO"}));
    // The combo still holds the ascending entries at this point. The call has to replace them, not
    // add to them, for the comparison below to hold.
    l.c->DoBrowSortList2Key(ab, lo, hi);
    EXPECT_EQ(eintraege(),
              (QStringList{"Vierteljahr-", "2024-", "2021-", "alle-", "letzte 100 QSO-"}));
}

// A call with a prefix typed on the call key lands on the QSO of exactly that call, not on
// the first QSO of its base call.
TEST_F(QSOListeTest, ACompositeCallTypedOnTheCallKeyLandsOnThatCall)
{
    // The base call is logged first and with a suffix as well, so a search that reduced the typed
    // text to its base would land on one of these two.
    neuesQSO(projekt.get(), eLbLog, QStringLiteral("DL1ABC"), QStringLiteral("01.03.2023"));
    neuesQSO(projekt.get(), eLbLog, QStringLiteral("DL1ABC/P"), QStringLiteral("02.03.2023"));
    neuesQSO(projekt.get(), eLbLog, QStringLiteral("EA8/DL1ABC"), QStringLiteral("03.03.2023"),
             QStringLiteral("Pepe"));
    neuesQSO(projekt.get(), eLbLog, QStringLiteral("DL1ABD"), QStringLiteral("04.03.2023"));
    Liste l(projekt.get(), eLbLog);
    int call = -1;
    for (int i = 0; i < l.b->SortListItemsCount() && call < 0; ++i) {
        TBrowKeyStr lo, hi;
        l.b->SortList2KeyOhneAction = true;
        if (l.c->DoBrowSortList2Key(i, lo, hi) == 5)
            call = i;
        l.b->SortList2KeyOhneAction = false;
    }
    ASSERT_GE(call, 0);
    l.b->SetSortlistItemIndex(call);
    // Goes through the panel's own way of changing the sort key, and the next check makes sure
    // that key 5, the call, is really active before anything is typed.
    l.b->SortListChangePrim(nullptr, true, false, true, 5);
    ASSERT_EQ(l.b->GetCurrentKeyNr(), 5);
    ASSERT_TRUE(l.b->eSuchFeld);
    l.b->eSuchFeld->setText(QStringLiteral("ea8/dl1abc"));
    const QString key = l.b->SuchFeld2KeyStr();
    // The typed text is turned into capitals and put into a key that closes the call with a
    // semicolon, so the prefix and the slash are kept.
    EXPECT_TRUE(key.startsWith(QLatin1String("QSOCALL:EA8/DL1ABC;"))) << key.toStdString();
    l.b->SuchfeldChangePrim(key);
    const int ref = l.b->GetCurrentDatRef();
    ASSERT_GT(ref, 0);
    // Read back by reference, which shows the QSO the list stands on and not just the text of a
    // cell.
    EXPECT_EQ(nachLesen(ref).LbGet(2), QStringLiteral("EA8/DL1ABC"));
}

TEST_F(QSOListeTest, DirectEditRefusesProtectedAndSortKeyColumns)
{
    neuesQSO(projekt.get(), eLbLog, QStringLiteral("DL1ABC"), QStringLiteral("01.03.2023"));
    Liste l(projekt.get(), eLbLog);
    // Refused whatever the sort order. The empty header, which belongs to no column, is refused
    // too.
    for (const char *h : {"Datum", "UTC", "DOK.", "LDK.", "Remarks.", "Nummer", ""})
        EXPECT_FALSE(l.c->DoBrowTextSelectCell(nullptr, 1, 1, QString::fromUtf8(h))) << h;
    for (const char *h : {"Call.", "Freq1.", "Name", "Mode"})
        EXPECT_TRUE(l.c->DoBrowTextSelectCell(nullptr, 1, 1, QString::fromUtf8(h))) << h;
    // Sorted by a column's key, that column is refused and the others stay editable.
    for (const char *spalte : {"Locator", "Call."}) {
        // The sort list names its entries without the trailing dot of the column header: "Call."
        // is looked up as "Call".
        const QString wahl = QString::fromLatin1(spalte).remove(QLatin1Char('.'));
        int i = 0;
        while (i < l.b->SortListItemsCount() && l.b->SortListItems(i).trimmed() != wahl)
            ++i;
        ASSERT_LT(i, l.b->SortListItemsCount()) << spalte;
        TBrowKeyStr lo, hi;
        // Here just the key number is wanted; SetKeyNr below makes it the active key.
        l.b->SortList2KeyOhneAction = true;
        const int key = l.c->DoBrowSortList2Key(i, lo, hi);
        l.b->SortList2KeyOhneAction = false;
        l.b->SetKeyNr(key);
        EXPECT_FALSE(l.c->DoBrowTextSelectCell(nullptr, 1, 1, QString::fromLatin1(spalte)))
            << spalte;
        // The counter-check: the refusal comes from the match of column and active key, not from
        // the sorting as such.
        EXPECT_TRUE(l.c->DoBrowTextSelectCell(nullptr, 1, 1, QStringLiteral("Name"))) << spalte;
    }
}

TEST_F(QSOListeTest, DirectEditWritesAChangedCellWithTheStatistics)
{
    neuesQSO(projekt.get(), eLbLog, QStringLiteral("DL1ABC"), QStringLiteral("01.03.2023"));
    Liste l(projekt.get(), eLbLog);
    const int ref = l.b->GetCurrentDatRef();
    ASSERT_GT(ref, 0);
    QStringList log;
    // Replaces the factory for as long as s lives. log is declared before s and so outlives it.
    auto s = qdlists::qsoStatistikFabrik().scoped(
        [&](TdbProject *) { return std::make_unique<ZaehlStatistik>(&log); });

    // The same text with blanks around it writes nothing.
    l.c->DoBrowEditorModusSave(nullptr, QStringLiteral("Name"), QStringLiteral("  Hans "));
    // No step was logged, not even Start: the comparison with the stored name comes before the
    // statistics.
    EXPECT_TRUE(log.isEmpty());

    l.c->DoBrowEditorModusSave(nullptr, QStringLiteral("Name"), QStringLiteral("Fritz"));
    // The old state has to be subtracted before the new one is added, both between Start and Ende,
    // otherwise the statistics would count the QSO twice or under the wrong values.
    EXPECT_EQ(log, (QStringList{"Start", "Sub Hans", "Add Fritz", "Ende"}));
    EXPECT_EQ(nachLesen(ref).LbGet(19), QStringLiteral("Fritz"));

    // The time-on column is written as column 28.
    l.c->DoBrowEditorModusSave(nullptr, QStringLiteral("UTC"), QStringLiteral("23:45"));
    EXPECT_EQ(nachLesen(ref).LbGet(28), QStringLiteral("23:45"));
    EXPECT_TRUE(dialoge.isEmpty()) << qPrintable(dialoge.join('\n'));
}

// Without a fake the project's own statistics table takes the edit.
TEST_F(QSOListeTest, DirectEditWithTheProjectsStatisticsTable)
{
    neuesQSO(projekt.get(), eLbLog, QStringLiteral("DL1ABC"), QStringLiteral("01.03.2023"));
    Liste l(projekt.get(), eLbLog);
    const int ref = l.b->GetCurrentDatRef();
    ASSERT_GT(ref, 0);
    // No factory is set here, so the edit runs with the default one. Failing statistics would show
    // up as a dialog.
    l.c->DoBrowEditorModusSave(nullptr, QStringLiteral("Name"), QStringLiteral("Fritz"));
    EXPECT_EQ(nachLesen(ref).LbGet(19), QStringLiteral("Fritz"));
    EXPECT_TRUE(dialoge.isEmpty()) << qPrintable(dialoge.join('\n'));
}

TEST_F(QSOListeTest, PrintListEditIsWrittenBackToTheLogbook)
{
    neuesQSO(projekt.get(), eLbLog, QStringLiteral("DL1ABC"), QStringLiteral("01.03.2023"));
    {
        TdbQSO log(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        ASSERT_TRUE(log.Erste(1, eDBLimit1));
        // The print list QSO is made as a copy of the logbook QSO, which lets the later edit find
        // its source. Both tables are closed again before the list opens.
        TdbQSO druck(projekt.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        ASSERT_TRUE(druck.CopyFrom(&log, eDBcopyAdd, false, QString(), true));
    }
    Liste l(projekt.get(), eLbQSO);
    ASSERT_GT(l.b->GetCurrentDatRef(), 0);
    l.c->DoBrowEditorModusSave(nullptr, QStringLiteral("Name"), QStringLiteral("Fritz"));
    TdbQSO log(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    // The logbook holds a single QSO, so the first one is the source of the print list row.
    ASSERT_TRUE(log.Erste(1, eDBLimit1));
    EXPECT_EQ(log.LbGet(19), QStringLiteral("Fritz"));
    EXPECT_TRUE(dialoge.isEmpty()) << qPrintable(dialoge.join('\n'));

    // The source QSO is gone: the print list keeps the change and the user is told.
    ASSERT_TRUE(log.Loesche());
    l.c->DoBrowEditorModusSave(nullptr, QStringLiteral("Name"), QStringLiteral("Otto"));
    EXPECT_TRUE(dialoge.join('\n').contains(QStringLiteral("Originaleintrag nicht gefunden")))
        << qPrintable(dialoge.join('\n'));
    TdbQSO druck(projekt.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    // The list's current reference is read from a fresh table, which shows that "Otto" was stored
    // and not just displayed.
    ASSERT_TRUE(druck.reloadRef(l.b->GetCurrentDatRef()));
    EXPECT_EQ(druck.LbGet(19), QStringLiteral("Otto"));
}

// The logbook's names in its own order.
QStringList namenImLogbuch(TdbProject *p, int g)
{
    QStringList r;
    // Opens the logbook anew at each call, so the names are the stored ones. An empty logbook
    // gives an empty list.
    TdbQSO log(p, eLbLog, eDBFlushNein, eTreiberSQLite, true);
    for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(false, true))
        r << log.LbGet(uint8_t(g)).trimmed();
    return r;
}

// One kind of logbook and the header under which its list shows the name: "Name" in a standard
// logbook, the file's own "NAME" in a dBase one.
struct DruckFall
{
    const char *art;
    const char *kopf; // the name column's header
};

// Logbooks and print lists made so that neither the call nor the position leads from a print list
// row to its source: one call occurs twice and the print list has another order.
class DruckListenEdit : public QSOListeTest
{
protected:
    std::unique_ptr<TdbProject> logbuch(const QString &art)
    {
        // The other kinds are not told apart: whatever is not "Standard" gives the dBase logbook.
        if (art == QLatin1String("Standard"))
            return neuesProjekt(QStringLiteral("Std"));
        return neuesProjekt(QStringLiteral("DBF"), [](TLLogbuch &LL) {
            LL.DateiTyp = qdqso::kDateiTypDBase;
            LL.ImportDatei.setStr(QStringLiteral("/tmp/log.dbf"));
            // The list names its columns by their place in the file: the name is put at the
            // place of its global column.
            struct
            {
                int nr;
                const char *name;
                char typ;
                uint8_t anz;
            } spalten[] = {{1, "QSO_DATE", 'D', 8}, {2, "CALL", 'C', 10}, {19, "NAME", 'C', 20}};
            int ofs = 0;
            for (int i = 0; i < 3; ++i) {
                // nr counts from 1 and DBBlock from 0, so the name of column 19 is entered at
                // index 18. The entries in between stay as they are.
                DBFeld &f = LL.DBBlock[spalten[i].nr - 1];
                f.s.setStr(QString::fromLatin1(spalten[i].name));
                f.typ = spalten[i].typ;
                f.anz = spalten[i].anz;
                LL.LBSpaltenIndexe[i] = uint8_t(spalten[i].nr);
                LL.QSOSpaltenIndexe[i] = uint8_t(spalten[i].nr);
                ofs += spalten[i].anz;
            }
            // The fields take 8 + 10 + 20 = 38 bytes. With the one byte for the deletion mark at
            // the start of a dBase record the length is 39.
            LL.Satzlaenge = uint16_t(ofs + 1);
            // These numbers point to the places used in DBBlock, so they have to match the table
            // of columns above.
            LL.DatumNr = 1;
            LL.RufZNr = 2;
            LL.NameNr = 19;
        });
    }

    // Logbook DL1ABC Hans, G4XYZ Otto, DL1ABC Karl (later), OK1XYZ Eva; the print list holds
    // Eva, Karl and Hans in that order, copied as the selection copies them.
    void fuelle(TdbProject *p)
    {
        neuesQSO(p, eLbLog, QStringLiteral("DL1ABC"), QStringLiteral("01.03.2023"),
                 QStringLiteral("Hans"));
        neuesQSO(p, eLbLog, QStringLiteral("G4XYZ"), QStringLiteral("02.03.2023"),
                 QStringLiteral("Otto"));
        neuesQSO(p, eLbLog, QStringLiteral("DL1ABC"), QStringLiteral("05.04.2023"),
                 QStringLiteral("Karl"));
        neuesQSO(p, eLbLog, QStringLiteral("OK1XYZ"), QStringLiteral("06.04.2023"),
                 QStringLiteral("Eva"));
        // Makes sure of the starting order, on which the comparisons after an edit rely.
        ASSERT_EQ(namenImLogbuch(p, 19), (QStringList{"Hans", "Otto", "Karl", "Eva"}));
        TdbQSO druck(p, eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        for (const char *name : {"Eva", "Karl", "Hans"}) {
            TdbQSO log(p, eLbLog, eDBFlushNein, eTreiberSQLite, true);
            // Runs through the logbook until the name is found. ok turns false at the end, so a
            // missing name stops the test and no wrong QSO is copied.
            bool ok = log.Erste(1, eDBLimitAll);
            while (ok && log.LbGet(19).trimmed() != QLatin1String(name))
                ok = log.Naechste(false, true);
            ASSERT_TRUE(ok) << name;
            ASSERT_TRUE(druck.CopyFrom(&log, eDBcopyAddFastChecked, false, QString(), false));
        }
    }

    // The print list's row of the QSO with that name.
    int druckRef(TdbProject *p, const QString &name)
    {
        TdbQSO druck(p, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        // Compares trimmed names, since a dBase field is filled up to its fixed length. The result
        // is the reference of the first match, or 0 when there is none, which is why callers check
        // for a value above 0.
        for (bool ok = druck.Erste(1, eDBLimitAll); ok; ok = druck.Naechste(false, true))
            if (druck.LbGet(19).trimmed() == name)
                return druck.getWorkRefNr();
        return 0;
    }
};

TEST_F(DruckListenEdit, AnEditReachesTheLogbookQsoThePrintListRowCameFrom)
{
    for (const DruckFall f : {DruckFall{"Standard", "Name"}, DruckFall{"dBase", "NAME"}}) {
        auto p = logbuch(QString::fromLatin1(f.art));
        fuelle(p.get());
        // Declared after p, so in each round the list is gone before its project is.
        Liste l(p.get(), eLbQSO);
        const int ref = druckRef(p.get(), QStringLiteral("Karl"));
        ASSERT_GT(ref, 0) << f.art;
        // The edit works on the list's current row, so the list is first put on Karl and the
        // position checked.
        l.b->SetAndUpdateBrowser(ref, eBrowRefExakt, true);
        ASSERT_EQ(l.b->GetCurrentDatRef(), ref) << f.art;
        l.c->DoBrowEditorModusSave(nullptr, QString::fromLatin1(f.kopf), QStringLiteral("Fritz"));
        // Just the third name has changed. Hans, logged earlier under the same call, shows that
        // the row was traced to its own source and not to the first QSO of the call.
        EXPECT_EQ(namenImLogbuch(p.get(), 19), (QStringList{"Hans", "Otto", "Fritz", "Eva"}))
            << f.art << qPrintable(dialoge.join('\n'));
        // The reference is the same as before: the row was changed in place, not deleted and added
        // anew.
        EXPECT_EQ(druckRef(p.get(), QStringLiteral("Fritz")), ref) << f.art;
        EXPECT_TRUE(dialoge.isEmpty()) << f.art << qPrintable(dialoge.join('\n'));
        dialoge.clear();
    }
}

// A failed statistics step leaves the QSO, its logbook QSO and the statistics as they were.
TEST_F(DruckListenEdit, AFailedStatisticsStepTakesTheWholeEditBack)
{
    fuelle(projekt.get());
    Liste l(projekt.get(), eLbQSO);
    const int ref = druckRef(projekt.get(), QStringLiteral("Karl"));
    l.b->SetAndUpdateBrowser(ref, eBrowRefExakt, true);
    ASSERT_EQ(l.b->GetCurrentDatRef(), ref);
    // One round per step, all on the same list. Each round relies on the one before having
    // restored Karl, so a leftover change would show in the next one too.
    for (const char *schritt : {"Start", "Sub", "Add", "Ende"}) {
        QStringList log;
        auto s = qdlists::qsoStatistikFabrik().scoped([&](TdbProject *) {
            return std::make_unique<ZaehlStatistik>(&log, QString::fromLatin1(schritt));
        });
        dialoge.clear();
        l.c->DoBrowEditorModusSave(nullptr, QStringLiteral("Name"), QStringLiteral("Fritz"));
        // Verwerfen comes last whichever step fails, even Ende, when subtracting and adding have
        // already gone through.
        EXPECT_EQ(log.last(), QStringLiteral("Verwerfen")) << schritt;
        EXPECT_EQ(namenImLogbuch(projekt.get(), 19), (QStringList{"Hans", "Otto", "Karl", "Eva"}))
            << schritt;
        // The print list row is back too, under its old reference, and not just the logbook QSO.
        EXPECT_EQ(druckRef(projekt.get(), QStringLiteral("Karl")), ref) << schritt;
        // One message for the whole edit, although print list, logbook and statistics are all
        // affected.
        ASSERT_EQ(dialoge.size(), 1) << schritt;
        EXPECT_TRUE(
            dialoge.first().contains(QStringLiteral("Statistik konnte nicht aktualisiert werden!")))
            << schritt << qPrintable(dialoge.first());
    }
}

// A log file of delimited text keeps its QSOs as the file has them: nothing seems stored.
TEST_F(QSOListeTest, DirectEditOfALogFileSaysItsQsosAreKept)
{
    auto fremd = neuesProjekt(QStringLiteral("Fremd"), [&](TLLogbuch &LL) {
        LL.DateiTyp = qdqso::kDateiTypTrennLang;
        LL.Trennz = ';';
        LL.ImportDatei.setStr(QStringLiteral("/tmp/fremd.csv"));
        // Two fields in the order of the line, CALL and NAME, with the same order for display;
        // RufZNr and NameNr count them from 1.
        const char *namen[] = {"CALL", "NAME"};
        for (int i = 0; i < 2; ++i) {
            LL.DBBlock[i].s.setStr(QString::fromLatin1(namen[i]));
            LL.DBBlock[i].anz = 20;
            LL.LBSpaltenIndexe[i] = uint8_t(i + 1);
        }
        LL.RufZNr = 1;
        LL.NameNr = 2;
    });
    {
        TdbQSO q(fremd.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        q.Clear();
        auto r = std::make_unique<TLogbuchQd>();
        const QByteArray zeile("DL1ABC;Hans");
        std::memcpy(r->LB, zeile.constData(), size_t(zeile.size()));
        // The eleven characters are copied without a closing zero, so the length has to be set
        // with them.
        r->LBLaenge = int32_t(zeile.size());
        q.setRec(*r);
        ASSERT_TRUE(q.Add(eDBAddStd, false));
    }
    Liste l(fremd.get(), eLbLog);
    ASSERT_GT(l.b->GetCurrentDatRef(), 0);
    QStringList log;
    auto s = qdlists::qsoStatistikFabrik().scoped(
        [&](TdbProject *) { return std::make_unique<ZaehlStatistik>(&log); });
    l.c->DoBrowEditorModusSave(nullptr, QStringLiteral("NAME"), QStringLiteral("Fritz"));
    // The edit is turned down before the statistics are touched, so not even Start is logged.
    EXPECT_TRUE(log.isEmpty()) << qPrintable(log.join(' '));
    ASSERT_EQ(dialoge.size(), 1) << qPrintable(dialoge.join('\n'));
    EXPECT_TRUE(dialoge.first().contains(QStringLiteral("wie die Logdatei sie enthält")))
        << qPrintable(dialoge.first());
    TdbQSO gelesen(fremd.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    ASSERT_TRUE(gelesen.Erste(1, eDBLimitAll));
    // The whole line is compared, so a change to the separator or to another field would be
    // noticed as well.
    EXPECT_EQ(QByteArray(gelesen.getRecVx3().LB), QByteArray("DL1ABC;Hans"));
}

TEST_F(QSOListeTest, CaptionsAndStartKey)
{
    TLLogbuch LL;
    projekt->getLL_(LL);
    // Two different key counts, so that the start keys below tell which one was used: min(6, 3) =
    // 3 for the logbook and min(6, 40) = 6 for the print list.
    LL.LBIndexe = 3;
    LL.QSOIndexe = 40;
    projekt->setLL(LL);
    // The own locator appears in the eShowLogbuch caption and is missing from the other three.
    oSetups->getEigDaten()->EigLoc = QStringLiteral("JO62QM");
    TDatenQSOBrowCtrl c(33, nullptr, false, projekt.get(), nullptr, nullptr);
    c.EndeOhneAufraeumen = true;
    EXPECT_EQ(c.GetCaption(eShowLog2, projekt.get()), QStringLiteral("Logbuch  (Log1 )"));
    EXPECT_EQ(c.GetCaption(eShowLogbuch, projekt.get()),
              QStringLiteral("Logbuch  (Log1 - JO62QM )"));
    EXPECT_EQ(c.GetCaption(eShowEingang, projekt.get()),
              QStringLiteral("Logbuch - QSL-Eingang ( Log1 )"));
    EXPECT_EQ(c.GetCaption(eShowPendrova, projekt.get()),
              QStringLiteral("Logbuch - ausgewählte QSO"));
    // The date key (6) is capped by the logbook's key count; a given key overrides the cap.
    EXPECT_EQ(c.StartKey(0), 3);
    EXPECT_EQ(c.StartKey(12), 12);
    // Switches the controller to the print list, whose key count is QSOIndexe.
    c.eLbWas = eLbQSO;
    EXPECT_EQ(c.StartKey(0), 6);
}

TEST_F(QSOListeTest, PagingFetchesOnlyTheWindowsItShows)
{
    {
        TdbQSO q(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        // 600 QSOs, so that there is more to fetch than a few pages show.
        for (int i = 0; i < 600; ++i) {
            q.Clear();
            q.LbSet(1, QDate(2020, 1, 1).addDays(i).toString(QStringLiteral("dd.MM.yyyy")));
            q.LbSet(44, QStringLiteral("10:00:00"));
            q.LbSet(2, QStringLiteral("DL%1X").arg(i));
            ASSERT_TRUE(q.Add(eDBAddStd, false));
        }
    }
    Liste l(projekt.get(), eLbLog);
    int berechnet = 0;
    TDatenQSOBrowCtrl *c = l.c.get();
    // Replaces the handler set by Liste but still passes the call on, so the list works as usual
    // while the computed rows are counted.
    l.b->OnCalcFields = [c, &berechnet](TDatenFenster &d) {
        ++berechnet;
        c->DoBrowCalcFields(d);
    };
    TDatenFenster *ds = l.b->GetDataSet();
    ASSERT_TRUE(ds);
    // A copy of the counters. What opening the list cost is taken off below, so the limits apply
    // to the paging alone.
    const TDatenFenster::Zaehler vor = ds->zaehler;
    for (int i = 0; i < 5; ++i)
        l.b->NextPage();
    const int zeilen = ds->zaehler.zeilen - vor.zeilen;
    EXPECT_GT(zeilen, 0);
    // At most one fetched window per page turned.
    EXPECT_LE(zeilen, 5 * ds->RowsetSize);
    // Computed fields may be needed once for each fetched row and once more for the rows already
    // in the buffer, but not for the whole logbook.
    EXPECT_LE(berechnet, zeilen + ds->BufferCount());
    // Paging must not count the table's rows again, which would cost more with every QSO in the
    // log.
    EXPECT_EQ(ds->zaehler.zaehlungen - vor.zaehlungen, 0);
}

} // namespace
// A key as the keyboard sends it: pressed and released, with its text.
void taste(QWidget *w, int key, const QString &text = QString())
{
    // sendEvent delivers at once, so the reaction is there when the function returns, apart from
    // work the receiver leaves to the event loop.
    QKeyEvent an(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &an);
    QKeyEvent ab(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &ab);
}

// A double click on a cell as the mouse sends it: press, release, double click, release.
void doppelklick(QTableWidget *grid, int zeile, int spalte)
{
    // visualRect answers in the coordinates of the viewport, which is also the widget that gets
    // the events below, as item views take their mouse input there.
    const QPointF p = grid->visualRect(grid->model()->index(zeile, spalte)).center();
    const QPointF g = grid->viewport()->mapToGlobal(p);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                           QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // The state of the buttons after the event: on release the left button is no longer held
        // down, though it is still the one that caused the event.
        const Qt::MouseButtons knoepfe =
            t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent m(t, p, g, Qt::LeftButton, knoepfe, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &m);
    }
}

// The grid column under that header, -1 when there is none.
int kopfSpalte(TqvBrow *b, QTableWidget *grid, const QString &kopf)
{
    // Compares the panel's header text of each grid column, so a column is found by name wherever
    // the logbook has put it.
    for (int c = 0; c < grid->columnCount(); ++c)
        if (b->GridKopfText(c) == kopf)
            return c;
    return -1;
}

// The screen's way: the edit button, F2 on the name cell of the current row, the new text and
// Enter change the print list's QSO and the logbook QSO it came from; a double click on a
// protected column opens no editor.
TEST_F(DruckListenEdit, ADirectEditTypedIntoAPrintListCellChangesTheLogbookQso)
{
    fuelle(projekt.get());
    Liste l(projekt.get(), eLbQSO);
    const int ref = druckRef(projekt.get(), QStringLiteral("Karl"));
    l.b->SetAndUpdateBrowser(ref, eBrowRefExakt, true);
    ASSERT_TRUE(l.b->EditButton && l.b->EditButton->isVisibleTo(l.b));
    l.b->EditButton->click();
    // The grid is looked up after the click on the edit button, which brings it onto the screen.
    auto *grid = dynamic_cast<TqvMouseGrid *>(l.b->BrowStringGridCtrl->DBControl);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisibleTo(l.b));
    // The row is chosen again after the change to the grid and checked, since all the keys below
    // act on the current row.
    l.b->SetAndUpdateBrowser(ref, eBrowRefExakt, true);
    ASSERT_EQ(l.b->GetCurrentDatRef(), ref);
    const int spalte = kopfSpalte(l.b, grid, QStringLiteral("Name"));
    ASSERT_GE(spalte, 0) << qPrintable(l.b->lwHeader);
    const int zeile = grid->currentRow();
    ASSERT_GE(zeile, 1);
    EXPECT_EQ(grid->item(zeile, spalte) ? grid->item(zeile, spalte)->text().trimmed() : QString(),
              QStringLiteral("Karl"));

    // a protected column opens no editor, neither by double click nor by F2
    const int datum = kopfSpalte(l.b, grid, QStringLiteral("Datum"));
    ASSERT_GE(datum, 0) << qPrintable(l.b->lwHeader);
    doppelklick(grid, zeile, datum);
    EXPECT_FALSE(grid->bearbeitet());
    // The double click is refused as an edit but still moves the current cell, so the F2 that
    // follows really tests the date column.
    EXPECT_EQ(grid->currentColumn(), datum);
    taste(grid, Qt::Key_F2);
    EXPECT_FALSE(grid->bearbeitet());

    // the name: a double click opens its editor, Esc leaves it unchanged
    doppelklick(grid, zeile, spalte);
    ASSERT_TRUE(grid->bearbeitet());
    // The editor is the widget that the grid holds for the current cell, so it exists just while a
    // cell is being edited.
    auto *ed = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(ed, nullptr);
    taste(ed, Qt::Key_Escape);
    EXPECT_FALSE(grid->bearbeitet());
    // Checked in the logbook itself: Esc has written nothing there.
    EXPECT_EQ(namenImLogbuch(projekt.get(), 19), (QStringList{"Hans", "Otto", "Karl", "Eva"}));

    // F2, the new name and Enter
    taste(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->bearbeitet());
    // Fetched again, since the first editor was closed by Esc and its pointer must not be used any
    // more.
    ed = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->text().trimmed(), QStringLiteral("Karl"));
    // The old name is selected so that the first letter typed replaces it.
    ed->selectAll();
    for (const QChar ch : QStringLiteral("Fritz"))
        taste(ed, ch.toUpper().unicode(), QString(ch));
    taste(ed, Qt::Key_Return);
    // the editor stores its text from the event loop
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid->bearbeitet());
    EXPECT_EQ(namenImLogbuch(projekt.get(), 19), (QStringList{"Hans", "Otto", "Fritz", "Eva"}))
        << qPrintable(dialoge.join('\n'));
    // The print list row has the new name under its old reference, so it was changed in place.
    EXPECT_EQ(druckRef(projekt.get(), QStringLiteral("Fritz")), ref);

    // between edits the arrow keys move to the next QSO, whose cell F2 opens then
    grid->setFocus();
    taste(grid, Qt::Key_Down);
    // Down has to lead to another stored QSO: a different reference, and one above 0.
    EXPECT_NE(l.b->GetCurrentDatRef(), ref);
    EXPECT_GT(l.b->GetCurrentDatRef(), 0);
    taste(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->bearbeitet());
    ed = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(ed, nullptr);
    EXPECT_NE(ed->text().trimmed(), QStringLiteral("Fritz"));
    // Closes the second editor without storing, so the run ends with one changed QSO.
    taste(ed, Qt::Key_Escape);
    // the one notice of direct edit, and no error
    ASSERT_EQ(dialoge.size(), 1) << qPrintable(dialoge.join('\n'));
    EXPECT_TRUE(dialoge[0].contains(QStringLiteral("Direkteingabe")));
}

// A typed year shows that year and lands on its newest QSO, on the ascending and on the
// descending date key.
TEST_F(QSOListeTest, ATypedYearLandsOnItsNewestQso)
{
    oDates().setClock([] { return QDateTime(QDate(2024, 5, 20), QTime(10, 0), Qt::UTC); });
    neuesQSO(projekt.get(), eLbLog, QStringLiteral("DL1AA"), QStringLiteral("01.03.2020"));
    // Two QSOs of 2021, between one of the year before and one of the year after. This tells the
    // newest of the year from its first and from the newest of all.
    neuesQSO(projekt.get(), eLbLog, QStringLiteral("DL1AB"), QStringLiteral("01.03.2021"));
    neuesQSO(projekt.get(), eLbLog, QStringLiteral("DL1AC"), QStringLiteral("05.10.2021"));
    neuesQSO(projekt.get(), eLbLog, QStringLiteral("DL1AD"), QStringLiteral("01.03.2022"));
    for (int key : {6, 36}) {
        SCOPED_TRACE(key);
        // A new list for each key, so the range and position of the first round do not influence
        // the second.
        Liste l(projekt.get(), eLbLog);
        l.b->SetKeyNr(key);
        ASSERT_TRUE(l.c->DoOnSuchfeldchange(key == 6 ? QStringLiteral("2021")
                                                     : QStringLiteral("2021-")));
        ASSERT_TRUE(l.b->PBrowser);
        if (key == 6) {
            EXPECT_EQ(l.b->PBrowser->LowKey_, QStringLiteral("20210101"));
            EXPECT_EQ(l.b->PBrowser->HighKey_, QStringLiteral("20211231"));
        }
        const int ref = l.b->GetCurrentDatRef();
        ASSERT_GT(ref, 0);
        // The same QSO on both keys although it lies at opposite ends: the last of the year on the
        // ascending key, the first on the descending one.
        EXPECT_EQ(nachLesen(ref).LbGet(2), QStringLiteral("DL1AC"));
    }
}

} // namespace datenqsobrowctrl_test

namespace datenqsobrowctrl_test {

// The family's logbook table is named after its file: a key word, a quote and a semicolon in
// that name leave the QSOs readable, listable, changeable and deletable, and touch no other
// table.
TEST_F(QSOListeTest, ALogbookNamedByAnOddFileNameIsListedChangedAndDeleted)
{
    // SQLite's own tables, whose names begin with sqlite, are left out. The fixed order makes the
    // lists before and after comparable.
    const QString kTabellen = QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' "
        "ORDER BY name");
    const QStringList vorher = sqlListe(logbuchDb(), kTabellen);
    // Two key words, a double quote with a semicolon, and a name with a blank, a single quote and
    // "--", which opens a comment in SQL. Each would break a statement that took the name
    // unquoted.
    for (const char *roh : {"AS", "Select", "Log\"1;x", "a b'--"}) {
        SCOPED_TRACE(roh);
        const QString name = QString::fromUtf8(roh);
        auto p = neuesProjekt(name);
        // neuesQSO can fail inside its own ASSERT, which would otherwise not end this test.
        for (const char *call : {"DL1AA", "DL2BB", "DL3CC"})
            ASSERT_NO_FATAL_FAILURE(neuesQSO(p.get(), eLbLog, QString::fromLatin1(call),
                                              QStringLiteral("01.03.2023")));
        {
            // In a block of its own, so the list is closed before the next table object changes
            // and deletes QSOs.
            Liste l(p.get(), eLbLog);
            EXPECT_GT(l.b->GetCurrentDatRef(), 0);
        }
        {
            TdbQSO q(p.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
            // Counted in two ways: by the table's own total, and by a query with a condition.
            EXPECT_EQ(q.getAnzQSO(), 3);
            EXPECT_EQ(q.Zaehle(QStringLiteral("hrowID > 0"), QStringLiteral("*")), 3);
            QStringList calls;
            for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true))
                calls << q.LbGet(2).trimmed();
            // Sorted so that the check does not depend on the order in which the QSOs are read.
            calls.sort();
            EXPECT_EQ(calls.join(','), QStringLiteral("DL1AA,DL2BB,DL3CC"));
            ASSERT_TRUE(q.Erste(1, eDBLimit1));
            q.LbSet(19, QStringLiteral("Fritz"));
            EXPECT_TRUE(q.Change(eDBChangeStd));
            // Positioned again after the change, so the name is read from the table and not from
            // the values just set.
            ASSERT_TRUE(q.Erste(1, eDBLimit1));
            EXPECT_EQ(q.LbGet(19).trimmed(), QStringLiteral("Fritz"));
            EXPECT_TRUE(q.Loesche());
        }
        QString sqlName = name;
        // In a quoted SQL name a double quote is written twice: Log"1;x is queried as "Log""1;x".
        sqlName.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        // Asked directly in the database, past the table class: three QSOs were added and one
        // deleted, which leaves 2.
        EXPECT_EQ(sqlListe(logbuchDb(),
                           QStringLiteral("SELECT count(*) FROM \"%1\"").arg(sqlName)),
                  QStringList{QStringLiteral("2")});
        EXPECT_TRUE(meldungen.isEmpty()) << qPrintable(meldungen.join('\n'));
        EXPECT_TRUE(dialoge.isEmpty()) << qPrintable(dialoge.join('\n'));
        // Emptied for the next name, so that a message is reported just for the logbook that
        // caused it.
        meldungen.clear();
        dialoge.clear();
    }
    // The four logbooks beside the tables there were before: none other made or dropped.
    QStringList tabellen = sqlListe(logbuchDb(), kTabellen);
    for (const char *roh : {"AS", "Select", "Log\"1;x", "a b'--"})
        EXPECT_EQ(tabellen.removeAll(QString::fromUtf8(roh)), 1) << roh;
    EXPECT_EQ(tabellen, vorher);
}

} // namespace datenqsobrowctrl_test
