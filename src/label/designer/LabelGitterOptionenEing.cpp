/*
 * Edits the label designer's options: grid, ruler, crosshair, sheet alignment for test prints,
 * start behaviour and placeholder handling. Execute works on a copy of the controller's record
 * ERec, which DatenInForm shows in the controls and DatenAusForm reads back after OK. Only then
 * does the copy replace ERec, so a cancelled dialog changes nothing. The colour is held in a
 * member of the form rather than in a control, and closeEvent therefore compares it separately
 * when it looks for changes.
 */
#include "label/designer/LabelGitterOptionenEing.h"

#include "label/designer/DesignerIntern.h"

#include "base/EingabenMerker.h"
#include "base/Sprache.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace qdlabel {

namespace {

// Sets the size of the text array, the range of button ids and the upper limit applied in
// DatenInForm, so a new mode needs a new text as well.
constexpr int kGitterStartModi = 3;

// The record holds its flags as bytes; this keeps them at exactly 0 or 1.
uint8_t alsByte(bool b)
{
    return b ? 1 : 0;
}

} // namespace

TLabelGitterOptionenEingCtrl::TLabelGitterOptionenEingCtrl(QWidget *aowner_) : aowner(aowner_) {}

TLabelGitterOptionenEingCtrl::~TLabelGitterOptionenEingCtrl() = default;

bool TLabelGitterOptionenEingCtrl::Execute()
{
    TLabelGitterOptionenEingForm form(aowner, this);
    // Starting from the current record matters: DatenAusForm leaves the spacing alone when the
    // input is unusable, and the old value then survives from this copy.
    TLabelGitterOptionenEingCtrlRec R = ERec;
    form.DatenInForm(R);
    const bool ok = form.ShowTransparentModal(nullptr) == 1;
    if (ok) {
        form.DatenAusForm(R);
        ERec = R;
    }
    return ok;
}

