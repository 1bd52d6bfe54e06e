// The generic list window and the printed log's screens: commands, keys, rows, columns, sort
// choices, delete questions and the entry dialog with its date checks.
#include "listendialoge.h"
#include "listentest.h"

#include "base/oDates.h"
#include "browse/DatenFenster.h"
#include "browse/ListenLayout.h"
#include "browse/qvBrow.h"
#include "lists/DatenListeForm.h"
#include "lists/DatenQSLM.h"
#include "print/PrintedListe.h"
#include "qso/Baender.h"
#include "qso/Modi.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QMouseEvent>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <QWindow>

namespace printedliste_test {

using namespace qdtest;

namespace {

// Drives the printed-log list, its entry form and the shared list window the way a user would,
// without a real modal loop. A test registers an action under a form's class name in
// ListenDialoge; when Execute, Neu or Aendern shows that form, the action runs inside the call,
// operates the controls and closes the form. What it sees is copied into local variables and
// checked once the call has returned. An ASSERT inside an action leaves only that action, not the
// test. The ListenDialoge object must outlive the call, because its destructor puts the previous
// runner back.
const QString kBild = QStringLiteral("dd.mm.yyyy");

class PrintedListeTest : public ListenTest
{
protected:
    void SetUp() override
    {
        // The base class opens the databases first and the printed-log table is started on top of
        // them; TearDown undoes this in reverse order.
        ListenTest::SetUp();
        qdprint::startDatGedruckt();
    }
    void TearDown() override
    {
        qdprint::stopDatGedruckt();
        ListenTest::TearDown();
    }

    static int32_t tag(const char *d) { return oDates().DateStringToDate(d, kBild); }

    // Stores one printed-log entry and returns its record number. By default the mode text is
    // empty and only mode code 'a' is set, which lets tests tell a logged mode text from one
    // derived from the code. The QSO date is fixed at 01.02.2020.
    static int neu(const QString &call, const char *gedruckt, const QString &modeS = {},
                   char modeC = 'a', char bandC = 'f')
    {
        TdbGedruckt t(eGedruckt, eTreiberSQLite);
        t.Clear();
        t.SetCall(call);
        t.SetModeS(modeS);
        t.SetModeC(modeC);
        t.SetBandC(bandC);
        t.SetGDatum(tag(gedruckt));
        t.SetQSODatum(tag("01.02.2020"));
        EXPECT_TRUE(t.Add(eDBAddStd)) << t.letzterFehler.toStdString();
        return t.getWorkRefNr();
    }

    // Counts the stored entries with a table object of its own, so it can be called while a list
    // window is open on the same table.
    static int anzahl()
    {
        TdbGedruckt t(eGedruckt, eTreiberSQLite);
        int n = 0;
        for (bool ok = t.Erste(3, eDBLimitAll); ok; ok = t.Naechste(false, true))
            ++n;
        return n;
    }
};

// A printed-log list that notes what PostShow received.
struct ListeMitPostShow : TPrintedListeCtrl
{
    // Stays -1 until PostShow is called, then 1 for true and 0 for false, so a missing call
    // differs from a call with false.
    int postShow = -1;
    void PostShow(bool e) override { postShow = e ? 1 : 0; }
};

// Delivers press and release straight to the widget, bypassing the window system. Both are handled
// before the function returns, and no active window is needed.
void sendeTaste(QWidget *w, int key)
{
    QKeyEvent p(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &p);
    QKeyEvent r(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &r);
}

TEST_F(PrintedListeTest, SwitchesDecideTheMenuAndEscapeAnswersFalse)
{
    ListenDialoge d;
    bool gesehen = false;
    // Runs in place of the modal loop. The Escape sent at its end has to close the form, since no
    // modal result is set here.
    d.aktionen[QStringLiteral("TDatenListeForm")] = [&](TqvForm &f) {
        auto &l = static_cast<TDatenListeForm &>(f);
        gesehen = true;
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Gedruckte Datensätze"));
        EXPECT_EQ(l.lCaption1->text(), QStringLiteral("Gedruckte Datensätze"));
        EXPECT_TRUE(l.MenuItemNeu->isVisible());
        EXPECT_TRUE(l.MenuItemAendern->isVisible());
        // The three editing commands are offered, while search, print, take-over and both extra
        // functions stay hidden in this list.
        EXPECT_TRUE(l.MenuItemLoeschen->isVisible());
        EXPECT_FALSE(l.MenuItemSuche->isVisible());
        EXPECT_FALSE(l.MenuItemDruck->isVisible());
        EXPECT_FALSE(l.menueitemUebernahme->isVisible());
        EXPECT_FALSE(l.menuitemZusatzfunktion1->isVisible());
        EXPECT_FALSE(l.menuitemZusatzfunktion2->isVisible());
        EXPECT_FALSE(l.btnSuchevx4->isVisible());
        EXPECT_FALSE(l.btnEndevx4->isVisible());
        EXPECT_EQ(l.btnabbruchvx4->text(), QStringLiteral("Schließen"));
        // Escape reaches the form before the list's controls.
        sendeTaste(l.Brow->GetDBControl() ? l.Brow->GetDBControl() : l.Brow, Qt::Key_Escape);
    };
    ListeMitPostShow c;
    c.Init(nullptr, false);
    EXPECT_FALSE(c.Execute());
    EXPECT_TRUE(gesehen);
    // The 0 shows that PostShow was called and received false. After Execute the controller holds
    // no form any more.
    EXPECT_EQ(c.postShow, 0);
    EXPECT_EQ(c.Form(), nullptr);
    // A second run builds a new form.
    gesehen = false;
    EXPECT_FALSE(c.Execute());
    EXPECT_TRUE(gesehen);
}

// A click through the window system at the point p of z: an open menu sees it first.
void klickAuf(QWidget *z, QPoint p)
{
    // The click goes to the native window, not to the widget, so an open popup can take it. This
    // needs a window that has been shown; otherwise there is no handle and the assertion ends this
    // helper.
    QWindow *fenster = z->window()->windowHandle();
    ASSERT_NE(fenster, nullptr);
    // The point is converted from the widget to the screen and from there to its top-level window,
    // because the click is given in window coordinates.
    QTest::mouseClick(fenster, Qt::LeftButton, {}, z->window()->mapFromGlobal(z->mapToGlobal(p)));
    QCoreApplication::processEvents();
}

// The "Funktionen" menu of a list window as a click on its button opens it, and the states of
// its row commands.
struct Funktionsmenue
{
    // Remains null if the click opened no popup. Callers must check this before klicke, which uses
    // the pointer without a test.
    QMenu *menue = nullptr;
    QString zustand; // "Ändern Löschen" each "an" or "aus"

