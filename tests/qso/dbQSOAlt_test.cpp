// The log of the older logbook program: column texts, key texts, and the table on SQLite and
// on the ISAM engine with the field writer's older-format branch.
#include "base/oDates.h"
#include "base/oStrings.h"
#include "qso/Baender.h"
#include "qso/dbqso_fixture.h"

namespace dbQSOAlt_test {

using namespace qdtest;
using namespace qdqso;

namespace {

// A record with known values for the text and key tests. The time counts seconds from midnight,
// here 25509 for 07:05:09, and the blanks around the DXCC text show whether a column returns it
// untrimmed.
TLogBuchZ2000 altSatz()
{
    TLogBuchZ2000 z;
    z.amCall.setStr(QStringLiteral("W1ABCD"));
    z.amName.setStr(QStringLiteral("Johannes"));
    z.amDatum = oDates().DMYtoDate(5, 3, 2024);
    z.amUTCf = 7 * 3600 + 5 * 60 + 9;
    z.setFreq1(14.074);
    z.amDXCC.setStr(QStringLiteral(" K "));
    return z;
}

} // namespace

TEST(QSOA2000, ColumnTextsByKindAndFormat)
{
    // The guard stays in a named local so that the copy number 2 holds for the whole test; column
    // 100 prints it as 002.
    const auto kopie = qsoDienste().DruckKopieNr.scoped([] { return int32_t(2); });
    const TLogBuchZ2000 z = altSatz();
    TLogBuchZ2000 ohneFreq = z;
    ohneFreq.setFreq1(0);
    TLogBuchZ2000 riesig = z; // a damaged older log: 2^40
    riesig.setFreq1(1099511627776.0);
    // Each row gives a record, a column, a format and the expected text. The column numbers differ
    // from those of LbSet: here 1 is the call and 2 the date. A frequency of 0 gives ten blanks
    // with or without BAND. The nines limit the digits, so 2^40 fits thirteen of them but turns
    // into stars with five. For the call, "-3" starts at the third character, and five letters A
    // cut Johannes to Johan.
    const struct
    {
        const TLogBuchZ2000 *rec;
        int spalte;
        const char *format;
        QString text;
    } faelle[] = {
        {&ohneFreq, 4, "", QString(10, QLatin1Char(' '))},
        {&ohneFreq, 4, "BAND", QString(10, QLatin1Char(' '))},
        {&z, 4, "BAND", oBaender().Freq2BandName(14.074, eBandnameNormal)},
        {&z, 4, "", QStringLiteral("   14,074")},
        {&z, 4, "99999", QStringLiteral("14")},
        {&z, 4, "999,999", QStringLiteral("14,074")},
        {&riesig, 4, "9999999999999", QStringLiteral("1099511627776")},
        {&riesig, 4, "99999", QStringLiteral("*****")},
        {&z, 1, "-3", QStringLiteral("ABCD")},
        {&z, 1, "", QStringLiteral("W1ABCD")},
        {&z, 8, "AAAAA", QStringLiteral("Johan")},
        {&z, 3, "", QStringLiteral("07:05")},
        {&z, 3, "hh:mm:ss", QStringLiteral("07:05:09")},
        {&z, 2, "", QStringLiteral("05.03.2024")},
        {&z, 22, "", QString()},
        {&z, 24, "", QStringLiteral(" K ")},
        {&z, 9, "", QString()},
        {&z, 0, "", QString()},
        {&z, 100, "", QStringLiteral("002")},
    };
    for (const auto &f : faelle) {
        // Starting with true makes the check below fail if the function leaves the flag untouched
        // for a column that is not a date.
        bool istDatum = true;
        int32_t tag = 0;
        EXPECT_EQ(QSOA2000Text(*f.rec, f.spalte, QString::fromLatin1(f.format), istDatum, tag),
                  f.text)
            << f.spalte << " " << f.format;
        EXPECT_EQ(istDatum, f.spalte == 2) << f.spalte;
        if (f.spalte == 2) {
            EXPECT_EQ(tag, z.amDatum);
        }
    }
}

TEST(QSOA2000, KeyTextsCarryModeBandQslAndSortValues)
{
    TLogBuchZ2000 z = altSatz();
    z.amMode.setStr(QStringLiteral("CW"));
    z.amQSL_r = 'Y';
    z.amDXCC.setStr(QStringLiteral("K"));
    ToKeys keys;
    KeysZ2000(keys);
    ASSERT_EQ(keys.getLen(), 16);
    EXPECT_EQ(keys.get(1).sql, QStringLiteral("amDatum,amUTCf"));
    // Keys count from 1. Each built key must have exactly the length its definition states,
    // whatever the record holds in the fields behind it.
    for (int k = 1; k <= 16; ++k)
        EXPECT_EQ(BuildKeyZ2000(z, k).size(), keys.get(uint8_t(k)).len) << k;
    EXPECT_FALSE(keys.get(2).dup);

    // The DXCC text K is padded to six characters before the next part begins. Byte 7 is not
    // checked here.
    const QByteArray k12 = BuildKeyZ2000(z, 12);
    EXPECT_EQ(k12.left(7), QByteArray("K     J"));
    EXPECT_EQ(k12.at(8), '2'); // CW for the awards
    // Later QSOs sort later in the date and time key and in the call key.
    TLogBuchZ2000 spaeter = z;
    // One minute more on the same day must already raise both keys, so each of them carries the
    // time.
    spaeter.amUTCf += 60;
    EXPECT_LT(BuildKeyZ2000(z, 1), BuildKeyZ2000(spaeter, 1));
    EXPECT_LT(BuildKeyZ2000(z, 2), BuildKeyZ2000(spaeter, 2));
    // The next day at midnight has a smaller time than 07:05:09. Key 14 still has to sort it
    // later, which works only if the date ranks before the time.
    spaeter.amDatum += 1;
    spaeter.amUTCf = 0;
    EXPECT_LT(BuildKeyZ2000(z, 14), BuildKeyZ2000(spaeter, 14));
}

// Sets up a project with a log in the older format for each test. The driver is chosen by the test
// itself when it creates its TdbQSO, and the file name ALT1.DAT gives the table its name ALT1.
class QSOAltTest : public QSOTabelleTest
{
protected:
    void SetUp() override
    {
        QSOTabelleTest::SetUp();
        oSetups->getDirs()->DirImport = dir.path() + "import/";
        QDir().mkpath(oSetups->getDirs()->DirImport);
        alt = neuesProjekt(QStringLiteral("Alt"), [](TLLogbuch &LL) {
            LL.DateiTyp = kDateiTypOvadexAlt;
            LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX"));
            LL.ImportDatei.setStr(QStringLiteral("ALT1.DAT"));
        });
    }
    void TearDown() override
    {
        // Released before the base class clears away the setup the project uses.
        alt.reset();
        QSOTabelleTest::TearDown();
    }

