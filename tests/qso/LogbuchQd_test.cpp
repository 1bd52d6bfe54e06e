// The QSO record in each packing: storing and reading fields, the limits of the tagged block
// and of own-data strings, the older program's record and the derived fields.
#include "base/oDates.h"
#include "projects/ProjectFelder.h"
#include "qso/Baender.h"
#include "qso/LogbuchQd.h"
#include "qso/standardprojekt.h"
#include "qso/Modi.h"
#include "qso/QSOFeldFormat.h"
#include "data/oSetups.h"
#include "data/tablelayer.h"
#include "isam/IFDEngineStart.h"
#include "qso/USStates.h"
#include "projects/dbProjectTabelle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace LogbuchQd_test {

using namespace qdqso;

namespace {

using qdtest::standardProjekt;

// One column definition of a foreign log. The format is a sample or picture of the value, such as
// 01.02.99 or hh:mm, and may be empty.
struct Spalte
{
    const char *name;
    char typ;
    uint8_t anz;
    const char *format;
};

// Builds the project in memory, without a table behind it. The first column of the list lands in
// DBBlock[0] and is addressed as field index 1 by the stores and reads below. The column mapping
// GlobCNr2Feldindex stays unset, so a test that needs it must assign its own.
std::unique_ptr<TQSOProjekt> fremdProjekt(uint8_t typ, std::initializer_list<Spalte> spalten)
{
    auto p = std::make_unique<TQSOProjekt>();
    p->LL.DateiTyp = typ;
    int k = 0;
    for (const Spalte &s : spalten) {
        DBFeld &f = p->LL.DBBlock[k++];
        f.s.setStr(QString::fromLatin1(s.name));
        f.typ = s.typ;
        f.anz = s.anz;
        f.Format.setStr(QString::fromLatin1(s.format));
    }
    return p;
}

// The bytes of the record, to show that a refused store changed nothing.
QByteArray bild(const TLogbuchQd &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
}

// Reads by global column number g, while setze below stores by field index. In the standard
// project the tests use the same number for both; in a foreign log the two differ and
// GlobCNr2Feldindex links them. The second pointer of the record pair is only needed for the older
// program's record and is null here.
QString lies(const TQSOProjekt &p, TLogbuchQd &r, int g)
{
    return LbGetFeld(p, TQSOSatz{&r, nullptr}, uint8_t(g), false);
}

bool setze(const TQSOProjekt &p, TLogbuchQd &r, int index, const QString &v)
{
    return LbSetFeld(p, TQSOSatz{&r, nullptr}, index, v);
}

// A column of a foreign log by its field index.
QString feld(const TQSOProjekt &p, TLogbuchQd &r, int i)
{
    // Both are output parameters, the date flag and the day number, which this helper drops.
    bool d;
    int32_t w;
    return QSOFeldFormat(p, TQSOSatz{&r, nullptr}, i, QString(), false, d, w);
}

// Own-data strings written straight into the block.
void eigeneRoh(TLogbuchQd &r, std::initializer_list<const char *> strings)
{
    // Each string is a length byte followed by its characters, without an id, and here the length
    // byte does not count itself: "eins" takes 5 bytes with a length byte of 4. Going around
    // LbSetFeld allows a block with fewer strings than a normal store would leave. Bytes behind
    // the last string are not cleared.
    int pos = 0;
    for (const char *s : strings) {
        const int n = int(std::strlen(s));
        r.LB[pos] = char(n);
        std::memcpy(r.LB + pos + 1, s, size_t(n));
        pos += n + 1;
    }
    r.LBLaenge = pos;
}

} // namespace

// In the tagged packing an entry is a length byte that counts itself, the column number and the
// value. The used length LBLaenge is the sum of the length bytes.
TEST(LogbuchQd, TaggedStoreReplacesAndRemovesEntries)
{
    auto p = standardProjekt();
    auto r = std::make_unique<TLogbuchQd>();
    EXPECT_TRUE(setze(*p, *r, 2, QStringLiteral("DL1ABC;X")));
    EXPECT_EQ(r->LBLaenge, 10);
    // Eight characters plus two header bytes.
    EXPECT_EQ(uint8_t(r->LB[0]), 10);
    EXPECT_EQ(uint8_t(r->LB[1]), 2);
    EXPECT_EQ(QByteArray(r->LB + 2, 8), QByteArray("DL1ABC,X"));
    EXPECT_EQ(lies(*p, *r, 2), QStringLiteral("DL1ABC,X"));

    EXPECT_TRUE(setze(*p, *r, 2, QString()));
    EXPECT_EQ(r->LBLaenge, 0);
    // The image equals that of a new record, so removing the last entry must also zero its ten
    // bytes and not just reset the used length.
    EXPECT_EQ(bild(*r), bild(TLogbuchQd{}));
    EXPECT_TRUE(setze(*p, *r, 2, QString())) << "an absent field stays empty";
    EXPECT_EQ(r->LBLaenge, 0);

    // Three entries; the middle one grows and keeps its place.
    setze(*p, *r, 2, QStringLiteral("A"));
    setze(*p, *r, 3, QStringLiteral("BB"));
    setze(*p, *r, 4, QStringLiteral("C"));
    ASSERT_EQ(r->LBLaenge, 3 + 4 + 3);
    EXPECT_TRUE(setze(*p, *r, 3, QStringLiteral("BBBBB")));
    EXPECT_EQ(r->LBLaenge, 13);
    // The literals are split after each escape, because a following A, B or C is a hexadecimal
    // digit and would be read as part of it.
    EXPECT_EQ(QByteArray(r->LB, 13), QByteArray("\x03\x02"
                                                "A"
                                                "\x07\x03"
                                                "BBBBB"
                                                "\x03\x04"
                                                "C"));
    EXPECT_EQ(lies(*p, *r, 4), QStringLiteral("C"));

    // Removing the middle entry moves the last one up.
    EXPECT_TRUE(setze(*p, *r, 3, QString()));
    // The size is given explicitly because the expected bytes contain zeros. The last two of the
    // eight lie behind the used length of 6 and show that the moved tail left nothing behind.
    EXPECT_EQ(QByteArray(r->LB, 8), QByteArray("\x03\x02"
                                               "A"
                                               "\x03\x04"
                                               "C\0\0",
                                               8));
    EXPECT_EQ(r->LBLaenge, 6);
}

