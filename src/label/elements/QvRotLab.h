#pragma once
// Text on an ellipse: the characters of the text set one by one around the inside of the
// ellipse, each turned to follow the curve. The module also builds the turned fonts that every
// text element draws and measures with.
#include "label/elements/QvKasten.h"
#include "base/LayoutTypen.h"

namespace qdlabel {

// Canvas font of a stored face name, style and colour.
TQvFont SchriftVon(const QString &name, TFontStyles style, uint32_t farbe);
// The font of font's face, weight, slant, underline and colour, turned by angle (tenths of a
// degree, counter-clockwise on the page), height pixels high (above 0 the cell, below 0 the
// character height) with the face's own widths; never struck out.
TQvFont DrehFontHandle(const TQvFont &font, int32_t angle, int32_t height);

// The font and caption of a text element, stored as the head of its record: font colour,
// height, face name, style (its low four bits) and caption.
struct TQvSchriftKopf
{
    QString Getcaption() const { return Caption; }
    void Setcaption(const QString &s) { Caption = s; }
    void SaveSchriftKopf(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) const;
    bool LoadSchriftKopf(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex);
    // Size, face and style into the property panel.
    void SchriftInPanel(EditorPanelState &panel) const;
    // Takes them back: a size too small to draw is ignored; face and style change only when
    // chosen in their boxes, which show a face they do not list, underline and strike-out
    // otherwise than the text has them. True when any of them changed.
    bool SchriftAusPanel(const EditorPanelState &panel);

    uint32_t FontColor = 0x000000;
    double Fontheight = 4.0;
    QString Fontname = QStringLiteral("Arial");
    TFontStyles Fontstyle = 0;
    QString Caption;
};

class TQvRotLab : public TQvElementArt<TQvRotLab, TQvKastenShape, kTypRotLab>,
                  public TQvSchriftKopf
{
public:
    // Placed at pixel (X, Y) of the container; (-1000, -1000) builds an element for loading.
    TQvRotLab(TQvContainer *AOwner, int32_t X, int32_t Y);

    // Turning the element turns its text; the element itself keeps no angle.
    void SetWinkel(double x) override;

    // The shape's panel controls with the text line, the upright check box and the letter
    // angle; no mirroring.
    void EnableEingabe(EditorPanelState &panel) override;
    // The shape's values with the text, its font, the letter angle and upright characters.
    void InEigenschaften(EditorPanelState &panel) override;
    // Takes them back; the text takes the outline colour.
    void EigenschaftenZuweisen(EditorPanelState &panel) override;

    void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty) override;
    void Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) override;
    using TQvShape::Save;
    bool Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex, TdbProjectBase *dbLabel,
              TdbQSO *dbQSO) override;
    using TQvShape::Load;

    void SetFontHeight(double e) override { Fontheight = e; }
    void SetFontName(const QString &s) override { Fontname = s; }
    void SetFontStyle(TFontStyles s) override { Fontstyle = s; }
    void SetFontColor(uint32_t c) override { FontColor = c; }
    void AendereFontSize(double faktor);

    double Schriftwinkel = 0;
    // The end angle of the text, stored and read back; nothing uses it.
    double EndWinkel = 0;
    bool GroesseChangedP = false;
    bool GroesseChangedM = false;
    double Zwischenwinkel = 0;
    bool TextKopf = false;
    int32_t Lastpaintbreite = 0;
    int32_t Lastpainthoehe = 0;

private:
    friend Art;
    TQvRotLab(const TQvRotLab &sh, TQvContainer *NeuOwner);
    void ZeichneZeichen(TQvCanvas &canvas, bool forpaint, int32_t offx, int32_t offy,
                        int32_t startx, int32_t starty);
};

} // namespace qdlabel
