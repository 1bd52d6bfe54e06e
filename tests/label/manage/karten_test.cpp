// The card format screen: picking, creating, changing and deleting card formats, driven
// through its controls while it runs modally.
#include "label/manage/LabelKartenEingForm.h"

#include "label/formats/etikkarte_fixture.h"
#include "support/knopftexte.h"
#include "support/modal_runner.h"
#include "support/volldisk.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"
#include "ui/qvPanel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <limits>
#include <map>

namespace karten_test {

using namespace qdtest;

namespace {

using Form = TLabelKartenEingFormVX4;
using Skript = std::function<void(Form &)>;

// Keys are built by EtikKarteSchluessel and not typed out, because a key is longer than its two
// texts put together; the picker test checks a length of 30 for one.
const QString kQsl1 = EtikKarteSchluessel(QStringLiteral("QSL"), QStringLiteral("QSL 1"));
const QString kMeine = EtikKarteSchluessel(QStringLiteral("Eigene"), QStringLiteral("Meine"));

// Fixture for the tests below. lauf() drives the screen with a script and deals with the other
// forms on the way; fragen, antworten and vorAntwort carry data between the test body and that
// handler. A test that loops over cases has to reset them itself, since lauf() clears none of
// them.
class KartenTest : public EtikKarteTest
{
protected:
    void SetUp() override
    {
        // The override hides the base's SetUp, so it is called by hand, and before the first card
        // is written.
        EtikKarteTest::SetUp();
        // karte() takes the width before the height: 14, 9 is a card 14 wide and 9 high, shown
        // later as height "9,00" and width "14,00".
        karte(eLabelKarten, QStringLiteral("QSL"), QStringLiteral("QSL 1"), 14, 9);
        karte(eLabelKarten, QStringLiteral("QSL"), QStringLiteral("Postkarte"), 14.8, 10.5);
        // The one own card each test starts with, 15 wide and 10 high. Counts such as one own card
        // left or two after saving include it.
        karte(eLabelKartenEig, QStringLiteral("Eigene"), QStringLiteral("Meine"), 15, 10);
    }

    // Runs the screen; skript drives the card form, every other form (questions, notes) is
    // answered from antworten (yes/no) and its texts go into fragen.
    bool lauf(bool edit, QString &key, const Skript &skript)
    {
        // The script runs inside Execute(), while the screen is open. A click in the script that
        // raises a question comes back into this same handler before click() returns, so the
        // script finds the question already answered on its next line.
        ModalAnswer antwort([&](TqvForm &f) {
            if (auto *k = qobject_cast<Form *>(&f)) {
                skript(*k);
                return;
            }
            // Called before the texts are added to fragen, so a hook that finds fragen empty knows
            // that the first message is just being shown.
            if (vorAntwort)
                vorAntwort();
            QStringList texte;
            // Labels without text are skipped and the others joined, so one form gives exactly one
            // entry in fragen. The tests count questions and notes by its size.
            for (auto *l : f.findChildren<QLabel *>())
                if (!l->text().isEmpty())
                    texte << l->text();
            fragen << texte.join(QLatin1Char('|'));
            // A form with a button named BitBtnJa counts as a yes/no question; a form without it
            // is treated as a note further down.
            if (auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"))) {
                // With no answer left the reply is no. A test may therefore leave out answers for
                // late questions, as the overwrite test does for the one on closing.
                const bool j = !antworten.empty() && antworten.front();
                if (!antworten.empty())
                    antworten.erase(antworten.begin());
                (j ? ja : f.findChild<QAbstractButton *>(QStringLiteral("BitBtnNein")))->click();
                return;
            }
            // A note has no choice to make: its first button that is not hidden closes it.
            for (auto *b : f.findChildren<QAbstractButton *>())
                if (b->isVisibleTo(&f)) {
                    b->click();
                    return;
                }
        });
        TLabelKartenEingCtrl ctrl(nullptr, edit, key, QString());
        const bool ok = ctrl.Execute();
        // key is written back only when Execute() says yes, so after a cancel the caller can
        // compare it with the key it passed in.
        if (ok)
            key = ctrl.UebKarte;
        return ok;
    }

    // Own cards by name: height x width.
    static std::map<QString, std::pair<double, double>> eigene()
    {
        std::map<QString, std::pair<double, double>> m;
        TdbEtikKarte t(eLabelKartenEig, eTreiberSQLite);
        // Reads all rows of the own cards from a table object opened just for this, so the result
        // is what was stored and not what the tree shows.
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true)) {
            EXPECT_EQ(t.Gruppe(), QStringLiteral("Eigene"));
            // Checked before the insertion, as a second row of the same name would otherwise just
            // replace the first in the map and go unnoticed. The map tells upper from lower case:
            // "meine" and "Meine" are two entries.
            EXPECT_EQ(m.count(t.Name()), 0u) << "two rows " << qPrintable(t.Name());
            m[t.Name()] = {t.BlattHoehe(), t.BlattBreite()};
        }
        return m;
    }

    // Texts of the questions and notes in the order shown, one entry per form, gathered over all
    // runs of lauf() until a test clears it.
    QStringList fragen;
    // Answers to yes/no questions, taken from the front and removed when used; true is yes.
    std::vector<bool> antworten;
    std::function<void()> vorAntwort; // runs when another form is shown
};

// Finds a group by its text or, with a name, an entry below it. If a group of that text lacks the
// entry, the search goes on to a later group of the same text.
QTreeWidgetItem *knoten(Form &f, const QString &gruppe, const QString &name = {})
{
    for (int i = 0; i < f.eMarken->topLevelItemCount(); ++i) {
        QTreeWidgetItem *g = f.eMarken->topLevelItem(i);
        if (g->text(0) != gruppe)
            continue;
        if (name.isEmpty())
            return g;
        for (int k = 0; k < g->childCount(); ++k)
            if (g->child(k)->text(0) == name)
                return g->child(k);
    }
    // This marks the test as failed but does not stop it, so callers go on with a nullptr.
    ADD_FAILURE() << "no node " << qPrintable(gruppe) << "/" << qPrintable(name);
    return nullptr;
}

