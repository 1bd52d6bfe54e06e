#pragma once
// The settings object: every setting of the program in nine sections held in memory.
// Texts of the sections are kept as QString; the settings record (VEMPSETP) converts them
// to its short strings at the record's edge and cuts them to the widths noted here.
#include <QChar>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

class TdbProject;

// A Windows colour reference: red in bits 0-7, green 8-15, blue 16-23.
using ColorRef = uint32_t;

enum enumFarbschema : uint8_t
{
    eFarbschemaStd = 0,
    eFarbschemaVX2 = 1,
    eFarbschemaBuntVX5 = 2,
    eFarbschemaBuntVX7 = 3,
    eFarbschemaNachtVX5 = 4,
    eFarbschemaNachtVX7 = 5,
    eFarbschemaKontrastVX5 = 6,
    eFarbschemaKontrastVX7 = 7,
};

// One row of the QSO selection's criteria pages, stored as its 307-byte image.
struct PHListE
{
    uint8_t opNr = 0;            // operator number
    uint8_t bedingung[256] = {}; // short string of 255: condition text
    uint8_t FeldNr = 0;          // global column number
    uint8_t inStrList = 0;       // byte flag
    uint8_t inDatei[46] = {};    // short string of 45
    uint8_t frei[2] = {};
};
static_assert(sizeof(PHListE) == 307);
static_assert(offsetof(PHListE, FeldNr) == 257);
static_assert(offsetof(PHListE, inDatei) == 259);

struct ToSetupLayout
{
    ColorRef UeberschriftColorKlassisch_gc = 0;
    ColorRef HGColorEingFenster_gc = 0;
    ColorRef SchriftColor_gc = 0;
    ColorRef HintergrundStd_gc = 0;
    ColorRef HintergrundWin10_gc = 0;
    ColorRef HintergrundNacht_gc = 0;
    ColorRef MenueColor_gc = 0;
    ColorRef EingCaptionPanelColor_gc = 0;
    ColorRef EingPanelColor_gc = 0;
    ColorRef EingSchriftColor_gc = 0;
    ColorRef SchalterColor_gc = 0;
    ColorRef ListenColor1_gc = 0;
    ColorRef ListenColor_gc = 0;
    ColorRef ListenSchriftColor_gc = 0;
    int32_t HauptWinTopNormal = 0;
    int32_t HauptWinLeftNormal = 0;
    int32_t HauptWinTopMax = 0;
    int32_t HauptWinLeftMax = 0;
    int32_t HauptWinState = 0;
    int32_t HauptWinWidth = 0;
    int32_t HauptWinHeight = 0;
    QString FontName;
    int32_t FontSize = 0;
    bool Blinde = false; // screen-reader mode
    bool MitSpaltenColorLog = false;
    uint8_t zeilenabstandAltUndLog = 0;
    bool zeilenabstandGrossAllg = false;
    bool MitSpaltenColorAllg = false;
    ColorRef SpaltenColor_ = 0;
    enumFarbschema FarbschemaIntern = eFarbschemaStd;
    std::array<ColorRef, 3> ColorQSO = {};
    std::array<ColorRef, 3> ColorQSL = {};
    std::array<ColorRef, 3> ColorWeitere = {};
    bool AllFontnameEig = false;
    uint8_t Schnellstartleiste = 0;
    bool BrowUebernahmeMax = false;
};

struct ToSetupExternEinCallBook
{
    QString Pfad;
    QString Name;
    bool Parse = false;
    bool Web = false;
    QString User;
    QString PW;
    bool scroll = false;
    int32_t HeuteWeb = 0;
};

struct ToSetupExternCallBook
{
    std::array<ToSetupExternEinCallBook, 10> EinCB;
    bool alteversion = false;
    bool optimierung = false;
};

struct ToSetupExternWeb
{
    bool https_alle = false;
    bool asynchron = false;
    bool webabfragen = false;
    bool Edge = false;
};

struct ToSetupExternProgramme
{
    QString QardistoPfadProg;  // short string of 255: this program's folder
    QString QardistoPfadDaten; // this program's data folder
    QString OvadexPfadProg;    // the family's logbook program's folder
    QString OvadexPfadDaten;   // its data folder
    bool NutzeQardisto = false;
};

struct ToSetupExtern
{
    ToSetupExternCallBook Callbook;
    ToSetupExternWeb Web;
    ToSetupExternProgramme Programme;
};

