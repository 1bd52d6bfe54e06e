#pragma once
// Saved selections (table QV6AUSW): the criteria of the selection dialog stored under a name
// with a remark. Records, descriptor, table classes and the operations of the save/load dialog.
#include "base/qvstring.h"
#include "data/dbTabelle.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>

enum enumAuswahlWerte : uint8_t { eAuswahlWerte = 0 };
using enumsetAuswahlWerte = uint8_t;
inline constexpr auto auswahlWerteBit = tabBit<enumAuswahlWerte>;

#pragma pack(push, 1)
// Four rows of "nur auswählen,wenn..." and four of "nicht auswählen, wenn...".
struct TRecAuswahlValues
{
    int8_t auswFeldnur[4] = {};
    int8_t auswOpnur[4] = {};
    qvstring100 auswWertnur[4];
    int8_t auswFeldnicht[4] = {};
    int8_t auswOpnicht[4] = {};
    qvstring100 auswWertnicht[4];
};

struct TAuswahlWerte
{
    int32_t dele = 0;
    uint8_t Art = 0;
    qvstring50 Name;
    qvstring200 Bemerkung;
    TRecAuswahlValues AuswahlValues;
    uint8_t dummy[100] = {};
};
#pragma pack(pop)
static_assert(sizeof(TRecAuswahlValues) == 824);
static_assert(offsetof(TRecAuswahlValues, auswWertnur) == 8);
static_assert(offsetof(TRecAuswahlValues, auswFeldnicht) == 412);
static_assert(offsetof(TRecAuswahlValues, auswWertnicht) == 420);
static_assert(sizeof(TAuswahlWerte) == 1181);
static_assert(offsetof(TAuswahlWerte, Name) == 5 && offsetof(TAuswahlWerte, Bemerkung) == 56);
static_assert(offsetof(TAuswahlWerte, AuswahlValues) == 257);
static_assert(offsetof(TAuswahlWerte, dummy) == 1081);

// The table names by kind.
inline constexpr const char *kAuswahlWerteNamen[] = {"QV6AUSW"};

class ToDatAuswahlWerte : public ToDatTabellen<enumAuswahlWerte, 1, &kAuswahlWerteNamen>
{
protected:
    TTabelle tabelle(enumAuswahlWerte was, enumTreiberTyp TreiberTyp) const override;
};

// The descriptor of QV6AUSW; nullptr before startDatAuswahlWerte and after stopDatAuswahlWerte.
extern ToDatAuswahlWerte *oDatAuswahlWerte;

class TdbAuswahlWerteBase
    : public TdbTabelleSatz<ToDatAuswahlWerte, oDatAuswahlWerte, enumAuswahlWerte, TAuswahlWerte>
{
public:
    using TdbTabelleSatz::TdbTabelleSatz;

    QString getHauptKeyStr() override;
    uint8_t getHauptKeyNr() override { return 1; }

    QString Name() const { return neuRec.Name.str(); }
    void setName(const QString &s) { neuRec.Name.setStr(s); }
    QString Bemerkung() const { return neuRec.Bemerkung.str(); }
    void setBemerkung(const QString &s) { neuRec.Bemerkung.setStr(s); }
    uint8_t Art() const { return neuRec.Art; }
    void setArt(uint8_t a) { neuRec.Art = a; }
    TRecAuswahlValues getAuswahlValues() const { return neuRec.AuswahlValues; }
    void setAuswahlValues(const TRecAuswahlValues &v) { neuRec.AuswahlValues = v; }
};

class TdbAuswahlWerte : public TdbAuswahlWerteBase
{
public:
    using TdbAuswahlWerteBase::TdbAuswahlWerteBase;
    bool FindeName(const QString &name);
};

class TSpeicherQSOOptionenFkt
{
public:
    // Saves under the name (a name differing only in case overwrites); false with the cause in
    // fehler when nothing was stored.
    bool SpeichereAuswahlwerte(const QString &name, const QString &bemerkung,
                               const TRecAuswahlValues &werte, QString *fehler = nullptr);
    // Fills werte when the name is found; otherwise werte stays and the answer is false.
    bool LadeAuswahlwerte(const QString &name, TRecAuswahlValues &werte);
    void GetListeAuswahlwerte(QStringList &liste);
    bool GetAuswahlNameBemerkung(const QString &name, QString &bemerkung);
    bool LoescheAuswahlwerte(const QString &name);
};

// The operations of the saved selections; nullptr outside startDatAuswahlWerte/stop.
extern TSpeicherQSOOptionenFkt *oSpeicherQSOOptionenFkt;

namespace qdprint {
void startDatAuswahlWerte();
void stopDatAuswahlWerte();
} // namespace qdprint
