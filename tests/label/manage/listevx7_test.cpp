// The label list of the newer layout: the kinds of the left menu, the items and the preview of
// the chosen label, the copy under the proposed name, the note, and the embedded forms that
// exist only while the newer layout is on.
#include "vx7_fixture.h"

#include "label/manage/LabelListeFormVx7.h"
#include "label/manage/LabelListeVorschau.h"
#include "label/manage/LabelNeuFormVX7.h"
#include "projects/oProjecte.h"
#include "shell/HauptWin.h"
#include "shell/HauptWinDienste.h"
#include "support/modal_runner.h"
#include "support/volldisk.h"
#include "label/manage/LabelListeFkt.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <climits>

namespace listevx7_test {

using qdlabel::LabelKey;

// Stores one label of each kind in the group DL1ABC before each test. The tests then build a
// TLabelListeCtrl of their own and drive its form by clicks, or go through the facade oLabelFkt,
// which keeps its controllers between calls. Results are mostly read back with a fresh TdbProject,
// so that the stored row is checked and not what a form still holds.
class ListeVx7 : public qdtest::Vx7Test
{
protected:
    void SetUp() override
    {
        Vx7Test::SetUp();
        // The kind follows from these arguments: Bogen fills the first key, Karte the second, and
        // Mail leaves both empty and passes 2 at the end. The tests find them under Etiketten,
        // Karten and EMail in that order.
        label(QStringLiteral("DL1ABC"), QStringLiteral("Bogen"),
              LabelKey(QStringLiteral("Zweckform"), QStringLiteral("Zweckform 3490")), QString(),
              0);
        label(QStringLiteral("DL1ABC"), QStringLiteral("Karte"), QString(),
              LabelKey(QStringLiteral("QSL"), QStringLiteral("QSL 1")), 0);
        label(QStringLiteral("DL1ABC"), QStringLiteral("Mail"), QString(), QString(), 2);
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(l.FindeGruppeName(QStringLiteral("DL1ABC"), QStringLiteral("Karte"), 0));
        // Only Karte gets a design, with exactly one element; the preview test counts on that 1.
        neu<qdlabel::TqvRect>(panel, 10, 10, 60, 40);
        ASSERT_TRUE(qdlabel::LabelBlattFkt().SaveLabel(panel, l));
        // The panel is shared with the tests. A rectangle left here would be saved into the next
        // design built on it: the template test adds two and expects 2, not 3.
        panel.Elemente.Clear();
    }
    void TearDown() override
    {
        // The facade keeps its embedded controllers; none may outlive the tables.
        qdlabel::EntferneEingebetteteLabelListen();
        Vx7Test::TearDown();
    }
    // Builds the form without showing it. A function with a return value cannot use ASSERT, so a
    // wrong form type gives nullptr here and each caller has to stop with ASSERT_TRUE before it
    // uses the pointer.
    TLabelListeFormVx7 *liste(TLabelListeCtrl &ctrl)
    {
        ctrl.ErstelleForm(true);
        auto *f = dynamic_cast<TLabelListeFormVx7 *>(ctrl.AktForm());
        EXPECT_NE(f, nullptr);
        return f;
    }
    // Takes the second field of each line the form lists: "N;Karte[DL1ABC];..." gives
    // "Karte[DL1ABC]". A heading line such as "G;Karten;" would come out as "Karten", so the exact
    // comparisons in the tests also rule out headings in the form's list.
    static QStringList namen(const TLabelListeFormVx7 *f)
    {
        QStringList n;
        for (const QString &z : f->tsControlListSat)
            n << z.section(QLatin1Char(';'), 1, 1);
        return n;
    }
};

TEST_F(ListeVx7, ControllerLinesGroupTheLabelsByKind)
{
    TLabelListeCtrl ctrl(eLabelListeTypBearbeiten, QString(), false, false, false);
    QStringList ts;
    ctrl.ErstelleListeLabel(ts);
    // Each kind has a G line with its title, followed by N lines with name and group, then a
    // description. The sheet label shows only the name part of its key, the card label both parts,
    // with "QSL" padded to ten characters, and the mail label a fixed text in place of a size. The
    // blank after the last semicolon belongs to the line.
    EXPECT_EQ(ts, (QStringList{
                      QStringLiteral("G;Etiketten;"),
                      QStringLiteral("N;Bogen[DL1ABC];Zweckform 3490 (70,0 x 36,0); "),
                      QStringLiteral("G;Karten;"),
                      QStringLiteral("N;Karte[DL1ABC];QSL       QSL 1 (140,0 x 90,0); "),
                      QStringLiteral("G;EMail;"),
                      QStringLiteral("N;Mail[DL1ABC];ein Bild mit Text; "),
                  }));
}

TEST_F(ListeVx7, LeftMenuChoosesTheKindAndAClickShowsThePreview)
{
    // The controller is given Bogen, so the form has to open on that label's kind and select it
    // without a menu choice.
    TLabelListeCtrl ctrl(eLabelListeTypBearbeiten,
                         LabelKey(QStringLiteral("DL1ABC"), QStringLiteral("Bogen")), false, false,
                         false);
    TLabelListeFormVx7 *f = liste(ctrl);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Label-Liste"));
    EXPECT_EQ(namen(f), QStringList{QStringLiteral("Bogen[DL1ABC]")});
    EXPECT_EQ(f->aktname, QStringLiteral("Bogen"));
    EXPECT_TRUE(f->btnLoeschen->isEnabled());

    // The menu index picks the kind: 1 lists the cards, 2 the e-mail labels. ItemClick then counts
    // within the chosen kind, so 0 is Karte here.
    f->LinksMenueWahl(1);
    EXPECT_EQ(namen(f), QStringList{QStringLiteral("Karte[DL1ABC]")})
        << "a card label is listed under Karten only";
    EXPECT_EQ(f->btnNotizen->text(), QStringLiteral("Notizen"));
    f->ItemClick(0);
    EXPECT_EQ(f->aktgruppe, QStringLiteral("DL1ABC"));
    EXPECT_EQ(f->aktname, QStringLiteral("Karte"));
    EXPECT_EQ(f->lVorschau->text(), QStringLiteral("Vorschau Karte"));
    // The form is not shown at this point, so isVisible() would be false for every child.
    // isVisibleTo(f) tells whether the child would appear together with the form.
    EXPECT_TRUE(f->KarteSkizze->isVisibleTo(f));
    EXPECT_FALSE(f->BlattSkizze->isVisibleTo(f));
    EXPECT_EQ(f->LabelUntergrund->AnzahlElemente(), 1) << "the design of the chosen label";
    EXPECT_TRUE(f->LabelUntergrund->LabelBlatt()->isVisibleTo(f));

    f->LinksMenueWahl(2);
    EXPECT_EQ(namen(f), QStringList{QStringLiteral("Mail[DL1ABC]")});
    EXPECT_EQ(f->btnNotizen->text(), QStringLiteral("EMail-Text"));

    // Runs only when a folder for the picture is given, after all checks are done. The menu goes
    // back to the cards first, because the step before left it on the e-mail labels.
    if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR")) {
        f->LinksMenueWahl(1);
        f->ItemClick(0);
        f->resize(1280, 820);
        f->show();
        QApplication::processEvents();
        f->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                       QStringLiteral("/labelliste_vx7.png"));
        f->hide();
    }
}

