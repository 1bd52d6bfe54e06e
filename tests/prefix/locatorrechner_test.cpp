/*
 * Checks the locator calculator at three levels: the plain conversion functions, the controller
 * working on a record, and the form driven by clicks and focus events. DatenInForm carries a
 * record into the form and DatenAusForm brings it back, while a search also leaves its locator in
 * the controller's suebernahme for the caller of Execute. Wrong input raises a modal message, so
 * tests that can meet one create a Meldungen object first, which keeps the text. ErstelleForm has
 * to run before Form is used, except with Execute, which brings up the form by itself.
 */
#include "ui/MeldungsFormen.h"
#include "ui/LocatorRechner.h"
#include "ui/LocatorRechnerForm.h"
#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace locatorrechner_test {

using qdtest::ModalAnswer;

namespace {

// Records the messages shown while it lives; the calculator form itself is left to `dialog`.
struct Meldungen
{
    // The callback gets the calculator form when Execute shows it; without one the form is passed
    // over. The handler captures this, so an instance must not be copied or moved.
    explicit Meldungen(std::function<void(TToolsKalklocForm &)> dialog = {})
        : antwort([this, dialog](TqvForm &f) {
              if (auto *d = qobject_cast<TToolsKalklocForm *>(&f)) {
                  if (dialog)
                      dialog(*d);
                  // Returning here keeps the calculator itself out of texte, so the form under
                  // test does not raise the message count.
                  return;
              }
              auto *m = qobject_cast<MessageDialogForm *>(&f);
              // A message becomes "title|Label1|Label2". A form of another type is recorded by its
              // class name, so an unexpected dialog still shows up in the count.
              texte << (m ? m->windowTitle() + QLatin1Char('|') + m->Label1->text() +
                                QLatin1Char('|') + m->Label2->text()
                          : QString::fromLatin1(f.metaObject()->className()));
              // Appended in step with texte: klassen[i] is the class of the form behind texte[i].
              klassen << QString::fromLatin1(f.metaObject()->className());
          })
    {
    }
    QStringList texte, klassen;
    // Declared after the lists on purpose of order: members are built in this sequence and
    // destroyed in reverse, so the lists exist whenever the handler writes to them.
    ModalAnswer antwort;
};

const QString kEntfernungsFehler =
    QStringLiteral("Ungültige Eingabe: Entfernung kann nicht berechnet werden.");
const QString kKoordinatenFehler =
    QStringLiteral("Ungültige Eingabe: Koordinaten können nicht ermittelt werden");

// Searches for a part of an entry, because the entries in texte also carry the title and the other
// label. An empty list gives false.
bool zeigt(const QStringList &texte, const QString &teil)
{
    for (const QString &t : texte)
        if (t.contains(teil))
            return true;
    return false;
}

} // namespace

// Positions in the three notations against locators that can be worked out by hand. Zero in every
// number gives an empty locator, whichever of the tried directions goes with it.
TEST(LocatorRechner, LocatorFromCoordinates)
{
    const TToolKalkLocFkt &f = oToolKalkLocFkt();
    const QChar N = QLatin1Char('N'), S = QLatin1Char('S'), O = QLatin1Char('O'),
                W = QLatin1Char('W');
    // Longitude 13.375 plus 180 is 193.375: 9 fields of 20 degrees give J, 6 squares of 2 degrees
    // give 6, and the remaining 82.5 minutes hold 16 steps of 5, which is Q. Latitude 52.5208 plus
    // 90 is 142.5208: 14 tens give O, then 2, and 31.25 minutes hold 12 steps of 2.5, which is M.
    EXPECT_EQ(f.GetLocFromGMS(52, 31, 15, N, 13, 22, 30, O), QStringLiteral("JO62QM"));
    EXPECT_EQ(f.GetLocFromGMS(0, 0, 0, S, 0, 0, 0, O), QString());
    // One second of latitude is enough to leave the empty case.
    EXPECT_EQ(f.GetLocFromGMS(0, 0, 1, N, 0, 0, 0, W), QStringLiteral("JJ00AA"));
    EXPECT_EQ(f.GetLocFromGM(52, 31.25, N, 13, 22.5, O), QStringLiteral("JO62QM"));
    EXPECT_EQ(f.GetLocFromGM(41, 43.75, N, 72, 42.5, W), QStringLiteral("FN31PR"));
    EXPECT_EQ(f.GetLocFromGM(0, 0.0, S, 0, 0.0, W), QString());
    // Half a minute south of the equator lies 59.5 minutes above 1 degree south. That is 23 steps
    // of 2.5, hence X, in square 9 of field row I.
    EXPECT_EQ(f.GetLocFromGM(0, 0.5, S, 0, 0.0, W), QStringLiteral("JI09AX"));
    EXPECT_EQ(f.GetLocFromG(52.5208, N, 13.375, O), QStringLiteral("JO62QM"));
    EXPECT_EQ(f.GetLocFromG(34.8958, S, 56.2083, W), QStringLiteral("GF15VC"));
    // Negative degrees turn the direction round.
    EXPECT_EQ(f.GetLocFromG(-34.8958, N, -56.2083, O), QStringLiteral("GF15VC"));
    EXPECT_EQ(f.GetLocFromG(0.0, N, 0.0, O), QString());
}