// Builds the controls with usable defaults; the record's values arrive later through DatenInForm.
// The controller is kept as a plain pointer and has to outlive the form, which holds in Execute
// because the form is a local variable there.
TLabelGitterOptionenEingForm::TLabelGitterOptionenEingForm(QWidget *aowner,
                                                           TLabelGitterOptionenEingCtrl *Ctrl_)
    : TqvForm(aowner, Qt::Dialog), Ctrl(Ctrl_)
{
    setObjectName(QStringLiteral("LabelGitterOptionenEingForm"));
    setWindowTitle(QStringLiteral("Optionen"));
    auto *haupt = new QVBoxLayout(this);
    const auto box = [this](const char *name, const QString &text) {
        auto *c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    auto *lGitter = new QLabel(QStringLiteral("Gitterabstand"), this);
    lGitter->setObjectName(QStringLiteral("lGitter"));
    eAbstand = new QLineEdit(QStringLiteral("0"), this);
    eAbstand->setObjectName(QStringLiteral("eAbstand"));
    eAbstand->setMaxLength(5);
    eGitter = box("eGitter", QStringLiteral("Gitter sichtbar"));
    eGitterAus = box("eGitterAus", QStringLiteral("am Gitter ausrichten"));
    eLineal = box("eLineal", QStringLiteral("Lineal sichtbar"));
    eFadenkreuz = box("eFadenkreuz", QStringLiteral("Fadenkreuz sichtbar"));
    auto *gitter = new QGridLayout;
    gitter->addWidget(eGitter, 0, 0);
    gitter->addWidget(lGitter, 0, 1);
    gitter->addWidget(eAbstand, 0, 2);
    gitter->addWidget(eGitterAus, 1, 0);
    gitter->addWidget(eLineal, 2, 0);
    gitter->addWidget(eFadenkreuz, 3, 0);
    haupt->addLayout(gitter);

    // Background colour row; this build shows the auto-number row instead.
    auto *farbZeile = new QHBoxLayout;
    auto *lf = new QLabel(QStringLiteral("Hintergrundfarbe:"), this);
    lf->setObjectName(QStringLiteral("lFarbeVoll"));
    lFarbeVoll = lf;
    PanelFarbeVollUntergrund = new QWidget(this);
    PanelFarbeVollUntergrund->setObjectName(QStringLiteral("PanelFarbeVollUntergrund"));
    PanelFarbeVoll = new QWidget(PanelFarbeVollUntergrund);
    PanelFarbeVoll->setObjectName(QStringLiteral("PanelFarbeVoll"));
    PanelFarbeVoll->setAutoFillBackground(true);
    btnFarbeVoll = new QPushButton(QStringLiteral("..."), this);
    btnFarbeVoll->setObjectName(QStringLiteral("btnFarbeVoll"));
    btnFarbeVoll->setToolTip(QStringLiteral("Farbe der Füllung"));
    farbZeile->addWidget(lFarbeVoll);
    farbZeile->addWidget(PanelFarbeVollUntergrund);
    farbZeile->addWidget(btnFarbeVoll);
    haupt->addLayout(farbZeile);
    connect(btnFarbeVoll, &QPushButton::clicked, this, [this] { btnFarbeVollClick(); });

    auto *lBlatt = new QLabel(QStringLiteral("Blattausrichtung bei Probedruck"), this);
    lBlatt->setObjectName(QStringLiteral("lBlattausrichtung1"));
    haupt->addWidget(lBlatt);
    auto *Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The horizontal choices sit in this inner panel and the vertical ones in the outer, so the
    // two sets have different parents.
    auto *Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    const auto radio = [](QWidget *p, const char *name, const QString &text) {
        auto *r = new QRadioButton(text, p);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    eAusrLinks = radio(Panel2, "eAusrLinks", QStringLiteral("linksbündig"));
    eAusrHZentriert = radio(Panel2, "eAusrHZentriert", QStringLiteral("horiz.zentriert"));
    eAusrRechts = radio(Panel2, "eAusrRechts", QStringLiteral("rechtsbündig"));
    eAusrOben = radio(Panel1, "eAusrOben", QStringLiteral("oben"));
    eAusrVZentriert = radio(Panel1, "eAusrVZentriert", QStringLiteral("vert.zentriert"));
    eAusrUnten = radio(Panel1, "eAusrUnten", QStringLiteral("unten"));
    auto *h = new QHBoxLayout(Panel2);
    for (QRadioButton *r : {eAusrLinks, eAusrHZentriert, eAusrRechts})
        h->addWidget(r);
    auto *v = new QVBoxLayout(Panel1);
    v->addWidget(Panel2);
    for (QRadioButton *r : {eAusrOben, eAusrVZentriert, eAusrUnten})
        v->addWidget(r);
    haupt->addWidget(Panel1);
    // Each triple is one exclusive choice.
    auto *horiz = new QButtonGroup(this);
    auto *vert = new QButtonGroup(this);
    for (QRadioButton *r : {eAusrLinks, eAusrHZentriert, eAusrRechts})
        horiz->addButton(r);
    for (QRadioButton *r : {eAusrOben, eAusrVZentriert, eAusrUnten})
        vert->addButton(r);
    // A default in each group matters: if the record has no flag set for a group, the group would
    // otherwise stay empty and DatenAusForm would write three zeros.
    eAusrLinks->setChecked(true);
    eAusrOben->setChecked(true);

    auto *start = new QGroupBox(QStringLiteral("Bei Start des Maskeneditors:"), this);
    start->setObjectName(QStringLiteral("radioMEAbfrageBeiStart"));
    auto *sl = new QVBoxLayout(start);
    radioMEAbfrageBeiStart = new QButtonGroup(this);
    const QString modi[kGitterStartModi] = {QStringLiteral("Abfragefenster"),
                                            QStringLiteral("immer aktuelles Label aufrufen"),
                                            QStringLiteral("immer Auswahl aufrufen")};
    for (int i = 0; i < kGitterStartModi; ++i) {
        auto *r = new QRadioButton(modi[i], start);
        r->setObjectName(QStringLiteral("radioMEAbfrageBeiStart%1").arg(i));
        // The id is the number stored in the record, so changing the order of the texts changes
        // what stored values mean.
        radioMEAbfrageBeiStart->addButton(r, i);
        sl->addWidget(r);
    }
    haupt->addWidget(start);

    auto *ds = new QHBoxLayout;
    auto *lds = new QLabel(QStringLiteral("Bei Platzhaltern:"), this);
    lds->setObjectName(QStringLiteral("lDSNummerauto"));
    lDSNummerauto = lds;
    eDSnummerauto =
        box("eDSnummerauto", QStringLiteral("lfd.Datensatznummer automatisch vergeben"));
    ds->addWidget(lDSNummerauto);
    ds->addWidget(eDSnummerauto);
    haupt->addLayout(ds);
    eRSTrErsetzung = box("eRSTrErsetzung", QStringLiteral("RSTr durch RSTs ersetzen"));
    haupt->addWidget(eRSTrErsetzung);

    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    knoepfe->addWidget(btnOK);
    knoepfe->addWidget(btnAbbrechen);
    haupt->addLayout(knoepfe);
    // Execute accepts result 1 only; anything else counts as cancelled.
    connect(btnOK, &QPushButton::clicked, this, [this] { setModalResult(1); });
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] { setModalResult(2); });

    // Extended features: no colour row, the auto-number row instead.
    for (QWidget *w : {PanelFarbeVoll, lFarbeVoll, static_cast<QWidget *>(btnFarbeVoll),
                       PanelFarbeVollUntergrund})
        w->setVisible(false);
    eDSnummerauto->setVisible(true);
    lDSNummerauto->setVisible(true);
}

