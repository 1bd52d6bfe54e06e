/*
 * Checks the prefix data made from the full country file at three stages: the records
 * leseCountryDatei parses, the tables erstellePrefixDaten writes, and the entity lists oPrefix
 * builds from them. The expected counts and sample records are tied to the content of cty.dat, so
 * another edition of that file needs new numbers here. The fixture reads QDPREFIX back into two
 * hashes and searches them itself, which tests the table content apart from the FindePrefix
 * look-up. Tests that work on tables must call erstellePrefixDaten first.
 */
#include "data/DatenUebernahme.h"
#include "prefix/PrefixDaten.h"
#include "prefixtest.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace prefixdaten_test {

using namespace qdtest;

namespace {

QString ctyDatei()
{
    return fixture(QStringLiteral("../../resources/prefix/cty.dat"));
}

// leseTabelle fills the hashes that loese searches, so a test calls it after erstellePrefixDaten
// and before loese. With empty hashes loese returns a default record for any call.
class PrefixDatenTest : public PrefixTest
{
protected:
    // Whole calls and prefixes of QDPREFIX, read back through key 1.
    void leseTabelle()
    {
        TdbPrefix p(ePrefix, eTreiberSQLite);
        for (bool w = p.Erste(1, eDBLimitAll); w; w = p.Naechste(false, true)) {
            // QHash::insert replaces an equal key, so a text met twice in one hash keeps its later
            // row. Two hashes are needed because a whole call and a prefix may have the same text.
            const TPrefix r = p.GetRecPrefix();
            (r.sel == qdprefix::kSelGanzesCall ? ganz : prefixe).insert(r.Prefix.str(), r);
            // Counts rows, including those whose hash entry was replaced, so it can be compared
            // with the size of the table.
            ++zeilen;
        }
    }

    // A whole call stands for itself only; otherwise the longest prefix wins.
    TPrefix loese(const QString &eingabe) const
    {
        const QString c = oPrefix->CallAusCall(eingabe, false, nullptr);
        if (ganz.contains(c))
            return ganz.value(c);
        // For OR4TNX this tries OR4TNX, OR4TN, OR4T and so on. The whole call OR4TN is kept in
        // ganz and is not seen here, so a shorter Belgian prefix decides.
        for (qsizetype n = c.size(); n > 0; --n)
            if (prefixe.contains(c.left(n)))
                return prefixe.value(c.left(n));
        return TPrefix{};
    }

