#pragma once
// The controller logic behind the label dialogs: the record the forms show, loading and
// saving a label row, the name check, the format line and the stock, card and template
// choices, deleting, notes and the exchange file.
#include "label/formats/LabelFkt.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QTreeWidget;
class TqvForm;
class TdbProject;
class TLabelFkt;

enum enumLabelListeMode : uint8_t {
    eLabelListeResetNeu = 0,
    eLabelListeResetAendern = 1,
    eLabellisteResetKopie = 2,
    eLabelListeAnzeigen = 3,
    eLabelListeChangedNeu = 4,
    eLabelListeChangedAendern = 5,
    eLabelListeChangedKopie = 6,
    eLabelListeSpeichereNeu = 7,
    eLabelListeSpeichereAendern = 8,
    eLabelListeSpeichereKopie = 9
};

namespace qdlabel {
// The newer layout's switch as the label screens see it: off in this program; tests turn it on.
qdbase::Seam<bool()> &LabelLayoutVX7();
class TQvLabelPanel;
struct TLogbuchStand;
} // namespace qdlabel

struct TLabelListeRec
{
    QString eGruppe_text;
    QString eName_text;
    QString llogbuch_text;
    QString lDatei_text;
    QString lKarte_text_;
    QString letikette_text_;
    uint8_t emailtyp_b = 0;
    bool eNichtanzeigen_checked = false;
    QString lVorlage_text_;
    QString lFormatGroesse_text;
    QString lFormatName_text;
    uint8_t Dateityp_b = 0;
    int32_t PHMaxNr = 0;
};

class TLabelListeCtrl
{
public:
    TLabelListeCtrl(enumLabelListeTyp typ, const QString &ueblabel, bool initkarte,
                    bool initetikette, bool initemail);
    ~TLabelListeCtrl();
    TLabelListeCtrl(const TLabelListeCtrl &) = delete;
    TLabelListeCtrl &operator=(const TLabelListeCtrl &) = delete;

    // Runs the dialog of the mode modally; true when the user confirmed. A picker's key comes
    // back in UebLabel. In the save-under mode a second key after the label's own (from the
    // 31st character) is the name the wizard offers.
    bool Execute();

    void InitDatenRec(TLabelListeRec &R, enumLabelListeMode Mode, const QString &Gruppe,
                      const QString &Name);
    // Stores R; false (with a notice) when the row could not be written.
    bool SpeichereDatenRec(TLabelListeRec &R, enumLabelListeMode Mode);
    static bool TestVollstaendig(const TLabelListeRec &R);
    // A logbook is bound through its program or, for a text log, through its file alone.
    static bool HatLogbuch(const TLabelListeRec &R);
    // The kind of the bound logbook as shown: its program, else the kind of its file.
    static QString LogbuchArt(const QString &programm, uint8_t dateityp, const QString &datei);
    // The bound data file as shown: an own data file by its name (which the program field
    // holds), never by its table's; any other by its file name.
    static QString DateiAnzeige(const QString &programm, uint8_t dateityp, const QString &datei);
    // A free name for group g starting from p; empty when p is empty or, without neu, is the
    // current label's own name.
    QString CheckName(const QString &g, const QString &p, bool neu);
    void SetFormatText(TLabelListeRec &R);

    void PostHoleEtikette(TLabelListeRec &R, const QString &UebEtikette);
    void PostHoleKarte(TLabelListeRec &R, const QString &UebKarte);
    void Post_EtikKarteFormat(const QString &cFormat_text, TLabelListeRec &R);
    void PostHoleVorlage(TLabelListeRec &R, const QString &UebVorlage);
    // The catalogue stock number for a template label width in millimetres; empty when
    // wider than 105.
    static QString EtikettenNummerFuerBreite(double w);

    uint8_t GetLinksGruppe() const;
    void UpdateLabels(QTreeWidget *labels, bool &labelupdate);
    void SetMarke(const QString &g, const QString &n, QTreeWidget *labels);
    // Deletes the label after asking (all rows of its design); G and N then name the first
    // label in key order. The tree's node of G and N is selected in every case.
    bool LoescheLabel(QString &G, QString &N, QTreeWidget *labels = nullptr);
    bool GetNotizen(const QString &G, const QString &N, QString &s);
    bool SpeicherNotizen(const QString &G, const QString &N, const QString &s);

