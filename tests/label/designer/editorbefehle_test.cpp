// The editor's menus and commands, undo and redo of whole designs, the automatic preview,
// pictures, scans, symbols, element links and the gradient dialog.
#include "label/formats/LabelFkt.h"
#include "label/formats/entwurf_fixture.h"

#include "data/oSetups.h"
#include "label/designer/AutoVorschau.h"
#include "label/designer/LabelFarbverlaufEing.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/designer/MaskenOptionen.h"
#include "label/designer/Scanner.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvCircle.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvSymbol.h"
#include "label/formats/dbSymbol.h"
#include "label/formats/LabelPanel.h"
#include "projects/ProjectRecords.h"
#include "qso/LogbuchQd.h"
#include "support/modal_runner.h"
#include "programmdialoge.h"
#include "support/volldisk.h"

#include "data/dbMeldung.h"
#include "data/dbBase_SqLite.h"
#include "data/sqlitedb.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/manage/LabelListeFkt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QFontInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <climits>
#include <cstddef>
#include <cstring>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qdlabel {
// The name and parameter type must match the definition in this namespace, because the table test
// further down calls the function directly. A differing parameter type would declare a separate
// overload that fails at link time.
QString VorschauSchluessel(const QString &zeile);
}

namespace editorbefehle_test {

using namespace qdlabel;
using namespace qdtest;

// Fixture for an editor standing on an empty card design, with undo switched on. The base class
// supplies the label record and the collected messages; this class adds the editor controller and
// its sheet. The tests work through the controller, the form's widgets or the QD4 controller, then
// read the result from the sheet or from the database.
class Befehle : public EntwurfTest
{
protected:
    // Order matters: the base creates the label that the controller receives as a raw pointer, and
    // undo must be on before LabelNeuLaden, since loading records step 1 of the history. Tests
    // rely on undonr being 1 when their body begins.
    void SetUp() override
    {
        EntwurfTest::SetUp();
        startDatSymbol();
        // A fatal assertion inside the helper leaves just the helper. The wrapper makes SetUp
        // return too, so no editor is built on a label without a card.
        ASSERT_NO_FATAL_FAILURE(aufQslKarte());
        mitUndo(true);
        ctrl = std::make_unique<TLabelMaskenEditorCtrl>(nullptr, label.get(), false, false);
        ASSERT_TRUE(ctrl->QD4Ctrl->Execute(false));
        blatt = ctrl->Blattcontainer();
        ASSERT_NE(blatt, nullptr);
        QString fehler;
        ASSERT_TRUE(form()->LabelNeuLaden(fehler));
    }
    // The controller goes first because it holds the label's raw pointer and the base tears the
    // label down last. After the reset, blatt points to nothing usable.
    void TearDown() override
    {
        ctrl.reset();
        stopDatSymbol();
        EntwurfTest::TearDown();
    }

    // Copies the whole settings record, changes the one switch and writes it back, so the other
    // label settings keep their values. Tests also flip it while the editor is open; the next
    // SaveUndo or UndoRedo goes by the new value.
    static void mitUndo(bool an)
    {
        ToSetupLabels lab = *oSetups->getLabels();
        lab.MitUndo = an;
        oSetups->setLabels(lab);
    }

    TMaskenEditorqd4 *form() { return ctrl->QD4Ctrl->GetEditor(); }
    TLabelMaskenEditorQD4Ctrl &qd4() { return *ctrl->QD4Ctrl; }

    // Puts a rectangle on the sheet; the arguments are the left, top, right and bottom edges in
    // millimetres, not a width and height. No undo step is recorded, so a test that needs one
    // calls SaveUndo afterwards.
    TqvRect *rechteck(double l, double o, double r, double u)
    {
        return neu<TqvRect>(*blatt, l, o, r, u);
    }

    // Counts by dynamic_cast, so elements of a class derived from T count as well. Elements of
    // other kinds give a null pointer and add 0.
    template <class T> int anzahl() const
    {
        int n = 0;
        for (int32_t i = 0; i < blatt->Elemente.Count(); ++i)
            n += dynamic_cast<T *>(blatt->Elemente.At(i)) != nullptr;
        return n;
    }

    // Looks the action up by its object name among the children of the main menu; an unknown name
    // gives nullptr. trigger() does nothing on a disabled action, so a test that triggers an entry
    // also depends on that entry being enabled.
    QAction *menue(const char *name)
    {
        return form()->MainMenu1->findChild<QAction *>(QString::fromLatin1(name));
    }

