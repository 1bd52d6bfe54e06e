// The dated prefix look-up of TdbPrefix: shortening, wildcards and character ranges,
// redirections and same-as references, the last-call memory and the DXCC caches.
#include "base/BaseHooks.h"
#include "base/oDates.h"
#include "base/oStrings.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "prefix/PrefixDaten.h"
#include "prefix/PrefixIntern.h"
#include "qso/dbQSO.h"

#include <algorithm>

using namespace qdprefix::intern;

namespace {

const QString kTagFindePrefix = QStringLiteral("FP");
const QString kTagFindeDXCC = QStringLiteral("FDX");

// Global column numbers of the QSO fields the choice shows.
constexpr uint8_t kSpalteCall = 2, kSpalteDXCC = 3, kSpalteName = 19, kSpalteQTH = 20;

const QString kSvalbard = QStringLiteral("Svalboard / Bear Isl.");

inline bool istWildcard(QChar c)
{
    return c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('~');
}

// Position (from 1) of the first "?", else "#", else "~"; 0 when there is none.
qsizetype ersteWildcard(const QString &s)
{
    for (QChar w : {QLatin1Char('?'), QLatin1Char('#'), QLatin1Char('~')}) {
        const qsizetype i = s.indexOf(w);
        if (i >= 0)
            return i + 1;
    }
    return 0;
}

// The character of the call that extends a one- or two-letter prefix for display.
QChar anhangAusCall(const QString &call)
{
    const QChar c1 = call.at(0), c2 = call.at(1), c3 = call.at(2);
    if (istBuchstabe(c1) && istBuchstabe(c2) && istZiffer(c3))
        return c3;
    if (istBuchstabe(c1) && istZiffer(c2))
        return c2;
    if (istZiffer(c1) && istBuchstabe(c2) && istZiffer(c3))
        return c3;
    return QChar();
}

bool globPrefixMenue()
{
    return oPrefix && oPrefix->GlobPrefixMenue;
}

} // namespace

TdbPrefix::TdbPrefix(enumPrefix Typ_, enumTreiberTyp TreiberTyp_) : TdbPrefixBase(Typ_, TreiberTyp_)
{
    if (Typ == ePrefixAll)
        baueMergeTabelle();
}

void TdbPrefix::LoescheLast()
{
    LastResultI = 0;
    LastResultB = false;
    LastPMenue = false;
    LastFkt.clear();
    LastMenue.clear();
    LastDXCC.clear();
    LastCall.clear();
    LastPrefix.clear();
    LastDatum = 0;
}

// ---------------------------------------------------------------- FindePrefix

uint8_t TdbPrefix::FindePrefix(const QString &Call, int32_t Datum, TdbQSO *qso)
{
    bool m = false;
    return FindePrefix(Call, Datum, qso, m);
}

uint8_t TdbPrefix::FindePrefix(const QString &Call, int32_t Datum, TdbQSO *qso, bool &MMenue,
                               TdbPrefix *, TdbPrefix *, bool)
{
    const QString call = oStrings().AnsiUpperCase(Call);
    if (LastFkt == kTagFindePrefix && LastCall == call && LastDatum == Datum &&
        LastPMenue == globPrefixMenue())
        return uint8_t(LastResultI);

    MMenue = false;
    uint8_t antwort = kNichtGefunden;
    Tiefe tiefe;
    if (Datum <= 0)
        Datum = oDates().TodayUTC();
    bool wahl = false;
    const uint8_t r = SucheVerkuerzt(call, Datum, tiefe, qso, wahl);
    if (r == kAusserhalbDaten)
        antwort = kAusserhalbDaten;
    if (r == kGefunden) {
        QString p = Prefix();
        if (p.endsWith(QLatin1Char('-')))
            p.chop(1);
        SetPrefix(p);
        const qsizetype c = ersteWildcard(p);
        if (c > 0 && call.size() >= c) {
            p[c - 1] = call.at(c - 1);
            SetPrefix(p);
        }
        auto ergaenze = [&] {
            const QChar z = anhangAusCall(call);
            if (!z.isNull()) {
                p += z;
                SetPrefix(p);
            }
        };
        if (p.size() == 2 && istBuchstabe(p.at(0)) && istBuchstabe(p.at(1)) && call.size() > 2)
            ergaenze();
        if (p.size() == 1 && istBuchstabe(p.at(0)) && call.size() > 2)
            ergaenze();
        antwort = kGefunden;
        MMenue = wahl;
    }
    LoescheLast();
    LastFkt = kTagFindePrefix;
    LastCall = call;
    LastDatum = Datum;
    LastPMenue = globPrefixMenue();
    LastResultI = antwort;
    return antwort;
}

