// The pane's layout: heights from the content in a first pass, widths, spacing and the
// elements' visible and enabled flags in a second pass.
#include "browse/qvSuchPanel.h"
#include "rightpane/RechtsLayout.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsIntern.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/qvCheckListBox.h"
#include "ui/qvPaintPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <cmath>

using namespace qdrechts::intern;

namespace {

// Rounds by the current floating-point mode, which by default takes halves to the even neighbour:
// 2.5 gives 2 and 3.5 gives 4.
int32_t naechste(double x)
{
    return int32_t(std::nearbyint(x));
}

// Field n (1-based) of a ";"-separated extra text; missing or non-numeric fields are 0.
int32_t zusatzFeld(const QString &zusatz, int n)
{
    const QStringList f = zusatz.split(QLatin1Char(';'));
    return n >= 1 && n <= f.size() ? f[n - 1].trimmed().toInt() : 0;
}

// Tells whether a field type has a label of its own. The labelled radio group counts only on
// request: hoehen asks with true to size it, breiten with false so that it stays out of the row
// branch there.
bool istBeschriftet(enumRechtsCtrlFeldTyp t, bool mitLabelRadiogroup)
{
    switch (t) {
    case eRechtsCtrlLabelEdit:
    case eRechtsCtrlLabelSwitch:
    case eRechtsCtrlLabelComboedit:
    case eRechtsCtrlLabelComboauswahl:
    case eRechtsCtrlLabelCheckbox:
    case eRechtsCtrlLabelDatum:
    case eRechtsCtrlFarbfeld:
    case eRechtsCtrlSchriftfeld:
    case eRechtsCtrlLabelChecklistBox:
    case eRechtsCtrlDoppelListBox:
    case eRechtsCtrlLabelListBox:
        return true;
    case eRechtsCtrlLabelRadiogroup:
        return mitLabelRadiogroup;
    default:
        return false;
    }
}

// A check panel is ruled out although it may pass the TGridZeilePanel cast as well; breiten has a
// separate branch for it.
bool istZeile(const QWidget *w)
{
    return qobject_cast<const TStackPanel *>(w) ||
           (qobject_cast<const TGridZeilePanel *>(w) && !qobject_cast<const TGridCheckPanel *>(w));
}

int32_t spaltenVon(const QWidget *w)
{
    if (auto *g = qobject_cast<const TRadioGroup *>(w))
        return g->Columns();
    // A control without the property yields 0, which listenZeilen treats as a single column.
    return w->property("Columns").toInt();
}

int32_t itemHoehe(const QWidget *w)
{
    // 0 means that no item height was set; hoehen then works with the height of a text line
    // instead.
    return w->property("ItemHeight").toInt();
}

// Rows of a list: k items in the list's columns, at most 20.
int32_t listenZeilen(int32_t k, int32_t spalten)
{
    // Rounds up, so a partly filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int32_t n = spalten > 1 ? (k + spalten - 1) / spalten : k;
    return qMin(n, 20);
}

// Height of a radio group from its items, with the row count held between 2 and 20 and two rows
// added on top. With H = 20, 4 items in one column give 6 * 1.3 * 20 = 156; 5 items in two columns
// give 2 + 1 = 3 rows and (3 + 2) * 20 = 100.
int32_t radioHoehe(int32_t items, int32_t spalten, int32_t H)
{
    const int32_t sp = qMax(spalten, 1);
    const int32_t F = qBound(2, items / sp + items % sp, 20);
    return spalten <= 1 ? naechste((F + 2) * 1.3 * H) : (F + 2) * H;
}

int32_t radioItems(const QString &zusatz)
{
    // An empty text still counts as one item; radioHoehe lifts that to two rows.
    return 1 + int32_t(zusatz.count(QLatin1Char(',')));
}

// Outer margins as the builder keeps them; input controls would take them as inner padding.
void setzeMargins(QWidget *w, int l, int t, int r, int b)
{
    w->setProperty("Raender", QRect(l, t, r, b));
    if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QAbstractButton *>(w) &&
        !qobject_cast<QComboBox *>(w) && !qobject_cast<QAbstractScrollArea *>(w))
        w->setContentsMargins(l, t, r, b);
}

// Widgets of a window-partition panel's own layout are not element controls of the pane.
QList<QWidget *> kindWidgets(QWidget *c)
{
    QList<QWidget *> r;
    // For a scroll area only its content widget is returned, so the viewport and the scroll bars
    // are not taken for elements. Otherwise the result holds the direct children; walk does the
    // descending.
    if (auto *sa = qobject_cast<QScrollArea *>(c)) {
        if (sa->widget())
            r << sa->widget();
        return r;
    }
    for (QObject *o : c->children())
        if (o->isWidgetType())
            r << static_cast<QWidget *>(o);
    return r;
}

} // namespace

