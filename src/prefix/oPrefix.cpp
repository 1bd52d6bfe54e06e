/*
 * Splits a composite call sign into the station's own call and its location part, and converts
 * between ADIF entity numbers, DXCC codes and country names. CallAusCall and PrefAusCall run the
 * same analysis and differ only in which half they return. When no split is found or confirmed for
 * two or three parts, both return the same joined string, and CallhatPrefix relies on that. The
 * lookup tables are built on first use and then shared. startPrefix hooks the analyser into the
 * QSO services, and stopPrefix unhooks it again before the object goes.
 */
#include "prefix/oPrefix.h"

#include "base/Dienst.h"
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "prefix/PrefixIntern.h"
#include "prefix/Locator.h"
#include "prefix/dbPrefix.h"
#include "qso/LogbuchQd.h"
#include "qso/QSOPrefix.h"
#include "base/LayoutSchalter.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <functional>
#include <vector>

ToPrefix *oPrefix = nullptr;

using namespace qdprefix::intern;

namespace {

struct AdifEintrag
{
    // Used unchecked as an index into the row vector of adifZeilen, so it must lie within 0..522.
    int nr;
    const char *dxcc;
};

// ADIF entity number -> DXCC prefix code; numbers not listed have no entity.
constexpr AdifEintrag kAdifTabelle[] = {
#include "prefix/AdifTabelle.inc"
};

// One translation pair. PrefixDeutsch searches for englisch with regard to case, so the spelling
// must match the country text exactly.
struct LandName
{
    const char16_t *englisch;
    const char16_t *deutsch;
};

constexpr LandName kLaender[] = {
#include "prefix/LaenderNamen.inc"
};

// Operating suffixes that are never the station's call.
const QStringList &betriebsSuffixe()
{
    static const QStringList l = {"P",   "M",    "MM",   "AM",   "QRP",  "A",   "QRPP", "LH",
                                  "LGT", "SOTA", "POTA", "IOTA", "YOTA", "WFF", "JOTA"};
    return l;
}

// The 522 rows, blank-filled to 5 characters (row 344 to 7).
const std::vector<QString> &adifZeilen()
{
    // Has 523 elements so that the ADIF number itself is the index. A number without a table entry
    // keeps five blanks, which is different from the empty string that adifZeile gives for a
    // number outside the range.
    static const std::vector<QString> z = [] {
        std::vector<QString> r(ToPrefix::AnzAdifZeilen + 1, QString(5, QLatin1Char(' ')));
        for (const auto &e : kAdifTabelle)
            r[size_t(e.nr)] = QString::fromLatin1(e.dxcc).leftJustified(e.nr == 344 ? 7 : 5);
        // Index 0 is no entity number, so it holds an empty string instead of blanks.
        r[0].clear();
        return r;
    }();
    return z;
}

// The country-name pairs in the order they are applied: a name that lies inside a longer one
// comes after the longer one.
const std::vector<int> &laenderReihenfolge()
{
    static const std::vector<int> r = [] {
        const int n = int(std::size(kLaender));
        std::vector<int> out;
        std::vector<bool> drin(size_t(n), false);
        // Depth-first walk: before name i is put out, each longer name that contains it is taken.
        // If the table holds Guinea and Equatorial Guinea, the longer one comes first, so that it
        // is not half translated. The recursion ends because each step goes to a strictly longer
        // name.
        std::function<void(int)> nimm = [&](int i) {
            if (drin[size_t(i)])
                return;
            drin[size_t(i)] = true;
            const QString e = QString::fromUtf16(kLaender[i].englisch);
            for (int j = 0; j < n; ++j) {
                const QString f = QString::fromUtf16(kLaender[j].englisch);
                if (j != i && f.size() > e.size() && f.contains(e))
                    nimm(j);
            }
            out.push_back(i);
        };
        for (int i = 0; i < n; ++i)
            nimm(i);
        return out;
    }();
    return r;
}

// Any other character, a blank or a dot inside the call included, separates parts in analyse. The
// characters # and - stay inside a part.
inline bool istCallZeichen(QChar c)
{
    return istBuchstabe(c) || istZiffer(c) || c == QLatin1Char('#') || c == QLatin1Char('-');
}

// Length of the run of characters of one class at the end of s.
template <class Pred> int endLauf(const QString &s, Pred p)
{
    int n = 0;
    for (qsizetype i = s.size() - 1; i >= 0 && p(s.at(i)); --i)
        ++n;
    return n;
}

// Ends in a run of at least 3 letters or, when the letter run is shorter, of 3 digits.
bool endetMitDreierLauf(const QString &s)
{
    if (endLauf(s, istBuchstabe) >= 3)
        return true;
    return endLauf(s, istZiffer) >= 3;
}

// Recognises a part such as a call area or number, which belongs to the call and is no location.
// Besides what IstZahl accepts, this is a part of three or more characters that starts with two
// digits, such as 73X.
bool istZahlOderZweiZiffern(const QString &t)
{
    if (oStrings().IstZahl(t, false))
        return true;
    return t.size() > 2 && istZiffer(t.at(0)) && istZiffer(t.at(1));
}

bool enthaelt(const char *liste, QChar x)
{
    for (const char *p = liste; *p; ++p)
        if (x.unicode() == char16_t(*p))
            return true;
    return false;
}

} // namespace

