/*
 * Lets a pattern painter draw a panel's background and builds a small glyph or picture button on
 * top of that panel. Painting offers the area to the painter first and falls back to the plain
 * panel when nothing was painted. The panel also installs itself as event filter on the widgets
 * below it, so a key pressed there reaches CMChildKey of the nearest painted panel above the
 * sender. The button's setters store a name or characters and then prepare its labels; whether
 * glyph or picture shows is decided anew at each paint, after which the parent panel's pattern is
 * copied and the base class paints.
 */
#include "ui/qvPaintPanel.h"

#include "base/BaseHooks.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"

#include <QChildEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <cmath>

namespace qdui {

qdbase::Seam<bool(const QString &familie)> &SchriftVorhanden()
{
    static qdbase::Seam<bool(const QString &)> seam(
        [](const QString &f) { return QFontDatabase::families().contains(f); });
    return seam;
}

qdbase::Seam<QPixmap(const QString &name)> &RechtsBild()
{
    // The default knows no pictures; the button's paintEvent copes with the null pixmap by showing
    // it unscaled.
    static qdbase::Seam<QPixmap(const QString &)> seam([](const QString &) { return QPixmap(); });
    return seam;
}

} // namespace qdui

TqvPaintPanel::TqvPaintPanel(QWidget *parent) : TqvRandPanel(parent) {}

void TqvPaintPanel::SetMuster(enumPaintPanelMuster m)
{
    SetMusterPrim(m);
    m_doubleBuffered = true;
    update();
}

void TqvPaintPanel::ZeichneNeu()
{
    // repaint() paints a visible panel before it returns, where update() would only queue the
    // work, so OnZeichneNeu runs after the new picture is there.
    repaint();
    if (OnZeichneNeu)
        OnZeichneNeu(this);
}

void TqvPaintPanel::SetListItemAktivFarbe(enumFarbNr farbNr, bool keinschalter)
{
    ListItemAktivFarbNr = farbNr;
    ListItemAktivFarbNrKeinSchalter = keinschalter;
}

void TqvPaintPanel::SetThemaMusterID(enumThemaMusterID, bool) {}

void TqvPaintPanel::paintEvent(QPaintEvent *e)
{
    bool gemalt = false;
    if (m_muster != ePaintPNone && qdui::PaintMuster()) {
        // The painter lives only in this block: RahmenMalen and the base class open their own, and
        // a widget must not have two active painters at once.
        QPainter p(this);
        gemalt = qdui::PaintMuster()(m_muster, ThemaMusterID, this, p, rect());
    }
    if (gemalt)
        RahmenMalen();
    else
        TqvRandPanel::paintEvent(e);
    if (OnPaint)
        OnPaint();
}

void TqvPaintPanel::CMChildKey(QWidget *sender, int key)
{
    qdbase::SQLMonitor(QStringLiteral("TqvPaintPanel.CMChildKey ") + QString::number(key));
    // Only a sender that implements TChildKeyZiel gets the key back. The test against this keeps a
    // panel that implements it too from calling itself without end.
    if (sender && sender != this)
        if (auto *ziel = dynamic_cast<TChildKeyZiel *>(sender))
            ziel->CMChildKey(sender, key);
}

// Walks the whole subtree, because a control may arrive with children already in it. Children
// added later announce themselves by ChildAdded, which eventFilter catches on each watched widget.
// Installing the filter again on the same object does not make it run twice.
void TqvPaintPanel::beobachte(QObject *o)
{
    if (!o->isWidgetType())
        return;
    o->installEventFilter(this);
    for (QObject *k : o->children())
        beobachte(k);
}

bool TqvPaintPanel::event(QEvent *e)
{
    // The child may still be under construction when this event arrives, so beobachte relies on
    // nothing beyond its QObject part.
    if (e->type() == QEvent::ChildAdded)
        beobachte(static_cast<QChildEvent *>(e)->child());
    return TqvRandPanel::event(e);
}

