/*
 * Checks that TdbEtikKarte keeps label and card records byte for byte. The tests set fields
 * through the accessors, store them with Add or Change and compare the record in memory and in the
 * table with a byte image laid out by hand; a second object then reads the row back by group and
 * name. One class serves both labels and cards, so accessors that do not belong to a kind are
 * tested too. The last part writes through the ISAM engine, then opens the same table on SQLite
 * and expects the same bytes.
 */
#include "label/formats/dbEtikKarte.h"

#include "etikkarte_fixture.h"

#include <QtEndian>
#include <map>

namespace dbEtikKarte_test {

using namespace qdtest;

namespace {

// A stock record written field by field at its documented offsets, independent of the struct.
QByteArray etikettenBild(const QByteArray &gruppe, const QByteArray &name, double breite,
                         double hoehe, uint8_t vert, uint8_t horiz, double lRand, double oRand,
                         double hAbst, double vAbst, uint8_t format, double blattHoehe, double idm,
                         double adm)
{
    // The zero fill is part of the expected result: bytes that no call below writes, such as 122
    // to 129 and the reserved tail from 154 to 187, are compared as well.
    QByteArray b(188, '\0');
    // A string is a length byte followed by its characters, without a terminator. The group at 4
    // has room for 10 characters and the name at 15 for 55, so the first double starts at 15 + 1 +
    // 55 = 71. Nothing is cut here; callers pass texts that fit.
    auto str = [&](int ofs, const QByteArray &s) {
        b[ofs] = char(s.size());
        std::memcpy(b.data() + ofs + 1, s.constData(), size_t(s.size()));
    };
    // None of the offsets below is a multiple of eight, so the value is written as little-endian
    // bytes and not through a double pointer.
    auto dbl = [&](int ofs, double d) { qToLittleEndian(d, b.data() + ofs); };
    str(4, gruppe);
    str(15, name);
    dbl(71, breite);
    dbl(79, hoehe);
    b[87] = char(vert);
    b[88] = char(horiz);
    dbl(89, lRand);
    dbl(97, oRand);
    dbl(105, hAbst);
    dbl(113, vAbst);
    b[121] = char(format);
    dbl(130, blattHoehe);
    dbl(138, idm);
    dbl(146, adm);
    return b;
}

// The whole struct is copied, reserved bytes included, so two records compare equal only if each
// byte agrees. This needs a plain record that may be copied as memory.
template <class Rec> QByteArray bytesVon(const Rec &r)
{
    QByteArray b(int(sizeof r), '\0');
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

// Column values of every row of a table, by column name.
std::vector<std::map<QString, QString>> spalten(const QString &datei, const QString &tabelle)
{
    std::vector<std::map<QString, QString>> z;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    // A table name cannot be bound as a parameter, so it is joined into the text. The order by
    // hrowID lets callers address rows by index.
    const QByteArray sql = "SELECT * FROM " + tabelle.toLatin1() + " ORDER BY hrowID";
    // If the statement cannot be prepared, for example because the table does not exist, the
    // result stays empty. Callers make sure that a row exists before they use index 0.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::map<QString, QString> m;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                m[QString::fromUtf8(sqlite3_column_name(st, i))] =
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
            z.push_back(m);
        }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one. After a failed prepare st is null, which sqlite3_finalize ignores.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return z;
}

TEST_F(EtikKarteTest, StockRecordIsStoredAtItsOffsetsAndSurvivesTheDatabase)
{
    TdbEtikKarte t(eLabelEtiketten, eTreiberSQLite);
    t.Clear();
    t.SetGruppe(QStringLiteral("Zweckform"));
    t.SetName(QStringLiteral("Zweckform 3490 Größe"));
    t.SetBreite(7);
    t.SetHoehe(3.6);
    t.SetAnzVert(8);
    t.SetAnzHoriz(3);
    t.SetlRand(0.25);
    t.SetoRand(0.45);
    t.SethAbstand(7.1);
    t.SetvAbstand(3.65);
    t.SetFormatBlatt(2);
    t.SetBlattHoehe(29.7);
    t.SetIDM(1.5);
    t.SetADM(11.8);
    // Reserved bytes the program does not interpret travel unchanged.
    t.neuRecEtiketten.dummy[0] = 0x5A;
    // Index 33 is the last reserved byte, 154 + 33 = 187, so both ends of the range are marked.
    t.neuRecEtiketten.dummy[33] = 0xA5;
    ASSERT_TRUE(t.Add());

    // The name is expected in Latin-1, one byte per character, which makes its length byte 20. The
    // last letter is written as \x65 because a plain e after \xDF would be read as a further hex
    // digit.
    QByteArray erwartet = etikettenBild("Zweckform", "Zweckform 3490 Gr\xF6\xDF\x65", 7, 3.6, 8, 3,
                                        0.25, 0.45, 7.1, 3.65, 2, 29.7, 1.5, 11.8);
    erwartet[154] = char(0x5A);
    erwartet[187] = char(0xA5);
    EXPECT_EQ(bytesVon(t.neuRecEtiketten), erwartet);

    const auto rows = zeilen(datenDb(), QStringLiteral("VEMP1001"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rec, erwartet);

    // The readable columns hold numbers as text with a decimal comma and ten decimals, so 3.6
    // reads 3,6000000000; the one-byte FormatBlatt is a bare 2.
    const auto cols = spalten(datenDb(), QStringLiteral("VEMP1001"));
    EXPECT_EQ(cols[0].at(QStringLiteral("Gruppe")), QStringLiteral("Zweckform"));
    EXPECT_EQ(cols[0].at(QStringLiteral("Name")), QStringLiteral("Zweckform 3490 Größe"));
    EXPECT_EQ(cols[0].at(QStringLiteral("Breite")), QStringLiteral("7,0000000000"));
    EXPECT_EQ(cols[0].at(QStringLiteral("Hoehe")), QStringLiteral("3,6000000000"));
    EXPECT_EQ(cols[0].at(QStringLiteral("FormatBlatt")), QStringLiteral("2"));

    // A new object knows nothing of the values set above, so what it holds after the search comes
    // from the database. The search must fill both the found and the new record.
    TdbEtikKarte l(eLabelEtiketten, eTreiberSQLite);
    ASSERT_TRUE(
        l.FindeGruppeName(QStringLiteral("Zweckform"), QStringLiteral("Zweckform 3490 Größe")));
    EXPECT_EQ(bytesVon(l.iRecEtiketten), erwartet);
    EXPECT_EQ(bytesVon(l.neuRecEtiketten), erwartet);
}

// A card record has 103 bytes: Format at 36, sheet width and height at 37 and 45, then 50 reserved
// bytes from 53. Hence dummy[49] is byte 102, the last one.
TEST_F(EtikKarteTest, CardRecordIsStoredAtItsOffsetsAndSurvivesTheDatabase)
{
    TdbEtikKarte t(eLabelKartenEig, eTreiberSQLite);
    t.Clear();
    t.SetGruppe(QStringLiteral("Eigene"));
    t.SetName(QStringLiteral("Karte A6 quer mit Rand"));
    t.SetBlattBreite(14.8);
    t.SetBlattHoehe(10.5);
    t.neuRecKarten.Format = 7;
    t.neuRecKarten.dummy[49] = 0x11;
    ASSERT_TRUE(t.Add());

    QByteArray erwartet(103, '\0');
    erwartet[4] = 6;
    std::memcpy(erwartet.data() + 5, "Eigene", 6);
    erwartet[15] = 20; // the name is cut to 20 characters
    std::memcpy(erwartet.data() + 16, "Karte A6 quer mit Ra", 20);
    erwartet[36] = 7;
    qToLittleEndian(14.8, erwartet.data() + 37);
    qToLittleEndian(10.5, erwartet.data() + 45);
    erwartet[102] = 0x11;

    // The own tables live in the user's label database.
    const auto rows = zeilen(labelDb(), QStringLiteral("VEMP1EE2"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rec, erwartet);

    TdbEtikKarte l(eLabelKartenEig, eTreiberSQLite);
    // The search uses the name as it was stored, already cut to 20 characters.
    ASSERT_TRUE(l.FindeGruppeName(EtikKarteSchluessel("Eigene", "Karte A6 quer mit Ra")));
    EXPECT_EQ(bytesVon(l.iRecKarten), erwartet);
    EXPECT_DOUBLE_EQ(l.BlattBreite(), 14.8);
}

// A setter for a field that the kind does not use is ignored without an error, and the getter
// returns 0. Texts that are too long are cut to their field: 30 to 20 and 15 to 10 for a card, 60
// to 55 for a label name.
TEST_F(EtikKarteTest, AccessorsKeepToTheFieldsOfTheirKind)
{
    TdbEtikKarte karte(eLabelKarten, eTreiberSQLite);
    karte.Clear();
    karte.SetBreite(5);
    karte.SetAnzVert(3);
    karte.SetFormatBlatt(2);
    karte.SetName(QString(30, QLatin1Char('n')));
    karte.SetGruppe(QString(15, QLatin1Char('g')));
    EXPECT_EQ(karte.Breite(), 0);
    EXPECT_EQ(karte.AnzVert(), 0);
    EXPECT_EQ(karte.FormatBlatt(), 0);
    EXPECT_EQ(karte.Name().size(), 20);
    EXPECT_EQ(karte.Gruppe().size(), 10);
    // Group and name end at byte 35. The other 67 bytes must still be zero, which shows that the
    // ignored setters did not write into some other card field.
    EXPECT_EQ(bytesVon(karte.neuRecKarten).mid(36), QByteArray(103 - 36, '\0'));

    TdbEtikKarte etik(eLabelEtiketten, eTreiberSQLite);
    etik.Clear();
    // Written straight into the record, since SetBlattBreite has no effect on labels. The getter
    // must hide the 21, and the setter must leave it in place.
    etik.neuRecEtiketten.BlattBreite = 21; // as an older file may hold it
    etik.SetBlattBreite(30);
    etik.SetName(QString(60, QLatin1Char('n')));
    EXPECT_EQ(etik.BlattBreite(), 0);
    EXPECT_EQ(double(etik.neuRecEtiketten.BlattBreite), 21);
    EXPECT_EQ(etik.Name().size(), 55);
}

TEST_F(EtikKarteTest, FindeGruppeNameMatchesGroupAndKeyPartOfTheNameExactly)
{
    const auto e = eLabelEtiketten;
    stock(e, QStringLiteral("Zweckform"), QStringLiteral("Zweckform 3652"), 7, 3.5);
    stock(e, QStringLiteral("Zweckform"), QStringLiteral("Zweckform 4776"), 7, 3.5);
    stock(e, QStringLiteral("Herma"), QStringLiteral("Herma 4200"), 7, 3.5);
    // Two names that agree in their first 20 characters share one key.
    stock(e, QStringLiteral("Herma"), QStringLiteral("Herma 1234567890123 A"), 5, 3.5);
    // "Herma 1234567890123 " fills the 20 characters, so A and B stand at position 21, outside the
    // key. Both rows can still be added.
    stock(e, QStringLiteral("Herma"), QStringLiteral("Herma 1234567890123 B"), 6, 3.5);

    TdbEtikKarte f(eLabelEtiketten, eTreiberSQLite);
    EXPECT_TRUE(f.FindeGruppeName(QStringLiteral("Zweckform"), QStringLiteral("Zweckform 3652")));
    EXPECT_EQ(f.Name(), QStringLiteral("Zweckform 3652"));
    // An absent name is not answered by the next name of its group.
    EXPECT_FALSE(f.FindeGruppeName(QStringLiteral("Zweckform"), QStringLiteral("Zweckform 3490")));
    // Group and name both exist, but not in the same row.
    EXPECT_FALSE(f.FindeGruppeName(QStringLiteral("Zweckform"), QStringLiteral("Herma 4200")));
    EXPECT_FALSE(f.FindeGruppeName(QStringLiteral("Avery"), QStringLiteral("Herma 4200")));
    // The 30-character reference of a stock.
    EXPECT_TRUE(f.FindeGruppeName(EtikKarteSchluessel("Herma", "Herma 4200")));
    EXPECT_EQ(f.Name(), QStringLiteral("Herma 4200"));
    // Only the first 20 characters of a name count: the first of the two is found.
    EXPECT_TRUE(
        f.FindeGruppeName(QStringLiteral("Herma"), QStringLiteral("Herma 1234567890123 X")));
    EXPECT_EQ(f.Name(), QStringLiteral("Herma 1234567890123 A"));
    // A reference longer than 60 characters is no reference.
    EXPECT_FALSE(f.FindeGruppeName(EtikKarteSchluessel("Herma", "Herma 4200") + QString(31, ' ')));
}

TEST_F(EtikKarteTest, ChangeRenamesTheRowFoundAndKeysJoinOnSQLite)
{
    stock(eLabelEtikettenEig, QStringLiteral("Eigene"), QStringLiteral("Alt"), 7, 3.5);
    stock(eLabelEtikettenEig, QStringLiteral("Eigene"), QStringLiteral("Zweite"), 7, 3.5);

    TdbEtikKarte c(eLabelEtikettenEig, eTreiberSQLite);
    // Change applies to the row found here, so the search has to come before the new name is set.
    ASSERT_TRUE(c.FindeGruppeName(QStringLiteral("Eigene"), QStringLiteral("Alt")));
    EXPECT_EQ(c.getHauptKeyStr(), QStringLiteral("Eigene||Alt"));
    c.SetName(QStringLiteral("Neu"));
    ASSERT_TRUE(c.Change());
    EXPECT_EQ(c.iRecEtiketten.Name.str(), QStringLiteral("Neu"));
    EXPECT_EQ(c.neuRecEtiketten.Name.str(), QStringLiteral("Neu"));

    TdbEtikKarte f(eLabelEtikettenEig, eTreiberSQLite);
    EXPECT_FALSE(f.FindeGruppeName(QStringLiteral("Eigene"), QStringLiteral("Alt")));
    EXPECT_TRUE(f.FindeGruppeName(QStringLiteral("Eigene"), QStringLiteral("Neu")));
    EXPECT_TRUE(f.FindeGruppeName(QStringLiteral("Eigene"), QStringLiteral("Zweite")));
    // Still two rows: Change rewrote the one it had found and did not add a third.
    EXPECT_EQ(zeilen(labelDb(), QStringLiteral("VEMP1EE1")).size(), 2u);
}

TEST_F(EtikKarteTest, IsamKeyTextsOfAStock)
{
    // keyFunc reads raw record bytes, so a handmade image is enough and nothing is stored. Key 1
    // pads the group to 10 and the name to 20 characters. Key 2 appends width and height without a
    // separator, so 9.91 and 3.81 give 9,913,81. Key 3 puts the sheet format 2 between group and
    // name.
    const QByteArray rec = etikettenBild("Avery", "Avery L7163", 9.91, 3.81, 7, 2, 0.465, 1.515,
                                         10.16, 3.81, 2, 29.7, 0, 0);
    const auto *p = reinterpret_cast<const uint8_t *>(rec.constData());
    EXPECT_EQ(ToDatEtikKarte::keyFunc(p, 1, false), QByteArray("Avery     Avery L7163         "));
    EXPECT_EQ(ToDatEtikKarte::keyFunc(p, 2, false), QByteArray("Avery     9,913,81"));
    EXPECT_EQ(ToDatEtikKarte::keyFunc(p, 3, false), QByteArray("Avery     2Avery L7163         "));
    EXPECT_EQ(ToDatEtikKarte::GetDatName(eLabelKarten), QStringLiteral("VEMP1002"));
    EXPECT_EQ(ToDatEtikKarte::GetDatName(4), QString());
}

} // namespace

namespace {

// The stock tables on the ISAM engine of the older files, and their one-time conversion.
class EtikKarteIsamTest : public EtikKarteTest
{
protected:
    void SetUp() override
    {
        EtikKarteTest::SetUp();
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a failed SetUp, hence the check of oDBFkt. The
        // databases are closed before the base fixture goes, and the text handed back must be
        // empty.
        QString offen;
        if (oDBFkt)
            oDBFkt->Schliesse_Datenbanken(offen);
        EXPECT_TRUE(offen.isEmpty()) << offen.toStdString();
        EtikKarteTest::TearDown();
    }
};

TEST_F(EtikKarteIsamTest, OlderFileIsFoundByKeyAndConvertedByteForByte)
{
    // Declared outside the block because it must outlive the ISAM object, which is destroyed
    // before SQLite opens the same table.
    QByteArray soll;
    {
        TdbEtikKarte t(eLabelEtiketten, eTreiberIsam);
        ASSERT_TRUE(t.mitopendb);
        // The higher number is added first, so the order of adding differs from the key order.
        for (const char *n : {"Zweckform 4776", "Zweckform 3652"}) {
            t.Clear();
            t.SetGruppe(QStringLiteral("Zweckform"));
            t.SetName(QString::fromLatin1(n));
            t.SetBreite(9.7);
            t.SetHoehe(4.23);
            t.SetAnzVert(6);
            t.SetAnzHoriz(2);
            t.SetFormatBlatt(kBlattA4);
            t.neuRecEtiketten.dummy[5] = 0x42;
            ASSERT_TRUE(t.Add()) << n;
        }
        ASSERT_TRUE(
            t.FindeGruppeName(QStringLiteral("Zweckform"), QStringLiteral("Zweckform 3652")));
        // On ISAM the main key is padded text, 10 + 20 characters, where SQLite joins the parts
        // with two bars.
        EXPECT_EQ(t.getHauptKeyStr(), QStringLiteral("Zweckform Zweckform 3652      "));
        EXPECT_FALSE(
            t.FindeGruppeName(QStringLiteral("Zweckform"), QStringLiteral("Zweckform 3490")));
        ASSERT_TRUE(
            t.FindeGruppeName(QStringLiteral("Zweckform"), QStringLiteral("Zweckform 4776")));
        soll = bytesVon(t.iRecEtiketten);
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).contains(QStringLiteral("VEMP1001.DAT")));

    TdbEtikKarte s(eLabelEtiketten, eTreiberSQLite);
    ASSERT_TRUE(s.FindeGruppeName(QStringLiteral("Zweckform"), QStringLiteral("Zweckform 4776")));
    EXPECT_EQ(bytesVon(s.iRecEtiketten), soll);
    // Nothing was added through SQLite, so both rows come from the older file.
    EXPECT_EQ(zeilen(datenDb(), QStringLiteral("VEMP1001")).size(), 2u);
}

} // namespace

} // namespace dbEtikKarte_test