ToPrefix::ToPrefix()
{
    // Fills the suffix table before the first query; the rows copied below stand at index row
    // number minus one.
    resetCallSuffix();
    AdifNr.reserve(AnzAdifZeilen - 1);
    for (int i = 1; i < AnzAdifZeilen; ++i)
        AdifNr << adifZeilen()[size_t(i)];
}

ToPrefix::~ToPrefix() = default;

QString ToPrefix::adifZeile(int n)
{
    if (n < 1 || n > AnzAdifZeilen)
        return QString();
    return adifZeilen()[size_t(n)];
}

// Compares with the trimmed rows, so s must come without fill blanks. Numbers without an entity
// put the empty string into the set; normalisiere therefore asks only after both parts have proved
// to be non-empty.
bool ToPrefix::istAdifZeile(const QString &s)
{
    static const QSet<QString> zeilen = [] {
        QSet<QString> z;
        for (int i = 1; i <= AnzAdifZeilen; ++i)
            z.insert(adifZeilen()[size_t(i)].trimmed());
        return z;
    }();
    return zeilen.contains(s);
}

void ToPrefix::resetCallSuffix()
{
    static const struct
    {
        const char *c;
        uint8_t d;
    } vorgabe[9] = {{"A", 255},  {"AM", 0},    {"M", 255},  {"MM", 0}, {"P", 255},
                    {"LH", 255}, {"LGT", 255}, {"LT", 255}, {"R", 255}};
    // The slots after the nine defaults get an empty suffix with flags 255. GetCallSuffixNoStat
    // skips them because their length is 0.
    for (int i = 0; i < AnzCallSuffixe; ++i) {
        TCallSuffix cs;
        if (i < 9) {
            cs.C.setStr(QString::fromLatin1(vorgabe[i].c));
            cs.D = vorgabe[i].d;
        }
        CallSuffixe[size_t(i)] = cs;
    }
}

uint8_t ToPrefix::GetCallSuffixNoStat(const QString &c) const
{
    const QStringList teile = oStrings().AnsiUpperCase(c.trimmed()).split(QLatin1Char('/'));
    // Runs from the last part backwards and stops before part 0, so a call that itself equals a
    // suffix is not taken for one. DL1ABC/P/MM finds MM first and gives 0 with the default table,
    // not the 255 of P.
    for (qsizetype i = teile.size() - 1; i >= 1; --i) {
        const QString t = teile.at(i).trimmed();
        for (const TCallSuffix &cs : CallSuffixe)
            if (cs.C.len > 0 && cs.C.str() == t)
                return cs.D;
    }
    return 255;
}

// Slots count from 1. An index outside 1..18 is ignored here, whereas getCallSuffix answers it
// with the last slot.
void ToPrefix::setCallSuffix(int i, const TCallSuffix &cs)
{
    if (i >= 1 && i <= AnzCallSuffixe)
        CallSuffixe[size_t(i - 1)] = cs;
}

TCallSuffix ToPrefix::getCallSuffix(int i) const
{
    if (i < 1 || i > AnzCallSuffixe)
        i = AnzCallSuffixe;
    return CallSuffixe[size_t(i - 1)];
}

void ToPrefix::LoescheListenCache()
{
    // The next matching call of getPrefixListe reads the table again; without this it would go on
    // handing out the old copy.
    PrefixListeOhneDel.reset();
    PrefixListeMitDel.reset();
}

// ---------------------------------------------------------------- analysis

