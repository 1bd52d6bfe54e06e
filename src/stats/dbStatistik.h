#pragma once
// The statistics table of a logbook project (VXST and the four-digit project number): its
// 72-byte row, the descriptor with its registry of open tables, the record class and the table
// class that counts QSOs in and out.
#include "base/qvstring.h"
#include "data/dbTabelle.h"
#include "stats/Statistiken.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

class TdbProject;
class TdbQSO;
class TdbPrefix;
class TdbUSStateCounty;
enum enumModeGruppe : uint8_t;
namespace qdsql {
class Connection;
class Query;
} // namespace qdsql

#pragma pack(push, 1)
struct TStatistik
{
    int32_t dele = 0;
    int32_t worked = 0;
    int32_t confirm = 0;
    qvstring5 confirms;
    int32_t EuWorked = 0;
    int32_t EuConfirm = 0;
    char ModeCode = 0;
    qvstring12 ModeS;
    char BandCode = 0;
    qvstring6 DXCC;
    char STyp = 0;
    qvstring15 SName;
    char mcs = 0;
    int32_t autore = 0;
    uint8_t dummy[2] = {};
};
#pragma pack(pop)
static_assert(sizeof(TStatistik) == 72);
static_assert(offsetof(TStatistik, confirms) == 12);
static_assert(offsetof(TStatistik, EuWorked) == 18);
static_assert(offsetof(TStatistik, ModeCode) == 26);
static_assert(offsetof(TStatistik, ModeS) == 27);
static_assert(offsetof(TStatistik, BandCode) == 40);
static_assert(offsetof(TStatistik, DXCC) == 41);
static_assert(offsetof(TStatistik, STyp) == 48);
static_assert(offsetof(TStatistik, SName) == 49);
static_assert(offsetof(TStatistik, mcs) == 65);
static_assert(offsetof(TStatistik, autore) == 66);
using PStatistik = TStatistik *;

// eStatistikVX: the statistics table; eStatistikAlt: an object without table.
enum enumStatistik : uint8_t { eStatistikVX = 0, eStatistikAlt = 1 };
using enumsetStatistik = uint8_t;
constexpr enumsetStatistik statistikBit(enumStatistik e)
{
    return enumsetStatistik(1u << e);
}

// The character with code 1 that marks a single-mode row in the ISAM kind.
constexpr char kMcsEinzel = 1;

// A set of mode groups: bit n for the group of ordinal n.
using enumsetModeGruppe = uint8_t;
constexpr enumsetModeGruppe modeGruppeBit(enumModeGruppe g)
{
    return enumsetModeGruppe(1u << uint8_t(g));
}

// The statistics tables are one per project, shared by their users and released with the last
// one, so the descriptor keeps them by project number rather than one driver pair per kind.
class ToDatStatistik : public ToDatBase
{
public:
    // The open table of one project and the objects that use it.
    struct StatDriverItem
    {
        std::unique_ptr<TdbTreiber> Treiber;
        int nutzer = 0;
    };

    bool inKorrektur = false;
    // Open tables by project number; an entry goes when its last user closes.
    std::map<int32_t, StatDriverItem> DatStatistik;

    bool Open(TdbProject *dbProjectFest, enumsetStatistik was,
              std::unique_ptr<TdbTreiber> &TreiberLocal, bool MitMeldung,
              enumTreiberTyp TreiberTyp);
    void Close(TdbProject *dbProjectFest, enumsetStatistik was, bool closekomplett,
               std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp);
    TdbTreiber *GetDB(TdbProject *dbProjectFest, enumStatistik was, enumTreiberTyp TreiberTyp,
                      TdbTreiber *TreiberLocal, bool MitMeldung);
    TdbTreiber *getDat(TdbProject *dbProjectFest, bool MitMeldung);
    static QString GetDatName(enumStatistik was);
    // "VXST" and the project number in four digits.
    static QString TabellenName(int32_t projectNr);

