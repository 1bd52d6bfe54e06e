/*
 * Describes the prefix tables to the database layer and gives access to one record at a time,
 * whatever its kind. ToDatPrefix supplies the key texts, columns and key lists of QDPREFIX,
 * QDPREFIXall and QDPREFIXspec. TdbPrefixBase reads and changes the fields of the current record,
 * and TdbPrefix finds records by prefix, entity, number or menu text. Two finders can answer from
 * the shared in-memory form instead of the table, so writing, deleting, emptying and ending a
 * batch drop that form. startDatPrefix has to run before a table can be reached, since getDB gives
 * null without oDatPrefix.
 */
#include "prefix/dbPrefix.h"

#include "base/Dienst.h"
#include "base/IFDKey.h"
#include "base/oDates.h"
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "prefix/PrefixSpeicher.h"
#include "prefix/oPrefix.h"

#include <cmath>
#include <cstring>
#include <type_traits>

// Null until startDatPrefix. A QDPREFIX object built while it is null is not marked for late
// opening, and getDB gives it no driver.
ToDatPrefix *oDatPrefix = nullptr;

namespace {

// Main key of each kind.
constexpr uint8_t kHauptKeyPrefix = 15;
// Equals kSonderKeyAutore, just as the 15 for QDPREFIX equals kKeyAutore: records are walked by
// their auto-number. A key inserted ahead of it in tabelle shifts both numbers.
constexpr uint8_t kHauptKeyEig = 14;
constexpr uint8_t kHauptKeyPos = 1;
// Key numbers of QDPREFIX used by the finders.
constexpr int kKeyPrefix = 1, kKeyDXCCPrefix = 2, kKeyPrefixMenue = 3, kKeyCountry = 7, kKeyWAE = 9,
              kKeyUPrefix = 10, kKeyWiePref = 11, kKeyADIF = 13, kKeySelDXCC = 14, kKeyAutore = 15;
// Key numbers of QDPREFIXall.
constexpr int kAllKeyUPrefix = 4, kAllKeyAutore = 7;
// QDPREFIXall keys 1..7 are QDPREFIX keys 1, 2, 3, 10, 11, 12 and 15.
constexpr int kAllKeyAlsPrefixKey[8] = {0, 1, 2, 3, 10, 11, 12, 15};
// Keys of QDPREFIXspec that differ from QDPREFIX: 8 the entity number, 13 the whole prefix,
// 14 the auto-number.
constexpr int kSonderKeyADIF = 8, kSonderKeyPrefix = 13, kSonderKeyAutore = 14;

// Tags of the operations whose last call is remembered.
const QString kTagFindePrefixMenue = QStringLiteral("FDM");
// Has to differ from the tag before it: both finders share LastFkt and LastPrefix, so equal tags
// could let one finder return the other's remembered result.
const QString kTagFindeDXCCPrefix = QStringLiteral("FDP");

// Copies one 181-byte record image.
void kopiere181(void *ziel, const void *quelle)
{
    // The size comes from TPrefix even when one side is a TPrefixEig, so both layouts must keep
    // the same length. Buffers passed as raw bytes must hold at least that much.
    std::memcpy(ziel, quelle, sizeof(TPrefix));
}

TPrefix ausBytes(const uint8_t *rec)
{
    // Copied into a local record rather than cast, so the buffer needs no particular alignment.
    TPrefix p;
    kopiere181(&p, rec);
    return p;
}

TPrefixEig eigAusBytes(const uint8_t *rec)
{
    TPrefixEig p;
    kopiere181(&p, rec);
    return p;
}

using qddata::keyTeil;

// A shared field's value as its accessor gives it, and the field with a new value; a short
// string keeps the bytes after its length.
template <int N> QString feldWert(const qvstring<N> &f)
{
    // The overloads of feldWert and gespeichert are picked by the type of the field, which lets
    // one macro body serve text, character and number fields.
    return f.str();
}
QChar feldWert(char c)
{
    return oStrings().qvAnsichar2Char(c);
}
int32_t feldWert(int32_t i)
{
    return i;
}
template <int N> qvstring<N> gespeichert(qvstring<N> f, const QString &s)
{
    // f is a copy of the stored field, taken by value. Setting the text in that copy and assigning
    // it back is what preserves the bytes behind the new length.
    f.setStr(s);
    return f;
}
char gespeichert(char, QChar c)
{
    return oStrings().Char2qvAnsichar(c);
}
int32_t gespeichert(int32_t, int32_t i)
{
    return i;
}

// The "u" class of a record: 2 for "*", 1 for "J" and above, else 0.
int uKlasse(char sel)
{
    // Compared as unsigned, so a character above 127 lands in class 1 instead of turning negative.
    // Example: '*' gives 2, 'H' gives 0, 'J' and 'a' give 1.
    const auto c = uint8_t(sel);
    if (c == uint8_t('*'))
        return 2;
    return c >= uint8_t('J') ? 1 : 0;
}

} // namespace

TPrefix leererPrefix()
{
    // Value-initialised, so autore is 0; zuordnenSatz reads that as a record still waiting for its
    // number.
    return TPrefix{};
}

// ---------------------------------------------------------------- ToDatPrefix

