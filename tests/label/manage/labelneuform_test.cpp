// The new-label dialog: its presets, the format choice, the checks before it finishes, the
// questions of "Fertigstellen" and cancel, the logbook binding and the switch to the wizard.
#include "neu_fixture.h"

#include "label/manage/LabelAssistentForm.h"
#include "label/formats/LabelVorlagen.h"
#include "label/manage/LabelNeuForm.h"
#include "label/manage/LabelVorlagenEingForm.h"
#include "support/knopftexte.h"
#include "ui/qvBitBtn.h"

#include <QComboBox>
#include <QFontInfo>
#include <QTreeWidget>
#include <QLineEdit>
#include <QPushButton>

namespace labelneuform_test {

using namespace qdlabel;
using namespace qdtest;

// Each test sends its steps through lauf, which starts a real controller and hands the open dialog
// to the test's action. The answers a test puts into antworten are used up by the questions, and
// what was asked, shown and stored is checked during the action or after the run.
class NeuForm : public NeuTest
{
protected:
    // Runs the controller in the new-label mode; the action drives the dialog, questions go
    // to antwort (true: "Ja").
    bool lauf(std::function<void(TLabelNeuForm &)> aktion, bool karte = false,
              bool etikette = false, bool email = false)
    {
        // The controller is a member so that a test can read UebLabel, R and listetyp after the
        // run; the next run replaces it.
        ctrl =
            std::make_unique<TLabelListeCtrl>(eLabelListeTypNeu, QString(), karte, etikette, email);
        // A question raised by a click inside the action comes back to this same handler before
        // the click returns. That is why an action can check fragen directly after clicking.
        ModalAnswer m([&](TqvForm &f) {
            if (istFrage(f)) {
                fragen << frageText(f);
                // An empty queue means yes. With {false, true} the first question gets no, the
                // second yes, and later ones yes again.
                const bool ja = antworten.isEmpty() ? true : antworten.takeFirst();
                // The cast is unchecked and relies on istFrage having picked out a form of this
                // type.
                static_cast<TJaNeinFrageFormBase &>(f).setModalResult(ja ? mrYes : mrNo);
                return;
            }
            if (auto *n = qobject_cast<TLabelNeuForm *>(&f)) {
                ++dialoge;
                aktion(*n);
                // An action that leaves the dialog open ends the run as cancelled.
                if (n->ModalResult() == mrNone)
                    n->setModalResult(mrCancel);
                return;
            }
            // Other forms, such as the wizard after the switch, are cancelled unseen, so the run
            // cannot hang on a window that no test drives.
            f.setModalResult(mrCancel);
        });
        // Only this counter starts afresh with each run. fragen and antworten carry over, so a
        // test that calls lauf repeatedly and counts questions has to clear them itself.
        dialoge = 0;
        const bool ok = ctrl->Execute();
        klassen = m.classes;
        // EXPECT is needed here because ASSERT returns without a value and would not compile in a
        // function returning bool.
        EXPECT_EQ(dialoge, 1) << "the new-label dialog was not shown once";
        return ok;
    }
    static void waehle(TLabelNeuForm &f, const char *format)
    {
        const int i = f.cFormat->findText(QString::fromUtf8(format));
        // findText gives -1 for an unknown entry, and selecting that index would silently empty
        // the box. ASSERT leaves just this helper; the calling action goes on.
        ASSERT_GE(i, 0) << format;
        f.cFormat->setCurrentIndex(i);
    }
    // isVisibleTo tells whether the widget would show if the dialog did, so the checks do not
    // depend on the window being on screen.
    static bool sichtbar(TLabelNeuForm &f, QWidget *w) { return w->isVisibleTo(&f); }