// Selects from code, without a mouse click. Choosing the node that is already current brings no
// change event; the test with the real click at the end of the tree tests depends on that
// difference.
void waehle(Form &f, const QString &gruppe, const QString &name = {})
{
    f.eMarken->setCurrentItem(knoten(f, gruppe, name));
}

// Types a value as the user would; the name field acts when it is left.
void tippe(Form &f, TqvEdit *e, const QString &text)
{
    e->setText(text);
    // setText() alone does not move the focus, so the leaving of the name field is sent as an
    // event. sendEvent() delivers it at once, so the form has reacted before tippe() returns.
    if (e == f.eName) {
        QFocusEvent raus(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e, &raus);
    }
}

// Starts a new card and fills in all three fields. With sizes above zero the form ends in
// eLabelKartenChangedNeu; with a missing or bad size it stays in eLabelKartenResetNeu.
void neu(Form &f, const QString &name, const QString &hoehe, const QString &breite)
{
    f.btnNeuvx4->click();
    tippe(f, f.eName, name);
    tippe(f, f.eHoehe, hoehe);
    tippe(f, f.eBreite, breite);
}

// Gives the current node as text: "Eigene/Meine" for an entry, "Eigene" for a group, empty when
// nothing is chosen. The tests compare against these forms.
QString aktKnoten(Form &f)
{
    QTreeWidgetItem *n = f.eMarken->currentItem();
    if (!n)
        return QString();
    return (n->parent() ? n->parent()->text(0) + QLatin1Char('/') : QString()) + n->text(0);
}

} // namespace

// Opens the picker on a catalogue card, an own card and a card that does not exist. Only the own
// card may be changed or deleted, and only a card that exists can be taken.
TEST_F(KartenTest, PickerOpensOnItsKeyAndShowsTheCardReadOnly)
{
    struct Fall
    {
        QString key;
        QString knoten; // selected node, empty: none
        QString name, hoehe, breite;
        bool aendern; // "Ändern" and "Löschen"
        bool uebernehmen;
    } faelle[] = {
        {kQsl1, "QSL/QSL 1", "QSL 1", "9,00", "14,00", false, true},
        {kMeine, "Eigene/Meine", "Meine", "10,00", "15,00", true, true},
        // A key whose card is gone: nothing to show, nothing to take.
        {EtikKarteSchluessel("Eigene", "Weg"), "", "", "", "", false, false},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(qPrintable(fall.key));
        QString key = fall.key;
        const bool ok = lauf(false, key, [&](Form &f) {
            EXPECT_EQ(aktKnoten(f), fall.knoten);
            EXPECT_EQ(f.AktMode, eLabelKartenAnzeigen);
            EXPECT_EQ(f.eName->text(), fall.name);
            EXPECT_EQ(f.eHoehe->text(), fall.hoehe);
            EXPECT_EQ(f.eBreite->text(), fall.breite);
            // The casts bring the pointers to one common type, which the braced list needs for the
            // loop.
            for (QWidget *w : {static_cast<QWidget *>(f.eName), static_cast<QWidget *>(f.eHoehe),
                               static_cast<QWidget *>(f.eBreite)})
                EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
            EXPECT_EQ(f.btnAendernVx4->isEnabled(), fall.aendern);
            EXPECT_EQ(f.btnLoeschenvx4->isEnabled(), fall.aendern);
            EXPECT_EQ(f.btnUebernehmenvx4->isEnabled(), fall.uebernehmen);
            // In the picker the button stays visible even when it is disabled; the editor hides it
            // altogether.
            EXPECT_TRUE(f.btnUebernehmenvx4->isVisible());
            // click() on a disabled button does nothing. For the missing card the result therefore
            // stays 0, and the cancel button below has to end the modal run.
            f.btnUebernehmenvx4->click();
            if (f.ModalResult() == 0)
                f.btnabbruchvx4->click();
        });
        EXPECT_EQ(ok, fall.uebernehmen);
        EXPECT_EQ(key, fall.key);
    }
    // Opening on a missing key is silent as well: no note in any of the three cases.
    EXPECT_TRUE(fragen.isEmpty()) << qPrintable(fragen.join('\n'));
}

TEST_F(KartenTest, PickerTakesAnotherCardByDoubleClickAndTheFacadeHandsItBack)
{
    // The facade creates the screen itself, so lauf() cannot be used. The static_cast holds only
    // as long as no other form appears in this run.
    ModalAnswer antwort([](TqvForm &tf) {
        auto &f = static_cast<Form &>(tf);
        QTreeWidgetItem *n = knoten(f, "QSL", "Postkarte");
        // Emitting the signal does not move the selection as a real double click would, so the
        // node is made current first.
        f.eMarken->setCurrentItem(n);
        emit f.eMarken->itemDoubleClicked(n, 0);
    });
    QString key = kMeine;
    ASSERT_TRUE(oLabelFkt->HoleKarteGruppeName(key));
    EXPECT_EQ(key, EtikKarteSchluessel("QSL", "Postkarte"));
    // "QSL" and "Postkarte" have 12 characters together, yet the key has 30; code that compares
    // keys must not just join the two texts.
    EXPECT_EQ(key.size(), 30);

    // Cancel keeps the caller's key.
    ModalAnswer abbruch(press(QStringLiteral("btnabbruchvx4")));
    // The first call has replaced key, so it is set again before the cancelled one.
    key = kMeine;
    EXPECT_FALSE(oLabelFkt->HoleKarteGruppeName(key));
    EXPECT_EQ(key, kMeine);
}

// Moves from a card to its group node and checks that everything belonging to a single card goes
// away.
TEST_F(KartenTest, GroupNodeHidesValuesAndDisablesTakingAndChanging)
{
    QString key = kMeine;
    lauf(false, key, [&](Form &f) {
        // Proves that the values were showing before, so that their absence below is the effect of
        // choosing the group. A failing ASSERT in a script leaves only the lambda; the rest of the
        // test still runs.
        ASSERT_TRUE(f.panelwerte->isVisible());
        waehle(f, "Eigene");
        EXPECT_EQ(f.AktGruppe, QStringLiteral("Eigene"));
        EXPECT_TRUE(f.AktName.isEmpty());
        EXPECT_FALSE(f.panelwerte->isVisible());
        EXPECT_FALSE(f.BlattUntergrund->isVisible());
        EXPECT_FALSE(f.btnUebernehmenvx4->isEnabled());
        EXPECT_FALSE(f.btnAendernVx4->isEnabled());
        EXPECT_FALSE(f.btnLoeschenvx4->isEnabled());
        f.btnabbruchvx4->click();
    });
}

