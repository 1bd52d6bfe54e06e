// Whole print runs of a label with a print list, as the print page starts them: what starts
// ticked in the result list, what leaves the print list, the e-mail step, the bureau order
// and a vanished logbook.
#include "label/formats/LabelDruckLauf.h"
#include "print/LabelListeGedruckt.h"
#include "print/LabelListeGedrucktForm.h"
#include "label/druck/PrintSS.h"
#include "print/dbGedruckt.h"

#include "label/formats/LabelEtikettenEingFkt.h"
#include "print/LabelDruckvorschauForm.h"
#include "print/DruckerWahlForm.h"
#include "print/LabelDruckoptionenCtrl.h"
#include "label/druck/PrinterSS.h"
#include "support/pdftext.h"
#include "label/elements/QvDEtik.h"
#include "label/elements/QvRect.h"
#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"
#include "label/formats/entwurf_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QImage>
#include <cmath>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace drucklaufvoll_test {

using namespace qdtest;

namespace {

// A rectangle whose paint fails, as a broken picture or font would.
class WirftRechteck : public qdlabel::TqvRect
{
public:
    using TqvRect::TqvRect;
    // Throws whatever it is given, so the renderer meets an exception in the middle of a page. The
    // text thrown here must appear at the end of the message the run reports.
    void DoPaint(qdlabel::TQvCanvas &c, uint8_t, int32_t, int32_t) override
    {
        // Changes the painter first: the caller gets it back as it was.
        c.painter().translate(500, 500);
        throw std::runtime_error("Farbe nicht lesbar");
    }
};

// Fixture for print runs from a print list into a PDF file. A test fills logbook and print list
// with druckliste, starts the run with lauf, and then reads from the tables what left the list
// (listeKeys) and what was marked (qslSent). The question for the result is answered through a
// replaced function, so no window opens unless a test wants one.
class VollerLaufTest : public EntwurfTest
{
protected:
    void SetUp() override
    {
        qdprint::startDatGedruckt();
        EntwurfTest::SetUp();
        // A failed ASSERT in a called function leaves only that function. The macro makes SetUp
        // stop too, so nothing goes on without a label.
        ASSERT_NO_FATAL_FAILURE(etikettUndEigenesLogbuch());
        pdf = dir.file(QStringLiteral("lauf.pdf"));
        // With a file set beforehand the run prints into it and does not ask for a printer.
        qdprint::oPrintSS().drucker.setPdfDatei(pdf);
    }
    void TearDown() override
    {
        // The printer object outlives the fixture, so a path left here would send the next test's
        // pages into this test's folder.
        qdprint::oPrintSS().drucker.setPdfDatei(QString());
        EntwurfTest::TearDown();
        qdprint::stopDatGedruckt();
    }

    // n QSOs in the label's logbook, all in its print list; their keys in print-list order.
    QStringList druckliste(const QStringList &calls)
    {
        logbuchUndDruckliste(calls, true);
        return listeKeys();
    }

    QStringList listeKeys()
    {
        QStringList keys;
        TdbQSO liste(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        // Read by date, so keys[0] is the earliest QSO. The tests use these positions to name
        // single cards.
        for (bool ok = liste.Erste(eKDatum, eDBLimitAll); ok; ok = liste.Naechste(false, true))
            keys << liste.getHauptKeyStr();
        return keys;
    }

    // Field 13 of the logbook QSO: the tests find "J" there before a run and "S" once the QSO is
    // marked as sent. A QSO that is gone gives a text no field would hold, which makes a failed
    // comparison readable.
    QString qslSent(const QString &key)
    {
        TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        return log.FindWithHauptKeyStr(key) ? log.LbGet(13) : QStringLiteral("<fehlt>");
    }

    // Starts a run with the fixture's order and returns its result. von and bis count from 1 and
    // include both ends: 2, 3 prints the second and third QSO. With alle set they stay 0.
    bool lauf(bool alle = true, int von = 0, int bis = 0, int32_t sortIndex = 0)
    {
        TLabelDruckAuftrag a = druckAuftrag();
        a.DruckAlle = alle;
        a.DruckDSVon = von;
        a.DruckDSBis = bis;
        a.SortIndex = sortIndex;
        return qdprint::LabelDruckLaufAusfuehren(a);
    }

    // The result list: its lines as shown, confirmed with every line left as it started.
    qdbase::Seam<bool(TLabelListeGedrucktCtrlRec &)>::Scoped bestaetigeWieVorgeschlagen()
    {
        // The returned object keeps the replacement alive, so the caller has to hold it in a
        // variable for the length of the run.
        return qdprint::ErgebnisDesDrucks().scoped([this](TLabelListeGedrucktCtrlRec &R) {
            // Each line starts with "+" when ticked and "-" when not. The lines are kept for the
            // test to check; the ticked ones go back without the sign, so "+abc" is confirmed as
            // "abc".
            zeilen = R.liste_ts;
            R.liste_ts_ergebnis.clear();
            for (const QString &z : R.liste_ts)
                if (z.startsWith(QLatin1Char('+')))
                    R.liste_ts_ergebnis << z.mid(1);
            return true;
        });
    }

    // Takes the line as shown, sign included.
    static QString key(const QString &zeile) { return TLabelListeGedrucktFkt::KeyAusZeile(zeile); }

    QString pdf;
    QStringList zeilen;
};

} // namespace

TEST_F(VollerLaufTest, RecordRangeTicksOnlyLaidOutQsosAndOnlyTheyLeaveThePrintList)
{
    const QStringList keys = druckliste({"DL1AA", "DL2BB", "DL3CC", "DL4DD", "DL5EE"});
    ASSERT_EQ(keys.size(), 5);
    auto ergebnis = bestaetigeWieVorgeschlagen();
    // Records 2 to 3 are keys[1] and keys[2], as the keys count from 0.
    ASSERT_TRUE(lauf(false, 2, 3)) << meldungen.join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(pdf));

