/*
 * Drives the main window and its start page through their public members and checks what a user
 * would see or trigger: picture pixels, caption colours, menus, tool bars, timers, messages and
 * keys. The StartBilder tests build their widgets themselves. The HauptWinSeiten tests share a
 * fixture whose window gets a recording service object; each service call it logs lands as text in
 * the list p, so a test compares p with the expected sequence. Where no service is involved, tests
 * read trace lines through qdbase::setSQLMonitorSink or grab the painted page. Qt needs a
 * QApplication to exist before any of these tests run.
 */
#include "base/BaseHooks.h"
#include "data/oSetups.h"
#include "shell/HauptWin.h"
#include "shell/StartSeite.h"
#include "platform/windowmessages.h"
#include "shell/StartWin.h"
#include "support/scratch.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/ScreenSS.h"
#include "ui/qvBitBtn.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSplitter>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace hauptwin_seiten_test {

namespace {

// ---------------------------------------------------------------- tile pictures

// The rectangle of the picture's visible pixels, in picture coordinates.
QRect sichtbarerTeil(const QImage &img)
{
    // A null QRect united with another rectangle gives that other one, so the box starts at the
    // first visible pixel found. Visible pixels at (2,3) and (5,4) give left 2, top 3 and size
    // 4x2. A picture whose alpha is 16 or less throughout returns the null rectangle, which
    // callers detect with isEmpty.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 16)
                r |= QRect(x, y, 1, 1);
    return r;
}

// Draws each start picture twice at 100x100, in colour and in grey. Both must have the same
// visible box, so switching to grey cannot shift or crop a tile, and the grey one must have equal
// red, green and blue wherever it is not fully transparent.
TEST(StartBilder, PicturesExistAndTheirGreyVariantsAreGrey)
{
    for (int i = 0; i < kStartBilder; ++i) {
        SCOPED_TRACE(i);
        const QImage farbig = startBild(enumStartBild(i), QSize(100, 100), false);
        const QImage grau = startBild(enumStartBild(i), QSize(100, 100), true);
        ASSERT_EQ(farbig.size(), QSize(100, 100));
        EXPECT_FALSE(sichtbarerTeil(farbig).isEmpty());
        EXPECT_EQ(sichtbarerTeil(grau), sichtbarerTeil(farbig));
        // Collects over the whole picture whether at least one pixel has unequal channels. Without
        // it, a coloured picture that came out grey would pass the other checks.
        bool bunt = false;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const QRgb g = grau.pixel(x, y);
                // The colour channels of a fully transparent pixel have no visible effect, so they
                // are not held to the grey rule.
                if (qAlpha(g) == 0)
                    continue;
                EXPECT_EQ(qRed(g), qGreen(g)) << x << "," << y;
                EXPECT_EQ(qGreen(g), qBlue(g)) << x << "," << y;
                const QRgb f = farbig.pixel(x, y);
                bunt = bunt || qRed(f) != qGreen(f) || qGreen(f) != qBlue(f);
            }
        EXPECT_TRUE(bunt);
    }
}

// The start page at the smallest window and at a common one: no caption covers a
// picture's visible part, and the pictures stay inside the page.
TEST(StartBilder, CaptionsStayClearOfThePicturesAtSmallAndLargeWindows)
{
    // A new window is built for each size, so no layout is carried over from the size before.
    for (QSize fenster : {QSize(640, 460), QSize(1280, 800), QSize(1204, 826)}) {
        SCOPED_TRACE(
            QStringLiteral("%1x%2").arg(fenster.width()).arg(fenster.height()).toStdString());
        THauptWin w;
        w.hideall(true);
        w.show();
        // After the show, which sizes the window from the settings.
        w.resize(fenster);
        // Lets pending resize and layout events run; the geometry read below belongs to the new
        // size only after that.
        QCoreApplication::processEvents();
        // Stops here if the window did not take the requested size, for instance through a minimum
        // size, because the layout checks would then describe another case.
        ASSERT_EQ(w.size(), fenster);
        ASSERT_TRUE(w.startseite);
        TStartSeite *s = w.startseite;
        EXPECT_EQ(s->size(), w.pUntergrund->size());
        const TStartSeitenLayout &l = s->layoutDaten();
        for (int i = 0; i < kStartBilder; ++i) {
            const QRect bild = l.bild[i];
            EXPECT_TRUE(s->rect().contains(bild)) << i;
            // The box is found in picture coordinates and moved by the tile's top left corner,
            // which puts it in the page coordinates of the caption labels. A box starting at
            // (10,12) in a tile at (200,100) becomes one starting at (210,112). A caption may
            // overlap the tile's transparent margin, but not this box.
            const QRect teil = sichtbarerTeil(startBild(enumStartBild(i), bild.size(), false))
                                   .translated(bild.topLeft());
            ASSERT_FALSE(teil.isEmpty());
            for (int c = 0; c < kStartCaptions; ++c) {
                const QRect cap = s->caption(enumStartCaption(c))->geometry();
                EXPECT_FALSE(teil.intersects(cap)) << "picture " << i << " caption " << c;
            }
        }
        w.hide();
    }
}

