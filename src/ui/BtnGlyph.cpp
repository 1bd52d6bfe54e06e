/*
 * Paints the glyph and caption of a button and keeps the prepared state pictures in a cache shared
 * by the buttons. A strip of square or equal-width cells is cut up on demand: painting asks for a
 * state's picture, and the first request builds it and stores it in a list for that cell size.
 * Each glyph object holds slot numbers into that list, so its slots must go back before its strip
 * or cell count changes. The lists and the cache disappear when the last slots are returned and
 * are built again on the next need. Drawing first lays out glyph and caption, then paints the
 * background pattern, the glyph or a separate picture, and finally the caption.
 */
#include "ui/BtnGlyph.h"

#include "base/Runden.h"

#include "ui/qvForm.h"
#include "base/ProgrammFkt.h"
#include "ui/Winskal.h"
#include "ui/qvKleinControls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <cmath>

namespace {

// Hands out the owning pointer by reference, so callers can fill it as well as reset it. The
// function-local static exists from the first call on, independent of the start-up order of other
// globals.
std::unique_ptr<TGlyphCache> &cacheSlot()
{
    static std::unique_ptr<TGlyphCache> cache;
    return cache;
}

// Creates the cache when there is none, which can happen more than once in a run because the
// destructor of TButtonGlyph resets it.
TGlyphCache &cacheAnlegen()
{
    auto &c = cacheSlot();
    if (!c)
        c = std::make_unique<TGlyphCache>();
    return *c;
}

// Read from the palette at each call. Pictures already cached keep the colours they were built
// with until ReleaseImages discards them.
QColor btnFace()
{
    return QApplication::palette().color(QPalette::Button);
}
QColor btnHighlight()
{
    return QApplication::palette().color(QPalette::Light);
}
QColor btnShadow()
{
    return QApplication::palette().color(QPalette::Dark);
}

// Pixels of the colour become transparent; an image with its own alpha keeps it.
QImage maskiert(const QImage &bild, const QColor &maske)
{
    QImage r = bild.convertToFormat(QImage::Format_ARGB32);
    // An invalid QColor means no mask, which is how disabled pictures pass through AddMasked
    // unchanged.
    if (!maske.isValid() || bild.hasAlphaChannel())
        return r;
    // Only the colour bits are compared; the alpha byte is cut off on both sides.
    const QRgb m = maske.rgb() & 0xFFFFFF;
    for (int y = 0; y < r.height(); ++y) {
        auto *z = reinterpret_cast<QRgb *>(r.scanLine(y));
        for (int x = 0; x < r.width(); ++x)
            if ((z[x] & 0xFFFFFF) == m)
                z[x] = 0;
    }
    return r;
}

// Opaque pixels of the one colour get the other.
void ersetzeFarbe(QImage &bild, QRgb von, const QColor &nach)
{
    // Reads the scan lines as QRgb, so the image must be in a 32-bit format; callers convert to
    // ARGB32 first.
    for (int y = 0; y < bild.height(); ++y) {
        auto *z = reinterpret_cast<QRgb *>(bild.scanLine(y));
        for (int x = 0; x < bild.width(); ++x)
            if (qAlpha(z[x]) == 255 && (z[x] & 0xFFFFFF) == (von & 0xFFFFFF))
                z[x] = nach.rgba();
    }
}

// The drawn (dark, opaque) pixels of a glyph, the mask of the embossed look.
bool gezeichnet(QRgb px)
{
    // Mid grey (128) still counts as drawn, silver (192) and white do not.
    return qAlpha(px) >= 128 && qGray(px) < 192;
}

using qdbase::rundeGerade;

} // namespace

qdbase::Seam<QWidget *()> HauptSkalForm([]() -> QWidget * {
    return TProgrammFkt::GetHauptSkalForm();
});

// Null before the first TButtonGlyph exists and after the cache has been reset. The cache keeps
// ownership, so the pointer should not be stored.
TGlyphCache *SharedGlyphCache()
{
    return cacheSlot().get();
}

// ---------------------------------------------------------------- TGlyphList

TGlyphList::TGlyphList(int32_t width, int32_t height) : m_width(width), m_height(height) {}