// The way back from a locator, with the outcome of good, blank and bad input. The variables are
// reused from call to call, so each check also depends on what the call before left in them.
TEST(LocatorRechner, CoordinatesOfALocator)
{
    const TToolKalkLocFkt &f = oToolKalkLocFkt();
    int32_t bg = 0, bm = 0, bs = 0, lg = 0, lm = 0, ls = 0;
    QChar br, lr;
    // A locator names an area and the result is its middle: VC spans 34°52.5' to 34°55' south and
    // 56°10' to 56°15' west, which gives 34°53'45" and 56°12'30".
    ASSERT_TRUE(f.GetKoordinatenGMS(QStringLiteral("GF15VC"), bg, bm, bs, lg, lm, ls, br, lr));
    EXPECT_EQ(QList<int32_t>({bg, bm, bs, lg, lm, ls}), QList<int32_t>({34, 53, 45, 56, 12, 30}));
    EXPECT_EQ(br, QLatin1Char('S'));
    EXPECT_EQ(lr, QLatin1Char('W'));

    // Empty: true and nothing touched; bad: false, zeros and blanks.
    ASSERT_TRUE(f.GetKoordinatenGMS(QStringLiteral("  "), bg, bm, bs, lg, lm, ls, br, lr));
    // Still the values of GF15VC. A caller cannot tell from the return value alone whether blank
    // input set anything.
    EXPECT_EQ(bg, 34);
    EXPECT_EQ(lr, QLatin1Char('W'));
    // The variables hold 34, 53, 45 and so on at this point, so the zeros afterwards show that the
    // failing call wrote them.
    EXPECT_FALSE(f.GetKoordinatenGMS(QStringLiteral("XX"), bg, bm, bs, lg, lm, ls, br, lr));
    EXPECT_EQ(QList<int32_t>({bg, bm, bs, lg, lm, ls}), QList<int32_t>({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(br, QLatin1Char(' '));
    EXPECT_EQ(lr, QLatin1Char(' '));

    double bmd = 0, lmd = 0;
    ASSERT_TRUE(f.GetKoordinatenGM(QStringLiteral("FN31PR"), bg, bmd, lg, lmd, br, lr));
    EXPECT_EQ(bg, 41);
    // The fraction takes the place of the seconds: 43.75 minutes are 43 minutes 45 seconds.
    EXPECT_DOUBLE_EQ(bmd, 43.75);
    EXPECT_EQ(lg, 72);
    EXPECT_DOUBLE_EQ(lmd, 42.5);
    EXPECT_EQ(lr, QLatin1Char('W'));

    double bgd = 0, lgd = 0;
    // South and west come back in the direction characters, so the degrees here are positive.
    ASSERT_TRUE(f.GetKoordinatenG(QStringLiteral("GF15VC"), bgd, lgd, br, lr));
    EXPECT_NEAR(bgd, 34.0 + 53.75 / 60, 1e-9);
    EXPECT_NEAR(lgd, 56.0 + 12.5 / 60, 1e-9);
    EXPECT_EQ(br, QLatin1Char('S'));
    // The last pair of letters runs from A to X, 24 steps each way, so Z is refused.
    EXPECT_FALSE(f.GetKoordinatenG(QStringLiteral("JO62QZ"), bgd, lgd, br, lr));
    EXPECT_EQ(bgd + lgd, 0.0);
}

// BerechneEntfernung reads the two locators of the record and writes distance and bearing back as
// display text, without a form.
TEST(LocatorRechner, DistanceTextsUseTheDecimalComma)
{
    auto c = TToolsKalklocCtrl::InitDirekt(nullptr);
    // Has to exist before the wrong input further down, which raises a modal message.
    Meldungen m;
    TToolsKalklocCtrlRec r;
    r.eLoc1_s = QStringLiteral("JO62QM");
    // Lower case on purpose: the locator must be accepted in either case.
    r.eLoc2_s = QStringLiteral("fn31pr");
    c->BerechneEntfernung(r);
    EXPECT_TRUE(m.texte.isEmpty());
    // Leading blanks are allowed as padding; decimals are not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ *\\d+$")).match(r.lQRB_s).hasMatch())
        << qPrintable(r.lQRB_s);
    EXPECT_NEAR(r.lQRB_s.trimmed().toInt(), 6222, 1);
    const QRegularExpressionMatch b =
        QRegularExpression(QStringLiteral("^ *(\\d{1,3}),(\\d\\d)$")).match(r.lBeam_s);
    ASSERT_TRUE(b.hasMatch()) << qPrintable(r.lBeam_s);
    // The first group is the part before the comma, so the bearing is compared in whole degrees
    // with a tolerance of 1.
    EXPECT_NEAR(b.captured(1).toInt(), 296, 1);

    // A letter beyond X and an empty locator both count as errors here, whereas Koordinaten1 lets
    // blank input pass in silence.
    for (const QString &falsch : {QStringLiteral("JO62QY"), QString()}) {
        r.eLoc2_s = falsch;
        c->BerechneEntfernung(r);
        // r still held the distance of the good pair, so "0" and "0,00" show that a failure
        // overwrites the old result.
        EXPECT_EQ(r.lQRB_s.trimmed(), QStringLiteral("0"));
        EXPECT_EQ(r.lBeam_s.trimmed(), QStringLiteral("0,00"));
    }
    EXPECT_EQ(m.texte.size(), 2);
    EXPECT_TRUE(zeigt(m.texte, kEntfernungsFehler)) << qPrintable(m.texte.join('\n'));
}

// One locator goes through degrees with minutes and seconds, degrees with decimal minutes, and
// decimal degrees. Each of the three calls reads its own input field and fills its own group of
// texts.
TEST(LocatorRechner, CoordinateTextsOfTheThreeNotations)
{
    auto c = TToolsKalklocCtrl::InitDirekt(nullptr);
    Meldungen m;
    TToolsKalklocCtrlRec r;
    r.eKLoc1_s = r.eKLoc2_s = r.eKLoc3_s = QStringLiteral("JO62QM");
    c->Koordinaten1(r);
    c->Koordinaten2(r);
    c->Koordinaten3(r);
    EXPECT_EQ(QStringList({r.lKBgrad1_s, r.lKBmin1_s, r.lKBsec1_s, r.lbricht1_s}),
              QStringList({"52 grd", "31 min", "15 sec", "Nord"}));
    EXPECT_EQ(QStringList({r.lKLgrad1_s, r.lKLmin1_s, r.lKLsec1_s, r.llricht1_s}),
              QStringList({"13 grd", "22 min", "30 sec", "Ost"}));
    EXPECT_EQ(r.lKBgrad2_s, QStringLiteral("52 grd"));
    // 15 seconds are a quarter of a minute, hence 31,250 with three decimals.
    EXPECT_EQ(r.lKBmin2_s.trimmed(), QStringLiteral("31,250 min"));
    EXPECT_EQ(r.lKLmin2_s.trimmed(), QStringLiteral("22,500 min"));
    // 52 + 31.25 / 60 is 52.52083, rounded to 52,521.
    EXPECT_EQ(r.lKBgrad3_s.trimmed(), QStringLiteral("52,521 grd"));
    EXPECT_EQ(r.lKLgrad3_s.trimmed(), QStringLiteral("13,375 grd"));
    EXPECT_EQ(r.llricht3_s, QStringLiteral("Ost"));
    EXPECT_EQ(r.loc1_s, QStringLiteral("JO62QM"));
    EXPECT_TRUE(m.texte.isEmpty());

    r.eKLoc1_s = QStringLiteral("GF15VC");
    c->Koordinaten1(r);
    EXPECT_EQ(r.lbricht1_s, QStringLiteral("Süd"));
    EXPECT_EQ(r.llricht1_s, QStringLiteral("West"));
    EXPECT_EQ(r.lKLgrad1_s, QStringLiteral("56 grd"));

    // Empty input: nothing changes, no message. Bad input: the error, nothing changes.
    const TToolsKalklocCtrlRec vorher = r;
    r.eKLoc1_s = QStringLiteral(" ");
    c->Koordinaten1(r);
    EXPECT_TRUE(m.texte.isEmpty());
    r.eKLoc1_s = r.eKLoc2_s = r.eKLoc3_s = QStringLiteral("ZZ");
    c->Koordinaten1(r);
    c->Koordinaten2(r);
    c->Koordinaten3(r);
    // One message for each of the three calls.
    EXPECT_EQ(m.texte.size(), 3);
    EXPECT_TRUE(zeigt(m.texte, kKoordinatenFehler));
    // vorher holds the GF15VC texts in the first group and the JO62QM texts in the other two, so a
    // group that was cleared on failure would differ.
    EXPECT_EQ(r.lKBgrad1_s, vorher.lKBgrad1_s);
    EXPECT_EQ(r.lbricht1_s, vorher.lbricht1_s);
    EXPECT_EQ(r.lKBmin2_s, vorher.lKBmin2_s);
    EXPECT_EQ(r.lKLgrad3_s, vorher.lKLgrad3_s);
}

// A search stores its locator twice: in the record for display and in suebernahme for taking over.
// The calls run in sequence on one controller, because the point is what each leaves in
// suebernahme.
TEST(LocatorRechner, LocatorSearchKeepsTheLastLocatorFound)
{
    auto c = TToolsKalklocCtrl::InitDirekt(nullptr);
    TToolsKalklocCtrlRec r;
    // The latitude direction keeps its default, which the expected result shows to be north.
    r.esbgrad1_i = 52, r.esbmin1_i = 31, r.esbsec1_i = 15;
    r.eslgrad1_i = 13, r.eslmin1_i = 22, r.eslsec1_i = 30;
    r.eSLRicht1_i = 1; // Ost
    c->GetLoc1(r);
    EXPECT_EQ(r.lsloc1_s, QStringLiteral("JO62QM"));
    EXPECT_EQ(c->suebernahme, QStringLiteral("JO62QM"));
    r.esbgrad2_i = 34, r.esbmin2_d = 53.75, r.eSBRicht2_i = 1; // Süd
    r.eslgrad2_i = 56, r.eslmin2_d = 12.5, r.eSLRicht2_i = 0;  // West
    c->GetLoc2(r);
    EXPECT_EQ(r.lsloc2_s, QStringLiteral("GF15VC"));
    // Neither direction of the third group is set; FN31PR comes out because the defaults stand for
    // north and west.
    r.esbgrad3_d = 41.729, r.eslgrad3_d = 72.708;
    c->GetLoc3(r);
    EXPECT_EQ(r.lsloc3_s, QStringLiteral("FN31PR"));
    EXPECT_EQ(c->suebernahme, QStringLiteral("FN31PR"));
    // A later coordinate calculation leaves it.
    r.eKLoc1_s = QStringLiteral("JO62QM");
    c->Koordinaten1(r);
    EXPECT_EQ(c->suebernahme, QStringLiteral("FN31PR"));
    // All numbers 0: empty.
    TToolsKalklocCtrlRec leer;
    // suebernahme still holds FN31PR here, so finding it empty at the end shows that a search
    // without a position clears it.
    c->GetLoc1(leer);
    c->GetLoc2(leer);
    c->GetLoc3(leer);
    EXPECT_EQ(leer.lsloc1_s + leer.lsloc2_s + leer.lsloc3_s, QString());
    EXPECT_EQ(c->suebernahme, QString());
}

// isVisibleTo tells whether a widget would be visible if the form were shown, so the test needs no
// window on the screen.
TEST(LocatorRechner, NotationBoxShowsOneGroupPair)
{
    auto c = TToolsKalklocCtrl::InitDirekt(nullptr);
    c->ErstelleForm();
    TToolsKalklocForm &f = *c->Form;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Locatorberechnungen"));
    EXPECT_EQ(f.eGradauswahl->currentIndex(), 0);
    const QList<QGroupBox *> koord = {f.Koordinaten1, f.Koordinaten2, f.Koordinaten3};
    const QList<QGroupBox *> suchen = {f.Suchen1, f.Suchen2, f.Suchen3};
    // Index 0 is already current, so the first pass checks the state the form is built in. The
    // last 0 checks the way back from the third pair.
    for (int index : {0, 1, 2, 0}) {
        f.eGradauswahl->setCurrentIndex(index);
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(koord[n]->isVisibleTo(&f), n == index) << index << n;
            EXPECT_EQ(suchen[n]->isVisibleTo(&f), n == index) << index << n;
        }
    }
    // A QComboBox reports -1 when nothing is selected; the first pair is shown then, not an empty
    // form.
    f.ZeigeGradauswahl(-1);
    EXPECT_TRUE(f.Koordinaten1->isVisibleTo(&f));
    EXPECT_FALSE(f.Koordinaten3->isVisibleTo(&f));
    EXPECT_TRUE(f.btnuebernahme->isVisibleTo(&f));
    // No search has found a locator yet, so there is nothing to take over.
    EXPECT_FALSE(f.btnuebernahme->isEnabled());
}

// Text goes into the edits, a click sends it through the controller, and the labels show the
// result, with the comma as decimal sign in both directions.
TEST(LocatorRechner, FormCalculatesWithTheDecimalComma)
{
    // Here c is a record and ctrl the controller; in the tests above c is the controller.
    auto c = TToolsKalklocCtrlRec{};
    auto ctrl = TToolsKalklocCtrl::InitDirekt(nullptr);
    ctrl->ErstelleForm();
    TToolsKalklocForm &f = *ctrl->Form;
    f.DatenInForm(c);
    Meldungen m;
    f.eLoc1->setText(QStringLiteral("JO62QM"));
    f.eLoc2->setText(QStringLiteral("FN31PR"));
    f.btnEntfernung->click();
    EXPECT_NEAR(f.lQRB->text().trimmed().toInt(), 6222, 1);
    EXPECT_TRUE(f.lBeam->text().contains(QLatin1Char(','))) << qPrintable(f.lBeam->text());

    f.eGradauswahl->setCurrentIndex(1);
    f.eKLoc2->setText(QStringLiteral("JO62QM"));
    f.btnKoordinaten2->click();
    EXPECT_EQ(f.lKBmin2->text().trimmed(), QStringLiteral("31,250 min"));
    EXPECT_EQ(f.lKLmin2->text().trimmed(), QStringLiteral("22,500 min"));
    EXPECT_EQ(f.lbricht2->text(), QStringLiteral("Nord"));

    // The edits show decimal values with the comma and read it back.
    c.esbmin2_d = 12.5;
    // The sign has to survive the formatting. Minutes are shown with three decimals, degrees with
    // six.
    c.esbgrad3_d = -56.25;
    // Writes the record over the controls, so the inputs for the searches below must be set after
    // it.
    f.DatenInForm(c);
    EXPECT_EQ(f.esbmin2->text(), QStringLiteral("12,500"));
    EXPECT_EQ(f.esbgrad3->text(), QStringLiteral("-56,250000"));
    f.esbgrad2->setText(QStringLiteral("34"));
    f.esbmin2->setText(QStringLiteral("53,75"));
    f.eSBRicht2->setCurrentIndex(1);
    f.eslgrad2->setText(QStringLiteral("56"));
    f.eslmin2->setText(QStringLiteral("12,5"));
    f.eSLRicht2->setCurrentIndex(0);
    // A distance and a set of coordinates have been calculated by now, and neither enables the
    // button; a found locator does.
    EXPECT_FALSE(f.btnuebernahme->isEnabled());
    f.btnSuchen2->click();
    EXPECT_EQ(f.lsloc2->text(), QStringLiteral("GF15VC"));
    EXPECT_TRUE(f.btnuebernahme->isEnabled());

    f.eGradauswahl->setCurrentIndex(2);
    f.esbgrad3->setText(QStringLiteral("52,5208"));
    f.eslgrad3->setText(QStringLiteral("13,375"));
    f.eSBRicht3->setCurrentIndex(0);
    f.eSLRicht3->setCurrentIndex(1);
    f.btnSuchen3->click();
    EXPECT_EQ(f.lsloc3->text(), QStringLiteral("JO62QM"));
    // The second search has replaced GF15VC from the first.
    EXPECT_EQ(ctrl->suebernahme, QStringLiteral("JO62QM"));
    EXPECT_TRUE(m.texte.isEmpty()) << qPrintable(m.texte.join('\n'));

    // Pictures are saved when the variable names a directory. This stands after the checks because
    // it overwrites the fields they looked at.
    if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR")) {
        f.eLoc1->setText(QStringLiteral("JO62QM"));
        f.eLoc2->setText(QStringLiteral("FN31PR"));
        f.btnEntfernung->click();
        f.eGradauswahl->setCurrentIndex(0);
        f.eKLoc1->setText(QStringLiteral("JO62QM"));
        f.btnKoordinaten1->click();
        f.esbgrad1->setText(QStringLiteral("52"));
        f.esbmin1->setText(QStringLiteral("31"));
        f.esbsec1->setText(QStringLiteral("15"));
        f.eslgrad1->setText(QStringLiteral("13"));
        f.eslmin1->setText(QStringLiteral("22"));
        f.eslsec1->setText(QStringLiteral("30"));
        f.eSLRicht1->setCurrentIndex(1);
        f.btnSuchen1->click();
        // The window is fitted to the pair of groups now shown before it is grabbed.
        f.adjustSize();
        f.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                      QStringLiteral("/locatorrechner.png"));
        f.eGradauswahl->setCurrentIndex(1);
        f.eKLoc2->setText(QStringLiteral("GF15VC"));
        f.btnKoordinaten2->click();
        f.adjustSize();
        f.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                      QStringLiteral("/locatorrechner2.png"));
    }
}

