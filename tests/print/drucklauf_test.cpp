// Sending pages: jobs and titles on the direct and the picture path, the confirmation flows
// with repeat and stop, e-mail pages, failing devices, and the preview's paging and zoom.
#include "label/formats/DruckLauf.h"
#include "print/LabelFrageDruckwiederholung.h"

#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"

#include <QImage>
#include <gtest/gtest.h>

namespace drucklauf_test {

using namespace qdprint;

namespace {

// Records what a run does to its device, one job per entry.
class Rekorder : public TDruckAusgabe
{
public:
    // One printer job from BeginDoc on; beendet tells whether EndDoc followed.
    struct Job
    {
        QString titel;
        std::vector<std::vector<int32_t>> seiten; // printer pages, each the run pages drawn
        bool beendet = false;
    };

    // A new job starts with one empty printer page, so NewPage is expected only between pages:
    // three pages are one BeginDoc and two NewPage. A start that fails leaves no job behind.
    bool BeginDoc(const QString &titel) override
    {
        if (beginFehler)
            return false;
        jobs.push_back({titel, {{}}, false});
        return true;
    }
    // Needs an open job, since back() on an empty vector is undefined; the same holds for EndDoc.
    void NewPage() override { jobs.back().seiten.push_back({}); }
    bool EndDoc() override
    {
        jobs.back().beendet = true;
        return true;
    }
    // A failing page returns before anything is noted, so gemalt holds only pages that were
    // painted. Without a picture the page counts as drawn on the current printer page; with one it
    // is noted there only when GibBildAus gets the picture.
    bool MaleSeite(int32_t seite, QImage *bild) override
    {
        if (seite == malFehler)
            return false;
        gemalt.push_back(seite);
        mitBild.push_back(bild != nullptr);
        if (!bild && !jobs.empty())
            jobs.back().seiten.back().push_back(seite);
        return true;
    }
    // Notes the page before the failure check, so unlike gemalt this list also holds the page that
    // failed: with ausgabeFehler = 2 it reads 1, 2.
    bool GibBildAus(int32_t seite, const QImage *bild) override
    {
        ausgabe.push_back(seite);
        if (seite == ausgabeFehler)
            return false;
        // A mail run opens no job, and a text mail has no picture, so neither leaves a printer
        // page.
        if (bild && !jobs.empty())
            jobs.back().seiten.back().push_back(seite);
        return true;
    }
    QSize BildGroesse() override { return {20, 10}; }
    // A fixed text, by which the tests recognise that the run passed on the device's own cause.
    QString Fehlertext() const override { return QStringLiteral("Drucker nicht gefunden."); }
    void SetKopien(int32_t n) override { kopien = n; }
    bool MachtKopien() override { return machtKopien; }
    bool KopienSortiert() override { return sortiert; }

