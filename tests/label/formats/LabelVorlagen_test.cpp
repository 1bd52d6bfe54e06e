/*
 * Exercises label templates from saving to reuse: elements are put on the fixture's panel, stored
 * in a template project with SaveLabel, read back into another container and compared there. The
 * same stored rows feed the cases for choosing a template, for its temporary copy and for the
 * template's note. A template can span several rows, so the larger cases build one that does and
 * then check that it is stored or deleted as a whole. The failing-disk cases switch the disk off
 * only around the step under test, so that setup and counting run normally. The last cases cover
 * the built-in starter templates and the scaling of elements.
 */
#include "entwurf_fixture.h"

#include "label/elements/QvBlatt.h"
#include "label/formats/LabelVorlageAnpassung.h"
#include "label/formats/LabelVorlagen.h"
#include "support/volldisk.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace labelvorlagen_test {

using namespace qdlabel;

namespace {

// Gives each test an empty template project named "Eigene"/"Vorlage" next to the panel that the
// base fixture provides.
class LabelVorlagenTest : public qdtest::EntwurfTest
{
protected:
    void SetUp() override
    {
        // The base must be set up first, because creating the template project relies on what it
        // prepares.
        EntwurfTest::SetUp();
        vorlage =
            neuesLabel(QStringLiteral("Eigene"), QStringLiteral("Vorlage"), eProjectLabelVorlage);
    }
    void TearDown() override
    {
        // Released before the base shuts down. Left to the destructor, the project object would
        // outlive TearDown.
        vorlage.reset();
        EntwurfTest::TearDown();
    }
    // All placeholders get the same box, because these tests compare order, caption and field
    // index and not the position.
    TQvPlatzhalter *ph(int32_t feld, const QString &caption, int32_t ds = 0,
                       const QString &format = {})
    {
        auto *p = neu<TQvPlatzhalter>(panel, 1, 1, 20, 5);
        p->phFeldIndex = feld;
        p->Setcaption(caption);
        p->phDSNummer = ds;
        p->phFormatstring = format;
        return p;
    }
    std::unique_ptr<TdbProject> vorlage;
};

TEST_F(LabelVorlagenTest, SampleValuesByFieldAndRecord)
{
    // One placeholder as saved and what loading must make of it. feldDanach differs from feld only
    // in the first row, where 6 becomes 5.
    struct Fall
    {
        int32_t feld;
        const char *caption;
        int32_t ds;
        const char *format;
        int32_t feldDanach;
        const char *erwartet;
    } faelle[] = {
        {6, "RSTr", 0, "", 5, "599"},   // turned into the sent report
        {6, "RST", 3, "", 6, "599004"}, // third sample QSO
        {6, "RST", 1, "", 6, "599"},    // first
        {2, "Datum", 2, "dd.mm.yyyy", 2, "21.10.2000"},
        {9, "Freq", 2, "99.9", 9, " 3.5"}, // the mask keeps its width
        {3, "Zeit", 3, "", 3, "08:23"},
        {1, "Call", 4, "", 1, "XX9ABC"}, // record-independent values for any record
        {3, "Zeit", 4, "", 3, "Zeit"},   // no sample QSO 4
        {16, "Loc", 0, "", 16, "JO51MM"},
        {11, "Mode", 2, "", 11, "CW"},
        {15, "Sat", 2, "", 15, "EinSAT 2"},
        {40, "Frei", 0, "", 40, "Frei"}, // no sample value
    };
    // The check below pairs element i with row i, so it depends on loading in the order of saving.
    for (const Fall &f : faelle)
        ph(f.feld, QString::fromLatin1(f.caption), f.ds, QString::fromLatin1(f.format));
    ASSERT_TRUE(LabelBlattFkt().SaveLabel(panel, *vorlage));

    TQvLabelPanel ziel;
    ziel.dpix = 10;
    // true with no QSO asks for sample captions; the next test passes false and a real QSO.
    LabelBlattFkt().LoadVorlage(ziel, true, nullptr, *vorlage);
    // Must stop the test on a mismatch, since the loop uses the element index to read faelle.
    ASSERT_EQ(ziel.Elemente.Count(), int32_t(std::size(faelle)));
    for (int32_t i = 0; i < ziel.Elemente.Count(); ++i) {
        // The cast holds because only placeholders were saved and ziel started empty.
        auto *p = static_cast<TQvPlatzhalter *>(ziel.Elemente.At(i));
        SCOPED_TRACE(i);
        EXPECT_EQ(p->phFeldIndex, faelle[i].feldDanach);
        EXPECT_EQ(p->Getcaption(), QString::fromLatin1(faelle[i].erwartet));
        EXPECT_TRUE(p->ohneRahmen);
        // "99.9" is the only mask in the table with a 9, so this bites on the frequency row: its
        // mask must be used up by the time the caption is filled.
        EXPECT_FALSE(p->phFormatstring.contains(QLatin1Char('9')));
    }
    // LoadVorlage works on the caller's project object, so the number it is left standing on is
    // checked too.
    EXPECT_EQ(vorlage->lfdNummer(), 0);
}

TEST_F(LabelVorlagenTest, PlainTemplateKeepsSpecialCaptionsAndFillsQSOFields)
{
    auto qso = std::make_unique<TdbQSO>(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    qso->Clear();
    // These column numbers are not those of the placeholders: here 2 takes the call sign and 1 the
    // date, while the sample table above has Call at 1 and Datum at 2.
    qso->LbSet(2, QStringLiteral("XX7QQ"));
    qso->LbSet(1, QStringLiteral("01.03.2024"));
    ASSERT_TRUE(qso->Add(eDBAddStd, false));
    // Goes to the row just added by its own number, so that the load below reads a stored QSO.
    ASSERT_TRUE(qso->FindeNr(qso->getAutore()));

    // The four placeholders share field 1, so the caption alone decides: two reserved ones stay,
    // another one starting with two underscores takes the QSO's value, and plain text stays.
    ph(1, QStringLiteral("__DIDAridida__"));
    ph(1, QStringLiteral("__Bureau__"));
    ph(1, QStringLiteral("__Feld"));
    ph(1, QStringLiteral("Fest"));
    ASSERT_TRUE(LabelBlattFkt().SaveLabel(panel, *vorlage));
    TQvLabelPanel ziel;
    ziel.dpix = 10;
    neu<TqvRect>(ziel, 0, 0, 5, 5); // what the owner holds stays
    LabelBlattFkt().LoadVorlage(ziel, false, qso.get(), *vorlage);
    // One rectangle that was there plus four loaded placeholders; the loaded ones therefore start
    // at index 1.
    ASSERT_EQ(ziel.Elemente.Count(), 5);
    // Valid from index 1 on only, as element 0 is the rectangle.
    auto caption = [&](int i) {
        return static_cast<TQvPlatzhalter *>(ziel.Elemente.At(i))->Getcaption();
    };
    EXPECT_EQ(caption(1), QStringLiteral("__DIDAridida__"));
    EXPECT_EQ(caption(2), QStringLiteral("__Bureau__"));
    bool d = false;
    int32_t w = 0;
    // The expected text comes from the QSO itself instead of being written out here. An empty
    // value must show as one blank; d and w only serve the call and are not checked.
    const QString wert = qso->Logbuch_GetQSOStr(1, QString(), d, w);
    EXPECT_EQ(caption(3), wert.isEmpty() ? QStringLiteral(" ") : wert);
    EXPECT_NE(caption(3), QStringLiteral("__Feld"));
    EXPECT_EQ(caption(4), QStringLiteral("Fest"));
    // Without sample mode the frame setting stays off, whereas the sample load in the test above
    // turns it on.
    EXPECT_FALSE(static_cast<TQvPlatzhalter *>(ziel.Elemente.At(4))->ohneRahmen);
}

TEST_F(LabelVorlagenTest, ChosenTemplateIsAddedAndItsTemporaryCopyRemovedWithAllRows)
{
    const QString tg = QStringLiteral("Temp"), tn = QStringLiteral("Kopie");
    auto kopie = neuesLabel(tg, tn, eProjectLabelVorlage);
    // Big enough for a continuation row.
    for (int i = 0; i < 500; ++i) {
        // 500 captions of 200 characters make 100,000 characters of text alone.
        auto *t = neu<TQvLabel>(panel, i % 100, 1, i % 100 + 5, 6);
        t->Setcaption(QString(200, QLatin1Char('v')));
    }
    ASSERT_TRUE(LabelBlattFkt().SaveLabel(panel, *kopie));
    // Without a second row, the check for an empty result further down would not show that
    // continuation rows are deleted too.
    ASSERT_GE(zeilen(*kopie, tg, tn).size(), 2u);

    TQvBlatt blatt;
    neu<TqvRect>(blatt, 0, 0, 5, 5);
    blatt.SetGeaendertVermerk(true);
    // Stands in for the user's choice: it moves the project to the copy and reports whether it was
    // found. GetVorlage then loads from that position.
    qdbase::Seam<bool(TQvContainer &, TdbQSO *, TdbProject &)>::Scoped wahl(
        VorlagenWahl(),
        [&](TQvContainer &, TdbQSO *, TdbProject &v) { return v.FindeGruppeName(tg, tn, 0); });
    LabelBlattFkt().GetVorlage(blatt, nullptr);
    // The rectangle that was on the sheet plus the 500 loaded labels: a template is added and does
    // not replace the content.
    EXPECT_EQ(blatt.Elemente.Count(), 501);
    EXPECT_TRUE(zeilen(*kopie, tg, tn).empty());

    // Cancelled: nothing changes.
    qdbase::Seam<bool(TQvContainer &, TdbQSO *, TdbProject &)>::Scoped nichts(
        VorlagenWahl(), [](TQvContainer &, TdbQSO *, TdbProject &) { return false; });
    LabelBlattFkt().GetVorlage(blatt, nullptr);
    EXPECT_EQ(blatt.Elemente.Count(), 501);
}

// A template's note: its temporary copy (which carries the template's settings) leaves it when
// it goes; the template takes it along.
TEST_F(LabelVorlagenTest, ATemplatesNoteOutlivesItsTemporaryCopyAndGoesWithIt)
{
    // Collects the text of every stored note through a project object of its own, so the result
    // does not depend on where vorlage stands.
    const auto notizen = [] {
        QStringList r;
        TdbProject n(eProjectVorlageNotiz, 0, eDBFlushNein, eTreiberSQLite);
        for (bool ok = n.Erste(1, eDBLimitAll); ok; ok = n.Naechste(true, true))
            r << n.SNotiz();
        return r;
    };
    ASSERT_GT(vorlage->setNotiz(QStringLiteral("Hinweis zur Vorlage"), true), 0);
    neu<TQvLabel>(panel, 1, 1, 20, 5);
    // The key holds the group in its first ten characters, padded with blanks, and the name after
    // that; hence left(10) and mid(10), both trimmed. An empty key means that nothing was stored.
    const QString key = SpeichereTempVorlage(panel.Elemente, *vorlage);
    ASSERT_FALSE(key.isEmpty());
    ASSERT_TRUE(LoescheTempVorlage(*vorlage, key.left(10).trimmed(), key.mid(10).trimmed()));
    // Exactly one entry: deleting the copy has neither removed the note nor left a second one
    // behind.
    EXPECT_EQ(notizen(), QStringList{"Hinweis zur Vorlage"});
    // vorlage was passed to both the storing and the deleting of the copy, so it is put back on
    // the template before its note is read.
    ASSERT_TRUE(vorlage->FindeGruppeName(QStringLiteral("Eigene"), QStringLiteral("Vorlage"), 0));
    EXPECT_EQ(vorlage->getNotiz(), QStringLiteral("Hinweis zur Vorlage"));

    ASSERT_TRUE(
        LabelBlattFkt().LoescheLabel(*vorlage, QStringLiteral("Eigene"), QStringLiteral("Vorlage")));
    EXPECT_TRUE(notizen().isEmpty());
}

// The template tests on a disk that can fail (in place before the tables open).
class VorlagenPlatte : public LabelVorlagenTest
{
protected:
    // As a member it exists before gtest calls SetUp and lasts until after TearDown, so it covers
    // the whole time the tables are in use.
    qdtest::VollePlatte platte;
};

// "Vorlage einfügen" while the disk fails once the template is chosen: the template is in the
// editor, its temporary copy stays whole, and one message says so with the cause.
TEST_F(VorlagenPlatte, ATemporaryCopyThatCannotBeDeletedIsToldOnceAndStaysWhole)
{
    const QString tg = QString::fromLatin1(kTempVorlageGruppe), tn = QStringLiteral("0000000000");
    auto kopie = neuesLabel(tg, tn, eProjectLabelVorlage);
    for (int i = 0; i < 500; ++i) {
        auto *t = neu<TQvLabel>(panel, i % 100, 1, i % 100 + 5, 6);
        t->Setcaption(QString(200, QLatin1Char('v')));
    }
    ASSERT_TRUE(LabelBlattFkt().SaveLabel(panel, *kopie));
    // The reference for each round below. One copy can serve all rounds because no round may
    // delete any of it.
    const auto alle = zeilen(*kopie, tg, tn);
    ASSERT_GE(alle.size(), 2u);
    for (const qdtest::PlattenFall &fall : qdtest::kPlattenFaelle) {
        SCOPED_TRACE(fall.name);
        // Each round expects exactly one message, so those of the round before must go.
        meldungen.clear();
        TQvBlatt blatt;
        qdbase::Seam<bool(TQvContainer &, TdbQSO *, TdbProject &)>::Scoped wahl(
            VorlagenWahl(), [&](TQvContainer &, TdbQSO *, TdbProject &v) {
                // The failure starts only here, inside the choice: place and code first, then the
                // switch. Finding and loading the template must still work with it on.
                platte.stelle = fall.stelle;
                platte.fehler = fall.code;
                platte.voll = true;
                return v.FindeGruppeName(tg, tn, 0);
            });
        LabelBlattFkt().GetVorlage(blatt, nullptr);
        // Back to a working disk before zeilen reads the rows for the comparison.
        platte.voll = false;
        EXPECT_EQ(blatt.Elemente.Count(), 500);
        EXPECT_EQ(zeilen(*kopie, tg, tn), alle);
        ASSERT_EQ(meldungen.size(), 1) << qPrintable(meldungen.join('\n'));
        // The message has to give the cause in brackets and name the group, but none of the
        // database engine's own wording.
        EXPECT_TRUE(meldungen[0].contains(qdtest::inKlammern(fall.grund)))
            << qPrintable(meldungen[0]);
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("„TEMP“"))) << qPrintable(meldungen[0]);
        for (const char *e : qdtest::kEngineTexte)
            EXPECT_FALSE(meldungen[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                << qPrintable(meldungen[0]);
    }
}

// A temporary copy of several rows written while the disk fails from each of its writes on:
// nothing of it stays, and one message names the cause.
TEST_F(VorlagenPlatte, ATemporaryCopyIsStoredWholeOrNotAtAll)
{
    for (int i = 0; i < 500; ++i) {
        auto *t = neu<TQvLabel>(panel, i % 100, 1, i % 100 + 5, 6);
        t->Setcaption(QString(200, QLatin1Char('v')));
    }
    const QString tg = QString::fromLatin1(kTempVorlageGruppe);
    // Counts the rows of the temporary group over the whole template table, continuation rows
    // included, so leftovers under any name are found.
    const auto tempZeilen = [&] {
        TdbProject v(eProjectLabelVorlage, 0, eTreiberSQLite);
        int n = 0;
        for (bool ok = v.Erste(1, eDBLimitAll); ok; ok = v.Naechste(false, true))
            n += v.Gruppe().trimmed() == tg;
        return n;
    };
    platte.schreibzugriffe = 0;
    // A trial run with a limit that is not reached: it yields the number of writes one copy takes,
    // which sets the range of the loop below.
    platte.vollAb = LONG_MAX;
    const QString key = SpeichereTempVorlage(panel.Elemente, *vorlage);
    const long writes = platte.schreibzugriffe;
    platte.vollAb = -1;
    ASSERT_FALSE(key.isEmpty());
    const int ganz = tempZeilen();
    ASSERT_GE(ganz, 2);
    // The trial copy must go, or the rounds that expect no rows would count it.
    ASSERT_TRUE(
        LabelBlattFkt().LoescheLabel(*vorlage, key.left(10).trimmed(), key.mid(10).trimmed()));
    // Spreads the rounds over the writes: with 100 writes the step is 8, giving 1, 9 and so on to
    // 97. For fewer than 12 writes the division gives 0, and max keeps the step at 1 so that the
    // loop ends.
    for (long ab = 1; ab <= writes; ab += std::max(1L, writes / 12)) {
        SCOPED_TRACE(ab);
        meldungen.clear();
        platte.schreibzugriffe = 0;
        platte.vollAb = ab;
        const QString k = SpeichereTempVorlage(panel.Elemente, *vorlage);
        // Both switches go off before counting, so that the count itself does not meet the
        // failure.
        platte.vollAb = -1;
        platte.voll = false;
        const int n = tempZeilen();
        // A key may come back even in a failing round. Then the copy must be complete and no
        // message shown, and it is deleted so that the next round starts from zero rows.
        if (!k.isEmpty()) {
            EXPECT_EQ(n, ganz);
            EXPECT_TRUE(meldungen.isEmpty()) << qPrintable(meldungen.join('\n'));
            ASSERT_TRUE(
                LabelBlattFkt().LoescheLabel(*vorlage, k.left(10).trimmed(), k.mid(10).trimmed()));
            continue;
        }
        EXPECT_EQ(n, 0);
        ASSERT_EQ(meldungen.size(), 1) << qPrintable(meldungen.join('\n'));
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("(der Datenträger ist voll)")))
            << qPrintable(meldungen[0]);
    }
}

