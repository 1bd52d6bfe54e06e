// The editor's test print: the sheet's elements go to the printer (here a PDF file) at their
// design position, and the print-margin display is left as it was.
#include "support/pdftext.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/entwurf_fixture.h"

#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/QvLabel.h"
#include "label/formats/LabelEtikettenEingFkt.h"
#include "label/druck/PrintSS.h"
#include "projects/dbProjectTabelle.h"
#include "support/modal_runner.h"
#include "base/Dateidialoge.h"
#include "print/DruckerWahlForm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QScopeGuard>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace probedruck_test {

using namespace qdlabel;
using namespace qdtest;

// Tests call oeffne() before text() or MaskDruck(), because ctrl and blatt stay null until then.
class Probedruck : public EntwurfTest
{
protected:
    void SetUp() override
    {
        EntwurfTest::SetUp();
        TdbEtikKarte k(eLabelKarten, eTreiberSQLite);
        k.Clear();
        k.SetGruppe(QStringLiteral("QSL"));
        k.SetName(QStringLiteral("QSL 1"));
        k.SetBlattBreite(14);
        k.SetBlattHoehe(9);
        ASSERT_TRUE(k.Add());
        // The stock is stored for every test but assigned to the label only by oeffne(true), which
        // looks it up by group and name; the two strings must match there.
        TdbEtikKarte e(eLabelEtiketten, eTreiberSQLite);
        e.Clear();
        e.SetGruppe(QStringLiteral("Marke"));
        e.SetName(QStringLiteral("A5 2x4"));
        e.SetBreite(7);
        e.SetHoehe(5);
        e.SetAnzHoriz(2);
        e.SetAnzVert(4);
        e.SethAbstand(7);
        e.SetvAbstand(5);
        e.SetFormatBlatt(kBlattA5);
        ASSERT_TRUE(e.Add());
        label->set_Karte(StandardKarteKey());
        ASSERT_TRUE(label->Change(eDBChangeStd));
    }
    void TearDown() override
    {
        // The editor was built on the raw pointer label.get(), so it goes before the base fixture
        // is torn down. blatt dangles from here on.
        ctrl.reset();
        // The printer is reached through the global oPrintSS() and outlives the test. A path left
        // behind would send a later test's job into this test's file and break the empty-path
        // check of the PDF printer test.
        qdprint::oPrintSS().drucker.setPdfDatei(QString());
        EntwurfTest::TearDown();
    }

    // Opens the editor on the design; a stock makes it a label design.
    void oeffne(bool mitEtikette)
    {
        // The stock is assigned and saved before the editor is built, so the editor opens on a
        // design that already has it.
        if (mitEtikette) {
            label->set_Etikette(
                EtikKarteSchluessel(QStringLiteral("Marke"), QStringLiteral("A5 2x4")));
            ASSERT_TRUE(label->Change(eDBChangeStd));
        }
        ctrl = std::make_unique<TLabelMaskenEditorCtrl>(nullptr, label.get(), false, false);
        ASSERT_TRUE(ctrl->QD4Ctrl->Execute(false));
        blatt = ctrl->Blattcontainer();
        ASSERT_NE(blatt, nullptr);
    }

    // Puts a 60 x 20 mm text box with its top left corner at (links, oben) mm on the open sheet.
    // The sheet owns the element; the returned pointer is only borrowed.
    TQvLabel *text(const QString &s, double links, double oben)
    {
        auto t = std::make_unique<TQvLabel>(blatt, kLadePos, kLadePos);
        t->SetLinks(Length::fromMm(links));
        t->SetOben(Length::fromMm(oben));
        t->SetRechts(Length::fromMm(links + 60));
        t->SetUnten(Length::fromMm(oben + 20));
        // Cleared after the four edges and before caption and font, so those are set on an element
        // that no longer counts as loading.
        t->beimladen = false;
        t->Setcaption(s);
        t->SetFontName(QStringLiteral("Arial"));
        t->SetFontHeight(5);
        return static_cast<TQvLabel *>(blatt->Add(std::move(t)));
    }

    std::unique_ptr<TLabelMaskenEditorCtrl> ctrl;
    // Borrowed from ctrl and valid only as long as ctrl lives.
    TQvBlatt *blatt = nullptr;
};

