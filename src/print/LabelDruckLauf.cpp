/*
 * Lays the QSOs of a label out on sheets, shows them as a preview or sends them to the printer, a
 * PDF file or the e-mail step, and then offers the sent ones for marking. LabelDruckLaufAusfuehren
 * drives the run: it checks print list and output, lets TSeitenRenderer::Baue collect the QSOs and
 * fill one cell per page, and gives DruckeSeiten a DruckdienstAusgabe as its device. Paper, screen
 * and mail draw from the same filled cells, so Baue has to succeed before a page is drawn. Page
 * numbers start at 1, while BlattList is indexed from 0.
 */
#include "print/LabelDruckLauf.h"

#include "base/Sprache.h"
#include "label/elements/QvDEtik.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "print/DruckLauf.h"
#include "print/DruckerWahlForm.h"
#include "print/LabelFrageDruckwiederholung.h"
#include "print/LabelListeGedruckt.h"
#include "print/LabelListeGedrucktForm.h"
#include "print/LabelDruckvorschauForm.h"
#include "print/PrintSS.h"
#include "data/oSetups.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
#include "platform/codepage.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "qso/dbQSO.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>
#include <functional>
#include <optional>
#include <algorithm>

namespace qdprint {

namespace {

// The same index means different sorts by file type: index 2 is eKDOK on the standard file and
// eKDXCC elsewhere, index 3 is eKDXCC or eKAll. An index outside 0 to 3 gives eKAll.
enumSchluessel sortierungAusIndex(int32_t sortindex, uint8_t dateiTyp)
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

// Tells whether the table is walked by the key from sortierungAusIndex. For other file types Baue
// passes sortindex + 1 to the table instead.
bool sortNachQSO(uint8_t dateiTyp)
{
    return dateiTyp == qdprojects::kDateiTypFremdLogbuch ||
           dateiTyp == qdprojects::kDateiTypStandard;
}

// The caption of the main window's sort box at sortindex: the label's sort names in order.
QString sortBoxText(TdbProject &dbLabel, int32_t sortindex)
{
    QStringList namen;
    // Empty names are left out and the rest close up: with the names A, empty and B, index 1 gives
    // B. The index is therefore a position among the visible names, not the number asked for here.
    for (int32_t i = 1; i <= 4; ++i)
        if (const QString s = dbLabel.getSortStringmin(i); !s.isEmpty())
            namen << s;
    return sortindex >= 0 && sortindex < namen.size() ? namen[sortindex] : QString();
}

// "dd.mm.yyyy" as "yyyymmdd"; anything else unchanged.
QString datumFuerBuero(const QString &d)
{
    // With the year first, a plain text comparison puts the dates in time order. Only the length
    // and the two dots are checked, not the digits.
    if (d.size() == 10 && d[2] == QLatin1Char('.') && d[5] == QLatin1Char('.'))
        return d.mid(6, 4) + d.mid(3, 2) + d.left(2);
    return d;
}

// The device side over the print service (printer or PDF file), with the e-mail step.
class DruckdienstAusgabe : public TDruckAusgabe
{
public:
    // Renderer and label are held by reference and have to outlive the run.
    DruckdienstAusgabe(TSeitenRenderer &r, TdbProject &dbLabel, bool email, QSize mailBild,
                       double mailDpi)
        : r_(r), dbLabel_(dbLabel), email_(email), mailBild_(mailBild), mailDpi_(mailDpi)
    {
    }

    bool BeginDoc(const QString &titel) override
    {
        // The message is kept in fehler_, where Fehlertext picks it up after the failed start.
        if (!oPrintSS().BegindocPrim(titel)) {
            fehler_ = Sprachtext(QStringLiteral("Der Druckauftrag „%1“ konnte nicht begonnen "
                                                "werden. Bitte prüfen Sie den Drucker oder die "
                                                "Ausgabedatei."))
                          .arg(titel);
            return false;
        }
        return true;
    }
    void NewPage() override { oPrintSS().newpage(); }
    bool EndDoc() override
    {
        oPrintSS().Enddoc();
        return true;
    }
    void MaleSeite(int32_t seite, QImage *bild) override
    {
        // Three ways to draw: a mail picture gets the page rendered at mail resolution, another
        // picture gets the elements painted straight into it, and without a picture they go to the
        // printer's canvas. If there is no canvas, nothing is drawn.
        if (bild && email_) {
            // The card at the picture's resolution, from its top-left corner.
            QPainter p(bild);
            // Drawn without scaling: what reaches past the picture is cut off, and a larger
            // picture keeps its own background beside the card.
            p.drawImage(0, 0, r_.SeitenBild(seite, mailDpi_));
        } else if (bild) {
            QPainter p(bild);
            r_.druckeSeite(p, seite);
        } else if (QPainter *p = oPrintSS().getCanvas()) {
            r_.druckeSeite(*p, seite);
        }
    }
    void GibBildAus(int32_t seite, const QImage *bild) override
    {
        if (email_) {
            // Every card goes to the e-mail step with the key of its QSO.
            const auto karten = r_.Modell().KartenAufSeite(seite);
            // The first QSO of the page's first card supplies the key. A page without a QSO has no
            // key, so the step is not called for it.
            const QString key = karten.empty() || karten[0]->QSOs.empty()
                                    ? QString()
                                    : r_.KeyVon(karten[0]->QSOs[0]);
            auto &schritt = EMailSchritt();
            // A page is noted only when the step returns true. That list later decides which QSOs
            // start ticked, so a card the step refused is not proposed as sent.
            if (!key.isEmpty() && schritt && schritt(dbLabel_, key, bild, r_.KartenWerte(seite)))
                gemailt_.push_back(seite);
            return;
        }
        if (!bild)
            return;
        if (QPainter *p = oPrintSS().getCanvas())
            p->drawImage(0, 0, *bild);
    }
    QSize BildGroesse() override
    {
        // Mail pictures have the size given by the label's settings. A print picture is as large
        // as the printer's page in device pixels, which is why GibBildAus can draw it at 0,0
        // without scaling.
        if (email_)
            return mailBild_;
        return {oPrintSS().getPageWidthPix(), oPrintSS().getPageHeightPix()};
    }
    QString Fehlertext() const override { return fehler_; }
    void SetKopien(int32_t n) override { oPrintSS().setAktPrinterKopien(n); }