TEST(LogbuchQd, TaggedLongValueIsCutAndUnknownColumnsAreRefused)
{
    auto p = standardProjekt();
    auto r = std::make_unique<TLogbuchQd>();
    EXPECT_TRUE(setze(*p, *r, 10, QString(300, QLatin1Char('x'))));
    // 300 characters are cut to 253, which with the two header bytes gives 255, the highest value
    // of the length byte.
    EXPECT_EQ(uint8_t(r->LB[0]), 255);
    EXPECT_EQ(r->LBLaenge, 255);
    EXPECT_EQ(lies(*p, *r, 10), QString(253, QLatin1Char('x')));

    // Column 70 sits at index 69. It is cleared in both field sets, so the store finds it in
    // neither and has to refuse it.
    p->LBFelder.f[69].Wert = 0;
    p->LBFelderEGB.f[69].Wert = 0;
    const QByteArray vorher = bild(*r);
    EXPECT_FALSE(setze(*p, *r, 70, QStringLiteral("nicht im Feldsatz")));
    EXPECT_FALSE(setze(*p, *r, 0, QStringLiteral("x")));
    EXPECT_EQ(bild(*r), vorher);
}

TEST(LogbuchQd, TaggedBlockTakesExactly8000BytesAndRefusesMore)
{
    auto p = standardProjekt();
    auto r = std::make_unique<TLogbuchQd>();
    for (int c = 1; c <= 31; ++c)
        ASSERT_TRUE(setze(*p, *r, c, QString(253, QLatin1Char('a' + c % 26))));
    // 31 entries of 255 bytes make 7905 and leave 95. A value of 93 characters plus its header
    // fills these exactly, so one character more gives 8001.
    ASSERT_EQ(r->LBLaenge, 31 * 255);
    EXPECT_TRUE(setze(*p, *r, 32, QString(93, QLatin1Char('z'))));
    EXPECT_EQ(r->LBLaenge, 8000);
    EXPECT_EQ(lies(*p, *r, 32), QString(93, QLatin1Char('z')));

    // The image is taken with the block full, so both refusals below must leave all 8000 bytes and
    // the used length as they are.
    const QByteArray voll = bild(*r);
    EXPECT_FALSE(setze(*p, *r, 33, QStringLiteral("x"))) << "an append to 8003 bytes";
    EXPECT_FALSE(setze(*p, *r, 32, QString(94, QLatin1Char('z')))) << "a replacement to 8001";
    EXPECT_EQ(bild(*r), voll);
    // A shorter replacement still fits; the walk of a full block finds nothing beyond it.
    EXPECT_TRUE(setze(*p, *r, 32, QString(92, QLatin1Char('y'))));
    EXPECT_EQ(r->LBLaenge, 7999);
    EXPECT_EQ(lies(*p, *r, 33), QString());
}

TEST(LogbuchQd, DamagedTaggedBlockReadsAbsentAndIsNotWritten)
{
    auto p = standardProjekt();
    // Each case starts with a sound entry of column 2 and ends with a broken one of column 9. In
    // the first, the entry at 5 claims 40 bytes and would end at 45, behind the used length of 20.
    // In the last, the used length is itself too large, and the entry at 7998 with length 9 would
    // pass byte 8000.
    struct Fall
    {
        const char *was;
        int laenge;     // LBLaenge
        int letzterPos; // where a damaged last entry starts
        uint8_t n;      // its length byte
    } faelle[] = {
        {"last entry runs past the used length", 20, 5, 40},
        {"length byte at the last byte of a full block", 8000, 7999, 3},
        {"entry of length 1", 20, 5, 1},
        {"used length beyond the block", 9000, 7998, 9},
    };
    for (const Fall &f : faelle) {
        auto r = std::make_unique<TLogbuchQd>();
        r->LB[0] = 5;
        r->LB[1] = 2;
        std::memcpy(r->LB + 2, "abc", 3);
        // Entries of column 7 fill the gap up to the damaged one.
        for (int pos = 5; pos < f.letzterPos;) {
            // For the entry at 7999 the gap is 7994 bytes, filled by 31 entries of 255 and one of
            // 89. An entry needs at least its two header bytes, so the check below stops the test
            // if a new case would leave a gap of one byte.
            const int n = std::min(255, f.letzterPos - pos);
            ASSERT_GE(n, 2) << f.was;
            r->LB[pos] = char(n);
            r->LB[pos + 1] = 7;
            pos += n;
        }
        r->LB[f.letzterPos] = char(f.n);
        // With the length byte at 7999 there is no room for a column number, and writing it would
        // go past the block.
        if (f.letzterPos + 1 < kLBGroesse)
            r->LB[f.letzterPos + 1] = 9;
        r->LBLaenge = f.laenge;
        EXPECT_EQ(lies(*p, *r, 2), QStringLiteral("abc")) << f.was;
        // Column 9 is the number in the broken entry, yet it reads as empty, while column 2 in
        // front of the damage stays readable.
        EXPECT_EQ(lies(*p, *r, 9), QString()) << f.was;
        const QByteArray vorher = bild(*r);
        // A new entry belongs behind the last one, and with a broken chain that place is not
        // known. The store is refused and no byte changes, so the damaged data is kept as found.
        EXPECT_FALSE(setze(*p, *r, 9, QStringLiteral("neu"))) << f.was;
        EXPECT_EQ(bild(*r), vorher) << f.was;
    }
}

