// Behaviour of the built lists: the double list's take-over, drag and drop, auto-scrolling
// and button enabling, the row buttons, the edit grid's cells, the window-partition preview
// and the owner-drawn popup items.
#include "base/oMessages.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsIntern.h"
#include "rightpane/RechtsLayout.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/Layout.h"
#include "ui/Winskal.h"
#include "ui/qvCheckListBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace qdrechts::intern;

// These texts are more than labels: setzeKachelTexte compares the name found in the settings
// string with kFensterZusatz and shows the two-line form instead. A changed spelling would break
// that match.
const QString TRechtsCtrlInterface::kFensterHauptliste = QStringLiteral("QSO-Liste");
const QString TRechtsCtrlInterface::kFensterZusatz = QStringLiteral("QSO-Zusatzfenster");
const QString TRechtsCtrlInterface::kFensterZusatzZweizeilig =
    QStringLiteral("QSO-\nZusatzfenster");

namespace {

QListWidget *alsListe(QObject *o)
{
    // Gives null for anything but a list, so the drag handlers can use it to test their source.
    return qobject_cast<QListWidget *>(o);
}

bool mitDropHandler(const QObject *w)
{
    // This property is what tells the two sides of a double list apart: the target list has a drop
    // handler, a source list has none. The functions below rely on that.
    return !w->property("OnDragDrop").toString().isEmpty();
}

QList<QListWidget *> direkteListen(QWidget *zeile)
{
    // Lists nested deeper, as in a category group, are not found. A null row gives an empty list,
    // so callers can loop without a check.
    return zeile ? zeile->findChildren<QListWidget *>(Qt::FindDirectChildrenOnly)
                 : QList<QListWidget *>();
}

QListWidget *zielDerZeile(QWidget *zeile)
{
    for (QListWidget *l : direkteListen(zeile))
        if (mitDropHandler(l))
            return l;
    return nullptr;
}

// The row panel a control of a double list sits in.
QWidget *doppelZeile(QObject *o)
{
    // The search starts with the control itself and climbs, because a list inside a group is not a
    // direct child of the row.
    for (auto *w = qobject_cast<QWidget *>(o); w; w = w->parentWidget())
        if (qobject_cast<TGridZeilePanel *>(w))
            return w;
    return nullptr;
}

QWidget *fokusControl()
{
    return QApplication::focusWidget();
}

// The row's own buttons: all switched, or (nurUebernehmen) only ">>" switched on.
void zeilenKnoepfe(QWidget *zeile, bool an, bool nurUebernehmen = false)
{
    if (!zeile)
        return;
    // With nurUebernehmen the value of an is ignored: ">>" is switched on and the other buttons
    // keep their state. Buttons in panels of the row are not direct children and are left to
    // zielKnoepfe.
    for (auto *b : zeile->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
        if (!nurUebernehmen)
            b->setEnabled(an);
        else if (b->text() == QLatin1String(">>"))
            b->setEnabled(true);
}

// The buttons of the target list's button panels in the row.
void zielKnoepfe(QWidget *zeile, bool an)
{
    for (QWidget *p : zeile->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Lists, the row's own buttons and the group of source lists are ruled out; what remains
        // is taken as a button panel, and its buttons are found at any depth.
        if (qobject_cast<QAbstractItemView *>(p) || qobject_cast<QAbstractButton *>(p) ||
            qobject_cast<TCategoryPanelGroup *>(p))
            continue;
        for (auto *b : p->findChildren<QAbstractButton *>())
            b->setEnabled(an);
    }
}

void verschiebe(QListWidget *l, int von, int nach)
{
    if (von < 0 || von >= l->count())
        return;
    // takeItem hands the item over without deleting it, and insertItem gives it back to the list.
    // nach is the final row: moving row 0 of 4 to 3 leaves 3 items, and inserting at 3 puts it at
    // the end.
    QListWidgetItem *it = l->takeItem(von);
    l->insertItem(qBound(0, nach, l->count()), it);
    // Removing the item shifted the current row to a neighbour, so the moved item is made current
    // again.
    l->setCurrentItem(it);
}

bool istBereichsKey(const QString &k)
{
    // The keys of the three trailing tiles in the lower row of the partition preview.
    return k == QLatin1String("p22") || k == QLatin1String("p23") || k == QLatin1String("p24");
}

QString textZwischen(const QString &z, const QString &anfang)
{
    // For "T%(40) p12(Karte)" the start "p12(" gives "Karte" and "T%(" gives "40". A missing start
    // gives an empty text, a missing bracket the rest of the string.
    const int a = z.indexOf(anfang);
    if (a < 0)
        return QString();
    const int s = a + int(anfang.size());
    const int e = z.indexOf(QLatin1Char(')'), s);
    return e < 0 ? z.mid(s) : z.mid(s, e - s);
}

// Margins already in pixels.
void pixelRaender(QWidget *w, int l, int o, int r, int u)
{
    w->setProperty("Raender", QRect(l, o, r, u));
    w->setContentsMargins(l, o, r, u);
}

QLabel *kachelLabel(QWidget *P, int n)
{
    // The labels are addressed by their order as children: callers use 1 for the text and 2 for
    // the arrow. Another label inserted before them would shift both.
    const auto l = P->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    return n < l.size() ? l[n] : nullptr;
}

} // namespace

// --- Double list

void TRechtsCtrlInterface::UebernehmeEintrag(QListWidget *quelle, QListWidget *ziel)
{
    if (!quelle || !ziel)
        return;
    QListWidgetItem *sel = quelle->currentItem();
    // An item can stay current after its selection was cleared, so both are tested.
    if (!sel || !sel->isSelected())
        return;
    const int32_t id = tagVon(ziel) - 1;
    if (id < 0 || id >= arr.size())
        return;
    const QString text = sel->text();
    // Unless the target's record has "1" as Zusatz, only texts with an opening bracket are taken
    // over.
    if (arr[id].Zusatz != QLatin1String("1") && !text.contains(QLatin1Char('(')))
        return;
    const auto vorhanden = ziel->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!vorhanden.isEmpty()) {
        // An entry that is already there is not added twice; the existing one becomes current, and
        // OnChange is not called because nothing changed.
        ziel->setCurrentItem(vorhanden.first());
        return;
    }
    ziel->addItem(text);
    // The handler is copied, so it stays valid even if it changes arr while it runs. It is called
    // before the new entry becomes the current row.
    const TNotifyEvent onChange = arr[id].OnChange;
    if (onChange)
        onChange(ziel);
    ziel->setCurrentRow(ziel->count() - 1);
}