TEST_F(LabelVorlagenTest, StarterTemplatesAreInstalledOnceAndShowSamples)
{
    TdbProject vorlagen(eProjectLabelVorlage, 0, eTreiberSQLite);
    EXPECT_EQ(ErstelleStartvorlagen(vorlagen), 3);
    // A second call finds the three templates in place and adds none.
    EXPECT_EQ(ErstelleStartvorlagen(vorlagen), 0);

    // breite and hoehe are the label's size in millimetres and bound the edges of every element on
    // it.
    struct Fall
    {
        const char *gruppe, *name;
        double breite, hoehe;
    } faelle[] = {{kVorlagenGruppeKarte, kVorlageQSLKarte, 140, 90},
                  {kVorlagenGruppeEtikette, kVorlageEtikett3x8, 70, 37},
                  {kVorlagenGruppeEMail, kVorlageEMailQSL, 140, 90}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // LoadVorlage reads from where the project stands, so each template has to be looked up
        // first.
        ASSERT_TRUE(vorlagen.FindeGruppeName(QString::fromLatin1(f.gruppe),
                                             QString::fromLatin1(f.name), 0));
        TQvLabelPanel ziel;
        ziel.dpix = 10;
        LabelBlattFkt().LoadVorlage(ziel, true, nullptr, vorlagen);
        // A set, so a field that a template uses twice counts once.
        std::set<int32_t> felder;
        for (int32_t i = 0; i < ziel.Elemente.Count(); ++i) {
            TQvShape *e = ziel.Elemente.At(i);
            EXPECT_GE(e->Links().mm(), 0);
            EXPECT_GE(e->Oben().mm(), 0);
            EXPECT_LE(e->Rechts().mm(), f.breite);
            EXPECT_LE(e->Unten().mm(), f.hoehe);
            EXPECT_GT(e->Rechts().mm(), e->Links().mm());
            if (auto *p = dynamic_cast<TQvPlatzhalter *>(e)) {
                felder.insert(p->phFeldIndex);
                EXPECT_TRUE(p->ohneRahmen);
            }
        }
        // Call, date, time, report, frequency and mode of the templates' standard fields.
        EXPECT_EQ(felder, (std::set<int32_t>{1, 2, 3, 5, 9, 11}));
    }
}

