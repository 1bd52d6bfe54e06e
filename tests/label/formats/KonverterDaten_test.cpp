// The label-template converter on the products it used to leave out and on the whole shipped
// template catalogue.
#include "support/scratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace KonverterDaten_test {

using namespace qdtest;

namespace {

// The path is taken from the running test program, so the converter is found wherever the build
// tree lies, as long as tools sits beside the test program's folder.
QString konverter()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/qd_labelkatalog");
}

// QD_FIXTURES_DIR has to be a string literal set by the build: it is joined with the rest at
// compile time, and from there the path climbs two levels to the resources.
QString vorlagenOrdner()
{
    return QStringLiteral(QD_FIXTURES_DIR "/../../resources/labels/vorlagen");
}

QString shippedDatei(const char *name)
{
    return QStringLiteral(QD_FIXTURES_DIR "/../../resources/labels/") + QLatin1String(name);
}

// What one converter run left in its target folder. A file that could not be opened leaves its
// field empty, so the comparison in the test fails rather than the reading.
struct Ergebnis
{
    QStringList zeilen;
    QString ausgelassen;
};

// Runs the converter as a separate process and reads back the two files it writes. The checks in
// here are EXPECT and not ASSERT, because an ASSERT can stand only in a function that returns
// void.
Ergebnis wandle(const QString &quelle, const QString &ziel)
{
    Ergebnis e;
    QProcess p;
    p.start(konverter(), {quelle, ziel});
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    // The first three bytes of the file are the UTF-8 byte order mark and are cut off before
    // decoding; otherwise the first line would begin with an extra character and match nothing.
    QFile csv(QDir(ziel).filePath(QStringLiteral("etiketten.csv")));
    if (csv.open(QIODevice::ReadOnly))
        e.zeilen = QString::fromUtf8(csv.readAll().mid(3))
                       .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QFile aus(QDir(ziel).filePath(QStringLiteral("ausgelassen.txt")));
    if (aus.open(QIODevice::ReadOnly))
        e.ausgelassen = QString::fromUtf8(aus.readAll());
    return e;
}

// US-Letter is not in this list although OL675 below uses it; its expected line still has the
// sheet as 21.59 x 27.94 cm.
constexpr char kPapiere[] = R"(<?xml version="1.0"?>
<Glabels-paper-sizes>
  <Paper-size id="A4" name="A4" width="210mm" height="297mm"/>
  <Paper-size id="A6" name="A6" width="105mm" height="148mm"/>
  <Paper-size id="SRA3" name="SRA3" width="320mm" height="450mm"/>
</Glabels-paper-sizes>
)";