void TRechtsCtrlInterface::UebernehmenOnClick(QObject *Sender)
{
    auto *knopf = qobject_cast<QWidget *>(Sender);
    QWidget *zeile = knopf ? knopf->parentWidget() : nullptr;
    QListWidget *ziel = zielDerZeile(zeile);
    QListWidget *quelle = nullptr;
    for (QListWidget *l : direkteListen(zeile))
        if (!mitDropHandler(l))
            quelle = l;
    // If the source lists sit in a group, none is a direct child of the row. Then the list counts
    // that quelleVerlassen remembered when the focus left it.
    if (!quelle)
        quelle = LastDoppelListboxLinks;
    if (!ziel || !quelle)
        return;
    UebernehmeEintrag(quelle, ziel);
    // The source moves on by one row, so repeated clicks take over one entry after another. This
    // also happens if the entry was a duplicate or was refused; the last row stays current.
    const int i = quelle->currentRow();
    if (i >= 0 && i < quelle->count() - 1)
        quelle->setCurrentRow(i + 1);
    if (quelle->focusPolicy() != Qt::NoFocus && quelle->isEnabled())
        quelle->setFocus();
}

void TRechtsCtrlInterface::ZielListeDragDrop(QListWidget *ziel, QObject *quelle, const QPoint &pos)
{
    if (!ziel)
        return;
    // A list without a drop handler is a source, and its entry is taken over. A drag within the
    // target moves the entry instead; another target list is ignored.
    if (auto *q = alsListe(quelle); q && q != ziel && !mitDropHandler(q)) {
        UebernehmeEintrag(q, ziel);
    } else if (quelle == ziel) {
        const int k = ziel->indexAt(pos).row();
        const int i = ziel->currentRow();
        if (i < 0)
            return;
        // A drop below the last entry hits no item and gives row -1; the entry then goes to the
        // end.
        verschiebe(ziel, i, k >= 0 && k < ziel->count() ? k : ziel->count() - 1);
        const int32_t id = tagVon(ziel) - 1;
        if (id >= 0 && id < arr.size() && arr[id].OnChange)
            arr[id].OnChange(ziel);
    }
    if (timerDoppelListbox)
        timerDoppelListbox->stop();
}

void TRechtsCtrlInterface::ListeDragDrop(QListWidget *liste, const QPoint &pos)
{
    if (!liste)
        return;
    const int i = liste->currentRow();
    if (i < 0)
        return;
    const int k = liste->indexAt(pos).row();
    verschiebe(liste, i, k >= 0 && k < liste->count() ? k : liste->count() - 1);
    const int32_t id = tagVon(liste) - 1;
    // A single list reports its new order through OnClick, whereas the target of a double list
    // uses OnChange.
    if (id >= 0 && id < arr.size() && arr[id].OnClick)
        arr[id].OnClick(liste);
}

bool TRechtsCtrlInterface::DoppelListeDragOver(QObject *quelle)
{
    // Over a list itself there is no auto-scrolling; it begins when the drag moves onto the row
    // panel around it.
    if (timerDoppelListbox)
        timerDoppelListbox->stop();
    return alsListe(quelle) != nullptr;
}

// Starts the auto-scrolling while an entry is dragged above or below the target list. As long as
// the timer runs the direction is not set anew; DoppelListeDragOver or the end of the drag stops
// it first.
void TRechtsCtrlInterface::ZeilePanelDragOver(QWidget *zeile, const QPoint &pos)
{
    if (!timerDoppelListbox || timerDoppelListbox->isActive())
        return;
    QListWidget *ziel = zielDerZeile(zeile);
    if (!ziel)
        return;
    // The list is a direct child of the row, so its geometry and pos share one coordinate system.
    // With top 30 and height 200, y = 20 scrolls up, y = 240 scrolls down, and between them
    // nothing starts.
    const QRect g = ziel->geometry();
    if (pos.x() < g.left() || pos.x() > g.left() + g.width())
        return;
    if (pos.y() < g.top()) {
        // The direction travels in the timer's tag: 1 is up, 2 is down. It must be set before the
        // start, as the timer handler reads it.
        setzeTag(timerDoppelListbox, 1);
        timerDoppelListbox->start();
    } else if (pos.y() > g.top() + g.height()) {
        setzeTag(timerDoppelListbox, 2);
        timerDoppelListbox->start();
    }
}

void TRechtsCtrlInterface::ZielListeEndDrag(QObject *)
{
    if (timerDoppelListbox)
        timerDoppelListbox->stop();
}

