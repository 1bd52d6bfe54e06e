#pragma once
// The prefix records, the prefix tables QDPREFIX and QDPREFIXall and their record access.
#include "base/qvstring.h"
#include "data/dbTabelle.h"

#include <QChar>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TdbQSO;
namespace qdprefix {
struct PrefixSpeicher;
}

enum enumPrefix : uint8_t {
    ePrefix = 0,
    ePrefixAll,
    ePrefixEig,
    ePrefixSpecial,
    ePrefixPos,
    ePrefixADIFFarbe
};
// A set of kinds: bit n for kind n.
using enumsetPrefix = uint8_t;
constexpr enumsetPrefix prefixBit(enumPrefix p)
{
    return enumsetPrefix(1u << p);
}

#pragma pack(push, 1)
struct TPrefix
{
    int32_t Dele;
    qvstring6 Prefix;
    qvstring6 DXCC;
    qvstring3 Menue;
    qvstring2 WAZ;
    qvstring2 ITU;
    qvstring2 Continent;
    qvstring30 Country;
    qvstring8 QSLBureau;
    qvstring6 LOC;
    uint8_t globusx;
    uint8_t globusy;
    int32_t seit;
    int32_t bis;
    int32_t DXCC2bis;
    float gLaenge;
    qvstring6 DXCC2;
    float Breite;
    char VonChar;
    int16_t ADIFNr;
    qvstring6 wiePref;
    uint8_t inoff;
    int16_t ZeitZ;
    qvstring24 Bemerk;
    qvstring11 TKBemerk;
    int32_t autore;
    int32_t DXCC3bis;
    qvstring6 DXCC3;
    qvstring6 WAE;
    char sel;
    char istPref;
};

// Own and special prefixes: the prefix is Prefix1 followed by PrefixZus.
struct TPrefixEig
{
    int32_t Dele;
    qvstring6 Prefix1;
    qvstring6 DXCC;
    qvstring3 Menue;
    qvstring2 WAZ;
    qvstring2 ITU;
    qvstring2 Continent;
    qvstring30 Country;
    qvstring8 PrefixZus;
    qvstring6 LOC;
    uint8_t globusx;
    uint8_t globusy;
    int32_t seit;
    int32_t bis;
    int32_t DXCC2bis;
    float gLaenge;
    qvstring6 DXCC2;
    float Breite;
    char VonChar;
    int16_t ADIFNr;
    qvstring6 wiePref;
    uint8_t inoff;
    int16_t ZeitZ;
    qvstring24 Bemerk;
    qvstring11 TKBemerk;
    int32_t autore;
    int32_t DXCC3bis;
    qvstring6 DXCC3;
    qvstring6 WAE;
    char sel;
    char istPref;
};

struct TPrefixPos
{
    int32_t dele;
    int32_t autore;
    qvstring6 prefix;
    int32_t zoom;
    int32_t posoffsetx;
    int32_t posoffsety;
    int32_t groesse;
    float long_;
    float lat;
    qvstring6 DXCC;
    qvstring3 Menue;
    int32_t adif;
    uint8_t dummy[5];
};

struct TADIF
{
    int32_t Dele;
    int32_t Nr;
    uint8_t Farbe;
    uint8_t dummy[500];
};
#pragma pack(pop)

static_assert(sizeof(TPrefix) == 181);
static_assert(sizeof(TPrefixEig) == 181);
static_assert(sizeof(TPrefixPos) == 59);
static_assert(sizeof(TADIF) == 509);
static_assert(offsetof(TPrefix, Prefix) == 4 && offsetof(TPrefix, DXCC) == 11);
static_assert(offsetof(TPrefix, Menue) == 18 && offsetof(TPrefix, Country) == 31);
static_assert(offsetof(TPrefix, QSLBureau) == 62 && offsetof(TPrefix, LOC) == 71);
static_assert(offsetof(TPrefix, seit) == 80 && offsetof(TPrefix, gLaenge) == 92);
static_assert(offsetof(TPrefix, DXCC2) == 96 && offsetof(TPrefix, Breite) == 103);
static_assert(offsetof(TPrefix, VonChar) == 107 && offsetof(TPrefix, ADIFNr) == 108);
static_assert(offsetof(TPrefix, wiePref) == 110 && offsetof(TPrefix, inoff) == 117);
static_assert(offsetof(TPrefix, ZeitZ) == 118 && offsetof(TPrefix, Bemerk) == 120);
static_assert(offsetof(TPrefix, TKBemerk) == 145 && offsetof(TPrefix, autore) == 157);
static_assert(offsetof(TPrefix, DXCC3bis) == 161 && offsetof(TPrefix, DXCC3) == 165);
static_assert(offsetof(TPrefix, WAE) == 172 && offsetof(TPrefix, sel) == 179);
static_assert(offsetof(TPrefix, istPref) == 180);
static_assert(offsetof(TPrefixEig, PrefixZus) == 62);
static_assert(offsetof(TPrefixPos, DXCC) == 39 && offsetof(TPrefixPos, adif) == 50);