    std::vector<Job> jobs;
    std::vector<int32_t> gemalt, ausgabe;
    // Runs parallel to gemalt, with one entry for each painted page.
    std::vector<bool> mitBild;
    bool beginFehler = false;
    int32_t malFehler = 0; // the page whose painting fails, 0: none
    int32_t ausgabeFehler = 0; // the page that cannot go out (its picture not written), 0: none
    int32_t kopien = 0;    // 0: never set
    bool machtKopien = true, sortiert = true;
};

using Seiten = std::vector<std::vector<int32_t>>;

// Sets only page count and title. The rest keeps its defaults, so each test shows the options it
// depends on.
TDruckLaufOptionen optionen(int seiten)
{
    TDruckLaufOptionen o;
    o.Seiten = seiten;
    o.TitelBasis = QStringLiteral("Etikette Standard");
    return o;
}

// Answers the questions from a list and keeps the texts asked.
struct Fragen
{
    // Replaces the question window as long as the object lives. Answers are used from front to
    // back: 1 goes on, 2 repeats the page, 0 stops. When the list is used up, 1 is returned, so an
    // unexpected question does not block the test but shows up in texte. The lambda holds this, so
    // the object must stay where it was built.
    explicit Fragen(std::vector<uint8_t> a)
        : antworten(std::move(a)),
          guard(FrageDruckwiederholung().scoped([this](bool letzte, const QString &f) {
              texte << f;
              letzteForm.push_back(letzte);
              if (antworten.empty())
                  return uint8_t(1);
              const uint8_t r = antworten.front();
              antworten.erase(antworten.begin());
              return r;
          }))
    {
    }
    std::vector<uint8_t> antworten;
    QStringList texte;
    std::vector<bool> letzteForm;
    // Declared last, so it is built after the lists the lambda writes to and destroyed before
    // them.
    qdbase::Seam<uint8_t(bool, const QString &)>::Scoped guard;
};

} // namespace

TEST(DruckLauf, DirectPathIsOneJobWithAPrinterPagePerPage)
{
    Fragen f({});
    Rekorder r;
    const TDruckLaufErgebnis e = DruckeSeiten(optionen(3), r);
    ASSERT_EQ(r.jobs.size(), 1u);
    // The title carries a job number even if there is only one job.
    EXPECT_EQ(r.jobs[0].titel, QStringLiteral("Etikette Standard (1)"));
    EXPECT_EQ(r.jobs[0].seiten, (Seiten{{1}, {2}, {3}}));
    EXPECT_TRUE(r.jobs[0].beendet);
    EXPECT_TRUE(e.BisZumEnde);
    EXPECT_TRUE(f.texte.isEmpty());
    EXPECT_EQ(e.Fertig, (std::vector<int32_t>{1, 2, 3}));
}

TEST(DruckLauf, APageThatCannotBePaintedEndsTheJobWithThePagesBefore)
{
    // Both ways of printing have to stop alike: true sends each page as a picture, false paints
    // straight onto the printer page.
    for (const bool bildPfad : {false, true}) {
        SCOPED_TRACE(bildPfad);
        Fragen f({});
        Rekorder r;
        r.malFehler = 2;
        TDruckLaufOptionen o = optionen(3);
        o.BildErzwungen = bildPfad;
        const TDruckLaufErgebnis e = DruckeSeiten(o, r);
        EXPECT_FALSE(e.BisZumEnde);
        EXPECT_EQ(e.Fehler, QStringLiteral("Drucker nicht gefunden."));
        EXPECT_EQ(e.Fertig, (std::vector<int32_t>{1}));
        // Neither page 2, which failed, nor page 3 is here, so the run did not go on after the
        // failure.
        EXPECT_EQ(r.gemalt, (std::vector<int32_t>{1}));
        ASSERT_FALSE(r.jobs.empty());
        // A job left open would keep the device busy, so it has to be ended even though the run
        // failed.
        EXPECT_TRUE(r.jobs.back().beendet) << "the printer job is closed";
    }
}

TEST(DruckLauf, PicturePathIsOneNumberedJobPerPage)
{
    Fragen f({});
    Rekorder r;
    TDruckLaufOptionen o = optionen(3);
    o.BildErzwungen = true;
    DruckeSeiten(o, r);
    ASSERT_EQ(r.jobs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Each page gets a job of its own and the number in the title counts on, whereas the
        // direct path puts three pages into job 1.
        EXPECT_EQ(r.jobs[i].titel, QStringLiteral("Etikette Standard (%1)").arg(i + 1));
        EXPECT_EQ(r.jobs[i].seiten, (Seiten{{i + 1}}));
        EXPECT_TRUE(r.jobs[i].beendet);
    }
    EXPECT_EQ(r.mitBild, (std::vector<bool>{true, true, true}));
}

TEST(DruckLauf, ConfirmFirstPageThenTheRestInOneJob)
{
    Fragen f({1});
    Rekorder r;
    TDruckLaufOptionen o = optionen(3);
    // Page 1 goes out as a finished job before the question is asked; pages 2 and 3 then share a
    // second job.
    o.BestaetigungErster = true;
    const TDruckLaufErgebnis e = DruckeSeiten(o, r);
    ASSERT_EQ(r.jobs.size(), 2u);
    EXPECT_EQ(r.jobs[0].seiten, (Seiten{{1}}));
    EXPECT_EQ(r.jobs[1].seiten, (Seiten{{2}, {3}}));
    EXPECT_TRUE(r.jobs[1].beendet);
    // The question names the page that comes next, not the one just printed.
    EXPECT_EQ(f.texte, QStringList{QStringLiteral("Druck mit Seite 2 von 3 fortsetzen?")});
    EXPECT_TRUE(e.BisZumEnde);
}

TEST(DruckLauf, ConfirmEveryPageRepeatsOnWiederholenAndStopsOnAbbrechen)
{
    {
        // The answers in turn: 1 after page 1 goes on, 2 after page 2 prints it again, 1 after the
        // repeat ends the run. That makes three jobs with pages 1, 2 and 2.
        Fragen f({1, 2, 1});
        Rekorder r;
        TDruckLaufOptionen o = optionen(2);
        o.BestaetigungJeder = true;
        const TDruckLaufErgebnis e = DruckeSeiten(o, r);
        EXPECT_EQ(f.texte, (QStringList{QStringLiteral("Druck mit Seite 2 von 2 fortsetzen?"),
                                        QStringLiteral("Druck Seite 2 von 2 wiederholen?"),
                                        QStringLiteral("Druck Seite 2 von 2 wiederholen?")}));
        // The flag is true once the last page is out, when there is nothing left to continue with
        // and the text asks about repeating.
        EXPECT_EQ(f.letzteForm, (std::vector<bool>{false, true, true}));
        ASSERT_EQ(r.jobs.size(), 3u);
        EXPECT_EQ(r.jobs[1].seiten, (Seiten{{2}}));
        EXPECT_EQ(r.jobs[2].seiten, (Seiten{{2}}));
        for (const auto &j : r.jobs)
            EXPECT_TRUE(j.beendet);
        EXPECT_TRUE(e.BisZumEnde);
        // A repeated page is listed once for each time it was sent.
        EXPECT_EQ(e.Fertig, (std::vector<int32_t>{1, 2, 2}));
    }
    {
        // Stopped at the first question: page 1 is already out and counts as done, but the run is
        // not complete.
        Fragen f({0});
        Rekorder r;
        TDruckLaufOptionen o = optionen(3);
        o.BestaetigungJeder = true;
        const TDruckLaufErgebnis e = DruckeSeiten(o, r);
        ASSERT_EQ(r.jobs.size(), 1u);
        EXPECT_TRUE(r.jobs[0].beendet);
        EXPECT_FALSE(e.BisZumEnde);
        EXPECT_EQ(e.Fertig, (std::vector<int32_t>{1}));
    }
}

TEST(DruckLauf, MailPagesAreAllFinishedAlsoWithConfirmFirst)
{
    for (bool erster : {false, true}) {
        Fragen f({});
        Rekorder r;
        TDruckLaufOptionen o = optionen(3);
        o.EMailTyp = 2;
        o.BestaetigungErster = erster;
        DruckeSeiten(o, r);
        EXPECT_TRUE(r.jobs.empty());
        EXPECT_EQ(r.ausgabe, (std::vector<int32_t>{1, 2, 3})) << erster;
        // With confirmation of the first page exactly one question is asked. The empty answer list
        // replies 1, so all three cards still go out.
        EXPECT_EQ(f.texte.size(), erster ? 1 : 0);
    }
    // Text only: nothing is painted, every card still reaches the mail step.
    Rekorder r;
    TDruckLaufOptionen o = optionen(2);
    o.EMailTyp = 1;
    DruckeSeiten(o, r);
    EXPECT_TRUE(r.gemalt.empty());
    EXPECT_EQ(r.ausgabe, (std::vector<int32_t>{1, 2}));
}

// A card the mail step cannot write stops the run there: no later card is painted or handed
// on, the failed one and those after it are not sent, and the step's cause is the run's.
TEST(DruckLauf, MailCardThatCannotGoOutStopsTheRun)
{
    // Type 1 sends text without a picture, types 2 and 3 paint the card first. All three have to
    // stop at the same card.
    for (const uint8_t typ : {uint8_t(1), uint8_t(2), uint8_t(3)}) {
        SCOPED_TRACE(int(typ));
        Fragen f({});
        Rekorder r;
        r.ausgabeFehler = 2;
        TDruckLaufOptionen o = optionen(4);
        o.EMailTyp = typ;
        const TDruckLaufErgebnis e = DruckeSeiten(o, r);
        EXPECT_FALSE(e.BisZumEnde);
        EXPECT_EQ(e.Fehler, QStringLiteral("Drucker nicht gefunden."));
        EXPECT_EQ(e.Fertig, (std::vector<int32_t>{1}));
        EXPECT_EQ(r.ausgabe, (std::vector<int32_t>{1, 2}));
        // Card 2 is painted before handing it on fails; cards 3 and 4 are not even painted.
        const std::vector<int32_t> gemalt =
            typ == 1 ? std::vector<int32_t>{} : std::vector<int32_t>{1, 2};
        EXPECT_EQ(r.gemalt, gemalt);
    }
}

TEST(DruckLauf, DeviceThatCannotStartFailsWithMessageAndNothingDone)
{
    // The run ends at BeginDoc, before a page is painted or a question could come up.
    Rekorder r;
    r.beginFehler = true;
    const TDruckLaufErgebnis e = DruckeSeiten(optionen(2), r);
    EXPECT_FALSE(e.BisZumEnde);
    EXPECT_EQ(e.Fehler, QStringLiteral("Drucker nicht gefunden."));
    EXPECT_TRUE(e.Fertig.empty());
    EXPECT_TRUE(r.gemalt.empty());
}

TEST(DruckLauf, PrinterCopiesOnlyForPrintedDesigns)
{
    // An expected 0 means that SetKopien was not called: a single copy needs no setting, and a
    // mail run has no printer to set.
    const struct
    {
        uint8_t emailTyp;
        int32_t kopien, erwartet;
    } faelle[] = {{0, 3, 3}, {0, 1, 0}, {2, 3, 0}};
    for (const auto &f : faelle) {
        Fragen fr({});
        Rekorder r;
        TDruckLaufOptionen o = optionen(2);
        o.EMailTyp = f.emailTyp;
        o.DruckKopien = f.kopien;
        DruckeSeiten(o, r);
        EXPECT_EQ(r.kopien, f.erwartet) << int(f.emailTyp) << " " << f.kopien;
    }
}

// A device that does not make copies (a PDF file) gets them from the run, in the order its
// collate setting asks for; one that does gets every page once.
TEST(DruckLauf, CopiesTheDeviceCannotMakeAreSentByTheRun)
{
    // Two pages with two copies each: collated gives 1, 2, 1, 2 and not collated 1, 1, 2, 2. In
    // the first row the device copies by itself, so the run sends each page once.
    const struct
    {
        bool machtKopien, sortiert, bildPfad;
        Seiten erwartet;
        std::vector<int32_t> fertig;
    } faelle[] = {
        {true, true, false, {{1}, {2}}, {1, 2}},
        {false, true, false, {{1}, {2}, {1}, {2}}, {1, 2, 1, 2}},
        {false, false, false, {{1}, {1}, {2}, {2}}, {1, 1, 2, 2}},
        {false, false, true, {{1}, {1}, {2}, {2}}, {1, 1, 2, 2}},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.machtKopien << f.sortiert << f.bildPfad);
        Fragen fr({});
        Rekorder r;
        r.machtKopien = f.machtKopien;
        r.sortiert = f.sortiert;
        TDruckLaufOptionen o = optionen(2);
        o.DruckKopien = 2;
        o.BildErzwungen = f.bildPfad;
        const TDruckLaufErgebnis e = DruckeSeiten(o, r);
        // The device is told the number of copies in every case, even when the run sends them
        // itself.
        EXPECT_EQ(r.kopien, 2);
        // The printer pages of all jobs in a row. The picture path spreads them over several jobs,
        // so only the joined order can be compared with that of the direct path.
        Seiten gedruckt;
        for (const auto &job : r.jobs)
            gedruckt.insert(gedruckt.end(), job.seiten.begin(), job.seiten.end());
        EXPECT_EQ(gedruckt, f.erwartet);
        EXPECT_EQ(e.Fertig, f.fertig);
        EXPECT_TRUE(e.BisZumEnde);
    }
}

