/*
 * Exercises TqvForm: font factors, modal results, Enter and Escape, noticing changed inputs, the
 * flicker trace and the tab order. In most modal tests a ModalAnswer is set up first and acts on
 * the form in place of a user while ShowTransparentModal() runs; the result then comes back as its
 * return value. The protocol and monitor sinks outlive a single form, so a test that installs one
 * clears it again.
 */
#include "base/BaseHooks.h"
#include "base/EingabenMerker.h"
#include "ui/qvForm.h"
#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace qvform_test {

namespace {

// The kind of a button decides the modal result: Yes gives 6, No 7 and Close 2. The tests find the
// buttons by object name, and the order of creation is the tab order that the FindeNextControl
// test relies on. The form is the parent of the buttons and deletes them.
struct FormWithButtons : TqvForm
{
    FormWithButtons()
    {
        setObjectName(QStringLiteral("Testform"));
        ok = new TqvBitBtn(this);
        ok->setObjectName(QStringLiteral("ok"));
        ok->setQvKind(TqvBitBtnKind::bkYes);
        nein = new TqvBitBtn(this);
        nein->setObjectName(QStringLiteral("nein"));
        nein->setQvKind(TqvBitBtnKind::bkNo);
        schliessen = new TqvBitBtn(this);
        schliessen->setObjectName(QStringLiteral("schliessen"));
        schliessen->setQvKind(TqvBitBtnKind::bkClose);
    }
    TqvBitBtn *ok, *nein, *schliessen;
};

struct TextSammler
{
    QStringList zeilen;
    // The returned function holds a bare pointer to this collector, so the sink must be cleared
    // before the collector goes out of scope.
    qdbase::TextSink sink()
    {
        return [this](const QString &s) { zeilen << s; };
    }
};

} // namespace

TEST(TqvForm, FontFactorsFollowTheFormsFontSize)
{
    TqvForm f;
    QFont font = f.font();
    // 9 points is the size at which all factors are 1; 12 points then gives 12/9, about 1.33. The
    // return value tells whether the factors differ from 1.
    font.setPointSize(9);
    f.setFont(font);
    EXPECT_FALSE(f.BerechneFontFaktor(true));
    EXPECT_DOUBLE_EQ(f.Form_SkalFaktorFontFont, 1.0);
    EXPECT_DOUBLE_EQ(f.Form_SkalFaktorFontHeight, 1.0);
    EXPECT_DOUBLE_EQ(f.Form_SkalFaktorFontWidth, 1.0);

    font.setPointSize(12);
    f.setFont(font);
    EXPECT_TRUE(f.BerechneFontFaktor(true));
    EXPECT_DOUBLE_EQ(f.Form_SkalFaktorFontFont, 12.0 / 9.0);
    EXPECT_DOUBLE_EQ(f.Form_SkalFaktorFontWidth, 12.0 / 9.0);

    // Unforced, factors other than 1 are kept without measuring again.
    font.setPointSize(9);
    f.setFont(font);
    EXPECT_TRUE(f.BerechneFontFaktor(false));
    EXPECT_DOUBLE_EQ(f.Form_SkalFaktorFontFont, 12.0 / 9.0);
}

TEST(TqvForm, ClassicLayoutLeavesValuesUnscaledAtDesignResolution)
{
    TqvForm f;
    QFont font = f.font();
    // Brings the font factors to 12/9, so that unchanged values mean something: a scaled 37 would
    // come out as about 49.
    font.setPointSize(12);
    f.setFont(font);
    f.BerechneFontFaktor(true);
    // The unchanged 580 below is expected for 96 dpi, so the test stops here on another
    // resolution.
    ASSERT_EQ(f.logicalDpiX(), 96);
    for (auto e : {eFontFaktorNo, eFontFaktorUndef, eFontFaktorFont, eFontFaktorHeight,
                   eFontFaktorWidth}) {
        EXPECT_EQ(f.MultFontFaktor(37, e), 37);
        EXPECT_EQ(f.DivFontFaktor(37, e), 37);
        EXPECT_EQ(f.Wert2ScreenX(580, false, e), 580);
        EXPECT_EQ(f.Screen2WertX(580, true, e), 580);
    }
    EXPECT_EQ(oWinskal().Wert2ScreenX(123, nullptr, false, eFontFaktorWidth), 123);
}

TEST(TqvForm, ShowTransparentModalReturnsTheModalResultAndReportsToTheProtocol)
{
    TextSammler prot;
    qdbase::setProtSink(prot.sink());
    struct Fall
    {
        const char *knopf;
        int32_t ergebnis;
    } faelle[] = {{"ok", 6}, {"nein", 7}, {"schliessen", 2}};
    for (const auto &fall : faelle) {
        FormWithButtons f;
        // Has to exist before the next line, because ShowTransparentModal() returns only once the
        // form has been answered.
        qdtest::ModalAnswer antwort(qdtest::press(QString::fromLatin1(fall.knopf)));
        EXPECT_EQ(f.ShowTransparentModal(nullptr), fall.ergebnis) << fall.knopf;
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(f.istModal());
        EXPECT_FALSE(antwort.leftOpen);
    }
    qdbase::setProtSink({});
    // Each run writes one line before and one after, the second with the modal result. The "nein"
    // is the same for all three buttons, so it does not name the one pressed.
    EXPECT_EQ(prot.zeilen, (QStringList{"showmodal in nein", "showmodal out 6",
                                        "showmodal in nein", "showmodal out 7",
                                        "showmodal in nein", "showmodal out 2"}));
}

