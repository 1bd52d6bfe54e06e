// Direct edit on the selection screen: a name typed into a cell of the print list changes the
// print list's QSO and the logbook QSO it came from; the thumb of the panel's horizontal scroll
// bar, dragged and let go, moves the grid to the columns it was let go at.
#include "print/auswahlqso.h"
#include "print/dbAuswahlWerte.h"
#include "print/dbGedruckt.h"

#include "browse/qvBrow.h"
#include "browse/qvBrowStringGrid.h"
#include "data/dbSelect.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "qso/dbqso_fixture.h"
#include "stats/Statistiken.h"
#include "stats/dbStatistik.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>

namespace direkteingabe_test {

using namespace qdtest;

namespace {

// Fixture for tests that work the selection screen like a user: it adds the print, selection,
// prefix and statistics services to the QSO project of the base class. A test puts QSOs into the
// logbook with neuesQSO, takes them over to the print list through the screen, and reads the
// result back from the tables, not from the widgets.
class Direkteingabe : public QSOTabelleTest
{
protected:
    void SetUp() override
    {
        // These three come up before the base class and go down after it, so they exist during the
        // whole life of the base class's project. Prefixes and statistics follow later because the
        // statistics path needs the project folder in dir.
        qdprint::startDatGedruckt();
        qdprint::startDatAuswahlWerte();
        qddata::startDatSelect();
        QSOTabelleTest::SetUp();
        qdprefix::startDatPrefix();
        qdprefix::startPrefix();
        // the project's statistics table lives in its own folder
        oSetups->getDirs()->DirStatistik = dir.path() + "stat/";
        // mkpath also creates missing parent folders and accepts a folder that is already there.
        // It runs after the path is set and before the statistics are started, so they find the
        // folder.
        QDir().mkpath(oSetups->getDirs()->DirStatistik);
        qdstats::startStatistiken();
        qdstats::startDatStatistik();
        // Each slot of both lists gets the same row, so a test starts from a known state whatever
        // the settings held before.
        oSetups->getWeitere()->AuswahlQSOEintraegeNur.fill(qdprint::leereZeile());
        oSetups->getWeitere()->AuswahlQSOEintraegeNicht.fill(qdprint::leereZeile());
    }
    void TearDown() override
    {
        // The screen goes first because it works with the project and the services stopped below.
        // This also covers a test left early by a failed ASSERT, which never reaches its own
        // reset. The rest is stopped in the reverse order of SetUp.
        screen.reset();
        qdstats::stopDatStatistik();
        qdstats::stopStatistiken();
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        QSOTabelleTest::TearDown();
        qddata::stopDatSelect();
        qdprint::stopDatAuswahlWerte();
        qdprint::stopDatGedruckt();
    }

    // Stores one QSO in the logbook and returns the number under which FindeNr finds it again.
    // Mode and frequency are the same for all, so test QSOs differ only in call, date, time and
    // name. A failed Add is reported but does not stop the test, because EXPECT does not return.
    int32_t neuesQSO(const QString &call, const QString &datum, const QString &zeit,
                     const QString &name)
    {
        TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        q.Clear();
        q.LbSet(1, datum);
        q.LbSet(44, zeit);
        q.LbSet(2, call);
        q.LbSet(16, QStringLiteral("CW"));
        q.LbSet(18, QStringLiteral("14.025"));
        q.LbSet(19, name);
        EXPECT_TRUE(q.Add(eDBAddStd, true));
        return q.getAutore();
    }

    // Call and name of every logbook QSO, sorted.
    QStringList logbuch()
    {
        QStringList r;
        // A table object of its own, not the screen's dbQSOL, so the list shows what is stored and
        // not what the screen holds in memory.
        TdbQSO q(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(false, true))
            r << q.LbGet(2).trimmed() + QLatin1Char(' ') + q.LbGet(19).trimmed();
        // Sorting makes the result independent of the index that was read, so a test can compare
        // it with a fixed list.
        r.sort();
        return r;
    }

