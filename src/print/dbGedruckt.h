#pragma once
// The printed log (table PRINTED): which call, mode code and band code already went out on a
// card or label. Record, descriptor, table classes and the data side of its operations.
#include "base/qvstring.h"
#include "data/dbTabelle.h"
#include "data/DatenFkt.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

class TdbProject;
class TdbQSO;

enum enumGedruckt : uint8_t { eGedruckt = 0 };
using enumsetGedruckt = uint8_t;
inline constexpr auto gedrucktBit = tabBit<enumGedruckt>;

#pragma pack(push, 1)
struct TGedruckt
{
    int32_t Dele = 0;
    qvstring20 Call;
    char ModeC = 0;    // mode code a..m, NUL when none
    char Bandcode = 0; // band code a..y, NUL when none
    int32_t QSODatum = 0;
    int32_t GDatum = 0; // day of printing
    qvstring60 Bemerkung;
    qvstring20 DIDAridida; // QSL manager
    qvstring10 ModeS;      // mode text as logged
    uint8_t dummy[89] = {};
};
#pragma pack(pop)
static_assert(sizeof(TGedruckt) == 217);
static_assert(offsetof(TGedruckt, Call) == 4 && offsetof(TGedruckt, ModeC) == 25);
static_assert(offsetof(TGedruckt, Bandcode) == 26 && offsetof(TGedruckt, QSODatum) == 27);
static_assert(offsetof(TGedruckt, GDatum) == 31 && offsetof(TGedruckt, Bemerkung) == 35);
static_assert(offsetof(TGedruckt, DIDAridida) == 96 && offsetof(TGedruckt, ModeS) == 117);
static_assert(offsetof(TGedruckt, dummy) == 128);

// The table names by kind.
inline constexpr const char *kGedrucktNamen[] = {"PRINTED"};

class ToDatGedruckt : public ToDatTabellen<enumGedruckt, 1, &kGedrucktNamen>
{
protected:
    TTabelle tabelle(enumGedruckt was, enumTreiberTyp TreiberTyp) const override;
};

// The descriptor of PRINTED; nullptr before startDatGedruckt and after stopDatGedruckt.
extern ToDatGedruckt *oDatGedruckt;

class TdbGedrucktBase : public TdbTabelleSatz<ToDatGedruckt, oDatGedruckt, enumGedruckt, TGedruckt>
{
public:
    using TdbTabelleSatz::TdbTabelleSatz;

    QString getHauptKeyStr() override;
    uint8_t getHauptKeyNr() override { return 3; }

    QString Call() const { return neuRec.Call.str(); }
    void SetCall(const QString &s) { neuRec.Call.setStr(s); }
    char ModeC() const { return neuRec.ModeC; }
    void SetModeC(char c) { neuRec.ModeC = c; }
    char BandC() const { return neuRec.Bandcode; }
    void SetBandC(char c) { neuRec.Bandcode = c; }
    int32_t GDatum() const { return neuRec.GDatum; }
    void SetGDatum(int32_t d) { neuRec.GDatum = d; }
    int32_t QSODatum() const { return neuRec.QSODatum; }
    void SetQSODatum(int32_t d) { neuRec.QSODatum = d; }
    QString Bemerkung() const { return neuRec.Bemerkung.str(); }
    void SetBemerkung(const QString &s) { neuRec.Bemerkung.setStr(s); }
    QString DIDAridida() const { return neuRec.DIDAridida.str(); }
    void SetDIDAridida(const QString &s) { neuRec.DIDAridida.setStr(s); }
    QString ModeS() const { return neuRec.ModeS.str(); }
    void SetModeS(const QString &s) { neuRec.ModeS.setStr(s); }
};

class TdbGedruckt : public TdbGedrucktBase
{
public:
    using TdbGedrucktBase::TdbGedrucktBase;

    // First row of this call, mode code and band code; a NUL code is searched as the empty
    // column it is written as.
    bool FindeCallModeBand(const QString &Call2, char Mode, char Band);
};

// What the printed log takes from a QSO: call, mode text, mode and band code, date.
struct TGedrucktWerte
{
    QString call, modeS, datum;
    char modeC = 0, bandC = 0;
};

class TPrintedFkt : public TDatenFkt
{
public:
    // The values of the current QSO of q for the label's printed log. An own data file
    // numbers its fields by position: its call field (without one its first field), its date,
    // mode and band (or frequency) fields stand for what they hold.
    static TGedrucktWerte GedrucktWerte(TdbProject *dbProject, TdbQSO &q);
    bool Open() override;
    void Close() override;

    // Whether the current QSO of dbQSO (call, mode code, band code) was printed before.
    bool Bereitsgedruckt(TdbProject *dbProject, TdbQSO *dbQSO);
    bool Bereitsgedruckt(const QString &call, char modeC, char bandC);
    // The call as the printed log keeps it (Windows-1252, at most 20 characters, no trailing
    // blank); looking up and recording both use this form.
    static QString GespeicherterCall(const QString &call);
    // Records the current QSO of dbQSO, unless the label's data are no logbook; false when
    // it was not stored.
    bool AddGedruckt(TdbProject *dbProject, TdbQSO *dbQSO);
    // Records one QSO; false with the cause in fehler when it was not stored.
    bool AddGedruckt(const QString &call, const QString &modeS, char modeC, char bandC,
                     const QString &qsoDatum, QString *fehler = nullptr);

private:
    std::unique_ptr<TdbTreiber> &dummy();
};

// The printed log's operations; nullptr before startDatGedruckt and after stopDatGedruckt.
extern TPrintedFkt *oPrintedFkt;

namespace qdprint {
void startDatGedruckt();
void stopDatGedruckt();
} // namespace qdprint
