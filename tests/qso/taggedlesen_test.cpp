// Field reads of tagged records: odd, damaged and repeated entries, blanks at the ends of a
// value, and the same bytes read at another address or changed in place.
#include "qso/LogbuchQd.h"
#include "qso/Baender.h"
#include "qso/standardprojekt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace taggedlesen_test {

using namespace qdqso;

namespace {

using qdtest::standardProjekt;

// A record of raw entry bytes; laenge -1: the used length is the bytes given.
std::unique_ptr<TLogbuchQd> roh(const QByteArray &b, int laenge = -1)
{
    auto r = std::make_unique<TLogbuchQd>();
    // Nothing here checks the size, so b must fit into LB. The bytes behind it keep whatever the
    // new record holds.
    std::memcpy(r->LB, b.constData(), size_t(b.size()));
    // laenge sets the used length apart from the bytes: 0 hides them, 7 can end inside an entry,
    // kLBGroesse + 10 claims more than the block has.
    r->LBLaenge = laenge < 0 ? int(b.size()) : laenge;
    return r;
}

QByteArray eintrag(int tag, const QByteArray &wert)
{
    // The length byte counts itself and the tag: "DL1ABC" gives 8, 2 and the six characters, an
    // empty value gives 2 and the tag. As it is one byte, a value may have at most 253 bytes.
    return QByteArray(1, char(wert.size() + 2)) + char(tag) + wert;
}

QString lies(const TQSOProjekt &p, TLogbuchQd &r, int g)
{
    return LbGetFeld(p, TQSOSatz{&r, nullptr}, uint8_t(g), false);
}

struct Fall
{
    // Printed when an expectation fails, since one loop runs all records.
    const char *name;
    QByteArray bytes;
    int laenge;
    // Field, its text; nullopt: a null text.
    std::vector<std::pair<int, std::optional<QString>>> felder;
};

} // namespace

TEST(TaggedLesen, FieldsOfOddRecordsReadAsBefore)
{
    const auto p = standardProjekt();
    // Ends differ by field: 19 loses the blanks and the tab, 12 turns from a blank into an empty
    // text, 22 keeps its blank. The bytes 80 20 A0 of field 3 come back as euro sign, blank and
    // no-break space, as in Windows-1252.
    const QByteArray normal = eintrag(2, "DL1ABC") + eintrag(19, "  Hans \t") + eintrag(29, "x") +
                              eintrag(12, " ") + eintrag(13, "") + eintrag(22, " ") +
                              eintrag(3, "\x80 \xA0");
    // In the cut record field 19 takes bytes 0 to 2 and field 29 bytes 3 to 8, so a used length of
    // 7 ends inside the second entry and field 29 reads as absent. In the last record the codes
    // 01, 1F, 20 and 02 go from the ends, while 7F and the inner blank stay.
    const std::vector<Fall> faelle = {
        {"normal",
         normal,
         -1,
         {{2, "DL1ABC"},
          {19, "Hans"},
          {29, "x"},
          {12, ""},
          {13, ""},
          {22, " "},
          {3, QString::fromUtf8("\u20AC \u00A0")},
          {16, std::nullopt},
          {37, "00:00"},
          {150, std::nullopt}}},
        {"repeated tag: the first counts",
         eintrag(2, "ERST") + eintrag(19, "N") + eintrag(2, "ZWEIT"),
         -1,
         {{2, "ERST"}, {19, "N"}}},
        {"field at the end of the used length",
         eintrag(19, "N") + eintrag(29, "ende"),
         -1,
         {{29, "ende"}, {19, "N"}}},
        {"used length cuts the last entry",
         eintrag(19, "N") + eintrag(29, "ende"),
         7,
         {{19, "N"}, {29, std::nullopt}}},
        {"damaged entry: nothing behind it",
         eintrag(19, "N") + QByteArray("\x01\x1D", 2) + eintrag(2, "DL2X"),
         -1,
         {{19, "N"}, {2, std::nullopt}, {29, std::nullopt}}},
        {"zero length byte: nothing behind it",
         eintrag(19, "N") + QByteArray(2, '\0') + eintrag(2, "DL2X"),
         -1,
         {{19, "N"}, {2, std::nullopt}}},
        {"used length zero", normal, 0, {{2, std::nullopt}, {19, std::nullopt}}},
        {"used length past the block", eintrag(2, "DL3Y"), kLBGroesse + 10, {{2, "DL3Y"}}},
        {"control characters at both ends",
         eintrag(19, QByteArray("\x01\x1F"
                                "a b\x7F"
                                "\x20\x02",
                                8)),
         -1,
         {{19, QString::fromLatin1("a b\x7F")}}},
    };
    for (const Fall &f : faelle) {
        auto r = roh(f.bytes, f.laenge);
        for (const auto &[g, soll] : f.felder) {
            const QString ist = lies(*p, *r, g);
            if (soll) {
                EXPECT_EQ(ist, *soll) << f.name << " field " << g;
                // QString compares a null text equal to an empty one, so this line is what tells a
                // present but empty value from an absent one.
                EXPECT_FALSE(ist.isNull()) << f.name << " field " << g;
            } else {
                EXPECT_TRUE(ist.isNull()) << f.name << " field " << g << ": " << ist.toStdString();
            }
        }
    }
}