void TRechtsCtrlInterface::TimerDoppelListboxOnTimer(QObject *Sender)
{
    QListWidget *ziel = DoppelListboxRechts;
    if (!ziel || ziel->count() == 0)
        return;
    const int richtung = tagVon(Sender ? Sender : timerDoppelListbox.data()) == 1 ? -1 : 1;
    // The item just inside the upper left corner is the topmost visible one. Each tick brings its
    // neighbour to the top, so the list moves by one entry; qBound stops it at both ends.
    int oben = ziel->indexAt(QPoint(1, 1)).row();
    if (oben < 0)
        oben = 0;
    const int neu = qBound(0, oben + richtung, ziel->count() - 1);
    ziel->scrollToItem(ziel->item(neu), QAbstractItemView::PositionAtTop);
}

// --- Enabling of the buttons

void TRechtsCtrlInterface::QuelleOnEnter(QObject *Sender)
{
    auto *w = qobject_cast<QWidget *>(Sender);
    zeilenKnoepfe(w ? w->parentWidget() : nullptr, true, true);
}

void TRechtsCtrlInterface::QuelleGruppeOnEnter(QObject *Sender)
{
    // A list in a group lies deeper in the row, so the row is searched upwards instead of taking
    // the parent.
    zeilenKnoepfe(doppelZeile(Sender), true, true);
}

void TRechtsCtrlInterface::QuelleOnExit(QObject *Sender)
{
    auto *w = qobject_cast<QWidget *>(Sender);
    quelleVerlassen(Sender, w ? w->parentWidget() : nullptr, false);
}

void TRechtsCtrlInterface::QuelleGruppeOnExit(QObject *Sender)
{
    quelleVerlassen(Sender, doppelZeile(Sender), true);
}

// Decides by the control that gets the focus next whether the row's buttons stay enabled. This
// requires that the application already reports the new focus widget when the exit handler runs.
void TRechtsCtrlInterface::quelleVerlassen(QObject *Sender, QWidget *zeile, bool gruppe)
{
    if (!zeile)
        return;
    QWidget *neu = fokusControl();
    bool an = false;
    if (auto *l = alsListe(Sender)) {
        // Remembered for UebernehmenOnClick, which cannot find a source list inside a group by
        // itself.
        LastDoppelListboxLinks = l;
        // If the focus goes from the list to a button of the row, that button must stay enabled,
        // or the click on it would have no effect.
        an = neu && neu->parentWidget() == zeile && qobject_cast<QAbstractButton *>(neu);
    } else if (!gruppe) {
        auto *nl = alsListe(neu);
        // After leaving a button they stay on if the focus returns to a source list of the same
        // row; the target list does not count.
        an = nl && nl->parentWidget() == zeile && !mitDropHandler(nl);
    } else if (qobject_cast<QAbstractButton *>(Sender)) {
        auto *nl = alsListe(neu);
        // In a group the list is not a child of the row, so both are compared through the
        // enclosing row.
        an = nl && !mitDropHandler(nl) && doppelZeile(nl) == zeile;
    } else {
        // The group itself: the focus went into one of its lists or onto ">>".
        an = neu && doppelZeile(neu) == zeile &&
             (qobject_cast<QAbstractButton *>(neu) || (alsListe(neu) && !mitDropHandler(neu)));
    }
    // Unlike on entering, all direct buttons of the row are switched here, both on and off.
    zeilenKnoepfe(zeile, an);
}

void TRechtsCtrlInterface::ZielListeOnEnter(QObject *Sender)
{
    auto *ziel = alsListe(Sender);
    QWidget *zeile = ziel ? ziel->parentWidget() : nullptr;
    // The buttons act on entries of the target, so they are enabled only if it has at least one.
    if (zeile)
        zielKnoepfe(zeile, ziel->count() > 0);
}

void TRechtsCtrlInterface::ZielListeOnExit(QObject *Sender)
{
    auto *ziel = alsListe(Sender);
    if (!ziel)
        return; // leaving a row button changes nothing
    QWidget *zeile = ziel->parentWidget();
    if (!zeile)
        return;
    QWidget *neu = fokusControl();
    // A button of the target sits in a panel of the row, hence two parents up. If the focus goes
    // there the buttons stay enabled; otherwise a click on them would come to nothing.
    const bool an = qobject_cast<QAbstractButton *>(neu) && neu->parentWidget() &&
                    neu->parentWidget()->parentWidget() == zeile;
    zielKnoepfe(zeile, an);
}

// --- Row buttons

namespace {

enum class ZeilenAktion { Hoch, Runter, Loeschen };

// A row of the partition preview: the trailing tiles up to the last visible one take a quarter
// each from the right, the leading tile the rest (the whole width when none is visible).
void kachelReihe(QWidget *vorn, const QList<QWidget *> &hinten, int W, int Q, int oben,
                 int hoehe)
{
    // n counts up to the last visible tile, so a hidden one before it keeps its quarter. With W =
    // 400, Q = 100 and two visible tiles, these start at 200 and 300, and the leading tile gets (4
    // - 2) * 100 = 200.
    int n = 0;
    for (int k = 0; k < hinten.size(); ++k)
        if (!hinten[k]->isHidden())
            n = k + 1;
    for (int k = n - 1; k >= 0; --k)
        hinten[k]->setGeometry(W - (n - k) * Q, oben, Q, hoehe);
    vorn->setGeometry(0, oben, n > 0 ? (4 - n) * Q : W, hoehe);
}

} // namespace

