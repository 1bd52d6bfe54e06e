/*
 * Checks how a label placeholder turns a column of a logged QSO into its caption, and how it is
 * cached, streamed, numbered, broken into lines and painted. The fixture stores a QSO in a table
 * and leaves the table standing on it; a placeholder put into the preview cell then reads that
 * current record, so the QSO has to be stored before a placeholder is resolved. Resolving happens
 * either through UpdatePlatzhalter or directly while a saved element is loaded into the cell. The
 * cell keeps the raw values per column and record number, next to the captions. Line breaking,
 * numbering and painting are checked without a logged QSO.
 */
#include "label/elements/QvDEtik.h"
#include "label/elements/QvElementListe.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/TestContainer.h"

#include "data/oSetups.h"
#include "qso/Baender.h"
#include "qso/QSOLogFixture.h"
#include "support/modal_runner.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

#include <limits>

#include <deque>
#include <memory>

namespace platzhalter_test {

using namespace qdlabel;

namespace {

// Column texts for one QSO as they would be typed, with a decimal comma in the frequencies. They
// are converted with fromLatin1, so only Latin-1 characters come through unchanged.
struct QSODaten
{
    const char *call;
    const char *band; // deliberately unlike the frequency
    const char *freq1;
    const char *freq2;
    const char *zeit;
};

class PlatzhalterTest : public qdtest::QSOLogTest
{
protected:
    void SetUp() override
    {
        QSOLogTest::SetUp();
        // The base SetUp runs first because the table is opened on projekt, which comes from the
        // base fixture.
        qso = std::make_unique<TdbQSO>(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        zelle.DPix = 4;
    }
    void TearDown() override
    {
        // Torn down in reverse: first the placeholders, then the table they were resolved from,
        // then the project underneath. Pointers handed out by platzhalter() dangle from here on.
        zelle.Elemente.Clear();
        qso.reset();
        QSOLogTest::TearDown();
    }

    // Stores a QSO and leaves the table on it; answers its auto number.
    int32_t neuesQSO(const QSODaten &d)
    {
        // Clearing first keeps columns that are not set below from carrying over from the QSO
        // stored before.
        qso->Clear();
        qso->LbSet(2, QString::fromLatin1(d.call));
        qso->LbSet(1, QStringLiteral("01.03.2024"));
        qso->LbSet(28, QString::fromLatin1(d.zeit));
        qso->LbSet(17, QString::fromLatin1(d.band));
        qso->LbSet(18, QString::fromLatin1(d.freq1));
        qso->LbSet(41, QString::fromLatin1(d.freq2));
        qso->LbSet(30, QStringLiteral("599"));
        qso->LbSet(31, QStringLiteral("579"));
        // EXPECT is used rather than ASSERT because the ASSERT macros of gtest return without a
        // value and do not compile in a function that returns one.
        EXPECT_TRUE(qso->Add(eDBAddStd, false)) << d.call;
        const int32_t nr = qso->getAutore();
        // The placeholders read whatever record the table stands on, so the new QSO is selected by
        // its number instead of relying on where Add leaves the table.
        EXPECT_TRUE(qso->FindeNr(nr));
        return nr;
    }

    // The cell's element list takes ownership; the returned pointer is only borrowed and is valid
    // until the list is cleared. The caption "Feld" doubles as a marker: a test that still finds
    // it knows that the placeholder was not resolved.
    TQvPlatzhalter *platzhalter(int32_t feld, const QString &format, int32_t ds = 0)
    {
        auto p = std::make_unique<TQvPlatzhalter>(&zelle, 0, 0);
        p->phFeldIndex = feld;
        p->phFormatstring = format;
        p->phDSNummer = ds;
        p->Caption = QStringLiteral("Feld");
        return static_cast<TQvPlatzhalter *>(zelle.Elemente.Add(std::move(p)));
    }

    // Adds a new placeholder to the cell on each call, with record number 0, and resolves it
    // against the current QSO. The caption follows that QSO even when the cell's slot for record 1
    // is already taken by an earlier one, which is why one test can call this for many QSOs.
    QString aufgeloest(int32_t feld, const QString &format = {})
    {
        TQvPlatzhalter *p = platzhalter(feld, format);
        p->UpdatePlatzhalter(0, projekt.get(), qso.get());
        return p->Caption;
    }

    std::unique_ptr<TdbQSO> qso;
    // gtest creates a new fixture object for each test, so each test starts with an empty value
    // cache.
    TQvDEtik zelle{nullptr, nullptr};
};

// Runs a table of stored QSOs through the column rules. In the call, a known suffix such as /P or
// /QRP turns to lower case only when it is the whole suffix, so /PX stays, and text from # on is
// dropped. The frequency columns 18 and 41 show whole MHz, 14,074 giving 14, and the band columns
// show a band worked out from the frequency.
TEST_F(PlatzhalterTest, FieldRulesOfTheStandardLogbook)
{
    struct Fall
    {
        QSODaten qso;
        int32_t feld;
        const char *format;
        QString erwartet; // empty: see below
    };
    // 14,074 lies in the 20 m band and 3,573 in the 80 m band, while the stored band says 40m. An
    // expected "20 m" in columns 15 and 17 can therefore only come from the first frequency, and
    // "80 m" in column 40 only from the second.
    const QSODaten normal{"DL1ABC", "40m", "14,074", "3,573", "12:34"};
    const Fall faelle[] = {
        {{"DL1ABC/P", "40m", "14074,5", "", "12:34"}, 2, "", "DL1ABC/p"},
        {{"DL1ABC/PX", "40m", "14074,5", "", "12:34"}, 2, "", "DL1ABC/PX"},
        {{"DL1ABC/M", "40m", "14074,5", "", "12:34"}, 2, "", "DL1ABC/m"},
        {{"DL1ABC/MM", "40m", "14074,5", "", "12:34"}, 2, "", "DL1ABC/mm"},
        {{"DL1ABC/AM", "40m", "14074,5", "", "12:34"}, 2, "", "DL1ABC/am"},
        {{"DL1ABC/QRP", "40m", "14074,5", "", "12:34"}, 2, "", "DL1ABC/qrp"},
        {{"DL1ABC#2", "40m", "14074,5", "", "12:34"}, 2, "", "DL1ABC"},
        {{"DL1ABC/P#QSL via", "40m", "14074,5", "", "12:34"}, 2, "", "DL1ABC/p"},
        // Only the first occurrence counts: /P/P is left alone.
        {{"DL1ABC/P/P", "40m", "14074,5", "", "12:34"}, 2, "", "DL1ABC/P/P"},
        {normal, 18, "", "14"},
        {normal, 41, "", "3"},
        {normal, 15, "", "20 m"},
        {normal, 17, "", "20 m"},
        {normal, 40, "", "80 m"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::string(f.qso.call) + " field " + std::to_string(f.feld));
        neuesQSO(f.qso);
        EXPECT_EQ(aufgeloest(f.feld, QString::fromLatin1(f.format)), f.erwartet);
    }

    // A frequency with "BAND" or a decimal format keeps the formatter's text.
    neuesQSO(normal);
    bool d = false;
    int32_t w = 0;
    for (const char *format : {"BAND", "99999,99"}) {
        const QString erwartet = qso->Logbuch_GetQSOStr(18, QString::fromLatin1(format), d, w);
        // Without this check, two empty strings would pass as a match on the next line.
        EXPECT_FALSE(erwartet.isEmpty()) << format;
        EXPECT_EQ(aufgeloest(18, QString::fromLatin1(format)), erwartet) << format;
    }
    // The second time field shows column 44 in the placeholder's format.
    EXPECT_EQ(aufgeloest(28, QStringLiteral("hh:mm")),
              qso->Logbuch_GetQSOStr(44, QStringLiteral("hh:mm"), d, w));
    // The QSO number is the auto number right-aligned in 6 characters.
    const int32_t nr = neuesQSO(normal);
    EXPECT_EQ(aufgeloest(59), QString::number(nr).rightJustified(6, QLatin1Char(' ')));
}

// The suffix rule depends on the kind of logbook: after DateiTyp is changed, /P stays in capitals,
// where the standard logbook shows /p. The literal in the last check keeps the comparison with the
// formatter from passing on two equally wrong texts.
TEST_F(PlatzhalterTest, OtherLogbookKindsKeepTheFormatterText)
{
    neuesQSO({"DL1ABC/P", "40m", "14074,5", "", "12:34"});
    TLLogbuch LL;
    // The settings are read, changed in one member and written back whole, so the other logbook
    // settings keep their values.
    projekt->getLL_(LL);
    LL.DateiTyp = qdqso::kDateiTypEigene;
    projekt->setLL(LL);
    EXPECT_EQ(aufgeloest(2), qso->Logbuch_GetQSOStr(2));
    EXPECT_EQ(aufgeloest(2), QStringLiteral("DL1ABC/P"));
}

TEST_F(PlatzhalterTest, CopyNumberPerCopy)
{
    neuesQSO({"DL1ABC", "40m", "14074,5", "", "12:34"});
    int32_t kopie = 0;
    // The lambda captures kopie by reference, so raising kopie later changes the next answer
    // without installing the hook again. Since s is declared after kopie it is destroyed first,
    // and the hook cannot outlive the variable.
    auto s = qsoDienste().DruckKopieNr.scoped([&] { return kopie; });
    EXPECT_EQ(aufgeloest(qdqso::kKopieNrFeld), QStringLiteral("000"));
    kopie = 1;
    EXPECT_EQ(aufgeloest(qdqso::kKopieNrFeld), QStringLiteral("001"));
}

// Follows record numbers through one cell. A placeholder reacts only to a call that carries its
// own number, where 0 and 1 both mean the first record, and resolving it resets its number to 0.
// The raw value goes into the cell under column and record number, and the first value stored
// there stays.
TEST_F(PlatzhalterTest, RecordNumbersAndTheValueCache)
{
    neuesQSO({"DL1ABC", "40m", "14074,5", "", "12:34"});
    const QByteArray call1 = "DL1ABC";

    // A placeholder of record 1 answers to 0 and 1 once, then carries 0.
    for (int32_t ruf : {0, 1}) {
        // Each pass needs a new placeholder, because resolving the previous one has already reset
        // its number to 0.
        TQvPlatzhalter *p = platzhalter(2, {}, 1);
        p->UpdatePlatzhalter(ruf, projekt.get(), qso.get());
        EXPECT_EQ(p->Caption, QStringLiteral("DL1ABC")) << ruf;
        EXPECT_EQ(p->phDSNummer, 0);
    }
    EXPECT_EQ(zelle.Textersetzung(2, 1), call1);

    // Record 2 leaves a placeholder of record 3 alone and fills its own slot.
    neuesQSO({"OE3XYZ", "40m", "7030", "", "12:35"});
    TQvPlatzhalter *p3 = platzhalter(2, {}, 3);
    TQvPlatzhalter *p2 = platzhalter(2, {}, 2);
    // 3 does not match the call for record 2, so p3 keeps both its marker caption and its number,
    // ready for a later call with 3.
    p3->UpdatePlatzhalter(2, projekt.get(), qso.get());
    p2->UpdatePlatzhalter(2, projekt.get(), qso.get());
    EXPECT_EQ(p3->Caption, QStringLiteral("Feld"));
    EXPECT_EQ(p3->phDSNummer, 3);
    EXPECT_EQ(p2->Caption, QStringLiteral("OE3XYZ"));
    EXPECT_EQ(zelle.Textersetzung(2, 2), QByteArray("OE3XYZ"));
    // Slot 1 keeps the first QSO: it is taken once.
    TQvPlatzhalter *p1 = platzhalter(2, {}, 0);
    // The table now stands on OE3XYZ, yet slot 1 must still answer DL1ABC.
    p1->UpdatePlatzhalter(0, projekt.get(), qso.get());
    EXPECT_EQ(zelle.Textersetzung(2, 1), call1);

    // Record 11 and above leave the cache alone, the caption is still resolved.
    const auto vorher = zelle.Textersetzungen;
    neuesQSO({"G4ABC", "40m", "7030", "", "12:36"});
    TQvPlatzhalter *p11 = platzhalter(2, {}, 11);
    p11->UpdatePlatzhalter(11, projekt.get(), qso.get());
    EXPECT_EQ(p11->Caption, QStringLiteral("G4ABC"));
    EXPECT_EQ(zelle.Textersetzungen, vorher);
    // The highest record counts filled slots only, so it stays at 2 although record 11 was just
    // resolved.
    EXPECT_EQ(zelle.HoechsterSatz(), 2);

    // Outside a preview container nothing is resolved.
    qdtest::TestContainer blatt;
    // The call below passes a valid QSO and a matching number, so the container alone decides that
    // the caption stays.
    TQvPlatzhalter aufBlatt(&blatt, 0, 0);
    aufBlatt.phFeldIndex = 2;
    aufBlatt.Caption = QStringLiteral("Call");
    aufBlatt.UpdatePlatzhalter(0, projekt.get(), qso.get());
    EXPECT_EQ(aufBlatt.Caption, QStringLiteral("Call"));
}

// Round trip through the element stream, loaded into container c.
std::unique_ptr<TQvPlatzhalter> durchStrom(const TQvPlatzhalter &p, TQvContainer *c,
                                           TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    auto LBB = std::make_unique<TLabelBlock>();
    // Zeroed first, so that a load reading bytes that Save did not write gives the same result on
    // each run.
    LBB->fill(0);
    // Positions count from 1, with the type letter at 1. Save leaves i one past the last byte
    // written: for a record of 50 bytes i becomes 51, so Load gets 50 as its last position and has
    // to stop with j at exactly 51. A column that is written but not read, or the reverse, shows
    // up in that check.
    int32_t i = 1;
    // Save is not a const member, hence the cast; the placeholders passed in are themselves not
    // const.
    const_cast<TQvPlatzhalter &>(p).Save(*LBB, i, false);
    const int32_t ende = i;
    auto q = std::make_unique<TQvPlatzhalter>(c, -1000, -1000);
    int32_t j = 2; // past the type letter
    EXPECT_TRUE(q->Load(*LBB, j, ende - 1, dbLabel, dbQSO));
    EXPECT_EQ(j, ende);
    return q;
}

TEST_F(PlatzhalterTest, StreamRoundTripAndRSTReplacement)
{
    qdtest::TestContainer blatt;
    TQvPlatzhalter p(&blatt, 0, 0);
    p.Caption = QStringLiteral("RSTr|");
    p.phFeldIndex = 31;
    p.phFormat = kPhRechts | kPhUnten;
    p.phFormatstring = QStringLiteral("-2-");
    p.phAutosize = true;
    p.phDSNummer = 4;
    p.NullDurchStreichen = true;

    // A reference into the shared setup, not a copy: writing to rst changes the setting for later
    // tests too, so it has to go back to 0 at the end.
    auto &rst = oSetups->getLabels()->RSTrErsetzung;
    rst = 0;
    auto q = durchStrom(p, &blatt, projekt.get(), nullptr);
    // The | at the end of the saved caption is gone after the round trip.
    EXPECT_EQ(q->Caption, QStringLiteral("RSTr"));
    EXPECT_EQ(q->phFeldIndex, 31);
    EXPECT_EQ(q->phFormat, kPhRechts | kPhUnten);
    EXPECT_EQ(q->phFormatstring, QStringLiteral("-2-"));
    EXPECT_TRUE(q->phAutosize);
    EXPECT_EQ(q->phDSNummer, 4);
    EXPECT_TRUE(q->NullDurchStreichen);

    // With the setting at 1 the same placeholder comes back as column 30 instead of 31, and its
    // caption changes along with it from RSTr to RSTs.
    rst = 1;
    q = durchStrom(p, &blatt, projekt.get(), nullptr);
    EXPECT_EQ(q->phFeldIndex, 30);
    EXPECT_EQ(q->Caption, QStringLiteral("RSTs"));
    rst = 0;

    // A copy starts without a record number.
    auto kopie = TQvPlatzhalter::CreateDup(p, false, 0, 0, nullptr);
    EXPECT_EQ(kopie->phDSNummer, 0);
    EXPECT_EQ(kopie->phFormatstring, p.phFormatstring);
    // An empty caption writes nothing.
    p.Caption.clear();
    auto LBB = std::make_unique<TLabelBlock>();
    int32_t i = 1;
    p.Save(*LBB, i, true);
    // i still at 1 means that not even the type letter was written.
    EXPECT_EQ(i, 1);
}

// The buffer still holds the complete record on each pass; only the end position passed to Load
// shrinks, byte by byte. Load must therefore respect that limit instead of relying on what the
// bytes contain.
TEST_F(PlatzhalterTest, CutRecordFailsTheLoad)
{
    qdtest::TestContainer blatt;
    TQvPlatzhalter p(&blatt, 0, 0);
    p.Caption = QStringLiteral("Call");
    p.phFeldIndex = 1;
    p.phFormatstring = QStringLiteral("-2-");
    auto LBB = std::make_unique<TLabelBlock>();
    LBB->fill(0);
    int32_t i = 1;
    p.Save(*LBB, i, false);
    for (int32_t ende = i - 2; ende >= 2; --ende) {
        SCOPED_TRACE(ende);
        TQvPlatzhalter q(&blatt, -1000, -1000);
        int32_t j = 2;
        EXPECT_FALSE(q.Load(*LBB, j, ende, projekt.get(), nullptr));
        // j may stand at most one past the permitted end. With ende = 2 a single byte is readable,
        // so j must not exceed 3.
        EXPECT_LE(j, ende + 1);
    }
}

TEST_F(PlatzhalterTest, AbsurdCharacterSpacingFailsTheLoad)
{
    qdtest::TestContainer blatt;
    // NaN is in the list because it compares false with each limit, so a check written as "greater
    // than the maximum" would let it through.
    const double faelle[] = {1e8, -1e8, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
    for (const double abstand : faelle) {
        SCOPED_TRACE(abstand);
        TQvPlatzhalter p(&blatt, 0, 0);
        p.Caption = QStringLiteral("Call");
        p.Zeichenabstand = abstand;
        auto LBB = std::make_unique<TLabelBlock>();
        LBB->fill(0);
        int32_t i = 1;
        p.Save(*LBB, i, false);
        TQvPlatzhalter q(&blatt, -1000, -1000);
        int32_t j = 2;
        EXPECT_FALSE(q.Load(*LBB, j, i - 1, projekt.get(), nullptr));
    }
    // A spacing a card can hold is kept.
    TQvPlatzhalter p(&blatt, 0, 0);
    p.Caption = QStringLiteral("Call");
    p.Zeichenabstand = 2.5;
    EXPECT_DOUBLE_EQ(durchStrom(p, &blatt, projekt.get(), nullptr)->Zeichenabstand, 2.5);
}

// No UpdatePlatzhalter is called here: loading into the cell with a QSO at hand resolves the
// placeholder by itself.
TEST_F(PlatzhalterTest, LoadedIntoACellResolvesRecordOneAtOnce)
{
    neuesQSO({"DL1ABC/P", "40m", "14074,5", "", "12:34"});
    qdtest::TestContainer blatt;
    TQvPlatzhalter p(&blatt, 0, 0);
    p.Caption = QStringLiteral("Call");
    p.phFeldIndex = 2;
    auto q = durchStrom(p, &zelle, projekt.get(), qso.get());
    EXPECT_EQ(q->Caption, QStringLiteral("DL1ABC/p"));
    // The cell keeps the call as stored, /P in capitals; the suffix rule only shapes the caption.
    EXPECT_EQ(zelle.Textersetzung(2, 1), QByteArray("DL1ABC/P"));
    // A later record number is filled by the preview later.
    p.phDSNummer = 2;
    q = durchStrom(p, &zelle, projekt.get(), qso.get());
    EXPECT_TRUE(q->Caption.isEmpty());
    // Loaded onto the sheet the caption stays.
    p.phDSNummer = 0;
    q = durchStrom(p, &blatt, projekt.get(), qso.get());
    EXPECT_EQ(q->Caption, QStringLiteral("Call"));
}

// Answers each yes/no question from the script and records its text.
class Fragen
{
public:
    // The callback runs for each modal form that opens while this object lives. It captures this,
    // so the object must stay where it was constructed.
    explicit Fragen(std::deque<bool> antworten)
        : antworten_(std::move(antworten)), modal_([this](TqvForm &f) {
              QString text;
              for (auto *l : f.findChildren<QLabel *>())
                  if (l->text().contains(QLatin1String("Rufzeichen")))
                      text = l->text();
              // Added even when no label matched, so an unexpected form still lengthens the list
              // and fails the comparison.
              texte << text;
              // Once the script is used up the answer is No, so that a surplus question is closed
              // instead of waiting for input.
              const bool ja = !antworten_.empty() && antworten_.front();
              if (!antworten_.empty())
                  antworten_.pop_front();
              if (auto *b = f.findChild<QAbstractButton *>(ja ? QStringLiteral("BitBtnJa")
                                                              : QStringLiteral("BitBtnNein")))
                  b->click();
          })
    {
    }
    QStringList texte;

private:
    std::deque<bool> antworten_;
    // Declared last, so it is constructed after the script and the text list that its callback
    // uses, and is destroyed before them.
    qdtest::ModalAnswer modal_;
};

TEST_F(PlatzhalterTest, CallSignQuestionWhenLoadedForPrinting)
{
    TLLogbuch LL;
    projekt->getLL_(LL);
    // Column 2 is where neuesQSO puts the call and what the placeholder below shows.
    LL.RufZNr = 2;
    projekt->setLL(LL);
    // The notice shows the carriage return between the two lines as a line break.
    const QString zwei = QStringLiteral("Das Rufzeichenfeld enthält 2 Rufzeichen.") + QChar(10) +
                         QStringLiteral("Sollen beide Rufzeichen ausgedruckt werden?");
    // Used from three parts on, where a suffix such as /P counts as a part.
    const QString mehrere = QStringLiteral("Das Rufzeichenfeld enthält mehrere Rufzeichen.") +
                            QChar(10) +
                            QStringLiteral("Sollen alle Rufzeichen ausgedruckt werden?");
    const QString ersterTeil =
        QStringLiteral("Soll der erste Teil des Rufzeichenfeldes ausgedruckt werden?");
    const QString dieserTeil =
        QStringLiteral("Soll dieser Teil des Rufzeichenfeldes ausgedruckt werden?");
    struct Fall
    {
        const char *call;
        std::deque<bool> antworten;
        QString erwartet;
        // The questions in the order expected, each starting with the text it asks about.
        QStringList fragen;
    };
    // A first Yes prints the whole column. With two calls, No leads to a question about the first
    // part: Yes keeps DL1ABC, a second No takes EA8X. With more parts the question names a single
    // part, and a suffix is not offered: DL1ABC/EA8X/P with two answers of No ends at EA8X. A
    // prefix as in EA8/DL1ABC raises no question. The /p in one expected text shows that the
    // suffix rule has already run when the question appears.
    const Fall faelle[] = {
        {"EA8/DL1ABC", {true}, "EA8/DL1ABC", {}},
        {"DL1ABC/EA8X", {true}, "DL1ABC/EA8X", {"DL1ABC/EA8X: " + zwei}},
        {"DL1ABC/EA8X",
         {false, true},
         "DL1ABC",
         {"DL1ABC/EA8X: " + zwei, "DL1ABC/EA8X: " + ersterTeil}},
        {"DL1ABC/EA8X",
         {false, false},
         "EA8X",
         {"DL1ABC/EA8X: " + zwei, "DL1ABC/EA8X: " + ersterTeil}},
        {"DL1ABC/P/EA8XY",
         {false, false},
         "EA8XY",
         {"DL1ABC/P/EA8XY: " + mehrere, "DL1ABC: " + dieserTeil}},
        {"DL1ABC/EA8X/P",
         {false, false},
         "EA8X",
         {"DL1ABC/EA8X/p: " + mehrere, "DL1ABC: " + dieserTeil}},
        {"EA8/DL1ABC/OE3XYZ",
         {false, true},
         "OE3XYZ",
         {"EA8/DL1ABC/OE3XYZ: " + mehrere, "OE3XYZ: " + dieserTeil}},
        {"EA8/DL1ABC/OE3XYZ", {true}, "EA8/DL1ABC/OE3XYZ", {"EA8/DL1ABC/OE3XYZ: " + mehrere}},
    };
    qdtest::TestContainer blatt;
    TQvPlatzhalter p(&blatt, 0, 0);
    p.Caption = QStringLiteral("Call");
    p.phFeldIndex = 2;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.call);
        neuesQSO({f.call, "40m", "14074,5", "", "12:34"});
        // Installed after the QSO is stored and before the load, since the load itself opens the
        // questions. It goes away at the end of the pass, together with its script.
        Fragen fragen(f.antworten);
        auto q = durchStrom(p, &zelle, projekt.get(), qso.get());
        EXPECT_EQ(q->Caption, f.erwartet);
        // Joining the texts compares number, order and wording of the questions in one step.
        EXPECT_EQ(fragen.texte.join(QLatin1Char('|')).toStdString(),
                  f.fragen.join(QLatin1Char('|')).toStdString());
    }
}

// A sheet that keeps its elements and numbers placeholders automatically.
class NummerBlatt : public qdtest::TestContainer
{
public:
    // Gives the numbering access to the other placeholders on the sheet.
    const TQvElementListe *ElementListe() const override { return &liste; }
    bool MitAutoDSNummer() const override { return auto_; }
    TQvPlatzhalter *neu(int32_t feld, int32_t left, int32_t top)
    {
        auto p = std::make_unique<TQvPlatzhalter>(this, 0, 0);
        p->phFeldIndex = feld;
        p->SetCBounds(left, top, 100, 20);
        return static_cast<TQvPlatzhalter *>(liste.Add(std::move(p)));
    }
    // Owns the elements, which point back to this sheet. As a member it is destroyed before the
    // base class, so the container base still exists while they go.
    TQvElementListe liste;
    bool auto_ = true;
};

// One call on one placeholder numbers its whole group, meaning those that show the same column.
// They are added here in the order bottom, top, middle, so the numbers 1 to 3 can only come from
// the height. The one for column 19 lies between them at 50 and takes no number.
TEST_F(PlatzhalterTest, StackedPlaceholdersAreNumberedTopToBottom)
{
    NummerBlatt blatt;
    TQvPlatzhalter *unten = blatt.neu(2, 0, 200);
    TQvPlatzhalter *oben = blatt.neu(2, 0, 0);
    TQvPlatzhalter *mitte = blatt.neu(2, 0, 100);
    TQvPlatzhalter *fremd = blatt.neu(19, 0, 50);
    unten->VergebeDSNummern(false);
    EXPECT_EQ(oben->phDSNummer, 1);
    EXPECT_EQ(mitte->phDSNummer, 2);
    EXPECT_EQ(unten->phDSNummer, 3);
    EXPECT_EQ(fremd->phDSNummer, 0);

    // Side by side at the same height they keep the sheet order.
    NummerBlatt neben;
    // The tops 40 and 45 overlap at a height of 20. The left edge plays no part: a lies further
    // right than b and still gets 1.
    TQvPlatzhalter *a = neben.neu(2, 300, 40);
    TQvPlatzhalter *b = neben.neu(2, 0, 45);
    b->VergebeDSNummern(false);
    EXPECT_EQ(a->phDSNummer, 1);
    EXPECT_EQ(b->phDSNummer, 2);

    // Alone in its group it carries 0; without the switch nothing changes.
    fremd->phDSNummer = 5;
    fremd->VergebeDSNummern(false);
    EXPECT_EQ(fremd->phDSNummer, 0);
    blatt.auto_ = false;
    oben->phDSNummer = 7;
    unten->VergebeDSNummern(false);
    EXPECT_EQ(oben->phDSNummer, 7);
}

} // namespace

namespace {

// NaechsteZeile returns the start of the text that goes on the next line, with the separator kept
// at its end. The limit is inclusive: "Hans Peter " has 11 characters, measures 110 and still fits
// 110.
TEST(PlatzhalterZeilen, LinesBreakAtSeparatorsThatFit)
{
    // Ten units per character replace a real font, so the widths can be worked out by hand.
    const auto breite = [](const QString &s) { return int32_t(s.size() * 10); };
    struct Fall
    {
        const char *rest;
        int32_t limit;
        double abstand;
        const char *zeile;
    };
    // Character spacing counts between characters only: the 5 characters of "ab cd" have 4 gaps,
    // which gives 50 + 4 * 2 = 58.
    const Fall faelle[] = {
        {"DL1ABC", 30, 0, "DL1ABC"}, // no separator: one line, however wide
        {"Hans Peter Meier", 160, 0, "Hans Peter Meier"},
        {"Hans Peter Meier", 110, 0, "Hans Peter "},
        {"Hans Peter Meier", 50, 0, "Hans "},
        {"Hans Peter Meier", 30, 0, "Hans "}, // nothing fits: up to the first separator
        {"a,b-c", 30, 0, "a,"},
        {"x.y;z", 40, 0, "x.y;"},
        {"ab cd", 50, 2, "ab "}, // the spacing counts: 50 + 8 is too wide
        {"ab cd", 58, 2, "ab cd"},
        {"ab cd", 50, 1e12, "ab "}, // a spacing beyond every width fits nothing
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(NaechsteZeile(QString::fromLatin1(f.rest), f.limit, f.abstand, breite),
                  QString::fromLatin1(f.zeile))
            << f.rest << " " << f.limit;
}

} // namespace

namespace {

TEST_F(PlatzhalterTest, OptionalTextWinsAndIsNotFitted)
{
    neuesQSO({"DL1ABC", "40m", "14074,5", "", "12:34"});
    TQvPlatzhalter *p = platzhalter(2, {}, 1);
    p->opt2Text = QStringLiteral("Tnx fer QSO, a very long optional text");
    const TMaskenOptionListe *gilt = &p->opt2Liste;
    // The replaced condition holds only for the list at this address, so no other option list of
    // the placeholder can supply the text.
    auto s = NurNichtWennErfuellt().scoped(
        [gilt](TdbProjectBase *, TdbQSO *, const TMaskenOptionListe &l) { return &l == gilt; });
    // Taken before the update, to show that the long text does not move the right edge.
    const double rechts = p->Rechts().mm();
    p->UpdatePlatzhalter(1, projekt.get(), qso.get());
    EXPECT_EQ(p->Caption, p->opt2Text);
    EXPECT_TRUE(p->ersetzt);
    EXPECT_EQ(p->Rechts().mm(), rechts);
    EXPECT_EQ(p->phDSNummer, 0);
    EXPECT_TRUE(zelle.Textersetzung(1, 1).isEmpty());
}

} // namespace

namespace {

// blau counts the pixels in the colour of the frame; linksDunkel stays at -1 when no dark pixel
// was painted.
struct Gemalt
{
    int blau = 0;
    int linksDunkel = -1; // leftmost dark pixel
};

Gemalt male(TQvPlatzhalter &p)
{
    QImage bild(600, 200, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter painter(&bild);
    p.Paint(painter);
    painter.end();
    Gemalt g;
    // Going through the columns from left to right makes the first dark pixel found the leftmost
    // one. Strong blue is tested first, so the frame is not taken for text.
    for (int x = 0; x < bild.width(); ++x)
        for (int y = 0; y < bild.height(); ++y) {
            const QColor c = bild.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
                ++g.blau;
            else if (c.lightness() < 100 && g.linksDunkel < 0)
                g.linksDunkel = x;
        }
    return g;
}

TEST(PlatzhalterMalen, FrameOnTheSheetOnlyAndAlignmentInTheBox)
{
    qdtest::TestContainer blatt;
    TQvPlatzhalter p(&blatt, 20, 20);
    p.Caption = QStringLiteral("I");
    // The box is far wider than the single narrow letter, so that a change of alignment moves the
    // letter by more than 300 pixels.
    p.SetRechts(Length::fromMm(p.Links().mm() + 40));
    p.SetUnten(Length::fromMm(p.Oben().mm() + 8));
    const Gemalt links = male(p);
    EXPECT_GT(links.blau, 0);
    p.phFormat = kPhRechts;
    const Gemalt rechts = male(p);
    // Stops here when nothing dark was painted: a start value of -1 would make the comparison
    // below meaningless.
    ASSERT_GE(links.linksDunkel, 0);
    EXPECT_GT(rechts.linksDunkel, links.linksDunkel + 300);
    p.ohneRahmen = true;
    EXPECT_EQ(male(p).blau, 0);

    // In a preview no frame, and an empty value paints nothing.
    qdtest::TestContainer vorschau(TQvContainerArt::VorschauPanel);
    TQvPlatzhalter v(&vorschau, 20, 20);
    v.Caption = QStringLiteral("DL1ABC");
    v.AnpassungCaption();
    EXPECT_EQ(male(v).blau, 0);
    EXPECT_GE(male(v).linksDunkel, 0);
    // Blanks and tabs alone count as an empty value.
    v.Caption = QStringLiteral(" \t");
    EXPECT_EQ(male(v).linksDunkel, -1);
}

} // namespace

} // namespace platzhalter_test
