/*
 * Checks the way of the label catalogue from a semicolon-separated file into the stock table and
 * out again through lookups, lists and GetEtikKarteInfo. The first tests import small handwritten
 * files and compare the counters for new, changed and faulty lines with the rows that are really
 * stored, including when the database cannot grow. The last two build the catalogue from the
 * shipped file and test its geometry, first by rules that hold for each stock and then against
 * known measurements. File and table hold centimetres; the known measurements are in millimetres.
 */
#include "etikkarte_fixture.h"

#include "data/DatenUebernahme.h"
#include "data/dbBase_SqLite.h"
#include "data/sqlitedb.h"
#include "label/formats/EtikettenKatalog.h"
#include "platform/codepage.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

namespace Katalog_test {

using namespace qdtest;

namespace {

class KatalogTest : public EtikKarteTest
{
protected:
    TEtikettenImport importiere(const QByteArray &inhalt)
    {
        return TLabelEtikettenEingFkt().einlesenetikettenDatei(
            dir.writeFile(QStringLiteral("Etiketten_neu.csv"), inhalt));
    }
    // Counts the stored rows themselves, independent of the counters the import reports.
    int anzahl() const { return int(zeilen(datenDb(), QStringLiteral("VEMP1001")).size()); }
};

TEST_F(KatalogTest, LineOfTheCatalogueFileBecomesAStock)
{
    // The file names the labels down the sheet before those across it, here 8 and then 3, the
    // reverse of the stock() helper. After them come left and top margin, horizontal and vertical
    // pitch, sheet format, sheet width and sheet height.
    const auto r = importiere("Marke;Typ 1;7;3.5;8;3;0.5;1;7;3.6;2;21;29.7;0;0\r\n");
    EXPECT_EQ(r.neu, 1);
    EXPECT_TRUE(r.fehler.isEmpty());
    TdbEtikKarte t(eLabelEtiketten, eTreiberSQLite);
    ASSERT_TRUE(t.FindeGruppeName(QStringLiteral("Marke"), QStringLiteral("Typ 1")));
    EXPECT_DOUBLE_EQ(t.Breite(), 7);
    EXPECT_DOUBLE_EQ(t.Hoehe(), 3.5);
    EXPECT_EQ(t.AnzVert(), 8);
    EXPECT_EQ(t.AnzHoriz(), 3);
    EXPECT_DOUBLE_EQ(t.lRand(), 0.5);
    EXPECT_DOUBLE_EQ(t.oRand(), 1);
    EXPECT_DOUBLE_EQ(t.hAbstand(), 7);
    EXPECT_DOUBLE_EQ(t.vAbstand(), 3.6);
    EXPECT_EQ(t.FormatBlatt(), 2);
    EXPECT_DOUBLE_EQ(t.BlattHoehe(), 29.7);
    EXPECT_EQ(double(t.iRecEtiketten.BlattBreite), 0); // the table class keeps no sheet width
}

TEST_F(KatalogTest, TheThreeEncodingsGiveTheSameUmlauts)
{
    const QString zeile = QStringLiteral("Bürobedarf;Größe Ä 1;7;3;1;1;0;0;7;3;2\r\n");
    // These encoders write no byte order mark by default, so the marks are put in front by hand
    // below.
    QStringEncoder le(QStringConverter::Utf16LE), be(QStringConverter::Utf16BE);
    // Three files announce their encoding with a byte order mark. The last has none and must be
    // read in the ANSI code page.
    const QByteArray dateien[] = {
        QByteArray("\xEF\xBB\xBF") + zeile.toUtf8(),
        QByteArray("\xFF\xFE") + QByteArray(le(zeile)),
        QByteArray("\xFE\xFF") + QByteArray(be(zeile)),
        qdplatform::unicodeToAnsi(zeile),
    };
    for (const QByteArray &d : dateien) {
        SCOPED_TRACE(d.left(4).toHex().constData());
        // Without emptying the table, the second file would find the stock of the first and count
        // it as changed, not new.
        TdbEtikKarte(eLabelEtiketten, eTreiberSQLite).LeereTabelle(false);
        const auto r = importiere(d);
        EXPECT_EQ(r.neu, 1);
        TdbEtikKarte t(eLabelEtiketten, eTreiberSQLite);
        ASSERT_TRUE(t.FindeGruppeName(QStringLiteral("Bürobedarf"), QStringLiteral("Größe Ä 1")));
        EXPECT_EQ(t.Gruppe(), QStringLiteral("Bürobedarf"));
        EXPECT_EQ(t.Name(), QStringLiteral("Größe Ä 1"));
        // The record keeps the name in code page bytes, one for each umlaut. The "e" is written as
        // \x65 because a plain e after \xDF would be read as another hex digit.
        EXPECT_EQ(t.iRecEtiketten.Name.bytes(), QByteArray("Gr\xF6\xDF\x65 \xC4 1"));
    }
}

TEST_F(KatalogTest, ImportingAgainUpdatesTheStockInsteadOfAddingIt)
{
    importiere("Marke;Typ 1;7;3.5;8;3;0.5;1;7;3.6;2\nMarke;Typ 2;5;2;1;1;0;0;5;2;2\n");
    ASSERT_EQ(anzahl(), 2);
    // Group and name identify the stock. The width "7,5" with a decimal comma must be read as 7.5,
    // and "Typ 2", which this file does not mention, must stay.
    const auto r = importiere("Marke;Typ 1;7,5;3.5;8;3;0.5;1;7.5;3.6;2\n");
    EXPECT_EQ(r.neu, 0);
    EXPECT_EQ(r.geaendert, 1);
    EXPECT_EQ(anzahl(), 2);
    TdbEtikKarte t(eLabelEtiketten, eTreiberSQLite);
    ASSERT_TRUE(t.FindeGruppeName(QStringLiteral("Marke"), QStringLiteral("Typ 1")));
    EXPECT_DOUBLE_EQ(t.Breite(), 7.5);
    ASSERT_TRUE(t.FindeGruppeName(QStringLiteral("Marke"), QStringLiteral("Typ 2")));
    EXPECT_DOUBLE_EQ(t.Breite(), 5);
}

TEST_F(KatalogTest, MissingTrailingFieldsAreEmptyAndShortLinesAreListed)
{
    const auto r = importiere("Marke;Kurz;7;3;8;3;0.5;1;7;3.6;2\n"
                              "Marke;Typ 2;7\n"
                              "\n"
                              ";leere Gruppe;1;1;1;1;0;0;1;1;2\n"
                              "Marke;Falsch;sieben;3;8;3;0.5;1;7;3.6;2\n");
    EXPECT_EQ(r.neu, 1);
    ASSERT_EQ(r.fehler.size(), 2);
    EXPECT_TRUE(r.fehler[0].startsWith(QStringLiteral("Zeile 2:"))) << qPrintable(r.fehler[0]);
    EXPECT_TRUE(r.fehler[1].startsWith(QStringLiteral("Zeile 5:"))) << qPrintable(r.fehler[1]);
    EXPECT_EQ(anzahl(), 1);
    TdbEtikKarte t(eLabelEtiketten, eTreiberSQLite);
    ASSERT_TRUE(t.FindeGruppeName(QStringLiteral("Marke"), QStringLiteral("Kurz")));
    EXPECT_EQ(t.FormatBlatt(), 2);
    EXPECT_EQ(t.BlattHoehe(), 0);
    EXPECT_EQ(t.IDM(), 0);
    EXPECT_EQ(t.ADM(), 0);
}

// On a full disk the file's rows are not stored: the failed commit is reported once for the
// file and counted as no line, and the catalogue keeps what it held.
TEST_F(KatalogTest, AFullDiskReportsTheFileNotAnExtraLine)
{
    // This stock is the earlier content that has to survive the failed import.
    ASSERT_EQ(importiere("Marke;Alt;7;3;8;3;0.5;1;7;3.6;2\n").neu, 1);
    QByteArray inhalt;
    const int zahl = 2000;
    for (int i = 0; i < zahl; ++i)
        inhalt +=
            "Marke;Typ " + QByteArray::number(i) + QByteArray(60, 'x') + ";7;3;8;3;0.5;1;7;3.6;2\n";
    {
        TdbEtikKarte t(eLabelEtiketten, eTreiberSQLite);
        // SQLite keeps the page limit per connection, not in the file, so it can stop the import
        // only on the connection that the import itself writes through.
        qdsql::Connection *con = t.getDB()->SqLiteTreiber->getConnection();
        // Room for four pages beyond the present size, 16384 bytes at 4096 each. The 2000 names
        // alone bring 60 filler characters each, over 120000 bytes, so the import cannot fit.
        const int seiten = int(QFileInfo(datenDb()).size() / 4096) + 4;
        con->exec(QStringLiteral("PRAGMA max_page_count=%1").arg(seiten));
        const auto r = importiere(inhalt);
        // Lifts the limit again before the checks, so that later work on this connection can grow
        // the file.
        con->exec(QStringLiteral("PRAGMA max_page_count=1073741823"));
        // Lines that were accepted before the commit failed must not be left in the counter.
        EXPECT_EQ(r.neu, 0);
        // One message more than there are lines would mean that the failed commit was listed as a
        // line.
        EXPECT_LE(r.fehler.size(), zahl);
        for (const QString &z : r.fehler)
            EXPECT_TRUE(z.startsWith(QStringLiteral("Zeile "))) << qPrintable(z);
        EXPECT_TRUE(r.dateiFehler.contains(QStringLiteral("bleibt, wie er war")))
            << qPrintable(r.dateiFehler);
    }
    EXPECT_EQ(anzahl(), 1);
}

TEST_F(KatalogTest, ImportReadsTheFileOfTheWorkingFolderOnly)
{
    const QString alt = QDir::currentPath();
    // The working folder belongs to the whole process. The checks up to its restoration are
    // EXPECTs, so a failure still reaches the line that sets it back.
    QDir::setCurrent(dir.path());
    EXPECT_FALSE(TLabelEtikettenEingFkt().einlesenetiketten().dateiGefunden);
    dir.writeFile(QStringLiteral("Etiketten_neu.csv"), "Marke;A;1;1;1;1;0;0;1;1;2\n");
    EXPECT_EQ(TLabelEtikettenEingFkt().einlesenetiketten().neu, 1);
    QDir::setCurrent(alt);
    EXPECT_EQ(anzahl(), 1);
}

TEST_F(KatalogTest, StockAndCardListsGroupTheirEntries)
{
    // One maker spelt two ways: the table orders and finds groups without regard to case, so
    // the list keeps them in one group.
    importiere("Avery;Avery L7163;9.91;3.81;7;2;0.465;1.515;10.16;3.81;2\n"
               "Avery;Avery L7160;6.35;3.81;7;3;0.72;1.515;6.6;3.81;2\n"
               "APLI;APLI 01293;7;3.33;8;3;0;1.53;7;3.33;2\n"
               "Apli;Apli 1271;7;3;9;3;0;1.35;7;3;2\n"
               "APLI;APLI 1999;7;3;9;3;0;1.35;7;3;2\n"
               "Herma;Herma 4200;10.5;4.8;6;2;0;0;10.5;4.8;2\n");
    stock(eLabelEtikettenEig, "Eigene", "Mein Bogen", 5, 5);
    karte(eLabelKarten, "QSL", "QSL 1", 14, 9);

    QStringList l;
    oLabelEtikettenEingFkt = nullptr;
    TLabelEtikettenEingFkt f;
    f.ErstelleListeEtiketten(l, 1, false);
    // The heading takes the spelling of the first row in the group, "APLI". "Eigene" stands last
    // although it sorts before "Herma", because own stocks follow the catalogue.
    EXPECT_EQ(l, (QStringList{"G;APLI", "N;APLI 01293", "N;Apli 1271", "N;APLI 1999", "G;Avery",
                              "N;Avery L7160", "N;Avery L7163", "G;Herma", "N;Herma 4200",
                              "G;Eigene", "N;Mein Bogen"}));
    l.clear();
    f.ErstelleListeEtiketten(l, 1, true);
    EXPECT_EQ(l, (QStringList{"APLI", "Avery", "Herma", "Eigene"}));
    l.clear();
    f.ErstelleListeKarten(l, false);
    // The own group gets its heading even without a single own card.
    EXPECT_EQ(l, (QStringList{"G;QSL", "N;QSL 1", "G;Eigene"}));
}

// The catalogue shipped with the program, as the build puts it into the data database.
QString katalogDatei()
{
    // The fixture directory is a string literal from the build and is joined to the rest at
    // compile time.
    return QStringLiteral(QD_FIXTURES_DIR "/../../resources/labels/etiketten.csv");
}

TEST_F(KatalogTest, EveryShippedStockFitsItsPage)
{
    QFile f(katalogDatei());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList zeilen = qdlabel::katalogZeilen(f.readAll());
    // Guards the checks below: with an empty or cut file they would pass on few stocks or none.
    ASSERT_GT(zeilen.size(), 500);
    QString fehler;
    ASSERT_TRUE(qdlabel::erstelleEtikettenKatalog(katalogDatei(), fehler)) << qPrintable(fehler);
    // Equal numbers show that no line was dropped and that no two lines ended up in the same
    // stock.
    ASSERT_EQ(anzahl(), zeilen.size());
    // An update's shipped data is checked for just these tables and columns.
    const QStringList fehlt = qddata::lieferdatenFehlen(datenDb());
    EXPECT_TRUE(fehlt.filter(QStringLiteral("VEMP100")).isEmpty()) << qPrintable(fehlt.join(' '));

    constexpr double eps = 0.001; // cm: 0.01 mm
    int geprueft = 0;
    int drucker = 0;
    TdbEtikKarte t(eLabelEtiketten, eTreiberSQLite);
    for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true)) {
        const QString k = EtikKarteSchluessel(t.Gruppe(), t.Name());
        SCOPED_TRACE(qPrintable(k));
        TEtikKarteInfo i{};
        // Looks the stock up by its key, as a caller would, so i holds the geometry after
        // correction while t still holds the stored values.
        ASSERT_EQ(oLabelFkt->GetEtikKarteInfo(nullptr, i, k, {}, 0), kEtikKarteGefunden);
        // The stored record itself, before any correction, already obeys the rules.
        EXPECT_GE(t.hAbstand() + eps, t.Breite());
        EXPECT_GE(t.vAbstand() + eps, t.Hoehe());
        EXPECT_GT(t.Breite(), 0);
        EXPECT_GT(t.Hoehe(), 0);
        EXPECT_GE(t.AnzHoriz(), 1);
        EXPECT_GE(t.AnzVert(), 1);
        EXPECT_TRUE(t.FormatBlatt() == kBlattUSLetter || t.FormatBlatt() == kBlattA4 ||
                    t.FormatBlatt() == kBlattA5 || t.FormatBlatt() == kBlattEtikettendrucker);
        // A label-printer label is one label that is its whole sheet.
        if (t.FormatBlatt() == kBlattEtikettendrucker) {
            ++drucker;
            EXPECT_EQ(t.AnzHoriz(), 1);
            EXPECT_EQ(t.AnzVert(), 1);
            EXPECT_DOUBLE_EQ(i.BlattBreite, t.Breite());
            EXPECT_DOUBLE_EQ(i.BlattHoehe, t.Hoehe());
        }
        EXPECT_GE(i.lRand, 0);
        EXPECT_GE(i.oRand, 0);
        // The far edge of the last label is margin + (count - 1) x pitch + label size. For Avery
        // 5160 that is 0.47625 + 2 x 6.985 + 6.6675 = 21.11375 across, within the 21.59 of a
        // Letter sheet.
        EXPECT_LE(i.lRand + (i.AnzSpalten - 1) * i.HAbstand + i.Breite, i.BlattBreite + eps);
        EXPECT_LE(i.oRand + (i.AnzZeilen - 1) * i.VAbstand + i.Hoehe, i.BlattHoehe + eps);
        ++geprueft;
    }
    // Shows that the walk through the table reached each line of the file and did not end early.
    EXPECT_EQ(geprueft, zeilen.size());
    // Makes sure that the label printer branch above was really taken.
    EXPECT_GT(drucker, 20);

