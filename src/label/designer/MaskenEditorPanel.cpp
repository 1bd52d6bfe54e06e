// The editor form's property panel: its controls, the copies between the panel and the state
// owner's records, and the handlers of the panel fields.
#include "base/Sprache.h"
#include "label/designer/DesignerIntern.h"
#include "label/designer/LabelFarbverlaufEing.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/designer/QvLineal.h"
#include "label/designer/UmbruchLayout.h"
#include "label/elements/MaskenEditorRec.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvCircle.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvTextfeld.h"
#include "base/ProgrammFkt.h"
#include "base/LayoutTypen.h"
#include "ui/qvEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace qdlabel::designer {

// Makes a number field owned by parent. maske is the picture mask, and nullptr leaves the field
// without one. The object name matters: bindeVisuFelder finds the control by it, without regard to
// case.
TqvEdit *zahlFeld(QWidget *parent, const char *name, qveditdatatype typ, const char *maske,
                  int laenge)
{
    auto *e = new TqvEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDataType(typ);
    if (maske)
        e->setPictureMask(QString::fromLatin1(maske));
    // Limit and width part here: a laenge of 1 allows one character but still gets the width of
    // three digits, and a laenge of 8 gets the width of seven.
    e->setMaxLength(laenge);
    // Room for the digits it takes, also where the panel is narrow.
    e->setMinimumWidth(
        e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * std::clamp(laenge, 3, 7) + 12);
    return e;
}

// d starts at 0, so the answer is 0 whenever GetValueX leaves it untouched.
double zahlWert(TqvEdit *e)
{
    double d = 0;
    e->GetValueX(d);
    return d;
}

// Copies the style values of r into a set of controls; stilAusForm is the way back. The font is
// searched without regard to case.
void stilInForm(const StilFelder &f, const TMaskenEditorDatenRec &r)
{
    setzeFarbe(f.voll, r.FarbeVoll);
    setzeFarbe(f.umriss, r.FarbeUmriss);
    f.transparent->setChecked(r.Transparent);
    f.stil->setCurrentIndex(r.eStyle);
    int i = f.schrift->findText(r.Schrift, Qt::MatchFixedString);
    if (i < 0 && !r.Schrift.trimmed().isEmpty()) {
        // A font the list does not know (one the program maps onto an installed one) is
        // added in its place, so the box names the element's font and reads it back.
        i = 0;
        // Stops at the first entry that does not sort before the new name, which keeps a sorted
        // list sorted: with Arial, Courier New and Tahoma in the list, Helv goes in at index 2.
        while (i < f.schrift->count() &&
               f.schrift->itemText(i).compare(r.Schrift, Qt::CaseInsensitive) < 0)
            ++i;
        f.schrift->insertItem(i, r.Schrift);
    }
    // i is still negative only for an empty or blank font name; the box then keeps its selection.
    if (i >= 0)
        f.schrift->setCurrentIndex(i);
    f.schrifttyp->setCurrentIndex(schriftStilIndex(r.Schrifttyp));
    f.spezial->setChecked(r.Spezial);
}

// Takes over all the controls without asking whether the user touched them, unlike DatenAusform,
// which copies changed fields only. r may therefore come in with old style values.
void stilAusForm(const StilFelder &f, TMaskenEditorDatenRec &r)
{
    r.FarbeVoll = farbeVon(f.voll);
    r.FarbeUmriss = farbeVon(f.umriss);
    r.FarbeVollWidth = f.voll->width();
    r.Transparent = f.transparent->isChecked();
    r.eStyle = f.stil->currentIndex();
    r.Schrift = f.schrift->currentText();
    schriftStilAusIndex(f.schrifttyp->currentIndex(), r.Schrifttyp);
    r.Spezial = f.spezial->isChecked();
}

// Holds the state owner's change lock for the life of the object. The earlier state is remembered
// and put back instead of simply unlocking, so that locks can nest: an inner one within a locked
// stretch leaves it locked. A null st is accepted and turns both ends into nothing.
AenderungsSperre::AenderungsSperre(TLabelMaskenEditorCtrl *st) : st_(st)
{
    if (!st_)
        return;
    alt_ = st_->ChangeGesperrt();
    st_->SetChangeGesperrt(true);
}

// Runs on every way out of the scope, early returns included. The state owner must outlive the
// object.
AenderungsSperre::~AenderungsSperre()
{
    if (st_)
        st_->SetChangeGesperrt(alt_);
}

// Lets the user choose a colour, starting from the one the swatch shows. When the dialog returns
// false nothing is touched and the result is false. voll tells fill from outline and decides which
// change flag is raised; st may be null, and then only the controls change.
bool waehleSwatchFarbe(QWidget *parent, QWidget *swatch, bool voll, QCheckBox *transparent,
                       TLabelMaskenEditorCtrl *st)
{
    uint32_t f = farbeVon(swatch);
    if (!FarbDialog()(parent, f))
        return false;
    setzeFarbe(swatch, f);
    // A newly chosen fill colour switches transparency off. transparent is used only here, so for
    // an outline it plays no part.
    if (voll)
        transparent->setChecked(false);
    if (st) {
        if (voll)
            st->SetFuellungFarbeChanged(true);
        else
            st->SetUmrissFarbeChanged(true);
    }
    return true;
}

// An empty container with a name, so that everything placed in it can be shown or hidden as one
// control.
QWidget *flaeche(QWidget *parent, const char *name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Gives the text row one fixed height that suits both the single-line and the multi-line panel, so
// that changing between them does not move the rest of the form.
void gibTextzeileRaum(QWidget *textzeile, QWidget *panelText, QWidget *paneltextfeld,
                      QPlainTextEdit *etextfeld)
{
    // Two lines of text have to fit: with a line spacing of 16 and a frame of 1 the editor gets 2
    // * 16 + 2 * 1 + 8 = 42 pixels, or more if the single-line panel is higher. The row is
    // measured afterwards, because the size hint of paneltextfeld depends on this height.
    const int32_t zeile = panelText->sizeHint().height();
    etextfeld->setFixedHeight(std::max(zeile, 2 * etextfeld->fontMetrics().lineSpacing() +
                                                  2 * etextfeld->frameWidth() + 8));
    textzeile->setFixedHeight(std::max(zeile, paneltextfeld->sizeHint().height()));
}

// Makes a tool button with translated caption. hint may be null and then leaves the button without
// a tool tip; umschalter makes it stay down when pressed.
QToolButton *knopf(QWidget *parent, const char *name, const char *text, const char *hint,
                   bool umschalter)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(Sprachtext(QString::fromUtf8(text)));
    if (hint)
        b->setToolTip(Sprachtext(QString::fromUtf8(hint)));
    b->setCheckable(umschalter);
    return b;
}

// The picture of alignment wie (1 left, 2 centred across, 3 right, 4 top, 5 centred down,
// 6 bottom): the line the elements meet and two bars of different length on it.
QIcon ausrichtungsBild(int wie, int g)
{
    QPixmap pm(g, g);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // The transform swaps x and y, so the drawing below is written once for the upright line and
    // serves 4 to 6 as well.
    if (wie > 3) // the same picture turned: the line lies across
        p.setTransform(QTransform(0, 1, 1, 0, 0, 0));
    // Folds 4 to 6 onto the same three places as 1 to 3: 5 gives 1, the middle.
    const int lage = (wie - 1) % 3; // 0 start, 1 middle, 2 end
    const int dick = std::max(3, g / 5);
    // For g = 20 the line lies at 1, 10 or 18. The bars are then 15 and 10 long, 4 thick, and
    // start at 4 and 12 across.
    const int linie = lage == 0 ? 1 : lage == 1 ? g / 2 : g - 2;
    const struct
    {
        int laenge, quer;
    } balken[] = {{g * 3 / 4, g / 5}, {g / 2, g * 3 / 5}};
    for (const auto &b : balken) {
        // A bar starts on the line, is centred on it or ends on it. With g = 20 and the line at
        // 18, the bar of length 15 starts at 18 - 15 + 1 = 4 and its last pixel falls on the line.
        const int von = lage == 0 ? linie : lage == 1 ? linie - b.laenge / 2 : linie - b.laenge + 1;
        p.fillRect(QRect(von, b.quer, b.laenge, dick), QColor(0x4A, 0x7E, 0xBB));
    }
    // Drawn after the bars, so that the line stays visible where they meet it.
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(linie, 0, linie, g - 1);
    // Ended by hand, because the painter would otherwise still be active on the pixmap while it is
    // copied into the icon.
    p.end();
    return QIcon(pm);
}