// Every field of the record, in one list, so that two records compare as a whole.
QStringList alleFelder(const TToolsKalklocCtrlRec &r)
{
    // A field added to the record must be added here as well, or the comparison says nothing about
    // it.
    QStringList l = {r.eLoc1_s,    r.eLoc2_s,    r.lQRB_s,     r.lBeam_s,    r.eKLoc1_s,
                     r.lKBgrad1_s, r.lKBmin1_s,  r.lKBsec1_s,  r.lKLgrad1_s, r.lKLmin1_s,
                     r.lKLsec1_s,  r.llricht1_s, r.lbricht1_s, r.eKLoc2_s,   r.lKBgrad2_s,
                     r.lKBmin2_s,  r.lKLgrad2_s, r.lKLmin2_s,  r.llricht2_s, r.lbricht2_s,
                     r.eKLoc3_s,   r.lKBgrad3_s, r.lKLgrad3_s, r.llricht3_s, r.lbricht3_s,
                     r.lsloc1_s,   r.lsloc2_s,   r.lsloc3_s,   r.loc1_s};
    for (int32_t i : {r.esbgrad1_i, r.esbmin1_i, r.esbsec1_i, r.eslgrad1_i, r.eslmin1_i,
                      r.eslsec1_i, r.eSBRicht1_i, r.eSLRicht1_i, r.esbgrad2_i, r.eslgrad2_i,
                      r.eSBRicht2_i, r.eSLRicht2_i, r.eSBRicht3_i, r.eSLRicht3_i})
        l << QString::number(i);
    // QString::number keeps six significant digits by default. The values used, such as 13.375 and
    // -56.25, need fewer, so nothing is lost.
    for (double d : {r.esbmin2_d, r.eslmin2_d, r.esbgrad3_d, r.eslgrad3_d})
        l << QString::number(d);
    return l;
}

