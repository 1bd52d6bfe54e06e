/*
 * Shows the progress of a long operation in a small window with a text line, a bar, an optional
 * cancel button and an optional speed curve. A controller keeps the settings, builds the window in
 * Execute and passes later progress calls on to it. The window turns the time and distance between
 * two calls into a rate, adds it as a point to a polygon and redraws the curve from that polygon.
 * Cancelling is cooperative: the button only sets a flag, which the working code gets back from
 * its next progress call and has to act on itself.
 */
#include "ui/FortschrittWin.h"

#include "base/BaseHooks.h"
#include "base/EingabenMerker.h"
#include "base/Sprache.h"
#include "platform/codepage.h"
#include "ui/TitelBand.h"
#include "ui/qvBitBtn.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>
#include <cmath>

namespace {

// The function-local static is built on first use and shared by all windows of this class. While
// it holds no function, jetzt() falls back to the system time.
TFortschrittWinForm::Uhr &uhr()
{
    static TFortschrittWinForm::Uhr u;
    return u;
}

QTime jetzt()
{
    return uhr() ? uhr()() : QTime::currentTime();
}

QTime zeit(uint16_t h, uint16_t m, uint16_t s, uint16_t u)
{
    return QTime(h, m, s, u);
}

// Milliseconds from a to b across midnight, held at 65535 for longer pauses.
int32_t diffTimeMS(const QTime &a, const QTime &b)
{
    // Only times of day are compared, so a negative difference is taken as one midnight passed:
    // from 23:59:59.900 to 00:00:00.100 gives -86399800, plus 86400000 makes 200 ms.
    constexpr int tag = 24 * 60 * 60 * 1000;
    int d = b.msecsSinceStartOfDay() - a.msecsSinceStartOfDay();
    if (d < 0)
        d += tag;
    return std::min(d, 65535);
}

} // namespace

// Replaces the time source for every progress window at once; passing an empty function returns to
// the system time.
void TFortschrittWinForm::setUhr(Uhr u)
{
    uhr() = std::move(u);
}

TFortschrittWinForm::TFortschrittWinForm(QWidget *aowner)
    : TqvForm(aowner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FortschrittWinForm"));
    setWindowTitle(QStringLiteral("Fortschritt"));
    // The user cannot close the window: it ends with the operation that shows it.
    setProperty(qdbase::kEscapeBleibt, true);
    Scaled = oWinskal().Skal10(this, false);
    auto u = [this](int32_t v) { return Wert2ScreenX(v, false, eFontFaktorUndef); };
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    lfortschritt = new QLabel(this);
    lfortschritt->setObjectName(QStringLiteral("lfortschritt"));
    // The bar first spans the full width and runs beneath the button, which starts at 304.
    // DatenInForm shortens it once it is known whether the button is shown.
    lfortschritt->setGeometry(u(8), u(8), u(369), u(18));
    fortschritt = new QProgressBar(this);
    fortschritt->setObjectName(QStringLiteral("fortschritt"));
    fortschritt->setGeometry(u(8), u(32), u(369), u(16));
    fortschritt->setTextVisible(false);
    fortschritt->setRange(0, 100);
    fortschritt->setValue(0);
    Button1 = new TqvBitBtn(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("Abbrechen"));
    Button1->setGeometry(u(304), u(28), u(75), u(25));
    // The click neither closes the window nor stops anything. The flag stays set, so each later
    // UpdateAnzeige reports the cancellation again.
    connect(Button1, &QPushButton::clicked, this, [this] { Abbruchverlangt = true; });
    Image1 = new qdui::TBildBox(this);
    Image1->Stretch = false;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(u(8), u(64), u(297), u(73));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(u(312), u(72), u(65), u(57));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFixedSize(u(385), u(193));
    // Centring uses rect(), so the fixed size has to be set before this.
    if (const QScreen *sc = screen())
        move(sc->availableGeometry().center() - rect().center());

    imgx = 1;
    // Zero stands for "no start height yet"; the first graph update replaces it with half the
    // image height.
    imgy = 0;
    startpunkte();
}

void TFortschrittWinForm::Init(QWidget *, TFortschrittWinCtrl *ctrl)
{
    Ctrl = ctrl;
}

