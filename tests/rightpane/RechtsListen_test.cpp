// Built lists at work: the double list's take-over, row buttons and auto-scrolling, the edit
// grid's selectable cells, the window-partition layout, popup items and the structure dump.
#include "rightpane/rechtstest.h"
#include "base/BaseHooks.h"
#include "data/oSetups.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsWidgets.h"
#include "support/modal_runner.h"
#include "ui/Grafik.h"
#include "ui/Layout.h"
#include "ui/LayoutBasis.h"
#include "ui/Winskal.h"
#include "ui/qvPaintPanel.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace rechtslisten_test {

using qdrechtstest::MitSetups;

// Runs the pane's list, grid and partition handlers against real Qt widgets without simulated
// mouse input. Tests declare elements on the pane, call Aufbau to create the widgets and, where
// values matter, DatenInForm to fill them. They then call handlers directly, passing the widget
// that would have sent the event. Results are read from the widgets, from the records in pane.arr,
// from the shared change counter and, after DatenAusForm, from the bound string. The fixture owns
// the form and pane, so each test starts with a fresh pair.
class Form : public TqvForm
{
};

// Member order matters: setups and the layout permission exist before the form, and the form
// before the pane that takes its address. Destruction runs the other way, so the pane goes before
// its form.
class RechtsListen : public testing::Test
{
protected:
    // The permission override is held in a member, not a local, so it still answers true while the
    // test body builds and lays out the pane.
    RechtsListen() : an(qdrechts::LayoutErlaubt().scoped([] { return true; }))
    {
        form.resize(1000, 800);
        pane.Show(false, false);
    }
    MitSetups setups;
    qdbase::Seam<bool()>::Scoped an;
    Form form;
    TRechtsCtrlInterface pane{&form};
    // Raised by the callback that doppelliste() hands to the pane; tests compare it to tell a real
    // change of the target from a mere change of selection.
    int aenderungen = 0;

    // A double list over the given source text; the target starts with ziel.
    QWidget *doppelliste(const QString &quelle, bool gruppen, QString &ziel)
    {
        // The pane gets the address of ziel: DatenInForm fills the target list from it and
        // DatenAusForm writes the list back, so the string must exist until the last of these
        // calls.
        pane.AddLogSpalteneinstellung(quelle, &ziel, gruppen, [this](QObject *) { ++aenderungen; },
                                      {}, {});
        // Aufbau has to come first, because DatenInForm needs the list widgets it creates.
        pane.Aufbau(-1, nullptr, false);
        pane.DatenInForm();
        // The target's parent is the row that also holds the source and the buttons, so tests can
        // find those by object name. Null means no target list was built.
        return pane.DoppelListboxRechts ? pane.DoppelListboxRechts->parentWidget() : nullptr;
    }
    static QStringList items(const QListWidget *l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }
};

