// List printing over a real browse panel, and the printer and font dialog.
#include "support/pdftext.h"
#include "tools/ToolsDruckerFont.h"
#include "tools/ToolsFkt.h"
#include "tools/ToolsListeDrucken.h"
#include "base/Dateidialoge.h"
#include "base/oDates.h"
#include "browse/qvBrow.h"
#include "browse/qvBrowSelect.h"
#include "browse/qvBrowStringGrid.h"
#include "data/tablelayer.h"
#include "lists/dbEingabe.h"
#include "label/druck/PrintSS.h"
#include "support/modal_runner.h"
#include "ui/SchriftDialog.h"
#include "ui/qvBitBtn.h"
#include "ui/qvDatum.h"
#include "ui/qvEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPaintEngine>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTextItem>
#include <stdexcept>

namespace listedruck_test {

using namespace qdtest;
using qdprint::oPrintSS;

// --- A print device that records what is drawn: texts with their positions, and lines.

struct Aufnahme
{
    struct Text
    {
        int seite;
        // Left end of the baseline, as the painter hands it to the engine.
        QPointF pos;
        QString text;
    };
    struct Linie
    {
        int seite;
        QLineF l;
    };
    std::vector<Text> texte;
    std::vector<Linie> linien;
    // Page being drawn: 0 before the first job, set to 1 when a job begins and raised at each page
    // change.
    int seite = 0;
    // Jobs begun and ended are counted apart, so a test can tell a job that was not started from
    // one that was started and closed after a fault.
    int begonnen = 0, beendet = 0;

    // Texts of one page, top to bottom.
    QStringList seitenTexte(int s) const
    {
        QStringList l;
        for (const Text &t : texte)
            if (t.seite == s)
                l << t.text;
        return l;
    }
    // The whole text has to match, so "2" does not find "c2 2". The hits are copies and stay valid
    // when the recording is replaced.
    std::vector<Text> mit(const QString &text) const
    {
        std::vector<Text> v;
        for (const Text &t : texte)
            if (t.text == text)
                v.push_back(t);
        return v;
    }
};

// Turns the painter's calls into entries of the recording, stamped with the current page. It
// claims all features and ignores state changes, so coordinates arrive as the print code gave
// them, without a transform applied.
class AufnahmeEngine : public QPaintEngine
{
public:
    explicit AufnahmeEngine(Aufnahme &a) : QPaintEngine(QPaintEngine::AllFeatures), a_(a) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &t) override
    {
        a_.texte.push_back({a_.seite, p, t.text()});
    }
    // One call may carry several lines. They are stored one by one, so that tests can count lines
    // and not calls.
    void drawLines(const QLineF *l, int n) override
    {
        for (int i = 0; i < n; ++i)
            a_.linien.push_back({a_.seite, l[i]});
    }
    Type type() const override { return QPaintEngine::User; }

private:
    Aufnahme &a_;
};

// A surface without pixels: it gives the painter an engine and the measures of a page. Nothing is
// clipped here, so texts far beyond the right edge are recorded as well.
class AufnahmeFlaeche : public QPaintDevice
{
public:
    AufnahmeFlaeche(Aufnahme &a, QSize s, int dpi) : engine_(a), s_(s), dpi_(dpi) {}
    QPaintEngine *paintEngine() const override { return &engine_; }

protected:
    // The painter sizes fonts by these values, so resolution and page size must agree with those
    // AufnahmeGeraet reports. Millimetres are cut to whole numbers: 2480 pixels at 300 dpi are
    // 209.97 mm and give 209.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return s_.width();
        case PdmHeight:
            return s_.height();
        case PdmWidthMM:
            return int(s_.width() * 25.4 / dpi_);
        case PdmHeightMM:
            return int(s_.height() * 25.4 / dpi_);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi_;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects the ratio multiplied by its own scale here. The bare scale therefore
            // means a ratio of 1, the same as in the case above.
            return int(QPaintDevice::devicePixelRatioFScale());
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        default:
            return 0;
        }
    }

private:
    // paintEngine() is const but has to hand out a pointer through which the engine can be
    // changed, hence mutable.
    mutable AufnahmeEngine engine_;
    QSize s_;
    int dpi_;
};

// Stands in for the printer in the print service. Drawing goes through maler_ to flaeche_ and so
// into the recording, while text is measured on mess_, which is there even when no job is open.
class AufnahmeGeraet : public qdprint::DruckGeraet
{
public:
    static constexpr int kDpi = 300;
    static inline const QSize kSeite{2480, 3508}; // A4 at 300 dpi

    explicit AufnahmeGeraet(Aufnahme &a)
        : a_(a), flaeche_(a, kSeite, kDpi), mess_(8, 8, QImage::Format_RGB32)
    {
        // The image is only a carrier for font metrics, so 8 by 8 pixels are enough, but its
        // resolution must match the page or measured widths would not fit the drawn text. 300 /
        // 0.0254 is 11811.02, rounded to 11811 dots per metre.
        mess_.setDotsPerMeterX(int(kDpi / 0.0254 + 0.5));
        mess_.setDotsPerMeterY(int(kDpi / 0.0254 + 0.5));
    }
    int dpiX() const override { return kDpi; }
    int dpiY() const override { return kDpi; }
    QSize seitePix() const override { return kSeite; }
    QSize papierPix() const override { return kSeite; }
    QPoint versatzPix() const override { return {}; }
    bool beginne(const QString &) override
    {
        // The page is set to 1 before the painter exists, so the first text drawn already carries
        // the right page number.
        ++a_.begonnen;
        a_.seite = 1;
        maler_ = std::make_unique<QPainter>(&flaeche_);
        return true;
    }
    bool neueSeite() override
    {
        // The painter stays open across pages; a new page is just a higher number in the
        // recording.
        ++a_.seite;
        return true;
    }
    bool beende() override
    {
        ++a_.beendet;
        // Destroying the painter ends the painting. From here until the next beginne, painter()
        // returns null.
        maler_.reset();
        return true;
    }
    QPainter *painter() override { return maler_.get(); }
    QPaintDevice *messGeraet() override { return &mess_; }

private:
    Aufnahme &a_;
    AufnahmeFlaeche flaeche_;
    QImage mess_;
    // Declared after flaeche_ and so destroyed before it: a painter must not outlive the device it
    // paints on.
    std::unique_ptr<QPainter> maler_;
};

