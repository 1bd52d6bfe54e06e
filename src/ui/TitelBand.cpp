/*
 * Paints the title bands, subtitle bars, side pictures and shadow strips of the forms, and holds
 * the small helpers for colours, tags and scaling they share. Colours and tags are kept as dynamic
 * properties on the widgets, so a later step can ask for them without knowing the widget's class.
 * Pictures come by name through a replaceable source, by default drawn here in code. The layout
 * methods put gradients, picture boxes and labels into existing panels, moving or hiding what was
 * there; event filters keep bands and logos in place when sizes change.
 */
#include "ui/TitelBand.h"

#include "ui/qvForm.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/Layout.h"
#include "ui/UiIntern.h"
#include "ui/Winskal.h"
#include "ui/qvPaintPanel.h"
#include "ui/qvPanel.h"

#include <QFrame>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QEvent>
#include <QPalette>
#include <QVariant>
#include <cmath>

namespace qdui {

namespace {

// Keys of the dynamic properties that let a widget of any class carry its colour, text colour and
// tag.
const char *kFarbe = "farbe";
const char *kSchriftFarbe = "schriftfarbe";
const char *kTag = "tag";

} // namespace

const ToSetupLayout &setupLayout()
{
    // Asked anew at each call: the fixed values below serve only as long as there is no settings
    // object.
    if (oSetups)
        return oSetups->Layout;
    static const ToSetupLayout standard = [] {
        ToSetupLayout l;
        l.UeberschriftColorKlassisch_gc = 0x00FFFF;
        l.HGColorEingFenster_gc = 0xFFFFFF;
        l.HintergrundStd_gc = 0xFFFFFF;
        l.EingCaptionPanelColor_gc = 0x55BFFF;
        l.EingPanelColor_gc = 0xFFFFFF;
        l.SchalterColor_gc = 0xAADFFF;
        l.FontName = QStringLiteral("Segoe UI");
        l.FontSize = 9;
        return l;
    }();
    return standard;
}

namespace {

QImage verlauf(QSize g, QColor a, QColor b, bool senkrecht)
{
    QImage img(g, QImage::Format_RGB32);
    QPainter p(&img);
    // The end point differs from the start on one axis only, so the colour changes purely
    // downwards or purely sideways.
    QLinearGradient lg(0, 0, senkrecht ? 0 : g.width(), senkrecht ? g.height() : 0);
    lg.setColorAt(0, a);
    lg.setColorAt(1, b);
    p.fillRect(img.rect(), lg);
    return img;
}

QImage fensterKopf(bool grau)
{
    const QColor oben = grau ? QColor(150, 150, 150) : QColor(40, 90, 160);
    const QColor unten = grau ? QColor(110, 110, 110) : QColor(20, 50, 110);
    QImage img = verlauf(QSize(800, 60), oben, unten, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    // The ellipse spans x 420 to 940 and y -120 to 80, larger than the 800 by 60 picture, so only
    // a cut piece of it shows as a faint light on the right half.
    p.drawEllipse(QRectF(420, -120, 520, 200));
    return img;
}

// The head's blue: the line art of the full-page bands, which lie on the light page.
const QColor kKopfBlau(40, 90, 160);

QImage logo(QSize g, QColor farbe = Qt::white)
{
    QImage img(g, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fuellung = farbe;
    fuellung.setAlpha(60);
    p.setBrush(fuellung);
    p.setPen(QPen(farbe, 1));
    // The half pixel offset puts the one pixel pen on the middle of the edge pixels, so the frame
    // stays sharp and inside the picture.
    p.drawRoundedRect(QRectF(0.5, 0.5, g.width() - 1, g.height() - 1), 4, 4);
    QFont font(QStringLiteral("Segoe UI"));
    // The letters take six tenths of the height: 24 pixels for the 40 high logo, 12 for the 20
    // high one.
    font.setPixelSize(g.height() * 6 / 10);
    font.setBold(true);
    p.setFont(font);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("QD"));
    return img;
}

QImage seitenBild(bool drucken)
{
    QImage img(48, 48, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kKopfBlau, 2));
    p.setBrush(Qt::NoBrush);
    // Either a sheet above and below a rounded body, or four lines at y 10, 20, 30 and 40.
    if (drucken) {
        p.drawRect(QRectF(12, 4, 24, 14));
        p.drawRoundedRect(QRectF(4, 18, 40, 16), 3, 3);
        p.drawRect(QRectF(12, 30, 24, 14));
    } else {
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(6, 10 + i * 10), QPointF(42, 10 + i * 10));
    }
    return img;
}

// The default picture source. An unknown name gives a null image, which the users here take as no
// picture.
QImage eigenesTitelBild(const QString &name)
{
    if (name == QLatin1String("imgFensterKopf"))
        return fensterKopf(false);
    if (name == QLatin1String("imgFensterKopfgrau"))
        return fensterKopf(true);
    if (name == QLatin1String("imgvx5logo_qd6_de"))
        return logo(QSize(120, 40));
    if (name == QLatin1String("imgvx5logoklein_qd6_de_alt"))
        return logo(QSize(60, 20), kKopfBlau);
    if (name == QLatin1String("imgverlauf"))
        return verlauf(QSize(64, 256), QColor(232, 232, 232), QColor(190, 190, 190), true);
    if (name == QLatin1String("imghauptlistewgross"))
        return seitenBild(false);
    if (name == QLatin1String("imghauptdruckenwgross"))
        return seitenBild(true);
    return {};
}

} // namespace

