/*
 * Lets tests drive browse panels without real display engines or a real database. While a
 * TestFabriken lives, the panel's factories hand out the engines and the page driver defined here,
 * and its pointers lead the test to the engines of the newest panel. The string grid fetches pages
 * through the panel's page browser and then has the panel paint its rows; the DB engine just notes
 * the calls. Settings such as keys and isam are read when a page driver is made, so they must be
 * set before that. Aufbau puts these parts together in the order they need.
 */
#pragma once
// Small row engines for the browse panel's tests: a string grid that pages through the panel's
// page browser and writes its rows into a table widget, and a DB engine that records what the
// panel hands it. A table object whose driver the tests switch on and off.
#include "ui/qvForm.h"
#include "browse/qvBrow.h"
#include "data/dbbase.h"
#include "fakebrowser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace browsetest {

class TestStringGrid : public BrowStringGridEngine
{
public:
    using BrowStringGridEngine::BrowStringGridEngine;

    QTableWidget *grid = nullptr;
    int reinits = 0;
    int seiten = 0; // page commands
    // The last number given to SetRowCount; the table's own row count is set in Reinit and may
    // differ.
    int rowCount = 0;
    QByteArray header;
    // The vertical scroll commands in order of arrival, each with the position it came with.
    std::vector<std::pair<TScrollCode, int>> vscroll;

    void InitBrow() override
    {
        grid = new QTableWidget(owner.GridUntergrund);
        grid->setObjectName(QStringLiteral("TestStringGrid"));
        grid->verticalHeader()->hide();
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->hide();
        DBControl = grid;
    }
    void Reinit() override
    {
        // Counted before the check, so calls that come before there is a page browser count as
        // well.
        ++reinits;
        if (!owner.PBrowser || !grid)
            return;
        const int zeile = grid->verticalHeader()->defaultSectionSize();
        // A viewport without height counts as 200 pixels. With rows of 30 pixels that gives 200 /
        // 30 = 6 rows; the result is never below 1, so the page always has a row.
        const int platz = grid->viewport()->height() > 0 ? grid->viewport()->height() : 200;
        uint16_t n = uint16_t(qMax(1, platz / qMax(1, zeile)));
        // The page browser has to know the number of rows before it builds or expands a page. The
        // same n then sets _lwFullPage and the table, so that paging and painting agree.
        owner.PBrowser->AdjustNrOfDSRows(n);
        _lwFullPage = n;
        grid->setRowCount(n);
        bool geaendert = false;
        // The first pass with a page browser builds the first page; later ones only fit the
        // existing page to n rows, which avoids a jump back to the start.
        if (!gebaut) {
            owner.PBrowser->HBuildFirstPage(*this, geaendert);
            gebaut = true;
        } else {
            owner.PBrowser->HExpandPage(*this, n);
        }
        InvalidateBrowserScreen(true);
    }
    void InvalidateBrowserScreen(bool) override { owner.paintRows(); }
    void FirstPage() override
    {
        ++seiten;
        bool g = false;
        if (owner.PBrowser)
            owner.PBrowser->HBuildFirstPage(*this, g);
        InvalidateBrowserScreen(true);
    }
    void PageDown() override
    {
        ++seiten;
        uint16_t moved = 0;
        bool g = false;
        // Moves on by a full page as measured in Reinit, which therefore has to run first.
        if (owner.PBrowser)
            owner.PBrowser->HBuildNextPage(*this, _lwFullPage, moved, true, 1, g, 0);
        InvalidateBrowserScreen(true);
    }
    void SetRowCount(int n) override { rowCount = n; }
    void DisplayRow(int I, bool Inverse) override
    {
        if (!owner.PBrowser || !grid || I > grid->rowCount())
            return;
        // A row is one text with its fields separated by semicolons. "a;b" in a table of three
        // columns fills a, b and an empty cell; surplus fields are dropped.
        const QStringList felder = owner.PBrowser->Zeile(I).Row.split(QLatin1Char(';'));
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QString t = c < felder.size() ? felder[c] : QString();
            // The cell is created at the first painting and owned by the table; later only a
            // changed text is written.
            if (!grid->item(I - 1, c))
                grid->setItem(I - 1, c, new QTableWidgetItem(t));
            else if (grid->item(I - 1, c)->text() != t)
                grid->item(I - 1, c)->setText(t);
        }
        if (Inverse)
            grid->selectRow(I - 1);
    }
    void SetHeaderFooterPrim(const QByteArray &AHeader, const QByteArray &, int, const TCol2key &,
                             const TbrFormat &, const QString &, bool, bool) override
    {
        // Kept before the check, so a test can read the header even when there is no table.
        header = AHeader;
        if (!grid)
            return;
        const QStringList k = QString::fromLatin1(AHeader).split(QLatin1Char(';'));
        // This number of columns limits the loop in DisplayRow; until a header arrives no cell is
        // written.
        grid->setColumnCount(int(k.size()));
        grid->setHorizontalHeaderLabels(k);
        grid->horizontalHeader()->setStretchLastSection(true);
    }
    void OnScroll(Qt::Orientation o, TScrollCode code, int &pos) override
    {
        // Horizontal scrolling is not recorded, and pos goes back to the caller unchanged.
        if (o == Qt::Vertical)
            vscroll.emplace_back(code, pos);
    }

private:
    bool gebaut = false;
};

// Stands in for both the DB grid and the DB list; it fetches no rows and only keeps counts and the
// last values it was given.
class TestDBEngine : public BrowEngine
{
public:
    using BrowEngine::BrowEngine;

