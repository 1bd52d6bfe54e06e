// The template editor's state owner: drawing tools, zoom, the property panel protocol and the
// editing operations on the sheet (copy, paste, duplicate, hit test).
#include "label/formats/LabelFkt.h"
#include "label/formats/entwurf_fixture.h"

#include "label/designer/BlattBearbeitung.h"
#include "label/designer/LabelGitterOptionenEing.h"
#include "label/designer/MaskenOptionen.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvCircle.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/QvKKreuz.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvMark.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
#include "label/elements/QvSpule.h"
#include "label/elements/QvSymbol.h"
#include "label/elements/MaskenEditorRec.h"
#include "ui/qvEdit.h"
#include "support/modal_runner.h"
#include "data/oSetups.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QTabWidget>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QMouseEvent>
#include <QLineEdit>
#include <QToolButton>

namespace editorctrl_test {

using namespace qdlabel;
using namespace qdtest;

// Each test gets a fresh controller on the label of the base fixture, with its editor form brought
// up by Execute(false). Tests act on it through NeuEingabeStart and BlattMouseDown or through the
// free sheet functions, then read the outcome from blatt. Element pointers seen in the tests are
// borrowed; the sheet or a clipboard entry owns the objects.
class EditorCtrl : public EntwurfTest
{
protected:
    void SetUp() override
    {
        EntwurfTest::SetUp();
        // A fatal assertion in a called function ends just that function. The wrapper passes the
        // failure on, so that no controller is built on a label that was not set up.
        ASSERT_NO_FATAL_FAILURE(aufQslKarte());
        ctrl = std::make_unique<TLabelMaskenEditorCtrl>(nullptr, label.get(), false, false);
        ASSERT_TRUE(ctrl->QD4Ctrl->Execute(false));
        blatt = ctrl->Blattcontainer();
        ASSERT_NE(blatt, nullptr);
    }
    void TearDown() override
    {
        // The controller was built with a raw pointer to the label, so it goes before the base
        // class clears up. From here on blatt must not be used.
        ctrl.reset();
        EntwurfTest::TearDown();
    }

    TMaskenEditorqd4 *form() { return ctrl->QD4Ctrl->GetEditor(); }

    // A new element of the tool at sheet pixel (x, y), marked as the factory leaves it.
    TQvShape *zeichne(enumNeuEingabe tool, int32_t x, int32_t y)
    {
        // The order matters: the tool decides what the click creates, and choosing it may unmark
        // what was marked before. The tool stays active afterwards, so a further BlattMouseDown in
        // a test works with it again. Callers cast the result to check the class that was made.
        ctrl->NeuEingabeStart(tool);
        ctrl->BlattMouseDown(x, y);
        return blatt->Aktelement();
    }

    template <class T> int anzahl() const
    {
        // The cast also matches derived classes, so a count for a base class includes the elements
        // of its subclasses.
        int n = 0;
        for (int32_t i = 0; i < blatt->Elemente.Count(); ++i)
            n += dynamic_cast<T *>(blatt->Elemente.At(i)) != nullptr;
        return n;
    }

    // A symbol of two filled rectangles side by side, read from a library block, on the sheet.
    TQvSymbol *symbol()
    {
        TLabelBlock lbb{};
        // Positions in the block count from 1. Both Save calls move pos on, so afterwards it
        // stands one past the last record, and pos - 1 is the end handed to LoadGlob.
        int32_t pos = 1;
        {
            // The two rectangles live only in this inner scope. When the symbol is loaded they are
            // gone, so its members can come from nothing but the saved records. They share the
            // edge at 30 mm, which makes the symbol 40 mm wide and 10 mm high.
            TqvRect r1(blatt, kLadePos, kLadePos), r2(blatt, kLadePos, kLadePos);
            r1.SetLinks(Length::fromMm(10)), r1.SetOben(Length::fromMm(10)),
                r1.SetRechts(Length::fromMm(30)), r1.SetUnten(Length::fromMm(20));
            r2.SetLinks(Length::fromMm(30)), r2.SetOben(Length::fromMm(10)),
                r2.SetRechts(Length::fromMm(50)), r2.SetUnten(Length::fromMm(20));
            // Filled, because StrgKlickAufSymbolgliedSetztTeilsperre clicks into the middle of a
            // member, not on its outline.
            r1.Brush.Style = r2.Brush.Style = bsSolid;
            r1.Save(lbb, pos, false);
            r2.Save(lbb, pos, false);
        }
        auto s = std::make_unique<TQvSymbol>(blatt, -1000, -1000);
        int32_t cur = 1;
        // The fatal ASSERT macros cannot be used in a function that returns a value, so a failed
        // load does not stop the test here. A caller that depends on both members checks Anzahl
        // again.
        EXPECT_TRUE(s->LoadGlob(100000, lbb, cur, pos - 1, nullptr, nullptr));
        EXPECT_EQ(s->Anzahl(), 2);
        // The symbol was constructed at -1000, -1000; its box is worked out once the members are
        // loaded and before it joins the sheet.
        s->SetTopHeightLeftWidth();
        s->UpdateShape(true);
        // Add takes over ownership and hands back a base pointer. The static cast is sound, since
        // the object was created as a TQvSymbol just above.
        return static_cast<TQvSymbol *>(blatt->Add(std::move(s)));
    }

    std::unique_ptr<TLabelMaskenEditorCtrl> ctrl;
    TQvBlatt *blatt = nullptr;
};

// ---------------------------------------------------------------- tools

TEST_F(EditorCtrl, WerkzeugSetztCursorUndDemarkiert)
{
    // The tools fall into three groups: text tools unmark a form and keep a text, form tools do
    // the reverse, and the remaining ones leave both marks and the cursor as they are.
    struct Fall
    {
        enumNeuEingabe tool;
        int32_t cursor;  // -1: the cursor stays
        bool formBleibt; // a marked rectangle stays marked
        bool textBleibt; // a marked text stays marked
    };
    const Fall faelle[] = {
        {eNeuEingabeTextLabel, 9, false, true},      {eNeuEingabeTextDialog, 9, false, true},
        {eNeuEingabeTextRund, 15, false, true},      {eNeuEingabeTextFeld, 9, false, true},
        {eNeuEingabeFormLinie, 10, true, false},     {eNeuEingabeFormRechteck, 1, true, false},
        {eNeuEingabeFormPolyLinie, 14, true, false}, {eNeuEingabeFormKreis, 2, true, false},
        {eNeuEingabeFormPolygon, 14, true, false},   {eNeuEingabeFormRundRechteck, 4, true, false},
        {eNeuEingabeFormEllipse, 3, true, false},    {eNeuEingabeFormWelle, 2, true, false},
        {eNeuEingabeFormSpule, 6, true, false},      {eNeuEingabeNichts, -1, true, true},
        {eNeuEingabeZoomPlus, -1, true, true},       {eNeuEingabeSymbol, -1, true, true},
        {eNeuEingabeFormKKreuz, -1, true, true},     {eNeuEingabeVerknuepfung, -1, true, true},
    };
    TQvShape *rechteck = zeichne(eNeuEingabeFormRechteck, 100, 100);
    TQvShape *text = zeichne(eNeuEingabeTextLabel, 300, 100);
    ASSERT_TRUE(dynamic_cast<TqvRect *>(rechteck));
    ASSERT_TRUE(dynamic_cast<TQvLabel *>(text));
    // With a caption this is no longer the empty text that LeererTextWeichtDemNaechstenKlick shows
    // giving way to a new element.
    dynamic_cast<TQvLabel *>(text)->Setcaption(QStringLiteral("Hallo"));
    for (const Fall &f : faelle) {
        for (TQvShape *el : {rechteck, text}) {
            // 77 appears in no row of the table, so a cursor left alone can be told from one that
            // was set to an expected value.
            ctrl->BlattCursor = 77;
            // Marked anew for each tool, since the tool before may have taken the mark away. The
            // tool is therefore started twice per row, once for each element.
            el->SetMarkiert(true);
            ctrl->NeuEingabeStart(f.tool);
            EXPECT_EQ(ctrl->NeuEingabe, f.tool);
            EXPECT_EQ(ctrl->BlattCursor, f.cursor < 0 ? 77 : f.cursor) << int(f.tool);
            EXPECT_EQ(el->Markiert(), el == rechteck ? f.formBleibt : f.textBleibt)
                << int(f.tool) << (el == rechteck ? " Rechteck" : " Text");
        }
    }
}

TEST_F(EditorCtrl, PolygonKlicksFuegenEckenAnAuswahlNimmtDieLetzte)
{
    auto *pl = dynamic_cast<TQvPolyLinie *>(zeichne(eNeuEingabeFormPolygon, 100, 100));
    ASSERT_NE(pl, nullptr);
    EXPECT_TRUE(pl->IstPolygon);
    // The size after the first click is measured, not assumed. From it, each further click adds
    // one vertex, giving start + 2, and the select tool takes one back to start + 1.
    const size_t start = pl->PANeu.size();
    ctrl->BlattMouseDown(160, 120);
    ctrl->BlattMouseDown(140, 180);
    EXPECT_EQ(anzahl<TQvPolyLinie>(), 1);
    EXPECT_EQ(pl->PANeu.size(), start + 2);
    // The select tool drops the vertex that followed the mouse.
    ctrl->SetAktElement();
    EXPECT_EQ(pl->PANeu.size(), start + 1);
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeNichts);
    EXPECT_EQ(ctrl->BlattCursor, 0);
    // The polyline tool on a polygon still adds vertices to it, a plain polyline is new.
    ctrl->NeuEingabe = eNeuEingabeFormPolyLinie;
    // The tool was written straight into NeuEingabe, without NeuEingabeStart and its handling of
    // marks and cursor. The polygon is still the current element, so this click brings it from
    // start + 1 to start + 2 and no second polyline appears.
    ctrl->BlattMouseDown(200, 200);
    EXPECT_EQ(pl->PANeu.size(), start + 2);
    EXPECT_EQ(anzahl<TQvPolyLinie>(), 1);
}

