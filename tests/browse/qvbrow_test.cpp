// The browse panel: its state after construction, the engine choice, the set-up for a table
// and its failures, header and footer, the footer arrangement, scroll debouncing and the
// program's look of the panel.
#include "ui/qvForm.h"
#include "browse/BrowserVx4.h"
#include "browse/qvBrow.h"
#include "support/modal_runner.h"
#include "testengines.h"
#include "ui/LayoutBasis.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QThread>
#include <QToolBar>
#include <QToolButton>

namespace qvbrow_test {

using namespace browsetest;

namespace {

// Only EConstructorInvalid is turned into text; another exception type passes through and fails
// the test by itself. When nothing is thrown the result is "kein Fehler", so a comparison with an
// expected message fails with a readable value.
QString fehlerText(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EConstructorInvalid &e) {
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("kein Fehler");
}

} // namespace

TEST(TqvBrowBau, StateAfterConstruction)
{
    Aufbau a;
    TqvBrow &b = *a.brow;
    EXPECT_EQ(b.parentWidget(), &a.form);
    EXPECT_EQ(b.PBrowser, nullptr);
    EXPECT_EQ(b.BrowTreiberTyp, eTreiberSQLite);
    EXPECT_EQ(b.FScale, 1.0);
    EXPECT_EQ(b.brLayout, ebrLayoutLang);

    // isHidden() reads the widget's own hidden flag, so these checks work although the form is
    // never shown here. isVisible() would be false for each widget under an unshown form and would
    // prove nothing.
    const QWidget *versteckt[] = {
        b.EditButton,          b.Closebutton,         b.Closebutton2,     b.pbrLayoutKurz,
        b.pbrLayoutDetails,    b.pbrLayoutListe,      b.pbrLayoutIcons,   b.pimgnachoben,
        b.pimgnachunten,       b.btnbrowmax,          b.btnbrowweitere,   b.comboboxSuchfeldJahr,
        b.checkboxSuchfeldSQL, b.comboBoxAnsicht,     b.imgsucheneu,      b.pimgnachlinksrechts,
        b.shapesucheklein,     b.ImageSortierung_alt, b.paneltrennerlinks};
    for (const QWidget *w : versteckt)
        EXPECT_TRUE(w->isHidden()) << qPrintable(w->objectName());
    EXPECT_FALSE(b.ToolbarHR->isHidden());
    EXPECT_EQ(b.comboboxSortList->currentText(), QStringLiteral("Sortierung"));
    EXPECT_EQ(b.SortLabel->text(), QStringLiteral("Sortierung:"));

    QStringList menue;
    // actions() also lists invisible actions. That is why the four view entries appear in the
    // expected texts and are still required to be invisible just below.
    for (QAction *act : b.menbrowweitere->actions())
        menue << (act->isSeparator() ? QStringLiteral("-") : act->text());
    EXPECT_EQ(menue, (QStringList{"zu erstem Datensatz springen", "zu letztem Datensatz springen",
                                  "-", "Ansicht: kurze Liste", "Ansicht: Tabelle", "Ansicht: Liste",
                                  "Ansicht: Miniaturbilder"}));
    for (QAction *act :
         {b.menbrLayoutKurz, b.menbrLayoutDetails, b.menbrLayoutListe, b.menbrLayoutIcons})
        EXPECT_FALSE(act->isVisible());

    QStringList leiste;
    for (QAction *act : b.ToolbarHR->actions())
        leiste << act->toolTip();
    EXPECT_EQ(leiste, (QStringList{"Dateianfang", "vorige Seite", "voriger Datensatz",
                                   "nächster Datensatz", "nächste Seite", "Dateiende"}));

    // The three engines exist, built on the grid background and hidden.
    ASSERT_TRUE(b.BrowStringGridCtrl && b.BrowDBGridCtrl && b.BrowDBListeCtrl);
    // The cast gives the first element the base type. A braced list in a range-for needs one
    // common element type, otherwise its type cannot be deduced.
    for (BrowEngine *e : {static_cast<BrowEngine *>(b.BrowStringGridCtrl.get()),
                          b.BrowDBGridCtrl.get(), b.BrowDBListeCtrl.get()}) {
        EXPECT_EQ(e->DBControl->parentWidget(), b.GridUntergrund);
        EXPECT_TRUE(e->DBControl->isHidden());
    }
    EXPECT_EQ(b.VertScrollBar->maximum(), 63);
}

TEST(TqvBrowBau, OwnerThatIsNoWidgetGivesNoParentAndFreesThePanel)
{
    TestFabriken fab;
    auto *owner = new QObject;
    // QPointer turns null when the panel is destroyed, so the test can see the deletion without
    // touching freed memory. A plain QObject cannot be a widget's parent, so the panel has no
    // parentWidget() and yet must go when its owner goes.
    QPointer<TqvBrow> b = new TqvBrow(owner);
    EXPECT_EQ(b->parentWidget(), nullptr);
    delete owner;
    EXPECT_TRUE(b.isNull());

    // A panel freed first leaves its owner nothing to free twice.
    auto *owner2 = new QObject;
    delete new TqvBrow(owner2);
    // An empty child list shows that whatever tied the panel to its owner went with the panel. A
    // leftover child could still act on the freed panel when owner2 is deleted.
    EXPECT_TRUE(owner2->children().isEmpty());
    delete owner2;
}

TEST(TqvBrowBau, PanelWithoutEnginesLeavesCommandsUndone)
{
    // A new panel starts with SQLite and ebrLayoutLang, and that pair selects the DB grid. With no
    // factory for that grid, serving() has no engine to return and the commands below run against
    // null.
    auto ohneDBGrid = TqvBrow::DBGridFabrik().scoped(nullptr);
    TqvForm form;
    auto *b = new TqvBrow(&form);
    EXPECT_EQ(b->serving(), nullptr);
    // These two calls have no result to check. The test passes if they return without reaching
    // through the null engine.
    b->FirstPage();
    b->PageDown();
    EXPECT_FALSE(b->iProcessPostCommand(Qt::NoModifier, 13, false));
    EXPECT_EQ(b->GetDBControl(), nullptr);
}

// The rule behind the rows: an ISAM table takes the string grid in each layout listed. With
// SQLite, direct editing (forceeditormodus) also forces the string grid, whatever the layout.
// Without it, ebrLayoutLang takes the DB grid, the three ebrLayoutListe values take the painted
// list, and ebrLayoutKurz and ebrLayoutIcons take the string grid.
TEST(TqvBrowEngineWahl, Tabelle)
{
    struct Fall
    {
        enumTreiberTyp treiber;
        enumbrLayoutInhalt layout;
        bool direkt;
        enumBrowTyp erwartet;
    } faelle[] = {
        {eTreiberIsam, ebrLayoutLang, false, eBrowTypStringgrid},
        {eTreiberIsam, ebrLayoutKurz, false, eBrowTypStringgrid},
        {eTreiberIsam, ebrLayoutIcons, false, eBrowTypStringgrid},
        {eTreiberIsam, ebrLayoutListe2, false, eBrowTypStringgrid},
        {eTreiberIsam, ebrLayoutLang, true, eBrowTypStringgrid},
        {eTreiberSQLite, ebrLayoutLang, false, eBrowTypDBGrid},
        {eTreiberSQLite, ebrLayoutLang, true, eBrowTypStringgrid},
        {eTreiberSQLite, ebrLayoutKurz, false, eBrowTypStringgrid},
        {eTreiberSQLite, ebrLayoutIcons, false, eBrowTypStringgrid},
        {eTreiberSQLite, ebrLayoutListe1, false, eBrowTypDBliste},
        {eTreiberSQLite, ebrLayoutListe2, false, eBrowTypDBliste},
        {eTreiberSQLite, ebrLayoutListe3, false, eBrowTypDBliste},
        {eTreiberSQLite, ebrLayoutListe2, true, eBrowTypStringgrid},
    };
    // One panel serves all rows, and no set-up runs between them. The choice must therefore follow
    // the current values of the three fields at each call and must not be remembered from an
    // earlier one.
    Aufbau a;
    TqvBrow &b = *a.brow;
    for (const Fall &f : faelle) {
        b.BrowTreiberTyp = f.treiber;
        b.brLayout = f.layout;
        b.forceeditormodus = f.direkt;
        SCOPED_TRACE(testing::Message()
                     << int(f.treiber) << " " << int(f.layout) << " " << f.direkt);
        EXPECT_EQ(b.getBrowTyp(), f.erwartet);
        BrowEngine *erwartet = f.erwartet == eBrowTypStringgrid ? b.BrowStringGridCtrl.get()
                               : f.erwartet == eBrowTypDBGrid   ? b.BrowDBGridCtrl.get()
                                                                : b.BrowDBListeCtrl.get();
        // getBrowTyp() and serving() must agree: the first names the kind, the second returns the
        // engine of that kind.
        EXPECT_EQ(b.serving(), erwartet);
    }
}

// The same set-up runs once with a SQLite table and once with an ISAM table. The handlers are set
// before initBrowser, because the set-up calls them to fetch the header, the sort choices and the
// views.
TEST(TqvBrowInit, ShowsTheServingEngineAndBuildsChoices)
{
    for (const bool isam : {false, true}) {
        Aufbau a;
        a.fab.isam = isam;
        TqvBrow &b = *a.brow;
        TestTabelle tab(isam ? eTreiberIsam : eTreiberSQLite);
        int kopf = 0;
        b.OnSetHeaderFooter = [&] {
            ++kopf;
            b.SetHeaderFooter(QStringLiteral("Call;Name"), QString(), TCol2key(), TbrFormat{},
                              QString());
        };
        b.OnInitSortList = [&] {
            // Clearing first keeps the entries from piling up if the handler runs for a second
            // set-up of the same panel.
            b.Sortlistitemsclear();
            b.SortlistItemsadd(QStringLiteral("Call"));
        };
        b.OnInitAnsicht = [&] {
            b.Ansichtitemsclear();
            b.AnsichtItemsadd(QStringLiteral("Details"));
        };
        b.Caption = QStringLiteral("Liste");
        ASSERT_TRUE(initBrowser(b, &tab, &a.form));
        SCOPED_TRACE(isam ? "ISAM" : "SQLite");
        EXPECT_TRUE(b.PBrowser != nullptr);
        EXPECT_TRUE(b.CanCallLowBrowser());
        EXPECT_FALSE(b.inInitBrowser);
        EXPECT_EQ(kopf, 1);
        EXPECT_EQ(a.fab.sg->DBControl->isHidden(), !isam);
        EXPECT_EQ(a.fab.dbg->DBControl->isHidden(), isam);
        EXPECT_TRUE(a.fab.dbl->DBControl->isHidden());
        // With SQLite both the DB grid and the painted list are set up, although only the grid is
        // shown. With ISAM neither is touched.
        EXPECT_EQ(a.fab.dbg->einrichtungen, isam ? 0 : 1);
        EXPECT_EQ(a.fab.dbl->einrichtungen, isam ? 0 : 1);
        EXPECT_FALSE(b.VertScrollBar->isHidden());
        EXPECT_EQ(b.HorizScrollBar->isHidden(), !isam);
        // The header reached the serving engine.
        EXPECT_EQ(isam ? a.fab.sg->header : a.fab.dbg->header, QByteArray("Call;Name"));
        // One sort choice: not offered; the search field is empty.
        EXPECT_FALSE(b.SortlistEnabled());
        EXPECT_TRUE(b.eSuchFeld->text().isEmpty());
    }
}

// Each row first sets the panel up successfully, then disturbs one step and sets it up again. The
// number in the message tells which step failed, and the other columns say what is left of the
// earlier set-up. Failures 1 and 2 come before the old page browser is given up, failure 4 comes
// after it, and failures 11 and 12 leave OnEntf_brDats uncalled.
TEST(TqvBrowInit, FailureAtEachStepNamesTheStep)
{
    struct Fall
    {
        const char *name;
        std::function<void(Aufbau &, TestTabelle &)> stoerung;
        const char *fnr;
        int freigaben;    // calls of OnEntf_brDats
        // When alterBleibt and keinBrowser are both false, as for "Spalten" and "Sortierung", the
        // test makes no statement about the page browser.
        bool alterBleibt; // the page browser of the earlier set-up is still there
        bool keinBrowser; // no page browser afterwards
    } faelle[] = {
        {"Tabellen öffnen",
         [](Aufbau &a, TestTabelle &) { a.brow->OnInit_brDats = [] { return false; }; }, "FNr 1", 1,
         true, false},
        {"ohne Treiber", [](Aufbau &, TestTabelle &t) { t.mitTreiber = false; }, "FNr 2", 1, true,
         false},
        {"Seitenbrowser",
         [](Aufbau &a, TestTabelle &) {
             a.fab.isam = true;
             a.fab.oeffnenScheitert = true;
         },
         "FNr 4", 1, false, true},
        {"Datenfenster", [](Aufbau &a, TestTabelle &) { a.fab.dbg->wirfBeimEinrichten = true; },
         "FNr 4", 1, false, true},
        {"Spalten",
         [](Aufbau &a, TestTabelle &) {
             a.brow->OnSetHeaderFooter = [] { throw std::runtime_error("Spalten"); };
         },
         "FNr 11", 0, false, false},
        {"Sortierung",
         [](Aufbau &a, TestTabelle &) {
             a.brow->OnInitSortList = [] { throw std::runtime_error("Sortierung"); };
         },
         "FNr 12", 0, false, false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        Aufbau a;
        TestTabelle tab(eTreiberSQLite);
        ASSERT_TRUE(initBrowser(*a.brow, &tab, &a.form));
        // The address is kept for comparison only and is not dereferenced. It may dangle after a
        // failure that frees the old browser, so it is compared only in rows where alterBleibt is
        // set.
        const TKBrowser *alt = a.brow->PBrowser.get();
        int freigaben = 0;
        // The counter is installed after the successful set-up, so it counts only the calls made
        // by the failing one.
        a.brow->OnEntf_brDats = [&] { ++freigaben; };
        f.stoerung(a, tab);
        const QString text = fehlerText([&] { initBrowser(*a.brow, &tab, &a.form); });
        EXPECT_EQ(text, QStringLiteral("Fehler beim Erstellen der Liste! (%1)")
                            .arg(QString::fromLatin1(f.fnr)));
        EXPECT_EQ(freigaben, f.freigaben);
        if (f.alterBleibt) {
            EXPECT_EQ(a.brow->PBrowser.get(), alt);
        }
        if (f.keinBrowser) {
            EXPECT_EQ(a.brow->PBrowser, nullptr);
            EXPECT_EQ(a.brow->PBrowserTreiber, nullptr);
        }
        // Both flags must be reset on the error path too. If sperreheaderfooter stayed true,
        // SetHeaderFooter would ignore later calls and the panel would keep its old header.
        EXPECT_FALSE(a.brow->inInitBrowser);
        EXPECT_FALSE(a.brow->sperreheaderfooter);
        // Locals are destroyed in reverse order, so freigaben goes before the panel in a. A
        // handler still installed then could write to a dead variable.
        a.brow->OnEntf_brDats = nullptr; // the counter ends before the panel
    }
}

TEST(TqvBrowInit, MissingTableFailsAtTheDriverStep)
{
    Aufbau a;
    // A null table gives the same number as a table without a driver, and the panel reports it as
    // an error instead of dereferencing the pointer. Here no earlier set-up exists.
    EXPECT_EQ(fehlerText([&] { initBrowser(*a.brow, nullptr, &a.form); }),
              QStringLiteral("Fehler beim Erstellen der Liste! (FNr 2)"));
}

// The cut runs from a "[" to the next "]" after it and repeats; an unclosed "[" cuts to the end,
// and a "]" without a "[" before it stays. For "]][[" the first "[" is at index 2 with nothing
// closing it, so "]]" remains. Blanks around a part are kept, hence the two spaces in "Call
// ;Datum".
TEST(TqvBrowKopf, ShortLayoutDropsBracketedParts)
{
    struct Fall
    {
        QString ein, aus;
    } faelle[] = {
        {"Call [Name] ;Datum", "Call  ;Datum"},
        {"[a]b[c]d", "bd"},
        {"ohne", "ohne"},
        {"a]b[c]d", "a]bd"}, // "]" before the first "["
        {"a[b]c]d", "ac]d"},
        {"x[offen", "x"}, // unclosed "["
        {"]][[", "]]"},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(ohneKlammerteile(f.ein), f.aus) << qPrintable(f.ein);

    Aufbau a;
    TqvBrow &b = *a.brow;
    // The layout decides both the text and the receiver: ebrLayoutKurz sends the shortened header
    // to the string grid, ebrLayoutLang sends the full one to the DB grid. The engines exist from
    // construction on, so this needs no initBrowser.
    for (const enumbrLayoutInhalt l : {ebrLayoutKurz, ebrLayoutLang}) {
        b.brLayout = l;
        b.SetHeaderFooter(QStringLiteral("Call [Name] ;Datum"), QString(), TCol2key(), TbrFormat{},
                          QString());
        const QByteArray erwartet = l == ebrLayoutKurz ? "Call  ;Datum" : "Call [Name] ;Datum";
        EXPECT_EQ(l == ebrLayoutKurz ? a.fab.sg->header : a.fab.dbg->header, erwartet);
    }
    // While the sort list is built, header and footer stay as they are.
    a.fab.dbg->header.clear();
    // The loop ended with ebrLayoutLang, so the DB grid is serving and would receive the "X". Its
    // header was cleared just before, so an empty header proves that the call did nothing.
    b.sperreheaderfooter = true;
    b.SetHeaderFooter(QStringLiteral("X"), QString(), TCol2key(), TbrFormat{}, QString());
    EXPECT_TRUE(a.fab.dbg->header.isEmpty());
}

TEST(TqvBrowKopf, ColumnToSortChoice)
{
    Aufbau a;
    TqvBrow &b = *a.brow;
    TestTabelle tab(eTreiberSQLite);
    b.OnInitSortList = [&] {
        for (const char *s : {"Call", "Datum", "Band"})
            b.SortlistItemsadd(QString::fromLatin1(s));
    };
    b.OnSortList2Key = [&](int i, TBrowKeyStr &, TBrowKeyStr &) {
        // Finding the choice for a key means asking this handler for the key of one choice after
        // another. The flag must be set during such a query, to tell it from a real change of the
        // sort order, and must be off again afterwards.
        EXPECT_TRUE(b.SortList2KeyOhneAction);
        return i + 2; // choice 0: key 2, 1: key 3, 2: key 4
    };
    ASSERT_TRUE(initBrowser(b, &tab, &a.form, 3));
    b.brCol2Key.set(1, 4);
    b.brCol2Key.set(2, 9);
    b.brCol2Key.set(3, 3);
    // Traced: entry 1 holds key 4, and the handler gives 0+2=2, 1+2=3, 2+2=4, so choice 2 matches.
    EXPECT_EQ(b.GetCol2KeyVis(1), 2);  // DB grid: column 1 is key 4
    EXPECT_EQ(b.GetCol2KeyVis(2), -1); // no choice gives key 9
    EXPECT_EQ(b.GetCol2KeyVis(4), -1); // no key
    EXPECT_FALSE(b.SortList2KeyOhneAction);
    // In the DB grid this method looks one entry further than GetCol2KeyVis: column 2 reads entry
    // 3, column 1 reads entry 2 with key 9. The current key is the 3 passed to initBrowser.
    EXPECT_TRUE(b.GetCol2CurKeyVis(2)); // entry 3 is the current key 3
    EXPECT_FALSE(b.GetCol2CurKeyVis(1));
    b.brLayout = ebrLayoutKurz;
    EXPECT_EQ(b.GetCol2KeyVis(0), -1);
    EXPECT_FALSE(b.GetCol2CurKeyVis(2));
}

namespace {

// The footer of a panel with the sort button: sort image 16, label 60, button 80, quick-search
// image 16, tool bar 90 wide; design units equal pixels.
FussEingabe knopfFuss(int CW, int sortAnzahl)
{
    FussEingabe e;
    e.w = e.h = [](int v) { return v; };
    e.CW = e.FooterWidth = CW;
    e.CH = 38;
    e.CaptionWidth = CW;
    e.SortAnzahl = sortAnzahl;
    // Each part starts at 0,0, so only its size matters as input and the positions come from
    // fussAnordnung. The field da says that the part exists, sichtbar that it is wanted on screen.
    auto teil = [](int wd, int ht, bool sichtbar = true) {
        FussTeil t;
        t.da = true;
        t.sichtbar = sichtbar;
        t.r = QRect(0, 0, wd, ht);
        return t;
    };
    e.sortImage = teil(16, 16);
    e.sortLabel = teil(60, 16);
    e.combo = teil(80, 22, false);
    e.sortBtn = teil(80, 26);
    e.viewBtn = teil(70, 26, false);
    e.check = teil(50, 18, false);
    e.year = teil(90, 22, false);
    e.toolbar = teil(90, 19);
    e.qImage = teil(16, 16);
    e.search = teil(70, 22);
    e.editBtn = teil(30, 20, false);
    e.closeBtn = teil(14, 14, false);
    e.closeBtn2 = teil(60, 15, false);
    return e;
}

} // namespace

// The search field must end 20 before the tool bar, at CW - 110. With all parts shown it starts at
// 202, so CW 412 leaves 100 and CW 372 leaves 60, its minimum. Each hidden part moves the start
// left: 191 without the quick-search image, 165 without the sort image, 105 without the label.
// Hence the next limits 361, 335 and 275. The field does not grow back: at 371 there would be room
// for 70, yet it stays at 60.
TEST(TqvBrowFuss, SortButtonFooterShrinksInOrder)
{
    struct Stufe
    {
        int CW;
        int SW;
        bool q, img, label, tool, close2;
    } stufen[] = {
        {412, 100, true, true, true, true, false}, // everything fits
        {411, 99, true, true, true, true, false},  // the search field shrinks
        {372, 60, true, true, true, true, false},  // down to 60
        {371, 60, false, true, true, true, false}, // then the quick-search image goes
        {361, 60, false, true, true, true, false},
        {360, 60, false, false, true, true, false}, // then the sort image
        {335, 60, false, false, true, true, false},
        {334, 60, false, false, false, true, false}, // then the sort label
        {275, 60, false, false, false, true, false},
        {274, 60, false, false, false, false, false}, // and finally the tool bar
        {200, 60, false, false, false, false, false},
        {199, 60, false, false, false, false, true}, // the footer close button takes over
    };
    for (const Stufe &s : stufen) {
        const FussAnordnung a = fussAnordnung(knopfFuss(s.CW, 3));
        SCOPED_TRACE(s.CW);
        EXPECT_EQ(a.search.r.width(), s.SW);
        EXPECT_EQ(a.qImage.sichtbar, s.q);
        EXPECT_EQ(a.sortImage.sichtbar, s.img);
        EXPECT_EQ(a.sortLabel.sichtbar, s.label);
        EXPECT_EQ(a.toolbar.sichtbar, s.tool);
        EXPECT_EQ(a.closeBtn2.sichtbar, s.close2);
        if (s.tool) {
            // QRect::right() is left + width - 1, so 1 is added to get the true edge. Without a
            // tool bar this limit does not apply.
            EXPECT_LE(a.search.r.right() + 1, s.CW - 90 - 20);
        }
    }
    // The positions at full width, centred in the footer's height.
    const FussAnordnung a = fussAnordnung(knopfFuss(600, 3));
    // The horizontal chain is 5+16+10=31 for the label, 31+60+2=93 for the button, 93+80+8=181 for
    // the quick-search image and 181+16+5=202 for the search field, which stays at 100 although
    // there is more room. Vertical centring gives (38-16)/2=11, (38-26)/2=6 and (38-22)/2=8. The
    // tool bar is the exception and sits at a top of 2.
    EXPECT_EQ(a.sortImage.r, QRect(5, 11, 16, 16));
    EXPECT_EQ(a.sortLabel.r.topLeft(), QPoint(31, 11));
    EXPECT_EQ(a.sortBtn.r, QRect(93, 6, 80, 26));
    EXPECT_EQ(a.qImage.r.topLeft(), QPoint(181, 11));
    EXPECT_EQ(a.search.r, QRect(202, 8, 100, 22));
    EXPECT_EQ(a.toolbar.r.topLeft(), QPoint(600 - 90 - 7, 2));
    EXPECT_EQ(a.footerpanelheight, 26);
}

TEST(TqvBrowFuss, OneSortChoiceShowsNoSortImageOrLabel)
{
    const FussAnordnung a = fussAnordnung(knopfFuss(600, 1));
    EXPECT_FALSE(a.sortImage.sichtbar);
    EXPECT_FALSE(a.sortLabel.sichtbar);
    // The quick-search image stands at the left margin, so the sort button takes up no room
    // either.
    EXPECT_EQ(a.qImage.r.left(), 5);
    EXPECT_EQ(a.search.r.left(), 5 + 16 + 10);
}

TEST(TqvBrowFuss, FixedFooterHeightWinsInTheComboArrangement)
{
    for (const int fest : {0, 30}) {
        FussEingabe e = knopfFuss(150, 3);
        // Without a sort button the arrangement falls back to the combo box, which must then be
        // visible and is made editable.
        e.sortBtn.da = false;
        e.combo.sichtbar = true;
        e.footerpanelfestheight = fest;
        const FussAnordnung a = fussAnordnung(e);
        SCOPED_TRACE(fest);
        // 150 wide: tool bar and search field each take a row of their own.
        EXPECT_EQ(a.footerpanelheight, fest == 0 ? 22 + 4 + (19 + 2) + (22 + 2) : 30);
        EXPECT_EQ(a.search.r.left(), a.combo.r.left());
        EXPECT_EQ(a.toolbar.r.left(), (150 - 90) / 2);
        EXPECT_TRUE(a.comboEditierbar);
        EXPECT_FALSE(a.sortLabel.sichtbar);
    }
}

// The same order as in the calculated stages, now checked on real widgets whose sizes depend on
// style and font. So the test compares only the sequence, not the widths at which parts vanish.
TEST(TqvBrowFuss, NarrowingThePanelHidesFooterPartsInOrder)
{
    Aufbau a;
    TqvBrow &b = *a.brow;
    TestTabelle tab(eTreiberSQLite);
    b.OnInitSortList = [&] {
        b.Sortlistitemsclear();
        for (const char *s : {"Call", "Datum", "Band"})
            b.SortlistItemsadd(QString::fromLatin1(s));
    };
    ASSERT_TRUE(initBrowser(b, &tab, &a.form));
    BrowserVx4(&b);
    // A visible widget gets its resize event at once, while a hidden one gets it only before it is
    // shown. Without show() the footer would not follow the resizes in the loop.
    a.form.show();
    QStringList reihenfolge;
    auto merke = [&](QWidget *w, const char *name) {
        // Each name is entered once, at the first width where its widget is hidden.
        if (w->isHidden() && !reihenfolge.contains(QString::fromLatin1(name)))
            reihenfolge << QString::fromLatin1(name);
    };
    int suchBreite = b.eSuchFeld->width();
    bool geschrumpft = false;
    // Two parts that vanish within one step are recorded in the order of the merke calls, which is
    // also the expected order. The step must stay small, or a wrong order would go unnoticed.
    for (int breite = 700; breite >= 120; breite -= 3) {
        b.resize(breite, 300);
        // Shrinking counts only while no part is hidden yet, which proves that the search field
        // gives way first.
        if (b.eSuchFeld->width() < suchBreite && reihenfolge.isEmpty())
            geschrumpft = true;
        suchBreite = b.eSuchFeld->width();
        merke(b.ImageSchnellsuche_alt, "Schnellsuche");
        merke(b.ImageSortierung_alt, "Sortierbild");
        merke(b.SortLabel, "Sortiertext");
        merke(b.ToolbarHR, "Leiste");
    }
    EXPECT_TRUE(geschrumpft);
    EXPECT_EQ(reihenfolge, (QStringList{"Schnellsuche", "Sortierbild", "Sortiertext", "Leiste"}));
    // The last width tried is 121, since 700 - 193*3 = 121 and the next step would fall below 120.
    EXPECT_FALSE(b.Closebutton2->isHidden());
}

TEST(TqvBrowScroll, DBGridGetsTenQuickScrollEventsOnce)
{
    Aufbau a;
    TqvBrow &b = *a.brow;
    TestTabelle tab(eTreiberSQLite);
    ASSERT_TRUE(initBrowser(b, &tab, &a.form));
    ASSERT_EQ(b.getBrowTyp(), eBrowTypDBGrid);
    QElapsedTimer uhr;
    uhr.start();
    for (int i = 1; i <= 10; ++i)
        b.VertScrollBarScroll(i == 10 ? scEndScroll : scTrack, i * 3);
    // This is a precondition: the ten events must come as one quick burst. If the loop itself took
    // 100 ms or more, the test stops here, as the following checks would say nothing about
    // debouncing.
    ASSERT_LT(uhr.elapsed(), 100);
    EXPECT_TRUE(a.fab.dbg->vscroll.empty());
    warte(1000, [&] { return !a.fab.dbg->vscroll.empty(); });
    // The first wait ends with the first delivery. This extra time lets a surplus second event
    // arrive before the count is checked.
    warte(150);
    ASSERT_EQ(a.fab.dbg->vscroll.size(), 1u);
    // The last event counts; end of scroll arrives as track.
    EXPECT_EQ(a.fab.dbg->vscroll[0], std::make_pair(scTrack, 30));

    // The string grid gets every event at once; the painted list none.
    b.brLayout = ebrLayoutKurz;
    b.VertScrollBarScroll(scLineDown, 1);
    b.VertScrollBarScroll(scLineDown, 2);
    EXPECT_EQ(a.fab.sg->vscroll.size(), 2u);
    b.brLayout = ebrLayoutListe1;
    b.VertScrollBarScroll(scLineDown, 1);
    warte(150);
    EXPECT_TRUE(a.fab.dbl->vscroll.empty());
    // Still one event: neither the string grid's nor the painted list's scrolling reached the DB
    // grid.
    EXPECT_EQ(a.fab.dbg->vscroll.size(), 1u);
}

TEST(TqvBrowSchliessen, AsksOnceWhenTheQuestionIsSet)
{
    Aufbau a;
    TqvBrow &b = *a.brow;
    b.Caption = QStringLiteral("QSO-Liste");
    QString frage;
    // The answer must be in place before CloseBrow, because a modal question blocks the call until
    // it is answered. The text is read while the dialog is still open.
    qdtest::ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnNein"), [&](TqvForm &f) {
        if (auto *l = f.findChild<QLabel *>(QStringLiteral("Label2")))
            frage = l->text();
    }));
    b.CloseFrage = true;
    // darf starts with the opposite of each expected result: true before the refused close, false
    // before the permitted one. CloseBrow must therefore write it both times.
    bool darf = true;
    b.CloseBrow(nullptr, darf);
    EXPECT_FALSE(darf);
    EXPECT_EQ(frage, QStringLiteral("Modul \"QSO-Liste\" beenden"));
    // The first call uses up the question even though it was answered with no. The second call
    // closes without asking, so the number of answers stays at 1.
    b.CloseBrow(nullptr, darf);
    EXPECT_TRUE(darf);
    EXPECT_EQ(antwort.calls, 1);
}

