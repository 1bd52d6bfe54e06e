// The string-grid row engine: key map, cell mapping, scroll scale, writing rows into the grid,
// paging keys and header sorting on a panel; layouts, direct edit and grid settings of the panel.
#include "ui/qvForm.h"
#include "browse/qvBrow.h"
#include "browse/qvBrowStringGrid.h"
#include "support/modal_runner.h"
#include "testengines.h"
#include "ui/GridZeichner.h"
#include "ui/LayoutBasis.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTableWidget>
#include <set>

namespace stringgrid_test {

using namespace browsetest;

namespace {

// A form with a panel over a table of 30 keys, served by the real string grid.
struct GridAufbau
{
    // Members are built from top to bottom and destroyed in reverse, so the factory held by echt
    // is put in place after fab exists and given up before fab goes.
    TestFabriken fab;
    qdbase::Seam<std::unique_ptr<BrowStringGridEngine>(TqvBrow &)>::Scoped echt;
    TqvForm form;
    // Created with form as its parent, so the form owns the panel and nothing here deletes it.
    TqvBrow *brow = nullptr;
    // Filled in by the factory lambda of the constructor. It only observes the engine; the
    // unique_ptr handed to the caller owns it.
    TqvBrowStringGridCtrl *sg = nullptr;
    TestTabelle tab{eTreiberIsam};

