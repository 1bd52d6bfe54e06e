// The label list screen and the label check dialog, driven through the label list controller
// by control names: the modes, the mode switch, saving, copying, deleting, picking, closing
// with unsaved edits, and the check dialog's lines and answers.
#include "label/formats/entwurf_fixture.h"
#include "support/modal_runner.h"

#include "label/manage/LabelListeCtrl.h"
#include "label/manage/LabelListeFkt.h"
#include "label/manage/LabelListeFormVX4.h"
#include "label/manage/LabelListeVorschau.h"
#include "label/manage/LabelOKFrageForm.h"
#include "projects/ProjectRecords.h"
#include "ui/PfadLabel.h"
#include "ui/qvBitBtn.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

namespace labelliste_form_test {

using namespace qdlabel;

namespace {

// Drives the label list and the label check dialog through TLabelListeCtrl, whose Execute opens
// the form modally. The list tests mostly go through laufe, which hands the open form to an
// action; the action clicks, types, checks and has to close the form again. Questions and notices
// do not open windows but are collected in fragen and hinweise, and antwortJa supplies the answer.
// Two labels are stored beforehand, the card label "Karte" and the e-mail label "Mail", both in
// group "Test". What was really saved is read from the database after the form has closed.
class LabelListeForm : public qdtest::EntwurfTest
{
protected:
    void SetUp() override
    {
        EntwurfTest::SetUp();
        // The card is stored before the label refers to it. Its 14 by 9 cm return in the check
        // dialog as 140,0 x 90,0 mm.
        karte(QStringLiteral("QSL"), QStringLiteral("QSL 1"), 14, 9);
        // The fixture's label "Test/Karte" becomes a card label with one rectangle.
        label->set_Karte(LabelKey(QStringLiteral("QSL"), QStringLiteral("QSL 1")));
        neu<TqvRect>(panel, 10, 10, 60, 40);
        // Stores the single rectangle as the label's design. Clearing the panel afterwards does
        // not touch the stored design, which the preview tests count as one element.
        ASSERT_TRUE(LabelBlattFkt().SaveLabel(panel, *label));
        panel.Elemente.Clear();
        zweites = neuesLabel(QStringLiteral("Test"), QStringLiteral("Mail"));
        zweites->setEMailTyp(kEMailZweiBilder);
        ASSERT_TRUE(zweites->Change(eDBChangeStd));
    }
    void TearDown() override
    {
        // The second label is released while the environment set up by the base class still
        // exists.
        zweites.reset();
        EntwurfTest::TearDown();
    }

    static void karte(const QString &g, const QString &n, double b, double h)
    {
        TdbEtikKarte t(eLabelKarten, eTreiberSQLite);
        t.Clear();
        t.SetGruppe(g);
        t.SetName(n);
        t.SetBlattBreite(b);
        t.SetBlattHoehe(h);
        // A failed assertion leaves only this helper. SetUp would go on without the card, but the
        // test is already marked as failed.
        ASSERT_TRUE(t.Add());
    }

    // Runs the controller in a mode on a label; the action sees the list form.
    bool laufe(enumLabelListeTyp typ, const QString &g, const QString &n,
               const std::function<void(TLabelListeFormVx4 &)> &aktion, QString *ueb = nullptr)
    {
        // The controller gets group and name as one combined key. The three flags stay false here,
        // so the mode comes from typ alone.
        TLabelListeCtrl ctrl(typ, LabelKey(g, n), false, false, false);
        qdtest::ModalAnswer antwort([&](TqvForm &f) {
            // Any other form is reported as a failure, and the action is not run on it.
            auto *l = dynamic_cast<TLabelListeFormVx4 *>(&f);
            if (!l) {
                ADD_FAILURE() << "no label list";
                return;
            }
            aktion(*l);
        });
        // The action runs inside this call, so when it returns the form has been answered and its
        // result is known.
        const bool ok = ctrl.Execute();
        // Exactly one form must have opened. With none, the expectations in the action would have
        // been passed over without notice.
        EXPECT_EQ(antwort.calls, 1);
        // Copied before ctrl goes out of scope. The picker tests read the key of the taken label
        // from it.
        if (ueb)
            *ueb = ctrl.UebLabel;
        return ok;
    }

    static bool gibt(const QString &g, const QString &n)
    {
        // Opens its own table object, so the answer comes from the stored data and not from what
        // the form or a fixture label holds in memory.
        TdbProject t(eProjectLabel, 0, eTreiberSQLite);
        return t.FindeGruppeName(g, n, 0);
    }

    static QStringList sichtbareKnoepfe(TLabelListeFormVx4 &f)
    {
        QStringList v;
        // The fixed order makes the result comparable with the expected lists. isHidden looks at
        // the button's own state, so the result doesn't depend on whether a parent widget is
        // showing.
        for (TqvBitBtn *b : {f.btnNeuModal, f.btnAendernModal, f.btnKopierenModal,
                             f.btnLoeschenModal, f.btnSpeichernModal, f.btnBearbeitenModal,
                             f.btnNotizenModal, f.btnExportierenModal, f.btnImportierenModal})
            if (!b->isHidden())
                v << b->text();
        return v;
    }

