// The new and change label form of the newer layout: the steps that open one after the other,
// the unique name, the proposed stock, the card of the standard QSL format, the logbook step
// and a new label equal to one the controller stores.
#include "vx7_fixture.h"

#include "label/manage/LabelListeVorschau.h"
#include "label/manage/LabelNeuFormVX7.h"
#include "platform/windowmessages.h"
#include "projects/ProjectRecords.h"
#include "support/modal_runner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cstring>

namespace neuvx7_test {

using qdlabel::LabelKey;

// The tests get the form from a list controller through formFuer and work its widgets directly;
// name, format and logbuch stand for the user's steps and follow the order in which the form opens
// them. Stored labels are looked up through a fresh TdbProject, so those checks see the table and
// not the form's own entries.
class NeuVx7 : public qdtest::Vx7Test
{
protected:
    // Has the controller build its form and returns it as the newer layout's class. The tests use
    // it while ctrl is in scope and do not delete it. A form of another class gives null, which
    // EXPECT_NE reports without ending the test, so callers must assert the pointer first.
    TLabelNeuFormVX7 *formFuer(TLabelListeCtrl &ctrl)
    {
        ctrl.ErstelleForm(true);
        auto *f = dynamic_cast<TLabelNeuFormVX7 *>(ctrl.AktForm());
        EXPECT_NE(f, nullptr);
        return f;
    }
    // isVisibleTo tells whether w would be visible if f were shown, so the steps can be checked on
    // a form that stays hidden; isVisible would be false there for every widget.
    static bool offen(QWidget *f, QWidget *w) { return w->isVisibleTo(f); }
    static void name(TLabelNeuFormVX7 *f, const QString &n)
    {
        f->eName->setText(n);
        f->btnNamespeichern->click();
    }
    static void format(TLabelNeuFormVX7 *f, const QString &item)
    {
        const int i = f->cFormat->findText(item);
        // A missing entry gives -1. The assertion then leaves this helper but not the calling
        // test, which runs on with the format unchanged.
        ASSERT_GE(i, 0) << qPrintable(item);
        f->cFormat->setCurrentIndex(i);
    }
    // The logbook box as the family program's list fills it, and one entry chosen.
    static void logbuch(TLabelNeuFormVX7 *f, const QString &eintrag)
    {
        f->ComboBoxLogbuch->addItem(eintrag);
        f->ComboBoxLogbuch->setCurrentIndex(f->ComboBoxLogbuch->count() - 1);
        // In an empty box addItem already makes the entry current, so setCurrentIndex changes
        // nothing and sends no signal. Calling the handler directly makes the logbook step run in
        // that case too.
        f->ComboBoxLogbuchChange();
    }
    static TRecLabel zeile(const QString &g, const QString &n)
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        TRecLabel r;
        EXPECT_TRUE(l.FindeGruppeName(g, n, 0)) << qPrintable(n);
        l.getRecLabel(r);
        return r;
    }
    const QString karte = LabelKey(QStringLiteral("QSL"), QStringLiteral("QSL 1"));
    const QString eintrag = QStringLiteral("Hauptlog (0001)");
    // The finish asks about a logbook that yields no fields; the tests save anyway.
    QStringList fragen;
    // Declared after fragen because the lambda appends to it: members are destroyed in reverse
    // order, so this handle goes before the list. The recorded texts also let a test check that no
    // question came up.
    qdbase::Seam<bool(const QString &, bool)>::Scoped frage =
        qdlabel::LabelFrage().scoped([this](const QString &t, bool) {
            fragen << t;
            return true;
        });
};

