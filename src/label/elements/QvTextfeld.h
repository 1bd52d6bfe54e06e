#pragma once
// The text field of a design: a text of up to 10000 characters with line breaks, wrapped at
// word separators to the width of its box, each line aligned left, centred or right, with an
// extra line spacing; the block of lines turns like a text.
#include "label/elements/QvLabel.h"

#include <QStringList>
#include <functional>

namespace qdlabel {

// Alignment codes in bits 0 to 3 of tfFormat.
inline constexpr int32_t kTfLinks = 0;
inline constexpr int32_t kTfZentriert = 1;
inline constexpr int32_t kTfRechts = 2;

// Breaks one paragraph into lines of at most limit pixels by breite: each line is the longest
// front part that ends with a separator (blank , - . ;) or is the whole rest and fits; when
// none fits, the part up to the first separator, or the whole rest.
QStringList BrichZeilen(const QString &absatz, int32_t limit,
                        const std::function<int32_t(const QString &)> &breite);

class TqvTextfeld : public TQvElementArt<TqvTextfeld, TQvLabel, kTypTextfeld>
{
public:
    // The text field panel instead of the one-line text, with its box size.
    void EnableEingabe(EditorPanelState &panel) override;
    // The text's values with the alignment and the line spacing.
    void InEigenschaften(EditorPanelState &panel) override;
    // Takes alignment and line spacing back, then the text's own values; another spacing
    // refits the box.
    void EigenschaftenZuweisen(EditorPanelState &panel) override;
    using Art::Art;

    void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty) override;
    void AnpassungCaption() override;
    void AendereFontSize(double faktor);

    // Extra space between lines, mm.
    double tfZAbstand = 0;
    // Alignment of each line in bits 0 to 3; other values align left.
    int32_t tfFormat = 0;

protected:
    void SaveZusatz(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) override;
    bool LoadZusatz(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                    TdbProjectBase *dbLabel, TdbQSO *dbQSO) override;

private:
    friend Art;
    TqvTextfeld(const TqvTextfeld &sh, TQvContainer *NeuOwner);
    // The multi-line text panel shows the field's text.
    QString TMaskenEditorDatenRec::*PanelTextZeile() const override;
    int32_t Ausrichtung() const;
};

} // namespace qdlabel
