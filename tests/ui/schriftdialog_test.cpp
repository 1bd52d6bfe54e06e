/*
 * Drives the font dialog as a user would and checks which values come back to the caller. Showing
 * the dialog blocks, so a ModalAnswer with the wanted actions has to exist before Ruf::zeige() is
 * called; its callback then runs while the dialog is open. Values read inside the callback are
 * stored in locals and checked after zeige() returns. The last test fills the form directly and
 * looks at the painted sample instead.
 */
#include "support/modal_runner.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/SchriftDialog.h"
#include "ui/qvBitBtn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <gtest/gtest.h>

namespace schriftdialog_test {

using qdtest::ModalAnswer;

namespace {

// Gives null if the open form is some other one, such as a message, which one test uses to tell
// the two apart.
TSchriftDialogForm *dialog(TqvForm &f)
{
    return qobject_cast<TSchriftDialogForm *>(&f);
}

// One call of the dialog with its arguments. Name, size, style and colour are both input and
// output, so after zeige() they hold what the caller would get. Left untouched, they stand for a
// caller with no font chosen yet.
struct Ruf
{
    QString name;
    int32_t groesse = 0;
    TFontStyles stil = 0;
    uint32_t farbe = 0;
    bool mitFarbe = true;
    bool ergebnis = false;

