// The dated prefix look-up of TdbPrefix: shortening, wildcards and character ranges,
// redirections and same-as references, the last-call memory and the DXCC caches.
#include "base/BaseHooks.h"
#include "base/oDates.h"
#include "base/oStrings.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "prefix/PrefixDaten.h"
#include "prefix/PrefixIntern.h"
#include "prefix/PrefixSpeicher.h"
#include "prefix/PrefixWahl.h"
#include "qso/dbQSO.h"

#include <algorithm>
#include <cstring>

using namespace qdprefix::intern;

namespace {

// Both searches share one last-call memory; the tag tells which of them filled it, so that neither
// takes the other's answer for its own.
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
    // The kind of wildcard decides before its position: "A#?" gives 3, the place of the "?",
    // although "#" comes earlier.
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
    // Reads three characters, so callers must check the length first. DL1ABC, K1ABC and 9A1AA all
    // give "1"; a call of another shape, such as DLA, gives a null character.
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

// A whole call of the special prefixes as a record of this table: the prefix field cannot hold
// the call and shows the call's prefix; the place of the bureau held the rest of the call; and
// it is no row of the table (no auto-number that a change could find).
TPrefix alsSonderSatz(const TPrefixEig &e, const QString &call)
{
    TPrefix r;
    std::memcpy(static_cast<void *>(&r), &e, sizeof r);
    r.Prefix.setStr(oPrefix ? oPrefix->HolePrefixAusCall(call, true) : call.left(6));
    r.QSLBureau = {};
    r.autore = 0;
    return r;
}

// The call in capitals; a call already in plain capitals is taken as it is.
QString grossCall(const QString &Call)
{
    for (QChar c : Call)
        if (c.unicode() >= 0x80 || (c.unicode() >= 'a' && c.unicode() <= 'z'))
            return oStrings().AnsiUpperCase(Call);
    return Call;
}

} // namespace

TdbPrefix::TdbPrefix(enumPrefix Typ_, enumTreiberTyp TreiberTyp_) : TdbPrefixBase(Typ_, TreiberTyp_)
{
    // The merged kind is filled from the ePrefix table as soon as the object is created.
    if (Typ == ePrefixAll)
        baueMergeTabelle();
}

