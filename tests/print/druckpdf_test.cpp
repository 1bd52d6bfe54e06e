// A print run of a real design into a PDF file: the text lands at its design position on the
// chosen sheet position, calibration offset included.
#include "support/pdftext.h"
#include "support/modal_runner.h"
#include "label/formats/LabelDruckLauf.h"
#include "print/LabelListeGedrucktForm.h"

#include "label/elements/QvLabel.h"
#include "label/formats/LabelEtikettenEingFkt.h"
#include "label/formats/entwurf_fixture.h"
#include "label/druck/PrintSS.h"

#include <QAbstractButton>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace druckpdf_test {

using namespace qdtest;

namespace {

class DruckPdfTest : public EntwurfTest
{
protected:
    void SetUp() override
    {
        EntwurfTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(etikettA4Drei8(0.5));
        label->set_Etikette(EtikKarteSchluessel(QStringLiteral("Marke"), QStringLiteral("A4 3x8")));
    }
    void TearDown() override
    {
        qdprint::oPrintSS().drucker.setPdfDatei(QString());
        EntwurfTest::TearDown();
    }
    // The design: the text "QARDISTO", 5 mm Arial, at (10, 10), stored with the label.
    void textQardisto()
    {
        auto *t = neu<qdlabel::TQvLabel>(panel, 10, 10, 60, 20);
        t->Setcaption(QStringLiteral("QARDISTO"));
        t->SetFontName(QStringLiteral("Arial"));
        t->SetFontHeight(5);
        ASSERT_TRUE(qdlabel::TLabelBlattFkt().SaveLabel(panel, *label));
    }
    // A print run of every QSO of the print list, not previewed, from the given sheet place.
    TLabelDruckAuftrag alleDrucken(int32_t spalte = 1, int32_t zeile = 1) const
    {
        TLabelDruckAuftrag a = druckAuftrag();
        a.Startspalte = spalte;
        a.Startzeile = zeile;
        return a;
    }
};

// Width and height (mm) of the first page of the PDF, or (-1, -1).
QSizeF seitenGroesse(const QString &pdf)
{
    static const QRegularExpression re(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    const auto m = re.match(pdfText(pdf, QStringLiteral("-bbox")));
    if (!m.hasMatch())
        return {-1, -1};
    return {m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72};
}

} // namespace

TEST_F(DruckPdfTest, PdfPagesAreThePaperTheLabelNamesElseItsCardOrSheet)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    ASSERT_NO_FATAL_FAILURE(textQardisto());
    ASSERT_NO_FATAL_FAILURE(aufQslKarte());
    const QString bogen = EtikKarteSchluessel(QStringLiteral("Marke"), QStringLiteral("A4 3x8"));
    const struct
    {
        bool karte;
        int16_t papier; // the label's own paper (A5 = 11), 0 none
        double breite, hoehe;
    } faelle[] = {
        {true, 0, 140, 90},   // the card, landscape as it is
        {false, 0, 210, 297}, // the label stock's sheet
        {true, 11, 148, 210}, // the paper the print settings name
    };
    int n = 0;
    for (const auto &f : faelle) {
        label->set_Etikette(f.karte ? QString() : bogen);
        label->set_Karte(f.karte ? qdlabel::StandardKarteKey() : QString());
        label->setdruckqualitaet(f.papier ? 300 : 0);
        label->setpapiergroesse(f.papier);
        ASSERT_TRUE(label->Change(eDBChangeStd));
        if (f.papier)
            qdprint::oPrintSS().drucker.SetPrinterSettings(300, 0, f.papier, 0, false, {}, {});
        const QString pdf = dir.file(QStringLiteral("seite%1.pdf").arg(++n));
        qdprint::oPrintSS().drucker.setPdfDatei(pdf);
        auto ergebnis =
            qdprint::ErgebnisDesDrucks().scoped([](TLabelListeGedrucktCtrlRec &) { return false; });
        TLabelDruckAuftrag a = alleDrucken();
        ASSERT_TRUE(qdprint::LabelDruckLaufAusfuehren(a)) << meldungen.join('\n').toStdString();
        const QSizeF g = seitenGroesse(pdf);
        EXPECT_NEAR(g.width(), f.breite, 0.5) << n;
        EXPECT_NEAR(g.height(), f.hoehe, 0.5) << n;
    }
}