TEST(TqvBrowLook, SortMenuSelectsTheCurrentKeyOnlyWithTheKey)
{
    for (const bool mitKey : {true, false}) {
        Aufbau a;
        TqvBrow &b = *a.brow;
        TestTabelle tab(eTreiberSQLite);
        b.OnInitSortList = [&] {
            b.Sortlistitemsclear();
            for (int i = 0; i < 12; ++i)
                b.SortlistItemsadd(QStringLiteral("Sortierung %1").arg(i));
        };
        // Choice i has key i + 3, so the start key 7 belongs to choice 4. Only BrowserVx4 carries
        // that over into the check mark and the button text.
        b.OnSortList2Key = [](int i, TBrowKeyStr &, TBrowKeyStr &) { return i + 3; };
        b.OnInitAnsicht = [&] {
            for (int i = 0; i < 12; ++i)
                b.AnsichtItemsadd(QStringLiteral("Ansicht %1").arg(i));
        };
        ASSERT_TRUE(initBrowser(b, &tab, &a.form, 7)); // choice 4 sorts by key 7
        if (mitKey)
            BrowserVx4(&b);
        else
            BrowserVx4ohneKey(&b);
        SCOPED_TRACE(mitKey);
        ASSERT_TRUE(b.SortlistMenu && b.btnSortListNeu && b.AnsichtMenu && b.btnAnsichtNeu);
        EXPECT_EQ(b.btnSortListNeu->qvMenue(), b.SortlistMenu);
        EXPECT_EQ(b.SortlistMenu->actions().size(), 12);
        // -1 stands for no checked entry, which is what BrowserVx4ohneKey must leave behind.
        int angehakt = -1;
        for (int i = 0; i < b.SortlistMenu->actions().size(); ++i)
            if (b.SortlistMenu->actions()[i]->isChecked())
                angehakt = i;
        EXPECT_EQ(angehakt, mitKey ? 4 : -1);
        if (mitKey) {
            EXPECT_EQ(b.btnSortListNeu->text(), QStringLiteral("Sortierung 4"));
        }
        // The 11th entry starts a new column in both menus.
        for (QMenu *m : {b.SortlistMenu, b.AnsichtMenu})
            for (int i = 0; i < m->actions().size(); ++i)
                EXPECT_EQ(m->actions()[i]->property("BarBreak").toBool(), i == 10)
                    << qPrintable(m->objectName()) << " " << i;
        EXPECT_TRUE(b.comboboxSortList->isHidden());
        EXPECT_FALSE(b.ImageSortierung_alt->isHidden());
        EXPECT_TRUE(b.btnAnsichtNeu->isHidden()); // the view button never shows
        EXPECT_EQ(b.SortLabel->text(), QStringLiteral("S&ortierung:"));
        EXPECT_EQ(b.footerpanelheight, b.FooterPanel->height());
    }
}