TSRGradient::TSRGradient(QWidget *parent) : QWidget(parent)
{
    // Qt then no longer clears the background first, so paintEvent must fill the whole widget, as
    // it does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSRGradient::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Any style but gsHorizontal runs from top to bottom.
    const bool senkrecht = Style != gsHorizontal;
    QLinearGradient lg(0, 0, senkrecht ? 0 : width(), senkrecht ? height() : 0);
    lg.setColorAt(0, ToGrafik::ZuQColor(StartColor));
    lg.setColorAt(1, ToGrafik::ZuQColor(EndColor));
    p.fillRect(rect(), lg);
}

TBildBox::TBildBox(QWidget *parent) : QWidget(parent) {}

void TBildBox::setBild(const QImage &bild)
{
    m_bild = bild;
    update();
}

void TBildBox::autoGroesse()
{
    // A null picture leaves the size as it is.
    if (!m_bild.isNull())
        resize(m_bild.size());
}

void TBildBox::paintEvent(QPaintEvent *)
{
    if (m_bild.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (Stretch)
        p.drawImage(rect(), m_bild);
    else
        p.drawImage(0, 0, m_bild);
}

qdbase::Seam<QImage(const QString &)> &TitelBildressource()
{
    static qdbase::Seam<QImage(const QString &)> seam(&eigenesTitelBild);
    return seam;
}

QImage titelBild(const QString &name)
{
    // An emptied source counts as having no picture rather than being called.
    return TitelBildressource() ? TitelBildressource()(name) : QImage();
}

int32_t tagVon(const QObject *o)
{
    // A missing object and one without the property both give 0, the same as a tag that was taken
    // away.
    return o ? o->property(kTag).toInt() : 0;
}

void setzeTag(QObject *o, int32_t tag)
{
    if (o)
        o->setProperty(kTag, tag);
}

bool istPanel(const QObject *o)
{
    if (!o)
        return false;
    // The meta object is compared exactly for plain QWidget and QFrame. A cast would also accept a
    // QLabel, which derives from QFrame, and captions would be treated as panels.
    const QMetaObject *m = o->metaObject();
    return qobject_cast<const TqvPanel *>(o) || m == &QWidget::staticMetaObject ||
           m == &QFrame::staticMetaObject;
}

void setzeFarbe(QWidget *w, uint32_t farbe)
{
    if (!w)
        return;
    // The property marks the colour as the widget's own; hatEigeneFarbe and farbeVon go by it,
    // since a palette alone does not tell an own colour from an inherited one.
    w->setProperty(kFarbe, QVariant::fromValue(farbe));
    const QColor c = ToGrafik::ZuQColor(farbe);
    if (auto *tp = qobject_cast<TqvPanel *>(w))
        tp->setFarbe(c);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Button, c);
    w->setPalette(pal);
    // A label flagged as transparent keeps the colour on record but does not fill its background
    // with it.
    w->setAutoFillBackground(!qobject_cast<QLabel *>(w) || !w->property("transparent").toBool());
    w->update();
}

