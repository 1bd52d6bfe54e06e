/*
 * Paints the backgrounds of controls by pattern number, through a painter installed at start-up.
 * Paint sorts the numbers: 1 and 2 show the start picture, 7 to 15 are drawn shapes, the others
 * show a page picture, and 16 to 25 add a shape on top. Pictures are made at the size of a whole
 * form and a control copies the part under itself, so neighbouring controls show one continuous
 * picture. The TqvForm holds these pictures between paints, and a forcewechsel mark on a control
 * asks for them to be made anew.
 */
#include "ui/Muster.h"

#include "base/Sprache.h"
#include "ui/qvForm.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/qvKleinControls.h"
#include "ui/qvPaintPanel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace qdui {

qdbase::Seam<QImage(const QString &)> &MusterBild()
{
    // Drawn stand-ins: soft two-way gradients, so that every pixel of a page differs from
    // its neighbours somewhere and a misplaced copy shows.
    static qdbase::Seam<QImage(const QString &)> seam([](const QString &name) {
        QColor a(214, 224, 236), b(250, 251, 253);
        // The order of the tests matters because the dimmed and the light page names also contain
        // "seiten". The plain page and the bar get as far as the last test and keep the default
        // colour; an unknown name gives a null image.
        if (name.contains(QLatin1String("grau")))
            a = QColor(208, 208, 208);
        else if (name.contains(QLatin1String("hell")))
            a = QColor(236, 241, 247);
        else if (name.contains(QLatin1String("start")))
            a = QColor(150, 180, 215);
        else if (!name.contains(QLatin1String("seiten")))
            return QImage();
        QImage bild(320, 240, QImage::Format_RGB32);
        QPainter p(&bild);
        QLinearGradient g(0, 0, 320, 240);
        g.setColorAt(0, a);
        g.setColorAt(1, b);
        p.fillRect(bild.rect(), g);
        return bild;
    });
    return seam;
}

// Empty by default, and trace() then drops its text. As a static inside the function it is built
// at first use, whatever the order of start-up code.
qdbase::Seam<void(const QString &)> &MusterTrace()
{
    static qdbase::Seam<void(const QString &)> seam;
    return seam;
}

uint32_t MusterHintergrundFarbe()
{
    // The mask drops the top byte, so 0x02F0F0F0 becomes 0xF0F0F0 and can be compared with
    // OrigHintergrund_gc; without setups the background counts as white.
    return oSetups ? oSetups->HintergrundColor_gc() & 0xFFFFFFu : 0xFFFFFFu;
}

} // namespace qdui

