#pragma once
// The classic dialog "Label" that sets up a new label: name, template, card, label stock or
// e-mail kind, and logbook. It stores nothing itself: every read and write of the label row
// goes through the label list controller.
#include "ui/qvForm.h"
#include "label/manage/LabelModus.h"

#include <QString>
#include <cstdint>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TqvBitBtn;

class TLabelNeuForm : public TqvForm, public qdlabel::TLabelModusForm<TLabelNeuForm>
{
    Q_OBJECT
public:
    // Ctrl is not owned; gross (embedded in the main window) is always false here.
    TLabelNeuForm(QWidget *aowner, TLabelListeCtrl *Ctrl, bool gross);
    ~TLabelNeuForm() override;

    // Prepares a kept instance for the next new label.
    void initMitDaten();
    void DatenInForm(const TLabelListeRec &R);
    void DatenAusForm(TLabelListeRec &R);
    void DatenGeaendert();
    TqvForm *GetSkalForm() override;

    // Handlers.
    void cFormatChange();
    void eNameChange();
    void EtiketteClick();
    void KarteClick();
    void VorlageClick();
    void LBZuordnungClick();
    // Saves by mode and closes with 1; false, and the dialog stays open, when the user keeps
    // it open or the label could not be stored.
    bool btnspeichernClick();
    void btnabbruchvx4Click();
    void btnAssistentClick();
    // A dialog that ends without "Fertigstellen" keeps nothing: a label it stored only to bind
    // a logbook to it is deleted again.
    void VerwirfGespeichertes();

    bool stopchange = false;
    uint8_t Dateityp = 0;
    bool gross = false;

    QLineEdit *eName = nullptr;
    QComboBox *cFormat = nullptr;
    QLabel *lKarte_ = nullptr, *lEtikette_ = nullptr, *lVorlage_ = nullptr, *lFormat = nullptr;
    QLabel *llogbuch = nullptr, *lDatei = nullptr;
    QPushButton *btnVorlage = nullptr, *btnKarte = nullptr, *btnEtikette = nullptr,
                *btnLBZuordnung = nullptr;
    QPushButton *lbtnVorlage = nullptr, *lbtnKarte = nullptr, *lbtnEtikette = nullptr,
                *lbtnLBZuordnung = nullptr;
    QLabel *lGrundFertig = nullptr; // why "Fertigstellen" is disabled; hidden when it is not
    QLabel *lbemerkungname = nullptr, *lbemerkungvorlage = nullptr, *lbemerkungformat = nullptr,
           *lbemerkunglogbuch = nullptr;
    TqvBitBtn *btnspeichern = nullptr, *btnabbruchvx4 = nullptr, *btnAssistent = nullptr,
              *btnHilfeVX4 = nullptr;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void bauen();
    // Cancel's question after an edit; true when the dialog may end as cancelled. "Ja" has
    // run "Fertigstellen", which closes the dialog itself or keeps it open.
    bool abbrechenErlaubt();
    // The rows of the form's table with their controls: each keeps the height of its tallest
    // control, shown or not, so that no row moves when one of them shows.
    struct TReihe
    {
        int zeile = 0;
        QWidget *halter = nullptr; // a row of several controls: its own box, always shown
        std::vector<QWidget *> teile;
    };
    QGridLayout *m_tabelle = nullptr;
    std::vector<TReihe> m_reihen;
    void SetMode(enumLabelListeMode Mode) { ModusSchritt(Mode); }
    void modusEingabe(enumLabelListeMode Mode) override;
    void modusGespeichert(const TLabelListeRec &R, enumLabelListeMode Mode,
                          bool gespeichert) override;
    void modusZeigen(const TLabelListeRec &R) override;
    // The first missing entry that keeps a record from being saved; empty when complete.
    QString GrundFertigGesperrt(const TLabelListeRec &R) const;
    // Runs a picker of the controller with the dialog's buttons greyed.
    template <class F> void mitPicker(F picker);

    bool nurFuerLogbuchGespeichert = false;
};