TEST_F(Probedruck, TextLandsAtItsDesignPlaceAndTheMarginFlagIsKept)
{
    // The printed position is read back from the PDF with the external pdftotext, so without it
    // there is nothing to measure.
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    oeffne(false);
    text(QStringLiteral("PROBE"), 10, 10);
    // A guide line prints nothing and must not disturb the run.
    blatt->Add(std::make_unique<TQvHilfsLinie>(blatt, 0, 20, 1));
    // The word's expected place is its design position plus the calibration offset: the last case,
    // with offsets 2 and 3, must print at (12, 13) mm. The margin flag and a stale margin must not
    // move it.
    const struct
    {
        bool randAn;
        int16_t versatzH, versatzV;
        double alterRand; // margin left on the outline by a printer chosen before
    } faelle[] = {{false, 0, 0, 0}, {true, 0, 0, 0}, {true, 0, 0, 5}, {false, 2, 3, 0}};
    int n = 0;
    for (const auto &f : faelle) {
        SCOPED_TRACE(n);
        label->SetVersatzH(f.versatzH);
        label->SetVersatzV(f.versatzV);
        ASSERT_TRUE(label->Change(eDBChangeStd));
        SetDruckrand(*blatt, f.randAn, label.get());
        // Added after SetDruckrand, so the stale amount comes on top of the margin that call
        // leaves. In the third case 5 mm are added and the word must still print at 10 mm.
        blatt->LabelBlatt.LeftMargin = blatt->LabelBlatt.LeftMargin + Length::fromMm(f.alterRand);
        // A new name per case keeps the existence check below from passing on the PDF of an
        // earlier case.
        const QString pdf = dir.file(QStringLiteral("probe%1.pdf").arg(n++));
        qdprint::oPrintSS().drucker.setPdfDatei(pdf);
        ASSERT_TRUE(ctrl->MaskDruck());
        EXPECT_EQ(blatt->LabelBlatt.FDruckrand, f.randAn);
        ASSERT_TRUE(QFile::exists(pdf));
        const QPointF w = wortPosition(pdf, QStringLiteral("PROBE"));
        EXPECT_NEAR(w.x(), 10 + f.versatzH, 0.2);
        EXPECT_NEAR(w.y(), 10 + f.versatzV, 0.2);
    }
}

TEST_F(Probedruck, SheetAlignmentPlacesTheStockOnThePaper)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    oeffne(true);
    text(QStringLiteral("MITTE"), 10, 10);
    blatt->AusrHZentriert = true;
    blatt->AusrVZentriert = true;
    // Makes sure the flag starts off, so that the check after the job really shows it came back
    // unchanged.
    ASSERT_FALSE(blatt->LabelBlatt.FDruckrand);
    const QString pdf = dir.file(QStringLiteral("mitte.pdf"));
    qdprint::oPrintSS().drucker.setPdfDatei(pdf);
    ASSERT_TRUE(ctrl->MaskDruck());
    EXPECT_FALSE(blatt->LabelBlatt.FDruckrand);
    // An A5 stock (148 x 210 mm) centred on the paper.
    const double papierB = qdprint::oPrintSS().getPaperWidthmm().mm();
    const double papierH = qdprint::oPrintSS().getPaperHeightmm().mm();
    // Paper no larger than the stock would give no positive centring offset, and the test would
    // prove nothing. On A4 (210 x 297 mm) the offsets are 31 and 43.5 mm, so the word is expected
    // at (41, 53.5).
    ASSERT_GT(papierB, 148);
    ASSERT_GT(papierH, 210);
    const QPointF w = wortPosition(pdf, QStringLiteral("MITTE"));
    EXPECT_NEAR(w.x(), 10 + (papierB - 148) / 2, 0.2);
    EXPECT_NEAR(w.y(), 10 + (papierH - 210) / 2, 0.2);
}

