// The label-stock screen as picker and as editor of own stocks, driven by control name.
#include "label/formats/etikkarte_fixture.h"

#include "label/formats/EtikettenKatalog.h"
#include "label/manage/LabelEtikettenEingForm.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"
#include "support/volldisk.h"

#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <limits>

namespace etikettenform_test {

using namespace qdtest;

namespace {

// Gives each test three catalogue stocks of two brands and one own stock. The screen runs modally,
// so a test passes its clicks and checks as a callback to hole (picker) or editor, and ModalAnswer
// runs it while the call is still blocked. What was really stored is read afterwards with
// eigene(), apart from what the screen shows.
class EtikettenFormTest : public EtikKarteTest
{
protected:
    // stock takes the width before the height, then labels per row, labels per column and the two
    // pitches. "Mein Bogen" is stored as 6, 4, 3, 6, 7, 4.5, so it is 6 wide and 4 high, and
    // eigene() lists it as "Mein Bogen:4 x 6:2". Many expectations below rest on these numbers.
    void SetUp() override
    {
        EtikKarteTest::SetUp();
        stock(eLabelEtiketten, "Avery", "Avery L7163", 9.91, 3.81, 2, 7, 10.16, 3.81, kBlattA4,
              0.465, 1.515);
        stock(eLabelEtiketten, "Avery", "Avery L7160", 6.35, 3.81, 3, 7, 6.6, 3.81, kBlattA4, 0.725,
              1.515);
        stock(eLabelEtiketten, "Zweckform", "Zweckform 3490", 7, 3.6, 3, 8, 7, 3.6, kBlattA4, 0,
              0.45);
        stock(eLabelEtikettenEig, "Eigene", "Mein Bogen", 6, 4, 3, 6, 7, 4.5, kBlattA4, 0.5, 1);
    }

    // Runs the screen; action gets the stock form, every other form shown (messages) is
    // closed and its labels noted.
    bool hole(QString &key, const std::function<void(TLabelEtikettenEingFormVx4 &)> &action)
    {
        // Must exist before the modal call below. The callback is entered for each form shown, so
        // a message raised by a click inside action comes back here and takes the lower branch.
        // Action has to close the stock form itself, by a button.
        ModalAnswer antwort([&](TqvForm &f) {
            if (auto *s = qobject_cast<TLabelEtikettenEingFormVx4 *>(&f)) {
                action(*s);
                return;
            }
            QString text;
            for (auto *l : f.findChildren<QLabel *>())
                text += l->text() + QLatin1Char('|');
            // One entry per form, its labels joined with '|', so the size of the list is the
            // number of messages shown. The list is not cleared here: it adds up over several
            // calls in one test.
            meldungenGezeigt << text;
            f.close();
        });
        // True means a stock was taken and key now refers to it; on cancel the answer is false and
        // key keeps its value.
        return oLabelFkt->HoleEtiketteGruppeName(key);
    }
    // Same screen without a key to hand back. Messages are closed here without being noted, so a
    // test that counts them uses hole or a ModalAnswer of its own.
    void editor(const std::function<void(TLabelEtikettenEingFormVx4 &)> &action)
    {
        ModalAnswer antwort([&](TqvForm &f) {
            if (auto *s = qobject_cast<TLabelEtikettenEingFormVx4 *>(&f))
                action(*s);
            else
                f.close();
        });
        oLabelFkt->ZeigeEditEtiketten(false, nullptr, QString(), QString());
        EXPECT_FALSE(antwort.leftOpen);
    }

    // Delivers the focus-out event directly, so the field's leave handling has run when this
    // returns, although the real focus does not move and the window need not be active.
    static void verlasse(QWidget *w)
    {
        QFocusEvent ev(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &ev);
    }
    // Replaces the whole content and then leaves the field. Tests about what happens while the
    // cursor is still in a field call setText or send keys instead.
    static void tippe(TqvEdit *e, const QString &text)
    {
        e->setText(text);
        verlasse(e);
    }
    // With an empty n the brand's own node is answered, else the child of that name below brand g.
    // Null if either is missing.
    static QTreeWidgetItem *knoten(QTreeWidget *t, const QString &g, const QString &n)
    {
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            if (t->topLevelItem(i)->text(0) == g) {
                if (n.isEmpty())
                    return t->topLevelItem(i);
                for (int j = 0; j < t->topLevelItem(i)->childCount(); ++j)
                    if (t->topLevelItem(i)->child(j)->text(0) == n)
                        return t->topLevelItem(i)->child(j);
            }
        return nullptr;
    }
    // The ASSERT leaves this helper alone, not the calling test: after a missing node the caller
    // goes on with the previous selection, and the failure is recorded. Selecting makes the screen
    // show the stock, as a click in the tree would.
    static void waehle(TLabelEtikettenEingFormVx4 &f, const QString &g, const QString &n)
    {
        QTreeWidgetItem *k = knoten(f.eMarken, g, n);
        ASSERT_TRUE(k) << qPrintable(g + "/" + n);
        f.eMarken->setCurrentItem(k);
    }
    // The own stocks as "name:height x width:format".
    static QStringList eigene()
    {
        QStringList r;
        // A table object of its own, opened at the time of the call, so the list shows stored rows
        // and not values pending in the screen. The expected lists in the tests are in name order.
        TdbEtikKarte t(eLabelEtikettenEig, eTreiberSQLite);
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
            r << QStringLiteral("%1:%2 x %3:%4")
                     .arg(t.Name())
                     .arg(t.Hoehe())
                     .arg(t.Breite())
                     .arg(t.FormatBlatt());
        return r;
    }
    // The value a number field shows, whatever decimal separator it writes.
    static double zahl(TqvEdit *e) { return double(TqvEdit::LeseDezimal(e->text())); }
    // Asks whether the widget would show with its window, so a hidden parent between the two
    // counts as well, while the window's own state does not matter.
    static bool sichtbar(QWidget *w) { return w->isVisibleTo(w->window()); }