    // Owns the editor; TearDown resets it before the label goes.
    std::unique_ptr<TLabelMaskenEditorCtrl> ctrl;
    // Borrowed from ctrl and not deleted here. It stays the same sheet object when another label
    // is loaded into the editor, so tests can keep using it after LabelNeuLaden.
    TQvBlatt *blatt = nullptr;
};

// ---------------------------------------------------------------- undo

TEST_F(Befehle, UndoUndRedoBleibenInDerGehaltenenGeschichte)
{
    // An empty answer still counts the windows that open, so the check for 0 calls at the end
    // proves that no step of the test brought up a notice.
    ModalAnswer hinweise({});
    // Steps are numbered from 1, the state right after loading. The two SaveUndo calls below
    // therefore store steps 2 and 3, with one and two rectangles.
    ASSERT_EQ(qd4().undonr, 1) << "a step right after loading";
    rechteck(10, 10, 20, 20);
    ctrl->SaveUndo();
    rechteck(30, 10, 40, 20);
    ctrl->SaveUndo();
    ASSERT_EQ(blatt->Elemente.Count(), 2);

    // Each undo moves undonr down by one and restores the whole design of that step: 3 to 2 leaves
    // one rectangle, 2 to 1 leaves none.
    qd4().UndoRedo(true);
    EXPECT_EQ(blatt->Elemente.Count(), 1);
    qd4().UndoRedo(true);
    EXPECT_EQ(blatt->Elemente.Count(), 0);
    // The oldest step is the limit: no empty-label notice, the design stays.
    qd4().UndoRedo(true);
    EXPECT_EQ(qd4().undonr, 1);
    EXPECT_EQ(blatt->Elemente.Count(), 0);
    // Two redos lead from step 1 back to step 3, which also shows that the undo at the limit did
    // not damage the newer steps.
    qd4().UndoRedo(false);
    qd4().UndoRedo(false);
    EXPECT_EQ(blatt->Elemente.Count(), 2);
    // Nor past the newest.
    qd4().UndoRedo(false);
    EXPECT_EQ(qd4().undonr, 3);
    EXPECT_EQ(blatt->Elemente.Count(), 2);
    EXPECT_EQ(hinweise.calls, 0);

    // A new step after an undo ends the redo history there.
    qd4().UndoRedo(true);
    // The undo just before went from step 3 to step 2. The new rectangle is stored as step 3 in
    // place of the old one, so the redo that follows finds nothing newer and the count stays at 2.
    rechteck(50, 10, 60, 20);
    ctrl->SaveUndo();
    qd4().UndoRedo(false);
    EXPECT_EQ(qd4().undonr, 3);
    EXPECT_EQ(blatt->Elemente.Count(), 2);

    // With undo off both are inert, edits still count.
    mitUndo(false);
    // The number rises from 3 to 4 although no design is stored for it. Undo and redo must then
    // leave both the number and the sheet alone.
    ctrl->SaveUndo();
    EXPECT_EQ(qd4().undonr, 4);
    qd4().UndoRedo(true);
    qd4().UndoRedo(false);
    EXPECT_EQ(qd4().undonr, 4);
    EXPECT_EQ(blatt->Elemente.Count(), 2);
    // Switched on again, the unrecorded edits start a new history.
    mitUndo(true);
    // This stores step 5. Step 4 was never recorded, so the undo must not reach back past the gap
    // to step 3: undonr stays at 5.
    ctrl->SaveUndo();
    qd4().UndoRedo(true);
    EXPECT_EQ(qd4().undonr, 5);
    EXPECT_EQ(hinweise.calls, 0);
}

// Checks two limits of the history: how many steps are kept, and what happens when the step number
// reaches the end of its range. The rectangle's left edge encodes the step, so the restored design
// tells which step was really loaded.
TEST_F(Befehle, DerRingHaeltDieLetzten256SchritteUndZaehltUeber9999Weiter)
{
    ModalAnswer hinweise({});
    // Drawn without SaveUndo: step 1 is still the empty sheet from loading, and the first stored
    // position is that of step 2, at 0.2 mm.
    TqvRect *r = rechteck(0.1, 10, 40, 20);
    // Step n puts the rectangle's left edge at n tenths of a millimetre; each is a change.
    for (int32_t n = 2; n <= 300; ++n) {
        r->SetLinks(Length::fromMm(n / 10.0));
        ctrl->SaveUndo();
        ASSERT_EQ(qd4().undonr, n);
    }
    // More undos than there are steps to go back. From step 300 the 256 kept steps are 45 to 300,
    // so the walk stops after 255 undos and the remaining 45 change nothing.
    for (int i = 0; i < 300; ++i)
        qd4().UndoRedo(true);
    EXPECT_EQ(qd4().undonr, 45) << "step 44's table holds step 300";
    ASSERT_EQ(blatt->Elemente.Count(), 1);
    // Step 45 had its left edge at 45 / 10 = 4.5 mm. Any other value would mean that a table of
    // another step was read.
    EXPECT_NEAR(blatt->Elemente.At(0)->Links().mm(), 4.5, 1e-4);

    // Near the end of the numbering: the steps go on within the ring.
    qd4().NeueUndoHistorie();
    // Set by hand to reach the end of the numbering without thousands of steps. Twenty more steps
    // from 9990 would give 10010, so the number has to be brought back below 9999 on the way.
    qd4().undonr = 9990;
    // The undos replaced the design, so the pointer from before them must not be used again. The
    // cast relies on the rectangle being the one element on the sheet, which the assertion above
    // has just checked.
    r = static_cast<TqvRect *>(blatt->Elemente.At(0));
    for (int32_t k = 1; k <= 20; ++k) {
        r->SetLinks(Length::fromMm(k));
        ctrl->SaveUndo();
    }
    EXPECT_LE(qd4().undonr, 9999);
    // After a save the current step is also the newest one; this has to hold across the
    // renumbering too, or redo would offer steps that do not exist.
    EXPECT_EQ(qd4().undonr, qd4().undoNeuester);
    // Thirty undos for twenty steps, so the walk is bound to hit the oldest one. NeueUndoHistorie
    // cut off everything earlier, which makes the first saved position, 1 mm, the end of the road;
    // the redos then lead back to 20 mm.
    for (int i = 0; i < 30; ++i)
        qd4().UndoRedo(true);
    ASSERT_EQ(blatt->Elemente.Count(), 1);
    EXPECT_NEAR(blatt->Elemente.At(0)->Links().mm(), 1, 1e-4);
    for (int i = 0; i < 30; ++i)
        qd4().UndoRedo(false);
    EXPECT_NEAR(blatt->Elemente.At(0)->Links().mm(), 20, 1e-4);
    EXPECT_EQ(hinweise.calls, 0);
}

// Switches the open editor to a second label and checks that undo cannot bring the first label's
// rectangles into it.
TEST_F(Befehle, EinAnderesLabelBeginntEineNeueGeschichte)
{
    ModalAnswer hinweise({});
    rechteck(10, 10, 20, 20);
    rechteck(30, 10, 40, 20);
    ctrl->SaveUndo();
    // The first design is stored before the record moves on, so its two rectangles exist both in
    // the database and in the history.
    ctrl->Sichern(false);
    auto zweites = neuesLabel(QStringLiteral("Test"), QStringLiteral("Zweites"));
    zweites->set_Karte(StandardKarteKey());
    ASSERT_TRUE(zweites->Change(eDBChangeStd));
    // The controller holds this same record object. Moving it to the other row and reloading is
    // what switches the editor; the 0 selects the first matching row.
    ASSERT_TRUE(label->FindeGruppeName(QStringLiteral("Test"), QStringLiteral("Zweites"), 0));
    QString fehler;
    ASSERT_TRUE(form()->LabelNeuLaden(fehler));
    EXPECT_EQ(blatt->Elemente.Count(), 0);
    qd4().UndoRedo(true);
    EXPECT_EQ(blatt->Elemente.Count(), 0) << "the previous design's steps stay away";
    EXPECT_EQ(hinweise.calls, 0);
}

// ---------------------------------------------------------------- preview

TEST(VorschauSchluessel, ZwischenDerErstenKlammerUndDerNaechsten)
{
    // The cases fix the rule: the key starts after the first "[" and ends at the next "]", so
    // "2)a[b]c[d]" gives "b" and the second pair is ignored. A missing bracket or an empty pair
    // gives an empty key.
    const struct
    {
        const char *zeile, *key;
    } faelle[] = {
        {"1)DL1ABC 12.03.2024[K17]", "K17"},
        {"2)a[b]c[d]", "b"},
        {"kein QSO in der Auswahlliste", ""},
        {"3)offen[K1", ""},
        {"[]", ""},
    };
    // QString treats a null and an empty string as equal, so the function may return either where
    // no key is found.
    for (const auto &f : faelle)
        EXPECT_EQ(VorschauSchluessel(QString::fromLatin1(f.zeile)), QString::fromLatin1(f.key))
            << f.zeile;
}

// Follows one QSO from the logbook into the label's print list, from there into the combo box and
// finally into the preview. Then it checks which design the preview shows with undo on, with undo
// off, and when the chosen QSO is gone.
TEST_F(Befehle, AutovorschauZeigtDasQSOUndDenAktuellenSchritt)
{
    // One QSO in the label's print list.
    TLLogbuch LL;
    // The logbook settings are read, changed and written back as one record, then stored with
    // Change. The log table opened below takes the label as its source, so these values have to be
    // in place first.
    label->getLL_(LL);
    LL.DateiTyp = qdqso::kDateiTypStandard;
    LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX6"));
    LL.ImportDatei.setStr(oSetups->getDirs()->DirLogbuch + QStringLiteral("Log1"));
    label->setLL(LL);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    {
        // The QSO is written to the log table and then copied to the label's list table. Both
        // table objects live in this block and are closed at its end, before the editor reads the
        // list.
        TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        ASSERT_TRUE(log.getDB());
        log.StartCache(false);
        log.Clear();
        // A value of 29 characters, so the line in the combo box is certain to be longer than the
        // 27 characters asserted below.
        log.LbSet(2, QStringLiteral("DL1ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        log.LbSet(1, QStringLiteral("12.03.2024"));
        log.LbSet(44, QStringLiteral("1200"));
        ASSERT_TRUE(log.Add(eDBAddFast, false));
        log.EndCache(true);
        TdbQSO liste(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        ASSERT_TRUE(liste.getDB());
        // The preparation and the matching clean-up have to enclose CopyFrom, with the log as the
        // source in all three calls. The log must also stand on its first record before the copy
        // starts.
        liste.VorbereitungCopyAddSQL(&log);
        ASSERT_TRUE(log.Erste(1, eDBLimitAll));
        ASSERT_TRUE(liste.CopyFrom(&log, eDBcopyAdd, true, QString(), false));
        liste.NachbereitungCopyAddSQL(&log);
        ASSERT_TRUE(label->Change(eDBChangeStd));
    }
    TMaskenEditorqd4 &f = *form();
    // Without QSOs the note is set in a proportional face.
    ASSERT_EQ(f.comboqso->itemText(0), QStringLiteral("kein QSO in der Auswahlliste"));
    EXPECT_FALSE(QFontInfo(f.comboqso->font()).fixedPitch());
    // The list was filled when the editor loaded, before the QSO existed. Switching the preview on
    // therefore still shows the note.
    f.checkautovorschau->click();
    ASSERT_FALSE(f.LabelUntergrundAutovorschau->isHidden());
    EXPECT_EQ(f.lautovorschau->text(), QStringLiteral("kein QSO in der Auswahlliste"));
    // This button reads the print list again; from here on the combo box holds the real QSO line
    // instead of the note.
    f.findChild<QPushButton *>(QStringLiteral("btnqsoauswahl2"))->click();
    ASSERT_EQ(f.comboqso->count(), 1);
    // QSO lines line up in a fixed-pitch face.
    EXPECT_TRUE(QFontInfo(f.comboqso->font()).fixedPitch());
    const QString zeile = f.comboqso->itemText(0);
    ASSERT_TRUE(zeile.contains(QLatin1Char('['))) << qPrintable(zeile);
    // The label keeps 26 characters and adds an ellipsis. A line of 27 characters or fewer could
    // not show that more than one character was cut.
    ASSERT_GT(zeile.size(), 27);
    // A longer line shows as cut.
    EXPECT_EQ(f.lautovorschau->text(),
              QStringLiteral("Vorschau-QSO: ") + zeile.left(26) + QChar(0x2026));

    // The preview shows the stored step.
    rechteck(10, 10, 20, 20);
    // Saving a step also refreshes the preview, so no separate call is needed here.
    ctrl->SaveUndo();
    EXPECT_EQ(f.LabelblattVorschau->Panel().Elemente.Count(), 1);
    // Without undo it follows the sheet itself.
    mitUndo(false);
    rechteck(30, 10, 40, 20);
    // No step is stored while undo is off. Two elements in the preview show that it was built from
    // the sheet and not from the older step with one rectangle.
    ctrl->SaveUndo();
    EXPECT_EQ(f.LabelblattVorschau->Panel().Elemente.Count(), 2);

    // A key no longer in the list leaves the preview and says so.
    f.comboqso->clear();
    // Replaces the entry by one with a well-formed key, XYZ, that belongs to no QSO in the list.
    // The lookup fails, not the reading of the key.
    f.comboqso->addItem(QStringLiteral("1)weg[XYZ]"));
    qd4().Autovorschau();
    EXPECT_EQ(f.lautovorschau->text(), QStringLiteral("kein QSO in der Auswahlliste"));
    // The count stays at 2 because the last good preview is left standing; just the text changes.
    EXPECT_EQ(f.LabelblattVorschau->Panel().Elemente.Count(), 2);
}

// ---------------------------------------------------------------- menus

TEST_F(Befehle, ZuruecksetzenLaedtDenLetztenStand)
{
    rechteck(10, 10, 20, 20);
    // Stores the design with one rectangle. The second one is drawn afterwards and exists just on
    // the sheet, which lets the count tell whether the stored state was loaded.
    ctrl->Sichern(false);
    rechteck(30, 10, 40, 20);
    const int32_t nr = qd4().undonr;
    {
        // Answers the question by pressing the button with this object name. The block ends the
        // answer's lifetime before the next one, with the other button, is set up.
        ModalAnswer nein(press(QStringLiteral("BitBtnNein")));
        menue("mmZurcksetzen")->trigger();
        EXPECT_EQ(nein.calls, 1);
    }
    EXPECT_EQ(blatt->Elemente.Count(), 2);
    {
        ModalAnswer ja(press(QStringLiteral("BitBtnJa")));
        menue("mmZurcksetzen")->trigger();
    }
    EXPECT_EQ(blatt->Elemente.Count(), 1);
    EXPECT_EQ(qd4().undonr, nr) << "the history is not touched";
}

// Builds a symbol from three elements, places it twice with the mouse and dissolves it. The
// members must end up as ordinary elements of the sheet, unlocked and without a parent.
TEST_F(Befehle, SymbolAufloesenLaesstDieGliederFrei)
{
    TLabelBlock lbb{};
    // Write position in the block, counted from 1 and moved on by each Save. After the third
    // element the bytes used are pos - 1, the size handed over with the symbol.
    int32_t pos = 1;
    {
        // Temporary elements that serve just to fill the block; they are gone at the end of this
        // scope. The boxes stand side by side from 10 to 40 mm, so the symbol measures 30 x 10 mm.
        TqvRect a(blatt, kLadePos, kLadePos), b(blatt, kLadePos, kLadePos);
        TqvCircle c(blatt, kLadePos, kLadePos);
        a.SetLinks(Length::fromMm(10)), a.SetOben(Length::fromMm(10)),
            a.SetRechts(Length::fromMm(20)), a.SetUnten(Length::fromMm(20));
        b.SetLinks(Length::fromMm(20)), b.SetOben(Length::fromMm(10)),
            b.SetRechts(Length::fromMm(30)), b.SetUnten(Length::fromMm(20));
        c.SetLinks(Length::fromMm(30)), c.SetOben(Length::fromMm(10)),
            c.SetRechts(Length::fromMm(40)), c.SetUnten(Length::fromMm(20));
        a.Save(lbb, pos, false);
        b.Save(lbb, pos, false);
        c.Save(lbb, pos, false);
    }
    // Stands in for the symbol selection: it fills the record with the block and returns true for
    // "chosen". It reads pos and lbb by reference, so both must outlive it, and it stays installed
    // until wahl goes out of scope.
    auto wahl = SymbolWahl().scoped([&](QWidget *, TdbSymbol &db, TdbProject *) {
        TSymbol s = db.getRec();
        s.Gruppe.setStr(QStringLiteral("Funk"));
        s.Name.setStr(QStringLiteral("Drei"));
        s.LBlockGroesse = pos - 1;
        s.LBB = lbb;
        db.setRec(s);
        return true;
    });
    // Choosing a symbol does not place it. It switches the controller to symbol input, and the
    // next mouse press on the sheet creates the element.
    ASSERT_TRUE(qd4().SymbolEingabe());
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeSymbol);
    // Placed left of its stored place and then right of it: the box keeps its size.
    for (double ziel : {5.0, 60.0}) {
        // The second argument selects the horizontal or vertical axis. The mouse takes whole
        // pixels, which is why the positions below are compared with a tolerance of 0.2 mm.
        const int32_t x = blatt->ikonvmm2Pix(Length::fromMm(ziel), true, true, false);
        const int32_t y = blatt->ikonvmm2Pix(Length::fromMm(ziel), false, true, false);
        // Needed for the second pass: placing a symbol sets the input mode back to
        // eNeuEingabeNichts.
        ctrl->NeuEingabe = eNeuEingabeSymbol;
        ctrl->BlattMouseDown(x, y);
        auto *sy = dynamic_cast<TQvSymbol *>(blatt->Aktelement());
        ASSERT_NE(sy, nullptr);
        EXPECT_EQ(sy->Anzahl(), 3);
        EXPECT_NEAR(sy->Rechts().mm() - sy->Links().mm(), 30, 0.2);
        EXPECT_NEAR(sy->Unten().mm() - sy->Oben().mm(), 10, 0.2);
        EXPECT_NEAR(sy->Links().mm(), ziel, 0.2);
        EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeNichts);
        // The symbol placed at 60 mm stays for the dissolving below; the one at 5 mm is removed
        // first.
        if (ziel > 10)
            break;
        // The controller has to let go of the element before the sheet removes it, or it would
        // still refer to the removed symbol.
        ctrl->SetObjekt(nullptr);
        blatt->Entferne(sy);
    }
    EXPECT_TRUE(menue("mmSymbolAufloesen")->isEnabled());
    menue("mmSymbolAufloesen")->trigger();
    EXPECT_EQ(anzahl<TQvSymbol>(), 0);
    // The sheet was empty apart from the symbol, so these three elements can come from nowhere but
    // its members.
    ASSERT_EQ(blatt->Elemente.Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(blatt->Elemente.At(i)->gesperrt);
        EXPECT_EQ(blatt->Elemente.At(i)->parentsymbol, nullptr);
    }
}

// Creating a guide line while guide lines are hidden must switch their display on, or the user
// would not see what was created.
TEST_F(Befehle, HilfslinieErstellenZeigtDieHilfslinienAn)
{
    TMaskenEditorqd4 &f = *form();
    // The display may start on or off. The entry toggles it, so it is triggered just when the
    // lines are visible; either way the test goes on with hidden lines.
    if (blatt->Hilfslinien)
        menue("mmHilfsLinienAnzeigen")->trigger();
    ASSERT_FALSE(blatt->Hilfslinien);
    EXPECT_FALSE(f.mmAnzeigen->isChecked());
    const int32_t vorher = blatt->Elemente.Count();
    menue("mmHilfslinienHorizontal")->trigger();
    EXPECT_TRUE(blatt->Hilfslinien);
    EXPECT_TRUE(f.mmAnzeigen->isChecked());
    // A guide line is an element of the sheet like the others, so it raises the element count by
    // one.
    EXPECT_EQ(blatt->Elemente.Count(), vorher + 1);
}

TEST_F(Befehle, MenuezustandFolgtDemElement)
{
    // Nothing is set for mmKopieren, so its expected disabled state comes from the record's
    // defaults. A new entry in the record thus counts as disabled unless someone enables it.
    TMaskenEditorMenuRec rec;
    rec.mmLschen_en = true;
    rec.mmSymbolAufloesen_en = false;
    rec.mmText_en = false;
    qd4().UpdateMenu(rec);
    EXPECT_TRUE(menue("mmLschen")->isEnabled());
    EXPECT_FALSE(menue("mmSymbolAufloesen")->isEnabled());
    EXPECT_FALSE(menue("mmText")->isEnabled());
    EXPECT_FALSE(menue("mmKopieren")->isEnabled());
}

TEST_F(Befehle, AuswahlAlsDateiUndZurueck)
{
    QTemporaryDir dir;
    // The dialog hook below returns this variable by reference. It starts without an extension,
    // and once ".qd" is appended after the export the same hook hands the full name to the import.
    QString datei = dir.filePath(QStringLiteral("teil"));
    auto wahl = DateiDialog().scoped(
        [&](QWidget *, const QString &, const QString &, bool) { return datei; });
    TqvRect *a = rechteck(10, 10, 20, 20);
    rechteck(30, 10, 40, 20);
    auto *ph = neu<TQvPlatzhalter>(*blatt, 50, 10, 70, 15);
    ph->Setcaption(QStringLiteral("DL1ABC"));
    // Marking and then AddMarker collects the elements one by one. The second rectangle is left
    // out, so the file must hold exactly one rectangle and the placeholder.
    a->SetMarkiert(true);
    ctrl->AddMarker();
    ph->SetMarkiert(true);
    ctrl->AddMarker();
    ASSERT_TRUE(ctrl->Auslagern(*blatt));
    datei += QStringLiteral(".qd"); // the extension is added
    QFile f(datei);
    ASSERT_TRUE(f.exists());
    // The size does not depend on the content: the test below gets the same 63317 bytes for a
    // single element. The import uses the size to recognise its files, so a change of the record's
    // layout would shut out existing ones.
    EXPECT_EQ(f.size(), 63317);

    // The marking is dropped before the import, so that what arrives on the sheet comes from the
    // file and not from the selection.
    ctrl->LoescheMarkierung();
    const int32_t nr = qd4().undonr;
    ModalAnswer keinHinweis({});
    menue("mmEinlagern")->trigger();
    EXPECT_EQ(keinHinweis.calls, 0);
    // Three elements were there and two were imported. The originals stay, which leaves three
    // rectangles and two placeholders.
    EXPECT_EQ(blatt->Elemente.Count(), 5);
    EXPECT_EQ(anzahl<TqvRect>(), 3);
    ASSERT_EQ(anzahl<TQvPlatzhalter>(), 2);
    // Imported elements are appended in the order of the file, so the placeholder's copy is the
    // last one, at index 4.
    auto *kopie = dynamic_cast<TQvPlatzhalter *>(blatt->Elemente.At(4));
    ASSERT_NE(kopie, nullptr);
    EXPECT_EQ(kopie->Getcaption(), QStringLiteral("DL1ABC"));
    EXPECT_NEAR(kopie->Links().mm(), 50, 0.01);
    // The import counts as a single step, however many elements it brings, so one undo removes
    // them together.
    EXPECT_EQ(qd4().undonr, nr + 1);

    // Anything else is refused with a notice and adds nothing.
    QFile fremd(dir.filePath(QStringLiteral("fremd.qd")));
    ASSERT_TRUE(fremd.open(QIODevice::WriteOnly));
    fremd.write("kein Label");
    fremd.close();
    // This hook takes over from the one installed above until it goes out of scope; scopes end in
    // reverse order, so the earlier hook is back before it is itself removed.
    auto andere = DateiDialog().scoped(
        [&](QWidget *, const QString &, const QString &, bool) { return fremd.fileName(); });
    ModalAnswer hinweis({});
    EXPECT_FALSE(ctrl->Einlagern(*blatt));
    EXPECT_EQ(hinweis.calls, 1);
    EXPECT_EQ(blatt->Elemente.Count(), 5);
}

TEST_F(Befehle, AuslagernOhneAuswahlUndMitAktuellemElement)
{
    QTemporaryDir dir;
    // Counts how often the file dialog is asked for, to show that an export without a selection
    // stops before it.
    int dialoge = 0;
    const QString datei = dir.filePath(QStringLiteral("eins.qd"));
    auto wahl = DateiDialog().scoped([&](QWidget *, const QString &, const QString &, bool) {
        ++dialoge;
        return datei;
    });
    // Nothing marked: a notice, no file dialog, no file.
    TqvRect *r = rechteck(10, 10, 20, 20);
    {
        ModalAnswer hinweis({});
        EXPECT_FALSE(ctrl->Auslagern(*blatt));
        EXPECT_EQ(hinweis.calls, 1);
    }
    EXPECT_EQ(dialoge, 0);
    // The current element alone is exported.
    r->SetMarkiert(true);
    // No AddMarker this time: marking alone makes the rectangle the current element, and the
    // export falls back to it when no selection was collected.
    ASSERT_TRUE(ctrl->Auslagern(*blatt));
    EXPECT_EQ(QFileInfo(datei).size(), 63317);
    EXPECT_TRUE(ctrl->MarkierungAus());
    ModalAnswer keinHinweis({});
    ASSERT_TRUE(ctrl->Einlagern(*blatt));
    EXPECT_EQ(keinHinweis.calls, 0);
    EXPECT_EQ(anzahl<TqvRect>(), 2);

    // An oversized file is refused like a short one.
    QFile gross(dir.filePath(QStringLiteral("gross.qd")));
    ASSERT_TRUE(gross.open(QIODevice::WriteOnly));
    // One byte more than a valid file. The test above covers a file that is too short, so the size
    // has to match exactly.
    gross.write(QByteArray(63318, '\0'));
    gross.close();
    auto andere = DateiDialog().scoped(
        [&](QWidget *, const QString &, const QString &, bool) { return gross.fileName(); });
    ModalAnswer hinweis({});
    EXPECT_FALSE(ctrl->Einlagern(*blatt));
    EXPECT_EQ(hinweis.calls, 1);
    EXPECT_EQ(anzahl<TqvRect>(), 2);
}

TEST_F(Befehle, BeschaedigteElementdateiWirdHoechstensTeilweiseGelesen)
{
    // A file of the right size with damaged records, block sizes and length bytes: the
    // elements before the damage are read, the rest is refused with a notice.
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("kaputt.qd"));
    auto wahl = DateiDialog().scoped(
        [&](QWidget *, const QString &, const QString &, bool) { return datei; });
    rechteck(10, 10, 20, 20)->SetMarkiert(true);
    ASSERT_TRUE(ctrl->Auslagern(*blatt));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray gut = f.readAll();
    f.close();
    // Start of the element data within the record. The damage is written from here on; the fields
    // in front stay intact apart from the block size that some rounds change.
    const int kBlock = int(offsetof(TRecLabel, Block));
    // A fixed start value makes each run produce the same damage, so a failing round can be
    // repeated. The value carries on from round to round, which gives every round different bytes.
    uint32_t zufall = 12345;
    for (int runde = 0; runde < 40; ++runde) {
        // Each round starts from the undamaged file, so damage does not add up and the round
        // number in a failure message describes the whole case.
        QByteArray b = gut;
        // A block size beyond the record in every fourth round.
        if (runde % 4 == 0) {
            // 70000 and more is larger than the whole file of 63317 bytes. A reader that trusted
            // the stored size would run past the record.
            const int32_t riesig = 70000 + runde;
            std::memcpy(b.data() + offsetof(TRecLabel, LBlockGroesse), &riesig, sizeof riesig);
        }
        for (int k = 0; k < 200; ++k) {
            zufall = zufall * 1103515245u + 12345u;
            // The lowest bits of such a generator repeat after a short period, hence the shift by
            // 8. The first 20 rounds hit the first 120 bytes, where the one saved element begins;
            // the others spread over 60000 bytes. The highest position, kBlock + 59999, must stay
            // inside the file.
            const int pos = kBlock + int((zufall >> 8) % uint32_t(runde < 20 ? 120 : 60000));
            b[pos] = char(zufall >> 24);
        }
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        f.close();
        const int32_t vorher = blatt->Elemente.Count();
        // Answers a notice if one comes. Neither the number of calls nor the import's result is
        // checked, because random damage may or may not leave something readable.
        ModalAnswer hinweise({});
        ctrl->Einlagern(*blatt);
        // Whatever the file holds, what was on the sheet stays.
        EXPECT_GE(blatt->Elemente.Count(), vorher) << runde;
    }
}

TEST_F(Befehle, FormattexteUndUmrissJeFormat)
{
    TdbEtikKarte t(eLabelEtiketten, eTreiberSQLite);
    t.Clear();
    t.SetGruppe(QStringLiteral("Zweckform"));
    t.SetName(QStringLiteral("Z 3490"));
    // The stock is stored in centimetres: 9.91 x 3.81 here has to appear as 99.1 x 38.1 mm in the
    // caption and on the sheet.
    t.SetBreite(9.91);
    t.SetHoehe(3.81);
    ASSERT_TRUE(t.Add());
    // A card and a label stock: the stock wins.
    label->set_Etikette(LabelKey(QStringLiteral("Zweckform"), QStringLiteral("Z 3490")));
    QString name, groesse;
    bool karte = false, etikette = false;
    ctrl->getKarteEtikCaption(name, groesse, karte, etikette);
    // The caption shows the key of the stock as the label stores it, while both flags are
    // reported, since the label has kept the card from SetUp.
    EXPECT_EQ(name, label->_Etikette());
    EXPECT_EQ(groesse, QStringLiteral("Format BxH in mm: 99,1 x 38,1"));
    EXPECT_TRUE(karte);
    EXPECT_TRUE(etikette);
    TQvEtik &o = blatt->LabelBlatt;
    // Writes width, height and corner shape into the sheet's outline and returns whether the
    // format was found. The same outline object is read again after the second call.
    EXPECT_TRUE(ctrl->setWerteAndPaintLabelBlatt(*blatt));
    EXPECT_NEAR(o.Widthmm.mm(), 99.1, 1e-9);
    EXPECT_NEAR(o.Heightmm.mm(), 38.1, 1e-9);
    EXPECT_TRUE(o.Rund);

    // A stock that is in no table: 140 x 90 mm, square corners, false.
    label->set_Etikette(LabelKey(QStringLiteral("Zweckform"), QStringLiteral("Fehlt")));
    EXPECT_FALSE(ctrl->setWerteAndPaintLabelBlatt(*blatt));
    EXPECT_DOUBLE_EQ(o.Widthmm.mm(), 140);
    EXPECT_DOUBLE_EQ(o.Heightmm.mm(), 90);
    EXPECT_FALSE(o.Rund);

    // An empty key removes the stock. With the email type set, the caption comes from that type
    // and no longer names the card.
    label->set_Etikette(QString());
    label->setEMailTyp(kEMailRueckseite);
    ctrl->getKarteEtikCaption(name, groesse, karte, etikette);
    EXPECT_EQ(name, QStringLiteral("Label für Email"));
}

// Label > "Speichern unter ..." through the wizard: the new name (and the group, when set)
// typed on its name page, nothing typed for an empty name, then "Fertigstellen". vorher runs
// right before that click. Every other window is a box.
struct SpeichernUnterLauf
{
    // Texts of all windows and notices other than the wizard, in the order they appeared. An empty
    // list means that the command ran without a complaint.
    QStringList boxen;
    // Tells a test that the wizard really opened; without it, a command that did nothing at all
    // would also leave boxen empty.
    bool assistent = false;
    // Group to type on the name page. Left empty, the group offered by the wizard stands.
    QString gruppe;
    // group/name as the name page opened
    QStringList angeboten;
    // Connects the program's own list dialog for the lifetime of this object, so the command opens
    // the real wizard and not a replacement.
    qdbase::Seam<bool(enumLabelListeTyp, QString &, bool)>::Scoped dialog{LabelListeDialog(),
                                                                         programmListeDialog()};
    // The hook keeps the address of this object, so the object must stay in place while a command
    // runs.
    qdbase::Seam<void(const QString &)>::Scoped listeMeldung{
        LabelListeMeldung(), [this](const QString &t) { boxen << t; }};