// Two runs: the first presses "Neu" with nothing chosen and leaves, the second enters and saves a
// card while a catalogue card is selected.
TEST_F(KartenTest, NewCardGoesIntoEigeneAndIsSelected)
{
    QString key;
    lauf(true, key, [&](Form &f) {
        // The editor starts with nothing chosen and no "Übernehmen".
        EXPECT_EQ(aktKnoten(f), QString());
        EXPECT_FALSE(f.btnUebernehmenvx4->isVisible());
        EXPECT_EQ(f.btnabbruchvx4->text(), QStringLiteral("&Schließen"));
        // "Neu" with nothing chosen still offers the fields.
        f.btnNeuvx4->click();
        EXPECT_EQ(f.AktMode, eLabelKartenResetNeu);
        EXPECT_TRUE(f.panelwerte->isVisible());
        EXPECT_TRUE(f.eName->isEnabled());
        // Leaving after "Neu" without any input asks nothing; the check on fragen at the end
        // covers this run too.
        f.btnabbruchvx4->click();
    });
    // Starting from a catalogue card shows two things: its values are not copied into the new
    // card, and the group changes from "QSL" to "Eigene".
    lauf(true, key, [&](Form &f) {
        waehle(f, "QSL", "QSL 1");
        f.btnNeuvx4->click();
        EXPECT_EQ(f.eName->text(), QString());
        EXPECT_EQ(f.eHoehe->text(), QString());
        EXPECT_EQ(f.eBreite->text(), QString());
        tippe(f, f.eName, QStringLiteral("Test"));
        tippe(f, f.eHoehe, QStringLiteral("9"));
        EXPECT_EQ(f.AktMode, eLabelKartenResetNeu); // no width yet
        EXPECT_FALSE(f.btnSpeichernvx4->isEnabled());
        tippe(f, f.eBreite, QStringLiteral("14,5"));
        EXPECT_EQ(f.AktMode, eLabelKartenChangedNeu);
        EXPECT_EQ(f.AktGruppe, QStringLiteral("Eigene"));
        ASSERT_TRUE(f.btnSpeichernvx4->isEnabled());
        f.btnSpeichernvx4->click();
        // Saving ends the input: the form is back in display mode, with the new node selected and
        // the fields locked.
        EXPECT_EQ(f.AktMode, eLabelKartenAnzeigen);
        EXPECT_EQ(aktKnoten(f), QStringLiteral("Eigene/Test"));
        EXPECT_EQ(f.eName->text(), QStringLiteral("Test"));
        EXPECT_FALSE(f.eName->isEnabled());
        EXPECT_TRUE(f.btnAendernVx4->isEnabled());
        f.btnabbruchvx4->click();
    });
    // Two cards: the one from SetUp and "Test". The typed "14,5" with its decimal comma must
    // arrive as 14.5, and height and width must not be swapped.
    const auto m = eigene();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_DOUBLE_EQ(m.at("Test").first, 9);
    EXPECT_DOUBLE_EQ(m.at("Test").second, 14.5);
    EXPECT_TRUE(fragen.isEmpty()) << qPrintable(fragen.join('\n'));
}

// Each bad pair is tried twice, once replacing valid input and once from the start, because the
// form's mode differs: changed in the first case, still reset in the second.
TEST_F(KartenTest, ZeroOrNegativeSizesNeverEnableSaving)
{
    const std::pair<const char *, const char *> faelle[] = {
        {"0", "14"}, {"9", "0"}, {"-5", "14"}, {"9", "-0,5"}, {"", "14"}, {"abc", "14"},
    };
    for (const auto &[hoehe, breite] : faelle) {
        SCOPED_TRACE(std::string(hoehe) + " x " + breite);
        QString key;
        lauf(true, key, [&](Form &f) {
            // Valid first, then spoilt: the button goes off again.
            neu(f, QStringLiteral("Falsch"), QStringLiteral("9"), QStringLiteral("14"));
            // Without this check the test would also pass if the button could never be enabled.
            ASSERT_TRUE(f.btnSpeichernvx4->isEnabled());
            tippe(f, f.eHoehe, QString::fromLatin1(hoehe));
            tippe(f, f.eBreite, QString::fromLatin1(breite));
            EXPECT_FALSE(f.btnSpeichernvx4->isEnabled());
            EXPECT_FALSE(f.Blatt->isVisible());
            // Calls the handler directly, past the disabled button. The mode staying at changed
            // shows that the handler itself refuses the values; a save would have gone back to
            // display mode.
            f.btnSpeichernClick(); // as a stray press would
            EXPECT_EQ(f.AktMode, eLabelKartenChangedNeu);
            // Invalid from the start: the mode never turns to changed.
            neu(f, QStringLiteral("Falsch"), QString::fromLatin1(hoehe),
                QString::fromLatin1(breite));
            EXPECT_EQ(f.AktMode, eLabelKartenResetNeu);
            EXPECT_FALSE(f.btnSpeichernvx4->isEnabled());
            // No to a question about the unsaved input, so that closing cannot add a card.
            antworten = {false};
            f.btnabbruchvx4->click();
        });
    }
    // Still only the card from SetUp after all six pairs.
    EXPECT_EQ(eigene().size(), 1u);
}