// --- A list: a panel over a table of numbered rows in the detail layout, served by the
// string grid over an ISAM table and by the DB grid over an SQLite table.

// The row's number (kept in the field Ref).
int32_t autoreVon(TdbEingabe &tab)
{
    int32_t a = 0;
    // Reads the record the table currently stands on. The bytes are copied because the pointer
    // need not be aligned for an int32_t; without a record the result is 0.
    if (const uint8_t *p = tab.getDB()->trGetPRec(true))
        std::memcpy(&a, p + offsetof(TEingabeFeld, Ref), 4);
    return a;
}

// Row 1 falls on 2 January 2020 and row 3 on 4 January. The date test types its bounds by this
// rule.
int32_t tagVon(int32_t nr)
{
    return oDates().DMYtoDate(1, 1, 2020) + nr;
}

// Bundles a shown form, the browse panel in it and the table behind it. The handlers capture this,
// so a list must not move once built; the fixture keeps it on the heap for that reason. The panel
// belongs to the form as its child.
struct Liste
{
    TqvForm form;
    TqvBrow *brow = nullptr;
    TqvBrowStringGridCtrl *sg = nullptr;
    TdbEingabe tab;

    // spalten: number of columns; the row text is "n;Zeile n" for 2, "n;c2 n;...;cK n" above.
    Liste(int zeilen, int spalten, enumInternSelectType marken, enumTreiberTyp typ)
        : tab(eEingabeFeld, typ)
    {
        // Several tests build lists in a loop. Emptying the table first keeps the rows of an
        // earlier list out of the new one.
        tab.LeereTabelle(false);
        tab.StartCache(false);
        for (int i = 1; i <= zeilen; ++i) {
            tab.Clear();
            tab.neuRec.Ref = i;
            EXPECT_TRUE(tab.Add(eDBAddFast));
        }
        // The rows are added under the cache, which is closed before the panel opens the table.
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(tab.EndCache(true));

        form.resize(600, 420);
        brow = new TqvBrow(&form);
        brow->setGeometry(0, 0, 600, 420);
        // Another kind of control makes this null, so the test that uses sg checks the grid type
        // first.
        sg = dynamic_cast<TqvBrowStringGridCtrl *>(brow->BrowStringGridCtrl.get());
        brow->OhneDrag = true;
        brow->internselect = marken;
        // spalten is copied because the handler runs long after the constructor has returned. With
        // 60 columns the last cell of row 3 reads "c60 3", so a text names both its column and its
        // row.
        brow->OnBuildRow = [this, spalten](RowRec &RR) {
            const QString n = QString::number(autoreVon(tab));
            if (spalten == 2) {
                RR.Row = n + QStringLiteral(";Zeile ") + n;
                return;
            }
            QStringList z{n};
            for (int c = 2; c <= spalten; ++c)
                z << QStringLiteral("c%1 %2").arg(c).arg(n);
            RR.Row = z.join(QLatin1Char(';'));
        };
        brow->OnSetHeaderFooter = [this, spalten] {
            QStringList titel{QStringLiteral("Nr")};
            for (int c = 2; c <= spalten; ++c)
                titel << (spalten == 2 ? QStringLiteral("Text") : QStringLiteral("T%1").arg(c));
            TCol2key c2k;
            c2k.set(1, 1);
            brow->SetHeaderFooter(titel.join(QLatin1Char(';')), QString(), c2k, TbrFormat{},
                                  QString());
        };
        brow->OnInitSortList = [this] {
            brow->Sortlistitemsclear();
            brow->SortlistItemsadd(QStringLiteral("Nummer"));
        };
        brow->OnSortList2Key = [](int, TBrowKeyStr &, TBrowKeyStr &) { return 1; };
        form.show();
        // The handlers for rows, titles and sorting are set by now, so the panel finds them when
        // it opens the list.
        EXPECT_TRUE(brow->InitBrowser({.Tabelle = &tab,
                                       .StKey = 1,
                                       .MitSuche = true,
                                       .SkalForm = &form,
                                       .MitMax = true,
                                       .MitHochrunter = true}));
        QApplication::processEvents();
    }
};