// The tables serve twice: their pointers first fill r, then supply the expected value for the
// control found under the name beside them. Afterwards DatenAusForm fills a second record, which
// must equal the first.
TEST(LocatorRechner, FormShowsEachFieldInItsControlAndGivesItBack)
{
    // Each control by its name with the field it shows; distinct values, so that two fields
    // swapped on their way show.
    TToolsKalklocCtrlRec r;
    struct Text
    {
        const char *name;
        // Points into r: written through while filling, read as the expected text later.
        QString *feld;
        const char *wert;
    };
    const Text texte[] = {
        {"eLoc1", &r.eLoc1_s, "JO62QM"},     {"eLoc2", &r.eLoc2_s, "FN31PR"},
        {"eKLoc1", &r.eKLoc1_s, "JN58TD"},   {"eKLoc2", &r.eKLoc2_s, "IO91WM"},
        {"eKLoc3", &r.eKLoc3_s, "GF15VC"},   {"lQRB", &r.lQRB_s, "q"},
        {"lBeam", &r.lBeam_s, "b"},          {"lKBgrad1", &r.lKBgrad1_s, "1"},
        {"lKBmin1", &r.lKBmin1_s, "2"},      {"lKBsec1", &r.lKBsec1_s, "3"},
        {"lKLgrad1", &r.lKLgrad1_s, "4"},    {"lKLmin1", &r.lKLmin1_s, "5"},
        {"lKLsec1", &r.lKLsec1_s, "6"},      {"llricht1", &r.llricht1_s, "Ost"},
        {"lbricht1", &r.lbricht1_s, "Nord"}, {"lKBgrad2", &r.lKBgrad2_s, "7"},
        {"lKBmin2", &r.lKBmin2_s, "8"},      {"lKLgrad2", &r.lKLgrad2_s, "9"},
        {"lKLmin2", &r.lKLmin2_s, "10"},     {"llricht2", &r.llricht2_s, "West"},
        {"lbricht2", &r.lbricht2_s, "Süd"},  {"lKBgrad3", &r.lKBgrad3_s, "11"},
        {"lKLgrad3", &r.lKLgrad3_s, "12"},   {"llricht3", &r.llricht3_s, "W"},
        {"lbricht3", &r.lbricht3_s, "S"},    {"lsloc1", &r.lsloc1_s, "AA00AA"},
        {"lsloc2", &r.lsloc2_s, "BB11BB"},   {"lsloc3", &r.lsloc3_s, "CC22CC"},
    };
    const std::pair<const char *, int32_t *> zahlen[] = {
        {"esbgrad1", &r.esbgrad1_i}, {"esbmin1", &r.esbmin1_i},  {"esbsec1", &r.esbsec1_i},
        {"eslgrad1", &r.eslgrad1_i}, {"eslmin1", &r.eslmin1_i},  {"eslsec1", &r.eslsec1_i},
        {"esbgrad2", &r.esbgrad2_i}, {"eslgrad2", &r.eslgrad2_i}};
    const std::pair<const char *, double *> dezimal[] = {{"esbmin2", &r.esbmin2_d},
                                                         {"eslmin2", &r.eslmin2_d},
                                                         {"esbgrad3", &r.esbgrad3_d},
                                                         {"eslgrad3", &r.eslgrad3_d}};
    const std::pair<const char *, int32_t *> richtungen[] = {
        {"eSBRicht1", &r.eSBRicht1_i}, {"eSLRicht1", &r.eSLRicht1_i},
        {"eSBRicht2", &r.eSBRicht2_i}, {"eSLRicht2", &r.eSLRicht2_i},
        {"eSBRicht3", &r.eSBRicht3_i}, {"eSLRicht3", &r.eSLRicht3_i}};
    // fromUtf8 because "Süd" holds a character outside ASCII.
    for (const Text &t : texte)
        *t.feld = QString::fromUtf8(t.wert);
    // The values run from 21 to 28. They stay within 0..60 for minutes and seconds and differ from
    // the digits 1 to 12 in the texts.
    int32_t n = 20;
    for (const auto &[name, feld] : zahlen)
        *feld = ++n;
    // Matched to dezimal by position, so both must keep the same order and length. The numbers are
    // exact in binary and have at most three decimals, so showing and reading them back changes
    // nothing.
    const double dezimalWerte[] = {12.5, 7.25, -56.25, 13.375};
    for (size_t i = 0; i < std::size(dezimal); ++i)
        *dezimal[i].second = dezimalWerte[i];
    // A box has two directions, so each group gets one 1 and one 0; latitude and longitude swapped
    // within a group would then show.
    const int32_t richtungsWerte[] = {1, 0, 0, 1, 1, 0};
    for (size_t i = 0; i < std::size(richtungen); ++i)
        *richtungen[i].second = richtungsWerte[i];
    // In none of the tables above, but alleFelder contains it, so DatenAusForm has to give it back
    // too.
    r.loc1_s = QStringLiteral("DD33DD");

    auto ctrl = TToolsKalklocCtrl::InitDirekt(nullptr);
    ctrl->ErstelleForm();
    TToolsKalklocForm &f = *ctrl->Form;
    f.DatenInForm(r);
    for (const Text &t : texte) {
        // Looked up by object name, which therefore has to match the name in the table.
        auto *w = f.findChild<QWidget *>(QString::fromLatin1(t.name));
        ASSERT_NE(w, nullptr) << t.name;
        auto *label = qobject_cast<QLabel *>(w);
        auto *edit = qobject_cast<QLineEdit *>(w);
        // The comparison below falls back on edit when label is null, so one of the two casts must
        // have worked.
        ASSERT_TRUE(label || edit) << t.name;
        EXPECT_EQ(label ? label->text() : edit->text(), *t.feld) << t.name;
    }
    for (const auto &[name, feld] : zahlen) {
        auto *e = f.findChild<TqvEdit *>(QString::fromLatin1(name));
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->text().trimmed(), QString::number(*feld)) << name;
    }
    const QLocale deutsch(QLocale::German);
    for (const auto &[name, feld] : dezimal) {
        auto *e = f.findChild<TqvEdit *>(QString::fromLatin1(name));
        ASSERT_NE(e, nullptr) << name;
        // Read with the German locale, so the edit must show a decimal comma.
        EXPECT_DOUBLE_EQ(deutsch.toDouble(e->text().trimmed()), *feld) << name;
    }
    for (const auto &[name, feld] : richtungen) {
        auto *b = f.findChild<QComboBox *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->currentIndex(), *feld) << name;
    }

    // Starts from the defaults: a field that DatenAusForm skipped would keep its default and not
    // the value set in r.
    TToolsKalklocCtrlRec zurueck;
    f.DatenAusForm(zurueck);
    EXPECT_EQ(alleFelder(zurueck), alleFelder(r));
}