namespace {

const QStringList &felderPrefix()
{
    // Each entry is name, type and an optional KEY mark. The names must match those used in the
    // key lists of tabelle and in the SetWert calls of zuordnenSatz.
    static const QStringList f = {
        "Prefix:string:KEY",  "Menue:string:KEY",     "DXCC:string:KEY",    "WAZ:string:KEY",
        "ITU:string:KEY",     "Continent:string:KEY", "Country:string:KEY", "QSLBureau:string:KEY",
        "WAE:string:KEY",     "wiePref:string:KEY",   "DXCC2:string:KEY",   "ADIFNr:smallint:KEY",
        "autore:longint:KEY", "sel:ansichar:KEY",     "u:ansichar:KEY",     "Rec:BLOB:"};
    return f;
}

const QStringList &felderPrefixAll()
{
    // Shorter than the QDPREFIX list: it has the columns its seven keys name, plus sel and the
    // record itself. A new key on this table needs its column here too.
    static const QStringList f = {"Prefix:string:KEY",  "Menue:string:KEY", "DXCC:string:KEY",
                                  "wiePref:string:KEY", "DXCC2:string:KEY", "autore:longint:KEY",
                                  "sel:ansichar:KEY",   "u:ansichar:KEY",   "Rec:BLOB:"};
    return f;
}

const QStringList &felderPrefixSpec()
{
    // Has no QSLBureau column, because TPrefixEig has no such field; its Prefix column takes both
    // parts of the prefix joined.
    static const QStringList f = {
        "Prefix:string:KEY",  "Menue:string:KEY",    "DXCC:string:KEY",
        "WAZ:string:KEY",     "ITU:string:KEY",      "Continent:string:KEY",
        "Country:string:KEY", "WAE:string:KEY",      "wiePref:string:KEY",
        "DXCC2:string:KEY",   "ADIFNr:smallint:KEY", "autore:longint:KEY",
        "sel:ansichar:KEY",   "u:ansichar:KEY",      "Rec:BLOB:"};
    return f;
}

// The keys both layouts share (2 to 7 and 9 to 12) from a record and its padded prefix; an
// empty text for the others.
template <class Satz> QByteArray gemeinsamerKey(const Satz &p, const QByteArray &pref, int keyNr)
{
    // The part searched for stands first and the prefix follows, so records with an equal first
    // part are ordered by prefix. Key 2 of QDPREFIX is 6 bytes of DXCC and 6 of prefix, the 12
    // given in tabelle; for QDPREFIXspec the prefix part is kBreitePrefixEig wide.
    switch (keyNr) {
    case 2:
        return keyTeil(p.DXCC.bytes(), 6) + pref;
    case 3:
        return pref + keyTeil(p.Menue.bytes(), 3);
    case 4:
        return keyTeil(p.WAZ.bytes(), 2) + pref;
    case 5:
        return keyTeil(p.ITU.bytes(), 2) + pref;
    case 6:
        return keyTeil(p.Continent.bytes(), 2) + pref;
    case 7:
        // Upper-cased before it is cut to 30, so the order of this key does not depend on how the
        // country name is written.
        return keyTeil(oStrings().AnsiUpperCase(p.Country.bytes()), 30) + pref;
    case 9:
        return keyTeil(p.WAE.bytes(), 6);
    case 10:
        // The class goes in as a raw byte 0, 1 or 2, not as a digit, so class 0 sorts before 1 and
        // 1 before 2 whatever the prefix.
        return QByteArray(1, char(uKlasse(p.sel))) + pref;
    case 11:
        return keyTeil(p.wiePref.bytes(), 6);
    case 12:
        return keyTeil(p.DXCC2.bytes(), 6);
    default:
        return QByteArray();
    }
}

QByteArray keyFuncSpec(const uint8_t *rec, int keyNr)
{
    // Without a record the key is empty; the same holds in ToDatPrefix::keyFunc.
    if (!rec)
        return QByteArray();
    const TPrefixEig p = eigAusBytes(rec);
    // The two parts are joined before padding, so the key holds one continuous prefix and not a
    // gap after a short first part.
    const QByteArray pref = keyTeil(p.Prefix1.bytes() + p.PrefixZus.bytes(), kBreitePrefixEig);
    switch (keyNr) {
    case 1:
    case kSonderKeyPrefix:
        return pref;
    case kSonderKeyADIF:
        return IFDLongToKey(p.ADIFNr);
    case kSonderKeyAutore:
        return IFDLongToKey(p.autore);
    default:
        return gemeinsamerKey(p, pref, keyNr);
    }
}

} // namespace

QByteArray ToDatPrefix::keyFunc(const uint8_t *rec, int keyNr, bool allTabelle)
{
    if (!rec)
        return QByteArray();
    // QDPREFIXall numbers its keys 1 to 7, so they are translated first and then built like those
    // of QDPREFIX: key 4 becomes 10, class and prefix. The range check also guards the array
    // index; a number outside it gives an empty key.
    if (allTabelle) {
        if (keyNr < 1 || keyNr > 7)
            return QByteArray();
        keyNr = kAllKeyAlsPrefixKey[keyNr];
    }
    const TPrefix p = ausBytes(rec);
    const QByteArray pref = keyTeil(p.Prefix.bytes(), 6);
    switch (keyNr) {
    case 1:
        return pref;
    case 8:
        return keyTeil(p.QSLBureau.bytes(), 8) + pref;
    case 13:
        return IFDLongToKey(p.ADIFNr);
    case 14:
        // sel stands before the entity, which lets FindeHauptDXCC go straight to the 'H' record of
        // an entity.
        return QByteArray(1, p.sel) + keyTeil(p.DXCC.bytes(), 6);
    case 15:
        return IFDLongToKey(p.autore);
    default:
        return gemeinsamerKey(p, pref, keyNr);
    }
}

