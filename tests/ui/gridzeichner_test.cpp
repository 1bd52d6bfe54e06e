#include "ui/Grafik.h"
#include "ui/GridZeichner.h"
#include "ui/LayoutBasis.h"

#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QPainter>
#include <QTableView>
#include <gtest/gtest.h>
#include <vector>

namespace gridzeichner_test {

namespace {

struct Schema
{
    explicit Schema(int32_t s) : alt_(qdui::layoutWerte().FarbschemaIntern)
    {
        qdui::layoutWerte().FarbschemaIntern = s;
    }
    ~Schema() { qdui::layoutWerte().FarbschemaIntern = alt_; }
    int32_t alt_;
};

// A list of 20 rows drawn offscreen with the row painter.
struct Liste
{
    Liste()
    {
        modell.setColumnCount(2);
        for (int r = 0; r < 20; ++r) {
            modell.appendRow({new QStandardItem(QStringLiteral("Zeile %1").arg(r + 1)),
                              new QStandardItem(QStringLiteral("DL%1ABC").arg(r))});
        }
        QFont f = view.font();
        f.setPointSize(14);
        f.setBold(true);
        view.setFont(f);
        view.setModel(&modell);
        view.setItemDelegate(&delegate);
        view.setShowGrid(false);
        view.verticalHeader()->setDefaultSectionSize(28);
        view.setColumnWidth(0, 150);
        view.setColumnWidth(1, 250);
        view.resize(450, 28 * 21 + 40);
        view.selectionModel()->clearCurrentIndex();
    }
    QImage bild() { return view.viewport()->grab().toImage(); }
    QRect zelle(int row, int col) { return view.visualRect(modell.index(row, col)); }

    QStandardItemModel modell;
    QTableView view;
    TqvGridZeilenDelegate delegate;
};

uint32_t pixel(const QImage &img, QPoint p)
{
    return ToGrafik::VonQColor(img.pixelColor(p));
}

bool enthaelt(const QImage &img, const QRect &r, uint32_t farbe)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (pixel(img, QPoint(x, y)) == farbe)
                return true;
    return false;
}

// Within a few steps per channel (gradients are interpolated).
bool nahe(uint32_t a, uint32_t b)
{
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 4)
            return false;
    return true;
}

} // namespace

TEST(GridZeichner, RowColoursOfEveryScheme)
{
    struct Fall
    {
        int32_t schema;
        uint32_t ungerade, gerade;
    };
    // Grid rows count from 1 below the header: odd rows $EEEEEE, even ones by scheme.
    const Fall faelle[] = {{0, 0xEEEEEE, 0xFFFFFF}, {1, 0xEEEEEE, 0xFFFFFF},
                           {2, 0xEEEEEE, 0xFFFFFF}, {3, 0xEEEEEE, 0xFFFFFF},
                           {4, 0xEEEEEE, 0xFFFFFF}, {5, 0xEEEEEE, 0x322525},
                           {6, 0xEEEEEE, 0xF3F3F3}, {7, 0xEEEEEE, 0xF3F3F3}};
    for (const Fall &f : faelle) {
        Schema s(f.schema);
        Liste l;
        const QImage img = l.bild();
        for (int r = 0; r < 20; ++r) {
            const uint32_t soll = (r + 1) % 2 ? f.ungerade : f.gerade;
            const QRect z = l.zelle(r, 1);
            // Right of the text, above the bottom line.
            EXPECT_EQ(pixel(img, QPoint(z.right() - 4, z.center().y())), soll)
                << "Schema " << f.schema << " Zeile " << r;
            // Text is never pure black.
            EXPECT_TRUE(enthaelt(img, z.adjusted(2, 2, -20, -2), 0x111111))
                << "Schema " << f.schema << " Zeile " << r;
            EXPECT_FALSE(enthaelt(img, z.adjusted(2, 2, -20, -2), 0x000000));
        }
    }
    // $BBGGRR: the night row is dark blue-grey, not dark red.
    Schema s(5);
    Liste l;
    EXPECT_EQ(l.bild().pixelColor(l.zelle(1, 1).center() + QPoint(100, 0)),
              QColor(0x25, 0x25, 0x32));
}

TEST(GridZeichner, CurrentRowIsHighlightedWithWhiteText)
{
    Schema s(0);
    Liste l;
    l.view.setCurrentIndex(l.modell.index(4, 0));
    const QImage img = l.bild();
    const QRect z = l.zelle(4, 1);
    const uint32_t hinten = pixel(img, QPoint(z.right() - 4, z.center().y()));
    EXPECT_NE(hinten, 0xEEEEEEu);
    EXPECT_NE(hinten, 0xFFFFFFu);
    // On navy, white text reads.
    EXPECT_TRUE(enthaelt(img, z.adjusted(2, 2, -20, -2), 0xFFFFFF));
    // The row below stays a normal row.
    EXPECT_EQ(pixel(img, l.zelle(5, 1).center() + QPoint(100, 0)), 0xFFFFFFu);
}