    // The result list shows the whole print list, not only the two QSOs of the range.
    ASSERT_EQ(zeilen.size(), 5);
    QStringList angehakt;
    for (const QString &z : zeilen)
        if (z.startsWith(QLatin1Char('+')))
            angehakt << key(z);
    EXPECT_EQ(angehakt, (QStringList{keys[1], keys[2]}));

    // Both marked and recorded, and only they left the print list.
    EXPECT_EQ(listeKeys(), (QStringList{keys[0], keys[3], keys[4]}));
    EXPECT_EQ(qslSent(keys[1]), QStringLiteral("S"));
    EXPECT_EQ(qslSent(keys[2]), QStringLiteral("S"));
    EXPECT_EQ(qslSent(keys[0]), QStringLiteral("J"));
    // The table of printed QSOs got one entry for each of the two, none for the three that were
    // not laid out.
    TdbGedruckt g(eGedruckt, eTreiberSQLite);
    EXPECT_EQ(g.Zaehle(QString(), QStringLiteral("*")), 2);
}

// "Kopien: 2" into a PDF file: the file holds the page twice, and the print options show the
// count used afterwards.
TEST_F(VollerLaufTest, TwoCopiesIntoAPdfFileHoldThePageTwice)
{
    // The pages are checked by their text, which needs the external tool, so the test is skipped
    // before anything is set up.
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    // Field 2 is the call. Without a placeholder for it the PDF would hold no text by which the
    // cards could be told apart.
    auto *ph = neu<qdlabel::TQvPlatzhalter>(panel, 5, 5, 60, 15);
    ph->phFeldIndex = 2;
    ph->Setcaption(QStringLiteral("Call"));
    // The run reads the stored label, so the new element has to be saved first.
    ASSERT_TRUE(qdlabel::TLabelBlattFkt().SaveLabel(panel, *label));
    // Two cards fit on one sheet, so a second page can only come from the second copy.
    druckliste({QStringLiteral("OK1AB"), QStringLiteral("DL2BB")});
    auto ergebnis = bestaetigeWieVorgeschlagen();
    TLabelDruckAuftrag a;
    a.dbLabel = label.get();
    a.DruckAlle = true;
    a.Startspalte = 1;
    a.Startzeile = 1;
    a.Vorschau = false;
    a.DruckKopien = 2;
    ASSERT_TRUE(qdprint::LabelDruckLaufAusfuehren(a)) << meldungen.join('\n').toStdString();
    // pdftotext ends each page with a form feed. Two pages read as "A, feed, B, feed", and
    // skipping empty parts drops the piece after the last feed.
    const QStringList seiten = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(seiten.size(), 2) << pdfText(pdf).toStdString();
    for (const QString &s : seiten) {
        EXPECT_TRUE(s.contains(QStringLiteral("OK1AB"))) << s.toStdString();
        EXPECT_TRUE(s.contains(QStringLiteral("DL2BB"))) << s.toStdString();
    }
    // A fresh options object is filled from the label alone, so the 2 it shows must have been
    // stored by the run.
    TLabelDruckoptionenCtrl optionen(label.get(), true, 0, 0, true);
    TLabelDruckoptionenCtrlRec R;
    optionen.InitDatenRec(R);
    EXPECT_EQ(R.eKopien_i, 2);
}

// The server mode's next free position: a print hands back where its last card ended on the
// 3 x 8 sheet; a preview leaves the position as it was.
TEST_F(VollerLaufTest, APrintHandsBackTheNextFreePositionAndAPreviewDoesNot)
{
    druckliste({"DL1AA", "DL2BB"});
    // Nothing confirmed: every run lays out the same two cards.
    auto ergebnis =
        qdprint::ErgebnisDesDrucks().scoped([](TLabelListeGedrucktCtrlRec &) { return false; });
    // Cards fill a row from left to right, then the next row. Two cards from column 2, row 3 take
    // 2/3 and 3/3, so 1/4 is free. From 1/8 they take 1/8 and 2/8, leaving 3/8. From 3/8 the first
    // takes the last place of the sheet and the second 1/1 of a new one, so 2/1 is next.
    const struct
    {
        bool vorschau;
        int spalte, zeile;   // start
        int nSpalte, nZeile; // handed back
    } faelle[] = {{false, 2, 3, 1, 4}, {false, 1, 8, 3, 8}, {false, 3, 8, 2, 1}, {true, 2, 3, 2, 3}};
    for (const auto &f : faelle) {
        TLabelDruckAuftrag a;
        a.dbLabel = label.get();
        a.Vorschau = f.vorschau;
        a.DruckAlle = true;
        a.Startspalte = f.spalte;
        a.Startzeile = f.zeile;
        // Holds the start position before the run, so the preview row can show that it was left
        // alone. The run writes through the pointer, so the variable has to live until the run is
        // over.
        TDruckPosition naechste{f.spalte, f.zeile};
        a.Naechste = &naechste;
        // Stands in for the preview window, which would wait for a user.
        auto vorschau = qdprint::DruckVorschauZeigen().scoped([](qdprint::TSeitenRenderer &) {});
        ASSERT_TRUE(qdprint::LabelDruckLaufAusfuehren(a)) << meldungen.join('\n').toStdString();
        EXPECT_EQ(naechste.Spalte, f.nSpalte) << f.vorschau << " " << f.spalte << "/" << f.zeile;
        EXPECT_EQ(naechste.Zeile, f.nZeile) << f.vorschau << " " << f.spalte << "/" << f.zeile;
    }
}

