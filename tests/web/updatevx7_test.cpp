// The update page of the newer layout: start-button state, twin boxes, sizes, the archive
// progress line, the check's outcome pages and the settings pane.
#include "support/scratch.h"
#include "support/supportcenter_hilfe.h"
#include "testserver.h"
#include "data/SQLiteDriverListe.h"
#include "data/oSetups.h"
#include "platform/registry.h"
#include "rightpane/RechtsCtrl.h"
#include "web/UpdateCtrl.h"
#include "web/UpdateFkt.h"
#include "web/UpdateFormVX7.h"
#include "web/WebSS.h"
#include "web/Webbrowclick.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <sodium.h>
#include <zip.h>

namespace updatevx7_test {

using qdwebtest::Antwort;
using qdwebtest::TestServer;

// The two texts btnStartvx4 switches between. The tests read text and enabled state together, so a
// button greyed out with the wrong wording fails as well.
const QString kStarten = QStringLiteral("Ausgewählte Updates jetzt downloaden und installieren");
const QString kKeine = QStringLiteral("Keine Updates ausgewählt.");

// Builds the window directly, with no controller behind it. Member initialisers run before the
// constructor body, so form exists before startSetups() and is destroyed after stopSetups(). A
// test that needs settings in the window has to set them after construction.
struct Vx7Fixture : ::testing::Test
{
    Vx7Fixture() { qddata::startSetups(); }
    ~Vx7Fixture() override { qddata::stopSetups(); }
    // Finds a child by its Qt object name, which is case-sensitive. EXPECT_NE does not leave the
    // function, so a miss records the name as a failure and still hands null to the caller.
    template <class T> T *c(const char *name)
    {
        T *w = form->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A record in which every item shown in the full list can be ticked.
    static TUpdateCtrlRec alleWaehlbar()
    {
        // Items not listed here keep the record's defaults, which the tests use as the contrast:
        // cCall1 stays disabled after this record is shown. The size 1200 is checked again on the
        // way back out of the form.
        TUpdateCtrlRec r;
        for (TUpdateRec *u : {&r.U.UProgramm, &r.U.UBeta, &r.U.UHilfe, &r.U.UPrefix}) {
            u->enabled = true;
            u->size = 1200;
        }
        return r;
    }
    // Declared before form on purpose: members are built in this order and destroyed in reverse,
    // so the newer layout is switched on for the window's whole life and the override ends after
    // it.
    qdbase::Seam<bool()>::Scoped schalter = TUpdateCtrl::neuesLayout().scoped([] { return true; });
    std::unique_ptr<TUpdateFormVX7> form = std::make_unique<TUpdateFormVX7>(nullptr, nullptr);
};

// Checks that the beta box alone leaves the start locked, while program, help or prefix data each
// unlock it by themselves.
TEST_F(Vx7Fixture, StartButtonNeedsADataOrProgramTickNotTheBeta)
{
    // Read before a record is loaded, so the locked state must already come from constructing the
    // form.
    auto *start = c<QPushButton>("btnStartvx4");
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(start->text(), kKeine);

    form->DatenInForm(alleWaehlbar());
    // isHidden() asks for the widget's own hide flag. isVisible() would be false here whatever the
    // record says, because the window has not been shown.
    EXPECT_FALSE(c<QCheckBox>("cUPDBeta")->isHidden());
    c<QCheckBox>("cUPDBeta")->click();
    EXPECT_TRUE(c<QCheckBox>("cUPDBeta")->isChecked());
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(start->text(), kKeine);

    // Each box is unticked before the next one is tried. That shows that one tick is enough, and
    // that removing the last one locks the button again; the beta box stays ticked throughout and
    // does not count.
    for (const char *box : {"cUPD1", "cHilfe1", "cPrefix1"}) {
        c<QCheckBox>(box)->click();
        EXPECT_TRUE(start->isEnabled()) << box;
        EXPECT_EQ(start->text(), kStarten) << box;
        c<QCheckBox>(box)->click();
        EXPECT_FALSE(start->isEnabled()) << box;
        EXPECT_EQ(start->text(), kKeine) << box;
    }
}

// An item has one box in the short overview and one in the full list. Clicking either must move
// the other, and the start button has to follow a click made in the short overview.
TEST_F(Vx7Fixture, TwinBoxesStayInStepAndDriveTheStartButton)
{
    form->DatenInForm(alleWaehlbar());
    auto *start = c<QPushButton>("btnStartvx4");
    const struct
    {
        // Object names, not captions. Their capitals differ within a pair, as in cprefix2 and
        // cPrefix1, so they must match the form's spelling exactly.
        const char *kurz, *voll;
    } paare[] = {{"cUPD2", "cUPD1"},   {"cHilfe2", "cHilfe1"},        {"cprefix2", "cPrefix1"},
                 {"ccall2", "cCall1"}, {"cIOTA2", "cIOTA1"},          {"cDOK2", "cDOK1"},
                 {"cldk2", "cLDK1"},   {"cdxccfotos2", "cdxccfotos1"}};
    for (const auto &p : paare) {
        SCOPED_TRACE(p.kurz);
        c<QCheckBox>(p.kurz)->click();
        EXPECT_TRUE(c<QCheckBox>(p.voll)->isChecked());
        EXPECT_TRUE(start->isEnabled());
        // Clicking a second time clears the pair, so the next pair starts with no tick left over
        // and its effect on the button can be told apart.
        c<QCheckBox>(p.kurz)->click();
        EXPECT_FALSE(c<QCheckBox>(p.voll)->isChecked());
        EXPECT_FALSE(start->isEnabled());
    }
    // The full-list box carries its tick back into the short overview.
    c<QCheckBox>("cPrefix1")->click();
    EXPECT_TRUE(c<QCheckBox>("cprefix2")->isChecked());
    c<QCheckBox>("cUPD1")->click();
    EXPECT_TRUE(c<QCheckBox>("cUPD2")->isChecked());
}

// Help and prefix data are both enabled in the record, but prefix data is also checked. Its row
// alone appears in the short overview, so being available is not enough to be listed there.
TEST_F(Vx7Fixture, RecordShowsTheTickedDataRowsAndTheInstalledVersion)
{
    TUpdateCtrlRec r = alleWaehlbar();
    r.U.UPrefix.checked = true;
    r.U.UPrefix.aktuellesDatum = "01.01.2026";
    r.U.UProgramm.aktuellesDatum = "Rel. 6.70.0";
    // The text holds UTF-8 bytes stored one per character, and the label must show them decoded as
    // "Größere". The literal is split because a hex escape takes in all hex digits that follow:
    // without the break, the "e" of "ere" would become part of \x9f.
    r.U.UProgramm.KurzInfo = QString::fromLatin1("Gr\xc3\xb6\xc3\x9f"
                                                 "ere Schrift");
    r.U.UBeta.enabled = false;
    form->DatenInForm(r);
    EXPECT_FALSE(c<QWidget>("pprefix2")->isHidden());
    EXPECT_TRUE(c<QWidget>("pHilfe2")->isHidden());
    for (const char *p : {"pCall2", "pIOTA2", "pDOK2", "pLDK2"})
        EXPECT_TRUE(c<QWidget>(p)->isHidden()) << p;
    EXPECT_TRUE(c<QCheckBox>("cprefix2")->isChecked());
    EXPECT_EQ(c<QLabel>("laktUpd2")->text(), "Rel. 6.70.0");
    EXPECT_EQ(c<QLabel>("lreleaseinfokurz")->text(), "Größere Schrift");
    // This version is not taken from the record, whose "Rel. 6.70.0" fills laktUpd2 instead. The
    // literal has to move along when the program's own version changes.
    EXPECT_EQ(c<QLabel>("laktuellinstalliert")->text(), "Aktuell installiert:  6.64.0");
    EXPECT_TRUE(c<QCheckBox>("cUPDBeta")->isHidden());
    EXPECT_FALSE(c<QCheckBox>("cCall1")->isEnabled());
    // Ticked prefix data alone enables the start.
    EXPECT_TRUE(c<QPushButton>("btnStartvx4")->isEnabled());
    // Pictures are written just on request through the environment variable. The folder must exist
    // already, since QPixmap::save() creates none and a failed save fails the test.
    if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR")) {
        const QString ordner = qEnvironmentVariable("QD_SCREENSHOT_DIR");
        form->resize(1000, 700);
        form->show();
        // Lets pending layout and paint events run, so that the grab shows the resized window.
        QApplication::processEvents();
        EXPECT_TRUE(form->grab().save(ordner + QStringLiteral("/updatevx7_pruefen.png")));
        form->btnalleupdateszeigenClick();
        form->Pages->setCurrentWidget(form->tabupdate);
        QApplication::processEvents();
        EXPECT_TRUE(form->grab().save(ordner + QStringLiteral("/updatevx7_liste.png")));
        form->hide();
    }
}

// Kilobytes are divided by 1000 and a tie goes to the even number: 2500 is 2.5 and shows 2, 3500
// is 3.5 and shows 4, while 2501 lies past the tie and shows 3.
TEST_F(Vx7Fixture, ProgramSizeShowsAsWholeMegabytesHalvesToEven)
{
    const struct
    {
        int32_t kb;
        const char *text;
        // The size read back from the form, which is the rounded megabytes times 1000. The
        // rounding is lossy: 2400 goes in and 2000 comes out.
        int32_t zurueck;
    } faelle[] = {{2400, "(2 MB)", 2000},
                  {2500, "(2 MB)", 2000},
                  {3500, "(4 MB)", 4000},
                  {2501, "(3 MB)", 3000},
                  {0, "(0 MB)", 0}};
    for (const auto &f : faelle) {
        TUpdateCtrlRec r = alleWaehlbar();
        r.U.UProgramm.size = f.kb;
        form->DatenInForm(r);
        EXPECT_EQ(c<QLabel>("lsizeUpd_")->text(), QString::fromLatin1(f.text)) << f.kb;
        TUpdateCtrlRec aus;
        form->DatenAusForm(aus);
        EXPECT_EQ(aus.U.UProgramm.size, f.zurueck) << f.kb;
        // The help size makes the round trip unrounded, so the loss concerns the program size and
        // not the record as a whole.
        EXPECT_EQ(aus.U.UHilfe.size, 1200);
    }
}

// For a large archive the line is redrawn when the count has moved by more than 100,000 since the
// last redraw, not since the last report. Exactly 100,000 is not enough.
TEST_F(Vx7Fixture, ArchiveProgressRedrawsLargeArchivesOnlyAfterBigMoves)
{
    auto *zeile = c<QLabel>("lProgressAnzByte");
    auto *bar = c<QProgressBar>("Progress");
    // Neither report is drawn: counted from 0, the moves are 50,000 and 100,000. The next one
    // reaches 100,001 and is.
    form->ArchivFortschritt(50000, 5000000);
    form->ArchivFortschritt(100000, 5000000);
    EXPECT_TRUE(zeile->text().isEmpty());
    form->ArchivFortschritt(100001, 5000000);
    EXPECT_EQ(zeile->text(), "100001/5000000");
    EXPECT_EQ(bar->maximum(), 5000000);
    EXPECT_EQ(bar->value(), 100001);
    // The last redraw was at 100,001, so this is a move of exactly 100,000 and the old text stays.
    // One byte more, 200,002, brings the next redraw.
    form->ArchivFortschritt(200001, 5000000);
    EXPECT_EQ(zeile->text(), "100001/5000000");
    form->ArchivFortschritt(200002, 5000000);
    EXPECT_EQ(zeile->text(), "200002/5000000");
    // Small archives redraw on every report.
    form->ArchivFortschritt(10, 900000);
    EXPECT_EQ(zeile->text(), "10/900000");
    EXPECT_EQ(bar->maximum(), 900000);
    // A move of a single byte is shown here, as 900,000 lies below the size at which throttling
    // starts.
    form->ArchivFortschritt(11, 900000);
    EXPECT_EQ(zeile->text(), "11/900000");
}

TEST_F(Vx7Fixture, StatusPicturesComeFromTheIconTheme)
{
    // Every picture of the window has an icon of the theme, drawn at the asked size.
    for (const char *n : {"update-info", "update-infoladen", "Update-Entpacke", "Update-Fertig",
                          "Update-Lade", "Update-NichtOK", "Update-Update", "Update-istaktuell",
                          "Update-Fehler", "Update_istaktuell2", "Update-Abbruch"}) {
        // Besides being present, each picture must come back at the requested 16 by 16 size.
        const QPixmap p = qdweb::UpdateStatusBild(QString::fromLatin1(n), 16);
        EXPECT_FALSE(p.isNull()) << n;
        EXPECT_EQ(p.size(), QSize(16, 16)) << n;
    }
    // An unknown name gives a null pixmap and not a substitute picture, so a misspelt name leaves
    // the label empty.
    EXPECT_TRUE(qdweb::UpdateStatusBild(QStringLiteral("unbekannt"), 16).isNull());
    // Finished and failed items look different.
    EXPECT_NE(qdweb::UpdateStatusBild(QStringLiteral("Update-Fertig"), 16).toImage(),
              qdweb::UpdateStatusBild(QStringLiteral("Update-NichtOK"), 16).toImage());

    // The check page's panel shows its picture; a row shows its state's picture.
    const QLabel *info = c<QLabel>("panelInfoladenBild");
    // ASSERT ends the test here, before the null pointer would be dereferenced in the next check.
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->pixmap().isNull());
    bool abbruch = false;
    EXPECT_TRUE(c<QLabel>("imghilfe")->pixmap().isNull());
    form->UpdateFortschritt(eUpdateFLadeStart, "proghilfeqd6.zip", abbruch);
    // Kept as an image, because QImage compares by pixels. The later check can then show that the
    // picture really changed between loading and finished.
    const QImage lade = c<QLabel>("imghilfe")->pixmap().toImage();
    EXPECT_FALSE(lade.isNull());
    form->UpdateFortschritt(eUpdateFExpandEnde, "proghilfeqd6.zip", abbruch);
    EXPECT_EQ(c<QLabel>("imghilfe")->pixmap().toImage(),
              qdweb::UpdateStatusBild(QStringLiteral("Update-Fertig"), 16).toImage());
    EXPECT_NE(c<QLabel>("imghilfe")->pixmap().toImage(), lade);
}

