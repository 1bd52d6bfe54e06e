/*
 * Translates between the mode texts of a log, one-letter mode codes and the classes that awards
 * and signal reports work with. The constructor copies a constant table into the catalogue; from
 * then on GetModeCode turns a text into a letter, GetModeGruppe turns the letter into a group, and
 * the award class and the two-letter abbreviation follow from that group. Groups, configurable
 * names and lists of extra names are state of the shared object, so a setter changes later results
 * for all its callers. Frequency lookups, report rewriting and the normalising of imported modes
 * stand beside this path.
 */
#include "qso/Modi.h"

#include "base/Sprache.h"
#include "base/oStrings.h"
#include "qso/Baender.h"
#include "qso/QSOIntern.h"

#include <cmath>
#include <initializer_list>

using namespace qdqso::intern;

namespace {

// One catalogue row as a constant. Lookups read the VX3Mode copy, so a row gives only the starting
// state.
struct ModeConst
{
    char code;
    const char *name;
    enumModeGruppe gruppe;
    // Copied to wNamen, but GetModeCode, GetModeCodeZ98 and InMode compare with literal lists of
    // their own: an alias added here alone is not recognised by them. A list must fit the 30
    // entries of wNamen; the longest, for RTTY, has 8.
    std::initializer_list<const char *> namen;
    uint8_t gruppe_;
};

// The order is a contract: codes run from a to m without a gap, so row 0 is mode index 1 and
// zusSlot can compute a slot as code minus 'a'. Inserting or moving a row shifts indices and
// slots, and the count 13 is repeated in loops, range checks and array sizes.
const ModeConst kModi[13] = {
    {'a', "CW", eModeGruppeCW, {"A1A", "A1"}, 1},
    {'b', "SSB", eModeGruppePhone, {"USB", "J3E", "LSB"}, 2},
    {'c', "AM", eModeGruppePhone, {"A3E", "A3"}, 2},
    {'d', "FM", eModeGruppeFM, {"F3E", "F3"}, 3},
    {'e',
     "RTTY",
     eModeGruppeDigi,
     {"MFSK", "FSK", "WSJT", "FSK441", "MT63", "RY", "OLIVIA", "JT65"},
     4},
    {'f', "AMTOR", eModeGruppeDigi, {}, 4},
    {'g', "PACTOR", eModeGruppeDigi, {"TOR"}, 0},
    {'h', "FAX", eModeGruppeDigi, {"HELL"}, 0},
    {'i', "ATV", eModeGruppeDigi, {}, 0},
    {'j', "SSTV", eModeGruppePhone, {}, 0},
    {'k', "sonstige", eModeGruppeSonst, {}, 5},
    {'l', "PSK", eModeGruppeDigi, {"PSK31", "PSK-31"}, 0},
    {'m', "PKT", eModeGruppeDigi, {"PACKET", "PR"}, 0},
};

// Seeds the name table when ModeHinzufuegen finds it empty. These 13 entries leave 7 of the 20
// slots for added names. The last one is PACKET, where the catalogue row and GetModeCode2string
// say PKT.
const char *const kModiZusTabDefault[] = {"CW",       "SSB",    "AM",    "FM",  "RTTY",
                                          "AMTOR",    "PACTOR", "FAX",   "ATV", "SSTV",
                                          "sonstige", "PSK",    "PACKET"};

// The comparison is exact and case-sensitive, so a caller that wants tolerance trims and
// upper-cases s first.
bool isIn(const QString &s, std::initializer_list<const char *> list)
{
    for (const char *p : list)
        if (s == QLatin1String(p))
            return true;
    return false;
}

bool startsWith(const QString &s, const char *p)
{
    return s.startsWith(QLatin1String(p));
}

} // namespace

