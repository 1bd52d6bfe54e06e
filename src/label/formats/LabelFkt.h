#pragma once
// The label module's facade: the geometry of a label's medium (label stock, card format or
// e-mail picture), the translation hooks of the catalogue names, the label check, the print
// start with the printer stored per label, and the e-mail default texts.
#include "base/Seam.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class QColor;
class QImage;
class QSize;
class QWidget;
class TdbProject;
class TdbProjectBase;
class TdbQSO;
class TdbSymbol;

namespace qdlabel {
class TLabelMaskenEditorCtrl;
class TQvBlatt;
class TQvContainer;
class TQvShape;
} // namespace qdlabel
namespace qdprint {
struct Geraetemodus;
}

// The geometry of a label's medium, every length in centimetres.
struct TEtikKarteInfo
{
    uint8_t Herkunft;
    double Breite;
    double Hoehe;
    uint8_t AnzSpalten;
    uint8_t AnzZeilen;
    double lRand;
    double oRand;
    double HAbstand;
    double VAbstand;
    uint8_t FormatBlatt;
    double BlattBreite;
    double BlattHoehe;
    double IDM;
    double ADM;
};
static_assert(sizeof(TEtikKarteInfo) == 104);

// Origin of a medium (TEtikKarteInfo::Herkunft).
enum : uint8_t {
    kHerkunftKeine = 0,
    kHerkunftEtikette = 1,
    kHerkunftEtiketteEig = 2,
    kHerkunftKarte = 3,
    kHerkunftKarteEig = 4,
    kHerkunftEMail = 5
};

// Results of TLabelFkt::GetEtikKarteInfo.
enum : uint8_t {
    kEtikKarteKeinFormat = 0, // neither stock, card nor e-mail kind
    kEtikKarteGefunden = 1,
    kEtikKarteFehlt = 2 // the named stock or card is in no table
};


// Modes of the label list controller.
enum enumLabelListeTyp : uint8_t {
    eLabelListeTypHolen = 0,
    eLabelListeTypBearbeiten = 1,
    eLabelListeTypAendern = 2,
    eLabelListeTypAssi = 3,
    eLabelListeTypAssiKurz = 4,
    eLabelListeTypNeu = 5,
    eLabelListeTypExport = 6,
    eLabelListeTypImport = 7,
    eLabelListeTypOKFrage = 8,
    eLabelListeTypSpeichernUnter = 9,
    eLabelListeTypKopie = 10
};

// One label design of the main window's label list.
struct TLabelListeEintrag
{
    QString Gruppe;
    QString Name;
    QString ImportDatei;
    QString Caption;
    QString Etikette; // stock key, empty when none
    QString Karte;    // card key, empty when none
    uint8_t EMailTyp = 0;
};

class TLabelFkt
{
public:
    TLabelFkt();
    ~TLabelFkt();
    TLabelFkt(const TLabelFkt &) = delete;
    TLabelFkt &operator=(const TLabelFkt &) = delete;

    // Fills Info for the label row dbLabel, or without a row for the given stock key, card
    // key and e-mail kind; answers one of the kEtikKarte results. Info is zero unless 1.
    uint8_t GetEtikKarteInfo(TdbProject *dbLabel, TEtikKarteInfo &Info, const QString &etikette,
                             const QString &karte, uint8_t email);

    // Translation hooks of catalogue names; each returns the name unchanged.
    QString UebersetzeVorlagen(const QString &s) const { return s; }
    QString UebersetzeSymbole(const QString &s) const { return s; }
    QString UebersetzeKarten(const QString &s) const { return s; }
    QString UebersetzeEtiketten(const QString &s) const { return s; }

    // Opens the module's tables (stock and card formats); false when one cannot be opened.
    bool Init_Dateien(bool mitBrowser);
    // Closes the module's tables.
    void Entferne_Dateien();

    // Whether a label row is current.
    static bool HatAktLabel();
    // The designs of the label list in key order: continuation rows, hidden labels, names
    // holding "leer" and, by the filters, labels without card, stock or e-mail kind left out.
    static std::vector<TLabelListeEintrag> LabelListeEintraege(bool nurKarten, bool nurEtiketten,
                                                               bool nurEmail);
    // The list caption of a label: name, " [Gruppe:" group "] Log:" and the import file
    // without blanks (its last 27 characters after "..." when longer than 28).
    static QString ListviewCaption(const QString &name, const QString &gruppe,
                                   const QString &importDatei);
    // Positions dbLabel on the label a caption names ("Name [Gruppe:G] ..." or "Name [G] ...").
    static bool FindeLabelAusListviewCaption(const QString &caption, TdbProject *dbLabel);

