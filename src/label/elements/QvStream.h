#pragma once
// The element stream of a design: values in a 60000-byte element block, positions counted
// from 1. Writers take the cursor by reference and, with zaehlen set, only advance it by the
// bytes the same call would write. Readers take the used length (MaxIndex) and answer false,
// cursor and target unchanged, for a value that does not lie wholly inside block and used
// length.
#include "label/druck/Length.h"
#include "projects/FelderLabelFenster.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace qdlabel {

inline constexpr int32_t kLBBGroesse = int32_t(sizeof(TLabelBlock));
// Format version that every writer writes.
inline constexpr int32_t kElementVersion = 18;
inline constexpr int32_t kMaxShortString = 255;
inline constexpr int32_t kMaxLongText = 10000;

// Type letters of the element records.
inline constexpr char kTypTextfeld = 'B';
inline constexpr char kTypKreis = 'C';
inline constexpr char kTypHilfsLinie = 'E';
inline constexpr char kTypPlatzhalter = 'H';
inline constexpr char kTypBild = 'I';
inline constexpr char kTypLinie = 'L';
inline constexpr char kTypRotLab = 'O';
inline constexpr char kTypPolyLinie = 'P';
inline constexpr char kTypRechteck = 'R';
inline constexpr char kTypSpule = 'S';
inline constexpr char kTypText = 'T';
inline constexpr char kTypWelle = 'W';
inline constexpr char kTypSymbol = 'Y';
inline constexpr char kTypKKreuz = 'Z';
bool IstTypkennung(uint8_t b);

// One print condition, kept as its 307-byte image: operator (255 an empty slot), the value
// as a short string of 255, the QSO field number minus 1, 49 reserved bytes.
struct TMaskenOptionRec
{
    static constexpr int kGroesse = 307;
    static constexpr uint8_t kLeer = 255;
    std::array<uint8_t, kGroesse> bytes{};

    uint8_t Operator() const { return bytes[0]; }
    void setOperator(uint8_t op) { bytes[0] = op; }
    // The comparison value, decoded from Windows-1252.
    QString Wert() const;
    void setWert(const QString &wert);
    uint8_t Feld() const { return bytes[257]; }
    void setFeld(uint8_t feld) { bytes[257] = feld; }
    bool istLeer() const { return Operator() == kLeer; }
};
using TMaskenOptionListe = std::vector<TMaskenOptionRec>;

// True when n bytes from position AktIndex end at or before the block's last byte.
bool PasstInBlock(int64_t AktIndex, int64_t n);
// The measured record that starts at start and ends before ende (the cursor after the
// measuring pass) fits into the block.
inline bool RecordPasst(int32_t start, int32_t ende)
{
    return PasstInBlock(start, int64_t(ende) - start);
}

// The short-string and long-text bytes of a text: UTF-8 read as single bytes is repaired,
// then the text goes to Windows-1252 and is cut to the limit.
QByteArray ShortStringBytes(const QString &s);

void SaveChar(char c, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen);
void SaveByte(uint8_t v, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen);
void SaveBool(bool v, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen);
void SaveWord(uint16_t v, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen);
void SaveInteger(int32_t v, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen);
void SaveDouble(double v, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen);
void SaveLaenge(Length v, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen);
void SaveString(const QString &s, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen);
// The same for bytes already cut to a short string.
void SaveShortStringBytes(const QByteArray &b, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen);
void SaveOptionListe(const TMaskenOptionListe &l, TLabelBlock &LBB, int32_t &AktIndex,
                     bool Zaehlen);
void SaveLongText(const QString &s, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen);

bool LoadByte(uint8_t &v, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex);
bool LoadBool(bool &v, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex);
bool LoadWord(uint16_t &v, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex);
bool LoadInteger(int32_t &v, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex);
bool LoadDouble(double &v, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex);
// A length stored as a double of millimetres; false as well for one no design may carry.
bool LoadLaenge(Length &v, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex);
bool LoadString(QString &s, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex);
// Appends the records read; a record that does not fit ends with false (cursor back on the
// count), the ones read before it stay in the list.
bool LoadOptionListe(TMaskenOptionListe &l, const TLabelBlock &LBB, int32_t &AktIndex,
                     int32_t MaxIndex);
bool LoadLongText(QString &s, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex);

} // namespace qdlabel