// Width of the prefix of an own or special record: Prefix1 followed by PrefixZus.
constexpr int kBreitePrefixEig = 14;

// The cleared record (all bytes zero).
TPrefix leererPrefix();

// Tables 0, 1 and 3: QDPREFIX, QDPREFIXall and QDPREFIXspec.
// The table names by kind.
inline constexpr const char *kPrefixNamen[] = {"QDPREFIX", "QDPREFIXall", nullptr,
                                                  "QDPREFIXspec"};

class ToDatPrefix : public ToDatTabellen<enumPrefix, ePrefixSpecial + 1, &kPrefixNamen>
{
public:
    bool inKorrektur = false;

    bool Open(enumsetPrefix was, std::unique_ptr<TdbTreiber> &TreiberLocal,
              enumTreiberTyp TreiberTyp);
    // The tables stay loaded: a close closes one use, never all.
    void Close(enumsetPrefix was, bool closekomplett, std::unique_ptr<TdbTreiber> &TreiberLocal,
               enumTreiberTyp TreiberTyp);

    // ISAM key text of key keyNr of QDPREFIX (allTabelle: of QDPREFIXall) from a record.
    static QByteArray keyFunc(const uint8_t *rec, int keyNr, bool allTabelle);

protected:
    TTabelle tabelle(enumPrefix was, enumTreiberTyp TreiberTyp) const override;
};

// The descriptor of the prefix tables; nullptr before startDatPrefix and after stopDatPrefix.
extern ToDatPrefix *oDatPrefix;

class TdbPrefixBase : public TdbTabelleSaetze<ToDatPrefix, oDatPrefix, enumPrefix, TPrefix,
                                              TPrefixEig, TPrefixPos, TADIF>
{
public:
    TdbPrefixBase(enumPrefix Typ, enumTreiberTyp TreiberTyp);

    TdbTreiber *getDB() override;
    bool Erste(int index, enumDBLimitTyp dbLimit, const QString &SQLZusatz = {}) override;
    QString getHauptKeyStr() override;
    uint8_t getHauptKeyNr() override;
    // Emptying QDPREFIX also drops the analyser's cached entity lists.
    bool LeereTabelle(bool loeschen) override;
    // Every change of a table drops the in-memory form of the look-up.
    bool Loesche() override;
    bool EndCache(bool MitSpeichern) override;

    QString Prefix() const;
    void SetPrefix(const QString &s);
    QString DXCC() const;
    void SetDXCC(const QString &s);
    QString DXCC2() const;
    void SetDXCC2(const QString &s);
    QString DXCC3() const;
    void SetDXCC3(const QString &s);
    QString wiePref() const;
    void SetwiePref(const QString &s);
    QString Menue() const;
    void SetMenue(const QString &s);
    QString WAZ() const;
    void SetWAZ(const QString &s);
    QString ITU() const;
    void SetITU(const QString &s);
    QString Continent() const;
    void SetContinent(const QString &s);
    QString Country() const;
    void SetCountry(const QString &s);
    QString Loc() const;
    void SetLoc(const QString &s);
    QString WAE() const;
    void SetWAE(const QString &s);
    QString Bemerk() const;
    void SetBemerk(const QString &s);
    QString QSLBureau() const;
    void SetQSLBureau(const QString &s);
    QChar VonChar() const;
    void SetVonChar(QChar c);
    QChar IstPref() const;
    void SetIstPref(QChar c);
    QChar Sel() const;
    void SetSel(QChar c);
    bool InOff() const;
    void SetInOff(bool b);
    int32_t seit() const;
    void SetSeit(int32_t i);
    int32_t bis() const;
    void SetBis(int32_t i);
    int32_t DXCC2bis() const;
    void SetDXCC2Bis(int32_t i);
    int32_t DXCC3bis() const;
    void SetDXCC3Bis(int32_t i);
    int32_t ADIFNr() const;
    void SetADIFNr(int32_t i);
    int32_t autore() const;
    void setAutore(int32_t i);
    int32_t Nummer() const;
    int32_t PosOffsetX() const;
    void SetPosOffsetX(int32_t i);
    int32_t PosOffsetY() const;
    void SetPosOffsetY(int32_t i);
    int32_t Groesse() const;
    void SetGroesse(int32_t i);
    double Long() const;
    void SetLong(double d);
    double Lat() const;
    void SetLat(double d);
    uint8_t Farbe() const;
    void SetFarbe(uint8_t b);

    // Whether the object has not yet opened its table: QDPREFIX on SQLite opens on first use,
    // since most objects answer from the shared in-memory form alone.
    bool nochZu() const { return spaetOeffnen_; }

    TPrefix &iRecPrefix = iRecVon<TPrefix>();
    TPrefix &neuRecPrefix = neuRecVon<TPrefix>();
    TPrefixEig &iRecPrefixEig = iRecVon<TPrefixEig>();
    TPrefixEig &neuRecPrefixEig = neuRecVon<TPrefixEig>();
    TPrefixPos &iRecPrefixPos = iRecVon<TPrefixPos>();
    TPrefixPos &neuRecPrefixPos = neuRecVon<TPrefixPos>();
    TADIF &iRecADIF = iRecVon<TADIF>();
    TADIF &neuRecADIF = neuRecVon<TADIF>();

protected:
    bool istPrefixArt() const { return Typ == ePrefix || Typ == ePrefixAll; }
    bool istEigArt() const { return Typ == ePrefixEig || Typ == ePrefixSpecial; }
    // The kinds with a table: QDPREFIX, QDPREFIXall and QDPREFIXspec.
    bool hatTabelle() const { return istPrefixArt() || Typ == ePrefixSpecial; }
    int satzArt() const override;
    // The kinds with a table number their rows (a TPrefix and a TPrefixEig alike).
    int autoNummerOffset() const override;
    // A write drops the in-memory form of the look-up.
    QString schreibHindernis(bool aendern, bool nachFehler) override;

    // The work buffer of a prefix or own/special kind seen as a TPrefix (same layout).
    TPrefix alsPrefix() const;
    // Runs f on that view and stores it back; nothing for the other kinds.
    template <class F> void aendere(F &&f);

private:
    bool spaetOeffnen_ = false;
};