void TdbPrefix::LoescheLast()
{
    // An empty tag matches neither search. Every search that overwrites the record buffers has to
    // clear this memory first, because a remembered answer is only right while its record is still
    // in them.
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

// ---------------------------------------------------------------- in-memory form

const qdprefix::PrefixSpeicher *TdbPrefix::speicher()
{
    // The counter is read again after fetching, since the fetch may rebuild the form and raise it.
    // With the older value each look-up would fetch anew. The pointer returned is held by
    // speicher_ and is good until the next call on this object.
    if (speicherStand_ != qdprefix::prefixSpeicherStand()) {
        speicher_ = qdprefix::prefixSpeicher(*this);
        speicherStand_ = qdprefix::prefixSpeicherStand();
    }
    return speicher_.get();
}

void TdbPrefix::ladeZeile(const TPrefix &r)
{
    // Both buffers get the row; schnellSuche later reads from the first while it changes the
    // displayed prefix in the second.
    iRecPrefix = r;
    neuRecPrefix = r;
}

bool TdbPrefix::sucheKandidatZeile(const QString &C, bool ganz)
{
    const qdprefix::PrefixSpeicher *s = speicher();
    // A text with "%" is a pattern for the table.
    if (s && !C.contains(QLatin1Char('%'))) {
        const std::string t = qdprefix::suchText(C);
        const qdprefix::TextIndex::Eintrag *e = s->index.finde(t);
        if (ganz && e && e->ganz != s->kKeine) {
            ladeZeile(s->zeilen[e->ganz]);
            return true;
        }
        // Without an exact hit this takes the next row in key order, which may be a range or
        // wildcard row or an unrelated one. The caller has to check whether it really matches.
        const uint32_t i = e && e->prefix != s->kKeine ? e->prefix : s->untereGrenze(t);
        if (i >= s->prefixFolge.size())
            return false;
        ladeZeile(s->zeilen[s->prefixFolge[i]]);
        return true;
    }
    if (!SearchPrefixPrim(C, eDBLimit1, true, eDBSearchCheckedAlle))
        return false;
    auto istGanz = [this] { return Sel() == QLatin1Char(qdprefix::kSelGanzesCall); };
    if (ganz) {
        // The table way to the same result: go through the rows of equal text for a whole call. If
        // there is none, the search is repeated, because the loop has moved on, and whole-call
        // rows are then passed over.
        const std::string t = qdprefix::suchText(C);
        for (bool ok = true; ok && qdprefix::nocaseText(Prefix()) == t; ok = Naechste(false, true))
            if (istGanz())
                return true;
        if (!SearchPrefixPrim(C, eDBLimit1, true, eDBSearchCheckedAlle))
            return false;
    }
    bool ok = true;
    while (ok && istGanz())
        ok = Naechste(false, true);
    return ok;
}

bool TdbPrefix::findeSonderCall(const QString &call, TdbPrefix *dbPrefixSpec, bool MitEigSpec)
{
    // With a table object for the special prefixes that table decides alone; otherwise the
    // in-memory form does. On a miss the record of this object is left as it was.
    if (MitEigSpec && dbPrefixSpec) {
        if (dbPrefixSpec->GetTyp() != ePrefixSpecial || !dbPrefixSpec->FindePrefixPrim(call))
            return false;
        SetRecPrefix(alsSonderSatz(dbPrefixSpec->neuRecPrefixEig, call));
        return true;
    }
    const qdprefix::PrefixSpeicher *s = speicher();
    if (!s || s->sonder.empty())
        return false;
    const qdprefix::TextIndex::Eintrag *e = s->index.finde(qdprefix::suchText(call));
    if (!e || e->sonder == s->kKeine)
        return false;
    SetRecPrefix(alsSonderSatz(s->sonder[e->sonder], call));
    return true;
}

bool TdbPrefix::schnellSuche(const QString &call, int32_t Datum, uint8_t &antwort)
{
    // False means that this short way cannot decide and the full search must run; antwort counts
    // only with true. A wildcard, a range or a small letter in any row rules it out, as equal text
    // would no longer be the whole test.
    const qdprefix::PrefixSpeicher *s = speicher();
    if (!s || s->mitMuster || !s->ohneKleinbuchstaben || Typ != ePrefix)
        return false;
    // The call in the form of the texts of the in-memory form (ASCII letters folded).
    constexpr qsizetype kMax = 32;
    const qsizetype n = call.size();
    if (n == 0 || n > kMax)
        return false;
    char f[kMax];
    for (qsizetype i = 0; i < n; ++i) {
        // Only capitals, digits and "/" are taken. Signs with a special meaning, such as the "-"
        // before a menu number or a "%", go to the full search.
        const char16_t c = call.at(i).unicode();
        if (c >= 'A' && c <= 'Z')
            f[i] = char(c - 'A' + 'a');
        else if ((c >= '0' && c <= '9') || c == '/')
            f[i] = char(c);
        else
            return false;
    }
    // The record found is put into the buffers; only plain records are answered here.
    auto nimm = [&](const TPrefix &z) {
        // Records with a menue, a same-as reference or a redirection still in force on the day
        // need the full evaluation. The tests come before loading, so a refusal leaves the buffers
        // untouched.
        if (z.Menue.len != 0 || z.wiePref.len != 0)
            return false;
        if ((z.DXCC3.len != 0 && z.DXCC3bis >= Datum) || (z.DXCC2.len != 0 && z.DXCC2bis >= Datum))
            return false;
        ladeZeile(z);
        return true;
    };
    bool gefunden = false;
    // One probe of the whole call answers the special calls, the whole calls and the longest
    // prefix candidate.
    const qdprefix::TextIndex::Eintrag *e = s->index.finde(std::string_view(f, size_t(n)));
    // The order is the rule: a special call beats a whole call of the main table, and both beat
    // any prefix.
    if (e && e->sonder != s->kKeine) {
        if (!nimm(alsSonderSatz(s->sonder[e->sonder], call)))
            return false;
        gefunden = true;
    } else if (e && e->ganz != s->kKeine) {
        if (!nimm(s->zeilen[e->ganz]))
            return false;
        gefunden = true;
    }
    qsizetype k = n, zuletzt = n;
    // A text longer than every prefix names none: the shortening starts at the longest.
    if (k > qsizetype(s->laengsterPrefix)) {
        // Trailing slashes are passed over as in the shortening below. With a longest prefix of 4,
        // "EA8/DL1ABC" would start at "EA8/" and so starts at "EA8".
        qsizetype j = qsizetype(s->laengsterPrefix);
        while (j > 0 && f[j - 1] == '/')
            --j;
        if (j > 0)
            k = j;
    }
    while (!gefunden && k > 0) {
        zuletzt = k;
        // For the full length the entry of the first probe is still at hand; only shorter texts
        // are looked up.
        if (k < n)
            e = s->index.finde(std::string_view(f, size_t(k)));
        if (e && e->prefix != s->kKeine) {
            if (!nimm(s->zeilen[s->prefixFolge[e->prefix]]))
                return false;
            gefunden = true;
            break;
        }
        // A slash left at the end goes in the same step: "EA8/D" is followed by "EA8".
        --k;
        if (k > 0 && f[k - 1] == '/')
            --k;
    }
    if (!gefunden) {
        // As the table search leaves it: on the first row from the last candidate on.
        const uint32_t i = s->untereGrenze(std::string_view(f, size_t(zuletzt)));
        if (i < s->prefixFolge.size())
            ladeZeile(s->zeilen[s->prefixFolge[i]]);
        antwort = kNichtGefunden;
        return true;
    }
    const TPrefix &r = iRecPrefix;
    // A limit of zero or less is open, so a record without dates is valid on every day.
    const bool gueltig = (r.seit <= Datum || Datum <= 0) && (r.bis >= Datum || r.bis <= 0);
    if (!gueltig) {
        antwort = kAusserhalbDaten;
        return true;
    }
    // Display form: a one- or two-letter prefix takes the call's digit.
    const int a = std::min<int>(r.Prefix.len, int(sizeof r.Prefix.s));
    auto buchstabe = [&](int i) { return istBuchstabe(QChar(char16_t(uint8_t(r.Prefix.s[i])))); };
    // "DL" with the call DL1ABC is shown as "DL1". Only neuRecPrefix changes, so the shared form
    // and the record as read keep "DL".
    if (n > 2 && ((a == 2 && buchstabe(0) && buchstabe(1)) || (a == 1 && buchstabe(0)))) {
        const QChar z = anhangAusCall(call);
        if (!z.isNull()) {
            neuRecPrefix.Prefix.s[a] = char(z.unicode());
            neuRecPrefix.Prefix.len = uint8_t(a + 1);
        }
    }
    antwort = kGefunden;
    return true;
}

// ---------------------------------------------------------------- FindePrefix

uint8_t TdbPrefix::FindePrefix(const QString &Call, int32_t Datum, TdbQSO *qso)
{
    bool m = false;
    return FindePrefix(Call, Datum, qso, m);
}

uint8_t TdbPrefix::FindePrefix(const QString &Call, int32_t Datum, TdbQSO *qso, bool &MMenue,
                               TdbPrefix *, TdbPrefix *dbPrefixSpec, bool MitEigSpec)
{
    const QString call = grossCall(Call);
    // The menu switch is part of the comparison, because the same call can lead to another record
    // when the user may be asked.
    if (LastFkt == kTagFindePrefix && LastCall == call && LastDatum == Datum &&
        LastPMenue == globPrefixMenue())
        return uint8_t(LastResultI);

    MMenue = false;
    uint8_t antwort = kNichtGefunden;
    // One pair of counters goes through all nested searches of this look-up, so references that
    // point at each other come to an end.
    Tiefe tiefe;
    if (Datum <= 0)
        Datum = oDates().TodayUTC();
    // The answer kept for the same call and day.
    auto merke = [&] {
        // Runs last, because the searches on the way clear the memory themselves.
        LoescheLast();
        LastFkt = kTagFindePrefix;
        LastCall = call;
        LastDatum = Datum;
        LastPMenue = globPrefixMenue();
        LastResultI = antwort;
        return antwort;
    };
    // The short way asks only the in-memory special calls, so it is left out when the caller
    // brings a table object for them.
    if (!(MitEigSpec && dbPrefixSpec) && schnellSuche(call, Datum, antwort))
        return merke();
    bool wahl = false;
    // A whole call of the special prefixes decides before the shortening search.
    const uint8_t r = findeSonderCall(call, dbPrefixSpec, MitEigSpec)
                          ? WerteTrefferAus(call, call, Datum, tiefe, qso, wahl, false)
                          : SucheVerkuerzt(call, Datum, tiefe, qso, wahl);
    // An answer that is neither of the two leaves the "not found" set above.
    if (r == kAusserhalbDaten)
        antwort = kAusserhalbDaten;
    if (r == kGefunden) {
        // Makes the display form: a trailing "-" goes, a wildcard takes the call's character at
        // its place, and a short letter prefix gets the call's digit. "FT?" with FT5ZM becomes
        // "FT5"; "DL" with DL1ABC becomes "DL1".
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
    return merke();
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
    // The switch is shared by the whole program, so it is off only during this search and then
    // gets its former value back. While it is off, WaehleUnterDXCC takes a default record and asks
    // nobody.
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
    // A same-as reference comes back here through WerteTrefferAus; the limit ends a circle of such
    // references as "not found".
    if (++t.verkuerzt > kMaxTiefe)
        return kNichtGefunden;
    // The call with the wildcards put in so far.
    QString arbeit = call;
    QString kandidat = call;
    uint8_t r = kNichtGefunden;
    while (!kandidat.isEmpty()) {
        const bool mitFrage = kandidat.contains(QLatin1Char('?'));
        // Only the complete call may meet a whole-call record; once shortened, the text is just a
        // prefix candidate.
        QChar w;
        // A record that holds a whole call sign stands for that call only.
        if (FindeKandidat(kandidat, w, false, kandidat == call)) {
            // The first full match is final. Even when its record is not valid on the day, no
            // shorter prefix is tried.
            if (w.isNull())
                return WerteTrefferAus(call, call, Datum, t, qso, wahl, false);
            const qsizetype n = kandidat.size();
            // A wildcard already in place would bring the same candidates round again.
            if (arbeit.at(n - 1) != w) {
                // The wildcard goes into the text and the search starts again at full length, so
                // longer wildcard rows win. FT5ZM meets "FT?" at "FT5", continues with "FT?ZM" and
                // can then find "FT?Z" before "FT?". If a "?" was in the candidate already, only
                // the part before the new wildcard is tried further.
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

bool TdbPrefix::FindeKandidat(const QString &C, QChar &w, bool E, bool ganz)
{
    // True with a null w is a complete match. True with a character in w means that the row has
    // this wildcard at the last place of the candidate, and the caller must put it in and search
    // again.
    w = QChar();
    if (C.isEmpty())
        return false;
    if (E) {
        // A DXCC code and a prefix are searched together. A "-" at the end is dropped from the
        // code unless it starts with PJ, and the prefix gets the table's spelling: "FT5W" is
        // looked for as "FT?W", "RA2" as "RA2F".
        QString dx = C;
        const qsizetype s = dx.indexOf(QLatin1Char('-'));
        if (s >= 0 && s == dx.size() - 1 && !dx.startsWith(QLatin1String("PJ")))
            dx.remove(s, 1);
        QString pr = C;
        if (pr.startsWith(QLatin1String("FT5")))
            pr.replace(0, 3, QStringLiteral("FT?"));
        if (pr == QLatin1String("RA2"))
            pr = QStringLiteral("RA2F");
        return findeDXCCPrefix(dx, pr, true);
    }
    LoescheLast();
    QString c = C;
    bool gefunden = false;
    const qsizetype s = c.indexOf(QLatin1Char('-'));
    // A "-" followed by a digit names one menue record of a prefix: "XX-12" is prefix "XX" with
    // menue "12". The field is emptied after the hit, so that WerteTrefferAus does not start
    // another choice for a record already chosen.
    if (s >= 0 && s + 1 < c.size() && istZiffer(c.at(s + 1))) {
        const QString menue = c.mid(s + 1);
        c = c.left(s);
        gefunden = findePrefixMenue(c, menue, true);
        if (gefunden)
            SetMenue(QString());
    } else {
        gefunden = sucheKandidatZeile(c, ganz);
    }
    if (!gefunden)
        return false;
    QString p = Prefix();
    const qsizetype a = p.size(), b = c.size();
    if (p == c)
        return true;
    // The search delivers the first row not below the candidate, so a range is stored under its
    // upper end, with the lower end in VonChar. Row "AB5" with VonChar "2" matches "AB4" and is
    // then shown as "AB4"; "AB1" is below the range and fails.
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
        // The character codes limit what a wildcard stands for here: "?" sorts after the digits
        // but before the letters, so "FT?" accepts "FT5" and not "FTA", while "~" sorts after
        // both.
        if (istWildcard(p.at(a - 1))) {
            w = p.at(a - 1);
            return true;
        }
        return false;
    }
    // A longer row with a wildcard at the candidate's last place is a hint only: "FT?Z" met by
    // "FT5" reports "?", and the caller continues with the wildcard in the text.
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
    // A record with an end date does not pass its values on. Otherwise each value that is filled
    // in replaces the one of the referenced record, and empty ones leave it standing.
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
    // Evaluates the record now in the buffers. T is the text that led to it, call the original
    // call, and R tells that a dated redirection has already been followed. The counter ends
    // circles of redirections.
    if (++t.treffer > kMaxTiefe)
        return kNichtGefunden;
    // The choice may put another record into the buffers, so it must come before any field is read
    // below.
    if (!Menue().isEmpty())
        wahl = FrageMenue(Datum, qso);

    auto umleiten = [&](const QString &X) -> uint8_t {
        // The target supplies the data, but the prefix shown stays that of the first record, so it
        // is saved before the search overwrites it. Targets with "RA", except "RA2" itself, are
        // searched as prefixes, the others as DXCC codes.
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
        // With both redirections set, DXCC2 gets its turn only on days after DXCC3bis. They come
        // before the record's own dates, so a redirection also holds on a day that those dates
        // exclude.
        if (DXCC3bis() >= Datum && !DXCC3().isEmpty())
            return umleiten(DXCC3());
        if (DXCC2bis() >= Datum && !DXCC2().isEmpty()) {
            QString X = DXCC2();
            // "RA" alone is completed with the digit of the call: UA9ABC leads to "RA9".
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

    // Same length: the reference replaces the prefix in the text and the search runs anew. With
    // prefix "XA" referring to "XB", XA1ABC is searched as XB1ABC; a hit on "XB1" is shown as
    // "XA1" and gets the zones, locator and country of the first record where it has them.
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
        // A reference ending in "#" may differ in length and takes over the rest of the call.
        // Prefix "XA?" referring to "YB#" turns XA5CD into YB5CD, and a hit on "YB5" is shown as
        // "XA5". No zones are carried over in this case.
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
    // The zones are saved before the next search overwrites the record. Locator and country are
    // left out, so these come from the referenced record.
    const Zonen z = merkeZonen(false);
    const qsizetype nt = X.indexOf(QLatin1String("-NT"));
    if (nt >= 0)
        X = X.left(nt);
    QChar w;
    if (!FindeKandidat(X, w, false))
        return kNichtGefunden;
    // A reference with "-NT", or one reached through a redirection, is evaluated for today and not
    // for the day of the contact. R goes on as false, so the target's own dates and redirections
    // count.
    const int32_t tag = (nt >= 0 || R) ? oDates().TodayUTC() : Datum;
    const uint8_t r = WerteTrefferAus(X, call, tag, t, qso, wahl, false);
    SetPrefix(p0);
    setzeZonen(z);
    return r;
}

bool TdbPrefix::WaehleUnterDXCC(const QString &aCall, const QString &aName, const QString &aQTH,
                                const QString &aDXCC, int32_t aDatum)
{
    const QString P = Prefix();
    if (!aDXCC.isEmpty()) {
        // The known DXCC code is tried directly first. If that fails, the records of the prefix
        // are gone through, and each is resolved for the day until one leads to the code.
        if (FindeDXCCPrefix(aDXCC, P))
            return true;
        // Both sides are brought to the same width of six, so that padding cannot make equal
        // prefixes differ. The loop ends at the first record of another prefix.
        const QString p6 = oStrings().PadCut(P, 6, true);
        for (bool ok = SearchPrefixMenue(P, QString(), eDBLimitAll, eDBSearchCheckedAlle);
             ok && oStrings().PadCut(Prefix(), 6, true) == p6; ok = Naechste(false, true)) {
            // Resolving a record loads others, so it is done in an object of its own and the loop
            // here keeps its place. The record taken over is the resolved one.
            TdbPrefix tmp(ePrefix, eTreiberSQLite);
            tmp.SetRecPrefix(GetRecPrefix());
            if (tmp.GetPrefDXCC(aDatum) == aDXCC) {
                SetRecPrefix(tmp.GetRecPrefix());
                return true;
            }
        }
    }

    auto vorgabe = [&](enumDBLimitTyp grenze) {
        // The default is the record with menue "-", then the one with "1", then the first record
        // of the prefix.
        if (!FindePrefixMenue(P, QStringLiteral("-")) && !FindePrefixMenue(P, QStringLiteral("1")))
            SearchPrefixMenue(P, QString(), grenze, eDBSearchCheckedAlle);
    };

    const auto &wahl = qdprefix::prefixAuswahl();
    if (oPrefix && oPrefix->GlobPrefixMenue && wahl) {
        std::optional<TPrefix> ergebnis;
        // A confirmed choice without a record keeps the one in the buffers; a cancelled one falls
        // back to the default and is reported as no choice.
        const bool ok = wahl(P, aCall, aName, aQTH, aDXCC, aDatum, ergebnis);
        if (ok && ergebnis)
            SetRecPrefix(*ergebnis);
        if (!ok)
            vorgabe(eDBLimitAll);
        return ok;
    }
    vorgabe(eDBLimit1);
    return false;
}

qdbase::Seam<bool(const QString &, const QString &, const QString &, const QString &,
                  const QString &, int32_t, std::optional<TPrefix> &)> &
qdprefix::prefixAuswahl()
{
    // Created at the first call, so the hook can be set from code that runs before the statics of
    // this file are ready.
    static qdbase::Seam<bool(const QString &, const QString &, const QString &, const QString &,
                             const QString &, int32_t, std::optional<TPrefix> &)>
        s;
    return s;
}

bool TdbPrefix::FrageMenue(int32_t Datum, TdbQSO *qso)
{
    if (qso)
        return WaehleUnterDXCC(qso->LbGet(kSpalteCall), qso->LbGet(kSpalteName),
                               qso->LbGet(kSpalteQTH), qso->LbGet(kSpalteDXCC), Datum);
    // Without a contact the DXCC code is empty, which skips the comparison by code and leaves the
    // hook or the default.
    return WaehleUnterDXCC(QString(), QString(), QString(), QString(), Datum);
}

// ---------------------------------------------------------------- redirection of a record

bool TdbPrefix::leiteUm(int32_t Dat, uint8_t &r)
{
    auto folge = [&](const QString &X) {
        r = X.contains(QLatin1String("RA")) ? FindePrefix(X, Dat, nullptr) : FindeDXCC(X, true);
    };
    // Follows the same order as WerteTrefferAus: DXCC3, DXCC2, then the same-as reference. The
    // target replaces the record in the buffers; false means that nothing was followed and r is
    // unchanged.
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
    // Before its first day the record is only labelled and no reference is followed.
    if (Dat < seit()) {
        SetCountry(QStringLiteral("not current"));
        return;
    }
    uint8_t r = 0;
    leiteUm(Dat, r);
}

QString TdbPrefix::GetPrefDXCC(int32_t Dat)
{
    // The own code is read first, because following a reference overwrites the record. It remains
    // the answer when the target is not found.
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
    // The first try needs prefix and code to agree; the second takes a record by its code alone.
    if (!gefunden)
        gefunden = SearchDXCC(aDXCC, eDBLimit1, eDBSearchCheckedAlle);
    // A search can stop on a neighbouring row, so the code is compared again. The result is
    // remembered either way, which also makes a repeated miss cheap.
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
    // The list is created here, at the first question; inAdifCache stores nothing without it.
    if (!oPrefix->TSCacheAdifCountry)
        oPrefix->TSCacheAdifCountry = std::make_unique<QStringList>();
    const QStringList &l = *oPrefix->TSCacheAdifCountry;
    // The lines have the form code;number;country and are sorted. The semicolon belongs to the
    // key, so that "K" does not hit the line of "KL".
    const QString key = dxcc + QLatin1Char(';');
    const auto it = std::lower_bound(l.begin(), l.end(), key);
    if (it == l.end() || !it->startsWith(key))
        return false;
    f2 = it->section(QLatin1Char(';'), 1, 1);
    // Takes everything after the second semicolon, so a country name that contains one stays
    // whole.
    f3 = it->section(QLatin1Char(';'), 2);
    return true;
}

void TdbPrefix::inAdifCache(const QString &zeile)
{
    if (!oPrefix || !oPrefix->TSCacheAdifCountry)
        return;
    QStringList &l = *oPrefix->TSCacheAdifCountry;
    // Inserting at the lower bound keeps the order that the binary search in ausAdifCache relies
    // on.
    const auto it = std::lower_bound(l.begin(), l.end(), zeile);
    if (it != l.end() && *it == zeile)
        return;
    l.insert(it, zeile);
}

bool TdbPrefix::adifNrUndLand(const QString &dxcc, QString &nr, QString &land)
{
    if (ausAdifCache(dxcc, nr, land))
        return true;
    // Only hits enter the cache; an unknown code is searched again.
    if (FindeDXCC(dxcc, false) != kGefunden)
        return false;
    nr = oStrings().Str(ADIFNr(), 3);
    // For "JW" the fixed name replaces the one in the record, and it is this name that the cache
    // keeps.
    land = dxcc == QLatin1String("JW") ? kSvalbard : Country();
    inAdifCache(dxcc + QLatin1Char(';') + nr + QLatin1Char(';') + land);
    return true;
}

QString TdbPrefix::_FindeADIFNrCache(const QString &amDXCC)
{
    const QString t = oStrings().trim(amDXCC);
    QString nr, land;
    if (t.isEmpty() || !adifNrUndLand(t, nr, land))
        return QString();
    return nr;
}

QString TdbPrefix::FindeCountryCache(const QString &amDXCC)
{
    QString nr, land;
    if (!adifNrUndLand(oStrings().trim(amDXCC), nr, land))
        return QString();
    return land;
}

bool TdbPrefix::FindeWAE(const QString &wae)
{
    LoescheLast();
    bool antwort = false;
    // Tries the text as a prefix, then as a WAE code. A record without a country name follows its
    // same-as reference for one step, and the full look-up for today is the last resort.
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
        // False frees the list, true fills it. A repeated fill appends to the existing list, and
        // the duplicates go at the end.
        tscache.reset();
    } else if (hatTabelle()) {
        if (!tscache)
            tscache = std::make_unique<std::vector<QString>>();
        UnterdrueckeSQLMonitor(true);
        for (bool ok = Erste(istEigArt() ? 13 : 1, eDBLimitAll); ok; ok = Naechste(false, true)) {
            const TPrefix r = GetRecPrefix();
            const QString p = Prefix();
            tscache->push_back(p);
            // Only a record whose prefix equals its own DXCC code can become one of the three
            // shared records below.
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
        // imPrefixCache compares neighbours and searches by halves, so the list must be sorted and
        // free of duplicates.
        std::sort(tscache->begin(), tscache->end());
        tscache->erase(std::unique(tscache->begin(), tscache->end()), tscache->end());
    }
    qdbase::SQLMonitor(QStringLiteral("TdbPrefix.InitPrefixCache out"));
}

bool TdbPrefix::imPrefixCache(const QString &pref)
{
    // InitPrefixCache(true) must have filled the list before, as the pointer is used without a
    // test.
    const std::vector<QString> &l = *tscache;
    const int n = int(l.size());
    const int i = cachedummy;
    // The last place found is tried first: a text strictly between the entries at i-1 and i is
    // missing, without a search. If the last place lies between "DL" and "EA", "DX" is answered at
    // once.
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
    // The indexes are taken away before the rows go in and made again at the end, so that they
    // need not be kept up to date with every row.
    db->trLoescheIndexe();
    {
        // The source is an object of its own, because this one's record is cleared and filled for
        // each row.
        TdbPrefix quelle(ePrefix, TreiberTyp);
        for (bool ok = quelle.Erste(1, eDBLimitAll); ok; ok = quelle.Naechste(false, true)) {
            Clear();
            SetRecPrefix(quelle.GetRecPrefix());
            if (!Add(eDBAddFastChecked))
                break;
        }
    }
    // The own kind has no table; the special prefixes are whole calls longer than the prefix
    // field of this table's records and stay in their own table.
    db->trErstelleIndexe();
    EndCache(true);
}
