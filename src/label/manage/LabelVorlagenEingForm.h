/*
 * Declares the picker's window as a view on TLabelVorlagenEingCtrl, which does the reading, saving
 * and deleting of templates. Tree and buttons lead to the public handlers, and these go through
 * SetzeModus or call Ctrl directly. The private modus overrides are the form's part in the mode
 * steps of TEingModusSchritte: marking, checking, writing and showing.
 */
#pragma once
// The form of the template picker: the template tree, the instruction text, the preview of
// the selected template and the buttons.
#include "ui/qvForm.h"
#include "label/designer/AutoVorschau.h"
#include "label/manage/LabelEingModus.h"
#include "label/manage/LabelVorlagenEingCtrl.h"

#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TqvBitBtn;

namespace qdlabel {

class TQvLabelPanel;

// The preview panel "LabelBlatt": shows the elements of its container.
class TVorlagenVorschauPanel : public TAutoVorschau
{
public:
    explicit TVorlagenVorschauPanel(QWidget *parent);
};

// The base receives the form's own type along with the mode and record types, so a change of the
// record affects both.
class TLabelVorlagenEingFormVX4
    : public TqvForm,
      public TEingModusSchritte<TLabelVorlagenEingFormVX4, enumLabelVorlagenEingMode,
                                TLabelVorlagenEingRec>
{
    Q_OBJECT
public:
    // Already fills the tree through Ctrl, so Ctrl must be able to deliver its list at this point.
    TLabelVorlagenEingFormVX4(QWidget *aowner, TLabelVorlagenEingCtrl *Ctrl, bool edit, bool gross,
                              bool neben, const QString &nurgruppe);
    ~TLabelVorlagenEingFormVX4() override;

    void InitMitDaten(const QString &nurgruppe);
    void DatenAusForm(TLabelVorlagenEingRec &R) const;
    void DatenInForm(const TLabelVorlagenEingRec &R);

    void UpdateMarken();
    void SetzeModus(enumLabelVorlagenEingMode Mode) { ModusSchritt(Mode); }
    void SetMarke(const QString &gruppe, const QString &name);
    void ZeichneVorschau();
    void btnendevx3Click();
    void btnabbruchvx3Click();
    void btnBspClick();
    void btnVClick();
    void btnSpeichernVx4Click();
    void btnLoeschenVx4Click();

    bool edit = false;
    // Not owned; it has to outlive the form.
    TLabelVorlagenEingCtrl *Ctrl = nullptr;
    // True while the tree is complete and may react to selections and resizes.
    bool labelupdate = false;
    bool MaxMode = false;
    bool stopchange = false;
    bool gross = false, neben = false;
    QString nurgruppe;
    // Set by btnendevx3Click alone; meaningful after mrOk.
    QString uebVorlage;

    QTreeWidget *eMarken = nullptr;
    QWidget *panelliste = nullptr;
    QLabel *lHinweis = nullptr;
    QWidget *LabelUntergrund = nullptr;
    // Child of LabelUntergrund, inside which it is sized.
    TVorlagenVorschauPanel *LabelBlatt = nullptr;
    QLabel *lVorschau = nullptr;
    TqvBitBtn *btnBsp = nullptr, *btnV = nullptr;
    TqvBitBtn *btnHilfe = nullptr, *btnUebernehmenvx4 = nullptr, *btnabbruchvx4 = nullptr;
    QWidget *paneleingabe = nullptr;
    QLabel *lGruppe = nullptr, *lName = nullptr;
    QPlainTextEdit *eNotiz = nullptr;
    // Hidden store of the record as text, sizes in millimetres.
    QLineEdit *eGruppe = nullptr, *eName = nullptr, *ebreite = nullptr, *ehoehe = nullptr;
    TqvBitBtn *btnSpeichernVx4 = nullptr, *btnAendernVx4 = nullptr, *btnLoeschenVx4 = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void eMarkenChange(QTreeWidgetItem *item);
    void eMarkenDblClick(QTreeWidgetItem *item);
    void modusMarkieren() override { SetMarke(AktGruppe, AktName); }
    bool modusGueltig(const TLabelVorlagenEingRec &R) const override;
    // Saved without looking at the answer: the tree is refilled either way.
    bool modusSchreiben(const TLabelVorlagenEingRec &R, enumLabelVorlagenEingMode Mode) override;
    void modusZeigen(const TLabelVorlagenEingRec &R) override;
};

} // namespace qdlabel
