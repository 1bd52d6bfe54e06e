/*
 * Checks how the picture element TQvImage is saved, loaded, looked up on disk, turned, painted and
 * printed. Many tests build a picture with bildMitKasten and save it into a block, others write a
 * record by hand to control its version. Positions in a block count from 1 and a saved record
 * begins with its type letter, so loads of saved records start at 2, while hand-written ones have
 * no letter and start at 1. The file search keeps its state in BildSuchZustand, which outlives a
 * single test. The BildSuche fixture resets it together with the start and current folders, and
 * OhneFragen resets it for tests without the fixture.
 */
#include "base/Dateidialoge.h"
#include "base/Programm.h"
#include "label/designer/DesignerDialoge.h"
#include "label/elements/FormenTest.h"
#include "label/elements/QvBildContainer.h"
#include "label/elements/QvDEtik.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvSymbol.h"
#include "label/elements/TestContainer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/modal_runner.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace bild_test {

using namespace qdlabel;
using qdtest::RecordSchreiber;
using qdtest::TestContainer;

namespace {

// Edges are in mm. Pass r greater than l: SetRechts with a value left of the left edge keeps only
// a box 1e-6 mm wide, as RightEdgeLeftOfLeftKeepsATinyBox shows.
std::unique_ptr<TQvImage> bildMitKasten(TQvContainer *c, double l, double o, double r, double u)
{
    auto b = std::make_unique<TQvImage>(c);
    b->SetLinks(Length::fromMm(l));
    b->SetOben(Length::fromMm(o));
    b->SetRechts(Length::fromMm(r));
    b->SetUnten(Length::fromMm(u));
    return b;
}

// Loads record s into z from the record's first byte; pos ends after what was read.
bool ladeRecord(const RecordSchreiber &s, TQvImage &z, int32_t &pos)
{
    TLabelBlock lbb{};
    std::memcpy(lbb.data(), s.b.constData(), size_t(s.b.size()));
    // There is no type letter to skip here. A complete read leaves pos one past the last byte, so
    // a record of 45 bytes ends at 46.
    pos = 1;
    return z.Load(lbb, pos, int32_t(s.b.size()), nullptr, nullptr);
}

// Missing files are not offered to the user while it lives.
struct OhneFragen
{
    OhneFragen() { BildSuchZustand().Fragen = false; }
    // Replacing the whole state also drops the remembered Bildordner, which would otherwise be
    // searched first in a later test.
    ~OhneFragen() { BildSuchZustand() = {}; }
};

// Feld is the same in each condition, so they differ only by operator and value. The round trip
// compares their raw bytes.
TMaskenOptionRec bedingung(uint8_t op, const QString &wert)
{
    TMaskenOptionRec r;
    r.setOperator(op);
    r.setWert(wert);
    r.setFeld(4);
    return r;
}

// Resets the search state and the folders around a test.
class BildSuche : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folders below are built inside tmp, so nothing after this makes sense without it.
        ASSERT_TRUE(tmp.isValid());
        altStart = StartVerzeichnis;
        altCwd = QDir::currentPath();
        // No question unless a test asks for one.
        BildSuchZustand() = {};
        // Set after the reset, which would overwrite it. With questions on, a missing file would
        // call the question seam and hold up a test that has no answer prepared.
        BildSuchZustand().Fragen = false;
        QDir(tmp.path()).mkpath("start/vorlagebilder");
        QDir(tmp.path()).mkpath("daten/vorlagebilder");
        // Start, data and current folder are kept apart, so a file laid into one of them can be
        // found through that search step alone.
        QDir(tmp.path()).mkpath("cwd");
        StartVerzeichnis = tmp.path() + "/start/";
        QDir::setCurrent(tmp.path() + "/cwd");
    }
    // Runs before the member tmp is destroyed, so the process has already left the temporary
    // folder when it is deleted.
    void TearDown() override
    {
        StartVerzeichnis = altStart;
        QDir::setCurrent(altCwd);
        BildSuchZustand() = {};
    }
    // Writes a red 4 x 4 PNG at rel below tmp and returns its full path. The folder must exist
    // already, because QImage::save creates none. The check is an EXPECT since ASSERT needs a
    // function that returns void.
    QString leg(const QString &rel)
    {
        const QString p = tmp.path() + "/" + rel;
        QImage b(4, 4, QImage::Format_RGB32);
        b.fill(Qt::red);
        EXPECT_TRUE(b.save(p, "PNG"));
        return p;
    }
    // A saved picture record with the given stored name.
    TLabelBlock record(const QString &name, int32_t &laenge)
    {
        TestContainer c;
        auto b = bildMitKasten(&c, 10, 10, 30, 20);
        b->Bildname = name;
        TLabelBlock lbb{};
        laenge = 1;
        b->Save(lbb, laenge, false);
        // Save leaves the index one past the last byte. Less one it is the byte count, which is
        // what Load takes as its end.
        laenge -= 1;
        return lbb;
    }
    QTemporaryDir tmp;
    QString altStart, altCwd;
    // Declared after tmp, so it is destroyed first and its lambda never sees a dead tmp.
    qdbase::Seam<QString()>::Scoped daten{BildDatenOrdner(),
                                          [this] { return tmp.path() + "/daten/"; }};
};

} // namespace