namespace {

// The columns of a record of either layout (TPrefix, or TPrefixEig with its prefix in two
// parts and no bureau); with InBuffer only the number the database gave it, into the record.
template <class Satz>
void zuordnenSatz(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer)
{
    // The two directions are not symmetric. Into the buffer goes just the auto-number, written at
    // its offset with memcpy because the buffer may be unaligned; the rest of the record is left
    // as it was. In the other direction the columns are filled from the record.
    if (InBuffer) {
        const int32_t a = Felder.getWert(QStringLiteral("autore")).toInt();
        std::memcpy(WorkBuffer + offsetof(Satz, autore), &a, 4);
        return;
    }
    // Has to be a compile-time choice: TPrefixEig lacks Prefix and QSLBureau, so an ordinary if
    // would not compile for it.
    constexpr bool kPrefix = std::is_same_v<Satz, TPrefix>;
    Satz p;
    kopiere181(&p, WorkBuffer);
    if constexpr (kPrefix)
        Felder.SetWert(QStringLiteral("Prefix"), p.Prefix.str());
    else
        Felder.SetWert(QStringLiteral("Prefix"), p.Prefix1.str() + p.PrefixZus.str());
    Felder.SetWert(QStringLiteral("Menue"), p.Menue.str());
    Felder.SetWert(QStringLiteral("DXCC"), p.DXCC.str());
    Felder.SetWert(QStringLiteral("WAZ"), p.WAZ.str());
    Felder.SetWert(QStringLiteral("ITU"), p.ITU.str());
    Felder.SetWert(QStringLiteral("Continent"), p.Continent.str());
    Felder.SetWert(QStringLiteral("Country"), p.Country.str());
    if constexpr (kPrefix)
        Felder.SetWert(QStringLiteral("QSLBureau"), p.QSLBureau.str());
    Felder.SetWert(QStringLiteral("WAE"), p.WAE.str());
    Felder.SetWert(QStringLiteral("wiePref"), p.wiePref.str());
    Felder.SetWert(QStringLiteral("DXCC2"), p.DXCC2.str());
    Felder.SetWert(QStringLiteral("ADIFNr"), QString::number(p.ADIFNr));
    // A record without a number yet gets its number from the database.
    Felder.SetWert(QStringLiteral("autore"), p.autore ? QString::number(p.autore) : QString());
    Felder.SetWert(QStringLiteral("sel"), qddata::zeichenSpalte(p.sel));
    // Derived from sel, not stored in the record. It must use the same uKlasse as key 10, or the
    // column and the key function would order records differently.
    Felder.SetWert(QStringLiteral("u"), QString::number(uKlasse(p.sel)));
}

void zuordnen(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                           TSqLiteDriver *)
{
    // Picks the layout for QDPREFIX and QDPREFIXall, which both hold TPrefix records; zuordnenSpec
    // does so for the two-part prefix of QDPREFIXspec.
    zuordnenSatz<TPrefix>(WorkBuffer, Felder, InBuffer);
}

void zuordnenSpec(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                               TSqLiteDriver *)
{
    zuordnenSatz<TPrefixEig>(WorkBuffer, Felder, InBuffer);
}

} // namespace

TTabelle ToDatPrefix::tabelle(enumPrefix kind, enumTreiberTyp) const
{
    // The place of an add call is the key's number, counted from 1, and the constants at the top
    // as well as the switches in keyFunc and keyFuncSpec rely on it. A new key therefore belongs
    // at the end, or those numbers must move with it. The widths are the sums of the parts:
    // Country and Prefix give 30 + 6 = 36.
    TTabelle t;
    ToKeys &keys = t.keys;
    const bool all = kind == ePrefixAll;
    const bool sonder = kind == ePrefixSpecial;
    if (sonder) {
        keys.add(kBreitePrefixEig, true, QStringLiteral("Prefix"));
        keys.add(6 + kBreitePrefixEig, true, QStringLiteral("DXCC,Prefix"));
        keys.add(kBreitePrefixEig + 3, true, QStringLiteral("Prefix,Menue"));
        keys.add(2 + kBreitePrefixEig, true, QStringLiteral("WAZ,Prefix"));
        keys.add(2 + kBreitePrefixEig, true, QStringLiteral("ITU,Prefix"));
        keys.add(2 + kBreitePrefixEig, true, QStringLiteral("Continent,Prefix"));
        keys.add(30 + kBreitePrefixEig, true, QStringLiteral("Country,Prefix"));
        keys.add(5, true, QStringLiteral("ADIFNr"));
        keys.add(13, true, QStringLiteral("WAE"));
        keys.add(1 + kBreitePrefixEig, true, QStringLiteral("u,Prefix"));
        keys.add(6, true, QStringLiteral("wiePref"));
        keys.add(6, true, QStringLiteral("DXCC2"));
        // The same column as key 1. It gets number 13 of its own, which the own and special kinds
        // use when they look for the whole prefix.
        keys.add(kBreitePrefixEig, true, QStringLiteral("Prefix"));
        keys.add(5, true, QStringLiteral("autore AUTOKEY"));
    } else if (all) {
        keys.add(6, true, QStringLiteral("Prefix"));
        keys.add(12, true, QStringLiteral("DXCC,Prefix"));
        keys.add(9, true, QStringLiteral("Prefix,Menue"));
        keys.add(7, true, QStringLiteral("u,Prefix"));
        keys.add(6, true, QStringLiteral("wiePref"));
        keys.add(6, true, QStringLiteral("DXCC2"));
        keys.add(5, true, QStringLiteral("autore AUTOKEY"));
    } else {
        keys.add(6, true, QStringLiteral("Prefix"));
        keys.add(12, true, QStringLiteral("DXCC,Prefix"));
        keys.add(9, true, QStringLiteral("Prefix,Menue"));
        keys.add(8, true, QStringLiteral("WAZ,Prefix"));
        keys.add(8, true, QStringLiteral("ITU,Prefix"));
        keys.add(8, true, QStringLiteral("Continent,Prefix"));
        keys.add(36, true, QStringLiteral("Country,Prefix"));
        keys.add(14, true, QStringLiteral("QSLBureau,Prefix"));
        keys.add(13, true, QStringLiteral("WAE"));
        keys.add(7, true, QStringLiteral("u,Prefix"));
        keys.add(6, true, QStringLiteral("wiePref"));
        keys.add(6, true, QStringLiteral("DXCC2"));
        keys.add(5, true, QStringLiteral("ADIFNr"));
        keys.add(7, true, QStringLiteral("sel,DXCC"));
        keys.add(5, true, QStringLiteral("autore AUTOKEY"));
    }
    t.name = GetDatName(kind);
    t.groesse = int(sizeof(TPrefix));
    // The flags are captured by value because the function is called later, when the locals of
    // tabelle are gone.
    t.keyFunc = [all, sonder](const uint8_t *rec, int keyNr) {
        return sonder ? keyFuncSpec(rec, keyNr) : keyFunc(rec, keyNr, all);
    };
    t.felder = all ? felderPrefixAll() : sonder ? felderPrefixSpec() : felderPrefix();
    t.zuordnen = sonder ? zuordnenSpec : zuordnen;
    // QDPREFIXall is placed in the user's temporary in-memory group and is not converted, while
    // the other two tables belong to the data group with the standard conversion.
    t.gruppe = all ? eTreiberTabUserTempMem : eTreiberTabDaten;
    t.konvert = all ? eTreiberKonvertNo : eTreiberKonvertStd;
    t.autoKeyNr = uint8_t(all ? kAllKeyAutore : sonder ? kSonderKeyAutore : kKeyAutore);
    // Taken from TPrefix for all three tables, which holds as long as autore lies at the same
    // offset in TPrefixEig. zuordnenSatz uses the offset of the actual layout.
    t.autoKeyOffset = int(offsetof(TPrefix, autore));
    return t;
}

