/*
 * Builds a side menu from the entry list arr, which Add fills and InitLayout turns into widgets.
 * Entries without Unten become rows of a tree inside a scroll box; entries with Unten become
 * panels stacked upwards from the bottom edge. Tree rows are painted by a delegate and panels are
 * coloured by AktualisiereUnten, but both take their colours from C and Farbe and derive the white
 * or dark image variant from the background. The position in arr links the parts: tree items store
 * it under Qt::UserRole and panel callbacks capture it, so entries must not be reordered once the
 * widgets exist.
 */
#include "ui/LinksMenue.h"

#include "base/Sprache.h"
#include "ui/qvForm.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"

#include "ui/Muster.h"
#include "ui/qvKleinControls.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// Sizes from here on are unscaled base values; wert converts them for the form the menu sits in.
constexpr int32_t kZeilenHoehe = 50;
constexpr int32_t kBreiteInit = 270;
constexpr int32_t kBreiteKlein = 230;
constexpr int32_t kBreiteMin = 300;
// Threshold for the enlarged display. Once scaled, it is compared with the main window's width in
// Breite and with its height in SchriftGroesse.
constexpr int32_t kGrossAb = 1100;
constexpr double kGrossFaktor = 1.4;
constexpr int32_t kIconSpalte = 40;
constexpr int32_t kTextAbstand = 20;
constexpr int32_t kRand = 20;
constexpr QSize kBildGroesse(30, 25);
constexpr QSize kPfeilGroesse(12, 9);
constexpr uint32_t kTransparentFarbe = 0xBEBDBB;
const QString kNavLinks = QStringLiteral("pfeil_nav_links");

QColor qfarbe(uint32_t tcolor)
{
    return ToGrafik::ZuQColor(tcolor);
}

// The top byte is masked off before comparing. Only pure white counts as light, so 0xFEFEFE would
// already select the dark image variant.
bool istHell(uint32_t textfarbe)
{
    return (textfarbe & 0xFFFFFF) == clWhite;
}

// Draws the tree rows: background by state, icon column, caption at 40 + 20, arrow.
class ZeilenZeichner : public QStyledItemDelegate
{
public:
    // The menu is passed as QObject parent because a view does not take ownership of its delegate;
    // this way the delegate is deleted with the menu.
    explicit ZeilenZeichner(TqvLinksMenue *m) : QStyledItemDelegate(m), m_(m) {}

    // Takes the width from the base class and the height from the tree.
    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(o, i);
        s.setHeight(m_->tv ? m_->tv->ZeilenHoehe() : kZeilenHoehe);
        return s;
    }

    // Qt calls this from its own event handling, which does not support exceptions passing
    // through, so none may leave this method.
    void paint(QPainter *p, const QStyleOptionViewItem &opt,
               const QModelIndex &index) const override
    {
        try {
            male(p, opt, index);
        } catch (...) {
            // faults while drawing a row are swallowed
        }
    }