// "meine" is typed where "Meine" exists. The two count as the same card, so saving has to ask
// first.
TEST_F(KartenTest, SavingOntoAnExistingOwnCardAsksBeforeOverwriting)
{
    karte(eLabelKartenEig, QStringLiteral("Eigene"), QStringLiteral("Andere"), 20, 12);
    // No comes first because it leaves the stored cards as they were, and the yes round can start
    // from them without a new setup.
    for (const bool ja : {false, true}) {
        SCOPED_TRACE(ja ? "yes" : "no");
        fragen.clear();
        antworten = {ja};
        QString key;
        lauf(true, key, [&](Form &f) {
            // Case does not make another card.
            neu(f, QStringLiteral("meine"), QStringLiteral("11"), QStringLiteral("16"));
            f.btnSpeichernvx4->click();
            // After a no the input is kept and still counts as unsaved, which is why closing asks
            // once more.
            EXPECT_EQ(f.AktMode, ja ? eLabelKartenAnzeigen : eLabelKartenChangedNeu);
            f.btnabbruchvx4->click();
        });
        ASSERT_EQ(fragen.size(), ja ? 1 : 2); // no: "Änderungen speichern?" on closing too
        EXPECT_TRUE(fragen[0].contains(QStringLiteral("überschrieben"))) << qPrintable(fragen[0]);
        const auto m = eigene();
        // Two cards in both rounds: a yes replaces the row and does not add a third.
        ASSERT_EQ(m.size(), 2u);
        // A yes also takes over the new spelling, so the card is then found as "meine" only, with
        // the height 11 in place of 10.
        const QString name = ja ? QStringLiteral("meine") : QStringLiteral("Meine");
        ASSERT_EQ(m.count(name), 1u);
        EXPECT_DOUBLE_EQ(m.at(name).first, ja ? 11 : 10);
    }
}

// Edits "Andere" (height 12) to height 7 under four names: its own, a free one, and the taken name
// "Meine" with no and with yes. Only the taken name raises a question, and after a yes one card is
// left of the two.
TEST_F(KartenTest, ChangingACardKeepsItsRowAndARenameOntoAnotherAsks)
{
    karte(eLabelKartenEig, QStringLiteral("Eigene"), QStringLiteral("Andere"), 20, 12);
    struct Fall
    {
        const char *name;
        std::vector<bool> antworten;
        // Questions during saving only; the one on closing is added in the check below.
        int fragen;
        std::map<QString, double> hoehen; // own cards afterwards: height
    } faelle[] = {
        {"Andere", {}, 0, {{"Andere", 7}, {"Meine", 10}}},
        {"Neuer Name", {}, 0, {{"Neuer Name", 7}, {"Meine", 10}}},
        {"Meine", {false}, 1, {{"Andere", 12}, {"Meine", 10}}},
        {"Meine", {true}, 1, {{"Meine", 7}}},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Each case from the same two cards.
        {
            TdbEtikKarte t(eLabelKartenEig, eTreiberSQLite);
            // Asks for the first row again after each deletion until there is none, so no cursor
            // has to survive a deletion.
            while (t.Erste(1, eDBLimit1))
                ASSERT_TRUE(t.Loesche());
        }
        karte(eLabelKartenEig, QStringLiteral("Eigene"), QStringLiteral("Meine"), 15, 10);
        karte(eLabelKartenEig, QStringLiteral("Eigene"), QStringLiteral("Andere"), 20, 12);
        fragen.clear();
        antworten = fall.antworten;
        QString key = EtikKarteSchluessel("Eigene", "Andere");
        lauf(true, key, [&](Form &f) {
            ASSERT_TRUE(f.btnAendernVx4->isEnabled());
            f.btnAendernVx4->click();
            EXPECT_EQ(f.AktMode, eLabelKartenResetAendern);
            EXPECT_EQ(f.eName->text(), QStringLiteral("Andere"));
            EXPECT_FALSE(f.btnSpeichernvx4->isEnabled());
            // The height is changed first, so there is something to save even in the case that
            // keeps the name.
            tippe(f, f.eHoehe, QStringLiteral("7"));
            tippe(f, f.eName, QString::fromLatin1(fall.name));
            EXPECT_EQ(f.AktMode, eLabelKartenChangedAendern);
            f.btnSpeichernvx4->click();
            // Only a finished save returns to display mode. After a no to overwriting the form is
            // still in input, and there is no new node to check.
            if (f.AktMode == eLabelKartenAnzeigen) {
                EXPECT_EQ(aktKnoten(f), QStringLiteral("Eigene/") + fall.name);
            }
            antworten = {false};
            f.btnabbruchvx4->click();
        });
        // A no to overwriting leaves unsaved input, so closing asks a second time. For "Meine"
        // with no that is 1 + 1 = 2, with yes 1 + 0 = 1, and for the two names without a question
        // 0.
        EXPECT_EQ(fragen.size(), fall.fragen + (fall.antworten == std::vector<bool>{false}));
        const auto m = eigene();
        std::map<QString, double> hoehen;
        for (const auto &[n, hb] : m)
            hoehen[n] = hb.first;
        EXPECT_EQ(hoehen, fall.hoehen);
    }
}

// Deletes both own cards one after the other, then tries a catalogue card. Deleting asks no
// question, as the empty fragen at the end shows.
TEST_F(KartenTest, DeletingAnOwnCardShowsAndMarksTheFirstOwnCardLeft)
{
    karte(eLabelKartenEig, QStringLiteral("Eigene"), QStringLiteral("Andere"), 20, 12);
    QString key = kMeine;
    lauf(true, key, [&](Form &f) {
        waehle(f, "Eigene", "Meine");
        ASSERT_TRUE(f.btnLoeschenvx4->isEnabled());
        f.btnLoeschenvx4->click();
        // The form's state, the name field and the tree's selection are checked separately, since
        // they could drift apart and the next "Löschen" would then hit a card other than the one
        // shown.
        EXPECT_EQ(f.AktName, QStringLiteral("Andere"));
        EXPECT_EQ(f.eName->text(), QStringLiteral("Andere"));
        EXPECT_EQ(aktKnoten(f), QStringLiteral("Eigene/Andere"));
        EXPECT_EQ(knoten(f, "Eigene")->childCount(), 1);
        // The last one: nothing left to show or delete.
        f.btnLoeschenvx4->click();
        EXPECT_TRUE(f.AktName.isEmpty());
        EXPECT_FALSE(f.panelwerte->isVisible());
        EXPECT_FALSE(f.btnLoeschenvx4->isEnabled());
        // A catalogue card cannot be deleted, even by a stray call.
        waehle(f, "QSL", "QSL 1");
        EXPECT_FALSE(f.btnLoeschenvx4->isEnabled());
        // Goes past the disabled button; both catalogue cards from SetUp must still be in the
        // tree.
        f.btnLoeschenClick();
        EXPECT_EQ(knoten(f, "QSL")->childCount(), 2);
        f.btnabbruchvx4->click();
    });
    EXPECT_TRUE(eigene().empty());
    EXPECT_TRUE(fragen.isEmpty()) << qPrintable(fragen.join('\n'));
}