// Resets the polygon to its three base points: the lower right corner, the lower left corner and
// the start of the curve at height imgy. The order matters, because UpdateAnzeige moves the first
// point along with the progress and treats everything from index 2 on as curve.
void TFortschrittWinForm::startpunkte()
{
    const double w = Image1->width(), h = Image1->height();
    punkte32 = {QPointF(w - 2, h - 2), QPointF(1, h - 2), QPointF(1, imgy)};
}

void TFortschrittWinForm::DatenInForm(const TFortschrittWinRec &rec)
{
    if (!rec.caption_text.isEmpty())
        setWindowTitle(rec.caption_text);
    lfortschritt->setText(rec.lFortschritt_caption);
    lfortschritt->setVisible(true);
    lfortschritt->repaint();

    // A maximum of 0 together with the minimum of 0 makes QProgressBar show its busy state;
    // negative values are brought to that same case.
    fortschritt->setMaximum(std::max(rec.Fortschritt_max, 0));
    fortschritt->setValue(0);

    Button1->setVisible(rec.MitAbbruch);
    // The bar ends 8 units before the button: unscaled, 304 - 8 - 8 leaves a width of 288.
    if (rec.MitAbbruch)
        fortschritt->resize(Button1->x() - fortschritt->x() -
                                Wert2ScreenX(8, false, eFontFaktorUndef),
                            fortschritt->height());

    // The image takes its width from the bar, so this must follow the resize above, and the start
    // points below must follow this.
    Image1->setGeometry(fortschritt->x(), Image1->y(), fortschritt->width(), Image1->height());
    mitgrafik = rec.MitGrafik;
    if (mitgrafik) {
        QImage leer(Image1->size(), QImage::Format_RGB32);
        leer.fill(Qt::white);
        Image1->setBild(leer);
        startpunkte();
    } else {
        // The window shrinks by the image height, unscaled from 193 to 120. Each call would
        // subtract it again, so this method is meant to run once per window, as Execute does.
        setFixedSize(width(), height() - Image1->height());
        Image1->hide();
        Label1->hide();
    }
}

void TFortschrittWinForm::zeichneRahmen(QPainter &p) const
{
    const int w = p.device()->width(), h = p.device()->height();
    p.setPen(QColor(192, 192, 192));
    p.drawLine(0, 0, 0, h - 1);
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(w - 1, 0, w - 1, h - 1);
}

// Redraws the whole picture from punkte32 instead of adding to the old one, because a change of
// scale also moves earlier points.
void TFortschrittWinForm::zeichneGrafik()
{
    const int w = Image1->width(), h = Image1->height();
    QImage bild(w, h, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        // The inner block ends the painter before the image is handed to Image1.
        QPainter p(&bild);
        zeichneRahmen(p);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath pfad;
        pfad.setFillRule(Qt::WindingFill);
        pfad.moveTo(punkte32.front());
        for (size_t i = 1; i < punkte32.size(); ++i)
            pfad.lineTo(punkte32[i]);
        // fillPath closes the outline by itself, from the newest curve point back to the lower
        // right corner. The blue polyline stays open there, and the grey vertical line marks that
        // edge.
        p.fillPath(pfad, QColor(189, 213, 221));
        p.setPen(QPen(Qt::blue, 1));
        QPolygonF linie(punkte32.begin(), punkte32.end());
        p.drawPolyline(linie);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(128, 128, 128));
        p.drawLine(imgx, 10, imgx, h - 2);
    }
    Image1->setBild(bild);
}

