#pragma once
// This program's settings record (VEMPSETP): read into the settings object at start, written
// back from it when the tables close. Fields the program does not interpret keep their bytes.
#include "base/Seam.h"

#include <QString>

struct TSetupVxZus;
struct ToSetupLayout;
struct ToSetupExtern;

// Offsets of the fields in TSetupQd (dbSetup.h).
namespace SetupQdOffset {
constexpr int LogbuchDateiN = 8;
constexpr int LabelName = 264;
constexpr int spr = 295;
constexpr int meMaximized = 296;
constexpr int meLeft = 297;
constexpr int meTop = 299;
constexpr int meHeight = 301;
constexpr int meWidth = 303;
constexpr int meGitter = 305;
constexpr int meLineal = 306;
constexpr int meFadenkreuz = 307;
constexpr int meSZeile = 308;
constexpr int meGitterW = 309;
constexpr int meEFenster = 317;
constexpr int meGitterA = 318;
constexpr int reserviert1 = 319; // 50 bytes
constexpr int meAusrLinks = 369;
constexpr int meAusrHZentriert = 370;
constexpr int meAusrRechts = 371;
constexpr int meAusrOben = 372;
constexpr int meAusrVZentriert = 373;
constexpr int meAusrUnten = 374;
constexpr int druckername = 375;
constexpr int HGName = 476;
constexpr int HGNoStretch = 732;
constexpr int HGBenutzer = 733;
constexpr int HGColor = 734;
constexpr int SchriftColor = 738;
constexpr int UeberschriftColor = 742;
constexpr int ListenColor = 746;
constexpr int ListenSchriftColor = 750;
constexpr int Uebersichtimmer = 754;
constexpr int VRufzeichen = 755;
constexpr int VName = 770;
constexpr int VStrasse = 821;
constexpr int VOrt = 872;
constexpr int VLand = 923;
constexpr int VDOK = 974;
constexpr int EigLocator = 985;
constexpr int VWAZ = 992;
constexpr int VITU = 995;
constexpr int VEMail = 998;
constexpr int Vwww = 1049;
constexpr int VDIDAridida = 1150;
constexpr int VExCall1 = 1165;   // four of 15 bytes
constexpr int VMitglied1 = 1225; // five of 21 bytes
constexpr int VStation1 = 1330;  // three of 26 bytes
constexpr int VersatzH_alt = 1408;
constexpr int VersatzV_alt = 1412;
constexpr int meHGFarbe = 1416;
constexpr int pfadvx = 1420;
constexpr int ohneundo = 1676;
constexpr int ausricht_alt = 1677;
constexpr int druck90grad = 1678;
constexpr int listview = 1679;
constexpr int hwMaximized = 1680;
constexpr int hwLeftNormal = 1681;
constexpr int hwTopNormal = 1683;
constexpr int hwHeight = 1685;
constexpr int hwWidth = 1687;
constexpr int LastQSLsentDruck = 1689;
constexpr int QSLversenden = 1690;
constexpr int nqd3kompatibel = 1691;
constexpr int meDruckrand = 1692;
constexpr int backupZeitsteuerung = 1693;
constexpr int backupPacken = 1697;
constexpr int backupautonuraktLog = 1701;
constexpr int backupZeitsteuerungLDate = 1702;
constexpr int backupUnterverzeichnis = 1718;
constexpr int backupVerzeichnisseloeschen = 1722;
constexpr int backupautolastpfad = 1726;
constexpr int auswFeldnur1 = 1737;
constexpr int auswOpnur1 = 1741;
constexpr int auswWertnur1 = 1745; // four of 21 bytes
constexpr int auswFeldnicht1 = 1829;
constexpr int auswOpnicht1 = 1833;
constexpr int auswWertnicht1 = 1837;
constexpr int UpdLetztUpd_ = 1921;
constexpr int UpdLetztVorlagen = 1925;
constexpr int UpdLetztPrefix = 1929;
constexpr int UpdLetztHilfe = 1933;
constexpr int UpdDownloadUpd = 1937; // five byte flags
constexpr int sQSLversendenDruck = 1942;
constexpr int MEAbfrageBeiStart = 1963;
constexpr int nMitAutoDSNummer = 1964;
constexpr int UpdLetztUpdBeta = 1965;
constexpr int reserviert2 = 1969; // 24 bytes
constexpr int Hwstate = 1993;
constexpr int nhttps_alle = 1995;
constexpr int updatebereitinfo = 1996;
constexpr int DatenschutzNr = 1997;
constexpr int nLabelRSTrErsetzung = 1999;
constexpr int nQSLVorschlag = 2000;
constexpr int Update_KeinNeustart = 2001;
constexpr int Update_GleichUebersicht = 2002;
constexpr int Update_ReleaseInfoGross = 2003;
constexpr int HauptWinTopMax = 2004;
constexpr int HauptWinLeftMax = 2006;
constexpr int Rechts_ExpertenmodusUpdate = 2008;
constexpr int Rechts_ExpertenmodusHaupt = 2009;
constexpr int Rechts_ExpertenmodusSonst = 2010;
constexpr int Rechts_ExpertenmodusLabel = 2011;
constexpr int Rechts_MinMax = 2012;
constexpr int Update_Exeneugroesse = 2013;
constexpr int reserviert3 = 2017; // 279 bytes
} // namespace SetupQdOffset

// Reads the settings; mitHinweis: a notice asks for the own data when they are empty.
void Lesesetups(bool mitHinweis = true);
// Whether the own call sign and name are both empty.
bool EigeneAngabenFehlen();
// The notice that asks for the own data (shown whenever called).
void HinweisEigeneAngaben();
// False when the settings were not stored (told in one message).
bool SchreibeSetups();
// Remembers the current printer and selects the label printer of the settings.
void SetDruckerBeiStart();
// Reading the settings leaves that step to the first use of the printer choice; this runs it
// now when it is still due.
void DruckerBeiStartNachholen();

namespace qddata {

// The printer choice of the print service, by number and by name.
class DruckerAuswahl
{
public:
    virtual ~DruckerAuswahl() = default;
    virtual int getAktPrinterNr() = 0;
    virtual void setAktPrinterNr(int nr) = 0;
    virtual QString getAktPrinterName() = 0;
    // An unknown name leaves the choice as it is.
    virtual void setAktPrinterName(const QString &name) = 0;
};

// The printer choice of the print service, installed at start (installiereUntereDienste);
// before that there is no printer.
extern qdbase::Seam<DruckerAuswahl &()> druckerAuswahl;
// Registers a step for the first use of the printer choice with the print service, which
// installs it at start (installiereUntereDienste); before that the step is not registered.
extern qdbase::Seam<void(void (*schritt)())> druckerStartSchritt;
// Whether the main window's label list shows large icons, and switching it to them.
extern qdbase::Seam<bool()> labelListeGrosseSymbole;
extern qdbase::Seam<void()> setzeLabelListeGrosseSymbole;
// The current label of the projects: "" while there are none; setting takes group and name.
// The projects install both while they exist.
extern qdbase::Seam<QString()> aktLabelName;
extern qdbase::Seam<void(const QString &gruppe, const QString &name)> setzeAktLabel;

// Reading step of the modern layout only: the family supplement's colour scheme, backgrounds,
// line spacing, column colours, font and call-book entries over the local records.
void uebernehmeFamilienZusatz(const TSetupVxZus &r, ToSetupLayout &L, ToSetupExtern &X);

} // namespace qddata
