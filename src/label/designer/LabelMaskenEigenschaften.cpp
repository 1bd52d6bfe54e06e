/*
 * Builds the properties dialog for the label editor's current element and runs it modally. The
 * controller's Execute creates the form, lets the editor controller prepare it, waits for the user
 * and destroys the form again; in between, the controller's transfer methods pass value and
 * control-state records to and from it. Geometry edits recompute their partner fields, style edits
 * raise change flags in the editor controller, and the state of the apply button tells whether
 * something waits to be taken over. The ChangeGesperrt lock in the editor controller is shared by
 * both sides: while it is set, handlers that test it treat a changed field as filled by code, not
 * typed by the user.
 */
#include "label/designer/LabelMaskenEigenschaften.h"
#include "ui/qvBitBtn.h"

#include "base/EingabenMerker.h"
#include "base/Sprache.h"
#include "label/designer/DesignerIntern.h"
#include "label/designer/LabelFarbverlaufEing.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvSpule.h"
#include "label/druck/PrintSS.h"
#include "base/ProgrammFkt.h"
#include "ui/qvEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

namespace qdlabel {

using designer::farbeVon;
using designer::setzeFarbe;
using designer::zahlWert;

namespace eigenschaften {

constexpr auto &zahl = designer::zahlFeld;
constexpr auto &text = designer::panelLabel;

// The 0 set beforehand is the result whenever GetValueX leaves its argument untouched.
int32_t ganz(TqvEdit *e)
{
    int32_t i = 0;
    e->GetValueX(i);
    return i;
}

// Each button's id is its position in the list, so "links", "zentriert", "rechts" become 0, 1, 2.
// Those ids are what the data record stores, so reordering the entries changes the meaning of
// stored values. The title spans three columns, which fits three entries. The returned widget is
// the parent of the buttons and of the group.
QWidget *radiogruppe(QWidget *parent, const char *name, const char *titel,
                     std::initializer_list<const char *> eintraege, QButtonGroup *&gruppe)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    auto *l = new QGridLayout(w);
    l->addWidget(text(w, nullptr, titel), 0, 0, 1, 3);
    gruppe = new QButtonGroup(w);
    int i = 0;
    for (const char *e : eintraege) {
        auto *r = new QRadioButton(Sprachtext(QString::fromUtf8(e)), w);
        gruppe->addButton(r, i);
        l->addWidget(r, 1, i++);
    }
    return w;
}

// An index without a button leaves the present choice as it is; with three entries, 3 or -1
// changes nothing.
void setzeIndex(QButtonGroup *g, int32_t i)
{
    if (QAbstractButton *b = g->button(i))
        b->setChecked(true);
}

} // namespace eigenschaften

using namespace eigenschaften;

// Plots a coil as a dotted helix seen at an angle and returns how many points were drawn, 0 if the
// input gives no usable picture. The coil fills the given height, and its width follows from the
// reference proportions. Example: hoehe 102, breite 101, reference 20 high by 10 wide and 5 turns
// give W = 51, x0 = 25, c = 24 and d = 20 pixels per turn.
int32_t ZeichneSpulenVorschau(QPainter &p, int32_t breite, int32_t hoehe, double origHoehe,
                              double origBreite, double windungen, double winkel1, double winkel2)
{
    // A zero or negative reference size has no proportions to draw.
    if (!(origHoehe > 0) || !(origBreite > 0) || !(windungen > 0) || hoehe <= 2)
        return 0;
    const double r = origHoehe / origBreite;
    const double wd = std::trunc(hoehe / r);
    // Written as a negated comparison so that a NaN is rejected as well. The upper limit has to be
    // tested before the conversion to int32_t, which is undefined for values out of range.
    if (!(wd > 2) || wd > 1e6)
        return 0;
    const int32_t W = int32_t(wd);
    // Centres the coil horizontally. x0 turns negative when the coil is wider than the box; points
    // left of the edge are then skipped in the loop.
    const int32_t x0 = (breite - W) / 2, y0 = 0;
    // Radius in whole pixels, with one pixel of margin on either side of the coil.
    const int32_t c = (W - 2) / 2;
    // Both angles arrive in degrees, while std::cos expects radians.
    const double a1 = winkel1 * 2 * std::numbers::pi / 360;
    const double a2 = winkel2 * 2 * std::numbers::pi / 360;
    const double d = (hoehe - 2) / windungen;
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    p.setCompositionMode(QPainter::CompositionMode_Source);
    int32_t n = 0;
    // Fifty steps per pixel of height keep the dots close enough to look like a line. The 64-bit
    // product avoids an overflow for large heights.
    for (int64_t k = 0; k < int64_t(50) * hoehe; ++k) {
        // q counts the turns made so far, and its fractional part gives the angle within the
        // current turn. With d = 20, step 1500 gives q = 1.5 and t = pi.
        const double q = k / (50 * d);
        const double t = (q - std::floor(q)) * 2 * std::numbers::pi;
        // The cosine term swings the point by the radius, and winkel1 mixes in the sine. At 90
        // degrees the sine part vanishes and the swing stays at c; towards 0 or 180 degrees it
        // grows to about 1.41 times c. In the example, step 1500 with t = pi lands on x = -24 + 25
        // + 25 = 26.
        const int32_t x =
            roundHalfEven(c * std::cos(t) - std::cos(a1) * c * std::sin(t)) + W / 2 + x0;
        // k / 50 moves down one pixel every fifty steps, and winkel2 decides how far each turn
        // swings above and below that line. At 90 degrees the swing is gone and the coil looks
        // like a flat zigzag; step 1500 then lies at y = 30.
        const int32_t y = roundHalfEven(k / 50.0 + std::cos(a2) * c * std::sin(t)) + y0;
        // Points past the right or bottom edge are still passed to the painter and counted, so the
        // result is a measure of the plotting, not of the visible pixels.
        if (x >= 0 && y >= 0) {
            p.drawPoint(x, y);
            ++n;
        }
    }
    return n;
}

