/*
 * Lets the user choose how a shape is filled, with one colour or with a gradient between two, and
 * shows the choice at once on a duplicate of that shape. Execute runs the modal form: a record
 * carries the shape in through DatenInForm, and after OK DatenAusForm carries the choice back into
 * the controller's fields. In between, the button, radio and slider handlers update the colour
 * panels and the duplicate, which lives in the preview panel's element list. The source shape is
 * given no new values here, so applying the result is left to the caller.
 */
#include "label/designer/LabelFarbverlaufEing.h"

#include "base/EingabenMerker.h"
#include "base/Sprache.h"
#include "label/designer/DesignerIntern.h"
#include "label/elements/QvCircle.h"
#include "label/druck/Length.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvRect.h"
#include "label/formats/LabelPanel.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace qdlabel {

using designer::farbe;
using designer::farbeVon;
using designer::setzeFarbe;

namespace {

// Largest preview copy, and the margins around it.
constexpr int32_t kVorschauMaxHoehe = 300;
constexpr int32_t kVorschauMaxBreite = 500;
// The mm-to-pixel conversion shifts by this margin and PasseVorschauAn adds it twice to the panel
// size; both uses must agree for the copy to sit centred in its panel.
constexpr int32_t kRandObjekt = 10;
constexpr int32_t kRandOben = 20;

// QColor::name yields the form #rrggbb, which a Qt style sheet accepts as a gradient stop.
QString farbName(uint32_t c)
{
    return farbe(c).name();
}

} // namespace

// The colour parameter is both the dialog's starting colour and its result. On cancel QColorDialog
// returns an invalid colour, and the parameter then keeps its value.
qdbase::Seam<bool(QWidget *, uint32_t &)> &FarbDialog()
{
    static qdbase::Seam<bool(QWidget *, uint32_t &)> s([](QWidget *parent, uint32_t &f) {
        const QColor c = QColorDialog::getColor(farbe(f), parent);
        if (!c.isValid())
            return false;
        // Red sits in the lowest byte: red 255, green 128, blue 0 packs to 0x0080FF.
        f = uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
        return true;
    });
    return s;
}

// A null element gives false, since dynamic_cast of a null pointer yields null. Classes derived
// from the three types match as well.
bool HatFarbverlaufDialog(const TQvShape *el)
{
    return dynamic_cast<const TqvRect *>(el) || dynamic_cast<const TqvCircle *>(el) ||
           dynamic_cast<const TQvPolyLinie *>(el);
}

// The panel that shows the preview copy: a container whose origin is the copy's top left
// corner, placed at 10, 10.
class TFarbverlaufPanel : public QWidget
{
public:
    class Container : public TQvLabelPanel
    {
    public:
        int32_t ikonvmm2Pix(Length e, bool horiz, bool, bool absolut) override
        {
            if (absolut)
                return e.toPixelsPerMm(dpix);
            // Example: with ox 20 mm and 4 pixels per mm, a position of 25 mm lands at (25 - 20) *
            // 4 + 10 = 30 pixels. Absolute values are lengths, not positions, so they get neither
            // origin nor margin.
            return (e - Length::fromMm(horiz ? ox : oy)).toPixelsPerMm(dpix) + kRandObjekt;
        }
        Length ikonvPix2mm(int32_t i, bool horiz, bool, bool absolut) override
        {
            // Without a positive scale a pixel count has no length, so an empty Length is returned
            // instead of dividing.
            if (dpix <= 0)
                return {};
            if (absolut)
                return Length::fromPixelsPerMm(i, dpix);
            // Undoes ikonvmm2Pix step by step, margin first and origin last: pixel 30 gives 20 / 4
            // + 20 = 25 mm.
            return Length::fromPixelsPerMm(i - kRandObjekt, dpix) + Length::fromMm(horiz ? ox : oy);
        }
        // Origin of the view in mm, horizontal and vertical; DatenInForm sets it to the copy's top
        // left corner.
        double ox = 0, oy = 0;
    };

    explicit TFarbverlaufPanel(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("panelobjekt"));
    }
    Container panel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), farbe(0xF0F0F0));
        panel.Elemente.Paint(p);
    }
};

// ---- controller

TLabelFarbverlaufEingCtrl::TLabelFarbverlaufEingCtrl(QWidget *owner, TQvShape *element)
    : aowner(owner), al(element)
{
}

