/*
 * Converts lengths between design units at 96 dpi and screen pixels, and scales whole forms to the
 * dpi and height of their screen. The conversions fetch the dpi and then decide by form flags or
 * SkalMode whether to apply it. ScaleForm handles a form as a whole: it scales children and fonts,
 * puts back what must keep its design size and finishes with RescaleForm, which grows or shrinks
 * fixed-size forms. The percentage applied there is stored in the form so that ReRescaleForm can
 * undo it.
 */
#include "ui/Winskal.h"

#include "base/Runden.h"

#include "base/ProtSS.h"
#include "ui/qvForm.h"
#include "base/Sprache.h"
#include "ui/LayoutBasis.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <algorithm>
#include <cmath>

// Created on the first call and then shared, so SkalMode and the last dpi read are common to all
// callers.
ToWinskal &oWinskal()
{
    static ToWinskal winskal;
    return winskal;
}

namespace {

// One flag is enough. ScaleForm sets Form_neuscaled, which switches on the dpi conversion in
// Wert2ScreenX for forms without Scaled. f must not be null.
bool istSkaliert(const TqvForm *f)
{
    return f->Scaled || f->Form_origscaled || f->Form_warscaled || f->Form_neuscaled;
}

// Without a form the main window's form serves as reference if VX7Erlaubt is set; otherwise null
// comes back and the callers return the value unconverted.
TqvForm *bezugsForm(TqvForm *f)
{
    if (f || !qdui::VX7Erlaubt)
        return f;
    return GetHauptwinForm();
}

using qdbase::rundeGerade;

QScreen *bildschirmVon(const TqvForm *f)
{
    QScreen *s = f ? f->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

} // namespace

// The lookups run at each use, not here, so a form moved to another screen is measured there next
// time. Bildschirm gives the area without the task bar. With no screen the answers are 1920 x 1080
// and 96 dpi.
ToWinskal::ToWinskal()
    : Dpi([](const TqvForm *f) { return pixelsPerInch(f); }), Bildschirm([](const TqvForm *f) {
          QScreen *s = bildschirmVon(f);
          return s ? s->availableGeometry().size() : QSize(1920, 1080);
      }),
      MonitorDpi([](const QWidget *w) {
          QScreen *s = w ? w->screen() : nullptr;
          if (!s)
              s = QGuiApplication::primaryScreen();
          const int ppi = s ? int(std::lround(s->logicalDotsPerInchX())) : 96;
          return ppi > 0 ? ppi : 96;
      })
{
    GlobFontScaleVonWindows = 1;
    InitHighDPI();
}

void ToWinskal::InitHighDPI()
{
    // Qt 6 makes every process per-monitor aware before the first window exists.
    SkalMode = eSkalModeWin10;
}

// At 144 dpi a value of 100 becomes 150. A dpi of zero or less counts as unknown and leaves the
// value as it is.
int32_t ToWinskal::wertZuPixel(int32_t v, int32_t dpi)
{
    if (dpi == 96 || dpi <= 0)
        return v;
    return rundeGerade(double(v) * dpi / 96.0);
}

// Reverse of wertZuPixel: 150 at 144 dpi gives 100. The guard also prevents a division by zero.
// Both directions round, so small values need not survive a round trip.
int32_t ToWinskal::pixelZuWert(int32_t p, int32_t dpi)
{
    if (dpi == 96 || dpi <= 0)
        return p;
    return rundeGerade(double(p) * 96.0 / dpi);
}

// Yields 96 instead of zero or a negative dpi, so callers can rely on a positive result.
int32_t ToWinskal::pixelsPerInch(const TqvForm *f)
{
    int ppi = 0;
    if (f)
        ppi = f->logicalDpiX();
    else if (QScreen *s = QGuiApplication::primaryScreen())
        ppi = int(std::lround(s->logicalDotsPerInchX()));
    return ppi > 0 ? ppi : 96;
}

// Has a side effect: the member afterwards holds the dpi of the form asked about last.
int32_t ToWinskal::getBildschirmAufloesung(const TqvForm *f)
{
    Bildschirmaufloesung = Dpi(f);
    return Bildschirmaufloesung;
}

// Two independent steps: the dpi conversion, then the form's font factor. Fonts skip the first
// when the platform scales them already, otherwise they would be enlarged twice; the factor
// applies in either case.
int32_t ToWinskal::Wert2ScreenX(int32_t i, TqvForm *f, bool schrift, enumFontFaktor eFontFaktor)
{
    f = bezugsForm(f);
    if (!f)
        return i;
    if (istSkaliert(f) && !(schrift && PlattformSkaliertSchrift))
        i = wertZuPixel(i, getBildschirmAufloesung(f));
    return f->MultFontFaktor(i, eFontFaktor);
}

int32_t ToWinskal::Screen2WertX(int32_t i, TqvForm *f, bool schrift, enumFontFaktor eFontFaktor)
{
    f = bezugsForm(f);
    if (!f)
        return i;
    if (istSkaliert(f) && !(schrift && PlattformSkaliertSchrift))
        i = pixelZuWert(i, getBildschirmAufloesung(f));
    return f->DivFontFaktor(i, eFontFaktor);
}

// Converts only in eSkalModeNone, whereas Wert2Screenalt2 converts in the other modes. The dpi is
// read before the early return, so Bildschirmaufloesung is refreshed even when i comes back
// unchanged.
int32_t ToWinskal::Wert2Screenalt(bool FormIstSkaliert, int32_t i, const TqvForm *f)
{
    const int32_t d = getBildschirmAufloesung(f);
    if (!FormIstSkaliert || SkalMode != eSkalModeNone)
        return i;
    return wertZuPixel(i, d);
}

int32_t ToWinskal::Screen2Wertalt(bool FormIstSkaliert, int32_t i, const TqvForm *f)
{
    const int32_t d = getBildschirmAufloesung(f);
    if (!FormIstSkaliert || SkalMode != eSkalModeNone)
        return i;
    return pixelZuWert(i, d);
}

namespace {

// Narrower than istSkaliert: scaling done at run time, marked by Form_neuscaled or Form_warscaled,
// does not count. Null is allowed and gives false.
bool entwurfSkaliert(const TqvForm *f)
{
    return f && (f->Scaled || f->Form_origscaled);
}

} // namespace

int32_t ToWinskal::Wert2Screenalt10(int32_t i, const TqvForm *f)
{
    const int32_t d = getBildschirmAufloesung(f);
    if (!entwurfSkaliert(f) || SkalMode != eSkalModeWin10)
        return i;
    return wertZuPixel(i, d);
}

int32_t ToWinskal::Screen2Wertalt10(int32_t i, const TqvForm *f)
{
    const int32_t d = getBildschirmAufloesung(f);
    if (!entwurfSkaliert(f) || SkalMode != eSkalModeWin10)
        return i;
    return pixelZuWert(i, d);
}

// Uses the dpi of the window's monitor rather than that of a form, and leaves Bildschirmaufloesung
// untouched.
int32_t ToWinskal::Wert2ScreenFontdialog(int32_t i, const QWidget *fenster) const
{
    if (SkalMode == eSkalModeNone)
        return i;
    return wertZuPixel(i, MonitorDpi(fenster));
}

int32_t ToWinskal::Screen2WertFontdialog(int32_t i, const QWidget *fenster) const
{
    if (SkalMode == eSkalModeNone)
        return i;
    return pixelZuWert(i, MonitorDpi(fenster));
}

int32_t ToWinskal::Wert2Screenalt2(bool FormIstSkaliert, int32_t i, const TqvForm *f)
{
    const int32_t d = getBildschirmAufloesung(f);
    if (!FormIstSkaliert || SkalMode == eSkalModeNone)
        return i;
    return wertZuPixel(i, d);
}

int32_t ToWinskal::Screen2Wertalt2(bool FormIstSkaliert, int32_t i, const TqvForm *f)
{
    const int32_t d = getBildschirmAufloesung(f);
    if (!FormIstSkaliert || SkalMode == eSkalModeNone)
        return i;
    return pixelZuWert(i, d);
}

// Keeps the current value of Scaled in Form_origscaled, so entwurfSkaliert still answers true if
// Scaled is cleared later.
bool ToWinskal::Skal10(TqvForm *f, bool ppianpassungwennaufhauptwin) const
{
    if (!f)
        return false;
    f->Form_origscaled = f->Scaled;
    if (qdui::VX7Erlaubt && ppianpassungwennaufhauptwin)
        f->Form_dpiwurdegesetzt = true;
    return f->Scaled;
}

// A form counts as fixed when its minimum and maximum size coincide, when it has the dialog hint,
// or when its flag demands it. f must not be null.
bool ToWinskal::festeGroesse(const TqvForm *f)
{
    if (f->Form_scale_wie_nosizeable)
        return true;
    return f->minimumSize() == f->maximumSize() ||
           f->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
}

// Percentage by which a fixed-size form may grow at 96 dpi, or 0 for no change. The target is 15 %
// more height, capped at the screen height less the margin. With enough room 600 becomes 690,
// giving 115; a height of 100 would gain only 15 pixels, which is below the threshold of more than
// 20.
int32_t ToWinskal::rescaleWachsen(const RescaleEingabe &e)
{
    const int32_t grenze = e.hs - BildschirmRand;
    if (e.dpi != 96 || e.norescale || !e.festeGroesse || e.autoSize || e.hoehe <= 0)
        return 0;
    if (!(e.hoehe < grenze || e.breite < e.ws))
        return 0;
    const int32_t g = std::min(rundeGerade(e.hoehe * 1.15), grenze);
    if (g - e.hoehe <= 20)
        return 0;
    return int32_t(int64_t(g) * 100 / e.hoehe);
}

// Percentage that brings a form which is too tall down to the limit, at any dpi: 1100 against a
// limit of 1000 gives 90, since the division truncates and so stays within the limit. A form that
// already carries a rescale percentage is not shrunk.
int32_t ToWinskal::rescaleSchrumpfen(const RescaleEingabe &e)
{
    const int32_t grenze = e.hs - BildschirmRand;
    if (e.bisherProzent != 0 || !e.festeGroesse || e.autoSize || e.hoehe <= grenze || grenze <= 0)
        return 0;
    return int32_t(int64_t(grenze) * 100 / e.hoehe);
}

namespace {

void skaliereSchrift(QWidget *w, int32_t m, int32_t d)
{
    QFont font = w->font();
    // Fonts set in pixels report a point size of -1 and are left unchanged.
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * m / d);
        w->setFont(font);
    }
}

