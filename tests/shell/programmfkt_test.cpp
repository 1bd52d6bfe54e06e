/*
 * Tests of the reindex progress messages, the start screen, the calls other code makes to the main
 * window, and the freezing and measuring of windows. Most results are watched through messages: a
 * plain widget or a message handler records what arrives. Progress messages arrive during the call
 * itself, whereas broadcasts to all forms are posted and count only after sendPostedEvents.
 * Several tests touch process-wide state, such as the global start controller, the progress text
 * and the trace sink, so each puts back what it changed. Tests that build a main window do so
 * between startSetups and stopSetups, in an inner block that destroys the window first.
 */
#include "base/BaseHooks.h"
#include "data/oSetups.h"
#include "platform/codepage.h"
#include "platform/windowmessages.h"
#include "shell/HauptWin.h"
#include "base/ProgrammFkt.h"
#include "shell/StartWin.h"
#include "ui/ScreenSS.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace programmfkt_test {

namespace qm = qdplatform::qdmsg;

namespace {

// A form that records the progress messages it receives.
class Empfaenger : public QWidget
{
public:
    struct Meldung
    {
        qintptr wParam;
        qintptr lParam;
        // Filled only for wParam 1, where lParam is a pointer; for the other messages lParam is a
        // plain number and this stays empty.
        QString text;
    };
    std::vector<Meldung> got;

protected:
    // Window messages end here: each is reported as handled and none reaches QWidget, but only
    // Fortschritt is recorded.
    bool event(QEvent *e) override
    {
        if (e->type() == qdplatform::WindowMessageEvent::eventType()) {
            auto *m = static_cast<qdplatform::WindowMessageEvent *>(e);
            if (m->msg == qm::Fortschritt) {
                QString text;
                if (m->wParam == 1) {
                    // lParam points to a length byte followed by that many ANSI characters, so "
                    // Indexaufbau Datei: PREFIX " starts with 27. It is converted at once because
                    // the sender empties this text when the run ends, and a stored pointer would
                    // then no longer lead to it.
                    const auto *p = reinterpret_cast<const unsigned char *>(m->lParam);
                    text = qdplatform::ansiToUnicode(reinterpret_cast<const char *>(p + 1), p[0]);
                }
                got.push_back({m->wParam, m->lParam, text});
            }
            return true;
        }
        return QWidget::event(e);
    }
};

TEST(ReindexFortschritt, ARebuildOf25000RecordsSendsItsEvents)
{
    Empfaenger e;
    // The second argument is the phase, and it arrives as a wParam one higher: 0 (start) as 1, 1
    // (record) as 2, 2 (end) as 3. No event loop runs in this test, so the messages must be
    // delivered inside the calls.
    ReindexFortschritt("QSOTABELLE", 0, 0, 0);
    for (int32_t nr = 1; nr <= 25000; ++nr)
        ReindexFortschritt("QSOTABELLE", 1, 0, nr);
    ReindexFortschritt("QSOTABELLE", 2, 0, 0);
    ReindexFortschritt("QSOTABELLE", 7, 0, 0); // other phases do nothing

    // Start, records 1 to 499, each thousand up to 25000, end.
    ASSERT_EQ(e.got.size(), 1u + 499u + 25u + 1u);
    EXPECT_EQ(e.got.front().wParam, 1);
    EXPECT_EQ(e.got.front().text, QStringLiteral(" Indexaufbau Datei: QSOTABELLE "));
    std::vector<qintptr> positionen;
    for (const auto &m : e.got)
        if (m.wParam == 2)
            positionen.push_back(m.lParam);
    EXPECT_EQ(positionen[0], 1);
    EXPECT_EQ(positionen[498], 499);
    // Index 498 holds record 499, the last one sent singly; from index 499 on there is one entry
    // per thousand, so record n * 1000 sits at 499 + n - 1.
    EXPECT_EQ(positionen[499], 1000);
    // Record 15000 shows as position 5000.
    EXPECT_EQ(positionen[499 + 14], 5000);
    // Record 25000 also shows as 5000: positions start over every 10000 records, which fits the
    // start screen's bar with its maximum of 10000.
    EXPECT_EQ(positionen.back(), 5000);
    EXPECT_EQ(e.got.back().wParam, 3);
    EXPECT_EQ(e.got.back().lParam, 0);
    // After the end the shared text is a single zero byte, a length of 0 with no characters.
    EXPECT_EQ(ReindexFortschrittText(), QByteArray(1, '\0'));
}

TEST(ReindexFortschritt, LongNamesAreCut)
{
    Empfaenger e;
    const QByteArray name50 = QByteArray("ABCDEFGHIJ").repeated(5);
    ReindexFortschritt(name50, 0, 0, 0);
    ASSERT_EQ(e.got.size(), 1u);
    // The fixed part has 20 characters, the name is cut from 50 to 40 and a closing blank follows:
    // 20 + 40 + 1 = 61.
    EXPECT_EQ(e.got[0].text, QStringLiteral(" Indexaufbau Datei: ") +
                                 QString::fromLatin1(name50.left(40)) + QLatin1Char(' '));
    // The text stays within 61 characters, its length byte first.
    EXPECT_EQ(uint8_t(ReindexFortschrittText()[0]), 61);
    // One length byte plus 61 characters.
    EXPECT_EQ(ReindexFortschrittText().size(), 62);
    // Ends the run, which empties the shared text again, so the next test doesn't start with this
    // one's.
    ReindexFortschritt(name50, 2, 0, 0);
}

TEST(ReindexFortschritt, TheStartScreenShowsTheProgress)
{
    TStartWinCtrl ctrl;
    ctrl.Init(nullptr, nullptr);
    ASSERT_TRUE(ctrl.Execute());
    TStartWinForm *f = ctrl.StartWinForm;
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->progress->isHidden());
    // The start message alone writes the line, shows the hidden bar and sets its range and value;
    // no call to the controller is needed.
    ReindexFortschritt("PREFIX", 0, 0, 0);
    EXPECT_EQ(f->Zeile1->text(), QStringLiteral(" Indexaufbau Datei: PREFIX "));
    EXPECT_FALSE(f->progress->isHidden());
    EXPECT_EQ(f->progress->maximum(), 10000);
    EXPECT_EQ(f->progress->value(), 0);
    // Sent straight to the form with wParam 2, the message a record causes, so the position can be
    // chosen freely.
    qdplatform::sendMessage(f, qm::Fortschritt, 2, 5000);
    EXPECT_EQ(f->progress->value(), 5000);
    ReindexFortschritt("PREFIX", 2, 0, 0);
}

