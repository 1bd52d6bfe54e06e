/*
 * Shows a print run one page picture at a time, drawn by a page renderer, with paging and zoom.
 * Page count, current page and zoom sit in nav_; the handlers change it and call zeige(), which
 * redraws picture, page list and buttons from it. Zooming at a point goes through zoomeAuf(),
 * which corrects the scroll bars after that redraw. The first fit waits for showEvent(), when the
 * viewport has its laid-out size.
 */
#include "print/LabelDruckvorschauForm.h"

#include "label/formats/SeitenRenderer.h"
#include "label/druck/Length.h"

#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace qdprint {

namespace {
// Largest zoom the page picture is drawn at, in per cent.
constexpr double kMaxZoom = 400;
// Being above zero, this limit also keeps the zoom usable as a divisor in zoomeAuf().
constexpr double kMinZoom = 10;
// Space around the page inside the window, in pixels.
constexpr int kRand = 8;
} // namespace

// Keeps only a reference to r, which must outlive the window. A run without pages starts at page
// 0, and zeige() then draws no picture.
TLabelDruckvorschauFormVx4::TLabelDruckvorschauFormVx4(QWidget *aowner, TSeitenRenderer &r)
    : TqvForm(aowner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint),
      r_(r), nav_{r.seitenAnzahl(), r.seitenAnzahl() > 0 ? 1 : 0}
{
    setObjectName(QStringLiteral("LabelDruckvorschauFormVx4"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    auto *lay = new QVBoxLayout(this);
    auto *kopf = new QLabel(QStringLiteral("<b>Druckvorschau</b><br>Voransicht von Karten oder "
                                           "Etiketten"),
                            this);
    lay->addWidget(kopf);
    auto *leiste = new QHBoxLayout;
    const auto knopf = [this, leiste](QPushButton *&b, const char *name, const QString &text,
                                      const QString &hinweis,
                                      void (TLabelDruckvorschauFormVx4::*klick)()) {
        b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hinweis);
        leiste->addWidget(b);
        connect(b, &QPushButton::clicked, this, klick);
    };
    knopf(btnZoomPlus, "btnZoomPlus", QStringLiteral("+"),
          QStringLiteral("Ansicht vergrößern - klicken Sie auf den zu vergrößernden Bereich"),
          &TLabelDruckvorschauFormVx4::btnZoomPlusClick);
    knopf(btnZoomMinus, "btnZoomMinus", QStringLiteral("-"),
          QStringLiteral("Ansicht verkleinern - klicken Sie auf den zu verkleinernden Bereich"),
          &TLabelDruckvorschauFormVx4::btnZoomMinusClick);
    knopf(ToolButton3, "ToolButton3", QStringLiteral("1:1"),
          QStringLiteral("Ansicht so groß wie der Ausdruck"),
          &TLabelDruckvorschauFormVx4::ToolButton3Click);
    knopf(ToolButton4, "ToolButton4", QStringLiteral("<->"),
          QStringLiteral("auf Fensterbreite einpassen"),
          &TLabelDruckvorschauFormVx4::ToolButton4Click);
    // Not offered to the user, but showEvent() calls its handler for the first fit.
    ToolButton4->hide();
    knopf(btnVSeite, "btnVSeite", QStringLiteral("<"), QStringLiteral("Ansicht der vorigen Seite"),
          &TLabelDruckvorschauFormVx4::btnVSeiteClick);
    knopf(btnNSeite, "btnNSeite", QStringLiteral(">"), QStringLiteral("Ansicht der nächsten Seite"),
          &TLabelDruckvorschauFormVx4::btnNSeiteClick);
    laktseite = new QLabel(this);
    laktseite->setObjectName(QStringLiteral("laktseite"));
    leiste->addWidget(laktseite);
    leiste->addStretch();
    lay->addLayout(leiste);

    auto *mitte = new QHBoxLayout;
    lbSeiten = new QListWidget(this);
    lbSeiten->setObjectName(QStringLiteral("lbSeiten"));
    lbSeiten->setToolTip(QStringLiteral("Klicken Sie auf eine Seite, um sie anzuzeigen"));
    for (int32_t n = 1; n <= nav_.Seiten; ++n)
        lbSeiten->addItem(QStringLiteral("Seite %1").arg(n));
    lbSeiten->setFixedWidth(lbSeiten->fontMetrics().horizontalAdvance(
                                QStringLiteral("Seite %1").arg(std::max(nav_.Seiten, 10))) +
                            40);
    lbSeiten->setVisible(nav_.Seiten > 1);
    // A cleared selection gives row -1, so page 0, which SetSeite() ignores.
    connect(lbSeiten, &QListWidget::currentRowChanged, this,
            [this](int zeile) { SetSeite(zeile + 1); });
    mitte->addWidget(lbSeiten);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("Blatt"));
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    bild_ = new QLabel;
    bild_->setObjectName(QStringLiteral("Blattbild"));
    bild_->setToolTip(QStringLiteral("Klick: vergrößern, rechter Klick: verkleinern"));
    // A QLabel has no click signal, so eventFilter() catches its mouse presses.
    bild_->installEventFilter(this);
    scroll_->setWidget(bild_);
    mitte->addWidget(scroll_, 1);
    lay->addLayout(mitte, 1);
    resize(900, 700);
    zeige();
}