// Takes the lowest free slot before growing: with slots 0 and 2 in use it returns 1, with 0 to 2
// in use it appends and returns 3. Used and m_bilder must stay equally long, since a slot number
// indexes both.
int32_t TGlyphList::AllocateSlot()
{
    for (int32_t i = 0; i < Used.size(); ++i)
        if (!Used.testBit(i)) {
            Used.setBit(i);
            return i;
        }
    m_bilder.append(QImage());
    Used.resize(int(m_bilder.size()));
    const int32_t slot = int32_t(m_bilder.size()) - 1;
    Used.setBit(slot);
    return slot;
}

int32_t TGlyphList::AddMasked(const QImage &bitmap, const QColor &maskColor)
{
    const int32_t slot = AllocateSlot();
    m_bilder[slot] = maskiert(bitmap, maskColor);
    // Counts occupied slots, not the length of m_bilder; ReturnList relies on it to recognise an
    // empty list.
    ++FCount;
    return slot;
}

void TGlyphList::Delete(int32_t slot)
{
    // The test keeps a second Delete of the same slot from lowering FCount again. The picture
    // itself stays in m_bilder until the slot is reused.
    if (isUsed(slot)) {
        --FCount;
        Used.clearBit(slot);
    }
}

bool TGlyphList::isUsed(int32_t slot) const
{
    return slot >= 0 && slot < Used.size() && Used.testBit(slot);
}

// ---------------------------------------------------------------- TGlyphCache

TGlyphList *TGlyphCache::GetList(int32_t width, int32_t height)
{
    // A new list is added only when no list has this size, so glyphs with equal cells share one.
    for (auto it = GlyphLists.rbegin(); it != GlyphLists.rend(); ++it)
        if ((*it)->Width() == width && (*it)->Height() == height)
            return it->get();
    GlyphLists.push_back(std::make_unique<TGlyphList>(width, height));
    return GlyphLists.back().get();
}

// Destroys the list once its last slot is free; the caller's pointer is then dangling and must be
// dropped, as ReleaseImages does. A list still in use by other glyphs stays.
void TGlyphCache::ReturnList(TGlyphList *list)
{
    if (!list || list->Count() != 0)
        return;
    for (auto it = GlyphLists.begin(); it != GlyphLists.end(); ++it)
        if (it->get() == list) {
            GlyphLists.erase(it);
            return;
        }
}

// ---------------------------------------------------------------- TBildListe

int32_t TBildListe::Add(const QString &name, const QImage &bild)
{
    // Names and pictures are parallel lists, joined by index. A duplicate name is appended too,
    // and IndexOf then finds the first one.
    m_namen.append(name);
    m_bilder.append(bild);
    return int32_t(m_bilder.size()) - 1;
}

int32_t TBildListe::IndexOf(const QString &name) const
{
    // Gives -1 for an unknown name, which PaintGlyph treats as nothing to draw.
    return int32_t(m_namen.indexOf(name));
}

// ---------------------------------------------------------------- TButtonGlyph

TButtonGlyph::TButtonGlyph() : FTransparentColor(0x80, 0x80, 0x00) // olive
{
    cacheAnlegen();
}

TButtonGlyph::~TButtonGlyph()
{
    // The slots must go back first, otherwise this glyph's own list would keep the cache from
    // being empty.
    ReleaseImages();
    if (cacheSlot() && cacheSlot()->Empty())
        cacheSlot().reset();
}

// Forgets all state pictures, so the next MakeStateImage builds them anew. The slots are deleted
// before the list is returned, because ReturnList drops a list only at count zero.
void TButtonGlyph::ReleaseImages()
{
    for (auto &s : FIndexs) {
        if (s != -1 && FGlyphList)
            FGlyphList->Delete(s);
        s = -1;
    }
    if (FGlyphList && cacheSlot())
        cacheSlot()->ReturnList(FGlyphList);
    FGlyphList = nullptr;
}

void TButtonGlyph::NotifyChange()
{
    if (OnChange)
        OnChange();
}

void TButtonGlyph::SourceChanged()
{
    // The bottom left pixel of the strip defines the transparent colour.
    if (!FOriginal.isNull())
        FTransparentColor = QColor::fromRgba(FOriginal.pixel(0, FOriginal.height() - 1));
    ReleaseImages();
    NotifyChange();
}