    // ---- thumbnails and nodes of the label list (the list and tree widgets: LabelListeAnsicht)
    // A design picture fitted into a thumbnail of the list's icon size: scaled by the larger
    // ratio, centred horizontally (and vertically in the icon view, else at the top), framed.
    static QImage Vorschaubild(const QImage &bild, const QSize &groesse, bool symbolAnsicht,
                               const QColor &hintergrund);
    // The design of the label (gruppe, name) drawn into a thumbnail of that size through the
    // element paint; a null image when the label or its format is not found.
    static QImage Entwurfsbild(const QString &gruppe, const QString &name, const QSize &groesse,
                               const QColor &hintergrund);
    // A tree node's text: name in 21 characters, logbook program in 15, a blank, the file.
    static QString LabelKnotenText(const QString &name, const QString &programm,
                                   const QString &datei);

    // Requests to the main window (posted): new label, wizard, start page, label list, change
    // label, template editor; the last three make the label current first (the editor after
    // a new label does not).
    void AufrufNeu(bool VonLabelListe);
    void AufrufAssi();
    void AufrufStartseite();
    void AufrufLabelListe(TdbProject *dbLabel);
    void AufrufAendern(TdbProject *dbLabel);
    void AufrufMaskeneditor2(TdbProject *dbLabel, bool nachneu, bool VonLabelliste);
    // The design editor for the label in a window of its own, modally (aform: the calling
    // window, whose place the editor takes); with the modern layout the main window opens it.
    void AufrufMaskeneditor(QWidget *aowner, TdbProject *dbLabel, QWidget *aform,
                            bool vonLabelliste);
    // The label information box: name, logbook, format and size.
    void LabelInfo(TdbProject *dbLabel);

    // Screens of label management, run modally (the embedded forms exist only with the modern
    // layout). Each picker answers true, with the chosen key or row, when the user took one.
    // The label list: mode 1, or export, import or copy (the last one given wins).
    void ZeigeLabelListe(TdbProject *dbLabel, bool gross, bool nurexport, bool nurimport,
                         bool nurKopie);
    // Takes the embedded label list, new and change forms out of the main window; the answer of
    // the last one, false when none exists.
    bool HideLabelListe();
    // The new-label form (or, with assi, the wizard); with MitFolgeFunktionen and an editor
    // controller the new design is made from the chosen template, and vorlageEingefuegt tells
    // whether a template went into it.
    bool ZeigeLabelNeuForm(TdbProject *dbLabel, bool MitFolgeFunktionen, bool Karte, bool Etikette,
                           bool Email, bool gross, bool assi, qdlabel::TLabelMaskenEditorCtrl *Ctrl,
                           bool aendern, bool vonlabelListe, bool *vorlageEingefuegt = nullptr);
    // The wizard: full (0), short (1) or save-under (2).
    bool LabelAssistent(TdbProject *dbLabel, uint8_t ohnebearbeiten);
    bool LabelNeu(TdbProject *dbLabel) { return LabelAssistent(dbLabel, 0); }
    bool HoleLabellisteGruppeName(QString &UebLabel, bool nurEMail);
    void ZeigeVorlagen(TdbProject *dbLabel, bool gross, QWidget *AufP, const QString &Gruppe);
    void ZeigeSymbole(TdbProject *dbLabel, bool gross);
    void ZeigeEditEtiketten(bool gross, QWidget *AufP, const QString &Gruppe,
                            const QString &Vorgabe);
    void ZeigeEditKarten(bool gross, QWidget *AufP, const QString &Gruppe, const QString &Vorgabe);
    // dbVorlage ends on a temporary copy of the chosen template.
    bool HoleVorlageTemp(QWidget *aowner, TdbQSO *dbQSO, TdbProject &dbVorlage,
                         TdbProject *dbLabel);
    bool HoleVorlageGruppeName(QWidget *aowner, QString &UebVorlage, TdbProject *dbLabel,
                               bool initKarte, bool initEtiketten, bool initEmail);
    // dbSymbol ends on the chosen symbol.
    bool HoleSymbol(QWidget *aowner, TdbSymbol &dbSymbol, TdbProject *dbLabel);
    bool HoleEtiketteGruppeName(QString &UebEtikette);
    bool HoleKarteGruppeName(QString &UebKarte);

    // Whether the label is fit to work with: the labels setting MEAbfrageBeiStart 1 answers
    // true and 2 false without asking; otherwise the label check runs.
    bool LabelOKFrage(TdbProject *dbLabel);
    // The display text of an element's print conditions (was: 1 only-if, 2 not-if, 3 the
    // optional texts); empty when it cannot be built.
    QString GetMaskenOption(TdbProjectBase *dbLabel, qdlabel::TQvShape *aElement, uint8_t was);