    // The factory lambda keeps this, so the object must stay where it was built; the tests hold it
    // as a local and never copy it. The handlers are set here, before init() can call them.
    GridAufbau()
        : echt(TqvBrow::StringGridFabrik().scoped(
              [this](TqvBrow &b) -> std::unique_ptr<BrowStringGridEngine> {
                  auto e = std::make_unique<TqvBrowStringGridCtrl>(b);
                  // The address is taken before e is moved out, because afterwards the tests have
                  // no other way to reach the concrete type.
                  sg = e.get();
                  return e;
              }))
    {
        fab.isam = true;
        form.resize(640, 360);
        brow = new TqvBrow(&form);
        brow->setGeometry(0, 0, 640, 360);
        TqvBrow &b = *brow;
        // Key K01 becomes the row text "K01;Name K01". That is two fields for three header
        // captions, so the third column stays empty in these rows.
        b.OnBuildRow = [](RowRec &RR) { RR.Row = RR.IKS + QStringLiteral(";Name ") + RR.IKS; };
        // Columns in c2k count from 1 while grid columns count from 0: "Call" belongs to key 1 and
        // "Name" to key 2. "Ort" gets no entry, so there is no key to sort it by.
        b.OnSetHeaderFooter = [this] {
            TCol2key c2k;
            c2k.set(1, 1);
            c2k.set(2, 2);
            brow->SetHeaderFooter(QStringLiteral("Call;Name;Ort"), QString(), c2k, TbrFormat{},
                                  QString());
        };
        // The list is cleared before the entries are added, so running the handler again still
        // leaves two entries. Their order matters, because OnSortList2Key turns the position into
        // the key number.
        b.OnInitSortList = [this] {
            brow->Sortlistitemsclear();
            brow->SortlistItemsadd(QStringLiteral("Call"));
            brow->SortlistItemsadd(QStringLiteral("Name"));
        };
        // Entry 0 is key 1 and entry 1 is key 2, the same numbers that c2k gives to the columns.
        b.OnSortList2Key = [](int i, TBrowKeyStr &, TBrowKeyStr &) { return i + 1; };
        form.show();
    }
    // Kept apart from the constructor so that a test can assert the result and stop at once, and
    // can still change the panel beforehand.
    bool init()
    {
        return brow->InitBrowser({.Tabelle = &tab,
                                  .StKey = 1,
                                  .MitSuche = true,
                                  .SkalForm = &form,
                                  .MitMax = true,
                                  .MitHochrunter = true});
    }
    // Takes grid coordinates, where row 0 is the header and the first record of the table layout
    // is in row 1. A cell without an item reads as empty text, so never written and cleared cells
    // compare alike.
    QString zelle(int r, int c) const
    {
        QTableWidgetItem *it = sg->grid->item(r, c);
        return it ? it->text() : QString();
    }
};

// Pictures are written only when QD_RENDER_DIR is set, and no test depends on them. Pending events
// are handled first so that the picture shows the latest layout.
void speichere(QWidget &w, const QString &name)
{
    QApplication::processEvents();
    if (!qEnvironmentVariableIsEmpty("QD_RENDER_DIR"))
        w.grab().toImage().save(QDir(qEnvironmentVariable("QD_RENDER_DIR")).filePath(name));
}

} // namespace

TEST(BrowKeyMap, CommandNumbersByModifier)
{
    const auto S = Qt::ShiftModifier;
    const auto C = Qt::ControlModifier;
    const auto A = Qt::AltModifier;
    const auto N = Qt::NoModifier;
    // One row of the table: modifiers, key code and expected command, where 0 means that the
    // combination has no command.
    struct Fall
    {
        Qt::KeyboardModifiers mod;
        uint16_t key;
        uint16_t befehl;
    } faelle[] = {
        {C, 'A', 183},   {A, 'A', 0},    {N, 'A', 1001},
        {N, 'C', 0},     {S, 115, 140},  {C | S, 'A', 0},
        {S, 'A', 0},     {N, 13, 3},     {N, 27, 4},
        {N, 45, 187},    {N, 46, 188},   {N, 9, 179},
        {N, 33, 14},     {N, 34, 15},    {N, 38, 12},
        {N, 40, 13},     {N, 'Z', 1025}, {C, 'Z', 185},
        {N, 'J', 0},     {C, 'X', 0},    {N, 107, 197},
        {N, 109, 198},   {N, 112, 0},    {S, 112, 141},
        {C, 112, 169},   {N, 113, 150},  {N, 121, 158},
        {C, 121, 178},   {N, 122, 0},    {N, 123, 0},
        {C | A, 'A', 0}, {C, 'Q', 199},  {Qt::KeypadModifier, 107, 197},
    };
    for (const Fall &f : faelle) {
        // All cases share one expectation, so the trace is what tells which key and modifier
        // failed.
        SCOPED_TRACE(testing::Message() << "key " << f.key << " mod " << int(f.mod));
        EXPECT_EQ(BrowKey2Command(f.mod, f.key), f.befehl);
    }
}

TEST(BrowCellMap, ShortListAndThumbnailsRoundTrip)
{
    // Short list: 3 data rows below the fixed row, 4 columns.
    const BrowGridMasse kurz{1, 0, 4, 4};
    // The short list fills downwards. With 3 data rows, screen row 5 has four records before it: 4
    // / 3 = 1 gives column 1, and the remainder 1 plus the fixed row gives grid row 2.
    const TbrRowCol r2 = DSRow2RowCol(ebrLayoutKurz, kurz, 2);
    const TbrRowCol r5 = DSRow2RowCol(ebrLayoutKurz, kurz, 5);
    EXPECT_EQ(r2.Row, 2);
    EXPECT_EQ(r2.Col, 0);
    EXPECT_EQ(r5.Row, 2); // Right moves from screen row 2 to row 5
    EXPECT_EQ(r5.Col, 1);
    // First record after a full column: three records come before it, so it starts column 1 again
    // at the top data row.
    EXPECT_EQ(DSRow2RowCol(ebrLayoutKurz, kurz, 4).Col, 1);
    EXPECT_EQ(DSRow2RowCol(ebrLayoutKurz, kurz, 4).Row, 1);
    // Thumbnails: 5 pictures a row, the first column fixed.
    const BrowGridMasse bild{1, 1, 4, 6};
    // Thumbnails fill across, and the fixed column shifts everything by one. Record 5 is the last
    // of the first line, in column 0 + 4 + 1 = 5; record 6 wraps to grid row 2, column 1.
    EXPECT_EQ(DSRow2RowCol(ebrLayoutIcons, bild, 5).Row, 1);
    EXPECT_EQ(DSRow2RowCol(ebrLayoutIcons, bild, 5).Col, 5);
    EXPECT_EQ(DSRow2RowCol(ebrLayoutIcons, bild, 6).Row, 2);
    EXPECT_EQ(DSRow2RowCol(ebrLayoutIcons, bild, 6).Col, 1);
    // The table layout has one record per grid row, so only the fixed row is added and the column
    // stays 0.
    EXPECT_EQ(DSRow2RowCol(ebrLayoutLang, kurz, 3).Row, 3);
    EXPECT_EQ(DSRow2RowCol(ebrLayoutLang, kurz, 3).Col, 0);

    // Each layout is mapped there and back over its whole capacity. The third case adds a short
    // list with a fixed column, 6 data rows by 2 free columns.
    for (auto [l, m] :
         {std::pair{ebrLayoutKurz, kurz}, std::pair{ebrLayoutIcons, bild},
          std::pair{ebrLayoutKurz, BrowGridMasse{1, 1, 7, 3}}, std::pair{ebrLayoutLang, kurz}}) {
        // Number of records that fit on the screen: the table counts rows only, the other layouts
        // rows times free columns. For kurz that is 3 in the table and 3 * 4 = 12 in the short
        // list.
        const int n = l == ebrLayoutLang ? m.RC - m.FR : (m.RC - m.FR) * (m.CC - m.FC);
        for (int ds = 1; ds <= n; ++ds) {
            SCOPED_TRACE(testing::Message() << "layout " << int(l) << " row " << ds);
            const TbrRowCol rc = DSRow2RowCol(l, m, uint16_t(ds));
            EXPECT_LT(rc.Row, m.RC);
            EXPECT_GE(rc.Row, m.FR);
            // Getting the same number back for every record also shows that no two records share a
            // cell.
            EXPECT_EQ(RowCol2DSRow(l, m, rc.Row, rc.Col), ds);
        }
    }
}

TEST(BrowVertScale, FollowsTheRecordCount)
{
    // Below 3000 records the scale is the count less one, so 2999 gives 2998; from 3000 on it
    // stays at 247 however many there are. An empty list gives 0, not -1.
    const std::pair<int, int> faelle[] = {{0, 0},       {1, 0},      {2500, 2499},
                                          {2999, 2998}, {3000, 247}, {100000, 247}};
    for (auto [n, scale] : faelle)
        EXPECT_EQ(BrowVertScale(n), scale) << n;
}

TEST(TqvBrowStringGridCtrl, IsTheRegisteredStringGrid)
{
    // No factory is replaced here, so the panel takes the one registered by default. The engine is
    // there as soon as the panel is constructed, without a form or a table.
    TqvBrow b;
    EXPECT_NE(dynamic_cast<TqvBrowStringGridCtrl *>(b.BrowStringGridCtrl.get()), nullptr);
}

TEST(TqvBrowStringGridCtrl, WritesRowsAndHeaderIntoTheTableLayout)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    ASSERT_NE(a.sg, nullptr);
    // Row 0 holds the captions and record n of the first page is in grid row n, which is why
    // zelle(1, 0) is K01.
    QTableWidget *g = a.sg->grid;
    ASSERT_TRUE(g->isVisible());
    EXPECT_EQ(g->columnCount(), 3);
    EXPECT_EQ(a.zelle(0, 0), QStringLiteral("Call"));
    EXPECT_EQ(a.zelle(0, 2), QStringLiteral("Ort"));
    EXPECT_EQ(a.zelle(1, 0), QStringLiteral("K01"));
    EXPECT_EQ(a.zelle(1, 1), QStringLiteral("Name K01"));
    EXPECT_EQ(a.zelle(2, 0), QStringLiteral("K02"));
    EXPECT_GT(a.sg->_lwFullPage, 3);
    // _lwFullPage counts data rows only; the extra row is the header.
    EXPECT_EQ(g->rowCount(), a.sg->_lwFullPage + 1);
    // Without widths of the list screen each column but the last is one character wider than
    // its caption; the last one takes up the rest of the grid.
    const int x = a.brow->fontMetrics().horizontalAdvance(QLatin1Char('X'));
    // "Call" has four characters, hence five widths of "X". "Ort" would get four, but as the last
    // column it must come out wider.
    EXPECT_EQ(g->columnWidth(0), 5 * x);
    EXPECT_GT(g->columnWidth(2), 4 * x);
    speichere(a.form, QStringLiteral("stringgrid_tabelle.png"));
}

