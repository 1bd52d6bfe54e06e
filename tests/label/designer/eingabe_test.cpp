// The template editor's input: tools and mouse on the sheet, keys and typing, the zoom, and
// the property panel with its linked fields.
#include "label/formats/entwurf_fixture.h"

#include "import/ImportFkt.h"

#include "label/designer/LabelFarbverlaufEing.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/designer/PlatzhalterListe.h"
#include "label/designer/QvEtik.h"
#include "label/elements/MaskenEditorRec.h"
#include "label/elements/QvBlatt.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/elements/QvDEtik.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/QvCanvas.h"
#include "label/elements/QvCircle.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvMark.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvSpule.h"
#include "label/elements/QvTextfeld.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelVorlageAnpassung.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
#include "qso/dbQSO.h"
#include "base/LayoutTypen.h"
#include "ui/qvEdit.h"
#include "data/oSetups.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QButtonGroup>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolButton>

namespace eingabe_test {

using namespace qdlabel;
using namespace qdtest;

// Base fixture for the editor tests. It builds a controller over the label of the base fixture,
// opens its editor and sends events straight to the sheet view and the panel, so a test can check
// the result on the next line. The sheet is fixed at 1000 x 700 pixels, and several tests work out
// centres and margins from these two numbers; change them only together.
class Eingabe : public EntwurfTest
{
protected:
    // The order matters: the base fixture supplies label, the controller is built on it, Execute
    // has to succeed before the form is used, and the sheet is fetched last. The outline is
    // centred once the client size is set, because its place depends on that size.
    void SetUp() override
    {
        EntwurfTest::SetUp();
        // A fatal assertion inside a helper leaves just that helper. The macro passes the failure
        // on, so that SetUp stops here instead of building a controller on a half-prepared label.
        ASSERT_NO_FATAL_FAILURE(aufQslKarte());
        ctrl = std::make_unique<TLabelMaskenEditorCtrl>(nullptr, label.get(), false, false);
        ASSERT_TRUE(ctrl->QD4Ctrl->Execute(false));
        blatt = ctrl->Blattcontainer();
        ASSERT_NE(blatt, nullptr);
        // A sheet of a known size with the outline at 100 %.
        blatt->ClientWidth = 1000;
        blatt->ClientHeight = 700;
        form()->LabelblattZentrieren();
    }
    void TearDown() override
    {
        // The controller was given the plain label pointer, so it goes before the base fixture
        // does its own teardown. From here on blatt and form() must not be used either.
        ctrl.reset();
        EntwurfTest::TearDown();
    }

    // Asked from the controller on every call instead of being kept, so no test holds a form
    // beyond its controller. It needs the Execute of SetUp.
    TMaskenEditorqd4 *form() { return ctrl->QD4Ctrl->GetEditor(); }

    // Sends one left-button event in the coordinates of the sheet view. knoepfe is the state of
    // the buttons after the event, as Qt defines it: LeftButton for a press or a drag, NoButton
    // for a release or for plain hovering. The global position merely repeats the local one and
    // says nothing about the screen.
    void maus(QEvent::Type typ, int x, int y, Qt::MouseButtons knoepfe,
              Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // Qt reports no causing button for a move; the held button shows up in knoepfe alone.
        const Qt::MouseButton knopf = typ == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(typ, QPointF(x, y), QPointF(x, y), knopf, knoepfe, m);
        QApplication::sendEvent(form()->BlattAnsicht, &e);
    }
    // Press at (x, y), drag with the left button to (x2, y2) and release there.
    void ziehe(int x, int y, int x2, int y2, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        maus(QEvent::MouseButtonPress, x, y, Qt::LeftButton, m);
        // With the same start and end no move is sent, so ziehe(x, y, x, y) is a plain click. Many
        // tests use it that way.
        if (x2 != x || y2 != y)
            maus(QEvent::MouseMove, x2, y2, Qt::LeftButton, m);
        maus(QEvent::MouseButtonRelease, x2, y2, Qt::NoButton, m);
    }
    // A key going down where the editor sees it (the panel that carries the editor).
    bool taste(int key, Qt::KeyboardModifiers m = Qt::NoModifier, const QString &text = {})
    {
        QKeyEvent e(QEvent::KeyPress, key, m, text);
        // A new QKeyEvent counts as accepted. Clearing that first means the result is true just
        // when some receiver has taken the key, and false when the key was left to go on.
        e.ignore();
        QApplication::sendEvent(form()->pFormMaskeneditor, &e);
        return e.isAccepted();
    }
    // Finds a tool button by its dynamic property "Tag" and returns the first match. A button
    // without the property reads as 0, so 0 is no usable tag. An unknown tag gives nullptr, and
    // most tests call click() on the result directly, so a changed tag shows up as a crash rather
    // than as a failed check.
    QToolButton *werkzeug(int tag)
    {
        for (QToolButton *b : form()->findChildren<QToolButton *>())
            if (b->property("Tag").toInt() == tag)
                return b;
        return nullptr;
    }
    // Counts by dynamic_cast, so elements of a class derived from T are counted as well. Tests
    // that mix such types on one sheet have to allow for that.
    template <class T> int anzahl() const
    {
        int n = 0;
        for (int32_t i = 0; i < blatt->Elemente.Count(); ++i)
            n += dynamic_cast<T *>(blatt->Elemente.At(i)) != nullptr;
        return n;
    }
    // A marked element of the sheet, as the select tool leaves it.
    template <class T> T *element(double l, double o, double r, double u)
    {
        // The box is in millimetres. SetTopHeightLeftWidth comes before anything reads Left(),
        // Top(), Width() or Height() of the new element, and the marking comes before
        // AktElementInEigenschaften, which puts the marked element into the panel. Elements made
        // earlier are not unmarked here; a test that wants a single marked element calls
        // SetMarkiert(false) on the others itself.
        T *e = neu<T>(*blatt, l, o, r, u);
        e->SetTopHeightLeftWidth();
        e->SetMarkiert(true);
        ctrl->AktElementInEigenschaften();
        return e;
    }

    std::unique_ptr<TLabelMaskenEditorCtrl> ctrl;
    // Borrowed from the controller and valid as long as ctrl is.
    TQvBlatt *blatt = nullptr;
};

// ---------------------------------------------------------------- tools and mouse

TEST_F(Eingabe, KlickOhneZiehenLaesstKeinRechteck)
{
    // The tool is chosen once and all three gestures use it, which also proves that a discarded
    // click does not switch it off.
    werkzeug(622)->click();
    ASSERT_EQ(ctrl->NeuEingabe, eNeuEingabeFormRechteck);
    ziehe(300, 300, 300, 300);
    EXPECT_EQ(anzahl<TqvRect>(), 0);
    ziehe(301, 301, 302, 302);
    EXPECT_EQ(anzahl<TqvRect>(), 0) << "one pixel each way is still a click";
    // Dragged out it stays, with the dragged size, and the tool stays chosen.
    ziehe(300, 300, 380, 340);
    ASSERT_EQ(anzahl<TqvRect>(), 1);
    // A new element is appended, so the one just drawn is the last in the list. From 300, 300 to
    // 380, 340 it must measure 80 x 40 pixels.
    TQvShape *r = blatt->Elemente.At(blatt->Elemente.Count() - 1);
    EXPECT_EQ(r->Width(), 80);
    EXPECT_EQ(r->Height(), 40);
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeFormRechteck);
}

// The limit scales with the zoom, and reaching it no longer snaps. At 100 % it is 7 pixels, so 3
// and 6 snap and 7 stays slanted; at 400 % it is 28, so 27 snaps and 28 does not. The case of -20
// shows that the distance counts without its sign.
TEST_F(Eingabe, LinieRastetNahDerWaagerechtenEin)
{
    struct Fall
    {
        double zoom;
        int dy; // the release lies this far below the start
        bool gerade;
    };
    // Round(zoom x 7 / 100): 7 pixels at 100 %, 28 at 400 %.
    const Fall faelle[] = {{100, 3, true},  {100, 6, true},   {100, 7, false},
                           {400, 27, true}, {400, 28, false}, {400, -20, true}};
    for (const Fall &f : faelle) {
        // 0, 0 gives no point to zoom about, so the outline goes to its normal place and the pixel
        // coordinates below stay usable at both zooms.
        ctrl->ZoomProzent(f.zoom, 0, 0);
        werkzeug(621)->click();
        // The lines of earlier rounds stay on the sheet, hence the count is compared with the one
        // before the drag and not with 1.
        const int vorher = anzahl<TQvLinie>();
        ziehe(200, 300, 400, 300 + f.dy);
        ASSERT_EQ(anzahl<TQvLinie>(), vorher + 1) << f.zoom << " " << f.dy;
        auto *l = dynamic_cast<TQvLinie *>(blatt->Aktelement());
        ASSERT_NE(l, nullptr);
        // A straight line keeps the element's least extent of 0.000001 mm.
        EXPECT_EQ(std::abs(l->Unten().mm() - l->Oben().mm()) < 1e-5, f.gerade)
            << f.zoom << " " << f.dy;
        // The snap flattens the height and must leave the length alone; a line collapsed in both
        // directions would otherwise pass the check above.
        EXPECT_GT(l->Rechts().mm() - l->Links().mm(), 0);
    }
    // Nearly vertical the same way.
    ctrl->ZoomProzent(100, 0, 0);
    werkzeug(621)->click();
    // 5 pixels across over 200 down: below the limit of 7 at 100 %, so both ends get the same x.
    ziehe(500, 100, 505, 300);
    auto *l = dynamic_cast<TQvLinie *>(blatt->Aktelement());
    ASSERT_NE(l, nullptr);
    EXPECT_NEAR(l->Links().mm(), l->Rechts().mm(), 1e-5);
}

// Each click fixes a corner while a further loose point trails the mouse. Choosing the select tool
// ends the drawing and must drop that loose point: three clicks and a later move to 400, 400 leave
// three points, not four.
TEST_F(Eingabe, PolylinieMitDreiKlicksDannWaehlen)
{
    werkzeug(623)->click();
    ASSERT_EQ(ctrl->NeuEingabe, eNeuEingabeFormPolyLinie);
    const QPoint punkte[] = {{200, 200}, {320, 220}, {260, 330}};
    for (const QPoint &p : punkte) {
        // The move goes first, as with a real mouse, because the loose point has to be at the
        // click's place when the button goes down.
        maus(QEvent::MouseMove, p.x(), p.y(), Qt::NoButton);
        maus(QEvent::MouseButtonPress, p.x(), p.y(), Qt::LeftButton);
        maus(QEvent::MouseButtonRelease, p.x(), p.y(), Qt::NoButton);
    }
    // Between clicks the last point follows the mouse; the release kept the polyline.
    maus(QEvent::MouseMove, 400, 400, Qt::NoButton);
    ASSERT_EQ(anzahl<TQvPolyLinie>(), 1);
    werkzeug(605)->click();
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeNichts);
    auto *pl = dynamic_cast<TQvPolyLinie *>(blatt->Elemente.At(blatt->Elemente.Count() - 1));
    ASSERT_NE(pl, nullptr);
    ASSERT_EQ(pl->PANeu.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The second argument of ikonvPix2mm picks the axis, true for x and false for y. The last
        // one is false for a place on the sheet, as here, and true where a distance is converted,
        // as in the guide line test.
        EXPECT_NEAR(pl->PANeu[i].x.mm(), blatt->ikonvPix2mm(punkte[i].x(), true, true, false).mm(),
                    0.01)
            << i;
        EXPECT_NEAR(pl->PANeu[i].y.mm(), blatt->ikonvPix2mm(punkte[i].y(), false, true, false).mm(),
                    0.01)
            << i;
    }
}