    QHash<QString, TPrefix> ganz, prefixe;
    int zeilen = 0;
};

TEST_F(PrefixDatenTest, CountryFileGivesEveryEntityItsNumberAndMainRecord)
{
    qdprefix::CountryDatei d;
    QString fehler;
    ASSERT_TRUE(qdprefix::leseCountryDatei(ctyDatei(), d, fehler)) << fehler.toStdString();
    EXPECT_EQ(d.entitaeten, 346);
    EXPECT_TRUE(d.ohneAdifNr.isEmpty()) << d.ohneAdifNr.join(' ').toStdString();
    EXPECT_EQ(d.ganzeCalls, 20866);
    // Whole calls of 7 to 13 characters become special prefixes; none is left out.
    EXPECT_EQ(d.ganzeCallsZuLang, 0);
    EXPECT_EQ(d.sonderSaetze.size(), 7620);
    EXPECT_EQ(d.prefixeZuLang, 0);
    // The special prefixes are held in sonderSaetze only and are taken off the total: 28407 - 7620
    // + 42 = 20829. The table test below expects the same number of rows.
    EXPECT_EQ(d.saetze.size(), 28407 - 7620 + 42);
    // A whole call too long for the prefix field is split after six characters: LW7DQQ/Y becomes
    // LW7DQQ and /Y. With 7 to 13 characters the second part is never empty.
    for (const TPrefixEig &r : d.sonderSaetze) {
        ASSERT_EQ(r.sel, qdprefix::kSelGanzesCall);
        ASSERT_EQ(r.Prefix1.len, 6);
        ASSERT_GE(r.PrefixZus.len, 1);
    }

    QHash<QString, int> haupt;
    QSet<int> nummern;
    for (const TPrefix &r : d.saetze) {
        // The cast to a signed 16-bit value makes a negative number fail here even if the field
        // itself is unsigned.
        ASSERT_GT(int16_t(r.ADIFNr), 0) << r.Prefix.str().toStdString();
        // The entity code and the number belong to one row of the ADIF table.
        EXPECT_EQ(oPrefix->DXCC2ADIFNr(r.DXCC.str()), int16_t(r.ADIFNr))
            << r.DXCC.str().toStdString();
        if (r.sel == qdprefix::kSelHaupt) {
            ++haupt[r.DXCC.str()];
            nummern.insert(r.ADIFNr);
        }
    }
    EXPECT_EQ(haupt.size(), 340);
    // As many distinct numbers as codes, with one main record per code, means that no two entities
    // share an ADIF number.
    EXPECT_EQ(nummern.size(), 340);
    for (auto it = haupt.cbegin(); it != haupt.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();

    // Overrides of a prefix and the entity's own values.
    auto finde = [&](const QString &prefix, char sel) {
        // The text alone is not enough to pick a record, since sel tells a main record, a whole
        // call and a plain prefix apart.
        for (const TPrefix &r : d.saetze)
            if (r.Prefix.str() == prefix && r.sel == sel)
                return r;
        return TPrefix{};
    };
    const TPrefix dl = finde("DL", 'H');
    EXPECT_EQ(dl.Country.str(), "Fed. Rep. of Germany");
    EXPECT_EQ(dl.WAZ.str(), "14");
    EXPECT_EQ(dl.ITU.str(), "28");
    EXPECT_EQ(dl.Continent.str(), "EU");
    EXPECT_EQ(dl.WAE.str(), "DL");
    EXPECT_EQ(dl.ADIFNr, 230);
    // East and ahead of UTC count as positive: one hour ahead is 60 minutes, ten degrees east is
    // +10.
    EXPECT_EQ(dl.ZeitZ, 60);
    EXPECT_NEAR(dl.gLaenge, 10.0, 0.5);
    EXPECT_NEAR(dl.Breite, 51.0, 0.5);
    EXPECT_EQ(dl.LOC.str(), qdprefix::locatorVonPosition(dl.Breite, dl.gLaenge));
    const TPrefix or4tn = finde("OR4TN", qdprefix::kSelGanzesCall);
    EXPECT_EQ(or4tn.WAZ.str(), "38");
    EXPECT_EQ(or4tn.ITU.str(), "67");
    EXPECT_EQ(or4tn.DXCC.str(), "CE9");
    // The special prefix of an eight-character whole call, with the call's own zone.
    const auto lw = std::find_if(d.sonderSaetze.begin(), d.sonderSaetze.end(), [](const auto &r) {
        return r.Prefix1.str() + r.PrefixZus.str() == "LW7DQQ/Y";
    });
    // The iterator is dereferenced below, so a missing record has to end the test here.
    ASSERT_NE(lw, d.sonderSaetze.end());
    EXPECT_EQ(lw->Country.str(), "Argentina");
    EXPECT_EQ(lw->ITU.str(), "16");
    EXPECT_EQ(lw->DXCC.str(), "LU");
    EXPECT_EQ(lw->ADIFNr, 100);
    const TPrefix sicily = finde("IT9", '\0');
    EXPECT_EQ(sicily.DXCC.str(), "I");
    EXPECT_EQ(sicily.WAE.str(), "IT9");
    EXPECT_EQ(finde("3D2/C-", 'H').ADIFNr, 489);
    EXPECT_EQ(finde("RA-EU-", 'H').ADIFNr, 54);
    EXPECT_EQ(finde("UA9", 'H').DXCC.str(), "RA-AS");
}

TEST_F(PrefixDatenTest, LocatorOfPositions)
{
    // Longitude 13.4 + 180 = 193.4 gives field J (9 x 20), square 6 (2 degrees each) and Q for the
    // remaining 1.4 degrees; latitude 142.5 gives O, 2 and M in the same way.
    EXPECT_EQ(qdprefix::locatorVonPosition(52.5, 13.4), "JO62QM");
    EXPECT_EQ(qdprefix::locatorVonPosition(-34.9, -56.2), "GF15VC");
    // At the upper edge 360 / 20 would be field 18, one past R, so the result has to stay in the
    // last field, square and subsquare.
    EXPECT_EQ(qdprefix::locatorVonPosition(90.0, 180.0), "RR99XX");
    EXPECT_EQ(qdprefix::locatorVonPosition(-90.0, -180.0), "AA00AA");
}

TEST_F(PrefixDatenTest, MissingCountryFileIsReported)
{
    qdprefix::CountryDatei d;
    QString fehler;
    EXPECT_FALSE(qdprefix::leseCountryDatei(dir.file("fehlt.dat"), d, fehler));
    EXPECT_TRUE(fehler.contains("kann nicht gelesen werden")) << fehler.toStdString();
    EXPECT_FALSE(qdprefix::leseCountryDatei(dir.writeFile("leer.dat", "nichts"), d, fehler));
    EXPECT_TRUE(fehler.contains("enthält keine Länder")) << fehler.toStdString();
    // The reader's failure must reach the caller as false, not end in an empty table reported as
    // success.
    EXPECT_FALSE(qdprefix::erstellePrefixDaten(dir.path(), dir.file("fehlt.dat"), fehler));
}

TEST_F(PrefixDatenTest, TestCallsOfTheCountryFileResolve)
{
    QString fehler;
    ASSERT_TRUE(qdprefix::erstellePrefixDaten(dir.path(), ctyDatei(), fehler));
    leseTabelle();
    EXPECT_EQ(zeilen, 28407 - 7620 + 42);
    // An update's shipped data is checked for just these tables and columns.
    EXPECT_TRUE(
        qddata::lieferdatenFehlen(datenDb()).filter(QRegularExpression("^QDPREFIX")).isEmpty())
        << qddata::lieferdatenFehlen(datenDb()).join(' ').toStdString();

    struct Fall
    {
        const char *call, *country, *itu;
    } faelle[] = {
        {"OR4TN", "Antarctica", "67"},
        {"MR6TMS", "Scotland", "27"},
        {"UI9XA", "European Russia", "20"},
        // The whole call OR4TN stands for itself only.
        {"OR4TNX", "Belgium", "27"},
        {"DL9XYZ/P", "Fed. Rep. of Germany", "28"},
    };
    for (const auto &f : faelle) {
        const TPrefix r = loese(QString::fromLatin1(f.call));
        EXPECT_EQ(r.Country.str(), QString::fromLatin1(f.country)) << f.call;
        EXPECT_EQ(r.ITU.str(), QString::fromLatin1(f.itu)) << f.call;
    }
    // Longer whole calls are in the special prefixes, not in QDPREFIX.
    EXPECT_FALSE(ganz.contains("ZS85SARL"));
    // The special table is asked with all eight characters, although its record holds them as
    // ZS85SA and RL.
    TdbPrefix sonder(ePrefixSpecial, eTreiberSQLite);
    ASSERT_TRUE(sonder.FindePrefixPrim(QStringLiteral("ZS85SARL")));
    EXPECT_EQ(sonder.Country(), QStringLiteral("South Africa"));
    // This local counter hides the fixture's zeilen, which still holds the rows of QDPREFIX.
    int zeilen = 0;
    for (bool w = sonder.Erste(0, eDBLimitAll); w; w = sonder.Naechste(false, true))
        ++zeilen;
    EXPECT_EQ(zeilen, 7620);
}

TEST_F(PrefixDatenTest, EntityListOfTheShippedData)
{
    QString fehler;
    ASSERT_TRUE(qdprefix::erstellePrefixDaten(dir.path(), ctyDatei(), fehler));
    QStringList l;
    // As the lists in this test show, the second argument takes deleted entities in, and the third
    // chooses between DXCC entities (true) and WAE entities (false).
    oPrefix->getPrefixListe(l, false, true, false, false);
    EXPECT_EQ(l.size(), 340);
    EXPECT_TRUE(l.contains("DL;Fed. Rep. of Germany;"));
    EXPECT_TRUE(l.contains("GM;Scotland;"));
    EXPECT_EQ(l.filter(QRegularExpression("^GM;")).size(), 1);
    // The call above leaves its result in this cache, which the next lines dereference.
    ASSERT_TRUE(oPrefix->PrefixListeOhneDel);
    int i = -1;
    EXPECT_TRUE(oPrefix->FindeInPrefixListe("DL", *oPrefix->PrefixListeOhneDel, false, i));
    EXPECT_TRUE(oPrefix->PrefixListeOhneDel->at(i).startsWith("DL;"));

    // With deleted entities the walk by entity code finds the same 340 (none is deleted).
    QStringList mitDel;
    oPrefix->getPrefixListe(mitDel, true, true, false, false);
    EXPECT_EQ(mitDel.size(), 340);
    EXPECT_TRUE(mitDel.contains("RA-AS;Asiatic Russia;"));

    QStringList wae;
    oPrefix->getPrefixListe(wae, false, false, false, false);
    EXPECT_TRUE(wae.contains("IT9;Sicily;"));
    EXPECT_TRUE(wae.contains("DL;Fed. Rep. of Germany;"));
    EXPECT_EQ(wae.size(), QSet<QString>(wae.begin(), wae.end()).size());

    // The second call is served from the cache, even when the table is gone.
    QStringList zweite;
    // Connections are closed before the file goes: an open handle could keep a removed file
    // readable on Linux and block the removal on Windows.
    sqliteDriverListe().SchliesseConnections(false);
    QFile::remove(datenDb());
    oPrefix->getPrefixListe(zweite, false, true, false, false);
    EXPECT_EQ(zweite, *oPrefix->PrefixListeOhneDel);
    EXPECT_EQ(zweite.size(), 340);
}

} // namespace

} // namespace prefixdaten_test