// Scales the children below w: the geometry of those no layout places, the fonts of those
// that have their own (the others take the form's).
void skaliereBaum(QWidget *w, int32_t m, int32_t d)
{
    auto skal = [&](int v) { return int(std::lround(double(v) * m / d)); };
    const bool ohneLayout = w->layout() == nullptr;
    for (QObject *o : w->children()) {
        auto *k = qobject_cast<QWidget *>(o);
        // Child windows such as dialogs are left out, since they have their own size and position
        // on the screen.
        if (!k || k->isWindow())
            continue;
        // Geometry under a layout would be overwritten by the layout, so only freely placed
        // children are scaled. The recursion continues in both cases.
        if (ohneLayout) {
            const QRect g = k->geometry();
            k->setGeometry(skal(g.x()), skal(g.y()), skal(g.width()), skal(g.height()));
        }
        if (k->testAttribute(Qt::WA_SetFont))
            skaliereSchrift(k, m, d);
        skaliereBaum(k, m, d);
    }
}

// Scales the font of the form and everything below it.
void skaliereKinder(QWidget *w, int32_t m, int32_t d)
{
    skaliereSchrift(w, m, d);
    skaliereBaum(w, m, d);
}

} // namespace

// Scales fonts and contents but not the form's own size; ScaleForm sets that separately for
// resizable forms. Invalid factors and m equal to d do nothing.
void ToWinskal::ScaleControls(TqvForm *f, int32_t m, int32_t d)
{
    if (!f || m <= 0 || d <= 0 || m == d)
        return;
    skaliereKinder(f, m, d);
}