    // Runs the command from start to end. trigger() returns after the last window has closed, and
    // the handler answers each window as it opens, including a box that appears while the click on
    // "Fertigstellen" is still being handled.
    void operator()(QAction *befehl, const QString &name, const std::function<void()> &vorher)
    {
        ModalAnswer antwort([&](TqvForm &f) {
            auto *eName = f.findChild<QLineEdit *>(QStringLiteral("eName"));
            auto *weiter = f.findChild<QAbstractButton *>(QStringLiteral("btnweiter"));
            // The wizard is recognised by its object name and the two widgets needed here. Any
            // other window has its texts recorded and is cancelled, so an unexpected box shows up
            // in the test's result and does not block the run.
            if (f.objectName() != QStringLiteral("LabelAssistentForm") || !eName || !weiter) {
                boxen << beschriftungen(f);
                f.setModalResult(mrCancel);
                return;
            }
            assistent = true;
            auto *eGruppe = f.findChild<QLineEdit *>(QStringLiteral("eGruppe"));
            // Noted before anything is typed, so it shows what the wizard proposed and not what
            // the test entered.
            angeboten << (eGruppe ? eGruppe->text() : QString()) + QLatin1Char('/') + eName->text();
            if (eGruppe && !gruppe.isEmpty()) {
                // Typing into the field would add to the proposed text; selecting it first makes
                // the keys replace it.
                eGruppe->selectAll();
                QTest::keyClicks(eGruppe, gruppe);
            }
            if (!name.isEmpty()) {
                eName->selectAll();
                QTest::keyClicks(eName, name);
            }
            // Runs after the typing and before the click, so a disk failure set up here meets the
            // storing and not the opening of the wizard.
            vorher();
            weiter->click();
            // The wizard is still open when the click did not finish it. Without this cancel its
            // modal loop would never end and the test would hang.
            if (f.ModalResult() == mrNone)
                f.setModalResult(mrCancel);
        });
        // Database messages do not come as windows, so they are caught by a hook of their own. The
        // previous hook is put back after the command, which leaves the fixture's own collection
        // of messages working.
        const auto alterHook =
            qddata::setDbMeldungHook([&](qddata::DbMeldungArt, const QString &t) { boxen << t; });
        befehl->trigger();
        qddata::setDbMeldungHook(alterHook);
    }
};

// The rows and elements of the stored design of g/n; -1 elements when it is damaged.
std::pair<int, int> gespeichert(const QString &g, const QString &n)
{
    // The third argument is the number of the matching row. Counting it up until nothing is found
    // gives the number of rows the design takes.
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    int zeilen = 0;
    while (l.FindeGruppeName(g, n, zeilen))
        ++zeilen;
    // The counting loop ended on a miss, so the record has to be moved back to the first row
    // before loading. A label that is not there gives {0, 0}, an empty stored design {1 or more,
    // 0}; the second number alone does not tell the two apart.
    if (zeilen == 0 || !l.FindeGruppeName(g, n, 0))
        return {zeilen, 0};
    TQvLabelPanel p;
    p.dpix = 10;
    const bool heil = LabelBlattFkt().LoadLabel(p, nullptr, l, false) == TLadeErgebnis::Geladen;
    return {zeilen, heil ? p.Elemente.Count() : -1};
}

// "Speichern unter ..." stores the design the editor shows, unsaved changes and the logbook
// included, under the new name; the label it came from stays as it was stored.
TEST_F(Befehle, SpeichernUnterBehaeltDasLogbuch)
{
    // The logbook is stored with the source label before the command runs, and its value is read
    // back into logbuch so that the comparison uses the form the record really holds.
    TLLogbuch LL;
    label->getLL_(LL);
    LL.ImportDatei.setStr(QStringLiteral("Log1"));
    label->setLL(LL);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    // The note is a row of its own that the label refers to. The copy needs the same text in a
    // separate row, or editing one label's note would change the other's.
    ASSERT_TRUE(label->setNotiz(QStringLiteral("Notiz der Karte"), true) > 0);
    const QString logbuch = label->ImportDatei();
    // Drawn but not saved. It has to turn up in the copy, with 1 element, and not in the stored
    // "Karte", with 0.
    rechteck(10, 10, 20, 20);
    SpeichernUnterLauf lauf;
    QAction *befehl = menue("neuemNamen1");
    ASSERT_NE(befehl, nullptr);
    lauf(befehl, QStringLiteral("Kopie"), [] {});
    EXPECT_TRUE(lauf.assistent);
    EXPECT_TRUE(lauf.boxen.isEmpty()) << qPrintable(lauf.boxen.join('\n'));
    EXPECT_TRUE(meldungen.isEmpty()) << qPrintable(meldungen.join('\n'));
    EXPECT_EQ(label->Name().trimmed(), QStringLiteral("Kopie"));
    EXPECT_EQ(label->ImportDatei(), logbuch);
    EXPECT_EQ(gespeichert(QStringLiteral("Test"), QStringLiteral("Kopie")).second, 1);
    EXPECT_EQ(gespeichert(QStringLiteral("Test"), QStringLiteral("Karte")).second, 0);
    {
        TdbProject k(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(k.FindeGruppeName(QStringLiteral("Test"), QStringLiteral("Kopie"), 0));
        EXPECT_EQ(k.getNotiz(), QStringLiteral("Notiz der Karte"));
        TdbProject a(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(a.FindeGruppeName(QStringLiteral("Test"), QStringLiteral("Karte"), 0));
        // each label has a note row of its own
        EXPECT_NE(k.RefNotiz(), a.RefNotiz());
    }
    // Storing under the new name counts as saving, so the editor must not go on to warn about
    // unsaved changes.
    EXPECT_FALSE(ctrl->EntwurfGeaendert());

    // A cancelled wizard leaves the row on the label it stood on.
    auto abbruch =
        LabelListeDialog().scoped([](enumLabelListeTyp, QString &, bool) { return false; });
    // The hook above reports a cancelled choice, so the label record has to remain where the
    // previous command left it, on the copy.
    ctrl->NeuesLabel();
    EXPECT_EQ(label->Name().trimmed(), QStringLiteral("Kopie"));
}

using BefehlePlatte = AufVollerPlatte<Befehle>;

// "Speichern unter ..." on a failing disk, at each point of its write: the new label is stored
// whole with the design the editor shows, or not at all; one message says that it was not
// saved and why, and the editor stays on its label with the unsaved design.
TEST_F(BefehlePlatte, SpeichernUnterOhneSpeichernBleibtBeimLabel)
{
    // Laid out below as 90 columns and 10 rows, one millimetre apart: the last one, i = 899,
    // starts at 90 mm from the left and 10 mm from the top. The number has to be large enough for
    // the stored design to take more than two rows.
    constexpr int kElemente = 900; // a design of several rows
    for (int i = 0; i < kElemente; ++i)
        rechteck(1 + i % 90, 1 + i / 90, 3 + i % 90, 3 + i / 90);
    QAction *befehl = menue("neuemNamen1");
    ASSERT_NE(befehl, nullptr);
    const QString kopie = QStringLiteral("Kopie");
    // Brings each case to the same start: no label "Kopie", the editor on "Karte" with the unsaved
    // design. Assertions in here leave just the lambda, so the caller has to check HasFatalFailure
    // itself.
    const auto vorbereiten = [&] {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(LabelBlattFkt().LoescheLabel(l, QStringLiteral("Test"), kopie));
        // Applies after a run that succeeded and moved the editor to the copy. "Karte" is stored
        // empty, so the rectangles are drawn again after loading; after a failed run they are
        // still on the sheet.
        if (label->Name().trimmed() != QStringLiteral("Karte")) {
            ASSERT_TRUE(findeLabel(*label, LabelKey(QStringLiteral("Test"), QStringLiteral("Karte"))));
            QString f;
            ASSERT_TRUE(form()->LabelNeuLaden(f));
            for (int i = 0; i < kElemente; ++i)
                rechteck(1 + i % 90, 1 + i / 90, 3 + i % 90, 3 + i / 90);
        }
        // as after any edit
        ctrl->SetGeaendertVermerk(true);
    };
    // The writes of the command on a sound disk.
    long writes = 0;
    {
        // A first run without any failure, with the limit so high that it is never reached. It
        // measures how many writes the command makes, and the cases below set their points of
        // failure as a share of that number.
        SpeichernUnterLauf lauf;
        lauf(befehl, kopie, [&] {
            // Reset right before "Fertigstellen", so writes made while the wizard opened are not
            // counted. The cases below reset it at the same point, which keeps the two counts
            // comparable.
            platte->schreibzugriffe = 0;
            platte->vollAb = LONG_MAX;
        });
        writes = platte->schreibzugriffe;
        platte->vollAb = -1;
        ASSERT_TRUE(lauf.boxen.isEmpty()) << qPrintable(lauf.boxen.join('\n'));
        ASSERT_EQ(gespeichert(QStringLiteral("Test"), kopie).second, kElemente);
        ASSERT_GT(gespeichert(QStringLiteral("Test"), kopie).first, 2);
        // With at least 5 writes the shares fall on different ones: 5 x 0.25, 0.5 and 0.75 are cut
        // to 1, 2 and 3.
        ASSERT_GT(writes, 4);
    }
    struct Fall
    {
        std::string name;
        VollePlatte::Stelle stelle;
        int code;
        // Share of the measured writes after which the disk fails; 0 means that it fails from the
        // start.
        double anteil;
        // The reason expected in the message, in the user's language.
        const char *grund;
    };
    std::vector<Fall> faelle;
    for (const PlattenFall &p : kPlattenFaelle)
        faelle.push_back({p.name, p.stelle, p.code, 0, p.grund});
    faelle.push_back({"ab 25 %", VollePlatte::Stelle::Schreiben, SQLITE_FULL, 0.25,
                      "Der Datenträger ist voll"});
    faelle.push_back({"ab 50 %", VollePlatte::Stelle::Schreiben, SQLITE_IOERR_WRITE, 0.5,
                      "Lese- oder Schreibfehler des Datenträgers"});
    faelle.push_back({"ab 75 %", VollePlatte::Stelle::Schreiben, SQLITE_FULL, 0.75,
                      "Der Datenträger ist voll"});
    for (const Fall &p : faelle) {
        SCOPED_TRACE(p.name);
        vorbereiten();
        // Stops the test when the preparation failed; otherwise the case would be judged on a
        // wrong starting state.
        if (HasFatalFailure())
            return;
        // Taken anew for each case as a pair of rows and elements, so that any change to the
        // source label shows up, even one that leaves the number of elements alone.
        const auto karteVorher = gespeichert(QStringLiteral("Test"), QStringLiteral("Karte"));
        meldungen.clear();
        SpeichernUnterLauf lauf;
        lauf(befehl, kopie, [&] {
            platte->stelle = p.stelle;
            platte->fehler = p.code;
            platte->schreibzugriffe = 0;
            if (p.anteil <= 0)
                platte->voll = true;
            else
                platte->vollAb = std::max(1L, long(double(writes) * p.anteil));
        });
        // The disk has to work again before the database is read for the checks.
        platte->voll = false;
        platte->vollAb = -1;
        EXPECT_TRUE(lauf.assistent);
        // Windows, list notices and collected messages are joined, because the rule is one message
        // in total, whichever way it was shown.
        const QStringList alle = lauf.boxen + meldungen;
        EXPECT_EQ(gespeichert(QStringLiteral("Test"), kopie).first, 0) << "a label was left";
        EXPECT_EQ(gespeichert(QStringLiteral("Test"), QStringLiteral("Karte")), karteVorher);
        ASSERT_EQ(alle.size(), 1) << qPrintable(alle.join('\n'));
        EXPECT_TRUE(alle[0].contains(QStringLiteral("nicht gespeichert"))) << qPrintable(alle[0]);
        EXPECT_TRUE(alle[0].contains(qdtest::inKlammern(p.grund))) << qPrintable(alle[0]);
        // The message gives the reason in plain words; raw texts of the database engine must not
        // reach the user, in whatever case they are written.
        for (const char *e : kEngineTexte)
            EXPECT_FALSE(alle[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                << qPrintable(alle[0]);
        // The editor stays on its label with the design it showed, unsaved.
        EXPECT_EQ(label->Name().trimmed(), QStringLiteral("Karte"));
        // The same sheet object with all its elements, still marked as changed: the user can try
        // again without drawing anything anew.
        EXPECT_EQ(ctrl->Blattcontainer(), blatt);
        EXPECT_EQ(blatt->Elemente.Count(), kElemente);
        EXPECT_TRUE(ctrl->EntwurfGeaendert());
        EXPECT_EQ(form()->lGeandert->text(), QStringLiteral("Geändert"));
    }
    // On a sound disk again, the same command stores the new label and moves the editor there.
    SpeichernUnterLauf lauf;
    lauf(befehl, kopie, [] {});
    EXPECT_TRUE(lauf.boxen.isEmpty()) << qPrintable(lauf.boxen.join('\n'));
    EXPECT_EQ(gespeichert(QStringLiteral("Test"), kopie).second, kElemente);
    EXPECT_EQ(label->Name().trimmed(), kopie);
}

// "Speichern unter ..." that failed on a full disk keeps what the user typed: the next
// "Speichern unter ..." offers that group and name, and "Fertigstellen" alone stores the label
// under it. The disk fails from the wizard's first opening on: closing the wizard's label list
// adds no box of its own.
TEST_F(BefehlePlatte, SpeichernUnterBietetNachDemFehlerDieEingabeWiederAn)
{
    rechteck(10, 10, 20, 20);
    QAction *befehl = menue("neuemNamen1");
    ASSERT_NE(befehl, nullptr);
    {
        SpeichernUnterLauf lauf;
        // Both group and name differ from the proposed "Test/Karte", so the second run can show
        // that each of them was kept.
        lauf.gruppe = QStringLiteral("Neu");
        lauf(befehl, QStringLiteral("Zweitkarte"), [&] {
            platte->stelle = VollePlatte::Stelle::Schreiben;
            platte->fehler = SQLITE_FULL;
            platte->voll = true;
        });
        // Switched off before the checks read the database and before the second run, which has to
        // succeed.
        platte->voll = false;
        EXPECT_EQ(lauf.angeboten, QStringList{QStringLiteral("Test/Karte")});
        const QStringList alle = lauf.boxen + meldungen;
        ASSERT_EQ(alle.size(), 1) << qPrintable(alle.join('\n'));
        EXPECT_TRUE(alle[0].contains(QStringLiteral("nicht gespeichert"))) << qPrintable(alle[0]);
        ASSERT_EQ(gespeichert(QStringLiteral("Neu"), QStringLiteral("Zweitkarte")).first, 0);
        ASSERT_EQ(label->Name().trimmed(), QStringLiteral("Karte"));
    }
    meldungen.clear();
    SpeichernUnterLauf lauf;
    // This run has an empty name and no group, so nothing is typed. What gets stored can come just
    // from the proposal.
    lauf(befehl, QString(), [] {});
    EXPECT_EQ(lauf.angeboten, QStringList{QStringLiteral("Neu/Zweitkarte")});
    EXPECT_TRUE((lauf.boxen + meldungen).isEmpty()) << qPrintable(lauf.boxen.join('\n'));
    EXPECT_EQ(gespeichert(QStringLiteral("Neu"), QStringLiteral("Zweitkarte")).second, 1);
    EXPECT_EQ(label->Name().trimmed(), QStringLiteral("Zweitkarte"));
}

namespace {

// The child dies with kill -9 at the n-th row its label database writes, or at its k-th
// commit.
int geschriebeneZeilen = 0, zeilenBisTod = 0, commits = 0, commitsBisTod = 0;

// Called by SQLite for each row inserted, changed or deleted. The counter is raised before the
// comparison, so it is at least 1 and a limit of 0 never matches: 0 switches this point off.
// SIGKILL cannot be caught, so no destructor or rollback runs in the process.
void nachZeile(void *, int, const char *, const char *, sqlite3_int64)
{
    if (++geschriebeneZeilen == zeilenBisTod)
        std::raise(SIGKILL);
}

// SQLite calls this before a commit is carried out, so the process dies with the transaction still
// open. A limit of 2 lets the first commit through. The return value has to be 0, since any other
// turns the commit into a rollback.
int vorCommit(void *)
{
    if (++commits == commitsBisTod)
        std::raise(SIGKILL);
    return 0;
}

} // namespace

// "Speichern unter ..." killed with kill -9 at a row of its write or at a commit: the new label
// is not there, or there whole with the design the editor showed; the label it came from is
// unchanged.
TEST_F(Befehle, EinGetoetetesSpeichernUnterLaesstKeinHalbesLabel)
{
    constexpr int kElemente = 900;
    for (int i = 0; i < kElemente; ++i)
        rechteck(1 + i % 90, 1 + i / 90, 3 + i % 90, 3 + i / 90);
    QAction *befehl = menue("neuemNamen1");
    ASSERT_NE(befehl, nullptr);
    const QString kopie = QStringLiteral("Kopie");
    // Read once before the loop; every round compares with this state, so a change made by an
    // earlier round is found as well.
    const auto karteVorher = gespeichert(QStringLiteral("Test"), QStringLiteral("Karte"));
    // Each pair is a row and a commit, with 0 for "not used". The first four kill in the middle of
    // writing rows, the last two at a commit.
    const std::pair<int, int> punkte[] = {{1, 0}, {2, 0}, {3, 0}, {5, 0}, {0, 1}, {0, 2}};
    for (const auto &[zeile, commit] : punkte) {
        SCOPED_TRACE(testing::Message() << "Zeile " << zeile << ", Commit " << commit);
        // Every point gets its own process, because the command must die without ending the test.
        // The counters changed in the child are its own copies, so the parent's remain 0 for the
        // next round.
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            // The hooks belong to one connection, so they have to be set on the one the label
            // itself uses. They are installed just in the child; the parent's checks run without
            // them.
            sqlite3 *h = label->getDB()->SqLiteTreiber->getConnection()->handle();
            zeilenBisTod = zeile;
            commitsBisTod = commit;
            sqlite3_update_hook(h, nachZeile, nullptr);
            sqlite3_commit_hook(h, vorCommit, nullptr);
            // When the point of death is not reached, the child leaves with code 3 through _exit.
            // That skips destructors and exit handlers, so the child neither reports test results
            // nor clears away files the parent still needs.
            SpeichernUnterLauf lauf;
            lauf(befehl, kopie, [] {});
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(kind, &status, 0), kind);
        // the command ended before the point, or was killed there
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                    (WIFEXITED(status) && WEXITSTATUS(status) == 3))
            << status;
        // A damaged design reports -1 elements and so fails this check, just like a design with
        // some elements missing.
        const auto neu = gespeichert(QStringLiteral("Test"), kopie);
        EXPECT_TRUE(neu.first == 0 || neu.second == kElemente)
            << neu.first << " rows, " << neu.second << " elements";
        EXPECT_EQ(gespeichert(QStringLiteral("Test"), QStringLiteral("Karte")), karteVorher);
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        // Removes a copy that was completed, so that the next round starts without one.
        ASSERT_TRUE(LabelBlattFkt().LoescheLabel(l, QStringLiteral("Test"), kopie));
    }
}

TEST_F(Befehle, VorlageNurAufsLeereBlatt)
{
    // Counts how often a template is asked for. The hook returns false for "none chosen", which
    // keeps the sheet empty after the first call; the rectangle drawn next is then the sole reason
    // for not asking again.
    int gefragt = 0;
    auto wahl = VorlagenWahl().scoped([&](TQvContainer &, TdbQSO *, TdbProject &) {
        ++gefragt;
        return false;
    });
    ctrl->FuegeVorlageEinWennLeer();
    EXPECT_EQ(gefragt, 1);
    rechteck(10, 10, 20, 20);
    ctrl->FuegeVorlageEinWennLeer();
    EXPECT_EQ(gefragt, 1);
}

// ---------------------------------------------------------------- links

TEST_F(Befehle, VerknuepfteKettenLegenSichAus)
{
    ModalAnswer hinweise({});
    // The three start at different heights and distances, so the alignment checked below can come
    // just from the linking.
    TqvRect *a = rechteck(10, 10, 20, 20);
    TqvRect *b = rechteck(50, 30, 55, 35);
    TqvRect *c = rechteck(70, 50, 80, 60);
    // c after b after a.
    b->SetMarkiert(true);
    // Linking takes two steps: Verknuepfen starts it for the marked element and shows a notice,
    // Verknuepfe then names the element to follow. In a real session the second step is the next
    // click on the sheet.
    qd4().Verknuepfen();
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeVerknuepfung);
    qd4().Verknuepfe(a, blatt->alVerknuepfung);
    c->SetMarkiert(true);
    qd4().Verknuepfen();
    qd4().Verknuepfe(b, blatt->alVerknuepfung);
    EXPECT_EQ(b->TCVorgaenger, a);
    EXPECT_EQ(c->TCVorgaenger, b);
    // Worked out from a, which ends at 20 mm: b moves to 21 and, being 5 mm wide, ends at 26; c
    // then starts at 27. Both take over the lower edge of a, at 20 mm.
    EXPECT_NEAR(b->Links().mm() - a->Rechts().mm(), 1, 0.3) << "a millimetre apart";
    EXPECT_NEAR(b->Unten().mm(), a->Unten().mm(), 0.2);
    EXPECT_NEAR(c->Links().mm() - b->Rechts().mm(), 1, 0.3);
    EXPECT_NEAR(c->Unten().mm(), a->Unten().mm(), 0.2);
    // The element itself or a free area removes the link.
    c->SetMarkiert(true);
    qd4().Verknuepfen();
    // Naming the element itself as its own predecessor has to clear the link; storing it would
    // make a chain without an end.
    qd4().Verknuepfe(c, blatt->alVerknuepfung);
    EXPECT_EQ(c->TCVorgaenger, nullptr);
    b->SetMarkiert(true);
    qd4().Verknuepfen();
    qd4().Verknuepfe(nullptr, blatt->alVerknuepfung);
    EXPECT_EQ(b->TCVorgaenger, nullptr);
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeNichts);
    EXPECT_EQ(hinweise.calls, 4) << "one notice for each start";

    // A placeholder without "mit Text ausfüllen" brings a notice, with it none.
    auto *ph = neu<TQvPlatzhalter>(*blatt, 10, 40, 30, 45);
    for (bool autosize : {false, true}) {
        ph->phAutosize = autosize;
        a->SetMarkiert(true);
        qd4().Verknuepfen();
        // Read after Verknuepfen, because starting a link brings a notice of its own that must not
        // be counted here.
        const int vorher = hinweise.calls;
        qd4().Verknuepfe(ph, blatt->alVerknuepfung);
        EXPECT_EQ(hinweise.calls - vorher, autosize ? 0 : 1);
    }
}

// ---------------------------------------------------------------- pictures

TEST_F(Befehle, BildAusDateiUndBeimZoom)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("bild.png"));
    QImage bild(40, 20, QImage::Format_RGB32);
    bild.fill(Qt::red);
    ASSERT_TRUE(bild.save(datei));
    auto wahl = DateiDialog().scoped(
        [&](QWidget *, const QString &, const QString &, bool) { return datei; });
    double breite100 = 0;
    for (double zoom : {100.0, 200.0}) {
        // The zoom is set before the position is worked out, as the conversion from millimetres to
        // pixels depends on it.
        ctrl->ZoomProzent(zoom, 0, 0);
        ASSERT_TRUE(qd4().BildEingabe());
        EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeBild);
        ctrl->BlattMouseDown(blatt->ikonvmm2Pix(Length::fromMm(10), true, true, false),
                             blatt->ikonvmm2Pix(Length::fromMm(10), false, true, false));
        auto *img = dynamic_cast<TQvImage *>(blatt->Aktelement());
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->Bildname, datei);
        EXPECT_NEAR(img->Links().mm(), 10, 0.2);
        const double b = img->Rechts().mm() - img->Links().mm();
        // The picture is placed with a fixed size in screen pixels. At twice the zoom the same
        // pixels cover half as many millimetres.
        if (zoom == 100)
            breite100 = b;
        else
            EXPECT_NEAR(b, breite100 / 2, 0.05);
        EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeNichts);
    }
    // A metafile takes its own size in millimetres at any zoom.
    QByteArray emf(40, '\0');
    // The start of an enhanced metafile header, ten numbers of 4 bytes each. The last four are the
    // frame in hundredths of a millimetre: 5000 x 2500 gives the 50 x 25 mm expected below.
    const qint32 kopf[] = {1, 0, 0, 0, 0, 0, 0, 0, 5000, 2500};
    std::memcpy(emf.data(), kopf, sizeof(kopf));
    QFile meta(dir.filePath(QStringLiteral("logo.emf")));
    ASSERT_TRUE(meta.open(QIODevice::WriteOnly));
    meta.write(emf);
    meta.close();
    for (double zoom : {100.0, 200.0}) {
        ctrl->ZoomProzent(zoom, 0, 0);
        // Name and position are handed over directly, without the file dialog and the mouse press
        // used above.
        qd4().aBildName = meta.fileName();
        qd4().CreateImage(blatt->ikonvmm2Pix(Length::fromMm(10), true, true, false),
                          blatt->ikonvmm2Pix(Length::fromMm(10), false, true, false));
        auto *img = dynamic_cast<TQvImage *>(blatt->Aktelement());
        ASSERT_NE(img, nullptr);
        EXPECT_NEAR(img->Rechts().mm() - img->Links().mm(), 50, 0.01) << zoom;
        EXPECT_NEAR(img->Unten().mm() - img->Oben().mm(), 25, 0.01) << zoom;
    }
    // A file that is no picture leaves nothing behind and says so.
    QFile kaputt(dir.filePath(QStringLiteral("kaputt.jpg")));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("kein Bild");
    kaputt.close();
    ModalAnswer hinweis({});
    // Taken before the attempt, so an element that was created and not removed again would show as
    // n + 1.
    const int32_t n = blatt->Elemente.Count();
    qd4().aBildName = kaputt.fileName();
    qd4().CreateImage(50, 50);
    EXPECT_EQ(blatt->Elemente.Count(), n);
    EXPECT_EQ(hinweis.calls, 1);
}