uint8_t TdbPrefix::FindePrefixHeute(const QString &Call, bool Menue, TdbPrefix *dbPrefixEig,
                                    TdbPrefix *dbPrefixSpec, bool MitEigSpec)
{
    if (Call.isEmpty())
        return kNichtGefunden;
    bool m = false;
    if (Menue || !oPrefix)
        return FindePrefix(Call, oDates().Today(), nullptr, m, dbPrefixEig, dbPrefixSpec,
                           MitEigSpec);
    const bool alt = oPrefix->GlobPrefixMenue;
    oPrefix->GlobPrefixMenue = false;
    const uint8_t r =
        FindePrefix(Call, oDates().Today(), nullptr, m, dbPrefixEig, dbPrefixSpec, MitEigSpec);
    oPrefix->GlobPrefixMenue = alt;
    return r;
}

uint8_t TdbPrefix::SucheVerkuerzt(const QString &call, int32_t Datum, Tiefe &t, TdbQSO *qso,
                                  bool &wahl)
{
    if (++t.verkuerzt > kMaxTiefe)
        return kNichtGefunden;
    // The call with the wildcards put in so far.
    QString arbeit = call;
    QString kandidat = call;
    uint8_t r = kNichtGefunden;
    while (!kandidat.isEmpty()) {
        const bool mitFrage = kandidat.contains(QLatin1Char('?'));
        QChar w;
        // A record that holds a whole call sign stands for that call only.
        if (FindeKandidat(kandidat, w, false) &&
            (uint8_t(iRecPrefix.sel) != uint8_t(qdprefix::kSelGanzesCall) || kandidat == call)) {
            if (w.isNull())
                return WerteTrefferAus(call, call, Datum, t, qso, wahl, false);
            const qsizetype n = kandidat.size();
            // A wildcard already in place would bring the same candidates round again.
            if (arbeit.at(n - 1) != w) {
                arbeit[n - 1] = w;
                kandidat = mitFrage ? arbeit.left(n - 1) : arbeit;
                continue;
            }
        }
        kandidat.chop(1);
        if (kandidat.endsWith(QLatin1Char('/')))
            kandidat.chop(1);
    }
    return r;
}

bool TdbPrefix::FindeKandidat(const QString &C, QChar &w, bool E)
{
    w = QChar();
    if (C.isEmpty())
        return false;
    if (E) {
        QString dx = C;
        const qsizetype s = dx.indexOf(QLatin1Char('-'));
        if (s >= 0 && s == dx.size() - 1 && !dx.startsWith(QLatin1String("PJ")))
            dx.remove(s, 1);
        QString pr = C;
        if (pr.startsWith(QLatin1String("FT5")))
            pr.replace(0, 3, QStringLiteral("FT?"));
        if (pr == QLatin1String("RA2"))
            pr = QStringLiteral("RA2F");
        return FindeDXCCPrefix(dx, pr);
    }
    LoescheLast();
    QString c = C;
    bool gefunden = false;
    const qsizetype s = c.indexOf(QLatin1Char('-'));
    if (s >= 0 && s + 1 < c.size() && istZiffer(c.at(s + 1))) {
        const QString menue = c.mid(s + 1);
        c = c.left(s);
        gefunden = FindePrefixMenue(c, menue);
        if (gefunden)
            SetMenue(QString());
    } else {
        gefunden = SearchPrefixPrim(c, eDBLimit1, true, eDBSearchCheckedAlle);
    }
    if (!gefunden)
        return false;
    QString p = Prefix();
    const qsizetype a = p.size(), b = c.size();
    if (p == c)
        return true;
    if (a == b && a > 0 && p.left(a - 1) == c.left(a - 1) &&
        p.at(a - 1).unicode() >= c.at(b - 1).unicode()) {
        const QChar von = VonChar();
        if (istZiffer(von) || istBuchstabe(von)) {
            if (von.unicode() > c.at(b - 1).unicode())
                return false;
            p[a - 1] = c.at(b - 1);
            SetPrefix(p);
            return true;
        }
        if (istWildcard(p.at(a - 1))) {
            w = p.at(a - 1);
            return true;
        }
        return false;
    }
    if (b < a && b > 0 && istWildcard(p.at(b - 1)) && p.left(b - 1) == c.left(b - 1)) {
        w = p.at(b - 1);
        return true;
    }
    return false;
}