private:
    // Paints in layers: row background, icon column, caption, arrow. The order matters because
    // each fill would cover what was drawn before it.
    void male(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const
    {
        const QRect r = opt.rect;
        if (r.height() > 1000)
            return;
        // The stored value is a position in arr, not an AuswahlIndex. The range check covers a row
        // whose entry no longer exists.
        const int i = index.data(Qt::UserRole).toInt();
        if (i < 0 || i >= m_->arr.size())
            return;
        const TSchalterLinks &e = m_->arr[i];
        const bool sel = opt.state & QStyle::State_Selected;
        const bool maus = opt.state & QStyle::State_MouseOver;
        // Only main entries change their background under the mouse. Sub entries show hovering
        // through their caption, see nebenHover below.
        const bool hover = maus && e.haupt && !sel;
        const bool nacht = oLayoutBasis().Nacht();
        QWidget *vp = m_->tv->viewport();

        uint32_t zeile = m_->C(false, false, false);
        uint32_t icon = m_->C(true, false, false);
        if (sel) {
            zeile = m_->C(false, false, true);
            icon = m_->C(true, false, true);
            p->fillRect(r, qfarbe(zeile));
        } else if (hover) {
            zeile = m_->C(false, true, false);
            icon = m_->C(true, true, false);
            // Night schemes and the transparent mode use a flat colour here, the others the light
            // page pattern.
            if (nacht || m_->HGTransparent)
                p->fillRect(r, qfarbe(zeile));
            else
                oPaintFkt().Paint(ePaintPSeitenHell, m_->ThemaMusterID, vp, *p, r);
        } else if (m_->HGTransparent) {
            p->fillRect(r, qfarbe(m_->Color));
        } else {
            oPaintFkt().Paint(ePaintPSeiten, m_->ThemaMusterID, vp, *p, r);
        }

        const int spalte = m_->wertPublic(kIconSpalte);
        if (e.haupt && !e.imagenamelinks.isEmpty()) {
            // Without selection or hover the column keeps the row background, so icon and caption
            // share one surface.
            if (sel || hover)
                p->fillRect(QRect(r.left(), r.top(), spalte, r.height()), qfarbe(icon));
            // The image variant follows the column's own colour, not the row's, since the two can
            // differ on selected and hovered rows.
            const QPixmap bild =
                m_->Bild(e.imagenamelinks, ToGrafik::GetColorSchwarzWeiss_gc(icon));
            if (!bild.isNull()) {
                const QSize g(m_->wertPublic(kBildGroesse.width()),
                              m_->wertPublic(kBildGroesse.height()));
                // Centres the image in its column. Unscaled, with a 40 wide column and a 50 high
                // row, the 30 x 25 image starts 5 from the left and 12 from the top.
                p->drawPixmap(QRect(QPoint(r.left() + (spalte - g.width()) / 2,
                                           r.top() + (r.height() - g.height()) / 2),
                                    g),
                              bild);
            }
        }

        QFont f = opt.font;
        f.setPointSize(m_->SchriftGroesse());
        const bool nebenHover = maus && !e.haupt && !sel;
        // A hovered sub entry turns bold in transparent mode; otherwise it gets the caption colour
        // from the setups below. Selected rows are bold in both modes.
        f.setBold(sel || (nebenHover && m_->HGTransparent));
        p->setFont(f);
        uint32_t text = ToGrafik::GetColorSchwarzWeiss_gc(zeile);
        if (nebenHover && !m_->HGTransparent && oSetups)
            text = oSetups->Layout.EingCaptionPanelColor_gc;
        const QFontMetrics fm(f);
        const QString s = e.anzeigecaption.isEmpty() ? e.caption : e.anzeigecaption;
        // The caption starts after the icon column even if the entry has no image, so captions
        // line up: unscaled 40 + 20 = 60 from the row's left edge.
        const int x = r.left() + spalte + m_->wertPublic(kTextAbstand);
        const int y = r.top() + (r.height() - fm.height()) / 2;
        ToGrafik::TextOut_gc(*p, x, y, s, text);

        if (e.mitPfeil) {
            // The arrow shows the open state only if the row has children and is expanded.
            const QString name = TqvLinksMenue::PfeilName(index.model()->hasChildren(index) &&
                                                              m_->tv->isExpanded(index),
                                                          ToGrafik::GetColorSchwarzWeiss_gc(zeile));
            const QPixmap pfeil = qdui::RechtsBild()(name);
            const QSize g(m_->wertPublic(kPfeilGroesse.width()),
                          m_->wertPublic(kPfeilGroesse.height()));
            // QRect::right() is one less than the real edge, hence the + 1. For an unscaled row
            // from 0 to 270 the arrow column begins at 230 and the 12 wide arrow at 244.
            if (!pfeil.isNull())
                p->drawPixmap(QRect(QPoint(r.right() + 1 + (spalte - g.width()) / 2 - spalte,
                                           r.top() + (r.height() - g.height()) / 2),
                                    g),
                              pfeil);
        }
    }

    TqvLinksMenue *m_;
};

// Freezes the menu's drawing while it is rebuilt.
class Zeichensperre
{
public:
    // Remembers whether updates were enabled, so an inner lock inside an outer one does not switch
    // drawing back on too early.
    explicit Zeichensperre(QWidget *w) : w_(w), war_(w->updatesEnabled())
    {
        w_->setUpdatesEnabled(false);
    }
    // Runs on each way out of the scope, including early returns and exceptions, so the widget
    // cannot stay frozen.
    ~Zeichensperre() { w_->setUpdatesEnabled(war_); }
    Zeichensperre(const Zeichensperre &) = delete;
    Zeichensperre &operator=(const Zeichensperre &) = delete;

private:
    // Not owned; the widget must outlive the lock.
    QWidget *w_;
    bool war_;
};

} // namespace

TLinksBild::TLinksBild(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

// Counts as a click only if the left button is released inside the label. Qt sends the release to
// the widget that was pressed, even when the mouse has left it, so the position has to be tested.
void TLinksBild::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
        OnClick();
}

// The scroll box and the tree do not exist yet; InitLayout creates them. Code that may run
// earlier, such as anordnen through a resize, therefore tests for null.
TqvLinksMenue::TqvLinksMenue(QWidget *parent) : TqvPaintPanel(parent)
{
    setBevel(Bevel::None);
    setContentsMargins(0, 0, 0, 0);
}