TEST_F(EditorCtrl, KlickWerkzeugeErzeugenIhreElemente)
{
    // The cross tool leaves selection and cursor alone but makes a cross on the next click.
    TQvShape *rechteck = zeichne(eNeuEingabeFormRechteck, 100, 100);
    ctrl->BlattCursor = 1;
    ctrl->NeuEingabeStart(eNeuEingabeFormKKreuz);
    EXPECT_TRUE(rechteck->Markiert());
    ctrl->BlattMouseDown(200, 150);
    EXPECT_EQ(anzahl<TqvKKreuz>(), 1);
    // A wave is a wave and the coil a coil; the tool stays for the next click.
    EXPECT_TRUE(dynamic_cast<TqvWelle *>(zeichne(eNeuEingabeFormWelle, 50, 50)));
    ctrl->BlattMouseDown(80, 80);
    EXPECT_EQ(anzahl<TqvWelle>(), 2);
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeFormWelle);
    auto *k = dynamic_cast<TqvCircle *>(zeichne(eNeuEingabeFormKreis, 60, 60));
    ASSERT_TRUE(k);
    // The class alone is not enough for the circle tool; the istkreis flag has to be set as well.
    EXPECT_TRUE(k->istkreis);
    EXPECT_TRUE(dynamic_cast<TQvSpule *>(zeichne(eNeuEingabeFormSpule, 70, 70)));
}

TEST_F(EditorCtrl, LeererTextWeichtDemNaechstenKlick)
{
    auto *erster = dynamic_cast<TQvLabel *>(zeichne(eNeuEingabeTextLabel, 100, 100));
    ASSERT_NE(erster, nullptr);
    // A caption that is just a bar counts as empty: the next click removes this label and puts a
    // new one in its place.
    erster->Setcaption(QStringLiteral("|"));
    // The tag identifies the object. Comparing addresses would prove little, since the new label
    // may be allocated where the deleted one was. erster must not be used after the next click.
    erster->Tag = 4711;
    ctrl->BlattMouseDown(200, 200);
    ASSERT_EQ(anzahl<TQvLabel>(), 1);
    EXPECT_NE(blatt->Aktelement()->Tag, 4711);
    // A typed text stays.
    auto *zweiter = dynamic_cast<TQvLabel *>(blatt->Aktelement());
    ASSERT_NE(zweiter, nullptr);
    zweiter->Setcaption(QStringLiteral("DL1ABC"));
    ctrl->BlattMouseDown(300, 200);
    EXPECT_EQ(anzahl<TQvLabel>(), 2);
}

TEST_F(EditorCtrl, FormularReichtKlicksAnDasWerkzeug)
{
    // A press at (x, y) dragged out to (x2, y2).
    auto klick = [this](int x, int y, int x2, int y2) {
        // sendEvent delivers at once, without an event loop, so the sheet can be checked as soon
        // as the lambda returns. The release event names the left button as its cause but reports
        // no button as still held.
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form()->BlattAnsicht, &e);
        QMouseEvent los(QEvent::MouseButtonRelease, QPointF(x2, y2), QPointF(x2, y2),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form()->BlattAnsicht, &los);
    };
    ctrl->NeuEingabeStart(eNeuEingabeFormRechteck);
    klick(100, 100, 150, 140);
    klick(200, 100, 260, 130);
    EXPECT_EQ(anzahl<TqvRect>(), 2);
    // The select tool ends the drawing tool: the next click selects.
    form()->findChild<QToolButton *>(QStringLiteral("WahlToolb"))->click();
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeNichts);
    // Press and release fall on the same point, so nothing is dragged, and the count of two shows
    // that the rectangle tool is really off.
    klick(5, 5, 5, 5);
    EXPECT_EQ(anzahl<TqvRect>(), 2);
}

TEST_F(EditorCtrl, KlickAufLeeresBlattZiehtGummiband)
{
    TQvShape *rechteck = zeichne(eNeuEingabeFormRechteck, 100, 100);
    ctrl->NeuEingabeStart(eNeuEingabeNichts);
    // The press lands away from the rectangle at 100, 100. It clears the mark, opens a selection
    // frame whose left edge is the pressed pixel, and switches the tool to eNeuEingabeMarkierung
    // without a call from the test.
    ctrl->BlattMouseDown(400, 300);
    EXPECT_FALSE(rechteck->Markiert());
    ASSERT_NE(blatt->Markierung(), nullptr);
    EXPECT_EQ(blatt->Markierung()->Left(), 400);
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeMarkierung);
}

// ---------------------------------------------------------------- zoom

TEST_F(EditorCtrl, ZoomSchritteInBeideRichtungen)
{
    // Zoom takes a command number: 1 and 2 just arm the zoom-in and zoom-out tools, and the click
    // on the sheet does the step. 3 returns to 100 % and the select tool at once, 4 fits the page
    // at once.
    ctrl->Zoom(1);
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeZoomPlus);
    EXPECT_EQ(ctrl->BlattCursor, 8);
    // In: 50 % steps up to 200, then doubling, held at the largest zoom.
    for (const double z : {150.0, 200.0, 400.0, 800.0, 1600.0, 3200.0, 3200.0}) {
        // Starting at 100: two steps of 50 give 150 and 200, then doubling gives 400, 800, 1600
        // and 3200. The seventh click finds the limit reached and stays at 3200.
        ctrl->BlattMouseDown(10, 10);
        EXPECT_DOUBLE_EQ(blatt->aktzoomprozent, z);
    }
    ctrl->Zoom(2);
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeZoomMinus);
    EXPECT_EQ(ctrl->BlattCursor, 7);
    // Set close to the lower end: one step out halves 3 to 1.5, and the second click stays there.
    ctrl->ZoomProzent(3, 0, 0);
    for (const double z : {1.5, 1.5}) {
        ctrl->BlattMouseDown(10, 10);
        EXPECT_DOUBLE_EQ(blatt->aktzoomprozent, z);
    }
    ctrl->Zoom(3);
    EXPECT_DOUBLE_EQ(blatt->aktzoomprozent, 100);
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeNichts);
    EXPECT_EQ(ctrl->BlattCursor, 0);
    // The whole page: 20 pixels to spare across, and below also twice the text panel.
    blatt->ClientWidth = 1078;
    blatt->ClientHeight = 4000;
    // Taken while the zoom is exactly 100 %, so it is the unscaled page width. The client width of
    // 1078 less 20 leaves 1058 pixels, and 1058 * 100 / breite is the percentage that fills them.
    // The client height of 4000 is large enough that the width decides.
    const int32_t breite = blatt->LabelBlatt.Width;
    ctrl->Zoom(4);
    EXPECT_DOUBLE_EQ(blatt->aktzoomprozent, 1058.0 * 100 / breite);
    EXPECT_EQ(blatt->LabelBlatt.Width, 1058);
}

