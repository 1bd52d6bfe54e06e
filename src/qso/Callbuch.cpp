/*
 * Packs the fields of a call-sign record into its tagged area, and describes the four call-sign
 * tables to the table layer. An entry is a length byte that counts the whole entry, an id byte and
 * the value; entries lie back to back up to the used length kept in the record's head. leseFeld
 * and setzeFeld walk this chain for both record types, and the key builders and column mirrors
 * read their fields through leseFeld. tabelle joins key list, key builder, column list and mirror
 * of one record type, so a new field has to be entered in each of them with the same id.
 */
#include "qso/Callbuch.h"

#include "base/oStrings.h"
#include "platform/codepage.h"
#include "qso/QSOIntern.h"

#include <algorithm>
#include <array>
#include <cstring>

ToDatCall *oDatCall = nullptr;

using namespace qdqso::intern;

namespace {

// ---------------------------------------------------------------- tagged area

// Byte at position p (1-based) of the area.
inline int at(const uint8_t *A, int p)
{
    return A[p - 1];
}

// Whether the entry at p, with at least its length and id byte, ends behind the area. An
// entry may end on the area's last byte.
inline bool ueberFlaeche(const uint8_t *A, int p)
{
    // A length below 2 still counts as 2 because the id byte is read as well: at p = 2000 a length
    // of 1 gives 2001 and is over, while length 2 at p = 1999 ends on 2000 and fits.
    return p + std::max(at(A, p), 2) - 1 > kCallDatenLaenge;
}

// Walks from entry to entry until the id matches; the first entry with the id wins. An entry
// without value bytes gives the same empty text as a missing one.
QString leseFeld(const uint8_t *A, int32_t U, uint8_t id)
{
    if (U == 0)
        return QString();
    int p = 1;
    for (;;) {
        if (at(A, p + 1) == id) {
            const int n = at(A, p) - 2;
            if (n <= 0)
                return QString();
            return oStrings().trim(
                qdplatform::ansiToUnicode(reinterpret_cast<const char *>(A) + p + 1, n));
        }
        p += at(A, p);
        // The position is tested before the length byte there is read. A zero length has to end
        // the walk, or p would never move on. U is not clamped in this function, so the end of the
        // area is tested besides the used length.
        if (p > U || p > kCallDatenLaenge || at(A, p) == 0 || p + at(A, p) - 1 > U ||
            ueberFlaeche(A, p))
            return QString();
    }
}

// The value as it is stored: trimmed, ";" as ",", at most 253 characters.
QByteArray speicherWert(const QString &wert)
{
    QString w = oStrings().trim(wert);
    w.replace(QLatin1Char(';'), QLatin1Char(','));
    // Cut twice: first the characters, then the bytes of the converted text. The byte count is the
    // one that matters, since 253 + 2 = 255 is the most a length byte can hold.
    return qdplatform::unicodeToAnsi(w.left(kCallWertMax)).left(kCallWertMax);
}

// Stores, replaces or removes the entry of id; U is the used length, updated in place.
bool setzeFeld(uint8_t *A, int32_t &U, uint8_t id, const QString &wert)
{
    // The length is measured on the converted bytes, so it is exactly what the entry will take up.
    // An empty result turns the call into a removal.
    const QByteArray b = speicherWert(wert);
    const int len = int(b.size());
    if (U > kCallDatenLaenge)
        U = kCallDatenLaenge;
    if (U < 0)
        U = 0;

    int p = 1;
    bool gefunden = false;
    if (U >= 2) {
        for (;;) {
            if (at(A, p + 1) == id) {
                gefunden = true;
                break;
            }
            p += at(A, p);
            if (p > U || at(A, p) == 0 || p + at(A, p) - 1 > U)
                break;
            // U is at most 2000 here, so this catches a stray entry of length 1 on the last byte,
            // whose id byte would lie outside the area.
            if (ueberFlaeche(A, p))
                return false;
        }
    } else {
        // Fewer than two used bytes hold no whole entry. With U = 0 a match changes nothing: p
        // stays 1, which is behind U, so a value is still stored as a new entry.
        gefunden = at(A, 1 + 1) == id;
    }
    if (!gefunden) {
        if (len == 0)
            return true;
        if (len + U + 2 > kCallDatenLaenge)
            return false;
        p = U + 1;
    }
    // Position decides between replacing and appending: a new entry starts at U + 1, an existing
    // one at or before U.
    const bool ersetzt = p <= U;
    // A damaged first entry that runs past the used length ends there.
    const int m = ersetzt ? std::min(at(A, p), U - p + 1) : 0;
    // Example for a replacement: U = 20, old entry of m = 7 bytes, new value of 3 bytes gives 20 +
    // 3 - 7 + 2 = 18. The 2 stands for the length and id bytes; a removal just subtracts m.
    int neuU = U;
    if (len > 0)
        neuU = ersetzt ? U + len - m + 2 : U + len + 2;
    else if (ersetzt)
        neuU = U - m;
    // Has to come before the first write to A, so that a value that does not fit leaves the
    // entries as they were.
    if (neuU > kCallDatenLaenge)
        return false;

    // The new area is put together in a separate buffer because the entries behind the changed one
    // move, and their old and new places in A can overlap.
    std::array<uint8_t, kCallDatenLaenge> W{};
    if (p > 1)
        std::memcpy(W.data(), A, size_t(p - 1));
    int ziel = p; // where the entries behind the changed one go
    if (len > 0) {
        W[size_t(p - 1)] = uint8_t(len + 2);
        W[size_t(p)] = id;
        std::memcpy(W.data() + p + 1, b.constData(), size_t(len));
        ziel = p + len + 2;
    }
    if (ersetzt) {
        // Continuing the example with p = 6: the 20 - 13 + 1 = 8 bytes from position 13 on move to
        // ziel = 6 + 3 + 2 = 11 and end at 18, the new used length.
        const int rest = U - (p + m) + 1;
        if (rest > 0)
            std::memcpy(W.data() + ziel - 1, A + p + m - 1, size_t(rest));
    }
    U = neuU;
    // Clears the whole area first, so that no bytes of a removed or shortened entry remain behind
    // the used length.
    std::memset(A, 0, kCallDatenLaenge);
    if (U > 0)
        std::memcpy(A, W.data(), size_t(U));
    return true;
}

QString kopfCall(const qvstring14 &k)
{
    return k.str();
}

// Copies the record out of the raw buffer instead of casting the pointer, which needs no alignment
// of p. The buffer must hold a full record, as sizeof(Rec) bytes are read whatever the used length
// says.
template <class Rec> Rec ausPuffer(const uint8_t *p)
{
    Rec r;
    std::memcpy(&r, p, sizeof r);
    return r;
}

// ---------------------------------------------------------------- tables, keys, columns

struct CallTabelle
{
    bool callDat; // record type CallDat, else TCallbuch
    enumTreiberTabelleGruppe slot;
};

// Indexed by the ordinal of enumCall, so the rows follow its order: reference data, call book,
// second reference data, second call book.
const CallTabelle tabellen[4] = {
    {true, eTreiberTabDaten},
    {false, eTreiberTabUserCalls},
    {true, eTreiberTabDaten},
    {false, eTreiberTabUserCalls},
};

// How a key text is built: the call sign (id 0) or a field, shaped to the key's length.
enum class Form : uint8_t { Links, Rechts, GebDatum, DokCall };

// One table key: its column list for the database, its length in bytes, and the field and form
// from which baueKey makes the same key out of a record.
struct KeyDef
{
    const char *sql;
    uint8_t len;
    uint8_t id;
    Form form;
};

// The position in the list is the key number, counted from 1, so inserting or moving a row
// renumbers the keys behind it. The number of rows is also written out in keyCallDat and tabelle.
const KeyDef keysCallDat[19] = {
    {"Call", 10, 0, Form::Links},           {"CD_DIG", 5, 1, Form::Links},
    {"CD_AGCW", 5, 2, Form::Links},         {"CD_EXCALL", 10, 3, Form::Links},
    {"CD_Kennung", 1, 4, Form::Links},      {"CD_MF", 5, 6, Form::Rechts},
    {"CD_DOK", 3, 7, Form::Links},          {"CD_M1", 10, 15, Form::Links},
    {"CD_M2", 10, 16, Form::Links},         {"CD_M3", 10, 17, Form::Links},
    {"CD_M4", 10, 18, Form::Links},         {"CD_M5", 10, 19, Form::Links},
    {"CD_M6", 10, 20, Form::Links},         {"CD_LDK", 10, 21, Form::Links},
    {"CD_GebDatum", 4, 11, Form::GebDatum}, {"CD_M7", 10, 22, Form::Links},
    {"CD_M8", 10, 23, Form::Links},         {"CD_M9", 10, 24, Form::Links},
    {"CD_M10", 10, 25, Form::Links},
};

// The field ids are those of TCallbuch and differ from the ones of CallDat: id 4 is CB_NAME here
// but CD_Kennung there. Order and row count matter as in keysCallDat.
const KeyDef keysCallbuch[18] = {
    {"cbCall", 10, 0, Form::Links},
    {"CB_DIG", 6, 1, Form::Links},
    {"CB_AGCW", 6, 2, Form::Links},
    {"CB_EXCALL", 10, 3, Form::Links},
    {"CB_NAME", 20, 4, Form::Links},
    {"CB_MF", 4, 5, Form::Rechts},
    {"CB_DOK,cbCall", 18, 6, Form::DokCall},
    {"CB_M1", 6, 8, Form::Links},
    {"CB_M2", 6, 9, Form::Links},
    {"CB_M3", 6, 10, Form::Links},
    {"CB_M4", 6, 11, Form::Links},
    {"CB_M5", 6, 12, Form::Links},
    {"CB_M6", 6, 13, Form::Links},
    {"CB_LDK", 6, 14, Form::Links},
    {"CB_M7", 6, 32, Form::Links},
    {"CB_M8", 6, 33, Form::Links},
    {"CB_M9", 6, 34, Form::Links},
    {"CB_M10", 6, 35, Form::Links},
};

// The SQLite columns that mirror a field, by name and field id.
struct CallSpalte
{
    const char *name;
    uint8_t id;
};

// CD_GebDatum is left out because its column holds the derived day and month key, not the field's
// text; zuordnenCallDat sets it separately.
const CallSpalte spaltenCallDat[] = {
    {"CD_DIG", 1}, {"CD_AGCW", 2}, {"CD_EXCALL", 3}, {"CD_Kennung", 4}, {"CD_MF", 6},
    {"CD_DOK", 7}, {"CD_LDK", 21}, {"CD_M1", 15},    {"CD_M2", 16},     {"CD_M3", 17},
    {"CD_M4", 18}, {"CD_M5", 19},  {"CD_M6", 20},    {"CD_M7", 22},     {"CD_M8", 23},
    {"CD_M9", 24}, {"CD_M10", 25},
};

const CallSpalte spaltenCallbuch[] = {
    {"CB_DIG", 1},  {"CB_AGCW", 2}, {"CB_EXCALL", 3}, {"CB_NAME", 4}, {"CB_MF", 5},   {"CB_DOK", 6},
    {"CB_LDK", 14}, {"CB_M1", 8},   {"CB_M2", 9},     {"CB_M3", 10},  {"CB_M4", 11},  {"CB_M5", 12},
    {"CB_M6", 13},  {"CB_M7", 32},  {"CB_M8", 33},    {"CB_M9", 34},  {"CB_M10", 35},
};

// Builds the bytes of key keyNr for either record type. The call sign is passed separately because
// it sits in the record's head, under a different member name in each type, and not in the tagged
// area.
template <class Rec, class Get>
QByteArray baueKey(const KeyDef *defs, int anzahl, const Rec &r, const qvstring14 &call,
                   Get getFeld, int keyNr)
{
    // Key numbers start at 1; one outside the list gives an empty key instead of reading past the
    // array.
    if (keyNr < 1 || keyNr > anzahl)
        return QByteArray();
    const KeyDef &k = defs[keyNr - 1];
    switch (k.form) {
    case Form::Rechts:
        return padCut(oStrings().LeftPad(getFeld(k.id, r), k.len), k.len);
    case Form::GebDatum:
        return padCut(CallGebDatumKey(getFeld(k.id, r)), k.len);
    // Two parts of fixed width, 8 bytes of the field and 10 of the call sign, make up the 18 bytes
    // given in the key list.
    case Form::DokCall:
        return padCut(getFeld(k.id, r), 8) + oStrings().PadCut(call.bytes(), 10, true);
    case Form::Links:
        break;
    }
    // Id 0 is no tag of the area but stands for the call sign, so it must be handled before
    // getFeld is asked.
    if (k.id == 0)
        return oStrings().PadCut(call.bytes(), k.len, true);
    return padCut(getFeld(k.id, r), k.len);
}

void fuelleKeys(ToKeys &keys, const KeyDef *defs, int anzahl)
{
    // Added in list order, so that the table's key numbers match those baueKey expects.
    for (int i = 0; i < anzahl; ++i)
        keys.add(defs[i].len, true, QLatin1String(defs[i].sql));
}

} // namespace

