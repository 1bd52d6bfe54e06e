/*
 * Sends laid-out pages through a TDruckAusgabe, either painted straight onto the printer page or
 * by way of one picture per page, and works out picture sizes and preview zoom. DruckeSeiten lets
 * a Lauf put the pages in order and paint them one by one. A painted page stays open until the
 * next one is due, the run ends or a confirmation step finishes it; then it is entered in Fertig.
 * If a job's output fails, its pages are taken out of Fertig again.
 */
#include "label/formats/DruckLauf.h"

#include "base/Sprache.h"
#include "label/druck/Length.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace qdprint {

qdbase::Seam<uint8_t(bool, const QString &)> &FrageDruckwiederholung()
{
    // Created at the first call and shared by all callers, so it can be set before any run starts.
    static qdbase::Seam<uint8_t(bool, const QString &)> seam;
    return seam;
}

QString DruckJobTitel(const QString &basis, int32_t job)
{
    return basis + QStringLiteral(" (") + QString::number(job) + QLatin1Char(')');
}

QSize EMailBildGroesse(uint8_t emailTyp, uint8_t groesse, uint8_t bildgroesse)
{
    double dpi = 0;
    switch (bildgroesse) {
    case 0:
        dpi = 72;
        break;
    case 1:
        dpi = 150;
        break;
    case 2:
        dpi = 300;
        break;
    default:
        return {};
    }
    // Doubled before rounding: at 300 dpi one picture of 14 cm is 1654 pixels wide and the pair
    // 3307, not 3308.
    double b = groesse == 1 ? 13.6 : 14.0;
    const double h = groesse == 1 ? 10.2 : 9.0;
    if (emailTyp == 3)
        b *= 2;
    const auto px = [dpi](double cm) {
        return int(std::nearbyint(qdlabel::Length::fromCm(cm).toDevicePixelsExact(dpi)));
    };
    return {px(b), px(h)};
}

namespace {

// Serves a single run, since job number and result are not reset. Options and output are held by
// reference and must outlive it.
class Lauf
{
public:
    Lauf(const TDruckLaufOptionen &o, TDruckAusgabe &a) : o_(o), a_(a)
    {
        email_ = o.EMailTyp != 0;
        nurText_ = o.EMailTyp == 1;
        bildPfad_ = o.BildErzwungen || o.EMailTyp == 2 || o.EMailTyp == 3;
    }