// The RTTY default is a comma-separated list, the other five are single names. GetModeCode2string
// and ModeHinzufuegen look for the comma to tell the two forms apart.
ToModi::ToModi()
    : sModeRTTY(QStringLiteral("RTTY, HELL, MFSK, FSK, WSJT, FSK441, MT63, RY")),
      sModeAMTOR(QStringLiteral("AMTOR")), sModePactor(QStringLiteral("PACTOR")),
      sModeSSTV(QStringLiteral("SSTV")), sModeATV(QStringLiteral("ATV")),
      sModeFAX(QStringLiteral("FAX"))
{
    for (int i = 0; i < 13; ++i) {
        const ModeConst &k = kModi[i];
        VX3Mode &m = arrModi[i];
        m.code = QLatin1Char(k.code);
        m.Name = QString::fromLatin1(k.name);
        m.Gruppe = k.gruppe;
        m.Gruppe_ = k.gruppe_;
        int j = 0;
        for (const char *n : k.namen)
            m.wNamen[j++] = QString::fromLatin1(n);
    }
}

// The result is 1-based, which leaves 0 for an unknown code: 'a' gives 1, 'm' gives 13, 'A' gives
// 0. Callers that subtract 1 to reach the array must test for 0 first.
int ToModi::ModeCode2Index(QChar mc) const
{
    for (int i = 0; i < 13; ++i)
        if (arrModi[i].code == mc)
            return i + 1;
    return 0;
}

QChar ToModi::Index2ModeCode(int i) const
{
    if (i < 1 || i > 13)
        return kBlank;
    return arrModi[i - 1].code;
}

QString ToModi::alleModi() const
{
    QString s;
    for (const VX3Mode &m : arrModi)
        s += m.code;
    return s;
}

// Follows the current groups, not the constant table. At the start the result is "efghilm": ATV
// (i) counts as digital, SSTV (j) as phone.
QString ToModi::alleModiDigital() const
{
    QString s;
    for (const VX3Mode &m : arrModi)
        if (m.Gruppe == eModeGruppeDigi)
            s += m.code;
    return s;
}

enumModeGruppe ToModi::GetModeGruppe(QChar c) const
{
    const int i = ModeCode2Index(c);
    return i == 0 ? eModeGruppeNotDef : arrModi[i - 1].Gruppe;
}

// Ignores an unknown code. The award class, the text of GetModeCode2Cab and alleModiDigital change
// along with the group.
void ToModi::SetModeGruppe(QChar c, enumModeGruppe e)
{
    const int i = ModeCode2Index(c);
    if (i != 0)
        arrModi[i - 1].Gruppe = e;
}

// Empty input gives kBlank, but a text that no list knows falls back to 'l', the PSK row, which is
// how FT8 or HELL come to count as digital. The literal lists are tried before the configured
// names.
QChar ToModi::GetModeCode(const QString &Mode) const
{
    QString s = oStrings().FastUpperCase(oStrings().trim(Mode));
    if (s.isEmpty())
        return kBlank;
    // "2XSSB" is looked up as "SSB" and gives 'b'.
    if (s.startsWith(QStringLiteral("2X")))
        s = s.mid(2, 255);
    QChar c;
    if (isIn(s, {"CW", "A1A", "A1"}))
        c = QLatin1Char('a');
    else if (isIn(s, {"SSB", "PHONE", "VOICE", "USB", "J3E", "LSB"}))
        c = QLatin1Char('b');
    else if (isIn(s, {"AM", "A3E", "A3"}))
        c = QLatin1Char('c');
    else if (isIn(s, {"FM", "F3E", "F3"}))
        c = QLatin1Char('d');
    else if (isIn(s, {"RTTY", "RY", "CLOVER", "G-TOR", "WINMOR", "ROS", "WSPR"}))
        c = QLatin1Char('e');
    else if (s == QStringLiteral("TOR"))
        c = QLatin1Char('g');
    else if (s == QStringLiteral("SAT"))
        c = QLatin1Char('k');
    else if (isIn(s, {"PSK",     "PSK31", "PSK-31",   "PSK63",        "PSK125", "BPSK31", "BPSK63",
                      "BPSK125", "DSTAR", "DMR",      "JT6M",         "QPSK",   "AGSM",   "AMTOR",
                      "APCO25",  "C4FM",  "DIGITALV", "DIGITALVOICE", "FREEDV", "D4C",    "FSK31",
                      "JT4",     "JT65",  "JT9",      "MSK",          "THROB"}))
        c = QLatin1Char('l');
    else if (isIn(s, {"PACKET", "PKT", "PR"}))
        c = QLatin1Char('m');
    // From here on there is no else chain: each match overwrites the code found so far, so a
    // configured name beats the lists and the last match wins. AMTOR also stands in the 'l' list
    // and becomes 'f' only while sModeAMTOR equals it. Since s is in upper case, a configured name
    // must be stored in upper case to match.
    if (s == sModeAMTOR)
        c = QLatin1Char('f');
    if (s == sModePactor)
        c = QLatin1Char('g');
    if (s == sModeFAX)
        c = QLatin1Char('h');
    if (s == sModeATV)
        c = QLatin1Char('i');
    if (s == sModeSSTV)
        c = QLatin1Char('j');
    if (c.isNull())
        c = QLatin1Char('l');
    return c;
}

