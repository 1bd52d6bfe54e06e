// The browse panel's search field, its sort and view choices in step with their menus, and
// the deletion of the current record.
#include "ui/qvForm.h"
#include "browse/BrowserVx4.h"
#include "browse/KBrowserDb.h"
#include "browse/qvBrow.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbBase_SqLite.h"
#include "support/modal_runner.h"
#include "testengines.h"
#include "ui/LayoutBasis.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QToolButton>

namespace qvbrow_suche_test {

using namespace browsetest;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// An SQLite table with a text key (2: NAME) and a numeric one (3: QSONR).
struct NamenTabelle : TdbBase
{
    // The directory is declared first and so removed last, after the driver and its connections
    // have let go of the database file in it.
    QTemporaryDir dir;
    ToSQLiteDriverListe liste;
    std::unique_ptr<TSqLiteDriver> sql;
    TdbTreiber tr;

    explicit NamenTabelle(const QList<QPair<QString, int>> &zeilen) : TdbBase(eTreiberSQLite)
    {
        TSqliteTabelle t;
        t.TabelleName = QStringLiteral("NAMEN");
        t.DateiPfad = dir.path() + QStringLiteral("/NAMEN");
        t.TreiberTab = eTreiberTabUserDaten;
        t.SizeRec = 8;
        t.Felder = {QStringLiteral("autore:longint:KEY"), QStringLiteral("NAME:string:KEY"),
                    QStringLiteral("QSONR:longint:KEY")};
        t.Keys = {QStringLiteral("autore AUTOKEY"), QStringLiteral("NAME"),
                  QStringLiteral("QSONR")};
        sql = TSqLiteDriver::oeffne(t, liste);
        sql->keinSQLMonitor = true;
        // autore is not supplied by the insert; the table's AUTOKEY provides it.
        for (const auto &z : zeilen) {
            qdsql::Query q(sql->getConnection());
            q.setSql(QStringLiteral("INSERT INTO NAMEN(NAME,QSONR) VALUES(:n,:q);"));
            q.setParam(QStringLiteral("n"), qdsql::Value::fromText(z.first));
            q.setParam(QStringLiteral("q"), qdsql::Value::fromInt(z.second));
            q.execute();
        }
        // tr only borrows the driver, which belongs to sql.
        tr.SqLiteTreiber = sql.get();
    }
    ~NamenTabelle() override
    {
        // tr is destroyed after this body has run, so its pointer is cleared before the driver it
        // refers to is freed. The connections are closed last, when no driver uses them.
        tr.SqLiteTreiber = nullptr;
        sql.reset();
        liste.SchliesseConnections(false);
    }
    TdbTreiber *getDB() override { return &tr; }

    // The names the data window's filter for this key range lists, in key order.
    QStringList namenImBereich(int key, const QString &low, const QString &high)
    {
        qdsql::Query q(sql->getConnection());
        // The condition comes from the driver's own AufbauWhere, so the test sees the rows a data
        // window would show. The order is by name for key 3 as well, which lets both keys be
        // compared with lists in the same order.
        q.setSql(QStringLiteral("SELECT NAME FROM NAMEN") + sql->AufbauWhere(key, low, high, true) +
                 QStringLiteral(" ORDER BY NAME;"));
        q.open();
        QStringList r;
        for (q.first(); q.hasRow(); q.setPosition(q.position() + 1))
            r << q.value(0).toString();
        return r;
    }
    // The names of the rows still in the table.
    QStringList namen() { return namenImBereich(2, QString(), QString()); }
};

// The umlaut and the full-width letter after the M sort behind every plain letter, so an upper
// bound made by appending a Z would lose them. The numbers 42, 420 and 142 share digits, so a
// search for 42 that is not exact returns too many rows.
const QList<QPair<QString, int>> kNamen = {
    {QStringLiteral("MAIER"), 4},   {QStringLiteral("MÜLLER"), 42},
    {QStringLiteral("MEYER"), 420}, {QStringLiteral("MＡX"), 9}, // a full-width A
    {QStringLiteral("NAGEL"), 7},   {QStringLiteral("ÖZTÜRK"), 142}};

// Records the page browser finds in its key range.
class Zeilen : public TKBrowserOwner
{
public:
    // The key itself serves as the row text, so a list can be checked by its names.
    void OnBuildRow(RowRec &RR) override { RR.Row = RR.IKS; }
};

// Reads one page of 20 rows through the page browser. The six names fit on it, so the first page
// is the complete range; the rows beyond LastDSRow are blank and are skipped.
QStringList seite(TdbTreiber &tr, int key, const QString &low, const QString &high)
{
    TKBrowserDbTreiber t(tr);
    TKBrowser b(t, 1, 20, uint16_t(key), low, high, false);
    Zeilen z;
    bool g = false;
    b.HBuildFirstPage(z, g);
    QStringList r;
    for (int i = 1; i <= b.LastDSRow(); ++i)
        r << b.Zeile(i).IKS.trimmed();
    return r;
}

} // namespace