TEST_F(ListeVx7, CopyIsSavedAtOnceUnderTheProposedName)
{
    TLabelListeCtrl ctrl(eLabelListeTypBearbeiten,
                         LabelKey(QStringLiteral("DL1ABC"), QStringLiteral("Karte")), false, false,
                         false);
    TLabelListeFormVx7 *f = liste(ctrl);
    ASSERT_TRUE(f);
    f->btnKopieren->click();
    EXPECT_TRUE(f->panelname->isVisibleTo(f));
    EXPECT_EQ(f->eName->text(), QStringLiteral("Karte_Kopie"));
    // The mode is already a changed one although nobody typed, so the unedited proposal can be
    // saved by the next click.
    EXPECT_EQ(f->AktMode, eLabelListeChangedKopie) << "the proposal counts as a typed change";
    f->btnNameSpeichern->click();
    EXPECT_EQ(f->AktMode, eLabelListeAnzeigen);
    EXPECT_FALSE(f->panelname->isVisibleTo(f));
    TdbProject t(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(t.FindeGruppeName(QStringLiteral("DL1ABC"), QStringLiteral("Karte_Kopie"), 0));
    // The copy must carry the card key along; without it the label would not be listed among the
    // cards.
    EXPECT_EQ(t._Karte(), LabelKey(QStringLiteral("QSL"), QStringLiteral("QSL 1")));
    EXPECT_TRUE(namen(f).contains(QStringLiteral("Karte_Kopie[DL1ABC]")));
}

// Follows the mode through one edit: opening the note gives eLabelListeResetAendern, the first
// text change eLabelListeChangedAendern, and saving returns to eLabelListeAnzeigen.
TEST_F(ListeVx7, NoteIsStoredOnlyAfterAnEdit)
{
    TLabelListeCtrl ctrl(eLabelListeTypBearbeiten,
                         LabelKey(QStringLiteral("DL1ABC"), QStringLiteral("Mail")), false, false,
                         false);
    TLabelListeFormVx7 *f = liste(ctrl);
    ASSERT_TRUE(f);
    f->LinksMenueWahl(2);
    f->ItemClick(0);
    f->btnNotizen->click();
    EXPECT_TRUE(f->panelnotiz->isVisibleTo(f));
    EXPECT_TRUE(f->btnTextEinfach->isVisibleTo(f)) << "e-mail labels get the text buttons";
    EXPECT_EQ(f->AktMode, eLabelListeResetAendern);
    f->MemoNotiz->setPlainText(QStringLiteral("Hallo "));
    EXPECT_EQ(f->AktMode, eLabelListeChangedAendern);
    QTextCursor c = f->MemoNotiz->textCursor();
    // Position 5 lies between "Hallo" and its trailing blank. The placeholder comes with a blank
    // on each side, so the old blank ends up behind it and the expected text has two at the end.
    // textCursor() returns a copy, hence the setTextCursor() that follows.
    c.setPosition(5);
    f->MemoNotiz->setTextCursor(c);
    f->PlatzhalterEinfuegen(2, QStringLiteral("Call"));
    EXPECT_EQ(f->MemoNotiz->toPlainText(), QStringLiteral("Hallo <\"Call(2)\">  "));
    f->btnNotizSpeichern->click();
    QString notiz;
    ASSERT_TRUE(ctrl.GetNotizen(QStringLiteral("DL1ABC"), QStringLiteral("Mail"), notiz));
    // Both trailing blanks must survive the round trip, so the note is stored untrimmed.
    EXPECT_EQ(notiz, QStringLiteral("Hallo <\"Call(2)\">  "));
    EXPECT_EQ(f->AktMode, eLabelListeAnzeigen);
}

TEST_F(ListeVx7, FacadeEmbedsAndHidesTheKeptForms)
{
    ASSERT_TRUE(oLabelFkt);
    auto l = neuesLabel(QStringLiteral("DL1ABC"), QStringLiteral("Bogen2"));
    oLabelFkt->ZeigeLabelListe(l.get(), true, false, false, false);
    TLabelListeCtrl *c = qdlabel::EingebetteteLabelListe(eLabelListeTypBearbeiten);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->aktiv);
    EXPECT_EQ(anzahl<TLabelListeFormVx7>(), 1);
    oLabelFkt->ZeigeLabelNeuForm(l.get(), false, false, false, false, true, false, nullptr, false,
                                 true);
    // The list is only hidden, not destroyed: c is still read here, and the later call must answer
    // the same pointer.
    EXPECT_FALSE(c->aktiv) << "one embedded label page at a time";
    TLabelListeCtrl *n = qdlabel::EingebetteteLabelListe(eLabelListeTypNeu);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->VonLabelListe);
    EXPECT_EQ(anzahl<TLabelNeuFormVX7>(), 1);
    // Shown again, the kept list is re-initialised, not built anew.
    oLabelFkt->ZeigeLabelListe(l.get(), true, false, false, false);
    // The same controller and still a single form together show that the kept list was used again.
    EXPECT_EQ(qdlabel::EingebetteteLabelListe(eLabelListeTypBearbeiten), c);
    EXPECT_EQ(anzahl<TLabelListeFormVx7>(), 1);
    EXPECT_TRUE(oLabelFkt->HideLabelListe() == false) << "the new-label page was hidden last";
    EXPECT_FALSE(c->aktiv);
    // The forms go with their controllers, so c and n must not be used after this call. TearDown
    // calls it again, then with nothing left to remove.
    qdlabel::EntferneEingebetteteLabelListen();
    EXPECT_EQ(anzahl<TLabelListeFormVx7>(), 0);
    EXPECT_EQ(anzahl<TLabelNeuFormVX7>(), 0);
}