    // Makes InitDataSource throw, so that a test can see how the panel copes with a failed setup.
    bool wirfBeimEinrichten = false;
    int einrichtungen = 0;
    int reinits = 0;
    int leereFelder = 0;
    QByteArray header;
    bool aktualisiere = false;
    std::vector<std::pair<TScrollCode, int>> vscroll;

    void InitBrow() override
    {
        auto *v = new QTableView(owner.GridUntergrund);
        v->setObjectName(QStringLiteral("TestDBEngine"));
        v->hide();
        DBControl = v;
    }
    void Reinit() override { ++reinits; }
    void InitDataSource(bool) override
    {
        // Counted before the throw, so failed attempts are included.
        ++einrichtungen;
        if (wirfBeimEinrichten)
            throw std::runtime_error("kein Datenfenster");
    }
    void LeereFelder() override { ++leereFelder; }
    double skala = 0;
    // Kept so that a test can call it itself, as if the view had scrolled.
    TBrowSimpleProc nachScroll;
    void ScaleBrow(double ascale) override { skala = ascale; }
    void SetAfterScroll(const TBrowSimpleProc &p) override { nachScroll = p; }
    void SetHeaderFooterPrim(const QByteArray &AHeader, const QByteArray &, int, const TCol2key &,
                             const TbrFormat &, const QString &, bool, bool akt) override
    {
        header = AHeader;
        aktualisiere = akt;
    }
    void OnScroll(Qt::Orientation o, TScrollCode code, int &pos) override
    {
        if (o == Qt::Vertical)
            vscroll.emplace_back(code, pos);
    }
};

// A table object whose driver can be taken away.
class TestTabelle : public TdbBase
{
public:
    explicit TestTabelle(enumTreiberTyp typ) : TdbBase(typ) {}
    bool mitTreiber = true;
    TdbTreiber tr;
    // The driver is a member, so the pointer is valid only as long as the table object.
    TdbTreiber *getDB() override { return mitTreiber ? &tr : nullptr; }
};

// The engines and the page browser's driver the panels of one test get.
class TestFabriken
{
public:
    int keys = 30;
    bool isam = false;
    bool oeffnenScheitert = false;
    // The engines of the last panel built.
    TestStringGrid *sg = nullptr;
    // These pointers own nothing: the engine belongs to whoever holds the returned unique_ptr, and
    // the pointer dangles once that is gone.
    TestDBEngine *dbg = nullptr;
    TestDBEngine *dbl = nullptr;

    // The factories capture this, so the object must stay at its address for as long as they are
    // in force.
    TestFabriken()
        : s1(TqvBrow::StringGridFabrik().scoped([this](TqvBrow &b) {
              auto e = std::make_unique<TestStringGrid>(b);
              sg = e.get();
              return e;
          })),
          s2(TqvBrow::DBGridFabrik().scoped([this](TqvBrow &b) -> std::unique_ptr<BrowEngine> {
              auto e = std::make_unique<TestDBEngine>(b);
              dbg = e.get();
              return e;
          })),
          s3(TqvBrow::DBListeFabrik().scoped([this](TqvBrow &b) -> std::unique_ptr<BrowEngine> {
              auto e = std::make_unique<TestDBEngine>(b);
              dbl = e.get();
              return e;
          })),
          s4(TqvBrow::SeitenTreiberFabrik().scoped(
              [this](TdbTreiber &) -> std::unique_ptr<KBrowserTreiber> {
                  // The settings are copied into the new driver; changing them later affects only
                  // drivers made after that.
                  auto t = std::make_unique<OeffnenTreiber>(kKeys(keys));
                  t->isam = isam;
                  t->scheitert = oeffnenScheitert;
                  return t;
              }))
    {
    }

private:
    struct OeffnenTreiber : FakeTreiber
    {
        using FakeTreiber::FakeTreiber;
        bool scheitert = false;
        // A result other than 0 reports that opening failed.
        int isamOpenFile() override { return scheitert ? 9 : 0; }
    };

    // Each Scoped keeps its replacement factory in force until it is destroyed together with this
    // object.
    qdbase::Seam<std::unique_ptr<BrowStringGridEngine>(TqvBrow &)>::Scoped s1;
    qdbase::Seam<std::unique_ptr<BrowEngine>(TqvBrow &)>::Scoped s2, s3;
    qdbase::Seam<std::unique_ptr<KBrowserTreiber>(TdbTreiber &)>::Scoped s4;
};

// Runs the event loop until fertig() holds or ms have passed.
inline void warte(
    int ms, const std::function<bool()> &fertig = [] { return false; })
{
    QElapsedTimer uhr;
    uhr.start();
    // Without a condition of its own this simply waits ms. It returns nothing, so the caller has
    // to check the outcome itself.
    while (uhr.elapsed() < ms && !fertig()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The short sleep keeps the loop from using a full processor core while it waits.
        QThread::msleep(2);
    }
}

inline bool initBrowser(TqvBrow &b, TdbBase *tab, TqvForm *form, uint16_t key = 1)
{
    return b.InitBrowser({.Tabelle = tab,
                          .StKey = key,
                          .MitSuche = true,
                          .SkalForm = form,
                          .MitMax = true,
                          .MitHochrunter = true});
}

// A form with one panel filling it, served by the test engines.
struct Aufbau
{
    // Declared first, so the factories are in force before the panel is built and are removed only
    // after form has deleted it.
    TestFabriken fab;
    TqvForm form;
    TqvBrow *brow = nullptr;
    Aufbau()
    {
        form.resize(640, 320);
        brow = new TqvBrow(&form);
        brow->setGeometry(0, 0, 640, 320);
    }
};

} // namespace browsetest