bool ToDatPrefix::Open(enumsetPrefix was, std::unique_ptr<TdbTreiber> &TreiberLocal,
                       enumTreiberTyp TreiberTyp)
{
    // Kinds without a table, such as the position and colour records, are masked out of the
    // request before it reaches the base class.
    constexpr enumsetPrefix tabellen = bit(ePrefix) | bit(ePrefixAll) | bit(ePrefixSpecial);
    return ToDatTabellen::Open(was & tabellen, TreiberLocal, TreiberTyp);
}

void ToDatPrefix::Close(enumsetPrefix was, bool, std::unique_ptr<TdbTreiber> &TreiberLocal,
                        enumTreiberTyp TreiberTyp)
{
    ToDatTabellen::Close(was, false, TreiberLocal, TreiberTyp);
}

// ---------------------------------------------------------------- TdbPrefixBase

TdbPrefixBase::TdbPrefixBase(enumPrefix Typ_, enumTreiberTyp TreiberTyp_)
    // A look-up object of QDPREFIX is made per QSO: it opens its table only when a step needs
    // more than the shared in-memory form.
    : TdbTabelleSaetze(Typ_, TreiberTyp_,
                       !(Typ_ == ePrefix && TreiberTyp_ == eTreiberSQLite && oDatPrefix))
{
    // The same condition as the one negated in the constructor call above. The two must be changed
    // together: an object that neither opens at once nor is marked here would not be opened by
    // getDB.
    spaetOeffnen_ = Typ == ePrefix && TreiberTyp == eTreiberSQLite && oDatPrefix;
}

TdbTreiber *TdbPrefixBase::getDB()
{
    if (!oDatPrefix || !hatTabelle())
        return nullptr;
    // The postponed opening happens at the first request for the driver. The mark is cleared
    // before opening, so a getDB call made during the opening does not start it again.
    if (spaetOeffnen_) {
        spaetOeffnen_ = false;
        oeffneEigene();
    }
    return oDatPrefix->GetDB(Typ, TreiberTyp, TreiberLocal.get());
}

int TdbPrefixBase::satzArt() const
{
    // Groups the kinds by record layout: 0 for TPrefix, 1 for TPrefixEig, 2 for the position
    // record, 3 for the rest. A kind added to the enumeration falls into 3 until it is listed.
    switch (Typ) {
    case ePrefix:
    case ePrefixAll:
        return 0;
    case ePrefixEig:
    case ePrefixSpecial:
        return 1;
    case ePrefixPos:
        return 2;
    default:
        return 3;
    }
}

int TdbPrefixBase::autoNummerOffset() const
{
    // -1 tells that the kind has no table and so no number given by a database.
    return hatTabelle() ? int(offsetof(TPrefix, autore)) : -1;
}

QString TdbPrefixBase::schreibHindernis(bool, bool nachFehler)
{
    // Puts nothing in the way, as the text is empty on both paths. The call is used to drop the
    // in-memory form, which would otherwise go on answering with the old rows; with nachFehler set
    // it is left alone.
    if (!nachFehler)
        qdprefix::verwerfePrefixSpeicher();
    return QString();
}

uint8_t TdbPrefixBase::getHauptKeyNr()
{
    if (istPrefixArt())
        return kHauptKeyPrefix;
    if (istEigArt())
        return kHauptKeyEig;
    return kHauptKeyPos;
}

bool TdbPrefixBase::Erste(int index, enumDBLimitTyp dbLimit, const QString &SQLZusatz)
{
    // 0 stands for the main key of the kind, so callers need not know its number.
    if (index == 0)
        index = getHauptKeyNr();
    return TdbBase::Erste(index, dbLimit, SQLZusatz);
}

QString TdbPrefixBase::getHauptKeyStr()
{
    // Read from the iRec images, which the field setters do not touch. Changing autore in the
    // edited record therefore does not change which record this key names.
    int32_t nr = 0;
    if (Typ == ePrefixADIFFarbe)
        nr = iRecADIF.Nr;
    else if (istEigArt())
        nr = iRecPrefixEig.autore;
    else if (Typ == ePrefixPos)
        nr = iRecPrefixPos.autore;
    else
        nr = iRecPrefix.autore;
    return oStrings().link2KeyStr(nr, TreiberTyp == eTreiberIsam);
}