// Stricter than GetModeCode: no upper-casing, no 2X prefix, no configured names, and kBlank
// instead of 'l' for an unknown text. "FT8" gives kBlank here, and the codes l and m are not
// produced.
QChar ToModi::GetModeCodeZ98(const QString &mode) const
{
    const QString s = oStrings().trim(mode);
    if (isIn(s, {"CW", "A1A", "A1"}))
        return QLatin1Char('a');
    if (isIn(s, {"SSB", "USB", "J3E", "LSB"}))
        return QLatin1Char('b');
    if (isIn(s, {"AM", "A3E", "A3"}))
        return QLatin1Char('c');
    if (isIn(s, {"FM", "F3E", "F3"}))
        return QLatin1Char('d');
    const char *single[][2] = {{"RTTY", "e"}, {"AMTOR", "f"}, {"PACTOR", "g"}, {"FAX", "h"},
                               {"ATV", "i"},  {"SSTV", "j"},  {"SAT", "k"}};
    for (const auto &p : single)
        if (s == QLatin1String(p[0]))
            return QLatin1Char(p[1][0]);
    return kBlank;
}

// Goes through GetModeCode and GetModeGruppe, so with the starting groups an unknown, non-empty
// text ends up digital. DXCC_DLD moves FM from eDXAWModeAndere to eDXAWModePhone and switches on
// the name tests at the end.
enumDXAwMode ToModi::GetModeCodeAward(const QString &mode, bool DXCC_DLD) const
{
    enumDXAwMode r;
    switch (GetModeGruppe(GetModeCode(mode))) {
    case eModeGruppeCW:
        r = eDXAWModeCW;
        break;
    case eModeGruppeFM:
        r = DXCC_DLD ? eDXAWModePhone : eDXAWModeAndere;
        break;
    case eModeGruppePhone:
        r = eDXAWModePhone;
        break;
    case eModeGruppeDigi:
        r = eDXawModeDigital;
        break;
    default:
        r = eDXAWModeAndere;
    }
    // With the starting groups these names are digital already, through the 'l' fallback; the
    // tests keep them digital after SetModeGruppe has moved 'l' elsewhere. The loop matches
    // prefixes, so "JT" covers JT65 and JT9.
    if (DXCC_DLD) {
        const QString t = oStrings().trim(mode);
        if (isIn(t, {"HELL", "MFSK", "FSK", "WSJT", "FSK441", "MT63", "THROB", "RTTYM", "OLIVIA",
                     "CONTESTIA", "ISCAT"}))
            r = eDXawModeDigital;
        for (const char *p : {"VARA", "FT4", "FT8", "PSK", "BPSK", "QPSK", "FSK", "MFSK", "JT"})
            if (startsWith(mode, p))
                r = eDXawModeDigital;
    }
    return r;
}

