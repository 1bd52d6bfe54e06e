// The matcher's SQL against its in-memory test on a generated logbook, the QSO finders with
// the minute window, condition lists and row texts, QSL marks and copies of QSOs.
#include "qso/QSOLogFixture.h"
#include "qso/QSOListen.h"
#include "qso/oMatchQSO.h"
#include "base/oDates.h"
#include "data/sqlitedb.h"

#include "support/kindprozess.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <map>
#include <sys/stat.h>

namespace QSOSuche_test {

using namespace qdtest;
using namespace qdqso;

namespace {

// The row ids a WHERE text selects, through a connection of the program's own SQL layer.
QSet<int> sqlZeilen(const QString &datei, const QString &tabelle, const QString &where)
{
    qdsql::Connection c;
    c.open(datei);
    qdsql::Query q(&c);
    q.fetchBlobs = false;
    // An empty WHERE text selects the whole table. That fits ErstelleSQL, whose empty result means
    // that SQL can narrow nothing down.
    q.setSql(QStringLiteral("SELECT hrowID FROM ") + tabelle +
             (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    q.open();
    QSet<int> r;
    for (q.first(); q.hasRow(); q.setPosition(q.position() + 1))
        r.insert(int(q.value(0).toInt()));
    return r;
}

// Fields that alleZeilen copies out of each QSO. A field given to imSpeicher has to be listed
// here, because at() throws for a missing one.
const int kFelder[] = {1, 2, 12, 15, 16, 17, 18, 19, 28};

// One stored QSO taken out of the database: its row number and the field texts as LbGet gives
// them, keyed by field number.
struct QSOZeile
{
    int32_t autore;
    std::map<int, QString> werte;
};

// Compares two ways of selecting QSOs: fuelle writes the logbook, alleZeilen reads it back once,
// and imSpeicher runs the matcher over that copy. The resulting ids are held against those
// sqlZeilen gets from the generated SQL.
class QSOSucheTest : public QSOLogTest
{
protected:
    // A logbook of n QSOs with calls, dates, times, bands, modes, frequencies, names and
    // QSL marks in many forms.
    void fuelle(int n)
    {
        static const char *calls[] = {"DL1ABC", "DK0XY",  "dl2zz", "OE3ABC", "G4XYZ",
                                      "DL1ABD", "F5AB/P", "9A1A",  "EA8_X"};
        static const char *baender[] = {"160m", "80m", "40m", "20m", "15m", "10m", "2m", ""};
        static const char *modi[] = {"CW", "SSB", "FT8", "RTTY", ""};
        static const char *freq[] = {"14,074", "7.0740", "", "144,300", "3,5"};
        static const char *namen[] = {"Müller", "MÜLLER", "müller", "Meier", "Schmidt",
                                      "",       "O'Neil", "50%",    "Mayer"};
        static const char *qsl[] = {"J", "N", "", "Y", "JY"};
        TdbQSO q(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        // The rows go in with the fast add between StartCache and EndCache, and the project record
        // is stored once after the loop instead of per QSO.
        q.StartCache(false);
        for (int i = 0; i < n; ++i) {
            q.Clear();
            // Three of four calls get a number appended, so plain and longer forms of the same
            // call occur: i = 1 gives "DK0XY1", i = 4 the plain "G4XYZ", i = 10 "DK0XY10".
            q.LbSet(2, QString::fromUtf8(calls[i % 9]) +
                           (i % 4 == 0 ? QString() : QString::number(i % 11)));
            // Dates run through 700 days in a row, 01.01.2023 to 30.11.2024, and then start again:
            // i = 700 is 01.01.2023 once more. Both years and each month therefore occur in a
            // large logbook.
            const int32_t tag = oDates().DateStringToDate("01.01.2023", "dd.mm.yyyy") + i % 700;
            q.LbSet(1, oDates().DateToDateString(tag, "dd.mm.yyyy"));
            // Each tenth QSO stays without a time. The others spread over the day: i = 1 gives
            // 07:13, which is one of the times searched for later, and i = 9 gives 15:57.
            if (i % 10 != 0)
                q.LbSet(28, QStringLiteral("%1:%2")
                                .arg((i * 7) % 24, 2, 10, QLatin1Char('0'))
                                .arg((i * 13) % 60, 2, 10, QLatin1Char('0')));
            q.LbSet(17, QString::fromLatin1(baender[i % 8]));
            q.LbSet(16, QString::fromLatin1(modi[i % 5]));
            // Two of three QSOs have no frequency set. The index i / 3 steps through the forms in
            // turn: i = 0 gives "14,074", i = 3 "7.0740", i = 6 an empty text.
            if (i % 3 == 0)
                q.LbSet(18, QString::fromLatin1(freq[(i / 3) % 5]));
            q.LbSet(19, QString::fromUtf8(namen[i % 9]));
            q.LbSet(12, QString::fromLatin1(qsl[i % 5]));
            // A failed assertion returns from this helper only, not from the test. A test that
            // depends on the number of rows has to check it itself.
            ASSERT_TRUE(q.Add(eDBAddFast, false)) << i;
        }
        q.EndCache(true);
        projekt->Change(eDBChangeStd);
    }

    std::vector<QSOZeile> alleZeilen()
    {
        std::vector<QSOZeile> z;
        TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true)) {
            QSOZeile r{q.getAutore(), {}};
            for (int f : kFelder)
                r.werte[f] = q.LbGet(uint8_t(f));
            z.push_back(std::move(r));
        }
        return z;
    }

    // The stored text is trimmed and put in capitals before the comparison, while the searched
    // value goes in as typed. Any change of case in the value is therefore up to ExecuteVergleich.
    QSet<int> imSpeicher(const std::vector<QSOZeile> &z, int feld, enumMatchOperator op,
                         const QString &wert)
    {
        QSet<int> r;
        for (const QSOZeile &e : z)
            if (oMatchQSO().ExecuteVergleich(oStrings().AnsiUpperCase(e.werte.at(feld).trimmed()),
                                             wert, feld, op))
                r.insert(e.autore);
        return r;
    }
};

} // namespace

// The SQL is a pre-selection: it may return rows the matcher would reject, but a row it leaves out
// is lost for good. Each field and value is run with each operator number, and the missing rows
// are looked for first.
TEST_F(QSOSucheTest, SqlNeverDropsARowTheMemoryTestAccepts)
{
    fuelle(10000);
    const std::vector<QSOZeile> z = alleZeilen();
    // Catches a fill that stopped early, which would otherwise make the comparisons below pass on
    // too few rows.
    ASSERT_EQ(z.size(), 10000u);
    // The values cover what changes the SQL text: lists with comma and semicolon, small letters,
    // umlauts, partial dates, a quote, and the LIKE characters "_" and "%".
    const std::map<int, QStringList> werte = {
        {1, {"15.06.2023", "01.03.", "2023", "01.03.2023,15.06.2024", "03.2023"}},
        {2, {"DL1ABC", "DL1ABC,DK0XY", "dl", "ABC", "O'X", "EA8_X", "XYZ;DL1"}},
        {12, {"J", "jJY", "N"}},
        {15, {"20m", "e", "40m,80m"}},
        {16, {"CW", "ft8"}},
        {17, {"20m", "15 m"}},
        {18, {"14,074", "7,074;14,074", "3.5", "14", "144,3"}},
        {19, {"müller", "MEIER", "Me", "o'neil", "50%"}},
        {28, {"12:30", "00:00", "07:13", "23:59"}},
    };
    for (const auto &[feld, liste] : werte) {
        for (const QString &wert0 : liste) {
            // The operators are walked by their numbers, so the enum has to run from 0 to
            // eMatchNichtInDatei without gaps.
            for (int o = 0; o <= eMatchNichtInDatei; ++o) {
                const auto op = enumMatchOperator(o);
                // Empty and not empty are asked without a value.
                const QString wert = op == eMatchLeer || op == eMatchNichtLeer ? QString() : wert0;
                const QString sql = oMatchQSO().ErstelleSQL(feld, op, wert, projekt.get(), true);
                const QSet<int> s = sqlZeilen(logbuchDb(), "Log1", sql);
                const QSet<int> m = imSpeicher(z, feld, op, wert);
                // Rows accepted in memory but not selected by SQL. With an empty SQL text s holds
                // the whole table, so nothing can be missing.
                const QSet<int> fehlt = m - s;
                ASSERT_TRUE(fehlt.isEmpty())
                    << "col " << feld << " op " << o << " '" << wert.toStdString() << "' "
                    << fehlt.size() << " rows dropped; sql " << sql.toStdString();
                // Both forms agree where the SQL gives a piece and no "%" wildcard is typed;
                // a date in a form the stored yyyymmdd cannot hold is left to memory.
                const bool datumText = feld == 1 && op >= eMatchBeginntMit &&
                                       op <= eMatchEnthaeltNicht && wert.contains('.') &&
                                       wert.size() != 10 && wert.size() != 6 && wert.size() != 3;
                // Comparing sizes is enough, since m was just shown to lie within s: equal counts
                // mean equal sets. Of the dates, "15.06.2023" with 10 characters and "01.03." with
                // 6 are compared for the text operators, while "03.2023" with 7 is skipped.
                if (!sql.isEmpty() && !wert.contains('%') && !datumText) {
                    EXPECT_EQ(s.size(), m.size())
                        << "col " << feld << " op " << o << " '" << wert.toStdString() << "' sql "
                        << sql.toStdString();
                }
            }
        }
    }
}

// Pins the exact SQL per operator, then runs awkward values against real rows, and last checks the
// column names of an imported log.
TEST_F(QSOSucheTest, SqlTextsQuotesWildcardsAndImportedColumnNames)
{
    const QString C = spalte(2);
    ASSERT_FALSE(C.isEmpty());
    // qt is passed on as the last argument of ErstelleSQL; for a prefix it decides between LIKE
    // and a range of texts.
    auto sql = [&](enumMatchOperator op, const QString &w, bool qt = true) {
        return oMatchQSO().ErstelleSQL(2, op, w, projekt.get(), qt);
    };
    // The column is wrapped in UPPER, so the value must be in capitals too, or "dl1abc" could
    // match nothing.
    EXPECT_EQ(sql(eMatchGleich, "dl1abc"), "((UPPER(" + C + ") = 'DL1ABC'))");
    // List values are trimmed and joined with OR: the blank in "A, B" does not get into the
    // literal.
    EXPECT_EQ(sql(eMatchGleich, "A, B"), "((UPPER(" + C + ") = 'A') OR  (UPPER(" + C + ") = 'B'))");
    // Greater and less than with a list compare with the first value, as the memory test.
    EXPECT_EQ(sql(eMatchGroesserAls, "A, Z"), "((UPPER(" + C + ") > 'A'))");
    // The second branch names the empty call explicitly, as a call without any text does not
    // contain XYZ either.
    EXPECT_EQ(sql(eMatchEnthaeltNicht, "XYZ"),
              "(((instr(UPPER(" + C + "),'XYZ')=0)) OR (" + C + " = ''))");
    // Without LIKE a prefix becomes a range. Small z sorts after digits and capitals in SQLite's
    // binary order, so "DL9ZZZ" lies between "DL" and "DLzzzz".
    EXPECT_EQ(sql(eMatchBeginntMit, "DL", false),
              "(((UPPER(" + C + ") >= 'DL') and (UPPER(" + C + ") <= 'DLzzzz')))");
    EXPECT_EQ(sql(eMatchBeginntMit, "DL"), "((UPPER(" + C + ") like 'DL%'))");
    EXPECT_EQ(sql(eMatchGleich, "O'Neil"), "((UPPER(" + C + ") = 'O''NEIL'))");
    // For this operator there is no SQL; the empty text leaves the whole decision to the memory
    // test.
    EXPECT_EQ(sql(eMatchAehnlich, "DL1ABC"), QString());
    // Field 59 leads to hrowID, the column sqlZeilen reads its ids from. UPPER turns the number
    // into text, which is why it is compared with the quoted '7'.
    EXPECT_EQ(oMatchQSO().ErstelleSQL(59, eMatchGleich, "7", projekt.get(), true),
              "((UPPER(hrowID) = '7'))");

    fuelle(200);
    const std::vector<QSOZeile> z = alleZeilen();
    // A quote in a value stays inside its literal: the query selects what memory selects.
    for (const char *boese : {"x') OR ('1'='1", "' OR 1=1 --", "DL1ABC'); DROP TABLE Log1; --"})
        for (auto op : {eMatchGleich, eMatchUngleich, eMatchBeginntMit, eMatchEnthaelt}) {
            // If a quote in the value ended the literal, the rest would count as SQL: for equality
            // "' OR 1=1 --" would then select each row, while memory finds no such call.
            const QString s = oMatchQSO().ErstelleSQL(2, op, boese, projekt.get(), true);
            EXPECT_EQ(sqlZeilen(logbuchDb(), "Log1", s), imSpeicher(z, 2, op, boese))
                << boese << " " << s.toStdString();
        }
    // The table still exists with its 200 rows after the value that contains DROP TABLE.
    EXPECT_EQ(sqlZeilen(logbuchDb(), "Log1", QString()).size(), 200);
    // "%" is the user's wildcard in the SQL pre-selection; "_" is itself.
    const QSet<int> wild = sqlZeilen(logbuchDb(), "Log1", sql(eMatchBeginntMit, "D%1"));
    // The same selection rebuilt by hand: a D in front and a 1 anywhere from the second character
    // on, with any ending. "DL1ABC" and "DK0XY1" belong to it, a plain "DK0XY" does not.
    QSet<int> erwartet;
    for (const QSOZeile &e : z) {
        const QString c = e.werte.at(2).toUpper();
        if (c.startsWith('D') && c.indexOf('1', 1) > 0)
            erwartet.insert(e.autore);
    }
    EXPECT_FALSE(erwartet.isEmpty());
    EXPECT_EQ(wild, erwartet);
    EXPECT_EQ(sqlZeilen(logbuchDb(), "Log1", sql(eMatchBeginntMit, "EA8_")),
              imSpeicher(z, 2, eMatchBeginntMit, "EA8_"));
    // Were "_" a wildcard, "E_8" would fit the stored "EA8_X"; as a plain character it fits no
    // call.
    EXPECT_TRUE(sqlZeilen(logbuchDb(), "Log1", sql(eMatchBeginntMit, "E_8")).isEmpty());

    // Imported logs: a header name is quoted, a name the log does not have gives no SQL.
    auto fremd = neuesProjekt("Fremd", kDateiTypTrenn, "XLOG");
    TLLogbuch LL;
    fremd->getLL_(LL);
    LL.DBBlock[0].s.setStr(QStringLiteral("C\" OR 1=1"));
    LL.DBBlock[0].anz = 10;
    // Makes the first column of the imported log its call, so that field 2 resolves to the name
    // set in DBBlock[0].
    LL.RufZNr = 1;
    fremd->setLL(LL);
    const QString n =
        fremd->GlobCNr2Feldname(2, false, feldOptionBit(eProjectFeldSQL), false, true);
    ASSERT_EQ(n, QStringLiteral("C\" OR 1=1"));
    // The name is put in double quotes and the quote inside it is doubled, so the whole header
    // stays one identifier.
    EXPECT_EQ(oMatchQSO().ErstelleSQL(2, eMatchEnthaelt, "X", fremd.get(), true),
              "((instr(UPPER(\"C\"\" OR 1=1\"),'X')>0))");
    // Field 30 has no column in this log, and the empty name tells the caller that no SQL can be
    // formed.
    EXPECT_EQ(matchSpalte(*fremd, 30), QString());
}

namespace {

// Adds one QSO and leaves q standing on it, so the caller can read its number with getAutore. An
// empty time leaves field 28 unset. The order is band before mode, the reverse of the minute
// search.
void neuesQSO(TdbQSO &q, const char *call, const char *datum, const char *zeit, const char *band,
              const char *mode)
{
    // q is used again for several QSOs; without clearing, a QSO without a time would inherit that
    // of the one before.
    q.Clear();
    q.LbSet(2, QString::fromLatin1(call));
    q.LbSet(1, QString::fromLatin1(datum));
    if (*zeit)
        q.LbSet(28, QString::fromLatin1(zeit));
    q.LbSet(17, QString::fromLatin1(band));
    q.LbSet(16, QString::fromLatin1(mode));
    ASSERT_TRUE(q.Add(eDBAddStd, false)) << call;
}

} // namespace

// Four QSOs with chosen gaps: one shortly before midnight at the end of February in a leap year,
// one without a time, one at noon and one at 23:59. The searches below depend on their order and
// their distances.
TEST_F(QSOSucheTest, MinuteWindowAcrossMidnightAndMissingTimes)
{
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    neuesQSO(q, "DL1ABC", "29.02.2024", "23:58", "20m", "CW");
    neuesQSO(q, "DK0XY", "01.03.2024", "", "40m", "SSB");
    neuesQSO(q, "OE3ABC", "05.03.2024", "12:00", "20m", "FT8");
    neuesQSO(q, "G4XYZ", "06.03.2024", "23:59", "15m", "CW");
    // Number of the first QSO, DL1ABC. The four were added one after the other, so it lies three
    // below the last; nachts + 2 is OE3ABC.
    const int32_t nachts = q.getAutore() - 3;

    // One search and its expected answer. The fields follow the argument order of the search, with
    // mode before band; fenster is the allowed distance in minutes.
    struct Fall
    {
        const char *call, *datum, *zeit, *mode, *band;
        int fenster;
        bool gefunden;
    } faelle[] = {
        {"DL1ABC", "01.03.2024", "00:02", "CW", "20m", 5, true},
        {"DL1ABC", "01.03.2024", "00:02", "CW", "20m", 0, false},
        {"DL1ABC", "01.03.2024", "00:02", "CW", "40m", 5, false},
        {"DL1ABC", "01.03.2024", "00:02", "SSB", "20m", 5, false},
        {"DL1ABC", "29.02.2024", "23:58", "CW", "20m", 0, true},
        {"DL1ABC", "29.02.2024", "23:55", "", "20m", 3, true},
        {"OE3ABC", "05.03.2024", "12:00", "FT8", "20m", 0, true},
        {"OE3ABC", "05.03.2024", "12:03", "FT8", "20m", 0, false},
        {"OE3ABC", "05.03.2024", "12:03", "FT8", "20m", 5, true},
        {"OE3ABC", "05.03.2024", "12:06", "FT8", "20m", 5, false},
        {"G4XYZ", "07.03.2024", "00:01", "CW", "15m", 5, true},
        {"G4XYZ", "06.03.2024", "23:59", "CW", "15m", 0, true},
        {"DK0XY", "01.03.2024", "00:00", "SSB", "40m", 0, true},
    };
    for (const Fall &f : faelle) {
        q.Clear();
        // From 23:58 to 00:02 on the next day is 4 minutes: found with window 5, not with 0. The
        // limit itself counts, as 23:55 finds 23:58 with window 3, while 12:06 is 6 minutes off
        // and fails with 5. An empty mode is not compared.
        EXPECT_EQ(q.SearchCallDatumUTCminuteModeBand(f.call, f.datum, f.zeit, f.mode, f.band,
                                                     eDBLimit1, f.fenster),
                  f.gefunden)
            << f.call << " " << f.datum << " " << f.zeit << " window " << f.fenster;
        // q was cleared before the search, so the right call here shows that the found record was
        // loaded.
        if (f.gefunden) {
            EXPECT_EQ(q.LbGet(2), QString::fromLatin1(f.call));
        }
    }
    // Searched again so that q stands on the hit: its number proves that the QSO of the evening
    // before was found.
    ASSERT_TRUE(q.SearchCallDatumUTCminuteModeBand("DL1ABC", "01.03.2024", "00:02", "CW", "20m",
                                                   eDBLimit1, 5));
    EXPECT_EQ(q.getAutore(), nachts);

    // A call ending in "/" and a digit is looked for once more without them; a call with a
    // further "/" before it is not.
    q.Clear();
    ASSERT_TRUE(q.SearchCallDatumUTCminuteModeBand("DL1ABC/5", "29.02.2024", "23:58", "CW", "20m",
                                                   eDBLimit1, 0));
    EXPECT_EQ(q.getAutore(), nachts);
    q.Clear();
    EXPECT_FALSE(q.SearchCallDatumUTCminuteModeBand("DL1ABC/P", "29.02.2024", "23:58", "CW", "20m",
                                                    eDBLimit1, 0));
    EXPECT_FALSE(q.SearchCallDatumUTCminuteModeBand("EA8/DL1ABC/5", "29.02.2024", "23:58", "CW",
                                                    "20m", eDBLimit1, 0));

    // A QSO stored without a time is found from 00:00.
    EXPECT_TRUE(q.FindeCallDatumUTC("DK0XY", "01.03.2024", "00:00"));
    EXPECT_EQ(q.LbGet(2), QStringLiteral("DK0XY"));
    // This finder has no window: the minute must fit exactly, and 00:00 does not stand in for any
    // time when the QSO has one.
    EXPECT_TRUE(q.FindeCallDatumUTC("OE3ABC", "05.03.2024", "12:00"));
    EXPECT_FALSE(q.FindeCallDatumUTC("OE3ABC", "05.03.2024", "12:01"));
    EXPECT_FALSE(q.FindeCallDatumUTC("OE3ABC", "05.03.2024", "00:00"));
    const int32_t tag = oDates().DateStringToDate("05.03.2024", "dd.mm.yyyy");
    // The same search with a day number and seconds: 12 * 3600 + 30 is 12:00:30, which still
    // belongs to the minute 12:00.
    EXPECT_TRUE(q.FindeCallDatumUTC("OE3ABC", tag, 12 * 3600 + 30));

    // Numbers, dates and keys by kind.
    EXPECT_TRUE(q.FindeNr(nachts));
    EXPECT_EQ(q.LbGet(2), QStringLiteral("DL1ABC"));
    EXPECT_FALSE(q.FindeNr(nachts + 100));
    // By date the QSO of 29.02. comes first and that of 06.03. last; by call DK0XY sorts before
    // DL1ABC, although it was added later.
    ASSERT_TRUE(q.Erste(eKDatum, eDBLimitAll));
    EXPECT_EQ(q.LbGet(2), QStringLiteral("DL1ABC"));
    ASSERT_TRUE(q.Letzte(eKDatum, eDBLimitAll));
    EXPECT_EQ(q.LbGet(2), QStringLiteral("G4XYZ"));
    ASSERT_TRUE(q.Erste(eKCall, eDBLimitAll));
    EXPECT_EQ(q.LbGet(2), QStringLiteral("DK0XY"));
    EXPECT_EQ(q.Schluessel2key(eKDxccQSLrBCMCDatum), 2);
    EXPECT_EQ(q.Schluessel2key(eKDxccQSLrMCBCDatum), 3);
    EXPECT_EQ(q.Schluessel2key(eKCall), 5);
    // An upper date of 0 leaves the range open, so 02.03. moves on to the next stored day, 05.03.
    // With 04.03. as the upper date no QSO lies in the range and the search fails.
    EXPECT_TRUE(q.SearchDatum(oDates().DateStringToDate("02.03.2024", "dd.mm.yyyy"), 0, eDBLimitAll,
                              eDBSearchCheckedAlle));
    EXPECT_EQ(q.LbGet(2), QStringLiteral("OE3ABC"));
    EXPECT_FALSE(q.SearchDatum(oDates().DateStringToDate("02.03.2024", "dd.mm.yyyy"),
                               oDates().DateStringToDate("04.03.2024", "dd.mm.yyyy"), eDBLimitAll,
                               eDBSearchCheckedAlle));
    EXPECT_TRUE(q.SearchCall_("oe3abc", eDBLimitAll, eDBSearchCheckedAlle, QString()));
    EXPECT_EQ(q.LbGet(2), QStringLiteral("OE3ABC"));
    // The start number itself is included: the search stops on nachts + 2, not on the QSO after
    // it.
    EXPECT_TRUE(q.SearchAbNr(nachts + 2, eDBLimitAll));
    EXPECT_EQ(q.getAutore(), nachts + 2);
}

// Key 0 means that a kind has no sort key in this log. Erste then fails instead of walking in some
// other order, and an object without a project answers 0 as well.
TEST_F(QSOSucheTest, OlderFormatKeysAndUnservedKinds)
{
    auto alt = neuesProjekt("Alt", kDateiTypOvadexAlt, "OVADEX");
    TdbQSO q(alt.get(), eQSOLA2000, eDBFlushJa, eTreiberSQLite, true);
    EXPECT_EQ(q.Schluessel2key(eKSpecial), 0);
    EXPECT_FALSE(q.Erste(eKSpecial, eDBLimitAll));
    EXPECT_EQ(q.Schluessel2key(eKIOTA), 16);
    EXPECT_EQ(q.Schluessel2key(eKWAE), 6);
    TdbQSO ohne(nullptr, eQSOLVX3, eDBFlushJa, eTreiberSQLite, true);
    EXPECT_EQ(ohne.Schluessel2key(eKCall), 0);
}

namespace {

// Builds one condition. FeldNr is a position in the match list, not a field number: position 1 is
// the call here. The value goes in through setBedingung.
PHListE eintrag(uint8_t op, uint8_t feldNr, const QString &wert)
{
    PHListE e{};
    e.opNr = op;
    e.FeldNr = feldNr;
    setBedingung(e, wert);
    return e;
}

} // namespace

// Runs the same kind of condition list in both forms: first against one QSO in memory, with values
// typed in or taken from a file, then as SQL text.
TEST_F(QSOSucheTest, ConditionListsInMemoryAndAsSql)
{
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    neuesQSO(q, "DL1ABC", "01.03.2024", "12:00", "20m", "CW");

    // Values in a list are alternatives and case does not matter: DL1ABC fits the second one.
    const PHListE callGleich = eintrag(0, 1, "dk0xy,dl1abc");
    const PHListE callAnders = eintrag(0, 1, "DK0XY");
    const PHListE aus = eintrag(kOpInaktiv, 1, "DK0XY");
    // No conditions at all gives false, whereas a list with nothing but inactive ones gives true.
    // Code that filters a list beforehand must keep the two apart.
    EXPECT_FALSE(NurNichtWennErfuellt(projekt.get(), q, nullptr, nullptr, {}, false));
    EXPECT_TRUE(NurNichtWennErfuellt(projekt.get(), q, nullptr, nullptr, {&aus, &aus}, false));
    EXPECT_TRUE(NurNichtWennErfuellt(projekt.get(), q, nullptr, nullptr, {&callGleich}, false));
    // Conditions are joined with AND, so the second one, which asks for DK0XY, turns the result;
    // an inactive one is passed over.
    EXPECT_FALSE(NurNichtWennErfuellt(projekt.get(), q, nullptr, nullptr,
                                      {&callGleich, &callAnders}, false));
    EXPECT_TRUE(
        NurNichtWennErfuellt(projekt.get(), q, nullptr, nullptr, {&callGleich, &aus}, false));

    // Value files: the lines are the values; a missing file leaves its name as the value and
    // is noted once.
    const QString datei = dir.path() + "calls.txt";
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("DK0XY\r\nDL1ABC\r\n");
    }
    const PHListE inDatei = eintrag(11, 1, datei);
    const PHListE nichtInDatei = eintrag(14, 1, datei);
    EXPECT_TRUE(NurNichtWennErfuellt(projekt.get(), q, nullptr, nullptr, {&inDatei}, false));
    EXPECT_FALSE(NurNichtWennErfuellt(projekt.get(), q, nullptr, nullptr, {&nichtInDatei}, false));
    // Line ends of both characters are removed, and the last one adds no empty value.
    EXPECT_EQ(dateiListe(datei), QStringLiteral("DK0XY,DL1ABC"));

