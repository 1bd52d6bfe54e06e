#pragma once
// The designer's sheet: the container of the design being edited. It lends its elements the
// millimetre/pixel converters (screen at the zoom, or the printer with margins, sheet
// alignment and print offset), snaps to the outline's grid, keeps the z-order, shows the
// cross-hair position, scrolls, holds the default pen, brush and font, owns the selection
// marker and drives the drags of elements, the marker and the grips. It paints on any
// QPainter; the widget that shows it forwards paint and mouse events.
#include "base/Seam.h"
#include "label/druck/PapierSeite.h"
#include "label/elements/QvElementListe.h"
#include "label/elements/QvShape.h"

#include <QString>
#include <functional>
#include <memory>

class QPainter;
class TdbProject;

class QObject;

namespace qdlabel {

class TqvMark;
class TQvGriff;
class TqvDrehung;
class TQvSymbol;

struct TFontRec
{
    QString name = QStringLiteral("Arial");
    TFontStyles style = fsBold;
    double height = 4.0; // the panel's size value
    uint32_t color = 0x000000;
};

struct TBrushRec
{
    TBrushStyle style = bsClear;
    uint32_t color = 0xFFFFFF;
};

struct TPenRec
{
    TPenStyle style = psSolid;
    TPenMode mode = pmCopy;
    uint32_t color = 0x000000;
    double width = 0.1; // mm
};

// The sheet's defaults for the elements drawn next, as one value.
struct TBlattVorgaben
{
    TFontRec font;
    TBrushRec brush;
    uint32_t brushcolor2 = 0;
    int32_t gradientwidth = 0;
    TPenRec pen;
};

bool operator==(const TBlattVorgaben &a, const TBlattVorgaben &b);

// What the sheet reads of the label outline: its pixel origin and size, the label, the printer
// page (TPapierSeite) and the grid and cross-hair switches.
struct TQvEtik : TPapierSeite
{
    int32_t Left = 0, Top = 0, Width = 0, Height = 0; // sheet pixels
    Length Widthmm, Heightmm;
    Length ablattbreite, ablatthoehe; // the label sheet on the paper
    bool FGitter = false;
    double Gitterabstand = 0; // mm; 10 or more in tenths
    bool FFadenkreuz = false;
    // The designer's outline: its place on the underlay, the stock geometry and the printer
    // page taken when the print margin is switched on.
    Length Topmm, Leftmm;
    Length lrandmm, trandmm, rrandmm, brandmm;
    Length habstand, vabstand;
    double anzhoriz = 0, anzvert = 0;
    uint8_t format = 0;
    bool FDruckrand = false;
    bool Rund = false; // rounded corners (a card) or square ones
};

// The underlay; its Left and Top carry the scroll offset.
struct TQvPuli
{
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

// Scroll codes of the scroll bars.
enum class TScrollCode : uint8_t {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll,
};

// Screen resolution (pixels per inch) of the form that owns a sheet (besitzer, none for a
// sheet without one); 96 when none is installed.
qdbase::Seam<int32_t(const QObject *besitzer)> &BlattBildschirmAufloesung();

class TQvBlatt : public TQvContainer
{
public:
    TQvBlatt();
    ~TQvBlatt() override;

    // The form the sheet stands on; its screen gives the sheet's resolution.
    const QObject *Besitzer = nullptr;
    TQvBlatt(const TQvBlatt &) = delete;
    TQvBlatt &operator=(const TQvBlatt &) = delete;

    // ---- container
    TQvContainerArt ContainerArt() const override { return TQvContainerArt::Blatt; }
    int32_t ikonvmm2Pix(Length e, bool horiz, bool forpaint, bool absolut) override;
    Length ikonvPix2mm(int32_t i, bool horiz, bool forpaint, bool absolut) override;
    void FindeGitterPunkt(double x, double y, double &gx, double &gy) override;
    double FindeGitterPunkt(double x);
    void FindeGitterPunkt(int32_t x, int32_t y, int32_t &gx, int32_t &gy);
    int32_t UntergrundLeft() const override { return Blattuntergrund.Left; }
    int32_t UntergrundTop() const override { return Blattuntergrund.Top; }
    int32_t UntergrundWidth() const override { return Blattuntergrund.Width; }
    int32_t UntergrundHeight() const override { return Blattuntergrund.Height; }
    QRectF UmrissMm() const override;
    bool AktStift(TQvPen &pen, TQvBrush &brush, double &linie) const override;
    bool AktSchrift(QString &name, double &hoehe) const override;
    void DemarkiereAndere(TQvShape *el) override;
    void MarkierungGeaendert(TQvShape *el, bool markiert) override;
    const TQvElementListe *ElementListe() const override { return &Elemente; }
    // The label settings' automatic record numbering of placeholders.
    bool MitAutoDSNummer() const override;

    int32_t PixelsPerInchx() const;
    int32_t PixelsPerInchy() const;
    // Pixels per inch for painting (screen at the zoom) or printing; 0 without a printer.
    double dpi(bool horiz, bool forpaint) const;

    // ---- elements
    TQvShape *Add(std::unique_ptr<TQvShape> el);
    // Takes the element off the sheet (and out of the marker's group).
    std::unique_ptr<TQvShape> Entferne(TQvShape *el);
    // Dissolves a symbol: its members take its place in the z-order, unmarked.
    void SymbolAufloesen(TQvSymbol *sy);
    // The current element: the first marked one, or none.
    TQvShape *Aktelement() const;
    int32_t AktelementIndex() const;
    void DemarkiereAlle();

