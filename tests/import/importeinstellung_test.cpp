// Import definitions (VXIMPORT) and the predefined format heads (VEMPIH).
#include "import/importfixture.h"

#include <cstring>
#include <utility>
#include <vector>

namespace importeinstellung_test {

using namespace qdtest;

// A definition whose every byte after the deletion word and the auto number carries a pattern.
TImporteinstellung musterDefinition(int saat)
{
    // The zero fill matters for the first eight bytes only: they are skipped by the loop below, so
    // the definition goes to the table without a number of its own.
    QByteArray b(sizeof(TImporteinstellung), '\0');
    // Each value lies between 1 and 253, so a byte that gets lost shows up against the zeros of a
    // cleared record. With saat 3, byte 9 becomes (93 + 63) % 253 + 1 = 157.
    for (int i = 8; i < b.size(); ++i)
        b[i] = char((saat * 31 + i * 7) % 253 + 1);
    // Byte 8 is the length byte of the name. The pattern would put 150 there for saat 3, more than
    // the 50 characters a name can hold.
    b[8] = 10; // name "…" of ten characters
    TImporteinstellung d;
    std::memcpy(static_cast<void *>(&d), b.constData(), sizeof d);
    return d;
}

QByteArray bytesVon(const TImporteinstellung &d)
{
    // Copies the bytes, so the result outlives a temporary record passed in. Comparing these
    // arrays also covers fields that have no accessor.
    return QByteArray(reinterpret_cast<const char *>(&d), sizeof d);
}

TEST_F(ImportTest, DefinitionKeepsEveryByteInMemoryAndThroughTheTable)
{
    TdbImporteinstellung t(eImporteinstellung, eTreiberSQLite);
    t.Clear();
    EXPECT_EQ(t.getAutore(), 0);
    EXPECT_TRUE(t.Name().isEmpty());
    EXPECT_TRUE(t.Bemerkung().isEmpty());
    EXPECT_FALSE(t.Hotimport());
    // Checks two things at once: a cleared record is zero throughout, and its size is exactly
    // 50664 bytes, since arrays of different length are unequal.
    EXPECT_EQ(bytesVon(t.getRecImporteinstellung()), QByteArray(50664, '\0'));

    const TImporteinstellung m = musterDefinition(3);
    t.setRecImporteinstellung(m);
    EXPECT_EQ(bytesVon(t.getRecImporteinstellung()), bytesVon(m));

    ASSERT_TRUE(t.Add());
    const int32_t nr = t.getAutore();
    EXPECT_GT(nr, 0);
    const QString name = t.Name();

    // A second object, so that the record compared below comes from the table and not from the
    // memory of t.
    TdbImporteinstellung u(eImporteinstellung, eTreiberSQLite);
    ASSERT_TRUE(u.FindeNr(nr));
    TImporteinstellung erwartet = m;
    // The number given by Add is the one permitted difference from the pattern, which left it at
    // zero.
    erwartet.autore = nr;
    EXPECT_EQ(bytesVon(u.getRecImporteinstellung()), bytesVon(erwartet));
    ASSERT_TRUE(u.FindeName(name));
    EXPECT_EQ(u.getAutore(), nr);

    // a change of one accessor writes back the rest untouched
    u.setHotimport(true);
    ASSERT_TRUE(u.Change());
    TdbImporteinstellung v(eImporteinstellung, eTreiberSQLite);
    ASSERT_TRUE(v.FindeNr(nr));
    const QByteArray b = bytesVon(v.getRecImporteinstellung());
    // True is stored as 255, not 1. The pattern had put 90 at this offset (93 + 73619 = 73712, %
    // 253 = 89, + 1), so the setter really changed the byte.
    EXPECT_EQ(uint8_t(b[10517]), 255);
    erwartet.iFormHotimport = 255;
    EXPECT_EQ(b, bytesVon(erwartet));
}

TEST_F(ImportTest, DefinitionAccessorsCutAndOtherKindsAnswerNeutral)
{
    TdbImporteinstellung t(eImporteinstellung, eTreiberSQLite);
    t.Clear();
    t.setName(QString(60, QLatin1Char('N')));
    t.setBemerkung(QString(250, QLatin1Char('B')));
    t.setHotimport(true);
    // The name is set a second time after the other fields, so a write running past its end would
    // damage the remark or the flag checked below. Of these 60 characters the first 50 remain.
    t.setName(QStringLiteral("Ä") + QString(59, QLatin1Char('N')));
    EXPECT_EQ(t.Name(), QStringLiteral("Ä") + QString(49, QLatin1Char('N')));
    EXPECT_EQ(t.Bemerkung(), QString(199, QLatin1Char('B')));
    const QByteArray b = bytesVon(t.getRecImporteinstellung());
    // The length counts bytes, one for each character: "Ä" takes a single byte here, so 50
    // characters give 50.
    EXPECT_EQ(uint8_t(b[8]), 50);
    EXPECT_EQ(uint8_t(b[9]), 0xC4); // Windows-1252
    EXPECT_EQ(uint8_t(b[10517]), 255);

    // An object of a kind other than eImporteinstellung: its setters have no effect, its getters
    // answer zero, empty or false, and Add refuses.
    TdbImporteinstellungBase fremd(enumImporteinstellung(1), eTreiberSQLite);
    fremd.Clear();
    fremd.setName(QStringLiteral("X"));
    fremd.setBemerkung(QStringLiteral("Y"));
    fremd.setHotimport(true);
    EXPECT_EQ(fremd.getAutore(), 0);
    EXPECT_TRUE(fremd.Name().isEmpty());
    EXPECT_TRUE(fremd.Bemerkung().isEmpty());
    EXPECT_FALSE(fremd.Hotimport());
    EXPECT_FALSE(fremd.Add());
}

QStringList kopfNamen()
{
    QStringList r;
    // Opens the table anew on each call. This is what lets the callers see whether opening it
    // enters the predefined heads again.
    TdbImport t(eImport, eTreiberSQLite);
    for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
        r << t.Name();
    return r;
}

TEST_F(ImportTest, EmptyHeadTableGetsTheSixKnownHeadsOnceInOrder)
{
    const QStringList erwartet = {"ADIF", "OVADEX", "OVADEX3", "OVADEX4", "OVADEX5", "OVADEX6"};
    EXPECT_EQ(kopfNamen(), erwartet);
    {
        TdbImport t(eImport, eTreiberSQLite);
        ASSERT_TRUE(t.FindeName(QStringLiteral("OVADEX4")));
        TImport k = t.GetRecHaupt();
        EXPECT_EQ(k.autore, 4);
        // With number and name blanked, the rest of the record must be zero: a predefined head
        // brings no column numbers or other settings with it.
        k.autore = 0;
        k.Name = qvstring30{};
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&k), sizeof k),
                  QByteArray(sizeof k, '\0'));
        EXPECT_FALSE(t.isDBF());
        EXPECT_EQ(t.RefHaupt(), 0);
    }
    // opening again (and from another object) adds none
    EXPECT_EQ(kopfNamen(), erwartet);
    // The same class opened for the field rows does not answer for the heads: the name stays
    // empty, and even a head known to exist is not found.
    TdbImport neben(eImportNeben, eTreiberSQLite);
    EXPECT_FALSE(neben.isDBF());
    EXPECT_TRUE(neben.Name().isEmpty());
    EXPECT_FALSE(neben.FindeName(QStringLiteral("ADIF")));
}