void TButtonGlyph::setGlyph(const QImage &strip)
{
    ReleaseImages();
    FOriginal = strip;
    if (!strip.isNull() && strip.height() > 0) {
        FTransparentColor = QColor::fromRgba(strip.pixel(0, strip.height() - 1));
        // Derives the cell count from square cells: 64x16 gives 4, while 80x16 would give 5 and is
        // taken as a single glyph. A width that is no multiple of the height leaves the previous
        // count in place.
        if (strip.width() % strip.height() == 0) {
            const int32_t n = strip.width() / strip.height();
            FNumGlyphs = n < 5 ? n : 1;
        }
    }
    SourceChanged();
}

void TButtonGlyph::setNumGlyphs(int32_t n)
{
    // Zero is ignored, as cellSize divides by this count.
    if (n == FNumGlyphs || n == 0)
        return;
    ReleaseImages();
    FNumGlyphs = n;
    SourceChanged();
}

void TButtonGlyph::setImages(TBildListe *liste)
{
    if (liste == FImages)
        return;
    FImages = liste;
    // An image list and a strip exclude each other: setting a list discards the strip together
    // with its cached pictures.
    if (FImages && !FOriginal.isNull()) {
        ReleaseImages();
        FOriginal = QImage();
    }
    NotifyChange();
}

QSize TButtonGlyph::cellSize() const
{
    if (FOriginal.isNull() || FNumGlyphs <= 0)
        return QSize(0, 0);
    // A 64x16 strip with 4 glyphs has cells of 16x16.
    return QSize(FOriginal.width() / FNumGlyphs, FOriginal.height());
}

QImage TButtonGlyph::disabledCell() const
{
    const QSize zelle = cellSize();
    // With two or more glyphs the second cell is the disabled picture; its white and mid grey are
    // replaced by the palette's light and dark button colours.
    if (FNumGlyphs >= 2) {
        QImage r = FOriginal.copy(zelle.width(), 0, zelle.width(), zelle.height())
                       .convertToFormat(QImage::Format_ARGB32);
        ersetzeFarbe(r, qRgb(255, 255, 255), btnHighlight());
        ersetzeFarbe(r, qRgb(0x80, 0x80, 0x80), btnShadow());
        if (!FOriginal.hasAlphaChannel())
            ersetzeFarbe(r, FTransparentColor.rgb(), btnFace());
        return maskiert(r, FOriginal.hasAlphaChannel() ? QColor() : btnFace());
    }
    // One glyph: its drawn pixels embossed, light one pixel right and down, shadow in place.
    const QImage quelle =
        FOriginal.copy(0, 0, zelle.width(), zelle.height()).convertToFormat(QImage::Format_ARGB32);
    QImage r(zelle, QImage::Format_ARGB32);
    r.fill(Qt::transparent);
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            // A drawn pixel at (4,4) puts light at (5,5) and shadow at (4,4). The shadow is set
            // second, so it wins where (5,5) is itself drawn.
            if (x > 0 && y > 0 && gezeichnet(quelle.pixel(x - 1, y - 1)))
                r.setPixel(x, y, btnHighlight().rgba());
            if (gezeichnet(quelle.pixel(x, y)))
                r.setPixel(x, y, btnShadow().rgba());
        }
    return r;
}

int32_t TButtonGlyph::MakeStateImage(TButtonState state, bool deaktiviert, bool maus,
                                     TBildListe *liste, int32_t imageIndex, int32_t disabledIndex,
                                     int32_t hotIndex, int32_t pressedIndex, int32_t selectedIndex)
{
    // The later tests win: maus overrides deaktiviert, and both override the state passed in.
    // Without a third glyph a pressed button shares the picture of the normal state.
    if (state == TButtonState::bsDown && FNumGlyphs < 3)
        state = TButtonState::bsUp;
    if (deaktiviert)
        state = TButtonState::bsDisabled;
    if (maus)
        state = TButtonState::bsDown;
    const size_t s = size_t(state);
    // On a hit the list and index arguments are not looked at; they are stored only when the
    // picture has to be built.
    if (FIndexs[s] != -1)
        return FIndexs[s];

    setImages(liste);
    FImageIndex = imageIndex;
    FDisabledImageIndex = disabledIndex;
    FHotImageIndex = hotIndex;
    FPressedImageIndex = pressedIndex;
    FSelectedImageIndex = selectedIndex;
    // No strip, no slot: -1 tells PaintGlyph to draw nothing.
    if (FOriginal.isNull() || FOriginal.width() == 0 || FOriginal.height() == 0)
        return -1;

    const QSize zelle = cellSize();
    // The list is fixed to the cell size of this moment, which is why a change of strip or count
    // has to call ReleaseImages first.
    if (!FGlyphList)
        FGlyphList = cacheAnlegen().GetList(zelle.width(), zelle.height());
    int32_t quelle = int32_t(state);
    // A state beyond the cells of the strip uses the first cell, so a one-glyph strip still serves
    // every state.
    if (quelle >= FNumGlyphs)
        quelle = 0;

    QImage bild;
    QColor maske;
    if (state == TButtonState::bsDisabled) {
        bild = disabledCell();
    } else {
        bild = FOriginal.copy(quelle * zelle.width(), 0, zelle.width(), zelle.height());
        maske = FTransparentColor;
    }
    FIndexs[s] = FGlyphList->AddMasked(bild, maske);
    return FIndexs[s];
}