void TFortschrittWinForm::UpdateAnzeige(const QByteArray &zeile, int32_t Progresspos,
                                        int32_t Progressmax, bool &Abbruch)
{
    const QString text = qdplatform::ansiToUnicode(zeile);
    if (!text.isEmpty() && text != lfortschritt->text()) {
        lfortschritt->setText(text);
        lfortschritt->repaint();
    }
    // Position 0 leaves the bar as it is, but restarts the curve below.
    if (Progresspos > 0) {
        if (Progressmax > 0 && Progressmax != fortschritt->maximum())
            fortschritt->setMaximum(Progressmax);
        fortschritt->setValue(std::min(Progresspos, fortschritt->maximum()));
        fortschritt->repaint();
    }

    if (mitgrafik) {
        const QTime nun = jetzt();
        const int w = Image1->width(), h = Image1->height();
        // Four zero fields are read as "no update so far" and lead into the restart branch.
        const bool keineZeit =
            lastaktzeith == 0 && lastaktzeitm == 0 && lastaktzeits == 0 && lastaktzeitu == 0;
        auto merke = [&nun](uint16_t &hh, uint16_t &mm, uint16_t &ss, uint16_t &uu) {
            hh = uint16_t(nun.hour());
            mm = uint16_t(nun.minute());
            ss = uint16_t(nun.second());
            uu = uint16_t(nun.msec());
        };
        if (keineZeit || Progresspos == 0) {
            merke(startzeith, startzeitm, startzeits, startzeitu);
            merke(lastaktzeith, lastaktzeitm, lastaktzeits, lastaktzeitu);
            merke(lastaktzeit2h, lastaktzeit2m, lastaktzeit2s, lastaktzeit2u);
            lastprogresspos = 0;
            // Applies to the first start only. Plotted points have an imgy of at least 1, so a
            // later restart begins at the height last reached.
            if (imgy == 0)
                imgy = h / 2;
            imgx = 1;
            startpunkte();
            QImage bild(w, h, QImage::Format_RGB32);
            bild.fill(Qt::white);
            {
                QPainter p(&bild);
                zeichneRahmen(p);
            }
            Image1->setBild(bild);
        } else {
            const QTime letzte = zeit(lastaktzeith, lastaktzeitm, lastaktzeits, lastaktzeitu);
            const QTime letzte2 = zeit(lastaktzeit2h, lastaktzeit2m, lastaktzeit2s, lastaktzeit2u);
            const QTime start = zeit(startzeith, startzeitm, startzeits, startzeitu);
            const int32_t t1 = diffTimeMS(letzte, nun);
            const int32_t t2 = diffTimeMS(letzte2, nun);
            const int32_t maximum = fortschritt->maximum();
            // The minimum gap keeps the divisor t1 above zero and avoids rates from very short
            // intervals. A skipped call leaves the last time and position alone, so the next point
            // covers the whole stretch.
            if (t1 > 10 && maximum > 0) {
                // Maps the position to the image width: with w = 302, position 25 of 100 gives 300
                // * 25 / 100 = 75. A new point needs more than one pixel of advance, except while
                // the curve is still at its left edge.
                const double zielx = double(w - 2) * Progresspos / maximum;
                if (zielx > imgx + 1 || imgx <= 1) {
                    imgx = int32_t(std::nearbyint(zielx));
                    const double rate = double(Progresspos - lastprogresspos) / t1;
                    // Equal times mean the first measurement since a restart, so its rate replaces
                    // the scale of the previous run.
                    if (letzte == start)
                        skaly = rate;
                    // A higher rate than any before becomes the new scale: the curve so far
                    // shrinks towards the bottom line, which stays where it is.
                    if (rate > skaly && skaly > 0) {
                        // With h = 80 and a rate rising from 2 to 4, the factor is 0.5 and a point
                        // at y = 40 moves to 80 - 40 * 0.5 = 60. Indices 0 and 1 are the base
                        // corners and are left out.
                        const double faktor = skaly / rate;
                        for (size_t i = 2; i < punkte32.size(); ++i)
                            punkte32[i].setY(h - (h - punkte32[i].y()) * faktor);
                        skaly = rate;
                    } else if (rate > skaly) {
                        skaly = rate;
                    }
                    // Avoids dividing by zero below when no progress was measured.
                    if (skaly == 0)
                        skaly = 1;
                    // The highest rate so far reaches half the image height: with h = 80 it gives
                    // 40, half that rate gives 20. The clamp keeps the point inside the image even
                    // for a rate of zero or less.
                    const int32_t hoehe =
                        std::clamp(int32_t(std::nearbyint(rate / skaly * h * 0.5)), 1, h - 1);
                    imgy = h - hoehe;
                    punkte32.emplace_back(imgx, imgy);
                    // The right base corner follows the newest point, so the filled area ends
                    // straight below it.
                    punkte32.front() = QPointF(imgx, h - 1);
                    zeichneGrafik();
                    if (t2 > 400) {
                        // Units per second since the last plotted point: 30 units in 200 ms give
                        // 150. This needs the old lastprogresspos, which is overwritten only
                        // afterwards.
                        const double proSek = double(Progresspos - lastprogresspos) * 1000.0 / t1;
                        const QString rateText =
                            QString::number(int64_t(std::nearbyint(proSek))) +
                            QStringLiteral(" ") + Sprachtext(QStringLiteral("QSOs pro sec"));
                        if (rateText != Label1->text()) {
                            Label1->setText(rateText);
                            Label1->repaint();
                            // The 400 ms wait restarts only when the text has changed; an
                            // unchanged rate is checked again at the next point.
                            merke(lastaktzeit2h, lastaktzeit2m, lastaktzeit2s, lastaktzeit2u);
                        }
                    }
                    merke(lastaktzeith, lastaktzeitm, lastaktzeits, lastaktzeitu);
                    lastprogresspos = Progresspos;
                }
            }
        }
    }
    update();
    Abbruch = Abbruchverlangt;
}