TEST_F(EditorCtrl, ZoomWerkzeugHaeltDenGeklicktenPunkt)
{
    blatt->ClientWidth = 1000;
    blatt->ClientHeight = 700;
    ctrl->ZoomProzent(100, 0, 0);
    const TQvEtik &o = blatt->LabelBlatt;
    // A point 300 pixels right of and 120 below the page's corner. Its position in millimetres is
    // recorded at 100 %, and after each zoom the same screen pixel must still show that spot.
    const int32_t x = o.Left + 300, y = o.Top + 120;
    const double mx = blatt->ikonvPix2mm(x, true, true, false).mm();
    const double my = blatt->ikonvPix2mm(y, false, true, false).mm();
    ctrl->Zoom(1);
    // Three clicks lead from 100 over 150 and 200 to 400 %.
    for (int i = 0; i < 3; ++i)
        ctrl->BlattMouseDown(x, y);
    ASSERT_DOUBLE_EQ(blatt->aktzoomprozent, 400);
    // The width of one screen pixel in millimetres at 96 dpi and 400 %: 25.4 / 384, about 0.066.
    // Scroll positions are whole pixels, so the point can be held no more exactly than that. After
    // the step out the tolerance is doubled, which is one pixel at 200 %.
    const double pixel = 25.4 / (96 * 4.0);
    EXPECT_NEAR(blatt->ikonvPix2mm(x, true, true, false).mm(), mx, pixel);
    EXPECT_NEAR(blatt->ikonvPix2mm(y, false, true, false).mm(), my, pixel);
    ctrl->Zoom(2);
    ctrl->BlattMouseDown(x, y);
    EXPECT_NEAR(blatt->ikonvPix2mm(x, true, true, false).mm(), mx, 2 * pixel);
}

TEST_F(EditorCtrl, BildBleibtNachZoomSichtbar)
{
    // The corners lie 0.1 mm apart. At 96 dpi and 1.5 % that is about 0.006 of a pixel, which
    // would round to nothing; the image has to keep at least one pixel each way.
    auto *b = neu<TQvImage>(*blatt, 10, 10, 10.1, 10.1);
    ctrl->ZoomProzent(1.5, 0, 0);
    EXPECT_GE(b->Width(), 1);
    EXPECT_GE(b->Height(), 1);
}

TEST_F(EditorCtrl, EineGrenzeFuerWerkzeugKnopfUndEingabe)
{
    // The typed field: beyond the limit it is held there, nonsense leaves the zoom alone.
    QLineEdit *feld = form()->eLabelzoom;
    // setText does not emit editingFinished, so the test emits it by hand to act as the user
    // leaving the field.
    feld->setText(QStringLiteral("250"));
    emit feld->editingFinished();
    EXPECT_DOUBLE_EQ(blatt->aktzoomprozent, 250);
    // This is a valid number, so it tests the upper limit; the text further down tests input that
    // is no number at all.
    feld->setText(QStringLiteral("1e300"));
    emit feld->editingFinished();
    EXPECT_DOUBLE_EQ(blatt->aktzoomprozent, TQvBlatt::kZoomMax);
    feld->setText(QStringLiteral("abc"));
    emit feld->editingFinished();
    EXPECT_DOUBLE_EQ(blatt->aktzoomprozent, TQvBlatt::kZoomMax);
    // Ignored input is not replaced in the field: the typed text stays although the zoom did not
    // change.
    EXPECT_EQ(feld->text(), QStringLiteral("abc"));
    // The plus button chooses the zoom-in tool, whose click stays at the limit, and an
    // element's pixels stay sound there.
    TQvShape *r = zeichne(eNeuEingabeFormRechteck, 0, 0);
    r->SetLinks(Length());
    // Wide enough to matter at the limit: 140 mm at 96 dpi and 3200 % come to about 16,900 pixels.
    r->SetRechts(Length::fromMm(140));
    form()->findChild<QToolButton *>(QStringLiteral("btnzoomplus"))->click();
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeZoomPlus);
    ctrl->BlattMouseDown(10, 10);
    EXPECT_DOUBLE_EQ(blatt->aktzoomprozent, TQvBlatt::kZoomMax);
    EXPECT_GT(r->Width(), 0);
    EXPECT_EQ(r->Width(), r->Konvmm2Pix(r->Rechts() - r->Links(), true, true, true));
}

// ---------------------------------------------------------------- property panel

TEST_F(EditorCtrl, EinWertAendertNurDiesenWert)
{
    // The record gets distinct values in fields of several types, goes into the panel, and is read
    // back into a second record after a single setter call. A setter that rebuilt the panel from
    // defaults would lose them.
    TMaskenEditorDatenRec r;
    r.eOben = 7;
    r.eText = QStringLiteral("Text");
    r.FarbeVoll = 0x123456;
    r.Schrift = QStringLiteral("Arial");
    r.eHoriz = 2;
    r.gradientwidth = 9;
    ctrl->DatenInForm(r);
    ctrl->set_eLinks_(12.5);
    EXPECT_DOUBLE_EQ(ctrl->get_eLinks_(), 12.5);
    TMaskenEditorDatenRec n;
    ctrl->DatenAusForm(n);
    EXPECT_DOUBLE_EQ(n.eOben, 7);
    EXPECT_EQ(n.eText, QStringLiteral("Text"));
    EXPECT_EQ(n.FarbeVoll, 0x123456u);
    EXPECT_EQ(n.Schrift, QStringLiteral("Arial"));
    EXPECT_EQ(n.eHoriz, 2);
    EXPECT_EQ(n.gradientwidth, 9);

    // The gradient with a record of its own leaves the panel alone.
    TMaskenEditorDatenRec eigen;
    eigen.eLinks = 3;
    // With a record as fourth argument the gradient is written there. The panel's own gradient
    // width therefore still reads 9 below, not 3.
    ctrl->set_Gradient_(1, 2, 3, &eigen);
    EXPECT_EQ(eigen.Gradientstartcolor, 1u);
    EXPECT_EQ(eigen.Gradientendcolor, 2u);
    EXPECT_EQ(eigen.gradientwidth, 3);
    EXPECT_DOUBLE_EQ(eigen.eLinks, 3);
    EXPECT_EQ(ctrl->get_eText_(), QStringLiteral("Text"));
    uint32_t a = 0, e = 0;
    int32_t w = 0;
    ctrl->get_Gradient_(a, e, w);
    EXPECT_EQ(w, 9);

    // Without an editor form the panel answers defaults and takes nothing.
    TLabelMaskenEditorCtrl ohne(nullptr, label.get(), false, false);
    ohne.set_eLinks_(5);
    EXPECT_DOUBLE_EQ(ohne.get_eLinks_(), 0);
    EXPECT_FALSE(ohne.StatusZeile_getVisible());
}