    std::unique_ptr<TLabelListeCtrl> ctrl;
    // The text of each question in the order asked, added up across runs until a test clears it.
    QStringList fragen;
    // Answers used from the front, one per question.
    QList<bool> antworten;
    // Class names of the forms met in the last run, copied before the local handler goes out of
    // scope.
    QStringList klassen;
    int dialoge = 0;
};

TEST_F(NeuForm, AFreshDialogAsksForEverything)
{
    lauf([](TLabelNeuForm &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Label"));
        EXPECT_EQ(f.cFormat->currentText(), QStringLiteral("auswählen"));
        // This pins the length of the list, the placeholder "auswählen" included, so adding or
        // removing a format means changing the number.
        EXPECT_EQ(f.cFormat->count(), 7);
        EXPECT_TRUE(sichtbar(f, f.lbemerkungformat));
        EXPECT_TRUE(sichtbar(f, f.lbemerkungname));
        EXPECT_TRUE(sichtbar(f, f.lbemerkungvorlage));
        EXPECT_TRUE(sichtbar(f, f.lbemerkunglogbuch));
        EXPECT_TRUE(sichtbar(f, f.btnVorlage));
        EXPECT_FALSE(sichtbar(f, f.lbtnVorlage));
        EXPECT_FALSE(f.btnspeichern->isEnabled());
        EXPECT_EQ(f.btnspeichern->text(), QStringLiteral("Fertigstellen"));
        // The mode of an untouched new label. An edit turns it into eLabelListeChangedNeu, and
        // cancel then asks before closing.
        EXPECT_EQ(f.AktMode, eLabelListeResetNeu);
        // Nothing was changed: cancel closes without a question.
        f.btnabbruchvx4->click();
        EXPECT_EQ(f.ModalResult(), mrCancel);
    });
    EXPECT_TRUE(fragen.isEmpty());
}

TEST_F(NeuForm, TheCallerPresetsCardStockOrEMail)
{
    // The second row asks for card and stock together: the card wins, so the record gets the key
    // of "QSL 1" and an empty stock key.
    const struct
    {
        bool karte, etikette, email;
        const char *format;
        QString karteKey, etiketteKey;
    } faelle[] = {
        {true, false, false, "QSL-Karte 9 x 14 cm", LabelKey("QSL", "QSL 1"), {}},
        {true, true, false, "QSL-Karte 9 x 14 cm", LabelKey("QSL", "QSL 1"), {}},
        {false, true, false, "Etiketten", {}, LabelKey("Zweckform", "Zweckform 3490")},
        {false, false, true, "Email (zwei Bilder [Vorder-/Rückseite])", {}, {}},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.format);
        lauf(
            [&](TLabelNeuForm &f) {
                EXPECT_EQ(f.cFormat->currentText(), QString::fromUtf8(fall.format));
                EXPECT_FALSE(sichtbar(f, f.lbemerkungformat));
                TLabelListeRec R;
                // DatenAusForm fills a fresh record from the controls, so the checks below see
                // what would be stored and not just what is displayed.
                f.DatenAusForm(R);
                EXPECT_EQ(R.eGruppe_text, QStringLiteral("DL1ABC"));
                EXPECT_EQ(R.lKarte_text_, fall.karteKey);
                EXPECT_EQ(R.letikette_text_, fall.etiketteKey);
                // Of the presets only the e-mail one sets a type, and it is 3, the two-picture
                // mail; card and stock leave 0.
                EXPECT_EQ(R.emailtyp_b, fall.email ? 3 : 0);
                EXPECT_EQ(sichtbar(f, f.lKarte_), !fall.karteKey.isEmpty());
                EXPECT_EQ(sichtbar(f, f.lbtnEtikette), !fall.etiketteKey.isEmpty());
                // Complete once a name is given.
                EXPECT_FALSE(f.btnspeichern->isEnabled());
                f.eName->setText(QStringLiteral("Neu"));
                EXPECT_TRUE(f.btnspeichern->isEnabled());
                // Typing the name counts as an edit, so from here on the label is no longer an
                // untouched one.
                EXPECT_EQ(f.AktMode, eLabelListeChangedNeu);
            },
            fall.karte, fall.etikette, fall.email);
    }
}

