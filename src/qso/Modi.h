#pragma once
// The mode catalogue: 13 modes with codes a to m, mode texts to codes and back, award
// classes, reports by mode, modes from frequencies and imported mode normalisation.
#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

enum enumModeGruppe : uint8_t {
    eModeGruppeCW,
    eModeGruppeFM,
    eModeGruppePhone,
    eModeGruppeDigi,
    eModeGruppeFT8FT4,
    eModeGruppeSonst,
    eModeGruppeNotDef
};

enum enumDXAwMode {
    eDXAWModeCW,
    eDXAWModePhone,
    eDXAWModeMixed,
    eDXAWModeAndere,
    eDXAwModeKeiner,
    eDXawModeDigital
};

struct VX3Mode
{
    QChar code;
    QString Name;
    enumModeGruppe Gruppe = eModeGruppeNotDef;
    std::array<QString, 30> wNamen;
    uint8_t Gruppe_ = 0;
};

using TarrVX3Mode = std::array<VX3Mode, 13>; // mode index i is element i - 1

class ToModi
{
public:
    ToModi();
    ToModi(const ToModi &) = delete;
    ToModi &operator=(const ToModi &) = delete;

    int MinIndex() const { return 1; }
    int MaxIndex() const { return 13; }
    QChar GetMaxModeCode() const { return Index2ModeCode(13); }
    int ModeCode2Index(QChar mc) const;
    QChar Index2ModeCode(int i) const;
    QString alleModi() const;
    QString alleModiDigital() const;
    enumModeGruppe GetModeGruppe(QChar c) const;
    void SetModeGruppe(QChar c, enumModeGruppe e);

    QChar GetModeCode(const QString &Mode) const;
    QChar GetModeCodeZ98(const QString &mode) const;
    enumDXAwMode GetModeCodeAward(const QString &mode, bool DXCC_DLD) const;
    QChar DXAwMode2Char(enumDXAwMode e) const;
    enumDXAwMode Char2DXAwMode(QChar c) const;

    QString GetModeCode2string(QChar mode, const QString &sfreq) const;
    QString GetModeCode2Cab(QChar c) const;
    QString SpecialFreq2Modestring(const QString &sfreq) const;
    QString ModeAusFreq(const QString &Freq) const;

    void setModeRTTY(const QString &s) { sModeRTTY = s; }
    void setModeAMTOR(const QString &s) { sModeAMTOR = s; }
    void setModePactor(const QString &s) { sModePactor = s; }
    void setModeSSTV(const QString &s) { sModeSSTV = s; }
    void setModeATV(const QString &s) { sModeATV = s; }
    void setModeFAX(const QString &s) { sModeFAX = s; }
    QString getModeRTTY() const { return sModeRTTY; }
    QString getModeAMTOR() const { return sModeAMTOR; }
    QString getModePactor() const { return sModePactor; }
    QString getModeSSTV() const { return sModeSSTV; }
    QString getModeATV() const { return sModeATV; }
    QString getModeFAX() const { return sModeFAX; }

    void AddEinzelModiAlt(const QString &s);
    void ClearEinzelModiAlt() { tsEinzelModi.clear(); }
    int AnzEinzelModiAlt() const { return tsEinzelModi.size(); }
    QString GetEinzelModiAlt(int i) const;

    int AnzModiZus() const { return 13; }
    QString GetModiZus(int i) const;
    void AddModiZus(const QString &s, int i);
    void ClearModiZus();
    int AnzModiZusTab() const { return 20; }
    QString GetModiZusTab(int i) const;
    void ClearModiZusTab();
    void AddModiZusTab(const QString &s);

    void ModeHinzufuegen(const QString &NeuerMode, const QString &Gruppe);
    bool InMode(const QString &m1, const QString &m2) const;

    void Mode59(QString &ersttext, const QString &mode, bool contest) const;
    QString ModeErsetzung(const QString &wert, QString &submode) const;

    // The extra-name slot of arrModiZus for a mode: its catalogue index minus one (CW 0,
    // SSB 1, AM 2, FM 3, RTTY 4, AMTOR 5, PACTOR 6, FAX 7, ATV 8, SSTV 9), used by both
    // ModeHinzufuegen and InMode.
    static int zusSlot(QChar code) { return code.unicode() - 'a'; }

private:
    QString sModeRTTY, sModeAMTOR, sModePactor, sModeSSTV, sModeATV, sModeFAX;
    QStringList tsEinzelModi;
    std::array<QString, 13> arrModiZus;
    TarrVX3Mode arrModi;
    std::array<QString, 20> arrModiZusTab;
};

// The one mode catalogue of the process.
ToModi &oModi();