static void zeilenAktion(TRechtsCtrlInterface &pane, QObject *Sender, ZeilenAktion a)
{
    // The button lies in a panel and the panel in the row, so the list is looked for two levels
    // up. Only lists with a drop handler are changed, which leaves the source lists alone.
    auto *knopf = qobject_cast<QWidget *>(Sender);
    QWidget *panel = knopf ? knopf->parentWidget() : nullptr;
    QWidget *zeile = panel ? panel->parentWidget() : nullptr;
    for (QListWidget *l : direkteListen(zeile)) {
        if (!mitDropHandler(l))
            continue;
        const bool checkliste = qobject_cast<TqvCheckListBox *>(l) != nullptr;
        // Entries of a check list can be moved but not deleted.
        if (a == ZeilenAktion::Loeschen && checkliste)
            continue;
        const int32_t id = tagVon(l) - 1;
        if (id < 0 || id >= pane.arr.size())
            continue;
        // A copy of the record, so its handlers remain usable even if one of them changes arr.
        const TRechtsCtrlRec r = pane.arr[id];
        const int i = l->currentRow();
        const int n = l->count();
        if (a == ZeilenAktion::Loeschen) {
            if (i < 0)
                continue;
            // takeItem passes ownership to the caller, so the item has to be deleted here.
            delete l->takeItem(i);
            if (r.OnChange)
                r.OnChange(l);
            // Of three entries, deleting row 2 selects row 1, the new last one; deleting row 1
            // selects row 1 again, which is now the following entry. After deleting row 0 nothing
            // is selected, and likewise if the list became empty.
            int neu = -1;
            if (i >= l->count())
                neu = l->count() - 1;
            else if (i > 0)
                neu = i;
            if (neu >= 0) {
                l->setCurrentRow(neu);
                l->setFocus();
            } else
                l->setCurrentItem(nullptr);
            continue;
        }
        const bool hoch = a == ZeilenAktion::Hoch;
        // The first entry cannot go up and the last cannot go down. Both tests also cover -1, the
        // row number when nothing is current.
        if (hoch ? i < 1 : (i < 0 || i + 1 >= n))
            continue;
        const int ziel = hoch ? i - 1 : i + 1;
        verschiebe(l, i, ziel);
        // OnClick has precedence, and OnChange is called only if there is none. For a check list
        // OnChange is not used at all.
        if (r.OnClick)
            r.OnClick(l);
        else if (!checkliste && r.OnChange)
            r.OnChange(l);
        // The handler may have changed the current row, so it is set once more after the call.
        l->setCurrentRow(ziel);
        l->setFocus();
    }
}

void TRechtsCtrlInterface::ZeileHochOnClick(QObject *Sender)
{
    zeilenAktion(*this, Sender, ZeilenAktion::Hoch);
}

void TRechtsCtrlInterface::ZeileRunterOnClick(QObject *Sender)
{
    zeilenAktion(*this, Sender, ZeilenAktion::Runter);
}

void TRechtsCtrlInterface::ZeileLoeschenOnClick(QObject *Sender)
{
    zeilenAktion(*this, Sender, ZeilenAktion::Loeschen);
}

void TRechtsCtrlInterface::RechteListeLeerenOnClick(QObject *)
{
    // The question stands first in the condition and is therefore asked before the target list is
    // looked at.
    if (oMessages().qvJaNeinFrage(QStringLiteral("Einstellung"), QStringLiteral("Löschen"),
                                  QStringLiteral("Soll die bisherige Einstellung komplett "
                                                 "gelöscht werden?"),
                                  false) &&
        DoppelListboxRechts)
        DoppelListboxRechts->clear();
}

// --- Edit grid

bool TRechtsCtrlInterface::EditgridSelectCell(int32_t spalte, int32_t) const
{
    // The columns repeat in groups of three, and the middle one of each group can be selected: 1,
    // 4 and so on. In a six-column grid these are the ones drawn with the edit background.
    return spalte % 3 == 1;
}

void TRechtsCtrlInterface::EditgridDrawCell(QTableWidget *grid, QPainter &p, int32_t spalte,
                                            int32_t zeile, const QRect &R)
{
    // The colours are settled in steps, and the later step wins: first the general cell, then the
    // column, then the current cell.
    uint32_t grund = farbe(0xFFFFFF, "Grid", "Zelle");
    uint32_t text = farbe(0, "Panel", "Text");
    if (spalte == 0 || spalte == 3)
        text = farbe(0x808080, "Grid", "Text");
    if (spalte == 1 || spalte == 4)
        grund = farbe(0x02EEEEEE, "Edit", "Hintergrund");
    // With themes in use the current cell gets no colour of its own here.
    if (grid && grid->currentRow() == zeile && grid->currentColumn() == spalte &&
        !oLayoutBasis().UseThemes())
        grund = 0x0200AA00;
    p.fillRect(R, ToGrafik::ZuQColor(grund));
    p.setPen(ToGrafik::ZuQColor(text));
    if (grid)
        p.setFont(grid->font());
    const QTableWidgetItem *it = grid ? grid->item(zeile, spalte) : nullptr;
    const QString t = it ? it->text() : QString();
    const int h = p.fontMetrics().height();
    // Clips the text a little inside the cell, so a long one does not run into the next cell. The
    // text itself starts another s(5) further right.
    const QRect clip(QPoint(R.left() + s(5), R.top()), QPoint(R.right() - s(10), R.bottom()));
    // The clip applies to this text alone; restore() gives the painter back without it for
    // whatever is drawn next.
    p.save();
    p.setClipRect(clip);
    // drawText expects the baseline, so the ascent is added to the centred top edge. In a cell 30
    // high with a font height of 20 and an ascent of 16, the baseline lies 5 + 16 = 21 below the
    // top.
    p.drawText(R.left() + s(5) + s(5), R.top() + (R.height() - h) / 2 + p.fontMetrics().ascent(),
               t);
    p.restore();
}

