/*
 * Holds the mapping as one table of fields, a record generated from it and the controller that
 * moves the numbers. Each table entry ties a record member to its counterpart in the log settings
 * and in the import definition, and the same table is expanded for declaring, reading and writing,
 * so a field added there takes part in all three. A caller sets the controller up with Init and
 * then calls Execute, which creates the form and hands it the controller. The import kind steers
 * each step, and its value 0 leaves both stores untouched.
 */
#pragma once
// The complete field mapping "Importeinstellungen - Feldzuordnung": every column of a foreign
// log is dragged onto the QSO field it feeds. Reads and writes the label's log settings or
// the column fields of an import definition, by import kind.
#include "import/dbImporteinstellung.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

// The header uses these types through pointers alone, so their names are enough here and includers
// do not pull in the form.
class QWidget;
class TdbProject;
class TLogImportFeldzuordnungKomplettForm;

// X(record field, log settings field, definition field, box name, caption); the SubMode
// column has no box.
#define QD_FZK_FELDER(X)                                                                           \
    X(eRufZNr_i, RufZNr, assiRufZNr, "eRufzeichen", u"Call")                                       \
    X(eModeNr_i, ModeNr, assiModeNr, "eMode", u"Mode")                                             \
    X(eSubModeNr_i, SubModeNr, assiSubModeNr, nullptr, nullptr)                                    \
    X(eDatumNr_i, DatumNr, assiDatumNr, "eDatum", u"Datum")                                        \
    X(eUTCNr_i, UTCNr, assiUTCNr, "eUTC", u"UTC")                                                  \
    X(eFreqNr_i, FreqNr, assiFreqNr, "eFrequenz", u"Freq.")                                        \
    X(eBandNr_i, BandNr, assiBandNr, "eBand", u"Band")                                             \
    X(eQSLrNr_i, QSLrNr, assiQSLrNr, "eQSLr", u"QSL rcvd")                                         \
    X(eDXCCNr_i, DXCCNr, assiDXCCNr, "eDXCC", u"DXCC")                                             \
    X(eDOKNr_i, DOKNr, assiDOKNr, "eDOK", u"DOK, Gebiet 1")                                        \
    X(eIOTANr_i, IOTANr, assiIOTANr, "eIOTA", u"IOTA")                                             \
    X(eLocatorNr_i, LocatorNr, assiLocatorNr, "eLocator", u"Locator")                              \
    X(eCQNr_i, CQNr, assiCQNr, "eCQ", u"CQ")                                                       \
    X(eKontinentNr_i, KontinentNr, assiKontinentNr, "eKontinent", u"Kontinent")                    \
    X(eStateNr_i, StateNr, assiStateNr, "eState", u"State")                                        \
    X(eCountyNr_i, CountyNr, assiCountyNr, "eCounty", u"County")                                   \
    X(eWAENr_i, WAENr, assiWAENr, "eWAE", u"WAE")                                                  \
    X(eQSLsNr_i, QSLsNr, assiQSLsNr, "eqsls", u"QSL sent")                                         \
    X(eITUNr_i, ITUNr, assiITUNr, "eITU", u"ITU")                                                  \
    X(eNameNr_i, NameNr, assiNameNr, "eQName", u"Name")                                            \
    X(eQTHNr_i, QTHNr, assiQTHNr, "eQTH", u"QTH")                                                  \
    X(eRSTsNr_i, RSTsNr, assiRSTsNr, "eRSTs", u"RST sent")                                         \
    X(eRSTrNr_i, RSTrNr, assiRSTrNr, "eRSTr", u"RST rcvd")                                         \
    X(eSATNr_i, SATNr, assiSATNr, "esat", u"SAT")                                                  \
    X(eQSLviaNr_i, QSLviaNr, assiqslviaNr, "eqslvia", u"QSL via")                                  \
    X(eUTCEndNr_i, UTCEndNr, assiUTCEndNr, "eUTCend", u"Endzeit")                                  \
    X(eFreq2Nr_i, Freq2Nr, assiFreq2Nr, "eFreq2", u"Freq 2")                                       \
    X(eBand2Nr_i, Band2Nr, assiBand2Nr, "eBand2", u"Band 2")                                       \
    X(eNrNr_i, NrNr, assiNrNr, "eNr", u"Nummer")                                                   \
    X(eRemNr_i, RemNr, assiRemNr, "eRem", u"Remarks")                                              \
    X(eRSTWKDNr_i, RSTWKDNr, assiRSTWKDNr, "eRSTWKD", u"RST WKD")                                  \
    X(eWKDNr_i, WKDNr, assiWKDNr, "eWKD", u"WKD")                                                  \
    X(eEigLocNr_i, EigLocNr, assiEigLocNr, "eEigLoc", u"Eig.Loc")                                  \
    X(eMyTRXNr_i, MyTRXNr, assiMyTRXNr, "eMyTRX", u"Eig.TRX")                                      \
    X(eMyAntNr_i, MyAntNr, assiMyAntNr, "eMyAnt", u"Eig.Ant")                                      \
    X(eMyPWrNr_i, MyPWrNr, assiMyPWrNr, "eMyPwr", u"Eig.PWR")                                      \
    X(eSpecialNr_i, SpecialNr, assiSpecialNr, "eSpecial", u"Special")                              \
    X(eL1Nr_i, L1Nr, assiL1Nr, "eL1", u"L1")                                                       \
    X(eL2Nr_i, L2Nr, assiL2Nr, "eL2", u"L2")                                                       \
    X(eL3Nr_i, L3Nr, assiL3Nr, "eL3", u"L3")                                                       \
    X(eL4Nr_i, L4Nr, assiL4Nr, "eL4", u"L4")                                                       \
    X(eL5Nr_i, L5Nr, assiL5Nr, "eL5", u"L5")                                                       \
    X(eL6Nr_i, L6Nr, assiL6Nr, "eL6", u"L6")                                                       \
    X(eL7Nr_i, L7Nr, assiL7Nr, "eL7", u"L7")                                                       \
    X(eL8Nr_i, L8Nr, assiL8Nr, "eL8", u"L8")                                                       \
    X(eL9Nr_i, L9Nr, assiL9Nr, "eL9", u"L9")                                                       \
    X(eL10Nr_i, L10Nr, assiL10Nr, "eL10", u"L10")                                                  \
    X(eLDKNr_i, LDKNr, assiLDKNr, "eLDK", u"LDK, Gebiet 2")                                        \
    X(eM1Nr_i, M1Nr, assiM1Nr, "eM1", u"M1")                                                       \
    X(eM2Nr_i, M2Nr, assiM2Nr, "eM2", u"M2")                                                       \
    X(eM3Nr_i, M3Nr, assiM3Nr, "eM3", u"M3")                                                       \
    X(eM4Nr_i, M4Nr, assiM4Nr, "eM4", u"M4")                                                       \
    X(eM5Nr_i, M5Nr, assiM5Nr, "eM5", u"M5")                                                       \
    X(eM6Nr_i, M6Nr, assiM6Nr, "eM6", u"M6")                                                       \
    X(eM7Nr_i, M7Nr, assim7Nr, "eM7", u"M7")                                                       \
    X(eM8Nr_i, M8Nr, assim8Nr, "eM8", u"M8")                                                       \
    X(eM9Nr_i, M9Nr, assim9Nr, "eM9", u"M9")                                                       \
    X(eM10Nr_i, M10Nr, assim10Nr, "eM10", u"M10")                                                  \
    X(eAGCWNr_i, AGCWNr, assiAGCWNr, "eAGCW", u"AGCW")                                             \
    X(eDIGNr_i, DIGNr, assiDIGNr, "eDIG", u"DIG")                                                  \
    X(eMFNr_i, MFNr, assiMFNr, "eMF", u"MF")                                                       \
    X(eExCallNr_i, ExCallNr, assiExCallNr, "eExCall", u"ExCall")                                   \
    X(ecsuffixNr_i, csuffixnr, assiCSuffixNr, "ecsuffix", u"Call-Suffix")                          \
    X(ecprefixNr_i, cprefixnr, assiCPrefixNr, "ecprefix", u"Call-Präfix")                          \
    X(eCallremNr_i, CallRemNr, assiCallRemNr, "eCallRem", u"CallBem")                              \
    X(eLogNotizNr_i, LogNotizNr, assiLogNotizNr, "eLogNotiz", u"LogNotiz")                         \
    X(eCallNotizNr_i, CallNotizNr, assiCallNotizNr, "eCallNotiz", u"CallNotiz")

