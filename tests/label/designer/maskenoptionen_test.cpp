// Print conditions of elements: the condition line, its parsing, and the dialog driven
// through its controls.
#include "label/formats/entwurf_fixture.h"

#include "label/designer/MaskenOptionen.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvStream.h"
#include "label/elements/QvTextfeld.h"
#include "support/modal_runner.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace maskenoptionen_test {

using namespace qdlabel;
using namespace qdtest;

// Exercises the print conditions of label elements at two levels. The line tests turn a condition
// into its column text and back through the control class alone, with no label or element behind
// it. The dialog tests fill an element's condition lists with records from bedingung, set up a
// ModalAnswer whose callback works the open form, and then call Execute. What counts afterwards is
// the return value and the element's lists: they change when Execute returns true and stay as they
// were on a cancel. The answer object has to exist before Execute, which does not return until the
// form is closed.
TMaskenOptionRec bedingung(uint8_t feld, uint8_t op, const QString &wert)
{
    TMaskenOptionRec r;
    r.setFeld(feld);
    r.setOperator(op);
    r.setWert(wert);
    return r;
}

TEST(MaskenOptionZeile, FeldteilOperatorUndWert)
{
    TLabelMaskenOptionenCtrl c(nullptr, nullptr, nullptr, 0);
    const QString zeile = c.ErstelleOption(5, QStringLiteral("Name"), 6, QStringLiteral("abc"));
    // The columns are fixed: the field part fills 20 characters with the number right-aligned to
    // two digits, the operator is centred in 15, and the value starts at position 35. "enthält"
    // has 7 letters, so 4 blanks go on either side. An operator without a value, such as "leer",
    // gets its 5 leading blanks but no trailing ones.
    EXPECT_EQ(zeile, QStringLiteral("Name ( 5)           ") + QStringLiteral("    enthält    ") +
                         QStringLiteral("abc"));
    // A negative number leaves the brackets empty.
    EXPECT_EQ(c.ErstelleOption(-1, QStringLiteral("Name"), 4, QString()),
              QStringLiteral("Name ()             ") + QStringLiteral("     leer"));

    // The start values differ from the expected results, so an output that ZerlegeOption leaves
    // untouched shows up as a failure.
    int32_t index = -5, nr = -5;
    uint8_t op = 9;
    QString wert;
    bool mitWert = false;
    c.ZerlegeOption(zeile, index, nr, op, wert, mitWert);
    EXPECT_EQ(nr, 5);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(op, 6);
    EXPECT_TRUE(mitWert);
    EXPECT_EQ(wert, QStringLiteral("abc"));

    // Operators without a value end the line; unknown texts fall back to code 0, a field part
    // without a number to field 0.
    c.ZerlegeOption(QStringLiteral("Call (12)           ") + QStringLiteral("  nicht leer"), index,
                    nr, op, wert, mitWert);
    EXPECT_EQ(nr, 12);
    EXPECT_EQ(op, 5);
    // wert and mitWert still hold "abc" and true from the first call, so these two checks prove
    // that parsing a line without a value clears them.
    EXPECT_FALSE(mitWert);
    EXPECT_TRUE(wert.isEmpty());
    c.ZerlegeOption(QStringLiteral("Call ()             ") + QStringLiteral("     ~~~~      x"),
                    index, nr, op, wert, mitWert);
    EXPECT_EQ(nr, 0);
    EXPECT_EQ(op, 0);
    // The unknown operator still takes up its 15 columns, so the value behind it is found as
    // usual.
    EXPECT_EQ(wert, QStringLiteral("x"));

    // Codes 0 to 7 must each have a text of their own that maps back. Code 0 is also the fallback
    // for unknown texts, so the codes above it are the ones that would expose a missing text.
    for (uint8_t o = 0; o <= 7; ++o)
        EXPECT_EQ(TLabelMaskenOptionenCtrl::String2Op(TLabelMaskenOptionenCtrl::Op2string(o)), o);
}

TEST(MaskenOptionZeile, WertVon255ZeichenUeberstehtZeileUndRecord)
{
    TLabelMaskenOptionenCtrl c(nullptr, nullptr, nullptr, 0);
    // 254 letters and one umlaut make 255 characters. The umlaut stands last, where a cut by a
    // single character or a two-byte encoding would show.
    const QString lang = QString(254, QLatin1Char('x')) + QStringLiteral("ä");
    const TMaskenOptionRec r = bedingung(7, 1, lang);
    // Checked first, so that a later mismatch can only come from the way through the line and not
    // from the record.
    ASSERT_EQ(r.Wert(), lang);
    const QString zeile =
        c.ErstelleOption(r.Feld(), QStringLiteral("Feld"), r.Operator(), r.Wert());
    int32_t index = 0, nr = 0;
    uint8_t op = 0;
    QString wert;
    bool mitWert = false;
    c.ZerlegeOption(zeile, index, nr, op, wert, mitWert);
    const TMaskenOptionRec zurueck = bedingung(uint8_t(nr), op, wert);
    // Comparing the raw bytes covers the whole record, not just what the three getters return.
    EXPECT_EQ(zurueck.bytes, r.bytes);
}