// Keeps just the first bold part if there is one, then drops colons and halves doubled ampersands.
// "1 <b>Ein && Aus:</b>" becomes "Ein & Aus"; text without a bold tag is kept whole apart from
// these replacements.
QString TqvLinksMenue::BereinigeCaption(const QString &caption)
{
    QString s = caption;
    const int a = s.indexOf(QLatin1String("<b>"));
    if (a >= 0) {
        // The search starts behind the opening tag, so an earlier closing tag is ignored. If no
        // closing tag follows, the rest of the text is taken.
        const int e = s.indexOf(QLatin1String("</b>"), a + 3);
        s = e >= 0 ? s.mid(a + 3, e - a - 3) : s.mid(a + 3);
    }
    s.remove(QLatin1Char(':'));
    s.replace(QLatin1String("&&"), QLatin1String("&"));
    return s;
}

// Merely records the entry; widgets are made later. The order of calls defines the structure,
// because a sub entry belongs to the nearest main entry before it.
void TqvLinksMenue::Add(int32_t auswahlindex, bool haupt, const QString &caption, bool mitPfeil,
                        const QString &imgname, bool unten)
{
    TSchalterLinks e;
    e.caption = BereinigeCaption(caption);
    e.imagenamelinks = imgname;
    e.haupt = haupt;
    e.mitPfeil = mitPfeil;
    e.Unten = unten;
    e.AuswahlIndex = auswahlindex;
    arr.push_back(e);
}

// Searches the parent chain on each call, so a later change of parent is respected. Returns null
// while the menu is not inside a TqvForm.
TqvForm *TqvLinksMenue::form() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *f = qobject_cast<TqvForm *>(w))
            return f;
    return nullptr;
}

// Without a form the value comes back unscaled, so sizes are only scaled once the menu has its
// place in a form.
int32_t TqvLinksMenue::wert(int32_t v, bool hoehe) const
{
    TqvForm *f = form();
    return f ? f->Wert2ScreenX(v, false, hoehe ? eFontFaktorHeight : eFontFaktorUndef) : v;
}

// Translates an AuswahlIndex into a position in arr, or -1 if it is unknown. With duplicates the
// first entry wins.
int32_t TqvLinksMenue::index(int32_t AuswahlIndex) const
{
    for (int i = 0; i < arr.size(); ++i)
        if (arr[i].AuswahlIndex == AuswahlIndex)
            return i;
    return -1;
}

// Call it after the entries have been added. A repeated call refills the tree and adds panels for
// new Unten entries, but keeps the scroll box, tree and panels that already exist.
void TqvLinksMenue::InitLayout(TBildSammlung bilder, enumFarbNr farbNr, bool hgTransparent,
                               bool klein, std::function<void(QObject *)> onAuswahl)
{
    imagecollectionlinks = std::move(bilder);
    setFixedWidth(wert(kBreiteInit, true));
    // These fields feed C and must be set before the panels are coloured further down.
    eFarbNr = farbNr;
    HGTransparent = hgTransparent;
    Klein = klein;
    OnAuswahl = std::move(onAuswahl);
    if (HGTransparent) {
        setAutoFillBackground(true); // no style elements: the panel fills itself
        Color = oLayoutBasis().ColorSwitch_gc(kTransparentFarbe, QStringLiteral("Panel"),
                                              QStringLiteral("Hintergrund"));
        setFarbe(qfarbe(Color));
        SetMuster(ePaintPNone);
    } else {
        SetMuster(ePaintPSeiten);
    }
    if (!sb) {
        sb = new TqvPaintScrollBox(this);
        sb->setFrameShape(QFrame::NoFrame);
        sb->setWidgetResizable(true);
        sb->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        sb->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        sb->viewport()->setAutoFillBackground(false);
        if (HGTransparent) {
            QPalette pal = sb->viewport()->palette();
            pal.setColor(QPalette::Window, qfarbe(Color));
            sb->viewport()->setPalette(pal);
            sb->viewport()->setAutoFillBackground(true);
        } else {
            sb->SetMuster(ePaintPSeiten);
        }
    }
    if (!tv) {
        // Created without a parent; adding it to the layout below hands it to the content widget,
        // which the scroll box then owns.
        tv = new TqvPaintTreeview(nullptr, kZeilenHoehe);
        tv->setItemDelegate(new ZeilenZeichner(this));
        tv->setAutoFillBackground(false);
        tv->viewport()->setAutoFillBackground(false);
        if (!HGTransparent)
            tv->SetMuster(ePaintPSeiten);
        auto *inhalt = new QWidget;
        auto *lay = new QVBoxLayout(inhalt);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        lay->addWidget(tv);
        // The stretch takes up spare height, so the tree stays at the top when the scroll box is
        // taller than its rows.
        lay->addStretch(1);
        sb->setWidget(inhalt);
        inhalt->setAutoFillBackground(false); // the scroll box's pattern shows through
        // The one path from a tree selection to OnAuswahl, whether the user or setAktuell_ causes
        // it.
        connect(tv, &QTreeWidget::currentItemChanged, this,
                [this](QTreeWidgetItem *, QTreeWidgetItem *) { auswahlGeaendert(); });
    }
    fuelleBaum();
    // The test on p keeps a repeated InitLayout from building a second panel for the same entry.
    for (int i = 0; i < arr.size(); ++i)
        if (arr[i].Unten && !arr[i].p)
            erstelleUnten(i);
    ReinitLayout();
    anordnen();
}