TEST(StartWin, DisplayUpdatesAndCallsAfterTheEnd)
{
    // Held by pointer so that the test can destroy the controller midway and then look at what
    // became of the form.
    std::unique_ptr<TStartWinCtrl> ctrl = std::make_unique<TStartWinCtrl>();
    ctrl->Init(nullptr, nullptr);
    ctrl->Execute();
    TStartWinForm *f = ctrl->StartWinForm;
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->size(), QSize(499, 300));
    EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(f->TimerEnde->isActive());

    ctrl->UpdateAnzeige("Öffne Datenbanken...", 0, 0);
    EXPECT_EQ(f->Zeile1->text(), QStringLiteral("Öffne Datenbanken..."));
    // Nothing given: nothing changes.
    ctrl->UpdateAnzeige(QByteArray(), 0, 0);
    EXPECT_EQ(f->Zeile1->text(), QStringLiteral("Öffne Datenbanken..."));
    EXPECT_TRUE(f->progress->isHidden());
    // The third argument is the maximum and the second the position. A maximum above zero brings
    // up the bar, and an empty text leaves the line as it is.
    ctrl->UpdateAnzeige(QByteArray(), 0, 40);
    EXPECT_FALSE(f->progress->isHidden());
    EXPECT_EQ(f->progress->maximum(), 40);
    ctrl->UpdateAnzeige(QByteArray(), 10, 0);
    EXPECT_EQ(f->progress->value(), 10);
    // A fresh record empties the status line.
    ctrl->UpdateDaten();
    EXPECT_TRUE(f->Zeile1->text().isEmpty());

    // The end timer only switches itself off; the screen stays.
    QMetaObject::invokeMethod(f->TimerEnde, "timeout");
    EXPECT_FALSE(f->TimerEnde->isActive());
    EXPECT_TRUE(f->isVisible());

    // While closing, every call does nothing.
    ctrl->closeverlangt = true;
    ctrl->UpdateAnzeige("spät", 0, 0);
    EXPECT_TRUE(f->Zeile1->text().isEmpty());
    ctrl->closeverlangt = false;
    // QPointer turns null when its object is destroyed, so this shows that the controller takes
    // its form with it.
    QPointer<TStartWinForm> weg = f;
    ctrl.reset();
    EXPECT_TRUE(weg.isNull());
}