int32_t TRechtsLayout::s(int32_t v) const
{
    return p.s(v);
}

// State of one Layout call, handed down through walk. W is the usable pane width, L the width of
// the label column and H the height of one text line. hoehen reads only H, breiten only W and L,
// which is why L may stay 0 until the second pass. gruppenPanel is set anew for each area and
// pass; while it is null, walk filters nothing by group.
struct TRechtsLayout::Lauf
{
    int32_t NurGruppe = -1;
    QWidget *container = nullptr;
    QWidget *gruppenPanel = nullptr;
    int32_t W = 0, L = 0, H = 0;
};

// Usable width: the split view's inner width less the left and right layout margins of the two
// panels nested in it. A width of 400 with margins of 10 + 10 and 5 + 5 leaves 370. Without the
// split view it is 0.
int32_t TRechtsLayout::breite() const
{
    if (!p.Form_SplitViewRechtsInner)
        return 0;
    int32_t w = p.Form_SplitViewRechtsInner->width();
    for (QWidget *q : {p.Form_PanelRechtsEinstellungen, p.Form_PanelRechtsEinstellungenMitteInner})
        if (q && q->layout()) {
            const QMargins m = q->layout()->contentsMargins();
            w -= m.left() + m.right();
        }
    return w;
}

// Fixes a grid row's height to its tallest child that is not hidden, plus the top and bottom
// margins of its layout. Children of 24 and 30 with margins of 2 + 2 give 34. Widgets that are not
// a TGridZeilePanel are ignored, so callers need not check.
void TRechtsLayout::fitteZeile(QWidget *zeile)
{
    auto *g = qobject_cast<TGridZeilePanel *>(zeile);
    if (!g)
        return;
    const bool check = qobject_cast<TGridCheckPanel *>(zeile) != nullptr;
    // Setting the height can trigger a resize that leads back here. The flag makes such a nested
    // call return at once; check panels and other rows have separate flags, so one kind does not
    // block the other.
    bool &lauf = check ? InGridCheckPanelOnResize : InGridZeilePanelOnResize;
    if (lauf)
        return;
    lauf = true;
    int32_t h = 0;
    for (QWidget *k : kindWidgets(zeile)) {
        // isHidden, not isVisible: the pane may be hidden during the layout, and isVisible would
        // then be false for every child.
        if (k->isHidden())
            continue;
        // Equal minimum and maximum mean that the height was fixed, as hoehen does for lists; that
        // value then counts instead of the size hint.
        const int32_t kh =
            k->minimumHeight() == k->maximumHeight() ? k->minimumHeight() : k->sizeHint().height();
        h = qMax(h, kh);
    }
    if (QLayout *l = zeile->layout()) {
        const QMargins m = l->contentsMargins();
        h += m.top() + m.bottom();
    }
    // A row with nothing to measure keeps the height it had.
    if (h > 0)
        zeile->setFixedHeight(h);
    lauf = false;
}