void setzeParentColor(QWidget *w)
{
    if (!w)
        return;
    // Setting an invalid QVariant removes a dynamic property, so hatEigeneFarbe turns false and
    // farbeVon looks further up the parents.
    w->setProperty(kFarbe, QVariant());
    if (auto *tp = qobject_cast<TqvPanel *>(w))
        tp->setFarbe(QColor());
    w->setAutoFillBackground(false);
    w->update();
}

bool hatEigeneFarbe(const QWidget *w)
{
    return w && w->property(kFarbe).isValid();
}

uint32_t farbeVon(const QWidget *w)
{
    // The nearest own colour wins, beginning with the widget itself. If no parent has one either,
    // the widget's palette decides; without a widget the answer is white.
    for (const QWidget *x = w; x; x = x->parentWidget())
        if (x->property(kFarbe).isValid())
            return x->property(kFarbe).toUInt();
    return w ? ToGrafik::VonQColor(w->palette().color(QPalette::Window)) : clWhite;
}

void setzeSchriftFarbe(QWidget *w, uint32_t farbe)
{
    if (!w)
        return;
    w->setProperty(kSchriftFarbe, QVariant::fromValue(farbe));
    const QColor c = ToGrafik::ZuQColor(farbe);
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::ButtonText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

uint32_t schriftFarbeVon(const QWidget *w)
{
    if (!w)
        return clBlack;
    if (w->property(kSchriftFarbe).isValid())
        return w->property(kSchriftFarbe).toUInt();
    return ToGrafik::VonQColor(w->palette().color(QPalette::WindowText));
}

static TqvForm *formVon(QWidget *f)
{
    if (auto *tf = qobject_cast<TqvForm *>(f))
        return tf;
    // Controls and panels may be passed too; their window then supplies the form.
    return f ? qobject_cast<TqvForm *>(f->window()) : nullptr;
}

// Scales a length to the screen of the form that f belongs to. Outside a TqvForm the value comes
// back unchanged.
int32_t W(QWidget *f, int32_t v)
{
    TqvForm *tf = formVon(f);
    return tf ? tf->Wert2ScreenX(v, false, eFontFaktorUndef) : v;
}

// The same for font sizes: the flag passed to Wert2ScreenX is the only difference from W.
int32_t F(QWidget *f, int32_t v)
{
    TqvForm *tf = formVon(f);
    return tf ? tf->Wert2ScreenX(v, true, eFontFaktorUndef) : v;
}

} // namespace qdui

using namespace qdui;
using namespace qdui::intern;

namespace {

// The text colour of a label in white (or any colour).
void weisseSchrift(QLabel *l)
{
    setzeSchriftFarbe(l, clWhite);
}

// Keeps the inner panel of a full-page band filling the band and the small logo at its
// right edge when the page resizes the band.
class BandFolger : public QObject
{
public:
    BandFolger(QWidget *band, QWidget *innen) : QObject(band), innen_(innen)
    {
        // The follower is a child of the band and ends with it, while innen_ turns null by itself
        // should the inner panel go first.
        band->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Resize && innen_) {
            auto *b = static_cast<QWidget *>(o);
            innen_->setGeometry(b->rect());
            for (QWidget *k : innen_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (k->objectName().startsWith(QLatin1String("imgLogoKlein")))
                    k->move(innen_->width() - k->width(), k->y());
        }
        // The event is only watched; the band still has to handle its own resize.
        return false;
    }

private:
    QPointer<QWidget> innen_;
};

// Keeps a form band across the form's width and its logo at the right edge.
class FormBandFolger : public QObject
{
public:
    FormBandFolger(QWidget *form, QWidget *band, QWidget *logo, int32_t logoRand)
        : QObject(band), band_(band), logo_(logo), rand_(logoRand)
    {
        // The filter sits on the form but the follower belongs to the band. Qt drops a filter
        // whose object is destroyed, so the form may outlive the band.
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Resize && band_) {
            const int b = static_cast<QWidget *>(o)->width();
            band_->resize(b, band_->height());
            for (QWidget *k : direkteKinder(band_))
                if (qobject_cast<TSRGradient *>(k) ||
                    k->objectName().startsWith(QLatin1String("imgFensterKopf")))
                    k->resize(b, k->height());
            if (logo_)
                logo_->move(b - logo_->width() - rand_, logo_->y());
        }
        return false;
    }

private:
    QPointer<QWidget> band_;
    QPointer<QWidget> logo_;
    int32_t rand_;
};