// The title picture is drawn beside the start; the screen's first paint already shows it,
// and a screen that never painted ends its drawing cleanly.
TEST(StartWin, TheTitlePictureIsInPlaceAtTheFirstPaint)
{
    // Drawn for 499 x 300, the size of the start form, so it can be compared pixel by pixel with
    // what the form shows.
    const QImage soll = TStartWinForm::titelBild(QSize(499, 300));
    {
        TStartWinCtrl ctrl;
        ctrl.Init(nullptr, nullptr);
        ASSERT_TRUE(ctrl.Execute());
        TStartWinForm *f = ctrl.StartWinForm;
        ASSERT_TRUE(f);
        // grab() paints the form at once, without an event loop. It must come before the pixmap
        // checks, which rely on that first paint having put the picture in place.
        const QImage bild = f->grab().toImage();
        ASSERT_FALSE(f->ImageQD6de->pixmap().isNull());
        // QImage treats images of different formats as unequal, hence the conversion before the
        // comparison.
        EXPECT_EQ(f->ImageQD6de->pixmap().toImage().convertToFormat(soll.format()), soll);
        // The painted window shows the picture.
        EXPECT_EQ(QColor(bild.pixel(0, 0)), QColor(soll.pixel(0, 0)));
    }
    {
        // Nothing is asserted here: the check is that the controller's destruction at the end of
        // the block returns although no paint was forced.
        TStartWinCtrl ohneBild;
        ohneBild.Init(nullptr, nullptr);
        ohneBild.Execute();
    }
}

TEST(StartWin, TheMainWindowTimerFreesTheControllerAndTellsAllForms)
{
    qddata::startSetups();
    {
        THauptWin w;
        // The global owns this controller until the main window's timer handler deletes it and
        // sets the global to null; the test must not delete it itself.
        oStartWinCtrl = new TStartWinCtrl;
        oStartWinCtrl->Init(nullptr, &w);
        oStartWinCtrl->Execute();
        QPointer<TStartWinForm> form = oStartWinCtrl->StartWinForm;
        Empfaenger e;
        int zu = 0;
        qdplatform::MessageHandler h(&e, [&](int msg, qintptr, qintptr) {
            zu += msg == qm::StartfensterZu;
            return 0;
        });
        // Fires the timer by name instead of waiting for its interval.
        QMetaObject::invokeMethod(w.startfenstertimer, "timeout");
        EXPECT_EQ(oStartWinCtrl, nullptr);
        EXPECT_TRUE(form.isNull());
        // The broadcast is only queued so far; without this call zu would still be 0.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(zu, 1);
    }
    qddata::stopSetups();
}

// ---------------------------------------------------------------- program facade