// A range tested on the list's own table: the row's number, and a date that grows with it.
class NummerBereich : public TZDVonBis
{
public:
    // Keeps a reference to the table of the list, so this object has to be destroyed before the
    // list is.
    explicit NummerBereich(TdbEingabe &t) : tab(t) {}
    // The argument is not used: the value comes from the record the table stands on. With werfen
    // set, the call fails like a broken read in the middle of a running print.
    int32_t getRefLong(int32_t) override
    {
        if (werfen)
            throw std::runtime_error("Lesefehler");
        return autoreVon(tab);
    }
    int32_t getRefDate(int32_t) override { return tagVon(autoreVon(tab)); }
    QString getRefString(int32_t) override
    {
        // Padded to three digits, so that comparing by character follows the numbers: "010" comes
        // after "009", while "10" would come before "9". The blanks outside force the comparison
        // to trim.
        return QStringLiteral(" %1 ").arg(autoreVon(tab), 3, 10, QLatin1Char('0'));
    }
    TdbEingabe &tab;
    bool werfen = false;
};

// Joins the table layer, one list and its range with the recording printer. A test calls baue,
// sets the range fields of zd, calls drucke and then looks at two results: the progress reports in
// berichte and the drawn texts and lines in aufnahme.
class ListenDruck : public TableLayerTest
{
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        qdlists::startDatEingabe();
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
        // The blanks are meant to be there: the page heading is expected to show the call as
        // "(DL1ABC)".
        oSetups->GlobCall_ = QStringLiteral(" DL1ABC ");
        oPrintSS().resetPageParam(true);
        oPrintSS().drucker.setGeraet(&geraet);
    }

    void TearDown() override
    {
        // The order runs against the set-up. The service lets go of the recorder, the range goes
        // before the table it refers to, and the list is gone before the databases close.
        oPrintSS().drucker.setGeraet(nullptr);
        zd.reset();
        liste.reset();
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
        qdlists::stopDatEingabe();
        TableLayerTest::TearDown();
    }

    Liste &baue(int zeilen, int spalten = 2, enumInternSelectType marken = eInternSelectNone,
                enumTreiberTyp typ = eTreiberIsam)
    {
        // The old range refers to the old table and goes first. The old list is also destroyed
        // before the new one is made; a plain assignment would build the new list while the old
        // one still used the same table.
        zd.reset();
        liste.reset();
        liste = std::make_unique<Liste>(zeilen, spalten, marken, typ);
        zd = std::make_unique<NummerBereich>(liste->tab);
        // Init runs here before any row is marked. Tests that mark rows call it again so that the
        // marks are seen.
        zd->Init(liste->brow, nullptr, &liste->tab, QStringLiteral("Eingabeliste"));
        return *liste;
    }

    // Prints and counts the reports by mode.
    bool drucke(bool linien = false, int abbruchNach = 0)
    {
        // Reports start afresh with each print, but the recording does not; a test that prints
        // more than once clears aufnahme itself.
        berichte.clear();
        int gedruckt = 0;
        return oToolsListeDruckFkt().DruckeListe(
            *zd,
            [&](enumListendruckFortschritt m, const QString &z, bool &abbruch) {
                berichte.push_back({m, z});
                // Counting starts at 1, so the default 0 does not match and the print runs to its
                // end. The report comes before the row is drawn: a stop at the fifth report leaves
                // four rows.
                if (m == eListendruckFProgress2 && ++gedruckt == abbruchNach)
                    abbruch = true;
            },
            linien);
    }
    int anzahl(enumListendruckFortschritt m) const
    {
        return int(std::count_if(berichte.begin(), berichte.end(),
                                 [m](const auto &b) { return b.first == m; }));
    }
    // The printed rows: texts that begin a row ("Zeile n" in the second column).
    QStringList zeilenTexte() const
    {
        // Works for lists of two columns; with more columns the cells read "c2 n" and are looked
        // up with mit.
        QStringList l;
        for (const auto &t : aufnahme.texte)
            if (t.text.startsWith(QStringLiteral("Zeile ")))
                l << t.text;
        return l;
    }

    Aufnahme aufnahme;
    // Holds a reference to aufnahme, which is therefore declared before it.
    AufnahmeGeraet geraet{aufnahme};
    std::unique_ptr<Liste> liste;
    std::unique_ptr<NummerBereich> zd;
    std::vector<std::pair<enumListendruckFortschritt, QString>> berichte;
};

TEST_F(ListenDruck, ThousandRowsToPdfHeaderOnEveryPageRangeLineOnTheFirst)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext fehlt";
    Liste &l = baue(1000, 2, eInternSelectNone, eTreiberSQLite);
    // Makes sure the SQLite table is really served by the DB grid, since most of the other tests
    // go through the string grid.
    ASSERT_EQ(l.brow->getBrowTyp(), eBrowTypDBGrid);
    // Without the recorder the service prints by its own means, here into the PDF file set below.
    oPrintSS().drucker.setGeraet(nullptr);
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("liste.pdf"));
    oPrintSS().drucker.setPdfDatei(pdf);
    // VStr and BStr are the texts for the range line, Vlong and BLong the numbers compared. The
    // range 1 to 1000 covers the whole list, so the line appears although no row is left out.
    zd->VBTyp = eVonBisLong;
    zd->FrageName = QStringLiteral("Nummern");
    zd->VStr = QStringLiteral("1");
    zd->BStr = QStringLiteral("1000");
    zd->Vlong = 1;
    zd->BLong = 1000;
    const bool ok = drucke();
    // Reset before the result is checked: a failed ASSERT leaves the test at once and would leave
    // the file set in the shared service.
    oPrintSS().drucker.setPdfDatei(QString());
    ASSERT_TRUE(ok);
    EXPECT_EQ(anzahl(eListendruckFProgress2), 1000);

    // pdftotext closes each page with a form feed, so the empty part after the last one is
    // dropped.
    const QStringList seiten = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GT(seiten.size(), 10);
    int zeilen = 0;
    for (int s = 0; s < seiten.size(); ++s) {
        SCOPED_TRACE(s + 1);
        // The text extraction may turn the gap before the call into one or two blanks; both are
        // accepted.
        EXPECT_TRUE(seiten[s].contains(QStringLiteral("Eingabeliste (DL1ABC)")) ||
                    seiten[s].contains(QStringLiteral("Eingabeliste  (DL1ABC)")));
        EXPECT_TRUE(seiten[s].contains(QStringLiteral("Seite :%1").arg(s + 1)));
        EXPECT_EQ(seiten[s].contains(QStringLiteral("Nummern")), s == 0);
        EXPECT_TRUE(seiten[s].contains(QStringLiteral("Text")));
        zeilen += int(seiten[s].count(QStringLiteral("Zeile ")));
    }
    EXPECT_TRUE(seiten[0].contains(QStringLiteral("Nummern  1-1000")) ||
                seiten[0].contains(QStringLiteral("Nummern 1-1000")));
    // A row lost or printed twice at a page change would alter this sum.
    EXPECT_EQ(zeilen, 1000);
    EXPECT_TRUE(seiten.last().contains(QStringLiteral("Zeile 1000")));
}