// A report finds its row through the archive's file name: proghilfeqd6.zip drives imghilfe and
// vx6prefix-.zip drives imgprefix. The label's "bild" property carries the picture's name, which
// lets the test check the state without comparing pixels.
TEST_F(Vx7Fixture, ProgressReportsMarkTheirRow)
{
    bool abbruch = false;
    form->UpdateFortschritt(eUpdateFLadeStart, "proghilfeqd6.zip", abbruch);
    EXPECT_EQ(c<QLabel>("lProgressDatName")->text(), "proghilfeqd6.zip");
    EXPECT_EQ(c<QLabel>("lProgressFunktion")->text(), "Lade...");
    EXPECT_EQ(c<QLabel>("imghilfe")->property("bild").toString(), "Update-Lade");
    form->UpdateFortschritt(eUpdateFExpandEnde, "proghilfeqd6.zip", abbruch);
    // The line shows the file name while loading starts and the readable item name once unpacking
    // has ended.
    EXPECT_EQ(c<QLabel>("lProgressDatName")->text(), "Hilfedateien");
    EXPECT_EQ(c<QLabel>("imghilfe")->property("bild").toString(), "Update-Fertig");
    form->UpdateFortschritt(eUpdateFLadeAbbruch, "vx6prefix-.zip", abbruch);
    EXPECT_EQ(c<QLabel>("imgprefix")->property("bild").toString(), "Update-Abbruch");
    // Reporting an aborted download does not itself ask for a stop. The reference parameter is set
    // from the form's doabbruch, as the next report shows.
    EXPECT_FALSE(abbruch);
    form->doabbruch = true;
    // A file name that belongs to no row must still pass on the stop request, and it leaves the
    // displayed item name as it was.
    form->UpdateFortschritt(eUpdateFUpdateEnde, "fremd.zip", abbruch);
    EXPECT_TRUE(abbruch);
    EXPECT_EQ(c<QLabel>("lProgressDatName")->text(), "Hilfedateien");
}

