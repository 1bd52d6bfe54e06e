// The classic editor layout and its element properties dialog, on the same state owner as
// the newer layout: the switch, the routing of the panel records, the linked fields of the
// dialog and the coil preview.
#include "label/formats/LabelFkt.h"
#include "label/formats/entwurf_fixture.h"

#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelPanel.h"
#include "label/formats/LabelVorlageAnpassung.h"
#include "qso/LogbuchQd.h"

#include "data/oSetups.h"
#include "label/designer/LabelMaskenEigenschaften.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorQD3Ctrl.h"
#include "label/designer/PlatzhalterListe.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvSpule.h"
#include "label/elements/QvTextfeld.h"
#include "label/designer/QvLineal.h"
#include "label/designer/BlattBearbeitung.h"
#include "label/elements/QvMark.h"
#include "platform/windowmessages.h"
#include "projects/ProjectRecords.h"
#include "projects/dbProjectTabelle.h"
#include "support/modal_runner.h"
#include "ui/qvEdit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <cstring>

namespace klassisch_test {

using namespace qdlabel;
using namespace qdtest;

class Klassisch : public EntwurfTest
{
protected:
    // The base fixture has to come first, since it provides the label that is then put on the
    // card. The assertion ends the set-up if that step fails fatally.
    void SetUp() override
    {
        EntwurfTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(aufQslKarte());
    }

    // Two filled rectangles on the sheet, hit anywhere inside.
    std::pair<TqvRect *, TqvRect *> zweiRechtecke(TQvBlatt &b)
    {
        // The four numbers are left, top, right and bottom, so this one is 20 wide and 10 high,
        // and the two rectangles do not overlap.
        TqvRect *a = neu<TqvRect>(b, 10, 10, 30, 20);
        TqvRect *z = neu<TqvRect>(b, 60, 40, 80, 60);
        a->Brush.Style = z->Brush.Style = bsSolid;
        AnpassungBlattElementeNachZoom(b);
        return {a, z};
    }
    // The result is in the same pixel coordinates as Left() and Top(), so it can go straight into
    // maus() as a position on the sheet view.
    static QPoint mitte(const TqvRect *r)
    {
        return QPoint(r->Left() + r->Width() / 2, r->Top() + r->Height() / 2);
    }

    // The stored design: block size and element bytes of the label's main row.
    QByteArray entwurf()
    {
        // The shared label may stand on another row or hold unsaved changes, so the row is looked
        // up again before its record is read.
        EXPECT_TRUE(label->FindeGruppeName(QStringLiteral("Test"), QStringLiteral("Karte"), 0));
        // The record carries the whole block array inside it, so it is put on the heap rather than
        // on the stack.
        auto rec = std::make_unique<TRecLabel>();
        label->getRecLabel(*rec);
        QByteArray b(reinterpret_cast<const char *>(&rec->LBlockGroesse), sizeof(int32_t));
        // Only the bytes in use are compared. The clamp keeps the copy inside the array: a
        // negative size gives no bytes, and one beyond the array stops at its end.
        b += QByteArray(reinterpret_cast<const char *>(rec->Block),
                        std::clamp(int32_t(rec->LBlockGroesse), 0, int32_t(sizeof(rec->Block))));
        return b;
    }

    // Stores a design of one rectangle 10..50 × 10..30 mm through the newer layout.
    void speichereRechteck()
    {
        // QD4Ctrl is used at once, so the caller must have switched the newer layout on before
        // calling. Each caller does so with a scoped override around the call.
        TLabelMaskenEditorCtrl c(nullptr, label.get(), false, false);
        ASSERT_TRUE(c.QD4Ctrl->Execute(false));
        // Tests call this more than once for the same label. Emptying the sheet first makes the
        // stored design one rectangle and not a growing pile.
        c.LeereBlatt();
        TQvBlatt *b = c.Blattcontainer();
        neu<TqvRect>(*b, 10, 10, 50, 30);
        // The sheet was filled by hand and not by LoadLabel, so the flag is set here before the
        // save.
        c.LabelGeladen = true;
        c.Sichern(false);
    }

    // The one rectangle on the sheet, marked and shown in the panel.
    static TqvRect *markiereRechteck(TLabelMaskenEditorCtrl &c)
    {
        TQvBlatt *b = c.Blattcontainer();
        TqvRect *r = nullptr;
        // With several rectangles the last one wins, and with none the result is null, which is
        // why callers assert on it before going on.
        for (int32_t i = 0; i < b->Elemente.Count(); ++i)
            if (auto *x = dynamic_cast<TqvRect *>(b->Elemente.At(i)))
                r = x;
        if (r) {
            // Marking makes the rectangle the current element; only then can the call below fill
            // the panel with its values.
            r->SetMarkiert(true);
            c.AktElementInEigenschaften();
        }
        return r;
    }

    // A classic controller with its window built and the label loaded, without showing it.
    std::unique_ptr<TLabelMaskenEditorCtrl> klassisch()
    {
        // Works only while the classic layout is switched on, because QD3Ctrl is used without a
        // check after the expectation.
        auto c = std::make_unique<TLabelMaskenEditorCtrl>(nullptr, label.get(), false, false);
        EXPECT_TRUE(c->QD3Ctrl);
        // The empty answer stands in for the user's modal session. Execute builds the window,
        // loads the label and comes back, and the test then works on the controller directly.
        ModalAnswer zu([](TqvForm &) {});
        EXPECT_TRUE(c->QD3Ctrl->Execute());
        return c;
    }

    static double wert(TqvEdit *e)
    {
        // Starts at 0, so a field from which no value is taken reads as 0 and not as a random
        // number.
        double d = 0;
        e->GetValueX(d);
        return d;
    }

