// The string-grid row engine: key map, cell mapping, scroll scale, writing rows into the grid,
// paging keys and header sorting on a panel; layouts, direct edit and grid settings of the panel.
#include "base/qvForm.h"
#include "browse/qvBrow.h"
#include "browse/qvBrowStringGrid.h"
#include "support/modal_runner.h"
#include "testengines.h"
#include "ui/LayoutBasis.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTableWidget>

using namespace browsetest;

namespace {

// A form with a panel over a table of 30 keys, served by the real string grid.
struct GridAufbau
{
    TestFabriken fab;
    qdbase::Seam<std::unique_ptr<BrowStringGridEngine>(TqvBrow &)>::Scoped echt;
    TqvForm form;
    TqvBrow *brow = nullptr;
    TqvBrowStringGridCtrl *sg = nullptr;
    TestTabelle tab{eTreiberIsam};

    GridAufbau()
        : echt(TqvBrow::StringGridFabrik().scoped(
              [this](TqvBrow &b) -> std::unique_ptr<BrowStringGridEngine> {
                  auto e = std::make_unique<TqvBrowStringGridCtrl>(b);
                  sg = e.get();
                  return e;
              }))
    {
        fab.isam = true;
        form.resize(640, 360);
        brow = new TqvBrow(&form);
        brow->setGeometry(0, 0, 640, 360);
        TqvBrow &b = *brow;
        b.OnBuildRow = [](RowRec &RR) { RR.Row = RR.IKS + QStringLiteral(";Name ") + RR.IKS; };
        b.OnSetHeaderFooter = [this] {
            TCol2key c2k;
            c2k.set(1, 1);
            c2k.set(2, 2);
            brow->SetHeaderFooter(QStringLiteral("Call;Name;Ort"), QString(), c2k, TbrFormat{},
                                  QString());
        };
        b.OnInitSortList = [this] {
            brow->Sortlistitemsclear();
            brow->SortlistItemsadd(QStringLiteral("Call"));
            brow->SortlistItemsadd(QStringLiteral("Name"));
        };
        b.OnSortList2Key = [](int i, TBrowKeyStr &, TBrowKeyStr &) { return i + 1; };
        form.show();
    }
    bool init()
    {
        return brow->InitBrowser(0, &tab, 1, nullptr, false, QString(), QString(), true, &form,
                                 false, true, true, false);
    }
    QString zelle(int r, int c) const
    {
        QTableWidgetItem *it = sg->grid->item(r, c);
        return it ? it->text() : QString();
    }
};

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
        SCOPED_TRACE(testing::Message() << "key " << f.key << " mod " << int(f.mod));
        EXPECT_EQ(BrowKey2Command(f.mod, f.key), f.befehl);
    }
}

TEST(BrowCellMap, ShortListAndThumbnailsRoundTrip)
{
    // Short list: 3 data rows below the fixed row, 4 columns.
    const BrowGridMasse kurz{1, 0, 4, 4};
    const TbrRowCol r2 = DSRow2RowCol(ebrLayoutKurz, kurz, 2);
    const TbrRowCol r5 = DSRow2RowCol(ebrLayoutKurz, kurz, 5);
    EXPECT_EQ(r2.Row, 2);
    EXPECT_EQ(r2.Col, 0);
    EXPECT_EQ(r5.Row, 2); // Right moves from screen row 2 to row 5
    EXPECT_EQ(r5.Col, 1);
    EXPECT_EQ(DSRow2RowCol(ebrLayoutKurz, kurz, 4).Col, 1);
    EXPECT_EQ(DSRow2RowCol(ebrLayoutKurz, kurz, 4).Row, 1);
    // Thumbnails: 5 pictures a row, the first column fixed.
    const BrowGridMasse bild{1, 1, 4, 6};
    EXPECT_EQ(DSRow2RowCol(ebrLayoutIcons, bild, 5).Row, 1);
    EXPECT_EQ(DSRow2RowCol(ebrLayoutIcons, bild, 5).Col, 5);
    EXPECT_EQ(DSRow2RowCol(ebrLayoutIcons, bild, 6).Row, 2);
    EXPECT_EQ(DSRow2RowCol(ebrLayoutIcons, bild, 6).Col, 1);
    EXPECT_EQ(DSRow2RowCol(ebrLayoutLang, kurz, 3).Row, 3);
    EXPECT_EQ(DSRow2RowCol(ebrLayoutLang, kurz, 3).Col, 0);

    for (auto [l, m] :
         {std::pair{ebrLayoutKurz, kurz}, std::pair{ebrLayoutIcons, bild},
          std::pair{ebrLayoutKurz, BrowGridMasse{1, 1, 7, 3}}, std::pair{ebrLayoutLang, kurz}}) {
        const int n = l == ebrLayoutLang ? m.RC - m.FR : (m.RC - m.FR) * (m.CC - m.FC);
        for (int ds = 1; ds <= n; ++ds) {
            SCOPED_TRACE(testing::Message() << "layout " << int(l) << " row " << ds);
            const TbrRowCol rc = DSRow2RowCol(l, m, uint16_t(ds));
            EXPECT_LT(rc.Row, m.RC);
            EXPECT_GE(rc.Row, m.FR);
            EXPECT_EQ(RowCol2DSRow(l, m, rc.Row, rc.Col), ds);
        }
    }
}