TEST_F(Befehle, AbgelegteDateiErsetztDenUnfertigenText)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("bild.bmp"));
    QImage bild(10, 10, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    ASSERT_TRUE(bild.save(datei));
    // The mouse press creates a text element without any text, which is still being entered when
    // the file arrives.
    ctrl->NeuEingabeStart(eNeuEingabeTextLabel);
    ctrl->BlattMouseDown(100, 100);
    ASSERT_NE(dynamic_cast<TQvLabel *>(blatt->Aktelement()), nullptr);
    // A dropped file comes with a position on the screen. ErstelleImage has to convert it back to
    // the sheet view, where the picture's corner must land on 120, 90 again.
    const QPoint p = form()->BlattAnsicht->mapToGlobal(QPoint(120, 90));
    ctrl->ErstelleImage(datei, p);
    EXPECT_EQ(anzahl<TQvLabel>(), 0);
    ASSERT_EQ(anzahl<TQvImage>(), 1);
    auto *img = dynamic_cast<TQvImage *>(blatt->Aktelement());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->Left(), 120);
    EXPECT_EQ(img->Top(), 90);
}

TEST_F(Befehle, ScanWirdImFormatDerEndungGespeichert)
{
    QTemporaryDir dir;
    QImage scan(30, 20, QImage::Format_RGB32);
    scan.fill(Qt::green);
    // The first two names carry their extension, the third has none and must be stored as a bitmap
    // with ".bmp" added.
    for (const char *name : {"scan.png", "scan.jpg", "scan"}) {
        const QString ziel = dir.filePath(QString::fromLatin1(name));
        auto wahl =
            DateiDialog().scoped([&](QWidget *, const QString &, const QString &, bool speichern) {
                EXPECT_TRUE(speichern);
                return ziel;
            });
        ModalAnswer weiter({});
        // Set by the call and expected to be true in both outcomes, saved or cancelled, so the
        // caller requests no further picture.
        bool abbrechen = false;
        qd4().TwainTwainAcquire(scan, abbrechen);
        EXPECT_TRUE(abbrechen);
        EXPECT_EQ(weiter.calls, 1);
        EXPECT_TRUE(form()->imgscan_->isHidden());
        const QString erwartet =
            QFileInfo(ziel).suffix().isEmpty() ? ziel + QStringLiteral(".bmp") : ziel;
        QFile f(erwartet);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        // The first bytes identify the real format. The name alone would not show whether a bitmap
        // had been written under another extension.
        const QByteArray kopf = f.read(4);
        if (erwartet.endsWith(QLatin1String(".png")))
            EXPECT_TRUE(kopf.startsWith("\x89PNG"));
        else if (erwartet.endsWith(QLatin1String(".jpg")))
            EXPECT_TRUE(kopf.startsWith("\xFF\xD8"));
        else
            EXPECT_TRUE(kopf.startsWith("BM"));
        auto *img = dynamic_cast<TQvImage *>(blatt->Aktelement());
        ASSERT_NE(img, nullptr) << name;
        EXPECT_EQ(img->Bildname, erwartet);
        // A scan is placed at the upper left corner of the sheet, since no mouse press gives it a
        // position.
        EXPECT_NEAR(img->Links().mm(), 0, 0.2);
        EXPECT_NEAR(img->Oben().mm(), 0, 0.2);
    }
    // A cancelled save dialog places nothing.
    auto nichts = DateiDialog().scoped(
        [](QWidget *, const QString &, const QString &, bool) { return QString(); });
    ModalAnswer weiter({});
    const int32_t n = blatt->Elemente.Count();
    bool abbrechen = false;
    qd4().TwainTwainAcquire(scan, abbrechen);
    EXPECT_TRUE(abbrechen);
    EXPECT_EQ(blatt->Elemente.Count(), n);
}