// The replaced question answers no, so the window must stay open. The list holds exactly one
// entry, which also proves that the A key asked nothing.
TEST_F(Vx7Fixture, EscAsksBeforeLeaving)
{
    QStringList fragen;
    auto seam = TUpdateFkt::verlassenFrage().scoped([&](const QString &t) {
        fragen << t;
        return false;
    });
    // Needed for the last check, since isVisible() is true just for a widget that has been shown.
    form->show();
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    form->FormKeyDown(&a);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    form->FormKeyDown(&esc);
    EXPECT_EQ(fragen, QStringList{"Updateverwaltung verlassen?"});
    EXPECT_TRUE(form->isVisible());
}

// ---------------------------------------------------------------- the pane

struct PaneFixture : Vx7Fixture
{
    // The base fixture is complete by now, so both form and setups exist. The form owns the pane
    // object; pane is a plain pointer to it for reading the entries and must not be deleted.
    PaneFixture()
    {
        form->RechtsCtrl_ = std::make_unique<TRechtsCtrlInterface>(form.get());
        pane = static_cast<TRechtsCtrlInterface *>(form->RechtsCtrl_.get());
    }
    TRechtsCtrlInterface *pane = nullptr;
};

// Walks through the two locks on storing: before the pane has been filled, and while it is being
// filled, a changed RechtsRec must not reach the setups.
TEST_F(PaneFixture, SettingsStoredOnlyAfterFillingAndNotWhileFilling)
{
    TUpdateControlRechtsCtrl &p = *form->UpdateControlRechtsCtrl;
    // Inactive pages do not fill the pane.
    form->DoFormInitRechtsCtrl();
    EXPECT_FALSE(p.DatenInitialisiert);
    // The record is changed but DatenInitialisiert is still false, so the save must leave the
    // stored setting alone.
    p.RechtsRec.UpdateReleaseInfoGross = true;
    p.SpeichereRechts(false);
    EXPECT_FALSE(oSetups->getWeitere()->Upd.ReleaseInfoGross);

    ToSetupWeitere w = *oSetups->getWeitere();
    w.Upd.KeinNeustart = true;
    // This entry brings in the expert switches. Without it, the pane lacks the captions on
    // changing to the downloads and on restarting, as the next test shows.
    w.Rechts_Expertenmodus[11] = true;
    oSetups->setWeitere(w);
    form->aktiv = true;
    form->DoFormInitRechtsCtrl();
    EXPECT_TRUE(p.DatenInitialisiert);
    // The stored setting is the negative of the pane's: KeinNeustart true appears as
    // UpdateNeustart false, and saving turns it round again.
    EXPECT_FALSE(p.RechtsRec.UpdateNeustart);
    EXPECT_EQ(pane->hauptUeberschrift, "Einstellungen für Update");
    QStringList captions;
    // Entries without a caption also sit in the array. They are skipped, so the comparison covers
    // the labelled ones and their order.
    for (const TRechtsCtrlRec &e : pane->arr)
        if (!e.Caption.isEmpty())
            captions << e.Caption;
    EXPECT_EQ(captions, (QStringList{"Nach UpdateCheck gleich zur Anzeige aller Downloads wechseln",
                                     "Im Übersichtsfenster ausführliche Releaseinformationen "
                                     "anzeigen",
                                     "Nach dem Update Programm neustarten", "weitere Hilfe",
                                     "Programmhilfe zum Thema"}));

    p.RechtsRec.UpdateReleaseInfoGross = true;
    p.RechtsRec.UpdateNeustart = true;
    // Simulates a save triggered while the pane is being filled. Writing at that point could store
    // half-loaded values over the user's settings.
    pane->inDateninForm = true;
    p.SpeichereRechts(false);
    EXPECT_FALSE(oSetups->getWeitere()->Upd.ReleaseInfoGross);
    pane->inDateninForm = false;
    p.SpeichereRechts(true);
    EXPECT_TRUE(oSetups->getWeitere()->Upd.ReleaseInfoGross);
    EXPECT_FALSE(oSetups->getWeitere()->Upd.KeinNeustart);
    // Stored settings reach the page: the release notes open.
    EXPECT_TRUE(TUpdateFormVX7::istOffen(c<QWidget>("panelReleasesOuter")));
}