TEST_F(Probedruck, AJobThatCannotBeginIsReportedAndTheFlagRestored)
{
    oeffne(false);
    text(QStringLiteral("PROBE"), 10, 10);
    // The folders in this path are never created, so the PDF cannot be opened and the job fails at
    // its start.
    const QString pdf = dir.file(QStringLiteral("fehlt/nicht/da.pdf"));
    qdprint::oPrintSS().drucker.setPdfDatei(pdf);
    QStringList texte;
    // Collects the label texts of the notice before closing it; closing lets the modal call return
    // and MaskDruck finish with false.
    ModalAnswer antwort([&](TqvForm &f) {
        for (QLabel *l : f.findChildren<QLabel *>())
            texte << l->text();
        f.close();
    });
    EXPECT_FALSE(ctrl->MaskDruck());
    EXPECT_FALSE(blatt->LabelBlatt.FDruckrand);
    EXPECT_EQ(antwort.calls, 1);
    EXPECT_TRUE(texte.join('\n').contains(QStringLiteral("Probedruck")))
        << texte.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// The tool button "Testdruck" offers the printer set-up first: cancelled, nothing is printed;
// confirmed, the design goes to the printer once.
TEST_F(Probedruck, TheTestPrintButtonAsksForThePrinterFirst)
{
    oeffne(false);
    text(QStringLiteral("PROBE"), 10, 10);
    auto *knopf =
        ctrl->QD4Ctrl->GetEditor()->findChild<QAbstractButton *>(QStringLiteral("tbDruck"));
    ASSERT_NE(knopf, nullptr);
    // Both answers run against the same open editor, each with its own file name, so a file found
    // can only come from its own pass.
    for (const bool bestaetigt : {false, true}) {
        SCOPED_TRACE(bestaetigt ? "confirmed" : "cancelled");
        const QString pdf =
            dir.file(bestaetigt ? QStringLiteral("ja.pdf") : QStringLiteral("nein.pdf"));
        qdprint::oPrintSS().drucker.setPdfDatei(pdf);
        int gefragt = 0;
        // Stands in for the printer set-up for one pass of the loop; its return value plays the
        // user's OK or Cancel.
        qdbase::Seam<bool(const QStringList &, const QString &, QString &, bool &)>::Scoped dlg{
            qdprint::DruckerEinrichtungDialog(),
            [&](const QStringList &, const QString &, QString &, bool &) {
                ++gefragt;
                return bestaetigt;
            }};
        knopf->click();
        EXPECT_EQ(gefragt, 1);
        EXPECT_EQ(QFile::exists(pdf), bestaetigt);
        EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeNichts);
    }
}

// "Testdruck" with the PDF printer chosen in the printer set-up: the user names the file and
// the design is printed into it once; a cancelled file question prints nothing and blames
// nobody.
TEST_F(Probedruck, TheTestPrintToThePdfPrinterAsksForTheFile)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    oeffne(false);
    text(QStringLiteral("PROBE"), 10, 10);
    auto *knopf =
        ctrl->QD4Ctrl->GetEditor()->findChild<QAbstractButton *>(QStringLiteral("tbDruck"));
    ASSERT_NE(knopf, nullptr);
    // The path must start empty here: unlike in the other tests it is not preset, so the file name
    // has to come from the file question.
    ASSERT_TRUE(qdprint::oPrintSS().drucker.pdfDatei().isEmpty());
    for (const bool benannt : {false, true}) {
        SCOPED_TRACE(benannt ? "file named" : "file question cancelled");
        const QString pdf =
            dir.file(benannt ? QStringLiteral("test.pdf") : QStringLiteral("abgebrochen.pdf"));
        QStringList fragen;
        // The name is filled in even when the question is cancelled, so the program must go by the
        // return value and not by the name.
        FileShellOperations::setFileChooser([&](FileChoice &c) {
            fragen << c.title;
            EXPECT_FALSE(c.open);
            c.fileName = pdf;
            return benannt;
        });
        // The chooser captures locals of this pass by reference and must be removed before they go
        // out of scope.
        const auto zurueck = qScopeGuard([] { FileShellOperations::setFileChooser({}); });
        // The set-up: the printer list's PDF entry, then OK; every notice is recorded.
        QStringList formen, texte;
        ModalAnswer antwort([&](TqvForm &f) {
            formen << QString::fromLatin1(f.metaObject()->className());
            // The real set-up form is operated through its own controls, and its OK button ends
            // it. Any other form falls through, has its texts recorded and is closed, so it shows
            // up as a failed check instead of blocking the run.
            if (auto *d = dynamic_cast<qdprint::TDruckerWahlForm *>(&f)) {
                d->cbDrucker->setCurrentIndex(
                    d->cbDrucker->findText(qdprint::TDruckerWahlForm::PdfEintrag()));
                d->btnOK->click();
                return;
            }
            for (QLabel *l : f.findChildren<QLabel *>())
                texte << l->text();
            f.close();
        });
        knopf->click();
        // Exactly one form, the set-up itself: in the cancelled pass this proves that no error
        // notice follows.
        EXPECT_EQ(formen, QStringList{QStringLiteral("qdprint::TDruckerWahlForm")})
            << texte.join('\n').toStdString();
        EXPECT_EQ(fragen.size(), 1);
        // Fatal on a mismatch, because the text count below needs the file to exist.
        ASSERT_EQ(QFile::exists(pdf), benannt);
        if (benannt)
            EXPECT_EQ(pdfText(pdf).count(QStringLiteral("PROBE")), 1);
        // The file was for this job only.
        EXPECT_TRUE(qdprint::oPrintSS().drucker.pdfDatei().isEmpty());
    }
}

} // namespace probedruck_test
