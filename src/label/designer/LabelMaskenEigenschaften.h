#pragma once
// The classic editor's element properties dialog "Eigenschaften": every value of the current
// element (or of the sheet's defaults), filled and read by the editor's state owner through
// the same panel records as the property bar.
#include "ui/qvForm.h"

#include <cstdint>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TqvEdit;

namespace qdlabel {

namespace designer {
struct StilFelder;
}
class TLabelMaskenEditorCtrl;
class TLabelMaskenEigenschaftenCtrl;
struct TMaskenEditorDatenRec;
struct TMaskenEditorVisuRec;

// The coil preview in a box of breite × hoehe pixels: a coil of the reference size's
// proportions (origHoehe / origBreite), windungen turns and the two tilt angles in degrees.
// Nothing is drawn for a non-positive reference size, no turns or a box too small for one.
// Returns the number of pixels set.
int32_t ZeichneSpulenVorschau(QPainter &p, int32_t breite, int32_t hoehe, double origHoehe,
                              double origBreite, double windungen, double winkel1, double winkel2);

class TLabelMaskenEigenschaftenForm : public TqvForm
{
public:
    TLabelMaskenEigenschaftenForm(QWidget *aowner, TLabelMaskenEigenschaftenCtrl *ctrl,
                                  uint8_t tabnr);
    ~TLabelMaskenEigenschaftenForm() override;

    void DatenInForm(const TMaskenEditorDatenRec &rec);
    void DatenAusform(TMaskenEditorDatenRec &rec);
    void UpdateVisu(const TMaskenEditorVisuRec &rec);
    void GetVisu(TMaskenEditorVisuRec &rec);
    void CheckUebernahme();
    void SetSchrift(const QString &s);
    // The style list from a set of font styles, and back (nothing selected: t unchanged).
    void setSchrifttyp(uint8_t t);
    void getSchrifttyp(uint8_t &t) const;

    void btnZuweisenClick();
    void btnOKClick();
    void checkSpezialClick();
    void btnFarbeClick(bool voll);

    TLabelMaskenEigenschaftenCtrl *Ctrl = nullptr;
    QTabWidget *PageControl1 = nullptr;
    TqvEdit *eLinks = nullptr, *eOben = nullptr, *ebreite = nullptr, *eHoehe = nullptr,
            *eBreiteProz = nullptr, *eHoeheProz = nullptr, *eMPx = nullptr, *eMPy = nullptr,
            *eWinkel = nullptr, *eLinie = nullptr, *eSGroesse = nullptr, *eSpezial1 = nullptr,
            *eSpezial2 = nullptr, *eSpezial3 = nullptr, *eFormat = nullptr, *eDSNummer = nullptr,
            *eText = nullptr;
    QPlainTextEdit *etextfeld = nullptr;
    QComboBox *eStyle = nullptr, *eSchriftBox = nullptr, *eSchrifttyp = nullptr;
    QWidget *panelFarbeUmriss = nullptr, *PanelFarbeVoll = nullptr;
    QWidget *panelFarbeUmrissUntergrund = nullptr, *PanelFarbeVollUmtergrund = nullptr;
    QPushButton *btnFarbeUmriss = nullptr, *btnFarbeVoll = nullptr;
    QCheckBox *checkTransparent = nullptr, *checkSpezial = nullptr, *CheckSpezial2 = nullptr;
    QWidget *eHoriz = nullptr, *eVertikal = nullptr;
    QButtonGroup *eHoriz_ = nullptr, *eVertikal_ = nullptr;
    QLabel *lSpezial1 = nullptr, *lSpezial2 = nullptr, *lSpezial3 = nullptr, *lFormat = nullptr,
           *lDSNummer = nullptr, *lText = nullptr, *lTextfeld = nullptr, *lFeldindex = nullptr,
           *lsgroesse = nullptr;
    QWidget *Spulenuntergrund = nullptr, *Spulenbox = nullptr;
    QPushButton *btnOK = nullptr, *btnAbbruch = nullptr, *btnZuweisen = nullptr, *BitBtn1 = nullptr;

    // Pixels set by the last coil preview.
    int32_t SpulenPixel = 0;
    void SpulenboxPaint(QPainter &p);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    // Values not assigned yet, and only while they can be assigned.
    bool verlassenVerwirftEingaben() override;
    // "Ja" assigns the values and closes, as OK does.
    QAbstractButton *uebernahmeKnopf() const override;

private:
    // A colour chosen since the values were last applied.
    bool m_farbeGewaehlt = false;
    void baue(uint8_t tabnr);
    void verbinde();
    // A linked size or position field changed.
    void feldGeaendert(TqvEdit *feld);
    TLabelMaskenEditorCtrl *me() const;
    designer::StilFelder stilFelder() const;
};

class TLabelMaskenEigenschaftenCtrl
{
public:
    TLabelMaskenEigenschaftenCtrl(QWidget *aowner, TLabelMaskenEditorCtrl *MECtrl, uint8_t tabNr);
    ~TLabelMaskenEigenschaftenCtrl();
    TLabelMaskenEigenschaftenCtrl(const TLabelMaskenEigenschaftenCtrl &) = delete;
    TLabelMaskenEigenschaftenCtrl &operator=(const TLabelMaskenEigenschaftenCtrl &) = delete;

    // Runs the dialog; true when it was closed with "OK" (the values are then applied).
    bool Execute();
    void DatenInForm(const TMaskenEditorDatenRec &aRec);
    void UpdateVisu(const TMaskenEditorVisuRec &aRec);
    // Both clear the record first, then the form (while it exists) fills it.
    void DatenAusform(TMaskenEditorDatenRec &arec);
    void GetVisu(TMaskenEditorVisuRec &aRec);

    QWidget *aowner = nullptr;
    uint8_t tabnr = 0;
    std::unique_ptr<TLabelMaskenEigenschaftenForm> LabelMaskenEigenschaftenForm;
    TLabelMaskenEditorCtrl *MECtrl = nullptr;
};

} // namespace qdlabel