TEST_F(ListenDruck, ColumnsBeyondTheLimitAreLeftOutAndZeroWidthsGetTheDefault)
{
    Liste &l = baue(3, 60);
    ASSERT_EQ(l.brow->getBrowTyp(), eBrowTypStringgrid);
    ASSERT_EQ(l.brow->GridColCount(), 60);
    // A width of 0 makes the print fall back to its default, which gives the positions below round
    // numbers to check.
    for (int c = 0; c < 60; ++c)
        l.sg->grid->setColumnWidth(c, 0);
    ASSERT_EQ(l.brow->GridColWidths(30, false, false), 0);
    ASSERT_TRUE(drucke(true));
    EXPECT_EQ(aufnahme.beendet, 1);
    // Column 52 is the last one printed, and 53 to 60 are dropped. Title and cell are checked
    // apart because both have to stop at the same column.
    EXPECT_EQ(aufnahme.mit(QStringLiteral("T52")).size(), 1u);
    EXPECT_TRUE(aufnahme.mit(QStringLiteral("T53")).empty());
    EXPECT_EQ(aufnahme.mit(QStringLiteral("c52 3")).size(), 1u);
    EXPECT_TRUE(aufnahme.mit(QStringLiteral("c53 3")).empty());

    // Every column 200 wide with a gap of 10: column i starts at (i-1)*210 inside the margin.
    const double links = oPrintSS().getLRandPix();
    for (int c : {2, 30, 52}) {
        const auto t = aufnahme.mit(QStringLiteral("c%1 2").arg(c));
        ASSERT_EQ(t.size(), 1u) << c;
        // Column 30 starts 29 * 210 = 6090 pixels right of the margin, far outside the 2480 pixels
        // of the page. The recorder still keeps it, so the rule can be checked up to the limit.
        EXPECT_NEAR(t[0].pos.x(), links + (c - 1) * 210, 1.0) << c;
    }
    // Vertical lines in the middle of each gap, 52 per printed line (titles and three rows).
    std::vector<double> xs;
    for (const auto &li : aufnahme.linien)
        if (li.l.x1() == li.l.x2())
            xs.push_back(li.l.x1());
    // Four printed lines with 52 strokes each make 208, so a stroke also follows the last column.
    ASSERT_EQ(xs.size(), 4u * 52);
    // Column 1 ends at 200 and column 2 starts at 210, so the middle of the gap is 205. For column
    // 52 it is 52 * 210 - 5 = 10915. Index 51 is the last stroke of the title line, as strokes are
    // recorded from left to right.
    EXPECT_NEAR(xs[0], links + 205, 0.5);
    EXPECT_NEAR(xs[51], links + 52 * 210 - 5, 0.5);
}

TEST_F(ListenDruck, EmptyTitlesAndCellsLeaveTheirSpaceAndKeepTheNextColumnInPlace)
{
    Liste &l = baue(2, 3);
    // Replaced after the list is built; the print asks the handler again for its rows. The number
    // stands in column 3 alone, so the text "2" can be found exactly once.
    l.brow->OnBuildRow = [&l](RowRec &RR) {
        RR.Row = QStringLiteral(";leer davor;") + QString::number(autoreVon(l.tab));
    };
    l.brow->SetHeaderFooter(QStringLiteral("Nr;;T3"), QString(), TCol2key{}, TbrFormat{},
                            QString());
    ASSERT_TRUE(drucke());
    EXPECT_TRUE(aufnahme.mit(QStringLiteral("T2")).empty());
    const auto t3 = aufnahme.mit(QStringLiteral("T3"));
    const auto leer = aufnahme.mit(QStringLiteral("leer davor"));
    const auto zwei = aufnahme.mit(QStringLiteral("2"));
    ASSERT_EQ(t3.size(), 1u);
    ASSERT_EQ(leer.size(), 2u);
    ASSERT_EQ(zwei.size(), 1u);
    // The value of column 3 stands under its title; column 2 keeps its place after an empty
    // first cell.
    EXPECT_DOUBLE_EQ(zwei[0].pos.x(), t3[0].pos.x());
    // Had the empty first cell been dropped with its space, this text would start at the margin.
    EXPECT_GT(leer[0].pos.x(), oPrintSS().getLRandPix());
}

