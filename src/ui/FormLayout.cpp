/*
 * Colours and arranges dialogs, and builds and runs the entry menu of dialogs with pages. Controls
 * are recognised by their tag or object name; an entry panel, its painted label and the page it
 * opens share one tag. FormLayout colours a plain dialog, FormLayoutPages can also collect the
 * menu's sections, fit their entries and paint them as labels, and both end in a FormVx4Lauf call.
 * Afterwards the menu functions work on what that left behind: they find entry panels by tag and
 * frame parts by object name, recolour them under the mouse and on selection, and switch the page.
 */
#include "base/BaseHooks.h"
#include "ui/qvForm.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/Layout.h"
#include "ui/TitelBand.h"
#include "ui/UiIntern.h"
#include "ui/qvKleinControls.h"
#include "ui/qvPanel.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>
#include <array>

using namespace qdui;
using namespace qdui::intern;

namespace {

// Sections beyond this number are left out of the table and so are neither sorted nor fitted.
constexpr int32_t kMaxSektionen = 5;
// A section takes at most kSlots - 1 entries, that is 19.
constexpr int32_t kSlots = 20;
// Entries shrink no lower than this while the menu is fitted.
constexpr int32_t kMinEintragHoehe = 8;

bool istEintragTag(int32_t t)
{
    return t >= 1000 && t <= 1099;
}

// The pages of every page control of the form.
QList<QWidget *> tabSeiten(QWidget *f)
{
    QList<QWidget *> seiten;
    for (QTabWidget *t : f->findChildren<QTabWidget *>())
        for (int i = 0; i < t->count(); ++i)
            seiten.append(t->widget(i));
    return seiten;
}

bool liegtAufTabSeite(QWidget *w, const QList<QWidget *> &seiten)
{
    // Only direct children count. Anything deeper moves with its parent, so shifting it as well
    // would move it twice.
    return w->parentWidget() && seiten.contains(w->parentWidget());
}

QString panelCaption(QWidget *p)
{
    return p->property("caption").toString();
}

void schriftArialWeg(QWidget *w, const QString &name)
{
    // Only Arial is replaced; any other font of a control stays. Working on a copy of the font
    // keeps its size and style.
    if (name.isEmpty() || w->font().family() != QLatin1String("Arial"))
        return;
    QFont ft = w->font();
    ft.setFamily(name);
    w->setFont(ft);
}

// A page of a page control (plain widgets count as panels otherwise).
bool istTabSeite(const QWidget *w)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so a page has the stack as parent and
    // the page control as grandparent.
    const QWidget *e = w->parentWidget();
    return e && qobject_cast<const QStackedWidget *>(e) &&
           qobject_cast<const QTabWidget *>(e->parentWidget());
}

// A panel of the form that is not a page.
bool istFormPanel(const QWidget *w)
{
    return istPanel(w) && !istTabSeite(w);
}

// One section of the page menu: its panel and its entries.
struct Sektion
{
    QWidget *panel = nullptr;
    QList<QWidget *> eintraege;
};

} // namespace

// Colours, title band and subtitles of a plain dialog (FormLayout without FormVx4).
static void formLayoutFarben(ToLayout &lay, TqvForm *f)
{
    const ToSetupLayout &L = setupLayout();
    const QString fontName = FontName();
    setzeFarbe(f, L.HGColorEingFenster_gc);
    QFont ff = f->font();
    if (!fontName.isEmpty())
        ff.setFamily(fontName);
    f->setFont(ff);
    setzeSchriftFarbe(f, kontrast(L.HGColorEingFenster_gc));

    for (QWidget *w : f->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        const QString klein = name.toLower();
        const int32_t tag = tagVon(w);
        auto *lab = qobject_cast<QLabel *>(w);
        if (istPanel(w) || lab)
            schriftArialWeg(w, fontName);
        if (istPanel(w)) {
            if (name == QLatin1String("panelAllgemein") || tag == kTagAllgemein) {
                setzeFarbe(w, L.EingPanelColor_gc);
                setzeSchriftFarbe(w, L.EingSchriftColor_gc);
                if (w->parentWidget())
                    w->setGeometry(w->parentWidget()->contentsRect());
            } else if (name == QLatin1String("panelCaption2") || tag == kTagUntertitel) {
                const uint32_t c = hell(L.EingPanelColor_gc, -10);
                setzeFarbe(w, c);
                setzeSchriftFarbe(w, kontrast(c));
                lay.ErstelleUntertitelVx5(f, w, true);
            } else if (name == QLatin1String("panelCaptions")) {
                setzeFarbe(w, L.EingPanelColor_gc);
                if (w->parentWidget())
                    w->setGeometry(0, 0, w->parentWidget()->width(), w->height());
            } else if (name == QLatin1String("panelCaption")) {
                lay.ErstelleTitelGradientenVx5(f, w, false, false, true, false);
            } else if (name == QLatin1String("panelCaption1")) {
                setzeFarbe(w, L.EingCaptionPanelColor_gc);
                w->hide();
            } else if (klein == QLatin1String("panelbuttonsvx3")) {
                w->hide();
            } else if (klein == QLatin1String("panelbuttonsvx4")) {
                setzeFarbe(w, clWhite);
                // Keeps the button row on the parent's lower edge and at least W(f, 57) high. If
                // that gives 57, a panel 40 high in a parent of 400 becomes 57 high at y 343.
                const int32_t h = std::max(w->height(), W(f, 57));
                if (QWidget *e = w->parentWidget())
                    w->setGeometry(0, e->height() - h, e->width(), h);
                w->show();
            }
        }
        if (lab) {
            if (name == QLatin1String("lCaption1"))
                setzeSchriftFarbe(lab, kontrast(L.EingCaptionPanelColor_gc));
            QWidget *e = lab->parentWidget();
            if (e && e != f && istPanel(e) && tagVon(e) == kTagUntertitel) {
                setzeSchriftFarbe(lab, hell(L.HGColorEingFenster_gc, -60));
                lab->move(0, lab->y());
            }
        }
        if (auto *zak = qobject_cast<TZAKBtn *>(w))
            zak->zakcolor = L.SchalterColor_gc;
        // The first other sibling that takes tab focus is made to follow the default button in the
        // tab order; the break leaves further siblings in their places.
        if (auto *pb = qobject_cast<QPushButton *>(w))
            if (pb->isDefault() && pb->parentWidget())
                for (QWidget *s : direkteKinder(pb->parentWidget()))
                    if (s != pb && s->focusPolicy() & Qt::TabFocus) {
                        QWidget::setTabOrder(pb, s);
                        break;
                    }
    }
}