// A form with inputs and no cancel button, as most dialogs are.
struct FormMitEingaben : TqvForm
{
    FormMitEingaben()
    {
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("eName"));
        haken = new QCheckBox(QStringLiteral("immer"), this);
        auswahl = new QComboBox(this);
        // The first item added becomes the current one, so choosing index 1 later is a real
        // change.
        auswahl->addItems({QStringLiteral("a"), QStringLiteral("b")});
        zahl = new QSpinBox(this);
    }
    QLineEdit *name;
    QCheckBox *haken;
    QComboBox *auswahl;
    QSpinBox *zahl;
};

TEST(TqvForm, EscapeClosesAFormWithoutCancelButtonUnlessItKeepsTheKey)
{
    for (const bool bleibt : {false, true}) {
        SCOPED_TRACE(bleibt);
        FormMitEingaben f;
        f.setProperty(qdbase::kEscapeBleibt, bleibt);
        bool offen = false;
        qdtest::ModalAnswer antwort([&](TqvForm &form) {
            qdtest::sendKey(form, Qt::Key_Escape);
            // Read before setModalResult(), which ends the form that kept the key. Both rounds
            // return mrCancel, so only offen tells whether Escape closed the form.
            offen = form.isVisible();
            form.setModalResult(mrCancel);
        });
        EXPECT_EQ(f.ShowTransparentModal(), mrCancel);
        EXPECT_EQ(offen, bleibt);
        // A question to the user would be a further modal form and raise the count to 2.
        EXPECT_EQ(antwort.calls, 1) << "no question on the way";
    }
    // A window of its own, not shown modally, closes as well; an embedded form does not.
    FormMitEingaben fenster;
    fenster.show();
    qdtest::sendKey(fenster, Qt::Key_Escape);
    EXPECT_FALSE(fenster.isVisible());
    QWidget eltern;
    auto *eingebettet = new FormMitEingaben;
    // Qt::Widget together with a parent makes the form part of eltern instead of a window. It
    // needs no show() of its own, since showing eltern shows its children too.
    eingebettet->setParent(&eltern, Qt::Widget);
    eltern.show();
    qdtest::sendKey(*eingebettet, Qt::Key_Escape);
    EXPECT_TRUE(eingebettet->isVisible());
}

TEST(TqvForm, InputsNotedWhenShownTellWhetherSomethingChanged)
{
    using Aenderung = std::function<void(FormMitEingaben &)>;
    const std::pair<const char *, Aenderung> faelle[] = {
        {"edit", [](FormMitEingaben &f) { f.name->setText(QStringLiteral("DL1ABC")); }},
        {"check box", [](FormMitEingaben &f) { f.haken->setChecked(true); }},
        {"combo box", [](FormMitEingaben &f) { f.auswahl->setCurrentIndex(1); }},
        {"spin box", [](FormMitEingaben &f) { f.zahl->setValue(5); }},
    };
    for (const auto &[was, aendere] : faelle) {
        SCOPED_TRACE(was);
        FormMitEingaben f;
        // Showing the form notes the inputs; the test does not call merkeEingaben() until later.
        f.show();
        EXPECT_FALSE(qdbase::eingabenGeaendert(f));
        // An input added after the note does not count.
        auto *spaeter = new QLineEdit(&f);
        spaeter->setText(QStringLiteral("neu"));
        EXPECT_FALSE(qdbase::eingabenGeaendert(f));
        aendere(f);
        EXPECT_TRUE(qdbase::eingabenGeaendert(f));
        // Noting again makes the present values the new base, so the change made above no longer
        // counts.
        qdbase::merkeEingaben(f);
        EXPECT_FALSE(qdbase::eingabenGeaendert(f));
    }
}

