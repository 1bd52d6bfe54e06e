#pragma once
// The print-preview box and its page cells. A cell is the coordinate system of the elements
// of one page: on a preview box it converts for the screen (box resolution and zoom) or the
// printer (resolution, offsets, sheet alignment, calibration and the label position on the
// sheet); elsewhere with a fixed scale. It also keeps the QSO field values of the records
// laid out on its page.
#include "base/Seam.h"
#include "label/druck/PapierSeite.h"
#include "label/elements/QvElementListe.h"
#include "label/elements/QvShape.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TdbProject;

namespace qdlabel {

// What the cells ask of the current printer.
struct TDruckerDaten
{
    int32_t LogpixelsX = 0;
    int32_t LogpixelsY = 0;
    int32_t LeftMarginpix = 0; // physical offsets
    int32_t TopMarginpix = 0;
    int32_t PageWidthPix = 0;
    int32_t PageHeightPix = 0;
    bool HochQuer = true; // portrait
    Length PaperWidthmm;
    Length PaperHeightmm;
    Length PrintableWidthmm;
    Length PrintableHeightmm;
    Length LeftMarginmm;
    Length TopMarginmm;
};
// The current printer's data; reads the print service unless replaced.
qdbase::Seam<TDruckerDaten()> &DruckerDaten();
// Height and width in mm of the stock or card a label is set on; false when it has none. Set
// by the label functions (label/formats); without them a cell has no label size.
qdbase::Seam<bool(TdbProject *dbLabel, double &hoehe, double &breite)> &EtikettenMass();

// Field-value cache: 100 fields by 10 records.
inline constexpr int32_t kErsetzungFelder = 100;
inline constexpr int32_t kErsetzungSaetze = 10;
inline constexpr int32_t kBildCacheGroesse = 10;

// The page from the printer's data: left and top margin as the printer gives them, right and
// bottom what remains.
TPapierSeite PapierSeite(const TDruckerDaten &d);

// An outline's length from px sheet pixels at ppi pixels per inch and a zoom in percent,
// unchanged where ppi times the zoom is 0 or less; and its sheet pixels from the length.
void ZoomPixNachMm(Length &l, double px, double ppi, double zoomprozent);
int32_t ZoomMmNachPix(Length l, double ppi, double zoomprozent);

class TqvDruckVorschau;

class TQvDEtik : public TQvContainer, public TPapierSeite
{
public:
    // box: the preview box the cell stands on, or none (dialog preview); dbLabel may be none.
    TQvDEtik(TqvDruckVorschau *box, TdbProject *dbLabel);
    ~TQvDEtik() override;
    TQvDEtik(const TQvDEtik &) = delete;
    TQvDEtik &operator=(const TQvDEtik &) = delete;

    TQvContainerArt ContainerArt() const override { return TQvContainerArt::VorschauZelle; }
    int32_t ikonvmm2Pix(Length e, bool horiz, bool forpaint, bool absolut) override;
    Length ikonvPix2mm(int32_t i, bool horiz, bool forpaint, bool absolut) override;
    void SetzeLabelPosition(int32_t zeile, int32_t spalte) override
    {
        aktZeile_ = zeile;
        aktSpalte_ = spalte;
    }
    int32_t Seite() const override { return seite_; }
    int32_t AktZeile() const override { return aktZeile_; }
    int32_t AktSpalte() const override { return aktSpalte_; }
    const TQvElementListe *ElementListe() const override { return &Elemente; }

    TqvDruckVorschau *Box() const { return box_; }
    TdbProject *dbLabel() const { return dbLabel_; }
    void SetSeite(int32_t s) { seite_ = s; }

    // Pixel bounds of the cell (relative to the box).
    void SetBounds(int32_t l, int32_t t, int32_t w, int32_t h) { pix_ = QRect(l, t, w, h); }
    int32_t PixLeft() const { return pix_.left(); }
    int32_t PixTop() const { return pix_.top(); }
    int32_t PixWidth() const { return pix_.width(); }
    int32_t PixHeight() const { return pix_.height(); }

    // Millimetre fields from the pixel bounds; only on a preview box.
    void SetTopmm();
    void SetLeftmm();
    void SetWidthmm();
    void SetHeightmm();
    // The pixel bounds from the millimetre fields; 0 off a preview box.
    int32_t GetTopPix() const;
    int32_t GetleftPix() const;
    int32_t GetHeightPix() const;
    int32_t GetWidthPix() const;

    // Cache entry of field f (1..100) and record r (1..10).
    static int32_t ErsetzungIndex(int32_t f, int32_t r) { return 10 * (f - 1) + (r - 1); }
    QByteArray &Textersetzung(int32_t f, int32_t r)
    {
        return Textersetzungen[size_t(ErsetzungIndex(f, r))];
    }
    // Fills record slot r with the fields lese(1..100) up to the first entry already filled.
    void FuelleErsetzungen(int32_t r, const std::function<QByteArray(int32_t)> &lese);
    // The highest record with a non-empty entry, 0 when none.
    int32_t HoechsterSatz() const;

    Length Topmm, Leftmm, Widthmm, Heightmm;
    double DPix = 0; // pixels per mm off a preview box
    bool nqd3kompatibel = false;
    Length qvehoehe, qvebreite; // the label's stock or card
    std::array<QByteArray, size_t(kErsetzungFelder *kErsetzungSaetze)> Textersetzungen;
    TQvElementListe Elemente;

private:
    bool bildEMail() const;
    double bildDpi() const;
    double bildschirmDpi(bool horiz) const;
    int32_t mm2PixPrim(Length e, bool horiz, bool forpaint, bool absolut);

    TqvDruckVorschau *box_;
    TdbProject *dbLabel_;
    int32_t seite_ = 0, aktZeile_ = 0, aktSpalte_ = 0;
    QRect pix_;
};

struct TDruckVImages
{
    QByteArray Name; // empty: free slot
    std::unique_ptr<QImage> Picture;
};

// A page entry of the box: the cell first, the rest belongs to the layout step.
struct TBlattEintrag
{
    TQvDEtik *Zelle = nullptr;
};

class TqvDruckVorschau
{
public:
    TqvDruckVorschau() = default;
    ~TqvDruckVorschau();
    TqvDruckVorschau(const TqvDruckVorschau &) = delete;
    TqvDruckVorschau &operator=(const TqvDruckVorschau &) = delete;

    // Takes the cell as a child and appends its page entry.
    TQvDEtik *NeueSeite(std::unique_ptr<TQvDEtik> zelle);
    // Frees every cell with its elements, empties the page list and the picture cache.
    void Clear();
    int32_t AnzahlZellen() const { return int32_t(zellen_.size()); }

    // The picture of a file through the cache: a hit shares it, else the first free entry
    // takes the name and the loaded picture; none when all entries hold other names.
    const QImage *CacheBild(const QByteArray &name,
                            const std::function<QImage(const QByteArray &)> &lade);

    std::array<TDruckVImages, kBildCacheGroesse> dvimagescache;
    // Top-left of the underlay the cell positions are measured from.
    int32_t UntergrundLeft = 0;
    int32_t UntergrundTop = 0;
    double aktzoomprozent = 100;
    int32_t PixelsPerInchx = 0;
    int32_t PixelsPerInchY = 0;
    int32_t AktSeite = 0;
    // The stock's left and top margin and the steps between its labels.
    Length aLinkerRand, aHorizAbstand, aObererRand, aVertAbstand;
    std::vector<TBlattEintrag> BlattList;

private:
    std::vector<std::unique_ptr<TQvDEtik>> zellen_;
};

} // namespace qdlabel