bool ToLayout::FormLayout(TqvForm *f, bool mitscaleall)
{
    if (!f)
        return false;
    qdbase::SQLMonitor(QStringLiteral("ToLayoutBasis.FormLayout in"));
    styleweg(f);
    formLayoutFarben(*this, f);
    const bool r = FormVx4Lauf(f, true, mitscaleall, true, nullptr);
    qdbase::SQLMonitor(QStringLiteral("ToLayoutBasis.FormLayout out"));
    return r;
}

namespace {

// The menu's sections and their entries, as the pages form finds them.
struct SektionTabelle
{
    std::array<Sektion, kMaxSektionen> t{};
    int32_t n = 0;
    void sektion(QWidget *p)
    {
        if (n < kMaxSektionen)
            t[size_t(n++)].panel = p;
    }
    // An entry belongs to the section whose panel is its direct parent, so that section must have
    // been added before. findChildren lists a parent ahead of its children, which ensures this. An
    // entry without a known section, or beyond the nineteenth, is dropped without notice and takes
    // no part in the fitting.
    void eintrag(QWidget *p)
    {
        for (int32_t i = 0; i < n; ++i)
            if (t[size_t(i)].panel == p->parentWidget()) {
                if (t[size_t(i)].eintraege.size() < kSlots - 1)
                    t[size_t(i)].eintraege.append(p);
                return;
            }
    }
};

// One panel of a pages form: its colours by its tag, and its place in the section table.
void panelEinfaerben(ToLayout &lay, TqvForm *f, QWidget *w, bool standardpages, SektionTabelle &tab)
{
    // The tag picks the colours in the switch; menu panels, entries and, without standardpages,
    // some panels known by name are handled after it, so one panel can pass through several steps.
    // Parents are visited before their children, so a section already has its new width when its
    // entries are stretched to it.
    const ToSetupLayout &L = setupLayout();
    const bool kontrastSchema = lay.Kontrast();
    const QString name = w->objectName();
    const QString klein = name.toLower();
    const int32_t tag = tagVon(w);
    switch (tag) {
    // The colour set here is read again by pagesMenueMouseMove, which derives the hover colours
    // from the first panel with this tag.
    case kTagAkzent:
        if (kontrastSchema)
            setzeFarbe(
                w, lay.ColorSwitch_gc(farbeVon(f), QStringLiteral("Seite"), QStringLiteral("Top")));
        else if (lay.Farbschema() == eFarbschemaNachtVX7)
            setzeFarbe(w, lay.ColorSwitch_gc(L.EingCaptionPanelColor_gc, QStringLiteral("Edit"),
                                             QStringLiteral("Hintergrund")));
        else
            setzeFarbe(w, lay.ColorSwitch_gc(L.EingCaptionPanelColor_gc, QStringLiteral("Menu"),
                                             QStringLiteral("Highlight")));
        break;
    case kTagEingabe:
        setzeFarbe(w, L.EingPanelColor_gc);
        setzeSchriftFarbe(w, L.EingSchriftColor_gc);
        break;
    case kTagUntertitel: {
        const uint32_t c = hell(L.EingPanelColor_gc, -10);
        setzeFarbe(w, c);
        setzeSchriftFarbe(w, kontrast(c));
        lay.ErstelleUntertitelVx5(f, w, false);
        break;
    }
    // The background has to be inherited before the text colour is chosen, because the contrast is
    // computed from the panel's colour. The head is then entered in the table like an entry, so
    // the fitting sets its height and moves what lies below it.
    case kTagSektionKopf:
        setzeParentColor(w);
        for (QWidget *k : direkteKinder(w))
            if (auto *l = qobject_cast<QLabel *>(k)) {
                QFont ft = l->font();
                ft.setPointSize(std::max(1, F(f, 11)));
                ft.setBold(false);
                ft.setItalic(false);
                ft.setUnderline(false);
                l->setFont(ft);
                l->move(l->x(), 0);
            }
        setzeSchriftFarbe(w, kontrast(farbeVon(w)));
        tab.eintrag(w);
        break;
    case kTagSektion:
        setzeFarbe(w, L.EingPanelColor_gc);
        setzeSchriftFarbe(w, kontrast(L.EingPanelColor_gc));
        setzeParentColor(w);
        if (auto *fr = qobject_cast<QFrame *>(w))
            fr->setFrameShape(QFrame::NoFrame);
        // Stretches the section to one pixel short of the parent's right edge: in a parent 200
        // wide, a section at x 5 becomes 194 wide.
        if (w->parentWidget())
            w->resize(w->parentWidget()->width() - w->x() - 1, w->height());
        tab.sektion(w);
        break;
    case kTagEingabeFarbe:
        setzeFarbe(w, L.EingPanelColor_gc);
        break;
    case kTagAllgemein:
        w->resize(w->width(), w->height() + W(f, 7));
        setzeFarbe(w, clWhite);
        break;
    case kTagTitelband:
        // Hiding leaves the geometry alone; titelbandRaumGeben still needs the band's position and
        // height.
        w->hide();
        break;
    default:
        break;
    }
    if (tag == kTagMenue || (!standardpages && name == QLatin1String("panellinks"))) {
        if (kontrastSchema)
            setzeFarbe(
                w, lay.ColorSwitch_gc(0x0000FF, QStringLiteral("Dialog"), QStringLiteral("Menu")));
        else
            setzeFarbe(w, ToGrafik::RGB(208, 208, 208));
        setzeSchriftFarbe(w, ToGrafik::RGB(32, 32, 32));
        lay.ImageLinksVx5(f, w, true);
    }
    if (istEintragTag(tag)) {
        // One pixel wider than the room up to the parent's edge: in a section 194 wide, an entry
        // at x 4 becomes 191 wide.
        if (QWidget *e = w->parentWidget())
            w->setGeometry(w->x(), w->y(), e->width() - w->x() + 1, w->height() + 1);
        tab.eintrag(w);
    }
    if (!standardpages) {
        if (klein == QLatin1String("panelrandrechts") || klein == QLatin1String("panelrandoben") ||
            klein == QLatin1String("panelrandlinks") || klein == QLatin1String("panelpagesrechts"))
            w->hide();
        else if (klein == QLatin1String("panelbuttonsvx4"))
            w->resize(w->width(), std::max(w->height(), W(f, 47)));
        else if (klein == QLatin1String("panelpagesuntergrund"))
            setzeFarbe(w, L.EingPanelColor_gc);
        else if (klein == QLatin1String("panelpfad"))
            for (QWidget *k : direkteKinder(w))
                if (qobject_cast<QLabel *>(k))
                    k->move(k->x(), k->y() + W(f, 5));
    }
}

// Sections by the top of their panel, entries by their top; every entry gets the standard
// height, then all shrink a pixel at a time until the sections fit.
void menueEintraegeEinpassen(TqvForm *f, SektionTabelle &tab)
{
    // 5.1 Sections by the top of their panel, entries by their top (stable).
    std::stable_sort(tab.t.begin(), tab.t.begin() + tab.n, [](const Sektion &a, const Sektion &b) {
        return a.panel->y() < b.panel->y();
    });
    // The height changes below rely on this order: setzeHoehe takes a higher index to mean further
    // down.
    for (int32_t i = 0; i < tab.n; ++i)
        std::stable_sort(tab.t[size_t(i)].eintraege.begin(), tab.t[size_t(i)].eintraege.end(),
                         [](QWidget *a, QWidget *b) { return a->y() < b->y(); });

    // 5.2 A new height for one entry, passed on to its section and everything below.
    auto setzeHoehe = [&](int32_t s, int32_t e, int32_t neu) {
        // The panels have fixed positions, so a change must be carried on by hand. When an entry
        // goes from 30 to 25, d is -5: its section loses 5 in height, and the entries after it and
        // the sections after that move up by 5.
        QWidget *ein = tab.t[size_t(s)].eintraege[e];
        const int32_t d = neu - ein->height();
        if (d == 0)
            return;
        ein->resize(ein->width(), neu);
        QWidget *sp = tab.t[size_t(s)].panel;
        sp->resize(sp->width(), sp->height() + d);
        for (int32_t k = e + 1; k < tab.t[size_t(s)].eintraege.size(); ++k) {
            QWidget *x = tab.t[size_t(s)].eintraege[k];
            x->move(x->x(), x->y() + d);
        }
        for (int32_t k = s + 1; k < tab.n; ++k) {
            QWidget *x = tab.t[size_t(k)].panel;
            x->move(x->x(), x->y() + d);
        }
    };
    const int32_t soll = W(f, 25);
    for (int32_t s = 0; s < tab.n; ++s)
        for (int32_t e = 0; e < tab.t[size_t(s)].eintraege.size(); ++e)
            setzeHoehe(s, e, soll);

    // 5.3 Fitting, one pixel at a time, down to the lower bound.
    auto passtNicht = [&] {
        for (int32_t s = 0; s < tab.n; ++s) {
            QWidget *sp = tab.t[size_t(s)].panel;
            const QWidget *c = sp->parentWidget();
            if (c && sp->y() + sp->height() > c->contentsRect().height() - W(f, 10))
                return true;
        }
        return false;
    };
    // Each round takes one pixel from every entry above kMinEintragHoehe; from 25 down to 8 that
    // makes at most 17 rounds. The flag ends the loop once no entry can give more, even if the
    // sections still do not fit.
    while (passtNicht()) {
        bool geschrumpft = false;
        for (int32_t s = 0; s < tab.n; ++s)
            for (int32_t e = 0; e < tab.t[size_t(s)].eintraege.size(); ++e) {
                QWidget *ein = tab.t[size_t(s)].eintraege[e];
                if (ein->height() > kMinEintragHoehe) {
                    setzeHoehe(s, e, ein->height() - 1);
                    geschrumpft = true;
                }
            }
        if (!geschrumpft)
            break;
    }
}

// The design-time band gives its room to the controls beside it.
void titelbandRaumGeben(TqvForm *f, const SektionTabelle &tab)
{
    for (QWidget *band : f->findChildren<QWidget *>()) {
        if (tagVon(band) != kTagTitelband || !istFormPanel(band) || !band->parentWidget())
            continue;
        QWidget *eltern = band->parentWidget();
        bool gefunden = false;
        int32_t m = 0;
        for (QWidget *k : direkteKinder(eltern)) {
            if (k == band || k->isHidden())
                continue;
            // m becomes the top of the highest visible neighbour; a subtitle counts as lying W(f,
            // 3) lower than it does.
            const int32_t t = tagVon(k) == kTagUntertitel ? k->y() + W(f, 3) : k->y();
            if (!gefunden || t < m)
                m = t;
            gefunden = true;
        }
        // Without sections the neighbours move up by the band's lower edge. With them, the highest
        // neighbour ends one pixel above the first section's top: for a neighbour at 50 and a
        // section at 21, d is 21 - 50 - 1 = -30 and the neighbour lands on 20. t[0] is the topmost
        // section only because the table was sorted before.
        int32_t d = -(band->y() + band->height());
        if (gefunden && tab.n > 0)
            d = tab.t[0].panel->y() - m - 1;
        for (QWidget *k : direkteKinder(eltern))
            if (k != band)
                k->move(k->x(), k->y() + d);
        if (eltern->property("obenAusgerichtet").toBool()) {
            const int32_t dh =
                (gefunden && tab.n > 0) ? tab.t[0].panel->y() + W(f, -1) - m : -band->height();
            eltern->resize(eltern->width(), eltern->height() + dh);
        }
    }
}

// The title band and the menu's frame lines and corner pictures.
void menueRahmen(ToLayout &lay, TqvForm *f, bool kontrastSchema, bool titelwechselbar)
{
    const ToSetupLayout &L = setupLayout();
    // 5.6
    const uint32_t c1 =
        lay.ColorSwitch_gc(farbeVon(f), QStringLiteral("Panel"), QStringLiteral("Hintergrund"));
    const uint32_t c2 = lay.ColorSwitch_gc(L.EingPanelColor_gc, QStringLiteral("Menu"),
                                           QStringLiteral("ItemNormal"));
    const uint32_t c3 = lay.ColorSwitch_gc(L.EingCaptionPanelColor_gc, QStringLiteral("Menu"),
                                           QStringLiteral("ItemHighlight"));
    const uint32_t d3 = hell(c3, -10);

    // 5.7
    lay.ErstelleTitelGradientenVx5(f, nullptr, false, false, true, titelwechselbar);

    // 5.8
    if (!kontrastSchema) {
        // The lines and corners are only created here, hidden and as children of the form.
        // PagesSetMenueColor looks them up by these object names, so a renamed part would no
        // longer appear.
        auto linie = [&](const QString &name, uint32_t farbe) {
            auto *s = new TSRGradient(f);
            s->setObjectName(name);
            s->StartColor = s->EndColor = farbe;
            s->resize(1, 1);
            s->hide();
        };
        linie(QStringLiteral("shapeMenueRechts1"), hell(c1, -10));
        linie(QStringLiteral("shapeMenueRechts2"), hell(c1, -10));
        linie(QStringLiteral("shapeMenueRechts3"), c2);
        linie(QStringLiteral("shapeMenueOben"), d3);
        linie(QStringLiteral("shapeMenueUnten"), d3);
        // px holds the picture row by row, three pixels to a row, so pixel (2, 1) is px[5]. With h
        // = 1 only the first three values are read.
        auto ecke = [&](const QString &name, std::array<uint32_t, 9> px, int32_t h) {
            QImage img(3, h, QImage::Format_RGB32);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < 3; ++x)
                    img.setPixelColor(x, y, ToGrafik::ZuQColor(px[size_t(y * 3 + x)]));
            auto *b = new TBildBox(f);
            b->setObjectName(name);
            b->setBild(img);
            b->autoGroesse();
            b->hide();
        };
        const std::array<uint32_t, 9> oben = {c1, c1, d3, c1, d3, c3, d3, c3, c3};
        const std::array<uint32_t, 9> unten = {d3, c3, c3, c1, d3, c3, c1, c1, d3};
        ecke(QStringLiteral("imgEckeLO"), oben, 3);
        ecke(QStringLiteral("imgEckeRO"), oben, 3);
        ecke(QStringLiteral("imgEckeLU"), unten, 3);
        ecke(QStringLiteral("imgEckeRU"), unten, 3);
        ecke(QStringLiteral("imgEckeLinks"), {d3, c3, c3}, 1);
    }
}