    // The print list of the label as lines "n)fields[key]" and display lines (fields split by
    // ";"), and the names of its sort orders; sortindex from 0, -1 without a logbook file.
    void GetDatenauswahl(TdbProject *dbLabel, QStringList &qsoliste, QStringList &anzeigeliste,
                         QStringList &sortliste, int32_t &sortindex, bool umgekehrt);
    // Makes global column nr the label's sort key; false (with a message) when the key table
    // has no room left for it.
    bool AendereSortierung(TdbProject *dbLabel, int32_t nr);
    // Empties the label's print list.
    bool LoescheDruckAuswahl(TdbProject *dbLabel);
    // Deletes the label G/N with all its rows in one transaction; its log table and print list
    // go with it unless another label (a copy) still names them, and where they stay the user
    // is told. False when the label was not found or is whole still (with grund: its cause,
    // and the table layer's messages held back for the caller's one message).
    static bool LoescheLabel(TdbProject &db, const QString &G, const QString &N,
                             QString *grund = nullptr);
    // "Das Label N konnte nicht gelöscht werden" with the cause in grund, when there is one.
    static QString NichtGeloeschtText(const QString &N, const QString &grund);
    // What LoescheUnbenannteTabellen left: the tables that had to go and stayed, and whether
    // they are noted for the next start (TabellenRestDatei), which then drops them.
    struct TTabellenRest
    {
        bool logbuch = false;
        bool druckliste = false;
        bool vorgemerkt = false;
    };
    // Drops the log table log and the print list liste where no label names them and nothing
    // holds them; 0 (the tables older data share) is never dropped. False, with the cause in
    // German words in grund, when a table that had to go stays; such a table is noted for the
    // next start, and rest says which stayed and whether the note was written.
    static bool LoescheUnbenannteTabellen(uint32_t log, uint32_t liste, QString *grund = nullptr,
                                          TTabellenRest *rest = nullptr);
    // The note of the tables a delete could not drop, in the data folder.
    static QString TabellenRestDatei();
    // Notes the log table log and the print list liste (0: none) for the next start; true when
    // the note names them.
    static bool MerkeTabellenRest(uint32_t log, uint32_t liste);
    // At program start: drops the tables the note names where no stored label names them, also
    // when no label is left; what stays is kept in the note. Silent; nothing is dropped when
    // the labels cannot be read. The number of tables dropped.
    static int LoescheVorgemerkteTabellen();
    // At program start, before any label is opened: drops every numbered log table and print
    // list that no stored label names (left by a run that was killed while a change was not
    // finished). Silent; nothing is dropped when the labels cannot all be read, and a table
    // that cannot be dropped is tried again at the next start. The number of tables dropped.
    static int RaeumeUnbenannteTabellenAuf();

    // The print service takes the label's printer; with OrigSpeichern the current printer is
    // remembered first for DeInitialisiereDrucker.
    void InitialisiereDrucker(bool OrigSpeichern, TdbProject *dbLabel);
    void DeInitialisiereDrucker();
    void SetPrinterSettingsAusLabel(TdbProject *dbLabel);
    // The print service's printer into the row (in memory only).
    void PrinterSettingsInLabel(TdbProject *dbLabel);
    // The printer set-up dialog; its choice is stored in the row (in memory only).
    void GetDruckerSetup(TdbProject *dbLabel, QString &Druckername, bool &Hochquer,
                         int32_t &AnzKopien);
    // Moves the old global print offsets into every label, once per program run.
    void KorrekturLabel();

    // Default e-mail bodies for one QSO and for several; Typ is the label's e-mail kind.
    QString GetEMailTextEinfach(uint8_t Typ) const;
    QString GetEMailTextTabelle(uint8_t Typ) const;
    // Appends the 52 field names usable as e-mail placeholders (empty: not usable).
    void ErstelleListeEMailPlatzhalter(QStringList &ts, TdbProject *dblabel) const;

