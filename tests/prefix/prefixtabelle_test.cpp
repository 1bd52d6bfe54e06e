/*
 * Checks the SQLite-backed prefix tables behind TdbPrefix by writing records and reading them
 * back. Most tests fill a TdbPrefix work buffer with setters or a raw TPrefix, store it with Add
 * or Change, then find the row again, often through a second TdbPrefix so the values come from the
 * table and not from the first object's buffer. Two tests load the table in bulk with
 * fuellePrefixTabelle instead. Several expect row numbers to start at 1, so they depend on an
 * empty table at their start.
 */
#include "base/IFDKey.h"
#include "base/oDates.h"
#include "prefix/PrefixDaten.h"
#include "prefixtest.h"

#include <algorithm>
#include <random>

namespace prefixtabelle_test {

using namespace qdtest;

namespace {

class PrefixTabelleTest : public PrefixTest
{
};

// Sets every field of the work buffer: those without a setter through SetRecPrefix first.
void fuelleVoll(TdbPrefix &p)
{
    // The raw record has to go in before the setters run: SetRecPrefix replaces the whole buffer
    // with this copy, so calling it later would put back the old values of the fields set below.
    // 13.25 and -52.5 are exact in binary, so a float keeps them without rounding.
    TPrefix r = p.GetRecPrefix();
    r.Dele = 0;
    r.globusx = 17;
    r.globusy = 211;
    r.gLaenge = 13.25f;
    r.Breite = -52.5f;
    r.ZeitZ = -330;
    r.TKBemerk.setStr(QString());
    p.SetRecPrefix(r);
    p.SetPrefix(QStringLiteral("DL"));
    p.SetDXCC(QStringLiteral("DL"));
    p.SetMenue(QStringLiteral("1"));
    p.SetWAZ(QStringLiteral("14"));
    p.SetITU(QStringLiteral("28"));
    p.SetContinent(QStringLiteral("EU"));
    p.SetCountry(QStringLiteral("Fed. Rep. of Germany ÄÖÜ"));
    p.SetQSLBureau(QStringLiteral("DARC"));
    p.SetLoc(QStringLiteral("JO51AA"));
    p.SetSeit(12000);
    p.SetBis(50000);
    p.SetDXCC2Bis(13000);
    p.SetDXCC2(QStringLiteral("DMY2"));
    p.SetVonChar(QLatin1Char('A'));
    p.SetADIFNr(230);
    p.SetwiePref(QStringLiteral("DA#"));
    p.SetInOff(true);
    p.SetBemerk(QStringLiteral("Bemerkung mit Umlaut ß"));
    p.SetDXCC3Bis(11000);
    p.SetDXCC3(QStringLiteral("DLDM"));
    p.SetWAE(QStringLiteral("DL"));
    p.SetSel(QLatin1Char('H'));
    p.SetIstPref(QLatin1Char('J'));
}

// Stores one full record, then looks it up by nine different routes and compares raw bytes, so a
// field lost or converted on any route shows up even where no getter covers it.
TEST_F(PrefixTabelleTest, FullRecordComesBackByteForByte)
{
    TPrefix geschrieben;
    {
        // The writing object lives in its own scope and is gone before the reading one is created,
        // so the finds below start from a fresh object.
        TdbPrefix p(ePrefix, eTreiberSQLite);
        ASSERT_TRUE(p.getDB());
        ASSERT_TRUE(p.mitopendb);
        p.Clear();
        fuelleVoll(p);
        ASSERT_TRUE(p.Add(eDBAddFast));
        EXPECT_EQ(p.autore(), 1);
        EXPECT_EQ(int32_t(p.iRecPrefix.autore), 1);
        // Copied after Add and before the next Clear: the row number handed out by the table is
        // then part of the byte comparison.
        geschrieben = p.GetRecPrefix();
        // A second row gets the next number.
        p.Clear();
        p.SetPrefix(QStringLiteral("DA"));
        ASSERT_TRUE(p.Add(eDBAddFast));
        EXPECT_EQ(p.autore(), 2);
    }
    EXPECT_EQ(geschrieben.Country.str(), QStringLiteral("Fed. Rep. of Germany ÄÖÜ"));
    EXPECT_EQ(geschrieben.inoff, 255);
    EXPECT_EQ(geschrieben.ZeitZ, -330);

    TdbPrefix p(ePrefix, eTreiberSQLite);
    struct Finder
    {
        const char *name;
        std::function<bool()> finde;
    } finder[] = {
        {"FindeAutore", [&] { return p.FindeAutore(1); }},
        {"FindePrefixPrim", [&] { return p.FindePrefixPrim(QStringLiteral("DL")); }},
        {"FindeDXCCPrefix", [&] { return p.FindeDXCCPrefix("DL", "DL"); }},
        {"FindePrefixMenue", [&] { return p.FindePrefixMenue("DL", "1"); }},
        {"FindeADIF", [&] { return p.FindeADIF(230); }},
        {"FindeHauptDXCC", [&] { return p.FindeHauptDXCC(QStringLiteral("DL")); }},
        {"FindeWAEPrim", [&] { return p.FindeWAEPrim(QStringLiteral("DL")); }},
        {"FindeCountry",
         [&] { return p.FindeCountry(QStringLiteral("Fed. Rep. of Germany ÄÖÜ")); }},
        {"SearchDXCC", [&] { return p.SearchDXCC("DL", eDBLimit1, eDBSearchCheckedAlle); }},
    };
    // Clear before each lookup keeps a hit of the previous finder from passing as the result of
    // this one. Both the work buffer and iRecPrefix must then hold the stored row.
    for (const auto &f : finder) {
        SCOPED_TRACE(f.name);
        p.Clear();
        ASSERT_TRUE(f.finde());
        EXPECT_EQ(bytes(p.GetRecPrefix()), bytes(geschrieben));
        EXPECT_EQ(bytes(p.iRecPrefix), bytes(geschrieben));
    }
    // Misses: no DK was added, and with two rows the number 3 is past the end.
    EXPECT_FALSE(p.FindePrefixPrim(QStringLiteral("DK")));
    EXPECT_FALSE(p.FindeAutore(3));
}

TEST_F(PrefixTabelleTest, SpecialConversions)
{
    TdbPrefix p(ePrefix, eTreiberSQLite);
    p.Clear();
    // The number is kept in 16 bits for this kind, so larger values wrap: 70000 - 65536 = 4464. -1
    // fits and comes back unchanged.
    p.SetADIFNr(70000);
    EXPECT_EQ(p.ADIFNr(), 4464);
    p.SetADIFNr(-1);
    EXPECT_EQ(p.ADIFNr(), -1);
    // Text too long for its field is cut, not refused: six characters remain of a prefix, thirty
    // of a country.
    p.SetPrefix(QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(p.Prefix(), QStringLiteral("ABCDEF"));
    p.SetCountry(QString(40, QLatin1Char('x')));
    EXPECT_EQ(p.Country().size(), 30);
    // true is stored as 255, but reading accepts another nonzero value too, as the 1 written
    // through the raw record shows.
    p.SetInOff(true);
    EXPECT_EQ(p.GetRecPrefix().inoff, 255);
    TPrefix r = p.GetRecPrefix();
    r.inoff = 1;
    p.SetRecPrefix(r);
    EXPECT_TRUE(p.InOff());
    p.SetInOff(false);
    EXPECT_EQ(p.GetRecPrefix().inoff, 0);
    EXPECT_FALSE(p.InOff());
    // The flag character occupies one Latin-1 byte. U+00C4 becomes byte C4 and must read back as
    // the same character, even where char is signed and the byte counts as negative.
    p.SetSel(QChar(0x00C4));
    EXPECT_EQ(p.GetRecPrefix().sel, char(0xC4));
    EXPECT_EQ(p.Sel(), QChar(0x00C4));

    // This kind splits a long prefix: the first six characters go to Prefix1 and the rest to
    // PrefixZus, and Prefix() joins them again. A bureau text is dropped here, so its getter
    // returns an empty string.
    TdbPrefix eig(ePrefixEig, eTreiberSQLite);
    eig.SetPrefix(QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(eig.Prefix(), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(eig.neuRecPrefixEig.Prefix1.str(), QStringLiteral("ABCDEF"));
    EXPECT_EQ(eig.neuRecPrefixEig.PrefixZus.str(), QStringLiteral("GHIJ"));
    eig.SetQSLBureau(QStringLiteral("X"));
    EXPECT_EQ(eig.QSLBureau(), QString());
    eig.SetDXCC2(QStringLiteral("DL"));
    EXPECT_EQ(eig.DXCC2(), QStringLiteral("DL"));
}

// Column u is a sort class derived from sel: 2 for '*', 0 for 'H', 'D', '=' and the zero byte, and
// 1 for the other characters tried. Keys that begin with u depend on this grouping.
TEST_F(PrefixTabelleTest, ColumnUFollowsSel)
{
    struct Fall
    {
        char sel;
        const char *u;
    } faelle[] = {{'*', "2"}, {'H', "0"}, {'D', "0"}, {'\0', "0"}, {'=', "0"},
                  {'J', "1"}, {'K', "1"}, {'Z', "1"}, {'a', "1"}};
    {
        TdbPrefix p(ePrefix, eTreiberSQLite);
        for (const auto &f : faelle) {
            p.Clear();
            // sel goes in through the raw record, so the zero byte and the lower-case letter reach
            // the row without passing through SetSel. All rows share the prefix X, which the table
            // accepts as duplicates.
            TPrefix r = p.GetRecPrefix();
            r.sel = f.sel;
            p.SetRecPrefix(r);
            p.SetPrefix(QStringLiteral("X"));
            ASSERT_TRUE(p.Add(eDBAddFast));
        }
    }
    const QStringList u = spalte(QStringLiteral("u"));
    // Must stop the test on a mismatch, because the loop below indexes u by the number of cases.
    ASSERT_EQ(u.size(), int(std::size(faelle)));
    for (size_t i = 0; i < std::size(faelle); ++i)
        EXPECT_EQ(u[int(i)], QString::fromLatin1(faelle[i].u)) << "sel " << int(faelle[i].sel);
}

// Kinds with no table behind them must answer finds, Add and Change with false rather than fail on
// the null database handle. Their in-memory buffers still work, as the second half shows.
TEST_F(PrefixTabelleTest, KindsWithoutTableAnswerNeutrally)
{
    for (enumPrefix k : {ePrefixEig, ePrefixPos, ePrefixADIFFarbe}) {
        SCOPED_TRACE(int(k));
        TdbPrefix p(k, eTreiberSQLite);
        EXPECT_FALSE(p.TreiberLocal);
        EXPECT_EQ(p.getDB(), nullptr);
        EXPECT_FALSE(p.Erste(0, eDBLimit1));
        EXPECT_FALSE(p.Add(eDBAddFast));
        EXPECT_FALSE(p.Change(eDBChangeFast));
        EXPECT_FALSE(p.FindePrefixPrim(QStringLiteral("DL")));
        EXPECT_FALSE(p.FindeAutore(1));
        EXPECT_FALSE(p.FindeDXCCPrefix("DL", "DL"));
    }
    TdbPrefix s(ePrefixEig, eTreiberSQLite);
    TPrefix r{};
    // A fixed seed gives the same bytes on each run. Filling the record bytewise also covers
    // padding and values no setter would produce, so the copy in and out must be exact.
    std::mt19937 g(7);
    auto *b = reinterpret_cast<uint8_t *>(&r);
    for (size_t i = 0; i < sizeof r; ++i)
        b[i] = uint8_t(g());
    s.SetRecPrefix(r);
    EXPECT_EQ(bytes(s.GetRecPrefix()), bytes(r));
    // Other kinds keep no TPrefix.
    TdbPrefix pos(ePrefixPos, eTreiberSQLite);
    // The record is ignored and a zeroed one comes back. The position kind has its own fields:
    // 70000 stays whole here, whereas the ePrefix kind wraps it to 4464.
    pos.SetRecPrefix(r);
    EXPECT_EQ(bytes(pos.GetRecPrefix()), bytes(TPrefix{}));
    pos.SetLong(12.5);
    pos.SetADIFNr(70000);
    EXPECT_DOUBLE_EQ(pos.Long(), 12.5);
    EXPECT_EQ(pos.ADIFNr(), 70000);
    EXPECT_EQ(pos.Country(), QString());
}

// Two of the four calls share their first six characters: ZS85SARL is split into ZS85SA and RL,
// and ZS85SA is a row of its own. A key built on Prefix1 alone would confuse them.
TEST_F(PrefixTabelleTest, SpecialPrefixesHaveATableKeyedByTheWholePrefix)
{
    {
        TdbPrefix s(ePrefixSpecial, eTreiberSQLite);
        ASSERT_TRUE(s.getDB());
        for (const char *call : {"ZS85SARL", "LW7DQQ/Y", "ABCDEFGHIJKLMN", "ZS85SA"}) {
            s.Clear();
            s.SetPrefix(QString::fromLatin1(call));
            s.SetDXCC(QStringLiteral("ZS"));
            s.SetCountry(QString::fromLatin1(call));
            ASSERT_TRUE(s.Add(eDBAddFast)) << call;
        }
        EXPECT_EQ(s.autore(), 4);
    }
    TdbPrefix s(ePrefixSpecial, eTreiberSQLite);
    // The whole text is the key: the six characters of Prefix1 alone are another row.
    ASSERT_TRUE(s.FindePrefixPrim(QStringLiteral("ZS85SARL")));
    EXPECT_EQ(s.Country(), QStringLiteral("ZS85SARL"));
    EXPECT_EQ(s.neuRecPrefixEig.PrefixZus.str(), QStringLiteral("RL"));
    ASSERT_TRUE(s.FindePrefixPrim(QStringLiteral("ZS85SA")));
    EXPECT_EQ(s.Country(), QStringLiteral("ZS85SA"));
    // An exact find accepts neither a longer stored text that starts this way nor the shorter
    // ZS85SA.
    EXPECT_FALSE(s.FindePrefixPrim(QStringLiteral("ZS85SAR")));
    ASSERT_TRUE(s.FindeAutore(3));
    EXPECT_EQ(s.Prefix(), QStringLiteral("ABCDEFGHIJKLMN"));
    // Without following rows only texts that begin with the text.
    ASSERT_TRUE(s.SearchPrefixPrim(QStringLiteral("LW7"), eDBLimit1, false, eDBSearchCheckedAlle));
    EXPECT_EQ(s.Prefix(), QStringLiteral("LW7DQQ/Y"));
    // The next larger key after LW8 would be ZS85SA; with following rows switched off it must not
    // be returned.
    EXPECT_FALSE(s.SearchPrefixPrim(QStringLiteral("LW8"), eDBLimit1, false, eDBSearchCheckedAlle));
    // The find makes LW7DQQ/Y the current row, which is the one Change rewrites.
    ASSERT_TRUE(s.FindeDXCCPrefix(QStringLiteral("ZS"), QStringLiteral("LW7DQQ/Y")));
    s.SetCountry(QStringLiteral("Argentina"));
    ASSERT_TRUE(s.Change(eDBChangeFast));
    // Loading another row in between replaces the buffer, so the country read afterwards comes
    // from the table and is not the text just set.
    ASSERT_TRUE(s.FindePrefixPrim(QStringLiteral("ABCDEFGHIJKLMN")));
    ASSERT_TRUE(s.FindePrefixPrim(QStringLiteral("LW7DQQ/Y")));
    EXPECT_EQ(s.Country(), QStringLiteral("Argentina"));
}

// A find with empty keys fails without clearing anything: the caller's half-filled record must
// survive unchanged, byte for byte.
TEST_F(PrefixTabelleTest, EmptyDxccPrefixFindKeepsWorkBuffer)
{
    TdbPrefix p(ePrefix, eTreiberSQLite);
    p.Clear();
    p.SetPrefix(QStringLiteral("OE"));
    const TPrefix vorher = p.GetRecPrefix();
    EXPECT_FALSE(p.FindeDXCCPrefix(QString(), QString()));
    EXPECT_EQ(bytes(p.GetRecPrefix()), bytes(vorher));
}

// Both dates are inclusive: a start or end of today still counts as valid. Zero means no limit,
// and a negative end such as -5 is likewise not taken as a date in the past. The cases are
// relative to today, so they do not age.
TEST_F(PrefixTabelleTest, IstDeleted)
{
    const int32_t heute = oDates().Today();
    struct Fall
    {
        int32_t seit, bis;
        bool geloescht;
    } faelle[] = {{0, 0, false},     {0, heute - 1, true}, {heute + 1, 0, true},
                  {0, heute, false}, {heute, 0, false},    {0, -5, false}};
    TdbPrefix p(ePrefix, eTreiberSQLite);
    for (const auto &f : faelle) {
        p.SetSeit(f.seit);
        p.SetBis(f.bis);
        EXPECT_EQ(p.IstDeleted(), f.geloescht) << f.seit << " " << f.bis;
    }
}

// Key values of a record in the order of key k of QDPREFIX, as SQLite compares them.
QString schluessel(const TPrefix &r, int k)
{
    // The \x01 between fields sorts below letters and digits, so a shorter first field comes
    // first. DXCC A with prefix Z must precede AB with A; joined without a separator, AZ would
    // sort after ABA.
    auto s = [](const auto &f) { return f.str(); };
    switch (k) {
    case 1:
        return s(r.Prefix);
    case 2:
        return s(r.DXCC) + '\x01' + s(r.Prefix);
    case 7:
        return s(r.Country) + '\x01' + s(r.Prefix);
    case 13:
        // The offset gives the numbers equal length, so text order equals numeric order: 7 and 10
        // become 100007 and 100010, while plain "10" would sort before "7". This holds for the
        // nonnegative values generated here; a negative one would lose a digit and sort last.
        return QString::number(int(r.ADIFNr) + 100000);
    case 14:
        return QString(QLatin1Char(r.sel)) + '\x01' + s(r.DXCC);
    case 15:
        return QString::number(r.autore + 100000000);
    default:
        return QString();
    }
}

TEST_F(PrefixTabelleTest, RefillNumbersRowsAndWalksKeepKeyOrder)
{
    std::mt19937 g(42);
    // Yields 1 to n characters, about two thirds capitals and one third digits. Plain ASCII keeps
    // QString's order and SQLite's byte order the same.
    auto text = [&](int n) {
        QString t;
        const int len = 1 + int(g() % unsigned(n));
        for (int i = 0; i < len; ++i)
            t += QChar(char16_t(g() % 3 ? 'A' + g() % 26 : '0' + g() % 10));
        return t;
    };
    auto saetze = [&](int n) {
        QVector<TPrefix> v;
        for (int i = 0; i < n; ++i) {
            TPrefix r{};
            r.Prefix.setStr(text(6));
            r.DXCC.setStr(text(3));
            r.Country.setStr(text(12));
            r.ADIFNr = int16_t(g() % 600);
            // Index 4 is an embedded zero byte and 5 is J; H appears twice and so is drawn twice
            // as often.
            r.sel = "HHD=\0J"[g() % 6];
            r.autore = 999; // the table numbers rows itself
            v << r;
        }
        return v;
    };
    // A first small fill makes the next one a real refill: the count of 20000 and numbering from 1
    // prove that these five rows were replaced, not added to.
    ASSERT_TRUE(qdprefix::fuellePrefixTabelle(saetze(5)));
    const QVector<TPrefix> v = saetze(20000);
    ASSERT_TRUE(qdprefix::fuellePrefixTabelle(v));

    TdbPrefix p(ePrefix, eTreiberSQLite);
    EXPECT_EQ(p.UsedRecs(), 20000);
    // Rows are numbered 1..n in the order they were added, and hold their records.
    for (int nr : {1, 2, 777, 19999, 20000}) {
        ASSERT_TRUE(p.FindeAutore(nr));
        TPrefix erwartet = v[nr - 1];
        erwartet.autore = nr;
        EXPECT_EQ(bytes(p.GetRecPrefix()), bytes(erwartet)) << nr;
    }
    // Compares the sequence of key values, not of rows. Short random codes and few sel values
    // produce many equal keys, and the order among those is left open.
    for (int k : {1, 2, 7, 13, 14, 15}) {
        SCOPED_TRACE(k);
        QStringList erwartet, gelesen;
        for (int i = 0; i < v.size(); ++i) {
            TPrefix r = v[i];
            r.autore = i + 1;
            erwartet << schluessel(r, k);
        }
        std::sort(erwartet.begin(), erwartet.end());
        // Erste positions on the first row of key k and Naechste moves on until it returns false,
        // so the walk must deliver each row once for the sizes to match.
        bool weiter = p.Erste(k, eDBLimitAll);
        while (weiter) {
            gelesen << schluessel(p.GetRecPrefix(), k);
            weiter = p.Naechste(false, true);
        }
        ASSERT_EQ(gelesen.size(), erwartet.size());
        EXPECT_TRUE(gelesen == erwartet);
    }
}

// getPrefixListe keeps its result in PrefixListeOhneDel. A refill has to discard it, or the next
// call would still list the old country names.
TEST_F(PrefixTabelleTest, RefillDropsCachedEntityList)
{
    QVector<TPrefix> v;
    for (const char *d : {"DL", "F"}) {
        TPrefix r{};
        r.Prefix.setStr(QString::fromLatin1(d));
        r.DXCC.setStr(QString::fromLatin1(d));
        r.Country.setStr(QString::fromLatin1(d) + QStringLiteral("-Land"));
        r.sel = 'H';
        v << r;
    }
    ASSERT_TRUE(qdprefix::fuellePrefixTabelle(v));
    QStringList a;
    oPrefix->getPrefixListe(a, false, true, false, false);
    EXPECT_EQ(a, QStringList({"DL;DL-Land;", "F;F-Land;"}));
    // Confirms the first call really filled the cache; otherwise finding it empty after the refill
    // would prove nothing.
    ASSERT_TRUE(oPrefix->PrefixListeOhneDel);

    v[1].Country.setStr(QStringLiteral("Frankreich"));
    ASSERT_TRUE(qdprefix::fuellePrefixTabelle(v));
    EXPECT_FALSE(oPrefix->PrefixListeOhneDel);
    QStringList b;
    oPrefix->getPrefixListe(b, false, true, false, false);
    EXPECT_EQ(b, QStringList({"DL;DL-Land;", "F;Frankreich;"}));
}

} // namespace

namespace {

TEST_F(PrefixTabelleTest, ChangeRewritesTheCurrentRow)
{
    TdbPrefix p(ePrefix, eTreiberSQLite);
    for (const char *pr : {"OE", "OK", "OM"}) {
        p.Clear();
        p.SetPrefix(QString::fromLatin1(pr));
        ASSERT_TRUE(p.Add(eDBAddFast));
    }
    // Moves from the last added row back to the middle one, so Change must follow the find and not
    // the latest Add.
    ASSERT_TRUE(p.FindePrefixPrim(QStringLiteral("OK")));
    p.SetCountry(QStringLiteral("Czech Republic"));
    ASSERT_TRUE(p.Change(eDBChangeFast));
    EXPECT_EQ(p.iRecPrefix.Country.str(), QStringLiteral("Czech Republic"));
    // A second object reads the row from the table. Number 2 and a count of 3 show that it was
    // updated in place, not deleted and added again.
    TdbPrefix q(ePrefix, eTreiberSQLite);
    ASSERT_TRUE(q.FindeAutore(2));
    EXPECT_EQ(q.Prefix(), QStringLiteral("OK"));
    EXPECT_EQ(q.Country(), QStringLiteral("Czech Republic"));
    EXPECT_EQ(q.UsedRecs(), 3);
}

// Two rows share the prefix KH6, so only u separates them under key 4: H gives 0 and * gives 2.
TEST_F(PrefixTabelleTest, MergedTableInMemory)
{
    TdbPrefix a(ePrefixAll, eTreiberSQLite);
    ASSERT_TRUE(a.getDB());
    for (char sel : {'H', '*'}) {
        a.Clear();
        a.SetPrefix(QStringLiteral("KH6"));
        a.SetSel(QChar(QLatin1Char(sel)));
        ASSERT_TRUE(a.Add(eDBAddFast));
    }
    EXPECT_EQ(a.autore(), 2);
    ASSERT_TRUE(a.FindeAutore(1));
    EXPECT_EQ(a.Sel(), QLatin1Char('H'));
    // Key 4 of the merged table is "u,Prefix": the "*" row sorts last.
    ASSERT_TRUE(a.Erste(4, eDBLimitAll));
    EXPECT_EQ(a.Sel(), QLatin1Char('H'));
    ASSERT_TRUE(a.Naechste(false, true));
    EXPECT_EQ(a.Sel(), QLatin1Char('*'));
    // Not in the data database (which the rebuild from QDPREFIX opens).
    sqlite3 *db = nullptr;
    // Opened read-only, so the check cannot create the file or change it.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(datenDb()).constData(), &db, SQLITE_OPEN_READONLY,
                              nullptr),
              SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name='QDPREFIXall'",
                                 -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0);
    // The statement has to be finalized first; sqlite3_close refuses to close a connection that
    // still has one open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Pins the key texts byte for byte: fields are padded with blanks to fixed width, six for a prefix
// and thirty for the country, which is also upper-cased. Numeric keys go through IFDLongToKey, and
// number 16 yields an empty key.
TEST_F(PrefixTabelleTest, IsamKeyTexts)
{
    TPrefix r{};
    r.Prefix.setStr("DL");
    r.DXCC.setStr("DL");
    r.Menue.setStr("1");
    r.WAZ.setStr("14");
    r.Country.setStr("Germany");
    r.WAE.setStr("DL");
    r.ADIFNr = 230;
    r.autore = 7;
    r.sel = '*';
    const auto *b = reinterpret_cast<const uint8_t *>(&r);
    // The expected key 10 joins its \x02 byte as a separate QByteArray because in one literal the
    // D of DL would be read as a further hex digit of the escape.
    struct K
    {
        int nr;
        QByteArray text;
    } faelle[] = {
        {1, "DL    "},
        {2, "DL    DL    "},
        {3, "DL    1  "},
        {4, "14DL    "},
        {7, QByteArray("GERMANY") + QByteArray(23, ' ') + "DL    "},
        {9, "DL    "},
        {10, QByteArray(1, '\x02') + "DL    "},
        {13, IFDLongToKey(230)},
        {14, "*DL    "},
        {15, IFDLongToKey(7)},
    };
    for (const auto &k : faelle)
        EXPECT_EQ(ToDatPrefix::keyFunc(b, k.nr, false), k.text) << k.nr;
    // The merged table's keys 4 and 7 are those of "u,Prefix" and "autore".
    EXPECT_EQ(ToDatPrefix::keyFunc(b, 4, true), ToDatPrefix::keyFunc(b, 10, false));
    EXPECT_EQ(ToDatPrefix::keyFunc(b, 7, true), IFDLongToKey(7));
    EXPECT_TRUE(ToDatPrefix::keyFunc(b, 16, false).isEmpty());
}

} // namespace

} // namespace prefixtabelle_test
