// Handlers of single controls of the pane: colour and font fields, the combo wheel, hover
// reset of an area, the left menu, the large info browser; SVG sizing and the inner width.
#include "base/BaseHooks.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsIntern.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/LayoutBasis.h"
#include "base/LayoutTypen.h"
#include "ui/LinksMenue.h"
#include "ui/ScreenSS.h"

#include <QApplication>
#include <QColorDialog>
#include <QLayout>
#include <QScrollArea>
#include <cmath>

using namespace qdrechts::intern;

namespace qdrechts {

// The colour goes in as the start value and comes back changed only if the result is true, so a
// caller may simply return on false.
qdbase::Seam<bool(uint32_t &)> &FarbDialog()
{
    static qdbase::Seam<bool(uint32_t &)> s([](uint32_t &farbe) {
        const QColor neu =
            QColorDialog::getColor(ToGrafik::ZuQColor(farbe), QApplication::activeWindow());
        // QColorDialog reports a cancelled dialog as an invalid colour.
        if (!neu.isValid())
            return false;
        farbe = ToGrafik::VonQColor(neu);
        return true;
    });
    return s;
}

qdbase::Seam<bool(QString &, int32_t &, uint8_t &, uint32_t &, TqvForm *, bool)> &SchriftDialog()
{
    // Same contract as FarbDialog: the caller uses the references after true. oLayoutBasis() is
    // asked at the call, not when the seam is built.
    static qdbase::Seam<bool(QString &, int32_t &, uint8_t &, uint32_t &, TqvForm *, bool)> s(
        [](QString &name, int32_t &groesse, uint8_t &stil, uint32_t &farbe, TqvForm *form,
           bool mitFarbe) {
            return oLayoutBasis().SchriftDialog(name, groesse, stil, farbe, form, mitFarbe);
        });
    return s;
}

} // namespace qdrechts

// Passes a changed field on to the panel bound to the same variable. The caption is compared as
// well, because several controls can share variable and field type; the first match ends the
// search, even if it has no OnClick.
void TRechtsCtrlInterface::klickeFeldPanel(void *var, enumRechtsCtrlFeldTyp t, const QString &text)
{
    if (!var)
        return;
    for (int32_t b = 0; b < 7; ++b)
        for (QWidget *w : bindungsControls(b)) {
            // There is no range check, so bindungsControls has to deliver controls whose Tag is a
            // valid position in arr, counted from 1.
            const TRechtsCtrlRec &r = arr[tagVon(w) - 1];
            if (r.varpointer != var || r.Feldtyp != t || !qobject_cast<TqvPaintPanel *>(w) ||
                w->property("Caption").toString() != text)
                continue;
            if (r.OnClick)
                r.OnClick(w);
            return;
        }
}

void TRechtsCtrlInterface::FarbfeldOnClick(QObject *Sender)
{
    auto *w = qobject_cast<QWidget *>(Sender);
    if (!w)
        return;
    uint32_t farbe = w->property("Color").toUInt();
    if (!qdrechts::FarbDialog()(farbe))
        return;
    // The property holds the value and is the start colour of the next dialog; the palette just
    // displays it. Both are set before the bound panel is clicked.
    w->setProperty("Color", farbe);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ToGrafik::ZuQColor(farbe));
    w->setPalette(p);
    w->update();
    // The bound variable takes the colour with the next DatenAusForm.
    klickeFeldPanel(GetVarPointer(Sender), eRechtsCtrlFarbfeld, QStringLiteral("Farbfeld"));
}

// Takes the font apart for the dialog and puts it together again afterwards. Until the dialog is
// confirmed nothing on the control changes.
void TRechtsCtrlInterface::SchriftfeldOnClick(QObject *Sender)
{
    auto *w = qobject_cast<QWidget *>(Sender);
    if (!w)
        return;
    void *var = GetVarPointer(Sender);
    QFont f = w->font();
    QString name = f.family();
    // The dialog works with the unscaled size, so the point size on screen is converted back here
    // and scaled again with the same factor after the dialog.
    int32_t groesse =
        ownerform ? ownerform->Screen2WertX(f.pointSize(), true, eFontFaktorFont) : f.pointSize();
    TFontStyles stil = 0;
    if (f.bold())
        stil |= fsBold;
    if (f.italic())
        stil |= fsItalic;
    if (f.underline())
        stil |= fsUnderline;
    if (f.strikeOut())
        stil |= fsStrikeOut;
    uint32_t farbe = w->property("Schriftfarbe").toUInt();
    bool mitFarbe = false;
    // The first record of the middle area that belongs to the same variable decides whether the
    // dialog offers a colour; later ones are not looked at. Without a variable it stays false.
    if (var)
        for (QWidget *c : bindungsControls(eRechtsCtrlEinstellungenMitte)) {
            const TRechtsCtrlRec &r = arr[tagVon(c) - 1];
            if (r.varpointer == var) {
                mitFarbe = r.Zusatz.contains(QLatin1String("MitFarbe"));
                break;
            }
        }
    if (!qdrechts::SchriftDialog()(name, groesse, stil, farbe, ownerform, mitFarbe))
        return;
    f.setFamily(name);
    // Qt rejects point sizes of 0 and below, which rounding could produce for very small fonts.
    f.setPointSize(
        qMax(1, ownerform ? ownerform->Wert2ScreenX(groesse, true, eFontFaktorFont) : groesse));
    f.setBold(stil & fsBold);
    f.setItalic(stil & fsItalic);
    f.setUnderline(stil & fsUnderline);
    f.setStrikeOut(stil & fsStrikeOut);
    w->setFont(f);
    setzeSchriftfarbe(w, farbe);
    w->update();
    klickeFeldPanel(var, eRechtsCtrlSchriftfeld, QStringLiteral("Beispieltext"));
}

