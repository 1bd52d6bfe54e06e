#pragma once
// The operations of the label-stock catalogue: sheet formats and their sizes, the plausibility
// correction of a stock's measurements, the catalogue import from "Etiketten_neu.csv", the
// stock, card and template lists and the two previews of a stock.
#include <QString>
#include <QStringList>
#include <cstdint>

class QColor;
class QPainter;

// Sheet-format indexes (TEtiketten::FormatBlatt).
enum : uint8_t {
    kBlattUSLetter = 0,
    kBlattUSLetterQuer = 1,
    kBlattA4 = 2,
    kBlattA4Quer = 3,
    kBlattA5 = 4,
    kBlattA5Quer = 5,
    kBlattB5 = 6,
    kBlattB5Quer = 7,
    kBlattMini = 8,
    kBlattEndlos = 9,
    kBlattEtikettendrucker = 10
};
// Height of a continuous-paper sheet in the stock editor, cm.
constexpr double kEndlosBlattHoehe = 29.7;

// Size in cm of the fixed sheet formats 0 to 8; false for any other index.
bool FesteBlattGroesse(int index, double &breite, double &hoehe);

// The measurements of one label stock as the editor handles them (cm).
struct TLabelEtikettenMasseRec
{
    int32_t eFormatBlatt_itemindex = -1;
    uint8_t eAnzSpalte_b = 0; // labels per column (rows down the sheet)
    uint8_t eAnzZeile_b = 0;  // labels per row (across the sheet)
    double eObererRand_d = 0;
    double eLinkerRand_d = 0;
    double eHoeheADM_d = 0;
    double eBreite_d = 0;
    double eVertAbstand_d = 0;
    double eHorizAbstand_d = 0;
    double eIDM_d = 0;
};
static_assert(sizeof(TLabelEtikettenMasseRec) == 64);

// What one catalogue import did.
struct TEtikettenImport
{
    bool dateiGefunden = false;
    int neu = 0;        // rows added
    int geaendert = 0;  // existing rows updated
    QStringList fehler; // one German line per line left out or refused
    QString dateiFehler; // the whole file failed (unreadable, or its rows not stored); no line
};

class TLabelEtikettenEingFkt
{
public:
    void ErstelleListeBlattformat(QStringList &liste, bool istCD) const;
    void BerechneBlattBreiteHoehe(TLabelEtikettenMasseRec &R, double &breite, double &hoehe) const;
    void CheckUndKorrektur(TLabelEtikettenMasseRec &R, bool senderIstHoehe, bool istcd) const;

    // Imports "Etiketten_neu.csv" of the current working folder into the catalogue table.
    TEtikettenImport einlesenetiketten();
    // Imports the given file; a group and name already in the table is updated.
    TEtikettenImport einlesenetikettenDatei(const QString &datei);
    void auslesenetiketten() {}

    void ErstelleListeEtiketten(QStringList &liste, uint8_t AktSchluessel, bool NurGruppen) const;
    void ErstelleListeKarten(QStringList &liste, bool NurGruppen) const;
    void ErstelleListeVorlagen(QStringList &liste, bool NurGruppen) const;

    // The detail view of a stock in a paint area of eWidth x eHeight pixels: the first labels
    // in the top-left corner of the sheet (Blattcolor) with dimension lines and captions for
    // width, height, top and left margin, drawn with the painter's font. Nothing for a label
    // without width or height.
    void EtikBoxPaint(TLabelEtikettenMasseRec R, int eWidth, int eHeight, QPainter &canvas,
                      const QColor &Blattcolor, bool istcd) const;
    // The thumbnail of the whole sheet with every label on it; the paint area has the sheet's
    // proportions. The caller fills the area; feed holes of continuous paper show
    // BlattUntergrundcolor. Nothing without a sheet format or a label size.
    void BlattBoxPaint(TLabelEtikettenMasseRec R, int eWidth, int eHeight, QPainter &canvas,
                       const QColor &Blattcolor, const QColor &BlattUntergrundcolor,
                       bool istcd) const;
    // The brush of the labels in the detail view: white, light grey in the night scheme.
    static QColor EtikettenFarbe();
};

// The catalogue operations; nullptr before startLabelEtikettenEingFkt and after
// stopLabelEtikettenEingFkt.
extern TLabelEtikettenEingFkt *oLabelEtikettenEingFkt;

namespace qdlabel {
void startLabelEtikettenEingFkt();
void stopLabelEtikettenEingFkt();
// The text lines of a catalogue file: a byte-order mark selects UTF-8 or UTF-16, otherwise
// the bytes are Windows-1252.
QStringList katalogZeilen(const QByteArray &inhalt);
} // namespace qdlabel
