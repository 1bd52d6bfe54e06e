#pragma once
// The in-memory form of the prefix look-up: the rows of QDPREFIX in key order with hash
// indexes, and the whole calls of QDPREFIXspec. It is built once from the tables, shared by
// every TdbPrefix of the process, and dropped by every change made through the table classes.
#include "prefix/dbPrefix.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qdsql {
class Connection;
}

namespace qdprefix {

// A column text as SQLite compares it under COLLATE NOCASE: UTF-8, ASCII capitals folded.
std::string nocaseText(const QString &s);
// A search text as the SQL layer binds it (up to its first NUL, without trailing blanks and
// tabs, "[" read as "ZZZZZZZZZZ"), then as nocaseText.
std::string suchText(const QString &s);

// Text -> where a look-up of that text starts: one array with open addressing, the texts of
// up to 14 bytes held in their places, so a probe mostly reads a single cache line.
class TextIndex
{
public:
    static constexpr uint32_t kKeine = UINT32_MAX;
    struct Eintrag
    {
        // The first special whole call, the first whole call row and the first place in the
        // prefix order with the text; kKeine for none.
        uint32_t sonder = kKeine, ganz = kKeine, prefix = kKeine;
    };

    // The entry of t, or nullptr.
    const Eintrag *finde(std::string_view t) const;
    // The entry of t, made empty when t has none.
    Eintrag &eintrag(std::string_view t);
    std::size_t size() const { return anzahl_; }
    std::size_t bytes() const;

private:
    static constexpr uint16_t kFrei = UINT16_MAX;
    static constexpr std::size_t kKurz = 14;
    struct Platz
    {
        uint32_t hash = 0;
        uint16_t laenge = kFrei;
        // The text, or for a longer one its offset in lang_.
        char text[kKurz] = {};
        Eintrag e;
    };
    static_assert(sizeof(Platz) == 32);

    static uint64_t streuwert(std::string_view t);
    std::string_view textVon(const Platz &p) const;
    void wachse();

    std::vector<Platz> plaetze_;
    std::string lang_;
    std::size_t anzahl_ = 0;
};

struct PrefixSpeicher
{
    static constexpr uint32_t kKeine = TextIndex::kKeine;

    // The rows of QDPREFIX in the order of their row ids.
    std::vector<TPrefix> zeilen;
    // All rows in the order of key 1 (text, then row id), with their texts.
    std::vector<uint32_t> folge;
    std::vector<std::string> folgeText;
    // The rows that are no whole call, in the order of key 1, with their texts.
    std::vector<uint32_t> prefixFolge;
    std::vector<std::string> prefixText;
    // The length of the longest of those texts.
    std::size_t laengsterPrefix = 0;
    // The whole calls of QDPREFIXspec in row-id order.
    std::vector<TPrefixEig> sonder;
    // Text -> first of the special whole calls, row of the first whole call ("=" in sel) and
    // first place in prefixFolge of that text.
    TextIndex index;
    // Whether a row holds a wildcard or a character range: only then can a text that is no
    // row's text still be matched, and a look-up needs the key order.
    bool mitMuster = false;
    // Whether no row's text holds a small letter: a call in capitals then meets a row of equal
    // text under NOCASE only when the texts are the same.
    bool ohneKleinbuchstaben = true;

    // The database the form was read from, and the data folder and table an object names
    // for it.
    const qdsql::Connection *verbindung = nullptr;
    QString quelleOrdner, quelleTabelle;
    int generation = 0;
    QString datei;
    int64_t dateiGroesse = -1, dateiZeit = -1;

    // First place in prefixFolge whose text is not below t; prefixFolge.size() when none.
    uint32_t untereGrenze(std::string_view t) const;
    // First row of key-1 order with text t whose field (by f) equals w; kKeine when none.
    template <class F> uint32_t ersteMit(std::string_view t, F &&f) const;
    // The memory the form takes, in bytes (estimated for the hash indexes).
    std::size_t bytes() const;
};

template <class F> uint32_t PrefixSpeicher::ersteMit(std::string_view t, F &&f) const
{
    auto it =
        std::lower_bound(folgeText.begin(), folgeText.end(), t,
                         [](const std::string &a, std::string_view b) { return a.compare(b) < 0; });
    for (; it != folgeText.end() && *it == t; ++it) {
        const uint32_t z = folge[size_t(it - folgeText.begin())];
        if (f(zeilen[z]))
            return z;
    }
    return kKeine;
}

// The form of the QDPREFIX that db reads (kind ePrefix on SQLite); nullptr for other kinds and
// drivers, and when the table cannot be read. Built on first use for that database.
std::shared_ptr<const PrefixSpeicher> prefixSpeicher(TdbPrefix &db);
// Counts the drops: a holder of a form compares it to see whether its form is still current.
// Compares the form's database file with the disk at most once per kDateiPruefAbstand and
// drops the form when the file was replaced or changed outside the table classes.
uint64_t prefixSpeicherStand();
inline constexpr std::chrono::milliseconds kDateiPruefAbstand{1000};
// Drops the form; the next look-up reads the tables again.
void verwerfePrefixSpeicher();

} // namespace qdprefix