// ---------------------------------------------------------------- packing functions

QString CallDatGetFeld(uint8_t id, const CallDat &rec)
{
    return leseFeld(rec.cDaten, rec.CDLaenge, id);
}

QString CallbuchGetFeld(uint8_t id, const TCallbuch &rec)
{
    return leseFeld(rec.cbDaten, rec.CBLaenge, id);
}

bool CallDatSetFeld(uint8_t id, const QString &wert, CallDat &rec)
{
    // The length lies unaligned in the packed record and cannot be bound to the int32_t reference,
    // hence the local copy. It is written back on failure too, so a used length outside 0 to 2000
    // comes back clamped even then.
    int32_t U = rec.CDLaenge;
    const bool r = setzeFeld(rec.cDaten, U, id, wert);
    rec.CDLaenge = U;
    return r;
}

bool CallbuchSetFeld(uint8_t id, const QString &wert, TCallbuch &rec)
{
    int32_t U = rec.CBLaenge;
    const bool r = setzeFeld(rec.cbDaten, U, id, wert);
    rec.CBLaenge = U;
    return r;
}

// "24.12.1990" is cut to "24.12." and becomes "2412". An empty text still gives a key of four
// characters.
QString CallGebDatumKey(const QString &gebDatum)
{
    QString g = gebDatum;
    // These two texts count as no birth date and give the same key as an empty field.
    if (g == QLatin1String("01.01.1600") || g == QLatin1String("2000"))
        g.clear();
    g = oStrings().trim(g.left(6));
    const QChar punkt = QLatin1Char('.');
    // Five characters ending in a dot lack one leading zero: "05.3." gets it in the month, "5.03."
    // in the day, and both become "05.03.". The dots must stand at fixed places for the cut below.
    if (g.size() == 5 && g.at(4) == punkt) {
        if (g.at(2) == punkt)
            g = g.left(3) + QLatin1Char('0') + g.at(3) + punkt;
        else if (g.at(1) == punkt)
            g = QLatin1Char('0') + g;
    }
    g = g.mid(0, 2) + g.mid(3, 2);
    return oStrings().PadCut(g, 4, true);
}