bool liegtImLayout(const QLayout *l, const QWidget *w)
{
    if (!l)
        return false;
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem *it = l->itemAt(i);
        // Nested layouts are searched as well. For an item that holds a widget, layout() is null
        // and the inner call ends at once.
        if (it->widget() == w || liegtImLayout(it->layout(), w))
            return true;
    }
    return false;
}

// A band that a layout places keeps its height through the layout.
void bandHoehe(QWidget *B, int32_t h)
{
    // The next pass of the layout would overwrite a plain resize; a fixed height is something it
    // has to respect.
    if (B->parentWidget() && liegtImLayout(B->parentWidget()->layout(), B))
        B->setFixedHeight(h);
    else
        B->resize(B->width(), h);
}

// The band's picture (and the small logo) at its top; the form's controls move down below it.
// Returns the picture's height.
int32_t bandBildUndPlatz(TqvForm *f, QWidget *B, const QImage &kopf, bool bigpages, bool mitVx5Logo)
{
    QWidget *logoBox = nullptr;
    auto *img = new TBildBox(B);
    img->setObjectName(QStringLiteral("imgFensterKopf") + B->objectName());
    img->setProperty("bildname", QStringLiteral("imgFensterKopf"));
    img->setBild(kopf);
    // Without a picture the height is 0, and the gradients then begin at the top of the band.
    const int32_t bildHoehe = kopf.isNull() ? 0 : W(f, kopf.height());
    img->setGeometry(0, 0, B->width(), bildHoehe);
    img->show();
    if (mitVx5Logo) {
        auto *logo = new TBildBox(B);
        logo->setObjectName(QStringLiteral("imgLogoKlein") + B->objectName());
        const QImage lg = titelBild(QStringLiteral("imgvx5logo_qd6_de"));
        logo->setBild(lg);
        // Height and width shrink by different factors: the 120 by 40 logo becomes 84 by 20 before
        // scaling.
        const int32_t lh = W(f, int32_t(std::lround(lg.height() * 0.5)));
        const int32_t lw = W(f, int32_t(std::lround(lg.width() * 0.7)));
        // On an 800 wide form without scaling the logo lies at 800 - 84 - 20 = 696, so 20 stay
        // free at the right. FormBandFolger is given the same 20 and keeps that distance later.
        logo->setGeometry(f->width() - lw - W(f, 20), W(f, 10), lw, lh);
        logo->show();
        logoBox = logo;
    }
    const int32_t d = W(f, 50);
    // On a big page only the band's siblings move down and the form keeps its size. In the other
    // two cases the form grows by the same 50, so its lower controls still fit.
    if (bigpages) {
        if (QWidget *eltern = B->parentWidget())
            for (QWidget *k : direkteKinder(eltern))
                if (k != B)
                    k->move(k->x(), k->y() + d);
    } else if (QLayout *fl = f->layout(); fl && !liegtImLayout(fl, B)) {
        // The form's layout places its controls: they move down with its top margin.
        QMargins m = fl->contentsMargins();
        m.setTop(m.top() + d);
        fl->setContentsMargins(m);
        f->resize(f->width(), f->height() + d);
        // The layout does not place this band, so nothing else would widen it with the form.
        new FormBandFolger(f, B, logoBox, W(f, 20));
        B->raise();
    } else {
        f->resize(f->width(), f->height() + d);
        for (QWidget *k : direkteKinder(f)) {
            if (k == B)
                continue;
            // This panel begins where it did and grows by the shift, while the others move:
            // unscaled, a control at y 40 goes to 90.
            if (k->objectName() == QLatin1String("panelCaptions"))
                k->resize(k->width(), k->height() + d);
            else
                k->move(k->x(), k->y() + d);
        }
    }
    return bildHoehe;
}