TEST(TqvBrowStringGridCtrl, RowWithFewerFieldsClearsTheOtherCells)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    // Makes sure there is text to clear; otherwise the check for an empty cell below would prove
    // nothing.
    ASSERT_EQ(a.zelle(1, 1), QStringLiteral("Name K01"));
    // The second argument is the screen row. Without a semicolon the text is one field, so column
    // 0 takes it and the cells to its right are emptied.
    a.sg->WriteStringOut(QStringLiteral("K99"), 1);
    EXPECT_EQ(a.zelle(1, 0), QStringLiteral("K99"));
    EXPECT_EQ(a.zelle(1, 1), QString()); // no text of another record stays
    EXPECT_EQ(a.zelle(1, 2), QString());
    // An empty text clears the row instead of leaving the old record in place.
    a.sg->WriteStringOut(QString(), 2);
    EXPECT_EQ(a.zelle(2, 0), QString());
}

TEST(TqvBrowStringGridCtrl, KeysMoveTheCursorAndRecordTheCommand)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    // The cursor starts on the first record, so one step down must land on K02.
    ASSERT_EQ(b.PBrowser->CurDSRow(), 1);
    EXPECT_TRUE(b.iProcessPostCommand(Qt::NoModifier, 40, false)); // Down
    EXPECT_EQ(b.GetLastCommand(), 13);
    EXPECT_EQ(b.PBrowser->GetCurrentKeyStr(), QStringLiteral("K02"));
    // Ctrl makes the paging key go to the end of the list. What is checked is the last row on the
    // screen, not the cursor.
    EXPECT_TRUE(b.iProcessPostCommand(Qt::ControlModifier, 34, false)); // Ctrl+Page down
    EXPECT_EQ(b.PBrowser->Zeile(b.PBrowser->LastDSRow()).IKS, QStringLiteral("K30"));
    EXPECT_TRUE(b.iProcessPostCommand(Qt::ControlModifier, 36, false)); // Ctrl+Home
    EXPECT_EQ(a.zelle(1, 0), QStringLiteral("K01"));
    // Shift with a key outside the table is never reported as handled.
    bool gefragt = false;
    // The handler answers true on purpose: the key is still reported as unhandled, so its answer
    // does not count for Shift with an unmapped key. The last command is then 0 and not the one of
    // the key before.
    b.OnProcessPostCommand = [&] {
        gefragt = true;
        return true;
    };
    EXPECT_FALSE(b.iProcessPostCommand(Qt::ShiftModifier, 'A', false));
    EXPECT_TRUE(gefragt);
    EXPECT_EQ(b.GetLastCommand(), 0);
    // Up and Down stay with the sort combo when it has the focus.
    b.comboboxSortList->show();
    b.comboboxSortList->setFocus();
    QApplication::processEvents();
    if (b.comboboxSortList->hasFocus()) {
        EXPECT_FALSE(b.iProcessPostCommand(Qt::NoModifier, 40, false));
    }
}

TEST(TqvBrowStringGridCtrl, LineDownAtTheEndOfTheScreenScrollsOneRow)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    // Taken before the loop because it sets how far the cursor has to go: it reaches the last
    // screen row after n - 1 steps, so steps n and n + 1 have to scroll.
    const int n = a.sg->_lwFullPage;
    // Past the last row of the screen the cursor keeps going one record at a time.
    for (int i = 1; i <= n + 1; ++i) {
        // After i steps from K01 the cursor is on record i + 1, padded to two digits: step 9 gives
        // K10. The list has 30 keys, so n + 2 must not exceed 30.
        a.sg->Linedown();
        EXPECT_EQ(b.PBrowser->GetCurrentKeyStr(),
                  QStringLiteral("K%1").arg(i + 1, 2, 10, QLatin1Char('0')))
            << i;
    }
    // After scrolling, the cursor's screen row and the text in that grid row must still belong to
    // the same record.
    const TbrRowCol rc = DSRow2RowCol(ebrLayoutLang, a.sg->masse(), b.PBrowser->CurDSRow());
    EXPECT_EQ(a.zelle(rc.Row, 0), b.PBrowser->GetCurrentKeyStr());
    a.sg->LastPage();
    const QString letzte = b.PBrowser->Zeile(b.PBrowser->LastDSRow()).IKS;
    // The cursor is put on the last row by hand, so that the next step down has no record left to
    // go to.
    b.PBrowser->SetCurDSRow(b.PBrowser->LastDSRow());
    a.sg->Linedown();
    EXPECT_EQ(b.PBrowser->GetCurrentKeyStr(), letzte); // nothing moves at the end
}

TEST(TqvBrowStringGridCtrl, ShortListFillsColumnByColumn)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    // The layout change alters rows and columns of the grid, so masse() is read only after it and
    // after the first page is loaded.
    b.ChangebrLayout(ebrLayoutKurz, 0, 0, false);
    ASSERT_EQ(b.brLayout, ebrLayoutKurz);
    ASSERT_EQ(b.getBrowTyp(), eBrowTypStringgrid);
    b.FirstPage();
    const BrowGridMasse m = a.sg->masse();
    // With a single data row, filling by columns and filling by rows would look the same.
    ASSERT_GT(m.RC - m.FR, 1);
    for (int ds = 1; ds <= b.PBrowser->LastDSRow(); ++ds) {
        const TbrRowCol rc = DSRow2RowCol(ebrLayoutKurz, m, uint16_t(ds));
        // In this layout a cell holds the whole row text, semicolon included, instead of one field
        // of it.
        EXPECT_EQ(a.zelle(rc.Row, rc.Col), b.PBrowser->Zeile(ds).Row) << ds;
    }
    speichere(a.form, QStringLiteral("stringgrid_kurz.png"));
}