bool TqvPaintPanel::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::ChildAdded) {
        beobachte(static_cast<QChildEvent *>(e)->child());
    } else if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
        // A key is taken once, where it was sent: a key that one control leaves unused
        // travels on to its parents as the same event.
        static const QEvent *letzte = nullptr;
        static QPointer<QWidget> letzterEmpfaenger;
        QWidget *w = static_cast<QWidget *>(o);
        // The same event address alone proves nothing, since a later key press can reuse it. It
        // counts as passed on only if this widget is also an ancestor of the last receiver; the
        // QPointer turns null should that receiver be deleted.
        const bool weitergereicht = e == letzte && letzterEmpfaenger && w != letzterEmpfaenger &&
                                    w->isAncestorOf(letzterEmpfaenger);
        // Only the nearest painted panel above the control takes the key.
        QWidget *naechster = w->parentWidget();
        // With nested painted panels, both the outer and the inner one filter the same control.
        // Each searches upwards from the control, and only the panel that finds itself first goes
        // on.
        while (naechster && !qobject_cast<TqvPaintPanel *>(naechster))
            naechster = naechster->parentWidget();
        if (naechster == this && !weitergereicht) {
            letzte = e;
            letzterEmpfaenger = w;
            CMChildKey(w, static_cast<QKeyEvent *>(e)->key());
        }
    }
    return TqvRandPanel::eventFilter(o, e);
}

namespace {

struct KnopfBildEintrag
{
    // An entry maps the full picture name to its base name, its icon font character and its
    // unscaled size. A character of 0 means there is no glyph, so the button needs a picture or a
    // symbol.
    const char *name;
    const char *iname;
    char16_t assets;
    int32_t w, h;
};

constexpr KnopfBildEintrag kBilder[] = {
    {"pfeil_nav_links_dgrau", "pfeil_nav_links", 0xE00E, 9, 12},
    {"pfeil_nav_rechts_dgrau", "pfeil_nav_rechts", 0xE00F, 9, 12},
    {"pfeil_nav_unten_dgrau", "pfeil_nav_unten", 0xE011, 12, 9},
    {"pfeil_nav_oben_dgrau", "pfeil_nav_oben", 0xE010, 12, 9},
    {"Zahnrad_mittelgrau", "Zahnrad", 0, 20, 20},
    {"Zahnrad_hellgrau", "Zahnrad", 0, 20, 20},
    {"schliessen-x_dgrau", "schliessen-x", 0xE10A, 20, 20},
};

} // namespace

TqvVirtButton::TqvVirtButton(QWidget *parent) : TqvPaintPanel(parent) {}

// Can run repeatedly: labels are created once and reused. m_cAssets must already be set, because
// it decides whether a picture label is needed at all.
void TqvVirtButton::Vorbereiten()
{
    setBevel(Bevel::None);
    if (parentWidget()) {
        setPalette(parentWidget()->palette());
        setFont(parentWidget()->font());
    }
    if (!m_lbl) {
        m_lbl = new QLabel(this);
        m_lbl->setAlignment(Qt::AlignCenter);
        // The labels cover the button, so they must let the mouse through for mouseReleaseEvent to
        // see the click.
        m_lbl->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_lbl->hide();
    }
    if ((!qdui::SchriftVorhanden()(qdui::kSchriftAssets) || m_cAssets == 0) && !m_vimg) {
        m_vimg = new QLabel(this);
        m_vimg->setAlignment(Qt::AlignCenter);
        m_vimg->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_vimg->hide();
    }
    EreignisseAnwenden();
    RundungOhneRahmen = true;
}

void TqvVirtButton::EreignisseAnwenden()
{
    // The hand cursor shows only while a click handler is set. Cursor and tool tip are copied to
    // the labels, so this has to run again after either changes or a label is created.
    const Qt::CursorShape c = m_onClick ? Qt::PointingHandCursor : Qt::ArrowCursor;
    setCursor(c);
    for (QLabel *l : {m_lbl, m_vimg})
        if (l) {
            l->setCursor(c);
            l->setToolTip(toolTip());
        }
}

void TqvVirtButton::SetImageName(const QString &s, double skalfaktor)
{
    m_imgname = s;
    m_bildGroesse = QSize(0, 0);
    for (const KnopfBildEintrag &b : kBilder)
        if (s == QLatin1String(b.name)) {
            m_iname = QLatin1String(b.iname);
            m_cAssets = b.assets;
            // nearbyint rounds halves to the even number in the default rounding mode: a 9 x 12
            // arrow at factor 0.5 becomes 4 x 6.
            m_bildGroesse =
                QSize(int(std::nearbyint(b.w * skalfaktor)), int(std::nearbyint(b.h * skalfaktor)));
            break;
        }
    Vorbereiten();
    if (m_vimg)
        m_vimg->setFixedSize(m_bildGroesse);
    update();
}