// The range is checked when an edit loses the focus. Both ends, 0 and 60, belong to it.
TEST(LocatorRechner, MinutesAndSecondsOutsideTheRangeRaiseTheNotice)
{
    auto ctrl = TToolsKalklocCtrl::InitDirekt(nullptr);
    ctrl->ErstelleForm();
    TToolsKalklocForm &f = *ctrl->Form;
    f.DatenInForm(TToolsKalklocCtrlRec{});
    struct Fall
    {
        TqvEdit *edit;
        const char *text;
        bool hinweis;
    };
    // Values on the limits and just beyond: "60,0" passes and "60,001" does not. The degree edits
    // take 200 and -500,5 without a notice, as the rule covers minutes and seconds.
    const Fall faelle[] = {
        {f.esbmin1, "60", false},    {f.esbmin1, "61", true},       {f.esbsec1, "-1", true},
        {f.eslmin1, "0", false},     {f.eslsec1, "75", true},       {f.esbmin2, "60,0", false},
        {f.esbmin2, "60,001", true}, {f.eslmin2, "-0,5", true},     {f.eslmin2, "59,999", false},
        {f.esbgrad1, "200", false},  {f.eslgrad3, "-500,5", false},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(std::string(qPrintable(fall.edit->objectName())) + " " + fall.text);
        // A new recorder for each case, so the count starts at zero.
        Meldungen m;
        fall.edit->setText(QString::fromLatin1(fall.text));
        QFocusEvent raus(QEvent::FocusOut, Qt::TabFocusReason);
        // sendEvent delivers directly and returns after the handler, so a notice has been recorded
        // by then and the edit needs no real focus.
        QApplication::sendEvent(fall.edit, &raus);
        if (fall.hinweis) {
            ASSERT_EQ(m.texte.size(), 1);
            EXPECT_EQ(m.texte[0], QStringLiteral("Locatorberechnung|Falsche Angabe|Minuten- und "
                                                 "Sekundenangaben erfolgen im Bereich 0..60"));
            EXPECT_EQ(m.klassen[0], QStringLiteral("THinweisForm"));
        } else {
            EXPECT_TRUE(m.texte.isEmpty());
        }
    }
    // Leaving the window is no leaving of the edit.
    Meldungen m;
    // 99 is out of range, so the silence can only come from the focus reason.
    f.esbmin1->setText(QStringLiteral("99"));
    QFocusEvent fenster(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f.esbmin1, &fenster);
    EXPECT_TRUE(m.texte.isEmpty());
}