TEST(TqvBrowStringGridCtrl, SidewaysKeysMoveByAColumnOrARecordAndBackAgain)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    auto key = [&] { return b.PBrowser->GetCurrentKeyStr(); };
    auto k = [](int n) { return QStringLiteral("K%1").arg(n, 2, 10, QLatin1Char('0')); };

    // Short list: right goes to the same row of the next column, left comes back.
    b.ChangebrLayout(ebrLayoutKurz, 0, 0, false);
    b.FirstPage();
    const BrowGridMasse m = a.sg->masse();
    // Needs a second column on the same screen, or the step to the right would have no cell to
    // land in.
    ASSERT_GT(m.CC - m.FC, 1);
    const int proSpalte = m.RC - m.FR;
    a.sg->LineRight();
    // A step to the right skips a full column of records. With 3 rows per column it would go from
    // K01 to K04.
    EXPECT_EQ(key(), k(1 + proSpalte));
    EXPECT_EQ(DSRow2RowCol(ebrLayoutKurz, m, b.PBrowser->CurDSRow()).Col, m.FC + 1);
    a.sg->LineLeft();
    EXPECT_EQ(key(), k(1));

    // Thumbnails: one record to the side; left of the first record nothing moves.
    b.ChangebrLayout(ebrLayoutIcons, 0, 0, false);
    b.FirstPage();
    // On the first record this must do nothing; the two steps to the right that follow count from
    // K01 and so reach K03.
    a.sg->LineLeft();
    EXPECT_EQ(key(), k(1));
    a.sg->LineRight();
    a.sg->LineRight();
    EXPECT_EQ(key(), k(3));
    a.sg->LineLeft();
    EXPECT_EQ(key(), k(2));
    // The far ends are the last and the first page.
    a.sg->RightHome();
    EXPECT_EQ(b.PBrowser->Zeile(b.PBrowser->LastDSRow()).IKS, k(30));
    a.sg->LeftHome();
    EXPECT_EQ(b.PBrowser->Zeile(1).IKS, k(1));
}

TEST(TqvBrowStringGridCtrl, HeaderClickSortsBySortableColumnsOnly)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    QTableWidget *g = a.sg->grid;
    ASSERT_EQ(b.GetCurrentKeyNr(), 1);
    // The rectangle is in viewport pixels, which is what BrowGridMouseDown expects; the cell is
    // found from the position.
    const QRect name = g->visualItemRect(g->item(0, 1));
    a.sg->BrowGridMouseDown(Qt::LeftButton, Qt::NoModifier, name.center().x(), name.center().y());
    EXPECT_EQ(b.GetCurrentKeyNr(), 2);
    // The position in the sort list counts from 0, so 1 stands for "Name" and agrees with key 2.
    EXPECT_EQ(b.sortlistitemindexmanuell, 1);
    const QRect ort = g->visualItemRect(g->item(0, 2));
    a.sg->BrowGridMouseDown(Qt::LeftButton, Qt::NoModifier, ort.center().x(), ort.center().y());
    // "Ort" has no entry in c2k, so the click leaves the sort key as it was.
    EXPECT_EQ(b.GetCurrentKeyNr(), 2);
    // A click while the list is locked after a pick does nothing.
    b.PBrowser->SperreNachUebernahme = true;
    const QRect call = g->visualItemRect(g->item(0, 0));
    a.sg->BrowGridMouseDown(Qt::LeftButton, Qt::NoModifier, call.center().x(), call.center().y());
    EXPECT_EQ(b.GetCurrentKeyNr(), 2);
}

// --- Layouts, direct edit and grid settings -------------------------------------------------

TEST(TqvBrowLayout, RowHeightFactorBySetting)
{
    // The factor does not simply grow with the setting: 0 to 3 rise from 1.25 to 2.2, while 4
    // gives 1.0, the smallest.
    const std::pair<int, double> faelle[] = {{0, 1.25}, {1, 1.4}, {2, 1.7}, {3, 2.2}, {4, 1.0}};
    for (auto [wert, faktor] : faelle)
        EXPECT_DOUBLE_EQ(TqvBrow::RowHeightFaktor(uint8_t(wert)), faktor) << wert;
}

TEST(TqvBrowLayout, ScreenReaderModeOffersOnlyDetails)
{
    TestFabriken fab;
    TqvBrow b;
    // The layout values are shared by the whole program. The old value is put back right after the
    // call and before the first ASSERT, so a failure here cannot change later tests.
    const bool alt = qdui::layoutWerte().Blinde;
    qdui::layoutWerte().Blinde = true;
    b.InitAnsichtDirekt(brLayoutBit(ebrLayoutLang) | brLayoutBit(ebrLayoutKurz) |
                            brLayoutBit(ebrLayoutIcons),
                        ebrLayoutKurz);
    qdui::layoutWerte().Blinde = alt;
    // Three layouts are offered and the short list is asked for, yet one entry remains and the
    // table is chosen.
    ASSERT_EQ(b.AnsichtItemsCount(), 1);
    EXPECT_EQ(b.AnsichtItems(0), QStringLiteral("Details"));
    EXPECT_EQ(b.brLayout, ebrLayoutLang);
}

