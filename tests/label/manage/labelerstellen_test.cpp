// A new label from end to end through the main window: the new-label dialog with the standard
// card, a template and a logbook, then the editor on the new label with the template's design.
#include "neu_fixture.h"

#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvLabel.h"
#include "label/formats/LabelVorlageAnpassung.h"
#include "label/formats/LabelVorlagen.h"
#include "label/manage/LabelAssistentForm.h"
#include "label/manage/LabelNeuForm.h"
#include "projects/oProjecte.h"
#include "shell/HauptWin.h"
#include "shell/HauptWinDienste.h"
#include "ui/qvBitBtn.h"

#include <QComboBox>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace labelerstellen_test {

using namespace qdlabel;
using namespace qdtest;

// Runs label creation and logbook binding the way the main window starts them, against a real
// THauptWin and a test database. The fixture makes its label current, stores the start templates
// and counts the elements of the standard card. Each test installs its answers to modal forms
// first and then starts the action, because the forms open and close inside that one call.
// Afterwards the tests read the stored label back and, after a creation, look at the editor
// controller the main window holds.
class Erstellen : public NeuTest
{
protected:
    void SetUp() override
    {
        NeuTest::SetUp();
        qdprojects::startProjecte();
        // The cancel test relies on this: the fixture's label "Karte" is current before any dialog
        // opens, so a changed current label would show up.
        oProjecte->setAktLabel(label->Gruppe(), label->Name());
        // The templates shipped with the program, as a fresh install has them.
        {
            // The inner block destroys the template table object before the main window is built.
            TdbProject vorlagen(eProjectLabelVorlage, 0, eTreiberSQLite);
            ASSERT_EQ(ErstelleStartvorlagenWennLeer(vorlagen), 3);
        }
        // The card is built only to learn how many elements it has. The panel is then emptied,
        // because the logbook test puts a single placeholder on it and expects exactly one stored
        // element.
        BaueQSLKarte(panel);
        kartenElemente = panel.Elemente.Count();
        // A near-empty card would make the later count comparisons meaningless, so the setup stops
        // here in that case.
        ASSERT_GT(kartenElemente, 3);
        panel.Elemente.Clear();
        w = std::make_unique<THauptWin>();
        w->resize(1200, 800);
        w->InitHauptMenue();
        // While this object lives, messages sent through HauptWinMeldung go to a handler that does
        // nothing.
        sender = std::make_unique<qdbase::Seam<void(int, long long)>::Scoped>(
            HauptWinMeldung(), [](int, long long) {});
    }
    void TearDown() override
    {
        // The window goes first, so anything it reports while being destroyed still meets the
        // silent handler. The projects stop only after that.
        w.reset();
        sender.reset();
        qdprojects::stopProjecte();
        NeuTest::TearDown();
    }
    static QString bildOrdner() { return qEnvironmentVariable("QD_SCREENSHOT_DIR"); }
    static void foto(QWidget &w, const char *name)
    {
        // Without the environment variable no picture is taken and nothing is checked, so ordinary
        // runs write no files.
        if (bildOrdner().isEmpty())
            return;
        // Pending layout and paint events have to run first, or the picture could show an outdated
        // state.
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(bildOrdner() + QLatin1Char('/') + QLatin1String(name)));
    }

    std::unique_ptr<THauptWin> w;
    std::unique_ptr<qdbase::Seam<void(int, long long)>::Scoped> sender;
    int32_t kartenElemente = 0;
};