TEST(ProgrammFkt, WithoutMainWindowTheFacadeDoesNothing)
{
    // Precondition for all that follows: a main window left over from another test would make
    // these calls act on it.
    ASSERT_EQ(HauptWin, nullptr);
    EXPECT_EQ(TProgrammFkt::GetHauptSkalForm(), nullptr);
    EXPECT_EQ(TProgrammFkt::HauptwinSendMessage(qm::Startseite, 0, 0), 0);
    TProgrammFkt::HauptwinPostMessage(qm::Startseite, 0, 0);
    TProgrammFkt::SetSichtbarInHauptwin(nullptr, true);
    TProgrammFkt::hauptmenuemerge(nullptr, false);
    EXPECT_FALSE(TProgrammFkt::SQLMonitorGetSetAnzeige(true));
    EXPECT_EQ(TProgrammFkt::GetHauptmenueBounds(), QRect(0, 0, 0, 0));
    EXPECT_EQ(TProgrammFkt::GetHauptTitleBarBounds(), QRect(0, 0, 0, 0));
}

// The owner-bound services act only on the main window they are given; any other owner
// gets the answer of a screen without main window.
TEST(ProgrammFkt, OwnerBoundServicesActOnlyOnTheMainWindow)
{
    // Stands in for the main window's services and notes the help contexts asked for. The list
    // belongs to the test, and its pointer must be set before the first Hilfe call.
    struct HilfeMerker : THauptWinDienste
    {
        QList<int32_t> *kontexte = nullptr;
        void Hilfe(THauptWin &, int32_t kontext) override { kontexte->append(kontext); }
    };
    qddata::startSetups();
    {
        // Declared before the services and the window, so it outlives both holders of its address.
        QList<int32_t> kontexte;
        auto dienste = std::make_unique<HilfeMerker>();
        dienste->kontexte = &kontexte;
        THauptWin w(std::move(dienste));
        QWidget anderes;
        QWidget seite;

        EXPECT_TRUE(TProgrammFkt::HauptwinHilfe(&w, 300010000));
        EXPECT_FALSE(TProgrammFkt::HauptwinHilfe(&anderes, 1));
        EXPECT_FALSE(TProgrammFkt::HauptwinHilfe(nullptr, 2));
        // Only the call with the right owner got through; contexts 1 and 2 were dropped, not
        // passed on.
        EXPECT_EQ(kontexte, (QList<int32_t>{300010000}));

        ASSERT_NE(w.pUntergrund, nullptr);
        EXPECT_EQ(TProgrammFkt::HauptwinUntergrund(&w), w.pUntergrund);
        EXPECT_EQ(TProgrammFkt::HauptwinUntergrund(&anderes), nullptr);

        // False even for the right owner, because this page was never put into the window.
        EXPECT_FALSE(TProgrammFkt::HauptwinZeigt(&w, &seite));
        EXPECT_FALSE(TProgrammFkt::HauptwinZeigt(&anderes, &seite));
        EXPECT_TRUE(TProgrammFkt::HauptwinSeiteFreimachen(&anderes));

        // Closing without question is asked of another widget: the main window keeps both.
        TProgrammFkt::HauptwinSchliesseOhneFrage(&anderes);
        EXPECT_FALSE(w.keineCloseFrage);
        EXPECT_FALSE(w.keinAutoBackup);
        TProgrammFkt::HauptwinSchliesseOhneFrage(&w);
        EXPECT_TRUE(w.keineCloseFrage);
        EXPECT_TRUE(w.keinAutoBackup);
        // Discards whatever is still queued for the window, so none of it is handled later.
        QCoreApplication::removePostedEvents(&w);
    }
    qddata::stopSetups();
}

// The notice of a missing function is recorded through the base seam the shell forwards.
TEST(ProgrammFkt, MissingFunctionNoticeNamesTheFunction)
{
    QStringList texte;
    auto s = TProgrammFkt::Hinweis().scoped([&](const QString &t) { texte << t; });
    THauptWinDienste::nichtVerfuegbar(QStringLiteral("Kartentyp auswählen"));
    EXPECT_EQ(texte, QStringList{QStringLiteral(
                         "„Kartentyp auswählen“ ist in dieser Version noch nicht verfügbar.")});
}