// Up to four characters the search waits 700 ms for more typing; from five characters on, and for
// an emptied field, it starts after 10 ms.
TEST(TqvBrowSuche, DebounceWaitsForShortTextsOnly)
{
    Aufbau a;
    TqvBrow &b = *a.brow;
    TestTabelle tab(eTreiberSQLite);
    ASSERT_TRUE(initBrowser(b, &tab, &a.form));
    QStringList gesucht;
    QElapsedTimer uhr;
    qint64 dauer = -1;
    // Notes the text and the time since typing. The text arrives in capitals whatever was typed.
    b.OnSuchFeldChange = [&](const QString &s) {
        gesucht << s;
        dauer = uhr.elapsed();
        return true;
    };

    struct Fall
    {
        const char *text;
        int intervall;
        const char *suche;
    } faelle[] = {{"ab", 700, "AB"}, {"abcd", 700, "ABCD"}, {"abcde", 10, "ABCDE"}, {"", 10, ""}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.text);
        gesucht.clear();
        uhr.start();
        b.eSuchFeld->setText(QString::fromUtf8(f.text));
        ASSERT_TRUE(b.suchfeldtimer);
        EXPECT_EQ(b.suchfeldtimer->interval(), f.intervall);
        if (f.intervall == 700) {
            // 400 ms is well inside the 700 ms, so a search seen here would have ignored the
            // delay.
            warte(400);
            EXPECT_TRUE(gesucht.isEmpty()); // still waiting for more keys
        }
        warte(3000, [&] { return !gesucht.isEmpty(); });
        ASSERT_EQ(gesucht, QStringList{QString::fromUtf8(f.suche)});
        // The limits leave room for timer jitter: 650 instead of 700 at the lower end, and 400 for
        // a timer of 10 ms at the upper.
        if (f.intervall == 700)
            EXPECT_GE(dauer, 650);
        else
            EXPECT_LT(dauer, 400);
    }

    // Fast typing gives one search for the last text.
    gesucht.clear();
    // Each text restarts the wait, so D and DL never reach the search. The 1500 ms that follow are
    // more than two full waits and would expose a late second one.
    for (const char *t : {"D", "DL", "DL1"})
        b.eSuchFeld->setText(QString::fromLatin1(t));
    warte(1500);
    EXPECT_EQ(gesucht, QStringList{QStringLiteral("DL1")});

    // The panel writing the field starts nothing.
    gesucht.clear();
    // While this flag is up, a change of the field is not taken for typing. Six characters would
    // otherwise be searched after 10 ms, so waiting 100 ms is enough to tell.
    b.Suchfelddontchange = true;
    b.eSuchFeld->setText(QStringLiteral("XYZXYZ"));
    b.Suchfelddontchange = false;
    warte(100);
    EXPECT_TRUE(gesucht.isEmpty());
}

TEST(TqvBrowSuche, TheListScreensKeyReplacesTheTypedText)
{
    Aufbau a;
    TqvBrow &b = *a.brow;
    b.eSuchFeld->setText(QStringLiteral("müller"));
    EXPECT_EQ(b.SuchFeld2KeyStr(), QStringLiteral("MÜLLER"));
    // Once the hook is set, its answer is used as it stands and the text in the field no longer
    // counts.
    b.OnSuchFeld2KeyStr = [] { return TBrowKeyStr(QStringLiteral("K")); };
    EXPECT_EQ(b.SuchFeld2KeyStr(), QStringLiteral("K"));
}

// A prefix search finds the names that begin with the text whatever letters follow it, in the
// data window's filter and in the page browser alike; a numeric key matches exactly; an empty
// text shows everything.
TEST(TqvBrowSuche, KeyRangeOfTheSearchText)
{
    Aufbau a;
    TqvBrow &b = *a.brow;
    NamenTabelle tab(kNamen);
    ASSERT_TRUE(initBrowser(b, &tab, &a.form, 2));
    struct Fall
    {
        int key;
        const char *text;
        QStringList namen;
    } faelle[] = {
        {2, "M", {"MAIER", "MEYER", "MÜLLER", "MＡX"}},
        {2, "MÜ", {"MÜLLER"}},
        {2, "", {"MAIER", "MEYER", "MÜLLER", "MＡX", "NAGEL", "ÖZTÜRK"}},
        {2, "Ö", {"ÖZTÜRK"}},
        {3, "42", {"MÜLLER"}},
        {3, "", {"MAIER", "MEYER", "MÜLLER", "MＡX", "NAGEL", "ÖZTÜRK"}},
    };
    for (const Fall &f : faelle) {
        const QString text = QString::fromUtf8(f.text);
        SCOPED_TRACE(text.toStdString() + " key " + std::to_string(f.key));
        b.SetKeyNr(f.key);
        // Starts the search directly, without the field and its delay. It sets the bounds of the
        // page browser, which are then handed to both readers.
        b.SuchfeldChangePrim(text);
        const QString low = b.PBrowser->LowKey_, high = b.PBrowser->HighKey_;
        EXPECT_EQ(low, text);
        EXPECT_EQ(tab.namenImBereich(f.key, low, high), f.namen);
        // seite returns keys, and these are names under key 2 only; under key 3 they would be
        // numbers.
        if (f.key == 2) {
            EXPECT_EQ(seite(tab.tr, 2, low, high), f.namen);
        }
    }
}

