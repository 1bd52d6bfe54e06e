// A print run of a real design into a PDF file: the text lands at its design position on the
// chosen sheet position, calibration offset included.
#include "support/pdftext.h"
#include "label/formats/LabelDruckLauf.h"
#include "print/LabelListeGedrucktForm.h"

#include "label/elements/QvLabel.h"
#include "label/formats/LabelEtikettenEingFkt.h"
#include "label/formats/entwurf_fixture.h"
#include "label/druck/PrintSS.h"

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

};

} // namespace

TEST_F(DruckPdfTest, TextElementLandsAtItsDesignPositionOnTheSheet)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    auto *t = neu<qdlabel::TQvLabel>(panel, 10, 10, 60, 20);
    t->Setcaption(QStringLiteral("QARDISTO"));
    t->SetFontName(QStringLiteral("Arial"));
    t->SetFontHeight(5);
    ASSERT_TRUE(qdlabel::TLabelBlattFkt().SaveLabel(panel, *label));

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
        TLabelDruckAuftrag a;
        a.dbLabel = label.get();
        a.Vorschau = false;
        a.DruckAlle = true;
        a.Startspalte = 2;
        a.Startzeile = 3;
        ASSERT_TRUE(qdprint::LabelDruckLaufAusfuehren(a))
            << meldungen.join('\n').toStdString();
        ASSERT_TRUE(QFile::exists(pdf));
        const QPointF w = wortPosition(pdf, QStringLiteral("QARDISTO"));
        // Column 2 starts at 70 mm, row 3 at 5 + 2 x 37 mm; the element at (10, 10) in it.
        EXPECT_NEAR(w.x(), 70 + 10 + f.versatzH, 0.2) << f.versatzH;
        EXPECT_NEAR(w.y(), 79 + 10 + f.versatzV, 0.2) << f.versatzV;
    }
}

} // namespace druckpdf_test
