#pragma once
// One print, e-mail or preview run of a label: the print list is laid out, the design is
// loaded onto one page cell per page, and the pages go to the printer (or PDF file), to the
// preview or to the e-mail step; after printing the result list decides what counts as sent.
#include "base/Seam.h"
#include "print/DruckSeiten.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class QImage;
class QPainter;
class TdbProject;
struct TLabelDruckAuftrag;

namespace qdlabel {
class TqvDruckVorschau;
}

namespace qdprint {

// The pages of a run, built once; preview, printer, PDF and pictures paint through it.
class TSeitenRenderer
{
public:
    TSeitenRenderer();
    ~TSeitenRenderer();
    TSeitenRenderer(const TSeitenRenderer &) = delete;
    TSeitenRenderer &operator=(const TSeitenRenderer &) = delete;

    // Lays out the print list of dbLabel and loads the design onto the page cells. False,
    // with a German text in Fehler, when the label, its format or its print list is unusable.
    bool Baue(TdbProject &dbLabel, const TLayoutParameter &p, int32_t sortindex);

    int32_t seitenAnzahl() const;
    // Prints the elements of page n (1-based) onto p, in printer pixels.
    void druckeSeite(QPainter &p, int32_t n);

    const TSeitenModell &Modell() const { return modell_; }
    const TBlattGeometrie &Geometrie() const { return geo_; }
    // Page n as a picture at dpi dots per inch, the sheet's top-left at (0, 0).
    QImage SeitenBild(int32_t n, double dpi);
    // Keys of the QSOs laid out; only on these pages when given.
    QSet<QString> AusgelegteKeys(const std::vector<int32_t> *seiten = nullptr) const;
    QString Fehler;

private:
    TSeitenModell modell_;
    TBlattGeometrie geo_;
    std::vector<TDruckQSO> liste_;
    std::unique_ptr<qdlabel::TqvDruckVorschau> box_;
};

// The result list: lines in, the ticked lines (without their mark) out; false on cancel.
qdbase::Seam<bool(TdbProject &dbLabel, QStringList &zeilen, QStringList &gewaehlt)> &
ErgebnisDesDrucks();

// Shows the pages of a preview run, opening on the last page.
qdbase::Seam<void(TSeitenRenderer &r)> &DruckVorschauZeigen();

// Runs a print, e-mail or preview run as the label module asks for it.
bool LabelDruckLaufAusfuehren(const TLabelDruckAuftrag &a, uint8_t &spalte, uint8_t &zeile);

} // namespace qdprint