TEST(TqvBrowSortierung, ComboAndMenuStayInStep)
{
    Aufbau a;
    TqvBrow &b = *a.brow;
    TestTabelle tab(eTreiberSQLite);
    b.OnInitSortList = [&] {
        b.Sortlistitemsclear();
        for (const char *s : {"Call", "Datum", "Name"})
            b.SortlistItemsadd(QString::fromLatin1(s));
    };
    // Turns the position in the sort list into a key number: entry 0 is key 1, entry 2 is key 3.
    b.OnSortList2Key = [](int i, TBrowKeyStr &, TBrowKeyStr &) { return i + 1; };
    int kopfwechsel = 0;
    b.OnSetHeaderFooter = [&] { ++kopfwechsel; };
    ASSERT_TRUE(initBrowser(b, &tab, &a.form, 1));
    QStringList gesucht;
    b.OnSuchFeldChange = [&](const QString &s) {
        gesucht << s;
        return true;
    };

    // Without the menu the combo is the sort choice.
    kopfwechsel = 0;
    // In Qt, setCurrentIndex does not send activated, which stands for a choice by the user; the
    // test therefore sends it itself.
    b.comboboxSortList->setCurrentIndex(1);
    emit b.comboboxSortList->activated(1);
    EXPECT_EQ(b.GetCurrentKeyNr(), 2);
    EXPECT_EQ(kopfwechsel, 1);

    // From here on menu and button exist next to the combo, and each of the three has to follow a
    // choice made in another.
    BrowserVx4ohneKey(&b);
    ASSERT_TRUE(b.SortlistMenu && b.btnSortListNeu);
    const auto acts = b.SortlistMenu->actions();
    ASSERT_EQ(acts.size(), 3);

    // A menu entry: the menu ticks it alone, the button and the combo show it, the key follows,
    // and a pending search is dropped with the emptied field.
    b.eSuchFeld->setText(QStringLiteral("AB"));
    kopfwechsel = 0;
    acts[2]->trigger();
    // All three ticks are read, since choosing one entry must also clear the others.
    QStringList haken;
    for (QAction *act : acts)
        haken << (act->isChecked() ? QStringLiteral("x") : QStringLiteral("-"));
    EXPECT_EQ(haken, (QStringList{"-", "-", "x"}));
    EXPECT_EQ(b.SortlistItemIndex(), 2);
    EXPECT_EQ(b.comboboxSortList->currentIndex(), 2);
    EXPECT_EQ(b.btnSortListNeu->text(), QStringLiteral("Name"));
    EXPECT_EQ(b.sortlistitemindexmanuell, 2);
    EXPECT_EQ(b.GetCurrentKeyNr(), 3);
    EXPECT_EQ(kopfwechsel, 1);
    EXPECT_TRUE(b.eSuchFeld->text().isEmpty());
    warte(1000);
    EXPECT_TRUE(gesucht.isEmpty());

    // The combo ticks the menu.
    b.comboboxSortList->setCurrentIndex(0);
    emit b.comboboxSortList->activated(0);
    EXPECT_TRUE(acts[0]->isChecked());
    EXPECT_FALSE(acts[2]->isChecked());
    EXPECT_EQ(b.GetCurrentKeyNr(), 1);

    // Renaming keeps both in step.
    EXPECT_EQ(b.ChangeSortlistItems(QStringLiteral("Datum"), QStringLiteral("Datum △")), 1);
    EXPECT_EQ(b.SortListItems(1), QStringLiteral("Datum △"));
    EXPECT_EQ(acts[1]->text(), QStringLiteral("Datum △"));
    b.SetSortlistItems(2, QStringLiteral("Vorname"));
    EXPECT_EQ(b.SortListItems(2), QStringLiteral("Vorname"));
    EXPECT_EQ(acts[2]->text(), QStringLiteral("Vorname"));
    acts[1]->trigger();
    // The caption is returned without the mark appended to the entry: "Datum △" gives "Datum".
    EXPECT_EQ(b.getSortListCaption(), QStringLiteral("Datum"));
}

