/*
 * Asks for printer, page margins and print font before a print, with the print service oPrintSS as
 * the shared store. InitMitDaten only keeps the caller's wishes; Execute writes them to the
 * service, fills a record from it and shows the form modally. The form and the controller exchange
 * their state only through that record, by DatenInForm and DatenAusForm. While the form is open,
 * its two change buttons run DruckerDialog and SchriftDialog, which update the service directly.
 * On OK, Execute writes the enabled margins back.
 */
#include "tools/ToolsDruckerFont.h"

#include "base/Sprache.h"
#include "label/druck/PrintSS.h"
#include "tools/ToolsIntern.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/qvBitBtn.h"

#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace qdtools {

qdbase::Seam<bool()> &SystemDruckerDialog()
{
    // The default step asks the print service for its dialog at the time of the call, so creating
    // the seam does not touch the service.
    static qdbase::Seam<bool()> s([] { return qdprint::oPrintSS().DoPrintDialog(); });
    return s;
}

} // namespace qdtools

// --- Controller

TToolsDruckDialogCtrl::TToolsDruckDialogCtrl() = default;
// Defined here because unique_ptr needs the complete form class to delete it, and the header has
// only declared that class where the controller is defined.
TToolsDruckDialogCtrl::~TToolsDruckDialogCtrl() = default;

std::unique_ptr<TToolsDruckDialogCtrl>
TToolsDruckDialogCtrl::InitDirekt(int32_t Nr, int32_t linksr, int32_t rechtsr, int32_t obrand,
                                  int32_t untrand, bool oquer, const QString &afname,
                                  int32_t afsize, uint32_t afcolor, TFontStyles afstyle)
{
    auto c = std::make_unique<TToolsDruckDialogCtrl>();
    c->InitMitDaten(Nr, linksr, rechtsr, obrand, untrand, oquer, afname, afsize, afcolor, afstyle);
    return c;
}

// Overwrites all ten wishes, so a controller kept from an earlier run carries none of them over.
// The print service stays untouched until Execute.
void TToolsDruckDialogCtrl::InitMitDaten(int32_t aNr, int32_t alinksr, int32_t arechtsr,
                                         int32_t aobrand, int32_t auntrand, bool aoquer,
                                         const QString &aafname, int32_t aafsize, uint32_t aafcolor,
                                         TFontStyles aafstyle)
{
    Nr = aNr;
    linksr = alinksr;
    rechtsr = arechtsr;
    obrand = aobrand;
    untrand = auntrand;
    oquer = aoquer;
    afname = aafname;
    afsize = aafsize;
    afcolor = aafcolor;
    afstyle = aafstyle;
}

QString TToolsDruckDialogCtrl::SchriftText()
{
    // Reads the service's font, not the wishes afname and afsize, so Execute must store those
    // first. "Sans", 10 points and bold give "Sans  10pt fett", with the style word translated.
    const qdprint::TPrintSS &ps = qdprint::oPrintSS();
    QString s = ps.DruckFName + QStringLiteral("  ") + QString::number(ps.DruckFSize) +
                QStringLiteral("pt");
    if (ps.DruckFStyle & fsBold)
        s += QLatin1Char(' ') + Sprachtext(QStringLiteral("fett"));
    if (ps.DruckFStyle & fsItalic)
        s += QLatin1Char(' ') + Sprachtext(QStringLiteral("kursiv"));
    return s;
}

