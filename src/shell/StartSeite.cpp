/*
 * Draws the start page and turns clicks on its four pictures and nine captions into the signals
 * erstellen, bearbeiten, drucken and zusatz. A resize computes the layout from the page size and
 * measured caption sizes; painting then fetches each picture at its layout size from a cache that
 * is filled on demand. Captions are child labels watched through the event filter, while pictures
 * are painted and hit-tested by the page itself, so both paths must emit the same signals. While a
 * maximized window is not yet exposed, the layout is put off until its first expose event.
 */
#include "shell/StartSeite.h"

#include "base/Sprache.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QWindow>
#include <cmath>

namespace {

// Design size of the start page.
constexpr double kDesignW = 1203.6;
constexpr double kDesignH = 826.2;

const QColor kCaptionGrau(0x6F, 0x70, 0x72);
// The edit and print captions while no label is current ($D9D9D9).
const QColor kCaptionHell(0xD9, 0xD9, 0xD9);

// The caption's font: its design height is a cell height (ascent plus descent), as the
// layout's font heights are; the em size is found from a reference size.
QFont captionSchrift(int zellhoehe, bool fett)
{
    QFont f(QStringLiteral("Arial"));
    f.setBold(fett);
    f.setPixelSize(100);
    const QFontMetricsF fm(f);
    // If the cell measures 115 at 100 pixels, a wanted height of 29 gives 100 * 29 / 115 = 25.2,
    // so 25 pixels. Both lower limits of 1 keep the size valid on a tiny page, since Qt accepts
    // only pixel sizes above zero.
    const double zelle = fm.ascent() + fm.descent();
    f.setPixelSize(std::max(1, int(std::lround(100.0 * std::max(zellhoehe, 1) / zelle))));
    return f;
}

} // namespace

// Outside any namespace: the resource's init function is a global one.
void initStartseiteRessourcen()
{
    // The static initialiser registers the resource at the first call only; later calls cost
    // nothing.
    static const bool einmal = [] {
        Q_INIT_RESOURCE(startseite);
        return true;
    }();
    (void)einmal;
}

// An empty size gives a null image. If the SVG cannot be loaded, the result is a fully transparent
// image of the requested size, so callers can still draw it and compare its size.
QImage startBild(enumStartBild b, const QSize &groesse, bool grau)
{
    // Indexed by the enum value, so the order must match enumStartBild.
    static const char *const namen[kStartBilder] = {"erstellen", "bearbeiten", "drucken", "zusatz"};
    if (groesse.isEmpty())
        return QImage();
    initStartseiteRessourcen();
    QSvgRenderer svg(QStringLiteral(":/startseite/%1.svg").arg(QLatin1String(namen[int(b)])));
    QImage img(groesse, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    if (svg.isValid()) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(groesse)));
    }
    return grau ? startBildGrau(img) : img;
}

QImage startBildGrau(const QImage &farbig)
{
    // Light grey: the lightness of each pixel moved halfway to white, alpha kept.
    QImage img = farbig.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *z = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Black becomes 127, a grey of 55 becomes 155 and white stays 255. The format
            // converted to above is not premultiplied, so the colour can change without regard to
            // alpha.
            const int g = (qGray(z[x]) + 255) / 2;
            z[x] = qRgba(g, g, g, qAlpha(z[x]));
        }
    }
    return img;
}

QString startCaptionText(enumStartCaption c)
{
    // Indexed by enumStartCaption, like the object names in the constructor; a new caption needs
    // its entry at the same place in both.
    static const char *const texte[kStartCaptions] = {
        "LABEL",
        "ERSTELLEN",
        "LABEL",
        "BEARBEITEN",
        "LABEL",
        "DRUCKEN / EMAIL",
        "LABEL",
        "ZUSATZFUNKTIONEN",
        "Kopieren - Exportieren - Importieren - Datenlisten - Einstellungen"};
    return Sprachtext(QString::fromUtf8(texte[int(c)]));
}

int rundeGerade(double x)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(x));
}

