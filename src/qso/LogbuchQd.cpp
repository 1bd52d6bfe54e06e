#include "qso/LogbuchQd.h"

#include "base/oDates.h"
#include "base/oStrings.h"
#include "platform/codepage.h"
#include "qso/Baender.h"
#include "qso/Modi.h"
#include "qso/QSOPrefix.h"
#include "projects/EigeneDatenNr.h"
#include "projects/dbProjectTabelle.h"
#include "qso/QSOFeldFormat.h"
#include "qso/QSOIntern.h"
#include "qso/USStates.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

using namespace qdqso;
using namespace qdqso::intern;

namespace {

// The county table answers the county services while its descriptor is started.
QString countyFinde(const std::function<bool(TdbUSStateCounty &)> &finde, bool name)
{
    if (!oDatUSStateCounty)
        return QString();
    TdbUSStateCounty t(eUSCounty, eTreiberSQLite);
    if (!t.getDB() || !finde(t))
        return QString();
    return (name ? t.County() : t.KZ()).trimmed();
}

TQSODienste standardDienste()
{
    TQSODienste d;
    d.ADIFNr2DXCC.set(
        [](const QString &nr) {
            const auto &p = prefixDienst();
            return p.adifNr2DXCC ? p.adifNr2DXCC(nr) : QString();
        });
    d.CountyName.set([](const QString &kz) {
        return countyFinde([&](TdbUSStateCounty &t) { return t.FindeCountyKZ(kz); }, true);
    });
    d.CountyKZ.set([](const QString &state, const QString &county) {
        return countyFinde([&](TdbUSStateCounty &t) { return t.FindeStateCounty(state, county); },
                           false);
    });
    d.CountyKZNachName.set([](const QString &county) {
        return countyFinde([&](TdbUSStateCounty &t) { return t.FindeCounty(county); }, false);
    });
    return d;
}

} // namespace

TQSODienste &qsoDienste()
{
    static TQSODienste d = standardDienste();
    return d;
}

// --- Project context

bool TQSOProjekt::istOvadexAlt() const
{
    return LL.Logbuchprogramm.str() == kLogbuchprogrammAlt;
}

int32_t TQSOProjekt::Feldindex(int32_t GlobCNr) const
{
    if (GlobCNr2Feldindex)
        return GlobCNr2Feldindex(GlobCNr);
    if (DateiTyp() == kDateiTypEigene || DateiTyp() == kDateiTypStandard)
        return GlobCNr;
    return 0;
}

int32_t TQSOProjekt::LogFeld(int32_t GlobCNr) const
{
    if (DateiTyp() == kDateiTypEigene)
        return qdprojects::eigeneDatenFeld(LL, GlobCNr);
    return Feldindex(GlobCNr);
}

int32_t TQSOProjekt::GlobCNr2Internindex(int32_t GlobCNr) const
{
    if (GlobCNr <= 0)
        return 0;
    for (int n = 0; n < 100; ++n)
        if (LBFelderEGB.f[n].Wert == GlobCNr)
            return n + 1;
    return 0;
}

bool TQSOProjekt::kenntFeld(int32_t index, bool EGB) const
{
    if (index <= 0)
        return false;
    const TLBFelderVX3_100 &set = EGB ? LBFelderEGB : LBFelder;
    for (const TLBFeld &f : set.f)
        if (f.Wert == index)
            return true;
    return false;
}

const DBFeld *TQSOProjekt::spalte(int32_t index) const
{
    if (index < 1 || index > 52)
        return nullptr;
    return &LL.DBBlock[index - 1];
}

TQSOProjekt QSOProjektAus(TdbProject &projekt)
{
    TQSOProjekt q;
    projekt.getLL_(q.LL);
    q.Name = projekt.Name();
    q.LBFelder = projekt.getLBFelder(false);
    q.LBFelderEGB = projekt.getLBFelder(true);
    std::array<int32_t, kGlobCNrMax + 1> spalten{};
    for (int g = 1; g <= kGlobCNrMax; ++g)
        spalten[size_t(g)] = projekt.GlobCNr2Feldindex(g);
    q.GlobCNr2Feldindex = [spalten](int32_t g) {
        return g >= 1 && g <= kGlobCNrMax ? spalten[size_t(g)] : 0;
    };
    return q;
}