TEST_F(ListeVx7, NewFromTheListEmbedsTheNewFormThatGoesBackToTheList)
{
    qdprojects::startProjecte();
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("DL1ABC"), QStringLiteral("Karte")));
    // Takes the messages meant for the main window and drops them; it stays in place until the
    // test ends, longer than the window below.
    qdbase::Seam<void(int, long long)>::Scoped sender(qdlabel::HauptWinMeldung(),
                                                      [](int, long long) {});
    {
        THauptWin w;
        // Closes a modal dialog should one open, so that a wrong path fails the check on m.classes
        // and does not leave the test waiting.
        qdtest::ModalAnswer m([](TqvForm &f) { f.close(); });
        THauptWinDienste().LabelErstellen(w, enumLabelErstellen::Neu, true);
        // No modal dialog over an empty page: the newer form is embedded and knows its list.
        EXPECT_EQ(m.classes, QStringList());
        TLabelListeCtrl *n = qdlabel::EingebetteteLabelListe(eLabelListeTypNeu);
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(n->VonLabelListe);
        EXPECT_EQ(anzahl<TLabelNeuFormVX7>(), 1);
        auto *f = dynamic_cast<TLabelNeuFormVX7 *>(n->AktForm());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->btnabbruch->text(), QStringLiteral("Abbrechen und zurück zur Label-Liste"));
        EXPECT_EQ(w.LabelMaskeneditorCtrl, nullptr);
        // The embedded form is removed while the window still exists, and both are gone before
        // stopProjecte().
        qdlabel::EntferneEingebetteteLabelListen();
    }
    qdprojects::stopProjecte();
}