TEST(LogbuchQd, OwnDataStringsAndTheirLimits)
{
    auto p = fremdProjekt(kDateiTypEigene, {});
    auto r = std::make_unique<TLogbuchQd>();
    eigeneRoh(*r, {"eins", "zwei"});
    EXPECT_TRUE(setze(*p, *r, 3, QStringLiteral("drei;x")));
    // A store writes the block out as 50 strings. The first three take 5, 5 and 7 bytes, and the
    // other 47 are empty strings of a single zero length byte.
    EXPECT_EQ(r->LBLaenge, 5 + 5 + 7 + 47);
    EXPECT_EQ(QByteArray(r->LB, 17), QByteArray("\x04"
                                                "eins\x04"
                                                "zwei\x06"
                                                "drei,x"));
    for (int i = 17; i < 17 + 47; ++i)
        EXPECT_EQ(r->LB[i], 0);
    EXPECT_EQ(LbGetFormat(*p, {r.get(), nullptr}, 2, false), QStringLiteral("zwei"));
    EXPECT_EQ(LbGetFormat(*p, {r.get(), nullptr}, 3, false), QStringLiteral("drei,x"));
    EXPECT_EQ(LbGetFormat(*p, {r.get(), nullptr}, 4, false), QString());

    QByteArray vorher = bild(*r);
    // Column 51 lies behind the 50 strings, and 256 characters do not fit a length byte that ends
    // at 255. Such a value is refused here, not cut as in the tagged packing.
    EXPECT_FALSE(setze(*p, *r, 51, QStringLiteral("x")));
    EXPECT_FALSE(setze(*p, *r, 4, QString(256, QLatin1Char('x'))));
    EXPECT_EQ(bild(*r), vorher);

    // Strings that together pass 8000 bytes are refused.
    for (int i = 1; i <= 31; ++i)
        ASSERT_TRUE(setze(*p, *r, i, QString(255, QLatin1Char('x'))));
    // 31 full strings of 256 bytes and 19 empty ones make 7955. Another 100 characters would give
    // 8055 and are refused, while 40 give 7995 and fit.
    EXPECT_EQ(r->LBLaenge, 31 * 256 + 19);
    vorher = bild(*r);
    EXPECT_FALSE(setze(*p, *r, 32, QString(100, QLatin1Char('y'))));
    EXPECT_EQ(bild(*r), vorher);
    EXPECT_TRUE(setze(*p, *r, 32, QString(40, QLatin1Char('y'))));

    // A sample file of two strings refuses a column after them and leaves the record as it
    // was; a store it accepts drops the strings after them.
    p->Name = QStringLiteral("Ordner");
    // The record starts again with four raw strings, more than the two that this project name
    // allows a store to write.
    r = std::make_unique<TLogbuchQd>();
    eigeneRoh(*r, {"a", "b", "c", "d"});
    vorher = bild(*r);
    for (int spalte : {3, 5, 50}) {
        EXPECT_FALSE(setze(*p, *r, spalte, QStringLiteral("e"))) << spalte;
        EXPECT_EQ(bild(*r), vorher) << spalte;
    }
    EXPECT_EQ(LbGetFormat(*p, {r.get(), nullptr}, 3, false), QStringLiteral("c"));
    EXPECT_TRUE(setze(*p, *r, 2, QStringLiteral("B")));
    // Only "a" and "B" are written back, two bytes each, so c and d are gone. The fifth byte
    // compared below was the length byte of c and must now be zero.
    EXPECT_EQ(r->LBLaenge, 4);
    EXPECT_EQ(LbGetFormat(*p, {r.get(), nullptr}, 3, false), QString());
    EXPECT_EQ(QByteArray(r->LB, 5), QByteArray("\x01"
                                               "a\x01"
                                               "B\0",
                                               5));
}

// The format of a column decides how a value is stored, and reading turns it back into the usual
// form. The type D gives 20240305, the sample 01.02.99 gives 05.03.24 and the sample 0123 gives a
// time without its colon.
TEST(LogbuchQd, OwnDataColumnsWithDateAndNumberFormats)
{
    // Columns: a dBase-type date, a date sample, a number picture, a time, a time sample.
    auto p = fremdProjekt(kDateiTypEigene, {{"DATUM", 'D', 8, ""},
                                            {"TAG", 'C', 8, "01.02.99"},
                                            {"BETRAG", 'N', 6, "999.99"},
                                            {"ZEIT", 'T', 5, "hh:mm"},
                                            {"UHR", 'C', 4, "0123"}});
    auto r = std::make_unique<TLogbuchQd>();
    const TQSOSatz s{r.get(), nullptr};
    ASSERT_TRUE(setze(*p, *r, 1, QStringLiteral("05.03.2024")));
    ASSERT_TRUE(setze(*p, *r, 2, QStringLiteral("05.03.2024")));
    ASSERT_TRUE(setze(*p, *r, 3, QStringLiteral("12.5")));
    ASSERT_TRUE(setze(*p, *r, 4, QStringLiteral("07:05")));
    ASSERT_TRUE(setze(*p, *r, 5, QStringLiteral("07:05")));
    EXPECT_EQ(QByteArray(r->LB, 9), QByteArray("\x08"
                                               "20240305"));
    EXPECT_EQ(QByteArray(r->LB + 9, 9), QByteArray("\x08"
                                                   "05.03.24"));
    EXPECT_EQ(QByteArray(r->LB + 18, 5), QByteArray("\x04"
                                                    "12.5"));
    // The fourth column is stored as 07:05 and takes 6 bytes, so the fifth starts at 9 + 9 + 5 + 6
    // = 29.
    EXPECT_EQ(QByteArray(r->LB + 29, 5), QByteArray("\x04"
                                                    "0705"));

    EXPECT_EQ(LbGetFormat(*p, s, 1, false), QStringLiteral("05.03.2024"));
    // The stored year has two digits, and 24 must come back as 2024.
    EXPECT_EQ(LbGetFormat(*p, s, 2, false), QStringLiteral("05.03.2024"));
    EXPECT_EQ(LbGetFormat(*p, s, 3, false), QStringLiteral("12.5"));
    EXPECT_EQ(LbGetFormat(*p, s, 4, false), QStringLiteral("07:05"));
    EXPECT_EQ(LbGetFormat(*p, s, 5, false), QStringLiteral("07:05"));
}

TEST(LogbuchQd, DBaseColumnsAreReadAndWrittenInPlace)
{
    auto p = fremdProjekt(kDateiTypDBase, {{"QSO_DATE", 'D', 8, ""}, {"CALL", 'C', 10, ""}});
    auto r = std::make_unique<TLogbuchQd>();
    // A dBase row has no length byte. Byte 0 is the deletion mark, the date fills bytes 1 to 8 and
    // the call 9 to 18. The xyz behind them belongs to no column and shows whether a store writes
    // too far.
    std::memcpy(r->LB, "*20240305DL1ABC    xyz", 22);
    EXPECT_EQ(lies(*p, *r, 0), QString());
    EXPECT_EQ(feld(*p, *r, 2), QStringLiteral("DL1ABC"));
    EXPECT_EQ(feld(*p, *r, 1), QStringLiteral("05.03.2024"));

    EXPECT_TRUE(setze(*p, *r, 2, QStringLiteral("OE3XYZ;1")));
    // The value is filled with blanks to the full width of 10. Without them the end of a longer
    // old call would stay in the column.
    EXPECT_EQ(QByteArray(r->LB + 9, 13), QByteArray("OE3XYZ,1  xyz"));
    EXPECT_TRUE(setze(*p, *r, 1, QStringLiteral("17.11.1999")));
    EXPECT_EQ(QByteArray(r->LB, 9), QByteArray("*19991117"));
    EXPECT_EQ(r->LB[0], '*');

    // A column beyond the block is refused.
    auto breit = fremdProjekt(kDateiTypDBase, {});
    // Column n starts at byte 1 + (n - 1) * 255. Column 31 therefore ends at 7905 and fits, column
    // 32 would end at 8160, and column 53 is not defined.
    for (int k = 0; k < 52; ++k)
        breit->LL.DBBlock[k].anz = 255;
    const QByteArray vorher = bild(*r);
    EXPECT_TRUE(setze(*breit, *r, 31, QStringLiteral("x"))) << "ends at byte 7905";
    EXPECT_FALSE(setze(*breit, *r, 32, QStringLiteral("x")));
    EXPECT_FALSE(setze(*breit, *r, 53, QStringLiteral("x")));
    EXPECT_EQ(feld(*breit, *r, 32), QString());
    // The image was taken before the store into column 31, so a difference shows that this store
    // really wrote.
    EXPECT_NE(bild(*r), vorher);
}

