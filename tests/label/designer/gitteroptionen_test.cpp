// The grid and editor options dialog, driven through its controls.
#include "label/designer/LabelGitterOptionenEing.h"
#include "support/modal_runner.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>

namespace gitteroptionen_test {

using namespace qdlabel;
using namespace qdtest;

// The cast is unchecked, so it holds only while the modal form handed to the answer is the options
// dialog itself.
TLabelGitterOptionenEingForm &form(TqvForm &f)
{
    return static_cast<TLabelGitterOptionenEingForm &>(f);
}

// The flags mix 255, 7, 1 and 0 on purpose: a run through the dialog shows whether other non-zero
// values come back as 1. Alignment fields not set here keep the record's own defaults.
TLabelGitterOptionenEingCtrlRec beispiel()
{
    TLabelGitterOptionenEingCtrlRec r;
    r.eGitter_b = 255;
    r.eGitterAus_b = 0;
    r.eLineal_b = 1;
    r.eFadenkreuz_b = 7;
    r.eAbstand_e = 2.5;
    r.FarbeVoll = 0x00123456;
    r.eAusrRechts_b = 255;
    r.eAusrUnten_b = 1;
    r.rMEAbfrageBeiStart = 1;
    r.eDSNummerauto_b = 255;
    r.eRSTrErsetzung_b = 0;
    return r;
}

// Compares field by field, so a field added to the record must be added here too or a difference
// in it goes unnoticed. The distance is compared exactly, which works because 2.5 has an exact
// binary form.
bool gleich(const TLabelGitterOptionenEingCtrlRec &a, const TLabelGitterOptionenEingCtrlRec &b)
{
    return a.eGitter_b == b.eGitter_b && a.eGitterAus_b == b.eGitterAus_b &&
           a.eLineal_b == b.eLineal_b && a.eFadenkreuz_b == b.eFadenkreuz_b &&
           a.eAbstand_e == b.eAbstand_e && a.FarbeVoll == b.FarbeVoll &&
           a.eAusrLinks_b == b.eAusrLinks_b && a.eAusrHZentriert_b == b.eAusrHZentriert_b &&
           a.eAusrRechts_b == b.eAusrRechts_b && a.eAusrOben_b == b.eAusrOben_b &&
           a.eAusrVZentriert_b == b.eAusrVZentriert_b && a.eAusrUnten_b == b.eAusrUnten_b &&
           a.rMEAbfrageBeiStart == b.rMEAbfrageBeiStart && a.eDSNummerauto_b == b.eDSNummerauto_b &&
           a.eRSTrErsetzung_b == b.eRSTrErsetzung_b;
}

TEST(GitterOptionen, OkOhneAenderungGibtGleichenRecord)
{
    TLabelGitterOptionenEingCtrl c(nullptr);
    c.ERec = beispiel();
    c.ERec.rMEAbfrageBeiStart = 5;
    bool farbeVersteckt = false, dsSichtbar = false;
    // The answer runs while Execute is modal. It only notes what it saw, and the checks follow
    // once the dialog has returned.
    ModalAnswer antwort([&](TqvForm &f) {
        farbeVersteckt = !form(f).btnFarbeVoll->isVisibleTo(&f);
        dsSichtbar = form(f).eDSnummerauto->isVisibleTo(&f);
        form(f).btnOK->click();
    });
    ASSERT_TRUE(c.Execute());
    EXPECT_TRUE(farbeVersteckt);
    EXPECT_TRUE(dsSichtbar);
    TLabelGitterOptionenEingCtrlRec erwartet = beispiel();
    // A ticked box is written back as 1, so the 255 and 7 of the sample change although nobody
    // touched them.
    erwartet.eGitter_b = 1;
    erwartet.eFadenkreuz_b = 1;
    erwartet.eAusrRechts_b = 1;
    erwartet.eDSNummerauto_b = 1;
    erwartet.rMEAbfrageBeiStart = 2; // above 2 selects the last item
    EXPECT_TRUE(gleich(c.ERec, erwartet));
}

TEST(GitterOptionen, AbbruchUndUnabhaengigeAusrichtung)
{
    TLabelGitterOptionenEingCtrl c(nullptr);
    c.ERec = beispiel();
    ModalAnswer abbruch([&](TqvForm &f) {
        form(f).eGitter->setChecked(false);
        form(f).btnAbbrechen->click();
    });
    EXPECT_FALSE(c.Execute());
    // Still 255 and not 1: after a cancel the record is not written at all, not even with the
    // normalised flags.
    EXPECT_EQ(c.ERec.eGitter_b, 255);

    // The record came through the cancel unchanged, so this run starts from right and bottom
    // again.
    ModalAnswer oben([&](TqvForm &f) {
        form(f).eAusrOben->click();
        form(f).btnOK->click();
    });
    ASSERT_TRUE(c.Execute());
    // Choosing top clears bottom but leaves right alone: the vertical and the horizontal choice
    // are separate groups.
    EXPECT_EQ(c.ERec.eAusrOben_b, 1);
    EXPECT_EQ(c.ERec.eAusrUnten_b, 0);
    EXPECT_EQ(c.ERec.eAusrRechts_b, 1);
    EXPECT_EQ(c.ERec.eAusrLinks_b, 0);
}

TEST(GitterOptionen, UnbrauchbarerAbstandBehaeltDenAlten)
{
    const struct
    {
        const char *text;
        // Text that is no number, zero, negative or empty keeps the sample's 2.5; a decimal comma
        // is read, so "1,5" gives 1.5.
        double erwartet;
    } faelle[] = {{"abc", 2.5}, {"0", 2.5}, {"-3", 2.5}, {"", 2.5}, {"1,5", 1.5}, {"4", 4}};
    for (const auto &f : faelle) {
        // A new controller for each case, so that an accepted distance cannot pass for the old one
        // in the next.
        TLabelGitterOptionenEingCtrl c(nullptr);
        c.ERec = beispiel();
        ModalAnswer antwort([&](TqvForm &fm) {
            form(fm).eAbstand->setText(QString::fromUtf8(f.text));
            form(fm).btnOK->click();
        });
        ASSERT_TRUE(c.Execute());
        EXPECT_DOUBLE_EQ(c.ERec.eAbstand_e, f.erwartet) << f.text;
    }
}

} // namespace gitteroptionen_test