// Leaves the screen with a complete but unsaved card, by cancelling and by taking. A yes saves the
// card in either case, but only taking it hands back its key.
TEST_F(KartenTest, LeavingWithUnsavedInputAsksAndNeverHandsBackAMissingKey)
{
    struct Fall
    {
        const char *knopf;
        bool edit;
        bool ja;
        bool ok;        // Execute's answer
        bool neueKarte; // "Neu1" saved
    } faelle[] = {
        {"btnabbruchvx4", false, false, false, false},
        {"btnabbruchvx4", false, true, false, true},
        {"btnabbruchvx4", true, false, false, false}, // the editor's close button
        {"btnabbruchvx4", true, true, false, true},
        {"btnUebernehmenvx4", false, true, true, true},
        // No: "Eigene/QSL 1" does not exist, so the screen stays open with a note.
        {"btnUebernehmenvx4", false, false, false, false},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(std::string(fall.knopf) + (fall.edit ? " edit" : "") +
                     (fall.ja ? " yes" : " no"));
        {
            TdbEtikKarte t(eLabelKartenEig, eTreiberSQLite);
            // An earlier case may have saved "Neu1"; left in place, it would turn this save into
            // an overwrite with a question of its own.
            if (t.FindeGruppeName("Eigene", "Neu1"))
                t.Loesche();
        }
        fragen.clear();
        antworten = {fall.ja};
        QString key = kQsl1;
        bool offen = false;
        const bool ok = lauf(fall.edit, key, [&](Form &f) {
            neu(f, QStringLiteral("Neu1"), QStringLiteral("9"), QStringLiteral("14"));
            ASSERT_EQ(f.AktMode, eLabelKartenChangedNeu);
            f.findChild<QAbstractButton *>(QString::fromLatin1(fall.knopf))->click();
            // A result of 0 means that the click did not end the modal run. The screen must then
            // be closed here, or Execute() would not return.
            offen = f.ModalResult() == 0;
            if (offen) {
                EXPECT_TRUE(f.isVisible());
                f.btnabbruchvx4->click();
            }
        });
        EXPECT_EQ(ok, fall.ok);
        // At least one and not exactly one: where the screen stays open, a note and perhaps a
        // question on the second closing follow.
        ASSERT_GE(fragen.size(), 1);
        EXPECT_TRUE(fragen[0].contains(QStringLiteral("Änderungen speichern?")))
            << qPrintable(fragen[0]);
        EXPECT_EQ(eigene().count(QStringLiteral("Neu1")), fall.neueKarte ? 1u : 0u);
        // After a cancel the old key stays, even when a yes has saved the new card.
        EXPECT_EQ(key, ok ? EtikKarteSchluessel("Eigene", "Neu1") : kQsl1);
        const bool notiz = std::string(fall.knopf) == "btnUebernehmenvx4" && !fall.ja;
        EXPECT_EQ(offen, notiz);
        // "Neu" has switched the group to "Eigene" while the last card name is still "QSL 1".
        // Taking that pair would hand back a key without a card, so a note must appear as the
        // second message.
        if (notiz) {
            ASSERT_GE(fragen.size(), 2);
            EXPECT_TRUE(fragen[1].contains(QStringLiteral("nicht gespeichert")))
                << qPrintable(fragen[1]);
        }
    }
}

// Esc on the editor: the questions it asks (answered by ja) and the own cards afterwards.
TEST_F(KartenTest, EscAsksOnlyWhenThereIsSomethingToSave)
{
    using Hoehen = std::map<QString, double>;
    struct Fall
    {
        const char *was;
        // The input made before Esc, run on the editor with "Eigene/Meine" selected.
        Skript eingabe;
        int fragen;
        Hoehen danach;
    } faelle[] = {
        {"Neu, nothing typed", [](Form &f) { f.btnNeuvx4->click(); }, 0, {{"Meine", 10}}},
        {"Neu, name left unchanged",
         [](Form &f) {
             f.btnNeuvx4->click();
             tippe(f, f.eName, QString());
         },
         0,
         {{"Meine", 10}}},
        {"Ändern, name left unchanged",
         [](Form &f) {
             f.btnAendernVx4->click();
             tippe(f, f.eName, QStringLiteral("Meine"));
         },
         0,
         {{"Meine", 10}}},
        {"Ändern, height typed back",
         [](Form &f) {
             f.btnAendernVx4->click();
             // The field showed "10,00" and now holds "10". The text differs but the value does
             // not, and that must not count as a change.
             tippe(f, f.eHoehe, QStringLiteral("10"));
         },
         0,
         {{"Meine", 10}}},
        {"Neu, card typed",
         [](Form &f) { neu(f, QStringLiteral("Esc-Karte"), QStringLiteral("9"), QStringLiteral("14")); },
         1,
         {{"Esc-Karte", 9}, {"Meine", 10}}},
        {"Ändern, height typed",
         [](Form &f) {
             f.btnAendernVx4->click();
             tippe(f, f.eHoehe, QStringLiteral("11"));
         },
         1,
         {{"Meine", 11}}},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.was);
        {
            TdbEtikKarte t(eLabelKartenEig, eTreiberSQLite);
            // Cases that save leave other cards or heights behind, so each starts from an empty
            // table with just "Meine".
            while (t.Erste(1, eDBLimit1))
                ASSERT_TRUE(t.Loesche());
        }
        karte(eLabelKartenEig, QStringLiteral("Eigene"), QStringLiteral("Meine"), 15, 10); // 10 high
        fragen.clear();
        antworten = {true};
        // Starts as true so that the check after the run fails if the script never gets as far as
        // Esc.
        bool offen = true;
        QString key;
        lauf(true, key, [&](Form &f) {
            // The active window: closing it takes the focus out of its field.
            f.activateWindow();
            QApplication::processEvents();
            waehle(f, "Eigene", "Meine");
            fall.eingabe(f);
            sendKey(f, Qt::Key_Escape);
            // Read inside the script, directly after the key: once lauf() has returned, the screen
            // is closed anyway.
            offen = f.isVisible();
        });
        EXPECT_FALSE(offen);
        // The second question of a no cannot occur here, as each question is answered with yes.
        ASSERT_EQ(fragen.size(), fall.fragen) << qPrintable(fragen.join('\n'));
        if (fall.fragen) {
            EXPECT_TRUE(fragen[0].contains(QStringLiteral("Änderungen speichern?")));
        }
        Hoehen hoehen;
        for (const auto &[n, hb] : eigene())
            hoehen[n] = hb.first;
        EXPECT_EQ(hoehen, fall.danach);
    }
}