TEST_F(RechtsListen, SingleSourceTakesOverOnlyItemsWithParenthesis)
{
    // The source text gives three rows: Call (0), Name (x) (1) and QTH (y) (2). Row 0 is the one
    // without a parenthesis and must be refused.
    QString ziel;
    QWidget *zeile = doppelliste(QStringLiteral("Call,Name (x),QTH (y)"), false, ziel);
    ASSERT_NE(zeile, nullptr);
    auto *quelle = zeile->findChild<QListWidget *>(QStringLiteral("Quellliste"));
    QListWidget *rechts = pane.DoppelListboxRechts;
    ASSERT_TRUE(quelle && rechts);
    ASSERT_EQ(quelle->count(), 3);

    quelle->setCurrentRow(0);
    pane.UebernehmeEintrag(quelle, rechts);
    EXPECT_EQ(rechts->count(), 0) << "no parenthesis";
    quelle->setCurrentRow(1);
    pane.UebernehmeEintrag(quelle, rechts);
    EXPECT_EQ(items(rechts), QStringList{QStringLiteral("Name (x)")});
    EXPECT_EQ(aenderungen, 1);
    // Clearing the current row first makes the next check meaningful: row 0 can become current
    // again only if the repeated take-over selects the existing entry.
    rechts->setCurrentRow(-1);
    pane.UebernehmeEintrag(quelle, rechts);
    EXPECT_EQ(rechts->count(), 1) << "already there";
    EXPECT_EQ(rechts->currentRow(), 0) << "only selected";
    EXPECT_EQ(aenderungen, 1) << "no change event";

    // ">>": take over, then the source's selection moves on unless on the last item.
    auto *add = zeile->findChild<QPushButton *>(QStringLiteral("Uebernehmen"));
    ASSERT_NE(add, nullptr);
    quelle->setCurrentRow(1);
    // Name (x) is already in the target, so this click adds nothing and the counter stays at 1,
    // yet the source still moves from row 1 to row 2. The second click adds QTH (y), raises the
    // counter to 2 and stays on row 2, the last one.
    pane.UebernehmenOnClick(add);
    EXPECT_EQ(quelle->currentRow(), 2);
    pane.UebernehmenOnClick(add);
    EXPECT_EQ(items(rechts), (QStringList{QStringLiteral("Name (x)"), QStringLiteral("QTH (y)")}));
    EXPECT_EQ(quelle->currentRow(), 2);
    EXPECT_EQ(aenderungen, 2);

    // Dropping the source on the target is a take-over as well; nothing selected, nothing.
    quelle->setCurrentRow(0);
    // Row 0 is Call, so the drop meets the same parenthesis rule as the button and the target
    // keeps its two entries.
    pane.ZielListeDragDrop(rechts, quelle, QPoint(5, 5));
    EXPECT_EQ(rechts->count(), 2);
    quelle->clearSelection();
    // In Qt, clearing the selection leaves the current item set; both are reset so that neither
    // can supply an entry.
    quelle->setCurrentItem(nullptr);
    pane.UebernehmenOnClick(add);
    EXPECT_EQ(rechts->count(), 2);
    // Entries containing blanks are written back in double quotes, separated by commas.
    pane.DatenAusForm();
    EXPECT_EQ(ziel, QStringLiteral("\"Name (x)\",\"QTH (y)\""));
}

TEST_F(RechtsListen, GroupedSourceTakesOverAnyItem)
{
    // Kopf does not become a row: row 0 of the first panel's list is Call and row 1 is Name.
    QString ziel;
    QWidget *zeile = doppelliste(QStringLiteral("Kopf,Call,Name,;"), true, ziel);
    ASSERT_NE(zeile, nullptr);
    auto *gruppe = zeile->findChild<TCategoryPanelGroup *>();
    ASSERT_NE(gruppe, nullptr);
    QListWidget *liste = gruppe->Panels().value(0)->Liste();
    liste->setCurrentRow(0);
    auto *add = zeile->findChild<QPushButton *>(QStringLiteral("Uebernehmen"));
    pane.UebernehmenOnClick(add);
    EXPECT_EQ(items(pane.DoppelListboxRechts), QStringList{}) << "no source list in the row";
    // A grouped row has several possible lists and none named Quellliste, so the button relies on
    // the list remembered here. In use, QuelleOnExit sets it, as the focus test shows.
    pane.LastDoppelListboxLinks = liste;
    pane.UebernehmenOnClick(add);
    // Call has no parenthesis and is still accepted, unlike in the single list. The source
    // selection then moves on from row 0 to row 1.
    EXPECT_EQ(items(pane.DoppelListboxRechts), QStringList{QStringLiteral("Call")});
    EXPECT_EQ(liste->currentRow(), 1);
}

