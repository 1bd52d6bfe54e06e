/*
 * Puts a sheet into a Qt widget and passes mouse, resize and scroll events on to it. The sheet
 * holds the state: the widget keeps a reference and its two scroll bars, whose range and value are
 * derived anew from the place of the sheet's underlay. Mouse and scroll handlers let the sheet act
 * first and then ask for a repaint, which hands the painter to the sheet.
 */
#include "label/designer/QvBlattAnsicht.h"

#include "label/elements/QvBlatt.h"
#include "label/elements/QvEcke.h"
#include "label/elements/QvHilfsLinie.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>
#include <utility>

namespace qdlabel {

namespace {

Qt::CursorShape zeiger(TGriffCursor c)
{
    switch (c) {
    case TGriffCursor::GroesseNWSO:
        return Qt::SizeFDiagCursor;
    case TGriffCursor::GroesseNOSW:
        return Qt::SizeBDiagCursor;
    case TGriffCursor::GroesseNS:
        return Qt::SizeVerCursor;
    case TGriffCursor::GroesseWO:
        return Qt::SizeHorCursor;
    case TGriffCursor::Kreuz:
        return Qt::CrossCursor;
    default:
        return Qt::ArrowCursor;
    }
}

class BlattAnsicht final : public QWidget
{
public:
    BlattAnsicht(TQvBlatt &blatt, QWidget *parent) : QWidget(parent), blatt_(blatt)
    {
        setObjectName(QStringLiteral("Blatt"));
        // Without tracking, moves would arrive only while a button is held, and the cursor could
        // not change on hovering.
        setMouseTracking(true);
        horz_ = new QScrollBar(Qt::Horizontal, this);
        horz_->setObjectName(QStringLiteral("BHorzScrollBar"));
        vert_ = new QScrollBar(Qt::Vertical, this);
        vert_->setObjectName(QStringLiteral("BVertScrollBar"));
        for (QScrollBar *s : {horz_, vert_}) {
            s->setSingleStep(1);
            s->setPageStep(1);
            // actionTriggered comes before the bar takes over its new value, so scrolle can still
            // replace the position.
            connect(s, &QAbstractSlider::actionTriggered, this,
                    [this, s](int aktion) { scrolle(s, aktion); });
        }
        lege();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        blatt_.Paint(p);
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        const QPoint p = e->position().toPoint();
        // Presses of other buttons are passed on too, told apart by the flag; releases are
        // forwarded for the left button alone.
        blatt_.MausDruck(p.x(), p.y(), e->button() == Qt::LeftButton);
        update();
    }

    void mouseMoveEvent(QMouseEvent *e) override
    {
        const QPoint p = e->position().toPoint();
        blatt_.MausBewegung(p.x(), p.y(), innen(p));
        // During a drag the cursor stays as it was, even when the pointer runs off the grip.
        if (!blatt_.ZiehtGerade())
            setCursor(cursorBei(p));
        update();
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        const QPoint p = e->position().toPoint();
        blatt_.MausLos(p.x(), p.y(), innen(p));
        update();
    }

    void resizeEvent(QResizeEvent *) override
    {
        // lege has to run first: it writes the new client size into the sheet before the sheet
        // handles the resize.
        lege();
        blatt_.BlattOnResize();
    }

private:
    // The scroll bars along the bottom and the right edge.
    void lege()
    {
        // The client area is what the bars leave free. A widget of 800 by 600 with bars 16 thick
        // gives 784 by 584, and both bars stop short of the shared corner.
        const int h = horz_->sizeHint().height(), w = vert_->sizeHint().width();
        blatt_.ClientWidth = width() - w;
        blatt_.ClientHeight = height() - h;
        horz_->setGeometry(0, height() - h, width() - w, h);
        vert_->setGeometry(width() - w, 0, w, height() - h);
        bereiche();
    }

    // A point on the sheet proper, not outside the widget or on a scroll bar.
    bool innen(const QPoint &p) const
    {
        return rect().contains(p) && !horz_->geometry().contains(p) &&
               !vert_->geometry().contains(p);
    }

    // A grip's cursor, else that of a guide line under the pointer.
    Qt::CursorShape cursorBei(const QPoint &p) const
    {
        if (const TQvGriff *g = blatt_.GriffBei(p.x(), p.y()))
            return zeiger(g->Cursor());
        const TQvElementListe &liste = blatt_.Elemente;
        // Searched from the end, so where guide lines overlap the later one in the list decides.
        for (int32_t i = liste.Count() - 1; i >= 0; --i) {
            const auto *h = dynamic_cast<const TQvHilfsLinie *>(liste.At(i));
            if (h && h->Visible && QRect(h->Left(), h->Top(), h->Width(), h->Height()).contains(p))
                return h->Cursor;
        }
        return Qt::ArrowCursor;
    }

    void bereiche()
    {
        const TQvPuli &u = blatt_.Blattuntergrund;
        // The range is widened to include the present offset, since setValue would otherwise clamp
        // it. With Left -50 and Width 1000 it is 0 to 1000 with value 50; with Left 30 it is -30
        // to 1000 with value -30.
        horz_->setRange(std::min(0, -u.Left), std::max(u.Width, -u.Left));
        vert_->setRange(std::min(0, -u.Top), std::max(u.Height, -u.Top));
        horz_->setValue(-u.Left);
        vert_->setValue(-u.Top);
    }

    void scrolle(QScrollBar *s, int aktion)
    {
        static const std::pair<int, TScrollCode> kCodes[] = {
            {QAbstractSlider::SliderSingleStepAdd, TScrollCode::scLineDown},
            {QAbstractSlider::SliderSingleStepSub, TScrollCode::scLineUp},
            {QAbstractSlider::SliderPageStepAdd, TScrollCode::scPageDown},
            {QAbstractSlider::SliderPageStepSub, TScrollCode::scPageUp},
            {QAbstractSlider::SliderMove, TScrollCode::scTrack}};
        // Actions missing from the table, such as a jump to the minimum or maximum, are passed on
        // as scEndScroll.
        TScrollCode code = TScrollCode::scEndScroll;
        for (const auto &[a, c] : kCodes)
            if (a == aktion)
                code = c;
        // The slider position already includes the step, while value() is still the old one.
        int32_t pos = s->sliderPosition();
        if (s == horz_)
            blatt_.HorzScrollOnScroll(code, pos);
        else
            blatt_.VertScrollOnScroll(code, pos);
        // Keeps the moved bar from announcing the values set here, which merely mirror the sheet.
        const QSignalBlocker sperre(s);
        bereiche();
        // bereiche has just moved the slider to the underlay's offset. Qt takes the slider
        // position as the new value once this handler returns, so pos has to be put back last.
        s->setSliderPosition(pos);
        update();
    }

    TQvBlatt &blatt_;
    QScrollBar *horz_ = nullptr;
    QScrollBar *vert_ = nullptr;
};

} // namespace

std::unique_ptr<QWidget> ErzeugeBlattAnsicht(TQvBlatt &blatt, QWidget *parent)
{
    // A given parent owns the widget as well. The returned pointer must be destroyed or released
    // before the parent goes, or the widget would be deleted twice.
    return std::make_unique<BlattAnsicht>(blatt, parent);
}

} // namespace qdlabel