class TdbPrefix : public TdbPrefixBase
{
public:
    // Answers of FindePrefix and FindeDXCC.
    static constexpr uint8_t kGefunden = 0;
    static constexpr uint8_t kNichtGefunden = 1;
    static constexpr uint8_t kAusserhalbDaten = 2;
    // Calls of SucheVerkuerzt and of WerteTrefferAus allowed in one FindePrefix.
    static constexpr int kMaxTiefe = 5;

    // For ePrefixAll the merged table is rebuilt.
    TdbPrefix(enumPrefix Typ, enumTreiberTyp TreiberTyp);

    void SetRecPrefix(const TPrefix &TPref);
    TPrefix GetRecPrefix() const;
    void CopyToEig(TdbPrefix &dbPrefixEig) const;
    void CopyFromEig(const TdbPrefix &dbPrefixEig);
    bool IstDeleted() const;

    bool FindeNr(const QString &s);
    bool FindeNr(int32_t i);
    bool FindeAutore(int32_t i);
    bool FindeADIF(int32_t i);
    bool SearchADIF(int32_t i);
    bool FindePrefixMenue(const QString &prefix, const QString &menue);
    bool FindeDXCCPrefix(const QString &dxcc, const QString &prefix);
    bool FindePrefixPrim(const QString &pref);
    bool SearchPrefixPrim(const QString &pref, enumDBLimitTyp dbLimit, bool auchnachfolgende,
                          enumDBSearch gleich);
    bool SearchUPrefixPrim(const QString &pref, enumDBLimitTyp dbLimit, enumDBSearch gleich);
    bool SearchDXCC(const QString &dxcc, enumDBLimitTyp dbLimit, enumDBSearch gleich);
    bool SearchWiePref(const QString &wiepref, enumDBLimitTyp dbLimit, enumDBSearch gleich);
    bool FindeHauptDXCC(const QString &dxcc);
    bool SearchHauptDXCC(const QString &dxcc, enumDBLimitTyp dbLimit, enumDBSearch gleich);
    bool FindeCountry(const QString &country);
    bool FindeWAEPrim(const QString &wae);
    bool SearchWAEPrim(const QString &wae, enumDBLimitTyp dbLimit, enumDBSearch gleich);
    bool SearchPrefixMenue(const QString &prefix, const QString &menue, enumDBLimitTyp dbLimit,
                           enumDBSearch gleich);

    // --- Look-up
    uint8_t FindePrefix(const QString &Call, int32_t Datum, TdbQSO *qso, bool &MMenue,
                        TdbPrefix *dbPrefixEig = nullptr, TdbPrefix *dbPrefixSpec = nullptr,
                        bool MitEigSpec = false);
    uint8_t FindePrefix(const QString &Call, int32_t Datum, TdbQSO *qso = nullptr);
    uint8_t FindePrefixHeute(const QString &Call, bool Menue, TdbPrefix *dbPrefixEig = nullptr,
                             TdbPrefix *dbPrefixSpec = nullptr, bool MitEigSpec = false);
    void GetPref(int32_t Dat);
    QString GetPrefDXCC(int32_t Dat);
    uint8_t FindeDXCC(const QString &aDXCC, bool CacheErlaubt = true);
    QString _FindeADIFNr(const QString &amDXCC);
    QString _FindeADIFNrCache(const QString &amDXCC);
    QString FindeCountryCache(const QString &amDXCC);
    bool FindeWAE(const QString &wae);
    void InitPrefixCache(bool i);
    // The sub-entity choice for the record found (through qdprefix::prefixAuswahl).
    bool WaehleUnterDXCC(const QString &aCall, const QString &aName, const QString &aQTH,
                         const QString &aDXCC, int32_t aDatum);