// --- Texts and bytes

QByteArray qdqso::ansiBytes(const QString &s)
{
    return qvStringToShort(s);
}

QByteArray qdqso::codeBytes(const QString &s)
{
    QByteArray b(s.size(), '\0');
    for (int i = 0; i < s.size(); ++i)
        b[i] = char(s.at(i).unicode() & 0xFF);
    return b;
}

QString qdqso::codeText(const QByteArray &b)
{
    QString s(b.size(), QChar());
    for (int i = 0; i < b.size(); ++i)
        s[i] = QChar(uint8_t(b.at(i)));
    return s;
}

QByteArray qdqso::textZeilenSatz(const QByteArray &zeile)
{
    const QByteArray b = zeile.left(kTextZeileMax);
    QByteArray satz;
    satz.reserve(b.size() + 1);
    satz.append(char(uint8_t(std::min<qsizetype>(b.size(), 255))));
    satz.append(b);
    return satz;
}

int32_t qdqso::textZeilenLaenge(const TLogbuchQd &r)
{
    const uint8_t n = uint8_t(r.LB[0]);
    // a long line: the length byte is full and the used length goes beyond it
    if (n == 255 && r.LBLaenge > 256)
        return std::min(r.LBLaenge, kLBGroesse);
    return n + 1;
}

QByteArray qdqso::textZeile(const TLogbuchQd &r)
{
    return QByteArray(r.LB + 1, textZeilenLaenge(r) - 1);
}

