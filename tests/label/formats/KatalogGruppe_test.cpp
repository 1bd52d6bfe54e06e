// Catalogue stocks whose group is longer than the stored group field.
#include "etikkarte_fixture.h"

#include "label/formats/EtikettenKatalog.h"

namespace KatalogGruppe_test {

using namespace qdtest;

namespace {

class KatalogGruppeTest : public EtikKarteTest
{
protected:
    // Writes the bytes into the test directory and imports that file, so a test sees the same path
    // from file to table as a real import.
    TEtikettenImport importiere(const QByteArray &inhalt)
    {
        return TLabelEtikettenEingFkt().einlesenetikettenDatei(
            dir.writeFile(QStringLiteral("Etiketten_neu.csv"), inhalt));
    }
    int anzahl() const { return int(zeilen(datenDb(), QStringLiteral("VEMP1001")).size()); }
};

} // namespace

TEST_F(KatalogGruppeTest, ImportingTwiceKeepsOneStockOfALongGroup)
{
    const QByteArray datei = "Online Labels;Online Labels OL675;7.1967;6.985;4;3;0;0;7.1967;"
                             "6.985;0;21.59;27.94;0;0\r\n"
                             "Marke;Typ 1;7;3.5;8;3;0.5;1;7;3.6;2\r\n";
    // The second line stops after the sheet format; the fields it lacks are no error.
    auto r = importiere(datei);
    EXPECT_EQ(r.neu, 2);
    EXPECT_TRUE(r.fehler.isEmpty()) << qPrintable(r.fehler.join('\n'));
    ASSERT_EQ(anzahl(), 2);
    // The lookup has to cut the group just as storing does. Otherwise "Online Labels" would not
    // match the stored "Online Lab" and the second run would add the stock again.
    r = importiere(datei);
    EXPECT_EQ(r.neu, 0);
    EXPECT_EQ(r.geaendert, 2);
    EXPECT_EQ(anzahl(), 2);

    TdbEtikKarte t(eLabelEtiketten, eTreiberSQLite);
    // All three agree in their first ten characters once case is ignored.
    for (const char *gruppe : {"Online Labels", "Online Lab", "online labels xyz"}) {
        SCOPED_TRACE(gruppe);
        ASSERT_TRUE(
            t.FindeGruppeName(QString::fromLatin1(gruppe), QStringLiteral("Online Labels OL675")));
        EXPECT_EQ(t.Gruppe(), QStringLiteral("Online Lab"));
        EXPECT_DOUBLE_EQ(t.Breite(), 7.1967);
    }
    // Nine characters are a different group: the search compares the cut group as a whole, not as
    // a prefix.
    EXPECT_FALSE(
        t.FindeGruppeName(QStringLiteral("Online La"), QStringLiteral("Online Labels OL675")));
}

} // namespace KatalogGruppe_test
