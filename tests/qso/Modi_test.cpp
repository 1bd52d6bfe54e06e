/*
 * Checks how ToModi turns mode names, one-letter codes, frequencies and signal reports into one
 * another. Tables of inputs and expected results are run through its methods, and most loops
 * stream the input into the failure message so that a broken row can be found. Tests that merely
 * read use the instance behind oModi(); those that rename a text or add extra names build their
 * own ToModi, so their changes stay out of the other tests. Inside such a test the order of calls
 * counts, because later lookups rely on names added earlier.
 */
#include "qso/Modi.h"

#include <gtest/gtest.h>

namespace Modi_test {

namespace {
QChar C(char c)
{
    return QLatin1Char(c);
}
} // namespace

TEST(Modi, CatalogueCodesAndGroups)
{
    ToModi &o = oModi();
    EXPECT_EQ(o.alleModi(), QStringLiteral("abcdefghijklm"));
    EXPECT_EQ(o.alleModiDigital(), QStringLiteral("efghilm"));
    EXPECT_EQ(o.GetMaxModeCode(), C('m'));
    // Index and code must be inverse over the whole catalogue. alleModi() has thirteen letters, so
    // 0 and 14 lie just outside it: 0 doubles as the answer for an unknown code, and both give a
    // blank instead of a letter.
    for (int i = o.MinIndex(); i <= o.MaxIndex(); ++i)
        EXPECT_EQ(o.ModeCode2Index(o.Index2ModeCode(i)), i);
    EXPECT_EQ(o.ModeCode2Index(C('z')), 0);
    EXPECT_EQ(o.Index2ModeCode(0), C(' '));
    EXPECT_EQ(o.Index2ModeCode(14), C(' '));
    EXPECT_EQ(o.GetModeGruppe(C('z')), eModeGruppeNotDef);
    EXPECT_EQ(o.GetModeCode2string(C('z'), QString()), QString());
    EXPECT_EQ(o.GetModeCode2Cab(C('z')), QString());
    EXPECT_EQ(o.GetModeCode2Cab(C('j')), QStringLiteral("PH"));
    // 'k' belongs to the catalogue and still has no text here, so an empty result does not prove
    // that a code is unknown.
    EXPECT_EQ(o.GetModeCode2Cab(C('k')), QString());
    EXPECT_EQ(o.GetModeCode2Cab(C('d')), QStringLiteral("FM"));
    EXPECT_EQ(o.GetModeCode2Cab(C('e')), QStringLiteral("RY"));
    for (enumDXAwMode e : {eDXAWModeCW, eDXAWModePhone, eDXAWModeAndere, eDXawModeDigital})
        EXPECT_EQ(o.Char2DXAwMode(o.DXAwMode2Char(e)), e);
    // Mixed works one way: it is written as '0', but '0' reads back as eDXAwModeKeiner, so it
    // cannot join the round trip above.
    EXPECT_EQ(o.DXAwMode2Char(eDXAWModeMixed), C('0'));
    EXPECT_EQ(o.Char2DXAwMode(C('4')), eDXAWModeAndere);
    EXPECT_EQ(o.Char2DXAwMode(C('0')), eDXAwModeKeiner);
}

TEST(Modi, ModeTextsToCodes)
{
    ToModi &o = oModi();
    struct
    {
        const char *text;
        // A blank means no code. GetModeCode trims and ignores case, and even the unknown "XYZ"
        // ends at 'l', so in these rows it gives a blank just for empty or blank text.
        // GetModeCodeZ98 is stricter: "CW" gives 'a', but "cw" gives a blank.
        char code, z98;
    } cases[] = {
        {" usb ", 'b', ' '}, {"2xSSB", 'b', ' '},  {"J3E", 'b', 'b'},   {"a1a", 'a', ' '},
        {"CW", 'a', 'a'},    {"cw", 'a', ' '},     {"FT8", 'l', ' '},   {"HELL", 'l', ' '},
        {"XYZ", 'l', ' '},   {"SAT", 'k', 'k'},    {"", ' ', ' '},      {"   ", ' ', ' '},
        {"AMTOR", 'f', 'f'}, {"PACTOR", 'g', 'g'}, {"TOR", 'g', ' '},   {"SSTV", 'j', 'j'},
        {"ATV", 'i', 'i'},   {"FAX", 'h', 'h'},    {"G-TOR", 'e', ' '}, {"PR", 'm', ' '},
        {"RTTY", 'e', 'e'},  {"fm", 'd', ' '},     {"A3", 'c', 'c'},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(o.GetModeCode(QString::fromLatin1(c.text)), C(c.code)) << c.text;
        EXPECT_EQ(o.GetModeCodeZ98(QString::fromLatin1(c.text)), C(c.z98)) << c.text;
    }
    // The flag decides where FM counts: false puts it under Andere, true under Phone. SAT stays
    // under Andere even with true.
    EXPECT_EQ(o.GetModeCodeAward(QStringLiteral("FM"), false), eDXAWModeAndere);
    EXPECT_EQ(o.GetModeCodeAward(QStringLiteral("FM"), true), eDXAWModePhone);
    EXPECT_EQ(o.GetModeCodeAward(QStringLiteral("FT8"), true), eDXawModeDigital);
    EXPECT_EQ(o.GetModeCodeAward(QStringLiteral("SAT"), true), eDXAWModeAndere);
    EXPECT_EQ(o.GetModeCodeAward(QStringLiteral("CW"), true), eDXAWModeCW);
}

TEST(Modi, Texts)
{
    ToModi o;
    EXPECT_EQ(o.GetModeCode2string(C('e'), QString()), QStringLiteral("RTTY"));
    EXPECT_EQ(o.GetModeCode2string(C('k'), QString()), QStringLiteral("sonstige"));
    // The text for 'e' is a setting of the object: the same call that gave RTTY before must now
    // give FSK.
    o.setModeRTTY(QStringLiteral("FSK"));
    EXPECT_EQ(o.GetModeCode2string(C('e'), QString()), QStringLiteral("FSK"));
    // Frequencies are whole kHz given as text and must match exactly: 14074 is FT8, but 14075, one
    // kHz higher, names no mode.
    EXPECT_EQ(o.SpecialFreq2Modestring(QStringLiteral("14074")), QStringLiteral("FT8"));
    EXPECT_EQ(o.SpecialFreq2Modestring(QStringLiteral("14080")), QStringLiteral("FT4"));
    EXPECT_EQ(o.SpecialFreq2Modestring(QStringLiteral("14075")), QString());
    EXPECT_EQ(o.SpecialFreq2Modestring(QStringLiteral("0")), QString());
}

TEST(Modi, ModeAusFreq)
{
    ToModi &o = oModi();
    // Here the frequency is in MHz, and the mode follows from the band segment. A higher frequency
    // does not always move from CW towards RTTY: 21.1 gives RTTY, while 21.13 gives CW. An empty
    // want, as for 5.36 and 144.3, means that no mode is suggested.
    struct
    {
        const char *f, *want;
    } cases[] = {
        {"14.07", "RTTY"}, {"14.2", "SSB"},  {"14.05", "CW"}, {"5.36", ""},
        {"29.25", "RTTY"}, {"28.5", "SSB"},  {"29.6", "SSB"}, {"28.1", "CW"},
        {"21.1", "RTTY"},  {"21.13", "CW"},  {"21.3", "SSB"}, {"10.145", "RTTY"},
        {"10.12", "CW"},   {"1.84", "RTTY"}, {"144.3", ""},   {"3.7", "SSB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(o.ModeAusFreq(QString::fromLatin1(c.f)), QString::fromLatin1(c.want)) << c.f;
}

TEST(Modi, ExamplesAsOneTable)
{
    ToModi &o = oModi();
    // With contest set, the text may hold a report and a serial number, and just the report is
    // adapted to the mode: "599 001" becomes "59 001" for SSB and "-01 001" for FT8. Without a
    // blank, "599001" loses a single 9 and becomes "59001". The row "59 001" with FT8 comes back
    // unchanged, whereas "59" alone becomes "-01".
    struct
    {
        const char *in, *mode;
        bool contest;
        const char *want;
    } reports[] = {
        {"599", "SSB", false, "59"},
        {"59", "CW", false, "599"},
        {"599", "FT8", false, "-01"},
        {"-1", "FT8", false, "-1"},
        {"599 001", "SSB", true, "59 001"},
        {"59 001", "CW", true, "599 001"},
        // the contest number stays whole whatever the report's length
        {"-15 001", "SSB", true, "59 001"},
        {"-1 001", "SSB", true, "59 001"},
        {"-1 0012", "CW", true, "599 0012"},
        {"-01 001", "CW", true, "599 001"},
        {"599 001", "FT8", true, "-01 001"},
        {"59", "FT8", true, "-01"},
        {"599001", "SSB", true, "59001"},
        {"59 001", "FT8", true, "59 001"},
        // a blank before the report: the old report is " 599", not " 59"
        {" 599 001", "CW", true, "599 001"},
        {" 599 001", "RTTY", true, "599 001"},
        {" 599 001", "", true, "599 001"},
        {" 599 001", "XYZ", true, "599 001"},
        {" 59 001", "CW", true, "599 001"},
        {" 599 991", "CW", true, "599 991"},
    };
    for (const auto &r : reports) {
        // Mode59 rewrites its argument in place, so each row needs a fresh string.
        QString s = QString::fromLatin1(r.in);
        o.Mode59(s, QString::fromLatin1(r.mode), r.contest);
        EXPECT_EQ(s, QString::fromLatin1(r.want)) << r.in << " " << r.mode;
    }
    // The return value is the main mode and sub the finer name: "BPSK63" gives PSK with PSK63.
    // Both can be equal, as for JT44, and PSK2K is a mode of its own although it begins with PSK.
    struct
    {
        const char *in, *mode, *sub;
    } ersetzung[] = {
        {"usb", "SSB", "USB"},       {"PSK-31", "PSK", "PSK-31"},
        {"BPSK63", "PSK", "PSK63"},  {"PACTOR II", "PAC", "PAC2"},
        {"JT44", "JT44", "JT44"},    {"G-TOR", "GTOR", "G-TOR"},
        {"ASCII", "RTTY", "ASCI"},   {"HELLSCHREIBER", "HELL", "HELL"},
        {"AMTOR", "TOR", "TOR"},     {"olivia 8/250", "OLIVIA", "OLIVIA 8/250"},
        {"PSK2K", "PSK2K", "PSK2K"}, {"PACKET", "PKT", "PACKET"},
    };
    for (const auto &e : ersetzung) {
        // Declared inside the loop so that a submode left by the previous row cannot satisfy the
        // check.
        QString sub;
        EXPECT_EQ(o.ModeErsetzung(QString::fromLatin1(e.in), sub), QString::fromLatin1(e.mode))
            << e.in;
        EXPECT_EQ(sub, QString::fromLatin1(e.sub)) << e.in;
    }
}

TEST(Modi, InModeAndExtraNamesShareSlots)
{
    ToModi o;
    EXPECT_TRUE(o.InMode(QStringLiteral("SSB"), QStringLiteral("LSB")));
    EXPECT_TRUE(o.InMode(QStringLiteral("LSB"), QStringLiteral("SSB")));
    EXPECT_FALSE(o.InMode(QStringLiteral("CW"), QStringLiteral("SSB")));
    // Case and the part after the slash do not matter here. In the next check an empty second
    // argument matches even the unknown XYZ.
    EXPECT_TRUE(o.InMode(QStringLiteral("CW/QRP"), QStringLiteral("cw")));
    EXPECT_TRUE(o.InMode(QStringLiteral("XYZ"), QString()));
    EXPECT_FALSE(o.InMode(QStringLiteral("CW"), QStringLiteral("QRSS")));
    // QRSS matches CW only after this call, so the check just before it must still fail. The name
    // goes into the slot of code 'a' and therefore does not match SSB.
    o.ModeHinzufuegen(QStringLiteral("QRSS"), QStringLiteral("CW"));
    EXPECT_EQ(o.GetModiZus(ToModi::zusSlot(C('a'))), QStringLiteral("QRSS"));
    EXPECT_TRUE(o.InMode(QStringLiteral("CW"), QStringLiteral("QRSS")));
    EXPECT_FALSE(o.InMode(QStringLiteral("SSB"), QStringLiteral("QRSS")));
    o.ModeHinzufuegen(QStringLiteral("DIGU"), QStringLiteral("SSB"));
    EXPECT_TRUE(o.InMode(QStringLiteral("SSB"), QStringLiteral("DIGU")));
    EXPECT_EQ(o.GetModiZusTab(0), QStringLiteral("CW"));
    // Extra names follow the entries at 0 to 12, so the first one added gets 13 and the second 14,
    // in the order of the two calls above.
    EXPECT_EQ(o.GetModiZusTab(13), QStringLiteral("QRSS"));
    EXPECT_EQ(o.GetModiZusTab(14), QStringLiteral("DIGU"));

    o.ClearModiZusTab();
    o.AddModiZusTab(QStringLiteral("A"));
    // A repeated name takes no new place, so position 1 is still empty. The loop then fills
    // positions 1 to 19 with M1 to M19, which makes twenty entries, and one more name must not
    // displace the last of them.
    o.AddModiZusTab(QStringLiteral("A"));
    EXPECT_EQ(o.GetModiZusTab(1), QString());
    for (int i = 1; i < 20; ++i)
        o.AddModiZusTab(QStringLiteral("M%1").arg(i));
    o.AddModiZusTab(QStringLiteral("EXTRA"));
    EXPECT_EQ(o.GetModiZusTab(19), QStringLiteral("M19"));

    o.AddEinzelModiAlt(QStringLiteral("FT8"));
    o.AddEinzelModiAlt(QStringLiteral("FT8"));
    // The second FT8 is not counted. Positions start at 0, so with one entry 1 is already past the
    // end and gives empty text.
    EXPECT_EQ(o.AnzEinzelModiAlt(), 1);
    EXPECT_EQ(o.GetEinzelModiAlt(1), QString());
}

TEST(Modi, ImportNamesAreAdifValues)
{
    // ADIF Mode and Submode enumeration values
    const QStringList modes = {
        "AM",     "ARDOP",   "ATV",  "CHIP",  "CLO",    "CONTESTI", "CW",     "DIGITALVOICE",
        "DOMINO", "DYNAMIC", "FAX",  "FM",    "FSK441", "FT8",      "HELL",   "ISCAT",
        "JT4",    "JT6M",    "JT9",  "JT44",  "JT65",   "MFSK",     "MSK144", "MT63",
        "OLIVIA", "OPERA",   "PAC",  "PAX",   "PKT",    "PSK",      "PSK2K",  "Q15",
        "QRA64",  "ROS",     "RTTY", "RTTYM", "SSB",    "SSTV",     "T10",    "THOR",
        "THRB",   "TOR",     "V4",   "VOI",   "WINMOR", "WSPR"};
    // A rule that sets a further submode needs its value in this list or in modes, otherwise the
    // last check fails for the names it covers. "PACTOR II", for example, passes through PAC2.
    const QStringList submodes = {"USB", "LSB", "ASCI", "PAC2", "PAC3", "PSK63", "PSK125"};
    ToModi &o = oModi();
    for (const char *in :
         {"usb",        "LSB",          "PCW",      "PACKET", "ASCII",   "PACTOR", "PACTOR II",
          "PACTOR III", "PAX2",         "BPSK31",   "BPSK63", "PSK125F", "Q15X25", "THROB",
          "THRBX",      "AMTOR",        "AMTORFEC", "GTOR",   "ROS-EME", "HFSK",   "JT65A",
          "JT9-1",      "OLIVIA 8/250", "DOMINOEX", "CHIP64", "ISCAT-A", "MFSK16", "JSO",
          "PHONE",      "A1",           "QPSK",     "SIM31",  "PSK-31"}) {
        QString sub;
        const QString m = o.ModeErsetzung(QString::fromLatin1(in), sub);
        EXPECT_TRUE(modes.contains(m)) << in << " -> " << qPrintable(m);
        // a submode the rules set is an ADIF value; otherwise it keeps the imported text
        EXPECT_TRUE(submodes.contains(sub) || modes.contains(sub) ||
                    sub == QString::fromLatin1(in).toUpper())
            << in << " -> " << qPrintable(sub);
    }
}

} // namespace Modi_test