// The result fields are written only after OK, so a cancelled dialog leaves them as they were. An
// exception while the form is being filled or shown is logged and counts as not confirmed.
bool TLabelFarbverlaufEingCtrl::Execute()
{
    TLabelFarbverlaufEingForm form(aowner);
    TLabelFarbverlaufEingCtrlRec rec;
    rec.al = al;
    bool ok = false;
    try {
        form.DatenInForm(rec);
        ok = form.ShowTransparentModal(nullptr) == 1;
        if (ok) {
            form.DatenAusForm(rec);
            Farbverlauf = rec.rFarbverlauf_checked;
            Farbe2 = rec.panelFarbe2_color;
            Farbe1 = rec.panelFarbe1_color;
            farbevoll = rec.panelfarbevoll_color;
            Gradientwidth = rec.gradientwidth;
            Slider = rec.slider_position;
        }
    } catch (const std::exception &e) {
        qWarning("Farbverlauf: %s", e.what());
    }
    return ok;
}

// ---- form

TLabelFarbverlaufEingForm::TLabelFarbverlaufEingForm(QWidget *owner) : TqvForm(owner, Qt::Dialog)
{
    setObjectName(QStringLiteral("LabelFarbverlaufEingForm"));
    setWindowTitle(Sprachtext(QStringLiteral("Farbverlauf")));
    setWindowFlags(windowFlags() &
                   ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
    // The height is the sum of the two fixed parts, 153 + 280; PasseVorschauAn recalculates it
    // once the copy's size is known.
    resize(357, 433);
    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);
    paneloben = new QWidget(this);
    paneloben->setObjectName(QStringLiteral("paneloben"));
    paneloben->setFixedHeight(153);
    // Belongs to no layout, because PasseVorschauAn sizes and centres it by hand.
    panelobjekt = new TFarbverlaufPanel(paneloben);
    haupt->addWidget(paneloben);

    panelunten = new QWidget(this);
    panelunten->setObjectName(QStringLiteral("panelunten"));
    panelunten->setFixedHeight(280);
    auto *ul = new QVBoxLayout(panelunten);
    const auto knopf = [this](const char *name, const char *text) {
        auto *b = new QPushButton(Sprachtext(QString::fromUtf8(text)), panelunten);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    const auto feld = [this](const char *name, int w, int h) {
        auto *f = new QWidget(panelunten);
        f->setObjectName(QString::fromLatin1(name));
        f->setAutoFillBackground(true);
        f->setFixedSize(w, h);
        return f;
    };
    // Both radio buttons have panelunten as parent, which makes them mutually exclusive without a
    // button group.
    rvollfarbe = new QRadioButton(Sprachtext(QStringLiteral("Füllfarbe:")), panelunten);
    rvollfarbe->setObjectName(QStringLiteral("rvollfarbe"));
    rvollfarbe->setChecked(true);
    PanelFarbeVoll = feld("PanelFarbeVoll", 87, 45);
    btnFarbeVoll = knopf("btnFarbeVoll", "...");
    btnFarbeVoll->setToolTip(Sprachtext(QStringLiteral("Farbe der Füllung")));
    auto *z1 = new QHBoxLayout;
    z1->addWidget(rvollfarbe);
    z1->addWidget(PanelFarbeVoll);
    z1->addWidget(btnFarbeVoll);
    z1->addStretch();
    ul->addLayout(z1);

    rfarbverlauf = new QRadioButton(Sprachtext(QStringLiteral("Farbverlauf")), panelunten);
    rfarbverlauf->setObjectName(QStringLiteral("rfarbverlauf"));
    ul->addWidget(rfarbverlauf);
    panelgradient = feld("panelgradient", 212, 32);
    // Kept out of any layout so that SliderChange can set its width freely inside panelgradient.
    gradient = new QWidget(panelgradient);
    gradient->setObjectName(QStringLiteral("gradient"));
    gradient->setGeometry(0, 0, 212, 32);
    ul->addWidget(panelgradient);
    PanelFarbe1 = feld("PanelFarbe1", 40, 24);
    BtnFarbe1 = knopf("BtnFarbe1", "...");
    PanelFarbe2 = feld("PanelFarbe2", 40, 24);
    BtnFarbe2 = knopf("BtnFarbe2", "...");
    for (QPushButton *b : {BtnFarbe1, BtnFarbe2})
        b->setToolTip(Sprachtext(QStringLiteral("Farbe der Füllung")));
    auto *z2 = new QHBoxLayout;
    for (QWidget *w :
         std::initializer_list<QWidget *>{PanelFarbe1, BtnFarbe1, PanelFarbe2, BtnFarbe2})
        z2->addWidget(w);
    z2->addStretch();
    ul->addLayout(z2);
    slider = new QSlider(Qt::Horizontal, panelunten);
    slider->setObjectName(QStringLiteral("slider"));
    slider->setRange(0, 100);
    slider->setTickInterval(10);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setValue(100);
    ul->addWidget(slider);
    btnOK = knopf("btnOK", "&OK");
    btnAbbrechen = knopf("btnAbbrechen", "&Abbrechen");
    auto *z3 = new QHBoxLayout;
    z3->addStretch();
    z3->addWidget(btnOK);
    z3->addWidget(btnAbbrechen);
    ul->addLayout(z3);
    haupt->addWidget(panelunten);

    // Connected last, so the initial values set above do not call handlers.
    connect(btnFarbeVoll, &QPushButton::clicked, this, [this] { btnFarbeVollClick(false); });
    connect(BtnFarbe1, &QPushButton::clicked, this, [this] { btnFarbeVollClick(true); });
    connect(BtnFarbe2, &QPushButton::clicked, this, [this] { BtnFarbe2Click(); });
    connect(rvollfarbe, &QRadioButton::toggled, this, [this] { RadioClick(); });
    connect(rfarbverlauf, &QRadioButton::toggled, this, [this] { RadioClick(); });
    connect(slider, &QSlider::valueChanged, this, [this] { SliderChange(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { setModalResult(1); });
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] { setModalResult(2); });
}

TLabelFarbverlaufEingForm::~TLabelFarbverlaufEingForm()
{
    // The list owns the copy, so the plain pointer is dropped before the list is emptied.
    objekt = nullptr;
    panelobjekt->panel.Elemente.Clear();
}

// Takes both colours from the panels, not from the copy, so callers must update the panels first.
// The ramp fills the gradient widget's whole width; SliderChange decides how wide that is.
void TLabelFarbverlaufEingForm::malePreview()
{
    const uint32_t start = farbeVon(PanelFarbe1), ende = farbeVon(PanelFarbe2);
    gradient->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                           "stop:0 %1, stop:1 %2);")
                                .arg(farbName(start), farbName(ende)));
    panelobjekt->update();
}

