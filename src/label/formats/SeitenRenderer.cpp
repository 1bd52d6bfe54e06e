/*
 * Turns a label's print list into finished pages and hands them to a printer, a PDF file or an
 * e-mail step. Baue reads format and print list, has LegeSeitenAn assign QSOs to card positions,
 * then loads the design for each card onto the page cells in box_. druckeSeite, SeitenBild and
 * drucke only paint those cells, so Baue must have succeeded before them. modell_ names QSOs by
 * their index in liste_, so both must come from the same build. TRendererAusgabe is the device
 * side, which paints through the renderer and takes over its error text.
 */
#include "label/formats/SeitenRenderer.h"

#include "base/Sprache.h"
#include "label/druck/PrintSS.h"
#include "label/druck/Length.h"
#include "label/elements/QvDEtik.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "platform/codepage.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
#include "qso/dbQSO.h"

#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

namespace qdprint {

namespace {

// True for the file types whose print list Baue walks by the value from SortierungAusIndex. The
// other types are walked by a key number from DruckSchluesselNr instead.
bool sortNachQSO(uint8_t dateiTyp)
{
    return dateiTyp == qdprojects::kDateiTypFremdLogbuch ||
           dateiTyp == qdprojects::kDateiTypStandard;
}

// The caption of the main window's sort box at sortindex: the label's sort names in order.
QString sortBoxText(TdbProject &dbLabel, int32_t sortindex)
{
    // Empty names are skipped and later ones move up: with names 1 and 3 set and 2 empty,
    // sortindex 1 yields name 3. An index past the end gives an empty text.
    QStringList namen;
    for (int32_t i = 1; i <= 4; ++i)
        if (const QString s = dbLabel.getSortStringmin(i); !s.isEmpty())
            namen << s;
    return sortindex >= 0 && sortindex < namen.size() ? namen[sortindex] : QString();
}

// "dd.mm.yyyy" as "yyyymmdd"; anything else unchanged.
QString datumFuerBuero(const QString &d)
{
    // Year first makes the text comparison in BueroReihenfolge run in time order. Only the length
    // and the two dots are tested, not the digits.
    if (d.size() == 10 && d[2] == QLatin1Char('.') && d[5] == QLatin1Char('.'))
        return d.mid(6, 4) + d.mid(3, 2) + d.left(2);
    return d;
}

} // namespace

// The DXCC sort is index 3 for kDateiTypStandard, which has eKDOK before it, and index 2 for the
// other types. Baue recognises the family logbook's bureau order by the eKDXCC result, so a change
// here moves that order too.
enumSchluessel SortierungAusIndex(int32_t sortindex, uint8_t dateiTyp)
{
    const bool familie = dateiTyp == qdprojects::kDateiTypStandard;
    switch (sortindex) {
    case 0:
        return eKDatum;
    case 1:
        return eKCall;
    case 2:
        return familie ? eKDOK : eKDXCC;
    case 3:
        return familie ? eKDXCC : eKAll;
    default:
        return eKAll;
    }
}

// Example: with the key list 3, 1, 0 and sortindex 0 the wanted column is 1, found at i = 1, so
// the result is key 3. A 0 byte ends the list. Key 1 never comes from here; Baue falls back to it
// when the result stays 0.
int32_t DruckSchluesselNr(const TLLogbuch &LL, int32_t sortindex)
{
    const int32_t spalte = sortindex + 1;
    if (spalte < 1)
        return 0;
    for (int32_t i = 0; i < int32_t(sizeof LL._QSOSchluessel); ++i) {
        const uint8_t c = LL._QSOSchluessel[i];
        if (c == 0)
            break;
        if (c == spalte)
            return i + 2;
    }
    return 0;
}

TRendererAusgabe::TRendererAusgabe(TSeitenRenderer &r, TdbProject &dbLabel, bool email,
                                   QSize mailBild, double mailDpi)
    : r_(r), dbLabel_(dbLabel), email_(email), mailBild_(mailBild), mailDpi_(mailDpi)
{
}

bool TRendererAusgabe::BeginDoc(const QString &titel)
{
    if (!oPrintSS().BegindocPrim(titel)) {
        const QString ursache = oPrintSS().drucker.BegindocFehler();
        fehler_ = ursache.isEmpty()
                      ? Sprachtext(QStringLiteral("Der Druckauftrag „%1“ konnte nicht begonnen "
                                                  "werden. Bitte prüfen Sie den Drucker oder die "
                                                  "Ausgabedatei."))
                            .arg(titel)
                      : Sprachtext(QStringLiteral("Der Druckauftrag „%1“ konnte nicht begonnen "
                                                  "werden: %2."))
                            .arg(titel, ursache);
        return false;
    }
    return true;
}

void TRendererAusgabe::NewPage()
{
    oPrintSS().newpage();
}

bool TRendererAusgabe::EndDoc()
{
    if (oPrintSS().Enddoc())
        return true;
    schreibfehler_ = true;
    fehler_ = Sprachtext(QStringLiteral("Der Druck konnte nicht geschrieben werden: %1."))
                  .arg(oPrintSS().drucker.EnddocFehler());
    return false;
}

// Paints into bild when one is given, otherwise straight onto the print service's canvas. E-mail
// pictures go through SeitenBild, because that lays the sheet out at mailDpi_ instead of with the
// printer's data.
bool TRendererAusgabe::MaleSeite(int32_t seite, QImage *bild)
{
    bool ok = true;
    if (bild && email_) {
        // The card at the picture's resolution, from its top-left corner.
        const QImage karte = r_.SeitenBild(seite, mailDpi_, &ok);
        QPainter p(bild);
        p.drawImage(0, 0, karte);
    } else if (bild) {
        QPainter p(bild);
        ok = r_.druckeSeite(p, seite);
    } else if (QPainter *p = oPrintSS().getCanvas()) {
        ok = r_.druckeSeite(*p, seite);
    }
    if (!ok)
        fehler_ = r_.Fehler;
    return ok;
}

bool TRendererAusgabe::GibBildAus(int32_t seite, const QImage *bild)
{
    // The step has three outcomes: true records the page in gemailt_, false without a text leaves
    // it unrecorded and the run goes on, false with a text stops the run. A page without a key, or
    // an unset step, also counts as done without being recorded.
    if (email_) {
        // Every card goes to the e-mail step with the key of its QSO.
        const auto karten = r_.Modell().KartenAufSeite(seite);
        // Only the first QSO of the page's first card supplies the key, so this path counts on one
        // card per page.
        const QString key =
            karten.empty() || karten[0]->QSOs.empty() ? QString() : r_.KeyVon(karten[0]->QSOs[0]);
        auto &schritt = EMailSchritt();
        if (key.isEmpty() || !schritt)
            return true;
        QString fehler;
        if (schritt(dbLabel_, key, bild, r_.KartenWerte(seite), &fehler)) {
            gemailt_.push_back(seite);
            return true;
        }
        if (fehler.isEmpty())
            return true;
        // Something the run must write could not be written: the cards after it wait.
        fehler_ = fehler;
        mailGestoppt_ = true;
        return false;
    }
    if (bild)
        if (QPainter *p = oPrintSS().getCanvas())
            p->drawImage(0, 0, *bild);
    return true;
}

QSize TRendererAusgabe::BildGroesse()
{
    if (email_)
        return mailBild_;
    return {oPrintSS().getPageWidthPix(), oPrintSS().getPageHeightPix()};
}

void TRendererAusgabe::SetKopien(int32_t n)
{
    oPrintSS().setAktPrinterKopien(n);
}

bool TRendererAusgabe::MachtKopien()
{
    return oPrintSS().drucker.machtKopien();
}

bool TRendererAusgabe::KopienSortiert()
{
    return oPrintSS().drucker.kopienSortiert();
}

bool QSLViaFuerBuero(const QString &via)
{
    // DIREKT passes the tests for length and letters but is turned down for want of a digit.
    // Umlauts and blanks fail because only the ASCII ranges are accepted.
    if (via.size() < 3 || via.size() > 10)
        return false;
    bool ziffer = false;
    for (const QChar c : via) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            ziffer = true;
        else if (!(u == u'/' || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
            return false;
    }
    return ziffer;
}

// Walks q once by key 1, collects one sort text per QSO and sorts in memory. The lines carry main
// keys, so that QSOsNachBueroReihenfolge can find the QSOs again. Without an open table the result
// is empty.
std::vector<TBueroZeile> BueroReihenfolge(TdbQSO &q, bool umgedreht)
{
    std::vector<TBueroZeile> v;
    if (!q.getDB())
        return v;
    // One prefix table for the whole walk; each lookup leaves nothing behind in it.
    TdbPrefix prefix(ePrefix, eTreiberSQLite);
    for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(false, true)) {
        // call, via, DXCC and date as the log holds them (an own data file its bound fields)
        const QString call = q.LbGetBedeutung(2);
        QString via = q.LbGetBedeutung(36);
        if (!QSLViaFuerBuero(via))
            via.clear();
        const QString buero = prefix.GetQSLBureau(call, via, q.LbGetBedeutung(3), true);
        const QString basis = oPrefix ? oPrefix->CallAusCall(call, false, nullptr) : call;
        const QString key = q.getHauptKeyStr();
        // The bureau leads the text, followed by base call, date and start time in falling weight.
        // The main key at the end settles the order of QSOs that agree in all of these.
        v.push_back({buero + basis + datumFuerBuero(q.LbGetBedeutung(1)) + q.LbGetBedeutung(44) +
                         QLatin1Char(';') + key,
                     key});
    }
    std::stable_sort(v.begin(), v.end(), [](const TBueroZeile &a, const TBueroZeile &b) {
        return QString::compare(a.Text, b.Text, Qt::CaseInsensitive) < 0;
    });
    if (umgedreht)
        std::reverse(v.begin(), v.end());
    return v;
}

// Each line gives one entry, so positions in the result match those in z. The call is cut to 255
// Latin-1 bytes; a missing QSO keeps its key with an empty call.
std::vector<TDruckQSO> QSOsNachBueroReihenfolge(TdbQSO &q, const std::vector<TBueroZeile> &z)
{
    std::vector<TDruckQSO> v;
    v.reserve(z.size());
    for (const TBueroZeile &zeile : z) {
        if (q.getDB() && q.FindWithHauptKeyStr(zeile.Key))
            v.push_back({q.LbGetBedeutung(2).toLatin1().left(255), zeile.Key, true});
        else
            v.push_back({QByteArray(), zeile.Key, false});
    }
    return v;
}

// Paints page n at any resolution by posing as a borderless printer: the printer data and the
// cell's paper sizes are replaced while painting. A page number outside the run yields the sheet
// without elements, and ok stays true.
QImage TSeitenRenderer::SeitenBild(int32_t n, double dpi, bool *ok, bool umrisse)
{
    if (ok)
        *ok = true;
    // Sheet size in pixels: 210 mm at 96 dpi is 210 / 25.4 * 96 = 793.7, rounded to 794. At least
    // one pixel is kept, because an image of zero size is null and cannot be painted on.
    const int w = int(std::lround(qdlabel::Length::fromMm(geo_.BlattBreite).inches() * dpi));
    const int h = int(std::lround(qdlabel::Length::fromMm(geo_.BlattHoehe).inches() * dpi));
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    img.fill(Qt::white);
    if (umrisse && geo_.Breite > 0 && geo_.Hoehe > 0) {
        // Every position of the sheet, on endless paper its one row; never printed.
        QPainter p(&img);
        p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0));
        p.setBrush(Qt::NoBrush);
        const double px = qdlabel::Length::fromMm(1).toDevicePixelsExact(dpi);
        const int zeilen = geo_.Endlos ? 1 : geo_.AnzZeilen;
        for (int32_t z = 0; z < zeilen; ++z)
            for (int32_t s = 0; s < geo_.AnzSpalten; ++s)
                p.drawRect(QRectF((geo_.lRand + s * geo_.HAbstand) * px,
                                  (geo_.oRand + z * geo_.VAbstand) * px, geo_.Breite * px,
                                  geo_.Hoehe * px));
    }
    // The sheet as a borderless page at this resolution.
    qdlabel::TDruckerDaten d;
    d.LogpixelsX = d.LogpixelsY = int32_t(std::lround(dpi));
    d.PageWidthPix = w;
    d.PageHeightPix = h;
    d.PaperWidthmm = d.PrintableWidthmm = qdlabel::Length::fromMm(geo_.BlattBreite);
    d.PaperHeightmm = d.PrintableHeightmm = qdlabel::Length::fromMm(geo_.BlattHoehe);
    auto guard = qdlabel::DruckerDaten().scoped([d] { return d; });
    // The picture is the whole sheet: no printer margins to take off, as on a borderless page.
    if (n >= 1 && n <= seitenAnzahl()) {
        qdlabel::TQvDEtik *z = box_->BlattList[size_t(n - 1)].Zelle;
        qdlabel::TPapierSeite &seite = *z;
        // The cell's own page data is kept and put back after painting, since later calls paint
        // from the same cell.
        const qdlabel::TPapierSeite gemerkt = seite;
        seite = {};
        seite.PaperWidth = seite.PrintableWidth = qdlabel::Length::fromMm(geo_.BlattBreite);
        seite.PaperHeight = seite.PrintableHeight = qdlabel::Length::fromMm(geo_.BlattHoehe);
        {
            QPainter p(&img);
            const bool gemalt = druckeSeite(p, n);
            if (ok)
                *ok = gemalt;
        }
        seite = gemerkt;
    }
    return img;
}

