// The panel's painting and placing: its pictures, the arrangement of header, footer and grid.
#include "browse/qvBrow.h"

#include "base/oMessages.h"
#include "base/oStrings.h"
#include "ui/qvForm.h"
#include "browse/BrowseIntern.h"
#include "browse/qvBrowIntern.h"
#include "browse/KBrowserDb.h"
#include "browse/qvBrowSelect.h"
#include "browse/qvBrowStringGrid.h"
#include "data/oSetups.h"
#include "data/dbbase.h"
#include "base/ProgrammFkt.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"
#include "ui/qvKleinControls.h"
#include "ui/qvMenu.h"
#include "ui/ScreenSS.h"
#include "ui/Layout.h"
#include "ui/Winskal.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDropEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QTableWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

using namespace qdbrowseintern;
using namespace qdbrowintern;

namespace {

// Small pictures of the panel's buttons, drawn in place of the program's bitmaps.
QPixmap zeichneBrowBild(const QString &name, QSize g)
{
    // All shapes are given as fractions of width and height, so a picture fits any size. A name
    // that matches no branch leaves the pixmap transparent.
    QPixmap pm(g);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor dunkel(0x33, 0x4E, 0x7A);
    p.setPen(QPen(dunkel, 1.4));
    p.setBrush(dunkel);
    const qreal W = g.width(), H = g.height();
    // x is the left edge and the triangle is 0.3 of the width wide. With a width of 20 and x = 4
    // it reaches from 4 to 10, its tip at 4 when it points left.
    auto dreieck = [&](qreal x, bool nachLinks) {
        QPolygonF d;
        if (nachLinks)
            d << QPointF(x + W * 0.3, H * 0.2) << QPointF(x, H * 0.5)
              << QPointF(x + W * 0.3, H * 0.8);
        else
            d << QPointF(x, H * 0.2) << QPointF(x + W * 0.3, H * 0.5) << QPointF(x, H * 0.8);
        p.drawPolygon(d);
    };
    // Unlike dreieck this one has a fixed place in the middle and points up or down.
    auto hoch = [&](bool nachOben) {
        QPolygonF d;
        if (nachOben)
            d << QPointF(W * 0.2, H * 0.7) << QPointF(W * 0.5, H * 0.3)
              << QPointF(W * 0.8, H * 0.7);
        else
            d << QPointF(W * 0.2, H * 0.3) << QPointF(W * 0.5, H * 0.7)
              << QPointF(W * 0.8, H * 0.3);
        p.drawPolygon(d);
    };
    // The names ending in H point left, those in R right: one triangle for a single step, two for
    // a page, two and a bar for the end.
    if (name == QLatin1String("BTNENDH")) {
        p.drawLine(QPointF(W * 0.15, H * 0.2), QPointF(W * 0.15, H * 0.8));
        dreieck(W * 0.2, true);
        dreieck(W * 0.5, true);
    } else if (name == QLatin1String("BTNSEITEH")) {
        dreieck(W * 0.15, true);
        dreieck(W * 0.45, true);
    } else if (name == QLatin1String("BTNEINSH")) {
        dreieck(W * 0.35, true);
    } else if (name == QLatin1String("BTNEINSR")) {
        dreieck(W * 0.35, false);
    } else if (name == QLatin1String("BTNSEITER")) {
        dreieck(W * 0.2, false);
        dreieck(W * 0.5, false);
    } else if (name == QLatin1String("BTNENDR")) {
        dreieck(W * 0.2, false);
        dreieck(W * 0.5, false);
        p.drawLine(QPointF(W * 0.85, H * 0.2), QPointF(W * 0.85, H * 0.8));
    } else if (name.startsWith(QLatin1String("BTNCLOSE"))) {
        p.setPen(QPen(QColor(0xC8, 0x32, 0x32), 1.6));
        const qreal s = qMin(W, H);
        // The cross is fitted to the shorter side and centred across the width. At 30 x 20, s is
        // 20 and x0 is 5, so it spans 10 to 20 across and 5 to 15 down.
        const qreal x0 = (W - s) / 2;
        p.drawLine(QPointF(x0 + s * 0.25, s * 0.25), QPointF(x0 + s * 0.75, s * 0.75));
        p.drawLine(QPointF(x0 + s * 0.75, s * 0.25), QPointF(x0 + s * 0.25, s * 0.75));
    } else if (name == QLatin1String("SCHNELLSUCHE") ||
               name.startsWith(QLatin1String("SCHNELLSUCHEVX4"))) {
        p.setBrush(QColor(0xD8, 0xE8, 0xF8));
        const qreal s = qMin(W, H);
        p.drawEllipse(QRectF(1.5, 1.5, s * 0.55, s * 0.55));
        p.setPen(QPen(dunkel, 2));
        p.drawLine(QPointF(s * 0.58, s * 0.58), QPointF(s - 1.5, s - 1.5));
    } else if (name.startsWith(QLatin1String("SORTIERUNG"))) {
        p.setPen(QPen(dunkel, 1.4));
        // Three lines at 0.25, 0.5 and 0.75 of the height, ending at 0.35, 0.5 and 0.65 of the
        // width; the arrow is drawn over them.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(W * 0.1, H * (0.25 + 0.25 * i)),
                       QPointF(W * (0.35 + 0.15 * i), H * (0.25 + 0.25 * i)));
        hoch(false);
    } else if (name == QLatin1String("zum_ersten")) {
        hoch(true);
    } else if (name == QLatin1String("zum_letzten")) {
        hoch(false);
    } else if (name == QLatin1String("BTNEDIT")) {
        p.setPen(QPen(dunkel, 2));
        p.drawLine(QPointF(W * 0.3, H * 0.8), QPointF(W * 0.75, H * 0.2));
    } else if (name.startsWith(QLatin1String("brow_layout"))) {
        p.setPen(QPen(dunkel, 1.2));
        p.setBrush(Qt::NoBrush);
        if (name.endsWith(QLatin1String("icons"))) {
            // Four boxes in two rows, starting at 0.15 and 0.55 in both directions.
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    p.drawRect(
                        QRectF(W * (0.15 + 0.4 * i), H * (0.15 + 0.4 * j), W * 0.3, H * 0.3));
        } else {
            // The lines spread evenly from 0.2 to 0.8 of the height: four lie at 0.2, 0.4, 0.6 and
            // 0.8, three at 0.2, 0.5 and 0.8. n must stay above 1 because of the division by n -
            // 1.
            const int n = name.endsWith(QLatin1String("kurz")) ? 3 : 4;
            for (int i = 0; i < n; ++i)
                p.drawLine(QPointF(W * 0.15, H * (0.2 + 0.6 * i / (n - 1))),
                           QPointF(W * 0.85, H * (0.2 + 0.6 * i / (n - 1))));
        }
    } else if (name == QLatin1String("brow_max")) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(W * 0.2, H * 0.2, W * 0.6, H * 0.6));
    }
    // The painter has to let go of the pixmap before it is returned.
    p.end();
    return pm;
}

} // namespace

