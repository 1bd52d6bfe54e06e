#pragma once
// The placeholder of a design: a text whose value is one QSO field (or the station's own
// data, the QSL manager or bureau) of one record of the card, filled in a preview or print.
// In the designer it shows the field's caption in a blue frame.
#include "label/elements/QvLabel.h"

#include <functional>

class TdbProject;

namespace qdlabel {

// Alignment bits of phFormat.
inline constexpr int32_t kPhHorizMaske = 0x0F;
inline constexpr int32_t kPhVertMaske = 0xF0;
inline constexpr int32_t kPhMitte = 0x01;
inline constexpr int32_t kPhRechts = 0x02;
inline constexpr int32_t kPhVMitte = 0x10;
inline constexpr int32_t kPhUnten = 0x20;
// Set in phFormat when the user typed the picture: a picture of letters "c" typed there cuts
// the value to its length, one generated from the column's width cuts nothing.
inline constexpr int32_t kPhBildGetippt = 0x100;

// Version written after the placeholder's own fields.
inline constexpr int32_t kPlatzhalterVersion = 18;

// Global column numbers the placeholder treats specially in a standard logbook.
inline constexpr int32_t kFeldCall = 2;
inline constexpr int32_t kFeldBand = 15;
inline constexpr int32_t kFeldBand2 = 17;
inline constexpr int32_t kFeldFreq1 = 18;
inline constexpr int32_t kFeldUhrzeit2 = 28;
inline constexpr int32_t kFeldRSTs = 30;
inline constexpr int32_t kFeldRSTr = 31;
inline constexpr int32_t kFeldEmpfBand = 40;
inline constexpr int32_t kFeldFreq2 = 41;
inline constexpr int32_t kFeldUhrzeit = 44;
inline constexpr int32_t kFeldNummer = 59;

// The next line cut off the front of rest for a box limit pixels wide: the whole rest or its
// longest front part ending with a separator (blank , - . ;) whose width plus the spacing
// fits; else the part up to the first separator, or the whole rest.
QString NaechsteZeile(const QString &rest, int32_t limit, double abstandPix,
                      const std::function<int32_t(const QString &)> &breite);

// True for the keys of phFormatstring that name own data, the QSL manager or bureau.
bool IstSpezialFormat(const QString &f);

class TQvPlatzhalter : public TQvElementArt<TQvPlatzhalter, TQvLabel, kTypPlatzhalter>
{
public:
    TQvPlatzhalter(TQvContainer *AOwner, int32_t X, int32_t Y);
    static std::unique_ptr<TQvPlatzhalter> CreateDup(const TQvPlatzhalter &sh, bool MitPos,
                                                     int32_t x, int32_t y, TQvContainer *NeuOwner);

    void SetWinkel(double x) override;
    void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty) override;
    void AnpassungCaption() override;
    // The placeholder's format, record number, alignment and field in the panel.
    void EnableEingabe(EditorPanelState &panel) override;
    void InEigenschaften(EditorPanelState &panel) override;
    void EigenschaftenZuweisen(EditorPanelState &panel) override;
    // The eight text-size grips, then the text's handles.
    void _InitEcken() override;
    void BerechneFontSize() override;

    // Resolves the placeholder for the QSO at record DSNummer of the card.
    void UpdatePlatzhalter(int32_t DSNummer, TdbProjectBase *dbLabel, TdbQSO *dbQSO);
    // Asks which part of a caption with several call signs is printed (call-sign field only).
    void FrageRufzeichen(TdbProjectBase *dbLabel);
    // Numbers the placeholders of the same field and format on the sheet from top to bottom.
    void VergebeDSNummern(bool ohneSelbst);

    int32_t phFormat = 0;
    QString phFormatstring;
    int32_t phFeldIndex = 0;
    bool phAutosize = false;
    int32_t phDSNummer = 0;
    bool ohneRahmen = false; // not stored

protected:
    void SaveZusatz(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) override;
    bool LoadZusatz(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                    TdbProjectBase *dbLabel, TdbQSO *dbQSO) override;

private:
    friend Art;
    TQvPlatzhalter(const TQvPlatzhalter &sh, TQvContainer *NeuOwner);
    bool PasstZu(int32_t DSNummer) const;
    void FuelleCache(int32_t DSNummer, TdbQSO *dbQSO);
    QString FeldText(TdbQSO *dbQSO, int32_t index, const QString &format) const;
    // The kind-9 treatments; mitFrequenz applies the whole-number frequency rule.
    void Sonderfelder(TdbProjectBase *dbLabel, TdbQSO *dbQSO, bool mitFrequenz);
};

} // namespace qdlabel
