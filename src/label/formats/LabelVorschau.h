#pragma once
// The medium of a label at its proportions: a sheet of labels with every label position, a
// card or an e-mail picture, drawn on any painter, and the size of a design preview panel
// inside its underlay. Sizes come from the label geometry in centimetres.
#include "label/formats/LabelFkt.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QPainter;
class TdbProject;

namespace qdlabel {

// Where a design preview goes: the underlay's size, the panel inside it and its scale.
struct TVorschauGroesse
{
    QSize untergrund;
    QRect panel;
    double dpix = 0;              // pixels per millimetre
    double breite = 0, hoehe = 0; // the label, cm
    // The fold line between front and back of a two-picture e-mail label; empty otherwise.
    QRect falz;
};

// Sizes the underlay and the preview panel for a label given by dbLabel (its stock, card and
// e-mail kind), or without a row by aktetikette, aktkarte, aktemail; when all three are empty
// by _Hoehe and _Breite (cm). With maxbreite > 0 the underlay is fitted into maxbreite by
// maxhoehe and never shown above the label's real size at ppi; else untergrund is kept.
// False, and g unchanged, when no size is known.
bool ResizeUndZeichne_LabelvorschaupanelUndUntergrund(
    TdbProject *dbLabel, const QString &aktetikette, const QString &aktkarte, uint8_t aktemail,
    double _Hoehe, double _Breite, int32_t maxbreite, int32_t maxhoehe, int32_t ppi,
    QSize untergrund, TVorschauGroesse &g);

// A sheet (or e-mail picture) or a card fitted into an underlay of the given size: at most
// 90 % of it either way, centred across and 5 % of its height from the top. box is the
// paint box inside the panel (sheet only: the panel is the box plus one pixel each side).
struct TBlattImUntergrund
{
    QRect panel;
    QRect box;
};
bool BlattImUntergrund(const TEtikKarteInfo &info, QSize untergrund, bool mitRand,
                       TBlattImUntergrund &r);

// What the sheet drawing needs besides the medium.
struct TBlattZeichnung
{
    bool nacht = false;                   // night colour scheme: faces light grey
    QColor untergrund = QColor(Qt::gray); // brush of the sprocket holes
    int32_t seite = 0;                    // page of the print list shown
    int32_t schriftPixel = 16;            // text size of the text-only e-mail picture
    // The design for print list line n at the given size; null image for none. Without it
    // no designs are drawn.
    std::function<QImage(int32_t n, QSize groesse)> vorschau;
};

// Draws the sheet of stock aktetikette (or the e-mail picture of kind EMailTyp) into a box of
// the given size; false, and nothing drawn, when the medium has no size.
bool ZeichneEtikettenblattOderEMailAufPaintbox(QPainter &p, QSize box, const QString &aktetikette,
                                               uint8_t EMailTyp, const TBlattZeichnung &z);

// The label positions of a sheet drawn w pixels wide (column by column, each top to bottom),
// in pixels; empty when the stock has no size.
std::vector<QRect> Etikettenpositionen(const TEtikKarteInfo &info, int32_t w);

// The designs of the print list on a sheet: line n of qsoliste ends with "[" key "]"; the
// design of dbLabel is drawn for the QSO of that key. The QSO table is opened once.
std::function<QImage(int32_t, QSize)> DruckVorschau(TdbProject &dbLabel,
                                                    const QStringList &qsoliste, int32_t ppi);

} // namespace qdlabel