TEST_F(NeuVx7, StepsOpenOneAfterTheOther)
{
    TLabelListeCtrl ctrl(eLabelListeTypNeu, QString(), false, false, false);
    TLabelNeuFormVX7 *f = formFuer(ctrl);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->AktMode, eLabelListeResetNeu);
    EXPECT_TRUE(offen(f, f->eName));
    for (QWidget *w :
         {static_cast<QWidget *>(f->comboboxVorlage), static_cast<QWidget *>(f->cFormat),
          static_cast<QWidget *>(f->cLogVX), static_cast<QWidget *>(f->panelVorschau)})
        EXPECT_FALSE(offen(f, w)) << qPrintable(w->objectName());
    EXPECT_FALSE(f->btnfertigzustartseite->isEnabled());

    name(f, QStringLiteral("Neu1"));
    EXPECT_FALSE(offen(f, f->eName));
    EXPECT_EQ(f->lName->text(), QStringLiteral("Name: Neu1"));
    EXPECT_TRUE(offen(f, f->comboboxVorlage));
    EXPECT_TRUE(offen(f, f->ckeineVorlage));
    EXPECT_TRUE(offen(f, f->cFormat));
    EXPECT_FALSE(f->btnLBZuordnung->isEnabled()) << "the logbook waits for a complete format";

    f->ckeineVorlage->click();
    EXPECT_EQ(f->lVorlage_->text(), QStringLiteral("keine Vorlage nutzen"));
    EXPECT_TRUE(offen(f, f->panelVorschau));
    // This format brings its card with it, so it is complete without a picker and the logbook
    // button opens. The entry "Etiketten" in a later test still has to wait for a stock.
    format(f, QStringLiteral("QSL-Karte 9 x 14 cm"));
    EXPECT_EQ(f->lKarte_->toolTip(), karte);
    EXPECT_TRUE(offen(f, f->lKarte_));
    EXPECT_FALSE(offen(f, f->imgkarteaendern)) << "the standard card has no pencil";
    EXPECT_TRUE(f->btnLBZuordnung->isEnabled());
    EXPECT_FALSE(f->btnfertigzustartseite->isEnabled()) << "no logbook yet";
    EXPECT_TRUE(f->LabelUntergrund->LabelBlatt()->isVisibleTo(f)) << "preview at the card's size";

    if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR")) {
        f->show();
        QApplication::processEvents();
        f->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                       QStringLiteral("/labelneu_vx7.png"));
        f->hide();
    }
}

// Makes one label through the form and one through the controller's record, with the same card and
// logbook, and compares the stored rows. A field that the form leaves out or fills differently
// shows up as a difference in the bytes.
TEST_F(NeuVx7, NewLabelEqualsOneTheControllerStores)
{
    TLabelListeCtrl ctrl(eLabelListeTypNeu, QString(), false, false, false);
    TLabelNeuFormVX7 *f = formFuer(ctrl);
    ASSERT_TRUE(f);
    name(f, QStringLiteral("Neu1"));
    f->ckeineVorlage->click();
    format(f, QStringLiteral("QSL-Karte 9 x 14 cm"));
    logbuch(f, eintrag);
    // The logbook step stored the label and goes on in the change cycle.
    EXPECT_EQ(f->AktMode, eLabelListeChangedAendern);
    EXPECT_EQ(f->llogbuch->text(), QStringLiteral("OVADEX"));
    EXPECT_EQ(f->lDatei2->text(), QStringLiteral("Hauptlog")) << "shown by its logbook's name";
    ASSERT_TRUE(f->btnfertigzustartseite->isEnabled());
    f->btnfertigzustartseite->click();
    EXPECT_EQ(meldungenHauptWin, QList<int>{qdplatform::qdmsg::Startseite});
    EXPECT_EQ(ctrl.UebLabel, LabelKey(QStringLiteral("DL1ABC"), QStringLiteral("Neu1")));

    // The same label through the controller: saved new, then bound to the same logbook.
    TLabelListeCtrl ref(eLabelListeTypNeu, QString(), false, false, false);
    TLabelListeRec R;
    // The record starts as an empty new label, so name and card are set by hand here; in the form
    // they come from the name step and the choice of format.
    ref.InitDatenRec(R, eLabelListeResetNeu, QString(), QString());
    R.eName_text = QStringLiteral("Ref");
    R.lKarte_text_ = karte;
    ASSERT_TRUE(ref.SpeichereDatenRec(R, eLabelListeSpeichereNeu));
    ref.LogbuchZuordnungVXName(R, eintrag);
    // the binding waits for the save of the change
    ASSERT_TRUE(ref.SpeichereDatenRec(R, eLabelListeSpeichereAendern));

    TRecLabel a = zeile(QStringLiteral("DL1ABC"), QStringLiteral("Neu1"));
    TRecLabel b = zeile(QStringLiteral("DL1ABC"), QStringLiteral("Ref"));
    EXPECT_EQ(a.Gruppe.str(), QStringLiteral("DL1ABC"));
    // autore and Name differ between the two rows, so they are made equal before the bytes are
    // compared. A further field that differs from row to row needs the same treatment, or the last
    // check fails.
    a.autore = b.autore = 0;
    a.Name = b.Name;
    // d1 is part of the record: a difference inside it fails both checks, one outside it fails
    // just the second, which tells where to look.
    EXPECT_EQ(std::memcmp(a.d1, b.d1, sizeof a.d1), 0) << "keys, kind and log settings";
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "every other field";
}