TEST(ProgrammFkt, MessagesWithATextReachEveryForm)
{
    Empfaenger a, b;
    QStringList texte;
    auto merke = [&](int msg, qintptr, qintptr l) {
        // StartfensterZu serves here merely as a message number. lParam carries the address of a
        // UTF-16 text, read up to its terminating zero because no length comes with it.
        if (msg == qm::StartfensterZu)
            texte << QString::fromUtf16(reinterpret_cast<const char16_t *>(l));
        return 0;
    };
    qdplatform::MessageHandler ha(&a, merke), hb(&b, merke);
    {
        const QString kurz = QStringLiteral("Hallo");
        TProgrammFkt::MeldunganAlle(qm::StartfensterZu, 0, 0, kurz);
    }
    // The text lives with the messages after the caller's copy is gone.
    QCoreApplication::sendPostedEvents();
    // One entry from each form, so both received the same text.
    EXPECT_EQ(texte, (QStringList{"Hallo", "Hallo"}));
}

// ---------------------------------------------------------------- screen service

TEST(ScreenSS, OneUpdateFreezeAtATime)
{
    TScreenSS s;
    QStringList spur;
    qdbase::setSQLMonitorSink([&](const QString &t) { spur << t; });
    QWidget fenster;
    EXPECT_TRUE(s.LockHauptWin(QStringLiteral("A")));
    // While one freeze is held, a second is refused, whether it is for the main window or for a
    // form.
    EXPECT_FALSE(s.LockHauptWin(QStringLiteral("B")));
    EXPECT_FALSE(s.LockForm(&fenster, QStringLiteral("C")));
    EXPECT_TRUE(s.hauptwinlocked);
    s.UnlockHauptwin(QStringLiteral("A"));
    EXPECT_FALSE(s.hauptwinlocked);

    // Without a window the lock answers true and leaves nothing frozen.
    EXPECT_TRUE(s.LockForm(nullptr, QStringLiteral("D")));
    EXPECT_FALSE(s.hauptwinlocked);
    EXPECT_TRUE(s.LockForm(&fenster, QStringLiteral("E")));
    EXPECT_FALSE(fenster.updatesEnabled());
    // The same call that releases the main window also ends a form's freeze and turns its updates
    // back on.
    s.UnlockHauptwin(QStringLiteral("E"));
    EXPECT_TRUE(fenster.updatesEnabled());
    // The sink holds a reference to the local list and must be removed before the list goes out of
    // scope.
    qdbase::setSQLMonitorSink({});
    EXPECT_TRUE(spur.contains(QStringLiteral("TScreenSS.UnLockHauptwin A ")));
    // The filter looks for a substring, but the release trace has "Un" right after the dot and
    // doesn't match. The count of 1 therefore means that only the first of the two tries under A
    // and B to freeze the main window left a trace with A.
    EXPECT_TRUE(spur.filter(QStringLiteral("TScreenSS.LockHauptwin A ")).size() == 1);
}

TEST(ScreenSS, WindowLocksAndTheirTraces)
{
    TScreenSS s;
    QStringList spur;
    qdbase::setSQLMonitorSink([&](const QString &t) { spur << t; });
    QWidget fenster;
    // Unlike LockForm, which answers true without a window, this one answers false.
    EXPECT_FALSE(s.Lockwindow(nullptr, QStringLiteral("X")));
    EXPECT_TRUE(s.Lockwindow(&fenster, QStringLiteral("X")));
    EXPECT_FALSE(fenster.updatesEnabled());
    s.Unlockwindow(&fenster, QStringLiteral("X"));
    EXPECT_TRUE(fenster.updatesEnabled());
    s.Lockwindow(&fenster, QStringLiteral("TqvBrow.AnpassungPanels"));
    s.Unlockwindow(&fenster, QStringLiteral("TqvBrow.AnpassungPanels"));
    qdbase::setSQLMonitorSink({});
    // The whole list is compared, so it also shows what leaves no trace: the try without a window,
    // and the lock and release under TqvBrow.AnpassungPanels.
    EXPECT_EQ(spur, (QStringList{"TScreenSS.Lockwindow X", "TScreenSS.unLockwindow X"}));
}