TEST(TqvBrowLayout, ListLayoutRequestGivesTheTableAndThumbnailRowsAreTall)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    b.ChangebrLayout(ebrLayoutListe1, 0, 0, false);
    EXPECT_EQ(b.brLayout, ebrLayoutLang);
    b.ChangebrLayout(ebrLayoutIcons, 0, 0, false);
    EXPECT_EQ(b.brLayout, ebrLayoutIcons);
    EXPECT_EQ(b.getBrowTyp(), eBrowTypStringgrid);
    // Expected heights go through the form's own scaling, so the test holds at any screen scale.
    // Records get 114 units, while the header row keeps its own 24.
    const int zeile = a.form.Wert2ScreenX(114, false, eFontFaktorHeight);
    const int kopf = a.form.Wert2ScreenX(24, false, eFontFaktorHeight);
    EXPECT_EQ(a.sg->DefaultRowHeight(), zeile);
    EXPECT_EQ(a.sg->grid->rowHeight(0), kopf);
    EXPECT_FALSE(b.forceeditormodus);
}

TEST(TqvBrowLayout, DirectEditNoticeShowsOncePerRun)
{
    // The flag is static and outlives the panels, so it is set here to make the test independent
    // of those run before it.
    TqvBrow::DirektHinweisOffen() = true;
    // The notice is modal and would block the test. This closes it and counts how often one
    // appeared.
    qdtest::ModalAnswer antwort([](TqvForm &f) { f.close(); });
    for (int i = 0; i < 2; ++i) {
        // Each round builds a new panel, so one notice in two rounds shows that the flag belongs
        // to the program and not to the panel. Direct edit is switched on in both rounds.
        GridAufbau a;
        ASSERT_TRUE(a.init());
        a.brow->EditButtonClick();
        EXPECT_TRUE(a.brow->forceeditormodus);
        EXPECT_EQ(a.brow->getBrowTyp(), eBrowTypStringgrid);
        EXPECT_EQ(a.brow->brLayout, ebrLayoutLang);
    }
    EXPECT_EQ(antwort.calls, 1);
    EXPECT_FALSE(TqvBrow::DirektHinweisOffen());
}

TEST(TqvBrowLayout, FontNamesOfTheGrids)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    // "Courier" is replaced by "Courier New" whatever its case. family() returns the name that was
    // asked for, so the font need not be installed.
    a.brow->GridSetFontSettingsX(QStringLiteral("Courier"), 10, 0);
    EXPECT_EQ(a.sg->grid->font().family(), QStringLiteral("Courier New"));
    a.brow->GridSetFontSettingsX(QStringLiteral("courier"), 10, 0);
    EXPECT_EQ(a.sg->grid->font().family(), QStringLiteral("Courier New"));
    // An empty name and size 0 stand for the program's general font settings.
    a.brow->GridSetFontSettingsX(QString(), 0, 0);
    EXPECT_EQ(a.sg->grid->font().family(), qdui::FontName());
    EXPECT_EQ(a.sg->grid->font().pointSize(), qdui::FontSize());
}

TEST(TqvBrowLayout, ColumnWidthsOfTheServingGrid)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    EXPECT_EQ(b.GridColCount(), 3);
    b.GridSetColwidths(1, 77, false, false);
    EXPECT_EQ(b.GridColWidths(1, false, false), 77);
    b.GridSetColwidths(9, 50, false, false); // beyond the grid: ignored
    // Columns count from 0, so 9 is past the three of this grid. Reading it gives 0, and writing
    // it must not add columns.
    EXPECT_EQ(b.GridColWidths(9, false, false), 0);
    EXPECT_EQ(b.GridColCount(), 3);
}

// --- Drawing, marker, hints, Delete and in-place editing --------------------------------------

namespace {

QColor farbe(const QImage &bild, QPoint p)
{
    return bild.pixelColor(p);
}

// The grid's viewport as drawn now.
QImage gridBild(QTableWidget *g)
{
    // Pending paints and layout changes are finished first. Only the viewport is grabbed, so a
    // point from innen() can be used in the picture unchanged.
    QApplication::processEvents();
    return g->viewport()->grab().toImage();
}

// A point well inside a cell, clear of its lines and text.
QPoint innen(QTableWidget *g, int r, int c)
{
    const QRect z = g->visualRect(g->model()->index(r, c));
    // Three pixels in from the lower right corner; the texts checked here are short and start at
    // the left.
    return QPoint(z.right() - 3, z.bottom() - 3);
}

} // namespace

TEST(TqvBrowStringGridCtrl, PaintersDrawHeaderCurrentRowAndCurrentCell)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    QTableWidget *g = a.sg->grid;
    // Sets the header colour for this test and restores it in the destructor, which also runs when
    // an ASSERT leaves the test early.
    struct Kopffarbe
    {
        // Initialised before the constructor body runs, so it holds the colour from before the
        // change.
        uint32_t alt = qdui::layoutWerte().HGColorEingFenster_gc;
        Kopffarbe() { qdui::layoutWerte().HGColorEingFenster_gc = 0x800000; }
        ~Kopffarbe() { qdui::layoutWerte().HGColorEingFenster_gc = alt; }
    } kopffarbe;
    b.GridSetDefaultdrawing(false);
    EXPECT_FALSE(g->showGrid()); // the painters draw their own lines
    QImage bild = gridBild(g);
    // The header band is darker over the column of the current sort key; the current row (1)
    // is painted in one highlight across its cells, unlike the normal row 2.
    ASSERT_EQ(b.GetCurrentKeyNr(), 1);
    // Key 1 is the current sort key and belongs to column 0, so that caption must differ from its
    // neighbour.
    EXPECT_NE(farbe(bild, innen(g, 0, 0)), farbe(bild, innen(g, 0, 1)));
    EXPECT_EQ(farbe(bild, innen(g, 1, 0)), farbe(bild, innen(g, 1, 1)));
    EXPECT_NE(farbe(bild, innen(g, 1, 0)), farbe(bild, innen(g, 2, 0)));
    // Rows 2 and 3 alternate in colour.
    EXPECT_NE(farbe(bild, innen(g, 2, 0)), farbe(bild, innen(g, 3, 0)));
    speichere(a.form, QStringLiteral("stringgrid_gemalt.png"));

    // In the short list only the current cell is highlighted, not its whole grid row.
    b.ChangebrLayout(ebrLayoutKurz, 0, 0, false);
    b.FirstPage();
    bild = gridBild(g);
    const TbrRowCol cur = DSRow2RowCol(ebrLayoutKurz, a.sg->masse(), b.PBrowser->CurDSRow());
    // The comparison needs a cell to the right of the current one in the same grid row.
    ASSERT_GT(g->columnCount(), cur.Col + 1);
    EXPECT_NE(farbe(bild, innen(g, cur.Row, cur.Col)), farbe(bild, innen(g, cur.Row, cur.Col + 1)));
    speichere(a.form, QStringLiteral("stringgrid_kurz_gemalt.png"));
    b.ChangebrLayout(ebrLayoutIcons, 0, 0, false);
    b.FirstPage();
    speichere(a.form, QStringLiteral("stringgrid_icons_gemalt.png"));
}

