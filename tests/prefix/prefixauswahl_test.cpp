/*
 * Tests the choice among sub-entities that share a prefix, mostly VP8. A TdbPrefix is put on a
 * record, then WaehleUnterDXCC finds the entry for a stored DXCC, falls back on a default or shows
 * TPrefAuswahl; FindePrefix reaches the same dialog on its own. ModalAnswer must be set up before
 * these calls, since its callback works on the dialog while the call waits. In panelUG slot 1 is
 * the header, so sub-entity n sits in slot n + 1.
 */
#include "ui/PrefixAuswahl.h"
#include "prefixfixtur.h"
#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"
#include "ui/qvPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace prefixauswahl_test {

using namespace qdtest;

namespace {

// aufVP8 is a void helper, so a failed ASSERT_TRUE in it leaves the helper but not the test that
// called it.
class PrefixAuswahlTest : public PrefixFixturTest
{
protected:
    // The VP8 record L stands on when the look-up reaches the choice.
    static void aufVP8(TdbPrefix &p) { ASSERT_TRUE(p.FindePrefixMenue("VP8", "1")); }
};

// A cast to a reference throws std::bad_cast if another form turns up, so a wrong dialog cannot be
// used by mistake.
TPrefAuswahl &alsAuswahl(TqvForm &f)
{
    return dynamic_cast<TPrefAuswahl &>(f);
}

// The event goes straight to w, so the caller decides whether a label or the background of its row
// is hit.
void maus(QWidget *w, QEvent::Type typ)
{
    QMouseEvent e(typ, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Keys are sent to Edit1, from where they move the mark in the list.
void taste(TPrefAuswahl &f, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(f.Edit1, &e);
}

QString zelle(TqvPanel *zeile, int c)
{
    auto *l = zeile->findChild<QLabel *>(QStringLiteral("spalte%1").arg(c));
    return l ? l->text() : QStringLiteral("<none>");
}

// A stored DXCC that leads to an entry settles the choice: the call returns true and the dialog
// stays away.
TEST_F(PrefixAuswahlTest, MatchingEntityShowsNoDialog)
{
    ModalAnswer antwort([](TqvForm &) { ADD_FAILURE() << "dialog shown"; });
    struct Fall
    {
        const char *dxcc, *tag, *erwartet;
    } faelle[] = {
        // The sub-entity whose own DXCC it is.
        {"VP8G", "15.06.2024", "South Georgia Island"},
        // The sub-entity whose DXCC on that day is it (a dated redirection).
        {"VP8H", "01.01.1990", "South Shetland Islands"},
    };
    for (const auto &f : faelle) {
        // A new object for each case, because the choice moves the current record.
        TdbPrefix p(ePrefix, eTreiberSQLite);
        aufVP8(p);
        EXPECT_TRUE(p.WaehleUnterDXCC("VP8XY", "Name", "QTH", f.dxcc, tag(f.tag))) << f.dxcc;
        EXPECT_EQ(p.Country(), QString::fromLatin1(f.erwartet)) << f.dxcc;
    }
    EXPECT_EQ(antwort.calls, 0);
}

// With GlobPrefixMenue off, the entry "-" is taken, or "1" where there is none. Both cases start
// on "2", so staying put would not pass for the default.
TEST_F(PrefixAuswahlTest, DefaultsWithoutTheChoice)
{
    oPrefix->GlobPrefixMenue = false;
    ModalAnswer antwort([](TqvForm &) { ADD_FAILURE() << "dialog shown"; });
    struct Fall
    {
        const char *prefix, *menue, *dxcc;
    } faelle[] = {
        {"VP8", "2", "VP8"}, // "-" first
        {"3Y", "2", "3Y/B"}, // no "-": "1"
    };
    for (const auto &f : faelle) {
        TdbPrefix p(ePrefix, eTreiberSQLite);
        ASSERT_TRUE(p.FindePrefixMenue(f.prefix, f.menue));
        // No stored DXCC matches: the default entry, and no choice was made.
        EXPECT_FALSE(p.WaehleUnterDXCC("", "", "", "ZZ", tag("15.06.2024"))) << f.prefix;
        EXPECT_EQ(p.DXCC(), QString::fromLatin1(f.dxcc)) << f.prefix;
    }
    EXPECT_EQ(antwort.calls, 0);
}

TEST_F(PrefixAuswahlTest, FormListsEntriesWithExpiredMarked)
{
    QStringList gesehen;
    ModalAnswer antwort([&](TqvForm &form) {
        TPrefAuswahl &f = alsAuswahl(form);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Auswahl DXCC"));
        EXPECT_EQ(f.lQSO1->text(), QStringLiteral("VP8XY  15.06.2024"));
        EXPECT_EQ(f.lQSO2->text(), QStringLiteral("Name  QTH"));
        // With a call sign given, ltext1 is shown; without one it is hidden, as the arrow key test
        // checks.
        EXPECT_TRUE(f.ltext3->isHidden());
        EXPECT_FALSE(f.ltext1->isHidden());
        EXPECT_FALSE(f.btnEndevx4->isEnabled());
        EXPECT_EQ(f.btnEndevx4->text(), QStringLiteral("&Übernehmen"));
        // Header and the four sub-entities 1 to 4; "-" is not listed.
        ASSERT_TRUE(f.panelUG[1]);
        EXPECT_EQ(zelle(f.panelUG[1], 5), QStringLiteral("Bemerkung"));
        for (int n = 2; n <= 5; ++n) {
            ASSERT_TRUE(f.panelUG[size_t(n)]) << n;
            // Number, prefix and remark of a row. VP8O has no remark of its own, so its cell holds
            // just the mark for an expired entry.
            gesehen << zelle(f.panelUG[size_t(n)], 0) + "|" + zelle(f.panelUG[size_t(n)], 1) + "|" +
                           zelle(f.panelUG[size_t(n)], 5);
        }
        EXPECT_FALSE(f.panelUG[6]);
        // Marks a row for the picture. The cancel below still follows, so the checks after the
        // dialog hold with or without it.
        if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR")) {
            taste(f, Qt::Key_Down);
            f.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                          QStringLiteral("/prefixauswahl.png"));
        }
        f.btnabbruchvx4->click();
    });
    TdbPrefix p(ePrefix, eTreiberSQLite);
    aufVP8(p);
    EXPECT_FALSE(p.WaehleUnterDXCC("VP8XY", "Name", "QTH", "", tag("15.06.2024")));
    EXPECT_EQ(antwort.calls, 1);
    // Collected inside the callback and compared here, after the dialog has closed.
    EXPECT_EQ(gesehen, (QStringList{" 1|VP8|", " 2|VP8G|KEP", " 3|VP8O|  (deleted)", " 4|VP8S|"}));
    // Cancel: the default entry.
    EXPECT_EQ(p.Menue(), QStringLiteral("-"));
    EXPECT_TRUE(oPrefix->GlobPrefixMenue);
}

// markierterSlot gives the slot in panelUG, 0 for no mark. The rows are slots 2 to 5, and the
// header is left out when the mark wraps.
TEST_F(PrefixAuswahlTest, ArrowKeysWrapAndEscapeCancels)
{
    QList<int> markiert;
    ModalAnswer antwort([&](TqvForm &form) {
        TPrefAuswahl &f = alsAuswahl(form);
        EXPECT_EQ(f.markierterSlot(), 0);
        for (int k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                      Qt::Key_Up, Qt::Key_Up}) {
            taste(f, k);
            markiert << f.markierterSlot();
        }
        EXPECT_TRUE(f.btnEndevx4->isEnabled());
        // Slot 4 is marked at this point, yet Escape drops it and the default entry is taken.
        taste(f, Qt::Key_Escape);
    });
    TdbPrefix p(ePrefix, eTreiberSQLite);
    aufVP8(p);
    EXPECT_FALSE(p.WaehleUnterDXCC("", "", "", "", tag("15.06.2024")));
    // Down from none: the first; down from the last: the first; up from the first: the last.
    EXPECT_EQ(markiert, (QList<int>{2, 3, 4, 5, 2, 5, 4}));
    EXPECT_EQ(p.Menue(), QStringLiteral("-"));