// Page size in pixels at zoom 100, with 96 pixels to the inch: a sheet 210 mm wide gives 210 /
// 25.4 * 96 = 793.7, rounded to 794.
QSize TLabelDruckvorschauFormVx4::seitePix100() const
{
    const TBlattGeometrie &g = r_.Geometrie();
    return {int(std::lround(qdlabel::Length::fromMm(g.BlattBreite).inches() * 96)),
            int(std::lround(qdlabel::Length::fromMm(g.BlattHoehe).inches() * 96))};
}

void TLabelDruckvorschauFormVx4::showEvent(QShowEvent *e)
{
    TqvForm::showEvent(e);
    if (eingepasst_)
        return;
    // The whole page is seen first.
    eingepasst_ = true;
    ToolButton4Click();
}

void TLabelDruckvorschauFormVx4::zeige()
{
    btnVSeite->setEnabled(nav_.VorigeAktiv());
    btnNSeite->setEnabled(nav_.NaechsteAktiv());
    laktseite->setText(nav_.Anzeige());
    if (nav_.AktSeite >= 1) {
        // Without the blocker, setting the row would call SetSeite() and so run zeige() a second
        // time.
        const QSignalBlocker sperre(lbSeiten);
        lbSeiten->setCurrentRow(nav_.AktSeite - 1);
        // The zoom sets the resolution: 150 gives 96 * 150 / 100 = 144, so the page is drawn anew
        // rather than stretched.
        bild_->setPixmap(QPixmap::fromImage(r_.SeitenBild(nav_.AktSeite, 96 * nav_.Zoom / 100, nullptr, true)));
    }
    // The scroll area leaves the label's size alone, so the label must take the new picture's size
    // for the scroll range to fit.
    bild_->adjustSize();
}

QImage TLabelDruckvorschauFormVx4::SeitenBild() const
{
    return bild_->pixmap().toImage();
}

void TLabelDruckvorschauFormVx4::SetSeite(int32_t n)
{
    if (n < 1 || n > nav_.Seiten)
        return;
    nav_.AktSeite = n;
    zeige();
}

void TLabelDruckvorschauFormVx4::btnVSeiteClick()
{
    setModalResult(0);
    nav_.Vorige();
    zeige();
}

void TLabelDruckvorschauFormVx4::btnNSeiteClick()
{
    setModalResult(0);
    nav_.Naechste();
    zeige();
}

// p is in picture pixels at the old zoom, so its window position has to be read before zeige() and
// the scroll bars set after it. From 100 to 125, a point at x = 400 seen at window x = 300 moves
// to 500 in the picture, and scrolling to 200 puts it back at 300. Near the picture's edges the
// scroll range can prevent an exact match.
void TLabelDruckvorschauFormVx4::zoomeAuf(double zoom, QPointF p)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    const double alt = nav_.Zoom;
    if (alt <= 0)
        return;
    // Where p lies in the window before the change.
    const QPoint imFenster = bild_->mapTo(scroll_->viewport(), p.toPoint());
    nav_.Zoom = zoom;
    zeige();
    const QPointF neu = p * (zoom / alt);
    scroll_->horizontalScrollBar()->setValue(int(std::lround(neu.x() - imFenster.x())));
    scroll_->verticalScrollBar()->setValue(int(std::lround(neu.y() - imFenster.y())));
}

void TLabelDruckvorschauFormVx4::ZoomAnPunkt(int was, QPoint p)
{
    // The step is worked out on a copy, because zoomeAuf() needs the old zoom still in nav_ to get
    // the ratio.
    TVorschauNavigation n = nav_;
    n.ZoomSchritt(was);
    zoomeAuf(n.Zoom, p);
}

void TLabelDruckvorschauFormVx4::btnZoomPlusClick()
{
    const QPoint mitte = scroll_->viewport()->rect().center();
    // The middle of the visible area stays in place. Plus and minus undo each other (100, 125,
    // 100) unless a limit cuts a step short.
    zoomeAuf(nav_.Zoom * 1.25, bild_->mapFrom(scroll_->viewport(), mitte));
}

void TLabelDruckvorschauFormVx4::btnZoomMinusClick()
{
    const QPoint mitte = scroll_->viewport()->rect().center();
    zoomeAuf(nav_.Zoom / 1.25, bild_->mapFrom(scroll_->viewport(), mitte));
}

void TLabelDruckvorschauFormVx4::ToolButton3Click()
{
    nav_.Zoom = 100;
    zeige();
}

void TLabelDruckvorschauFormVx4::ToolButton4Click()
{
    const QSize platz = scroll_->viewport()->size() - QSize(2 * kRand, 2 * kRand);
    // The fit is computed on a copy set to 100, matching the page size passed in; nav_ takes over
    // only the resulting zoom, held within the limits.
    TVorschauNavigation n = nav_;
    n.Zoom = 100;
    n.Einpassen(platz, seitePix100());
    nav_.Zoom = std::clamp(n.Zoom, kMinZoom, kMaxZoom);
    zeige();
}

bool TLabelDruckvorschauFormVx4::eventFilter(QObject *o, QEvent *e)
{
    if (o == bild_ && e->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton || m->button() == Qt::RightButton) {
            // The position is relative to the label and so already in picture pixels, as
            // ZoomAnPunkt() expects.
            ZoomAnPunkt(m->button() == Qt::LeftButton ? 3 : 4, m->position().toPoint());
            return true;
        }
    }
    return TqvForm::eventFilter(o, e);
}

void TLabelDruckvorschauFormVx4::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        close();
        return;
    }
    TqvForm::keyPressEvent(e);
}

} // namespace qdprint
