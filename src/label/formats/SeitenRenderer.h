#pragma once
// The page renderer of a print run: the print list laid out and the design loaded onto one
// page cell per page, painted page by page onto any painter. Preview, printer, PDF, e-mail
// pictures and the server print all go through it; it knows no widgets.
#include "base/Seam.h"
#include "label/formats/DruckLauf.h"
#include "label/formats/DruckSeiten.h"

#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

struct TLLogbuch;

class QImage;
class QPainter;
class QPrinter;
class TdbProject;
class TdbQSO;

namespace qdlabel {
class TQvDEtik;
class TqvDruckVorschau;
} // namespace qdlabel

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

    // Lays out the print list of dbLabel for the job p and loads the design onto the page
    // cells. False, with a German text in Fehler, when the label, its format or its print list
    // is unusable.
    bool Baue(TdbProject &dbLabel, const TLayoutParameter &p);

    int32_t seitenAnzahl() const;
    // Prints the elements of page n (1-based) onto p, in printer pixels. False, with a German
    // text in Fehler naming the element and the page, when an element's paint failed; the
    // elements after it are not painted.
    bool druckeSeite(QPainter &p, int32_t n);
    // Every page onto printer, one printer page each, with the printer's own data. False, with
    // Fehler, when the printer could not be opened or a page failed.
    bool drucke(QPrinter &printer);

    // The cell of page n (1-based) with its elements; none outside the pages.
    qdlabel::TQvDEtik *Zelle(int32_t n) const;
    const TSeitenModell &Modell() const { return modell_; }
    const TBlattGeometrie &Geometrie() const { return geo_; }
    // Page n as a picture at dpi dots per inch, the sheet's top-left at (0, 0); ok false, with
    // Fehler, when an element's paint failed. With umrisse the outline of every label position
    // lies under the elements, as the preview shows the sheet.
    QImage SeitenBild(int32_t n, double dpi, bool *ok = nullptr, bool umrisse = false);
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

// The e-mail step: the label, the main key of the card's QSO, the finished picture of the
// card (none for a text-only mail) and its placeholder values; true when the mail was handed
// on. False with a German cause in fehler when something the run must write could not be
// written: the run stops there. Unset, no mail goes out and the cards stay in the print list.
using EMailSchrittSeam =
    qdbase::Seam<bool(TdbProject &dbLabel, const QString &key, const QImage *bild,
                      const TKartenWerte &werte, QString *fehler)>;
EMailSchrittSeam &EMailSchritt();

// The device side of a run over the renderer: the print service's printer or PDF file, or
// the e-mail step with one picture per card.
class TRendererAusgabe : public TDruckAusgabe
{
public:
    TRendererAusgabe(TSeitenRenderer &r, TdbProject &dbLabel, bool email, QSize mailBild,
                     double mailDpi);

    bool BeginDoc(const QString &titel) override;
    void NewPage() override;
    bool EndDoc() override;
    bool MaleSeite(int32_t seite, QImage *bild) override;
    bool GibBildAus(int32_t seite, const QImage *bild) override;
    QSize BildGroesse() override;
    QString Fehlertext() const override { return fehler_; }
    void SetKopien(int32_t n) override;
    bool MachtKopien() override;
    bool KopienSortiert() override;

    // Pages whose card the e-mail step took.
    const std::vector<int32_t> &Gemailt() const { return gemailt_; }
    // Whether a job's output could not be written.
    bool Schreibfehler() const { return schreibfehler_; }
    // Whether the e-mail step stopped the run because it could not write.
    bool MailGestoppt() const { return mailGestoppt_; }

private:
    TSeitenRenderer &r_;
    TdbProject &dbLabel_;
    bool email_;
    QSize mailBild_;
    double mailDpi_;
    QString fehler_;
    bool schreibfehler_ = false;
    bool mailGestoppt_ = false;
    std::vector<int32_t> gemailt_;
};

// The sort key of the print list at sortindex (0-based) for a logbook of the file type.
enumSchluessel SortierungAusIndex(int32_t sortindex, uint8_t dateiTyp);

// The key number of a foreign log's print list that sorts by the column of sortindex
// (0-based): the position of column sortindex + 1 in the label's key list (positions from 2);
// 0 when the list has no such entry.
int32_t DruckSchluesselNr(const TLLogbuch &LL, int32_t sortindex);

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

} // namespace qdprint