TEST_F(EditorCtrl, MenueSetzerAendertEinFlag)
{
// QD_MENU_FLAGS applies the macro it is given to each flag in its list, with F as the field's name
// in the record. The test thus follows the list: a flag added there is checked here without
// further work.
#define QD_ALLE_AN(S, F) ctrl->Panel.Menu.F = true;
    QD_MENU_FLAGS(QD_ALLE_AN)
#undef QD_ALLE_AN
    ctrl->mmKopieren_setEnabled(false);
    // The expected record is built independently, all flags on and just the copy flag off.
    // Comparing field by field finds a setter that touches a neighbouring flag, and #F puts the
    // field's name into the failure message.
    TMaskenEditorMenuRec soll;
#define QD_ALLE_AN(S, F) soll.F = true;
    QD_MENU_FLAGS(QD_ALLE_AN)
#undef QD_ALLE_AN
    soll.mmKopieren_en = false;
#define QD_VERGLEICHE(S, F) EXPECT_EQ(ctrl->Panel.Menu.F, soll.F) << #F;
    QD_MENU_FLAGS(QD_VERGLEICHE)
#undef QD_VERGLEICHE
}

TEST_F(EditorCtrl, SperreUpdateVisuLiefertVorigenWert)
{
    EXPECT_TRUE(ctrl->StatusZeile_getVisible());
    // The return value is the lock state before the call, which lets a caller restore it later.
    // The first call answers false, the second true.
    EXPECT_FALSE(ctrl->SperreUpdateVisu(true));
    EXPECT_TRUE(ctrl->SperreUpdateVisu(true));
    // The lock holds back nothing in this layout generation.
    ctrl->StatusZeile_setVisible(false);
    // isHidden tells whether this widget itself was hidden. isVisible would also be false while
    // the parent form is not shown, and so would not separate the cases.
    EXPECT_TRUE(form()->Statuszeile->isHidden());
    // Writing to the record directly does not reach the form. The following
    // SperreUpdateVisu(false) applies the record, and the status bar reappears.
    ctrl->VisuRec().StatusZeile_vis = true;
    EXPECT_TRUE(ctrl->SperreUpdateVisu(false));
    EXPECT_FALSE(form()->Statuszeile->isHidden());
    EXPECT_FALSE(ctrl->SperreUpdateVisu(false));
    // Rulers follow the same way; a caption setter keeps the view switches.
    ctrl->Lineal_setVisible(false);
    EXPECT_TRUE(form()->LinealOben->isHidden());
    ctrl->lSpezial2_setCaption(QStringLiteral("Winkel"));
    EXPECT_EQ(ctrl->VisuRec().lSpezial2_caption, QStringLiteral("Winkel"));
    EXPECT_TRUE(form()->LinealOben->isHidden());
    EXPECT_FALSE(ctrl->Lineal_getVisible());
}

TEST_F(EditorCtrl, LinienartNummernUndStifte)
{
    const std::pair<int32_t, TPenStyle> faelle[] = {
        {0, psSolid}, {1, psDash}, {2, psDot}, {3, psDashDot}, {4, psClear}};
    for (const auto &[nr, stil] : faelle) {
        EXPECT_EQ(Nr2Penstyle_(nr), stil) << nr;
        EXPECT_EQ(Penstyle2Nr_(stil), nr) << nr;
    }
    // Numbers outside 0 to 4 fall back to the solid pen, and a style without a number of its own
    // yields 0. The mapping is therefore not reversible everywhere: psInsideFrame becomes 0, and 0
    // becomes psSolid.
    EXPECT_EQ(Nr2Penstyle_(7), psSolid);
    EXPECT_EQ(Nr2Penstyle_(-1), psSolid);
    EXPECT_EQ(Penstyle2Nr_(psInsideFrame), 0);
}

TEST_F(EditorCtrl, SpuleDrehtHalbeRunde)
{
    ASSERT_TRUE(dynamic_cast<TQvSpule *>(zeichne(eNeuEingabeFormSpule, 100, 100)));
    // Half a turn is added and the result kept below 360: 270 + 180 = 450 becomes 90, and 180 +
    // 180 becomes 0, not 360.
    const std::pair<double, double> faelle[] = {{90, 270}, {270, 90}, {180, 0}, {0, 180}};
    for (const auto &[vorher, nachher] : faelle) {
        ctrl->set_eSpezial3_(vorher);
        // The angle travels through the panel field: CheckSpezial reads it there, with the coil as
        // current element, and leaves the turned value in the same field.
        ctrl->CheckSpezial(*blatt, true);
        EXPECT_DOUBLE_EQ(ctrl->get_eSpezial3_(), nachher) << vorher;
    }
}

TEST_F(EditorCtrl, TextFolgtDerEingabeNurOhneSperre)
{
    auto *t = dynamic_cast<TQvLabel *>(zeichne(eNeuEingabeTextLabel, 100, 100));
    ASSERT_NE(t, nullptr);
    t->Setcaption(QStringLiteral("alt"));
    // While the lock is set the panel may hold a text that differs from the label's, and
    // eTextChange does not carry it over.
    ctrl->SetTextChangeGesperrt(true);
    ctrl->set_eText_(QStringLiteral("neu"));
    ctrl->eTextChange(*blatt);
    EXPECT_EQ(t->Getcaption(), QStringLiteral("alt"));
    ctrl->SetTextChangeGesperrt(false);
    // The panel still holds the new text from the locked phase, so the same call now takes it into
    // the label without another input.
    ctrl->eTextChange(*blatt);
    EXPECT_EQ(t->Getcaption(), QStringLiteral("neu"));
}

TEST_F(EditorCtrl, PanelZeigtDasAktuelleElement)
{
    TQvShape *r = zeichne(eNeuEingabeFormRechteck, 100, 100);
    r->SetLinks(Length::fromMm(12));
    // SetLinks changed the element behind the panel's back; the panel shows the 12 mm only after
    // this call. The way back, from panel to element, is EigenschaftenAnAktElementZuweisen.
    ctrl->AktElementInEigenschaften();
    EXPECT_EQ(ctrl->GetObjekt(), r);
    EXPECT_DOUBLE_EQ(ctrl->get_eLinks_(), 12);
    // Applying takes the panel's left edge into the element.
    ctrl->set_eLinks_(20);
    ctrl->EigenschaftenAnAktElementZuweisen();
    EXPECT_NEAR(r->Links().mm(), 20, 1e-9);
    // Nothing marked: the sheet shows its defaults.
    r->SetMarkiert(false);
    ctrl->AktElementInEigenschaften();
    EXPECT_EQ(ctrl->GetObjekt(), nullptr);
    // With no object to show, the width field holds the page's width in millimetres.
    EXPECT_DOUBLE_EQ(ctrl->get_eBreite_(), blatt->LabelBlatt.Widthmm.mm());
}

// ---------------------------------------------------------------- keys

TEST_F(EditorCtrl, PfeilLoslassenSpeichertUndoSchritt)
{
    zeichne(eNeuEingabeFormRechteck, 100, 100);
    // A reference to the live counter, set to zero so that the checks do not depend on what
    // drawing the rectangle may have stored.
    int32_t &nr = ctrl->QD4Ctrl->undonr;
    nr = 0;
    // The key is passed by reference and doubles as the answer: 0 afterwards means the event was
    // used up, an unchanged value means it was left to others.
    int key = Qt::Key_Left;
    ctrl->AllKeyUp(*blatt, key, Qt::NoModifier);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(nr, 1);
    // Not for other keys, nor with a modifier held.
    key = Qt::Key_A;
    // The result of this call is covered by the counter check below, which still has to read 1.
    ctrl->AllKeyUp(*blatt, key, Qt::NoModifier);
    key = Qt::Key_Down;
    ctrl->AllKeyUp(*blatt, key, Qt::ShiftModifier);
    EXPECT_EQ(key, Qt::Key_Down);
    EXPECT_EQ(nr, 1);
    // Nor while an edit field of the editor has the focus.
    form()->show();
    QApplication::setActiveWindow(form());
    auto *feld = new TqvEdit(form()->Statuszeile);
    feld->show();
    feld->setFocus();
    // A guard for the check that follows: if the field did not have the focus, the missing undo
    // step would say nothing about it. The focus needs an active window, hence the form is shown
    // and activated first.
    ASSERT_EQ(QApplication::focusWidget(), feld);
    key = Qt::Key_Up;
    ctrl->AllKeyUp(*blatt, key, Qt::NoModifier);
    EXPECT_EQ(key, Qt::Key_Up);
    EXPECT_EQ(nr, 1);
    // Nothing marked: nothing stored.
    feld->clearFocus();
    // The edit field had to give up the focus before this. Otherwise the focus alone would hold
    // back the undo step, and the case without a marked element would not be tested.
    DemarkiereElemente(*blatt);
    key = Qt::Key_Right;
    ctrl->AllKeyUp(*blatt, key, Qt::NoModifier);
    EXPECT_EQ(key, Qt::Key_Right);
    EXPECT_EQ(nr, 1);
}