TEST_F(NeuForm, TheFormatChoiceSetsOneKindAndANameCompletesTheLabel)
{
    lauf([](TLabelNeuForm &f) {
        // All rows run in one dialog and the kinds alternate, so each choice must also clear the
        // one before. After "Etiketten" the next row expects type 2 and an empty stock key; a
        // leftover key would give the label two kinds at once.
        const struct
        {
            const char *format;
            // 0 means no e-mail, 1 text only, 2 the back only and 3 both pictures.
            uint8_t email;
            QString karte, etikette;
        } faelle[] = {
            {"Email (nur Text)", 1, {}, {}},
            {"Etiketten", 0, {}, LabelKey("Zweckform", "Zweckform 3490")},
            {"Email (nur Rückseite)", 2, {}, {}},
            {"QSL-Karte 9 x 14 cm", 0, LabelKey("QSL", "QSL 1"), {}},
            {"Email (zwei Bilder [Vorder-/Rückseite])", 3, {}, {}},
        };
        for (const auto &fall : faelle) {
            SCOPED_TRACE(fall.format);
            waehle(f, fall.format);
            TLabelListeRec R;
            f.DatenAusForm(R);
            EXPECT_EQ(R.emailtyp_b, fall.email);
            EXPECT_EQ(R.lKarte_text_, fall.karte);
            EXPECT_EQ(R.letikette_text_, fall.etikette);
            EXPECT_EQ(sichtbar(f, f.lEtikette_), !fall.etikette.isEmpty());
            EXPECT_EQ(sichtbar(f, f.lbtnEtikette), !fall.etikette.isEmpty());
            EXPECT_EQ(sichtbar(f, f.lKarte_), !fall.karte.isEmpty());
            // This button stays hidden for each format, even for "Etiketten", where lbtnEtikette
            // is the one shown.
            EXPECT_FALSE(sichtbar(f, f.btnEtikette));
            // Without a name the label is not complete.
            EXPECT_FALSE(f.btnspeichern->isEnabled());
        }
        // The stock's size line comes from the catalogue.
        waehle(f, "Etiketten");
        EXPECT_EQ(f.lFormat->text(), QStringLiteral("Format BxH in mm: 70,0 x 36,0"));
        // A record holding the standard card shows it as such again.
        waehle(f, "QSL-Karte 9 x 14 cm");
        TLabelListeRec R;
        // The round trip through the record shows that the format entry can be found again from
        // the stored card key alone, since the record holds no format text.
        f.DatenAusForm(R);
        f.DatenInForm(R);
        EXPECT_EQ(f.cFormat->currentText(), QStringLiteral("QSL-Karte 9 x 14 cm"));
        waehle(f, "Email (nur Text)");
        f.eName->setText(QStringLiteral("Mail"));
        EXPECT_TRUE(f.btnspeichern->isEnabled());
        // Completeness is judged anew on each change, in both directions: taking the name away
        // disables the button again and brings its hint back.
        f.eName->clear();
        EXPECT_FALSE(f.btnspeichern->isEnabled());
        EXPECT_TRUE(sichtbar(f, f.lbemerkungname));
    });
}

TEST_F(NeuForm, DisabledFinishSaysWhatIsMissing)
{
    // Each of the first three rows lacks exactly one thing: the call sign, the name or the format.
    // The reason shown can therefore be tied to that gap. The last row lacks nothing.
    const struct
    {
        const char *call;
        const char *name;
        const char *format;
        const char *grund; // part of the reason; none: "Fertigstellen" is enabled
    } faelle[] = {
        {"", "Karte", "QSL-Karte 9 x 14 cm", "Programm-Optionen"},
        {"DL1ABC", "", "QSL-Karte 9 x 14 cm", "Namen"},
        {"DL1ABC", "Karte", "auswählen", "Format"},
        {"DL1ABC", "Karte", "Etiketten", nullptr},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.call);
        SCOPED_TRACE(fall.name);
        SCOPED_TRACE(fall.format);
        // The own data is copied, changed and set back before lauf, because the dialog is created
        // inside the run and must already find the call sign there.
        ToSetupEigDaten eig = *oSetups->getEigDaten();
        eig.VRufzeichen = QString::fromLatin1(fall.call);
        oSetups->setEigDaten(eig);
        lauf([&](TLabelNeuForm &f) {
            // Nothing entered yet: the missing name is named.
            EXPECT_FALSE(f.btnspeichern->isEnabled());
            EXPECT_TRUE(sichtbar(f, f.lGrundFertig));
            waehle(f, fall.format);
            // In the second row this sets an empty text on an empty field, which sends no change
            // signal, so the reason about the missing name has to be there already.
            f.eName->setText(QString::fromUtf8(fall.name));
            if (!fall.grund) {
                EXPECT_TRUE(f.btnspeichern->isEnabled());
                EXPECT_FALSE(sichtbar(f, f.lGrundFertig));
                EXPECT_TRUE(f.btnspeichern->toolTip().isEmpty());
                // This ends the action for the complete row; the loop goes on outside.
                return;
            }
            EXPECT_FALSE(f.btnspeichern->isEnabled());
            EXPECT_TRUE(sichtbar(f, f.lGrundFertig));
            // Just a key word is compared, so the sentence around it may be reworded.
            EXPECT_TRUE(f.lGrundFertig->text().contains(QString::fromUtf8(fall.grund)))
                << f.lGrundFertig->text().toStdString();
            // The hint line and the tooltip must carry the same text, or the two would give
            // different reasons for the same disabled button.
            EXPECT_EQ(f.btnspeichern->toolTip(), f.lGrundFertig->text());
        });
    }
}