TdbPrefix::Zonen TdbPrefix::merkeZonen(bool mitLocUndLand) const
{
    Zonen z{ITU(), WAZ(), Continent(), QString(), QString(), bis(), mitLocUndLand};
    if (mitLocUndLand) {
        z.loc = Loc();
        z.land = Country();
    }
    return z;
}

void TdbPrefix::setzeZonen(const Zonen &z)
{
    if (z.bis > 0)
        return;
    if (!z.itu.isEmpty())
        SetITU(z.itu);
    if (!z.waz.isEmpty())
        SetWAZ(z.waz);
    if (!z.kont.isEmpty())
        SetContinent(z.kont);
    if (!z.mitLocUndLand)
        return;
    if (!z.loc.isEmpty())
        SetLoc(z.loc);
    if (!z.land.isEmpty())
        SetCountry(z.land);
}

uint8_t TdbPrefix::WerteTrefferAus(const QString &T, const QString &call, int32_t Datum, Tiefe &t,
                                   TdbQSO *qso, bool &wahl, bool R)
{
    if (++t.treffer > kMaxTiefe)
        return kNichtGefunden;
    if (!Menue().isEmpty())
        wahl = FrageMenue(Datum, qso);

    auto umleiten = [&](const QString &X) -> uint8_t {
        const QString p0 = Prefix();
        const bool E = !(X.contains(QLatin1String("RA")) && X != QLatin1String("RA2"));
        QChar w;
        if (FindeKandidat(X, w, E) && WerteTrefferAus(X, call, Datum, t, qso, wahl, true) == 0) {
            SetPrefix(p0);
            return kGefunden;
        }
        return kNichtGefunden;
    };

    if (!R) {
        if (DXCC3bis() >= Datum && !DXCC3().isEmpty())
            return umleiten(DXCC3());
        if (DXCC2bis() >= Datum && !DXCC2().isEmpty()) {
            QString X = DXCC2();
            if (X == QLatin1String("RA") && call.size() > 2 && istZiffer(call.at(2)))
                X += call.at(2);
            return umleiten(X);
        }
        const bool gueltig = (seit() <= Datum || Datum <= 0) && (bis() >= Datum || bis() <= 0);
        if (!gueltig)
            return kAusserhalbDaten;
    }

    const QString wie = wiePref();
    if (wie.isEmpty())
        return kGefunden;

    const QString p0 = Prefix();
    if (p0.size() == wie.size() && !wie.contains(QLatin1Char('#'))) {
        const Zonen z = merkeZonen(true);
        if (SucheVerkuerzt(wie + T.mid(p0.size()), Datum, t, qso, wahl) != kGefunden)
            return kNichtGefunden;
        const QString neu = Prefix();
        if (neu.startsWith(wie)) {
            SetPrefix(p0 + neu.mid(wie.size()));
            setzeZonen(z);
        }
        return kGefunden;
    }

    if (wie.endsWith(QLatin1Char('#'))) {
        const QString W = wie.left(wie.indexOf(QLatin1Char('#')));
        QString rest, P0 = p0;
        const qsizetype c = ersteWildcard(p0);
        if (c > 0) {
            rest = T.mid(c - 1);
            P0 = p0.left(c - 1);
        } else {
            rest = T.mid(p0.size());
        }
        if (SucheVerkuerzt(W + rest, Datum, t, qso, wahl) != kGefunden)
            return kNichtGefunden;
        const QString neu = Prefix();
        if (neu.startsWith(W))
            SetPrefix(P0 + neu.mid(W.size()));
        return kGefunden;
    }

    QString X = wie;
    const Zonen z = merkeZonen(false);
    const qsizetype nt = X.indexOf(QLatin1String("-NT"));
    if (nt >= 0)
        X = X.left(nt);
    QChar w;
    if (!FindeKandidat(X, w, false))
        return kNichtGefunden;
    const int32_t tag = (nt >= 0 || R) ? oDates().TodayUTC() : Datum;
    const uint8_t r = WerteTrefferAus(X, call, tag, t, qso, wahl, false);
    SetPrefix(p0);
    setzeZonen(z);
    return r;
}