// The page draws its pictures when it paints, at the size of its last layout; a resize in
// between leaves no picture of the old size behind, and the dimmed page shows the grey one.
TEST(StartBilder, PicturesArePaintedAtTheLastSizeInColourAndGrey)
{
    // Paints the page once at 700x500 so that a picture of that size could linger, then enlarges
    // it and compares the painted pixels with freshly drawn pictures of the new size.
    TStartSeite s;
    s.resize(700, 500);
    (void)s.grab();
    const QSize vorher = s.layoutDaten().bild[int(enumStartBild::Drucken)].size();
    s.resize(1300, 900);
    (void)s.grab();
    const QRect bild = s.layoutDaten().bild[int(enumStartBild::Drucken)];
    // The tile must really have grown, or a leftover picture of the old size could not be told
    // from a correct one.
    ASSERT_GT(bild.width(), vorher.width());
    const QImage farbig = startBild(enumStartBild::Drucken, bild.size(), false);
    const QImage grau = startBild(enumStartBild::Drucken, bild.size(), true);
    // Turning the coloured picture grey afterwards has to give the same image as asking for the
    // grey one directly, so the page may use either way.
    EXPECT_EQ(startBildGrau(farbig), grau);
    int verglichen = 0;
    for (bool gedimmt : {false, true}) {
        SCOPED_TRACE(gedimmt);
        s.setGrau(gedimmt);
        const QImage seite = s.grab().toImage();
        const QImage &soll = gedimmt ? grau : farbig;
        // Sampling each seventh row and column looks at about one pixel in 49, which keeps the two
        // passes fast and still spreads the samples over the tile.
        for (int y = 0; y < soll.height(); y += 7)
            for (int x = 0; x < soll.width(); x += 7) {
                const QRgb c = soll.pixel(x, y);
                // Partly transparent pixels mix with the page background when painted, so only
                // opaque ones can be compared exactly.
                if (qAlpha(c) != 255)
                    continue;
                ++verglichen;
                // The tile's page position is used directly as an index into the grabbed image;
                // that fits as long as the device pixel ratio is 1.
                EXPECT_EQ(QColor(seite.pixel(bild.topLeft() + QPoint(x, y))), QColor(c))
                    << x << "," << y;
            }
    }
    // Guards the loop above: if the opaque pixels were missing, nothing would be compared and the
    // test would pass without having checked anything.
    EXPECT_GT(verglichen, 100);
}

// A click on a tile's picture does what a click on its captions does.
TEST(StartBilder, PictureClicksActLikeTheirCaptions)
{
    // The page is grabbed once before the first click so that the layout's tile rectangles are in
    // place when the clicks are aimed at them.
    TStartSeite s;
    s.resize(1000, 700);
    (void)s.grab();
    // Every connected signal appends its name here, so one comparison shows both that the right
    // signal came and that no other came with it or came twice.
    QStringList signale;
    QObject::connect(&s, &TStartSeite::erstellen, [&] { signale << "erstellen"; });
    QObject::connect(&s, &TStartSeite::bearbeiten, [&] { signale << "bearbeiten"; });
    QObject::connect(&s, &TStartSeite::drucken, [&] { signale << "drucken"; });
    QObject::connect(&s, &TStartSeite::zusatz, [&](QPoint) { signale << "zusatz"; });
    const struct
    {
        enumStartBild bild;
        const char *signal;
    } faelle[] = {{enumStartBild::Erstellen, "erstellen"},
                  {enumStartBild::Bearbeiten, "bearbeiten"},
                  {enumStartBild::Drucken, "drucken"},
                  {enumStartBild::Zusatz, "zusatz"}};
    // Sends press and release straight to the page, so Qt does no search for a child widget under
    // the point. The release names the left button as its cause but reports no button as still
    // held, as a real release does.
    auto klick = [&](QPoint p) {
        QMouseEvent runter(QEvent::MouseButtonPress, QPointF(p), QPointF(s.mapToGlobal(p)),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&s, &runter);
        QMouseEvent hoch(QEvent::MouseButtonRelease, QPointF(p), QPointF(s.mapToGlobal(p)),
                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&s, &hoch);
    };
    for (const auto &fall : faelle) {
        signale.clear();
        const QRect r = s.layoutDaten().bild[int(fall.bild)];
        ASSERT_FALSE(r.isEmpty());
        klick(r.center());
        EXPECT_EQ(signale, QStringList{QString::fromLatin1(fall.signal)});
    }
    // Beside the pictures nothing happens.
    signale.clear();
    // The point (1, 1) lies in the page's corner, outside the tiles, and must emit none of the
    // four signals.
    klick(QPoint(1, 1));
    EXPECT_TRUE(signale.isEmpty());
}

// Checks three caption colours: grey for a usable caption at rest, black under the mouse, and a
// light grey for edit and print while there is no current label. The enter and leave events are
// sent by hand, so the real mouse position plays no part.
TEST(StartBilder, CaptionColoursFollowTheMouseAndTheCurrentLabel)
{
    using C = enumStartCaption;
    TStartSeite s;
    auto farbe = [&](C c) { return s.caption(c)->palette().color(QPalette::WindowText); };
    auto sende = [&](C c, QEvent::Type t) {
        QEvent e(t);
        QCoreApplication::sendEvent(s.caption(c), &e);
    };
    const QColor grau(0x6F, 0x70, 0x72);
    const QColor hell(0xD9, 0xD9, 0xD9);
    // At the start no label is current: create and extra captions already have the usable grey,
    // while edit and print have the light one.
    EXPECT_EQ(farbe(C::Erstellen2), grau);
    EXPECT_EQ(farbe(C::Zusatz3), grau);
    EXPECT_EQ(farbe(C::Bearbeiten1), hell);
    EXPECT_EQ(farbe(C::Drucken2), hell);
    // Without a current label edit and print do not darken.
    sende(C::Bearbeiten2, QEvent::Enter);
    EXPECT_EQ(farbe(C::Bearbeiten2), hell);
    sende(C::Erstellen2, QEvent::Enter);
    EXPECT_EQ(farbe(C::Erstellen2), QColor(Qt::black));
    sende(C::Erstellen2, QEvent::Leave);
    EXPECT_EQ(farbe(C::Erstellen2), grau);
    // Entering and leaving a create caption must not recolour a caption of another tile.
    EXPECT_EQ(farbe(C::Bearbeiten2), hell);
    // With a label, the print caption changes to the usable grey at once, without a mouse event,
    // and from then on darkens like the others.
    s.setMitLabel(true);
    EXPECT_EQ(farbe(C::Drucken1), grau);
    sende(C::Drucken1, QEvent::Enter);
    EXPECT_EQ(farbe(C::Drucken1), QColor(Qt::black));
    sende(C::Drucken1, QEvent::Leave);
    EXPECT_EQ(farbe(C::Drucken1), grau);
}

// ---------------------------------------------------------------- the window

// Runs the event loop until the condition holds (ten seconds at most, for a loaded machine).
template <class F> void warteBis(F bedingung)
{
    // The condition is tested first, so one that already holds costs no wait. Nothing tells the
    // caller whether the time ran out, so tests check the condition again afterwards.
    QDeadlineTimer frist(10000);
    while (!bedingung() && !frist.hasExpired()) {
        QThread::msleep(10);
        QCoreApplication::processEvents();
    }
}