namespace {

const QString bildSeiten = QStringLiteral("imgvx5ugseiten_alt");
const QString bildSeitenGrau = QStringLiteral("imgvx5ugseitengrau_alt");
const QString bildSeitenHell = QStringLiteral("imgvx5ugseitenhell_alt");
const QString bildStart = QStringLiteral("imgvx5ugstart_qd6");
const QString bildBalken = QStringLiteral("imgvx5ugseiten_balken");

void trace(const QString &s)
{
    if (qdui::MusterTrace())
        qdui::MusterTrace()(s);
}

QString groesse(int w, int h)
{
    return QStringLiteral("%1x%2").arg(w).arg(h);
}

bool zwischen(int m, int a, int b)
{
    return m >= a && m <= b;
}

// Patterns that show the normal page bitmap.
bool nutztSeiten(int m)
{
    return m == ePaintPSeiten || m == ePaintPSeitenGrau || zwischen(m, 16, 20) ||
           m == ePaintPSeitenAbgerundetHell;
}

bool nutztHell(int m)
{
    return m == ePaintPSeitenHell || zwischen(m, 21, 25);
}

// ePaintPSeitenAbgerundetHell is listed here and in nutztSeiten, since it lays this picture over
// the normal one and needs both.
bool nutztHellHell(int m)
{
    return m == ePaintPSeitenHellHell || m == ePaintPSeitenAbgerundetHell;
}

// The mark lives in a field of TqvPaintPanel but in a dynamic property of other widgets, and
// loescheForcewechsel must clear the same place. A null widget or an unset property counts as not
// marked.
bool holeForcewechsel(QWidget *w)
{
    if (auto *pp = qobject_cast<TqvPaintPanel *>(w))
        return pp->forcewechsel;
    return w && w->property("forcewechsel").toBool();
}

void loescheForcewechsel(QWidget *w)
{
    if (auto *pp = qobject_cast<TqvPaintPanel *>(w))
        pp->forcewechsel = false;
    else if (w)
        w->setProperty("forcewechsel", false);
}

constexpr uint32_t kAktivGruen = 0x0003D032;

// Frame and fill of a selected list item by its colour number.
void listItemAktivFarben(enumFarbNr nr, bool keinSchalter, uint32_t &F, uint32_t &P, int &b)
{
    F = 0x02E9E9E7;
    P = 0x02D9D9D7;
    if (nr == eFarbNrNone)
        return;
    const auto *lw = oSetups ? &oSetups->Layout : nullptr;
    // At night only the active item keeps a colour of its own; the other numbers share
    // ColorQSL[0].
    if (oLayoutBasis().Nacht()) {
        P = nr == eFarbNrAktiv ? kAktivGruen : (lw ? lw->ColorQSL[0] : P);
    } else {
        switch (nr) {
        case eFarbNrAllg:
            P = lw ? lw->HintergrundStd_gc : P;
            break;
        case eFarbNrQSO:
            P = lw ? lw->ColorQSO[0] : P;
            break;
        case eFarbNrQSL:
            P = lw ? lw->ColorQSL[0] : P;
            break;
        case eFarbNrAktiv:
            P = kAktivGruen;
            break;
        default:
            break;
        }
    }
    if (keinSchalter) {
        P = ToGrafik::GetColorProzent_gc(P, 60);
        F = 0x02FBFBF9;
    } else {
        F = ToGrafik::GetColorProzent_gc(P, 90);
    }
    // Comes last, so that an active item gets the white fill and the doubled pen whether or not
    // keinSchalter is set.
    if (nr == eFarbNrAktiv) {
        F = clWhite;
        b *= 2;
    }
}

// The caption of a panel that shows one, written as the pattern's last layer.
void maleCaption(QWidget *tw, QPainter &p)
{
    auto *rp = qobject_cast<TqvRandPanel *>(tw);
    if (!rp || !rp->ShowCaption || rp->Caption.isEmpty())
        return;
    p.setFont(tw->font());
    p.setPen(tw->palette().color(QPalette::WindowText));
    const QFontMetrics fm(tw->font());
    const int tb = fm.horizontalAdvance(rp->Caption), th = fm.height();
    const Qt::Alignment a = rp->Alignment & Qt::AlignHorizontal_Mask;
    // For a caption 40 wide in a panel 100 wide, right gives 60, centred 30 and left 2.
    const int x = a & Qt::AlignRight     ? tw->width() - tb
                  : a & Qt::AlignHCenter ? (tw->width() - tb) / 2
                                         : 2;
    const int y = (tw->height() - th) / 2;
    p.drawText(x, y + fm.ascent(), rp->Caption);
}

// Loads only into an empty slot, so a caller that wants a fresh picture must delete the old one
// and set the slot to null first. A picture that is not available leaves the slot null, and the
// next call asks again. The slot owns the new image.
void ladeBild(QImage *&slot, const QString &name)
{
    if (slot)
        return;
    const QImage b = qdui::MusterBild()(name);
    if (b.isNull())
        return;
    slot = new QImage(b.convertToFormat(QImage::Format_RGB32));
}

// A missing source or an empty size gives null, which the callers store as it is; their fitness
// test then fails and a later paint tries again.
std::unique_ptr<QImage> gestreckt(const QImage *quelle, int W, int H)
{
    if (!quelle || W <= 0 || H <= 0)
        return nullptr;
    auto b = std::make_unique<QImage>();
    ToGrafik::ScaleImage(*quelle, *b, W, H);
    return b;
}

std::unique_ptr<QImage> flach(uint32_t farbe, int W, int H)
{
    if (W <= 0 || H <= 0)
        return nullptr;
    auto b = std::make_unique<QImage>(W, H, QImage::Format_RGB32);
    b->fill(ToGrafik::ZuQColor(farbe));
    return b;
}

// The form among the first four parents of w.
TqvForm *elternForm(QWidget *w)
{
    QObject *o = w ? w->parent() : nullptr;
    for (int i = 0; o && i < 4; ++i, o = o->parent())
        if (auto *f = qobject_cast<TqvForm *>(o))
            return f;
    return nullptr;
}

} // namespace