// The setups are left at their defaults, so the expert entry is off and one switch remains above
// the two help entries.
TEST_F(PaneFixture, WithoutExpertModeOnlyTheReleaseSwitch)
{
    form->aktiv = true;
    form->DoFormInitRechtsCtrl();
    QStringList captions;
    for (const TRechtsCtrlRec &e : pane->arr)
        if (!e.Caption.isEmpty())
            captions << e.Caption;
    EXPECT_EQ(captions,
              (QStringList{"Im Übersichtsfenster ausführliche Releaseinformationen anzeigen",
                           "weitere Hilfe", "Programmhilfe zum Thema"}));
}

// ---------------------------------------------------------------- the check with the controller

struct CheckFixture : ::testing::Test
{
    // Points folders, registry and download addresses at the scratch folder and the local server.
    // The members are already built when this body runs, so dir and srv can be used. The registry
    // files must be redirected before the writes, or these would go to the normal store.
    CheckFixture()
    {
        qddata::startSetups();
        ToSetupDirs *d = oSetups->getDirs();
        d->DirDaten = dir.path();
        d->DirUpdate = dir.path() + QStringLiteral("Update/");
        d->DirTemp = dir.path() + QStringLiteral("Temp/");
        oSetups->getExtern()->Programme.QardistoPfadDaten = dir.path();
        oSetups->getExtern()->Web.https_alle = false;
        qdplatform::Registry::setStoreFiles(dir.file("user.ini"), dir.file("system.ini"));
        const QString k = qdplatform::Registry::QardistoKey + QStringLiteral("\\Update");
        qdplatform::Registry::write(k, "Downloadordner", srv.url("/download/"));
        qdplatform::Registry::write(k, "Basisadresse", srv.url(""));
        oUpdateFkt().sprachumschaltung = false;
        oUpdateFkt().LetztesDatumIgnorieren = false;
        oWebSS().resetLastURL();
    }
    // The update page goes first, while the setups and folders it works with still exist. Database
    // connections are closed before dir is destroyed, which happens after this body along with the
    // other members.
    ~CheckFixture() override
    {
        EntferneWennVohanden();
        qdplatform::Registry::setStoreFiles(QString(), QString());
        sqliteDriverListe().SchliesseConnections(false);
        qddata::stopSetups();
    }
    // Opens the page without the quick start and checks that the newer form was created and the
    // classic one was not. The reference belongs to the controller's form, so do not use it after
    // EntferneWennVohanden().
    TUpdateFormVX7 &starte()
    {
        EXPECT_TRUE(StartUpdate(nullptr, false));
        EXPECT_EQ(aktuellerUpdateCtrl()->Form, nullptr);
        return *aktuellerUpdateCtrl()->FormVX7;
    }
    static bool sichtbar(TUpdateFormVX7 &f, const char *n)
    {
        // Looks at the panel's own hide flag, so the answer does not depend on the window being
        // shown or on the panel's page being the current one.
        return !f.findChild<QWidget *>(QLatin1String(n))->isHidden();
    }
    // Serves the update information with its signed manifest.
    void info(const QByteArray &text)
    {
        // Text and manifest have to be set together: the manifest is made for this name and these
        // bytes, so a new text needs a new one.
        srv.setze("/download/updinfoqd6-.txt", Antwort{200, "OK", text});
        srv.setze("/download/updinfoqd6-.txt.sig",
                  Antwort{200, "OK", key.manifest(QStringLiteral("updinfoqd6-.txt"), text)});
    }