TEST_F(ImportTest, OnTheIsamEngineNamesAreFoundWithoutCaseAndHeadsCompletedOnce)
{
    int32_t nr = 0;
    {
        TdbImporteinstellung t(eImporteinstellung, eTreiberIsam);
        t.Clear();
        t.setName(QStringLiteral("Mein Format"));
        t.setBemerkung(QStringLiteral("Test"));
        ASSERT_TRUE(t.Add());
        nr = t.getAutore();
        EXPECT_GT(nr, 0);
    }
    TdbImporteinstellung u(eImporteinstellung, eTreiberIsam);
    ASSERT_TRUE(u.FindeName(QStringLiteral("mein format")));
    EXPECT_EQ(u.getAutore(), nr);
    EXPECT_EQ(u.Bemerkung(), QStringLiteral("Test"));
    ASSERT_TRUE(u.FindeNr(nr));
    // The search must match exactly; the next free number may not lead to a neighbouring row.
    EXPECT_FALSE(u.FindeNr(nr + 1));

    // The second round opens a table that already has its heads; entering them again would give
    // more than six names.
    for (int lauf = 0; lauf < 2; ++lauf) {
        TdbImport k(eImport, eTreiberIsam);
        QStringList namen;
        for (bool ok = k.Erste(1, eDBLimitAll); ok; ok = k.Naechste(false, true))
            namen << k.Name();
        EXPECT_EQ(namen,
                  QStringList({"ADIF", "OVADEX", "OVADEX3", "OVADEX4", "OVADEX5", "OVADEX6"}))
            << lauf;
        EXPECT_TRUE(k.FindeName(QStringLiteral("OVADEX5")));
    }
}