TEST_F(NeuForm, NoCaptionIsCut)
{
    lauf([](TLabelNeuForm &f) {
        // The layout gives the buttons their final size when the dialog is shown; before that a
        // width check would mean nothing.
        f.show();
        EXPECT_EQ(abgeschnitteneKnoepfe(f).join(QStringLiteral(", ")).toStdString(), "");
        // Choosing a stock brings up a button that was hidden during the first check, so the
        // captions are measured a second time.
        waehle(f, "Etiketten");
        f.eName->setText(QStringLiteral("Etiketten"));
        EXPECT_EQ(abgeschnitteneKnoepfe(f).join(QStringLiteral(", ")).toStdString(), "");
    });
}

TEST_F(NeuForm, TheTemplatePickerOpensTheGroupOfTheChosenFormat)
{
    {
        // The inner block closes the template project before a dialog opens. If the three starting
        // templates are not created, the test stops here.
        TdbProject vorlagen(eProjectLabelVorlage, 0, eTreiberSQLite);
        ASSERT_EQ(ErstelleStartvorlagenWennLeer(vorlagen), 3);
    }
    const struct
    {
        const char *format;
        const char *gruppe;
    } faelle[] = {{"Etiketten", kVorlagenGruppeEtikette},
                  {"QSL-Karte 9 x 14 cm", kVorlagenGruppeKarte}};
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.format);
        // The start value tells a picker that never appeared from one that appeared without an
        // open group, which gives an empty text.
        QString offen = QStringLiteral("nicht gezeigt");
        // Starting with true makes the check at the end fail if the picker was never reached.
        bool festeBreite = true;
        lauf([&](TLabelNeuForm &f) {
            waehle(f, fall.format);
            // A second handler for the time of the click: the one in lauf would cancel the picker
            // without looking at its tree.
            ModalAnswer picker([&](TqvForm &p) {
                if (auto *v = qobject_cast<TLabelVorlagenEingFormVX4 *>(&p)) {
                    QTreeWidgetItem *i = v->eMarken->currentItem();
                    // The condition covers both tests, so without a current item nothing is
                    // dereferenced and the text is empty.
                    offen = i && i->isExpanded() ? i->text(0) : QString();
                    festeBreite = QFontInfo(v->eMarken->font()).fixedPitch();
                }
                p.setModalResult(mrCancel);
            });
            f.btnVorlage->click();
        });
        EXPECT_EQ(offen, QString::fromLatin1(fall.gruppe));
        // Names and sizes stand in two columns in the dialog's own font.
        EXPECT_FALSE(festeBreite);
    }
}

