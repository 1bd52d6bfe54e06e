/*
 * Measures and paints single menu items through the layout and compares chosen pixels with shades
 * derived from the settings; one test does the same with a whole QMenu under the owner-draw style.
 * The painters read their colours through the global settings pointer and fetch pictures through a
 * replaceable resource, so the helpers swap both in for one test and put the former ones back when
 * it ends. The settings helper has to be created first, because the others and the drawing calls
 * work on what it installs. Sizes and offsets are computed from the metrics of the same font that
 * the settings name.
 */
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/Layout.h"
#include "ui/qvBilder.h"
#include "ui/qvMenu.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace menue_test {

namespace {

// Installed as the caption panel colour; the shades of selected and ticked items are expected to
// come from it.
constexpr uint32_t C = 0x55BFFF; // the accent colour of the settings' start values

struct MitSetups
{
    MitSetups() : setups(std::make_unique<ToSetups>()), vorher(oSetups)
    {
        setups->Layout.EingCaptionPanelColor_gc = C;
        setups->Layout.FontName = QStringLiteral("Segoe UI");
        setups->Layout.FontSize = 9;
        oSetups = setups.get();
    }
    // Puts the former pointer back before the member setups frees its object, so the global does
    // not point at freed settings.
    ~MitSetups() { oSetups = vorher; }
    std::unique_ptr<ToSetups> setups;
    ToSetups *vorher;
};

// Changes the colour scheme for a scope. It writes through oSetups at both ends, so it must live
// inside the life of a MitSetups; declaring it later in the same block ensures that.
struct Schema
{
    explicit Schema(int32_t s) : alt_(oSetups->Layout.FarbschemaIntern)
    {
        oSetups->Layout.FarbschemaIntern = enumFarbschema(s);
    }
    ~Schema() { oSetups->Layout.FarbschemaIntern = alt_; }
    enumFarbschema alt_;
};

// Picture resources that answer every name with one plain colour and note the names asked.
struct Bilder
{
    // The function keeps a pointer to this object, which must therefore stay where it was built.
    // Names are noted in the order asked, repeats included.
    Bilder()
        : guard(qdui::Bildressource().scoped([this](const QString &name) {
              namen << name;
              QPixmap pm(16, 16);
              pm.fill(farbe);
              return QIcon(pm);
          }))
    {
    }
    QColor farbe = QColor(0, 160, 0);
    QStringList namen;
    // Declared last: built when farbe and namen exist, and destroyed before them, so the installed
    // function does not outlive what it uses.
    qdbase::Seam<QIcon(const QString &)>::Scoped guard;
};

QColor q(uint32_t c)
{
    return ToGrafik::ZuQColor(c);
}

// Expected shades use the program's own colour function, so the tests pin down the base colour and
// the percentage, not the arithmetic.
uint32_t hell(uint32_t c, float p)
{
    return ToGrafik::GetColorProzent_gc(c, p);
}

// Paints one item over magenta, so a spot the painter leaves out stands out against the expected
// colours. The default size puts the last pixel at (199, 23).
QImage zeichnePopup(const MenueEintrag &e, bool selected, QSize groesse = QSize(200, 24))
{
    QImage bild(groesse, QImage::Format_RGB32);
    bild.fill(Qt::magenta);
    QPainter p(&bild);
    oLayout().GlobPopupDrawItem(e, p, QRect(QPoint(0, 0), groesse), selected, nullptr);
    return bild;
}

// Must name the same font and size as MitSetups, because the expected picture offsets are derived
// from this height.
int32_t texthoehe()
{
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSize(9);
    return QFontMetrics(f).height();
}

} // namespace

