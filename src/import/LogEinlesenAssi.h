#pragma once
// The text import wizard "Logbuchimport": asks page by page how a plain-text log is laid out
// (separator or fixed column breaks, first line, column names, date formats, roles) and
// writes the answers into an import definition.
#include "import/dbImporteinstellung.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

class QWidget;
class TdbProject;
class TLogEinlesenAssiForm;

// X(record field, definition field): the 67 role column numbers in record order.
#define QD_ASSI_ROLLEN(X)                                                                          \
    X(RufZNr, assiRufZNr)                                                                          \
    X(ModeNr, assiModeNr)                                                                          \
    X(SubModeNr, assiSubModeNr)                                                                    \
    X(DatumNr, assiDatumNr)                                                                        \
    X(UTCNr, assiUTCNr)                                                                            \
    X(FreqNr, assiFreqNr)                                                                          \
    X(BandNr, assiBandNr)                                                                          \
    X(QSLrNr, assiQSLrNr)                                                                          \
    X(DXCCNr, assiDXCCNr)                                                                          \
    X(DOKNr, assiDOKNr)                                                                            \
    X(IOTANr, assiIOTANr)                                                                          \
    X(LocatorNr, assiLocatorNr)                                                                    \
    X(CQNr, assiCQNr)                                                                              \
    X(KontinentNr, assiKontinentNr)                                                                \
    X(StateNr, assiStateNr)                                                                        \
    X(CountyNr, assiCountyNr)                                                                      \
    X(WAENr, assiWAENr)                                                                            \
    X(QSLsNr, assiQSLsNr)                                                                          \
    X(ITUNr, assiITUNr)                                                                            \
    X(NameNr, assiNameNr)                                                                          \
    X(QTHNr, assiQTHNr)                                                                            \
    X(RSTsNr, assiRSTsNr)                                                                          \
    X(RSTrNr, assiRSTrNr)                                                                          \
    X(SATNr, assiSATNr)                                                                            \
    X(QSLviaNr, assiqslviaNr)                                                                      \
    X(UTCEndNr, assiUTCEndNr)                                                                      \
    X(Freq2Nr, assiFreq2Nr)                                                                        \
    X(Band2Nr, assiBand2Nr)                                                                        \
    X(NrNr, assiNrNr)                                                                              \
    X(RemNr, assiRemNr)                                                                            \
    X(RSTWKDNr, assiRSTWKDNr)                                                                      \
    X(WKDNr, assiWKDNr)                                                                            \
    X(EigLocNr, assiEigLocNr)                                                                      \
    X(MyTRXNr, assiMyTRXNr)                                                                        \
    X(MyAntNr, assiMyAntNr)                                                                        \
    X(MyPWrNr, assiMyPWrNr)                                                                        \
    X(SpecialNr, assiSpecialNr)                                                                    \
    X(L1Nr, assiL1Nr)                                                                              \
    X(L2Nr, assiL2Nr)                                                                              \
    X(L3Nr, assiL3Nr)                                                                              \
    X(L4Nr, assiL4Nr)                                                                              \
    X(L5Nr, assiL5Nr)                                                                              \
    X(L6Nr, assiL6Nr)                                                                              \
    X(L7Nr, assiL7Nr)                                                                              \
    X(L8Nr, assiL8Nr)                                                                              \
    X(L9Nr, assiL9Nr)                                                                              \
    X(L10Nr, assiL10Nr)                                                                            \
    X(LDKNr, assiLDKNr)                                                                            \
    X(M1Nr, assiM1Nr)                                                                              \
    X(M2Nr, assiM2Nr)                                                                              \
    X(M3Nr, assiM3Nr)                                                                              \
    X(M4Nr, assiM4Nr)                                                                              \
    X(M5Nr, assiM5Nr)                                                                              \
    X(M6Nr, assiM6Nr)                                                                              \
    X(M7Nr, assim7Nr)                                                                              \
    X(M8Nr, assim8Nr)                                                                              \
    X(M9Nr, assim9Nr)                                                                              \
    X(M10Nr, assim10Nr)                                                                            \
    X(AGCWNr, assiAGCWNr)                                                                          \
    X(DIGNr, assiDIGNr)                                                                            \
    X(MFNr, assiMFNr)                                                                              \
    X(ExCallNr, assiExCallNr)                                                                      \
    X(cprefixNr, assiCPrefixNr)                                                                    \
    X(csuffixNr, assiCSuffixNr)                                                                    \
    X(CallRemNr, assiCallRemNr)                                                                    \
    X(CallNotizNr, assiCallNotizNr)                                                                \
    X(LogNotizNr, assiLogNotizNr)

