#pragma once
// The label outline on the designer sheet: its millimetre place and pixel size, the sheet
// size of its stock, and its painting with print-margin bands, grid and e-mail notes.
#include "label/druck/Length.h"

#include <QColor>
#include <cstdint>

class QPainter;
class TdbProjectBase;

namespace qdlabel {

class TQvBlatt;
struct TQvEtik;

// One filled band, corners (x1, y1) and (x2, y2) in outline pixels.
struct TDruckrandBand
{
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const TDruckrandBand &) const = default;
};

struct TDruckrandBaender
{
    TDruckrandBand links, oben, rechts, unten;
};

// What the bands depend on besides the outline.
struct TDruckrandLage
{
    int32_t W = 0, H = 0;              // the outline's pixel size
    double LX = 96, LY = 96;           // pixels per inch
    double zoom = 100;                 // percent; 0 or less: off the sheet (plain inches)
    bool mitEtikette = false;          // the design names a label stock
    uint8_t ausricht = 0;              // low nibble horizontal, high nibble vertical alignment
    Length versatzH, versatzV;         // calibration offsets
};

// The printer's dead margins as they reach into the outline, shifted by the calibration.
TDruckrandBaender DruckrandBaender(const TQvEtik &o, const TDruckrandLage &l);
// Width and height of the label sheet from the stock's sheet format, and the right and
// bottom stock margins derived from them.
void BlattGroesseAusFormat(TQvEtik &o);
// Pixels of a grid step of abstand millimetres.
double GitterSchritt(double abstand, double ppi, double zoomprozent);
// Light subdivisions per grid cell and the pen width of the grid lines for a step of g pixels.
void GitterTeilung(double g, int32_t &teile, int32_t &breite);

// Millimetre place and size of the outline from its pixel bounds on the sheet, and back.
void SetTopmm(TQvBlatt &b);
void SetLeftmm(TQvBlatt &b);
int32_t GetTopPix(const TQvBlatt &b);
int32_t GetLeftPix(const TQvBlatt &b);
int32_t GetWidthPix(const TQvBlatt &b);
int32_t GetHeightPix(const TQvBlatt &b);
// Sizes the outline to its pixel size at the sheet's zoom and centres it in the client area.
void ZentriereLabelBlatt(TQvBlatt &b);

// Switches the print margin; on takes the current printer's page. Nothing for e-mail designs.
void SetDruckrand(TQvBlatt &b, bool an, TdbProjectBase *label);

// Paints the underlay and the outline with its aids in sheet pixels.
void ZeichneLabelBlatt(QPainter &p, TQvBlatt &b, TdbProjectBase *label, QColor untergrund,
                       QColor stift, int32_t stiftBreite);

} // namespace qdlabel