QString ToPrefix::CallAusCall(const QString &s, bool abfrageerlaubt, TdbBase *dbQSO)
{
    return analyse(s, Modus::Call, abfrageerlaubt, dbQSO);
}

QString ToPrefix::PrefAusCall(const QString &s, bool abfrageerlaubt, TdbBase *dbQSO)
{
    return analyse(s, Modus::Ort, abfrageerlaubt, dbQSO);
}

// True only if the analysis really split the call. F/DL1ABC gives F and DL1ABC, which differ.
// DL1ABC gives itself both times, so the answer is false.
bool ToPrefix::CallhatPrefix(const QString &s)
{
    const QString p = PrefAusCall(s, false, nullptr);
    return !p.isEmpty() && p != CallAusCall(s, false, nullptr);
}

QString ToPrefix::analyse(const QString &s, Modus m, bool abfrageerlaubt, TdbBase *dbQSO)
{
    // Blanks and tabs around the call are no separators.
    qsizetype a = 0, e = s.size();
    auto leer = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (a < e && leer(s.at(a)))
        ++a;
    while (e > a && leer(s.at(e - 1)))
        --e;
    QString t = s.mid(a, e - a);
    // The slashed O, in either case, is read as the digit zero. This happens before voll is taken,
    // so the recorded answers in specialcalls.txt are compared with the zero form.
    for (QChar &c : t)
        if (c.unicode() == 0x00D8 || c.unicode() == 0x00F8)
            c = QLatin1Char('0');
    t = oStrings().AnsiUpperCase(t);
    const QString voll = t;

    // A run of separators shrinks to its last one; separators at the end vanish.
    QString r;
    r.reserve(t.size());
    bool hatTrenner = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (istCallZeichen(c)) {
            r += c;
            continue;
        }
        if (i + 1 < t.size() && istCallZeichen(t.at(i + 1))) {
            r += c;
            hatTrenner = true;
        }
    }
    // A call of one part is its own answer in both modes; DL1ABC/ also ends here as DL1ABC.
    if (!hatTrenner)
        return r;

    // Since runs of separators have shrunk to one, only the first part can be empty, namely when
    // the call begins with a separator.
    QStringList p;
    QString teil;
    for (QChar c : r) {
        if (istCallZeichen(c)) {
            teil += c;
        } else {
            p << teil;
            teil.clear();
        }
    }
    p << teil;
    for (int i = 2; i < p.size() && i < 4; ++i)
        p[i] = p[i].left(255);

    uint8_t laenge = 0;
    const QString slash = QStringLiteral("/");
    // A second part that SpecialCall recognises belongs to the call, so the whole is returned in
    // both modes. DL1ABC/F therefore stays together, while F/DL1ABC goes on to schiedsspruch.
    if (p.size() == 2) {
        if (SpecialCall(p[0], p[1], laenge, false))
            return p[0] + slash + p[1];
        return schiedsspruch(p[0], p[1], m, voll, abfrageerlaubt, dbQSO);
    }
    // With three parts the first two are joined if they form a special call, and the third is then
    // weighed against them: DL1ABC/R/P compares DL1ABC/R with P. Otherwise the third part plays no
    // role, as in F/DL1ABC/P.
    if (p.size() == 3) {
        if (SpecialCall(p[0], p[1], laenge, false))
            return schiedsspruch(p[0] + slash + p[1], p[2], m, voll, abfrageerlaubt, dbQSO);
        return schiedsspruch(p[0], p[1], m, voll, abfrageerlaubt, dbQSO);
    }
    // Four or more parts are decided without asking for confirmation. If normalisiere merges both
    // parts, y is empty, and the location mode returns an empty string instead of the whole call.
    QString x, y;
    if (p.size() == 4 && SpecialCall(p[0], p[1], laenge, true)) {
        x = p[0] + slash + p[1];
        y = p[2];
    } else {
        x = p[0];
        y = p[1];
    }
    normalisiere(x, y);
    // An operating suffix is never the call.
    if (betriebsSuffixe().contains(x) && !y.isEmpty() && !betriebsSuffixe().contains(y))
        std::swap(x, y);
    return m == Modus::Call ? x : y;
}