TEST_F(NeuVx7, ChosenTemplateIsPreviewedAndBecomesTheLabelsDesign)
{
    {
        auto v =
            neuesLabel(QStringLiteral("Karte"), QStringLiteral("Rahmen"), eProjectLabelVorlage);
        neu<qdlabel::TqvRect>(panel, 10, 10, 60, 40);
        ASSERT_TRUE(qdlabel::LabelBlattFkt().SaveLabel(panel, *v));
        panel.Elemente.Clear();
    }
    TLabelListeCtrl ctrl(eLabelListeTypNeu, QString(), false, false, false);
    TLabelNeuFormVX7 *f = formFuer(ctrl);
    ASSERT_TRUE(f);
    name(f, QStringLiteral("MitVorlage"));
    // Called as if the picker had returned. With 3 the key goes to the template; the stock test
    // sends 1 and its key goes to lEtikette_.
    f->AuswahlGewaehlt(3, LabelKey(QStringLiteral("Karte"), QStringLiteral("Rahmen")));
    EXPECT_EQ(f->lVorlage_->toolTip(), LabelKey(QStringLiteral("Karte"), QStringLiteral("Rahmen")));
    EXPECT_EQ(f->lKarte_->toolTip(), karte) << "a card template brings the standard card";
    EXPECT_EQ(f->LabelUntergrund->AnzahlElemente(), 1) << "the template on the preview";
    logbuch(f, eintrag);
    f->btnfertigzustartseite->click();

    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(l.FindeGruppeName(QStringLiteral("DL1ABC"), QStringLiteral("MitVorlage"), 0));
    qdlabel::TQvLabelPanel geladen;
    geladen.dpix = 10;
    qdlabel::LabelBlattFkt().LoadLabel(geladen, nullptr, l, false);
    EXPECT_EQ(geladen.Elemente.Count(), 1);
    geladen.Elemente.Clear();
    // The temporary copy of the template is gone again.
    TdbProject v(eProjectLabelVorlage, 0, eTreiberSQLite);
    int vorlagen = 0;
    // Walks through the stored templates. The one saved at the start must be alone; a copy left
    // behind by the preview or by the save would make the count 2.
    for (bool ok = v.Erste(1, eDBLimitAll); ok; ok = v.Naechste(false, true))
        ++vorlagen;
    EXPECT_EQ(vorlagen, 1);
}