// ---------------------------------------------------------------- sheet operations

TEST_F(EditorCtrl, KopieBehaeltKlasseUndLiegtVersetzt)
{
    auto *ph = neu<TQvPlatzhalter>(*blatt, 10, 10, 40, 20);
    ph->SetMarkiert(true);
    // The second argument says whether to cut. The result is an entry that owns a detached copy:
    // already shifted by 10 pixels, hidden and disabled, and not in the sheet's list, whose count
    // stays at one.
    auto z = CreateDupVonAktElement(*blatt, false);
    ASSERT_TRUE(z && z->Element);
    EXPECT_TRUE(dynamic_cast<TQvPlatzhalter *>(z->Element.get()));
    EXPECT_EQ(z->Element->Left(), ph->Left() + 10);
    EXPECT_EQ(z->Element->Top(), ph->Top() + 10);
    EXPECT_FALSE(z->Element->Visible);
    EXPECT_FALSE(z->Element->Enabled);
    EXPECT_EQ(blatt->Elemente.Count(), 1);

    // Pasted at the click point, twice, independent of each other; the entry stays.
    TQvShape *a = EinfuegenObjekt(*blatt, false, z.get(), 300, 200);
    TQvShape *b = EinfuegenObjekt(*blatt, false, z.get(), 320, 240);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(dynamic_cast<TQvPlatzhalter *>(a));
    // A paste places the element at the given point; the 10 pixel shift stored in the entry is not
    // added on top.
    EXPECT_EQ(a->Left(), 300);
    EXPECT_EQ(a->Top(), 200);
    EXPECT_TRUE(a->Visible && a->Enabled);
    EXPECT_EQ(blatt->Elemente.At(blatt->Elemente.Count() - 1), b);
    EXPECT_EQ(blatt->Aktelement(), b);
    // The pasted elements are visible while the entry's own element is still hidden, so a paste
    // works on a copy and the entry can serve again.
    EXPECT_FALSE(z->Element->Visible);

    // Duplicating the current element: 10 pixels right and down.
    TQvShape *d = EinfuegenObjekt(*blatt, true, nullptr, 0, 0);
    // With the duplicate flag set the current element is the source, here b. No entry is needed,
    // and the coordinates 0, 0 play no part.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Left(), b->Left() + 10);
    EXPECT_EQ(d->Top(), b->Top() + 10);
    // Four elements: the original, the two pasted ones and the duplicate.
    EXPECT_EQ(blatt->Elemente.Count(), 4);

    // Cutting a wave leaves a wave on the clipboard and takes it off the sheet.
    auto *welle = neu<TqvWelle>(*blatt, 50, 50, 60, 60);
    welle->SetMarkiert(true);
    auto w = CreateDupVonAktElement(*blatt, true);
    ASSERT_TRUE(w && w->Element);
    EXPECT_TRUE(dynamic_cast<TqvWelle *>(w->Element.get()));
    EXPECT_EQ(anzahl<TqvCircle>(), 0);
}

TEST_F(EditorCtrl, HilfslinieGibtKeineKopie)
{
    auto *h =
        static_cast<TQvHilfsLinie *>(blatt->Add(std::make_unique<TQvHilfsLinie>(blatt, 100, 0, 0)));
    h->SetMarkiert(true);
    ASSERT_EQ(blatt->Aktelement(), h);
    // A cut was asked for, yet nothing is returned and the guide line keeps its place in the list.
    // An element that cannot be copied must not be removed, or it would be lost.
    EXPECT_EQ(CreateDupVonAktElement(*blatt, true), nullptr);
    EXPECT_EQ(blatt->Elemente.IndexOf(h), 0);
    // Both ways of getting nothing answer null and leave the sheet alone: pasting without an
    // entry, and duplicating with nothing marked.
    EXPECT_EQ(EinfuegenObjekt(*blatt, false, nullptr, 1, 1), nullptr);
    DemarkiereElemente(*blatt);
    EXPECT_EQ(EinfuegenObjekt(*blatt, true, nullptr, 1, 1), nullptr);
    EXPECT_EQ(blatt->Elemente.Count(), 1);
}

TEST_F(EditorCtrl, GruppeDuplizierenUndEinfuegen)
{
    TQvShape *a = neu<TqvRect>(*blatt, 10, 10, 20, 20);
    TQvShape *b = neu<TqvRect>(*blatt, 30, 10, 40, 20);
    neu<TqvRect>(*blatt, 60, 60, 70, 70);
    TqvMark *m = blatt->NeueMarkierung(0, 0);
    for (TQvShape *e : {a, b}) {
        e->SetMarkiert(true);
        // The answer is 1 in both rounds, also in the second, when the group already holds the
        // first rectangle.
        ASSERT_EQ(m->AddMarker(), 1);
    }
    // Kept as plain numbers, because the duplicate and the pastes below each set up another
    // selection. For the same reason blatt->Markierung() is fetched anew after each of them.
    const int32_t gl = m->Left(), gt = m->Top();

    // Duplicate: a new multi-selection of copies on top, 10 pixels right and down.
    TQvShape *neuM = EinfuegenObjekt(*blatt, true, nullptr, 0, 0);
    ASSERT_EQ(neuM, blatt->Markierung());
    TqvMark &d = *blatt->Markierung();
    ASSERT_EQ(d.MarkerList.size(), 2u);
    EXPECT_EQ(blatt->Elemente.Count(), 5);
    for (size_t i = 0; i < 2; ++i) {
        // Three rectangles were on the sheet, so the two copies sit at indexes 3 and 4, in the
        // order of their originals.
        EXPECT_EQ(d.MarkerList[i], blatt->Elemente.At(3 + int32_t(i)));
        EXPECT_NE(d.MarkerList[i], a);
        EXPECT_NE(d.MarkerList[i], b);
    }
    EXPECT_EQ(d.MarkerList[0]->Left(), a->Left() + 10);
    EXPECT_EQ(d.MarkerList[1]->Top(), b->Top() + 10);

    // Copied to the clipboard and pasted twice at two points.
    auto z = CreateDupVonAktElement(*blatt, false);
    ASSERT_TRUE(z && z->IstGruppe());
    EXPECT_EQ(blatt->Elemente.Count(), 5);
    EinfuegenObjekt(*blatt, false, z.get(), 400, 300);
    TqvMark *p1 = blatt->Markierung();
    ASSERT_EQ(p1->MarkerList.size(), 2u);
    const TQvShape *erster = p1->MarkerList[0];
    EXPECT_EQ(erster->Left(), 400);
    EXPECT_EQ(erster->Top(), 300);
    // The group moves as a whole: its first member lands on the given point and the distance
    // between the members stays the same.
    EXPECT_EQ(p1->MarkerList[1]->Left() - erster->Left(), b->Left() - a->Left());
    EinfuegenObjekt(*blatt, false, z.get(), 100, 250);
    // Five elements before, plus two for each of the two pastes.
    EXPECT_EQ(blatt->Elemente.Count(), 9);
    EXPECT_EQ(blatt->Markierung()->MarkerList[0]->Left(), 100);
    EXPECT_EQ(erster->Left(), 400);
    EXPECT_EQ(z->Gruppe.size(), 2u);
    // The entry was taken from the duplicates, which already lay 10 pixels off the first group.
    // The stored corner is therefore theirs, with no second shift, and neither paste has moved it.
    EXPECT_EQ(z->GruppeLeft, gl + 10);
    EXPECT_EQ(z->GruppeTop, gt + 10);
}