TEST(TqvBrowStringGridCtrl, MarkerFollowsTheRowsMarkAndDrawsTheRowAsMarked)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    QTableWidget *g = a.sg->grid;
    // A marked cell carries 1 under this role. An unmarked one carries no value at all, so the
    // tests ask isValid() and do not compare with 0.
    const int rolle = TqvGridZeilenDelegate::MarkiertRolle;
    std::set<int32_t> markiert{b.PBrowser->Zeile(3).Ref};
    // Marks are looked up by the record's Ref, not by its place on the screen. The set is captured
    // by reference, so later changes to it count at the next update.
    a.sg->ZeileMarkiert = [&](int32_t ref) { return markiert.count(ref) > 0; };
    b.GridSetDefaultdrawing(false);
    // Markers are set when the rows are written, so a changed set shows only after this call.
    a.sg->UpdateBrowserScreen();
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(g->item(3, c)->data(rolle).toInt(), 1) << c;
        EXPECT_FALSE(g->item(2, c)->data(rolle).isValid()) << c;
    }
    // The last column has no field in these rows and carries no marker.
    EXPECT_FALSE(g->item(3, 2) && g->item(3, 2)->data(rolle).isValid());
    const QImage bild = gridBild(g);
    // Row 5 is compared and not row 4, because normal rows alternate in colour: 3 and 5 would look
    // the same without the mark.
    EXPECT_NE(farbe(bild, innen(g, 3, 0)), farbe(bild, innen(g, 5, 0)));
    speichere(a.form, QStringLiteral("stringgrid_marker.png"));
    markiert.clear();
    a.sg->UpdateBrowserScreen();
    EXPECT_FALSE(g->item(3, 0)->data(rolle).isValid());
    // An empty row text leaves no marker either.
    markiert.insert(b.PBrowser->Zeile(4).Ref);
    // The record in row 4 is marked now, but the empty text has to win and leave the cells without
    // a marker.
    a.sg->WriteStringOut(QString(), 4);
    EXPECT_FALSE(g->item(4, 0) && g->item(4, 0)->data(rolle).isValid());
}

TEST(TqvBrowStringGridCtrl, HintOnlyForTextsCutOffInTheTableLayout)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    QTableWidget *g = a.sg->grid;
    g->setColumnWidth(1, 20); // "Name K01" no longer fits
    const QPoint name = g->visualRect(g->model()->index(1, 1)).center();
    // Takes viewport pixels. The cell under the mouse is remembered in HintLastRowCol whether or
    // not a hint is shown, as the second move to "K02" proves.
    a.sg->BrowGridMouseMove(Qt::NoModifier, name.x(), name.y());
    EXPECT_TRUE(a.sg->HinweisAn);
    EXPECT_EQ(g->toolTip(), QStringLiteral("Name K01"));
    EXPECT_EQ(b.HintLastRowCol.Row, 1);
    EXPECT_EQ(b.HintLastRowCol.Col, 1);
    const QPoint call = g->visualRect(g->model()->index(2, 0)).center();
    a.sg->BrowGridMouseMove(Qt::NoModifier, call.x(), call.y());
    EXPECT_FALSE(a.sg->HinweisAn); // "K02" fits its column
    EXPECT_EQ(b.HintLastRowCol.Row, 2);
    EXPECT_EQ(b.HintLastRowCol.Col, 0);
    b.ChangebrLayout(ebrLayoutKurz, 0, 0, false);
    b.FirstPage();
    // Far too narrow for the row text, so the missing hint can only come from the layout.
    g->setColumnWidth(0, 10);
    const QPoint zelle = g->visualRect(g->model()->index(1, 0)).center();
    a.sg->BrowGridMouseMove(Qt::NoModifier, zelle.x(), zelle.y());
    EXPECT_FALSE(a.sg->HinweisAn); // never in the short list
}

TEST(TqvBrowStringGridCtrl, DeleteKeyGoesToTheDeleteCommandOnlyFromTheGrid)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    int weitergereicht = 0;
    // Counts the keys that are passed on, and answers false so that such a key is reported as
    // unhandled.
    b.OnProcessPostCommand = [&] {
        ++weitergereicht;
        return false;
    };
    // The flag is raised only while the text is being set, so whatever setText triggers directly
    // runs with the flag up, and it is down again before a key is sent.
    const auto suchtext = [&b](const QString &t) {
        b.Suchfelddontchange = true;
        b.eSuchFeld->setText(t);
        b.Suchfelddontchange = false;
    };
    // Widgets get the keyboard focus only in the active window, so the form is activated before
    // setFocus() and the events are handled before the focus is read.
    QApplication::setActiveWindow(&a.form);
    a.sg->grid->setFocus();
    QApplication::processEvents();
    if (!a.sg->grid->hasFocus())
        GTEST_SKIP() << "no focus on this platform";
    suchtext(QStringLiteral("K1"));
    // From the grid, key 46 becomes command 188, and the search text is emptied along with it.
    EXPECT_TRUE(b.iProcessPostCommand(Qt::NoModifier, 46, false));
    EXPECT_EQ(b.GetLastCommand(), 188);
    EXPECT_EQ(weitergereicht, 0); // the panel's delete command took it
    EXPECT_TRUE(b.eSuchFeld->text().isEmpty());
    // Elsewhere the key goes to the list screen and the search text stays.
    b.comboboxSortList->show();
    b.comboboxSortList->setFocus();
    suchtext(QStringLiteral("K1"));
    QApplication::processEvents();
    // If the grid still had the focus, the key would take the delete path again and the next check
    // would mean nothing.
    ASSERT_FALSE(a.sg->grid->hasFocus());
    EXPECT_FALSE(b.iProcessPostCommand(Qt::NoModifier, 46, false));
    EXPECT_EQ(weitergereicht, 1);
    EXPECT_EQ(b.eSuchFeld->text(), QStringLiteral("K1"));
}