TqvPaintFkt &oPaintFkt()
{
    static TqvPaintFkt fkt;
    return fkt;
}

namespace {
// Installs the painter behind the controls' pattern seam at start-up.
[[maybe_unused]] const bool installiert = [] {
    // The variable exists for the side effect of its initializer; the painter itself is fetched
    // only when something is painted.
    qdui::PaintMuster().set([](enumPaintPanelMuster m, enumThemaMusterID id, QWidget *w,
                               QPainter &p,
                               const QRect &r) { return oPaintFkt().Paint(m, id, w, p, r); });
    return true;
}();
} // namespace

void TqvPaintFkt::ErstelleTbUntergrundHauptwin(enumPaintPanelMuster m, TqvForm *F, int W, int H)
{
    trace(QStringLiteral("TqvPaintFkt.ErstelleTbUntergrundHauptwin ") + groesse(W, H));
    const uint32_t bg = qdui::MusterHintergrundFarbe();
    // The page pictures belong to the original white background; with another background colour
    // the page becomes a flat area of that colour.
    if (bg != OrigHintergrund_gc) {
        F->tbuntergrundseiten = flach(bg, W, H);
        return;
    }
    const QImage *quelle = F->tbuntergrundseitenhellOrig;
    if (m == ePaintPSeiten || zwischen(m, 16, 20) || m == ePaintPSeitenAbgerundetHell)
        quelle = F->tbuntergrundseitenOrig;
    else if (m == ePaintPSeitenGrau)
        quelle = F->tbuntergrundseitenOrigGrau;
    F->tbuntergrundseiten = gestreckt(quelle, W, H);
}

