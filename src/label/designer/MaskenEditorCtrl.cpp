#include "label/designer/MaskenEditorCtrl.h"

#include "base/Sprache.h"
#include "data/oSetups.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/designer/QvEtik.h"
#include "label/elements/QvBlatt.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "projects/dbProjectTabelle.h"

#include <QLocale>

namespace qdlabel {

TLabelMaskenEditorCtrl::TLabelMaskenEditorCtrl(QWidget *owner, TdbProject *label, bool leer,
                                               bool vonListe)
    : aOwner(owner), dbLabel(label), oeffneLeer(leer), VonLabelListe(vonListe),
      QD4Ctrl(std::make_unique<TLabelMaskenEditorQD4Ctrl>(this))
{
}

TLabelMaskenEditorCtrl::~TLabelMaskenEditorCtrl() = default;

QWidget *TLabelMaskenEditorCtrl::Hauptpanel()
{
    return QD4Ctrl->Hauptpanel();
}

bool TLabelMaskenEditorCtrl::ME_aktiv() const
{
    return QD4Ctrl->ME_aktiv();
}

QMenuBar *TLabelMaskenEditorCtrl::Hauptmenue()
{
    return QD4Ctrl->Hauptmenue();
}

void TLabelMaskenEditorCtrl::Sichern(bool mitFrage)
{
    TQvBlatt *blatt = QD4Ctrl->Blattcontainer();
    if (!LabelGeladen || !dbLabel || !blatt)
        return;
    if (mitFrage && !LabelFrage()(Sprachtext(QStringLiteral("Aktuelles Label speichern?")), true))
        return;
    LabelBlattFkt().SaveLabel(*blatt, *dbLabel, blatt);
}

void TLabelMaskenEditorCtrl::ErstelleImage(const QString &, QPoint)
{
    // Pictures are placed by the picture tools of the editor, which this build lacks.
}

void TLabelMaskenEditorCtrl::ShowVorlageHinweis()
{
    QD4Ctrl->ShowVorlageHinweis();
}

bool TLabelMaskenEditorCtrl::setWerteAndPaintLabelBlatt(TQvBlatt &blatt)
{
    TQvEtik &o = blatt.LabelBlatt;
    TEtikKarteInfo info{};
    const uint8_t r = oLabelFkt && dbLabel
                          ? oLabelFkt->GetEtikKarteInfo(dbLabel, info, QString(), QString(), 0)
                          : uint8_t(kEtikKarteKeinFormat);
    if (r == kEtikKarteFehlt)
        return false;
    if (r != kEtikKarteGefunden) {
        o.Widthmm = 140;
        o.Heightmm = 90;
        o.Rund = false;
        return true;
    }
    o.Widthmm = info.Breite * 10;
    o.Heightmm = info.Hoehe * 10;
    o.lrandmm = info.lRand * 10;
    o.trandmm = info.oRand * 10;
    o.format = info.FormatBlatt;
    o.anzhoriz = info.AnzSpalten;
    o.anzvert = info.AnzZeilen;
    o.habstand = info.HAbstand * 10;
    o.vabstand = info.VAbstand * 10;
    if (info.Herkunft != kHerkunftEtikette && info.Herkunft != kHerkunftEtiketteEig) {
        o.Widthmm = info.BlattBreite * 10;
        o.Heightmm = info.BlattHoehe * 10;
    }
    o.Rund = !(info.Herkunft >= kHerkunftKarte && info.Herkunft <= kHerkunftEMail);
    return true;
}

void TLabelMaskenEditorCtrl::getAktKarteEtikName(QString &karte, QString &etikette,
                                                 uint8_t &eMailTyp) const
{
    karte = dbLabel ? dbLabel->_Karte() : QString();
    etikette = dbLabel ? dbLabel->_Etikette() : QString();
    eMailTyp = dbLabel ? dbLabel->EMailTyp() : 0;
}

void TLabelMaskenEditorCtrl::getKarteEtikCaption(QString &name, QString &groesse, bool &karte,
                                                 bool &etikette)
{
    QString k, e;
    uint8_t m = 0;
    getAktKarteEtikName(k, e, m);
    karte = !k.trimmed().isEmpty();
    etikette = !e.trimmed().isEmpty();
    name = k;
    if (etikette)
        name = e;
    if (m != 0)
        name = Sprachtext(QStringLiteral("Label für Email"));
    groesse.clear();
    TEtikKarteInfo info{};
    if (oLabelFkt && dbLabel &&
        oLabelFkt->GetEtikKarteInfo(dbLabel, info, QString(), QString(), 0) == kEtikKarteGefunden) {
        const bool stock =
            info.Herkunft == kHerkunftEtikette || info.Herkunft == kHerkunftEtiketteEig;
        const double b = (stock ? info.Breite : info.BlattBreite) * 10;
        const double h = (stock ? info.Hoehe : info.BlattHoehe) * 10;
        const QLocale de(QLocale::German);
        groesse = Sprachtext(QStringLiteral("Format BxH in mm:")) + QLatin1Char(' ') +
                  de.toString(b, 'f', 1) + QStringLiteral(" x ") + de.toString(h, 'f', 1);
    }
}

void TLabelMaskenEditorCtrl::getAktLogbuchLabelName(QString &logbuch, QString &name) const
{
    logbuch = dbLabel ? dbLabel->ImportDatei() : QString();
    name = dbLabel ? dbLabel->Name().trimmed() : QString();
}

QString TLabelMaskenEditorCtrl::GetEditorCaption() const
{
    const QString call = oSetups ? oSetups->GetGlobCall() : QString();
    return call + QStringLiteral("      MaskenEditor  : ") +
           (dbLabel ? dbLabel->Name().trimmed() : QString());
}

void TLabelMaskenEditorCtrl::LoadLabel()
{
    TQvBlatt *blatt = QD4Ctrl->Blattcontainer();
    if (!dbLabel || !blatt)
        return;
    LabelBlattFkt().LoadLabel(*blatt, nullptr, *dbLabel, false, blatt);
    LabelGeladen = true;
}

void TLabelMaskenEditorCtrl::SetGeaendertVermerk(bool b)
{
    QD4Ctrl->SetGeaendertVermerk(b);
}

} // namespace qdlabel