TEST(DruckLauf, MailPictureSizes)
{
    // Type 3 gives a picture twice as wide as type 2 at the same height: 1654 is 2 x 827. A size
    // number that is not known, here 7, gives the invalid QSize().
    EXPECT_EQ(EMailBildGroesse(3, 0, 1), QSize(1654, 531));
    EXPECT_EQ(EMailBildGroesse(2, 0, 1), QSize(827, 531));
    EXPECT_EQ(EMailBildGroesse(2, 1, 0), QSize(386, 289));
    EXPECT_EQ(EMailBildGroesse(2, 0, 7), QSize());
}

TEST(DruckLauf, PreviewNavigationPagesAndZoomsByForm)
{
    // Starts on the last of three pages. The three steps back lead to 2, 1 and 1, so paging stops
    // at the first page.
    TVorschauNavigation n{3, 3};
    EXPECT_TRUE(n.VorigeAktiv());
    EXPECT_FALSE(n.NaechsteAktiv());
    EXPECT_EQ(n.Anzeige(), QStringLiteral("3 / 3"));
    n.Vorige();
    n.Vorige();
    n.Vorige();
    EXPECT_EQ(n.AktSeite, 1);
    EXPECT_FALSE(n.VorigeAktiv());
    EXPECT_TRUE(n.NaechsteAktiv());

    n.ZoomPlus();
    EXPECT_DOUBLE_EQ(n.Zoom, 125);
    n.ZoomMinus();
    EXPECT_DOUBLE_EQ(n.Zoom, 100);
    // 3 zooms in and 4 zooms out, by steps that depend on the current value: 100 goes to 150, but
    // 200 goes to 400. 15 still goes down to 5, while 10 stays as it is.
    const struct
    {
        double von;
        int was;
        double nach;
    } schritte[] = {{100, 3, 150}, {150, 3, 200}, {200, 3, 400}, {400, 4, 200},
                    {60, 4, 10},   {15, 4, 5},    {10, 4, 10}};
    for (const auto &s : schritte) {
        n.Zoom = s.von;
        n.ZoomSchritt(s.was);
        EXPECT_DOUBLE_EQ(n.Zoom, s.nach) << s.von << " " << s.was;
    }
    // The loop above ended at 10, so the zoom is set back before fitting.
    n.Zoom = 100;
    // The smaller ratio decides: 400 / 800 is 0.5 and 300 / 1000 is 0.3, so the page fits at 30
    // percent.
    n.Einpassen(QSize(400, 300), QSize(800, 1000));
    EXPECT_DOUBLE_EQ(n.Zoom, 30);
}