    std::unique_ptr<TdbProject> zweites;
    // Collects the questions of a whole test, across several runs of laufe. Tests that count them
    // per run clear the list in between.
    QStringList fragen;
    // Read only when a question comes up, so an action can change the answer while the form is
    // open.
    bool antwortJa = true;
    // Declared after fragen and antwortJa, so it is destroyed before them and its handler cannot
    // reach members that are already gone.
    qdbase::Seam<bool(const QString &, bool)>::Scoped frageSeam{LabelFrage(),
                                                                [this](const QString &t, bool) {
                                                                    fragen << t;
                                                                    return antwortJa;
                                                                }};
    QStringList hinweise;
    // Must likewise stay below hinweise, which its handler fills.
    qdbase::Seam<void(const QString &)>::Scoped hinweisSeam{
        LabelListeMeldung(), [this](const QString &t) { hinweise << t; }};
};

TEST_F(LabelListeForm, ManagingListShowsTheLabelWithItsDesignAndClosesUnconfirmed)
{
    const bool ok = laufe(eLabelListeTypBearbeiten, "Test", "Karte", [](TLabelListeFormVx4 &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Label"));
        // A failed ASSERT inside the action leaves only the action and not the whole test.
        ASSERT_EQ(f.Labels->topLevelItemCount(), 1);
        EXPECT_EQ(f.Labels->topLevelItem(0)->text(0), QStringLiteral("Test"));
        EXPECT_EQ(f.Labels->topLevelItem(0)->childCount(), 2);
        ASSERT_TRUE(f.Labels->currentItem());
        // Only the first 20 characters are compared, without the surrounding blanks, so whatever
        // the node shows after the name plays no part.
        EXPECT_EQ(f.Labels->currentItem()->text(0).left(20).trimmed(), QStringLiteral("Karte"));
        EXPECT_EQ(f.eGruppe->text(), QStringLiteral("Test"));
        EXPECT_EQ(f.eName->text(), QStringLiteral("Karte"));
        EXPECT_TRUE(f.btnRadioKarte->isChecked());
        EXPECT_FALSE(f.lKarte_->isHidden());
        EXPECT_TRUE(f.lEtikette_->isHidden());
        EXPECT_TRUE(f.panelemail->isHidden());
        // The preview holds the stored design.
        EXPECT_EQ(f.LabelUntergrund->AnzahlElemente(), 1);
        EXPECT_TRUE(f.LabelUntergrund->LabelBlatt()->isVisible());
        EXPECT_EQ(f.btnabbruchvx4->text(), QStringLiteral("&Schließen"));
        EXPECT_TRUE(f.btnUebernehmenVx4->isHidden());
        // The managing list shows all nine buttons that the helper looks at. The export, import
        // and copy modes keep only one or two of them.
        EXPECT_EQ(sichtbareKnoepfe(f).size(), 9);
        for (TqvBitBtn *b :
             {f.btnBearbeitenModal, f.btnLoeschenModal, f.btnAendernModal, f.btnExportierenModal,
              f.btnNotizenModal, f.btnKopierenModal, f.btnImportierenModal, f.btnNeuModal})
            EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
        // Saving needs a change, and the label is only being shown.
        EXPECT_FALSE(f.btnSpeichernModal->isEnabled());
        // Kind buttons only while editing.
        EXPECT_FALSE(f.btnRadioEtikette->isEnabled());

        // Typing while the label is only shown enables nothing.
        f.eName->setText(QStringLiteral("Anders"));
        // setText also alters a read-only field, so the form does see a new text here. It must not
        // take that for an edit.
        EXPECT_EQ(f.AktMode, eLabelListeAnzeigen);
        EXPECT_FALSE(f.btnSpeichernModal->isEnabled());

        // A group node: nothing label-bound.
        f.Labels->setCurrentItem(f.Labels->topLevelItem(0));
        // An empty aktname together with a filled aktgruppe is how the form marks a selected
        // group.
        EXPECT_EQ(f.aktgruppe, QStringLiteral("Test"));
        EXPECT_TRUE(f.aktname.isEmpty());
        for (TqvBitBtn *b : {f.btnBearbeitenModal, f.btnLoeschenModal, f.btnAendernModal,
                             f.btnExportierenModal, f.btnNotizenModal, f.btnKopierenModal})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        // A new label needs no selected one, so this button stays usable on a group.
        EXPECT_TRUE(f.btnNeuModal->isEnabled());

        // The e-mail label: its kind panel, no design preview.
        f.Labels->setCurrentItem(f.Labels->topLevelItem(0)->child(1));
        // The group holds "Karte" as child 0 and "Mail" as child 1. Other tests pick "Mail" by the
        // same index.
        EXPECT_EQ(f.aktname, QStringLiteral("Mail"));
        EXPECT_TRUE(f.btnradioemail->isChecked());
        EXPECT_TRUE(f.remailzweibilder->isChecked());
        EXPECT_FALSE(f.panelemail->isHidden());
        EXPECT_TRUE(f.lKarte_->isHidden());
        f.btnabbruchvx4->click();
    });
    EXPECT_FALSE(ok);
    // The name field was overwritten above, yet closing asks nothing, because the form never left
    // the show mode.
    EXPECT_TRUE(fragen.isEmpty());
}

TEST_F(LabelListeForm, ExportImportAndCopyDialogsKeepTheirButtonsOnly)
{
    // Per mode: the buttons that stay, and whether group and name can be edited. Only copying
    // needs those fields, since the copy gets a name of its own.
    const struct
    {
        enumLabelListeTyp typ;
        QStringList knoepfe;
        bool editierbar;
    } faelle[] = {
        {eLabelListeTypExport, {"Exportieren"}, false},
        {eLabelListeTypImport, {"Importieren"}, false},
        {eLabelListeTypKopie, {"Kopieren", "Speichern"}, true},
    };
    for (const auto &fall : faelle) {
        // Adds the mode to each failure message, as the same checks run for all three cases.
        SCOPED_TRACE(int(fall.typ));
        laufe(fall.typ, "Test", "Karte", [&](TLabelListeFormVx4 &f) {
            EXPECT_EQ(sichtbareKnoepfe(f), fall.knoepfe);
            EXPECT_TRUE(f.enichtanzeigen->isHidden());
            EXPECT_EQ(f.eGruppe->isEnabled(), fall.editierbar);
            EXPECT_EQ(f.eName->isEnabled(), fall.editierbar);
            TqvBitBtn *rest = fall.typ == eLabelListeTypExport   ? f.btnExportierenModal
                              : fall.typ == eLabelListeTypImport ? f.btnImportierenModal
                                                                 : f.btnKopierenModal;
            // The action of the mode is the default button, so the Enter key triggers it.
            EXPECT_TRUE(rest->isDefault());
            // The remaining button grows into the freed space: three times its natural width when
            // it stands alone, twice when "Speichern" stays beside it. One pixel is allowed for
            // rounding. With a natural width of 80, at least 239 or 159 are expected.
            EXPECT_GE(rest->minimumWidth(),
                      rest->sizeHint().width() * (fall.typ == eLabelListeTypKopie ? 2 : 3) - 1);
            // The picture twins follow.
            EXPECT_EQ(f.findChild<TqvBitBtn *>(QStringLiteral("btnNeuVX4"))->isHidden(), true);
            f.btnabbruchvx4->click();
        });
    }
}

TEST_F(LabelListeForm, CopyDialogSavesTheCopyUnderTheTypedName)
{
    laufe(eLabelListeTypKopie, "Test", "Karte", [&](TLabelListeFormVx4 &f) {
        f.btnKopierenModal->click();
        // The click alone only prepares the copy. The mode turns to changed, and saving becomes
        // possible, once a name has been typed.
        EXPECT_EQ(f.AktMode, eLabellisteResetKopie);
        f.eName->setText(QStringLiteral("Karte2"));
        EXPECT_EQ(f.AktMode, eLabelListeChangedKopie);
        ASSERT_TRUE(f.btnSpeichernModal->isEnabled());
        f.btnSpeichernModal->click();
        EXPECT_EQ(f.AktMode, eLabelListeAnzeigen);
        // After saving, the copy is the selected label, both in the form's fields and in the tree.
        EXPECT_EQ(f.aktname, QStringLiteral("Karte2"));
        ASSERT_TRUE(f.Labels->currentItem());
        EXPECT_EQ(f.Labels->currentItem()->text(0).left(20).trimmed(), QStringLiteral("Karte2"));
        f.btnabbruchvx4->click();
    });
    TdbProject t(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(t.FindeGruppeName(QStringLiteral("Test"), QStringLiteral("Karte2"), 0));
    // The copy carries the card of its source.
    EXPECT_EQ(t._Karte(), LabelKey(QStringLiteral("QSL"), QStringLiteral("QSL 1")));
    // Copying must leave the source in place, unlike a rename through "Ändern".
    EXPECT_TRUE(gibt(QStringLiteral("Test"), QStringLiteral("Karte")));
    EXPECT_TRUE(hinweise.isEmpty()) << hinweise.join('|').toStdString();
}

TEST_F(LabelListeForm, NewLabelIsSavedOnlyWhenCompleteAndGetsAFreeName)
{
    laufe(eLabelListeTypBearbeiten, "Test", "Karte", [&](TLabelListeFormVx4 &f) {
        f.btnNeuModal->click();
        EXPECT_TRUE(f.eName->text().isEmpty());
        // focusWidget names the child that holds the form's focus, even if the window itself is
        // not active on the test machine.
        EXPECT_EQ(f.focusWidget(), f.eName);
        // Group and name are those of an existing label on purpose, so that saving has to find a
        // free name later.
        f.eGruppe->setText(QStringLiteral("Test"));
        f.eName->setText(QStringLiteral("Karte"));
        EXPECT_EQ(f.AktMode, eLabelListeChangedNeu);
        // Group and name are filled in, but no kind has been chosen, so the label is not complete.
        EXPECT_FALSE(f.btnSpeichernModal->isEnabled());
        // A card still to be chosen: sheet of the card shown, but not complete.
        f.btnRadioKarte->click();
        EXPECT_FALSE(f.lKarte_->isHidden());
        EXPECT_TRUE(f.btnKarte->isEnabled());
        EXPECT_FALSE(f.btnSpeichernModal->isEnabled());
        f.btnSpeichernModal->click(); // disabled: nothing happens
        EXPECT_EQ(f.AktMode, eLabelListeChangedNeu);
        // The logbook of an incomplete label: nothing is bound and nothing is lost.
        ASSERT_TRUE(f.btnLBZuordnung->isEnabled());
        f.btnLBZuordnung->click();
        // The attempt to bind a logbook must neither save the label nor throw the form back into
        // show mode.
        EXPECT_EQ(f.AktMode, eLabelListeChangedNeu);
        EXPECT_EQ(f.eName->text(), QStringLiteral("Karte"));
        EXPECT_EQ(f.eGruppe->text(), QStringLiteral("Test"));
        EXPECT_TRUE(f.btnRadioKarte->isChecked());
        f.btnradioemail->click();
        // Choosing e-mail preselects the text-only kind. No card or other choice is needed then,
        // which makes the label complete and saving possible.
        EXPECT_TRUE(f.remailtext->isChecked());
        EXPECT_TRUE(f.lKarte_->isHidden());
        ASSERT_TRUE(f.btnSpeichernModal->isEnabled());
        f.btnSpeichernModal->click();
        EXPECT_EQ(f.AktMode, eLabelListeAnzeigen);
        // "Test/Karte" is taken, so the name gets a suffix: "Karte" becomes "Karte_1".
        EXPECT_EQ(f.aktname, QStringLiteral("Karte_1"));
        EXPECT_EQ(f.eName->text(), QStringLiteral("Karte_1"));
        f.btnabbruchvx4->click();
    });
    TdbProject t(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(t.FindeGruppeName(QStringLiteral("Test"), QStringLiteral("Karte_1"), 0));
    EXPECT_EQ(t.EMailTyp(), kEMailNurText);
    // The card kind clicked earlier has left no card in the saved e-mail label.
    EXPECT_TRUE(t._Karte().trimmed().isEmpty());
}

TEST_F(LabelListeForm, ClosingWithUnsavedEditsAsksAndNeverDropsAnIncompleteEntry)
{
    // Yes with a complete change: it is saved, then the list closes.
    antwortJa = true;
    // First of two runs. It renames the label, and the second run opens it under the new name, so
    // their order matters.
    laufe(eLabelListeTypBearbeiten, "Test", "Karte", [&](TLabelListeFormVx4 &f) {
        f.btnAendernModal->click();
        f.eName->setText(QStringLiteral("Umbenannt"));
        EXPECT_EQ(f.AktMode, eLabelListeChangedAendern);
        f.btnabbruchvx4->click();
        // The result is mrCancel although the change was saved: closing the list never counts as
        // taking a label.
        EXPECT_EQ(f.ModalResult(), mrCancel);
    });
    // Compares the whole list, so a second question would fail as well.
    EXPECT_EQ(fragen, QStringList{"Änderungen speichern?"});
    EXPECT_TRUE(gibt(QStringLiteral("Test"), QStringLiteral("Umbenannt")));
    // The old name is gone, so the change was stored in the same label and not as a new one.
    EXPECT_FALSE(gibt(QStringLiteral("Test"), QStringLiteral("Karte")));

    // Yes with an incomplete new label: the form stays open with every entry.
    fragen.clear();
    laufe(eLabelListeTypBearbeiten, "Test", "Umbenannt", [&](TLabelListeFormVx4 &f) {
        f.btnNeuModal->click();
        f.eGruppe->setText(QStringLiteral("Neu"));
        f.eName->setText(QStringLiteral("Halb"));
        // The new label has no kind yet. The answer Yes therefore cannot be carried out, and a
        // notice appears in place of closing.
        f.btnabbruchvx4->click();
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(hinweise.size(), 1);
        EXPECT_EQ(f.eName->text(), QStringLiteral("Halb"));
        EXPECT_EQ(f.AktMode, eLabelListeChangedNeu);
        // The close box asks the same.
        f.close();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.eGruppe->text(), QStringLiteral("Neu"));
        // No: the user drops the entry himself.
        antwortJa = false;
        f.close();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.ModalResult(), mrCancel);
    });
    // One question for the button and one for each of the two calls of close.
    EXPECT_EQ(fragen.size(), 3);
    EXPECT_FALSE(gibt(QStringLiteral("Neu"), QStringLiteral("Halb")));
}

TEST_F(LabelListeForm, AShownLabelTakesNoInputUntilChanged)
{
    laufe(eLabelListeTypBearbeiten, "Test", "Karte", [&](TLabelListeFormVx4 &f) {
        ASSERT_EQ(f.AktMode, eLabelListeAnzeigen);
        // Real key events respect a read-only field, while setText would get past it. Only this
        // way does the test show what a user can do.
        QTest::keyClicks(f.eName, QStringLiteral("xx"));
        QTest::keyClicks(f.eGruppe, QStringLiteral("yy"));
        EXPECT_EQ(f.eName->text(), QStringLiteral("Karte"));
        EXPECT_EQ(f.eGruppe->text(), QStringLiteral("Test"));
        EXPECT_FALSE(f.enichtanzeigen->isEnabled());
        // "Ändern" opens the fields.
        f.btnAendernModal->click();
        // The key is added to the existing text, so "Karte" becomes "Karte2".
        QTest::keyClicks(f.eName, QStringLiteral("2"));
        EXPECT_EQ(f.eName->text(), QStringLiteral("Karte2"));
        EXPECT_EQ(f.AktMode, eLabelListeChangedAendern);
        ASSERT_TRUE(f.enichtanzeigen->isEnabled());
        // A real mouse click has no effect on a disabled box, so this also shows that the box can
        // be used while editing.
        QTest::mouseClick(f.enichtanzeigen, Qt::LeftButton);
        EXPECT_TRUE(f.enichtanzeigen->isChecked());
        f.btnSpeichernModal->click();
        EXPECT_EQ(f.AktMode, eLabelListeAnzeigen);
        EXPECT_TRUE(f.eName->isReadOnly());
        f.btnabbruchvx4->click();
    });
    TdbProject t(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(t.FindeGruppeName(QStringLiteral("Test"), QStringLiteral("Karte2"), 0));
    // The check mark was saved together with the new name in one step.
    EXPECT_TRUE(t.nichtanzeigen());
}

// A mouse click on a tree node, as the user picks a label.
void klickeLabel(TLabelListeFormVx4 &f, const QString &name)
{
    // Looks only in the first group, which is enough because the stored labels all lie in "Test".
    // Without any group the loop doesn't start and the failure below is reported.
    QTreeWidgetItem *g = f.Labels->topLevelItem(0);
    for (int i = 0; g && i < g->childCount(); ++i)
        if (g->child(i)->text(0).left(20).trimmed() == name) {
            // Mouse events of an item view go to its viewport, and visualItemRect gives
            // coordinates relative to that same viewport.
            QTest::mouseClick(f.Labels->viewport(), Qt::LeftButton, {},
                              f.Labels->visualItemRect(g->child(i)).center());
            return;
        }
    ADD_FAILURE() << "no node " << qPrintable(name);
}

TEST_F(LabelListeForm, PickingAnotherLabelWithUnsavedEditsAsksFirst)
{
    // No: the edits are dropped and the picked label is shown.
    antwortJa = false;
    laufe(eLabelListeTypBearbeiten, "Test", "Karte", [&](TLabelListeFormVx4 &f) {
        f.btnAendernModal->click();
        f.eName->setText(QStringLiteral("Umbenannt"));
        klickeLabel(f, QStringLiteral("Mail"));
        // The answer No brings the form back to show mode without storing the typed name.
        EXPECT_EQ(f.AktMode, eLabelListeAnzeigen);
        EXPECT_EQ(f.eName->text(), QStringLiteral("Mail"));
        f.btnabbruchvx4->click();
    });
    EXPECT_EQ(fragen, QStringList{"Änderungen speichern?"});
    EXPECT_TRUE(gibt(QStringLiteral("Test"), QStringLiteral("Karte")));
    EXPECT_FALSE(gibt(QStringLiteral("Test"), QStringLiteral("Umbenannt")));

    // Yes: the change is stored, then the picked label is shown.
    fragen.clear();
    antwortJa = true;
    // Starts from "Karte" again, which exists only because the run before dropped its rename.
    laufe(eLabelListeTypBearbeiten, "Test", "Karte", [&](TLabelListeFormVx4 &f) {
        f.btnAendernModal->click();
        f.eName->setText(QStringLiteral("Umbenannt"));
        klickeLabel(f, QStringLiteral("Mail"));
        EXPECT_EQ(f.AktMode, eLabelListeAnzeigen);
        // Saving the renamed label must not pull the selection back to it. The label that was
        // clicked wins.
        EXPECT_EQ(f.aktname, QStringLiteral("Mail"));
        EXPECT_EQ(f.eName->text(), QStringLiteral("Mail"));
        ASSERT_TRUE(f.Labels->currentItem());
        EXPECT_EQ(f.Labels->currentItem()->text(0).left(20).trimmed(), QStringLiteral("Mail"));
        f.btnabbruchvx4->click();
    });
    EXPECT_EQ(fragen, QStringList{"Änderungen speichern?"});
    EXPECT_TRUE(gibt(QStringLiteral("Test"), QStringLiteral("Umbenannt")));
    EXPECT_FALSE(gibt(QStringLiteral("Test"), QStringLiteral("Karte")));

    // Yes with an incomplete new label: nothing is stored, the entries and the selection stay.
    fragen.clear();
    // Builds on the run before, in which "Karte" became "Umbenannt". The click goes to that label
    // while "Mail" is the selected one.
    laufe(eLabelListeTypBearbeiten, "Test", "Mail", [&](TLabelListeFormVx4 &f) {
        f.btnNeuModal->click();
        f.eGruppe->setText(QStringLiteral("Neu"));
        f.eName->setText(QStringLiteral("Halb"));
        klickeLabel(f, QStringLiteral("Umbenannt"));
        // The first notice in this test: the two runs before had nothing that could not be saved.
        EXPECT_EQ(hinweise.size(), 1);
        EXPECT_EQ(f.AktMode, eLabelListeChangedNeu);
        EXPECT_EQ(f.eName->text(), QStringLiteral("Halb"));
        ASSERT_TRUE(f.Labels->currentItem());
        // The click has already moved the tree's selection, so the form has to set it back to
        // "Mail" to match the entries that stay.
        EXPECT_EQ(f.Labels->currentItem()->text(0).left(20).trimmed(), QStringLiteral("Mail"));
        // The list view asks the same.
        antwortJa = false;
        f.lumschaltungClick();
        ASSERT_TRUE(f.ListViewLabel->isVisible());
        ASSERT_EQ(f.ListViewLabel->count(), 2);
        // Picks the row that is not current, because choosing the current one again would change
        // nothing: row 1 leads to 0, any other to 1.
        f.ListViewLabel->setCurrentRow(f.ListViewLabel->currentRow() == 1 ? 0 : 1);
        EXPECT_EQ(f.AktMode, eLabelListeAnzeigen);
        // Compared with aktname and not with a fixed name, since either label may be the one
        // picked.
        EXPECT_EQ(f.eName->text(), f.aktname);
        f.btnabbruchvx4->click();
    });
    // One question for the click in the tree and one more for giving up the entry with No. Closing
    // afterwards, in show mode, adds none.
    EXPECT_EQ(fragen.size(), 2);
    EXPECT_FALSE(gibt(QStringLiteral("Neu"), QStringLiteral("Halb")));
}

TEST_F(LabelListeForm, PickerTakesTheSelectedLabel)
{
    QString ueb;
    const bool ok = laufe(
        eLabelListeTypHolen, "Test", "Karte",
        [&](TLabelListeFormVx4 &f) {
            // Only the picker offers a button for taking a label. Its other button therefore says
            // "&Abbrechen", where the managing list says "&Schließen".
            EXPECT_FALSE(f.btnUebernehmenVx4->isHidden());
            EXPECT_EQ(f.btnabbruchvx4->text(), QStringLiteral("&Abbrechen"));
            f.Labels->setCurrentItem(f.Labels->topLevelItem(0));
            // A group is selected, and only a label can be taken.
            EXPECT_FALSE(f.btnUebernehmenVx4->isEnabled());
            f.btnUebernehmenVx4->click(); // no label: stays open
            EXPECT_EQ(f.ModalResult(), mrNone);
            f.Labels->setCurrentItem(f.Labels->topLevelItem(0)->child(1));
            f.btnUebernehmenVx4->click();
        },
        &ueb);
    EXPECT_TRUE(ok);
    // The caller receives group and name of the label selected last, not of the one the picker was
    // opened on.
    EXPECT_EQ(ueb, LabelKey(QStringLiteral("Test"), QStringLiteral("Mail")));
}

TEST_F(LabelListeForm, PickerAsksToSaveEditsAndTakesTheSavedLabel)
{
    antwortJa = true;
    QString ueb;
    const bool ok = laufe(
        eLabelListeTypHolen, "Test", "Karte",
        [&](TLabelListeFormVx4 &f) {
            f.btnAendernModal->click();
            // Importing is blocked while a label is being edited.
            EXPECT_FALSE(f.btnImportierenModal->isEnabled());
            f.eName->setText(QStringLiteral("Neu2"));
            EXPECT_EQ(f.AktMode, eLabelListeChangedAendern);
            // Taking over with unsaved edits asks first. The answer Yes saves the label and then
            // closes the form with success.
            f.btnUebernehmenVx4->click();
        },
        &ueb);
    EXPECT_TRUE(ok);
    EXPECT_EQ(fragen, QStringList{"Änderungen speichern?"});
    // The key carries the name under which the label was just saved. The old name would no longer
    // lead to a label.
    EXPECT_EQ(ueb, LabelKey(QStringLiteral("Test"), QStringLiteral("Neu2")));
    EXPECT_TRUE(gibt(QStringLiteral("Test"), QStringLiteral("Neu2")));
    EXPECT_FALSE(gibt(QStringLiteral("Test"), QStringLiteral("Karte")));
}

TEST_F(LabelListeForm, DeleteAsksAndSelectsTheFirstLabel)
{
    antwortJa = true;
    laufe(eLabelListeTypBearbeiten, "Test", "Mail", [&](TLabelListeFormVx4 &f) {
        f.btnLoeschenModal->click();
        // The deleted label was the selected one, so the form moves on to the first remaining
        // label and fills its fields from it.
        EXPECT_EQ(f.aktname, QStringLiteral("Karte"));
        EXPECT_EQ(f.eName->text(), QStringLiteral("Karte"));
        EXPECT_EQ(f.Labels->topLevelItem(0)->childCount(), 1);
        f.btnabbruchvx4->click();
    });
    // Deleting has its own question, and closing afterwards asks nothing more.
    EXPECT_EQ(fragen, QStringList{"Ausgewähltes Label unwiederbringlich löschen?"});
    EXPECT_FALSE(gibt(QStringLiteral("Test"), QStringLiteral("Mail")));
}

TEST_F(LabelListeForm, SwitchToTheListViewAndSelectThere)
{
    laufe(eLabelListeTypBearbeiten, "Test", "Karte", [&](TLabelListeFormVx4 &f) {
        // The switch is called directly. The text on it names the view it would lead to next, not
        // the one being shown.
        f.lumschaltungClick();
        EXPECT_EQ(f.lumschaltung->text(), QStringLiteral("auf Baumansicht umschalten"));
        ASSERT_TRUE(f.ListViewLabel->isVisible());
        EXPECT_FALSE(f.Labels->isVisible());
        ASSERT_EQ(f.ListViewLabel->count(), 2);
        ASSERT_TRUE(f.ListViewLabel->currentItem());
        // The list entry continues with a bracket after the name, so only its beginning is
        // compared.
        EXPECT_TRUE(f.ListViewLabel->currentItem()->text().startsWith(QStringLiteral("Karte [")));
        f.ListViewLabel->setCurrentRow(1);
        // The selection made in the list view sets the same fields as one made in the tree.
        EXPECT_EQ(f.aktname, QStringLiteral("Mail"));
        EXPECT_EQ(f.aktgruppe, QStringLiteral("Test"));
        EXPECT_EQ(f.eName->text(), QStringLiteral("Mail"));
        f.lumschaltungClick();
        EXPECT_EQ(f.lumschaltung->text(), QStringLiteral("auf Vorschau umschalten"));
        EXPECT_TRUE(f.Labels->isVisible());
        f.btnabbruchvx4->click();
    });
}

TEST_F(LabelListeForm, FacadeOpensTheListModallyInTheLastModeGiven)
{
    // The flags can contradict each other, and the last one set counts, in the order gross, exp,
    // imp, kopie. Export with copy gives the copy dialog, export with import the import dialog.
    const struct
    {
        bool gross, exp, imp, kopie;
        QStringList knoepfe;
    } faelle[] = {
        {true,
         false,
         false,
         false,
         {"Neu", "Ändern", "Kopieren", "Löschen", "Speichern", "Bearbeiten", "Notizen",
          "Exportieren", "Importieren"}},
        {false, true, false, true, {"Kopieren", "Speichern"}},
        {false, true, true, false, {"Importieren"}},
    };
    for (const auto &fall : faelle) {
        QStringList gesehen;
        qdtest::ModalAnswer antwort([&](TqvForm &f) {
            if (auto *l = dynamic_cast<TLabelListeFormVx4 *>(&f)) {
                gesehen = sichtbareKnoepfe(*l);
                EXPECT_EQ(l->aktname, QStringLiteral("Karte"));
            }
            // Closed whatever its class, so a wrong form cannot hold up the loop. The check of the
            // classes reports it afterwards.
            f.close();
        });
        ASSERT_TRUE(oLabelFkt);
        oLabelFkt->ZeigeLabelListe(label.get(), fall.gross, fall.exp, fall.imp, fall.kopie);
        // Exactly one modal form, and it is the label list.
        EXPECT_EQ(antwort.classes, QStringList{"TLabelListeFormVx4"});
        EXPECT_EQ(gesehen, fall.knoepfe);
    }
}

TEST_F(LabelListeForm, LongLogPathStaysReadableAndIsReadBackWhole)
{
    const QString pfad = QStringLiteral(
        "/home/funker/Dokumente/Logbuecher/Contest-Archiv/2026/Fieldday-Juni/Station-Nord/"
        "DL0ABC_Fieldday_Juni_2026_alle_Baender_und_Betriebsarten_endgueltig.adi");
    // The long path has to be shortened to fit, while the short one is the counterpart that stays
    // as it is.
    for (const QString &datei : {pfad, QStringLiteral("/log/kurz.adi")}) {
        SCOPED_TRACE(datei.toStdString());
        laufe(eLabelListeTypBearbeiten, "Test", "Karte", [&](TLabelListeFormVx4 &f) {
            // The path goes in through a record that is read from the form and written back. The
            // label in the database is not changed.
            TLabelListeRec R;
            f.DatenAusForm(R);
            R.llogbuch_text = QStringLiteral("Fieldday");
            R.lDatei_text = datei;
            f.DatenInForm(R);
            // The form on a 1024 x 768 screen.
            f.resize(std::min(f.width(), 1024), std::min(f.height(), 768));
            // A long path must not raise the smallest width of the form, or the form could not
            // shrink to the screen at all.
            EXPECT_LE(f.minimumSizeHint().width(), 1024);
            // Rendering the form brings its layout up to date, so the positions read below are the
            // final ones. The picture itself isn't needed.
            f.grab();
            QLabel *l = f.lDatei;
            ASSERT_TRUE(l->isVisible());
            // Wholly in view, not behind a scroll bar or the form's edge.
            EXPECT_EQ(l->visibleRegion().boundingRect(), l->rect());
            // A TqvPfadLabel is asked for the text it really displays. With any other label the
            // set text is also the shown text.
            auto *p = dynamic_cast<TqvPfadLabel *>(l);
            const QString gezeigt = p ? p->angezeigterText() : l->text();
            EXPECT_LE(l->fontMetrics().horizontalAdvance(gezeigt), l->contentsRect().width());
            // A shortened path needs the ellipsis character, must still show the file's ending and
            // has to offer the whole path as tooltip. An unshortened one carries no tooltip.
            if (gezeigt != datei) {
                EXPECT_TRUE(gezeigt.contains(QChar(0x2026))) << gezeigt.toStdString();
                EXPECT_TRUE(gezeigt.endsWith(QStringLiteral(".adi"))) << gezeigt.toStdString();
                EXPECT_EQ(l->toolTip(), datei);
            } else {
                EXPECT_TRUE(l->toolTip().isEmpty());
            }
            TLabelListeRec zurueck;
            f.DatenAusForm(zurueck);
            // Reading the form must return the whole path. Otherwise saving would store the text
            // with the ellipsis.
            EXPECT_EQ(zurueck.lDatei_text, datei);
            f.btnabbruchvx4->click();
        });
    }
}

TEST_F(LabelListeForm, ScreensForALook)
{
    // Takes pictures for a person to look at, so without a target folder there is nothing to do.
    if (!qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
        GTEST_SKIP() << "QD_SCREENSHOT_DIR not set";
    const QString ordner = qEnvironmentVariable("QD_SCREENSHOT_DIR") + QLatin1Char('/');
    laufe(eLabelListeTypBearbeiten, "Test", "Karte", [&](TLabelListeFormVx4 &f) {
        // A bound log with a long path.
        TLabelListeRec R;
        f.DatenAusForm(R);
        R.llogbuch_text = QStringLiteral("Fieldday");
        R.lDatei_text = QStringLiteral("/home/funker/Dokumente/Logbuecher/Contest-Archiv/2026/"
                                       "Fieldday-Juni/DL0ABC_Fieldday_Juni_2026_endgueltig.adi");
        f.DatenInForm(R);
        f.resize(std::min(f.width(), 1024), std::min(f.height(), 768));
        // Lets pending layout and paint events run after the new size, so that the picture shows
        // the form as it ends up.
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.grab().save(ordner + "labelliste_modal.png"));
        f.btnabbruchvx4->click();
    });
    laufe(eLabelListeTypExport, "Test", "Karte", [&](TLabelListeFormVx4 &f) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.grab().save(ordner + "labelliste_export.png"));
        f.btnabbruchvx4->click();
    });
    TLabelListeCtrl ctrl(eLabelListeTypOKFrage, LabelKey("Test", "Karte"), false, false, false);
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.grab().save(ordner + "labelokfrage.png"));
        f.close();
    });
    ctrl.Execute();
}