// Two gradients stacked below the picture (form band) or hidden (full page).
void bandVerlaeufe(const ToLayoutBasis &lay, TqvForm *f, QWidget *B, bool vollseite,
                   int32_t bildHoehe)
{
    const ToSetupLayout &L = setupLayout();
    auto *g1 = new TSRGradient(B);
    auto *g2 = new TSRGradient(B);
    if (!vollseite) {
        const uint32_t c3 = lay.ColorSwitch_gc(L.EingCaptionPanelColor_gc, QStringLiteral("Menu"),
                                               QStringLiteral("ItemHighlight"));
        g1->StartColor = hell(c3, 80);
        g1->EndColor = hell(c3, 25);
        g2->StartColor = hell(hell(c3, -0.1f), 40);
        g2->EndColor = hell(c3, 40);
        // In this night scheme each gradient gets equal ends and so becomes a plain area. The band
        // itself takes the second one's colour to match.
        if (lay.Farbschema() == eFarbschemaNachtVX7) {
            for (TSRGradient *g : {g1, g2})
                g->StartColor = g->EndColor = lay.ColorSwitch_gc(
                    g->StartColor, QStringLiteral("Edit"), QStringLiteral("Hintergrund"));
            setzeFarbe(B, g2->StartColor);
        }
        const int32_t h1 = W(f, 13);
        g1->setGeometry(0, bildHoehe, B->width(), h1);
        // Unscaled, a 40 high band without a picture splits into 13 and 27. Where the picture
        // fills the band, the difference is negative and the height becomes 0.
        g2->setGeometry(0, bildHoehe + h1, B->width(), std::max(0, B->height() - bildHoehe - h1));
        g1->show();
        g2->show();
    } else {
        const uint32_t bg = oSetups ? oSetups->HintergrundColor_gc(0) : clWhite;
        g1->StartColor = hell(bg, 40);
        g1->EndColor = hell(bg, 10);
        g2->StartColor = bg;
        g2->EndColor = hell(bg, 10);
        g1->setGeometry(0, 0, B->width(), B->height() / 2);
        // The second part takes the remainder, so an odd height leaves no gap: 81 gives 40 and 41.
        g2->setGeometry(0, B->height() / 2, B->width(), B->height() - B->height() / 2);
        g1->hide();
        g2->hide();
    }
    // Both go beneath the band's other children, so that picture, logo and caption stay on top.
    g1->lower();
    g2->lower();
}

} // namespace