    explicit Funktionsmenue(TDatenListeForm &l)
    {
        // The constructor itself opens the menu and takes the snapshot. For an empty list zustand
        // becomes "Ändern:aus Löschen:aus"; if no menu opened it stays empty.
        klickAuf(l.btnzusatz, l.btnzusatz->rect().center());
        menue = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menue)
            for (QAction *a : {l.MenuItemAendern, l.MenuItemLoeschen})
                zustand += a->text() + (a->isEnabled() ? ":an " : ":aus ");
        zustand = zustand.trimmed();
    }
    // Clicks the middle of the entry's row in the menu. A greyed entry has such a place too, which
    // trigger() on the action would not test.
    void klicke(QAction *a) { klickAuf(menue, menue->actionGeometry(a).center()); }
};

// An empty list greys "Ändern" and "Löschen" in its menu, and a click there runs nothing and
// closes the menu; once "Neu" added a row both can be given.
TEST_F(PrintedListeTest, AnEmptyListGreysItsRowCommandsUntilItHoldsARow)
{
    // One list window to try: liste builds its controller, eingabe names the entry form's class
    // and fuelle completes that form and presses OK.
    struct Fall
    {
        const char *name;
        std::function<std::unique_ptr<TDatenListeCtrl>()> liste;
        const char *eingabe; // class of the entry form
        std::function<void(TqvForm &)> fuelle;
    };
    const Fall faelle[] = {
        {"Gedruckte Datensätze",
         [] {
             auto c = std::make_unique<TPrintedListeCtrl>();
             c->Init(nullptr, false);
             return std::unique_ptr<TDatenListeCtrl>(std::move(c));
         },
         "TPrintedEingForm",
         [](TqvForm &f) {
             auto &p = static_cast<TPrintedEingForm &>(f);
             p.eCall->setText(QStringLiteral("DL1NEU"));
             p.eQSODatum->setText(QStringLiteral("03.04.2022"));
             p.eGDatum->setText(QStringLiteral("05.04.2022"));
             p.btnOK->click();
         }},
        {"QSL-Manager",
         [] {
             // This list comes from its own factory and takes a third argument in Init, which is
             // why each case wraps its construction in a function.
             std::unique_ptr<TDatenQSLMListeCtrl> c = oDatenQSLMFkt().neueListe();
             c->Init(nullptr, false, nullptr);
             return std::unique_ptr<TDatenListeCtrl>(std::move(c));
         },
         "TDatenQSLMEingForm",
         [](TqvForm &f) {
             auto &p = static_cast<TDatenQSLMEingForm &>(f);
             p.eCall->setText(QStringLiteral("DL1NEU"));
             p.eName->setText(QStringLiteral("DK9MGR"));
             p.btnOK->click();
         }},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        ListenDialoge d;
        // The entry form opens while the list's action is still running. The runner looks it up by
        // its own class name, so both actions can be registered at once.
        d.aktionen[QString::fromLatin1(fall.eingabe)] = fall.fuelle;
        QStringList gesehen;
        int gegeben = 0;
        d.aktionen[QStringLiteral("TDatenListeForm")] = [&](TqvForm &f) {
            auto &l = static_cast<TDatenListeForm &>(f);
            // Clicks through the window system need a shown window, and the pending events are
            // handled before the first click.
            l.show();
            QApplication::setActiveWindow(&l);
            QCoreApplication::processEvents();
            // Counts each time one of the two row commands is really triggered. The menu closing
            // alone would not show that the greyed entry did nothing.
            for (QAction *a : {l.MenuItemAendern, l.MenuItemLoeschen})
                QObject::connect(a, &QAction::triggered, &l, [&] { ++gegeben; });
            Funktionsmenue leer(l);
            ASSERT_NE(leer.menue, nullptr);
            gesehen << leer.zustand;
            // The grey "Ändern": the menu closes and nothing runs.
            leer.klicke(l.MenuItemAendern);
            gesehen << (QApplication::activePopupWidget() ? "offen" : "zu");
            // The list of shown forms still holds just the list window, so the click on the greyed
            // entry opened no entry form and no message box.
            gesehen << d.klassen.join(QLatin1Char(','));
            // "Neu" adds a row.
            Funktionsmenue neu(l);
            ASSERT_NE(neu.menue, nullptr);
            // The click runs "Neu" to its end: fuelle fills the form and presses OK, so the row
            // exists when the next menu is opened.
            neu.klicke(l.MenuItemNeu);
            Funktionsmenue voll(l);
            ASSERT_NE(voll.menue, nullptr);
            gesehen << voll.zustand;
            // The menu is still open after its states were read, and it is closed before the list
            // window is.
            voll.menue->close();
            l.btnabbruchvx4->click();
        };
        std::unique_ptr<TDatenListeCtrl> c = fall.liste();
        c->Execute();
        EXPECT_EQ(gesehen, QStringList({"Ändern:aus Löschen:aus", "zu", "TDatenListeForm",
                                        "Ändern:an Löschen:an"}));
        EXPECT_EQ(gegeben, 0);
        // Exactly one entry form in the whole run, the one that "Neu" opened.
        EXPECT_EQ(d.klassen.count(QString::fromLatin1(fall.eingabe)), 1);
    }
}

TEST_F(PrintedListeTest, TheDeleteKeyDeletesNothingOnlyTheCommandAfterItsQuestion)
{
    // DL1AAA has the earlier printing date, so it is the current row when the list opens.
    neu(QStringLiteral("DL1AAA"), "01.03.2021");
    neu(QStringLiteral("DL2BBB"), "02.03.2021");
    ListenDialoge d;
    QStringList schritte;
    d.aktionen[QStringLiteral("TDatenListeForm")] = [&](TqvForm &f) {
        auto &l = static_cast<TDatenListeForm &>(f);
        QWidget *grid = l.Brow->GetDBControl();
        ASSERT_NE(grid, nullptr);
        QApplication::setActiveWindow(&l);
        grid->setFocus();
        // The grid has the focus, so the key goes where a user's key press would. The step notes
        // "2/0": two entries left and no question asked.
        sendeTaste(grid, Qt::Key_Delete);
        schritte << QString::number(anzahl()) + QLatin1Char('/') +
                        QString::number(d.meldungen.size());
        // The same command is triggered twice with different answers. trigger() returns after the
        // question has been answered, so the count that follows already reflects the result.
        d.antwortJa = false;
        l.MenuItemLoeschen->trigger();
        schritte << QString::number(anzahl());
        d.antwortJa = true;
        l.MenuItemLoeschen->trigger();
        schritte << QString::number(anzahl());
        l.btnabbruchvx4->click();
    };
    TPrintedListeCtrl c;
    c.Init(nullptr, false);
    EXPECT_FALSE(c.Execute());
    // The list starts on the earliest printing date; the questions name that row's call.
    EXPECT_EQ(schritte, QStringList({"2/0", "2", "1"}));
    // Two questions for two commands; the delete key added none.
    ASSERT_EQ(d.meldungen.size(), 2);
    EXPECT_TRUE(d.meldungen[0].contains(QStringLiteral("Eintrag löschen: DL1AAA ?")))
        << d.meldungen[0].toStdString();
    EXPECT_TRUE(d.meldungen[1].contains(QStringLiteral("Sicherheitsabfrage")));
}

TEST_F(PrintedListeTest, DeletingSeveralRowsAsksOnceAndNoKeepsThemAll)
{
    // The three entries share one printing date, so their record numbers are what tells them apart
    // for the delete.
    const QStringList refs = {QString::number(neu(QStringLiteral("DL1A"), "01.01.2021")),
                              QString::number(neu(QStringLiteral("DL1B"), "01.01.2021")),
                              QString::number(neu(QStringLiteral("DL1C"), "01.01.2021"))};
    ListenDialoge d;
    d.antwortJa = false;
    // Answering no gives false and keeps all three; the second call removes them after one
    // question for the whole selection.
    EXPECT_FALSE(oPrintedListeFkt().Loeschen(refs));
    EXPECT_EQ(anzahl(), 3);
    d.antwortJa = true;
    EXPECT_TRUE(oPrintedListeFkt().Loeschen(refs));
    EXPECT_EQ(anzahl(), 0);
    ASSERT_EQ(d.meldungen.size(), 2);
    EXPECT_TRUE(d.meldungen[1].contains(QStringLiteral("alle selektierten Einträge löschen?")));
    // An empty selection answers false before any question, so the number of messages stays at 2.
    EXPECT_FALSE(oPrintedListeFkt().Loeschen({}));
    EXPECT_EQ(d.meldungen.size(), 2);
}

TEST_F(PrintedListeTest, RowTextHeaderAndCalculatedColumns)
{
    // The expected texts are taken from the mode and band tables instead of being written out, and
    // they must not be empty, or the comparisons below would prove little.
    const QString modeA = oModi().GetModeCode2string(QChar('a'), QString());
    const QString bandF = oBaender().Code2BandName(QChar('f'), false);
    ASSERT_FALSE(modeA.isEmpty());
    ASSERT_FALSE(bandF.isEmpty());
    // The first entry carries a mode text, the second leaves it empty, so the two rows cover both
    // sources of the mode column.
    neu(QStringLiteral("DL1ABC"), "05.06.2021", QStringLiteral("USB"));
    neu(QStringLiteral("DL2XYZ"), "06.06.2021");
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    // Key 3 orders by printing date, so the first record is DL1ABC of 05.06.2021. Manager and
    // remark are added to it by a change, as neu does not set them.
    ASSERT_TRUE(t.Erste(3, eDBLimitAll));
    t.SetDIDAridida(QStringLiteral("DK9MGR"));
    t.SetBemerkung(QStringLiteral("Grüße"));
    ASSERT_TRUE(t.Change(eDBChangeStd));

    // The logged mode text wins; without one the mode code's text is shown.
    EXPECT_EQ(TPrintedBrowCtrl::ZeilenText(t),
              QStringLiteral(" 05.06.2021;DL1ABC              ;01.02.2020;USB;") + bandF +
                  QStringLiteral(";DK9MGR              ;Grüße"));
    // The remark is stored directly and is not a calculated column, so asking for it gives an
    // empty text even though the record holds "Grüße".
    struct Fall
    {
        const char *feld;
        QString text;
    } faelle[] = {{"GDatum", "05.06.2021"},
                  {"QSODatum", "01.02.2020"},
                  {"Mode", "USB"},
                  {"Band", bandF},
                  {"Bemerkung", ""}};
    for (const Fall &f : faelle)
        EXPECT_EQ(TPrintedBrowCtrl::DoBrowGetCalcField(QLatin1String(f.feld), t), f.text) << f.feld;
    // The second record has no mode text, so the text of its code 'a' is shown.
    ASSERT_TRUE(t.Naechste(false, true));
    EXPECT_EQ(TPrintedBrowCtrl::DoBrowGetCalcField(QStringLiteral("Mode"), t), modeA);

    EXPECT_EQ(TPrintedBrowCtrl::KopfText(),
              QStringLiteral(" Gedruckt  ;Call        ;QSO-Datum ;Mode  ;Band  ;QSL-Manager ;") +
                  QStringLiteral("Bemerkung").leftJustified(60));

    // In the window the grid fills the calculated columns of its rows.
    ListenDialoge d;
    QStringList werte;
    QStringList sortierung;
    QList<int> schluessel;
    TPrintedListeCtrl c;
    d.aktionen[QStringLiteral("TDatenListeForm")] = [&](TqvForm &f) {
        // The key range is required by the call but not checked here; the interest is in the
        // returned key number. Entries 0 to 4 of the sort list map to keys 1 to 5, so "Gedruckt"
        // at index 2 is key 3.
        TBrowKeyStr lo, hi;
        for (int i = 0; i < 5; ++i)
            schluessel << c.BrowCtrl->DoBrowSortList2Key(i, lo, hi);
        auto &l = static_cast<TDatenListeForm &>(f);
        for (int i = 0; i < l.Brow->SortListItemsCount(); ++i)
            sortierung << l.Brow->SortListItems(i);
        TDatenFenster *ds = l.Brow->GetDataSet();
        ASSERT_NE(ds, nullptr);
        // The values are fetched by column name from the window's current row, which is again the
        // entry of 05.06.2021.
        for (const char *n : {"Gedruckt", "Call", "QSO-Datum", "Mode", "Band", "DIDAridida"})
            werte << ds->Wert(QLatin1String(n));
        // The modal result is set directly; no button is needed to end the form.
        l.setModalResult(mrCancel);
    };
    c.Init(nullptr, false);
    c.Execute();
    EXPECT_EQ(sortierung,
              QStringList({"Call", "QSO-Datum", "Gedruckt", "Bemerkung", "QSL-Manager"}));
    EXPECT_EQ(werte, QStringList({"05.06.2021", "DL1ABC", "01.02.2020", "USB", bandF, "DK9MGR"}));
    EXPECT_EQ(schluessel, QList<int>({1, 2, 3, 4, 5}));
}

// The list opens on the printing date, first row the earliest, and its sort button says so.
TEST_F(PrintedListeTest, TheSortButtonNamesTheOrderTheListOpensIn)
{
    // The earlier date belongs to the later call sign, so sorting by date and by call give
    // different first rows.
    neu(QStringLiteral("DL2ZZZ"), "01.01.2021");
    neu(QStringLiteral("DL1AAA"), "02.01.2021");
    ListenDialoge d;
    QStringList gesehen;
    d.aktionen[QStringLiteral("TDatenListeForm")] = [&](TqvForm &f) {
        auto &l = static_cast<TDatenListeForm &>(f);
        TqvBrow &b = *l.Brow;
        ASSERT_TRUE(b.btnSortListNeu && b.SortlistMenu);
        // Notes the button text, the checked menu entry and the current call in one string. It
        // reads them anew on each use, so it can be called before and after the change of order.
        const auto merke = [&] {
            QString markiert;
            for (QAction *a : b.SortlistMenu->actions())
                if (a->isChecked())
                    markiert = a->text();
            gesehen << b.btnSortListNeu->text() + QLatin1Char('/') + markiert +
                           QLatin1Char('/') + b.GetDataSet()->Wert(QStringLiteral("Call"));
        };
        merke();
        for (QAction *a : b.SortlistMenu->actions())
            if (a->text() == QLatin1String("Call"))
                a->trigger();
        merke();
        l.setModalResult(mrCancel);
    };
    oPrintedListeFkt().ZeigeGedruckt(true);
    // After switching to "Call" the current row is still DL2ZZZ although DL1AAA now sorts first: a
    // change of order keeps the row the user was on.
    EXPECT_EQ(gesehen, QStringList({"Gedruckt/Gedruckt/DL2ZZZ", "Call/Call/DL2ZZZ"}));
}

// The date columns show whole dates: every cell text fits its column.
TEST_F(PrintedListeTest, DateColumnsAreWideEnoughForWholeDates)
{
    neu(QStringLiteral("OK1XYZ"), "04.03.2020", QStringLiteral("SSB"));
    neu(QStringLiteral("CT1ABC"), "28.11.2021", QStringLiteral("FT8"));
    ListenDialoge d;
    QStringList zuSchmal;
    // Counts the dates found, so that the test cannot pass by checking an empty or hidden table.
    int gepruefteDaten = 0;
    TPrintedListeCtrl c;
    d.aktionen[QStringLiteral("TDatenListeForm")] = [&](TqvForm &f) {
        auto &l = static_cast<TDatenListeForm &>(f);
        // Shown at a fixed size and with its events handled, because column widths are taken from
        // the laid-out table.
        l.resize(1000, 600);
        l.show();
        QApplication::processEvents();
        for (QAbstractItemView *v : l.Brow->findChildren<QAbstractItemView *>()) {
            // Other views and hidden tables are skipped; only a visible table with a model shows
            // widths a user would see.
            auto *t = qobject_cast<QTableView *>(v);
            if (!t || !t->isVisible() || !t->model())
                continue;
            QAbstractItemModel *m = t->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int col = 0; col < m->columnCount(); ++col) {
                    const QString text = m->data(m->index(r, col)).toString().trimmed();
                    if (text.isEmpty())
                        continue;
                    // Qt writes the month as "MM", unlike kBild, which is meant for oDates and
                    // spells it "mm".
                    if (QDate::fromString(text, QStringLiteral("dd.MM.yyyy")).isValid())
                        ++gepruefteDaten;
                    // A text counts as cut off unless its column leaves at least 4 pixels beyond
                    // the text width: a text of 70 pixels needs a column of 74.
                    if (t->fontMetrics().horizontalAdvance(text) + 4 > t->columnWidth(col))
                        zuSchmal << text;
                }
        }
        // The picture is saved only when the environment variable names a directory; the checks do
        // not depend on it.
        if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
            l.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                          QStringLiteral("/gedruckte_datensaetze.png"));
        l.setModalResult(mrCancel);
    };
    c.Init(nullptr, false);
    c.Execute();
    // Two rows with two date columns each give at least four dates.
    EXPECT_GE(gepruefteDaten, 4);
    EXPECT_EQ(zuSchmal, QStringList());
}