TEST(ToLayoutMenue, PopupItemsAreMeasuredFromTheirCaption)
{
    MitSetups s;
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSize(9);
    const QFontMetrics fm(f);
    // The item height is 1.3 times the font height, rounded to a whole unit: a font height of 16
    // gives 20.8 and so 21.
    const int32_t hoehe = int32_t(std::nearbyint(fm.height() * 1.3));
    int32_t w = 0, h = 0;
    oLayout().GlobPopupMeasureItem({QStringLiteral("Neu")}, w, h, nullptr);
    EXPECT_EQ(w, 120) << "at least 120 units";
    EXPECT_EQ(h, hoehe);
    const QString lang = QStringLiteral("Eintrag für nächste QSO behalten und mehr");
    oLayout().GlobPopupMeasureItem({lang}, w, h, nullptr);
    // Above the minimum, the width is that of the caption plus 60 units.
    EXPECT_EQ(w, fm.horizontalAdvance(lang) + 60);
    oLayout().GlobPopupMeasureItem({QStringLiteral("Export>")}, w, h, nullptr);
    // The closing ">" is measured as part of the caption.
    EXPECT_EQ(w, qMax(fm.horizontalAdvance(QStringLiteral("Export>")) + 60, 120));
    oLayout().GlobPopupMeasureItem({QStringLiteral("-")}, w, h, nullptr);
    EXPECT_EQ(h, 5);
    oLayout().GlobPopupMeasureItemallg({QStringLiteral("Datum")}, w, h, nullptr);
    // General menus add just 20 units and do not widen a short caption to 120.
    EXPECT_EQ(w, fm.horizontalAdvance(QStringLiteral("Datum")) + 20);
    oLayout().GlobHauptmenueMeasureItem({QStringLiteral("Beenden")}, w, h, nullptr);
    EXPECT_EQ(w, 150);
    oLayout().GlobHauptmenueMeasureItem({QStringLiteral(" - ")}, w, h, nullptr);
    // In the main menu a dash with blanks around it counts as a separator too, 5 units high.
    EXPECT_EQ(h, 5);
}

TEST(ToLayoutMenue, PopupItemColours)
{
    MitSetups s;
    Bilder bilder;
    const uint32_t H = HGColorEingFensterHell_gc;
    const MenueEintrag neu{QStringLiteral("Neu")};

    const QImage normal = zeichnePopup(neu, false);
    // Column 195 in row 2 lies clear of the short caption and shows the plain background; column 8
    // lies in the picture strip.
    EXPECT_EQ(normal.pixelColor(195, 2), q(hell(H, 70)));
    EXPECT_EQ(normal.pixelColor(8, 2), q(hell(H, 20))) << "picture strip";

    const QImage gewaehlt = zeichnePopup(neu, true);
    // Selection changes the base colour from the window's shade to the accent: 30 percent for the
    // area, -20 for the frame, which is checked at two opposite corners.
    EXPECT_EQ(gewaehlt.pixelColor(195, 2), q(hell(C, 30)));
    EXPECT_EQ(gewaehlt.pixelColor(0, 0), q(hell(C, -20))) << "frame";
    EXPECT_EQ(gewaehlt.pixelColor(199, 23), q(hell(C, -20)));
    EXPECT_EQ(gewaehlt.pixelColor(8, 2), q(hell(C, 30))) << "no strip on a selected item";

    MenueEintrag haken{QStringLiteral("Liste")};
    haken.Checked = true;
    const QImage tick = zeichnePopup(haken, false);
    EXPECT_EQ(tick.pixelColor(195, 2), q(hell(C, 50)));
    EXPECT_EQ(tick.pixelColor(8, 2), q(hell(C, 50))) << "no strip on a ticked item";

    MenueEintrag aus{QStringLiteral("Neu")};
    aus.Enabled = false;
    const QImage grau = zeichnePopup(aus, false);
    // A disabled item keeps the background of an enabled one.
    EXPECT_EQ(grau.pixelColor(195, 2), q(hell(H, 70)));

    MenueEintrag kopf{QStringLiteral("<h>Logbuch")};
    kopf.Enabled = false;
    const QImage ueberschrift = zeichnePopup(kopf, false);
    EXPECT_EQ(ueberschrift.pixelColor(195, 2), q(hell(H, 70))) << "normal background";
}

