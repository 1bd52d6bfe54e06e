/*
 * Label designs are built on a panel, saved to the database, loaded into another container and
 * compared with what went in. Saving packs the elements' records into blocks, one per row, under
 * one group and name with row numbers from 0; loading reads the rows in order, restores the links
 * between elements and lines linked elements up. The tests share the fixture's panel, its label
 * row and its list of messages. The label has to stand on row 0 before a load, so tests that moved
 * it go back there first. Later tests cover damaged rows, moved pictures, the picture cache and
 * the questions asked while loading for print.
 */
#include "entwurf_fixture.h"

#include "data/dbBase_SqLite.h"
#include "data/sqlitedb.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvCircle.h"
#include "label/elements/QvDEtik.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvTextfeld.h"

#include "support/modal_runner.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sys/inotify.h>
#include <unistd.h>

namespace labelblattfkt_test {

using namespace qdlabel;

namespace {

// Bytes the element takes in a block. Save writes at position c, counted from 1, and moves c
// behind the record: if c ends at 41, the record has 40 bytes.
int32_t groesse(TQvShape &el)
{
    auto b = std::make_unique<TLabelBlock>();
    int32_t c = 1;
    el.Save(*b, c, true);
    return c - 1;
}

// Helpers for filling a block to the exact byte, which the tests of the row limit depend on.
class LabelBlattFktTest : public qdtest::EntwurfTest
{
protected:
    TLabelBlattFkt &fkt = LabelBlattFkt();
    // The key the saved rows are looked up by; it also appears in the messages as „Test/Karte“.
    const QString g = QStringLiteral("Test"), n = QStringLiteral("Karte");

    // A text whose record is exactly bytes long.
    TQvLabel *textMitGroesse(TQvContainer &c, int32_t bytes)
    {
        auto *t = neu<TQvLabel>(c, 1, 1, 20, 5);
        t->Setcaption(QStringLiteral("x"));
        // Measured with one character and then reduced by 1, because an empty text writes no
        // record at all. If the record with "x" has 60 bytes, basis is 59, and a request for 100
        // bytes needs 41 characters. bytes must be greater than basis.
        const int32_t basis = groesse(*t) - 1;
        t->Setcaption(QString(bytes - basis, QLatin1Char('x')));
        EXPECT_EQ(groesse(*t), bytes);
        return t;
    }

    // Rectangles and one text that fill exactly bytes of a block.
    void fuelle(TQvContainer &c, int32_t bytes)
    {
        // The probe and the text t are only measured and not added to the list. The size of one
        // rectangle stands for the others, so a rectangle's record must not change its length with
        // its position.
        TqvRect probe(&c, kLadePos, kLadePos);
        probe.SetRechts(Length::fromMm(5));
        probe.SetUnten(Length::fromMm(5));
        const int32_t s = groesse(probe);
        int32_t rest = bytes;
        TQvLabel t(&c, kLadePos, kLadePos);
        t.Setcaption(QStringLiteral("x"));
        const int32_t basis = groesse(t);
        // Rectangles are added while the rest stays more than 20 bytes above the smallest text
        // record. With bytes = 1000, s = 100 and basis = 60 the loop ends at a rest of 100, which
        // the text then fills exactly. The text is the last element, and the block limit test
        // relies on that.
        for (int32_t i = 0; rest - s > basis + 20; ++i, rest -= s)
            neu<TqvRect>(c, i % 100, 1, i % 100 + 5, 6);
        textMitGroesse(c, rest);
    }

