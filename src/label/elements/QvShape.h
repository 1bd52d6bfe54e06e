#pragma once
// The base class of the drawable elements of a design. An element is a plain object on a
// container (design sheet, preview cell, preview panel, symbol box) that lends it the
// length/pixel converters, paints it and hit-tests it; the element keeps its geometry as
// lengths and its control bounds in container pixels.
#include "base/Seam.h"
#include "label/elements/KonvFunc.h"
#include "label/druck/Length.h"
#include "label/elements/MaskenEditorRec.h"
#include "label/elements/QvCanvas.h"
#include "label/elements/QvStream.h"
#include "base/LayoutTypen.h"

#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QPainter;
class TdbProjectBase;
class TdbQSO;
class TProjectFelder;

namespace qdlabel {

class TQvShape;
class TQvElementListe;
class TQvGriff;

enum class TQvContainerArt {
    Blatt,         // the designer's sheet
    VorschauZelle, // a print-preview cell
    VorschauPanel, // the designer's preview panel "LabelblattVorschau"
    Anzeige,       // other label preview panels and the symbol box: show only
};

// What a container lends its elements.
class TQvContainer
{
public:
    virtual ~TQvContainer() = default;
    virtual TQvContainerArt ContainerArt() const = 0;
    // Lengths to pixels and back; forpaint: screen at the zoom, else printer pixels;
    // absolut: a length, else a position.
    virtual int32_t ikonvmm2Pix(Length e, bool horiz, bool forpaint, bool absolut) = 0;
    virtual Length ikonvPix2mm(int32_t i, bool horiz, bool forpaint, bool absolut) = 0;
    // Grid snap of a point in mm; unchanged unless the sheet aligns to its grid.
    virtual void FindeGitterPunkt(double x, double y, double &gx, double &gy)
    {
        gx = x;
        gy = y;
    }
    // Left and top of the sheet's underlay in sheet pixels.
    virtual int32_t UntergrundLeft() const { return 0; }
    virtual int32_t UntergrundTop() const { return 0; }
    virtual int32_t UntergrundWidth() const { return 0; }
    virtual int32_t UntergrundHeight() const { return 0; }
    // The label outline in mm (left, top, width, height); empty off the sheet.
    virtual QRectF UmrissMm() const { return {}; }
    // A preview cell converts for the label position set here.
    virtual void SetzeLabelPosition(int32_t /*zeile*/, int32_t /*spalte*/) {}
    virtual int32_t Seite() const { return 0; }
    virtual int32_t AktZeile() const { return 0; }
    virtual int32_t AktSpalte() const { return 0; }
    // The sheet's current pen, brush and line width for new elements; false elsewhere.
    virtual bool AktStift(TQvPen & /*pen*/, TQvBrush & /*brush*/, double & /*linie*/) const
    {
        return false;
    }
    // The sheet's current font name and height (mm) for new texts; false elsewhere.
    virtual bool AktSchrift(QString & /*name*/, double & /*hoehe*/) const { return false; }
    // Unmarks every other element and picture of the sheet before el is marked.
    virtual void DemarkiereAndere(TQvShape * /*el*/) {}
    // An element of the container was marked or unmarked (the panel follows it).
    virtual void MarkierungGeaendert(TQvShape * /*el*/, bool /*markiert*/) {}
    // Places linked successors again to the right of their predecessors.
    virtual void AnpassungNachfolger();
    // The container's elements in control order; none where it keeps no list.
    virtual const TQvElementListe *ElementListe() const { return nullptr; }
    // The designer's automatic record numbering of placeholders; off elsewhere.
    virtual bool MitAutoDSNummer() const { return false; }

    bool IstVorschau() const
    {
        return ContainerArt() == TQvContainerArt::VorschauZelle ||
               ContainerArt() == TQvContainerArt::VorschauPanel;
    }
};

// The converters of container c (none for no container) as lengths.
TqvKonvmm2PixFunc KonvMm2PixVon(TQvContainer *c);
TqvKonvPix2mmFunc KonvPix2mmVon(TQvContainer *c);

// The print-condition evaluator of the QSO layer: false for an empty list, true for a list of
// empty slots, else true when every non-empty record holds for the QSO. The QSO layer installs
// it at start; while none is installed no condition hides an element.
using NurNichtWennFunc = bool(TdbProjectBase *dbLabel, TdbQSO *dbQSO,
                              const TMaskenOptionListe &liste);
qdbase::Seam<NurNichtWennFunc> &NurNichtWennErfuellt();

// The chain layout of linked elements that containers run; the design loader installs it.
qdbase::Seam<void(TQvContainer &owner)> &NachfolgerAnpassung();

// The display text of an element's print conditions for the property panel: was 1 the only-if
// list, 2 the not-if list, 3 the optional texts. The label module installs it; until then
// the texts are empty.
qdbase::Seam<QString(TdbProjectBase *dbLabel, TQvShape &element, uint8_t was)> &
MaskenOptionAnzeige();

// Paint modes of DoPaint.
inline constexpr uint8_t kModusBildschirm = 0; // own canvas, screen pixels, relative
inline constexpr uint8_t kModusDrucker = 1;    // page canvas, printer pixels, absolute
inline constexpr uint8_t kModusBild = 2;       // picture of the design, screen pixels, absolute

class TQvShape
{
public:
    explicit TQvShape(TQvContainer *AOwner);
    virtual ~TQvShape();
    TQvShape(const TQvShape &) = delete;
    TQvShape &operator=(const TQvShape &) = delete;