TEST_F(Eingabe, UmschaltKlickBildetMehrfachauswahl)
{
    // The millimetre value of pixel 0 serves as the origin. Offsets added to it land in the
    // visible part of the sheet wherever the outline happens to lie.
    const double x0 = blatt->ikonvPix2mm(0, true, true, false).mm();
    const double y0 = blatt->ikonvPix2mm(0, false, true, false).mm();
    auto *a = element<TqvRect>(x0 + 20, y0 + 20, x0 + 40, y0 + 40);
    auto *b = element<TqvRect>(x0 + 60, y0 + 20, x0 + 80, y0 + 40);
    // Both are filled, as the clicks below go to their middles and not to their borders.
    a->Brush.Style = b->Brush.Style = bsSolid;
    werkzeug(605)->click();
    const QPoint pa(a->Left() + a->Width() / 2, a->Top() + a->Height() / 2);
    const QPoint pb(b->Left() + b->Width() / 2, b->Top() + b->Height() / 2);
    // element() has left both rectangles marked, so this plain click has to settle on a first
    // before the Shift click can add b.
    ziehe(pa.x(), pa.y(), pa.x(), pa.y());
    EXPECT_TRUE(a->Markiert());
    ziehe(pb.x(), pb.y(), pb.x(), pb.y(), Qt::ShiftModifier);
    ASSERT_NE(blatt->Markierung(), nullptr);
    // The list is searched rather than compared by position, so the order in which the group keeps
    // its members is left open here.
    const auto &gruppe = blatt->Markierung()->MarkerList;
    EXPECT_EQ(gruppe.size(), 2u);
    EXPECT_NE(std::find(gruppe.begin(), gruppe.end(), a), gruppe.end());
    EXPECT_NE(std::find(gruppe.begin(), gruppe.end(), b), gruppe.end());
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeMarkierung);
    // The next tool choice ends the multi-selection.
    werkzeug(605)->click();
    EXPECT_EQ(blatt->Markierung(), nullptr);
}

TEST_F(Eingabe, DropdownPanelNebenSeinemKnopf)
{
    QToolButton *text = form()->findChild<QToolButton *>(QStringLiteral("texttoolb"));
    auto *panel = form()->findChild<QWidget *>(QStringLiteral("paneltextmenue"));
    ASSERT_NE(panel, nullptr);
    // Opened by the tag of its group button, without any mouse, to check the panel's place by
    // itself. Its x is compared with the button's x mapped into pFormMaskeneditor, so both are
    // measured in the same widget.
    form()->ShowPanel(610);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_GT(panel->x(), text->mapTo(form()->pFormMaskeneditor, QPoint(0, 0)).x());
    EXPECT_TRUE(form()->findChild<QWidget *>(QStringLiteral("panelzoommenue"))->isHidden());
    // The button itself only ends the tool; a mouse move over the sheet hides the panel.
    ctrl->NeuEingabeStart(eNeuEingabeFormRechteck);
    text->click();
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeNichts);
    form()->ShowPanel(610);
    maus(QEvent::MouseMove, 10, 10, Qt::NoButton);
    EXPECT_TRUE(panel->isHidden());
}

// Unmarking the current element for a rubber band or a zoom closes an open tool drop-down.
TEST_F(Eingabe, AbwahlFuerGummibandUndZoomSchliesstDasPanel)
{
    auto *panel = form()->findChild<QWidget *>(QStringLiteral("paneltextmenue"));
    ASSERT_NE(panel, nullptr);
    werkzeug(622)->click();
    // Starts 20 pixels inside the outline. The drawn rectangle stays the current element, which is
    // what the zoom below has to unmark.
    const int32_t x = blatt->LabelBlatt.Left + 20, y = blatt->LabelBlatt.Top + 20;
    ziehe(x, y, x + 80, y + 40);
    ASSERT_NE(blatt->Aktelement(), nullptr);
    form()->ShowPanel(610);
    ASSERT_FALSE(panel->isHidden());
    // Choosing the zoom-in tool is the first way to unmark: the panel must close with it, although
    // no mouse has moved over the sheet.
    ctrl->Zoom(1);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeZoomPlus);

    werkzeug(622)->click();
    // The second way needs a new current element. This rectangle runs from y + 60 to y + 100 and
    // so keeps clear of the first one, which ends at y + 40.
    ziehe(x, y + 60, x + 80, y + 100);
    ASSERT_NE(blatt->Aktelement(), nullptr);
    ctrl->NeuEingabeStart(eNeuEingabeNichts);
    form()->ShowPanel(610);
    ASSERT_FALSE(panel->isHidden());
    // Called on the controller itself, so no mouse move of the view can hide the panel first. The
    // point 300 pixels right and down hits neither rectangle, so the press unmarks and begins a
    // rubber band.
    ctrl->BlattMouseDown(x + 300, y + 300);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeMarkierung);
}

TEST_F(Eingabe, TextKnopfOeffnetSeinPanel)
{
    auto *panel = form()->findChild<QWidget *>(QStringLiteral("paneltextmenue"));
    ASSERT_NE(panel, nullptr);
    // Some other tool is active first, so that the change to eNeuEingabeNichts is a visible effect
    // of the click.
    ctrl->NeuEingabeStart(eNeuEingabeFormRechteck);
    werkzeug(610)->click();
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeNichts);
    EXPECT_FALSE(panel->isHidden()) << "a click opens the drop-down, as hovering does";
    // Its first row starts the text tool and closes the panel.
    QToolButton *normal = nullptr;
    // Searched inside the panel and not through werkzeug(), so the test also proves that the row
    // with this tag belongs to this drop-down.
    for (QToolButton *b : panel->findChildren<QToolButton *>())
        if (b->property("Tag").toInt() == 611)
            normal = b;
    ASSERT_NE(normal, nullptr);
    normal->click();
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeTextLabel);
    EXPECT_TRUE(panel->isHidden());
    // The other group buttons likewise.
    for (const auto &[tag, name] :
         {std::pair{620, "panelsymbolmenue"}, std::pair{660, "panelbildmenue"},
          std::pair{670, "panelzoommenue"}}) {
        werkzeug(tag)->click();
        EXPECT_FALSE(form()->findChild<QWidget *>(QString::fromLatin1(name))->isHidden()) << tag;
        // The text panel was closed by its own row. Opening one of the other drop-downs must not
        // bring it back.
        EXPECT_TRUE(panel->isHidden()) << tag;
    }
}

TEST_F(Eingabe, GezeichnetesRechteckZeigtSeineGroesse)
{
    werkzeug(622)->click();
    // 40 x 20 mm from a point inside the outline.
    const int32_t x = blatt->LabelBlatt.Left + 20, y = blatt->LabelBlatt.Top + 20;
    // The wanted size goes from the start pixel to millimetres, gets 40 and 20 added and returns
    // to whole pixels. At 100 % a pixel is 25.4 / 96, about 0.26 mm, so the drawn size can miss 40
    // x 20 by a little.
    const double lmm = blatt->ikonvPix2mm(x, true, true, false).mm();
    const double omm = blatt->ikonvPix2mm(y, false, true, false).mm();
    const int32_t x2 = blatt->ikonvmm2Pix(Length::fromMm(lmm + 40), true, true, false);
    const int32_t y2 = blatt->ikonvmm2Pix(Length::fromMm(omm + 20), false, true, false);
    ziehe(x, y, x2, y2);
    ASSERT_EQ(anzahl<TqvRect>(), 1);
    TQvShape *r = blatt->Aktelement();
    ASSERT_NE(r, nullptr);
    double breite = 0, hoehe = 0;
    form()->ebreite->GetValueX(breite);
    form()->eHoehe->GetValueX(hoehe);
    // 0.5 mm leaves room for the rounding to whole pixels. The comparison with the element itself
    // is ten times tighter, as panel and element carry the same rounding.
    EXPECT_NEAR(breite, 40, 0.5);
    EXPECT_NEAR(hoehe, 20, 0.5);
    EXPECT_NEAR(breite, r->Rechts().mm() - r->Links().mm(), 0.05);
    EXPECT_NEAR(hoehe, r->Unten().mm() - r->Oben().mm(), 0.05);
}

