/*
 * Converts between millimetres and pixels for the cells of a print preview, and keeps the cells,
 * their field values and a small picture cache. A conversion first picks its resolution: screen
 * with zoom, mail picture, or printer. Positions then gain the label's place on the sheet and, for
 * the printer, alignment, calibration and margins, while lengths are only scaled. Printer data and
 * label size come through replaceable callbacks. The preview box owns the cells, and its page list
 * merely points to them.
 */
#include "label/elements/QvDEtik.h"

#include "label/druck/Length.h"
#include "label/druck/PrintSS.h"
#include "projects/dbProjectTabelle.h"

#include <cmath>

namespace qdlabel {

namespace {

// The low nibble holds the first two values and the high nibble the others, so one byte combines
// both directions: 0x21 is kAusrichtMitte with kAusrichtUnten.
constexpr uint8_t kAusrichtMitte = 0x01;
constexpr uint8_t kAusrichtRechts = 0x02;
constexpr uint8_t kAusrichtVMitte = 0x10;
constexpr uint8_t kAusrichtUnten = 0x20;

// The default source behind DruckerDaten(). It asks the print service anew on each call, so
// nothing is kept when the printer changes.
TDruckerDaten druckerDatenAusDruckdienst()
{
    qdprint::TPrintSS &p = qdprint::oPrintSS();
    TDruckerDaten d;
    d.LogpixelsX = p.getAktPrinterLogpixelsX();
    d.LogpixelsY = p.getAktPrinterLogpixelsY();
    d.LeftMarginpix = p.getLeftMarginpix();
    d.TopMarginpix = p.getTopMarginpix();
    d.PageWidthPix = p.getPageWidthPix();
    d.PageHeightPix = p.getPageHeightPix();
    d.HochQuer = p.getAktPrinterHochQuer();
    d.PaperWidthmm = p.getPaperWidthmm();
    d.PaperHeightmm = p.getPaperHeightmm();
    d.PrintableWidthmm = p.getPrintableWidthmm();
    d.PrintableHeightmm = p.getPrintableHeightmm();
    d.LeftMarginmm = p.getLeftMarginmm();
    d.TopMarginmm = p.getTopMarginmm();
    return d;
}

bool istBildEMailTyp(uint8_t t)
{
    return t == kEMailRueckseite || t == kEMailZweiBilder;
}

// Whole millimetres, cut towards zero.
Length ganzeMm(Length l)
{
    // 3.9 becomes 3 and -3.9 becomes -3.
    return Length::fromMm(std::trunc(l.mm()));
}

} // namespace

qdbase::Seam<TDruckerDaten()> &DruckerDaten()
{
    // Created on first use and returned by reference, so a replacement applies to the whole
    // program.
    static qdbase::Seam<TDruckerDaten()> seam(druckerDatenAusDruckdienst);
    return seam;
}

qdbase::Seam<bool(TdbProject *, double &, double &)> &EtikettenMass()
{
    // Starts without a function, so callers must test it before calling, as the cell's constructor
    // does.
    static qdbase::Seam<bool(TdbProject *, double &, double &)> seam;
    return seam;
}

// ---- TQvDEtik

TQvDEtik::TQvDEtik(TqvDruckVorschau *box, TdbProject *dbLabel) : box_(box), dbLabel_(dbLabel)
{
    if (!dbLabel_)
        return;
    double hoehe = 0, breite = 0; // cm
    if (auto &mass = EtikettenMass(); mass && mass(dbLabel_, hoehe, breite)) {
        qvehoehe = Length::fromCm(hoehe);
        qvebreite = Length::fromCm(breite);
    }
    // Mail pictures take their resolution from the chosen picture size, so the page measures of
    // the printer are not fetched.
    if (istBildEMailTyp(dbLabel_->EMailTyp()))
        return;
    auto &quelle = DruckerDaten();
    if (!quelle)
        return;
    // The cast assigns only the page part of the cell; its other members stay untouched.
    static_cast<TPapierSeite &>(*this) = PapierSeite(quelle());
}

TQvDEtik::~TQvDEtik() = default;

bool TQvDEtik::bildEMail() const
{
    return dbLabel_ && istBildEMailTyp(dbLabel_->EMailTyp());
}

double TQvDEtik::bildDpi() const
{
    // Without a label 72 applies as for size 0, and values other than 0 and 1 give 300.
    switch (dbLabel_ ? dbLabel_->EMailBildgroesse() : 0) {
    case 0:
        return 72;
    case 1:
        return 150;
    default:
        return 300;
    }
}

double TQvDEtik::bildschirmDpi(bool horiz) const
{
    // 96 pixels per inch at 150 percent zoom give 144. Needs a box, which callers check
    // beforehand.
    return (horiz ? box_->PixelsPerInchx : box_->PixelsPerInchY) * box_->aktzoomprozent / 100.0;
}

TPapierSeite PapierSeite(const TDruckerDaten &d)
{
    // The values are matched by position, so their order must follow the fields of TPapierSeite.
    // Paper 210 wide, printable 200 and left margin 4 leave 6 on the right.
    return {d.PaperWidthmm,
            d.PaperHeightmm,
            d.PrintableWidthmm,
            d.PrintableHeightmm,
            d.LeftMarginmm,
            d.TopMarginmm,
            d.PaperWidthmm - d.PrintableWidthmm - d.LeftMarginmm,
            d.PaperHeightmm - d.PrintableHeightmm - d.TopMarginmm};
}

void ZoomPixNachMm(Length &l, double px, double ppi, double zoomprozent)
{
    if (ppi * zoomprozent > 0)
        l = Length::fromZoomedPixels(px, ppi, zoomprozent);
}

int32_t ZoomMmNachPix(Length l, double ppi, double zoomprozent)
{
    return l.toZoomedPixels(ppi, zoomprozent);
}

void TQvDEtik::SetTopmm()
{
    // The underlay offset is taken off here and added again in GetTopPix. A top of 106 with offset
    // 10 at 96 pixels per inch and 100 percent gives 25.4 mm. Width and height are lengths and
    // need no offset.
    if (box_)
        ZoomPixNachMm(Topmm, PixTop() - box_->UntergrundTop, box_->PixelsPerInchY,
                      box_->aktzoomprozent);
}

void TQvDEtik::SetLeftmm()
{
    if (box_)
        ZoomPixNachMm(Leftmm, PixLeft() - box_->UntergrundLeft, box_->PixelsPerInchx,
                      box_->aktzoomprozent);
}

void TQvDEtik::SetWidthmm()
{
    if (box_)
        ZoomPixNachMm(Widthmm, PixWidth(), box_->PixelsPerInchx, box_->aktzoomprozent);
}

void TQvDEtik::SetHeightmm()
{
    if (box_)
        ZoomPixNachMm(Heightmm, PixHeight(), box_->PixelsPerInchY, box_->aktzoomprozent);
}

int32_t TQvDEtik::GetTopPix() const
{
    return box_ ? ZoomMmNachPix(Topmm, box_->PixelsPerInchY, box_->aktzoomprozent) +
                      box_->UntergrundTop
                : 0;
}

int32_t TQvDEtik::GetleftPix() const
{
    return box_ ? ZoomMmNachPix(Leftmm, box_->PixelsPerInchx, box_->aktzoomprozent) +
                      box_->UntergrundLeft
                : 0;
}

int32_t TQvDEtik::GetHeightPix() const
{
    return box_ ? ZoomMmNachPix(Heightmm, box_->PixelsPerInchY, box_->aktzoomprozent) : 0;
}

int32_t TQvDEtik::GetWidthPix() const
{
    return box_ ? ZoomMmNachPix(Widthmm, box_->PixelsPerInchx, box_->aktzoomprozent) : 0;
}

Length TQvDEtik::ikonvPix2mm(int32_t i, bool horiz, bool forpaint, bool absolut)
{
    // Only lengths are converted back; a position yields zero.
    if (!absolut)
        return {};
    if (forpaint && !box_)
        return Length::fromPixelsPerMm(i, DPix);
    double x = 0;
    if (forpaint)
        x = bildschirmDpi(horiz);
    else if (bildEMail())
        x = bildDpi();
    else if (auto &quelle = DruckerDaten()) {
        const TDruckerDaten d = quelle();
        x = horiz ? d.LogpixelsX : d.LogpixelsY;
    }
    return Length::fromDevicePixels(i, x);
}

int32_t TQvDEtik::ikonvmm2Pix(Length e, bool horiz, bool forpaint, bool absolut)
{
    // Without a box the fixed scale applies, whatever the flags say, and mm2PixPrim, which uses
    // box_ unchecked, is not reached.
    if (!box_)
        return e.toPixelsPerMm(DPix);
    try {
        return mm2PixPrim(e, horiz, forpaint, absolut);
    } catch (...) {
        return 0;
    }
}

// Adds the shifts to e in millimetres, scales the sum once by d, and finally takes off the printer
// offset in pixels.
int32_t TQvDEtik::mm2PixPrim(Length e, bool horiz, bool forpaint, bool absolut)
{
    double d = 0;
    Length g;     // alignment shift
    double c = 0; // printer offset, pixels
    Length h;     // old-layout margin
    const bool position = !absolut;
    const uint8_t ausricht = dbLabel_ ? dbLabel_->ausricht() : 0;
    // Changes e itself, so it must run only once per conversion; only printer positions are
    // calibrated.
    const auto versatz = [&] {
        if (dbLabel_)
            e = e + Length::fromMm(horiz ? dbLabel_->VersatzH() : dbLabel_->VersatzV());
    };
    if (forpaint) {
        d = bildschirmDpi(horiz);
    } else if (bildEMail()) {
        d = bildDpi();
    } else {
        TDruckerDaten dr;
        if (auto &quelle = DruckerDaten())
            dr = quelle();
        d = horiz ? dr.LogpixelsX : dr.LogpixelsY;
        if (nqd3kompatibel) {
            // In this mode the sheet is aligned on the whole paper width or height: paper 210 and
            // label 100 give a shift of 55 centred or 110 at the far end. The margin is subtracted
            // later in millimetres.
            if (position) {
                const Length P = horiz ? PaperWidth : PaperHeight;
                h = horiz ? LeftMargin : TopMargin;
                if (horiz) {
                    if ((ausricht & 0x0F) == kAusrichtMitte)
                        g = (P - qvebreite) / 2;
                    else if ((ausricht & 0x0F) == kAusrichtRechts)
                        g = P - qvebreite;
                } else {
                    if ((ausricht & 0xF0) == kAusrichtVMitte)
                        g = (P - qvehoehe) / 2;
                    else if ((ausricht & 0xF0) == kAusrichtUnten)
                        g = P - qvehoehe;
                }
                versatz();
            }
        } else if (position) {
            c = horiz ? dr.LeftMarginpix : dr.TopMarginpix;
            // Portrait: the low nibble acts across, the high nibble down; landscape swaps.
            const bool niedrig = horiz == dr.HochQuer;
            const uint8_t wert = niedrig ? (ausricht & 0x0F) : (ausricht & 0xF0);
            const bool mitte = niedrig ? wert == kAusrichtMitte : wert == kAusrichtVMitte;
            const bool ende = niedrig ? wert == kAusrichtRechts : wert == kAusrichtUnten;
            // The first page's cell supplies the sheet size for all pages; with an empty page list
            // the cell uses its own.
            const TQvDEtik *S = box_->BlattList.empty() ? this : box_->BlattList.front().Zelle;
            if ((mitte || ende) && d > 0) {
                // The page from printer pixels, the sheet from its pixels on the box; the
                // shift in whole millimetres.
                const double Q = horiz ? dr.PageWidthPix : dr.PageHeightPix;
                const double A = horiz ? S->GetWidthPix() : S->GetHeightPix();
                const double R = niedrig ? box_->PixelsPerInchx : box_->PixelsPerInchY;
                const Length blatt = R > 0 ? Length::fromInches(A / R) : Length();
                if (mitte) {
                    // With c = 50, Q = 4800, d = 600 and a 100 mm sheet, the page counts as 207.4
                    // mm, half the remainder is 53.7 and g becomes 53 mm; c drops to 25.
                    g = ganzeMm((Length::fromInches((2 * c + Q) / d) - blatt) / 2);
                    c = std::trunc(c / 2);
                } else {
                    // The same numbers give 203.2 - 100, so g is 103 mm. The negated c makes the
                    // final subtraction add the 50 pixels.
                    g = ganzeMm(Length::fromInches(Q / d) - blatt);
                    c = -c;
                }
            }
            versatz();
        }
    }
    Length f;
    // Rows and columns count from 1: margin 5, step 40 and column 3 give 85 mm. This also applies
    // on the screen.
    if (position)
        f = horiz ? box_->aLinkerRand + box_->aHorizAbstand * (aktSpalte_ - 1)
                  : box_->aObererRand + box_->aVertAbstand * (aktZeile_ - 1);
    if (nqd3kompatibel && !forpaint && !bildEMail())
        return (e + f + g - h).toDevicePixels(d);
    // c is in device pixels already and is therefore taken off after scaling; for screen and mail
    // pictures it is 0.
    return (e + f + g).toDevicePixels(d) - int32_t(c);
}

void TQvDEtik::FuelleErsetzungen(int32_t r, const std::function<QByteArray(int32_t)> &lese)
{
    if (r < 1 || r > kErsetzungSaetze)
        return;
    for (int32_t f = 1; f <= kErsetzungFelder; ++f) {
        QByteArray &eintrag = Textersetzung(f, r);
        // An empty value from lese looks the same as an unread one. If field 1 is empty and field
        // 2 is not, a second call reads field 1 again and stops at field 2.
        if (!eintrag.isEmpty())
            return;
        eintrag = lese(f);
    }
}

int32_t TQvDEtik::HoechsterSatz() const
{
    // Searches from the last record downwards, so the first hit is the answer and gaps below it do
    // not matter.
    for (int32_t r = kErsetzungSaetze; r >= 1; --r)
        for (int32_t f = 1; f <= kErsetzungFelder; ++f)
            if (!Textersetzungen[size_t(ErsetzungIndex(f, r))].isEmpty())
                return r;
    return 0;
}

// ---- TqvDruckVorschau

TqvDruckVorschau::~TqvDruckVorschau()
{
    Clear();
}

TQvDEtik *TqvDruckVorschau::NeueSeite(std::unique_ptr<TQvDEtik> zelle)
{
    // The raw pointer is taken before the move empties zelle. It stays valid until Clear, which
    // destroys the cell.
    TQvDEtik *z = zelle.get();
    zellen_.push_back(std::move(zelle));
    BlattList.push_back(TBlattEintrag{z});
    return z;
}

void TqvDruckVorschau::Clear()
{
    // Cells go one by one, newest first, and the page entries pointing to them are dropped right
    // after.
    while (!zellen_.empty())
        zellen_.pop_back();
    BlattList.clear();
    for (auto &b : dvimagescache) {
        b.Picture.reset();
        b.Name.clear();
    }
    AktSeite = 0;
}

const QImage *TqvDruckVorschau::CacheBild(const QByteArray &name,
                                          const std::function<QImage(const QByteArray &)> &lade)
{
    // The returned picture belongs to the cache, so callers must not keep the pointer beyond
    // Clear.
    for (auto &b : dvimagescache)
        if (!b.Name.isEmpty() && b.Name == name)
            return b.Picture.get();
    for (auto &b : dvimagescache)
        if (b.Name.isEmpty()) {
            b.Name = name;
            // Whatever lade returns is stored, even a null image, so a failed load is not tried
            // again for that name before Clear.
            b.Picture = std::make_unique<QImage>(lade(name));
            return b.Picture.get();
        }
    // Entries are not displaced: with ten names held, an eleventh gets no picture and lade is not
    // called.
    return nullptr;
}

} // namespace qdlabel
