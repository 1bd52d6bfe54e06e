#include "shell/StartWin.h"

#include "base/EingabenMerker.h"
#include "platform/codepage.h"
#include "platform/windowmessages.h"
#include "base/ProgrammFkt.h"
#include "shell/ShellIntern.h"
#include "ui/LayoutBasis.h"
#include "ui/Winskal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <future>

using namespace qdshellintern;

TStartWinCtrl *oStartWinCtrl = nullptr;

namespace {

// Design size of the screen's client area.
constexpr int kBreite = 499, kHoehe = 300;
// The progress bar of an index rebuild runs to this value.
constexpr int kRebuildMax = 10000;
// How long the start waits at most for the screen to be mapped, in milliseconds.
constexpr int kAnzeigeWarten = 300;

} // namespace

void freeStartWinCtrl()
{
    delete std::exchange(oStartWinCtrl, nullptr);
}

// ---------------------------------------------------------------- form

// The title picture being drawn: its text is the start's first, and fonts and glyphs take
// longer than the rest of the screen, so it is drawn beside the start work.
struct TStartWinForm::TitelArbeit
{
    std::future<QImage> bild;
};

namespace {
// Hides the start screen as soon as a modal window of the program shows.
class TVorDialogWeg : public QObject
{
public:
    explicit TVorDialogWeg(QWidget *start) : QObject(start), start(start) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o != start && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (w->isWindow() && w->isModal() && start->isVisible())
                start->hide();
        }
        return false;
    }

private:
    QWidget *start;
};
} // namespace

TStartWinForm::TStartWinForm(QObject *, TStartWinCtrl *ctrl, QWidget *owner)
    // Above the main window from the start: setting the flag later would make the window
    // system build the screen anew while the main window is being mapped.
    : TqvForm(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), Ctrl(ctrl),
      vxowner(owner)
{
    setObjectName(QStringLiteral("StartWinForm"));
    // The start screen stays until the program is ready.
    setProperty(qdbase::kEscapeBleibt, true);
    setWindowTitle(QStringLiteral("Qardisto"));
    setFixedSize(kBreite, kHoehe);
    Scaled = oWinskal().Skal10(this, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF2, 0x9E, 0x0E));
    setPalette(pal);
    setAutoFillBackground(true);

    ImageQD6de = benannt<QLabel>("ImageQD6de", this);
    ImageQD6de->setGeometry(0, 0, kBreite, kHoehe);
    ImageQD6de->setScaledContents(true);
    // Without a thread to be had the picture is drawn when it is first taken.
    m_titel = std::make_unique<TitelArbeit>();
    m_titel->bild = std::async(std::launch::async | std::launch::deferred,
                               [] { return titelBild(QSize(kBreite, kHoehe)); });

    TitleBarPanel1 = benannt<QWidget>("TitleBarPanel1", this);
    TitleBarPanel1->setGeometry(0, 0, kBreite, 22);
    TitleBarPanel1->hide();

    Zeile1 = benannt<QLabel>("Zeile1", this);
    Zeile1->setGeometry(22, 258, kBreite - 44, 16);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    Zeile1->setFont(f);
    // White on the picture; a palette, not a style sheet: the style sheet style would read
    // its pictures through every image plugin before the screen shows.
    QPalette zp = Zeile1->palette();
    zp.setColor(QPalette::WindowText, Qt::white);
    Zeile1->setPalette(zp);
    Zeile1->setAutoFillBackground(false);

    progress = benannt<QProgressBar>("progress", this);
    progress->setGeometry(22, 276, 448, 6);
    progress->setTextVisible(false);
    progress->hide();

    TimerEnde = benannt<QTimer>("TimerEnde", this);
    TimerEnde->setInterval(2000);
    TimerTestEnde = benannt<QTimer>("TimerTestEnde", this);
    TimerTestEnde->setInterval(1);
    AnimationTimer = benannt<QTimer>("AnimationTimer", this);
    AnimationTimer->setInterval(130);
    connect(TimerEnde, &QTimer::timeout, this, [this] {
        if (!Ctrl || Ctrl->closeverlangt)
            return;
        if (Ctrl->inDoAnimationTimerTimer) {
            TimerEnde->setInterval(1);
            return;
        }
        trace(QStringLiteral("TStartWinCtrl.TimerEndeTimer in"));
        TimerEnde->stop();
        trace(QStringLiteral("TStartWinCtrl.TimerEndeTimer out"));
    });
    connect(TimerTestEnde, &QTimer::timeout, this, [this] {
        trace(QStringLiteral("TStartWinForm.TimerTestEndeTimer in"));
        if (TimerEnde->isActive())
            TimerTestEnde->stop();
        trace(QStringLiteral("TStartWinForm.TimerTestEndeTimer out"));
    });
    TimerEnde->start();

    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    // A question of the start (the data folder's chooser, the backup reminder) would lie
    // under the screen, which stays on top.
    if (qApp)
        qApp->installEventFilter(new TVorDialogWeg(this));
}

TStartWinForm::~TStartWinForm() = default;