// A sort choice that leads to the key already in use but with other bounds takes over the bounds
// and leaves the header alone.
TEST(TqvBrowSortierung, SameKeyWithAnotherRangeOnlyRepositions)
{
    Aufbau a;
    TqvBrow &b = *a.brow;
    TestTabelle tab(eTreiberSQLite);
    QString bereich = QStringLiteral("A");
    b.OnInitSortList = [&] {
        b.Sortlistitemsclear();
        b.SortlistItemsadd(QStringLiteral("Call"));
        b.SortlistItemsadd(QStringLiteral("Datum"));
    };
    // Lower and upper bound are both set to bereich, which the test changes from A to B between
    // the two runs.
    b.OnSortList2Key = [&](int, TBrowKeyStr &l, TBrowKeyStr &h) {
        l = h = bereich;
        return 1;
    };
    int kopfwechsel = 0;
    b.OnSetHeaderFooter = [&] { ++kopfwechsel; };
    ASSERT_TRUE(initBrowser(b, &tab, &a.form, 1));
    kopfwechsel = 0;
    bereich = QStringLiteral("B");
    b.SortListChange(b.comboboxSortList);
    EXPECT_EQ(kopfwechsel, 0);
    EXPECT_EQ(b.PBrowser->LowKey_, QStringLiteral("B"));
    // Key 0 changes nothing.
    b.OnSortList2Key = [](int, TBrowKeyStr &, TBrowKeyStr &) { return 0; };
    b.SortListChange(b.comboboxSortList);
    EXPECT_EQ(b.GetCurrentKeyNr(), 1);
    EXPECT_EQ(b.PBrowser->LowKey_, QStringLiteral("B"));
}

TEST(TqvBrowAnsicht, ViewCaptionsChooseTheLayout)
{
    Aufbau a;
    TqvBrow &b = *a.brow;
    TestTabelle tab(eTreiberSQLite);
    b.OnInitAnsicht = [&] {
        b.Ansichtitemsclear();
        b.AnsichtItemsadd(QStringLiteral("Details"));
        b.AnsichtItemsadd(QStringLiteral("Liste"));
    };
    ASSERT_TRUE(initBrowser(b, &tab, &a.form, 1));
    // Entry 1 selects the short layout, in which the string grid serves; the details button leads
    // back to the long one.
    emit b.comboBoxAnsicht->activated(1);
    EXPECT_EQ(b.brLayout, ebrLayoutKurz);
    EXPECT_EQ(b.getBrowTyp(), eBrowTypStringgrid);
    b.btnbrLayoutDetails->click();
    EXPECT_EQ(b.brLayout, ebrLayoutLang);
    b.SetAnsichtItems(1, QStringLiteral("Kurz"));
    EXPECT_EQ(b.AnsichtItems(1), QStringLiteral("Kurz"));
}

TEST(TqvBrowTasten, SearchFieldKeepsTypingKeysAndHandsTheRestToTheList)
{
    Aufbau a;
    TqvBrow &b = *a.brow;
    TestTabelle tab(eTreiberSQLite);
    ASSERT_TRUE(initBrowser(b, &tab, &a.form, 1));
    std::vector<uint16_t> befehle;
    // Answering false leaves the key unhandled, so it goes on to the engine below.
    b.OnProcessPostCommand = [] { return false; };
    // The DB engine records the keys it is offered and takes Down.
    struct Nimmt : TestDBEngine
    {
        using TestDBEngine::TestDBEngine;
        std::vector<uint16_t> *log = nullptr;
        // Notes each key it is offered and takes just 40, so the test can tell a key that was
        // offered from one that was taken.
        bool iProcessPostCommand(Qt::KeyboardModifiers, uint16_t k, bool) override
        {
            log->push_back(k);
            return k == 40;
        }
    };
    auto e = std::make_unique<Nimmt>(b);
    e->log = &befehle;
    b.BrowDBGridCtrl = std::move(e);
    struct Fall
    {
        uint16_t key;
        Qt::KeyboardModifiers mod;
        bool angeboten;
        bool genommen;
    } faelle[] = {
        {0x41, Qt::NoModifier, false, false},    // A
        {0x39, Qt::NoModifier, false, false},    // 9
        {0x2E, Qt::NoModifier, false, false},    // Delete
        {0x74, Qt::NoModifier, false, false},    // F5 lies among the kept codes
        {40, Qt::NoModifier, true, true},        // Down
        {38, Qt::NoModifier, true, false},       // Up: offered, not taken
        {0x41, Qt::ControlModifier, true, false} // Ctrl+A
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.key);
        befehle.clear();
        // SuchfeldKeyDown gets the key by reference and sets it to 0 once the list has taken it,
        // so nothing later handles it again. An offered but refused key, such as Up, keeps its
        // value.
        uint16_t k = f.key;
        const bool genommen = b.SuchfeldKeyDown(k, f.mod);
        // The modifier decides too: the letter A stays in the field, while Ctrl+A is offered to
        // the list.
        EXPECT_EQ(!befehle.empty(), f.angeboten);
        EXPECT_EQ(genommen, f.genommen);
        EXPECT_EQ(k == 0, f.genommen);
    }

    // Through the field's own key events: Down goes to the list, a letter into the field.
    befehle.clear();
    QKeyEvent runter(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(b.eSuchFeld, &runter));
    QKeyEvent buchstabe(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    QApplication::sendEvent(b.eSuchFeld, &buchstabe);
    EXPECT_EQ(befehle, std::vector<uint16_t>{40});
    EXPECT_EQ(b.eSuchFeld->text(), QStringLiteral("d"));
}