TEST(ScreenSS, BoundsOfControls)
{
    QWidget parent;
    QWidget c(&parent);
    c.setGeometry(10, 20, 30, 40);
    TCBounds b;
    TScreenSS::InitCBounds(&c, b);
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.height, 40);
    // Only the width changes; the other three values go back as they were read, which gives 10,
    // 20, 99, 40.
    b.width = 99;
    TScreenSS::SetCBounds(&c, b);
    EXPECT_EQ(c.geometry(), QRect(10, 20, 99, 40));
    b = TCBounds{1, 2, 3, 4};
    TScreenSS::SetCBounds(&c, b);
    EXPECT_EQ(c.geometry(), QRect(1, 2, 3, 4));

    // All-zero bounds without a form: 100 x 100 at the desktop's corner.
    auto d = TScreenSS::Desktop().scoped([] { return QRect(0, 0, 1280, 1024); });
    TCBounds leer;
    TScreenSS::KorrekturFensterKoordinaten(nullptr, leer);
    EXPECT_EQ(leer.left, 0);
    EXPECT_EQ(leer.top, 0);
    EXPECT_EQ(leer.width, 100);
    EXPECT_EQ(leer.height, 100);
}

TEST(ScreenSS, ScreenFacts)
{
    EXPECT_GT(TScreenSS::pixelsperinch(), 0);
    EXPECT_GT(TScreenSS::currentwidth(), 0);
    // Needs this font installed on the machine that runs the test.
    EXPECT_TRUE(TScreenSS::fontexists(QStringLiteral("Liberation Sans")));
    EXPECT_FALSE(TScreenSS::fontexists(QStringLiteral("Keine Schrift XYZ")));
    EXPECT_EQ(oScreenSS().spezialschrift, QStringLiteral("Segoe UI Semilight"));
}

} // namespace

// Asked to close while its end timer runs, the screen stays and waits; once the timer has
// switched itself off, closing tells all forms.
TEST(StartWin, ClosingWaitsForTheEndTimerThenTellsAllForms)
{
    qddata::startSetups();
    {
        THauptWin w;
        TStartWinCtrl ctrl;
        ctrl.Init(nullptr, &w);
        ASSERT_TRUE(ctrl.Execute());
        TStartWinForm *f = ctrl.StartWinForm;
        Empfaenger e;
        int zu = 0;
        qdplatform::MessageHandler h(&e, [&](int msg, qintptr, qintptr) {
            zu += msg == qm::StartfensterZu;
            return 0;
        });
        ASSERT_TRUE(f->TimerEnde->isActive());
        // With TimerEnde still active, the request is only noted: Tag becomes 1 and TimerTestEnde
        // starts.
        ctrl.Schliessen();
        EXPECT_TRUE(f->TimerTestEnde->isActive());
        EXPECT_EQ(f->TimerEnde->property("Tag").toInt(), 1);
        // Delivers anything queued before the count is checked; otherwise 0 would also be seen if
        // a message were already waiting.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(zu, 0);
        QMetaObject::invokeMethod(f->TimerEnde, "timeout");
        EXPECT_FALSE(f->TimerEnde->isActive());
        EXPECT_TRUE(f->isVisible());
        // The timeout alone did not close the screen. This second request, made directly instead
        // of waiting for TimerTestEnde, finds TimerEnde off, stops TimerTestEnde and posts the
        // message to all forms.
        ctrl.Schliessen();
        EXPECT_FALSE(f->TimerTestEnde->isActive());
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(zu, 1);
    }
    qddata::stopSetups();
}

} // namespace programmfkt_test