    // Without a row marked, up marks the last one.
    markiert.clear();
    ModalAnswer hoch([&](TqvForm &form) {
        TPrefAuswahl &f = alsAuswahl(form);
        EXPECT_TRUE(f.ltext1->isHidden());
        EXPECT_EQ(f.lQSO1->text(), QStringLiteral("VP8"));
        taste(f, Qt::Key_Up);
        markiert << f.markierterSlot();
        f.btnabbruchvx4->click();
    });
    // The cancelled choice left the object on "-", so it has to be put back on "1" first.
    aufVP8(p);
    p.WaehleUnterDXCC("", "", "", "", tag("15.06.2024"));
    EXPECT_EQ(markiert, QList<int>{5});
}

// Three ways to choose, each through FindePrefix. Slot 3 is VP8G, up from no mark reaches slot 5,
// VP8S, and slot 2 is VP8.
TEST_F(PrefixAuswahlTest, ChosenEntryThroughTheLookUp)
{
    struct Fall
    {
        const char *name;
        std::function<void(TPrefAuswahl &)> waehle;
        const char *dxcc;
    } faelle[] = {
        {"double click on a label",
         [](TPrefAuswahl &f) {
             // The double click alone chooses and ends the dialog; no click on OK follows.
             maus(f.panelUG[3]->findChild<QLabel *>("spalte4"), QEvent::MouseButtonDblClick);
         },
         "VP8G"},
        {"arrow and OK",
         [](TPrefAuswahl &f) {
             taste(f, Qt::Key_Up);
             f.btnEndevx4->click();
         },
         "VP8S"},
        {"click on a row and OK",
         [](TPrefAuswahl &f) {
             // A single press just marks the row, so OK is needed to choose it.
             maus(f.panelUG[2], QEvent::MouseButtonPress);
             f.btnEndevx4->click();
         },
         "VP8"},
    };
    for (const auto &fall : faelle) {
        ModalAnswer antwort([&](TqvForm &form) { fall.waehle(alsAuswahl(form)); });
        TdbPrefix p(ePrefix, eTreiberSQLite);
        // Starts as false, so true afterwards was set by the look-up.
        bool mm = false;
        ASSERT_EQ(p.FindePrefix("VP8ABC", tag("15.06.2024"), nullptr, mm), 0) << fall.name;
        EXPECT_EQ(antwort.calls, 1) << fall.name;
        EXPECT_FALSE(antwort.leftOpen) << fall.name;
        EXPECT_TRUE(mm) << fall.name;
        EXPECT_EQ(p.DXCC(), QString::fromLatin1(fall.dxcc)) << fall.name;
        EXPECT_EQ(p.Prefix(), QStringLiteral("VP8")) << fall.name;
    }
    // The expired entry was chosen on purpose, but its record is outside its days.
    ModalAnswer antwort(
        [](TqvForm &form) { maus(alsAuswahl(form).panelUG[4], QEvent::MouseButtonDblClick); });
    TdbPrefix p(ePrefix, eTreiberSQLite);
    // Slot 4 is VP8O, the entry marked as deleted; the result is 2 where the entries above gave 0.
    EXPECT_EQ(p.FindePrefix("VP8ABC", tag("15.06.2024")), 2);
}