void TRechtsCtrlInterface::ComboOnMouseWheel(QObject *Sender, int32_t WheelDelta, bool &Handled)
{
    auto *c = qobject_cast<QWidget *>(Sender);
    // The parent and five further ancestors; a scroll area's viewport is part of its box.
    QWidget *p = c ? c->parentWidget() : nullptr;
    for (int32_t stufe = 0; p && stufe < 6; p = p->parentWidget()) {
        if (auto *box = qobject_cast<QScrollArea *>(p)) {
            ToLayoutBasis::ScrollBoxMouseWheel(box, WheelDelta, Handled);
            break;
        }
        // The viewport is not counted as a step. For a combo in a content widget inside a scroll
        // area, the content is step one, the viewport is free, and the area is found next.
        auto *ueber = qobject_cast<QScrollArea *>(p->parentWidget());
        if (!(ueber && ueber->viewport() == p))
            ++stufe;
    }
    // Set even if no scroll area was found, so the wheel does not change the combo's value.
    Handled = true;
}

// Puts back items that are still marked when the mouse reaches the area around them. Groups and
// chapters count, except a chapter marked with eFarbNrAktiv.
void TRechtsCtrlInterface::BereichOnMouseEnter(QObject *Sender)
{
    auto *stapel = qobject_cast<QWidget *>(Sender);
    if (!stapel)
        return;
    for (QWidget *k : stapel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        auto *pp = qobject_cast<TqvPaintPanel *>(k);
        if (!pp || pp->Muster() != ePaintPListItemAktiv)
            continue;
        const bool gruppe = qobject_cast<TGruppeBtnPanel *>(k) != nullptr;
        const bool kapitel = qobject_cast<TKapitelBtnPanel *>(k) != nullptr &&
                             pp->ListItemAktivFarbNr != eFarbNrAktiv;
        if (!gruppe && !kapitel)
            continue;
        const QString h = k->property("OnMouseLeave").toString();
        // Runs the item's own leave handler by name, so the pattern and the gear are reset the
        // same way as on a real leave.
        if (!h.isEmpty())
            rufe(h)(k);
    }
}

// The menu entry and the row belong together by position: entry n clicks the nth direct child of
// the first stack in the middle area, counted from 0. The order of both must therefore match.
void TRechtsCtrlInterface::LinksMenueOnAuswahl(QObject *)
{
    if (!LinksMenue)
        return;
    QWidget *oben = erstgruppe[size_t(eRechtsCtrlEinstellungenMitte)];
    QWidget *stapel =
        oben ? oben->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!stapel)
        return;
    const QList<QWidget *> kinder = stapel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    const int32_t n = LinksMenue->AuswahlNr_;
    if (n < 0 || n >= kinder.size())
        return;
    const QString h = kinder[n]->property("OnClick").toString();
    if (!h.isEmpty())
        rufe(h)(kinder[n]);
}

void TRechtsCtrlInterface::InfoGrossOnClick(QObject *)
{
    if (!Infodatei.isEmpty())
        qdbase::Go2Internet(Infodatei);
}

void TRechtsCtrlInterface::SVGBildGroesse(QWidget *c)
{
    auto *svg = qobject_cast<TSVGImage *>(c);
    if (!svg)
        return;
    svg->setProperty("Center", true);
    svg->setProperty("Proportional", true);
    const int32_t natuerlich = svg->NatuerlicheGroesse().width();
    svg->setProperty("Stretch", true);
    svg->setProperty("Align", QStringLiteral("alLeft"));
    // Without a picture there is nothing to measure; the width stays.
    if (natuerlich <= 0)
        return;
    // The natural width is scaled twice, by the form's factor and then by WertSkal.
    const int32_t b = WertSkal(
        ownerform ? ownerform->Wert2ScreenX(natuerlich, false, eFontFaktorUndef) : natuerlich);
    svg->setFixedWidth(b);
    if (QWidget *p = svg->parentWidget()) {
        // activate() lays the parent out at once instead of at the next event loop pass;
        // updateGeometry() then tells the layout further out that the size hint has changed.
        if (p->layout())
            p->layout()->activate();
        p->updateGeometry();
    }
}

// Before the inner panel exists the width is estimated. With unscaled values, a form 2000 wide
// gives max(400, 500) = 500 and 95 % of it, 475; if istMinMax is not 0 and the contents are as
// wide, min(1000, 1500) = 1000 gives 950.
int32_t TRechtsCtrlInterface::getinnerwidth() const
{
    if (Form_PanelRechtsEinstellungenMitteInner)
        return Form_PanelRechtsEinstellungenMitteInner->width();
    if (!ownerform)
        return 0;
    double w = qMax(ownerform->Wert2ScreenX(400, false, eFontFaktorWidth), ownerform->width() / 4);
    if (istMinMax != 0)
        w = qMin(ownerform->Wert2ScreenX(1000, false, eFontFaktorWidth),
                 ownerform->contentsRect().width() * 3 / 4);
    return int32_t(std::nearbyint(w * 0.95));
}
