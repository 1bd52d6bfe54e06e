#pragma once
// The printed log (table PRINTED): which call, mode code and band code already went out on a
// card or label. Record, descriptor, table classes and the data side of its operations.
#include "base/qvstring.h"
#include "data/dbbase.h"
#include "lists/DatenFkt.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

class TdbProject;
class TdbQSO;

enum enumGedruckt : uint8_t { eGedruckt = 0 };
using enumsetGedruckt = uint8_t;
constexpr enumsetGedruckt gedrucktBit(enumGedruckt e)
{
    return enumsetGedruckt(1u << e);
}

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

class ToDatGedruckt : public ToDatBase
{
public:
    std::unique_ptr<TdbTreiber> dbTreiberGedruckt;

    bool Open(enumsetGedruckt was, std::unique_ptr<TdbTreiber> &TreiberLocal,
              enumTreiberTyp TreiberTyp);
    void Close(enumsetGedruckt was, bool closekomplett, std::unique_ptr<TdbTreiber> &TreiberLocal,
               enumTreiberTyp TreiberTyp);
    TdbTreiber *GetDB(enumGedruckt was, enumTreiberTyp TreiberTyp, TdbTreiber *TreiberLocal);
    static QString GetDatName(enumGedruckt was);

    static const QStringList &felder();
    static QByteArray keyFunc(const uint8_t *rec, int keyNr);
    static void zuordnen(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                         TSqLiteDriver *);
};

// The descriptor of PRINTED; nullptr before startDatGedruckt and after stopDatGedruckt.
extern ToDatGedruckt *oDatGedruckt;

class TdbGedrucktBase : public TdbBase
{
public:
    TdbGedrucktBase(enumGedruckt Typ, enumTreiberTyp TreiberTyp);
    ~TdbGedrucktBase() override;

    TdbTreiber *getDB() override;
    void reload_(bool updateNeuRec, bool updateIRec, bool erzwingen) override;
    QString getHauptKeyStr() override;
    uint8_t getHauptKeyNr() override { return 3; }

    // False with the cause in letzterFehler when the row was not written.
    bool Change(enumDBChangeTyp Fast);
    bool Add(enumDBAddTyp Fast);
    void Clear();
    enumGedruckt GetTyp() const { return Typ; }

    QString Call() const { return neuRecGedruckt.Call.str(); }
    void SetCall(const QString &s) { neuRecGedruckt.Call.setStr(s); }
    char ModeC() const { return neuRecGedruckt.ModeC; }
    void SetModeC(char c) { neuRecGedruckt.ModeC = c; }
    char BandC() const { return neuRecGedruckt.Bandcode; }
    void SetBandC(char c) { neuRecGedruckt.Bandcode = c; }
    int32_t GDatum() const { return neuRecGedruckt.GDatum; }
    void SetGDatum(int32_t d) { neuRecGedruckt.GDatum = d; }
    int32_t QSODatum() const { return neuRecGedruckt.QSODatum; }
    void SetQSODatum(int32_t d) { neuRecGedruckt.QSODatum = d; }
    QString Bemerkung() const { return neuRecGedruckt.Bemerkung.str(); }
    void SetBemerkung(const QString &s) { neuRecGedruckt.Bemerkung.setStr(s); }
    QString DIDAridida() const { return neuRecGedruckt.DIDAridida.str(); }
    void SetDIDAridida(const QString &s) { neuRecGedruckt.DIDAridida.setStr(s); }
    QString ModeS() const { return neuRecGedruckt.ModeS.str(); }
    void SetModeS(const QString &s) { neuRecGedruckt.ModeS.setStr(s); }

    enumGedruckt Typ;
    TGedruckt iRecGedruckt;
    TGedruckt neuRecGedruckt;
    bool mitopendb = false;
    QString letzterFehler;
};

class TdbGedruckt : public TdbGedrucktBase
{
public:
    using TdbGedrucktBase::TdbGedrucktBase;

    // First row of this call, mode code and band code; a NUL code is searched as the empty
    // column it is written as.
    bool FindeCallModeBand(const QString &Call2, char Mode, char Band);
};

class TPrintedFkt : public TDatenFkt
{
public:
    bool Open() override;
    void Close() override;

    // Whether the current QSO of dbQSO (call, mode code, band code) was printed before.
    bool Bereitsgedruckt(TdbProject *dbProject, TdbQSO *dbQSO);
    bool Bereitsgedruckt(const QString &call, char modeC, char bandC);
    // Records the current QSO of dbQSO, unless the label's data are no logbook.
    void AddGedruckt(TdbProject *dbProject, TdbQSO *dbQSO);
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