TEST(BrowVertScale, FollowsTheRecordCount)
{
    const std::pair<int, int> faelle[] = {{0, 0},       {1, 0},      {2500, 2499},
                                          {2999, 2998}, {3000, 247}, {100000, 247}};
    for (auto [n, scale] : faelle)
        EXPECT_EQ(BrowVertScale(n), scale) << n;
}

TEST(TqvBrowStringGridCtrl, IsTheRegisteredStringGrid)
{
    TqvBrow b;
    EXPECT_NE(dynamic_cast<TqvBrowStringGridCtrl *>(b.BrowStringGridCtrl.get()), nullptr);
}

TEST(TqvBrowStringGridCtrl, WritesRowsAndHeaderIntoTheTableLayout)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    ASSERT_NE(a.sg, nullptr);
    QTableWidget *g = a.sg->grid;
    ASSERT_TRUE(g->isVisible());
    EXPECT_EQ(g->columnCount(), 3);
    EXPECT_EQ(a.zelle(0, 0), QStringLiteral("Call"));
    EXPECT_EQ(a.zelle(0, 2), QStringLiteral("Ort"));
    EXPECT_EQ(a.zelle(1, 0), QStringLiteral("K01"));
    EXPECT_EQ(a.zelle(1, 1), QStringLiteral("Name K01"));
    EXPECT_EQ(a.zelle(2, 0), QStringLiteral("K02"));
    EXPECT_GT(a.sg->_lwFullPage, 3);
    EXPECT_EQ(g->rowCount(), a.sg->_lwFullPage + 1);
    // Without widths of the list screen each column but the last is one character wider than
    // its caption; the last one takes up the rest of the grid.
    const int x = a.brow->fontMetrics().horizontalAdvance(QLatin1Char('X'));
    EXPECT_EQ(g->columnWidth(0), 5 * x);
    EXPECT_GT(g->columnWidth(2), 4 * x);
    speichere(a.form, QStringLiteral("stringgrid_tabelle.png"));
}

TEST(TqvBrowStringGridCtrl, RowWithFewerFieldsClearsTheOtherCells)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    ASSERT_EQ(a.zelle(1, 1), QStringLiteral("Name K01"));
    a.sg->WriteStringOut(QStringLiteral("K99"), 1);
    EXPECT_EQ(a.zelle(1, 0), QStringLiteral("K99"));
    EXPECT_EQ(a.zelle(1, 1), QString()); // no text of another record stays
    EXPECT_EQ(a.zelle(1, 2), QString());
    a.sg->WriteStringOut(QString(), 2);
    EXPECT_EQ(a.zelle(2, 0), QString());
}

TEST(TqvBrowStringGridCtrl, KeysMoveTheCursorAndRecordTheCommand)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    ASSERT_EQ(b.PBrowser->CurDSRow(), 1);
    EXPECT_TRUE(b.iProcessPostCommand(Qt::NoModifier, 40, false)); // Down
    EXPECT_EQ(b.GetLastCommand(), 13);
    EXPECT_EQ(b.PBrowser->GetCurrentKeyStr(), QStringLiteral("K02"));
    EXPECT_TRUE(b.iProcessPostCommand(Qt::ControlModifier, 34, false)); // Ctrl+Page down
    EXPECT_EQ(b.PBrowser->Zeile(b.PBrowser->LastDSRow()).IKS, QStringLiteral("K30"));
    EXPECT_TRUE(b.iProcessPostCommand(Qt::ControlModifier, 36, false)); // Ctrl+Home
    EXPECT_EQ(a.zelle(1, 0), QStringLiteral("K01"));
    // Shift with a key outside the table is never reported as handled.
    bool gefragt = false;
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
    if (b.comboboxSortList->hasFocus())
        EXPECT_FALSE(b.iProcessPostCommand(Qt::NoModifier, 40, false));
}