// Decides which of two parts is the call. It lets normalisiere work on copies and reads the
// verdict from whether b has changed: emptied means the parts belong together, replaced means they
// were swapped, unchanged means that b is the location and still needs confirmation.
QString ToPrefix::schiedsspruch(const QString &a, const QString &b, Modus m, const QString &voll,
                                bool abfrageerlaubt, TdbBase *dbQSO)
{
    QString na = a, nb = b;
    normalisiere(na, nb);
    if (nb != b) {
        if (nb.isEmpty())
            return a + QLatin1Char('/') + b;
        // An operating suffix is never the call.
        if (betriebsSuffixe().contains(b) && !betriebsSuffixe().contains(a))
            return m == Modus::Call ? a : b;
        // The swapped case: for F/DL1ABC the copies are DL1ABC and F, so the original b is the
        // call and a the location.
        return m == Modus::Call ? b : a;
    }
    if (bestaetigeOrtskenner(voll, b, abfrageerlaubt, dbQSO))
        return m == Modus::Call ? a : b;
    return a + QLatin1Char('/') + b;
}

// Puts the call into a and the location into b. An empty b means that there is no separate
// location. The longer part counts as the call, unless the entity table or a run of three at the
// end speaks against it.
void ToPrefix::normalisiere(QString &a, QString &b) const
{
    QString ta = oStrings().trim(a);
    const QString tb = oStrings().trim(b);
    if (ta.isEmpty()) {
        a = tb;
        b.clear();
        return;
    }
    if (tb.isEmpty())
        return;
    if (istZahlOderZweiZiffern(tb)) {
        a = a + QLatin1Char('/') + b;
        b.clear();
        return;
    }
    if (ta.size() > tb.size()) {
        // A shorter second part that ends like a full call is not accepted as a location.
        // DL1ABC/QRP ends in three letters, so it is merged here, and schiedsspruch returns it
        // whole in both modes.
        if (endetMitDreierLauf(tb)) {
            a = a + QLatin1Char('/') + b;
            b.clear();
        } else if (istAdifZeile(a)) {
            std::swap(a, b);
        }
        return;
    }
    // A first part that is no longer than the second but ends like a full call is no location
    // either. For ABC/DL1ABC it is dropped, b ends up empty, and the caller keeps the whole
    // string.
    if (endetMitDreierLauf(ta))
        ta.clear();
    // A second part that is an entity code is the location even though it is not the shorter one,
    // so the order stays as it is.
    if (istAdifZeile(tb)) {
        a = ta;
        b = tb;
    } else {
        a = tb;
        b = ta;
    }
}

bool ToPrefix::bestaetigeOrtskenner(const QString &voll, const QString &b, bool, TdbBase *)
{
    // With the switch off, each split proposed by schiedsspruch is accepted and the file is not
    // read.
    if (!qdui::VX7Erlaubt)
        return true;
    // Behind the switch: the recorded answers decide; an unknown marker counts as refused.
    InitSpecialCalls();
    // Entries consist of the full upper-case call, a minus sign, the location part and the answer
    // as + or -. DL1ABC/HB9-HB9+ accepts HB9 as the location, and a minus at the end refuses it.
    // The first matching line wins.
    const QString eintrag = voll + QLatin1Char('-') + b;
    for (const QString &z : *TSSpecialCalls) {
        if (z.compare(eintrag + QLatin1Char('+'), Qt::CaseInsensitive) == 0)
            return true;
        if (z.compare(eintrag + QLatin1Char('-'), Qt::CaseInsensitive) == 0)
            return false;
    }
    return false;
}

void ToPrefix::InitSpecialCalls()
{
    // The existing list marks the attempt as done, even if the file was absent or could not be
    // opened. A later change of the file is therefore not seen by this object.
    if (TSSpecialCalls)
        return;
    TSSpecialCalls = std::make_unique<QStringList>();
    const QString datei =
        (oSetups ? oSetups->getDirs()->DirDaten : QString()) + QStringLiteral("specialcalls.txt");
    if (QFile::exists(datei)) {
        try {
            oStrings().LoadIntoStringsReadOnly(datei, *TSSpecialCalls);
        } catch (const EFOpenError &) {
            TSSpecialCalls->clear();
        }
    }
}