// Painted entries: a transparent label per entry on the menu container.
void menueEintraegeMalen(TqvForm *f, const ToSetupLayout &L)
{
    // Walks from the menu container to its panels and from those to their entries. It copies
    // positions and heights, so it has to run after the fitting.
    for (QWidget *c : f->findChildren<QWidget *>()) {
        if (tagVon(c) != kTagMenue || !istFormPanel(c))
            continue;
        for (QWidget *kind : direkteKinder(c)) {
            if (!istFormPanel(kind))
                continue;
            if (kind->objectName().startsWith(QLatin1String("panelLogin"))) {
                if (auto *fr = qobject_cast<QFrame *>(kind))
                    fr->setFrameShape(QFrame::Box);
                kind->resize(kind->width() - W(f, 3), kind->height());
                setzeFarbe(kind, L.EingPanelColor_gc);
                continue;
            }
            if (kind->isHidden())
                continue;
            for (QWidget *ein : direkteKinder(kind)) {
                const int32_t t = tagVon(ein);
                if (!istFormPanel(ein) || !((t >= 1001 && t <= 1099) || t == kTagSektionKopf))
                    continue;
                auto *l = new QLabel(c);
                l->setProperty("transparent", true);
                // Label and entry end up on the container, so the position is converted: an entry
                // at (10, 20) in a section at (5, 40) lands at (15, 60).
                QRect r(ein->mapTo(c, QPoint(0, 0)), ein->size());
                QString text = panelCaption(ein);
                l->setFont(ein->font());
                if (t == kTagSektionKopf) {
                    // A section head's text stands in its first child, not in the panel's caption,
                    // so text, font and offset come from there.
                    if (QWidget *erstes = direkteKinder(ein).value(0)) {
                        r.translate(erstes->pos());
                        if (auto *el = qobject_cast<QLabel *>(erstes)) {
                            text = el->text();
                            l->setFont(el->font());
                        }
                    }
                }
                l->setText(mitGrossemAnfang(text));
                l->setGeometry(r);
                l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                l->setCursor(ein->cursor());
                // With the entry's tag, the mouse and click functions can get from the label to
                // the panel or the page.
                setzeTag(l, t);
                setzeSchriftFarbe(l, schriftFarbeVon(ein));
                l->show();
                // The panel shows only while its page is active.
                ein->setParent(c);
                // setParent hides a widget, and nothing shows it again here: the entry stays out
                // of sight until PagesSetMenueColor selects it.
                ein->setGeometry(r);
                l->raise();
            }
            kind->hide();
        }
    }
}

} // namespace

