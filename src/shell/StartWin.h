#pragma once
// The start screen: a borderless window with the title picture, one status line and, while an
// index is rebuilt, a thin progress bar; shown while the main window builds itself.
#include "ui/qvForm.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <memory>

class QLabel;
class QProgressBar;
class QTimer;
class TStartWinCtrl;

struct TStartWinRec
{
    QByteArray Zeile1_caption;
};

class TStartWinForm : public TqvForm
{
    Q_OBJECT
public:
    TStartWinForm(QObject *aowner, TStartWinCtrl *Ctrl, QWidget *vxowner);
    ~TStartWinForm() override;

    void DatenInForm(const TStartWinRec &R);
    void UpdateAnzeige(const QByteArray &zeile, int32_t Progresspos, int32_t Progressmax);
    void Schliessen();
    // Lets the window system map and paint the freshly shown window before the start goes on.
    void warteAufAnzeige();

    TStartWinCtrl *Ctrl = nullptr;
    QWidget *vxowner = nullptr;
    bool warformshow = false;

    QLabel *ImageQD6de = nullptr;
    QLabel *Zeile1 = nullptr;
    QProgressBar *progress = nullptr;
    QWidget *TitleBarPanel1 = nullptr;
    QTimer *TimerEnde = nullptr;
    QTimer *TimerTestEnde = nullptr;
    QTimer *AnimationTimer = nullptr;
    int32_t AnimationTag = 0;

    // The German title picture of the screen (499 x 300). Safe on any thread.
    static QImage titelBild(const QSize &groesse);
    // Puts the title picture, drawn on a thread of its own since the creation, into
    // ImageQD6de; waits for the drawing when it is not done yet. At the latest on the first
    // paint.
    void setzeTitelBild();

protected:
    void FormShow() override;
    bool event(QEvent *e) override;

private:
    void WMRebuild(qintptr wParam, qintptr lParam);
    struct TitelArbeit;
    std::unique_ptr<TitelArbeit> m_titel;
};

class TStartWinCtrl
{
public:
    void Init(QObject *aowner, TqvForm *vxowner);
    ~TStartWinCtrl();
    bool Execute();
    void UpdateDaten();
    void UpdateAnzeige(const QByteArray &zeile, int32_t Progresspos, int32_t Progressmax);
    void UpdatePosition();
    void Schliessen();
    bool Schliessenerlaubt() const { return !inDoAnimationTimerTimer; }
    void Hide();
    // Waits (a little at most) until the shown screen is mapped and painted.
    void WarteAufAnzeige();
    // The main window is being shown: the screen stays above it until it closes.
    void UeberHauptfenster();
    void DoSchliessen(QTimer *TimerEnde, QTimer *TimerTestEnde);

    QObject *aowner = nullptr;
    QPointer<TStartWinForm> StartWinForm;
    TqvForm *VXOwner = nullptr;
    int32_t lasttimer = 0;
    bool inDoAnimationTimerTimer = false;
    bool closeverlangt = false;

private:
    TStartWinRec fuelleRec() const;
};

// The start-screen controller while it exists.
extern TStartWinCtrl *oStartWinCtrl;
// Frees the controller (closes the screen).
void freeStartWinCtrl();
