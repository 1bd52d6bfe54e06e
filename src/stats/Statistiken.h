#pragma once
// The award kinds of the statistics, their stored letters and German words, and the
// program-wide statistics object that offers them.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <memory>

enum enumStatTyp : uint8_t {
    stDXCC = 0,
    stDOK = 1,
    stCounty = 2,
    stState = 3,
    stIOTA = 4,
    stLoc2 = 5,
    stLoc4 = 6,
    stLoc6 = 7,
    stCQ = 8,
    stWAE = 9,
    stCont = 10,
    stSpecial = 11,
    stLDK = 12,
    stITU = 13,
    stLog1 = 14,
    stLog2 = 15,
    stLog3 = 16,
    stLog4 = 17,
    stLog5 = 18,
    stLog6 = 19,
    stListLang = 20,
    stListKurz = 21,
    stUebersicht = 22,
    stEuropa = 23,
    stLog7 = 24,
    stLog8 = 25,
    stLog9 = 26,
    stLog10 = 27,
    stCall = 28,
    stNone = 29
};

// A set of kinds: bit n stands for kind n.
using enumsetStatTyp = uint32_t;
constexpr enumsetStatTyp statBit(enumStatTyp t)
{
    return enumsetStatTyp(1u) << t;
}
constexpr enumsetStatTyp statSet(std::initializer_list<enumStatTyp> l)
{
    enumsetStatTyp s = 0;
    for (enumStatTyp t : l)
        s |= statBit(t);
    return s;
}

class ToStatistiken
{
public:
    ToStatistiken();
    virtual ~ToStatistiken();
    ToStatistiken(const ToStatistiken &) = delete;
    ToStatistiken &operator=(const ToStatistiken &) = delete;

    // The stored letter of the kind; the character of code 0 for kinds without one.
    static char GetStatChar(enumStatTyp was);
    static char GetStatChar(enumsetStatTyp was);
    static enumStatTyp GetStatTypFromSet(enumsetStatTyp was);
    // The German words of a kind in one of the forms 0 to 6 (see the word table).
    static QString GetStatString(enumsetStatTyp was, uint8_t typ);
    // The same with the layout switch given (true: the newer layout's form 1).
    static QString GetStatString(enumsetStatTyp was, uint8_t typ, bool neuesLayout);

    // Working state of the statistic lists.
    std::unique_ptr<QStringList> tsaltwert_conf;
    std::unique_ptr<QStringList> tsaltwert_wkd;
    int32_t Datumalt_wkd = 0;
    int32_t Datumalt_conf = 0;
    std::unique_ptr<QStringList> tsergebnisreportstat;
    bool GlobReportStop = false;
};

// The statistics object; nullptr before startStatistiken and after stopStatistiken.
extern ToStatistiken *oStatistiken;

namespace qdstats {
void startStatistiken();
void stopStatistiken();
} // namespace qdstats
