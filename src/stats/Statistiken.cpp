/*
 * Maps statistic kinds, given singly or as a bit set, to one stored letter or to a German phrase
 * whose fixed words go through Sprachtext. A letter is looked up by the number of the kind; a set
 * is first reduced to one kind by the order of kVorrang. Phrases take their own path:
 * GetStatString tests the set against kWorte, and worteVon builds the wanted form from the row
 * found. The lookups read oSetups for the captions of DOK and LDK and for the layout, but also
 * work without it.
 */
#include "stats/Statistiken.h"

#include "base/Dienst.h"
#include "base/Sprache.h"
#include "data/oSetups.h"

ToStatistiken *oStatistiken = nullptr;

namespace {

// Letters of the kinds 0 to 29; 0 where a kind has none.
constexpr char kBuchstaben[30] = {'X', 'O', 'Y', 'S', 'I', 'G', 'M', 'K', 'W', 'E',
                                  'C', 'Z', 'L', 'U', 'A', 'B', 'D', 'F', 'H', 'J',
                                  0,   0,   0,   0,   '7', '8', '9', '1', '2', 0};

// The first kind listed here that the set holds decides its letter. The order is independent of
// kWorte: for stDXCC with stCall the letter is X, while the words are those of stCall, the last
// row there.
constexpr enumStatTyp kVorrang[] = {stDXCC, stDOK,    stLoc6,    stLog1, stLog2, stCont,  stLog3,
                                    stWAE,  stLog4,   stLoc2,    stLog5, stIOTA, stLog6,  stLog7,
                                    stLog8, stLog9,   stLog10,   stLDK,  stLoc4, stState, stITU,
                                    stCQ,   stCounty, stSpecial, stCall};

// The words of one kind; without form0 the kind is named by a field caption (DOK, LDK).
struct Worte
{
    enumStatTyp typ;
    // form56 serves forms 5 and 6 alike. form1 may be null although form0 is set, as for
    // stSpecial; worteVon then joins Special and Eintrag.
    const char16_t *form0, *artikel, *form1, *form2, *form3, *form4, *form56;
};

// In test order; the later kind of a set wins.
constexpr Worte kWorte[] = {
    {stIOTA, u"IOTA", u"aktuelle", u"IOTA-Nr", u"IOTA-Nummern", u"IOTA", u"IOTA", u"IOTA"},
    {stLoc6, u"Loc-Kleinstfeld", u"aktuelles", u"Loc-Kleinstfeld", u"Loc-Kleinstfelder",
     u"Loc-Kleinstfeldern", u"Loc-Kleinstfeld", u"Loc-Kleinstfelder"},
    {stLDK, nullptr, u"aktueller", nullptr, nullptr, nullptr, nullptr, nullptr},
    {stLoc4, u"Locator", u"aktueller", u"Locator", u"Locator", u"Locator-Feldern", u"Locator",
     u"Locator-Felder"},
    {stDOK, nullptr, u"aktueller", nullptr, nullptr, nullptr, nullptr, nullptr},
    {stState, u"US-Staat", u"aktueller", u"US-Staat", u"US-Staaten", u"US-Staaten", u"US-Staat",
     u"US-Staaten"},
    {stITU, u"ITU", u"aktuelle", u"ITU-Zone", u"ITU-Zonen", u"ITU-Zonen", u"ITU-Zone",
     u"ITU-Zonen"},
    {stCQ, u"CQ", u"aktuelle", u"CQ-Zone", u"CQ-Zonen", u"CQ-Zonen", u"CQ-Zone", u"CQ-Zonen"},
    {stDXCC, u"DXCC", u"aktuelles", u"DXCC", u"DXCC", u"DXCC", u"DXCC", u"DXCC"},
    {stCounty, u"US-County", u"aktuelles", u"US-County", u"US-Counties", u"US-Counties",
     u"US-County", u"US-Counties"},
    {stSpecial, u"Special", u"aktueller", nullptr, u"Special-Einträge", u"Special-Einträgen",
     u"Spezial-Eintrag", u"Special-Einträge"},
    {stCall, u"Call", u"aktuelles", u"Rufzeichen", u"Call-Einträge", u"Call-Einträgen", u"Call",
     u"Call-Einträge"},
};

QString wort(const char16_t *w)
{
    return Sprachtext(QString::fromUtf16(w));
}

// "Caption-Eintrag" and its like: the caption as stored, the rest through the caption hook.
QString mitStrich(const QString &caption, const char16_t *rest)
{
    return caption + Sprachtext(QStringLiteral("-")) + wort(rest);
}

// After "für" the masculine "aktueller" has to become "aktuellen", while "aktuelle" and
// "aktuelles" stay as they are: stLoc4 reads "aktueller Locator" in the older layout and "Details
// für aktuellen Locator" in the newer one, before translation.
QString artikelWort(const char16_t *artikel, bool neuesLayout)
{
    const QString a = QString::fromUtf16(artikel);
    if (!neuesLayout)
        return Sprachtext(a);
    if (a == QLatin1String("aktueller"))
        return Sprachtext(QStringLiteral("Details für aktuellen"));
    return Sprachtext(QStringLiteral("Details für ") + a);
}

QString worteVon(const Worte &w, uint8_t typ, bool neuesLayout)
{
    // Kinds named by a field caption: DOK and LDK.
    if (!w.form0) {
        // Without oSetups the caption is empty, so form 0 is empty and the other phrases keep just
        // their fixed words, such as "-Einträge".
        const ToSetupWeitere *s = oSetups ? oSetups->getWeitere() : nullptr;
        const QString L = s ? (w.typ == stDOK ? s->DOKLang : s->LDKLang) : QString();
        switch (typ) {
        case 0:
        case 4:
            return L;
        case 1:
            return artikelWort(w.artikel, neuesLayout) + QLatin1Char(' ') +
                   mitStrich(L, u"Eintrag");
        case 2:
            return Sprachtext(QStringLiteral("alle")) + QLatin1Char(' ') +
                   mitStrich(L, u"Einträge");
        case 3:
            return mitStrich(L, u"Einträgen");
        default:
            return mitStrich(L, u"Einträge");
        }
    }
    switch (typ) {
    case 0:
        return wort(w.form0);
    case 1:
        return artikelWort(w.artikel, neuesLayout) + QLatin1Char(' ') +
               (w.form1 ? wort(w.form1) : mitStrich(wort(u"Special"), u"Eintrag"));
    case 2:
        return Sprachtext(QStringLiteral("alle")) + QLatin1Char(' ') + wort(w.form2);
    case 3:
        return wort(w.form3);
    case 4:
        return wort(w.form4);
    default:
        return wort(w.form56);
    }
}

} // namespace

