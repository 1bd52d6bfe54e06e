#pragma once
// Painting helpers on a QPainter; the colour helpers that paint nothing are in base/Farben.h.
#include "base/Farben.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <cstdint>

class QImage;
class QPainter;
class QPoint;
class QWidget;

class ToGrafik : public ToFarben
{
public:
    using ToFarben::GetColorSchwarzWeiss_gc;

    // The text colour for a panel: its colour through the layout's style; a styled panel
    // (one that does not fill its own background) gets $777777 in the contrast schemes.
    static uint32_t GetColorSchwarzWeiss_gc(const QWidget *tp);
    // Blurs in place with a triangular kernel; the image becomes 24 bits per pixel.
    static void BmpGBlur(QImage &bmp, float radius);
    // Blends the colour over the rectangle with constant alpha intensitaet.
    static void RectTransparent(QPainter &p, const QRect &r, uint32_t farbe, uint8_t intensitaet);
    // Draws a 256-step gradient over (x1, y1)..(x2, y2).
    static void ZeichneVerlauf(QPainter &p, uint32_t startFarbe, uint32_t endFarbe, int x1, int y1,
                               int x2, int y2, TGradStyle stil, TGradDirection richtung,
                               int schrittweite);
    static void Line_gc(QPainter &p, int x1, int y1, int x2, int y2, uint32_t farbe);
    static void Rectangle_gc(QPainter &p, int x1, int y1, int x2, int y2, uint32_t stift,
                             uint32_t fuellung, bool umriss, bool fuellen);
    static void Rectangle_gc(QPainter &p, const QRect &r, uint32_t stift, uint32_t fuellung,
                             bool umriss, bool fuellen);
    static void Ellipse_gc(QPainter &p, int x1, int y1, int x2, int y2, uint32_t stift,
                           uint32_t fuellung, bool umriss, bool fuellen);
    static void TextOut_gc(QPainter &p, int x, int y, const QString &s, uint32_t farbe);
    // Writes s at (x, y), clipped to r.
    static void TextRect_gc(QPainter &p, const QRect &r, int x, int y, const QString &s,
                            uint32_t farbe);
    static void Polygon_gc(QPainter &p, const QPoint *punkte, int anzahl, uint32_t stift,
                           uint32_t fuellung, bool umriss, bool fuellen);
    // Qt writes text with the pen, so the pen colour is also the font colour: GetColors_gc
    // hands it back for both, SetColors_gc sets the pen to stift and brush to fuellung;
    // the text calls above take their colour explicitly.
    static void GetColors_gc(const QPainter &p, uint32_t &stift, uint32_t &fuellung,
                             uint32_t &schrift);
    static void SetColors_gc(QPainter &p, uint32_t stift, uint32_t fuellung, uint32_t schrift);
    // Stretches the picture into ziel.
    static void gallStretchDraw(QPainter &p, const QRect &ziel, const QImage &bild);
    static void gallSetPenWidth(QPainter &p, int x);
    static void gallSetFontName(QPainter &p, const QString &s);
    // Stretches a picture (smooth) from its own size to the new one.
    static void ScaleImage(const QImage &quelle, QImage &ziel, int neuBreite, int neuHoehe);
};