QStringList qdqso::teileZeile(const QString &zeile, QChar trenn, QChar qualifier)
{
    if (qualifier.isNull())
        return zeile.split(trenn, Qt::KeepEmptyParts);
    QStringList felder;
    const QStringView z(zeile);
    const qsizetype n = z.size();
    qsizetype i = 0;
    while (true) {
        QString feld;
        if (i < n && z.at(i) == qualifier) {
            ++i;
            while (i < n) {
                const qsizetype q = z.indexOf(qualifier, i);
                if (q < 0) {
                    feld += z.mid(i);
                    i = n;
                    break;
                }
                feld += z.mid(i, q - i);
                i = q;
                if (i + 1 < n && z.at(i + 1) == qualifier) {
                    feld += qualifier;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
        }
        // text after the closing qualifier, or a field without one, up to the separator
        const qsizetype t = z.indexOf(trenn, i);
        const qsizetype ende = t < 0 ? n : t;
        feld += z.mid(i, ende - i);
        i = ende;
        felder << feld;
        if (i >= n)
            break;
        ++i; // the separator
    }
    return felder;
}

namespace {

// 1-based character n of s is c.
bool zeichenIst(const QString &s, int n, char c)
{
    return n >= 1 && n <= s.size() && s.at(n - 1) == QLatin1Char(c);
}

// Conversion of a value written into a dBase or own-data column.
QString schreibKonvertierung(const TQSOProjekt &p, int32_t index, const QString &v)
{
    const DBFeld *f = p.spalte(index);
    if (!f)
        return v;
    const QString format = f->Format.str();
    if (f->typ == 'D') {
        // Digits as dBase stores them; the upper-case picture would fill with blanks.
        const int32_t d = oDates().DateStringToDate(v, kDatumBild);
        return oDates().DateToDateString(d, f->anz == 6 ? QStringLiteral("yymmdd")
                                                        : QStringLiteral("yyyymmdd"));
    }
    // A sample of the column's form writes in the picture of that form.
    const qdprojects::TSpaltenForm form = qdprojects::spaltenForm(p.LL, index);
    if (form.zeit && form.bild.contains(QLatin1Char('h'), Qt::CaseInsensitive))
        return oDates().TimeToTimeString(oDates().TimeStringToTime(v, kZeitBild), form.bild);
    if (format.isEmpty())
        return v;
    if (form.bild != format) {
        const int32_t d = oDates().DateStringToDate(v, kDatumBild);
        return d == qddates::BadDate ? v : oDates().DateToDateString(d, form.bild);
    }
    if (!hatDatumsBuchstaben(format))
        return v; // a number picture: the value as written
    return oDates().DateToDateString(oDates().DateStringToDate(v, kDatumBild), format);
}

// Start of a dBase or fixed-width column inside the image (0-based after the flag byte).
int spaltenStart(const TQSOProjekt &p, int32_t index)
{
    int ofs = 0;
    for (int k = 1; k < index; ++k)
        ofs += p.LL.DBBlock[k - 1].anz;
    return ofs;
}

// --- Tagged entries

enum class Lauf { Gefunden, Fehlt, Beschaedigt };

// Walks the entries up to the used length (clamped to the block when reading; a used length
// outside the block is damage when writing). Nothing is read beyond the used length.
Lauf taggedSuche(const TLogbuchQd &r, int col, bool schreiben, int &pos, int &n)
{
    int len = r.LBLaenge;
    if (len < 0 || len > kLBGroesse) {
        if (schreiben)
            return Lauf::Beschaedigt;
        len = std::clamp(len, 0, kLBGroesse);
    }
    pos = 0;
    n = 0;
    while (pos < len) {
        n = uint8_t(r.LB[pos]);
        if (n == 0)
            return Lauf::Fehlt; // the entries end here, whatever the used length says
        if (pos + 2 > len)
            return Lauf::Beschaedigt;
        if (n < 2 || pos + n > len)
            return Lauf::Beschaedigt;
        if (uint8_t(r.LB[pos + 1]) == col)
            return Lauf::Gefunden;
        pos += n;
    }
    return Lauf::Fehlt;
}

// Where each tag of a tagged record starts, as a read finds it: the first entry of the tag
// before the walk stops. Built once per record and kept while its bytes stay the same.
struct TagIndex
{
    int len = -1;
    uint16_t start[256]; // offset of the entry + 1; 0: not found
    char roh[kLBGroesse];
};

const TagIndex &tagIndex(const TLogbuchQd &r)
{
    thread_local const std::unique_ptr<TagIndex> c = std::make_unique<TagIndex>();
    const int len = std::clamp(r.LBLaenge, 0, kLBGroesse);
    if (c->len == len && std::memcmp(c->roh, r.LB, size_t(len)) == 0)
        return *c;
    std::memcpy(c->roh, r.LB, size_t(len));
    std::memset(c->start, 0, sizeof c->start);
    int pos = 0;
    while (pos < len) {
        const int n = uint8_t(r.LB[pos]);
        // The end of the entries or damage: the walk of a read stops there as well.
        if (n < 2 || pos + n > len)
            break;
        uint16_t &s = c->start[uint8_t(r.LB[pos + 1])];
        if (s == 0)
            s = uint16_t(pos + 1);
        pos += n;
    }
    c->len = len;
    return *c;
}

// The bytes of a tagged field's value, false when the record has none.
bool taggedWert(const TQSOProjekt &p, const TLogbuchQd &r, int32_t index, bool EGB,
                const char *&daten, int &n)
{
    if (index <= 0 || index > 255 || r.LBLaenge == 0)
        return false;
    // The record's own index first: the field set is walked only for a tag the record holds.
    const int s = tagIndex(r).start[index];
    if (s == 0 || !p.kenntFeld(index, EGB))
        return false;
    daten = r.LB + s - 1 + 2;
    n = uint8_t(r.LB[s - 1]) - 2;
    return true;
}

bool setTagged(const TQSOProjekt &p, TLogbuchQd &r, int32_t index, const QString &value)
{
    if (index <= 0 || index > 255 || p.GlobCNr2Internindex(index) == 0)
        return false;
    const QByteArray b = ansiBytes(value).left(kTaggedWertMax);
    int pos, n;
    const Lauf l = taggedSuche(r, index, true, pos, n);
    if (l == Lauf::Beschaedigt)
        return false;
    int len = r.LBLaenge;
    const int neuN = b.isEmpty() ? 0 : int(b.size()) + 2;
    if (l == Lauf::Gefunden) {
        const int neuLen = len - n + neuN;
        if (neuLen > kLBGroesse)
            return false;
        std::memmove(r.LB + pos + neuN, r.LB + pos + n, size_t(len - pos - n));
        len = neuLen;
    } else {
        if (b.isEmpty())
            return true; // nothing stored, nothing to remove
        if (pos < len) {
            // The walk stopped at a zero length byte: every reader stops there too. Zero
            // padding behind it is dropped; anything else there is refused untouched.
            for (int i = pos; i < len; ++i)
                if (r.LB[i] != 0)
                    return false;
            len = pos;
        }
        if (len + neuN > kLBGroesse)
            return false;
        pos = len;
        len += neuN;
    }
    if (neuN > 0) {
        r.LB[pos] = char(neuN);
        r.LB[pos + 1] = char(index);
        std::memcpy(r.LB + pos + 2, b.constData(), size_t(b.size()));
    }
    std::memset(r.LB + len, 0, size_t(kLBGroesse - len));
    r.LBLaenge = len;
    return true;
}

// --- Own-data strings

// The sample own-data files store fewer strings.
int eigeneStringsGrenze(const QString &name)
{
    static const struct
    {
        const char *name;
        int anzahl;
    } grenzen[] = {{"Disketten", 9}, {"Ovadex", 9},      {"Adresse doppelt", 6}, {"Einschübe", 2},
                   {"Ordner", 2},    {"Hängeordner", 2}, {"Adresse-doppelt", 6}};
    for (const auto &g : grenzen)
        if (name == QString::fromUtf8(g.name))
            return g.anzahl;
    return kEigeneStringsMax;
}

std::vector<QByteArray> eigeneStrings(const TLogbuchQd &r)
{
    std::vector<QByteArray> s;
    int pos = 0;
    for (int k = 0; k < kEigeneStringsMax; ++k) {
        if (pos >= kLBGroesse) {
            s.emplace_back();
            continue;
        }
        const int n = std::min<int>(uint8_t(r.LB[pos]), kLBGroesse - pos - 1);
        s.emplace_back(r.LB + pos + 1, n);
        pos += n + 1;
    }
    return s;
}

bool setEigene(const TQSOProjekt &p, TLogbuchQd &r, int32_t index, const QString &value)
{
    const int grenze = eigeneStringsGrenze(p.Name);
    // A sample file keeps only its own strings: a column beyond them is refused untouched.
    if (index < 1 || index > kEigeneStringsMax || index > grenze)
        return false;
    const QByteArray b = codeBytes(schreibKonvertierung(p, index, value));
    if (b.size() > kEigeneStringMax)
        return false;
    std::vector<QByteArray> s = eigeneStrings(r);
    s[size_t(index - 1)] = b;
    // Strings stored beyond a sample file's count are dropped.
    s.resize(size_t(grenze));
    int summe = 0;
    for (const QByteArray &e : s)
        summe += int(e.size()) + 1;
    if (summe > kLBGroesse)
        return false;
    std::memset(r.LB, 0, sizeof r.LB);
    int pos = 0;
    for (const QByteArray &e : s) {
        r.LB[pos] = char(e.size());
        std::memcpy(r.LB + pos + 1, e.constData(), size_t(e.size()));
        pos += int(e.size()) + 1;
    }
    r.LBLaenge = pos;
    return true;
}

bool setDBase(const TQSOProjekt &p, TLogbuchQd &r, int32_t index, const QString &value)
{
    const DBFeld *f = p.spalte(index);
    if (!f)
        return false;
    const int start = 1 + spaltenStart(p, index);
    if (start + f->anz > kLBGroesse)
        return false;
    oStrings().putdbStr(r.LB + start, f->anz, schreibKonvertierung(p, index, value));
    return true;
}

// --- Records of the older program

template <int N> void setzeText(qvstring<N> &feld, const QString &v)
{
    feld.setStr(v);
}

void setzeZeichen(char &c, const QString &v)
{
    const QByteArray b = ansiBytes(v.left(1));
    c = b.isEmpty() ? '\0' : b.at(0);
}

bool setZ2000(TLogBuchZ2000 &z, int32_t index, const QString &v)
{
    if (const Z2000Textspalte *t = z2000Textspalte(index)) {
        t->setze(z, v);
        return true;
    }
    ToDates &d = oDates();
    switch (index) {
    case 2:
        z.amDatum = d.DateStringToDate(v, kDatumBild);
        break;
    case 3:
        z.amUTCf = d.TimeStringToTime(v, kZeitBild);
        break;
    case 4:
        qdprojects::doubleToReal48(oStrings().Str2Double(v), z.amFreq1_r48);
        break;
    case 11:
        z.amUTCt = d.TimeStringToTime(v, kZeitBild);
        break;
    case 12:
        qdprojects::doubleToReal48(oStrings().Str2Double(v), z.amFreq2_r48);
        break;
    case 22:
        setzeZeichen(z.amQSL_r, v);
        break;
    case 23:
        setzeZeichen(z.amQSL_w, v);
        break;
    case 24:
        setzeText(z.amDXCC, v);
        break;
    case 25: {
        QString kz;
        const TQSODienste &s = qsoDienste();
        if (s.CountyKZ)
            kz = s.CountyKZ(v.left(2), v.mid(2, 9));
        if (kz.isEmpty() && s.CountyKZNachName)
            kz = s.CountyKZNachName(v);
        if (kz.isEmpty())
            return false;
        setzeText(z.amCountyKZ, kz);
        break;
    }
    case 26:
        setzeText(z.amState, v);
        break;
    case 27:
        setzeText(z.amIOTANr, v);
        break;
    case 28:
        setzeText(z._amRSTWKD, v);
        break;
    case 29:
        setzeText(z.amWAZ, v);
        break;
    case 30:
        setzeText(z.amITU, v);
        break;
    case 31:
        setzeText(z.amContinent, v);
        break;
    case 32:
        setzeText(z.amWAE, v);
        break;
    case 50:
        setzeText(z.amLocPref, v);
        break;
    case 51:
        z.selektiert = uint8_t(v.isEmpty() ? 0 : v.at(0).unicode() & 0xFF);
        break;
    case 52:
        setzeZeichen(z.amFestDXCC, v);
        break;
    case 53:
        setzeText(z.amCountyKZ, v);
        break;
    default:
        return false; // no field for the column (44, 45 and the others)
    }
    return true;
}

} // namespace

bool LbSetFeld(const TQSOProjekt &projekt, TQSOSatz satz, int32_t index, const QString &value)
{
    if (!satz.rec)
        return false;
    QString v = value;
    v.replace(QLatin1Char(';'), QLatin1Char(','));
    if (index <= 0)
        return false;
    TLogbuchQd &r = *satz.rec;
    switch (projekt.DateiTyp()) {
    case kDateiTypDBase:
        return setDBase(projekt, r, index, v);
    case kDateiTypOvadexAlt:
        return projekt.istOvadexAlt() && satz.z2000 && setZ2000(*satz.z2000, index, v);
    case kDateiTypEigene:
        return setEigene(projekt, r, index, v);
    case kDateiTypStandard:
        return setTagged(projekt, r, index, v);
    default:
        return false;
    }
}

namespace {

// The columns of the last delimited row read. Computing one QSO's key columns and field texts
// reads many fields of the same row; the row is decoded and split once. The cache is keyed by
// the row's bytes and the packing, so a changed or different record splits anew.
struct GeteilteZeile
{
    uint8_t typ = 0;
    QChar trenn, qualifier;
    QByteArray roh;
    QStringList spalten;
};

const QStringList &geteilteZeile(const TQSOProjekt &p, const TLogbuchQd &r)
{
    thread_local GeteilteZeile cache;
    const uint8_t typ = p.DateiTyp();
    const QChar trenn(uint8_t(p.LL.Trennz));
    const QChar qualifier(uint8_t(p.LL.TextZeichen));
    const char *daten;
    int n;
    if (typ == kDateiTypTrenn) {
        daten = r.LB + 1;
        n = textZeilenLaenge(r) - 1;
    } else {
        daten = r.LB;
        n = std::clamp(r.LBLaenge, 0, kLBGroesse);
    }
    if (cache.typ == typ && cache.trenn == trenn && cache.qualifier == qualifier &&
        cache.roh.size() == n && std::memcmp(cache.roh.constData(), daten, size_t(n)) == 0)
        return cache.spalten;
    cache.typ = 0; // stays invalid should the split throw
    cache.roh = QByteArray(daten, n);
    const QString zeile = typ == kDateiTypTrenn ? qvShortToString(cache.roh) : codeText(cache.roh);
    cache.spalten = teileZeile(zeile, trenn, qualifier);
    cache.typ = typ;
    cache.trenn = trenn;
    cache.qualifier = qualifier;
    return cache.spalten;
}

} // namespace

QString LbRohFeld(const TQSOProjekt &p, const TLogbuchQd &r, int32_t index, bool EGB)
{
    if (index <= 0)
        return QString();
    switch (p.DateiTyp()) {
    case kDateiTypStandard: {
        const char *daten;
        int n;
        if (!taggedWert(p, r, index, EGB, daten, n))
            return QString();
        return qdplatform::ansiToUnicode(daten, n);
    }
    case kDateiTypEigene: {
        if (index > kEigeneStringsMax)
            return QString();
        const QByteArray b = eigeneStrings(r)[size_t(index - 1)];
        return oStrings().dbStr(b.constData(), int(b.size()));
    }
    case kDateiTypDBase: {
        const DBFeld *f = p.spalte(index);
        if (!f)
            return QString();
        const int start = 1 + spaltenStart(p, index);
        if (start + f->anz > kLBGroesse)
            return QString();
        return oStrings().dbStr(r.LB + start, f->anz);
    }
    case kDateiTypTrenn:
    case kDateiTypTrennLang:
    case kDateiTypTrennLang14:
    case kDateiTypTrennLang15:
    case kDateiTypTrennLang16:
        return geteilteZeile(p, r).value(index - 1);
    case kDateiTypFest: {
        const DBFeld *f = p.spalte(index);
        if (!f)
            return QString();
        const QString zeile = qvShortToString(textZeile(r));
        return zeile.mid(spaltenStart(p, index), f->anz);
    }
    default:
        return QString();
    }
}

namespace {

// Value of the last column of a foreign log with one of the names.
QString letzteSpalte(const TQSOProjekt &p, TQSOSatz satz, std::initializer_list<const char *> namen,
                     bool &gefunden)
{
    // The names are ASCII: comparing the stored bytes gives the same matches as their text.
    int treffer = 0;
    for (int k = 1; k <= 52; ++k) {
        const auto &s = p.LL.DBBlock[k - 1].s;
        const std::string_view name(s.s, std::min<size_t>(s.len, sizeof s.s));
        for (const char *n : namen)
            if (name == n)
                treffer = k;
    }
    gefunden = treffer > 0;
    if (!gefunden)
        return QString();
    bool d;
    int32_t w;
    return QSOFeldFormat(p, satz, treffer, QString(), false, d, w).trimmed();
}

QString feldText(const TQSOProjekt &p, TQSOSatz satz, int32_t index, bool EGB)
{
    return QSOFeldText(p, satz, index, EGB);
}

// Whether a text is empty once trimmed, without building the trimmed text.
bool nurLeerraum(const QString &s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isSpace(); });
}

// hh:mm from two foreign columns; empty when the log has neither.
QString zeitAusSpalten(const TQSOProjekt &p, TQSOSatz satz, const char *hName, const char *mName)
{
    bool hDa, mDa;
    QString h = letzteSpalte(p, satz, {hName}, hDa);
    QString m = letzteSpalte(p, satz, {mName}, mDa);
    if (h.isEmpty() && m.isEmpty())
        return QString();
    if (h.size() == 1)
        h.prepend(QLatin1Char('0'));
    if (m.size() == 1)
        m.prepend(QLatin1Char('0'));
    return h + QLatin1Char(':') + m;
}

QString bandAusFrequenz(const QString &f)
{
    return f.trimmed().isEmpty() ? QString()
                                 : oBaender().Freq2BandName(f, eBandnameMitFrageZeichen);
}

// Fields of a standard log whose text is their stored value trimmed (as the general path
// below gives it), apart from the ones that fill in a blank value.
bool getrimmterWert(int g)
{
    switch (g) {
    case 14:
    case 15:
    case 22:
    case 28:
    case 44:
    case 59:
    case 68:
    case kKopieNrFeld:
        return false;
    default:
        return true;
    }
}

bool fuelltLeeresFeld(int g)
{
    switch (g) {
    case 9:
    case 17:
    case 18:
    case 37:
    case 40:
    case 50:
        return true;
    default:
        return false;
    }
}

// The bytes without what is at most a blank at both ends: in the code page the characters up
// to the blank.
void ohneRand(const char *&daten, int &n)
{
    while (n > 0 && uint8_t(daten[0]) <= 32)
        ++daten, --n;
    while (n > 0 && uint8_t(daten[n - 1]) <= 32)
        --n;
}

bool nurAscii(const char *daten, int n)
{
    return std::all_of(daten, daten + n, [](char c) { return uint8_t(c) < 0x80; });
}

// Band (15), time (44) and distance (68) of a standard log read straight from the record's
// bytes, giving what the general path below gives; false leaves the field to that path.
bool standardSonderfeld(const TQSOProjekt &p, const TLogbuchQd &rec, int g, bool EGB, QString &r)
{
    const char *daten = nullptr;
    int n = 0;
    switch (g) {
    case 15: {
        // A blank band: its code from the frequency.
        if (taggedWert(p, rec, 15, EGB, daten, n)) {
            ohneRand(daten, n);
            if (n > 0)
                return false;
        }
        r.clear();
        if (!taggedWert(p, rec, 18, EGB, daten, n))
            return true;
        ohneRand(daten, n);
        if (n == 0)
            return true;
        if (!nurAscii(daten, n))
            return false; // code-page blanks count as blank there
        double f;
        oStrings().vals(daten, n, f);
        r = QString(oBaender().Freq2BandNameCode(f));
        return true;
    }
    case 44:
        if (taggedWert(p, rec, 44, EGB, daten, n)) {
            r = qdplatform::ansiToUnicode(daten, n);
            zeitMitDoppelpunkt(r);
            r = oStrings().trim(r);
        } else {
            r.clear();
        }
        if (nurLeerraum(r))
            r = QStringLiteral("00:00:00");
        return true;
    case 68:
        if (taggedWert(p, rec, 68, EGB, daten, n)) {
            ohneRand(daten, n);
            r = n == 1 && daten[0] == '0' ? QString() : qdplatform::ansiToUnicode(daten, n);
        } else {
            r.clear();
        }
        r = oStrings().LeftPad(r, 6);
        return true;
    default:
        return false;
    }
}

QString lbGetFeld(const TQSOProjekt &p, TQSOSatz satz, int g, bool EGB)
{
    const uint8_t typ = p.DateiTyp();
    const bool standard = typ == kDateiTypStandard;
    const bool alt = typ == kDateiTypOvadexAlt;
    const TLogbuchQd *rec = satz.rec;

    // Most fields of a standard log: the value cut from the record and trimmed, in one go.
    if (standard && rec && getrimmterWert(g)) {
        const char *daten;
        int n;
        if (!taggedWert(p, *rec, g, EGB, daten, n)) {
            if (!fuelltLeeresFeld(g))
                return QString();
        } else {
            ohneRand(daten, n);
            QString r = qdplatform::ansiToUnicode(daten, n);
            if (!fuelltLeeresFeld(g) || !nurLeerraum(r))
                return r;
        }
    }
    if (standard && rec) {
        QString r;
        if (standardSonderfeld(p, *rec, g, EGB, r))
            return r;
    }

    int32_t index;
    if (standard)
        index = g == 14 ? 16 : g == 28 ? 44 : g;
    else
        index = p.Feldindex(g);
    if (alt && g == 14 && index == 0)
        index = 5; // the mode; its code follows below
    if (alt && g == 40)
        index = 0; // not the second frequency itself: its band is derived below

    QString r = index > 0 ? feldText(p, satz, index, EGB) : QString();
    // an own data file's fields are positions, not global columns: nothing is derived
    if (typ == kDateiTypEigene)
        return r;

    if (g == 3 && !alt && !standard && qsoDienste().ADIFNr2DXCC) {
        const QString dxcc = qsoDienste().ADIFNr2DXCC(r.trimmed()).trimmed();
        if (!dxcc.isEmpty())
            r = dxcc;
    }

    if (nurLeerraum(r)) {
        const TQSODienste &s = qsoDienste();
        switch (g) {
        case 9:
            if (standard) {
                const QString kz = feldText(p, satz, 50, EGB).trimmed();
                if (!kz.isEmpty()) {
                    const QString name = s.CountyName ? s.CountyName(kz) : QString();
                    r = name.isEmpty() ? kz : name;
                }
            }
            break;
        case 15:
        case 17: {
            const int32_t fi = standard ? 18 : alt ? 4 : p.LL.FreqNr;
            if (fi > 0) {
                const QString f = feldText(p, satz, fi, EGB);
                if (f.trimmed().isEmpty())
                    return QString();
                // an imported log's frequency may be in kHz (a contest log's always is)
                const double mhz = standard || alt
                                       ? oStrings().Str2Double(f)
                                       : oBaender().EingabeFreqMHz(oStrings().Str2Double(f));
                // The band code straight from the frequency, as from its band name below.
                if (g == 15)
                    return QString(oBaender().Freq2BandNameCode(mhz));
                r = oBaender().Freq2BandName(mhz, eBandnameMitFrageZeichen);
            }
            break;
        }
        case 18:
            if (p.LL.BandNr > 0) {
                const QString band = feldText(p, satz, p.LL.BandNr, EGB).trimmed();
                if (!band.isEmpty())
                    r = oBaender().BandName2FreqS(band, feldText(p, satz, 16, EGB).trimmed());
            }
            break;
        case 28:
        case 44:
            if (standard)
                r = g == 28 ? QStringLiteral("00:00") : QStringLiteral("00:00:00");
            else if (!alt) {
                r = zeitAusSpalten(p, satz, "TIME_ON_H", "TIME_ON_M");
                if (g == 44 && !r.isEmpty())
                    r += QStringLiteral(":00");
            }
            break;
        case 37:
            if (!alt && !standard)
                r = zeitAusSpalten(p, satz, "TIME_OFF_H", "TIME_OFF_M");
            if (r.isEmpty())
                r = QStringLiteral("00:00");
            break;
        case 40:
            // The band of the second frequency (column 12 of the older record).
            if (alt)
                r = bandAusFrequenz(feldText(p, satz, 12, EGB));
            else if (standard)
                r = bandAusFrequenz(feldText(p, satz, 41, EGB));
            break;
        case 50:
            if (standard && p.LL.CountyNr > 0) {
                const QString county = feldText(p, satz, p.LL.CountyNr, EGB).trimmed();
                const QString state = feldText(p, satz, p.LL.StateNr, EGB).trimmed();
                if (!county.isEmpty() && s.CountyKZ)
                    r = s.CountyKZ(state, county);
            }
            break;
        default:
            break;
        }
    }

    if (g == 2 && !alt && !standard) {
        bool da;
        const QString prefix = letzteSpalte(p, satz, {"CALLPREFIX"}, da);
        const QString suffix = letzteSpalte(p, satz, {"SUFFIX", "CALLSUFFIX", "BESONDERES"}, da);
        if (!prefix.isEmpty())
            r = prefix + QLatin1Char('/') + r.trimmed();
        if (!suffix.isEmpty())
            r = r.trimmed() + QLatin1Char('/') + suffix;
    }

    if (g != 22)
        r = oStrings().trim(r);

    if (g == 44 && alt && satz.z2000)
        r = satz.z2000->amUTCf < 0
                ? QString()
                : oDates().TimeToTimeString(satz.z2000->amUTCf, QStringLiteral("hh:mm:ss"));

    if (standard) {
        if (g == 28) {
            QString t = feldText(p, satz, 44, EGB).trimmed();
            if (!t.isEmpty()) {
                if (zeichenIst(t, 2, ':'))
                    t.prepend(QLatin1Char('0'));
                r = t.left(5); // pad first, then cut: "7:05:00" gives "07:05"
            }
        } else if (g == 68) {
            if (r == QLatin1String("0"))
                r.clear();
            r = oStrings().LeftPad(r, 6);
        } else if (g == 59) {
            r = oStrings().Str(int32_t(rec ? rec->autore : 0), 6);
        }
    }

    if (g == 14)
        r = r.isEmpty() ? QString() : QString(oModi().GetModeCode(r));
    else if (g == 15)
        r = r.isEmpty() ? QString() : QString(oBaender().BandName2Code(r));
    return r;
}

} // namespace

QString LbGetFeld(const TQSOProjekt &projekt, TQSOSatz satz, uint8_t GlobCNr, bool EGB)
{
    try {
        return lbGetFeld(projekt, satz, GlobCNr, EGB);
    } catch (...) {
        return QString();
    }
}