TEST(LogbuchQd, TextLinePackingsSplitTheirColumns)
{
    auto p = fremdProjekt(kDateiTypTrenn, {});
    p->LL.Trennz = ';';
    auto r = std::make_unique<TLogbuchQd>();
    // The length byte 4 is followed by a line with a separator at its end. That gives an empty
    // third column, and a fourth that does not exist reads as empty too.
    std::memcpy(r->LB,
                "\x04"
                "a;b;",
                5);
    const char *erwartet[] = {"a", "b", "", ""};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(feld(*p, *r, i), QString::fromLatin1(erwartet[i - 1])) << i;
    EXPECT_FALSE(setze(*p, *r, 1, QStringLiteral("x"))) << "text lines are not written";

    // A long line: its used length beyond the block is clamped to the block.
    auto lang = fremdProjekt(kDateiTypTrennLang15, {});
    lang->LL.Trennz = ',';
    std::memset(r->LB, 'x', sizeof r->LB);
    // The long packing has no length byte, so the first column starts at byte 0. With the comma at
    // byte 3, the second column runs from 4 to the end of the block: 8000 - 4 = 7996 characters.
    r->LB[3] = ',';
    r->LBLaenge = 9000;
    EXPECT_EQ(feld(*lang, *r, 1), QStringLiteral("xxx"));
    EXPECT_EQ(feld(*lang, *r, 2), QString(7996, QLatin1Char('x')));

    auto fest = fremdProjekt(kDateiTypFest, {{"CALL", 'C', 6, ""}, {"RST", 'C', 3, ""}});
    std::memset(r->LB, 0, sizeof r->LB);
    std::memcpy(r->LB,
                "\x09"
                "DL1AB 599",
                10);
    EXPECT_EQ(feld(*fest, *r, 1), QStringLiteral("DL1AB"));
    EXPECT_EQ(feld(*fest, *r, 2), QStringLiteral("599"));
}

// A text line past 255 bytes keeps 255 in its length byte and runs to the used length; a
// record whose length byte is not full, or whose used length goes no further, is read by its
// length byte alone.
TEST(LogbuchQd, LongTextLinesRunToTheUsedLength)
{
    // 5 + 1 + 300 + 1 + 3 = 310 characters. The length byte can only say 255, so the last column
    // is reached through the used length alone.
    const QByteArray zeile = "DL1AB;" + QByteArray(300, 'y') + ";599";
    const QByteArray satz = textZeilenSatz(zeile);
    ASSERT_EQ(satz.size(), zeile.size() + 1);
    EXPECT_EQ(uint8_t(satz[0]), 255);
    // A line too long for the block is cut so that it fills the block exactly, with the length
    // byte included.
    EXPECT_EQ(textZeilenSatz(QByteArray(9000, 'x')).size(), kLBGroesse);
    EXPECT_EQ(textZeilenSatz("a;b"), QByteArray("\x03"
                                                "a;b"));

    auto p = fremdProjekt(kDateiTypTrenn, {});
    p->LL.Trennz = ';';
    auto r = std::make_unique<TLogbuchQd>();
    std::memcpy(r->LB, satz.constData(), size_t(satz.size()));
    r->LBLaenge = int32_t(satz.size());
    EXPECT_EQ(textZeilenLaenge(*r), satz.size());
    EXPECT_EQ(feld(*p, *r, 3), QStringLiteral("599"));
    EXPECT_EQ(feld(*p, *r, 2).size(), 300);
    // a line of exactly 255 bytes, and a short one behind a larger used length
    r->LBLaenge = 256;
    // A used length of 256 is the length byte plus 255 characters. "DL1AB;" takes 6 of them, which
    // leaves 249 of the y.
    EXPECT_EQ(feld(*p, *r, 2).size(), 249);
    EXPECT_EQ(feld(*p, *r, 3), QString());
    r->LB[0] = 5;
    r->LBLaenge = 400;
    // A length byte of 5 is not full, so it decides alone: 5 + 1 = 6, whatever the used length
    // says.
    EXPECT_EQ(textZeilenLaenge(*r), 6);
    EXPECT_EQ(feld(*p, *r, 1), QStringLiteral("DL1AB"));

    // fixed width: a last column up to the end of the line reads past byte 255
    auto fest = fremdProjekt(kDateiTypFest, {{"CALL", 'C', 250, ""}, {"REST", 'C', 255, ""}});
    // The line has 453 characters, but the two columns together ask for 505. The last one must
    // stop at the end of the line and return 203 characters.
    const QByteArray f = QByteArray(250, 'c') + "abc" + QByteArray(200, 'd');
    const QByteArray fs = textZeilenSatz(f);
    std::memcpy(r->LB, fs.constData(), size_t(fs.size()));
    r->LBLaenge = int32_t(fs.size());
    EXPECT_EQ(feld(*fest, *r, 2), QStringLiteral("abc") + QString(200, QLatin1Char('d')));
}