EMailSchrittSeam &EMailSchritt()
{
    static EMailSchrittSeam seam;
    return seam;
}

TKartenWerte TSeitenRenderer::KartenWerte(int32_t n) const
{
    TKartenWerte w;
    if (n < 1 || n > seitenAnzahl())
        return w;
    const qdlabel::TQvDEtik *zelle = box_->BlattList[size_t(n - 1)].Zelle;
    for (int32_t r = 1; r <= zelle->HoechsterSatz(); ++r) {
        QStringList felder;
        for (int32_t f = 1; f <= qdlabel::kErsetzungFelder; ++f)
            felder << qdplatform::ansiToUnicode(
                zelle->Textersetzungen[size_t(qdlabel::TQvDEtik::ErsetzungIndex(f, r))]);
        w.Saetze.push_back(felder);
    }
    return w;
}

TSeitenRenderer::TSeitenRenderer() : box_(std::make_unique<qdlabel::TqvDruckVorschau>()) {}
TSeitenRenderer::~TSeitenRenderer() = default;

qdlabel::TQvDEtik *TSeitenRenderer::Zelle(int32_t n) const
{
    return n >= 1 && n <= seitenAnzahl() ? box_->BlattList[size_t(n - 1)].Zelle : nullptr;
}

int32_t TSeitenRenderer::seitenAnzahl() const
{
    return int32_t(box_->BlattList.size());
}

