#pragma once
// The input-form layouts of own data files (table QDINPUTS): the record of one text label or
// input field, the descriptor, the table class and its finders.
#include "base/qvstring.h"
#include "data/dbTabelle.h"

#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

enum enumEingabe : uint8_t { eEingabeFeld = 0 };
using enumsetEingabe = uint8_t;
inline constexpr auto eingabeBit = tabBit<enumEingabe>;

#pragma pack(push, 1)
struct TEingabeFeld
{
    int32_t dele = 0;
    int32_t autore = 0;
    int32_t Ref = 0; // autore of the own data file's project row
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    qvstring255 Format;
    char Typ = 0; // 'T' text label, 'F' input field
    int32_t Pos = 0;
    qvstring50 Caption;
    uint8_t geloescht = 0;
    uint8_t dummy[99] = {};
};
#pragma pack(pop)
static_assert(sizeof(TEingabeFeld) == 440);
static_assert(offsetof(TEingabeFeld, Ref) == 8 && offsetof(TEingabeFeld, Format) == 28);
static_assert(offsetof(TEingabeFeld, Typ) == 284 && offsetof(TEingabeFeld, Pos) == 285);
static_assert(offsetof(TEingabeFeld, Caption) == 289 && offsetof(TEingabeFeld, geloescht) == 340);

// The table names by kind.
inline constexpr const char *kEingabeNamen[] = {"QDINPUTS"};

class ToDatEingabe : public ToDatTabellen<enumEingabe, 1, &kEingabeNamen>
{
protected:
    TTabelle tabelle(enumEingabe was, enumTreiberTyp) const override;
};

// The descriptor of QDINPUTS; nullptr before startDatEingabe and after stopDatEingabe.
extern ToDatEingabe *oDatEingabe;

class TdbEingabeBase : public TdbTabelleSatz<ToDatEingabe, oDatEingabe, enumEingabe, TEingabeFeld,
                                             int(offsetof(TEingabeFeld, autore))>
{
public:
    using TdbTabelleSatz::TdbTabelleSatz;

    QString getHauptKeyStr() override;
    uint8_t getHauptKeyNr() override { return 1; }

    // Caption cut to 50 characters.
    void setCaption(const QString &s) { neuRec.Caption.setStr(s); }
};

class TdbEingabe : public TdbEingabeBase
{
public:
    using TdbEingabeBase::TdbEingabeBase;

    // First row at or after (Nr, lowest position) in key-2 order; it may belong to a later file.
    bool SearchProject_(int32_t Nr);
    bool FindeProjectPos(int32_t Nr, int32_t Pos);
};

namespace qdlists {
// The layout rows of one own data file in key-2 order (text labels, then the fields by
// position).
QList<TEingabeFeld> eingabeZeilen(int32_t projekt);
// Deletes the layout rows of one file. A row that cannot be deleted stops the loop: false with
// the cause in fehler.
bool loescheEingabeZeilen(int32_t projekt, QString *fehler = nullptr);
// The name of data column pos (1 to 52) of an own data file; empty without a row.
QString eingabeSpaltenName(int32_t projekt, int32_t pos);
// The names of the columns 1, 2, ... up to the first position without a row (52 at most).
QStringList eingabeSpaltenNamen(int32_t projekt);

void startDatEingabe();
void stopDatEingabe();
} // namespace qdlists