// Turns p, or a new panel if there is none, into the title band of a form or page. The old
// contents are hidden, not deleted, because their texts are still read for the caption. Then come
// the height, the paint panel of a full page or the picture of a form band, the gradients and at
// last the caption label. The order matters: later steps measure the band, and the caption must
// lie above all of it.
void ToLayout::ErstelleTitelGradientenVx5(TqvForm *f, QWidget *p, bool bigpages, bool vollseite,
                                          bool mitVx5Logo, bool titelwechselbar)
{
    Q_UNUSED(titelwechselbar); // only the newer layout changes titles in place
    if (!f)
        return;
    const bool kontrast = Kontrast();

    // 1.-2.
    QWidget *B = p;
    if (!B) {
        B = new TqvPanel(f);
        B->setObjectName(QStringLiteral("panelCaption"));
        B->show();
    }
    LastGradientPanel = B;
    QString gemerkt;
    for (QWidget *k : direkteKinder(B)) {
        if (auto *lab = qobject_cast<QLabel *>(k)) {
            // A full page takes its caption from the first label with a text, noted here for step
            // 7.
            if (vollseite && gemerkt.isEmpty())
                gemerkt = lab->text();
            lab->hide();
        } else if (istPanel(k) || qobject_cast<TSRGradient *>(k)) {
            k->hide();
        }
    }

    // 3.
    const QImage kopf = titelBild(QStringLiteral("imgFensterKopf"));
    // Without scaling the band is 40 high, or as high as the head picture where one is used, 60
    // for the one drawn here.
    int32_t hoehe = W(f, 40);
    if (!vollseite && !kopf.isNull())
        hoehe = W(f, kopf.height());
    // Only a form's own band is placed at the top across the full width; a big page's band keeps
    // its place and width.
    if (!bigpages && !vollseite)
        B->setGeometry(0, 0, f->width(), hoehe);
    bandHoehe(B, hoehe);

    // 4.
    QWidget *P = nullptr;
    if (vollseite) {
        // A full page replaces the height set just above by 80.
        bandHoehe(B, W(f, 80));
        auto *pp = new TqvPaintPanel(B);
        P = pp;
        pp->setObjectName(QStringLiteral("paintpanelvollseite") + B->objectName());
        pp->SetMusterPrim(ePaintPSeiten);
        if (kontrast)
            setzeFarbe(
                pp, ColorSwitch_gc(farbeVon(pp), QStringLiteral("Seite"), QStringLiteral("Top")));
        else
            setzeFarbe(pp, oSetups ? oSetups->HintergrundColor_gc(0) : clWhite);
        pp->setGeometry(B->rect());
        new BandFolger(B, pp);
        pp->show();
        if (mitVx5Logo)
            LogokleinObenrechts(f, pp, B->objectName());
    }

    // 5.
    const int32_t bildHoehe = vollseite ? 0 : bandBildUndPlatz(f, B, kopf, bigpages, mitVx5Logo);

    // 6.
    bandVerlaeufe(*this, f, B, vollseite, bildHoehe);

    // 7.
    auto *lab = new QLabel(vollseite ? P : B);
    LastGradientLabel = lab;
    lab->setProperty("transparent", true);
    QString caption;
    // First choice is the form's lCaption1 or the noted text. The first label of a panel in the
    // band then replaces it, and if that text is empty the next panel is tried. The window title
    // is the last resort.
    if (!vollseite) {
        if (auto *lc = f->findChild<QLabel *>(QStringLiteral("lCaption1")))
            caption = lc->text();
    } else {
        caption = gemerkt;
    }
    for (QWidget *k : direkteKinder(B)) {
        if (!istPanel(k) || k == P)
            continue;
        for (QWidget *kk : direkteKinder(k))
            if (auto *l2 = qobject_cast<QLabel *>(kk)) {
                caption = l2->text();
                break;
            }
        if (!caption.isEmpty())
            break;
    }
    if (caption.isEmpty())
        caption = f->windowTitle();
    // The title is cleared only after it could serve as the caption; done earlier, that fallback
    // would find nothing.
    if (!bigpages && !vollseite)
        f->setWindowTitle(QString());
    lab->setText(caption);

    // 8.
    QFont font(QStringLiteral("Segoe UI"));
    // QFont accepts only sizes above zero, hence the lower limit after scaling.
    font.setPointSize(std::max(1, F(f, 14)));
    lab->setFont(font);
    lab->adjustSize();
    const int32_t links = (p && !bigpages) ? W(f, 16) : W(f, 20);
    // The label's bottom edge lies at 85 percent of the height: in a band of 60 that is 51, so a
    // label 25 high starts at 26. A full page places it again in step 9.
    lab->move(links, int32_t(std::lround(B->height() * 0.85)) - lab->height());
    lab->setObjectName(QStringLiteral("lCaption1l") + B->objectName());

    // 9.
    if (vollseite) {
        auto *bild = new QLabel(P);
        bild->setObjectName(QStringLiteral("imgSeite") + B->objectName());
        TitelBildZuCaption(bild, caption.toUpper());
        // A caption without a picture gives size 0, so the picture label takes no room and the
        // text moves left.
        const QSize g = bild->pixmap().isNull() ? QSize(0, 0) : bild->pixmap().size();
        // Unscaled, a 48 high picture starts at 32 and ends on the band's lower edge at 80.
        int32_t top = W(f, 80 - g.height());
        if (kontrast)
            top -= W(f, 15);
        bild->setScaledContents(true);
        bild->setGeometry(W(f, 30), top, W(f, g.width()), W(f, g.height()));
        bild->show();
        font.setPointSize(std::max(1, F(f, oWinskal().vergroessert(f) ? 16 : 18)));
        lab->setFont(font);
        // The larger font changed the label's height, which the next line needs.
        lab->adjustSize();
        int32_t ltop = B->height() - lab->height() - W(f, 2);
        if (kontrast)
            ltop -= W(f, 17);
        // Without scaling the text begins at 30 + 48 + 16 = 94 beside a picture, and at 46 without
        // one.
        lab->move(bild->x() + bild->width() + W(f, 16), ltop);
    }

    // 10. On a light page (the plain pages' background) white would not be read; the caption
    // takes the contrasting colour there.
    weisseSchrift(lab);
    if (vollseite && !kontrast) {
        // The same background the paint panel was given in step 4, so text and panel match.
        const uint32_t bg = oSetups ? oSetups->HintergrundColor_gc(0) : clWhite;
        setzeSchriftFarbe(lab, ToGrafik::GetColorSchwarzWeiss_gc(bg));
    }
    lab->show();
    lab->raise();
}