// Copies of a card name the same QSO several times; the set keeps its key once. A null seiten
// means every page, an empty list no page at all.
QSet<QString> TSeitenRenderer::AusgelegteKeys(const std::vector<int32_t> *seiten) const
{
    QSet<QString> r;
    for (const TKartenPlatz &k : modell_.Karten) {
        if (seiten && std::find(seiten->begin(), seiten->end(), k.Seite) == seiten->end())
            continue;
        for (int32_t i : k.QSOs)
            r.insert(liste_[size_t(i)].Key);
    }
    return r;
}

// Elements with Tag 555 are passed over because druckeSeite does not print them, so a turned
// picture among them must not change how the pages go out.
bool TSeitenRenderer::HatGedrehtesBild() const
{
    for (const auto &seite : box_->BlattList) {
        const qdlabel::TQvElementListe &el = seite.Zelle->Elemente;
        for (int32_t i = 0; i < el.Count(); ++i)
            if (auto *b = dynamic_cast<const qdlabel::TQvImage *>(el.At(i));
                b && b->Tag != 555 && b->gedreht)
                return true;
    }
    return false;
}

// Paints in list order, so later elements cover earlier ones. An exception from an element is
// caught here and becomes Fehler; what was painted before it stays on p. A page number outside the
// run paints nothing and is no error.
bool TSeitenRenderer::druckeSeite(QPainter &p, int32_t n)
{
    if (n < 1 || n > seitenAnzahl())
        return true;
    const qdlabel::TQvElementListe &el = box_->BlattList[size_t(n - 1)].Zelle->Elemente;
    for (int32_t i = 0; i < el.Count(); ++i) {
        qdlabel::TQvShape *s = el.At(i);
        if (s->Tag == 555)
            continue;
        QString ursache;
        try {
            s->Druck(p);
            continue;
        } catch (const std::exception &e) {
            ursache = QString::fromLocal8Bit(e.what());
        } catch (...) {
            ursache = Sprachtext(QStringLiteral("unbekannter Fehler"));
        }
        Fehler = Sprachtext(QStringLiteral("Das Element %1 (Art „%2“, links %3 mm, oben %4 mm) "
                                           "auf Seite %5 konnte nicht gedruckt werden: %6"))
                     .arg(i + 1)
                     .arg(QLatin1Char(s->Typkennung()))
                     .arg(QLocale().toString(s->Links().mm(), 'f', 1))
                     .arg(QLocale().toString(s->Oben().mm(), 'f', 1))
                     .arg(n)
                     .arg(ursache);
        return false;
    }
    return true;
}