    // A copy of this element on NeuOwner (or on its own container), placed at pixel (x, y)
    // with MitPos, else 10 pixels right and down.
    virtual std::unique_ptr<TQvShape> Dupliziere(bool MitPos, int32_t x, int32_t y,
                                                 TQvContainer *NeuOwner) const = 0;
    virtual char Typkennung() const = 0;

    TQvContainer *Owner() const { return owner_; }

    // Geometry: the edges of the upright box around the element.
    Length Links() const { return GetLinks(); }
    Length Oben() const { return GetOben(); }
    Length Rechts() const { return GetRechts(); }
    Length Unten() const { return GetUnten(); }
    virtual Length GetLinks() const { return {}; }
    virtual Length GetOben() const { return {}; }
    virtual Length GetRechts() const { return {}; }
    virtual Length GetUnten() const { return {}; }
    enum class Kante { Links, Oben, Rechts, Unten };
    // Each edge move goes to SetzeKante unless a class moves that edge itself.
    virtual void SetLinks(Length v) { SetzeKante(Kante::Links, v); }
    virtual void SetOben(Length v) { SetzeKante(Kante::Oben, v); }
    virtual void SetRechts(Length v) { SetzeKante(Kante::Rechts, v); }
    virtual void SetUnten(Length v) { SetzeKante(Kante::Unten, v); }
    // The four edges of the panel's box (mm); an edge that would pass the opposite one moves
    // after it, so that the box is moved rather than squeezed.
    void SetzeRahmen(double links, double oben, double breite, double hoehe);
    double Winkel() const { return FWinkel; }
    virtual void SetWinkel(double) {}

    // Control bounds in container pixels.
    int32_t Left() const { return bLeft_; }
    int32_t Top() const { return bTop_; }
    int32_t Width() const { return bWidth_; }
    int32_t Height() const { return bHeight_; }
    void SetCBounds(int32_t l, int32_t t, int32_t w, int32_t h);

    bool Markiert() const { return FMarkiert; }
    virtual void SetMarkiert(bool Value);
    virtual bool MarkierungErlaubt() const { return !gesperrt && Enabled; }
    // Marked alone by a click and dragged on the sheet; by default what may join a
    // multi-selection.
    virtual bool EinzelnWaehlbar() const { return MarkierungErlaubt(); }

    virtual void Verschiebe(int32_t deltax, int32_t deltay, bool auchnachfolger, bool komplett);

    // Grab handles and grips, only for an unlocked element on the sheet: created when it is
    // marked, freed when it is unmarked. The base gives frame lines, the eight resize
    // handles and the move grip; classes give fewer or other grips.
    virtual void _InitEcken();
    // Re-places every grip; skipped while the element is being dragged.
    virtual void UpdateEcken();
    // Shows and enables (and re-places) every grip, or hides and disables it.
    virtual void _EnableEcken(bool e);
    void _LoescheEcken();
    std::vector<std::unique_ptr<TQvGriff>> Ecken;
    virtual void MouseMoveBeiEingabe(int32_t x, int32_t y);
    // The property panel: which controls and commands apply to the element (the change flags
    // are cleared and the element becomes the panel's object), and the panel's values taken
    // back into the element. The editor's state owner calls both while its editor is active.
    virtual void EnableEingabe(EditorPanelState &panel);
    virtual void EigenschaftenZuweisen(EditorPanelState &panel);
    // Writes the element's values into the panel while it is the panel's object.
    virtual void InEigenschaften(EditorPanelState &panel);
    virtual void UpdateShape(bool komplett);
    virtual void SetLeftWidth();
    virtual void SetTopHeight();
    virtual void SetTopHeightLeftWidth();
    virtual void setLORU(Length L, Length O, Length R, Length U);