// ---------------------------------------------------------------- ToDatCall

namespace {

// Apart from Rec, each name before the first colon is also a column that zuordnenCallDat fills;
// the two have to be changed together.
const QStringList &felderCallDat()
{
    static const QStringList f = {
        QStringLiteral("Call:string:KEY"),        QStringLiteral("CD_DIG:string:KEY"),
        QStringLiteral("CD_AGCW:string:KEY"),     QStringLiteral("CD_EXCALL:string:KEY"),
        QStringLiteral("CD_Kennung:string:KEY"),  QStringLiteral("CD_MF:string:KEY"),
        QStringLiteral("CD_DOK:string:KEY"),      QStringLiteral("CD_LDK:string:KEY"),
        QStringLiteral("CD_M1:string:KEY"),       QStringLiteral("CD_M2:string:KEY"),
        QStringLiteral("CD_M3:string:KEY"),       QStringLiteral("CD_M4:string:KEY"),
        QStringLiteral("CD_M5:string:KEY"),       QStringLiteral("CD_M6:string:KEY"),
        QStringLiteral("CD_M7:string:KEY"),       QStringLiteral("CD_M8:string:KEY"),
        QStringLiteral("CD_M9:string:KEY"),       QStringLiteral("CD_M10:string:KEY"),
        QStringLiteral("CD_GebDatum:string:KEY"), QStringLiteral("Rec:BLOB:"),
    };
    return f;
}

// The counterpart for the call books; its names have to match those set in zuordnenCallbuch.
const QStringList &felderCallbuch()
{
    static const QStringList f = {
        QStringLiteral("cbCall:string:KEY"),  QStringLiteral("CB_DIG:string:KEY"),
        QStringLiteral("CB_AGCW:string:KEY"), QStringLiteral("CB_EXCALL:string:KEY"),
        QStringLiteral("CB_NAME:string:KEY"), QStringLiteral("CB_MF:string:KEY"),
        QStringLiteral("CB_DOK:string:KEY"),  QStringLiteral("CB_LDK:string:KEY"),
        QStringLiteral("CB_M1:string:KEY"),   QStringLiteral("CB_M2:string:KEY"),
        QStringLiteral("CB_M3:string:KEY"),   QStringLiteral("CB_M4:string:KEY"),
        QStringLiteral("CB_M5:string:KEY"),   QStringLiteral("CB_M6:string:KEY"),
        QStringLiteral("CB_M7:string:KEY"),   QStringLiteral("CB_M8:string:KEY"),
        QStringLiteral("CB_M9:string:KEY"),   QStringLiteral("CB_M10:string:KEY"),
        QStringLiteral("Rec:BLOB:"),
    };
    return f;
}

} // namespace