    QStringList meldungenGezeigt;
};

TEST_F(EtikettenFormTest, PickerOnANameLongerThanItsFieldShowsTheStockWithoutANode)
{
    // The stored name keeps 20 characters: the stock is found by them, but no node carries the
    // full name.
    stock(eLabelEtiketten, "Avery", "Avery Sonderformat XL 2026", 5.5, 2.5, 2, 7, 5.5, 2.5,
          kBlattA4, 0.5, 1);
    // The key carries the full name, while the stored row ends after "Avery Sonderformat X", which
    // is 20 characters. A tree lookup by the full name therefore finds nothing, and the fields
    // have to be filled from the table.
    QString key = EtikKarteSchluessel("Avery", "Avery Sonderformat XL 2026");
    // The checks sit in the callback and would be skipped without a word if the screen did not
    // open; the flag turns that into a failure.
    bool gesehen = false;
    hole(key, [&](TLabelEtikettenEingFormVx4 &f) {
        gesehen = true;
        EXPECT_EQ(f.eMarken->currentItem(), nullptr);
        EXPECT_DOUBLE_EQ(zahl(f.eBreite), 5.5);
        EXPECT_TRUE(sichtbar(f.panelwerte));
        f.btnabbruchvx4->click();
    });
    EXPECT_TRUE(gesehen);
}

TEST_F(EtikettenFormTest, PickerOnACatalogueKeySelectsItAndShowsItReadOnly)
{
    QString key = EtikKarteSchluessel("Avery", "Avery L7163");
    const QString vorher = key;
    bool gesehen = false;
    EXPECT_TRUE(hole(key, [&](TLabelEtikettenEingFormVx4 &f) {
        gesehen = true;
        // An ASSERT in the callback returns from the callback alone, so the pointer is protected
        // in the lines below but the test itself continues after hole.
        QTreeWidgetItem *k = f.eMarken->currentItem();
        ASSERT_TRUE(k);
        EXPECT_EQ(k->text(0), QStringLiteral("Avery L7163"));
        EXPECT_EQ(k->parent()->text(0), QStringLiteral("Avery"));
        EXPECT_EQ(f.eName->text(), QStringLiteral("Avery L7163"));
        EXPECT_DOUBLE_EQ(zahl(f.eBreite), 9.91);
        // The stock was stored with 2 per row and 7 per column: eAnzZeile shows the 2 and
        // eAnzSpalte the 7. Swapping the two fields would turn the sheet's layout round.
        EXPECT_EQ(f.eAnzSpalte->text(), QStringLiteral("7"));
        EXPECT_EQ(f.eAnzZeile->text(), QStringLiteral("2"));
        EXPECT_EQ(f.eFormatBlatt->currentIndex(), int(kBlattA4));
        for (QWidget *w : std::initializer_list<QWidget *>{f.eName, f.eBreite, f.eHoeheADM,
                                                           f.eFormatBlatt, f.eAnzZeile})
            EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
        // A catalogue stock can be neither changed nor deleted, but a new own stock can be started
        // from it.
        EXPECT_FALSE(f.btnAendernVx4->isEnabled());
        EXPECT_FALSE(f.btnLoeschenvx4->isEnabled());
        EXPECT_TRUE(f.btnNeuvx4->isEnabled());
        EXPECT_TRUE(sichtbar(f.EtiketteUntergrund));
        EXPECT_TRUE(sichtbar(f.panelwerte));
        EXPECT_TRUE(sichtbar(f.btnUebernehmenvx4));
        // The thumbnail has the proportions of an A4 sheet.
        EXPECT_TRUE(sichtbar(f.Blatt));
        // 29.7 / 21 is about 1.414. The box has whole pixels, so the ratio can miss it slightly:
        // 141 by 100 gives 1.41, well within 0.02.
        EXPECT_NEAR(double(f.BlattBox->height()) / f.BlattBox->width(), 29.7 / 21, 0.02);
        // Another stock is taken.
        waehle(f, "Zweckform", "Zweckform 3490");
        f.btnUebernehmenvx4->click();
    }));
    EXPECT_TRUE(gesehen);
    EXPECT_EQ(key, EtikKarteSchluessel("Zweckform", "Zweckform 3490"));

    // Cancel leaves the reference alone.
    key = vorher;
    EXPECT_FALSE(hole(key, [](TLabelEtikettenEingFormVx4 &f) { f.btnabbruchvx4->click(); }));
    EXPECT_EQ(key, vorher);
}

TEST_F(EtikettenFormTest, EditorStartsWithoutSelectionAndABrandHidesTheDetails)
{
    bool gesehen = false;
    editor([&](TLabelEtikettenEingFormVx4 &f) {
        gesehen = true;
        EXPECT_FALSE(f.eMarken->currentItem());
        EXPECT_FALSE(sichtbar(f.EtiketteUntergrund));
        EXPECT_FALSE(sichtbar(f.panelwerte));
        EXPECT_FALSE(sichtbar(f.btnUebernehmenvx4));
        EXPECT_EQ(f.btnabbruchvx4->text(), QStringLiteral("&Schließen"));
        // Brands, then the own group last.
        ASSERT_EQ(f.eMarken->topLevelItemCount(), 3);
        // SetUp stored the brands Avery and Zweckform, which with the own group makes the three
        // nodes; alphabetical order would have put "Eigene" between them.
        EXPECT_EQ(f.eMarken->topLevelItem(2)->text(0), QStringLiteral("Eigene"));

        waehle(f, "Eigene", "Mein Bogen");
        EXPECT_TRUE(sichtbar(f.panelwerte));
        EXPECT_TRUE(f.btnAendernVx4->isEnabled());
        EXPECT_TRUE(f.btnLoeschenvx4->isEnabled());
        // Chosen after an own stock was on show, so the checks below prove that the details are
        // hidden again and not just still hidden from the start.
        waehle(f, "Avery", "");
        EXPECT_TRUE(f.aktName().isEmpty());
        EXPECT_FALSE(sichtbar(f.EtiketteUntergrund));
        EXPECT_FALSE(sichtbar(f.panelwerte));
        EXPECT_FALSE(f.btnUebernehmenvx4->isEnabled());
        f.btnabbruchvx4->click();
    });
    EXPECT_TRUE(gesehen);
}

TEST_F(EtikettenFormTest, NewStockGetsTheDefaultsAndIsSavedUnderEigene)
{
    editor([&](TLabelEtikettenEingFormVx4 &f) {
        // A stock of other dimensions (6.35 x 3.81) is shown first, so the 10 x 5 expected below
        // can't be values left over from it.
        waehle(f, "Avery", "Avery L7160");
        f.btnNeuvx4->click();
        EXPECT_EQ(f.aktMode(), eLabelEtikettenResetNeu);
        EXPECT_TRUE(f.eName->isEnabled());
        EXPECT_DOUBLE_EQ(zahl(f.eHoeheADM), 5.00);
        EXPECT_DOUBLE_EQ(zahl(f.eBreite), 10.00);
        EXPECT_EQ(f.eFormatBlatt->currentIndex(), int(kBlattA4));
        // There is no name yet, so there is nothing to save under; typing one enables the button
        // and moves the mode from ResetNeu to ChangedNeu.
        EXPECT_FALSE(f.btnSpeichernvx4->isEnabled());

        tippe(f.eName, QStringLiteral("Test"));
        EXPECT_EQ(f.aktMode(), eLabelEtikettenChangedNeu);
        EXPECT_EQ(f.aktGruppe(), QStringLiteral("Eigene"));
        // The pitches follow the label size.
        EXPECT_DOUBLE_EQ(zahl(f.eHorizAbstand), 10.00);
        // The pitches were not typed: horizontal 10.00 equals the default width and vertical 5.00
        // the default height, so the labels lie edge to edge.
        EXPECT_DOUBLE_EQ(zahl(f.eVertAbstand), 5.00);
        EXPECT_TRUE(f.btnSpeichernvx4->isEnabled());

        f.btnSpeichernvx4->click();
        EXPECT_EQ(f.aktMode(), eLabelEtikettenAnzeigen);
        QTreeWidgetItem *k = f.eMarken->currentItem();
        ASSERT_TRUE(k);
        EXPECT_EQ(k->text(0), QStringLiteral("Test"));
        EXPECT_EQ(k->parent()->text(0), QStringLiteral("Eigene"));
        EXPECT_FALSE(f.eName->isEnabled());
        EXPECT_TRUE(f.btnAendernVx4->isEnabled());
        f.btnabbruchvx4->click();
    });
    EXPECT_EQ(eigene(), (QStringList{"Mein Bogen:4 x 6:2", "Test:5 x 10:2"}));
}

TEST_F(EtikettenFormTest, ZeroHeightMakesSaveDoNothing)
{
    editor([&](TLabelEtikettenEingFormVx4 &f) {
        waehle(f, "Avery", "Avery L7160");
        f.btnNeuvx4->click();
        tippe(f.eName, QStringLiteral("Flach"));
        tippe(f.eHoeheADM, QStringLiteral("0"));
        EXPECT_EQ(f.aktMode(), eLabelEtikettenChangedNeu);
        // With a height of 0 the click stores nothing and leaves mode and input as they are, so
        // the user can correct the value.
        f.btnSpeichernvx4->click();
        EXPECT_EQ(f.aktMode(), eLabelEtikettenChangedNeu);
        EXPECT_EQ(f.eName->text(), QStringLiteral("Flach"));
        // Closing asks whether to save; no leaves the table as it was.
        auto frage = qdlabel::LabelFrage().scoped([](const QString &, bool) { return false; });
        f.btnabbruchvx4->click();
    });
    EXPECT_EQ(eigene(), QStringList{"Mein Bogen:4 x 6:2"});
}

TEST_F(EtikettenFormTest, OneLabelPerRowSetsTheHorizontalPitchToTheWidth)
{
    editor([&](TLabelEtikettenEingFormVx4 &f) {
        waehle(f, "Eigene", "Mein Bogen");
        f.btnAendernVx4->click();
        EXPECT_EQ(f.aktMode(), eLabelEtikettenResetAendern);
        // A pitch of 9 on a 6 wide label with 3 per row is a valid gap and stays as typed. It also
        // differs from both the stored 7 and the width, so the correction to 6 below is seen to
        // happen.
        tippe(f.eHorizAbstand, QStringLiteral("9"));
        EXPECT_EQ(f.aktMode(), eLabelEtikettenChangedAendern);
        EXPECT_EQ(f.eHorizAbstand->text(), QStringLiteral("9"));
        // Typing the count corrects at once, without leaving the field.
        f.eAnzZeile->setText(QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(zahl(f.eHorizAbstand), 6.00);
        EXPECT_EQ(f.aktMode(), eLabelEtikettenChangedAendern);
        f.btnSpeichernvx4->click();
        EXPECT_EQ(f.aktMode(), eLabelEtikettenAnzeigen);
        f.btnabbruchvx4->click();
    });
    TdbEtikKarte t(eLabelEtikettenEig, eTreiberSQLite);
    ASSERT_TRUE(t.FindeGruppeName("Eigene", "Mein Bogen"));
    // Read back from the table: the corrected pitch has to reach the stored row, not just the
    // field.
    EXPECT_EQ(t.AnzHoriz(), 1);
    EXPECT_DOUBLE_EQ(t.hAbstand(), 6);
}

TEST_F(EtikettenFormTest, SavingOntoAnExistingOwnStockAsksFirst)
{
    stock(eLabelEtikettenEig, "Eigene", "Zweiter", 5, 2, 1, 1, 5, 2, kBlattA4);
    QStringList fragen;
    bool antwort = false;
    // Answers through the captured variable, so one handler can say yes to the overwrite question
    // and no to the later question on closing.
    auto frage = qdlabel::LabelFrage().scoped([&](const QString &t, bool) {
        fragen << t;
        return antwort;
    });
    // The table is not reset between cases, so their order counts. The two "no" cases leave both
    // stocks for the next one. "rename, yes" needs "Zweiter" and uses it up: its width 5 and the
    // typed height 3 become "Mein Bogen:3 x 5:2". "new, yes" then overwrites that with the
    // defaults, 5 x 10.
    struct Fall
    {
        const char *was;
        bool neu; // "Neu", else "Ändern" of "Zweiter" renamed
        bool ja;
        QStringList danach;
    } faelle[] = {
        {"new, no", true, false, {"Mein Bogen:4 x 6:2", "Zweiter:2 x 5:2"}},
        {"rename, no", false, false, {"Mein Bogen:4 x 6:2", "Zweiter:2 x 5:2"}},
        {"rename, yes", false, true, {"Mein Bogen:3 x 5:2"}},
        {"new, yes", true, true, {"Mein Bogen:5 x 10:2"}},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.was);
        fragen.clear();
        antwort = fall.ja;
        editor([&](TLabelEtikettenEingFormVx4 &f) {
            if (fall.neu) {
                waehle(f, "Avery", "Avery L7160");
                f.btnNeuvx4->click();
            } else {
                waehle(f, "Eigene", "Zweiter");
                f.btnAendernVx4->click();
                tippe(f.eHoeheADM, QStringLiteral("3"));
            }
            tippe(f.eName, QStringLiteral("Mein Bogen"));
            f.btnSpeichernvx4->click();
            // Checked before the screen is closed, as closing with unsaved input asks again and
            // would add a second entry. It also guards the access to fragen[0].
            ASSERT_EQ(fragen.size(), 1);
            EXPECT_TRUE(fragen[0].contains(QStringLiteral("„Mein Bogen“")))
                << qPrintable(fragen[0]);
            // After a no the screen stays in the changing mode it was in, new or edit, with the
            // input still there to save under another name.
            EXPECT_EQ(f.aktMode(), fall.ja ? eLabelEtikettenAnzeigen
                                           : (fall.neu ? eLabelEtikettenChangedNeu
                                                       : eLabelEtikettenChangedAendern));
            if (fall.ja) {
                ASSERT_TRUE(f.eMarken->currentItem());
                EXPECT_EQ(f.eMarken->currentItem()->text(0), QStringLiteral("Mein Bogen"));
            }
            antwort = false; // the close question: leave unsaved
            f.btnabbruchvx4->click();
        });
        EXPECT_EQ(eigene(), fall.danach);
    }
}

// The stock screen on a disk that fails from a chosen write of the database file on (its
// commits); in place before the tables open.
class EtikettenPlatte : public EtikettenFormTest
{
protected:
    // A member is constructed with the fixture, ahead of SetUp, where the stocks are written.
    // Created inside SetUp after the base call, it would come too late for tables already open.
    VollePlatte platte;
};

// "Zweiter" renamed to the own stock "Mein Bogen" while the disk fails from each write after the
// overwrite question (yes) on, until a message is shown: nothing is lost, and where the written
// stock and the old one both stay, one message says so and the screen shows the written stock.
TEST_F(EtikettenPlatte, RenameOntoAnotherStockWhoseOldNameStaysSaysSoOnce)
{
    platte.stelle = VollePlatte::Stelle::Commit;
    // ab is the number of the write from which the disk fails; the largest long means no failure
    // and serves the first, counting run.
    long ab = std::numeric_limits<long>::max(), gesamt = 0;
    // Ends the fault. The write count is taken first, and as a maximum, because this runs both
    // when a message appears and after the save.
    const auto heil = [&] {
        gesamt = std::max(gesamt, platte.schreibzugriffe);
        platte.vollAb = -1;
        platte.voll = false;
    };
    auto frage = qdlabel::LabelFrage().scoped([&](const QString &t, bool) {
        // Overwrite: yes, the save's writes follow; leaving unsaved input: no.
        if (!t.contains(QStringLiteral("überschrieben")))
            return false;
        // Counting starts anew at the yes, so ab = 1 means the first write of the save itself and
        // not one made while the stocks were set up.
        platte.schreibzugriffe = 0;
        platte.vollAb = ab;
        return true;
    });
    QStringList gezeigt;
    enumLabelEtikettenEingMode modus{};
    QString knotenDanach;
    // One complete run: both own stocks are stored afresh, "Zweiter" is renamed to "Mein Bogen"
    // with height 3, and the table's content is answered. The outer variables take up what the
    // screen showed, so each run can be judged on its own.
    const auto umbenennen = [&] {
        {
            // The first row is asked for again after each delete, until none is left. The block
            // ends the table object before new stocks are stored.
            TdbEtikKarte t(eLabelEtikettenEig, eTreiberSQLite);
            while (t.Erste(1, eDBLimit1))
                EXPECT_TRUE(t.Loesche());
        }
        stock(eLabelEtikettenEig, "Eigene", "Mein Bogen", 6, 4, 3, 6, 7, 4.5, kBlattA4, 0.5, 1);
        stock(eLabelEtikettenEig, "Eigene", "Zweiter", 5, 2, 1, 1, 5, 2, kBlattA4);
        gezeigt.clear();
        meldungen.clear();
        ModalAnswer antwort([&](TqvForm &f) {
            auto *s = qobject_cast<TLabelEtikettenEingFormVx4 *>(&f);
            if (!s) {
                // The disk is sound again as soon as a message appears, so what the screen does
                // after it is closed, such as reloading the tree, is not disturbed.
                heil();
                QString text;
                for (auto *l : f.findChildren<QLabel *>())
                    text += l->text() + QLatin1Char('|');
                gezeigt << text;
                f.close();
                return;
            }
            waehle(*s, "Eigene", "Zweiter");
            s->btnAendernVx4->click();
            tippe(s->eHoeheADM, QStringLiteral("3"));
            tippe(s->eName, QStringLiteral("Mein Bogen"));
            s->btnSpeichernvx4->click();
            // Covers the runs without a message. Mode, node and the table read at the end have to
            // come from a working disk.
            heil();
            modus = s->aktMode();
            knotenDanach = s->eMarken->currentItem() ? s->eMarken->currentItem()->text(0) : "";
            s->btnabbruchvx4->click();
        });
        oLabelFkt->ZeigeEditEtiketten(false, nullptr, QString(), QString());
        return eigene();
    };
    // The possible ends of a run: nothing written; written and the old stock deleted; written but
    // the old stock still there. In the last case "Mein Bogen" already has Zweiter's width 5 and
    // the new height 3, beside an unchanged "Zweiter".
    const QStringList alt{"Mein Bogen:4 x 6:2", "Zweiter:2 x 5:2"}, umbenannt{"Mein Bogen:3 x 5:2"},
        beideDa{"Mein Bogen:3 x 5:2", "Zweiter:2 x 5:2"};
    // The writes of the whole save on a sound disk.
    ASSERT_EQ(umbenennen(), umbenannt);
    // Copied, because heil goes on updating gesamt in the failing runs and the loop needs a fixed
    // end.
    const long writes = gesamt;
    // With a single write there would be no point between storing the new stock and deleting the
    // old one, and the case under test could not arise.
    ASSERT_GT(writes, 1);
    int beide = 0;
    for (ab = 1; ab <= writes; ++ab) {
        SCOPED_TRACE(ab);
        const QStringList danach = umbenennen();
        if (danach == alt || danach == umbenannt)
            continue; // nothing written, or the old stock went as well
        ASSERT_EQ(danach, beideDa) << qPrintable(gezeigt.join('\n'));
        ++beide;
        ASSERT_EQ(gezeigt.size(), 1) << qPrintable(gezeigt.join('\n'));
        // A message may come as a form (gezeigt) or through the fixture's list (meldungen). One in
        // the first and none in the second makes it exactly one in all.
        EXPECT_TRUE(meldungen.isEmpty()) << qPrintable(meldungen.join('\n'));
        for (const char *teil :
             {"als „Mein Bogen“ gespeichert", "„Zweiter“ konnte aber nicht gelöscht",
              "(der Datenträger ist voll)", "Beide"})
            EXPECT_TRUE(gezeigt[0].contains(QString::fromUtf8(teil))) << qPrintable(gezeigt[0]);
        EXPECT_EQ(modus, eLabelEtikettenAnzeigen);
        EXPECT_EQ(knotenDanach, QStringLiteral("Mein Bogen"));
    }
    // Without this the test would pass even if each run took the continue above and no message had
    // been checked.
    EXPECT_GT(beide, 0);
}

// Lines of the catalogue file that are no stock are named when the screen opens, once.
TEST_F(EtikettenFormTest, CatalogueLinesThatBecomeNoStockAreNamedOnce)
{
    const QString arbeit = QDir::currentPath();
    // The screen finds the catalogue file by its bare name in the working directory. That
    // directory belongs to the whole process, so it is put back before the first ASSERT, which
    // could leave the test early.
    QDir::setCurrent(dir.path());
    dir.writeFile(QStringLiteral("Etiketten_neu.csv"),
                  "Gruppe;Name;Breite\nMarke;Typ 1;7;3.5;8;3;0.5;1;7;3.6;2;21;29.7;0;0\n"
                  "Marke;Typ 2;7\n");
    QString key;
    bool typ1 = false;
    const auto schliesse = [&](TLabelEtikettenEingFormVx4 &f) {
        typ1 = knoten(f.eMarken, QStringLiteral("Marke"), QStringLiteral("Typ 1")) != nullptr;
        f.btnabbruchvx4->click();
    };
    hole(key, schliesse);
    // The second opening must add no message. It also sets typ1 again, so the stock has to be in
    // the tree this time too.
    hole(key, schliesse);
    QDir::setCurrent(arbeit);
    EXPECT_TRUE(typ1);
    ASSERT_EQ(meldungenGezeigt.size(), 1);
    for (const char *teil : {"Etiketten_neu.csv", "Zeile 1:", "Zeile 3:"})
        EXPECT_TRUE(meldungenGezeigt[0].contains(QString::fromUtf8(teil)))
            << teil << ": " << qPrintable(meldungenGezeigt[0]);
    EXPECT_FALSE(meldungenGezeigt[0].contains(QStringLiteral("Zeile 2:")));
}

TEST_F(EtikettenFormTest, OnlyAStockThatExistsIsHandedBack)
{
    auto frage = qdlabel::LabelFrage().scoped([](const QString &, bool) { return false; });
    QString key = EtikKarteSchluessel("Avery", "Avery L7163");
    int versuche = 0;
    EXPECT_FALSE(hole(key, [&](TLabelEtikettenEingFormVx4 &f) {
        f.btnNeuvx4->click();
        tippe(f.eName, QStringLiteral("Ungespeichert"));
        // Not saved: group "Eigene" with the name shown before is no stock.
        f.btnUebernehmenvx4->click();
        // Counted right after the click: the refusal has to leave the screen open with ModalResult
        // 0, and the close button then ends it.
        ++versuche;
        EXPECT_EQ(f.ModalResult(), 0);
        EXPECT_EQ(f.aktGruppe(), QStringLiteral("Eigene"));
        f.btnabbruchvx4->click();
    }));
    EXPECT_EQ(versuche, 1);
    // The question on closing goes through LabelFrage and not through a form, so the one entry is
    // the refusal.
    ASSERT_EQ(meldungenGezeigt.size(), 1);
    EXPECT_TRUE(meldungenGezeigt[0].contains(QStringLiteral("nicht gespeichert")));
    EXPECT_EQ(key, EtikKarteSchluessel("Avery", "Avery L7163"));

    // A reference to a stock that is gone shows nothing to take either.
    key = EtikKarteSchluessel("Eigene", "Geloescht");
    // Emptied so that the count at the end is that of the second reference alone.
    meldungenGezeigt.clear();
    EXPECT_FALSE(hole(key, [&](TLabelEtikettenEingFormVx4 &f) {
        EXPECT_FALSE(f.eMarken->currentItem());
        f.btnUebernehmenvx4->click();
        EXPECT_EQ(f.ModalResult(), 0);
        f.btnabbruchvx4->click();
    }));
    EXPECT_EQ(meldungenGezeigt.size(), 1);
}

TEST_F(EtikettenFormTest, TakingWithAPendingChangeSavesOnYesAndKeepsTheOldOnNo)
{
    bool ja = true;
    QStringList fragen;
    auto frage = qdlabel::LabelFrage().scoped([&](const QString &t, bool) {
        fragen << t;
        return ja;
    });
    // Yes: the new stock is saved and taken.
    QString key = EtikKarteSchluessel("Avery", "Avery L7163");
    EXPECT_TRUE(hole(key, [&](TLabelEtikettenEingFormVx4 &f) {
        f.btnNeuvx4->click();
        tippe(f.eName, QStringLiteral("Sofort"));
        // The yes saves first and takes the result: key changes from the Avery stock to "Eigene" /
        // "Sofort", stored with the default size 5 x 10.
        f.btnUebernehmenvx4->click();
    }));
    EXPECT_EQ(fragen, QStringList{"Änderungen speichern?"});
    EXPECT_EQ(key, EtikKarteSchluessel("Eigene", "Sofort"));
    EXPECT_EQ(eigene(), (QStringList{"Mein Bogen:4 x 6:2", "Sofort:5 x 10:2"}));

    // No after "Ändern": the stock being changed, as it was stored.
    ja = false;
    key = EtikKarteSchluessel("Eigene", "Mein Bogen");
    EXPECT_TRUE(hole(key, [&](TLabelEtikettenEingFormVx4 &f) {
        f.btnAendernVx4->click();
        tippe(f.eHoeheADM, QStringLiteral("2"));
        f.btnUebernehmenvx4->click();
    }));
    // Unlike a refused new stock, a stock under change has a stored row behind it, so it can be
    // taken without the edit: the typed height 2 is dropped and 4 stays.
    EXPECT_EQ(key, EtikKarteSchluessel("Eigene", "Mein Bogen"));
    EXPECT_EQ(eigene(), (QStringList{"Mein Bogen:4 x 6:2", "Sofort:5 x 10:2"}));
}

// Esc on the screen: the questions it asks (answered by ja) and what stays in the own table.
TEST_F(EtikettenFormTest, EscAsksOnlyWhenThereIsSomethingToSave)
{
    // eingabe runs with "Mein Bogen" selected. Where was begins with "Neu" the loop has already
    // pressed that button, so the "Ändern" cases press theirs themselves; a new case must be named
    // accordingly.
    struct Fall
    {
        const char *was;
        std::function<void(TLabelEtikettenEingFormVx4 &)> eingabe;
        QStringList fragen;
        QStringList danach;
    } faelle[] = {
        {"Neu, nothing typed", [](TLabelEtikettenEingFormVx4 &) {}, {}, {"Mein Bogen:4 x 6:2"}},
        {"Neu, field left unchanged",
         [](TLabelEtikettenEingFormVx4 &f) {
             verlasse(f.eName);
             verlasse(f.eHoeheADM);
         },
         {},
         {"Mein Bogen:4 x 6:2"}},
        {"Ändern, value typed back",
         [](TLabelEtikettenEingFormVx4 &f) {
             f.btnAendernVx4->click();
             // 4 is the stored height, so the field was edited but the stock is the same as before
             // and Esc has nothing to ask.
             tippe(f.eHoeheADM, QStringLiteral("4"));
         },
         {},
         {"Mein Bogen:4 x 6:2"}},
        {"Neu, name typed",
         [](TLabelEtikettenEingFormVx4 &f) { tippe(f.eName, QStringLiteral("Esc-Bogen")); },
         {"Änderungen speichern?"},
         {"Esc-Bogen:5 x 10:2", "Mein Bogen:4 x 6:2"}},
        {"Ändern, height typed",
         [](TLabelEtikettenEingFormVx4 &f) {
             f.btnAendernVx4->click();
             tippe(f.eHoeheADM, QStringLiteral("3"));
         },
         {"Änderungen speichern?"},
         {"Mein Bogen:3 x 6:2"}},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.was);
        QStringList fragen;
        // Starts as true, so a screen that did not open fails the check below.
        bool offen = true;
        {
            ModalAnswer antwort([&](TqvForm &f) {
                if (auto *s = qobject_cast<TLabelEtikettenEingFormVx4 *>(&f)) {
                    // The active window: closing it takes the focus out of its field.
                    s->activateWindow();
                    QApplication::processEvents();
                    waehle(*s, "Eigene", "Mein Bogen");
                    if (QByteArray(fall.was).startsWith("Neu"))
                        s->btnNeuvx4->click();
                    fall.eingabe(*s);
                    // The question raised by Esc is a form too and enters this same callback
                    // again, where the part below notes its text and presses yes.
                    sendKey(*s, Qt::Key_Escape);
                    offen = s->isVisible();
                    return;
                }
                for (auto *l : f.findChildren<QLabel *>())
                    if (l->text().contains(QStringLiteral("speichern")))
                        fragen << l->text();
                // The yes button is found by its object name; a form without one, such as a plain
                // message, is just closed.
                if (auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa")))
                    ja->click();
                else
                    f.close();
            });
            oLabelFkt->ZeigeEditEtiketten(false, nullptr, QString(), QString());
        }
        EXPECT_FALSE(offen);
        EXPECT_EQ(fragen, fall.fragen);
        EXPECT_EQ(eigene(), fall.danach);
        // Back to the one own stock for the next case.
        TdbEtikKarte t(eLabelEtikettenEig, eTreiberSQLite);
        if (t.FindeGruppeName("Eigene", "Esc-Bogen")) {
            ASSERT_TRUE(t.Loesche());
        }
        // Rewritten only after a case that changed it: "Ändern, height typed" leaves 3, and a case
        // placed after it would otherwise start from the wrong stock.
        if (t.FindeGruppeName("Eigene", "Mein Bogen") && t.Hoehe() != 4) {
            t.SetHoehe(4);
            ASSERT_TRUE(t.Change());
        }
    }
}

// "Neu", a name typed with the keys, Esc with the cursor still in the field: the name counts at
// once ("Speichern" ready while typing), Esc asks, and ja saves the new stock.
// A pitch counts when its field is left; Escape pressed in the field while typing takes it as
// left: it asks, and yes stores the pitch.
TEST_F(EtikettenFormTest, EscInAPitchFieldBeingTypedAsks)
{
    QStringList fragen;
    auto frage = qdlabel::LabelFrage().scoped([&](const QString &t, bool) {
        fragen << t;
        return true;
    });
    bool offen = true;
    editor([&](TLabelEtikettenEingFormVx4 &f) {
        // Setting the focus takes effect in an active window, and the activation is handled by the
        // event loop, hence processEvents before the field is used.
        f.activateWindow();
        QApplication::processEvents();
        waehle(f, "Eigene", "Mein Bogen");
        f.btnAendernVx4->click();
        f.eVertAbstand->setFocus();
        // The typed 9 then replaces the stored 4.5 instead of being inserted into it.
        f.eVertAbstand->selectAll();
        QTest::keyClicks(f.eVertAbstand, QStringLiteral("9"));
        QTest::keyClick(f.eVertAbstand, Qt::Key_Escape);
        offen = f.isVisible();
        // Way out for the failing case, so the modal call still returns; offen keeps the result.
        if (offen)
            f.btnabbruchvx4->click();
    });
    EXPECT_FALSE(offen);
    EXPECT_EQ(fragen, QStringList{QStringLiteral("Änderungen speichern?")});
    TdbEtikKarte t(eLabelEtikettenEig, eTreiberSQLite);
    ASSERT_TRUE(t.FindeGruppeName("Eigene", "Mein Bogen"));
    EXPECT_DOUBLE_EQ(t.vAbstand(), 9);
}

TEST_F(EtikettenFormTest, ATypedNameCountsAtOnceAndEscInTheFieldAsks)
{
    QStringList fragen;
    bool speichernBereit = false, offen = true;
    QString cursorNach;
    {
        ModalAnswer antwort([&](TqvForm &f) {
            if (auto *s = qobject_cast<TLabelEtikettenEingFormVx4 *>(&f)) {
                s->activateWindow();
                QApplication::processEvents();
                waehle(*s, "Eigene", "Mein Bogen");
                s->btnNeuvx4->click();
                s->eName->setFocus();
                QTest::keyClicks(s->eName, QStringLiteral("Test7"));
                // A key typed inside the name stays where it was typed.
                s->eName->setCursorPosition(4);
                QTest::keyClicks(s->eName, QStringLiteral(" "));
                QTest::keyClick(s->eName, Qt::Key_X);
                // The cursor stood after "Test", so the blank and the x give "Test x7". A field
                // that rewrote its text on each key would move the cursor to the end and give
                // "Test7 x". The two backspaces restore "Test7".
                cursorNach = s->eName->text();
                QTest::keyClick(s->eName, Qt::Key_Backspace);
                QTest::keyClick(s->eName, Qt::Key_Backspace);
                // Read while the cursor is still in the field: the name has to count without a
                // focus change.
                speichernBereit = s->btnSpeichernvx4->isEnabled();
                QTest::keyClick(s->eName, Qt::Key_Escape);
                offen = s->isVisible();
                return;
            }
            for (auto *l : f.findChildren<QLabel *>())
                if (l->text().contains(QStringLiteral("speichern")))
                    fragen << l->text();
            if (auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa")))
                ja->click();
            else
                f.close();
        });
        oLabelFkt->ZeigeEditEtiketten(false, nullptr, QString(), QString());
    }
    EXPECT_EQ(cursorNach, QStringLiteral("Test x7"));
    EXPECT_TRUE(speichernBereit);
    EXPECT_FALSE(offen);
    EXPECT_EQ(fragen, QStringList{QStringLiteral("Änderungen speichern?")});
    EXPECT_EQ(eigene(), (QStringList{"Mein Bogen:4 x 6:2", "Test7:5 x 10:2"}));
}

// A change that cannot be saved: ja says why and keeps the screen open; nein then closes it.
TEST_F(EtikettenFormTest, EscWithAnUnsavableChangeSaysWhyOnYes)
{
    QStringList gezeigt;
    // Chooses the button for the next question. It is switched after the first Esc, so that the
    // second one can close the screen.
    bool ja = true;
    bool offen = false;
    ModalAnswer antwort([&](TqvForm &f) {
        if (auto *s = qobject_cast<TLabelEtikettenEingFormVx4 *>(&f)) {
            waehle(*s, "Eigene", "Mein Bogen");
            s->btnNeuvx4->click();
            // A height without a name: enough of a change to be asked about, but not something
            // that can be saved.
            tippe(s->eHoeheADM, QStringLiteral("3"));
            sendKey(*s, Qt::Key_Escape);
            offen = s->isVisible();
            ja = false;
            sendKey(*s, Qt::Key_Escape);
            return;
        }
        QString text;
        for (auto *l : f.findChildren<QLabel *>())
            text += l->text() + QLatin1Char('|');
        gezeigt << text;
        if (auto *b = f.findChild<QAbstractButton *>(ja ? "BitBtnJa" : "BitBtnNein"))
            b->click();
        else
            f.close();
    });
    oLabelFkt->ZeigeEditEtiketten(false, nullptr, QString(), QString());
    EXPECT_TRUE(offen);
    // Question, reason, question: the first Esc gives two forms, as yes fails for want of a name,
    // and the second gives one, answered with no.
    ASSERT_EQ(gezeigt.size(), 3) << qPrintable(gezeigt.join('\n'));
    EXPECT_TRUE(gezeigt[0].contains(QStringLiteral("Änderungen speichern?")));
    EXPECT_TRUE(gezeigt[1].contains(QStringLiteral("Namen"))) << qPrintable(gezeigt[1]);
    EXPECT_TRUE(gezeigt[2].contains(QStringLiteral("Änderungen speichern?")));
    EXPECT_EQ(eigene(), QStringList{"Mein Bogen:4 x 6:2"});
}

TEST_F(EtikettenFormTest, DeletingTheLastOwnStockLeavesNothingSelected)
{
    editor([&](TLabelEtikettenEingFormVx4 &f) {
        waehle(f, "Eigene", "Mein Bogen");
        f.btnLoeschenvx4->click();
        EXPECT_TRUE(f.aktName().isEmpty());
        EXPECT_FALSE(sichtbar(f.panelwerte));
        // The lookup is null whether the group node stays empty or goes as well, so the test does
        // not fix which.
        EXPECT_EQ(knoten(f.eMarken, "Eigene", "Mein Bogen"), nullptr);
        f.btnabbruchvx4->click();
    });
    EXPECT_TRUE(eigene().isEmpty());
}

TEST_F(EtikettenFormTest, SortingBySizeReordersWithinEachBrand)
{
    stock(eLabelEtiketten, "Avery", "Avery A1", 8.5, 3, 2, 9, 8.5, 3, kBlattA4);
    // Answers an empty list for a missing brand, so a failed lookup shows as a difference in the
    // comparison and not as a crash.
    const auto namen = [](QTreeWidgetItem *marke) {
        QStringList n;
        for (int i = 0; marke && i < marke->childCount(); ++i)
            n << marke->child(i)->text(0);
        return n;
    };
    editor([&](TLabelEtikettenEingFormVx4 &f) {
        EXPECT_EQ(namen(knoten(f.eMarken, "Avery", "")),
                  (QStringList{"Avery A1", "Avery L7160", "Avery L7163"}));
        waehle(f, "Avery", "Avery L7163");
        // By width the order is 6.35 (L7160), 8.5 (A1), 9.91 (L7163), which differs from the order
        // by name. The brand node is looked up again after the click, so the check does not depend
        // on the old item surviving the sort.
        f.eSortGroesse->click();
        // Narrower first, the brands in their order.
        EXPECT_EQ(namen(knoten(f.eMarken, "Avery", "")),
                  (QStringList{"Avery L7160", "Avery A1", "Avery L7163"}));
        EXPECT_EQ(f.eMarken->topLevelItem(1)->text(0), QStringLiteral("Zweckform"));
        // The stock shown stays marked.
        ASSERT_TRUE(f.eMarken->currentItem());
        EXPECT_EQ(f.eMarken->currentItem()->text(0), QStringLiteral("Avery L7163"));
        f.btnabbruchvx4->click();
    });
}

TEST_F(EtikettenFormTest, ScreenshotWithTheShippedCatalogue)
{
    TdbEtikKarte leeren(eLabelEtiketten, eTreiberSQLite);
    // Removes the catalogue stocks from SetUp, so that what is shown comes from the shipped file.
    // Each delete takes away the row just found, so the first row is asked for again.
    while (leeren.Erste(1, eDBLimit1))
        ASSERT_TRUE(leeren.Loesche());
    QString fehler;
    ASSERT_TRUE(qdlabel::erstelleEtikettenKatalog(
        QStringLiteral(QD_FIXTURES_DIR "/../../resources/labels/etiketten.csv"), fehler))
        << qPrintable(fehler);
    QString key = EtikKarteSchluessel("Zweckform", "Zweckform 3490");
    EXPECT_TRUE(hole(key, [&](TLabelEtikettenEingFormVx4 &f) {
        ASSERT_TRUE(f.eMarken->currentItem());
        // The sheet can be found by its size beside its name.
        EXPECT_EQ(f.eMarken->currentItem()->text(1), QStringLiteral("70 x 36 mm, 3 x 8 A4"));
        EXPECT_EQ(f.eAnzZeile->text(), QStringLiteral("3"));
        EXPECT_EQ(f.eAnzSpalte->text(), QStringLiteral("8"));
        if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
            f.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                          QStringLiteral("/etikettenformate.png"));
        // A button's picture sits beside its caption, not under it.
        for (TqvBitBtn *b :
             {f.btnLoeschenvx4, f.btnNeuvx4, f.btnAendernVx4, f.btnSpeichernvx4}) {
            // Painting the button fills in the text rectangle that is measured below.
            b->grab();
            const int bild = b->aktuellesBild(false).width();
            // A button without a picture has no left limit for its caption; the right edge is
            // checked for each one.
            if (bild > 0) {
                EXPECT_GE(b->letzterTextRect().left(), bild) << b->objectName().toStdString();
            }
            EXPECT_LE(b->letzterTextRect().right(), b->width()) << b->objectName().toStdString();
        }
        // Makes sure that at least this button has a picture, so the check of the left edge was
        // not skipped for all of them.
        ASSERT_GT(f.btnSpeichernvx4->aktuellesBild(false).width(), 0);
        f.btnUebernehmenvx4->click();
    }));
    EXPECT_EQ(key, EtikKarteSchluessel("Zweckform", "Zweckform 3490"));
}

} // namespace

// "Löschen" of the own stock while the disk fails at each point: the stock stays and one
// message names the stock and the cause, without the engine's words.
TEST_F(EtikettenPlatte, DeletingAStockOnAFailingDiskIsOneMessage)
{
    for (const PlattenFall &fall : kPlattenFaelle) {
        SCOPED_TRACE(fall.name);
        meldungen.clear();
        QStringList gezeigt;
        ModalAnswer antwort([&](TqvForm &f) {
            if (auto *s = qobject_cast<TLabelEtikettenEingFormVx4 *>(&f)) {
                waehle(*s, QStringLiteral("Eigene"), QStringLiteral("Mein Bogen"));
                // The fault begins after the stock is selected, so opening the screen and reading
                // the stock work and the delete is what fails.
                platte.stelle = fall.stelle;
                platte.fehler = fall.code;
                platte.voll = true;
                s->btnLoeschenvx4->click();
                // Off again before the screen closes and before eigene() reads the table.
                platte.voll = false;
                s->close();
                return;
            }
            gezeigt << qdtest::beschriftungen(f);
            f.close();
        });
        oLabelFkt->ZeigeEditEtiketten(false, nullptr, QString(), QString());
        // Both ways a message can appear are added up, so one shown as a form and repeated in the
        // fixture's list would count as two.
        const QStringList alle = gezeigt + meldungen;
        ASSERT_EQ(alle.size(), 1) << qPrintable(alle.join('\n'));
        EXPECT_TRUE(alle[0].contains(qdtest::inKlammern(fall.grund))) << qPrintable(alle[0]);
        EXPECT_TRUE(alle[0].contains(QStringLiteral("„Mein Bogen“"))) << qPrintable(alle[0]);
        for (const char *e : kEngineTexte)
            EXPECT_FALSE(alle[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                << qPrintable(alle[0]);
        // Still stored, and once; the next case needs it, as the loop does not store it again.
        EXPECT_EQ(eigene().filter(QStringLiteral("Mein Bogen")).size(), 1);
    }
}

} // namespace etikettenform_test