// Service object that writes calls from the window into a list and answers from the public
// switches, which a test sets before it acts. The list is held by reference and has to outlive
// this object. Flags are written as numbers, so UpdateListView with true is logged as
// "UpdateListView 1".
class TSeitenRekorder : public THauptWinDienste
{
public:
    explicit TSeitenRekorder(QStringList &p) : p(p) {}
    QStringList &p;
    bool aktLabel = false;
    // When set, UpdateListView calls UpdateAll on this window from within the refresh; null leaves
    // the refresh plain.
    THauptWin *verschachtelt = nullptr;
    // Answer of UpdateSeiteTaste: true says that the update page has used the key.
    bool updateSeiteNimmt = false;
    // Answer of SchliesseSeiten: true says that the update page was open when the pages were
    // closed.
    bool updateSeiteOffen = false;

    bool SchliesseSeiten(THauptWin &) override
    {
        p << "SchliesseSeiten";
        return updateSeiteOffen;
    }
    // The callback handed in is dropped and never runs, so a test sees the request for the update
    // information but no reaction to its arrival.
    void HoleUpdateInfo(std::function<void()>) override { p << "HoleUpdateInfo"; }

    bool HatAktLabel() override { return aktLabel; }
    void UpdateListView(THauptWin &, bool m) override
    {
        p << QStringLiteral("UpdateListView %1").arg(m);
        // A refresh inside the refresh.
        if (verschachtelt)
            verschachtelt->UpdateAll(false);
    }
    void ZeichneLabelvorschau(THauptWin &w, bool k) override
    {
        p << QStringLiteral("Labelvorschau %1").arg(k);
        // Calls back into the window that asked for the preview. The window has to ignore this
        // second call, otherwise the two would call each other without end.
        w.AnpassungLabelvorschau(k);
    }
    bool UpdateSeiteTaste(THauptWin &, QKeyEvent *e, bool runter) override
    {
        p << QStringLiteral("UpdateSeite %1 %2").arg(e->key()).arg(runter);
        return updateSeiteNimmt;
    }
    void OeffneMaskeneditor(THauptWin &, bool frage, bool liste) override
    {
        p << QStringLiteral("Maskeneditor %1 %2").arg(frage).arg(liste);
    }
    void LabelErstellen(THauptWin &, enumLabelErstellen art, bool) override
    {
        p << QStringLiteral("LabelErstellen %1").arg(int(art));
    }
    void OeffneDruckseite(THauptWin &) override { p << "Druckseite"; }
    void OeffneWebseite(const QString &a) override { p << "Web " + a; }
};

// Minimal editor that logs the three key handlers and answers the rest with fixed values; ME_aktiv
// is constantly true, so the window finds an active editor. It writes to the same list as the
// service object, which makes the order between update page and editor visible.
class TEditorTasten : public TMaskenEditorSchnittstelle
{
public:
    explicit TEditorTasten(QStringList &p) : p(p) {}
    QStringList &p;
    QWidget panel;
    QWidget *Hauptpanel() override { return &panel; }
    bool ME_aktiv() const override { return true; }
    bool Sichern(bool) override { return true; }
    void ErstelleImage(const QString &, QPoint) override {}
    void ShowVorlageHinweis() override {}
    void FormKeyDown(QKeyEvent *e) override { p << QStringLiteral("Editor down %1").arg(e->key()); }
    void FormKeyUp(QKeyEvent *e) override { p << QStringLiteral("Editor up %1").arg(e->key()); }
    void FormKeyPress(QKeyEvent *e) override { p << "Editor press " + e->text(); }
};

// Gives each test a window of its own with a recording service object and a main menu already
// built. The list p is declared before the window, so it is destroyed after it and the recorder's
// reference stays valid.
class HauptWinSeiten : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are started before the window is built and stopped after it is gone, so
        // they exist for the window's whole life.
        qddata::startSetups();
        auto r = std::make_unique<TSeitenRekorder>(p);
        // The plain pointer is taken before the move, since r is empty afterwards. The window then
        // owns the recorder, so rek may be used only as long as w lives.
        rek = r.get();
        w = std::make_unique<THauptWin>(std::move(r));
        HauptWin = w.get();
        w->hideall(true);
        w->InitHauptMenue();
        // The hideall above has already logged "SchliesseSeiten"; clearing here lets each test
        // start with an empty list.
        p.clear();
    }
    void TearDown() override
    {
        // Runs while the window still exists; the window goes next and the settings last, the
        // reverse of SetUp.
        freeStartWinCtrl();
        w.reset();
        qddata::stopSetups();
    }
    QStringList p;
    TSeitenRekorder *rek = nullptr;
    std::unique_ptr<THauptWin> w;
};

// Follows a single pixel of the create picture through dimming and back. A strongly blue pixel is
// chosen because its change to grey cannot be mistaken for a rounding difference.
TEST_F(HauptWinSeiten, DimmingTheStartPageTurnsItGreyAndBack)
{
    w->resize(900, 640);
    w->show();
    QCoreApplication::processEvents();
    TStartSeite *s = w->startseite;
    const QRect bild = s->layoutDaten().bild[int(enumStartBild::Erstellen)];
    const QRect teil = sichtbarerTeil(startBild(enumStartBild::Erstellen, bild.size(), false));
    // A coloured pixel of the create picture.
    QPoint punkt;
    const QImage farbig = startBild(enumStartBild::Erstellen, bild.size(), false);
    // The outer loop ends as soon as a point is set, since break leaves just the inner one. A null
    // point after the loop means that no suitable pixel exists.
    for (int y = teil.top(); y <= teil.bottom() && punkt.isNull(); ++y)
        for (int x = teil.left(); x <= teil.right(); ++x) {
            const QRgb c = farbig.pixel(x, y);
            // Opaque, so the background does not mix in, and blue more than 40 above red: 100 red
            // with 141 blue qualifies, with 140 it does not.
            if (qAlpha(c) == 255 && qBlue(c) > qRed(c) + 40) {
                punkt = QPoint(x, y) + bild.topLeft();
                break;
            }
        }
    ASSERT_FALSE(punkt.isNull());
    // Grabs the page anew on each call, so every reading shows the current state of dimming.
    auto pixel = [&] { return s->grab().toImage().pixel(punkt); };

    const QRgb vorher = pixel();
    EXPECT_NE(qRed(vorher), qBlue(vorher));
    w->AusHauptform();
    EXPECT_TRUE(w->hauptformGedimmt());
    EXPECT_TRUE(s->grau());
    const QRgb grau = pixel();
    EXPECT_EQ(qRed(grau), qBlue(grau));
    EXPECT_EQ(qRed(grau), qGreen(grau));
    // The page stays usable: dimming is a look, not a lock.
    EXPECT_TRUE(s->isEnabled());

    w->InHauptform();
    EXPECT_FALSE(w->hauptformGedimmt());
    EXPECT_FALSE(s->grau());
    EXPECT_TRUE(w->isVisibleP(s));
    // The exact earlier value must return, not merely some coloured one.
    EXPECT_EQ(pixel(), vorher);

    // A child screen that changes the page meanwhile still leaves the start page undimmed.
    QWidget andere;
    w->AusHauptform();
    w->setVisibleP(&andere, true);
    w->InHauptform();
    w->hideall(true);
    EXPECT_FALSE(s->grau());
}