// standardpages chooses between two ways: with it, the menu is measured, fitted and painted;
// without it, the dialog gets the plain colours and the controls on its tab pages move up. The
// order of the first way matters, since later steps use the sorted table and the positions set
// before them. Both finish with one FormVx4Lauf run.
bool ToLayout::FormLayoutPages(TqvForm *f, bool standardpages, bool mitscaleall,
                               bool titelwechselbar)
{
    if (!f)
        return false;
    qdbase::SQLMonitor(QStringLiteral("ToLayoutBasis.FormLayoutPages in"));
    const ToSetupLayout &L = setupLayout();
    const QString fontName = FontName();
    const bool kontrastSchema = Kontrast();
    // 1. The plain layout's colours; the scaling is left to the one run at the end, so that
    // the form is scaled once.
    if (!standardpages) {
        styleweg(f);
        formLayoutFarben(*this, f);
    }

    // 2.
    SektionTabelle tab;
    styleweg(f);
    setzeFarbe(f, L.HGColorEingFenster_gc);

    // 3.
    for (QWidget *w : f->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        const QString klein = name.toLower();
        const int32_t tag = tagVon(w);
        auto *lab = qobject_cast<QLabel *>(w);
        // It is the form's font that changes, not that of w, so after the first hit the family is
        // normally no longer Arial and the condition fails.
        if ((istFormPanel(w) || lab || qobject_cast<TZAKBtn *>(w)) && !fontName.isEmpty() &&
            f->font().family() == QLatin1String("Arial")) {
            QFont ff = f->font();
            ff.setFamily(fontName);
            f->setFont(ff);
        }
        // The panel is coloured before its labels come up in the loop, so the label code below can
        // read the parent's new colour.
        if (istFormPanel(w))
            panelEinfaerben(*this, f, w, standardpages, tab);
        if (lab) {
            QWidget *e = lab->parentWidget();
            if (tag == kTagCaptionLabel)
                setzeSchriftFarbe(lab, kontrast(L.EingCaptionPanelColor_gc));
            if (e && istFormPanel(e) && tagVon(e) == kTagUntertitel) {
                setzeSchriftFarbe(lab, hell(L.HGColorEingFenster_gc, -60));
                lab->move(0, lab->y());
            }
            if (e && istFormPanel(e) && tagVon(e) == kTagSektionKopf)
                setzeSchriftFarbe(lab, kontrast(farbeVon(e)));
        }
        if (auto *zak = qobject_cast<TZAKBtn *>(w))
            zak->zakcolor = L.SchalterColor_gc;
        if (!standardpages) {
            if (klein == QLatin1String("shapepfadoben"))
                setzeFarbe(w, hell(farbeVon(f), -20));
            else if (klein == QLatin1String("shapepfadunten"))
                w->hide();
        }
    }

    if (!standardpages) {
        // 4.
        const QList<QWidget *> seiten = tabSeiten(f);
        for (QWidget *w : f->findChildren<QWidget *>())
            if (liegtAufTabSeite(w, seiten))
                w->move(w->x(), w->y() - W(f, 50));
        f->resize(f->width(), f->height() - W(f, 30));
    } else {
        menueEintraegeEinpassen(f, tab);
        titelbandRaumGeben(f, tab);

        // 5.5
        f->resize(f->width(), f->height() + W(f, 30));
        menueRahmen(*this, f, kontrastSchema, titelwechselbar);
        menueEintraegeMalen(f, L);
    }

    // 6.
    const bool r = FormVx4Lauf(f, true, mitscaleall, true, nullptr);
    qdbase::SQLMonitor(QStringLiteral("ToLayoutBasis.FormLayoutPages out"));
    return r;
}

