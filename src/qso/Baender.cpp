/*
 * Converts between the notations for an amateur radio band: code letter, table index, wavelength,
 * frequency in MHz, display, ADIF and Cabrillo names, and aliases typed by a user. The constant
 * table kBands is copied once into arrBaender, and the look-ups then read that copy. Two pieces of
 * state are derived from it: the active limits dFreqMin and dFreqMax, chosen by
 * SetBandgrenzenIARU, and the alias table with its cached codes, built by AliaseNeuAufbauen. Each
 * must be renewed when its source changes. Unknown input gives a neutral answer such as kBlank,
 * -1, 0 or an empty text, so callers have to test for it.
 */
#include "qso/Baender.h"

#include "base/Sprache.h"
#include "base/oStrings.h"
#include "qso/QSOIntern.h"

#include <cmath>
#include <initializer_list>

using namespace qdqso::intern;

namespace {

// One row of the band table. The position of a row in kBands becomes the band index used by the
// index methods, so inserting or moving a row changes what a given index means.
struct BandConst
{
    // The key of the band, compared case-sensitively; it must be unique, because BandCode2Index
    // stops at the first hit.
    char code;
    const char *name, *gruppe, *adif;
    // Wavelength in metres, then up to two other numbers accepted for the same band, such as 13
    // for the 13 cm row. -1 means there is none.
    double wert, alt1, alt2;
    const char *freqName;
    // The default frequency and three pairs of limits, one per IARU region, all in MHz. Freq2Code
    // and freqBandIndex exclude the lower limit, so it is stored slightly low: with 13.9999 the
    // band edge 14 still counts as 20 m.
    double freq, min1, max1, min2, max2, min3, max3;
    const char *cab, *freqCab;
    // Written in upper case without outer blanks, the form look-ups compare with. The constructor
    // copies the list without a bounds check, so it must not hold more entries than sNameAlt has
    // places.
    std::initializer_list<const char *> alias;
};

// 630 m: the default frequency lies inside the band (its lower limit is excluded by the
// frequency look-ups). 2190 m: the second wavelength is 2189, as its aliases say.
const BandConst kBands[25] = {
    {'t',
     "0.6cm",
     "",
     "6mm",
     0.006,
     -1,
     -1,
     "47 GHz",
     47088,
     47087.9999,
     47200,
     47000,
     47200,
     47000,
     47200,
     "47G",
     "47G",
     {"0,6", "0.6", "0.6 CM", "0,6 CM", "0.6CM", "0,6CM", "0.6 C", "0,6 C", "0.6C", "0,6C", "6MM",
      "6 MM"}},
    {'s',
     "1.2cm",
     "SHF",
     "1.25cm",
     0.012,
     1.2,
     -1,
     "24 GHz",
     24000,
     23999.9999,
     24250,
     23999.9999,
     24250,
     23999.9999,
     24250,
     "24G",
     "24G",
     {"1,2",    "1.2",    "1.2 CM", "1,2 CM", "1.2CM", "1,2CM",   "1.2 C",
      "1,2 C",  "1.2C",   "1,2C",   "1,25",   "1.25",  "1.25 CM", "1,25 CM",
      "1.25CM", "1,25CM", "1.25 C", "1,25 C", "1.25C", "1,25C"}},
    {'q',
     "3 cm",
     "SHF",
     "3cm",
     0.03,
     3,
     -1,
     "10 GHz",
     10000,
     9999.9999,
     10500,
     9999.9999,
     10500,
     9999.9999,
     10500,
     "10G",
     "10G",
     {"3", "3 CM", "3CM", "3 C", "3C"}},
    {'p',
     "6 cm",
     "SHF",
     "6cm",
     0.06,
     -1,
     -1,
     "5,7 GHz",
     5650,
     5649.9999,
     5850,
     5649.9999,
     5850,
     5649.9999,
     5850,
     "5.7G",
     "5.7G",
     {"6 CM", "6CM", "6 C", "6C"}},
    {'o',
     "9 cm",
     "SHF",
     "9cm",
     0.09,
     9,
     -1,
     "3,4 GHz",
     3400,
     3399.9999,
     3475,
     3299.9999,
     3500,
     3299.9999,
     3500,
     "3.4G",
     "3.4G",
     {"9", "9 CM", "9CM", "9 C", "9C"}},
    {'n',
     "13 cm",
     "SHF",
     "13cm",
     0.13,
     0.12,
     13,
     "2,3 GHz",
     2400,
     2319.9999,
     2450,
     2299.9999,
     2450,
     2299.9999,
     2450,
     "2.3G",
     "2.3G",
     {"13", "13 CM", "13CM", "13 C", "13C"}},
    {'m',
     "23 cm",
     "SHF",
     "23cm",
     0.23,
     23,
     -1,
     "1,3 GHz",
     1240,
     1239.9999,
     1300,
     1239.9999,
     1300,
     1239.9999,
     1300,
     "1.2G",
     "1.2G",
     {"23", "23 CM", "23CM", "23 C", "23C"}},
    {'x',
     "33 cm",
     "SHF",
     "33cm",
     0.33,
     33,
     -1,
     "920 MHz",
     902,
     901.9999,
     928,
     901.9999,
     928,
     901.9999,
     928,
     "902",
     "902",
     {"902", "902MHZ"}},
    {'l',
     "70 cm",
     "UKW",
     "70cm",
     0.7,
     -1,
     -1,
     "435 MHz",
     430,
     429.9999,
     440,
     419.9999,
     450,
     429.9999,
     440,
     "432",
     "432",
     {"70 CM", "70CM", "70 C", "70C", "435MHZ", "435M"}},
    {'y',
     "1.25 m",
     "UKW",
     "1.25m",
     1.25,
     -1,
     -1,
     "222 MHz",
     222,
     221.9999,
     225,
     221.9999,
     225,
     221.9999,
     225,
     "222",
     "222",
     {"222 M", "222M", "222MHZ"}},
    {'k',
     "2 m",
     "UKW",
     "2m",
     2,
     -1,
     -1,
     "145 MHz",
     144,
     143.9999,
     146,
     143.9999,
     148,
     143.9999,
     148,
     "2M",
     "144",
     {"2", "2 M", "2M", "145MHZ", "145M", "144M", "144MHZ"}},
    {'u',
     "4 m",
     "UKW",
     "4m",
     4,
     -1,
     -1,
     "70 MHz",
     70.01,
     69.7999,
     71,
     69.7999,
     71,
     69.7999,
     71,
     "4M",
     "70",
     {"4", "4 M", "4M", "70M"}},
    {'j',
     "6 m",
     "UKW",
     "6m",
     6,
     -1,
     -1,
     "50 MHz",
     50,
     49.9999,
     54,
     49.9999,
     54,
     49.9999,
     54,
     "6M",
     "50",
     {"6", "6 M", "6M", "50M"}},
    {'i',
     "10 m",
     "KW",
     "10m",
     10,
     -1,
     -1,
     "28 MHz",
     28,
     27.9999,
     29.7,
     27.9999,
     29.7,
     27.9999,
     29.7,
     "10M",
     "28000",
     {"10", "10 M", "10M", "28M"}},
    {'h',
     "12 m",
     "KW",
     "12m",
     12,
     -1,
     -1,
     "25 MHz",
     24.89,
     24.889,
     25,
     24.889,
     25,
     24.889,
     25,
     "12M",
     "25000",
     {"12", "12 M", "12M", "25M"}},
    {'g',
     "15 m",
     "KW",
     "15m",
     15,
     -1,
     -1,
     "21 MHz",
     21,
     20.9999,
     21.45,
     20.9999,
     21.45,
     20.9999,
     21.45,
     "15M",
     "21000",
     {"15", "15 M", "15M", "21M"}},
    {'f',
     "17 m",
     "KW",
     "17m",
     17,
     -1,
     -1,
     "18 MHz",
     18.1,
     18.0679,
     18.1681,
     18.0679,
     18.1681,
     18.0679,
     18.1681,
     "17M",
     "18000",
     {"17", "17 M", "17M", "18M"}},
    {'e',
     "20 m",
     "KW",
     "20m",
     20,
     -1,
     -1,
     "14 MHz",
     14,
     13.9999,
     14.35,
     13.9999,
     14.35,
     13.9999,
     14.35,
     "20M",
     "14000",
     {"20", "20 M", "20M", "14M"}},
    {'d',
     "30 m",
     "KW",
     "30m",
     30,
     -1,
     -1,
     "10 MHz",
     10.1,
     10.099,
     10.2,
     10.099,
     10.2,
     10.099,
     10.2,
     "30M",
     "10000",
     {"30", "30 M", "30M"}},
    {'c',
     "40 m",
     "KW",
     "40m",
     40,
     -1,
     -1,
     "7 MHz",
     7,
     6.9999,
     7.2,
     6.9999,
     7.3,
     6.9999,
     7.2,
     "40M",
     "7000",
     {"40", "40 M", "40M", "7M"}},
    {'v',
     "60 m",
     "KW",
     "60m",
     60,
     -1,
     -1,
     "5 MHz",
     5.352,
     5.35149,
     5.3665,
     5.35149,
     5.3665,
     5.35149,
     5.3665,
     "60M",
     "5000",
     {"60", "60 M", "60M"}},
    {'b',
     "80 m",
     "KW",
     "80m",
     80,
     -1,
     -1,
     "3,5 MHz",
     3.5,
     3.4999,
     3.9,
     3.4999,
     4,
     3.4999,
     3.9,
     "80M",
     "3500",
     {"80", "80 M", "80M"}},
    {'a',
     "160 m",
     "KW",
     "160m",
     160,
     -1,
     -1,
     "1,8 MHz",
     1.815,
     1.809,
     2,
     1.7999,
     2,
     1.7999,
     2,
     "160M",
     "1800",
     {"160", "160 M", "160M"}},
    {'w',
     "630 m",
     "",
     "630m",
     630,
     -1,
     -1,
     "",
     0.475,
     0.472,
     0.479,
     0.472,
     0.479,
     0.472,
     0.479,
     "630M",
     "630M",
     {"630", "630 M", "630M"}},
    {'r',
     "2190m",
     "",
     "2190m",
     2190,
     2189,
     -1,
     "",
     0.137,
     0.1356999,
     0.1378,
     0.1356999,
     0.1378,
     0.1356999,
     0.1378,
     "2190M",
     "2190M",
     {"2189", "2189 M", "2189M", "2190", "2190 M", "2190M"}},
};

// Slot frequencies in MHz with the code of their band, in rising order; roundFT keeps the earlier
// of two equally near slots, so the order matters. The list must fit into FT8Freqs.
const TFTFreq kFT8[] = {
    {1.84, 'a'},   {3.573, 'b'},  {5.357, 'v'},   {7.071, 'c'},   {7.074, 'c'},  {10.133, 'd'},
    {10.136, 'd'}, {14.071, 'e'}, {14.074, 'e'},  {18.1, 'f'},    {21.074, 'g'}, {21.076, 'g'},
    {24.915, 'h'}, {28.074, 'i'}, {50.303, 'j'},  {50.31, 'j'},   {50.313, 'j'}, {50.323, 'j'},
    {50.33, 'j'},  {70.154, 'u'}, {144.174, 'k'}, {432.174, 'l'},
};
const TFTFreq kFT4[] = {
    {3.575, 'b'}, {7.047, 'c'},  {10.14, 'd'}, {14.08, 'e'},  {18.104, 'f'},
    {21.14, 'g'}, {24.919, 'h'}, {28.18, 'i'}, {50.318, 'j'}, {144.17, 'k'},
};

// Wavelengths and the special values in FreqGrenzen are compared through this one call, so a
// change to its arguments shifts Band2Name, Band2Freq, Band2Code and FreqGrenzen together.
bool gleich(double a, double b)
{
    return VergleicheZahl(a, b, 5, 5, QLatin1Char('='));
}

// Alias keys and look-up arguments must go through the same conversion, otherwise aliasBand finds
// nothing.
QString upperAscii(const QString &s)
{
    return oStrings().FastUpperCase(s);
}

// Takes a copy, so the caller's text stays as it is, and removes every blank, not just the first.
QString ohneBlanks(QString s)
{
    return s.remove(QLatin1Char(' '));
}

// Items of a comma text: separated by commas and, outside double quotes, by blanks.
QStringList commaItems(const QString &text)
{
    QStringList out;
    QString cur;
    // have records that an item has begun, even if only by a quote, so a run of blanks adds no
    // items. The text "2 m", 70cm with the quotes gives the items 2 m and 70cm; without them the
    // blank would split 2 from m.
    bool inQuote = false, have = false;
    for (QChar c : text) {
        if (c == QLatin1Char('"')) {
            inQuote = !inQuote;
            have = true;
        } else if (!inQuote && (c == QLatin1Char(',') || c == QLatin1Char(' '))) {
            if (have || c == QLatin1Char(','))
                out << cur;
            cur.clear();
            have = false;
            if (c == QLatin1Char(' '))
                continue;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have)
        out << cur;
    // Two commas in a row or an empty pair of quotes leave empty items behind, which are dropped
    // here.
    out.removeAll(QString());
    return out;
}

// Slot frequency in kHz, free of the binary error of MHz times 1000.
double slotKHz(const TFTFreq &e)
{
    // Rounds to whole hertz first: 14.074 becomes 14074000 and then 14074. testFT compares with
    // ==, which works only because of this rounding.
    return std::nearbyint(e.freq * 1e6) / 1000;
}

// Expects kHz and accepts only the exact slot: 14074 is a hit in the FT8 list, 14075 is not. Slots
// with frequency 0 count as unused.
template <size_t N> bool testFT(const std::array<TFTFreq, N> &tab, double KHz)
{
    if (KHz == 0)
        return false;
    for (const TFTFreq &e : tab)
        if (e.freq != 0 && KHz == slotKHz(e))
            return true;
    return false;
}

// Returns the slot nearest to KHz. 14072.4 lies 1.4 from 14071 and 1.6 from 14074, so it becomes
// 14071; at 14072.5 the strict comparison keeps the earlier slot, again 14071. Input 100000 kHz or
// more from every slot comes back unchanged, as 300000 does with the FT8 list.
template <size_t N> double roundFT(const std::array<TFTFreq, N> &tab, double KHz)
{
    double best = 100000, result = KHz;
    for (const TFTFreq &e : tab) {
        // An unused slot would otherwise act as a slot at 0 kHz and attract low values.
        if (e.freq == 0)
            continue;
        const double d = std::fabs(KHz - slotKHz(e));
        if (d < best) {
            best = d;
            result = slotKHz(e);
        }
    }
    return result;
}

} // namespace

// The order counts: names, codes and aliases must be in arrBaender before AliaseNeuAufbauen reads
// them, and the region must be set before the first frequency look-up, since the table rows fill
// only the numbered limits and not dFreqMin and dFreqMax.
ToBaender::ToBaender()
{
    for (int i = 0; i < 25; ++i) {
        const BandConst &k = kBands[i];
        TVx5Band &b = arrBaender[i];
        b.cCode = QLatin1Char(k.code);
        b.sName = QString::fromLatin1(k.name);
        b.Gruppe = QString::fromLatin1(k.gruppe);
        b.sNameADIF = QString::fromLatin1(k.adif);
        b.dWert = k.wert;
        b.dWertAlt1 = k.alt1;
        b.dWertAlt2 = k.alt2;
        b.sFreqName = QString::fromLatin1(k.freqName);
        b.dFreqWert = k.freq;
        b.dFreqMin1 = k.min1;
        b.dFreqMax1 = k.max1;
        b.dFreqMin2 = k.min2;
        b.dFreqMax2 = k.max2;
        b.dFreqMin3 = k.min3;
        b.dFreqMax3 = k.max3;
        b.sNameCAB = QString::fromLatin1(k.cab);
        b.sFreqCAB = QString::fromLatin1(k.freqCab);
        int j = 0;
        for (const char *a : k.alias)
            b.sNameAlt[j++] = QString::fromLatin1(a);
    }
    SetBandgrenzenIARU(1);
    AliaseNeuAufbauen();
    for (size_t i = 0; i < std::size(kFT8); ++i)
        FT8Freqs[i] = kFT8[i];
    for (size_t i = 0; i < std::size(kFT4); ++i)
        FT4Freqs[i] = kFT4[i];
}

// Valid indexes run from 0 (0.6cm) to 24 (2190m), by rising wavelength; others give kBlank.
QChar ToBaender::Index2BandCode(int i) const
{
    if (i < 0 || i > 24)
        return kBlank;
    return arrBaender[i].cCode;
}

// Gives -1 for a code in no row, kBlank included. Callers must test for it before they index
// arrBaender.
int ToBaender::BandCode2Index(QChar c) const
{
    for (int i = 0; i < 25; ++i)
        if (arrBaender[i].cCode == c)
            return i;
    return -1;
}

// The codes come in table order, shortest wavelength first: tsqponmxlykujihgfedcvbawr.
QString ToBaender::alleBaender() const
{
    QString s;
    for (const TVx5Band &b : arrBaender)
        s += b.cCode;
    return s;
}

// The argument is ignored: the answer is true even for a code that no band has.
bool ToBaender::Mitband(QChar) const
{
    return true;
}

QString ToBaender::Index2Bandname(int i, enumBandname e) const
{
    if (i < 0 || i > 24)
        return QString();
    const TVx5Band &b = arrBaender[i];
    switch (e) {
    case eBandnameADIF:
        return b.sNameADIF;
    case eBandnameOhneLZ:
        return ohneBlanks(b.sName);
    // Drops the first blank and then the first m: "20 m" becomes "20", while "70 cm" becomes
    // "70c". The c that remains keeps centimetre bands apart from metre bands.
    case eBandnameMin: {
        QString s = b.sName;
        const int p = s.indexOf(QLatin1Char(' '));
        if (p >= 0)
            s.remove(p, 1);
        const int m = s.indexOf(QLatin1Char('m'));
        if (m >= 0)
            s.remove(m, 1);
        return s;
    }
    default:
        return b.sName;
    }
}

// Code '0' stands for all bands and has no table row, so it must be handled before the index
// look-up.
QString ToBaender::Code2BandName(QChar c, bool adif) const
{
    if (c == QLatin1Char('0'))
        return QStringLiteral("all");
    const int i = BandCode2Index(c);
    if (i < 0)
        return QStringLiteral("???");
    return adif ? arrBaender[i].sNameADIF : arrBaender[i].sName;
}

// Looks only at the main wavelength. The alternative numbers that Band2Freq accepts, such as 13
// for 0.13, find no name here.
QString ToBaender::Band2Name(double B, bool adif) const
{
    for (const TVx5Band &b : arrBaender)
        if (gleich(b.dWert, B))
            return adif ? b.sNameADIF : b.sName;
    return QString();
}

// An empty result does not prove an unknown code: the 630 m and 2190m rows have no frequency name
// either.
QString ToBaender::BandCode2Freqname(QChar c) const
{
    const int i = BandCode2Index(c);
    return i < 0 ? QString() : arrBaender[i].sFreqName;
}

// Walks the table backwards so that the frequencies rise, from "50 MHz" to "47 GHz". Bands whose
// default frequency is below 50 MHz are left out.
void ToBaender::getListeFreqnamen(QStringList &ts) const
{
    ts.clear();
    for (int i = 24; i >= 0; --i)
        if (arrBaender[i].dFreqWert >= 50)
            ts << arrBaender[i].sFreqName;
}

// Has to run again after a change to sNameAlt or sName, because aliasIndex and Freq2BandNameCode
// read only what is derived here. The cached codes are looked up through aliasBand, so it must be
// filled first.
void ToBaender::AliaseNeuAufbauen()
{
    aliasBand.clear();
    for (int i = 0; i < 25; ++i)
        for (const QString &alt : arrBaender[i].sNameAlt) {
            // An argument is trimmed and upper-cased before the comparison: an alias that
            // differs from that form can never match.
            if (alt.isEmpty() || alt != upperAscii(oStrings().trim(alt)))
                continue;
            // The first row in table order keeps an alias that several rows share; a plain insert
            // would let the last one win.
            if (!aliasBand.contains(alt))
                aliasBand.insert(alt, i);
        }
    // Stores the code a band's display name resolves to through the aliases, which can differ from
    // cCode: the table lists no alias "33 CM" for the 33 cm row, so that entry is kBlank.
    for (int i = 0; i < 25; ++i)
        namensCode[size_t(i)] = BandName2Code(arrBaender[i].sName);
    unbekanntCode = BandName2Code(QStringLiteral("???"));
}

int ToBaender::aliasIndex(const QString &s) const
{
    // Also protects front() and back() below, which must not be called on an empty text.
    if (s.isEmpty())
        return -1;
    // Most callers pass a clean upper-case name: look it up as it stands.
    bool sauber = s.front().unicode() > 32 && s.back().unicode() > 32;
    // A text with no blank or control character at either end and no letter a to z already has the
    // form of the keys, so no converted copy is needed. "20M" is looked up directly; " 20m" is
    // first trimmed and raised to "20M". Both give index 17.
    for (qsizetype k = 0; sauber && k < s.size(); ++k) {
        const char16_t c = s.at(k).unicode();
        sauber = c < u'a' || c > u'z';
    }
    const auto it =
        sauber ? aliasBand.constFind(s) : aliasBand.constFind(upperAscii(oStrings().trim(s)));
    return it == aliasBand.cend() ? -1 : *it;
}

// Empty for an unknown name, but also for the 0.6cm, 630 m and 2190m bands, which belong to no
// group.
QString ToBaender::BandName2Gruppe(const QString &s) const
{
    const int i = aliasIndex(s);
    return i < 0 ? QString() : arrBaender[i].Gruppe;
}

QChar ToBaender::BandName2Code(const QString &s) const
{
    const int i = aliasIndex(s);
    return i < 0 ? kBlank : arrBaender[i].cCode;
}

// Shortens a band list by replacing complete groups with KW, UKW or SHF. With testkomplett the
// items are plain band names and completeness is measured against fixed code lists; otherwise each
// item carries a plus or minus sign and completeness is judged from the items alone.
QString ToBaender::VerkuerzeBandliste(const QString &Baender, bool testkomplett) const
{
    const QStringList items = commaItems(Baender);
    QString result;
    auto part = [&result](const QString &p) { result += QStringLiteral(", ") + p; };

    if (testkomplett) {
        // Collects codes, so duplicates and input order no longer matter: "40M,20M" and "20M,40M"
        // both give "40 m, 20 m". Unknown names add kBlank, which is not among the codes tested
        // below.
        QString present;
        for (const QString &it : items)
            present += BandName2Code(it);
        auto has = [&present](QChar c) { return present.contains(c); };
        auto all = [&](const char *codes) {
            for (const char *p = codes; *p; ++p)
                if (!has(QLatin1Char(*p)))
                    return false;
            return true;
        };
        // Indexes without testing for -1, so it may be called only with codes that are in the
        // table, as the literals below are.
        auto nameOf = [this](QChar c) { return arrBaender[BandCode2Index(c)].sName; };
        // These 18 codes are enough for "alle". The other seven (r, s, t, v, w, x, y) are not
        // required, and are not named beside it when present.
        if (all("abcdefghijuklmnopq")) {
            result = QStringLiteral("alle");
            return result;
        }
        for (char c : {'r', 'w'})
            if (has(QLatin1Char(c)))
                part(nameOf(QLatin1Char(c)));
        // A group word stands only for the bands of that group; every other present band is
        // named, so none drops out unnamed.
        struct G
        {
            // complete holds the codes that must all be present to earn the word; list holds the
            // codes looked at for naming, in output order. 60 m (v) is in list only, so KW is
            // complete without it.
            const char *word, *complete, *list;
        };
        const G groups[] = {{"KW", "abcdefghi", "abvcdefghi"},
                            {"UKW", "jukl", "jukylx"},
                            {"SHF", "nopq", "mnopqst"}};
        for (const G &g : groups) {
            const QString word = QString::fromLatin1(g.word);
            const bool complete = all(g.complete);
            if (complete)
                part(word);
            // The group is compared as well because list may hold bands of another group: 33 cm
            // (x) is listed under UKW but belongs to SHF, so it is still named after the word UKW.
            // 23 cm (m) belongs to SHF and is covered once SHF is complete.
            for (const char *p = g.list; *p; ++p) {
                const QChar c = QLatin1Char(*p);
                if (has(c) && !(complete && arrBaender[BandCode2Index(c)].Gruppe == word))
                    part(nameOf(c));
            }
        }
    } else {
        struct Item
        {
            QString band;
            bool plus, minus;
        };
        QList<Item> list;
        QString last;
        for (const QString &it : items) {
            // An item without a sign takes the band of the item before it. It counts in the group
            // check below, but only items with a plus are named in the result.
            Item e{QString(), it.contains(QLatin1Char('+')), it.contains(QLatin1Char('-'))};
            if (e.plus)
                e.band = oStrings().strBis(it, QStringLiteral("+"), false);
            else if (e.minus)
                e.band = oStrings().strBis(it, QStringLiteral("-"), false);
            else
                e.band = last;
            last = e.band;
            list << e;
        }
        const QString words[3] = {QStringLiteral("KW"), QStringLiteral("UKW"),
                                  QStringLiteral("SHF")};
        bool complete[3];
        for (int g = 0; g < 3; ++g) {
            // 0 means no item of this group yet, 1 only items without a minus, 2 at least one
            // minus, which later items cannot undo. Only 1 makes the group complete, so a list
            // whose single KW item has a plus already yields KW.
            int state = 0;
            for (const Item &e : list)
                if (BandName2Gruppe(e.band) == words[g])
                    state = (e.minus || state == 2) ? 2 : 1;
            complete[g] = state == 1;
            if (complete[g])
                part(words[g]);
        }
        for (const Item &e : list) {
            if (!e.plus)
                continue;
            // Bands without a group give an empty text here, match none of the words and are
            // therefore named singly.
            const QString gr = BandName2Gruppe(e.band);
            bool covered = false;
            for (int g = 0; g < 3; ++g)
                if (complete[g] && gr == words[g])
                    covered = true;
            if (!covered)
                part(e.band);
        }
    }
    // Each part puts its separator in front, the first one too, so one is cut off at the start.
    if (result.startsWith(QStringLiteral(", ")))
        result.remove(0, 2);
    return result;
}

double ToBaender::GetFreqWert(int index, const QString &) const
{
    if (index < 0 || index > 24)
        return 0;
    return arrBaender[index].dFreqWert;
}

// The mode matters for two bands only: 80 m gives 3.52 for mode code 'a' and 3.61 for 'b', and 20
// m gives 14.126 for 'b'. In other cases the default of the row applies; 0 means an unknown code.
double ToBaender::Code2Freq(QChar c, QChar modecode) const
{
    const int i = BandCode2Index(c);
    if (i < 0)
        return 0;
    if (c == QLatin1Char('b') && modecode == QLatin1Char('a'))
        return 3.52;
    if (c == QLatin1Char('b') && modecode == QLatin1Char('b'))
        return 3.61;
    if (c == QLatin1Char('e') && modecode == QLatin1Char('b'))
        return 14.126;
    return arrBaender[i].dFreqWert;
}

// Searches arrBaender directly and not aliasBand, so it also knows display and ADIF names: "33 cm"
// gives 902 here although aliasIndex does not find it. A changed sNameAlt takes effect here
// without AliaseNeuAufbauen.
double ToBaender::BandName2Freq(const QString &band, const QString &) const
{
    if (band.isEmpty())
        return 0;
    const QString a = upperAscii(oStrings().trim(band));
    if (a.isEmpty())
        return 0;
    for (const TVx5Band &b : arrBaender) {
        if (a == upperAscii(b.sName) || a == upperAscii(b.sNameADIF))
            return b.dFreqWert;
        for (const QString &alt : b.sNameAlt)
            if (!alt.isEmpty() && alt == a)
                return b.dFreqWert;
    }
    return 0;
}

// Writes the decimal separator as a comma, so the text has to be turned back before it is parsed
// as a number with a point.
QString ToBaender::BandName2FreqS(const QString &band, const QString &mode) const
{
    if (band.isEmpty())
        return QString();
    const double f = BandName2Freq(band, mode);
    if (f == 0)
        return QString();
    return oStrings().FloatToStr(f).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The empty text must be refused first, because the 630 m and 2190m rows have empty frequency
// names and would match it. Names match with or without their blank: "145 MHz" and "145mhz" both
// give the 2 m row.
int ToBaender::freqNameIndex(const QString &s) const
{
    if (s.isEmpty())
        return -1;
    const QString a = upperAscii(s);
    for (int i = 0; i < 25; ++i) {
        const QString n = upperAscii(arrBaender[i].sFreqName);
        if (a == n || a == ohneBlanks(n))
            return i;
    }
    return -1;
}

double ToBaender::FreqName2Freq(const QString &s) const
{
    const int i = freqNameIndex(s);
    return i < 0 ? 0 : arrBaender[i].dFreqWert;
}

QString ToBaender::FreqName2BandName(const QString &s) const
{
    const int i = freqNameIndex(s);
    return i < 0 ? QString() : arrBaender[i].sNameADIF;
}

// B is a wavelength: 20 gives 14, and 13 gives 2400 through the alternative of the 13 cm row. The
// tests for > 0 keep the placeholder -1 from matching as a wavelength.
double ToBaender::Band2Freq(double B, const QString &) const
{
    if (B == 0)
        return 0;
    for (const TVx5Band &b : arrBaender)
        if (gleich(B, b.dWert) || (b.dWertAlt1 > 0 && gleich(B, b.dWertAlt1)) ||
            (b.dWertAlt2 > 0 && gleich(B, b.dWertAlt2)))
            return b.dFreqWert;
    return 0;
}

// Turns a number that may be a wavelength, a rounded band frequency, kHz or MHz into MHz. The
// steps run from the most specific reading to the most general; a number that fits none is
// returned unchanged.
double ToBaender::FreqGrenzen(double f, bool zehn, const QString &Mode) const
{
    if (f == 0)
        return 0;
    // 10 is ambiguous: with zehn set it means 10 MHz and gives 10.1, otherwise the next step reads
    // it as 10 m and gives 28.
    if (zehn && gleich(f, 10))
        return 10.1;
    const double b = Band2Freq(f, Mode);
    if (b != 0)
        return b;
    if (gleich(f, 18))
        return 18.1;
    if (gleich(f, 1.8))
        return 1.815;
    if (gleich(f, 24.8) || gleich(f, 24))
        return 24.89;
    // kHz windows (lower bound excluded) covering each band in every region.
    static const double kKHz[][2] = {
        {135.6999, 137.8}, {471.9, 479}, // 2190 m, 630 m
        {1799.9, 2000},    {3499.9, 4000},   {5250, 5450},     {6999.9, 7300},
        {10099, 10200},    {10500, 23999},   {24250, 47000},   {49999, 54000},
        {69799, 71000},    {143999, 148000}, {221999, 225000},
    };
    for (const auto &w : kKHz)
        if (f > w[0] && f <= w[1])
            return f / 1000;
    // Larger than any limit in the band table, so it can only be kHz: 432174 becomes 432.174.
    if (f > 320000)
        return f / 1000;
    return f;
}

// Text that vals does not accept as a number is handed back untouched.
QString ToBaender::FreqGrenzenStr(const QString &fs, bool zehn, const QString &Mode) const
{
    double v;
    if (!oStrings().vals(fs, v))
        return fs;
    return oStrings().trim(oStrings().Str(FreqGrenzen(v, zehn, Mode), 10, 5, QLatin1Char('.')));
}

// Includes both limits, unlike Freq2Code: at exactly 0.472 this gives 630, while Freq2Code gives
// kBlank. The result follows the region set last: 7.25 is 40 in region 2 and 0 in region 1.
double ToBaender::Freq2Band(double f) const
{
    if (f == 0)
        return 0;
    for (const TVx5Band &b : arrBaender)
        if (b.dFreqMin <= f && f <= b.dFreqMax)
            return b.dWert;
    // The table row for 60 m covers only 5.35149 to 5.3665; this wider range also assigns 5.3, for
    // example, to 60 m.
    if (5.25 <= f && f <= 5.45)
        return 60;
    return 0;
}

// Expects MHz. The lower limit is excluded and the upper one included; the 60 m range further down
// includes both ends.
QChar ToBaender::Freq2Code(double r) const
{
    for (const TVx5Band &b : arrBaender)
        if (b.dFreqMin < r && r <= b.dFreqMax)
            return b.cCode;
    if (5.25 <= r && r <= 5.45)
        return QLatin1Char('v');
    return kBlank;
}

QChar ToBaender::FreqS2Code(const QString &s) const
{
    return Freq2Code(oStrings().Str2Double(s));
}

// Must keep the same limits as Freq2Code, or the name and the code of one frequency would
// disagree. The band names, the cached codes and the kHz test in EingabeFreqMHz rest on this
// method.
int ToBaender::freqBandIndex(double d) const
{
    for (int i = 0; i < 25; ++i)
        if (arrBaender[i].dFreqMin < d && d <= arrBaender[i].dFreqMax)
            return i;
    if (5.25 <= d && d <= 5.45)
        return BandCode2Index(QLatin1Char('v'));
    return -1;
}

QChar ToBaender::Freq2BandNameCode(double d) const
{
    const int i = freqBandIndex(d);
    return i < 0 ? unbekanntCode : namensCode[size_t(i)];
}

// From 1000 on, a number is taken as kHz if a thousandth of it lies in a band. 14074 becomes
// 14.074; 10368 stays as it is because 10.368 is in no band. Where both readings fit, as with
// 10120, kHz wins.
double ToBaender::EingabeFreqMHz(double d) const
{
    return d >= 1000 && freqBandIndex(d / 1000) >= 0 ? d / 1000 : d;
}

QChar ToBaender::EingabeFreq2BandNameCode(double d) const
{
    return Freq2BandNameCode(EingabeFreqMHz(d));
}

QString ToBaender::Freq2BandName(double d, enumBandname Mode) const
{
    const int i = freqBandIndex(d);
    const TVx5Band *found = i < 0 ? nullptr : &arrBaender[size_t(i)];
    // The fixed-width modes return blanks of their full width, so that columns stay aligned
    // without a band.
    if (!found) {
        switch (Mode) {
        case eBandname5Zeichen:
            return QStringLiteral("     ");
        case eBandName4Zeichen:
            return QStringLiteral("    ");
        case eBandnameMitFrageZeichen:
            return QStringLiteral("???");
        default:
            return QString();
        }
    }
    const QString name = oStrings().trim(found->sName);
    switch (Mode) {
    case eBandnameADIF:
        return found->sNameADIF;
    case eBandname5Zeichen:
        // Cut and padded on the left to exactly five characters: "20 m" becomes " 20 m".
        return name.left(5).rightJustified(5, QLatin1Char(' '));
    // The blank goes first to make room for the unit: "160 m" becomes "160m" and "2 m" becomes "
    // 2m", whereas "1.25 m" is cut to "1.25".
    case eBandName4Zeichen: {
        QString s = name;
        const int p = s.indexOf(QLatin1Char(' '));
        if (p >= 0)
            s.remove(p, 1);
        return s.left(4).rightJustified(4, QLatin1Char(' '));
    }
    case eBandnameOhneLZ:
        return ohneBlanks(name);
    default:
        return name;
    }
}

QString ToBaender::Freq2BandName(const QString &s, enumBandname Mode) const
{
    return Freq2BandName(oStrings().Str2Double(s), Mode);
}

QChar ToBaender::Band2Code(double b) const
{
    for (const TVx5Band &x : arrBaender)
        if (gleich(x.dWert, b))
            return x.cCode;
    return kBlank;
}

// Accepts both Cabrillo spellings, so "14000" and "20M" give 'e'. It compares whole texts, not
// ranges: "14074" gives kBlank. "ALL" maps to '0', the reverse of Code2CabName.
QChar ToBaender::CabName2Code(const QString &s) const
{
    const QString a = upperAscii(s);
    if (a == QStringLiteral("ALL"))
        return QLatin1Char('0');
    for (const TVx5Band &b : arrBaender)
        if (a == b.sFreqCAB || a == b.sNameCAB)
            return b.cCode;
    return kBlank;
}

QString ToBaender::Code2CabName(QChar c, bool Freq) const
{
    if (c == QLatin1Char('0'))
        return QStringLiteral("ALL");
    const int i = BandCode2Index(c);
    if (i < 0)
        return QStringLiteral("-");
    return Freq ? arrBaender[i].sFreqCAB : arrBaender[i].sNameCAB;
}

// Selects the limits that the frequency look-ups use; for 40 m the upper end is 7.2, 7.3 or 7.2 in
// regions 1, 2 and 3. Region 0 counts as 1. Another value returns at the first band, before
// anything is changed, so the previous region stays in force. The alias table does not depend on
// the limits and needs no rebuild.
void ToBaender::SetBandgrenzenIARU(uint8_t region)
{
    for (TVx5Band &b : arrBaender) {
        switch (region) {
        case 0:
        case 1:
            b.dFreqMin = b.dFreqMin1;
            b.dFreqMax = b.dFreqMax1;
            break;
        case 2:
            b.dFreqMin = b.dFreqMin2;
            b.dFreqMax = b.dFreqMax2;
            break;
        case 3:
            b.dFreqMin = b.dFreqMin3;
            b.dFreqMax = b.dFreqMax3;
            break;
        default:
            return;
        }
    }
}

bool ToBaender::TestFT8Freq(double KHz) const
{
    return testFT(FT8Freqs, KHz);
}
bool ToBaender::TestFT4Freq(double KHz) const
{
    return testFT(FT4Freqs, KHz);
}
double ToBaender::RoundFT8Freq(double KHz) const
{
    return roundFT(FT8Freqs, KHz);
}
double ToBaender::RoundFT4Freq(double KHz) const
{
    return roundFT(FT4Freqs, KHz);
}

// Built on the first call and shared from then on, so a region set through this reference applies
// to every caller.
ToBaender &oBaender()
{
    static ToBaender instance;
    return instance;
}
