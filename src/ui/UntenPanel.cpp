/*
 * Lays out the button strip at the bottom of a form, colours the panels of browse forms and
 * carries a page's title into the form's captions. AnpassungLayoutBrow sets colours and
 * provisional sizes and, if there is a button panel, hands over to FormLayoutVx5, which adds the
 * gradient line once, lets AnpassungPanelUnten settle heights and positions, and ends with the
 * title gradients. Later steps overwrite sizes and bevel visibility set by earlier ones, so the
 * order matters. The state is kept on the widgets, as properties and added children.
 */
#include "ui/qvForm.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/Layout.h"
#include "ui/TitelBand.h"
#include "ui/UiIntern.h"
#include "ui/qvBitBtn.h"
#include "ui/qvPanel.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <functional>

using namespace qdui;
using namespace qdui::intern;

namespace {

// White stands in until the settings object exists, so forms can be coloured before that.
uint32_t hintergrund()
{
    return oSetups ? oSetups->HintergrundColor_gc(0) : clWhite;
}

// A null widget is ignored, so callers can pass their optional panels unchecked.
void setzeMuster(QWidget *w, enumPaintPanelMuster m)
{
    if (w)
        w->setProperty("muster", int(m));
}

} // namespace

// Height of the whole primary screen, task bar included; 1080 is assumed when there is no screen.
int32_t ToLayout::standardBildschirmHoehe()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 1080;
}

// Changes heights and y only. Both panels are derived from the nominal height h, not from their
// present size, so repeating the call with the same h gives the same result. Unscaled on a tall
// screen with h = 120, a form 900 high gets a strip of 120 with buttons 75 high at y 32; a form
// 700 high gets a strip of 82 (120 - 38) and buttons at y 10.
void ToLayout::AnpassungPanelUnten(TqvForm *f, int32_t h, QWidget *panelunten,
                                   QWidget *panelbuttonsvx4)
{
    if (!f)
        return;
    // Converting 100 as a probe shows whether W changes lengths on this form; if so, the form is
    // treated like one on a small screen.
    const bool skaliert = W(f, 100) != 100;
    const bool klein = BildschirmHoehe() < W(f, 650) || skaliert;
    const bool formNiedrig = f->height() < W(f, 800);
    if (panelunten) {
        int32_t hoehe = h;
        // 170 and 180 are recognised both raw and converted by W. For these heights the small
        // layout takes 100 units whatever h was, and the reduction for low forms no longer
        // applies.
        const bool grosseWahl =
            h == W(f, 120) || h == 170 || h == W(f, 170) || h == 180 || h == W(f, 180);
        if (klein && grosseWahl)
            hoehe = W(f, 100);
        else if (formNiedrig)
            hoehe = h - W(f, 38);
        panelunten->resize(panelunten->width(), hoehe);
    }
    if (!panelbuttonsvx4)
        return;
    panelbuttonsvx4->resize(panelbuttonsvx4->width(), h - W(f, 45));
    panelbuttonsvx4->move(panelbuttonsvx4->x(), W(f, 32));
    bool kleineWahl = false;
    // This list also holds 150 and 80: for them the strip above gets no fixed 100 units, yet the
    // buttons still move up in the small layout.
    for (int32_t v : {120, 150, 170, 80})
        if (h == v || h == W(f, v))
            kleineWahl = true;
    if (kleineWahl && klein) {
        panelbuttonsvx4->move(panelbuttonsvx4->x(), W(f, 10));
        return;
    }
    if (formNiedrig)
        panelbuttonsvx4->move(panelbuttonsvx4->x(), W(f, 10));
}