TEST_F(ListenDruck, StopEndsAtTheFirstRecordPastTheBoundSkipVisitsAll)
{
    struct Fall
    {
        enumVonBis typ;
        // true ends the walk at the first record beyond the upper bound, false goes on to the end
        // of the list.
        bool bisAbbruch;
        int von, bis;
        // With 5 to 8 and a stop, rows 1 to 4 are skipped, 5 to 8 printed, and row 9 ends the walk
        // without a report: 4 and 4. Without a stop, rows 9 to 30 are skipped as well: 4 + 22 =
        // 26. With 20 to 10 and a stop, rows 1 to 10 lie below the start and row 11 ends the walk.
        int gedruckt, uebersprungen;
    } faelle[] = {
        // from above to: nothing prints
        {eVonBisDate, true, 20, 10, 0, 10},
        {eVonBisDate, false, 20, 10, 0, 30},
        {eVonBisLong, true, 20, 10, 0, 10},
        {eVonBisLong, false, 20, 10, 0, 30},
        // a range inside the list
        {eVonBisLong, true, 5, 8, 4, 4},
        {eVonBisLong, false, 5, 8, 4, 26},
        {eVonBisDate, false, 5, 8, 4, 26},
        // texts compare trimmed, by character code
        {eVonBisString, true, 5, 8, 4, 4},
        {eVonBisString, false, 20, 10, 0, 30},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(testing::Message()
                     << int(f.typ) << " " << f.bisAbbruch << " " << f.von << "-" << f.bis);
        // A new list also brings a new zd, so no bound from the case before stays set.
        baue(30);
        // Assigning an empty recording keeps the object in place, and the device's reference to it
        // stays valid.
        aufnahme = Aufnahme();
        zd->VBTyp = f.typ;
        zd->BisAbbruch = f.bisAbbruch;
        if (f.typ == eVonBisDate) {
            zd->VDate = tagVon(f.von);
            zd->BDate = tagVon(f.bis);
        } else if (f.typ == eVonBisString) {
            // The blanks sit on different sides than in getRefString: "005 " here against " 005 "
            // there. Only trimmed texts are equal.
            zd->VStr = QStringLiteral("%1 ").arg(f.von, 3, 10, QLatin1Char('0'));
            zd->BStr = QStringLiteral(" %1").arg(f.bis, 3, 10, QLatin1Char('0'));
        } else {
            zd->Vlong = f.von;
            zd->BLong = f.bis;
        }
        ASSERT_TRUE(drucke());
        EXPECT_EQ(anzahl(eListendruckFProgress2), f.gedruckt);
        EXPECT_EQ(anzahl(eListendruckFProgress1), f.uebersprungen);
        EXPECT_EQ(zeilenTexte().size(), f.gedruckt);
        // first() must not be called on an empty list, as in the cases that print nothing.
        if (f.gedruckt) {
            EXPECT_EQ(zeilenTexte().first(), QStringLiteral("Zeile %1").arg(f.von));
        }
    }
}

TEST_F(ListenDruck, TheWalkJumpsToTheFromValueAndEndsAboveTheUpperKey)
{
    Liste &l = baue(12);
    // The jump and the upper key both depend on the order of the rows, so the panel is switched to
    // the key that begins with the row number.
    l.brow->SetKeyNr(2); // row number, then position
    ASSERT_EQ(l.brow->GetCurrentKeyNr(), 2);
    zd->VBTyp = eVonBisLong;
    zd->VonSprung = true;
    zd->Vlong = 5;
    // The upper end is given as a key for row 7 and not through BLong. Row 8 lies above it and
    // ends the walk.
    zd->HKey = oStrings().link2KeyStr(7, true);
    ASSERT_TRUE(drucke());
    EXPECT_EQ(zeilenTexte(), QStringList({QStringLiteral("Zeile 5"), QStringLiteral("Zeile 6"),
                                          QStringLiteral("Zeile 7")}));
    // Stepping over rows 1 to 4 would have given four skip reports; none shows that the walk began
    // at row 5.
    EXPECT_EQ(anzahl(eListendruckFProgress1), 0);
}

TEST_F(ListenDruck, OnlyTheMarkedRowsPrintAndRangesAreIgnored)
{
    Liste &l = baue(12, 2, eInternSelectIntern);
    QStringList erwartet;
    for (int r : {2, 5, 9}) {
        // Marks go by the Ref of the displayed line. The expected text is taken from the same
        // line, so the test does not depend on which row number stands at index 2.
        l.brow->Browinternselect->markiere_FindRef(l.brow->PBrowser->Zeile(r).Ref, 1);
        erwartet << l.brow->PBrowser->Zeile(r).Row.section(QLatin1Char(';'), 1);
    }
    // The Init in baue ran before the marks were set; this one finds them and turns MitSelect on.
    zd->Init(l.brow, nullptr, &l.tab, QStringLiteral("Eingabeliste"));
    ASSERT_TRUE(zd->MitSelect);
    zd->VBTyp = eVonBisLong;
    zd->Vlong = 100; // would exclude every row
    ASSERT_TRUE(drucke());
    EXPECT_EQ(zeilenTexte(), erwartet);
    EXPECT_EQ(anzahl(eListendruckFProgress1), 0);
}