    // The handler fills this list by reference. It is declared before prot and so destroyed after
    // it.
    QStringList notiert;
    const auto prot =
        listenDienste().Protokoll.scoped([&notiert](const QString &t) { notiert << t; });
    const QString fehlt = QStringLiteral("FEHLT.TXT");
    const PHListE fehltDatei = eintrag(11, 1, fehlt);
    EXPECT_FALSE(NurNichtWennErfuellt(projekt.get(), q, nullptr, nullptr, {&fehltDatei}, false));
    EXPECT_FALSE(NurNichtWennErfuellt(projekt.get(), q, nullptr, nullptr, {&fehltDatei}, false));
    // Set on the object only, not stored. With the call equal to the missing file's name the
    // condition holds, which shows that the name serves as the value.
    q.LbSet(2, fehlt);
    EXPECT_TRUE(NurNichtWennErfuellt(projekt.get(), q, nullptr, nullptr, {&fehltDatei}, false));
    // Three evaluations of the missing file leave one note.
    ASSERT_EQ(notiert.size(), 1);
    EXPECT_TRUE(notiert.first().contains(fehlt));

    // SQL: the match list position of the call column, records joined with AND.
    int callPos = -1, bandPos = -1, notizPos = -1;
    // The list is asked with positions from 1, while FeldNr counts from 0, hence k - 1. The first
    // hit of each kind is kept: the call, the band, and some other field without an SQL column.
    for (int k = 1; k <= 100; ++k) {
        const int g = projekt->Matchliste2GlobCNr(k, true, false);
        if (g == 2 && callPos < 0)
            callPos = k - 1;
        if (g == 17 && bandPos < 0)
            bandPos = k - 1;
        if (g > 0 && g != 17 && !projekt->IstSQLFeld(g) && notizPos < 0)
            notizPos = k - 1;
    }
    // A position left at -1 would become 255 in the cast to uint8_t and name a wrong entry without
    // any error.
    ASSERT_GE(callPos, 0);
    ASSERT_GE(bandPos, 0);
    ASSERT_GE(notizPos, 0);
    const PHListE a = eintrag(0, uint8_t(callPos), "A");
    const PHListE b = eintrag(0, uint8_t(callPos), "B");
    const QString C = spalte(2);
    // The inactive condition between the two leaves no trace, not even a second AND.
    EXPECT_EQ(BedingungenZuSQL(projekt.get(), {&a, &aus, &b}),
              " (((UPPER(" + C + ") = 'A'))) AND (((UPPER(" + C + ") = 'B')))");
    const PHListE bandGleich = eintrag(0, uint8_t(bandPos), "20m");
    const PHListE bandKleiner = eintrag(2, uint8_t(bandPos), "40m");
    const PHListE keinSql = eintrag(0, uint8_t(notizPos), "X");
    // With a condition on a field that has no SQL column, the list gives no text at all, so the
    // test stays with memory.
    EXPECT_EQ(BedingungenZuSQL(projekt.get(), {&bandGleich, &keinSql}), QString());
    const QString s = BedingungenZuSQL(projekt.get(), {&bandKleiner});
    // "Less than" on the band starts with instr, not with a plain comparison: as text "160m" would
    // sort before "40m".
    EXPECT_TRUE(s.startsWith(" (((instr(")) << s.toStdString();
    EXPECT_EQ(BedingungenZuSQL(projekt.get(), {}), QString());
}

TEST_F(QSOSucheTest, RowTexts)
{
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    neuesQSO(q, "DL1ABC", "01.03.2024", "12:34", "20m", "CW");
    // Name and QSL mark are set on the object without storing; the row text is built from what q
    // holds.
    q.LbSet(19, QStringLiteral("Hans"));
    q.LbSet(12, QStringLiteral("J"));
    // In the short layout each value is followed by a number in brackets: 14 for the call, 10 for
    // the date, 5 for the time and 0 for the rest.
    EXPECT_EQ(
        QSOSpalten2Str(projekt.get(), q, eLbLog, false, QString(), nullptr, nullptr, ebrLayoutKurz),
        q.LbGet(2) + "[14] " + q.LbGet(1) + "[10] " + q.LbGet(28) + "[5] " + q.LbGet(18) + "[0] " +
            q.LbGet(16) + "[0] " + q.LbGet(12) + "[0] " + q.LbGet(19) + "[0] ");
    // A layout number that is not served gives an empty text.
    EXPECT_TRUE(
        QSOSpalten2Str(projekt.get(), q, eLbLog, false, QString(), nullptr, nullptr, 3).isEmpty());
    const QString lang =
        QSOSpalten2Str(projekt.get(), q, eLbLog, true, QString(), nullptr, nullptr, ebrLayoutLang);
    ASSERT_FALSE(lang.isEmpty());
    EXPECT_TRUE(lang.endsWith(';'));
    // Counts the columns up to the first one without a field, at most 52, so that the expected
    // number of semicolons follows the project's own list.
    int spalten = 0;
    while (spalten < 52 && projekt->SpaltenNr2GlobCNr(spalten + 1, eLbLog) != 0)
        ++spalten;
    // Columns with field 46 add no semicolon: 20 columns with one of them would give 19.
    int mit46 = 0;
    for (int i = 1; i <= spalten; ++i)
        mit46 += projekt->SpaltenNr2GlobCNr(i, eLbLog) == 46 ? 1 : 0;
    EXPECT_EQ(lang.count(';'), spalten - mit46);
    EXPECT_TRUE(lang.contains("DL1ABC;"));
}

// A label's print list with the blank separator pads the call to eight characters and never
// cuts a longer one; the family's frequency is written with the set decimals.
TEST_F(QSOSucheTest, LabelListsPadTheCallToEightCharactersAndShowItWhole)
{
    // A project of the label kind over the same logbook; its print list is what QSOSpalten2Str
    // lays out below.
    auto label = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
    label->Clear();
    label->setName(QStringLiteral("Lab1"));
    TLLogbuch LL;
    label->getLL_(LL);
    LL.DateiTyp = kDateiTypStandard;
    LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX6"));
    LL.ImportDatei.setStr(oSetups->getDirs()->DirLogbuch + QStringLiteral("Log1"));
    label->setLL(LL);
    ASSERT_TRUE(label->Add());
    oSetups->getWeitere()->AnzNachkomma = 2;
    TdbQSO q(label.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
    // Adds a QSO and returns its row. The lambda returns a text, so it uses EXPECT: a fatal
    // assertion needs a function without a result.
    const auto zeile = [&](const char *call, bool semikolon) {
        q.Clear();
        q.LbSet(2, QString::fromLatin1(call));
        q.LbSet(18, QStringLiteral("14.074"));
        EXPECT_TRUE(q.Add(eDBAddStd, false));
        return QSOSpalten2Str(label.get(), q, eLbQSO, semikolon, QString(), nullptr, nullptr,
                              ebrLayoutLang);
    };
    const QString lang = zeile("DL1ABCDEFG", false);
    EXPECT_TRUE(lang.startsWith(QStringLiteral("DL1ABCDEFG "))) << lang.toStdString();
    // Two decimals turn 14.074 into 14,07, with a comma and blanks around it.
    EXPECT_TRUE(lang.contains(QStringLiteral(" 14,07 "))) << lang.toStdString();
    // Four characters, four blanks of padding up to eight and the separating blank: five blanks in
    // all.
    EXPECT_TRUE(zeile("DL1A", false).startsWith(QStringLiteral("DL1A     ")));
    // With semicolons the call stays as it is.
    EXPECT_TRUE(zeile("DL1ABCDEFG", true).startsWith(QStringLiteral("DL1ABCDEFG;")));
}

TEST_F(QSOSucheTest, QslSentMarkFollowsTheSettings)
{
    // A reference into the shared settings, so the assignments below take effect in the next call
    // of Label_LBSet_QSLw.
    ToSetupQSL &s = *oSetups->getQSL();
    s.QSLversenden[0] = 'V';
    s.LastQSLsentDruck = 'D';
    s.sQSLversendenDruck.clear();
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    neuesQSO(q, "DL1ABC", "01.03.2024", "12:34", "20m", "CW");
    q.LbSet(13, QStringLiteral("V"));
    ASSERT_TRUE(q.Change(eDBChangeStd));
    // The pending mark V gives way to the print mark D. The second call shows that marking twice
    // does not lead to "DD".
    ASSERT_TRUE(q.Label_LBSet_QSLw());
    EXPECT_EQ(q.LbGet(13), QStringLiteral("D"));
    ASSERT_TRUE(q.Label_LBSet_QSLw());
    EXPECT_EQ(q.LbGet(13), QStringLiteral("D"));
    // A second object reads the QSO from the table, which shows that the mark was stored and not
    // just set in q.
    TdbQSO r(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    ASSERT_TRUE(r.FindeNr(q.getAutore()));
    EXPECT_EQ(r.LbGet(13), QStringLiteral("D"));

    // Several marks to remove: one occurrence each, after the print mark was added.
    s.sQSLversendenDruck = QStringLiteral("V,W");
    // "VWVX" becomes "VWVXD"; then the first V goes, leaving "WVXD", and the first W, leaving
    // "VXD". The second V stays.
    q.LbSet(13, QStringLiteral("VWVX"));
    ASSERT_TRUE(q.Label_LBSet_QSLw());
    EXPECT_EQ(q.LbGet(13), QStringLiteral("VXD"));

    // A foreign log keeps its QSO.
    auto fremd = neuesProjekt("Fremd", kDateiTypTrenn, "XLOG");
    TdbQSO f(fremd.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    f.Clear();
    const TLogbuchQd vorher = f.getRecVx3();
    // For a foreign log the call reports success but leaves the record as it was, byte for byte.
    // Without a project it reports failure.
    EXPECT_TRUE(f.Label_LBSet_QSLw());
    const TLogbuchQd nachher = f.getRecVx3();
    EXPECT_EQ(std::memcmp(&vorher, &nachher, sizeof vorher), 0);
    TdbQSO ohne(nullptr, eQSOLVX3, eDBFlushJa, eTreiberSQLite, true);
    EXPECT_FALSE(ohne.Label_LBSet_QSLw());
}

namespace {

// The stored records as raw bytes by number, for comparing two tables. Each is cut to its head
// plus LBLaenge, so that unused bytes behind the data cannot make equal QSOs differ.
std::map<int32_t, QByteArray> saetze(TdbQSO &q)
{
    std::map<int32_t, QByteArray> r;
    for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true)) {
        const TLogbuchQd rec = q.getRecVx3();
        QByteArray b(kQSOKopf + rec.LBLaenge, '\0');
        std::memcpy(b.data(), &rec, size_t(b.size()));
        r[rec.autore] = b;
    }
    return r;
}

} // namespace

// Copies the whole logbook in two ways: row by row between preparation and follow-up, then a
// single QSO without them. Both have to keep the number and the content.
TEST_F(QSOSucheTest, TenThousandQsosCopiedIntoThePrintList)
{
    fuelle(10000);
    TdbQSO log(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    TdbQSO liste(projekt.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    ASSERT_TRUE(liste.mitOpenDB() || liste.getDB());
    liste.VorbereitungCopyAddSQL(&log);
    int n = 0;
    for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true)) {
        // The copies that pass true run between VorbereitungCopyAddSQL and
        // NachbereitungCopyAddSQL; the single copy further down passes false and does without
        // both.
        ASSERT_TRUE(liste.CopyFrom(&log, eDBcopyAdd, true, QString(), false)) << n;
        ++n;
    }
    liste.NachbereitungCopyAddSQL(&log);
    projekt->Change(eDBChangeStd);
    EXPECT_EQ(n, 10000);
    EXPECT_EQ(projekt->QSOAnzahl(), 10000);
    EXPECT_EQ(liste.Zaehle(QString(), QStringLiteral("*")), 10000);
    // Equal sizes together with a partner for each number in a mean that the list holds no
    // additional QSO.
    const auto a = saetze(log), b = saetze(liste);
    ASSERT_EQ(a.size(), b.size());
    for (const auto &[nr, rec] : a) {
        const auto it = b.find(nr);
        ASSERT_NE(it, b.end()) << nr;
        ASSERT_EQ(it->second, rec) << nr;
    }
    // The record copy into the print list keeps the logbook's number too.
    ASSERT_TRUE(log.Erste(1, eDBLimit1));
    // The list is emptied first, so the one record left afterwards must come from this copy.
    liste.LeereTabelle(false);
    ASSERT_TRUE(liste.CopyFrom(&log, eDBcopyAdd, false, QString(), false));
    const auto c = saetze(liste);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c.begin()->first, log.getAutore());
}

// The source is an ISAM table and the target an SQLite log. The mode alone decides whether the QSO
// log stands on is replaced or a new one is added.
TEST_F(QSOSucheTest, CopyFromAnIsamLogHonoursTheCopyMode)
{
    TdbQSO log(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    neuesQSO(log, "DL1AAA", "01.03.2024", "12:00", "20m", "CW");
    const int32_t nr = log.getAutore();
    ASSERT_EQ(projekt->LogbuchAnzahl(), 1);

    TdbQSO isam(projekt.get(), eQSOLB6, eDBFlushJa, eTreiberIsam, true);
    ASSERT_TRUE(isam.mitOpenDB()) << meldungen.join('\n').toStdString();
    isam.Clear();
    isam.LbSet(2, QStringLiteral("DL9ZZZ"));
    isam.LbSet(1, QStringLiteral("02.03.2024"));
    ASSERT_TRUE(isam.Add(eDBAddStd, false));
    // The source has to stand on a record, since CopyFrom takes the current one.
    ASSERT_TRUE(isam.Erste(1, eDBLimit1));

    // Change mode writes over the QSO the target stands on, so it is looked up first. The count
    // stays 1 and the number stays nr, while the call becomes DL9ZZZ.
    ASSERT_TRUE(log.FindeNr(nr));
    ASSERT_TRUE(log.CopyFrom(&isam, eDBcopyChange, false, QString(), false));
    EXPECT_EQ(log.Zaehle(QString(), QStringLiteral("*")), 1);
    ASSERT_TRUE(log.FindeNr(nr));
    EXPECT_EQ(log.LbGet(2), QStringLiteral("DL9ZZZ"));

    // Add mode appends instead: two QSOs, the project's count follows, and log now stands on the
    // new number.
    ASSERT_TRUE(log.CopyFrom(&isam, eDBcopyAdd, false, QString(), false));
    EXPECT_EQ(log.Zaehle(QString(), QStringLiteral("*")), 2);
    EXPECT_EQ(projekt->LogbuchAnzahl(), 2);
    EXPECT_NE(log.getAutore(), nr);
}

TEST_F(QSOSucheTest, OwnDataCopyKeepsFieldsAfterAnEmptyOne)
{
    auto daten = neuesProjekt("Daten", kDateiTypEigene, "Eigene");
    TdbQSO quelle(daten.get(), eQSOLB6, eDBFlushJa, eTreiberSQLite, true);
    TdbQSO ziel(daten.get(), eQSOLB6, eDBFlushJa, eTreiberSQLite, true);
    auto rec = std::make_unique<TLogbuchQd>();
    // Each field is a length byte followed by its text: an empty one, "abc" and "de", 1 + 4 + 3 =
    // 8 bytes. A copy that took the leading 0 for the end would lose the other two.
    const char bytes[] = {0, 3, 'a', 'b', 'c', 2, 'd', 'e'};
    std::memcpy(rec->LB, bytes, sizeof bytes);
    rec->LBLaenge = int32_t(sizeof bytes);
    quelle.setRec(*rec);
    ASSERT_TRUE(ziel.CopyFrom(&quelle, eDBcopyPrim, false, QString(), false));
    const TLogbuchQd r = ziel.getRecVx3();
    EXPECT_EQ(r.LBLaenge, int32_t(sizeof bytes));
    EXPECT_EQ(std::memcmp(r.LB, bytes, sizeof bytes), 0);
}

TEST_F(QSOSucheTest, ForeignLogKeysFollowItsColumnsAndAreNotAddedTwice)
{
    auto fremd = neuesProjekt("Fremd", kDateiTypTrenn, "XLOG");
    TLLogbuch LL;
    fremd->getLL_(LL);
    LL.DBBlock[0].s.setStr(QStringLiteral("QSO_DATE"));
    LL.DBBlock[0].anz = 10;
    LL.DBBlock[1].s.setStr(QStringLiteral("CALL"));
    LL.DBBlock[1].anz = 12;
    // Columns count from 1 here: the log starts with one index, on QSO_DATE.
    LL._LBSchluessel[0] = 1;
    LL.LBIndexe = 1;
    fremd->setLL(LL);
    ASSERT_TRUE(fremd->Change(eDBChangeStd));
    TdbQSO q(fremd.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    // Key 1 is the plain order, so the index in slot 0 has key 2. No index covers CALL yet; asking
    // for it adds one in slot 1 and returns key 3.
    EXPECT_EQ(q.Schluessel2key(eKDatum), 2);
    EXPECT_EQ(q.Schluessel2key(eKCall), 3);
    // LL is a copy, so it has to be read again to show the added index.
    fremd->getLL_(LL);
    EXPECT_EQ(LL._LBSchluessel[1], 2);
    EXPECT_EQ(int32_t(LL.LBIndexe), 2);
    // Asking again finds the existing index: still key 3, and the count stays 2.
    EXPECT_EQ(q.Schluessel2key(eKCall), 3);
    fremd->getLL_(LL);
    EXPECT_EQ(int32_t(LL.LBIndexe), 2);
    // Without a fitting column no index is added and the answer is 0.
    EXPECT_EQ(q.Schluessel2key(eKDOK), 0);
    EXPECT_EQ(q.Schluessel2key(eKAll), 1);
    EXPECT_EQ(q.Schluessel2key(eKSpecial), 0);
}

} // namespace QSOSuche_test
namespace QSOSuche_test {

// On an ISAM log the date search ignores the upper date and the minute search walks key 5.
TEST_F(QSOSucheTest, IsamLogFindersUseTheSortKeys)
{
    TdbQSO isam(projekt.get(), eLbLog, eDBFlushJa, eTreiberIsam, true);
    ASSERT_TRUE(isam.mitOpenDB()) << meldungen.join('\n').toStdString();
    neuesQSO(isam, "DL1AAA", "01.03.2024", "12:00", "20m", "CW");
    neuesQSO(isam, "DL1BBB", "10.03.2024", "12:00", "20m", "CW");
    const auto tag = [](const char *d) { return oDates().DateStringToDate(d, "dd.mm.yyyy"); };
    // No QSO lies between 05.03. and 06.03., yet the search succeeds: it takes the next one from
    // the lower date on, that of 10.03. A caller needing the upper limit must check the date
    // itself.
    ASSERT_TRUE(
        isam.SearchDatum(tag("05.03.2024"), tag("06.03.2024"), eDBLimitAll, eDBSearchCheckedAlle));
    EXPECT_EQ(isam.LbGet(2), QStringLiteral("DL1BBB"));
    ASSERT_TRUE(isam.FindeCallDatumUTC("DL1AAA", "01.03.2024", "12:00"));
    EXPECT_EQ(isam.LbGet(2), QStringLiteral("DL1AAA"));
    EXPECT_FALSE(isam.FindeCallDatumUTC("DL1AAA", "01.03.2024", "12:01"));
    // The band is taken as the record gives it back, so the search compares with the stored form.
    // Both QSOs have the same band, so it does not matter which one isam stands on.
    const QString band = isam.LbGet(17);
    EXPECT_TRUE(isam.SearchCallDatumUTCminuteModeBand("DL1BBB", "10.03.2024", "12:00", "cw", band,
                                                      eDBLimit1, 5));
    // The window is not applied on ISAM.
    EXPECT_FALSE(isam.SearchCallDatumUTCminuteModeBand("DL1BBB", "10.03.2024", "12:02", "CW", band,
                                                       eDBLimit1, 5));
}

} // namespace QSOSuche_test

namespace QSOSuche_test {

// A pipe named as the value file of a print condition is never read: the condition answers
// (with the name as its value) and the list does not wait for a writer that never comes.
TEST_F(QSOSucheTest, APipeAsValueFileIsNoValueListAndNeverHolds)
{
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    neuesQSO(q, "DL1ABC", "01.03.2024", "12:00", "20m", "CW");
    const QString pipe = dir.path() + "calls.fifo";
    // Opening a FIFO for reading normally blocks until some process opens it for writing, and here
    // none does.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const PHListE inDatei = eintrag(11, 1, pipe);

    // Evaluated through imKind instead of directly, so that a read that blocks does not hold up
    // the test itself. Nein stands for the answer false: the call DL1ABC is not equal to the path.
    const qdtest::KindErgebnis e = qdtest::imKind(
        [&] { return NurNichtWennErfuellt(projekt.get(), q, nullptr, nullptr, {&inDatei}, false); },
        {}, 20000);

    EXPECT_EQ(e, qdtest::KindErgebnis::Nein) << qdtest::text(e);
}

} // namespace QSOSuche_test

namespace QSOSuche_test {

// A value file far larger than a list of values and mostly holes is not read: the condition
// does not take its lines, and the log names the file and why, once.
TEST_F(QSOSucheTest, AValueFileOfHolesIsNotReadAndNotedOnce)
{
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    neuesQSO(q, "DL1ABC", "01.03.2024", "12:00", "20m", "CW");
    const QString datei = dir.path() + "loecher.txt";
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first line would fit the QSO, so a result of true below would show that the file had
        // been read.
        f.write("DL1ABC\r\n");
        // Extends the file to 64 * 1048576 = 67108864 bytes without writing data; where the file
        // system supports holes, it takes up hardly any space.
        ASSERT_TRUE(f.resize(qint64(64) << 20));
    }
    QStringList notiert;
    const auto prot =
        listenDienste().Protokoll.scoped([&notiert](const QString &t) { notiert << t; });
    const PHListE inDatei = eintrag(11, 1, datei);

    // Evaluated twice on purpose: the condition fails both times, but a single note is allowed.
    EXPECT_FALSE(NurNichtWennErfuellt(projekt.get(), q, nullptr, nullptr, {&inDatei}, false));
    EXPECT_FALSE(NurNichtWennErfuellt(projekt.get(), q, nullptr, nullptr, {&inDatei}, false));

    ASSERT_EQ(notiert.size(), 1);
    EXPECT_TRUE(notiert.first().contains(QStringLiteral("loecher.txt")));
    EXPECT_TRUE(notiert.first().contains(QStringLiteral("MB")));
    // The file keeps its full length, so evaluating the condition did not cut or replace it.
    EXPECT_EQ(QFileInfo(datei).size(), qint64(64) << 20);
}

} // namespace QSOSuche_test