    // Declared before the seam whose lambda reads it, so it exists first and is destroyed last.
    // The same order holds for fehler and fehlerSeam below.
    supporttest::Schluessel key;
    // Makes the update code check signatures against this test's public key, which matches the
    // manifests made with key.
    qdbase::Seam<QByteArray()>::Scoped schluesselSeam =
        TUpdateFkt::oeffentlicherSchluessel().scoped([this] { return key.oeffentlich(); });
    TestServer srv;
    qdtest::ScratchDataFolder dir;
    QStringList fehler;
    qdbase::Seam<void(const QString &)>::Scoped fehlerSeam =
        TUpdateFkt::fehler().scoped([this](const QString &t) { fehler << t; });
    qdbase::Seam<bool()>::Scoped schalter = TUpdateCtrl::neuesLayout().scoped([] { return true; });
    // The factory returns null, so no browser is created for these tests.
    qdbase::Seam<TqvWebbrowSchnitt *(QWidget *)>::Scoped browser =
        WebbrowFabrik().scoped([](QWidget *) -> TqvWebbrowSchnitt * { return nullptr; });
};

// The version picks the banner; data lines and GleichUebersicht pick the page. 6.60.0 counts as
// current and 6.70.0 as newer. With a current program, a data line leads to panelIstAktuell1 and
// its absence to panelIstAktuell2, unless the setting goes straight to the update page.
TEST_F(CheckFixture, OutcomeOfTheCheckPicksThePage)
{
    const struct
    {
        const char *name;
        QByteArray info;
        bool gleichUebersicht;
        const char *panel; // nullptr: the update page
        const char *banner;
    } faelle[] = {
        {"nichts neuer", "QD6PROUPD2-64;01.01.2026;5000;6.60.0\r\n", false, "panelIstAktuell2",
         "QARDISTO IST AKTUELL !"},
        {"nur Daten", "QD6PROUPD2-64;01.01.2026;5000;6.60.0\r\nVX6PREFIX-;01.01.2026;321\r\n",
         false, "panelIstAktuell1", "QARDISTO IST AKTUELL !"},
        {"gleich Uebersicht", "QD6PROUPD2-64;01.01.2026;5000;6.60.0\r\n", true, nullptr,
         "QARDISTO IST AKTUELL !"},
        {"Programm neuer", "QD6PROUPD2-64;01.01.2026;5000;6.70.0\r\n", false, nullptr,
         "NEUE QARDISTO VERSION VERFÜGBAR !"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        oWebSS().resetLastURL();
        info(f.info);
        oSetups->getWeitere()->Upd.GleichUebersicht = f.gleichUebersicht;
        TUpdateFormVX7 &form = starte();
        EXPECT_TRUE(sichtbar(form, "panelInfoladen"));
        form.findChild<QPushButton *>("btnInfoladen")->click();
        // Compares two truth values: the update page must be current exactly when the case names
        // no panel.
        EXPECT_EQ(form.Pages->currentWidget() == form.tabupdate, f.panel == nullptr);
        for (const char *p :
             {"panelInfoladen", "panelIstAktuell1", "panelIstAktuell2", "panelFehler"})
            if (f.panel) {
                // With a panel named, this demands that it is shown and that the other three are
                // hidden.
                EXPECT_EQ(sichtbar(form, p), qstrcmp(p, f.panel) == 0) << p;
            }
        EXPECT_FALSE(sichtbar(form, "panelFehler"));
        EXPECT_EQ(form.lVersionverfuegbar->text(), QString::fromUtf8(f.banner));
        EXPECT_EQ(form.btnInfoladen->text(), "JETZT PRÜFEN");
        EXPECT_TRUE(fehler.isEmpty());
        // Removes the page so that the next round opens a fresh one with its own settings and
        // served text.
        EntferneWennVohanden();
    }
}

TEST_F(CheckFixture, FailedInformationLoadShowsTheErrorPanel)
{
    srv.setze("/download/updinfoqd6-.txt", Antwort{404, "Not Found", "weg"});
    // With this setting a successful check jumps to the update page, so staying on tabinfo shows
    // that a failed load overrides it.
    oSetups->getWeitere()->Upd.GleichUebersicht = true;
    TUpdateFormVX7 &form = starte();
    form.findChild<QPushButton *>("btnInfoladen")->click();
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_EQ(form.Pages->currentWidget(), form.tabinfo);
    EXPECT_TRUE(sichtbar(form, "panelFehler"));
    for (const char *p : {"panelInfoladen", "panelIstAktuell1", "panelIstAktuell2"})
        EXPECT_FALSE(sichtbar(form, p)) << p;
    // A failed check must not claim that the program is up to date.
    EXPECT_NE(form.lVersionverfuegbar->text(), "QARDISTO IST AKTUELL !");
    EXPECT_FALSE(form.btnStartvx4->isEnabled());
}

// With the second argument true the check starts by itself from a timer. The information must
// therefore be served before StartUpdate(), and the panel appears only after events have been
// processed.
TEST_F(CheckFixture, QuickStartChecksRightAfterOpening)
{
    info("QD6PROUPD2-64;01.01.2026;5000;6.60.0\r\n");
    ASSERT_TRUE(StartUpdate(nullptr, true));
    TUpdateFormVX7 &form = *aktuellerUpdateCtrl()->FormVX7;
    EXPECT_EQ(form.Label3->text(), "QARDISTO PRÜFT AUF NEUE VERSION");
    EXPECT_TRUE(form.TimerInfoLaden->isActive());
    // The loop is bounded, so a check that does not finish ends in a failed expectation and not in
    // a hanging test.
    for (int i = 0; i < 200 && !sichtbar(form, "panelIstAktuell2"); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(sichtbar(form, "panelIstAktuell2"));
}

// A zip archive of the named contents.
QByteArray baueZip(const QString &pfad, const QList<QPair<QByteArray, QByteArray>> &eintraege)
{
    int err = 0;
    // ZIP_TRUNCATE starts from an empty archive. The buffers are passed with 0 as last argument,
    // so libzip neither frees nor copies them, and eintraege must live until zip_close() has read
    // them.
    zip_t *z = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const auto &e : eintraege)
        zip_file_add(z, e.first.constData(),
                     zip_source_buffer(z, e.second.constData(), zip_uint64_t(e.second.size()), 0),
                     ZIP_FL_OVERWRITE);
    // Compression and writing happen here, so the file can be read back just after this call.
    zip_close(z);
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a real download and unpacking of three files and records what the bar shows. It checks the
// throttling seen in the direct calls above against the block sizes of actual unpacking.
TEST_F(CheckFixture, DownloadShowsTheArchiveProgressThrottled)
{
    QStringList fertig;
    qdbase::Seam<void(const QString &)>::Scoped fertigSeam =
        TUpdateFkt::fertig().scoped([&fertig](const QString &t) { fertig << t; });
    const QString alterStart = oUpdateFkt().StartDir;
    oUpdateFkt().StartDir = dir.path() + QStringLiteral("prog/");
    // Puts the shared StartDir back when the test is left, also when an ASSERT returns early.
    // Otherwise later tests would unpack into a deleted scratch folder.
    struct Zurueck
    {
        QString s;
        ~Zurueck() { oUpdateFkt().StartDir = s; }
    } zurueck{alterStart};

    // Several files, together well above the size from which redraws are throttled.
    const QList<QPair<QByteArray, QByteArray>> dateien = {{"a.chm", QByteArray(600000, 'a')},
                                                          {"b.chm", QByteArray(500000, 'b')},
                                                          {"unter/c.chm", QByteArray(300001, 'c')}};
    // Sum of the three contents, 600,000 + 500,000 + 300,001. The bar's maximum must equal it, so
    // the progress counts unpacked bytes across the whole archive and not per file.
    const int gesamt = 1400001;
    const QByteArray z = baueZip(dir.file("h.zip"), dateien);
    srv.setze("/download/proghilfeqd6.zip", Antwort{200, "OK", z});
    srv.setze("/download/proghilfeqd6.zip.sig",
              Antwort{200, "OK", key.manifest(QStringLiteral("proghilfeqd6.zip"), z)});
    info("QD6PROUPD2-64;01.01.2026;5000;6.60.0\r\nPROGHILFEQD6;01.01.2026;" +
         QByteArray::number(z.size()) + "\r\n");

    TUpdateFormVX7 &form = starte();
    form.btnInfoladen->click();
    // No box was clicked: the check itself must have ticked the help data offered in the second
    // line.
    ASSERT_TRUE(form.btnStartvx4->isEnabled());
    // The bar's values while it counts the unpacked bytes of the archive.
    QList<int> werte;
    QStringList zeilen;
    // Connected before the start click, since the work is done when click() returns. Maximum and
    // text filter out the values the same bar shows during the download.
    QObject::connect(form.Progress, &QProgressBar::valueChanged, form.Progress, [&](int v) {
        if (form.Progress->maximum() == gesamt &&
            form.lProgressFunktion->text() == QLatin1String("Entpacke...")) {
            werte << v;
            zeilen << form.lProgressAnzByte->text();
        }
    });
    form.btnStartvx4->click();
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('\n'));
    EXPECT_EQ(fertig.size(), 1);
    // The entry in "unter/" also proves that subfolders are created below StartDir.
    for (const auto &d : dateien)
        EXPECT_EQ(QFileInfo(oUpdateFkt().StartDir + d.first).size(), d.second.size());

    // Also keeps last() below from running on an empty list. The limits further down imply 13
    // redraws: steps are at most 108,192 and the last value at least 1,300,001, while 14 steps of
    // 100,001 would exceed the total.
    ASSERT_GE(werte.size(), 10);
    // Blocks of at most 8192 bytes: each redraw follows a move of just over 100,000, and no
    // larger move is left unshown at the end.
    EXPECT_LE(gesamt - werte.last(), 100000);
    for (int i = 0; i < werte.size(); ++i) {
        // The first step is measured from 0, where the count for the archive begins.
        const int schritt = werte[i] - (i ? werte[i - 1] : 0);
        EXPECT_GT(schritt, 100000) << i;
        // Blocks can leave the count exactly 100,000 past the last redraw, which is not yet shown.
        // The next block then adds up to 8192.
        EXPECT_LE(schritt, 100000 + 8192) << i;
        // The byte line is written right after the bar.
        if (i > 0) {
            // The signal fires while the line still has its old text, so entry i holds the value
            // of redraw i - 1. Entry 0 is left out because it shows text from before this count.
            EXPECT_EQ(zeilen[i], QString::number(werte[i - 1]) + '/' + QString::number(gesamt));
        }
    }
}

// Uses no fixture, because both of them turn the newer layout on. With the switch at its default,
// the controller must create the classic form and leave FormVX7 null.
TEST(UpdateVx7Schalter, OffTheClassicPageRuns)
{
    qddata::startSetups();
    ASSERT_TRUE(StartUpdate(nullptr, false));
    EXPECT_NE(aktuellerUpdateCtrl()->Form, nullptr);
    EXPECT_EQ(aktuellerUpdateCtrl()->FormVX7, nullptr);
    EntferneWennVohanden();
    qddata::stopSetups();
}

} // namespace updatevx7_test