// --- Check-list grid

int32_t TRechtsCtrlInterface::ChecklistGridMeasureItem(QListWidget *control, int32_t k) const
{
    if (!control || !m_layout->dummyLabelEl || k < 0 || k >= control->count())
        return 0;
    // One shared label measures the items. Font, word wrap and text must be set before
    // heightForWidth, since they remain from the last item measured.
    m_layout->dummyLabelEl->setFont(control->font());
    m_layout->dummyLabelEl->setWordWrap(true);
    m_layout->dummyLabelEl->setText(control->item(k)->text());
    // The wrapping width is the visible width less s(45). It is kept at 1 or more, because a very
    // narrow list would make it negative.
    const int breite = qMax(1, control->viewport()->width() - s(45));
    return s(15) + m_layout->dummyLabelEl->heightForWidth(breite);
}

// --- Window partition

void TRechtsCtrlInterface::setzeKachelTexte(QWidget *P, const QString &K, const QString &Z)
{
    // K is the tile's key, with "+o" or "+u" appended if the tile is free and offers a choice. Z
    // is the settings string that names the windows. The text is fixed first, then the labels are
    // arranged as a centred block or as a strip.
    QLabel *l1 = kachelLabel(P, 1);
    QLabel *l2 = kachelLabel(P, 2);
    if (!l1 || !l2)
        return;
    const bool vertikal = Z.contains(QLatin1String("vertikal"));
    // With a blank after the word, the tiles of the lower row are shown as strips. The plain word
    // decides this for a free lower tile.
    const bool vertikalLeer = Z.contains(QLatin1String("vertikal "));
    enum { Mitte, Streifen } art = Mitte;
    if (K.contains(QLatin1String("+o"))) {
        l1->setText(QStringLiteral("auswählen"));
        P->setVisible(true);
    } else if (K.contains(QLatin1String("+u"))) {
        l1->setText(QStringLiteral("auswählen"));
        // left(3) cuts off the suffix, so "p23+u" is tested as "p23".
        art = (!vertikal || !istBereichsKey(K.left(3))) ? Mitte : Streifen;
        P->setVisible(true);
    } else {
        // The window name stands in brackets behind the key: from "p12(QSO-Zusatzfenster)" the key
        // p12 gives the name inside. A key that is missing gives an empty text.
        const QString c = textZwischen(Z, K + QLatin1Char('('));
        const bool unten = vertikalLeer && istBereichsKey(K);
        // In a narrow centred tile the long name is broken into two lines; a strip is wide enough
        // for one.
        if (c == kFensterZusatz && !unten) {
            l1->setText(kFensterZusatzZweizeilig);
        } else {
            l1->setText(c);
            art = unten ? Streifen : Mitte;
        }
    }
    l2->setText(QStringLiteral("▼"));
    l1->setProperty("Layout", art == Mitte ? QStringLiteral("Mitte") : QStringLiteral("Streifen"));
    auto *box = qobject_cast<QVBoxLayout *>(P->layout());
    if (art == Mitte) {
        l1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l2->setFixedHeight(qMax(0, s(20)));
        const int h1 = l1->sizeHint().height();
        // Centres text, arrow and the gap between them. In a tile 120 high with a text of 30, an
        // unscaled arrow of 20 and a gap of 10, the upper margin is (120 - 60) / 2 = 30. A tile
        // that is too low would give a negative margin, which is cut to 0.
        const int oben = (P->height() - h1 - l2->height() - s(10)) / 2;
        pixelRaender(l1, 0, qMax(0, oben), 0, 0);
        pixelRaender(l2, 0, s(10), 0, 0);
        if (box)
            box->setStretchFactor(l1, 0);
    } else {
        l1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pixelRaender(l1, 0, 0, 0, 0);
        l2->setFixedWidth(s(20));
        // The right margin is limited to a third of the tile: with an unscaled 100, a tile 240
        // wide gets 80 and one 600 wide gets 100.
        pixelRaender(l2, s(20), 0, qMin(s(100), P->width() / 3), 0);
        if (box)
            box->setStretchFactor(l1, 1);
    }
}