bool TdbPrefix::FrageMenue(int32_t Datum, TdbQSO *qso)
{
    if (qso)
        return WaehleUnterDXCC(qso->LbGet(kSpalteCall), qso->LbGet(kSpalteName),
                               qso->LbGet(kSpalteQTH), qso->LbGet(kSpalteDXCC), Datum);
    return WaehleUnterDXCC(QString(), QString(), QString(), QString(), Datum);
}

// ---------------------------------------------------------------- redirection of a record

bool TdbPrefix::leiteUm(int32_t Dat, uint8_t &r)
{
    auto folge = [&](const QString &X) {
        r = X.contains(QLatin1String("RA")) ? FindePrefix(X, Dat, nullptr) : FindeDXCC(X, true);
    };
    if (!DXCC3().isEmpty() && DXCC3bis() >= Dat) {
        folge(DXCC3());
        return true;
    }
    if (!DXCC2().isEmpty() && DXCC2bis() >= Dat) {
        folge(DXCC2());
        return true;
    }
    if (!wiePref().isEmpty()) {
        r = FindePrefix(wiePref(), Dat, nullptr);
        return true;
    }
    return false;
}

void TdbPrefix::GetPref(int32_t Dat)
{
    if (Dat < seit()) {
        SetCountry(QStringLiteral("not current"));
        return;
    }
    uint8_t r = 0;
    leiteUm(Dat, r);
}

QString TdbPrefix::GetPrefDXCC(int32_t Dat)
{
    QString antwort = DXCC();
    if (Dat >= seit()) {
        uint8_t r = kNichtGefunden;
        if (leiteUm(Dat, r) && r == kGefunden)
            antwort = DXCC();
    }
    return antwort;
}

// ---------------------------------------------------------------- DXCC prefixes

uint8_t TdbPrefix::FindeDXCC(const QString &aDXCC, bool)
{
    if (LastFkt == kTagFindeDXCC && LastDXCC == aDXCC)
        return uint8_t(LastResultI);
    bool gefunden = FindeDXCCPrefix(aDXCC, aDXCC);
    if (!gefunden)
        gefunden = SearchDXCC(aDXCC, eDBLimit1, eDBSearchCheckedAlle);
    const uint8_t r = (gefunden && DXCC() == aDXCC) ? kGefunden : kNichtGefunden;
    LoescheLast();
    LastFkt = kTagFindeDXCC;
    LastDXCC = aDXCC;
    LastResultI = r;
    return r;
}

QString TdbPrefix::_FindeADIFNr(const QString &amDXCC)
{
    const QString t = oStrings().trim(amDXCC);
    if (FindeDXCC(t, true) == kGefunden)
        return oStrings().Str(ADIFNr(), 3);
    return QString();
}

bool TdbPrefix::ausAdifCache(const QString &dxcc, QString &f2, QString &f3)
{
    if (!oPrefix)
        return false;
    if (!oPrefix->TSCacheAdifCountry)
        oPrefix->TSCacheAdifCountry = std::make_unique<QStringList>();
    const QStringList &l = *oPrefix->TSCacheAdifCountry;
    const QString key = dxcc + QLatin1Char(';');
    const auto it = std::lower_bound(l.begin(), l.end(), key);
    if (it == l.end() || !it->startsWith(key))
        return false;
    f2 = it->section(QLatin1Char(';'), 1, 1);
    f3 = it->section(QLatin1Char(';'), 2);
    return true;
}

void TdbPrefix::inAdifCache(const QString &zeile)
{
    if (!oPrefix || !oPrefix->TSCacheAdifCountry)
        return;
    QStringList &l = *oPrefix->TSCacheAdifCountry;
    const auto it = std::lower_bound(l.begin(), l.end(), zeile);
    if (it != l.end() && *it == zeile)
        return;
    l.insert(it, zeile);
}