ToStatistiken::ToStatistiken() = default;

ToStatistiken::~ToStatistiken()
{
    tsaltwert_conf.reset();
    tsaltwert_wkd.reset();
    tsergebnisreportstat.reset();
}

char ToStatistiken::GetStatChar(enumStatTyp was)
{
    // A number beyond the table gives the same 0 as a kind without a letter.
    return uint8_t(was) < sizeof kBuchstaben ? kBuchstaben[was] : char(0);
}

char ToStatistiken::GetStatChar(enumsetStatTyp was)
{
    return GetStatChar(GetStatTypFromSet(was));
}

enumStatTyp ToStatistiken::GetStatTypFromSet(enumsetStatTyp was)
{
    for (enumStatTyp t : kVorrang)
        if (was & statBit(t))
            return t;
    // An empty set ends here, and so does one holding only kinds absent from kVorrang, such as
    // stEuropa; the letter of such a set is therefore X, not 0.
    return stDXCC;
}

QString ToStatistiken::GetStatString(enumsetStatTyp was, uint8_t typ)
{
    return GetStatString(was, typ, oSetups && oSetups->VX7Erlaubt());
}

QString ToStatistiken::GetStatString(enumsetStatTyp was, uint8_t typ, bool neuesLayout)
{
    QString r;
    if (typ > 6)
        return r;
    // There is no early exit, since the last match has to win: IOTA with DXCC yields the DXCC
    // words. A set with no kind in the table, such as stWAE alone, leaves the string empty.
    for (const Worte &w : kWorte)
        if (was & statBit(w.typ))
            r = worteVon(w, typ, neuesLayout);
    return r;
}

namespace qdstats {

void startStatistiken()
{
    qdbase::starteDienst(oStatistiken);
}

void stopStatistiken()
{
    qdbase::stoppeDienst(oStatistiken);
}

} // namespace qdstats
