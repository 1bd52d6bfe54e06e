#pragma once
// The new and change label form of the newer layout: four numbered steps (name, template,
// format, logbook) in one page embedded in the main window, with a live preview of the label.
#include "ui/qvForm.h"
#include "label/manage/LabelModus.h"

#include <QString>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TqvPfadLabel;

namespace qdlabel {
class TLabelListeVorschau;
}

class TLabelNeuFormVX7 : public TqvForm, public qdlabel::TLabelModusForm<TLabelNeuFormVX7>
{
public:
    // Window messages of the embedded pickers: a choice (WParam 1 stock, 2 card, 3 template;
    // the key travels as the message's text) and a cancel.
    static constexpr int kMsgAuswahlGewaehlt = 33240;
    static constexpr int kMsgAuswahlAbbruch = 33241;
    static constexpr int32_t kHilfeKontext = 310020004;

    TLabelNeuFormVX7(QWidget *aowner, TLabelListeCtrl *Ctrl, bool gross, bool aendern,
                     const QString &Gruppe, const QString &Name);
    ~TLabelNeuFormVX7() override;

    // Prepares a kept form for the next label (with aendern: the label Gruppe/Name).
    void initMitDaten(const QString &Gruppe, const QString &Name);
    void DatenInForm(const TLabelListeRec &R);
    void DatenAusForm(TLabelListeRec &R);
    TqvForm *GetSkalForm() override;
    // Gives the first open input the focus.
    void FokusErstesFeld();

    void SetMode(enumLabelListeMode Mode);
    void DatenGeaendert() { ModusGeaendert(); }

    // Step actions.
    void btnNamespeichernClick();
    void comboboxVorlageChange();
    void ckeineVorlageClick();
    void cFormatChange();
    void comboboxEtiketteChange();
    void ComboBoxKarteChange();
    void cLogVXClick();
    void ComboBoxLogbuchChange();
    void btnLBZuordnungClick();
    // Pencil of step nr (1 name, 2 template, 3 format, 4 logbook); 5 stock, 6 card.
    void StiftClick(int32_t nr);
    // A picker's choice (kind 1 stock, 2 card, 3 template) or its cancel.
    void AuswahlGewaehlt(int32_t art, const QString &key);
    void AuswahlAbbruch();
    // The three finish buttons and cancel.
    void btnfertigzumeClick();
    void btnfertigzustartseiteClick();
    void btnabbruchClick();

    bool stopchange = false;
    uint8_t Dateityp = 0;
    bool aendern = false;
    bool gross = false;
    bool ininitdaten = false;
    bool inAnpassungLabelvorschau = false;
    QString EtiketteVorgabe, KarteVorgabe;
    QString lvxlogname_s;
    bool EtikettenUpdate = false;

    QWidget *pForm = nullptr;
    QWidget *panelAllgemein = nullptr;
    QWidget *panelbuttonsvx4 = nullptr;
    QWidget *panelPendrovaTitel = nullptr;
    QLabel *lTitel = nullptr;
    std::array<QLabel *, 4> lSchritt = {};
    std::array<QLabel *, 4> lBemerkung = {};
    std::array<QLabel *, 4> imgok = {};
    std::array<QToolButton *, 4> imgaendern = {};
    QLineEdit *eName = nullptr;
    QPushButton *btnNamespeichern = nullptr;
    QLabel *lhinweisName = nullptr;
    QLabel *lName = nullptr;
    QComboBox *comboboxVorlage = nullptr;
    QCheckBox *ckeineVorlage = nullptr;
    QLabel *lVorlage_ = nullptr;
    QComboBox *cFormat = nullptr;
    QComboBox *comboboxEtikette = nullptr;
    QComboBox *ComboBoxKarte = nullptr;
    QLabel *lFormatName = nullptr;
    QLabel *lformatGroesse = nullptr;
    QLabel *lTyp = nullptr;
    QLabel *lEtikette_ = nullptr;
    QLabel *lKarte_ = nullptr;
    QToolButton *imgetiketteaendern = nullptr;
    QToolButton *imgkarteaendern = nullptr;
    QCheckBox *cLogVX = nullptr;
    QComboBox *ComboBoxLogbuch = nullptr;
    QPushButton *btnLBZuordnung = nullptr;
    QLabel *llogbuch = nullptr;
    TqvPfadLabel *lDatei1 = nullptr;
    QLabel *lDatei2 = nullptr;
    QPushButton *btnfertigzume = nullptr;
    QPushButton *btnabbruch = nullptr;
    QPushButton *btnfertigzustartseite = nullptr;
    QWidget *panelVorschau = nullptr;
    qdlabel::TLabelListeVorschau *LabelUntergrund = nullptr;
    QLabel *lkeineVorlage = nullptr;
    QLabel *llabelbearbeiten = nullptr;
    QLabel *lemailbearbeiten1 = nullptr;
    QLabel *lemailbearbeiten2 = nullptr;
    QWidget *panelAuswahl = nullptr;
    QWidget *panelauswahlinner = nullptr;

protected:
    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void modusEingabe(enumLabelListeMode Mode) override;
    bool modusSchreiben(TLabelListeRec &R, enumLabelListeMode Mode) override;
    void modusGespeichert(const TLabelListeRec &R, enumLabelListeMode Mode,
                          bool gespeichert) override;
    void modusZeigen(const TLabelListeRec &R) override { zeigeSchritte(R); }
    void baueForm();
    void baueVorschau(QHBoxLayout *zeile);
    void verbindeSignale();
    void FuelleAuswahllisten();
    void SchliesseAuswahl();
    void oeffneSchritt(int32_t schritt, QComboBox *auswahl);
    void neueAuswahl(TLabelListeRec &R);
    bool labelGespeichert();
    void zeigeSchritte(const TLabelListeRec &R);
    void MarkiereSchritt();
    void AnpassungLabelvorschau();
    void zeigeAuswahl(int32_t art, const QString &gruppe, const QString &vorgabe);
    bool speichernFertig();
    QString formatName(const TLabelListeRec &R) const;
    static bool istChanged(enumLabelListeMode m);

    // Steps the user reopened with their pencil.
    std::array<bool, 4> offen = {};
    int32_t auswahlArt = 0; // picker shown in panelAuswahl: 1 stock, 2 card, 3 template
};