TEST_F(EditorCtrl, StrgKlickAufSymbolgliedSetztTeilsperre)
{
    TQvSymbol *sy = symbol();
    ASSERT_EQ(sy->Anzahl(), 2);
    TQvShape *glied = sy->Glied(1);
    // The centre of the second member, well inside it and away from the edge it shares with the
    // first.
    const int32_t x = glied->Left() + glied->Width() / 2, y = glied->Top() + glied->Height() / 2;

    // A plain click finds the symbol and starts its drag.
    EXPECT_EQ(FindeClickElement(*blatt, x, y, false), sy);
    EXPECT_TRUE(sy->Markiert());
    // The drag start is kept relative to the symbol's left edge, so that the symbol can follow the
    // mouse by the point where it was gripped.
    EXPECT_EQ(sy->StartDragX, x - sy->Left());
    // Ctrl: the member alone, marked through its partial lock, without handles.
    EXPECT_EQ(FindeClickElement(*blatt, x, y, true), glied);
    EXPECT_TRUE(glied->Markiert());
    EXPECT_FALSE(sy->Markiert());
    EXPECT_FALSE(sy->Glied(0)->Markiert());
    EXPECT_TRUE(glied->Ecken.empty());
    // Unmarking reaches the member too.
    DemarkiereElemente(*blatt);
    EXPECT_FALSE(glied->Markiert());
    // Outside everything: none.
    EXPECT_EQ(FindeClickElement(*blatt, 5000, 5000, true), nullptr);
}

TEST_F(EditorCtrl, AusgeschnittenesSymbolNimmtSeineGliederMit)
{
    TQvSymbol *sy = symbol();
    sy->SetMarkiert(true);
    auto z = CreateDupVonAktElement(*blatt, true);
    ASSERT_TRUE(z && z->Element);
    EXPECT_EQ(blatt->Elemente.Count(), 0);
    auto *kopie = dynamic_cast<TQvSymbol *>(z->Element.get());
    ASSERT_NE(kopie, nullptr);
    ASSERT_EQ(kopie->Anzahl(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        // The entry hides the members as well as the symbol. They stay locked, as members of a
        // symbol are; SymbolAufloesen is what lifts that lock.
        EXPECT_FALSE(kopie->Glied(i)->Visible);
        EXPECT_TRUE(kopie->Glied(i)->gesperrt);
    }
    // Pasted, the symbol and its members are live again.
    auto *neu = dynamic_cast<TQvSymbol *>(EinfuegenObjekt(*blatt, false, z.get(), 50, 60));
    // The local name neu hides the helper template of the same name for the rest of this test.
    ASSERT_NE(neu, nullptr);
    EXPECT_EQ(neu->Left(), 50);
    EXPECT_TRUE(neu->Glied(0)->Visible && neu->Glied(1)->Enabled);
}

TEST_F(EditorCtrl, KlickNebenDerFormFindetDasElementDarunter)
{
    auto *r = neu<TqvRect>(*blatt, 10, 10, 40, 40);
    auto *k = neu<TqvCircle>(*blatt, 10, 10, 40, 40);
    // The elements of a braced list in a range loop must have one common type, hence the casts to
    // the base class.
    for (TQvShape *e : {static_cast<TQvShape *>(r), static_cast<TQvShape *>(k)}) {
        e->Brush.Style = bsSolid;
        e->Brush.Color = 0x00FF00;
        e->SetTopHeightLeftWidth();
    }
    // The corner of the circle's box is off its painted shape.
    EXPECT_EQ(FindeClickElement(*blatt, k->Left() + 2, k->Top() + 2, false), r);
    EXPECT_EQ(
        FindeClickElement(*blatt, k->Left() + k->Width() / 2, k->Top() + k->Height() / 2, false),
        k);
    // The first click had marked the rectangle; finding the circle moves the mark, so the two are
    // not marked together.
    EXPECT_TRUE(k->Markiert());
    EXPECT_FALSE(r->Markiert());
}

TEST_F(EditorCtrl, VerschiebenDesAktuellenElements)
{
    // The sheet is still empty, so there is no current element and the call reports false.
    EXPECT_FALSE(VerschiebeAktElement(*blatt, 5, 5));
    TQvShape *r = zeichne(eNeuEingabeFormLinie, 100, 100);
    ASSERT_NE(r, nullptr);
    const int32_t l = r->Left(), t = r->Top();
    EXPECT_TRUE(VerschiebeAktElement(*blatt, 12, 7));
    EXPECT_EQ(r->Left(), l + 12);
    EXPECT_EQ(r->Top(), t + 7);
}

// ---------------------------------------------------------------- editing commands

TEST_F(EditorCtrl, AllesMarkierenBrauchtZweiElemente)
{
    ctrl->MarkiereAlles();
    EXPECT_TRUE(ctrl->MarkierungAus());

    TQvShape *a = zeichne(eNeuEingabeFormRechteck, 60, 60);
    ASSERT_NE(a, nullptr);
    ctrl->SetAktElement();
    ctrl->MarkiereAlles();
    // With a single element no group is formed, and that element stays the current one.
    EXPECT_TRUE(ctrl->MarkierungAus());
    EXPECT_EQ(blatt->Aktelement(), a);

    TQvShape *b = zeichne(eNeuEingabeFormRechteck, 200, 60);
    ASSERT_NE(b, nullptr);
    ctrl->SetAktElement();
    ctrl->MarkiereAlles();
    ASSERT_FALSE(ctrl->MarkierungAus());
    EXPECT_EQ(blatt->Markierung()->MarkerList.size(), 2u);
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeMarkierung);
    // The group takes the place of a single current element: once it exists, Aktelement answers
    // null, and the marked elements are reached through Markierung()->MarkerList.
    EXPECT_EQ(blatt->Aktelement(), nullptr);
}

TEST_F(EditorCtrl, AusschneidenUndZweimalEinfuegen)
{
    ctrl->Einfuegen(); // empty clipboard: nothing
    EXPECT_EQ(anzahl<TqvRect>(), 0);
    ASSERT_NE(zeichne(eNeuEingabeFormRechteck, 60, 60), nullptr);
    ctrl->SetAktElement();
    ASSERT_EQ(anzahl<TqvRect>(), 1);
    // The rectangles on the sheet go from one to none here, then to two after two pastes. Copying
    // leaves two, and the last paste makes three. Pasting does not use up the clipboard.
    ctrl->Ausschneiden();
    EXPECT_EQ(anzahl<TqvRect>(), 0);
    ASSERT_NE(ctrl->Zwischenablage, nullptr);
    ctrl->Einfuegen();
    ctrl->Einfuegen();
    EXPECT_EQ(anzahl<TqvRect>(), 2);
    EXPECT_NE(ctrl->Zwischenablage, nullptr);
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeNichts);

    // Copying leaves the sheet as it is; the copy pastes like the cut one.
    ctrl->Kopieren();
    EXPECT_EQ(anzahl<TqvRect>(), 2);
    ASSERT_NE(ctrl->Zwischenablage, nullptr);
    ctrl->Einfuegen();
    EXPECT_EQ(anzahl<TqvRect>(), 3);
}

TEST_F(EditorCtrl, MarkierungDuplizieren)
{
    zeichne(eNeuEingabeFormRechteck, 60, 60);
    zeichne(eNeuEingabeFormRechteck, 200, 60);
    ctrl->SetAktElement();
    ctrl->MarkiereAlles();
    ASSERT_FALSE(ctrl->MarkierungAus());
    // A copy by value, since Duplizieren replaces the selection. The loop below uses it to show
    // that the new group holds none of the old elements.
    const std::vector<TQvShape *> alt = blatt->Markierung()->MarkerList;
    ctrl->Duplizieren();
    EXPECT_EQ(anzahl<TqvRect>(), 4);
    ASSERT_FALSE(ctrl->MarkierungAus());
    EXPECT_EQ(ctrl->NeuEingabe, eNeuEingabeMarkierung);
    ASSERT_EQ(blatt->Markierung()->MarkerList.size(), 2u);
    for (TQvShape *e : blatt->Markierung()->MarkerList)
        EXPECT_EQ(std::count(alt.begin(), alt.end(), e), 0);

    // Deleting the group takes both copies and ends the multi-selection.
    ctrl->Loeschen();
    // Two originals plus two copies made four; the copies were the selected group, so the
    // originals are what remains.
    EXPECT_EQ(anzahl<TqvRect>(), 2);
    EXPECT_TRUE(ctrl->MarkierungAus());
}

