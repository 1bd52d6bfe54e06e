#pragma once
// The painter of the background patterns: page pictures cached per form so that adjacent
// controls join without seams, and drawn rounded shapes.
#include "base/Seam.h"
#include "base/LayoutTypen.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>

class QPainter;
class QWidget;
class TqvForm;

namespace qdui {
// The pictures of the patterns by name ("imgvx5ugseiten_alt", ...); a null image when
// missing. The standard gives drawn pictures.
qdbase::Seam<QImage(const QString &name)> &MusterBild();
// The painter's trace lines; discarded unless a receiver is set.
qdbase::Seam<void(const QString &zeile)> &MusterTrace();
// The background colour setting; white when no settings are loaded.
uint32_t MusterHintergrundFarbe();
} // namespace qdui

class TqvPaintFkt
{
public:
    uint32_t OrigHintergrund_gc = 0xFFFFFF;

    // Paints the pattern for the control; ausschnitt (control coordinates, empty for the
    // whole control) limits it. False only for no pattern or a value out of range.
    bool Paint(enumPaintPanelMuster Muster, enumThemaMusterID ThemaMusterID, QWidget *tw,
               QPainter &p, const QRect &ausschnitt);
    void PaintThemaMuster() {}

private:
    void ZeichneSeitenbildNeu(enumPaintPanelMuster m, enumThemaMusterID id, QWidget *tw, TqvForm *F,
                              bool hauptModus);
    void ErstelleTbUntergrundHauptwin(enumPaintPanelMuster m, TqvForm *F, int W, int H);
    QImage *ZeichneExternSeitenbild(enumPaintPanelMuster m, TqvForm *F);
    void MaleForm(enumPaintPanelMuster m, QWidget *tw, QPainter &p);
    void MaleHauptwin(QWidget *tw, QPainter &p, const QRect &quelle, const QRect &ziel);
};

// The one painter; installed as the pattern painter of the controls.
TqvPaintFkt &oPaintFkt();