TEST(TqvForm, KeysReachDefaultAndCancelButtons)
{
    {
        FormWithButtons f;
        qdtest::ModalAnswer antwort(qdtest::key(Qt::Key_Escape));
        // Escape presses the cancel button where there is one: the result is 7 from nein, not
        // mrCancel as for a form without such a button.
        EXPECT_EQ(f.ShowTransparentModal(), 7);
    }
    {
        FormWithButtons f;
        // The focus goes to the form itself, so no button holds it and Enter has to find the
        // default button, ok.
        qdtest::ModalAnswer antwort(
            qdtest::key(Qt::Key_Return, [](TqvForm &form) { form.setFocus(); }));
        EXPECT_EQ(f.ShowTransparentModal(), 6);
    }
    // Enter belongs to the default button, wherever the focus is.
    for (const char *fokus : {"nein", "schliessen"}) {
        SCOPED_TRACE(fokus);
        FormWithButtons f;
        qdtest::ModalAnswer antwort(qdtest::key(Qt::Key_Return, [fokus](TqvForm &form) {
            form.findChild<QWidget *>(QLatin1String(fokus))->setFocus();
        }));
        EXPECT_EQ(f.ShowTransparentModal(), 6);
    }
    {
        // A default button that is switched off keeps Enter from the others.
        FormWithButtons f;
        // The focused schliessen would take Enter if there were no default button, as the table
        // below shows. A disabled default still blocks it, and the form stays open.
        f.ok->setEnabled(false);
        qdtest::ModalAnswer antwort(qdtest::key(Qt::Key_Return, [](TqvForm &form) {
            form.findChild<QWidget *>(QStringLiteral("schliessen"))->setFocus();
        }));
        f.ShowTransparentModal();
        EXPECT_TRUE(antwort.leftOpen);
    }
    // Without a default button the focused button takes Enter, unless it cancels.
    const struct
    {
        const char *fokus;
        int32_t ergebnis; // 0: the form stays open
    } ohneStandard[] = {{"schliessen", mrCancel}, {"nein", 0}};
    for (const auto &fall : ohneStandard) {
        SCOPED_TRACE(fall.fokus);
        FormWithButtons f;
        // Unlike the case above, ok stays enabled here but is no longer the default, which frees
        // Enter for the focused button.
        f.ok->setDefault(false);
        qdtest::ModalAnswer antwort(qdtest::key(Qt::Key_Return, [&fall](TqvForm &form) {
            form.findChild<QWidget *>(QLatin1String(fall.fokus))->setFocus();
        }));
        const int32_t r = f.ShowTransparentModal();
        // 0 is a mark in the table, not a result to compare: for nein the test asks only whether
        // the form was left open.
        if (fall.ergebnis == 0)
            EXPECT_TRUE(antwort.leftOpen);
        else
            EXPECT_EQ(r, fall.ergebnis);
    }
}

TEST(TqvForm, TheRealModalLoopEndsWhenTheFormCloses)
{
    FormWithButtons f;
    // Timers fire only in a running event loop, here the one inside ShowModal(), so both are set
    // before that call blocks. The form is the context object of the second one, which drops it
    // when the form is destroyed.
    QTimer::singleShot(20, f.ok, [&f] { f.ok->click(); });
    // Safety net: never hang the test run.
    QTimer::singleShot(10000, &f, [&f] { f.close(); });
    EXPECT_EQ(f.ShowModal(), 6);
    EXPECT_FALSE(f.isVisible());
}

TEST(TqvForm, FlickerGuardTracesOnlyWhileTheMonitorIsOpen)
{
    TqvForm f;
    f.setObjectName(QStringLiteral("Maske"));
    // A window is opaque by default; starting at half makes the checks for 1.0 prove that the
    // guard sets the opacity.
    f.setWindowOpacity(0.5);
    f.KeinFlackern(true, false); // no monitor: nothing written
    EXPECT_DOUBLE_EQ(f.windowOpacity(), 1.0);

    TextSammler monitor;
    qdbase::setSQLMonitorSink(monitor.sink());
    f.KeinFlackern(true, false);
    // Reports under the name KeinFlackern as well, with "nein" for false. Each of the two calls
    // writes an "in" and an "out" line, four in all; the calls made without a sink add none.
    f.UnterdrueckeFlackern(false);
    qdbase::setSQLMonitorSink({});
    f.KeinFlackern(false, false);
    EXPECT_EQ(monitor.zeilen, (QStringList{"qvForm Maske KeinFlackern in (ja)",
                                           "qvForm Maske KeinFlackern out (ja)",
                                           "qvForm Maske KeinFlackern in (nein)",
                                           "qvForm Maske KeinFlackern out (nein)"}));
    EXPECT_DOUBLE_EQ(f.windowOpacity(), 1.0);
    EXPECT_EQ(f.TimerOnShow, nullptr);
}

TEST(TqvForm, FindeNextControlWalksTheTabOrder)
{
    FormWithButtons f;
    // With true as third argument the walk passes over the disabled nein: forwards from ok to
    // schliessen, backwards from schliessen to ok. With false it stops at nein.
    f.nein->setEnabled(false);
    EXPECT_EQ(f.FindeNextControl(f.ok, true, true, true), f.schliessen);
    EXPECT_EQ(f.FindeNextControl(f.ok, true, false, true), f.nein);
    EXPECT_EQ(f.FindeNextControl(f.schliessen, false, true, false), f.ok);
}

TEST(TqvForm, NoPaneExistsInTheClassicLayout)
{
    TqvForm f;
    f.SetRechtsCtrlAktiv();
    f.AktualisiereRechtsCtrl();
    // Even an explicit request to open creates no pane: RechtsCtrl() stays null and SetupID 0, so
    // callers must expect a null pointer.
    f.OeffneRechts(3, 4);
    f.SchliesseRechtsCtrl();
    EXPECT_EQ(f.RechtsCtrl(), nullptr);
    EXPECT_EQ(f.SetupID, 0);
}

} // namespace qvform_test