// Replaces the engine by one that logs its commands, then triggers each toolbar action from left
// to right. The log shows both which command a button runs and that the hook came first.
TEST(TqvBrowMaus, EachPagingButtonRunsItsCommandAfterTheScrollHook)
{
    Aufbau a;
    TqvBrow &b = *a.brow;
    TestTabelle tab(eTreiberSQLite);
    ASSERT_TRUE(initBrowser(b, &tab, &a.form, 1));
    struct Befehle : TestDBEngine
    {
        using TestDBEngine::TestDBEngine;
        QStringList log;
        void Linedown() override { log << "runter"; }
        void LineUp() override { log << "hoch"; }
        void FirstPage() override { log << "erste"; }
        void LastPage() override { log << "letzte"; }
        void PageUp() override { log << "seitehoch"; }
        void PageDown() override { log << "seiterunter"; }
    };
    auto e = std::make_unique<Befehle>(b);
    // The plain pointer stays valid after the move, since only the ownership passes to the panel.
    Befehle *z = e.get();
    b.BrowDBGridCtrl = std::move(e);
    int scrolls = 0;
    b.OnBrowScroll = [&] {
        ++scrolls;
        z->log << "hook";
    };
    for (QAction *act : b.ToolbarHR->actions())
        act->trigger();
    // The buttons run from first page to last page, with the single steps in the middle; the hook
    // stands before each command.
    EXPECT_EQ(z->log, (QStringList{"hook", "erste", "hook", "seitehoch", "hook", "hoch", "hook",
                                   "runter", "hook", "seiterunter", "hook", "letzte"}));
    EXPECT_EQ(scrolls, 6);
}