TEST(DruckLauf, RepeatQuestionWindowAnswersByButton)
{
    struct Fall
    {
        // True asks for the form used after the last page, which shows no OK button.
        bool letzte;
        const char *knopf; // none: the window is closed
        uint8_t antwort;
    };
    const Fall faelle[] = {{false, "btnOK", 1}, {false, "btnww", 2},     {false, "btnabbruch", 0},
                           {true, "btnww", 2},  {true, "btnabbruch", 0}, {false, nullptr, 0}};
    for (const Fall &f : faelle) {
        bool okSichtbar = false, beendenStandard = false;
        QString abbruchText;
        // The handler has to be in place before the dialog call, which returns only once the
        // window is closed.
        qdtest::ModalAnswer antwort([&](TqvForm &form) {
            auto *ok = form.findChild<TqvBitBtn *>(QStringLiteral("btnOK"));
            auto *ab = form.findChild<TqvBitBtn *>(QStringLiteral("btnabbruch"));
            // Read before the click, because the click ends the window. isHidden reports only
            // whether the button itself was hidden.
            okSichtbar = !ok->isHidden();
            beendenStandard = ab->isDefault();
            abbruchText = ab->text();
            // Closing the window without a button has to give 0, the same answer as stopping.
            if (f.knopf)
                form.findChild<TqvBitBtn *>(QLatin1String(f.knopf))->click();
            else
                form.close();
        });
        EXPECT_EQ(qdprint::FrageDruckwiederholungDialog(f.letzte, QStringLiteral("Frage")),
                  f.antwort)
            << f.letzte << " " << (f.knopf ? f.knopf : "-");
        EXPECT_EQ(okSichtbar, !f.letzte);
        // After the last page the stop button is the default and reads "Beenden", since nothing is
        // left to cancel.
        EXPECT_EQ(beendenStandard, f.letzte);
        EXPECT_EQ(abbruchText, f.letzte ? QStringLiteral("Beenden") : QStringLiteral("Abbrechen"));
    }
}

} // namespace drucklauf_test