    // Pages whose card the e-mail step took.
    const std::vector<int32_t> &Gemailt() const { return gemailt_; }

private:
    TSeitenRenderer &r_;
    TdbProject &dbLabel_;
    bool email_;
    QSize mailBild_;
    double mailDpi_;
    QString fehler_;
    // Page numbers counted from 1, the form in which AusgelegteKeys expects them.
    std::vector<int32_t> gemailt_;
};

// The form draws its pages from r for as long as it is open, so r must live until the modal call
// returns.
void vorschauDialog(TSeitenRenderer &r)
{
    TLabelDruckvorschauFormVx4 form(nullptr, r);
    form.ShowTransparentModal();
}

} // namespace

// Accepts 3 to 10 characters of plain letters, digits and slashes with at least one digit.
// "X1YZ/P" passes; "BUERO" fails for want of a digit and "X1Y-2" because of the hyphen.
bool QSLViaFuerBuero(const QString &via)
{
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

// Builds one sort text per QSO in a single walk, led by the bureau, then the base call, the date
// and field 44. The key closes the text and is also kept on its own, so the QSO can be found again
// after sorting. Without an open table the result is empty.
std::vector<TBueroZeile> BueroReihenfolge(TdbQSO &q, bool umgedreht)
{
    std::vector<TBueroZeile> v;
    if (!q.getDB())
        return v;
    // One prefix table for the whole walk; each lookup leaves nothing behind in it.
    TdbPrefix prefix(ePrefix, eTreiberSQLite);
    for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(false, true)) {
        const QString call = q.LbGet(2);
        QString via = q.LbGet(36);
        // A via entry that does not look like a call is emptied, so that free text does not enter
        // the bureau lookup.
        if (!QSLViaFuerBuero(via))
            via.clear();
        const QString buero = prefix.GetQSLBureau(call, via, q.LbGet(3), true);
        // Without the prefix object the call goes into the sort text unchanged.
        const QString basis = oPrefix ? oPrefix->CallAusCall(call, false, nullptr) : call;
        const QString key = q.getHauptKeyStr();
        v.push_back(
            {buero + basis + datumFuerBuero(q.LbGet(1)) + q.LbGet(44) + QLatin1Char(';') + key,
             key});
    }
    // Upper and lower case count as equal, and texts that compare equal keep the order of the
    // table walk.
    std::stable_sort(v.begin(), v.end(), [](const TBueroZeile &a, const TBueroZeile &b) {
        return QString::compare(a.Text, b.Text, Qt::CaseInsensitive) < 0;
    });
    // Turning the finished list round reverses the bureaus as well as the calls and dates within
    // them.
    if (umgedreht)
        std::reverse(v.begin(), v.end());
    return v;
}

// Reads the calls in a second pass, because the sort texts carry only the joined parts. The result
// has the length and order of z: a QSO that is not found stays in its place with an empty call and
// the flag false instead of being dropped.
std::vector<TDruckQSO> QSOsNachBueroReihenfolge(TdbQSO &q, const std::vector<TBueroZeile> &z)
{
    std::vector<TDruckQSO> v;
    v.reserve(z.size());
    for (const TBueroZeile &zeile : z) {
        // The call is cut to 255 Latin-1 bytes, the same limit as in the plain walk of Baue.
        if (q.getDB() && q.FindWithHauptKeyStr(zeile.Key))
            v.push_back({q.LbGet(2).toLatin1().left(255), zeile.Key, true});
        else
            v.push_back({QByteArray(), zeile.Key, false});
    }
    return v;
}

// Shows the modal preview window unless another function has been set. The static exists from the
// first call on.
qdbase::Seam<void(TSeitenRenderer &)> &DruckVorschauZeigen()
{
    static qdbase::Seam<void(TSeitenRenderer &)> seam(vorschauDialog);
    return seam;
}

QImage TSeitenRenderer::SeitenBild(int32_t n, double dpi)
{
    const int w = int(std::lround(geo_.BlattBreite / 25.4 * dpi));
    const int h = int(std::lround(geo_.BlattHoehe / 25.4 * dpi));
    // A side of at least one pixel keeps the image valid, since a painter cannot open an image of
    // size zero.
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    img.fill(Qt::white);
    // The sheet as a borderless page at this resolution.
    qdlabel::TDruckerDaten d;
    // Code that asks for the printer data while the page is drawn gets this sheet and resolution
    // instead of the real printer. The guard ends with the function, and the former source is
    // back.
    d.LogpixelsX = d.LogpixelsY = int32_t(std::lround(dpi));
    d.PageWidthPix = w;
    d.PageHeightPix = h;
    d.PaperWidthmm = d.PrintableWidthmm = geo_.BlattBreite;
    d.PaperHeightmm = d.PrintableHeightmm = geo_.BlattHoehe;
    auto guard = qdlabel::DruckerDaten().scoped([d] { return d; });
    // The picture is the whole sheet: no printer margins to take off, as on a borderless page.
    if (n >= 1 && n <= seitenAnzahl()) {
        // The cell is the one that also goes to paper. Its paper size and margins are changed only
        // for this drawing and copied back afterwards; otherwise a later print of the page would
        // work with margins of zero.
        qdlabel::TQvDEtik *z = box_->BlattList[size_t(n - 1)].Zelle;
        const auto raender = [](qdlabel::TQvDEtik &nach, const qdlabel::TQvDEtik &von) {
            nach.PaperWidth = von.PaperWidth;
            nach.PaperHeight = von.PaperHeight;
            nach.PrintableWidth = von.PrintableWidth;
            nach.PrintableHeight = von.PrintableHeight;
            nach.LeftMargin = von.LeftMargin;
            nach.TopMargin = von.TopMargin;
            nach.RightMargin = von.RightMargin;
            nach.BottomMargin = von.BottomMargin;
        };
        // Serves only as a store for the eight values and is never drawn.
        qdlabel::TQvDEtik gemerkt(nullptr, nullptr);
        raender(gemerkt, *z);
        z->PaperWidth = z->PrintableWidth = geo_.BlattBreite;
        z->PaperHeight = z->PrintableHeight = geo_.BlattHoehe;
        z->LeftMargin = z->TopMargin = z->RightMargin = z->BottomMargin = 0;
        {
            // The inner block ends the painter before the margins are put back and the image is
            // returned.
            QPainter p(&img);
            druckeSeite(p, n);
        }
        raender(*z, gemerkt);
    }
    return img;
}

// Empty until a step is set. GibBildAus checks for that, and a mail run without a step notes no
// page as mailed.
EMailSchrittSeam &EMailSchritt()
{
    static EMailSchrittSeam seam;
    return seam;
}

// Copies the replacement texts of page n, one list per record. Records and fields count from 1 in
// the cell but from 0 in the result, so field 1 of record 1 is Saetze[0][0]. An unknown page gives
// an empty result.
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

int32_t TSeitenRenderer::seitenAnzahl() const
{
    return int32_t(box_->BlattList.size());
}

// Keys of the QSOs on the given pages; a null pointer means the whole run, whereas an empty list
// gives no keys. As a set it holds a QSO once however many copies were laid out: three copies on
// two pages are one key.
QSet<QString> TSeitenRenderer::AusgelegteKeys(const std::vector<int32_t> *seiten) const
{
    QSet<QString> r;
    for (const TKartenPlatz &k : modell_.Karten) {
        if (seiten && std::find(seiten->begin(), seiten->end(), k.Seite) == seiten->end())
            continue;
        // The cards store indexes into liste_, so both must come from the same call of Baue.
        for (int32_t i : k.QSOs)
            r.insert(liste_[size_t(i)].Key);
    }
    return r;
}

// One turned picture on one page is enough, as the answer applies to the whole run. Elements with
// Tag 555 do not count because druckeSeite leaves them out too.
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

// Lets the elements of page n print into p. They paint in list order, so later ones lie over
// earlier ones. A page number out of range draws nothing.
void TSeitenRenderer::druckeSeite(QPainter &p, int32_t n)
{
    if (n < 1 || n > seitenAnzahl())
        return;
    qdlabel::TQvDEtik *zelle = box_->BlattList[size_t(n - 1)].Zelle;
    // The cell holds the painter only while its elements print. The old pointer goes back
    // afterwards, so the cell does not keep a painter that its caller is about to destroy.
    QPainter *alt = zelle->Printerbmp;
    zelle->Printerbmp = &p;
    const qdlabel::TQvElementListe &el = zelle->Elemente;
    for (int32_t i = 0; i < el.Count(); ++i) {
        qdlabel::TQvShape *s = el.At(i);
        if (s->Tag != 555)
            s->Druck();
    }
    zelle->Printerbmp = alt;
}

// Prepares the whole run: format, print list, page layout, then one filled cell per page. Both
// failures return false with the message in Fehler before a page is created, so a caller must not
// draw after false.
bool TSeitenRenderer::Baue(TdbProject &dbLabel, const TLayoutParameter &p0, int32_t sortindex)
{
    box_->Clear();
    TEtikKarteInfo info{};
    // A missing oLabelFkt is treated like a format that was not found.
    if (!oLabelFkt || oLabelFkt->GetEtikKarteInfo(&dbLabel, info, QString(), QString(),
                                                  dbLabel.EMailTyp()) != kEtikKarteGefunden) {
        Fehler = Sprachtext(QStringLiteral("Das Etiketten- oder Kartenformat des Labels „%1“ "
                                           "wurde nicht gefunden."))
                     .arg(dbLabel.Name());
        return false;
    }
    // The format has its lengths in centimetres and the geometry uses millimetres, hence the
    // factor 10: a sheet width of 21.0 becomes 210. The preview box further down takes the
    // centimetre values unchanged.
    geo_.AnzSpalten = info.AnzSpalten;
    geo_.AnzZeilen = info.AnzZeilen;
    geo_.Endlos = info.FormatBlatt == kFormatBlattEndlos;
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
    // The caller supplies start position, range and copies; sort, record count and log program
    // depend on the label and are filled in here.
    p.Sortierung = sortierungAusIndex(sortindex, LL.DateiTyp);
    p.DSAnzahl = dbLabel.DSAnzahl();
    p.LogbuchProgramm = dbLabel.LogbuchProgramm();
    p.OhneDaten = p.LogbuchProgramm.isEmpty() && dbLabel.ImportDatei().isEmpty();

    TdbQSO q(&dbLabel, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    // Stays empty for a label without an import file, and its cards are then loaded without a QSO.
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
        // These files have sorts of their own, so the visible name decides and not a sort key.
        // Printing with Hintereinander set keeps the normal order.
        const bool fremdBuero = !sortNachQSO(LL.DateiTyp) && !p.Hintereinander &&
                                sortBoxText(dbLabel, sortindex).toUpper() == QLatin1String("DXCC");
        if (familienBuero || fremdBuero) {
            // erste remains empty on this path, so the cards find their QSOs by key: the table
            // itself has no index in this order.
            liste_ = QSOsNachBueroReihenfolge(
                q, BueroReihenfolge(q, familienBuero && p.SortierungUmgedreht));
        } else {
            // Used twice, here to collect the list and later to restart the walk for the cards.
            // Both walks must give the same order, or the positions counted in stelle would not
            // fit liste_. The captured objects are locals of Baue and live until it returns.
            erste = [&q, &LL, &p, sortindex] {
                return sortNachQSO(LL.DateiTyp) ? q.Erste(p.Sortierung, eDBLimitAll)
                                                : q.Erste(sortindex + 1, eDBLimitAll);
            };
            for (bool ok = erste(); ok; ok = q.Naechste(false, true))
                liste_.push_back({q.LbGet(2).toLatin1().left(255), q.getHauptKeyStr(), true});
        }
    }
    // The list has to be complete here, because the cards refer to its entries by index.
    modell_ = LegeSeitenAn(geo_, p, liste_);

    box_->PixelsPerInchx = box_->PixelsPerInchY = 96;
    box_->aktzoomprozent = 100;
    box_->aLinkerRand = info.lRand;
    box_->aObererRand = info.oRand;
    box_->aHorizAbstand = info.HAbstand;
    box_->aVertAbstand = info.VAbstand;
    // The cells are created in page order, so page s ends up at BlattList[s - 1], which the page
    // methods rely on.
    for (int32_t s = 1; s <= modell_.Seiten; ++s) {
        auto zelle = std::make_unique<qdlabel::TQvDEtik>(box_.get(), &dbLabel);
        zelle->SetSeite(s);
        zelle->Widthmm = geo_.BlattBreite;
        zelle->Heightmm = geo_.BlattHoehe;
        zelle->nqd3kompatibel = dbLabel.nqd3kompatibel();
        box_->NeueSeite(std::move(zelle));
        box_->AktSeite = s;
    }

    // While the cards are loaded, a request for the copy number gets the one of the card being
    // filled. The lambda reads aktKopie by reference, so setting the variable per card is enough.
    auto &kopieNr = qsoDienste().DruckKopieNr;
    int32_t aktKopie = 0;
    auto kopieGuard = kopieNr.scoped([&aktKopie] { return aktKopie; });
    qdlabel::TLabelBlattFkt blattFkt;
    // The design is read once for all cards of the run.
    blattFkt.HalteEntwurf(dbLabel);
    const qdlabel::MessCanvas::Halten messen;
    // The cards follow the print order: the table is walked again instead of looking every
    // QSO up by its key; a QSO that is not where the walk expects it is looked up.
    int32_t pos = -1;
    // Puts q on QSO i and tells whether that worked. pos is the list position q stands on, or -1
    // when it is unknown. For cards with the QSOs 0, 0 and 1 the first call starts the walk, the
    // second stays where it is and the third moves one record on.
    const auto stelle = [&](int32_t i) {
        const QString &key = liste_[size_t(i)].Key;
        if (erste) {
            // The walk only runs forward. From position 7 back to 2 it starts again and takes two
            // steps.
            if (pos < 0 || i < pos)
                pos = erste() ? 0 : -1;
            while (pos >= 0 && pos < i)
                pos = q.Naechste(false, true) ? pos + 1 : -1;
            // The key is compared as well as the position, since the table may no longer hold the
            // records that were there when the list was built.
            if (pos == i && q.getHauptKeyStr() == key)
                return true;
            // After one mismatch the positions no longer fit the list, so the walk is given up and
            // the rest of the cards use the key lookup.
            erste = nullptr;
        }
        // A lookup by key says nothing about the place in the walk.
        pos = -1;
        return q.FindWithHauptKeyStr(key);
    };
    for (const TKartenPlatz &k : modell_.Karten) {
        qdlabel::TQvDEtik *zelle = box_->BlattList[size_t(k.Seite - 1)].Zelle;
        // The position has to be set before LoadLabel places the elements of this card.
        zelle->SetzeLabelPosition(k.Zeile, k.Spalte);
        aktKopie = k.Kopie;
        // A page can hold several cards. Elements from this index on belong to the current one,
        // and the earlier ones must not receive its further QSOs.
        const int32_t vorher = zelle->Elemente.Count();
        TdbQSO *qso = nullptr;
        if (!k.QSOs.empty() && stelle(k.QSOs[0])) {
            qso = &q;
        } else if (q.getDB()) {
            // Clears what the previous card left in q. The record no longer matches a list
            // position, so pos is reset too.
            q.Clear();
            pos = -1;
        }
        blattFkt.LoadLabel(*zelle, qso, dbLabel, true);
        // Further QSOs of a shared card fill the placeholders of their record number.
        for (size_t r = 1; r < k.QSOs.size(); ++r) {
            // A further QSO that is not found is passed over; its record number is not given to
            // the next one.
            if (!stelle(k.QSOs[r]))
                continue;
            // Index r counts from 0 and records from 1: the second QSO of the card, r = 1, fills
            // record 2. The first one was already handled by LoadLabel.
            for (int32_t i = vorher; i < zelle->Elemente.Count(); ++i) {
                qdlabel::TQvShape *s = zelle->Elemente.At(i);
                if (auto *ph = dynamic_cast<qdlabel::TQvPlatzhalter *>(s))
                    ph->UpdatePlatzhalter(int32_t(r + 1), &dbLabel, &q);
                else
                    s->UpdateNurNichtWennOptText(int32_t(r + 1), &dbLabel, &q);
            }
        }
        // Runs only after the last record is filled, when the texts of the shared card are final.
        if (k.QSOs.size() > 1)
            blattFkt.AnpassungNachfolger(*zelle);
    }
    return true;
}

// Runs one print job or preview from the first check to the marking of the sent QSOs. False means
// that nothing was shown or printed: no label, an empty list, a cancelled printer choice, a failed
// layout, no logbook or an error before the first finished page. spalte and zeile are only read
// here, as the start position on the first sheet.
bool LabelDruckLaufAusfuehren(const TLabelDruckAuftrag &a, uint8_t &spalte, uint8_t &zeile)
{
    if (!a.dbLabel)
        return false;
    TdbProject &dbLabel = *a.dbLabel;
    TLayoutParameter p;
    p.Startspalte = spalte;
    p.Startzeile = zeile;
    p.MaxKopien = a.MaxKopien;
    p.Hintereinander = a.hintereinander;
    p.DruckAlle = a.DruckAlle;
    p.DruckDSVon = a.DruckDSVon;
    p.DruckDSBis = a.DruckDSBis;
    p.Druck = !a.Vorschau;
    p.SortierungUmgedreht = a.sortierungumgedreht;

    const QString titel =
        Sprachtext(a.Vorschau ? QStringLiteral("Druckvorschau") : QStringLiteral("Drucken"));
    // A label bound to a log prints only selected QSOs: an empty print list starts no job.
    if (!a.Vorschau && !dbLabel.ImportDatei().isEmpty()) {
        // Opened only to count. The object ends with this block, before Baue opens the print list
        // for itself.
        TdbQSO liste(&dbLabel, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        if (!liste.getDB() || liste.Zaehle(QString(), QStringLiteral("*")) <= 0) {
            qdlabel::LabelMeldung()(titel, Sprachtext(QStringLiteral("Die Druckliste des Labels "
                                                                     "„%1“ ist leer: es sind "
                                                                     "keine QSOs zum Druck "
                                                                     "ausgewählt. Es wurde "
                                                                     "nichts gedruckt."))
                                               .arg(dbLabel.Name()));
            return false;
        }
    }
    // A printed design asks for the printer or PDF file, unless the caller set the output.
    TPrinterSS &ps = oPrintSS().drucker;
    // Remembers that the PDF file was picked within this run, as opposed to one the caller had
    // set.
    bool dateiGewaehlt = false;
    if (!a.Vorschau && dbLabel.EMailTyp() == 0 && !ps.ausgabeFestgelegt()) {
        if (!DruckerFuerDruckWaehlen(dbLabel))
            return false;
        dateiGewaehlt = !ps.pdfDatei().isEmpty();
    }
    // Clears the PDF file picked above on every way out of the function, including the early
    // returns. A file set by the caller stays as it is.
    const struct DateiZurueck
    {
        TPrinterSS &ps;
        bool aktiv;
        ~DateiZurueck()
        {
            if (aktiv)
                ps.setPdfDatei(QString());
        }
    } dateiZurueck{ps, dateiGewaehlt};
    // Printer data are read once for the whole job.
    auto &quelle = qdlabel::DruckerDaten();
    // Read after the printer choice, so that the values belong to the chosen device. The copy
    // answers later requests during the job, and SeitenBild puts its own data over it for single
    // pictures. Without a source, default values are used.
    const qdlabel::TDruckerDaten daten = quelle ? quelle() : qdlabel::TDruckerDaten{};
    auto datenGuard = quelle.scoped([daten] { return daten; });

    TSeitenRenderer r;
    if (!r.Baue(dbLabel, p, a.SortIndex)) {
        qdlabel::LabelFehler()(titel, r.Fehler);
        return false;
    }
    // QSOs that were not found do not stop the run. They are reported once, in the preview as
    // well, and the others go on.
    if (!r.Modell().Fehlend.isEmpty())
        qdlabel::LabelMeldung()(titel, Sprachtext(QStringLiteral("%1 QSO(s) der Druckliste "
                                                                 "wurden nicht gefunden und "
                                                                 "nicht gedruckt."))
                                           .arg(r.Modell().Fehlend.size()));
    if (a.Vorschau) {
        DruckVorschauZeigen()(r);
        return true;
    }

    // Without the logbook nothing can be marked: print nothing.
    bool mitLogbuch = false;
    {
        // Opened only to learn whether the log is there, and checked before printing because sent
        // cards could not be marked afterwards. A label without an import file may go on without
        // it.
        TdbQSO log(&dbLabel, eLbLog, eDBFlushNein, eTreiberSQLite, true);
        mitLogbuch = log.getDB() != nullptr;
        if (!dbLabel.ImportDatei().isEmpty() && !mitLogbuch) {
            qdlabel::LabelFehler()(titel, Sprachtext(QStringLiteral("Das Logbuch des Labels "
                                                                     "„%1“ ist nicht "
                                                                     "verfügbar. Es wurde "
                                                                     "nichts gedruckt."))
                                               .arg(dbLabel.Name()));
            return false;
        }
    }

    TDruckLaufOptionen o;
    o.Seiten = r.seitenAnzahl();
    o.EMailTyp = dbLabel.EMailTyp();
    o.BestaetigungJeder = dbLabel.BestaetigungJeder();
    o.BestaetigungErster = dbLabel.BestaetigungErster();
    // One turned picture, or the setting Grad90, sends the whole run through page images instead
    // of direct drawing.
    o.BildErzwungen = r.HatGedrehtesBild() || (oSetups && oSetups->getLabels()->Grad90);
    o.DruckKopien = a.DruckKopien;
    o.TitelBasis =
        Sprachtext(dbLabel._Etikette().trimmed().isEmpty() ? QStringLiteral("Karte")
                                                           : QStringLiteral("Etikette")) +
        QLatin1Char(' ') + dbLabel.Name();
    const bool email = o.EMailTyp != 0;
    const uint8_t bildgroesse = dbLabel.EMailBildgroesse();
    // Size 0 means 72 dpi, 1 means 150 and other values 300. The same setting goes to
    // EMailBildGroesse, so picture size and drawing resolution change together.
    const double mailDpi = bildgroesse == 0 ? 72 : bildgroesse == 1 ? 150 : 300;
    DruckdienstAusgabe ausgabe(r, dbLabel, email,
                               EMailBildGroesse(o.EMailTyp, dbLabel.EMailgroesse(), bildgroesse),
                               mailDpi);
    // Puts the standard question in only when no other is set. The guard is declared out here
    // because it has to last through DruckeSeiten; at the end of the function the seam is empty
    // again.
    std::optional<qdbase::Seam<uint8_t(bool, const QString &)>::Scoped> frage;
    if (!FrageDruckwiederholung())
        frage.emplace(FrageDruckwiederholung().scoped(FrageDruckwiederholungDialog));
    const TDruckLaufErgebnis e = DruckeSeiten(o, ausgabe);
    if (!e.Fehler.isEmpty()) {
        qdlabel::LabelFehler()(titel, e.Fehler);
        // After an error part way, the pages already finished still go through to the marking.
        // Only a run without a finished page ends here.
        if (e.Fertig.empty())
            return false;
    }

    // Only QSOs on pages that went out start ticked; for mails only those the e-mail step took.
    const QSet<QString> gesendet = r.AusgelegteKeys(email ? &ausgabe.Gemailt() : &e.Fertig);
    if (email) {
        // QSOs on finished pages minus those the e-mail step took: with 5 laid out and 3 taken, 2
        // are reported. Copies do not add to the number, because the keys form sets.
        const qsizetype ohne = r.AusgelegteKeys(&e.Fertig).subtract(gesendet).size();
        if (ohne > 0)
            qdlabel::LabelMeldung()(
                titel,
                Sprachtext(QStringLiteral("Für %1 Karte(n) wurde keine E-Mail versandt. Sie "
                                          "werden nicht als gesendet vorgeschlagen und bleiben "
                                          "in der Druckliste, solange Sie sie nicht anhaken."))
                    .arg(ohne));
    }
    // Without a logbook there is nothing to mark, and the job is done.
    if (!mitLogbuch)
        return true;
    TLLogbuch LL{};
    dbLabel.getLL_(LL);
    TLabelListeGedrucktCtrl ctrl;
    // The list gets the sort of the print run and the keys to tick. gesendet is passed by address
    // and must live until Execute has returned.
    ctrl.init(nullptr, &dbLabel, nullptr, sortierungAusIndex(a.SortIndex, LL.DateiTyp),
              e.BisZumEnde, &gesendet);
    if (ctrl.Execute() && !ctrl.Fehler.isEmpty())
        qdlabel::LabelMeldung()(QStringLiteral("Ergebnis des Drucks"),
                                ctrl.Fehler.join(QLatin1Char('\n')));
    // The pages are out, so the run counts as done even when the marking was cancelled.
    return true;
}

namespace {
// Largest zoom the page picture is drawn at, in per cent.
constexpr double kMaxZoom = 400;
// The lower bound also keeps the zoom above zero, since zoomeAuf divides by it.
constexpr double kMinZoom = 10;
// Space around the page inside the window, in pixels.
constexpr int kRand = 8;
} // namespace

// Starts on page 1, or on page 0 when the run has no pages; zeige then draws no picture. r is kept
// by reference and redraws the page at every change.
TLabelDruckvorschauFormVx4::TLabelDruckvorschauFormVx4(QWidget *aowner, TSeitenRenderer &r)
    : TqvForm(aowner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint),
      r_(r), nav_{r.seitenAnzahl(), r.seitenAnzahl() > 0 ? 1 : 0}
{
    setObjectName(QStringLiteral("LabelDruckvorschauFormVx4"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    auto *lay = new QVBoxLayout(this);
    auto *kopf = new QLabel(QStringLiteral("<b>Druckvorschau</b><br>Voransicht von Karten oder "
                                           "Etiketten"),
                            this);
    lay->addWidget(kopf);
    auto *leiste = new QHBoxLayout;
    // Creates one button of the bar. The order of the calls is the order from left to right.
    const auto knopf = [this, leiste](QPushButton *&b, const char *name, const QString &text,
                                      const QString &hinweis,
                                      void (TLabelDruckvorschauFormVx4::*klick)()) {
        b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hinweis);
        leiste->addWidget(b);
        connect(b, &QPushButton::clicked, this, klick);
    };
    knopf(btnZoomPlus, "btnZoomPlus", QStringLiteral("+"),
          QStringLiteral("Ansicht vergrößern - klicken Sie auf den zu vergrößernden Bereich"),
          &TLabelDruckvorschauFormVx4::btnZoomPlusClick);
    knopf(btnZoomMinus, "btnZoomMinus", QStringLiteral("-"),
          QStringLiteral("Ansicht verkleinern - klicken Sie auf den zu verkleinernden Bereich"),
          &TLabelDruckvorschauFormVx4::btnZoomMinusClick);
    knopf(ToolButton3, "ToolButton3", QStringLiteral("1:1"),
          QStringLiteral("Ansicht so groß wie der Ausdruck"),
          &TLabelDruckvorschauFormVx4::ToolButton3Click);
    knopf(ToolButton4, "ToolButton4", QStringLiteral("<->"),
          QStringLiteral("auf Fensterbreite einpassen"),
          &TLabelDruckvorschauFormVx4::ToolButton4Click);
    // The button is hidden, but its handler is still needed: showEvent calls it to fit the page.
    ToolButton4->hide();
    knopf(btnVSeite, "btnVSeite", QStringLiteral("<"), QStringLiteral("Ansicht der vorigen Seite"),
          &TLabelDruckvorschauFormVx4::btnVSeiteClick);
    knopf(btnNSeite, "btnNSeite", QStringLiteral(">"), QStringLiteral("Ansicht der nächsten Seite"),
          &TLabelDruckvorschauFormVx4::btnNSeiteClick);
    laktseite = new QLabel(this);
    laktseite->setObjectName(QStringLiteral("laktseite"));
    leiste->addWidget(laktseite);
    leiste->addStretch();
    lay->addLayout(leiste);

    auto *mitte = new QHBoxLayout;
    lbSeiten = new QListWidget(this);
    lbSeiten->setObjectName(QStringLiteral("lbSeiten"));
    lbSeiten->setToolTip(QStringLiteral("Klicken Sie auf eine Seite, um sie anzuzeigen"));
    for (int32_t n = 1; n <= nav_.Seiten; ++n)
        lbSeiten->addItem(QStringLiteral("Seite %1").arg(n));
    // Measured for a page number of at least two digits, with 40 pixels to spare beside the text.
    lbSeiten->setFixedWidth(lbSeiten->fontMetrics().horizontalAdvance(
                                QStringLiteral("Seite %1").arg(std::max(nav_.Seiten, 10))) +
                            40);
    lbSeiten->setVisible(nav_.Seiten > 1);
    // Row 0 is page 1. A list without a current row reports -1, which becomes page 0 and is
    // ignored by SetSeite.
    connect(lbSeiten, &QListWidget::currentRowChanged, this,
            [this](int zeile) { SetSeite(zeile + 1); });
    mitte->addWidget(lbSeiten);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("Blatt"));
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // Created without a parent, because setWidget hands it over to the scroll area.
    bild_ = new QLabel;
    bild_->setObjectName(QStringLiteral("Blattbild"));
    bild_->setToolTip(QStringLiteral("Klick: vergrößern, rechter Klick: verkleinern"));
    bild_->installEventFilter(this);
    scroll_->setWidget(bild_);
    mitte->addWidget(scroll_, 1);
    lay->addLayout(mitte, 1);
    resize(900, 700);
    zeige();
}

// Size of the sheet at 100 per cent, which stands for 96 dpi here: 210 mm become 794 pixels. zeige
// uses the same base, so the fitted zoom matches the drawn picture.
QSize TLabelDruckvorschauFormVx4::seitePix100() const
{
    const TBlattGeometrie &g = r_.Geometrie();
    return {int(std::lround(g.BlattBreite / 25.4 * 96)),
            int(std::lround(g.BlattHoehe / 25.4 * 96))};
}

void TLabelDruckvorschauFormVx4::showEvent(QShowEvent *e)
{
    TqvForm::showEvent(e);
    // The fit waits for the first showing, because the viewport has no real size before. The flag
    // keeps a later show event from undoing the zoom the user has chosen.
    if (eingepasst_)
        return;
    // The whole page is seen first.
    eingepasst_ = true;
    ToolButton4Click();
}

// Brings buttons, page text, list and picture in line with nav_. Whoever changes nav_ has to call
// this afterwards.
void TLabelDruckvorschauFormVx4::zeige()
{
    btnVSeite->setEnabled(nav_.VorigeAktiv());
    btnNSeite->setEnabled(nav_.NaechsteAktiv());
    laktseite->setText(nav_.Anzeige());
    if (nav_.AktSeite >= 1) {
        // Without the blocker, setting the row would call SetSeite and through it this method
        // again, and the page would be rendered twice.
        const QSignalBlocker sperre(lbSeiten);
        lbSeiten->setCurrentRow(nav_.AktSeite - 1);
        // The page is rendered anew for the zoom instead of stretching a picture, so text stays
        // sharp: 150 per cent is drawn at 144 dpi.
        bild_->setPixmap(QPixmap::fromImage(r_.SeitenBild(nav_.AktSeite, 96 * nav_.Zoom / 100)));
    }
    // The scroll area does not resize its widget by itself, so the label has to take the size of
    // the new picture.
    bild_->adjustSize();
}

QImage TLabelDruckvorschauFormVx4::SeitenBild() const
{
    return bild_->pixmap().toImage();
}

// Page numbers outside the run are ignored and the shown page stays.
void TLabelDruckvorschauFormVx4::SetSeite(int32_t n)
{
    if (n < 1 || n > nav_.Seiten)
        return;
    nav_.AktSeite = n;
    zeige();
}

void TLabelDruckvorschauFormVx4::btnVSeiteClick()
{
    // A modal result of 0 keeps the window open after the click.
    setModalResult(0);
    nav_.Vorige();
    zeige();
}

void TLabelDruckvorschauFormVx4::btnNSeiteClick()
{
    setModalResult(0);
    nav_.Naechste();
    zeige();
}

void TLabelDruckvorschauFormVx4::zoomeAuf(double zoom, QPointF p)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    const double alt = nav_.Zoom;
    // The old zoom is the divisor further down.
    if (alt <= 0)
        return;
    // Where p lies in the window before the change.
    const QPoint imFenster = bild_->mapTo(scroll_->viewport(), p.toPoint());
    nav_.Zoom = zoom;
    // Redrawn before the bars are set, because their range depends on the new picture size.
    zeige();
    const QPointF neu = p * (zoom / alt);
    scroll_->horizontalScrollBar()->setValue(int(std::lround(neu.x() - imFenster.x())));
    scroll_->verticalScrollBar()->setValue(int(std::lround(neu.y() - imFenster.y())));
}

void TLabelDruckvorschauFormVx4::ZoomAnPunkt(int was, QPoint p)
{
    // The step is tried on a copy. nav_ must still hold the old zoom when zoomeAuf works out the
    // ratio.
    TVorschauNavigation n = nav_;
    n.ZoomSchritt(was);
    zoomeAuf(n.Zoom, p);
}

// The middle of the visible part stays in place. The minus button divides by the same 1.25, so 100
// goes to 125 and back to 100.
void TLabelDruckvorschauFormVx4::btnZoomPlusClick()
{
    const QPoint mitte = scroll_->viewport()->rect().center();
    zoomeAuf(nav_.Zoom * 1.25, bild_->mapFrom(scroll_->viewport(), mitte));
}

void TLabelDruckvorschauFormVx4::btnZoomMinusClick()
{
    const QPoint mitte = scroll_->viewport()->rect().center();
    zoomeAuf(nav_.Zoom / 1.25, bild_->mapFrom(scroll_->viewport(), mitte));
}

// Back to 96 dpi, without holding on to a point of the picture.
void TLabelDruckvorschauFormVx4::ToolButton3Click()
{
    nav_.Zoom = 100;
    zeige();
}

void TLabelDruckvorschauFormVx4::ToolButton4Click()
{
    // Leaves 8 pixels free on each side, so the space is 16 pixels narrower and lower than the
    // viewport.
    const QSize platz = scroll_->viewport()->size() - QSize(2 * kRand, 2 * kRand);
    TVorschauNavigation n = nav_;
    // seitePix100 gives the page size at 100 per cent, so the fit starts from that zoom. The
    // result is clamped here because this path does not go through zoomeAuf.
    n.Zoom = 100;
    n.Einpassen(platz, seitePix100());
    nav_.Zoom = std::clamp(n.Zoom, kMinZoom, kMaxZoom);
    zeige();
}

bool TLabelDruckvorschauFormVx4::eventFilter(QObject *o, QEvent *e)
{
    if (o == bild_ && e->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton || m->button() == Qt::RightButton) {
            // Left click is step 3 and right click step 4, enlarging and shrinking as the tool tip
            // says. The position is relative to the picture, as zoomeAuf expects it.
            ZoomAnPunkt(m->button() == Qt::LeftButton ? 3 : 4, m->position().toPoint());
            return true;
        }
    }
    return TqvForm::eventFilter(o, e);
}

void TLabelDruckvorschauFormVx4::keyPressEvent(QKeyEvent *e)
{
    // Only Escape without a modifier closes the window here; other keys go on to the base form.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        close();
        return;
    }
    TqvForm::keyPressEvent(e);
}

} // namespace qdprint