bool TdbPrefixBase::LeereTabelle(bool loeschen)
{
    // The in-memory form is dropped after the base call and whatever its result: dropped earlier,
    // it could be filled again from rows about to vanish. For QDPREFIX the list cache of oPrefix
    // goes as well.
    const bool r = TdbBase::LeereTabelle(loeschen);
    qdprefix::verwerfePrefixSpeicher();
    if (Typ == ePrefix && oPrefix)
        oPrefix->LoescheListenCache();
    return r;
}

bool TdbPrefixBase::Loesche()
{
    // Here too the form is dropped after the deletion, and also when the deletion reports failure.
    const bool r = TdbBase::Loesche();
    qdprefix::verwerfePrefixSpeicher();
    return r;
}

bool TdbPrefixBase::EndCache(bool MitSpeichern)
{
    const bool r = TdbBase::EndCache(MitSpeichern);
    // A batch that was not saved takes back rows the in-memory form may hold.
    qdprefix::verwerfePrefixSpeicher();
    return r;
}

TPrefix TdbPrefixBase::alsPrefix() const
{
    // For the own and special kinds the bytes are read as a TPrefix, so just the fields both
    // layouts share may be taken from the result; prefix text and bureau have accessors with their
    // own branches for that reason. Position and colour kinds get an empty record.
    if (istPrefixArt())
        return neuRecPrefix;
    TPrefix p{};
    if (istEigArt())
        kopiere181(&p, &neuRecPrefixEig);
    return p;
}

template <class F> void TdbPrefixBase::aendere(F &&f)
{
    // Lets a setter be written once against TPrefix. For the own and special kinds the whole image
    // is copied out, changed and copied back, so untouched bytes survive the round trip. For other
    // kinds f is not called and nothing changes.
    if (istPrefixArt()) {
        f(neuRecPrefix);
    } else if (istEigArt()) {
        TPrefix p;
        kopiere181(&p, &neuRecPrefixEig);
        f(p);
        kopiere181(&neuRecPrefixEig, &p);
    }
}

QString TdbPrefixBase::Prefix() const
{
    if (istPrefixArt())
        return neuRecPrefix.Prefix.str();
    if (istEigArt())
        return neuRecPrefixEig.Prefix1.str() + neuRecPrefixEig.PrefixZus.str();
    if (Typ == ePrefixPos)
        return neuRecPrefixPos.prefix.str();
    return QString();
}

void TdbPrefixBase::SetPrefix(const QString &s)
{
    if (istPrefixArt()) {
        neuRecPrefix.Prefix.setStr(s);
    } else if (istEigArt()) {
        // The first six characters go into Prefix1 and the remainder into PrefixZus: "ABCDEFGH"
        // becomes "ABCDEF" and "GH". A text of six or fewer empties PrefixZus, so no old ending
        // stays behind when Prefix() joins them.
        neuRecPrefixEig.Prefix1.setStr(s.left(6));
        neuRecPrefixEig.PrefixZus.setStr(s.mid(6));
    } else if (Typ == ePrefixPos) {
        neuRecPrefixPos.prefix.setStr(s);
    }
}

QString TdbPrefixBase::DXCC() const
{
    // The position record keeps its entity in a field of its own and cannot go through alsPrefix,
    // hence the separate branch here and in SetDXCC.
    if (Typ == ePrefixPos)
        return neuRecPrefixPos.DXCC.str();
    return (istPrefixArt() || istEigArt()) ? alsPrefix().DXCC.str() : QString();
}

void TdbPrefixBase::SetDXCC(const QString &s)
{
    if (Typ == ePrefixPos)
        neuRecPrefixPos.DXCC.setStr(s);
    else
        aendere([&](TPrefix &p) { p.DXCC.setStr(s); });
}

// Fields that the prefix and the own/special kinds share: empty (0) for the other kinds.
#define QD_PREFIX_FELD(Typ, Param, Get, Set, Feld)                                                 \
    Typ TdbPrefixBase::Get() const                                                                 \
    {                                                                                              \
        return (istPrefixArt() || istEigArt()) ? feldWert(alsPrefix().Feld) : Typ();               \
    }                                                                                              \
    void TdbPrefixBase::Set(Param w)                                                               \
    {                                                                                              \
        aendere([&](TPrefix &p) { p.Feld = gespeichert(p.Feld, w); });                             \
    }

// Each of these lines yields a getter that reads a copy from alsPrefix and a setter that goes
// through aendere. A field used here must lie at the same place in TPrefix and TPrefixEig.
QD_PREFIX_FELD(QString, const QString &, DXCC2, SetDXCC2, DXCC2)
QD_PREFIX_FELD(QString, const QString &, DXCC3, SetDXCC3, DXCC3)
QD_PREFIX_FELD(QString, const QString &, wiePref, SetwiePref, wiePref)
QD_PREFIX_FELD(QString, const QString &, Menue, SetMenue, Menue)
QD_PREFIX_FELD(QString, const QString &, WAZ, SetWAZ, WAZ)
QD_PREFIX_FELD(QString, const QString &, ITU, SetITU, ITU)
QD_PREFIX_FELD(QString, const QString &, Continent, SetContinent, Continent)
QD_PREFIX_FELD(QString, const QString &, Country, SetCountry, Country)
QD_PREFIX_FELD(QString, const QString &, Loc, SetLoc, LOC)
QD_PREFIX_FELD(QString, const QString &, WAE, SetWAE, WAE)
QD_PREFIX_FELD(QString, const QString &, Bemerk, SetBemerk, Bemerk)
QD_PREFIX_FELD(QChar, QChar, VonChar, SetVonChar, VonChar)
QD_PREFIX_FELD(QChar, QChar, IstPref, SetIstPref, istPref)
QD_PREFIX_FELD(QChar, QChar, Sel, SetSel, sel)
QD_PREFIX_FELD(int32_t, int32_t, seit, SetSeit, seit)
QD_PREFIX_FELD(int32_t, int32_t, bis, SetBis, bis)
QD_PREFIX_FELD(int32_t, int32_t, DXCC2bis, SetDXCC2Bis, DXCC2bis)
QD_PREFIX_FELD(int32_t, int32_t, DXCC3bis, SetDXCC3Bis, DXCC3bis)
QD_PREFIX_FELD(int32_t, int32_t, autore, setAutore, autore)
#undef QD_PREFIX_FELD