namespace {

QWidget *erstesPanelMitTag(QWidget *f, int32_t tag)
{
    // Takes the first match in findChildren order, or null; PagesSetMenueColor takes the last
    // match instead.
    for (QWidget *w : f->findChildren<QWidget *>())
        if (istFormPanel(w) && tagVon(w) == tag)
            return w;
    return nullptr;
}

// Entry panel back to the menu's look: hidden, its labels showing the caption.
void setzeEintragZurueck(QWidget *f, QWidget *p, bool labelFarbe)
{
    // Removes the panel's own colours, so that it takes the parent's again. Labels are matched by
    // tag in the whole form, and with labelFarbe they get the text colour the panel reports after
    // this reset.
    setzeParentColor(p);
    p->setProperty("schriftfarbe", QVariant());
    p->setPalette(QPalette());
    p->hide();
    for (QLabel *l : f->findChildren<QLabel *>())
        if (tagVon(l) == tagVon(p)) {
            l->show();
            l->setProperty("transparent", true);
            l->setAutoFillBackground(false);
            if (labelFarbe)
                setzeSchriftFarbe(l, schriftFarbeVon(p));
        }
}

} // namespace

// Hover effect: puts entries hovered earlier back and colours the one under the mouse. The state
// lies in the panels' colours alone: basis means at rest, col or the input panel colour means
// leave it as it is, and other colours are taken for an old hover.
void ToLayout::pagesMenueMouseMove(QWidget *f, QObject *sender)
{
    if (!f || !sender)
        return;
    const ToSetupLayout &L = setupLayout();
    QLabel *gemerkt = nullptr;
    QObject *s = sender;
    if (auto *l = qobject_cast<QLabel *>(sender)) {
        gemerkt = l;
        // A painted label stands for the panel with its tag. Without such a panel s is null, and
        // only the resets below take place.
        s = erstesPanelMitTag(f, tagVon(l));
    }
    uint32_t col = ColorSwitch_gc(L.EingCaptionPanelColor_gc, QStringLiteral("Menu"),
                                  QStringLiteral("ItemHighlight"));
    if (QWidget *a = erstesPanelMitTag(f, kTagAkzent))
        col = farbeVon(a);
    const QWidget *sek = erstesPanelMitTag(f, kTagSektion);
    const uint32_t basis = sek ? farbeVon(sek) : 0x0000FF;
    for (QWidget *w : f->findChildren<QWidget *>()) {
        if (w == s || !istFormPanel(w) || !istEintragTag(tagVon(w)))
            continue;
        const uint32_t c = farbeVon(w);
        if (c != col && c != L.EingPanelColor_gc)
            setzeEintragZurueck(f, w, false);
    }
    auto *sw = qobject_cast<QWidget *>(s);
    // Only an entry in the resting colour is changed; once coloured, it normally no longer matches
    // basis on the next mouse move and is left alone.
    if (sw && istFormPanel(sw) && istEintragTag(tagVon(sw)) && farbeVon(sw) == basis) {
        const uint32_t neu = hell(col, 30);
        setzeFarbe(sw, neu);
        if (gemerkt) {
            gemerkt->setProperty("transparent", false);
            setzeFarbe(gemerkt, neu);
        }
    } else if (sw && !istFormPanel(sw)) {
        QWidget *e = sw->parentWidget();
        if (e && istFormPanel(e) && istEintragTag(tagVon(e)) && farbeVon(e) == basis)
            setzeFarbe(e, hell(col, 60));
    }
}