// Builds the widgets of one bottom entry; colours and images follow in AktualisiereUnten. The
// reference e is valid just within this method, since arr can move its elements when it grows.
void TqvLinksMenue::erstelleUnten(int32_t i)
{
    TSchalterLinks &e = arr[i];
    e.p = new TqvPaintPanel(this);
    e.p->setFixedHeight(wert(kZeilenHoehe, true));
    e.p->setBevel(Bevel::None);
    // Captures the position instead of a reference to the entry and checks it again, because arr
    // may have grown or been emptied by the time the mouse arrives.
    e.p->OnMouseEnter = [this, i](QObject *) {
        if (i < arr.size()) {
            arr[i].mouseover = true;
            AktualisiereUnten(i);
        }
    };
    e.p->OnMouseLeave = [this, i](QObject *) {
        if (i < arr.size()) {
            arr[i].mouseover = false;
            AktualisiereUnten(i);
        }
    };
    const int spalte = wert(kIconSpalte, false);
    const int h = e.p->height();
    if (e.haupt) {
        e.sh = new TqvPanel(e.p);
        e.sh->setGeometry(0, 0, spalte, h);
        // The coloured strip lies in the icon column, so mouse events must pass through it to the
        // widgets below.
        e.sh->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto *pl = new QHBoxLayout(e.p);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    if (!e.imagenamelinks.isEmpty()) {
        e.imglinks = new TLinksBild(e.p);
        e.imglinks->setFixedWidth(spalte);
        e.imglinks->BildGroesse =
            QSize(wert(kBildGroesse.width(), false), wert(kBildGroesse.height(), false));
        e.imglinks->setToolTip(e.hint);
        pl->addWidget(e.imglinks);
    }
    e.l = new QLabel(e.anzeigecaption.isEmpty() ? e.caption : e.anzeigecaption, e.p);
    e.l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Without an image the margin also has to replace the icon column: 60 equals 40 + 20, so
    // captions align with those of entries that have one.
    e.l->setContentsMargins(wert(e.imagenamelinks.isEmpty() ? 60 : kTextAbstand, false), 0, 0, 0);
    e.l->setToolTip(e.hint);
    pl->addWidget(e.l, 1);
    if (e.mitPfeil) {
        e.imgpfeil = new TLinksBild(e.p);
        // The image name doubles as the open state: "unten" in it means collapsed. PfeilKlick and
        // AktualisiereUnten read it back from there.
        e.imgpfeil->ImageName = QStringLiteral("pfeil_nav_unten_weiss");
        e.imgpfeil->BildGroesse =
            QSize(wert(kPfeilGroesse.width(), false), wert(kPfeilGroesse.height(), false));
        e.imgpfeil->setFixedWidth(spalte);
        e.imgpfeil->setToolTip(e.hint);
        e.imgpfeil->setCursor(Qt::PointingHandCursor);
        e.imgpfeil->OnClick = [this, i] { PfeilKlick(i); };
        pl->addWidget(e.imgpfeil);
    }
    // Puts the strip behind its siblings, otherwise it could cover the image.
    if (e.sh)
        e.sh->lower();
}

// Places panels from the last entry upwards and gives the scroll box what remains. With height
// 600, margin 20 and one panel of 50, the panel sits at 530, unten ends at 510, and with Klein off
// the scroll box runs from 20 to 510.
void TqvLinksMenue::anordnen()
{
    int32_t unten = height();
    const int32_t m = wert(kRand, false);
    for (int i = arr.size() - 1; i >= 0; --i) {
        TqvPaintPanel *p = arr[i].p;
        // isHidden asks for the panel's own state. isVisible would also be false while the menu
        // itself is not shown, and no room would be kept for the panel.
        if (!p || p->isHidden())
            continue;
        unten -= m + p->height();
        p->setGeometry(m, unten, std::max(0, width() - 2 * m), p->height());
        unten -= m;
    }
    if (!sb)
        return;
    // The small form drops the left and top margins; the right one stays.
    const int32_t l = Klein ? 0 : m, t = Klein ? 0 : m;
    sb->setGeometry(l, t, std::max(0, width() - l - m), std::max(0, unten - t));
}

// The children are positioned by hand and not by a layout, so each change of size has to place
// them again.
void TqvLinksMenue::resizeEvent(QResizeEvent *e)
{
    TqvPaintPanel::resizeEvent(e);
    anordnen();
}

// Rebuilds the tree with at most two levels, which SetCaption_ relies on. Sub entries that come
// before the first main entry become top rows.
void TqvLinksMenue::fuelleBaum()
{
    tv->clear();
    QTreeWidgetItem *letzteHaupt = nullptr;
    int zeilen = 0;
    for (int i = 0; i < arr.size(); ++i) {
        const TSchalterLinks &e = arr[i];
        if (e.Unten)
            continue;
        const QString text = e.anzeigecaption.isEmpty() ? e.caption : e.anzeigecaption;
        QTreeWidgetItem *it;
        if (e.haupt || !letzteHaupt)
            it = new QTreeWidgetItem(tv, QStringList(text));
        else
            it = new QTreeWidgetItem(letzteHaupt, QStringList(text));
        if (e.haupt)
            letzteHaupt = it;
        // The position counts Unten entries as well, so it can be larger than the row number in
        // the tree.
        it->setData(0, Qt::UserRole, i);
        it->setToolTip(0, e.hint);
        ++zeilen;
    }
    tv_erstellt = true;
    // Height for the rows of both levels, even collapsed ones, so scrolling is left to the
    // surrounding box. Three main and four sub entries give 7 x 50 = 350 unscaled.
    tv->setFixedHeight(zeilen * wert(kZeilenHoehe, true));
}

// The two image sources use different separators: "haus" becomes "haus-weiss" or "haus-dgrau",
// while the navigation arrow gets an underscore.
QString TqvLinksMenue::BildName(const QString &bild, uint32_t textfarbe)
{
    const bool weiss = istHell(textfarbe);
    if (bild == kNavLinks)
        return bild + (weiss ? QStringLiteral("_weiss") : QStringLiteral("_dgrau"));
    return bild + (weiss ? QStringLiteral("-weiss") : QStringLiteral("-dgrau"));
}

// An open group shows the upward arrow. Open on a dark background gives "pfeil_nav_oben_weiss".
QString TqvLinksMenue::PfeilName(bool offen, uint32_t textfarbe)
{
    return (offen ? QStringLiteral("pfeil_nav_oben_") : QStringLiteral("pfeil_nav_unten_")) +
           (istHell(textfarbe) ? QStringLiteral("weiss") : QStringLiteral("dgrau"));
}

// Returns a null pixmap if no image collection was set; callers test for it.
QPixmap TqvLinksMenue::Bild(const QString &bild, uint32_t textfarbe) const
{
    const QString name = BildName(bild, textfarbe);
    if (bild == kNavLinks)
        return qdui::RechtsBild()(name);
    return imagecollectionlinks ? imagecollectionlinks(name) : QPixmap();
}

// Enlarges only when the main window is strictly higher than the limit: size 10 becomes 14, and 11
// gives 15.4, rounded to 15.
int32_t TqvLinksMenue::SchriftGroesse(int32_t groesse, int32_t grenze, int32_t hauptHoehe)
{
    if (grenze < hauptHoehe)
        return int32_t(std::nearbyint(groesse * kGrossFaktor));
    return groesse;
}

int32_t TqvLinksMenue::SchriftGroesse() const
{
    // pointSize() is -1 for a font set in pixels. The lower limit of 1 at the end catches this,
    // since a point size must be positive.
    const int32_t basis =
        oSetups && oSetups->Layout.FontSize > 0 ? oSetups->Layout.FontSize : font().pointSize();
    TqvForm *f = form();
    const int32_t groesse = f ? f->Wert2ScreenX(basis, true, eFontFaktorUndef) : basis;
    TqvForm *haupt = GetHauptwinForm();
    if (haupt)
        haupt = haupt->GetSkalForm();
    return std::max(1, SchriftGroesse(groesse > 0 ? groesse : basis, wert(kGrossAb, false),
                                      haupt ? haupt->height() : 0));
}

// Resets the bottom entries to unselected and collapsed and adopts the current font size. Drawing
// is locked meanwhile to avoid showing intermediate states.
void TqvLinksMenue::ReinitLayout()
{
    Zeichensperre sperre(this);
    const int32_t groesse = SchriftGroesse();
    for (int i = 0; i < arr.size(); ++i) {
        TSchalterLinks &e = arr[i];
        if (!e.Unten || !e.p)
            continue;
        e.aktuell = false;
        e.mouseover = false;
        if (e.haupt && e.imgpfeil) {
            // The arrow appears only if at least one sub entry is not gesperrt. The group is the
            // run of entries up to the next main entry.
            bool frei = false;
            for (int k = i + 1; k < arr.size() && !arr[k].haupt; ++k)
                frei = frei || !arr[k].gesperrt;
            e.imgpfeil->setVisible(frei);
        }
        if (!e.haupt)
            e.p->hide(); // groups start collapsed
        if (e.l) {
            QFont f = e.l->font();
            f.setPointSize(groesse);
            e.l->setFont(f);
        }
    }
    // A separate pass after the flags are reset, because the colours depend on them.
    for (int i = 0; i < arr.size(); ++i)
        AktualisiereUnten(i);
    anordnen();
}

// Brings one bottom entry's colours, images and font in line with its flags. Selection takes
// precedence over hover, and hover recolours the panel for main entries only.
void TqvLinksMenue::AktualisiereUnten(int32_t i)
{
    if (i < 0 || i >= arr.size())
        return;
    TSchalterLinks &e = arr[i];
    if (!e.Unten || !e.p)
        return;
    QColor shFarbe; // clear brush
    uint32_t panelFarbe = 0;
    if (HGTransparent) {
        e.p->SetMuster(ePaintPNone);
        panelFarbe = Color;
    } else {
        e.p->SetMuster(ePaintPSeiten);
        panelFarbe = C(false, false, false);
    }
    if (e.aktuell) {
        e.p->SetMuster(ePaintPNone);
        panelFarbe = C(false, false, true);
        shFarbe = qfarbe(C(true, false, true));
    } else if (e.haupt && e.mouseover) {
        e.p->SetMuster(oLayoutBasis().Nacht() ? ePaintPNone : ePaintPSeitenHell);
        panelFarbe = C(false, true, false);
        shFarbe = qfarbe(C(true, true, false));
    }
    e.p->setFarbe(qfarbe(panelFarbe));
    if (e.sh)
        e.sh->setFarbe(shFarbe);
    // The images lie on the strip if it has a colour, otherwise on the bare panel; the variant
    // must contrast with whichever is visible.
    const uint32_t bildText = ToGrafik::GetColorSchwarzWeiss_gc(
        e.sh && shFarbe.isValid() ? ToGrafik::VonQColor(shFarbe) : panelFarbe);
    if (e.imglinks) {
        e.imglinks->ImageName = BildName(e.imagenamelinks, bildText);
        const QPixmap b = Bild(e.imagenamelinks, bildText);
        e.imglinks->setPixmap(b.isNull() ? b
                                         : b.scaled(e.imglinks->BildGroesse, Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation));
    }
    if (e.imgpfeil) {
        // Keeps the arrow's direction and changes only its colour variant.
        e.imgpfeil->ImageName =
            PfeilName(!e.imgpfeil->ImageName.contains(QLatin1String("unten")), bildText);
        const QPixmap b = qdui::RechtsBild()(e.imgpfeil->ImageName);
        e.imgpfeil->setPixmap(b.isNull() ? b
                                         : b.scaled(e.imgpfeil->BildGroesse, Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation));
    }
    if (e.l) {
        QFont f = e.l->font();
        uint32_t text = ToGrafik::GetColorSchwarzWeiss_gc(panelFarbe);
        bool fett = e.aktuell;
        if (!e.haupt && e.mouseover && !e.aktuell) {
            if (HGTransparent)
                fett = true;
            else if (oSetups)
                text = oSetups->Layout.EingCaptionPanelColor_gc;
        }
        f.setBold(fett);
        e.l->setFont(f);
        QPalette pal = e.l->palette();
        pal.setColor(QPalette::WindowText, qfarbe(text));
        e.l->setPalette(pal);
    }
    e.p->update();
}

// Toggles a group. From "pfeil_nav_unten_weiss" the name changes to "pfeil_nav_oben_weiss" and the
// sub entries that are not gesperrt appear. Collapsing also makes the main entry the current one.
void TqvLinksMenue::PfeilKlick(int32_t i)
{
    if (i < 0 || i >= arr.size() || !arr[i].imgpfeil)
        return;
    TLinksBild *pfeil = arr[i].imgpfeil;
    const bool weiss = pfeil->ImageName.endsWith(QLatin1String("_weiss"));
    // Must be read before ImageName is overwritten, since the name is the sole record of the
    // state.
    const bool oeffnen = pfeil->ImageName.contains(QLatin1String("unten"));
    pfeil->ImageName = PfeilName(oeffnen, weiss ? clWhite : clBlack);
    if (!oeffnen) {
        for (int k = 0; k < arr.size(); ++k)
            arr[k].aktuell = k == i;
        AktualisiereUnten(i);
    }
    for (int k = i + 1; k < arr.size() && !arr[k].haupt; ++k)
        if (arr[k].p)
            arr[k].p->setVisible(oeffnen && !arr[k].gesperrt);
    const QPixmap b = qdui::RechtsBild()(pfeil->ImageName);
    pfeil->setPixmap(
        b.isNull() ? b
                   : b.scaled(pfeil->BildGroesse, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Hidden panels take no room, so the stack and the scroll box must be laid out again.
    anordnen();
}

// Empties the tree before arr, because its items refer to positions there. Deleting a panel also
// deletes its child widgets. The tree and scroll box remain, so the menu can be filled again.
void TqvLinksMenue::Leere()
{
    if (tv)
        tv->clear();
    for (TSchalterLinks &e : arr)
        delete e.p;
    arr.clear();
}

// Selects by AuswahlIndex. Unknown indexes and Unten entries match no row and clear the tree
// selection. A change to another row triggers OnAuswahl through the tree's signal.
void TqvLinksMenue::setAktuell_(int32_t AuswahlIndex)
{
    if (!tv_erstellt || !tv)
        return;
    if (tv->topLevelItemCount() == 0 && !arr.isEmpty())
        fuelleBaum();
    const int idx = index(AuswahlIndex);
    QTreeWidgetItemIterator it(tv);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == idx) {
            tv->setCurrentItem(*it);
            return;
        }
    tv->setCurrentItem(nullptr);
}

// A cleared selection is ignored, so AuswahlNr_ keeps its last value.
void TqvLinksMenue::auswahlGeaendert()
{
    QTreeWidgetItem *cur = tv->currentItem();
    if (!cur)
        return;
    const int idx = cur->data(0, Qt::UserRole).toInt();
    if (idx < 0 || idx >= arr.size())
        return;
    for (int i = 0; i < arr.size(); ++i)
        arr[i].aktuell = i == idx;
    // Set before the callback, so that OnAuswahl already sees the new selection.
    AuswahlNr_ = arr[idx].AuswahlIndex;
    if (OnAuswahl)
        OnAuswahl(tv);
}

TqvPaintPanel *TqvLinksMenue::GetPanel_(int32_t AuswahlIndex) const
{
    const int i = index(AuswahlIndex);
    return i < 0 ? nullptr : arr[i].p;
}

// With anzeige set, the display text is preferred, but an empty one falls back to the caption.
QString TqvLinksMenue::GetCaption_(int32_t AuswahlIndex, bool anzeige) const
{
    const int i = index(AuswahlIndex);
    if (i < 0)
        return QString();
    return anzeige && !arr[i].anzeigecaption.isEmpty() ? arr[i].anzeigecaption : arr[i].caption;
}

// Updates the entry, its bottom label and its tree row, wherever these exist. An empty sanzeige
// means that s itself is shown.
void TqvLinksMenue::SetCaption_(int32_t AuswahlIndex, const QString &s, const QString &sanzeige)
{
    if (tv && tv_erstellt && tv->topLevelItemCount() == 0 && !arr.isEmpty())
        fuelleBaum();
    const int i = index(AuswahlIndex);
    if (i < 0)
        return;
    // Stored as passed, without the cleaning that Add applies.
    arr[i].caption = s;
    arr[i].anzeigecaption = sanzeige;
    const QString text = sanzeige.isEmpty() ? s : sanzeige;
    if (arr[i].l)
        arr[i].l->setText(text);
    if (!tv)
        return;
    for (int t = 0; t < tv->topLevelItemCount(); ++t) {
        QTreeWidgetItem *top = tv->topLevelItem(t);
        if (top->data(0, Qt::UserRole).toInt() == i)
            top->setText(0, text);
        for (int c = 0; c < top->childCount(); ++c)
            if (top->child(c)->data(0, Qt::UserRole).toInt() == i)
                top->child(c)->setText(0, text);
    }
    tv->viewport()->update();
}

// The loop does not stop at a match, so the last one wins. 0 means not found, but is also returned
// for an entry whose AuswahlIndex is 0.
int32_t TqvLinksMenue::FindeCaption_(const QString &s) const
{
    int32_t nr = 0;
    for (const TSchalterLinks &e : arr)
        if (e.caption == s || e.anzeigecaption == s)
            nr = e.AuswahlIndex;
    return nr;
}

// Nr is a position in arr, not an AuswahlIndex. Existing bottom widgets change at once; tree rows
// take the hint when fuelleBaum builds them.
void TqvLinksMenue::SetHint(int32_t Nr, const QString &s)
{
    if (Nr < 0 || Nr >= arr.size())
        return;
    arr[Nr].hint = s;
    for (QWidget *w : {static_cast<QWidget *>(arr[Nr].l), static_cast<QWidget *>(arr[Nr].imglinks),
                       static_cast<QWidget *>(arr[Nr].imgpfeil)})
        if (w)
            w->setToolTip(s);
}

// Also takes a position in arr; one outside the list counts as visible.
bool TqvLinksMenue::IsVisible(int32_t Nr) const
{
    return Nr < 0 || Nr >= arr.size() || !arr[Nr].nvisible;
}

// A fifth of skalBreite, raised to the minimum and then capped; the cap comes last and wins.
// Unscaled, a skalBreite and hauptBreite of 1000 give 200, then 300, capped to 270. At 1600 the
// cap is 378 and the result 320; at 1920 it is 378.
int32_t TqvLinksMenue::Breite(bool klein, int32_t skalBreite, int32_t hauptBreite,
                              const std::function<int32_t(int32_t)> &wert2screen)
{
    if (klein)
        return kBreiteKlein;
    int32_t basis = kBreiteInit;
    if (wert2screen(kGrossAb) < hauptBreite)
        basis = static_cast<int32_t>(std::lround(kBreiteInit * kGrossFaktor));
    int32_t w = skalBreite / 5;
    w = std::max(w, wert2screen(kBreiteMin));
    return std::min(w, wert2screen(basis));
}

// Missing forms count as width 0, which leads to the normal base width when Klein is off.
void TqvLinksMenue::DoResize()
{
    TqvForm *f = form();
    TqvForm *skal = f ? f->GetSkalForm() : nullptr;
    TqvForm *haupt = GetHauptwinForm();
    if (haupt)
        haupt = haupt->GetSkalForm();
    const int32_t w = Breite(Klein, skal ? skal->width() : 0, haupt ? haupt->width() : 0,
                             [this](int32_t v) { return wert(v, false); });
    setFixedWidth(w);
}

// Depends only on its arguments, with selection ahead of hover. Icon columns outside the
// eFarbNrQSL scheme match no case and stay white when selected or hovered.
uint32_t TqvLinksMenue::Farbe(bool icon, bool hover, bool selected, const FarbQuellen &q)
{
    constexpr uint32_t kWeiss = 0xFFFFFF;
    constexpr uint32_t kNachtFarbe = 0x705755;
    const bool nacht = q.Farbschema == eFarbschemaNachtVX5 || q.Farbschema == eFarbschemaNachtVX7;
    const bool qsl = q.FarbNr == eFarbNrQSL;
    if (!selected && !hover)
        return q.HGTransparent ? q.MenueColor : q.Hintergrund;
    uint32_t c = kWeiss;
    // For row colours a night scheme overrides eFarbNrQSL; icon columns ignore the night scheme.
    if (selected && !icon)
        c = nacht ? kNachtFarbe : (qsl ? q.QSL1 : q.EingCaptionPanelColor);
    else if (selected && icon && qsl)
        c = q.QSL0;
    else if (hover && !selected && icon && qsl)
        c = q.QSL1;
    else if (hover && !selected && !icon)
        c = nacht ? ToGrafik::GetColorProzent_gc(kNachtFarbe, -30)
                  : ToGrafik::GetColorProzent_gc(q.Hintergrund, 40);
    return c;
}

// Collects the sources anew on each call, so changed setups or schemes show at the next drawing.
// Without oSetups the defaults of FarbQuellen apply.
uint32_t TqvLinksMenue::C(bool icon, bool hover, bool selected) const
{
    FarbQuellen q;
    if (oSetups) {
        q.EingCaptionPanelColor = oSetups->Layout.EingCaptionPanelColor_gc;
        q.QSL0 = oSetups->Layout.ColorQSL[0];
        q.QSL1 = oSetups->Layout.ColorQSL[1];
        q.Hintergrund = oSetups->HintergrundColor_gc(0);
    }
    q.MenueColor = Color;
    q.Farbschema = oLayoutBasis().Farbschema();
    q.FarbNr = eFarbNr;
    q.HGTransparent = HGTransparent;
    return Farbe(icon, hover, selected, q);
}