    // ---- zoom, cross-hair, scrolling
    // Sets the zoom (limited to kZoomMin..kZoomMax) and re-places every element.
    void SetZoom(double prozent);
    // Every element, the marker and the grips take their pixel bounds for the current zoom
    // and origin.
    void AnpassungBlattElementeNachZoom();
    void UpdateFadenkreuz(int32_t x, int32_t y);
    void HorzScrollOnScroll(TScrollCode code, int32_t &pos);
    void VertScrollOnScroll(TScrollCode code, int32_t &pos);
    void SetHilfslinien();
    // The cursor of every guide line: off the default, on a resize cursor across the line.
    void CursorHilfslinien(bool an);
    void BlattOnResize();

    // ---- z-order
    void NachHinten();
    void Nachvorne();
    void EinsNachHinten();
    void EinsNachvorne();
    void HinterTexte();

    // ---- property panel for the sheet (its defaults)
    void EnableEingabe(EditorPanelState &panel);
    void InEigenschaften(EditorPanelState &panel);
    void EigenschaftenZuweisen(EditorPanelState &panel);

    // ---- editor hooks
    void SetGeaendertVermerk(bool g);
    void SaveUndo();
    void enableautorange_() {}
    void disableautorange_() {}

    // ---- selection marker
    // A new rubber band at sheet pixel (x, y); the previous marker is discarded.
    TqvMark *NeueMarkierung(int32_t x, int32_t y);
    void LoescheMarkierung();
    TqvMark *Markierung() const { return markierung_.get(); }

    // ---- rotation mode
    // Starts rotation mode for the element (its grips are hidden until the mode ends).
    TqvDrehung *StarteDrehung(TQvShape *el);
    void BeendeDrehung();
    TqvDrehung *Drehung() const { return drehung_.get(); }

    // ---- mouse (sheet pixels); the widget forwards its events
    // The grip lying at (x, y), topmost first, or none.
    TQvGriff *GriffBei(int32_t x, int32_t y) const;
    void UpdateEckenOwner(TQvGriff *griff, int32_t x, int32_t y);
    void MausDruck(int32_t x, int32_t y, bool links);
    // innen: the pointer lies on the sheet; moves outside it are not dragged along.
    void MausBewegung(int32_t x, int32_t y, bool innen);
    void MausLos(int32_t x, int32_t y, bool innen);
    bool ZiehtGerade() const { return zug_ != Zug::Keiner; }

    // Paints underlay, outline, elements, marker and grips.
    void Paint(QPainter &p);

    // The editor's panel state; none: panel calls are skipped.
    EditorPanelState *Panel = nullptr;
    bool ME_aktiv = true;
    // The label row, for its print offset; may be none.
    TdbProject *dbLabel = nullptr;
    // Called with the design's changed mark, and for every undo step.
    std::function<void(bool)> OnGeaendert;
    std::function<void()> OnUndo;
    // Called when the sheet took the panel back from a multi-selection, for the form to show it.
    std::function<void()> OnPanelZeigen;
    // The rulers' cross-hair at a sheet point; may be none.
    std::function<void(int32_t, int32_t)> OnFadenkreuz;
    // Whether the status line is shown; none means shown.
    std::function<bool()> StatusZeileSichtbar;
    // Paints underlay and outline in place of the plain ones; may be none.
    std::function<void(QPainter &)> PaintLabelBlatt;

    int32_t updatefadenkreuz_x = 0, updatefadenkreuz_y = 0;
    TQvPuli Blattuntergrund;
    double aktzoomprozent = 100;
    TQvEtik LabelBlatt;
    bool HatLabelBlatt = true;
    QString Labelx, Labely; // status-line captions
    TFontRec aktfont;
    TBrushRec aktbrush;
    uint32_t aktbrushcolor2 = 0;
    int32_t aktgradientwidth = 0;
    TPenRec aktpen;
    TBlattVorgaben Vorgaben() const;
    void SetVorgaben(const TBlattVorgaben &v);
    bool Gitterausrichtung = false;
    bool AusrLinks = false, AusrHZentriert = false, AusrRechts = false;
    bool AusrOben = false, AusrVZentriert = false, AusrUnten = false;
    bool Hilfslinien = true;
    TQvShape *alVerknuepfung = nullptr;
    bool eTextStehenlassen = false, eTextfeldStehenlassen = false;
    TQvElementListe Elemente;

    // The client area of the widget showing the sheet.
    int32_t ClientWidth = 0, ClientHeight = 0;
    // Drag threshold of elements and the marker, pixels.
    int32_t DragSchwelle = 4;

    static constexpr double kZoomMin = 1;
    static constexpr double kZoomMax = 3200;

private:
    enum class Zug { Keiner, Griff, Element, Marker, Gummiband, Drehung };
    void scroll(TScrollCode code, int32_t &pos, bool horiz);
    // Applies a new order of all elements, keeping their links.
    void ordne(const std::vector<TQvShape *> &folge);
    // The current element, or the group of the marker, in z-order.
    std::vector<TQvShape *> auszulagern() const;
    void zeichneGriffe(QPainter &p, const TQvShape &el) const;

    std::unique_ptr<TqvMark> markierung_;
    std::unique_ptr<TqvDrehung> drehung_;
    bool gedreht_ = false;
    Zug zug_ = Zug::Keiner;
    TQvGriff *zugGriff_ = nullptr;
    TQvShape *zugElement_ = nullptr;
    bool zugBegonnen_ = false;
    int32_t zugX_ = 0, zugY_ = 0;
};

} // namespace qdlabel
