#pragma once
// The two QSL-manager lists VEMPQSLM and VEMPQSLO: their records, the descriptor that opens
// both, the table class with its accessors and the finders.
#include "base/qvstring.h"
#include "data/dbTabelle.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

enum enumQSLM : uint8_t { eQSLMListe1 = 0, eQSLMListe2 = 1 };
// A set of lists: bit 0 the first, bit 1 the second.
using enumsetQSLM = uint8_t;
inline constexpr auto qslmBit = tabBit<enumQSLM>;

#pragma pack(push, 1)
struct TqvQSLM
{
    int32_t dele = 0;
    qvstring12 RufZ;
    qvstring10 Manager;
    qvstring15 Hinweis;
};

struct TqvQSLMON
{
    int32_t dele = 0;
    qvstring12 RufZ;
    qvstring80 Manager;
};
#pragma pack(pop)
static_assert(sizeof(TqvQSLM) == 44);
static_assert(offsetof(TqvQSLM, RufZ) == 4 && offsetof(TqvQSLM, Manager) == 17);
static_assert(offsetof(TqvQSLM, Hinweis) == 28);
static_assert(sizeof(TqvQSLMON) == 98);
static_assert(offsetof(TqvQSLMON, RufZ) == 4 && offsetof(TqvQSLMON, Manager) == 17);

// The table names by kind.
inline constexpr const char *kQSLMNamen[] = {"VEMPQSLM", "VEMPQSLO"};

class ToDatQSLM : public ToDatTabellen<enumQSLM, 2, &kQSLMNamen>
{
protected:
    TTabelle tabelle(enumQSLM was, enumTreiberTyp TreiberTyp) const override;
};

// The descriptor of the QSL-manager lists; nullptr before startDatQSLM and after stopDatQSLM.
extern ToDatQSLM *oDatQSLM;

class TdbQSLMBase : public TdbTabelleSaetze<ToDatQSLM, oDatQSLM, enumQSLM, TqvQSLM, TqvQSLMON>
{
public:
    using TdbTabelleSaetze::TdbTabelleSaetze;

    QString getHauptKeyStr() override;
    uint8_t getHauptKeyNr() override;

    QString Rufz() const;
    void SetRufz(const QString &s);
    QString Manager() const;
    void SetManager(const QString &s);
    QString Hinweis() const;
    void SetHinweis(const QString &s);
    // The manager's call: the first list's field; on the second list the first word after
    // "via" (or else "VIA"), empty without one.
    QString ManagerOhneVia() const;

    TqvQSLM &iRecQSLM = iRecVon<TqvQSLM>();
    TqvQSLMON &iRecQSLMon = iRecVon<TqvQSLMON>();
    TqvQSLM &neuRecQSLM = neuRecVon<TqvQSLM>();
    TqvQSLMON &neuRecQSLMon = neuRecVon<TqvQSLMON>();

protected:
    // SQLite: another row with the work copy's call and manager; a refused new row for the
    // same reason.
    QString schreibHindernis(bool aendern, bool nachFehler) override;

private:
    bool schreibeFehler(bool aendern);
};

class TdbQSLM : public TdbQSLMBase
{
public:
    using TdbQSLMBase::TdbQSLMBase;

    bool FindeRufZ(const QString &RufZ);
    bool FindeManagerRufZ(const QString &Manager, const QString &RufZ);
};

namespace qdlists {
// The manager text of the second list's words: the first word after "via" or "VIA".
QString managerOhneVia(const QString &text);
// The manager for a call: the second list first, then the first list; empty when none.
QString QSLManagerZuCall(const QString &call);

// The lists' descriptor; while it lives the QSO field texts take a call's manager from them.
void startDatQSLM();
void stopDatQSLM();
} // namespace qdlists