TEST(GridZeichner, HeaderBandDarkerForTheSortedColumn)
{
    const uint32_t alt = qdui::layoutWerte().HGColorEingFenster_gc;
    qdui::layoutWerte().HGColorEingFenster_gc = clNavy;
    {
        Liste l;
        auto *kopf = new TqvGridHeader(Qt::Horizontal, &l.view);
        l.view.setHorizontalHeader(kopf);
        l.modell.setHorizontalHeaderLabels({QStringLiteral("Call"), QStringLiteral("Name")});
        l.view.setColumnWidth(0, 150);
        l.view.setColumnWidth(1, 250);
        kopf->setSortIndicatorShown(true);
        kopf->setSortIndicator(0, Qt::AscendingOrder);
        l.view.resize(450, 600);
        EXPECT_EQ(kopf->sizeHint().height(), 24);
        kopf->resize(400, 24);
        const QImage img = kopf->grab().toImage();
        const int y = 1;
        const uint32_t sortiert = pixel(img, QPoint(140, y));
        const uint32_t anders = pixel(img, QPoint(390, y));
        // Upper band starts at 60 percent towards white, the other at white.
        EXPECT_TRUE(nahe(sortiert, ToGrafik::GetColorProzent_gc(clNavy, 60)))
            << std::hex << sortiert;
        EXPECT_TRUE(nahe(anders, 0xFFFFFF)) << std::hex << anders;
        // Line below in navy darkened by 10.
        EXPECT_EQ(pixel(img, QPoint(140, 23)), ToGrafik::GetColorProzent_gc(clNavy, -10));
        // White caption on the sorted navy band.
        EXPECT_TRUE(enthaelt(img, QRect(3, 5, 60, 18), 0xFFFFFF));
    }
    qdui::layoutWerte().HGColorEingFenster_gc = alt;
}

TEST(GridZeichner, SegmentsOfShortLayoutRowText)
{
    auto acht = [](int32_t n) { return n * 7; };
    struct Feld
    {
        int32_t links, rechts;
        const char *text;
        bool zeichnen;
    };
    struct Fall
    {
        const char *text;
        std::vector<Feld> felder;
    };
    const Fall faelle[] = {
        // ab three "8" wide, cd two, each field one pixel after the previous one.
        {"ab[3]cd[2]", {{10, 31, "ab", true}, {32, 46, "cd", true}, {47, 46, "", true}}},
        // A field of width 0 writes nothing and only moves x by one pixel.
        {"ab[0]cd", {{10, 10, "ab", false}, {11, 10, "cd", true}}},
        {"DL1ABC[14] 14.07.2024[10] ",
         {{10, 108, "DL1ABC", true}, {109, 179, " 14.07.2024", true}, {180, 179, " ", true}}},
        {"ohne Marken", {{10, 300, "ohne Marken", true}}},
    };
    for (const Fall &f : faelle) {
        const auto s = TqvGridZeilenDelegate::Segmente(QString::fromUtf8(f.text), 10, 300, acht);
        ASSERT_EQ(size_t(s.size()), f.felder.size()) << f.text;
        for (size_t i = 0; i < f.felder.size(); ++i) {
            EXPECT_EQ(s[i].links, f.felder[i].links) << f.text << " " << i;
            EXPECT_EQ(s[i].rechts, f.felder[i].rechts) << f.text << " " << i;
            EXPECT_EQ(s[i].text, QString::fromUtf8(f.felder[i].text)) << f.text << " " << i;
            EXPECT_EQ(s[i].zeichnen, f.felder[i].zeichnen) << f.text << " " << i;
        }
    }
}