// Sets fields away from plain values, saves them, loads them into a fresh element and compares.
// Transparent is cleared after SetWinkel, because a turned picture is expected to be transparent
// (see QuarterTurnMovesTheCorners).
TEST(Bild, Version18RoundTripKeepsEveryField)
{
    TestContainer c;
    auto b = bildMitKasten(&c, 10, 10, 50, 30);
    b->SetWinkel(0.3);
    b->Bildname = QStringLiteral("C:\\Bilder\\Ä-Turm.png");
    b->NurWennListe.push_back(bedingung(1, "DL"));
    b->NichtwennListe.push_back(bedingung(2, "20m"));
    // An empty condition counts as an entry too: both lists entries must come back, this one at
    // index 1.
    b->NichtwennListe.push_back(bedingung(TMaskenOptionRec::kLeer, ""));
    b->Transparent = false;
    b->geaendert = true;
    b->Vorgaenger = 3;
    b->istHGBild = true;
    b->lblDSNummer = 2;

    TLabelBlock lbb{};
    int32_t gemessen = 1, geschrieben = 1;
    // The measuring pass must advance the index exactly as the writing pass does, since a caller
    // may rely on it to know how much room the record takes.
    b->Save(lbb, gemessen, true);
    b->Save(lbb, geschrieben, false);
    ASSERT_EQ(gemessen, geschrieben);
    EXPECT_EQ(lbb[0], uint8_t('I'));

    OhneFragen ohne;
    TQvImage z(&c);
    int32_t pos = 2;
    bool geaendertName = false;
    ASSERT_TRUE(z.Load(lbb, pos, geschrieben - 1, geaendertName, nullptr, nullptr));
    EXPECT_EQ(pos, geschrieben);
    // The stored file does not exist here, so the search finds nothing, the name stays as it was
    // and no change is reported.
    EXPECT_FALSE(geaendertName);
    EXPECT_EQ(z.Bildname, b->Bildname);
    for (auto [a, e] : {std::pair{z.Links().mm(), b->Links().mm()},
                        {z.Oben().mm(), b->Oben().mm()},
                        {z.Rechts().mm(), b->Rechts().mm()},
                        {z.Unten().mm(), b->Unten().mm()}})
        EXPECT_DOUBLE_EQ(a, e);
    EXPECT_TRUE(z.gedreht);
    EXPECT_TRUE(z.geaendert);
    EXPECT_DOUBLE_EQ(z.qvrP1x.mm(), b->qvrP1x.mm());
    EXPECT_DOUBLE_EQ(z.qvrP3y.mm(), b->qvrP3y.mm());
    EXPECT_DOUBLE_EQ(z.qvrP4x.mm(), b->qvrP4x.mm());
    EXPECT_FALSE(z.Transparent);
    EXPECT_EQ(z.Vorgaenger, 3);
    EXPECT_TRUE(z.istHGBild);
    EXPECT_EQ(z.lblDSNummer, 2);
    ASSERT_EQ(z.NurWennListe.size(), 1u);
    EXPECT_EQ(z.NurWennListe[0].bytes, b->NurWennListe[0].bytes);
    ASSERT_EQ(z.NichtwennListe.size(), 2u);
    EXPECT_EQ(z.NichtwennListe[1].bytes, b->NichtwennListe[1].bytes);
    EXPECT_FALSE(z.AutoSize);
    EXPECT_TRUE(z.Stretch);
}

// The version stands behind the fixed part and decides what follows: 12 adds the angle, 13 two
// flags and four corners, 14 one more flag. That makes records of 45, 53, 119 and 120 bytes.
TEST(Bild, OlderVersionsReadOnlyTheirFields)
{
    struct Fall
    {
        int32_t version;
        bool winkel, ecken, transparent;
    };
    for (const Fall f : {Fall{11, false, false, false}, Fall{12, true, false, false},
                         Fall{13, true, true, false}, Fall{14, true, true, true}}) {
        OhneFragen ohne;
        SCOPED_TRACE(f.version);
        RecordSchreiber s;
        s.dbl(10).dbl(10).dbl(30).dbl(20).byte(0).i32(0).i32(0).i32(f.version);
        if (f.winkel)
            s.dbl(0.5);
        if (f.ecken) {
            s.boolean(true).boolean(false);
            for (double v : {10.0, 10.0, 30.0, 10.0, 30.0, 20.0, 10.0, 20.0})
                s.dbl(v);
        }
        if (f.transparent)
            s.boolean(true);
        TestContainer c;
        TQvImage z(&c);
        int32_t pos = 0;
        ASSERT_TRUE(ladeRecord(s, z, pos));
        // Catches a field read too early or too late. Version 12 has 53 bytes, so pos must be 54;
        // a reader that also expected corners would run past the end.
        EXPECT_EQ(pos, s.b.size() + 1);
        EXPECT_DOUBLE_EQ(z.Winkel(), f.winkel ? 0.5 : 0.0);
        EXPECT_EQ(z.gedreht, f.ecken);
        EXPECT_EQ(z.Transparent, f.transparent);
        EXPECT_DOUBLE_EQ(z.Rechts().mm(), 30);
    }
}