// Lays out the preview by hand on each resize: read the share and the positions from Zusatz, show
// the tiles that are in use plus the free ones, place both rows, then write the texts.
void TRechtsCtrlInterface::FensteraufteilungOnResize(QObject *Sender)
{
    if (m_layout->MinLayout)
        return;
    auto *panel = qobject_cast<TFensteraufteilungPanel *>(Sender);
    if (!panel)
        return;
    const int32_t id = tagVon(panel) - 1;
    if (id < 0 || id >= arr.size())
        return;
    const QString Z = arr[id].Zusatz;
    auto erstes = [](QWidget *w) -> QWidget * {
        if (!w)
            return nullptr;
        const auto k = w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        return k.isEmpty() ? nullptr : k.first();
    };
    // The tiles lie two levels down, in the first child of the panel's first child.
    QWidget *F = erstes(erstes(panel));
    if (!F)
        return;
    // The tiles are placed by hand.
    if (QLayout *l = F->layout())
        l->setEnabled(false);
    QWidget *A = nullptr, *B1 = nullptr, *B2 = nullptr, *L = nullptr, *C1 = nullptr, *C2 = nullptr,
            *C3 = nullptr;
    for (QWidget *k : F->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // The tiles are recognised by negative tags, which cannot be confused with record numbers
        // counted from 1. -11 to -13 form the upper row, -21 to -24 the lower one.
        switch (tagVon(k)) {
        case -11:
            A = k;
            break;
        case -12:
            B1 = k;
            break;
        case -13:
            B2 = k;
            break;
        case -21:
            L = k;
            break;
        case -22:
            C1 = k;
            break;
        case -23:
            C2 = k;
            break;
        case -24:
            C3 = k;
            break;
        default:
            break;
        }
    }
    // The rest uses the seven tiles without further checks, so the preview is left alone until it
    // is complete.
    if (!A || !B1 || !B2 || !L || !C1 || !C2 || !C3)
        return;
    const int p = textZwischen(Z, QStringLiteral("T%(")).toInt();
    const int FH = F->height();
    const int W = F->width();
    // p is the share of the row with A in percent. "T%(40)" with a height of 500 gives H = 200 and
    // leaves 300 for the other row; without the entry p is 0.
    const int H = int(std::nearbyint(p * double(FH) / 100.0));
    const int Q = W / 4;
    int tU = 0, tL = H;
    // "unten " swaps the two rows. In the same example the row with A then starts at 300 and the
    // one with L at 0.
    if (Z.contains(QLatin1String("unten "))) {
        tU = FH - H;
        tL = 0;
    }
    // Visibility is set from the keys first, because the search for a free tile below looks for a
    // hidden one. A tile freed earlier is hidden again by this.
    B1->setVisible(Z.contains(QLatin1String("p12")));
    B2->setVisible(Z.contains(QLatin1String("p13")));
    C1->setVisible(Z.contains(QLatin1String("p22")));
    C2->setVisible(Z.contains(QLatin1String("p23")));
    C3->setVisible(Z.contains(QLatin1String("p24")));
    QWidget *freiO = nullptr, *freiU = nullptr;
    if (Z.contains(QLatin1String("p+o")))
        for (QWidget *k : {B1, B2})
            if (k->isHidden()) {
                freiO = k;
                k->setVisible(true);
                break;
            }
    if (Z.contains(QLatin1String("p+u")))
        for (QWidget *k : {C1, C2, C3})
            if (k->isHidden()) {
                freiU = k;
                k->setVisible(true);
                break;
            }
    L->setProperty("Caption", kFensterHauptliste);
    L->setToolTip(kFensterHauptliste);

    // isHidden() reflects the tile's own state; isVisible() would be false for each tile as long
    // as the window is not shown.
    auto sichtbar = [](QWidget *w) { return !w->isHidden(); };
    // Upper row.
    kachelReihe(A, {B1, B2}, W, Q, tU, H);
    // Lower row.
    const int R = FH - H;
    const bool vertikal = Z.contains(QLatin1String("vertikal"));
    auto umbruch = [](QWidget *k, bool an) {
        if (QLabel *l = kachelLabel(k, 1))
            l->setWordWrap(an);
    };
    if (!vertikal) {
        kachelReihe(L, {C1, C2, C3}, W, Q, tL, R);
    } else if (sichtbar(C3)) {
        const int m = R / 3;
        C1->setGeometry(W - 2 * Q, tL, 2 * Q, m);
        C2->setGeometry(W - 2 * Q, tL + m, 2 * Q, m);
        C3->setGeometry(W - 2 * Q, tL + 2 * m, 2 * Q, m);
        L->setGeometry(0, tL, 2 * Q, R);
        for (QWidget *k : {C1, C2, C3})
            umbruch(k, false);
    } else if (sichtbar(C2)) {
        const int m = R / 2;
        C1->setGeometry(W - 2 * Q, tL, 2 * Q, m);
        C2->setGeometry(W - 2 * Q, tL + m, 2 * Q, m);
        L->setGeometry(0, tL, 2 * Q, R);
        for (QWidget *k : {C1, C2})
            umbruch(k, false);
    } else if (sichtbar(C1)) {
        C1->setGeometry(W - 2 * Q, tL, 2 * Q, R);
        L->setGeometry(0, tL, 2 * Q, R);
    } else
        L->setGeometry(0, tL, W, R);

    const std::pair<QWidget *, const char *> kacheln[] = {
        {B1, "p12"}, {B2, "p13"}, {C1, "p22"}, {C2, "p23"}, {C3, "p24"}};
    // The texts come last, because setzeKachelTexte computes margins from the tile's height and
    // width, which must be final by then.
    for (const auto &[k, key] : kacheln) {
        const QString K = QString::fromLatin1(key);
        // The free tiles were made visible too, so they have to be tested before the general case;
        // otherwise they would get the text of an occupied tile.
        if (k == freiO)
            setzeKachelTexte(k, K + QStringLiteral("+o"), Z);
        else if (k == freiU)
            setzeKachelTexte(k, K + QStringLiteral("+u"), Z);
        else if (sichtbar(k))
            setzeKachelTexte(k, K, Z);
    }
}