TEST_F(DruckPdfTest, TextElementLandsAtItsDesignPositionOnTheSheet)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    ASSERT_NO_FATAL_FAILURE(textQardisto());

    const struct
    {
        int16_t versatzH, versatzV;
    } faelle[] = {{0, 0}, {2, 3}};
    for (const auto &f : faelle) {
        label->SetVersatzH(f.versatzH);
        label->SetVersatzV(f.versatzV);
        ASSERT_TRUE(label->Change(eDBChangeStd));
        const QString pdf = dir.file(QStringLiteral("karte%1.pdf").arg(f.versatzH));
        qdprint::oPrintSS().drucker.setPdfDatei(pdf);
        auto ergebnis =
            qdprint::ErgebnisDesDrucks().scoped([](TLabelListeGedrucktCtrlRec &) { return false; });
        TLabelDruckAuftrag a = alleDrucken(2, 3);
        ASSERT_TRUE(qdprint::LabelDruckLaufAusfuehren(a))
            << meldungen.join('\n').toStdString();
        ASSERT_TRUE(QFile::exists(pdf));
        const QPointF w = wortPosition(pdf, QStringLiteral("QARDISTO"));
        // Column 2 starts at 70 mm, row 3 at 5 + 2 x 37 mm; the element at (10, 10) in it.
        EXPECT_NEAR(w.x(), 70 + 10 + f.versatzH, 0.2) << f.versatzH;
        EXPECT_NEAR(w.y(), 79 + 10 + f.versatzV, 0.2) << f.versatzV;
    }
}

// A run whose pages are confirmed one by one begins a job per page: into a PDF file no job
// overwrites the page of the one before, the next job goes to "name (2).pdf".
TEST_F(DruckPdfTest, EveryJobOfAConfirmedRunKeepsItsPage)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    // The sheet of the fixture, bound to a logbook the program writes itself.
    ASSERT_NO_FATAL_FAILURE(eigenesLogbuch());
    logbuchUndDruckliste({QStringLiteral("DL1AAA"), QStringLiteral("DL2BBB")});
    ASSERT_NO_FATAL_FAILURE(textQardisto());
    label->setBestaetigungJeder(true);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    const QString pdf = dir.file(QStringLiteral("lauf.pdf"));
    const QString zweite = dir.file(QStringLiteral("lauf (2).pdf"));
    qdprint::oPrintSS().drucker.setPdfDatei(pdf);
    auto ergebnis =
        qdprint::ErgebnisDesDrucks().scoped([](TLabelListeGedrucktCtrlRec &) { return false; });
    // Go on after the first page, end after the last.
    QStringList fragen;
    ModalAnswer antwort([&](TqvForm &f) {
        fragen << QString::fromLatin1(f.metaObject()->className());
        auto *weiter = f.findChild<QAbstractButton *>(QStringLiteral("btnOK"));
        if (weiter && weiter->isVisible())
            weiter->click();
        else if (auto *ende = f.findChild<QAbstractButton *>(QStringLiteral("btnabbruch")))
            ende->click();
    });
    // The last place of the sheet: the second QSO is on the second page.
    TLabelDruckAuftrag a = alleDrucken(3, 8);
    qdprint::LabelDruckLaufAusfuehren(a);
    EXPECT_EQ(fragen.size(), 2) << fragen.join(' ').toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_TRUE(QFile::exists(zweite));
    EXPECT_EQ(pdfText(pdf).count(QStringLiteral("QARDISTO")), 1);
    EXPECT_EQ(pdfText(zweite).count(QStringLiteral("QARDISTO")), 1);
}

} // namespace druckpdf_test