void TStartWinForm::setzeTitelBild()
{
    if (!m_titel)
        return;
    // The thread is ended with the result taken.
    QImage bild = m_titel->bild.get();
    m_titel.reset();
    // Drawn at the label's size: shown as it is, without a scaled copy; its memory becomes
    // the pixmap's.
    ImageQD6de->setScaledContents(bild.size() != ImageQD6de->size());
    ImageQD6de->setPixmap(QPixmap::fromImage(std::move(bild)));
}

QImage TStartWinForm::titelBild(const QSize &groesse)
{
    QImage bild(groesse, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    const double sx = groesse.width() / double(kBreite);
    const double sy = groesse.height() / double(kHoehe);
    QLinearGradient g(0, 0, 0, groesse.height());
    g.setColorAt(0, QColor(0xF2, 0x9E, 0x0E));
    g.setColorAt(1, QColor(0xC2, 0x6A, 0x00));
    p.fillRect(bild.rect(), g);
    p.scale(sx, sy);
    // A card with a stamp corner, the program's sign.
    p.setPen(QPen(QColor(255, 255, 255, 230), 3));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(34, 40, 150, 100), 8, 8);
    p.drawRect(QRectF(148, 50, 26, 30));
    p.drawLine(QPointF(48, 100), QPointF(130, 100));
    p.drawLine(QPointF(48, 118), QPointF(110, 118));
    p.setPen(Qt::white);
    QFont titel(QStringLiteral("Arial"));
    titel.setPixelSize(54);
    titel.setBold(true);
    p.setFont(titel);
    p.drawText(QRectF(200, 44, 290, 70), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("QARDISTO"));
    QFont unter(QStringLiteral("Arial"));
    unter.setPixelSize(17);
    p.setFont(unter);
    p.drawText(QRectF(204, 110, 290, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("QSL-Karten und Etiketten"));
    unter.setPixelSize(13);
    p.setFont(unter);
    p.drawText(QRectF(204, 136, 290, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version 6.64.0"));
    return bild;
}

TErsteAnzeige::TErsteAnzeige(QWindow *fenster, std::function<void()> tat, QObject *eltern)
    : QObject(eltern), tat(std::move(tat))
{
    if (fenster)
        fenster->installEventFilter(this);
}

bool TErsteAnzeige::eventFilter(QObject *o, QEvent *e)
{
    auto *w = qobject_cast<QWindow *>(o);
    if (e->type() == QEvent::Expose && w && w->isExposed() && tat) {
        w->removeEventFilter(this);
        std::exchange(tat, nullptr)();
    }
    return false;
}

void TStartWinForm::warteAufAnzeige()
{
    // The window system maps the window a moment later; until then nothing of it is seen,
    // so the start waits for that (a little at most), without taking user input. The wait
    // sleeps: the window system and its window manager need the processor meanwhile.
    QWindow *fenster = windowHandle();
    if (fenster && !fenster->isExposed()) {
        QEventLoop schleife;
        const TErsteAnzeige waechter(fenster, [&schleife] { schleife.quit(); });
        QTimer::singleShot(kAnzeigeWarten, &schleife, &QEventLoop::quit);
        schleife.exec(QEventLoop::ExcludeUserInputEvents);
    }
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TStartWinForm::DatenInForm(const TStartWinRec &R)
{
    Zeile1->setText(qdplatform::ansiToUnicode(R.Zeile1_caption));
}

void TStartWinForm::UpdateAnzeige(const QByteArray &zeile, int32_t Progresspos, int32_t Progressmax)
{
    // Painted at once, as the start goes on without the event loop; a text shown already is
    // not painted again.
    const QString text = QString::fromUtf8(zeile);
    if (!text.isEmpty() && text != Zeile1->text()) {
        Zeile1->setText(text);
        Zeile1->repaint();
    }
    if (Progressmax > 0) {
        progress->setRange(0, Progressmax);
        progress->setValue(0);
        progress->show();
        progress->repaint();
    }
    if (Progresspos > 0) {
        progress->setValue(Progresspos);
        progress->repaint();
    }
}

void TStartWinForm::Schliessen()
{
    if (Ctrl)
        Ctrl->DoSchliessen(TimerEnde, TimerTestEnde);
}

void TStartWinForm::FormShow()
{
    if (warformshow)
        return;
    trace(QStringLiteral("TStartWinForm.FormShow in"));
    UnterdrueckeFlackern(true);
    if (Ctrl)
        Ctrl->UpdatePosition();
    warformshow = true;
    AnimationTag = -1;
    trace(QStringLiteral("TStartWinForm.FormShow out"));
}

bool TStartWinForm::event(QEvent *e)
{
    // The window is painted before its picture: the picture is put in first.
    if (e->type() == QEvent::Paint)
        setzeTitelBild();
    if (e->type() == qdplatform::WindowMessageEvent::eventType()) {
        auto *m = static_cast<qdplatform::WindowMessageEvent *>(e);
        if (m->msg == qdplatform::qdmsg::Fortschritt)
            WMRebuild(m->wParam, m->lParam);
        return true;
    }
    return TqvForm::event(e);
}

void TStartWinForm::WMRebuild(qintptr wParam, qintptr lParam)
{
    if (wParam == 1) {
        // lParam: a length byte followed by that many 8-bit characters.
        QString text;
        if (lParam) {
            const auto *p = reinterpret_cast<const unsigned char *>(lParam);
            text = qdplatform::ansiToUnicode(reinterpret_cast<const char *>(p + 1), p[0]);
        }
        Zeile1->setText(text);
        progress->setRange(0, kRebuildMax);
        progress->setValue(0);
        progress->show();
        progress->repaint();
    } else if (wParam == 2) {
        progress->setValue(int(lParam));
        progress->repaint();
    }
}

// ---------------------------------------------------------------- controller

void TStartWinCtrl::Init(QObject *owner, TqvForm *vx)
{
    trace(QStringLiteral("TStartWinCtrl.Init in"));
    aowner = owner;
    VXOwner = vx;
    trace(QStringLiteral("TStartWinCtrl.Init out"));
}

TStartWinCtrl::~TStartWinCtrl()
{
    trace(QStringLiteral("TStartWinCtrl.destroy in"));
    closeverlangt = true;
    delete StartWinForm.data();
    trace(QStringLiteral("TStartWinCtrl.destroy out"));
}

TStartWinRec TStartWinCtrl::fuelleRec() const
{
    return TStartWinRec{};
}

bool TStartWinCtrl::Execute()
{
    trace(QStringLiteral("TStartWinCtrl.Execute in"));
    if (!closeverlangt) {
        if (!StartWinForm)
            StartWinForm = new TStartWinForm(aowner, this, VXOwner);
        StartWinForm->DatenInForm(fuelleRec());
        if (!StartWinForm->isVisible()) {
            StartWinForm->show();
            // The map request goes out now; the window system maps it while the start works on.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    trace(QStringLiteral("TStartWinCtrl.Execute out"));
    return true;
}

void TStartWinCtrl::UpdateDaten()
{
    if (!closeverlangt && StartWinForm)
        StartWinForm->DatenInForm(fuelleRec());
}

void TStartWinCtrl::UpdateAnzeige(const QByteArray &zeile, int32_t Progresspos, int32_t Progressmax)
{
    if (closeverlangt)
        return;
    trace(QStringLiteral("TStartWinCtrl.UpdateAnzeige in"));
    try {
        if (StartWinForm)
            StartWinForm->UpdateAnzeige(zeile, Progresspos, Progressmax);
    } catch (...) {
        // The display is not worth stopping the start for.
    }
    trace(QStringLiteral("TStartWinCtrl.UpdateAnzeige out"));
}

void TStartWinCtrl::UpdatePosition()
{
    if (StartWinForm && !closeverlangt)
        trace(QStringLiteral("TStartWinCtrl.UpdatePositionPrim 0"));
}

void TStartWinCtrl::Schliessen()
{
    if (closeverlangt)
        return;
    trace(QStringLiteral("TStartWinCtrl.Schliessen in"));
    try {
        if (StartWinForm)
            StartWinForm->Schliessen();
    } catch (...) {
    }
    trace(QStringLiteral("TStartWinCtrl.Schliessen out"));
}

void TStartWinCtrl::WarteAufAnzeige()
{
    if (!closeverlangt && StartWinForm && StartWinForm->isVisible())
        StartWinForm->warteAufAnzeige();
}

void TStartWinCtrl::UeberHauptfenster()
{
    if (closeverlangt || !StartWinForm || !StartWinForm->isVisible())
        return;
    trace(QStringLiteral("TStartWinCtrl.UeberHauptfenster"));
    QPointer<TStartWinForm> f = StartWinForm;
    if (f->windowFlags() & Qt::WindowStaysOnTopHint) {
        f->raise();
        return;
    }
    // Changing the flag hides the window; shown again it is mapped after the main window.
    f->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QTimer::singleShot(0, f, [f] {
        f->show();
        f->raise();
    });
}

void TStartWinCtrl::Hide()
{
    if (closeverlangt)
        return;
    trace(QStringLiteral("TStartWinCtrl.Hide in"));
    if (StartWinForm)
        StartWinForm->hide();
    trace(QStringLiteral("TStartWinCtrl.Hide out"));
}

void TStartWinCtrl::DoSchliessen(QTimer *TimerEnde, QTimer *TimerTestEnde)
{
    if (closeverlangt)
        return;
    trace(QStringLiteral("TStartWinCtrl.DoSchliessen in"));
    if (TimerEnde && TimerEnde->isActive()) {
        if (TimerTestEnde)
            TimerTestEnde->start();
        TimerEnde->setProperty("Tag", 1);
        if (StartWinForm)
            StartWinForm->raise();
    } else {
        if (TimerTestEnde)
            TimerTestEnde->stop();
        qdplatform::postMessageToAll(qdplatform::qdmsg::StartfensterZu, 0, 0);
        trace(QStringLiteral("TStartWinCtrl.Schliessen Meldung"));
    }
    trace(QStringLiteral("TStartWinCtrl.DoSchliessen out"));
}