// Tells whether c2 belongs to c1 as part of the call or area rather than as a location of its own.
// Laenge returns how many leading characters of c1 the match rests on: 2 or 3 for the fixed heads,
// the length of c1 capped at 255 for the general rules, and 0 for no match.
bool ToPrefix::SpecialCall(const QString &c1, const QString &c2, uint8_t &Laenge, bool vorne) const
{
    Laenge = uint8_t(std::min<qsizetype>(c1.size(), 255));
    const QString k2 = c1.left(2), k3 = c1.left(3);
    if (c2.size() == 1) {
        const QChar x = c2.at(0);
        Laenge = 2;
        // Each row pairs a two-character head with the single letters that are valid after it; JW
        // with B or S matches, JW with C does not match here.
        static const struct
        {
            const char *kopf;
            const char *x;
        } zwei[] = {{"JW", "BS"}, {"3Y", "BP"},   {"FR", "BEGJT"}, {"FT", "GJTWXZ"},
                    {"FK", "C"},  {"FO", "ACFM"}, {"E5", "NS"},    {"JD", "MO"}};
        if (k2 == QLatin1String("SV") && x == QLatin1Char('A'))
            return true;
        for (const auto &z : zwei)
            if (k2 == QLatin1String(z.kopf) && enthaelt(z.x, x))
                return true;
        Laenge = 3;
        static const struct
        {
            const char *kopf;
            const char *x;
        } drei[] = {{"3D2", "CR"}, {"VQ9", "ADF"}, {"ZK1", "NS"}, {"KH8", "S"}, {"VK9", "CLMNWX"}};
        for (const auto &z : drei)
            if (k3 == QLatin1String(z.kopf) && enthaelt(z.x, x))
                return true;
        // No fixed head matched, so the general letters apply to any call. A and P are in neither
        // list and are left to the suffix handling.
        Laenge = uint8_t(std::min<qsizetype>(c1.size(), 255));
        if (enthaelt("BCDEHJLNOQSTUVXYZ", x))
            return true;
        // These letters count only if vorne is false. The four-part case in analyse passes true
        // and so does not join them.
        if (!vorne && enthaelt("FGIKMNRW", x))
            return true;
    } else if (c2.size() == 2) {
        Laenge = 2;
        if (c1.startsWith(QLatin1String("GM")) &&
            (c2 == QLatin1String("SH") || c2 == QLatin1String("SC")))
            return true;
        Laenge = uint8_t(std::min<qsizetype>(c1.size(), 255));
        static const QStringList zweier = {"F1", "FD", "FF", "LS", "ND", "RD", "RP", "SA",
                                           "SD", "SQ", "XA", "XB", "XC", "XP", "XL"};
        if (zweier.contains(c2))
            return true;
    }
    if (istZahlOderZweiZiffern(c2))
        return true;
    Laenge = 0;
    return false;
}

// Takes characters up to and including the first digit after position 0, then the rest of that
// digit run. A digit in first place does not start the run, so 3D2ABC gives 3D2. A call without a
// later digit is returned whole.
QString ToPrefix::HolePrefixAusCall(const QString &Call, bool wpxkonform) const
{
    if (Call.isEmpty())
        return QString();
    QString r = Call.left(1);
    bool imZiffernLauf = false;
    for (qsizetype i = 1; i < Call.size(); ++i) {
        const QChar c = Call.at(i);
        const bool ziffer = c.isDigit() && c.unicode() < 128;
        if (!imZiffernLauf) {
            r += c;
            if (ziffer) {
                imZiffernLauf = true;
                // Outside the WPX form a prefix that has three characters at its first digit ends
                // there: DL100ABC gives DL1, and DL100 with wpxkonform. F100X gives F100 both
                // ways, because only two characters are reached at the first digit.
                if (!wpxkonform && r.size() == 3)
                    break;
            }
        } else {
            if (!ziffer)
                break;
            r += c;
        }
    }
    return r;
}

// ---------------------------------------------------------------- ADIF and names

int32_t ToPrefix::DXCC2ADIFNr(const QString &dxcc) const
{
    const QString d = oStrings().trim(dxcc);
    if (d.isEmpty())
        return 0;
    static const QHash<QString, int> nummern = [] {
        QHash<QString, int> h;
        // Counts downwards so that the lowest number is inserted last and wins if several rows
        // carry the same code.
        for (int i = AnzAdifZeilen; i >= 1; --i)
            h.insert(adifZeilen()[size_t(i)].trimmed(), i);
        return h;
    }();
    return nummern.value(d, 0);
}

QString ToPrefix::ADIFNr2DXCC(const QString &Nr) const
{
    bool ok = false;
    const int n = Nr.toInt(&ok);
    if (!ok)
        return QString();
    return ADIFNrInt2DXCC(n);
}

