/*
 * Tests for the bitmap button and its glyph engine, from placing glyph and caption up to clicks,
 * menus, kinds and help on a real form. The helpers at the top build coloured glyph strips and
 * send synthetic mouse events straight to a widget, so the checks run synchronously and can read
 * pixels by known colours. The glyph tests call the layout and state-image methods directly, while
 * the button tests paint with grab() and then look at the result. Glyph lists live in a
 * process-wide shared cache, so tests that count them rely on no other glyph object being alive.
 * Hooks for resolution, background painting and help are replaced by scoped objects that must stay
 * alive while the button is used.
 */
#include "ui/qvForm.h"
#include "ui/BtnGlyph.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"
#include "ui/qvKleinControls.h"
#include "support/modal_runner.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

namespace qvbitbtn_test {

namespace {

// Screens at 96 dpi, so that no enlargement factor enters the painting.
struct Dpi96
{
    // The replacement ignores the form it is given, so buttons without a form get 96 as well.
    // Declare the object before anything is painted and keep it to the end of the test.
    Dpi96() : dpi_(oWinskal().Dpi, [](const TqvForm *) { return 96; }) {}
    qdbase::Seam<int32_t(const TqvForm *)>::Scoped dpi_;
};

// A strip of n cells of size x size, cell i filled with its own colour.
QImage streifen(int n, int size)
{
    static const QRgb farben[] = {qRgb(255, 0, 0), qRgb(0, 160, 0), qRgb(0, 0, 255),
                                  qRgb(200, 200, 0)};
    QImage s(n * size, size, QImage::Format_ARGB32);
    // A new QImage has undefined contents, and the loops below leave a two-pixel border of each
    // cell untouched, so the border has to be cleared here.
    s.fill(Qt::transparent);
    for (int i = 0; i < n; ++i)
        for (int y = 2; y < size - 2; ++y)
            for (int x = 2; x < size - 2; ++x)
                s.setPixel(i * size + x, y, farben[i % 4]);
    return s;
}

QImage einfarbig(QColor c, int size = 16)
{
    QImage i(size, size, QImage::Format_ARGB32);
    i.fill(c);
    return i;
}

void maus(QWidget *w, QEvent::Type t, QPoint p)
{
    // The last button argument is the state after the event: a release reports no button held,
    // while a press or double click reports the left one.
    QMouseEvent e(t, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                  t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void klick(QWidget *w, QPoint p)
{
    // Both events are delivered before the call returns, so a menu opened by the press is already
    // up when the release arrives.
    maus(w, QEvent::MouseButtonPress, p);
    maus(w, QEvent::MouseButtonRelease, p);
}

void betreten(QWidget *w)
{
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(w->mapToGlobal(QPoint(2, 2))));
    QApplication::sendEvent(w, &e);
}

} // namespace

// The placing examples: glyph 24 x 24, the caption's width tw as measured; the client is
// chosen so that 100 pixels minus 40 for the caption remain around glyph and caption.
TEST(TButtonGlyph, LayoutContentPlacesGlyphAndCaption)
{
    TButtonGlyph g;
    g.setGlyph(streifen(2, 24));
    ASSERT_EQ(g.NumGlyphs(), 2);
    // The picture is never looked at; it only gives the painter a device, so that the font set on
    // it can be measured.
    QImage leinwand(10, 10, QImage::Format_ARGB32);
    QPainter p(&leinwand);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    p.setFont(f);
    const QString caption = QStringLiteral("Abbruch");
    const int tw =
        QFontMetrics(f).boundingRect(QRect(0, 0, 500, 0), Qt::TextWordWrap, caption).width();
    const int th = QFontMetrics(f).height();
    // With this width the caption cancels out of most expected values: cw - 24 - tw is 36 for any
    // font, and a third of it is the 12 used below.
    const int cw = 60 + tw; // with the 40-pixel caption: the 100-pixel client

    struct Fall
    {
        // Traced with cw = 60 + tw: spacing 4 leaves 32 pixels around the block, so the glyph
        // starts at (32 + 1) / 2 = 16 and the text at 44. Margin 5 leaves 31, half of which is 15,
        // so the text also starts at 44. The menu-only case gives (36 - 12) / 3 = 8, the split
        // case (36 - 17) / 3 = 6. The vertical 9 is (41 - 24 + 1) / 2.
        const char *name;
        TButtonLayout layout;
        int margin, spacing;
        QString caption;
        bool mitMenue, nurMenue;
        int glyphX, glyphY, textX; // -1: not checked
    } faelle[] = {
        {"margin and spacing -1: (100 - 64) div 3", TButtonLayout::blGlyphLeft, -1, -1, caption,
         false, false, 12, 9, 12 + 24 + 12},
        {"spacing 4 centres the block", TButtonLayout::blGlyphLeft, -1, 4, caption, false, false,
         (cw - (24 + 4 + tw) + 1) / 2, 9, (cw - (24 + 4 + tw) + 1) / 2 + 28},
        {"margin 5, spacing -1 shares the rest", TButtonLayout::blGlyphLeft, 5, -1, caption, false,
         false, 5, 9, 5 + 24 + (cw - 5 - 24 - tw) / 2},
        {"glyph right", TButtonLayout::blGlyphRight, -1, -1, caption, false, false, cw - 12 - 24, 9,
         cw - 12 - 24 - 12 - tw},
        {"no caption: spacing 0, glyph centred", TButtonLayout::blGlyphLeft, -1, 4, QString(),
         false, false, (cw - 24 + 1) / 2, 9, -1},
        {"menu only: 12 pixels less", TButtonLayout::blGlyphLeft, -1, -1, caption, true, true,
         (cw - 12 - 24 - tw) / 3, 9, -1},
        {"split menu: 17 pixels less", TButtonLayout::blGlyphLeft, -1, -1, caption, true, false,
         (cw - 17 - 24 - tw) / 3, 9, -1},
        {"glyph top", TButtonLayout::blGlyphTop, -1, -1, caption, false, false, (cw - 24 + 1) / 2,
         (41 - 24 - th) / 3, -1},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        const auto platz =
            g.LayoutContent(p, QRect(0, 0, cw, 41), fall.caption, fall.layout, fall.margin,
                            fall.spacing, false, false, fall.mitMenue, fall.nurMenue);
        EXPECT_EQ(platz.glyphPos.x(), fall.glyphX);
        EXPECT_EQ(platz.glyphPos.y(), fall.glyphY);
        if (fall.textX != -1) {
            EXPECT_EQ(platz.textRect.x(), fall.textX);
        }
    }
    // The client's corner moves everything; a caption never runs past the client.
    const auto verschoben =
        g.LayoutContent(p, QRect(7, 3, cw, 41), caption, TButtonLayout::blGlyphLeft, -1, -1, false,
                        false, false, false);
    // The unshifted place is (12, 9), as in the first case of the table; the corner (7, 3) is
    // added to it.
    EXPECT_EQ(verschoben.glyphPos, QPoint(19, 12));
    const auto eng = g.LayoutContent(p, QRect(0, 0, 40, 41), caption, TButtonLayout::blGlyphLeft,
                                     10, 4, false, false, false, false);
    // Margin 10, glyph 24 and spacing 4 put the text at 38, which leaves two pixels of the 40.
    // QRect::right() is the last pixel inside, hence the + 1.
    EXPECT_EQ(eng.textRect.right() + 1, 40);
    // "|" breaks the caption; a default caption is measured bold.
    const auto zwei =
        g.LayoutContent(p, QRect(0, 0, 300, 60), QStringLiteral("&erweiterte|Suche"),
                        TButtonLayout::blGlyphLeft, -1, 4, false, false, false, false);
    const auto fett = g.LayoutContent(p, QRect(0, 0, 300, 41), caption, TButtonLayout::blGlyphLeft,
                                      -1, 4, false, true, false, false);
    const auto normal =
        g.LayoutContent(p, QRect(0, 0, 300, 41), caption, TButtonLayout::blGlyphLeft, -1, 4, false,
                        false, false, false);
    EXPECT_GT(fett.textRect.width(), normal.textRect.width());
    // Two lines should be twice as high as one; the single pixel taken off is tolerance for how
    // the measured rectangle is rounded.
    EXPECT_GE(zwei.textRect.height(), 2 * normal.textRect.height() - 1);
}

// Only a whole ratio of width to height decides the count. 96 x 24 gives 4, a ratio of 5 falls
// back to 1, and 50 x 24 leaves a remainder, so the count set before is kept. The 3 is set first
// so that keeping it can be told apart from falling back to 1.
TEST(TButtonGlyph, StripWidthSetsTheGlyphCount)
{
    TButtonGlyph g;
    g.setGlyph(streifen(4, 24));
    EXPECT_EQ(g.NumGlyphs(), 4);
    g.setGlyph(QImage(120, 24, QImage::Format_ARGB32)); // ratio 5
    EXPECT_EQ(g.NumGlyphs(), 1);
    g.setNumGlyphs(3);
    g.setGlyph(QImage(50, 24, QImage::Format_ARGB32)); // no whole multiple
    EXPECT_EQ(g.NumGlyphs(), 3);
    g.setNumGlyphs(0); // refused
    EXPECT_EQ(g.NumGlyphs(), 3);
}

// MakeStateImage returns a slot number in the glyph list, and the checks read the middle pixel of
// that slot. Since each strip cell has its own colour, red, green, blue or yellow tells which cell
// was taken.
TEST(TButtonGlyph, StateImagesPickTheirCells)
{
    TButtonGlyph g;
    g.setGlyph(streifen(2, 24));
    auto mitte = [&](int slot) { return g.glyphList()->image(slot).pixel(12, 12); };
    // Pressed with two glyphs: the first one.
    const int unten =
        g.MakeStateImage(TButtonState::bsDown, false, false, nullptr, -1, -1, -1, -1, -1);
    EXPECT_EQ(mitte(unten), qRgb(255, 0, 0));
    // The mouse asks for the third glyph; a two-glyph strip gives the first.
    EXPECT_EQ(mitte(g.MakeStateImage(TButtonState::bsUp, false, true, nullptr, -1, -1, -1, -1, -1)),
              qRgb(255, 0, 0));
    // Disabled: the second cell.
    const int aus =
        g.MakeStateImage(TButtonState::bsDisabled, false, false, nullptr, -1, -1, -1, -1, -1);
    EXPECT_EQ(mitte(aus), qRgb(0, 160, 0));

    TButtonGlyph vier;
    vier.setGlyph(streifen(4, 24));
    // This local hides the helper function of the same name for the rest of the test, so maus()
    // cannot be called below this line.
    const int maus =
        vier.MakeStateImage(TButtonState::bsUp, true, true, nullptr, -1, -1, -1, -1, -1);
    EXPECT_EQ(vier.glyphList()->image(maus).pixel(12, 12), qRgb(0, 0, 255)); // mouse wins

    // One glyph: the disabled look is embossed, shadow on the drawn pixels, light beside them.
    TButtonGlyph eins;
    QImage schwarz(24, 24, QImage::Format_ARGB32);
    schwarz.fill(Qt::transparent);
    for (int y = 4; y < 20; ++y)
        for (int x = 4; x < 20; ++x)
            schwarz.setPixel(x, y, qRgb(0, 0, 0));
    eins.setGlyph(schwarz);
    const int s =
        eins.MakeStateImage(TButtonState::bsDisabled, false, false, nullptr, -1, -1, -1, -1, -1);
    const QImage &b = eins.glyphList()->image(s);
    const QPalette pal = QApplication::palette();
    // The drawn square covers 4 to 19 in both directions. (10, 10) lies inside it and shows the
    // shadow, (20, 20) is one step diagonally past its last pixel and shows the light, and (1, 1)
    // is touched by neither and stays transparent.
    EXPECT_EQ(b.pixel(10, 10), pal.color(QPalette::Dark).rgba());
    EXPECT_EQ(b.pixel(20, 20), pal.color(QPalette::Light).rgba());
    EXPECT_EQ(qAlpha(b.pixel(1, 1)), 0);
}

// Follows slots and lists through their whole life. The buttons are held by unique_ptr because the
// order in which they die is what is being tested.
TEST(TqvBitBtn, ButtonsOfEqualCellSizeShareOneGlyphList)
{
    Dpi96 dpi;
    auto a = std::make_unique<TqvBitBtn>();
    auto b = std::make_unique<TqvBitBtn>();
    a->setGlyph(streifen(2, 24));
    b->setGlyph(streifen(2, 24));
    a->grab();
    b->grab();
    TGlyphList *liste = a->glyphObjekt().glyphList();
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(b->glyphObjekt().glyphList(), liste);
    // Both buttons show the same picture in the same state and still take two slots: the list is
    // shared by cell size, not by picture content.
    EXPECT_EQ(liste->Count(), 2);
    ASSERT_NE(SharedGlyphCache(), nullptr);
    EXPECT_EQ(SharedGlyphCache()->listCount(), 1);

    auto c = std::make_unique<TqvBitBtn>();
    c->setGlyph(streifen(2, 32));
    c->grab();
    EXPECT_NE(c->glyphObjekt().glyphList(), liste);
    EXPECT_EQ(SharedGlyphCache()->listCount(), 2);

    // Freeing one button frees only its slot, which the next glyph reuses.
    const int slotA = a->glyphObjekt().slot(TButtonState::bsUp);
    a.reset();
    EXPECT_EQ(liste->Count(), 1);
    auto d = std::make_unique<TqvBitBtn>();
    d->setGlyph(streifen(2, 24));
    d->grab();
    EXPECT_EQ(d->glyphObjekt().slot(TButtonState::bsUp), slotA);
    // Count() went down to 1 when a button was freed, but slotCount() includes freed slots. That
    // it is still 2 shows the list was refilled and did not grow.
    EXPECT_EQ(liste->slotCount(), 2);
    // The list goes with its last slot, the cache with the last glyph object.
    b.reset();
    d.reset();
    // What remains is the list for 32-pixel cells held by c. The pointer liste must not be used
    // from here on.
    EXPECT_EQ(SharedGlyphCache()->listCount(), 1);
    c.reset();
    EXPECT_EQ(SharedGlyphCache(), nullptr);
}

// Each case starts from a caption of its own and from flags opposite to the expected ones, so a
// value the kind fails to write shows up. Kinds whose expected caption is still "vorher" leave the
// caption alone, whereas bkKZurueck clears it.
TEST(TqvBitBtn, KindSetsCaptionFlagsAndModalResult)
{
    struct Fall
    {
        TqvBitBtnKind kind;
        const char16_t *caption;
        bool standard, abbruch;
        int32_t modal;
        // A strip holds two square cells, so 48 x 24 means glyphs of 24. The size 0 x 0 is that of
        // a null picture: the kind has no strip, yet the glyph count is 2 all the same.
        QSize streifen; // the kind's glyph strip
    } faelle[] = {
        {TqvBitBtnKind::bkOK, u"OK", true, false, mrOk, {48, 24}},
        {TqvBitBtnKind::bkCancel, u"Abbrechen", false, true, mrCancel, {48, 24}},
        {TqvBitBtnKind::bkYes, u"&Ja", true, false, mrYes, {48, 24}},
        {TqvBitBtnKind::bkNo, u"&Nein", false, true, mrNo, {48, 24}},
        {TqvBitBtnKind::bkUebernahme, u"&Übernehmen", true, false, mrOk, {48, 24}},
        {TqvBitBtnKind::bkAll, u"&Alles", false, false, mrAll, {48, 24}},
        {TqvBitBtnKind::bkEdit, u"&Eigenschaften", false, false, 17, {48, 24}},
        {TqvBitBtnKind::bkSuche, u"&erweiterte|Suche", false, false, mrNone, {48, 24}},
        {TqvBitBtnKind::bkGHelp, u"&Hilfe", false, false, mrNone, {64, 32}},
        {TqvBitBtnKind::bkKZurueck, u"", false, false, mrNone, {30, 15}},
        {TqvBitBtnKind::bkGSpalten, u"vorher", false, false, mrNone, {64, 32}},
        {TqvBitBtnKind::bkGSat, u"vorher", false, false, mrNone, {0, 0}},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(qvBitBtnKindName(fall.kind).toStdString());
        TqvBitBtn b;
        b.setText(QStringLiteral("vorher"));
        b.setDefault(!fall.standard);
        b.setCancel(!fall.abbruch);
        b.setQvKind(fall.kind);
        EXPECT_EQ(b.qvKind(), fall.kind);
        EXPECT_EQ(b.text(), QString::fromUtf16(fall.caption));
        EXPECT_EQ(b.Default(), fall.standard);
        EXPECT_EQ(b.Cancel(), fall.abbruch);
        EXPECT_EQ(b.ModalResult(), fall.modal);
        EXPECT_EQ(b.Glyph().size(), fall.streifen);
        EXPECT_EQ(b.NumGlyphs(), 2);
        EXPECT_EQ(b.qvKindVx5(), fall.kind);
    }
}

TEST(TqvBitBtn, GlyphSetByHandMakesTheKindCustom)
{
    TqvBitBtn b;
    b.setQvKind(TqvBitBtnKind::bkYes);
    b.setGlyph(streifen(1, 16));
    // setGlyph changes the kind as a side effect, so code that wants both a kind and its own glyph
    // must set the kind first and accept bkCustom afterwards.
    EXPECT_EQ(b.qvKind(), TqvBitBtnKind::bkCustom);
    // Flags and result stay; setting a kind again takes the kind's glyph.
    EXPECT_TRUE(b.Default());
    EXPECT_EQ(b.ModalResult(), mrYes);
    b.setQvKind(TqvBitBtnKind::bkNo);
    EXPECT_EQ(b.qvKind(), TqvBitBtnKind::bkNo);
    // The 16-pixel glyph set by hand is gone: choosing a kind other than bkCustom overwrites it
    // with the kind's strip.
    EXPECT_EQ(b.Glyph().size(), QSize(48, 24));

    // bkCustom changes nothing but the kind.
    b.setQvKind(TqvBitBtnKind::bkCustom);
    EXPECT_EQ(b.text(), QStringLiteral("&Nein"));
    EXPECT_TRUE(b.Cancel());
    // The second kind takes only the first kind set.
    EXPECT_EQ(b.qvKindVx5(), TqvBitBtnKind::bkYes);
}

// While a FormLaden guard exists, a kind set on a button keeps a caption that is already there but
// still applies flags and modal result. The caption must therefore be set before the kind, and the
// inner blocks end the guard before the checks.
TEST(TqvBitBtn, CaptionOfALoadingFormStays)
{
    TqvBitBtn laden;
    {
        TqvBitBtn::FormLaden guard;
        laden.setText(QStringLiteral("Speichern"));
        laden.setQvKind(TqvBitBtnKind::bkOK);
    }
    EXPECT_EQ(laden.text(), QStringLiteral("Speichern"));
    EXPECT_TRUE(laden.Default());
    EXPECT_EQ(laden.ModalResult(), mrOk);

    TqvBitBtn leer; // an empty caption takes the kind's even while loading
    {
        TqvBitBtn::FormLaden guard;
        leer.setQvKind(TqvBitBtnKind::bkOK);
    }
    EXPECT_EQ(leer.text(), QStringLiteral("OK"));

    // The same calls without a guard: the kind now replaces the caption.
    TqvBitBtn danach;
    danach.setText(QStringLiteral("Speichern"));
    danach.setQvKind(TqvBitBtnKind::bkOK);
    EXPECT_EQ(danach.text(), QStringLiteral("OK"));
}

// A button with both a menu and a clicked handler is split. At width 100 the menu part covers x =
// 88 to 99, so the press at 88 opens the menu and the one at 87 is an ordinary click.
TEST(TqvBitBtn, SplitButtonOpensItsMenuInTheRightmostTwelvePixels)
{
    Dpi96 dpi;
    TqvForm form;
    auto *b = new TqvBitBtn(&form);
    b->setGeometry(10, 10, 100, 35);
    QMenu menue;
    menue.addAction(QStringLiteral("Eintrag"));
    b->setQvMenue(&menue);
    int klicks = 0;
    // This handler is what makes the button split. The menu-only test below connects none, and
    // there a press near the left edge opens the menu.
    QObject::connect(b, &QPushButton::clicked, [&] { ++klicks; });
    form.show();

    klick(b, QPoint(b->width() - 12, 10));
    EXPECT_TRUE(menue.isVisible());
    EXPECT_EQ(klicks, 0);
    EXPECT_FALSE(b->isDown());
    // The menu has to be closed again, or the next visibility check would see the one opened here.
    menue.hide();

    klick(b, QPoint(b->width() - 13, 10));
    EXPECT_FALSE(menue.isVisible());
    EXPECT_EQ(klicks, 1);

    // Hovering shows two raised edges, split 17 pixels from the right.
    betreten(b);
    const QImage bild = b->grab().toImage();
    const QPalette pal = b->palette();
    // At width 100 the left part ends at x = 82 with its dark edge and the right part starts at 83
    // with its light one. The drawn split of 17 pixels is wider than the 12 that react to the
    // mouse.
    EXPECT_EQ(bild.pixel(b->width() - 18, 5), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(bild.pixel(b->width() - 17, 5), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(bild.pixel(0, 5), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(bild.pixel(b->width() - 1, 5), pal.color(QPalette::Dark).rgb());

    // The arrow and the 12 pixels it needs count in the measured caption width.
    b->setText(QStringLiteral("Drucken"));
    b->grab();
    // The width is measured during painting, so each change of caption or arrow needs a grab()
    // before the value is read.
    const int mitPfeil = b->qvTextWidthGemessen();
    b->OhnePfeil = true;
    b->grab();
    EXPECT_EQ(b->qvTextWidthGemessen() + 12, mitPfeil);
}

TEST(TqvBitBtn, MenuOnlyButtonOpensItsMenuAtTheBottomLeftCorner)
{
    Dpi96 dpi;
    TqvForm form;
    form.resize(300, 200);
    auto *b = new TqvBitBtn(&form);
    b->setGeometry(20, 30, 100, 35);
    QMenu menue;
    menue.addAction(QStringLiteral("Eintrag"));
    b->setQvMenue(&menue);
    form.show();
    maus(b, QEvent::MouseButtonPress, QPoint(5, 5)); // the menu opens on the press
    EXPECT_TRUE(menue.isVisible());
    EXPECT_EQ(menue.pos(), b->mapToGlobal(QPoint(0, b->height())));
    menue.hide();
    // The late release belongs to the press that opened the menu and must not open it a second
    // time.
    maus(b, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_FALSE(menue.isVisible());
}

// Qt delivers a double click in place of the second press. The button has to treat it like a
// press, or the release after it would not count and quick clicking would lose every second click.
TEST(TqvBitBtn, DoubleClickIsTwoClicks)
{
    TqvForm form;
    auto *b = new TqvBitBtn(&form);
    b->setGeometry(0, 0, 80, 30);
    int klicks = 0;
    QObject::connect(b, &QPushButton::clicked, [&] { ++klicks; });
    form.show();
    klick(b, QPoint(5, 5));
    maus(b, QEvent::MouseButtonDblClick, QPoint(5, 5));
    maus(b, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(klicks, 2);
}

// Colours tell the pictures apart: blue is the normal one, red the hover one. The button is
// disabled once while the mouse is over it and once before the mouse enters.
TEST(TqvBitBtn, DisabledButtonNeverShowsTheHoverImage)
{
    Dpi96 dpi;
    TqvForm form;
    form.resize(200, 100);
    auto *b = new TqvBitBtn(&form);
    b->setGeometry(0, 0, 60, 30);
    b->setImageNormal(einfarbig(QColor(0, 0, 255)));
    b->setImageOver(einfarbig(QColor(255, 0, 0)));
    form.show();
    // The image sits in the middle of a caption-less button.
    auto farbeDerMitte = [&] { return b->grab().toImage().pixelColor(30, 15); };

    betreten(b);
    EXPECT_TRUE(b->IsMouseOver());
    EXPECT_EQ(farbeDerMitte(), QColor(255, 0, 0));

    b->setEnabled(false);
    EXPECT_NE(&b->aktuellesBild(false), &b->ImageOver());
    // Addresses are compared, not contents: aktuellesBild returns a reference to the button's own
    // picture, so the check names exactly which one was chosen.
    EXPECT_EQ(&b->aktuellesBild(false), &b->ImageDisabled());
    // The disabled picture is derived from the normal one by reducing its alpha to a third: 255
    // becomes 85.
    EXPECT_EQ(qAlpha(b->ImageDisabled().pixel(3, 3)), 255 / 3);
    EXPECT_NE(farbeDerMitte(), QColor(255, 0, 0));

    // Entering a disabled button sets no mouse-over.
    b->setEnabled(true);
    // The hover state from the first half must be ended by a leave event, otherwise the check
    // after entering the disabled button would see the old state.
    QEvent raus(QEvent::Leave);
    QApplication::sendEvent(b, &raus);
    EXPECT_FALSE(b->IsMouseOver());
    b->setEnabled(false);
    betreten(b);
    EXPECT_FALSE(b->IsMouseOver());
    EXPECT_NE(farbeDerMitte(), QColor(255, 0, 0));

    // An empty normal image leaves the disabled image as it was.
    const QImage vorher = b->ImageDisabled();
    b->setImageNormal(QImage());
    EXPECT_EQ(b->ImageDisabled(), vorher);
}

// The caption is split at "|" and the accelerator sign is not counted. The longer line counts,
// plus the requested 16, the spacing and 24 pixels for a glyph, which are added although this
// button has none set.
TEST(TqvBitBtn, AutoWidthMeasuresTheLongerLine)
{
    TqvForm form;
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    form.setFont(f);
    auto *b = new TqvBitBtn(&form);
    b->setText(QStringLiteral("&erweiterte|Suche"));
    b->setQvAutoWidth(16);
    const QFontMetrics fm(form.font());
    const int erwartet = std::max(fm.horizontalAdvance(QStringLiteral("erweiterte")),
                                  fm.horizontalAdvance(QStringLiteral("Suche"))) +
                         16 + b->Spacing() + 24;
    EXPECT_EQ(b->width(), erwartet);

    // A PNG image wider than the rest sets the width.
    auto *p = new TqvBitBtn(&form);
    p->SetLayout(TButtonLayout::blGlyphTop);
    p->setImageNormal(einfarbig(Qt::blue, 40));
    p->setQvAutoWidth(8);
    // The picture is 40 wide and the caption empty, so the width is 40 plus the requested 8.
    EXPECT_EQ(p->width(), 48);
}

// The two setters treat bad values differently. A margin of -2 leaves the -1 in place, while a
// glyph count of 9 is cut to the upper limit 4; had it been ignored, the strip's own count of 2
// would have remained.
TEST(TqvBitBtn, MarginAndGlyphCountRefuseBadValues)
{
    TqvBitBtn b;
    b.setMargin(-2);
    EXPECT_EQ(b.Margin(), -1);
    b.setMargin(3);
    EXPECT_EQ(b.Margin(), 3);
    b.setGlyph(streifen(2, 16));
    b.setNumGlyphs(9);
    EXPECT_EQ(b.NumGlyphs(), 4);
}

TEST(TqvBitBtn, BackgroundPatternDependsOnModeAndForm)
{
    Dpi96 dpi;
    QList<enumPaintPanelMuster> gemalt;
    // The replaced painter only records which pattern is asked for and draws nothing. The list is
    // declared before it because the lambda writes to it by reference.
    auto maler =
        qdui::PaintMuster().scoped([&](enumPaintPanelMuster m, enumThemaMusterID, QWidget *,
                                       QPainter &, const QRect &) {
            gemalt << m;
            return true;
        });
    TqvForm hauptfenster;
    // Names the test's own form as the main window, since the pattern depends on whether a button
    // sits on that window or on another form.
    auto haupt = HauptSkalForm.scoped([&]() -> QWidget * { return &hauptfenster; });
    TqvForm seite;
    seite.resize(200, 100);
    seite.show();

    struct Fall
    {
        uint8_t modus;
        TqvForm *form; // nullptr: a button without form
        enumPaintPanelMuster erwartet;
    } faelle[] = {
        {1, &seite, ePaintPSeiten},        {1, &hauptfenster, ePaintPHauptwin},
        {1, nullptr, ePaintPHauptwin},     {2, &seite, ePaintPSeitenHell},
        {3, &seite, ePaintPSeiten},        {3, &hauptfenster, ePaintPSeitenHell},
        {4, &hauptfenster, ePaintPSeiten},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(int(fall.modus));
        // The button is freed at the end of each round, also when it has a form as parent, so no
        // earlier button can add to the record of the next case.
        auto b = std::make_unique<TqvBitBtn>(fall.form);
        b->zeigehauptuntergrund_startseiten = fall.modus;
        gemalt.clear();
        b->grab();
        // Comparing the whole list also checks that one painting asks for the background exactly
        // once.
        EXPECT_EQ(gemalt, QList<enumPaintPanelMuster>{fall.erwartet});
    }
    // A button whose mode was never set does not ask for a pattern at all.
    TqvBitBtn ohne;
    gemalt.clear();
    ohne.grab();
    EXPECT_TRUE(gemalt.isEmpty());
}

TEST(TqvBitBtn, HelpAndCloseKindsActOnTheirForm)
{
    QList<int32_t> kontexte;
    auto hilfe = TqvBitBtn::HilfeOeffnen.scoped([&](int32_t k) { kontexte << k; });
    TqvForm form;
    form.setProperty("HelpContext", 120);
    auto *panel = new QWidget(&form);
    // Both the form and the panel carry a help topic. The button sits in the panel, so the nearer
    // value 7 must win over the form's 120.
    panel->setProperty("HelpContext", 7);
    auto *h = new TqvBitBtn(panel);
    h->setQvKind(TqvBitBtnKind::bkHelp);
    h->click();
    EXPECT_EQ(kontexte, QList<int32_t>{7});

    auto *s = new TqvBitBtn(&form);
    s->setQvKind(TqvBitBtnKind::bkClose);
    form.show();
    s->click();
    EXPECT_FALSE(form.isVisible());

    auto *ok = new TqvBitBtn(&form);
    ok->setQvKind(TqvBitBtnKind::bkOK);
    ok->click();
    // The kind's result is passed on to the form the button belongs to when it is clicked, not
    // when the kind is set.
    EXPECT_EQ(form.ModalResult(), mrOk);
}

// Without help files every help request answers with the same notice.
TEST(TqvBitBtn, AHelpButtonWithoutTopicShowsTheHelpNotice)
{
    QStringList texte;
    // The answer must be in place before the click, because the notice is a modal form. It
    // collects the label texts first and then closes the form so that the click can return.
    qdtest::ModalAnswer a([&](TqvForm &f) {
        for (QLabel *l : f.findChildren<QLabel *>())
            texte << l->text();
        f.close();
    });
    TqvForm form;
    auto *h = new TqvBitBtn(&form);
    h->setQvKind(TqvBitBtnKind::bkHelp);
    h->click();
    EXPECT_EQ(a.calls, 1);
    EXPECT_TRUE(texte.contains(QStringLiteral("Für Qardisto ist keine Hilfe installiert.")))
        << texte.join('|').toStdString();

    // A help button with its own handler leaves the help to that handler.
    QList<int32_t> kontexte;
    auto hilfe = TqvBitBtn::HilfeOeffnen.scoped([&](int32_t k) { kontexte << k; });
    auto *eigen = new TqvBitBtn(&form);
    eigen->setQvKind(TqvBitBtnKind::bkHelp);
    int eigeneKlicks = 0;
    // A connected handler is enough to switch off the built-in help, even though the kind is still
    // bkHelp.
    QObject::connect(eigen, &QAbstractButton::clicked, [&] { ++eigeneKlicks; });
    eigen->click();
    EXPECT_EQ(eigeneKlicks, 1);
    EXPECT_TRUE(kontexte.isEmpty());
    h->click();
    // The first button, which has no handler, now reaches the replaced help opener. That proves
    // the opener was active when the list stayed empty above, and that a missing topic is passed
    // on as 0.
    EXPECT_EQ(kontexte, QList<int32_t>{0});
}

} // namespace qvbitbtn_test