void ToLayout::LogokleinObenrechts(TqvForm *f, QWidget *paintpanelvollseite,
                                   const QString &apanelname)
{
    if (!f || !paintpanelvollseite)
        return;
    auto *img = new TBildBox(paintpanelvollseite);
    // BandFolger recognises the logo by the beginning of this name and keeps it at the right edge;
    // another name would leave it behind on a resize.
    img->setObjectName(QStringLiteral("imgLogoKlein") + apanelname);
    img->setBild(titelBild(QStringLiteral("imgvx5logoklein_qd6_de_alt")));
    img->Stretch = false;
    // The size must be set before the move, which subtracts the width: on an 800 wide panel the 60
    // wide logo lands at 740.
    img->autoGroesse();
    img->move(paintpanelvollseite->width() - img->width(), 0);
    img->show();
}

void ToLayout::TitelBildZuCaption(QLabel *bild, const QString &caption)
{
    if (!bild)
        return;
    static const char *const liste[] = {"Gedruckte QSO's", "EIGENE LOGS", "Qardisto - Dateien",
                                        "QSL-Manager (Liste 1)", "QSL-Manager (Liste 2)"};
    static const char *const drucken[] = {"Label drucken oder senden",
                                          "Neues Label erstellen",
                                          "Vorlagen",
                                          "Etiketten-Formate",
                                          "Karten-Formate",
                                          "Symbolbibliotheken",
                                          "Einstellungen",
                                          "GEDRUCKTE DATENSÄTZE",
                                          "Label erstellen",
                                          "Label ändern",
                                          "Label",
                                          "Label-Liste",
                                          "QSOs zum Druck auswählen"};
    // Both sides are compared in upper case, since the title band passes its caption that way
    // while the lists are mixed. Going through QString also converts the umlauts.
    const QString c = caption.toUpper();
    auto trifft = [&](const auto &texte) {
        for (const char *t : texte)
            if (c == QString::fromUtf8(t).toUpper())
                return true;
        return false;
    };
    QString name;
    if (trifft(liste))
        name = QStringLiteral("imghauptlistewgross");
    else if (trifft(drucken))
        name = QStringLiteral("imghauptdruckenwgross");
    // With no match an empty pixmap is set, which also removes a picture the label had before.
    const QImage img = name.isEmpty() ? QImage() : titelBild(name);
    bild->setProperty("bildname", name);
    bild->setPixmap(img.isNull() ? QPixmap() : QPixmap::fromImage(img));
}

void ToLayout::ErstelleUntertitelVx5(QWidget *f, QWidget *p, bool nachuntenversetzen)
{
    if (!p)
        return;
    // 1.
    setzeParentColor(p);
    if (auto *fr = qobject_cast<QFrame *>(p))
        fr->setFrameShape(QFrame::NoFrame);
    setzeSchriftFarbe(p, hell(clBlack, 60));
    // The old position and width are read before the call takes effect. Unscaled, a bar at x 10
    // and 300 wide goes to x 4 with 300 - 14 = 286.
    p->setGeometry(W(f, 4), p->y(), p->width() - (W(f, 4) + p->x()), p->height());

    // 2.
    auto *G = new TSRGradient(p);
    G->Style = gsHorizontal;
    // Equal ends make a plain grey line of the gradient.
    G->StartColor = G->EndColor = 0xC0C0C0; // silver

    // 3.
    QList<QLabel *> labels;
    // The labels are gathered first because the loop below adds children to the same bar.
    for (QWidget *k : direkteKinder(p))
        if (auto *l = qobject_cast<QLabel *>(k))
            labels.append(l);
    for (QLabel *l : labels) {
        auto *abstand = new TqvPanel(p);
        abstand->setGeometry(0, 0, W(f, 7), p->height());
        auto *K = new TqvPanel(p);
        // The bar gets its final width before line and box are placed, as both are measured from
        // it.
        if (QWidget *eltern = p->parentWidget())
            p->resize(eltern->contentsRect().width() - 15, p->height());
        G->setGeometry(0, p->height() / 2 - 2, p->width(), 1);
        G->show();
        l->adjustSize();
        l->hide();
        // A label 100 wide gets a box of 120. In a bar of 400 it starts at 260 and ends at 380,
        // leaving 20 free at the right.
        K->setGeometry(p->width() - (l->width() + 20) - 20, 1, l->width() + 20,
                       std::max(1, p->height() - 2));
        auto *text = new QLabel(l->text(), K);
        text->setObjectName(l->objectName() + QStringLiteral("Box"));
        text->setFont(l->font());
        text->setAlignment(Qt::AlignCenter);
        text->setGeometry(K->rect());
        setzeSchriftFarbe(text, schriftFarbeVon(l));
        K->show();
        K->raise();
    }
    if (nachuntenversetzen)
        p->move(p->x(), p->y() + W(f, 50));
}