struct TLogEinlesenAssiCtrlRec
{
    bool getrennt_b = false;
    int32_t ErsteZeile_i = 0;
    QByteArray Dateiname_s;
    QChar Trennz_c_;
    bool Zusammen_b = false;
    QChar TextZ_c_; // null for none
    DBFeld DBBlock[52];
#define QD_X(rec, assi) int32_t rec = 0;
    QD_ASSI_ROLLEN(QD_X)
#undef QD_X
    bool KeinLogbuch_b = false;
    std::array<int32_t, 52> qvtrenner{}; // ascending, ending at the first 0
};

class TLogEinlesenAssiCtrl
{
public:
    TLogEinlesenAssiCtrl();
    ~TLogEinlesenAssiCtrl();

    void Init(QWidget *aowner, TdbProject *dbProjectFest, TdbImporteinstellung *dbImportEinstellung,
              const QByteArray &Dateiname);
    // True when the wizard ended with "Beenden".
    bool Execute();
    // The definition describes delimited text.
    bool IstCSV() const;

    void InitWerte1();
    void SpeicherWerte1();
    void InitWerte2a();
    void SpeicherWerte2a();
    void InitWerte2b();
    void SpeicherWerte2b();
    // namenBehalten: the page comes back after "mehr  >>" over the same columns, so the
    // names the user gave stay.
    void InitWerte3(bool namenBehalten = false);
    void SpeicherWerte3();
    // "mehr  >>": save page 3, the complete field mapping, page 3 again.
    void FeldZuordnungHO();

    // fuerAssi: the anz bytes of the column table become break positions from qvtrenner
    // (towards the pages); otherwise positions in the anz bytes become column widths.
    static void WandleDBBlockAnz(TLogEinlesenAssiCtrlRec &r, bool fuerAssi);
    // The format of a text file by its first lines (those that are not empty): true for
    // delimited text with the separator found; false for fixed width. A separator qualifies
    // when every line holds it equally often (at least twice) outside double-quoted text, and
    // each line but a names line holds more than separators; a single line with two of them is
    // delimited. Blanks count only up to 52 and only when every line has its values in the
    // same columns, since the padding of fixed-width lines holds many of them. textZeichen
    // becomes '"' when a field of the lines is quoted, else 0.
    static bool ErkenneTrennzeichen(const QStringList &zeilen, char &trennz, char &textZeichen);

    QWidget *aowner = nullptr;
    TdbImporteinstellung *dbImportEinstellung = nullptr;
    TdbProject *dbProjectFest = nullptr;
    QByteArray Dateiname;
    bool Start = false;
    TLogEinlesenAssiForm *Form = nullptr;

private:
    void ErkenneFormat();
    TImporteinstellung lese() const;
    void schreibe(const TImporteinstellung &d);

    uint8_t m_erkannterTyp = 2;
    char m_erkanntesTrennz = ';';
    char m_erkanntesTextZeichen = 0;
};

namespace qdimport {
// The run's wizard step: runs the wizard over the cleared definition.
bool TextAssistent(TdbProject *label, TdbImporteinstellung &def, const QByteArray &datei);
} // namespace qdimport