TEST(GridZeichner, ShortLayoutWritesFieldsAndNoHeaderCaptions)
{
    Schema s(0);
    // A row whose only field is zero wide shows no text in the short layout.
    auto textPixel = [](const QString &text, enumbrLayoutInhalt lay) {
        Liste l;
        l.delegate.brLayout = lay;
        l.modell.item(0, 1)->setText(text);
        const QImage img = l.bild();
        return enthaelt(img, l.zelle(0, 1).adjusted(1, 1, -3, -3), 0x111111);
    };
    EXPECT_TRUE(textPixel(QStringLiteral("WWWW[0]"), ebrLayoutLang));
    EXPECT_FALSE(textPixel(QStringLiteral("WWWW[0]"), ebrLayoutKurz));
    EXPECT_FALSE(textPixel(QStringLiteral("WWWW[0]"), ebrLayoutIcons));
    EXPECT_TRUE(textPixel(QStringLiteral("WWWW[4]"), ebrLayoutKurz));

    const uint32_t alt = qdui::layoutWerte().HGColorEingFenster_gc;
    qdui::layoutWerte().HGColorEingFenster_gc = clWhite;
    for (enumbrLayoutInhalt lay : {ebrLayoutLang, ebrLayoutKurz}) {
        Liste l;
        auto *kopf = new TqvGridHeader(Qt::Horizontal, &l.view);
        kopf->brLayout = lay;
        l.view.setHorizontalHeader(kopf);
        l.modell.setHorizontalHeaderLabels({QStringLiteral("Call"), QStringLiteral("Name")});
        l.view.setColumnWidth(0, 150);
        l.view.setColumnWidth(1, 250);
        kopf->resize(400, 24);
        const QImage img = kopf->grab().toImage();
        // Column 0 is the fixed one and keeps its caption.
        EXPECT_TRUE(enthaelt(img, QRect(3, 5, 60, 16), 0x111111)) << int(lay);
        EXPECT_EQ(enthaelt(img, QRect(153, 5, 60, 16), 0x111111), lay == ebrLayoutLang) << int(lay);
    }
    qdui::layoutWerte().HGColorEingFenster_gc = alt;
}

TEST(GridZeichner, RowMarkOverlayAndOneGradientStripForEqualCells)
{
    Schema s(0);
    Liste l;
    QList<QRect> zellen;
    l.delegate.internselect_ZeichneImg = [&zellen](QPainter &p, const QRect &r) {
        zellen << r;
        p.fillRect(QRect(r.right() - 8, r.top() + 4, 4, 4), QColor(255, 0, 255));
    };
    for (int r : {2, 3, 4})
        for (int c : {0, 1})
            l.modell.item(r, c)->setData(1, TqvGridZeilenDelegate::MarkiertRolle);
    const QImage img = l.bild();
    // The overlay gets every cell as the grid gives it.
    EXPECT_TRUE(zellen.contains(l.zelle(7, 1)));
    EXPECT_EQ(pixel(img, QPoint(l.zelle(7, 1).right() - 6, l.zelle(7, 1).top() + 5)), 0xFF00FFu);
    // Six marked cells of one height and colour share one strip.
    EXPECT_EQ(l.delegate.verlaufAufbauten(), 1);
    // Marked: from P(RC, 50) at the top to RC at the bottom, RC navy.
    const QRect z = l.zelle(3, 1);
    EXPECT_TRUE(nahe(pixel(img, QPoint(z.right() - 20, z.top() + 1)),
                     ToGrafik::GetColorProzent_gc(clNavy, 50)))
        << std::hex << pixel(img, QPoint(z.right() - 20, z.top() + 1));
    EXPECT_TRUE(nahe(pixel(img, QPoint(z.right() - 20, z.bottom() - 1)), clNavy))
        << std::hex << pixel(img, QPoint(z.right() - 20, z.bottom() - 1));
    // A new colour builds a new strip.
    l.view.setCurrentIndex(l.modell.index(10, 0));
    l.bild();
    EXPECT_EQ(l.delegate.verlaufAufbauten(), 1); // current and marked share the base colour
    HGColorEingFensterHell_gc = 0x00C000;
    l.bild();
    EXPECT_EQ(l.delegate.verlaufAufbauten(), 2);
    HGColorEingFensterHell_gc = clNavy;
}