    // Hit test in element pixels (sheet only).
    virtual bool PointInShape(int32_t x, int32_t y);
    virtual void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty);
    // Paints the element into the container's painter (container pixels).
    void Paint(QPainter &p);
    // Prints onto p, the page being printed (printer, PDF or page picture, printer pixels).
    // What the paint throws goes to the caller, p's state restored.
    virtual void Druck(QPainter &p);
    // Paints onto a picture of the whole design (container pixels).
    void ZeichneBild(QPainter &p);

    virtual void Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen);
    virtual bool Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                      TdbProjectBase *dbLabel, TdbQSO *dbQSO);
    // The same on the element block of the current label row, up to its used length.
    void Save(TProjectFelder &dbLabel, int32_t &AktIndex, bool Zaehlen);
    bool Load(TProjectFelder &dbLabel, int32_t &AktIndex, TdbQSO *dbQSO);

    virtual void SetBrushColor(uint32_t c) { Brush.Color = c; }
    virtual void SetBrushStyle(TBrushStyle s) { Brush.Style = s; }
    virtual void SetPenColor(uint32_t c) { Pen.Color = c; }
    virtual void SetLinie(double e) { Linienstaerke = e; }
    virtual void SetLinieStyle(TPenStyle s) { Pen.Style = s; }
    // Text elements keep a font; the others ignore these.
    virtual void SetFontHeight(double) {}
    virtual void SetFontName(const QString &) {}
    virtual void SetFontStyle(TFontStyles) {}
    virtual void SetFontColor(uint32_t) {}
    virtual void SetKarteKennz(const QString &KZ) { KarteKennz = KZ.left(kMaxShortString); }
    virtual void ChangeLinien(double e) { Linienstaerke *= e; }
    virtual void Spiegeln(bool /*horizontal*/) {}
    bool Hatoption() const { return !NurWennListe.empty() || !NichtwennListe.empty(); }

    void NurNichtwenn(TdbProjectBase *dbLabel, TdbQSO *dbQSO);
    virtual void UpdateNurNichtWennOptText(int32_t DSNummer, TdbProjectBase *dbLabel,
                                           TdbQSO *dbQSO);

    // Lengths to container pixels and back through the container's converters; forpaint:
    // screen at the zoom, else printer pixels; absolut: a length, else a position.
    int32_t Konvmm2Pix(Length e, bool horiz, bool forpaint, bool absolut);
    Length KonvPix2mm(int32_t i, bool horiz, bool forpaint, bool absolut);

    TqvKonvmm2PixFunc OnKonvmm2Pix;
    TqvKonvPix2mmFunc OnKonvPix2mm;

    bool FMarkiert = false;
    double FWinkel = 0;
    int32_t iLeft = 0, iTop = 0, iHeight = 0, iWidth = 0;
    int32_t StartX = 0, StartY = 0;
    int32_t StartDragX = 0, StartDragY = 0, StartDragTop = 0, StartDragLeft = 0;
    bool qvSizing = false;
    double Linienstaerke = 0;
    bool dontupdate = false;
    bool wirdgezogen = false;
    bool gesperrt = false;
    bool Teilsperre = false;
    bool beimladen = false;
    TQvShape *parentsymbol = nullptr;
    TMaskenOptionListe NurWennListe;
    TMaskenOptionListe NichtwennListe;
    int32_t Seite = 0, Zeile = 0, Spalte = 0;
    bool ersetzt = false;
    bool nichtdrucken = false;
    bool schattiert = false;
    QString KarteKennz;
    uint32_t Brushcolor2 = 0;
    uint32_t Brushcolor3 = 0;
    double colorTrenner1 = 0;
    double ColorTrenner2 = 0;
    bool Farbverlauf = false;
    int32_t Vorgaenger = 0;
    TQvShape *TCVorgaenger = nullptr;
    bool hatvorgaenger = false;
    int32_t lblDSNummer = 0;

    TQvPen Pen;
    TQvBrush Brush;
    TQvFont Font;
    int32_t Tag = 0;
    bool Enabled = true;
    bool Visible = true;

    // The smallest extent an edge move leaves a box, in millimetres.
    static constexpr double kMinAusdehnung = 0.000001;