TEST_F(PrefixAuswahlTest, HeaderRowChoosesNothing)
{
    bool offen = false;
    ModalAnswer antwort([&](TqvForm &form) {
        TPrefAuswahl &f = alsAuswahl(form);
        // Its captions take no click.
        maus(f.panelUG[1]->findChild<QLabel *>("spalte0"), QEvent::MouseButtonPress);
        EXPECT_EQ(f.markierterSlot(), 0);
        EXPECT_FALSE(f.btnEndevx4->isEnabled());
        // Its background marks it and enables OK, which then chooses nothing.
        maus(f.panelUG[1], QEvent::MouseButtonDblClick);
        EXPECT_EQ(f.markierterSlot(), 1);
        EXPECT_TRUE(f.btnEndevx4->isEnabled());
        f.btnEndevx4->click();
        // Taken while the dialog is open: OK on the header has neither closed it nor set a result.
        // The cancel that follows is what ends it.
        offen = f.isVisible() && f.ModalResult() == 0 && !f.ErgebnisPref;
        f.btnabbruchvx4->click();
    });
    TdbPrefix p(ePrefix, eTreiberSQLite);
    aufVP8(p);
    EXPECT_FALSE(p.WaehleUnterDXCC("", "", "", "", tag("15.06.2024")));
    EXPECT_TRUE(offen);
}

} // namespace

} // namespace prefixauswahl_test