// Both records are the same but for the x of the third corner. The run with 30 mm proves that the
// layout is valid, so the failure with 1e12 comes from the value alone.
TEST(Bild, UnpaintableCornerFailsTheLoad)
{
    // Corners as a turned picture stores them; the third one lies beyond any sheet.
    for (double ecke : {30.0, 1e12}) {
        OhneFragen ohne;
        SCOPED_TRACE(ecke);
        RecordSchreiber s;
        s.dbl(10).dbl(10).dbl(30).dbl(20).byte(0).i32(0).i32(0).i32(13).dbl(0.5);
        s.boolean(true).boolean(false);
        for (double v : {10.0, 10.0, 30.0, 10.0, ecke, 20.0, 10.0, 20.0})
            s.dbl(v);
        TestContainer c;
        TQvImage z(&c);
        int32_t pos = 0;
        EXPECT_EQ(ladeRecord(s, z, pos), ecke == 30.0);
    }
}

TEST(Bild, TruncatedRecordFails)
{
    TestContainer c;
    auto b = bildMitKasten(&c, 1, 2, 3, 4);
    TLabelBlock lbb{};
    int32_t ende = 1;
    b->Save(lbb, ende, false);
    OhneFragen ohne;
    TQvImage z(&c);
    int32_t pos = 2;
    // The full length is ende - 1, so ende - 2 cuts off just the last byte. Load must report this
    // instead of reading on into the zeros behind the record.
    EXPECT_FALSE(z.Load(lbb, pos, ende - 2, nullptr, nullptr));
}

// The box has its centre at (30, 20), and a quarter turn maps an offset (x, y) from it to (-y, x).
// P1 at (10, 10) has the offset (-20, -10), which becomes (10, -20), so it lands on (40, 0).
TEST(Bild, QuarterTurnMovesTheCorners)
{
    TestContainer c;
    auto b = bildMitKasten(&c, 10, 10, 50, 30);
    b->SetWinkel(std::numbers::pi / 2);
    const double erwartet[8] = {40, 0, 40, 40, 20, 40, 20, 0};
    const double ist[8] = {b->qvrP1x.mm(), b->qvrP1y.mm(), b->qvrP2x.mm(), b->qvrP2y.mm(),
                           b->qvrP3x.mm(), b->qvrP3y.mm(), b->qvrP4x.mm(), b->qvrP4y.mm()};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(ist[i], erwartet[i], 1e-9) << i;
    EXPECT_NEAR(b->Links().mm(), 20, 1e-9);
    EXPECT_NEAR(b->Oben().mm(), 0, 1e-9);
    EXPECT_NEAR(b->Rechts().mm(), 40, 1e-9);
    EXPECT_NEAR(b->Unten().mm(), 40, 1e-9);
    // The turn is held in the corners, not in the angle. That is why the next SetWinkel adds to it
    // instead of setting a total.
    EXPECT_DOUBLE_EQ(b->Winkel(), 0);
    EXPECT_TRUE(b->Transparent);
    // A second quarter turn adds up to a half turn.
    b->SetWinkel(std::numbers::pi / 2);
    EXPECT_NEAR(b->qvrP1x.mm(), 50, 1e-9);
    EXPECT_NEAR(b->qvrP1y.mm(), 30, 1e-9);
}

TEST(Bild, RightEdgeLeftOfLeftKeepsATinyBox)
{
    TestContainer c;
    auto b = bildMitKasten(&c, 10, 10, 30, 20);
    b->SetRechts(Length::fromMm(5));
    EXPECT_NEAR(b->Rechts().mm() - b->Links().mm(), 1e-6, 1e-12);
    // At 10 pixels per mm the 1e-6 mm would round to 0 pixels, yet the width stays at 1.
    EXPECT_EQ(b->Width(), 1);
}

TEST(Bild, CopyKeepsFileAndBackgroundFlagAndIsTransparent)
{
    TestContainer c;
    auto b = bildMitKasten(&c, 10, 10, 30, 20);
    b->Bildname = "C:\\x\\bild.png";
    b->istHGBild = true;
    b->lblDSNummer = 3;
    auto k = TQvImage::CreateDup(*b, false, 0, 0, nullptr);
    EXPECT_EQ(k->Bildname, b->Bildname);
    EXPECT_TRUE(k->istHGBild);
    EXPECT_TRUE(k->Transparent);
    // Unlike the file name and the background flag, the record number is not taken over by a copy.
    EXPECT_EQ(k->lblDSNummer, 0);
    EXPECT_NEAR(k->Links().mm(), 11, 1e-9); // 10 pixels at 10 px/mm
    EXPECT_NEAR(k->Rechts().mm(), 31, 1e-9);
}