// Positions are fractions of the page's width and height, while sizes are design sizes divided by
// the common factor f. Caption sizes come from mass, so the function itself needs no widgets. The
// order matters: sizes first, then the large captions, then whatever is aligned to them.
TStartSeitenLayout berechneStartLayout(int w, int h, const StartCaptionMass &mass)
{
    using C = enumStartCaption;
    TStartSeitenLayout l;
    // At least 1, because both values are divisors below.
    const double W = std::max(w, 1);
    const double H = std::max(h, 1);
    // The larger ratio wins, so the sizes suit the tighter direction. For 1920 by 1080 the ratios
    // are 0.627 and 0.765; f is 0.765 and a picture edge of 200 becomes 261.
    const double f = std::max(kDesignW / W, kDesignH / H);
    l.f = f;
    auto R = rundeGerade;
    auto s = [&](double d) { return R(d / f); };

    l.herstellerLogo = QRect(R(0.963 * W), R(0.726 * H), s(51), s(175));
    l.produktLogo = QRect(R(0.72 * W), R(0.84 * H), s(300), s(58));

    auto setze = [&](C c, int schrift) {
        l.schrift[int(c)] = schrift;
        l.caption[int(c)].setSize(mass(c, schrift));
    };
    for (C c : {C::Erstellen1, C::Bearbeiten1, C::Drucken1})
        setze(c, s(29));
    for (C c : {C::Erstellen2, C::Bearbeiten2, C::Drucken2})
        setze(c, s(43));
    setze(C::Zusatz1, s(22));
    setze(C::Zusatz2, s(29));
    setze(C::Zusatz3, s(17));

    const int kante = s(200);
    const int bildLinks[3] = {R(0.05 * W), R(0.34 * W), R(0.65 * W)};
    const C klein[3] = {C::Erstellen1, C::Bearbeiten1, C::Drucken1};
    const C gross[3] = {C::Erstellen2, C::Bearbeiten2, C::Drucken2};
    for (C c : klein)
        l.caption[int(c)].moveTop(R(0.3 * H));
    // Puts the lower edge of the small caption at 80 percent of the picture's height. On a page of
    // 1204 by 826 with a caption 29 high: 248 + 29 - 160 = 117.
    const int bildOben = l.caption[int(C::Erstellen1)].top() +
                         l.caption[int(C::Erstellen1)].height() - R(0.8 * kante);
    for (int i = 0; i < 3; ++i) {
        l.bild[i] = QRect(bildLinks[i], bildOben, kante, kante);
        QRect &g = l.caption[int(gross[i])];
        g.moveTop(R(0.335 * H));
        g.moveLeft(bildLinks[i] + (i < 2 ? R(0.04 * W) : R(0.03 * W)));
        QRect &k = l.caption[int(klein[i])];
        // The small caption ends flush right with the large one below it, so the large one must
        // already have its size and left edge.
        k.moveLeft(g.left() + g.width() - k.width());
    }

    QRect &z = l.bild[int(enumStartBild::Zusatz)];
    z = QRect(R(0.1 * W), R(0.51 * H), kante, kante);
    QRect &z1 = l.caption[int(C::Zusatz1)];
    QRect &z2 = l.caption[int(C::Zusatz2)];
    QRect &z3 = l.caption[int(C::Zusatz3)];
    z1.moveTop(z.top() + R(0.65 * z.height()) - z1.height());
    z2.moveTop(z1.top() + R(0.026 * H));
    z3.moveTop(z2.top() + R(0.04 * H));
    const int links = l.caption[int(C::Erstellen2)].left();
    for (QRect *r : {&z1, &z2, &z3})
        r->moveLeft(links);
    return l;
}

TStartSeite::TStartSeite(QWidget *parent) : QWidget(parent)
{
    // paintEvent fills the whole area itself.
    setAutoFillBackground(false);
    for (int i = 0; i < kStartCaptions; ++i) {
        auto *l = new QLabel(startCaptionText(enumStartCaption(i)), this);
        static const char *const namen[kStartCaptions] = {
            "lerstellen1",        "lerstellen2",        "lbearbeiten1",
            "lbearbeiten2",       "ldrucken1",          "ldrucken2",
            "lzusatzfunktionen1", "lzusatzfunktionen2", "lzusatzfunktionen3"};
        l->setObjectName(QString::fromLatin1(namen[i]));
        l->setCursor(Qt::PointingHandCursor);
        // Mouse events over a caption go to the label, not to the page, so the page has to listen
        // in here.
        l->installEventFilter(this);
        m_captions[i] = l;
    }
    faerbeCaptions();
    // Laid out by the resize event the page receives before it is first shown, at its size
    // then: fonts of a size never shown are not loaded.
}

