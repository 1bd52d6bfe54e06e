/*
 * Runs googletest cases against TqvLinksMenue, plus one against TqvCheckListBox. Menu tests append
 * entries with Add, most then call InitLayout to turn them into tree rows or bottom panels, and
 * afterwards drive selection, hover or arrow clicks and read the result from arr, the tree and the
 * panels. Width, colour, font size and picture names are static functions, so they are checked
 * with value tables that need no form. The dpi, the main window, the global oSetups and the
 * right-hand picture source are process-wide state, which scoped helpers replace. Such a helper
 * has to live as long as the menu that depends on it.
 */
#include "base/Seam.h"
#include "base/Sprache.h"
#include "ui/qvForm.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/LinksMenue.h"
#include "ui/Winskal.h"
#include "ui/qvCheckListBox.h"

#include "ui/qvKleinControls.h"
#include "ui/qvPaintPanel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace linksmenue_test {

namespace {

// Makes the dpi seam answer the same value for whichever form asks, so pixel expectations don't
// depend on the screen the tests run on.
struct Dpi
{
    explicit Dpi(int32_t dpi) : dpi_(oWinskal().Dpi, [dpi](const TqvForm *) { return dpi; }) {}
    qdbase::Seam<int32_t(const TqvForm *)>::Scoped dpi_;
};

// Registers a form as the program's main window for the scope.
struct Hauptform
{
    // The destructor registers null instead of the previous main window, so these scopes must not
    // be nested. Declare it after its form, so that it is destroyed first and the registration
    // ends while the form still exists.
    explicit Hauptform(TqvForm *f) { SetHauptwin(nullptr, f); }
    ~Hauptform() { SetHauptwin(nullptr, nullptr); }
};

} // namespace

TEST(LinksMenue, AddStoresTheCleanedCaption)
{
    struct Fall
    {
        const char *ein;
        const char *gespeichert;
    };
    // Each pair covers one cleaning rule: colons are dropped wherever they stand, text outside a
    // bold tag is discarded together with the tag, and a doubled ampersand becomes a single one.
    // The third case combines two rules: the tag goes and so does the colon inside it.
    const Fall faelle[] = {
        {"Allgemein:", "Allgemein"},
        {"Daten <b>QSL-Karten</b> und mehr", "QSL-Karten"},
        {"<b>Fett: ja</b>", "Fett ja"},
        {"Laden && Speichern", "Laden & Speichern"},
        {"a:b:c", "abc"},
        {"Ohne", "Ohne"},
    };
    TqvLinksMenue m;
    int nr = 1;
    for (const Fall &f : faelle)
        m.Add(nr++, true, QString::fromUtf8(f.ein), false, QStringLiteral("bild"), false);
    nr = 1;
    for (const Fall &f : faelle) {
        // Selection numbers start at 1 here while arr counts from 0, hence nr for the lookup and
        // nr - 1 for the index.
        EXPECT_EQ(m.GetCaption_(nr, false), QString::fromUtf8(f.gespeichert)) << f.ein;
        EXPECT_EQ(m.arr[nr - 1].imagenamelinks, QStringLiteral("bild"));
        ++nr;
    }
}