void TLabelFarbverlaufEingForm::DatenInForm(const TLabelFarbverlaufEingCtrlRec &rec)
{
    TQvShape *al = rec.al;
    if (!al)
        return;
    TFarbverlaufPanel::Container &c = panelobjekt->panel;
    const double b = al->Rechts().mm() - al->Links().mm();
    // Pixels per mm as the source is shown now: 200 pixels over 50 mm give 4. A shape without
    // width falls back to the scale of a 96 dpi screen.
    c.dpix = b > 0 && al->Width() > 0 ? al->Width() / b : Length::fromMm(1).toDevicePixelsExact(96);
    c.ox = al->Links().mm();
    c.oy = al->Oben().mm();
    // Scale and origin have to be set before this call, because the duplicate is created for this
    // container.
    if (auto kopie = al->Dupliziere(false, 0, 0, &c)) {
        kopie->beimladen = false;
        objekt = c.Elemente.Add(std::move(kopie));
        objekt->SetMarkiert(false);
        // The origin moves to the copy's own corner, and its pixel geometry is then recalculated,
        // which puts it right at the margin.
        c.ox = objekt->Links().mm();
        c.oy = objekt->Oben().mm();
        objekt->SetTopHeightLeftWidth();
    }
    if (al->Farbverlauf)
        rfarbverlauf->setChecked(true);
    setzeFarbe(PanelFarbeVoll, al->Brush.Color);
    setzeFarbe(PanelFarbe1, al->Brush.Color);
    setzeFarbe(PanelFarbe2, al->Brushcolor2);
    slider->setValue(roundHalfEven(al->colorTrenner1));
    // A split of 0 is shown as 100, so the ramp starts at full width. These calls also reach the
    // copy through SliderChange whenever the value changes.
    if (slider->value() == 0)
        slider->setValue(100);
    // The strip behind the ramp carries the second colour and stands for the part past the split.
    setzeFarbe(panelgradient, al->Brushcolor2);
    malePreview();
    PasseVorschauAn();
}

// Must run after DatenInForm has filled the panels, since closeEvent takes these values as the
// unchanged state.
void TLabelFarbverlaufEingForm::FormShow()
{
    m_gezeigt[0] = farbeVon(PanelFarbeVoll);
    m_gezeigt[1] = farbeVon(PanelFarbe1);
    m_gezeigt[2] = farbeVon(PanelFarbe2);
}

void TLabelFarbverlaufEingForm::closeEvent(QCloseEvent *e)
{
    // Escape and the window's close button drop a changed fill only after asking.
    const bool farbenGeaendert = farbeVon(PanelFarbeVoll) != m_gezeigt[0] ||
                                 farbeVon(PanelFarbe1) != m_gezeigt[1] ||
                                 farbeVon(PanelFarbe2) != m_gezeigt[2];
    if (schliessenNachSpeichernFrage(e, farbenGeaendert || qdbase::eingabenGeaendert(*this),
                                     [this] {
                                         // Result 1 is also what the OK button sets, so Execute
                                         // then reads the form just as after OK.
                                         setModalResult(1);
                                         return true;
                                     }))
        TqvForm::closeEvent(e);
}