class MaskenOptionenDialog : public EntwurfTest
{
protected:
    // The tab's controls of the running dialog.
    static TLabelMaskenOptionenFormVX4::Seite &seite(TqvForm &f, int tab)
    {
        // tab counts from 0 and is the page index, one less than the tab number passed to the
        // control. The cast is unchecked, so f must be the condition dialog and not a question or
        // hint form.
        return static_cast<TLabelMaskenOptionenFormVX4 &>(f).seiten[size_t(tab)];
    }
    static TLabelMaskenOptionenFormVX4 &form(TqvForm &f)
    {
        return static_cast<TLabelMaskenOptionenFormVX4 &>(f);
    }
};

TEST_F(MaskenOptionenDialog, StarttabUndOptionaleTexte)
{
    struct Fall
    {
        bool text, dialogText;
        uint8_t tabNr;
        int erwartetTab;
        bool optionen;
    };
    // The requested number counts from 1 and the page from 0: 2 opens page 1, and 4 opens page 3.
    // An image, or a text field with DialogText set, cannot use the optional text pages, so 3 and
    // 4 fall back to page 0 there. The numbers 0 and 7 match no page and end on page 0 as well.
    const Fall faelle[] = {
        {false, false, 3, 0, false}, {false, false, 2, 1, false}, {true, false, 4, 3, true},
        {true, true, 4, 0, false},   {true, false, 0, 0, true},   {true, false, 7, 0, true},
    };
    for (const Fall &f : faelle) {
        TQvShape *e = f.text ? static_cast<TQvShape *>(neu<TqvTextfeld>(panel, 0, 0, 20, 10))
                             : neu<TQvImage>(panel, 0, 0, 20, 10);
        if (f.text)
            static_cast<TQvLabel *>(e)->DialogText = f.dialogText;
        TLabelMaskenOptionenCtrl c(nullptr, label.get(), e, f.tabNr);
        // No row expects -1, so a callback that never ran fails the comparison below.
        int tab = -1;
        bool optionen = false;
        ModalAnswer antwort([&](TqvForm &form_) {
            auto &d = form(form_);
            tab = d.pages->currentIndex();
            optionen = d.pages->isTabEnabled(2) && d.pages->isTabVisible(5);
            d.btnabbruchvx4->click();
        });
        EXPECT_FALSE(c.Execute());
        // A uint8_t would be streamed as a character; the cast prints the number.
        EXPECT_EQ(tab, f.erwartetTab) << int(f.tabNr);
        EXPECT_EQ(optionen, f.optionen) << int(f.tabNr);
    }
}

TEST_F(MaskenOptionenDialog, LeerOhneWertUndAbbruchLaesstElement)
{
    auto *bild = neu<TQvImage>(panel, 0, 0, 20, 10);
    bild->NurWennListe = {bedingung(99, 0, QStringLiteral("2"))};
    TLabelMaskenOptionenCtrl c(nullptr, label.get(), bild, 1);
    // Expectations inside a callback that never runs cannot fail; this flag proves that the
    // callback got to its end.
    bool geprueft = false;
    ModalAnswer antwort([&](TqvForm &f) {
        auto &s = seite(f, 0);
        // OK stays off although the list already holds a condition; taking over a new one is what
        // turns it on further down.
        EXPECT_FALSE(form(f).btnendevx4->isEnabled());
        s.btnNeu->click();
        // EditMode is 1 while a new condition is entered and 2 while an existing one is changed.
        EXPECT_EQ(form(f).EditMode, 1);
        EXPECT_TRUE(s.Feld->isEnabled());
        // Typed before the operator is chosen, so that choosing "leer" has a text to clear.
        s.Wert->setText(QStringLiteral("abc"));
        s.Feld->setCurrentIndex(0);
        EXPECT_FALSE(s.btnUebernahme->isEnabled()); // no operator yet
        s.Op->setCurrentIndex(4);                   // "leer"
        EXPECT_FALSE(s.Wert->isEnabled());
        EXPECT_TRUE(s.Wert->text().isEmpty());
        EXPECT_TRUE(s.btnUebernahme->isEnabled());
        s.btnUebernahme->click();
        // The condition the element came with plus the new one.
        EXPECT_EQ(s.Liste->count(), 2);
        EXPECT_TRUE(form(f).btnendevx4->isEnabled());
        // "Neu" again resets the entry controls.
        s.Feld->setCurrentIndex(0);
        s.btnNeu->click();
        EXPECT_EQ(s.Feld->currentIndex(), -1);
        EXPECT_EQ(s.Op->currentIndex(), -1);
        EXPECT_FALSE(s.btnUebernahme->isEnabled());
        geprueft = true;
        form(f).btnabbruchvx4->click();
    });
    EXPECT_FALSE(c.Execute());
    EXPECT_TRUE(geprueft);
    // The dialog's list had grown to two entries, yet the element keeps its one: the dialog edits
    // its own copy until it is confirmed.
    ASSERT_EQ(bild->NurWennListe.size(), 1u);
    EXPECT_EQ(bild->NurWennListe[0].Wert(), QStringLiteral("2"));
}