// True when the layout should wait: the native window exists and is visible and maximized, but not
// yet exposed. The page then watches that window, and eventFilter makes up for the skipped layout.
bool TStartSeite::wartetAufAnzeige()
{
    QWidget *f = window();
    QWindow *w = f->windowHandle();
    if (!w || w->isExposed() || !f->isVisible() || !f->isMaximized())
        return false;
    // Repeated resizes while waiting keep the one filter; if the page has moved to another window,
    // the old one is released first.
    if (m_wartetAuf != w) {
        if (m_wartetAuf)
            m_wartetAuf->removeEventFilter(this);
        m_wartetAuf = w;
        w->installEventFilter(this);
    }
    return true;
}

void TStartSeite::AnpassungStartBildschirm()
{
    if (wartetAufAnzeige())
        return;
    // Measuring also sets the font on the label, so after the layout each caption already has the
    // font its rectangle was computed for. All but the last line are bold.
    auto mass = [this](enumStartCaption c, int hoehe) {
        const QFont f = captionSchrift(hoehe, c != enumStartCaption::Zusatz3);
        m_captions[int(c)]->setFont(f);
        return QFontMetrics(f).size(Qt::TextSingleLine, m_captions[int(c)]->text());
    };
    m_layout = berechneStartLayout(width(), height(), mass);
    for (int i = 0; i < kStartCaptions; ++i)
        m_captions[i]->setGeometry(m_layout.caption[i]);
    // The pictures are drawn when the page is painted: a window that is resized several
    // times before it shows draws them once, at its final size.
    update();
}

const QImage &TStartSeite::kachelBild(int i)
{
    const QSize s = m_layout.bild[i].size();
    // The size is the cache key. The grey copy is derived from the coloured picture and is dropped
    // with it; it is made again only when the page is painted dimmed.
    if (m_bilder[i].size() != s) {
        m_bilder[i] = startBild(enumStartBild(i), s, false);
        m_bilderGrau[i] = QImage();
    }
    if (!m_grau)
        return m_bilder[i];
    if (m_bilderGrau[i].size() != s)
        m_bilderGrau[i] = startBildGrau(m_bilder[i]);
    return m_bilderGrau[i];
}

void TStartSeite::setMitLabel(bool b)
{
    m_mitLabel = b;
    faerbeCaptions();
}

void TStartSeite::faerbeCaptions()
{
    using C = enumStartCaption;
    // Grey; the edit and print tiles light grey while no label is current.
    for (int k = 0; k < kStartCaptions; ++k) {
        const C ck = C(k);
        const bool lk =
            ck == C::Bearbeiten1 || ck == C::Bearbeiten2 || ck == C::Drucken1 || ck == C::Drucken2;
        QPalette p = m_captions[k]->palette();
        p.setColor(QPalette::WindowText, lk && !m_mitLabel ? kCaptionHell : kCaptionGrau);
        m_captions[k]->setPalette(p);
    }
}

void TStartSeite::setGrau(bool b)
{
    if (m_grau == b)
        return;
    m_grau = b;
    // Paints at once instead of queuing an update, so the change is on the screen side before the
    // call returns.
    repaint();
}

void TStartSeite::resizeEvent(QResizeEvent *)
{
    AnpassungStartBildschirm();
}