    // Renames old entities in the ISAM statistics table of the project (guarded against
    // running twice at once).
    void Korrektur(enumDBKorrektur eK, enumsetStatistik was, TdbProject *dbProjectFest,
                   enumTreiberTyp TreiberTyp, std::unique_ptr<TdbTreiber> &TreiberLocal);

    // The description of the statistics table of project projectNr: its name, file, keys and
    // columns.
    static TTabelle tabelle(int32_t projectNr);

private:
    static int32_t projektNr(TdbProject *p);
    // ISAM: numbers the rows 1, 2, 3 ... in key-1 order again when key 7 shows a first number
    // other than 1 or a repeated number among its first 103 rows.
    static void pruefeNummern(TdbTreiber *tr, bool MitMeldung);
};

// The statistics descriptor; nullptr before startDatStatistik and after stopDatStatistik.
extern ToDatStatistik *oDatStatistik;

class TdbStatistikBase : public TdbSatz
{
public:
    TdbStatistikBase(TdbProject *dbProjectFest, enumStatistik Typ, enumTreiberTyp TreiberTyp);
    ~TdbStatistikBase() override;

    TdbTreiber *getDB() override;
    void reload_(bool updateNeuRec, bool updateIRec, bool erzwingen) override;
    bool Erste(int index, enumDBLimitTyp dbLimit, const QString &SQLZusatz = {}) override;
    bool Naechste(bool mitFindeIntern, bool mitFuelleRec) override;
    QString getHauptKeyStr() override;
    uint8_t getHauptKeyNr() override { return 7; }
    virtual bool Change(enumDBChangeTyp Fast);
    virtual bool Add(enumDBAddTyp Fast);

    void LockDB();
    // The driver's record of the current row (the locked buffer while locked).
    uint8_t *GetDBRec(bool erzwingen);
    bool Finde_(const QString &s, int index, bool updateNeuRec, const QString &SQLZusatz);
    void Clear();
    enumStatistik GetTyp() const { return Typ; }

    int32_t worked() const { return arbeitsRec().worked; }
    void setWorked(int32_t i) { setze<&TStatistik::worked>(i); }
    int32_t confirm() const { return arbeitsRec().confirm; }
    void setConfirm(int32_t i) { setze<&TStatistik::confirm>(i); }
    int32_t EuWorked() const { return arbeitsRec().EuWorked; }
    void setEuWorked(int32_t i) { setze<&TStatistik::EuWorked>(i); }
    int32_t EuConfirm() const { return arbeitsRec().EuConfirm; }
    void setEuConfirm(int32_t i) { setze<&TStatistik::EuConfirm>(i); }
    QString Confirms() const { return arbeitsRec().confirms.str(); }
    void setConfirms(const QString &s) { setze<&TStatistik::confirms>(s); }
    QString ModeS() const { return arbeitsRec().ModeS.str(); }
    void setModeS(const QString &s) { setze<&TStatistik::ModeS>(s); }
    QString DXCC() const { return arbeitsRec().DXCC.str(); }
    void setDXCC(const QString &s) { setze<&TStatistik::DXCC>(s); }
    QString SName() const { return arbeitsRec().SName.str(); }
    void setSName(const QString &s) { setze<&TStatistik::SName>(s); }
    char STyp() const { return arbeitsRec().STyp; }
    void setSTyp(char c) { setze<&TStatistik::STyp>(c); }
    char BandCode() const { return arbeitsRec().BandCode; }
    void setBandCode(char c) { setze<&TStatistik::BandCode>(c); }
    char ModeCode() const { return arbeitsRec().ModeCode; }
    void setModeCode(char c) { setze<&TStatistik::ModeCode>(c); }
    char mcs() const { return arbeitsRec().mcs; }
    void setMcs(char c);