// Escape pressed in the name field while typing, without leaving it, on the editor and the
// picker: the input, complete or not, goes only after "Änderungen speichern?"; yes saves it, or
// keeps the screen open with a note when it cannot be saved.
TEST_F(KartenTest, EscInTheFieldBeingTypedAsksBeforeTheInputIsDropped)
{
    using Hoehen = std::map<QString, double>;
    struct Fall
    {
        const char *was;
        bool neu;         // "Neu" (height and width left empty), else "Ändern" of "Meine"
        const char *name; // typed at the end of the name field
        bool ja;          // the answer
        bool edit;        // the editor, else the picker
        bool offen;       // the screen still open afterwards, with a note
        Hoehen danach;    // own cards: height
    } faelle[] = {
        {"Ändern, no", false, "X", false, true, false, {{"Meine", 10}}},
        {"Ändern, yes", false, "X", true, true, false, {{"MeineX", 10}}},
        {"Ändern in the picker, yes", false, "X", true, false, false, {{"MeineX", 10}}},
        {"Neu, only a name, no", true, "Halb", false, true, false, {{"Meine", 10}}},
        {"Neu, only a name, yes", true, "Halb", true, true, true, {{"Meine", 10}}},
        {"Neu in the picker, only a name, yes", true, "Halb", true, false, true, {{"Meine", 10}}},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.was);
        {
            TdbEtikKarte t(eLabelKartenEig, eTreiberSQLite);
            while (t.Erste(1, eDBLimit1))
                ASSERT_TRUE(t.Loesche());
        }
        karte(eLabelKartenEig, QStringLiteral("Eigene"), QStringLiteral("Meine"), 15, 10);
        fragen.clear();
        antworten = {fall.ja, false}; // a second question, on closing after the note: no
        bool offen = false;
        // Opens on an own card, so that "Ändern" is enabled in the picker as well as in the
        // editor.
        QString key = kMeine;
        lauf(fall.edit, key, [&](Form &f) {
            f.activateWindow();
            QApplication::processEvents();
            (fall.neu ? f.btnNeuvx4 : f.btnAendernVx4)->click();
            // Real key strokes here and not tippe(): that would send a focus-out, and this test is
            // about a name that is still being typed when Esc arrives.
            f.eName->setFocus();
            // The cursor goes to the end so that the typed text is appended: "Meine" and "X" give
            // "MeineX".
            QTest::keyClick(f.eName, Qt::Key_End);
            QTest::keyClicks(f.eName, QLatin1String(fall.name));
            QTest::keyClick(f.eName, Qt::Key_Escape);
            offen = f.isVisible();
            if (offen)
                f.btnabbruchvx4->click();
        });
        EXPECT_EQ(offen, fall.offen);
        ASSERT_GE(fragen.size(), 1);
        EXPECT_TRUE(fragen[0].contains(QStringLiteral("Änderungen speichern?")))
            << qPrintable(fragen[0]);
        // Three when the screen stays open: the question on Esc, the note that the card cannot be
        // saved, and the question again on closing, answered with no. Otherwise just the one on
        // Esc.
        ASSERT_EQ(fragen.size(), fall.offen ? 3 : 1) << qPrintable(fragen.join('\n'));
        if (fall.offen) {
            EXPECT_TRUE(fragen[1].contains(QStringLiteral("nicht gespeichert")))
                << qPrintable(fragen[1]);
        }
        Hoehen hoehen;
        for (const auto &[n, hb] : eigene())
            hoehen[n] = hb.first;
        EXPECT_EQ(hoehen, fall.danach);
    }
}

// Checks the drawn card for a wide, a tall and a very flat format: its proportions, its limit of
// 90 % of the background and its place in it.
TEST_F(KartenTest, OutlineKeepsTheCardsProportionsInsideItsBackground)
{
    QString key;
    lauf(true, key, [&](Form &f) {
        f.resize(900, 600);
        // The resize reaches the child widgets only once the pending events are handled; measuring
        // before that could give the old sizes.
        QApplication::processEvents();
        struct Fall
        {
            const char *hoehe, *breite;
        } faelle[] = {{"9", "14"}, {"29,7", "10,5"}, {"1", "100"}};
        for (const Fall &fall : faelle) {
            SCOPED_TRACE(std::string(fall.hoehe) + " x " + fall.breite);
            neu(f, QStringLiteral("Umriss"), QString::fromLatin1(fall.hoehe),
                QString::fromLatin1(fall.breite));
            ASSERT_TRUE(f.Blatt->isVisible());
            const double h = TqvEdit::LeseDezimal(QString::fromLatin1(fall.hoehe));
            const double b = TqvEdit::LeseDezimal(QString::fromLatin1(fall.breite));
            const QRect u = f.BlattUntergrund->rect();
            // geometry() counts from the parent widget and rect() from the widget itself, so the
            // comparisons hold only while Blatt lies directly in BlattUntergrund.
            const QRect r = f.Blatt->geometry();
            // At 9 x 14 an outline 140 pixels wide must be 90 high. The one pixel of tolerance is
            // for rounding to whole pixels.
            EXPECT_NEAR(r.height(), r.width() * h / b, 1.0);
            EXPECT_LE(r.width(), u.width() * 0.9 + 1);
            EXPECT_LE(r.height(), u.height() * 0.9 + 1);
            // One side takes the 90 %.
            EXPECT_TRUE(r.width() >= u.width() * 0.9 - 1 || r.height() >= u.height() * 0.9 - 1);
            EXPECT_NEAR(r.center().x(), u.center().x(), 1);
            // Centred from left to right only. The top edge is fixed at 5 % of the background's
            // height, so the flat card sits near the top and not in the middle.
            EXPECT_EQ(r.top(), qRound(u.height() * 0.05));
        }
        // The outline follows the background's size.
        const int alt = f.Blatt->width();
        f.resize(1200, 800);
        QApplication::processEvents();
        EXPECT_GT(f.Blatt->width(), alt);
        tippe(f, f.eHoehe, QStringLiteral("0"));
        EXPECT_FALSE(f.Blatt->isVisible());
        antworten = {false};
        f.btnabbruchvx4->click();
    });
}