TEST_F(VollerLaufTest, StoppedRunTicksNothingAndLeavesTheListAlone)
{
    const QStringList keys = druckliste({"DL1AA", "DL2BB"});
    label->setBestaetigungJeder(true);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    // 0 stops the run at the first question, when a page has already gone out.
    auto frage =
        qdprint::FrageDruckwiederholung().scoped([](bool, const QString &) { return uint8_t(0); });
    auto ergebnis = bestaetigeWieVorgeschlagen();
    // A stopped run still returns true and still opens the result list; it only proposes no card
    // as printed.
    ASSERT_TRUE(lauf());
    ASSERT_EQ(zeilen.size(), 2);
    for (const QString &z : zeilen)
        EXPECT_TRUE(z.startsWith(QLatin1Char('-'))) << z.toStdString();
    // The proposal is confirmed as it stands, with nothing ticked, so the print list keeps both
    // QSOs.
    EXPECT_EQ(listeKeys(), keys);
}

TEST_F(VollerLaufTest, EveryMailCardReachesTheMailStepAndUnmailedCardsStayUnticked)
{
    label->set_Etikette(QString());
    label->setEMailTyp(2);
    label->setEMailBildgroesse(0);
    label->setBestaetigungErster(true); // every card is still finished and handed on
    ASSERT_TRUE(label->Change(eDBChangeStd));
    const QStringList keys = druckliste({"DL1AA", "DL2BB", "DL3CC"});
    QStringList gemailt;
    QList<QSize> groessen;
    // Takes the place of the step that makes the mail. It gets the key and the picture of each
    // card; returning false means that no mail came about.
    auto mail = qdprint::EMailSchritt().scoped(
        [&](TdbProject &, const QString &k, const QImage *bild, const qdprint::TKartenWerte &,
            QString *) {
            gemailt << k;
            groessen << (bild ? bild->size() : QSize());
            // Refusing one card does not end the run: the third one is still handed on, which the
            // comparison of gemailt with all keys shows.
            return k != keys[1]; // the second card produces no mail
        });
    // Confirmation of the first page is on, so a question comes up and has to be answered with
    // going on.
    auto frage =
        qdprint::FrageDruckwiederholung().scoped([](bool, const QString &) { return uint8_t(1); });
    auto ergebnis = bestaetigeWieVorgeschlagen();
    ASSERT_TRUE(lauf());

    EXPECT_EQ(gemailt, keys);
    // 14 cm are 14 / 2.54 x 72 = 396.9 and 9 cm are 255.1 pixels, rounded to 397 and 255.
    for (const QSize &s : groessen)
        EXPECT_EQ(s, QSize(397, 255)); // 14 x 9 cm at 72 dpi
    QStringList angehakt;
    for (const QString &z : zeilen)
        if (z.startsWith(QLatin1Char('+')))
            angehakt << key(z);
    EXPECT_EQ(angehakt, (QStringList{keys[0], keys[2]}));
    // Only the card without a mail stays, so it can be sent again in a later run.
    EXPECT_EQ(listeKeys(), QStringList{keys[1]});
    EXPECT_TRUE(meldungen.join('\n').contains(QStringLiteral("keine E-Mail")))
        << meldungen.join('\n').toStdString();
}

TEST_F(VollerLaufTest, WithoutMailStepNoCardCountsAsSent)
{
    // A mail label, but this test puts no mail step in place. The run returns true all the same.
    label->setEMailTyp(1);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    const QStringList keys = druckliste({"DL1AA", "DL2BB"});
    auto ergebnis = bestaetigeWieVorgeschlagen();
    ASSERT_TRUE(lauf());
    // No line may be ticked, otherwise confirming the list would take out QSOs for which no mail
    // exists.
    for (const QString &z : zeilen)
        EXPECT_TRUE(z.startsWith(QLatin1Char('-'))) << z.toStdString();
    EXPECT_EQ(listeKeys(), keys);
}