TEST_F(NeuVx7, TakenNameBecomesUniqueWithANoticeThatTypingHides)
{
    neuesLabel(QStringLiteral("DL1ABC"), QStringLiteral("Neu1"));
    TLabelListeCtrl ctrl(eLabelListeTypNeu, QString(), false, false, false);
    TLabelNeuFormVX7 *f = formFuer(ctrl);
    ASSERT_TRUE(f);
    name(f, QStringLiteral("Neu1"));
    EXPECT_EQ(f->eName->text(), QStringLiteral("Neu1_1"));
    EXPECT_TRUE(offen(f, f->lhinweisName));
    EXPECT_EQ(f->lhinweisName->text(),
              QStringLiteral("Name geändert, da eingegebener Name schon besteht."));

    f->imgaendern[0]->click();
    ASSERT_TRUE(offen(f, f->eName));
    QKeyEvent taste(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(f->eName, &taste);
    EXPECT_FALSE(offen(f, f->lhinweisName));
}

TEST_F(NeuVx7, LabelsProposeTheDefaultStockThatACancelledPickerTakes)
{
    TLabelListeCtrl ctrl(eLabelListeTypNeu, QString(), false, false, false);
    TLabelNeuFormVX7 *f = formFuer(ctrl);
    ASSERT_TRUE(f);
    name(f, QStringLiteral("Etik"));
    f->ckeineVorlage->click();
    format(f, QStringLiteral("Etiketten"));
    const QString standard =
        LabelKey(QStringLiteral("Zweckform"), QStringLiteral("Zweckform 3490"));
    // The proposal waits in EtiketteVorgabe and is not yet in lEtikette_, so the format is
    // incomplete and the logbook button stays off. Leaving the picker without a choice moves the
    // proposal into lEtikette_ and empties EtiketteVorgabe, which completes the format.
    EXPECT_EQ(f->EtiketteVorgabe, standard);
    EXPECT_TRUE(f->lEtikette_->toolTip().isEmpty()) << "proposed, not set";
    EXPECT_TRUE(offen(f, f->comboboxEtikette));
    EXPECT_FALSE(f->btnLBZuordnung->isEnabled());

    f->AuswahlAbbruch();
    EXPECT_EQ(f->lEtikette_->toolTip(), standard);
    EXPECT_TRUE(f->EtiketteVorgabe.isEmpty());
    EXPECT_TRUE(f->btnLBZuordnung->isEnabled());

    // The stock's pencil opens the picker; its message takes the choice.
    qdtest::ModalAnswer zu([](TqvForm &w) { w.setModalResult(2); });
    ASSERT_TRUE(offen(f, f->imgetiketteaendern));
    f->imgetiketteaendern->click();
    EXPECT_TRUE(offen(f, f->panelAuswahl));
    const QString anderer = LabelKey(QStringLiteral("Zweckform"), QStringLiteral("Zweckform 4776"));
    // The choice reaches the form as a window message whose text carries the key of the stock.
    // sendEvent handles it before returning, so the new stock, the closed picker and the size can
    // be checked straight away.
    qdplatform::WindowMessageEvent m(TLabelNeuFormVX7::kMsgAuswahlGewaehlt, 1, anderer);
    QApplication::sendEvent(f, &m);
    EXPECT_EQ(f->lEtikette_->toolTip(), anderer);
    EXPECT_FALSE(offen(f, f->panelAuswahl));
    EXPECT_EQ(f->lformatGroesse->text(), QStringLiteral("Format BxH in mm: 97,0 x 42,0"));
}

TEST_F(NeuVx7, ChangeFormRenamesTheLabelAndReturnsToTheList)
{
    auto l = neuesLabel(QStringLiteral("DL1ABC"), QStringLiteral("Alt"));
    // Card and logbook are stored beforehand so that the label is already complete; a change of
    // the name is then enough to enable the finish button.
    l->set_Karte(karte);
    TLLogbuch LL;
    l->getLL_(LL);
    LL.Logbuchprogramm.setStr(QStringLiteral("ADIF"));
    LL.ImportDatei.setStr(QStringLiteral("/tmp/log.adi"));
    l->setLL(LL);
    ASSERT_TRUE(l->Change(eDBChangeStd));

    TLabelListeCtrl ctrl(eLabelListeTypAendern,
                         LabelKey(QStringLiteral("DL1ABC"), QStringLiteral("Alt")), false, false,
                         false);
    TLabelNeuFormVX7 *f = formFuer(ctrl);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Label ändern"));
    EXPECT_EQ(f->lName->text(), QStringLiteral("Name: Alt"));
    EXPECT_FALSE(offen(f, f->lSchritt[0]));
    EXPECT_EQ(f->btnfertigzustartseite->text(),
              QStringLiteral("Speichern und zurück zur Label-Liste"));
    EXPECT_EQ(f->lDatei1->text(), QStringLiteral("/tmp/log.adi"));

    f->imgaendern[0]->click();
    name(f, QStringLiteral("Neu"));
    EXPECT_EQ(f->AktMode, eLabelListeChangedAendern);
    ASSERT_TRUE(f->btnfertigzustartseite->isEnabled());
    f->btnfertigzustartseite->click();
    TdbProject t(eProjectLabel, 0, eTreiberSQLite);
    // The old name must be gone and the new one must still have the old card: the row was renamed,
    // not added a second time beside the old one.
    EXPECT_FALSE(t.FindeGruppeName(QStringLiteral("DL1ABC"), QStringLiteral("Alt"), 0));
    ASSERT_TRUE(t.FindeGruppeName(QStringLiteral("DL1ABC"), QStringLiteral("Neu"), 0));
    EXPECT_EQ(t._Karte(), karte);
    EXPECT_EQ(f->lName->text(), QStringLiteral("Name: Neu")) << "the form shows the stored name";
    EXPECT_EQ(meldungenHauptWin, QList<int>{qdplatform::qdmsg::LabelListe});
}

// A rename to a taken name is not stored: the form keeps its entries and stays open.
TEST_F(NeuVx7, AFailedWriteKeepsTheFormOpenWithItsEntries)
{
    // Belegt is the stored row that the rename runs into, so it must exist before the form saves.
    // Alt gets a card and a logbook so that the name alone stands in the way.
    neuesLabel(QStringLiteral("DL1ABC"), QStringLiteral("Belegt"));
    auto l = neuesLabel(QStringLiteral("DL1ABC"), QStringLiteral("Alt"));
    l->set_Karte(karte);
    TLLogbuch LL;
    l->getLL_(LL);
    LL.Logbuchprogramm.setStr(QStringLiteral("ADIF"));
    LL.ImportDatei.setStr(QStringLiteral("/tmp/log.adi"));
    l->setLL(LL);
    ASSERT_TRUE(l->Change(eDBChangeStd));
    QStringList hinweise;
    qdbase::Seam<void(const QString &)>::Scoped hinweisSeam{
        qdlabel::LabelListeMeldung(), [&](const QString &t) { hinweise << t; }};

    TLabelListeCtrl ctrl(eLabelListeTypAendern,
                         LabelKey(QStringLiteral("DL1ABC"), QStringLiteral("Alt")), false, false,
                         false);
    TLabelNeuFormVX7 *f = formFuer(ctrl);
    ASSERT_TRUE(f);
    f->imgaendern[0]->click();
    // Typed, not taken over with the name button (which would make it unique).
    f->eName->setText(QStringLiteral("Belegt"));
    // setText is no user edit and sends no textEdited, so the change is announced by hand. It puts
    // the form in the changed state, which a refused save must leave as it is.
    f->DatenGeaendert();
    ASSERT_EQ(f->AktMode, eLabelListeChangedAendern);
    f->btnfertigzustartseite->click();
    EXPECT_EQ(hinweise,
              QStringList{QStringLiteral("Ein Label Belegt gibt es in der Gruppe DL1ABC schon.")});
    EXPECT_EQ(f->AktMode, eLabelListeChangedAendern) << "still changed, not shown as saved";
    EXPECT_TRUE(meldungenHauptWin.isEmpty()) << "no return to the label list";
    TdbProject t(eProjectLabel, 0, eTreiberSQLite);
    EXPECT_TRUE(t.FindeGruppeName(QStringLiteral("DL1ABC"), QStringLiteral("Alt"), 0));
}

TEST_F(NeuVx7, CancelNeverAsksAndDropsTheEntries)
{
    TLabelListeCtrl ctrl(eLabelListeTypNeu, QString(), false, false, false);
    TLabelNeuFormVX7 *f = formFuer(ctrl);
    ASSERT_TRUE(f);
    name(f, QStringLiteral("Weg"));
    format(f, QStringLiteral("Email (nur Text)"));
    // The run stops before the logbook step, the one that stores a new label, so the lookup below
    // must find no row named Weg.
    f->btnabbruch->click();
    EXPECT_TRUE(fragen.isEmpty());
    EXPECT_EQ(meldungenHauptWin, QList<int>{qdplatform::qdmsg::Startseite});
    TdbProject t(eProjectLabel, 0, eTreiberSQLite);
    EXPECT_FALSE(t.FindeGruppeName(QStringLiteral("DL1ABC"), QStringLiteral("Weg"), 0));

    // Shown again, the kept form starts from an empty label.
    ctrl.ErstelleForm(true);
    // The controller keeps its form and hands out the same object again. The entries therefore
    // have to be cleared on the restart, or Weg would still stand in the name field.
    EXPECT_EQ(ctrl.AktForm(), f);
    EXPECT_TRUE(f->eName->text().isEmpty());
    EXPECT_TRUE(offen(f, f->eName));
}

} // namespace neuvx7_test