TEST_F(MaskenOptionenDialog, LangerWertUeberstehtDialogMitOk)
{
    auto *text = neu<TqvTextfeld>(panel, 0, 0, 20, 10);
    const QString lang = QString(255, QLatin1Char('w'));
    // Of the two conditions the second is deleted in the dialog; the first, with its 255
    // characters, has to come back byte for byte.
    text->NichtwennListe = {bedingung(99, 6, lang), bedingung(99, 4, QString())};
    text->opt1Liste = {bedingung(99, 5, QString())};
    text->opt1Text = QStringLiteral("Kopie");
    TLabelMaskenOptionenCtrl c(nullptr, label.get(), text, 2);
    ModalAnswer antwort([&](TqvForm &f) {
        auto &s = seite(f, 1);
        s.Liste->setCurrentRow(1);
        s.btnLoeschen->click();
        // Only the text of this page changes, with no take-over click. OK must store it and leave
        // the page's condition with operator 5 alone.
        seite(f, 2).Text->setText(QStringLiteral("Zweitdruck"));
        form(f).btnendevx4->click();
    });
    EXPECT_TRUE(c.Execute());
    ASSERT_EQ(text->NichtwennListe.size(), 1u);
    EXPECT_EQ(text->NichtwennListe[0].bytes, bedingung(99, 6, lang).bytes);
    ASSERT_EQ(text->opt1Liste.size(), 1u);
    EXPECT_EQ(text->opt1Liste[0].Operator(), 5);
    EXPECT_EQ(text->opt1Text, QStringLiteral("Zweitdruck"));
}

TEST_F(MaskenOptionenDialog, KopiefeldBehaeltNummerDurchZweiOkRunden)
{
    auto *bild = neu<TQvImage>(panel, 0, 0, 20, 10);
    TLabelMaskenOptionenCtrl c(nullptr, label.get(), bild, 1);
    {
        // The braces end this answer's life before the second round sets up its own.
        ModalAnswer antwort([&](TqvForm &f) {
            auto &s = seite(f, 0);
            s.btnNeu->click();
            s.Feld->setCurrentIndex(s.Feld->count() - 1);
            // A failing ASSERT in here leaves only the callback, not the test.
            ASSERT_EQ(s.Feld->currentText(), QStringLiteral("QD_Kopie"));
            s.Op->setCurrentIndex(3);
            s.Wert->setText(QStringLiteral("1"));
            s.btnUebernahme->click();
            form(f).btnendevx4->click();
        });
        ASSERT_TRUE(c.Execute());
    }
    ASSERT_EQ(bild->NurWennListe.size(), 1u);
    // The copy field is the last entry of the selection, but what is stored is its number 99, not
    // its position.
    EXPECT_EQ(bild->NurWennListe[0].Feld(), 99);
    {
        ModalAnswer antwort([&](TqvForm &f) {
            auto &s = seite(f, 0);
            s.Liste->setCurrentRow(0);
            s.btnAendern->click();
            EXPECT_EQ(form(f).EditMode, 2);
            // On the way back, 99 has to be mapped to the last entry again; used as a position it
            // would select something else.
            EXPECT_EQ(s.Feld->currentIndex(), s.Feld->count() - 1);
            EXPECT_EQ(s.Op->currentIndex(), 3);
            // The loaded condition is complete but unchanged, so there is nothing to take over
            // until the value is edited.
            EXPECT_FALSE(s.btnUebernahme->isEnabled());
            s.Wert->setText(QStringLiteral("2"));
            s.btnUebernahme->click();
            form(f).btnendevx4->click();
        });
        ASSERT_TRUE(c.Execute());
    }
    ASSERT_EQ(bild->NurWennListe.size(), 1u);
    EXPECT_EQ(bild->NurWennListe[0].Feld(), 99);
    EXPECT_EQ(bild->NurWennListe[0].Wert(), QStringLiteral("2"));
}

