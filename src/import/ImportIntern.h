#pragma once
// Folder-internal: the QSO roles a column can feed, with the field of each role in the log
// settings, in an import definition and in a predefined format head.
#include "import/dbImport.h"
#include "import/dbImporteinstellung.h"
#include "projects/FelderLogStatTypen.h"

namespace qdimport {

// X(log settings field, import definition field, format head field)
#define QD_IMPORT_ROLLEN(X)                                                                        \
    X(RufZNr, assiRufZNr, RufZNr)                                                                  \
    X(ModeNr, assiModeNr, ModeNr)                                                                  \
    X(FreqNr, assiFreqNr, FreqNr)                                                                  \
    X(BandNr, assiBandNr, BandNr)                                                                  \
    X(DatumNr, assiDatumNr, DatumNr)                                                               \
    X(UTCNr, assiUTCNr, UTCNr)                                                                     \
    X(QSLrNr, assiQSLrNr, QSLrNr)                                                                  \
    X(DXCCNr, assiDXCCNr, DXCCNr)                                                                  \
    X(DOKNr, assiDOKNr, DOKNr)                                                                     \
    X(IOTANr, assiIOTANr, IOTANr)                                                                  \
    X(LocatorNr, assiLocatorNr, LocatorNr)                                                         \
    X(CQNr, assiCQNr, CQNr)                                                                        \
    X(KontinentNr, assiKontinentNr, KontinentNr)                                                   \
    X(StateNr, assiStateNr, StateNr)                                                               \
    X(CountyNr, assiCountyNr, CountyNr)                                                            \
    X(WAENr, assiWAENr, WAENr)                                                                     \
    X(QSLsNr, assiQSLsNr, QSLsNr)                                                                  \
    X(ITUNr, assiITUNr, ITUNr)                                                                     \
    X(NameNr, assiNameNr, NameNr)                                                                  \
    X(QTHNr, assiQTHNr, QTHNr)                                                                     \
    QD_ROLLEN_RST_BIS_CALLREM(X)                                                                   \
    X(CallNotizNr, assiCallNotizNr, CallNotizNr)                                                   \
    X(LogNotizNr, assiLogNotizNr, LogNotizNr)                                                      \
    X(cprefixnr, assiCPrefixNr, CPrefixNr)                                                         \
    X(csuffixnr, assiCSuffixNr, CSuffixNr)                                                         \
    QD_ROLLEN_L7_BIS_M10(X)                                                                        \
    X(SubModeNr, assiSubModeNr, SubmodeNr)

// Every role's column number of an import definition into the log settings.
inline void rollenAusDefinition(const TImporteinstellung &d, TLLogbuch &LL)
{
#define QD_X(ll, assi, kopf) LL.ll = decltype(LL.ll)(d.assi);
    QD_IMPORT_ROLLEN(QD_X)
#undef QD_X
}

// Every role's column number of the log settings into an import definition.
inline void rollenInDefinition(const TLLogbuch &LL, TImporteinstellung &d)
{
#define QD_X(ll, assi, kopf) d.assi = uint8_t(LL.ll > 0 && LL.ll <= 255 ? LL.ll : 0);
    QD_IMPORT_ROLLEN(QD_X)
#undef QD_X
}

// The column numbers a format head sets replace those of the log settings.
inline void rollenAusKopf(const TImport &k, TLLogbuch &LL)
{
#define QD_X(ll, assi, kopf)                                                                       \
    if (k.kopf > 0)                                                                                \
        LL.ll = decltype(LL.ll)(k.kopf);
    QD_IMPORT_ROLLEN(QD_X)
#undef QD_X
}

} // namespace qdimport