TEST_F(RechtsListen, RowButtonsMoveAndDeleteTargetRows)
{
    QString ziel = QStringLiteral("a,b,c");
    QWidget *zeile = doppelliste(QStringLiteral("x"), false, ziel);
    ASSERT_NE(zeile, nullptr);
    QListWidget *rechts = pane.DoppelListboxRechts;
    auto *hoch = zeile->findChild<QToolButton *>(QStringLiteral("Hoch"));
    auto *runter = zeile->findChild<QToolButton *>(QStringLiteral("Runter"));
    auto *loeschen = zeile->findChild<QToolButton *>(QStringLiteral("Loeschen"));
    ASSERT_TRUE(hoch && runter && loeschen);

    // Moving b up from row 1 gives b, a, c, and the selection follows it to row 0. A second click
    // there must not raise the counter.
    rechts->setCurrentRow(1);
    pane.ZeileHochOnClick(hoch);
    EXPECT_EQ(items(rechts), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(rechts->currentRow(), 0);
    EXPECT_EQ(aenderungen, 1);
    pane.ZeileHochOnClick(hoch); // at the top: nothing
    EXPECT_EQ(aenderungen, 1);
    // Row 1 is now a; moving it down gives b, c, a with the selection on row 2, where a further
    // click has no effect.
    rechts->setCurrentRow(1);
    pane.ZeileRunterOnClick(runter);
    EXPECT_EQ(items(rechts), (QStringList{"b", "c", "a"}));
    EXPECT_EQ(rechts->currentRow(), 2);
    pane.ZeileRunterOnClick(runter); // at the bottom: nothing
    EXPECT_EQ(items(rechts), (QStringList{"b", "c", "a"}));

    // Reordering by drop: below the last item means to the end.
    rechts->setCurrentRow(0);
    // The point lies far below the last item, so b is taken from row 0 and put at the end. It
    // stays selected there, which the deletion that follows depends on.
    pane.ZielListeDragDrop(rechts, rechts, QPoint(2, 5000));
    EXPECT_EQ(items(rechts), (QStringList{"c", "a", "b"}));

    pane.ZeileLoeschenOnClick(loeschen); // the last row: the new last one is selected
    EXPECT_EQ(items(rechts), (QStringList{"c", "a"}));
    EXPECT_EQ(rechts->currentRow(), 1);
    rechts->setCurrentRow(0);
    pane.ZeileLoeschenOnClick(loeschen); // row 0 of a longer list: no new selection
    EXPECT_EQ(items(rechts), QStringList{"a"});
    EXPECT_EQ(rechts->currentRow(), -1);
    // The count is taken here instead of being written as a number, since this check only concerns
    // the click without a selection.
    const int vorher = aenderungen;
    pane.ZeileLoeschenOnClick(loeschen); // nothing selected: nothing deleted
    EXPECT_EQ(items(rechts), QStringList{"a"});
    EXPECT_EQ(aenderungen, vorher);
}

TEST_F(RechtsListen, DraggingAboveOrBelowTheTargetStartsTheScrollTimer)
{
    QString ziel = QStringLiteral("a");
    QWidget *zeile = doppelliste(QStringLiteral("x"), false, ziel);
    ASSERT_NE(zeile, nullptr);
    QListWidget *rechts = pane.DoppelListboxRechts;
    QTimer *timer = pane.timerDoppelListbox;
    ASSERT_NE(timer, nullptr);
    // Set by hand so the drag points have known positions in the row: the target covers x from 100
    // to 179 and y from 50 to 149.
    rechts->setGeometry(100, 50, 80, 100);

    pane.ZeilePanelDragOver(zeile, QPoint(20, 10)); // left of the target
    EXPECT_FALSE(timer->isActive());
    // x 120 lies within the target's width and y 10 above its top edge at 50, so the timer starts
    // with Tag 1, the upward case.
    pane.ZeilePanelDragOver(zeile, QPoint(120, 10));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->property("Tag").toInt(), 1);
    // y 300 lies below the target, but a running timer keeps its direction; it has to be stopped
    // before the other one can be chosen.
    pane.ZeilePanelDragOver(zeile, QPoint(120, 300)); // running: nothing changes
    EXPECT_EQ(timer->property("Tag").toInt(), 1);
    // Reaching a list ends auto-scrolling. The return value tells whether the sender is accepted
    // as a drop partner, and the timer stops even when the answer is false.
    EXPECT_TRUE(pane.DoppelListeDragOver(rechts));
    EXPECT_FALSE(timer->isActive());
    pane.ZeilePanelDragOver(zeile, QPoint(120, 300));
    EXPECT_EQ(timer->property("Tag").toInt(), 2);
    EXPECT_FALSE(pane.DoppelListeDragOver(zeile)) << "only lists are accepted";
    EXPECT_FALSE(timer->isActive());
    pane.ZeilePanelDragOver(zeile, QPoint(120, 100)); // over the target itself
    EXPECT_FALSE(timer->isActive());
}