bool TStartSeite::eventFilter(QObject *o, QEvent *e)
{
    // The window's first showing, before it paints: the layout at its final size.
    if (o == m_wartetAuf && e->type() == QEvent::Expose && m_wartetAuf->isExposed()) {
        // The filter goes before the layout runs, so later expose events do not trigger it again.
        // Returning false lets the window handle the event as usual.
        m_wartetAuf->removeEventFilter(this);
        m_wartetAuf = nullptr;
        AnpassungStartBildschirm();
        return false;
    }
    using C = enumStartCaption;
    auto *l = qobject_cast<QLabel *>(o);
    // An object that is not one of the captions yields kStartCaptions and is left to the base
    // class.
    const int i = l ? int(std::find(m_captions.begin(), m_captions.end(), l) - m_captions.begin())
                    : kStartCaptions;
    if (i >= kStartCaptions)
        return QWidget::eventFilter(o, e);
    const C c = C(i);
    const bool labelKachel =
        c == C::Bearbeiten1 || c == C::Bearbeiten2 || c == C::Drucken1 || c == C::Drucken2;
    switch (e->type()) {
    case QEvent::Enter:
        // The edit and print captions do not light up under the mouse while no label is current.
        if (!labelKachel || m_mitLabel) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, Qt::black);
            l->setPalette(p);
        }
        break;
    case QEvent::Leave:
        faerbeCaptions();
        break;
    case QEvent::MouseButtonPress:
        // Relies on the three Zusatz captions being the last in the enum. They act on the press,
        // the others on the release; the point sent lies 5 to the right of the mouse and 20 above
        // it.
        if (c >= C::Zusatz1) {
            emit zusatz(static_cast<QMouseEvent *>(e)->globalPosition().toPoint() + QPoint(5, -20));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (c == C::Erstellen1 || c == C::Erstellen2)
            emit erstellen();
        else if (c == C::Bearbeiten1 || c == C::Bearbeiten2)
            emit bearbeiten();
        else if (c == C::Drucken1 || c == C::Drucken2)
            emit drucken();
        // The release is consumed for the Zusatz captions too, which have already emitted on the
        // press.
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

int TStartSeite::bildBei(QPoint p) const
{
    for (int i = 0; i < kStartBilder; ++i)
        if (m_layout.bild[i].contains(p))
            return i;
    // No picture at this point; both mouse handlers then pass the event to the base class.
    return -1;
}

void TStartSeite::mousePressEvent(QMouseEvent *e)
{
    const int i = bildBei(e->position().toPoint());
    if (i == int(enumStartBild::Zusatz) && e->button() == Qt::LeftButton) {
        emit zusatz(e->globalPosition().toPoint() + QPoint(5, -20));
        return;
    }
    QWidget::mousePressEvent(e);
}

void TStartSeite::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    switch (bildBei(e->position().toPoint())) {
    case int(enumStartBild::Erstellen):
        emit erstellen();
        break;
    case int(enumStartBild::Bearbeiten):
        emit bearbeiten();
        break;
    case int(enumStartBild::Drucken):
        emit drucken();
        break;
    // Also reached for the Zusatz picture, whose signal went out on the press.
    default:
        QWidget::mouseReleaseEvent(e);
        break;
    }
}

void TStartSeite::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The background picture: the window's colour, washed to light grey while dimmed.
    QColor hg = palette().color(QPalette::Window);
    if (m_grau) {
        // One third window colour, two thirds 0xC0 (192): a window grey of 240 gives (240 + 384) /
        // 3 = 208.
        const int g = (qGray(hg.rgb()) + 2 * 0xC0) / 3;
        hg = QColor(g, g, g);
    }
    p.fillRect(rect(), hg);
    for (int i = 0; i < kStartBilder; ++i)
        p.drawImage(m_layout.bild[i].topLeft(), kachelBild(i));

    // The product logo and, upright along the right edge, the maker's logo.
    const QRect pl = m_layout.produktLogo;
    // At 2 pixels or less the logo is left out, as is the upright one below.
    if (pl.height() > 2) {
        QFont f(QStringLiteral("Arial"));
        f.setBold(true);
        f.setPixelSize(std::max(1, pl.height() * 3 / 5));
        p.setFont(f);
        p.setPen(m_grau ? kCaptionHell : kCaptionGrau);
        p.drawText(pl, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("QARDISTO"));
    }
    const QRect hl = m_layout.herstellerLogo;
    if (hl.width() > 2) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(std::max(1, hl.width() * 3 / 5));
        p.setFont(f);
        p.setPen(m_grau ? kCaptionHell : kCaptionGrau);
        p.save();
        // The origin moves to the middle of the lower edge before the turn, so that the x axis
        // then runs upwards. The text box therefore takes the logo's height as its width, and the
        // name reads from bottom to top.
        p.translate(hl.left() + hl.width() / 2, hl.bottom());
        p.rotate(-90);
        p.drawText(QRect(0, -hl.width() / 2, hl.height(), hl.width()), Qt::AlignCenter,
                   QStringLiteral("BRISKO"));
        p.restore();
    }
}