QString TdbPrefixBase::QSLBureau() const
{
    // Empty for the own and special kinds, whose layout has no bureau; reading it through
    // alsPrefix would return bytes belonging to something else.
    return istPrefixArt() ? neuRecPrefix.QSLBureau.str() : QString();
}

void TdbPrefixBase::SetQSLBureau(const QString &s)
{
    if (istPrefixArt())
        neuRecPrefix.QSLBureau.setStr(s);
}

bool TdbPrefixBase::InOff() const
{
    return (istPrefixArt() || istEigArt()) && alsPrefix().inoff != 0;
}

void TdbPrefixBase::SetInOff(bool b)
{
    // Written as 255, but InOff takes a value other than 0 as set.
    aendere([&](TPrefix &p) { p.inoff = b ? 255 : 0; });
}

int32_t TdbPrefixBase::ADIFNr() const
{
    if (Typ == ePrefixPos)
        return neuRecPrefixPos.adif;
    if (Typ == ePrefixADIFFarbe)
        return neuRecADIF.Nr;
    return (istPrefixArt() || istEigArt()) ? alsPrefix().ADIFNr : 0;
}

void TdbPrefixBase::SetADIFNr(int32_t i)
{
    // The number sits in three different records depending on the kind. For the prefix kinds a
    // larger number wraps without an error: 70000 is kept as 70000 - 65536 = 4464.
    if (Typ == ePrefixPos)
        neuRecPrefixPos.adif = i;
    else if (Typ == ePrefixADIFFarbe)
        neuRecADIF.Nr = i;
    else
        // The record holds the low 16 bits.
        aendere([&](TPrefix &p) { p.ADIFNr = int16_t(uint16_t(uint32_t(i) & 0xFFFFu)); });
}

int32_t TdbPrefixBase::Nummer() const
{
    return Typ == ePrefixPos ? neuRecPrefixPos.autore : 0;
}

#define QD_PREFIX_POSFELD(Get, Set, Feld)                                                          \
    int32_t TdbPrefixBase::Get() const                                                             \
    {                                                                                              \
        return Typ == ePrefixPos ? neuRecPrefixPos.Feld : 0;                                       \
    }                                                                                              \
    void TdbPrefixBase::Set(int32_t i)                                                             \
    {                                                                                              \
        if (Typ == ePrefixPos)                                                                     \
            neuRecPrefixPos.Feld = i;                                                              \
    }

// Plain fields of the position record: getters give 0 and setters do nothing for other kinds.
QD_PREFIX_POSFELD(PosOffsetX, SetPosOffsetX, posoffsetx)
QD_PREFIX_POSFELD(PosOffsetY, SetPosOffsetY, posoffsety)
QD_PREFIX_POSFELD(Groesse, SetGroesse, groesse)
#undef QD_PREFIX_POSFELD

double TdbPrefixBase::Long() const
{
    return Typ == ePrefixPos ? double(neuRecPrefixPos.long_) : 0.0;
}

void TdbPrefixBase::SetLong(double d)
{
    // Stored as float, so the value read back by Long() can differ from d in the last digits;
    // SetLat does the same.
    if (Typ == ePrefixPos)
        neuRecPrefixPos.long_ = float(d);
}

double TdbPrefixBase::Lat() const
{
    return Typ == ePrefixPos ? double(neuRecPrefixPos.lat) : 0.0;
}

void TdbPrefixBase::SetLat(double d)
{
    if (Typ == ePrefixPos)
        neuRecPrefixPos.lat = float(d);
}

uint8_t TdbPrefixBase::Farbe() const
{
    return Typ == ePrefixADIFFarbe ? neuRecADIF.Farbe : 0;
}

void TdbPrefixBase::SetFarbe(uint8_t b)
{
    if (Typ == ePrefixADIFFarbe)
        neuRecADIF.Farbe = b;
}

// ---------------------------------------------------------------- TdbPrefix

void TdbPrefix::SetRecPrefix(const TPrefix &TPref)
{
    // Both images are set, so getHauptKeyStr, which reads the iRec image, names the record just
    // taken over. Kinds other than the prefix and own or special ones ignore the call.
    if (istPrefixArt()) {
        neuRecPrefix = TPref;
        iRecPrefix = TPref;
    } else if (istEigArt()) {
        kopiere181(&neuRecPrefixEig, &TPref);
        kopiere181(&iRecPrefixEig, &TPref);
    }
}

TPrefix TdbPrefix::GetRecPrefix() const
{
    return alsPrefix();
}

void TdbPrefix::CopyToEig(TdbPrefix &dbPrefixEig) const
{
    // Takes neuRecPrefix without looking at this object's own kind; the target's kind decides
    // which of its buffers receives the bytes.
    dbPrefixEig.SetRecPrefix(neuRecPrefix);
}

void TdbPrefix::CopyFromEig(const TdbPrefix &dbPrefixEig)
{
    // The reverse way: the source's own-record image is moved as raw bytes and SetRecPrefix stores
    // it by the kind of this object.
    TPrefix p;
    kopiere181(&p, &dbPrefixEig.neuRecPrefixEig);
    SetRecPrefix(p);
}