    enumStatistik Typ;
    bool mitopendb = false;
    TdbProject *dbProjectFest = nullptr;
    TStatistik iRecStatistik;
    TStatistik neuRecStatistik;
    TdbTreiber *LockedDrv = nullptr; // not owned
    uint8_t *LockedRec = nullptr;    // the driver's buffer while locked
    bool ohnegetDBMeldung = false;

protected:
    bool istIsam() const { return TreiberTyp == eTreiberIsam; }
    // The record the accessors read (empty for eStatistikAlt): the locked buffer while locked,
    // else the work copy.
    TStatistik arbeitsRec() const;
    // Sets field m of that record: a short string by its text, else the value as it is.
    template <auto M, typename W> void setze(const W &w)
    {
        // By the field's bytes: a field of the packed record need not be aligned.
        const auto f = [&](TStatistik &s) {
            if constexpr (std::is_same_v<W, QString>) {
                auto feld = qddata::feldAus<M>(s);
                feld.setStr(w);
                qddata::feldEin<M>(s, feld);
            } else {
                qddata::feldEin<M>(s, w);
            }
        };
        if (LockedRec) {
            TStatistik s = satzAus<TStatistik>(LockedRec);
            f(s);
            std::memcpy(LockedRec, &s, sizeof s);
        } else if (Typ == eStatistikVX) {
            f(neuRecStatistik);
        }
    }
};

// Counters raised when a QSO opens a new value of a kind.
struct TStatistikZaehler
{
    int32_t DXCCAdd = 0, DOKAdd = 0, IOTAAdd = 0, LocAdd = 0, WAEAdd = 0, WASAdd = 0, CountyAdd = 0,
            ContAdd = 0, WAZAdd = 0, LDKAdd = 0, ITUAdd = 0, SpecialAdd = 0;
    std::array<int32_t, 10> LogAdd{}; // own fields 1 to 10
};

class TdbStatistik : public TdbStatistikBase
{
public:
    TdbStatistik(enumStatistik aTyp, TdbProject *dbProjectFest, enumDBFlushMode flush,
                 enumTreiberTyp TreiberTyp);
    ~TdbStatistik() override;

    bool Add(enumDBAddTyp Fast) override;
    bool Change(enumDBChangeTyp Fast) override;
    bool EndCache(bool MitSpeichern) override;
    // EndCache that answers whether the batch was stored (the spent rows deleted and the
    // transaction committed).
    bool beendeBatch(bool MitSpeichern);
    // The SQLite connection of the table; nullptr in the ISAM kind or without a table.
    qdsql::Connection *verbindung();

    bool FindeModeBandName(enumStatTyp STyp, const QString &DXCC, const QString &Modecode,
                           const QString &BandCode, const QString &SName,
                           const QString &SQLZusatz = {});
    bool FindeNameModeBandCS(enumStatTyp STyp, const QString &DXCC, const QString &SName, char mcs,
                             const QString &Modecode, const QString &Bandcode);

    // Look-ups; each answers true when a row was found, which is then the current row.
    bool SearchModeBandName(enumStatTyp STyp, const QString &DXCC, const QString &Modecode,
                            const QString &BandCode, const QString &SName, enumDBLimitTyp dbLimit,
                            enumDBSearch gleich);
    bool FindeNameBandMode(enumStatTyp STyp, const QString &DXCC, const QString &SName, char mcs,
                           const QString &BandCode, const QString &Modecode);
    bool SearchName(enumStatTyp STyp, const QString &DXCC, const QString &SName,
                    enumDBLimitTyp dbLimit, enumDBSearch gleich, const QString &sqlzusatz);
    bool SearchName2(enumStatTyp STyp, const QString &DXCC, const QString &SName,
                     enumDBLimitTyp dbLimit, enumDBSearch gleich);
    bool SearchDXCC(enumStatTyp STyp, const QString &DXCC, enumDBLimitTyp dbLimit,
                    enumDBSearch gleich);
    bool SearchNameBandMode(enumStatTyp STyp, const QString &DXCC, const QString &SName, char mcs,
                            const QString &BandCode, const QString &Modecode,
                            enumDBLimitTyp dbLimit, enumDBSearch gleich, const QString &SQLZusatz);
    bool SearchNameModeBandCS(enumStatTyp STyp, const QString &DXCC, const QString &SName, char mcs,
                              const QString &Modecode, const QString &Bandcode,
                              enumDBLimitTyp dbLimit, enumDBSearch gleich,
                              const QString &SQLZusatz);
    // The rows of a kind (and country) from the value SName on, in the order of the value; the
    // walk goes on with Naechste.
    bool sucheAbWert(enumStatTyp STyp, const QString &DXCC, const QString &SName);