TEST_F(Erstellen, NewCardFromATemplateWithALogbookOpensTheEditorWithTheDesign)
{
    int dialoge = 0;
    // The callback runs while the form is modal. Any form other than the new-label dialog is
    // cancelled, so an unexpected one ends instead of waiting for input.
    ModalAnswer m([&](TqvForm &f) {
        auto *n = qobject_cast<TLabelNeuForm *>(&f);
        if (!n) {
            f.setModalResult(mrCancel);
            return;
        }
        ++dialoge;
        // The template picker's choice, as the picker hands it over.
        TLabelListeRec R;
        // The picker is replaced by a round trip: read the form into R, let the controller enter
        // the template, write R back. Format and name are set only afterwards, because R was read
        // before they were entered.
        n->DatenAusForm(R);
        n->Ctrl->PostHoleVorlage(R, LabelKey(QString::fromLatin1(kVorlagenGruppeKarte),
                                             QString::fromLatin1(kVorlageQSLKarte)));
        n->DatenInForm(R);
        // findText gives -1 for a missing entry, which would leave the combo box without a
        // selection.
        const int i = n->cFormat->findText(QStringLiteral("QSL-Karte 9 x 14 cm"));
        n->cFormat->setCurrentIndex(i);
        n->eName->setText(QStringLiteral("Meine Karte"));
        // Checked after the format was chosen, so the choice of format must not drop the template.
        EXPECT_EQ(n->lVorlage_->text(), QStringLiteral("Karte QSL-Karte 140x90"));
        n->btnLBZuordnung->click();
        EXPECT_EQ(n->llogbuch->text(), QStringLiteral("OVADEX6"));
        n->resize(640, 480);
        foto(*n, "labelneu.png");
        n->btnspeichern->click();
        EXPECT_EQ(n->ModalResult(), mrOk);
    });
    THauptWinDienste().LabelErstellen(*w, enumLabelErstellen::Neu, false);
    // Zero would mean that none of the expectations inside the callback ran.
    EXPECT_EQ(dialoge, 1);

    // The new label is stored with its card, logbook and the template's design...
    auto l = gespeichert(QStringLiteral("DL1ABC"), QStringLiteral("Meine Karte"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->_Karte(), LabelKey(QStringLiteral("QSL"), QStringLiteral("QSL 1")));
    EXPECT_EQ(l->LogbuchProgramm().trimmed(), QStringLiteral("OVADEX6"));
    TQvLabelPanel gespeichertesBlatt;
    // The resolution is set before the design is loaded into the fresh panel.
    gespeichertesBlatt.dpix = 10;
    LabelBlattFkt().LoadLabel(gespeichertesBlatt, nullptr, *l, false);
    EXPECT_EQ(gespeichertesBlatt.Elemente.Count(), kartenElemente);
    // ... is the current label, and the editor shows it.
    EXPECT_EQ(oProjecte->getAktLabel()->Name().trimmed(), QStringLiteral("Meine Karte"));
    // Gives null both when no editor was opened and when the window holds a different kind of
    // controller.
    auto *ed = dynamic_cast<TLabelMaskenEditorCtrl *>(w->LabelMaskeneditorCtrl.get());
    ASSERT_NE(ed, nullptr);
    EXPECT_TRUE(w->isVisibleP(ed->Hauptpanel()));
    TQvBlatt *blatt = ed->Blattcontainer();
    ASSERT_NE(blatt, nullptr);
    EXPECT_EQ(blatt->Elemente.Count(), kartenElemente);
    // The format "9 x 14 cm" lies crosswise: 14 cm make a width of 140 mm.
    EXPECT_DOUBLE_EQ(ed->QD4Ctrl->GetLabelblatt()->Widthmm.mm(), 140);
    w->show();
    // The notice about the inserted template shows its whole text.
    QWidget *hinweis = ed->QD4Ctrl->GetEditor()->panelVorlageHinweis;
    ASSERT_NE(hinweis, nullptr);
    EXPECT_TRUE(hinweis->isVisible());
    auto *text = hinweis->findChild<QLabel *>();
    ASSERT_NE(text, nullptr);
    QCoreApplication::processEvents();
    // heightForWidth is the height the wrapped text needs at its present width. A smaller label
    // would cut off the last lines.
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    foto(*w, "labelneu_editor.png");
}

TEST_F(Erstellen, WithoutATemplateTheEditorOpensWithoutTheTemplateNotice)
{
    ModalAnswer m([&](TqvForm &f) {
        auto *n = qobject_cast<TLabelNeuForm *>(&f);
        if (!n) {
            f.setModalResult(mrCancel);
            return;
        }
        n->cFormat->setCurrentIndex(n->cFormat->findText(QStringLiteral("QSL-Karte 9 x 14 cm")));
        n->eName->setText(QStringLiteral("Leere Karte"));
        n->btnLBZuordnung->click();
        n->btnspeichern->click();
    });
    THauptWinDienste().LabelErstellen(*w, enumLabelErstellen::Neu, false);
    ASSERT_NE(gespeichert(QStringLiteral("DL1ABC"), QStringLiteral("Leere Karte")), nullptr);
    auto *ed = dynamic_cast<TLabelMaskenEditorCtrl *>(w->LabelMaskeneditorCtrl.get());
    ASSERT_NE(ed, nullptr);
    // The window must be shown before the notice is tested. In a hidden window isVisible is false
    // for every child, and the last check would prove nothing.
    w->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isVisibleP(ed->Hauptpanel()));
    EXPECT_EQ(ed->Blattcontainer()->Elemente.Count(), 0);
    QWidget *hinweis = ed->QD4Ctrl->GetEditor()->panelVorlageHinweis;
    ASSERT_NE(hinweis, nullptr);
    EXPECT_FALSE(hinweis->isVisible());
}