bool TdbPrefix::IstDeleted() const
{
    // seit and bis are both inclusive, and a bis of 0 means no end. With today as 100, a bis of 99
    // counts as deleted and 100 does not; a seit of 101 is deleted too, as it has not begun.
    const int32_t heute = oDates().Today();
    const int32_t b = bis();
    return (b >= 1 && b < heute) || seit() > heute;
}

QString TdbPrefix::pad(const QString &s, int n) const
{
    return oStrings().PadCut(s, n, TreiberTyp == eTreiberIsam);
}

bool TdbPrefix::FindeNr(const QString &s)
{
    // Key 1 is the prefix in all three tables, so no choice by kind is needed here.
    return hatTabelle() && Finde(s, kKeyPrefix, true, eDBLimit1, QString());
}

bool TdbPrefix::FindeNr(int32_t)
{
    // Only the position kind is keyed by number, and it has no table.
    return false;
}

bool TdbPrefix::FindeAutore(int32_t i)
{
    if (!hatTabelle())
        return false;
    // The auto-number is the last key of each table, and the lists differ in length: 15, 7 and 14.
    const int key = Typ == ePrefix      ? kKeyAutore
                    : Typ == ePrefixAll ? kAllKeyAutore
                                        : kSonderKeyAutore;
    return Finde(oStrings().int2link(i, TreiberTyp == eTreiberIsam), key, true, eDBLimit1,
                 QString());
}

bool TdbPrefix::FindeADIF(int32_t i)
{
    if (Typ != ePrefix)
        return false;
    const QString k = oStrings().int2link(i, TreiberTyp == eTreiberIsam);
    // The record marked 'H' is preferred when several share the number. Without one, the second
    // search accepts whichever record with the number comes first, so a caller must not assume
    // that sel is 'H'.
    if (Finde(k, kKeyADIF, true, eDBLimit1, QStringLiteral("sel='H'")))
        return true;
    return Finde(k, kKeyADIF, true, eDBLimit1, QString());
}

bool TdbPrefix::SearchADIF(int32_t i)
{
    if (Typ != ePrefix)
        return false;
    return Search(oStrings().int2link(i, TreiberTyp == eTreiberIsam), kKeyADIF, eDBLimitAll,
                  eDBSearchCheckedGleich, QStringLiteral("ADIFNr=") + QString::number(i));
}

bool TdbPrefix::FindePrefixMenue(const QString &prefix, const QString &menue)
{
    // The public form passes false and so goes to the table unless the call repeats the last one;
    // the in-memory form is for callers inside the class.
    return findePrefixMenue(prefix, menue, false);
}

template <class Feld, class Schluessel>
bool TdbPrefix::findeMitPrefix(const QString &tag, QString &letzterWert, const QString &wert,
                               const QString &prefix, bool mitSpeicher, Feld feld, int key,
                               Schluessel schluessel)
{
    // A repeat of the last call returns its result without searching or loading, so the record is
    // whatever the object holds now. The memory and table ways share one tag and therefore one
    // remembered result.
    if (LastFkt == tag && letzterWert == wert && LastPrefix == prefix)
        return LastResultB;
    // Null when the caller does not want the in-memory form or none is available; both cases go to
    // the table.
    const qdprefix::PrefixSpeicher *s = mitSpeicher ? speicher() : nullptr;
    bool r = false;
    if (s) {
        // Both sides are brought to a case-insensitive form before comparing, the searched text
        // once and the record's field for each candidate.
        const std::string w = qdprefix::suchText(wert);
        const uint32_t z = s->ersteMit(qdprefix::suchText(prefix), [&](const TPrefix &p) {
            return qdprefix::nocaseText(feld(p).str()) == w;
        });
        // A miss in memory is final: the table is not asked afterwards, and no row is loaded.
        r = z != qdprefix::PrefixSpeicher::kKeine;
        if (r)
            ladeZeile(s->zeilen[z]);
    } else {
        // The key is passed as a function so that its padding and joining are done just on this
        // path.
        r = Finde(schluessel(), key, true, eDBLimit1, QString());
    }
    // The old memory is cleared before the new values are stored; the other way round the clearing
    // would wipe them. letzterWert refers to LastMenue or LastDXCC, depending on the finder.
    LoescheLast();
    LastFkt = tag;
    letzterWert = wert;
    LastPrefix = prefix;
    LastResultB = r;
    return r;
}

bool TdbPrefix::findePrefixMenue(const QString &prefix, const QString &menue, bool ausSpeicher)
{
    if (!hatTabelle())
        return false;
    // Without a menu text the table orders by it: left to the table.
    return findeMitPrefix(
        kTagFindePrefixMenue, LastMenue, menue, prefix, ausSpeicher && !menue.isEmpty(),
        [](const TPrefix &p) { return p.Menue; }, kKeyPrefixMenue,
        [&] { return pad(prefix, 6) + sqlTrenner() + pad(menue, 3); });
}

bool TdbPrefix::FindeDXCCPrefix(const QString &dxcc, const QString &prefix)
{
    return findeDXCCPrefix(dxcc, prefix, false);
}

bool TdbPrefix::findeDXCCPrefix(const QString &dxcc, const QString &prefix, bool ausSpeicher)
{
    if (!hatTabelle())
        return false;
    // With neither part given there is nothing to search for, so the record is cleared instead of
    // keeping an earlier hit.
    if (dxcc.isEmpty() && prefix.isEmpty()) {
        ClearPrim();
        return false;
    }
    // Without a prefix the table searches by the entity alone: left to the table.
    return findeMitPrefix(
        kTagFindeDXCCPrefix, LastDXCC, dxcc, prefix, ausSpeicher && !prefix.isEmpty(),
        [](const TPrefix &p) { return p.DXCC; }, kKeyDXCCPrefix,
        [&] { return pad(dxcc, 6) + sqlTrenner() + pad(prefix, 6); });
}

