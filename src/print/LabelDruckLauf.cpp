#include "print/LabelDruckLauf.h"

#include "base/Sprache.h"
#include "label/elements/QvDEtik.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "print/DruckLauf.h"
#include "print/LabelFrageDruckwiederholung.h"
#include "print/LabelListeGedruckt.h"
#include "print/PrintSS.h"
#include "data/oSetups.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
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
#include <QScrollArea>
#include <cmath>
#include <optional>
#include <algorithm>

namespace qdprint {

namespace {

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

bool sortNachQSO(uint8_t dateiTyp)
{
    return dateiTyp == qdprojects::kDateiTypFremdLogbuch ||
           dateiTyp == qdprojects::kDateiTypStandard;
}

// The device side over the print service (printer or PDF file), with the e-mail step.
class DruckdienstAusgabe : public TDruckAusgabe
{
public:
    explicit DruckdienstAusgabe(TSeitenRenderer &r) : r_(r) {}

    bool BeginDoc(const QString &titel) override
    {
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
        if (bild) {
            QPainter p(bild);
            r_.druckeSeite(p, seite);
        } else if (QPainter *p = oPrintSS().getCanvas()) {
            r_.druckeSeite(*p, seite);
        }
    }
    void GibBildAus(int32_t, const QImage *bild) override
    {
        if (!bild)
            return; // the e-mail step takes the card as it is
        if (QPainter *p = oPrintSS().getCanvas())
            p->drawImage(0, 0, *bild);
    }
    QSize BildGroesse() override
    {
        return {oPrintSS().getPageWidthPix(), oPrintSS().getPageHeightPix()};
    }
    QString Fehlertext() const override { return fehler_; }

private:
    TSeitenRenderer &r_;
    QString fehler_;
};

bool ergebnisDialog(TdbProject &, QStringList &zeilen, QStringList &gewaehlt)
{
    QDialog d;
    d.setWindowTitle(QStringLiteral("Ergebnis des Drucks"));
    auto *lay = new QVBoxLayout(&d);
    lay->addWidget(new QLabel(QStringLiteral("Liste der gedruckten Datensätze"), &d));
    auto *liste = new QListWidget(&d);
    liste->setObjectName(QStringLiteral("liste"));
    for (const QString &z : zeilen) {
        auto *it = new QListWidgetItem(z.mid(1), liste);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(z.startsWith(QLatin1Char('+')) ? Qt::Checked : Qt::Unchecked);
    }
    lay->addWidget(liste);
    auto *knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    knoepfe->button(QDialogButtonBox::Cancel)
        ->setText(QStringLiteral("Abbrechen und QSLsent nicht setzen"));
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    lay->addWidget(knoepfe);
    if (d.exec() != QDialog::Accepted)
        return false;
    for (int i = 0; i < liste->count(); ++i)
        if (liste->item(i)->checkState() == Qt::Checked)
            gewaehlt << zeilen[i].mid(1);
    return true;
}

void vorschauDialog(TSeitenRenderer &r)
{
    QDialog d;
    d.setWindowTitle(QStringLiteral("Druckvorschau"));
    auto *lay = new QVBoxLayout(&d);
    auto *leiste = new QHBoxLayout;
    auto *vor = new QPushButton(QStringLiteral("<"), &d);
    vor->setObjectName(QStringLiteral("btnVSeite"));
    vor->setToolTip(QStringLiteral("Ansicht der vorigen Seite"));
    auto *nach = new QPushButton(QStringLiteral(">"), &d);
    nach->setObjectName(QStringLiteral("btnNSeite"));
    nach->setToolTip(QStringLiteral("Ansicht der nächsten Seite"));
    auto *plus = new QPushButton(QStringLiteral("+"), &d);
    plus->setObjectName(QStringLiteral("btnZoomPlus"));
    plus->setToolTip(QStringLiteral("Ansicht vergrößern"));
    auto *minus = new QPushButton(QStringLiteral("-"), &d);
    minus->setObjectName(QStringLiteral("btnZoomMinus"));
    minus->setToolTip(QStringLiteral("Ansicht verkleinern"));
    auto *seite = new QLabel(&d);
    seite->setObjectName(QStringLiteral("laktseite"));
    for (QWidget *w : std::initializer_list<QWidget *>{plus, minus, vor, nach, seite})
        leiste->addWidget(w);
    leiste->addStretch();
    lay->addLayout(leiste);
    auto *scroll = new QScrollArea(&d);
    auto *bild = new QLabel;
    scroll->setWidget(bild);
    lay->addWidget(scroll);
    TVorschauNavigation nav{r.seitenAnzahl(), r.seitenAnzahl()};
    const auto zeige = [&] {
        vor->setEnabled(nav.VorigeAktiv());
        nach->setEnabled(nav.NaechsteAktiv());
        seite->setText(nav.Anzeige());
        bild->setPixmap(QPixmap::fromImage(r.SeitenBild(nav.AktSeite, 96 * nav.Zoom / 100)));
        bild->adjustSize();
    };
    QObject::connect(vor, &QPushButton::clicked, &d, [&] {
        nav.Vorige();
        zeige();
    });
    QObject::connect(nach, &QPushButton::clicked, &d, [&] {
        nav.Naechste();
        zeige();
    });
    QObject::connect(plus, &QPushButton::clicked, &d, [&] {
        nav.ZoomPlus();
        zeige();
    });
    QObject::connect(minus, &QPushButton::clicked, &d, [&] {
        nav.ZoomMinus();
        zeige();
    });
    zeige();
    d.resize(900, 700);
    d.exec();
}

} // namespace

qdbase::Seam<void(TSeitenRenderer &)> &DruckVorschauZeigen()
{
    static qdbase::Seam<void(TSeitenRenderer &)> seam(vorschauDialog);
    return seam;
}

QImage TSeitenRenderer::SeitenBild(int32_t n, double dpi)
{
    const int w = int(std::lround(geo_.BlattBreite / 25.4 * dpi));
    const int h = int(std::lround(geo_.BlattHoehe / 25.4 * dpi));
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    img.fill(Qt::white);
    // The sheet as a borderless page at this resolution.
    qdlabel::TDruckerDaten d;
    d.LogpixelsX = d.LogpixelsY = int32_t(std::lround(dpi));
    d.PageWidthPix = w;
    d.PageHeightPix = h;
    d.PaperWidthmm = d.PrintableWidthmm = geo_.BlattBreite;
    d.PaperHeightmm = d.PrintableHeightmm = geo_.BlattHoehe;
    auto guard = qdlabel::DruckerDaten().scoped([d] { return d; });
    QPainter p(&img);
    druckeSeite(p, n);
    return img;
}

qdbase::Seam<bool(TdbProject &, QStringList &, QStringList &)> &ErgebnisDesDrucks()
{
    static qdbase::Seam<bool(TdbProject &, QStringList &, QStringList &)> seam(ergebnisDialog);
    return seam;
}

TSeitenRenderer::TSeitenRenderer() : box_(std::make_unique<qdlabel::TqvDruckVorschau>()) {}
TSeitenRenderer::~TSeitenRenderer() = default;

int32_t TSeitenRenderer::seitenAnzahl() const
{
    return int32_t(box_->BlattList.size());
}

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

void TSeitenRenderer::druckeSeite(QPainter &p, int32_t n)
{
    if (n < 1 || n > seitenAnzahl())
        return;
    qdlabel::TQvDEtik *zelle = box_->BlattList[size_t(n - 1)].Zelle;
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

bool TSeitenRenderer::Baue(TdbProject &dbLabel, const TLayoutParameter &p0, int32_t sortindex)
{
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
    p.Sortierung = sortierungAusIndex(sortindex, LL.DateiTyp);
    p.DSAnzahl = dbLabel.DSAnzahl();
    p.LogbuchProgramm = dbLabel.LogbuchProgramm();
    p.OhneDaten = p.LogbuchProgramm.isEmpty() && dbLabel.ImportDatei().isEmpty();

    TdbQSO q(&dbLabel, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    liste_.clear();
    if (!dbLabel.ImportDatei().isEmpty()) {
        if (!q.getDB()) {
            Fehler = Sprachtext(QStringLiteral("Die Druckliste des Labels „%1“ kann nicht "
                                               "geöffnet werden."))
                         .arg(dbLabel.Name());
            return false;
        }
        bool ok = sortNachQSO(LL.DateiTyp) ? q.Erste(p.Sortierung, eDBLimitAll)
                                           : q.Erste(sortindex + 1, eDBLimitAll);
        for (; ok; ok = q.Naechste(false, true))
            liste_.push_back({q.LbGet(2).toLatin1().left(255), q.getHauptKeyStr(), true});
    }
    modell_ = LegeSeitenAn(geo_, p, liste_);

    box_->PixelsPerInchx = box_->PixelsPerInchY = 96;
    box_->aktzoomprozent = 100;
    box_->aLinkerRand = info.lRand;
    box_->aObererRand = info.oRand;
    box_->aHorizAbstand = info.HAbstand;
    box_->aVertAbstand = info.VAbstand;
    for (int32_t s = 1; s <= modell_.Seiten; ++s) {
        auto zelle = std::make_unique<qdlabel::TQvDEtik>(box_.get(), &dbLabel);
        zelle->SetSeite(s);
        zelle->Widthmm = geo_.BlattBreite;
        zelle->Heightmm = geo_.BlattHoehe;
        zelle->nqd3kompatibel = dbLabel.nqd3kompatibel();
        box_->NeueSeite(std::move(zelle));
        box_->AktSeite = s;
    }

    auto &kopieNr = qsoDienste().DruckKopieNr;
    int32_t aktKopie = 0;
    auto kopieGuard = kopieNr.scoped([&aktKopie] { return aktKopie; });
    qdlabel::TLabelBlattFkt blattFkt;
    for (const TKartenPlatz &k : modell_.Karten) {
        qdlabel::TQvDEtik *zelle = box_->BlattList[size_t(k.Seite - 1)].Zelle;
        zelle->SetzeLabelPosition(k.Zeile, k.Spalte);
        aktKopie = k.Kopie;
        const int32_t vorher = zelle->Elemente.Count();
        TdbQSO *qso = nullptr;
        if (!k.QSOs.empty() && q.FindWithHauptKeyStr(liste_[size_t(k.QSOs[0])].Key))
            qso = &q;
        else if (q.getDB())
            q.Clear();
        blattFkt.LoadLabel(*zelle, qso, dbLabel, true);
        // Further QSOs of a shared card fill the placeholders of their record number.
        for (size_t r = 1; r < k.QSOs.size(); ++r) {
            if (!q.FindWithHauptKeyStr(liste_[size_t(k.QSOs[r])].Key))
                continue;
            for (int32_t i = vorher; i < zelle->Elemente.Count(); ++i) {
                qdlabel::TQvShape *s = zelle->Elemente.At(i);
                if (auto *ph = dynamic_cast<qdlabel::TQvPlatzhalter *>(s))
                    ph->UpdatePlatzhalter(int32_t(r + 1), &dbLabel, &q);
                else
                    s->UpdateNurNichtWennOptText(int32_t(r + 1), &dbLabel, &q);
            }
        }
        if (k.QSOs.size() > 1)
            blattFkt.AnpassungNachfolger(*zelle);
    }
    return true;
}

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

    const QString titel =
        Sprachtext(a.Vorschau ? QStringLiteral("Druckvorschau") : QStringLiteral("Drucken"));
    // Printer data are read once for the whole job.
    auto &quelle = qdlabel::DruckerDaten();
    const qdlabel::TDruckerDaten daten = quelle ? quelle() : qdlabel::TDruckerDaten{};
    auto datenGuard = quelle.scoped([daten] { return daten; });

    TSeitenRenderer r;
    if (!r.Baue(dbLabel, p, a.SortIndex)) {
        qdlabel::LabelMeldung()(titel, r.Fehler);
        return false;
    }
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
    {
        TdbQSO log(&dbLabel, eLbLog, eDBFlushNein, eTreiberSQLite, true);
        if (!dbLabel.ImportDatei().isEmpty() && !log.getDB()) {
            qdlabel::LabelMeldung()(titel, Sprachtext(QStringLiteral("Das Logbuch des Labels "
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
    o.TitelBasis =
        Sprachtext(dbLabel._Etikette().trimmed().isEmpty() ? QStringLiteral("Karte")
                                                           : QStringLiteral("Etikette")) +
        QLatin1Char(' ') + dbLabel.Name();
    DruckdienstAusgabe ausgabe(r);
    std::optional<qdbase::Seam<uint8_t(bool, const QString &)>::Scoped> frage;
    if (!FrageDruckwiederholung())
        frage.emplace(FrageDruckwiederholung().scoped(FrageDruckwiederholungDialog));
    const TDruckLaufErgebnis e = DruckeSeiten(o, ausgabe);
    if (!e.Fehler.isEmpty()) {
        qdlabel::LabelMeldung()(titel, e.Fehler);
        if (e.Fertig.empty())
            return false;
    }

    // Only QSOs on pages that went out start ticked.
    const QSet<QString> gesendet = r.AusgelegteKeys(&e.Fertig);
    QStringList zeilen, gewaehlt;
    TLabelListeGedrucktFkt &fkt = oLabelListeGedrucktFkt();
    fkt.ErstelleListe(&dbLabel, zeilen, sortierungAusIndex(a.SortIndex, 0), nullptr, e.BisZumEnde,
                      &gesendet);
    if (zeilen.isEmpty() || !ErgebnisDesDrucks()(dbLabel, zeilen, gewaehlt))
        return true;
    const QChar setzen = oSetups && !oSetups->getQSL()->LastQSLsentDruck.isNull()
                             ? oSetups->getQSL()->LastQSLsentDruck
                             : QLatin1Char('S');
    const TLabelListeGedrucktErgebnis erg =
        fkt.SetQSLs(gewaehlt, &dbLabel, false, setzen,
                    oSetups ? oSetups->getQSL()->sQSLversendenDruck : QString());
    if (!erg.Fehler.isEmpty())
        qdlabel::LabelMeldung()(QStringLiteral("Ergebnis des Drucks"),
                                erg.Fehler.join(QLatin1Char('\n')));
    return true;
}

} // namespace qdprint
