#pragma once
// The form of the card format screen: the tree of formats, the scaled outline of the chosen
// card and its name, height and width.
#include "ui/qvForm.h"
#include "label/manage/LabelEingModus.h"
#include "label/manage/LabelKartenEingCtrl.h"

#include <QString>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TqvBitBtn;
class TqvEdit;
class TqvPanel;

class TLabelKartenEingFormVX4
    : public TqvForm,
      public qdlabel::TEingModusSchritte<TLabelKartenEingFormVX4, enumLabelKartenEingMode,
                                         TLabelKartenEingRec>
{
    Q_OBJECT
public:
    // Help context of the screen.
    static constexpr int32_t kHilfeKontext = 300040001;

    TLabelKartenEingFormVX4(QWidget *aowner, TLabelKartenEingCtrl *Ctrl, bool edit, bool gross,
                            bool neben, const QString &uebKarte, const QString &nurgruppe);
    ~TLabelKartenEingFormVX4() override;

    // Takes a new start key.
    void InitMitDaten(const QString &uebKarte, const QString &nurgruppe);
    void DatenAusForm(TLabelKartenEingRec &R) const;
    void DatenInForm(const TLabelKartenEingRec &R);
    TqvForm *GetSkalForm() override;

    void UpdateMarken();
    void SetzeModus(enumLabelKartenEingMode Mode)
    {
        if (Ctrl)
            ModusSchritt(Mode);
    }
    void SetMarke(const QString &Gruppe, const QString &Name);
    void ZeichneBlatt();

    // Event handlers.
    void eMarkenChange(QTreeWidgetItem *node);
    void eMarkenClick();
    void eNameChange();
    void btnNeuClick();
    void btnAendernClick();
    void btnSpeichernClick();
    void btnLoeschenClick();
    void btnUebernehmenVx4Click();
    void btnabbruchvx4Click();

    bool Kartenupdate = false;
    TLabelKartenEingCtrl *Ctrl = nullptr;
    bool stopchange = false;
    bool gross = false;
    bool neben = false;
    QString NurGruppe;
    QString uebKarte; // the chosen key, 30 characters

    QLabel *lCaption1 = nullptr;
    QLabel *lCaption2 = nullptr;
    QLabel *lMarken = nullptr;
    QTreeWidget *eMarken = nullptr;
    QLabel *lNurEigene = nullptr;
    QLabel *Label3 = nullptr;
    TqvPanel *BlattUntergrund = nullptr;
    TqvPanel *Blatt = nullptr;
    QWidget *panelwerte = nullptr;
    TqvEdit *eName = nullptr;
    TqvEdit *eHoehe = nullptr;
    TqvEdit *eBreite = nullptr;
    TqvBitBtn *btnAendernVx4 = nullptr;
    TqvBitBtn *btnLoeschenvx4 = nullptr;
    TqvBitBtn *btnNeuvx4 = nullptr;
    TqvBitBtn *btnSpeichernvx4 = nullptr;
    QLabel *lEigenesFormat = nullptr;
    TqvBitBtn *btnhilfevx4 = nullptr;
    TqvBitBtn *btnUebernehmenvx4 = nullptr;
    TqvBitBtn *btnabbruchvx4 = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void FormCreate();
    void SetzeEingabeStatus();
    // Enables "Speichern" for the values in the fields.
    void SetzeSpeichernStatus();
    // When the fields hold input that is not saved (also input not complete yet): asks
    // "Änderungen speichern?" and saves on yes. False when the form has to stay open (the user
    // wanted to save and the save did not happen).
    bool FrageUndSpeichere();
    // Whether the fields hold what the last show or reset step put there.
    bool wieGeladen() const;
    void modusLaden(TLabelKartenEingRec &R, enumLabelKartenEingMode Mode) override;
    void modusMarkieren() override;
    bool modusGueltig(const TLabelKartenEingRec &R) const override;
    // Asks before an own card of the same name is overwritten; a failed write is reported.
    bool modusSchreiben(const TLabelKartenEingRec &R, enumLabelKartenEingMode Mode) override;
    void modusGeaendert() override;
    void modusZeigen(const TLabelKartenEingRec &R) override;
    int32_t s(int32_t x) { return Wert2ScreenX(x, false, eFontFaktorUndef); }

    // The card shown in the display mode exists.
    bool m_karteDa = false;
    // The fields as the last show or reset step left them.
    TLabelKartenEingRec m_geladen;
    bool m_schliesst = false;
    bool m_edit = false;
};
