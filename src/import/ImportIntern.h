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
    X(RSTsNr, assiRSTsNr, RSTsNr)                                                                  \
    X(RSTrNr, assiRSTrNr, RSTrNr)                                                                  \
    X(SATNr, assiSATNr, SATNr)                                                                     \
    X(QSLviaNr, assiqslviaNr, QSLviaNr)                                                            \
    X(UTCEndNr, assiUTCEndNr, UTCEndNr)                                                            \
    X(Freq2Nr, assiFreq2Nr, Freq2Nr)                                                               \
    X(Band2Nr, assiBand2Nr, Band2Nr)                                                               \
    X(NrNr, assiNrNr, NrNr)                                                                        \
    X(RemNr, assiRemNr, RemNr)                                                                     \
    X(RSTWKDNr, assiRSTWKDNr, RSTWKDNr)                                                            \
    X(WKDNr, assiWKDNr, WKDNr)                                                                     \
    X(EigLocNr, assiEigLocNr, EigLocNr)                                                            \
    X(MyTRXNr, assiMyTRXNr, MyTRXNr)                                                               \
    X(MyAntNr, assiMyAntNr, MyAntNr)                                                               \
    X(MyPWrNr, assiMyPWrNr, MyPWrNr)                                                               \
    X(SpecialNr, assiSpecialNr, SpecialNr)                                                         \
    X(L1Nr, assiL1Nr, L1Nr)                                                                        \
    X(L2Nr, assiL2Nr, L2Nr)                                                                        \
    X(L3Nr, assiL3Nr, L3Nr)                                                                        \
    X(L4Nr, assiL4Nr, L4Nr)                                                                        \
    X(L5Nr, assiL5Nr, L5Nr)                                                                        \
    X(L6Nr, assiL6Nr, L6Nr)                                                                        \
    X(LDKNr, assiLDKNr, LDKNr)                                                                     \
    X(M1Nr, assiM1Nr, M1Nr)                                                                        \
    X(M2Nr, assiM2Nr, M2Nr)                                                                        \
    X(M3Nr, assiM3Nr, M3Nr)                                                                        \
    X(M4Nr, assiM4Nr, M4Nr)                                                                        \
    X(M5Nr, assiM5Nr, M5Nr)                                                                        \
    X(M6Nr, assiM6Nr, M6Nr)                                                                        \
    X(AGCWNr, assiAGCWNr, AGCWNr)                                                                  \
    X(DIGNr, assiDIGNr, DIGNr)                                                                     \
    X(MFNr, assiMFNr, MFNr)                                                                        \
    X(ExCallNr, assiExCallNr, ExCallNr)                                                            \
    X(CallRemNr, assiCallRemNr, CallRemNr)                                                         \
    X(CallNotizNr, assiCallNotizNr, CallNotizNr)                                                   \
    X(LogNotizNr, assiLogNotizNr, LogNotizNr)                                                      \
    X(cprefixnr, assiCPrefixNr, CPrefixNr)                                                         \
    X(csuffixnr, assiCSuffixNr, CSuffixNr)                                                         \
    X(L7Nr, assiL7Nr, L7Nr)                                                                        \
    X(L8Nr, assiL8Nr, L8Nr)                                                                        \
    X(L9Nr, assiL9Nr, L9Nr)                                                                        \
    X(L10Nr, assiL10Nr, L10Nr)                                                                     \
    X(M7Nr, assim7Nr, M7Nr)                                                                        \
    X(M8Nr, assim8Nr, M8Nr)                                                                        \
    X(M9Nr, assim9Nr, M9Nr)                                                                        \
    X(M10Nr, assim10Nr, M10Nr)                                                                     \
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