QByteArray ToDatCall::keyCallDat(const uint8_t *rec, int keyNr)
{
    if (!rec)
        return QByteArray();
    const CallDat r = ausPuffer<CallDat>(rec);
    return baueKey(keysCallDat, 19, r, r.CALL, CallDatGetFeld, keyNr);
}

QByteArray ToDatCall::keyCallbuch(const uint8_t *rec, int keyNr)
{
    if (!rec)
        return QByteArray();
    const TCallbuch r = ausPuffer<TCallbuch>(rec);
    return baueKey(keysCallbuch, 18, r, r.cbCALL, CallbuchGetFeld, keyNr);
}

namespace {

// Works in both directions. Into the buffer only the call sign is taken over from its column; the
// other columns are mere copies of tagged fields and are not read back. Out of the buffer every
// mirrored column is set anew from the record.
void zuordnenCallDat(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                                TSqLiteDriver *)
{
    CallDat r = ausPuffer<CallDat>(WorkBuffer);
    if (InBuffer) {
        r.CALL.setStr(Felder.getWert(QStringLiteral("Call")));
        // Writes back just the bytes of the call sign, leaving the used length and the tagged area
        // in the buffer untouched.
        std::memcpy(WorkBuffer + offsetof(CallDat, CALL), &r.CALL, sizeof r.CALL);
        return;
    }
    Felder.SetWert(QStringLiteral("Call"), kopfCall(r.CALL));
    for (const CallSpalte &s : spaltenCallDat)
        Felder.SetWert(QLatin1String(s.name), CallDatGetFeld(s.id, r));
    Felder.SetWert(QStringLiteral("CD_GebDatum"), CallGebDatumKey(CallDatGetFeld(11, r)));
    // The size that is really used, head included: 120 used bytes give 143, not the full 2023 of
    // the record.
    Felder.SetWert(QStringLiteral("RecSize"), QString::number(r.CDLaenge + kCallKopfLaenge));
}

// Same two directions as zuordnenCallDat, for the call books, which have no birthday column.
void zuordnenCallbuch(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                                 TSqLiteDriver *)
{
    TCallbuch r = ausPuffer<TCallbuch>(WorkBuffer);
    if (InBuffer) {
        r.cbCALL.setStr(Felder.getWert(QStringLiteral("cbCall")));
        std::memcpy(WorkBuffer + offsetof(TCallbuch, cbCALL), &r.cbCALL, sizeof r.cbCALL);
        return;
    }
    Felder.SetWert(QStringLiteral("cbCall"), kopfCall(r.cbCALL));
    for (const CallSpalte &s : spaltenCallbuch)
        Felder.SetWert(QLatin1String(s.name), CallbuchGetFeld(s.id, r));
    Felder.SetWert(QStringLiteral("RecSize"), QString::number(r.CBLaenge + kCallKopfLaenge));
}

} // namespace

