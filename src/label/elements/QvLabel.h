#pragma once
// The single-line text of a design: one line in a font, colour and size at any angle, its box
// a turned rectangle of four corners in millimetres. Its text can be asked at print time or
// replaced by one of four optional texts whose conditions hold for the QSO printed. Base of
// the text field and the placeholder.
#include "label/elements/QvRotLab.h"

#include <array>
#include <memory>
#include <utility>

class QImage;

namespace qdlabel {

// A canvas to measure texts on outside painting.
class MessCanvas
{
public:
    MessCanvas();
    ~MessCanvas();
    TQvCanvas &c() { return *c_; }

    // While one lives, every measurement measures on its painter instead of beginning a
    // painter of its own (a print run measures every placeholder of every card).
    class Halten
    {
    public:
        Halten();
        ~Halten();
        Halten(const Halten &) = delete;
        Halten &operator=(const Halten &) = delete;

    private:
        std::unique_ptr<QImage> bild_;
        std::unique_ptr<QPainter> p_;
        QPainter *vorher_ = nullptr;
    };

private:
    std::unique_ptr<QImage> bild_;
    std::unique_ptr<QPainter> p_;
    std::unique_ptr<TQvCanvas> c_;
};

// The ask-for-text dialog at print time: owner, the text in and out, the label row; true when
// confirmed. Installed by the dialog's module.
using TextAbfrageFunc = bool(TQvContainer *aowner, QString &aText, TdbProjectBase *dbLabel);
qdbase::Seam<TextAbfrageFunc> &TextAbfrageDialog();

class TQvLabel : public TQvElementArt<TQvLabel, TQvShape, kTypText>,
                 public TQvEckpunkte,
                 public TQvSchriftKopf
{
public:
    // The smallest gap the edge moves leave between opposite edges, mm.
    static constexpr double kEpsilon = 0.000001;
    // Texts below this height (mm) are not drawn.
    static constexpr double kMinFontheight = 0.01;

    // Placed at pixel (X, Y) of the container with the caret "|" as text; (-1000, -1000)
    // builds an empty element for the loader.
    TQvLabel(TQvContainer *AOwner, int32_t X, int32_t Y);

    // The bounding box of the four corners.
    Length GetLinks() const override { return MinX(); }
    Length GetOben() const override { return MinY(); }
    Length GetRechts() const override { return MaxX(); }
    Length GetUnten() const override { return MaxY(); }
    // Edge moves: the corners scale between the moved and the fixed edge, which the moved one
    // never passes.
    void SetzeKante(Kante k, Length v) override;
    // Turns the corners by x about the box centre (clockwise on the page for x > 0).
    void SetWinkel(double x) override;
    void SetLeftWidth() override;
    void SetTopHeight() override;
    // A text is placed by a click, not drawn.
    void MouseMoveBeiEingabe(int32_t, int32_t) override {}
    // Frame lines; the resize handles unless this is a turned plain text; no move grip.
    void _InitEcken() override;

    void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty) override;
    void Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) override;
    using TQvShape::Save;
    bool Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex, TdbProjectBase *dbLabel,
              TdbQSO *dbQSO) override;
    using TQvShape::Load;
    void UpdateNurNichtWennOptText(int32_t DSNummer, TdbProjectBase *dbLabel,
                                   TdbQSO *dbQSO) override;

    virtual void DreheEckpunkte();
    // Fits the box to the text.
    // The panel controls of a text (the shape's first).
    void EnableEingabe(EditorPanelState &panel) override;
    // The shape's values with the text, its font and colour, the crossed zero and the letter
    // spacing.
    void InEigenschaften(EditorPanelState &panel) override;
    // Takes them back; another size, style or face refits the box to the text.
    void EigenschaftenZuweisen(EditorPanelState &panel) override;
    virtual void AnpassungCaption();
    // Derives the font size from the box.
    virtual void BerechneFontSize();
    // Descent of the text's font divided by its cell height.
    virtual double GetFontDescent();

    void SetFontHeight(double e) override;
    void SetFontName(const QString &s) override;
    void SetFontStyle(TFontStyles s) override;
    void SetFontColor(uint32_t c) override { FontColor = c; }

    bool AbfrageDialogText(TdbProjectBase *dbLabel);
    bool OptionalerText(TdbProjectBase *dbLabel, TdbQSO *dbQSO);
    bool IstGedreht() const;
    // Width and height of the text in screen pixels, unturned.
    void getTextWidthheight(int32_t &tw, int32_t &th);
    // Writing direction in radians, counter-clockwise on the page; 0 unturned.
    double TextWinkel() const;
    // The font turn of the writing direction, tenths of a degree.
    int32_t Escapement() const;

    double altFBreite = 0;
    bool wardialogtext = false;
    bool NullDurchStreichen = false;
    double Zeichenabstand = 0;
    double Fontwidth = 0;
    bool DialogText = false;
    TMaskenOptionListe opt1Liste, opt2Liste, opt3Liste, opt4Liste;
    QString opt1Text, opt2Text, opt3Text, opt4Text;
    char16_t spezialchar = 0;

protected:
    // Width and height in mm of the caption turned by its angle, measured with the element's
    // font (with the letter spacing only when asked and the text is not turned).
    std::pair<double, double> GedrehteAusdehnungMm(bool mitZeichenabstand);
    // A derived text's own part, written and read after the complete text record.
    virtual void SaveZusatz(TLabelBlock & /*LBB*/, int32_t & /*AktIndex*/, bool /*Zaehlen*/) {}
    virtual bool LoadZusatz(const TLabelBlock & /*LBB*/, int32_t & /*AktIndex*/,
                            int32_t /*MaxIndex*/, TdbProjectBase * /*dbLabel*/, TdbQSO * /*dbQSO*/)
    {
        return true;
    }
    friend Art;
    TQvLabel(const TQvLabel &sh, TQvContainer *NeuOwner);

    // The panel's text line that shows this element's text.
    virtual QString TMaskenEditorDatenRec::*PanelTextZeile() const;
    // The caption without a typing mark "|" at its end.
    QString TextOhneSchreibmarke() const;

    struct TEckpunkte
    {
        std::array<int32_t, 4> x{};
        std::array<int32_t, 4> y{};
    };
    // The text as drawn: zeros slashed on request, the caret of an unmarked element blank.
    QString AnzeigeText() const;
    QString ErsetzeNullen(const QString &s) const;
    TEckpunkte EckpunktePixel(uint8_t mode);
    void SetzeCanvas(TQvCanvas &canvas);
    // Selects the turned font of the text; gives back the font it replaced.
    TQvFont ErzeugeDrehFont(TQvCanvas &canvas, bool forpaint);
    void LoescheDrehFont(TQvCanvas &canvas, const TQvFont &gesichert);
    void ZeichneText(TQvCanvas &canvas, int32_t x, int32_t y, const QString &s);
    void ZeichneTextMitAbstand(TQvCanvas &canvas, int32_t x, int32_t y, const QString &s,
                               double abstand, bool forpaint);
    void ZeichneRahmen(TQvCanvas &canvas, uint8_t mode, const TEckpunkte &e, int32_t startx,
                       int32_t starty);

private:
    std::array<TMaskenOptionListe *, 4> optListen();
    std::array<QString *, 4> optTexte();

    // The words this text last showed in the panel's text line.
    QString gezeigterText_;
};

} // namespace qdlabel