// Makes the page pictures that pattern m needs and leaves the others alone. hauptModus sizes them
// to the form; otherwise the control gives the size and must not be null. The mark is read once at
// the start and cleared at the end, so one request renews each picture this call needs.
void TqvPaintFkt::ZeichneSeitenbildNeu(enumPaintPanelMuster m, enumThemaMusterID id, QWidget *tw,
                                       TqvForm *F, bool hauptModus)
{
    const int W = hauptModus ? F->width() : tw->width();
    const int H = hauptModus ? F->height() : tw->height();
    const uint32_t bg = qdui::MusterHintergrundFarbe();
    const bool weiss = bg == OrigHintergrund_gc;
    const bool force = holeForcewechsel(tw);
    auto passt = [&](const std::unique_ptr<QImage> &b) {
        return b && b->width() == W && b->height() == H;
    };
    const QColor bgQ = ToGrafik::ZuQColor(bg);

    if (weiss) {
        // The originals must go as well, because ladeBild keeps a filled slot and the old picture
        // would be scaled again.
        if (force) {
            for (QImage **b : {&F->tbuntergrundseitenOrig, &F->tbuntergrundseitenOrigGrau,
                               &F->tbuntergrundseitenhellOrig}) {
                delete *b;
                *b = nullptr;
            }
        }
        ladeBild(F->tbuntergrundseitenOrig, bildSeiten);
        ladeBild(F->tbuntergrundseitenOrigGrau, bildSeitenGrau);
        ladeBild(F->tbuntergrundseitenhellOrig, bildSeitenHell);
    }

    // The cached page is good only for the same size, pattern, id and background colour. The three
    // alt fields are updated right after the rebuild; left stale, they would cause a rebuild on
    // the next call too.
    if (nutztSeiten(m) &&
        (!passt(F->tbuntergrundseiten) || force || F->altHWintbuntergrundseitenMuster != m ||
         F->altHWintbuntergrundseitenMusterID != id || F->altHWintbuntergrundseitenColor != bgQ)) {
        trace(QStringLiteral("TqvPaintFkt.ZeichneSeitenbildNeu tbuntergrundSeitenOrig "
                             "doforcewechsel:") +
              (force ? QStringLiteral("ja") : QStringLiteral("nein")) + QStringLiteral("/0/") +
              QString::number(int(id)));
        ErstelleTbUntergrundHauptwin(m, F, W, H);
        F->altHWintbuntergrundseitenMuster = m;
        F->altHWintbuntergrundseitenMusterID = id;
        F->altHWintbuntergrundseitenColor = bgQ;
    }

    // On the white background both lighter pictures come from the light original, and the colour
    // passed in serves only as part of the cache key.
    auto hellBild = [&](uint32_t farbe) {
        return weiss ? gestreckt(F->tbuntergrundseitenhellOrig, W, H) : flach(farbe, W, H);
    };
    // A lighter picture of the pages, made anew when its size, pattern, id or colour changed.
    auto hellErneuern = [&](const char *name, uint32_t farbe, std::unique_ptr<QImage> &bild,
                            enumPaintPanelMuster &altMuster, enumThemaMusterID &altId,
                            QColor &altFarbe) {
        const QColor f = ToGrafik::ZuQColor(farbe);
        if (passt(bild) && !force && altMuster == m && altId == id && altFarbe == f)
            return;
        trace(QStringLiteral("TqvPaintFkt.ZeichneSeitenbildNeu ") + QLatin1String(name) +
              QLatin1Char(' ') + groesse(W, H));
        bild = hellBild(farbe);
        altMuster = m;
        altId = id;
        altFarbe = f;
    };
    if (nutztHell(m))
        hellErneuern("tbuntergrundseitenhell",
                     ToGrafik::GetColorProzent_gc(
                         bg, ToLayoutBasis::istNacht(oLayoutBasis().Farbschema()) ? 5 : 20),
                     F->tbuntergrundseitenhell, F->altHWintbuntergrundseitenhellMuster,
                     F->altHWintbuntergrundseitenhellMusterID,
                     F->altHWintbuntergrundseitenhellColor);
    if (nutztHellHell(m))
        hellErneuern("tbuntergrundseitenhellhell", ToGrafik::GetColorProzent_gc(bg, 30),
                     F->tbuntergrundseitenhellhell, F->altHWintbuntergrundseitenhellhellMuster,
                     F->altHWintbuntergrundseitenhellhellMusterID,
                     F->altHWintbuntergrundseitenhellhellColor);
    if (tw)
        loescheForcewechsel(tw);
}

// Builds the picture at every call instead of testing a cache. The form's slot owns it, and the
// returned pointer holds only until that slot is filled again.
QImage *TqvPaintFkt::ZeichneExternSeitenbild(enumPaintPanelMuster m, TqvForm *F)
{
    trace(QStringLiteral("TqvPaintFkt.ZeichneExternSeitenbild"));
    const int W = F->width(), H = F->height();
    if (W <= 0 || H <= 0)
        return nullptr;
    const uint32_t bg = qdui::MusterHintergrundFarbe();
    const bool normal = m == ePaintPSeiten || zwischen(m, 16, 20);
    std::unique_ptr<QImage> &slot = normal                   ? F->tbuntergrundseiten
                                    : m == ePaintPSeitenHell ? F->tbuntergrundseitenhellhell
                                                             : F->tbuntergrundseitenhell;
    auto b = std::make_unique<QImage>(W, H, QImage::Format_RGB32);
    const QImage seite = qdui::MusterBild()(m == ePaintPSeitenGrau ? bildSeitenGrau : bildSeiten);
    QPainter p(b.get());
    if (!seite.isNull() && bg == OrigHintergrund_gc) {
        b->fill(ToGrafik::ZuQColor(bg));
        p.drawImage(b->rect(), seite);
    } else {
        // On a coloured background, or without a page picture, the area is filled and the bar
        // picture is laid over it. Patterns other than the normal page get the background colour
        // through GetColorProzent_gc with 20.
        b->fill(ToGrafik::ZuQColor(normal ? bg : ToGrafik::GetColorProzent_gc(bg, 20)));
        const QImage balken = qdui::MusterBild()(bildBalken);
        if (!balken.isNull())
            p.drawImage(b->rect(), balken);
    }
    p.end();
    slot = std::move(b);
    return slot.get();
}