    TDruckLaufErgebnis run()
    {
        // Without pages no job is begun, and the result counts as complete.
        if (o_.Seiten < 1)
            return e_;
        int32_t kopien = 1;
        bool sortiert = true;
        if (!email_ && o_.DruckKopien > 1) {
            a_.SetKopien(o_.DruckKopien);
            // A PDF file keeps one copy only: the run makes the others.
            if (!a_.MachtKopien()) {
                kopien = o_.DruckKopien;
                sortiert = a_.KopienSortiert();
            }
        }
        // The pages in the order they go out.
        std::vector<int32_t> folge;
        // Three pages in two copies go out as 1 2 3 1 2 3 when sorted, else as 1 1 2 2 3 3.
        for (int32_t i = 0; i < o_.Seiten * kopien; ++i)
            folge.push_back(sortiert ? i % o_.Seiten + 1 : i / kopien + 1);
        const int32_t n = int32_t(folge.size());
        // While bestaetigen is set, each page is finished with its job right after painting. Mails
        // need that even without a question.
        bool bestaetigen = o_.BestaetigungJeder || o_.BestaetigungErster || email_;
        // keinWechsel says the page last painted has already gone out; jobBegonnen says the open
        // job has no page yet. Either one suppresses the page change.
        bool keinWechsel = false, jobBegonnen = true, gestoppt = false, ersteGefragt = false;
        int32_t akt = 0; // position in folge of the page last painted
        if (!beginneJob())
            return e_;
        for (int32_t k = 0; k < n && !gestoppt; ++k) {
            const int32_t p = folge[size_t(k)];
            for (;;) {
                // After the one confirmed page the run returns to normal page changes; without
                // this reset the last page would not be finished after the loop.
                if (o_.BestaetigungErster && !bestaetigen && !email_ && keinWechsel)
                    keinWechsel = false;
                // Sends the previous page only now, when another follows, so a job does not end
                // with an empty page.
                if (k != akt && !keinWechsel && !jobBegonnen &&
                    !seitenwechsel(folge[size_t(akt)]))
                    return e_;
                akt = k;
                if (!nurText_ && !a_.MaleSeite(p, bild_ ? &*bild_ : nullptr)) {
                    // The job ends with the pages before; the failed page counts as not sent.
                    const QString ursache = a_.Fehlertext();
                    if (!endeJob()) {
                        // the pages before did not reach the output either: that is the cause
                        return e_;
                    }
                    fehler();
                    if (!ursache.isEmpty())
                        e_.Fehler = ursache;
                    return e_;
                }
                jobBegonnen = false;
                if (!bestaetigen)
                    break;
                // Mails are finished one by one even when only the first page is confirmed.
                if (o_.BestaetigungErster && !o_.BestaetigungJeder && !email_)
                    bestaetigen = false;
                if (!beendeSeite(p))
                    return e_;
                keinWechsel = false;
                bool wiederholen = false;
                const bool fragen =
                    o_.BestaetigungJeder || (o_.BestaetigungErster && !ersteGefragt);
                // ersteGefragt is needed for mails, where bestaetigen stays set and the question
                // would otherwise return after each page.
                if (fragen) {
                    ersteGefragt = true;
                    const bool letzte = k == n - 1;
                    const QString frage =
                        letzte
                            ? QStringList{Sprachtext(QStringLiteral("Druck Seite")),
                                          QString::number(p), Sprachtext(QStringLiteral("von")),
                                          QString::number(o_.Seiten),
                                          Sprachtext(QStringLiteral("wiederholen?"))}
                                  .join(QLatin1Char(' '))
                            : QStringList{Sprachtext(QStringLiteral("Druck mit Seite")),
                                          QString::number(folge[size_t(k) + 1]),
                                          Sprachtext(QStringLiteral("von")),
                                          QString::number(o_.Seiten),
                                          Sprachtext(QStringLiteral("fortsetzen?"))}
                                  .join(QLatin1Char(' '));
                    auto &f = FrageDruckwiederholung();
                    // Without a question window the run goes on; answers other than 0 and 2 mean
                    // the same.
                    const uint8_t antwort = f ? f(letzte, frage) : uint8_t(1);
                    if (antwort == 0) {
                        gestoppt = true;
                        e_.BisZumEnde = false;
                    } else if (antwort == 2) {
                        wiederholen = true;
                    } else {
                        keinWechsel = true;
                    }
                } else {
                    keinWechsel = true;
                }
                if (gestoppt)
                    break;
                // After the last page there is nothing left to begin a job for.
                if (k == n - 1 && !wiederholen)
                    break;
                if (!beginneJob())
                    return e_;
                jobBegonnen = true;
                if (!wiederholen)
                    break;
            }
        }
        // The last page is still open unless a confirmation step finished it. The return value is
        // not needed, as a failure is already noted in e_.
        if (!gestoppt && !keinWechsel)
            beendeSeite(folge[size_t(akt)]);
        return e_;
    }

private:
    // Returns false so that callers can report and leave in one statement.
    bool fehler()
    {
        e_.BisZumEnde = false;
        e_.Fehler = a_.Fehlertext();
        if (e_.Fehler.isEmpty())
            e_.Fehler = Sprachtext(QStringLiteral("Der Druck konnte nicht ausgeführt werden."));
        return false;
    }

    // A page that could not go out stops the run: it and the pages after it are not sent; an
    // open printer job ends with the pages before.
    bool gibtNichtAus()
    {
        // The first cause is kept here even if ending the job fails as well; after a failed
        // MaleSeite it is the failed job end that counts.
        const QString ursache = a_.Fehlertext();
        bild_.reset();
        if (!email_)
            endeJob();
        fehler();
        if (!ursache.isEmpty())
            e_.Fehler = ursache;
        return false;
    }

