/*
 * Turns picture names into icons for small buttons and menus, and supplies the program icon. A
 * lookup runs from bild through the replaceable seam, whose start value asks buttonPicture first
 * and falls back to eigenesBild; there the name alone fixes size, number and motif, and zeichne
 * paints the result. The program icon takes a path of its own: an SVG from the linked-in resource
 * is rendered into images, possibly on a worker thread, and programmIcon turns these into pixmaps
 * on the GUI thread. The two share one future, which bereiteProgrammIconVor fills and programmIcon
 * empties.
 */
#include "ui/qvBilder.h"

#include "ui/BtnBilder.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <cmath>
#include <future>
#include <numbers>

// Outside any namespace: the resource's init function is a global one.
static void initProgrammRessourcen()
{
    // The initializer of a local static runs once, even when two threads arrive together, so each
    // entry point may call this without asking whether another did. Resources in a static library
    // are not registered unless this macro runs.
    static const bool einmal = [] {
        Q_INIT_RESOURCE(programm);
        return true;
    }();
    (void)einmal;
}

namespace qdui {
namespace {

// Logical size by the name's prefix: "imgbtn15x15x45" gives 15 x 15, "imgbtn18x16x2" gives 18 x
// 16, and a name like "QVBLINK" or "ImageListMenuek:3" the default.
QSize groesseVon(const QString &name)
{
    if (name.startsWith(QLatin1String("imgbtn15x15")) || name == QLatin1String("imgbtnClose15"))
        return {15, 15};
    if (name.startsWith(QLatin1String("imgbtn18x16")))
        return {18, 16};
    return {16, 16};
}

// Number of a numbered picture ("imgbtn15x15x45" -> 45, "ImageListMenuek:3" -> 3), else -1.
int nummerVon(const QString &name)
{
    // The digits must end the name and directly follow an x or a colon. "imgbtnhome16" therefore
    // has no number, while a bare "imgbtn15x15" yields 15. Static, so that the pattern is compiled
    // only once.
    static const QRegularExpression re(QStringLiteral("(?:x|:)(\\d+)$"));
    const auto m = re.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Kachel is the fallback for names without a motif; its colour depends on the number, which keeps
// such pictures apart.
enum class Motiv {
    Kachel,
    Lupe,
    Haus,
    Kreuz,
    Plus,
    Stift,
    Minus,
    Drucker,
    Frage,
    Kopie,
    Dokument,
    Kalender,
    Pfeil,
    Welt,
    Liste,
    Zahnrad,
};

// Pictures by their whole name.
const struct
{
    // Compared in full and with regard to case, before the rules that go by prefix.
    const char *name;
    Motiv motiv;
} kNamensMotive[] = {
    {"QVBAUSWAHL", Motiv::Liste},    {"QVBDOC3", Motiv::Dokument},
    {"QVBDATUM", Motiv::Kalender},   {"QVBLINK", Motiv::Welt},
    {"QVBHOLE", Motiv::Pfeil},       {"imgbtnhome16", Motiv::Haus},
    {"imgbtn18x16x0", Motiv::Haus},  {"imgbtn18x16x2", Motiv::Zahnrad},
    {"imgbtnClose15", Motiv::Kreuz}, {"imgbtn18x16x5", Motiv::Kreuz},
};

// The pictures of the list "imgbtn15x15" by their number.
const struct
{
    // The value from nummerVon. A number that is not listed, such as 3, ends as Kachel.
    int nr;
    Motiv motiv;
} kListenMotive[] = {
    {0, Motiv::Plus},      {1, Motiv::Stift}, {2, Motiv::Minus},  {4, Motiv::Drucker},
    {7, Motiv::Frage},     {8, Motiv::Kreuz}, {12, Motiv::Liste}, {26, Motiv::Kopie},
    {35, Motiv::Kalender}, {45, Motiv::Lupe},
};

// Whole names win over list numbers. "imgbtn15x15x45" is no whole name, so its 45 is looked up and
// gives Lupe; "imgbtn18x16x7" matches nothing and becomes Kachel.
Motiv motivVon(const QString &name, int nr)
{
    for (const auto &m : kNamensMotive)
        if (name == QLatin1String(m.name))
            return m.motiv;
    if (name.startsWith(QLatin1String("ImageListMenuek")) && nr == 3)
        return Motiv::Lupe;
    if (name.startsWith(QLatin1String("imgbtn15x15")))
        for (const auto &m : kListenMotive)
            if (m.nr == nr)
                return m.motiv;
    return Motiv::Kachel;
}

// Draws in logical pixels within r and leaves pen, brush and font changed, so each picture needs a
// fresh painter. The fixed insets suit the 15 to 18 pixel sizes of groesseVon; a much smaller r
// would turn some shapes inside out.
void zeichne(QPainter &p, Motiv motiv, const QRectF &r, int nr)
{
    const QColor dunkel(0x33, 0x4E, 0x7A);
    const QColor rot(0xC8, 0x32, 0x32);
    const QColor gruen(0x2E, 0x8B, 0x3E);
    const qreal w = r.width(), h = r.height();
    QPen stift(dunkel, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(stift);
    p.setBrush(Qt::NoBrush);
    switch (motiv) {
    case Motiv::Lupe:
        p.setBrush(QColor(0xD8, 0xE8, 0xF8));
        p.drawEllipse(QRectF(r.left() + 1.5, r.top() + 1.5, w * 0.58, h * 0.58));
        // The painter holds a copy of the pen, so the new width counts only after another setPen.
        // At 16 pixels the rim of the lens crosses the diagonal at about 9.4 and the handle starts
        // at 9.92, just outside it.
        stift.setWidth(2);
        p.setPen(stift);
        p.drawLine(QPointF(r.left() + w * 0.62, r.top() + h * 0.62),
                   QPointF(r.right() - 1.5, r.bottom() - 1.5));
        break;
    case Motiv::Haus: {
        QPainterPath dach;
        dach.moveTo(r.left() + 1, r.top() + h * 0.5);
        dach.lineTo(r.center().x(), r.top() + 1.5);
        dach.lineTo(r.right() - 1, r.top() + h * 0.5);
        p.drawPath(dach);
        p.setBrush(QColor(0xE8, 0xD0, 0xA0));
        p.drawRect(QRectF(r.left() + w * 0.22, r.top() + h * 0.48, w * 0.56, h * 0.44));
        break;
    }
    case Motiv::Kreuz:
        p.setPen(QPen(rot, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.left() + 3, r.top() + 3), QPointF(r.right() - 3, r.bottom() - 3));
        p.drawLine(QPointF(r.right() - 3, r.top() + 3), QPointF(r.left() + 3, r.bottom() - 3));
        break;
    case Motiv::Plus:
        p.setPen(QPen(gruen, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.center().x(), r.top() + 2.5),
                   QPointF(r.center().x(), r.bottom() - 2.5));
        p.drawLine(QPointF(r.left() + 2.5, r.center().y()),
                   QPointF(r.right() - 2.5, r.center().y()));
        break;
    case Motiv::Minus:
        p.setPen(QPen(rot, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.left() + 2.5, r.center().y()),
                   QPointF(r.right() - 2.5, r.center().y()));
        break;
    case Motiv::Stift:
        p.setPen(QPen(QColor(0xD0, 0x80, 0x20), 2.4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(r.left() + 3, r.bottom() - 3), QPointF(r.right() - 3, r.top() + 3));
        break;
    case Motiv::Drucker:
        p.setBrush(QColor(0xE0, 0xE0, 0xE0));
        p.drawRect(QRectF(r.left() + 1.5, r.top() + h * 0.4, w - 3, h * 0.36));
        p.setBrush(Qt::white);
        // Painted after the body and overlapping it: at a height of 16 the sheet ends at 7.26, the
        // body begins at 6.4.
        p.drawRect(QRectF(r.left() + w * 0.28, r.top() + 1.5, w * 0.44, h * 0.36));
        break;
    case Motiv::Frage: {
        QFont f = p.font();
        f.setBold(true);
        // A size in pixels ties the glyph to r and not to the screen's density; a height of 16
        // gives 14.
        f.setPixelSize(int(h * 0.9));
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Motiv::Kopie:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(r.left() + 1.5, r.top() + 1.5, w * 0.55, h * 0.6));
        // The white fill hides the corner of the first sheet, so this one seems to lie in front.
        p.drawRect(QRectF(r.left() + w * 0.38, r.top() + h * 0.33, w * 0.55, h * 0.6));
        break;
    case Motiv::Dokument: {
        QPainterPath blatt;
        blatt.moveTo(r.left() + 3, r.top() + 1.5);
        blatt.lineTo(r.right() - 6, r.top() + 1.5);
        blatt.lineTo(r.right() - 3, r.top() + 4.5);
        blatt.lineTo(r.right() - 3, r.bottom() - 1.5);
        blatt.lineTo(r.left() + 3, r.bottom() - 1.5);
        blatt.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(blatt);
        p.setPen(QPen(dunkel, 1));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(r.left() + 5, r.top() + 6 + i * 3),
                       QPointF(r.right() - 5, r.top() + 6 + i * 3));
        break;
    }
    case Motiv::Kalender:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(r.left() + 1.5, r.top() + 2.5, w - 3, h - 4));
        p.fillRect(QRectF(r.left() + 1.5, r.top() + 2.5, w - 3, 3), rot);
        p.setPen(QPen(dunkel, 1));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                p.drawPoint(QPointF(r.left() + 4.5 + x * 3.5, r.top() + 8.5 + y * 3));
        break;
    case Motiv::Pfeil: {
        p.setPen(QPen(gruen, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(r.right() - 2, r.center().y()), QPointF(r.left() + 3, r.center().y()));
        p.drawLine(QPointF(r.left() + 3, r.center().y()),
                   QPointF(r.left() + 7, r.center().y() - 4));
        p.drawLine(QPointF(r.left() + 3, r.center().y()),
                   QPointF(r.left() + 7, r.center().y() + 4));
        break;
    }
    case Motiv::Welt:
        p.setBrush(QColor(0xD8, 0xE8, 0xF8));
        p.drawEllipse(r.adjusted(1.5, 1.5, -1.5, -1.5));
        p.drawLine(QPointF(r.left() + 1.5, r.center().y()),
                   QPointF(r.right() - 1.5, r.center().y()));
        p.drawEllipse(QRectF(r.center().x() - w * 0.18, r.top() + 1.5, w * 0.36, h - 3));
        break;
    case Motiv::Liste: {
        QPainterPath dreieck;
        dreieck.moveTo(r.left() + w * 0.25, r.top() + h * 0.38);
        dreieck.lineTo(r.right() - w * 0.25, r.top() + h * 0.38);
        dreieck.lineTo(r.center().x(), r.top() + h * 0.68);
        dreieck.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(dunkel);
        p.drawPath(dreieck);
        break;
    }
    case Motiv::Zahnrad: {
        // Eight teeth around a ring with an open hub.
        const QPointF m = r.center();
        // Half a pixel is kept free for the outline: 16 x 16 gives a tooth radius of 7.5 and a gap
        // radius of 5.25.
        const qreal aussen = std::min(w, h) / 2 - 0.5;
        const qreal innen = aussen * 0.7;
        QPainterPath rad;
        for (int i = 0; i < 16; ++i) {
            // Sixteen sectors of 22.5 degrees alternate between tooth and gap. The half step
            // centres the first tooth on the x axis, from -11.25 to +11.25 degrees.
            const qreal winkel = (i - 0.5) * std::numbers::pi / 8;
            const qreal radius = (i % 2 == 0) ? aussen : innen;
            const QPointF a(m.x() + radius * std::cos(winkel), m.y() + radius * std::sin(winkel));
            const QPointF b(m.x() + radius * std::cos(winkel + std::numbers::pi / 8),
                            m.y() + radius * std::sin(winkel + std::numbers::pi / 8));
            if (i == 0)
                rad.moveTo(a);
            else
                rad.lineTo(a);
            // The next sector starts at this same angle with the other radius, so its first line
            // becomes the flank of the tooth.
            rad.lineTo(b);
        }
        rad.closeSubpath();
        rad.addEllipse(m, aussen * 0.32, aussen * 0.32);
        // A point in the hub lies inside both outlines, and the odd-even rule leaves it unfilled.
        rad.setFillRule(Qt::OddEvenFill);
        p.setPen(QPen(dunkel, 1));
        p.setBrush(QColor(0x8A, 0x9B, 0xB5));
        p.drawPath(rad);
        break;
    }
    case Motiv::Kachel: {
        // Having no number (-1) counts as 0. As 47 and 360 have no common factor, neighbouring
        // numbers get clearly different hues: 1 gives 47, 2 gives 94, 10 gives 470 % 360 = 110.
        const QColor farbe = QColor::fromHsv((qMax(nr, 0) * 47) % 360, 120, 200);
        p.setPen(QPen(farbe.darker(140), 1));
        p.setBrush(farbe);
        p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
        break;
    }
    }
}

} // namespace

// Built at the first call, so it does not depend on the order in which other statics start. A
// replaced lookup applies from then on; icons already handed out stay as they are.
qdbase::Seam<QIcon(const QString &)> &Bildressource()
{
    // Named button pictures come from the icon theme; the rest are our own drawings.
    static qdbase::Seam<QIcon(const QString &)> seam([](const QString &name) {
        const QImage thema = buttonPicture(name);
        return thema.isNull() ? eigenesBild(name) : QIcon(QPixmap::fromImage(thema));
    });
    return seam;
}

bool bildressourcenDa()
{
    return static_cast<bool>(Bildressource());
}

QIcon bild(const QString &name)
{
    // An emptied seam has nothing to call, so it must be tested before the lookup.
    if (!bildressourcenDa())
        return {};
    return Bildressource()(name);
}

QString bildListenEintrag(const QString &liste, int n)
{
    // The colon is what nummerVon searches for, so the entry's number can be read back from the
    // name.
    return liste + QLatin1Char(':') + QString::number(n);
}

// Any name but the empty one yields a picture, if only a tile.
QIcon eigenesBild(const QString &name)
{
    if (name.isEmpty())
        return {};
    const QSize g = groesseVon(name);
    const int nr = nummerVon(name);
    QIcon icon;
    // One pixmap each for normal and doubled density: a 15 x 15 picture becomes 15 x 15 and 30 x
    // 30 pixels. The ratio is set before the painter starts, so the same logical coordinates fill
    // both.
    for (const qreal dpr : {1.0, 2.0}) {
        QPixmap pm(g * dpr);
        pm.setDevicePixelRatio(dpr);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        zeichne(p, motivVon(name, nr), QRectF(QPointF(0, 0), QSizeF(g)), nr);
        // The painter must let go of the pixmap before the icon shares it.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

namespace {

// Drawn at the sizes that window frames take from a scalable icon: as a file icon the SVG
// would load the icon engine plugin during the start. Images, so that any thread may draw.
QList<QImage> programmIconBilder()
{
    // The resource must be registered by now; both callers see to that. An SVG that cannot be read
    // gives an empty list, which programmIcon handles.
    QSvgRenderer svg(QStringLiteral(":/programm/qardisto.svg"));
    if (!svg.isValid())
        return {};
    QList<QImage> bilder;
    for (const int g : {16, 32, 64, 128}) {
        QImage img(g, g, QImage::Format_ARGB32_Premultiplied);
        // A new image holds arbitrary memory, which would show through wherever the SVG paints
        // nothing.
        img.fill(Qt::transparent);
        QPainter p(&img);
        svg.render(&p, QRectF(0, 0, g, g));
        p.end();
        bilder << img;
    }
    return bilder;
}

// Valid from the start of the drawing until programmIcon takes the result. If it is never taken,
// the future waits for a running thread when it is destroyed at program end.
std::future<QList<QImage>> &programmIconArbeit()
{
    static std::future<QList<QImage>> arbeit;
    return arbeit;
}

} // namespace

void bereiteProgrammIconVor()
{
    std::future<QList<QImage>> &arbeit = programmIconArbeit();
    // A second call while the first result is still waiting changes nothing.
    if (arbeit.valid())
        return;
    // Has to come before the start of the thread, which reads the resource.
    initProgrammRessourcen();
    // Without a thread to be had the pictures are drawn when programmIcon takes them.
    arbeit = std::async(std::launch::async | std::launch::deferred, programmIconBilder);
}

QIcon programmIcon()
{
    initProgrammRessourcen();
    std::future<QList<QImage>> &arbeit = programmIconArbeit();
    // Waits for the thread, or runs a deferred job right here. Taking the result makes the future
    // invalid, so a later call draws the pictures afresh.
    QList<QImage> bilder = arbeit.valid() ? arbeit.get() : programmIconBilder();
    if (bilder.isEmpty())
        return QIcon(QStringLiteral(":/programm/qardisto.svg"));
    QIcon icon;
    // Pixmaps belong to the GUI thread, which is why the worker delivers images and the conversion
    // waits until here.
    for (QImage &b : bilder)
        icon.addPixmap(QPixmap::fromImage(std::move(b)));
    return icon;
}

void setzeProgrammIcon()
{
    // Tested first, so that an icon already set costs neither drawing nor waiting.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(programmIcon());
}

} // namespace qdui