void TqvPaintFkt::MaleHauptwin(QWidget *tw, QPainter &p, const QRect &quelle, const QRect &ziel)
{
    // Works with the main window, whatever window the control lies in; without one it returns
    // early and the mark stays set.
    TqvForm *H = GetHauptwinForm();
    if (!H)
        return;
    const QSize s = H->size();
    // The start picture is renewed when it is missing, differs in size from the window or is
    // marked; for a mark the original is dropped first, so that ladeBild fetches it again.
    if (!H->tbuntergrundstart || H->tbuntergrundstart->size() != s || holeForcewechsel(tw)) {
        if (holeForcewechsel(tw)) {
            delete H->tbuntergrundstartOrig;
            H->tbuntergrundstartOrig = nullptr;
        }
        ladeBild(H->tbuntergrundstartOrig, bildStart);
        delete H->tbuntergrundstart;
        H->tbuntergrundstart = nullptr;
        if (H->tbuntergrundstartOrig && !s.isEmpty()) {
            H->tbuntergrundstart = new QImage;
            ToGrafik::ScaleImage(*H->tbuntergrundstartOrig, *H->tbuntergrundstart, s.width(),
                                 s.height());
        }
    }
    if (H->tbuntergrundstart)
        p.drawImage(ziel, *H->tbuntergrundstart, quelle);
    loescheForcewechsel(tw);
}