TEST(TqvBrowMaus, WheelMovesOneLineAndDoubleClickNeedsARecord)
{
    Aufbau a;
    TqvBrow &b = *a.brow;
    TestTabelle tab(eTreiberSQLite);
    ASSERT_TRUE(initBrowser(b, &tab, &a.form, 1));
    struct Zeilen : TestDBEngine
    {
        using TestDBEngine::TestDBEngine;
        int runter = 0, hoch = 0;
        // Starts without a current record, so that the first double click has nothing to act on;
        // the test later sets it to 0.
        int rec = KBrNichts; // no current record
        void Linedown() override { ++runter; }
        void LineUp() override { ++hoch; }
        int GetCurrentRec() override { return rec; }
    };
    auto e = std::make_unique<Zeilen>(b);
    Zeilen *z = e.get();
    b.BrowDBGridCtrl = std::move(e);
    int scrolls = 0;
    b.OnBrowScroll = [&] { ++scrolls; };
    bool h = false;
    // A negative delta is a turn towards the user and moves one line down; a notch of 120 the
    // other way moves one up.
    b.BrowMouseWheel(nullptr, Qt::NoModifier, -120, QPoint(), h);
    EXPECT_TRUE(h);
    h = false;
    b.BrowMouseWheel(nullptr, Qt::NoModifier, 120, QPoint(), h);
    // h is still true from the call before, and a wheel turn marked as handled must not move the
    // bar again. So hoch stays at 1 and scrolls at 2.
    b.BrowMouseWheel(nullptr, Qt::NoModifier, 120, QPoint(), h); // handled already
    EXPECT_EQ(z->runter, 1);
    EXPECT_EQ(z->hoch, 1);
    EXPECT_EQ(scrolls, 2);

    // A wheel turn over the serving grid's rows reaches the panel and stays there.
    auto *v = qobject_cast<QAbstractScrollArea *>(a.fab.sg->grid);
    ASSERT_TRUE(v);
    b.brLayout = ebrLayoutKurz; // the string grid serves
    QWheelEvent rad(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
    EXPECT_TRUE(QApplication::sendEvent(v->viewport(), &rad));
    EXPECT_EQ(scrolls, 3);
    b.brLayout = ebrLayoutLang;

    int doppel = 0;
    b.OnBrowDoppelKlick = [&] { ++doppel; };
    b.BrowGridOnDoubleClick(nullptr);
    EXPECT_EQ(doppel, 0);
    // Record 0 counts as a record, so the same double click now reaches the hook.
    z->rec = 0;
    b.BrowGridOnDoubleClick(nullptr);
    EXPECT_EQ(doppel, 1);
    EXPECT_EQ(TqvBrow::brFS(QStringLiteral(" \t DL1ABC \r\n")), QStringLiteral("DL1ABC"));
}

namespace {

// A panel listing the names table in the short layout, where the string grid serves.
struct LoeschAufbau
{
    // While these two replacements live, both factories return no engine, which leaves the string
    // grid. They are declared before the form and so are in place before the panel is created.
    qdbase::Seam<std::unique_ptr<BrowEngine>(TqvBrow &)>::Scoped ohneG =
        TqvBrow::DBGridFabrik().scoped([](TqvBrow &) { return std::unique_ptr<BrowEngine>(); });
    qdbase::Seam<std::unique_ptr<BrowEngine>(TqvBrow &)>::Scoped ohneL =
        TqvBrow::DBListeFabrik().scoped([](TqvBrow &) { return std::unique_ptr<BrowEngine>(); });
    TqvForm form;
    NamenTabelle tab{kNamen};
    TqvBrow *brow = nullptr;
    LoeschAufbau()
    {
        form.resize(640, 320);
        brow = new TqvBrow(&form);
        brow->setGeometry(0, 0, 640, 320);
        // Hook and layout are set before InitBrowser, which sets up the list with them.
        brow->OnBuildRow = [](RowRec &RR) { RR.Row = RR.IKS; };
        brow->brLayout = ebrLayoutKurz;
        brow->InitBrowser({.Tabelle = &tab,
                           .StKey = 2,
                           .MitSuche = true,
                           .SkalForm = &form,
                           .MitMax = true,
                           .MitHochrunter = true,
                           .KeinTestbrlayout = true});
    }
    // Stands on the record with that name.
    void stelleAuf(const QString &name)
    {
        TdbTreiber &tr = tab.tr;
        ASSERT_TRUE(tr.trFinde(2, name, eDBLimit1, QString()));
        brow->SetAndUpdateBrowserEx(tr.trBuildkeywithnumber(2), tr.trGetWorkRefNr(), eBrowRefExakt,
                                    true);
    }
    QString aktuell()
    {
        TdbTreiber &tr = tab.tr;
        // The name is read from the table by the list's record number and not from the row text,
        // so a list pointing at a deleted record gives an empty string.
        const int32_t ref = brow->GetCurrentDatRef();
        if (ref <= 0 || !tr.trFindByRef(ref))
            return QString();
        return tr.trBuildkeywithnumber(2).trimmed();
    }
};

} // namespace

TEST(TqvBrowLoeschen, AsksAndThenStandsOnTheNextRow)
{
    LoeschAufbau a;
    TqvBrow &b = *a.brow;
    ASSERT_EQ(b.getBrowTyp(), eBrowTypStringgrid);
    a.stelleAuf(QStringLiteral("MEYER"));
    ASSERT_EQ(a.aktuell(), QStringLiteral("MEYER"));

    QStringList texte;
    // Builds the answer to a question: before the button is pressed, the label texts of the dialog
    // are joined into one entry of texte. The number of entries thus equals the number of
    // questions asked.
    auto frage = [&](const QString &knopf) {
        return qdtest::press(knopf, [&](TqvForm &f) {
            QString t;
            for (auto *l : f.findChildren<QLabel *>())
                if (!l->text().isEmpty())
                    t += l->text() + QLatin1Char('|');
            texte << t;
        });
    };
    {
        // No: nothing happens.
        qdtest::ModalAnswer nein(frage(QStringLiteral("BitBtnNein")));
        b.iLoeschen_Datensatz();
        EXPECT_EQ(nein.calls, 1);
        EXPECT_EQ(a.tab.namen().size(), 6);
        EXPECT_EQ(a.aktuell(), QStringLiteral("MEYER"));
    }
    ASSERT_EQ(texte.size(), 1);
    EXPECT_TRUE(texte[0].contains(QStringLiteral("Sicherheitsabfrage"))) << qPrintable(texte[0]);
    EXPECT_TRUE(texte[0].contains(QStringLiteral("Löschen \"Datensatz\""))) << qPrintable(texte[0]);
    {
        qdtest::ModalAnswer ja(frage(QStringLiteral("BitBtnJa")));
        // The hook supplies the word put into the question. Without it the question says
        // "Datensatz", as the first text shows.
        b.OnLoesch_Feld = [] { return QStringLiteral("QSO"); };
        b.iLoeschen_Datensatz();
        EXPECT_EQ(ja.calls, 1);
    }
    EXPECT_TRUE(texte[1].contains(QStringLiteral("Löschen \"QSO\""))) << qPrintable(texte[1]);
    EXPECT_EQ(a.tab.namen(), (QStringList{"MAIER", "MÜLLER", "MＡX", "NAGEL", "ÖZTÜRK"}));
    EXPECT_EQ(a.aktuell(), QStringLiteral("MÜLLER")); // the next row in name order

    // A list screen that refuses, or deletes by itself, gets no question.
    {
        qdtest::ModalAnswer keine(frage(QStringLiteral("BitBtnJa")));
        // Refusing beforehand ends the deletion before the question. The hook is removed
        // afterwards, or the second attempt would stop here as well.
        b.OnBefore_Loesch = [] { return false; };
        b.iLoeschen_Datensatz();
        b.OnBefore_Loesch = nullptr;
        int selbst = 0;
        // Answering true tells the panel that the deletion has been dealt with, so neither
        // question nor deletion follows. This hook deletes nothing, hence the table still has five
        // rows.
        b.OnDatensatz_Loeschen = [&] {
            ++selbst;
            return true;
        };
        b.iLoeschen_Datensatz();
        EXPECT_EQ(selbst, 1);
        EXPECT_EQ(keine.calls, 0);
    }
    EXPECT_EQ(a.tab.namen().size(), 5);
}

// Deleting the last row in key order: the list stands on the row before it, not on a row the
// table happened to stand near.
TEST(TqvBrowLoeschen, DeletingTheLastRowStandsOnTheRowBefore)
{
    LoeschAufbau a;
    TqvBrow &b = *a.brow;
    // No row follows ÖZTÜRK in name order, so the usual step to the next row is not possible.
    a.stelleAuf(QStringLiteral("ÖZTÜRK"));
    ASSERT_EQ(a.aktuell(), QStringLiteral("ÖZTÜRK"));
    {
        qdtest::ModalAnswer ja(qdtest::press(QStringLiteral("BitBtnJa")));
        b.iLoeschen_Datensatz();
        EXPECT_EQ(ja.calls, 1);
    }
    EXPECT_EQ(a.tab.namen().size(), 5);
    EXPECT_EQ(a.aktuell(), QStringLiteral("NAGEL"));
}

// Deleting every row one after another: after the last one the list is empty and points at
// no record.
TEST(TqvBrowLoeschen, DeletingEveryRowLeavesAnEmptyList)
{
    LoeschAufbau a;
    TqvBrow &b = *a.brow;
    while (!a.tab.namen().isEmpty()) {
        const QStringList vorher = a.tab.namen();
        a.stelleAuf(vorher.first());
        qdtest::ModalAnswer ja(qdtest::press(QStringLiteral("BitBtnJa")));
        b.iLoeschen_Datensatz();
        // This check also keeps the loop finite: if a deletion left the table as it was, the test
        // ends here.
        ASSERT_EQ(a.tab.namen().size(), vorher.size() - 1);
        // There is no first name left to compare with; the empty list is checked after the loop.
        if (a.tab.namen().isEmpty())
            break;
        // The first row was deleted, so the list must now stand on what has become the first.
        EXPECT_EQ(a.aktuell(), a.tab.namen().first());
    }
    EXPECT_LE(b.GetCurrentDatRef(), 0);
}

// Typed into the search field of a list in the short layout, "m" leaves the names that begin
// with M, umlauts after it included.
TEST(TqvBrowBild, SearchFieldNarrowsTheShortList)
{
    LoeschAufbau a;
    TqvBrow &b = *a.brow;
    b.OnSetHeaderFooter = [&] {
        b.SetHeaderFooter(QStringLiteral("Name"), QString(), TCol2key(), TbrFormat{}, QString());
    };
    b.OnInitSortList = [&] {
        b.Sortlistitemsclear();
        b.SortlistItemsadd(QStringLiteral("Nummer"));
        b.SortlistItemsadd(QStringLiteral("Name"));
    };
    // Entry 0 is the number key 3, entry 1 the name key 2.
    b.OnSortList2Key = [](int i, TBrowKeyStr &, TBrowKeyStr &) { return i == 0 ? 3 : 2; };
    a.form.show();
    // Starts on the number key, so that choosing "Name" in the menu below is a real change of key.
    b.SetKeyNr(3);
    b.InitSortList();
    b.Wechsle_Sortierung(true);
    BrowserVx4(&b);
    // Sorted by name through the sort menu, then typed.
    b.SortlistMenu->actions()[1]->trigger();
    ASSERT_EQ(b.GetCurrentKeyNr(), 2);
    EXPECT_EQ(b.btnSortListNeu->text(), QStringLiteral("Name"));
    b.eSuchFeld->setText(QStringLiteral("m"));
    // A single letter waits 700 ms before it is searched. The lower bound being set is the sign
    // that the search has run; the short wait after it lets remaining events finish.
    warte(3000, [&] { return !b.PBrowser->LowKey_.isEmpty(); });
    warte(50);
    QStringList zeilen;
    for (int i = 1; i <= b.PBrowser->LastDSRow(); ++i)
        zeilen << b.PBrowser->Zeile(i).Row.trimmed();
    EXPECT_EQ(zeilen, (QStringList{"MAIER", "MEYER", "MÜLLER", "MＡX"}));
    // The search works with the capital M, but the field keeps what was typed.
    EXPECT_EQ(b.eSuchFeld->text(), QStringLiteral("m"));
    b.update();
    QApplication::processEvents();
    const QImage bild = a.form.grab().toImage();
    // The picture is saved only when the variable names a directory; a normal run writes no file.
    if (!qEnvironmentVariableIsEmpty("QD_RENDER_DIR"))
        bild.save(QDir(qEnvironmentVariable("QD_RENDER_DIR"))
                      .filePath(QStringLiteral("qvbrow_suche.png")));
    EXPECT_FALSE(b.eSuchFeld->isHidden());
}

// With the "Zeile" box the search moves the bar onto the first name that begins with the text
// instead of narrowing the list.
TEST(TqvBrowSuche, LineModeMovesTheBar)
{
    LoeschAufbau a;
    TqvBrow &b = *a.brow;
    a.form.show();
    b.checkboxSuchfeldSQL->setChecked(true);
    b.checkboxSuchfeldSQL->show();
    struct Fall
    {
        const char *text;
        const char *zeile;
    } faelle[] = {{"MÜ", "MÜLLER"}, {"ME", "MEYER"}, {"N", "NAGEL"}, {"M", "MAIER"}};
    // The last case goes from NAGEL back up to MAIER, so the search must cover the whole list and
    // not just the rows after the bar.
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.text);
        b.SuchfeldChangePrim(QString::fromUtf8(f.text));
        EXPECT_EQ(a.aktuell(), QString::fromUtf8(f.zeile));
        EXPECT_TRUE(b.PBrowser->LowKey_.isEmpty()); // the whole list stays
    }
}