bool TdbPrefix::FindePrefixPrim(const QString &pref)
{
    if (!hatTabelle())
        return false;
    // Two shortcuts for SQLite: a record already holding this prefix counts as found, and with
    // tscache set a prefix missing from the cache is refused without a query. The first one keeps
    // the current record even if others share the prefix.
    if (TreiberTyp == eTreiberSQLite) {
        if (Prefix() == pref)
            return true;
        if (tscache && !imPrefixCache(pref))
            return false;
    }
    if (istEigArt())
        return Finde(pad(pref, kBreitePrefixEig), kSonderKeyPrefix, true, eDBLimit1, QString());
    return Finde(pad(pref, 6), kKeyPrefix, true, eDBLimit1, QString());
}

bool TdbPrefix::SearchPrefixPrim(const QString &pref, enumDBLimitTyp dbLimit, bool auchnachfolgende,
                                 enumDBSearch gleich)
{
    if (!hatTabelle())
        return false;
    if (!istEigArt())
        return Search(pad(pref, 6), kKeyPrefix, dbLimit, gleich, QString());
    // For the own and special kinds, auchnachfolgende searches from the prefix onward with the
    // caller's comparison. Otherwise "ABC" becomes the pattern "ABC%", and gleich is replaced by
    // eDBSearchCheckedAlle. The prefix kinds ignore the flag.
    if (auchnachfolgende)
        return Search(pad(pref, kBreitePrefixEig), kSonderKeyPrefix, dbLimit, gleich, QString());
    return Search(pad(pref + QLatin1Char('%'), kBreitePrefixEig), kSonderKeyPrefix, dbLimit,
                  eDBSearchCheckedAlle, QString());
}

bool TdbPrefix::SearchUPrefixPrim(const QString &pref, enumDBLimitTyp dbLimit, enumDBSearch gleich)
{
    if (!hatTabelle())
        return false;
    // The key over class and prefix is number 4 in QDPREFIXall and 10 in the other two tables.
    return Search(pad(pref, 6), Typ == ePrefixAll ? kAllKeyUPrefix : kKeyUPrefix, dbLimit, gleich,
                  QString());
}

bool TdbPrefix::SearchDXCC(const QString &dxcc, enumDBLimitTyp dbLimit, enumDBSearch gleich)
{
    // Gives just the entity, the first part of key 2, so all prefixes of that entity can match.
    return hatTabelle() && Search(pad(dxcc, 6), kKeyDXCCPrefix, dbLimit, gleich, QString());
}

bool TdbPrefix::SearchWiePref(const QString &wiepref, enumDBLimitTyp dbLimit, enumDBSearch gleich)
{
    if (!hatTabelle())
        return false;
    // 5 is the place of wiePref in QDPREFIXall, against 11 in the other two tables.
    return Search(pad(wiepref, 6), Typ == ePrefixAll ? 5 : kKeyWiePref, dbLimit, gleich, QString());
}

bool TdbPrefix::FindeHauptDXCC(const QString &dxcc)
{
    // Limited to QDPREFIX because key 14 is sel and entity there, while in QDPREFIXspec the same
    // number is the auto-number.
    if (Typ != ePrefix)
        return false;
    return Finde(QStringLiteral("H") + sqlTrenner() + pad(dxcc, 6), kKeySelDXCC, true, eDBLimit1,
                 QString());
}

bool TdbPrefix::SearchHauptDXCC(const QString &dxcc, enumDBLimitTyp dbLimit, enumDBSearch gleich)
{
    if (Typ != ePrefix)
        return false;
    return Search(QStringLiteral("H") + sqlTrenner() + dxcc, kKeySelDXCC, dbLimit, gleich,
                  QString());
}

bool TdbPrefix::FindeCountry(const QString &country)
{
    if (Typ != ePrefix)
        return false;
    // Runs as a search limited to one row, with the country text passed on as given, neither
    // padded nor cut.
    return Search(country, kKeyCountry, eDBLimit1, eDBSearchGleich, QString());
}

bool TdbPrefix::FindeWAEPrim(const QString &wae)
{
    // QDPREFIXall has no WAE column and is refused; in the other two tables WAE is key 9.
    return (Typ == ePrefix || Typ == ePrefixSpecial) &&
           Finde(pad(wae, 6), kKeyWAE, true, eDBLimit1, QString());
}

bool TdbPrefix::SearchWAEPrim(const QString &wae, enumDBLimitTyp dbLimit, enumDBSearch gleich)
{
    return (Typ == ePrefix || Typ == ePrefixSpecial) &&
           Search(wae, kKeyWAE, dbLimit, gleich, QString());
}

bool TdbPrefix::SearchPrefixMenue(const QString &prefix, const QString &menue,
                                  enumDBLimitTyp dbLimit, enumDBSearch gleich)
{
    if (!hatTabelle())
        return false;
    // Built like the key in findePrefixMenue, prefix to 6 and menu text to 3, but without the
    // remembered result or the in-memory form.
    return Search(pad(prefix, 6) + sqlTrenner() + pad(menue, 3), kKeyPrefixMenue, dbLimit, gleich,
                  QString());
}

namespace qdprefix {

void startDatPrefix()
{
    qdbase::starteDienst(oDatPrefix);
}

void stopDatPrefix()
{
    // The in-memory form goes first, while oDatPrefix still stands, so no rows are left to answer
    // from once the service is stopped.
    verwerfePrefixSpeicher();
    qdbase::stoppeDienst(oDatPrefix);
}

} // namespace qdprefix
