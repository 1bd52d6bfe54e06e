#pragma once
// The page layout of a print run as plain data: which QSOs go on which card, at which sheet
// position of which page, with which copy number. Preview, printer and page pictures are all
// painted from this model; it knows no widgets and no tables.
#include "label/formats/DruckAuftrag.h"
#include "qso/QSOSchluessel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace qdprint {

inline constexpr uint8_t kFormatBlattEndlos = 9;

// Sheet geometry in millimetres.
struct TBlattGeometrie
{
    int32_t AnzSpalten = 1;
    int32_t AnzZeilen = 1;
    bool Endlos = false;               // endless paper: one row of labels per page
    double Breite = 0, Hoehe = 0;      // one label or card
    double lRand = 0, oRand = 0;       // top-left of the first label
    double HAbstand = 0, VAbstand = 0; // pitch
    double BlattBreite = 0, BlattHoehe = 0;
};

// One QSO of the print list, in print order.
struct TDruckQSO
{
    QByteArray Call;
    QString Key;           // main key
    bool Vorhanden = true; // false: the QSO was not found (bureau line without QSO)
};

// The job as the layout sees it, with what the label adds to it.
struct TLayoutParameter : TLabelDruckAuftrag
{
    // Without a job: every QSO of the list.
    TLayoutParameter() { DruckAlle = true; }
    explicit TLayoutParameter(const TLabelDruckAuftrag &a) : TLabelDruckAuftrag(a) {}

    int32_t DSAnzahl = 1; // QSOs on one card at most
    QString LogbuchProgramm;
    enumSchluessel Sortierung = eKAll;
    bool OhneDaten = false; // a design without data: one label only
};

// One card placed on a page.
struct TKartenPlatz
{
    int32_t Seite = 1;
    int32_t Spalte = 1;
    int32_t Zeile = 1;
    int32_t Kopie = 0;         // 0-based copy number
    std::vector<int32_t> QSOs; // indices into the list; record number = position + 1
};

struct TSeitenModell
{
    std::vector<TKartenPlatz> Karten;
    int32_t Seiten = 0;
    std::vector<int32_t> Ausgelegt; // indices of the QSOs placed at least once, ascending
    QStringList Fehlend;            // keys of QSOs skipped because they were not found
    int32_t NaechsteSpalte = 1, NaechsteZeile = 1; // next free position after the last card

    // Millimetre origin of a position on its page.
    static double xMm(const TBlattGeometrie &g, int32_t spalte)
    {
        return g.lRand + (spalte - 1) * g.HAbstand;
    }
    static double yMm(const TBlattGeometrie &g, int32_t zeile)
    {
        return g.oRand + (zeile - 1) * g.VAbstand;
    }
    std::vector<const TKartenPlatz *> KartenAufSeite(int32_t seite) const;
};

// Whether a QSO may join the card of the previous QSO of the same call.
bool KarteTeilbar(const QString &logbuchProgramm, enumSchluessel sortierung);

// Lays the list out; an unusable geometry gives an empty model.
TSeitenModell LegeSeitenAn(const TBlattGeometrie &g, const TLayoutParameter &p,
                           const std::vector<TDruckQSO> &liste);

} // namespace qdprint