TEST_F(VollerLaufTest, QsosGoneFromTheLogbookStayInThePrintListAndAreReported)
{
    const QStringList keys = druckliste({"DL1AA", "DL2BB"});
    // The logbook loses its QSOs between selection and print.
    {
        // The block closes this table object before the run opens the logbook itself.
        TdbQSO log(label.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        ASSERT_TRUE(log.LeereTabelle(false));
    }
    auto ergebnis = bestaetigeWieVorgeschlagen();
    ASSERT_TRUE(lauf());
    // The result was confirmed as proposed, yet nothing may leave the print list or be recorded as
    // printed, because there is no logbook QSO left to mark.
    EXPECT_EQ(listeKeys(), keys);
    TdbGedruckt g(eGedruckt, eTreiberSQLite);
    EXPECT_EQ(g.Zaehle(QString(), QStringLiteral("*")), 0);
    EXPECT_TRUE(meldungen.join('\n').contains(QStringLiteral("nicht mehr im Logbuch")))
        << meldungen.join('\n').toStdString();
}

TEST_F(VollerLaufTest, UnwritablePdfReportsAndMarksNothing)
{
    const QStringList keys = druckliste({"DL1AA", "DL2BB"});
    // The folder does not exist, so the file cannot be opened and the job cannot start.
    qdprint::oPrintSS().drucker.setPdfDatei(QStringLiteral("/nicht/da/lauf.pdf"));
    bool gefragt = false;
    // Would confirm the result if it were asked, so a wrongly opened list would be noticed in
    // gefragt.
    auto ergebnis = qdprint::ErgebnisDesDrucks().scoped([&](TLabelListeGedrucktCtrlRec &) {
        gefragt = true;
        return true;
    });
    EXPECT_FALSE(lauf());
    EXPECT_FALSE(gefragt);
    ASSERT_FALSE(fehler.isEmpty()) << "a failed job is an error, not a notice";
    // Neither print list nor logbook was touched: the QSOs are still waiting to be printed.
    EXPECT_EQ(listeKeys(), keys);
    EXPECT_EQ(qslSent(keys[0]), QStringLiteral("J"));
}

TEST_F(VollerLaufTest, AFailingElementIsReportedWithItsPageAndEndsTheJob)
{
    druckliste({"DL1AA", "DL2BB"});
    qdprint::TSeitenRenderer r;
    qdprint::TLayoutParameter p;
    p.MaxKopien = 40; // more cards than one sheet holds
    ASSERT_TRUE(r.Baue(*label, p));
    ASSERT_GE(r.seitenAnzahl(), 2);
    // The last page is the one that fails, so there is at least one page before it that has to
    // count as sent.
    const int32_t seite = r.seitenAnzahl();
    // The elements are added to the laid-out cell, not to the stored label, so only this page
    // fails while page 1 still paints.
    qdlabel::TQvDEtik *zelle = r.Zelle(seite);
    ASSERT_TRUE(zelle);
    // Left and top return in the message as "12,5 mm" and "20,0 mm", with a decimal comma.
    auto *kaputt = neu<WirftRechteck>(*zelle, 12.5, 20, 30, 40);
    neu<qdlabel::TqvRect>(*zelle, 50, 50, 60, 60);
    // The message counts elements from 1, IndexOf from 0. The number is worked out here because
    // the cell may already hold other elements.
    const int32_t nr = zelle->Elemente.IndexOf(kaputt) + 1;
    const QString erwartet = QStringLiteral("Das Element %1 (Art „R“, links 12,5 mm, oben 20,0 mm) "
                                            "auf Seite %2 konnte nicht gedruckt werden: Farbe "
                                            "nicht lesbar")
                                 .arg(nr)
                                 .arg(seite);

    // On a picture: the painter comes back unchanged.
    QImage bild(200, 200, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        // The painter lives only in this block, as it must be gone before the picture it paints on
        // is used elsewhere.
        QPainter maler(&bild);
        EXPECT_FALSE(r.druckeSeite(maler, seite));
        // The broken element has shifted the painter by 500, 500 before throwing. Without a reset
        // the caller's next drawing would land off its place.
        EXPECT_TRUE(maler.transform().isIdentity());
    }
    EXPECT_EQ(r.Fehler, erwartet);
    // Cleared so that the next comparison proves that SeitenBild sets the text itself.
    r.Fehler.clear();
    bool ok = true;
    r.SeitenBild(seite, 72, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(r.Fehler, erwartet);
    r.SeitenBild(1, 72, &ok);
    EXPECT_TRUE(ok) << "the other pages paint";

    // Through the sending of the pages into the PDF file: the run fails with that text, the
    // pages before count as sent, the job is closed.
    qdprint::TRendererAusgabe ausgabe(r, *label, false, {}, 0);
    qdprint::TDruckLaufOptionen o;
    o.Seiten = r.seitenAnzahl();
    o.TitelBasis = QStringLiteral("Etikette Test");
    const qdprint::TDruckLaufErgebnis e = qdprint::DruckeSeiten(o, ausgabe);
    EXPECT_FALSE(e.BisZumEnde);
    EXPECT_EQ(e.Fehler, erwartet);
    std::vector<int32_t> vorher;
    // All pages before the failing one: if page 4 fails, 1, 2 and 3.
    for (int32_t s = 1; s < seite; ++s)
        vorher.push_back(s);
    EXPECT_EQ(e.Fertig, vorher);
    // The shared printer object must be free again, or the next job could not start.
    EXPECT_FALSE(qdprint::oPrintSS().drucker.Printing());
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST_F(VollerLaufTest, EmptyPrintListStartsNoJobAndOpensNoResultList)
{
    bool gefragt = false;
    auto ergebnis = qdprint::ErgebnisDesDrucks().scoped([&](TLabelListeGedrucktCtrlRec &) {
        gefragt = true;
        return true;
    });
    EXPECT_FALSE(lauf());
    EXPECT_FALSE(gefragt);
    EXPECT_FALSE(QFile::exists(pdf));
    // The user gets exactly one message, and the check below makes sure that it did not come as an
    // error.
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(fehler.isEmpty()) << "nothing to print is a notice";
    EXPECT_TRUE(meldungen[0].contains(QStringLiteral("Druckliste"))) << meldungen[0].toStdString();
    EXPECT_TRUE(meldungen[0].contains(QStringLiteral("nichts gedruckt")))
        << meldungen[0].toStdString();
}

TEST_F(VollerLaufTest, BureauOrderSortsByBaseCallAndDateAndSkipsVanishedQsos)
{
    // Entered in date order, so keys[0] and keys[3] are the two QSOs with OK1AB, the older one
    // first.
    const QStringList keys = druckliste({"OK1AB", "DL2BB", "DL1AA", "OK1AB"});
    // The DXCC sort of the family logbook (index 3) takes the bureau order.
    TdbQSO q(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    const std::vector<qdprint::TBueroZeile> z = qdprint::BueroReihenfolge(q, false);
    ASSERT_EQ(z.size(), 4u);
    QStringList reihenfolge;
    for (const auto &l : z)
        reihenfolge << l.Key;
    // By call first: DL1AA, DL2BB, then both OK1AB, and within the same call by date, which puts
    // keys[0] before keys[3].
    EXPECT_EQ(reihenfolge, (QStringList{keys[2], keys[1], keys[0], keys[3]}));
    // The sort text begins with call and date, the date as year, month, day, so comparing texts
    // also compares dates. The key follows after the last semicolon.
    EXPECT_TRUE(z[0].Text.contains(QStringLiteral("DL1AA20240303"))) << z[0].Text.toStdString();
    EXPECT_TRUE(z[0].Text.endsWith(QLatin1Char(';') + keys[2])) << z[0].Text.toStdString();
    // The second argument turns the order round, so the later OK1AB comes first.
    const std::vector<qdprint::TBueroZeile> r = qdprint::BueroReihenfolge(q, true);
    EXPECT_EQ(r.front().Key, keys[3]);

    // A QSO deleted after the list was built: its line is kept as not found.
    ASSERT_TRUE(q.FindWithHauptKeyStr(keys[1]));
    // Deletes the QSO the search above has just found; that is the second line of the order built
    // before.
    ASSERT_TRUE(q.Loesche());
    const std::vector<qdprint::TDruckQSO> d = qdprint::QSOsNachBueroReihenfolge(q, z);
    // The vanished QSO keeps its place with Vorhanden false, so the lines after it do not move up:
    // the third is still OK1AB.
    ASSERT_EQ(d.size(), 4u);
    EXPECT_TRUE(d[0].Vorhanden);
    EXPECT_FALSE(d[1].Vorhanden);
    EXPECT_EQ(d[2].Call, QByteArray("OK1AB"));
}

TEST_F(VollerLaufTest, BureauRunLaysOutInBureauOrder)
{
    const QStringList keys = druckliste({"OK1AB", "DL2BB", "DL1AA"});
    auto ergebnis = bestaetigeWieVorgeschlagen();
    qdprint::TSeitenRenderer r;
    qdprint::TLayoutParameter p;
    // Asks the layout for the bureau order; without it the cards would not have to follow the
    // calls.
    p.SortIndex = 3;
    ASSERT_TRUE(r.Baue(*label, p));
    ASSERT_EQ(r.Modell().Karten.size(), 3u);
    QStringList reihenfolge;
    for (const qdprint::TKartenPlatz &k : r.Modell().Karten)
        reihenfolge << r.KeyVon(k.QSOs.at(0));
    // The opposite of the date order the QSOs were entered in, so the two orders cannot be mixed
    // up.
    EXPECT_EQ(reihenfolge, (QStringList{keys[2], keys[1], keys[0]}));
}

TEST_F(VollerLaufTest, PreviewOpensOnFirstPageWholeAndPagesByClick)
{
    druckliste(QStringList(26, QStringLiteral("DL1AA")));
    // What the page display and the two arrows show at one moment. The window is gone after the
    // run, so the states are collected here and checked afterwards.
    struct Stand
    {
        QString seite;
        bool vorige, naechste;
    };
    std::vector<Stand> staende;
    double zoomStart = 0, zoomPlus = 0, zoomEins = 0;
    bool einpassenSichtbar = true, ganzeSeite = false, nachEscOffen = true;
    QPoint vorher, nachher;
    // Runs while the preview is open. A failed ASSERT inside leaves only this function, not the
    // test.
    ModalAnswer antwort([&](TqvForm &f) {
        auto *form = qobject_cast<qdprint::TLabelDruckvorschauFormVx4 *>(&f);
        ASSERT_NE(form, nullptr);
        const auto merke = [&] {
            staende.push_back({form->laktseite->text(), form->btnVSeite->isEnabled(),
                               form->btnNSeite->isEnabled()});
        };
        merke();
        const QSize platz = form->Blatt()->viewport()->size();
        const QSize bild = form->SeitenBild().size();
        // The page must fit in both directions and also take more than half the height, so a tiny
        // picture would not pass as a whole page.
        ganzeSeite = bild.width() <= platz.width() && bild.height() <= platz.height() &&
                     bild.height() > platz.height() / 2;
        zoomStart = form->Navigation().Zoom;
        // Rows count from 0, so row 2 is page 3.
        form->lbSeiten->setCurrentRow(2);
        merke();
        // Two steps back lead from page 3 to page 1.
        form->btnVSeite->click();
        form->btnVSeite->click();
        merke();
        form->btnZoomPlus->click();
        zoomPlus = form->Navigation().Zoom;
        // Sets the zoom to 100, which the click further down relies on.
        form->ToolButton3->click();
        zoomEins = form->Navigation().Zoom;
        einpassenSichtbar = !form->ToolButton4->isHidden();
        // A click zooms in at the clicked point, which stays under the mouse.
        auto *blatt = form->findChild<QLabel *>(QStringLiteral("Blattbild"));
        ASSERT_NE(blatt, nullptr);
        const QPoint punkt(500, 700);
        // Where the point lies in the visible part before the zoom changes.
        vorher = blatt->mapTo(form->Blatt()->viewport(), punkt);
        QMouseEvent klick(QEvent::MouseButtonPress, QPointF(punkt), blatt->mapToGlobal(punkt),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(blatt, &klick);
        merke();
        // The click takes the zoom from 100 to 150, so the same spot of the page now lies at 750,
        // 1050 of the enlarged picture. Seen in the viewport it must not have moved.
        nachher = blatt->mapTo(form->Blatt()->viewport(), punkt * 1.5);
        // Escape goes to the form itself and has to close it.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(form, &esc);
        nachEscOffen = form->isVisible();
    });
    TLabelDruckAuftrag a;
    a.dbLabel = label.get();
    a.Vorschau = true;
    a.DruckAlle = true;
    // Column 3, row 8 is the last place of a sheet with 24. The 26 cards therefore split into 1,
    // 24 and 1, which makes the three pages expected below.
    a.Startspalte = 3;
    a.Startzeile = 8;
    ASSERT_TRUE(qdprint::LabelDruckLaufAusfuehren(a));
    ASSERT_EQ(antwort.calls, 1);
    ASSERT_EQ(staende.size(), 4u);
    EXPECT_EQ(staende[0].seite, QStringLiteral("1 / 3"));
    EXPECT_FALSE(staende[0].vorige);
    EXPECT_TRUE(staende[0].naechste);
    EXPECT_EQ(staende[1].seite, QStringLiteral("3 / 3"));
    EXPECT_TRUE(staende[1].vorige);
    EXPECT_FALSE(staende[1].naechste);
    EXPECT_EQ(staende[2].seite, QStringLiteral("1 / 3"));
    EXPECT_TRUE(ganzeSeite);
    // A whole sheet fits the window only when it is shown smaller than its real size.
    EXPECT_LT(zoomStart, 100);
    EXPECT_DOUBLE_EQ(zoomPlus, zoomStart * 1.25);
    EXPECT_DOUBLE_EQ(zoomEins, 100);
    EXPECT_FALSE(einpassenSichtbar);
    // Zooming by a click does not change the page.
    EXPECT_EQ(staende[3].seite, QStringLiteral("1 / 3"));
    // Two pixels are allowed for rounding, since scroll bars move in whole pixels.
    EXPECT_LE((nachher - vorher).manhattanLength(), 2)
        << vorher.x() << "," << vorher.y() << " " << nachher.x() << "," << nachher.y();
    EXPECT_FALSE(nachEscOffen);
    EXPECT_FALSE(antwort.leftOpen);
}

// The preview outlines every position of the sheet, the empty ones too; paper never gets them.
TEST_F(VollerLaufTest, PreviewOutlinesEveryLabelPosition)
{
    druckliste({QStringLiteral("DL1AA")});
    // A second renderer beside the one in the preview: it supplies the measures of the sheet and
    // later the page as printed.
    qdprint::TSeitenRenderer r;
    ASSERT_TRUE(r.Baue(*label, qdprint::TLayoutParameter()));
    const qdprint::TBlattGeometrie g = r.Geometrie();
    // The place looked at is in column 2, row 2, so the sheet must have both.
    ASSERT_GE(g.AnzSpalten, 2);
    ASSERT_GE(g.AnzZeilen, 2);
    QImage bild;
    double zoom = 0;
    ModalAnswer antwort([&](TqvForm &f) {
        auto *form = qobject_cast<qdprint::TLabelDruckvorschauFormVx4 *>(&f);
        ASSERT_NE(form, nullptr);
        // Copied while the window is open, together with the zoom needed to turn millimetres into
        // its pixels.
        bild = form->SeitenBild();
        zoom = form->Navigation().Zoom;
        f.setModalResult(mrCancel);
    });
    TLabelDruckAuftrag a;
    a.dbLabel = label.get();
    a.Vorschau = true;
    a.DruckAlle = true;
    a.Startspalte = 1;
    a.Startzeile = 1;
    ASSERT_TRUE(qdprint::LabelDruckLaufAusfuehren(a));
    ASSERT_EQ(antwort.calls, 1);
    ASSERT_FALSE(bild.isNull());
    // Position (2, 2) holds no label: its left and top edges are drawn, its inside is blank.
    const double px = 96 * zoom / 100 / 25.4;
    // HAbstand and VAbstand lead from one label's edge to the next one's, so a single step from
    // the margin reaches the second column and row.
    const double links = (g.lRand + g.HAbstand) * px, oben = (g.oRand + g.VAbstand) * px;
    // Looks for a line within two pixels on either side, since rounding may shift it. The step has
    // to run across the line. Any grey below 240 counts, so a pale outline is found too.
    const auto linie = [&bild](double x, double y, QPoint schritt) {
        for (int i = -2; i <= 2; ++i) {
            const QPoint q = QPoint(int(std::lround(x)), int(std::lround(y))) + i * schritt;
            if (bild.valid(q) && qGray(bild.pixel(q)) < 240)
                return true;
        }
        return false;
    };
    // Half way down the left edge and half way along the top edge, away from corners where other
    // lines meet. The middle of the label is the counter-check and must be blank.
    EXPECT_TRUE(linie(links, oben + g.Hoehe * px / 2, QPoint(1, 0)));
    EXPECT_TRUE(linie(links + g.Breite * px / 2, oben, QPoint(0, 1)));
    EXPECT_FALSE(linie(links + g.Breite * px / 2, oben + g.Hoehe * px / 2, QPoint(1, 0)));
    // The printed page has no outlines.
    const QImage papier = r.SeitenBild(1, 96);
    const double p96 = 96 / 25.4;
    // The same left edge at 96 dpi without zoom, as the renderer draws the page for paper.
    const QPoint rand(int(std::lround((g.lRand + g.HAbstand) * p96)),
                      int(std::lround((g.oRand + g.VAbstand + g.Hoehe / 2) * p96)));
    bool dunkel = false;
    for (int i = -2; i <= 2; ++i)
        dunkel = dunkel || qGray(papier.pixel(rand + QPoint(i, 0))) < 240;
    EXPECT_FALSE(dunkel);
}

TEST_F(VollerLaufTest, PreviewShowsFrameAtThreeMillimetresWhateverTheMarginsOfThePrinter)
{
    neu<qdlabel::TqvRect>(panel, 3, 3, 67, 34);
    ASSERT_TRUE(qdlabel::TLabelBlattFkt().SaveLabel(panel, *label));
    druckliste({QStringLiteral("DL1AA")});
    // A printer whose printable area begins 5 mm from the paper's edges.
    qdlabel::TDruckerDaten d;
    // The pixel values match 600 dpi: 5 mm are 5 / 25.4 x 600 = 118 pixels, 200 mm are 4724 and
    // 287 mm are 6780.
    d.LogpixelsX = d.LogpixelsY = 600;
    d.LeftMarginmm = d.TopMarginmm = qdlabel::Length::fromMm(5);
    d.LeftMarginpix = d.TopMarginpix = 118;
    d.PaperWidthmm = qdlabel::Length::fromMm(210);
    d.PaperHeightmm = qdlabel::Length::fromMm(297);
    d.PrintableWidthmm = qdlabel::Length::fromMm(200);
    d.PrintableHeightmm = qdlabel::Length::fromMm(287);
    d.PageWidthPix = 4724;
    d.PageHeightPix = 6780;
    // The data is captured by value, so it must be complete at this point; later changes to d
    // would have no effect.
    auto drucker = qdlabel::DruckerDaten().scoped([d] { return d; });
    for (const bool qd3 : {false, true}) {
        // The frame has to lie at the same place with the setting on and off, so both go through
        // the same checks.
        label->setnqd3kompatibel(qd3);
        ASSERT_TRUE(label->Change(eDBChangeStd));
        qdprint::TSeitenRenderer r;
        qdprint::TLayoutParameter p;
        ASSERT_TRUE(r.Baue(*label, p));
        // 10 pixels per millimetre: the frame's left edge at x = 30, its top at y = 30.
        const QImage bild = r.SeitenBild(1, 254);
        // Some dark pixel within 3 pixels of (x, y) along the given step.
        const auto dunkel = [&bild](int x, int y, QPoint schritt) {
            // Stricter than a search for an outline: the frame is a printed line and has to be
            // darker than 128.
            for (int i = -3; i <= 3; ++i) {
                const QPoint q = QPoint(x, y) + i * schritt;
                if (bild.valid(q) && qGray(bild.pixel(q)) < 128)
                    return true;
            }
            return false;
        };
        // If the printer's margin of 5 mm were added, the frame would lie at 8 mm, that is x = 80,
        // far outside the three pixels searched.
        EXPECT_TRUE(dunkel(30, 200, QPoint(1, 0))) << "left edge, qd3 " << qd3;
        EXPECT_TRUE(dunkel(300, 30, QPoint(0, 1))) << "top edge, qd3 " << qd3;
    }
}

// The print run asks for the output as the print page starts it: no file set beforehand.
class DruckerWahlLaufTest : public VollerLaufTest
{
protected:
    void SetUp() override
    {
        VollerLaufTest::SetUp();
        // Takes back the file the base class has set, so the run has to ask where to print.
        qdprint::oPrintSS().drucker.setPdfDatei(QString());
        auto *ph = neu<qdlabel::TQvPlatzhalter>(panel, 5, 5, 60, 15);
        ph->phFeldIndex = 2;
        ph->Setcaption(QStringLiteral("Call"));
        ASSERT_TRUE(qdlabel::TLabelBlattFkt().SaveLabel(panel, *label));
    }
    // The printers the run is to find. Empty by default, which stands for a computer without any.
    QStringList namen;
    // Reads namen on each call, so a test can change the printers between two runs. It is declared
    // after namen because the lambda uses it.
    qdbase::Seam<QStringList()>::Scoped liste{qdprint::druckerNamen, [this] { return namen; }};
};

TEST_F(DruckerWahlLaufTest, WithoutAnyPrinterPrintsIntoThePdfFileChosenInTheDialog)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    // One call appears twice, so counting the texts shows that each QSO was printed exactly once.
    const QStringList keys =
        druckliste({QStringLiteral("OK1AB"), QStringLiteral("DL2BB"), QStringLiteral("OK1AB")});
    auto ergebnis = bestaetigeWieVorgeschlagen();
    const QString datei = dir.file(QStringLiteral("gewaehlt.pdf"));
    QString vorwahl, vorschlag;
    QStringList eintraege;
    ModalAnswer antwort([&](TqvForm &f) {
        auto *w = qobject_cast<qdprint::TDruckerWahlForm *>(&f);
        ASSERT_NE(w, nullptr);
        // Entries, preselection and suggested file are read before OK is clicked, as the window is
        // over after that.
        for (int i = 0; i < w->cbDrucker->count(); ++i)
            eintraege << w->cbDrucker->itemText(i);
        vorwahl = w->cbDrucker->currentText();
        vorschlag = w->ePdfDatei->text();
        w->ePdfDatei->setText(datei);
        w->btnOK->click();
    });
    ASSERT_TRUE(lauf()) << meldungen.join('\n').toStdString();
    // One run asks only once.
    EXPECT_EQ(antwort.calls, 1);
    EXPECT_EQ(eintraege, QStringList{qdprint::TDruckerWahlForm::PdfEintrag()});
    EXPECT_EQ(vorwahl, qdprint::TDruckerWahlForm::PdfEintrag());
    EXPECT_TRUE(vorschlag.endsWith(QStringLiteral("/Karte.pdf"))) << vorschlag.toStdString();
    // The file typed into the window is the one written, not the suggested one.
    ASSERT_TRUE(QFile::exists(datei)) << meldungen.join('\n').toStdString();
    const QString text = pdfText(datei);
    EXPECT_EQ(text.count(QStringLiteral("OK1AB")), 2) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("DL2BB")), 1) << text.toStdString();
    // Printed and confirmed: the print list is empty, the next run asks again.
    EXPECT_TRUE(listeKeys().isEmpty());
    // The chosen file applies to this run only and is not kept in the printer object.
    EXPECT_TRUE(qdprint::oPrintSS().drucker.pdfDatei().isEmpty());
}

TEST_F(DruckerWahlLaufTest, CancelledChoicePrintsNothing)
{
    const QStringList keys = druckliste({QStringLiteral("OK1AB"), QStringLiteral("DL2BB")});
    bool ergebnisGezeigt = false;
    // Only notes that it was called: a run cancelled at the choice of printer must not reach the
    // result list.
    auto ergebnis = qdprint::ErgebnisDesDrucks().scoped([&](TLabelListeGedrucktCtrlRec &) {
        ergebnisGezeigt = true;
        return false;
    });
    // press builds a handler that clicks the button of that name.
    ModalAnswer antwort(press(QStringLiteral("btnAbbruch")));
    EXPECT_FALSE(lauf());
    EXPECT_EQ(antwort.calls, 1);
    EXPECT_FALSE(ergebnisGezeigt);
    EXPECT_EQ(listeKeys(), keys);
}

// The label's printer wins over the first in the list if it is installed. If the label names none,
// the installed one is taken, and without any printer the PDF file. Rows two and three remove
// "Tinte" and bring it back, which works only if the list is read anew for each run.
TEST_F(DruckerWahlLaufTest, PreselectsTheLabelsPrinterFromTheListReadNow)
{
    const struct
    {
        QString labelDrucker;
        QStringList installiert;
        QString erwartet; // empty: the PDF file
    } faelle[] = {
        {QStringLiteral("Tinte"),
         {QStringLiteral("Laser"), QStringLiteral("Tinte")},
         QStringLiteral("Tinte")},
        {QStringLiteral("Tinte"), {}, QString()},
        {QStringLiteral("Tinte"), {QStringLiteral("Tinte")}, QStringLiteral("Tinte")},
        {QString(), {QStringLiteral("Laser")}, QStringLiteral("Laser")},
    };
    druckliste({QStringLiteral("OK1AB")});
    for (const auto &f : faelle) {
        label->setdrucker(f.labelDrucker);
        ASSERT_TRUE(label->Change(eDBChangeStd));
        namen = f.installiert;
        QString vorwahl;
        bool dateiSichtbar = false;
        ModalAnswer antwort([&](TqvForm &form) {
            auto *w = qobject_cast<qdprint::TDruckerWahlForm *>(&form);
            ASSERT_NE(w, nullptr);
            // The PDF entry carries no printer name as its data, so an empty text stands for it.
            vorwahl = w->cbDrucker->currentData().toString();
            dateiSichtbar = !w->ePdfDatei->isHidden();
            // Cancelled each time, so nothing is printed and the print list still holds its QSO
            // for the next case.
            w->btnAbbruch->click();
        });
        EXPECT_FALSE(lauf());
        EXPECT_EQ(vorwahl, f.erwartet) << f.installiert.join(',').toStdString();
        // The field for the file shows only while the PDF entry is selected.
        EXPECT_EQ(dateiSichtbar, f.erwartet.isEmpty()) << f.installiert.join(',').toStdString();
    }
}

TEST_F(VollerLaufTest, ResultWindowUntickingTwoOfFiveMarksThree)
{
    const QStringList keys = druckliste({"DL1AA", "DL2BB", "DL3CC", "DL4DD", "DL5EE"});
    QString setzen, loeschen;
    bool felderSichtbar = false;
    ModalAnswer antwort([&](TqvForm &f) {
        auto *form = qobject_cast<TLabelListeGedrucktForm *>(&f);
        ASSERT_NE(form, nullptr);
        // The proposed values are read before the window is closed.
        setzen = form->esetzen->text();
        loeschen = form->eloeschen->text();
        felderSichtbar = !form->eloeschen->isHidden();
        ASSERT_EQ(form->liste->count(), 5);
        // Items 1 and 3 belong to keys[1] and keys[3], since the window is filled by date like
        // listeKeys.
        form->liste->item(1)->setCheckState(Qt::Unchecked);
        form->liste->item(3)->setCheckState(Qt::Unchecked);
        form->btnEndeVx4->click();
    });
    // Opens the result window directly, without a print run before it.
    TLabelListeGedrucktCtrl ctrl;
    ctrl.init(nullptr, label.get(), nullptr, eKDatum, true);
    ASSERT_TRUE(ctrl.Execute());
    EXPECT_TRUE(ctrl.Fehler.isEmpty()) << ctrl.Fehler.join('\n').toStdString();
    EXPECT_EQ(setzen, QStringLiteral("S"));
    EXPECT_TRUE(felderSichtbar);
    // The two unticked QSOs stay in the print list with their old mark; the other three are
    // marked, recorded and taken out.
    EXPECT_EQ(listeKeys(), (QStringList{keys[1], keys[3]}));
    EXPECT_EQ(qslSent(keys[0]), QStringLiteral("S"));
    EXPECT_EQ(qslSent(keys[1]), QStringLiteral("J"));
    TdbGedruckt g(eGedruckt, eTreiberSQLite);
    EXPECT_EQ(g.Zaehle(QString(), QStringLiteral("*")), 3);
}

TEST_F(VollerLaufTest, ResultWindowWithNothingTickedAsksAndSearchFindsSlashedZero)
{
    druckliste({"DL1AA", "DL0XY", "OK1AB"});
    int gefragt = 0;
    QString suchtext;
    int gefunden = -1;
    bool nachFrageOffen = false;
    // Called for the result window and again for the question that opens on top of it. The cast
    // tells which of the two it is.
    ModalAnswer antwort([&](TqvForm &f) {
        if (auto *form = qobject_cast<TLabelListeGedrucktForm *>(&f)) {
            // Small letters and a plain zero must still find DL0XY, the second line. The field
            // then shows the zero as the slashed letter.
            form->esuche->setText(QStringLiteral("l0x"));
            form->btnsuche->click();
            suchtext = form->esuche->text();
            gefunden = form->liste->currentRow();
            // Unticks all lines, so ending the window brings up the question.
            form->lalleabwaehlenClick();
            form->btnEndeVx4->click(); // "Ja": back to the list
            // A result of 0 means that the window is still open after the answer "Ja".
            nachFrageOffen = form->ModalResult() == 0;
            form->btnEndeVx4->click(); // "Nein": close, nothing marked
            return;
        }
        ++gefragt;
        // The first question is answered with "Ja", the second with "Nein".
        press(gefragt == 1 ? QStringLiteral("BitBtnJa") : QStringLiteral("BitBtnNein"))(f);
    });
    TLabelListeGedrucktCtrl ctrl;
    ctrl.init(nullptr, label.get(), nullptr, eKDatum, true);
    EXPECT_TRUE(ctrl.Execute());
    EXPECT_EQ(gefragt, 2);
    EXPECT_TRUE(nachFrageOffen);
    EXPECT_EQ(suchtext, QString(QStringLiteral("l") + QChar(0x00D8) + QStringLiteral("x")));
    EXPECT_EQ(gefunden, 1);
    // Nothing was ticked, so the print list is complete.
    EXPECT_EQ(listeKeys().size(), 3);
}

TEST(DruckBuero, QslViaCountsOnlyForPlainCallsWithADigit)
{
    // Letters in either case, digits and a slash are accepted. Refused are a blank, a hyphen, a
    // call without a digit such as DLABC, and one of eleven characters.
    const struct
    {
        const char *via;
        bool gilt;
    } faelle[] = {{"DL1ABC", true},  {"W1/DL1A", true}, {"AB", false},      {"DL1ABCDEFGH", false},
                  {"DL ABC", false}, {"DLABC", false},  {"DL1-ABC", false}, {"dl1abc", true}};
    for (const auto &f : faelle)
        EXPECT_EQ(qdprint::QSLViaFuerBuero(QString::fromLatin1(f.via)), f.gilt) << f.via;
}

} // namespace drucklaufvoll_test