// Lays out the pane in two passes over its seven areas. The first sets heights from the content,
// the second widths, spacing and the visible and enabled flags from the records. NurGruppe >= 0
// limits the work to one group's panel where an area has it, and container to one part of the
// pane; with a container, the pane is not hidden meanwhile and the header is left alone.
void TRechtsLayout::Layout(int32_t NurGruppe, QWidget *, QWidget *container)
{
    // Remembered before the pane is hidden, so that the end of the method restores the state it
    // had rather than always showing it.
    const bool warSichtbar =
        p.Form_PanelRechtsEinstellungen && !p.Form_PanelRechtsEinstellungen->isHidden();
    if (!container && p.Form_PanelRechtsEinstellungen)
        p.Form_PanelRechtsEinstellungen->hide();
    trace(QStringLiteral("RechtsCtrl Layout in (NurGruppe:") + QString::number(NurGruppe) +
          QStringLiteral(", MinLayout:") + jaNein(MinLayout) + QLatin1Char(')'));
    trace(QStringLiteral("RechtsCtrl Layout 1.Durchgang"));
    if (!container && p.Form_PanelRechtsEinstellungenHeader) {
        QWidget *k = p.Form_PanelRechtsEinstellungenHeader;
        k->setAutoFillBackground(false);
        setzeMargins(k, s(15), 0, 0, 1);
        QFont f = k->font();
        // QFont takes only point sizes above 0, hence the lower bound of 1.
        f.setPointSize(qMax(1, p.SchriftSkal(1.2)));
        f.setBold(true);
        k->setFont(f);
    }

    Lauf L;
    L.NurGruppe = NurGruppe;
    L.container = container;
    L.W = breite();

    auto waehle = [&](int32_t b) -> QWidget * {
        QWidget *bereich = p.BereichsContainer(b);
        if (!bereich)
            return nullptr;
        // With a container given, an area counts if it is the container or holds it. A scroll area
        // is taken in either case.
        if (!container || qobject_cast<QScrollArea *>(bereich) || bereich == container ||
            bereich->isAncestorOf(container))
            return bereich;
        return nullptr;
    };

    // First pass.
    for (int32_t b = 0; b < 7; ++b) {
        QWidget *bereich = waehle(b);
        if (!bereich)
            continue;
        L.gruppenPanel = NurGruppe >= 0 ? p.FindeGruppenPanel(NurGruppe, b) : nullptr;
        // Fallback for the line height, used when there is no measuring label. With one, the label
        // gets the pane's font and its adjusted height becomes H.
        L.H = s(10);
        if (dummyLabelZH) {
            QFont f = dummyLabelZH->font();
            if (!layout().FontName.isEmpty())
                f.setFamily(layout().FontName);
            f.setPointSize(qMax(1, p.SchriftSkal(1.0)));
            dummyLabelZH->setFont(f);
            dummyLabelZH->adjustSize();
            L.H = dummyLabelZH->height();
        }
        const bool scroll = qobject_cast<QScrollArea *>(bereich) != nullptr;
        if (scroll)
            bereich->setProperty("AutoScroll", false);
        // The first pass can start right at the container, since heights outside it stay as they
        // are. The second starts at the area itself, so elements around the container get their
        // widths and flags too.
        QWidget *start = container && bereich->isAncestorOf(container) ? container : bereich;
        walk(L, start, 1);
        if (scroll)
            bereich->setProperty("AutoScroll", true);
    }
    // The width is read again, so the second pass works with what holds after the first. The label
    // column takes 3.5 eighths of it: a W of 400 gives 175.
    L.W = breite();
    L.L = naechste(L.W * 3.5 / 8);
    trace(QStringLiteral("RechtsCtrl Layout 2.Durchgang"));

    // Second pass.
    for (int32_t b = 0; b < 7; ++b) {
        QWidget *bereich = waehle(b);
        if (!bereich)
            continue;
        L.gruppenPanel = NurGruppe >= 0 ? p.FindeGruppenPanel(NurGruppe, b) : nullptr;
        const bool scroll = qobject_cast<QScrollArea *>(bereich) != nullptr;
        if (scroll)
            bereich->setProperty("AutoScroll", false);
        walk(L, bereich, 2);
        if (scroll)
            bereich->setProperty("AutoScroll", true);
    }

    trace(QStringLiteral("RechtsCtrl Layout out"));
    if (p.Form_PanelRechtsEinstellungen)
        p.Form_PanelRechtsEinstellungen->setVisible(warSichtbar);
    if (p.Form_PanelRechtsEinstellungenUntenTrennlinie)
        p.Form_PanelRechtsEinstellungenUntenTrennlinie->move(
            p.Form_PanelRechtsEinstellungenUntenTrennlinie->x(), 0);
}

// Visits the widgets below c depth first and handles each element before its children. So a
// parent's size and flags are set first, and a child with its own record can still override what
// the parent's branch did to it.
void TRechtsLayout::walk(Lauf &L, QWidget *c, int32_t durchgang)
{
    for (QPointer<QWidget> k : kindWidgets(c)) {
        if (!k)
            continue; // a handler of an earlier child removed it
        // The tag is the index in p.arr plus 1. An untagged widget therefore gives -1 and is
        // treated as mere structure: it is not laid out itself, but its children are visited.
        const int32_t id = tagVon(k) - 1;
        if (id < 0 || id >= p.arr.size()) {
            // In the second pass a panel below the area is entered only on the container's path.
            if (durchgang == 2 && L.container && k != L.container &&
                !k->isAncestorOf(L.container) && !L.container->isAncestorOf(k))
                continue;
            walk(L, k, durchgang);
            continue;
        }
        // Skips the element together with everything below it, because walk is not called for it.
        if (L.gruppenPanel && k != L.gruppenPanel && !L.gruppenPanel->isAncestorOf(k))
            continue;
        TRechtsCtrlRec &r = p.arr[id];
        // In the minimal layout only group panels are touched: hidden in the first pass, set from
        // their record in the second. The continue also keeps walk from descending into any
        // element that has a record.
        if (MinLayout) {
            if (r.Feldtyp == eRechtsCtrlPanel && r.Feldattribut == eRechtsCtrlGruppe) {
                if (durchgang == 1)
                    k->hide();
                else {
                    k->setVisible(r.visible);
                    k->setEnabled(r.enabled);
                }
            }
            continue;
        }
        if (durchgang == 1)
            hoehen(L, k, r);
        else
            breiten(L, k, r);
        // hoehen can run the group and chapter handlers, which may remove this control or shorten
        // the array, so pointer and index are tested again before use.
        if (k && id < p.arr.size())
            trace(QStringLiteral("Rechts Layout %1 %2 %3")
                      .arg(durchgang)
                      .arg(id)
                      .arg(int(p.arr[id].Feldtyp)));
        if (k)
            walk(L, k, durchgang);
    }
}