TEST_F(Befehle, ScanVomTestgeraet)
{
    if (!ScannerUnterstuetzt())
        GTEST_SKIP() << "built without SANE";
    QTemporaryDir konfig;
    // A private configuration that names just the test backend keeps the run from searching for
    // real scanners. SANE reads it when it starts, so the file and the variable have to be in
    // place before ScanneBild is called.
    QFile dll(konfig.filePath(QStringLiteral("dll.conf")));
    ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
    dll.write("test\n");
    dll.close();
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(konfig.path()));
    // Also runs when an assertion or a skip leaves the test early, so later tests do not inherit
    // the directory, which is deleted with konfig.
    const auto zurueck = qScopeGuard([] { qunsetenv("SANE_CONFIG_DIR"); });
    QStringList angeboten;
    // Keeps the offered list for the checks and takes the first source; -1 stands for a cancelled
    // choice.
    auto quelle = ScanQuelleWahl().scoped([&](QWidget *, const QStringList &g) {
        angeboten = g;
        return g.isEmpty() ? -1 : 0;
    });
    QString fehler;
    const QImage bild = ScanneBild(nullptr, fehler);
    // Checked before the picture: without a source there can be none, and that says nothing about
    // the program.
    if (angeboten.isEmpty())
        GTEST_SKIP() << "the SANE test backend is not installed";
    EXPECT_TRUE(angeboten.first().contains(QLatin1String("test:")))
        << qPrintable(angeboten.first());
    ASSERT_FALSE(bild.isNull()) << qPrintable(fehler);
    EXPECT_GT(bild.width(), 0);
    EXPECT_GT(bild.height(), 0);

    // A cancelled source choice: no picture and no message.
    auto abbruch = ScanQuelleWahl().scoped([](QWidget *, const QStringList &) { return -1; });
    EXPECT_TRUE(ScanneBild(nullptr, fehler).isNull());
    EXPECT_TRUE(fehler.isEmpty());
}