void TRechtsCtrlInterface::SchliessenOnMouseEnter(QObject *Sender)
{
    auto *l = qobject_cast<QLabel *>(Sender);
    QWidget *P = l ? l->parentWidget() : nullptr;
    if (!P)
        return;
    // The close sign may be a symbol character or a plain "x". It is coloured itself; any other
    // label of the tile lights up the tile's arrow instead.
    const bool schliessen = l->text() == QString(QChar(0xE10A)) || l->text() == QLatin1String("x");
    QLabel *ziel = schliessen ? l : kachelLabel(P, 2);
    if (!ziel)
        return;
    uint32_t c = 0x0000FF; // red
    if (!schliessen) {
        if (oLayoutBasis().UseThemes()) {
            const QColor h = QApplication::palette().color(QPalette::Highlight);
            // The low byte holds red, as in the value for red above, so the channels are put
            // together in this order.
            c = uint32_t(h.red()) | uint32_t(h.green()) << 8 | uint32_t(h.blue()) << 16;
        } else
            c = 0x03D032;
    }
    setzeSchriftfarbe(ziel, c);
}

void TRechtsCtrlInterface::SchliessenOnMouseLeave(QObject *Sender)
{
    auto *l = qobject_cast<QLabel *>(Sender);
    QWidget *P = l ? l->parentWidget() : nullptr;
    if (!P)
        return;
    // No earlier colour is stored on entering; the resting colour is computed from the tile's
    // background each time.
    const uint32_t c = ToGrafik::GetColorSchwarzWeiss_gc(P->property("Color").toUInt());
    QLabel *ziel = (l->text() == QString(QChar(0xE10A)) || l->text() == QLatin1String("x"))
                       ? l
                       : kachelLabel(P, 2);
    if (!ziel)
        return;
    setzeSchriftfarbe(ziel, c);
}

// --- Popup items

void TRechtsCtrlInterface::PopupMeasureItem(const MenueEintrag &sender, int32_t &Width,
                                            int32_t &Height, TqvForm *f) const
{
    // Without a form the measures are used unscaled.
    auto sk = [f](int32_t v) { return f ? f->Wert2ScreenX(v, false, eFontFaktorUndef) : v; };
    const ToSetupLayout &lay = layout();
    QFont font(lay.FontName);
    // Font name and size must be the same as in PopupDrawItem, or the text would not fit the
    // measured item.
    const int32_t g = lay.FontSize + 2;
    font.setPointSize(qMax(1, f ? f->Wert2ScreenX(g, true, eFontFaktorFont) : g));
    const QFontMetrics fm(font);
    if (sender.Caption == QLatin1String("-")) {
        Height = sk(5);
    } else {
        Height = fm.height() + sk(8);
    }
    // Adds 60 units to the text for the space beside it and keeps a minimum. Unscaled, a text 80
    // wide gives 140, while one 40 wide gives 100 and is raised to 120.
    Width = qMax(fm.horizontalAdvance(sender.Caption) + sk(20) + sk(40), sk(120));
}

void TRechtsCtrlInterface::PopupDrawItem(const MenueEintrag &sender, QPainter &acanvas, QRect arect,
                                         bool Selected, TqvForm *f) const
{
    auto sk = [f](int32_t v) { return f ? f->Wert2ScreenX(v, false, eFontFaktorUndef) : v; };
    const ToSetupLayout &lay = layout();
    const int32_t schema = oLayoutBasis().Farbschema();
    const bool n8 = schema == eFarbschemaNachtVX5 || schema == eFarbschemaNachtVX7;
    // c1 is the base of the item backgrounds and the bar of the selected item, c2 the bar of a
    // checked one. A pane without a colour set starts with the neutral background for both.
    uint32_t c1 = lay.HintergrundStd_gc, c2 = lay.HintergrundStd_gc;
    if (farbnr == eFarbNrAllg || farbnr == eFarbNrQSL) {
        c1 = lay.ColorQSL[2];
        c2 = lay.ColorQSL[0];
    } else if (farbnr == eFarbNrQSO) {
        c1 = lay.ColorQSO[2];
        c2 = lay.ColorQSO[0];
    }
    // At night a neutral value is replaced by the QSL colours, so a pane without a colour set is
    // drawn with them too.
    if (n8 && c1 == lay.HintergrundStd_gc)
        c1 = lay.ColorQSL[2];
    if (n8 && c2 == lay.HintergrundStd_gc)
        c2 = lay.ColorQSL[0];
    uint32_t brush = farbe(ToGrafik::GetColorProzent_gc(c1, 90), "Menu", "ItemNormal");
    uint32_t font = farbe(0, "Menu", "ItemNormalText");
    const bool trenner = sender.Caption == QLatin1String("-");
    // Selection comes before the check mark. A disabled entry is not highlighted under the mouse
    // and falls through to the check mark test.
    if (Selected && sender.Enabled) {
        brush = n8 ? ToGrafik::GetColorProzent_gc(0x705755, -30)
                   : farbe(ToGrafik::GetColorProzent_gc(c1, 80), "Menu", "ItemHighlight");
        // The font colour depends on the brush, so the brush must be set before it.
        font = farbe(ToGrafik::GetColorSchwarzWeiss_gc(brush), "Menu", "ItemHighlightText");
    } else if (sender.Checked) {
        brush =
            n8 ? 0x705755u : farbe(ToGrafik::GetColorProzent_gc(c1, 60), "Menu", "ItemHighlight");
        font = farbe(ToGrafik::GetColorSchwarzWeiss_gc(brush), "Menu", "ItemHighlightText");
    }
    // Stands last so it overrides the font of a checked entry. The brush found so far goes into
    // the lookup as its first argument.
    if (!sender.Enabled) {
        font = farbe(0x808080, "Menu", "ItemDisabledText");
        brush = farbe(brush, "Menu", "ItemNormal");
    }
    acanvas.fillRect(arect, ToGrafik::ZuQColor(brush));
    if (Selected && sender.Enabled && !trenner)
        acanvas.fillRect(QRect(arect.left(), arect.top(), sk(10), arect.height()),
                         ToGrafik::ZuQColor(c1));
    else if (sender.Checked)
        acanvas.fillRect(QRect(arect.left(), arect.top(), sk(10), arect.height()),
                         ToGrafik::ZuQColor(c2));
    QRect t = arect;
    // The text begins 32 units from the left, unscaled, which leaves room for the bar of 10 units.
    t.setLeft(t.left() + sk(2) + sk(30));
    t.adjust(0, sk(1), -sk(1), -sk(1));
    if (trenner) {
        acanvas.setPen(ToGrafik::ZuQColor(n8 ? 0x808080 : 0xC0C0C0));
        const int y = t.top() + sk(3);
        // The separator reaches further left than the text: 32 - 30 + 10 = 12 units, just beyond
        // the bar. No text follows for it.
        acanvas.drawLine(t.left() - sk(30) + sk(10), y, t.right(), y);
        return;
    }
    QFont schrift(lay.FontName);
    const int32_t g = lay.FontSize + 2;
    schrift.setPointSize(qMax(1, f ? f->Wert2ScreenX(g, true, eFontFaktorFont) : g));
    acanvas.setFont(schrift);
    acanvas.setPen(ToGrafik::ZuQColor(font));
    const QFontMetrics fm(schrift);
    // Baseline of the centred line, computed as in EditgridDrawCell.
    const int y = t.top() + (t.height() - fm.height()) / 2 + fm.ascent();
    acanvas.drawText(t.left(), y, sender.Caption);
}

