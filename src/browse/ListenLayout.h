#pragma once
// The remembered layout of a browse list: sort key, layout, the short list's first column and
// the column widths per key, kept as one text value "Liste" + list number under the program's
// registry key.
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>

constexpr int RegArrKeys = 60;            // keys whose widths are kept
constexpr int RegArrSpalten = 50;         // columns 0..50 are read
constexpr int RegArrTextKeys = 50;        // keys written to the text
constexpr int RegArrSpeicherSpalten = 50; // columns below this are taken from a grid

struct TRegArr
{
    uint8_t aktKey = 0;
    uint8_t aktAnsicht = 0;
    int32_t KurzBreite = 0;
    // [key 1..60][column 0..50]; index 0 of the keys is unused. 0: no width remembered.
    std::array<std::array<int32_t, RegArrSpalten + 1>, RegArrKeys + 1> Spalten{};

    void leeren() { *this = TRegArr(); }
    int32_t breite(int key, int spalte) const;
};

// The registry value name of a list.
QString listenWertName(int BrowID);

// The whole text of a layout: head tokens and the widths of keys 1 to 50.
QString layoutText(const TRegArr &r);
// The head tokens of r followed by the width part of an earlier value, kept byte for byte.
QString layoutTextMitAltenSpalten(const TRegArr &r, const QString &alterWert);
// Reads a layout text into r (emptied first); widths above half the screen width are cut.
void layoutAusText(const QString &text, int bildschirmBreite, TRegArr &r);
// Takes the table layout's column widths of key keyNr (pixels divided by the panel scale,
// columns 0 to 49 only); keys outside 1 to 60 keep nothing.
void merkeSpaltenbreiten(TRegArr &r, int keyNr, const QVector<int> &pixelBreiten, double scale);

// Writes the value of list BrowID (nothing for 0). With freeohnespalten the widths stored in
// the registry stay as they are. False when nothing was written.
bool speicher_in_registry(int BrowID, const TRegArr &r, bool freeohnespalten, double scale);
// Empties r and reads the value of list BrowID into it; false when BrowID is 0 or there is no
// value. bildschirmBreite 0 takes the primary screen's width.
bool lese_aus_registry(int BrowID, TRegArr &r, int bildschirmBreite = 0);