TEST_F(HauptWinSeiten, DimmingAPageRestoresItsPatternsExactly)
{
    // A page as the print page builds it: body, button bar, buttons.
    auto *seite = new TqvPaintPanel;
    // Two panels carry ePaintPSeiten, one ePaintPSeitenHell and one a pattern that dimming does
    // not touch, so the test covers different starting values side by side.
    seite->SetMuster(ePaintPSeiten);
    auto *rechts = new TqvPaintPanel(seite);
    rechts->SetMuster(ePaintPSeiten);
    auto *leiste = new TqvPaintPanel(seite);
    leiste->SetMuster(ePaintPSeitenHell);
    auto *anders = new TqvPaintPanel(seite);
    anders->SetMuster(ePaintPHauptwin);
    auto *knopf = new TqvBitBtn(leiste);
    knopf->zeigehauptuntergrund_startseiten = 2;
    w->setVisibleP(seite, true);
    ASSERT_EQ(w->getVisibleP(), seite);

    w->AusHauptform();
    // Both page patterns become the same grey one. The old pattern therefore cannot be derived
    // from the grey and has to be remembered for each panel, which the checks after InHauptform
    // prove.
    for (TqvPaintPanel *pp : {seite, rechts, leiste})
        EXPECT_EQ(pp->Muster(), ePaintPSeitenGrau);
    EXPECT_EQ(anders->Muster(), ePaintPHauptwin);
    // The button's own value goes from 2 to 3 while dimmed and must come back as 2.
    EXPECT_EQ(knopf->zeigehauptuntergrund_startseiten, 3);

    w->InHauptform();
    EXPECT_EQ(seite->Muster(), ePaintPSeiten);
    EXPECT_EQ(rechts->Muster(), ePaintPSeiten);
    EXPECT_EQ(leiste->Muster(), ePaintPSeitenHell);
    EXPECT_EQ(anders->Muster(), ePaintPHauptwin);
    EXPECT_EQ(knopf->zeigehauptuntergrund_startseiten, 2);
    EXPECT_TRUE(w->isVisibleP(seite));
}

TEST_F(HauptWinSeiten, NestedRefreshRunsTheInnerOneNotAtAll)
{
    // Makes the recorder call UpdateAll(false) during the outer refresh. If the inner call ran,
    // "UpdateListView 0" would follow the first entry.
    rek->verschachtelt = w.get();
    rek->aktLabel = true;
    w->UpdateAll(true);
    EXPECT_EQ(p, QStringList{"UpdateListView 1"});
    // The flag has to be released when the outer refresh ends; left set, it would block later
    // refreshes, such as the one further down.
    EXPECT_FALSE(w->inUpdateAll);
    // Without a current label the list is refilled too: it then shows that none is current.
    p.clear();
    rek->aktLabel = false;
    w->UpdateAll(true);
    EXPECT_EQ(p, QStringList{"UpdateListView 1"});
}

TEST_F(HauptWinSeiten, LabelPreviewNeedsALabelAndDoesNotReenter)
{
    // With no current label the request ends before the service is asked, so nothing is logged.
    w->AnpassungLabelvorschau(true);
    EXPECT_TRUE(p.isEmpty());
    rek->aktLabel = true;
    // The preview asks for itself again while it draws: that call does nothing.
    w->AnpassungLabelvorschau(true);
    EXPECT_EQ(p, QStringList{"Labelvorschau 1"});
    EXPECT_FALSE(w->inAnpassungLabelvorschau);
}

// Checks the interval and running state of ten timers right after the window is built, then runs
// the printer timer once and finally stops them through DisableTimer. The window is never shown
// here, so showing it cannot have started one of them.
TEST_F(HauptWinSeiten, TimersHaveTheirIntervalsAndOnlyTheClockRuns)
{
    struct Fall
    {
        QTimer *t;
        int ms;
        bool an;
    } faelle[] = {
        {w->StartTimer, 3000, false},
        {w->startfenstertimer, 1000, false},
        {w->showtimer, 1000, false},
        {w->IconTimer, 500, false},
        {w->zeittimer, 30000, true},
        {w->TimerInitDrucker, 1, false},
        {w->TimerStartwinschliessen, 100, false},
        {w->TimerAfterMonitorDpiChanged, 1, false},
        {w->TimerListView, 10, false},
        {w->timertoolbar, 500, false},
    };
    for (const Fall &f : faelle) {
        ASSERT_TRUE(f.t);
        SCOPED_TRACE(f.t->objectName().toStdString());
        EXPECT_EQ(f.t->interval(), f.ms);
        EXPECT_EQ(f.t->isActive(), f.an);
    }
    // The printer timer switches itself off and sets the printer up without saving.
    QStringList spur;
    // The sink holds a reference to the local list spur and has to be removed before the test
    // returns, or a later trace line would write to a list that no longer exists.
    qdbase::setSQLMonitorSink([&](const QString &s) { spur << s; });
    w->TimerInitDrucker->start();
    warteBis([&] { return !w->TimerInitDrucker->isActive(); });
    qdbase::setSQLMonitorSink({});
    EXPECT_FALSE(w->TimerInitDrucker->isActive());
    // QStringList::contains compares whole entries, so the trace text must match completely,
    // including the "nein" for saving.
    EXPECT_TRUE(spur.contains("THauptWin.InitialisiereDrucker in (OrigSpeichern:nein)"));
    // Closing stops every timer.
    THauptWin::DisableTimer(w.get());
    EXPECT_FALSE(w->zeittimer->isActive());
}