// Band (from the frequency when the band field is blank), time and distance: values at the
// edges of each rule, null where no value is.
TEST(TaggedLesen, BandTimeAndDistanceOfStandardRecords)
{
    const auto p = standardProjekt();
    // The expected name comes from the same band table, so the cases check which frequency reaches
    // it and not the band limits: "3.5.1" must count as 3.5, "abc" as 0.
    const auto band = [](double f) { return QString(oBaender().Freq2BandNameCode(f)); };
    // Only exactly four characters get a colon: " 1234" has five and comes back trimmed as "1234".
    // A distance is trimmed, then set right-aligned in six places; a lone "0" becomes six blanks,
    // but "00" stays visible.
    const std::vector<Fall> faelle = {
        {"band from the frequency",
         eintrag(18, "14.074"),
         -1,
         {{15, band(14.074)}, {44, "00:00:00"}, {68, "      "}}},
        {"blank band, frequency with comma and blanks",
         eintrag(15, " \t") + eintrag(18, " 7,074 "),
         -1,
         {{15, band(7.074)}}},
        {"frequency of two points", eintrag(18, "3.5.1"), -1, {{15, band(3.5)}}},
        {"no number", eintrag(18, "abc"), -1, {{15, band(0)}}},
        {"frequency blank in the code page", eintrag(18, "\xA0"), -1, {{15, std::nullopt}}},
        {"frequency blank", eintrag(18, "  "), -1, {{15, std::nullopt}}},
        {"neither band nor frequency", eintrag(2, "DL1ABC"), -1, {{15, std::nullopt}}},
        {"time of four digits", eintrag(44, "1234"), -1, {{44, "12:34"}}},
        {"four digits and a blank", eintrag(44, " 1234"), -1, {{44, "1234"}}},
        {"time with seconds", eintrag(44, "12:34:56 "), -1, {{44, "12:34:56"}}},
        {"time blank in the code page", eintrag(44, "\xA0"), -1, {{44, "00:00:00"}}},
        {"time empty", eintrag(44, ""), -1, {{44, "00:00:00"}}},
        {"distance", eintrag(68, " 123 "), -1, {{68, "   123"}}},
        {"distance zero", eintrag(68, " 0"), -1, {{68, "      "}}},
        {"distance 00", eintrag(68, "00"), -1, {{68, "    00"}}},
        {"distance in the code page", eintrag(68, "\x80"), -1, {{68, QString::fromUtf8("     \u20AC")}}},
    };
    for (const Fall &f : faelle) {
        auto r = roh(f.bytes, f.laenge);
        for (const auto &[g, soll] : f.felder) {
            const QString ist = lies(*p, *r, g);
            if (soll)
                EXPECT_EQ(ist, *soll) << f.name << " field " << g;
            else
                EXPECT_TRUE(ist.isNull()) << f.name << " field " << g << ": " << ist.toStdString();
        }
    }
}

TEST(TaggedLesen, AChangedRecordOrAnotherRecordIsReadAnew)
{
    const auto p = standardProjekt();
    auto a = roh(eintrag(2, "DL1AAA") + eintrag(19, "Anna"));
    auto b = roh(eintrag(19, "Bert") + eintrag(2, "DL1BBB"));
    // Reading the two records in turn, several times, would show a result remembered from one and
    // handed out for the other. Their fields also stand in opposite order, so an entry position
    // cannot be carried over either.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lies(*p, *a, 2), "DL1AAA");
        EXPECT_EQ(lies(*p, *b, 2), "DL1BBB");
        EXPECT_EQ(lies(*p, *a, 19), "Anna");
    }
    // Same address, same length, other bytes.
    a->LB[2] = 'X';
    // LB[0] is the length and LB[1] the tag, so LB[2] is the first character of the call.
    EXPECT_EQ(lies(*p, *a, 2), "XL1AAA");
    // A copy at another address, then a shorter used length.
    auto c = std::make_unique<TLogbuchQd>(*a);
    EXPECT_EQ(lies(*p, *c, 19), "Anna");
    // The first entry fills bytes 0 to 7, so a used length of 8 keeps field 2 and cuts off field
    // 19, although its bytes are still in the block.
    c->LBLaenge = 8;
    EXPECT_EQ(lies(*p, *c, 2), "XL1AAA");
    EXPECT_TRUE(lies(*p, *c, 19).isNull());
    // A value written through the codec is read back at once.
    ASSERT_TRUE(LbSetFeld(*p, TQSOSatz{c.get(), nullptr}, 19, QStringLiteral("Carl")));
    EXPECT_EQ(lies(*p, *c, 19), "Carl");
    // c is a copy with its own block, so the write leaves a as it was.
    EXPECT_EQ(lies(*p, *a, 19), "Anna");
}

} // namespace taggedlesen_test