TEST_F(Erstellen, BindingALogbookFromThePrintPageReMapsTheDesignsPlaceholders)
{
    // The label's design holds a call placeholder bound to an ADIF file.
    TLLogbuch LL;
    // The whole binding is read, three fields are changed and it is set again, so its other fields
    // keep their values.
    label->getLL_(LL);
    LL.DateiTyp = qdqso::kDateiTypTrenn;
    LL.Logbuchprogramm.setStr(QStringLiteral("ADIF"));
    LL.ImportDatei.setStr(QStringLiteral("alt.adi"));
    label->setLL(LL);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    auto *ph = neu<TQvPlatzhalter>(panel, 10, 10, 40, 15);
    ph->Setcaption(QStringLiteral("DL2XYZ"));
    ph->phFeldIndex = 1;
    ASSERT_TRUE(LabelBlattFkt().SaveLabel(panel, *label));
    {
        TQvLabelPanel p;
        p.dpix = 10;
        ASSERT_EQ(LabelBlattFkt().LoadLabel(p, nullptr, *label, false), TLadeErgebnis::Geladen);
        ASSERT_EQ(p.Elemente.Count(), 1); // the design is stored with its placeholder
    }

    int zuordnungen = 0;
    // Stands in for the mapping dialog and counts its calls. Returning false plays a user who
    // cancels it.
    qdbase::Seam<bool(QStringList &, const QStringList &)>::Scoped dialog(
        PlatzhalterzuordnungDialog(), [&](QStringList &, const QStringList &) {
            ++zuordnungen;
            return false; // cancelled: the placeholder cannot stay
        });
    // True although the mapping was cancelled: the result speaks for the binding of the logbook,
    // not for the fate of the placeholders.
    EXPECT_TRUE(THauptWinDienste().LogbuchZuordnung(*w, label.get()));
    EXPECT_EQ(bindungen, 1);
    EXPECT_EQ(zuordnungen, 1);
    TQvLabelPanel gespeichertesBlatt;
    gespeichertesBlatt.dpix = 10;
    LabelBlattFkt().LoadLabel(gespeichertesBlatt, nullptr, *label, false);
    // The stored design held one element before, so zero shows that the placeholder was removed
    // from the database and not just from a panel.
    EXPECT_EQ(gespeichertesBlatt.Elemente.Count(), 0);

    // A binding the user cancels is reported as not done.
    binden = false;
    EXPECT_FALSE(THauptWinDienste().LogbuchZuordnung(*w, label.get()));
}

TEST_F(Erstellen, CancelledNewLabelLeavesNoEditorAndTheCategoryItemPresetsTheKind)
{
    bool emailVoreingestellt = false;
    ModalAnswer m([&](TqvForm &f) {
        if (auto *n = qobject_cast<TLabelNeuForm *>(&f)) {
            TLabelListeRec R;
            n->DatenAusForm(R);
            // The flag stays false if the dialog never appears, so the check after the call also
            // proves that it opened.
            emailVoreingestellt = R.emailtyp_b == 3;
        }
        f.setModalResult(mrCancel);
    });
    THauptWinDienste().LabelErstellen(*w, enumLabelErstellen::NeuEmail, false);
    EXPECT_TRUE(emailVoreingestellt);
    EXPECT_EQ(w->LabelMaskeneditorCtrl, nullptr);
    // Still the label made current in SetUp, since a cancelled dialog must not switch it.
    EXPECT_EQ(oProjecte->getAktLabel()->Name().trimmed(), QStringLiteral("Karte"));
}

TEST_F(Erstellen, TheWizardPagesAsTheUserSeesThem)
{
    // The test serves mainly to take pictures, so it is skipped when there is no folder for them.
    if (bildOrdner().isEmpty())
        GTEST_SKIP() << "QD_SCREENSHOT_DIR not set";
    TLabelListeCtrl ctrl(eLabelListeTypAssi, QString(), false, false, false);
    ModalAnswer m([&](TqvForm &f) {
        auto *a = qobject_cast<TLabelAssistentForm *>(&f);
        if (!a) {
            f.setModalResult(mrCancel);
            return;
        }
        a->resize(760, 540);
        a->btnweiter->click();
        a->eName->setText(QStringLiteral("Etiketten"));
        foto(*a, "labelassistent_name.png");
        a->btnweiter->click();
        a->btnRadioKarte->click();
        TLabelListeRec R;
        a->DatenAusForm(R);
        // As with the template, the card picker's result goes in through a record that is read
        // from the form and written back.
        a->Ctrl->PostHoleKarte(R, LabelKey(QStringLiteral("QSL"), QStringLiteral("QSL 1")));
        a->DatenInForm(R);
        // A second click on the chosen kind keeps the card and shows its preview.
        a->btnRadioKarte->click();
        // isVisibleTo asks whether the preview would show once the form does, regardless of the
        // form's own state.
        EXPECT_TRUE(a->findChild<QWidget *>(QStringLiteral("Karte"))->isVisibleTo(a));
        foto(*a, "labelassistent_typ.png");
        a->setModalResult(mrCancel);
    });
    EXPECT_FALSE(ctrl.Execute());
}

} // namespace labelerstellen_test
