/*
 * Paints a ruler beside the sheet and moves a red thread along it to show a position. Zeichne
 * takes the label's place and size from Blatt, lets Schritt choose the tick distance and
 * Beschriftung word the captions. The tick distances are kept until the zoom differs from
 * altaktzoomprozent; a change of resolution alone therefore needs Reset. Without Blatt no ticks
 * appear, and without BlattWidget the thread takes its position as the ruler's own coordinates.
 */
#include "label/designer/QvLineal.h"

#include "ui/qvForm.h"
#include "label/designer/DesignerIntern.h"
#include "label/druck/Length.h"
#include "label/elements/QvBlatt.h"

#include <QPainter>
#include <cmath>

namespace qdlabel {

namespace {

bool ganzzahlig(double s, int32_t von, int32_t bis, double faktor)
{
    // The comparison is exact. A sum of ticks that misses 1 by a rounding error fails here and
    // goes through the six-decimal path of Beschriftung, which gives the same text.
    for (int32_t i = von; i <= bis; ++i)
        if (s == i / faktor)
            return true;
    return false;
}

} // namespace

TQvLineal::TQvLineal(QWidget *parent, bool vertikal) : QWidget(parent), vertikal_(vertikal)
{
    // paintEvent fills the whole rectangle itself, so Qt need not clear it first, which avoids
    // flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void TQvLineal::Schritt(double ppi, double zoomprozent, double &e, double &einm)
{
    e = 0.001;
    einm = 0;
    // Written as negations so that NaN is caught too; with such values the loop below would not
    // end.
    if (!(ppi > 0) || !(zoomprozent > 0))
        return;
    // Finds the smallest power of ten, from 0.01 mm up, whose ticks are at least 3 pixels apart.
    // At 96 ppi and 100 percent 0.1 mm is about 0.38 pixels and 1 mm about 3.8, so e becomes 1.
    while (einm < 3) {
        e *= 10;
        einm = Length::fromMm(e).toZoomedPixelsExact(ppi, zoomprozent);
    }
}

QString TQvLineal::Beschriftung(double s)
{
    if (ganzzahlig(s, 1, 19, 1))
        return QString::number(int32_t(s));
    if (ganzzahlig(s, 0, 9, 10))
        return QString::number(s, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
    QString t = QString::number(s, 'f', 6).replace(QLatin1Char('.'), QLatin1Char(','));
    // For numbers below a million this puts the comma at index 6 and the units digit at index 5.
    t = t.rightJustified(13, QLatin1Char(' '));
    // Stops before index 5, so the zero in "0,25" survives.
    for (int32_t i = 0; i < 5 && i < t.size(); ++i) {
        if (t[i] != QLatin1Char(' ') && t[i] != QLatin1Char('0'))
            break;
        t[i] = QLatin1Char(' ');
    }
    // Stops at the comma, so the zeros of 30 or 100 are kept: "30,000000" becomes "30," and loses
    // its comma below.
    for (int32_t i = t.size() - 1; i >= 6; --i) {
        if (t[i] != QLatin1Char(' ') && t[i] != QLatin1Char('0'))
            break;
        t[i] = QLatin1Char(' ');
    }
    t = t.trimmed();
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    return t;
}

void TQvLineal::SetVis(bool v, bool Fadenkreuz)
{
    setVisible(v);
    // An existing thread follows Fadenkreuz alone, since a hidden ruler hides its child anyway. A
    // missing one is created when both are wanted.
    if (Faden)
        Faden->setVisible(Fadenkreuz);
    else if (v && Fadenkreuz)
        UpdateFaden(0, 0);
}

void TQvLineal::UpdateFaden(int32_t x, int32_t y)
{
    if (!Faden) {
        Faden = new QWidget(this);
        Faden->setObjectName(QStringLiteral("Faden"));
        Faden->setAutoFillBackground(true);
        QPalette pal = Faden->palette();
        pal.setColor(QPalette::Window, Qt::red);
        Faden->setPalette(pal);
        if (vertikal_)
            Faden->setGeometry(5, 0, std::max(1, width() - 5), 2);
        else
            Faden->setGeometry(0, 5, 2, std::max(1, height() - 5));
        // A child added to a ruler already on screen stays hidden until it is shown.
        Faden->show();
    }
    const QPoint quelle = vertikal_ ? QPoint(0, y) : QPoint(x, 0);
    // The pointer's place belongs to another widget, so it is converted by way of screen
    // coordinates.
    const QPoint p = BlattWidget ? mapFromGlobal(BlattWidget->mapToGlobal(quelle)) : quelle;
    if (vertikal_)
        Faden->setGeometry(5, p.y(), std::max(1, width() - 5), 2);
    else
        Faden->setGeometry(p.x(), 5, 2, std::max(1, height() - 5));
}

void TQvLineal::Reset()
{
    // Zeichne returns early at zoom 0, so 0 never matches a zoom in use and the next painting
    // derives the steps again.
    altaktzoomprozent = 0;
    update();
}

void TQvLineal::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(Qt::black);
    p.drawRect(0, 0, width() - 1, height() - 1);
    double f = 1;
    QFont alt = p.font();
    if (auto *form = qobject_cast<TqvForm *>(window())) {
        // A font sized in pixels reports -1 points; 8 stands in for it.
        const int32_t g =
            form->Wert2ScreenX(alt.pointSize() > 0 ? alt.pointSize() : 8, true, eFontFaktorUndef);
        if (g > 0) {
            QFont neu = alt;
            neu.setPointSize(g);
            p.setFont(neu);
        }
        // Scaling 100 yields the factor for lengths: a result of 150 makes f 1.5.
        const int32_t h = form->Wert2ScreenX(100, true, eFontFaktorUndef);
        if (h > 0)
            f = h / 100.0;
    }
    Zeichne(p, width(), height(), f);
    p.setFont(alt);
}

void TQvLineal::Zeichne(QPainter &p, int32_t w, int32_t h, double f)
{
    if (!Blatt || !Blatt->HatLabelBlatt || Blatt->aktzoomprozent == 0)
        return;
    const double zoom = Blatt->aktzoomprozent;
    if (zoom != altaktzoomprozent) {
        altaktzoomprozent = zoom;
        Schritt(Blatt->PixelsPerInchx(), zoom, ex, einmx);
        Schritt(Blatt->PixelsPerInchy(), zoom, ey, einmy);
    }
    const int32_t stift = std::max(1, roundHalfEven(f));
    QPen pen(Qt::black);
    pen.setWidth(stift);
    p.setPen(pen);
    const TQvEtik &o = Blatt->LabelBlatt;
    const QFontMetrics fm = p.fontMetrics();
    auto laenge = [&](int32_t k, double einm, bool &ohne) {
        ohne = false;
        if (k % 10 == 0)
            return 8 * f;
        if (k % 5 == 0)
            return 7 * f;
        // Small ticks are dropped when two pen widths exceed their distance: a pen of 2 at 3.8
        // pixels leaves just the fifth and tenth ticks.
        ohne = 2 * stift > einm;
        return 5 * f;
    };
    if (vertikal_) {
        const int32_t y0 = o.Top;
        p.drawLine(w - roundHalfEven(18 * f), y0, w, y0);
        double s = 0;
        int32_t ende = 0;
        bool erste = true;
        for (int32_t k = 1; !(s > o.Heightmm.mm()); ++k) {
            s += ey;
            // Derived from k and not by adding rounded steps, so a tick is at most about half a
            // pixel off.
            const int32_t y = y0 + roundHalfEven(k * einmy);
            if (y > h)
                break;
            bool ohne = false;
            const double len = laenge(k, einmy, ohne);
            if (k % 10 == 0) {
                const QString t = Beschriftung(s);
                const int32_t th = fm.height();
                // A caption counts as th high and must begin below the end of the last one. With
                // th 16, a caption at 40 ends at 48, so the next needs y above 56.
                if (erste ? y > th : ende + th / 2 < y - th / 2) {
                    // The left ruler's captions run upwards, centred on their tick.
                    p.save();
                    p.translate(1 + fm.ascent(), y);
                    p.rotate(-90);
                    p.drawText(-fm.horizontalAdvance(t) / 2, 0, t);
                    p.restore();
                    ende = y + th / 2;
                    erste = false;
                }
            }
            if (!ohne)
                p.drawLine(w - roundHalfEven(len), y, w, y);
        }
    } else {
        const int32_t x0 = o.Left;
        if (x0 >= 0)
            p.drawLine(x0, h - roundHalfEven(18 * f), x0, h);
        double s = 0;
        int32_t ende = 0;
        for (int32_t k = 1; !(s > o.Widthmm.mm()); ++k) {
            s += ex;
            const int32_t x = x0 + roundHalfEven(k * einmx);
            // Keeps a stretch as long as the ruler is high free at the right end.
            if (x + h > w)
                break;
            // With the label scrolled off to the left, later ticks can still be visible, so the
            // loop goes on; s has already been advanced.
            if (x < 0)
                continue;
            bool ohne = false;
            const double len = laenge(k, einmx, ohne);
            if (k % 10 == 0) {
                const QString t = Beschriftung(s);
                const int32_t tw = fm.horizontalAdvance(t);
                // Leaves at least half a caption's width between captions. With tw 20, a tick at 8
                // gets none, one at 38 does and ends at 48, and the next needs x above 68.
                if (ende + tw / 2 < x - tw / 2) {
                    p.drawText(x - tw / 2, fm.ascent(), t);
                    ende = x + tw / 2;
                }
            }
            if (!ohne)
                p.drawLine(x, h - roundHalfEven(len), x, h);
        }
    }
}

} // namespace qdlabel
