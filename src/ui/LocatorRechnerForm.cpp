/*
 * Builds the dialog that calculates with locators and carries values between its controls and the
 * record the controller's calculations work on. A click on a calculate button runs berechne, which
 * copies the controls into a fresh record, lets one controller method change it and copies the
 * record back. The tables of member pointers drive both copies, so a control that is to take part
 * needs an entry in one of them. Each of the three notations has its own pair of groups; all exist
 * from the start, and ZeigeGradauswahl shows one pair. Minute and second edits are also range
 * checked when focus leaves them.
 */
#include "ui/LocatorRechnerForm.h"

#include "base/EingabenMerker.h"

#include "base/oMessages.h"
#include "ui/Layout.h"
#include "ui/TextLabel.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Sizes the group arrays and bounds the loops that fill them. The switches on n, the entries of
// eGradauswahl and the index check in ZeigeGradauswahl are written out for three notations, so a
// change here has to be carried into them by hand.
constexpr int32_t kNotationen = 3;

// An empty name leaves the label without an object name, as the fixed captions inside the groups
// are made. The parent widget owns the label.
QLabel *neuesLabel(QWidget *eltern, const QString &name, const QString &text = QString())
{
    auto *l = new QLabel(text, eltern);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QLabel *ergebnisLabel(QWidget *eltern, const QString &name)
{
    QLabel *l = neuesLabel(eltern, name);
    // The label starts empty, so the minimum width holds its column open until a result arrives.
    l->setMinimumWidth(70);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The data type decides mask and alignment: integer and decimal edits get a mask and stand
// right-aligned, string edits get neither. A caller that needs another mask sets it afterwards, as
// the minute edits of the second notation do.
TqvEdit *neuesEdit(QWidget *eltern, const QString &name, qveditdatatype typ, int breite)
{
    auto *e = new TqvEdit(eltern);
    e->setObjectName(name);
    e->setDataType(typ);
    switch (typ) {
    case dtInteger:
        e->setPictureMask(QStringLiteral("####"));
        break;
    case dtDouble:
        e->setPictureMask(QStringLiteral("####,######"));
        break;
    default:
        break;
    }
    if (typ != dtString)
        e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(breite);
    return e;
}

TqvEdit *locatorEdit(QWidget *eltern, const QString &name)
{
    TqvEdit *e = neuesEdit(eltern, name, dtString, 80);
    e->setCharCase(ecUpperCase);
    e->setMaxLength(6);
    return e;
}

// The order of the entries is part of the record's data, since only the index is stored: with
// breite true 0 is Nord and 1 is Süd, otherwise 0 is West and 1 is Ost. Reordering them would
// change the meaning of the values exchanged with the controller.
QComboBox *richtungsBox(QWidget *eltern, const QString &name, bool breite)
{
    auto *b = new QComboBox(eltern);
    b->setObjectName(name);
    if (breite)
        b->addItems({QStringLiteral("Nord"), QStringLiteral("Süd")});
    else
        b->addItems({QStringLiteral("West"), QStringLiteral("Ost")});
    return b;
}

TqvBitBtn *berechnenKnopf(QWidget *eltern, const QString &name)
{
    auto *b = new TqvBitBtn(eltern);
    b->setObjectName(name);
    b->setText(QStringLiteral("berechnen"));
    b->setMinimumWidth(90);
    return b;
}

// An index outside the list selects nothing: with two entries, 0 and 1 are taken, while 2 becomes
// -1. DatenAusForm later reads that back as -1, so a record can carry an index with no direction
// behind it.
void setzeRichtung(QComboBox *b, int32_t index)
{
    b->setCurrentIndex(index >= 0 && index < b->count() ? index : -1);
}

int32_t leseGanz(TqvEdit *e)
{
    // Starts at 0, so an edit from which GetValueX stores nothing counts as 0 instead of an
    // undefined number.
    int32_t v = 0;
    e->GetValueX(v);
    return v;
}

double leseDezimal(TqvEdit *e)
{
    double v = 0;
    e->GetValueX(v);
    return v;
}

// Which control of the form shows which field of the record.
template <class W, class T> struct Bindung
{
    // Pointers to members rather than to objects: one constant table serves every form and record,
    // and the control is looked up at the time of the copy, after the constructor has created it.
    W *TToolsKalklocForm::*control;
    T TToolsKalklocCtrlRec::*feld;
};

using F = TToolsKalklocForm;
using R = TToolsKalklocCtrlRec;

const Bindung<TqvEdit, QString> kLocatorFelder[] = {
    {&F::eLoc1, &R::eLoc1_s},   {&F::eLoc2, &R::eLoc2_s},   {&F::eKLoc1, &R::eKLoc1_s},
    {&F::eKLoc2, &R::eKLoc2_s}, {&F::eKLoc3, &R::eKLoc3_s},
};

// Result labels are copied in both directions. A calculation starts from a new record, so the
// present texts are read into it first and survive the write-back: lQRB keeps its distance after a
// search has filled lsloc1, as long as the controller leaves lQRB_s alone.
const Bindung<QLabel, QString> kTextFelder[] = {
    {&F::lQRB, &R::lQRB_s},         {&F::lBeam, &R::lBeam_s},       {&F::lKBgrad1, &R::lKBgrad1_s},
    {&F::lKBmin1, &R::lKBmin1_s},   {&F::lKBsec1, &R::lKBsec1_s},   {&F::lKLgrad1, &R::lKLgrad1_s},
    {&F::lKLmin1, &R::lKLmin1_s},   {&F::lKLsec1, &R::lKLsec1_s},   {&F::llricht1, &R::llricht1_s},
    {&F::lbricht1, &R::lbricht1_s}, {&F::lKBgrad2, &R::lKBgrad2_s}, {&F::lKBmin2, &R::lKBmin2_s},
    {&F::lKLgrad2, &R::lKLgrad2_s}, {&F::lKLmin2, &R::lKLmin2_s},   {&F::llricht2, &R::llricht2_s},
    {&F::lbricht2, &R::lbricht2_s}, {&F::lKBgrad3, &R::lKBgrad3_s}, {&F::lKLgrad3, &R::lKLgrad3_s},
    {&F::llricht3, &R::llricht3_s}, {&F::lbricht3, &R::lbricht3_s}, {&F::lsloc1, &R::lsloc1_s},
    {&F::lsloc2, &R::lsloc2_s},     {&F::lsloc3, &R::lsloc3_s},
};

// Whole numbers: degrees, minutes and seconds of the first notation and the degrees of the second.
// The entries match the edits made with dtInteger, because DatenAusForm reads this table through
// leseGanz.
const Bindung<TqvEdit, int32_t> kGanzFelder[] = {
    {&F::esbgrad1, &R::esbgrad1_i}, {&F::esbmin1, &R::esbmin1_i},   {&F::esbsec1, &R::esbsec1_i},
    {&F::eslgrad1, &R::eslgrad1_i}, {&F::eslmin1, &R::eslmin1_i},   {&F::eslsec1, &R::eslsec1_i},
    {&F::esbgrad2, &R::esbgrad2_i}, {&F::eslgrad2, &R::eslgrad2_i},
};

// The edits made with dtDouble: minutes of the second notation and degrees of the third. An edit
// that changes its data type has to move between this table and kGanzFelder, together with the
// type of its record field.
const Bindung<TqvEdit, double> kDezimalFelder[] = {
    {&F::esbmin2, &R::esbmin2_d},
    {&F::eslmin2, &R::eslmin2_d},
    {&F::esbgrad3, &R::esbgrad3_d},
    {&F::eslgrad3, &R::eslgrad3_d},
};

const Bindung<QComboBox, int32_t> kRichtungsFelder[] = {
    {&F::eSBRicht1, &R::eSBRicht1_i}, {&F::eSLRicht1, &R::eSLRicht1_i},
    {&F::eSBRicht2, &R::eSBRicht2_i}, {&F::eSLRicht2, &R::eSLRicht2_i},
    {&F::eSBRicht3, &R::eSBRicht3_i}, {&F::eSLRicht3, &R::eSLRicht3_i},
};

// Coordinates of a locator: one group per notation.
void baueKoordinatenGruppen(TToolsKalklocForm &f, QVBoxLayout *haupt)
{
    // Addresses of the form's members, so the loop can store each new control through them and the
    // named members are set for the connections and copies that follow.
    QGroupBox **kGruppen[kNotationen] = {&f.Koordinaten1, &f.Koordinaten2, &f.Koordinaten3};
    TqvEdit **kLocs[kNotationen] = {&f.eKLoc1, &f.eKLoc2, &f.eKLoc3};
    TqvBitBtn **kKnoepfe[kNotationen] = {&f.btnKoordinaten1, &f.btnKoordinaten2,
                                         &f.btnKoordinaten3};
    for (int n = 0; n < kNotationen; ++n) {
        const QString nr = QString::number(n + 1);
        auto *g = new QGroupBox(QStringLiteral("Suche Koordinaten"), &f);
        g->setObjectName(QStringLiteral("Koordinaten") + nr);
        *kGruppen[n] = g;
        auto *gg = new QGridLayout(g);
        *kLocs[n] = locatorEdit(g, QStringLiteral("eKLoc") + nr);
        *kKnoepfe[n] = berechnenKnopf(g, QStringLiteral("btnKoordinaten") + nr);
        gg->addWidget(neuesLabel(g, QString(), QStringLiteral("Locator")), 0, 0);
        gg->addWidget(*kLocs[n], 0, 1);
        gg->addWidget(*kKnoepfe[n], 0, 2, 1, 2);
        gg->addWidget(neuesLabel(g, QString(), QStringLiteral("Breite")), 1, 0);
        gg->addWidget(neuesLabel(g, QString(), QStringLiteral("Länge")), 2, 0);
        QList<QLabel *> breite, laenge;
        // The finer the last unit is written as a decimal, the fewer cells are needed: four for
        // the first notation, three for the second, two for the third, the direction being the
        // last. The assignments inside the lists also set the form's members, which DatenInForm
        // dereferences.
        switch (n) {
        case 0:
            breite = {f.lKBgrad1 = ergebnisLabel(g, QStringLiteral("lKBgrad1")),
                      f.lKBmin1 = ergebnisLabel(g, QStringLiteral("lKBmin1")),
                      f.lKBsec1 = ergebnisLabel(g, QStringLiteral("lKBsec1")),
                      f.lbricht1 = neuesLabel(g, QStringLiteral("lbricht1"))};
            laenge = {f.lKLgrad1 = ergebnisLabel(g, QStringLiteral("lKLgrad1")),
                      f.lKLmin1 = ergebnisLabel(g, QStringLiteral("lKLmin1")),
                      f.lKLsec1 = ergebnisLabel(g, QStringLiteral("lKLsec1")),
                      f.llricht1 = neuesLabel(g, QStringLiteral("llricht1"))};
            break;
        case 1:
            breite = {f.lKBgrad2 = ergebnisLabel(g, QStringLiteral("lKBgrad2")),
                      f.lKBmin2 = ergebnisLabel(g, QStringLiteral("lKBmin2")),
                      f.lbricht2 = neuesLabel(g, QStringLiteral("lbricht2"))};
            laenge = {f.lKLgrad2 = ergebnisLabel(g, QStringLiteral("lKLgrad2")),
                      f.lKLmin2 = ergebnisLabel(g, QStringLiteral("lKLmin2")),
                      f.llricht2 = neuesLabel(g, QStringLiteral("llricht2"))};
            break;
        default:
            breite = {f.lKBgrad3 = ergebnisLabel(g, QStringLiteral("lKBgrad3")),
                      f.lbricht3 = neuesLabel(g, QStringLiteral("lbricht3"))};
            laenge = {f.lKLgrad3 = ergebnisLabel(g, QStringLiteral("lKLgrad3")),
                      f.llricht3 = neuesLabel(g, QStringLiteral("llricht3"))};
            break;
        }
        // Runs over the size of breite alone, so both lists must be equally long. Column 0 holds
        // the captions; the four cells of the first notation land in columns 1 to 4, the two of
        // the third in 1 and 2.
        for (int i = 0; i < breite.size(); ++i) {
            gg->addWidget(breite[i], 1, i + 1);
            gg->addWidget(laenge[i], 2, i + 1);
        }
        // Column 5 lies to the right of all cells and takes the spare width, which keeps the cells
        // together on the left.
        gg->setColumnStretch(5, 1);
        haupt->addWidget(g);
    }
}

// The bottom buttons.
void baueKnoepfe(TToolsKalklocForm &f, QVBoxLayout *haupt)
{
    auto *unten = new QHBoxLayout;
    unten->addStretch();
    f.btnuebernahme = TqvBitBtn::neu(&f, QStringLiteral("btnuebernahme"),
                                     TqvBitBtnKind::bkUebernahme, QStringLiteral("&Übernehmen"));
    f.btnuebernahme->setModalResult(TToolsKalklocCtrl::mrUebernahme);
    f.btnuebernahme->setDefault(true);
    // There is nothing to take over before a locator has been searched; berechne enables the
    // button after a search. It is hidden here too, and the constructor shows it once the rest is
    // built.
    f.btnuebernahme->setEnabled(false);
    f.btnuebernahme->setVisible(false);
    f.btnEndevx4 = TqvBitBtn::neu(&f, QStringLiteral("btnEndevx4"), TqvBitBtnKind::bkCancel,
                                  QStringLiteral("Abbrechen"));
    f.btnEndevx4->setModalResult(TToolsKalklocCtrl::mrAbbrechen);
    for (TqvBitBtn *b : {f.btnuebernahme, f.btnEndevx4}) {
        b->setMinimumWidth(110);
        unten->addWidget(b);
    }
    haupt->addLayout(unten);
}

} // namespace

// The controller is kept as a reference and must outlive the form. The order of the steps matters:
// first the controls, then the connections and event filters that use them, then the first
// ZeigeGradauswahl, which dereferences all six groups.
TToolsKalklocForm::TToolsKalklocForm(TToolsKalklocCtrl &ctrl, QWidget *owner)
    : TqvForm(owner, Qt::Dialog), m_ctrl(ctrl)
{
    setObjectName(QStringLiteral("ToolsKalklocForm"));
    // a calculator: its fields are sums, nothing to keep; Escape is its answer
    setProperty(qdbase::kVerlassenOhneFrage, true);
    setWindowTitle(QStringLiteral("Locatorberechnungen"));
    Scaled = oWinskal().Skal10(this, false);

    auto *haupt = new QVBoxLayout(this);
    QLabel *kopf = neuesLabel(this, QStringLiteral("lCaption1"), QStringLiteral("Berechnungen"));
    qvKopfSchrift(kopf);
    haupt->addWidget(kopf);

    // Distance between two locators.
    auto *entfernung = new QGroupBox(QStringLiteral("Entfernungsberechnung"), this);
    entfernung->setObjectName(QStringLiteral("gbEntfernung"));
    auto *eg = new QGridLayout(entfernung);
    eLoc1 = locatorEdit(entfernung, QStringLiteral("eLoc1"));
    eLoc2 = locatorEdit(entfernung, QStringLiteral("eLoc2"));
    btnEntfernung = berechnenKnopf(entfernung, QStringLiteral("btnEntfernung"));
    eg->addWidget(neuesLabel(entfernung, QString(), QStringLiteral("Locator 1")), 0, 0);
    eg->addWidget(eLoc1, 0, 1);
    eg->addWidget(neuesLabel(entfernung, QString(), QStringLiteral("Locator 2")), 0, 2);
    eg->addWidget(eLoc2, 0, 3);
    eg->addWidget(btnEntfernung, 0, 4);
    lQRB = ergebnisLabel(entfernung, QStringLiteral("lQRB"));
    lBeam = ergebnisLabel(entfernung, QStringLiteral("lBeam"));
    eg->addWidget(neuesLabel(entfernung, QString(), QStringLiteral("QRB (km) : ")), 1, 0);
    eg->addWidget(lQRB, 1, 1);
    eg->addWidget(neuesLabel(entfernung, QString(), QStringLiteral("Beam (grd) :")), 1, 2);
    eg->addWidget(lBeam, 1, 3);
    eg->setColumnStretch(5, 1);
    haupt->addWidget(entfernung);

    // Notation of the coordinates.
    auto *auswahl = new QHBoxLayout;
    eGradauswahl = new QComboBox(this);
    eGradauswahl->setObjectName(QStringLiteral("eGradauswahl"));
    // The position of an entry is the index ZeigeGradauswahl receives: 0 shows Koordinaten1 and
    // Suchen1, 1 the second pair, 2 the third.
    eGradauswahl->addItems({QStringLiteral("grd, min, sec"), QStringLiteral("grd, min (dec)"),
                            QStringLiteral("grd (dec)")});
    QLabel *gl = neuesLabel(this, QString(), QStringLiteral("Gradangabe"));
    gl->setBuddy(eGradauswahl);
    auswahl->addWidget(gl);
    auswahl->addWidget(eGradauswahl);
    auswahl->addStretch();
    haupt->addLayout(auswahl);

    // Called between the notation choice and the search groups because haupt stacks its contents
    // in the order they are added.
    baueKoordinatenGruppen(*this, haupt);

    // Locator of coordinates: one group per notation.
    QGroupBox **sGruppen[kNotationen] = {&Suchen1, &Suchen2, &Suchen3};
    for (int n = 0; n < kNotationen; ++n) {
        const QString nr = QString::number(n + 1);
        auto *g = new QGroupBox(QStringLiteral("Suche Locator"), this);
        g->setObjectName(QStringLiteral("Suchen") + nr);
        *sGruppen[n] = g;
        auto *gg = new QGridLayout(g);
        gg->addWidget(neuesLabel(g, QString(), QStringLiteral("Breite")), 0, 0);
        gg->addWidget(neuesLabel(g, QString(), QStringLiteral("Länge")), 1, 0);
        QList<QWidget *> breite, laenge;
        // Adds one edit to each row with the same unit behind it. Filling both lists in step keeps
        // them equally long, as the placing loop below needs.
        auto paar = [&](QWidget *b, QWidget *l, const QString &einheit) {
            breite << b << neuesLabel(g, QString(), einheit);
            laenge << l << neuesLabel(g, QString(), einheit);
        };
        QComboBox *bRicht = richtungsBox(g, QStringLiteral("eSBRicht") + nr, true);
        QComboBox *lRicht = richtungsBox(g, QStringLiteral("eSLRicht") + nr, false);
        switch (n) {
        case 0:
            paar(esbgrad1 = neuesEdit(g, QStringLiteral("esbgrad1"), dtInteger, 50),
                 eslgrad1 = neuesEdit(g, QStringLiteral("eslgrad1"), dtInteger, 50),
                 QStringLiteral("grd"));
            paar(esbmin1 = neuesEdit(g, QStringLiteral("esbmin1"), dtInteger, 50),
                 eslmin1 = neuesEdit(g, QStringLiteral("eslmin1"), dtInteger, 50),
                 QStringLiteral("min"));
            paar(esbsec1 = neuesEdit(g, QStringLiteral("esbsec1"), dtInteger, 50),
                 eslsec1 = neuesEdit(g, QStringLiteral("eslsec1"), dtInteger, 50),
                 QStringLiteral("sec"));
            eSBRicht1 = bRicht;
            eSLRicht1 = lRicht;
            // Collects the edits whose values must lie in 0..60. Degree edits stay out, since that
            // range does not hold for them.
            m_minSecEdits << esbmin1 << esbsec1 << eslmin1 << eslsec1;
            break;
        case 1:
            paar(esbgrad2 = neuesEdit(g, QStringLiteral("esbgrad2"), dtInteger, 50),
                 eslgrad2 = neuesEdit(g, QStringLiteral("eslgrad2"), dtInteger, 50),
                 QStringLiteral("grd"));
            paar(esbmin2 = neuesEdit(g, QStringLiteral("esbmin2"), dtDouble, 90),
                 eslmin2 = neuesEdit(g, QStringLiteral("eslmin2"), dtDouble, 90),
                 QStringLiteral("min"));
            // Replaces the wider mask neuesEdit gave every dtDouble edit; the degree edits of the
            // third notation keep that one.
            esbmin2->setPictureMask(QStringLiteral("##,###"));
            eslmin2->setPictureMask(QStringLiteral("##,###"));
            eSBRicht2 = bRicht;
            eSLRicht2 = lRicht;
            m_minSecEdits << esbmin2 << eslmin2;
            break;
        default:
            paar(esbgrad3 = neuesEdit(g, QStringLiteral("esbgrad3"), dtDouble, 110),
                 eslgrad3 = neuesEdit(g, QStringLiteral("eslgrad3"), dtDouble, 110),
                 QStringLiteral("grd"));
            eSBRicht3 = bRicht;
            eSLRicht3 = lRicht;
            break;
        }
        breite << bRicht;
        laenge << lRicht;
        for (int i = 0; i < breite.size(); ++i) {
            gg->addWidget(breite[i], 0, i + 1);
            gg->addWidget(laenge[i], 1, i + 1);
        }
        // First free column after the cells. The first notation has three edits, three units and a
        // direction box, seven widgets in columns 1 to 7, so k is 8, the result stands in column 9
        // and column 10 stretches. The third has three widgets and k is 4.
        const int k = int(breite.size()) + 1;
        TqvBitBtn *knopf = berechnenKnopf(g, QStringLiteral("btnSuchen") + nr);
        QLabel *ergebnis = neuesLabel(g, QStringLiteral("lsloc") + nr);
        QFont ef = ergebnis->font();
        ef.setBold(true);
        ergebnis->setFont(ef);
        ergebnis->setMinimumWidth(70);
        // Tab runs along the latitude row, then the longitude row, then to the button (the
        // edits of a row pair are made in one call, whose argument order C++ leaves open).
        QWidget *vorher = nullptr;
        // Widgets that Tab cannot reach, such as the unit labels, are skipped, so each link joins
        // two real stops. For the third notation the chain is esbgrad3, eSBRicht3, eslgrad3,
        // eSLRicht3, button.
        for (QWidget *w : breite + laenge + QList<QWidget *>{knopf}) {
            if (!(w->focusPolicy() & Qt::TabFocus))
                continue;
            if (vorher)
                QWidget::setTabOrder(vorher, w);
            vorher = w;
        }
        gg->addWidget(knopf, 0, k);
        gg->addWidget(neuesLabel(g, QString(), QStringLiteral("Locator:")), 1, k);
        gg->addWidget(ergebnis, 1, k + 1);
        gg->setColumnStretch(k + 2, 1);
        (n == 0 ? btnSuchen1 : n == 1 ? btnSuchen2 : btnSuchen3) = knopf;
        (n == 0 ? lsloc1 : n == 1 ? lsloc2 : lsloc3) = ergebnis;
        haupt->addWidget(g);
    }
    haupt->addStretch();

    baueKnoepfe(*this, haupt);
    // Ties the dialog to the size hint of its layout: the user cannot resize it, and it adapts
    // when ZeigeGradauswahl swaps groups of different width.
    haupt->setSizeConstraint(QLayout::SetFixedSize);

    connect(eGradauswahl, &QComboBox::currentIndexChanged, this,
            [this](int i) { ZeigeGradauswahl(i); });
    connect(btnEntfernung, &QPushButton::clicked, this,
            [this] { berechne(&TToolsKalklocCtrl::BerechneEntfernung, false); });
    connect(btnKoordinaten1, &QPushButton::clicked, this,
            [this] { berechne(&TToolsKalklocCtrl::Koordinaten1, false); });
    connect(btnKoordinaten2, &QPushButton::clicked, this,
            [this] { berechne(&TToolsKalklocCtrl::Koordinaten2, false); });
    connect(btnKoordinaten3, &QPushButton::clicked, this,
            [this] { berechne(&TToolsKalklocCtrl::Koordinaten3, false); });
    // The searches pass true because they yield a locator, which is what makes btnuebernahme
    // available; the distance and coordinate calculations above pass false.
    connect(btnSuchen1, &QPushButton::clicked, this,
            [this] { berechne(&TToolsKalklocCtrl::GetLoc1, true); });
    connect(btnSuchen2, &QPushButton::clicked, this,
            [this] { berechne(&TToolsKalklocCtrl::GetLoc2, true); });
    connect(btnSuchen3, &QPushButton::clicked, this,
            [this] { berechne(&TToolsKalklocCtrl::GetLoc3, true); });
    for (TqvEdit *e : m_minSecEdits)
        e->installEventFilter(this);

    // A combo box selects its first entry when items are added to an empty list, so this call
    // normally changes nothing and sends no signal. The direct call after it is what hides the
    // second and third pair.
    eGradauswahl->setCurrentIndex(0);
    ZeigeGradauswahl(0);
    btnuebernahme->setVisible(true);
    oLayout().FormLayout(this, true);
}

void TToolsKalklocForm::ZeigeGradauswahl(int32_t index)
{
    // Also catches -1, which a combo box reports when nothing is selected, so one pair is visible
    // at any time. Hidden groups keep their values, and DatenAusForm goes on reading them.
    if (index != 1 && index != 2)
        index = 0;
    QGroupBox *koord[kNotationen] = {Koordinaten1, Koordinaten2, Koordinaten3};
    QGroupBox *suchen[kNotationen] = {Suchen1, Suchen2, Suchen3};
    for (int n = 0; n < kNotationen; ++n) {
        koord[n]->setVisible(n == index);
        suchen[n]->setVisible(n == index);
    }
}

bool TToolsKalklocForm::PruefeMinSec(TqvEdit *e)
{
    // The getter has to fit the data type of the edit, as the list mixes whole and decimal ones.
    // Both limits are allowed: 0 and 60 pass, 61 or 60,5 brings the notice.
    const double wert = e->DataType() == dtInteger ? double(leseGanz(e)) : leseDezimal(e);
    if (wert >= 0.0 && wert <= 60.0)
        return true;
    oMessages().qvHinweis(QStringLiteral("Locatorberechnung"), QStringLiteral("Falsche Angabe"),
                          QStringLiteral("Minuten- und Sekundenangaben erfolgen im Bereich 0..60"),
                          false);
    // Brings the user back to the edit once the notice is closed; the value stays there to be
    // corrected.
    e->setFocus();
    return false;
}

bool TToolsKalklocForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusOut) {
        auto *edit = qobject_cast<TqvEdit *>(o);
        const auto grund = static_cast<QFocusEvent *>(e)->reason();
        // Leaving the edit, not the window or into its own popup.
        if (edit && m_minSecEdits.contains(edit) && grund != Qt::ActiveWindowFocusReason &&
            grund != Qt::PopupFocusReason)
            PruefeMinSec(edit);
    }
    // The event is passed on whatever the check said, so the edit still handles its own loss of
    // focus.
    return TqvForm::eventFilter(o, e);
}