TEST_F(ListenDruck, ALayoutOtherThanDetailsShowsTheNoticeAndStartsNoJob)
{
    Liste &l = baue(5);
    l.brow->brLayout = ebrLayoutKurz;
    QString text;
    // The label with the notice is not known by name, so the texts of all labels are joined and
    // searched. Closing the form is what lets the print call return.
    ModalAnswer a([&](TqvForm &f) {
        for (auto *lab : f.findChildren<QLabel *>())
            text += lab->text() + QLatin1Char('|');
        f.close();
    });
    EXPECT_FALSE(drucke());
    EXPECT_EQ(a.calls, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Druck nur in der Detailansicht möglich")));
    // The notice comes before any work: neither a job nor a progress report was started.
    EXPECT_EQ(aufnahme.begonnen, 0);
    EXPECT_TRUE(berichte.empty());
}

TEST_F(ListenDruck, CancelEndsTheJobWithWhatWasPrintedAFaultAnswersFalse)
{
    baue(20);
    // A cancelled print still answers true and is ended in the normal way. Only a fault, as in the
    // second half, answers false.
    ASSERT_TRUE(drucke(false, 5));
    EXPECT_EQ(zeilenTexte().size(), 4);
    EXPECT_EQ(aufnahme.beendet, 1);
    EXPECT_EQ(berichte.back().first, eListendruckFEnd);

    aufnahme = Aufnahme();
    // The number is read only for a range of this type; without it the prepared fault would not be
    // reached.
    zd->VBTyp = eVonBisLong;
    zd->werfen = true;
    EXPECT_FALSE(drucke());
    EXPECT_EQ(aufnahme.begonnen, 1);
    // The fault strikes after the job has begun, and the job still has to be closed and the end
    // reported.
    EXPECT_EQ(aufnahme.beendet, 1);
    EXPECT_EQ(berichte.back().first, eListendruckFEnd);
}

TEST_F(ListenDruck, TheDialogShowsTheNoticeOrTheRangeAndPrintsOnItsButton)
{
    struct Fall
    {
        enumVonBis typ;
        bool marken;
        // Marks win over a range: the second case has a number range set and still shows the
        // notice for marked rows.
        const char *hinweis; // nullptr: the range fields show
    } faelle[] = {
        {eVonBisNone, false, "Druck der angezeigten Liste"},
        {eVonBisLong, true, "Druck der selektierten Einträge"},
        {eVonBisLong, false, nullptr},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(int(f.typ) * 10 + f.marken);
        Liste &l = baue(10, 2, f.marken ? eInternSelectIntern : eInternSelectNone);
        if (f.marken) {
            l.brow->Browinternselect->markiere_FindRef(l.brow->PBrowser->Zeile(3).Ref, 1);
            l.brow->Browinternselect->markiere_FindRef(l.brow->PBrowser->Zeile(4).Ref, 1);
            zd->Init(l.brow, nullptr, &l.tab, QStringLiteral("Eingabeliste"));
        }
        aufnahme = Aufnahme();
        zd->VBTyp = f.typ;
        zd->FrageName = QStringLiteral("Nummer");
        // Only the texts are set, not Vlong and BLong. The dialog shows them in its fields, and
        // rows 3 to 6 print, so the numbers come from the fields when the button is pressed.
        zd->VStr = QStringLiteral("3");
        zd->BStr = QStringLiteral("6");
        // Runs while the dialog is open. The cast is to a reference, so an unexpected form throws
        // instead of passing unnoticed.
        ModalAnswer a([&](TqvForm &form) {
            auto &d = dynamic_cast<TToolsListeDruckForm &>(form);
            EXPECT_EQ(d.lDruckBereich->text(), QStringLiteral("Auswahlbereich : Nummer"));
            EXPECT_FALSE(d.dVon->isVisibleTo(&d));
            EXPECT_EQ(d.eVon->isVisibleTo(&d), f.hinweis == nullptr);
            EXPECT_EQ(d.lalle->isVisibleTo(&d), f.hinweis != nullptr);
            if (f.hinweis)
                EXPECT_EQ(d.lalle->text(), QString::fromUtf8(f.hinweis));
            else
                EXPECT_EQ(d.eVon->text(), QStringLiteral("3"));
            d.cSenkrecht->setChecked(true);
            d.btnDrucken->click();
        });
        oToolsFkt().DoListeDruck(7, zd.get());
        EXPECT_EQ(a.calls, 1);
        EXPECT_FALSE(a.leftOpen);
        // Two marked rows, the full list of ten, or rows 3 to 6, depending on the case.
        EXPECT_EQ(zeilenTexte().size(), f.marken ? 2 : f.hinweis ? 10 : 4);
        EXPECT_FALSE(aufnahme.linien.empty());
        // The range line only when the range fields were shown.
        EXPECT_EQ(aufnahme.mit(QStringLiteral("Auswahlbereich : Nummer  3-6")).size(),
                  f.hinweis ? 0u : 1u);
    }
}

// With the PDF printer (no printer installed, no file set) the list print asks for the file
// and prints into it; a cancelled file question prints nothing and blames nobody.
TEST_F(ListenDruck, ThePdfPrinterAsksForTheFileFirst)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext fehlt";
    oPrintSS().drucker.setGeraet(nullptr);
    // Asked after the recorder is removed, since the answer is meant to describe the service's own
    // printer.
    if (!oPrintSS().drucker.brauchtPdfDatei())
        GTEST_SKIP() << "a printer is installed";
    for (const bool benannt : {false, true}) {
        SCOPED_TRACE(benannt ? "file named" : "cancelled");
        baue(5);
        // The two runs use different names, so a file from one cannot be taken for the result of
        // the other.
        const QString pdf =
            QDir(dir.path())
                .filePath(benannt ? QStringLiteral("l.pdf") : QStringLiteral("nicht.pdf"));
        int gefragt = 0;
        FileShellOperations::setFileChooser([&](FileChoice &c) {
            ++gefragt;
            // The name is filled in for the cancelled run too. That no file appears then shows
            // that the answer counts and not the name.
            c.fileName = pdf;
            return benannt;
        });
        zd->VBTyp = eVonBisNone;
        // A form other than the list dialog is closed at once, so that a stray message cannot
        // block the test; its class would then show up in a.classes.
        ModalAnswer a([&](TqvForm &form) {
            if (auto *d = dynamic_cast<TToolsListeDruckForm *>(&form))
                d->btnDrucken->click();
            else
                form.close();
        });
        oToolsFkt().DoListeDruck(7, zd.get());
        // Removed before the checks, because the chooser refers to local variables of this loop.
        FileShellOperations::setFileChooser({});
        EXPECT_EQ(gefragt, 1);
        EXPECT_EQ(a.classes, QStringList{QStringLiteral("TToolsListeDruckForm")});
        ASSERT_EQ(QFile::exists(pdf), benannt);
        if (benannt)
            EXPECT_EQ(pdfText(pdf).count(QStringLiteral("Zeile ")), 5);
        EXPECT_TRUE(oPrintSS().drucker.pdfDatei().isEmpty());
    }
}

