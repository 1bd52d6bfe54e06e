#include "ui/LinksMenue.h"

#include "base/Sprache.h"
#include "base/qvForm.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"

#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int32_t kZeilenHoehe = 50;
constexpr int32_t kBreiteInit = 270;
constexpr int32_t kBreiteKlein = 230;
constexpr int32_t kBreiteMin = 300;
constexpr int32_t kGrossAb = 1100;
constexpr double kGrossFaktor = 1.4;

QColor farbe(uint32_t tcolor)
{
    return QColor(tcolor & 0xFF, (tcolor >> 8) & 0xFF, (tcolor >> 16) & 0xFF);
}

// Draws the tree rows: fill by state, icon column, caption at 40 + 20.
class ZeilenZeichner : public QStyledItemDelegate
{
public:
    explicit ZeilenZeichner(TqvLinksMenue *m) : QStyledItemDelegate(m), m_(m) {}

    void paint(QPainter *p, const QStyleOptionViewItem &opt,
               const QModelIndex &index) const override
    {
        try {
            const QRect r = opt.rect;
            if (r.height() > 1000)
                return;
            const int i = index.data(Qt::UserRole).toInt();
            if (i < 0 || i >= m_->arr.size())
                return;
            const TSchalterLinks &e = m_->arr[i];
            const bool sel = opt.state & QStyle::State_Selected;
            const bool hover = (opt.state & QStyle::State_MouseOver) && e.haupt;
            const uint32_t zeile = m_->C(false, hover && !sel, sel);
            p->fillRect(r, farbe(zeile));
            if (e.haupt && !e.imagenamelinks.isEmpty()) {
                const uint32_t icon =
                    (sel || hover) ? m_->C(true, hover && !sel, sel) : m_->C(true, false, false);
                p->fillRect(QRect(r.left(), r.top(), m_->wertPublic(40), r.height()), farbe(icon));
            }
            QFont f = opt.font;
            const bool nebenHover = (opt.state & QStyle::State_MouseOver) && !e.haupt && !sel;
            f.setBold(sel || (nebenHover && m_->HGTransparent));
            p->setFont(f);
            uint32_t text = ToGrafik::GetColorSchwarzWeiss_gc(zeile);
            if (nebenHover && !m_->HGTransparent && oSetups)
                text = oSetups->Layout.EingCaptionPanelColor_gc;
            p->setPen(farbe(text));
            const QString s = e.anzeigecaption.isEmpty() ? e.caption : e.anzeigecaption;
            const int x = r.left() + m_->wertPublic(40) + m_->wertPublic(20);
            p->drawText(QRect(x, r.top(), r.right() - x, r.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, s);
        } catch (...) {
            // faults while drawing a row are swallowed
        }
    }

private:
    TqvLinksMenue *m_;
};

} // namespace

TqvLinksMenue::TqvLinksMenue(QWidget *parent) : TqvPanel(parent)
{
    setBevel(Bevel::None);
    setContentsMargins(0, 0, 0, 0);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
}

QString TqvLinksMenue::BereinigeCaption(const QString &caption)
{
    QString s = caption;
    const int a = s.indexOf(QLatin1String("<b>"));
    if (a >= 0) {
        const int e = s.indexOf(QLatin1String("</b>"), a + 3);
        s = e >= 0 ? s.mid(a + 3, e - a - 3) : s.mid(a + 3);
    }
    s.remove(QLatin1Char(':'));
    s.replace(QLatin1String("&&"), QLatin1String("&"));
    return s;
}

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

TqvForm *TqvLinksMenue::form() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *f = qobject_cast<TqvForm *>(w))
            return f;
    return nullptr;
}

int32_t TqvLinksMenue::wert(int32_t v, bool hoehe) const
{
    TqvForm *f = form();
    return f ? f->Wert2ScreenX(v, false, hoehe ? eFontFaktorHeight : eFontFaktorUndef) : v;
}

int32_t TqvLinksMenue::index(int32_t AuswahlIndex) const
{
    for (int i = 0; i < arr.size(); ++i)
        if (arr[i].AuswahlIndex == AuswahlIndex)
            return i;
    return -1;
}