void TqvPaintFkt::MaleForm(enumPaintPanelMuster m, QWidget *tw, QPainter &p)
{
    TqvForm *form = elternForm(tw);
    // Scaled only if a form is found among the near parents, otherwise plain 8. The value is made
    // even because its half serves as both corner radius and strip depth: 9 becomes 10 and a is 5.
    int r = form ? form->Wert2ScreenX(8, false, eFontFaktorUndef) : 8;
    if (r <= 0)
        r = 8;
    if (r % 2 == 1)
        ++r;
    int b = 1;
    const int W = tw->width(), H = tw->height();
    const uint32_t farbe = ToGrafik::VonQColor(tw->palette().color(tw->backgroundRole()));
    auto *pp = qobject_cast<TqvPaintPanel *>(tw);
    const enumFarbNr farbNr = pp ? pp->ListItemAktivFarbNr : eFarbNrNone;
    bool mitAussen = true;
    uint32_t O = 0x02F3F3F1, F = 0, P = 0;
    switch (m) {
    case ePaintPListItem:
        F = 0x02FBFBF9;
        P = 0x02E9E9E7;
        if (farbNr == eFarbNrAktiv) {
            F = clWhite;
            P = kAktivGruen;
            b = 2;
        }
        break;
    case ePaintPListItemAktiv:
        listItemAktivFarben(farbNr, pp && pp->ListItemAktivFarbNrKeinSchalter, F, P, b);
        break;
    case ePaintPColorItemLine:
        F = 0x02FFFFFF;
        P = 0x02DDDDDD;
        break;
    // The palette is changed because maleCaption takes its text colour from it, and the caption
    // has to stand out from a fill in the control's own colour. The change stays on the widget
    // after painting.
    case ePaintPColorItemVoll: {
        F = farbe;
        P = 0x02888888;
        QPalette pal = tw->palette();
        pal.setColor(QPalette::WindowText,
                     ToGrafik::ZuQColor(ToGrafik::GetColorSchwarzWeiss_gc(farbe)));
        tw->setPalette(pal);
        break;
    }
    default:
        F = farbe;
        // Up to ePaintPAbgerundetUGR the area outside the corners takes the parent's background,
        // so the shape seems to lie on it; later patterns leave it unpainted, and what was drawn
        // before shows there.
        if (m <= ePaintPAbgerundetUGR) {
            QWidget *eltern = tw->parentWidget();
            O = eltern ? ToGrafik::VonQColor(eltern->palette().color(eltern->backgroundRole()))
                       : ToGrafik::VonQColor(tw->palette().color(QPalette::Button));
            P = ToGrafik::GetColorProzent_gc(
                farbe, ToGrafik::GetColorSchwarzWeiss_gc(farbe) == clWhite ? -50 : -10);
        } else {
            mitAussen = false;
            P = (farbe == clWhite ||
                 farbe == ToGrafik::VonQColor(tw->palette().color(QPalette::Button)))
                    ? 0xC0C0C0
                    : ToGrafik::GetColorProzent_gc(farbe, 0.5f);
        }
        break;
    }
    if (form)
        b = std::max(1, form->Wert2ScreenX(b, false, eFontFaktorUndef));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Without a frame the control becomes a plain filled rectangle and its caption is not drawn;
    // this early exit needs its own restore to balance the save.
    if ((pp && pp->RundungOhneRahmen) || tw->property("RundungOhneRahmen").toBool()) {
        p.fillRect(0, 0, W, H, ToGrafik::ZuQColor(F));
        p.restore();
        return;
    }
    if (mitAussen)
        p.fillRect(0, 0, W, H, ToGrafik::ZuQColor(O));
    QPen pen(ToGrafik::ZuQColor(P));
    pen.setWidth(b);
    p.setPen(pen);
    p.setBrush(ToGrafik::ZuQColor(F));
    p.drawRoundedRect(QRect(1, 1, W - 2, H - 2), r / 2.0, r / 2.0);
    const int a = r / 2;
    // Squares off one side: a rectangle a deep covers the two rounded corners there, then a line
    // in the fill colour removes the frame line it drew across the shape.
    auto eckig = [&](int x1, int y1, int x2, int y2, int lx1, int ly1, int lx2, int ly2) {
        ToGrafik::Rectangle_gc(p, x1, y1, x2, y2, P, F, true, true);
        ToGrafik::gallSetPenWidth(p, b);
        ToGrafik::Line_gc(p, lx1, ly1, lx2, ly2, F);
    };
    // The numbers repeat in groups of five from 11 on: 18 gives (18 - 11) % 5 = 2, so the left
    // corners stay round and the right side is squared. Numbers below 11 give -1 and keep their
    // corners round.
    const int seite = m >= 11 ? (m - 11) % 5 : -1; // 0 all, 1 top, 2 left, 3 bottom, 4 right
    if (seite == 1)
        eckig(1, H - a, W, H, 2, H - a, W - 2, H - a);
    else if (seite == 2)
        eckig(W - a, 1, W, H, W - a, 2, W - a, H - 2);
    else if (seite == 3)
        eckig(0, 0, W, a, 1, a - 1, W - 2, a - 1);
    else if (seite == 4)
        eckig(1, 1, a, H, a - 1, 2, a - 1, H - 2);
    // Lines at 2, 3 and 4 above the lower edge form a bar in the control's own colour.
    if (m == ePaintPColorItemLine)
        for (int k = 2; k <= 4; ++k)
            ToGrafik::Line_gc(p, 5, H - k, W - 5, H - k, farbe);
    maleCaption(tw, p);
    p.restore();
}