// Growing and shrinking, each axis by its own ratio: every edge lands on its scaled place, also
// where the near edge would have to pass the far one's old place.
TEST_F(LabelVorlagenTest, ScalingMovesEveryEdgeByItsAxisRatio)
{
    // Targets for a source of 100 x 50, giving the factors 3 and 3, 0.4 and 0.4, 3 and 0.4, 0.4
    // and 3, so growing and shrinking also meet in one call.
    struct Fall
    {
        double zielBreite, zielHoehe;
    } faelle[] = {{300, 150}, {40, 20}, {300, 20}, {40, 150}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.zielBreite << " x " << f.zielHoehe);
        TQvLabelPanel ziel;
        ziel.dpix = 10;
        // Narrow boxes far from the origin: scaled, each lies beyond the other's old edges.
        auto *e = neu<TqvRect>(ziel, 60, 30, 70, 36);
        // With factor 3 the left edge goes from 60 to 180, past the old right edge at 70; with 0.4
        // the right edge goes from 70 to 28, before the old left edge at 60. An edge checked
        // against its unmoved partner would end up in the wrong place.
        ASSERT_TRUE(SkaliereElemente(ziel.Elemente, 100, 50, f.zielBreite, f.zielHoehe));
        const double rx = f.zielBreite / 100, ry = f.zielHoehe / 50;
        // At dpix 10 the tolerance of 0.1 mm is one pixel.
        EXPECT_NEAR(e->Links().mm(), 60 * rx, 0.1);
        EXPECT_NEAR(e->Rechts().mm(), 70 * rx, 0.1);
        EXPECT_NEAR(e->Oben().mm(), 30 * ry, 0.1);
        EXPECT_NEAR(e->Unten().mm(), 36 * ry, 0.1);
        ziel.Elemente.Clear();
    }
    TQvLabelPanel leer;
    // A source width of 0 has no ratio, so the call must refuse it.
    EXPECT_FALSE(SkaliereElemente(leer.Elemente, 0, 50, 100, 50));
}

} // namespace

} // namespace labelvorlagen_test