// --- Handlers by name

bool TRechtsCtrlInterface::rufeListenHandler(const QString &handler, QObject *o)
{
    // The handlers get their arguments through properties of the control: position and drag source
    // are read from it, and answers go back as DragAkzeptiert or SelectErlaubt. Whoever calls must
    // set the former before and read the latter afterwards.
    auto pos = [o] { return QPoint(o->property("DragX").toInt(), o->property("DragY").toInt()); };
    auto quelle = [o] { return o->property("DragQuelle").value<QObject *>(); };
    using Fn = void (TRechtsCtrlInterface::*)(QObject *);
    // Handlers that need nothing but the sender. The names are matched with the text given by the
    // caller, so renaming a method must not change its string here.
    static const std::pair<const char *, Fn> einfach[] = {
        {"UebernehmenOnClick", &TRechtsCtrlInterface::UebernehmenOnClick},
        {"ZielListeEndDrag", &TRechtsCtrlInterface::ZielListeEndDrag},
        {"TimerDoppelListboxOnTimer", &TRechtsCtrlInterface::TimerDoppelListboxOnTimer},
        {"QuelleOnEnter", &TRechtsCtrlInterface::QuelleOnEnter},
        {"QuelleOnExit", &TRechtsCtrlInterface::QuelleOnExit},
        {"QuelleGruppeOnEnter", &TRechtsCtrlInterface::QuelleGruppeOnEnter},
        {"QuelleGruppeOnExit", &TRechtsCtrlInterface::QuelleGruppeOnExit},
        {"ZielListeOnEnter", &TRechtsCtrlInterface::ZielListeOnEnter},
        {"ZielListeOnExit", &TRechtsCtrlInterface::ZielListeOnExit},
        {"ZeileHochOnClick", &TRechtsCtrlInterface::ZeileHochOnClick},
        {"ZeileRunterOnClick", &TRechtsCtrlInterface::ZeileRunterOnClick},
        {"ZeileLoeschenOnClick", &TRechtsCtrlInterface::ZeileLoeschenOnClick},
        {"RechteListeLeerenOnClick", &TRechtsCtrlInterface::RechteListeLeerenOnClick},
        {"FensteraufteilungOnResize", &TRechtsCtrlInterface::FensteraufteilungOnResize},
        {"SchliessenOnMouseEnter", &TRechtsCtrlInterface::SchliessenOnMouseEnter},
        {"SchliessenOnMouseLeave", &TRechtsCtrlInterface::SchliessenOnMouseLeave},
    };
    // The names with further arguments are tried after the table. They use o directly, so it must
    // not be null for them.
    if (rufeAusTabelle(*this, einfach, handler, o))
        return true;
    if (handler == QLatin1String("ZielListeDragDrop")) {
        ZielListeDragDrop(alsListe(o), quelle(), pos());
    } else if (handler == QLatin1String("ListeDragDrop")) {
        ListeDragDrop(alsListe(o), pos());
    } else if (handler == QLatin1String("DoppelListeDragOver")) {
        o->setProperty("DragAkzeptiert", DoppelListeDragOver(quelle()));
    } else if (handler == QLatin1String("ListeDragOver")) {
        // A single list accepts each drag; its drop handler moves its own current entry and does
        // not ask for the source.
        o->setProperty("DragAkzeptiert", true);
    } else if (handler == QLatin1String("ZeilePanelDragOver")) {
        ZeilePanelDragOver(qobject_cast<QWidget *>(o), pos());
        // The row panel uses the drag to start the scrolling and does not take the drop itself.
        o->setProperty("DragAkzeptiert", false);
    } else if (handler == QLatin1String("EditgridSelectCell")) {
        o->setProperty("SelectErlaubt", EditgridSelectCell(o->property("SelectSpalte").toInt(),
                                                           o->property("SelectZeile").toInt()));
    } else
        return false;
    return true;
}