// A group can be given as the second argument or in brackets at the end of the text. "Datum (neu)"
// passes no group, so its text becomes "Datum" and its group "neu". The menu is built by the look
// alone, without initBrowser.
TEST(TqvBrowLook, GroupedSortEntriesGoUnderTheirGroup)
{
    Aufbau a;
    TqvBrow &b = *a.brow;
    b.SortlistItemsadd(QStringLiteral("Call"), QStringLiteral("QSO"));
    b.SortlistItemsadd(QStringLiteral("Datum (neu)"));
    ASSERT_TRUE(b.SortListIstGruppiert);
    BrowserVx4ohneKey(&b);
    const auto acts = b.SortlistMenu->actions();
    ASSERT_EQ(acts.size(), 2);
    EXPECT_EQ(acts[0]->text(), QStringLiteral("Call"));
    EXPECT_EQ(acts[0]->property("Gruppe").toString(), QStringLiteral("QSO"));
    EXPECT_EQ(acts[1]->text(), QStringLiteral("Datum"));
    EXPECT_EQ(acts[1]->property("Gruppe").toString(), QStringLiteral("neu"));
}

TEST(TqvBrowBild, PanelOverAnIsamTable)
{
    Aufbau a;
    a.fab.isam = true;
    TqvBrow &b = *a.brow;
    TestTabelle tab(eTreiberIsam);
    // The row text uses ";" between columns, as the header does. For the key K01 it is "K01;Name
    // K01", which fills the two cells checked below.
    b.OnBuildRow = [](RowRec &RR) { RR.Row = RR.IKS + QStringLiteral(";Name ") + RR.IKS; };
    b.OnSetHeaderFooter = [&] {
        b.SetHeaderFooter(QStringLiteral("Call;Name"), QString(), TCol2key(), TbrFormat{},
                          QString());
    };
    b.OnInitSortList = [&] {
        b.Sortlistitemsclear();
        for (const char *s : {"Call", "Datum", "Band"})
            b.SortlistItemsadd(QString::fromLatin1(s));
    };
    a.form.show();
    ASSERT_TRUE(initBrowser(b, &tab, &a.form));
    BrowserVx4(&b);
    b.update();
    QApplication::processEvents();
    const QImage bild = a.form.grab().toImage();
    // The picture is written only when QD_RENDER_DIR is set; the checks do not depend on it.
    if (!qEnvironmentVariableIsEmpty("QD_RENDER_DIR"))
        bild.save(
            QDir(qEnvironmentVariable("QD_RENDER_DIR")).filePath(QStringLiteral("qvbrow.png")));
    // Both assertions stop the test before item(0, 0) could be dereferenced as null.
    ASSERT_GT(a.fab.sg->grid->rowCount(), 0);
    ASSERT_TRUE(a.fab.sg->grid->item(0, 0));
    EXPECT_EQ(a.fab.sg->grid->item(0, 0)->text(), QStringLiteral("K01"));
    EXPECT_EQ(a.fab.sg->grid->item(0, 1)->text(), QStringLiteral("Name K01"));
    // The footer's parts stand side by side inside the footer.
    const QRect such = b.eSuchFeld->geometry();
    EXPECT_LT(b.btnSortListNeu->geometry().right(), such.left());
    EXPECT_LT(such.right(), b.ToolbarHR->geometry().left());
    EXPECT_LE(b.ToolbarHR->geometry().right(), b.FooterPanel->width());
    // QRect::bottom() is top + height - 1, so a footer flush with the lower edge ends at height()
    // - 1.
    EXPECT_EQ(b.FooterPanel->geometry().bottom(), b.height() - 1);
    // The paging buttons move the page.
    const int vorher = a.fab.sg->seiten;
    // Action 4 is "nächste Seite" in the order checked after construction. The count is compared
    // with its earlier value because the set-up may already have moved pages.
    b.ToolbarHR->actions()[4]->trigger();
    EXPECT_EQ(a.fab.sg->seiten, vorher + 1);
}