TEST(TqvBrowStringGridCtrl, EnterKeepsTheSearchTextOnlyInTheSearchField)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    int enter = 0, suchEnter = 0;
    b.OnBrowEnter = [&] { ++enter; };
    b.OnBrowSuchfeldEnter = [&] { ++suchEnter; };
    const auto suchtext = [&b](const QString &t) {
        b.Suchfelddontchange = true;
        b.eSuchFeld->setText(t);
        b.Suchfelddontchange = false;
    };
    QApplication::setActiveWindow(&a.form);
    // Where the focus is decides which event runs: OnBrowSuchfeldEnter in the search field,
    // OnBrowEnter in the grid. The command is recorded before either case is told apart by the
    // counters.
    b.eSuchFeld->setFocus();
    QApplication::processEvents();
    if (!b.eSuchFeld->hasFocus())
        GTEST_SKIP() << "no focus on this platform";
    suchtext(QStringLiteral("K1"));
    EXPECT_TRUE(b.iProcessPostCommand(Qt::NoModifier, 13, false));
    EXPECT_EQ(b.GetLastCommand(), 3);
    EXPECT_EQ(suchEnter, 1);
    EXPECT_EQ(enter, 0);
    EXPECT_EQ(b.eSuchFeld->text(), QStringLiteral("K1"));
    // From the grid the panel's Enter event runs and the search field is emptied.
    a.sg->grid->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(a.sg->grid->hasFocus());
    EXPECT_TRUE(b.iProcessPostCommand(Qt::NoModifier, 13, false));
    EXPECT_EQ(enter, 1);
    // The counters run on from the first key, so 1 here means that the search field's event did
    // not run again.
    EXPECT_EQ(suchEnter, 1);
    EXPECT_TRUE(b.eSuchFeld->text().isEmpty());
}

TEST(TqvBrowStringGridCtrl, InPlaceEditingStopsPagingAndReportsOnlyTheCurrentRow)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    a.sg->UmschaltungEditMode(true);
    EXPECT_TRUE(a.sg->GetEditorModus());
    // the moves wait while a cell's editor is open
    ASSERT_TRUE(a.sg->ZelleBearbeiten(-1, -1));
    a.sg->PageDown();
    a.sg->Linedown();
    EXPECT_EQ(b.PBrowser->GetCurrentKeyStr(), QStringLiteral("K01"));
    std::vector<std::pair<int, QString>> gesetzt;
    b.OnBrowTextausZelle = [&](QObject *, int, int ARow, const QString &v) {
        gesetzt.emplace_back(ARow, v);
    };
    // Set to true so that the reset by the reported change can be seen.
    b.TextausZelleChanged = true;
    // The arguments are column, row and text. The cursor is on row 1, so "neu" is reported, while
    // the text for row 2 is dropped.
    a.sg->BrowGridOnTextausZelle(1, 1, QStringLiteral("neu"));
    a.sg->BrowGridOnTextausZelle(1, 2, QStringLiteral("nicht"));
    ASSERT_EQ(gesetzt.size(), 1u);
    EXPECT_EQ(gesetzt[0].first, 1);
    EXPECT_FALSE(b.TextausZelleChanged);
    // Starts with a text so that the emptying shows.
    QString maske = QStringLiteral("alt");
    a.sg->BrowGridOnTextEditMask(1, 2, maske);
    EXPECT_TRUE(maske.isEmpty());
    // Leaving the edit mode also ends the hold on the moves, so the next step down reaches K02.
    a.sg->UmschaltungEditMode(false);
    EXPECT_FALSE(a.sg->GetEditorModus());
    a.sg->Linedown();
    EXPECT_EQ(b.PBrowser->GetCurrentKeyStr(), QStringLiteral("K02"));
}

// --- Grid settings of the panel ----------------------------------------------------------------

TEST(TqvBrowLayout, DefaultRowHeightsOfBothGrids)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    auto *dbg = qobject_cast<QTableView *>(a.fab.dbg->DBControl);
    ASSERT_NE(dbg, nullptr);
    // The factor comes from the panel and not from a fixed number, so the expected height follows
    // the current setting.
    const double f = b.GetRowHeightFaktor();
    b.GridSetDefaultRowHeightalt(20, 1.5);
    // Both factors are multiplied before rounding. With a row factor of 1.25 the product is 37.5,
    // which nearbyint takes to 38 in the default rounding mode, where a plain cast would give 37.
    const int h = int(std::nearbyint(1.5 * f * 20));
    EXPECT_EQ(a.sg->DefaultRowHeight(), h);
    EXPECT_EQ(dbg->verticalHeader()->defaultSectionSize(), h);
    EXPECT_EQ(a.sg->grid->rowHeight(2), h);
    // Without a height the DB grid's current one is taken for both.
    dbg->verticalHeader()->setDefaultSectionSize(31);
    b.GridSetDefaultRowHeightalt(0, 1.0);
    // The height taken over from the DB grid is used as it is, without the row factor.
    EXPECT_EQ(a.sg->DefaultRowHeight(), 31);
    // This call sets a finished height on both grids; no factor is applied to 27.
    b.GridSetDefaultRowHeightFSalt(27);
    EXPECT_EQ(a.sg->DefaultRowHeight(), 27);
    EXPECT_EQ(dbg->verticalHeader()->defaultSectionSize(), 27);
}