    // Outside the picture path bild_ stays empty, which the other methods take as the sign for
    // painting directly. A new QImage holds undefined pixels, hence the white fill.
    void neuesBild()
    {
        if (!bildPfad_)
            return;
        bild_.emplace(a_.BildGroesse(), QImage::Format_RGB888);
        bild_->fill(Qt::white);
    }

    bool beginneJob()
    {
        if (!email_ && !a_.BeginDoc(DruckJobTitel(o_.TitelBasis, job_)))
            return fehler();
        // Marks where this job's pages begin in Fertig, for endeJob to cut back to.
        jobAnfang_ = e_.Fertig.size();
        neuesBild();
        return true;
    }

    // Ends the printer job; when its output could not be written, its pages did not go out.
    bool endeJob()
    {
        if (email_ || a_.EndDoc())
            return true;
        // With pages 1, 2, 3 in Fertig and a job that began at size 1, only page 1 remains. The
        // min keeps resize from adding entries.
        e_.Fertig.resize(std::min(e_.Fertig.size(), jobAnfang_));
        return fehler();
    }

    // Direct painting goes on in the same job. With pictures, every page change ends the job and
    // opens the next under a higher number, using the same picture again, wiped white.
    bool seitenwechsel(int32_t alteSeite)
    {
        if (!bild_) {
            a_.NewPage();
            e_.Fertig.push_back(alteSeite);
            return true;
        }
        if (!a_.GibBildAus(alteSeite, &*bild_))
            return gibtNichtAus();
        // Entered before endeJob, so that a failed job end takes this page out again.
        e_.Fertig.push_back(alteSeite);
        bild_->fill(Qt::white);
        if (!endeJob())
            return false;
        ++job_;
        if (!email_ && !a_.BeginDoc(DruckJobTitel(o_.TitelBasis, job_)))
            return fehler();
        jobAnfang_ = e_.Fertig.size();
        return true;
    }

    bool beendeSeite(int32_t seite)
    {
        if ((bild_ || nurText_) && !a_.GibBildAus(seite, bild_ ? &*bild_ : nullptr))
            return gibtNichtAus();
        bild_.reset();
        if (!endeJob())
            return false;
        // Entered after the job has ended, so a failure above leaves this page out of Fertig.
        e_.Fertig.push_back(seite);
        return true;
    }

    const TDruckLaufOptionen &o_;
    TDruckAusgabe &a_;
    bool email_ = false, nurText_ = false, bildPfad_ = false;
    int32_t job_ = 1;
    size_t jobAnfang_ = 0; // pages in Fertig before the open job
    std::optional<QImage> bild_;
    TDruckLaufErgebnis e_;
};

} // namespace

TDruckLaufErgebnis DruckeSeiten(const TDruckLaufOptionen &o, TDruckAusgabe &a)
{
    return Lauf(o, a).run();
}

// From 400 the steps down are 200, 150, 100, 50, 40 and on to 10, where it stays. Upwards it adds
// 50 below 200 and doubles from there.
void TVorschauNavigation::ZoomSchritt(int was)
{
    if (was == 3)
        Zoom = Zoom < 200 ? Zoom + 50 : Zoom * 2;
    else if (was == 4) {
        if (Zoom > 200)
            Zoom /= 2;
        else if (Zoom > 50)
            Zoom -= 50;
        else if (Zoom > 10)
            Zoom -= 10;
    }
}

void TVorschauNavigation::Einpassen(QSize client, QSize zellePix)
{
    if (zellePix.width() <= 0 || zellePix.height() <= 0)
        return;
    // zellePix already contains the current zoom, so the ratio scales it: a 400 x 400 page at 100
    // in an 800 x 600 area allows 200 by width and 150 by height, and the smaller wins.
    double z = client.width() * Zoom / zellePix.width();
    const double h = client.height() * Zoom / zellePix.height();
    if (h < z)
        z = h;
    Zoom = z;
}

} // namespace qdprint