struct ToSetupLabels
{
    bool MitUndo = false;
    uint8_t Ausricht_alt = 0;
    bool Grad90 = false;
    int32_t VersatzH_alt = 0;
    int32_t VersatzV_alt = 0;
    ColorRef meHGFarbe_gc = 0;
    uint8_t meMaximized = 0;
    int16_t meLeft = 0;
    int16_t meTop = 0;
    int16_t meHeight = 0;
    int16_t meWidth = 0;
    uint8_t meGitter = 0;
    uint8_t meLineal = 0;
    uint8_t meFadenkreuz = 0;
    uint8_t meSZeile = 0;
    double meGitterW = 0.0;
    uint8_t meEFenster = 0;
    uint8_t meGitterA = 0;
    uint8_t MEAbfrageBeiStart = 0;
    uint8_t meAusrLinks = 0;
    uint8_t meAusrHZentriert = 0;
    uint8_t meAusrRechts = 0;
    uint8_t meAusrOben = 0;
    uint8_t meAusrVZentriert = 0;
    uint8_t meAusrUnten = 0;
    QString druckername; // short string of 100: label printer
    uint8_t meDruckrand = 0;
    uint8_t MitAutoDSNummer = 0;
    uint8_t RSTrErsetzung = 0;
};

struct ToSetupDirs
{
    QString DirDaten;
    QString DirEinstellungen;
    QString DirLogbuch;
    QString DirStatistik;
    QString DirBackup;
    QString DirDiplom;
    QString DirTemp;
    QString DirEMailQSL;
    QString DirUpdate;
    QString DirImport;
    QString DirEtc;
    QString AutobackupPfad;
};

struct ToSetupQSL
{
    std::array<QString, 5> QSLart; // short strings of 20
    std::array<QChar, 5> QSLbestaetigt = {};
    std::array<QChar, 5> QSLversenden = {};
    std::array<QChar, 5> QSLgesendet = {};
    std::array<ColorRef, 5> QSLfarbe_gc = {};
    QString BestaetigtZeichen;
    QChar LastQSLsentDruck;
    QChar QSLversendenDruck;
    QString sQSLversendenDruck;
    bool QSLVorschlag = false;
};

struct ToSetupWeitereUpd
{
    int32_t UpdLetztUpd_ = 0;
    int32_t UpdLetztUpdBeta = 0;
    int32_t UpdLetztVorlagen = 0;
    int32_t UpdLetztPrefix = 0;
    int32_t UpdLetztHilfe = 0;
    uint8_t UpdDownloadUpd = 0;
    uint8_t UpdDownloadVorlagen = 0;
    uint8_t UpdDownloadPrefix = 0;
    uint8_t UpdDownloadHilfe = 0;
    uint8_t UpdMonat = 0;
    bool ReleaseInfoGross = false;
    bool GleichUebersicht = false;
    bool KeinNeustart = false;
    int32_t UpdExeNeuGroesse = 0;
};

struct ToSetupWeitere
{
    uint8_t GrossKlein = 0;
    uint8_t AnzNachkomma = 0;
    QString DOK;
    QString DOKLang;
    QString LDK;
    QString LDKLang;
    std::array<PHListE, 4> AuswahlQSOEintraegeNur = {};
    std::array<PHListE, 4> AuswahlQSOEintraegeNicht = {};
    ToSetupWeitereUpd Upd;
    bool UpdatebereitInfo = false;
    int32_t DatenschutzNr = 0;
    uint8_t BandgrenzenIARU = 0;
    bool letzteSuchbegriffe_speichern = false;
    bool letzteSuchbegriffe_anzeigen = false;
    bool callfett = false;
    std::array<bool, 21> Rechts_Expertenmodus = {};
    uint8_t Rechts_MinMax = 0;
};

struct ToSetupEigDaten
{
    QString EigLoc; // short string of 255
    QString Name_;
    // short strings of the noted widths
    QString VRufzeichen;                                                // 14
    QString VName;                                                      // 50
    QString VStrasse;                                                   // 50
    QString VOrt;                                                       // 50
    QString VLand;                                                      // 50
    QString VDOK;                                                       // 10
    QString VWAZ;                                                       // 2
    QString VITU;                                                       // 2
    QString VEMail;                                                     // 50
    QString Vwww;                                                       // 100
    QString VDIDAridida;                                                // 14
    QString VExCall1, VExCall2, VExCall3, VExCall4;                     // 14 each
    QString VMitglied1, VMitglied2, VMitglied3, VMitglied4, VMitglied5; // 20 each
    QString VStation1, VStation2, VStation3;                            // 25 each
};

struct ToSetupBackup
{
    bool Autobackup = false;
    bool nAutobackupFrage = false;
    bool BackupautoPacken = false;
    std::array<int32_t, 10> BackupZeitsteuerungLDate = {};
    std::array<uint8_t, 10> BackupPacken = {};
    std::array<uint8_t, 10> BackupUnterverzeichnis = {};
    std::array<uint8_t, 10> BackupVerzeichnisseloeschen = {};
    std::array<uint8_t, 10> BackupZeitsteuerung = {};
    bool Autobackhinweis_Wochentage = false;
    bool BackupautoUnterverzeichnis = false;
};

struct ToSetupAllg
{
    bool initialisiert = false;
    int32_t setupid = 0;
};