// ---------------------------------------------------------------- print-condition buttons

TEST_F(Befehle, OptionButtonsOpenThePrintConditionsOfTheCurrentElement)
{
    // A text offers all three, optional texts included.
    auto *l = neu<TQvLabel>(*blatt, 10, 40, 30, 45);
    // Marking makes the text the current element, and the two calls after it bring the element
    // into the property page. The buttons shown depend on the kind of element, so this has to come
    // before they are looked up.
    l->SetMarkiert(true);
    ctrl->SetAktElement();
    ctrl->AktElementInEigenschaften();
    const struct
    {
        // Each condition has two buttons, of which one is visible for a text. Both belong to the
        // same page number in the dialog.
        const char *shown, *hidden, *caption;
        int page;
    } faelle[] = {{"btnoptionennur2", "btnoptionennur1", "nur drucken, wenn ...", 0},
                  {"btnoptionennicht2", "btnoptionennicht1", "nicht drucken, wenn ...", 1},
                  {"btnoptionenoptional2", "btnoptionenoptional1", "optionaler Text", 2}};
    for (const auto &fall : faelle) {
        auto *knopf = form()->findChild<QToolButton *>(QLatin1String(fall.shown));
        ASSERT_NE(knopf, nullptr) << fall.shown;
        EXPECT_EQ(knopf->text(), QString::fromUtf8(fall.caption));
        EXPECT_FALSE(knopf->isHidden());
        EXPECT_TRUE(form()->findChild<QToolButton *>(QLatin1String(fall.hidden))->isHidden());
        // Starts at a value that is no page, so a dialog that never opened cannot pass for page 0.
        int seite = -1;
        ModalAnswer antwort([&](TqvForm &f) {
            auto &d = static_cast<TLabelMaskenOptionenFormVX4 &>(f);
            seite = d.pages->currentIndex();
            d.btnendevx4->click();
        });
        knopf->click();
        EXPECT_EQ(antwort.calls, 1) << fall.shown;
        EXPECT_EQ(seite, fall.page) << fall.shown;
    }
}