// ---- the label check dialog

class LabelOKFrage : public LabelListeForm
{
};

TEST_F(LabelOKFrage, LinesShowNameFormatAndLogbook)
{
    {
        TLLogbuch LL;
        // Reads the whole binding and changes only program and file, so the remaining fields are
        // kept when it is set again.
        label->getLL_(LL);
        LL.Logbuchprogramm.setStr(QStringLiteral("ADIF"));
        LL.ImportDatei.setStr(QStringLiteral("mein.adi"));
        label->setLL(LL);
        ASSERT_TRUE(label->Change(eDBChangeStd));
    }
    // The expected lines show how the texts are put together. The group "QSL" is filled up to ten
    // characters before the card name, and two blanks stand between program and file. For "Mail",
    // which has neither, just those two blanks are left.
    const struct
    {
        const char *name;
        const char *format;
        const char *logbuch;
        int elemente;
    } faelle[] = {
        {"Karte", "QSL       QSL 1 Format BxH in mm: 140,0 x 90,0", "ADIF  mein.adi", 1},
        {"Mail", "Email (zwei Bilder [Vorder-/Rückseite]) ", "  ", 0},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        TLabelListeCtrl ctrl(eLabelListeTypOKFrage, LabelKey("Test", fall.name), false, false,
                             false);
        qdtest::ModalAnswer antwort([&](TqvForm &f) {
            auto *o = dynamic_cast<TLabelOKFrageForm *>(&f);
            ASSERT_TRUE(o);
            EXPECT_EQ(o->windowTitle(), QStringLiteral("Label"));
            EXPECT_EQ(o->lName->text(), QString::fromUtf8(fall.name));
            EXPECT_TRUE(o->lName->font().bold());
            // Only the beginning is compared, and a mismatch prints the full line.
            EXPECT_TRUE(o->lEtikette_->text().startsWith(QString::fromUtf8(fall.format)))
                << o->lEtikette_->text().toStdString();
            EXPECT_EQ(o->lDatei->text(), QString::fromUtf8(fall.logbuch));
            // The preview in this dialog holds the stored design as well: one rectangle for the
            // card label, nothing for the e-mail label.
            EXPECT_EQ(o->LabelUntergrund->AnzahlElemente(), fall.elemente);
            EXPECT_EQ(o->btnspeichern->text(), QStringLiteral("Dieses Label\nbearbeiten."));
            f.close();
        });
        // Closing the window without pressing a button counts as No.
        EXPECT_FALSE(ctrl.Execute());
    }
}

TEST_F(LabelOKFrage, OnlyTheRightButtonAnswersYes)
{
    const struct
    {
        const char *wie;
        bool erwartet;
    } faelle[] = {{"btnspeichern", true}, {"btnabbruchvx4", false}, {"close", false}};
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.wie);
        TLabelListeCtrl ctrl(eLabelListeTypOKFrage, LabelKey("Test", "Karte"), false, false, false);
        // The entry "close" names no button but stands for closing the window. The other two go to
        // press by their control name. The explicit Action gives both branches of the choice a
        // common type.
        qdtest::ModalAnswer antwort(QByteArray(fall.wie) == "close"
                                        ? qdtest::ModalAnswer::Action([](TqvForm &f) { f.close(); })
                                        : qdtest::press(QString::fromLatin1(fall.wie)));
        // Only "btnspeichern" makes Execute return true. The cancel button and closing the window
        // both give false.
        EXPECT_EQ(ctrl.Execute(), fall.erwartet);
        EXPECT_EQ(antwort.classes, QStringList{"TLabelOKFrageForm"});
    }
}

} // namespace

} // namespace labelliste_form_test