bool TToolsDruckDialogCtrl::Execute()
{
    // The system printer dialog may change the current folder.
    const QString ordner = QDir::currentPath();
    // The destructor restores the folder on every way out of Execute, also when an exception
    // passes through.
    struct OrdnerZurueck
    {
        QString o;
        ~OrdnerZurueck() { QDir::setCurrent(o); }
    } zurueck{ordner};

    // A form kept from the previous run is used again; DatenInForm sets its fields and enabled
    // states anew.
    if (!Form)
        Form = std::make_unique<TToolsDruckDialogForm>(*this, nullptr);

    qdprint::TPrintSS &ps = qdprint::oPrintSS();
    TToolsDruckDialogCtrlRec r;
    // The margins come and go in whole millimetres.
    auto rand = [](int32_t arg, qdlabel::Length &dienst, bool &en) {
        // The flag does double duty: it greys the field, and after OK it decides whether the field
        // is written back.
        en = arg > 0;
        if (en)
            dienst = qdlabel::Length::fromMm(arg);
    };
    rand(linksr, ps.DruckLRand, r.elinks_en);
    rand(rechtsr, ps.DruckRRand, r.erechts_en);
    rand(obrand, ps.DruckORand, r.eoben_en);
    rand(untrand, ps.DruckURand, r.eunten_en);
    // Orientation and style have no value for "keep": false and 0 are taken over like any other,
    // so a style of 0 clears bold and italic. An empty name, a size of 0 and a colour of 0 leave
    // the service's values alone.
    ps.DruckQuer = oquer;
    if (!afname.isEmpty())
        ps.DruckFName = afname;
    if (afsize > 0) {
        ps.DruckFSize = afsize;
        r.schrift_en = true;
    }
    if (afcolor != 0)
        ps.DruckFColor = ToGrafik::ZuQColor(afcolor);
    ps.DruckFStyle = afstyle;
    // The record is filled only now, because the labels and margins must show the service's state
    // after the wishes went in.
    r.ldrucker_s = ps.getAktPrinterName();
    r.elinks_i = int32_t(std::lround(ps.DruckLRand.mm()));
    r.erechts_i = int32_t(std::lround(ps.DruckRRand.mm()));
    r.eoben_i = int32_t(std::lround(ps.DruckORand.mm()));
    r.eunten_i = int32_t(std::lround(ps.DruckURand.mm()));
    r.lschrift_s = SchriftText();

    Form->DatenInForm(r);
    const int32_t mr = Form->ShowTransparentModal(nullptr);
    if (mr == 1) {
        Form->DatenAusForm(r);
        // A greyed field shows the kept margin rounded: it keeps its exact value.
        auto zurueck = [](bool en, int32_t v, qdlabel::Length &dienst) {
            // A kept margin of 12.7 mm is shown greyed as 13. Writing the 13 back would shift the
            // margin a little with every print.
            if (en)
                dienst = qdlabel::Length::fromMm(v);
        };
        zurueck(r.elinks_en, r.elinks_i, ps.DruckLRand);
        zurueck(r.erechts_en, r.erechts_i, ps.DruckRRand);
        zurueck(r.eoben_en, r.eoben_i, ps.DruckORand);
        zurueck(r.eunten_en, r.eunten_i, ps.DruckURand);
    }
    // The form may go only after DatenAusForm has read it. Without preloads the next Execute
    // builds a new one.
    if (!qdui::preloadschecked)
        Form.reset();
    return mr == 1;
}

bool TToolsDruckDialogCtrl::DruckerDialog(TToolsDruckDialogCtrlRec &r)
{
    // The first pair of brackets fetches the seam, the second runs the dialog. On cancel neither
    // the record nor the orientation changes.
    if (!qdtools::SystemDruckerDialog()())
        return false;
    qdprint::TPrintSS &ps = qdprint::oPrintSS();
    // The two flags run opposite ways: a true answer from the printer stores false in DruckQuer.
    ps.DruckQuer = !ps.getAktPrinterHochQuer();
    r.ldrucker_s = ps.getAktPrinterName();
    return true;
}

bool TToolsDruckDialogCtrl::SchriftDialog(TToolsDruckDialogCtrlRec &r)
{
    qdprint::TPrintSS &ps = qdprint::oPrintSS();
    // The dialog works on local copies, so cancelling leaves the service's font as it was. The
    // colour is converted to the stored form for the dialog and back to a QColor afterwards.
    QString name = ps.DruckFName;
    int32_t groesse = ps.DruckFSize;
    TFontStyles stil = ps.DruckFStyle;
    uint32_t farbe = ToGrafik::VonQColor(ps.DruckFColor);
    const bool ok = oLayoutBasis().SchriftDialog(name, groesse, stil, farbe, Form.get(), true);
    if (ok) {
        ps.DruckFName = name;
        ps.DruckFSize = groesse;
        ps.DruckFStyle = stil;
        ps.DruckFColor = ToGrafik::ZuQColor(farbe);
    }
    r.lschrift_s = SchriftText();
    return ok;
}

// --- Form