TEST_F(ListeVx7, WithTheSwitchOffNoNewerFormIsBuilt)
{
    // Holds for the whole test, for the controllers built directly as well as for the calls
    // through the facade.
    auto aus = qdlabel::LabelLayoutVX7().scoped([] { return false; });
    const int vorher = anzahl<TLabelListeFormVx7>() + anzahl<TLabelNeuFormVX7>();
    for (enumLabelListeTyp typ :
         {eLabelListeTypBearbeiten, eLabelListeTypNeu, eLabelListeTypAendern}) {
        TLabelListeCtrl ctrl(typ, QString(), false, false, false);
        ctrl.ErstelleForm(true);
        EXPECT_EQ(ctrl.AktForm(), nullptr) << int(typ);
        // Showing a controller that has no form must be harmless and must not mark it active.
        ctrl.showform();
        EXPECT_FALSE(ctrl.aktiv);
    }
    // The facade runs the classic dialogs modally and keeps no controller.
    qdtest::ModalAnswer zu([](TqvForm &f) { f.setModalResult(2); });
    auto l = neuesLabel(QStringLiteral("DL1ABC"), QStringLiteral("Bogen2"));
    oLabelFkt->ZeigeLabelListe(l.get(), true, false, false, false);
    oLabelFkt->ZeigeLabelNeuForm(l.get(), false, false, false, false, true, false, nullptr, false,
                                 false);
    EXPECT_EQ(qdlabel::EingebetteteLabelListe(eLabelListeTypBearbeiten), nullptr);
    EXPECT_EQ(qdlabel::EingebetteteLabelListe(eLabelListeTypNeu), nullptr);
    EXPECT_EQ(anzahl<TLabelListeFormVx7>() + anzahl<TLabelNeuFormVX7>(), vorher);
    // Makes the comparison above an absolute one: no newer form before, and none after.
    EXPECT_EQ(vorher, 0);
    EXPECT_FALSE(oLabelFkt->HideLabelListe());
}