TEST_F(PrintedListeTest, AWidenedOrNarrowedColumnComesBackAtTheNextOpening)
{
    neu(QStringLiteral("OK1XYZ"), "04.03.2020", QStringLiteral("SSB"));
    // The width a case drags to, from the table as shown: a fixed one, or narrower than the
    // column's own value (the grid would widen a column to its values).
    struct Fall
    {
        const char *kopf;
        int breite; // 0: a few pixels narrower than the value of the first row
    };
    // The cases build on each other, because the width is stored between openings: the second
    // starts from the 211 pixels of the first and narrows the column to 80.
    for (const Fall fall : {Fall{"Call", 211}, Fall{"Call", 80}, Fall{"Gedruckt", 0}}) {
        SCOPED_TRACE(std::string(fall.kopf) + " " + std::to_string(fall.breite));
        ListenDialoge d;
        int gezeigt = -1, breite = fall.breite;
        // Set after the drag, so the second Execute with the same action only measures.
        bool gezogen = false;
        d.aktionen[QStringLiteral("TDatenListeForm")] = [&](TqvForm &f) {
            auto &l = static_cast<TDatenListeForm &>(f);
            l.resize(800, 500);
            l.show();
            QApplication::processEvents();
            QTableView *t = sichtbareTabelle(l);
            ASSERT_NE(t, nullptr);
            const int spalte = spalteMitKopf(*t, QString::fromLatin1(fall.kopf));
            ASSERT_GE(spalte, 0);
            if (!gezogen) {
                if (breite == 0) {
                    const QString wert = t->model()->index(0, spalte).data().toString().trimmed();
                    ASSERT_FALSE(wert.isEmpty());
                    // Six pixels less than the text of the first row. With a text 70 pixels wide
                    // the target is 64, and the assertion below makes sure that this really
                    // narrows the column. The result replaces the 0 in breite and serves as the
                    // expected value after both openings.
                    breite = t->fontMetrics().horizontalAdvance(wert) - 6;
                    ASSERT_LT(breite, t->columnWidth(spalte));
                }
                ziehePlatzBis(*t->horizontalHeader(), spalte, breite);
                gezogen = true;
            }
            // Measured in both runs: right after the drag, and again in the newly opened window.
            gezeigt = t->columnWidth(spalte);
            l.btnabbruchvx4->click();
        };
        TPrintedListeCtrl c;
        c.Init(nullptr, false);
        c.Execute();
        EXPECT_EQ(gezeigt, breite); // the drag itself
        // Reset so that a second run that never reaches the measurement cannot pass with the old
        // value.
        gezeigt = -1;
        c.Execute();
        EXPECT_EQ(gezeigt, breite); // the next opening
    }
}