QString TdbPrefix::_FindeADIFNrCache(const QString &amDXCC)
{
    const QString t = oStrings().trim(amDXCC);
    if (t.isEmpty())
        return QString();
    QString nr, land;
    if (ausAdifCache(t, nr, land))
        return nr;
    if (FindeDXCC(t, false) != kGefunden)
        return QString();
    nr = oStrings().Str(ADIFNr(), 3);
    land = t == QLatin1String("JW") ? kSvalbard : Country();
    inAdifCache(t + QLatin1Char(';') + nr + QLatin1Char(';') + land);
    return nr;
}

QString TdbPrefix::FindeCountryCache(const QString &amDXCC)
{
    const QString t = oStrings().trim(amDXCC);
    QString nr, land;
    if (ausAdifCache(t, nr, land))
        return land;
    if (FindeDXCC(t, false) != kGefunden)
        return QString();
    nr = oStrings().Str(ADIFNr(), 3);
    land = t == QLatin1String("JW") ? kSvalbard : Country();
    inAdifCache(t + QLatin1Char(';') + nr + QLatin1Char(';') + land);
    return land;
}

bool TdbPrefix::FindeWAE(const QString &wae)
{
    LoescheLast();
    bool antwort = false;
    const bool gefunden = FindePrefixPrim(wae) || FindeWAEPrim(wae);
    if (gefunden) {
        antwort = !Country().isEmpty();
        if (!antwort && !wiePref().isEmpty() && FindePrefixPrim(wiePref()) && !Country().isEmpty())
            antwort = true;
    }
    if (!antwort && FindePrefix(wae, oDates().Today(), nullptr) == kGefunden)
        antwort = !wae.isEmpty();
    return antwort;
}

// ---------------------------------------------------------------- prefix list and merge

void TdbPrefix::InitPrefixCache(bool i)
{
    qdbase::SQLMonitor(QStringLiteral("TdbPrefix.InitPrefixCache in"));
    if (!i) {
        tscache.reset();
    } else if (hatTabelle()) {
        if (!tscache)
            tscache = std::make_unique<std::vector<QString>>();
        UnterdrueckeSQLMonitor(true);
        for (bool ok = Erste(1, eDBLimitAll); ok; ok = Naechste(false, true)) {
            const TPrefix r = iRecPrefix;
            const QString p = r.Prefix.str();
            tscache->push_back(p);
            if (!oPrefix || p != r.DXCC.str())
                continue;
            if (p == QLatin1String("DL"))
                oPrefix->PrefixDL = r;
            else if (p == QLatin1String("DLDM"))
                oPrefix->PrefixDLDM = r;
            else if (p == QLatin1String("DMY2"))
                oPrefix->PrefixDMY2 = r;
        }
        UnterdrueckeSQLMonitor(false);
        std::sort(tscache->begin(), tscache->end());
        tscache->erase(std::unique(tscache->begin(), tscache->end()), tscache->end());
    }
    qdbase::SQLMonitor(QStringLiteral("TdbPrefix.InitPrefixCache out"));
}

bool TdbPrefix::imPrefixCache(const QString &pref)
{
    const std::vector<QString> &l = *tscache;
    const int n = int(l.size());
    const int i = cachedummy;
    if (i > 0 && i < n && l[size_t(i)] > pref && l[size_t(i - 1)] < pref)
        return false;
    const auto it = std::lower_bound(l.begin(), l.end(), pref);
    cachedummy = int(it - l.begin());
    return it != l.end() && *it == pref;
}

void TdbPrefix::baueMergeTabelle()
{
    TdbTreiber *db = getDB();
    if (!db || TreiberTyp != eTreiberSQLite)
        return;
    StartCache(false);
    LeereTabelle(false);
    db->trLoescheIndexe();
    {
        TdbPrefix quelle(ePrefix, TreiberTyp);
        for (bool ok = quelle.Erste(1, eDBLimitAll); ok; ok = quelle.Naechste(false, true)) {
            Clear();
            SetRecPrefix(quelle.GetRecPrefix());
            if (!Add(eDBAddFastChecked))
                break;
        }
    }
    // The own and special kinds have no table: nothing of theirs to merge.
    db->trErstelleIndexe();
    EndCache(true);
}