TEST_F(MaskenOptionenDialog, OptionalerTextVerlangtText)
{
    auto *text = neu<TqvTextfeld>(panel, 0, 0, 20, 10);
    TLabelMaskenOptionenCtrl c(nullptr, label.get(), text, 3);
    ModalAnswer antwort([&](TqvForm &f) {
        auto &s = seite(f, 2);
        s.btnNeu->click();
        s.Feld->setCurrentIndex(0);
        // Operator 5, "nicht leer", needs no value, so the missing text is the only thing that can
        // hold the button back.
        s.Op->setCurrentIndex(5);
        EXPECT_FALSE(s.btnUebernahme->isEnabled());
        s.Text->setText(QStringLiteral("x"));
        EXPECT_TRUE(s.btnUebernahme->isEnabled());
        form(f).btnabbruchvx4->click();
    });
    EXPECT_FALSE(c.Execute());
}

// A condition left unfinished is not dropped without a word: Escape and "Ja", or OK, say what
// is missing and keep the dialog open on its page; once complete, it is taken over.
TEST_F(MaskenOptionenDialog, UnfertigeBedingungWirdGenanntNichtVerworfen)
{
    for (const bool mitOk : {false, true}) {
        SCOPED_TRACE(mitOk ? "OK" : "Escape, Ja");
        // A new element for each round, so both lists start empty.
        auto *bild = neu<TQvImage>(panel, 0, 0, 20, 10);
        TLabelMaskenOptionenCtrl c(nullptr, label.get(), bild, 1);
        QStringList hinweise;
        int fragen = 0;
        // One callback serves each modal form that comes up: the question with its "Ja" button,
        // the hint, and the dialog itself. The first two appear while the dialog's own call is
        // still inside schliessen.
        ModalAnswer antwort([&](TqvForm &f) {
            if (auto *frage = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"))) {
                ++fragen;
                frage->click();
                return;
            }
            if (!dynamic_cast<TLabelMaskenOptionenFormVX4 *>(&f)) {
                QStringList t;
                // The hint is known by its labels alone; their texts are joined into one string to
                // search in.
                for (QLabel *l : f.findChildren<QLabel *>())
                    t << l->text();
                hinweise << t.join(QLatin1Char(' '));
                f.close();
                return;
            }
            auto &d = form(f);
            const auto schliessen = [&] {
                if (mitOk)
                    d.btnendevx4->click();
                else
                    sendKey(f, Qt::Key_Escape);
            };
            if (mitOk) {
                // OK is there once a first condition was taken over.
                auto &s = seite(f, 1);
                s.btnNeu->click();
                s.Feld->setCurrentIndex(0);
                s.Op->setCurrentIndex(4); // "leer"
                s.btnUebernahme->click();
                ASSERT_TRUE(d.btnendevx4->isEnabled());
            }
            // Field and value, but no comparison.
            auto &s = seite(f, 0);
            // Moves away from the page with the gap, so that ending up on page 0 again proves the
            // dialog switched back by itself.
            d.pages->setCurrentIndex(1);
            s.btnNeu->click();
            s.Feld->setCurrentIndex(0);
            s.Wert->setText(QStringLiteral("DL"));
            schliessen();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(d.pages->currentIndex(), 0);
            // An ASSERT, because the next lines read hinweise[0].
            ASSERT_EQ(hinweise.size(), 1);
            EXPECT_TRUE(hinweise[0].contains(QStringLiteral("nur drucken,wenn...")))
                << hinweise[0].toStdString();
            EXPECT_TRUE(hinweise[0].contains(QStringLiteral("der Vergleich")))
                << hinweise[0].toStdString();
            // Completed, it goes with the dialog.
            s.Op->setCurrentIndex(0);
            // The condition was never taken over with its button; closing does that now that the
            // operator is set, and no second hint appears.
            schliessen();
            EXPECT_EQ(hinweise.size(), 1);
        });
        EXPECT_TRUE(c.Execute());
        EXPECT_FALSE(antwort.leftOpen);
        // Escape asks on each of the two attempts to close, OK on neither.
        EXPECT_EQ(fragen, mitOk ? 0 : 2);
        ASSERT_EQ(bild->NurWennListe.size(), 1u);
        EXPECT_EQ(bild->NurWennListe[0].Operator(), 0);
        EXPECT_EQ(bild->NurWennListe[0].Wert(), QStringLiteral("DL"));
        // The OK round put a "leer" condition on this page first to enable the button; the Escape
        // round left the page empty.
        EXPECT_EQ(bild->NichtwennListe.size(), mitOk ? 1u : 0u);
    }
}

} // namespace maskenoptionen_test