// Reading many columns of one row splits it once; every change of the row or of the project's
// packing must still give the columns of what is stored now.
TEST(LogbuchQd, DelimitedRowReadsFollowChangesOfRowAndPacking)
{
    auto p = fremdProjekt(kDateiTypTrennLang, {});
    p->LL.Trennz = ';';
    p->LL.TextZeichen = '"';
    auto a = std::make_unique<TLogbuchQd>();
    auto b = std::make_unique<TLogbuchQd>();
    // Writes a row of the long packing, where the used length alone marks the end. The block is
    // cleared first, so a shorter row keeps nothing of the one before.
    auto zeile = [](TLogbuchQd &r, const char *z) {
        std::memset(r.LB, 0, sizeof r.LB);
        r.LBLaenge = int32_t(std::strlen(z));
        std::memcpy(r.LB, z, size_t(r.LBLaenge));
    };
    zeile(*a, "DL1AB;\"x;y\";599");
    zeile(*b, "OK1XY;z;579");
    // The cases switch between two records. A split that is kept for the next read must not be
    // used for the other record.
    struct Fall
    {
        TLogbuchQd *r;
        int i;
        const char *erwartet;
    };
    // alternating records and columns
    for (const Fall &f : std::initializer_list<Fall>{{a.get(), 1, "DL1AB"},
                                                     {a.get(), 2, "x;y"},
                                                     {b.get(), 2, "z"},
                                                     {a.get(), 3, "599"},
                                                     {b.get(), 3, "579"},
                                                     {b.get(), 4, ""}})
        EXPECT_EQ(feld(*p, *f.r, f.i), QString::fromLatin1(f.erwartet)) << f.i;

    // the same record changed in place, also to a row of the same length
    EXPECT_EQ(feld(*p, *a, 1), QStringLiteral("DL1AB"));
    // Address and length of the row stay the same and only one letter differs, so neither is
    // enough to tell whether an earlier split still holds.
    zeile(*a, "DL1AC;\"x;y\";599");
    EXPECT_EQ(feld(*p, *a, 1), QStringLiteral("DL1AC"));
    // Here only the used length changes and the bytes stay. The row now ends after DL1AC, so a
    // second column no longer exists.
    a->LBLaenge = 5;
    EXPECT_EQ(feld(*p, *a, 1), QStringLiteral("DL1AC"));
    EXPECT_EQ(feld(*p, *a, 2), QString());
    zeile(*a, "DL1AC;\"x;y\";599");

    // the same bytes under another qualifier, separator or packing
    p->LL.TextZeichen = 0;
    // Without a qualifier the quotes are ordinary characters, and the semicolon between them
    // separates columns.
    EXPECT_EQ(feld(*p, *a, 2), QStringLiteral("\"x"));
    EXPECT_EQ(feld(*p, *a, 3), QStringLiteral("y\""));
    p->LL.Trennz = ',';
    EXPECT_EQ(feld(*p, *a, 1), QStringLiteral("DL1AC;\"x;y\";599"));
    auto kurz = fremdProjekt(kDateiTypTrenn, {});
    kurz->LL.Trennz = ';';
    // Overwrites the first six bytes of "OK1XY;z;579" and leaves the used length of 11. The short
    // packing reads five characters behind the length byte. The long one goes on into the old
    // bytes, where z and a semicolon follow the 1.
    std::memcpy(b->LB,
                "\x05"
                "K1A;1",
                6);
    EXPECT_EQ(feld(*kurz, *b, 1), QStringLiteral("K1A"));
    EXPECT_EQ(feld(*kurz, *b, 2), QStringLiteral("1"));
    p->LL.Trennz = ';';
    EXPECT_EQ(feld(*p, *b, 2), QStringLiteral("1z")) << "the long packing reads its whole length";
}

// Real48 keeps the exponent plus 129 in byte 0 and the fraction behind it, lowest byte first, with
// the sign in the top bit of byte 5. For -3.5 = -1.75 * 2^1 the exponent byte is 130 = 0x82. The
// fraction 0.75 gives 0x60 in byte 5, and the sign makes it 0xE0.
TEST(LogbuchQd, Real48EncodesAndDecodesHandWorkedBytes)
{
    struct
    {
        double wert;
        uint8_t bytes[6];
    } faelle[] = {
        {0.0, {0, 0, 0, 0, 0, 0}},
        {-3.5, {0x82, 0, 0, 0, 0, 0xE0}},
        {1e6, {0x94, 0, 0, 0, 0x24, 0x74}},
        // 14.074 = 1.75925 * 2^3; the 39-bit fraction 0.75925 * 2^39 rounds to 0x612F1A9FBE.
        {14.074, {0x84, 0xBE, 0x9F, 0x1A, 0x2F, 0x61}},
    };
    for (const auto &f : faelle) {
        uint8_t b[6];
        qdprojects::doubleToReal48(f.wert, b);
        EXPECT_EQ(QByteArray(reinterpret_cast<char *>(b), 6),
                  QByteArray(reinterpret_cast<const char *>(f.bytes), 6))
            << f.wert;
        // The comparison needs a tolerance because 14.074 has no exact binary form and the
        // fraction is rounded to 39 bits.
        EXPECT_NEAR(qdprojects::real48ToDouble(f.bytes), f.wert, 1e-9) << f.wert;
    }
}