TToolsDruckDialogForm::TToolsDruckDialogForm(TToolsDruckDialogCtrl &ctrl, QWidget *owner)
    : TqvForm(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctrl(ctrl)
{
    QVBoxLayout *lay = qdtools::dialogSpalte(this, "ToolsDruckDialogForm",
                                             Sprachtext(QStringLiteral("Druckabfrage")),
                                             Sprachtext(QStringLiteral("Druckeinstellungen")));
    lay->addWidget(new QLabel(Sprachtext(QStringLiteral("Drucker und Druckoptionen")), this));

    // A line of a current choice and its button "ändern...".
    auto aenderZeile = [](QWidget *eltern, QBoxLayout *zeile, const char *name, QLabel *&l,
                          TqvBitBtn *&b) {
        // The label and button pointers are references to the form's members, so this also sets
        // lDrucker and btnDrucker, or lSchrift and btnSchrift. The object names come from the same
        // stem.
        l = new QLabel(eltern);
        l->setObjectName(QStringLiteral("l") + QLatin1String(name));
        zeile->addWidget(l, 1);
        b = new TqvBitBtn(eltern);
        b->setObjectName(QStringLiteral("btn") + QLatin1String(name));
        b->setText(Sprachtext(QStringLiteral("ändern...")));
        zeile->addWidget(b);
    };
    auto *zeileDrucker = new QHBoxLayout;
    aenderZeile(this, zeileDrucker, "Drucker", lDrucker, btnDrucker);
    lay->addLayout(zeileDrucker);

    auto *raender = new QGroupBox(Sprachtext(QStringLiteral("Seitenränder (mm)")), this);
    auto *gl = new QGridLayout(raender);
    // Each field takes two grid columns: "Rechts" with column 2 puts its label in 2 and its box in
    // 3.
    auto feld = [&](const char *name, const char *text, int zeile, int spalte, QLabel *&l,
                    QSpinBox *&e) {
        l = new QLabel(Sprachtext(QString::fromUtf8(text)), raender);
        l->setObjectName(QStringLiteral("l") + QString::fromLatin1(name));
        e = new QSpinBox(raender);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(name));
        // setValue clamps to this range, so a margin of 1200 mm would show as 999, and OK would
        // write 999 back if the field is enabled.
        e->setRange(0, 999);
        l->setBuddy(e);
        gl->addWidget(l, zeile, spalte);
        gl->addWidget(e, zeile, spalte + 1);
    };
    feld("Links", "links", 0, 0, lLinks, eLinks);
    feld("Rechts", "rechts", 0, 2, lRechts, eRechts);
    feld("Oben", "oben", 1, 0, lOben, eOben);
    feld("Unten", "unten", 1, 2, lUnten, eUnten);
    lay->addWidget(raender);

    auto *schrift = new QGroupBox(Sprachtext(QStringLiteral("Schrift")), this);
    aenderZeile(schrift, new QHBoxLayout(schrift), "Schrift", lSchrift, btnSchrift);
    lay->addWidget(schrift);

    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    // The helper gives OK the modal result 1, the value Execute compares with.
    qdtools::okAbbrechen(this, bar, btnDrucken, "btnDrucken", btnAbbrechen);
    lay->addLayout(bar);

    eLinks->setFocus();
    connect(btnDrucker, &QPushButton::clicked, this, [this] {
        // The step's answer is not needed: after a cancel the record is written back with the
        // values just read from the form.
        mitRecord([this](TToolsDruckDialogCtrlRec &r) { m_ctrl.DruckerDialog(r); });
    });
    connect(btnSchrift, &QPushButton::clicked, this, [this] {
        mitRecord([this](TToolsDruckDialogCtrlRec &r) { m_ctrl.SchriftDialog(r); });
    });
}

template <class F> void TToolsDruckDialogForm::mitRecord(F schritt)
{
    // The step opens another dialog with its own event loop. With OK and Abbrechen disabled, these
    // buttons cannot close the form underneath it; the guard enables them again even if the step
    // throws.
    btnDrucken->setEnabled(false);
    btnAbbrechen->setEnabled(false);
    struct Aktiv
    {
        TToolsDruckDialogForm *f;
        ~Aktiv()
        {
            f->btnDrucken->setEnabled(true);
            f->btnAbbrechen->setEnabled(true);
        }
    } aktiv{this};
    TToolsDruckDialogCtrlRec r;
    // Reading the form first keeps margins the user has typed but not confirmed. If eLinks was
    // changed to 20 before the font is chosen, the 20 returns with DatenInForm.
    DatenAusForm(r);
    schritt(r);
    DatenInForm(r);
}

void TToolsDruckDialogForm::DatenInForm(const TToolsDruckDialogCtrlRec &r)
{
    auto feld = [](QLabel *l, QSpinBox *e, bool en, int32_t v) {
        // The value is set for a greyed field too, so the user sees the margin that will apply.
        l->setEnabled(en);
        e->setEnabled(en);
        e->setValue(v);
    };
    feld(lLinks, eLinks, r.elinks_en, r.elinks_i);
    feld(lRechts, eRechts, r.erechts_en, r.erechts_i);
    feld(lOben, eOben, r.eoben_en, r.eoben_i);
    feld(lUnten, eUnten, r.eunten_en, r.eunten_i);
    lSchrift->setEnabled(r.schrift_en);
    btnSchrift->setEnabled(r.schrift_en);
    lDrucker->setText(r.ldrucker_s);
    lSchrift->setText(r.lschrift_s);
}

void TToolsDruckDialogForm::DatenAusForm(TToolsDruckDialogCtrlRec &r) const
{
    r.elinks_i = eLinks->value();
    r.erechts_i = eRechts->value();
    r.eoben_i = eOben->value();
    r.eunten_i = eUnten->value();
    // The widgets themselves hold the enabled flags between the two copies. Qt also reports a
    // child as disabled while its parent is, so the form must not be disabled as a whole when it
    // is read.
    r.elinks_en = eLinks->isEnabled();
    r.erechts_en = eRechts->isEnabled();
    r.eoben_en = eOben->isEnabled();
    r.eunten_en = eUnten->isEnabled();
    r.schrift_en = btnSchrift->isEnabled();
    r.ldrucker_s = lDrucker->text();
    r.lschrift_s = lSchrift->text();
}