TEST_F(KartenTest, NoCaptionIsCutInTheEditorOrThePicker)
{
    for (const bool edit : {true, false}) {
        SCOPED_TRACE(edit);
        QString key = qdlabel::LabelKey(QStringLiteral("QSL"), QStringLiteral("QSL 1"));
        // Filled with a text at first, so that the test fails if the script never runs and
        // replaces the list.
        QStringList abgeschnitten{QStringLiteral("nicht gezeigt")};
        lauf(edit, key, [&](Form &f) {
            f.show();
            abgeschnitten = abgeschnitteneKnoepfe(f);
            f.btnabbruchvx4->click();
        });
        // Compared as one joined text, so that a failure prints which captions are cut.
        EXPECT_EQ(abgeschnitten.join(QStringLiteral(", ")).toStdString(), "");
    }
}

// Opens the editor through the facade and, when QD_SCREENSHOT_DIR is set, saves two pictures.
// Without the variable it still checks that the right form opens and closes.
TEST_F(KartenTest, Screenshot)
{
    karte(eLabelKartenEig, QStringLiteral("Eigene"), QStringLiteral("Ansichtskarte"), 10.5, 14.8);
    karte(eLabelKarten, QStringLiteral("Postkarten"), QStringLiteral("DIN A6"), 14.8, 10.5);
    karte(eLabelKarten, QStringLiteral("Postkarten"), QStringLiteral("DIN lang"), 21, 10);
    // The checks in the handler count only if it was called for the card form, and this flag
    // proves it.
    bool gesehen = false;
    ModalAnswer antwort([&](TqvForm &tf) {
        auto *k = qobject_cast<Form *>(&tf);
        if (!k) { // "Änderungen speichern?"
            tf.findChild<QAbstractButton *>(QStringLiteral("BitBtnNein"))->click();
            return;
        }
        Form &f = *k;
        gesehen = true;
        waehle(f, "Eigene", "Meine");
        QApplication::processEvents();
        if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR")) {
            EXPECT_TRUE(f.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                                      QStringLiteral("/kartenformate.png")));
            // A new card being entered.
            neu(f, QStringLiteral("Klappkarte"), QStringLiteral("21"), QStringLiteral("14,8"));
            QApplication::processEvents();
            EXPECT_TRUE(f.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                                      QStringLiteral("/kartenformate_neu.png")));
        }
        // When the pictures are taken, a new card is still unsaved here, so this click raises the
        // question that the branch above answers with no.
        f.btnabbruchvx4->click();
    });
    // The main menu's "Karten-Formate" runs the editor.
    oLabelFkt->ZeigeEditKarten(false, nullptr, QString(), QString());
    EXPECT_TRUE(gesehen);
    // The first form shown must be the card screen; a question on closing would come later in the
    // list.
    EXPECT_EQ(antwort.classes.first(), QStringLiteral("TLabelKartenEingFormVX4"));
    EXPECT_FALSE(antwort.leftOpen);
}