TEST(TqvBrowLayout, FontsKeepNameOrSizeOnRequestAndScaleWithThePanel)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    // Name and size reach the grid, the bold style does not.
    b.GridSetFontSettingsX(QStringLiteral("DejaVu Sans"), 11, fsBold);
    EXPECT_EQ(a.sg->grid->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(a.sg->grid->font().pointSize(), 11);
    EXPECT_FALSE(a.sg->grid->font().bold()); // no style is handed on
    // The row height follows the font: the factor times the height of "X".
    const int x = QFontMetrics(a.sg->CanvasFont).height();
    EXPECT_EQ(a.sg->DefaultRowHeight(), int(std::nearbyint(b.GetRowHeightFaktor() * x)));
    // "-" keeps the DB grid's font name, -1 the string grid's unscaled size; the scale
    // multiplies the grid's size but not the one the row height is measured in.
    a.fab.dbg->DBControl->setFont(QFont(QStringLiteral("Courier New")));
    // The DB grid's font is changed first, because scaling reads the name from there. With scale
    // 2.0 the size becomes 11 * 2 = 22 in the grid, while CanvasFont stays at 11.
    b.ScaleBrow(2.0);
    EXPECT_DOUBLE_EQ(a.fab.dbg->skala, 2.0);
    EXPECT_EQ(a.sg->grid->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(a.sg->grid->font().pointSize(), 22);
    EXPECT_EQ(a.sg->CanvasFont.pointSize(), 11);
}

TEST(TqvBrowLayout, ColumnsOfTheDBGridWhenItServes)
{
    TestFabriken fab;
    TqvForm form;
    auto *b = new TqvBrow(&form);
    // With this driver the DB grid serves the panel, so the column calls must reach its view and
    // not the string grid.
    TestTabelle tab{eTreiberSQLite};
    ASSERT_TRUE(b->InitBrowser({.Tabelle = &tab, .StKey = 1, .SkalForm = &form}));
    ASSERT_EQ(b->getBrowTyp(), eBrowTypDBGrid);
    auto *g = qobject_cast<QTableView *>(fab.dbg->DBControl);
    // Four columns, so 3 is the last valid index and 4 is the first one outside.
    QStandardItemModel modell(3, 4);
    g->setModel(&modell);
    g->setColumnWidth(1, 120);
    EXPECT_EQ(b->GridColCount(), 4);
    EXPECT_EQ(b->GridColWidths(1, false, false), 120);
    EXPECT_EQ(b->GridColWidths(4, false, false), 0); // no such column
    b->FScale = 2.0;
    // With the second argument set, the scale is taken out of the width: 120 / 2.0 = 60. Without
    // it the width is in real pixels, as in the next call, which stores 77 despite the scale.
    EXPECT_EQ(b->GridColWidths(1, true, false), 60);
    b->GridSetColwidths(2, 77, false, false);
    EXPECT_EQ(g->columnWidth(2), 77);
    // The model is a local declared after the form, so it is destroyed before the view; the view
    // lets go of it first.
    g->setModel(nullptr);
}

TEST(TqvBrowLayout, MenuBorderDragAndEditorSettings)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    QMenu menue;
    // The menu setting has to reach both grids, since either one may serve the panel.
    b.GridSetPopupMenue(&menue);
    EXPECT_EQ(a.sg->grid->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(a.fab.dbg->DBControl->contextMenuPolicy(), Qt::CustomContextMenu);
    b.GridSetPopupMenue(nullptr);
    EXPECT_EQ(a.sg->grid->contextMenuPolicy(), Qt::DefaultContextMenu);
    b.GridSetBorderstyle(bsNone);
    EXPECT_EQ(a.sg->grid->frameShape(), QFrame::NoFrame);
    b.GridSetBorderstyle(bsSingle);
    EXPECT_EQ(a.sg->grid->frameShape(), QFrame::Box);

    int nach = 0;
    b.SetAfterScroll([&] { ++nach; });
    ASSERT_TRUE(a.fab.dbg->nachScroll);
    // Calls the handler that the panel handed to the DB grid, in place of a real scroll.
    a.fab.dbg->nachScroll();
    EXPECT_EQ(nach, 1);

    // A drag over the DB grid asks the panel's handler, which decides on the drop.
    QPoint gesehen;
    int fallen = 0;
    // The handler must set accept itself; this is what the move event reports back further down.
    b.SetOnDragOver([&](QObject *, QObject *, int x, int y, bool &accept) {
        gesehen = QPoint(x, y);
        accept = true;
    });
    b.SetOnDragDrop([&](QObject *, QObject *, int, int) { ++fallen; });
    auto *dbg = qobject_cast<QAbstractScrollArea *>(a.fab.dbg->DBControl);
    QMimeData daten;
    // QApplication passes move and drop events to the widget that accepted the enter event, so the
    // order enter, move, drop has to be kept.
    QDragEnterEvent hinein(QPoint(7, 9), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dbg->viewport(), &hinein);
    QDragMoveEvent ueber(QPoint(7, 9), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dbg->viewport(), &ueber);
    EXPECT_EQ(gesehen, QPoint(7, 9));
    EXPECT_TRUE(ueber.isAccepted());
    QDropEvent drop(QPointF(7, 9), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dbg->viewport(), &drop);
    EXPECT_EQ(fallen, 1);

    // Setting the editor mode switches direct edit on; reading it answers false.
    TqvBrow::DirektHinweisOffen() = false;
    b.SetEditorModus(true);
    EXPECT_TRUE(b.forceeditormodus);
    EXPECT_TRUE(b.EditButton->isChecked());
    EXPECT_FALSE(b.EditorModus());
}

} // namespace stringgrid_test