// menuechanged is both read and set. A call with false puts every entry back, shows no selection
// and sets the flag; from then on the entry with the sender's tag is highlighted. A null argument
// or tag 0 returns early and leaves the flag untouched.
void ToLayout::PagesSetMenueColor(QWidget *f, QWidget *sender, bool &menuechanged)
{
    if (!f || !sender || tagVon(sender) == 0)
        return;
    const ToSetupLayout &L = setupLayout();
    const int32_t tag = tagVon(sender);
    QWidget *P = nullptr;
    for (QWidget *w : f->findChildren<QWidget *>())
        if (istFormPanel(w) && tagVon(w) == tag)
            P = w;
    QWidget *C = P ? P->parentWidget() : nullptr;
    auto teil = [&](const char *name) {
        return f->findChild<QWidget *>(QString::fromLatin1(name));
    };
    // Parts can be null, since the contrast scheme creates none of them in menueRahmen; each use
    // below is therefore checked.
    QWidget *lo = teil("imgEckeLO"), *ro = teil("imgEckeRO"), *lu = teil("imgEckeLU"),
            *ru = teil("imgEckeRU"), *li = teil("imgEckeLinks");
    QWidget *r1 = teil("shapeMenueRechts1"), *r2 = teil("shapeMenueRechts2"),
            *r3 = teil("shapeMenueRechts3"), *ob = teil("shapeMenueOben"),
            *un = teil("shapeMenueUnten"), *sl = teil("shapeMenueLinks");
    // After a selection, ob and un lie on the selected entry, not on C, and vanish with it when it
    // is hidden.
    if (C)
        for (QWidget *s : {r1, r2, r3, ob, un, sl})
            if (s && s->parentWidget() == C)
                s->hide();

    for (QWidget *w : f->findChildren<QWidget *>())
        if (istFormPanel(w) && istEintragTag(tagVon(w)) && !(menuechanged && tagVon(w) == tag))
            setzeEintragZurueck(f, w, true);

    if (menuechanged && P && C) {
        const int32_t Lx = P->x(), T = P->y(), Wd = P->width(), H = P->height();
        P->show();
        for (QLabel *l : f->findChildren<QLabel *>())
            if (tagVon(l) == tag && l->parentWidget() == C)
                l->hide();
        // Places the corner pictures around the entry. With 3 x 3 pictures and an entry at (10,
        // 100), 150 wide and 25 high: lo at (7, 100), ro at (157, 98), lu at (7, 122), ru at (158,
        // 124), and li at (7, 103) filling the 25 - 3 - 3 = 19 pixels between the left ones.
        if (lo && ro && lu && ru && li) {
            const int32_t w = lo->width(), h = lo->height();
            auto lege = [&](QWidget *x, int32_t px, int32_t py) {
                x->setParent(C);
                x->move(px, py);
                x->show();
                x->raise();
            };
            lege(lo, Lx - w, T);
            lege(ro, Lx + Wd - w, T - h + 1);
            lege(lu, Lx - w, T + H - h);
            lege(ru, Lx + Wd - w + 1, T + H - 1);
            lege(li, Lx - w, T + lo->height());
            li->resize(li->width(), std::max(0, H - lo->height() - lu->height()));
        }
        const int32_t cw = C->contentsRect().width(), ch = C->contentsRect().height();
        // r1 has to be placed before r2, which starts where r1 ends. With C at y 0, the entry at
        // 100 and a corner 3 high, r1 covers 100 - 3 + 2 = 99 pixels and r2 goes on at y 99. max
        // keeps an entry near the top from giving a negative height.
        if (r1 && ro) {
            r1->setParent(C);
            r1->setGeometry(cw - 1, 0, 1, std::max(0, C->y() + T - ro->height() + 2));
            r1->show();
        }
        if (sl) {
            sl->setParent(C);
            sl->setGeometry(Lx - 10, T, 10, H);
            sl->show();
        }
        if (r2 && r1) {
            r2->setParent(C);
            const int32_t oben = r1->y() + r1->height();
            r2->setGeometry(cw - 1, oben, 1, std::max(0, ch + 2 - oben));
            r2->show();
        }
        if (r3 && r1 && r2) {
            r3->setParent(C);
            const int32_t oben = r1->y() + r1->height() + 1;
            r3->setGeometry(cw - 1, oben, 1, std::max(0, r2->y() - oben));
            r3->hide();
        }
        // A child of the entry itself, so in the entry's coordinates. It stops short on the right
        // to leave room for the corner picture: 150 - 3 + 1 = 148 pixels.
        if (ob && ro) {
            ob->setParent(P);
            ob->setGeometry(0, 0, Wd - ro->width() + 1, 1);
            ob->show();
        }
        if (un && ru) {
            un->setParent(P);
            un->setGeometry(0, P->contentsRect().height() - 1, Wd - ru->width() + 1, 1);
            un->show();
        }
        const uint32_t c = ColorSwitch_gc(L.EingCaptionPanelColor_gc, QStringLiteral("Menu"),
                                          QStringLiteral("ItemHighlight"));
        setzeFarbe(P, c);
        setzeSchriftFarbe(P, ColorSwitch_gc(kontrast(c), QStringLiteral("Menu"),
                                            QStringLiteral("ItemHighlightText")));
        // Raised last, so the entry covers the pixels where the corner pictures overlap it.
        P->raise();
    }
    menuechanged = true;
}

