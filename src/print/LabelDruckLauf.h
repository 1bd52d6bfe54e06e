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
class TdbQSO;
struct TLabelDruckAuftrag;

namespace qdlabel {
class TqvDruckVorschau;
}

namespace qdprint {

// The values the placeholders of a card showed: Saetze[r - 1][f - 1] for record r (1..10)
// and global column f (1..100).
struct TKartenWerte
{
    std::vector<QStringList> Saetze;
};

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
    // Some picture element of some page is turned: the pages go out as pictures.
    bool HatGedrehtesBild() const;
    // The placeholder values cached on page n (1-based) up to its highest record.
    TKartenWerte KartenWerte(int32_t n) const;
    // Main key of QSO i of the print list.
    QString KeyVon(int32_t i) const
    {
        return i >= 0 && size_t(i) < liste_.size() ? liste_[size_t(i)].Key : QString();
    }
    QString Fehler;

private:
    TSeitenModell modell_;
    TBlattGeometrie geo_;
    std::vector<TDruckQSO> liste_;
    std::unique_ptr<qdlabel::TqvDruckVorschau> box_;
};

// A "QSL via" that counts for the bureau order: 3 to 10 characters of "/", digits and the
// letters A to Z, with at least one digit.
bool QSLViaFuerBuero(const QString &via);

// One QSO of the QSL-bureau order: its sort text (bureau, base call, date "yyyymmdd", start
// time, ";", main key) and its main key.
struct TBueroZeile
{
    QString Text;
    QString Key;
};

// The QSL-bureau order of the print list q, sorted ascending ignoring case; reversed with
// umgedreht.
std::vector<TBueroZeile> BueroReihenfolge(TdbQSO &q, bool umgedreht);

// The QSOs of the lines in their order; a line whose QSO is no longer in the print list is
// kept as not found, so that the layout skips and reports it.
std::vector<TDruckQSO> QSOsNachBueroReihenfolge(TdbQSO &q, const std::vector<TBueroZeile> &z);

// The e-mail step: the label, the main key of the card's QSO, the finished picture of the
// card (none for a text-only mail) and its placeholder values; true when the mail was handed
// on. Unset, no mail goes out and the cards stay in the print list.
using EMailSchrittSeam = qdbase::Seam<bool(TdbProject &dbLabel, const QString &key,
                                           const QImage *bild, const TKartenWerte &werte)>;
EMailSchrittSeam &EMailSchritt();

// Shows the pages of a preview run, opening on the last page.
qdbase::Seam<void(TSeitenRenderer &r)> &DruckVorschauZeigen();

// Runs a print, e-mail or preview run as the label module asks for it.
bool LabelDruckLaufAusfuehren(const TLabelDruckAuftrag &a, uint8_t &spalte, uint8_t &zeile);

} // namespace qdprint