TEST(TqvBrowSortierung, ResetSetsChoiceAndRange)
{
    Aufbau a;
    TqvBrow &b = *a.brow;
    TestTabelle tab(eTreiberSQLite);
    b.OnInitSortList = [&] {
        b.Sortlistitemsclear();
        b.SortlistItemsadd(QStringLiteral("Call"));
        b.SortlistItemsadd(QStringLiteral("Datum"));
    };
    // Entry i belongs to key i + 4, so the start key 4 matches entry 0, and the reset to entry 1
    // must end on key 5.
    b.OnSortList2Key = [](int i, TBrowKeyStr &, TBrowKeyStr &) { return i + 4; };
    ASSERT_TRUE(initBrowser(b, &tab, &a.form, 4));
    // Choice and bounds are set together; B and C come from this call, as the hook leaves its two
    // bounds untouched.
    b.ResetBrow(1, 0, QStringLiteral("B"), QStringLiteral("C"), true, true);
    EXPECT_EQ(b.SortlistItemIndex(), 1);
    EXPECT_EQ(b.GetCurrentKeyNr(), 5);
    EXPECT_EQ(b.PBrowser->LowKey_, QStringLiteral("B"));
    EXPECT_EQ(b.PBrowser->HighKey_, QStringLiteral("C"));
    int max = 0;
    b.OnDoBrowMax = [&](QObject *) { ++max; };
    // One click both switches the state of the panel and tells the list screen, once.
    b.btnbrowmax->click();
    EXPECT_TRUE(b.browmax);
    EXPECT_EQ(max, 1);
}