void ToLayout::ImageLinksVx5(QWidget *f, QWidget *p, bool Bild)
{
    Q_UNUSED(f);
    // The size check also protects the divisions by width and height below.
    if (!p || UseThemes() || p->width() <= 0 || p->height() <= 0)
        return;
    const uint32_t pf = farbeVon(p);
    QImage img(p->size(), QImage::Format_RGB32);
    if (Bild) {
        // The panel's colour is laid down first and remains if there is no picture to stretch over
        // it.
        img.fill(ToGrafik::ZuQColor(pf));
        const QImage v = titelBild(QStringLiteral("imgverlauf"));
        if (!v.isNull()) {
            QPainter pa(&img);
            pa.drawImage(img.rect(), v);
        }
    } else {
        const int wd = img.width(), ht = img.height();
        for (int y = 0; y < ht; ++y)
            for (int x = 0; x < wd; ++x) {
                // The brightening falls from left to right and grows downwards, and the two steps
                // below put visible edges into it. In a 100 by 100 panel the point 0,0 gives 50,
                // then 67; the point 0,50 gives 85, then 102, and ends at 72.
                int v = (wd - x) * 50 / wd + y * 70 / ht;
                if (v > 20)
                    v += 17;
                if (v > 85)
                    v -= 30;
                img.setPixelColor(x, y, ToGrafik::ZuQColor(hell(pf, float(v))));
            }
    }
    auto *box = new TBildBox(p);
    box->setObjectName(QStringLiteral("imgLinks") + p->objectName());
    box->setBild(img);
    box->setGeometry(p->rect());
    box->show();
    // The picture goes behind the panel's controls.
    box->lower();
}

void ToLayout::SchattenLeiste(TqvForm *f, QWidget *p, bool waagerecht, bool schalterverschieben,
                              bool schwach)
{
    Q_UNUSED(schwach);
    if (!p)
        return;
    // Controls make room for the strip before its parts are created, so those are not moved
    // themselves. Unscaled, a control at 0 goes to 7 and one at 10 to 15.
    if (schalterverschieben)
        for (QWidget *k : direkteKinder(p)) {
            const int lage = waagerecht ? k->y() : k->x();
            const int d = lage < 2 ? W(f, 7) : W(f, 5);
            if (waagerecht)
                k->move(k->x(), k->y() + d);
            else
                k->move(k->x() + d, k->y());
        }
    // In the contrast scheme the controls are still shifted, but nothing is drawn.
    if (Kontrast())
        return;
    auto *linie = new TSRGradient(p);
    linie->StartColor = linie->EndColor = hell(f ? farbeVon(f) : clWhite, -20);
    if (waagerecht)
        linie->setGeometry(0, 0, p->width(), 1);
    else
        linie->setGeometry(0, 0, 1, p->height());
    linie->show();
    // With themes the single line is all; the soft fade below is left out.
    if (UseThemes())
        return;
    auto *g = new TSRGradient(p);
    g->StartColor = hell(farbeVon(p), -1);
    // The fade ends in the panel's own colour, so no edge shows where it stops.
    g->EndColor = farbeVon(p);
    if (waagerecht) {
        g->Style = gsVertical;
        // It begins at 1, right after the line, and is lowered so that controls reaching into it
        // stay visible.
        g->setGeometry(0, 1, p->width(), W(f, 7));
    } else {
        g->Style = gsHorizontal;
        g->setGeometry(1, 0, W(f, 7), p->height());
    }
    g->show();
    g->lower();
}