// Working copy of one mapping while the dialog runs. Each number is a column counted from 1, with
// 0 for a field no column feeds: a call sign in the third column gives eRufZNr_i = 3.
// LeseZuordnung clears the whole record with memset, so a member that manages memory, such as a
// QString, must not be added here.
struct TLogImportFeldzuordnungKomplettCtrlRec
{
    // Both captions come from the program's settings rather than from the table, and stay empty
    // when no settings object exists.
    qvstring255 label10_s; // caption of the DOK box
    qvstring255 label48_s; // caption of the LDK box
// Turns the first table entry into "int32_t eRufZNr_i = 0;" and so on. The macro is undefined
// again right after, because the reading and writing code defines its own QD_X over the same
// table. The members are wider than the stored fields, which is why writing back checks the range.
#define QD_X(rec, ll, assi, box, cap) int32_t rec = 0;
    QD_FZK_FELDER(QD_X)
#undef QD_X
    TImporteinstellung VorgabeRec;
};

// Controller of the dialog. It owns neither the label nor the definition, and both have to stay
// alive while it is used. It can serve several runs if Init is called before each one, since Init
// replaces every setting and forgets the column names read for the last label.
class TLogImportFeldzuordnungKomplettCtrl
{
public:
    // Import kinds: where the mapping is read from and written to.
    static constexpr uint8_t kImportLauf = 0;    // the label's log settings, nothing written
    // If a definition was given too, its record is also written back on saving, but the column
    // numbers go to the label row alone.
    static constexpr uint8_t kImportLogbuch = 1; // the label's log settings, saved
    // Without a definition the column names and numbers fall back to those of the label, and
    // saving then stores nothing.
    static constexpr uint8_t kImportAssi = 2;    // the definition's column fields
    // Modal result of "gesamten Import abbrechen".
    static constexpr int32_t mrImportAbbrechen = 7;

