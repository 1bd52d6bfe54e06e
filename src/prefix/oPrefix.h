#pragma once
// The call-sign analyser: station call and location part of a composite call sign, the ADIF
// entity numbers, German country names and the cached entity lists.
#include "base/qvstring.h"
#include "prefix/dbPrefix.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

#pragma pack(push, 1)
struct TCallSuffix
{
    qvstring3 C;
    uint8_t D = 255;
    uint8_t dummy[2] = {};
};
#pragma pack(pop)
static_assert(sizeof(TCallSuffix) == 7);

class ToPrefix
{
public:
    static constexpr int AnzCallSuffixe = 18;
    static constexpr int AnzAdifZeilen = 522;

    ToPrefix();
    ~ToPrefix();
    ToPrefix(const ToPrefix &) = delete;
    ToPrefix &operator=(const ToPrefix &) = delete;

    QString CallAusCall(const QString &s, bool abfrageerlaubt, TdbBase *dbQSO);
    QString PrefAusCall(const QString &s, bool abfrageerlaubt, TdbBase *dbQSO);
    bool CallhatPrefix(const QString &s);
    bool SpecialCall(const QString &c1, const QString &c2, uint8_t &Laenge, bool vorne) const;
    QString HolePrefixAusCall(const QString &Call, bool wpxkonform) const;

    int32_t DXCC2ADIFNr(const QString &dxcc) const;
    QString ADIFNr2DXCC(const QString &Nr) const;
    QString ADIFNrInt2DXCC(int32_t b) const;
    QString PrefixDeutsch(const QString &PrefName) const;

    void getPrefixListe(QStringList &ts, bool mitDel, bool dxcc_wae, bool mitLand,
                        bool mitDelKennung);
    bool FindeInPrefixListe(const QString &name, const QStringList &tsprefixe, bool mitDel,
                            int &prefindex) const;
    bool HatStateCounty(const QString &DXCC) const;

    // The statistics flags of a call: those of the last "/" part that the suffix table lists,
    // 255 for a call without such a part.
    uint8_t GetCallSuffixNoStat(const QString &c) const;
    void setCallSuffix(int i, const TCallSuffix &cs);
    TCallSuffix getCallSuffix(int i) const;
    void resetCallSuffix();
    void InitSpecialCalls();

    // Drops the cached entity lists (the prefix table was refilled).
    void LoescheListenCache();

    // Row n (1..522) of the ADIF entity table, blank-filled; empty outside.
    static QString adifZeile(int n);

    std::array<TCallSuffix, AnzCallSuffixe> CallSuffixe;
    std::unique_ptr<QStringList> PrefixListeMitDel;
    std::unique_ptr<QStringList> PrefixListeOhneDel;
    std::unique_ptr<QStringList> TSSpecialCalls;
    QStringList AdifNr; // rows 1..521 at index 0..520
    bool GlobPrefixMenue = true;
    TPrefix PrefixDL{}, PrefixDLDM{}, PrefixDMY2{};
    std::unique_ptr<QStringList> TSCacheAdifCountry;
    std::unique_ptr<QHash<QString, TPrefix>> DictDXCC;
    bool nutzeDictDXCC = false;

private:
    enum class Modus { Call, Ort };
    QString analyse(const QString &s, Modus m, bool abfrageerlaubt, TdbBase *dbQSO);
    QString schiedsspruch(const QString &a, const QString &b, Modus m, const QString &voll,
                          bool abfrageerlaubt, TdbBase *dbQSO);
    void normalisiere(QString &a, QString &b) const;
    bool bestaetigeOrtskenner(const QString &voll, const QString &b, bool abfrageerlaubt,
                              TdbBase *dbQSO);
    static bool istAdifZeile(const QString &s);
};

// The analyser of the process; nullptr before startPrefix and after stopPrefix.
extern ToPrefix *oPrefix;

namespace qdprefix {
void startPrefix();
void stopPrefix();
} // namespace qdprefix