TEST_F(HauptWinSeiten, ClosingTheUpdatePageChecksForANewVersionAgain)
{
    oSetups->getWeitere()->UpdatebereitInfo = true;
    w->hideall(true);
    // With the update page closed, hideall just asks for the pages to be closed; the version check
    // and the refresh must not follow.
    EXPECT_EQ(p, QStringList{"SchliesseSeiten"});
    p.clear();
    rek->updateSeiteOffen = true;
    w->hideall(true);
    // The order counts: the pages are closed first, then the update information is requested, then
    // the list is refreshed.
    EXPECT_EQ(p, (QStringList{"SchliesseSeiten", "HoleUpdateInfo", "UpdateListView 1"}));
    // The drawing freeze of hideall is released again.
    EXPECT_FALSE(oScreenSS().hauptwinlocked);
}

TEST_F(HauptWinSeiten, InitLayoutKeepsTheWindowHeightOnTheScreen)
{
    const int schirm = TScreenSS::currentheight(w.get());
    // A stored height of 0 or one taller than the screen becomes the screen height, while a
    // smaller one stays. On a screen 1000 high, 0 and 1500 both become 1000, and 990 remains 990.
    for (int gespeichert : {0, schirm + 500, schirm - 10}) {
        SCOPED_TRACE(gespeichert);
        oSetups->Layout.HauptWinHeight = gespeichert;
        w->InitLayout();
        EXPECT_EQ(oSetups->Layout.HauptWinHeight,
                  gespeichert == schirm - 10 ? gespeichert : schirm);
    }
    // The tool-bar pictures take half the width of the large label-list pictures.
    w->imgLabelliste = QSize(140, 130);
    w->InitLayout();
    EXPECT_EQ(w->ImageListHaupt.Height(), 70);
    EXPECT_EQ(w->ImageListHauptLV.Width(), 70);
    EXPECT_EQ(w->ImageListHaupt.bilder().size(), 3);
}

// ---------------------------------------------------------------- menu paths

QStringList leistenBild(QMenuBar *bar)
{
    // Flattens a menu bar into text for comparison: each top entry, marked " (aus)" when disabled,
    // is followed by its menu's entries, indented by two blanks, with "-" for a separator. It goes
    // one menu level deep and does not note whether an indented entry is disabled.
    QStringList bild;
    for (QAction *oben : bar->actions()) {
        bild << oben->text() + (oben->isEnabled() ? QString() : QStringLiteral(" (aus)"));
        if (oben->menu())
            for (QAction *a : oben->menu()->actions())
                bild << "  " + (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return bild;
}

TEST_F(HauptWinSeiten, ALargeLayoutFontGivesTheActionBarAndMergeReplacesItsContent)
{
    const QStringList klassisch = leistenBild(w->hauptmenue_);
    // Makes sure that the full main menu was recorded; comparing two nearly empty lists would
    // prove little.
    ASSERT_GT(klassisch.size(), 30);
    // One of the two menu forms exists at a time; the pointer to the other is null.
    EXPECT_EQ(w->hauptmenuebar, nullptr);

    const int menueSchrift = QApplication::font("QMenu").pointSize();
    // Two points above the menu font is enough to make InitHauptMenue choose the action bar. The
    // setting has no effect until InitHauptMenue runs.
    oSetups->Layout.FontSize = menueSchrift + 2;
    // Switches the start-page item on before the rebuild; the new bar then has to take over this
    // state instead of starting with the item off.
    w->EnableHauptmenueItemStartseite(true);
    w->InitHauptMenue();
    ASSERT_TRUE(w->hauptmenuebar);
    EXPECT_EQ(w->hauptmenue_, nullptr);
    EXPECT_EQ(w->hauptmenuebar->font().pointSize(), menueSchrift + 2);
    // Same entries; the start-page item keeps the state it had.
    EXPECT_EQ(leistenBild(w->hauptmenuebar),
              klassisch.mid(0, 1).replaceInStrings(" (aus)", "") + klassisch.mid(1));
    EXPECT_TRUE(w->hauptmenuitemstartseiteenabled());
    // Brings the item back to its recorded state, which the comparison after unmerging relies on.
    w->EnableHauptmenueItemStartseite(false);
    EXPECT_FALSE(w->hauptmenuitemstartseiteenabled());

    // A screen's menu replaces the bar's content; its items still run the screen's actions.
    QMenuBar screen;
    QMenu *datei = screen.addMenu(QStringLiteral("Datei"));
    QAction *speichern = datei->addAction(QStringLiteral("Speichern"));
    int gespeichert = 0;
    QObject::connect(speichern, &QAction::triggered, [&] { ++gespeichert; });
    w->hauptmenuemerge(&screen, true);
    EXPECT_EQ(leistenBild(w->hauptmenuebar), (QStringList{"Datei", "  Speichern"}));
    EXPECT_EQ(w->mergedmenue, &screen);
    // Triggers the entry in the window's bar, not the one in the screen's own menu; the counter
    // shows that the click is passed on to the screen's action.
    w->hauptmenuebar->actions().first()->menu()->actions().first()->trigger();
    EXPECT_EQ(gespeichert, 1);
    // Unmerging restores the full main menu.
    w->hauptmenuemerge(&screen, false);
    EXPECT_EQ(w->mergedmenue, nullptr);
    EXPECT_EQ(leistenBild(w->hauptmenuebar), klassisch);

    // Back to a font the menu font carries: the classic menu returns.
    oSetups->Layout.FontSize = menueSchrift;
    w->InitHauptMenue();
    EXPECT_TRUE(w->hauptmenue_);
    EXPECT_EQ(w->hauptmenuebar, nullptr);
}

TEST_F(HauptWinSeiten, TheScreenReaderSettingSwitchesOwnerDrawingOff)
{
    EXPECT_TRUE(w->hauptmenue_->property(qdui::OwnerDrawEigenschaft).toBool());
    EXPECT_NE(w->hauptmenue_->style(), QApplication::style());
    // The setting is read when the menu is built, so InitHauptMenue has to run before the property
    // and the style change.
    oSetups->Layout.Blinde = true;
    w->InitHauptMenue();
    EXPECT_FALSE(w->hauptmenue_->property(qdui::OwnerDrawEigenschaft).toBool());
    EXPECT_EQ(w->hauptmenue_->style(), QApplication::style());
    // Put back so that the setting does not stay on after this test.
    oSetups->Layout.Blinde = false;
}

TEST_F(HauptWinSeiten, TheStartPageItemRunsBackToTheStartPage)
{
    QWidget seite;
    // Showing another page is what enables the start-page item; on the start page itself it is
    // disabled.
    w->setVisibleP(&seite, true);
    ASSERT_TRUE(w->hauptmenuitemstartseiteenabled());
    w->hauptmenuitemstartseite_->trigger();
    EXPECT_TRUE(w->isVisibleP(w->startseite));
    EXPECT_FALSE(w->isVisibleP(&seite));
    EXPECT_FALSE(w->hauptmenuitemstartseiteenabled());
}

// ---------------------------------------------------------------- tool bars

TEST_F(HauptWinSeiten, KindDataOfTheThreeCaptions)
{
    // Three different colours, so a mix-up of kinds shows in the result.
    oSetups->colorListviewKarten_gc = 0x0000FF;
    oSetups->colorListViewEtiketten_gc = 0x00FF00;
    oSetups->colorListViewEmail_gc = 0xFF0000;
    // One row per case: caption and two flags go in, colour and kind number are expected. The grey
    // flag alone replaces the kind's colour, but together with the selected flag the kind keeps
    // its own, as the last row shows.
    struct Fall
    {
        const char *caption;
        bool grau, selektiert;
        uint32_t farbe;
        int art;
    } faelle[] = {
        {"Karten", false, false, 0x0000FF, 0},  {"Etiketten", false, false, 0x00FF00, 1},
        {"E-Mail", false, false, 0xFF0000, 2},  {"Karten", true, false, 12632256, 0},
        {"Etiketten", true, true, 0x00FF00, 1},
    };
    w->ImageListHaupt.setGroesse(70, 70);
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.caption);
        // The starting values 1 and -1 occur in no expected result, so an output that was left
        // unset is noticed.
        uint32_t farbe = 1;
        QImage icon;
        int32_t art = -1;
        w->ToolbarArtDaten(QString::fromUtf8(f.caption), farbe, icon, art, f.grau, f.selektiert);
        EXPECT_EQ(farbe, f.farbe);
        EXPECT_EQ(art, f.art);
        EXPECT_FALSE(sichtbarerTeil(icon).isEmpty());
    }
    // The smaller icon below 70 pixels.
    uint32_t farbe = 0;
    QImage gross, klein;
    int32_t art = 0;
    w->ToolbarArtDaten("Karten", farbe, gross, art, false, false);
    // The list size decides the icon size: the call at 70 gives the larger icon, the one at 60 the
    // smaller.
    w->ImageListHaupt.setGroesse(60, 60);
    w->ToolbarArtDaten("Karten", farbe, klein, art, false, false);
    EXPECT_LT(klein.width(), gross.width());
}