void TButtonGlyph::PaintGlyph(QPainter &p, QPoint pos, TButtonState state, bool transparent,
                              bool deaktiviert, bool maus)
{
    if (FImages) {
        // The hot index is only a starting value; a disabled, pressed or selected picture of its
        // own replaces it.
        int32_t index = FImageIndex;
        if (maus && FHotImageIndex != -1)
            index = FHotImageIndex;
        bool grau = false;
        if (state == TButtonState::bsDisabled) {
            if (FDisabledImageIndex != -1)
                index = FDisabledImageIndex;
            else
                grau = true;
        } else if (state == TButtonState::bsDown && FPressedImageIndex != -1) {
            index = FPressedImageIndex;
        } else if (state == TButtonState::bsExclusive && FSelectedImageIndex != -1) {
            index = FSelectedImageIndex;
        }
        if (index < 0 || index >= FImages->Count())
            return;
        QImage bild = FImages->Bild(index);
        if (grau) {
            QImage g = bild.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < g.height(); ++y)
                for (int x = 0; x < g.width(); ++x) {
                    const QRgb px = g.pixel(x, y);
                    const int grauwert = qGray(px);
                    // Without a disabled picture the normal one is greyed and its alpha halved:
                    // opaque red (255,0,0) becomes grey 87 with alpha 127.
                    g.setPixel(x, y, qRgba(grauwert, grauwert, grauwert, qAlpha(px) / 2));
                }
            bild = g;
        }
        p.drawImage(pos, bild);
        return;
    }
    if (FOriginal.isNull() || FOriginal.width() == 0 || FOriginal.height() == 0)
        return;
    // FImages is null here, so the null list changes nothing and the strip survives the call to
    // setImages.
    const int32_t slot = MakeStateImage(state, deaktiviert, maus, nullptr, -1, -1, -1, -1, -1);
    if (slot < 0 || !FGlyphList)
        return;
    const QImage &bild = FGlyphList->image(slot);
    if (!transparent && state != TButtonState::bsExclusive)
        p.fillRect(QRect(pos, bild.size()), btnFace());
    p.drawImage(pos, bild);
}