namespace {

// Shows or hides the controls of a menu entry (its tag); pages keep their state.
void zeigeMenuePunkt(QWidget *f, int32_t atag, bool sichtbar)
{
    // Tag 0 is refused because it would match every control whose tag is 0. Pages sharing the
    // entry's tag are skipped, since the page control itself decides which page is visible.
    if (!f || atag == 0)
        return;
    for (QWidget *w : f->findChildren<QWidget *>())
        if (tagVon(w) == atag && !istTabSeite(w))
            w->setVisible(sichtbar);
}

} // namespace

void ToLayout::PagesHideMenuePunkt(QWidget *f, int32_t atag)
{
    zeigeMenuePunkt(f, atag, false);
}

void ToLayout::PagesShowMenuePunkt(QWidget *f, int32_t atag)
{
    zeigeMenuePunkt(f, atag, true);
}

void ToLayout::pagesMenueClick(QWidget *f, QTabWidget *pages, QObject *sender)
{
    auto *w = qobject_cast<QWidget *>(sender);
    if (!f || !pages || !w || !(istFormPanel(w) || qobject_cast<QLabel *>(w)))
        return;
    // The first page with the sender's tag ends the search. If it belongs to another page control
    // than pages, indexOf gives -1 and nothing is switched.
    for (QWidget *s : tabSeiten(f))
        if (tagVon(s) == tagVon(w)) {
            const int i = pages->indexOf(s);
            if (i >= 0)
                pages->setCurrentIndex(i);
            return;
        }
}