// Products of the shipped catalogue that were left out (values as the catalogue has them).
constexpr char kVorlagen[] = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Online Labels" part="OL675" size="US-Letter" _description="3 x 2.83333 in">
    <Label-rectangle id="0" width="2.83333in" height="2.75in" round="0in">
      <Layout nx="3" ny="4" x0="0in" y0="0in" dx="2.83333in" dy="2.75in"/>
    </Label-rectangle>
  </Template>
  <Template brand="Hisago" part="ELM011" size="A4" _description="7 x 42.42857 mm">
    <Label-rectangle id="0" width="70mm" height="42.42857mm" round="0mm">
      <Layout nx="3" ny="7" x0="0mm" y0="0mm" dx="70mm" dy="42.42857mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Dymo" part="30252" size="roll" roll_width="31mm" width="28mm" height="89mm">
    <Label-rectangle id="0" width="28mm" height="89mm" round="1mm">
      <Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/>
    </Label-rectangle>
  </Template>
  <Template brand="Dymo" part="99010" equiv="30252"/>
  <Template brand="PEARL" part="VM-6096" size="A6" _description="full page">
    <Label-rectangle id="0" width="105mm" height="148mm" round="0mm">
      <Layout nx="1" ny="1" x0="0mm" y0="0mm" dx="105mm" dy="148mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Rayfilm" part="SRA3" size="SRA3" _description="full page">
    <Label-rectangle id="0" width="320mm" height="450mm" round="0mm">
      <Layout nx="1" ny="1" x0="0mm" y0="0mm" dx="0mm" dy="0mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Herma" part="4102" size="A4" _description="first of a chain">
    <Label-rectangle id="0" width="48.3mm" height="25.4mm" round="0mm">
      <Layout nx="4" ny="11" x0="8.5mm" y0="8.5mm" dx="48.3mm" dy="25.4mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Herma" part="4608" equiv="4102"/>
  <Template brand="Herma" part="10801" equiv="4608"/>
  <Template brand="Sattleford" part="VM-5856" size="A4" _description="one layout twice">
    <Label-rectangle id="0" width="170mm" height="54mm" round="0mm">
      <Layout nx="1" ny="5" x0="20mm" y0="14mm" dx="170mm" dy="54mm"/>
      <Layout nx="1" ny="5" x0="20mm" y0="14mm" dx="170mm" dy="54mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Marke" part="A6 klein" size="A6" _description="smaller than its page">
    <Label-rectangle id="0" width="100mm" height="148mm" round="0mm">
      <Layout nx="1" ny="1" x0="0mm" y0="0mm" dx="0mm" dy="0mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Marke" part="Knapp" size="A4" _description="0.02 mm off the page">
    <Label-rectangle id="0" width="70.01mm" height="36mm" round="0mm">
      <Layout nx="3" ny="8" x0="0mm" y0="4.5mm" dx="70.01mm" dy="36mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Marke" part="Kreis1" equiv="Kreis2"/>
  <Template brand="Marke" part="Kreis2" equiv="Kreis1"/>
</Glabels-templates>
)";

} // namespace

TEST(KonverterDaten, FittingProductsAreTakenAndLabelPrinterLabelsAreOneLabelSheets)
{
    ASSERT_TRUE(QFileInfo(konverter()).isExecutable()) << qPrintable(konverter());
    ScratchDataFolder quelle, ziel;
    quelle.writeFile(QStringLiteral("paper-sizes.xml"), kPapiere);
    quelle.writeFile(QStringLiteral("probe-templates.xml"), kVorlagen);
    const Ergebnis e = wandle(quelle.path(), ziel.path());
    // Both lists are joined to one text, so that a failure shows the differing lines. The Dymo
    // roll becomes a sheet of the label's own size, 2.8 x 8.9, and its pitch of 0 becomes the
    // label size. Herma 10801 takes its measures through 4608 from 4102, and the layout that
    // VM-5856 has twice counts as one.
    EXPECT_EQ(e.zeilen.join(QLatin1Char('\n')).toStdString(),
              QStringList({
                              "Dymo;Dymo 30252;2.8;8.9;1;1;0;0;2.8;8.9;10;2.8;8.9;0;0",
                              "Dymo;Dymo 99010;2.8;8.9;1;1;0;0;2.8;8.9;10;2.8;8.9;0;0",
                              "Herma;Herma 10801;4.83;2.54;11;4;0.85;0.85;4.83;2.54;2;21;29.7;0;0",
                              "Herma;Herma 4102;4.83;2.54;11;4;0.85;0.85;4.83;2.54;2;21;29.7;0;0",
                              "Herma;Herma 4608;4.83;2.54;11;4;0.85;0.85;4.83;2.54;2;21;29.7;0;0",
                              "Hisago;Hisago ELM011;7;4.2429;7;3;0;0;7;4.2429;2;21;29.7;0;0",
                              "Online Lab;Online Labels OL675;7.1967;6.985;4;3;0;0;7.1967;6.985;0;"
                              "21.59;27.94;0;0",
                              "PEARL;PEARL VM-6096;10.5;14.8;1;1;0;0;10.5;14.8;10;10.5;14.8;0;0",
                              "Rayfilm;Rayfilm SRA3;32;45;1;1;0;0;32;45;10;32;45;0;0",
                              "Sattleford;Sattleford VM-5856;17;5.4;5;1;2;1.4;17;5.4;2;21;29.7;0;0",
                          })
                  .join(QLatin1Char('\n'))
                  .toStdString());
    // The four that stay out. Knapp needs 3 x 70.01 = 210.03 mm on a page of 210 mm. The A6 label
    // is 100 mm wide on a page of 105 mm, while the full-page A6 of PEARL is taken. Kreis1 and
    // Kreis2 name each other, so following them must end with a reason and not run on.
    for (const char *grund :
         {"Marke A6 klein (probe-templates.xml): Blattgröße A6 nicht in der "
          "Formatliste",
          "Marke Knapp (probe-templates.xml): Etiketten reichen über das Blatt",
          "Marke Kreis1 (probe-templates.xml): Vorbild Kreis2 verweist im Kreis",
          "Marke Kreis2 (probe-templates.xml): Vorbild Kreis1 verweist im Kreis"})
        EXPECT_TRUE(e.ausgelassen.contains(QString::fromUtf8(grund))) << grund;
    // An equiv entry counts as a product of its own: 10 lines taken and 4 left out make the 14.
    EXPECT_TRUE(e.ausgelassen.startsWith(QStringLiteral("Ausgelassene Produkte (4 von 14)")))
        << qPrintable(e.ausgelassen.left(60));
}