// Not fully reversible: eDXAWModeMixed and eDXAwModeKeiner both become '0', which Char2DXAwMode
// reads as eDXAwModeKeiner.
QChar ToModi::DXAwMode2Char(enumDXAwMode e) const
{
    switch (e) {
    case eDXAWModeCW:
        return QLatin1Char('2');
    case eDXAWModePhone:
        return QLatin1Char('1');
    case eDXAWModeAndere:
        return QLatin1Char('9');
    case eDXawModeDigital:
        return QLatin1Char('3');
    default:
        return QLatin1Char('0');
    }
}

enumDXAwMode ToModi::Char2DXAwMode(QChar c) const
{
    switch (c.unicode()) {
    case '1':
        return eDXAWModePhone;
    case '2':
        return eDXAWModeCW;
    case '3':
        return eDXawModeDigital;
    // Accepted on reading as a second sign for this class; DXAwMode2Char writes only '9'.
    case '4':
    case '9':
        return eDXAWModeAndere;
    default:
        return eDXAwModeKeiner;
    }
}

// Codes f to j give their configured names, and the second argument has no effect. An unknown code
// gives a null string.
QString ToModi::GetModeCode2string(QChar mode, const QString &) const
{
    switch (mode.unicode()) {
    case 'a':
        return QStringLiteral("CW");
    case 'b':
        return QStringLiteral("SSB");
    case 'c':
        return QStringLiteral("AM");
    case 'd':
        return QStringLiteral("FM");
    case 'e':
        // A list cannot serve as one name, so it is shown as RTTY; a single configured name is
        // returned as it is.
        return sModeRTTY.contains(QLatin1Char(',')) ? QStringLiteral("RTTY") : sModeRTTY;
    case 'f':
        return sModeAMTOR;
    case 'g':
        return sModePactor;
    case 'h':
        return sModeFAX;
    case 'i':
        return sModeATV;
    case 'j':
        return sModeSSTV;
    case 'k':
        return Sprachtext(QStringLiteral("sonstige"));
    case 'l':
        return QStringLiteral("PSK");
    case 'm':
        return QStringLiteral("PKT");
    default:
        return QString();
    }
}

// Works by group, so several codes share a text: SSB, AM and SSTV give PH, PSK and PKT give RY.
// Groups without a case, such as that of code k, give a null string.
QString ToModi::GetModeCode2Cab(QChar c) const
{
    switch (GetModeGruppe(c)) {
    case eModeGruppeCW:
        return QStringLiteral("CW");
    case eModeGruppeFM:
        return QStringLiteral("FM");
    case eModeGruppePhone:
        return QStringLiteral("PH");
    case eModeGruppeDigi:
        return QStringLiteral("RY");
    default:
        return QString();
    }
}

// Text that is not a number gives a null string, as does a frequency that neither test accepts.
// Rounding comes first, so 14074.3 is tested as 14074. FT4 is asked before FT8 and wins where both
// would accept.
QString ToModi::SpecialFreq2Modestring(const QString &sfreq) const
{
    double f;
    try {
        f = std::nearbyint(oStrings().StrToFloat(sfreq));
    } catch (const EConvertError &) {
        return QString();
    }
    if (oBaender().TestFT4Freq(f))
        return QStringLiteral("FT4");
    if (oBaender().TestFT8Freq(f))
        return QStringLiteral("FT8");
    return QString();
}