void TqvVirtButton::SetCaption(char16_t cAssetc, char16_t cSymbol)
{
    m_imgname.clear();
    m_iname.clear();
    m_cAssets = cAssetc;
    m_csymbol = cSymbol;
    Vorbereiten();
    update();
}

void TqvVirtButton::SetOnClick(TNotifyEvent e)
{
    m_onClick = std::move(e);
    EreignisseAnwenden();
}

void TqvVirtButton::SetOnMouseEnter(TNotifyEvent e)
{
    OnMouseEnter = std::move(e);
}

void TqvVirtButton::SetOnMouseLeave(TNotifyEvent e)
{
    OnMouseLeave = std::move(e);
}

void TqvVirtButton::SetHint(const QString &s)
{
    setToolTip(s);
    EreignisseAnwenden();
}

QString TqvVirtButton::BildName() const
{
    const bool weiss = (SchriftFarbe & 0xFFFFFF) == clWhite || oLayoutBasis().Nacht();
    static const QString kStufen[] = {QStringLiteral("_dgrau"), QStringLiteral("_mittelgrau"),
                                      QStringLiteral("_hellgrau")};
    static const QString kHeller[] = {QStringLiteral("_weiss"), QStringLiteral("_weiss"),
                                      QStringLiteral("_mittelgrau")};
    // On white text or in the night scheme the shade in the name moves to a lighter one:
    // "pfeil_nav_links_dgrau" becomes "pfeil_nav_links_weiss", and "Zahnrad_hellgrau" becomes
    // "Zahnrad_mittelgrau". Returning at the first match keeps a replaced name from being shifted
    // again.
    for (int i = 0; i < 3; ++i)
        if (m_imgname.contains(kStufen[i])) {
            QString n = m_imgname;
            if (weiss)
                n.replace(kStufen[i], kHeller[i]);
            return n;
        }
    return m_iname + ((SchriftFarbe & 0xFFFFFF) == clWhite ? QStringLiteral("_weiss")
                                                           : QStringLiteral("_schwarz"));
}

void TqvVirtButton::paintEvent(QPaintEvent *e)
{
    auto glyphe = [&](const QString &familie, char16_t c) {
        QFont f = m_lbl->font();
        f.setFamily(familie);
        m_lbl->setFont(f);
        QPalette pal = m_lbl->palette();
        pal.setColor(QPalette::WindowText, ToGrafik::ZuQColor(SchriftFarbe));
        m_lbl->setPalette(pal);
        m_lbl->setText(QString(QChar(c)));
        m_lbl->setGeometry(rect());
        m_lbl->setVisible(true);
        if (m_vimg)
            m_vimg->setVisible(false);
    };
    // Order of preference: the character of the assets font, then that of the symbol font, then
    // the picture. Each needs its font installed or its label created; the branch taken hides the
    // other label.
    if (m_lbl && m_cAssets != 0 && qdui::SchriftVorhanden()(qdui::kSchriftAssets)) {
        glyphe(qdui::kSchriftAssets, m_cAssets);
    } else if (m_lbl && m_csymbol != 0 && qdui::SchriftVorhanden()(qdui::kSchriftSymbol)) {
        glyphe(qdui::kSchriftSymbol, m_csymbol);
    } else if (m_vimg) {
        const QPixmap px = qdui::RechtsBild()(BildName());
        m_vimg->setPixmap(
            m_bildGroesse.isEmpty() || px.isNull()
                ? px
                : px.scaled(m_bildGroesse, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_vimg->move((width() - m_vimg->width()) / 2, (height() - m_vimg->height()) / 2);
        m_vimg->setVisible(true);
        if (m_lbl)
            m_lbl->setVisible(false);
    }
    if (auto *pp = qobject_cast<TqvPaintPanel *>(parentWidget())) {
        // SetMusterPrim only stores the pattern; SetMuster would call update() and so request
        // another paint from within this one.
        SetMusterPrim(pp->Muster());
        ListItemAktivFarbNr = pp->ListItemAktivFarbNr;
        ListItemAktivFarbNrKeinSchalter = pp->ListItemAktivFarbNrKeinSchalter;
    }
    TqvPaintPanel::paintEvent(e);
}

void TqvVirtButton::mouseReleaseEvent(QMouseEvent *e)
{
    // A release outside the button does not count, so a press can be abandoned by dragging away.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onClick)
        m_onClick(this);
}