    std::unique_ptr<Tauswahlqso> screen;
};

// Sends press and release straight to w. sendEvent returns only after the handlers have run, and
// the widget needs no keyboard focus.
void taste(QWidget *w, int key, const QString &text = QString())
{
    QKeyEvent an(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &an);
    QKeyEvent ab(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &ab);
}

// Plays the four events Qt delivers for a real double click: press, release, double click,
// release. The point is in viewport coordinates.
void doppelklick(QWidget *viewport, const QPoint &p)
{
    const QPointF g = viewport->mapToGlobal(QPointF(p));
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                           QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // buttons() holds what is still pressed after the event, so it is empty on release, while
        // button() names the left button each time.
        const Qt::MouseButtons knoepfe =
            t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent m(t, QPointF(p), g, Qt::LeftButton, knoepfe, Qt::NoModifier);
        QApplication::sendEvent(viewport, &m);
    }
}

// Presses the thumb of the bar, drags it to the bar's right end and lets it go there.
void zieheDaumenNachRechts(QScrollBar *bar)
{
    // The option is filled by hand because QScrollBar::initStyleOption is protected. The style
    // needs range, value and page step to tell where the thumb lies.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    // The centre of the thumb as the style draws it. A press beside it would hit the groove and
    // scroll by a page instead of starting a drag.
    const QPoint von =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar)
            .center();
    const QPoint bis(bar->width() - 1, von.y());
    auto maus = [bar](QEvent::Type t, const QPoint &p, Qt::MouseButtons knoepfe) {
        QMouseEvent m(t, QPointF(p), bar->mapToGlobal(QPointF(p)), Qt::LeftButton, knoepfe,
                      Qt::NoModifier);
        QApplication::sendEvent(bar, &m);
    };
    maus(QEvent::MouseButtonPress, von, Qt::LeftButton);
    // The drag goes in small steps, as a mouse reports it. From x = 30 to 199 the loop ends at
    // 198, so the move after it is needed to reach the last pixel.
    for (int x = von.x(); x <= bis.x(); x += 4)
        maus(QEvent::MouseMove, QPoint(x, von.y()), Qt::LeftButton);
    maus(QEvent::MouseMove, bis, Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, bis, Qt::NoButton);
    // Lets work queued by the drag run before the caller looks at bar and grid.
    QCoreApplication::processEvents();
}

} // namespace

// The panel's scroll bar and the grid's own one are two widgets, so the test checks that both
// arrive.
TEST_F(Direkteingabe, TheDraggedThumbMovesTheGridToTheLastColumns)
{
    const int32_t nr = neuesQSO(QStringLiteral("DL1ABC"), QStringLiteral("05.04.2023"),
                                QStringLiteral("18:02:00"), QStringLiteral("Karl"));
    screen = std::make_unique<Tauswahlqso>(nullptr, projekt.get(), false, nullptr);
    screen->resize(1000, 600);
    screen->show();
    ASSERT_TRUE(screen->dbQSOL->FindeNr(nr));
    // Takes over the QSO that FindeNr has just made the current one, so the two calls belong
    // together in this order.
    ASSERT_EQ(screen->UebernehmeQSO(nullptr), qdprint::UebernahmeErgebnis::Uebernommen);
    TqvBrow *b = screen->BrowRechts;
    ASSERT_NE(b, nullptr);
    b->EditButton->click();
    QCoreApplication::processEvents();
    auto *grid = dynamic_cast<TqvMouseGrid *>(b->BrowStringGridCtrl->DBControl);
    // isVisibleTo(b) asks whether the widget would show if b did, so the answer does not depend on
    // the windows around the panel.
    ASSERT_TRUE(grid && grid->isVisibleTo(b));
    QScrollBar *bar = b->HorizScrollBar;
    ASSERT_TRUE(bar && bar->isVisibleTo(b));
    // Without room to scroll, value and maximum would be equal from the start and the check after
    // the drag would prove nothing.
    ASSERT_GT(bar->maximum(), 1);
    const int links = grid->horizontalScrollBar()->value();

    zieheDaumenNachRechts(bar);

    // the thumb stays where it was let go and the grid shows the columns it stands for
    EXPECT_EQ(bar->value(), bar->maximum());
    // The bar alone could show the right value while the grid stayed behind, so the grid's
    // position is compared with the one before the drag.
    EXPECT_GT(grid->horizontalScrollBar()->value(), links);
    screen.reset();
}