// Entry 20 is added with false as its second argument and so becomes a child of the main row
// before it, entry 10. Numbers that don't exist give an empty caption and a null panel, and an
// unknown caption gives 0, so 0 can't serve as a real selection number.
TEST(LinksMenue, CaptionsAreFoundAndChangedBySelectionNumber)
{
    TqvForm f;
    auto *m = new TqvLinksMenue(&f);
    m->Add(10, true, QStringLiteral("Eins"));
    m->Add(20, false, QStringLiteral("Zwei"));
    m->Add(30, true, QStringLiteral("Zwei"));
    m->InitLayout(nullptr, eFarbNrAllg, false, false, nullptr);

    EXPECT_EQ(m->FindeCaption_(QStringLiteral("Zwei")), 30); // the last one
    EXPECT_EQ(m->FindeCaption_(QStringLiteral("Keins")), 0);
    EXPECT_EQ(m->GetCaption_(99, false), QString());
    EXPECT_EQ(m->GetPanel_(10), nullptr); // tree row
    EXPECT_EQ(m->GetPanel_(99), nullptr);

    // One entry carries two captions: the second argument is the stored one, the third the one
    // displayed. GetCaption_ picks between them with its flag, and FindeCaption_ also matches the
    // displayed text.
    m->SetCaption_(20, QStringLiteral("Neu"), QStringLiteral("Neu (3)"));
    EXPECT_EQ(m->GetCaption_(20, false), QStringLiteral("Neu"));
    EXPECT_EQ(m->GetCaption_(20, true), QStringLiteral("Neu (3)"));
    EXPECT_EQ(m->FindeCaption_(QStringLiteral("Neu (3)")), 20);
    // The child row of the first main row shows the display caption.
    ASSERT_EQ(m->tv->topLevelItemCount(), 2);
    // Checked with ASSERT because the next statement dereferences child(0), which is null when the
    // row has no child.
    ASSERT_EQ(m->tv->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(m->tv->topLevelItem(0)->child(0)->text(0), QStringLiteral("Neu (3)"));
}

// Selection can come from code through setAktuell_ or from the tree itself. Both ways must end in
// one callback, with AuswahlNr_ and the aktuell flags already moved to the new entry.
TEST(LinksMenue, SelectingARowCallsOnAuswahlOnceWithItsNumber)
{
    TqvForm f;
    auto *m = new TqvLinksMenue(&f);
    m->Add(7, true, QStringLiteral("A"));
    m->Add(8, true, QStringLiteral("B"));
    m->Add(9, true, QStringLiteral("C"));
    int aufrufe = 0;
    QObject *sender = nullptr;
    m->InitLayout(nullptr, eFarbNrAllg, false, false, [&](QObject *s) {
        ++aufrufe;
        sender = s;
    });
    m->setAktuell_(8);
    EXPECT_EQ(aufrufe, 1);
    // The callback receives the tree as sender, not the menu, even when the selection was made
    // through setAktuell_.
    EXPECT_EQ(sender, m->tv);
    EXPECT_EQ(m->AuswahlNr_, 8);
    EXPECT_TRUE(m->arr[1].aktuell);
    EXPECT_FALSE(m->arr[0].aktuell);

    // Top-level item 2 is the third entry, number 9. Going through the tree widget shows that its
    // own change of current item reaches the menu without setAktuell_.
    m->tv->setCurrentItem(m->tv->topLevelItem(2));
    EXPECT_EQ(aufrufe, 2);
    EXPECT_EQ(m->AuswahlNr_, 9);
    EXPECT_FALSE(m->arr[1].aktuell);
}

TEST(LinksMenue, RowsAreFiftyHighAndBottomEntriesGetPanels)
{
    Dpi d(96);
    TqvForm f;
    auto *m = new TqvLinksMenue(&f);
    m->Add(1, true, QStringLiteral("A"));
    m->Add(2, true, QStringLiteral("B"));
    // The last argument moves the entry out of the tree to the bottom, so the tree keeps two rows
    // and a height of 2 * 50 = 100, and GetPanel_ returns a panel for number 3.
    m->Add(3, true, QStringLiteral("Unten"), false, QString(), true);
    m->InitLayout(nullptr, eFarbNrAllg, false, false, nullptr);
    EXPECT_EQ(m->tv->topLevelItemCount(), 2);
    EXPECT_EQ(m->tv->height(), 100);
    ASSERT_NE(m->GetPanel_(3), nullptr);
    EXPECT_EQ(m->GetPanel_(3)->height(), 50);

    // Clearing has to empty the entry array and the tree together, otherwise rows would remain
    // that have no entry behind them.
    m->Leere();
    EXPECT_TRUE(m->arr.isEmpty());
    EXPECT_EQ(m->tv->topLevelItemCount(), 0);
}

// SetHint and IsVisible take the position in arr, not the selection number: the entry numbered 5
// is addressed as 0. An index past the end counts as visible, and nvisible is a negated flag, so
// true hides the entry.
TEST(LinksMenue, HintAndVisibilityByEntryIndex)
{
    TqvLinksMenue m;
    m.Add(5, true, QStringLiteral("A"));
    m.SetHint(0, QStringLiteral("Tipp"));
    m.SetHint(4, QStringLiteral("weg")); // beyond the count: ignored
    EXPECT_EQ(m.arr[0].hint, QStringLiteral("Tipp"));
    EXPECT_TRUE(m.IsVisible(0));
    EXPECT_TRUE(m.IsVisible(3));
    m.arr[0].nvisible = true;
    EXPECT_FALSE(m.IsVisible(0));
}

TEST(LinksMenue, WidthAtTheFormSizes)
{
    // {narrow, owning form width, main form width, expected width} at 96 dpi
    struct Fall
    {
        bool klein;
        int skal, haupt, breite;
    };
    // The narrow menu is 230 at both form sizes. Otherwise the main form decides first: with an
    // owning form of 1800, a main width of 1100 still gives 270 and 1101 gives 360. Above that
    // limit the owning form sets the width: 1000 gives 300, 1800 gives 360 and 2000 gives 378.
    const Fall faelle[] = {
        {true, 1000, 1000, 230},  {true, 2000, 2000, 230},  {false, 1000, 1000, 270},
        {false, 2000, 2000, 378}, {false, 1000, 2000, 300}, {false, 1800, 1000, 270},
        {false, 1800, 1101, 360}, {false, 1800, 1100, 270},
    };
    // An identity conversion, so the table can be written in unscaled pixels.
    const auto eins = [](int32_t v) { return v; };
    for (const Fall &c : faelle)
        EXPECT_EQ(TqvLinksMenue::Breite(c.klein, c.skal, c.haupt, eins), c.breite)
            << c.klein << " " << c.skal << " " << c.haupt;

    // The member takes the owning form and the registered main form at 96 dpi.
    Dpi d(96);
    TqvForm f;
    f.resize(2000, 800);
    // The same form is both owner and main form, so resizing it changes both inputs at once: 2000
    // gives 378 and 1000 gives 270, as in the table.
    Hauptform h(&f);
    auto *m = new TqvLinksMenue(&f);
    m->DoResize();
    EXPECT_EQ(m->width(), 378);
    f.resize(1000, 800);
    m->DoResize();
    EXPECT_EQ(m->width(), 270);
    m->Klein = true;
    m->DoResize();
    EXPECT_EQ(m->width(), 230);
}

TEST(LinksMenue, RowColoursBySelectionHoverSchemeAndQslColours)
{
    TqvLinksMenue::FarbQuellen q;
    q.EingCaptionPanelColor = 0x55BFFF;
    q.QSL0 = 0x112233;
    q.QSL1 = 0x445566;
    q.Hintergrund = 0x804020;
    q.MenueColor = 0xBEBDBB;
    // Expected hover colours are computed with the same helper instead of being written out: the
    // normal background changed by 40 percent, and the night selection colour by -30.
    const uint32_t heller = ToGrafik::GetColorProzent_gc(0x804020, 40);
    const uint32_t nachtHover = ToGrafik::GetColorProzent_gc(0x705755, -30);
    // If the helper returned its input, the hover case could not be told apart from the plain
    // background, so the table would prove nothing.
    ASSERT_NE(heller, 0x804020u);
    struct Fall
    {
        bool icon, hover, sel;
        enumFarbNr nr;
        int32_t schema;
        bool transparent;
        uint32_t farbe;
    };
    // Selection wins over hover, as the fifth case shows. The icon column has colours of its own:
    // white in general, but QSL0 when selected and QSL1 when hovered under the QSL colour number.
    // Both night schemes replace the selection colour of the text part, even for QSL. Transparency
    // swaps the plain background for MenueColor.
    const Fall faelle[] = {
        {false, false, false, eFarbNrAllg, 0, false, 0x804020},
        {false, false, false, eFarbNrAllg, 0, true, 0xBEBDBB},
        {true, false, false, eFarbNrQSL, 0, false, 0x804020},
        {false, false, true, eFarbNrAllg, 0, false, 0x55BFFF},
        {false, true, true, eFarbNrAllg, 0, false, 0x55BFFF},
        {false, false, true, eFarbNrQSL, 0, false, 0x445566},
        {false, false, true, eFarbNrQSL, eFarbschemaNachtVX5, false, 0x705755},
        {false, false, true, eFarbNrAllg, eFarbschemaNachtVX7, false, 0x705755},
        {true, false, true, eFarbNrQSL, 0, false, 0x112233},
        {true, false, true, eFarbNrAllg, 0, false, 0xFFFFFF},
        {true, true, false, eFarbNrQSL, 0, false, 0x445566},
        {true, true, false, eFarbNrAllg, 0, false, 0xFFFFFF},
        {false, true, false, eFarbNrAllg, 0, false, heller},
        {false, true, false, eFarbNrQSL, eFarbschemaNachtVX5, false, nachtHover},
    };
    int i = 0;
    for (const Fall &c : faelle) {
        // The source object is shared by the cases, so the three varying fields are set on every
        // pass and nothing carries over from the case before.
        q.FarbNr = c.nr;
        q.Farbschema = c.schema;
        q.HGTransparent = c.transparent;
        EXPECT_EQ(TqvLinksMenue::Farbe(c.icon, c.hover, c.sel, q), c.farbe) << "Fall " << i;
        ++i;
    }
}

// -1 stands for no item in both index fields, AddItem returns the zero-based position, and asking
// for an index beyond the last item yields false.
TEST(qvCheckListBox, NewBoxHasNoHotOrClickedItemAndToggles)
{
    TqvCheckListBox b;
    EXPECT_EQ(b.HotIndex, -1);
    EXPECT_EQ(b.ClickIndex, -1);
    EXPECT_EQ(b.AddItem(QStringLiteral("A")), 0);
    EXPECT_EQ(b.AddItem(QStringLiteral("B")), 1);
    EXPECT_FALSE(b.Checked(1));
    b.SetChecked(1, true);
    EXPECT_TRUE(b.Checked(1));
    EXPECT_FALSE(b.Checked(0));
    EXPECT_FALSE(b.Checked(5));
}

namespace {

// Swaps a fresh settings object into the global pointer. The old pointer is saved in the
// initializer list, before the body overwrites it, and the destructor puts it back before the
// member releases the temporary object. Tests declare it first so that it outlives the form and
// its menu.
struct MitSetups
{
    MitSetups() : setups(std::make_unique<ToSetups>()), vorher(oSetups) { oSetups = setups.get(); }
    ~MitSetups() { oSetups = vorher; }
    std::unique_ptr<ToSetups> setups;
    ToSetups *vorher;
};

// A drawn stand-in for a picture: a filled square in the colour its suffix names.
QPixmap bildFuer(const QString &name)
{
    // The size matters to the pixel checks: 30 by 25 leaves a margin in the 40 wide icon column
    // and the 50 high row.
    QPixmap px(30, 25);
    px.fill(name.contains(QLatin1String("weiss")) ? QColor(250, 250, 250) : QColor(60, 60, 60));
    QPainter p(&px);
    p.setPen(name.contains(QLatin1String("weiss")) ? Qt::black : Qt::white);
    p.drawText(px.rect(), Qt::AlignCenter, name.left(1));
    return px;
}

void speichere(QWidget *w, const char *datei)
{
    // Pending events are handled even when nothing is saved, so callers can rely on layout and
    // painting having caught up before they grab the form themselves.
    QApplication::processEvents();
    const QString ordner = qEnvironmentVariable("QD_RENDER_DIR");
    if (!ordner.isEmpty())
        w->grab().save(ordner + QLatin1Char('/') + QLatin1String(datei));
}

} // namespace

TEST(LinksMenue, FontFactorAndPictureNames)
{
    // {converted size, converted 1100, main form height, expected}
    const int32_t faelle[][4] = {
        {10, 1100, 1101, 14},
        {10, 1100, 1100, 10},
        {9, 1100, 2000, 13},
        {11, 1375, 1300, 11},
    };
    // The larger font applies only when the form is strictly higher than the converted limit: 1101
    // raises 10 to 14, while 1100 leaves it at 10. The results fit a factor of 1.4 with rounding,
    // 9 * 1.4 = 12.6 giving 13. In the last case 1300 stays below the converted limit of 1375.
    for (const auto &f : faelle)
        EXPECT_EQ(TqvLinksMenue::SchriftGroesse(f[0], f[1], f[2]), f[3]) << f[0] << " " << f[2];

    // Names of the arrow family take their colour suffix after an underscore, other names after a
    // hyphen.
    EXPECT_EQ(TqvLinksMenue::BildName(QStringLiteral("pfeil_nav_links"), clWhite),
              QStringLiteral("pfeil_nav_links_weiss"));
    EXPECT_EQ(TqvLinksMenue::BildName(QStringLiteral("pfeil_nav_links"), clBlack),
              QStringLiteral("pfeil_nav_links_dgrau"));
    EXPECT_EQ(TqvLinksMenue::BildName(QStringLiteral("qsl"), clWhite), QStringLiteral("qsl-weiss"));
    EXPECT_EQ(TqvLinksMenue::BildName(QStringLiteral("qsl"), clBlack), QStringLiteral("qsl-dgrau"));
    EXPECT_EQ(TqvLinksMenue::PfeilName(true, clWhite), QStringLiteral("pfeil_nav_oben_weiss"));
    EXPECT_EQ(TqvLinksMenue::PfeilName(false, clBlack), QStringLiteral("pfeil_nav_unten_dgrau"));
}

TEST(LinksMenue, TreeRowsOnThePagePatternWithPicturesAndLargeFont)
{
    MitSetups s;
    // The _gc values hold blue in the high byte and red in the low one, so 0x9C5A2B appears as red
    // 2B, green 5A, blue 9C in the checks below.
    oSetups->Layout.EingCaptionPanelColor_gc = 0x9C5A2B;
    oSetups->Layout.FontSize = 10;
    Dpi d(96);
    TqvForm f;
    f.resize(700, 1200);
    Hauptform h(&f);
    // Two separate lists show which source each picture was requested from: the function given to
    // InitLayout or the RechtsBild seam.
    QStringList menueBilder, rechtsBilder;
    auto rechts = qdui::RechtsBild().scoped([&](const QString &n) {
        rechtsBilder << n;
        return bildFuer(n);
    });
    auto *m = new TqvLinksMenue(&f);
    m->Add(1, true, QStringLiteral("Allgemein"), false, QStringLiteral("zahnrad"));
    m->Add(2, true, QStringLiteral("QSL-Karten"), false, QStringLiteral("qsl"));
    m->Add(3, true, QStringLiteral("Zurück"), false, QStringLiteral("pfeil_nav_links"));
    m->Add(4, true, QStringLiteral("Ohne Bild"));
    m->InitLayout(
        [&](const QString &n) {
            menueBilder << n;
            return bildFuer(n);
        },
        eFarbNrAllg, false, false, nullptr);
    // The height is set by hand to fill the form, which leaves free menu area below the four rows
    // for the background checks.
    m->setGeometry(0, 0, m->width(), 1200);
    f.show();
    m->setAktuell_(2);
    EXPECT_EQ(m->Muster(), ePaintPSeiten);
    EXPECT_EQ(m->SchriftGroesse(), 14); // main form higher than 1100

    speichere(&f, "linksmenue.png");
    // The page bitmap is read with form coordinates, so points inside the menu are mapped to the
    // form before both images are compared.
    const QImage bild = f.grab().toImage();
    // Below the rows the scroll box shows the page too.
    const QPoint leer = m->sb->viewport()->mapTo(&f, QPoint(100, 500));
    EXPECT_EQ(bild.pixel(leer), f.tbuntergrundseiten->pixel(leer));
    ASSERT_TRUE(f.tbuntergrundseiten);
    const QImage &seite = *f.tbuntergrundseiten;
    // The menu's own background is the page bitmap's piece under it.
    const QPoint rand(5, 1100);
    EXPECT_EQ(bild.pixel(rand), seite.pixel(rand));

    // Rows: first row at the scroll box's top (20, 20), 50 high.
    const QPoint inhalt = m->tv->viewport()->mapTo(&f, QPoint(0, 0));
    // Row backgrounds are checked near a row's top, above the caption and the picture.
    auto zeile = [&](int nr, int x, int y = 3) {
        // Rows count from 0, so nr 1 with the default y is probed 53 pixels below the content's
        // top.
        return bild.pixel(inhalt + QPoint(x, nr * 50 + y));
    };
    auto seitenPixel = [&](int nr, int x) { return seite.pixel(inhalt + QPoint(x, nr * 50 + 3)); };
    // An unselected row shows the page; the selected one its colour, its icon column white.
    EXPECT_EQ(zeile(0, 200), seitenPixel(0, 200));
    // Row 1 is entry 2, selected above.
    EXPECT_EQ(zeile(1, 200), QColor(0x2B, 0x5A, 0x9C).rgb());
    EXPECT_EQ(zeile(1, 2), qRgb(255, 255, 255));
    // The icon column of an unselected row keeps the page.
    EXPECT_EQ(zeile(0, 2), seitenPixel(0, 2));

    EXPECT_TRUE(menueBilder.contains(QStringLiteral("zahnrad-dgrau")));
    EXPECT_TRUE(menueBilder.contains(QStringLiteral("qsl-dgrau")));
    EXPECT_TRUE(rechtsBilder.contains(QStringLiteral("pfeil_nav_links_dgrau")));
    // An arrow name must not reach the menu's own source with the hyphen suffix; it belongs to the
    // other one.
    EXPECT_FALSE(menueBilder.contains(QStringLiteral("pfeil_nav_links-dgrau")));
    // The picture sits centred in the 40 wide column.
    EXPECT_EQ(zeile(0, 7, 25), QColor(60, 60, 60).rgb());
    // A 30 wide picture centred in 40 starts at x = 5, so x = 7 lies on its fill, clear of the
    // letter in the middle. This row was added without a picture and must not show that fill.
    EXPECT_NE(zeile(3, 7, 25), QColor(60, 60, 60).rgb());
}

TEST(LinksMenue, BottomEntriesHoverOpenAndShutTheirGroup)
{
    MitSetups s;
    oSetups->Layout.EingCaptionPanelColor_gc = 0x9C5A2B;
    oSetups->Layout.HintergrundStd_gc = 0xE0E0E0;
    Dpi d(96);
    TqvForm f;
    f.resize(400, 700);
    Hauptform h(&f);
    auto rechts = qdui::RechtsBild().scoped([](const QString &n) { return bildFuer(n); });
    auto *m = new TqvLinksMenue(&f);
    m->Add(1, true, QStringLiteral("Zeile"));
    m->Add(10, true, QStringLiteral("Gruppe"), true, QStringLiteral("stern"), true);
    m->Add(11, false, QStringLiteral("Kind A"), false, QString(), true);
    m->Add(12, false, QStringLiteral("Kind B"), false, QString(), true);
    m->Add(20, true, QStringLiteral("Gesperrt"), true, QString(), true);
    m->Add(21, false, QStringLiteral("Nur gesperrt"), false, QString(), true);
    // The locks are set before InitLayout so that the layout already sees them. Group 10 keeps one
    // free child, while the only child of group 20 is locked.
    m->arr[3].gesperrt = true;
    m->arr[5].gesperrt = true;
    m->InitLayout(bildFuer, eFarbNrAllg, false, false, nullptr);
    m->setGeometry(0, 0, m->width(), 700);
    f.show();

    // This reference points into arr, so no entry may be added or cleared while it is in use.
    TSchalterLinks &g = m->arr[1];
    ASSERT_NE(g.p, nullptr);
    ASSERT_NE(g.imgpfeil, nullptr);
    EXPECT_FALSE(g.imgpfeil->isHidden());
    EXPECT_TRUE(m->arr[4].imgpfeil->isHidden()); // nothing to open
    EXPECT_TRUE(m->arr[2].p->isHidden());
    EXPECT_EQ(g.imgpfeil->ImageName, QStringLiteral("pfeil_nav_unten_dgrau"));
    EXPECT_EQ(g.imglinks->ImageName, QStringLiteral("stern-dgrau"));
    EXPECT_EQ(g.p->Muster(), ePaintPSeiten);
    EXPECT_EQ(g.p->farbe(), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_FALSE(g.sh->farbe().isValid()); // clear brush

    // Hover: light page, lighter colour, icon column white.
    g.p->OnMouseEnter(g.p);
    // The handlers are called directly with the panel as argument, so the hover state doesn't
    // depend on where the real pointer is.
    EXPECT_TRUE(g.mouseover);
    EXPECT_EQ(g.p->Muster(), ePaintPSeitenHell);
    EXPECT_EQ(ToGrafik::VonQColor(g.p->farbe()), ToGrafik::GetColorProzent_gc(0xE0E0E0, 40));
    EXPECT_EQ(g.sh->farbe(), QColor(Qt::white));
    g.p->OnMouseLeave(g.p);
    EXPECT_EQ(g.p->Muster(), ePaintPSeiten);

    // Opening shows the free entries of the group; a click on the arrow does it.
    QMouseEvent druck(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    // The release alone triggers the arrow, without a preceding press. sendEvent delivers
    // synchronously, so the result can be checked at once.
    QApplication::sendEvent(g.imgpfeil, &druck);
    EXPECT_EQ(g.imgpfeil->ImageName, QStringLiteral("pfeil_nav_oben_dgrau"));
    EXPECT_FALSE(m->arr[2].p->isHidden());
    // Kind B belongs to the opened group but is locked, so it stays hidden.
    EXPECT_TRUE(m->arr[3].p->isHidden());
    EXPECT_TRUE(m->arr[5].p->isHidden());
    speichere(&f, "linksmenue_unten.png");

    // Shutting selects the group's entry.
    m->PfeilKlick(1);
    // The arrow follows the white icon column of the selected entry.
    EXPECT_EQ(g.imgpfeil->ImageName, QStringLiteral("pfeil_nav_unten_dgrau"));
    // PfeilKlick takes the index in arr, here 1, not the selection number 10. It toggles, so the
    // call above shut the group that the arrow click had opened.
    EXPECT_TRUE(m->arr[2].p->isHidden());
    EXPECT_TRUE(g.aktuell);
    // A selected entry drops the page pattern for a plain fill in the caption colour, with bold
    // white text on it.
    EXPECT_EQ(g.p->Muster(), ePaintPNone);
    EXPECT_EQ(g.p->farbe(), QColor(0x2B, 0x5A, 0x9C));
    EXPECT_TRUE(g.l->font().bold());
    EXPECT_EQ(g.l->palette().color(QPalette::WindowText), QColor(Qt::white));

    // A child under the mouse is drawn in the caption colour.
    m->PfeilKlick(1);
    // The group was opened again just before, so its free child is showing when the hover starts.
    m->arr[2].p->OnMouseEnter(m->arr[2].p);
    EXPECT_EQ(m->arr[2].l->palette().color(QPalette::WindowText), QColor(0x2B, 0x5A, 0x9C));
    EXPECT_FALSE(m->arr[2].l->font().bold());
}

} // namespace linksmenue_test