    TLogImportFeldzuordnungKomplettCtrl();
    ~TLogImportFeldzuordnungKomplettCtrl();

    // Only takes over the arguments; label and definition are read later, by the methods that need
    // them. Either may be null, and the reading and writing code checks for that.
    void Init(QWidget *aowner, uint8_t import, TdbProject *dbProjectFest,
              TdbImporteinstellung *dbImportEinstellung, bool showFenster);
    // False exactly when the whole import is to stop or the dialog failed.
    bool Execute();

    // The file's column names in column order, up to the first empty one.
    void getFeldListe(QStringList &liste) const;
    // The column names no box holds (tstags: every box's column number as text), sorted.
    void getListeNichtZugeordnet(QStringList &tsListe, const QStringList &tstags) const;
    void AktionText(bool Loeschen) {}

    // Overwrites r completely, whatever it held before. The label's numbers are filled in first;
    // for kind 2 with a definition, the definition's numbers then replace them one by one,
    // including those that are 0.
    void LeseZuordnung(TLogImportFeldzuordnungKomplettCtrlRec &r) const;
    // r is changed on the way: it receives the current definition record and, while a form exists,
    // the contents of the boxes. Without a form the numbers already in r are stored as they are.
    // For kind 0 the method returns before touching r or either store.
    void SchreibeZuordnung(TLogImportFeldzuordnungKomplettCtrlRec &r);

    // Handed to the form as its owner; the facade passes null.
    QWidget *aowner = nullptr;
    // The default is the kind that writes nothing, so a controller used without Init cannot alter
    // a label or a definition.
    uint8_t import = kImportLauf;
    // When false, the form is still built and filled, but not shown; Execute goes on as if it had
    // been confirmed, so kinds 1 and 2 save the mapping straight away.
    bool showFenster = true;
    // Source of the log settings and of the whole tag names. When null, the mapping starts with
    // zeros, and the column list is empty unless kind 2 supplies it from the definition.
    TdbProject *dbProjectFest = nullptr;
    // For kind 0 it is not read at all; for kind 1 its record accompanies the mapping, and for
    // kind 2 it is both source and target of the column numbers.
    TdbImporteinstellung *dbImportEinstellung = nullptr;
    // The form while Execute runs.
    TLogImportFeldzuordnungKomplettForm *Form = nullptr;

private:
    // The whole tag names of the label's columns, read once.
    mutable std::optional<QStringList> m_volleNamen;
};

namespace qdimport {
// The facade's mapping step: the dialog over the definition (or the label's settings).
bool FeldZuordnungKomplett(uint8_t import, const TdbProject *label, TdbImporteinstellung &def);
} // namespace qdimport