void TLabelGitterOptionenEingForm::DatenInForm(const TLabelGitterOptionenEingCtrlRec &R)
{
    eGitter->setChecked(R.eGitter_b);
    eGitterAus->setChecked(R.eGitterAus_b);
    eLineal->setChecked(R.eLineal_b);
    eFadenkreuz->setChecked(R.eFadenkreuz_b);
    // Four significant digits with the locale's decimal separator: 2.54321 appears as 2,543 under
    // a German locale.
    eAbstand->setText(QLocale().toString(R.eAbstand_e, 'g', 4));
    m_farbe = R.FarbeVoll;
    // The starting colour is remembered so that closeEvent can tell whether the user picked
    // another one.
    m_farbeGezeigt = m_farbe;
    designer::setzeFarbe(PanelFarbeVoll, m_farbe);
    // Unset flags leave the design's choice (left, top) in place.
    const std::pair<QRadioButton *, bool> ausrichtung[] = {
        {eAusrLinks, R.eAusrLinks_b != 0},           {eAusrHZentriert, R.eAusrHZentriert_b != 0},
        {eAusrRechts, R.eAusrRechts_b != 0},         {eAusrOben, R.eAusrOben_b != 0},
        {eAusrVZentriert, R.eAusrVZentriert_b != 0}, {eAusrUnten, R.eAusrUnten_b != 0}};
    // Flags are applied in list order and each group is exclusive, so the last one set wins: with
    // both left and right set, right ends up checked.
    for (const auto &[knopf, an] : ausrichtung)
        if (an)
            knopf->setChecked(true);
    // button() returns null for an unknown id, so a stored value beyond the last mode is lowered
    // first: 7 selects mode 2.
    radioMEAbfrageBeiStart->button(std::min<int>(R.rMEAbfrageBeiStart, kGitterStartModi - 1))
        ->setChecked(true);
    eDSnummerauto->setChecked(R.eDSNummerauto_b);
    eRSTrErsetzung->setChecked(R.eRSTrErsetzung_b);
}

// Every field shown in the form is written back, with one exception: the spacing changes only if
// the text is a number above zero.
void TLabelGitterOptionenEingForm::DatenAusForm(TLabelGitterOptionenEingCtrlRec &R) const
{
    R.eGitter_b = alsByte(eGitter->isChecked());
    R.eGitterAus_b = alsByte(eGitterAus->isChecked());
    R.eLineal_b = alsByte(eLineal->isChecked());
    R.eFadenkreuz_b = alsByte(eFadenkreuz->isChecked());
    bool ok = false;
    const QString t = eAbstand->text().trimmed();
    // The user's locale is tried first, then the C locale with its decimal point. Under a German
    // locale "2,5" passes the first attempt, while "2.5" fails it and is read by the second.
    double a = QLocale().toDouble(t, &ok);
    if (!ok)
        a = QLocale::c().toDouble(t, &ok);
    // Snapping divides by the spacing: keep the previous one for anything unusable.
    if (ok && a > 0)
        R.eAbstand_e = a;
    // The colour row is hidden, yet the value still makes the round trip through m_farbe, so the
    // record's colour is preserved.
    R.FarbeVoll = m_farbe;
    R.eAusrLinks_b = alsByte(eAusrLinks->isChecked());
    R.eAusrHZentriert_b = alsByte(eAusrHZentriert->isChecked());
    R.eAusrRechts_b = alsByte(eAusrRechts->isChecked());
    R.eAusrOben_b = alsByte(eAusrOben->isChecked());
    R.eAusrVZentriert_b = alsByte(eAusrVZentriert->isChecked());
    R.eAusrUnten_b = alsByte(eAusrUnten->isChecked());
    // checkedId() is -1 when nothing is checked; without the lower limit the mask would turn that
    // into 255 instead of mode 0.
    R.rMEAbfrageBeiStart = uint8_t(std::max(0, radioMEAbfrageBeiStart->checkedId()) & 0xFF);
    R.eDSNummerauto_b = alsByte(eDSnummerauto->isChecked());
    R.eRSTrErsetzung_b = alsByte(eRSTrErsetzung->isChecked());
}

// A changed colour counts as a change along with edited inputs. The base class handles the event
// only if the helper returns true.
void TLabelGitterOptionenEingForm::closeEvent(QCloseEvent *e)
{
    if (schliessenNachSpeichernFrage(
            e, m_farbe != m_farbeGezeigt || qdbase::eingabenGeaendert(*this), [this] {
                // Gives the same result as the OK button, so Execute goes on to read the form and
                // store the record.
                setModalResult(1);
                return true;
            }))
        TqvForm::closeEvent(e);
}

void TLabelGitterOptionenEingForm::btnFarbeVollClick()
{
    // The dialog opens on the current colour; cancelling returns an invalid one and leaves m_farbe
    // and the panel alone.
    const QColor c = QColorDialog::getColor(designer::farbe(m_farbe), this);
    if (!c.isValid())
        return;
    // Red goes into the lowest byte and blue into the third: red 16, green 32, blue 64 become
    // 0x402010.
    m_farbe = uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
    // The panel only displays the colour; DatenAusForm reads m_farbe, so the two have to be
    // updated together.
    designer::setzeFarbe(PanelFarbeVoll, m_farbe);
}

} // namespace qdlabel