// The result keeps its fill blanks, and a number without an entity gives blanks only. Trim before
// comparing or testing for empty.
QString ToPrefix::ADIFNrInt2DXCC(int32_t b) const
{
    return adifZeile(b);
}

QString ToPrefix::PrefixDeutsch(const QString &PrefName) const
{
    // Both ends of the text count as a border too, so a country name is replaced only as a whole
    // word and not inside a longer one.
    auto grenze = [](const QString &t, qsizetype i) {
        if (i < 0 || i >= t.size())
            return true;
        const QChar c = t.at(i);
        return c == QLatin1Char(' ') || c == QLatin1Char('(') || c == QLatin1Char(')') ||
               c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char(':');
    };
    QString t = PrefName;
    // Each replacement works on the result of the previous ones, which is why the order matters.
    // Only the first occurrence of a name is examined; if it has no border on both sides, the name
    // is skipped.
    for (int i : laenderReihenfolge()) {
        const QString e = QString::fromUtf16(kLaender[i].englisch);
        const qsizetype p = t.indexOf(e);
        if (p < 0 || !grenze(t, p - 1) || !grenze(t, p + e.size()))
            continue;
        t.replace(p, e.size(), QString::fromUtf16(kLaender[i].deutsch));
    }
    return t;
}

// Compares exactly, so a blank-filled row from adifZeile must be trimmed first.
bool ToPrefix::HatStateCounty(const QString &DXCC) const
{
    static const QStringList l = {"K", "KL7", "KH6", "KP5", "KP2", "KP4"};
    return l.contains(DXCC);
}

// ---------------------------------------------------------------- entity lists

void ToPrefix::getPrefixListe(QStringList &ts, bool mitDel, bool dxcc_wae, bool mitLand,
                              bool mitDelKennung)
{
    // Only this combination of switches is cached. A hit replaces the content of ts and does not
    // open the database.
    const bool cachefall = dxcc_wae && !mitDel && !mitLand && !mitDelKennung;
    if (cachefall && PrefixListeOhneDel) {
        ts = *PrefixListeOhneDel;
        return;
    }
    {
        TdbPrefix db(ePrefix, eTreiberSQLite);
        QString letzte;
        int zeilen = 0;
        bool weiter = false;
        if (dxcc_wae)
            weiter = mitDel ? db.SearchDXCC(QStringLiteral("1"), eDBLimitAll, eDBSearchCheckedAlle)
                            : db.SearchHauptDXCC(QString(), eDBLimitAll, eDBSearchCheckedAlle);
        else
            weiter = db.SearchWAEPrim(QStringLiteral("1"), eDBLimitAll, eDBSearchCheckedAlle);
        while (weiter && zeilen <= 10000) {
            const QChar sel = db.Sel();
            QString prefix = db.Prefix();
            QString country = db.Country();
            const QString dxcc = db.DXCC();
            if (dxcc_wae) {
                // Without deleted entities the first row not marked H ends the list; this relies
                // on the H rows standing together from where the search begins.
                if (!mitDel && sel != QLatin1Char('H'))
                    break;
                bool ueberspringen = false;
                if (mitDel) {
                    // Keeps one row per entity: the one whose prefix equals the DXCC code, with or
                    // without a minus at the end, or one marked H. Neighbouring rows with the DXCC
                    // code taken last are passed over.
                    ueberspringen = !(dxcc == prefix || dxcc + QLatin1Char('-') == prefix ||
                                      sel == QLatin1Char('H')) ||
                                    dxcc == letzte;
                    if (!ueberspringen)
                        letzte = dxcc;
                }
                if (prefix == QLatin1String("GM/SH") || prefix == QLatin1String("JW/S"))
                    ueberspringen = true;
                if (!ueberspringen) {
                    // GM/SC and JW/B stand for their whole entity, while GM/SH and JW/S were
                    // dropped above. The shortened prefix is not written out; it only keeps such a
                    // row from getting the (-) mark below, unless Sel is D.
                    if (prefix == QLatin1String("GM/SC")) {
                        prefix = QStringLiteral("GM");
                        country = QStringLiteral("Scotland");
                    } else if (prefix == QLatin1String("JW/B")) {
                        prefix = QStringLiteral("JW");
                    }
                    QString marke;
                    if (sel == QLatin1Char('D') ||
                        (sel != QLatin1Char('H') && prefix != QLatin1String("GM") &&
                         prefix != QLatin1String("JW")))
                        marke = QStringLiteral("(-)");
                    ts << dxcc + QLatin1Char(';') + country + QLatin1Char(';') + marke;
                    ++zeilen;
                }
                weiter = db.Naechste(false, true);
                continue;
            }
            const QString wae = db.WAE();
            if (wae == letzte || (!mitDel && db.IstDeleted())) {
                weiter = db.Naechste(false, true);
                continue;
            }
            letzte = wae;
            ts << wae + QLatin1Char(';') + country + QLatin1Char(';') +
                      (sel == QLatin1Char('D') ? QStringLiteral("(-)") : QString());
            ++zeilen;
            // Searches on from a key built out of this wae instead of reading its remaining rows
            // one by one. Should the search land on the same wae again, the comparison with letzte
            // steps over it.
            weiter = db.SearchWAEPrim(oStrings().IncStr(wae, 6, QLatin1Char(' ')), eDBLimitAll,
                                      eDBSearchCheckedAlle);
        }
    }
    if (cachefall) {
        PrefixListeOhneDel = std::make_unique<QStringList>(ts);
        // The copy is sorted because the binary search in FindeInPrefixListe needs this order.
        PrefixListeOhneDel->sort(Qt::CaseInsensitive);
    }
}