bool TqvPaintFkt::Paint(enumPaintPanelMuster Muster, enumThemaMusterID ThemaMusterID, QWidget *tw,
                        QPainter &p, const QRect &ausschnitt)
{
    const int m = int(Muster);
    // False is returned only for a number outside 1 to 26; from here on the result is true even
    // when nothing could be drawn.
    if (m <= 0 || m > 26)
        return false;
    if (!tw || !tw->parentWidget())
        return true;
    // Set before the branches, as the page methods compare the current background with it.
    OrigHintergrund_gc = 0xFFFFFF;
    if (zwischen(m, 7, 15)) {
        MaleForm(Muster, tw, p);
        return true;
    }

    TqvForm *haupt = GetHauptwinForm();
    auto *eigene = qobject_cast<TqvForm *>(tw->window());
    // The control's own window is used only when it is visible and not the main window; otherwise
    // the main window's page is shown.
    TqvForm *ref = (eigene && eigene->isVisible() && eigene != haupt) ? eigene : nullptr;
    const bool hauptModus = !ref;
    TqvForm *F = ref ? ref : haupt;
    if (!F)
        return true;

    const QPoint start = ausschnitt.isEmpty() ? QPoint(0, 0) : ausschnitt.topLeft();
    // mapTo needs an ancestor, so a control in another window is mapped through screen coordinates
    // instead. For a control at (100, 40) in the form and a clip starting at (10, 5), the copy
    // starts at (110, 45) of the picture.
    const QPoint punkt =
        F->isAncestorOf(tw) ? tw->mapTo(F, start) : F->mapFromGlobal(tw->mapToGlobal(start));
    const QRect ziel = ausschnitt.isEmpty() ? tw->rect() : ausschnitt;
    const QRect quelle(punkt, ziel.size());

    if (m <= 2) {
        MaleHauptwin(tw, p, quelle, ziel);
        return true;
    }

    const bool elternIstForm = qobject_cast<TqvForm *>(tw->parentWidget()) != nullptr;
    if (!hauptModus) {
        if (QImage *b = ZeichneExternSeitenbild(Muster, F))
            p.drawImage(ziel, *b, quelle);
    } else {
        // A page picture built for another pattern (the dimmed one) or another size of the
        // window is built anew.
        const auto passt = [F](const std::unique_ptr<QImage> &b) {
            return b && b->size() == F->size();
        };
        // Tests only presence, size and, for the normal page, the pattern. Colour, id and the mark
        // are looked at inside ZeichneSeitenbildNeu, which direct children of a form enter every
        // time and deeper controls only when a picture is unfit.
        const bool fehlt = (nutztSeiten(m) && (!passt(F->tbuntergrundseiten) ||
                                              F->altHWintbuntergrundseitenMuster != Muster)) ||
                           (nutztHell(m) && !passt(F->tbuntergrundseitenhell)) ||
                           (nutztHellHell(m) && !passt(F->tbuntergrundseitenhellhell));
        if (elternIstForm || fehlt)
            ZeichneSeitenbildNeu(Muster, ThemaMusterID, tw, F, true);
        const QImage *b = nutztSeiten(m) ? F->tbuntergrundseiten.get()
                          : nutztHell(m) ? F->tbuntergrundseitenhell.get()
                                         : F->tbuntergrundseitenhellhell.get();
        if (b)
            p.drawImage(ziel, *b, quelle);
        if (m == ePaintPSeitenAbgerundetHell && b && F->tbuntergrundseitenhellhell) {
            // The darker page stays in three-pixel corner pieces.
            const QRect q = quelle.intersected(b->rect());
            const int dx = ziel.left() - quelle.left(), dy = ziel.top() - quelle.top();
            const QPoint ecken[4] = {q.topLeft(), q.topRight(), q.bottomLeft(), q.bottomRight()};
            QColor farben[4];
            for (int i = 0; i < 4; ++i)
                farben[i] = b->pixelColor(ecken[i]);
            p.drawImage(ziel, *F->tbuntergrundseitenhellhell, quelle);
            for (int i = 0; i < 4; ++i) {
                const int x = ecken[i].x() + dx, y = ecken[i].y() + dy;
                // The signs point inwards: for the top right corner sx is -1 and sy is 1, so the
                // piece runs left and down, three pixels each way including the shared corner.
                const int sx = i % 2 == 0 ? 1 : -1, sy = i < 2 ? 1 : -1;
                p.setPen(farben[i]);
                for (int k = 0; k < 3; ++k) {
                    p.drawPoint(x, y + sy * k);
                    p.drawPoint(x + sx * k, y);
                }
            }
        }
    }
    if (zwischen(m, 16, 25))
        MaleForm(Muster, tw, p);
    return true;
}