TEST_F(Direkteingabe, ANameTypedIntoThePrintListChangesTheLogbookQso)
{
    // a log in no call, date or time order; three of its QSOs chosen for printing
    neuesQSO(QStringLiteral("OK1XYZ"), QStringLiteral("06.04.2023"), QStringLiteral("09:15:00"),
             QStringLiteral("Eva"));
    // Karl and Otto share the call DL1ABC. A change that looked for its logbook QSO by call alone
    // could hit the wrong one.
    const int32_t karl = neuesQSO(QStringLiteral("DL1ABC"), QStringLiteral("05.04.2023"),
                                  QStringLiteral("18:02:00"), QStringLiteral("Karl"));
    const int32_t hans = neuesQSO(QStringLiteral("G4XYZ"), QStringLiteral("01.03.2023"),
                                  QStringLiteral("12:40:00"), QStringLiteral("Hans"));
    const int32_t otto = neuesQSO(QStringLiteral("DL1ABC"), QStringLiteral("02.03.2024"),
                                  QStringLiteral("07:30:00"), QStringLiteral("Otto"));
    screen = std::make_unique<Tauswahlqso>(nullptr, projekt.get(), false, nullptr);
    screen->resize(1000, 600);
    screen->show();
    // Eva's QSO is left out, so the logbook holds four QSOs and the print list three.
    for (int32_t nr : {otto, karl, hans}) {
        ASSERT_TRUE(screen->dbQSOL->FindeNr(nr));
        ASSERT_EQ(screen->UebernehmeQSO(nullptr), qdprint::UebernahmeErgebnis::Uebernommen);
    }
    TqvBrow *b = screen->BrowRechts;
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->EditButton && b->EditButton->isVisibleTo(b));
    b->EditButton->click();
    auto *grid = dynamic_cast<TqvMouseGrid *>(b->BrowStringGridCtrl->DBControl);
    ASSERT_TRUE(grid && grid->isVisibleTo(b));

    // the row and the name column of Karl's QSO
    int zeile = -1, spalte = -1;
    // The column is found by its header text, not by a fixed number, so the test does not depend
    // on the column layout. If no header matches, spalte stays -1 and the ASSERT below stops the
    // test.
    for (int c = 0; c < grid->columnCount(); ++c)
        if (b->GridKopfText(c) == QLatin1String("Name"))
            spalte = c;
    ASSERT_GE(spalte, 0) << qPrintable(b->lwHeader);
    // Row 0 is not searched. item() returns null for a cell without an item, hence the check
    // before text().
    for (int r = 1; r < grid->rowCount(); ++r)
        if (grid->item(r, spalte) && grid->item(r, spalte)->text().trimmed() == "Karl")
            zeile = r;
    ASSERT_GE(zeile, 1);

    // visualRect gives viewport coordinates, so the events go to the viewport and not to the grid
    // itself.
    doppelklick(grid->viewport(), grid->visualRect(grid->model()->index(zeile, spalte)).center());
    ASSERT_TRUE(grid->bearbeitet());
    auto *ed = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->text().trimmed(), QStringLiteral("Karl"));
    // With the old text selected, the first key replaces it; otherwise the letters would be added
    // to "Karl".
    ed->selectAll();
    // Qt's key codes for letters are those of the capitals, so "r" is sent with the code of "R"
    // while the text keeps the small letter.
    for (const QChar ch : QStringLiteral("Fritz"))
        taste(ed, ch.toUpper().unicode(), QString(ch));
    taste(ed, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid->bearbeitet());

    // Only Karl's QSO has the new name; Otto's, with the same call, is unchanged.
    EXPECT_EQ(logbuch(), (QStringList{"DL1ABC Fritz", "DL1ABC Otto", "G4XYZ Hans", "OK1XYZ Eva"}));
    // The same class opened on the print list instead of the logbook: the new name must stand in
    // both tables.
    TdbQSO liste(projekt.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    QStringList namen;
    for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(false, true))
        namen << liste.LbGet(19).trimmed();
    namen.sort();
    EXPECT_EQ(namen, (QStringList{"Fritz", "Hans", "Otto"}));
    screen.reset();
}

} // namespace direkteingabe_test