void TqvLinksMenue::InitLayout(enumFarbNr farbNr, bool hgTransparent, bool klein,
                               std::function<void(QObject *)> onAuswahl)
{
    setFixedWidth(wert(kBreiteInit, true));
    eFarbNr = farbNr;
    HGTransparent = hgTransparent;
    Klein = klein;
    OnAuswahl = std::move(onAuswahl);
    if (HGTransparent) {
        Color = 0xBEBDBB;
        setFarbe(QColor(0xBB, 0xBD, 0xBE));
    }
    if (!sb) {
        sb = new QScrollArea(this);
        sb->setFrameShape(QFrame::NoFrame);
        sb->setWidgetResizable(true);
        const int m = wert(20, false);
        sb->setContentsMargins(klein ? 0 : m, klein ? 0 : m, m, 0);
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, sb, 1);
    }
    if (!tv) {
        tv = new QTreeWidget;
        tv->setHeaderHidden(true);
        tv->setFrameShape(QFrame::NoFrame);
        tv->setRootIsDecorated(false);
        tv->setUniformRowHeights(true);
        tv->setMouseTracking(true);
        tv->setItemDelegate(new ZeilenZeichner(this));
        sb->setWidget(tv);
        connect(tv, &QTreeWidget::currentItemChanged, this,
                [this](QTreeWidgetItem *, QTreeWidgetItem *) { auswahlGeaendert(); });
    }
    fuelleBaum();
    for (int i = 0; i < arr.size(); ++i) {
        TSchalterLinks &e = arr[i];
        if (!e.Unten || e.p)
            continue;
        e.p = new TqvPanel(this);
        e.p->setFixedHeight(wert(kZeilenHoehe, true));
        auto *pl = new QHBoxLayout(e.p);
        const int m = wert(20, false);
        pl->setContentsMargins(wert(e.imagenamelinks.isEmpty() ? 60 : 20, false), 0, 0, 0);
        e.l = new QLabel(e.anzeigecaption.isEmpty() ? e.caption : e.anzeigecaption, e.p);
        e.l->setToolTip(e.hint);
        pl->addWidget(e.l);
        layout()->addWidget(e.p);
        layout()->setContentsMargins(m, 0, m, 0);
    }
    ReinitLayout();
}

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
        it->setData(0, Qt::UserRole, i);
        it->setSizeHint(0, QSize(0, wert(kZeilenHoehe, true)));
        ++zeilen;
    }
    tv_erstellt = true;
    tv->setFixedHeight(zeilen * wert(kZeilenHoehe, true));
}

void TqvLinksMenue::ReinitLayout()
{
    for (int i = 0; i < arr.size(); ++i) {
        TSchalterLinks &e = arr[i];
        if (!e.Unten || !e.p)
            continue;
        e.aktuell = false;
        e.mouseover = false;
        if (!e.haupt)
            e.p->hide(); // groups start collapsed
        if (e.l) {
            QFont f = e.l->font();
            f.setBold(e.aktuell);
            e.l->setFont(f);
        }
    }
}

void TqvLinksMenue::Leere()
{
    if (tv)
        tv->clear();
    for (TSchalterLinks &e : arr)
        delete e.p;
    arr.clear();
}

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
    AuswahlNr_ = arr[idx].AuswahlIndex;
    if (OnAuswahl)
        OnAuswahl(tv);
}

TqvPanel *TqvLinksMenue::GetPanel_(int32_t AuswahlIndex) const
{
    const int i = index(AuswahlIndex);
    return i < 0 ? nullptr : arr[i].p;
}

QString TqvLinksMenue::GetCaption_(int32_t AuswahlIndex, bool anzeige) const
{
    const int i = index(AuswahlIndex);
    if (i < 0)
        return QString();
    return anzeige && !arr[i].anzeigecaption.isEmpty() ? arr[i].anzeigecaption : arr[i].caption;
}

void TqvLinksMenue::SetCaption_(int32_t AuswahlIndex, const QString &s, const QString &sanzeige)
{
    if (tv && tv_erstellt && tv->topLevelItemCount() == 0 && !arr.isEmpty())
        fuelleBaum();
    const int i = index(AuswahlIndex);
    if (i < 0)
        return;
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

int32_t TqvLinksMenue::FindeCaption_(const QString &s) const
{
    int32_t nr = 0;
    for (const TSchalterLinks &e : arr)
        if (e.caption == s || e.anzeigecaption == s)
            nr = e.AuswahlIndex;
    return nr;
}

void TqvLinksMenue::SetHint(int32_t Nr, const QString &s)
{
    if (Nr < 0 || Nr >= arr.size())
        return;
    arr[Nr].hint = s;
    if (arr[Nr].l)
        arr[Nr].l->setToolTip(s);
}

bool TqvLinksMenue::IsVisible(int32_t Nr) const
{
    return Nr < 0 || Nr >= arr.size() || !arr[Nr].nvisible;
}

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

uint32_t TqvLinksMenue::Farbe(bool icon, bool hover, bool selected, const FarbQuellen &q)
{
    constexpr uint32_t kWeiss = 0xFFFFFF;
    constexpr uint32_t kNachtFarbe = 0x705755;
    const bool nacht = q.Farbschema == eFarbschemaNachtVX5 || q.Farbschema == eFarbschemaNachtVX7;
    const bool qsl = q.FarbNr == eFarbNrQSL;
    if (!selected && !hover)
        return q.HGTransparent ? q.MenueColor : q.Hintergrund;
    uint32_t c = kWeiss;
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