TEST_F(ImportTest, FieldRowsAreNumberedAndFoundUnderTheirHeadOnBothEngines)
{
    for (const enumTreiberTyp engine : {eTreiberSQLite, eTreiberIsam}) {
        const auto zeile = [](int32_t haupt, const char *feld) {
            TImportNeben n;
            n.RefHaupt = haupt;
            n.Feldname.setStr(QString::fromLatin1(feld));
            n.AnzChar = 7;
            return n;
        };
        TdbImport t(eImportNeben, engine);
        std::vector<int32_t> nummern;
        // The row of head 1 is added between the two of head 2, so the walk below has a row in
        // number order that it must leave out.
        for (const auto &[haupt, feld] : {std::pair{2, "CALL"}, {1, "BAND"}, {2, "MODE"}}) {
            t.Clear();
            t.SetRec(zeile(haupt, feld));
            ASSERT_TRUE(t.Add()) << engine;
            nummern.push_back(t.autore());
        }
        EXPECT_GT(nummern[0], 0) << engine;
        EXPECT_LT(nummern[0], nummern[1]) << engine;
        EXPECT_LT(nummern[1], nummern[2]) << engine;

        // the rows of head 2 in number order, none of head 1 among them
        QStringList felder;
        // The search only sets the starting row. The loop itself has to check the head after each
        // step, because the walk may go on into the rows of another head.
        for (bool ok = t.SearchHaupt(2, eDBLimitAll, true); ok && t.RefHaupt() == 2;
             ok = t.Naechste(false, true))
            felder << t.Feldname();
        EXPECT_EQ(felder, QStringList({"CALL", "MODE"})) << engine;

        ASSERT_TRUE(t.FindeHauptNr(2, nummern[2])) << engine;
        // Takes the whole row, changes one field and sets it back, so the other fields survive the
        // Change; the field name is checked for that below.
        TImportNeben n = t.GetRecNeben();
        n.AnzChar = 12;
        t.SetRec(n);
        ASSERT_TRUE(t.Change()) << engine;
        TdbImport u(eImportNeben, engine);
        ASSERT_TRUE(u.FindeHauptNr(2, nummern[2])) << engine;
        EXPECT_EQ(u.AnzChar(), 12) << engine;
        EXPECT_EQ(u.Feldname(), QStringLiteral("MODE")) << engine;
        // Head and number must belong together: the number exists, but under head 2.
        EXPECT_FALSE(u.FindeHauptNr(1, nummern[2])) << engine;
    }
}

} // namespace importeinstellung_test
