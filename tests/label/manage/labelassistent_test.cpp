// The new-label wizard: its pages and buttons in the full, short and save-under modes, the
// type choices, the label tree and when the label is stored.
#include "neu_fixture.h"

#include "label/designer/MaskenEditorForm.h"
#include "label/manage/LabelAssistentForm.h"
#include "support/knopftexte.h"
#include "ui/qvBitBtn.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

namespace labelassistent_test {

using namespace qdlabel;
using namespace qdtest;

// Tests hand lauf a callback that works the wizard's widgets while Execute is still running. After
// it returns they check the outcome through ctrl and the database.
class Assistent : public NeuTest
{
protected:
    // Runs one wizard of the given kind and returns what Execute returned, so true means it ended
    // with mrOk. An exact sequence matters here: the handler has to be in place before Execute,
    // because control comes back only once the wizard has closed.
    bool lauf(enumLabelListeTyp typ, std::function<void(TLabelAssistentForm &)> aktion,
              const QString &key = QString())
    {
        // A fresh controller replaces the one from an earlier run, so a test that calls lauf twice
        // has to read UebLabel before the second call.
        ctrl = std::make_unique<TLabelListeCtrl>(typ, key, false, false, false);
        int dialoge = 0;
        // The handler captures dialoge and aktion by reference, so it must not outlive this call.
        // Being a local declared after them, it goes first.
        ModalAnswer m([&](TqvForm &f) {
            if (auto *a = qobject_cast<TLabelAssistentForm *>(&f)) {
                ++dialoge;
                aktion(*a);
                // A callback may return without closing the wizard, as the focus test does, or
                // leave early through a failed ASSERT, which ends just the lambda. Cancelling here
                // lets Execute return in those cases; a result the callback has set is kept.
                if (a->ModalResult() == mrNone)
                    a->setModalResult(mrCancel);
                // Without this return the wizard would reach the cancel at the end of the handler
                // and an mrOk would be overwritten.
                return;
            }
            // A question answered "Ja" where a test lets the wizard go.
            if (auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"));
                ja && jaAufFragen) {
                // Counted just for answered questions. With jaAufFragen false, a question falls
                // through to the cancel below.
                ++fragen;
                ja->click();
                return;
            }
            // Forms that no branch handles are cancelled, so an unexpected dialog cannot block the
            // test run.
            f.setModalResult(mrCancel);
        });
        const bool ok = ctrl->Execute();
        // If the wizard never opened, the checks inside the callback would not run and the test
        // could pass without testing anything.
        EXPECT_EQ(dialoge, 1) << "the wizard was not shown once";
        return ok;
    }
    static QString seite(TLabelAssistentForm &f) { return f.pages->currentWidget()->objectName(); }
    // Has to be set before lauf, since the handler reads it during Execute. GoogleTest builds a
    // new fixture object per test, so this flag and the counter start afresh in each test but
    // carry over between two runs in the same one.
    bool jaAufFragen = false;
    int fragen = 0;
    static int anzahlLabel()
    {
        // Opens the table through an object of its own instead of the controller's, so the count
        // reflects what was really stored.
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        int n = 0;
        // Erste positions on the first record and Naechste moves on; the first false ends the
        // walk. If Erste already fails, the result is 0.
        for (bool ok = l.Erste(1, eDBLimitAll); ok; ok = l.Naechste(true, true))
            ++n;
        return n;
    }