TEST_F(Eingabe, ZeichnenIstEinEigenerUndoSchritt)
{
    // The settings are copied, changed and set as a whole. MitUndo has to be on before the first
    // SaveUndo below.
    ToSetupLabels lab = *oSetups->getLabels();
    lab.MitUndo = 1;
    oSetups->setLabels(lab);
    // Room for the moves.
    form()->BlattAnsicht->resize(1100, 800);
    form()->LabelblattZentrieren();
    TQvShape *a = element<TqvRect>(20, 20, 40, 40);
    a->Brush.Style = bsSolid;
    // This rectangle was put on the sheet directly and not through a tool, so its state is saved
    // by hand. It is the step the second undo must return to.
    ctrl->SaveUndo();
    const int32_t links = a->Left();
    // Move the rectangle, then draw a second one.
    werkzeug(605)->click();
    const QPoint mitte(a->Left() + a->Width() / 2, a->Top() + a->Height() / 2);
    maus(QEvent::MouseButtonPress, mitte.x(), mitte.y(), Qt::LeftButton);
    // These are distances from the grabbed point, not from one another: the rectangle ends 60
    // pixels to the right, not 100. All three moves belong to one drag and must become one undo
    // step.
    for (int dx : {10, 30, 60})
        maus(QEvent::MouseMove, mitte.x() + dx, mitte.y(), Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, mitte.x() + 60, mitte.y(), Qt::NoButton);
    ASSERT_EQ(blatt->Elemente.At(0)->Left(), links + 60);
    werkzeug(622)->click();
    ziehe(600, 400, 680, 450);
    ASSERT_EQ(anzahl<TqvRect>(), 2);

    // Three states are walked through: the rectangle at its old place, the rectangle moved by 60,
    // and both rectangles. Two undos lead from the last to the first and two redos back. After an
    // undo the elements are taken from the list again, and the pointer a is no longer used.
    TLabelMaskenEditorQD4Ctrl &qd4 = *ctrl->QD4Ctrl;
    qd4.UndoRedo(true);
    ASSERT_EQ(anzahl<TqvRect>(), 1) << "only the drawing is undone";
    EXPECT_EQ(blatt->Elemente.At(0)->Left(), links + 60);
    qd4.UndoRedo(true);
    ASSERT_EQ(anzahl<TqvRect>(), 1);
    EXPECT_EQ(blatt->Elemente.At(0)->Left(), links);
    qd4.UndoRedo(false);
    EXPECT_EQ(blatt->Elemente.At(0)->Left(), links + 60);
    qd4.UndoRedo(false);
    EXPECT_EQ(anzahl<TqvRect>(), 2) << "redo brings the drawn rectangle back";

    // A text is a step once it is typed, not while it is the bare typing mark.
    const int32_t schritt = qd4.undonr;
    werkzeug(611)->click();
    ziehe(300, 500, 300, 500);
    ASSERT_EQ(anzahl<TQvLabel>(), 1);
    EXPECT_EQ(qd4.undonr, schritt);
    taste(Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
    taste(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_EQ(qd4.undonr, schritt + 1);
    // Undoing the typed text removes the whole element and does not go back to an empty one with
    // the typing mark, since that state was never a step.
    qd4.UndoRedo(true);
    EXPECT_EQ(anzahl<TQvLabel>(), 0);
    qd4.UndoRedo(false);
    EXPECT_EQ(anzahl<TQvLabel>(), 1);
}

// ---------------------------------------------------------------- guide lines

// Pixels of the sheet in the box of a guide line drawn in about that colour.
int punkteIn(QWidget *ansicht, const TQvShape &e, bool rot)
{
    // Renders the view and counts inside the element's box, cut to the picture on all four sides
    // because a box may reach beyond the sheet.
    const QImage bild = ansicht->grab().toImage();
    int n = 0;
    for (int y = std::max(0, e.Top()); y < e.Top() + e.Height() && y < bild.height(); ++y)
        for (int x = std::max(0, e.Left()); x < e.Left() + e.Width() && x < bild.width(); ++x) {
            const QRgb p = bild.pixel(x, y);
            const int an = rot ? qRed(p) : qBlue(p);
            const int aus = rot ? qBlue(p) : qRed(p);
            // The wanted channel must exceed 200 and both others stay below 80. White fails
            // because its other channels are 255 too, and grey and black fail as well; pure blue
            // (0, 0, 255) counts when rot is false.
            n += an > 200 && aus < 80 && qGreen(p) < 80;
        }
    return n;
}

// A guide line made through the menu: a click a few pixels beside it marks it alone (drawn red,
// its place in the panel), a drag moves it across its direction only, the panel's place field
// with Enter moves it there, and Delete removes it. A rubber band over it leaves it unmarked.
TEST_F(Eingabe, HilfslinieMarkierenZiehenUndLoeschen)
{
    TMaskenEditorqd4 &f = *form();
    // The sheet at its size before anything is placed: the outline stays where it is.
    f.BlattAnsicht->resize(1000, 700);
    // Grabbing a widget that is not yet shown makes Qt deliver its pending resize first. Without
    // it the new size would arrive with a later grab, after the lines have been placed.
    f.BlattAnsicht->grab();
    werkzeug(605)->click();
    for (const bool vertikal : {true, false}) {
        SCOPED_TRACE(vertikal ? "vertikal" : "horizontal");
        QAction *menue = f.MainMenu1->findChild<QAction *>(
            vertikal ? QStringLiteral("mmHilfslinienVertikal")
                     : QStringLiteral("mmHilfslinienHorizontal"));
        ASSERT_NE(menue, nullptr);
        // Each round removes what it has added, so the horizontal line starts from the same count
        // as the vertical one, and index vorher is the new line.
        const int32_t vorher = blatt->Elemente.Count();
        menue->trigger();
        ASSERT_EQ(blatt->Elemente.Count(), vorher + 1);
        auto *h = dynamic_cast<TQvHilfsLinie *>(blatt->Elemente.At(vorher));
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(h->horiz, vertikal ? TQvHilfsLinie::kVertikal : TQvHilfsLinie::kHorizontal);
        // Drawn 20 pixels from the sheet's edge, blue.
        const QPoint linie = vertikal ? QPoint(h->Left() + 5, blatt->LabelBlatt.Top + 30)
                                      : QPoint(blatt->LabelBlatt.Left + 30, h->Top() + 5);
        // The box of a guide line begins 6 pixels before the line's place, as the check after the
        // typed place shows. A place at pixel 20 gives a box starting at 14, and 5 more is 19.
        EXPECT_EQ(vertikal ? linie.x() : linie.y(), 19);
        EXPECT_GT(punkteIn(f.BlattAnsicht, *h, false), 10);
        EXPECT_EQ(punkteIn(f.BlattAnsicht, *h, true), 0);

        // A rubber band across it, from the free sheet, around a rectangle.
        const double x0 = blatt->ikonvPix2mm(0, true, true, false).mm();
        const double y0 = blatt->ikonvPix2mm(0, false, true, false).mm();
        // From 8 to 12 mm off the sheet's corner, about pixel 30 to 45 at 100 %. The band from 2,
        // 2 to 200, 200 encloses it completely and crosses the guide line at 20 on the way.
        auto *r = neu<TqvRect>(*blatt, x0 + 8, y0 + 8, x0 + 12, y0 + 12);
        r->SetTopHeightLeftWidth();
        ziehe(2, 2, 200, 200);
        EXPECT_TRUE(r->Markiert());
        EXPECT_FALSE(h->Markiert());
        // With a single element caught there may be no multi-selection object. If there is one,
        // the guide line must not be among its members.
        if (const TqvMark *m = blatt->Markierung()) {
            EXPECT_EQ(std::find(m->MarkerList.begin(), m->MarkerList.end(), h),
                      m->MarkerList.end());
        }
        // The tool choice ends the selection left by the band before the rectangle is taken off
        // the sheet, so the selection does not go on naming a removed element.
        werkzeug(605)->click();
        blatt->Entferne(r);

        // A click 3 pixels beside the line marks it.
        const QPoint daneben = linie + (vertikal ? QPoint(3, 0) : QPoint(0, -3));
        ziehe(daneben.x(), daneben.y(), daneben.x(), daneben.y());
        ASSERT_TRUE(h->Markiert());
        EXPECT_EQ(blatt->Aktelement(), h);
        EXPECT_TRUE(h->Ecken.empty()) << "a guide line has no grips";
        EXPECT_GT(punkteIn(f.BlattAnsicht, *h, true), 10);
        EXPECT_EQ(punkteIn(f.BlattAnsicht, *h, false), 0);
        // The panel: its place across, its colour and style; no size.
        EXPECT_EQ(f.eLinks->isEnabled(), vertikal);
        EXPECT_EQ(f.eOben->isEnabled(), !vertikal);
        EXPECT_FALSE(f.ebreite->isEnabled());
        EXPECT_FALSE(f.eHoehe->isEnabled());
        EXPECT_FALSE(f.eSchriftbox->isEnabled());
        EXPECT_TRUE(f.eStyle->isEnabled());
        auto *stift = f.findChild<QToolButton *>(QStringLiteral("btnFarbeUmriss"));
        ASSERT_NE(stift, nullptr);
        EXPECT_TRUE(stift->isEnabled());
        EXPECT_FALSE(f.findChild<QToolButton *>(QStringLiteral("btnFarbeVoll"))->isEnabled());
        TMaskenEditorDatenRec d;
        ctrl->DatenAusForm(d);
        // The coordinate along the line reads 0 in the record, whatever the element's box says.
        EXPECT_NEAR(d.eLinks, vertikal ? h->Links().mm() : 0, 0.06);
        EXPECT_NEAR(d.eOben, vertikal ? 0 : h->Oben().mm(), 0.06);
        EXPECT_EQ(d.FarbeUmriss, clBlue);
        EXPECT_EQ(d.eStyle, 0);

        // Dragged 40 pixels across and 25 along: it moves across only.
        const Length links = h->Links(), oben = h->Oben();
        const int32_t l = h->Left(), t = h->Top();
        // The drag starts at the same spot that marked the line. Of the 40 pixels across and 25
        // down a vertical line takes just the 40 and a horizontal one just the 25.
        ziehe(daneben.x(), daneben.y(), daneben.x() + 40, daneben.y() + 25);
        if (vertikal) {
            EXPECT_EQ(h->Left(), l + 40);
            EXPECT_EQ(h->Top(), t);
            EXPECT_NEAR((h->Links() - links).mm(), blatt->ikonvPix2mm(40, true, true, true).mm(),
                        1e-6);
            EXPECT_EQ(h->Oben(), oben);
        } else {
            EXPECT_EQ(h->Top(), t + 25);
            EXPECT_EQ(h->Left(), l);
            EXPECT_NEAR((h->Oben() - oben).mm(), blatt->ikonvPix2mm(25, false, true, true).mm(),
                        1e-6);
            EXPECT_EQ(h->Links(), links);
        }
        EXPECT_TRUE(h->Markiert());

        // The place typed into the panel, with Enter.
        TqvEdit *feld = vertikal ? f.eLinks : f.eOben;
        // setText alone changes the field and not the line. The Enter key, sent to the field as
        // the keyboard would send it, applies the value.
        feld->setText(QStringLiteral("30"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(feld, &enter);
        EXPECT_NEAR(vertikal ? h->Links().mm() : h->Oben().mm(), 30, 1e-6);
        // The pixel place of 30 mm less the 6 pixels by which the box begins before the line.
        EXPECT_EQ(vertikal ? h->Left() : h->Top(),
                  blatt->ikonvmm2Pix(Length::fromMm(30), vertikal, true, false) - 6);

        // Delete takes it away.
        EXPECT_TRUE(taste(Qt::Key_Delete));
        EXPECT_EQ(blatt->Elemente.Count(), vorher);
        EXPECT_EQ(blatt->Aktelement(), nullptr);
    }
}

// ---------------------------------------------------------------- placeholders

TEST_F(Eingabe, PlatzhalterDesselbenFeldesWerdenVonObenNachUntenNummeriert)
{
    // 255 switches the automatic numbering on and 0, further down, switches it off. The setting
    // has to be in place before the first element is shown in the panel, because that is when the
    // numbers are given.
    ToSetupLabels lab = *oSetups->getLabels();
    lab.MitAutoDSNummer = 255;
    oSetups->setLabels(lab);
    // Three call-sign placeholders, placed bottom first, and one of another field.
    auto platz = [&](int32_t feld, double oben) {
        // Unlike element() this neither marks the placeholder nor shows it in the panel, so
        // nothing is numbered until the test asks for it.
        auto *p = neu<TQvPlatzhalter>(*blatt, 20, oben, 50, oben + 5);
        p->phFeldIndex = feld;
        p->Setcaption(QStringLiteral("Call"));
        p->SetTopHeightLeftWidth();
        return p;
    };
    // Created at 60, 20 and 40 mm. Numbers given in list order would be 1, 2, 3 for unten, oben,
    // mitte; by height they must be 3, 1, 2.
    TQvPlatzhalter *unten = platz(2, 60);
    TQvPlatzhalter *oben = platz(2, 20);
    TQvPlatzhalter *mitte = platz(2, 40);
    TQvPlatzhalter *band = platz(17, 30);
    // A number that belongs to the other field's group. It has to survive the numbering of the
    // call signs and goes to 0 once this placeholder is shown itself, being alone in its group.
    band->phDSNummer = 4;
    // Showing a placeholder's properties numbers its group; the panel shows its number.
    mitte->SetMarkiert(true);
    ctrl->AktElementInEigenschaften();
    EXPECT_EQ(oben->phDSNummer, 1);
    EXPECT_EQ(mitte->phDSNummer, 2);
    EXPECT_EQ(unten->phDSNummer, 3);
    EXPECT_EQ(form()->eDSNummer->text(), QStringLiteral("2"));
    EXPECT_EQ(band->phDSNummer, 4);
    // Alone in its group a placeholder carries no number.
    mitte->SetMarkiert(false);
    band->SetMarkiert(true);
    ctrl->AktElementInEigenschaften();
    EXPECT_EQ(band->phDSNummer, 0);
    // Deleting one numbers the rest of its group again.
    band->SetMarkiert(false);
    oben->SetMarkiert(true);
    ctrl->AktElementInEigenschaften();
    EXPECT_TRUE(taste(Qt::Key_Delete));
    // Two call signs and the one of the other field are left. The remaining pair moves up, so 2
    // and 3 become 1 and 2.
    ASSERT_EQ(anzahl<TQvPlatzhalter>(), 3);
    EXPECT_EQ(mitte->phDSNummer, 1);
    EXPECT_EQ(unten->phDSNummer, 2);

    // Without the setting the numbers stay as they are.
    lab.MitAutoDSNummer = 0;
    oSetups->setLabels(lab);
    // A number the automatic would never give to the upper one of two. Staying at 5 in both the
    // element and the panel proves that nothing was renumbered.
    mitte->phDSNummer = 5;
    mitte->SetMarkiert(true);
    ctrl->AktElementInEigenschaften();
    EXPECT_EQ(mitte->phDSNummer, 5);
    EXPECT_EQ(unten->phDSNummer, 2);
    EXPECT_EQ(form()->eDSNummer->text(), QStringLiteral("5"));
}


// The same editor on a label that has a logbook of the standard type, so the placeholder list
// opens without asking for one. Undo is on and the bare design is saved as the first step. The
// helpers find a row of the list by its text, press it or drop it on the sheet.
class Platzhalter : public Eingabe
{
protected:
    void SetUp() override
    {
        Eingabe::SetUp();
        // The logbook data is read into a copy, changed and written back as a whole, so that all
        // other members keep their values.
        TLLogbuch LL;
        label->getLL_(LL);
        LL.DateiTyp = qdqso::kDateiTypStandard;
        LL.IstNichtLogbuch = 0;
        label->setLL(LL);
        ToSetupLabels lab = *oSetups->getLabels();
        lab.MitUndo = 1;
        oSetups->setLabels(lab);
        // The step of the loaded design.
        ctrl->SaveUndo();
    }
    // The name of field n with the option that pads it with dots, the form in which the list
    // offers it. The caption of a dropped placeholder is compared with the name without that
    // option.
    QString feld(int32_t n)
    {
        return label->GlobCNr2Feldname(n, false, feldOptionBit(eProjectFeldMitPunkt), false, false);
    }
    TPlatzhalterListe *liste() { return form()->PlatzhalterListe; }
    // Both sides are compared as shown: the row's text without surrounding blanks against the
    // display form of the entry. Headings are found too. The result is -1 when there is no such
    // row, and it must be checked before it goes to item() or to a drop.
    int zeile(const QString &text)
    {
        for (int i = 0; i < liste()->count(); ++i)
            if (liste()->item(i)->text().trimmed() == TPlatzhalterListe::anzeige(text))
                return i;
        return -1;
    }
    // A press on a list row, as the mouse gives it.
    void drueckeZeile(int i)
    {
        // Qt item views take the mouse at their viewport and not at the list itself, so position
        // and target both refer to it. The row must exist, since item() gives nullptr for any
        // other number.
        QWidget *vp = liste()->viewport();
        const QPoint p = liste()->visualItemRect(liste()->item(i)).center();
        QMouseEvent d(QEvent::MouseButtonPress, p, vp->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &d);
        QMouseEvent l(QEvent::MouseButtonRelease, p, vp->mapToGlobal(p), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &l);
    }
    // A list row dropped on the sheet at (x, y).
    bool lasseFallen(int i, int x, int y)
    {
        // The list's own model writes the drag data, so the test covers the real format between
        // list and sheet. The data is held here because the events only point to it.
        std::unique_ptr<QMimeData> d(liste()->model()->mimeData({liste()->model()->index(i, 0)}));
        QDragEnterEvent rein(QPoint(x, y), Qt::CopyAction, d.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form()->BlattAnsicht, &rein);
        // Qt delivers no drop after a refused enter, and the helper keeps to that. False therefore
        // means that either of the two steps was turned down.
        if (!rein.isAccepted())
            return false;
        QDropEvent drop(QPointF(x, y), Qt::CopyAction, d.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form()->BlattAnsicht, &drop);
        return drop.isAccepted();
    }
};

// On a label without logbook the placeholder button asks for one: bound, the list of its fields
// opens at once and the settings page names the file; cancelled, nothing opens.
TEST_F(Eingabe, PlatzhalterOhneLogbuchOeffnetDieListeNachDemZuordnen)
{
    qdimport::startImportFkt();
    const auto alt = importDienste().LogbuchZuordnung;
    const auto zurueck = qScopeGuard([&] {
        importDienste().LogbuchZuordnung = alt;
        qdimport::stopImportFkt();
    });
    const QString datei = QStringLiteral("/daten/logbuch/Log1");
    bool binden = false;
    int gefragt = 0;
    // Plays the user's answer: with binden false it returns false like a cancelled dialog,
    // otherwise it binds the logbook to the label and stores it. gefragt counts how often the
    // editor asked at all, which is how the last click proves that it did not.
    importDienste().LogbuchZuordnung = [&](QObject *, TdbProject *l, QString *, QString *,
                                           uint8_t *) {
        ++gefragt;
        if (!binden || !l)
            return false;
        TLLogbuch LL;
        l->getLL_(LL);
        LL.DateiTyp = qdqso::kDateiTypStandard;
        LL.IstNichtLogbuch = 0;
        LL.ImportDatei.setStr(datei);
        l->setLL(LL);
        return l->Change(eDBChangeStd);
    };
    auto *panel = form()->findChild<QWidget *>(QStringLiteral("panelPlatzhalterliste"));
    ASSERT_NE(panel, nullptr);
    werkzeug(681)->click();
    EXPECT_EQ(gefragt, 1);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(form()->PlatzhalterListe->count(), 0);

    binden = true;
    werkzeug(681)->click();
    EXPECT_EQ(gefragt, 2);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_GT(form()->PlatzhalterListe->count(), 30);
    EXPECT_EQ(form()->lDatei->text(), datei);
    // Bound now: the next click closes the list without asking.
    werkzeug(681)->click();
    EXPECT_EQ(gefragt, 2);
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(Platzhalter, WerkzeugZeigtDieFelderDesLogbuchs)
{
    auto *panel = form()->findChild<QWidget *>(QStringLiteral("panelPlatzhalterliste"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isHidden());
    werkzeug(681)->click();
    ASSERT_FALSE(panel->isHidden());
    // The state owner's entries, shown by their captions.
    QStringList erwartet;
    // The controller's state goes back to hidden first, so that this call opens the list as the
    // click did and fills erwartet with the same entries. The state is then open again, and the
    // click at the end closes the list.
    ctrl->Platzhalter_setVisible(false);
    ctrl->PlatzhalterEingabe(erwartet);
    ASSERT_GT(erwartet.size(), 30);
    const QStringList eintraege = liste()->eintraege();
    EXPECT_EQ(eintraege, erwartet);
    ASSERT_EQ(liste()->count(), erwartet.size());
    for (int i = 0; i < liste()->count(); ++i)
        EXPECT_EQ(liste()->item(i)->text().trimmed(), TPlatzhalterListe::anzeige(erwartet[i])) << i;
    // The logbook's call, date and a further field are there; headings cannot be picked.
    for (int32_t n : {1, 2, 59}) {
        ASSERT_FALSE(feld(n).isEmpty());
        EXPECT_GE(zeile(feld(n)), 0) << feld(n).toStdString();
    }
    // A heading that must be the very first row. It can be found by its text like a field, but it
    // cannot be selected.
    const int wichtig = zeile(QStringLiteral("wichtig"));
    ASSERT_EQ(wichtig, 0);
    EXPECT_FALSE(liste()->item(wichtig)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(liste()->item(zeile(feld(2)))->flags() & Qt::ItemIsDragEnabled);
    // A second click closes the list.
    werkzeug(681)->click();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(liste()->count(), 0);
}

TEST_F(Platzhalter, GezogenesFeldWirdPlatzhalterMitUndoSchritt)
{
    werkzeug(681)->click();
    const int rufzeichen = zeile(feld(2));
    ASSERT_GE(rufzeichen, 0);
    // Taken after the list was opened, so that just the drop itself can raise it. The drop must
    // count as one step, with the element complete in it.
    const int32_t schritt = ctrl->QD4Ctrl->undonr;
    const int32_t x = blatt->LabelBlatt.Left + 50, y = blatt->LabelBlatt.Top + 40;
    ASSERT_TRUE(lasseFallen(rufzeichen, x, y));
    ASSERT_EQ(anzahl<TQvPlatzhalter>(), 1);
    auto *p = dynamic_cast<TQvPlatzhalter *>(blatt->Aktelement());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->phFeldIndex, 2);
    // The caption is the field's name without the dots that pad it to the field's width.
    EXPECT_EQ(p->Caption, label->GlobCNr2Feldname(2, false, 0, false, false).trimmed());
    EXPECT_FALSE(p->Caption.endsWith(QLatin1Char('.')));
    // 0.3 mm is a little more than one pixel at 100 %, which is 25.4 / 96 or about 0.26 mm. The
    // upper left corner goes to the point of the drop.
    EXPECT_NEAR(p->Links().mm(), blatt->ikonvPix2mm(x, true, true, false).mm(), 0.3);
    EXPECT_NEAR(p->Oben().mm(), blatt->ikonvPix2mm(y, false, true, false).mm(), 0.3);
    EXPECT_EQ(ctrl->QD4Ctrl->undonr, schritt + 1);
    ctrl->QD4Ctrl->UndoRedo(true);
    EXPECT_EQ(anzahl<TQvPlatzhalter>(), 0);
    ctrl->QD4Ctrl->UndoRedo(false);
    EXPECT_EQ(anzahl<TQvPlatzhalter>(), 1);
    // A heading is no field.
    EXPECT_FALSE(lasseFallen(zeile(QStringLiteral("weitere")), x, y + 100));
    EXPECT_EQ(anzahl<TQvPlatzhalter>(), 1);
}

// A field of an ADIF file dropped from the list: named without its padding dots, and as wide
// as the file's longest value, so that a frequency prints on one line.
TEST_F(Platzhalter, FeldEinerAdifDateiHatDieBreiteSeinerWerte)
{
    TLLogbuch LL;
    label->getLL_(LL);
    LL.DateiTyp = qdqso::kDateiTypTrenn;
    LL.Logbuchprogramm.setStr(QStringLiteral("ADIF"));
    const std::pair<const char *, uint8_t> spalten[] = {
        {"QSO_DATE", 8}, {"CALL", 6}, {"FREQ", 7}, {"MODE", 4}};
    // Describes the file's columns by hand: a name and the width of its longest value. The blocks
    // count from 0 and the field numbers of placeholders from 1, so FREQ in block 2 becomes field
    // 3, as checked after the drop.
    for (size_t i = 0; i < std::size(spalten); ++i) {
        LL.DBBlock[i].s.setStr(QString::fromLatin1(spalten[i].first));
        LL.DBBlock[i].anz = spalten[i].second;
    }
    label->setLL(LL);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    werkzeug(681)->click();
    const int freq = zeile(QStringLiteral("FREQ"));
    ASSERT_GE(freq, 0);
    ASSERT_TRUE(lasseFallen(freq, blatt->LabelBlatt.Left + 60, blatt->LabelBlatt.Top + 60));
    auto *p = dynamic_cast<TQvPlatzhalter *>(blatt->Aktelement());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Caption, QStringLiteral("FREQ"));
    EXPECT_EQ(p->phFeldIndex, 3);

    // The design saved and loaded into a print cell; the QSO's value goes into the box as it
    // was designed (no refit), so the box alone must carry it.
    p->SetMarkiert(false);
    ASSERT_TRUE(LabelBlattFkt().SaveLabel(*blatt, *label, blatt));
    TQvDEtik zelle(nullptr, label.get());
    zelle.DPix = 10;
    LabelBlattFkt().LoadLabel(zelle, nullptr, *label, true);
    ASSERT_EQ(zelle.Elemente.Count(), 1);
    auto *wert = dynamic_cast<TQvPlatzhalter *>(zelle.Elemente.At(0));
    ASSERT_NE(wert, nullptr);
    EXPECT_EQ(wert->phFeldIndex, 3);
    // Seven characters, exactly the width given for FREQ above. A box sized for fewer would break
    // the value into a second row.
    wert->Caption = QStringLiteral("21.2490");

    // Painted as for the printer: the rows holding text pixels form a single band.
    QImage bild(4000, 3000, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read; an image should not be
        // examined while a painter is still active on it.
        QPainter maler(&bild);
        TQvCanvas leinwand(maler);
        wert->DoPaint(leinwand, kModusDrucker, 0, 0);
    }
    // A band begins where a row with dark pixels follows one without. One line of text gives 1; a
    // value wrapped into two lines with a white gap between them gives 2. dunkleZeilen makes sure
    // that something was painted at all, as an empty picture has no band.
    int baender = 0, dunkleZeilen = 0;
    bool vorher = false;
    for (int y = 0; y < bild.height(); ++y) {
        bool dunkel = false;
        for (int x = 0; x < bild.width() && !dunkel; ++x)
            dunkel = bild.pixelColor(x, y).lightness() < 120;
        baender += dunkel && !vorher;
        dunkleZeilen += dunkel;
        vorher = dunkel;
    }
    EXPECT_GT(dunkleZeilen, 0);
    EXPECT_EQ(baender, 1);
    zelle.Elemente.Clear();
}

// Another logbook bound through Extras > "anderes Logbuch zuordnen": the open list shows the
// new logbook's fields at once.
TEST_F(Platzhalter, OffeneListeZeigtDieFelderDesNeuenLogbuchs)
{
    // Binds an ADIF log with the given file name and columns. The two logs differ in one column,
    // FREQ against NAME, so the list's content tells which of them it shows.
    const auto adif = qdtest::bindeAdifLog;
    ASSERT_TRUE(adif(*label, QStringLiteral("alt.adi"), {"QSO_DATE", "CALL", "FREQ"}));
    werkzeug(681)->click();
    ASSERT_TRUE(ctrl->Platzhalter_getVisible());
    ASSERT_GE(zeile(QStringLiteral("FREQ")), 0);
    ASSERT_LT(zeile(QStringLiteral("NAME")), 0);

    int bindungen = 0;
    // Replaces the question for a logbook until the end of the test. It binds the second log at
    // once, and the counter shows that the menu entry really got here.
    qdbase::Seam<bool(TdbProject *)>::Scoped bindung{LogbuchBindung(), [&](TdbProject *l) {
                                                         ++bindungen;
                                                         return adif(*l, QStringLiteral("neu.adi"),
                                                                     {"QSO_DATE", "CALL", "NAME"});
                                                     }};
    QAction *zuordnen = nullptr;
    // The entry is looked up by its menu and its text. If either is renamed, the assertion after
    // the loop reports it.
    for (QAction *m : form()->MainMenu1->actions())
        if (m->menu() && m->text().trimmed() == QLatin1String("Extras"))
            for (QAction *a : m->menu()->actions())
                if (a->text().trimmed() == QLatin1String("anderes Logbuch zuordnen"))
                    zuordnen = a;
    ASSERT_NE(zuordnen, nullptr);
    zuordnen->trigger();
    EXPECT_EQ(bindungen, 1);
    EXPECT_TRUE(ctrl->Platzhalter_getVisible());
    EXPECT_GE(zeile(QStringLiteral("NAME")), 0);
    EXPECT_LT(zeile(QStringLiteral("FREQ")), 0);
    EXPECT_TRUE(form()->lDatei->text().contains(QStringLiteral("neu.adi")))
        << form()->lDatei->text().toStdString();
    // Extra work when a folder for pictures is set. The form is hidden again afterwards, so the
    // checks below run in the same state with and without it.
    if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR")) {
        form()->resize(1024, 768 - 40);
        form()->show();
        QCoreApplication::processEvents();
        form()->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                            QStringLiteral("/maskeneditor_platzhalter_neues_logbuch.png"));
        form()->hide();
    }
    // A list that was closed stays closed.
    werkzeug(681)->click();
    ASSERT_FALSE(ctrl->Platzhalter_getVisible());
    zuordnen->trigger();
    // The count of 2 proves that the second logbook change did happen. Only with that does the
    // closed list in the next line mean anything.
    EXPECT_EQ(bindungen, 2);
    EXPECT_FALSE(ctrl->Platzhalter_getVisible());
}

TEST_F(Platzhalter, AngeklicktesFeldKommtAnDenNaechstenKlick)
{
    werkzeug(681)->click();
    // One of the entries that stand for a part of a field. The placeholder gets the date's field
    // number 1 and the format "yyyy" with it.
    const int jahr = zeile(QStringLiteral("Datum (nur Jahr)"));
    ASSERT_GE(jahr, 0);
    // The press arms this entry for the next click on the sheet. Nothing is placed yet.
    drueckeZeile(jahr);
    const int32_t x = blatt->LabelBlatt.Left + 80, y = blatt->LabelBlatt.Top + 60;
    ziehe(x, y, x, y);
    ASSERT_EQ(anzahl<TQvPlatzhalter>(), 1);
    auto *p = dynamic_cast<TQvPlatzhalter *>(blatt->Aktelement());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->phFormatstring, QStringLiteral("yyyy"));
    EXPECT_EQ(p->phFeldIndex, 1);
    EXPECT_NEAR(p->Links().mm(), blatt->ikonvPix2mm(x, true, true, false).mm(), 0.3);
    // One click, one placeholder: the next click on free sheet selects again.
    ziehe(x + 200, y + 100, x + 200, y + 100);
    EXPECT_EQ(anzahl<TQvPlatzhalter>(), 1);
    // A heading arms nothing; another tool forgets a picked entry.
    drueckeZeile(zeile(QStringLiteral("weitere")));
    ziehe(x, y + 150, x, y + 150);
    EXPECT_EQ(anzahl<TQvPlatzhalter>(), 1);
    // Arms a valid field and then chooses the select tool. The click on the same free spot as
    // before must place nothing.
    drueckeZeile(zeile(feld(2)));
    werkzeug(605)->click();
    ziehe(x, y + 150, x, y + 150);
    EXPECT_EQ(anzahl<TQvPlatzhalter>(), 1);
}

TEST_F(Platzhalter, ErweiterteEigenschaftenZeigenNurWasDasElementHat)
{
    QWidget *seite = form()->findChild<QWidget *>(QStringLiteral("taberweitert"));
    ASSERT_NE(seite, nullptr);
    // No box stands empty: every shown box shows a control.
    const auto leereKaesten = [&] {
        QStringList leer;
        for (QGroupBox *g : seite->findChildren<QGroupBox *>()) {
            if (!g->isVisibleTo(seite))
                continue;
            bool inhalt = false;
            for (QWidget *w : g->findChildren<QWidget *>())
                inhalt = inhalt || w->isVisibleTo(seite);
            if (!inhalt)
                leer << g->title();
        }
        return leer;
    };
    werkzeug(605)->click();
    EXPECT_EQ(leereKaesten(), QStringList());

    // A placeholder shows its format, record number, field and alignment.
    werkzeug(681)->click();
    const int32_t x = blatt->LabelBlatt.Left + 50, y = blatt->LabelBlatt.Top + 40;
    ASSERT_TRUE(lasseFallen(zeile(QStringLiteral("Datum (nur Jahr)")), x, y));
    auto *p = dynamic_cast<TQvPlatzhalter *>(blatt->Aktelement());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(leereKaesten(), QStringList());
    for (const char *name : {"eFormat", "eDSNummer", "lFeldindex_", "eHoriz_", "eVertikal_"})
        EXPECT_TRUE(form()->findChild<QWidget *>(QString::fromLatin1(name))->isVisibleTo(seite))
            << name;
    EXPECT_EQ(form()->eFormat->text(), QStringLiteral("yyyy"));
    EXPECT_EQ(form()->lFeldindex_->text(), QStringLiteral("Feldindex 1"));
    // What is typed there reaches the placeholder.
    form()->eFormat->setText(QStringLiteral("yy"));
    form()->eVertikal_->button(2)->click();
    EXPECT_EQ(p->phFormatstring, QStringLiteral("yy"));
    EXPECT_EQ(p->phFormat & kPhVertMaske, kPhUnten);

    // A rectangle has no such fields.
    werkzeug(622)->click();
    // Drawing makes the rectangle the current element, so the page has to switch by itself from
    // the placeholder's fields to those of a rectangle.
    ziehe(x + 100, y + 100, x + 200, y + 150);
    ASSERT_NE(dynamic_cast<TqvRect *>(blatt->Aktelement()), nullptr);
    EXPECT_FALSE(form()->eFormat->isVisibleTo(seite));
    EXPECT_FALSE(form()->findChild<QWidget *>(QStringLiteral("eHoriz_"))->isVisibleTo(seite));
    EXPECT_EQ(leereKaesten(), QStringList());
}

// ---------------------------------------------------------------- keys

TEST_F(Eingabe, PfeiltastenVerschiebenUmIhreSchritte)
{
    // An arrow alone moves by 2 pixels and with Ctrl by 1. With Shift or Alt nothing moves, yet
    // the key is still taken. The keypad flag changes nothing, so the arrows of the number block
    // step by 2 like the others.
    struct Fall
    {
        int key;
        Qt::KeyboardModifiers m;
        int dx, dy;
    };
    const Fall faelle[] = {
        {Qt::Key_Right, Qt::NoModifier, 2, 0},      {Qt::Key_Left, Qt::NoModifier, -2, 0},
        {Qt::Key_Down, Qt::NoModifier, 0, 2},       {Qt::Key_Up, Qt::NoModifier, 0, -2},
        {Qt::Key_Right, Qt::ControlModifier, 1, 0}, {Qt::Key_Up, Qt::ControlModifier, 0, -1},
        {Qt::Key_Left, Qt::ShiftModifier, 0, 0},    {Qt::Key_Down, Qt::AltModifier, 0, 0},
        {Qt::Key_Down, Qt::KeypadModifier, 0, 2},
    };
    TQvShape *r = element<TqvRect>(30, 30, 50, 45);
    for (const Fall &f : faelle) {
        const int32_t l = r->Left(), t = r->Top();
        EXPECT_TRUE(taste(f.key, f.m)) << f.key << " swallowed";
        EXPECT_EQ(r->Left() - l, f.dx) << f.key << " " << f.m;
        EXPECT_EQ(r->Top() - t, f.dy) << f.key << " " << f.m;
    }
    // Nothing current: the keys go on.
    r->SetMarkiert(false);
    EXPECT_FALSE(taste(Qt::Key_Right));
    EXPECT_FALSE(taste(Qt::Key_Delete));
    EXPECT_EQ(anzahl<TqvRect>(), 1);
    // Delete removes the current element.
    r->SetMarkiert(true);
    EXPECT_TRUE(taste(Qt::Key_Delete));
    EXPECT_EQ(anzahl<TqvRect>(), 0);
}

TEST_F(Eingabe, PfeilGruppeBewegtAlle)
{
    TQvShape *a = element<TqvRect>(30, 30, 50, 45);
    TQvShape *b = element<TqvRect>(60, 30, 80, 45);
    // element() marks whatever it makes, so b is unmarked first. Then each one is marked and added
    // by itself, a before b, since AddMarker takes over the marked element.
    b->SetMarkiert(false);
    a->SetMarkiert(true);
    ctrl->AddMarker();
    b->SetMarkiert(true);
    ctrl->AddMarker();
    ASSERT_TRUE(blatt->Markierung() && blatt->Markierung()->IstGruppe());
    const double la = a->Links().mm(), lb = b->Links().mm();
    EXPECT_TRUE(taste(Qt::Key_Right));
    EXPECT_GT(a->Links().mm(), la);
    // Both must travel the same distance, not merely both move. The step is measured in
    // millimetres, in which a rounding per element would show.
    EXPECT_NEAR(a->Links().mm() - la, b->Links().mm() - lb, 1e-9);
}

TEST_F(Eingabe, TippenLaesstKeineSchreibmarkeImText)
{
    ctrl->NeuEingabeStart(eNeuEingabeTextLabel);
    // A click without a drag. A rectangle would be thrown away here, but a text is kept with the
    // bare typing mark "|" as its caption.
    ziehe(300, 300, 300, 300);
    auto *t = dynamic_cast<TQvLabel *>(blatt->Aktelement());
    ASSERT_NE(t, nullptr) << "a clicked text stays for typing";
    EXPECT_EQ(t->Getcaption(), QStringLiteral("|"));
    EXPECT_TRUE(taste(Qt::Key_A, Qt::NoModifier, QStringLiteral("A")));
    EXPECT_EQ(t->Getcaption(), QStringLiteral("A"));
    taste(Qt::Key_B, Qt::NoModifier, QStringLiteral("B"));
    EXPECT_EQ(t->Getcaption(), QStringLiteral("AB"));
    EXPECT_EQ(form()->eText->text(), QStringLiteral("AB"));
    taste(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(t->Getcaption(), QStringLiteral("A"));
    // A text of an older design that kept the mark loses it with the next key.
    t->Setcaption(QStringLiteral("AB|"));
    taste(Qt::Key_C, Qt::NoModifier, QStringLiteral("C"));
    EXPECT_EQ(t->Getcaption(), QStringLiteral("ABC"));
    t->Setcaption(QStringLiteral("AB|"));
    taste(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(t->Getcaption(), QStringLiteral("A"));
    t->Setcaption(QStringLiteral("AB|"));
    taste(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(t->Getcaption(), QStringLiteral("AB"));
    // Emptied by Backspace the text goes.
    t->SetMarkiert(true);
    for (int i = 0; i < 2; ++i)
        taste(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(anzahl<TQvLabel>(), 0);
}

// A new text asked at print time proposes "Abfrage": the first key typed takes its place,
// Enter alone keeps it.
TEST_F(Eingabe, AbfrageTextErsetztSeinenVorschlag)
{
    for (const bool tippen : {true, false}) {
        ASSERT_NE(werkzeug(612), nullptr);
        werkzeug(612)->click();
        ziehe(300, 300, 300, 300);
        auto *t = dynamic_cast<TQvLabel *>(blatt->Aktelement());
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->DialogText);
        EXPECT_EQ(t->Getcaption(), QStringLiteral("Abfrage|"));
        // Qt's codes for the letter keys equal the upper-case characters, so 'r' is sent as Key_R
        // with the text "r". The case of the result comes from the text and not from the code.
        if (tippen)
            for (const QChar c : QStringLiteral("Frage Zwei"))
                taste(c == QLatin1Char(' ') ? int(Qt::Key_Space) : int(c.toUpper().unicode()),
                      Qt::NoModifier, QString(c));
        taste(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_EQ(t->Getcaption(),
                  tippen ? QStringLiteral("Frage Zwei") : QStringLiteral("Abfrage"));
        EXPECT_TRUE(t->DialogText);
        // Ends the work on this text before the next round clicks at the same spot with the same
        // tool.
        werkzeug(605)->click();
    }
}

TEST_F(Eingabe, PlatzhalterBleibtLeer)
{
    // The counterpart to the label, which disappears once Backspace has emptied it. A placeholder
    // stays on the sheet even when its last letter is gone.
    auto *p = element<TQvPlatzhalter>(30, 30, 60, 40);
    p->Setcaption(QStringLiteral("X|"));
    taste(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(anzahl<TQvPlatzhalter>(), 1);
    // Enter on any text whose caption is only the mark deletes it.
    p->SetMarkiert(true);
    taste(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(anzahl<TQvPlatzhalter>(), 0);
}

TEST_F(Eingabe, TastenGehoerenDemPanelfeldMitFokus)
{
    // Focus needs a shown form in the active window; without both, setFocus would have no visible
    // effect and the test would check nothing. The assertion below makes sure of it.
    form()->show();
    QApplication::setActiveWindow(form());
    TQvShape *r = element<TqvRect>(30, 30, 50, 45);
    form()->eLinks->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form()->eLinks);
    const int32_t l = r->Left();
    // Sent to the panel and not to the field. The editor has to see for itself that one of its
    // fields has the focus, and let the key go on.
    EXPECT_FALSE(taste(Qt::Key_Right));
    QKeyEvent rechts(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // The same key on its real way: into the field, and from there up to the parents if the field
    // does not take it. The rectangle may not move on either way.
    QApplication::sendEvent(form()->eLinks, &rechts);
    EXPECT_EQ(r->Left(), l);
    // Typed characters go into the field, not into a current text.
    auto *t = element<TQvLabel>(60, 60, 80, 70);
    // A text that waits for typing is the harder case, because the letter would fit it. It must
    // keep its bare mark until the sheet has the focus.
    t->Setcaption(QStringLiteral("|"));
    form()->eLinks->setFocus();
    EXPECT_FALSE(taste(Qt::Key_A, Qt::NoModifier, QStringLiteral("A")));
    EXPECT_EQ(t->Getcaption(), QStringLiteral("|"));
    // With the sheet focused they act again.
    form()->BlattAnsicht->setFocus();
    EXPECT_TRUE(taste(Qt::Key_A, Qt::NoModifier, QStringLiteral("A")));
    EXPECT_EQ(t->Getcaption(), QStringLiteral("A"));
}

TEST_F(Eingabe, ZoomfeldBehaeltSeineTasten)
{
    form()->show();
    QApplication::setActiveWindow(form());
    TQvShape *r = element<TqvRect>(30, 30, 50, 45);
    form()->eLabelzoom->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form()->eLabelzoom);
    const int32_t t = r->Top();
    // Up and down, which the field itself leaves alone, do not move the current element.
    for (const int key : {Qt::Key_Up, Qt::Key_Down}) {
        // A key that a widget does not accept is handed by Qt to its parents, and so Up and Down
        // could reach the editor behind the field. The comparison with the old Top() catches that.
        QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(form()->eLabelzoom, &k);
        EXPECT_EQ(r->Top(), t) << key;
    }
    // Enter applies the zoom and stays with the field.
    form()->eLabelzoom->setText(QStringLiteral("300"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(form()->eLabelzoom, &enter);
    EXPECT_DOUBLE_EQ(blatt->aktzoomprozent, 300);
    EXPECT_EQ(QApplication::focusWidget(), form()->eLabelzoom);
}

TEST_F(Eingabe, TextfeldWaechstMitDemTextSchrumpftAberNicht)
{
    auto *t = element<TqvTextfeld>(20, 20, 40, 30);
    t->Setcaption(QStringLiteral("a"));
    // A typed character goes into the memo, which takes the focus and fills the field.
    EXPECT_TRUE(taste(Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    // The memo and the caption hold the same text from the first key on. The typed letter is the
    // last one, so the cursor stood behind the text already there.
    QPlainTextEdit *memo = form()->etextfeld;
    EXPECT_EQ(memo->toPlainText().right(1), QStringLiteral("x"));
    EXPECT_EQ(t->Getcaption(), memo->toPlainText());
    const double breit0 = t->Rechts().mm() - t->Links().mm(),
                 hoch0 = t->Unten().mm() - t->Oben().mm();
    // Long lines wrap at the field's width, so the field grows downwards.
    memo->setPlainText(QStringLiteral("eine ziemlich lange Zeile im Textfeld\nund noch eine"));
    const double breit = t->Rechts().mm() - t->Links().mm(),
                 hoch = t->Unten().mm() - t->Oben().mm();
    EXPECT_GE(breit, breit0);
    EXPECT_GT(hoch, hoch0);
    memo->setPlainText(QStringLiteral("kurz"));
    EXPECT_EQ(t->Getcaption(), QStringLiteral("kurz"));
    // Compared with the grown size and not with the one at the start: a shorter text may not take
    // back any room.
    EXPECT_NEAR(t->Rechts().mm() - t->Links().mm(), breit, 1e-9);
    EXPECT_NEAR(t->Unten().mm() - t->Oben().mm(), hoch, 1e-9);
}

// ---------------------------------------------------------------- zoom

TEST_F(Eingabe, ZoomSchritteBisZurGrenze)
{
    // Arms the zoom-in tool, and each press on the sheet then goes one step up: 100, 150, 200,
    // 400, 800. Mode 2 below halves instead, so it passes 100 again but never 150.
    ctrl->Zoom(1);
    for (const double z : {150.0, 200.0, 400.0, 800.0}) {
        ctrl->BlattMouseDown(500, 350);
        EXPECT_DOUBLE_EQ(blatt->aktzoomprozent, z);
    }
    ctrl->Zoom(2);
    // Nine halvings lead from 800 to 1.5625. The value stands twice because the next press must
    // change nothing; another halving would give 0.78125.
    for (const double z : {400.0, 200.0, 100.0, 50.0, 25.0, 12.5, 6.25, 3.125, 1.5625, 1.5625}) {
        ctrl->BlattMouseDown(500, 350);
        EXPECT_DOUBLE_EQ(blatt->aktzoomprozent, z);
    }
    // The field shows whole numbers, so 1.5625 appears as 2 while the sheet keeps the exact value.
    EXPECT_EQ(form()->eLabelzoom->text(), QStringLiteral("2"));
}

TEST_F(Eingabe, ZoomUmEinenPunktVerschiebtDenUntergrund)
{
    // A reference, like u below, so every read after a zoom gives the present place of the outline
    // and not a copy from before.
    const TQvEtik &o = blatt->LabelBlatt;
    auto *horz = form()->BlattAnsicht->findChild<QScrollBar *>(QStringLiteral("BHorzScrollBar"));
    ASSERT_NE(horz, nullptr);
    // Near the outline's right edge.
    const int32_t x = o.Left + o.Width - 10, y = o.Top + o.Height / 2;
    // The millimetre place under the point before the zoom. Afterwards the same pixel must still
    // show it, within two pixels at 400 %: 25.4 / 96 / 4 x 2, about 0.13 mm.
    const double mx = blatt->ikonvPix2mm(x, true, true, false).mm();
    ctrl->ZoomProzent(400, x, y);
    const TQvPuli &u = blatt->Blattuntergrund;
    EXPECT_LT(u.Left, 0);
    // The background is pushed to the left to keep the point in place, and the scroll bar carries
    // that shift with the opposite sign.
    EXPECT_EQ(horz->value(), -u.Left);
    EXPECT_FALSE(horz->isHidden());
    EXPECT_NEAR(blatt->ikonvPix2mm(x, true, true, false).mm(), mx, 25.4 / 96 / 4 * 2);
    // A point with x or y 0 is no point: the outline goes to its millimetre place.
    ctrl->ZoomProzent(200, 0, 300);
    EXPECT_EQ(u.Left, 0);
    EXPECT_EQ(o.Left, GetLeftPix(*blatt));
    EXPECT_EQ(horz->value(), 0);
    // 1:1 again: the whole outline on the sheet, no scrolling.
    ctrl->Zoom(3);
    EXPECT_TRUE(horz->isHidden());
    // With no scrolling needed the outline stands in the middle of the 1000 pixels set in SetUp.
    EXPECT_EQ(o.Left, (1000 - o.Width) / 2);
}

TEST_F(Eingabe, GanzeSeiteLaesstPlatzFuerDenText)
{
    form()->PanelText->setFixedHeight(30);
    form()->PanelText->show();
    // Taken at 100 %, so they serve directly as the base of the percentage: a free height of 620
    // allows 620 x 100 / hoehe per cent.
    const int32_t breite = blatt->LabelBlatt.Width, hoehe = blatt->LabelBlatt.Height;
    ctrl->Zoom(4);
    // 20 pixels to spare across, and down also twice the text panel: (700 - 2 x 30 - 20).
    const double z = std::min(980.0 * 100 / breite, 620.0 * 100 / hoehe);
    ASSERT_LT(620.0 * 100 / hoehe, 980.0 * 100 / breite) << "the height decides here";
    EXPECT_DOUBLE_EQ(blatt->aktzoomprozent, z);
    EXPECT_LE(blatt->LabelBlatt.Height, 620);
    EXPECT_EQ(blatt->LabelBlatt.Top, (700 - blatt->LabelBlatt.Height) / 2);
    EXPECT_EQ(blatt->LabelBlatt.Left, (1000 - blatt->LabelBlatt.Width) / 2);
}

// ---------------------------------------------------------------- property panel

// Counts the changes of enabled and visible states of a form's widgets.
class Zaehler : public QObject
{
public:
    int n = 0;
    // Watches without interfering: returning false lets each event go on to its widget.
    // ShowToParent and HideToParent also come when the parent itself is hidden, so changes are
    // counted although the form is not on the screen.
    bool eventFilter(QObject *, QEvent *e) override
    {
        n += e->type() == QEvent::EnabledChange || e->type() == QEvent::ShowToParent ||
             e->type() == QEvent::HideToParent;
        return false;
    }
};

TEST_F(Eingabe, GleicherZustandZweimalAendertNichts)
{
    // The flags are turned round relative to the present state and not set to fixed values, so the
    // first update is bound to change something. Otherwise a count of 0 in the second one would
    // prove nothing.
    TMaskenEditorVisuRec v = ctrl->VisuRec();
    v.eSpezial1_vis = !v.eSpezial1_vis;
    v.eLinks_en = !v.eLinks_en;
    v.PanelText_vis = !v.PanelText_vis;
    v.lSpezial1_caption = QStringLiteral("Windungen");
    v.GroupBoxSchrift_Caption = QStringLiteral("anders");
    Zaehler z;
    const auto kinder = form()->pFormMaskeneditor->findChildren<QWidget *>();
    for (QWidget *w : kinder)
        w->installEventFilter(&z);
    form()->UpdateVisu(v);
    EXPECT_GT(z.n, 0);
    EXPECT_EQ(form()->findChild<QLabel *>(QStringLiteral("lSpezial1"))->text(),
              QStringLiteral("Windungen"));
    EXPECT_EQ(form()->findChild<QWidget *>(QStringLiteral("eSpezial1"))->isHidden(),
              !v.eSpezial1_vis);
    z.n = 0;
    // The same record again must not touch any enabled or visible state. UpdateVisu therefore has
    // to compare before it sets.
    form()->UpdateVisu(v);
    EXPECT_EQ(z.n, 0);
    // What went in comes out; the group box captions are not shown.
    TMaskenEditorVisuRec aus;
    form()->GetVisu(aus);
    EXPECT_EQ(aus.eSpezial1_vis, v.eSpezial1_vis);
    EXPECT_EQ(aus.eLinks_en, v.eLinks_en);
    EXPECT_EQ(aus.lSpezial1_caption, v.lSpezial1_caption);
    EXPECT_TRUE(aus.GroupBoxSchrift_Caption.isEmpty());
    for (QWidget *w : kinder)
        w->removeEventFilter(&z);
}

TEST_F(Eingabe, SchriftUndStilDieDieBoxNichtKennt)
{
    TMaskenEditorDatenRec r;
    ctrl->DatenAusForm(r);
    r.Schrift = form()->eSchriftbox->itemText(0);
    r.Schrifttyp = fsBold | fsItalic;
    ctrl->DatenInForm(r);
    // The style box holds the four mixtures of bold and italic; the entry with index 3 is both
    // together. It has no entry for underline.
    EXPECT_EQ(form()->eSchrifttyp->currentIndex(), 3);
    r.Schrift = QStringLiteral("Gibt es nicht 123");
    r.Schrifttyp = fsUnderline;
    ctrl->DatenInForm(r);
    EXPECT_EQ(form()->eSchrifttyp->currentText(), QStringLiteral("Standard"));
    TMaskenEditorDatenRec aus;
    ctrl->DatenAusForm(aus);
    // An unknown font falls back to the first one in the box, and underline is lost on the way.
    // Reading the panel thus does not give back all that was put in, which is why the colour
    // button in the next test must not write everything back.
    EXPECT_EQ(aus.Schrift, form()->eSchriftbox->itemText(0));
    EXPECT_EQ(aus.Schrifttyp, TFontStyles(0));
    // The swatch's width, whatever the record held.
    r.FarbeVollWidth = 999;
    ctrl->DatenInForm(r);
    ctrl->DatenAusForm(aus);
    EXPECT_EQ(aus.FarbeVollWidth, form()->PanelFarbeVoll->width());
}

// The pen colour button opens on a text's own colour and changes only that: a face the font
// box does not list and an underline it cannot show stay, and so do the box and the words of
// a text or a text field; a style picked in the box keeps the underline.
TEST_F(Eingabe, FarbeLaesstSchriftDieDieBoxNichtZeigt)
{
    auto *tf = element<TqvTextfeld>(20, 60, 70, 80);
    tf->Setcaption(QStringLiteral("Zeile 1\nZeile 2"));
    auto *t = element<TQvLabel>(30, 30, 60, 40);
    t->Setcaption(QStringLiteral("QSL"));
    t->Fontname = QStringLiteral("Gibt es nicht 123");
    t->Fontstyle = fsBold | fsUnderline;
    // The text colour and the pen colour differ on purpose. If the button opened with the pen's 0,
    // the comparison with geoeffnet would fail.
    t->FontColor = 0x0000C0;
    t->Pen.Color = 0;
    TMaskenEditorqd4 &f = *form();
    auto *knopf = f.findChild<QToolButton *>(QStringLiteral("btnFarbeUmriss"));
    ASSERT_NE(knopf, nullptr);
    // The cast gives both entries one type for the list. The label comes last and so stays the
    // current element for the style check after the loop.
    for (TQvLabel *e : {static_cast<TQvLabel *>(tf), t}) {
        e->SetMarkiert(true);
        ctrl->AktElementInEigenschaften();
        const QString caption = e->Getcaption(), name = e->Fontname;
        const TFontStyles stil = e->Fontstyle;
        const double rechts = e->Rechts().mm(), unten = e->Unten().mm();
        const uint32_t vorher = e->FontColor;
        // A value that neither element has as its colour, so a dialog that never opened is
        // noticed.
        uint32_t geoeffnet = 0xFFFFFFFF;
        // Takes the place of the colour dialog for this round. It notes the colour offered, hands
        // back another one and answers yes.
        auto dialog = FarbDialog().scoped([&](QWidget *, uint32_t &c) {
            geoeffnet = c;
            c = 0x00A000;
            return true;
        });
        knopf->click();
        EXPECT_EQ(geoeffnet, vorher) << caption.toStdString();
        EXPECT_EQ(e->FontColor, 0x00A000u) << caption.toStdString();
        EXPECT_EQ(e->Getcaption(), caption);
        EXPECT_EQ(e->Fontname, name);
        EXPECT_EQ(e->Fontstyle, stil) << caption.toStdString();
        EXPECT_NEAR(e->Rechts().mm(), rechts, 1e-9) << caption.toStdString();
        EXPECT_NEAR(e->Unten().mm(), unten, 1e-9) << caption.toStdString();
    }
    f.eSchrifttyp->setCurrentIndex(2);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so
    // the test sends it. Bold gives way to italic, and the underline, for which the box has no
    // entry, must stay.
    emit f.eSchrifttyp->activated(2);
    EXPECT_EQ(t->Fontstyle, TFontStyles(fsItalic | fsUnderline));
    EXPECT_EQ(t->Fontname, QStringLiteral("Gibt es nicht 123"));
}

// A fresh text whose size is set before anything is typed keeps its typing mark and takes
// the letters typed then.
TEST_F(Eingabe, GroesseVorDemTippen)
{
    ctrl->NeuEingabeStart(eNeuEingabeTextLabel);
    ziehe(300, 300, 300, 300);
    auto *t = dynamic_cast<TQvLabel *>(blatt->Aktelement());
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Getcaption(), QStringLiteral("|"));
    TMaskenEditorqd4 &f = *form();
    // Enter in the size field writes the panel's values to the element. The caption "|" must come
    // through that unchanged, or the text would no longer count as waiting for typing.
    f.eSGroesse->setText(QStringLiteral("8"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.eSGroesse, &enter);
    EXPECT_DOUBLE_EQ(t->Fontheight, 8);
    EXPECT_EQ(t->Getcaption(), QStringLiteral("|"));
    // Letters belong to a focused panel field, so the sheet gets the focus back before the typing
    // goes on.
    f.BlattAnsicht->setFocus();
    EXPECT_TRUE(taste(Qt::Key_A, Qt::NoModifier, QStringLiteral("A")));
    EXPECT_EQ(t->Getcaption(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(t->Fontheight, 8);
}

TEST_F(Eingabe, FormatDesPlatzhaltersAusSpezial3)
{
    TQvShape *r = element<TqvRect>(30, 30, 50, 45);
    // The special field feeds the format for placeholders. With a rectangle current, a number
    // typed there must leave the format text alone.
    form()->eFormat->setText(QStringLiteral("bleibt"));
    form()->eSpezial3->setText(QStringLiteral("12"));
    EXPECT_EQ(form()->eFormat->text(), QStringLiteral("bleibt"));
    r->SetMarkiert(false);
    element<TQvPlatzhalter>(30, 60, 60, 70);
    // The number is rounded to a whole one and set between dashes, halves going to the even
    // neighbour: 2,5 gives 2 and 3,5 gives 4. Zero and negative numbers clear the format. The
    // decimal sign is a comma.
    const std::pair<const char *, const char *> faelle[] = {
        {"7", "-7-"}, {"2,5", "-2-"}, {"3,5", "-4-"}, {"0", ""}, {"12", "-12-"}, {"-4", ""}};
    for (const auto &[ein, aus] : faelle) {
        form()->eSpezial3->setText(QString::fromLatin1(ein));
        EXPECT_EQ(form()->eFormat->text(), QString::fromLatin1(aus)) << ein;
    }
}

TEST_F(Eingabe, ProzenteMitGeschlossenemSchloss)
{
    TQvShape *r = element<TqvRect>(10, 10, 50, 30);
    TMaskenEditorqd4 &f = *form();
    // A shape starts with the lock open.
    EXPECT_FALSE(f.SchlossZu());
    f.btnschlossauf->click();
    ASSERT_TRUE(f.SchlossZu());
    // The rectangle is 40 x 20 mm. With the lock closed, 50 % in the width field gives 20 x 10 and
    // sets the other percentage to 50 as well.
    f.eBreiteProz->setText(QStringLiteral("50"));
    // setText does not report a finished edit, so the signal that leaving the field would send is
    // sent by hand.
    emit f.eBreiteProz->editingFinished();
    double w = 0, h = 0, pb = 0, ph = 0;
    f.ebreite->GetValueX(w);
    f.eHoehe->GetValueX(h);
    f.eBreiteProz->GetValueX(pb);
    f.eHoeheProz->GetValueX(ph);
    EXPECT_DOUBLE_EQ(w, 20);
    EXPECT_DOUBLE_EQ(h, 10);
    EXPECT_DOUBLE_EQ(pb, 50);
    EXPECT_DOUBLE_EQ(ph, 50);
    // Not applied until Enter.
    EXPECT_NEAR(r->Rechts().mm() - r->Links().mm(), 40, 1e-9);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.eBreiteProz, &enter);
    EXPECT_NEAR(r->Rechts().mm() - r->Links().mm(), 20, 1e-9);
    EXPECT_NEAR(r->Unten().mm() - r->Oben().mm(), 10, 1e-9);
    // The applied size is the new reference. Open lock: only the width follows.
    f.eBreiteProz->GetValueX(pb);
    EXPECT_DOUBLE_EQ(pb, 100);
    f.btnschlosszu->click();
    ASSERT_FALSE(f.SchlossZu());
    // The percentages now refer to the applied 20 x 10: 200 % makes the width 40, and the open
    // lock leaves the height at 10.
    f.eBreiteProz->setText(QStringLiteral("200"));
    emit f.eBreiteProz->editingFinished();
    f.ebreite->GetValueX(w);
    f.eHoehe->GetValueX(h);
    EXPECT_DOUBLE_EQ(w, 40);
    EXPECT_DOUBLE_EQ(h, 10);
}

TEST_F(Eingabe, MittelpunktUndKreisFolgenOhneZuweisen)
{
    TQvShape *r = element<TqvRect>(10, 10, 30, 20);
    TMaskenEditorqd4 &f = *form();
    // The rectangle is 20 mm wide, so a centre at 30 puts its left edge at 30 - 10 = 20. Just the
    // panel has worked that out; the element still lies at 10.
    f.eMPx->setText(QStringLiteral("30"));
    double l = 0;
    f.eLinks->GetValueX(l);
    EXPECT_DOUBLE_EQ(l, 20);
    EXPECT_NEAR(r->Links().mm(), 10, 1e-9);
    // Leaving the field applies.
    f.btnZuweisenClick();
    EXPECT_NEAR(r->Links().mm(), 20, 1e-9);
    // A true circle keeps width and height equal, with both centres and percentages.
    r->SetMarkiert(false);
    auto *k = element<TqvCircle>(40, 40, 60, 60);
    // "Kreis (Höhe=Breite)" ticked.
    f.CheckSpezial2->click();
    ASSERT_TRUE(k->istkreis);
    // From 20 to 30 mm is 150 %. The upper left corner stays at 40, 40, so both centres move to 40
    // + 15 = 55. The height follows because the circle is locked to equal sides.
    f.ebreite->setText(QStringLiteral("30"));
    double h = 0, pb = 0, ph = 0, mx = 0, my = 0;
    f.eHoehe->GetValueX(h);
    f.eBreiteProz->GetValueX(pb);
    f.eHoeheProz->GetValueX(ph);
    f.eMPx->GetValueX(mx);
    f.eMPy->GetValueX(my);
    EXPECT_DOUBLE_EQ(h, 30);
    EXPECT_DOUBLE_EQ(pb, 150);
    EXPECT_DOUBLE_EQ(ph, 150);
    EXPECT_DOUBLE_EQ(mx, 55);
    EXPECT_DOUBLE_EQ(my, 55);
}

TEST_F(Eingabe, NullBreiteWirdNichtZugewiesen)
{
    TQvShape *r = element<TqvRect>(10, 10, 30, 20);
    form()->ebreite->setText(QStringLiteral("0"));
    // A width of 0 is refused at the element, which keeps its 20 mm, while the field goes on
    // showing what was typed.
    form()->btnZuweisenClick();
    EXPECT_NEAR(r->Rechts().mm() - r->Links().mm(), 20, 1e-9);
    EXPECT_EQ(form()->ebreite->text(), QStringLiteral("0"));
    // The panel shows the current element's values, exactly as the element has them.
    r->SetMarkiert(false);
    // 10.04 would not survive rounding to one decimal. The record must give the element's own
    // value, so that applying an untouched panel does not shift it.
    auto *s = element<TqvRect>(10.04, 10, 30, 20);
    TMaskenEditorDatenRec d;
    ctrl->DatenAusForm(d);
    EXPECT_DOUBLE_EQ(d.eLinks, s->Links().mm());
}

TEST_F(Eingabe, SpezialfelderDerSpuleUndDesKreises)
{
    TMaskenEditorqd4 &f = *form();
    auto *s = element<TQvSpule>(20, 20, 50, 40);
    // The boxes as the control-state record enables them.
    ctrl->CheckSpezial_setEnabled(true);
    struct Fall
    {
        const char *ein;
        double aus;
    };
    // The click turns the angle into 360 less itself: 90 becomes 270, and 270 becomes 90 again.
    for (const Fall &fall : {Fall{"90", 270}, Fall{"270", 90}}) {
        f.eSpezial3->setText(QString::fromLatin1(fall.ein));
        f.checkSpezial->click();
        double w = 0;
        f.eSpezial3->GetValueX(w);
        EXPECT_DOUBLE_EQ(w, fall.aus) << fall.ein;
    }
    // Checking the second box of a circle makes the width its height.
    s->SetMarkiert(false);
    auto *k = element<TqvCircle>(60, 20, 90, 40);
    ctrl->CheckSpezial2_setEnabled(true);
    // Unchecked first, so that the click is sure to end in the checked state. The width of 30 mm
    // then drops to the height of 20; the height is the one that counts.
    f.CheckSpezial2->setChecked(false);
    f.CheckSpezial2->click();
    EXPECT_NEAR(k->Rechts().mm() - k->Links().mm(), 20, 1e-9);
}

TEST_F(Eingabe, AusrichtenDerMehrfachauswahl)
{
    TQvShape *a = element<TqvRect>(30, 30, 50, 45);
    TQvShape *b = element<TqvRect>(60, 50, 70, 60);
    // Without a multi-selection the buttons do nothing.
    auto *links = form()->findChild<QToolButton *>(QStringLiteral("eausrichtung1"));
    ASSERT_NE(links, nullptr);
    // Both rectangles are marked here, but no group has been formed with AddMarker. The button
    // must go by the group and not by the marks.
    links->click();
    EXPECT_NEAR(b->Links().mm(), 60, 1e-9);
    b->SetMarkiert(false);
    a->SetMarkiert(true);
    ctrl->AddMarker();
    b->SetMarkiert(true);
    ctrl->AddMarker();
    // Set back so that the check after the click counts from a known number: aligning the whole
    // group is one step, not one per element.
    ctrl->QD4Ctrl->undonr = 0;
    links->click();
    // 0.3 mm allows for one pixel at 100 %.
    EXPECT_NEAR(b->Links().mm(), a->Links().mm(), 0.3);
    EXPECT_EQ(ctrl->QD4Ctrl->undonr, 1);
}

TEST_F(Eingabe, DrehknopfUndZoomfeld)
{
    TMaskenEditorqd4 &f = *form();
    auto *drehen = f.findChild<QToolButton *>(QStringLiteral("btnWinkel"));
    drehen->click();
    EXPECT_EQ(blatt->Drehung(), nullptr) << "nothing to turn";
    TQvShape *r = element<TqvRect>(30, 30, 50, 45);
    // Set directly, so that the rotation has an active tool to end.
    ctrl->NeuEingabe = eNeuEingabeFormRechteck;
    drehen->click();
    EXPECT_NE(blatt->Drehung(), nullptr);
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeNichts);
    // A tool choice ends the rotation.
    werkzeug(605)->click();
    EXPECT_EQ(blatt->Drehung(), nullptr);
    // The zoom field zooms about the current element's corner.
    r->SetMarkiert(true);
    // The element's corner is the fixed point of this zoom. At 300 % it may be off its old pixel
    // by no more than the rounding, here two pixels.
    const int32_t l = r->Left(), t = r->Top();
    f.eLabelzoom->setText(QStringLiteral("300"));
    emit f.eLabelzoom->editingFinished();
    EXPECT_DOUBLE_EQ(blatt->aktzoomprozent, 300);
    EXPECT_NEAR(r->Left(), l, 2);
    EXPECT_NEAR(r->Top(), t, 2);
    // A zoom of 0 is refused: the sheet stays at 300 %, and the field keeps the typed 0.
    f.eLabelzoom->setText(QStringLiteral("0"));
    emit f.eLabelzoom->editingFinished();
    EXPECT_DOUBLE_EQ(blatt->aktzoomprozent, 300);
    EXPECT_EQ(f.eLabelzoom->text(), QStringLiteral("0"));
}

} // namespace eingabe_test

namespace eingabe_test {

TEST_F(Platzhalter, Bildschirmfoto)
{
    // Produces pictures for looking at, not a comparison. Without the folder variable the test
    // reports itself as skipped; with it, it fails if a picture cannot be saved.
    if (!qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
        GTEST_SKIP() << "QD_SCREENSHOT_DIR not set";
    TMaskenEditorqd4 *f = form();
    f->resize(1400, 850);
    f->zeigeArbeitsansicht();
    f->fuelleFormatGruppe();
    f->show();
    // The form is really shown, so layout and painting are given their turn before each picture
    // and before the first use of pixel positions.
    QCoreApplication::processEvents();
    f->ZoomProzent(100, 0, 0);
    werkzeug(681)->click();
    const int32_t x = blatt->LabelBlatt.Left + 40, y = blatt->LabelBlatt.Top + 40;
    ASSERT_GE(zeile(feld(2)), 0);
    ASSERT_TRUE(lasseFallen(zeile(feld(2)), x, y));
    QCoreApplication::processEvents();
    const QString ordner = qEnvironmentVariable("QD_SCREENSHOT_DIR");
    EXPECT_TRUE(f->grab().save(ordner + "/maskeneditor_platzhalter.png"));
    f->Pages->setCurrentIndex(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->PanelUnten->grab().save(ordner + "/maskeneditor_erweitert_platzhalter.png"));
    // The same page again with nothing selected, for the picture without an element.
    werkzeug(605)->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->PanelUnten->grab().save(ordner + "/maskeneditor_erweitert_leer.png"));
}

// The right button opens the menu of the element under it, or the sheet's, whatever tool is chosen.
TEST_F(Eingabe, RechtsklickOeffnetDasKontextmenueUnterJedemWerkzeug)
{
    const double x0 = blatt->ikonvPix2mm(0, true, true, false).mm();
    const double y0 = blatt->ikonvPix2mm(0, false, true, false).mm();
    auto *a = element<TqvRect>(x0 + 20, y0 + 20, x0 + 40, y0 + 40);
    auto *b = element<TqvRect>(x0 + 60, y0 + 20, x0 + 80, y0 + 40);
    a->Brush.Style = b->Brush.Style = bsSolid;
    const auto mitte = [](TQvShape *e) {
        return QPoint(e->Left() + e->Width() / 2, e->Top() + e->Height() / 2);
    };
    // Sends the press alone, without a release, so the menu has to open when the button goes down.
    const auto rechts = [&](QPoint p) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), QPointF(p), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(form()->BlattAnsicht, &e);
    };
    // Reports the open menu and closes it in the same go, so the next case cannot mistake a
    // leftover for its own. nullptr means that none of the three was open.
    const auto offen = [&] {
        QMenu *r = nullptr;
        for (QMenu *m : {form()->Objektpopup, form()->PlatzhPopup, form()->BlattPopup})
            if (m->isVisible()) {
                r = m;
                m->hide();
            }
        return r;
    };
    // Builds the group with a click and a Shift click. The right click that follows on a must open
    // the menu although a multi-selection is active.
    const auto markierung = [&] {
        ziehe(mitte(a).x(), mitte(a).y(), mitte(a).x(), mitte(a).y());
        ziehe(mitte(b).x(), mitte(b).y(), mitte(b).x(), mitte(b).y(), Qt::ShiftModifier);
        ASSERT_EQ(ctrl->NeuEingabe, eNeuEingabeMarkierung);
    };
    // Each case prepares the editor and names the element to click and the menu expected. Without
    // an element the click goes to 900, 600, a spot well away from both rectangles.
    struct
    {
        const char *was;
        std::function<void()> werkzeugWahl;
        TQvShape *ziel;
        QMenu *menue;
    } faelle[] = {
        {"select, rectangle", [&] { werkzeug(605)->click(); }, b, form()->Objektpopup},
        {"multi-selection", markierung, a, form()->Objektpopup},
        {"rectangle tool", [&] { werkzeug(622)->click(); }, a, form()->Objektpopup},
        {"rectangle tool, sheet", [&] { werkzeug(622)->click(); }, nullptr, form()->BlattPopup},
    };
    for (const auto &f : faelle) {
        f.werkzeugWahl();
        rechts(f.ziel ? mitte(f.ziel) : QPoint(900, 600));
        EXPECT_EQ(offen(), f.menue) << f.was;
        if (f.ziel) {
            EXPECT_TRUE(f.ziel->Markiert()) << f.was;
        }
    }
    EXPECT_EQ(anzahl<TqvRect>(), 2) << "no right click draws";
}

// Types text into a field key by key, as a keyboard does.
static void tippeInsFeld(QWidget *w, const QString &t)
{
    // Unlike setText, this goes through the field's own key handling, so whatever hangs on edits
    // by the user runs after every single character. The character serves as the key code too,
    // which fits the digits typed here.
    for (QChar c : t) {
        QKeyEvent p(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &p);
        QKeyEvent r(QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &r);
    }
}

TEST_F(Eingabe, ProzenteFolgenSchonBeimTippen)
{
    TQvShape *r = element<TqvRect>(10, 10, 50, 30);
    TMaskenEditorqd4 &f = *form();
    f.btnschlossauf->click();
    ASSERT_TRUE(f.SchlossZu());
    // The field already shows a percentage. Selecting it lets the first digit replace it instead
    // of being added to it.
    f.eBreiteProz->selectAll();
    tippeInsFeld(f.eBreiteProz, QStringLiteral("50"));
    double w = 0, h = 0, pb = 0, ph = 0;
    f.ebreite->GetValueX(w);
    f.eHoehe->GetValueX(h);
    f.eBreiteProz->GetValueX(pb);
    f.eHoeheProz->GetValueX(ph);
    // While typing, with the lock closed: both percentages and both sizes follow.
    EXPECT_DOUBLE_EQ(pb, 50);
    EXPECT_DOUBLE_EQ(ph, 50);
    EXPECT_DOUBLE_EQ(w, 20);
    EXPECT_DOUBLE_EQ(h, 10);
    double mx = 0, my = 0;
    f.eMPx->GetValueX(mx);
    f.eMPy->GetValueX(my);
    // The upper left corner stays at 10, 10, so the centre lies at 10 + 20 / 2 = 20 across and 10
    // + 10 / 2 = 15 down.
    EXPECT_DOUBLE_EQ(mx, 20);
    EXPECT_DOUBLE_EQ(my, 15);
    // The element is changed only by Enter.
    EXPECT_NEAR(r->Rechts().mm() - r->Links().mm(), 40, 1e-9);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.eBreiteProz, &enter);
    EXPECT_NEAR(r->Rechts().mm() - r->Links().mm(), 20, 1e-9);
    EXPECT_NEAR(r->Unten().mm() - r->Oben().mm(), 10, 1e-9);

    // Open lock: typing the height percentage changes only the height.
    f.btnschlosszu->click();
    ASSERT_FALSE(f.SchlossZu());
    // Kept as text, so that even a rewrite of the same number in another form would be noticed.
    const QString breiteProz = f.eBreiteProz->text();
    f.eHoeheProz->selectAll();
    tippeInsFeld(f.eHoeheProz, QStringLiteral("200"));
    f.ebreite->GetValueX(w);
    f.eHoehe->GetValueX(h);
    // Enter has made 20 x 10 the new reference, so 200 % of the height is 20. The width stays at
    // 20 because the lock is open.
    EXPECT_DOUBLE_EQ(h, 20);
    EXPECT_DOUBLE_EQ(w, 20);
    EXPECT_EQ(f.eBreiteProz->text(), breiteProz);
}

} // namespace eingabe_test