// ---------------------------------------------------------------- gradient dialog

class Farbverlauf : public Befehle
{
protected:
    // Takes width and height, unlike rechteck, which takes edges. The last call brings the
    // element's pixel box up to date with the millimetres; the preview test reads Width() and
    // Height() from it.
    TqvRect *element(double breiteMm, double hoeheMm)
    {
        TqvRect *r = rechteck(10, 10, 10 + breiteMm, 10 + hoeheMm);
        r->SetTopHeightLeftWidth();
        return r;
    }
};

// Goes through the form by hand first, then through its controller, once confirmed and once
// cancelled. The dialog works on a copy of the element and returns its results in a record, so the
// element must not change in any of these cases.
TEST_F(Farbverlauf, WerteDesDialogs)
{
    TqvRect *r = element(20, 10);
    r->Brush.Color = 0x0000FF;
    r->Brushcolor2 = 0x00FF00;
    r->colorTrenner1 = 0;
    r->Farbverlauf = true;
    {
        TLabelFarbverlaufEingForm f(nullptr);
        TLabelFarbverlaufEingCtrlRec rec;
        rec.al = r;
        // Fills the widgets from the element and creates the copy, objekt, that the dialog edits
        // and previews. It has to run before objekt is used.
        f.DatenInForm(rec);
        EXPECT_EQ(f.slider->value(), 100) << "a split point of 0 opens at 100";
        EXPECT_TRUE(f.rfarbverlauf->isChecked());
        // The solid colour and the first gradient colour are one.
        auto farbe = FarbDialog().scoped([](QWidget *, uint32_t &c) {
            c = 0x123456;
            return true;
        });
        // Choosing a colour also selects the matching kind of fill, so each colour button is
        // followed by a look at its radio button.
        f.btnFarbeVoll->click();
        EXPECT_TRUE(f.rvollfarbe->isChecked());
        f.BtnFarbe1->click();
        EXPECT_TRUE(f.rfarbverlauf->isChecked());
        EXPECT_EQ(f.objekt->Brush.Color, 0x123456u);
        f.slider->setValue(50);
        EXPECT_EQ(f.objekt->colorTrenner1, 50);
        EXPECT_EQ(r->colorTrenner1, 0) << "the element itself stays";
        // A fixed width makes the computed gradient width predictable whatever the layout or the
        // platform's style would give.
        f.PanelFarbeVoll->setFixedWidth(87);
        // Hands the results over and releases the copy, so objekt is null afterwards and must not
        // be read again.
        f.DatenAusForm(rec);
        EXPECT_TRUE(rec.rFarbverlauf_checked);
        EXPECT_EQ(rec.panelFarbe1_color, 0x123456u);
        EXPECT_EQ(rec.panelfarbevoll_color, 0x123456u);
        EXPECT_EQ(rec.panelFarbe2_color, 0x00FF00u);
        EXPECT_EQ(rec.gradientwidth, 44) << "87 x 50 / 100 = 43.5, halves to even";
        EXPECT_EQ(f.objekt, nullptr);
    }
    // Confirming with a solid fill: no gradient, both gradient colours 0.
    TLabelFarbverlaufEingCtrl c(nullptr, r);
    ModalAnswer ok([](TqvForm &f) {
        f.findChild<QRadioButton *>(QStringLiteral("rvollfarbe"))->setChecked(true);
        f.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    // The colours chosen in the form above never reached the element, so the controller starts
    // from the original 0x0000FF and returns it as the solid colour.
    ASSERT_TRUE(c.Execute());
    EXPECT_FALSE(c.Farbverlauf);
    EXPECT_EQ(c.Farbe1, 0u);
    EXPECT_EQ(c.Farbe2, 0u);
    EXPECT_EQ(c.farbevoll, 0x0000FFu);
    // Cancelled: false, the results stay.
    TLabelFarbverlaufEingCtrl c2(nullptr, r);
    ModalAnswer abbruch(press(QStringLiteral("btnAbbrechen")));
    EXPECT_FALSE(c2.Execute());
    EXPECT_EQ(c2.farbevoll, 0u);
}

TEST_F(Farbverlauf, FuellfarbeDesEditors)
{
    // Farbverlauf is not set here. The check after the dialog can thus show that confirming it
    // switched the gradient on, with both colours and the split point of 30 unchanged.
    TqvRect *r = element(20, 10);
    r->Brush.Color = 0x0000FF;
    r->Brushcolor2 = 0x00FF00;
    r->colorTrenner1 = 30;
    r->SetMarkiert(true);
    ctrl->AktElementInEigenschaften();
    auto *knopf = form()->findChild<QToolButton *>(QStringLiteral("btnFarbeVoll"));
    ASSERT_NE(knopf, nullptr);
    {
        ModalAnswer ok([](TqvForm &f) {
            f.findChild<QRadioButton *>(QStringLiteral("rfarbverlauf"))->setChecked(true);
            f.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        });
        knopf->click();
        EXPECT_EQ(ok.calls, 1);
    }
    EXPECT_TRUE(r->Farbverlauf);
    EXPECT_EQ(r->Brush.Color, 0x0000FFu);
    EXPECT_EQ(r->Brushcolor2, 0x00FF00u);
    EXPECT_EQ(r->colorTrenner1, 30);

    // Any other element takes the plain colour dialog; its gradient goes off.
    r->SetMarkiert(false);
    // (A line has no fill and no fill button: a text stands for the others.)
    auto *l = neu<TQvLabel>(*blatt, 10, 40, 30, 45);
    // Set by hand, so that the plain colour choice has a gradient to switch off.
    l->Farbverlauf = true;
    l->SetMarkiert(true);
    ctrl->AktElementInEigenschaften();
    auto farbe = FarbDialog().scoped([](QWidget *, uint32_t &c) {
        c = 0x445566;
        return true;
    });
    // Counts windows while the colour choice itself runs through its own hook. Zero calls prove
    // that the gradient dialog was not opened for a text.
    ModalAnswer keiner({});
    knopf->click();
    EXPECT_EQ(keiner.calls, 0);
    EXPECT_FALSE(l->Farbverlauf);
    EXPECT_EQ(l->Brushcolor2, 0x445566u);
}

// Escape after the fill colour was changed in the editor's gradient dialog asks "Änderungen
// speichern?": "Nein" drops the colour, "Abbrechen" keeps the dialog open, "Ja" takes it;
// unchanged, Escape just closes.
TEST_F(Farbverlauf, EscapeNachAenderungFragtVorDemVerwerfen)
{
    const struct
    {
        const char *antwort; // the button pressed in the question; none: nothing changed
        bool offen;          // still open after Escape
        bool genommen;       // the colour taken
    } faelle[] = {
        {nullptr, false, false},
        {"BitBtnNein", false, false},
        {"BitBtnAbbrechen", true, false},
        {"BitBtnJa", false, true},
    };
    TqvRect *r = element(20, 10);
    r->SetMarkiert(true);
    auto *knopf = form()->findChild<QToolButton *>(QStringLiteral("btnFarbeVoll"));
    ASSERT_NE(knopf, nullptr);
    auto farbe = FarbDialog().scoped([](QWidget *, uint32_t &c) {
        c = 0x20A040;
        return true;
    });
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.antwort ? fall.antwort : "unchanged");
        // Each case starts with the same colour again. It differs from the one the hook supplies,
        // so the comparison at the end tells whether that one was taken.
        r->Brush.Color = 0x0000FF;
        ctrl->AktElementInEigenschaften();
        QStringList fragen;
        bool offen = false;
        // Answers two windows: first the gradient dialog, then the question that Escape raises
        // from inside it. The second call therefore runs while the first is still waiting in
        // sendKey.
        ModalAnswer antwort([&](TqvForm &f) {
            if (auto *v = dynamic_cast<TLabelFarbverlaufEingForm *>(&f)) {
                if (fall.antwort)
                    v->btnFarbeVoll->click();
                sendKey(f, Qt::Key_Escape);
                // Read after sendKey has returned, when the question has already been answered. No
                // result yet and still visible means that the dialog survived Escape.
                offen = v->ModalResult() == 0 && v->isVisible();
                // A dialog left open has to be closed here, or the click on the fill button would
                // not return. Its cancel button asks no second question, which the number of
                // questions below confirms.
                if (offen)
                    v->btnAbbrechen->click();
                return;
            }
            QStringList texte;
            for (auto *l : f.findChildren<QLabel *>())
                texte << l->text();
            fragen << texte.join(QLatin1Char('|'));
            f.findChild<QAbstractButton *>(QLatin1String(fall.antwort))->click();
        });
        knopf->click();
        EXPECT_EQ(offen, fall.offen);
        ASSERT_EQ(fragen.size(), fall.antwort ? 1 : 0);
        if (fall.antwort) {
            EXPECT_TRUE(fragen[0].contains(QStringLiteral("Änderungen speichern?")))
                << qPrintable(fragen[0]);
        }
        // Compares two truth values: the new colour must be on the element exactly when the case
        // expects it.
        EXPECT_EQ(r->Brush.Color == 0x20A040u, fall.genommen);
    }
}

