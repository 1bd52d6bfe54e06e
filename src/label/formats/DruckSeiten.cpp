/*
 * Distributes QSOs over cards and cards over sheets, giving a model of pages, rows and columns
 * without drawing anything. LegeSeitenAn first puts the parameters in range, then runs one of two
 * passes: the whole list once per copy, or all copies of a QSO in a row. Both place cards through
 * Leger, which stamps them with the current page and tracks the next free position, so a page must
 * be opened before the first card.
 */
#include "label/formats/DruckSeiten.h"

#include <algorithm>

namespace qdprint {

// The pointers lead into Karten and hold only until that vector changes.
std::vector<const TKartenPlatz *> TSeitenModell::KartenAufSeite(int32_t seite) const
{
    std::vector<const TKartenPlatz *> r;
    for (const TKartenPlatz &k : Karten)
        if (k.Seite == seite)
            r.push_back(&k);
    return r;
}

// Programs not listed, an empty name included, may share cards under any sort order.
bool KarteTeilbar(const QString &logbuchProgramm, enumSchluessel sortierung)
{
    if (logbuchProgramm == QLatin1String("OVADEX"))
        return sortierung == eKCall;
    if (logbuchProgramm == QLatin1String("OVADEX3") ||
        logbuchProgramm == QLatin1String("OVADEX4") ||
        logbuchProgramm == QLatin1String("OVADEX5") || logbuchProgramm == QLatin1String("OVADEX6"))
        return sortierung == eKCall || sortierung == eKDXCC;
    return true;
}

namespace {

class Leger
{
public:
    Leger(const TBlattGeometrie &g, const TLayoutParameter &p, TSeitenModell &m)
        : g_(g), p_(p), m_(m)
    {
    }

    void neueSeite() { ++m_.Seiten; }

    // The reference is good until the next call, which may move the vector's contents. jeKopie
    // keeps it as a pointer and renews it with each card.
    TKartenPlatz &setze(int32_t zeile, int32_t spalte, int32_t kopie)
    {
        TKartenPlatz k;
        k.Seite = m_.Seiten;
        k.Zeile = zeile;
        k.Spalte = spalte;
        k.Kopie = kopie;
        m_.Karten.push_back(std::move(k));
        merkeNaechste(zeile, spalte);
        return m_.Karten.back();
    }