// Can run again on the same form: line and spacer are made once, while heights and button colours
// are set anew. An h of 0 means 120 units. Without panelunten the button panel is left alone, but
// the title gradients are still made.
void ToLayout::FormLayoutVx5(QWidget *bevelunten, QWidget *bevelunten2, QWidget *panelunten,
                             QWidget *panelbuttonsvx4, int32_t h, QWidget *pForm,
                             QWidget *panelCalllIstoben, TqvForm *f, bool mitVx5Logo,
                             bool mitMuster)
{
    if (!f)
        return;
    if (h == 0)
        h = W(f, 120);
    styleweg(f);
    if (Kontrast())
        mitMuster = false;
    if (mitMuster)
        setzeMuster(pForm, ePaintPSeiten);
    if (bevelunten)
        bevelunten->hide();
    if (bevelunten2)
        bevelunten2->hide();
    if (panelunten) {
        // An existing gradient marks the strip as prepared. Without this test a second call would
        // add another line and push the children down again.
        const bool hatLinie = !panelunten->findChildren<TSRGradient *>().isEmpty();
        if (!hatLinie && !Kontrast()) {
            auto *linie = new TSRGradient(panelunten);
            linie->Style = gsHorizontal;
            linie->StartColor = clWhite;
            linie->EndColor = farbeVon(f);
            const bool klein = BildschirmHoehe() < W(f, 650) || W(f, 100) != 100;
            // Spacer plus line match the button positions in AnpassungPanelUnten: 8 + 2 = 10 units
            // in the small case, 30 + 2 = 32 otherwise. Change both places together.
            const int32_t abstand =
                (klein || (pForm && pForm->height() < W(f, 800))) ? W(f, 8) : W(f, 30);
            // The spacer lies at the top, the line right below it.
            auto *spacer = new TqvPanel(panelunten);
            if (mitMuster)
                setzeMuster(spacer, ePaintPSeiten);
            setzeParentColor(spacer);
            spacer->setObjectName(QStringLiteral("spacerUnten"));
            // Line and spacer are already children here and get their own geometry below. A button
            // panel lying directly in the strip is shifted too, but AnpassungPanelUnten then gives
            // it an absolute y, so the two moves do not add up.
            for (QWidget *k : direkteKinder(panelunten))
                if (k != linie && k != spacer)
                    k->move(k->x(), k->y() + abstand + W(f, 2));
            spacer->setGeometry(0, 0, panelunten->width(), abstand);
            linie->setGeometry(0, abstand, panelunten->width(), W(f, 2));
            // Qt keeps children hidden that are added to an already visible parent, so both need
            // an explicit show.
            spacer->show();
            linie->show();
        }
        AnpassungPanelUnten(f, h, panelunten, panelbuttonsvx4);
        if (mitMuster) {
            setzeMuster(panelunten, ePaintPSeitenHell);
            setzeMuster(panelbuttonsvx4, ePaintPSeitenHell);
        }
        if (panelbuttonsvx4)
            for (TqvBitBtn *b : panelbuttonsvx4->findChildren<TqvBitBtn *>()) {
                if (mitMuster)
                    b->zeigehauptuntergrund_startseiten = 2;
                // The text colour is picked against the button's direct parent, which may be a
                // nested panel with its own colour. On a parent that is no panel the button keeps
                // its font colour.
                QWidget *eltern = b->parentWidget();
                if (eltern && istPanel(eltern))
                    setzeSchriftFarbe(b, ToGrafik::GetColorSchwarzWeiss_gc(farbeVon(eltern)));
            }
    }
    ErstelleTitelGradientenVx5(f, panelCalllIstoben, false, true, mitVx5Logo, false);
}