TEST(LogbuchQd, OlderProgramRecordFieldsAndItsBandAndMode)
{
    auto p = fremdProjekt(kDateiTypOvadexAlt, {});
    p->LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX"));
    // The column of the older layout for a few global columns.
    p->GlobCNr2Feldindex = [](int32_t g) {
        // Stores below use the column of the older layout and reads use the global number. The
        // call goes in as column 1 and comes back as global column 2, while the date goes in as 2
        // and comes back as 1.
        switch (g) {
        case 1:
            return 2;
        case 2:
            return 1;
        case 16:
            return 5;
        case 18:
            return 4;
        case 41:
            return 12;
        default:
            return 0;
        }
    };
    auto r = std::make_unique<TLogbuchQd>();
    auto z = std::make_unique<TLogBuchZ2000>();
    const TQSOSatz s{r.get(), z.get()};
    EXPECT_TRUE(LbSetFeld(*p, s, 1, QStringLiteral("W1ABCDEFGHIJKLMNOP")));
    EXPECT_TRUE(LbSetFeld(*p, s, 2, QStringLiteral("05.03.2024")));
    EXPECT_TRUE(LbSetFeld(*p, s, 3, QStringLiteral("07:05")));
    EXPECT_TRUE(LbSetFeld(*p, s, 4, QStringLiteral("14.074")));
    EXPECT_TRUE(LbSetFeld(*p, s, 5, QStringLiteral("SSB")));
    EXPECT_TRUE(LbSetFeld(*p, s, 12, QStringLiteral("3.5")));
    EXPECT_TRUE(LbSetFeld(*p, s, 23, QStringLiteral("Ja")));
    EXPECT_FALSE(LbSetFeld(*p, s, 44, QStringLiteral("07:05:00")));
    EXPECT_FALSE(LbSetFeld(*p, s, 9, QStringLiteral("x"))) << "no field for column 9";

    // The 18 characters of the call are cut to the 14 that the field holds.
    EXPECT_EQ(z->amCall.len, 14);
    EXPECT_EQ(z->amDatum, oDates().DMYtoDate(5, 3, 2024));
    // The time is kept as seconds since midnight, here 25500.
    EXPECT_EQ(z->amUTCf, 7 * 3600 + 5 * 60);
    EXPECT_EQ(z->amQSL_w, 'J');
    const uint8_t f1[6] = {0x84, 0xBE, 0x9F, 0x1A, 0x2F, 0x61};
    EXPECT_EQ(std::memcmp(z->amFreq1_r48, f1, 6), 0);

    EXPECT_EQ(LbGetFeld(*p, s, 2, false), QStringLiteral("W1ABCDEFGHIJKL"));
    EXPECT_EQ(LbGetFeld(*p, s, 1, false), QStringLiteral("05.03.2024"));
    // The frequency was stored with a point and reads back with a comma.
    EXPECT_EQ(LbGetFeld(*p, s, 18, false), QStringLiteral("14,074"));
    // The mapping gives 0 for global column 44, so this text does not come from a column of its
    // own but from the stored time.
    EXPECT_EQ(LbGetFeld(*p, s, 44, false), QStringLiteral("07:05:00"));
    // Band and mode of the old record: column 40 is the band of the second frequency, not
    // that of the first; the code of its mode.
    EXPECT_EQ(LbGetFeld(*p, s, 40, false), oBaender().Freq2BandName(3.5, eBandnameMitFrageZeichen));
    EXPECT_NE(LbGetFeld(*p, s, 40, false),
              oBaender().Freq2BandName(14.074, eBandnameMitFrageZeichen));
    EXPECT_EQ(LbGetFeld(*p, s, 14, false), QString(oModi().GetModeCode(QStringLiteral("SSB"))));
    // Without a second frequency there is no second band.
    EXPECT_TRUE(LbSetFeld(*p, s, 12, QString()));
    EXPECT_EQ(LbGetFeld(*p, s, 40, false), QString());

    // The file type alone does not open this layout. Under another program name the same record
    // refuses stores and reads as empty, although the call is still in it.
    p->LL.Logbuchprogramm.setStr(QStringLiteral("ANDERES"));
    EXPECT_FALSE(LbSetFeld(*p, s, 1, QStringLiteral("X")));
    EXPECT_EQ(LbGetFeld(*p, s, 2, false), QString());
}

TEST(LogbuchQd, DerivedFieldsOfTheStandardLogbook)
{
    auto p = standardProjekt();
    auto r = std::make_unique<TLogbuchQd>();
    r->autore = 4711;
    // The stored text is ignored when reading: column 59 shows the record's own number from
    // autore, aligned to the right in six characters.
    setze(*p, *r, 59, QStringLiteral("99"));
    EXPECT_EQ(lies(*p, *r, 59), QStringLiteral("  4711"));

    // Without a stored time, time on reads as midnight in both forms.
    EXPECT_EQ(lies(*p, *r, 28), QStringLiteral("00:00"));
    EXPECT_EQ(lies(*p, *r, 44), QStringLiteral("00:00:00"));
    struct
    {
        // Column 28 brings the time into the form hh:mm, so 7:05:00 gives 07:05. Column 44 returns
        // the text as stored and only adds the colon to four bare digits, so 1234 becomes 12:34.
        const char *feld44, *g28, *g44;
    } zeiten[] = {
        {"7:05:00", "07:05", "7:05:00"},
        {"07:05:00", "07:05", "07:05:00"},
        {"7:05", "07:05", "7:05"},
        {"1234", "12:34", "12:34"},
    };
    for (const auto &z : zeiten) {
        setze(*p, *r, 44, QString::fromLatin1(z.feld44));
        EXPECT_EQ(lies(*p, *r, 28), QString::fromLatin1(z.g28)) << z.feld44;
        EXPECT_EQ(lies(*p, *r, 44), QString::fromLatin1(z.g44)) << z.feld44;
    }

    setze(*p, *r, 68, QStringLiteral("0"));
    // A zero reads as six blanks and not as a number, which keeps the width of the column.
    EXPECT_EQ(lies(*p, *r, 68), QStringLiteral("      "));
    setze(*p, *r, 68, QStringLiteral("1234"));
    EXPECT_EQ(lies(*p, *r, 68), QStringLiteral("  1234"));

    setze(*p, *r, 18, QStringLiteral("14.074"));
    const QString band = oBaender().Freq2BandName(14.074, eBandnameMitFrageZeichen);
    // Columns 17 and 15 were not stored. The band name follows from the frequency in column 18,
    // and the code follows from that name.
    EXPECT_EQ(lies(*p, *r, 17), band);
    EXPECT_EQ(lies(*p, *r, 15), QString(oBaender().BandName2Code(band)));
    setze(*p, *r, 16, QStringLiteral("CW"));
    EXPECT_EQ(lies(*p, *r, 14), QString(oModi().GetModeCode(QStringLiteral("CW"))));
    setze(*p, *r, 41, QStringLiteral("3.6"));
    EXPECT_EQ(lies(*p, *r, 40), oBaender().Freq2BandName(3.6, eBandnameMitFrageZeichen));
    EXPECT_EQ(lies(*p, *r, 37), QStringLiteral("00:00"));
}

