#pragma once
// The form of the label-stock screen: the tree of stocks by brand, the sheet thumbnail, the
// detail view and the fields of the selected stock.
#include "ui/qvForm.h"
#include "label/manage/LabelEingModus.h"
#include "label/manage/LabelEtikettenEingCtrl.h"

#include <QString>
#include <cstdint>

class QComboBox;
class QFrame;
class QLabel;
class QPainter;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TqvBitBtn;
class TqvEdit;

class TLabelEtikettenEingFormVx4
    : public TqvForm,
      public qdlabel::TEingModusSchritte<TLabelEtikettenEingFormVx4, enumLabelEtikettenEingMode,
                                         TLabelEtikettenEingRec>
{
    Q_OBJECT
public:
    // init: the form of the controller on the stock reference uebetikette.
    TLabelEtikettenEingFormVx4(QWidget *aowner, TLabelEtikettenEingCtrl *Ctrl, bool edit,
                               bool gross, bool neben, const QString &uebetikette,
                               const QString &nurgruppe);
    ~TLabelEtikettenEingFormVx4() override;

    static constexpr int32_t kHilfeKontext = 300030001;

    void DatenAusForm(TLabelEtikettenEingRec &R);
    void DatenInForm(const TLabelEtikettenEingRec &R);
    void UpdateMarken();
    void LoescheMarken();
    void SetzeModus(enumLabelEtikettenEingMode mode) { ModusSchritt(mode); }
    void SetzeEingabeStatus();
    void SetMarke(const QString &gruppe, const QString &name);
    TqvForm *GetSkalForm() override;

    // Event handlers.
    void AfterExitAll(QObject *Sender);
    void eFormatBlattChange();
    void eMarkenChange(QTreeWidgetItem *node);
    void eMarkenClick();
    void btnNeuClick();
    void btnAendernClick();
    void btnSpeichernClick();
    void btnLoeschenClick();
    void btnUebernehmenClick();
    void btnAbbruchClick();
    void btnHilfeClick();

    enumLabelEtikettenEingMode aktMode() const { return AktMode; }
    QString aktGruppe() const { return AktGruppe; }
    QString aktName() const { return AktName; }
    // The stock reference taken with "Übernehmen".
    QString uebEtikette;

    QLabel *lCaption1 = nullptr, *lCaption2 = nullptr, *lMarken = nullptr, *Label1 = nullptr,
           *Label2 = nullptr, *Label3 = nullptr;
    QTreeWidget *eMarken = nullptr;
    QRadioButton *eSortName = nullptr, *eSortGroesse = nullptr, *eSortFormat = nullptr;
    QWidget *BlattUntergrund = nullptr;
    QFrame *Blatt = nullptr;
    QWidget *BlattBox = nullptr;
    QWidget *EtiketteUntergrund = nullptr;
    QWidget *EtikBox = nullptr;
    QWidget *panelunten = nullptr;
    QWidget *panelwerte = nullptr;
    TqvEdit *eName = nullptr, *eObererRand = nullptr, *eLinkerRand = nullptr, *eHoeheADM = nullptr,
            *eBreite = nullptr, *eVertAbstand = nullptr, *eHorizAbstand = nullptr,
            *eAnzSpalte = nullptr, *eAnzZeile = nullptr, *eIDM = nullptr;
    QLabel *lIDM = nullptr;
    QComboBox *eFormatBlatt = nullptr;
    TqvBitBtn *btnLoeschenvx4 = nullptr, *btnNeuvx4 = nullptr, *btnAendernVx4 = nullptr,
              *btnSpeichernvx4 = nullptr, *btnhilfevx4 = nullptr, *btnUebernehmenvx4 = nullptr,
              *btnabbruchvx4 = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    // Closing the window asks about a pending change, as the cancel button does.
    void closeEvent(QCloseEvent *e) override;

private:
    void baueForm();
    void baueKnopfleiste(QVBoxLayout *haupt);
    void verbindeSignale();
    // Saves a pending change, the field being edited taken as left; true when nothing is
    // pending any more. Asks only when the fields differ from what was loaded; ja saves or says
    // why it cannot.
    bool speichereOffeneAenderung();
    // Whether the fields hold what the last show or reset step put there.
    bool wieGeladen();
    // Paints the two previews (the paint boxes' handlers).
    void malEtikBox(QPainter &p);
    void malBlattBox(QPainter &p);
    void modusMarkieren() override;
    bool modusGueltig(const TLabelEtikettenEingRec &R) const override;
    void modusGeaendert() override;
    void modusZeigen(const TLabelEtikettenEingRec &R) override;

    friend TEingModusSchritte;
    TLabelEtikettenEingCtrl *Ctrl = nullptr;
    bool EtikettenUpdate = false;
    bool stopchange = false;
    bool gross = false;
    bool neben = false;
    int32_t aktschalter = 0;
    QString nurgruppe;
    // The fields as the last show or reset step left them.
    TLabelEtikettenEingRec m_geladen;
};