TEST(ToLayoutMenue, PopupPicturesFollowTheCaption)
{
    MitSetups s;
    struct Fall
    {
        QString caption;
        QString bild;
    };
    // An empty picture name means that no picture may be requested. The last two rows show that
    // the match is exact: a trailing ">" or a small first letter loses the picture.
    const Fall faelle[] = {
        {QStringLiteral("Suche"), QStringLiteral("imgbtn15x15x45")},
        {QStringLiteral("erweiterte Suche"), QStringLiteral("ImageListMenuek:3")},
        {QStringLiteral("Schließen"), QStringLiteral("imgbtnClose15")},
        {QStringLiteral("Webbrowser 2"), QStringLiteral("ImageListMenuek:36")},
        {QStringLiteral("Export"), QStringLiteral("imgbtn15x15x11")},
        {QStringLiteral("Export>"), QString()},
        {QStringLiteral("suche"), QString()},
    };
    for (const Fall &f : faelle) {
        // Built anew for each case, so the list of names starts empty.
        Bilder bilder;
        const QImage bild = zeichnePopup({f.caption}, false);
        if (f.bild.isEmpty()) {
            EXPECT_TRUE(bilder.namen.isEmpty()) << f.caption.toStdString();
            continue;
        }
        EXPECT_EQ(bilder.namen, QStringList{f.bild}) << f.caption.toStdString();
        // Top of the picture in an item 24 units high: a text height of 16 gives (24 - 16) / 2 + 1
        // = 5. The picture starts at column 20, so column 19 must stay free of it.
        const int32_t versatz = (24 - texthoehe()) / 2 + 1;
        EXPECT_EQ(bild.pixelColor(20 + 7, versatz + 7), bilder.farbe) << f.caption.toStdString();
        EXPECT_NE(bild.pixelColor(19, versatz + 7), bilder.farbe);
    }
}

TEST(ToLayoutMenue, WithoutPictureResourcesNothingIsDrawn)
{
    MitSetups s;
    // Installs an empty function. The state set below would otherwise give a coloured square at
    // (27, 9), as the legend test shows; here the plain background has to remain.
    auto keine = qdui::Bildressource().scoped({});
    oSetups->QSL.QSLbestaetigt[2] = QLatin1Char('E');
    oSetups->QSL.QSLfarbe_gc[2] = 0x0000FF;
    const QImage bild = zeichnePopup({QStringLiteral("QSLr = \" E \"")}, false);
    EXPECT_EQ(bild.pixelColor(27, 9), q(hell(HGColorEingFensterHell_gc, 70)));
}

TEST(ToLayoutMenue, QslLegendSquares)
{
    MitSetups s;
    Bilder bilder;
    ToSetupQSL &qsl = oSetups->QSL;
    // A letter's place in these lists selects the colour with the same index: "E" stands at index
    // 2 and so takes the third colour, 0x0000FF.
    qsl.QSLbestaetigt = {QLatin1Char('J'), QLatin1Char('L'), QLatin1Char('E'), QChar(), QChar()};
    qsl.QSLversenden = {QLatin1Char('V'), QChar(), QChar(), QChar(), QChar()};
    qsl.QSLgesendet = {QLatin1Char('S'), QLatin1Char('X'), QChar(), QChar(), QChar()};
    qsl.QSLfarbe_gc = {0x00FF00, 0xFF0000, 0x0000FF, 0x00FFFF, 0xFFFF00};
    const QColor grund = q(hell(HGColorEingFensterHell_gc, 70));

    // Received in the third state: a square of 15 units in the third colour, black frame.
    QImage b = zeichnePopup({QStringLiteral("QSLr = \" E \"")}, false);
    // The square covers columns 20 to 34 and rows 2 to 16, so (27, 9) is its centre, (34, 16) its
    // last frame pixel, and column 35 is outside.
    EXPECT_EQ(b.pixelColor(27, 9), q(0x0000FF));
    EXPECT_EQ(b.pixelColor(34, 16), QColor(Qt::black));
    EXPECT_EQ(b.pixelColor(20, 2), QColor(Qt::black));
    EXPECT_NE(b.pixelColor(35, 9), q(0x0000FF));

    // "QSLs" captions are looked up in two lists: a letter from QSLversenden gives a hollow square
    // with a coloured frame, one from QSLgesendet a smaller filled square inside.
    b = zeichnePopup({QStringLiteral("QSLs = \" V \"")}, false);
    EXPECT_EQ(b.pixelColor(27, 9), grund);
    EXPECT_EQ(b.pixelColor(20, 2), q(0x00FF00)) << "frame in the first colour";

    b = zeichnePopup({QStringLiteral("QSLs = \" X \"")}, false);
    EXPECT_EQ(b.pixelColor(21, 3), grund);
    EXPECT_EQ(b.pixelColor(27, 9), q(0xFF0000)) << "inner square in the second colour";

    // "N" is in none of the lists and gives a grey square. The empty name list after it shows that
    // the squares are painted without picture resources.
    b = zeichnePopup({QStringLiteral("QSLs = \" N \"")}, false);
    EXPECT_EQ(b.pixelColor(27, 9), QColor(128, 128, 128));
    EXPECT_TRUE(bilder.namen.isEmpty());
}