    // --- QSL bureau
    QString GetQSLBureau(const QString &acall, const QString &aqslvia, const QString &adxcc,
                         bool FuerSortierung, TdbPrefix *dbPrefixEig = nullptr,
                         TdbPrefix *dbPrefixSpec = nullptr);

    // Sorted list of all prefixes, or none.
    std::unique_ptr<std::vector<QString>> tscache;
    int cachedummy = 0;
    int cache0 = 0, cache1 = 0, cache3 = 0;
    int LastResultI = 0;
    bool LastResultB = false;
    bool LastPMenue = false;
    QString LastFkt, LastMenue, LastDXCC, LastCall, LastPrefix;
    int32_t LastDatum = 0;
    QString cachecountrydxcc, cachecountryname, cacheadifdxcc, cacheadifnr;

private:
    std::shared_ptr<const qdprefix::PrefixSpeicher> speicher_;
    uint64_t speicherStand_ = 0;

    struct Tiefe
    {
        int verkuerzt = 0;
        int treffer = 0;
    };

    QString pad(const QString &s, int n) const;
    void LoescheLast();
    // The in-memory form of the table for this object's look-ups, or nullptr.
    const qdprefix::PrefixSpeicher *speicher();
    // Puts a row of the in-memory form into the read and the work buffer.
    void ladeZeile(const TPrefix &r);
    // The first row of a candidate: with ganz a whole call ("=") of exactly that text, else
    // the first row from the text on that is no whole call.
    bool sucheKandidatZeile(const QString &C, bool ganz);
    // The whole call in the special prefixes: the record in the buffers, shown with the call's
    // prefix; false when the call is not one of them.
    bool findeSonderCall(const QString &call, TdbPrefix *dbPrefixSpec, bool MitEigSpec);
    // The keyed finders with the last-call memory; ausSpeicher answers from the in-memory
    // form where it can.
    bool findePrefixMenue(const QString &prefix, const QString &menue, bool ausSpeicher);
    bool findeDXCCPrefix(const QString &dxcc, const QString &prefix, bool ausSpeicher);
    // The whole look-up on the in-memory form for plain calls and rows; false when the call
    // needs the general steps.
    bool schnellSuche(const QString &call, int32_t Datum, uint8_t &antwort);
    bool FindeKandidat(const QString &C, QChar &w, bool E, bool ganz = false);
    uint8_t SucheVerkuerzt(const QString &call, int32_t Datum, Tiefe &t, TdbQSO *qso, bool &wahl);
    // Zone, continent (and with the wider form locator and country) of the row before a
    // follow-up search; put back when the row found has no end date.
    struct Zonen
    {
        QString itu, waz, kont, loc, land;
        int32_t bis = 0;
        bool mitLocUndLand = false;
    };
    Zonen merkeZonen(bool mitLocUndLand) const;
    void setzeZonen(const Zonen &z);
    uint8_t WerteTrefferAus(const QString &T, const QString &call, int32_t Datum, Tiefe &t,
                            TdbQSO *qso, bool &wahl, bool R);
    bool FrageMenue(int32_t Datum, TdbQSO *qso);
    // GetPref steps 2 to 4; true when a look-up ran, with its answer in r.
    bool leiteUm(int32_t Dat, uint8_t &r);
    bool imPrefixCache(const QString &pref);
    void baueMergeTabelle();
    // Whether the ADIF/country cache holds a line for the text; its fields then in f2, f3.
    static bool ausAdifCache(const QString &dxcc, QString &f2, QString &f3);
    static void inAdifCache(const QString &zeile);
    // The ADIF number (three digits) and country of an entity, from the cache or the table
    // (then cached); false when the table has no such entity.
    bool adifNrUndLand(const QString &dxcc, QString &nr, QString &land);
    // findePrefixMenue and findeDXCCPrefix: a row of the prefix text whose field (feld of a
    // record) equals wert; from the in-memory form when mitSpeicher, else by the key text
    // (schluessel()) of key.
    template <class Feld, class Schluessel>
    bool findeMitPrefix(const QString &tag, QString &letzterWert, const QString &wert,
                        const QString &prefix, bool mitSpeicher, Feld feld, int key,
                        Schluessel schluessel);
};

namespace qdprefix {
void startDatPrefix();
void stopDatPrefix();
} // namespace qdprefix