// Computes positions without painting. A margin or spacing of -1 means that it is worked out from
// the free room; the results are shifted by the client's origin at the end.
TButtonGlyph::Platz TButtonGlyph::LayoutContent(QPainter &p, const QRect &client,
                                                const QString &captionIn, TButtonLayout layout,
                                                int32_t margin, int32_t spacing, bool rechtsLinks,
                                                bool fett, bool mitMenue, bool nurMenue,
                                                QSize bild) const
{
    QString caption = captionIn;
    caption.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
    // Leaves a plain line feed for each '|', the same break PaintCaption draws, so measured and
    // painted lines agree.
    caption.remove(QLatin1Char('\r'));
    if (rechtsLinks) {
        if (layout == TButtonLayout::blGlyphLeft)
            layout = TButtonLayout::blGlyphRight;
        else if (layout == TButtonLayout::blGlyphRight)
            layout = TButtonLayout::blGlyphLeft;
    }
    const int32_t menueBreite = nurMenue ? 12 : 17;
    QSize clientSize = client.size();
    if (mitMenue)
        clientSize.setWidth(clientSize.width() - menueBreite);

    QSize glyph(0, 0);
    if (FImages && FImageIndex != -1)
        glyph = FImages->Groesse();
    else if (!FOriginal.isNull())
        glyph = cellSize();
    else if (bild.isValid())
        glyph = bild; // a picture instead of a glyph takes the glyph's place

    const bool waagrecht =
        layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphRight;
    QRect text(0, 0, 0, 0);
    if (!caption.isEmpty()) {
        int32_t breite = client.width();
        if (waagrecht)
            breite -= glyph.width() + margin + spacing;
        if (mitMenue)
            breite = client.width() - menueBreite;
        // Measured in the weight PaintCaption will use; a mismatch would wrap or cut the text
        // differently.
        QFont f = p.font();
        f.setBold(fett);
        const QFontMetrics fm(f);
        const QRect gemessen =
            fm.boundingRect(QRect(0, 0, std::max(breite, 0), 0),
                            Qt::TextWordWrap | Qt::AlignVCenter | Qt::TextShowMnemonic, caption);
        text = QRect(0, 0, gemessen.width(), gemessen.height());
    }

    QPoint gp(0, 0);
    QPoint tp(0, 0);
    if (waagrecht) {
        // The added 1 rounds an odd remainder up: 25 high with a glyph of 16 leaves 5 above and 4
        // below.
        gp.setY((clientSize.height() - glyph.height() + 1) / 2);
        tp.setY((clientSize.height() - text.height() + 1) / 2);
    } else {
        gp.setX((clientSize.width() - glyph.width() + 1) / 2);
        tp.setX((clientSize.width() - text.width() + 1) / 2);
    }

    // With only one of the two parts there is nothing to separate. This also clears a spacing of
    // -1, so the single part is centred below instead of placed at a third.
    if (caption.isEmpty() || glyph.width() == 0)
        spacing = 0;

    const int32_t platz = waagrecht ? clientSize.width() : clientSize.height();
    const int32_t g = waagrecht ? glyph.width() : glyph.height();
    const int32_t t = waagrecht ? text.width() : text.height();
    if (margin == -1) {
        if (spacing == -1) {
            // Room 100, glyph 16 and text 40 leave 44, giving margin and spacing 14 each. With a
            // fixed spacing of 4 the other branch gives a margin of 20.
            margin = (platz - (g + t)) / 3;
            spacing = margin;
        } else {
            margin = (platz - (g + spacing + t) + 1) / 2;
        }
    } else if (spacing == -1) {
        // With a fixed margin the text is centred in what remains: room 100, margin 10, glyph 16
        // and text 40 give a spacing of 17.
        spacing = (platz - margin - g - t) / 2;
    }

    switch (layout) {
    case TButtonLayout::blGlyphLeft:
        gp.setX(margin);
        tp.setX(margin + glyph.width() + spacing);
        // Ends the text at the client's edge instead of letting it run past the button.
        if (tp.x() + text.width() > client.width())
            text.setWidth(client.width() - tp.x());
        break;
    case TButtonLayout::blGlyphRight:
        gp.setX(clientSize.width() - margin - glyph.width());
        tp.setX(gp.x() - spacing - text.width());
        break;
    case TButtonLayout::blGlyphTop:
        gp.setY(margin);
        tp.setY(margin + glyph.height() + spacing);
        break;
    case TButtonLayout::blGlyphBottom:
        gp.setY(clientSize.height() - margin - glyph.height());
        tp.setY(gp.y() - spacing - text.height());
        break;
    }
    Platz r;
    r.glyphPos = gp + client.topLeft();
    r.textRect = QRect(tp + client.topLeft(), text.size());
    return r;
}

void TButtonGlyph::PaintCaption(QPainter &p, const QString &captionIn, const QRect &textRect,
                                TButtonState state, bool fett, bool keinUmbruch) const
{
    Q_UNUSED(keinUmbruch); // only the styled painting keeps a caption on one line
    QString caption = captionIn;
    caption.replace(QLatin1Char('|'), QStringLiteral("\n"));
    p.save();
    p.setBrush(Qt::NoBrush);
    // Other states keep the pen the caller has set; save and restore protect it, along with the
    // font.
    if (state == TButtonState::bsDisabled)
        p.setPen(QColor(0x80, 0x80, 0x80));
    if (fett) {
        QFont f = p.font();
        f.setBold(true);
        p.setFont(f);
    }
    // A caption "Datum Esc" is shown with a small triangle in place of "Esc".
    if (caption.contains(QStringLiteral("Datum Esc")))
        caption.replace(QStringLiteral("Esc"), QStringLiteral("\u25BD"));
    p.drawText(textRect, Qt::TextWordWrap | Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic,
               caption);
    p.restore();
}