// The filling last column dragged narrower inside the grid shows no change, and keeps its own
// width for a narrower window and the next opening.
TEST_F(PrintedListeTest, ADragOfTheFillingLastColumnInsideTheGridKeepsItsOwnWidth)
{
    neu(QStringLiteral("OK1XYZ"), "04.03.2020", QStringLiteral("SSB"));
    ListenDialoge d;
    // One action serves three openings, and this variable selects its part: measure the narrow
    // window, drag in a wide one, measure the narrow window again.
    enum class Schritt { Schmal, Ziehen, Wieder } schritt = Schritt::Schmal;
    int eigen = -1, nachZiehen = -1, danach = -1, wieder = -1, luecke = -1;
    d.aktionen[QStringLiteral("TDatenListeForm")] = [&](TqvForm &f) {
        auto &l = static_cast<TDatenListeForm &>(f);
        // At 1400 pixels the last column is stretched to fill the grid; at 420 it shows the width
        // it has on its own.
        l.resize(schritt == Schritt::Ziehen ? 1400 : 420, 500);
        l.show();
        QApplication::processEvents();
        QTableView *t = sichtbareTabelle(l);
        ASSERT_NE(t, nullptr);
        // Walks back from the last model column past those that are hidden, have no width or no
        // caption, to reach the last one the user sees. It stops at column 0 at the latest.
        int letzte = t->model()->columnCount() - 1;
        while (letzte > 0 && (t->isColumnHidden(letzte) || t->columnWidth(letzte) == 0 ||
                              t->model()->headerData(letzte, Qt::Horizontal).toString().isEmpty()))
            --letzte;
        if (schritt == Schritt::Schmal) {
            eigen = t->columnWidth(letzte);
        } else if (schritt == Schritt::Ziehen) {
            const int gefuellt = t->columnWidth(letzte);
            // Makes sure the column is really stretched by more than 200 pixels. The drag of 150
            // below thus ends above its own width, still inside the filled area.
            ASSERT_GT(gefuellt, eigen + 200);
            qdtest::ziehePlatzBis(*t->horizontalHeader(), letzte, gefuellt - 150);
            QApplication::processEvents();
            nachZiehen = t->columnWidth(letzte);
            // Distance from the column's right edge to the edge of the grid. A column starting at
            // 900 and 480 wide in a 1380 pixel viewport gives 0, so it still fills the grid.
            luecke = t->viewport()->width() -
                     (t->columnViewportPosition(letzte) + t->columnWidth(letzte));
            // The same window is made narrow without reopening it, which shows that the drag did
            // not replace the column's own width.
            l.resize(420, 500);
            QApplication::processEvents();
            danach = t->columnWidth(letzte);
        } else {
            wieder = t->columnWidth(letzte);
        }
        l.btnabbruchvx4->click();
    };
    TPrintedListeCtrl c;
    c.Init(nullptr, false);
    c.Execute();
    ASSERT_GT(eigen, 0);
    // Changed between the runs; the action refers to this variable and sees the new step at the
    // next Execute.
    schritt = Schritt::Ziehen;
    c.Execute();
    EXPECT_EQ(luecke, 0) << nachZiehen; // still fills the grid
    EXPECT_EQ(danach, eigen);           // its own width in a narrower window
    schritt = Schritt::Wieder;
    c.Execute();
    EXPECT_EQ(wieder, eigen); // and at the next opening
}