    // As a member it is in force before SetUp runs and lasts as long as the fixture. Tests that
    // need the newer layout put a second override in an inner block; when that ends, this one
    // applies again.
    qdbase::Seam<bool()>::Scoped aus{NeueresEditorLayout(), [] { return false; }};
};

// ---------------------------------------------------------------- the switch and the edit

TEST_F(Klassisch, SchalterWaehltDasLayout)
{
    TLabelMaskenEditorCtrl c(nullptr, label.get(), false, false);
    EXPECT_TRUE(c.QD3Ctrl);
    // Building the controller does not open the editor yet; that is left to Execute.
    EXPECT_FALSE(c.ME_aktiv());
    {
        // The layout is chosen when a controller is constructed. The outer one therefore keeps its
        // classic half while the one built under this override has none.
        qdbase::Seam<bool()>::Scoped an(NeueresEditorLayout(), [] { return true; });
        TLabelMaskenEditorCtrl n(nullptr, label.get(), false, false);
        EXPECT_FALSE(n.QD3Ctrl);
    }
}

// The same change is made once in each layout, and the stored bytes must match exactly. The first
// result is kept in memory because the second part stores the plain rectangle over it.
TEST_F(Klassisch, EigenschaftenDialogGibtDasselbeWieDasNeuereLayout)
{
    // The newer layout: width 30 through the panel, then saved.
    {
        qdbase::Seam<bool()>::Scoped an(NeueresEditorLayout(), [] { return true; });
        speichereRechteck();
        TLabelMaskenEditorCtrl c(nullptr, label.get(), false, false);
        ASSERT_TRUE(c.QD4Ctrl->Execute(false));
        // The sheet is emptied before loading, so that the one rectangle found afterwards is the
        // stored one.
        c.LeereBlatt();
        c.LoadLabel();
        ASSERT_TRUE(markiereRechteck(c));
        // This changes only the panel's width. The assignment on the next line carries it to the
        // rectangle, whose width goes from 40 to 30 before the save.
        c.set_eBreite_(30);
        c.EigenschaftenAnAktElementZuweisen();
        c.Sichern(false);
    }
    const QByteArray neuer = entwurf();

    // The classic layout: the same design, the same width typed into the dialog.
    {
        qdbase::Seam<bool()>::Scoped an(NeueresEditorLayout(), [] { return true; });
        speichereRechteck();
    }
    const QByteArray vorher = entwurf();
    // Shows that the stored design is back at width 40. Were it already equal to the other
    // layout's result, the final comparison would pass without the dialog doing anything.
    ASSERT_NE(vorher, neuer);
    TLabelMaskenEditorCtrl c(nullptr, label.get(), false, false);
    ASSERT_TRUE(c.QD3Ctrl);
    // A question raised through LabelFrage during the run is answered with no, so that it cannot
    // hold up the test.
    qdbase::Seam<bool(const QString &, bool)>::Scoped nein(
        LabelFrage(), [](const QString &, bool) { return false; });
    bool dialogGesehen = false, leisteUnberuehrt = false;
    // One answer serves two nested modal forms. It is entered first for the editor, whose button
    // opens the properties dialog, and then again for that dialog while the first call is still
    // waiting.
    ModalAnswer antwort([&](TqvForm &f) {
        if (auto *d = dynamic_cast<TLabelMaskenEigenschaftenForm *>(&f)) {
            dialogGesehen = true;
            // The stored rectangle runs from 10 to 50, which makes the width 40 and the left edge
            // 10.
            EXPECT_DOUBLE_EQ(wert(d->ebreite), 40);
            EXPECT_DOUBLE_EQ(wert(d->eLinks), 10);
            // While the dialog is open, the panel traffic goes to it, not to the bar.
            TMaskenEditor *ed = c.QD3Ctrl->GetEditor();
            d->ebreite->setText(QStringLiteral("30"));
            // Read before OK is pressed: the bar must still say 40 while the controller's own
            // getter, asked below, already gives the 30 typed into the dialog.
            leisteUnberuehrt = wert(ed->ebreite) == 40;
            EXPECT_DOUBLE_EQ(c.get_eBreite_(), 30);
            d->btnOK->click();
            return;
        }
        auto *ed = dynamic_cast<TMaskenEditor *>(&f);
        if (!ed)
            return;
        ASSERT_TRUE(markiereRechteck(c));
        EXPECT_DOUBLE_EQ(wert(ed->ebreite), 40);
        // The click returns only after the dialog has closed, so the next check sees the bar as it
        // is after OK.
        ed->findChild<QPushButton *>(QStringLiteral("btnWeitere"))->click();
        // Afterwards the bar shows the element again.
        EXPECT_DOUBLE_EQ(wert(ed->ebreite), 30);
        // Saved before closing, since the comparison at the end reads the stored row and not the
        // sheet.
        ed->findChild<QToolButton *>(QStringLiteral("TBSpeichern"))->click();
        ed->close();
    });
    ASSERT_TRUE(c.QD3Ctrl->Execute());
    EXPECT_TRUE(dialogGesehen);
    EXPECT_TRUE(leisteUnberuehrt);
    EXPECT_EQ(entwurf(), neuer);
}

// Escape in the properties dialog after a width was typed asks "Änderungen speichern?": "Nein"
// drops it, "Abbrechen" keeps the dialog open, "Ja" applies it; unchanged, Escape just closes.
TEST_F(Klassisch, EscImEigenschaftenDialogFragtVorDemVerwerfen)
{
    const struct
    {
        const char *antwort; // the button pressed in the question; none: nothing typed
        bool offen;          // still open after Escape
        double breite;       // the element's width afterwards
    } faelle[] = {
        {nullptr, false, 40},
        {"BitBtnNein", false, 40},
        {"BitBtnAbbrechen", true, 40},
        {"BitBtnJa", false, 30},
    };
    // Each case stores the rectangle again and builds its own controller, so the width starts at
    // 40 whatever the case before it did.
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.antwort ? fall.antwort : "unchanged");
        {
            qdbase::Seam<bool()>::Scoped an(NeueresEditorLayout(), [] { return true; });
            speichereRechteck();
        }
        auto c = klassisch();
        TMaskenEditor *ed = c->QD3Ctrl->GetEditor();
        ASSERT_TRUE(ed);
        TqvRect *r = markiereRechteck(*c);
        ASSERT_TRUE(r);
        QStringList fragen;
        bool offen = false;
        // Entered for the properties dialog and, nested inside it, for the question that Escape
        // raises. The dialog is recognised by its type; any other form is taken to be the
        // question.
        ModalAnswer antwort([&](TqvForm &f) {
            if (auto *d = dynamic_cast<TLabelMaskenEigenschaftenForm *>(&f)) {
                if (fall.antwort)
                    d->ebreite->setText(QStringLiteral("30"));
                sendKey(f, Qt::Key_Escape);
                // By now the question has been answered. No modal result together with a visible
                // window means that the dialog is still open.
                offen = d->ModalResult() == 0 && d->isVisible();
                // In the "Abbrechen" case the dialog has to be closed by hand, or the click that
                // opened it would not return. This way out asks nothing more, as the count of one
                // question below confirms.
                if (offen)
                    d->btnAbbruch->click();
                return;
            }
            QStringList texte;
            // The texts of all the labels are joined, so the check does not depend on which label
            // carries the question.
            for (auto *l : f.findChildren<QLabel *>())
                texte << l->text();
            fragen << texte.join(QLatin1Char('|'));
            f.findChild<QAbstractButton *>(QLatin1String(fall.antwort))->click();
        });
        ed->findChild<QPushButton *>(QStringLiteral("btnWeitere"))->click();
        EXPECT_EQ(offen, fall.offen);
        // One question when a width was typed and none when nothing was changed.
        ASSERT_EQ(fragen.size(), fall.antwort ? 1 : 0);
        if (fall.antwort) {
            EXPECT_TRUE(fragen[0].contains(QStringLiteral("Änderungen speichern?")))
                << qPrintable(fragen[0]);
        }
        // Measured on the element in millimetres, not read from a field. Only "Ja" brings it to
        // 30, and the tolerance covers floating-point rounding.
        EXPECT_NEAR(r->Rechts().mm() - r->Links().mm(), fall.breite, 1e-9);
    }
}

TEST_F(Klassisch, LeisteWirktErstMitZuweisen)
{
    {
        qdbase::Seam<bool()>::Scoped an(NeueresEditorLayout(), [] { return true; });
        speichereRechteck();
    }
    auto c = klassisch();
    TMaskenEditor *ed = c->QD3Ctrl->GetEditor();
    ASSERT_TRUE(ed);
    TqvRect *r = markiereRechteck(*c);
    ASSERT_TRUE(r);
    // A refused value disables the assign button instead of being corrected; the next valid height
    // enables it again.
    ed->eHoehe->setText(QStringLiteral("0"));
    EXPECT_FALSE(ed->btnZuweisen->isEnabled()) << "a zero size is not taken";
    ed->eHoehe->setText(QStringLiteral("5"));
    // The percentage follows the height; the element not yet.
    EXPECT_DOUBLE_EQ(wert(ed->eHoeheProz), 25);
    EXPECT_NEAR(r->Unten().mm() - r->Oben().mm(), 20, 1e-9);
    ASSERT_TRUE(ed->btnZuweisen->isEnabled());
    ed->btnZuweisen->click();
    EXPECT_NEAR(r->Unten().mm() - r->Oben().mm(), 5, 1e-9);
    // The button is enabled only while something is waiting to be assigned, so it goes off again
    // after the click.
    EXPECT_FALSE(ed->btnZuweisen->isEnabled());
    EXPECT_EQ(ed->lGeandert->text(), QStringLiteral("Geändert"));
}

