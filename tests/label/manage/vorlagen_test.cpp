/*
 * Follows label templates from the starter set in an empty table, through the picker dialog, to
 * the adapted copy that ends up in a design. The first fixture holds its own table object on the
 * templates, with which tests fill, search and empty the table beside the dialog. Dialog steps are
 * wrapped by antwort(), which gives the picker to the test and answers other forms with no. The
 * second fixture stores a template spanning several table rows, lets the disk fail while the
 * dialog deletes it, and gathers messages from all channels it listens on to prove that exactly
 * one appears.
 */
#include "shell/QardistoMain.h"
#include "label/formats/entwurf_fixture.h"

#include "label/elements/QvBlatt.h"
#include "label/formats/LabelEtikettenEingFkt.h"
#include "label/formats/LabelVorlagen.h"
#include "label/manage/LabelVorlagenEingCtrl.h"
#include "label/manage/LabelVorlagenEingForm.h"
#include "support/modal_runner.h"
#include "support/volldisk.h"
#include "base/DialogDienste.h"
#include "base/ssMeldung.h"
#include "label/manage/LabelListeFkt.h"
#include "ui/qvBitBtn.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTreeWidget>
#include <functional>
#include <set>

namespace vorlagen_test {

using namespace qdlabel;

namespace {

const QString kKarte = QString::fromLatin1(kVorlagenGruppeKarte);
const QString kQSLKarte = QString::fromLatin1(kVorlageQSLKarte);

class VorlagenTest : public qdtest::EntwurfTest
{
protected:
    void SetUp() override
    {
        EntwurfTest::SetUp();
        // Opened after the base fixture has set up its tables, and released in TearDown before the
        // base fixture takes them down again.
        vorlagen = std::make_unique<TdbProject>(eProjectLabelVorlage, 0, eTreiberSQLite);
    }
    void TearDown() override
    {
        vorlagen.reset();
        EntwurfTest::TearDown();
    }

    // Binds the label to a logbook of the family's standard kind.
    void standardLogbuch()
    {
        TLLogbuch LL;
        // getLL_ fills a local copy. The edited copy has to go back with setLL and be stored with
        // Change, otherwise the label keeps its former logbook. The kind of logbook decides which
        // field numbers an adapted template gets.
        label->getLL_(LL);
        LL.DateiTyp = qdqso::kDateiTypStandard;
        LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX6"));
        label->setLL(LL);
        ASSERT_TRUE(label->Change(eDBChangeStd));
    }

