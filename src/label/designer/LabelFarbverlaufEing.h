#pragma once
// The dialog "Farbverlauf": the fill of a rectangle, circle or polyline as one colour or as a
// two-colour gradient with a split point, shown on a live copy of the element.
#include "base/Seam.h"
#include "ui/qvForm.h"

#include <cstdint>
#include <memory>

class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

namespace qdlabel {

class TQvShape;
class TFarbverlaufPanel;

// The colour dialog: true, and the colour, when the user confirmed.
qdbase::Seam<bool(QWidget *parent, uint32_t &farbe)> &FarbDialog();

// Whether the fill of this element is chosen in the gradient dialog.
bool HatFarbverlaufDialog(const TQvShape *el);

struct TLabelFarbverlaufEingCtrlRec
{
    bool rFarbverlauf_checked = false;
    uint32_t panelFarbe2_color = 0;
    uint32_t panelFarbe1_color = 0;
    uint32_t panelfarbevoll_color = 0;
    int32_t gradientwidth = 0;
    int32_t slider_position = 0;
    TQvShape *al = nullptr;
};

class TLabelFarbverlaufEingCtrl
{
public:
    TLabelFarbverlaufEingCtrl(QWidget *owner, TQvShape *element);
    // True when closed with OK; the result fields then hold the choice.
    bool Execute();

    QWidget *aowner = nullptr;
    TQvShape *al = nullptr;
    bool Farbverlauf = false;
    uint32_t Farbe2 = 0;
    uint32_t Farbe1 = 0;
    uint32_t farbevoll = 0;
    int32_t Gradientwidth = 0;
    int32_t Slider = 0;
};

class TLabelFarbverlaufEingForm : public TqvForm
{
public:
    explicit TLabelFarbverlaufEingForm(QWidget *owner);
    ~TLabelFarbverlaufEingForm() override;

    void DatenInForm(const TLabelFarbverlaufEingCtrlRec &rec);
    void DatenAusForm(TLabelFarbverlaufEingCtrlRec &rec);
    // Fits the preview copy (never enlarged) and the dialog around it.
    void PasseVorschauAn();
    // The solid-colour button (erste false) or the first gradient colour's button.
    void btnFarbeVollClick(bool erste);
    void BtnFarbe2Click();
    void RadioClick();
    void SliderChange();

    QWidget *paneloben = nullptr, *panelunten = nullptr;
    TFarbverlaufPanel *panelobjekt = nullptr;
    QRadioButton *rvollfarbe = nullptr, *rfarbverlauf = nullptr;
    QWidget *PanelFarbeVoll = nullptr, *PanelFarbe1 = nullptr, *PanelFarbe2 = nullptr;
    QWidget *panelgradient = nullptr, *gradient = nullptr;
    QPushButton *btnFarbeVoll = nullptr, *BtnFarbe1 = nullptr, *BtnFarbe2 = nullptr;
    QPushButton *btnOK = nullptr, *btnAbbrechen = nullptr;
    QSlider *slider = nullptr;
    // The preview copy; none before DatenInForm and after DatenAusForm.
    TQvShape *objekt = nullptr;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void malePreview();
    // The three colours when the form was shown: solid, first and second gradient colour.
    uint32_t m_gezeigt[3] = {};
};

} // namespace qdlabel