// A column an earlier session left at its caption's width, because the list was empty, is no
// width the user chose: once there are values, it grows to them.
TEST_F(PrintedListeTest, AColumnLeftAtItsCaptionInAnEmptyListGrowsToItsValuesLater)
{
    // A user who never set a width of this list.
    ASSERT_TRUE(speicher_in_registry(TPrintedBrowCtrl::kBrowID, TRegArr{}, false, 1.0));
    ListenDialoge d;
    // Both values are overwritten by each run, so the checks after an Execute refer to the latest
    // opening.
    int breite = -1, textBreite = -1;
    d.aktionen[QStringLiteral("TDatenListeForm")] = [&](TqvForm &f) {
        auto &l = static_cast<TDatenListeForm &>(f);
        l.resize(800, 500);
        l.show();
        QApplication::processEvents();
        QTableView *t = sichtbareTabelle(l);
        ASSERT_NE(t, nullptr);
        const int spalte = spalteMitKopf(*t, QStringLiteral("Gedruckt"));
        ASSERT_GE(spalte, 0);
        breite = t->columnWidth(spalte);
        // An empty list has no cell to measure, so textBreite stays -1 during the first run and is
        // set by the second.
        if (t->model()->rowCount() > 0)
            textBreite = t->fontMetrics().horizontalAdvance(
                t->model()->index(0, spalte).data().toString().trimmed());
        l.btnabbruchvx4->click();
    };
    TPrintedListeCtrl c;
    c.Init(nullptr, false);
    c.Execute(); // empty: the columns at their captions' widths, stored so
    ASSERT_GT(breite, 0);
    // The row is added between two openings by the same controller, so the second opening meets
    // both the stored widths and a first value.
    neu(QStringLiteral("CT1ABC"), "28.11.2021", QStringLiteral("FT8"));
    c.Execute();
    ASSERT_GT(textBreite, 0);
    // The same margin of 4 pixels as in the check of the date columns.
    EXPECT_GE(breite, textBreite + 4);
}