TEST(ToLayoutMenue, SeparatorLineIsGreyAtNight)
{
    MitSetups s;
    Bilder bilder;
    const int y = 1 + 3; // text area top + 3 units
    QImage b = zeichnePopup({QStringLiteral("-")}, false, QSize(200, 5));
    EXPECT_EQ(b.pixelColor(60, y), QColor(192, 192, 192));
    // Takes effect from here to the end of the test and is undone before the settings are
    // exchanged again.
    Schema nacht(eFarbschemaNachtVX5);
    b = zeichnePopup({QStringLiteral("-")}, false, QSize(200, 5));
    EXPECT_EQ(b.pixelColor(60, y), QColor(128, 128, 128));
}

TEST(ToLayoutMenue, MenuBarHomeItem)
{
    MitSetups s;
    Bilder bilder;
    auto breite = oLayout().HauptToolbarBreite.scoped([] { return 400; });
    // Captured by reference, so changing it later alters the answer of the installed function.
    bool aktiv = true;
    auto home = oLayout().StartseiteAktiv.scoped([&] { return aktiv; });
    int32_t w = 0, h = 0;
    oLayout().GlobHauptmenueMeasureItemw({QStringLiteral("&Startseite")}, w, h, nullptr);
    // The width follows the toolbar, not the caption: 400 - 15 = 385.
    EXPECT_EQ(w, 385);

    QImage b(60, 24, QImage::Format_RGB32);
    {
        QPainter p(&b);
        oLayout().GlobHauptmenueDrawItemw({QStringLiteral("Startseite")}, p, b.rect(), false,
                                          nullptr);
    }
    EXPECT_EQ(bilder.namen, QStringList{QStringLiteral("imgbtnhome16")});
    // Emptied so that the second painting is judged alone; with the start page inactive it must
    // request no picture.
    bilder.namen.clear();
    aktiv = false;
    {
        QPainter p(&b);
        oLayout().GlobHauptmenueDrawItemw({QStringLiteral("Startseite")}, p, b.rect(), false,
                                          nullptr);
    }
    EXPECT_TRUE(bilder.namen.isEmpty());
}

TEST(ToLayoutMenue, MainMenuPicturesAndAccentCaptions)
{
    MitSetups s;
    Bilder bilder;
    QImage b(200, 24, QImage::Format_RGB32);
    QPainter p(&b);
    for (const char *c : {"Beenden", "Inhalt", "Monitor", "Startseite", "Nichts"})
        oLayout().GlobHauptmenueDrawItem({QString::fromLatin1(c)}, p, b.rect(), false, nullptr);
    // Five captions but four names: "Nichts" has no picture and leaves no entry.
    EXPECT_EQ(bilder.namen,
              (QStringList{QStringLiteral("imgbtn18x16x5"), QStringLiteral("imgbtn15x15x7"),
                           QStringLiteral("ImageListMenueh:9"), QStringLiteral("imgbtnhome16")}));
    oLayout().GlobHauptmenueDrawItem({QStringLiteral("Zusatzfunktionen")}, p, b.rect(), false,
                                     nullptr);
    // Ends painting before the pixels are read.
    p.end();
    EXPECT_EQ(b.pixelColor(195, 2), q(hell(oSetups->globBrowColorvx5_gc, -1)));
}