TEST_F(BildSuche, StoredWindowsPathIsFoundInTheStartTemplateFolder)
{
    leg("start/vorlagebilder/logo.png");
    leg("start/vorlagebilder/zwei.png");
    int32_t laenge = 0;
    TLabelBlock lbb = record("C:\\Programme\\Alt\\vorlagebilder\\logo.png", laenge);
    TestContainer c;
    TQvImage z(&c);
    int32_t pos = 2;
    bool geaendert = false;
    ASSERT_TRUE(z.Load(lbb, pos, laenge, geaendert, nullptr, nullptr));
    // The flag tells the caller that the stored name was replaced by the path where the file was
    // found.
    EXPECT_TRUE(geaendert);
    EXPECT_EQ(z.Bildname, tmp.path() + "/start/vorlagebilder/logo.png");
    EXPECT_EQ(BildSuchZustand().Bildordner, tmp.path() + "/start/vorlagebilder/");
    // The next missing picture is looked for there first, whatever its stored folder.
    EXPECT_EQ(SucheBilddatei("D:\\woanders\\zwei.png"),
              tmp.path() + "/start/vorlagebilder/zwei.png");
}

// Each case lays out one file, searches for it by its stored name and checks both the path found
// and the folder remembered for the next search.
TEST_F(BildSuche, SearchStepsInOrder)
{
    struct Fall
    {
        const char *was, *datei, *gespeichert, *ordner;
    };
    const Fall faelle[] = {
        {"stored folder without drive", "daten/x.png", "", ""},
        {"current folder", "cwd/x.png", "C:\\weg\\x.png", "cwd/"},
        {"start folder", "start/x.png", "C:\\weg\\x.png", "start/"},
        {"template folder only with the word", "daten/x.png", "C:\\weg\\x.png", "daten/"},
        {"data template folder", "daten/vorlagebilder/x.png", "C:\\vorlagebilder\\x.png",
         "daten/vorlagebilder/"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        // The folder remembered from the previous case would be tried first and could hide the
        // step under test.
        BildSuchZustand() = {};
        const QString pfad = leg(f.datei);
        QString gespeichert = f.gespeichert;
        QString ordner = tmp.path() + "/" + f.ordner;
        if (gespeichert.isEmpty()) {
            // The stored Windows path names the local folder after its drive.
            gespeichert = "E:" + QString(pfad).replace('/', '\\');
            ordner = QFileInfo(pfad).absolutePath() + "/";
        }
        // The text is compared through std::string because == on two char pointers would compare
        // addresses.
        if (std::string(f.was) == "current folder")
            EXPECT_EQ(SucheBilddatei(gespeichert), QDir::currentPath() + "/x.png");
        else
            EXPECT_EQ(QFileInfo(SucheBilddatei(gespeichert)).canonicalFilePath(),
                      QFileInfo(pfad).canonicalFilePath());
        // Canonical paths are compared, since the temporary folder may be reached through a
        // symbolic link and one folder can then have two spellings.
        EXPECT_EQ(QFileInfo(BildSuchZustand().Bildordner).canonicalFilePath(),
                  QFileInfo(ordner).canonicalFilePath());
        // All cases use the name x.png, so a file left behind could answer a later search.
        QFile::remove(pfad);
    }
    // Without the word the template folder is not searched.
    leg("start/vorlagebilder/y.png");
    BildSuchZustand() = {};
    EXPECT_TRUE(SucheBilddatei("C:\\weg\\y.png").isEmpty());
}

// The first load asks whether to search and then whether to ask again. Both get a no, which
// switches Fragen off, so the second load stays silent and the total is two questions, not four.
TEST_F(BildSuche, NotFoundAsksUntilTheUserSaysStop)
{
    BildSuchZustand().Fragen = true;
    QStringList fragen;
    qdbase::Seam<bool(const QString &)>::Scoped frage{BildFrage(), [&](const QString &f) {
                                                          fragen << f;
                                                          return false;
                                                      }};
    int32_t laenge = 0;
    TLabelBlock lbb = record("C:\\nix\\fehlt.png", laenge);
    TestContainer c;
    for (int i = 0; i < 2; ++i) {
        TQvImage z(&c);
        int32_t pos = 2;
        bool geaendert = false;
        // A file that cannot be found does not fail the load. The element is still valid and keeps
        // its stored name.
        ASSERT_TRUE(z.Load(lbb, pos, laenge, geaendert, nullptr, nullptr));
        EXPECT_FALSE(geaendert);
        EXPECT_EQ(z.Bildname, "C:\\nix\\fehlt.png");
    }
    ASSERT_EQ(fragen.size(), 2);
    EXPECT_EQ(fragen[0], "Bilddatei nicht gefunden. Suchen?\nC:\\nix\\fehlt.png");
    EXPECT_EQ(fragen[1], "Bei nächsten Bildern fragen?");
    EXPECT_FALSE(BildSuchZustand().Fragen);
}

TEST_F(BildSuche, StandInPictureIsShownButTheStoredNameIsSaved)
{
    QImage ico(16, 16, QImage::Format_ARGB32);
    ico.fill(Qt::green);
    ASSERT_TRUE(ico.save(tmp.path() + "/cwd/Server3.ico", "ICO"));
    int32_t laenge = 0;
    TLabelBlock lbb = record("C:\\nix\\fehlt.png", laenge);
    TestContainer c;
    TQvImage z(&c);
    int32_t pos = 2;
    ASSERT_TRUE(z.Load(lbb, pos, laenge, nullptr, nullptr));
    z.LadeBild();
    EXPECT_EQ(z.AngezeigteDatei, "Server3.ico");
    EXPECT_FALSE(z.Bild.isNull());
    TLabelBlock neu{};
    int32_t ende = 1;
    z.Save(neu, ende, false);
    TQvImage w(&c);
    pos = 2;
    ASSERT_TRUE(w.Load(neu, pos, ende - 1, nullptr, nullptr));
    EXPECT_EQ(w.Bildname, "C:\\nix\\fehlt.png");
}

TEST_F(BildSuche, FullCacheLoadsThePictureUncached)
{
    const QString pfad = leg("cwd/voll.png");
    TqvDruckVorschau box;
    // Fills each slot under a key of its own, anderes0, anderes1 and so on, so that no room is
    // left for the picture loaded below. The null images do not matter, only the number of
    // entries.
    for (int i = 0; i < kBildCacheGroesse; ++i)
        box.CacheBild(QByteArray("anderes") + QByteArray::number(i),
                      [](const QByteArray &) { return QImage(); });
    TQvDEtik *zelle = box.NeueSeite(std::make_unique<TQvDEtik>(&box, nullptr));
    TQvImage z(zelle);
    z.Bildname = pfad;
    z.LadeBild();
    EXPECT_FALSE(z.Bild.isNull());
    EXPECT_EQ(z.Bild.pixelColor(0, 0), QColor(Qt::red));
    box.Clear();
}

namespace {

// Prints b onto a white 300-dpi page picture and answers the page.
QImage druckeAufSeite(TQvImage &b, qdlabel::TQvBildContainer &c)
{
    QImage seite(600, 600, QImage::Format_RGB32);
    seite.fill(Qt::white);
    QPainter p(&seite);
    b.Druck(p);
    return seite;
}

} // namespace

TEST_F(BildSuche, BackgroundPictureIsNeitherPrintedNorRubberBanded)
{
    const QString pfad = leg("cwd/rot.png");
    TQvBildContainer c(96, 300);
    auto b = bildMitKasten(&c, 10, 10, 30, 30);
    b->Bildname = pfad;
    b->LadeBild();
    EXPECT_TRUE(b->MarkierungErlaubt());
    EXPECT_EQ(druckeAufSeite(*b, c).pixelColor(236, 236), QColor(Qt::red)); // 20 mm at 300 dpi
    // The flag is read at each print, so the picture loaded above needs no second LadeBild.
    b->istHGBild = true;
    EXPECT_FALSE(b->MarkierungErlaubt());
    EXPECT_EQ(druckeAufSeite(*b, c).pixelColor(236, 236), QColor(Qt::white));
    // Still painted on the screen.
    QImage schirm(200, 200, QImage::Format_RGB32);
    schirm.fill(Qt::white);
    QPainter p(&schirm);
    b->Paint(p);
    p.end();
    EXPECT_EQ(schirm.pixelColor(b->Left() + 5, b->Top() + 5), QColor(Qt::red));
}

// The file exists but its bytes are no picture. LadeBild must then set NurRahmen and leave Bild
// null without touching the name, and printing must leave the page blank.
TEST_F(BildSuche, MetafileShowsAFrameOnlyAndKeepsItsName)
{
    QFile f(tmp.path() + "/cwd/alt.emf");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not decodable here");
    f.close();
    TQvBildContainer c(96, 300);
    auto b = bildMitKasten(&c, 10, 10, 30, 30);
    b->Bildname = f.fileName();
    b->LadeBild();
    EXPECT_TRUE(b->NurRahmen);
    EXPECT_TRUE(b->Bild.isNull());
    EXPECT_EQ(b->Bildname, f.fileName());
    const QImage seite = druckeAufSeite(*b, c);
    // Same size and format as the page, so the comparison depends on the pixels alone.
    QImage weiss(seite.size(), seite.format());
    weiss.fill(Qt::white);
    EXPECT_EQ(seite, weiss);
}

TEST_F(BildSuche, EveryFormatDecodesAndPrintsIntoAPdf)
{
    QImage quelle(16, 16, QImage::Format_RGB32);
    quelle.fill(QColor(0, 0, 255));
    for (const char *fmt : {"bmp", "png", "jpg", "ico", "tiff"}) {
        const QString p = tmp.path() + "/cwd/b." + fmt;
        QImageWriter w(p, fmt);
        ASSERT_TRUE(w.write(quelle)) << fmt << " " << w.errorString().toStdString();
    }
    // Written as text because Qt's image writer has no SVG output.
    QFile svg(tmp.path() + "/cwd/b.svg");
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
              "<rect width='16' height='16' fill='#0000ff'/></svg>");
    svg.close();

    const QString pdf = tmp.path() + "/b.pdf";
    QPdfWriter writer(pdf);
    // Must equal the printer dpi given to the container below, or the pixel positions it computes
    // would not fit the page.
    writer.setResolution(300);
    QPainter p(&writer);
    TQvBildContainer c(96, 300);
    int n = 0;
    for (const char *fmt : {"bmp", "png", "jpg", "ico", "tiff", "svg"}) {
        SCOPED_TRACE(fmt);
        // Boxes are 20 mm wide and start 25 mm apart, so they do not overlap: the sixth, n = 5,
        // runs from 135 to 155 mm.
        auto b = bildMitKasten(&c, 10 + 25 * n, 10, 30 + 25 * n, 30);
        b->Bildname = tmp.path() + "/cwd/b." + fmt;
        b->LadeBild();
        ASSERT_FALSE(b->Bild.isNull());
        const QColor mitte = b->Bild.pixelColor(b->Bild.width() / 2, b->Bild.height() / 2);
        // JPEG does not keep colours exactly, so pure blue is checked with some tolerance.
        EXPECT_LT(mitte.red(), 30);
        EXPECT_GT(mitte.blue(), 220);
        b->Druck(p);
        ++n;
    }
    // Ending the painter completes the PDF. Before that its size on disk says nothing.
    p.end();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

// Runs the real question window and the real WaehleBilddatei. Only the button press and the file
// chooser underneath are simulated.
TEST_F(BildSuche, MissingFileIsOfferedThroughTheQuestionWindowAndThePicker)
{
    QDir(tmp.path()).mkpath("anders");
    const QString gewaehlt = leg("anders/neu.png");
    BildSuchZustand().Fragen = true;
    QStringList texte;
    qdtest::ModalAnswer antwort(qdtest::press("BitBtnJa", [&](TqvForm &f) {
        for (QLabel *l : f.findChildren<QLabel *>())
            texte << l->text();
    }));
    // Connects the search to the designer's picker for this test. The seam is restored when
    // waehler goes out of scope.
    qdbase::Seam<QString()>::Scoped waehler{BildDateiWahl(), WaehleBilddatei};
    QString filter;
    FileShellOperations::setFileChooser([&](FileChoice &w) {
        filter = w.nameFilters;
        EXPECT_TRUE(w.open);
        w.fileName = gewaehlt;
        return true;
    });
    int32_t laenge = 0;
    TLabelBlock lbb = record("C:\\nix\\fehlt.png", laenge);
    TestContainer c;
    TQvImage z(&c);
    int32_t pos = 2;
    bool geaendert = false;
    const bool ok = z.Load(lbb, pos, laenge, geaendert, nullptr, nullptr);
    // Removed before the first ASSERT, which may leave the function. The chooser is global and
    // captures locals by reference, so it must not outlive them.
    FileShellOperations::setFileChooser({});
    ASSERT_TRUE(ok);
    EXPECT_EQ(antwort.calls, 1);
    EXPECT_TRUE(texte.join('\n').contains("Bilddatei nicht gefunden. Suchen?"));
    EXPECT_TRUE(filter.contains("*.png")) << filter.toStdString();
    EXPECT_TRUE(filter.contains("*.jpg")) << filter.toStdString();
    EXPECT_TRUE(geaendert);
    EXPECT_EQ(z.Bildname, gewaehlt);
    // The folder of the picked file becomes the first place to look for the next missing picture.
    EXPECT_EQ(BildSuchZustand().Bildordner, tmp.path() + "/anders/");
}

// After a yes the second question is not put, so there is one question in all and Fragen stays on,
// unlike after a no.
TEST_F(BildSuche, WithoutAPickerTheSearchKeepsTheStoredName)
{
    // The core alone (no designer installed): a yes to "Suchen?" picks nothing.
    qdbase::Seam<QString()>::Scoped ohne{BildDateiWahl(), nullptr};
    BildSuchZustand().Fragen = true;
    int fragen = 0;
    qdbase::Seam<bool(const QString &)>::Scoped frage{BildFrage(), [&](const QString &) {
                                                          ++fragen;
                                                          return true;
                                                      }};
    int32_t laenge = 0;
    TLabelBlock lbb = record("C:\\nix\\fehlt.png", laenge);
    TestContainer c;
    TQvImage z(&c);
    int32_t pos = 2;
    bool geaendert = false;
    ASSERT_TRUE(z.Load(lbb, pos, laenge, geaendert, nullptr, nullptr));
    EXPECT_EQ(fragen, 1);
    EXPECT_FALSE(geaendert);
    EXPECT_EQ(z.Bildname, "C:\\nix\\fehlt.png");
    EXPECT_TRUE(BildSuchZustand().Fragen);
}

// LadeAusEntwurf does in one call what other tests do with Load and LadeBild. On a record that is
// one byte short it returns null instead of a half-read element.
TEST_F(BildSuche, DesignLoaderStepReadsTheRecordAndLoadsTheGraphic)
{
    int32_t laenge = 0;
    TLabelBlock lbb = record(leg("cwd/da.png"), laenge);
    TestContainer c;
    int32_t pos = 2;
    bool geaendert = false;
    auto b = TQvImage::LadeAusEntwurf(&c, lbb, pos, laenge, geaendert, nullptr, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pos, laenge + 1);
    EXPECT_FALSE(b->beimladen);
    EXPECT_EQ(b->Bild.pixelColor(0, 0), QColor(Qt::red));
    // The first call moved pos behind the record, so it goes back to the byte after the type
    // letter.
    pos = 2;
    EXPECT_EQ(TQvImage::LadeAusEntwurf(&c, lbb, pos, laenge - 1, geaendert, nullptr, nullptr),
              nullptr);
}

namespace {

// Paints b on a blue screen picture and answers it.
QImage maleAufBlau(TQvImage &b)
{
    QImage schirm(200, 200, QImage::Format_RGB32);
    schirm.fill(Qt::blue);
    QPainter p(&schirm);
    b.Paint(p);
    return schirm;
}

} // namespace

// The box is as large as the PNG in pixels, so screen and picture match one to one: screen (11,
// 11) is picture (1, 1), transparent, and (20, 20) is (10, 10) in the red middle.
TEST_F(BildSuche, FirstScreenPaintTurnsThePictureIntoA24BitCopy)
{
    // Transparent around a red middle.
    QImage png(20, 20, QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            png.setPixelColor(x, y, Qt::red);
    const QString pfad = tmp.path() + "/cwd/mitte.png";
    ASSERT_TRUE(png.save(pfad, "PNG"));
    TestContainer c;
    auto b = bildMitKasten(&c, 1, 1, 3, 3); // 20 x 20 pixels from (10, 10)
    b->Bildname = pfad;
    b->LadeBild();
    ASSERT_TRUE(b->Bild.hasAlphaChannel());
    ASSERT_TRUE(b->OrigBitmap.isNull());

    QImage schirm = maleAufBlau(*b);
    EXPECT_EQ(b->OrigBitmap.format(), QImage::Format_RGB888);
    EXPECT_EQ(b->Bild, b->OrigBitmap);
    // The 24-bit copy has no alpha channel, so the transparent parts have become white and cover
    // the blue.
    EXPECT_EQ(schirm.pixelColor(11, 11), QColor(Qt::white));
    EXPECT_EQ(schirm.pixelColor(20, 20), QColor(Qt::red));

    // Transparent drawing leaves out the colour of the bottom-left pixel.
    b->Transparent = true;
    schirm = maleAufBlau(*b);
    // The bottom-left pixel is white in the copy, so white is what is left out and the blue shows
    // through.
    EXPECT_EQ(schirm.pixelColor(11, 11), QColor(Qt::blue));
    EXPECT_EQ(schirm.pixelColor(20, 20), QColor(Qt::red));
}

// Equal cacheKey values mean that the very same image data is still in use, so a changed key shows
// that the turned image was made anew.
TEST_F(BildSuche, TurnedScreenImageIsKeptUntilAngleOrSizeChange)
{
    TestContainer c;
    auto b = bildMitKasten(&c, 1, 1, 5, 3);
    b->Bildname = leg("cwd/dreh.png");
    b->LadeBild();
    b->SetWinkel(0.3);
    maleAufBlau(*b);
    ASSERT_FALSE(b->GedrehtesSchirmbild.isNull());
    const qint64 erstes = b->GedrehtesSchirmbild.cacheKey();
    EXPECT_DOUBLE_EQ(b->letztwinkel, b->Kantenwinkel());
    maleAufBlau(*b);
    EXPECT_EQ(b->GedrehtesSchirmbild.cacheKey(), erstes);

    // SetWinkel adds to the turn: 0.3 and 0.2 give the edge angle 0.5 that letztwinkel must then
    // hold.
    b->SetWinkel(0.2);
    maleAufBlau(*b);
    const qint64 zweites = b->GedrehtesSchirmbild.cacheKey();
    EXPECT_NE(zweites, erstes);
    EXPECT_NEAR(b->letztwinkel, 0.5, 1e-9);

    // Here the angle stays and the box grows by 2 mm. A check of the angle alone would keep an
    // image of the wrong size.
    b->SetRechts(Length::fromMm(b->Rechts().mm() + 2));
    maleAufBlau(*b);
    EXPECT_NE(b->GedrehtesSchirmbild.cacheKey(), zweites);
}

// The panel's angle is in degrees and means a further turn, not the total. It goes back to 0 once
// applied, as otherwise each later assignment would turn the picture again.
TEST(Bild, PanelAngleTurnsByItsAmountEachTimeAndGoesBackToZero)
{
    TestContainer c;
    auto b = bildMitKasten(&c, 10, 10, 50, 30);
    b->Transparent = false;
    EditorPanelState panel;
    b->EnableEingabe(panel);
    EXPECT_EQ(panel.Objekt, b.get());
    EXPECT_TRUE(panel.Visu.CheckSpezial_vis);
    EXPECT_EQ(panel.Visu.CheckSpezial_caption, "Hintergrundbild (wird nicht gedruckt)");
    EXPECT_FALSE(panel.Visu.btnFarbeVoll_en);
    EXPECT_FALSE(panel.Menu.mmDrehen_en);
    panel.Daten.Transparent = true;
    panel.Daten.Spezial = true;
    panel.Daten.eDSNummer = 2;
    for (int i = 0; i < 2; ++i) {
        panel.Daten.eWinkel = 90;
        b->EigenschaftenZuweisen(panel);
        EXPECT_DOUBLE_EQ(panel.Daten.eWinkel, 0);
    }
    // Half a turn about the centre (30, 20): P1 goes to the old bottom-right corner.
    EXPECT_NEAR(b->qvrP1x.mm(), 50, 1e-9);
    EXPECT_NEAR(b->qvrP1y.mm(), 30, 1e-9);
    EXPECT_TRUE(b->Transparent);
    EXPECT_TRUE(b->istHGBild);
    EXPECT_EQ(b->lblDSNummer, 2);
    // Without an angle the box comes from the panel.
    panel.Daten.eLinks = 5, panel.Daten.eOben = 6, panel.Daten.eBreite = 20, panel.Daten.eHoehe = 8;
    b->EigenschaftenZuweisen(panel);
    EXPECT_NEAR(b->Links().mm(), 5, 1e-9);
    EXPECT_NEAR(b->Oben().mm(), 6, 1e-9);
    EXPECT_NEAR(b->Rechts().mm(), 25, 1e-9);
    EXPECT_NEAR(b->Unten().mm(), 14, 1e-9);
}

// Draws a turned picture and a stretched symbol through both output paths and checks one pixel of
// each. A turn about the centre leaves the centre in place, so the picture's middle can be tested
// at any angle.
TEST_F(BildSuche, DesignWithATurnedPictureAndASymbolRendersOnScreenAndPage)
{
    QImage quelle(40, 20, QImage::Format_RGB32);
    quelle.fill(Qt::red);
    for (int x = 0; x < 40; ++x)
        quelle.setPixelColor(x, 0, Qt::black);
    const QString pfad = tmp.path() + "/cwd/karte.png";
    ASSERT_TRUE(quelle.save(pfad, "PNG"));
    TQvBildContainer c(96, 300);
    auto bild = bildMitKasten(&c, 5, 5, 45, 25);
    bild->Bildname = pfad;
    bild->LadeBild();
    bild->SetWinkel(0.4);

    TqvRect r(&c, -1000, -1000);
    r.SetzeKasten(Length::fromMm(55), Length::fromMm(10), Length::fromMm(75), Length::fromMm(30));
    r.SetTopHeightLeftWidth();
    TQvLabel t(&c, -1000, -1000);
    t.Setcaption("DL0QSL");
    t.setLORU(Length::fromMm(55), Length::fromMm(32), Length::fromMm(85), Length::fromMm(40));
    TLabelBlock lbb{};
    int32_t pos = 1;
    // Both elements go into one block, one behind the other, as pos runs on. LoadGlob then reads
    // from 1 to pos - 1 and must find two.
    r.Save(lbb, pos, false);
    t.Save(lbb, pos, false);
    TQvSymbol s(&c, -1000, -1000);
    int32_t cur = 1;
    s.LoadGlob(100000, lbb, cur, pos - 1, nullptr, nullptr);
    ASSERT_EQ(s.Anzahl(), 2);
    s.SetBrushColor(0x00C000); // green in the stored BGR order
    // Red is the lowest byte in this order, so 0x800000 is a dark blue.
    s.SetPenColor(0x800000);
    s.SetRechts(Length::fromMm(95));

    QImage schirm(400, 200, QImage::Format_RGB32);
    schirm.fill(Qt::white);
    {
        QPainter p(&schirm);
        bild->Paint(p);
        s.Paint(p);
    }
    QImage seite(1200, 600, QImage::Format_RGB32);
    seite.fill(Qt::white);
    {
        QPainter p(&seite);
        bild->Druck(p);
        s.Druck(p);
    }
    // Writes the two renders for viewing by eye when the variable names a folder. The checks below
    // run either way.
    if (!qEnvironmentVariableIsEmpty("QD_RENDER_DIR")) {
        const QDir ordner(qEnvironmentVariable("QD_RENDER_DIR"));
        schirm.save(ordner.filePath("bild_symbol_schirm.png"));
        seite.save(ordner.filePath("bild_symbol_seite.png"));
    }
    // The picture's middle (25, 15) mm and the stretched rectangle's middle (70, 20) mm.
    for (const auto &[bildchen, dpi] : {std::pair{&schirm, 96.0}, std::pair{&seite, 300.0}}) {
        // A structured binding is not captured by clang before 16: capture a copy.
        auto px = [aufloesung = dpi](double mm) {
            // For 25 mm this gives pixel 94 at 96 dpi and 295 at 300 dpi.
            return int(std::lround(mm * aufloesung / 25.4));
        };
        EXPECT_EQ(bildchen->pixelColor(px(25), px(15)), QColor(Qt::red)) << dpi;
        // 70 mm already lies between the rectangle's edges before stretching, 55 and 75, so the
        // point is well inside the brush colour and away from the pen line.
        EXPECT_EQ(bildchen->pixelColor(px(70), px(20)), QColor(0, 0xC0, 0)) << dpi;
    }
}

} // namespace bild_test
