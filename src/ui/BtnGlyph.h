#pragma once
// Inner painting of the program's buttons: glyph lists of one size whose slots are reused,
// the process-wide cache of those lists, and the glyph object each button owns. The glyph
// object turns a strip of up to four glyphs into one cached image per button state, places
// glyph and caption, and paints background pattern, PNG image or state glyph, and caption.
#include "base/Seam.h"
#include "base/LayoutTypen.h"

#include <QBitArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QWidget;

enum class TButtonState : int32_t {
    bsUp = 0,
    bsDisabled = 1,
    bsDown = 2,
    bsExclusive = 3,
};

enum class TButtonLayout : int32_t {
    blGlyphLeft = 0,
    blGlyphRight = 1,
    blGlyphTop = 2,
    blGlyphBottom = 3,
};

// An image list of one glyph size. A freed slot is only marked free and is overwritten by
// the next addition.
class TGlyphList
{
public:
    TGlyphList(int32_t width, int32_t height); // CreateSize

    // Adds the bitmap; pixels of maskColor become transparent (an invalid colour keeps the
    // bitmap's own alpha). Returns the slot.
    int32_t AddMasked(const QImage &bitmap, const QColor &maskColor);
    void Delete(int32_t slot);
    int32_t Count() const { return FCount; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t slotCount() const { return int32_t(m_bilder.size()); }
    bool isUsed(int32_t slot) const;
    const QImage &image(int32_t slot) const { return m_bilder.at(slot); }

private:
    int32_t AllocateSlot();

    int32_t m_width;
    int32_t m_height;
    QBitArray Used;
    QList<QImage> m_bilder;
    int32_t FCount = 0;
};

class TGlyphCache
{
public:
    // The list of that size, searched from the last to the first; a new one when none fits.
    TGlyphList *GetList(int32_t width, int32_t height);
    // Removes and frees a list that holds no live slot.
    void ReturnList(TGlyphList *list);
    bool Empty() const { return GlyphLists.empty(); }
    int32_t listCount() const { return int32_t(GlyphLists.size()); }

private:
    std::vector<std::unique_ptr<TGlyphList>> GlyphLists;
};

// The process-wide cache: exists from the first glyph object until a glyph object's
// destruction finds it empty.
TGlyphCache *SharedGlyphCache();

// A list of pictures of one size, addressed by index or by name (a virtual image list).
class TBildListe
{
public:
    explicit TBildListe(QSize groesse) : m_groesse(groesse) {}
    QSize Groesse() const { return m_groesse; }
    int32_t Count() const { return int32_t(m_bilder.size()); }
    int32_t Add(const QString &name, const QImage &bild);
    int32_t IndexOf(const QString &name) const;
    const QImage &Bild(int32_t index) const { return m_bilder.at(index); }
    QString Name(int32_t index) const { return m_namen.at(index); }

private:
    QSize m_groesse;
    QStringList m_namen;
    QList<QImage> m_bilder;
};

// The main window, against which a button's owner is compared for the background pattern.
extern qdbase::Seam<QWidget *()> HauptSkalForm;

class TButtonGlyph
{
public:
    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph &) = delete;
    TButtonGlyph &operator=(const TButtonGlyph &) = delete;

    // The strip: 1 to 4 glyphs of equal width side by side (up, disabled, down, exclusive).
    const QImage &Glyph() const { return FOriginal; }
    void setGlyph(const QImage &strip);
    int32_t NumGlyphs() const { return FNumGlyphs; }
    void setNumGlyphs(int32_t n);
    TBildListe *Images() const { return FImages; }
    void setImages(TBildListe *liste);
    QColor TransparentColor() const { return FTransparentColor; }
    QSize cellSize() const;

    int32_t FImageIndex = -1;
    int32_t FDisabledImageIndex = -1;
    int32_t FHotImageIndex = -1;
    int32_t FPressedImageIndex = -1;
    int32_t FSelectedImageIndex = -1;
    std::function<void()> OnChange;

    // The slot of the state's image in the glyph list, built on first use; -1 for an empty
    // strip.
    int32_t MakeStateImage(TButtonState state, bool deaktiviert, bool maus, TBildListe *liste,
                           int32_t imageIndex, int32_t disabledIndex, int32_t hotIndex,
                           int32_t pressedIndex, int32_t selectedIndex);
    void PaintGlyph(QPainter &p, QPoint pos, TButtonState state, bool transparent, bool deaktiviert,
                    bool maus);

    struct Platz
    {
        QPoint glyphPos;
        QRect textRect;
    };
    Platz LayoutContent(QPainter &p, const QRect &client, const QString &caption,
                        TButtonLayout layout, int32_t margin, int32_t spacing, bool rechtsLinks,
                        bool fett, bool mitMenue, bool nurMenue, QSize bild = {}) const;
    void PaintCaption(QPainter &p, const QString &caption, const QRect &textRect,
                      TButtonState state, bool fett, bool keinUmbruch) const;
    // Background pattern, PNG image or state glyph, and caption; returns the caption's
    // rectangle.
    QRect Draw(QPainter &p, const QRect &client, const QString &caption, TButtonLayout layout,
               int32_t margin, int32_t spacing, TButtonState state, bool transparent,
               bool rechtsLinks, bool fett, bool mitMenue, bool nurMenue, bool deaktiviert,
               bool maus, bool keinUmbruch, const QImage &png, uint8_t hintergrund,
               QWidget *button);

    // The pattern a background mode paints behind a button; ePaintPanelMusterKeins for 0.
    static enumPaintPanelMuster hintergrundMuster(uint8_t modus, bool aufHauptfenster);

    TGlyphList *glyphList() const { return FGlyphList; }
    int32_t slot(TButtonState s) const { return FIndexs[size_t(s)]; }

private:
    void ReleaseImages();
    void SourceChanged();
    void NotifyChange();
    QImage disabledCell() const;

    QImage FOriginal;
    TGlyphList *FGlyphList = nullptr;
    std::array<int32_t, 4> FIndexs{-1, -1, -1, -1};
    QColor FTransparentColor;
    int32_t FNumGlyphs = 1;
    TBildListe *FImages = nullptr;
};