TEST_F(ListenDruck, SettingsOpenThePrinterDialogAndCancelClosesWithoutPrinting)
{
    baue(5);
    // A margin that differs from the expected 10, so the check in the dialog proves that it was
    // set anew.
    oPrintSS().DruckLRand = qdlabel::Length::fromMm(40);
    bool druckDialog = false;
    // Called twice, one call inside the other: the list dialog comes first, and its settings
    // button opens the printer dialog, which is answered by the first branch. The click on cancel
    // runs only after that inner dialog has closed.
    ModalAnswer a([&](TqvForm &form) {
        if (auto *d = dynamic_cast<TToolsDruckDialogForm *>(&form)) {
            druckDialog = true;
            EXPECT_EQ(d->eLinks->value(), 10);
            EXPECT_EQ(d->eUnten->value(), 10);
            EXPECT_TRUE(d->btnSchrift->isEnabled());
            EXPECT_EQ(d->lSchrift->text(), QStringLiteral("Arial  9pt"));
            d->btnDrucken->click();
            return;
        }
        auto &l = dynamic_cast<TToolsListeDruckForm &>(form);
        l.btnEinstellungen->click();
        l.btnAbbrechen->click();
    });
    oToolsFkt().DoListeDruck(3, zd.get());
    EXPECT_EQ(a.calls, 2);
    EXPECT_TRUE(druckDialog);
    EXPECT_FALSE(a.leftOpen);
    EXPECT_DOUBLE_EQ(oPrintSS().DruckLRand.mm(), 10);
    EXPECT_EQ(oPrintSS().DruckFSize, 9);
    EXPECT_EQ(aufnahme.begonnen, 0);
}

TEST_F(ListenDruck, DateRangeFromTheDialogFieldsAndAnUnreadableBoundIsNoBound)
{
    baue(10);
    zd->VBTyp = eVonBisDate;
    zd->FrageName = QStringLiteral("Datum");
    // By tagVon the 4th to the 6th of January are rows 3 to 5, three rows. With "xx" there is no
    // lower bound, and up to the 3rd leaves rows 1 and 2. The last case prints all ten although zd
    // still comes from the case before, so its old bound must be gone.
    for (const auto &[von, bis, erwartet] :
         {std::tuple{QStringLiteral("04.01.2020"), QStringLiteral("06.01.2020"), 3},
          std::tuple{QStringLiteral("xx"), QStringLiteral("03.01.2020"), 2},
          std::tuple{QString(), QString(), 10}}) {
        SCOPED_TRACE(qPrintable(von + QLatin1Char('-') + bis));
        aufnahme = Aufnahme();
        // von and bis are names from a structured binding, which C++17 does not let a lambda
        // capture directly; the copies get round that.
        ModalAnswer a([&, von = von, bis = bis](TqvForm &form) {
            auto &d = dynamic_cast<TToolsListeDruckForm &>(form);
            EXPECT_TRUE(d.dVon->isVisibleTo(&d));
            EXPECT_FALSE(d.eVon->isVisibleTo(&d));
            d.dVon->setText(von);
            d.dBis->setText(bis);
            d.btnDrucken->click();
        });
        oToolsFkt().DoListeDruck(1, zd.get());
        EXPECT_EQ(zeilenTexte().size(), erwartet);
    }
}

// --- Printer and font dialog

class DruckDialog : public ::testing::Test
{
protected:
    // The dialog writes into the shared print service, so each test puts the page settings back
    // for the next one.
    void TearDown() override { oPrintSS().resetPageParam(true); }
};