// Fills the entry form, presses OK and notes what the form showed.
struct Eingabe
{
    QString caption2;
    QStringList okFrei; // OK enabled: at the start, after emptying the call, after refilling
    int warnungen = 0;
    bool offenNachFehler = false;
};

TEST_F(PrintedListeTest, NewEntryChecksItsDatesAndStoresModeAndBand)
{
    // The band is entered by its display name and must come back as the code 'h', so its name is
    // looked up first.
    const QString band = oBaender().Code2BandName(QChar('h'), false);
    ASSERT_FALSE(band.isEmpty());
    ListenDialoge d;
    Eingabe e;
    d.aktionen[QStringLiteral("TPrintedEingForm")] = [&](TqvForm &f) {
        auto &p = static_cast<TPrintedEingForm &>(f);
        e.caption2 = p.lCaption2->text();
        // Three readings of the OK button follow: empty form "aus", call and dates filled "an",
        // call cleared "aus". The impossible date 31.02.2022 does not disable the button; it is
        // refused only when OK is pressed.
        e.okFrei << (p.btnOK->isEnabled() ? "an" : "aus");
        p.eCall->setText(QStringLiteral("DL1NEU"));
        p.eQSODatum->setText(QStringLiteral("03.04.2022"));
        p.eGDatum->setText(QStringLiteral("31.02.2022"));
        e.okFrei << (p.btnOK->isEnabled() ? "an" : "aus");
        p.eCall->clear();
        e.okFrei << (p.btnOK->isEnabled() ? "an" : "aus");
        p.eCall->setText(QStringLiteral("DL1NEU"));
        p.eMode->setText(QStringLiteral("USB"));
        p.eBand->setText(band);
        p.eDIDAridida->setText(QStringLiteral("DK9MGR"));
        // The first OK meets 31 February. The warning is answered by the runner inside this click,
        // so the message count and the modal result can be read right after it.
        p.btnOK->click();
        e.warnungen = d.meldungen.size();
        // A modal result of 0 means the form has not been closed, and the date can be corrected in
        // the same form.
        e.offenNachFehler = p.ModalResult() == 0;
        p.eGDatum->setText(QStringLiteral("28.02.2022"));
        // With a valid date the same button stores the entry and closes the form; no second
        // warning appears.
        p.btnOK->click();
    };
    // Neu writes the new record number here, and the entry is then reloaded by it.
    int32_t ref = 0;
    ASSERT_TRUE(oPrintedListeFkt().Neu(ref, nullptr));
    EXPECT_EQ(e.caption2, QStringLiteral("Neuer Eintrag"));
    EXPECT_EQ(e.okFrei, QStringList({"aus", "an", "aus"}));
    EXPECT_EQ(e.warnungen, 1);
    EXPECT_TRUE(e.offenNachFehler);
    ASSERT_EQ(d.meldungen.size(), 1);
    EXPECT_TRUE(
        d.meldungen[0].contains(QStringLiteral("Falsche Datumsangabe! (richtig: 12.34.5678)")));
    EXPECT_TRUE(d.meldungen[0].contains(QStringLiteral("Ungültige Daten!")));

    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    ASSERT_TRUE(t.reloadRef(ref));
    EXPECT_EQ(t.Call(), QStringLiteral("DL1NEU"));
    EXPECT_EQ(t.ModeS(), QStringLiteral("USB"));
    // The form takes only the mode text; its code is derived from it on saving. The cast to uchar
    // keeps a code above 127 from turning negative before it becomes a QChar.
    EXPECT_EQ(QChar(uchar(t.ModeC())), oModi().GetModeCode(QStringLiteral("USB")));
    EXPECT_EQ(t.BandC(), 'h');
    EXPECT_EQ(t.GDatum(), tag("28.02.2022"));
    EXPECT_EQ(t.QSODatum(), tag("03.04.2022"));
    EXPECT_EQ(t.DIDAridida(), QStringLiteral("DK9MGR"));
}