QLabel *panelLabel(QWidget *parent, const char *name, const char *text)
{
    auto *l = new QLabel(Sprachtext(QString::fromUtf8(text)), parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace qdlabel::designer

namespace qdlabel {

using designer::flaeche;
using designer::knopf;
using designer::panelLabel;
using designer::zahlFeld;
using designer::zahlWert;

using designer::farbe;
using designer::farbeVon;
using designer::setzeFarbe;

namespace {

// Bits of the panel fields in the form's change set.
enum PanelFeld : uint8_t {
    // The values are bit positions and not masks; they go through bit() before they are tested or
    // set. The set is a uint64_t, so positions 0 to 63 are available.
    pfSpezial1,
    pfSpezial2,
    pfSpezial3,
    pfText,
    pfTextfeld,
    pfSGroesse,
    pfDSNummer,
    pfFormat,
    pfLinks,
    pfOben,
    pfBreite,
    pfHoehe,
    pfBreiteProz,
    pfHoeheProz,
    pfWinkel,
    pfLinie,
    pfMPx,
    pfMPy,
    pfFarbeVoll,
    pfFarbeUmriss,
    pfTransparent,
    pfStyle,
    pfSchrift,
    pfSchrifttyp,
    pfCheckSpezial,
    pfCheckSpezial2,
    pfGradient,
    pfFeldindex,
    pfHoriz,
    pfVertikal,
};

// The shift is done in 64 bits, since a plain int would run out at the upper positions. pfText has
// the value 3 and gives 8.
constexpr uint64_t bit(PanelFeld f)
{
    return uint64_t(1) << f;
}

// A number field of the panel, its bit in the change set and its record value.
struct PanelZahl
{
    PanelFeld bit;
    // Pointers to members let one constant table serve any form and record; the control itself is
    // looked up through this at the time of use, so it must have been built by then.
    TqvEdit *TMaskenEditorqd4::*feld;
    double TMaskenEditorDatenRec::*wert;
};
// The edit leaves out a value equal to the last one it wrote, though the user may have typed
// over it since: another value read in between makes it write the value in its own format.
void zeigeZahl(TqvEdit *e, double v)
{
    // To show 5, the field is first given 1, which is read back, and then 5. For 1 itself the
    // detour goes through 0, as it would otherwise meet the same value again. The texts in between
    // send textChanged, so callers need schreibt_ and the change lock set, as in DatenInForm.
    e->setText(v == 1 ? QStringLiteral("0") : QStringLiteral("1"));
    long double zwischen = 0;
    e->GetValueX(zwischen);
    e->SetValue(v);
}

// Both copies, to and from the panel, run this table before the texts and kMassZahlen after them.
const PanelZahl kSpezialZahlen[] = {
    {pfSpezial1, &TMaskenEditorqd4::eSpezial1, &TMaskenEditorDatenRec::eSpezial1},
    {pfSpezial2, &TMaskenEditorqd4::eSpezial2, &TMaskenEditorDatenRec::eSpezial2},
    {pfSpezial3, &TMaskenEditorqd4::eSpezial3, &TMaskenEditorDatenRec::eSpezial3},
};
// Size, position, angle and line, in the order the panel takes them.
const PanelZahl kMassZahlen[] = {
    {pfHoehe, &TMaskenEditorqd4::eHoehe, &TMaskenEditorDatenRec::eHoehe},
    {pfBreite, &TMaskenEditorqd4::ebreite, &TMaskenEditorDatenRec::eBreite},
    {pfOben, &TMaskenEditorqd4::eOben, &TMaskenEditorDatenRec::eOben},
    {pfLinks, &TMaskenEditorqd4::eLinks, &TMaskenEditorDatenRec::eLinks},
    {pfHoeheProz, &TMaskenEditorqd4::eHoeheProz, &TMaskenEditorDatenRec::eHoeheProz},
    {pfBreiteProz, &TMaskenEditorqd4::eBreiteProz, &TMaskenEditorDatenRec::eBreiteProz},
    {pfWinkel, &TMaskenEditorqd4::ewinkel, &TMaskenEditorDatenRec::eWinkel},
    {pfLinie, &TMaskenEditorqd4::eLinie, &TMaskenEditorDatenRec::eLinie},
    {pfMPy, &TMaskenEditorqd4::eMPy, &TMaskenEditorDatenRec::eMPy},
    {pfMPx, &TMaskenEditorqd4::eMPx, &TMaskenEditorDatenRec::eMPx},
};

QWidget *farbFeld(QWidget *parent, const char *name)
{
    QWidget *w = designer::flaeche(parent, name);
    // Without this a plain child widget would not paint its palette colour.
    w->setAutoFillBackground(true);
    w->setFixedSize(40, 18);
    return w;
}

// The gradient strip of the fill swatch from start to end colour, breite pixels wide.
void zeigeVerlauf(QWidget *gradient, uint32_t start, uint32_t ende, int32_t breite)
{
    QPalette pal = gradient->palette();
    QLinearGradient g(0, 0, std::max(1, breite), 0);
    g.setColorAt(0, farbe(start));
    g.setColorAt(1, farbe(ende));
    pal.setBrush(QPalette::Window, QBrush(g));
    gradient->setPalette(pal);
    // The palette is only the picture. The exact colours are kept as properties, from which
    // DatenAusform reads them back.
    gradient->setProperty("start", start);
    gradient->setProperty("ende", ende);
    // Without a split width there is no strip: the swatch shows its own colour.
    gradient->setFixedWidth(std::max(1, breite));
    gradient->setVisible(breite > 0);
    // Keeps the real value, 0 or less included. The widget itself is at least one pixel wide, so
    // its width could not tell that there is no strip.
    gradient->setProperty("breite", breite);
}

// The fill swatch with or without the fill: without, its colour dimmed and no gradient strip.
void zeigeFuellung(QWidget *swatch, QWidget *gradient, bool transparent)
{
    designer::dimmeFarbe(swatch, transparent);
    // Relies on the property that zeigeVerlauf stores; before its first call the property reads as
    // 0 and the strip stays hidden.
    gradient->setVisible(!transparent && gradient->property("breite").toInt() > 0);
}

// The control named like a state field (compared without case).
QWidget *steuerelement(QWidget *wurzel, const QString &name)
{
    // Returns the first match, so two controls whose names differ only in case would be confused.
    // The result is nullptr if no name fits.
    for (QWidget *w : wurzel->findChildren<QWidget *>())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// One field of the control-state record, with its name as text. Of the two member pointers exactly
// one is set: flag for a bool field, text for a string field.
struct VisuFeldName
{
    const char *name;
    bool TMaskenEditorVisuRec::*flag;
    QString TMaskenEditorVisuRec::*text;
};

// The rows come from the record's own field lists, so a field added there gets a row here without
// further work. Which control it drives is then worked out from its name in bindeVisuFelder.
#define QD_VISU_FLAG_NAME(S, F) {#F, &TMaskenEditorVisuRec::F, nullptr},
#define QD_VISU_TEXT_NAME(S, F) {#F, nullptr, &TMaskenEditorVisuRec::F},
const VisuFeldName kVisuFeldNamen[] = {QD_VISU_FLAGS(QD_VISU_FLAG_NAME)
                                           QD_VISU_TEXTE(QD_VISU_TEXT_NAME)};
#undef QD_VISU_FLAG_NAME
#undef QD_VISU_TEXT_NAME

} // namespace

void TMaskenEditorqd4::bauePanel(QWidget *seite1, QWidget *seite2, QWidget *seite3,
                                 QWidget *textzeile)
{
    // Page "Position, Farbe, Schrift"; the boxes of a page break onto a further row where the
    // panel is narrow.
    auto *s1 = new designer::TUmbruchLayout(seite1);
    auto *pos = new QGroupBox(Sprachtext(QStringLiteral(" Position und Größe ")), seite1);
    auto *pl = new QGridLayout(pos);
    eLinks = zahlFeld(pos, "eLinks", dtExtended, "####.#", 7);
    eOben = zahlFeld(pos, "eOben", dtExtended, "####.#", 7);
    ebreite = zahlFeld(pos, "ebreite", dtExtended, "####.#", 7);
    eHoehe = zahlFeld(pos, "eHoehe", dtExtended, "####.#", 7);
    eBreiteProz = zahlFeld(pos, "eBreiteProz", dtExtended, "#####.#", 7);
    eHoeheProz = zahlFeld(pos, "eHoeheProz", dtExtended, "#####.#", 7);
    pl->addWidget(panelLabel(pos, "llinks", "links"), 0, 0);
    pl->addWidget(eLinks, 0, 1);
    pl->addWidget(panelLabel(pos, "llinksmm", "mm"), 0, 2);
    pl->addWidget(panelLabel(pos, "loben", "oben"), 1, 0);
    pl->addWidget(eOben, 1, 1);
    pl->addWidget(panelLabel(pos, "lobenmm", "mm"), 1, 2);
    pl->addWidget(panelLabel(pos, "imgbreite", "↔"), 0, 3);
    pl->addWidget(panelLabel(pos, "lbreite", "Breite"), 0, 4);
    pl->addWidget(ebreite, 0, 5);
    pl->addWidget(panelLabel(pos, "lbreitemm", "mm"), 0, 6);
    pl->addWidget(panelLabel(pos, "imghoehe", "↕"), 1, 3);
    pl->addWidget(panelLabel(pos, "lhoehe", "Höhe"), 1, 4);
    pl->addWidget(eHoehe, 1, 5);
    pl->addWidget(panelLabel(pos, "lhoehemm", "mm"), 1, 6);
    pl->addWidget(eBreiteProz, 0, 7);
    pl->addWidget(panelLabel(pos, "lbreiteproz", "%"), 0, 8);
    pl->addWidget(eHoeheProz, 1, 7);
    pl->addWidget(panelLabel(pos, "lhoeheproz", "%"), 1, 8);
    // Of the two lock buttons one is shown at a time, and the one shown is the state of the lock.
    // The panel starts with it closed.
    btnschlosszu = knopf(pos, "btnschlosszu", "zu");
    btnschlossauf = knopf(pos, "btnschlossauf", "auf");
    btnschlossauf->hide();
    pl->addWidget(btnschlosszu, 0, 9, 2, 1);
    pl->addWidget(btnschlossauf, 0, 10, 2, 1);
    s1->addWidget(pos);

    auto *mitte = new QGroupBox(Sprachtext(QStringLiteral(" Mittelpunkt und Winkel ")), seite2);
    auto *ml = new QGridLayout(mitte);
    eMPx = zahlFeld(mitte, "eMPx", dtExtended, "####.#", 6);
    eMPy = zahlFeld(mitte, "eMPy", dtExtended, "####.#", 6);
    ewinkel = zahlFeld(mitte, "ewinkel", dtExtended, "####.##", 6);
    ml->addWidget(panelLabel(mitte, "lMPx1", "x"), 0, 0);
    ml->addWidget(eMPx, 0, 1);
    ml->addWidget(panelLabel(mitte, "lMPx2", "mm"), 0, 2);
    ml->addWidget(panelLabel(mitte, "lMPy1", "y"), 1, 0);
    ml->addWidget(eMPy, 1, 1);
    ml->addWidget(panelLabel(mitte, "lMPy2", "mm"), 1, 2);
    // Kept in no member; verbindePanel finds the button again by its object name.
    QToolButton *btnWinkel = knopf(mitte, "btnWinkel", "Drehen");
    ml->addWidget(btnWinkel, 2, 0);
    ml->addWidget(ewinkel, 2, 1);

    auto *farben = new QGroupBox(Sprachtext(QStringLiteral(" Linien und Farben ")), seite1);
    farben->setObjectName(QStringLiteral("GroupBoxFarben"));
    auto *fl = new QGridLayout(farben);
    QToolButton *btnFarbeUmriss = knopf(farben, "btnFarbeUmriss", "Stiftfarbe");
    QWidget *umrissRahmen = flaeche(farben, "panelFarbeUmrissUntergrund");
    auto *ur = new QHBoxLayout(umrissRahmen);
    ur->setContentsMargins(1, 1, 1, 1);
    panelFarbeUmriss = farbFeld(umrissRahmen, "panelFarbeUmriss");
    ur->addWidget(panelFarbeUmriss);
    QToolButton *btnFarbeVoll = knopf(farben, "btnFarbeVoll", "Farbe der Füllung");
    QWidget *vollRahmen = flaeche(farben, "panelFarbeVollUntergrund");
    auto *vr = new QHBoxLayout(vollRahmen);
    vr->setContentsMargins(1, 1, 1, 1);
    PanelFarbeVoll = farbFeld(vollRahmen, "PanelFarbeVoll");
    // The strip is a child of the fill swatch and lies over its left part; the swatch's own colour
    // shows to the right of it.
    gradient = farbFeld(PanelFarbeVoll, "gradient");
    gradient->move(0, 0);
    vr->addWidget(PanelFarbeVoll);
    checkTransparent = new QCheckBox(Sprachtext(QStringLiteral("Transparent")), farben);
    checkTransparent->setObjectName(QStringLiteral("checkTransparent"));
    checkTransparent->setToolTip(Sprachtext(QStringLiteral("Objekt transparent auf Hintergrund")));
    checkTransparent->setChecked(true);
    eLinie = zahlFeld(farben, "eLinie", dtExtended, "###.#", 6);
    eStyle = new QComboBox(farben);
    eStyle->setObjectName(QStringLiteral("eStyle"));
    // The index of an entry is the value of eStyle in the record, so the order of these texts is
    // part of the data.
    for (const char *t :
         {"durchgezogen", "Strichlinie", "Punktlinie", "Strich-Punkt", "Keine Linie"})
        eStyle->addItem(Sprachtext(QString::fromUtf8(t)));
    fl->addWidget(btnFarbeUmriss, 0, 0);
    fl->addWidget(umrissRahmen, 0, 1);
    connect(btnFarbeUmriss, &QToolButton::clicked, this, [this] { btnFarbeUmrissClick(); });
    fl->addWidget(panelLabel(farben, "lFarbeVoll", "Füllung"), 1, 0);
    fl->addWidget(btnFarbeVoll, 1, 1);
    connect(btnFarbeVoll, &QToolButton::clicked, this, [this] { btnFarbeVollClick(); });
    fl->addWidget(vollRahmen, 1, 2);
    fl->addWidget(checkTransparent, 1, 3);
    fl->addWidget(panelLabel(farben, "ImgLinie", "—"), 2, 0);
    fl->addWidget(eLinie, 2, 1);
    fl->addWidget(panelLabel(farben, "llinie", "mm"), 2, 2);
    fl->addWidget(eStyle, 2, 3);
    s1->addWidget(farben);

    baueSchriftgruppe(seite1, s1);
    auto *ausrichten = new QGroupBox(Sprachtext(QStringLiteral(" Ausrichten ")), seite2);
    auto *ausrichtenLayout = new QVBoxLayout(ausrichten);
    auto *ausrichtung = new QWidget(ausrichten);
    ausrichtenLayout->addWidget(ausrichtung);
    ausrichtung->setObjectName(QStringLiteral("paneleAusrichtung"));
    auto *al = new QGridLayout(ausrichtung);
    static const char *const kAusrichtung[] = {"links", "horizontal zentriert", "rechts",
                                               "oben",  "vertikal zentriert",   "unten"};
    // Two rows of three: 0 to 2 align across, 3 to 5 down. i + 1 gives the name, the picture and
    // the value for Ausrichtung, so the tool tips must stay in the order ausrichtungsBild uses. i
    // = 4 becomes eausrichtung5, centred down, in row 1 and column 1.
    for (int i = 0; i < 6; ++i) {
        auto *b = new QToolButton(ausrichtung);
        b->setObjectName(QStringLiteral("eausrichtung%1").arg(i + 1));
        b->setToolTip(Sprachtext(QString::fromUtf8(kAusrichtung[i])));
        const int g = std::max(16, b->fontMetrics().height() + 2);
        b->setIcon(designer::ausrichtungsBild(i + 1, g));
        b->setIconSize(QSize(g, g));
        b->setProperty("Tag", i + 1);
        connect(b, &QToolButton::clicked, this, [this, i] {
            if (Ctrl)
                Ctrl->Ausrichtung(i + 1);
        });
        al->addWidget(b, i / 3, i % 3);
    }

    // Page "erweiterte Eigenschaften".
    auto *s2 = new designer::TUmbruchLayout(seite2);
    s2->addWidget(mitte);
    // The frame and the box inside are hidden separately: the field GroupBoxWeitere is bound to
    // the frame, while UpdateVisu hides the box when it has nothing to show. Neither switch
    // overwrites the other.
    QWidget *weitereRahmen = flaeche(seite2, "panelGroupboxweitere");
    auto *wr = new QHBoxLayout(weitereRahmen);
    wr->setContentsMargins(0, 0, 0, 0);
    auto *weitere = new QGroupBox(Sprachtext(QStringLiteral(" weitere ")), weitereRahmen);
    wr->addWidget(weitere);
    auto *wl = new QGridLayout(weitere);
    checkSpezial = new QCheckBox(weitere);
    checkSpezial->setObjectName(QStringLiteral("checkSpezial"));
    CheckSpezial2 = new QCheckBox(weitere);
    CheckSpezial2->setObjectName(QStringLiteral("CheckSpezial2"));
    eSpezial1 = zahlFeld(weitere, "eSpezial1", dtExtended, "####.#", 6);
    eSpezial2 = zahlFeld(weitere, "eSpezial2", dtExtended, "####.#", 8);
    eSpezial3 = zahlFeld(weitere, "eSpezial3", dtExtended, "####.#", 8);
    eDSNummer = zahlFeld(weitere, "eDSNummer", dtInteger, "##", 1);
    eFormat = new TqvEdit(weitere);
    eFormat->setObjectName(QStringLiteral("eFormat"));
    eFormat->setMinimumWidth(eFormat->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8 + 12);
    lFeldindex_ = panelLabel(weitere, "lFeldindex_", "");
    // Two columns of four rows, so that the box fits beside the centre on a narrow panel.
    wl->setVerticalSpacing(2);
    wl->addWidget(checkSpezial, 0, 0, 1, 2);
    wl->addWidget(CheckSpezial2, 1, 0, 1, 2);
    wl->addWidget(lFeldindex_, 2, 0, 1, 2);
    wl->addWidget(panelLabel(weitere, "lSpezial3", ""), 3, 0);
    wl->addWidget(eSpezial3, 3, 1);
    wl->addWidget(panelLabel(weitere, "lFormat", "Format"), 0, 2);
    wl->addWidget(eFormat, 0, 3);
    wl->addWidget(panelLabel(weitere, "lDSNummer", "Nr. der Datenzeile"), 1, 2);
    wl->addWidget(eDSNummer, 1, 3);
    wl->addWidget(panelLabel(weitere, "lSpezial1", ""), 2, 2);
    wl->addWidget(eSpezial1, 2, 3);
    wl->addWidget(panelLabel(weitere, "lSpezial2", ""), 3, 2);
    wl->addWidget(eSpezial2, 3, 3);
    s2->addWidget(weitereRahmen);
    s2->addWidget(ausrichten);
    // The two alignments one above the other, each with its choices in a row.
    QWidget *textAusrichtung = flaeche(seite2, "panelTextausrichtung");
    auto *ausrichtungen = new QVBoxLayout(textAusrichtung);
    ausrichtungen->setContentsMargins(0, 0, 0, 0);
    ausrichtungen->setSpacing(2);
    s2->addWidget(textAusrichtung);
    // Builds one box of radio buttons. The ids count from 0 in the order of texte and are the
    // values exchanged with eHoriz and eVertikal of the record. an is the id checked at the start
    // and must be one of them.
    auto gruppe = [&](const char *name, const char *titel,
                      std::initializer_list<const char *> texte, int an) {
        auto *box = new QGroupBox(Sprachtext(QString::fromUtf8(titel)), textAusrichtung);
        box->setObjectName(QString::fromLatin1(name));
        auto *bl = new QHBoxLayout(box);
        bl->setContentsMargins(6, 2, 6, 2);
        auto *g = new QButtonGroup(box);
        // The box carries the name that bindeVisuFelder searches for. A button group is no widget
        // and would not be found there.
        g->setObjectName(QString::fromLatin1(name) + QStringLiteral("gruppe"));
        int i = 0;
        for (const char *t : texte) {
            auto *r = new QRadioButton(Sprachtext(QString::fromUtf8(t)), box);
            g->addButton(r, i++);
            bl->addWidget(r);
        }
        g->button(an)->setChecked(true);
        ausrichtungen->addWidget(box);
        return g;
    };
    eHoriz_ = gruppe("eHoriz_", " horizontale Ausrichtung ", {"links", "zentriert", "rechts"}, 0);
    eVertikal_ = gruppe("eVertikal_", " vertikale Ausrichtung ", {"oben", "zentriert", "unten"}, 1);
    ausrichtungen->addStretch();
    // Boxes whose every control is hidden for the current element go with them.
    inhaltsGruppen_ = {mitte, weitere, ausrichten, textAusrichtung};

    baueOptionsseite(seite3);
    baueTextpanels(textzeile);
    // Binding and connecting come last: the first looks for finished controls by name, the second
    // needs the members set. Without a state owner at this point, verbindePanel leaves out the
    // connections that depend on it.
    bindeVisuFelder();
    verbindePanel();
}

// The font box of the page "Position, Farbe, Schrift".
void TMaskenEditorqd4::baueSchriftgruppe(QWidget *seite1, QLayout *s1)
{
    auto *schrift = new QGroupBox(Sprachtext(QStringLiteral(" Schrift ")), seite1);
    schrift->setObjectName(QStringLiteral("GroupboxSchrift"));
    auto *sl = new QGridLayout(schrift);
    eSchriftbox = new QComboBox(schrift);
    eSchriftbox->setObjectName(QStringLiteral("eSchriftbox"));
    // The installed families and the names the program maps onto them.
    QStringList schriften = QFontDatabase::families();
    for (const char *n :
         {"Arial", "Tahoma", "MS Sans Serif", "Segoe UI", "Times New Roman", "Courier New"})
        schriften << QString::fromLatin1(n);
    schriften << QFont::substitutions();
    // A name can come from more than one of the three sources, so duplicates are removed after
    // they have been joined.
    schriften.removeDuplicates();
    schriften.sort(Qt::CaseInsensitive);
    eSchriftbox->addItems(schriften);
    eSchrifttyp = new QComboBox(schrift);
    eSchrifttyp->setObjectName(QStringLiteral("eSchrifttyp"));
    // The index is translated to style flags and back by schriftStilIndex and schriftStilAusIndex,
    // so the order has to fit those two functions.
    for (const char *t : {"Standard", "Fett", "Kursiv", "Fett-Kursiv"})
        eSchrifttyp->addItem(Sprachtext(QString::fromUtf8(t)));
    eSGroesse = zahlFeld(schrift, "eSGroesse", dtExtended, "###.#", 5);
    eSGroesse->hide();
    sl->addWidget(eSchriftbox, 0, 0, 1, 3);
    sl->addWidget(eSchrifttyp, 1, 0);
    sl->addWidget(panelLabel(schrift, "lSGroesse", "Größe"), 1, 1);
    sl->addWidget(eSGroesse, 1, 2);
    sl->addWidget(panelLabel(schrift, "lsgroesse2", "mm"), 1, 3);
    s1->addWidget(schrift);
}

// Page "Optionen".
void TMaskenEditorqd4::baueOptionsseite(QWidget *seite3)
{
    auto *s3 = new QGridLayout(seite3);
    static const char *const kOptionen[][3] = {
        {"loptionennur", "btnoptionennur1", "btnoptionennur2"},
        {"loptionennicht", "btnoptionennicht1", "btnoptionennicht2"},
        {"loptionenoptional", "btnoptionenoptional1", "btnoptionenoptional2"},
    };
    static const char *const kOptionTexte[] = {"nur drucken, wenn ...", "nicht drucken, wenn ...",
                                               "optionaler Text"};
    // Two sets of buttons over one handler; the second set is the one shown.
    for (int i = 0; i < 3; ++i) {
        QToolButton *b1 = knopf(seite3, kOptionen[i][1], kOptionTexte[i]);
        QToolButton *b2 = knopf(seite3, kOptionen[i][2], kOptionTexte[i]);
        b1->hide();
        for (QToolButton *b : {b1, b2})
            connect(b, &QToolButton::clicked, this, [this, i] {
                // Row i asks for kind i + 1, thus 1 to 3. The state owner is looked up at the
                // click, so the page can be built before there is one; a click without it does
                // nothing.
                if (TLabelMaskenEditorCtrl *st = Ctrl ? Ctrl->Ctrl : nullptr)
                    st->ZeigeOptionen(*blatt_, uint8_t(i + 1));
            });
        s3->addWidget(b1, i, 0);
        s3->addWidget(b2, i, 1);
        s3->addWidget(panelLabel(seite3, kOptionen[i][0], ""), i, 2);
    }
    s3->setColumnStretch(2, 1);
}

// The text panels.
void TMaskenEditorqd4::baueTextpanels(QWidget *textzeile)
{
    // The single-line and the multi-line panel share this row, and the stretch below keeps them at
    // its top. Both start hidden.
    auto *tz = new QVBoxLayout(textzeile);
    tz->setContentsMargins(0, 0, 0, 0);
    PanelText = flaeche(textzeile, "PanelText");
    auto *ptl = new QHBoxLayout(PanelText);
    ptl->setContentsMargins(4, 0, 4, 0);
    eText = new TqvEdit(PanelText);
    eText->setObjectName(QStringLiteral("eText"));
    ptl->addWidget(eText);
    paneltextfeld = flaeche(textzeile, "paneltextfeld");
    auto *pfl = new QHBoxLayout(paneltextfeld);
    pfl->setContentsMargins(4, 0, 4, 0);
    etextfeld = new QPlainTextEdit(paneltextfeld);
    etextfeld->setObjectName(QStringLiteral("etextfeld"));
    pfl->addWidget(etextfeld);
    tz->addWidget(PanelText);
    tz->addWidget(paneltextfeld);
    tz->addStretch(1);
    designer::gibTextzeileRaum(textzeile, PanelText, paneltextfeld, etextfeld);
    PanelText->hide();
    paneltextfeld->hide();
}

// Which controls each field of the control-state record drives.
void TMaskenEditorqd4::bindeVisuFelder()
{
    // Fields whose control has a different name here, or none. A field that is not listed is
    // searched under its own name.
    static const struct
    {
        const char *von;
        const char *nach; // none: the field has no control here
    } kAndere[] = {
        {"platzhalter", "panelPlatzhalterliste"},
        {"eAusrichtung", "paneleAusrichtung"},
        {"lFeldindex", "lFeldindex_"},
        {"eHoriz", "eHoriz_"},
        {"eVertikal", "eVertikal_"},
        {"GroupBoxWeitere", "panelGroupboxweitere"},
        {"lText", nullptr},
        {"lTextfeld", nullptr},
        {"btnZuweisen", nullptr},
        {"btnOptionen", nullptr},
        {"SpulenUntergrund", nullptr},
        {"SpulenBox", nullptr},
        {"Lineal", nullptr},
        {"StatusZeile", nullptr},
    };
    // Reads control and kind from the ending of the field name: _Picturemask is kind 3, _caption
    // kind 2, _vis kind 1. Other fields keep the default kind and lose their last three
    // characters. The kind decides what UpdateVisu does with the control and whether flag or text
    // is used.
    for (const VisuFeldName &f : kVisuFeldNamen) {
        QString name = QString::fromLatin1(f.name);
        VisuBindung b;
        b.flag = f.flag;
        b.text = f.text;
        if (name.endsWith(QLatin1String("_Picturemask"))) {
            b.art = 3;
            name.chop(12);
        } else if (name.endsWith(QLatin1String("_caption"), Qt::CaseInsensitive)) {
            b.art = 2;
            // UpdateVisu writes captions to labels and check boxes only, so the titles of group
            // boxes stay as they were built.
            if (name.startsWith(QLatin1String("GroupBox")))
                continue;
            name.chop(8);
        } else if (name.endsWith(QLatin1String("_vis"))) {
            b.art = 1;
            name.chop(4);
        } else {
            name.chop(3);
        }
        // Starts with the control of the same name; the table and the special cases below replace
        // the list where needed.
        std::vector<QString> ziele{name};
        for (const auto &a : kAndere)
            if (name == QLatin1String(a.von)) {
                ziele.clear();
                if (a.nach)
                    ziele.push_back(QString::fromLatin1(a.nach));
            }
        // Sign and unit are shown and hidden with the field: eLinie_vis drives three controls.
        // Only visibility spreads this way; other kinds concern the field alone. The field stands
        // first, because GetVisu reads the state back from the first target.
        if (b.art == 1 && name == QLatin1String("eLinie"))
            ziele = {name, QStringLiteral("ImgLinie"), QStringLiteral("llinie")};
        if (b.art == 1 && name == QLatin1String("lSGroesse"))
            ziele = {name, QStringLiteral("lsgroesse2")};
        if (b.art == 1 && name == QLatin1String("lHoeheproz"))
            ziele = {QStringLiteral("lhoeheproz")};
        // A size field's unit goes with it.
        if (b.art == 1 && name == QLatin1String("eBreite"))
            ziele = {name, QStringLiteral("lbreitemm")};
        if (b.art == 1 && name == QLatin1String("eHoehe"))
            ziele = {name, QStringLiteral("lhoehemm")};
        // Only controls that exist by now below pFormMaskeneditor are found; a target without one
        // is left out.
        for (const QString &z : ziele)
            if (QWidget *w = steuerelement(pFormMaskeneditor, z))
                b.ziele.push_back(w);
        // A binding without any target is dropped, so GetVisu may take the first one without
        // asking.
        if (!b.ziele.empty())
            visu_.push_back(std::move(b));
    }
}

// Makes two kinds of connection: those that mark a field in geaendert_, always, and those that act
// on the state owner, only if there is one. The marking comes first, because Qt calls slots in the
// order they were connected: a later slot of the same signal then finds the bit already set.
void TMaskenEditorqd4::verbindePanel()
{
    // Every change that does not come from the state owner's values marks its field.
    auto merke = [this](QObject *o, PanelFeld f) {
        // schreibt_ is read when the signal arrives. While DatenInForm writes the controls it is
        // true, and the field stays unmarked.
        auto markiere = [this, f] {
            if (!schreibt_)
                geaendert_ |= bit(f);
        };
        // The type of the object picks the signal. A button group reports the button going off and
        // the one coming on, which sets the same bit twice and does no harm.
        if (auto *e = qobject_cast<QLineEdit *>(o))
            connect(e, &QLineEdit::textChanged, this, markiere);
        else if (auto *m = qobject_cast<QPlainTextEdit *>(o))
            connect(m, &QPlainTextEdit::textChanged, this, markiere);
        else if (auto *c = qobject_cast<QComboBox *>(o))
            connect(c, &QComboBox::currentIndexChanged, this, markiere);
        else if (auto *k = qobject_cast<QCheckBox *>(o))
            connect(k, &QCheckBox::toggled, this, markiere);
        else if (auto *g = qobject_cast<QButtonGroup *>(o))
            connect(g, &QButtonGroup::idToggled, this, markiere);
    };
    const std::pair<QObject *, PanelFeld> felder[] = {
        {eSpezial1, pfSpezial1},
        {eSpezial2, pfSpezial2},
        {eSpezial3, pfSpezial3},
        {eText, pfText},
        {etextfeld, pfTextfeld},
        {eSGroesse, pfSGroesse},
        {eDSNummer, pfDSNummer},
        {eFormat, pfFormat},
        {eLinks, pfLinks},
        {eOben, pfOben},
        {ebreite, pfBreite},
        {eHoehe, pfHoehe},
        {eBreiteProz, pfBreiteProz},
        {eHoeheProz, pfHoeheProz},
        {ewinkel, pfWinkel},
        {eLinie, pfLinie},
        {eMPx, pfMPx},
        {eMPy, pfMPy},
        {checkTransparent, pfTransparent},
        {eStyle, pfStyle},
        {eSchriftbox, pfSchrift},
        {eSchrifttyp, pfSchrifttyp},
        {checkSpezial, pfCheckSpezial},
        {CheckSpezial2, pfCheckSpezial2},
        {eHoriz_, pfHoriz},
        {eVertikal_, pfVertikal},
    };
    for (const auto &[o, f] : felder)
        merke(o, f);

    TLabelMaskenEditorCtrl *st = Ctrl ? Ctrl->Ctrl : nullptr;
    if (!st)
        return;
    // Linked fields follow each other; applying is left to leaving the field or Enter.
    for (TqvEdit *e : {eLinks, eOben, ebreite, eHoehe, eMPx, eMPy})
        connect(e, &QLineEdit::textChanged, this, [this, e] { feldGeaendert(e); });
    // The percentages follow as they are typed (with the lock closed the other percentage
    // takes the typed text) and again when they are left or confirmed.
    for (TqvEdit *e : {eBreiteProz, eHoeheProz}) {
        // textEdited comes from typing only. The percentages that feldGeaendert writes itself
        // therefore do not lead back here, unlike textChanged of the fields above, where the
        // change lock has to stop them.
        connect(e, &QLineEdit::textEdited, this, [this, e] { feldGeaendert(e); });
        connect(e, &QLineEdit::editingFinished, this, [this, e] { feldGeaendert(e); });
    }
    for (TqvEdit *e :
         {eOben, eLinks, eHoehe, ebreite, eBreiteProz, eHoeheProz, eLinie, eSGroesse, eMPx, eMPy,
          ewinkel, eFormat, eDSNummer, eSpezial1, eSpezial2, eSpezial3, eText})
        e->installEventFilter(this);
    etextfeld->installEventFilter(this);
    for (QWidget *w : {static_cast<QWidget *>(checkTransparent), static_cast<QWidget *>(eStyle)})
        w->installEventFilter(this);
    // Raised by typing only, so that values shown by the program do not count as a change by the
    // user.
    connect(eLinie, &QLineEdit::textEdited, this, [st] { st->SetLinieChanged(true); });
    connect(eSGroesse, &QLineEdit::textEdited, this, [st] { st->SetSchriftGroesseChanged(true); });
    for (TqvEdit *e : {eSpezial1, eSpezial2})
        connect(e, &QLineEdit::textEdited, this, [st] { st->SetSchriftGroesseChanged(true); });
    // activated comes from a choice by the user, not from setCurrentIndex, so showing a record
    // applies nothing. The flag is raised before btnZuweisenClick takes the values over; the font
    // boxes below work alike.
    connect(eStyle, &QComboBox::activated, this, [this, st] {
        if (st->ChangeGesperrt())
            return;
        st->SetLinieStyleChanged(true);
        btnZuweisenClick();
    });
    // toggled also follows setChecked, so the swatch keeps in step with changes made by the
    // program. clicked, used below for applying the value, comes from the user alone.
    connect(checkTransparent, &QCheckBox::toggled, this,
            [this](bool an) { zeigeFuellung(PanelFarbeVoll, gradient, an); });
    // Sets the first look by hand, since the box was checked before the connection existed.
    zeigeFuellung(PanelFarbeVoll, gradient, checkTransparent->isChecked());
    connect(checkTransparent, &QCheckBox::clicked, this, [this, st] {
        if (st->ChangeGesperrt())
            return;
        st->SetTransparentChanged(true);
        btnZuweisenClick();
    });
    connect(eSchriftbox, &QComboBox::activated, this, [this, st] {
        if (st->ChangeGesperrt())
            return;
        st->SetSchriftChanged(true);
        btnZuweisenClick();
    });
    connect(eSchrifttyp, &QComboBox::activated, this, [this, st] {
        if (st->ChangeGesperrt())
            return;
        st->SetSchrifttypChanged(true);
        btnZuweisenClick();
    });
    connect(checkSpezial, &QCheckBox::clicked, this, [this] { checkSpezialClick(); });
    connect(CheckSpezial2, &QCheckBox::clicked, this, [this] { CheckSpezial2Click(); });
    for (QButtonGroup *g : {eHoriz_, eVertikal_})
        connect(g, &QButtonGroup::idClicked, this, [this, st] {
            if (st->ChangeGesperrt())
                return;
            if (auto *tf = dynamic_cast<TqvTextfeld *>(blatt_->Aktelement()))
                tf->UpdateShape(true);
            btnZuweisenClick();
        });
    connect(eText, &QLineEdit::textChanged, this, [this, st] {
        // Two guards: the text lock of the state owner and schreibt_ of the form. Under either the
        // text comes from the program, and passing it on would write it back into the element.
        if (st->TextChangeGesperrt() || schreibt_)
            return;
        // The state owner reads the field through the panel record.
        st->eTextChange(*blatt_);
    });
    // The memo's text goes straight into the current text field as it is typed, not through
    // btnZuweisenClick. That is why the changed mark is set here by hand; no undo step is made for
    // the single keystroke.
    connect(etextfeld, &QPlainTextEdit::textChanged, this, [this, st] {
        if (st->TextChangeGesperrt() || schreibt_)
            return;
        auto *tf = dynamic_cast<TqvTextfeld *>(blatt_->Aktelement());
        if (!tf)
            return;
        // Taken before the fitting, which may move both edges. With the right edge at 50 mm, a
        // text that needs 42 is set back to 50, while one that needs 55 keeps 55.
        const double rechts = tf->Rechts().mm(), unten = tf->Unten().mm();
        tf->Setcaption(designer::memoText(*etextfeld));
        tf->AnpassungCaption();
        // The field grows with its text but never shrinks while it is typed.
        if (tf->Rechts().mm() < rechts)
            tf->SetRechts(Length::fromMm(rechts));
        if (tf->Unten().mm() < unten)
            tf->SetUnten(Length::fromMm(unten));
        // Corners and shape come last, once both edges are final.
        tf->UpdateEcken();
        tf->UpdateShape(true);
        blatt_->SetGeaendertVermerk(true);
        BlattAnsicht->update();
    });
    connect(eSpezial3, &QLineEdit::textChanged, this, [this] { eSpezial3Change(); });
    if (auto *w = findChild<QToolButton *>(QStringLiteral("btnWinkel")))
        connect(w, &QToolButton::clicked, this, [this] { btnWinkelClick(); });
    for (QToolButton *b : {btnschlosszu, btnschlossauf})
        connect(b, &QToolButton::clicked, this, [this] { btnschlossaufClick(); });
}

// ---- copies between panel and record

void TMaskenEditorqd4::DatenInForm(const TMaskenEditorDatenRec &r)
{
    // Copies the record into the panel, in two modes. With zeigeNurUngeaenderte_ off, every field
    // is written and the old change set is dropped. With it on, as ZeigeDaten calls it, fields the
    // user has changed keep both their content and their bit. The writing runs under the change
    // lock and schreibt_, so the signals it causes neither mark fields nor start feldGeaendert.
    qdprogramm::trace(QStringLiteral("TMaskenEditorqd4.DatenInform in"));
    const designer::AenderungsSperre sperre(Ctrl ? Ctrl->Ctrl : nullptr);
    // The earlier value is kept and put back at the end, so that a nested call does not lift the
    // guard for the outer one.
    const bool altSchreibt = std::exchange(schreibt_, true);
    const uint64_t alt = geaendert_;
    // Only the fields the user has not changed meanwhile when called for a refresh.
    auto soll = [this, alt](PanelFeld f) { return !(alt & bit(f)) || !zeigeNurUngeaenderte_; };
    for (const PanelZahl &z : kSpezialZahlen)
        if (soll(z.bit))
            zeigeZahl(this->*z.feld, r.*z.wert);
    // An equal text is not written again, because setText would move the cursor to the end while
    // the user is typing.
    if (soll(pfText) && eText->text() != r.eText)
        eText->setText(r.eText);
    if (soll(pfTextfeld))
        designer::zeigeMemoText(*etextfeld, r.eTextfeld);
    if (soll(pfSGroesse))
        zeigeZahl(eSGroesse, r.eSGroesse);
    if (soll(pfDSNummer))
        eDSNummer->SetValue(r.eDSNummer);
    if (soll(pfFormat))
        eFormat->setText(r.eFormat);
    for (const PanelZahl &z : kMassZahlen)
        if (soll(z.bit))
            zeigeZahl(this->*z.feld, r.*z.wert);
    if (soll(pfFarbeVoll))
        setzeFarbe(PanelFarbeVoll, r.FarbeVoll);
    if (soll(pfGradient))
        zeigeVerlauf(gradient, r.Gradientstartcolor, r.Gradientendcolor, r.gradientwidth);
    if (soll(pfFarbeUmriss))
        setzeFarbe(panelFarbeUmriss, r.FarbeUmriss);
    if (soll(pfTransparent))
        checkTransparent->setChecked(r.Transparent);
    // Has to follow zeigeVerlauf, which shows the strip without regard to transparency. It is also
    // called directly because the check box sends no toggled when its state did not change.
    zeigeFuellung(PanelFarbeVoll, gradient, checkTransparent->isChecked());
    if (soll(pfStyle))
        eStyle->setCurrentIndex(r.eStyle);
    // What the font and style boxes cannot show reads back as they show it.
    uint64_t abweichend = 0;
    if (soll(pfSchrift)) {
        // An unlisted font leaves the selection as it was.
        const int i = eSchriftbox->findText(r.Schrift, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // Unlike stilInForm, this does not add the name to the list. The marked bit makes the next
        // DatenAusform take the font the box shows.
        if (i >= 0)
            eSchriftbox->setCurrentIndex(i);
        else
            abweichend |= bit(pfSchrift);
    }
    if (soll(pfSchrifttyp)) {
        eSchrifttyp->setCurrentIndex(designer::schriftStilIndex(r.Schrifttyp));
        // Style bits other than bold and italic have no entry in the box, so here too the box's
        // own reading is what goes back.
        if (r.Schrifttyp & ~TFontStyles(fsBold | fsItalic))
            abweichend |= bit(pfSchrifttyp);
    }
    if (soll(pfCheckSpezial))
        checkSpezial->setChecked(r.Spezial);
    if (soll(pfCheckSpezial2))
        CheckSpezial2->setChecked(r.Spezial2);
    if (soll(pfFeldindex))
        lFeldindex_->setText(r.Feldindex);
    // An id without a button gives null, and the choice then stays as it was.
    if (soll(pfHoriz))
        if (QAbstractButton *b = eHoriz_->button(r.eHoriz))
            b->setChecked(true);
    if (soll(pfVertikal))
        if (QAbstractButton *b = eVertikal_->button(r.eVertikal))
            b->setChecked(true);
    // A refresh keeps the user's bits, a full write starts from an empty set; the deviating fields
    // are added in both cases.
    geaendert_ = (zeigeNurUngeaenderte_ ? alt : 0) | abweichend;
    schreibt_ = altSchreibt;
    qdprogramm::trace(QStringLiteral("TMaskenEditorqd4.DatenInform out"));
}

// The way back from the panel. Only marked fields are overwritten, so r has to come in holding the
// current values. The width of the fill swatch is the exception and is written each time. The bits
// are not cleared here; btnZuweisenClick does that after the assignment.
void TMaskenEditorqd4::DatenAusform(TMaskenEditorDatenRec &r)
{
    qdprogramm::trace(QStringLiteral("TMaskenEditorqd4.DatenAusform in"));
    // Fields the user left alone keep the state owner's exact values (the masks show them
    // rounded).
    auto neu = [this](PanelFeld f) { return (geaendert_ & bit(f)) != 0; };
    // With the mask ####.#, a value of 12.34 shows rounded to one decimal. As long as nobody edits
    // the field, its bit is clear and the record keeps 12.34.
    for (const PanelZahl &z : kSpezialZahlen)
        if (neu(z.bit))
            r.*z.wert = zahlWert(this->*z.feld);
    if (neu(pfText))
        r.eText = eText->text();
    if (neu(pfTextfeld))
        r.eTextfeld = designer::memoText(*etextfeld);
    if (neu(pfSGroesse))
        r.eSGroesse = zahlWert(eSGroesse);
    // The only whole-number field, so it is read into an integer and stands outside the tables of
    // doubles.
    if (neu(pfDSNummer)) {
        int32_t n = 0;
        eDSNummer->GetValueX(n);
        r.eDSNummer = n;
    }
    if (neu(pfFormat))
        r.eFormat = eFormat->text();
    for (const PanelZahl &z : kMassZahlen)
        if (neu(z.bit))
            r.*z.wert = zahlWert(this->*z.feld);
    if (neu(pfFarbeVoll))
        r.FarbeVoll = farbeVon(PanelFarbeVoll);
    r.FarbeVollWidth = PanelFarbeVoll->width();
    if (neu(pfFarbeUmriss))
        r.FarbeUmriss = farbeVon(panelFarbeUmriss);
    if (neu(pfGradient)) {
        // Read from the properties that zeigeVerlauf stored, since the widget's palette and width
        // do not give the exact values.
        r.Gradientstartcolor = gradient->property("start").toUInt();
        r.Gradientendcolor = gradient->property("ende").toUInt();
        r.gradientwidth = gradient->property("breite").toInt();
    }
    if (neu(pfTransparent))
        r.Transparent = checkTransparent->isChecked();
    if (neu(pfStyle))
        r.eStyle = eStyle->currentIndex();
    if (neu(pfSchrift))
        r.Schrift = eSchriftbox->currentText();
    if (neu(pfSchrifttyp))
        designer::schriftStilAusIndex(eSchrifttyp->currentIndex(), r.Schrifttyp);
    if (neu(pfCheckSpezial))
        r.Spezial = checkSpezial->isChecked();
    if (neu(pfCheckSpezial2))
        r.Spezial2 = CheckSpezial2->isChecked();
    if (neu(pfFeldindex))
        r.Feldindex = lFeldindex_->text();
    if (neu(pfHoriz))
        r.eHoriz = eHoriz_->checkedId();
    if (neu(pfVertikal))
        r.eVertikal = eVertikal_->checkedId();
    qdprogramm::trace(QStringLiteral("TMaskenEditorqd4.DatenAusform out"));
}

// Refreshes the panel from the state owner's record and spares what the user has changed
// meanwhile. The mode is set for this one call only, so a direct call of DatenInForm writes
// everything.
void TMaskenEditorqd4::ZeigeDaten()
{
    if (!Ctrl || !Ctrl->Ctrl)
        return;
    zeigeNurUngeaenderte_ = true;
    DatenInForm(Ctrl->Ctrl->Panel.Daten);
    zeigeNurUngeaenderte_ = false;
}

// Tells whether the panel is wide enough for w. Only the first special check box, the font style
// and the font size with its label are given up on a narrow panel; other controls, and a form
// without a panel, get true.
bool TMaskenEditorqd4::breitGenug(const QWidget *w) const
{
    if (!pFormMaskeneditor)
        return true;
    const designer::SchriftPlatz platz = designer::schriftPlatz(*this, pFormMaskeneditor->width());
    if (w == checkSpezial)
        return platz.spezial;
    if (w == eSchrifttyp || w == eSGroesse || w->objectName() == QLatin1String("lSGroesse"))
        return platz.schrift;
    return true;
}

void TMaskenEditorqd4::ClientResize()
{
    if (!Ctrl || !Ctrl->Ctrl || abbau_)
        return;
    // The width decides through breitGenug which controls may show, so the unchanged record has to
    // be applied again after a resize.
    UpdateVisu(Ctrl->Ctrl->Panel.Visu);
    if (pFormMaskeneditor && pFormMaskeneditor->isVisible())
        Ctrl->Autovorschau();
}

// Applies the record to the bound controls by kind: 0 enables, 1 shows, 2 sets the caption, 3 the
// picture mask. The steps after the loop build on each other: boxes are judged by which controls
// are still shown, and the page height is planned when the boxes are settled.
void TMaskenEditorqd4::UpdateVisu(const TMaskenEditorVisuRec &rec)
{
    // A control is touched only when its state differs.
    for (const VisuBindung &b : visu_)
        for (QWidget *w : b.ziele) {
            switch (b.art) {
            case 0:
                if (w->isEnabled() != rec.*b.flag)
                    w->setEnabled(rec.*b.flag);
                break;
            case 1: {
                // A control shows only if the record wants it and there is room for it.
                const bool zeigen = rec.*b.flag && breitGenug(w);
                // isHidden gives the control's own state. isVisible would be false for all
                // controls on a page that is not in front, and they would be set again on each
                // call. Equality means that the state is the opposite of the wanted one.
                if (w->isHidden() == zeigen)
                    w->setVisible(zeigen);
                break;
            }
            case 2:
                if (auto *l = qobject_cast<QLabel *>(w); l && l->text() != rec.*b.text)
                    l->setText(rec.*b.text);
                else if (auto *c = qobject_cast<QCheckBox *>(w); c && c->text() != rec.*b.text)
                    c->setText(rec.*b.text);
                break;
            default:
                if (auto *e = qobject_cast<TqvEdit *>(w);
                    e && e->PictureMask() != (rec.*b.text).left(255))
                    e->setPictureMask(rec.*b.text);
                break;
            }
        }
    // The font style has no switch of its own: only the form's width hides it.
    if (const bool stil = breitGenug(eSchrifttyp); eSchrifttyp->isHidden() == stil)
        eSchrifttyp->setVisible(stil);
    ZeigeAnsicht(rec.Lineal_vis, rec.StatusZeile_vis);
    // A caption emptied for the element is no entry: a box of only such captions goes too.
    const auto zeigtEtwas = [](QWidget *w) {
        // A label without text and picture counts as nothing; another kind of control counts as
        // soon as it is not hidden itself.
        if (w->isHidden())
            return false;
        auto *l = qobject_cast<QLabel *>(w);
        return !l || !l->text().isEmpty() || !l->pixmap().isNull();
    };
    // Only direct children count, so a box nested in a group counts as a whole. Hiding the group
    // does not change isHidden of its children, which is why a hidden group can come back once one
    // of them is shown again.
    for (QWidget *g : inhaltsGruppen_) {
        bool inhalt = false;
        for (QWidget *w : g->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            inhalt = inhalt || zeigtEtwas(w);
        if (g->isHidden() == inhalt)
            g->setVisible(inhalt);
    }
    // The panel's height already counts every control an element shows; only a longer
    // caption may need more.
    planeSeitenhoehe(true);
}

// The reverse of UpdateVisu: fills a fresh record from what the controls show. A control hidden
// only for lack of width therefore reads as not shown. Picture masks are not read back.
void TMaskenEditorqd4::GetVisu(TMaskenEditorVisuRec &rec)
{
    rec = TMaskenEditorVisuRec{};
    for (const VisuBindung &b : visu_) {
        // The first target stands for all of them; it is the field itself where units and signs go
        // along.
        QWidget *w = b.ziele.front();
        switch (b.art) {
        case 0:
            rec.*b.flag = w->isEnabled();
            break;
        case 1:
            rec.*b.flag = !w->isHidden();
            break;
        case 2:
            if (auto *l = qobject_cast<QLabel *>(w))
                rec.*b.text = l->text();
            else if (auto *c = qobject_cast<QCheckBox *>(w))
                rec.*b.text = c->text();
            break;
        default:
            break;
        }
    }
    rec.Lineal_vis = !LinealOben->isHidden();
    rec.StatusZeile_vis = !Statuszeile->isHidden();
    // The field's mask comes from the record, which carries none yet.
    eSpezial3->setPictureMask(rec.eSpezial3_Picturemask);
}

// ---- handlers

void TMaskenEditorqd4::btnZuweisenClick()
{
    // The handlers of the panel end here. The values go to the current element, the label is
    // marked as changed, an undo step is stored and the panel shows what was taken over. Under the
    // change lock nothing happens, so a caller that has set the lock must release it first.
    TLabelMaskenEditorCtrl *st = Ctrl ? Ctrl->Ctrl : nullptr;
    if (!st || st->ChangeGesperrt())
        return;
    TQvShape *akt = blatt_->Aktelement();
    // These three kinds may be flat, so a height or width of 0 is accepted for them. Without a
    // current element all casts give null, and the check for an area applies.
    const bool ohneFlaeche = dynamic_cast<TQvLinie *>(akt) || dynamic_cast<TQvPolyLinie *>(akt) ||
                             dynamic_cast<TQvHilfsLinie *>(akt);
    // An element that needs an area keeps it.
    if (!ohneFlaeche && (zahlWert(eHoehe) == 0 || zahlWert(ebreite) == 0))
        return;
    st->EigenschaftenAnAktElementZuweisen();
    st->SetGeaendertVermerk(true);
    Ctrl->Saveundo();
    // Cleared before ZeigeDaten, which spares marked fields: with the old bits still set, the
    // panel would keep the typed text instead of the value as it was taken over.
    geaendert_ = 0;
    ZeigeDaten();
}

void TMaskenEditorqd4::btnFarbeUmrissClick()
{
    TLabelMaskenEditorCtrl *st = Ctrl ? Ctrl->Ctrl : nullptr;
    if (!st)
        return;
    // Ends a drawing or rotation in progress before the dialog opens.
    eLinksEnter();
    // A swatch sends no change signal, so the bit is set by hand; without it DatenAusform would
    // leave the new colour out.
    if (designer::waehleSwatchFarbe(this, panelFarbeUmriss, false, checkTransparent, st))
        geaendert_ |= bit(pfFarbeUmriss);
    btnZuweisenClick();
}

// Sets the fill in one of two ways: elements for which HatFarbverlaufDialog holds get the dialog
// for gradients, the others the plain colour dialog. In both cases the result goes to the panel
// with its bits set, and btnZuweisenClick at the end applies the panel.
void TMaskenEditorqd4::btnFarbeVollClick()
{
    TLabelMaskenEditorCtrl *st = Ctrl ? Ctrl->Ctrl : nullptr;
    if (!st)
        return;
    eLinksEnter();
    TQvShape *akt = blatt_->Aktelement();
    if (HatFarbverlaufDialog(akt)) {
        TLabelFarbverlaufEingCtrl c(this, akt);
        if (c.Execute()) {
            checkTransparent->setChecked(false);
            // The element takes the dialog's values directly. Swatch, strip and the three bits
            // must be brought in step below, or the panel would still hold the old fill when it is
            // applied.
            akt->SetBrushColor(c.farbevoll);
            akt->Brushcolor2 = c.Farbe2;
            // The split point counts for a gradient only: OK on a solid fill changes nothing.
            if (c.Farbverlauf)
                akt->colorTrenner1 = c.Slider;
            akt->Farbverlauf = c.Farbverlauf;
            // With a gradient the swatch shows the end colour and the strip runs from Farbe1 to
            // Farbe2. A solid fill uses farbevoll for both ends.
            const uint32_t ende = c.Farbverlauf ? c.Farbe2 : c.farbevoll;
            setzeFarbe(PanelFarbeVoll, ende);
            zeigeVerlauf(gradient, c.Farbverlauf ? c.Farbe1 : c.farbevoll, ende, c.Gradientwidth);
            geaendert_ |= bit(pfFarbeVoll) | bit(pfGradient) | bit(pfTransparent);
        }
        st->SetFuellungFarbeChanged(true);
    } else {
        uint32_t f = farbeVon(PanelFarbeVoll);
        if (FarbDialog()(this, f)) {
            checkTransparent->setChecked(false);
            setzeFarbe(PanelFarbeVoll, f);
            geaendert_ |= bit(pfFarbeVoll) | bit(pfTransparent);
            st->SetFuellungFarbeChanged(true);
            // A plain colour ends an earlier gradient: the second colour becomes the same and the
            // gradient is switched off. Images are left out of this.
            if (akt && !dynamic_cast<TQvImage *>(akt)) {
                akt->Brushcolor2 = f;
                akt->Farbverlauf = false;
            }
        }
    }
    btnZuweisenClick();
    BlattAnsicht->update();
}

// Ends whatever the sheet is in the middle of, so that input in the panel starts from a neutral
// state: an unfinished polyline, a pending new element, a rotation. The colour buttons call it for
// the same purpose. The cursor's guide lines are switched on again at the end.
void TMaskenEditorqd4::eLinksEnter()
{
    TLabelMaskenEditorCtrl *st = Ctrl ? Ctrl->Ctrl : nullptr;
    if (!st)
        return;
    beendePolylinie();
    st->NeuEingabe = eNeuEingabeNichts;
    blatt_->BeendeDrehung();
    ShowPanel(0);
    st->BlattCursor = 0;
    SetzeBlattCursor(0);
    blatt_->CursorHilfslinien(true);
}

// Starts a rotation of the current element. Nothing happens without one or while a rotation is
// already running. Other input is ended first as in eLinksEnter, but the cursor's guide lines go
// off here; eLinksEnter later ends the rotation and brings them back.
void TMaskenEditorqd4::btnWinkelClick()
{
    TLabelMaskenEditorCtrl *st = Ctrl ? Ctrl->Ctrl : nullptr;
    TQvShape *akt = blatt_->Aktelement();
    if (!st || !akt || blatt_->Drehung())
        return;
    st->BlattCursor = 0;
    SetzeBlattCursor(0);
    blatt_->CursorHilfslinien(false);
    beendePolylinie();
    st->NeuEingabe = eNeuEingabeNichts;
    blatt_->StarteDrehung(akt);
    BlattAnsicht->update();
}

// The visible button is the state. isHidden is asked because the lock must read as closed also
// while its page is not in front.
bool TMaskenEditorqd4::SchlossZu() const
{
    return !btnschlosszu->isHidden();
}

void TMaskenEditorqd4::btnschlossaufClick()
{
    // Both lock buttons lead here. The state is read once before the first setVisible, since
    // SchlossZu looks at the very button that changes next.
    const bool zu = SchlossZu();
    btnschlosszu->setVisible(!zu);
    btnschlossauf->setVisible(zu);
    // The state owner's record keeps the lock, so that a refresh does not undo it.
    if (Ctrl && Ctrl->Ctrl) {
        TMaskenEditorVisuRec &v = Ctrl->Ctrl->VisuRec();
        v.btnSchlossZu_vis = !zu;
        v.btnSchlossAuf_vis = zu;
    }
}

// Keeps size, percentage, centre and edge in agreement while one of them is edited. Percentages
// refer to the original size held by the state owner. Nothing is applied to the element here.
void TMaskenEditorqd4::feldGeaendert(TqvEdit *feld)
{
    TLabelMaskenEditorCtrl *st = Ctrl ? Ctrl->Ctrl : nullptr;
    if (!st || st->ChangeGesperrt() || schreibt_)
        return;
    // The fields written below send textChanged, which is connected to this same method; the lock
    // makes those calls return at once.
    st->SetChangeGesperrt(true);
    const double ob = st->get_OrigBreite_(), oh = st->get_OrigHoehe_();
    auto *kreis = dynamic_cast<TqvCircle *>(blatt_->Aktelement());
    const bool istkreis = kreis && kreis->istkreis;
    // Width and height from the percentages, with the centre.
    auto breiteAusProz = [&] {
        // With an original width of 80, a left edge at 10 and 50 percent, the width becomes 40 and
        // the centre x 10 + 20 = 30. A circle takes the same 40 as its height, with percentage and
        // centre y to match.
        const double w = ob * zahlWert(eBreiteProz) / 100;
        ebreite->SetValue(w);
        if (istkreis) {
            eHoehe->SetValue(w);
            eHoeheProz->SetValue(zahlWert(eBreiteProz));
            eMPy->SetValue(zahlWert(eOben) + w / 2);
        }
        eMPx->SetValue(zahlWert(eLinks) + w / 2);
    };
    auto hoeheAusProz = [&] {
        // The same for the height: for a circle it carries width, width percentage and centre x
        // along.
        const double h = oh * zahlWert(eHoeheProz) / 100;
        eHoehe->SetValue(h);
        if (istkreis) {
            ebreite->SetValue(h);
            eBreiteProz->SetValue(zahlWert(eHoeheProz));
            eMPx->SetValue(zahlWert(eLinks) + h / 2);
        }
        eMPy->SetValue(zahlWert(eOben) + h / 2);
    };
    if (designer::mitteFolgt(*this, feld)) {
        // the centre or its edge followed
    } else if (feld == ebreite && ob != 0) {
        // With an original width of 80, a typed 60 gives 75 percent. An original width of 0 would
        // mean dividing by zero; this branch is then skipped, and percentage and centre stay as
        // they are.
        const double w = zahlWert(ebreite);
        eBreiteProz->SetValue(w * 100 / ob);
        if (istkreis) {
            eHoehe->SetValue(w);
            eHoeheProz->SetValue(w * 100 / ob);
            eMPy->SetValue(zahlWert(eOben) + w / 2);
        }
        eMPx->SetValue(zahlWert(eLinks) + w / 2);
    } else if (feld == eHoehe && oh != 0) {
        // Mirrors the branch for the width, with the original height as the divisor that must not
        // be 0.
        const double h = zahlWert(eHoehe);
        eHoeheProz->SetValue(h * 100 / oh);
        if (istkreis) {
            ebreite->SetValue(h);
            eBreiteProz->SetValue(h * 100 / oh);
            eMPx->SetValue(zahlWert(eLinks) + h / 2);
        }
        eMPy->SetValue(zahlWert(eOben) + h / 2);
    } else if (feld == eBreiteProz) {
        // With the lock closed the height keeps the proportion.
        if (SchlossZu())
            eHoeheProz->setText(eBreiteProz->text());
        // With the lock closed both conversions run on the same percentage: an original of 80 by
        // 40 at 50 percent becomes 40 by 20. With it open only the edited side changes, except for
        // a circle.
        breiteAusProz();
        if (SchlossZu())
            hoeheAusProz();
    } else if (feld == eHoeheProz) {
        if (SchlossZu())
            eBreiteProz->setText(eHoeheProz->text());
        hoeheAusProz();
        if (SchlossZu())
            breiteAusProz();
    }
    // Plain false is enough here, because the method is entered only with the lock open.
    st->SetChangeGesperrt(false);
}

void TMaskenEditorqd4::checkSpezialClick()
{
    TLabelMaskenEditorCtrl *st = Ctrl ? Ctrl->Ctrl : nullptr;
    if (!st || st->ChangeGesperrt())
        return;
    st->SetChangeGesperrt(true);
    st->CheckSpezial(*blatt_, checkSpezial->isChecked());
    // Released before btnZuweisenClick, which returns at once while the lock is on. During
    // CheckSpezial it keeps the fields written there from starting feldGeaendert.
    st->SetChangeGesperrt(false);
    btnZuweisenClick();
}

void TMaskenEditorqd4::CheckSpezial2Click()
{
    TLabelMaskenEditorCtrl *st = Ctrl ? Ctrl->Ctrl : nullptr;
    if (!st || st->ChangeGesperrt())
        return;
    // For a circle element, switching the box on makes the width take over the height. The lock
    // keeps feldGeaendert from recalculating the other fields; the assignment follows once it is
    // released. Switching the box off leaves both sizes alone.
    if (CheckSpezial2->isChecked() && dynamic_cast<TqvCircle *>(blatt_->Aktelement())) {
        st->SetChangeGesperrt(true);
        ebreite->setText(eHoehe->text());
        st->SetChangeGesperrt(false);
    }
    btnZuweisenClick();
}

void TMaskenEditorqd4::eSpezial3Change()
{
    TLabelMaskenEditorCtrl *st = Ctrl ? Ctrl->Ctrl : nullptr;
    if (!st || st->ChangeGesperrt())
        return;
    st->SetChangeGesperrt(true);
    if (dynamic_cast<TQvPlatzhalter *>(blatt_->Aktelement())) {
        // For a placeholder the number becomes the format text: 12.4 gives -12-, and 0 or less
        // empties the field. nearbyint rounds halves to the even number by default, so 2.5 gives
        // -2-. The lock does not stop the marking, so eFormat counts as changed and is read back
        // by DatenAusform.
        const double v = zahlWert(eSpezial3);
        eFormat->setText(v > 0 ? QStringLiteral("-%1-").arg(int64_t(std::nearbyint(v)))
                               : QString());
    }
    st->SetChangeGesperrt(false);
}

} // namespace qdlabel
