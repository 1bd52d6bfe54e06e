// The painted QSO list of the newer layout: width table, cell texts, bold columns and row
// colours.
#include "browse/qvBrow.h"
#include "browse/qvBrowDBListe.h"
#include "lists/DatenQSOBrowCtrl.h"
#include "lists/DatenQSOBrowListe.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "projects/FelderLogStatTypen.h"
#include "qso/dbqso_fixture.h"
#include "ui/Grafik.h"

#include "browse/DatenFenster.h"

#include <QImage>
#include <cstring>
#include <vector>

namespace qsobrowliste_test {

using namespace qdtest;

namespace {

// Runs the QSO list against a real project table and prefix data: searching, painting, column
// widths, cell texts, bold type, colours and column moves. The base fixture supplies the project,
// and the prefix data is started after it and stopped before it, in reverse order. Tests of the
// pure width, bold and value field tables need no fixture and run on plain case lists. The search
// tests build on a further fixture that adds contacts and a wired browse panel.
class ListeTest : public QSOTabelleTest
{
protected:
    void SetUp() override
    {
        QSOTabelleTest::SetUp();
        qdprefix::startDatPrefix();
        qdprefix::startPrefix();
    }
    void TearDown() override
    {
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        QSOTabelleTest::TearDown();
    }
};

// A logbook whose stored order differs from the call order, with one call on several dates,
// under a browse panel wired to the controller as the list screen does.
class SucheTest : public ListeTest
{
protected:
    // Stores six contacts first, then builds panel, table and controller, connects the callbacks
    // and only then calls reinit, so that the list is set up with its callbacks already in place.
    // A failed ASSERT here ends SetUp, and the test body does not run.
    void SetUp() override
    {
        ListeTest::SetUp();
        const struct
        {
            const char *call, *datum, *mode, *band;
        } qsos[] = {
            {"OE3XYZ", "01.03.2021", "CW", "20m"}, {"DL1ABC", "05.06.2022", "SSB", "40m"},
            {"DK2XY", "01.03.2021", "CW", "20m"},  {"DL1ABC", "01.03.2021", "CW", "20m"},
            {"EA7/OK", "12.12.2020", "FM", "2m"},  {"DL1ABC", "07.07.2023", "FT8", "20m"},
        };
        for (const auto &x : qsos) {
            // A new record object for each contact, cleared before its fields are set, so nothing
            // carries over from the contact before.
            TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
            q.Clear();
            q.LbSet(1, QString::fromLatin1(x.datum));
            q.LbSet(44, QStringLiteral("12:34:00"));
            q.LbSet(2, QString::fromLatin1(x.call));
            q.LbSet(16, QString::fromLatin1(x.mode));
            q.LbSet(17, QString::fromLatin1(x.band));
            q.LbSet(19, QStringLiteral("Hans"));
            ASSERT_TRUE(q.Add(eDBAddStd, true));
        }
        form.resize(900, 600);
        b = new TqvBrow(&form);
        b->setGeometry(0, 0, 900, 600);
        tab = std::make_unique<TdbQSO>(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        c = std::make_unique<TDatenQSOBrowCtrl>(33, b, false, projekt.get(), nullptr, &form);
        // The callbacks capture this bare pointer by value. It is valid only as long as c holds
        // the controller, that is until TearDown.
        TDatenQSOBrowCtrl *cc = c.get();
        b->OnBuildRow = [cc](RowRec &r) { cc->DoBrowBuildRow(r); };
        b->OnSetHeaderFooter = [cc] { cc->DoBrowSetHeaderFooter(); };
        b->OnInitSortList = [cc] { cc->DoBrowInitSortList(); };
        b->OnSortList2Key = [cc](int i, TBrowKeyStr &l, TBrowKeyStr &h) {
            return cc->DoBrowSortList2Key(i, l, h);
        };
        b->OnSuchFeld2KeyStr = [cc] { return cc->DoBrowSuchFeld2KeyStr(); };
        b->OnCalcFields = [cc](TDatenFenster &d) { cc->DoBrowCalcFields(d); };
        b->OnDrawDBListePanel = [cc](QWidget *g, int i) { cc->BrowOnDrawDBListePanel(g, i); };
        form.show();
        // Takes the same id, 33, that the controller was built with, and the table that the
        // fixture keeps alive in tab.
        QString cap, anz;
        c->reinit(33, cap, anz, eLbLog, eShowLog2, false, false, projekt.get(), tab.get(), true, 0,
                  QString(), QString());
    }
    // The controller goes before the table it was given in reinit, and both go before the base
    // fixture ends the project they were opened on.
    void TearDown() override
    {
        c.reset();
        tab.reset();
        ListeTest::TearDown();
    }

    // The calls of the rows the data window holds, in its order.
    QStringList calls(TDatenFenster &f)
    {
        QStringList r;
        // The comma runs the move first and tests for the end after it, so an empty window gives
        // an empty list.
        for (bool ok = (f.First(), !f.Eof()); ok; ok = (f.Next(), !f.Eof())) {
            // The window supplies only the row id here, and the call is read from the logbook
            // through a record of its own. A row that cannot be reloaded is left out, which shows
            // up as a missing call in the comparison.
            TdbQSO q(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
            if (q.reloadRef(int(f.RowID())))
                r << q.LbGet(2);
        }
        return r;
    }

    // Members are destroyed from the bottom up, so the form, parent of the panel b, outlives the
    // table and the controller.
    TqvForm form;
    TqvBrow *b = nullptr;
    std::unique_ptr<TdbQSO> tab;
    std::unique_ptr<TDatenQSOBrowCtrl> c;
};

} // namespace

TEST_F(SucheTest, SearchWordsAreBoundNeverSplicedIntoTheFilter)
{
    // The apostrophe would end a quoted SQL text if the word stood in the filter itself. The
    // filter may therefore hold placeholders only, while the words travel beside it in upper case.
    const TDatenQSOBrowCtrl::TSuchFilter f = c->SuchFilter(QStringLiteral("O'Brien DL1ABC"));
    ASSERT_FALSE(f.filter.isEmpty());
    EXPECT_FALSE(f.filter.contains(QStringLiteral("BRIEN"), Qt::CaseInsensitive))
        << f.filter.toStdString();
    EXPECT_FALSE(f.filter.contains(QStringLiteral("DL1ABC"))) << f.filter.toStdString();
    QStringList werte;
    for (const auto &p : f.parameter) {
        // Each pair is a name and its value, and the name must occur in the filter with a colon in
        // front, or the value would be bound to nothing.
        EXPECT_TRUE(f.filter.contains(QLatin1Char(':') + p.first)) << p.first.toStdString();
        werte << p.second;
    }
    EXPECT_TRUE(werte.contains(QStringLiteral("O'BRIEN")))
        << werte.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(werte.contains(QStringLiteral("DL1ABC")))
        << werte.join(QLatin1Char('|')).toStdString();
    // Words of one character count for nothing; "PHONE" brings its sister modes.
    EXPECT_EQ(TDatenQSOBrowCtrl::SuchWorte(QStringLiteral("a PHONE")),
              (QStringList{"PHONE", "SSB", "USB", "VOICE"}));
}

TEST_F(SucheTest, SearchPanelTextFiltersTheListByCallDateModeAndBand)
{
    // Words narrow each other: "DL1ABC" finds three contacts, and "DL1ABC 2021" leaves the one of
    // 01.03.2021. "EA7" finds a call by its beginning, a word in small letters finds the same as
    // in capitals, and an empty text brings back all six.
    const struct
    {
        const char *text;
        std::vector<const char *> calls; // sorted by call
    } faelle[] = {
        {"DL1ABC", {"DL1ABC", "DL1ABC", "DL1ABC"}},
        {"DL1ABC 2021", {"DL1ABC"}},
        {"dl1abc 05.06.2022", {"DL1ABC"}},
        {"CW 2021", {"DK2XY", "DL1ABC", "OE3XYZ"}},
        {"DL1ABC SSB", {"DL1ABC"}},
        {"EA7", {"EA7/OK"}},
        {"O'Brien", {}},
        {"", {"DK2XY", "DL1ABC", "DL1ABC", "DL1ABC", "EA7/OK", "OE3XYZ"}},
    };
    // The list's own key (date) orders otherwise than the logbook stores.
    ASSERT_GT(b->GetCurrentKeyNr(), 0);
    for (const auto &f : faelle) {
        c->DoSuchPanelSuche(QString::fromLatin1(f.text), false);
        TDatenFenster *d = b->GetDataSet();
        ASSERT_NE(d, nullptr);
        QStringList soll;
        for (const char *x : f.calls)
            soll << QString::fromLatin1(x);
        QStringList ist = calls(*d);
        // Sorting takes the list's own order out of the comparison but keeps duplicates, so the
        // three DL1ABC rows must all be there.
        ist.sort();
        EXPECT_EQ(ist, soll) << f.text << " / " << b->GetFDFilter().toStdString();
    }
}

TEST_F(SucheTest, PaintedListPaintsOneRowPerPanelWithItsCells)
{
    // The layout is set before the engine is fetched, since the cast must find the engine that
    // belongs to the painted list.
    b->SetbrLayout(ebrLayoutListe1);
    auto *liste = dynamic_cast<TqvBrowDBListeCtrl *>(b->BrowDBListeCtrl.get());
    ASSERT_NE(liste, nullptr);
    if (!liste->GetDataSet())
        liste->InitDataSource(true);
    TqvPaintDBCtrlGrid *grid = liste->Grid();
    ASSERT_NE(grid, nullptr);
    // A fixed size of 300 pixels with items 30 high gives room for more than the four panels
    // needed: three found rows and one empty.
    grid->setGeometry(0, 0, 880, 300);
    grid->show();
    liste->AktListeItemHeight = 30;
    liste->ResizeBrow();
    c->DoSuchPanelSuche(QStringLiteral("DL1ABC"), false);
    ASSERT_GE(grid->PanelCount(), 4);

    // Three rows of the search, each its own QSO; the fourth panel stays empty.
    QList<int64_t> ids;
    // Only panels that get a row add their id. Three ids with three different values rule out one
    // row being shown several times.
    for (int i = 0; i < 4; ++i)
        if (liste->VorbereitungPaintPanel(i))
            ids << liste->PanelRowID(i);
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(QSet<int64_t>(ids.begin(), ids.end()).size(), 3);

    // Grabbing renders the grid into an image without reading the screen. The picture is saved
    // only if the environment variable names a directory.
    const QImage bild = grid->grab().toImage();
    if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
        bild.save(qEnvironmentVariable("QD_SCREENSHOT_DIR") + QStringLiteral("/qsoliste.png"));
    // The cells came from the row: the call column holds the searched call.
    const auto &felder = liste->DBListeFelder;
    // The descriptors keep the texts of a row prepared earlier. Which of the three rows that was
    // does not matter, because the search left only rows with this call.
    bool callDa = false;
    for (const TBrowDBListeFelderRec &f : felder)
        if (f.globcindex == 2)
            callDa = f.Wert == QStringLiteral("DL1ABC");
    EXPECT_TRUE(callDa);
    // A painted row has a background of its own and text on it; the empty panel has neither.
    const auto schrift = [&bild](const QRect &r) {
        const QRgb grund = bild.pixel(r.left() + 2, r.top() + 2);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (bild.pixel(x, y) != grund)
                    ++n;
        return n;
    };
    // Clipping to the image keeps the pixel reads within its bounds.
    const QRect r0 = grid->PanelRect(0).intersected(bild.rect());
    const QRect r1 = grid->PanelRect(1).intersected(bild.rect());
    const QRect r3 = grid->PanelRect(3).intersected(bild.rect());
    EXPECT_GT(schrift(r0), 100);
    EXPECT_GT(schrift(r1), 100);
    EXPECT_EQ(schrift(r3), 0);
    EXPECT_EQ(bild.pixel(r3.topLeft() + QPoint(2, 2)),
              grid->palette().color(QPalette::Window).rgb());
}

// The width can depend on the browse id as well as the column: column 2 has an optimum of 14 for
// id 33 but 12 for id 63, and column 6 has 6 against 8.
TEST(QSOListeGemalt, WidthTableByColumnAndBrowseId)
{
    // An optimum of 0, as for column 59, means that the table has none, and columns 14 and 57 have
    // no minimum either. An empty short name means that the table gives none.
    struct Fall
    {
        int g, id, d;
        int mi, op;
        bool rechts;
        const char *kurz;
    } faelle[] = {
        {1, 33, 3, 8, 10, false, ""},   {2, 33, 3, 6, 14, false, ""},
        {45, 20, 3, 6, 13, false, ""},  {2, 63, 3, 6, 12, false, ""},
        {6, 33, 3, 4, 6, false, "Loc"}, {6, 63, 3, 4, 8, false, "Loc"},
        {8, 33, 3, 2, 0, false, ""},    {13, 20, 3, 3, 7, false, ""},
        {17, 33, 3, 4, 6, true, ""},    {18, 33, 3, 6, 9, true, ""},
        {41, 63, 2, 5, 6, true, ""},    {19, 20, 3, 8, 10, false, ""},
        {29, 63, 3, 10, 10, false, ""}, {32, 33, 3, 3, 5, true, ""},
        {42, 20, 3, 4, 8, false, ""},   {53, 33, 3, 8, 14, true, ""},
        {79, 33, 3, 8, 14, true, ""},   {59, 33, 3, 6, 0, true, "Nr."},
        {62, 33, 3, 8, 14, false, ""},  {68, 33, 3, 5, 0, true, ""},
        {14, 33, 3, 0, 0, false, ""},   {57, 33, 3, 0, 0, false, ""},
    };
    for (const Fall &f : faelle) {
        const qdlists::ListeFeldBreite b = qdlists::listeFeldBreite(f.g, f.id, f.d);
        EXPECT_EQ(b.minimum, f.mi) << f.g << "/" << f.id;
        EXPECT_EQ(b.optimum, f.op) << f.g << "/" << f.id;
        EXPECT_EQ(b.rechts, f.rechts) << f.g << "/" << f.id;
        EXPECT_EQ(b.kurz, QString::fromLatin1(f.kurz)) << f.g << "/" << f.id;
    }
}

// The key lists field numbers separated by hyphens, and a number counts only as a whole: "6-36"
// makes 6 and 36 bold but not 3, and "12" does not match 2. With the call switch on, columns 2 and
// 45 are bold even with an empty key, while column 3 is not.
TEST(QSOListeGemalt, BoldForTheChosenKeyAndForCallsWhenSet)
{
    struct Fall
    {
        const char *key;
        int akt, g;
        bool callfett, fett;
    } faelle[] = {
        {"6-36", 6, 1, false, true}, {"6-36", 36, 1, false, true}, {"6-36", 3, 1, false, false},
        {"2", 2, 2, false, true},    {"12", 2, 1, false, false},   {"", 2, 1, false, false},
        {"", 1, 2, true, true},      {"", 1, 45, true, true},      {"", 1, 3, true, false},
        {"4", 1, 2, false, false},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(qdlists::listeFett(QString::fromLatin1(f.key), f.akt, f.g, f.callfett), f.fett)
            << f.key << " " << f.akt << " " << f.g;
}

// Some columns take their text from a field of their own, and the others fall back to the name
// passed in, here "FELD". The country switch matters for column 3, which gives "DXCC / Land" with
// it and the fallback without it, while column 19 keeps the fallback even with the switch on.
TEST(QSOListeGemalt, ValueFieldsByColumn)
{
    const struct
    {
        int g;
        bool landname;
        const char *feld;
    } faelle[] = {
        {18, false, "Freq1."}, {2, false, "Call."},     {6, false, "Locator."},
        {7, false, "DOK."},    {29, false, "Remarks."}, {41, false, "Freq2."},
        {59, false, "Nr."},    {69, false, "LDK."},     {3, true, "DXCC / Land"},
        {3, false, "FELD"},    {19, true, "FELD"},      {0, false, "FELD"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(qdlists::listeWertFeld(f.g, QStringLiteral("FELD"), f.landname),
                  QString::fromUtf8(f.feld))
            << f.g << " " << f.landname;
}

TEST_F(ListeTest, WidthsApplyOnceAndCellsGetTheComputedTexts)
{
    std::array<TBrowDBListeFelderRec, 100> felder{};
    const struct
    {
        int g;
        const char *name;
    } spalten[] = {{2, "CALL"}, {6, "LOC"}, {19, "NAME"}, {59, "NR"}, {29, "REMARKS"}};
    // The 99 is a marker that the width table does not contain for these columns, so it shows
    // afterwards whether an optimum was written.
    for (size_t i = 0; i < std::size(spalten); ++i) {
        felder[i].globcindex = spalten[i].g;
        felder[i].Feldname = QString::fromLatin1(spalten[i].name);
        felder[i].OptAnzeigeName = felder[i].Feldname;
        felder[i].optzeichen = 99;
    }
    TDatenQSOBrowCtrl::SetzeListeFeldBreiten(felder, 33);
    EXPECT_EQ(felder[0].minZeichen, 6);
    EXPECT_EQ(felder[0].optzeichen, 14);
    EXPECT_EQ(felder[1].MinAnzeigeName, QStringLiteral("Loc"));
    EXPECT_EQ(felder[3].OptAnzeigeName, QStringLiteral("Nr."));
    EXPECT_TRUE(felder[3].rechtsbuendig_);
    // No optimum in the table: the list's own stays.
    EXPECT_EQ(felder[3].optzeichen, 99);
    // Once set, a second pass changes nothing.
    felder[0].optzeichen = 20;
    // The table gives column 2 an optimum of 12 for id 63, so the 20 set by hand survives only
    // because the widths are already set.
    TDatenQSOBrowCtrl::SetzeListeFeldBreiten(felder, 63);
    EXPECT_EQ(felder[0].optzeichen, 20);

    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    TdbPrefix pref(ePrefix, eTreiberSQLite);
    q.Clear();
    q.LbSet(2, QStringLiteral("DL0XYZ"));
    q.LbSet(6, QStringLiteral("JO02AB"));
    q.LbSet(19, QStringLiteral("Hans"));
    q.LbSet(29, QStringLiteral("R0"));
    felder[10].Feldname = QStringLiteral("NAME");
    TDatenQSOBrowCtrl c(33, nullptr, false, projekt.get(), nullptr, nullptr);
    c.EndeOhneAufraeumen = true;
    c.FuelleListeWerte(felder, q, pref);
    // Digit zeros in call, locator and remarks come out as a slashed letter, so they cannot be
    // taken for the letter O: JO02AB becomes JOØ2AB.
    EXPECT_EQ(felder[0].Wert, QStringLiteral("DLØXYZ"));
    EXPECT_EQ(felder[1].Wert, QStringLiteral("JOØ2AB"));
    EXPECT_EQ(felder[2].Wert, QStringLiteral("Hans"));
    EXPECT_EQ(felder[4].Wert, QStringLiteral("RØ"));
    // A descriptor without a column gets no text.
    EXPECT_EQ(felder[10].Wert, QString());
}

TEST_F(ListeTest, LogbookListColoursOnlyForBrowseId39)
{
    // Reads the whole settings record, changes three fields and writes it back, so the other
    // settings stay as they are. Change then stores the project.
    TLogVorgabe LV;
    ASSERT_TRUE(projekt->getLogVorgabe_(LV));
    LV.LogListeColor1 = 0x00CCEEFF;
    LV.LogListeColor2 = 0x00CCEEFF;
    LV.GridMuster = 1;
    projekt->setLogVorgabe(LV);
    ASSERT_TRUE(projekt->Change(eDBChangeStd));

    TDatenQSOBrowCtrl c(33, nullptr, false, projekt.get(), nullptr, nullptr);
    c.EndeOhneAufraeumen = true;
    // The layout's own colours are the yardstick: id 33 must return them unchanged although the
    // logbook now has colours of its own.
    const DBListeFarben std = TDatenBrowCtrl::DBListeColors();
    EXPECT_EQ(c.ListeFarben(33).farben, std.farben);
    const DBListeFarben log = c.ListeFarben(39);
    // Plain rows take the logbook's colour; current and marked rows keep the layout's.
    EXPECT_NE(log.farben[0], std.farben[0]);
    for (size_t i = 8; i < 16; ++i)
        EXPECT_EQ(log.farben[i], std.farben[i]) << i;

    // Colour scheme 5: the plain rows take the scheme's night background from the settings.
    {
        // The settings object is shared, so the scheme is put back right after the call and before
        // the checks. The last check makes sure that the standard colours did not have the night
        // value already.
        const enumFarbschema alt = oSetups->Layout.FarbschemaIntern;
        oSetups->Layout.FarbschemaIntern = eFarbschemaNachtVX7;
        oSetups->Layout.HintergrundNacht_gc = 0x00332211;
        const DBListeFarben nacht = c.ListeFarben(33);
        oSetups->Layout.FarbschemaIntern = alt;
        EXPECT_EQ(nacht.farben[0], 0x00332211u);
        EXPECT_EQ(nacht.farben[4], 0x00332211u);
        EXPECT_NE(std.farben[0], 0x00332211u);
    }

    TqvForm form;
    auto *b = new TqvBrow(&form);
    // The engine is built on the panel and declared after the form, so it is destroyed before the
    // form takes the panel with it.
    auto engine = NeueDBListeEngine(*b);
    auto *liste = dynamic_cast<TqvBrowDBListeCtrl *>(engine.get());
    ASSERT_NE(liste, nullptr);
    c.SetzeListeFarben(*liste, 39);
    // Checks an entry from each end of the colour table, 0 for the plain row background and 15 for
    // the marked font, to show that the table reaches the fields it belongs to.
    EXPECT_EQ(liste->rectbrushcolorallg1, ToGrafik::ZuQColor(log.farben[0]));
    EXPECT_EQ(liste->fontcolormark, ToGrafik::ZuQColor(log.farben[15]));
}

TEST_F(ListeTest, MovingAColumnMovesItsWidthAndStoresTheRow)
{
    TLLogbuch LL;
    ASSERT_TRUE(projekt->getLL_(LL));
    // Each width tells its original place: index 0 holds 10 and index 51 holds 61, so any shift
    // can be read from the values.
    int16_t w[52];
    for (int i = 0; i < 52; ++i)
        w[i] = int16_t(10 + i);
    std::memcpy(reinterpret_cast<char *>(LL.LBSpalten_), w, sizeof w);
    projekt->setLL(LL);
    ASSERT_TRUE(projekt->Change(eDBChangeStd));

    // Looks the project up through a new object, so it sees what was stored and not what projekt
    // holds in memory. If the lookup fails, the array stays at zero and the comparisons below
    // fail.
    const auto gespeichert = [&] {
        TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
        std::array<int16_t, 52> r{};
        TLLogbuch L;
        if (p.FindeNr(projekt->autore()) && p.getLL_(L))
            std::memcpy(r.data(), reinterpret_cast<const char *>(L.LBSpalten_), sizeof w);
        return r;
    };
    TqvForm form;
    auto *b = new TqvBrow(&form);
    for (int id : {33, 39}) {
        b->BrowID = id;
        TDatenQSOBrowCtrl c(id, b, false, projekt.get(), nullptr, &form);
        c.EndeOhneAufraeumen = true;
        // Id 33 refuses the move, while id 39 carries it out with the same arguments.
        if (id == 33) {
            EXPECT_FALSE(c.SpalteVerschieben(1, 3));
            continue;
        }
        // Forward: 10 goes to place 3, 11 and 12 close the gap.
        EXPECT_TRUE(c.SpalteVerschieben(1, 3));
        std::array<int16_t, 52> r = gespeichert();
        EXPECT_EQ((std::vector<int16_t>(r.begin(), r.begin() + 4)),
                  (std::vector<int16_t>{11, 12, 10, 13}));
        // Back again.
        EXPECT_TRUE(c.SpalteVerschieben(3, 1));
        r = gespeichert();
        EXPECT_EQ((std::vector<int16_t>(r.begin(), r.begin() + 4)),
                  (std::vector<int16_t>{10, 11, 12, 13}));
        // A caption that is no column.
        EXPECT_FALSE(c.SpalteVerschieben(53, 2));
        // The last of the 52 widths, 10 + 51, has stayed in place through both moves and the
        // refused one.
        EXPECT_EQ(gespeichert()[51], 61);
    }
}

} // namespace qsobrowliste_test