    // Adds QSOs through the field writer.
    void schreibe(TdbQSO &q, const char *call, const char *datum, const char *zeit)
    {
        q.Clear();
        q.LbSet(2, QString::fromLatin1(call));
        q.LbSet(1, QString::fromLatin1(datum));
        q.LbSet(44, QString::fromLatin1(zeit));
        // The band is given as text, but the record has only a frequency to hold it, so the writer
        // must convert it.
        q.LbSet(17, QStringLiteral("20m"));
        ASSERT_TRUE(q.Add(eDBAddStd, false)) << call;
    }

    std::unique_ptr<TdbProject> alt;
};

TEST_F(QSOAltTest, OlderLogOnSqliteStoresDateAndTimeColumns)
{
    {
        // The inner block ends the life of q before the database file is queried directly below.
        TdbQSO q(alt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        ASSERT_EQ(q.GetTyp(), eQSOLA2000);
        ASSERT_TRUE(q.mitOpenDB()) << meldungen.join('\n').toStdString();
        schreibe(q, "W1AW", "05.03.2024", "12:34:56");
        // The writer keeps the seconds and stores a band as its frequency.
        const TLogBuchZ2000 z = q.getRecZ2000();
        EXPECT_EQ(z.amUTCf, 12 * 3600 + 34 * 60 + 56);
        EXPECT_EQ(z.amCall.str(), QStringLiteral("W1AW"));
        // The expected frequency comes from the band table, so the test doesn't fix a number of
        // its own. The check against 0 keeps a failed conversion on both sides from passing as
        // equal.
        const double band =
            oStrings().Str2Double(oBaender().BandName2FreqS(QStringLiteral("20m"), QString()));
        EXPECT_GT(band, 0);
        EXPECT_NEAR(z.freq1(), band, 1e-6);
        EXPECT_EQ(q.LbGet(44), QStringLiteral("12:34:56"));
        schreibe(q, "K1ABC", "06.03.2024", "00:00:01");
        EXPECT_EQ(q.getAnzQSO(), 2);
        // No counters for the older format.
        EXPECT_EQ(alt->LogbuchAnzahl(), 0);
    }
    // The table lives in the database of the import folder.
    const QString db =
        oSetups->getDirs()->DirImport + sqliteDriverListe().GetDateiName(eTreiberTabUserImport);

    // The date column holds the day number that DMYtoDate returns, not a text. Sorting by hrowID
    // gives the rows in the order they were added.
    EXPECT_EQ(sqlListe(db, "SELECT amDatum FROM ALT1 ORDER BY hrowID"),
              QStringList({QString::number(oDates().DMYtoDate(5, 3, 2024)),
                           QString::number(oDates().DMYtoDate(6, 3, 2024))}));
    // 12:34:56 is 43200 + 2040 + 56 = 45296 seconds, and 00:00:01 is 1.
    EXPECT_EQ(sqlListe(db, "SELECT amUTCf FROM ALT1 ORDER BY hrowID"), QStringList({"45296", "1"}));
    // If the table had no rows, value(0) would give an empty string and the comparison would fail
    // instead of reading past the list.
    EXPECT_EQ(sqlListe(db, "SELECT length(Rec) FROM ALT1").value(0), QStringLiteral("293"));
}

TEST_F(QSOAltTest, OlderLogOnIsamWalksByItsKeysAndChanges)
{
    TdbQSO q(alt.get(), eLbLog, eDBFlushJa, eTreiberIsam, true);
    ASSERT_TRUE(q.mitOpenDB()) << meldungen.join('\n').toStdString();
    schreibe(q, "K1ABC", "06.03.2024", "10:00:00");
    schreibe(q, "W1AW", "05.03.2024", "12:00:00");
    schreibe(q, "DL/AA1A", "05.03.2024", "08:00:00");

    // Erste selects the key and Naechste goes on in its order until it returns false. An empty
    // table gives an empty list.
    auto walk = [&](int key) {
        QStringList r;
        for (bool ok = q.Erste(key, eDBLimit1); ok; ok = q.Naechste(true, true))
            r << q.LbGet(2);
        return r;
    };
    // By date and time the order is 05.03. 08:00, 05.03. 12:00, 06.03. 10:00; by key 14 it follows
    // the call. Neither matches the order of adding, so a walk that ignored its key would fail.
    EXPECT_EQ(walk(1), QStringList({"DL/AA1A", "W1AW", "K1ABC"}));
    EXPECT_EQ(walk(14), QStringList({"DL/AA1A", "K1ABC", "W1AW"}));
    EXPECT_EQ(q.getAnzQSO(), 3);

    ASSERT_TRUE(q.Erste(1, eDBLimit1));
    q.LbSet(19, QStringLiteral("Hiram"));
    EXPECT_TRUE(q.Change(eDBChangeStd));
    // Moving to the last QSO and back loads another record in between, so the name checked next
    // must come from the table.
    ASSERT_TRUE(q.Letzte(1, eDBLimit1));
    ASSERT_TRUE(q.Erste(1, eDBLimit1));
    EXPECT_EQ(q.getRecZ2000().amName.str(), QStringLiteral("Hiram"));
}

} // namespace dbQSOAlt_test