bool TSeitenRenderer::drucke(QPrinter &printer)
{
    // The printer's data for every conversion of this job, read once.
    const int dpi = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    const QRect seite = layout.paintRectPixels(dpi);
    const QRectF papier = layout.fullRect(QPageLayout::Millimeter);
    const QRectF druckbar = layout.paintRect(QPageLayout::Millimeter);
    qdlabel::TDruckerDaten d;
    // The pixel sizes are those of the printable area. The margins set below are the offset of the
    // printable area within the paper.
    d.LogpixelsX = d.LogpixelsY = dpi;
    d.PageWidthPix = seite.width();
    d.PageHeightPix = seite.height();
    d.HochQuer = layout.orientation() == QPageLayout::Portrait;
    d.PaperWidthmm = qdlabel::Length::fromMm(papier.width());
    d.PaperHeightmm = qdlabel::Length::fromMm(papier.height());
    d.PrintableWidthmm = qdlabel::Length::fromMm(druckbar.width());
    d.PrintableHeightmm = qdlabel::Length::fromMm(druckbar.height());
    d.LeftMarginmm = qdlabel::Length::fromMm(druckbar.left());
    d.TopMarginmm = qdlabel::Length::fromMm(druckbar.top());
    auto guard = qdlabel::DruckerDaten().scoped([d] { return d; });
    QPainter p;
    if (!p.begin(&printer)) {
        Fehler = Sprachtext(QStringLiteral("Der Drucker oder die Ausgabedatei kann nicht "
                                           "geöffnet werden."));
        return false;
    }
    for (int32_t n = 1; n <= seitenAnzahl(); ++n) {
        // Starting the painter already opens the first page, so a new one is asked for only from
        // page 2 on.
        if (n > 1 && !printer.newPage())
            break;
        if (!druckeSeite(p, n)) {
            p.end();
            return false;
        }
    }
    return p.end();
}