TEST_F(RechtsListen, FocusEnablesTakeOverAndRowButtons)
{
    QString ziel;
    QWidget *zeile = doppelliste(QStringLiteral("a (1)"), false, ziel);
    ASSERT_NE(zeile, nullptr);
    auto *quelle = zeile->findChild<QListWidget *>(QStringLiteral("Quellliste"));
    auto *add = zeile->findChild<QPushButton *>(QStringLiteral("Uebernehmen"));
    auto *loeschen = zeile->findChild<QToolButton *>(QStringLiteral("Loeschen"));
    ASSERT_TRUE(quelle && add && loeschen);
    pane.QuelleOnEnter(quelle);
    EXPECT_TRUE(add->isEnabled());
    // Leaving the source disables the take-over button but also stores the list, so a later click
    // can still find its source.
    pane.QuelleOnExit(quelle); // the focus went elsewhere
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(pane.LastDoppelListboxLinks.data(), quelle);
    // The row buttons are judged when the target is entered: with no entries there is nothing to
    // move or delete. After adding an item the test enters again to have them judged anew.
    pane.ZielListeOnEnter(pane.DoppelListboxRechts);
    EXPECT_FALSE(loeschen->isEnabled()) << "empty target";
    pane.DoppelListboxRechts->addItem(QStringLiteral("a (1)"));
    pane.ZielListeOnEnter(pane.DoppelListboxRechts);
    EXPECT_TRUE(loeschen->isEnabled());
    // The sender decides: an exit reported by a row button is ignored, while one reported by the
    // list itself disables the buttons.
    pane.ZielListeOnExit(loeschen); // leaving a row button changes nothing
    EXPECT_TRUE(loeschen->isEnabled());
    pane.ZielListeOnExit(pane.DoppelListboxRechts);
    EXPECT_FALSE(loeschen->isEnabled());
}

TEST_F(RechtsListen, ClearingTheTargetAsksFirst)
{
    QString ziel = QStringLiteral("a,b");
    ASSERT_NE(doppelliste(QStringLiteral("x"), false, ziel), nullptr);
    TNotifyEvent leeren;
    // The handler is taken from the declared element by its caption, not from a button widget, so
    // changing that caption makes the assertion below fail.
    for (const TRechtsCtrlRec &r : pane.arr)
        if (r.Caption == QLatin1String("rechte Liste leeren"))
            leeren = r.OnClick;
    ASSERT_TRUE(leeren);
    {
        // The answer must be in place before the handler runs, because the question is modal and
        // blocks inside the call. The block ends its lifetime before the other answer is set up.
        qdtest::ModalAnswer nein(qdtest::press(QStringLiteral("BitBtnNein")));
        leeren(nullptr);
    }
    EXPECT_EQ(pane.DoppelListboxRechts->count(), 2);
    {
        qdtest::ModalAnswer ja(qdtest::press(QStringLiteral("BitBtnJa")));
        leeren(nullptr);
    }
    EXPECT_EQ(pane.DoppelListboxRechts->count(), 0);
    // Clearing bypasses the callback that take-over, moving and deleting use, so the counter must
    // still be 0 although both entries are gone.
    EXPECT_EQ(aenderungen, 0) << "no element event";
    pane.DatenAusForm();
    EXPECT_EQ(ziel, QString());
}

TEST_F(RechtsListen, EditGridSelectsAndColoursValueColumnsOnly)
{
    // Columns repeat in threes with the value in the middle, so of the nine tested here 1, 4 and 7
    // can be selected.
    for (int spalte = 0; spalte < 9; ++spalte)
        EXPECT_EQ(pane.EditgridSelectCell(spalte, 0), spalte % 3 == 1) << spalte;

    pane.AddStdEditgrid({}, 1, eRechtsCtrlEinstellungenMitte);
    // The grid's own id is needed to attach the items to it; it has to be read before anything
    // else is added.
    const int32_t id = pane.GetLastID();
    pane.AddStdEditgridItem(id, QStringLiteral("K0"), QStringLiteral("w"));
    pane.AddStdEditgridItem(id, QStringLiteral("K1"), QString());
    pane.Aufbau(-1, nullptr, false);
    pane.DatenInForm();
    QTableWidget *g = nullptr;
    for (auto *t : pane.Form_SplitViewRechtsInner->findChildren<QTableWidget *>())
        g = t;
    ASSERT_NE(g, nullptr);
    g->setCurrentCell(1, 0); // a caption: the value beside it is taken instead
    EXPECT_EQ(g->currentColumn(), 1);
    // The current cell moves to row 0 so that row 1 shows its normal colours when the picture is
    // taken.
    g->setCurrentCell(0, 1);
    g->resize(320, 80);
    const QImage bild = g->grab().toImage();
    // visualItemRect is relative to the viewport, while the grabbed picture covers the whole grid,
    // so the point is mapped first. The offset of 2 pixels keeps the sample off the cell's edge.
    auto pixel = [&](int zeile, int spalte) {
        const QRect r = g->visualItemRect(g->item(zeile, spalte));
        return bild.pixelColor(g->viewport()->mapTo(g, r.topLeft() + QPoint(2, 2))).rgb();
    };
    // Expected colours pass through the same theme switch as the grid, so the comparison holds
    // whichever colour scheme is active.
    auto soll = [](uint32_t c, const char *e, const char *t) {
        return ToGrafik::ZuQColor(
                   oLayoutBasis().ColorSwitch_gc(c, QString::fromLatin1(e), QString::fromLatin1(t)))
            .rgb();
    };
    EXPECT_EQ(pixel(1, 0), soll(0xFFFFFF, "Grid", "Zelle"));
    EXPECT_EQ(pixel(1, 1), soll(0x02EEEEEE, "Edit", "Hintergrund"));
    if (!oLayoutBasis().UseThemes()) {
        EXPECT_EQ(pixel(0, 1), ToGrafik::ZuQColor(0x0200AA00).rgb()) << "the current cell";
    }
}