// The shipped catalogue is the converter's answer to the whole shipped template catalogue:
// every product is either a stock line or listed with its reason.
TEST(KonverterDaten, ShippedCatalogueIsTheConversionOfEveryTemplate)
{
    ASSERT_TRUE(QFileInfo(konverter()).isExecutable()) << qPrintable(konverter());
    // The same folder is given to the converter below, so the count made here and its result speak
    // of the same files.
    const QStringList dateien =
        QDir(vorlagenOrdner()).entryList({QStringLiteral("*-templates.xml")}, QDir::Files);
    // A wrong folder gives an empty list; it stops here with a clear message instead of in a long
    // comparison further down.
    ASSERT_GT(dateien.size(), 30);
    int vorlagen = 0;
    for (const QString &d : dateien) {
        QFile f(QDir(vorlagenOrdner()).filePath(d));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Counted in the raw text, independently of the converter's own parsing. The blank after
        // the tag name keeps longer tag names that begin alike out of the count.
        vorlagen += int(f.readAll().count("<Template "));
    }
    ScratchDataFolder ziel;
    const Ergebnis e = wandle(vorlagenOrdner(), ziel.path());

    QFile csv(shippedDatei("etiketten.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList shipped =
        QString::fromUtf8(csv.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Order counts here as well as content: a converter change that merely sorts differently also
    // needs the shipped file written anew.
    EXPECT_EQ(e.zeilen, shipped);
    QFile aus(shippedDatei("ausgelassen.txt"));
    ASSERT_TRUE(aus.open(QIODevice::ReadOnly));
    EXPECT_EQ(e.ausgelassen, QString::fromUtf8(aus.readAll()));

    // The first line is the heading and the others are one product each, hence the size less 1 in
    // the checks below. Empty parts are skipped, so a line break at the end adds no product.
    const QStringList liste = e.ausgelassen.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(liste.isEmpty());
    EXPECT_EQ(
        liste.first(),
        QStringLiteral("Ausgelassene Produkte (%1 von %2):").arg(liste.size() - 1).arg(vorlagen));
    // No product may vanish silently or be listed twice: with 100 templates and 8 left out, there
    // have to be 92 stock lines.
    EXPECT_EQ(int(e.zeilen.size()) + int(liste.size()) - 1, vorlagen);
    // The products the converter used to leave out are in.
    for (const char *name : {"Online Labels OL675", "Online Labels OL900", "Online Labels OL870",
                             "Online Labels OL750", "Online Labels OL5350", "Hisago ELM011",
                             "Hisago ELG011", "Herma 10801", "Dymo 30252", "Brother DK-1201",
                             "PEARL VM-6096", "Endisch 65420297", "Rayfilm SRA3"}) {
        // The second field is compared as a whole; a search in the line would also accept a longer
        // product number that begins the same way.
        bool da = false;
        for (const QString &z : e.zeilen)
            da = da || z.section(QLatin1Char(';'), 1, 1) == QLatin1String(name);
        EXPECT_TRUE(da) << name;
    }
}

} // namespace KonverterDaten_test