// ---------------------------------------------------------------- form

TLabelMaskenEigenschaftenForm::TLabelMaskenEigenschaftenForm(QWidget *aowner,
                                                             TLabelMaskenEigenschaftenCtrl *ctrl,
                                                             uint8_t tabnr)
    : TqvForm(aowner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      Ctrl(ctrl)
{
    setObjectName(QStringLiteral("LabelMaskenEigenschaftenForm"));
    setWindowTitle(Sprachtext(QStringLiteral("Eigenschaften")));
    setProperty("HelpContext", 300010022);
    // baue has to come first because verbinde connects the widgets it creates. It also means that
    // the starting values set in baue trigger none of the handlers.
    baue(tabnr);
    verbinde();
}

TLabelMaskenEigenschaftenForm::~TLabelMaskenEigenschaftenForm() = default;

// Null when there is no controller or the controller has no editor controller, so test the result
// before dereferencing it.
TLabelMaskenEditorCtrl *TLabelMaskenEigenschaftenForm::me() const
{
    return Ctrl ? Ctrl->MECtrl : nullptr;
}

// Creates both tabs and the button row. Every widget gets a Qt parent and is deleted with it, so
// the member pointers own nothing. Control states that depend on the element come later through
// UpdateVisu.
void TLabelMaskenEigenschaftenForm::baue(uint8_t tabnr)
{
    auto *aussen = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    aussen->addWidget(PageControl1);

    // "&Position,Farbe"
    auto *s1 = new QWidget(PageControl1);
    auto *g1 = new QGridLayout(s1);
    eLinks = zahl(s1, "eLinks", dtReal, "###.##", 6);
    eOben = zahl(s1, "eOben", dtReal, "###.##", 6);
    ebreite = zahl(s1, "ebreite", dtReal, "###.##", 6);
    eHoehe = zahl(s1, "eHoehe", dtReal, "###.##", 6);
    eBreiteProz = zahl(s1, "eBreiteProz", dtReal, "####.##", 7);
    eHoeheProz = zahl(s1, "eHoeheProz", dtReal, "####.##", 7);
    eMPx = zahl(s1, "eMPx", dtReal, "###.##", 6);
    eMPy = zahl(s1, "eMPy", dtReal, "###.##", 6);
    eWinkel = zahl(s1, "eWinkel", dtReal, "###.##", 6);
    eLinie = zahl(s1, "eLinie", dtReal, "#.##", 4);
    // z is the current grid row. The calls on a line run from left to right, and the z++ stands in
    // the last call of a row, so "x:" and "y:" share row 0 and "Breite" starts row 1. A new row
    // needs the same pattern or widgets land on top of each other.
    int z = 0;
    g1->addWidget(text(s1, nullptr, "x:"), z, 0), g1->addWidget(eLinks, z, 1);
    g1->addWidget(text(s1, nullptr, "y:"), z, 2), g1->addWidget(eOben, z++, 3);
    g1->addWidget(text(s1, nullptr, "Breite"), z, 0), g1->addWidget(ebreite, z, 1);
    g1->addWidget(text(s1, nullptr, "% :"), z, 2), g1->addWidget(eBreiteProz, z++, 3);
    g1->addWidget(text(s1, nullptr, "Höhe"), z, 0), g1->addWidget(eHoehe, z, 1);
    g1->addWidget(text(s1, nullptr, "% :"), z, 2), g1->addWidget(eHoeheProz, z++, 3);
    g1->addWidget(text(s1, nullptr, "Mitte x"), z, 0), g1->addWidget(eMPx, z, 1);
    g1->addWidget(text(s1, nullptr, "Mitte y"), z, 2), g1->addWidget(eMPy, z++, 3);
    g1->addWidget(text(s1, nullptr, "Winkel"), z, 0), g1->addWidget(eWinkel, z++, 1);
    g1->addWidget(text(s1, nullptr, "Stärke:"), z, 0), g1->addWidget(eLinie, z, 1);
    eStyle = new QComboBox(s1);
    eStyle->setObjectName(QStringLiteral("eStyle"));
    for (const char *s :
         {"durchgezogen", "Strichlinie", "Punktlinie", "Strich-Punkt", "Keine Linie"})
        eStyle->addItem(Sprachtext(QString::fromUtf8(s)));
    g1->addWidget(eStyle, z++, 2, 1, 2);
    // Puts a colour button and its swatch into one container, so that UpdateVisu can hide the pair
    // through the container alone. It captures z by reference and takes up one full row per call.
    auto farbfeld = [&](const char *unter, const char *swatch, const char *knopf, const char *t,
                        QWidget *&u, QWidget *&sw, QPushButton *&b) {
        u = new QWidget(s1);
        u->setObjectName(QString::fromLatin1(unter));
        auto *h = new QHBoxLayout(u);
        h->setContentsMargins(0, 0, 0, 0);
        b = new QPushButton(Sprachtext(QString::fromUtf8(t)), u);
        b->setObjectName(QString::fromLatin1(knopf));
        sw = new QWidget(u);
        sw->setObjectName(QString::fromLatin1(swatch));
        // A plain child widget does not fill its own background by default; without this the
        // swatch would show what lies behind it.
        sw->setAutoFillBackground(true);
        sw->setFixedSize(40, 20);
        h->addWidget(b);
        h->addWidget(sw);
        g1->addWidget(u, z++, 0, 1, 4);
    };
    farbfeld("panelFarbeUmrissUntergrund", "panelFarbeUmriss", "btnFarbeUmriss",
             "Linien-/Schriftfarbe:", panelFarbeUmrissUntergrund, panelFarbeUmriss, btnFarbeUmriss);
    setzeFarbe(panelFarbeUmriss, 0);
    farbfeld("PanelFarbeVollUmtergrund", "PanelFarbeVoll", "btnFarbeVoll",
             "Füllfarbe:", PanelFarbeVollUmtergrund, PanelFarbeVoll, btnFarbeVoll);
    checkTransparent = new QCheckBox(Sprachtext(QStringLiteral("Transparent")), s1);
    checkTransparent->setObjectName(QStringLiteral("checkTransparent"));
    checkTransparent->setChecked(true);
    g1->addWidget(checkTransparent, z++, 0, 1, 4);
    PageControl1->addTab(s1, Sprachtext(QStringLiteral("&Position,Farbe")));

    // "&Erweitert"
    auto *s2 = new QWidget(PageControl1);
    auto *g2 = new QGridLayout(s2);
    // The second tab has its own grid, so row counting starts again.
    z = 0;
    eSchriftBox = new QComboBox(s2);
    eSchriftBox->setObjectName(QStringLiteral("eSchriftBox"));
    QStringList fonts;
    qdprint::oPrintSS().getFontsTS(&fonts);
    // Duplicates are compared with regard to case, so "Abc" and "ABC" both stay in the list.
    // SetSchrift searches without regard to case and then finds one of them.
    fonts.removeDuplicates();
    fonts.sort(Qt::CaseInsensitive);
    eSchriftBox->addItems(fonts);
    g2->addWidget(text(s2, nullptr, "Schriftart:"), z, 0), g2->addWidget(eSchriftBox, z++, 1, 1, 3);
    eSGroesse = zahl(s2, "eSGroesse", dtReal, "##.##", 5);
    lsgroesse = text(s2, "lsgroesse", "Schriftgröße:");
    g2->addWidget(lsgroesse, z, 0), g2->addWidget(eSGroesse, z, 1);
    eSchrifttyp = new QComboBox(s2);
    eSchrifttyp->setObjectName(QStringLiteral("eSchrifttyp"));
    for (const char *s : {"Standard", "Fett", "Kursiv", "Fett-Kursiv"})
        eSchrifttyp->addItem(Sprachtext(QString::fromUtf8(s)));
    g2->addWidget(eSchrifttyp, z++, 2, 1, 2);
    checkSpezial = new QCheckBox(s2);
    checkSpezial->setObjectName(QStringLiteral("checkSpezial"));
    CheckSpezial2 = new QCheckBox(s2);
    CheckSpezial2->setObjectName(QStringLiteral("CheckSpezial2"));
    // Stays hidden and disabled, since bindungen has no entry for this box. Its check mark still
    // carries Spezial2 from DatenInForm to DatenAusform.
    CheckSpezial2->hide();
    CheckSpezial2->setEnabled(false);
    g2->addWidget(checkSpezial, z, 0, 1, 2), g2->addWidget(CheckSpezial2, z++, 2, 1, 2);
    // The three captions start empty because their meaning depends on the element; UpdateVisu
    // supplies them, along with the caption of checkSpezial and, if given, another input mask for
    // eSpezial3.
    lSpezial1 = text(s2, "lSpezial1", "");
    lSpezial2 = text(s2, "lSpezial2", "");
    lSpezial3 = text(s2, "lSpezial3", "");
    eSpezial1 = zahl(s2, "eSpezial1", dtReal, "###.##", 6);
    eSpezial2 = zahl(s2, "eSpezial2", dtReal, "###.####", 8);
    eSpezial3 = zahl(s2, "eSpezial3", dtReal, "###.####", 8);
    g2->addWidget(lSpezial1, z, 0), g2->addWidget(eSpezial1, z++, 1);
    g2->addWidget(lSpezial2, z, 0), g2->addWidget(eSpezial2, z++, 1);
    g2->addWidget(lSpezial3, z, 0), g2->addWidget(eSpezial3, z++, 1);
    // eHoriz is the surrounding widget and serves for showing and enabling; eHoriz_ is the button
    // group and holds the value. The vertical pair works the same way.
    eHoriz = radiogruppe(s2, "eHoriz", "horizontale Ausrichtung", {"links", "zentriert", "rechts"},
                         eHoriz_);
    eVertikal = radiogruppe(s2, "eVertikal", "vertikale Ausrichtung",
                            {"oben", "zentriert", "unten"}, eVertikal_);
    g2->addWidget(eHoriz, z++, 0, 1, 4);
    g2->addWidget(eVertikal, z++, 0, 1, 4);
    lFormat = text(s2, "lFormat", "Format");
    eFormat = new TqvEdit(s2);
    eFormat->setObjectName(QStringLiteral("eFormat"));
    g2->addWidget(lFormat, z, 0), g2->addWidget(eFormat, z++, 1, 1, 3);
    lDSNummer = text(s2, "lDSNummer", "lfd. Datensatz-Nr.");
    eDSNummer = zahl(s2, "eDSNummer", dtLongint, "#", 1);
    g2->addWidget(lDSNummer, z, 0), g2->addWidget(eDSNummer, z++, 1);
    lText = text(s2, "lText", "Text");
    eText = new TqvEdit(s2);
    eText->setObjectName(QStringLiteral("eText"));
    g2->addWidget(lText, z, 0), g2->addWidget(eText, z++, 1, 1, 3);
    lTextfeld = text(s2, "lTextfeld", "Text");
    etextfeld = new QPlainTextEdit(s2);
    etextfeld->setObjectName(QStringLiteral("etextfeld"));
    etextfeld->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    etextfeld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g2->addWidget(lTextfeld, z, 0), g2->addWidget(etextfeld, z++, 1, 1, 3);
    // Put in no layout cell and hidden at first. The label doubles as storage: DatenInForm writes
    // the field index into its text and DatenAusform reads it back from there.
    lFeldindex = text(s2, "lFeldindex", "");
    lFeldindex->hide();
    Spulenuntergrund = new QWidget(s2);
    Spulenuntergrund->setObjectName(QStringLiteral("Spulenuntergrund"));
    Spulenuntergrund->setAutoFillBackground(true);
    setzeFarbe(Spulenuntergrund, 0xFFFFFF);
    auto *sl = new QVBoxLayout(Spulenuntergrund);
    Spulenbox = new QWidget(Spulenuntergrund);
    Spulenbox->setObjectName(QStringLiteral("Spulenbox"));
    Spulenbox->setMinimumSize(80, 80);
    // The box is a bare QWidget with no paint code of its own; eventFilter catches its paint event
    // and draws the coil.
    Spulenbox->installEventFilter(this);
    sl->addWidget(Spulenbox);
    // Placed last because z now equals the number of rows used, which lets the preview column span
    // the full height of the tab.
    g2->addWidget(Spulenuntergrund, 0, 4, z, 1);
    PageControl1->addTab(s2, Sprachtext(QStringLiteral("&Erweitert")));
    // Tab number 2 opens "Erweitert"; any other value opens the first tab.
    PageControl1->setCurrentIndex(tabnr == 2 ? 1 : 0);

    auto *knoepfe = new QHBoxLayout;
    auto knopf = [&](const char *name, const char *t) {
        auto *b = new QPushButton(Sprachtext(QString::fromUtf8(t)), this);
        b->setObjectName(QString::fromLatin1(name));
        knoepfe->addWidget(b);
        return b;
    };
    btnOK = knopf("btnOK", "OK");
    btnAbbruch = knopf("btnAbbruch", "Abbrechen");
    btnZuweisen = knopf("btnZuweisen", "Übernehmen");
    BitBtn1 = knopf("BitBtn1", "Hilfe");
    aussen->addLayout(knoepfe);
}

// Routes edits by kind. Geometry fields go to feldGeaendert, which recalculates their partners;
// line, font and size fields raise a change flag in the editor controller; text, format, number
// and alignment go straight to the check of the apply buttons.
void TLabelMaskenEigenschaftenForm::verbinde()
{
    connect(btnZuweisen, &QPushButton::clicked, this, [this] { btnZuweisenClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // Cancel assigns nothing, but it does not take back what "Übernehmen" has already written to
    // the element.
    connect(btnAbbruch, &QPushButton::clicked, this, [this] { setModalResult(mrCancel); });
    connect(BitBtn1, &QPushButton::clicked, this, [] {
        qdprogramm::trace(QStringLiteral("TLabelMaskenEigenschaftenForm.Hilfe"));
        TqvBitBtn::HilfeOeffnen(0);
    });
    connect(btnFarbeUmriss, &QPushButton::clicked, this, [this] { btnFarbeClick(false); });
    connect(btnFarbeVoll, &QPushButton::clicked, this, [this] { btnFarbeClick(true); });
    // textChanged also fires when code sets the text, which is why feldGeaendert must test and set
    // the lock.
    for (TqvEdit *e : {eBreiteProz, eHoeheProz, ebreite, eHoehe, eLinks, eOben, eMPx, eMPy})
        connect(e, &QLineEdit::textChanged, this, [this, e] { feldGeaendert(e); });
    // Wraps a setter of the editor controller into a slot that reports a change only while the
    // lock is off. The slot takes no arguments, so it fits signals that carry a text as well as
    // those that carry an index.
    auto flagge = [this](auto setter) {
        return [this, setter] {
            TLabelMaskenEditorCtrl *m = me();
            if (m && !m->ChangeGesperrt())
                (m->*setter)(true);
        };
    };
    connect(eLinie, &QLineEdit::textChanged, this,
            flagge(&TLabelMaskenEditorCtrl::SetLinieChanged));
    connect(eStyle, &QComboBox::currentIndexChanged, this,
            flagge(&TLabelMaskenEditorCtrl::SetLinieStyleChanged));
    connect(eSchriftBox, &QComboBox::currentIndexChanged, this,
            flagge(&TLabelMaskenEditorCtrl::SetSchriftChanged));
    connect(eSchrifttyp, &QComboBox::currentIndexChanged, this,
            flagge(&TLabelMaskenEditorCtrl::SetSchrifttypChanged));
    // The three special values share the change flag of the font size.
    for (TqvEdit *e : {eSGroesse, eSpezial1, eSpezial2, eSpezial3})
        connect(e, &QLineEdit::textChanged, this,
                flagge(&TLabelMaskenEditorCtrl::SetSchriftGroesseChanged));
    // toggled fires for changes by code too, so the swatch is dimmed correctly after DatenInForm.
    // The clicked handler below reacts to the user alone and is therefore the one that records a
    // change.
    connect(checkTransparent, &QCheckBox::toggled, this,
            [this](bool an) { designer::dimmeFarbe(PanelFarbeVoll, an); });
    // The box was checked in baue before any connection existed, so the first dimming has to be
    // done by hand.
    designer::dimmeFarbe(PanelFarbeVoll, checkTransparent->isChecked());
    connect(checkTransparent, &QCheckBox::clicked, this, [this] {
        TLabelMaskenEditorCtrl *m = me();
        if (m && !m->ChangeGesperrt()) {
            m->SetTransparentChanged(true);
            CheckUebernahme();
        }
    });
    auto wennFrei = [this] {
        TLabelMaskenEditorCtrl *m = me();
        if (m && !m->ChangeGesperrt())
            CheckUebernahme();
    };
    connect(eText, &QLineEdit::textChanged, this, wennFrei);
    connect(etextfeld, &QPlainTextEdit::textChanged, this, wennFrei);
    // No lock test here: filling eFormat or eDSNummer from DatenInForm also runs the check. That
    // check reads the width and height, which DatenInForm has filled by then.
    auto immer = [this] { CheckUebernahme(); };
    connect(eFormat, &QLineEdit::textChanged, this, immer);
    connect(eDSNummer, &QLineEdit::textChanged, this, immer);
    connect(eHoriz_, &QButtonGroup::idClicked, this, immer);
    connect(eVertikal_, &QButtonGroup::idClicked, this, immer);
    connect(CheckSpezial2, &QCheckBox::clicked, this, immer);
    connect(checkSpezial, &QCheckBox::clicked, this, [this] { checkSpezialClick(); });
}

// Keeps size, percentage and centre in step after the user edits one of them. The lock is set
// around the recalculation because each SetValue can fire textChanged again and would otherwise
// call this method for the partner fields. A new branch must not return before the lock is
// released, or later edits would be ignored.
void TLabelMaskenEigenschaftenForm::feldGeaendert(TqvEdit *feld)
{
    TLabelMaskenEditorCtrl *m = me();
    if (!m || m->ChangeGesperrt())
        return;
    m->SetChangeGesperrt(true);
    // The percentages refer to these reference sizes, not to the size currently in the fields.
    const double ob = m->get_OrigBreite_(), oh = m->get_OrigHoehe_();
    if (feld == eBreiteProz || feld == eHoeheProz) {
        const bool b = feld == eBreiteProz;
        double proz = zahlWert(feld);
        if (proz == 0) {
            // A percentage of 0 is not taken: it stands for the reference size.
            proz = 100;
            // The field is rewritten as well, so that it agrees with the size calculated from it.
            feld->SetValue(proz);
        }
        TqvEdit *groesse = b ? ebreite : eHoehe;
        // The size has to be written before the centre, which reads it back from the field. With a
        // reference width of 40, 150 percent gives 60; with x at 10 the centre moves to 10 + 60 /
        // 2 = 40.
        groesse->SetValue((b ? ob : oh) * proz / 100);
        if (b)
            eMPx->SetValue(zahlWert(eLinks) + zahlWert(ebreite) / 2);
        else
            eMPy->SetValue(zahlWert(eOben) + zahlWert(eHoehe) / 2);
    } else if (feld == ebreite) {
        // A reference width of 0 would mean a division by zero, so centre and percentage are then
        // left alone. Otherwise, with a reference of 40 and x at 10, a typed width of 30 gives a
        // centre of 25 and 75 percent.
        if (ob != 0) {
            eMPx->SetValue(zahlWert(eLinks) + zahlWert(ebreite) / 2);
            eBreiteProz->SetValue(zahlWert(ebreite) * 100 / ob);
        }
    } else if (feld == eHoehe) {
        if (oh != 0) {
            eMPy->SetValue(zahlWert(eOben) + zahlWert(eHoehe) / 2);
            eHoeheProz->SetValue(zahlWert(eHoehe) * 100 / oh);
        }
    } else {
        // Reached by the position and centre fields, eLinks, eOben, eMPx and eMPy.
        designer::mitteFolgt(*this, feld);
    }
    m->SetChangeGesperrt(false);
    // Called after the lock is released and the partner fields are up to date, so the check sees
    // the final sizes.
    CheckUebernahme();
}

// Enables "Übernehmen" and "OK" unless a side is 0 on an element that needs an area. Lines,
// polylines and guide lines may have a side of 0: 30 by 0 is accepted for a TQvLinie and refused
// for other shapes. Without an element the casts yield null, so a side of 0 is refused too.
// Handlers call this after an edit, which makes the enabled apply button also the sign of pending
// changes.
void TLabelMaskenEigenschaftenForm::CheckUebernahme()
{
    bool an = true;
    if (zahlWert(eHoehe) == 0 || zahlWert(ebreite) == 0) {
        TQvShape *o = me() ? me()->GetObjekt() : nullptr;
        an = dynamic_cast<TQvLinie *>(o) || dynamic_cast<TQvPolyLinie *>(o) ||
             dynamic_cast<TQvHilfsLinie *>(o);
    }
    btnZuweisen->setEnabled(an);
    btnZuweisen->setDefault(an);
    btnOK->setEnabled(an);
}

// Applies the values and leaves the dialog open. Disabling the button and clearing the colour flag
// mark everything as taken over, so closing afterwards asks nothing.
void TLabelMaskenEigenschaftenForm::btnZuweisenClick()
{
    if (TLabelMaskenEditorCtrl *m = me())
        m->EigenschaftenAnAktElementZuweisen();
    btnZuweisen->setEnabled(false);
    m_farbeGewaehlt = false;
}

// btnOK both applies the values and ends the dialog, while btnZuweisen only applies them.
QAbstractButton *TLabelMaskenEigenschaftenForm::uebernahmeKnopf() const
{
    return btnOK;
}

// The enabled button alone is not enough, since UpdateVisu and an abandoned colour choice can
// enable it without any edit. A chosen colour sits in a swatch and not in an input field, so it
// has its own flag. If the button is disabled, for instance because of a forbidden size of 0,
// nothing counts as lost.
bool TLabelMaskenEigenschaftenForm::verlassenVerwirftEingaben()
{
    return btnZuweisen->isEnabled() && (m_farbeGewaehlt || qdbase::eingabenGeaendert(*this));
}

void TLabelMaskenEigenschaftenForm::closeEvent(QCloseEvent *e)
{
    // Escape and the window's close button drop values not applied yet only after asking.
    if (schliessenNachSpeichernFrage(e, verlassenVerwirftEingaben(), [this] {
            // Saving from the question takes the same path as the OK button, including the modal
            // result that makes Execute return true.
            btnOKClick();
            return false;
        }))
        TqvForm::closeEvent(e);
}

void TLabelMaskenEigenschaftenForm::btnOKClick()
{
    btnZuweisenClick();
    setModalResult(mrOk);
}

// voll selects the fill colour, otherwise the line and font colour is edited. The flag is raised
// only if the helper reports a choice, whereas the apply button is enabled in either case.
void TLabelMaskenEigenschaftenForm::btnFarbeClick(bool voll)
{
    if (designer::waehleSwatchFarbe(this, voll ? PanelFarbeVoll : panelFarbeUmriss, voll,
                                    checkTransparent, me()))
        m_farbeGewaehlt = true;
    btnZuweisen->setEnabled(true);
}

// The box means something different per element. On a coil each click turns the second viewing
// angle by half a circle, whatever the check mark shows; on a placeholder a set mark locks both
// alignment groups. The lock keeps the change to eSpezial3 from being reported as typed input.
void TLabelMaskenEigenschaftenForm::checkSpezialClick()
{
    TLabelMaskenEditorCtrl *m = me();
    if (!m || m->ChangeGesperrt())
        return;
    m->SetChangeGesperrt(true);
    TQvShape *o = m->GetObjekt();
    if (dynamic_cast<TQvSpule *>(o)) {
        const double w = zahlWert(eSpezial3);
        // 30 becomes 210 and 210 becomes 30, so a second click restores the angle. Half a circle
        // reverses the sign of its cosine, which tilts the windings of the preview the other way.
        eSpezial3->SetValue(w < 180 ? w + 180 : w - 180);
    } else if (dynamic_cast<TQvPlatzhalter *>(o)) {
        const bool frei = !checkSpezial->isChecked();
        eHoriz->setEnabled(frei);
        eVertikal->setEnabled(frei);
    }
    m->SetChangeGesperrt(false);
    CheckUebernahme();
}

// The comparison ignores case. A font missing from the list leaves the current selection
// unchanged.
void TLabelMaskenEigenschaftenForm::SetSchrift(const QString &s)
{
    const int i = eSchriftBox->findText(s, Qt::MatchFixedString);
    if (i >= 0)
        eSchriftBox->setCurrentIndex(i);
}

// The style byte is translated to a list position by a designer helper and back by its partner in
// getSchrifttyp, so the order of the entries added in baue must not change on its own.
void TLabelMaskenEigenschaftenForm::setSchrifttyp(uint8_t t)
{
    eSchrifttyp->setCurrentIndex(designer::schriftStilIndex(t));
}

void TLabelMaskenEigenschaftenForm::getSchrifttyp(uint8_t &t) const
{
    designer::schriftStilAusIndex(eSchrifttyp->currentIndex(), t);
}

namespace {

using EigenschaftenZahl = designer::ZahlFeld<TLabelMaskenEigenschaftenForm>;
using EF = TLabelMaskenEigenschaftenForm;
using ER = TMaskenEditorDatenRec;
// The place, size and line fields, in the order they are filled.
constexpr EigenschaftenZahl kEigenschaftenMass[] = {{&EF::eLinks, &ER::eLinks},
                                                    {&EF::eOben, &ER::eOben},
                                                    {&EF::ebreite, &ER::eBreite},
                                                    {&EF::eHoehe, &ER::eHoehe},
                                                    {&EF::eBreiteProz, &ER::eBreiteProz},
                                                    {&EF::eHoeheProz, &ER::eHoeheProz},
                                                    {&EF::eMPx, &ER::eMPx},
                                                    {&EF::eMPy, &ER::eMPy},
                                                    {&EF::eWinkel, &ER::eWinkel},
                                                    {&EF::eLinie, &ER::eLinie}};

} // namespace

// One bundle for filling and reading, so both directions use the same controls. The values are
// matched by position, which makes their order part of the contract with StilFelder.
designer::StilFelder TLabelMaskenEigenschaftenForm::stilFelder() const
{
    return {panelFarbeUmriss, PanelFarbeVoll, checkTransparent, eStyle,
            eSchriftBox,      eSchrifttyp,    checkSpezial};
}

void TLabelMaskenEigenschaftenForm::DatenInForm(const TMaskenEditorDatenRec &r)
{
    // Held until the end of the function. Without the lock, filling eBreiteProz would recalculate
    // ebreite and overwrite the width just taken from the record, and the change flags would be
    // raised with no edit by the user.
    const designer::AenderungsSperre sperre(me());
    designer::zahlenInForm(*this, kEigenschaftenMass, r);
    designer::stilInForm(stilFelder(), r);
    eSGroesse->SetValue(r.eSGroesse);
    CheckSpezial2->setChecked(r.Spezial2);
    eSpezial1->SetValue(r.eSpezial1);
    eSpezial2->SetValue(r.eSpezial2);
    eSpezial3->SetValue(r.eSpezial3);
    setzeIndex(eHoriz_, r.eHoriz);
    setzeIndex(eVertikal_, r.eVertikal);
    eFormat->setText(r.eFormat);
    eDSNummer->SetValue(r.eDSNummer);
    eText->setText(r.eText);
    designer::zeigeMemoText(*etextfeld, r.eTextfeld);
    lFeldindex->setText(r.Feldindex);
    // update only schedules the repaint, so the preview is drawn later from the fields filled
    // above.
    Spulenbox->update();
}

// Reads the controls back into the record, using the same tables and helpers as DatenInForm. A
// value added to one method needs its counterpart in the other.
void TLabelMaskenEigenschaftenForm::DatenAusform(TMaskenEditorDatenRec &r)
{
    designer::zahlenAusForm(*this, kEigenschaftenMass, r);
    designer::stilAusForm(stilFelder(), r);
    r.eSGroesse = zahlWert(eSGroesse);
    r.Spezial2 = CheckSpezial2->isChecked();
    r.eSpezial1 = zahlWert(eSpezial1);
    r.eSpezial2 = zahlWert(eSpezial2);
    r.eSpezial3 = zahlWert(eSpezial3);
    // checkedId is -1 while no button is chosen; the record then gets 0, the first entry.
    r.eHoriz = eHoriz_->checkedId() < 0 ? 0 : eHoriz_->checkedId();
    r.eVertikal = eVertikal_->checkedId() < 0 ? 0 : eVertikal_->checkedId();
    r.eFormat = eFormat->text();
    r.eDSNummer = ganz(eDSNummer);
    r.eText = eText->text();
    r.eTextfeld = designer::memoText(*etextfeld);
    r.Feldindex = lFeldindex->text();
    // Lets the preview catch up with typed turns and angles whenever the values are fetched.
    Spulenbox->update();
}

namespace eigenschaften {

// One flag of the control-state record and the controls it drives.
struct Bindung
{
    // Pointer to the member of the record, so one loop can read or write any flag.
    bool TMaskenEditorVisuRec::*flag;
    // True if the flag controls visibility, false if it controls the enabled state.
    bool sichtbar;
    // Must hold at least one widget, because GetVisu reads the state from the first.
    std::vector<QWidget *> ziele;
};

// The one table behind UpdateVisu and GetVisu, which keeps both directions in agreement. It copies
// the form's widget pointers on each call, so it is usable only after baue. A control with both an
// "_en" and a "_vis" flag appears twice.
std::vector<Bindung> bindungen(TLabelMaskenEigenschaftenForm &f)
{
    using R = TMaskenEditorVisuRec;
    return {
        {&R::eWinkel_en, false, {f.eWinkel}},
        {&R::eDSNummer_en, false, {f.eDSNummer}},
        {&R::eVertikal_en, false, {f.eVertikal}},
        {&R::eHoriz_en, false, {f.eHoriz}},
        {&R::eFormat_en, false, {f.eFormat}},
        {&R::eMPx_en, false, {f.eMPx}},
        {&R::eMPy_en, false, {f.eMPy}},
        {&R::CheckTransparent_en, false, {f.checkTransparent}},
        {&R::eStyle_en, false, {f.eStyle}},
        {&R::btnFarbeVoll_en, false, {f.btnFarbeVoll}},
        {&R::btnFarbeUmriss_en, false, {f.btnFarbeUmriss}},
        {&R::eLinie_en, false, {f.eLinie}},
        {&R::eHoeheproz_en, false, {f.eHoeheProz}},
        {&R::eBreiteProz_en, false, {f.eBreiteProz}},
        {&R::eHoehe_en, false, {f.eHoehe}},
        {&R::eBreite_en, false, {f.ebreite}},
        {&R::eOben_en, false, {f.eOben}},
        {&R::eLinks_en, false, {f.eLinks}},
        {&R::btnZuweisen_en, false, {f.btnZuweisen}},
        {&R::eSchriftbox_en, false, {f.eSchriftBox}},
        {&R::eSchrifttyp_en, false, {f.eSchrifttyp}},
        {&R::eSGroesse_en, false, {f.eSGroesse}},
        {&R::CheckSpezial_en, false, {f.checkSpezial}},
        {&R::eSpezial1_en, false, {f.eSpezial1}},
        {&R::eSpezial2_en, false, {f.eSpezial2}},
        {&R::eSpezial3_en, false, {f.eSpezial3}},
        {&R::lFeldindex_vis, true, {f.lFeldindex}},
        {&R::eDSNummer_vis, true, {f.eDSNummer}},
        {&R::lDSNummer_vis, true, {f.lDSNummer}},
        {&R::eVertikal_vis, true, {f.eVertikal}},
        {&R::eHoriz_vis, true, {f.eHoriz}},
        {&R::eFormat_vis, true, {f.eFormat}},
        {&R::lFormat_vis, true, {f.lFormat}},
        {&R::eStyle_vis, true, {f.eStyle}},
        {&R::btnFarbeVoll_vis, true, {f.btnFarbeVoll}},
        {&R::panelFarbeVollUntergrund_vis, true, {f.PanelFarbeVollUmtergrund}},
        {&R::btnFarbeUmriss_vis, true, {f.btnFarbeUmriss}},
        {&R::panelFarbeUmrissUntergrund_vis, true, {f.panelFarbeUmrissUntergrund}},
        {&R::eLinie_vis, true, {f.eLinie}},
        {&R::eHoeheproz_vis, true, {f.eHoeheProz}},
        {&R::eBreiteProz_vis, true, {f.eBreiteProz}},
        {&R::eBreite_vis, true, {f.ebreite}},
        {&R::eHoehe_vis, true, {f.eHoehe}},
        {&R::eSGroesse_vis, true, {f.eSGroesse}},
        {&R::lSGroesse_vis, true, {f.lsgroesse}},
        {&R::eSpezial1_vis, true, {f.eSpezial1}},
        {&R::eSpezial2_vis, true, {f.eSpezial2}},
        {&R::eSpezial3_vis, true, {f.eSpezial3}},
        {&R::lSpezial1_vis, true, {f.lSpezial1}},
        {&R::lSpezial2_vis, true, {f.lSpezial2}},
        {&R::lSpezial3_vis, true, {f.lSpezial3}},
        {&R::CheckSpezial_vis, true, {f.checkSpezial}},
        {&R::SpulenUntergrund_vis, true, {f.Spulenuntergrund}},
        {&R::SpulenBox_vis, true, {f.Spulenbox}},
        {&R::lText_vis, true, {f.lText}},
        {&R::eText_vis, true, {f.eText}},
        {&R::lTextfeld_vis, true, {f.lTextfeld}},
        {&R::eTextfeld_vis, true, {f.etextfeld}},
    };
}

} // namespace eigenschaften

// Applies the control states and captions but touches only what differs, which spares needless
// layout and repaint work.
void TLabelMaskenEigenschaftenForm::UpdateVisu(const TMaskenEditorVisuRec &r)
{
    for (const Bindung &b : bindungen(*this))
        for (QWidget *w : b.ziele) {
            const bool v = r.*b.flag;
            if (b.sichtbar) {
                // isHidden is asked rather than isVisible, since a widget on the tab at the back,
                // or in a form not shown yet, is not visible even though nobody has hidden it.
                // Equality means a mismatch here: hidden although v asks for it, or shown although
                // v does not.
                if (w->isHidden() == v)
                    w->setVisible(v);
            } else if (w->isEnabled() != v) {
                w->setEnabled(v);
            }
        }
    if (checkSpezial->text() != r.CheckSpezial_caption)
        checkSpezial->setText(r.CheckSpezial_caption);
    if (lSpezial1->text() != r.lSpezial1_caption)
        lSpezial1->setText(r.lSpezial1_caption);
    if (lSpezial2->text() != r.lSpezial2_caption)
        lSpezial2->setText(r.lSpezial2_caption);
    if (lSpezial3->text() != r.lSpezial3_caption)
        lSpezial3->setText(r.lSpezial3_caption);
    // An empty mask keeps the one in use; a new one is cut to 255 characters.
    if (!r.eSpezial3_Picturemask.isEmpty() && eSpezial3->PictureMask() != r.eSpezial3_Picturemask)
        eSpezial3->setPictureMask(r.eSpezial3_Picturemask.left(255));
}

// Counterpart of UpdateVisu. The record is reset first, so nothing the caller left in it survives.
void TLabelMaskenEigenschaftenForm::GetVisu(TMaskenEditorVisuRec &r)
{
    r = TMaskenEditorVisuRec{};
    for (const Bindung &b : bindungen(*this)) {
        QWidget *w = b.ziele.front();
        r.*b.flag = b.sichtbar ? !w->isHidden() : w->isEnabled();
    }
    r.CheckSpezial_caption = checkSpezial->text();
    r.lSpezial1_caption = lSpezial1->text();
    r.lSpezial2_caption = lSpezial2->text();
    r.lSpezial3_caption = lSpezial3->text();
    r.eSpezial3_Picturemask = eSpezial3->PictureMask();
}

// Uses the element's reference proportions, not the size typed on the first tab, together with the
// turns and the two angles from the special fields. SpulenPixel keeps the point count and is 0 if
// the element is no coil.
void TLabelMaskenEigenschaftenForm::SpulenboxPaint(QPainter &p)
{
    SpulenPixel = 0;
    TLabelMaskenEditorCtrl *m = me();
    if (!m || !dynamic_cast<TQvSpule *>(m->GetObjekt()))
        return;
    SpulenPixel = ZeichneSpulenVorschau(
        p, Spulenbox->width(), Spulenbox->height(), m->get_OrigHoehe_(), m->get_OrigBreite_(),
        zahlWert(eSpezial1), zahlWert(eSpezial2), zahlWert(eSpezial3));
}

// Painting on the widget is allowed here because the filter runs while its paint event is being
// delivered. Returning true ends the handling of the event; other events go on to the base class.
bool TLabelMaskenEigenschaftenForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == Spulenbox && e->type() == QEvent::Paint) {
        QPainter p(Spulenbox);
        SpulenboxPaint(p);
        return true;
    }
    return TqvForm::eventFilter(o, e);
}

// ---------------------------------------------------------------- controller

TLabelMaskenEigenschaftenCtrl::TLabelMaskenEigenschaftenCtrl(QWidget *owner,
                                                             TLabelMaskenEditorCtrl *ctrl,
                                                             uint8_t tab)
    : aowner(owner), tabnr(tab), MECtrl(ctrl)
{
}

TLabelMaskenEigenschaftenCtrl::~TLabelMaskenEigenschaftenCtrl() = default;

// Returns true only if the dialog ended with mrOk. The form exists just for the length of this
// call.
bool TLabelMaskenEigenschaftenCtrl::Execute()
{
    qdprogramm::trace(QStringLiteral("TLabelMaskenEigenschaftenCtrl.Execute in"));
    bool ok = false;
    LabelMaskenEigenschaftenForm =
        std::make_unique<TLabelMaskenEigenschaftenForm>(aowner, this, tabnr);
    try {
        if (MECtrl) {
            // The form must already exist at this point, since the transfer methods below do
            // nothing without it.
            MECtrl->InitVisu();
            MECtrl->AktElementInEigenschaften();
        }
        ok = LabelMaskenEigenschaftenForm->ShowTransparentModal() == mrOk;
        // btnOKClick has already assigned the values once while the dialog was open. This pass has
        // to run before the reset below, as the fields are gone afterwards.
        if (ok && MECtrl)
            MECtrl->EigenschaftenAnAktElementZuweisen();
    } catch (const std::exception &e) {
        // Ends the dialog like a cancel; values taken before stay.
        qdprogramm::trace(QStringLiteral("TLabelMaskenEigenschaftenCtrl.Execute: ") +
                          QString::fromLocal8Bit(e.what()));
        ok = false;
    }
    LabelMaskenEigenschaftenForm.reset();
    qdprogramm::trace(QStringLiteral("TLabelMaskenEigenschaftenCtrl.Execute out"));
    return ok;
}

// Without an open form the call is dropped silently; UpdateVisu behaves the same way.
void TLabelMaskenEigenschaftenCtrl::DatenInForm(const TMaskenEditorDatenRec &aRec)
{
    if (LabelMaskenEigenschaftenForm)
        LabelMaskenEigenschaftenForm->DatenInForm(aRec);
}

void TLabelMaskenEigenschaftenCtrl::UpdateVisu(const TMaskenEditorVisuRec &aRec)
{
    if (LabelMaskenEigenschaftenForm)
        LabelMaskenEigenschaftenForm->UpdateVisu(aRec);
}

void TLabelMaskenEigenschaftenCtrl::DatenAusform(TMaskenEditorDatenRec &arec)
{
    // Without an open form the caller receives a record of default values instead of its old
    // contents. GetVisu follows the same rule.
    arec = TMaskenEditorDatenRec{};
    if (LabelMaskenEigenschaftenForm)
        LabelMaskenEigenschaftenForm->DatenAusform(arec);
}

void TLabelMaskenEigenschaftenCtrl::GetVisu(TMaskenEditorVisuRec &aRec)
{
    aRec = TMaskenEditorVisuRec{};
    if (LabelMaskenEigenschaftenForm)
        LabelMaskenEigenschaftenForm->GetVisu(aRec);
}

} // namespace qdlabel