// The band code selects the segments, and f picks the mode inside them; the rest of a listed band
// is CW. For band 'e', 14.05 gives CW, 14.08 the name of code e and 14.2 SSB.
QString ToModi::ModeAusFreq(const QString &Freq) const
{
    const double f = oStrings().Str2Double(Freq);
    const QChar band = oBaender().FreqS2Code(Freq);
    struct Seg
    {
        char band;
        double a, b, c;
    };
    // (a, b] digital, (b, c] SSB; a bound of 0 is absent.
    static const Seg kSegs[] = {
        {'a', 1.8379, 1.84, 2},       {'b', 3.5799, 3.6, 3.8},      {'c', 7.0349, 7.045, 7.2},
        {'d', 10.1399, 10.15, 0},     {'e', 14.069, 14.112, 14.35}, {'f', 18.1009, 18.11, 18.168},
        {'h', 24.919, 24.929, 24.99},
    };
    // The upper edge belongs to the range, the lower does not, so adjoining segments cannot both
    // match: 14.112 is still digital, just above it is SSB. A bound such as 7.0349 lies below the
    // round value so that 7.035 itself is inside.
    auto in = [f](double lo, double hi) { return lo < f && f <= hi; };
    QChar code;
    if (band == QLatin1Char('g')) {
        code = in(21.079, 21.12)   ? QLatin1Char('e')
               : in(21.149, 21.45) ? QLatin1Char('b')
                                   : QLatin1Char('a');
    } else if (band == QLatin1Char('i')) {
        // Has to be tested first, because (29.199, 29.3] lies inside the SSB range (28.2249, 29.3]
        // of the next test. 29.25 gives e, 28.5 gives b, and 29.4, between the ranges, gives a.
        if (in(29.199, 29.3))
            code = QLatin1Char('e');
        else if (in(28.2249, 29.3) || in(29.509, 29.7) || in(28.189, 28.225))
            code = QLatin1Char('b');
        else
            code = QLatin1Char('a');
    } else {
        for (const Seg &s : kSegs)
            if (band == QLatin1Char(s.band)) {
                code = QLatin1Char('a');
                if (s.a != 0 && in(s.a, s.b))
                    code = QLatin1Char('e');
                else if (s.c != 0 && in(s.b, s.c))
                    code = QLatin1Char('b');
            }
    }
    // Still null only for a band that is neither g nor i nor in the table.
    if (code.isNull())
        return QString();
    return GetModeCode2string(code, Freq);
}

void ToModi::AddEinzelModiAlt(const QString &s)
{
    if (!tsEinzelModi.contains(s))
        tsEinzelModi << s;
}

QString ToModi::GetEinzelModiAlt(int i) const
{
    return (i >= 0 && i < tsEinzelModi.size()) ? tsEinzelModi[i] : QString();
}

// Here i is 0-based, one less than the mode index: CW is 0, where Index2ModeCode wants 1.
QString ToModi::GetModiZus(int i) const
{
    return (i >= 0 && i < 13) ? arrModiZus[i] : QString();
}

void ToModi::AddModiZus(const QString &s, int i)
{
    if (i >= 0 && i < 13)
        arrModiZus[i] = s;
}

void ToModi::ClearModiZus()
{
    arrModiZus.fill(QString());
}

QString ToModi::GetModiZusTab(int i) const
{
    return (i >= 0 && i < 20) ? arrModiZusTab[i] : QString();
}

void ToModi::ClearModiZusTab()
{
    arrModiZusTab.fill(QString());
}

// Keeps the table free of duplicates and gaps: it fills from slot 0 and is otherwise only cleared
// as a whole, so the first empty slot ends the search. An empty s equals that slot and changes
// nothing. With 20 names present a new one is dropped.
void ToModi::AddModiZusTab(const QString &s)
{
    for (QString &slot : arrModiZusTab) {
        if (slot == s)
            return;
        if (slot.isEmpty()) {
            slot = s;
            return;
        }
    }
}