// Runs the real modal path three times on one controller. The callback acts inside Execute and has
// to end the dialog itself, by button or key.
TEST(LocatorRechner, TakeOverReturnsTheLastLocatorAndCancelReturnsNothing)
{
    auto ctrl = TToolsKalklocCtrl::InitDirekt(nullptr);
    // The seconds are left alone: 31 minutes hold 12 steps of 2.5 and 82 minutes hold 16 steps of
    // 5, so the result is still JO62QM.
    auto suche = [](TToolsKalklocForm &f) {
        f.esbgrad1->setText(QStringLiteral("52"));
        f.esbmin1->setText(QStringLiteral("31"));
        f.eslgrad1->setText(QStringLiteral("13"));
        f.eslmin1->setText(QStringLiteral("22"));
        f.eSLRicht1->setCurrentIndex(1);
        f.btnSuchen1->click();
    };
    {
        QString gezeigt;
        Meldungen m([&](TToolsKalklocForm &f) {
            // Read before the search, so it tells what a newly opened form shows.
            gezeigt = f.lsloc1->text() + f.eLoc1->text();
            suche(f);
            f.btnuebernahme->click();
        });
        EXPECT_TRUE(ctrl->Execute());
        EXPECT_EQ(m.antwort.calls, 1);
        EXPECT_EQ(gezeigt, QString());
        EXPECT_EQ(ctrl->suebernahme, QStringLiteral("JO62QM"));
        // The form is gone once Execute returns; references to it from the callback end there.
        EXPECT_FALSE(ctrl->Form);
        EXPECT_FALSE(ctrl->aktiv);
    }
    {
        Meldungen m([&](TToolsKalklocForm &f) {
            suche(f);
            f.btnEndevx4->click();
        });
        // A locator had been found, so false is due to the button and not to a missing result.
        EXPECT_FALSE(ctrl->Execute());
        EXPECT_EQ(m.antwort.calls, 1);
    }
    {
        // Escape cancels as well.
        Meldungen m([&](TToolsKalklocForm &f) {
            suche(f);
            qdtest::sendKey(f, Qt::Key_Escape);
        });
        EXPECT_FALSE(ctrl->Execute());
    }
}

} // namespace locatorrechner_test