// QSOFeldText is a second way to the same text as QSOFeldFormat with an empty format, and callers
// may use either. The test compares the two with each other instead of with fixed texts, so a
// change to one of them must be made in the other.
TEST(LogbuchQd, PlainFieldTextMatchesTheUnformattedFieldInEachPacking)
{
    auto std_ = standardProjekt();
    auto eig = fremdProjekt(kDateiTypEigene, {{"DATUM", 'D', 8, ""},
                                              {"TAG", 'C', 8, "01.02.99"},
                                              {"BETRAG", 'N', 6, "999.99"},
                                              {"ZEIT", 'T', 5, "hh:mm"},
                                              {"NAME", 'C', 10, ""}});
    auto r = std::make_unique<TLogbuchQd>();
    const TQSOSatz s{r.get(), nullptr};
    const struct
    {
        // The values include a date that does not exist, blanks around and alone, a character
        // outside ASCII and times in two forms, where two readers are most likely to differ.
        int index;
        const char *wert;
    } standardFelder[] = {
        {1, "05.03.2024"}, {1, "31.02.2024"}, {2, " DL1ABC "}, {19, "M\xfcller"},
        {29, "   "},       {44, "1234"},      {44, "7:05:00"}, {18, "14.074"},
    };
    for (const auto &f : standardFelder) {
        ASSERT_TRUE(setze(*std_, *r, f.index, QString::fromLatin1(f.wert))) << f.wert;
        EXPECT_EQ(QSOFeldText(*std_, s, f.index, false), feld(*std_, *r, f.index)) << f.wert;
    }
    EXPECT_EQ(QSOFeldText(*std_, s, 77, false), feld(*std_, *r, 77));

    ASSERT_TRUE(setze(*eig, *r, 1, QStringLiteral("05.03.2024")));
    ASSERT_TRUE(setze(*eig, *r, 2, QStringLiteral("05.03.2024")));
    ASSERT_TRUE(setze(*eig, *r, 3, QStringLiteral("12.5")));
    ASSERT_TRUE(setze(*eig, *r, 4, QStringLiteral("07:05")));
    ASSERT_TRUE(setze(*eig, *r, 5, QStringLiteral(" ")));
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(QSOFeldText(*eig, s, i, false), feld(*eig, *r, i)) << i;

    // The formatted read still hands out the day number of a standard date.
    ASSERT_TRUE(setze(*std_, *r, 1, QStringLiteral("05.03.2024")));
    // Both start with values that the call has to change, so an output that was not written is
    // noticed.
    bool istDatum = false;
    int32_t tag = 0;
    QSOFeldFormat(*std_, s, 1, QString(), false, istDatum, tag);
    EXPECT_TRUE(istDatum);
    EXPECT_EQ(tag, oDates().DMYtoDate(5, 3, 2024));
}

TEST(LogbuchQd, CountyCodeAndNameDeriveFromEachOther)
{
    TQSODienste &d = qsoDienste();
    // The county services are replaced by small functions that know one county. The returned
    // objects are kept in variables so that they live until the end of the test.
    const auto ersatzCountyName = d.CountyName.scoped([](const QString &kz) {
        return kz == QLatin1String("NY0047") ? QStringLiteral("KINGS") : QString();
    });
    const auto ersatzCountyKZ = d.CountyKZ.scoped([](const QString &state, const QString &county) {
        return state == QLatin1String("NY") && county == QLatin1String("KINGS")
                   ? QStringLiteral("NY0047")
                   : QString();
    });
    auto p = standardProjekt();
    // These two tell the project in which columns state and county stand, and the stores below use
    // the same numbers.
    p->LL.StateNr = 8;
    p->LL.CountyNr = 9;
    auto r = std::make_unique<TLogbuchQd>();
    setze(*p, *r, 50, QStringLiteral("NY0047"));
    EXPECT_EQ(lies(*p, *r, 9), QStringLiteral("KINGS"));
    setze(*p, *r, 50, QStringLiteral("XX9999"));
    EXPECT_EQ(lies(*p, *r, 9), QStringLiteral("XX9999")) << "an unknown code shows itself";

    // The code is cleared first, so that column 50 has to be worked out from state and county.
    setze(*p, *r, 50, QString());
    setze(*p, *r, 8, QStringLiteral("NY"));
    setze(*p, *r, 9, QStringLiteral("KINGS"));
    EXPECT_EQ(lies(*p, *r, 50), QStringLiteral("NY0047"));
    setze(*p, *r, 9, QStringLiteral("QUEENS"));
    // A name that is not found gives no code at all, while an unknown code above is shown in place
    // of the name.
    EXPECT_EQ(lies(*p, *r, 50), QString());
}

TEST(LogbuchQd, ForeignLogCallTimesAndDxcc)
{
    TQSODienste &d = qsoDienste();
    const auto ersatzADIFNr2DXCC = d.ADIFNr2DXCC.scoped([](const QString &nr) {
        return nr == QLatin1String("230") ? QStringLiteral("DL") : QString();
    });
    auto p = fremdProjekt(kDateiTypDBase, {{"CALL", 'C', 6, ""},
                                           {"CALLPREFIX", 'C', 2, ""},
                                           {"SUFFIX", 'C', 2, ""},
                                           {"DXCC", 'C', 3, ""}});
    // Only the call and the DXCC column are mapped. Prefix and suffix have no entry here, yet they
    // appear in the call that is read.
    p->GlobCNr2Feldindex = [](int32_t g) { return g == 2 ? 1 : g == 3 ? 4 : 0; };
    auto r = std::make_unique<TLogbuchQd>();
    // Byte 0 is the deletion mark, then come the columns of 6, 2, 2 and 3 bytes: DL1AB, F, P and
    // 230. The parts of the call are joined with slashes, and the number is turned into DL by the
    // service above.
    std::memcpy(r->LB, " DL1AB F P 230", 14);
    EXPECT_EQ(lies(*p, *r, 2), QStringLiteral("F/DL1AB/P"));
    EXPECT_EQ(lies(*p, *r, 3), QStringLiteral("DL"));

    // A log without time columns has no time on; time off falls back to midnight.
    EXPECT_EQ(lies(*p, *r, 28), QString());
    EXPECT_EQ(lies(*p, *r, 44), QString());
    EXPECT_EQ(lies(*p, *r, 37), QStringLiteral("00:00"));

    auto z = fremdProjekt(kDateiTypDBase, {{"TIME_ON_H", 'C', 2, ""}, {"TIME_ON_M", 'C', 2, ""}});
    // Hour and minute are single digits followed by a blank. Each must be filled to two digits to
    // give 07:05.
    std::memcpy(r->LB, " 7 5 ", 5);
    EXPECT_EQ(lies(*z, *r, 28), QStringLiteral("07:05"));
    EXPECT_EQ(lies(*z, *r, 44), QStringLiteral("07:05:00"));
}