protected:
    // One edge of the box moved to v; nothing here.
    virtual void SetzeKante(Kante, Length) {}
    static bool Waagerecht(Kante k) { return k == Kante::Links || k == Kante::Rechts; }
    static bool Vorn(Kante k) { return k == Kante::Links || k == Kante::Oben; }
    // The box's pixel start and extent across (waagerecht) or down; a shadow adds a tenth.
    void PixelSpanne(bool waagerecht, int32_t &anfang, int32_t &ausdehnung);
    // The pixel bounds across (waagerecht) or down after an edge move.
    void PasseGrenzenAn(bool waagerecht) { waagerecht ? SetLeftWidth() : SetTopHeight(); }
    // Moves the start edge (left or top) of a box to v, the far edge staying put.
    template <class T> static void setzeAnfangskante(T &anfang, T &ausdehnung, T v)
    {
        ausdehnung = ausdehnung + (anfang - v);
        anfang = v;
        if (ausdehnung <= T())
            ausdehnung = minAusdehnung<T>();
    }
    // Moves the far edge (right or bottom) of a box starting at anfang to v.
    template <class T> static void setzeEndkante(T anfang, T &ausdehnung, T v)
    {
        ausdehnung = v - anfang;
        if (ausdehnung <= T())
            ausdehnung = minAusdehnung<T>();
    }
    template <class T> static constexpr T minAusdehnung()
    {
        if constexpr (std::is_same_v<T, Length>)
            return Length::fromMm(kMinAusdehnung);
        else
            return kMinAusdehnung;
    }
    // Copy construction: the base part of sh onto NeuOwner (or sh's container). The angle
    // is not copied here: each class's CreateDup sets it through its SetWinkel.
    TQvShape(const TQvShape &sh, TQvContainer *NeuOwner);
    // The container's current font name and height and its pen colour, where it has them,
    // into a new text element's fields.
    void UebernimmAktSchrift(QString &name, double &hoehe, uint32_t &farbe) const;
    // Moves the box by (dx, dy), each leading edge first.
    void VerschiebeKanten(Length dx, Length dy);
    // Places a fresh copy: at pixel (x, y) with MitPos, else 10 pixels right and down.
    void PlatziereKopie(bool MitPos, int32_t x, int32_t y);
    // Takes a fresh copy and places it as PlatziereKopie does.
    template <class T>
    static std::unique_ptr<T> Platziert(T *kopie, bool MitPos, int32_t x, int32_t y)
    {
        std::unique_ptr<T> k(kopie);
        k->PlatziereKopie(MitPos, x, y);
        return k;
    }
    // Places a new element at container pixel (X, Y), breite by hoehe pixels large, and starts
    // the drag there.
    void PlatziereNeu(int32_t X, int32_t Y, int32_t breite, int32_t hoehe);
    // The same for a new element unless (X, Y) is the load position (-1000, -1000); beimladen
    // stays set for an element built for loading.
    void PlatziereNeuOderLade(int32_t X, int32_t Y, int32_t breite, int32_t hoehe);
    // The canvas pen of the element's line: its width in pixels (a zero width drawn as one
    // pixel), the given style, the pen mode (inverted while a locked element is marked) and
    // the colour.
    void SetzeLinienStift(TQvCanvas &canvas, bool forpaint, TPenStyle style);
    // The print conditions (only-if, then not-if list) and the record version that follows
    // them in the stream.
    void SaveBedingungen(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) const;
    bool LadeBedingungen(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                         int32_t &version);
    void ZeichneMarken(TQvCanvas &canvas, uint8_t mode);
    bool AufBlatt() const;
    // The frame lines (Tags 11 to 14), the resize handles (1 to 8) when asked, the move grip
    // when asked.
    void ErzeugeStandardEcken(bool mitGroesse, bool mitKreuz);

private:
    TQvContainer *owner_;
    int32_t bLeft_ = 0, bTop_ = 0, bWidth_ = 0, bHeight_ = 0;
};

// Edge k of the box around elemente; 0 for none.
Length UmfassendeKante(const std::vector<TQvShape *> &elemente, TQvShape::Kante k);

// The copy trio of element class E on base B with type letter Typ. CreateDup builds E's copy
// with E's copy constructor E(const E &, TQvContainer *) and places it; a class that finishes
// its copy otherwise declares its own CreateDup, which Dupliziere then calls. E befriends the
// template (friend Art;) so that it can reach E's copy constructor.
template <class E, class B, char Typ> class TQvElementArt : public B
{
public:
    static std::unique_ptr<E> CreateDup(const E &sh, bool MitPos, int32_t x, int32_t y,
                                        TQvContainer *NeuOwner)
    {
        return TQvShape::Platziert(new E(sh, NeuOwner), MitPos, x, y);
    }
    std::unique_ptr<TQvShape> Dupliziere(bool MitPos, int32_t x, int32_t y,
                                         TQvContainer *NeuOwner) const override
    {
        return E::CreateDup(static_cast<const E &>(*this), MitPos, x, y, NeuOwner);
    }
    char Typkennung() const override { return Typ; }

protected:
    using Art = TQvElementArt;
    using B::B;
};

} // namespace qdlabel