// One DB grid cell per row state and scheme: fill, frame of highlighted rows, the left line,
// the bottom line of normal rows, and the text colour handed back.
TEST(GridZeichner, DBGridCellsInTheirRowColours)
{
    using G = ToGrafik;
    const uint32_t H = clNavy;
    const uint32_t F5 = G::GetColorProzent_gc(H, 5); // highlight fill of the night schemes
    struct Fall
    {
        int32_t schema;
        bool current, mouseover, markiert;
        int32_t row;
        uint32_t innen, rahmen, links, unten, schrift;
    };
    const Fall faelle[] = {
        {0, false, false, false, 1, 0xEEEEEE, 0xEEEEEE, H, G::GetColorProzent_gc(H, 40), 0x111111},
        {0, false, false, false, 2, 0xFFFFFF, 0xFFFFFF, H, G::GetColorProzent_gc(H, 40), 0x111111},
        {0, true, false, false, 2, G::GetColorProzent_gc(H, 15), G::GetColorProzent_gc(H, -5), H,
         G::GetColorProzent_gc(H, -5), clWhite},
        {4, false, false, true, 1, F5, G::GetColorProzent_gc(F5, 60), G::GetColorProzent_gc(F5, 20),
         G::GetColorProzent_gc(F5, 60), clWhite},
        {5, true, false, false, 1, F5, G::GetColorProzent_gc(F5, 20), G::GetColorProzent_gc(F5, 60),
         G::GetColorProzent_gc(F5, 20), clWhite},
    };
    for (const Fall &f : faelle) {
        Schema s(f.schema);
        QImage img(60, 20, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        QList<QRect> overlay;
        uint32_t schrift = 0;
        {
            QPainter p(&img);
            schrift = oLayoutBasis().ZeichneDBGridRow(
                p, img.rect(), f.current, f.mouseover, f.markiert, f.row, false, false, 0, 0, 0,
                [&overlay](QPainter &, const QRect &r) { overlay << r; });
        }
        const QString fall = QStringLiteral("Schema %1 Zeile %2").arg(f.schema).arg(f.row);
        EXPECT_EQ(pixel(img, QPoint(30, 10)), f.innen) << qPrintable(fall);
        EXPECT_EQ(pixel(img, QPoint(30, 0)), f.rahmen) << qPrintable(fall);
        EXPECT_EQ(pixel(img, QPoint(0, 10)), f.links) << qPrintable(fall);
        EXPECT_EQ(pixel(img, QPoint(30, 19)), f.unten) << qPrintable(fall);
        EXPECT_EQ(schrift, f.schrift) << qPrintable(fall);
        EXPECT_EQ(overlay, QList<QRect>{img.rect()}) << qPrintable(fall);
    }
}

// The left and bottom lines of a DB grid cell are exactly the pen's one-pixel lines, end pixels
// included, on a shifted painter and under a clip: drawing the pen lines over them changes
// nothing, and nothing outside the cell (whose fill reaches one row below it) or the clip is
// touched.
TEST(GridZeichner, DBGridCellLinesAreThePensLines)
{
    struct Fall
    {
        QPoint verschiebung;
        QRect zelle, clip; // clip empty: none
        bool current;
    };
    const Fall faelle[] = {
        {{0, 0}, {5, 4, 40, 17}, {}, false},
        {{7, 3}, {5, 4, 40, 17}, {}, false},
        {{7, 3}, {5, 4, 40, 17}, {6, 6, 20, 30}, false},
        {{-2, 1}, {5, 4, 1, 1}, {}, false},
        {{0, 0}, {5, 4, 40, 17}, {}, true},
    };
    for (const Fall &f : faelle) {
        QImage img(80, 40, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        {
            QPainter p(&img);
            p.translate(f.verschiebung);
            if (!f.clip.isEmpty())
                p.setClipRect(f.clip);
            p.setPen(Qt::green);
            oLayoutBasis().ZeichneDBGridRow(p, f.zelle, f.current, false, false, 2, false, false, 0,
                                            0, 0, {});
            EXPECT_EQ(p.pen().color(), QColor(Qt::green)) << "pen put back";
        }
        const QRect z = f.zelle.translated(f.verschiebung);
        const QRect c = f.clip.isEmpty() ? z : f.clip.translated(f.verschiebung) & z;
        const QRect erlaubt = f.clip.isEmpty()
                                  ? z.adjusted(0, 0, 0, 1)
                                  : f.clip.translated(f.verschiebung) & z.adjusted(0, 0, 0, 1);
        QImage ueber = img.copy();
        {
            // The pen's lines in the colours found on them.
            QPainter p(&ueber);
            p.translate(f.verschiebung);
            if (!f.clip.isEmpty())
                p.setClipRect(f.clip);
            const QRect r = f.zelle;
            p.setPen(img.pixelColor(c.left(), c.bottom() - 1 > c.top() ? c.top() + 1 : c.top()));
            p.drawLine(r.topLeft(), r.bottomLeft());
            if (!f.current && r.width() > 1) {
                p.setPen(img.pixelColor(c.left() + 1, c.bottom()));
                p.drawLine(r.bottomLeft(), r.bottomRight());
            }
        }
        const QString fall = QStringLiteral("Zelle %1,%2 verschoben %3,%4")
                                 .arg(f.zelle.x())
                                 .arg(f.zelle.width())
                                 .arg(f.verschiebung.x())
                                 .arg(f.verschiebung.y());
        EXPECT_EQ(ueber, img) << qPrintable(fall);
        int aussen = 0, innen = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const bool magenta = img.pixelColor(x, y) == QColor(Qt::magenta);
                aussen += !erlaubt.contains(x, y) && !magenta;
                innen += c.contains(x, y) && magenta;
            }
        EXPECT_EQ(aussen, 0) << qPrintable(fall);
        EXPECT_EQ(innen, 0) << qPrintable(fall);
    }
}

} // namespace gridzeichner_test