void TToolsKalklocForm::berechne(void (TToolsKalklocCtrl::*rechnung)(TToolsKalklocCtrlRec &),
                                 bool locator)
{
    // The record must be filled from the whole form before the calculation, because DatenInForm
    // afterwards writes back every bound field. Without that step the inputs and results of the
    // other groups would be overwritten with the record's initial values.
    TToolsKalklocCtrlRec r;
    DatenAusForm(r);
    (m_ctrl.*rechnung)(r);
    DatenInForm(r);
    // Once enabled, the button stays so through later calculations; a distance or coordinate run
    // does not switch it off.
    if (locator)
        btnuebernahme->setEnabled(true);
}

void TToolsKalklocForm::DatenInForm(const TToolsKalklocCtrlRec &r)
{
    for (const auto &b : kLocatorFelder)
        (this->*b.control)->SetValue(r.*b.feld);
    for (const auto &b : kTextFelder)
        (this->*b.control)->setText(r.*b.feld);
    for (const auto &b : kGanzFelder)
        (this->*b.control)->SetValue(r.*b.feld);
    for (const auto &b : kDezimalFelder)
        (this->*b.control)->SetValue(r.*b.feld);
    for (const auto &b : kRichtungsFelder)
        setzeRichtung(this->*b.control, r.*b.feld);
    // Has no control that shows it, so the form itself keeps it between two calculations.
    m_loc1 = r.loc1_s;
}

void TToolsKalklocForm::DatenAusForm(TToolsKalklocCtrlRec &r) const
{
    // Reads the same tables DatenInForm writes, hidden groups included, so a copy out and back
    // covers the same set of fields.
    for (const auto &b : kLocatorFelder)
        r.*b.feld = (this->*b.control)->text();
    for (const auto &b : kTextFelder)
        r.*b.feld = (this->*b.control)->text();
    for (const auto &b : kGanzFelder)
        r.*b.feld = leseGanz(this->*b.control);
    for (const auto &b : kDezimalFelder)
        r.*b.feld = leseDezimal(this->*b.control);
    // Stores the index, not the text; a box without a selection gives -1.
    for (const auto &b : kRichtungsFelder)
        r.*b.feld = (this->*b.control)->currentIndex();
    // Hands back what the last DatenInForm stored. Without this line each calculation would start
    // with a new record that has lost the value.
    r.loc1_s = m_loc1;
}