TEST_F(KartenTest, ClickOnTheSelectedCardDiscardsUnsavedInputWithoutAsking)
{
    QString key = kMeine;
    lauf(true, key, [&](Form &f) {
        waehle(f, "Eigene", "Meine");
        f.btnAendernVx4->click();
        EXPECT_EQ(f.AktMode, eLabelKartenResetAendern);
        tippe(f, f.eHoehe, QStringLiteral("12"));
        EXPECT_EQ(f.AktMode, eLabelKartenChangedAendern);
        EXPECT_TRUE(f.btnSpeichernvx4->isEnabled());
        // A real click on the node that is already selected: no change event, only the click.
        QTreeWidgetItem *n = knoten(f, "Eigene", "Meine");
        ASSERT_TRUE(n);
        const QRect r = f.eMarken->visualItemRect(n);
        // The click goes to the viewport, since that is the widget that receives a tree's mouse
        // events and to which visualItemRect() refers.
        QTest::mouseClick(f.eMarken->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(f.AktMode, eLabelKartenAnzeigen);
        // The typed "12" is gone and the stored height is shown again, in the two-decimal form.
        EXPECT_EQ(f.eHoehe->text(), QStringLiteral("10,00"));
        EXPECT_FALSE(f.btnSpeichernvx4->isEnabled());
        f.btnabbruchvx4->click();
    });
    EXPECT_TRUE(fragen.isEmpty()) << qPrintable(fragen.join('\n'));
    EXPECT_EQ(eigene()[QStringLiteral("Meine")].first, 10);
}

// The card screen on a disk that fails from a chosen write of the database file on (its
// commits); in place before the tables open.
class KartenPlatte : public KartenTest
{
protected:
    void SetUp() override
    {
        KartenTest::SetUp();
        platte.stelle = VollePlatte::Stelle::Commit;
    }
    // As a member it is built together with the fixture, so it exists before SetUp opens a table.
    VollePlatte platte;
};

// "Andere" renamed to the own card "Meine" while the disk fails from each write after the
// overwrite question (yes) on, until the next message: nothing is lost, and where the written
// card and the old one both stay, one message says so and the screen shows the written card.
TEST_F(KartenPlatte, RenameOntoAnotherCardWhoseOldNameStaysSaysSoOnce)
{
    using Hoehen = std::map<QString, double>;
    // The number of the write from which the disk fails. The largest long means no failure, for
    // the first run that counts the writes into gesamt.
    long ab = std::numeric_limits<long>::max(), gesamt = 0;
    int modus = 0;
    QString knotenDanach;
    // Switches the failure on and off around the save. At the overwrite question the counter
    // starts at zero and the failure is armed; at the next message the count is kept and the disk
    // works again, so that reading the cards afterwards is not disturbed.
    vorAntwort = [&] {
        if (fragen.isEmpty()) { // the overwrite question: the save's writes follow
            platte.schreibzugriffe = 0;
            platte.vollAb = ab;
        } else {
            gesamt = std::max(gesamt, platte.schreibzugriffe);
            platte.vollAb = -1;
            platte.voll = false;
        }
    };
    // One complete try from the same two cards; it returns the heights of the own cards left. The
    // state of the form is kept in modus and knotenDanach for the checks in the loop.
    const auto umbenennen = [&] {
        {
            TdbEtikKarte t(eLabelKartenEig, eTreiberSQLite);
            while (t.Erste(1, eDBLimit1))
                EXPECT_TRUE(t.Loesche());
        }
        karte(eLabelKartenEig, QStringLiteral("Eigene"), QStringLiteral("Meine"), 15, 10);
        karte(eLabelKartenEig, QStringLiteral("Eigene"), QStringLiteral("Andere"), 20, 12);
        fragen.clear();
        meldungen.clear();
        antworten = {true, false}; // overwrite: yes; leaving unsaved input: no
        QString key = EtikKarteSchluessel("Eigene", "Andere");
        lauf(true, key, [&](Form &f) {
            f.btnAendernVx4->click();
            tippe(f, f.eHoehe, QStringLiteral("7"));
            tippe(f, f.eName, QStringLiteral("Meine"));
            f.btnSpeichernvx4->click();
            // Repeated here because a save without a further message does not reach the hook a
            // second time. Taking the larger value lets either place supply the count.
            gesamt = std::max(gesamt, platte.schreibzugriffe);
            platte.vollAb = -1;
            platte.voll = false;
            // Mode and node are read before the cancel button, which may already change them.
            modus = f.AktMode;
            knotenDanach = aktKnoten(f);
            f.btnabbruchvx4->click();
        });
        Hoehen h;
        for (const auto &[n, hb] : eigene())
            h[n] = hb.first;
        return h;
    };
    // The writes of the whole save on a sound disk.
    ASSERT_EQ(umbenennen(), (Hoehen{{"Meine", 7}}));
    const long writes = gesamt;
    // With a single write there would be no point between storing the new card and deleting the
    // old one, and the loop would have nothing to show.
    ASSERT_GT(writes, 1);
    int beide = 0;
    // Fails the save at its first write, then at its second and so on to the last, so that each
    // point where it can break off is tried once.
    for (ab = 1; ab <= writes; ++ab) {
        SCOPED_TRACE(ab);
        const Hoehen h = umbenennen();
        // The old card under one of its names, the one written only whole.
        if (h == Hoehen{{"Andere", 12}, {"Meine", 10}} || h == Hoehen{{"Meine", 7}})
            continue; // nothing written, or the old card went as well
        // The only other outcome allowed is both cards, with "Meine" already at height 7 and
        // "Andere" still at 12. A lost card or a height from neither state ends the test here.
        ASSERT_EQ(h, (Hoehen{{"Andere", 12}, {"Meine", 7}})) << qPrintable(fragen.join('\n'));
        ++beide;
        // The overwrite question, then the one message; the table layer's own was held.
        ASSERT_EQ(fragen.size(), 2) << qPrintable(fragen.join('\n'));
        EXPECT_TRUE(meldungen.isEmpty()) << qPrintable(meldungen.join('\n'));
        for (const char *teil : {"als „Meine“ gespeichert", "„Andere“ konnte aber nicht gelöscht",
                                 "(der Datenträger ist voll)", "Beide"})
            EXPECT_TRUE(fragen[1].contains(QString::fromUtf8(teil))) << qPrintable(fragen[1]);
        // Saved: no question on leaving, the written card shown.
        EXPECT_EQ(modus, eLabelKartenAnzeigen);
        EXPECT_EQ(knotenDanach, QStringLiteral("Eigene/Meine"));
    }
    // Without this the test could pass although no failure ever struck between the two steps, and
    // the message would go unchecked.
    EXPECT_GT(beide, 0);
}

// "Löschen" of the own card while the disk fails at each point: the card stays and one
// message names the card and the cause, without the engine's words.
TEST_F(KartenPlatte, DeletingACardOnAFailingDiskIsOneMessage)
{
    // No new card is needed for each case: the failed deletion leaves "Meine" in place, which the
    // last check of the round confirms.
    for (const PlattenFall &fall : kPlattenFaelle) {
        SCOPED_TRACE(fall.name);
        fragen.clear();
        meldungen.clear();
        QString key = kMeine;
        lauf(true, key, [&](Form &f) {
            waehle(f, "Eigene", "Meine");
            // The failure is switched on only after the card is chosen and off again right after
            // the click, so that the deletion alone meets it and eigene() can read normally.
            platte.stelle = fall.stelle;
            platte.fehler = fall.code;
            platte.voll = true;
            f.btnLoeschenvx4->click();
            platte.voll = false;
            f.btnabbruchvx4->click();
        });
        // A message may come as a form or through the table layer's own channel. Both lists are
        // joined, so that one from each would count as two and fail.
        const QStringList alle = fragen + meldungen;
        ASSERT_EQ(alle.size(), 1) << qPrintable(alle.join('\n'));
        EXPECT_TRUE(alle[0].contains(qdtest::inKlammern(fall.grund))) << qPrintable(alle[0]);
        EXPECT_TRUE(alle[0].contains(QStringLiteral("„Meine“"))) << qPrintable(alle[0]);
        for (const char *e : kEngineTexte)
            EXPECT_FALSE(alle[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                << qPrintable(alle[0]);
        EXPECT_EQ(eigene().count(QStringLiteral("Meine")), 1u);
    }
}

} // namespace karten_test