TEST_F(Farbverlauf, VorschauWirdNurVerkleinert)
{
    const struct
    {
        // Element size and expected preview size, in pixels. 1000 x 200 and 200 x 600 are both
        // halved, keeping their proportions, while 100 x 100 stays as it is and is not enlarged.
        int32_t w, h, ew, eh;
    } faelle[] = {{1000, 200, 500, 100}, {100, 100, 100, 100}, {200, 600, 100, 300}};
    for (const auto &fall : faelle) {
        // Element sizes in pixels at the sheet's scale.
        const double mmProPixel = blatt->ikonvPix2mm(1000, true, true, true).mm() / 1000;
        TqvRect *r = element(fall.w * mmProPixel, fall.h * mmProPixel);
        ASSERT_NEAR(r->Width(), fall.w, 1);
        ASSERT_NEAR(r->Height(), fall.h, 1);
        TLabelFarbverlaufEingForm f(nullptr);
        TLabelFarbverlaufEingCtrlRec rec;
        rec.al = r;
        f.DatenInForm(rec);
        ASSERT_NE(f.objekt, nullptr);
        EXPECT_NEAR(f.objekt->Width(), fall.ew, 1) << fall.w << "x" << fall.h;
        EXPECT_NEAR(f.objekt->Height(), fall.eh, 1) << fall.w << "x" << fall.h;
        // Removed after its case, so that the sheet holds one element at a time.
        blatt->Entferne(r);
    }
}

} // namespace editorbefehle_test