// The panel colours must be set before FormLayoutVx5 runs, because it derives the button text
// colours from them. The strip height from btnheight is provisional (40 gives 46 unscaled); with a
// button panel, untenheight decides in the end.
void ToLayout::AnpassungLayoutBrow(TqvForm *tf, QWidget *pForm, QWidget *panelalle,
                                   QWidget *paneloben, QWidget *panelunten, QWidget *gradientoben,
                                   QWidget *gradientunten, QWidget *bevelunten,
                                   QWidget *bevelunten2, QLabel *lcaption, QWidget *panelabstand,
                                   QWidget *panelbuttonsvx4, int32_t btnheight,
                                   QWidget *btnRandrechts, QWidget *btnRandlinks,
                                   QWidget *browrandrechts, QWidget *browrandlinks, bool mitMuster,
                                   bool hgcolor, int32_t untenheight)
{
    const ToSetupLayout *L = oSetups ? &oSetups->Layout : nullptr;
    uint32_t c = hintergrund();
    if (hgcolor)
        c = L ? L->HGColorEingFenster_gc : clWhite;
    const uint32_t b = hintergrund();
    if (panelalle)
        setzeFarbe(panelalle, c);
    if (panelunten) {
        setzeFarbe(panelunten, b);
        setzeSchriftFarbe(panelunten, ToGrafik::GetColorSchwarzWeiss_gc(b));
        panelunten->resize(panelunten->width(), btnheight + W(tf, 6));
    }
    // FormLayoutVx5 hides both bevels again when there is a button panel, so they matter for
    // strips without one.
    if (bevelunten && panelunten) {
        bevelunten->setGeometry(0, 0, panelunten->contentsRect().width(), bevelunten->height());
        bevelunten->show();
    }
    if (bevelunten2 && panelunten) {
        bevelunten2->setGeometry(0, panelunten->height() - W(tf, 2),
                                 panelunten->contentsRect().width(), bevelunten2->height());
        bevelunten2->show();
    }
    // The cast skips null as well as widgets that are no gradient. One strip ends in b and the
    // other starts from it; the colours are plain members, so a repaint has to be requested.
    if (auto *g = qobject_cast<TSRGradient *>(gradientoben)) {
        g->StartColor = ToGrafik::GetColorProzent_gc(b, 50);
        g->EndColor = b;
        g->update();
    }
    if (auto *g = qobject_cast<TSRGradient *>(gradientunten)) {
        g->StartColor = b;
        g->EndColor = ToGrafik::GetColorProzent_gc(b, 50);
        g->update();
    }
    if (paneloben)
        setzeFarbe(paneloben, b);
    if (lcaption)
        setzeSchriftFarbe(lcaption, L ? L->UeberschriftColorKlassisch_gc : 0x00FFFF);
    if (panelbuttonsvx4) {
        panelbuttonsvx4->setGeometry(0, W(tf, 5),
                                     panelunten ? panelunten->width() : panelbuttonsvx4->width(),
                                     panelbuttonsvx4->height());
        setzeFarbe(panelbuttonsvx4, panelunten ? farbeVon(panelunten) : b);
    }
    if (panelabstand)
        panelabstand->hide();
    for (QWidget *w : {btnRandrechts, btnRandlinks})
        if (w) {
            w->show();
            setzeMuster(w, ePaintPSeitenHell);
        }
    for (QWidget *w : {browrandrechts, browrandlinks})
        if (w) {
            w->show();
            setzeMuster(w, ePaintPSeiten);
        }
    if (panelbuttonsvx4) {
        FormLayoutVx5(bevelunten, bevelunten2, panelunten, panelbuttonsvx4, untenheight, pForm,
                      paneloben, tf, mitMuster, true);
        panelbuttonsvx4->show();
    }
}

// Writes the first title found in the page to the labels of f, at any depth, whose object name
// starts with lCaption1l. If no title is found, they keep their text.
void ToLayout::PagesSetCaption(QWidget *f, QWidget *page, bool vx)
{
    Q_UNUSED(vx);
    if (!f || !page)
        return;
    // Depth first through the page; a design-time band yields the text of its caption labels.
    std::function<QString(QWidget *)> suche = [&](QWidget *w) -> QString {
        for (QWidget *k : direkteKinder(w)) {
            QString titel;
            // A band is not searched recursively: the label must lie exactly two levels below it,
            // inside an accent widget. Within one band the last matching label counts; between
            // bands the first non-empty title wins.
            if (tagVon(k) == kTagTitelband) {
                for (QWidget *a : direkteKinder(k))
                    if (tagVon(a) == kTagAkzent)
                        for (QWidget *l : direkteKinder(a))
                            if (tagVon(l) == kTagCaptionLabel)
                                if (auto *lab = qobject_cast<QLabel *>(l))
                                    titel = lab->text();
            } else {
                titel = suche(k);
            }
            if (!titel.isEmpty())
                return titel;
        }
        return QString();
    };
    const QString titel = suche(page);
    if (titel.isEmpty())
        return;
    for (QLabel *l : f->findChildren<QLabel *>())
        if (l->objectName().startsWith(QLatin1String("lCaption1l")))
            l->setText(titel);
}

void ToLayout::SpeicherFensterPosition(TqvForm *f, const QByteArray &Kuerzel)
{
    // Only the newer layout keeps window geometry, and it is off.
    Q_UNUSED(f);
    Q_UNUSED(Kuerzel);
}

// Reports false without touching the form, which therefore stays where it is.
bool ToLayout::LeseFensterPosition(TqvForm *f, const QByteArray &Kuerzel)
{
    Q_UNUSED(f);
    Q_UNUSED(Kuerzel);
    return false;
}

bool ToLayout::paintpanelvollseiteChange(QObject *sender, const QString &caption)
{
    Q_UNUSED(sender);
    Q_UNUSED(caption);
    return false;
}
