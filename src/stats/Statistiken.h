#pragma once
// The award kinds of the statistics, their stored letters and German words, and the
// program-wide statistics object that offers them.
#include "base/Seam.h"
#include "base/qvstring.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>

class QProgressBar;
class TdbCall;
class TdbProject;
class TdbQSO;
class TdbStatistik;
class TqvCheckListBox;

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

// One check value on a QSO field: f the field's number in the project's match list (0: none),
// o the operator code 1 to 11, w the value.
#pragma pack(push, 1)
struct TRecPendrovaValue
{
    uint8_t f = 0;
    uint8_t o = 0;
    qvstring<50> w;
};
#pragma pack(pop)
static_assert(sizeof(TRecPendrovaValue) == 53);
using TRecPendrovaValues14 = std::array<TRecPendrovaValue, 14>;
static_assert(sizeof(TRecPendrovaValues14) == 742);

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

    // ---- statistic lists. A list appends its rows to tsErgebnis (none: it only counts) and
    // sets wkdges and confges to the worked and confirmed values.
    void getListe(enumsetStatTyp was, const QString &statdxcc, const QString &suchbaender,
                  const QString &suchmodi, const QString &statbestaetigtzeichen,
                  TdbProject *dbProjectFest, QStringList *tsErgebnis, int32_t &confges,
                  int32_t &wkdges);
    void getListeSQL(enumsetStatTyp was, const QString &statdxcc, const QString &suchbaender,
                     const QString &suchmodi, const QString &statbestaetigtzeichen,
                     TdbProject *dbProjectFest, QStringList *tsErgebnis, int32_t &confges,
                     int32_t &wkdges, bool reporteinzelmodi, const QString &seinzelmodi,
                     bool nurconf, bool workedohneconf, const QString &sqlzusatz2, bool MitDeleted,
                     TdbQSO *dbQSO, TdbStatistik *dbStatistik);
    void getListeFromQSO(enumsetStatTyp was, const QString &statdxcc, const QString &suchbaender,
                         const QString &suchmodi, const QString &statbestaetigtzeichen,
                         TdbProject *dbProjectFest, QStringList *tsErgebnis, int32_t &confges,
                         int32_t &wkdges, QProgressBar *progressreport,
                         const TRecPendrovaValues14 &RecPendrovaValues, int32_t DatumVon,
                         int32_t DatumBis, bool reporteinzelmodi, bool nurneuechecked, bool neukumm,
                         const QString &sEinzelmodi, const QString &sqlzusatz2, bool nurConf,
                         bool MitDeleted, TdbQSO *dbQSO, TdbCall *dbCall, TdbCall *dbCallNotiz);

    // ---- list filters
    QString ErstelleSQLZusatzStat(enumsetStatTyp was, const QString &statdxcc,
                                  const QString &Suchmodi, const QString &Suchbaender,
                                  const QString &seinzelmodi, const QString &statBestaetigtZeichen,
                                  bool reporteinzelmodi, bool bestaetigt, bool workedohneconf,
                                  const QStringList *tsprefixe);
    QString ErstelleSQLZusatzQSO(const QString &suchbaender, const QString &suchmodi,
                                 bool mitTestDatum, const TRecPendrovaValues14 &RecPendrovaValues,
                                 TdbProject *dbProjectFest, TdbQSO *dbQSO, int32_t DatumVon,
                                 int32_t DatumBis, const QString &sstatdxcc, enumsetStatTyp statwas,
                                 const QString &statbestaetigtzeichen, int afeld,
                                 bool reporteinzelmodi, const QString &seinzelmodi,
                                 bool mitTestBestaetigt, bool MitDeleted);
    // The condition of the overview on the QSO table.
    QString ErstelleSQLUebersicht(enumsetStatTyp was, const QString &statdxcc,
                                  const QString &suchbaender, const QString &suchmodi,
                                  const QString &statbestaetigtzeichen, bool reporteinzelmodi,
                                  const QString &seinzelmodi, TdbProject *dbProjectFest,
                                  bool bestaetigt);
    // Whether the current QSO of dbQSO counts; awert receives its value, aQSLs "J" when it is
    // confirmed.
    bool TestQSOStatEinstellungen(bool mitTestDatum, const TRecPendrovaValues14 &RecPendrovaValues,
                                  TdbProject *dbProjectFest, TdbQSO *dbQSO, TdbCall *dbCall,
                                  TdbCall *dbCallNotiz, int32_t DatumVon, int32_t DatumBis,
                                  const QString &sstatdxcc, enumsetStatTyp statwas,
                                  const QStringList *tsPrefix_, QString &aQSLs,
                                  const QString &statbestaetigtzeichen, int afeld, QString &awert);

    // ---- choices of a logbook
    void GetProjectModeCodes(TdbProject *dbProjectFest, QStringList *ts,
                             TqvCheckListBox *CheckList);
    void GetProjectModes(TdbProject *dbProjectFest, QStringList *ts, TqvCheckListBox *CheckList);
    void GetProjectBandCodes(TdbProject *dbProjectFest, QStringList *ts,
                             TqvCheckListBox *CheckList);
    static void SetChecklistModeCodesChecked(char mc, TqvCheckListBox *checklist, bool b);
    static void SetChecklistBandCodesChecked(char bc, TqvCheckListBox *checklist, bool b);
    static bool GetChecklistModeCodesChecked(char mc, TqvCheckListBox *checklist);
    static bool GetChecklistBandCodesChecked(char bc, TqvCheckListBox *checklist);

    // ---- periods and state
    static int32_t Zeitraum2i(const QString &s);
    static QString i2Zeitraum(int32_t i, bool ZR);
    void LoescheKummulativ();
    void ResetReportStat();

    // Working state of the statistic lists.
    std::unique_ptr<QStringList> tsaltwert_conf;
    std::unique_ptr<QStringList> tsaltwert_wkd;
    int32_t Datumalt_wkd = 0;
    int32_t Datumalt_conf = 0;
    std::unique_ptr<QStringList> tsergebnisreportstat;
    bool GlobReportStop = false;

    // Joins a caller's extra SQL fragment that begins or ends with OR or AND to a condition.
    static QString VerbindeSQLZusatz(const QString &zusatz, const QString &extra);
};

// The statistics object; nullptr before startStatistiken and after stopStatistiken.
extern ToStatistiken *oStatistiken;

namespace qdstats {
// Whether the program is closing: the list walks stop then.
qdbase::Seam<bool()> &schliessenVerlangt();

void startStatistiken();
void stopStatistiken();
} // namespace qdstats