void ToWinskal::FormChangeScale(TqvForm *f, int32_t m, int32_t d)
{
    if (!f || m <= 0 || d <= 0 || m == d)
        return;
    auto skal = [&](int v) { return int(std::lround(double(v) * m / d)); };
    const bool fest = f->minimumSize() == f->maximumSize();
    // The target size is computed before the children are scaled, because new fonts and layouts
    // can change the form's size on the way.
    const QSize neu(skal(f->width()), skal(f->height()));
    skaliereKinder(f, m, d);
    // For a fixed form the limits must move along, since a plain resize would be clamped to the
    // old size.
    if (fest)
        f->setFixedSize(neu);
    else
        f->resize(neu);
}

void ToWinskal::ControlChangeScale(QWidget *w, int32_t m, int32_t d)
{
    if (!w || m <= 0 || d <= 0 || m == d)
        return;
    auto skal = [&](int v) { return int(std::lround(double(v) * m / d)); };
    const QRect g = w->geometry();
    const bool fest = w->minimumSize() == w->maximumSize();
    // Has to come before setGeometry, which would otherwise be held to the old limits. The old
    // geometry was saved in g above because this call already changes the size.
    if (fest)
        w->setFixedSize(skal(g.width()), skal(g.height()));
    w->setGeometry(skal(g.x()), skal(g.y()), skal(g.width()), skal(g.height()));
    if (w->testAttribute(Qt::WA_SetFont))
        skaliereSchrift(w, m, d);
    skaliereBaum(w, m, d);
}