// The sort choice is shown and usable only when there is something to choose, that is from two
// entries on.
TEST(TqvBrowSortierung, ChoiceStateFollowsTheNumberOfChoices)
{
    for (int n : {0, 1, 3}) {
        SCOPED_TRACE(n);
        Aufbau a;
        TqvBrow &b = *a.brow;
        TestTabelle tab(eTreiberSQLite);
        b.OnInitSortList = [&] {
            b.Sortlistitemsclear();
            for (int i = 0; i < n; ++i)
                b.SortlistItemsadd(QStringLiteral("Wahl %1").arg(i));
        };
        ASSERT_TRUE(initBrowser(b, &tab, &a.form));
        b.InitSortList();
        EXPECT_EQ(b.SortlistVisible(), n > 1);
        EXPECT_EQ(b.SortlistEnabled(), n > 1);
        if (n < 2) {
            // No entry gives index -1, which is no selection in Qt; a single entry gives index 0
            // and is selected by itself.
            EXPECT_EQ(b.comboboxSortList->currentIndex(), n - 1); // the single choice, or none
        }
    }

    // A menu with nothing ticked answers 0 whatever the combo shows; a view choice the combo
    // already holds is not added again.
    Aufbau a;
    TqvBrow &b = *a.brow;
    for (const char *s : {"Call", "Datum", "Name"})
        b.SortlistItemsadd(QString::fromLatin1(s));
    b.AnsichtItemsadd(QStringLiteral("Details"));
    BrowserVx4ohneKey(&b);
    // Set by code, so activated is not sent and the menu gets no tick. Once the menu exists, it
    // and not the combo decides the answer.
    b.comboboxSortList->setCurrentIndex(2);
    EXPECT_EQ(b.SortlistItemIndex(), 0);
    b.AnsichtItemsadd(QStringLiteral("Details"));
    // Combo and menu are checked separately, as a duplicate could slip into one of them alone.
    EXPECT_EQ(b.AnsichtItemsCount(), 1);
    EXPECT_EQ(b.AnsichtMenu->actions().size(), 1);
}

} // namespace qvbrow_suche_test
