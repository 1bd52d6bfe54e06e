// The label list controller and the label operations: the name check, the stock for a
// template width, whole-design rename, copy and delete, notes of new labels, the repair of
// group-less rows and the exchange file.
#include "entwurf_fixture.h"

#include "base/DialogDienste.h"

#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/formats/LabelFkt.h"
#include "label/manage/LabelListeCtrl.h"
#include "label/manage/LabelListeFkt.h"
#include "platform/windowmessages.h"
#include "projects/ProjectRecords.h"
#include "support/modal_runner.h"
#include "support/volldisk.h"

#include <QFile>
#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace labelliste_test {

using namespace qdlabel;

namespace {

// Runs the label list controller and the label operations against stored rows and checks the rows,
// the filled records, the messages and the exchange files that result. Each test gets a fresh
// controller; messages and yes/no questions are diverted into lists, and the answer comes from a
// member the test can set beforehand. Saving follows a fixed path: InitDatenRec fills a
// TLabelListeRec, the test edits it, and SpeichereDatenRec stores it. Designs of several rows are
// written by design and read back by bloecke, so a test can tell whether a whole design was moved,
// copied, deleted or left alone.
class LabelListeTest : public qdtest::EntwurfTest
{
protected:
    // The controller is made after the base set-up and destroyed before the base tear-down, so it
    // lives only while the fixture's environment stands.
    void SetUp() override
    {
        EntwurfTest::SetUp();
        ctrl = std::make_unique<TLabelListeCtrl>(eLabelListeTypBearbeiten, QString(), false, false,
                                                 false);
        // The tests use dbLabel() without looking at it again, so a null pointer has to stop them
        // here.
        ASSERT_TRUE(ctrl->dbLabel());
    }
    void TearDown() override
    {
        ctrl.reset();
        EntwurfTest::TearDown();
    }

    // A design of main row and continuation rows 1 .. anzahl-1, each row marked by its
    // element block size.
    void design(const QString &g, const QString &n, int anzahl)
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        for (int k = 0; k < anzahl; ++k) {
            l.Clear();
            l.setGruppe(g);
            l.setName(n);
            l.setlfdNummer(k);
            l.setLBlockgroesse(100 + k);
            // Leaves only this helper on failure. Three rows get the block sizes 100, 101 and 102.
            ASSERT_TRUE(l.Add()) << k;
        }
    }

    // Collects block sizes from row 0 up to the first row that is missing. Rows behind a gap are
    // not seen, so an empty result proves only that row 0 is gone; tests of a deletion look up the
    // later rows one by one.
    std::vector<int32_t> bloecke(const QString &g, const QString &n)
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        std::vector<int32_t> v;
        for (int k = 0; l.FindeGruppeName(g, n, k); ++k)
            v.push_back(l.LBlockgroesse());
        return v;
    }

    QString pfad(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

    std::unique_ptr<TLabelListeCtrl> ctrl;
    QStringList hinweise;
    qdbase::Seam<void(const QString &)>::Scoped hinweisSeam{
        LabelListeMeldung(), [this](const QString &t) { hinweise << t; }};
    QStringList fragen;
    // The reply to the next question. It is read at the time of the call, so a test may change it
    // between two calls.
    bool antwort = true;
    qdbase::Seam<bool(const QString &, bool)>::Scoped frageSeam{LabelFrage(),
                                                                [this](const QString &t, bool) {
                                                                    // The flag passed with the question is ignored; only
                                                                    // the text is kept.
                                                                    fragen << t;
                                                                    return antwort;
                                                                }};
};

// Each limit belongs to the narrower stock: 97 still gives 4776 and 97.01 gives 3653. Above 105
// there is no stock number, and the result is an empty string.
TEST(LabelListeStock, TemplateWidthGivesCatalogueStock)
{
    const struct
    {
        double breite;
        const char *nr;
    } faelle[] = {{105, "3653"}, {105.01, ""},    {97.01, "3653"}, {97, "4776"}, {70.01, "4776"},
                  {70, "3652"},  {36.01, "3652"}, {36, "3490"},    {10, "3490"}};
    // The width goes into the failure message, as all cases share one line.
    for (const auto &f : faelle)
        EXPECT_EQ(TLabelListeCtrl::EtikettenNummerFuerBreite(f.breite), QLatin1String(f.nr))
            << f.breite;
}

TEST_F(LabelListeTest, TemplateForLabelsPicksTheStockOfItsWidthWhenInTheCatalogue)
{
    {
        // Only 4776 is entered, so one template below finds its stock and the other has to fall
        // back.
        TdbEtikKarte e(eLabelEtiketten, eTreiberSQLite);
        e.Clear();
        e.SetGruppe(QStringLiteral("Zweckform"));
        e.SetName(QStringLiteral("Zweckform 4776"));
        ASSERT_TRUE(e.Add());
    }
    auto vorlage =
        neuesLabel(QStringLiteral("Etikette"), QStringLiteral("Breit"), eProjectLabelVorlage);
    // 90 lies above 70 and not above 97, which asks for 4776.
    vorlage->setvbreite(90);
    ASSERT_TRUE(vorlage->Change(eDBChangeStd));
    auto schmal =
        neuesLabel(QStringLiteral("Etikette"), QStringLiteral("Schmal"), eProjectLabelVorlage);
    schmal->setvbreite(60); // 3652 is not in the catalogue

    TLabelListeRec R;
    // The record starts out as a card with an e-mail kind. Choosing a template for labels must
    // clear both, since a label has one kind only.
    R.lKarte_text_ = LabelKey(QStringLiteral("QSL"), QStringLiteral("QSL 1"));
    R.emailtyp_b = 2;
    ctrl->PostHoleVorlage(R, LabelKey(QStringLiteral("Etikette"), QStringLiteral("Breit")));
    EXPECT_EQ(R.letikette_text_,
              LabelKey(QStringLiteral("Zweckform"), QStringLiteral("Zweckform 4776")));
    EXPECT_TRUE(R.lKarte_text_.isEmpty());
    EXPECT_EQ(R.emailtyp_b, 0);
    // Only the name part of the template key is kept here, without the group.
    EXPECT_EQ(ctrl->VorlageName, QStringLiteral("Breit"));

    // 60 asks for 3652, and the key falls back to 3490, although this test has not entered that
    // stock either.
    TLabelListeRec S;
    ctrl->PostHoleVorlage(S, LabelKey(QStringLiteral("Etikette"), QStringLiteral("Schmal")));
    EXPECT_EQ(S.letikette_text_,
              LabelKey(QStringLiteral("Zweckform"), QStringLiteral("Zweckform 3490")));
}