// Modes 1 and 3 depend on whether the button lies on the main window, 2 and 4 do not; any other
// value means no pattern.
enumPaintPanelMuster TButtonGlyph::hintergrundMuster(uint8_t modus, bool aufHauptfenster)
{
    switch (modus) {
    case 1:
        return aufHauptfenster ? ePaintPHauptwin : ePaintPSeiten;
    case 2:
        return ePaintPSeitenHell;
    case 3:
        return aufHauptfenster ? ePaintPSeitenHell : ePaintPSeiten;
    case 4:
        return ePaintPSeiten;
    default:
        return ePaintPanelMusterKeins;
    }
}

QRect TButtonGlyph::Draw(QPainter &p, const QRect &client, const QString &caption,
                         TButtonLayout layout, int32_t margin, int32_t spacing, TButtonState state,
                         bool transparent, bool rechtsLinks, bool fett, bool mitMenue,
                         bool nurMenue, bool deaktiviert, bool maus, bool keinUmbruch,
                         const QImage &png, uint8_t hintergrund, QWidget *button)
{
    // Null without a button or when its window is no TqvForm; the main window is then assumed for
    // the background.
    TqvForm *form = button ? qobject_cast<TqvForm *>(button->window()) : nullptr;
    double f = 1.0;
    const bool gross = oWinskal().vergroessert(nullptr);
    if (gross) {
        // Scaling 100 units yields the enlargement factor. If they become 150, basis is 1.5 and f
        // is 1.05 with a caption or 1.35 without; a picture 16 wide then adds about 5 to the
        // spacing.
        const double basis = oWinskal().Wert2ScreenX(100, form, false, eFontFaktorWidth) / 100.0;
        if (!caption.isEmpty()) {
            f = basis * 0.7;
            if (!png.isNull())
                spacing += rundeGerade(f * 0.3 * png.width());
        } else {
            f = basis * 0.9;
        }
    }

    const QSize bildPlatz = png.isNull() ? QSize() : png.size();
    Platz platz = LayoutContent(p, client, caption, layout, margin, spacing, rechtsLinks, fett,
                                mitMenue, nurMenue, bildPlatz);
    // When the enlarged content starts above the client's second row, it is laid out again with
    // less spacing, which moves a centred block down by half of the difference.
    if (gross && platz.glyphPos.y() < 1)
        platz = LayoutContent(p, client, caption, layout, margin, spacing - 10, rechtsLinks, fett,
                              mitMenue, nurMenue, bildPlatz);

    if (hintergrund != 0 && button) {
        // A button whose form is the main window, hidden, or no form at all lies on the
        // main window.
        const bool aufHauptfenster = !form || form == HauptSkalForm() || !form->isVisible();
        // Painted before glyph and caption, since it covers the whole button; skipped when no
        // pattern painter is installed.
        if (qdui::PaintMuster())
            qdui::PaintMuster()(hintergrundMuster(hintergrund, aufHauptfenster),
                                eThemaMusterIDKeins, button, p, button->rect());
    }

    if (!png.isNull()) {
        // LayoutContent reserved the strip's cell when there is a strip, so the picture is centred
        // in that cell; otherwise its own size is the box.
        const QSize box = !FOriginal.isNull() && FOriginal.width() > 0 ? cellSize() : png.size();
        if (gross) {
            const QSize skaliert(rundeGerade(f * png.width()), rundeGerade(f * png.height()));
            // The layout used the unscaled size, so a larger picture overhangs evenly: 22 in a box
            // of 16 starts 3 pixels earlier.
            const QPoint pos = platz.glyphPos + QPoint((box.width() - skaliert.width()) / 2,
                                                       (box.height() - skaliert.height()) / 2);
            p.drawImage(QRect(pos, skaliert), png);
        } else {
            p.drawImage(platz.glyphPos + QPoint((box.width() - png.width()) / 2,
                                                (box.height() - png.height()) / 2),
                        png);
        }
    } else {
        PaintGlyph(p, platz.glyphPos, state, transparent, deaktiviert, maus);
    }
    PaintCaption(p, caption, platz.textRect, state, fett, keinUmbruch);
    return platz.textRect;
}