TEST_F(ListeVx7, AfterTheEmbeddedNewFormTheLabelTakesTheChosenTemplatesDesign)
{
    ASSERT_TRUE(oLabelFkt);
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(l.FindeGruppeName(QStringLiteral("DL1ABC"), QStringLiteral("Bogen"), 0));
    // Without an embedded new-label form there is no choice to build from.
    EXPECT_FALSE(oLabelFkt->VorlageErstellenNachNeu(&l, nullptr));

    auto vorlage = neuesLabel(QStringLiteral("Std"), QStringLiteral("Zwei"), eProjectLabelVorlage);
    vorlage->setvbreite(140);
    vorlage->setvhoehe(90);
    // Two rectangles, while Bogen was stored without a design: the 2 counted at the end can only
    // come from this template.
    neu<qdlabel::TqvRect>(panel, 20, 20, 40, 40);
    neu<qdlabel::TqvRect>(panel, 50, 20, 70, 40);
    ASSERT_TRUE(qdlabel::LabelBlattFkt().SaveLabel(panel, *vorlage));
    panel.Elemente.Clear();

    oLabelFkt->ZeigeLabelNeuForm(&l, false, false, false, false, true, false, nullptr, false, true);
    TLabelListeCtrl *n = qdlabel::EingebetteteLabelListe(eLabelListeTypNeu);
    ASSERT_NE(n, nullptr);
    // The facade reads its choice from the embedded controller: the label to fill, and group and
    // name of the template. A group of "-" stands for no template, and the call then answers
    // false.
    n->UebLabel = LabelKey(QStringLiteral("DL1ABC"), QStringLiteral("Bogen"));
    n->VorlageGruppe = QStringLiteral("-");
    EXPECT_FALSE(oLabelFkt->VorlageErstellenNachNeu(&l, nullptr)) << "no template chosen";
    n->VorlageGruppe = QStringLiteral("Std");
    n->VorlageName = QStringLiteral("Zwei");
    ASSERT_TRUE(oLabelFkt->VorlageErstellenNachNeu(&l, nullptr));
    // Read through a new object, so the design has to be in the table and not just in l.
    TdbProject gelesen(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(gelesen.FindeGruppeName(QStringLiteral("DL1ABC"), QStringLiteral("Bogen"), 0));
    qdlabel::LabelBlattFkt().LoadLabel(panel, nullptr, gelesen, false);
    EXPECT_EQ(panel.Elemente.Count(), 2);
    panel.Elemente.Clear();
}

using ListeVx7Platte = qdtest::AufVollerPlatte<ListeVx7>;

// "Importieren" of an exchange file while the disk fails at the commit and keeps failing through
// the command's aftermath: nothing is added, one message says so, and the list still shows the
// labels stored.
TEST_F(ListeVx7Platte, AFailedImportKeepsTheListShown)
{
    const QString datei = dir.path() + QStringLiteral("/karte.qd3");
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(oLabelListeFkt().ExportiereDatei(&l, QStringLiteral("DL1ABC"),
                                                     QStringLiteral("Karte"), datei));
    }
    // Answers the file choice of both imports below, so it has to live until the second click.
    auto wahl = qdlabel::LabelAustauschDatei().scoped([&](bool, const QString &) { return datei; });
    QStringList boxen;
    auto meldung = qdlabel::LabelListeMeldung().scoped([&](const QString &t) { boxen << t; });
    TLabelListeCtrl ctrl(eLabelListeTypBearbeiten,
                         LabelKey(QStringLiteral("DL1ABC"), QStringLiteral("Karte")), false, false,
                         false);
    TLabelListeFormVx7 *f = liste(ctrl);
    ASSERT_TRUE(f);
    f->LinksMenueWahl(1);
    const QStringList vorher = namen(f);
    ASSERT_EQ(vorher, QStringList{QStringLiteral("Karte[DL1ABC]")});
    // The writes of the import on a sound disk.
    platte->schreibzugriffe = 0;
    // A limit that is never reached: this import succeeds, and the counter afterwards tells how
    // many writes it takes.
    platte->vollAb = LONG_MAX;
    f->btnImportieren->click();
    const long writes = platte->schreibzugriffe;
    platte->vollAb = -1;
    ASSERT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join('\n'));
    ASSERT_GT(writes, 1);
    {
        // Removes the first import's label. The second run then starts from the same table, would
        // propose the same name Karte_Neu001, and the measured count of writes fits it.
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(qdlabel::LabelBlattFkt().LoescheLabel(l, QStringLiteral("DL1ABC"),
                                                          QStringLiteral("Karte_Neu001")));
    }
    f->LinksMenueWahl(1);
    f->ItemClick(0);
    ASSERT_EQ(namen(f), vorher);

    platte->stelle = qdtest::VollePlatte::Stelle::Schreiben;
    platte->fehler = SQLITE_IOERR_FSYNC;
    platte->auchSync = true;
    platte->schreibzugriffe = 0;
    // The failure is set to the measured count, so it comes at the end of the import: with 12
    // writes measured, vollAb is 12. With auchSync the syncs fail as well, and nothing is repaired
    // until the click has returned, so reloading the list also meets the failing disk.
    platte->vollAb = writes;
    meldungen.clear();
    f->btnImportieren->click();
    // The disk has to be sound again before the lookup below; otherwise a failed read could pass
    // for a missing label.
    platte->voll = false;
    platte->vollAb = -1;
    platte->auchSync = false;
    // Messages can arrive by two ways, the list's own seam and the fixture's collection; only
    // their sum shows that the user saw exactly one.
    EXPECT_EQ(boxen.size() + meldungen.size(), 1) << qPrintable((boxen + meldungen).join('\n'));
    EXPECT_EQ(namen(f), vorher) << "the list lost its labels";
    EXPECT_EQ(f->aktname, QStringLiteral("Karte"));
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    EXPECT_FALSE(l.FindeGruppeName(QStringLiteral("DL1ABC"), QStringLiteral("Karte_Neu001"), 0));
}

} // namespace listevx7_test