// The steps build on each other: format, sort key, print list, layout, one cell per page, and only
// then the cards, which look up their cell at index Seite - 1.
bool TSeitenRenderer::Baue(TdbProject &dbLabel, const TLayoutParameter &p0)
{
    const int32_t sortindex = std::max(0, p0.SortIndex);
    box_->Clear();
    TEtikKarteInfo info{};
    if (!oLabelFkt || oLabelFkt->GetEtikKarteInfo(&dbLabel, info, QString(), QString(),
                                                  dbLabel.EMailTyp()) != kEtikKarteGefunden) {
        Fehler = Sprachtext(QStringLiteral("Das Etiketten- oder Kartenformat des Labels „%1“ "
                                           "wurde nicht gefunden."))
                     .arg(dbLabel.Name());
        return false;
    }
    geo_.AnzSpalten = info.AnzSpalten;
    geo_.AnzZeilen = info.AnzZeilen;
    geo_.Endlos = info.FormatBlatt == kFormatBlattEndlos;
    // The format is in centimetres, the layout in millimetres: a width of 7.0 becomes 70.
    geo_.Breite = info.Breite * 10;
    geo_.Hoehe = info.Hoehe * 10;
    geo_.lRand = info.lRand * 10;
    geo_.oRand = info.oRand * 10;
    geo_.HAbstand = info.HAbstand * 10;
    geo_.VAbstand = info.VAbstand * 10;
    geo_.BlattBreite = info.BlattBreite * 10;
    geo_.BlattHoehe = info.BlattHoehe * 10;

    TLLogbuch LL{};
    dbLabel.getLL_(LL);
    TLayoutParameter p = p0;
    p.Sortierung = SortierungAusIndex(sortindex, LL.DateiTyp);
    p.DSAnzahl = dbLabel.DSAnzahl();
    p.LogbuchProgramm = dbLabel.LogbuchProgramm();
    p.OhneDaten = p.LogbuchProgramm.isEmpty() && dbLabel.ImportDatei().isEmpty();

    // A foreign log's print list is walked by the key of the sort the page shows; a sort
    // without a key yet gets one first (the print list is then built again with it).
    int32_t schluessel = 1;
    if (!sortNachQSO(LL.DateiTyp) && !dbLabel.ImportDatei().isEmpty()) {
        schluessel = DruckSchluesselNr(LL, sortindex);
        // Zero means the key list lacks this column. After the change the label is read again,
        // since LL still holds the old key list; if the key is still missing, key 1 serves.
        if (schluessel == 0 && oLabelFkt && oLabelFkt->AendereSortierung(&dbLabel, sortindex + 1)) {
            dbLabel.getLL_(LL);
            schluessel = DruckSchluesselNr(LL, sortindex);
        }
        schluessel = std::max<int32_t>(1, schluessel);
    }
    // Opened after the possible change of sort above, so that the walk sees the print list built
    // for it.
    TdbQSO q(&dbLabel, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    liste_.clear();
    // Starts the walk in print order; none for the bureau order.
    std::function<bool()> erste;
    if (!dbLabel.ImportDatei().isEmpty()) {
        if (!q.getDB()) {
            Fehler = Sprachtext(QStringLiteral("Die Druckliste des Labels „%1“ kann nicht "
                                               "geöffnet werden."))
                         .arg(dbLabel.Name());
            return false;
        }
        // The QSL-bureau order: on the family logbook by its DXCC sort; on other files by a
        // sort named "DXCC", never reversed there.
        const bool familienBuero =
            LL.DateiTyp == qdprojects::kDateiTypStandard && p.Sortierung == eKDXCC;
        const bool fremdBuero = !sortNachQSO(LL.DateiTyp) && !p.Hintereinander &&
                                sortBoxText(dbLabel, sortindex).toUpper() == QLatin1String("DXCC");
        if (familienBuero || fremdBuero) {
            liste_ = QSOsNachBueroReihenfolge(
                q, BueroReihenfolge(q, familienBuero && p.SortierungUmgedreht));
        } else {
            // Kept as a function because stelle starts the same walk again for the cards. Both
            // walks need the same order, or the positions in liste_ no longer match.
            erste = [&q, &LL, &p, schluessel] {
                return sortNachQSO(LL.DateiTyp) ? q.Erste(p.Sortierung, eDBLimitAll)
                                                : q.Erste(schluessel, eDBLimitAll);
            };
            for (bool ok = erste(); ok; ok = q.Naechste(false, true))
                liste_.push_back(
                    {q.LbGetBedeutung(2).toLatin1().left(255), q.getHauptKeyStr(), true});
        }
    }
    modell_ = LegeSeitenAn(geo_, p, liste_);

    box_->PixelsPerInchx = box_->PixelsPerInchY = 96;
    box_->aktzoomprozent = 100;
    box_->aLinkerRand = qdlabel::Length::fromCm(info.lRand);
    box_->aObererRand = qdlabel::Length::fromCm(info.oRand);
    box_->aHorizAbstand = qdlabel::Length::fromCm(info.HAbstand);
    box_->aVertAbstand = qdlabel::Length::fromCm(info.VAbstand);
    for (int32_t s = 1; s <= modell_.Seiten; ++s) {
        auto zelle = std::make_unique<qdlabel::TQvDEtik>(box_.get(), &dbLabel);
        zelle->SetSeite(s);
        zelle->Widthmm = qdlabel::Length::fromMm(geo_.BlattBreite);
        zelle->Heightmm = qdlabel::Length::fromMm(geo_.BlattHoehe);
        zelle->nqd3kompatibel = dbLabel.nqd3kompatibel();
        box_->NeueSeite(std::move(zelle));
        box_->AktSeite = s;
    }

    auto &kopieNr = qsoDienste().DruckKopieNr;
    // Set before each card is loaded. The lambda reads it by reference, so a copy number asked for
    // during loading is that of the current card.
    int32_t aktKopie = 0;
    auto kopieGuard = kopieNr.scoped([&aktKopie] { return aktKopie; });
    qdlabel::TLabelBlattFkt blattFkt;
    // The design is read once for all cards of the run.
    blattFkt.HalteEntwurf(dbLabel);
    const qdlabel::MessCanvas::Halten messen;
    // The cards follow the print order: the table is walked again instead of looking every
    // QSO up by its key; a QSO that is not where the walk expects it is looked up.
    int32_t pos = -1;
    // pos is the index in liste_ of the record the walk stands on, or -1 when unknown. For QSOs 0,
    // 0, 1, 3 the walk starts, stays, steps once and steps twice; a later request for 2 starts it
    // again.
    const auto stelle = [&](int32_t i) {
        const QString &key = liste_[size_t(i)].Key;
        if (erste) {
            if (pos < 0 || i < pos)
                pos = erste() ? 0 : -1;
            while (pos >= 0 && pos < i)
                pos = q.Naechste(false, true) ? pos + 1 : -1;
            if (pos == i && q.getHauptKeyStr() == key)
                return true;
            // One mismatch ends the walk for good: the table no longer agrees with liste_, so
            // later QSOs are looked up by key.
            erste = nullptr;
        }
        pos = -1;
        return q.FindWithHauptKeyStr(key);
    };
    for (const TKartenPlatz &k : modell_.Karten) {
        qdlabel::TQvDEtik *zelle = box_->BlattList[size_t(k.Seite - 1)].Zelle;
        zelle->SetzeLabelPosition(k.Zeile, k.Spalte);
        aktKopie = k.Kopie;
        // Elements from this index on belong to this card. If the sheet already holds 12, the new
        // card starts at 12 and the loop below leaves the other cards alone.
        const int32_t vorher = zelle->Elemente.Count();
        TdbQSO *qso = nullptr;
        if (!k.QSOs.empty() && stelle(k.QSOs[0])) {
            qso = &q;
        } else if (q.getDB()) {
            // Removes what the previous card left in q. The walk position is lost with it, so the
            // next QSO starts the walk anew.
            q.Clear();
            pos = -1;
        }
        blattFkt.LoadLabel(*zelle, qso, dbLabel, true);
        // Further QSOs of a shared card fill the placeholders of their record number.
        for (size_t r = 1; r < k.QSOs.size(); ++r) {
            // A missing QSO leaves its record unfilled and the others keep their numbers: with
            // QSOs 4, 5, 6 the loop fills records 2 and 3, and 6 stays record 3 even if 5 is gone.
            if (!stelle(k.QSOs[r]))
                continue;
            for (int32_t i = vorher; i < zelle->Elemente.Count(); ++i) {
                qdlabel::TQvShape *s = zelle->Elemente.At(i);
                if (auto *ph = dynamic_cast<qdlabel::TQvPlatzhalter *>(s))
                    ph->UpdatePlatzhalter(int32_t(r + 1), &dbLabel, &q);
                else
                    s->UpdateNurNichtWennOptText(int32_t(r + 1), &dbLabel, &q);
            }
        }
        // Runs after the loop, when the texts of the further records are in place.
        if (k.QSOs.size() > 1)
            blattFkt.AnpassungNachfolger(*zelle);
    }
    return true;
}


} // namespace qdprint