TEST_F(PrintedListeTest, ChangeShowsTheRecordAndCancelStoresNothing)
{
    const int ref = neu(QStringLiteral("DL1ALT"), "07.07.2021");
    ListenDialoge d;
    QStringList gezeigt;
    // The same action is used for two calls of Aendern; this switch decides whether it ends with
    // "Abbrechen" or OK.
    bool abbrechen = true;
    QStringList folge;
    d.aktionen[QStringLiteral("TPrintedEingForm")] = [&](TqvForm &f) {
        auto &p = static_cast<TPrintedEingForm &>(f);
        // Read before the fields are touched, so it holds what the form loaded from the record.
        gezeigt = {p.lCaption2->text(), p.eGDatum->text(), p.eCall->text(), p.eQSODatum->text()};
        // Tab walks the fields, then OK, then "Abbrechen" (which stands first in the row).
        folge = tabFolge(p, p.eGDatum, 8);
        p.eCall->setText(QStringLiteral("DL1NEU"));
        if (abbrechen)
            p.btnAbbrechen->click();
        else
            p.btnOK->click();
    };
    // "Abbrechen" after a change asks; "Nein" stores nothing.
    d.antwortJa = false;
    EXPECT_FALSE(oPrintedListeFkt().Aendern(ref, nullptr));
    ASSERT_EQ(d.meldungen.size(), 1);
    EXPECT_TRUE(d.meldungen[0].contains(QStringLiteral("Änderungen speichern?")));
    EXPECT_EQ(folge, QStringList({"eGDatum", "eCall", "eQSODatum", "eMode", "eBand",
                                  "eDIDAridida", "eBemerkung", "btnOK", "btnAbbrechen"}));
    EXPECT_EQ(gezeigt, QStringList({"Eintrag ändern", "07.07.2021", "DL1ALT", "01.02.2020"}));
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    ASSERT_TRUE(t.reloadRef(ref));
    EXPECT_EQ(t.Call(), QStringLiteral("DL1ALT"));
    // Now the action presses OK. The form is filled again from the unchanged record, and the new
    // call is stored.
    abbrechen = false;
    EXPECT_TRUE(oPrintedListeFkt().Aendern(ref, nullptr));
    // A second table object reads the record afresh, independent of the one that loaded the old
    // state.
    TdbGedruckt t2(eGedruckt, eTreiberSQLite);
    ASSERT_TRUE(t2.reloadRef(ref));
    EXPECT_EQ(t2.Call(), QStringLiteral("DL1NEU"));
    // Still one entry: the change went into the existing record instead of adding another.
    EXPECT_EQ(anzahl(), 1);
}

