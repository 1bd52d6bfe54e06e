#pragma once
// The controller logic behind the label dialogs: the record the forms show, loading and
// saving a label row, the name check, the format line and the stock, card and template
// choices, deleting, notes and the exchange file.
#include "label/formats/LabelFkt.h"

#include <QString>
#include <cstdint>
#include <memory>

class QTreeWidget;
class TdbProject;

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
    // back in UebLabel.
    bool Execute();

    void InitDatenRec(TLabelListeRec &R, enumLabelListeMode Mode, const QString &Gruppe,
                      const QString &Name);
    // Stores R; false (with a notice) when the row could not be written.
    bool SpeichereDatenRec(TLabelListeRec &R, enumLabelListeMode Mode);
    static bool TestVollstaendig(const TLabelListeRec &R);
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
    std::unique_ptr<TdbProject> dblabel;
};
