#pragma once
// A symbol: a named group of elements from the symbol library placed as one piece. It draws
// nothing of its own; its box is the box of its members, and moving, stretching and
// recolouring it is passed on to them. The symbol keeps its members.
#include "label/elements/QvShape.h"

#include <memory>
#include <vector>

namespace qdlabel {

class TQvSymbol : public TQvElementArt<TQvSymbol, TQvShape, kTypSymbol>
{
public:
    // X, Y: pixels, both -1000 for none.
    TQvSymbol(TQvContainer *AOwner, int32_t X, int32_t Y);
    ~TQvSymbol() override;
    // A copy with copies of sh's members (see UpdateDup).
    static std::unique_ptr<TQvSymbol> CreateDup(const TQvSymbol &sh, bool MitPos, int32_t x,
                                                int32_t y, TQvContainer *NeuOwner);

    Length GetLinks() const override { return UmfassendeKante(gespeicherte(), Kante::Links); }
    Length GetOben() const override { return UmfassendeKante(gespeicherte(), Kante::Oben); }
    Length GetRechts() const override { return UmfassendeKante(gespeicherte(), Kante::Rechts); }
    Length GetUnten() const override { return UmfassendeKante(gespeicherte(), Kante::Unten); }
    // Stretches the members between the moved edge and the opposite one.
    void SetzeKante(Kante k, Length x) override;
    void SetWinkel(double value) override;
    void MouseMoveBeiEingabe(int32_t, int32_t) override {}
    bool PointInShape(int32_t x, int32_t y) override;
    void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty) override;
    void Druck(QPainter &p) override;

    void Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) override;
    using TQvShape::Save;
    bool Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex, TdbProjectBase *dbLabel,
              TdbQSO *dbQSO) override;
    using TQvShape::Load;
    // Reads up to Anz member records from an element block. False when a member record
    // cannot be read or a letter no member has is met; the members read before it stay.
    bool LoadGlob(int32_t Anz, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                  TdbProjectBase *dbLabel, TdbQSO *dbQSO);

    // Passed on to every member; the symbol's own fields stay as they are.
    void SetBrushColor(uint32_t c) override { anAlle(&TQvShape::SetBrushColor, c); }
    void SetBrushStyle(TBrushStyle s) override { anAlle(&TQvShape::SetBrushStyle, s); }
    // The members' lines and the font colour of text members take the new colour.
    void SetPenColor(uint32_t c) override;
    void SetLinie(double e) override { anAlle(&TQvShape::SetLinie, e); }
    void SetFontHeight(double e) override { anAlle(&TQvShape::SetFontHeight, e); }
    // The name as 8-bit text of at most 255 characters.
    void SetFontName(const QString &s) override;
    void SetFontStyle(TFontStyles s) override { anAlle(&TQvShape::SetFontStyle, s); }
    void SetFontColor(uint32_t c) override { anAlle(&TQvShape::SetFontColor, c); }
    void SetKarteKennz(const QString &KZ) override { anAlle(&TQvShape::SetKarteKennz, KZ); }
    void ChangeLinien(double e) override { anAlle(&TQvShape::ChangeLinien, e); }
    void EnableSymbol(bool m);

    // The base settings, then a symbol's: font and colours for its members, turning only for
    // a symbol that may turn, no line style, dissolving allowed.
    void EnableEingabe(EditorPanelState &panel) override;
    // The changed panel values go to the members, then the base transfer to the symbol itself
    // (its own colours, angle and box, which stretches the members). Only on the sheet.
    void EigenschaftenZuweisen(EditorPanelState &panel) override;
    // The symbol's box, colours and line, and the texts of its print conditions.
    void InEigenschaften(EditorPanelState &panel);

    // Applies the pixel bounds, then every member its own.
    void UpdateShape(bool komplett) override;
    // The pixel bounds from the millimetres again, the members' as well (after a zoom or a
    // moved outline).
    void SetTopHeightLeftWidth() override;
    // Fills this copy of sh with copies of sh's members and places it: at pixel (x, y) with
    // MitPos, else 10 pixels right and down.
    void UpdateDup(const TQvSymbol &sh, bool MitPos, int32_t x, int32_t y, TQvContainer *NeuOwner);
    // Frees every member.
    void DestroySymbol() { SymbolList.clear(); }
    // Dissolving: hands the members over in list order, unlocked and without their symbol.
    std::vector<std::unique_ptr<TQvShape>> GliederAbgeben();

    int32_t Anzahl() const { return int32_t(SymbolList.size()); }
    TQvShape *Glied(int32_t i) const { return SymbolList[size_t(i)].get(); }

    QString syname;
    QString sygruppe;
    bool DrehungErlaubt = false;
    bool BerechneFontSizeSperren = false;

private:
    friend Art;
    TQvSymbol(const TQvSymbol &sh, TQvContainer *NeuOwner);
    // Members that write a record, the ones that make up the stored symbol.
    std::vector<TQvShape *> gespeicherte() const;
    // Calls f with v on every member.
    template <class T, class V> void anAlle(void (TQvShape::*f)(T), const V &v)
    {
        for (const auto &m : SymbolList)
            ((*m).*f)(v);
    }

    std::vector<std::unique_ptr<TQvShape>> SymbolList;
};

} // namespace qdlabel