TEST_F(NeuForm, FinishingWithoutALogbookAsksAndNoKeepsEveryEntry)
{
    antworten = {false, true};
    const bool ok = lauf([this](TLabelNeuForm &f) {
        waehle(f, "Email (zwei Bilder [Vorder-/Rückseite])");
        f.eName->setText(QStringLiteral("Test"));
        f.btnspeichern->click();
        // The size is asserted before fragen[0] is read. If it fails, the action ends with the
        // dialog still open and lauf cancels it.
        ASSERT_EQ(fragen.size(), 1);
        EXPECT_TRUE(fragen[0].contains(QStringLiteral("Kein Logbuch zugewiesen")));
        EXPECT_TRUE(fragen[0].contains(QStringLiteral("Trotzdem speichern?")));
        // "Nein": open, with every entry, and nothing stored.
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.eName->text(), QStringLiteral("Test"));
        EXPECT_EQ(f.cFormat->currentText(),
                  QStringLiteral("Email (zwei Bilder [Vorder-/Rückseite])"));
        EXPECT_EQ(f.AktMode, eLabelListeChangedNeu);
        // The "Nein" must come before anything is written: had the label been stored first, the
        // second click would meet its own name.
        EXPECT_EQ(gespeichert(QStringLiteral("DL1ABC"), QStringLiteral("Test")), nullptr);
        // "Ja" the second time: stored and done.
        f.btnspeichern->click();
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    EXPECT_TRUE(ok);
    // UebLabel is the key of group and name under which the caller picks up the finished label.
    EXPECT_EQ(ctrl->UebLabel, LabelKey(QStringLiteral("DL1ABC"), QStringLiteral("Test")));
    auto l = gespeichert(QStringLiteral("DL1ABC"), QStringLiteral("Test"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->EMailTyp(), 3);
    EXPECT_EQ(ctrl->R.eName_text, QStringLiteral("Test"));
}

TEST_F(NeuForm, ANameTakenInTheGroupIsMadeUnique)
{
    neuesLabel(QStringLiteral("DL1ABC"), QStringLiteral("Test"));
    const bool ok = lauf([](TLabelNeuForm &f) {
        waehle(f, "QSL-Karte 9 x 14 cm");
        f.eName->setText(QStringLiteral("Test"));
        // No logbook is bound here, so the question about it is answered yes by the empty queue.
        // The new name is written back into the field, where it can be read after the click.
        f.btnspeichern->click();
        EXPECT_EQ(f.eName->text(), QStringLiteral("Test_1"));
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(ctrl->UebLabel, LabelKey(QStringLiteral("DL1ABC"), QStringLiteral("Test_1")));
    EXPECT_NE(gespeichert(QStringLiteral("DL1ABC"), QStringLiteral("Test_1")), nullptr);
}

TEST_F(NeuForm, CancelAfterAnEditAsksAndYesStoresTheLabelAsConfirmed)
{
    // "Änderungen speichern?" yes, then the logbook question yes: stored, and the caller goes
    // on with the label.
    antworten = {true, true};
    bool ok = lauf([](TLabelNeuForm &f) {
        waehle(f, "Etiketten");
        f.eName->setText(QStringLiteral("Abbruch"));
        f.btnabbruchvx4->click();
        // Cancel ends with mrOk when its question led to storing, so the controller reports
        // success just as after "Fertigstellen".
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    EXPECT_TRUE(ok);
    ASSERT_EQ(fragen.size(), 2);
    EXPECT_TRUE(fragen[0].contains(QStringLiteral("Änderungen speichern?")));
    EXPECT_EQ(ctrl->UebLabel, LabelKey(QStringLiteral("DL1ABC"), QStringLiteral("Abbruch")));
    EXPECT_NE(gespeichert(QStringLiteral("DL1ABC"), QStringLiteral("Abbruch")), nullptr);

    // "Nein" to the first question: cancelled, nothing stored.
    fragen.clear();
    antworten = {false};
    ok = lauf([](TLabelNeuForm &f) {
        waehle(f, "Etiketten");
        f.eName->setText(QStringLiteral("Weg"));
        f.btnabbruchvx4->click();
        EXPECT_EQ(f.ModalResult(), mrCancel);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(fragen.size(), 1);
    EXPECT_EQ(gespeichert(QStringLiteral("DL1ABC"), QStringLiteral("Weg")), nullptr);

    // Yes for an incomplete label: nothing can be stored, so the dialog stays with its entries.
    fragen.clear();
    // With two yes answers at hand no question can hold up the storing; the format that was never
    // chosen does.
    antworten = {true, true};
    ok = lauf([](TLabelNeuForm &f) {
        f.eName->setText(QStringLiteral("Halb"));
        f.btnabbruchvx4->click();
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.eName->text(), QStringLiteral("Halb"));
    });
    // The dialog was still open when the action ended, so this false comes from lauf cancelling
    // it.
    EXPECT_FALSE(ok);
    EXPECT_EQ(gespeichert(QStringLiteral("DL1ABC"), QStringLiteral("Halb")), nullptr);
}

// The window's close box after an edit asks as cancel does: "Nein" ends it cancelled with
// nothing stored, "Abbrechen" keeps it open with its entries, "Ja" stores the label.
TEST_F(NeuForm, CloseBoxAfterAnEditAsksLikeCancel)
{
    struct Fall
    {
        const char *was;
        int antwort; // the question's modal result
        bool ok;     // the controller's result
        bool offen;  // the dialog still open after the close box
        bool gespeichert;
    } faelle[] = {
        {"Nein", mrNo, false, false, false},
        {"Abbrechen", mrCancel, false, true, false},
        {"Ja", mrYes, true, false, true},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.was);
        // Each case has its own name, such as "ZuNein" or "ZuJa", so a label stored by one case
        // cannot pass for another's.
        const QString name = QStringLiteral("Zu") + QLatin1String(fall.was);
        fragen.clear();
        bool offen = false;
        QString nameDanach;
        // The run is set up by hand because lauf answers with yes or no only, and this test also
        // needs "Abbrechen".
        ctrl = std::make_unique<TLabelListeCtrl>(eLabelListeTypNeu, QString(), false, false, false);
        ModalAnswer m([&](TqvForm &f) {
            if (istFrage(f)) {
                fragen << frageText(f);
                // After "Änderungen speichern?" only the logbook question: yes.
                f.setModalResult(fragen.size() == 1 ? fall.antwort : mrYes);
                return;
            }
            auto *n = qobject_cast<TLabelNeuForm *>(&f);
            ASSERT_TRUE(n);
            waehle(*n, "Etiketten");
            n->eName->setText(name);
            n->close();
            // Both parts are needed: a closed window could be hidden and still have no result, and
            // that would not count as open.
            offen = n->ModalResult() == mrNone && n->isVisible();
            nameDanach = n->eName->text();
            if (n->ModalResult() == mrNone)
                n->setModalResult(mrCancel);
        });
        // For "Abbrechen" the controller reports false because the handler cancels the dialog that
        // was left open, not because of the question itself.
        EXPECT_EQ(ctrl->Execute(), fall.ok);
        ASSERT_GE(fragen.size(), 1);
        EXPECT_TRUE(fragen[0].contains(QStringLiteral("Änderungen speichern?")));
        EXPECT_EQ(offen, fall.offen);
        if (fall.offen) {
            EXPECT_EQ(nameDanach, name);
        }
        EXPECT_EQ(gespeichert(QStringLiteral("DL1ABC"), name) != nullptr, fall.gespeichert);
    }
}

TEST_F(NeuForm, ALogbookIsBoundOnlyToACompleteLabelWhichIsStoredFirst)
{
    const bool ok = lauf([this](TLabelNeuForm &f) {
        // Incomplete: no binding offered, and a click keeps every entry.
        f.eName->setText(QStringLiteral("Log"));
        EXPECT_FALSE(f.btnLBZuordnung->isEnabled());
        // The button is disabled, so a click on it would do nothing. Calling the handler directly
        // shows that it checks completeness itself.
        f.LBZuordnungClick();
        EXPECT_EQ(bindungen, 0);
        EXPECT_EQ(f.eName->text(), QStringLiteral("Log"));
        EXPECT_EQ(f.AktMode, eLabelListeChangedNeu);

        waehle(f, "QSL-Karte 9 x 14 cm");
        EXPECT_TRUE(f.btnLBZuordnung->isEnabled());
        f.btnLBZuordnung->click();
        EXPECT_EQ(bindungen, 1);
        // Stored first, then edited as a stored label with its logbook.
        EXPECT_EQ(f.AktMode, eLabelListeChangedAendern);
        EXPECT_EQ(f.llogbuch->text(), QStringLiteral("OVADEX6"));
        EXPECT_TRUE(sichtbar(f, f.lbtnLBZuordnung));
        EXPECT_FALSE(sichtbar(f, f.btnLBZuordnung));
        EXPECT_EQ(f.eName->text(), QStringLiteral("Log"));
        EXPECT_TRUE(f.btnspeichern->isEnabled());
        // A logbook with fields: no question.
        f.btnspeichern->click();
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(fragen.isEmpty()) << fragen.join('|').toStdString();
    EXPECT_EQ(ctrl->UebLabel, LabelKey(QStringLiteral("DL1ABC"), QStringLiteral("Log")));
    auto l = gespeichert(QStringLiteral("DL1ABC"), QStringLiteral("Log"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->LogbuchProgramm().trimmed(), QStringLiteral("OVADEX6"));
    // The card chosen before the binding must survive it, because the dialog goes on with the
    // stored label.
    EXPECT_EQ(l->_Karte(), LabelKey(QStringLiteral("QSL"), QStringLiteral("QSL 1")));
}

// The label is stored only so that a logbook can be bound to it: a dialog that then ends
// without "Fertigstellen" keeps nothing, whether the binding was cancelled or done.
TEST_F(NeuForm, ALabelStoredForTheLogbookGoesWhenTheDialogEndsWithNo)
{
    for (const bool gebunden : {false, true}) {
        SCOPED_TRACE(gebunden);
        // The first pass lets the binding be cancelled, the second lets it succeed; the label must
        // vanish in both.
        binden = gebunden;
        bindungen = 0;
        fragen.clear();
        antworten = {false}; // "Änderungen speichern?": Nein
        const QString name = gebunden ? QStringLiteral("MitLog") : QStringLiteral("OhneLog");
        const bool ok = lauf([&](TLabelNeuForm &f) {
            f.eName->setText(name);
            waehle(f, "QSL-Karte 9 x 14 cm");
            f.btnLBZuordnung->click();
            // The count is 1 in both passes, as a cancelled binding counts as an attempt too.
            EXPECT_EQ(bindungen, 1);
            // While the dialog is open the label does exist in the store, so the check after the
            // run proves a removal and not merely that nothing was written.
            EXPECT_NE(gespeichert(QStringLiteral("DL1ABC"), name), nullptr);
            f.btnabbruchvx4->click();
            EXPECT_EQ(f.ModalResult(), mrCancel);
        });
        EXPECT_FALSE(ok);
        ASSERT_EQ(fragen.size(), 1);
        EXPECT_TRUE(fragen[0].contains(QStringLiteral("Änderungen speichern?")));
        EXPECT_EQ(gespeichert(QStringLiteral("DL1ABC"), name), nullptr);
        // A separate controller builds the list of labels, so a leftover entry would show up there
        // even if the direct lookup finds nothing.
        TLabelListeCtrl liste(eLabelListeTypBearbeiten, QString(), false, false, false);
        QStringList zeilen;
        liste.ErstelleListeLabel(zeilen);
        EXPECT_TRUE(zeilen.filter(name).isEmpty()) << zeilen.join('|').toStdString();
    }
    // Finished, the label stays with its logbook.
    binden = true;
    // An empty queue answers yes, so no question can keep the label from being finished.
    antworten.clear();
    EXPECT_TRUE(lauf([](TLabelNeuForm &f) {
        f.eName->setText(QStringLiteral("Bleibt"));
        waehle(f, "QSL-Karte 9 x 14 cm");
        f.btnLBZuordnung->click();
        f.btnspeichern->click();
    }));
    EXPECT_NE(gespeichert(QStringLiteral("DL1ABC"), QStringLiteral("Bleibt")), nullptr);
}

// A CSV file bound through the text wizard has no logbook program, only its file and kind.
TEST_F(NeuForm, ALabelBoundToATextLogFinishesAndListsItsLog)
{
    bindeTyp = 2;
    bindeProgramm.clear();
    bindeDatei = oSetups->getDirs()->DirLogbuch + QStringLiteral("contest.csv");
    const bool ok = lauf([this](TLabelNeuForm &f) {
        f.eName->setText(QStringLiteral("CSV"));
        waehle(f, "Etiketten");
        f.btnLBZuordnung->click();
        EXPECT_EQ(f.lDatei->text(), bindeDatei);
        // Without a program name the caption "Textdatei" takes its place, and the file stands
        // beside it in lDatei.
        EXPECT_EQ(f.llogbuch->text(), QStringLiteral("Textdatei"));
        EXPECT_TRUE(sichtbar(f, f.lbtnLBZuordnung));
        EXPECT_FALSE(sichtbar(f, f.lbemerkunglogbuch));
        f.btnspeichern->click();
    });
    EXPECT_TRUE(ok);
    // Other questions may come up here, so the test does not demand silence; it just rules out the
    // one claiming that no logbook is assigned.
    for (const QString &frage : fragen)
        EXPECT_FALSE(frage.contains(QStringLiteral("Kein Logbuch"))) << frage.toStdString();
    auto l = gespeichert(QStringLiteral("DL1ABC"), QStringLiteral("CSV"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->ImportDatei().trimmed(), bindeDatei);
    EXPECT_TRUE(l->LogbuchProgramm().trimmed().isEmpty());
    TLabelListeCtrl liste(eLabelListeTypBearbeiten, QString(), false, false, false);
    QStringList zeilen;
    liste.ErstelleListeLabel(zeilen);
    const QStringList csv = zeilen.filter(QStringLiteral("N;CSV[DL1ABC]"));
    ASSERT_EQ(csv.size(), 1) << zeilen.join('|').toStdString();
    // The log comes last in the row, as the kind, a space and the file path.
    EXPECT_TRUE(csv[0].endsWith(QStringLiteral(";Textdatei ") + bindeDatei)) << csv[0].toStdString();
}

TEST_F(NeuForm, ALogbookWithoutFieldsAsksBeforeFinishing)
{
    // An own-data file without columns yields no field.
    bindeTyp = 6;
    // The first click is refused and the second accepted, so the same question has to come again
    // after "Nein".
    antworten = {false, true};
    const bool ok = lauf([this](TLabelNeuForm &f) {
        f.eName->setText(QStringLiteral("Leer"));
        waehle(f, "Email (nur Text)");
        f.btnLBZuordnung->click();
        f.btnspeichern->click();
        ASSERT_EQ(fragen.size(), 1);
        EXPECT_TRUE(fragen[0].contains(QStringLiteral("Keine Felder im Logbuch gefunden")));
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.eName->text(), QStringLiteral("Leer"));
        f.btnspeichern->click();
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    EXPECT_TRUE(ok);
}

TEST_F(NeuForm, TheWizardButtonSwitchesToTheWizard)
{
    // Untouched: straight to the wizard.
    EXPECT_FALSE(lauf([](TLabelNeuForm &f) {
        f.btnAssistent->click();
        // mrYes is the signal for the switch to the wizard, kept apart from mrOk for a finished
        // label and mrCancel for a dropped one.
        EXPECT_EQ(f.ModalResult(), mrYes);
    })); // the wizard was cancelled
    // The controller itself changes its kind from eLabelListeTypNeu to the wizard's, within the
    // same Execute call.
    EXPECT_EQ(ctrl->listetyp, eLabelListeTypAssi);
    EXPECT_TRUE(fragen.isEmpty());

    // Typed entries: asked first; "Nein" keeps them, "Ja" drops them for the wizard.
    antworten = {false, true};
    const bool ok = lauf([this](TLabelNeuForm &f) {
        f.eName->setText(QStringLiteral("Verworfen"));
        f.btnAssistent->click();
        ASSERT_EQ(fragen.size(), 1);
        EXPECT_TRUE(fragen[0].contains(QStringLiteral("Zum Assistenten wechseln?")));
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.eName->text(), QStringLiteral("Verworfen"));
        f.btnAssistent->click();
        EXPECT_EQ(f.ModalResult(), mrYes);
    });
    EXPECT_FALSE(ok);
    // Both questions belong to the second run; the first asked none, so fragen needed no clearing
    // in between.
    EXPECT_EQ(fragen.size(), 2);
    EXPECT_EQ(ctrl->listetyp, eLabelListeTypAssi);
    ASSERT_FALSE(klassen.isEmpty());
    // Only the first and last form are compared, which leaves room for the questions in between.
    EXPECT_EQ(klassen.front(), QStringLiteral("TLabelNeuForm"));
    EXPECT_EQ(klassen.back(), QStringLiteral("TLabelAssistentForm"));
    EXPECT_EQ(gespeichert(QStringLiteral("DL1ABC"), QStringLiteral("Verworfen")), nullptr);
}

} // namespace labelneuform_test