// Measures how far a control outgrew the intended scale and returns half the excess in per cent.
// With h0 = 100 and m = 150, 150 is expected and up to 165 is tolerated; 180 is 120 % of the
// expected height and yields 10.
int32_t ToWinskal::testobjektKorrektur(int32_t h0, int32_t hNeu, int32_t m)
{
    if (h0 <= 0 || m <= 0)
        return 0;
    if (hNeu <= rundeGerade(h0 * 1.1 * m / 100.0))
        return 0;
    const int32_t prozent = rundeGerade(hNeu / (h0 * m / 100.0) * 100.0);
    return rundeGerade((prozent - 100) / 2.0);
}

namespace {

// The grids of the browse panels in the form, which keep their row height and fonts.
QList<QAbstractItemView *> browGrids(const TqvForm *f)
{
    QList<QAbstractItemView *> grids;
    for (QAbstractItemView *v : f->findChildren<QAbstractItemView *>()) {
        // Climbs from the grid towards the form and stops at the first browse panel, so each grid
        // is listed at most once.
        for (QWidget *p = v->parentWidget(); p && p != f; p = p->parentWidget()) {
            if (p->inherits("TqvBrow")) {
                grids.append(v);
                break;
            }
        }
    }
    return grids;
}

// Remembers a grid's look while ScaleForm works. The pointer is not owned, and zeilenhoehe stays 0
// for views that are no table.
struct GridStand
{
    QAbstractItemView *grid;
    QFont font;
    int zeilenhoehe;
};

struct LeistenStand
{
    QToolBar *leiste;
    QFont font;
    QSize symbolgroesse;
};

} // namespace