    // ";" before each value of the kind's total rows and one at the end.
    QString ListeNamenAuf(enumStatTyp STyp, const QString &DXCC);
    // ";" before each band (mode) code of the value's rows and one at the end.
    QString ListeBaenderAuf(enumStatTyp STyp, const QString &DXCC, const QString &AktStat, char mc);
    QString ListeModiAuf(enumStatTyp STyp, const QString &DXCC, const QString &AktStat, char bc);
    // Adds "value;" for each value worked (confirmed) in band bc and the mode groups.
    void GetListeInBandModeGruppe(enumStatTyp c, enumsetModeGruppe mcgruppe, char bc,
                                  const QString &statbestaetigtzeichen, bool bestaetigt,
                                  QStringList &ts);
    // Whether the current row counts as confirmed by one of the letters (any confirmation
    // when there are none).
    bool IstBestaetigt(const QString &sBestaetigtzeichen);
    // 0 not worked, 1 worked, 2 worked and confirmed in band bc ('z': all) and the mode groups.
    uint8_t FindeInModeGruppe(enumStatTyp c, enumsetModeGruppe mcgruppe, char bc, const QString &SN,
                              const QString &statbestaetigtzeichen);
    // Renames old entities in the ISAM kind.
    void Korrektur();

    // Count the current QSO in (true when every row was written). Counting lets database
    // errors through to the caller.
    bool AddStatistik2(TdbQSO *dbQSO);
    bool AddStatistik(TdbQSO *dbQSO, TStatistikZaehler &z, TdbPrefix *dbPrefix,
                      TdbUSStateCounty *dbCounty);
    // Takes the current QSO out again; false when a row could not be lowered.
    bool SubStatistik(TdbQSO *dbQSO);
    // Deletes the rows this object lowered to worked 0 or less; false on a database error.
    bool LoescheLeereZeilen();

    enumDBFlushMode flush = eDBFlushJa;
    // Show "Statistik konnte nicht aktualisiert werden!" on a failure (the caller reports
    // instead when it is off).
    bool mitMeldung = true;

    struct Zeile; // one of the three rows of a kind and value

private:
    bool sqlZaehle(const Zeile &z, bool plus, bool bestaetigt, bool europa, const QString &R,
                   bool &geaendert);
    bool isamZaehle(const Zeile &z, bool plus, bool bestaetigt, bool europa, const QString &R,
                    bool &gefunden);
    bool fuegeEin(const Zeile &z, bool bestaetigt, bool europa, const QString &R);
    qdsql::Query &abfrage(int nr);
    // The key text of the parts, joined for the storage kind.
    QString schluessel(std::initializer_list<QString> teile) const;
    QString listeCodes(enumStatTyp STyp, const QString &DXCC, const QString &AktStat,
                       const QString &spalte, char code, bool nachBand);
    void meldeFehler();
    // Runs a write of the base class with this object's flush mode.
    template <class Schreiben> bool mitEigenemFlush(Schreiben schreiben);

    std::array<std::unique_ptr<qdsql::Query>, 10> abfragen;
    std::vector<std::pair<int, std::vector<QString>>> gesenkt; // shape and key values
};

namespace qdstats {
inline constexpr auto startDatStatistik = starteTabellen<oDatStatistik>;
inline constexpr auto stopDatStatistik = stoppeTabellen<oDatStatistik>;
} // namespace qdstats