// First pass for one element. The branches are tried in order by widget class and field type, and
// the first match sets the height and returns. A grid row around the element is fitted up front
// with the present sizes, then again wherever the height goes through hoeheMitZeile.
void TRechtsLayout::hoehen(Lauf &L, QWidget *w, TRechtsCtrlRec &r)
{
    const int32_t H = L.H;
    const enumRechtsCtrlFeldTyp t = r.Feldtyp;
    QWidget *eltern = w->parentWidget();
    auto *zeile = qobject_cast<TGridZeilePanel *>(eltern);
    if (zeile && !qobject_cast<TqvSuchPanel *>(w))
        fitteZeile(zeile);

    auto *liste = qobject_cast<QListWidget *>(w);
    auto *check = qobject_cast<TqvCheckListBox *>(w);
    // Height of a list with n rows and part of a row to spare: with an item height of 20, 5 rows
    // give 5.8 * 20 = 116; without one and with H = 16 they give 5.5 * 16 = 88.
    auto hoeheAusZeilen = [&](int32_t n) {
        const int32_t ih = itemHoehe(w);
        return ih >= 1 ? naechste((n + 0.8) * ih) : naechste((n + 0.5) * H);
    };
    // The control's height, and its row fitted to it.
    auto hoeheMitZeile = [&](int32_t hoehe) {
        w->setFixedHeight(hoehe);
        if (zeile)
            fitteZeile(zeile);
    };
    // A negative number in Zusatz sets the rows of a list directly, at two per unit: "-5" gives 10
    // rows, whatever the list holds.
    const bool zusatzNegativ = r.Zusatz.trimmed().toInt() < 0;
    const int32_t zusatzZahl = r.Zusatz.trimmed().toInt();

    if (check && (t == eRechtsCtrlChecklistBox || t == eRechtsCtrlChecklistGrid)) {
        int32_t n = 0;
        if (zusatzNegativ)
            n = 2 * qAbs(zusatzZahl);
        else {
            // Each '1' in itemvisible stands for a shown entry. If there is none, the length of
            // the bound string is used; the cast relies on vartype telling the truth about what
            // varpointer points to.
            int32_t k = int32_t(r.itemvisible.count(QLatin1Char('1')));
            if (k == 0 && r.vartype == eRechtsCtrlString && r.varpointer)
                k = int32_t(static_cast<QString *>(r.varpointer)->size());
            n = listenZeilen(k, spaltenVon(w));
        }
        int32_t h = hoeheAusZeilen(n);
        // Entries of this type may wrap, so rows cannot simply be counted. Each text is measured
        // with the helper label at the list's inner width less s(45). At a scale of 1, three
        // entries 16 high give 10 + 3 * (16 + 15) = 103.
        if (t == eRechtsCtrlChecklistGrid && dummyLabelEl) {
            h = s(10);
            dummyLabelEl->setFont(w->font());
            dummyLabelEl->setWordWrap(true);
            const int32_t breite = qMax(1, check->viewport()->width() - s(45));
            for (int32_t k = 0; k < check->count(); ++k) {
                dummyLabelEl->setText(check->item(k)->text());
                dummyLabelEl->setFixedWidth(breite);
                h += dummyLabelEl->heightForWidth(breite) + s(15);
            }
            // The helper label is shared with breiten, so its fixed width is released again.
            dummyLabelEl->setMinimumWidth(0);
            dummyLabelEl->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        hoeheMitZeile(h);
        return;
    }
    if (liste && !check && t == eRechtsCtrlListBox) {
        const int32_t c =
            zusatzNegativ ? 2 * qAbs(zusatzZahl) : listenZeilen(liste->count(), spaltenVon(w));
        w->setFixedHeight(hoeheAusZeilen(c));
        return;
    }
    if (auto *g = qobject_cast<QTableWidget *>(w); g && t == eRechtsCtrlEditgrid) {
        // Three columns form one group, and varts holds the values of all groups. With 6 columns
        // and 10 values there are 2 groups of 5 rows; H = 20 then gives rows of 28 and a height of
        // 5.5 * 28 = 154. At most 20 rows count, and the test for gruppen avoids a division by
        // zero.
        const int32_t gruppen = g->columnCount() / 3;
        int32_t d = 1;
        if (r.varts && gruppen > 0)
            d = int32_t(r.varts->size()) / gruppen;
        g->verticalHeader()->setDefaultSectionSize(naechste(1.4 * H));
        g->setFixedHeight(naechste((qMin(d, 20) + 0.5) * 1.4 * H));
        return;
    }
    if (auto *cl = qobject_cast<TControlList *>(w); cl && t == eRechtsCtrlControlList) {
        // Room for five items whatever the list holds: with H = 20 an item is 58 high and the list
        // 290.
        cl->ItemHeight = naechste(2.9 * H);
        cl->setFixedHeight(5 * cl->ItemHeight);
        return;
    }
    if (auto *g = qobject_cast<TRadioGroup *>(w); g && t == eRechtsCtrlRadiogroup) {
        g->setFixedHeight(radioHoehe(radioItems(r.Zusatz), g->Columns(), H));
        return;
    }
    if (auto *cp = qobject_cast<TGridCheckPanel *>(w)) {
        fitteZeile(cp);
        return;
    }
    // Parts of a labelled element: w may be the label, the input control or the holder around
    // them. The branch returns even if none of the cases inside fits, so such a part never reaches
    // the ones below.
    if (istBeschriftet(t, true)) {
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (!zeile) {
                l->move(0, l->y());
                l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                l->setWordWrap(false);
                l->setWordWrap(true);
                l->adjustSize();
            }
        } else if (qobject_cast<QLineEdit *>(w) || qobject_cast<TToggleSwitch *>(w)) {
            if (zeile)
                fitteZeile(zeile);
        } else if (check) {
            hoeheMitZeile((qMin(int32_t(check->count()), 20) + 2) * H);
        } else if (liste && t == eRechtsCtrlDoppelListBox) {
            w->move(w->x(), 0);
            // Both lists of the pair get the same height, because each looks at all the lists
            // under their shared parent and takes the larger count, up to 15. Lists with 4 and 9
            // entries both become (9 + 2) * H high.
            int32_t D = 0, E = 0, n = 0;
            if (eltern)
                for (QWidget *k : kindWidgets(eltern)) {
                    if (auto *lb = qobject_cast<QListWidget *>(k)) {
                        (n++ == 0 ? D : E) = lb->count();
                    } else if (qobject_cast<TCategoryPanelGroup *>(k) && p.ownerform)
                        D = p.ownerform->height() * 2 / 3;
                }
            hoeheMitZeile((qMin(qMax(D, E), 15) + 2) * H);
        } else if (liste) {
            hoeheMitZeile((qMin(int32_t(liste->count()), 20) + 2) * H);
        } else if (qobject_cast<TCategoryPanelGroup *>(w)) {
            if (p.ownerform)
                w->setFixedHeight(p.ownerform->height() * 2 / 3);
        } else if (qobject_cast<QPlainTextEdit *>(w)) {
            hoeheMitZeile(zusatzZahl * H);
        } else if (t == eRechtsCtrlLabelRadiogroup && !istZeile(w) &&
                   w->metaObject() == &QWidget::staticMetaObject) {
            // The radio group is made larger than its plain holder and shifted up and left, so
            // that the holder clips the frame and the title line. With gh = 156 at a scale of 1,
            // the group starts at -18 and the holder is 136 high.
            const QList<QWidget *> k = kindWidgets(w);
            auto *g = k.isEmpty() ? nullptr : qobject_cast<TRadioGroup *>(k.first());
            if (g) {
                const int32_t gh = radioHoehe(radioItems(r.Zusatz), g->Columns(), H);
                g->setFixedHeight(gh);
                g->setGeometry(s(-5), s(-18), w->width() + s(10), gh);
                w->setFixedHeight(qMax(0, gh - s(20)));
                g->setTitle(QString());
                if (eltern) {
                    if (zeile)
                        fitteZeile(zeile);
                    QRect rand = eltern->property("Raender").toRect();
                    rand.setTop(s(10));
                    rand.setBottom(s(10));
                    if (r.Zusatz.contains(QLatin1String("##-1"))) {
                        rand.setBottom(0);
                        if (QWidget *ee = eltern->parentWidget()) {
                            QRect r2 = ee->property("Raender").toRect();
                            r2.setBottom(10);
                            setzeMargins(ee, r2.left(), r2.top(), r2.right(), r2.bottom());
                        }
                    }
                    setzeMargins(eltern, rand.left(), rand.top(), rand.right(), rand.bottom());
                }
            }
        }
        return;
    }
    if (auto *m = qobject_cast<QPlainTextEdit *>(w); m && t == eRechtsCtrlMemo) {
        // A memo is at least three lines high, also when Zusatz is empty or not a number.
        m->setFixedHeight(qMax(zusatzZahl, 3) * H);
        return;
    }
    if (auto *such = qobject_cast<TqvSuchPanel *>(w); such && t == eRechtsCtrlSucheEdit) {
        const QRect rand = such->property("Raender").toRect();
        setzeMargins(such, rand.left(), 0, rand.right(), rand.bottom());
        return;
    }
    if (qobject_cast<TImage *>(w) && t == eRechtsCtrlImage) {
        // Fields of Zusatz: the 4th is the height, the 6th the top and the 8th the bottom margin.
        // The virtual image below also takes its width from the 3rd. The window-partition panel
        // has each value one field later, at 5, 7 and 9, and adds s(8) to the height.
        w->setFixedHeight(zusatzFeld(r.Zusatz, 4));
        setzeMargins(w, 0, zusatzFeld(r.Zusatz, 6), 0, zusatzFeld(r.Zusatz, 8));
        return;
    }
    if (auto *v = qobject_cast<TVirtualImage *>(w); v && t == eRechtsCtrlVirtImage) {
        v->ImageWidth = zusatzFeld(r.Zusatz, 3);
        v->ImageHeight = zusatzFeld(r.Zusatz, 4);
        setzeMargins(w, 0, zusatzFeld(r.Zusatz, 6), 0, zusatzFeld(r.Zusatz, 8));
        return;
    }
    if (qobject_cast<TFensteraufteilungPanel *>(w) && t == eRechtsCtrlQSOFensteraufteilung) {
        w->setFixedHeight(zusatzFeld(r.Zusatz, 5) + s(8));
        setzeMargins(w, 0, zusatzFeld(r.Zusatz, 7), 0, zusatzFeld(r.Zusatz, 9));
        p.FensteraufteilungOnResize(w);
        return;
    }
    if (t == eRechtsCtrlPanel) {
        const int32_t id = tagVon(w) - 1;
        if (r.Feldattribut == eRechtsCtrlGruppe) {
            // Groups stay hidden until breiten shows them again according to r.visible.
            w->hide();
        } else if (r.Feldattribut == eRechtsCtrlGruppeBtn) {
            // The order of the records matters here: a group button looks at the record after its
            // own, a chapter button at the one before. The chapter's state is changed to "auf"
            // before its handler runs, the group's is left as it is.
            if (id + 1 < p.arr.size() && p.arr[id + 1].Zusatz == QLatin1String("auf")) {
                p.rufe(QStringLiteral("GruppenSchalterOnClick"))(w);
            }
        } else if (r.Feldattribut == eRechtsCtrlKapitelBtn) {
            if (id - 1 >= 1 && p.arr[id - 1].Zusatz == QLatin1String("zu")) {
                p.arr[id - 1].Zusatz = QStringLiteral("auf");
                p.rufe(QStringLiteral("KapitelSchalterOnClick"))(w);
            }
        }
    }
}