// Picks the smaller of the two limiting factors; 0 means the copy already fits. At 1000 x 400
// pixels the height asks for 0.75 and the width for 0.5, so 0.5 wins and gives 500 x 200. At 400 x
// 600 the height alone gives 0.5.
void TLabelFarbverlaufEingForm::PasseVorschauAn()
{
    if (!objekt)
        return;
    const int32_t w = objekt->Width(), h = objekt->Height();
    double f = 0;
    if (h > kVorschauMaxHoehe)
        f = double(kVorschauMaxHoehe) / h;
    if ((f == 0 || f > double(kVorschauMaxBreite) / w) && w > kVorschauMaxBreite)
        f = double(kVorschauMaxBreite) / w;
    if (f > 0) {
        // The scale changes, not the mm values; the pixel size has to be recalculated before it is
        // read again below.
        panelobjekt->panel.dpix *= f;
        objekt->SetTopHeightLeftWidth();
    }
    panelobjekt->setFixedSize(objekt->Width() + 2 * kRandObjekt,
                              objekt->Height() + 2 * kRandObjekt);
    // A copy 300 pixels high needs a panel of 320 and a strip of 360, which makes the dialog 360 +
    // 280 = 640 high.
    paneloben->setFixedHeight(panelobjekt->height() + 2 * kRandOben);
    // The dialog only ever grows in width here, so the controls in the lower part keep their room.
    int32_t breite = std::max(width(), panelunten->width());
    if (paneloben->width() < panelobjekt->width() || breite < panelobjekt->width() + 2 * kRandOben)
        breite = std::max(breite, panelobjekt->width() + 2 * kRandOben);
    resize(breite, paneloben->height() + panelunten->height());
    paneloben->setFixedWidth(breite);
    panelobjekt->move((breite - panelobjekt->width()) / 2, kRandOben);
    panelobjekt->update();
}

void TLabelFarbverlaufEingForm::btnFarbeVollClick(bool erste)
{
    // Qt ignores unchecking the checked button of an exclusive pair, so it is the call passing
    // true that makes the switch.
    rfarbverlauf->setChecked(erste);
    rvollfarbe->setChecked(!erste);
    uint32_t c = farbeVon(PanelFarbeVoll);
    if (!FarbDialog()(this, c))
        return;
    // The solid colour and the first gradient colour are kept equal, which is why the dialog can
    // start from PanelFarbeVoll for either button.
    setzeFarbe(PanelFarbeVoll, c);
    setzeFarbe(PanelFarbe1, c);
    if (objekt && ((!erste && rvollfarbe->isChecked()) || (erste && rfarbverlauf->isChecked())))
        objekt->SetBrushColor(c);
    malePreview();
}

void TLabelFarbverlaufEingForm::BtnFarbe2Click()
{
    rfarbverlauf->setChecked(true);
    uint32_t c = farbeVon(PanelFarbe2);
    if (!FarbDialog()(this, c))
        return;
    setzeFarbe(PanelFarbe2, c);
    // The strip behind the ramp must follow the second colour, or the part past the split would
    // show the old one.
    setzeFarbe(panelgradient, c);
    if (objekt)
        objekt->Brushcolor2 = c;
    malePreview();
}

// Runs for both buttons of the pair, so twice per switch; it only reads the current state, which
// makes the repeat harmless.
void TLabelFarbverlaufEingForm::RadioClick()
{
    if (objekt)
        objekt->Farbverlauf = rfarbverlauf->isChecked();
    panelobjekt->update();
}

void TLabelFarbverlaufEingForm::SliderChange()
{
    // The ramp takes the slider's share of the strip: at 25 percent of 212 pixels it is 53 wide,
    // and the other 159 show the second colour.
    gradient->setFixedWidth(
        roundHalfEven(panelgradient->contentsRect().width() * slider->value() / 100.0));
    if (objekt)
        objekt->colorTrenner1 = slider->value();
    panelobjekt->update();
}

void TLabelFarbverlaufEingForm::DatenAusForm(TLabelFarbverlaufEingCtrlRec &rec)
{
    rec.rFarbverlauf_checked = rfarbverlauf->isChecked();
    // The gradient colours are filled in only for a gradient; otherwise the record keeps what it
    // held, which is 0 when called from Execute.
    if (rec.rFarbverlauf_checked) {
        rec.panelFarbe2_color = farbeVon(PanelFarbe2);
        rec.panelFarbe1_color = farbeVon(PanelFarbe1);
    }
    rec.panelfarbevoll_color = farbeVon(PanelFarbeVoll);
    rec.gradientwidth = roundHalfEven(PanelFarbeVoll->width() * slider->value() / 100.0);
    rec.slider_position = slider->value();
    // Reading the form ends the preview. The handlers test this pointer, so it must be null before
    // the copy is destroyed.
    objekt = nullptr;
    panelobjekt->panel.Elemente.Clear();
}

} // namespace qdlabel
