// The converter of the public label-template catalogue, run on a small template file.
#include "support/scratch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace Konverter_test {

using namespace qdtest;

namespace {

// Four of the ten templates fit. A1 has an empty x0, which counts as 0, and fills the width
// exactly: 3 x 70 = 210 mm. Zu breit has the same grid moved by 0.1 mm and ends at 210.1. Eng has
// a pitch of 60 mm for labels 70 mm wide. The two long part numbers give names that differ in the
// 26th character alone.
constexpr char kVorlagen[] = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Marke" part="A1" size="A4" _description="good">
    <Label-rectangle id="0" width="70mm" height="36mm" round="0">
      <Layout nx="3" ny="8" x0="" y0="4.5mm" dx="70mm" dy="36mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Marke" part="A1-B" equiv="A1"/>
  <Template brand="Marke" part="Einzel" size="US-Letter" _description="one label">
    <Label-rectangle id="0" width="8in" height="10in" round="0">
      <Layout nx="1" ny="1" x0="0.25in" y0="0.5in" dx="0in" dy="0in"/>
    </Label-rectangle>
  </Template>
  <Template brand="Marke" part="Zu breit" size="A4" _description="off the page">
    <Label-rectangle id="0" width="70mm" height="36mm" round="0">
      <Layout nx="3" ny="8" x0="0.1mm" y0="4.5mm" dx="70mm" dy="36mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Marke" part="Eng" size="A4" _description="overlapping">
    <Label-rectangle id="0" width="70mm" height="36mm" round="0">
      <Layout nx="2" ny="8" x0="0mm" y0="4.5mm" dx="60mm" dy="36mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Marke" part="Rund" size="A4" _description="round">
    <Label-round id="0" radius="20mm">
      <Layout nx="4" ny="6" x0="10mm" y0="10mm" dx="45mm" dy="45mm"/>
    </Label-round>
  </Template>
  <Template brand="Marke" part="Rolle" size="other" width="62mm" height="100mm">
    <Label-rectangle id="0" width="62mm" height="29mm" round="0">
      <Layout nx="1" ny="1" x0="0mm" y0="0mm" dx="0mm" dy="0mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Marke" part="Zwei" size="A4" _description="two grids">
    <Label-rectangle id="0" width="50mm" height="20mm" round="0">
      <Layout nx="2" ny="2" x0="10mm" y0="10mm" dx="60mm" dy="30mm"/>
      <Layout nx="2" ny="2" x0="10mm" y0="100mm" dx="60mm" dy="30mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Marke" part="1234567890123456789" size="A4" _description="key A">
    <Label-rectangle id="0" width="50mm" height="20mm" round="0">
      <Layout nx="2" ny="2" x0="10mm" y0="10mm" dx="60mm" dy="30mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Marke" part="1234567890123456789X" size="A4" _description="key B">
    <Label-rectangle id="0" width="50mm" height="20mm" round="0">
      <Layout nx="2" ny="2" x0="10mm" y0="10mm" dx="60mm" dy="30mm"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>
)";

// The converter as the build puts it beside the test programs.
QString konverter()
{
    // Relative to the test program, not to the current folder, so the test can be started from
    // anywhere.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/qd_labelkatalog");
}

// One run over a folder with a single template file and no paper-sizes.xml; A4 and US-Letter have
// to be known without it.
TEST(Konverter, TakesFittingSheetsAndListsTheRest)
{
    ASSERT_TRUE(QFileInfo(konverter()).isExecutable()) << qPrintable(konverter());
    ScratchDataFolder quelle, ziel;
    quelle.writeFile(QStringLiteral("marke-templates.xml"), kVorlagen);
    QProcess p;
    p.start(konverter(), {quelle.path(), ziel.path()});
    // These are ASSERTs because the files read below exist only after a finished run; with an exit
    // code other than 0 their content would say nothing.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();

    QFile csv(ziel.file(QStringLiteral("etiketten.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray inhalt = csv.readAll();
    // The byte order mark is checked before mid(3) cuts it off; without it the cut would take
    // three characters of the first line.
    ASSERT_TRUE(inhalt.startsWith("\xEF\xBB\xBF"));
    // Lengths are in cm and the rows come before the columns, so nx=3 ny=8 reads 8;3. Einzel is
    // given in inches: 8 x 2.54 = 20.32 wide, with a left edge of 0.25 x 2.54 = 0.635. A1-B
    // repeats the numbers of A1 under its own name.
    EXPECT_EQ(QString::fromUtf8(inhalt.mid(3))
                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                  .join(QLatin1Char('\n'))
                  .toStdString(),
              (QStringList{
                   "Marke;Marke 1234567890123456789;5;2;2;2;1;1;6;3;2;21;29.7;0;0",
                   "Marke;Marke A1;7;3.6;8;3;0;0.45;7;3.6;2;21;29.7;0;0",
                   "Marke;Marke A1-B;7;3.6;8;3;0;0.45;7;3.6;2;21;29.7;0;0",
                   // One label: the pitch is the label size.
                   "Marke;Marke Einzel;20.32;25.4;1;1;0.635;1.27;20.32;25.4;0;21.59;27.94;0;0",
               })
                  .join(QLatin1Char('\n'))
                  .toStdString());

    QFile aus(ziel.file(QStringLiteral("ausgelassen.txt")));
    ASSERT_TRUE(aus.open(QIODevice::ReadOnly));
    const QString liste = QString::fromUtf8(aus.readAll());
    // One reason for each product left out. The last text ends in a blank on purpose: the partner
    // named there has to be the number without the X, which a text ending in the digits would not
    // tell apart. Of two equal keys the first one is kept.
    for (const char *grund :
         {"Marke Zu breit (marke-templates.xml): Etiketten reichen über das Blatt",
          "Marke Eng (marke-templates.xml): Abstand kleiner als das Etikett",
          "Marke Rund (marke-templates.xml): keine rechteckigen Etiketten (Label-round)",
          "Marke Rolle (marke-templates.xml): Blattgröße other nicht in der Formatliste",
          "Marke Zwei (marke-templates.xml): 2 Raster",
          "Marke 1234567890123456789X (marke-templates.xml): gleicher Schlüssel wie Marke "
          "1234567890123456789 "})
        EXPECT_TRUE(liste.contains(QString::fromUtf8(grund))) << grund;
    // Four lines taken and six products listed make the ten templates; the equiv entry is counted
    // too.
    EXPECT_TRUE(liste.startsWith(QStringLiteral("Ausgelassene Produkte (6 von 10)")));
}

} // namespace

} // namespace Konverter_test
