#pragma once
// The picture of a design: a picture file shown stretched over a millimetre box that can be
// turned by any angle. Only the file name is stored; the file is searched for again and
// decoded at every load. A background picture is shown but never printed or rubber-banded.
#include "label/elements/QvKasten.h"

#include <QImage>
#include <QString>

namespace qdlabel {

// Shown in place of a picture whose file is found nowhere.
inline constexpr char kErsatzBild[] = "Server3.ico";

// The picture folder (where the last missing picture was found) and the ask flag.
struct TBildSuchZustand
{
    QString Bildordner;
    bool Fragen = true;
};
TBildSuchZustand &BildSuchZustand();

// The data folder searched for missing pictures.
qdbase::Seam<QString()> &BildDatenOrdner();
// Asks a yes/no question (the message facade's question window).
qdbase::Seam<bool(const QString &frage)> &BildFrage();
// Lets the user pick a picture file of any readable picture format; empty when cancelled.
// Empty (nothing picked) until the designer installs its picker.
qdbase::Seam<QString()> &BildDateiWahl();

// The file name part of a stored name (Windows or local separators).
QString BildDateiname(const QString &pfad);
// The search steps for a missing picture; the found path, or empty. The picture folder is
// updated as each step says.
QString SucheBilddatei(const QString &bildname);
// True for formats that cannot be decoded here (EMF, WMF): only a frame is shown.
bool IstNurRahmenFormat(const QString &pfad);

// A turned picture keeps its corners in TQvEckpunkte; the box is the unturned one.
class TQvImage : public TQvElementArt<TQvImage, TQvShape, kTypBild>, public TQvEckpunkte
{
public:
    // Placed with its top-left at pixel (X, Y) of the container.
    TQvImage(TQvContainer *AOwner, int32_t X = 0, int32_t Y = 0);
    static std::unique_ptr<TQvImage> CreateDup(const TQvImage &img, bool MitPos, int32_t x,
                                               int32_t y, TQvContainer *NeuOwner);

    Length GetLinks() const override;
    Length GetOben() const override;
    Length GetRechts() const override;
    Length GetUnten() const override;
    // A moved edge stretches the picture; a turned picture's corners follow.
    void SetzeKante(Kante k, Length v) override;
    void SetWinkel(double value) override;
    void Verschiebe(int32_t deltax, int32_t deltay, bool auchnachfolger, bool komplett) override;
    void Spiegeln(bool) override {}
    // The eight resize handles and the move grip.
    void _InitEcken() override;
    bool MarkierungErlaubt() const override { return Enabled && !istHGBild; }
    bool PointInShape(int32_t x, int32_t y) override;
    // The panel of a picture (on the sheet only): box, angle, transparency, background flag
    // and conditions; no colours, lines or fonts.
    void EnableEingabe(EditorPanelState &panel) override;
    // Transparency, a turn by the entered angle (the panel's angle goes back to 0), background
    // flag, record number and, without a turn, the box.
    void EigenschaftenZuweisen(EditorPanelState &panel) override;
    // The picture's box, transparency, background flag and the texts of its print conditions.
    void InEigenschaften(EditorPanelState &panel);

    void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty) override;
    void Druck(QPainter &p) override;

    void Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) override;
    using TQvShape::Save;
    bool Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex, TdbProjectBase *dbLabel,
              TdbQSO *dbQSO) override;
    bool Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex, bool &bildgeaendert,
              TdbProjectBase *dbLabel, TdbQSO *dbQSO);
    using TQvShape::Load;

    // The loader's step after Load: decodes Bildname, or the stand-in picture when the file
    // does not exist (Bildname itself is kept). In a preview cell the box's cache is used.
    void LadeBild();
    // What the design loader does for a picture record (cursor behind the type letter): a
    // picture on AOwner, read with beimladen set and its graphic loaded; none when the record
    // cannot be read, and the loader then stops reading the design.
    static std::unique_ptr<TQvImage> LadeAusEntwurf(TQvContainer *AOwner, const TLabelBlock &LBB,
                                                    int32_t &AktIndex, int32_t MaxIndex,
                                                    bool &bildgeaendert, TdbProjectBase *dbLabel,
                                                    TdbQSO *dbQSO);
    // Edge angle of a turned picture (radians).
    double Kantenwinkel() const;

    bool gedreht = false;
    bool geaendert = false;
    Length qviLeft, qviTop, qviWidth, qviHeight;
    bool Transparent = false;
    bool istHGBild = false;
    bool AutoSize = true;
    bool Stretch = false;
    QString Bildname;
    // The file actually shown (Bildname or the stand-in); empty when none.
    QString AngezeigteDatei;
    // The decoded graphic; null when empty or not decodable.
    QImage Bild;
    // An EMF/WMF picture: a frame on screen, nothing printed.
    bool NurRahmen = false;
    // The unturned 24-bit copy made at the first screen paint; Bild shows it from then on.
    QImage OrigBitmap;
    // The turned screen image and the edge angle it was made for.
    QImage GedrehtesSchirmbild;
    double letztwinkel = 0;

private:
    friend Art;
    TQvImage(const TQvImage &img, TQvContainer *NeuOwner);
    void horizBounds();
    void vertBounds();
    void DreheEckpunkte();
    void macheOrigBitmap();
    // The graphic as drawn: a bitmap copy with Transparent leaves out its transparent colour.
    QImage anzuzeigen(const QImage &b) const;
    QImage gedrehtesBild(int32_t w, int32_t h);
    void zeichne(QPainter &p, const QRect &ziel, uint8_t mode);

    QSize schirmbildGroesse_;
};

} // namespace qdlabel