TEST_F(DruckDialog, AZeroMarginKeepsTheServiceMarginGreyedAndTheFontLabelNamesTheStyle)
{
    oPrintSS().DruckURand = qdlabel::Length::fromMm(33); // the facade resets it to 20 first
    ModalAnswer a([](TqvForm &form) {
        auto &d = dynamic_cast<TToolsDruckDialogForm &>(form);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Druckabfrage"));
        EXPECT_TRUE(d.eLinks->isEnabled());
        EXPECT_EQ(d.eLinks->value(), 10);
        EXPECT_FALSE(d.eUnten->isEnabled());
        EXPECT_FALSE(d.lUnten->isEnabled());
        EXPECT_EQ(d.eUnten->value(), 20);
        // afsize 0: the font controls stay greyed, the label still shows the font.
        EXPECT_FALSE(d.btnSchrift->isEnabled());
        EXPECT_EQ(d.lSchrift->text(), QStringLiteral("Arial  10pt fett kursiv"));
        // Changed inside the dialog to show that the field, and not the argument 10, ends up in
        // the service. The right margin is left alone and stays at 10.
        d.eLinks->setValue(15);
        d.btnDrucken->click();
    });
    // The 0 among the margins stands for the bottom one: its field is greyed and keeps the 20 of
    // the service.
    EXPECT_TRUE(
        oToolsFkt().DoDruckDialog(1, 10, 10, 10, 0, false, QString(), 0, 0, fsBold | fsItalic));
    EXPECT_EQ(a.calls, 1);
    EXPECT_DOUBLE_EQ(oPrintSS().DruckLRand.mm(), 15);
    EXPECT_DOUBLE_EQ(oPrintSS().DruckRRand.mm(), 10);
    EXPECT_DOUBLE_EQ(oPrintSS().DruckURand.mm(), 20);
    EXPECT_EQ(oPrintSS().DruckFColor, QColor(Qt::black)); // afcolor 0 keeps the colour
    EXPECT_TRUE(oPrintSS().drucker.font.bold());
    EXPECT_TRUE(oPrintSS().drucker.font.italic());
}

TEST_F(DruckDialog, FontSizeAndColourComeFromTheArgumentsCancelAnswersFalse)
{
    ModalAnswer a([](TqvForm &form) {
        auto &d = dynamic_cast<TToolsDruckDialogForm &>(form);
        EXPECT_TRUE(d.btnSchrift->isEnabled());
        EXPECT_EQ(d.lSchrift->text(), QStringLiteral("Courier New  9pt"));
        d.btnAbbrechen->click();
    });
    EXPECT_FALSE(oToolsFkt().DoDruckDialog(1, 10, 10, 10, 10, false, QStringLiteral("Courier New"),
                                           9, 0x0000FF, 0));
    // Red sits in the low byte of the colour argument, so 0x0000FF is pure red. Colour and size
    // are set before the dialog opens, and cancelling does not take them back.
    EXPECT_EQ(oPrintSS().DruckFColor, QColor(255, 0, 0));
    EXPECT_EQ(oPrintSS().DruckFSize, 9);
}

TEST_F(DruckDialog, APrinterSetToLandscapeSetsLandscapeAndTheFolderStays)
{
    const QString vorher = QDir::currentPath();
    auto s = qdtools::SystemDruckerDialog().scoped([] {
        QDir::setCurrent(QDir::tempPath());
        oPrintSS().setAktPrinterHochQuer(false);
        return true;
    });
    ModalAnswer a([](TqvForm &form) {
        auto &d = dynamic_cast<TToolsDruckDialogForm &>(form);
        d.btnDrucker->click();
        EXPECT_TRUE(d.btnDrucken->isEnabled());
        d.btnDrucken->click();
    });
    EXPECT_TRUE(oToolsFkt().DoDruckDialog(1, 10, 10, 10, 10, false, QString(), 9, 0, 0));
    EXPECT_TRUE(oPrintSS().DruckQuer);
    EXPECT_EQ(QDir::currentPath(), vorher);
    // The printer's orientation was changed in the shared service, so it is set back to upright by
    // hand.
    oPrintSS().setAktPrinterHochQuer(true);
}

TEST_F(DruckDialog, TheFontDialogSetsTheServiceFontAndACancelledOneChangesNothing)
{
    for (bool bestaetigt : {false, true}) {
        SCOPED_TRACE(bestaetigt);
        QString label;
        // The click on the font button opens the second dialog, and this handler is entered again
        // for it. The label is read after that call has returned, when the font is already
        // decided.
        ModalAnswer a([&](TqvForm &form) {
            if (auto *d = dynamic_cast<TToolsDruckDialogForm *>(&form)) {
                d->btnSchrift->click();
                label = d->lSchrift->text();
                d->btnDrucken->click();
                return;
            }
            auto &s = dynamic_cast<TSchriftDialogForm &>(form);
            TSchriftDialogRec r;
            // The record is filled from the form first, so only size and style change and the font
            // name stays. The style is replaced and not added to: bold gives way to italic, and
            // the label loses "fett".
            s.DatenAusForm(r);
            r.fontsize = 14;
            r.fontstyle = fsItalic;
            s.DatenInForm(r);
            (bestaetigt ? s.BitBtnOK : s.BitBtnAbbrechen)->click();
        });
        EXPECT_TRUE(oToolsFkt().DoDruckDialog(1, 10, 10, 10, 10, false, QStringLiteral("Arial"), 9,
                                              0, fsBold));
        EXPECT_EQ(a.calls, 2);
        EXPECT_EQ(label, bestaetigt ? QStringLiteral("Arial  14pt kursiv")
                                    : QStringLiteral("Arial  9pt fett"));
        // After a cancel the values passed to DoDruckDialog still hold, though the font form had
        // already been filled with the new ones.
        EXPECT_EQ(oPrintSS().DruckFStyle, bestaetigt ? fsItalic : fsBold);
        EXPECT_EQ(oPrintSS().DruckFSize, bestaetigt ? 14 : 9);
    }
}

} // namespace listedruck_test