bool ToPrefix::FindeInPrefixListe(const QString &name, const QStringList &tsprefixe, bool mitDel,
                                  int &prefindex) const
{
    // The semicolon closes the name, so DL finds DL;Germany; but not an entry whose code merely
    // begins with DL.
    const QString key = oStrings().trim(name) + QLatin1Char(';');
    // The list is sorted without regard to case.
    auto kleiner = [](const QString &x, const QString &y) {
        return x.compare(y, Qt::CaseInsensitive) < 0;
    };
    prefindex =
        int(std::lower_bound(tsprefixe.begin(), tsprefixe.end(), key, kleiner) - tsprefixe.begin());
    auto beginntMit = [&](int i) {
        const QString &z = tsprefixe.at(i);
        const qsizetype p = z.indexOf(QLatin1Char(';'));
        return p >= 0 && z.left(p + 1).compare(key, Qt::CaseInsensitive) == 0;
    };
    // The name sorts after the last entry. prefindex then equals the list size and must not be
    // used as an index.
    if (prefindex >= tsprefixe.size())
        return false;
    // With mitDel the entry after the search position gets a chance as well. prefindex stays moved
    // on even if that one does not match.
    if (mitDel && !beginntMit(prefindex)) {
        ++prefindex;
        if (prefindex >= tsprefixe.size())
            return false;
    }
    return beginntMit(prefindex);
}

namespace qdprefix {

void startPrefix()
{
    // The hooks below look up oPrefix at each call. Without an analyser the call comes back
    // unchanged and the DXCC code is empty.
    qdbase::starteDienst(oPrefix);
    qdqso::TPrefixDienst &d = qdqso::prefixDienst();
    d.callAusCall.set([](const QString &call) {
        return oPrefix ? oPrefix->CallAusCall(call, false, nullptr) : call;
    });
    d.adifNr2DXCC.set(
        [](const QString &nr) { return oPrefix ? oPrefix->ADIFNr2DXCC(nr) : QString(); });
    // The QSO field texts' bureau placeholder and locator distances.
    TQSODienste &q = qsoDienste();
    q.QSLBureau.set([](const QString &call, const QString &via, const QString &dxcc) {
        TdbPrefix prefix(ePrefix, eTreiberSQLite);
        return prefix.GetQSLBureau(call, via, dxcc, false);
    });
    q.LocLoc2Entf.set([](const QString &eigLoc, const QString &loc, double &km) {
        // LocLoc2Entf also delivers a beam value, which this hook does not pass on.
        double beam = 0;
        return oLocator().LocLoc2Entf(eigLoc, loc, km, beam, QString());
    });
}

void stopPrefix()
{
    TQSODienste &q = qsoDienste();
    // The hooks are emptied first, so that the QSO services no longer reach the analyser through
    // them while it is being stopped.
    q.QSLBureau.set({});
    q.LocLoc2Entf.set({});
    qdqso::TPrefixDienst &d = qdqso::prefixDienst();
    d.callAusCall.set({});
    d.adifNr2DXCC.set({});
    qdbase::stoppeDienst(oPrefix);
}

} // namespace qdprefix