TEST(TqvBrowStringGridCtrl, LineDownAtTheEndOfTheScreenScrollsOneRow)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    const int n = a.sg->_lwFullPage;
    // Past the last row of the screen the cursor keeps going one record at a time.
    for (int i = 1; i <= n + 1; ++i) {
        a.sg->Linedown();
        EXPECT_EQ(b.PBrowser->GetCurrentKeyStr(),
                  QStringLiteral("K%1").arg(i + 1, 2, 10, QLatin1Char('0')))
            << i;
    }
    const TbrRowCol rc = DSRow2RowCol(ebrLayoutLang, a.sg->masse(), b.PBrowser->CurDSRow());
    EXPECT_EQ(a.zelle(rc.Row, 0), b.PBrowser->GetCurrentKeyStr());
    a.sg->LastPage();
    const QString letzte = b.PBrowser->Zeile(b.PBrowser->LastDSRow()).IKS;
    b.PBrowser->SetCurDSRow(b.PBrowser->LastDSRow());
    a.sg->Linedown();
    EXPECT_EQ(b.PBrowser->GetCurrentKeyStr(), letzte); // nothing moves at the end
}

TEST(TqvBrowStringGridCtrl, ShortListFillsColumnByColumn)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    b.ChangebrLayout(ebrLayoutKurz, 0, 0, false);
    ASSERT_EQ(b.brLayout, ebrLayoutKurz);
    ASSERT_EQ(b.getBrowTyp(), eBrowTypStringgrid);
    b.FirstPage();
    const BrowGridMasse m = a.sg->masse();
    ASSERT_GT(m.RC - m.FR, 1);
    for (int ds = 1; ds <= b.PBrowser->LastDSRow(); ++ds) {
        const TbrRowCol rc = DSRow2RowCol(ebrLayoutKurz, m, uint16_t(ds));
        EXPECT_EQ(a.zelle(rc.Row, rc.Col), b.PBrowser->Zeile(ds).Row) << ds;
    }
    speichere(a.form, QStringLiteral("stringgrid_kurz.png"));
}

TEST(TqvBrowStringGridCtrl, HeaderClickSortsBySortableColumnsOnly)
{
    GridAufbau a;
    ASSERT_TRUE(a.init());
    TqvBrow &b = *a.brow;
    QTableWidget *g = a.sg->grid;
    ASSERT_EQ(b.GetCurrentKeyNr(), 1);
    const QRect name = g->visualItemRect(g->item(0, 1));
    a.sg->BrowGridMouseDown(Qt::LeftButton, Qt::NoModifier, name.center().x(), name.center().y());
    EXPECT_EQ(b.GetCurrentKeyNr(), 2);
    EXPECT_EQ(b.sortlistitemindexmanuell, 1);
    const QRect ort = g->visualItemRect(g->item(0, 2));
    a.sg->BrowGridMouseDown(Qt::LeftButton, Qt::NoModifier, ort.center().x(), ort.center().y());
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
    const std::pair<int, double> faelle[] = {{0, 1.25}, {1, 1.4}, {2, 1.7}, {3, 2.2}, {4, 1.0}};
    for (auto [wert, faktor] : faelle)
        EXPECT_DOUBLE_EQ(TqvBrow::RowHeightFaktor(uint8_t(wert)), faktor) << wert;
}

TEST(TqvBrowLayout, ScreenReaderModeOffersOnlyDetails)
{
    TestFabriken fab;
    TqvBrow b;
    const bool alt = qdui::layoutWerte().Blinde;
    qdui::layoutWerte().Blinde = true;
    b.InitAnsichtDirekt(brLayoutBit(ebrLayoutLang) | brLayoutBit(ebrLayoutKurz) |
                            brLayoutBit(ebrLayoutIcons),
                        ebrLayoutKurz);
    qdui::layoutWerte().Blinde = alt;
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
    const int zeile = a.form.Wert2ScreenX(114, false, eFontFaktorHeight);
    const int kopf = a.form.Wert2ScreenX(24, false, eFontFaktorHeight);
    EXPECT_EQ(a.sg->DefaultRowHeight(), zeile);
    EXPECT_EQ(a.sg->grid->rowHeight(0), kopf);
    EXPECT_FALSE(b.forceeditormodus);
}

TEST(TqvBrowLayout, DirectEditNoticeShowsOncePerRun)
{
    TqvBrow::DirektHinweisOffen() = true;
    qdtest::ModalAnswer antwort([](TqvForm &f) { f.close(); });
    for (int i = 0; i < 2; ++i) {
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
    a.brow->GridSetFontSettingsX(QStringLiteral("Courier"), 10, 0);
    EXPECT_EQ(a.sg->grid->font().family(), QStringLiteral("Courier New"));
    a.brow->GridSetFontSettingsX(QStringLiteral("courier"), 10, 0);
    EXPECT_EQ(a.sg->grid->font().family(), QStringLiteral("Courier New"));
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
    EXPECT_EQ(b.GridColWidths(9, false, false), 0);
    EXPECT_EQ(b.GridColCount(), 3);
}