    void zeige()
    {
        TqvForm owner;
        ergebnis = oLayoutBasis().SchriftDialog(name, groesse, stil, farbe, &owner, mitFarbe);
    }
};

} // namespace

// Even a cancelled dialog fills in a missing name and size, here Arial and 9, while style and
// colour stay as passed. The changed font style must not come through.
TEST(SchriftDialog, CancelKeepsTheDefaultsAndTheRest)
{
    QString gezeigtName, gezeigtGroesse;
    bool effekte = true;
    ModalAnswer a(qdtest::press(QStringLiteral("BitBtnAbbrechen"), [&](TqvForm &f) {
        gezeigtName = dialog(f)->eSchriftart->currentText();
        gezeigtGroesse = dialog(f)->eGroesse->currentText();
        effekte = dialog(f)->gbEffekte->isVisibleTo(&f);
        // Changes are dropped with the cancel.
        dialog(f)->cbSchriftschnitt->setCurrentIndex(2);
    }));
    Ruf r;
    r.stil = fsUnderline;
    r.farbe = 0x0000FF;
    r.mitFarbe = false;
    r.zeige();
    EXPECT_EQ(a.calls, 1);
    EXPECT_FALSE(r.ergebnis);
    EXPECT_EQ(gezeigtName, QStringLiteral("Arial"));
    EXPECT_EQ(gezeigtGroesse, QStringLiteral("9"));
    EXPECT_FALSE(effekte);
    EXPECT_EQ(r.name, QStringLiteral("Arial"));
    EXPECT_EQ(r.groesse, 9);
    EXPECT_EQ(r.stil, fsUnderline);
    EXPECT_EQ(r.farbe, 0x0000FFu);
}

// First checks that the passed values are shown, then changes every one of them. 0x800000 is
// $BBGGRR, thus dark blue, and appears as Marineblau. Entry 3 of the style list is bold and italic
// together.
TEST(SchriftDialog, ConfirmReturnsTheChosenFont)
{
    ModalAnswer a(qdtest::press(QStringLiteral("BitBtnOK"), [](TqvForm &f) {
        TSchriftDialogForm *d = dialog(f);
        EXPECT_TRUE(d->gbEffekte->isVisibleTo(d));
        EXPECT_EQ(d->cbSchriftschnitt->currentText(), QStringLiteral("Kursiv"));
        EXPECT_TRUE(d->cbDurchgestrichen->isChecked());
        EXPECT_EQ(d->cbFarbe->currentText(), QStringLiteral("Marineblau"));
        d->eSchriftart->setCurrentText(QStringLiteral("Courier New"));
        d->cbSchriftschnitt->setCurrentIndex(3);
        d->eGroesse->setCurrentText(QStringLiteral("14"));
        d->cbDurchgestrichen->setChecked(false);
        d->cbUnterstrichen->setChecked(true);
        d->cbFarbe->setCurrentIndex(d->cbFarbe->findText(QStringLiteral("Rot")));
    }));
    Ruf r;
    r.name = QStringLiteral("Times New Roman");
    r.groesse = 11;
    r.stil = fsItalic | fsStrikeOut;
    r.farbe = 0x800000;
    r.zeige();
    EXPECT_TRUE(r.ergebnis);
    EXPECT_EQ(r.name, QStringLiteral("Courier New"));
    EXPECT_EQ(r.groesse, 14);
    EXPECT_EQ(r.stil, fsBold | fsItalic | fsUnderline);
    EXPECT_EQ(r.farbe, 0x0000FFu); // $BBGGRR red
}

// Confirming without a change must return exactly what went in, even where the form cannot show
// it. 0x02800000 is listed as Marineblau, yet its upper byte has to survive.
TEST(SchriftDialog, UntouchedValuesComeBackAsTheyWere)
{
    struct Fall
    {
        uint32_t farbe;
        bool mitFarbe;
        TFontStyles stil;
        const char *farbText;
    };
    const Fall faelle[] = {
        {0x02800000, true, fsBold | fsUnderline, "Marineblau"}, // palette flag stays
        {0x123456, true, 0, "Benutzerdefiniert"},               // not in the list
        {0x123456, false, fsUnderline | fsStrikeOut, nullptr},  // effects hidden
    };
    for (const Fall &fa : faelle) {
        QString farbText;
        ModalAnswer a(qdtest::press(QStringLiteral("BitBtnOK"), [&](TqvForm &f) {
            farbText = dialog(f)->cbFarbe->currentText();
        }));
        Ruf r;
        r.name = QStringLiteral("Segoe UI");
        r.groesse = 10;
        r.stil = fa.stil;
        r.farbe = fa.farbe;
        r.mitFarbe = fa.mitFarbe;
        r.zeige();
        EXPECT_TRUE(r.ergebnis);
        EXPECT_EQ(r.name, QStringLiteral("Segoe UI"));
        EXPECT_EQ(r.groesse, 10);
        EXPECT_EQ(r.stil, fa.stil) << std::hex << fa.farbe;
        EXPECT_EQ(r.farbe, fa.farbe);
        // With the effects hidden there is no colour text to expect, which the null stands for.
        if (fa.farbText) {
            EXPECT_EQ(farbText, QString::fromUtf8(fa.farbText));
        }
    }
}

// The chosen style replaces bold and italic, but underline and strike-out come from the input when
// their boxes are hidden: italic becomes bold, the other two stay.
TEST(SchriftDialog, HiddenEffectsKeepUnderlineAndStrikeOut)
{
    ModalAnswer a(qdtest::press(QStringLiteral("BitBtnOK"), [](TqvForm &f) {
        dialog(f)->cbSchriftschnitt->setCurrentIndex(2); // Fett
        // Hidden boxes do not count.
        dialog(f)->cbUnterstrichen->setChecked(false);
    }));
    Ruf r;
    r.name = QStringLiteral("Arial");
    r.groesse = 8;
    r.stil = fsItalic | fsUnderline | fsStrikeOut;
    r.farbe = 0x00FF00;
    r.mitFarbe = false;
    r.zeige();
    EXPECT_TRUE(r.ergebnis);
    EXPECT_EQ(r.stil, fsBold | fsUnderline | fsStrikeOut);
    EXPECT_EQ(r.farbe, 0x00FF00u);
}

// Each bad entry must bring up a message and leave the dialog open, after which a good entry still
// goes through. The sizes cover nothing typed, both ends of the range and a word; the last row has
// a name of blanks only.
TEST(SchriftDialog, BadSizeOrEmptyNameIsRefusedWithAMessage)
{
    struct Fall
    {
        const char *name, *groesse;
    };
    const Fall faelle[] = {
        {"Arial", ""}, {"Arial", "0"}, {"Arial", "1639"}, {"Arial", "zehn"}, {"  ", "10"}};
    for (const Fall &fa : faelle) {
        int32_t ergebnisNachFehler = -1;
        QStringList meldungen;
        ModalAnswer a([&](TqvForm &f) {
            TSchriftDialogForm *d = dialog(f);
            // The message is a modal form too, so this same callback is called again for it while
            // the click below is still running. That makes two calls in all, and the label texts
            // are gathered here.
            if (!d) {
                for (QLabel *l : f.findChildren<QLabel *>())
                    meldungen << l->text();
                return;
            }
            d->eSchriftart->setCurrentText(QString::fromUtf8(fa.name));
            d->eGroesse->setCurrentText(QString::fromUtf8(fa.groesse));
            d->BitBtnOK->click();
            // Still 0 after the refused click: the dialog has not been closed.
            ergebnisNachFehler = d->ModalResult();
            d->eSchriftart->setCurrentText(QStringLiteral("Arial"));
            d->eGroesse->setCurrentText(QStringLiteral("12"));
            d->BitBtnOK->click();
        });
        Ruf r;
        r.zeige();
        EXPECT_EQ(a.calls, 2) << fa.groesse;
        EXPECT_EQ(ergebnisNachFehler, 0) << fa.groesse;
        EXPECT_TRUE(meldungen.join(u' ').contains(QStringLiteral("Schrift"))) << fa.groesse;
        EXPECT_TRUE(r.ergebnis);
        EXPECT_EQ(r.groesse, 12);
    }
}

// The size is a whole number: a comma typed into it is refused with a note and what follows
// with it, so "1,5" never becomes 15.
TEST(SchriftDialog, TypedSizeTakesNoComma)
{
    struct Fall
    {
        const char *getippt;
        int32_t groesse;
        bool hinweis;
    };
    const Fall faelle[] = {{"1,5", 1, true}, {"12.5", 12, true}, {"36", 36, false}};
    for (const Fall &fa : faelle) {
        SCOPED_TRACE(fa.getippt);
        QString text, tip;
        ModalAnswer a([&](TqvForm &f) {
            TSchriftDialogForm *d = dialog(f);
            ASSERT_TRUE(d);
            d->eGroesse->setFocus();
            // Selects the old size, so that the first typed digit replaces the 10 instead of being
            // added to it.
            d->eGroesse->lineEdit()->selectAll();
            for (const QChar c : QString::fromLatin1(fa.getippt)) {
                // The keys go in one by one because the refusal happens while typing; setting the
                // text whole would not test it. For digits, comma and full stop the character code
                // equals the Qt key code.
                QKeyEvent k(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
                QApplication::sendEvent(d->eGroesse->lineEdit(), &k);
            }
            text = d->eGroesse->currentText();
            tip = d->eGroesse->lineEdit()->toolTip();
            qdtest::sendKey(f, Qt::Key_Return);
        });
        Ruf r;
        r.name = QStringLiteral("Arial");
        r.groesse = 10;
        r.zeige();
        EXPECT_EQ(a.calls, 1);
        EXPECT_TRUE(r.ergebnis);
        EXPECT_EQ(text, QString::number(fa.groesse));
        EXPECT_EQ(r.groesse, fa.groesse);
        EXPECT_EQ(tip.contains(QStringLiteral("ganze Zahlen")), fa.hinweis) << tip.toStdString();
    }
}

// Counts pixels of exactly the chosen red, so smoothed edges of the letters do not count; 28
// points in bold leave enough solid ones. The corner pixel shows that the background stays white.
TEST(SchriftDialog, SampleShowsTheChosenColour)
{
    TSchriftDialogForm d;
    TSchriftDialogRec r;
    r.fontname = QStringLiteral("Arial");
    r.fontsize = 28;
    r.fontstyle = fsBold;
    r.fontcolor = 0x0000FF;
    d.DatenInForm(r);
    d.adjustSize();
    const QImage bild = d.grab().toImage();
    if (const QByteArray ziel = qgetenv("QD_SCHRIFTDIALOG_PNG"); !ziel.isEmpty())
        bild.save(QString::fromLocal8Bit(ziel));
    const QImage beispiel = d.lBeispiel->grab().toImage();
    int rot = 0;
    for (int y = 0; y < beispiel.height(); ++y)
        for (int x = 0; x < beispiel.width(); ++x)
            if (ToGrafik::VonQColor(beispiel.pixelColor(x, y)) == 0x0000FFu)
                ++rot;
    EXPECT_GT(rot, 50);
    EXPECT_EQ(ToGrafik::VonQColor(beispiel.pixelColor(2, 2)), clWhite);
}

} // namespace schriftdialog_test