TEST_F(HauptWinSeiten, ButtonPicturesFillSizeAndPlace)
{
    // Works on a local list, so the window's own picture lists are not involved. An index of -1
    // appends a picture, while an index of 0 or more names the entry to replace.
    TToolbarBilder liste;
    liste.setGroesse(70, 70);
    const uint32_t rot = 0x0000C0; // $BBGGRR
    const QImage icon;
    // Hot and active: the colour itself; otherwise the colour lightened.
    w->ZeichneToolbarBild(nullptr, liste, true, "Karten", rot, icon, false, true, -1, true, true);
    w->ZeichneToolbarBild(nullptr, liste, false, "Karten", rot, icon, false, true, -1, true, true);
    ASSERT_EQ(liste.bilder().size(), 2);
    EXPECT_EQ(liste.bilder()[0].size(), QSize(70, 70));
    // Pixel (2, 2) is read as a sample of the tile's background.
    EXPECT_EQ(QColor(liste.bilder()[0].pixel(2, 2)), ToGrafik::ZuQColor(rot));
    EXPECT_EQ(QColor(liste.bilder()[1].pixel(2, 2)),
              ToGrafik::ZuQColor(ToGrafik::GetColorProzent_gc(rot, 50)));
    // Replacing an entry keeps the count; a target takes the list height plus 10 units.
    w->ZeichneToolbarBild(nullptr, liste, true, "Karten", rot, icon, false, false, 1, true, true);
    ASSERT_EQ(liste.bilder().size(), 2);
    EXPECT_EQ(liste.bilder()[1].pixel(2, 2), liste.bilder()[0].pixel(2, 2));
    // Starts one pixel high on purpose: the call has to give the target its new height while
    // keeping the width of 120. With a target passed in, the list does not grow.
    QImage ziel(120, 1, QImage::Format_ARGB32);
    w->ZeichneToolbarBild(&ziel, liste, false, "Karten", rot, icon, true, false, -1, false, true);
    EXPECT_EQ(ziel.size(), QSize(120, 70 + w->Wert2ScreenX(10, false, eFontFaktorNo)));
    EXPECT_EQ(liste.bilder().size(), 2);
}

// The longest kind's caption stays whole on every tile picture, the larger hover one too: no
// caption pixel reaches the picture's right edge.
TEST_F(HauptWinSeiten, TileCaptionsStayWholeOnNormalAndHoverPictures)
{
    const uint32_t blau = 0xC00000; // $BBGGRR
    for (const int kante : {56, 60, 64, 70}) {
        for (const bool hot : {false, true}) {
            TToolbarBilder liste;
            liste.setGroesse(kante, kante);
            w->ZeichneToolbarBild(nullptr, liste, hot, "Etiketten", blau, QImage(), false, true, -1,
                                  true, true);
            ASSERT_EQ(liste.bilder().size(), 1);
            const QImage &b = liste.bilder()[0];
            // Finds the rightmost light pixel in the lower half, taken as the caption's right end.
            // The limit of 200 must lie above the lightness of the blue background, the lightened
            // one included; otherwise the background itself would count and reach the edge.
            int rechts = -1;
            for (int y = b.height() / 2; y < b.height(); ++y)
                for (int x = 0; x < b.width(); ++x)
                    if (QColor(b.pixel(x, y)).lightness() > 200)
                        rechts = std::max(rechts, x);
            // A caption must have been found at all; with no light pixel the value stays at -1 and
            // would pass the next check.
            EXPECT_GT(rechts, 8) << kante << (hot ? " hot" : "");
            // On a picture 70 wide the last caption column may be 66, which leaves columns 67 to
            // 69 free. A caption cut off at the edge would reach into them.
            EXPECT_LT(rechts, b.width() - 3) << kante << (hot ? " hot" : "");
        }
    }
}