TEST(LogbuchQd, ContextOfAProjectRowReadsItsColumns)
{
    qddata::startSetups();
    {
        // The inner block makes the project row go out of scope before stopSetups is called.
        TdbProject row(eProjectProject, 0, eTreiberSQLite);
        TLLogbuch LL;
        ASSERT_TRUE(row.getLL_(LL));
        LL.DateiTyp = kDateiTypTrenn;
        LL.Trennz = ',';
        LL.DBBlock[0].s.setStr(QStringLiteral("QSO_DATE"));
        LL.DBBlock[1].s.setStr(QStringLiteral("CALL"));
        LL.DBBlock[2].s.setStr(QStringLiteral("QSL_RCVD"));
        LL.RufZNr = 2;
        row.setLL(LL);

        const TQSOProjekt p = QSOProjektAus(row);
        EXPECT_EQ(p.DateiTyp(), kDateiTypTrenn);
        EXPECT_EQ(p.Name, row.Name());
        // The mapping copied into the context is compared with that of the row for numbers 1 to
        // 100. The numbers 0 and 101 lie just outside and must give 0.
        for (int g = 0; g <= 101; ++g)
            EXPECT_EQ(p.Feldindex(g), g >= 1 && g <= 100 ? row.GlobCNr2Feldindex(g) : 0) << g;
        // The reads below rely on these positions, so the test stops here if the column names were
        // not recognised.
        ASSERT_EQ(p.Feldindex(2), 2);
        ASSERT_EQ(p.Feldindex(12), 3);

        auto r = std::make_unique<TLogbuchQd>();
        // The line has 8 + 1 + 6 + 1 + 1 = 17 characters, 0x11. The literal is split because the 2
        // of the date would otherwise join the escape.
        const QByteArray zeile("\x11"
                               "20240305,DL1ABC,Y");
        std::memcpy(r->LB, zeile.constData(), size_t(zeile.size()));
        EXPECT_EQ(lies(p, *r, 2), QStringLiteral("DL1ABC"));
        EXPECT_EQ(lies(p, *r, 12), QStringLiteral("Y"));
    }
    qddata::stopSetups();
}

namespace {

// The county services as the program installs them, on a small county table.
class LogbuchQdCountyTabelle : public qdtest::TableLayerTest
{
protected:
    // The base class must be set up first, then the services are installed and the databases
    // opened, before a row can be written. The table is cleared so that it holds a single county
    // and lookups have one possible hit.
    void SetUp() override
    {
        TableLayerTest::SetUp();
        qdqso::startDatUSStateCounty();
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
        TdbUSStateCounty c(eUSCounty, eTreiberSQLite);
        ASSERT_TRUE(c.mitopendb);
        c.Clear();
        c.SetState(QStringLiteral("NY"));
        c.SetCounty(QStringLiteral("KINGS"));
        c.SetKZ(QStringLiteral("NY0047"));
        ASSERT_TRUE(c.Add(eDBAddStd));
    }

    // Goes back in the opposite order: databases closed, services stopped, and the base class
    // last.
    void TearDown() override
    {
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
        qdqso::stopDatUSStateCounty();
        TableLayerTest::TearDown();
    }
};

} // namespace

TEST_F(LogbuchQdCountyTabelle, CountyCodeAndNameFromTheCountyTable)
{
    auto p = standardProjekt();
    p->LL.StateNr = 8;
    p->LL.CountyNr = 9;
    auto r = std::make_unique<TLogbuchQd>();
    setze(*p, *r, 50, QStringLiteral("NY0047"));
    EXPECT_EQ(lies(*p, *r, 9), QStringLiteral("KINGS"));
    setze(*p, *r, 50, QString());
    setze(*p, *r, 8, QStringLiteral("NY"));
    // The table holds KINGS in capitals, so the search for a county name must ignore case.
    setze(*p, *r, 9, QStringLiteral("Kings"));
    EXPECT_EQ(lies(*p, *r, 50), QStringLiteral("NY0047"));

    // The older program's record stores the code of a state and county name.
    auto alt = fremdProjekt(kDateiTypOvadexAlt, {});
    alt->LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX"));
    auto z = std::make_unique<TLogBuchZ2000>();
    // The value is the state in two letters with the county name directly behind it. The field
    // keeps the code found in the table, not the text.
    EXPECT_TRUE(LbSetFeld(*alt, {r.get(), z.get()}, 25, QStringLiteral("NYKINGS")));
    EXPECT_EQ(z->amCountyKZ.str(), QStringLiteral("NY0047"));
    EXPECT_TRUE(LbSetFeld(*alt, {r.get(), z.get()}, 25, QStringLiteral("Kings")));
    EXPECT_FALSE(LbSetFeld(*alt, {r.get(), z.get()}, 25, QStringLiteral("NYQUEENS")));
    // The refused county before this line must leave the code that was stored earlier.
    EXPECT_EQ(z->amCountyKZ.str(), QStringLiteral("NY0047"));
}

TEST(TeileZeile, QualifiedFieldsKeepTheirSeparators)
{
    // A quote counts as qualifier only at the start of a field, so a"b keeps it. Inside a
    // qualified field a doubled quote stands for one, and text after the closing quote is
    // appended, so "abc"def gives abcdef. A quote that is never closed takes the rest of the line,
    // separators included. An empty line still gives one field, and a separator at the end adds an
    // empty one.
    struct
    {
        const char *zeile;
        char qualifier;
        QStringList felder;
    } faelle[] = {
        {"a;b;;c", '"', {"a", "b", "", "c"}},
        {"", '"', {""}},
        {";", '"', {"", ""}},
        {"a;", '"', {"a", ""}},
        {"\"x;y\";z", '"', {"x;y", "z"}},
        {"\"x\"\"y\";z", '"', {"x\"y", "z"}},
        {"\"abc\"def;g", '"', {"abcdef", "g"}},
        {"\"offen;x", '"', {"offen;x"}},
        {"a\"b;c", '"', {"a\"b", "c"}},
        {"\"\";\"\"\"\"", '"', {"", "\""}},
        {"x;\"y", '"', {"x", "y"}},
        {"\"a\"", '"', {"a"}},
        {"\"a;\"\"b\"\";c\";\"\";d", '"', {"a;\"b\";c", "", "d"}},
        {"a;\"b;c\"", 0, {"a", "\"b", "c\""}},
    };
    // Qualifier 0 is passed as a null QChar, which switches the handling of quotes off. The fields
    // are joined with a bar so that a failure prints both lists as readable text. No case may
    // therefore contain a bar itself.
    for (const auto &f : faelle)
        EXPECT_EQ(teileZeile(QString::fromLatin1(f.zeile), QLatin1Char(';'),
                             f.qualifier ? QChar(QLatin1Char(f.qualifier)) : QChar())
                      .join('|')
                      .toStdString(),
                  f.felder.join('|').toStdString())
            << f.zeile;
}

} // namespace LogbuchQd_test