// A new panel has ebrLayoutLang, which corresponds to "Details". If that view is not offered, the
// first offered one decides: "Liste" gives ebrLayoutKurz, "Miniaturansicht" gives ebrLayoutIcons.
// An empty list changes nothing.
TEST(TqvBrowInit, LayoutFollowsTheFirstOfferedViewWhenItIsNotOffered)
{
    struct Fall
    {
        QStringList ansichten;
        bool keinTest;
        enumbrLayoutInhalt erwartet;
    } faelle[] = {
        {{"Details", "Liste"}, false, ebrLayoutLang},
        {{"Liste", "Miniaturansicht"}, false, ebrLayoutKurz},
        {{"Miniaturansicht"}, false, ebrLayoutIcons},
        {{"Liste"}, true, ebrLayoutLang}, // the check is skipped
        {{}, false, ebrLayoutLang},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.ansichten.join(QLatin1Char(',')).toStdString());
        Aufbau a;
        TestTabelle tab(eTreiberSQLite);
        for (const QString &s : f.ansichten)
            a.brow->AnsichtItemsadd(s);
        // InitBrowser is called directly here because KeinTestbrlayout varies by row. Designated
        // initializers must follow the order in which the struct declares its members.
        ASSERT_TRUE(a.brow->InitBrowser({.Tabelle = &tab,
                                         .StKey = 1,
                                         .MitSuche = true,
                                         .SkalForm = &a.form,
                                         .MitMax = true,
                                         .MitHochrunter = true,
                                         .KeinTestbrlayout = f.keinTest}));
        EXPECT_EQ(a.brow->brLayout, f.erwartet);
    }
}

} // namespace qvbrow_test