    // The stock or card picker for R; a choice goes through PostHoleEtikette / PostHoleKarte,
    // a cancel only renews the format line. True on a choice.
    bool HoleEtikette(TLabelListeRec &R);
    bool HoleKarte(TLabelListeRec &R);
    // The print options dialog of the label (its notes and e-mail texts).
    void Notizen(const QString &G, const QString &N);
    // Binds the label to another logbook. The change waits for the save of the label's
    // change (SpeichereDatenRec), which stores the new log, print list and re-mapped design
    // with the row in one commit; until then the stored label keeps its own, and every other
    // way on puts the change back. True when the change waits.
    bool LogbuchZuordnung(const QString &G, const QString &N);
    // Whether a logbook change of the label G/N waits for the save.
    bool LogbuchAenderungOffen(const QString &G, const QString &N) const;
    // Puts a waiting logbook change back: the stored label stays whole, the new log and print
    // list go.
    void VerwirfLogbuchAenderung();
    void Neu(bool vonLabelListe);
    // The template picker for a new label; a choice goes through PostHoleVorlage. True on a
    // choice.
    bool HoleVorlage(TLabelListeRec &R);
    // The logbook binding dialog for the current label; on a choice it writes llogbuch_text,
    // lDatei_text and Dateityp_b of R.
    bool LogbuchZuordnungName(TLabelListeRec &R);
    // Whether the current label's logbook yields at least one field.
    bool TestLogbuch();

    // ---- the newer layout (forms embedded in the main window, only while the switch is on)
    // Builds or re-initialises the form of the mode; gross asks for the embedded newer form.
    void ErstelleForm(bool gross);
    // Embeds the current newer form in the main window (shown on its own without one).
    void showform();
    // Takes the form out again; false when none was shown.
    bool hideform();
    void DestroyForm();
    // The current newer form (list, new or change form), or none.
    TqvForm *AktForm() const;
    // The labels as lines: "G;" kind ";" before each kind, then "N;" name "[" group "];"
    // format ";" logbook for every label of it.
    void ErstelleListeLabel(QStringList &TS);
    void GetEtikettenGruppen(QStringList &TS);
    void GetKartenGruppen(QStringList &TS);
    void GetVorlagenGruppen(QStringList &TS);
    // The family program's logbooks, entries shortened.
    void GetLogbuecher(QStringList &TS, bool MitMeldung);
    // Binds the current label to the family logbook named between "(" and ")" of vxLogname.
    void LogbuchZuordnungVXName(TLabelListeRec &R, const QString &vxLogname);
    void ErstelleListeEMailPlatzhalter(QStringList &ts);
    QString GetEMailTextEinfach();
    QString GetEMailTextTabelle();
    // Shows template Vorlage (a key) on labelblatt fitted to the given format, with sample
    // data; nothing when there is no such template.
    void LadeVorlageNachuebernahme(const QString &Vorlage, qdlabel::TQvContainer &labelblatt,
                                   const QString &Etikette, const QString &Karte, uint8_t EMailTyp);
    // Saves the design on Blatt into the current label when R names a stored template.
    void SpeichereVorlageInLabel(qdlabel::TQvContainer &Blatt, const TLabelListeRec &R);
    void WechsleZuAssi();
    void WechsleZuStartseite();
    void WechsleZuLabelListe();
    void WechsleZuMaskeneditor(bool nachNeu);

    std::unique_ptr<TqvForm> LabelListeForm, LabelNeuForm, LabelAendernForm;
    bool aktiv = false;

    void Bearbeiten(const QString &G, const QString &N, bool vonLabelliste);
    void Aendern(const QString &G, const QString &N);
    bool Exportieren(const QString &G, const QString &N);
    bool Importieren(QString &G, QString &N);
    bool KonvertErlaubt();

    TdbProject *dbLabel() const { return dblabel.get(); }

    enumLabelListeTyp listetyp;
    bool initkarte, initetikette, initemail;
    QString UebLabel;
    QString fUebLabel;
    QString VorlageName, VorlageGruppe;
    TLabelListeRec R;
    bool VonLabelListe = false;

private:
    bool holeFormat(TLabelListeRec &R, QString key, bool (TLabelFkt::*hole)(QString &),
                    void (TLabelListeCtrl::*post)(TLabelListeRec &, const QString &));

    std::unique_ptr<TdbProject> dblabel;
    // A logbook change waiting for the save: the stored row with its tables, the new row with
    // its tables, and the design re-mapped to the new logbook's fields.
    std::shared_ptr<qdlabel::TLogbuchStand> logbuchVorher_, logbuchNeu_;
    std::unique_ptr<qdlabel::TQvLabelPanel> logbuchEntwurf_;
    // The waiting change's logbook into R.
    void logbuchFelder(TLabelListeRec &R) const;
    // Runs lauf (true: bound, abgebrochen: the user cancelled) on the label G/N held in its
    // buffer and keeps what it bound as the waiting change; mitEntwurf: the stored design goes
    // along for the re-mapping.
    bool aendereLogbuch(const QString &G, const QString &N,
                        const std::function<bool(bool &abgebrochen)> &lauf, bool mitEntwurf);
};