    // Runs for each card, so the last card decides. On a sheet of 2 columns and 4 rows, row 1
    // column 2 leads to row 2 column 1, and row 4 column 2 back to 1, 1. Printing on endless stock
    // lets the row run on instead.
    void merkeNaechste(int32_t zeile, int32_t spalte)
    {
        int32_t s = spalte + 1, z = zeile;
        if (s > g_.AnzSpalten) {
            ++z;
            s = 1;
        }
        if (z > g_.AnzZeilen && !(g_.Endlos && !p_.Vorschau)) {
            z = 1;
            s = 1;
        }
        m_.NaechsteSpalte = s;
        m_.NaechsteZeile = z;
    }

private:
    const TBlattGeometrie &g_;
    const TLayoutParameter &p_;
    TSeitenModell &m_;
};

// k counts present QSOs from 1, both ends included; missing ones use up no number.
bool imBereich(const TLayoutParameter &p, int32_t k)
{
    return p.DruckAlle || (k >= p.DruckDSVon && k <= p.DruckDSBis);
}

// One pass over the list per copy; consecutive QSOs of one call may share a card.
void jeKopie(const TBlattGeometrie &g, const TLayoutParameter &p,
             const std::vector<TDruckQSO> &liste, Leger &leger, TSeitenModell &m)
{
    static const TDruckQSO leer;
    for (int32_t kopie = 0; kopie < p.MaxKopien; ++kopie) {
        leger.neueSeite();
        // One column short of the start, because the column is advanced before a card is placed.
        // Each copy begins on a new page at the start position again.
        int32_t zeile = p.Startzeile, spalte = p.Startspalte - 1;
        int32_t l = 1, k = 1;
        QByteArray vorher;
        TKartenPlatz *karte = nullptr;
        const size_t n = liste.empty() ? 1 : liste.size();
        for (size_t i = 0; i < n; ++i) {
            const TDruckQSO &q = liste.empty() ? leer : liste[i];
            if (!q.Vorhanden)
                continue;
            if (!imBereich(p, k)) {
                ++k;
                continue;
            }
            bool neu = true;
            // With DSAnzahl 3, the calls A A A A B give cards AAA, A and B. QSOs without a call do
            // not share. As vorher starts empty, the first QSO laid out in a copy opens a card, so
            // karte is set before it is used.
            if (q.Call.isEmpty() || q.Call != vorher)
                vorher = q.Call;
            else if (l < p.DSAnzahl && KarteTeilbar(p.LogbuchProgramm, p.Sortierung))
                neu = false;
            if (neu) {
                l = 1;
                if (++spalte > g.AnzSpalten) {
                    ++zeile;
                    spalte = 1;
                }
                // Tested when a card needs the room, so a full last sheet is not followed by an
                // empty one.
                if (zeile > g.AnzZeilen) {
                    leger.neueSeite();
                    zeile = 1;
                    spalte = 1;
                }
                karte = &leger.setze(zeile, spalte, kopie);
            } else {
                ++l;
            }
            if (!liste.empty())
                karte->QSOs.push_back(int32_t(i));
            ++k;
        }
    }
}

// Copies of one QSO follow one another; no card sharing.
void hintereinander(const TBlattGeometrie &g, const TLayoutParameter &p,
                    const std::vector<TDruckQSO> &liste, Leger &leger)
{
    leger.neueSeite();
    // Starts at the position itself, since here the column is advanced after placing.
    int32_t zeile = p.Startzeile, spalte = p.Startspalte;
    int32_t k = 1;
    // An empty list still makes one pass and yields blank cards, one per copy.
    const size_t n = liste.empty() ? 1 : liste.size();
    for (size_t i = 0; i < n; ++i) {
        if (!liste.empty()) {
            if (!liste[i].Vorhanden)
                continue;
            if (!imBereich(p, k)) {
                ++k;
                continue;
            }
        }
        for (int32_t kopie = 0; kopie < p.MaxKopien; ++kopie) {
            if (zeile > g.AnzZeilen && !(g.Endlos && !p.Vorschau)) {
                leger.neueSeite();
                zeile = 1;
                spalte = 1;
            }
            TKartenPlatz &karte = leger.setze(zeile, spalte, kopie);
            if (!liste.empty())
                karte.QSOs.push_back(int32_t(i));
            if (++spalte > g.AnzSpalten) {
                ++zeile;
                spalte = 1;
            }
        }
        // Ends the run once the first QSO in the range has its copies.
        if (p.OhneDaten)
            break;
        ++k;
    }
}

} // namespace

TSeitenModell LegeSeitenAn(const TBlattGeometrie &g, const TLayoutParameter &p0,
                           const std::vector<TDruckQSO> &liste)
{
    TSeitenModell m;
    if (g.Hoehe <= 0 || g.Breite <= 0 || g.BlattBreite <= 0 || g.AnzSpalten < 1 || g.AnzZeilen < 1)
        return m;
    // Works on a copy, which must be corrected before the passes rely on a start position inside
    // the sheet. Start column 4 on a sheet of 3 becomes 1.
    TLayoutParameter p = p0;
    if (p.Startspalte > g.AnzSpalten || p.Startspalte < 1)
        p.Startspalte = 1;
    if (p.Startzeile > g.AnzZeilen || p.Startzeile < 1)
        p.Startzeile = 1;
    if (p.MaxKopien < 1)
        p.MaxKopien = 1;

    // Lists missing QSOs of the whole list, whatever range is printed.
    for (const TDruckQSO &q : liste)
        if (!q.Vorhanden)
            m.Fehlend << q.Key;

    Leger leger(g, p, m);
    if (p.Hintereinander)
        hintereinander(g, p, liste, leger);
    else
        jeKopie(g, p, liste, leger, m);

    for (const TKartenPlatz &k : m.Karten)
        m.Ausgelegt.insert(m.Ausgelegt.end(), k.QSOs.begin(), k.QSOs.end());
    // Copies repeat the indexes, and unique drops neighbours only: 0 1 0 1 must become 0 0 1 1
    // before it can shrink to 0 1.
    std::sort(m.Ausgelegt.begin(), m.Ausgelegt.end());
    m.Ausgelegt.erase(std::unique(m.Ausgelegt.begin(), m.Ausgelegt.end()), m.Ausgelegt.end());
    return m;
}

} // namespace qdprint