TEST(TqvMenueStil, OffscreenMenuIsOwnerDrawn)
{
    MitSetups s;
    Bilder bilder;
    QMenu menue;
    QAction *suche = menue.addAction(QStringLiteral("Suche"));
    menue.addAction(QStringLiteral("Export>"));
    menue.addSeparator();
    QAction *liste = menue.addAction(QStringLiteral("Liste"));
    liste->setCheckable(true);
    liste->setChecked(true);
    menue.addAction(QStringLiteral("<h>Logbuch"))->setEnabled(false);
    menue.addAction(QStringLiteral("Drucken"));
    // Comes before adjustSize, so that the menu's geometry is computed with the owner-drawn item
    // sizes.
    qvOwnerDraw(&menue, TqvMenueStil::Art::Popup, nullptr);
    menue.adjustSize();
    // Selects the item without a mouse, which gives it the accent colours checked below.
    menue.setActiveAction(suche);

    const QRect r = menue.actionGeometry(suche);
    int32_t w = 0, h = 0;
    oLayout().GlobPopupMeasureItem({QStringLiteral("Suche")}, w, h, nullptr);
    EXPECT_EQ(r.height(), h);
    // Renders the menu into an image without opening it on the screen.
    const QImage bild = menue.grab().toImage();
    if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
        bild.save(qEnvironmentVariable("QD_SCREENSHOT_DIR") + QStringLiteral("/menue.png"));
    EXPECT_EQ(bild.pixelColor(r.right() - 3, r.top() + 2), q(hell(C, 30))) << "selected";
    EXPECT_EQ(bild.pixelColor(r.left(), r.top()), q(hell(C, -20))) << "frame";
    const int32_t versatz = (r.height() - texthoehe()) / 2 + 1;
    // The same picture spot as in the single-item test, 20 + 7 = 27 columns in, now counted from
    // the item's own rectangle.
    EXPECT_EQ(bild.pixelColor(r.left() + 27, r.top() + versatz + 7), bilder.farbe);
    EXPECT_TRUE(bilder.namen.contains(QStringLiteral("imgbtn15x15x45")));
    EXPECT_TRUE(bilder.namen.contains(QStringLiteral("imgbtn15x15x4")));

    const QRect rl = menue.actionGeometry(liste);
    EXPECT_EQ(bild.pixelColor(rl.right() - 3, rl.top() + 2), q(hell(C, 50))) << "ticked";
}

TEST(ToLayoutMenue, DateSortMarksInGeneralMenusOnlyWhenAsked)
{
    MitSetups s;
    auto male = [](const QString &caption, bool datumZeichen) {
        QImage b(200, 24, QImage::Format_RGB32);
        QPainter p(&b);
        oLayout().GlobPopupDrawItemallg({caption}, p, b.rect(), false, nullptr, datumZeichen);
        return b;
    };
    // Whole images are compared: with the flag set, "Datum" must look exactly like the caption
    // with the upward triangle written out.
    EXPECT_NE(male(QStringLiteral("Datum"), true), male(QStringLiteral("Datum"), false));
    EXPECT_EQ(male(QStringLiteral("Datum"), true),
              male(QStringLiteral("Datum ") + QChar(0x25B3), false));
    // "Esc" is not shown as text but turns into the downward triangle.
    EXPECT_EQ(male(QStringLiteral("Datum Esc"), true),
              male(QStringLiteral("Datum ") + QChar(0x25BD), false));

    // The popup painter always marks, and a heading with a last ">" gets no arrow.
    EXPECT_EQ(zeichnePopup({QStringLiteral("Datum")}, false),
              zeichnePopup({QStringLiteral("Datum ") + QChar(0x25B3)}, false));
    EXPECT_EQ(zeichnePopup({QStringLiteral("<h>Kopf>")}, false),
              zeichnePopup({QStringLiteral("Kopf")}, false));
    EXPECT_NE(zeichnePopup({QStringLiteral("Kopf>")}, false),
              zeichnePopup({QStringLiteral("Kopf")}, false));
}

} // namespace menue_test