TEST_F(HauptWinSeiten, MainToolBarIsBuiltAndRebuiltOnlyWhenChanged)
{
    w->ImageListHaupt.setGroesse(70, 70);
    w->ImageListHauptHot.setGroesse(70, 70);
    w->ErstelleToolbar(w->ToolBarHaupt_, w->ImageListHaupt, w->ImageListHauptHot);
    EXPECT_EQ(w->ImageListHaupt.bilder().size(), 3);
    EXPECT_EQ(w->ImageListHauptHot.bilder().size(), 3);
    EXPECT_FALSE(w->btnHauptKarten_->icon().isNull());
    // The closed strip is as wide as one picture plus five scaled units.
    EXPECT_EQ(w->ToolBarHaupt_->width(), w->Wert2ScreenX(5, false, eFontFaktorNo) + 70);
    EXPECT_TRUE(w->ToolBarHaupt_->isEnabled());

    QStringList spur;
    qdbase::setSQLMonitorSink([&](const QString &s) { spur << s; });
    // The first argument is a caption or null, the second says whether something changed. Null
    // with false does nothing, null with true rebuilds at once and clears toolbarchanged, and a
    // caption with true just sets toolbarchanged.
    w->AktualisiereToolbarHaupt(nullptr, false);
    EXPECT_FALSE(spur.contains("THauptWin.ErstelleToolbar in"));
    w->AktualisiereToolbarHaupt(nullptr, true);
    EXPECT_TRUE(spur.contains("THauptWin.ErstelleToolbar in"));
    EXPECT_FALSE(w->toolbarchanged);
    // With a caption the change is only noted.
    spur.clear();
    const QString c = "Karten";
    w->AktualisiereToolbarHaupt(&c, true);
    EXPECT_FALSE(spur.contains("THauptWin.ErstelleToolbar in"));
    EXPECT_TRUE(w->toolbarchanged);
    qdbase::setSQLMonitorSink({});
}

// Building the bar fixes the colours but postpones the drawing until an icon is first asked for a
// picture. The trace line of ZeichneToolbar serves as the counter of drawings.
TEST_F(HauptWinSeiten, MainToolBarPicturesAreDrawnWhenFirstShownAsTheyWereWhenBuilt)
{
    oSetups->colorListviewKarten_gc = 0x0000C0;
    w->ImageListHaupt.setGroesse(70, 70);
    w->ImageListHauptHot.setGroesse(70, 70);
    QStringList spur;
    qdbase::setSQLMonitorSink([&](const QString &s) { spur << s; });
    w->ErstelleToolbar(w->ToolBarHaupt_, w->ImageListHaupt, w->ImageListHauptHot);
    // Built, not drawn: the strip starts closed.
    EXPECT_FALSE(w->ImageListHaupt.gezeichnet());
    // Has to be asked before the first pixmap request below, since that request is what draws the
    // pictures.
    EXPECT_FALSE(w->ImageListHauptHot.gezeichnet());
    EXPECT_FALSE(w->btnHauptKarten_->icon().isNull());
    EXPECT_FALSE(spur.contains("THauptWin.ZeichneToolbar"));
    // A colour changed later does not reach pictures built before it.
    oSetups->colorListviewKarten_gc = 0x00C000;
    // The first request draws the pictures, and the Active request after it uses the same drawing,
    // so the count stays at 1 for both the normal and the hot list.
    const QImage normal = w->btnHauptKarten_->icon().pixmap(QSize(70, 70), QIcon::Normal).toImage();
    const QImage hot = w->btnHauptKarten_->icon().pixmap(QSize(70, 70), QIcon::Active).toImage();
    EXPECT_EQ(spur.count("THauptWin.ZeichneToolbar"), 1);
    ASSERT_EQ(w->ImageListHaupt.bilder().size(), 3);
    ASSERT_EQ(w->ImageListHauptHot.bilder().size(), 3);
    EXPECT_EQ(spur.count("THauptWin.ZeichneToolbar"), 1);
    // QImage comparison also depends on the pixel format, so both sides are converted to the same
    // one first.
    EXPECT_EQ(normal.convertToFormat(QImage::Format_ARGB32),
              w->ImageListHaupt.bilder()[0].convertToFormat(QImage::Format_ARGB32));
    // The colour from the time of building is expected, not the 0x00C000 set afterwards.
    EXPECT_EQ(QColor(hot.pixel(2, 2)), ToGrafik::ZuQColor(0x0000C0));
    qdbase::setSQLMonitorSink({});
}

TEST_F(HauptWinSeiten, LabelListToolBarIsGreyWhileInactive)
{
    oSetups->colorListviewKarten_gc = 0x0000C0;
    QToolBar bar;
    QWidget seite;
    // Points the window at a local widget; it must be set back to null before the test ends,
    // because the window outlives that widget.
    w->panellistview = &seite;
    w->ImageListHauptLV.setGroesse(60, 60);
    w->ImageListHauptHotLV.setGroesse(60, 60);
    const int W5 = w->Wert2ScreenX(5, false, eFontFaktorNo);
    w->ErstelleToolbarListview(&bar, w->ImageListHauptLV, w->ImageListHauptHotLV, false);
    ASSERT_EQ(w->ImageListHauptLV.bilder().size(), 3);
    ASSERT_EQ(w->ImageListHauptHotLV.bilder().size(), 3);
    // Inactive: grey, lightened, for every kind.
    const QColor grau = ToGrafik::ZuQColor(ToGrafik::GetColorProzent_gc(8421504, 50));
    // Karten has a colour of its own here, yet its inactive picture has to be the same lightened
    // grey as the other two.
    for (const QImage &b : w->ImageListHauptLV.bilder())
        EXPECT_EQ(QColor(b.pixel(2, 2)), grau);
    EXPECT_EQ(bar.width(), W5 + 3 * 60);
    // Three pictures of 60 make 180, to which come 25 scaled units and a fixed 15. If scaling
    // changes nothing, the page is 220 wide and the bar 185.
    EXPECT_EQ(seite.width(), 3 * 60 + w->Wert2ScreenX(25, false, eFontFaktorNo) + 15);
    // Active: the kind's own colour on the hot picture.
    w->ErstelleToolbarListview(&bar, w->ImageListHauptLV, w->ImageListHauptHotLV, true);
    EXPECT_EQ(QColor(w->ImageListHauptHotLV.bilder()[0].pixel(2, 2)), ToGrafik::ZuQColor(0x0000C0));
    w->panellistview = nullptr;
}