    // Checks fuelle from outside: the records of the whole list together must give the requested
    // bytes.
    int32_t summe(TQvContainer &c)
    {
        int32_t s = 0;
        for (int32_t i = 0; i < c.ElementListe()->Count(); ++i)
            s += groesse(*c.ElementListe()->At(i));
        return s;
    }
};

// Saves five kinds of element, mixed and linked, and compares the loaded list with the saved one
// by position in the list, so a changed order fails too.
TEST_F(LabelBlattFktTest, FortyElementsWithLinksRoundTrip)
{
    std::vector<TQvShape *> quelle;
    for (int32_t i = 0; i < 40; ++i) {
        // A grid of eight columns: element 11 stands at x = 3 x 12 = 36 mm and y = 1 x 15 = 15 mm.
        const double x = (i % 8) * 12.0, y = (i / 8) * 15.0;
        TQvShape *e = nullptr;
        switch (i % 5) {
        case 0:
            e = neu<TqvRect>(panel, x, y, x + 8, y + 6);
            break;
        case 1:
            e = neu<TQvLinie>(panel, x, y, x + 9, y + 3);
            break;
        case 2:
            e = neu<TqvCircle>(panel, x, y, x + 7, y + 7);
            break;
        case 3: {
            auto *t = neu<TQvLabel>(panel, x, y, x + 10, y + 4);
            t->Setcaption(QStringLiteral("T%1").arg(i));
            e = t;
            break;
        }
        default: {
            auto *p = neu<TQvPlatzhalter>(panel, x, y, x + 10, y + 4);
            p->Setcaption(QStringLiteral("P%1").arg(i));
            p->phFeldIndex = i;
            e = p;
            break;
        }
        }
        quelle.push_back(e);
    }
    // Chains of three: 0 <- 1 <- 2, 3 <- 4 <- 5 ...; a link backwards in the order too.
    for (int32_t i = 0; i + 2 < 39; i += 3) {
        // The loop ends with i = 36, so elements 0 to 38 form 13 chains and element 39 stays free
        // for the link set next.
        quelle[size_t(i + 1)]->TCVorgaenger = quelle[size_t(i)];
        quelle[size_t(i + 2)]->TCVorgaenger = quelle[size_t(i + 1)];
    }
    // Element 5 leaves its chain and follows one that is stored after it. On loading, element 39
    // does not exist yet when 5 is read, so links cannot be resolved while reading in order.
    quelle[5]->TCVorgaenger = quelle[39];
    // Lined up before the snapshot, so that vorher holds the aligned positions; a load that aligns
    // linked elements would otherwise move them and the comparison would fail.
    fkt.AnpassungNachfolger(panel);

    // Plain values, because the loaded elements are new objects; a link is therefore kept as a
    // number and not as a pointer.
    struct Bild
    {
        char typ;
        double l, o, r, u;
        int32_t vorgaenger;
    };
    auto abbild = [](const TQvElementListe &l) {
        std::vector<Bild> v;
        for (int32_t i = 0; i < l.Count(); ++i) {
            TQvShape *e = l.At(i);
            v.push_back({e->Typkennung(), e->Links().mm(), e->Oben().mm(), e->Rechts().mm(),
                         e->Unten().mm(), l.Elementnummer(e->TCVorgaenger)});
        }
        return v;
    };
    const auto vorher = abbild(panel.Elemente);
    ASSERT_TRUE(fkt.SaveLabel(panel, *label));
    EXPECT_EQ(label->lfdNummer(), 0);

    TQvLabelPanel ziel;
    ziel.dpix = 10;
    EXPECT_EQ(fkt.LoadLabel(ziel, nullptr, *label, false), TLadeErgebnis::Geladen);
    const auto nachher = abbild(ziel.Elemente);
    ASSERT_EQ(nachher.size(), vorher.size());
    for (size_t i = 0; i < vorher.size(); ++i) {
        EXPECT_EQ(nachher[i].typ, vorher[i].typ) << i;
        EXPECT_NEAR(nachher[i].l, vorher[i].l, 1e-6) << i;
        EXPECT_NEAR(nachher[i].o, vorher[i].o, 1e-6) << i;
        EXPECT_NEAR(nachher[i].r, vorher[i].r, 1e-6) << i;
        EXPECT_NEAR(nachher[i].u, vorher[i].u, 1e-6) << i;
        EXPECT_EQ(nachher[i].vorgaenger, vorher[i].vorgaenger) << i;
    }
    // Numbers count from 1 while the index counts from 0: index 2 follows index 1, which is number
    // 2, and index 5 follows index 39, which is number 40.
    EXPECT_EQ(nachher[2].vorgaenger, 2);
    EXPECT_EQ(nachher[5].vorgaenger, 40);
    EXPECT_TRUE(meldungen.isEmpty());
}

// The stored link is a number, so saving and loading must count the same elements. Of the four
// elements here two are written, a as number 1 and b as number 2.
TEST_F(LabelBlattFktTest, LinkNumbersCountOnlyWrittenElements)
{
    // A disabled element and an empty text write nothing and take no number.
    auto *a = neu<TqvRect>(panel, 0, 0, 5, 5);
    neu<TqvRect>(panel, 0, 10, 5, 15)->Enabled = false;
    neu<TQvLabel>(panel, 0, 20, 5, 25)->Setcaption(QString());
    auto *b = neu<TqvRect>(panel, 20, 0, 25, 5);
    b->TCVorgaenger = a;
    ASSERT_TRUE(fkt.SaveLabel(panel, *label));
    // SaveLabel also sets the number in the element itself.
    EXPECT_EQ(b->Vorgaenger, 1);

    // Loaded into a cell that already holds a frame, the link still finds its element.
    TQvDEtik zelle(nullptr, label.get());
    zelle.DPix = 10;
    auto rahmen = std::make_unique<TqvRect>(&zelle, kLadePos, kLadePos);
    rahmen->Tag = 555;
    zelle.Elemente.Add(std::move(rahmen));
    auto qso = std::make_unique<TdbQSO>(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    fkt.LoadLabel(zelle, qso.get(), *label, false);
    // The frame keeps index 0 and the loaded elements go to 1 and 2. The stored number 1 is
    // counted from the first element of this load; counted from the start of the list it would
    // link b to the frame.
    ASSERT_EQ(zelle.Elemente.Count(), 3);
    EXPECT_EQ(zelle.Elemente.At(2)->TCVorgaenger, zelle.Elemente.At(1));
    // In a cell the gap is 2 mm, bottoms aligned.
    EXPECT_NEAR(zelle.Elemente.At(2)->Links().mm(), zelle.Elemente.At(1)->Rechts().mm() + 2, 0.15);
    // qso is declared after zelle and is destroyed before it; clearing here removes the elements
    // while qso still exists.
    zelle.Elemente.Clear();
}

// A linked element moves to the right of its predecessor with a gap of 1 mm and takes over its
// bottom edge; its size stays.
TEST_F(LabelBlattFktTest, ChainsLineUpAndCyclesStay)
{
    auto *a = neu<TqvRect>(panel, 0, 0, 10, 10);
    auto *b = neu<TqvRect>(panel, 40, 30, 50, 35);
    auto *c = neu<TqvRect>(panel, 70, 50, 80, 52);
    c->TCVorgaenger = b; // listed after its predecessor's own link
    b->TCVorgaenger = a;
    auto *x = neu<TqvRect>(panel, 0, 60, 5, 65);
    auto *y = neu<TqvRect>(panel, 30, 70, 35, 72);
    x->TCVorgaenger = y;
    y->TCVorgaenger = x;
    fkt.AnpassungNachfolger(panel);
    // a ends at 10 mm, so b starts at 11 and ends at 21, and c starts at 22. This comes out only
    // if b is placed before c is measured against it.
    EXPECT_NEAR(b->Links().mm(), 11, 0.15);
    EXPECT_NEAR(b->Unten().mm(), 10, 0.15);
    EXPECT_NEAR(c->Links().mm(), b->Rechts().mm() + 1, 0.15);
    EXPECT_NEAR(c->Unten().mm(), 10, 0.15);
    // x and y wait for each other, so neither has a fixed start. The call must return all the
    // same, and the narrow tolerance says that they have not moved at all.
    EXPECT_NEAR(x->Links().mm(), 0, 1e-9);
    EXPECT_NEAR(y->Links().mm(), 30, 1e-9);

    // The editor's sheet runs the same layout when an element moved.
    TQvBlatt blatt;
    auto *k = neu<TqvRect>(blatt, 0, 0, 10, 10);
    auto *m = neu<TqvRect>(blatt, 40, 30, 50, 35);
    m->TCVorgaenger = k;
    blatt.AnpassungNachfolger();
    EXPECT_NEAR(m->Links().mm(), 11, 0.3);
    EXPECT_NEAR(m->Unten().mm(), 10, 0.3);
}

// A record is not split between rows: when the last one does not fit by a single byte, it moves as
// a whole to the next row.
TEST_F(LabelBlattFktTest, BlockLimitContinuationRowsAndShrinking)
{
    // The border case first: a block filled to its last byte still needs one row.
    fuelle(panel, kLBBGroesse);
    ASSERT_EQ(summe(panel), kLBBGroesse);
    ASSERT_TRUE(fkt.SaveLabel(panel, *label));
    EXPECT_EQ(zeilen(*label, g, n), std::vector<int32_t>{0});
    EXPECT_EQ(label->LBlockgroesse(), kLBBGroesse);

    // One byte more: the last element goes to row 1, with a placeholder of record 3 there.
    auto *t = static_cast<TQvLabel *>(panel.Elemente.At(panel.Elemente.Count() - 1));
    t->Setcaption(t->Getcaption() + QLatin1Char('x'));
    auto *ph = neu<TQvPlatzhalter>(panel, 1, 1, 10, 5);
    ph->Setcaption(QStringLiteral("Call"));
    ph->phDSNummer = 3;
    ASSERT_TRUE(fkt.SaveLabel(panel, *label));
    EXPECT_EQ(zeilen(*label, g, n), (std::vector<int32_t>{0, 1}));
    // The whole text has left row 0, so that row is now shorter than full, and row 1 holds exactly
    // the text and the placeholder.
    EXPECT_LT(label->LBlockgroesse(), kLBBGroesse);
    // Read on row 0, although the placeholder with record 3 is stored in row 1: the number covers
    // the whole design.
    EXPECT_EQ(label->DSAnzahl(), 3);
    ASSERT_TRUE(label->FindeGruppeName(g, n, 1));
    EXPECT_EQ(label->LBlockgroesse(), groesse(*t) + groesse(*ph));
    // Back to the first row, since the check before has moved the label to row 1 and the load is
    // to start at row 0.
    ASSERT_TRUE(label->FindeGruppeName(g, n, 0));

    TQvLabelPanel ziel;
    ziel.dpix = 10;
    EXPECT_EQ(fkt.LoadLabel(ziel, nullptr, *label, false), TLadeErgebnis::Geladen);
    EXPECT_EQ(ziel.Elemente.Count(), panel.Elemente.Count());
    EXPECT_EQ(label->lfdNummer(), 0);

    // Shrunk to a few elements: the continuation row goes.
    while (panel.Elemente.Count() > 3)
        panel.Elemente.Remove(panel.Elemente.At(0));
    ASSERT_TRUE(fkt.SaveLabel(panel, *label));
    EXPECT_EQ(zeilen(*label, g, n), std::vector<int32_t>{0});
    EXPECT_TRUE(meldungen.isEmpty());
}

// After saving, the design must consist of just the rows it needs, whatever was stored under its
// key before.
TEST_F(LabelBlattFktTest, StaleRowsBehindAGapAreReplaced)
{
    fuelle(panel, kLBBGroesse + 100);
    ASSERT_TRUE(fkt.SaveLabel(panel, *label));
    ASSERT_EQ(zeilen(*label, g, n), (std::vector<int32_t>{0, 1}));
    // A stray row 3 behind a gap, as an older program may leave it.
    TdbProject extra(eProjectLabel, 0, eTreiberSQLite);
    // Added through an object of its own, so the label's row buffer is not touched.
    extra.Clear();
    extra.setGruppe(g);
    extra.setName(n);
    extra.setlfdNummer(3);
    ASSERT_TRUE(extra.Add());

    panel.Elemente.Clear();
    neu<TqvRect>(panel, 1, 1, 5, 5);
    // Rows 1 and 3 have to go while row 2 does not exist; deleting upwards until a number is not
    // found would leave row 3 behind.
    ASSERT_TRUE(fkt.SaveLabel(panel, *label));
    EXPECT_EQ(zeilen(*label, g, n), std::vector<int32_t>{0});
}

// Saving is all or nothing: if one row cannot be written, the design stored before has to be there
// unchanged.
TEST_F(LabelBlattFktTest, FailedWriteKeepsTheOldDesign)
{
    neu<TqvRect>(panel, 1, 1, 5, 5);
    ASSERT_TRUE(fkt.SaveLabel(panel, *label));

    // Every new row is refused by the database.
    auto *tr = label->getDB()->SqLiteTreiber;
    const QString tab = tr->getTabelleName();
    tr->getConnection()->exec(QStringLiteral("CREATE TRIGGER nein BEFORE INSERT ON ") + tab +
                              QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'voll'); END;"));
    panel.Elemente.Clear();
    // The 100 bytes above the limit force a second row. It is not in the table yet and has to be
    // inserted, so the trigger is met in any case.
    fuelle(panel, kLBBGroesse + 100);
    label->setvhoehe(12.5); // a pending setting stays in the row buffer
    EXPECT_FALSE(fkt.SaveLabel(panel, *label));
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains(QStringLiteral("„Test/Karte“"))) << qPrintable(meldungen[0]);
    // The failed save must neither drop the pending 12.5 from the buffer nor, as the fresh read
    // below checks, let it reach the database.
    EXPECT_EQ(label->vhoehe(), 12.5);
    // Removed before the second part, where the save has to fail because of the element's size and
    // not because of the trigger.
    tr->getConnection()->exec(QStringLiteral("DROP TRIGGER nein;"));

    // A new object reads the row from the database; the label's own buffer still holds the unsaved
    // setting.
    TdbProject frisch(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(frisch.FindeGruppeName(g, n, 0));
    EXPECT_NE(frisch.vhoehe(), 12.5);
    EXPECT_EQ(zeilen(frisch, g, n), std::vector<int32_t>{0});
    TQvLabelPanel ziel;
    ziel.dpix = 10;
    fkt.LoadLabel(ziel, nullptr, frisch, false);
    EXPECT_EQ(ziel.Elemente.Count(), 1);

    // An element larger than a whole block does not fit anywhere: nothing is written.
    meldungen.clear();
    panel.Elemente.Clear();
    auto *pl = neu<TQvPolyLinie>(panel, 0, 0, 10, 10);
    for (int i = 0; i < 4000; ++i)
        pl->PANeu.push_back({double(i % 100), double(i / 100)});
    ASSERT_GT(groesse(*pl), kLBBGroesse);
    EXPECT_FALSE(fkt.SaveLabel(panel, *label));
    EXPECT_EQ(meldungen.size(), 1);
    // Loading adds to what a container already holds, so the panel is emptied to get a count of
    // this load alone.
    ziel.Elemente.Clear();
    fkt.LoadLabel(ziel, nullptr, frisch, false);
    ASSERT_EQ(ziel.Elemente.Count(), 1);
    // Still the rectangle from the start of the test, not the line with 4000 points.
    EXPECT_EQ(ziel.Elemente.At(0)->Typkennung(), kTypRechteck);
}

// Damage in the middle one of three rows: the load gives what it can read, reports Beschaedigt and
// names the reason in one message.
TEST_F(LabelBlattFktTest, DamagedDesignsLoadWhatTheyCanAndSaySo)
{
    fuelle(panel, 2 * kLBBGroesse + 100); // rows 0, 1 and 2
    ASSERT_TRUE(fkt.SaveLabel(panel, *label));
    ASSERT_EQ(zeilen(*label, g, n), (std::vector<int32_t>{0, 1, 2}));
    TQvLabelPanel ganz;
    ganz.dpix = 10;
    fkt.LoadLabel(ganz, nullptr, *label, false);
    // Number of elements of the undamaged design, the measure for whether a case loses some.
    const int32_t alle = ganz.Elemente.Count();

    // One way to damage the stored design, with the text the message must contain. The function is
    // given the label itself and leaves it on another row.
    struct Fall
    {
        const char *name;
        std::function<void(TdbProject &)> beschaedige;
        const char *grund;
        bool verliert; // elements are lost
    } faelle[] = {
        {"missing row",
         [&](TdbProject &db) { ASSERT_TRUE(db.FindeGruppeName(g, n, 1) && db.Loesche()); },
         "Fortsetzungszeile 1 fehlt", true},
        {"bad length",
         [&](TdbProject &db) {
             // The block stays as it is and only its stored length becomes invalid. Whether
             // elements are lost here is not checked; verliert is false.
             ASSERT_TRUE(db.FindeGruppeName(g, n, 1));
             db.setLBlockgroesse(70000);
             ASSERT_TRUE(db.Change(eDBChangeStd));
         },
         "ungültige Länge", false},
        {"garbage",
         [&](TdbProject &db) {
             // The first byte of the row is overwritten, so the reader meets unknown data right at
             // the start of the block.
             ASSERT_TRUE(db.FindeGruppeName(g, n, 1));
             auto b = std::make_unique<TLabelBlock>();
             db.getLBB(*b);
             (*b)[0] = '#';
             db.setLBB(*b);
             ASSERT_TRUE(db.Change(eDBChangeStd));
         },
         "unbekannte Daten", true},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        // Saved anew for each case, because the damage of the case before is still in the
        // database. The messages are cleared after that, so only those of the load are counted.
        ASSERT_TRUE(fkt.SaveLabel(panel, *label));
        meldungen.clear();
        f.beschaedige(*label);
        // Needed after the damage: the label stands on row 1 or on a row that has just been
        // deleted.
        ASSERT_TRUE(label->FindeGruppeName(g, n, 0));
        TQvLabelPanel ziel;
        ziel.dpix = 10;
        EXPECT_EQ(fkt.LoadLabel(ziel, nullptr, *label, false), TLadeErgebnis::Beschaedigt);
        EXPECT_GT(ziel.Elemente.Count(), 0);
        if (f.verliert) {
            EXPECT_LT(ziel.Elemente.Count(), alle);
        }
        ASSERT_EQ(meldungen.size(), 1);
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("„Test/Karte“")));
        EXPECT_TRUE(meldungen[0].contains(QString::fromUtf8(f.grund))) << qPrintable(meldungen[0]);
        EXPECT_EQ(label->lfdNummer(), 0);
        // Loaded again (the next page of a print run): told once.
        fkt.LoadLabel(ziel, nullptr, *label, false);
        EXPECT_EQ(meldungen.size(), 1);
    }
}

// A picture that was moved is found again in the picture folder. The new path is shown everywhere,
// but stored only when the design is loaded with the editor's sheet as the last argument.
TEST_F(LabelBlattFktTest, RelocatedPictureIsWrittenBackFromTheEditorSheetOnly)
{
    QDir d(dir.path());
    ASSERT_TRUE(d.mkpath(QStringLiteral("alt")) && d.mkpath(QStringLiteral("neu")));
    QImage px(4, 4, QImage::Format_RGB32);
    px.fill(Qt::red);
    const QString alt = dir.path() + QStringLiteral("alt/bild.png");
    ASSERT_TRUE(px.save(alt));
    auto *b = static_cast<TQvImage *>(panel.Elemente.Add(std::make_unique<TQvImage>(&panel)));
    b->Bildname = alt;
    b->SetLinks(Length::fromMm(1));
    b->SetOben(Length::fromMm(1));
    b->SetRechts(Length::fromMm(11));
    b->SetUnten(Length::fromMm(11));
    ASSERT_TRUE(fkt.SaveLabel(panel, *label));
    // This name hides the fixture's neu<...>() for the rest of the test; elements can no longer be
    // made with it from here on.
    const QString neu = dir.path() + QStringLiteral("neu/bild.png");
    ASSERT_TRUE(QFile::rename(alt, neu));
    // A reference to state shared by the whole program. The copy is put back at the end so that
    // later tests do not search in this folder.
    auto &such = BildSuchZustand();
    const TBildSuchZustand vorher = such;
    such.Bildordner = dir.path() + QStringLiteral("neu/");

    // Tells which path is stored in the database. A normal load would find the moved file and
    // return the new path, so for this one load the folder is emptied and the question is answered
    // with no; both are put back afterwards.
    auto gespeichert = [&] {
        TdbProject f(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(f.FindeGruppeName(g, n, 0));
        TQvLabelPanel p;
        p.dpix = 10;
        BildSuchZustand().Bildordner.clear();
        auto alteFrage = BildFrage().set([](const QString &) { return false; });
        fkt.LoadLabel(p, nullptr, f, false);
        BildFrage().set(alteFrage);
        BildSuchZustand().Bildordner = dir.path() + QStringLiteral("neu/");
        return p.Elemente.Count() == 1 ? static_cast<TQvImage *>(p.Elemente.At(0))->Bildname
                                       : QString();
    };

    TQvLabelPanel vorschau(TQvContainerArt::VorschauPanel);
    vorschau.dpix = 10;
    auto qso = std::make_unique<TdbQSO>(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    fkt.LoadLabel(vorschau, qso.get(), *label, false);
    ASSERT_EQ(vorschau.Elemente.Count(), 1);
    EXPECT_EQ(static_cast<TQvImage *>(vorschau.Elemente.At(0))->Bildname, neu);
    // The preview has the new path while the stored one is still the old.
    EXPECT_EQ(gespeichert(), alt);

    // A damaged design is never written back, not even from the editor's sheet.
    TdbProject extra(eProjectLabel, 0, eTreiberSQLite);
    // Row 2 without a row 1 is a gap, which makes the design count as damaged. The picture itself
    // in row 0 is whole, so it could be found and rewritten if damage were ignored.
    extra.Clear();
    extra.setGruppe(g);
    extra.setName(n);
    extra.setlfdNummer(2);
    ASSERT_TRUE(extra.Add());
    TQvBlatt kaputt;
    EXPECT_EQ(fkt.LoadLabel(kaputt, nullptr, *label, false, &kaputt), TLadeErgebnis::Beschaedigt);
    EXPECT_EQ(gespeichert(), alt);
    // The gap is removed again and the label set back to row 0; the last load needs an undamaged
    // design to be allowed to write.
    ASSERT_TRUE(extra.FindeGruppeName(g, n, 2) && extra.Loesche());
    ASSERT_TRUE(label->FindeGruppeName(g, n, 0));

    TQvBlatt blatt;
    EXPECT_EQ(fkt.LoadLabel(blatt, nullptr, *label, false, &blatt), TLadeErgebnis::Geladen);
    EXPECT_EQ(gespeichert(), neu);
    such = vorher;
}

// Opens of the given files, counted by the kernel. Identical events that wait unread are
// merged, so the count is taken after each step.
class Oeffnungen
{
public:
    // Non-blocking, so that read returns at once with an error when no event waits; this is what
    // ends the loop in lies.
    explicit Oeffnungen(const QStringList &dateien) : fd_(inotify_init1(IN_NONBLOCK))
    {
        // The kernel reports a watch number and not a path, so the map leads back to the file. The
        // files must be different ones: a second watch on the same file gives the same number
        // again.
        for (const QString &d : dateien)
            wd_[inotify_add_watch(fd_, QFile::encodeName(d).constData(), IN_OPEN)] = d;
    }
    ~Oeffnungen() { close(fd_); }
    // The destructor closes the descriptor; a copy would close it a second time.
    Oeffnungen(const Oeffnungen &) = delete;
    Oeffnungen &operator=(const Oeffnungen &) = delete;

    // Takes the waiting events out of the queue and adds them to the counts, which are never
    // reset.
    void lies()
    {
        // The bytes are read as inotify_event below, so the buffer needs the alignment of that
        // type.
        alignas(inotify_event) char puffer[65536];
        for (ssize_t len; (len = read(fd_, puffer, sizeof puffer)) > 0;)
            for (char *p = puffer; p < puffer + len;) {
                auto *e = reinterpret_cast<inotify_event *>(p);
                ++anzahl[wd_[e->wd]];
                // One read can deliver several events, and each is followed by len bytes for a
                // name; a step of the plain struct size would land inside that name.
                p += sizeof(inotify_event) + e->len;
            }
    }
    std::map<QString, int> anzahl;

private:
    int fd_;
    std::map<int, QString> wd_;
};

// One picture more than the cache holds, shown in three cells. A full cache keeps what it has: if
// it replaced old pictures instead, running through the same list again and again would read them
// from disk each time.
TEST_F(LabelBlattFktTest, PicturesOfAPrintPreviewAreReadOncePerFileUpToTheCacheSize)
{
    QStringList dateien;
    for (int i = 0; i <= kBildCacheGroesse; ++i) {
        QImage px(4, 4, QImage::Format_RGB32);
        px.fill(QColor(i * 20, 0, 0));
        const QString d = dir.path() + QStringLiteral("bild%1.png").arg(i);
        ASSERT_TRUE(px.save(d));
        dateien << d;
        auto *b = static_cast<TQvImage *>(panel.Elemente.Add(std::make_unique<TQvImage>(&panel)));
        b->Bildname = d;
        b->SetRechts(Length::fromMm(5));
        b->SetUnten(Length::fromMm(5));
    }
    ASSERT_TRUE(fkt.SaveLabel(panel, *label));

    TqvDruckVorschau box;
    auto qso = std::make_unique<TdbQSO>(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    const int zellen = 3;
    // Started after the pictures were written and the design saved, so those accesses are not
    // counted.
    Oeffnungen zaehler(dateien);
    for (int z = 0; z < zellen; ++z) {
        TQvDEtik *c = box.NeueSeite(std::make_unique<TQvDEtik>(&box, label.get()));
        fkt.LoadLabel(*c, qso.get(), *label, true);
        EXPECT_EQ(c->Elemente.Count(), kBildCacheGroesse + 1);
        zaehler.lies();
    }
    const auto &n = zaehler.anzahl;
    // Reading a picture once may open its file more than once, so the first file gives the unit.
    // With a unit of 2, the cached files have 2 opens and the last one 3 x 2 = 6. at() throws for
    // a file that was never opened.
    const int einmal = n.at(dateien[0]);
    EXPECT_GE(einmal, 1);
    for (int i = 0; i < kBildCacheGroesse; ++i)
        EXPECT_EQ(n.at(dateien[i]), einmal) << i;
    EXPECT_EQ(n.at(dateien[kBildCacheGroesse]), zellen * einmal);
    box.Clear();
}

// The call sign has two parts, and the load for print has to ask which one to take. The
// placeholder and the record both use field 2, which RufZNr names as the call sign.
TEST_F(LabelBlattFktTest, CallSignQuestionIsAskedOncePerLoadAndItsAnswerKept)
{
    TLLogbuch LL;
    label->getLL_(LL);
    LL.RufZNr = 2;
    label->setLL(LL);
    auto *ph = neu<TQvPlatzhalter>(panel, 1, 1, 30, 6);
    ph->phFeldIndex = 2;
    ph->Setcaption(QStringLiteral("Call"));
    ASSERT_TRUE(fkt.SaveLabel(panel, *label));

    auto qso = std::make_unique<TdbQSO>(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    qso->Clear();
    qso->LbSet(2, QStringLiteral("DL1ABC/EA8X"));
    qso->LbSet(1, QStringLiteral("01.03.2024"));
    ASSERT_TRUE(qso->Add(eDBAddStd, false));
    // Moves to the record just added, so that the load reads its fields.
    ASSERT_TRUE(qso->FindeNr(qso->getAutore()));

    // "Both call signs?" no, "the first part?" yes.
    int fragen = 0;
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        // The counter is compared before it is raised: the first question gets no, later ones get
        // yes. The object has to live until the load is over, because the questions come up in the
        // middle of it.
        const bool ja = fragen++ > 0;
        if (auto *b = f.findChild<QAbstractButton *>(ja ? QStringLiteral("BitBtnJa")
                                                        : QStringLiteral("BitBtnNein")))
            b->click();
    });
    TQvDEtik zelle(nullptr, label.get());
    zelle.DPix = 10;
    fkt.LoadLabel(zelle, qso.get(), *label, true);
    ASSERT_EQ(zelle.Elemente.Count(), 1);
    // Exactly two questions, and the caption has the part that was answered with yes, without the
    // EA8X behind the stroke.
    EXPECT_EQ(fragen, 2);
    EXPECT_EQ(static_cast<TQvPlatzhalter *>(zelle.Elemente.At(0))->Getcaption(),
              QStringLiteral("DL1ABC"));
    zelle.Elemente.Clear();
}

// The second letter picks the variant of a type: K gives a true circle and X an ellipse, D a text
// that starts as a question. With the arguments used here a placeholder cannot be made and the
// result is null.
TEST_F(LabelBlattFktTest, FactoryVariantsAndTemporaryCopies)
{
    int32_t i = 1;
    auto kreis = fkt.CreateElement(kTypKreis, 'K', panel, 0, 0, false, nullptr, nullptr, i, nullptr,
                                   nullptr, 0);
    auto ellipse = fkt.CreateElement(kTypKreis, 'X', panel, 0, 0, false, nullptr, nullptr, i,
                                     nullptr, nullptr, 0);
    auto frage = fkt.CreateElement(kTypText, 'D', panel, 0, 0, false, nullptr, nullptr, i, nullptr,
                                   nullptr, 0);
    EXPECT_TRUE(static_cast<TqvCircle &>(*kreis).istkreis);
    EXPECT_FALSE(static_cast<TqvCircle &>(*ellipse).istkreis);
    EXPECT_EQ(static_cast<TQvLabel &>(*frage).Getcaption(), QStringLiteral("Abfrage|"));
    EXPECT_EQ(fkt.CreateElement(kTypPlatzhalter, ' ', panel, 0, 0, false, nullptr, nullptr, i,
                                nullptr, nullptr, 0),
              nullptr);

    // An undo copy of the sheet with a link, loaded onto another sheet.
    TQvBlatt blatt;
    auto *a = neu<TqvRect>(blatt, 0, 0, 5, 5);
    auto *b = neu<TqvRect>(blatt, 10, 0, 15, 5);
    b->TCVorgaenger = a;
    ASSERT_TRUE(fkt.SaveLabelTemp(blatt, 7, false));
    TQvBlatt ziel;
    neu<TqvRect>(ziel, 50, 50, 55, 55);
    // Number 7 finds the copy again. With false the two elements are added behind the one already
    // there, and the link again counts from the first loaded element.
    fkt.LoadLabelTemp(label.get(), 7, ziel, false, nullptr);
    ASSERT_EQ(ziel.Elemente.Count(), 3);
    EXPECT_EQ(ziel.Elemente.At(2)->TCVorgaenger, ziel.Elemente.At(1));
    // With true the sheet is emptied first, so two elements are left instead of five.
    fkt.LoadLabelTemp(label.get(), 7, ziel, true, nullptr);
    EXPECT_EQ(ziel.Elemente.Count(), 2);
}

} // namespace

} // namespace labelblattfkt_test
#include "shell/QardistoMain.h"
#include "ui/qvEdit.h"
#include <QKeyEvent>
#include <QApplication>
namespace labelblattfkt_test {
// A text marked with DialogText opens an input window while loading for print. The two texts are
// asked in the order of the list, and the answer changes the loaded copy.
TEST_F(LabelBlattFktTest, LoadingForPrintAsksEachMarkedTextEnterTakesItEscPrintsNothing)
{
    installiereDienste();
    auto *a = neu<TQvLabel>(panel, 1, 1, 30, 6);
    a->Setcaption(QStringLiteral("Name|"));
    a->DialogText = true;
    auto *b = neu<TQvLabel>(panel, 1, 10, 30, 16);
    b->Setcaption(QStringLiteral("Gruss"));
    b->DialogText = true;
    ASSERT_TRUE(fkt.SaveLabel(panel, *label));
    QStringList gezeigt;
    int n = 0;
    // The first window gets an X and Return, the second Escape. Keys are sent straight to the
    // input field, so the test does not depend on the window having the keyboard.
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        auto *e = f.findChild<TqvEdit *>(QStringLiteral("eText"));
        gezeigt << e->text();
        e->setFocus();
        if (n++ == 0) {
            QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"));
            QApplication::sendEvent(e, &x);
            QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(e, &ret);
        } else {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(e, &esc);
        }
    });
    TqvDruckVorschau box;
    auto qso = std::make_unique<TdbQSO>(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    TQvDEtik *c = box.NeueSeite(std::make_unique<TQvDEtik>(&box, label.get()));
    fkt.LoadLabel(*c, qso.get(), *label, true);
    EXPECT_EQ(n, 2);
    // The field offers the stored text without the bar at its end: "Name|" is shown as "Name".
    EXPECT_EQ(gezeigt, (QStringList{"Name", "Gruss"}));
    ASSERT_EQ(c->Elemente.Count(), 2);
    // The typed X stands behind the offered text, so the cursor was at its end. After Escape the
    // second text is a single bar and no longer "Gruss".
    EXPECT_EQ(static_cast<TQvLabel *>(c->Elemente.At(0))->Getcaption(), "NameX");
    EXPECT_EQ(static_cast<TQvLabel *>(c->Elemente.At(1))->Getcaption(), "|");
    box.Clear();
}
}