void ToLayout::pagesIncActivePage(QWidget *f, QTabWidget *pages, int32_t key)
{
    if (!f || !pages)
        return;
    const QList<QWidget *> seiten = tabSeiten(f);
    int32_t a = 1000;
    if (QWidget *akt = pages->currentWidget(); akt && seiten.contains(akt))
        a = tagVon(akt);
    int32_t letzte = 1000;
    for (QWidget *s : seiten)
        letzte = std::max(letzte, tagVon(s));
    auto aktiviere = [&](int32_t tag) {
        for (QWidget *s : seiten)
            if (tagVon(s) == tag && pages->indexOf(s) >= 0) {
                pages->setCurrentWidget(s);
                return true;
            }
        return false;
    };
    // Moves by tag and wraps around. With pages 1001 to 1003, Down on 1003 finds neither 1004 nor
    // 1000 and goes to 1001; Up on 1001 finds no 1000 and goes to letzte, 1003. A gap in the tags
    // counts as an end, so the pages need consecutive ones. Other keys do nothing.
    if (key == Qt::Key_Down) {
        if (!aktiviere(a + 1) && !aktiviere(1000))
            aktiviere(1001);
    } else if (key == Qt::Key_Up) {
        if (!aktiviere(a - 1))
            aktiviere(letzte);
    }
}