    // Kept as a member so that UebLabel and dbLabel() can still be read after the wizard is gone.
    std::unique_ptr<TLabelListeCtrl> ctrl;
};

TEST_F(Assistent, FullModeWalksEveryPageAndStoresTheLabelOnce)
{
    // Later checks compare against this start value, so labels already in the database do not
    // matter.
    const int vorher = anzahlLabel();
    const bool ok = lauf(eLabelListeTypAssi, [&](TLabelAssistentForm &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Labelassistent"));
        EXPECT_EQ(seite(f), QStringLiteral("tabstart"));
        EXPECT_FALSE(f.btnzurueck->isEnabled());
        EXPECT_TRUE(f.btnweiter->isEnabled());
        f.btnweiter->click();

        // Name page: forward only with group and name.
        EXPECT_EQ(seite(f), QStringLiteral("tabname"));
        EXPECT_EQ(f.lCaption1->text(), QStringLiteral("Name des Labels"));
        // The group comes prefilled, so the missing name alone keeps forward disabled. Clearing
        // the group further down shows the opposite case.
        EXPECT_EQ(f.eGruppe->text(), QStringLiteral("DL1ABC"));
        EXPECT_FALSE(f.btnweiter->isEnabled());
        f.eName->setText(QStringLiteral("Karte1"));
        EXPECT_TRUE(f.btnweiter->isEnabled());
        f.eGruppe->clear();
        EXPECT_FALSE(f.btnweiter->isEnabled());
        f.eGruppe->setText(QStringLiteral("Meine"));
        EXPECT_TRUE(f.btnweiter->isEnabled());
        EXPECT_EQ(f.AktMode, eLabelListeChangedNeu);
        f.btnweiter->click();

        // Type page: a choice enables forward; a stock still has to be picked.
        EXPECT_EQ(seite(f), QStringLiteral("tabauswahl"));
        EXPECT_FALSE(f.btnweiter->isEnabled());
        EXPECT_FALSE(f.btnEtikette->isEnabled());
        f.btnRadioEtikette->click();
        EXPECT_TRUE(f.btnRadioEtikette->isChecked());
        EXPECT_TRUE(f.btnEtikette->isEnabled());
        EXPECT_TRUE(f.btnweiter->isEnabled());
        TLabelListeRec R;
        // The click on the radio button enables forward although no stock is picked. The record
        // read from the form shows the gap, and the next page is where the wizard stops.
        f.DatenAusForm(R);
        EXPECT_FALSE(TLabelListeCtrl::TestVollstaendig(R));
        // Not complete: the logbook page neither binds nor goes on.
        f.btnweiter->click();
        EXPECT_EQ(seite(f), QStringLiteral("tabauswahllog"));
        EXPECT_FALSE(f.btnweiter->isEnabled());
        EXPECT_FALSE(f.btnLBZuordnung->isEnabled());
        f.btnzurueck->click();

        // E-mail: the panel with "nur Text " checked, then two pictures.
        f.btnRadioEMail->click();
        EXPECT_TRUE(f.panelemail->isVisibleTo(&f));
        EXPECT_TRUE(f.remailtext->isChecked());
        EXPECT_FALSE(f.btnRadioEtikette->isChecked());
        f.DatenAusForm(R);
        EXPECT_EQ(R.emailtyp_b, 1);
        EXPECT_TRUE(R.letikette_text_.isEmpty());
        f.remailzweibilder->click();
        // The record is read again after the click: emailtyp_b goes from 1 for text to 3 for two
        // pictures. The 3 is checked once more in the stored label at the end.
        f.DatenAusForm(R);
        EXPECT_EQ(R.emailtyp_b, 3);
        f.btnweiter->click();

        // Logbook page: forward stores the label and shows the last page.
        EXPECT_EQ(seite(f), QStringLiteral("tabauswahllog"));
        EXPECT_EQ(f.btnweiter->text(), QStringLiteral("Weiter"));
        EXPECT_TRUE(f.btnweiter->isEnabled());
        f.btnweiter->click();
        EXPECT_EQ(seite(f), QStringLiteral("tabbearbeiten"));
        EXPECT_EQ(f.btnweiter->text(), QStringLiteral("Fertigstellen"));
        // Storing moves the mode from eLabelListeChangedNeu to eLabelListeAnzeigen, and the count
        // rises by one in the same step.
        EXPECT_EQ(f.AktMode, eLabelListeAnzeigen);
        EXPECT_TRUE(f.btnBearbeiten->isEnabled());
        EXPECT_EQ(anzahlLabel(), vorher + 1);
        // The template editor for the new label opens in a window of its own.
        int editoren = 0;
        {
            // While this inner handler lives it deals with the editor; the one in lauf would treat
            // it as an unknown form. The comparison adds 1 for the expected editor type and 0 for
            // another window, which is closed as well.
            ModalAnswer editor([&](TqvForm &e) {
                editoren += dynamic_cast<TMaskenEditorqd4 *>(&e) != nullptr;
                e.close();
            });
            f.btnBearbeiten->click();
        }
        EXPECT_EQ(editoren, 1);
        EXPECT_EQ(f.AktMode, eLabelListeAnzeigen);
        // Back and forward again stores nothing a second time.
        f.btnzurueck->click();
        EXPECT_EQ(seite(f), QStringLiteral("tabauswahllog"));
        f.btnweiter->click();
        EXPECT_EQ(seite(f), QStringLiteral("tabbearbeiten"));
        EXPECT_EQ(anzahlLabel(), vorher + 1);
        f.btnweiter->click();
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    EXPECT_TRUE(ok);
    // The key carries the group typed on the name page, not the prefilled one.
    EXPECT_EQ(ctrl->UebLabel, LabelKey(QStringLiteral("Meine"), QStringLiteral("Karte1")));
    auto l = gespeichert(QStringLiteral("Meine"), QStringLiteral("Karte1"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->EMailTyp(), 3);
    EXPECT_EQ(ctrl->dbLabel()->Name().trimmed(), QStringLiteral("Karte1"));
}

TEST_F(Assistent, BackGoesOnePageBackAndCancelEndsAnywhere)
{
    jaAufFragen = true;
    const bool ok = lauf(eLabelListeTypAssi, [](TLabelAssistentForm &f) {
        // The fields are filled while the start page is still showing. Their values belong to the
        // form, not to the current page, so the loop below can simply click through.
        f.eName->setText(QStringLiteral("Zurueck"));
        f.btnRadioKarte->click();
        const char *const vor[] = {"tabstart", "tabname", "tabauswahl", "tabauswahllog"};
        // The page is checked before the click. The fourth click is made on the logbook page and
        // leads nowhere, because the type chosen above has no card yet.
        for (const char *s : vor) {
            EXPECT_EQ(seite(f), QLatin1String(s));
            f.btnweiter->click();
        }
        // The card is still to be picked: the logbook page holds.
        EXPECT_EQ(seite(f), QStringLiteral("tabauswahllog"));
        // The last name is there twice: a fourth click on back, made on the start page, changes
        // nothing.
        const char *const zurueck[] = {"tabauswahl", "tabname", "tabstart", "tabstart"};
        for (const char *s : zurueck) {
            f.btnzurueck->click();
            EXPECT_EQ(seite(f), QLatin1String(s));
        }
        EXPECT_FALSE(f.btnzurueck->isEnabled());
        // What was typed is let go after "Ja" to the question.
        f.btnabbruch->click();
        EXPECT_EQ(f.ModalResult(), mrCancel);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(fragen, 1);
    // Looks under the prefilled group, since this test typed just a name.
    EXPECT_EQ(gespeichert(QStringLiteral("DL1ABC"), QStringLiteral("Zurueck")), nullptr);
}

TEST_F(Assistent, ShortModeEndsOnTheLogbookPage)
{
    const bool ok = lauf(eLabelListeTypAssiKurz, [this](TLabelAssistentForm &f) {
        f.btnweiter->click();
        f.eName->setText(QStringLiteral("Kurz"));
        f.btnweiter->click();
        f.btnRadioEMail->click();
        f.btnweiter->click();
        EXPECT_EQ(seite(f), QStringLiteral("tabauswahllog"));
        EXPECT_EQ(f.btnweiter->text(), QStringLiteral("Fertigstellen"));
        // The binding stores the label first; the logbook waits for "Fertigstellen".
        f.btnLBZuordnung->click();
        EXPECT_EQ(bindungen, 1);
        // The label exists from this point on, so the mode has left eLabelListeChangedNeu and
        // finishing works on the stored record.
        EXPECT_EQ(f.AktMode, eLabelListeChangedAendern);
        EXPECT_EQ(f.lLogbuch->text(), QStringLiteral("OVADEX6"));
        EXPECT_EQ(f.btnLBZuordnung->text(), QStringLiteral("anderes Logbuch zuordnen"));
        f.btnweiter->click();
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(ctrl->UebLabel, LabelKey(QStringLiteral("DL1ABC"), QStringLiteral("Kurz")));
    auto l = gespeichert(QStringLiteral("DL1ABC"), QStringLiteral("Kurz"));
    ASSERT_NE(l, nullptr);
    // The caption checked above shows the form's state; this reads the record to prove that
    // finishing saved the logbook.
    EXPECT_EQ(l->LogbuchProgramm().trimmed(), QStringLiteral("OVADEX6"));
    EXPECT_EQ(l->EMailTyp(), 1);
}

TEST_F(Assistent, NoCaptionIsCutOnAnyPage)
{
    lauf(eLabelListeTypAssiKurz, [](TLabelAssistentForm &f) {
        // The form is shown first so that the layout has given the buttons their real sizes.
        f.show();
        // Joining the results into one string makes a failure print the buttons concerned; an
        // empty string means none was found.
        EXPECT_EQ(abgeschnitteneKnoepfe(f).join(QStringLiteral(", ")).toStdString(), "");
        f.btnweiter->click();
        f.eName->setText(QStringLiteral("Kurz"));
        f.btnweiter->click();
        f.btnRadioEMail->click();
        f.btnweiter->click();
        f.btnLBZuordnung->click();
        // By now both changing buttons carry their later texts, so the second check covers
        // captions that the first could not see.
        ASSERT_EQ(f.btnweiter->text(), QStringLiteral("Fertigstellen"));
        EXPECT_EQ(abgeschnitteneKnoepfe(f).join(QStringLiteral(", ")).toStdString(), "");
    });
}

TEST_F(Assistent, AfterAPageChangeTheFocusIsOnThePageSoEnterGoesOn)
{
    lauf(eLabelListeTypAssi, [&](TLabelAssistentForm &f) {
        // Focus starts on the very button that the name page disables, which is the case where it
        // could jump to an unwanted widget.
        f.btnweiter->setFocus();
        f.btnweiter->click();
        ASSERT_EQ(seite(f), QStringLiteral("tabname"));
        // "Weiter" is off until a name is given: the name page's first input has the focus.
        EXPECT_EQ(f.focusWidget(), f.eGruppe);
        f.eName->setText(QStringLiteral("Karte1"));
        sendKey(f, Qt::Key_Return);
        EXPECT_EQ(seite(f), QStringLiteral("tabauswahl"));
        EXPECT_EQ(f.ModalResult(), mrNone);
        // If cancel had the focus, Enter would end the wizard instead of going on.
        EXPECT_NE(f.focusWidget(), f.btnabbruch);
        f.btnzurueck->click();
        EXPECT_EQ(f.focusWidget(), f.eGruppe);
    });
}

// Save under only names the new label: the editor that asked stores it with its design.
TEST_F(Assistent, SaveUnderOpensOnTheNamePageAndNamesTheNewLabel)
{
    // Written to the database before lauf, so the wizard starts from a source label that already
    // has its type.
    label->setEMailTyp(2);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    const bool ok = lauf(
        eLabelListeTypSpeichernUnter,
        [](TLabelAssistentForm &f) {
            EXPECT_EQ(seite(f), QStringLiteral("tabname"));
            EXPECT_EQ(f.lCaption1->text(), QStringLiteral("Label speichern unter..."));
            EXPECT_EQ(f.eGruppe->text(), QStringLiteral("Test"));
            EXPECT_EQ(f.eName->text(), QStringLiteral("Karte"));
            EXPECT_EQ(f.btnweiter->text(), QStringLiteral("Fertigstellen"));
            EXPECT_EQ(f.focusWidget(), f.btnweiter);
            // The new name typed key by key into whatever has the focus.
            QApplication::setActiveWindow(&f);
            // With the old name selected, the first key replaces it instead of adding to it.
            f.eName->setFocus();
            f.eName->selectAll();
            // The focus widget is looked up anew for each key. If a text change moved the focus,
            // the remaining letters would land elsewhere and the comparison with "Kopie" would
            // fail.
            for (const char c : {'K', 'o', 'p', 'i', 'e'}) {
                ASSERT_TRUE(QApplication::focusWidget());
                QTest::keyClick(QApplication::focusWidget(), c);
            }
            EXPECT_EQ(f.eName->text(), QStringLiteral("Kopie"));
            EXPECT_EQ(QApplication::focusWidget(), f.eName);
            EXPECT_EQ(f.AktMode, eLabelListeChangedKopie);
            f.btnweiter->click();
            EXPECT_EQ(f.ModalResult(), mrOk);
        },
        LabelKey(QStringLiteral("Test"), QStringLiteral("Karte")));
    EXPECT_TRUE(ok);
    EXPECT_EQ(gespeichert(QStringLiteral("Test"), QStringLiteral("Kopie")), nullptr);
    EXPECT_NE(gespeichert(QStringLiteral("Test"), QStringLiteral("Karte")), nullptr);
    // The caller goes on with the new name.
    EXPECT_EQ(ctrl->UebLabel, LabelKey(QStringLiteral("Test"), QStringLiteral("Kopie")));

    // A name that is taken becomes a free one.
    const bool belegt = lauf(
        eLabelListeTypSpeichernUnter,
        [](TLabelAssistentForm &f) {
            // The trailing blank does not make the name a different one: "Karte " still clashes
            // with the stored "Karte" and comes back as "Karte_1".
            f.eName->setText(QStringLiteral("Karte "));
            f.btnweiter->click();
            EXPECT_EQ(f.ModalResult(), mrOk);
        },
        LabelKey(QStringLiteral("Test"), QStringLiteral("Karte")));
    EXPECT_TRUE(belegt);
    EXPECT_EQ(ctrl->UebLabel, LabelKey(QStringLiteral("Test"), QStringLiteral("Karte_1")));
}

TEST_F(Assistent, APickedLabelFillsTheFieldsAndIsStoredUnderAFreeName)
{
    // With a card set, the picked label is complete, so the logbook page will let the wizard pass
    // and store it.
    label->set_Karte(LabelKey(QStringLiteral("QSL"), QStringLiteral("QSL 1")));
    ASSERT_TRUE(label->Change(eDBChangeStd));
    const bool ok = lauf(eLabelListeTypAssi, [](TLabelAssistentForm &f) {
        f.btnweiter->click();
        // Groups are the top-level items of the tree and their labels the children, so the group
        // is searched by its text first.
        QTreeWidgetItem *gruppe = nullptr;
        for (int i = 0; i < f.Labels->topLevelItemCount(); ++i)
            if (f.Labels->topLevelItem(i)->text(0).trimmed() == QStringLiteral("Test"))
                gruppe = f.Labels->topLevelItem(i);
        ASSERT_NE(gruppe, nullptr);
        ASSERT_GT(gruppe->childCount(), 0);
        // Changing the current item is enough to fill name, group and type; no further click is
        // needed.
        f.Labels->setCurrentItem(gruppe->child(0));
        EXPECT_EQ(f.eGruppe->text(), QStringLiteral("Test"));
        EXPECT_EQ(f.eName->text(), QStringLiteral("Karte"));
        EXPECT_TRUE(f.btnRadioKarte->isChecked());
        // Picking an existing label keeps the mode for a new one: it serves as a pattern and is
        // not itself changed.
        EXPECT_EQ(f.AktMode, eLabelListeChangedNeu);
        // Three clicks lead over the type and logbook pages to the last one, and the third of them
        // stores the label.
        f.btnweiter->click();
        f.btnweiter->click();
        f.btnweiter->click();
        EXPECT_EQ(seite(f), QStringLiteral("tabbearbeiten"));
        f.btnweiter->click();
    });
    EXPECT_TRUE(ok);
    // The field showed "Karte", which is taken in this group, so the label was stored as
    // "Karte_1".
    EXPECT_EQ(ctrl->UebLabel, LabelKey(QStringLiteral("Test"), QStringLiteral("Karte_1")));
    auto l = gespeichert(QStringLiteral("Test"), QStringLiteral("Karte_1"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->_Karte(), LabelKey(QStringLiteral("QSL"), QStringLiteral("QSL 1")));
}

} // namespace labelassistent_test