// Second pass for one element: widths from the pane width W and the label column Lb, then the
// flags from the record. As in hoehen the first matching branch wins; an element that fits none
// keeps its size and flags.
void TRechtsLayout::breiten(Lauf &L, QWidget *w, TRechtsCtrlRec &r)
{
    const int32_t W = L.W, Lb = L.L;
    const enumRechtsCtrlFeldTyp t = r.Feldtyp;
    auto sichtbar = [&](QWidget *c) {
        c->setVisible(r.visible);
        c->setEnabled(r.enabled);
    };
    QWidget *eltern = w->parentWidget();

    if (istZeile(w) && istBeschriftet(t, false)) {
        auto *stapel = qobject_cast<TStackPanel *>(w);
        const QList<QWidget *> k = kindWidgets(w);
        if (stapel && !k.isEmpty()) {
            auto *l = qobject_cast<QLabel *>(k.first());
            if (l && !qobject_cast<TVarLabel *>(l)) {
                l->move(0, 0);
                l->setWordWrap(true);
                l->setFixedWidth(Lb);
                // The blank is added only if it is missing; otherwise each further layout would
                // lengthen the text by one.
                if (!l->text().endsWith(QLatin1Char(' ')))
                    l->setText(l->text() + QLatin1Char(' '));
                l->setFixedHeight(l->heightForWidth(Lb));
            }
            w->setFixedWidth(W);
        }
        int32_t summe = 0, anzahl = 0;
        auto *gz = qobject_cast<TGridZeilePanel *>(w);
        for (QWidget *c : k) {
            // In a row with a switch only the switch itself can be disabled; its label and the
            // other parts stay enabled. In other rows every child follows the record.
            c->setEnabled(t == eRechtsCtrlLabelSwitch && !qobject_cast<TToggleSwitch *>(c)
                              ? true
                              : r.enabled);
            if (c->isHidden())
                continue;
            if (gz && ((qobject_cast<QLineEdit *>(c) && t == eRechtsCtrlLabelEdit) ||
                       (qobject_cast<QComboBox *>(c) && t == eRechtsCtrlLabelComboauswahl))) {
                // The input gets half the pane less s(20), and column 1 the same minimum: 180 for
                // a W of 400.
                if (auto *g = qobject_cast<QGridLayout *>(gz->layout()))
                    g->setColumnMinimumWidth(1, W / 2 - s(20));
                c->setFixedWidth(W / 2 - s(20));
            } else if ((qobject_cast<TqvCheckListBox *>(c) && t == eRechtsCtrlLabelChecklistBox) ||
                       (qobject_cast<QListWidget *>(c) && !qobject_cast<TqvCheckListBox *>(c) &&
                        t == eRechtsCtrlLabelListBox)) {
                // What is left beside the label column: with W = 400 and Lb = 175 that is 195 at a
                // scale of 1, or 155 when Zusatz is "HR".
                c->setFixedWidth(r.Zusatz == QLatin1String("HR") ? W - Lb - s(70) : W - Lb - s(30));
            }
            summe += c->width();
            ++anzahl;
        }
        if (stapel) {
            // Spreads the remaining width over the gaps between the shown children. With W = 400,
            // a label of 175 and a field of 100, one gap gets 400 - 275 - 50 = 75. A single child
            // gets 0, which also avoids dividing by zero; rows that are too full are held at 0.
            if (auto *box = qobject_cast<QBoxLayout *>(stapel->layout()))
                box->setSpacing(anzahl >= 2 ? qMax(0, (W - summe - s(50)) / (anzahl - 1)) : 0);
        }
        w->setVisible(r.visible);
        return;
    }
    if (t == eRechtsCtrlPanel && r.Feldattribut == eRechtsCtrlGruppe) {
        // Fixing the width resizes the panel at once; lifting the limits right after lets it
        // follow later changes of the pane.
        w->setFixedWidth(W);
        w->setMinimumWidth(0);
        w->setMaximumWidth(QWIDGETSIZE_MAX);
        sichtbar(w);
        return;
    }
    if ((t == eRechtsCtrlPanel &&
         (r.Feldattribut == eRechtsCtrlKapitel || r.Feldattribut == eRechtsCtrlAbsatz)) ||
        (qobject_cast<TImage *>(w) && t == eRechtsCtrlImage) ||
        (qobject_cast<TVirtualImage *>(w) && t == eRechtsCtrlVirtImage) ||
        (qobject_cast<TFensteraufteilungPanel *>(w) && t == eRechtsCtrlQSOFensteraufteilung) ||
        (qobject_cast<QPlainTextEdit *>(w) && t == eRechtsCtrlMemo)) {
        sichtbar(w);
        return;
    }
    if (auto *l = qobject_cast<QLabel *>(w); l && t == eRechtsCtrlLabel) {
        l->move(0, 0);
        l->setWordWrap(true);
        l->setFixedWidth(W);
        // The height is measured with a blank added and stays fixed, while the text itself is put
        // back afterwards. So the blank does not pile up over repeated layouts.
        const QString text = l->text();
        l->setText(text + QLatin1Char(' '));
        l->setFixedHeight(l->heightForWidth(W));
        if (r.Feldattribut == eRechtsCtrlGruppeLink)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sichtbar(w);
        l->setText(text);
        return;
    }
    // A checkbox or radio button inside a check panel is left out here; the next branch enables it
    // through the panel's cells.
    if (((qobject_cast<QCheckBox *>(w) && t == eRechtsCtrlCheckbox) ||
         (qobject_cast<QRadioButton *>(w) && t == eRechtsCtrlRadiobutton)) &&
        !qobject_cast<TGridCheckPanel *>(eltern)) {
        sichtbar(w);
        return;
    }
    if (auto *cp = qobject_cast<TGridCheckPanel *>(w);
        cp && (t == eRechtsCtrlCheckbox || t == eRechtsCtrlRadiobutton)) {
        w->setVisible(r.visible);
        if (QWidget *a = cp->Zelle(0, 0))
            a->setEnabled(r.enabled);
        if (cp->Spalten().size() > 1)
            if (QWidget *b = cp->Zelle(0, 1))
                b->setEnabled(r.enabled);
        return;
    }
    if (qobject_cast<TToggleSwitch *>(w) && t == eRechtsCtrlSwitch) {
        w->setFixedHeight(s(20));
        sichtbar(w);
        return;
    }
    switch (t) {
    case eRechtsCtrlChecklistBox:
    case eRechtsCtrlListBox:
    case eRechtsCtrlComboauswahl:
        sichtbar(w);
        return;
    case eRechtsCtrlBtn: {
        // By default the button starts where the label column ends; with Zusatz "1" it moves left
        // to s(40).
        const int32_t links = r.Zusatz == QLatin1String("1") ? s(40) : Lb;
        QRect rand = w->property("Raender").toRect();
        setzeMargins(w, links, rand.top(), s(10), rand.bottom());
        if (dummyLabelEl) {
            dummyLabelEl->setFont(w->font());
            dummyLabelEl->setWordWrap(true);
            const QString text =
                qobject_cast<QPushButton *>(w) ? static_cast<QPushButton *>(w)->text() : QString();
            dummyLabelEl->setText(text);
            // The button is as high as its text wrapped to the present width, plus s(20). The
            // lower bound of 1 covers a button that has no width yet.
            const int32_t breite = qMax(1, w->width());
            w->setFixedHeight(s(20) + dummyLabelEl->heightForWidth(breite));
        }
        sichtbar(w);
        return;
    }
    default:
        break;
    }
    if (r.Feldattribut == eRechtsCtrlAufzaehlungRechts || r.Feldattribut == eRechtsCtrlGruppeLink) {
        const QRect rand = w->property("Raender").toRect();
        setzeMargins(w, Lb, rand.top(), rand.right(), rand.bottom());
        sichtbar(w);
        return;
    }
    if (r.Feldattribut == eRechtsCtrlGruppeBtn || r.Feldattribut == eRechtsCtrlKapitelBtn) {
        auto istSchalter = [](const QWidget *c) {
            return qobject_cast<const QCheckBox *>(c) || qobject_cast<const TToggleSwitch *>(c);
        };
        // A switch in a group or chapter header follows nZusVisible, inverted, instead of
        // r.visible.
        w->setVisible(istSchalter(w) ? !r.nZusVisible : r.visible);
        w->setEnabled(r.enabled);
        // Shows everything inside the header except switches, which follow nZusVisible. It does
        // not descend into virtual buttons or switches, so their inner widgets keep their state. A
        // std::function is used because the lambda calls itself.
        std::function<void(QWidget *)> innen = [&](QWidget *q) {
            for (QWidget *c : kindWidgets(q)) {
                if (istSchalter(c))
                    c->setVisible(!r.nZusVisible);
                else
                    c->setVisible(true);
                if (!qobject_cast<TqvVirtButton *>(c) && !istSchalter(c))
                    innen(c);
            }
        };
        innen(w);
        return;
    }
    if ((qobject_cast<QListWidget *>(w) || qobject_cast<TCategoryPanelGroup *>(w)) &&
        t == eRechtsCtrlDoppelListBox) {
        // Each side gets half of what remains after two gaps of s(20), less s(30): a W of 400
        // gives 150 at a scale of 1. The flags are not touched here.
        w->setFixedWidth(qMax(0, (W - 2 * s(20)) / 2 - s(30)));
        return;
    }
    if (qobject_cast<TControlList *>(w) && t == eRechtsCtrlControlList) {
        sichtbar(w);
        return;
    }
    if (auto *g = qobject_cast<QTableWidget *>(w); g && t == eRechtsCtrlEditgrid) {
        sichtbar(w);
        QVector<int32_t> breiten;
        // "1" and "0" stand for one group of three columns, any other Zusatz for two groups. With
        // W = 400 at a scale of 1 the widths are 180, 180, 1 or 80, 80, 20, 80, 80, 1.
        if (r.Zusatz == QLatin1String("1") || r.Zusatz == QLatin1String("0"))
            breiten = {W / 2 - s(20), W / 2 - s(20), 1};
        else
            breiten = {W / 4 - s(20), W / 4 - s(20), s(20), W / 4 - s(20), W / 4 - s(20), 1};
        // Stops at the shorter of the width list and the grid's columns; in a very narrow pane a
        // negative width becomes 0.
        for (int32_t k = 0; k < breiten.size() && k < g->columnCount(); ++k)
            g->setColumnWidth(k, qMax(0, breiten[k]));
    }
}