void TFortschrittWinForm::closeEvent(QCloseEvent *e)
{
    // Closed by other means than its controller: the window frees itself.
    if (!istModal())
        deleteLater();
    TqvForm::closeEvent(e);
}

// ---------------------------------------------------------------- controller

std::unique_ptr<TFortschrittWinCtrl> TFortschrittWinCtrl::Init(QWidget *aowner,
                                                               const QString &Caption,
                                                               const QString &Zeile,
                                                               int32_t Progressmax,
                                                               bool MitAbbruch, bool modal,
                                                               bool mitgrafik)
{
    auto c = std::make_unique<TFortschrittWinCtrl>();
    c->aowner = aowner;
    c->caption = Caption;
    c->Zeile = Zeile;
    c->progressmax = Progressmax;
    c->MitAbbruch = MitAbbruch;
    c->modal = modal;
    c->MitGrafik = mitgrafik;
    return c;
}

// Takes the window down with the controller, so the controller has to live as long as the display
// is needed.
TFortschrittWinCtrl::~TFortschrittWinCtrl()
{
    delete FortschrittWinForm.data();
}

bool TFortschrittWinCtrl::Execute()
{
    auto *form = new TFortschrittWinForm(aowner);
    FortschrittWinForm = form;
    form->Init(aowner, this);
    TFortschrittWinRec rec;
    rec.caption_text = caption;
    rec.lFortschritt_caption = Zeile;
    rec.Fortschritt_max = progressmax;
    rec.MitAbbruch = MitAbbruch;
    rec.MitGrafik = MitGrafik;
    form->DatenInForm(rec);
    if (modal) {
        form->ShowTransparentModal(nullptr);
    } else {
        form->show();
        form->raise();
    }
    return true;
}

// Without a window only a new maximum is stored, which a later Execute then uses, and Abbruch
// keeps the caller's value. The caller should therefore initialise it to false.
void TFortschrittWinCtrl::UpdateAnzeige(const QString &zeile, int32_t Progresspos, bool &Abbruch,
                                        int32_t Neuprogressmax)
{
    if (Neuprogressmax > 0)
        progressmax = Neuprogressmax;
    if (!FortschrittWinForm)
        return;
    FortschrittWinForm->UpdateAnzeige(qdplatform::unicodeToAnsi(zeile), Progresspos, progressmax,
                                      Abbruch);
    // Lets a click on the cancel button through while the work occupies this thread. Abbruch was
    // already filled in above, so a click handled here is reported by the next call. Other pending
    // events run here too, so callers must expect their handlers to be entered during this call.
    if (FortschrittWinForm && FortschrittWinForm->Button1->isVisibleTo(FortschrittWinForm))
        QCoreApplication::processEvents();
}

void TFortschrittWinCtrl::Bringtofront()
{
    if (FortschrittWinForm) {
        FortschrittWinForm->raise();
        FortschrittWinForm->activateWindow();
    }
}