// Enters NeuerMode in two places: the comma-separated extra names of the mode that Gruppe names,
// and the flat name table. A Gruppe that matches no test leaves the extra names alone, but the
// table still receives the name.
void ToModi::ModeHinzufuegen(const QString &NeuerMode, const QString &Gruppe)
{
    if (NeuerMode.isEmpty())
        return;
    std::array<QString, 13> zus = arrModiZus;
    auto append = [&](char code) {
        QString &slot = zus[zusSlot(QLatin1Char(code))];
        // This is a substring test, so a slot holding "MSK144" already counts as holding "MSK".
        // InMode searches a slot in the same way.
        if (!slot.contains(NeuerMode))
            slot = slot.isEmpty() ? NeuerMode : slot + QStringLiteral(",") + NeuerMode;
    };
    if (Gruppe == QStringLiteral("CW"))
        append('a');
    if (Gruppe == QStringLiteral("SSB"))
        append('b');
    if (Gruppe == QStringLiteral("AM"))
        append('c');
    if (Gruppe == QStringLiteral("FM"))
        append('d');
    // While sModeRTTY is a list, plain "RTTY" cannot equal it and is accepted here; with a single
    // name the next test decides.
    if (Gruppe == QStringLiteral("RTTY") && sModeRTTY.contains(QLatin1Char(',')))
        append('e');
    if (Gruppe == sModeRTTY)
        append('e');
    if (Gruppe == sModeAMTOR)
        append('f');
    if (Gruppe == sModePactor)
        append('g');
    if (Gruppe == sModeFAX)
        append('h');
    if (Gruppe == sModeATV)
        append('i');
    if (Gruppe == sModeSSTV)
        append('j');
    ClearModiZus();
    arrModiZus = zus;

    // The names are saved before the table is cleared, then refilled through AddModiZusTab, which
    // drops duplicates. An empty table ends up with the 13 defaults plus NeuerMode, or just the 13
    // if it is one of them.
    QStringList list;
    for (const QString &s : arrModiZusTab)
        if (!s.isEmpty())
            list << s;
    if (list.isEmpty())
        for (const char *p : kModiZusTabDefault)
            list << QString::fromLatin1(p);
    list << NeuerMode;
    ClearModiZusTab();
    for (const QString &s : list)
        AddModiZusTab(s);
}

// Asks whether the text m2 belongs to the mode m1; an empty m2 sets no condition and gives true.
// CW, AM, FM and SSB accept fixed aliases and their extra names, an alias as m1 accepts its
// family, and other modes need equality.
bool ToModi::InMode(const QString &m1In, const QString &m2In) const
{
    if (m2In.isEmpty())
        return true;
    QString m1 = oStrings().AnsiUpperCase(oStrings().trim(m1In));
    const QString m2 = oStrings().AnsiUpperCase(oStrings().trim(m2In));
    // Only m1 is cut at the slash, so "SSB/FM" is compared as "SSB".
    const int slash = m1.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        m1 = m1.left(slash);
    if (m1 == m2)
        return true;
    auto extra = [&](char code) {
        return oStrings().AnsiUpperCase(arrModiZus[zusSlot(QLatin1Char(code))]).contains(m2);
    };
    if (m1 == QStringLiteral("CW"))
        return isIn(m2, {"A1A", "A1"}) || extra('a');
    if (m1 == QStringLiteral("AM"))
        return isIn(m2, {"A3E", "A3"}) || extra('c');
    if (m1 == QStringLiteral("FM"))
        return isIn(m2, {"F3E", "F3"}) || extra('d');
    if (m1 == QStringLiteral("SSB"))
        return isIn(m2, {"USB", "LSB", "J3E"}) || extra('b');
    struct P
    {
        const char *m1, *a, *b, *c;
    };
    // Each row lists the partners of an alias: USB accepts SSB, LSB and J3E. Extra names do not
    // count here. In rows with two partners c is null and has to be tested before use.
    static const P pairs[] = {
        {"A1A", "CW", "A1", nullptr}, {"A1", "A1A", "CW", nullptr}, {"A3E", "AM", "A3", nullptr},
        {"A3", "A3E", "AM", nullptr}, {"F3E", "FM", "F3", nullptr}, {"F3", "F3E", "FM", nullptr},
        {"USB", "SSB", "LSB", "J3E"}, {"LSB", "USB", "SSB", "J3E"}, {"J3E", "USB", "SSB", "LSB"},
    };
    for (const P &p : pairs)
        if (m1 == QLatin1String(p.m1))
            return m2 == QLatin1String(p.a) || m2 == QLatin1String(p.b) ||
                   (p.c && m2 == QLatin1String(p.c));
    return false;
}

