#include "label/formats/LabelFkt.h"

#include "base/Dienst.h"
#include "base/Sprache.h"
#include "base/oStrings.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelEtikettenEingFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "projects/dbProjectTabelle.h"

TLabelFkt *oLabelFkt = nullptr;

namespace {

// E-mail picture sizes, cm: one picture, two side by side, each normal and large.
constexpr double kEMailBreite = 14, kEMailHoehe = 9;
constexpr double kEMailBreiteGross = 13.6, kEMailHoeheGross = 10.2;
constexpr double kEMailZweiBreite = 28, kEMailZweiBreiteGross = 27.2;
constexpr uint8_t kEMailGroesseGross = 1;
// Width of a continuous sheet that names neither a sheet nor a label width.
constexpr double kEndlosStandardBreite = 21;

} // namespace

bool TLabelFkt::Init_Dateien(bool)
{
    return oDatEtikKarte &&
           oDatEtikKarte->Open(kAlleEtikKarte, oDBFkt->DummyTreiber, eTreiberSQLite);
}

void TLabelFkt::Entferne_Dateien()
{
    if (oDatEtikKarte)
        oDatEtikKarte->Close(kAlleEtikKarte, true, oDBFkt->DummyTreiber, eTreiberSQLite);
}

namespace qdlabel {

bool istEigeneGruppe(const QString &key)
{
    const QString g = key.left(kEtikKarteGruppeLaenge);
    const QString eigen = QStringLiteral("Eigene");
    return g == oStrings().PadCut(Sprachtext(eigen), kEtikKarteGruppeLaenge, true) ||
           g == oStrings().PadCut(eigen, kEtikKarteGruppeLaenge, true);
}

void startLabelFkt()
{
    qdbase::starteDienst(oLabelFkt);
    startLabelBlattFkt();
}

void stopLabelFkt()
{
    stopLabelBlattFkt();
    qdbase::stoppeDienst(oLabelFkt);
}

} // namespace qdlabel

uint8_t TLabelFkt::etikette(const QString &key, TEtikKarteInfo &Info)
{
    const bool eigen = qdlabel::istEigeneGruppe(key);
    TdbEtikKarte t(eigen ? eLabelEtikettenEig : eLabelEtiketten, eTreiberSQLite);
    if (!t.FindeGruppeName(key))
        return kEtikKarteFehlt;
    Info.Herkunft = eigen ? kHerkunftEtiketteEig : kHerkunftEtikette;
    Info.Breite = t.Breite();
    Info.Hoehe = t.Hoehe();
    Info.AnzZeilen = t.AnzVert();
    Info.AnzSpalten = t.AnzHoriz();
    Info.lRand = t.lRand();
    Info.oRand = t.oRand();
    Info.HAbstand = t.hAbstand();
    Info.VAbstand = t.vAbstand();
    Info.FormatBlatt = t.FormatBlatt();
    Info.BlattBreite = t.BlattBreite();
    Info.BlattHoehe = t.BlattHoehe();
    Info.IDM = t.IDM();
    Info.ADM = t.ADM();
    if (Info.Breite > Info.HAbstand)
        Info.HAbstand = Info.Breite;
    if (Info.Hoehe > Info.VAbstand)
        Info.VAbstand = Info.Hoehe;

    double b = 0, h = 0;
    if (FesteBlattGroesse(Info.FormatBlatt, b, h)) {
        Info.BlattBreite = b;
        Info.BlattHoehe = h;
    } else if (Info.FormatBlatt == kBlattEndlos) {
        if (Info.BlattBreite == 0) {
            Info.BlattBreite = Info.Breite != 0 ? Info.Breite : kEndlosStandardBreite;
            if (Info.AnzSpalten == 0)
                Info.AnzSpalten = 1;
            else if (Info.AnzSpalten == 1)
                Info.BlattBreite += 2 * Info.lRand;
            else
                Info.BlattBreite =
                    (Info.AnzSpalten - 1) * Info.HAbstand + Info.Breite + 2 * Info.lRand;
        }
        Info.AnzZeilen = 1;
        Info.BlattHoehe = Info.AnzZeilen * Info.VAbstand;
    } else if (Info.FormatBlatt == kBlattEtikettendrucker) {
        Info.BlattBreite = Info.Breite;
        Info.BlattHoehe = Info.Hoehe;
    }
    return kEtikKarteGefunden;
}

uint8_t TLabelFkt::karte(const QString &key, TEtikKarteInfo &Info)
{
    const bool eigen = qdlabel::istEigeneGruppe(key);
    TdbEtikKarte t(eigen ? eLabelKartenEig : eLabelKarten, eTreiberSQLite);
    if (!t.FindeGruppeName(key))
        return kEtikKarteFehlt;
    Info.Herkunft = eigen ? kHerkunftKarteEig : kHerkunftKarte;
    Info.FormatBlatt = t.FormatBlatt();
    Info.BlattBreite = t.BlattBreite();
    Info.BlattHoehe = t.BlattHoehe();
    Info.AnzZeilen = Info.AnzSpalten = 1;
    Info.Breite = Info.BlattBreite;
    Info.Hoehe = Info.BlattHoehe;
    return kEtikKarteGefunden;
}

uint8_t TLabelFkt::GetEtikKarteInfo(TdbProject *dbLabel, TEtikKarteInfo &Info,
                                    const QString &etikette_, const QString &karte_, uint8_t email)
{
    QString etik = etikette_, kart = karte_;
    uint8_t groesse = 0;
    if (dbLabel) {
        etik = dbLabel->_Etikette();
        kart = dbLabel->_Karte();
        email = dbLabel->EMailTyp();
        groesse = dbLabel->EMailgroesse();
    }
    Info = TEtikKarteInfo{};
    const bool cacheErlaubt = oSetups && oSetups->VX7Erlaubt();
    if (cacheErlaubt && ((!etik.isEmpty() && etik == altInfoEtikette) ||
                         (etik.isEmpty() && !kart.isEmpty() && kart == altInfoKarte))) {
        Info = altInfo;
        return altinforesult;
    }

    uint8_t r = kEtikKarteKeinFormat;
    if (!etik.isEmpty()) {
        r = etikette(etik, Info);
        altInfoEtikette = etik;
        altInfoKarte.clear();
    } else if (!kart.isEmpty()) {
        r = karte(kart, Info);
        altInfoKarte = kart;
        altInfoEtikette.clear();
    } else if (email != kEMailKein) {
        const bool gross = groesse == kEMailGroesseGross;
        Info.Herkunft = kHerkunftEMail;
        Info.AnzSpalten = Info.AnzZeilen = 1;
        if (email == kEMailZweiBilder)
            Info.BlattBreite = gross ? kEMailZweiBreiteGross : kEMailZweiBreite;
        else
            Info.BlattBreite = gross ? kEMailBreiteGross : kEMailBreite;
        Info.BlattHoehe = gross ? kEMailHoeheGross : kEMailHoehe;
        Info.Breite = Info.BlattBreite;
        Info.Hoehe = Info.BlattHoehe;
        r = kEtikKarteGefunden;
        altInfoEtikette.clear();
        altInfoKarte.clear();
    } else {
        altInfoKarte = kart;
        altInfoEtikette.clear();
    }
    if (r != kEtikKarteGefunden)
        Info = TEtikKarteInfo{};
    altInfo = Info;
    altinforesult = r;
    return r;
}
