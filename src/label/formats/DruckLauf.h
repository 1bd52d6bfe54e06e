#pragma once
// Sending the laid-out pages of a print or e-mail run: print jobs and their titles, the
// direct path (elements onto the printer page) and the picture path (one picture per page),
// the confirmation questions after a page, and the paging and zoom of the preview.
#include "base/Seam.h"
#include "label/formats/DruckAuftrag.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

class QImage;

namespace qdprint {

// The device side of a run; the printer, a PDF file, the e-mail step or a test recorder.
class TDruckAusgabe
{
public:
    virtual ~TDruckAusgabe() = default;
    // False when the job cannot be started (no printer, file not writable).
    virtual bool BeginDoc(const QString &titel) = 0;
    virtual void NewPage() = 0;
    // False when the job could not be finished.
    virtual bool EndDoc() = 0;
    // Paints the elements of page seite onto the printer page, or into bild when given. False,
    // with the cause in Fehlertext, when the page could not be painted.
    virtual bool MaleSeite(int32_t seite, QImage *bild) = 0;
    // A finished page picture: onto the printer page at (0, 0), or to the e-mail step (bild
    // is none for text-only mails). False, with the cause in Fehlertext, when the page could
    // not go out and the run must stop (a picture that cannot be written).
    virtual bool GibBildAus(int32_t seite, const QImage *bild) = 0;
    // Size of a page picture.
    virtual QSize BildGroesse() = 0;
    // Printer copies of every job of the run.
    virtual void SetKopien(int32_t) {}
    // Whether the device makes the copies of a job itself; when not, the run sends the pages
    // that many times, each copy after the other (sortiert) or each page repeated.
    virtual bool MachtKopien() { return true; }
    virtual bool KopienSortiert() { return true; }
    // The cause of the last failure, in German.
    virtual QString Fehlertext() const { return {}; }
};

// The job as the sending of the pages sees it (its printer copies), with what the label and
// the laid-out pages add to it.
struct TDruckLaufOptionen : TLabelDruckAuftrag
{
    TDruckLaufOptionen() = default;
    explicit TDruckLaufOptionen(const TLabelDruckAuftrag &a) : TLabelDruckAuftrag(a) {}

    int32_t Seiten = 0;
    uint8_t EMailTyp = 0; // 0 printed; 1 text only; 2 one picture; 3 two pictures
    bool BestaetigungJeder = false;
    bool BestaetigungErster = false;
    bool BildErzwungen = false; // a rotated picture or the 90-degree setting
    QString TitelBasis;         // "Etikette <name>" or "Karte <name>"
};

struct TDruckLaufErgebnis
{
    bool BisZumEnde = true;      // false: stopped by the user or failed
    QString Fehler;              // empty when no failure
    std::vector<int32_t> Fertig; // pages sent out, in order (repeats included)
};

// The question after a page: 0 stop, 1 go on, 2 repeat. letzteSeite: offer "Beenden".
// Unset, the run goes on; the print run puts its question window here.
qdbase::Seam<uint8_t(bool letzteSeite, const QString &frage)> &FrageDruckwiederholung();

// Job title: base, " (", job number, ")".
QString DruckJobTitel(const QString &basis, int32_t job);

TDruckLaufErgebnis DruckeSeiten(const TDruckLaufOptionen &o, TDruckAusgabe &a);

// Picture size of an e-mail card: 14 x 9 cm (13.6 x 10.2 with groesse 1), at 72/150/300 dpi;
// twice as wide for two pictures. Empty for an unknown resolution.
QSize EMailBildGroesse(uint8_t emailTyp, uint8_t groesse, uint8_t bildgroesse);

// Paging and zoom of the preview.
struct TVorschauNavigation
{
    int32_t Seiten = 0;
    int32_t AktSeite = 0;
    double Zoom = 100;

    bool VorigeAktiv() const { return AktSeite > 1; }
    bool NaechsteAktiv() const { return AktSeite < Seiten; }
    void Vorige()
    {
        if (VorigeAktiv())
            --AktSeite;
    }
    void Naechste()
    {
        if (NaechsteAktiv())
            ++AktSeite;
    }
    QString Anzeige() const { return QStringLiteral("%1 / %2").arg(AktSeite).arg(Seiten); }
    void ZoomPlus() { Zoom *= 1.25; }
    void ZoomMinus() { Zoom /= 1.25; }
    // Step at a click in the classic form: was 3 zoom in, 4 zoom out.
    void ZoomSchritt(int was);
    // Fits a page of zellePix (at the current zoom) into the client area.
    void Einpassen(QSize client, QSize zellePix);
};

} // namespace qdprint