// --- Window partition

struct Aufteilung
{
    // Layout text as stored in the element's Zusatz; T% gives the height share of the A and B
    // tiles, the p words say which further tiles appear.
    const char *zusatz;
    QRect A, B1, B2, L, C1, C2, C3; // an empty rectangle: hidden
};

TEST_F(RechtsListen, WindowPartitionGeometry)
{
    pane.AddQSOFensteraufteilung({}, 0, 0, nullptr, {});
    const int32_t id = pane.GetLastID();
    pane.Aufbau(-1, nullptr, false);
    TFensteraufteilungPanel *panel = nullptr;
    for (auto *p : pane.Form_SplitViewRechtsInner->findChildren<TFensteraufteilungPanel *>())
        panel = p;
    ASSERT_NE(panel, nullptr);
    auto *F = panel->findChild<TqvPaintPanel *>(QStringLiteral("Innen"));
    ASSERT_NE(F, nullptr);
    // With 400 by 200 pixels most shares come out as whole numbers, so the expected rectangles can
    // be checked by hand.
    F->setFixedSize(400, 200);
    // Tiles are keyed by their Tag. Direct children suffice, and the labels inside a tile must not
    // be mixed in.
    QMap<int, QWidget *> kachel;
    for (QWidget *k : F->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        kachel[k->property("Tag").toInt()] = k;
    ASSERT_EQ(kachel.size(), 7);

    // Heights follow T%: 40 percent of 200 is 80, and "unten" puts that strip at y 120. With
    // "vertikal" the C tiles are stacked: 30 percent leaves 140 pixels, three tiles get 140 / 3 =
    // 46 each, and the last 2 pixels stay unused. "p+o" and "p+u" add one more tile in the upper
    // or lower group, so "p+o p12" gives the same upper row as "p12 p13".
    const Aufteilung faelle[] = {
        {"T%(50) p12 p13 p22 p23 p24",
         {0, 0, 200, 100},
         {200, 0, 100, 100},
         {300, 0, 100, 100},
         {0, 100, 100, 100},
         {100, 100, 100, 100},
         {200, 100, 100, 100},
         {300, 100, 100, 100}},
        {"T%(40) unten p12 vertikal p22(Logbuch)",
         {0, 120, 300, 80},
         {300, 120, 100, 80},
         {},
         {0, 0, 200, 120},
         {200, 0, 200, 120},
         {},
         {}},
        {"T%(30) vertikal p22 p23 p24",
         {0, 0, 400, 60},
         {},
         {},
         {0, 60, 200, 140},
         {200, 60, 200, 46},
         {200, 106, 200, 46},
         {200, 152, 200, 46}},
        {"T%(50) vertikal p22 p23",
         {0, 0, 400, 100},
         {},
         {},
         {0, 100, 200, 100},
         {200, 100, 200, 50},
         {200, 150, 200, 50},
         {}},
        {"T%(50) p+o p12",
         {0, 0, 200, 100},
         {200, 0, 100, 100},
         {300, 0, 100, 100},
         {0, 100, 400, 100},
         {},
         {},
         {}},
        {"T%(25) p22 p+u",
         {0, 0, 400, 50},
         {},
         {},
         {0, 50, 200, 150},
         {200, 50, 100, 150},
         {300, 50, 100, 150},
         {}},
        {"T%(50)", {0, 0, 400, 100}, {}, {}, {0, 100, 400, 100}, {}, {}, {}},
    };
    for (const Aufteilung &f : faelle) {
        SCOPED_TRACE(f.zusatz);
        // The text goes straight into the record and the resize handler reads it from there. All
        // cases reuse the same seven tiles, so a tile hidden by one case must come back in a later
        // one.
        pane.arr[id].Zusatz = QString::fromLatin1(f.zusatz);
        pane.FensteraufteilungOnResize(panel);
        const std::pair<int, QRect> soll[] = {{-11, f.A},  {-12, f.B1}, {-13, f.B2}, {-21, f.L},
                                              {-22, f.C1}, {-23, f.C2}, {-24, f.C3}};
        for (const auto &[tag, r] : soll) {
            SCOPED_TRACE(tag);
            if (r.isEmpty()) {
                // isHidden reports an explicit hide and does not depend on the form being on
                // screen. The geometry of a hidden tile is left unchecked.
                EXPECT_TRUE(kachel[tag]->isHidden());
            } else {
                EXPECT_FALSE(kachel[tag]->isHidden());
                EXPECT_EQ(kachel[tag]->geometry(), r);
            }
        }
    }
}

TEST_F(RechtsListen, WindowPartitionCaptions)
{
    pane.AddQSOFensteraufteilung({}, 0, 0, nullptr, {});
    const int32_t id = pane.GetLastID();
    pane.Aufbau(-1, nullptr, false);
    auto *panel = pane.Form_SplitViewRechtsInner->findChild<TFensteraufteilungPanel *>();
    ASSERT_NE(panel, nullptr);
    auto *F = panel->findChild<TqvPaintPanel *>(QStringLiteral("Innen"));
    F->setFixedSize(400, 200);
    // Reads the n-th label directly inside the tile with the given Tag: 1 is the window name, 2
    // the arrow. An unknown Tag gives an empty text.
    auto text = [F](int tag, int n) {
        for (QWidget *k : F->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (k->property("Tag").toInt() == tag)
                return k->findChildren<QLabel *>(Qt::FindDirectChildrenOnly).value(n)->text();
        return QString();
    };
    // ChangeCaption stores the text and lays the tiles out again. The tile added by "p+o" has no
    // window yet and therefore shows the prompt to choose one.
    pane.ChangeCaption(id, QStringLiteral("T%(50) p12(QSO-Zusatzfenster) p+o p22(Logbuch)"));
    EXPECT_EQ(pane.arr[id].Zusatz,
              QStringLiteral("T%(50) p12(QSO-Zusatzfenster) p+o p22(Logbuch)"));
    EXPECT_EQ(text(-12, 1), TRechtsCtrlInterface::kFensterZusatzZweizeilig);
    EXPECT_EQ(text(-13, 1), QStringLiteral("auswählen"));
    EXPECT_EQ(text(-22, 1), QStringLiteral("Logbuch"));
    EXPECT_EQ(text(-22, 2), QStringLiteral("▼"));
    // Stacked lower areas show the full name in the strip layout.
    pane.ChangeCaption(id, QStringLiteral("T%(50) vertikal p22(QSO-Zusatzfenster) "));
    EXPECT_EQ(text(-22, 1), TRechtsCtrlInterface::kFensterZusatz);
    QLabel *l1 = nullptr;
    for (QWidget *k : F->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (k->property("Tag").toInt() == -22)
            l1 = k->findChildren<QLabel *>(Qt::FindDirectChildrenOnly).value(1);
    ASSERT_NE(l1, nullptr);
    EXPECT_EQ(l1->property("Layout").toString(), QStringLiteral("Streifen"));

    // While MinLayout is set the new text must not reach the tiles, so the label keeps the name
    // from the previous call.
    pane.Layouter().MinLayout = true;
    pane.ChangeCaption(id, QStringLiteral("T%(50)"));
    EXPECT_EQ(text(-22, 1), TRechtsCtrlInterface::kFensterZusatz) << "no layout while minimal";
    pane.Layouter().MinLayout = false;
}

TEST_F(RechtsListen, PopupItemSizes)
{
    int32_t w = 0, h = 0;
    // A lone dash is a separator and gets a small fixed height instead of one taken from the text.
    pane.PopupMeasureItem(MenueEintrag{QStringLiteral("-")}, w, h, &form);
    EXPECT_EQ(h, form.Wert2ScreenX(5, false, eFontFaktorUndef));
    pane.PopupMeasureItem(MenueEintrag{QStringLiteral("A")}, w, h, &form);
    // Short texts get a minimum width of 120 scaled units; the 60 wide letters below must exceed
    // it. Using Wert2ScreenX on the expected side keeps the test valid at any scaling.
    EXPECT_EQ(w, form.Wert2ScreenX(120, false, eFontFaktorUndef));
    EXPECT_GT(h, form.Wert2ScreenX(8, false, eFontFaktorUndef));
    const QString lang(60, QLatin1Char('W'));
    pane.PopupMeasureItem(MenueEintrag{lang}, w, h, &form);
    EXPECT_GT(w, form.Wert2ScreenX(120, false, eFontFaktorUndef));
}

// --- Structure dump

TEST_F(RechtsListen, StructureDumpMatchesGoldenText)
{
    pane.Add(eRechtsCtrlEinstellungenMitte, nullptr, eRechtsCtrlBoolean, 0, eRechtsCtrlSwitch,
             QStringLiteral("S"), eRechtsCtrlKapitelBtn, eRechtsCtrlLayoutStd, true, true, {}, {},
             {}, QString());
    const int32_t id = pane.GetLastID();

    // Root of the dumped tree; it owns the widgets created below and is never shown itself. The
    // dump still marks P as v+, so it reports the explicit hide state, not what is on screen.
    QWidget wurzel;
    auto *p = new QWidget(&wurzel);
    p->setObjectName(QStringLiteral("P"));
    p->setGeometry(1, 2, 30, 40);
    p->setProperty("Align", QStringLiteral("alTop"));
    auto *l = new QLabel(QStringLiteral("Hallo"), p);
    l->setObjectName(QStringLiteral("L"));
    l->setGeometry(0, 3, 20, 10);
    QFont f = l->font();
    f.setPointSize(11);
    l->setFont(f);
    l->hide();
    auto *sw = new TToggleSwitch(&wurzel);
    sw->setObjectName(QStringLiteral("S"));
    sw->setGeometry(5, 6, 50, 20);
    // A Tag holds the element's index plus one. Through it the dump finds the record and prints
    // KapitelBtn, the declared type, before the widget class.
    sw->setProperty("Tag", id + 1);
    sw->setProperty("AlignWithMargins", true);
    // The rectangle is just a container for four margins: its x, y, width and height mean left,
    // top, right and bottom. The dump adds them to the size: 50 + 3 + 4 = 57 and 20 + 1 + 3 = 24.
    sw->setProperty("Raender", QRect(3, 1, 4, 3)); // left, top, right, bottom
    auto *g = new TGridZeilePanel(&wurzel);
    g->setObjectName(QStringLiteral("G"));
    g->setGeometry(0, 50, 60, 10);
    g->AddSpalteProzent(30);
    g->AddSpalteAbsolut(20);
    g->setProperty("Tag", 999); // no element behind it

    QStringList spur;
    qdbase::setSQLMonitorSink([&](const QString &z) { spur << z; });
    pane.Struktur(&wurzel);
    pane.Struktur(l); // no children: the heading only
    // The sink holds a reference to the local list, so it must be removed before this test
    // returns.
    qdbase::setSQLMonitorSink(nullptr);

    // The path numbers count children from 0, nested lines are indented, and Bounds lists left,
    // top, width and height. The grid panel's columns appear as GC:2(30/20/), in the order they
    // were added.
    const QStringList soll = {
        QStringLiteral("TRechtsCtrlBasis.Struktur "),
        QStringLiteral(".0 QWidget P 0 v+ Bounds:1.2.30.40 T \"\"  PF \"P\" "),
        QStringLiteral(".0   .0 QLabel L 0 v- Bounds:0.3.20.10 N \"Hallo\"  a FS:11 \"L\" "),
        QStringLiteral(".1 KapitelBtn TToggleSwitch S %1 v+ Bounds:5.6.50(57).20(24) N "
                       "(TW:20,SW:37,SH:20) {9 5} \"S\" ")
            .arg(id + 1),
        QStringLiteral(".2 TGridZeilePanel G 999 v+ Bounds:0.50.60.10 N GC:2(30/20/) {0 0} \"G\" "),
        QStringLiteral("TRechtsCtrlBasis.Struktur "),
    };
    EXPECT_EQ(spur, soll);
}

} // namespace rechtslisten_test