    TEtikKarteInfo qsl{};
    // The test stores no card itself; QSL 1 has to be there once the catalogue has been built.
    EXPECT_EQ(oLabelFkt->GetEtikKarteInfo(nullptr, qsl, {}, EtikKarteSchluessel("QSL", "QSL 1"), 0),
              kEtikKarteGefunden);
    EXPECT_DOUBLE_EQ(qsl.BlattBreite, 14);
    EXPECT_DOUBLE_EQ(qsl.BlattHoehe, 9);
}

// Five well-known sheets against their makers' data sheets (mm).
TEST_F(KatalogTest, WellKnownSheetsHaveTheirDataSheetMeasurements)
{
    QString fehler;
    ASSERT_TRUE(qdlabel::erstelleEtikettenKatalog(katalogDatei(), fehler)) << qPrintable(fehler);
    // All lengths here are in millimetres, and the columns come before the rows, unlike in the
    // catalogue file.
    struct Bogen
    {
        const char *gruppe, *name;
        uint8_t format;
        double breite, hoehe;
        int spalten, zeilen;
        double links, oben, hAbst, vAbst;
    };
    const Bogen boegen[] = {
        // Avery L7163: 14 per A4 sheet, 99.1 x 38.1.
        {"Avery", "Avery L7163", kBlattA4, 99.1, 38.1, 2, 7, 4.65, 15.15, 101.6, 38.1},
        // Avery L7160: 21 per A4 sheet, 63.5 x 38.1.
        {"Avery", "Avery L7160", kBlattA4, 63.5, 38.1, 3, 7, 7.25, 15.15, 66.0, 38.1},
        // Avery Zweckform 3490: 24 per A4 sheet, 70 x 36, 4.5 mm top margin, no side margin.
        {"Zweckform", "Zweckform 3490", kBlattA4, 70, 36, 3, 8, 0, 4.5, 70, 36},
        // Avery 5160: 30 per Letter sheet, 2 5/8 x 1 in, 3/16 in side and 1/2 in top margin.
        {"Avery", "Avery 5160", kBlattUSLetter, 66.675, 25.4, 3, 10, 4.7625, 12.7, 69.85, 25.4},
        // Avery 5163: 10 per Letter sheet, 4 x 2 in, 5/32 in side and 1/2 in top margin.
        {"Avery", "Avery 5163", kBlattUSLetter, 101.6, 50.8, 2, 5, 3.96875, 12.7, 106.3625, 50.8},
    };
    // A value rounded to a tenth of a millimetre is off by 0.05 at most and passes. For the margin
    // of 3.96875, a catalogue value of 3.97 passes and 3.9 does not.
    constexpr double toleranz = 0.06; // mm
    for (const Bogen &b : boegen) {
        SCOPED_TRACE(b.name);
        TEtikKarteInfo i{};
        ASSERT_EQ(
            oLabelFkt->GetEtikKarteInfo(nullptr, i, EtikKarteSchluessel(b.gruppe, b.name), {}, 0),
            kEtikKarteGefunden);
        EXPECT_EQ(i.FormatBlatt, b.format);
        // The record is in centimetres, hence the factor of 10 before comparing.
        EXPECT_NEAR(i.Breite * 10, b.breite, toleranz);
        EXPECT_NEAR(i.Hoehe * 10, b.hoehe, toleranz);
        EXPECT_EQ(i.AnzSpalten, b.spalten);
        EXPECT_EQ(i.AnzZeilen, b.zeilen);
        EXPECT_NEAR(i.lRand * 10, b.links, toleranz);
        EXPECT_NEAR(i.oRand * 10, b.oben, toleranz);
        EXPECT_NEAR(i.HAbstand * 10, b.hAbst, toleranz);
        EXPECT_NEAR(i.VAbstand * 10, b.vAbst, toleranz);
    }
}

} // namespace

} // namespace Katalog_test