// Choosing a template for labels only reads the catalogue of label stocks: where its table
// is missing nothing is made or written, and the standard stock is taken.
using LabelListeAufPlatte = qdtest::AufVollerPlatte<LabelListeTest>;

TEST_F(LabelListeAufPlatte, TemplateForLabelsWithoutACatalogueWritesNothing)
{
    auto vorlage =
        neuesLabel(QStringLiteral("Etikette"), QStringLiteral("Breit"), eProjectLabelVorlage);
    vorlage->setvbreite(90);
    ASSERT_TRUE(vorlage->Change(eDBChangeStd));
    // Storing the template has written to the disk already; the counter starts again so that the
    // zero below speaks for PostHoleVorlage alone.
    platte->schreibzugriffe = 0;
    platte->vollAb = std::numeric_limits<long>::max();
    TLabelListeRec R;
    ctrl->PostHoleVorlage(R, LabelKey(QStringLiteral("Etikette"), QStringLiteral("Breit")));
    EXPECT_EQ(R.letikette_text_, StandardEtiketteKey());
    EXPECT_EQ(platte->schreibzugriffe, 0);
}

TEST_F(LabelListeTest, CheckNameFindsAFreeName)
{
    const QString g = QStringLiteral("DL1ABC");
    // A number at the end is taken off before the search: "Test_5" becomes "Test", which is free
    // in this group.
    EXPECT_EQ(ctrl->CheckName(g, QStringLiteral("Test_5"), true), QStringLiteral("Test"));
    neuesLabel(g, QStringLiteral("Test"));
    EXPECT_EQ(ctrl->CheckName(g, QStringLiteral("Test_5"), true), QStringLiteral("Test_1"));
    neuesLabel(g, QStringLiteral("Test_1"));
    // "Test" and "Test_1" are taken, so the count goes on to 2.
    EXPECT_EQ(ctrl->CheckName(g, QStringLiteral("Test"), true), QStringLiteral("Test_2"));
    // Names have to be unique within a group only, so another group may use "Test" again.
    EXPECT_EQ(ctrl->CheckName(QStringLiteral("Andere"), QStringLiteral("Test"), true),
              QStringLiteral("Test"));
    // "_A" is no number and stays part of the name. Once that name is taken, the counter is put
    // behind it.
    EXPECT_EQ(ctrl->CheckName(g, QStringLiteral("Test_A"), true), QStringLiteral("Test_A"));
    neuesLabel(g, QStringLiteral("Test_A"));
    EXPECT_EQ(ctrl->CheckName(g, QStringLiteral("Test_A"), true), QStringLiteral("Test_A_1"));
    // An empty name stays empty and gets no counter.
    EXPECT_EQ(ctrl->CheckName(g, QString(), true), QString());
    // A taken name of full length: the counter takes its room from the name.
    neuesLabel(g, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    // The name has 20 characters; 18 of them plus "_1" make 20 again.
    EXPECT_EQ(ctrl->CheckName(g, QStringLiteral("ABCDEFGHIJKLMNOPQRST"), true),
              QStringLiteral("ABCDEFGHIJKLMNOPQR_1"));
    neuesLabel(g, QStringLiteral("ABCDEFGHIJKLMNOPQR_1"));
    // The 22 characters given lose their tail as well, and the next free number behind the same 18
    // is 2.
    EXPECT_EQ(ctrl->CheckName(g, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUV"), true),
              QStringLiteral("ABCDEFGHIJKLMNOPQR_2"));

    // The current label keeps its own name unless a new one is asked for.
    ASSERT_TRUE(ctrl->dbLabel()->FindeGruppeName(g, QStringLiteral("Test"), 0));
    // An empty result here means that no other name is needed, so a caller must not store it as
    // the name.
    EXPECT_EQ(ctrl->CheckName(g, QStringLiteral("Test"), false), QString());
    EXPECT_EQ(ctrl->CheckName(g, QStringLiteral("Test"), true), QStringLiteral("Test_2"));
}

TEST_F(LabelListeTest, CompletenessNeedsGroupNameAndOneKind)
{
    TLabelListeRec R;
    R.eGruppe_text = QStringLiteral("G");
    R.eName_text = QStringLiteral(" N ");
    // Group and name are there, blanks around the name do no harm, but neither card, stock nor
    // e-mail kind is set yet.
    EXPECT_FALSE(TLabelListeCtrl::TestVollstaendig(R));
    R.emailtyp_b = 1;
    EXPECT_TRUE(TLabelListeCtrl::TestVollstaendig(R));
    // A group of blanks counts as missing.
    R.eGruppe_text = QStringLiteral("  ");
    EXPECT_FALSE(TLabelListeCtrl::TestVollstaendig(R));

    // Choosing a format sets one kind and resets the others: the e-mail kind 1 from above goes
    // back to 0 here, and the next choice empties the stock key again.
    ctrl->Post_EtikKarteFormat(QStringLiteral("Etiketten"), R);
    EXPECT_EQ(R.letikette_text_,
              LabelKey(QStringLiteral("Zweckform"), QStringLiteral("Zweckform 3490")));
    EXPECT_EQ(R.emailtyp_b, 0);
    ctrl->Post_EtikKarteFormat(QStringLiteral("Email (zwei Bilder [Vorder-/Rückseite])"), R);
    EXPECT_TRUE(R.letikette_text_.isEmpty());
    EXPECT_EQ(R.emailtyp_b, 3);
}

TEST_F(LabelListeTest, FormatLineShowsTheLabelOrTheCardSize)
{
    {
        TdbEtikKarte k(eLabelKarten, eTreiberSQLite);
        k.Clear();
        k.SetGruppe(QStringLiteral("QSL"));
        k.SetName(QStringLiteral("QSL 1"));
        // Stored in centimetres, shown in millimetres with a decimal comma: 14 becomes "140,0",
        // and the stock height of 3.6 becomes "36,0".
        k.SetBlattBreite(14);
        k.SetBlattHoehe(9);
        ASSERT_TRUE(k.Add());
        TdbEtikKarte e(eLabelEtiketten, eTreiberSQLite);
        e.Clear();
        e.SetGruppe(QStringLiteral("Zweckform"));
        e.SetName(QStringLiteral("Zweckform 3490"));
        e.SetBreite(7);
        e.SetHoehe(3.6);
        e.SetAnzHoriz(3);
        e.SetAnzVert(8);
        ASSERT_TRUE(e.Add());
    }
    TLabelListeRec R;
    ctrl->Post_EtikKarteFormat(QStringLiteral("QSL-Karte 9 x 14 cm"), R);
    // After a format choice the test asks for the line itself, while PostHoleEtikette further down
    // brings it up to date on its own.
    ctrl->SetFormatText(R);
    EXPECT_EQ(R.lFormatGroesse_text, QStringLiteral("Format BxH in mm: 140,0 x 90,0"));
    ctrl->PostHoleEtikette(R,
                           LabelKey(QStringLiteral("Zweckform"), QStringLiteral("Zweckform 3490")));
    // The stock key wins over the card key left in the record.
    EXPECT_EQ(R.lFormatGroesse_text, QStringLiteral("Format BxH in mm: 70,0 x 36,0"));
    ctrl->PostHoleKarte(R, LabelKey(QStringLiteral("Fehlt"), QStringLiteral("Fehlt")));
    // As long as a stock key is set it decides the line, so it has to go before the unknown card
    // can show its effect.
    R.letikette_text_.clear();
    ctrl->SetFormatText(R);
    EXPECT_TRUE(R.lFormatGroesse_text.isEmpty());
}

TEST_F(LabelListeTest, RenameCopyAndDeleteCarryTheWholeDesign)
{
    design(QStringLiteral("G"), QStringLiteral("Lang"), 3);
    const std::vector<int32_t> alle{100, 101, 102};

    TLabelListeRec R;
    // Must come before the edit: SpeichereDatenRec is given no old key, and the name in R is about
    // to be overwritten with the new one.
    ctrl->InitDatenRec(R, eLabelListeResetAendern, QStringLiteral("G"), QStringLiteral("Lang"));
    ASSERT_EQ(R.eName_text, QStringLiteral("Lang"));
    R.eName_text = QStringLiteral("Neu");
    ASSERT_TRUE(ctrl->SpeichereDatenRec(R, eLabelListeSpeichereAendern));
    EXPECT_EQ(bloecke(QStringLiteral("G"), QStringLiteral("Neu")), alle);
    EXPECT_TRUE(bloecke(QStringLiteral("G"), QStringLiteral("Lang")).empty());
    // bloecke stops at the missing row 0, so continuation rows left behind under the old name
    // would show only here.
    for (int k = 1; k < 3; ++k)
        EXPECT_FALSE(
            ctrl->dbLabel()->FindeGruppeName(QStringLiteral("G"), QStringLiteral("Lang"), k));

    // A copy under a taken name gets a free one and all rows.
    ctrl->InitDatenRec(R, eLabellisteResetKopie, QStringLiteral("G"), QStringLiteral("Neu"));
    // The name in R is still "Neu", which is taken. Saving picks "Neu_1" and writes it back into
    // R, where the caller can read the final name.
    ASSERT_TRUE(ctrl->SpeichereDatenRec(R, eLabelListeSpeichereKopie));
    EXPECT_EQ(R.eName_text, QStringLiteral("Neu_1"));
    EXPECT_EQ(bloecke(QStringLiteral("G"), QStringLiteral("Neu_1")), alle);
    EXPECT_EQ(bloecke(QStringLiteral("G"), QStringLiteral("Neu")), alle);

    // LoescheLabel takes both by reference and changes them after a deletion, so they cannot be
    // constants.
    QString G = QStringLiteral("G"), N = QStringLiteral("Neu");
    // With "no" as the answer the call returns false and leaves the names and the rows as they
    // are.
    antwort = false;
    EXPECT_FALSE(ctrl->LoescheLabel(G, N));
    EXPECT_EQ(N, QStringLiteral("Neu"));
    EXPECT_EQ(bloecke(QStringLiteral("G"), QStringLiteral("Neu")), alle);
    antwort = true;
    ASSERT_TRUE(ctrl->LoescheLabel(G, N));
    // One question for each of the two calls, not one for each row.
    EXPECT_EQ(fragen.size(), 2);
    EXPECT_TRUE(bloecke(QStringLiteral("G"), QStringLiteral("Neu")).empty());
    // Rows 1 and 2 are looked up on their own, as bloecke would miss them once row 0 is gone.
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(
            ctrl->dbLabel()->FindeGruppeName(QStringLiteral("G"), QStringLiteral("Neu"), k));
    // G and N now name the first label in key order.
    EXPECT_EQ(G, QStringLiteral("G"));
    EXPECT_EQ(N, QStringLiteral("Neu_1"));
    // Neither the declined deletion nor the copy under a taken name counts as an error, so no
    // message may have come.
    EXPECT_TRUE(hinweise.isEmpty()) << qPrintable(hinweise.join('\n'));
}

// The label list on a disk that can fail (in place before the tables open).
class LabelLoeschenPlatte : public LabelListeTest
{
protected:
    // The texts of every stored label note.
    static QStringList notizen()
    {
        QStringList r;
        TdbProject n(eProjectLabelNotiz, 0, eDBFlushNein, eTreiberSQLite);
        for (bool ok = n.Erste(1, eDBLimitAll); ok; ok = n.Naechste(true, true))
            r << n.SNotiz();
        // Sorted, so that the comparisons do not depend on the order in which the rows are read.
        r.sort();
        return r;
    }
    // A member is constructed together with the fixture object, and that happens before SetUp
    // makes the controller.
    qdtest::VollePlatte platte;
};

// "Löschen" of a label with a note: the note row goes with the label's rows in one commit, so
// a disk that fails at any point of it leaves both; the copy's own note stays.
TEST_F(LabelLoeschenPlatte, DeleteTakesTheNoteAlongInTheSameCommit)
{
    const QString G = QStringLiteral("G"), lang = QStringLiteral("Lang");
    design(G, lang, 3);
    ASSERT_TRUE(ctrl->SpeicherNotizen(G, lang, QStringLiteral("Original")));
    TLabelListeRec R;
    // The copy starts with the source's note text. Giving it a text of its own lets the checks
    // tell which of the two notes was removed.
    ctrl->InitDatenRec(R, eLabellisteResetKopie, G, lang);
    ASSERT_TRUE(ctrl->SpeichereDatenRec(R, eLabelListeSpeichereKopie));
    const QString kopie = R.eName_text;
    ASSERT_TRUE(ctrl->SpeicherNotizen(G, kopie, QStringLiteral("Kopie")));
    ASSERT_EQ(notizen(), (QStringList{"Kopie", "Original"}));
    const std::vector<int32_t> alle{100, 101, 102};

    // Every case lets the deletion fail in another way and expects the same untouched state, so
    // the cases can follow one another on the same label.
    for (const qdtest::PlattenFall &fall : qdtest::kPlattenFaelle) {
        SCOPED_TRACE(fall.name);
        // Emptied for each case, so that the check at the end means exactly one message per failed
        // deletion.
        hinweise.clear();
        // Copies are handed over, since a deletion changes its arguments.
        QString g = G, n = lang;
        platte.stelle = fall.stelle;
        platte.fehler = fall.code;
        platte.voll = true;
        EXPECT_FALSE(ctrl->LoescheLabel(g, n));
        // The disk has to work again before the checks below, or they would test the fault and not
        // the stored rows.
        platte.voll = false;
        EXPECT_EQ(bloecke(G, lang), alle);
        EXPECT_EQ(notizen(), (QStringList{"Kopie", "Original"}));
        QString notiz;
        EXPECT_TRUE(ctrl->GetNotizen(G, lang, notiz));
        EXPECT_EQ(notiz, QStringLiteral("Original"));
        EXPECT_EQ(hinweise.size(), 1) << qPrintable(hinweise.join('\n'));
    }

    // First the original goes and the note "Kopie" has to stay; then the copy goes and no note is
    // left.
    for (const QString &name : {lang, kopie}) {
        SCOPED_TRACE(name.toStdString());
        QString g = G, n = name;
        ASSERT_TRUE(ctrl->LoescheLabel(g, n));
        EXPECT_TRUE(bloecke(G, name).empty());
        EXPECT_EQ(notizen(), name == lang ? QStringList{"Kopie"} : QStringList{});
    }
    QString notiz;
    // With the label gone there is nothing to read a note from, and the call reports that.
    EXPECT_FALSE(ctrl->GetNotizen(G, lang, notiz));
}

// Without the fixture's stand-in for the label question: the program's question window.
class LabelLoeschFrage : public qdtest::EntwurfTest
{
};

TEST_F(LabelLoeschFrage, DeleteAsksUnderTheHeadingLoeschen)
{
    // This fixture has no controller of its own, so the question is not diverted before it reaches
    // the dialog service.
    TLabelListeCtrl ctrl(eLabelListeTypBearbeiten, QString(), false, false, false);
    ASSERT_TRUE(ctrl.dbLabel());
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        l.Clear();
        l.setGruppe(QStringLiteral("G"));
        l.setName(QStringLiteral("Alt"));
        ASSERT_TRUE(l.Add());
    }
    QStringList gefragt;
    // Replaces the yes/no dialog while frage lives; otherwise a real window would wait for a
    // click. It answers "no".
    auto frage = qdbase::dialogDienste().jaNeinFrage.scoped(
        [&](const QString &caption, const QString &ueberschrift, const QString &text, bool ja) {
            gefragt << caption << ueberschrift << text << (ja ? "ja" : "nein");
            return false;
        });
    QString G = QStringLiteral("G"), N = QStringLiteral("Alt");
    EXPECT_FALSE(ctrl.LoescheLabel(G, N));
    // Comparing the whole list also proves that there was one question only: a second one would
    // add four more entries.
    EXPECT_EQ(gefragt, (QStringList{QStringLiteral("Label"), QStringLiteral("Löschen?"),
                                    QStringLiteral("Ausgewähltes Label unwiederbringlich löschen?"),
                                    QStringLiteral("nein")}));
    // The declined label must still be there.
    EXPECT_TRUE(ctrl.dbLabel()->FindeGruppeName(QStringLiteral("G"), QStringLiteral("Alt"), 0));
}

TEST_F(LabelListeTest, RenameOntoAnExistingLabelIsRefused)
{
    // Two rows against one, so that a mixture of both designs would show in the block sizes.
    design(QStringLiteral("G"), QStringLiteral("A"), 2);
    design(QStringLiteral("G"), QStringLiteral("B"), 1);
    TLabelListeRec R;
    ctrl->InitDatenRec(R, eLabelListeResetAendern, QStringLiteral("G"), QStringLiteral("A"));
    R.eName_text = QStringLiteral("B");
    // Unlike a copy, a rename does not move on to a free name. It fails with one message, and both
    // designs keep their rows.
    EXPECT_FALSE(ctrl->SpeichereDatenRec(R, eLabelListeSpeichereAendern));
    EXPECT_EQ(hinweise.size(), 1);
    EXPECT_EQ(bloecke(QStringLiteral("G"), QStringLiteral("A")), (std::vector<int32_t>{100, 101}));
    EXPECT_EQ(bloecke(QStringLiteral("G"), QStringLiteral("B")), (std::vector<int32_t>{100}));
}

TEST_F(LabelListeTest, NewLabelsAndCopiesGetANoteRowOfTheirOwn)
{
    ASSERT_TRUE(ctrl->SpeicherNotizen(QStringLiteral("Test"), QStringLiteral("Karte"),
                                      QStringLiteral("Gruß")));
    // Puts the record on the label, so that RefNotiz below is the link of this very row.
    ASSERT_TRUE(
        ctrl->dbLabel()->FindeGruppeName(QStringLiteral("Test"), QStringLiteral("Karte"), 0));
    const int32_t quelle = ctrl->dbLabel()->RefNotiz();
    ASSERT_GT(quelle, 0);

    // Filled from a picked label, saved as a new one.
    TLabelListeRec R;
    // Loaded as if for a change but saved as a new label. The record then comes from a label with
    // a note, and the new one must not share its note row.
    ctrl->InitDatenRec(R, eLabelListeResetAendern, QStringLiteral("Test"), QStringLiteral("Karte"));
    R.eName_text = QStringLiteral("Neu");
    R.emailtyp_b = 0;
    ASSERT_TRUE(ctrl->SpeichereDatenRec(R, eLabelListeSpeichereNeu));
    // And a copy.
    ctrl->InitDatenRec(R, eLabellisteResetKopie, QStringLiteral("Test"), QStringLiteral("Karte"));
    R.eName_text = QStringLiteral("Kopie");
    ASSERT_TRUE(ctrl->SpeichereDatenRec(R, eLabelListeSpeichereKopie));

    // Collects the note links seen so far. Each new label must show the same text through a link
    // that is not yet in the list.
    std::vector<int32_t> refs{quelle};
    for (const char *n : {"Neu", "Kopie"}) {
        QString s;
        ASSERT_TRUE(ctrl->GetNotizen(QStringLiteral("Test"), QLatin1String(n), s)) << n;
        EXPECT_EQ(s, QStringLiteral("Gruß")) << n;
        // GetNotizen has looked the label up through the controller's record, so the link read
        // here belongs to that label.
        const int32_t ref = ctrl->dbLabel()->RefNotiz();
        EXPECT_EQ(std::count(refs.begin(), refs.end(), ref), 0) << n;
        refs.push_back(ref);
    }
    // Changing the copy's note leaves the original's alone.
    ASSERT_TRUE(ctrl->SpeicherNotizen(QStringLiteral("Test"), QStringLiteral("Kopie"),
                                      QStringLiteral("Anders")));
    QString s;
    ASSERT_TRUE(ctrl->GetNotizen(QStringLiteral("Test"), QStringLiteral("Karte"), s));
    EXPECT_EQ(s, QStringLiteral("Gruß"));
}

TEST_F(LabelListeTest, FailedSavesAreReported)
{
    TLabelListeRec R;
    ctrl->InitDatenRec(R, eLabelListeResetNeu, QString(), QString());
    R.eGruppe_text = QStringLiteral("G");
    // Blanks alone are no name, so the save is refused with a message.
    R.eName_text = QStringLiteral("  ");
    EXPECT_FALSE(ctrl->SpeichereDatenRec(R, eLabelListeSpeichereNeu));
    ASSERT_EQ(hinweise.size(), 1);

    // A copy of a label that is gone.
    ctrl->InitDatenRec(R, eLabellisteResetKopie, QStringLiteral("G"), QStringLiteral("Fehlt"));
    // There is no source to fill the record from, so the key is set by hand; the save must then
    // fail for want of the source and not for an empty name.
    R.eGruppe_text = QStringLiteral("G");
    R.eName_text = QStringLiteral("Kopie");
    EXPECT_FALSE(ctrl->SpeichereDatenRec(R, eLabelListeSpeichereKopie));
    // The list has not been cleared: one message from the first attempt and one from this.
    EXPECT_EQ(hinweise.size(), 2);
    // The failed copy must not leave a main row behind.
    EXPECT_FALSE(ctrl->dbLabel()->FindeGruppeName(QStringLiteral("G"), QStringLiteral("Kopie"), 0));
}

TEST_F(LabelListeTest, NewLabelStartsWithTheChosenKind)
{
    const struct
    {
        // The first three are the choices handed to the controller, the others the expected
        // result. With several set, the card comes before the stock and the stock before e-mail;
        // with none set, the record has no kind at all.
        bool karte, etikette, email;
        bool hatKarte, hatEtikette;
        uint8_t emailTyp;
    } faelle[] = {{true, true, true, true, false, 0},
                  {false, true, true, false, true, 0},
                  {false, false, true, false, false, 3},
                  {false, false, false, false, false, 0}};
    for (const auto &f : faelle) {
        // A controller for each case, because the choice is passed to its constructor; the one
        // from the fixture has all three switched off.
        TLabelListeCtrl c(eLabelListeTypNeu, QString(), f.karte, f.etikette, f.email);
        TLabelListeRec R;
        c.InitDatenRec(R, eLabelListeResetNeu, QString(), QString());
        EXPECT_EQ(!R.lKarte_text_.isEmpty(), f.hatKarte);
        EXPECT_EQ(!R.letikette_text_.isEmpty(), f.hatEtikette);
        EXPECT_EQ(R.emailtyp_b, f.emailTyp);
        EXPECT_EQ(R.PHMaxNr, 52);
        // 150 dpi: a 14 x 9 cm card becomes a picture of 827 x 531 pixels.
        EXPECT_EQ(c.dbLabel()->EMailBildgroesse(), 1);
    }
}

TEST_F(LabelListeTest, GroupLessRowsAreRepaired)
{
    // One row lacks only the group, the other lacks the name too. The repair puts "Leer" in for
    // what is missing and keeps the name "Eins".
    design(QString(), QStringLiteral("Eins"), 1);
    design(QString(), QString(), 1);
    EXPECT_EQ(oLabelListeFkt().BearbeiteLeere(ctrl->dbLabel()), 0);
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    EXPECT_TRUE(l.FindeGruppeName(QStringLiteral("Leer"), QStringLiteral("Eins"), 0));
    EXPECT_TRUE(l.FindeGruppeName(QStringLiteral("Leer"), QStringLiteral("Leer"), 0));
    ASSERT_TRUE(l.Erste(1, eDBLimitAll));
    EXPECT_FALSE(l.Gruppe().trimmed().isEmpty());
}

TEST_F(LabelListeTest, OpeningOpensTheEditorInAWindowOfItsOwn)
{
    // The editor needs a card that exists, so the one the label is bound to is entered with its
    // size.
    TdbEtikKarte karte(eLabelKarten, eTreiberSQLite);
    karte.Clear();
    karte.SetGruppe(QStringLiteral("QSL"));
    karte.SetName(QStringLiteral("QSL 1"));
    karte.SetBlattBreite(14);
    karte.SetBlattHoehe(9);
    ASSERT_TRUE(karte.Add());
    label->set_Karte(StandardKarteKey());
    ASSERT_TRUE(label->Change(eDBChangeStd));
    std::vector<std::pair<int, long long>> gesendet;
    // Catches what would go to the main window. In this layout nothing may arrive, as the editor
    // runs in a window of its own.
    qdbase::Seam<void(int, long long)>::Scoped post{
        HauptWinMeldung(), [&](int m, long long l) { gesendet.emplace_back(m, l); }};
    QStringList fenster;
    // Closes each modal window as it comes up; otherwise Bearbeiten would wait for a user and the
    // test would not end. Only editor windows leave their title.
    qdtest::ModalAnswer zu([&](TqvForm &f) {
        if (dynamic_cast<TMaskenEditorqd4 *>(&f))
            fenster << f.windowTitle();
        f.close();
    });
    ctrl->Bearbeiten(QStringLiteral("Test"), QStringLiteral("Karte"), true);
    ASSERT_EQ(fenster.size(), 1);
    EXPECT_TRUE(fenster[0].contains(QLatin1String("Karte"))) << fenster[0].toStdString();
    EXPECT_TRUE(gesendet.empty());
}

// A text-only e-mail label has no design: opening it shows its print options, not the editor.
TEST_F(LabelListeTest, OpeningATextOnlyMailLabelShowsItsPrintOptions)
{
    label->setEMailTyp(kEMailNurText);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    QStringList fenster;
    int editoren = 0;
    // Notes the class of each window and counts the editors separately, so the checks show both
    // what opened and what did not.
    qdtest::ModalAnswer zu([&](TqvForm &f) {
        if (dynamic_cast<TMaskenEditorqd4 *>(&f))
            ++editoren;
        fenster << QString::fromLatin1(f.metaObject()->className());
        f.close();
    });
    ctrl->Bearbeiten(QStringLiteral("Test"), QStringLiteral("Karte"), true);
    EXPECT_EQ(editoren, 0);
    // The list holds one entry, so no further window may come up before or after the print
    // options.
    EXPECT_EQ(fenster, QStringList{QStringLiteral("TLabelDruckoptionenQD4Form")});
}

TEST_F(LabelListeTest, OpeningAndChangingGoThroughTheMainWindowOnlyForExistingLabels)
{
    // With the modern layout the main window shows the editor.
    qdbase::Seam<bool()>::Scoped modern{LabelLayoutVX7(), [] { return true; }};
    std::vector<std::pair<int, long long>> gesendet;
    qdbase::Seam<void(int, long long)>::Scoped post{
        HauptWinMeldung(), [&](int m, long long l) { gesendet.emplace_back(m, l); }};
    ctrl->Bearbeiten(QStringLiteral("Test"), QStringLiteral("Karte"), true);
    ctrl->Aendern(QStringLiteral("Test"), QStringLiteral("Karte"));
    // An unknown name here and an unknown group in the next call: neither may reach the main
    // window.
    ctrl->Bearbeiten(QStringLiteral("Test"), QStringLiteral("Fehlt"), true);
    ctrl->Aendern(QStringLiteral("Fehlt"), QStringLiteral("Karte"));
    // The comparison covers the order as well as the number of messages, so the two calls for
    // missing labels must have sent nothing.
    EXPECT_EQ(gesendet,
              (std::vector<std::pair<int, long long>>{{qdplatform::qdmsg::Maskeneditor, 1},
                                                      {qdplatform::qdmsg::LabelAendern, 0}}));
}

// ---------------------------------------------------------------- exchange file

// A pipe at the export's name is neither waited on nor replaced: the export refuses it and
// says why.
TEST_F(LabelListeTest, ExportRefusesAPipeAtItsNameAndLeavesIt)
{
    auto &f = oLabelListeFkt();
    const QString datei = pfad(QStringLiteral("pipe.qd3"));
    // Opening a pipe for writing normally waits until somebody reads from it, and here nobody
    // does. An export that simply opened the file would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(datei).constData(), 0600), 0);
    QString grund;
    EXPECT_FALSE(f.ExportiereDatei(ctrl->dbLabel(), QStringLiteral("Test"),
                                   QStringLiteral("Karte"), datei, &grund));
    EXPECT_EQ(grund, QStringLiteral("„%1“ ist keine gewöhnliche Datei").arg(datei));
    // The word struct is needed because stat is also the name of a function.
    struct stat sb
    {
    };
    // lstat looks at the name itself and does not follow a link, so a pipe replaced by a link
    // would be noticed.
    ASSERT_EQ(::lstat(QFile::encodeName(datei).constData(), &sb), 0);
    EXPECT_TRUE(S_ISFIFO(sb.st_mode));
}

TEST_F(LabelListeTest, ExportWritesOneRecordAndImportRenamesOnAClash)
{
    auto &f = oLabelListeFkt();
    TdbProject *db = ctrl->dbLabel();
    const QString datei = pfad(QStringLiteral("karte.qd3"));
    ASSERT_TRUE(f.ExportiereDatei(db, QStringLiteral("Test"), QStringLiteral("Karte"), datei));
    // The size of exactly one record; the import accepts no other length.
    EXPECT_EQ(QFile(datei).size(), 63317);

    QString G, N;
    // The exported label is still in the table, so its key is taken and the import adds a number.
    // G and N return the key under which the label was stored.
    ASSERT_EQ(f.ImportiereDatei(db, datei, G, N), enumLabelImport::Importiert);
    EXPECT_EQ(G, QStringLiteral("Test"));
    EXPECT_EQ(N, QStringLiteral("Karte_Neu001"));
    // The same file once more: 001 is now taken as well.
    ASSERT_EQ(f.ImportiereDatei(db, datei, G, N), enumLabelImport::Importiert);
    EXPECT_EQ(N, QStringLiteral("Karte_Neu002"));

    // A long name is cut to 13 characters before the number.
    auto lang = neuesLabel(QStringLiteral("Test"), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    const QString langDatei = pfad(QStringLiteral("lang.qd3"));
    ASSERT_TRUE(f.ExportiereDatei(db, QStringLiteral("Test"),
                                  QStringLiteral("ABCDEFGHIJKLMNOPQRST"), langDatei));
    ASSERT_EQ(f.ImportiereDatei(db, langDatei, G, N), enumLabelImport::Importiert);
    // 13 characters and the 7 of "_Neu001" fill the 20 that the name has.
    EXPECT_EQ(N, QStringLiteral("ABCDEFGHIJKLM_Neu001"));

    // A free key is kept.
    ASSERT_TRUE(
        TLabelListeFkt::LoescheZeilen(*db, QStringLiteral("Test"), QStringLiteral("Karte")));
    // Only the file's own key matters: "Karte" is free again and is used, although the numbered
    // imports are still there.
    ASSERT_EQ(f.ImportiereDatei(db, datei, G, N), enumLabelImport::Importiert);
    EXPECT_EQ(N, QStringLiteral("Karte"));
}

TEST_F(LabelListeTest, ImportTakesOnlyAnExactSoundRecord)
{
    auto &f = oLabelListeFkt();
    TdbProject *db = ctrl->dbLabel();
    QString G = QStringLiteral("x"), N = QStringLiteral("y");
    // An empty file, and one byte less and one byte more than a record.
    for (const int groesse : {0, 63316, 63318}) {
        const QString p = pfad(QStringLiteral("falsch%1.qd3").arg(groesse));
        QFile d(p);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(QByteArray(groesse, 'A'));
        d.close();
        EXPECT_EQ(f.ImportiereDatei(db, p, G, N), enumLabelImport::FalscheGroesse) << groesse;
    }
    // A file that cannot be read has a result of its own, apart from a wrong size.
    EXPECT_EQ(f.ImportiereDatei(db, pfad(QStringLiteral("fehlt.qd3")), G, N),
              enumLabelImport::Lesefehler);
    // The refused imports leave the caller's names alone.
    EXPECT_EQ(N, QStringLiteral("y"));

    // An exported record whose note link names a row of another database: the label comes
    // without it. Overlong lengths and a continuation row are refused whole.
    const QString datei = pfad(QStringLiteral("karte.qd3"));
    ASSERT_TRUE(f.ExportiereDatei(db, QStringLiteral("Test"), QStringLiteral("Karte"), datei));
    QFile e(datei);
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    // The genuine bytes are the starting point for each altered file, so every case differs from a
    // good record in one place.
    const QByteArray echt = e.readAll();
    e.close();
    // Writes the bytes and returns the path. It uses EXPECT because ASSERT needs a function
    // without a return value.
    const auto schreibe = [&](const QString &name, const QByteArray &b) {
        const QString p = pfad(name);
        QFile d(p);
        EXPECT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(b);
        return p;
    };
    const int32_t notiz = 77;
    QByteArray b = echt;
    // Copied byte by byte, since the field lies at an offset that is no multiple of 4.
    std::memcpy(b.data() + 3210, &notiz, 4);
    ASSERT_EQ(f.ImportiereDatei(db, schreibe(QStringLiteral("notiz.qd3"), b), G, N),
              enumLabelImport::Importiert);
    // The key clashed, so the label is looked up under the name the import returned.
    ASSERT_TRUE(db->FindeGruppeName(G, N, 0));
    EXPECT_EQ(db->lfdNummer(), 0);
    EXPECT_EQ(db->RefNotiz(), 0);
    // Counted after the good import, so the two refused files below must add nothing to it.
    const int vorher = db->UsedRecs();
    b = echt;
    // Only a length byte is altered; the file size is still right, so the refusal has to come from
    // a look at the content.
    b[8] = char(200);
    EXPECT_EQ(f.ImportiereDatei(db, schreibe(QStringLiteral("lang.qd3"), b), G, N),
              enumLabelImport::Beschaedigt);
    b = echt;
    const int32_t lfd = 4;
    // Turns the record into row 4 of a design, which could not stand alone without its main row.
    std::memcpy(b.data() + 3183, &lfd, 4);
    EXPECT_EQ(f.ImportiereDatei(db, schreibe(QStringLiteral("lfd.qd3"), b), G, N),
              enumLabelImport::Beschaedigt);
    EXPECT_EQ(db->UsedRecs(), vorher);
}

TEST_F(LabelListeTest, ImportEndsWhenNoClashNameIsFree)
{
    const QString g = QStringLiteral("Voll"), n = QStringLiteral("ABCDEFGHIJKLMNOP");
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        // Row 0 takes the name itself and the others take each number the import may try, the
        // highest included, so the search has to end without a result.
        for (int i = 0; i <= TLabelListeFkt::kMaxImportNr; ++i) {
            l.Clear();
            l.setGruppe(g);
            // The name is cut to 13 characters as in the import, and the number is padded to three
            // digits: 7 gives "_Neu007".
            l.setName(
                i == 0 ? n : QStringLiteral("ABCDEFGHIJKLM_Neu%1").arg(i, 3, 10, QLatin1Char('0')));
            ASSERT_TRUE(l.Add()) << i;
        }
    }
    auto &f = oLabelListeFkt();
    const QString datei = pfad(QStringLiteral("voll.qd3"));
    ASSERT_TRUE(f.ExportiereDatei(ctrl->dbLabel(), g, n, datei));
    const int vorher = ctrl->dbLabel()->UsedRecs();
    QString G, N;
    EXPECT_EQ(f.ImportiereDatei(ctrl->dbLabel(), datei, G, N), enumLabelImport::KeinFreierName);
    EXPECT_EQ(ctrl->dbLabel()->UsedRecs(), vorher);
    // No name was stored, so none is returned.
    EXPECT_TRUE(N.isEmpty());
}

TEST_F(LabelListeTest, ExportOfALongDesignAsksFirstAndImportGoesThroughTheChooser)
{
    // Two rows, while the exchange file holds one. This is what makes the export ask.
    design(QStringLiteral("G"), QStringLiteral("Lang"), 2);
    QStringList gefragt;
    const QString datei = pfad(QStringLiteral("lang.qd3"));
    // Stands in for the file dialog of both directions. It returns the same path each time and
    // notes the question it was called with.
    qdbase::Seam<QString(bool, const QString &)>::Scoped wahl{LabelAustauschDatei(),
                                                              [&](bool, const QString &frage) {
                                                                  gefragt << frage;
                                                                  return datei;
                                                              }};
    antwort = false;
    EXPECT_FALSE(ctrl->Exportieren(QStringLiteral("G"), QStringLiteral("Lang")));
    ASSERT_EQ(fragen.size(), 1);
    EXPECT_TRUE(fragen[0].contains(QStringLiteral("nur den ersten Teil")));
    EXPECT_FALSE(QFile::exists(datei));
    // The question about the loss comes before the choice of a file, so after a "no" the dialog is
    // not reached and no file is made.
    EXPECT_TRUE(gefragt.isEmpty());

    antwort = true;
    ASSERT_TRUE(ctrl->Exportieren(QStringLiteral("G"), QStringLiteral("Lang")));
    // Two rows in the table, but one record in the file.
    EXPECT_EQ(QFile(datei).size(), 63317);
    EXPECT_EQ(gefragt.value(0), QStringLiteral("Wo soll die Exportdatei abgelegt werden ?"));

    // A one-row design is exported without asking.
    fragen.clear();
    // Writes to the same path again, so the import below reads "Karte" and not "Lang".
    ASSERT_TRUE(ctrl->Exportieren(QStringLiteral("Test"), QStringLiteral("Karte")));
    EXPECT_TRUE(fragen.isEmpty());

    QString G, N;
    ASSERT_TRUE(ctrl->Importieren(G, N));
    EXPECT_EQ(gefragt.last(), QStringLiteral("Wo befindet sich die Importdatei ?"));
    // "Karte" is still in the table, so the import takes the first numbered name.
    EXPECT_EQ(N, QStringLiteral("Karte_Neu001"));
}

// A file of the right size that holds only zeros is no label: the user is told it is damaged
// and no "Leer" label appears.
TEST_F(LabelListeTest, AFileOfZerosIsRefusedAsDamaged)
{
    const QString datei = pfad(QStringLiteral("null.qd3"));
    {
        QFile d(datei);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        // The right length gets the file past the size check, so that its content decides.
        ASSERT_EQ(d.write(QByteArray(63317, '\0')), 63317);
    }
    qdbase::Seam<QString(bool, const QString &)>::Scoped wahl{
        LabelAustauschDatei(), [&](bool, const QString &) { return datei; }};
    const int vorher = ctrl->dbLabel()->UsedRecs();
    QString G, N;
    EXPECT_FALSE(ctrl->Importieren(G, N));
    // A row could also have been stored under another name, so the count is compared besides the
    // look-up of "Leer".
    EXPECT_EQ(ctrl->dbLabel()->UsedRecs(), vorher);
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    EXPECT_FALSE(l.FindeGruppeName(QStringLiteral("Leer"), QStringLiteral("Leer"), 0));
    // Exactly one message, and it names the file.
    EXPECT_EQ(hinweise, QStringList{QStringLiteral("Die Datei %1 ist beschädigt oder keine "
                                                   "Qardisto Austauschdatei. Es wurde nichts "
                                                   "importiert.")
                                        .arg(datei)});
}

} // namespace
} // namespace labelliste_test
namespace labelliste_test {
TEST_F(LabelListeTest, EveryFormatChoiceAndTheNameCounterEndingAt99)
{
    struct F { const char *t; bool karte; bool etik; int mail; };
    const F f[] = {{"QSL-Karte 9 x 14 cm", true, false, 0}, {"andere Kartenformate", true, false, 0},
                   {"Etiketten", false, true, 0}, {"Email (nur Text)", false, false, 1},
                   {"Email (nur Rückseite)", false, false, 2},
                   {"Email (zwei Bilder [Vorder-/Rückseite])", false, false, 3}, {"sonst", false, false, 0}};
    for (const F &x : f) {
        TLabelListeRec R;
        // Card and e-mail kind are filled beforehand, so each choice has to clear what does not
        // belong to it. The unknown choice "sonst" clears everything.
        R.emailtyp_b = 2;
        R.lKarte_text_ = "x";
        // The table holds UTF-8 bytes, and "Rückseite" matches only when they are decoded as such.
        ctrl->Post_EtikKarteFormat(QString::fromUtf8(x.t), R);
        EXPECT_EQ(!R.lKarte_text_.isEmpty(), x.karte) << x.t;
        EXPECT_EQ(!R.letikette_text_.isEmpty(), x.etik) << x.t;
        EXPECT_EQ(R.emailtyp_b, x.mail) << x.t;
    }
    const QString g = QStringLiteral("DL1ABC");
    // "K" and "K_1" to "K_98" are taken. "K_3" loses its number, the search starts from "K", and
    // the first free name is "K_99".
    neuesLabel(g, QStringLiteral("K"));
    for (int i = 1; i <= 98; ++i)
        neuesLabel(g, QStringLiteral("K_%1").arg(i));
    EXPECT_EQ(ctrl->CheckName(g, QStringLiteral("K_3"), true), QStringLiteral("K_99"));
}
}