TEST_F(PrintedListeTest, AChangedRowShowsItsNewCalculatedColumns)
{
    // Mode and printing date are both shown through calculated columns, so both must be worked out
    // again after the change.
    neu(QStringLiteral("DL1ALT"), "07.07.2021", QStringLiteral("CW"));
    ListenDialoge d;
    d.aktionen[QStringLiteral("TPrintedEingForm")] = [](TqvForm &f) {
        auto &p = static_cast<TPrintedEingForm &>(f);
        p.eMode->setText(QStringLiteral("RTTY"));
        p.eGDatum->setText(QStringLiteral("08.07.2021"));
        p.btnOK->click();
    };
    QStringList werte;
    d.aktionen[QStringLiteral("TDatenListeForm")] = [&](TqvForm &f) {
        auto &l = static_cast<TDatenListeForm &>(f);
        TDatenFenster *ds = l.Brow->GetDataSet();
        ASSERT_NE(ds, nullptr);
        werte << ds->Wert(QStringLiteral("Mode")) + QLatin1Char('/') +
                     ds->Wert(QStringLiteral("Gedruckt"));
        // The entry form opens and closes within this call, so the next lines already see the
        // changed row.
        l.MenuItemAendern->trigger();
        // Fetched again after the change, so the reading does not rely on the earlier pointer
        // still being valid.
        ds = l.Brow->GetDataSet();
        werte << ds->Wert(QStringLiteral("Mode")) + QLatin1Char('/') +
                     ds->Wert(QStringLiteral("Gedruckt"));
        l.setModalResult(mrCancel);
    };
    TPrintedListeCtrl c;
    c.Init(nullptr, false);
    c.Execute();
    EXPECT_EQ(werte, QStringList({"CW/07.07.2021", "RTTY/08.07.2021"}));
}

TEST_F(PrintedListeTest, ClosingWhileAnExtraFunctionRunsOnlyAsksItToStop)
{
    struct Liste : TPrintedListeCtrl
    {
        // Counts the calls of the clean-up hook, which tells a refused closing (still 0) from an
        // accepted one (1).
        int entfernt = 0;
        void EntfernePreloads() override { ++entfernt; }
    } c;
    c.Init(nullptr, false);
    // Builds the form without Execute, so no runner is involved and the test calls the window's
    // functions itself.
    c.ErstelleForm({}, false);
    TDatenListeForm *f = c.Form();
    ASSERT_NE(f, nullptr);
    bool abbruch = false;
    // The start call shows the progress bar and sets its maximum to the total of 20000.
    f->Fortschritt(eDatenListeFormFInit, 0, 20000, abbruch);
    EXPECT_TRUE(f->ProgressBar->isVisibleTo(f));
    EXPECT_EQ(f->ProgressBar->maximum(), 20000);
    // While this flag is set, a request to close is refused and kept as a wish to stop. The next
    // progress call passes it on through abbruch, so the running function can end itself.
    c.InZusatzFunktion = true;
    EXPECT_FALSE(f->DarfSchliessen());
    EXPECT_EQ(c.entfernt, 0);
    f->Fortschritt(eDatenListeFormFProgress, 7, 20000, abbruch);
    EXPECT_TRUE(abbruch);
    EXPECT_EQ(f->ProgressBar->value(), 7);
    // The end call hides the bar again. With the flag cleared afterwards, closing is allowed and
    // the clean-up runs once.
    f->Fortschritt(eDatenListeFormFEnd, 20000, 20000, abbruch);
    EXPECT_FALSE(f->ProgressBar->isVisibleTo(f));
    c.InZusatzFunktion = false;
    EXPECT_TRUE(f->DarfSchliessen());
    EXPECT_EQ(c.entfernt, 1);
    // Hiding twice: the second call changes nothing.
    EXPECT_TRUE(c.hideform());
    EXPECT_FALSE(c.hideform());
}

} // namespace

} // namespace printedliste_test
namespace printedliste_test {
// Both dates are refused in turn, once an incomplete one and once all zeros, and each time the
// focus must land on the field at fault.
TEST_F(PrintedListeTest, ARefusedDateGetsTheFocusAndCancelStoresNothing)
{
    ListenDialoge d;
    QStringList fokus;
    d.aktionen[QStringLiteral("TPrintedEingForm")] = [&](TqvForm &f) {
        auto &p = static_cast<TPrintedEingForm &>(f);
        p.eCall->setText(QStringLiteral("DL1NEU"));
        p.eQSODatum->setText(QStringLiteral("3.4"));
        p.eGDatum->setText(QStringLiteral("28.02.2022"));
        // The focus starts on the call, so finding it on a date field after OK proves that the
        // form moved it.
        p.eCall->setFocus();
        p.btnOK->click();
        // Asks the form for its focus widget, which is known even when the window is not active. A
        // dash stands for none.
        fokus << (p.focusWidget() ? p.focusWidget()->objectName() : QString("-"));
        p.eQSODatum->setText(QStringLiteral("03.04.2022"));
        p.eGDatum->setText(QStringLiteral("00.00.0000"));
        p.btnOK->click();
        fokus << (p.focusWidget() ? p.focusWidget()->objectName() : QString("-"));
        // The call and the QSO date are filled in by now, yet cancelling makes Neu answer false
        // and leaves the table empty.
        p.btnAbbrechen->click();
    };
    int32_t ref = 0;
    EXPECT_FALSE(oPrintedListeFkt().Neu(ref, nullptr));
    EXPECT_EQ(fokus, QStringList({"eQSODatum", "eGDatum"}));
    EXPECT_EQ(anzahl(), 0);
}
}
