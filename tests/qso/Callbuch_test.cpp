/*
 * Checks how a call record packs its optional fields into one 2000-byte area. Each entry there is
 * a length byte, an id and the value in Windows-1252, and a separate field holds the used length.
 * The tests store, replace and remove values through the setters and compare the raw area with
 * bytes built by hand, so leftovers behind the used length show up too. Later tests start from
 * damaged lengths, or read index key texts from the raw bytes of a filled record.
 */
#include "qso/Callbuch.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>

namespace Callbuch_test {

namespace {

// Copies the whole record, so a comparison also covers the call sign and the used length and not
// just the tagged area.
QByteArray bytes(const TCallbuch &r)
{
    QByteArray b(sizeof r, '\0');
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

// Takes the full area whatever the used length says. A setter that shortens an entry but leaves
// old bytes behind it fails the comparison.
QByteArray flaeche(const TCallbuch &r)
{
    return QByteArray(reinterpret_cast<const char *>(r.cbDaten), kCallDatenLaenge);
}

QByteArray flaeche(const CallDat &r)
{
    return QByteArray(reinterpret_cast<const char *>(r.cDaten), kCallDatenLaenge);
}

// One tagged entry: length byte, id, value.
QByteArray eintrag(uint8_t id, const QByteArray &wert)
{
    // The length byte counts itself and the id, so "Hans" gives 6. A byte ends at 255, which is
    // why a value can have at most 253 bytes.
    return char(wert.size() + 2) + QByteArray(1, char(id)) + wert;
}

// The whole area holding exactly these entries, zeros behind.
QByteArray erwartet(const QByteArray &eintraege)
{
    return eintraege + QByteArray(kCallDatenLaenge - eintraege.size(), '\0');
}

// A call-book record filled to a used length of 1995: ids 1 to 7 with 253 characters
// each, id 8 with 208.
TCallbuch fast1995()
{
    // Seven entries of 255 bytes make 1785 and the last one adds 210, which leaves 5 bytes free.
    // Each id has its own letter, b to h and then z, so a value read from the wrong entry is
    // noticed.
    TCallbuch r;
    for (uint8_t id = 1; id <= 7; ++id)
        EXPECT_TRUE(CallbuchSetFeld(id, QString(253, QLatin1Char('a' + id)), r));
    EXPECT_TRUE(CallbuchSetFeld(8, QString(208, QLatin1Char('z')), r));
    EXPECT_EQ(int32_t(r.CBLaenge), 1995);
    return r;
}

TEST(Callbuch, StoreReplaceRemoveKeepTheAreaByteExact)
{
    CallDat r;
    ASSERT_TRUE(CallDatSetFeld(5, QStringLiteral("Hans"), r));
    EXPECT_EQ(int32_t(r.CDLaenge), 6);
    EXPECT_EQ(flaeche(r), erwartet(eintrag(5, "Hans")));

    ASSERT_TRUE(CallDatSetFeld(7, QStringLiteral("A01"), r));
    ASSERT_TRUE(CallDatSetFeld(26, QStringLiteral("Berlin"), r));
    EXPECT_EQ(int32_t(r.CDLaenge), 6 + 5 + 8);
    EXPECT_EQ(flaeche(r), erwartet(eintrag(5, "Hans") + eintrag(7, "A01") + eintrag(26, "Berlin")));

    // A longer value keeps its place; the entries behind it move back.
    ASSERT_TRUE(CallDatSetFeld(5, QStringLiteral("Johannes"), r));
    EXPECT_EQ(flaeche(r),
              erwartet(eintrag(5, "Johannes") + eintrag(7, "A01") + eintrag(26, "Berlin")));
    // A shorter one in the middle: the rest moves up and zeros stay behind.
    ASSERT_TRUE(CallDatSetFeld(7, QStringLiteral("B"), r));
    EXPECT_EQ(flaeche(r),
              erwartet(eintrag(5, "Johannes") + eintrag(7, "B") + eintrag(26, "Berlin")));
    // Johannes takes 8 + 2 bytes, B takes 1 + 2 and Berlin 6 + 2.
    EXPECT_EQ(int32_t(r.CDLaenge), 10 + 3 + 8);

    // Removing the first entry moves the rest to the front.
    ASSERT_TRUE(CallDatSetFeld(5, QString(), r));
    EXPECT_EQ(flaeche(r), erwartet(eintrag(7, "B") + eintrag(26, "Berlin")));
    EXPECT_EQ(int32_t(r.CDLaenge), 11);
    EXPECT_EQ(CallDatGetFeld(5, r), QString());
    EXPECT_EQ(CallDatGetFeld(7, r), "B");
    EXPECT_EQ(CallDatGetFeld(26, r), "Berlin");

    // Removing the last one and then the only one.
    ASSERT_TRUE(CallDatSetFeld(26, QStringLiteral("   "), r));
    // Three blanks are trimmed to nothing, and an empty value removes the entry instead of storing
    // one without text.
    EXPECT_EQ(flaeche(r), erwartet(eintrag(7, "B")));
    ASSERT_TRUE(CallDatSetFeld(7, QString(), r));
    EXPECT_EQ(int32_t(r.CDLaenge), 0);
    EXPECT_EQ(flaeche(r), erwartet(QByteArray()));
}

TEST(Callbuch, RemovingAFieldWithoutEntryChangesNoByte)
{
    TCallbuch r;
    r.cbCALL.setStr(QStringLiteral("DL1ABC"));
    ASSERT_TRUE(CallbuchSetFeld(4, QStringLiteral("Hans"), r));
    const QByteArray vorher = bytes(r);
    // Removing what is not there counts as success, so the result does not tell whether an entry
    // existed.
    EXPECT_TRUE(CallbuchSetFeld(6, QString(), r));
    EXPECT_TRUE(CallbuchSetFeld(6, QStringLiteral(" \t "), r));
    EXPECT_EQ(bytes(r), vorher);
}

TEST(Callbuch, ValuesAreTrimmedCommaSeparatedAndCutTo253)
{
    // In the last case the literal is split before the e, because e is a hexadecimal digit and
    // would otherwise become part of the escape in front of it.
    struct
    {
        QString ein;
        QByteArray gespeichert; // Windows-1252
        QString gelesen;
    } faelle[] = {
        {QStringLiteral("  a;b  "), "a,b", QStringLiteral("a,b")},
        {QString(300, QLatin1Char('x')), QByteArray(253, 'x'), QString(253, QLatin1Char('x'))},
        {QString(253, QLatin1Char('y')), QByteArray(253, 'y'), QString(253, QLatin1Char('y'))},
        {QStringLiteral("M\u00fcller;Stra\u00dfe"),
         "M\xFCller,Stra\xDF"
         "e",
         QStringLiteral("M\u00fcller,Stra\u00dfe")},
    };
    for (const auto &f : faelle) {
        TCallbuch r;
        ASSERT_TRUE(CallbuchSetFeld(17, f.ein, r)) << qPrintable(f.ein);
        EXPECT_EQ(flaeche(r), erwartet(eintrag(17, f.gespeichert))) << qPrintable(f.ein);
        EXPECT_EQ(int32_t(r.CBLaenge), f.gespeichert.size() + 2);
        EXPECT_EQ(CallbuchGetFeld(17, r), f.gelesen);
    }
    TCallbuch r;
    CallbuchSetFeld(17, QString(300, QLatin1Char('x')), r);
    EXPECT_EQ(uint8_t(r.cbDaten[0]), 255);
}

TEST(Callbuch, AValueThatWouldPassTheAreaIsRefusedOneThatFitsExactlyIsStored)
{
    TCallbuch r = fast1995();
    const QByteArray voll = bytes(r);

    // 1995 + 4 + 2 = 2001: refused, nothing changes.
    EXPECT_FALSE(CallbuchSetFeld(9, QStringLiteral("abcd"), r));
    EXPECT_EQ(bytes(r), voll);
    // A longer value for an existing entry that would pass 2000 bytes is refused too.
    EXPECT_FALSE(CallbuchSetFeld(8, QString(214, QLatin1Char('q')), r));
    // The new entry would need 216 bytes in place of 210, so 1995 + 6 = 2001. The old entry has to
    // survive the refusal, so it must not be taken out before the size is known to fit.
    EXPECT_EQ(bytes(r), voll);
    EXPECT_EQ(CallbuchGetFeld(8, r), QString(208, QLatin1Char('z')));

    // 1995 + 3 + 2 = 2000: stored, and it reads back.
    ASSERT_TRUE(CallbuchSetFeld(9, QStringLiteral("abc"), r));
    EXPECT_EQ(int32_t(r.CBLaenge), 2000);
    EXPECT_EQ(CallbuchGetFeld(9, r), "abc");
    EXPECT_EQ(flaeche(r).right(5), eintrag(9, "abc"));
    for (uint8_t id = 1; id <= 7; ++id)
        EXPECT_EQ(CallbuchGetFeld(id, r), QString(253, QLatin1Char('a' + id))) << int(id);

    // The entry that ends at the area's last byte can be replaced and removed.
    ASSERT_TRUE(CallbuchSetFeld(9, QStringLiteral("xy"), r));
    EXPECT_EQ(int32_t(r.CBLaenge), 1999);
    EXPECT_EQ(CallbuchGetFeld(9, r), "xy");
    ASSERT_TRUE(CallbuchSetFeld(9, QStringLiteral("xyz"), r));
    ASSERT_TRUE(CallbuchSetFeld(9, QString(), r));
    // Equality with the first image means the removal also zeroed the five freed bytes at the end
    // of the area.
    EXPECT_EQ(bytes(r), voll);
    // An id behind a full area is looked for without refusal.
    ASSERT_TRUE(CallbuchSetFeld(9, QStringLiteral("abc"), r));
    EXPECT_TRUE(CallbuchSetFeld(10, QString(), r));
    EXPECT_EQ(int32_t(r.CBLaenge), 2000);
}

TEST(Callbuch, DamagedAreasReadEmptyAndStoreSafely)
{
    // No used length: every id is empty, even with bytes in the area.
    CallDat leer;
    std::memcpy(leer.cDaten, eintrag(5, "Hans").constData(), 6);
    // The counter is an int because a uint8_t could never reach 256 and the loop would not end.
    for (int id = 0; id < 256; ++id)
        EXPECT_TRUE(CallDatGetFeld(uint8_t(id), leer).isEmpty()) << id;

    // A chain that leads past the used length ends the search.
    CallDat kurz;
    const QByteArray zwei = eintrag(5, "Hans") + eintrag(7, "A01");
    std::memcpy(kurz.cDaten, zwei.constData(), size_t(zwei.size()));
    // Hans occupies bytes 0 to 5. The next entry starts at 6 with length 5 and would end at 11,
    // behind the used length of 8.
    kurz.CDLaenge = 8;
    EXPECT_EQ(CallDatGetFeld(5, kurz), "Hans");
    EXPECT_TRUE(CallDatGetFeld(7, kurz).isEmpty());

    // A used length above 2000 is taken as 2000.
    TCallbuch gross = fast1995();
    gross.CBLaenge = 70000;
    EXPECT_EQ(CallbuchGetFeld(8, gross), QString(208, QLatin1Char('z')));
    EXPECT_FALSE(CallbuchSetFeld(9, QStringLiteral("abcdef"), gross));
    // Unlike the other refusals this one changes the record: the used length of 70000 has been
    // brought down to 2000.
    EXPECT_EQ(int32_t(gross.CBLaenge), 2000);

    // A negative used length counts as an empty area.
    TCallbuch neg;
    neg.cbCALL.setStr(QStringLiteral("DL1ABC"));
    neg.CBLaenge = -7;
    ASSERT_TRUE(CallbuchSetFeld(4, QStringLiteral("Hans"), neg));
    EXPECT_EQ(int32_t(neg.CBLaenge), 6);
    EXPECT_EQ(flaeche(neg), erwartet(eintrag(4, "Hans")));
    EXPECT_EQ(neg.cbCALL.str(), "DL1ABC");
}

// The key is day and month in four characters. A date without a year gets leading zeros, so 12.5.
// gives 1205, while 12.5.1960 is taken by position and gives "125.". The date 01.01.1600 counts as
// no birthday and gives blanks, but 00.01.1600 does not.
TEST(Callbuch, BirthdayKey)
{
    struct
    {
        const char *datum;
        const char *key;
    } faelle[] = {
        {"24.12.1960", "2412"}, {"12.5.", "1205"},      {"1.12.", "0112"},
        {"12.5.1960", "125."},  {"01.01.1600", "    "}, {"2000", "    "},
        {"", "    "},           {"00.01.1600", "0001"}, {"7", "7   "},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(CallGebDatumKey(QLatin1String(f.datum)), QLatin1String(f.key)) << f.datum;
}

TEST(Callbuch, IsamKeyTexts)
{
    CallDat hg;
    hg.CALL.setStr(QStringLiteral("DL1ABC"));
    CallDatSetFeld(1, QStringLiteral("1234567"), hg);
    CallDatSetFeld(6, QStringLiteral("42"), hg);
    CallDatSetFeld(11, QStringLiteral("01.12.1950"), hg);
    CallDatSetFeld(25, QStringLiteral("m10"), hg);
    QByteArray hgBytes(sizeof hg, '\0');
    std::memcpy(hgBytes.data(), &hg, sizeof hg);
    const auto *p = reinterpret_cast<const uint8_t *>(hgBytes.constData());
    EXPECT_EQ(ToDatCall::keyCallDat(p, 1), "DL1ABC    ");
    EXPECT_EQ(ToDatCall::keyCallDat(p, 2), "12345");
    EXPECT_EQ(ToDatCall::keyCallDat(p, 3), "     ");
    // Key 6 is aligned to the right in five characters, while key 19 is filled with blanks on the
    // right up to ten.
    EXPECT_EQ(ToDatCall::keyCallDat(p, 6), "   42");
    EXPECT_EQ(ToDatCall::keyCallDat(p, 15), "0112");
    EXPECT_EQ(ToDatCall::keyCallDat(p, 19), "m10       ");
    EXPECT_TRUE(ToDatCall::keyCallDat(p, 20).isEmpty());

    TCallbuch cb;
    cb.cbCALL.setStr(QStringLiteral("DL1ABCDEFGHIJ"));
    CallbuchSetFeld(4, QStringLiteral("Hans-Friedrich von Hohenstein"), cb);
    CallbuchSetFeld(5, QStringLiteral("123456"), cb);
    CallbuchSetFeld(6, QStringLiteral("A01"), cb);
    CallbuchSetFeld(35, QStringLiteral("x"), cb);
    QByteArray cbBytes(sizeof cb, '\0');
    std::memcpy(cbBytes.data(), &cb, sizeof cb);
    const auto *q = reinterpret_cast<const uint8_t *>(cbBytes.constData());
    EXPECT_EQ(ToDatCall::keyCallbuch(q, 1), "DL1ABCDEFG");
    EXPECT_EQ(ToDatCall::keyCallbuch(q, 5), "Hans-Friedrich von H");
    EXPECT_EQ(ToDatCall::keyCallbuch(q, 6), "1234");
    // Key 7 joins two parts of fixed width: field 6 filled up to 8 characters, then the first 10
    // of the call sign.
    EXPECT_EQ(ToDatCall::keyCallbuch(q, 7), "A01     DL1ABCDEFG");
    EXPECT_EQ(ToDatCall::keyCallbuch(q, 18), "x     ");
    EXPECT_TRUE(ToDatCall::keyCallbuch(q, 0).isEmpty());
}

} // namespace

} // namespace Callbuch_test