    static TLabelVorlagenEingFormVX4 &picker(TqvForm &f)
    {
        return dynamic_cast<TLabelVorlagenEingFormVX4 &>(f);
    }
    static QTreeWidgetItem *gruppe(TLabelVorlagenEingFormVX4 &f, const QString &g)
    {
        for (int i = 0; i < f.eMarken->topLevelItemCount(); ++i)
            if (f.eMarken->topLevelItem(i)->text(0) == g)
                return f.eMarken->topLevelItem(i);
        return nullptr;
    }
    // Selects the node of template n in group g, as a click would.
    static void waehle(TLabelVorlagenEingFormVX4 &f, const QString &g, const QString &n)
    {
        QTreeWidgetItem *gr = gruppe(f, g);
        ASSERT_NE(gr, nullptr) << qPrintable(g);
        // The text of a node continues with the size behind the name, as in "QSL-Karte 140x90"
        // followed by "BxH (mm): ...". The name is therefore taken from the first 20 characters,
        // without its padding.
        for (int k = 0; k < gr->childCount(); ++k)
            if (gr->child(k)->text(0).left(20).trimmed() == n) {
                f.eMarken->setCurrentItem(gr->child(k));
                return;
            }
        // Reached only when no child matched. Like the ASSERT above, it ends nothing but this
        // helper, so the calling test goes on with the old selection.
        ADD_FAILURE() << "no template " << qPrintable(n);
    }
    static void speichereBild(QWidget &w, const char *name)
    {
        // Pictures are written only when the variable names a folder; in a normal run this does
        // nothing.
        if (!qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
            return;
        EXPECT_TRUE(
            w.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") + "/" + QLatin1String(name)));
    }
    // Runs a picker; pickerAktion answers the picker, other forms (the size question) are
    // answered with no.
    static qdtest::ModalAnswer::Action antwort(std::function<void(TLabelVorlagenEingFormVX4 &)> a)
    {
        // The action is captured by value, because the returned function is called long after the
        // argument of antwort is gone.
        return [a](TqvForm &f) {
            if (auto *p = dynamic_cast<TLabelVorlagenEingFormVX4 *>(&f)) {
                // Forces the pending layout, so that the widths and heights read by the action are
                // the final ones.
                p->layout()->activate();
                a(*p);
            } else {
                f.setModalResult(mrNo);
            }
        };
    }

    std::unique_ptr<TdbProject> vorlagen;
};

TEST_F(VorlagenTest, ProgramStartWritesTheStarterTemplatesOnlyIntoAnEmptyTable)
{
    ASSERT_EQ(SchreibeStartvorlagen(), 3);
    EXPECT_EQ(SchreibeStartvorlagen(), 0);
    // Emptied row by row from the front. The table then counts as fresh again, so the next call
    // writes all three templates once more.
    while (vorlagen->Erste(1, eDBLimit1))
        ASSERT_TRUE(vorlagen->Loesche());
    EXPECT_EQ(SchreibeStartvorlagen(), 3);
}

TEST_F(VorlagenTest, StarterTemplatesGoOnlyIntoAnEmptyTableAndLoadTheirElements)
{
    ASSERT_EQ(ErstelleStartvorlagenWennLeer(*vorlagen), 3);
    EXPECT_EQ(ErstelleStartvorlagenWennLeer(*vorlagen), 0);

    struct Fall
    {
        const char *gruppe, *name;
        double breite, hoehe;
    } faelle[] = {{kVorlagenGruppeKarte, kVorlageQSLKarte, 140, 90},
                  {kVorlagenGruppeEtikette, kVorlageEtikett3x8, 70, 37},
                  {kVorlagenGruppeEMail, kVorlageEMailQSL, 140, 90}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // The search also positions the table: the sizes below and LoadVorlage read the record
        // found here.
        ASSERT_TRUE(vorlagen->FindeGruppeName(QString::fromLatin1(f.gruppe),
                                              QString::fromLatin1(f.name), 0));
        EXPECT_EQ(vorlagen->vbreite(), f.breite);
        EXPECT_EQ(vorlagen->vhoehe(), f.hoehe);
        TQvLabelPanel ziel;
        ziel.dpix = 10;
        // The second argument asks for the sample view, in which placeholders show sample values
        // instead of their own text. The captions checked below depend on it.
        LabelBlattFkt().LoadVorlage(ziel, true, nullptr, *vorlagen);
        std::set<int32_t> felder;
        QStringList captions;
        for (int32_t i = 0; i < ziel.Elemente.Count(); ++i) {
            TQvShape *e = ziel.Elemente.At(i);
            // Each element has to lie completely within the label, whose size comes from the table
            // of cases above.
            EXPECT_GE(e->Links().mm(), 0);
            EXPECT_GE(e->Oben().mm(), 0);
            EXPECT_LE(e->Rechts().mm(), f.breite);
            EXPECT_LE(e->Unten().mm(), f.hoehe);
            if (auto *p = dynamic_cast<TQvPlatzhalter *>(e)) {
                // A set, so neither the order of the elements nor a field used twice matters for
                // the comparison.
                felder.insert(p->phFeldIndex);
                captions << p->Getcaption();
            } else if (auto *t = dynamic_cast<TQvLabel *>(e)) {
                captions << t->Getcaption();
            }
        }
        // Call, date, time on, report sent, frequency and mode of the standard numbering;
        // the sample view fills them with sample values.
        EXPECT_EQ(felder, (std::set<int32_t>{1, 2, 3, 5, 9, 11}));
        EXPECT_TRUE(captions.contains(QStringLiteral("To Radio")));
        EXPECT_TRUE(captions.contains(QStringLiteral("XX9ABC")));
        EXPECT_TRUE(captions.contains(QStringLiteral("599")));
        EXPECT_TRUE(captions.contains(QStringLiteral("CW")));
    }

    // The tree lists them in their groups with their sizes.
    QStringList ts;
    // Groups are marked with "G;" and templates with "N;". The name is filled up to 20 characters
    // and set off by a blank from the size, which is written with a decimal comma: the 16
    // characters of "QSL-Karte 140x90" are followed by 5 blanks.
    TLabelEtikettenEingFkt().ErstelleListeVorlagen(ts, false);
    EXPECT_TRUE(ts.contains(QStringLiteral("G;Karte")));
    EXPECT_TRUE(ts.contains(QStringLiteral("G;Etikette")));
    EXPECT_TRUE(ts.contains(QStringLiteral("G;EMail")));
    EXPECT_TRUE(ts.contains(QStringLiteral("N;QSL-Karte 140x90     BxH (mm): 140,0 x 90,0")));
}

TEST_F(VorlagenTest, UserTemplatesAreNeverJoinedByStarterTemplates)
{
    // Stored under the same project kind as the starter templates, so it lands in the table that
    // is tested for being empty.
    auto eigene =
        neuesLabel(QStringLiteral("Eigene"), QStringLiteral("Meine"), eProjectLabelVorlage);
    EXPECT_EQ(ErstelleStartvorlagenWennLeer(*vorlagen), 0);
    EXPECT_FALSE(vorlagen->FindeGruppeName(kKarte, kQSLKarte, 0));
    EXPECT_TRUE(vorlagen->FindeGruppeName(QStringLiteral("Eigene"), QStringLiteral("Meine"), 0));
}

TEST_F(VorlagenTest, StarterCardBecomesAStandardLogbookDesign)
{
    // Without this logbook there would be no other numbering for the placeholders to be translated
    // to.
    standardLogbuch();
    ASSERT_EQ(ErstelleStartvorlagen(*vorlagen), 3);
    ASSERT_TRUE(vorlagen->FindeGruppeName(kKarte, kQSLKarte, 0));
    TQvLabelPanel blatt;
    blatt.dpix = 10;
    LabelBlattFkt().LoadVorlage(blatt, false, nullptr, *vorlagen);
    // Stores the adapted template under the fixed key TEMP / 0000000000 and leaves the translated
    // field numbers in blatt. Taken field by field, 1, 2, 3, 5, 9, 11 of the standard numbering
    // become 2, 1, 28, 30, 18, 16.
    const QString key = oLabelFkt->ErstelleTempVorlage(label.get(), *vorlagen, blatt, false);
    ASSERT_EQ(key, VorlageKey(QStringLiteral("TEMP"), QStringLiteral("0000000000")));
    std::set<int32_t> felder;
    for (int32_t i = 0; i < blatt.Elemente.Count(); ++i)
        if (auto *p = dynamic_cast<TQvPlatzhalter *>(blatt.Elemente.At(i)))
            felder.insert(p->phFeldIndex);
    // Call 2, date 1, time 28, report 30, frequency 18, mode 16 of the family's logbook.
    EXPECT_EQ(felder, (std::set<int32_t>{1, 2, 16, 18, 28, 30}));
}

TEST_F(VorlagenTest, OpenedForCardsTheGroupIsOpenButNothingChosen)
{
    ASSERT_EQ(ErstelleStartvorlagen(*vorlagen), 3);
    QString key = QStringLiteral("alt");
    // Set at the end of the callback. A failed ASSERT in there only leaves the lambda, and a
    // dialog that never opened would not run it at all; this flag makes both visible.
    bool geprueft = false;
    {
        qdtest::ModalAnswer a(antwort([&](TLabelVorlagenEingFormVX4 &f) {
            QTreeWidgetItem *karte = gruppe(f, kKarte);
            ASSERT_NE(karte, nullptr);
            // The group node is current, yet group and name stay empty: opening at a group is a
            // convenience and not a choice.
            EXPECT_EQ(f.eMarken->currentItem(), karte);
            EXPECT_TRUE(karte->isExpanded());
            EXPECT_TRUE(f.AktGruppe.isEmpty());
            EXPECT_TRUE(f.AktName.isEmpty());
            EXPECT_FALSE(f.btnUebernehmenvx4->isEnabled());
            EXPECT_FALSE(f.btnV->isEnabled());
            EXPECT_FALSE(f.btnBsp->isVisibleTo(&f));
            EXPECT_FALSE(f.LabelUntergrund->isVisibleTo(&f));
            EXPECT_TRUE(f.lHinweis->isVisibleTo(&f));

            // "Übernehmen" on a group keeps the dialog open.
            f.eMarken->setCurrentItem(gruppe(f, QStringLiteral("EMail")));
            f.btnUebernehmenvx4->click();
            EXPECT_EQ(f.ModalResult(), 0);

            waehle(f, kKarte, kQSLKarte);
            EXPECT_EQ(f.AktGruppe, kKarte);
            // The name keeps its trailing blanks, the key is the same as from the bare name.
            EXPECT_EQ(f.AktName, kQSLKarte.leftJustified(20, QLatin1Char(' ')));
            EXPECT_TRUE(f.btnUebernehmenvx4->isEnabled());
            EXPECT_TRUE(f.LabelUntergrund->isVisibleTo(&f));
            // No QSO table: no sample view.
            EXPECT_FALSE(f.btnBsp->isVisibleTo(&f));
            // The preview shows the template at 140 : 90.
            ASSERT_TRUE(f.LabelBlatt->isVisibleTo(&f));
            EXPECT_GT(f.LabelBlatt->Panel().Elemente.Count(), 10);
            // Width and height are whole pixels, so the ratio of 140 / 90, about 1.556, can only
            // be met approximately.
            EXPECT_NEAR(double(f.LabelBlatt->width()) / f.LabelBlatt->height(), 140.0 / 90, 0.03);
            EXPECT_LE(f.LabelBlatt->width(), f.LabelUntergrund->width());
            speichereBild(f, "vorlagen_karte.png");
            geprueft = true;
            f.btnUebernehmenvx4->click();
        }));
        EXPECT_TRUE(
            oLabelFkt->HoleVorlageGruppeName(nullptr, key, label.get(), true, false, false));
        EXPECT_FALSE(a.leftOpen);
    }
    EXPECT_TRUE(geprueft);
    EXPECT_EQ(key, VorlageKey(kKarte, kQSLKarte));

    // Cancelled: the key stays.
    QString unveraendert = QStringLiteral("alt");
    // The first answer has ended with its block, so this one alone deals with the second dialog.
    qdtest::ModalAnswer abbruch(
        antwort([](TLabelVorlagenEingFormVX4 &f) { f.btnabbruchvx4->click(); }));
    EXPECT_FALSE(
        oLabelFkt->HoleVorlageGruppeName(nullptr, unveraendert, label.get(), false, true, false));
    EXPECT_EQ(unveraendert, QStringLiteral("alt"));
}

TEST_F(VorlagenTest, AnEmptyTableGivesAnEmptyTreeAndNoChoice)
{
    QString key;
    qdtest::ModalAnswer a(antwort([](TLabelVorlagenEingFormVX4 &f) {
        EXPECT_EQ(f.eMarken->topLevelItemCount(), 0);
        EXPECT_FALSE(f.btnUebernehmenvx4->isEnabled());
        // The click on the disabled button must have no effect, so the dialog has to be ended by
        // the cancel button below.
        f.btnUebernehmenvx4->click();
        EXPECT_EQ(f.ModalResult(), 0);
        f.btnabbruchvx4->click();
    }));
    EXPECT_FALSE(oLabelFkt->HoleVorlageGruppeName(nullptr, key, label.get(), true, false, false));
    EXPECT_EQ(a.calls, 1);
    EXPECT_TRUE(key.isEmpty());
}

TEST_F(VorlagenTest, BrowsingOffersNoChoiceAndNoSampleView)
{
    ASSERT_EQ(ErstelleStartvorlagen(*vorlagen), 3);
    bool geprueft = false;
    qdtest::ModalAnswer a(antwort([&](TLabelVorlagenEingFormVX4 &f) {
        EXPECT_EQ(f.eMarken->currentItem(), nullptr);
        EXPECT_FALSE(f.btnUebernehmenvx4->isVisibleTo(&f));
        EXPECT_FALSE(f.lHinweis->isVisibleTo(&f));
        EXPECT_EQ(f.btnabbruchvx4->text(), QStringLiteral("&Schließen"));
        // Browsing still draws the preview of a selected template; only the means of taking it are
        // missing.
        waehle(f, QStringLiteral("Etikette"), QString::fromLatin1(kVorlageEtikett3x8));
        EXPECT_TRUE(f.LabelBlatt->isVisibleTo(&f));
        EXPECT_FALSE(f.btnBsp->isVisibleTo(&f));
        // A double click only selects.
        QTreeWidgetItem *it = f.eMarken->currentItem();
        // The same signal takes the template when the picker was opened for choosing, as the
        // designer test relies on. Here the result has to stay 0.
        emit f.eMarken->itemDoubleClicked(it, 0);
        EXPECT_EQ(f.ModalResult(), 0);
        waehle(f, QStringLiteral("EMail"), QString::fromLatin1(kVorlageEMailQSL));
        speichereBild(f, "vorlagen_email.png");
        geprueft = true;
        f.btnabbruchvx4->click();
    }));
    oLabelFkt->ZeigeVorlagen(label.get(), true, nullptr, QString());
    EXPECT_TRUE(geprueft);
    EXPECT_FALSE(a.leftOpen);
}

TEST_F(VorlagenTest, SizesShowADecimalCommaAndReadCommaOrPoint)
{
    ASSERT_EQ(ErstelleStartvorlagen(*vorlagen), 3);
    bool geprueft = false;
    qdtest::ModalAnswer a(antwort([&](TLabelVorlagenEingFormVX4 &f) {
        TLabelVorlagenEingRec R;
        R.eBreite_d = 140;
        R.eHoehe_d = 90.5;
        // The half shows that the decimal is kept, and the whole number beside it that one decimal
        // place is written even when it is zero.
        f.DatenInForm(R);
        EXPECT_EQ(f.ebreite->text(), QStringLiteral("140,0"));
        EXPECT_EQ(f.ehoehe->text(), QStringLiteral("90,5"));
        // Blanks around the number are ignored, and text that is no number reads as 0 instead of
        // keeping the earlier value.
        const struct
        {
            const char *text;
            double wert;
        } faelle[] = {{"62,5", 62.5}, {"62.5", 62.5}, {" 99 ", 99}, {"abc", 0}};
        for (const auto &fall : faelle) {
            f.ebreite->setText(QString::fromLatin1(fall.text));
            f.DatenAusForm(R);
            EXPECT_DOUBLE_EQ(R.eBreite_d, fall.wert) << fall.text;
        }
        geprueft = true;
        f.btnabbruchvx4->click();
    }));
    oLabelFkt->ZeigeVorlagen(label.get(), true, nullptr, QString());
    EXPECT_TRUE(geprueft);
}

TEST_F(VorlagenTest, EnlargingHidesTheListAndReducingRedrawsSmaller)
{
    ASSERT_EQ(ErstelleStartvorlagen(*vorlagen), 3);
    QString key;
    qdtest::ModalAnswer a(antwort([&](TLabelVorlagenEingFormVX4 &f) {
        waehle(f, kKarte, kQSLKarte);
        // Remembered so that the way back can be checked exactly: after enlarging and reducing,
        // the preview must have this very width again and not merely a similar one.
        const int klein = f.LabelBlatt->width();
        f.btnV->click();
        EXPECT_TRUE(f.MaxMode);
        EXPECT_FALSE(f.panelliste->isVisibleTo(&f));
        EXPECT_FALSE(f.lHinweis->isVisibleTo(&f));
        EXPECT_EQ(f.btnV->text(), QStringLiteral("Verkleinern"));
        const int gross = f.LabelBlatt->width();
        EXPECT_GT(gross, klein);
        // The enlarged sheet is drawn again with its elements, not just stretched as an empty
        // area.
        EXPECT_GT(f.LabelBlatt->Panel().Elemente.Count(), 10);
        f.btnV->click();
        EXPECT_TRUE(f.panelliste->isVisibleTo(&f));
        EXPECT_TRUE(f.lHinweis->isVisibleTo(&f));
        EXPECT_EQ(f.btnV->text(), QStringLiteral("Vergrößern"));
        EXPECT_EQ(f.LabelBlatt->width(), klein);
        f.btnabbruchvx4->click();
    }));
    EXPECT_FALSE(oLabelFkt->HoleVorlageGruppeName(nullptr, key, label.get(), true, false, false));
}

TEST_F(VorlagenTest, DesignerGetsAnAdaptedCopyWithoutSampleValues)
{
    standardLogbuch();
    ASSERT_EQ(ErstelleStartvorlagen(*vorlagen), 3);
    // With a QSO table the picker offers the sample view; the card test above, which has none,
    // expects the button to be hidden.
    auto qso = std::make_unique<TdbQSO>(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);

    installiereDienste();
    TQvBlatt blatt;
    blatt.dbLabel = label.get();
    // One element is already in the design. The template must be added to it and not replace it,
    // hence the count of anzahl + 1 at the end.
    neu<TqvRect>(blatt, 0, 0, 5, 5);
    int anzahl = 0;
    qdtest::ModalAnswer a(antwort([&](TLabelVorlagenEingFormVX4 &f) {
        waehle(f, kKarte, kQSLKarte);
        // Counted before switching to the sample view, which may change the texts but not the
        // number of elements.
        anzahl = f.LabelBlatt->Panel().Elemente.Count();
        ASSERT_TRUE(f.btnBsp->isVisibleTo(&f));
        f.btnBsp->click();
        QStringList captions;
        for (int32_t i = 0; i < f.LabelBlatt->Panel().Elemente.Count(); ++i)
            if (auto *p = dynamic_cast<TQvPlatzhalter *>(f.LabelBlatt->Panel().Elemente.At(i)))
                captions << p->Getcaption();
        EXPECT_TRUE(captions.contains(QStringLiteral("XX9ABC")));
        EXPECT_EQ(f.LabelBlatt->Panel().Elemente.Count(), anzahl);
        speichereBild(f, "vorlagen_beispiel.png");
        // Taken while the sample view is on. This is the case in which sample values could slip
        // into the design, and the captions checked after GetVorlage show that they do not.
        emit f.eMarken->itemDoubleClicked(f.eMarken->currentItem(), 0);
    }));
    LabelBlattFkt().GetVorlage(blatt, qso.get());
    EXPECT_EQ(a.calls, 2); // the picker and the size question
    ASSERT_EQ(blatt.Elemente.Count(), anzahl + 1);
    std::set<int32_t> felder;
    for (int32_t i = 0; i < blatt.Elemente.Count(); ++i)
        if (auto *p = dynamic_cast<TQvPlatzhalter *>(blatt.Elemente.At(i))) {
            // The numbers are those of the label's logbook, so the design received the translated
            // copy and not the stored starter template.
            felder.insert(p->phFeldIndex);
            EXPECT_NE(p->Getcaption(), QStringLiteral("XX9ABC"));
        }
    EXPECT_EQ(felder, (std::set<int32_t>{1, 2, 16, 18, 28, 30}));
    // The temporary copy is gone again.
    EXPECT_FALSE(
        vorlagen->FindeGruppeName(QStringLiteral("TEMP"), QStringLiteral("0000000000"), 0));
}

// The template screen on a disk that can fail (in place before the tables open); every
// message the user sees is counted.
class VorlagenPlatte : public VorlagenTest
{
protected:
    void SetUp() override
    {
        VorlagenTest::SetUp();
        auto v =
            neuesLabel(QStringLiteral("Eigene"), QStringLiteral("Gross"), eProjectLabelVorlage);
        v->setvbreite(140);
        v->setvhoehe(90);
        // 500 labels with 200 characters each carry 100000 characters of caption alone, enough to
        // spread the template over several table rows. The left edge runs from 0 to 99 and the
        // right one up to 104, which stays within the width of 140.
        for (int i = 0; i < 500; ++i) {
            auto *t = neu<TQvLabel>(panel, i % 100, 1, i % 100 + 5, 6);
            t->Setcaption(QString(200, QLatin1Char('v')));
        }
        ASSERT_TRUE(LabelBlattFkt().SaveLabel(panel, *v));
        panel.Elemente.Clear();
        // A template in a single row could not be deleted halfway, and the test would lose its
        // point. The full row count is kept as the measure for "whole".
        ASSERT_GE(zeilenVon(QStringLiteral("Gross")), 2);
        alleZeilen = zeilenVon(QStringLiteral("Gross"));
        // The call returns the handler installed before, which TearDown puts back. The new one
        // captures this fixture and must not outlive it.
        alteAnzeige = qdbase::setzeMeldungAnzeige([this](qdbase::MeldungArt, const QString &t) {
            boxen << t;
            return false;
        });
    }
    void TearDown() override
    {
        // The disk has to work again before the base fixtures close their tables, or the simulated
        // error would hit the teardown as well.
        platte.voll = false;
        qdbase::setzeMeldungAnzeige(alteAnzeige);
        VorlagenTest::TearDown();
    }
    static int zeilenVon(const QString &n)
    {
        // Reads the rows from the table with an object of its own, independent of what the dialog
        // still holds in memory.
        TdbProject v(eProjectLabelVorlage, 0, eTreiberSQLite);
        return TLabelListeFkt::AnzahlZeilen(v, QStringLiteral("Eigene"), n);
    }
    // Template management as the main window opens it; aktion gets the screen, every other
    // window shown meanwhile is a box.
    void imFenster(const std::function<void(TLabelVorlagenEingFormVX4 &)> &aktion)
    {
        qdtest::ModalAnswer a([&](TqvForm &f) {
            if (auto *p = dynamic_cast<TLabelVorlagenEingFormVX4 *>(&f)) {
                aktion(*p);
                // The failure is limited to the action itself: closing the dialog and everything
                // after it run on a working disk.
                platte.voll = false;
                f.setModalResult(mrCancel);
                return;
            }
            // Any window other than the picker counts as a message to the user. Its texts are
            // collected for pruefeEineBox, and it is answered with no.
            boxen << qdtest::beschriftungen(f);
            f.setModalResult(mrNo);
        });
        oLabelFkt->ZeigeVorlagen(label.get(), true, nullptr, QString());
    }
    void pruefeEineBox(const qdtest::PlattenFall &fall)
    {
        // Messages reach the user by several ways, gathered here in two lists. Exactly one in
        // total is allowed, so neither silence nor a second box for the same failure passes.
        const QStringList alle = boxen + meldungen;
        ASSERT_EQ(alle.size(), 1) << qPrintable(alle.join('\n'));
        // The cause has to stand in the message in its bracketed form, while the texts of the
        // database engine must not show through in any spelling of upper and lower case.
        EXPECT_TRUE(alle[0].contains(qdtest::inKlammern(fall.grund))) << qPrintable(alle[0]);
        for (const char *e : qdtest::kEngineTexte)
            EXPECT_FALSE(alle[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                << qPrintable(alle[0]);
    }

    // As a member it is constructed before SetUp runs, and so it is in place before the first
    // table is opened.
    qdtest::VollePlatte platte;
    int alleZeilen = 0;
    QStringList boxen;
    qdbase::MeldungAnzeige alteAnzeige;
    // Redirects the error dialog into boxen for the life of the fixture. It is declared after
    // boxen and therefore destroyed first, so the lambda does not meet a list that is already
    // gone.
    qdbase::Seam<void(const QString &)>::Scoped fehlerSeam{
        qdbase::dialogDienste().fehler, [this](const QString &t) { boxen << t; }};
};

// "Löschen" on a failing disk: the template stays whole and one message names the cause.
TEST_F(VorlagenPlatte, DeletingATemplateOnAFailingDiskIsOneMessage)
{
    for (const qdtest::PlattenFall &fall : qdtest::kPlattenFaelle) {
        SCOPED_TRACE(fall.name);
        // One fixture instance serves all the cases, so messages of the previous case have to be
        // removed before counting again.
        boxen.clear();
        meldungen.clear();
        imFenster([&](TLabelVorlagenEingFormVX4 &f) {
            waehle(f, QStringLiteral("Eigene"), QStringLiteral("Gross"));
            // The failure is described first and switched on last, and only after the template was
            // selected: drawing its preview needs a disk that still works.
            platte.stelle = fall.stelle;
            platte.fehler = fall.code;
            platte.voll = true;
            f.btnLoeschenVx4->click();
        });
        // The ASSERTs in pruefeEineBox only leave that function; the macro passes a failure on and
        // stops the test.
        ASSERT_NO_FATAL_FAILURE(pruefeEineBox(fall));
        // A deletion that broke off halfway would leave fewer rows. An unchanged count also means
        // that the next case finds the complete template again.
        EXPECT_EQ(zeilenVon(QStringLiteral("Gross")), alleZeilen);
    }
}

} // namespace

} // namespace vorlagen_test
