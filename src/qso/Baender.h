#pragma once
// The band catalogue: 25 amateur bands with their codes, names, limits and aliases, and the
// conversions between frequencies, band names and codes.
#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>

// One band of the catalogue.
struct TVx5Band
{
    QChar cCode;
    QString sName;
    QString Gruppe;
    QString sNameADIF;
    double dWert = 0;
    double dWertAlt1 = -1;
    double dWertAlt2 = -1;
    QString sFreqName;
    double dFreqWert = 0;
    double dFreqMin = 0;
    double dFreqMax = 0;
    double dFreqMin1 = 0, dFreqMin2 = 0, dFreqMin3 = 0;
    double dFreqMax1 = 0, dFreqMax2 = 0, dFreqMax3 = 0;
    QString sNameCAB;
    QString sFreqCAB;
    std::array<QString, 20> sNameAlt;
};

using TarrVx5Band = std::array<TVx5Band, 25>;

enum enumBandname {
    eBandnameADIF,
    eBandname5Zeichen,
    eBandName4Zeichen,
    eBandnameOhneLZ,
    eBandnameMitFrageZeichen,
    eBandnameNormal,
    eBandnameMin
};

// One FT dial frequency (MHz) and its band code; frequency 0 marks an empty slot.
struct TFTFreq
{
    double freq = 0;
    QChar code = QLatin1Char(' ');
};

class ToBaender
{
public:
    ToBaender();
    ToBaender(const ToBaender &) = delete;
    ToBaender &operator=(const ToBaender &) = delete;

    TarrVx5Band arrBaender;
    std::array<TFTFreq, 30> FT8Freqs; // slot n is FT8Freqs[n - 1]
    std::array<TFTFreq, 20> FT4Freqs;

    int MinIndex() const { return 0; }
    int MaxIndex() const { return 24; }
    QChar Index2BandCode(int i) const;
    int BandCode2Index(QChar c) const;
    int BandC2Index(QChar c) const { return BandCode2Index(c); }
    QString alleBaender() const;
    bool Mitband(QChar c) const;

    QString Index2Bandname(int i, enumBandname e) const;
    QString Code2BandName(QChar c, bool adif) const;
    QString Band2Name(double B, bool adif) const;
    QString BandCode2Freqname(QChar c) const;
    void getListeFreqnamen(QStringList &ts) const;
    QString BandName2Gruppe(const QString &s) const;
    QString VerkuerzeBandliste(const QString &Baender, bool testkomplett) const;

    double GetFreqWert(int index, const QString &mode) const;
    double Code2Freq(QChar c, QChar modecode) const;
    double BandName2Freq(const QString &band, const QString &mode) const;
    QString BandName2FreqS(const QString &band, const QString &mode) const;
    double FreqName2Freq(const QString &s) const;
    QString FreqName2BandName(const QString &s) const;
    double Band2Freq(double B, const QString &mode) const;
    double FreqGrenzen(double f, bool zehn, const QString &Mode) const;
    QString FreqGrenzenStr(const QString &fs, bool zehn, const QString &Mode) const;

    double Freq2Band(double f) const;
    QChar Freq2Code(double r) const;
    QChar FreqS2Code(const QString &s) const;
    QString Freq2BandName(double d, enumBandname Mode) const;
    QString Freq2BandName(const QString &s, enumBandname Mode) const;

    QChar BandName2Code(const QString &s) const;
    // BandName2Code of Freq2BandName(d, eBandnameMitFrageZeichen), without the texts.
    QChar Freq2BandNameCode(double d) const;
    // The same for a frequency as a user or a contest log types it: in MHz (14.205) or in
    // kHz (14205). From 1000 on a value that gives a band in kHz is read as kHz.
    QChar EingabeFreq2BandNameCode(double d) const;
    // d in MHz, read as EingabeFreq2BandNameCode reads it.
    double EingabeFreqMHz(double d) const;
    QChar Band2Code(double b) const;
    QChar CabName2Code(const QString &s) const;
    QString Code2CabName(QChar c, bool Freq) const;

    void SetBandgrenzenIARU(uint8_t region);
    // Builds the alias look-up again; call after changing sName or sNameAlt in arrBaender.
    void AliaseNeuAufbauen();

    bool TestFT8Freq(double KHz) const;
    bool TestFT4Freq(double KHz) const;
    double RoundFT8Freq(double KHz) const;
    double RoundFT4Freq(double KHz) const;

private:
    int aliasIndex(const QString &s) const;
    int freqNameIndex(const QString &s) const;
    int freqBandIndex(double d) const;
    // Upper-case alias -> band index; the first band holding an alias owns it.
    QHash<QString, int> aliasBand;
    // BandName2Code of each band's trimmed name, and of "???".
    std::array<QChar, 25> namensCode;
    QChar unbekanntCode;
};

// The one band catalogue of the process.
ToBaender &oBaender();