namespace qdbrowintern {

QColor alsFarbe(uint32_t c)
{
    return ToGrafik::ZuQColor(c);
}

// The pictures are the same for every panel: drawn once and kept in Qt's pixmap cache.
QIcon browBild(const QString &name, QSize g)
{
    // The cache is shared by the whole program, so the key carries a prefix besides name and size,
    // as in "qvBrow:BTNEDIT:16x16".
    const QString schluessel =
        QStringLiteral("qvBrow:%1:%2x%3").arg(name).arg(g.width()).arg(g.height());
    QPixmap pm;
    // Qt may drop cached pictures when room runs short; a miss then simply draws the picture
    // again.
    if (!QPixmapCache::find(schluessel, &pm)) {
        pm = zeichneBrowBild(name, g);
        QPixmapCache::insert(schluessel, pm);
    }
    return QIcon(pm);
}

QToolButton *flacherKnopf(QWidget *parent, const QString &hinweis)
{
    auto *b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setToolTip(hinweis);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace qdbrowintern

// Header and footer take their heights from the panel and the grid gets the rest. With a height of
// 300, a header of 24 and a footer of 30, the grid area starts at 24 and is 246 high.
void TqvBrow::ausrichten()
{
    const int W = width();
    int oben = 0, unten = height();
    if (paneltrennerlinks->isVisible())
        paneltrennerlinks->setGeometry(0, 0, 1, height());
    const int links = paneltrennerlinks->isVisible() ? 1 : 0;
    // isHidden asks for the panel's own state, so the header is counted even while the window
    // itself is not yet shown.
    if (!HeadPanel->isHidden()) {
        // The header takes the height of the caption, which makes it the height to change; oben is
        // read after this has been applied.
        HeadPanel->setGeometry(links, 0, W - links, CaptionPanel->height());
        CaptionPanel->setGeometry(0, 0, HeadPanel->width(), CaptionPanel->height());
        oben = HeadPanel->height();
    }
    if (!FooterPanel->isHidden()) {
        const int fh = FooterPanel->height();
        FooterPanel->setGeometry(links, unten - fh, W - links, fh);
        unten -= fh;
    }
    // In a panel lower than header and footer together the height stops at 0 instead of turning
    // negative.
    GridUntergrund->setGeometry(links, oben, W - links, qMax(0, unten - oben));
    ausrichtenGrid();
}

// Places the scroll bars, the list header and the grids inside GridUntergrund. Hidden parts take
// no room: in a width of 200 with a visible bar of 16 the grids are 184 wide, without it 200.
void TqvBrow::ausrichtenGrid()
{
    const QRect r = GridUntergrund->rect();
    const int sb = VertScrollBar->sizeHint().width();
    const int hb = HorizScrollBar->sizeHint().height();
    const bool v = !VertScrollBar->isHidden();
    const bool hz = !HorizScrollBar->isHidden();
    const int rechts = v ? sb : 0;
    const int untenH = hz ? hb : 0;
    // The bars are placed even while hidden, so they are in position when shown. Each one stops
    // short of the corner if the other is visible.
    VertScrollBar->setGeometry(r.width() - sb, 0, sb, r.height() - untenH);
    HorizScrollBar->setGeometry(0, r.height() - hb, r.width() - rechts, hb);
    int oben = 0;
    if (!DBListeHeaderPanel->isHidden()) {
        DBListeHeaderPanel->setGeometry(0, 0, r.width() - rechts, DBListeHeaderPanel->height());
        oben = DBListeHeaderPanel->height();
    }
    // All existing engines get the same area, whichever is in use.
    for (BrowEngine *e : {static_cast<BrowEngine *>(BrowStringGridCtrl.get()), BrowDBGridCtrl.get(),
                          BrowDBListeCtrl.get()})
        if (e && e->DBControl)
            e->DBControl->setGeometry(0, oben, r.width() - rechts, r.height() - untenH - oben);
}

void TqvBrow::resizeEvent(QResizeEvent *e)
{
    TqvPaintPanel::resizeEvent(e);
    // Done here as well because ResizePrim may return early, for instance without a browser, and
    // the parts must still follow the new size.
    ausrichten();
    ResizePrim();
}

// An assigned SkalForm goes before the owner. Null means no scaling form is known; w and h then
// return their value unchanged.
TqvForm *TqvBrow::GetSkalForm() const
{
    if (SkalForm)
        return SkalForm->GetSkalForm();
    if (auto *f = qobject_cast<TqvForm *>(m_owner.data()))
        return f->GetSkalForm();
    return nullptr;
}

int TqvBrow::w(int v) const
{
    TqvForm *f = GetSkalForm();
    return f ? f->Wert2ScreenX(v, false, eFontFaktorWidth) : v;
}

int TqvBrow::h(int v) const
{
    TqvForm *f = GetSkalForm();
    return f ? f->Wert2ScreenX(v, false, eFontFaktorHeight) : v;
}

// Takes a snapshot of the footer for fussAnordnung and changes no widget itself. The rectangles
// are the present ones, except for the button widths worked out at the end.
FussEingabe TqvBrow::FussLage()
{
    FussEingabe e;
    e.w = [this](int v) { return w(v); };
    e.h = [this](int v) { return h(v); };
    e.CW = FooterPanel->contentsRect().width();
    e.CH = FooterPanel->contentsRect().height();
    e.FooterWidth = FooterPanel->width();
    e.CaptionWidth = CaptionPanel->width();
    e.SortAnzahl = SortListItemsCount();
    e.sortlabel_visible = sortlabel_visible;
    e.btnAnsichtneu_visible = btnAnsichtneu_visible;
    e.cSuchfeldJahrVisible = cSuchfeldJahrVisible;
    e.hatTextausZelle = OnBrowTextausZelle && brLayout == ebrLayoutLang;
    e.footerpanelfestheight = footerpanelfestheight;
    e.footerpanelobrand = footerpanelobrand;
    e.comboEnabled = comboboxSortList && comboboxSortList->isEnabled();
    // A missing widget is reported with da false. Visibility is the widget's own state,
    // independent of whether the window is on screen.
    auto teil = [](QWidget *c) {
        FussTeil t;
        t.da = c != nullptr;
        if (c) {
            t.sichtbar = !c->isHidden();
            t.r = c->geometry();
        }
        return t;
    };
    e.sortImage = teil(ImageSortierung_alt);
    e.sortLabel = teil(SortLabel);
    e.combo = teil(comboboxSortList);
    e.sortBtn = teil(btnSortListNeu);
    e.viewBtn = teil(btnAnsichtNeu);
    e.check = teil(checkboxSuchfeldSQL);
    e.year = teil(comboboxSuchfeldJahr);
    e.toolbar = teil(ToolbarHR);
    e.qImage = teil(ImageSchnellsuche_alt);
    e.search = teil(eSuchFeld);
    e.editBtn = teil(EditButton);
    e.closeBtn = teil(Closebutton);
    e.closeBtn2 = teil(Closebutton2);
    // Buttons whose font differs from the panel's are widened by the ratio of the sizes.
    const double panelPt = font().pointSizeF();
    // Multiplies by panel size over button size: a width of 90 becomes 120 with a panel font of 12
    // and a button font of 9 points. Equal sizes, or a font without a point size, leave the width
    // alone.
    auto verhaeltnis = [panelPt](QWidget *b, int breite) {
        const double pt = b->font().pointSizeF();
        return pt > 0 && pt != panelPt ? int(std::nearbyint(breite * panelPt / pt)) : breite;
    };
    if (btnSortListNeu) {
        // As wide as the sort box, or as its widest choice needs.
        int breite = verhaeltnis(btnSortListNeu, comboboxSortList->width());
        // The menu texts can only widen the button, so the longest choice fits even if the sort
        // box is narrower.
        if (SortlistMenu)
            for (const QAction *a : SortlistMenu->actions())
                breite = std::max(breite, btnSortListNeu->noetigeBreite(a->text()));
        e.sortBtn.r.setWidth(breite);
    }
    if (btnAnsichtNeu && btnSortListNeu)
        e.viewBtn.r.setWidth(verhaeltnis(btnSortListNeu, w(70)));
    else if (btnAnsichtNeu)
        e.viewBtn.r.setWidth(w(70));
    return e;
}

// Sets fonts, takes the snapshot with FussLage, lets fussAnordnung compute the footer and applies
// the result to the widgets.
void TqvBrow::AnpassungPanels()
{
    // Moving and resizing parts can lead back here through a resize, which the flag stops. Every
    // way out below this point must clear it, or the footer would no longer be arranged.
    if (!GetSkalForm() || inanpassungpanel || keinresize)
        return;
    inanpassungpanel = true;
    trace(QStringLiteral("TqvBrow.AnpassungPanels in"));
    // Brings the footer to the current width first, as FussLage measures it.
    ausrichten();

    QFont pf = font();
    pf.setFamily(qdui::FontName());
    const int pt = GetSkalForm()->Wert2ScreenX(qdui::FontSize(), true, eFontFaktorUndef);
    if (pt > 0)
        pf.setPointSize(pt);
    // The fonts are set before the snapshot because the label size and the button widths depend on
    // them.
    setFont(pf);
    SortLabel->setFont(pf);
    eSuchFeld->setFont(pf);
    SortLabel->adjustSize();
    for (QWidget *b :
         {static_cast<QWidget *>(btnSortListNeu), static_cast<QWidget *>(btnAnsichtNeu)})
        if (b)
            b->setFont(pf);

    const FussEingabe e = FussLage();
    for (QWidget *c : {static_cast<QWidget *>(checkboxSuchfeldSQL),
                       static_cast<QWidget *>(comboboxSuchfeldJahr)})
        c->setFont(pf);
    const FussAnordnung a = fussAnordnung(e);

    // Applied at once during the computation.
    ImageSortierung_alt->move(a.sortImage.r.topLeft());
    EditButton->move(a.editBtn.r.topLeft());
    EditButton->setVisible(a.editBtn.sichtbar);
    // Written back because the next FussLage takes it as input.
    sortlabel_visible = a.sortlabel_visible;
    // The box is made editable so that it can show a text that is no entry of its list: with index
    // -1 it reads "Sortierung".
    if (a.comboGesetzt) {
        comboboxSortList->setEditable(a.comboEditierbar);
        // Without room for the label the box names itself, but a chosen sort stays in view.
        if (a.comboEditierbar)
            comboboxSortList->setEditText(
                comboboxSortList->currentIndex() >= 0
                    ? comboboxSortList->itemText(comboboxSortList->currentIndex())
                    : QStringLiteral("Sortierung"));
    }
    SortLabel->setEnabled(a.sortLabelEnabled);
    if (a.sortBtn.da) {
        ImageSortierung_alt->setVisible(a.sortImage.sichtbar);
        Closebutton->move(a.closeBtn.r.left(), Closebutton->y());
        Closebutton2->setVisible(a.closeBtn2.sichtbar);
        if (a.closeBtn2.sichtbar)
            Closebutton2->setGeometry(a.closeBtn2.r);
    }

    // Applied at the end.
    if (btnAnsichtNeu) {
        btnAnsichtNeu->setVisible(btnAnsichtneu_visible);
        btnAnsichtNeu->setGeometry(a.viewBtn.r);
    }
    // Stored before the toolbar is placed, since its centring below uses the new height.
    footerpanelheight = a.footerpanelheight;
    FooterPanel->resize(FooterPanel->width(), footerpanelheight);
    // Here and below a width of 0 means that no usable rectangle was computed, and the part keeps
    // the one it has.
    if (btnSortListNeu && a.sortBtn.r.width() > 0)
        btnSortListNeu->setGeometry(a.sortBtn.r);
    // Position and width come from the computation, while the box keeps its own height.
    if (!comboboxSortList->isHidden() && a.combo.r.width() > 0)
        comboboxSortList->setGeometry(a.combo.r.left(), a.combo.r.top(), a.combo.r.width(),
                                      comboboxSortList->height());
    SortLabel->setVisible(a.sortLabel.sichtbar);
    if (a.sortLabel.sichtbar && a.sortLabel.r.width() > 0)
        SortLabel->setGeometry(a.sortLabel.r);
    eSuchFeld->setVisible(a.search.sichtbar);
    // The box sits 2 scaled units below the computed top. The other branch is also taken for a
    // visible box without a width.
    if (a.search.sichtbar && a.search.r.width() > 0) {
        eSuchFeld->setGeometry(a.search.r.left(),
                               a.search.r.top() +
                                   GetSkalForm()->Wert2ScreenX(2, false, eFontFaktorUndef),
                               a.search.r.width(), eSuchFeld->height());
    } else {
        shapesucheklein->hide();
    }
    checkboxSuchfeldSQL->setVisible(a.check.sichtbar);
    if (a.check.sichtbar && a.check.r.width() > 0)
        checkboxSuchfeldSQL->setGeometry(a.check.r);
    comboboxSuchfeldJahr->setVisible(a.year.sichtbar);
    if (a.year.sichtbar && a.year.r.width() > 0)
        comboboxSuchfeldJahr->setGeometry(a.year.r);
    ToolbarHR->setVisible(a.toolbar.sichtbar);
    if (a.toolbar.sichtbar && a.toolbar.r.width() > 0) {
        QRect r = a.toolbar.r;
        // Centres the toolbar in the footer, replacing the computed top: a footer of 30 and a
        // toolbar of 22 give 4. The edit button is centred the same way.
        r.moveTop((footerpanelheight - r.height()) / 2);
        ToolbarHR->setGeometry(r);
        EditButton->move(EditButton->x(), (footerpanelheight - EditButton->height()) / 2);
    }
    ImageSchnellsuche_alt->setVisible(a.qImage.sichtbar);
    if (a.qImage.sichtbar && a.qImage.r.width() > 0)
        ImageSchnellsuche_alt->setGeometry(a.qImage.r);

    // The footer height may have changed, so footer and grid are placed again.
    ausrichten();
    trace(QStringLiteral("TqvBrow.AnpassungPanels out"));
    inanpassungpanel = false;
}

// Carries out a resize at once: first the footer, then the engine in use, then OnResize, whose
// handler thus finds the finished layout.
void TqvBrow::ResizePrim()
{
    // A pending timer is stopped because its work is done now.
    if (TimerResize)
        TimerResize->stop();
    if (keinresize || !PBrowser)
        return;
    trace((resizeerzwingen ? QStringLiteral("TqvBrow.ResizePrim Direkt in (")
                           : QStringLiteral("TqvBrow.ResizePrim vonTimer in (")) +
          objectName() + QLatin1Char(')'));
    if (getBrowTyp() != eBrowTypDBliste)
        AnpassungPanels();
    // Without a table driver neither the engine nor OnResize is called, though the footer has
    // already been arranged.
    if (!TabellenTreiber())
        return;
    const enumBrowTyp t = getBrowTyp();
    if (t == eBrowTypStringgrid && BrowStringGridCtrl)
        BrowStringGridCtrl->ResizeBrow();
    else if (t == eBrowTypDBliste && BrowDBListeCtrl)
        BrowDBListeCtrl->ResizeBrow();
    if (OnResize)
        OnResize(this);
    trace(QStringLiteral("TqvBrow.ResizePrim out (") + objectName() + QLatin1Char(')'));
}

// Rows count from 1 up to and including _lwFullPage; the second argument marks the browser's
// current row.
void TqvBrow::paintRows()
{
    if (!PBrowser || !BrowStringGridCtrl || getBrowTyp() != eBrowTypStringgrid)
        return;
    for (int i = 1; i <= BrowStringGridCtrl->_lwFullPage; ++i)
        BrowStringGridCtrl->DisplayRow(i, i == PBrowser->CurDSRow());
}

void TqvBrow::paintEvent(QPaintEvent *e)
{
    if (!PBrowser) {
        TqvPaintPanel::paintEvent(e);
    } else if (getBrowTyp() == eBrowTypStringgrid && BrowStringGridCtrl) {
        // The rows are brought up to date before the base class paints.
        paintRows();
        TqvPaintPanel::paintEvent(e);
    }
    // A DB engine paints its own rows; the panel draws nothing.
}

// Height of a text line in the panel's font, converted to the screen by the scaling form.
int TqvBrow::brZHoehe() const
{
    return oWinskal().Wert2ScreenX(fontMetrics().height(), GetSkalForm(), false, eFontFaktorHeight);
}

// The letter X stands for the width of one character, so a column of n characters needs about n
// times this value.
int TqvBrow::brzBreite() const
{
    return oWinskal().Wert2ScreenX(fontMetrics().horizontalAdvance(QLatin1Char('X')), GetSkalForm(),
                                   false, eFontFaktorWidth);
}

void TqvBrow::MenuItemallgDrawItem(const MenueEintrag &item, QPainter &ACanvas, const QRect &ARect,
                                   bool Selected) const
{
    oLayout().GlobPopupDrawItemallg(item, ACanvas, ARect, Selected, GetSkalForm(), DatumZeichen);
}

// Width and Height are passed by reference for the result. The same scaling form is used as for
// drawing, so that measured and drawn sizes fit together.
void TqvBrow::MenuItemallgMeasureItem(const MenueEintrag &item, int32_t &Width,
                                      int32_t &Height) const
{
    oLayout().GlobPopupMeasureItemallg(item, Width, Height, GetSkalForm());
}