TEST_F(EditorCtrl, SymbolLoeschenOderAufloesen)
{
    TQvSymbol *s = symbol();
    s->SetMarkiert(true);
    ctrl->Loeschen();
    // Deleting a symbol takes its members along, whereas dissolving it below removes just the
    // symbol and leaves its two rectangles on the sheet.
    EXPECT_EQ(anzahl<TQvSymbol>(), 0);
    EXPECT_EQ(anzahl<TqvRect>(), 0);

    s = symbol();
    s->SetMarkiert(true);
    ctrl->SymbolAufloesen(*blatt);
    EXPECT_EQ(anzahl<TQvSymbol>(), 0);
    ASSERT_EQ(anzahl<TqvRect>(), 2);
    for (int32_t i = 0; i < blatt->Elemente.Count(); ++i) {
        // The members become ordinary elements: the lock that membership put on them is lifted,
        // and they no longer point to a symbol that is gone.
        EXPECT_FALSE(blatt->Elemente.At(i)->gesperrt);
        EXPECT_EQ(blatt->Elemente.At(i)->parentsymbol, nullptr);
    }
    // Anything but a symbol stays.
    blatt->Elemente.At(0)->SetMarkiert(true);
    ctrl->SymbolAufloesen(*blatt);
    EXPECT_EQ(anzahl<TqvRect>(), 2);
}

TEST_F(EditorCtrl, ReihenfolgeUndHilfslinien)
{
    TQvShape *a = zeichne(eNeuEingabeFormRechteck, 60, 60);
    TQvShape *b = zeichne(eNeuEingabeFormRechteck, 200, 60);
    ASSERT_EQ(blatt->Elemente.At(1), b);
    ctrl->SetAktElement();
    // List order is stacking order, with the last element on top. From a, b the first command
    // gives b, a, and one step back restores a, b.
    a->SetMarkiert(true);
    ctrl->Nachvorne();
    EXPECT_EQ(blatt->Elemente.At(1), a);
    ctrl->EinsNachHinten();
    EXPECT_EQ(blatt->Elemente.At(0), a);

    // Switched off first, to show that creating a guide line turns their display on again.
    // HilfslinienAnzeigen further down toggles the flag and returns the state it leaves behind.
    blatt->Hilfslinien = false;
    ctrl->ErstelleHilfslinieVertikal(*blatt);
    EXPECT_TRUE(blatt->Hilfslinien);
    ctrl->ErstelleHilfslinieHorizontal(*blatt);
    ASSERT_EQ(anzahl<TQvHilfsLinie>(), 2);
    // The vertical line was created first, so it is last but one, and the horizontal one is last.
    auto *v = dynamic_cast<TQvHilfsLinie *>(blatt->Elemente.At(blatt->Elemente.Count() - 2));
    auto *h = dynamic_cast<TQvHilfsLinie *>(blatt->Elemente.At(blatt->Elemente.Count() - 1));
    ASSERT_NE(v, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(v->horiz, TQvHilfsLinie::kHorizontal);
    EXPECT_EQ(h->horiz, TQvHilfsLinie::kHorizontal);
    EXPECT_FALSE(ctrl->HilfslinienAnzeigen(*blatt));
    EXPECT_FALSE(blatt->Hilfslinien);
}

// ---------------------------------------------------------------- placeholders

TEST_F(EditorCtrl, PlatzhalterlisteDesStandardformats)
{
    TLLogbuch LL;
    label->getLL_(LL);
    LL.DateiTyp = qdqso::kDateiTypStandard;
    LL.IstNichtLogbuch = 0;
    label->setLL(LL);
    // Expected names come from the label itself, with the same options throughout, so the test
    // does not rest on the wording of the column names.
    const auto name = [&](int32_t n) {
        return label->GlobCNr2Feldname(n, false, feldOptionBit(eProjectFeldMitPunkt), false, false);
    };
    ASSERT_FALSE(name(1).isEmpty());
    ASSERT_FALSE(name(23).isEmpty()); // a left-out column that has a name

    QStringList liste;
    // PlatzhalterEingabe works as a toggle: on an open list it would just close it and fill in
    // nothing, so the list has to be hidden first.
    if (ctrl->Platzhalter_getVisible())
        ctrl->Platzhalter_setVisible(false);
    ctrl->PlatzhalterEingabe(liste);
    ASSERT_TRUE(ctrl->Platzhalter_getVisible());
    ASSERT_GT(liste.size(), 30);
    EXPECT_EQ(liste.first(), QStringLiteral("wichtig"));
    const int bureau = int(liste.indexOf(QStringLiteral("__Bureau__")));
    ASSERT_GT(bureau, 1);
    EXPECT_EQ(liste[bureau + 1], QStringLiteral("weitere"));
    EXPECT_EQ(liste.last(), QStringLiteral("__EigStation3__"));

    // Important group: names of the important columns, in name order.
    const QList<int32_t> wichtig = {3, 1, 28, 16, 18, 17, 30, 2, 36};
    QStringList gruppe;
    for (int i = 1; i < bureau; ++i) {
        // An entry holds the name, padded, in its first 100 characters and the column's position
        // from character 100 on. Group headings such as the first entry carry no position.
        gruppe << liste[i].left(100).trimmed();
        EXPECT_EQ(liste[i].size() > 100, true) << i;
    }
    for (const QString &g : gruppe) {
        bool gefunden = false;
        for (int32_t n : wichtig)
            gefunden = gefunden || name(n) == g;
        EXPECT_TRUE(gefunden) << g.toStdString();
    }
    QStringList sortiert = gruppe;
    std::stable_sort(sortiert.begin(), sortiert.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(gruppe, sortiert);

    // Date parts follow "weitere" with the date field's position; left-out columns are absent.
    const QString jahr = liste[bureau + 4];
    ASSERT_TRUE(jahr.startsWith(QStringLiteral("Datum (nur Jahr)")));
    // Column 23 was shown to have a name at the start, so its absence here means that it was
    // really left out.
    for (const QString &e : liste)
        EXPECT_NE(e.left(100).trimmed(), name(23));

    // The last argument is an index into the list. The entry's position counts from 0 and the
    // field index from 1, so the date column at position 0 gives field 1, and the tag is 1000 plus
    // that.
    TQvShape *ph = ctrl->CreatePlatzhalter(50, 50, liste, bureau + 4);
    auto *p = dynamic_cast<TQvPlatzhalter *>(ph);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->phFormatstring, QStringLiteral("yyyy"));
    EXPECT_EQ(p->phFeldIndex, 1);
    EXPECT_EQ(p->Tag, 1001);
    // A field after the left-out columns keeps its global column number.
    int idx = -1;
    for (int i = bureau + 5; i < liste.size(); ++i)
        if (liste[i].left(100).trimmed() == name(59))
            idx = i;
    ASSERT_GE(idx, 0);
    p = dynamic_cast<TQvPlatzhalter *>(ctrl->CreatePlatzhalter(50, 80, liste, idx));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->phFeldIndex, 59);
    const int eig = int(liste.indexOf(QStringLiteral("__EigCALL__")));
    p = dynamic_cast<TQvPlatzhalter *>(ctrl->CreatePlatzhalter(50, 110, liste, eig));
    ASSERT_NE(p, nullptr);
    // An own-station entry stands for no date part; its key itself is stored as the format string.
    EXPECT_EQ(p->phFormatstring, QStringLiteral("__EigCALL__"));
    EXPECT_EQ(ctrl->CreatePlatzhalter(50, 50, liste, -1), nullptr);

    // A second column of an important field's name stays among the further ones.
    ASSERT_EQ(name(44), name(28));
    EXPECT_EQ(gruppe.count(name(28)), 1);
    int weitereUtc = 0;
    for (int i = bureau + 2; i < liste.size(); ++i)
        weitereUtc += liste[i].left(100).trimmed() == name(44);
    EXPECT_EQ(weitereUtc, 1);

    // Opening while visible closes and leaves the list alone.
    const QStringList vorher = liste;
    ctrl->PlatzhalterEingabe(liste);
    EXPECT_FALSE(ctrl->Platzhalter_getVisible());
    EXPECT_EQ(liste, vorher);
}