TTabelle ToDatCall::tabelle(enumCall was, enumTreiberTyp) const
{
    const CallTabelle &c = tabellen[was];
    TTabelle t;
    t.name = GetDatName(was);
    t.groesse = kCallSatzLaenge;
    t.kopf = kCallKopfLaenge;
    if (c.callDat)
        fuelleKeys(t.keys, keysCallDat, 19);
    else
        fuelleKeys(t.keys, keysCallbuch, 18);
    // Key builder, column list and mirror must be of the same record type as the keys filled in
    // above, since each of them reads the raw buffer as that type.
    t.keyFunc = c.callDat ? FuncBuildKey(keyCallDat) : FuncBuildKey(keyCallbuch);
    t.felder = c.callDat ? felderCallDat() : felderCallbuch();
    t.zuordnen =
        c.callDat ? FelderZuordnenProc(zuordnenCallDat) : FelderZuordnenProc(zuordnenCallbuch);
    t.gruppe = c.slot;
    t.konvert = eTreiberKonvertNo;
    t.ordner = c.callDat ? enumTabOrdner::Daten : enumTabOrdner::Logbuch;
    t.netz = true;
    return t;
}

// Opens the requested kinds one after another and gives up at the first for which oeffne answers
// 2. Other answers count as success, and tables opened before the failure are not closed here.
bool ToDatCall::Open(enumsetCall was, std::unique_ptr<TdbTreiber> &TreiberLocal,
                     enumTreiberTyp TreiberTyp, TdbProject *)
{
    // the reference tables first, then the user's call books
    for (enumCall k : {eCallHG, eCallHG2, eCallCB, eCallCB2})
        if ((was & callBit(k)) && oeffne(k, TreiberLocal, TreiberTyp) == 2)
            return false;
    return true;
}