// Rewrites ersttext in place to the report form of the mode: 59 for P, -01 for D, 599 for the
// rest. The mode is compared exactly, so any other spelling falls under the rest.
void ToModi::Mode59(QString &ersttext, const QString &mode, bool contest) const
{
    const bool P = isIn(mode, {"SSB", "USB", "LSB", "FM", "AM", "DV", "C4FM"});
    const bool D = isIn(mode, {"JT65", "FT8", "FT4", "MGM", "FSK441", "ISCAT", "PSK"});
    // Only a text that is exactly a default report is exchanged here, so "57" stays. P and D share
    // no mode, so a report converted by one of the three tests is not converted again by the next.
    if (isIn(ersttext, {"599", "-01", "-1"}) && P)
        ersttext = QStringLiteral("59");
    if (isIn(ersttext, {"59", "-01", "-1"}) && !P && !D)
        ersttext = QStringLiteral("599");
    if (isIn(ersttext, {"599", "59"}) && D)
        ersttext = QStringLiteral("-01");
    if (!contest)
        return;

    // The old report ends after the matched report text: leading blanks of the first three
    // characters, the report, for "-1" a following digit (a report such as -15) and for "59"
    // a following 9 (" 599" trims to "59" in its first three characters).
    const QString first3 = ersttext.left(3);
    const QString first2 = ersttext.left(2);
    const QString t3 = oStrings().trim(first3);
    const QString t2 = oStrings().trim(first2);
    // Callers pass a report just matched at the start of the text, so indexOf finds it. For "-15
    // 007" the end is 2 and moves to 3 past the digit; for " 599 001" it is 3 and moves to 4.
    auto endOf = [&](const QString &report) {
        int end = ersttext.indexOf(report) + report.size();
        if (report == QStringLiteral("-1") && end < ersttext.size() && ersttext[end].isDigit())
            ++end;
        else if (report == QStringLiteral("59") && end < ersttext.size() &&
                 ersttext[end] == QLatin1Char('9'))
            ++end;
        return end;
    };
    auto replace = [&](const char *neu, int end) {
        ersttext = QString::fromLatin1(neu) + ersttext.mid(end);
    };
    // Whatever follows the report is kept: "599001" becomes "59001" and "-15 007" becomes "59
    // 007".
    if (P) {
        if (first3 == QStringLiteral("599") || first3 == QStringLiteral("-01"))
            replace("59", 3);
        else if (first2 == QStringLiteral("-1") || t3 == QStringLiteral("-1"))
            replace("59", endOf(QStringLiteral("-1")));
        return;
    }
    // A 59 counts only if the first three characters trim to it: "59 007" becomes "599 007", while
    // "599001" already fits and stays.
    if (!D) {
        if (t3 == QStringLiteral("59"))
            replace("599", endOf(QStringLiteral("59")));
        else if (t3 == QStringLiteral("-01"))
            replace("599", endOf(QStringLiteral("-01")));
        else if (t2 == QStringLiteral("-1"))
            replace("599", endOf(QStringLiteral("-1")));
        return;
    }
    if (first3 == QStringLiteral("599"))
        replace("-01", 3);
    else if (ersttext == QStringLiteral("59"))
        ersttext = QStringLiteral("-01");
}