TEST_F(EditorCtrl, PlatzhalterEinesTextlogsNachSpaltenposition)
{
    // A text log names its columns itself; a field number is its column's position.
    TLLogbuch LL;
    label->getLL_(LL);
    LL.DateiTyp = qdqso::kDateiTypTrenn;
    LL.IstNichtLogbuch = 1;
    // All columns are emptied first, so that the five named below are the only ones that can reach
    // the list.
    for (DBFeld &f : LL.DBBlock)
        f = DBFeld{};
    const char *namen[] = {"Datum", "Rufz", "Zeit", "Name", "Abc"};
    for (int i = 0; i < 5; ++i)
        LL.DBBlock[i].s.setStr(QString::fromLatin1(namen[i]));
    // the date, call and time columns as the import found them
    LL.DatumNr = 1;
    // These numbers count from 1, while the list entries carry positions from 0: the call column
    // is number 2 here and appears as "Rufz|1" below.
    LL.RufZNr = 2;
    LL.UTCNr = 3;
    label->setLL(LL);
    QStringList liste;
    if (ctrl->Platzhalter_getVisible())
        ctrl->Platzhalter_setVisible(false);
    ctrl->PlatzhalterEingabe(liste);
    // The log's date, call and time columns are important ones; no own-station keys for a
    // file that is no logbook.
    QStringList captions;
    for (const QString &e : liste)
        captions << e.left(100).trimmed() + QLatin1Char('|') + e.mid(100);
    // The further columns are sorted by name, not by position: Abc at position 4 comes before Name
    // at position 3. The three date parts stand ahead of them and all carry the date column's
    // position 0.
    EXPECT_EQ(captions, (QStringList{"wichtig|", "Datum|0", "Rufz|1", "Zeit|2", "__Bureau__|",
                                     "weitere|", "Datum (nur Tag)|0", "Datum (nur Monat)|0",
                                     "Datum (nur Jahr)|0", "Abc|4", "Name|3"}));
    // Index 10 is the entry "Name|3"; position 3 becomes field 4 and tag 1004.
    auto *p = dynamic_cast<TQvPlatzhalter *>(ctrl->CreatePlatzhalter(50, 50, liste, 10));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->phFeldIndex, 4);
    EXPECT_EQ(p->Tag, 1004);
    EXPECT_EQ(p->Caption, QStringLiteral("Name"));
    // Index 7 is the month entry. It carries the date column's position 0, hence field 1, and the
    // format string picks out the month.
    p = dynamic_cast<TQvPlatzhalter *>(ctrl->CreatePlatzhalter(50, 80, liste, 7));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->phFeldIndex, 1);
    EXPECT_EQ(p->phFormatstring, QStringLiteral("mm"));
    // An entry without position takes its place in the list.
    p = dynamic_cast<TQvPlatzhalter *>(ctrl->CreatePlatzhalter(50, 110, liste, 4));
    ASSERT_NE(p, nullptr);
    // The heading at index 4 has no position, so its index is used instead: 4 + 1 gives 5.
    EXPECT_EQ(p->phFeldIndex, 5);
    EXPECT_EQ(p->phFormatstring, QStringLiteral("__Bureau__"));
}

TEST_F(EditorCtrl, GitterdialogUebernimmtWerte)
{
    // The three settings are zeroed beforehand, so the values found afterwards can only come from
    // the dialog.
    ToSetupLabels lab = *oSetups->getLabels();
    lab.MitAutoDSNummer = 0;
    lab.RSTrErsetzung = 0;
    lab.MEAbfrageBeiStart = 0;
    oSetups->setLabels(lab);
    blatt->LabelBlatt.Gitterabstand = 5;
    blatt->LabelBlatt.FGitter = false;
    {
        // The answer has to be in place before EingabeGitter, because that call blocks until the
        // dialog closes and the handler runs in the meantime. The block ends its life before the
        // cancel case installs another.
        ModalAnswer antwort([&](TqvForm &f) {
            auto &d = static_cast<TLabelGitterOptionenEingForm &>(f);
            EXPECT_EQ(d.eAbstand->text(), QStringLiteral("5"));
            d.eGitter->setChecked(true);
            d.eGitterAus->setChecked(true);
            // The field accepts a decimal comma; 2.5 is expected on the sheet.
            d.eAbstand->setText(QStringLiteral("2,5"));
            d.eAusrUnten->click();
            d.eDSnummerauto->setChecked(true);
            d.eRSTrErsetzung->setChecked(true);
            d.radioMEAbfrageBeiStart->button(2)->click();
            d.btnOK->click();
        });
        ctrl->EingabeGitter();
    }
    EXPECT_TRUE(blatt->LabelBlatt.FGitter);
    EXPECT_TRUE(form()->mmGitter->isChecked()) << "the view menu's check marks follow the dialog";
    EXPECT_TRUE(blatt->Gitterausrichtung);
    EXPECT_DOUBLE_EQ(blatt->LabelBlatt.Gitterabstand, 2.5);
    EXPECT_TRUE(blatt->AusrUnten);
    EXPECT_FALSE(blatt->AusrOben);
    // A ticked box is stored as 255, not 1, so code reading these settings should test for
    // non-zero.
    EXPECT_EQ(oSetups->getLabels()->MitAutoDSNummer, 255);
    EXPECT_EQ(oSetups->getLabels()->RSTrErsetzung, 255);
    EXPECT_EQ(oSetups->getLabels()->MEAbfrageBeiStart, 2);
    EXPECT_TRUE(ctrl->Mit_AutoDSNummer());

    // Cancel changes nothing.
    {
        ModalAnswer antwort([&](TqvForm &f) {
            auto &d = static_cast<TLabelGitterOptionenEingForm &>(f);
            // The box is changed before cancelling. The grid staying on shows that the dialog's
            // values reach the sheet only through OK.
            d.eGitter->setChecked(false);
            d.btnAbbrechen->click();
        });
        ctrl->EingabeGitter();
    }
    EXPECT_TRUE(blatt->LabelBlatt.FGitter);
}

TEST_F(EditorCtrl, DruckbedingungenDesAktuellenElements)
{
    TQvShape *r = zeichne(eNeuEingabeFormRechteck, 60, 60);
    ASSERT_NE(r, nullptr);
    ctrl->SetAktElement();
    r->SetMarkiert(true);
    ModalAnswer antwort([&](TqvForm &f) {
        auto &d = static_cast<TLabelMaskenOptionenFormVX4 &>(f);
        // The option number 2 opens the page with index 1, and the condition is entered on that
        // same page.
        EXPECT_EQ(d.pages->currentIndex(), 1);
        auto &s = d.seiten[1];
        s.btnNeu->click();
        s.Feld->setCurrentIndex(s.Feld->count() - 1);
        // The steps build on each other: a new condition is started, field and operator are
        // chosen, and the take-over button stores it before the dialog is closed. The last field
        // in the box yields number 99, the operator's index 4 is kept as 4.
        s.Op->setCurrentIndex(4);
        s.btnUebernahme->click();
        d.btnendevx4->click();
    });
    ctrl->ZeigeOptionen(*blatt, 2);
    // The checks in the handler run only if a dialog opens. The call count makes sure that it did,
    // and just once.
    EXPECT_EQ(antwort.calls, 1);
    ASSERT_EQ(r->NichtwennListe.size(), 1u);
    EXPECT_EQ(r->NichtwennListe[0].Feld(), 99);
    EXPECT_EQ(r->NichtwennListe[0].Operator(), 4);
}

} // namespace editorctrl_test