TEST_F(Klassisch, PfeiltastenVerschiebenUmZweiPunkte)
{
    {
        qdbase::Seam<bool()>::Scoped an(NeueresEditorLayout(), [] { return true; });
        speichereRechteck();
    }
    auto c = klassisch();
    TMaskenEditor *ed = c->QD3Ctrl->GetEditor();
    TqvRect *r = markiereRechteck(*c);
    ASSERT_TRUE(r);
    // Left() is in pixels of the sheet, and one press of the arrow key moves the element by two of
    // them.
    const int32_t x0 = r->Left();
    // The handler is called directly, so the window needs neither focus nor to be shown. Its
    // result tells whether the key was consumed.
    EXPECT_TRUE(ed->FormKeyDown(Qt::Key_Right, Qt::NoModifier));
    EXPECT_EQ(r->Left(), x0 + 2);
    // With a modifier the arrow is consumed but moves nothing.
    EXPECT_TRUE(ed->FormKeyDown(Qt::Key_Left, Qt::ShiftModifier));
    EXPECT_EQ(r->Left(), x0 + 2);
}

TEST_F(Klassisch, EscBeendetDasDrehen)
{
    {
        qdbase::Seam<bool()>::Scoped an(NeueresEditorLayout(), [] { return true; });
        speichereRechteck();
    }
    auto c = klassisch();
    TMaskenEditor *ed = c->QD3Ctrl->GetEditor();
    // Rotation needs a current element, so the rectangle is marked before the angle button is
    // used.
    ASSERT_TRUE(markiereRechteck(*c));
    ed->btnWinkelClick();
    ASSERT_TRUE(ed->Blatt().Drehung());
    // Only the state of the sheet is checked afterwards; whether the key counts as consumed is
    // left open here.
    ed->FormKeyDown(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(ed->Blatt().Drehung());
}

TEST_F(Klassisch, TextAufDemBlattTippen)
{
    auto c = klassisch();
    TMaskenEditor *ed = c->QD3Ctrl->GetEditor();
    TQvBlatt *b = c->Blattcontainer();
    const int32_t vorher = b->Elemente.Count();
    // Picks the text tool and presses on the sheet through the controller, without real mouse
    // events. The new element becomes the current one; if that is not a text, the result is null.
    auto neuerText = [&] {
        c->NeuEingabeStart(eNeuEingabeTextLabel);
        c->BlattMouseDown(100, 100);
        return dynamic_cast<TQvLabel *>(b->Aktelement());
    };
    TQvLabel *t = neuerText();
    ASSERT_TRUE(t);
    // A lone bar stands for a text into which nothing has been typed yet. The first character
    // takes its place, so A and B give "AB" with no bar left over.
    t->Setcaption(QStringLiteral("|"));
    EXPECT_TRUE(ed->FormKeyPress(QLatin1Char('A')));
    EXPECT_TRUE(ed->FormKeyPress(QLatin1Char('B')));
    EXPECT_EQ(t->Getcaption(), QStringLiteral("AB"));
    // The text field of the bar follows the typing on the sheet.
    EXPECT_EQ(ed->eText->text(), QStringLiteral("AB"));
    // Character 8 is the backspace.
    EXPECT_TRUE(ed->FormKeyPress(QChar(8)));
    EXPECT_EQ(t->Getcaption(), QStringLiteral("A"));
    // Deleting the last character removes the text.
    EXPECT_TRUE(ed->FormKeyPress(QChar(8)));
    EXPECT_EQ(b->Elemente.Count(), vorher);

    // A text that never got a character goes when another tool is chosen.
    t = neuerText();
    ASSERT_TRUE(t);
    t->Setcaption(QStringLiteral("|"));
    // Choosing the tool must clear away the element that holds only the bar, which brings the
    // count back to where it was.
    ed->ToolBClick(622);
    EXPECT_EQ(b->Elemente.Count(), vorher);

    // A text asked at print time survives losing its last character.
    t = neuerText();
    ASSERT_TRUE(t);
    // This flag makes the difference to the first text: the same backspace that removed that one
    // leaves this one on the sheet.
    t->DialogText = true;
    t->Setcaption(QStringLiteral("X"));
    EXPECT_TRUE(ed->FormKeyPress(QChar(8)));
    // One more than at the start: the two earlier texts are gone and only this one has stayed.
    EXPECT_EQ(b->Elemente.Count(), vorher + 1);

    // The tool "Eingabe beim Druck" proposes "Abfrage"; the first key typed takes its place.
    ed->ToolBClick(612);
    c->BlattMouseDown(200, 150);
    t = dynamic_cast<TQvLabel *>(b->Aktelement());
    ASSERT_TRUE(t);
    // The bar after the proposed word shows that the word is still only a proposal. "F" therefore
    // replaces all of it, while "r" is added to what was typed, giving "Fr".
    ASSERT_EQ(t->Getcaption(), QStringLiteral("Abfrage|"));
    EXPECT_TRUE(ed->FormKeyPress(QLatin1Char('F')));
    EXPECT_TRUE(ed->FormKeyPress(QLatin1Char('r')));
    EXPECT_EQ(t->Getcaption(), QStringLiteral("Fr"));
}

TEST_F(Klassisch, FehlendesFormatOeffnetKeinFenster)
{
    // The label itself is stored with a card format that does not exist, so the failure comes when
    // the editor looks the format up.
    label->set_Karte(QStringLiteral("QSL       gibt es nicht"));
    ASSERT_TRUE(label->Change(eDBChangeStd));
    TLabelMaskenEditorCtrl c(nullptr, label.get(), false, false);
    // Closes a window should one open after all, so that the test would fail at the checks instead
    // of waiting for input.
    ModalAnswer antwort([](TqvForm &f) { f.close(); });
    EXPECT_FALSE(c.QD3Ctrl->Execute());
    EXPECT_FALSE(c.ME_aktiv());
}

// ---------------------------------------------------------------- mouse, rulers and zoom

// The window shown at a fixed size, so that the sheet has a client area.
static TMaskenEditor *gezeigt(TLabelMaskenEditorCtrl &c)
{
    // The controller must come from klassisch(), which has already built the window. Pending
    // events are then handled so that the layouts have their sizes before a test uses positions on
    // the sheet.
    TMaskenEditor *ed = c.QD3Ctrl->GetEditor();
    ed->resize(1000, 700);
    ed->show();
    QCoreApplication::processEvents();
    return ed;
}

static void maus(QWidget *w, QEvent::Type typ, QPoint p, Qt::MouseButton knopf,
                 Qt::MouseButtons gehalten, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    // The position is relative to the widget, and the global one is worked out from it. sendEvent
    // delivers directly, so the handler has finished when this returns. For a move the changed
    // button is none, and the held ones go in separately.
    QMouseEvent e(typ, QPointF(p), w->mapToGlobal(QPointF(p)), knopf, gehalten, m);
    QCoreApplication::sendEvent(w, &e);
}

TEST_F(Klassisch, RechteckWirdAufgezogenUndDasWerkzeugEndet)
{
    auto c = klassisch();
    TMaskenEditor *ed = gezeigt(*c);
    TQvBlatt *b = c->Blattcontainer();
    const int32_t vorher = b->Elemente.Count();
    // Begins 20 pixels inside the label's outline. When the outline does not start to the right of
    // the sheet's edge, a fixed point is used instead.
    const QPoint start = b->LabelBlatt.Left > 0
                             ? QPoint(b->LabelBlatt.Left + 20, b->LabelBlatt.Top + 20)
                             : QPoint(40, 40);

    // A click without dragging leaves nothing behind and keeps the tool.
    c->NeuEingabeStart(eNeuEingabeFormRechteck);
    // Press and release at the same spot would make a rectangle without any size, so the count
    // must not change.
    maus(ed->BlattAnsicht, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    maus(ed->BlattAnsicht, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(b->Elemente.Count(), vorher);

    c->NeuEingabeStart(eNeuEingabeFormRechteck);
    maus(ed->BlattAnsicht, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    maus(ed->BlattAnsicht, QEvent::MouseMove, start + QPoint(60, 30), Qt::NoButton, Qt::LeftButton);
    // The release lies further out than the last move, at 80 by 40 and not 60 by 30, so the final
    // size has to come from the release point.
    maus(ed->BlattAnsicht, QEvent::MouseButtonRelease, start + QPoint(80, 40), Qt::LeftButton,
         Qt::NoButton);
    ASSERT_EQ(b->Elemente.Count(), vorher + 1);
    auto *r = dynamic_cast<TqvRect *>(b->Aktelement());
    ASSERT_TRUE(r);
    // Two pixels of tolerance leave room for rounding between pixels and the design's own units.
    EXPECT_NEAR(r->Width(), 80, 2);
    EXPECT_NEAR(r->Height(), 40, 2);
    // Once a rectangle has been drawn the tool is put down, so the next press on the sheet does
    // not start another one.
    EXPECT_EQ(c->NeuEingabe, eNeuEingabeNichts);
    EXPECT_EQ(ed->lGeandert->text(), QStringLiteral("Geändert"));
}

// Opening another label from the menu loads it into the classic window too.
TEST_F(Klassisch, OeffnenLaedtDasGewaehlteLabelInsFenster)
{
    {
        qdbase::Seam<bool()>::Scoped an(NeueresEditorLayout(), [] { return true; });
        ASSERT_NO_FATAL_FAILURE(speichereRechteck());
    }
    auto zweite = neuesLabel(QStringLiteral("Test"), QStringLiteral("Zweite"));
    zweite->set_Karte(qdlabel::StandardKarteKey());
    ASSERT_TRUE(zweite->Change(eDBChangeStd));
    // The label is moved to the second, empty one before the window is built. The sheet therefore
    // starts with no elements, and a rectangle on it later can only come from the label opened.
    ASSERT_TRUE(label->FindeGruppeName(QStringLiteral("Test"), QStringLiteral("Zweite"), 0));
    auto c = klassisch();
    TMaskenEditor *ed = gezeigt(*c);
    TQvBlatt *b = c->Blattcontainer();
    ASSERT_EQ(b->Elemente.Count(), 0);

    // Takes the place of the list dialog: it fills in the key of the chosen label and reports that
    // a choice was made.
    auto dialog = LabelListeDialog().scoped([](enumLabelListeTyp, QString &key, bool) {
        key = LabelKey(QStringLiteral("Test"), QStringLiteral("Karte"));
        return true;
    });
    c->LabelOeffnen(*b);
    // The shared label has moved to the chosen row, and its single stored rectangle is on the
    // sheet.
    EXPECT_EQ(label->Name().trimmed(), QStringLiteral("Karte"));
    EXPECT_EQ(b->Elemente.Count(), 1);
    EXPECT_TRUE(ed->windowTitle().contains(QStringLiteral("Karte")));
}

TEST_F(Klassisch, LeisteBetretenBeendetDrehenUndWerkzeug)
{
    {
        qdbase::Seam<bool()>::Scoped an(NeueresEditorLayout(), [] { return true; });
        speichereRechteck();
    }
    auto c = klassisch();
    TMaskenEditor *ed = gezeigt(*c);
    ed->activateWindow();
    // Keyboard focus needs an active window, and activation may take a while. Events are handled
    // for at most 500 rounds, so the assertion below fails rather than the loop running on.
    for (int i = 0; i < 500 && !ed->isActiveWindow(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(ed->isActiveWindow());
    ASSERT_TRUE(markiereRechteck(*c));
    // The focus is taken out of the bar first. Otherwise the menu command might find it there
    // already, and nothing would count as entering the bar.
    ed->DeaktiviereActiveControl();
    ASSERT_FALSE(ed->eLinks->hasFocus());
    ed->btnWinkelClick();
    ASSERT_TRUE(ed->Blatt().Drehung());
    // Rotation and a drawing tool are now both under way, so the one focus change has to end the
    // two of them.
    c->NeuEingabeStart(eNeuEingabeFormRechteck);
    // "Anordnen > Position..." puts the focus into the bar.
    auto *position = ed->findChild<QAction *>(QStringLiteral("mmPosition"));
    ASSERT_TRUE(position);
    position->trigger();
    ASSERT_TRUE(ed->eLinks->hasFocus());
    EXPECT_FALSE(ed->Blatt().Drehung());
    EXPECT_EQ(c->NeuEingabe, eNeuEingabeNichts);
}

TEST_F(Klassisch, RechtsklickMachtDasElementZumAktuellen)
{
    auto c = klassisch();
    TMaskenEditor *ed = gezeigt(*c);
    TQvBlatt *b = c->Blattcontainer();
    const auto [a, z] = zweiRechtecke(*b);
    // The first rectangle is marked beforehand, so the right click has to move the choice and not
    // merely make one.
    a->SetMarkiert(true);
    c->AktElementInEigenschaften();
    // The pop-up's commands act on the element clicked, not on the one marked before.
    maus(ed->BlattAnsicht, QEvent::MouseButtonPress, mitte(z), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(b->Aktelement(), z);
    EXPECT_TRUE(z->Markiert());
    EXPECT_FALSE(a->Markiert());
    // The right click may have opened the pop-up menu; it is closed so that it does not stay open
    // after the test.
    if (QWidget *menu = QApplication::activePopupWidget())
        menu->close();
}

TEST_F(Klassisch, UmschaltklickSammeltElementeInDerMehrfachauswahl)
{
    auto c = klassisch();
    TMaskenEditor *ed = gezeigt(*c);
    TQvBlatt *b = c->Blattcontainer();
    const auto [a, z] = zweiRechtecke(*b);
    // Shift is held for both press and release. The second click has to add its rectangle to the
    // group instead of replacing the first.
    for (TqvRect *r : {a, z}) {
        maus(ed->BlattAnsicht, QEvent::MouseButtonPress, mitte(r), Qt::LeftButton, Qt::LeftButton,
             Qt::ShiftModifier);
        maus(ed->BlattAnsicht, QEvent::MouseButtonRelease, mitte(r), Qt::LeftButton, Qt::NoButton,
             Qt::ShiftModifier);
    }
    // Without a group there is no list to look at, so this check ends the test before the pointer
    // is used.
    ASSERT_TRUE(b->Markierung());
    const auto &gruppe = b->Markierung()->MarkerList;
    EXPECT_EQ(gruppe.size(), 2u);
    EXPECT_NE(std::find(gruppe.begin(), gruppe.end(), a), gruppe.end());
    EXPECT_NE(std::find(gruppe.begin(), gruppe.end(), z), gruppe.end());
    // The controller stays in its marking mode after the clicks, with the group still in place.
    EXPECT_EQ(c->NeuEingabe, eNeuEingabeMarkierung);
}

TEST_F(Klassisch, LinealeUndFadenkreuzFolgenDemAnsichtsmenue)
{
    // Switched on in the settings, both are there when the window opens.
    ToSetupLabels lab = *oSetups->getLabels();
    // Set before the window is built, because the rulers and crosshair take their starting state
    // from the settings at that moment.
    lab.meLineal = 0xFF;
    lab.meFadenkreuz = 0xFF;
    oSetups->setLabels(lab);
    {
        // The inner block destroys this controller and its window before the settings change for
        // the second one.
        auto c = klassisch();
        TMaskenEditor *ed = gezeigt(*c);
        EXPECT_FALSE(ed->LinealOben->isHidden());
        ASSERT_TRUE(ed->LinealOben->Faden);
        EXPECT_FALSE(ed->LinealOben->Faden->isHidden());
        EXPECT_TRUE(ed->mmLineale->isChecked());
    }
    lab.meLineal = 0;
    lab.meFadenkreuz = 0;
    oSetups->setLabels(lab);
    auto c = klassisch();
    TMaskenEditor *ed = gezeigt(*c);
    EXPECT_TRUE(ed->LinealOben->isHidden());
    // The menu item switches both rulers together, and its tick and the controller's getter must
    // agree with what is shown.
    ed->mmLineale->trigger();
    EXPECT_FALSE(ed->LinealOben->isHidden());
    EXPECT_FALSE(ed->LinealLinks->isHidden());
    EXPECT_TRUE(c->Lineal_getVisible());
    EXPECT_TRUE(ed->mmLineale->isChecked());
    // The crosshair was off in the settings, so its mark on the ruler has to be there after this
    // command at the latest.
    ed->mmFadenkreuz->trigger();
    ASSERT_TRUE(ed->LinealOben->Faden);
    EXPECT_FALSE(ed->LinealOben->Faden->isHidden());
    ed->mmLineale->trigger();
    EXPECT_TRUE(ed->LinealOben->isHidden());
    EXPECT_TRUE(ed->LinealLinks->isHidden());
}

TEST_F(Klassisch, FadenkreuzMarkenFolgenDerMaus)
{
    ToSetupLabels lab = *oSetups->getLabels();
    lab.meLineal = 0xFF;
    lab.meFadenkreuz = 0xFF;
    oSetups->setLabels(lab);
    auto c = klassisch();
    TMaskenEditor *ed = gezeigt(*c);
    QWidget *v = ed->BlattAnsicht;
    ASSERT_TRUE(v);
    // A plain move with no button held: the marks follow the pointer even when nothing is being
    // dragged.
    QMouseEvent ev(QEvent::MouseMove, QPointF(150, 120), v->mapToGlobal(QPointF(150, 120)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v, &ev);
    // Each ruler's red mark stands where the pointer is, as seen from the ruler.
    ASSERT_TRUE(ed->LinealOben->Faden && ed->LinealLinks->Faden);
    // Sheet view and rulers are different widgets with their own origins, so the pointer is
    // converted by way of the screen position. Each ruler uses only the coordinate that runs along
    // it.
    const QPoint oben = ed->LinealOben->mapFromGlobal(v->mapToGlobal(QPoint(150, 0)));
    const QPoint links = ed->LinealLinks->mapFromGlobal(v->mapToGlobal(QPoint(0, 120)));
    // The mark is two pixels thick, begins five pixels into the ruler and reaches its far edge. On
    // a ruler 25 high it would be 20 long.
    EXPECT_EQ(ed->LinealOben->Faden->geometry(),
              QRect(oben.x(), 5, 2, ed->LinealOben->height() - 5));
    EXPECT_EQ(ed->LinealLinks->Faden->geometry(),
              QRect(5, links.y(), ed->LinealLinks->width() - 5, 2));
}

TEST_F(Klassisch, ZoomHaeltDenPunktUnterDerMaus)
{
    auto c = klassisch();
    gezeigt(*c);
    TQvBlatt *b = c->Blattcontainer();
    // A reference and not a copy: the conversion below has to see the outline's place and size
    // after each zoom.
    const TQvEtik &o = b->LabelBlatt;
    ASSERT_GT(o.Width, 40);
    // A point inside the outline, in design millimetres before and after.
    const QPoint p(o.Left + o.Width / 3, o.Top + o.Height / 4);
    // Takes the zoom out of the distance to the outline's corner. A point 60 pixels from the edge
    // gives 60 at 100 percent; at 200 percent it has to lie 120 pixels away to give 60 again.
    const auto mm = [&](QPoint q) {
        return QPointF((q.x() - o.Left) / (b->aktzoomprozent / 100),
                       (q.y() - o.Top) / (b->aktzoomprozent / 100));
    };
    const QPointF vorher = mm(p);
    // The point passed is to stay under the mouse, so the same pixel must stand for the same place
    // in the design before and after.
    c->ZoomProzent(200, p.x(), p.y());
    EXPECT_DOUBLE_EQ(b->aktzoomprozent, 200);
    const QPointF nachher = mm(p);
    EXPECT_NEAR(nachher.x(), vorher.x(), 1.0);
    EXPECT_NEAR(nachher.y(), vorher.y(), 1.0);
    // Without a point the outline is centred again.
    c->ZoomProzent(100, 0, 0);
    // Centred means that the space left over is halved: a sheet 900 wide with an outline of 500
    // puts the left edge at 200.
    EXPECT_NEAR(o.Left, (b->ClientWidth - o.Width) / 2.0, 1.0);
}

TEST_F(Klassisch, PlatzhalterAusDerListeFallenAufsBlatt)
{
    auto c = klassisch();
    TMaskenEditor *ed = gezeigt(*c);
    TQvBlatt *b = c->Blattcontainer();
    ed->PlatzhalterListe->setzeEintraege({QStringLiteral("Call"), QStringLiteral("Datum")});
    QAbstractItemModel *m = ed->PlatzhalterListe->model();
    // The model produces the drag data itself, as in a real drag from the list. Row 1 is the
    // second entry, so "Datum" must arrive on the sheet.
    std::unique_ptr<QMimeData> daten(m->mimeData({m->index(1, 0)}));
    ASSERT_TRUE(daten);
    const int32_t vorher = b->Elemente.Count();
    // A drop reaches the widget that took the drag on entering.
    const auto ablegen = [&](const QMimeData *d, QPoint p) {
        QDragEnterEvent rein(p, Qt::CopyAction, d, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ed->BlattAnsicht, &rein);
        QDropEvent drop(QPointF(p), Qt::CopyAction, d, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ed->BlattAnsicht, &drop);
        // The enter event is sent first, and its acceptance is what counts as taking or refusing
        // the data; the drop is sent in either case.
        return rein.isAccepted();
    };
    EXPECT_TRUE(ablegen(daten.get(), QPoint(120, 90)));
    ASSERT_EQ(b->Elemente.Count(), vorher + 1);
    auto *ph = dynamic_cast<TQvPlatzhalter *>(b->Aktelement());
    ASSERT_TRUE(ph);
    EXPECT_EQ(ph->Caption, QStringLiteral("Datum"));
    // Anything else dropped on the sheet is refused.
    QMimeData fremd;
    // Plain text is refused even though it is the name of an entry, because what counts is the
    // list's own data format.
    fremd.setText(QStringLiteral("Call"));
    EXPECT_FALSE(ablegen(&fremd, QPoint(60, 60)));
    EXPECT_EQ(b->Elemente.Count(), vorher + 1);
    // An entry number the list does not have, or no number at all, places nothing.
    for (const char *nr : {"7", "-1", "x"}) {
        QMimeData falsch;
        falsch.setData(QStringLiteral("application/x-qardisto-platzhalter"), nr);
        // Whether the enter event is accepted does not matter here. The format is the right one,
        // so the number itself has to be checked when the drop arrives.
        ablegen(&falsch, QPoint(60, 60));
        EXPECT_EQ(b->Elemente.Count(), vorher + 1) << nr;
    }
}

// Extras > "anderes Logbuch zuordnen" of the classic window: nothing of the design is stored
// before the user saves, the design stays on the sheet, and the open placeholder list shows the
// other logbook's fields.
TEST_F(Klassisch, AnderesLogbuchZuordnen)
{
    const auto adif = qdtest::bindeAdifLog;
    // Reads the row through a table object of its own and loads it onto a separate panel. The
    // count is therefore what is stored, not what the editor holds.
    const auto gespeicherteElemente = [this] {
        TQvLabelPanel p;
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(l.FindeGruppeName(label->Gruppe(), label->Name(), 0));
        LabelBlattFkt().LoadLabel(p, nullptr, l, false);
        return p.Elemente.Count();
    };
    const auto hatZeile = [](TMaskenEditor *ed, const QString &text) {
        // Entries are compared in the form in which the list displays them, since the raw entry
        // may differ from it.
        for (const QString &z : ed->PlatzhalterListe->eintraege())
            if (TPlatzhalterListe::anzeige(z) == text)
                return true;
        return false;
    };
    ASSERT_TRUE(adif(*label, QStringLiteral("alt.adi"), {"QSO_DATE", "CALL", "FREQ"}));
    auto c = klassisch();
    TMaskenEditor *ed = gezeigt(*c);
    // The rectangle is put on the sheet and deliberately not saved, so the stored design still has
    // no elements.
    neu<TqvRect>(*c->Blattcontainer(), 10, 10, 50, 30);
    ASSERT_EQ(gespeicherteElemente(), 0);

    // Looks the command up by its object name at any depth of the menu; a missing one comes back
    // as null, which the assertion below catches.
    const auto punkt = [ed](const char *name) {
        return ed->MainMenu1->findChild<QAction *>(QString::fromLatin1(name),
                                                   Qt::FindChildrenRecursively);
    };
    QAction *platzhalter = punkt("mmPlatzhalter");
    QAction *zuordnen = punkt("mmanderesLogbuch");
    ASSERT_TRUE(platzhalter && zuordnen);
    ASSERT_EQ(zuordnen->text().trimmed(), QStringLiteral("anderes Logbuch zuordnen"));
    // The list is opened before the change, so that it has to swap its fields while visible.
    platzhalter->trigger();
    ASSERT_TRUE(c->Platzhalter_getVisible());
    ASSERT_TRUE(hatZeile(ed, QStringLiteral("FREQ")));

    // The count starts at -1, so that a binding which did not run cannot be mistaken for one that
    // found no stored elements.
    int bindungen = 0, elementeBeimBinden = -1;
    // Stands in for the choice of a logbook. It counts the stored elements at the very moment of
    // binding, which would show a save made beforehand, and then binds a log with NAME in place of
    // FREQ.
    qdbase::Seam<bool(TdbProject *)>::Scoped bindung{LogbuchBindung(), [&](TdbProject *l) {
                                                         ++bindungen;
                                                         elementeBeimBinden = gespeicherteElemente();
                                                         return adif(*l, QStringLiteral("neu.adi"),
                                                                     {"QSO_DATE", "CALL", "NAME"});
                                                     }};
    zuordnen->trigger();
    EXPECT_EQ(bindungen, 1);
    EXPECT_EQ(elementeBeimBinden, 0);
    // The editor works on the new log; the stored label keeps the old one until the save.
    EXPECT_EQ(label->ImportDatei().trimmed(), QStringLiteral("neu.adi"));
    // A second table object reads the stored row; the editor's own label already carries the new
    // log in memory.
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(l.FindeGruppeName(label->Gruppe(), label->Name(), 0));
    EXPECT_EQ(l.ImportDatei().trimmed(), QStringLiteral("alt.adi"));
    EXPECT_FALSE(ed->PlatzhalterListe->isHidden());
    EXPECT_TRUE(hatZeile(ed, QStringLiteral("NAME")));
    EXPECT_FALSE(hatZeile(ed, QStringLiteral("FREQ")));
    // The design stays on the sheet.
    EXPECT_EQ(c->Blattcontainer()->Elemente.Count(), 1);

    // A closed list stays closed.
    platzhalter->trigger();
    ASSERT_FALSE(c->Platzhalter_getVisible());
    zuordnen->trigger();
    // The second run did bind again, so the hidden list is not just the result of a command that
    // did nothing.
    EXPECT_EQ(bindungen, 2);
    EXPECT_TRUE(ed->PlatzhalterListe->isHidden());
}

// In the classic layout too, the logbook change waits marked "Geändert"; "Zurücksetzen" puts
// it back with the design: nothing is left for the leave question, and the label is on its
// stored log.
TEST_F(Klassisch, ZuruecksetzenNimmtDenLogbuchwechselZurueck)
{
    const auto adif = qdtest::bindeAdifLog;
    // Binding the first log here makes it the stored state to which the reset has to return.
    ASSERT_TRUE(adif(*label, QStringLiteral("alt.adi"), {"QSO_DATE", "CALL", "FREQ"}));
    auto c = klassisch();
    TMaskenEditor *ed = gezeigt(*c);
    const auto punkt = [ed](const char *name) {
        return ed->MainMenu1->findChild<QAction *>(QString::fromLatin1(name),
                                                   Qt::FindChildrenRecursively);
    };
    qdbase::Seam<bool(TdbProject *)>::Scoped bindung{
        LogbuchBindung(), [&](TdbProject *l) {
            return adif(*l, QStringLiteral("neu.adi"), {"QSO_DATE", "CALL", "NAME"});
        }};
    punkt("mmanderesLogbuch")->trigger();
    // Makes sure that the change has taken effect, otherwise the reset would have nothing to undo.
    ASSERT_EQ(label->ImportDatei().trimmed(), QStringLiteral("neu.adi"));
    EXPECT_EQ(ed->lGeandert->text(), QStringLiteral("Geändert"));
    {
        // Resetting asks for confirmation first. The override answers yes and counts the calls, so
        // a missing or a second question would be noticed.
        ModalAnswer ja(press(QStringLiteral("BitBtnJa")));
        punkt("mmZuruecksetzen")->trigger();
        EXPECT_EQ(ja.calls, 1);
    }
    EXPECT_EQ(label->ImportDatei().trimmed(), QStringLiteral("alt.adi"));
    EXPECT_TRUE(ed->lGeandert->text().isEmpty());
    // The controller's own flag must be clear as well as the label in the window, because a leave
    // question is about unsaved changes.
    EXPECT_FALSE(c->EntwurfGeaendert());
}

TEST_F(Klassisch, MeldungZeigtDasAktuelleElementInDerLeiste)
{
    {
        qdbase::Seam<bool()>::Scoped an(NeueresEditorLayout(), [] { return true; });
        speichereRechteck();
    }
    auto c = klassisch();
    TMaskenEditor *ed = c->QD3Ctrl->GetEditor();
    TqvRect *r = markiereRechteck(*c);
    ASSERT_TRUE(r);
    // Puts a wrong width into the bar without assigning it. The message has to fetch the element's
    // own 40 again, which shows that it refills the bar.
    ed->ebreite->SetValue(1.0);
    qdplatform::sendMessage(ed, qdplatform::qdmsg::AktElementInEigenschaften);
    EXPECT_NEAR(wert(ed->ebreite), 40, 1e-6);
}

// Shown at 1024 x 728: choosing a text, a text field or nothing leaves the sheet where it is,
// and the font box names the chosen text's font, also one the installed list does not know.
TEST_F(Klassisch, BlattBleibtBeiDerWahlUndDieSchriftboxNenntDieSchrift)
{
    auto c = klassisch();
    TMaskenEditor *ed = c->QD3Ctrl->GetEditor();
    ASSERT_NE(ed, nullptr);
    ed->resize(1024, 768 - 40);
    ed->show();
    TQvBlatt &b = *c->Blattcontainer();
    auto *t = neu<TQvLabel>(b, 10, 10, 60, 20);
    t->Setcaption(QStringLiteral("Beta Zwei mehr"));
    t->SetFontName(QStringLiteral("Arial"));
    auto *tf = neu<TqvTextfeld>(b, 10, 30, 60, 50);
    // Where the sheet lies once the layouts have settled (unchanged over three rounds).
    const auto lage = [&] {
        QRect l;
        QElapsedTimer uhr;
        uhr.start();
        // A round counts only if the sheet's rectangle equals the one before it; a difference sets
        // the count back to zero. After ten seconds the last position is returned even if it has
        // not settled.
        for (int gleich = 0; gleich < 3 && uhr.elapsed() < 10000;) {
            QCoreApplication::processEvents();
            // Grabbing the window makes it lay itself out and paint, so the position read next is
            // up to date.
            ed->grab();
            const QRect n(ed->BlattAnsicht->mapTo(ed, QPoint(0, 0)), ed->BlattAnsicht->size());
            gleich = n == l ? gleich + 1 : 0;
            l = n;
        }
        return l;
    };
    const QRect vorher = lage();
    ASSERT_FALSE(ed->PanelText->isVisible());
    // The order covers text to text field, text field to nothing, and nothing to text. It ends on
    // the text because the font checks below need that one to be current.
    for (TQvShape *e : {static_cast<TQvShape *>(t), static_cast<TQvShape *>(tf),
                        static_cast<TQvShape *>(nullptr), static_cast<TQvShape *>(t)}) {
        // The earlier mark is removed first, so that exactly one element or none is chosen.
        b.DemarkiereAlle();
        if (e)
            e->SetMarkiert(true);
        c->AktElementInEigenschaften();
        EXPECT_EQ(lage(), vorher) << (e == t ? "Text" : e ? "Textfeld" : "nichts");
        // Each panel is shown for its own kind of element only, and still the sheet must not shift
        // when they come and go.
        EXPECT_EQ(ed->PanelText->isVisible(), e == t);
        EXPECT_EQ(ed->paneltextfeld->isVisible(), e == tf);
    }
    EXPECT_EQ(ed->eSchriftbox->currentText(), QStringLiteral("Arial"));
    // Reading the bar back into a record has to give the font's name too, or an assignment could
    // change the text's font without the user touching it.
    TMaskenEditorDatenRec d;
    ed->DatenAusform(d);
    EXPECT_EQ(d.Schrift, QStringLiteral("Arial"));
}

// ---------------------------------------------------------------- the properties dialog

class EigenschaftenDialog : public Klassisch
{
protected:
    // Builds the window but not the dialog. A test places its elements first and then calls
    // oeffne(), which fills the dialog from the current one.
    void SetUp() override
    {
        Klassisch::SetUp();
        c = klassisch();
        ASSERT_TRUE(c);
        blatt = c->Blattcontainer();
        ASSERT_TRUE(blatt);
    }
    void TearDown() override
    {
        // The order matters: the dialog's controller holds a pointer to the editor controller, and
        // that one holds a pointer to the label of the base fixture. Each goes before what it
        // points to.
        dlg.reset();
        c.reset();
        Klassisch::TearDown();
    }

    // The dialog for the current element, filled as Execute fills it, without the modal run.
    TLabelMaskenEigenschaftenForm &oeffne()
    {
        // Needs a marked element beforehand. A second call destroys the earlier dialog, so a
        // reference to the old form must not be used after it.
        dlg = std::make_unique<TLabelMaskenEigenschaftenCtrl>(nullptr, c.get(), 2);
        dlg->LabelMaskenEigenschaftenForm =
            std::make_unique<TLabelMaskenEigenschaftenForm>(nullptr, dlg.get(), 2);
        // From here on the panel traffic goes to this dialog, so the pointer has to be set before
        // the two calls below fill the fields.
        c->QD3Ctrl->LabelMaskenEigenschaftenCtrl = dlg.get();
        c->InitVisu();
        c->AktElementInEigenschaften();
        return *dlg->LabelMaskenEigenschaftenForm;
    }
    template <class T> T *element(double l, double o, double r, double u)
    {
        T *e = neu<T>(*blatt, l, o, r, u);
        // Marked at once, so that oeffne() finds it as the current element. Clear the sheet before
        // placing a second one.
        e->SetMarkiert(true);
        return e;
    }

    std::unique_ptr<TLabelMaskenEditorCtrl> c;
    // Declared after the editor controller, so it is destroyed first even if TearDown does not get
    // that far.
    std::unique_ptr<TLabelMaskenEigenschaftenCtrl> dlg;
    // Borrowed from the editor controller and not owned; it is of no use once that has been reset.
    TQvBlatt *blatt = nullptr;
};

TEST_F(EigenschaftenDialog, GroesseUndLageHaengenZusammen)
{
    // The rectangle is 40 wide and 20 high, and these are the reference sizes for the percentages
    // below.
    element<TqvRect>(10, 10, 50, 30);
    TLabelMaskenEigenschaftenForm &f = oeffne();
    // Half of 40 is 20. The left edge stays, so the centre moves to 10 to the right of it.
    f.eBreiteProz->setText(QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(wert(f.ebreite), 20);
    EXPECT_DOUBLE_EQ(wert(f.eMPx), wert(f.eLinks) + 10);
    // Moving the centre shifts the element without resizing it: 40 less half the width of 20 puts
    // the left edge at 30.
    f.eMPx->setText(QStringLiteral("40"));
    EXPECT_DOUBLE_EQ(wert(f.eLinks), 30);
    EXPECT_DOUBLE_EQ(wert(f.ebreite), 20);
    // A height of 30 against the reference of 20 is 150 percent, and the centre lies 15 below the
    // top edge.
    f.eHoehe->setText(QStringLiteral("30"));
    EXPECT_DOUBLE_EQ(wert(f.eHoeheProz), 150);
    EXPECT_DOUBLE_EQ(wert(f.eMPy), wert(f.eOben) + 15);
    // A percentage of 0 stands for the reference size.
    f.eHoeheProz->setText(QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(wert(f.eHoeheProz), 100);
    EXPECT_DOUBLE_EQ(wert(f.eHoehe), 20);
}

TEST_F(EigenschaftenDialog, NullGroesseSperrtNurFlaechen)
{
    element<TqvRect>(10, 10, 50, 30);
    TLabelMaskenEigenschaftenForm &f = oeffne();
    // A rectangle without height would have no area, so both ways of applying it are closed until
    // the value is valid again.
    f.eHoehe->setText(QStringLiteral("0"));
    EXPECT_FALSE(f.btnZuweisen->isEnabled());
    EXPECT_FALSE(f.btnOK->isEnabled());
    f.eHoehe->setText(QStringLiteral("4"));
    EXPECT_TRUE(f.btnOK->isEnabled());

    // The rectangle has to go first, otherwise it would still be marked next to the line.
    blatt->Elemente.Clear();
    element<TQvLinie>(10, 10, 50, 10);
    TLabelMaskenEigenschaftenForm &g = oeffne();
    // A line may have no height: that is simply a horizontal one, so the same 0 is accepted here.
    g.eHoehe->setText(QStringLiteral("0"));
    EXPECT_TRUE(g.btnZuweisen->isEnabled());
}

TEST_F(EigenschaftenDialog, SpezialKnopfJeNachElement)
{
    element<TQvSpule>(10, 10, 30, 50);
    TLabelMaskenEigenschaftenForm &f = oeffne();
    ASSERT_TRUE(dynamic_cast<TQvSpule *>(c->GetObjekt()));
    // The elements decide whether the box is offered; the dialog's handler is tested here.
    f.checkSpezial->setEnabled(true);
    // The box turns the value by 180: from 30 the first click gives 210, and the second brings it
    // back to 30.
    f.eSpezial3->SetValue(30.0);
    f.checkSpezial->click();
    EXPECT_DOUBLE_EQ(wert(f.eSpezial3), 210);
    f.checkSpezial->click();
    EXPECT_DOUBLE_EQ(wert(f.eSpezial3), 30);

    blatt->Elemente.Clear();
    element<TQvPlatzhalter>(10, 10, 50, 20);
    TLabelMaskenEigenschaftenForm &g = oeffne();
    ASSERT_TRUE(dynamic_cast<TQvPlatzhalter *>(c->GetObjekt()));
    g.checkSpezial->setEnabled(true);
    // Sets a known start, so that the first click ticks the box and the second clears it.
    g.checkSpezial->setChecked(false);
    g.checkSpezial->click();
    // For a placeholder the same box has another effect: while it is ticked, both alignment fields
    // are locked.
    EXPECT_FALSE(g.eHoriz->isEnabled());
    EXPECT_FALSE(g.eVertikal->isEnabled());
    g.checkSpezial->click();
    EXPECT_TRUE(g.eHoriz->isEnabled());
    EXPECT_TRUE(g.eVertikal->isEnabled());
}

// Words and size of a text edited in the dialog reach the text with OK.
TEST_F(EigenschaftenDialog, TextUndGroesseMitOK)
{
    auto *t = element<TQvLabel>(10, 10, 30, 16);
    t->Setcaption(QStringLiteral("ALT"));
    // Fits the box to the short word first, so that the width kept below is really that of "ALT".
    t->AnpassungCaption();
    const double breit = t->Rechts().mm() - t->Links().mm();
    TLabelMaskenEigenschaftenForm &f = oeffne();
    ASSERT_EQ(f.eText->text(), QStringLiteral("ALT"));
    f.eText->setText(QStringLiteral("NEUER TEXT"));
    f.eSGroesse->setText(QStringLiteral("7"));
    f.btnOK->click();
    EXPECT_EQ(t->Getcaption(), QStringLiteral("NEUER TEXT"));
    EXPECT_DOUBLE_EQ(t->Fontheight, 7);
    // The test does not fit the box again itself, so OK must have done it. Ten characters in place
    // of three should more than double the width.
    EXPECT_GT(t->Rechts().mm() - t->Links().mm(), breit * 2);
}

TEST_F(EigenschaftenDialog, LesenLeertVerlaufUndSchrifttyp)
{
    element<TqvRect>(10, 10, 50, 30);
    TLabelMaskenEigenschaftenForm &f = oeffne();
    // Gives the controller gradient values other than zero, so that a record filled from them
    // would show it.
    c->set_Gradient_(1, 2, 3);
    TMaskenEditorDatenRec r;
    // A leftover value in the record: it has to be overwritten with 0, not just left alone.
    r.Gradientstartcolor = 7;
    dlg->DatenAusform(r);
    EXPECT_EQ(r.Gradientstartcolor, 0u);
    EXPECT_EQ(r.Gradientendcolor, 0u);
    EXPECT_EQ(r.gradientwidth, 0);
    const struct
    {
        TFontStyles rein;
        int index;
    } faelle[] = {
        {0, 0}, {fsBold, 1}, {fsItalic, 2}, {TFontStyles(fsBold | fsItalic), 3}, {fsUnderline, 0}};
    for (const auto &fall : faelle) {
        f.setSchrifttyp(fall.rein);
        EXPECT_EQ(f.eSchrifttyp->currentIndex(), fall.index) << int(fall.rein);
    }
    TFontStyles t = fsUnderline;
    // With no entry selected the style passed in must come back unchanged, here underline.
    f.eSchrifttyp->setCurrentIndex(-1);
    f.getSchrifttyp(t);
    EXPECT_EQ(t, fsUnderline) << "nothing selected leaves the field";
}

// ---------------------------------------------------------------- coil preview

TEST(Spulenvorschau, ZeichnetNurMitPositiverGroesseUndWindungen)
{
    const struct
    {
        double hoehe, breite, windungen;
        // Height, width and turns must all be above zero. The last case is positive, but a height
        // of 1e-9 is too small to draw anything.
        bool malt;
    } faelle[] = {{20, 10, 5, true},   {0, 10, 5, false},   {20, 0, 5, false},
                  {-20, 10, 5, false}, {20, -10, 5, false}, {20, 10, 0, false},
                  {20, 10, -3, false}, {1e-9, 10, 5, false}};
    for (const auto &f : faelle) {
        QImage img(100, 100, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        const int32_t n = ZeichneSpulenVorschau(p, 100, 100, f.hoehe, f.breite, f.windungen, 0, 0);
        // The painter is closed before the pixels are read from the image.
        p.end();
        int schwarz = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                schwarz += img.pixelColor(x, y) == Qt::black;
        // The returned number and the black pixels actually found are checked separately, so a
        // count without a drawing would fail just like a drawing without a count.
        EXPECT_EQ(n > 0, f.malt) << f.hoehe << " " << f.breite << " " << f.windungen;
        EXPECT_EQ(schwarz > 0, f.malt) << f.hoehe << " " << f.breite << " " << f.windungen;
    }
}

TEST_F(EigenschaftenDialog, SpulenvorschauOhneWindungenBleibtLeer)
{
    element<TQvSpule>(10, 10, 30, 50);
    TLabelMaskenEigenschaftenForm &f = oeffne();
    // The dialog is not shown in this test, so the preview box gets its size by hand.
    f.Spulenbox->resize(80, 80);
    f.eSpezial1->SetValue(5.0);
    // The reference size is the coil's own, as the dialog shows it.
    EXPECT_DOUBLE_EQ(c->get_OrigBreite_(), 20);
    EXPECT_DOUBLE_EQ(c->get_OrigHoehe_(), 40);
    // The pixel count is set when the box paints, and grabbing it forces that. It is grabbed again
    // after the turns change, or the old count would still stand.
    f.Spulenbox->grab();
    EXPECT_GT(f.SpulenPixel, 0);
    f.eSpezial1->SetValue(0.0);
    f.Spulenbox->grab();
    EXPECT_EQ(f.SpulenPixel, 0);
}

TEST_F(Klassisch, LeisteZeigtGanzeZahlenUndDasFormenpanelSeineKnoepfe)
{
    auto c = klassisch();
    TMaskenEditor *ed = gezeigt(*c);
    // Nothing chosen: neither text panel stands there.
    EXPECT_FALSE(ed->PanelText->isVisible());
    EXPECT_FALSE(ed->paneltextfeld->isVisible());
    // Every number of the bar fits its field.
    ed->eLinks->SetValue(31.75);
    ed->eBreiteProz->SetValue(100.0);
    for (TqvEdit *e : {ed->eLinks, ed->eOben, ed->ebreite, ed->eHoehe, ed->eBreiteProz,
                       ed->eHoeheProz, ed->ewinkel, ed->eLinie}) {
        // The widest text a field may have to hold: the longer of its maximum length and its
        // picture mask, filled with the digit 8. Four more pixels are kept for the edges.
        const QString breitester(std::max<int>(e->maxLength(), int(e->PictureMask().size())),
                                 QLatin1Char('8'));
        EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(breitester) + 4)
            << e->objectName().toStdString();
    }
    // Lengths are shown with three decimals and percentages with two, both with a decimal comma.
    EXPECT_EQ(ed->eLinks->text(), QStringLiteral("31,750"));
    EXPECT_EQ(ed->eBreiteProz->text(), QStringLiteral("100,00"));
    // The window was set to 1000 wide; wider fields must not have pushed it beyond that.
    EXPECT_LE(ed->width(), 1000) << "the bar fits the window";
    // The shapes fly-out: beside the tool strip, its buttons at their own size.
    ed->ShowPanel(620);
    QWidget *formen = ed->findChild<QWidget *>(QStringLiteral("FormPanel"));
    ASSERT_NE(formen, nullptr);
    ASSERT_TRUE(formen->isVisible());
    QWidget *werkzeuge = ed->findChild<QWidget *>(QStringLiteral("MaskenTools"));
    // The right edge of the tool strip is converted to the window's coordinates, and the fly-out
    // must not begin before it.
    EXPECT_GE(formen->x(), werkzeuge->mapTo(ed, QPoint(werkzeuge->width(), 0)).x());
    for (QToolButton *b : formen->findChildren<QToolButton *>()) {
        // No button may be squeezed below the size it asks for, and none may stick out of the
        // panel.
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        EXPECT_TRUE(formen->rect().contains(b->geometry())) << b->text().toStdString();
    }
}

TEST_F(Klassisch, Bildschirmfoto)
{
    // Runs only when the variable names a directory. The directory has to exist, because saving
    // the picture does not create it.
    if (!qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
        GTEST_SKIP() << "QD_SCREENSHOT_DIR not set";
    {
        qdbase::Seam<bool()>::Scoped an(NeueresEditorLayout(), [] { return true; });
        speichereRechteck();
    }
    auto c = klassisch();
    TMaskenEditor *ed = gezeigt(*c);
    markiereRechteck(*c);
    ed->ShowPanel(620);
    // The fly-out was only just opened, so the events are handled before the window is captured.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ed->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") + "/klassisch.png"));
}

} // namespace klassisch_test