// Returns true if the form was already marked as scaled or is scaled here, false for null or at 96
// dpi. In those first two cases RescaleForm runs too, and at 96 dpi it may still change the size
// although the result is false.
bool ToWinskal::ScaleForm(TqvForm *f, bool mitscaleauto, QWidget *testobject)
{
    if (!f)
        return false;
    Protokoll(
        QStringLiteral("ToWinskal.ScaleForm in (%1,auto:%2)")
            .arg(f->objectName(), mitscaleauto ? QStringLiteral("ja") : QStringLiteral("nein")));
    const int32_t d = getBildschirmAufloesung(f);
    bool ergebnis = false;
    if (f->Scaled || f->Form_warscaled) {
        f->Form_neuscaled = true;
        RescaleForm(f);
        ergebnis = true;
    } else if (d == 96) {
        RescaleForm(f);
    } else {
        // Whole per cent, rounded down: 144 dpi gives 150, 120 gives 125.
        const int32_t m = int32_t(int64_t(d) * 100 / 96);
        const bool maximiert = f->isMaximized();
        const QRect vorher = f->geometry();
        const bool fest = festeGroesse(f);
        // A fixed form grows together with its contents; for a resizable one only the contents are
        // scaled here and the outer geometry follows near the end.
        auto skaliere = [&](int32_t mm, int32_t dd) {
            if (fest)
                FormChangeScale(f, mm, dd);
            else
                ScaleControls(f, mm, dd);
        };
        auto layoutAnwenden = [&] {
            if (f->layout())
                f->layout()->activate();
        };

        // Taken before scaling and for every browse grid, because grids without a font of their
        // own inherit the form's enlarged one.
        QList<GridStand> grids;
        for (QAbstractItemView *g : browGrids(f)) {
            auto *t = qobject_cast<QTableView *>(g);
            grids.append({g, g->font(), t ? t->verticalHeader()->defaultSectionSize() : 0});
        }
        QList<LeistenStand> leisten;
        for (QToolBar *t : f->findChildren<QToolBar *>())
            leisten.append({t, t->font(), t->iconSize()});
        const int32_t h0 = testobject ? testobject->height() : 0;

        skaliere(m, 100);
        if (testobject) {
            // The layout has to be applied now, or the test object would still report its old
            // height. A correction of 10 then scales everything by 100 / 110.
            layoutAnwenden();
            if (const int32_t k = testobjektKorrektur(h0, testobject->height(), m))
                skaliere(100, 100 + k);
        }
        // Browse grids and tool bars stay as they were designed.
        for (const GridStand &g : grids) {
            g.grid->setFont(g.font);
            if (auto *t = qobject_cast<QTableView *>(g.grid); t && g.zeilenhoehe > 0)
                t->verticalHeader()->setDefaultSectionSize(g.zeilenhoehe);
        }
        for (const LeistenStand &l : leisten) {
            l.leiste->setFont(l.font);
            l.leiste->setIconSize(l.symbolgroesse);
        }
        if (maximiert)
            f->setWindowState(f->windowState() | Qt::WindowMaximized);
        f->Form_neuscaled = true;
        const int32_t hs = Bildschirm(f).height();
        // This reduction is not stored in Form_SkalFaktorRescale, so ReRescaleForm does not take
        // it back.
        if (fest && f->height() > hs - BildschirmRand)
            FormChangeScale(f, int32_t(int64_t(hs - BildschirmRand) * 100 / f->height()), 100);
        // Only the columns widen with the dpi (100 becomes 125 at 120 dpi); row heights and fonts
        // were restored above.
        for (const GridStand &g : grids) {
            if (auto *t = qobject_cast<QTableView *>(g.grid)) {
                QHeaderView *kopf = t->horizontalHeader();
                for (int c = 0; c < kopf->count(); ++c)
                    kopf->resizeSection(c, int32_t(int64_t(kopf->sectionSize(c)) * d / 96));
            }
        }
        // Scaling would have thickened the separator lines, so their height is set back to 2
        // pixels.
        for (QWidget *w : f->findChildren<QWidget *>())
            if (w->inherits("TZAKLinie"))
                w->setFixedHeight(2);
        // Starts from the rectangle saved at the beginning, so size changes made by the steps in
        // between do not add up: 800 x 600 becomes 1000 x 750 at 120 dpi. Maximised, minimised and
        // full-screen forms keep their state.
        if (!fest && !f->isMaximized() && !f->isMinimized() && !f->isFullScreen()) {
            auto t = [&](int v) { return int32_t(int64_t(v) * d / 96); };
            f->setGeometry(t(vorher.x()), t(vorher.y()), t(vorher.width()), t(vorher.height()));
        }
        RescaleForm(f);
        ergebnis = true;
    }
    Protokoll(QStringLiteral("ScaleF out:%1 %2").arg(f->width()).arg(f->height()));
    return ergebnis;
}

// Tries to grow first, then to shrink. Form_norescale blocks only the growth; shrinking to the
// screen remains possible.
void ToWinskal::RescaleForm(TqvForm *f)
{
    if (!f)
        return;
    Protokoll(QStringLiteral("wsrf1:%1 %2").arg(f->width()).arg(f->height()));
    const QSize bs = Bildschirm(f);
    RescaleEingabe e;
    e.hoehe = f->height();
    e.breite = f->width();
    e.hs = bs.height();
    e.ws = bs.width();
    e.dpi = getBildschirmAufloesung(f);
    e.norescale = f->Form_norescale;
    e.festeGroesse = festeGroesse(f);
    e.autoSize = f->layout() && f->layout()->sizeConstraint() == QLayout::SetFixedSize;
    e.bisherProzent = f->Form_SkalFaktorRescale;
    if (const int32_t p = rescaleWachsen(e)) {
        FormChangeScale(f, p, 100);
        f->Form_SkalFaktorRescale = p;
    }
    // Growth may have changed both size and percentage, so they are read again; a form grown just
    // now is then not shrunk.
    e.hoehe = f->height();
    e.breite = f->width();
    e.bisherProzent = f->Form_SkalFaktorRescale;
    if (const int32_t p = rescaleSchrumpfen(e)) {
        FormChangeScale(f, p, 100);
        f->Form_SkalFaktorRescale = p;
    }
    Protokoll(QStringLiteral("wsrf2:%1 %2").arg(f->width()).arg(f->height()));
}

// Swaps multiplier and divisor: after 115, a height of 690 returns to 600. Clearing the percentage
// makes a second call harmless and lets RescaleForm shrink the form again.
void ToWinskal::ReRescaleForm(TqvForm *f)
{
    if (!f || f->Form_SkalFaktorRescale == 0)
        return;
    FormChangeScale(f, 100, f->Form_SkalFaktorRescale);
    f->Form_SkalFaktorRescale = 0;
}
