#pragma once
// The framed panel: a one-pixel frame in its own colour, a soft drop shadow to its right
// and below it, and a slide animation that opens it next to another control.
#include "ui/qvKleinControls.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <cstdint>

class QPropertyAnimation;

enum enumAnimRichtung : int32_t {
    eAnimRichtungNachLinks = 0,
    eAnimRichtungNachOben = 1,
    eAnimRichtungNachRechts = 2,
    eAnimRichtungNachUnten = 3,
};

enum TControlSide : int32_t {
    csRight = 0,
    csBottom = 1,
};

namespace qdui {

// Width of a shadow strip and its offset down and right.
inline constexpr int32_t kSchattenBreite = 4;
// Luminance (0..240) below which a shadow pixel keeps its colour.
inline constexpr int32_t kSchattenMinLum = 58;
// Least height of a panel cut at the parent's bottom.
inline constexpr int32_t kAnimMindestHoehe = 20;
// Slide durations in ms.
inline constexpr int32_t kAnimOeffnenMs = 200;
inline constexpr int32_t kAnimSchliessenMs = 10;

// Where and how a panel slides open.
struct AnimPlatz
{
    enumAnimRichtung richtung;
    QRect geometrie; // in the parent's coordinates
};

// The direction corrected against the room in the parent and the panel's new bounds.
// panel: its current bounds; dock: the dock control's bounds in the parent's coordinates.
AnimPlatz BerechneAnimPlatz(enumAnimRichtung richtung, enumAnimRichtung ausdehnung,
                            const QRect &panel, const QRect &dock, const QSize &eltern);

// The fade value g of the shadow pixel at row i, column j of a strip of w x h pixels;
// false when the pixel lies outside the strip's region.
bool SchattenFade(TControlSide seite, int32_t w, int32_t h, int32_t i, int32_t j, int32_t &g);

// Luminance of a $BBGGRR colour on the 0..240 scale.
int32_t Luminanz240(uint32_t rgb);

// The strip's image darkened in place.
void SchattenAbdunkeln(QImage &bild, TControlSide seite);

} // namespace qdui

// One shadow strip: a sibling of its control that shows the darkened picture of what lay
// under it when it was placed.
class TqvShadowWindow : public QWidget
{
    Q_OBJECT
public:
    TqvShadowWindow(QWidget *parent, TControlSide seite);

    TControlSide Side() const { return m_seite; }
    QWidget *Control() const { return m_control; }
    void SetControl(QWidget *c);
    const QImage &Bild() const { return m_bild; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void Erfassen();

    TControlSide m_seite;
    QPointer<QWidget> m_control;
    QImage m_bild;
};

class TqvRandPanel : public TqvMousePanel
{
    Q_OBJECT
public:
    explicit TqvRandPanel(QWidget *parent = nullptr);

    // $BBGGRR; 0 draws no own frame.
    uint32_t BorderColor() const { return m_borderColor; }
    void SetBorderColor(uint32_t c);

    // The inner bevel, the width of each bevel (0 counts as 1 for the outer one), the frame
    // in the panel's colour between them, and the caption with its alignment.
    Bevel BevelInner = Bevel::None;
    int32_t BevelWidth = 1;
    int32_t BorderWidth = 0;
    QString Caption;
    bool ShowCaption = true;
    Qt::Alignment Alignment = Qt::AlignHCenter;

    // Scales bounds, font and children by m / d.
    void ChangeScale_(int32_t M, int32_t D);

    bool Shadow() const { return m_shadow; }
    void SetShadow(bool on);
    virtual void ShowShadow();
    virtual void HideShadow();
    TqvShadowWindow *RechtsSchatten() const { return m_rShadow; }
    TqvShadowWindow *UntenSchatten() const { return m_bShadow; }

    void AnimOpen(enumAnimRichtung richtung, QWidget *dockControl, enumAnimRichtung ausdehnung);
    void AnimClose();
    enumAnimRichtung AnimRichtung() const { return m_animRichtung; }
    // The geometry the running slide ends at; the slide itself.
    QPropertyAnimation *Animation() const { return m_anim; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void RahmenMalen();
    // Bevels, frame, fill and caption.
    void PanelMalen(QPainter &p);

private:
    void SchattenNachfuehren();

    uint32_t m_borderColor = 0;
    enumAnimRichtung m_animRichtung = eAnimRichtungNachUnten;
    QPointer<TqvShadowWindow> m_bShadow;
    QPointer<TqvShadowWindow> m_rShadow;
    bool m_shadow = false;
    QPropertyAnimation *m_anim = nullptr;
};
