// The remembered list layouts: the text of the registry value, written and read back, widths
// cut to half the screen, and the width part kept byte for byte when a list manages its
// columns itself.
#include "browse/ListenLayout.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace listenlayout_test {

namespace {

class ListenLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qdplatform::Registry::setStoreFiles(dir.filePath("user.ini"), dir.filePath("system.ini"));
    }
    void TearDown() override { qdplatform::Registry::setStoreFiles({}, {}); }

    static QString gespeichert(int id)
    {
        return qdplatform::Registry::readString(qdplatform::Registry::QardistoKey,
                                                listenWertName(id));
    }

    QTemporaryDir dir;
};

TEST(ListenLayoutText, BeispielDesWerts)
{
    TRegArr r;
    r.aktKey = 2;
    r.Spalten[2][0] = 120;
    r.Spalten[2][1] = 80;
    QString erwartet = "2-0-0-:-120-80-:-";
    for (int k = 3; k <= 50; ++k)
        erwartet += ":-";
    EXPECT_EQ(layoutText(r), erwartet);

    TRegArr g;
    layoutAusText(erwartet, 1920, g);
    EXPECT_EQ(g.aktKey, 2);
    EXPECT_EQ(g.Spalten[2][0], 120);
    EXPECT_EQ(g.Spalten[2][1], 80);
    EXPECT_EQ(g.Spalten[1][0], 0);
}

TEST(ListenLayoutText, KopfOhneBreiten)
{
    TRegArr r;
    r.Spalten[5][5] = 9; // emptied by the read
    layoutAusText("3-1-150-", 1920, r);
    EXPECT_EQ(r.aktKey, 3);
    EXPECT_EQ(r.aktAnsicht, 1);
    EXPECT_EQ(r.KurzBreite, 150);
    for (const auto &key : r.Spalten)
        for (int32_t w : key)
            EXPECT_EQ(w, 0);
}

TEST(ListenLayoutText, RundreiseAllerKeysUndSpalten)
{
    TRegArr r;
    r.aktKey = 50;
    r.aktAnsicht = 5;
    r.KurzBreite = 77;
    for (int k = 1; k <= 50; ++k)
        for (int c = 0; c <= 49; ++c)
            r.Spalten[size_t(k)][size_t(c)] = (k * 31 + c * 7) % 400; // zeros in between too
    TRegArr g;
    layoutAusText(layoutText(r), 1920, g);
    EXPECT_EQ(g.aktKey, r.aktKey);
    EXPECT_EQ(g.aktAnsicht, r.aktAnsicht);
    EXPECT_EQ(g.KurzBreite, r.KurzBreite);
    EXPECT_EQ(g.Spalten, r.Spalten);
}

TEST(ListenLayoutText, RandfaelleBeimLesen)
{
    struct Fall
    {
        const char *text;
        int key, spalte, breite;
    } faelle[] = {
        {"1-0-0-5000-:-", 1, 0, 960},  // more than half of 1920 pixels
        {"1-0-0-960-:-", 1, 0, 960},   // exactly half stays
        {"1-0-0-:-0-10-:-", 2, 1, 10}, // zeros in between keep the columns
        {"1-0-0-1,5-7-:-", 1, 1, 7},   // a comma reads as 0
        {"1-0-0-x-7-:-", 1, 1, 7},     // so does a token that is no number
        {"1-0-0--7-:-", 1, 0, 7},      // an empty token is skipped
        {"1-0-0-7-:-8", 1, 0, 7},      // the text after the last "-" is ignored
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.text);
        TRegArr r;
        layoutAusText(f.text, 1920, r);
        EXPECT_EQ(r.breite(f.key, f.spalte), f.breite);
    }
    // Beyond key 60 and column 50 nothing is stored, and nothing breaks.
    QString viel = "1-0-0-";
    for (int k = 1; k <= 70; ++k)
        viel += QString("1-").repeated(60) + ":-";
    TRegArr r;
    layoutAusText(viel, 1920, r);
    EXPECT_EQ(r.breite(60, 50), 1);
    EXPECT_EQ(r.breite(1, 0), 1);
}

TEST(ListenLayoutText, SpaltenAbFuenfzigUndKeyNullWerdenNichtGemerkt)
{
    TRegArr r;
    QVector<int> breiten(60, 100);
    merkeSpaltenbreiten(r, 2, breiten, 1.25);
    EXPECT_EQ(r.breite(2, 49), 80);
    EXPECT_EQ(r.breite(2, 50), 0);
    const QString t = layoutText(r);
    EXPECT_TRUE(t.startsWith("0-0-0-:-" + QString("80-").repeated(50) + ":-:-"));

    TRegArr leer;
    merkeSpaltenbreiten(leer, 0, breiten, 1.0);
    EXPECT_EQ(layoutText(leer), "0-0-0-" + QString(":-").repeated(50));
}

TEST_F(ListenLayoutTest, SchreibenUndLesenUnterDerListennummer)
{
    TRegArr r;
    r.aktKey = 4;
    r.Spalten[4][2] = 300;
    ASSERT_TRUE(speicher_in_registry(56, r, false, 1.0));
    EXPECT_TRUE(gespeichert(56).startsWith("4-0-0-:-:-:-0-0-300-:-"));

    TRegArr g;
    g.aktKey = 9;
    ASSERT_TRUE(lese_aus_registry(56, g, 1920));
    EXPECT_EQ(g.aktKey, 4);
    EXPECT_EQ(g.breite(4, 2), 300);

    TRegArr fehlt;
    fehlt.aktKey = 9;
    EXPECT_FALSE(lese_aus_registry(57, fehlt, 1920));
    EXPECT_EQ(fehlt.aktKey, 0);
}

TEST_F(ListenLayoutTest, ListeNullWirdWederGeschriebenNochGelesen)
{
    TRegArr r;
    r.aktKey = 3;
    EXPECT_FALSE(speicher_in_registry(0, r, false, 1.0));
    EXPECT_FALSE(qdplatform::Registry::read(qdplatform::Registry::QardistoKey, "Liste0"));
    qdplatform::Registry::write(qdplatform::Registry::QardistoKey, "Liste0", "7-0-0-");
    EXPECT_FALSE(lese_aus_registry(0, r, 1920));
    EXPECT_EQ(r.aktKey, 0);
}

TEST_F(ListenLayoutTest, EigeneSpaltenBleibenByteFuerByte)
{
    const QString alt = "2-0-0-:-120-80-:-17-x-:-" + QString(":-").repeated(47);
    qdplatform::Registry::write(qdplatform::Registry::QardistoKey, "Liste12", alt);
    TRegArr r;
    r.aktKey = 5;
    r.aktAnsicht = 2;
    r.KurzBreite = 40;
    r.Spalten[1][0] = 999; // not written
    ASSERT_TRUE(speicher_in_registry(12, r, true, 1.0));
    EXPECT_EQ(gespeichert(12), "5-2-40-" + alt.mid(6));

    // Without an earlier value only the head is written.
    ASSERT_TRUE(speicher_in_registry(13, r, true, 1.0));
    EXPECT_EQ(gespeichert(13), "5-2-40-");
}

} // namespace

} // namespace listenlayout_test