class ToSetups
{
public:
    ToSetups();
    ~ToSetups() = default;
    ToSetups(const ToSetups &) = delete;
    ToSetups &operator=(const ToSetups &) = delete;

    ToSetupLayout *getLayout() { return &Layout; }
    ToSetupExtern *getExtern() { return &Extern; }
    ToSetupLabels *getLabels() { return &Labels; }
    ToSetupDirs *getDirs() { return &Dirs; }
    ToSetupQSL *getQSL() { return &QSL; }
    ToSetupWeitere *getWeitere() { return &Weitere; }
    ToSetupWeitere *getWeitereP() { return &Weitere; }
    ToSetupEigDaten *getEigDaten() { return &EigDaten; }
    ToSetupBackup *getBackup() { return &Backup; }
    ToSetupAllg *getSetupAllg() { return &SetupAllg; }

    void setLayout(const ToSetupLayout &r) { Layout = r; }
    void setExtern(const ToSetupExtern &r) { Extern = r; }
    void setLabels(const ToSetupLabels &r) { Labels = r; }
    void setDirs(const ToSetupDirs &r) { Dirs = r; }
    void setQSL(const ToSetupQSL &r) { QSL = r; }
    void setWeitere(const ToSetupWeitere &r) { Weitere = r; }
    // Without a call sign of the family program the typed one is the own call sign.
    void setEigDaten(const ToSetupEigDaten &r);
    void setBackup(const ToSetupBackup &r) { Backup = r; }

    void ResetLayout();
    void ResetAllgExtern();
    void ResetAllgLabel();
    void ResetAllgDirs();
    void ResetAllgQSL();
    void ResetAllgWeitere();
    void ResetAllgEigDaten();
    void ResetAllgBackup();
    void ResetSetupAllg();

    QString DirDaten() const { return Dirs.DirDaten; }
    QString DirTemp() const { return Dirs.DirTemp; }

    // The own call sign without surrounding blanks; with unterstrich "/", "\" and ":" become "_".
    QString GetGlobCall(bool lang = false, bool unterstrich = false,
                        TdbProject *dbProject = nullptr) const;
    // The own call sign from the family program's settings; it cannot be changed here then.
    void SetGlobCallFamilie(const QString &call);
    bool GlobCallVonFamilie() const { return m_globCallVonFamilie; }
    // A call sign as typed for the own call: letters and digits, parts joined by "/", at least
    // one letter and one digit, 3 to 14 characters; blanks around it do not count.
    static bool RufzeichenGueltig(const QString &call);

    QString FuncGrossKlein(const QString &s) const;
    QString FuncGrossKleinPrim(const QString &s, uint8_t wie) const;

    // Background of sheets and panels for a colour scheme (0 = the active one).
    ColorRef HintergrundColor_gc(int Farbschema = 0) const;
    // The same question on the path of the modern layout generation.
    ColorRef HintergrundColorModern_gc(int Farbschema) const;
    void SetHintergrundColor_gc(ColorRef c);
    void InitThemenFarben();

    QString DomainHTTPS(bool https, bool onlinelog = false) const;

    // The modern layout generation is switched off in this program.
    static constexpr bool VX7Schalter = false;
    bool VX7Erlaubt() const;
    bool preloadserlaubt() const { return VX7Erlaubt(); }
    bool preloadschecked() const { return VX7Erlaubt(); }
    bool keinflackern() const { return VX7Erlaubt(); }

    // The control of a browse panel that takes the focus: its data grid in screen-reader
    // mode (or the modern layout), else its search field.
    template <class Brow> auto ControlweicheFuerVX7(Brow *brow) const
    {
        return (Layout.Blinde || VX7Erlaubt()) ? brow->GetDBControl() : brow->eSuchFeld;
    }

    ToSetupLayout Layout;
    ToSetupExtern Extern;
    ToSetupLabels Labels;
    ToSetupDirs Dirs;
    ToSetupQSL QSL;
    ToSetupWeitere Weitere;
    ToSetupEigDaten EigDaten;
    ToSetupBackup Backup;
    ToSetupAllg SetupAllg;
    ColorRef clHintergrund_gc = 0;
    ColorRef clHintergrundQD5_gc = 0;
    QString _GlobDOKDXCC; // DXCC prefix whose area codes (DOK) the statistics count
    QString GlobCall_;    // own call sign
    ColorRef colorListviewKarten_gc = 0;
    ColorRef colorListViewEtiketten_gc = 0;
    ColorRef colorListViewEmail_gc = 0;
    ColorRef globBrowColorvx5_gc = 0;

private:
    bool m_globCallVonFamilie = false;
};

// The program's settings object; nullptr before the settings module starts and after it stops.
extern ToSetups *oSetups;

namespace qddata {
// Start and stop of the settings module (program start/stop list).
void startSetups();
void stopSetups();
} // namespace qddata