// Returns the main mode and puts the finer name into submode. The tests run in sequence on the
// changing R, so one result can feed a later test and their order matters. "BPSK63" first becomes
// PSK63 in both, then the PSK prefix test shortens R to PSK while submode stays PSK63.
QString ToModi::ModeErsetzung(const QString &wert, QString &submode) const
{
    QString R = oStrings().AnsiUpperCase(wert);
    submode = R;
    // both also replaces the submode, whereas set leaves there what was read: "USB" gives SSB with
    // submode USB, "PHONE" gives SSB with submode SSB.
    auto both = [&](const char *s) { R = submode = QString::fromLatin1(s); };
    auto set = [&](const char *s) { R = QString::fromLatin1(s); };
    auto is = [&](const char *s) { return R == QLatin1String(s); };
    auto begins = [&](const char *s) { return startsWith(R, s); };

    if (begins("CHIP"))
        set("CHIP");
    if (is("CLOVER"))
        both("CLO");
    if (is("PCW"))
        set("CW");
    if (begins("DOMINO"))
        set("DOMINO");
    if (is("HFSK"))
        set("HELL");
    // Must stand before the contains test, which would catch this spelling too but leave the long
    // form in submode.
    if (is("HELLSCHREIBER"))
        both("HELL");
    if (R.contains(QStringLiteral("HELL")))
        set("HELL");
    if (begins("ISCAT"))
        set("ISCAT");
    // JT44 keeps its own name, so the prefix must not swallow it. "JT4A" gives JT4 with submode
    // JT4A.
    if (begins("JT4") && !is("JT44"))
        set("JT4");
    if (begins("JT65"))
        set("JT65");
    if (begins("JT9"))
        set("JT9");
    if (begins("MFSK"))
        set("MFSK");
    if (is("JSO"))
        set("MFSK");
    if (begins("OLIVIA"))
        set("OLIVIA");
    if (begins("OPERA"))
        set("OPERA");
    if (is("PACKET"))
        set("PKT");
    if (is("A3J") || is("J3E") || is("PHONE") || is("VOICE"))
        both("SSB");
    if (is("USB") || is("LSB"))
        set("SSB");
    if (is("A1"))
        set("CW");
    if (is("ASCII")) {
        set("RTTY");
        submode = QStringLiteral("ASCI");
    }
    if (is("ASCI"))
        set("RTTY");
    if (is("PACTOR"))
        both("PAC");
    // "PACTOR II" becomes PAC2 here, and the PAC2 test below then reduces R to PAC; submode keeps
    // PAC2.
    if (is("PACTOR II"))
        both("PAC2");
    if (is("PACTOR III"))
        both("PAC3");
    if (is("PAC2") || is("PAC3") || is("PAC4"))
        set("PAC");
    if (is("PAX2"))
        set("PAX");
    if (is("PSK") || is("BPSK") || is("BPSK31") || is("QPSK"))
        set("PSK31");
    if (is("BPSK63"))
        both("PSK63");
    if (is("PSK125F"))
        both("PSK125");
    if (is("Q15X25"))
        set("Q15");
    if (is("THROB"))
        both("THRB");
    if (is("THRBX"))
        set("THRB");
    if (is("AMTOR"))
        both("TOR");
    if (is("AMTORFEC") || is("GTOR"))
        set("TOR");
    // Must precede the removal of the hyphen: "ROS-16" would turn into ROS16 and miss this prefix.
    if (begins("ROS-"))
        set("ROS");
    // Removes the first hyphen from R but not from submode, so the tests below see "SIM-31" as
    // SIM31.
    const int dash = R.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        R.remove(dash, 1);
    if (is("FSK"))
        set("FSK31");
    // Also collects the PSK31, PSK63 and PSK125 that tests above have produced; PSK2K keeps its
    // name.
    if (begins("PSK") && !is("PSK2K"))
        set("PSK");
    if (is("SIM31"))
        set("PSK");
    if (begins("QRA"))
        set("QRA");
    return oStrings().AnsiUpperCase(R);
}

// Built on the first call; C++ runs this initialisation once even if several threads arrive
// together.
ToModi &oModi()
{
    static ToModi instance;
    return instance;
}