TEST_F(HauptWinSeiten, ADpiChangeRebuildsTheToolBarsFromTheNewPictureSize)
{
    // The window is the parent of the bar and deletes it, so the test does not.
    auto *liste = new QToolBar(w.get());
    w->ToolBarListview = liste;
    w->ImageListHauptLV.setGroesse(80, 80);
    QStringList spur;
    qdbase::setSQLMonitorSink([&](const QString &s) { spur << s; });
    // Taken before the call, because the window is one pixel wider right after it while the
    // follow-up timer is still waiting.
    const int breite = w->width();
    w->DoFormAfterMonitorDpiChanged(w.get(), 96, 144);
    EXPECT_TRUE(w->Form_dpiwurdegesetzt);
    EXPECT_TRUE(spur.contains("THauptWin.ErstelleToolbar in"));
    EXPECT_EQ(liste->width(), w->Wert2ScreenX(5, false, eFontFaktorNo) + 3 * 80);
    EXPECT_EQ(liste->iconSize(), QSize(80, 80));
    EXPECT_EQ(w->width(), breite + 1);
    EXPECT_TRUE(w->TimerAfterMonitorDpiChanged->isActive());
    // The timer needs a running event loop to fire; its trace line ending in "out" then shows that
    // the handler ran through to its end.
    warteBis([&] { return !w->TimerAfterMonitorDpiChanged->isActive(); });
    EXPECT_FALSE(w->TimerAfterMonitorDpiChanged->isActive());
    EXPECT_TRUE(spur.contains("THauptWin.TimerAfterMonitorDpiChangedTimer out"));
    qdbase::setSQLMonitorSink({});
}

// ---------------------------------------------------------------- messages and keys

TEST_F(HauptWinSeiten, PostedCommandsPassTheClickGuard)
{
    namespace qm = qdplatform::qdmsg;
    // Two requests for the editor in quick succession open it once.
    w->WndMessage(qm::Maskeneditor, 0, 0);
    w->WndMessage(qm::Maskeneditor, 0, 1);
    // The recorded editor does not embed itself: the start page comes back (hideall).
    const QStringList einmal = {"SchliesseSeiten", "Maskeneditor 1 0", "SchliesseSeiten"};
    EXPECT_EQ(p, einmal);
    // A new label is held off as well while the guard runs.
    w->WndMessage(qm::LabelNeu, 0, 0);
    EXPECT_EQ(p, einmal);
    // The print request of the selection screen is the user's own click there: it opens the
    // page at once; a second one in quick succession does not.
    w->WndMessage(qm::DruckeSeite, 0, 0);
    w->WndMessage(qm::DruckeSeite, 0, 0);
    EXPECT_EQ(p, einmal + QStringList{"Druckseite"});
    // Stopping timertoolbar ends the guard at once, without waiting for its 500 ms; the next print
    // request then opens the page again.
    w->timertoolbar->stop();
    w->WndMessage(qm::DruckeSeite, 0, 0);
    EXPECT_EQ(p, einmal + QStringList({"Druckseite", "Druckseite"}));
}

TEST_F(HauptWinSeiten, KeysGoToTheUpdatePageThenToTheEditor)
{
    // Built once and sent several times; the service object logs the key code as a number, and
    // Key_A is 65.
    QKeyEvent runter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent hoch(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // Without an editor only the update page sees the key.
    QCoreApplication::sendEvent(w.get(), &runter);
    EXPECT_EQ(p, QStringList{"UpdateSeite 65 1"});
    p.clear();
    // From here the window holds an editor, so one press leads to three entries: the update page,
    // FormKeyDown, then FormKeyPress with the text. A release leads to two, since it has no text
    // step.
    w->LabelMaskeneditorCtrl = std::make_unique<TEditorTasten>(p);
    QCoreApplication::sendEvent(w.get(), &runter);
    QCoreApplication::sendEvent(w.get(), &hoch);
    EXPECT_EQ(p, (QStringList{"UpdateSeite 65 1", "Editor down 65", "Editor press a",
                              "UpdateSeite 65 0", "Editor up 65"}));
    // A key the update page used goes no further.
    p.clear();
    // The recorder now claims each key, so neither press nor release may reach the editor,
    // although it is still in place.
    rek->updateSeiteNimmt = true;
    QCoreApplication::sendEvent(w.get(), &runter);
    QCoreApplication::sendEvent(w.get(), &hoch);
    EXPECT_EQ(p, (QStringList{"UpdateSeite 65 1", "UpdateSeite 65 0"}));
    // Removes the editor and its panel while the window and the list are still alive.
    w->LabelMaskeneditorCtrl.reset();
}

// Sends enter, leave and a release to both link labels. The left-button release alone opens the
// page; no press is sent before it.
TEST_F(HauptWinSeiten, StatusBarLinksUnderlineAndOpenTheirPages)
{
    for (QLabel *l : {w->lhersteller, w->Label2}) {
        QEvent rein(QEvent::Enter);
        QCoreApplication::sendEvent(l, &rein);
        EXPECT_TRUE(l->font().underline());
        QEvent raus(QEvent::Leave);
        QCoreApplication::sendEvent(l, &raus);
        EXPECT_FALSE(l->font().underline());
        QMouseEvent klick(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(l, &klick);
    }
    // One entry per label: hovering opens nothing, and each click opens one page. The two
    // addresses must differ, so a label wired to the other's page is noticed.
    ASSERT_EQ(p.size(), 2);
    EXPECT_TRUE(p[0].startsWith("Web https://"));
    EXPECT_TRUE(p[1].startsWith("Web https://"));
    EXPECT_NE(p[0], p[1]);
}

} // namespace

} // namespace hauptwin_seiten_test