namespace listevx7_test {

// The card sketch stands at 90 % of its ground, 5 % from the top, with its shadow and face.
TEST_F(ListeVx7, CardSketchTakesNinetyPercentFromTheTop)
{
    qdlabel::TLabelListeSkizze skizze(nullptr, false);
    skizze.setFormat(QString(), LabelKey(QStringLiteral("QSL"), QStringLiteral("QSL 1")), 0);
    // The width decides the size: 90 % of 300 is 270, and 270 * 9 / 14 gives 174, which is below
    // the 180 that the height would allow. The left edge is (300 - 270) / 2 = 15, the top 5 % of
    // 200 = 10.
    skizze.resize(300, 200);
    QImage bild(skizze.size(), QImage::Format_RGB32);
    // Blue is none of the colours expected of the sketch, so a pixel that is still blue was not
    // painted.
    bild.fill(qRgb(0, 0, 200));
    // DrawChildren alone leaves out the widget's own background, which would otherwise cover the
    // blue.
    skizze.render(&bild, QPoint(), QRegion(), QWidget::DrawChildren);
    // 14 x 9 cm: 270 x 174 pixels at (15, 10).
    EXPECT_EQ(bild.pixel(150, 8), qRgb(0, 0, 200));
    EXPECT_EQ(bild.pixel(150, 100), qRgb(255, 255, 255));
    EXPECT_EQ(bild.pixel(16, 100), qRgb(0, 0, 0)) << "the face's frame";
    // The card covers x from 15 to 284, so 283 lies just inside its right edge, where the shadow
    // shows, and 286 below lies outside. Downwards it ends at y = 183, which leaves 185 blue.
    EXPECT_EQ(bild.pixel(15 + 270 - 2, 100), qRgb(0xAA, 0xAA, 0xAA)) << "the shadow";
    EXPECT_EQ(bild.pixel(15 + 270 + 1, 100), qRgb(0, 0, 200));
    EXPECT_EQ(bild.pixel(150, 10 + 174 + 1), qRgb(0, 0, 200));
}

} // namespace listevx7_test