    // ---- templates into labels and logbook re-mapping
    // Fills the editor's sheet blatt (when there is one) and the label ueblabel (a label key)
    // with the design of the template VorlageGruppe/VorlageName; false, and nothing changed,
    // without that template.
    bool VorlageErstellen(TdbProject *dblabel, const QString &ueblabel,
                          const QString &VorlageGruppe, const QString &VorlageName,
                          qdlabel::TQvBlatt *blatt);
    // After the embedded new-label form (newer layout) saved a label: builds its design from the
    // template chosen there (VorlageErstellen with that form's label, template group and name);
    // false when no such form or no template was chosen.
    bool VorlageErstellenNachNeu(TdbProject *dblabel, qdlabel::TLabelMaskenEditorCtrl *Ctrl);
    // Adapts the template loaded on Labelblatt to dbLabel (placeholders re-numbered for its
    // logbook, elements scaled to its format, with MitFrageAnpassung after asking) and stores
    // it as a temporary template row of dbVorlage's table; that row's key, empty on failure.
    QString ErstelleTempVorlage(TdbProject *dbLabel, TdbProject &dbVorlage,
                                qdlabel::TQvContainer &Labelblatt, bool MitFrageAnpassung);
    // Scales the elements on Labelblatt from the template's size to the given format; nothing
    // when the format's geometry cannot be read or a size is 0.
    void AnpassungVorlageGroesse(qdlabel::TQvContainer &Labelblatt, TdbProject &dbLabel,
                                 const QString &etikette, const QString &karte, uint8_t email);
    bool FrageVorlageGroesse();
    // Binds the label to another logbook and re-maps the placeholders on LabelBlatt; true when
    // the label has placeholders and they were found still valid or re-mapped and saved.
    // zugeordnet tells whether the logbook was bound (false when the user cancelled). With
    // abgebrochen a cancelled re-mapping leaves the sheet and the stored design untouched and
    // sets it: the caller puts the label back.
    bool LogbuchZuordnung(TdbProject *dbLabel, qdlabel::TQvContainer &LabelBlatt,
                          bool *zugeordnet = nullptr, bool *abgebrochen = nullptr);
    // The same for the stored design of dbLabel's current row, loaded on a sheet without a
    // window; a damaged design is not re-mapped (it is never written back). True when the
    // logbook was bound.
    bool LogbuchZuordnungEntwurf(TdbProject *dbLabel);
    // The re-mapping dialog; on OK alt takes the result list.
    bool Platzhalterzuordnung(QStringList &alt, const QStringList &neu);

    // Printer state saved by InitialisiereDrucker.
    int32_t orig_Printerindex = -1;
    std::unique_ptr<qdprint::Geraetemodus> orig_DeviceMode;
    bool orig_hochquer = true;
    bool orig_gespeichert = false;
    bool korrigiert = false;

    // The last answer of GetEtikKarteInfo.
    TEtikKarteInfo altInfo{};
    uint8_t altinforesult = 0;
    QString altInfoEtikette;
    QString altInfoKarte;

private:
    uint8_t etikette(const QString &key, TEtikKarteInfo &Info);
    uint8_t karte(const QString &key, TEtikKarteInfo &Info);
};

// The facade; nullptr before startLabelFkt and after stopLabelFkt.
extern TLabelFkt *oLabelFkt;

namespace qdlabel {

// Runs the label list controller modally in a mode on a label key (group padded to 10,
// name to 20 characters); key takes the chosen label. False on cancel, and until the label
// list installs itself.
qdbase::Seam<bool(enumLabelListeTyp typ, QString &key, bool nurEMail)> &LabelListeDialog();
// Posts a message to the main window (WParam 0); nothing until the main window is there.
qdbase::Seam<void(int msg, long long lParam)> &HauptWinMeldung();
// Installs the main window's posting service.
void installiereHauptWinMeldung();
// A yes/no question of the label module (true: yes); the program's question window.
qdbase::Seam<bool(const QString &frage, bool standardJa)> &LabelFrage();
// The same question with its own window caption and heading (the plain one shows the caption
// "Label" without a heading).
bool LabelFrage(const QString &caption, const QString &ueberschrift, const QString &frage,
                bool standardJa);
// Before the label is bound to another logbook, which empties its print list: a list holding
// entries asks the user first (true: go on); an empty list asks nothing.
bool DrucklisteLeerenFrage(TdbProject &label);
// The label row as its key of 30 characters.
QString LabelKey(const QString &gruppe, const QString &name);

void startLabelFkt();
void stopLabelFkt();
// Whether the group of a stock or card key is the own group "Eigene".
bool istEigeneGruppe(const QString &key);
// The entries of the format list of new and changed labels, in their order.
extern const char *const kFormatAuswahl[6];
// The standard card and the default label stock (group of 10 and name of 20 characters).
QString StandardKarteKey();
QString StandardEtiketteKey();
// The group of the user's own stocks and cards, as shown.
QString EigeneGruppe();
// Lets the editor, the label check and the pickers of the program open the label screens,
// and the core the designer's dialogs (installed at program start; until then they are inert).
void installiereLabelDialoge();
// Frees the label list, new and change controllers that the main window keeps embedded (modern
// layout only; installed by the label screens, nothing until then).
qdbase::Seam<void()> &EingebetteteLabelListenEntfernen();
} // namespace qdlabel
