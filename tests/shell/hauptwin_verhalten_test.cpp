// What a new user meets on a fresh install: every command comes back to a page, the print page
// is built and filled on its first use, the category pop-ups, the window's frame after
// un-maximising, a browser that cannot be opened, the start screen during the start and the
// start's notices over the shown window.
#include "projects/projectfixture.h"

#include "data/oSetups.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvRect.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelPanel.h"
#include "label/formats/dbEtikKarte.h"
#include "browse/qvBrow.h"
#include "lists/EigDaten.h"
#include "lists/dbEingabe.h"
#include "projects/dbProject.h"
#include "projects/oProjecte.h"
#include "qso/dbQSO.h"
#include "shell/DruckSeite.h"
#include "shell/EigDatenSeite.h"
#include "shell/fenster_groesse.h"
#include "shell/HauptWin.h"
#include "shell/LabelListeSeite.h"
#include "shell/StartSeite.h"
#include "shell/StartWin.h"
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "ui/ScreenSS.h"
#include "ui/qvBitBtn.h"
#include "ui/qvMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QRegularExpression>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QStyleOptionMenuItem>
#include <QWindow>
#include <cmath>
#include <optional>

namespace hauptwin_verhalten_test {

using namespace qdtest;

namespace {

// Keeps the event loop running for a fixed time, so that timers, repaints and finished processes
// are handled. The short sleep keeps the loop from using a whole processor while it waits.
void warte(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// Runs the event loop until the condition holds (ten seconds at most, for a loaded machine).
template <class F> void warteBis(F bedingung)
{
    // The loop ends in the same way whether the condition came true or the time ran out, and
    // nothing is returned. Callers therefore check the state again afterwards; that check is what
    // makes a test fail.
    QElapsedTimer t;
    t.start();
    while (!bedingung() && t.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// Finds a command by its visible text, one level below the menu bar; entries of nested submenus
// are not reached. The ampersand that marks the shortcut letter is removed from the action's text,
// so callers write the caption without it. The first match wins and a missing entry gives nullptr,
// so a caller that triggers the result directly relies on the caption being there.
QAction *menuePunkt(THauptWin &w, const QString &caption)
{
    for (QAction *oben : w.hauptmenue_->actions())
        if (oben->menu())
            for (QAction *a : oben->menu()->actions())
                if (QString(a->text()).remove(QLatin1Char('&')) == caption)
                    return a;
    return nullptr;
}

// ---------------------------------------------------------------- the window's frame

TEST(RahmenAufDesktop, TheFrameIsMovedAndCutOntoTheDesktop)
{
    const QRect d(0, 0, 1600, 1000);
    // Each pair holds a frame and where it must end up on d. A frame that fits is only moved: 1500
    // + 400 reaches 1900, past the right edge at 1600, so x becomes 1600 - 400 = 1200, and y
    // becomes 1000 - 300 = 700. Only a frame larger than the desktop is cut, as 1700 x 1100 to
    // 1600 x 1000.
    const std::pair<QRect, QRect> faelle[] = {
        // Title bar above the screen after un-maximising.
        {QRect(0, -20, 1280, 800), QRect(0, 0, 1280, 800)},
        {QRect(-8, -28, 656, 488), QRect(0, 0, 656, 488)},
        {QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
        {QRect(1500, 900, 400, 300), QRect(1200, 700, 400, 300)},
        {QRect(-50, 10, 1700, 1100), QRect(0, 0, 1600, 1000)},
    };
    for (const auto &[rahmen, erwartet] : faelle)
        EXPECT_EQ(rahmenAufDesktop(rahmen, d), erwartet) << rahmen.x() << "," << rahmen.y();
    // A second monitor left of the first.
    EXPECT_EQ(rahmenAufDesktop(QRect(-1990, -5, 400, 300), QRect(-1920, 0, 3520, 1000)),
              QRect(-1920, 0, 400, 300));
}

// A main window with its default services and started settings, but without any label table.
// Notices are collected in hinweise, so a test can count and read them instead of having to close
// a dialog. The window is created but not shown; each test decides that for itself.
class Fenster : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qddata::startSetups();
        w = std::make_unique<THauptWin>();
        HauptWin = w.get();
        hinweis.emplace(THauptWinDienste::Hinweis(), [this](const QString &t) { hinweise << t; });
    }
    void TearDown() override
    {
        // Roughly the reverse of SetUp. The handler captures this fixture, so it goes first, and
        // the window is destroyed while the settings it works with still exist.
        hinweis.reset();
        freeStartWinCtrl();
        w.reset();
        qddata::stopSetups();
    }
    QStringList hinweise;
    // Optional, because the replacement begins in SetUp and must end at a chosen point of
    // TearDown, not only when the fixture's members are destroyed.
    std::optional<qdbase::Seam<void(const QString &)>::Scoped> hinweis;
    std::unique_ptr<THauptWin> w;
};

TEST_F(Fenster, UnmaximisingBringsTheWindowBackOntoTheDesktop)
{
    // The first pair of parentheses fetches the replaceable function, the second calls it. Here it
    // is not replaced, so the real desktop of the test's display is measured.
    const QRect desktop = TScreenSS::Desktop()();
    w->show();
    // setGeometry() places the client area without the frame, so its top 20 pixels above the
    // desktop puts the title bar out of reach. This becomes the place that showNormal() would
    // return to after maximising.
    w->setGeometry(QRect(desktop.left(), desktop.top() - 20, 700, 500));
    w->showMaximized();
    QCoreApplication::processEvents();
    w->showNormal();
    // Changes of the window state may arrive through later events, so the test waits for the final
    // frame before it checks the parts one by one.
    warteBis([&] {
        return !w->isMaximized() && TScreenSS::Desktop()().contains(w->frameGeometry());
    });
    EXPECT_FALSE(w->isMaximized());
    EXPECT_GE(w->frameGeometry().top(), desktop.top());
    EXPECT_GE(w->frameGeometry().left(), desktop.left());
    EXPECT_TRUE(desktop.contains(w->frameGeometry()))
        << w->frameGeometry().width() << "x" << w->frameGeometry().height() << " in "
        << desktop.width() << "x" << desktop.height();
}

TEST_F(Fenster, AFirstStartGetsANormalSizeOfMostOfTheDesktop)
{
    // A fixed desktop makes the expected numbers below the same on every machine.
    qdbase::Seam<QRect()>::Scoped desktop(TScreenSS::Desktop(),
                                          [] { return QRect(0, 0, 1600, 1000); });
    ToSetupLayout &l = oSetups->Layout;
    // State 0 with a zero size stands for a start with nothing stored. The window then opens
    // maximised, and its normal frame is four fifths of the desktop, centred: 1600 * 0.8 = 1280
    // and 1000 * 0.8 = 800, which leaves (1600 - 1280) / 2 = 160 on the left and (1000 - 800) / 2
    // = 100 at the top.
    l.HauptWinState = 0;
    l.HauptWinWidth = 0;
    l.HauptWinHeight = 0;
    w->InitFensterGroesse(true);
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    // What un-maximising comes back to.
    EXPECT_EQ(w->normalGeometry(), QRect(160, 100, 1280, 800));
    // A stored size stays as it is.
    l.HauptWinState = 1;
    // The stored window ends at 30 + 900 = 930 and 40 + 650 = 690, well inside the 1600 x 1000
    // desktop, so there is no need to move or cut it.
    l.HauptWinLeftNormal = 30;
    l.HauptWinTopNormal = 40;
    l.HauptWinWidth = 900;
    l.HauptWinHeight = 650;
    w->InitFensterGroesse(true);
    // The close keeps the frame's place (x(), y()) and the client's size: both come back so,
    // and a window does not creep by its title bar from start to start.
    EXPECT_EQ(w->pos(), QPoint(30, 40));
    EXPECT_EQ(w->size(), QSize(900, 650));
}

// ---------------------------------------------------------------- commands end on a page

TEST_F(Fenster, CommandsWithoutTheirScreenComeBackToTheStartPage)
{
    // A failed ASSERT inside a helper leaves only the helper. The wrapper also ends this test, so
    // nothing is checked on a window that did not reach its size.
    ASSERT_NO_FATAL_FAILURE(qdtest::zeigeInGroesse(*w, {1024, 768}));
    w->hideall(true);
    w->InitHauptMenue();
    // The same outcome is wanted from different entrances: the menu bar, the start page's signals
    // and the pop-up of the cards. The lambdas look up their action only when they are called.
    struct Fall
    {
        const char *name;
        std::function<void()> klick;
    } faelle[] = {
        {"Neu (Assistent)", [this] { menuePunkt(*w, "Neu (Assistent)")->trigger(); }},
        {"Bearbeiten (Maskeneditor)",
         [this] { menuePunkt(*w, "Bearbeiten (Maskeneditor)")->trigger(); }},
        {"ERSTELLEN", [this] { emit w->startseite->erstellen(); }},
        {"BEARBEITEN", [this] { emit w->startseite->bearbeiten(); }},
        {"Karten: Neu erstellen",
         [this] { w->popupkarten->findChild<QAction *>("miNeu")->trigger(); }},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        hinweise.clear();
        f.klick();
        // Stopped after each command, so that a timer started by one case cannot fire into the
        // checks or into the next case.
        w->timertoolbar->stop();
        // The notice that the screen is missing, and the start page after it.
        EXPECT_EQ(hinweise.size(), 1);
        EXPECT_EQ(w->getVisibleP(), w->startseite);
        EXPECT_TRUE(w->startbildschirmsichtbar);
        EXPECT_FALSE(w->panelhauptlinks_->isHidden());
        EXPECT_FALSE(w->hauptformGedimmt());
    }
}

// A template editor that embeds its page, as the real one does.
class TEinbettendeDienste : public THauptWinDienste
{
public:
    QWidget seite;
    // Takes the place of the default behaviour that the test above sees, a notice and the way back
    // to the start page. Making its page the visible one is what tells the window that the command
    // has found a screen.
    void OeffneMaskeneditor(THauptWin &w, bool, bool) override { w.setVisibleP(&seite, true); }
};

TEST(FensterSeiten, AnEmbeddedScreenStaysOnTheLayer)
{
    qddata::startSetups();
    {
        auto d = std::make_unique<TEinbettendeDienste>();
        // The raw pointer has to be taken before the move, since d is empty afterwards. The window
        // then owns the services, so the pointer may be used only while w exists; the inner block
        // keeps it from being used later.
        TEinbettendeDienste *dienste = d.get();
        THauptWin w(std::move(d));
        w.hideall(true);
        w.imgbearbeitenlogo_pngClick(true, false);
        EXPECT_EQ(w.getVisibleP(), &dienste->seite);
        EXPECT_FALSE(w.startbildschirmsichtbar);
        // The page is a member of the services that the window owns, so it is taken off the layer
        // while both still exist.
        w.hideall(true);
        freeStartWinCtrl();
    }
    qddata::stopSetups();
}

// ---------------------------------------------------------------- a browser that cannot open

class Browser : public Fenster
{
protected:
    void SetUp() override
    {
        Fenster::SetUp();
        altPfad = qgetenv("PATH");
        // With PATH cut down to the temporary folder, a search for xdg-open finds only the script
        // that a test has written there. The opener of the machine is never started, and without a
        // script the lookup fails.
        qputenv("PATH", QFile::encodeName(ordner.path()));
        w->InitHauptMenue();
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so the old value has to be back before
        // other tests run.
        qputenv("PATH", altPfad);
        Fenster::TearDown();
    }
    void xdgOpen(int code)
    {
        const QString pfad = ordner.filePath(QStringLiteral("xdg-open"));
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The script does nothing but end with the given code. Its interpreter is named by a full
        // path, so it runs although PATH no longer lists the system's folders.
        f.write(QByteArray("#!/bin/sh\nexit ") + QByteArray::number(code) + "\n");
        f.close();
        // Without the execute permission the script could not be started, and every code would
        // look like a missing opener.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Waits until the opener has answered.
    void warteAufHinweis(int ms = 3000)
    {
        // Returns with the first notice or when the time is up, without failing by itself. A
        // second notice that comes later is not waited for.
        QElapsedTimer t;
        t.start();
        while (hinweise.isEmpty() && t.elapsed() < ms)
            warte(20);
    }
    QTemporaryDir ordner;
    QByteArray altPfad;
};

TEST_F(Browser, NoBrowserIsSaidInANotice)
{
    // Either failure code has to lead to the same notice with the address in it, so the user can
    // still reach the page by hand.
    for (int code : {3, 4}) {
        SCOPED_TRACE(code);
        hinweise.clear();
        xdgOpen(code);
        menuePunkt(*w, "Etiketten bestellen")->trigger();
        warteAufHinweis();
        // An ASSERT, because the next lines read element 0, which an empty list does not have.
        ASSERT_EQ(hinweise.size(), 1);
        EXPECT_TRUE(hinweise[0].contains(QStringLiteral("kein Webbrowser")));
        EXPECT_TRUE(hinweise[0].contains(QStringLiteral("https://")));
    }
    // The status-bar link too.
    hinweise.clear();
    w->Befehl(QStringLiteral("Label2Click"));
    warteAufHinweis();
    EXPECT_EQ(hinweise.size(), 1);
}

TEST_F(Browser, AnOpenedBrowserSaysNothingAndAMissingOpenerIsANotice)
{
    xdgOpen(0);
    menuePunkt(*w, "Etiketten bestellen")->trigger();
    // That nothing is said cannot be waited for as an event. The test gives the opener half a
    // second to finish and then looks whether a notice has come.
    warte(500);
    EXPECT_TRUE(hinweise.isEmpty()) << hinweise.join('|').toStdString();
    // Without xdg-open at all.
    QFile::remove(ordner.filePath(QStringLiteral("xdg-open")));
    w->Befehl(QStringLiteral("lherstellerClick"));
    warteAufHinweis();
    EXPECT_EQ(hinweise.size(), 1);
}

// ---------------------------------------------------------------- the start screen

class TLangsameTabellen : public THauptWinDienste
{
public:
    // A log of what the services saw, in the order of the calls. Derived services add their own
    // entries to the same list, which is how the tests compare the order of steps.
    QStringList sichtbar;
    void FindeDatenordner(const QString &) override {}
    bool InitialisiereDatenbanken() override { return true; }
    bool OeffneTabelle(enumHauptTabelle t) override
    {
        // isVisible() only says that the form was asked to show itself; isExposed() says that the
        // window system has it on the screen. The controller, the form and its native window may
        // each be missing, so they are tested in this order before they are used. A table opened
        // behind a visible start screen is logged with " sichtbar" after its name, otherwise with
        // the name alone.
        const bool da = oStartWinCtrl && oStartWinCtrl->StartWinForm &&
                        oStartWinCtrl->StartWinForm->isVisible() &&
                        oStartWinCtrl->StartWinForm->windowHandle() &&
                        oStartWinCtrl->StartWinForm->windowHandle()->isExposed();
        sichtbar << tabellenName(t) + (da ? QStringLiteral(" sichtbar") : QString());
        // Every table counts as opened, so the start runs through to its end without real data.
        return true;
    }
    void SchliesseTabelle(enumHauptTabelle) override {}
    void LeseSetups() override {}
    bool SchreibeSetups() override { return true; }
    bool Datenschutz(bool) override { return true; }
};

TEST(StartBildschirm, ItIsOnTheScreenWhileTheTablesOpenAndStaysAboveTheWindow)
{
    qddata::startSetups();
    {
        auto d = std::make_unique<TLangsameTabellen>();
        TLangsameTabellen *dienste = d.get();
        THauptWin w(std::move(d));
        HauptWin = &w;
        ASSERT_TRUE(w.FormCreate());
        // Without this check the loop below would also pass if no table had been opened at all.
        ASSERT_FALSE(dienste->sichtbar.isEmpty());
        for (const QString &s : dienste->sichtbar)
            EXPECT_TRUE(s.endsWith(QStringLiteral(" sichtbar"))) << s.toStdString();
        // One screen for the whole start.
        ASSERT_TRUE(oStartWinCtrl);
        // QPointer becomes null when the form is deleted. The test can therefore see the end of
        // the form without touching freed memory, and can tell a kept form from a new one.
        QPointer<TStartWinForm> form = oStartWinCtrl->StartWinForm;
        w.show();
        // Long enough for the window to appear, and far shorter than the second after which the
        // start screen is closed, so the form must still be there.
        warte(50);
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(oStartWinCtrl->StartWinForm, form);
        // The window's timer closes it a second after the first show.
        warteBis([&] { return oStartWinCtrl == nullptr && !form; });
        EXPECT_EQ(oStartWinCtrl, nullptr);
        EXPECT_FALSE(form);
        // The timers are switched off and the global pointer cleared while the window still
        // exists; it is destroyed at the end of this block.
        w.DisableTimer(&w);
        HauptWin = nullptr;
    }
    freeStartWinCtrl();
    qddata::stopSetups();
}

// The notices of reading the settings say where they come.
class TStartHinweise : public TLangsameTabellen
{
public:
    void HinweiseNachStart() override
    {
        // Called before the main window is on the screen, this logs the other text. A wrong moment
        // thus shows up in the log itself and needs no timing in the test.
        QWindow *f = HauptWin ? HauptWin->windowHandle() : nullptr;
        sichtbar << (f && f->isExposed() ? QStringLiteral("Hinweise über dem Fenster")
                                         : QStringLiteral("Hinweise vor dem Fenster"));
    }
    bool Datenschutz(bool) override
    {
        sichtbar << QStringLiteral("Datenschutz");
        return true;
    }
};

TEST(StartBildschirm, TheStartBuildsNoPrintPageAndItsNoticesComeOverTheShownWindow)
{
    qddata::startSetups();
    {
        auto d = std::make_unique<TStartHinweise>();
        TStartHinweise *dienste = d.get();
        THauptWin w(std::move(d));
        HauptWin = &w;
        ASSERT_TRUE(w.FormCreate());
        // panelDruckGebaut() only reports the page, while panelDruck() would build it. The
        // question whether it exists must therefore go through the first one.
        EXPECT_EQ(w.panelDruckGebaut(), nullptr);
        EXPECT_EQ(w.findChild<TDruckSeite *>(), nullptr);
        EXPECT_TRUE(dienste->sichtbar.filter(QStringLiteral("Hinweise")).isEmpty());
        w.show();
        QElapsedTimer t;
        t.start();
        while (dienste->sichtbar.filter(QStringLiteral("Hinweise")).isEmpty() && t.elapsed() < 5000)
            warte(20);
        // filter() keeps the matching entries in their order, so comparing whole lists checks
        // three things at once: the notices came, they came once, and they came over the window.
        // The next comparison uses the same property to prove that the consent was logged before
        // them.
        EXPECT_EQ(dienste->sichtbar.filter(QStringLiteral("Hinweise")),
                  QStringList{QStringLiteral("Hinweise über dem Fenster")});
        // One window at a time: the consent comes first, the notices after it.
        EXPECT_EQ(dienste->sichtbar.filter(QRegularExpression(QStringLiteral("^(Hinweise|Daten)"))),
                  (QStringList{QStringLiteral("Datenschutz"),
                               QStringLiteral("Hinweise über dem Fenster")}));
        w.DisableTimer(&w);
        HauptWin = nullptr;
    }
    freeStartWinCtrl();
    qddata::stopSetups();
}

// ---------------------------------------------------------------- with the label table

class MitLabeln : public ProjectTableTest
{
protected:
    void SetUp() override
    {
        // The tables of the base fixture come first, then the projects, then the window that reads
        // both. TearDown goes back the other way, so the window never outlives the data it shows.
        ProjectTableTest::SetUp();
        qdprojects::startProjecte();
        w = std::make_unique<THauptWin>();
        HauptWin = w.get();
        hinweis.emplace(THauptWinDienste::Hinweis(), [this](const QString &t) { hinweise << t; });
        w->resize(1280, 800);
        w->hideall(true);
        w->InitHauptMenue();
    }
    void TearDown() override
    {
        hinweis.reset();
        freeStartWinCtrl();
        w.reset();
        qdprojects::stopProjecte();
        ProjectTableTest::TearDown();
    }
    // Adds one row to the label table in the group "Standard", but does not make it current; tests
    // do that with setAktLabel(). The last three arguments decide the kind of label: a card name
    // makes a card, and an e-mail type of 2 with both names empty makes an e-mail label.
    static void label(const char *name, const char *karte, const char *etikette, uint8_t email)
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        l.Clear();
        l.neuRecLabel.Gruppe.setStr(QStringLiteral("Standard"));
        l.setName(QString::fromUtf8(name));
        l.set_Karte(QString::fromUtf8(karte));
        l.set_Etikette(QString::fromUtf8(etikette));
        l.setEMailTyp(email);
        ASSERT_TRUE(l.Add());
    }

    QStringList hinweise;
    std::optional<qdbase::Seam<void(const QString &)>::Scoped> hinweis;
    std::unique_ptr<THauptWin> w;
};

TEST_F(MitLabeln, ALabelIsCurrentOnlyWhenItsRowIs)
{
    EXPECT_FALSE(w->dienste().HatAktLabel());
    label("Karte", "Standard: 14 x 9", "", 0);
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Karte")));
    EXPECT_TRUE(w->dienste().HatAktLabel());
    // The row stays in the table; only the current label in memory is emptied. That is enough for
    // the window to say that no label is current.
    oProjecte->getAktLabel()->Clear();
    EXPECT_FALSE(w->dienste().HatAktLabel());
}

TEST_F(MitLabeln, ThePrintPageIsFilledBeforeItsFirstShowOnAFreshInstall)
{
    // What the window's creation does before it is first shown.
    w->UpdateAll(true);
    // The first call builds the page, so the first round of checks sees a page that has never been
    // on the screen.
    TDruckSeite *s = w->panelDruck();
    auto pruefe = [&] {
        EXPECT_FALSE(s->btnDruck->isEnabled());
        EXPECT_FALSE(s->btnemail->isEnabled());
        // Not an e-mail label: only "Drucken" is offered.
        EXPECT_TRUE(s->btnemail->isHidden());
        // isHidden() tells whether the widget itself was hidden. isVisible() would be false for
        // every widget here as long as the window is not shown, and the round before opening could
        // not use it.
        EXPECT_FALSE(s->btnDruck->isHidden());
        EXPECT_FALSE(s->panelNichtsausgewaehlt->isHidden());
        EXPECT_EQ(s->panelNichtsausgewaehlt->text(), QStringLiteral("Keine QSOs ausgewählt."));
        EXPECT_TRUE(s->lAktLogbuchvx4->text().startsWith(QStringLiteral("Datendatei:")));
        EXPECT_EQ(s->lanzqsovx4->text(), QStringLiteral("Auszudruckende Datensätze: 0"));
        EXPECT_FALSE(s->eSortierung->isEnabled());
        EXPECT_FALSE(s->lSortierung_->isEnabled());
    };
    {
        SCOPED_TRACE("vor dem Öffnen");
        pruefe();
    }
    w->show();
    w->imgdruckenlogoClick();
    w->timertoolbar->stop();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->isVisibleP(s));
    {
        SCOPED_TRACE("geöffnet");
        pruefe();
    }
    EXPECT_TRUE(hinweise.isEmpty()) << hinweise.join('|').toStdString();
}

TEST_F(MitLabeln, ThePrintPageIsBuiltOnFirstUseWithWhatTheRefreshesBeforeSet)
{
    label("Karte", "Standard: 14 x 9", "", 0);
    label("Mail", "", "", 2);
    // Refreshes and questions before the first use do not build the page.
    w->UpdateAll(true);
    // Asking whether the print page is showing must not build it as a side effect; the check after
    // it proves that.
    EXPECT_FALSE(w->dienste().DruckseiteSichtbar(*w));
    EXPECT_EQ(w->panelDruckGebaut(), nullptr);
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Mail")));
    w->UpdateAll(true);
    EXPECT_EQ(w->findChild<TDruckSeite *>(), nullptr);

    // Its first use builds it, filled for the current label.
    TDruckSeite *s = w->panelDruck();
    ASSERT_TRUE(s);
    EXPECT_EQ(w->panelDruckGebaut(), s);
    // A second call has to hand back the same page. The count of children confirms that no further
    // one was made.
    EXPECT_EQ(w->panelDruck(), s);
    EXPECT_EQ(w->findChildren<TDruckSeite *>().size(), 1);
    EXPECT_FALSE(s->btnemail->isHidden());
    EXPECT_TRUE(s->btnemail->isEnabled());
    EXPECT_TRUE(s->btnDruck->isHidden());
    EXPECT_TRUE(s->lAktLabel->text().contains(QStringLiteral("Mail")));
    EXPECT_TRUE(s->eHintereinander->isChecked());

    // Later refreshes reach it.
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Karte")));
    w->UpdateAll(true);
    EXPECT_TRUE(s->btnemail->isHidden());
    EXPECT_FALSE(s->btnDruck->isHidden());
    EXPECT_TRUE(s->btnDruck->isEnabled());
    EXPECT_TRUE(s->lAktLabel->text().contains(QStringLiteral("Karte")));
}

TEST_F(MitLabeln, ThePrintPageShowsTheCurrentDesignAndTheListIsFilledOnEntry)
{
    qdlabel::startDatEtikKarte();
    qdlabel::startLabelFkt();
    // A failed ASSERT leaves the test at once. The destructor still stops both services then, in
    // the reverse order of their start, and after the objects declared below it are gone.
    struct Ende
    {
        ~Ende()
        {
            qdlabel::stopLabelFkt();
            qdlabel::stopDatEtikKarte();
        }
    } ende;
    {
        TdbEtikKarte t(eLabelKarten, eTreiberSQLite);
        t.Clear();
        t.SetGruppe(QStringLiteral("QSL"));
        t.SetName(QStringLiteral("Karte 14x9"));
        t.SetBlattBreite(14);
        t.SetBlattHoehe(9);
        ASSERT_TRUE(t.Add());
    }
    const QString karte = EtikKarteSchluessel(QStringLiteral("QSL"), QStringLiteral("Karte 14x9"));
    // Both labels use the same card, and only "Karte" is given a drawn frame below. A difference
    // between their thumbnails must then come from the design and not from the card's size.
    label("Leer", karte.toUtf8().constData(), "", 0);
    label("Karte", karte.toUtf8().constData(), "", 0);
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Karte")));
    {
        // A frame 3 mm inside the card.
        qdlabel::TQvLabelPanel panel;
        panel.dpix = 10;
        auto e = std::make_unique<qdlabel::TqvRect>(&panel, qdlabel::kLadePos, qdlabel::kLadePos);
        e->SetLinks(qdlabel::Length::fromMm(3));
        e->SetOben(qdlabel::Length::fromMm(3));
        // The card is 14 x 9 centimetres, that is 140 x 90 mm. 3 mm inside its right and lower
        // edge are 140 - 3 = 137 and 90 - 3 = 87.
        e->SetRechts(qdlabel::Length::fromMm(137));
        e->SetUnten(qdlabel::Length::fromMm(87));
        e->beimladen = false;
        // The panel gives out its list as const, so the cast is needed to add an element directly.
        // The move hands the element over to the list; e is empty afterwards.
        const_cast<qdlabel::TQvElementListe *>(panel.ElementListe())->Add(std::move(e));
        // The design is saved into the label that is current, which is why setAktLabel() had to
        // choose "Karte" before this block.
        ASSERT_TRUE(qdlabel::TLabelBlattFkt().SaveLabel(panel, *oProjecte->getAktLabel()));
    }
    // Counts the pixels with a grey value below 100 on the scale from 0 to 255. Each comparison
    // adds 1 or 0 to the sum.
    const auto dunklePixel = [](const QImage &b) {
        int n = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                n += qGray(b.pixel(x, y)) < 100;
        return n;
    };
    w->show();
    w->imgdruckenlogoClick();
    w->timertoolbar->stop();
    QCoreApplication::processEvents();
    TDruckSeite *s = w->panelDruck();
    ASSERT_TRUE(w->isVisibleP(s));
    const QImage mitRahmen = s->labelimage->pixmap().toImage();
    ASSERT_FALSE(mitRahmen.isNull());
    EXPECT_EQ(mitRahmen.size(), s->labelimage->size());
    // The design's frame and the thumbnail's edge: more than the edge alone.
    const int rahmen = dunklePixel(mitRahmen);
    auto *liste = qobject_cast<TLabelListeSeite *>(w->panellistview);
    ASSERT_NE(liste, nullptr);
    // Both labels are in the list although the test never fills it: opening the print page has to
    // do that.
    EXPECT_EQ(liste->ListViewLabel->count(), 2);

    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Leer")));
    w->UpdateAll(true);
    QCoreApplication::processEvents();
    const QImage leer = s->labelimage->pixmap().toImage();
    ASSERT_FALSE(leer.isNull());
    // The thumbnail's edge is in both images, so the plain counts say little. The frame must add
    // more than 100 dark pixels, a margin that a few stray ones do not reach.
    EXPECT_GT(rahmen, dunklePixel(leer) + 100);
}

// Reading the settings and showing the notice are two steps: LeseSetups() stays silent and
// HinweiseNachStart() shows what is due. The test counts the dialogs after each step, so a notice
// that comes too early or twice is seen at once.
TEST_F(MitLabeln, TheNoticeForTheOwnDataWaitsUntilTheStartAsksForIt)
{
    auto zahl = [this] {
        return dialoge.filter(QStringLiteral("Ihre persönlichen Angaben")).size();
    };
    THauptWinDienste &d = w->dienste();
    d.LeseSetups();
    EXPECT_EQ(zahl(), 0);
    d.HinweiseNachStart();
    EXPECT_EQ(zahl(), 1);
    // It names the menu entry that exists.
    EXPECT_EQ(dialoge.filter(QStringLiteral("<Extras - Programm-Optionen>")).size(), 1);
    // Once per reading.
    d.HinweiseNachStart();
    EXPECT_EQ(zahl(), 1);
    // With the own call sign stored there is nothing to ask.
    oSetups->getEigDaten()->VRufzeichen = QStringLiteral("DL1ABC");
    // The call sign is so far only in memory. It has to be written before the settings are read
    // again, so that the reading finds it and the count stays at 1.
    d.SchreibeSetups();
    d.LeseSetups();
    d.HinweiseNachStart();
    EXPECT_EQ(zahl(), 1);
    EXPECT_EQ(oSetups->getEigDaten()->VRufzeichen.trimmed(), QStringLiteral("DL1ABC"));
}

TEST_F(MitLabeln, CategoryPopupsOfTheToolBarOpenTheirPages)
{
    label("Karte", "Standard: 14 x 9", "", 0);
    label("Mail", "", "", 2);
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Mail")));
    w->show();
    QCoreApplication::processEvents();

    auto texte = [](QMenu *m) {
        QStringList t;
        for (QAction *a : m->actions())
            t << a->text();
        return t;
    };
    EXPECT_EQ(texte(w->popupkarten),
              (QStringList{"Neu erstellen", "Ändern / Bearbeiten", "Drucken"}));
    EXPECT_EQ(texte(w->popupetiketten),
              (QStringList{"Neu erstellen", "Ändern / Bearbeiten", "Drucken"}));
    EXPECT_EQ(texte(w->popupemail),
              (QStringList{"Neu erstellen", "Ändern / Bearbeiten", "Email senden"}));
    // Their items are 1.7 times as high as the layout measures them.
    {
        auto *stil = qobject_cast<TqvMenueStil *>(w->popupkarten->style());
        ASSERT_TRUE(stil);
        // An ordinary pop-up style measures the same entry as a yardstick, so the test does not
        // depend on the machine's font. With a measured height of 22 the tool bar's item has to be
        // 37 high, since 22 * 1.7 = 37.4 is rounded.
        TqvMenueStil normal(TqvMenueStil::Art::Popup, w.get());
        QStyleOptionMenuItem o;
        o.menuItemType = QStyleOptionMenuItem::Normal;
        o.text = QStringLiteral("Neu erstellen");
        const int h =
            normal.sizeFromContents(QStyle::CT_MenuItem, &o, QSize(), w->popupkarten).height();
        ASSERT_GT(h, 0);
        EXPECT_EQ(stil->sizeFromContents(QStyle::CT_MenuItem, &o, QSize(), w->popupkarten).height(),
                  int(std::nearbyint(h * 1.7)));
    }

    // The button opens its pop-up and says nothing else.
    QTimer::singleShot(0, [this] { w->popupkarten->hide(); });
    // An open pop-up can hold the call until it is closed. The zero timer is therefore set before
    // the click: it fires from the menu's event loop, hides the menu and lets click() return.
    w->btnHauptKarten_->click();
    EXPECT_TRUE(hinweise.isEmpty()) << hinweise.join('|').toStdString();

    // "Drucken" of the cards opens the print page with a card current.
    w->popupkarten->findChild<QAction *>("miDrucken")->trigger();
    w->timertoolbar->stop();
    EXPECT_TRUE(w->isVisibleP(w->panelDruck()));
    // "Mail" was current until now. The command has to choose a label of its own category and not
    // merely change the page.
    EXPECT_EQ(oProjecte->getAktLabel()->Name(), QStringLiteral("Karte"));
    TLabelListeSeite *liste = labelListeSeite(*w);
    EXPECT_TRUE(liste->ListViewnurKarten);
    EXPECT_FALSE(liste->ListViewnurEmail);

    // "Email senden" goes back to the e-mail label.
    w->popupemail->findChild<QAction *>("miDrucken")->trigger();
    w->timertoolbar->stop();
    EXPECT_TRUE(w->isVisibleP(w->panelDruck()));
    EXPECT_EQ(oProjecte->getAktLabel()->Name(), QStringLiteral("Mail"));
    EXPECT_TRUE(liste->ListViewnurEmail);
    EXPECT_FALSE(w->panelDruck()->btnemail->isHidden());

    // No label stock at all: the filter changes, no label-stock label turns up.
    w->popupetiketten->findChild<QAction *>("miDrucken")->trigger();
    w->timertoolbar->stop();
    EXPECT_TRUE(liste->ListViewnurEtiketten);
    // The category is empty, so the filter finds nothing to make current. The print page must not
    // pretend otherwise, and the check below wants no notice about it either.
    EXPECT_NE(labelKategorie(*oProjecte->getAktLabel()), enumLabelKategorie::Etikette);
    EXPECT_TRUE(hinweise.isEmpty()) << hinweise.join('|').toStdString();
}

// ---------------------------------------------------------------- the own-data page

class MitEigenenDaten : public MitLabeln
{
protected:
    void SetUp() override
    {
        MitLabeln::SetUp();
        qdqso::startDatQSO();
        qdlists::startDatEingabe();
    }
    void TearDown() override
    {
        // The window goes before the data services that its pages use are stopped. The base class
        // resets the same pointer again later, which does nothing on an empty one.
        w.reset();
        qdlists::stopDatEingabe();
        qdqso::stopDatQSO();
        MitLabeln::TearDown();
    }
    // A new own-data file with one heading and the named input fields.
    static int32_t neueDatei(const QString &name, const QStringList &felder)
    {
        QList<qdlists::TEingabeElement> el{{'T', 10, 10, 60, 15, QStringLiteral("Kopf"), 0}};
        for (const QString &f : felder)
            el << qdlists::TEingabeElement{'F', 80, 0, 100, 21, f, 0};
        // Passed in as 0 and filled with the number of the new file when it is saved. Callers
        // check that it is above 0 before they use it.
        int32_t nr = 0;
        QString fehler;
        // An EXPECT, because gtest's ASSERT can be used only in functions that return nothing.
        EXPECT_TRUE(qdlists::SpeichereEingabe(true, nr, name, el, fehler)) << fehler.toStdString();
        return nr;
    }
    // Looks the file up afresh on each call, so it sees what is stored and not what the grid
    // shows. Columns count from 1 here and from 0 in the grid: grid column 0 is entry 1. An
    // unknown file gives -1, which no real width equals.
    static int16_t gespeicherteBreite(int32_t nr, int spalte)
    {
        auto p = qdlists::eigDatei(nr);
        return p ? qdlists::eigDatenSpaltenbreite(*p, spalte) : int16_t(-1);
    }
};

// The records page names the order its records are in as soon as it opens.
TEST_F(MitEigenenDaten, TheRecordsPageNamesItsSortWhenItOpens)
{
    ASSERT_GT(neueDatei(QStringLiteral("Mitglieder"), {"Name", "Ort"}), 0);
    ASSERT_TRUE(oProjecte->setAktEingabe(QStringLiteral("Mitglieder")));
    w->show();
    w->BearbeiteEigLog();
    TEigDatenSeite *s = w->findChild<TEigDatenSeite *>();
    ASSERT_TRUE(s);
    TqvBrow *b = s->browEigDaten;
    ASSERT_TRUE(b->btnSortListNeu);
    EXPECT_EQ(b->btnSortListNeu->text(), QStringLiteral("Erstellungsnummer"));
    EXPECT_EQ(b->comboboxSortList->currentText(), QStringLiteral("Erstellungsnummer"));
    // The button shows its whole caption, left of the search field.
    TqvBitBtn *knopf = b->btnSortListNeu;
    // The button gets its final width from the layout, which may run only after some events, so
    // the check waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return knopf->width() >= knopf->noetigeBreite(); }))
        << knopf->width() << " < " << knopf->noetigeBreite();
    EXPECT_LT(knopf->geometry().right(), b->eSuchFeld->x());
}

TEST_F(MitEigenenDaten, ClosingThePageKeepsTheColumnWidthsTheUserGave)
{
    // Stored entry k is the k-th column of the grid (no fixed columns in the table layout).
    const int32_t nr = neueDatei(QStringLiteral("Mitglieder"), {"Name", "Ort"});
    // A second file with stored widths of its own. Its 55 and 66 show later whether the widths of
    // the first file were written to the wrong one.
    const int32_t andere = neueDatei(QStringLiteral("Clubs"), {"Club", "Ort"});
    ASSERT_GT(nr, 0);
    ASSERT_TRUE(qdlists::speichereEigDatenSpaltenbreiten(andere, {55, 66}));
    ASSERT_TRUE(oProjecte->setAktEingabe(QStringLiteral("Mitglieder")));
    w->show();
    w->BearbeiteEigLog();
    TEigDatenSeite *s = w->findChild<TEigDatenSeite *>();
    ASSERT_TRUE(s);
    ASSERT_TRUE(w->isVisibleP(s));
    TqvBrow *b = s->browEigDaten;
    ASSERT_EQ(b->GridFixedCols(), 0);
    ASSERT_GE(b->GridColCount(), 2);
    // Both widths start from what the grid shows now, so they are sure to change. The different
    // amounts, 37 and 11, help to reveal a change that was stored for the wrong column.
    const int name = b->GridColWidths(0, false, false) + 37;
    const int ort = b->GridColWidths(1, false, false) + 11;
    b->GridSetColwidths(0, name, false, false);
    b->GridSetColwidths(1, ort, false, false);

    // Another file opened over the page: the first keeps its widths, the second shows its own
    // and they stay as they were stored.
    ASSERT_TRUE(oProjecte->setAktEingabe(QStringLiteral("Clubs")));
    // The same page is used again for the other file. Before it takes over the new columns it has
    // to store the old ones under the number of the file they belong to.
    w->BearbeiteEigLog();
    EXPECT_EQ(gespeicherteBreite(nr, 1), name);
    EXPECT_EQ(gespeicherteBreite(nr, 2), ort);
    EXPECT_EQ(b->GridColWidths(0, false, false), 55);
    EXPECT_EQ(b->GridColWidths(1, false, false), 66);
    EXPECT_EQ(gespeicherteBreite(andere, 1), 55);
    EXPECT_EQ(gespeicherteBreite(andere, 2), 66);

    // "Schließen" stores what the grid shows, without waiting for the page to open again.
    b->GridSetColwidths(1, 90, false, false);
    // Only the second column was changed, to 90, so the first must still be stored as 55 after the
    // click.
    s->btnEigDatenEndevx4->click();
    EXPECT_FALSE(w->isVisibleP(s));
    EXPECT_EQ(gespeicherteBreite(andere, 1), 55);
    EXPECT_EQ(gespeicherteBreite(andere, 2), 90);
}

TEST_F(MitEigenenDaten, TheGridOfThePageReachesItsRightEdgeAndFollowsTheWindow)
{
    ASSERT_GT(neueDatei(QStringLiteral("Mitglieder"), {"Name", "Ort"}), 0);
    ASSERT_NO_FATAL_FAILURE(qdtest::zeigeInGroesse(*w, {1024, 768}));
    // Daten, "Eigene Datendateien", the file, "Bearbeiten".
    // A notice of the start that comes meanwhile is closed.
    qdtest::ModalAnswer antwort([](TqvForm &f) {
        // The answer is called for a modal form that opens during the command. The chooser is
        // recognised by having both the list and the button; any other form is closed, so it
        // cannot block the test.
        auto *liste = f.findChild<QListWidget *>(QStringLiteral("DatList"));
        auto *bearbeiten = f.findChild<QPushButton *>(QStringLiteral("btnBearbeiten"));
        if (!liste || !bearbeiten) {
            f.close();
            return;
        }
        ASSERT_GT(liste->count(), 0);
        liste->setCurrentRow(0);
        bearbeiten->click();
    });
    QAction *eigene = menuePunkt(*w, "Eigene Datendateien");
    ASSERT_TRUE(eigene);
    // The chooser runs inside this call, so the answer had to be set up before it.
    eigene->trigger();
    TEigDatenSeite *s = w->findChild<TEigDatenSeite *>();
    ASSERT_TRUE(s);
    ASSERT_TRUE(w->isVisibleP(s));
    auto *g = s->browEigDaten->findChild<QTableView *>(QStringLiteral("BrowDBGrid"));
    ASSERT_TRUE(g);
    ASSERT_GE(g->model()->columnCount(), 2);
    // The columns end a few pixels short of the grid's right edge, never beyond it.
    const auto luecke = [g] {
        // The free room right of the last column: a viewport of 800 with columns of 300 and 490
        // leaves 10. A negative result means that the columns reach beyond the edge.
        int breite = 0;
        for (int i = 0; i < g->model()->columnCount(); ++i)
            breite += g->columnWidth(i);
        return g->viewport()->width() - breite;
    };
    warteBis([&] { return luecke() >= 0 && luecke() <= 20; });
    EXPECT_GE(luecke(), 0);
    EXPECT_LE(luecke(), 20);
    // A maximum of 0 means that there is nothing to scroll sideways, which confirms the measured
    // gap from the grid's own side.
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);

    // A wider window: the last column takes the new room as well.
    const int vorher = g->viewport()->width();
    w->resize(1280, 800);
    // The gap alone would already be small enough before the new size arrives, so the wait also
    // asks for a wider viewport.
    warteBis([&] { return g->viewport()->width() > vorher && luecke() <= 20; });
    EXPECT_GT(g->viewport()->width(), vorher);
    EXPECT_GE(luecke(), 0);
    EXPECT_LE(luecke(), 20);
}

} // namespace

} // namespace hauptwin_verhalten_test
