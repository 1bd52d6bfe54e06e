#pragma once
// The label module's facade: for now the geometry of a label's medium (label stock, card
// format or e-mail picture) and the translation hooks of the catalogue names.
#include <QString>
#include <cstdint>

class TdbProject;

// The geometry of a label's medium, every length in centimetres.
struct TEtikKarteInfo
{
    uint8_t Herkunft;
    double Breite;
    double Hoehe;
    uint8_t AnzSpalten;
    uint8_t AnzZeilen;
    double lRand;
    double oRand;
    double HAbstand;
    double VAbstand;
    uint8_t FormatBlatt;
    double BlattBreite;
    double BlattHoehe;
    double IDM;
    double ADM;
};
static_assert(sizeof(TEtikKarteInfo) == 104);

// Origin of a medium (TEtikKarteInfo::Herkunft).
enum : uint8_t {
    kHerkunftKeine = 0,
    kHerkunftEtikette = 1,
    kHerkunftEtiketteEig = 2,
    kHerkunftKarte = 3,
    kHerkunftKarteEig = 4,
    kHerkunftEMail = 5
};

// Results of TLabelFkt::GetEtikKarteInfo.
enum : uint8_t {
    kEtikKarteKeinFormat = 0, // neither stock, card nor e-mail kind
    kEtikKarteGefunden = 1,
    kEtikKarteFehlt = 2 // the named stock or card is in no table
};

// E-mail kinds of a label (EMailTyp).
enum : uint8_t { kEMailKein = 0, kEMailNurText = 1, kEMailRueckseite = 2, kEMailZweiBilder = 3 };

class TLabelFkt
{
public:
    // Fills Info for the label row dbLabel, or without a row for the given stock key, card
    // key and e-mail kind; answers one of the kEtikKarte results. Info is zero unless 1.
    uint8_t GetEtikKarteInfo(TdbProject *dbLabel, TEtikKarteInfo &Info, const QString &etikette,
                             const QString &karte, uint8_t email);

    // Translation hooks of catalogue names; each returns the name unchanged.
    QString UebersetzeVorlagen(const QString &s) const { return s; }
    QString UebersetzeSymbole(const QString &s) const { return s; }
    QString UebersetzeKarten(const QString &s) const { return s; }
    QString UebersetzeEtiketten(const QString &s) const { return s; }

    // Opens the module's tables (stock and card formats); false when one cannot be opened.
    bool Init_Dateien(bool mitBrowser);
    // Closes the module's tables.
    void Entferne_Dateien();

    // The last answer of GetEtikKarteInfo.
    TEtikKarteInfo altInfo{};
    uint8_t altinforesult = 0;
    QString altInfoEtikette;
    QString altInfoKarte;

private:
    uint8_t etikette(const QString &key, TEtikKarteInfo &Info);
    uint8_t karte(const QString &key, TEtikKarteInfo &Info);
};

// The facade; nullptr before startLabelFkt and after stopLabelFkt.
extern TLabelFkt *oLabelFkt;

namespace qdlabel {
void startLabelFkt();
void stopLabelFkt();
// Whether the group of a stock or card key is the own group "Eigene".
bool istEigeneGruppe(const QString &key);
} // namespace qdlabel
