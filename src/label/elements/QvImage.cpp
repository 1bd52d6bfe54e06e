/*
 * Places a picture file on the label as a box in millimetres, which becomes four corner points
 * once the picture is turned. LadeBild decodes the file into Bild, and painting may flatten that
 * into OrigBitmap, from which turned versions are rendered when needed. DoPaint works out the
 * target rectangle for the screen or the page and zeichne draws into it. When a design is loaded,
 * the record is read first, a missing file is searched for, and the picture is decoded last. The
 * remembered search folder and the question flag are shared by all pictures.
 */
#include "label/elements/QvImage.h"

#include "base/DateiOhneLink.h"
#include "base/Programm.h"
#include "base/oMessages.h"
#include "data/oSetups.h"
#include "label/elements/QvDEtik.h"
#include "label/elements/QvEcke.h"
#include "label/elements/QvIntern.h"
#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace qdlabel {

namespace {

constexpr char kVorlagebilder[] = "vorlagebilder";

bool existiert(const QString &pfad)
{
    return !pfad.isEmpty() && QFileInfo(pfad).isFile();
}

// Bildname as 8-bit text, cut to a short string; no UTF-8 repair.
QByteArray bildnameBytes(const QString &s)
{
    // The cut is made after the conversion because the limit counts stored bytes, not characters.
    return qdplatform::unicodeToAnsi(s).left(kMaxShortString);
}

void saveBildname(const QString &s, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveShortStringBytes(bildnameBytes(s), LBB, AktIndex, Zaehlen);
}

} // namespace

// One state for the whole program, created at first use: a folder found for one picture helps the
// next, and a refusal to be asked holds for the rest.
TBildSuchZustand &BildSuchZustand()
{
    static TBildSuchZustand z;
    return z;
}

qdbase::Seam<QString()> &BildDatenOrdner()
{
    // The lambda looks at oSetups at each call, so the folder is empty while there is none and is
    // picked up once it exists.
    static qdbase::Seam<QString()> s([] { return oSetups ? oSetups->DirDaten() : QString(); });
    return s;
}

qdbase::Seam<bool(const QString &)> &BildFrage()
{
    static qdbase::Seam<bool(const QString &)> s([](const QString &frage) {
        return oMessages().qvJaNeinFrage(QString(), QString(), frage, true);
    });
    return s;
}

qdbase::Seam<QString()> &BildDateiWahl()
{
    // There is no default here, so a caller must test the seam before calling it; Load treats an
    // unset one as no file chosen.
    static qdbase::Seam<QString()> s;
    return s;
}

QString BildDateiname(const QString &pfad)
{
    // Both separators count, since stored paths may come from Windows. Without any separator both
    // searches give -1 and the whole string is the name; a path that ends in a separator gives an
    // empty name.
    const qsizetype i = std::max(pfad.lastIndexOf(QLatin1Char('\\')), pfad.lastIndexOf('/'));
    return pfad.mid(i + 1);
}

bool IstNurRahmenFormat(const QString &pfad)
{
    // The suffix alone decides, in any letter case; the content is not looked at.
    const QString ext = QFileInfo(pfad).suffix().toLower();
    return ext == QLatin1String("emf") || ext == QLatin1String("wmf");
}

// Tries the remembered folder, the stored folder, the current directory, the start directory and
// the data folder, in that order. The first hit wins, and a hit outside the remembered folder
// makes its folder the remembered one, so further pictures from there are found at the first try.
// An empty result means that none of them holds the file.
QString SucheBilddatei(const QString &bildname)
{
    auto &z = BildSuchZustand();
    const QString name = BildDateiname(bildname);
    if (name.isEmpty())
        return {};
    auto gefunden = [&](const QString &ordner, const QString &neuerOrdner) -> QString {
        const QString pfad = qdbase::mitTrenner(ordner) + name;
        if (!existiert(pfad))
            return {};
        z.Bildordner = qdbase::mitTrenner(neuerOrdner);
        return pfad;
    };
    if (!z.Bildordner.isEmpty()) {
        const QString pfad = qdbase::mitTrenner(z.Bildordner) + name;
        if (existiert(pfad))
            return pfad;
    }
    // The stored folder without its drive, on the local root.
    QString ordner = bildname.left(bildname.size() - name.size());
    // A stored C:\Bilder\logo.png first becomes C:/Bilder/, then /Bilder/, so /Bilder/logo.png is
    // tried. A relative Bilder\logo.png gets the leading slash below and leads to the same place.
    ordner.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (ordner.size() >= 2 && ordner[1] == QLatin1Char(':'))
        ordner = ordner.mid(2);
    if (!ordner.isEmpty()) {
        if (!ordner.startsWith('/'))
            ordner.prepend('/');
        if (QString p = gefunden(ordner, ordner); !p.isEmpty())
            return p;
    }
    const QString aktuell = aktuellesVerzeichnisMitTrenner();
    if (QString p = gefunden(aktuell, aktuell); !p.isEmpty())
        return p;
    // The template subfolder is tried only for pictures whose stored path already names it, and
    // only after the base folder itself.
    const bool vorlage = bildname.contains(QLatin1String(kVorlagebilder));
    const QString vorlageTeil = QLatin1String(kVorlagebilder) + '/';
    for (const QString &basis : {StartVerzeichnis, BildDatenOrdner()()}) {
        if (basis.isEmpty())
            continue;
        if (QString p = gefunden(basis, basis); !p.isEmpty())
            return p;
        if (vorlage) {
            const QString o = qdbase::mitTrenner(basis) + vorlageTeil;
            if (QString p = gefunden(o, o); !p.isEmpty())
                return p;
        }
    }
    return {};
}

TQvImage::TQvImage(TQvContainer *AOwner, int32_t X, int32_t Y) : Art(AOwner)
{
    // The panel methods return early while this flag is set, so they do not act on a half-built
    // picture.
    beimladen = true;
    if (AOwner && AOwner->ContainerArt() == TQvContainerArt::VorschauZelle) {
        Seite = AOwner->Seite();
        Zeile = AOwner->AktZeile();
        Spalte = AOwner->AktSpalte();
    }
    qviLeft = KonvPix2mm(X, true, true, false);
    qviTop = KonvPix2mm(Y, false, true, false);
    // The picture is one pixel in size until its edges are set.
    SetCBounds(X, Y, 1, 1);
    beimladen = false;
}

TQvImage::TQvImage(const TQvImage &img, TQvContainer *NeuOwner)
    : Art(img, NeuOwner), TQvEckpunkte(img)
{
    AutoSize = img.AutoSize;
    Stretch = img.Stretch;
    Font = img.Font;
    qviTop = img.qviTop;
    qviLeft = img.qviLeft;
    qviWidth = img.qviWidth;
    qviHeight = img.qviHeight;
    gedreht = img.gedreht;
    geaendert = img.geaendert;
    // The file and the background flag go with the picture.
    Bildname = img.Bildname;
    // The turned screen image is not copied; it starts out null, and the first painting of a
    // turned copy builds it.
    AngezeigteDatei = img.AngezeigteDatei;
    istHGBild = img.istHGBild;
    Bild = img.Bild;
    OrigBitmap = img.OrigBitmap;
    NurRahmen = img.NurRahmen;
}

std::unique_ptr<TQvImage> TQvImage::CreateDup(const TQvImage &img, bool MitPos, int32_t x,
                                              int32_t y, TQvContainer *NeuOwner)
{
    std::unique_ptr<TQvImage> k(new TQvImage(img, NeuOwner));
    // After a finished turn FWinkel is 0 and the copied corners already hold the rotation, so this
    // does not turn the copy twice. It also computes the pixel bounds with the new owner before
    // the copy is placed.
    k->SetWinkel(img.FWinkel);
    k->PlatziereKopie(MitPos, x, y);
    return k;
}

Length TQvImage::GetLinks() const
{
    // Once turned, the edges are the extent of the four corners and no longer the stored box.
    return gedreht ? MinX() : qviLeft;
}

Length TQvImage::GetOben() const
{
    return gedreht ? MinY() : qviTop;
}

Length TQvImage::GetRechts() const
{
    return gedreht ? MaxX() : qviLeft + qviWidth;
}

Length TQvImage::GetUnten() const
{
    return gedreht ? MaxY() : qviTop + qviHeight;
}

namespace {

// Moves the start (true) or far edge of the corners' extent to x, the other side staying.
void folgeKante(const std::array<Length *, 4> &k, Length ziel, bool anfang)
{
    // The corners are moved in proportion: one on the moving edge shifts by the full d, one on the
    // fixed edge not at all. With an extent from 10 to 30 and a new start of 14, d is 4 and a
    // corner at 20 goes to 20 + 4 * 10 / 20 = 22.
    const double x = ziel.mm();
    double L = k[0]->mm(), R = L;
    for (Length *p : k) {
        L = std::min(L, p->mm());
        R = std::max(R, p->mm());
    }
    const double w = R - L;
    if (w <= 0) {
        // No extent: the whole side moves to the new edge.
        for (Length *p : k)
            *p = ziel;
        return;
    }
    // An edge pushed past the opposite one stops kMinAusdehnung short of it. For an extent from 10
    // to 30 and a new start of 40, d would be 30 and is cut to 20 less that minimum, so the
    // corners neither swap sides nor collapse onto one line.
    double d = anfang ? x - L : x - R;
    if (anfang && d >= w)
        d = w - TQvShape::kMinAusdehnung;
    if (!anfang && d < 0 && w <= -d)
        d = -(w - TQvShape::kMinAusdehnung);
    for (Length *p : k) {
        const double v = p->mm();
        *p = Length::fromMm(anfang ? v + d * (R - v) / w : v + d * (v - L) / w);
    }
}

} // namespace

// Takes the edges through the getters, so it serves the plain box and the turned corners alike.
// The width is at least 1 pixel, and iLeft and iWidth are stored even under dontupdate because
// SetWinkel and Verschiebe apply them afterwards.
void TQvImage::horizBounds()
{
    iLeft = Konvmm2Pix(GetLinks(), true, true, false);
    iWidth = std::max(1, Konvmm2Pix(GetRechts() - GetLinks(), true, true, true));
    if (!dontupdate)
        SetCBounds(iLeft, Top(), iWidth, Height());
}

// The same for top and height; the current left and width are passed on unchanged.
void TQvImage::vertBounds()
{
    iTop = Konvmm2Pix(GetOben(), false, true, false);
    iHeight = std::max(1, Konvmm2Pix(GetUnten() - GetOben(), false, true, true));
    if (!dontupdate)
        SetCBounds(Left(), iTop, Width(), iHeight);
}

// Setting one edge by hand ends automatic sizing, so the picture is stretched into the box from
// then on. A turned picture has its corners drawn after the edge too, since those decide its
// extent. Only the pixel bounds of the affected axis are worked out again.
void TQvImage::SetzeKante(Kante k, Length v)
{
    const bool w = Waagerecht(k);
    Length &ausdehnung = w ? qviWidth : qviHeight;
    if (Vorn(k))
        setzeAnfangskante(w ? qviLeft : qviTop, ausdehnung, v);
    else
        setzeEndkante(w ? GetLinks() : GetOben(), ausdehnung, v);
    AutoSize = false;
    Stretch = true;
    if (gedreht) {
        if (w)
            folgeKante(Xs(), v, Vorn(k));
        else
            folgeKante(Ys(), v, Vorn(k));
    }
    if (w)
        horizBounds();
    else
        vertBounds();
}

void TQvImage::SetWinkel(double value)
{
    FWinkel = value;
    Transparent = true;
    DreheEckpunkte();
    const bool du = dontupdate;
    // Both axes are computed while updates are held back, so the element gets its new rectangle in
    // one step and never a mix of old and new. The earlier flag is restored, which leaves a
    // caller's own hold in force.
    dontupdate = true;
    horizBounds();
    vertBounds();
    dontupdate = du;
    if (!dontupdate)
        SetCBounds(iLeft, iTop, iWidth, iHeight);
}

// FWinkel is a pending turn in radians, not the total. It is worked into the corners and reset to
// 0, so two calls with 0.5 turn the picture by 1.0 altogether; the total is read back with
// Kantenwinkel.
void TQvImage::DreheEckpunkte()
{
    if (FWinkel == 0)
        return;
    gedreht = true;
    // A coordinate sum of 0 is taken as corners not yet set, and they then start from the unturned
    // box. Otherwise the turn continues from the present corners.
    if ((qvrP1x + qvrP1y + qvrP2x + qvrP2y + qvrP3x + qvrP3y + qvrP4x + qvrP4y).mm() == 0)
        SetzeKasten(qviLeft, qviTop, qviLeft + qviWidth, qviTop + qviHeight);
    std::array<QPointF, 4> e = EckenMm();
    if (DreheUmDiagonalen(e, FWinkel))
        SetzeEckenMm(e);
    FWinkel = 0;
}

// The total rotation, from the direction of the edge between the first two corners. acos covers
// only half a circle, so the sign of dy chooses the other half: dx 0 and dy -5 give a quarter turn
// at first, and three quarters after the correction. Corners that coincide have no direction and
// give 0.
double TQvImage::Kantenwinkel() const
{
    const double dx = (qvrP2x - qvrP1x).mm(), dy = (qvrP2y - qvrP1y).mm();
    const double r = std::hypot(dx, dy);
    if (r <= 0)
        return 0;
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    double a = std::acos(std::clamp(dx / r, -1.0, 1.0));
    if (qvrP1y > qvrP2y)
        a = k2Pi - a;
    return a;
}

void TQvImage::Verschiebe(int32_t deltax, int32_t deltay, bool auchnachfolger, bool komplett)
{
    if (deltax == 0 && deltay == 0)
        return;
    const Length dx = KonvPix2mm(deltax, true, true, true);
    const Length dy = KonvPix2mm(deltay, false, true, true);
    dontupdate = true;
    // The pixel fields start from the present bounds, so whatever VerschiebeKanten does not
    // recompute keeps its value in the single SetCBounds below.
    iLeft = Left(), iTop = Top(), iWidth = Width(), iHeight = Height();
    VerschiebeKanten(dx, dy);
    dontupdate = false;
    SetCBounds(iLeft, iTop, iWidth, iHeight);
    // Followers are adjusted only when the caller asks for it with both flags.
    if (auchnachfolger && komplett && Owner())
        Owner()->AnpassungNachfolger();
}

void TQvImage::EnableEingabe(EditorPanelState &panel)
{
    if (beimladen || !AufBlatt())
        return;
    TMaskenEditorVisuRec &v = panel.Visu;
    v.eLinks_en = v.eOben_en = v.eBreite_en = v.eHoehe_en = true;
    v.eBreiteProz_en = v.eHoeheproz_en = v.CheckTransparent_en = true;
    v.eWinkel_en = v.btnWinkel_en = v.eMPx_en = v.eMPy_en = true;
    v.lMPx1_en = v.lMPx2_en = v.lMPy1_en = v.lMPy2_en = true;
    v.btnOptionenNur1_en = v.btnOptionenNicht1_en = true;
    v.btnOptionenNur2_en = v.btnOptionenNicht2_en = true;
    v.lHoeheproz_vis = v.lBreiteProz_vis = v.eBreiteProz_vis = v.eHoeheproz_vis = true;
    v.ZeigeGroesse(true);
    v.btnSchlossZu_vis = v.GroupBoxWeitere_vis = true;
    v.lOptionenNur_vis = v.lOptionenNicht_vis = true;
    v.eLinie_en = v.eLinie_vis = v.btnFarbeUmriss_en = v.btnFarbeUmriss_vis = false;
    v.btnFarbeVoll_en = v.btnFarbeVoll_vis = v.eStyle_en = v.eStyle_vis = false;
    v.eSGroesse_en = v.eSGroesse_vis = v.lSGroesse_en = v.lSGroesse_vis = false;
    v.eSpezial1_en = v.eSpezial1_vis = v.eSpezial2_en = v.eSpezial2_vis = false;
    v.eSpezial3_en = v.eSpezial3_vis = v.CheckSpezial2_en = v.CheckSpezial2_vis = false;
    v.eFormat_en = v.eFormat_vis = v.eHoriz_en = v.eHoriz_vis = false;
    v.eVertikal_en = v.eVertikal_vis = false;
    v.PanelText_en = v.PanelText_vis = v.PanelTextfeld_en = v.PanelTextfeld_vis = false;
    v.eSchriftbox_en = v.eSchrifttyp_en = false;
    v.btnOptionenOptional1_en = v.btnOptionenOptional2_en = false;
    v.panelFarbeVollUntergrund_vis = v.panelFarbeUmrissUntergrund_vis = false;
    v.lFarbeVoll_vis = v.GroupBoxSchrift_vis = v.btnSchlossAuf_vis = false;
    v.lFormat_vis = v.eAusrichtung_vis = v.lFeldindex_vis = v.lOptionenOptional_vis = false;
    v.GroupBoxFarben_Caption = QStringLiteral(" Linien und Farben ");
    v.CheckSpezial2_caption.clear();
    v.lSpezial1_caption.clear();
    v.lSpezial2_caption.clear();
    v.lSpezial3_caption.clear();
    // The panel's general checkbox serves as the background flag here: it travels through
    // Daten.Spezial to istHGBild, and Druck leaves out a picture that has it set.
    v.CheckSpezial_caption = QStringLiteral("Hintergrundbild (wird nicht gedruckt)");
    v.CheckSpezial_en = v.CheckSpezial_vis = true;
    TMaskenEditorMenuRec &m = panel.Menu;
    m.mmAusschneiden_en = m.mmKopieren_en = m.mmEinfgen_en = m.mmDuplizieren_en = true;
    m.mmLschen_en = m.mmPosition_en = m.mmGroesse_en = m.mmOptionen_en = true;
    m.mmNachvorne_en = m.mmNachhinten_en = m.mmEinsNachvorne_en = m.mmEinsNachhinten_en = true;
    m.mmDrehen_en = m.mmText_en = m.mmtextFormatieren_en = m.mmSymbolAufloesen_en = false;
    panel.Changed.LoescheAenderungen();
    panel.Objekt = this;
}

void TQvImage::EigenschaftenZuweisen(EditorPanelState &panel)
{
    if (beimladen)
        return;
    try {
        TMaskenEditorDatenRec &d = panel.Daten;
        Transparent = d.Transparent;
        // The panel works in degrees and SetWinkel in radians: 90 becomes a quarter of k2Pi.
        const double a = d.eWinkel * k2Pi / 360;
        if (a != 0)
            SetWinkel(a);
        // The entered angle is relative, so it is cleared after use; otherwise the next assignment
        // would turn the picture again.
        d.eWinkel = 0;
        istHGBild = d.Spezial;
        lblDSNummer = d.eDSNummer;
        // The frame is applied only without a turn. After one, the panel's position and size still
        // describe the extent from before it and would squeeze the corners back into it.
        if (a == 0) {
            SetzeRahmen(d.eLinks, d.eOben, d.eBreite, d.eHoehe);
        }
    } catch (...) {
    }
}

void TQvImage::InEigenschaften(EditorPanelState &panel)
{
    if (beimladen || wirdgezogen || panel.Objekt != this || !AufBlatt())
        return;
    ShapeInEigenschaften(*this, panel, "TqvImage");
    // A picture has no colours: the panel shows its own transparency and background flag.
    const bool alt = std::exchange(panel.Changed.ChangeGesperrt, true);
    // These follow ShapeInEigenschaften so that they replace anything it put into the same fields.
    panel.Daten.Transparent = Transparent;
    panel.Daten.Spezial = istHGBild;
    panel.Changed.ChangeGesperrt = alt;
}

bool TQvImage::PointInShape(int32_t x, int32_t y)
{
    // The whole bounding box takes the click, including the clear corners of a turned picture.
    return x >= 0 && y >= 0 && x <= Width() && y <= Height();
}

void TQvImage::macheOrigBitmap()
{
    // Runs once per loaded picture. A filled OrigBitmap also tells anzuzeigen that the picture is
    // now a flat bitmap, whose transparency comes from a key colour instead of an alpha channel.
    if (!OrigBitmap.isNull() || Bild.isNull())
        return;
    // Drawn onto white paper: from now on the picture is a plain 24-bit bitmap.
    QImage b(Bild.size(), QImage::Format_RGB888);
    b.fill(Qt::white);
    QPainter p(&b);
    p.drawImage(0, 0, Bild);
    // Painting has to end before the assignments, because a QImage that is still being painted on
    // is copied in full instead of shared.
    p.end();
    OrigBitmap = b;
    Bild = b;
}

QImage TQvImage::anzuzeigen(const QImage &b) const
{
    if (!Transparent || OrigBitmap.isNull() || b.isNull())
        return b;
    // A transparent bitmap leaves out the colour of its bottom-left pixel.
    QImage m = b.convertToFormat(QImage::Format_ARGB32);
    // The match is exact and covers the whole picture: with a white bottom-left pixel, white areas
    // inside the motif become clear too, while an almost white pixel stays. The pixels are changed
    // in m only, so the stored bitmap keeps its colours.
    const QRgb weg = m.pixel(0, m.height() - 1);
    for (int y = 0; y < m.height(); ++y) {
        auto *z = reinterpret_cast<QRgb *>(m.scanLine(y));
        for (int x = 0; x < m.width(); ++x)
            if (z[x] == weg)
                z[x] = 0;
    }
    return m;
}

QImage TQvImage::gedrehtesBild(int32_t w, int32_t h)
{
    // The unturned graphic over the box, turned by the edge angle into a fitting bitmap. The
    // corners outside the turned picture stay clear: they are its transparent colour.
    macheOrigBitmap();
    // A box far larger than any page is turned at a bounded size and stretched when drawn.
    constexpr double kGroessteFlaeche = 4096.0 * 4096.0;
    // At least one pixel each way, because scaling to a size of 0 would give a null image.
    double bw = std::max(1, w), bh = std::max(1, h);
    if (bw * bh > kGroessteFlaeche) {
        // The square root spreads the reduction over both sides and keeps the proportions: a box
        // of 8192 x 8192 has four times the permitted area, so f is 0.5 and the result 4096 x
        // 4096.
        const double f = std::sqrt(kGroessteFlaeche / (bw * bh));
        bw = std::max(1.0, std::floor(bw * f));
        bh = std::max(1.0, std::floor(bh * f));
    }
    QImage basis =
        OrigBitmap.scaled(int(bw), int(bh), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32);
    QTransform t;
    t.rotateRadians(Kantenwinkel());
    // The result grows to the bounding rectangle of the turned picture, so a quarter turn of 100 x
    // 50 gives 50 x 100. Its size can therefore differ from the target, and zeichne stretches it
    // to fit.
    return basis.transformed(t, Qt::SmoothTransformation);
}

void TQvImage::zeichne(QPainter &p, const QRect &ziel, uint8_t mode)
{
    const bool druck = mode == kModusDrucker;
    // Nothing was decoded: a frame-only format shows a dashed box everywhere but on the printer,
    // and a picture that failed to load shows nothing.
    if (Bild.isNull()) {
        if (NurRahmen && !druck) {
            p.save();
            p.setPen(QPen(Qt::gray, 0, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            // drawRect puts its right and bottom lines one pixel beyond the rectangle's size, so
            // it is made one smaller to stay inside the target.
            p.drawRect(ziel.adjusted(0, 0, -1, -1));
            p.restore();
        }
        return;
    }
    // Must come before anzuzeigen, which applies the key colour only once OrigBitmap exists.
    if (mode == kModusBildschirm)
        macheOrigBitmap();
    if (!gedreht) {
        p.drawImage(ziel, anzuzeigen(Bild));
        return;
    }
    // Other modes render afresh at their own size and leave the image kept for the screen alone.
    if (mode != kModusBildschirm) {
        p.drawImage(ziel, gedrehtesBild(ziel.width(), ziel.height()));
        return;
    }
    // On the screen the turned image is kept until the angle or the size changes.
    const double w = Kantenwinkel();
    // The exact comparison of the angle works because unchanged corners give the same value each
    // time. New picture content is not noticed here, which is why LadeBild empties the kept image.
    if (GedrehtesSchirmbild.isNull() || w != letztwinkel || ziel.size() != schirmbildGroesse_) {
        GedrehtesSchirmbild = gedrehtesBild(ziel.width(), ziel.height());
        letztwinkel = w;
        schirmbildGroesse_ = ziel.size();
    }
    p.drawImage(ziel, GedrehtesSchirmbild);
}

void TQvImage::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t, int32_t)
{
    if (!Visible)
        return;
    AutoSize = false;
    Stretch = true;
    const bool fp = mode != kModusDrucker;
    QRect ziel;
    // On the screen the drawing starts at the element's own corner; in the other modes the target
    // has to include its position in the container.
    if (mode == kModusBildschirm) {
        ziel = QRect(0, 0, Width(), Height());
    } else {
        ziel =
            QRect(Konvmm2Pix(GetLinks(), true, fp, false), Konvmm2Pix(GetOben(), false, fp, false),
                  Konvmm2Pix(GetRechts() - GetLinks(), true, fp, true),
                  Konvmm2Pix(GetUnten() - GetOben(), false, fp, true));
    }
    zeichne(canvas.painter(), ziel, mode);
    // Drawn after the picture so that the marks are not covered by it.
    ZeichneMarken(canvas, mode);
}

void TQvImage::Druck(QPainter &p)
{
    if (!Visible || istHGBild || !Owner())
        return;
    // The nichtdrucken flag is heeded only when the owner is a preview.
    if (Owner()->IstVorschau() && nichtdrucken)
        return;
    const MalerZustand gemerkt(p);
    TQvCanvas c(p);
    DoPaint(c, kModusDrucker, 0, 0);
}

void TQvImage::Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    // The order of these fields is the file format and Load must read them in the same sequence.
    // Load begins after the type character. The edges come from the getters, so a turned picture
    // stores its extent here and its corners further down.
    SaveChar(kTypBild, LBB, AktIndex, Zaehlen);
    SaveDouble(GetLinks().mm(), LBB, AktIndex, Zaehlen);
    SaveDouble(GetOben().mm(), LBB, AktIndex, Zaehlen);
    SaveDouble(GetRechts().mm(), LBB, AktIndex, Zaehlen);
    SaveDouble(GetUnten().mm(), LBB, AktIndex, Zaehlen);
    saveBildname(Bildname, LBB, AktIndex, Zaehlen);
    SaveBedingungen(LBB, AktIndex, Zaehlen);
    SaveDouble(FWinkel, LBB, AktIndex, Zaehlen);
    SaveBool(gedreht, LBB, AktIndex, Zaehlen);
    SaveBool(geaendert, LBB, AktIndex, Zaehlen);
    for (const Length *v : Koordinaten())
        SaveLaenge(*v, LBB, AktIndex, Zaehlen);
    SaveBool(Transparent, LBB, AktIndex, Zaehlen);
    SaveInteger(Vorgaenger, LBB, AktIndex, Zaehlen);
    SaveBool(istHGBild, LBB, AktIndex, Zaehlen);
    SaveInteger(lblDSNummer, LBB, AktIndex, Zaehlen);
}

bool TQvImage::Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                    TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    // For callers that do not need to know whether the file name was replaced.
    bool geaendertName = false;
    return Load(LBB, AktIndex, MaxIndex, geaendertName, dbLabel, dbQSO);
}

bool TQvImage::Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                    bool &bildgeaendert, TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    double d = 0;
    for (auto setze :
         {&TQvImage::SetLinks, &TQvImage::SetOben, &TQvImage::SetRechts, &TQvImage::SetUnten}) {
        // A record that ends early returns false with the values read so far already set, so the
        // element must then be discarded.
        if (!LoadDouble(d, LBB, AktIndex, MaxIndex))
            return false;
        (this->*setze)(Length::fromMm(d));
    }
    if (!LoadString(Bildname, LBB, AktIndex, MaxIndex))
        return false;
    // A stored path that still exists is used as it is. Otherwise a replacement found by the
    // search or chosen by the user goes into Bildname, and bildgeaendert tells the caller that the
    // design now differs from its file.
    if (!existiert(Bildname)) {
        const QString pfad = SucheBilddatei(Bildname);
        auto &z = BildSuchZustand();
        if (!pfad.isEmpty()) {
            Bildname = pfad;
            bildgeaendert = true;
        } else if (z.Fragen && BildFrage()) {
            if (BildFrage()(QStringLiteral("Bilddatei nicht gefunden. Suchen?\n") + Bildname)) {
                const QString gewaehlt = BildDateiWahl() ? BildDateiWahl()() : QString();
                if (!gewaehlt.isEmpty()) {
                    Bildname = gewaehlt;
                    // The folder of the chosen file is remembered, so other missing pictures from
                    // the same place are found without another question.
                    z.Bildordner = qdbase::mitTrenner(QFileInfo(gewaehlt).absolutePath());
                    bildgeaendert = true;
                }
            } else if (!BildFrage()(QStringLiteral("Bei nächsten Bildern fragen?"))) {
                // Reached only after two refusals, one for this picture and one for asking again;
                // from then on missing pictures pass without a question.
                z.Fragen = false;
            }
        }
    }
    int32_t version = 0;
    if (!LadeBedingungen(LBB, AktIndex, MaxIndex, version))
        return false;
    // Each later field is read only if the record's version has it. A version 14 record supplies
    // the angle, the corners and the transparency, while the predecessor, background flag and last
    // number keep their initial values.
    if (version > 11 && !LoadDouble(FWinkel, LBB, AktIndex, MaxIndex))
        return false;
    if (version > 12 &&
        (!LoadBool(gedreht, LBB, AktIndex, MaxIndex) ||
         !LoadBool(geaendert, LBB, AktIndex, MaxIndex) || !LadeEckpunkte(LBB, AktIndex, MaxIndex)))
        return false;
    if (version > 13 && !LoadBool(Transparent, LBB, AktIndex, MaxIndex))
        return false;
    if (version > 14 && !LoadInteger(Vorgaenger, LBB, AktIndex, MaxIndex))
        return false;
    if (version > 15 && !LoadBool(istHGBild, LBB, AktIndex, MaxIndex))
        return false;
    if (version > 16 && !LoadInteger(lblDSNummer, LBB, AktIndex, MaxIndex))
        return false;
    // The pixel bounds were last set before the corners had been read, so they are worked out
    // again from the corners.
    if (gedreht) {
        horizBounds();
        vertBounds();
    }
    if (Owner() && Owner()->IstVorschau())
        NurNichtwenn(dbLabel, dbQSO);
    return true;
}

namespace {

// Only a regular file is read: a pipe or device at the name would hold the program.
QImage dekodiere(const QString &pfad)
{
    QFile f;
    // A file that cannot be opened and one that cannot be decoded both end as a null image, which
    // zeichne accepts.
    if (qdbase::oeffneNurDatei(pfad, f) != qdbase::Lesen::Ok)
        return QImage();
    QImageReader r(&f, QFileInfo(pfad).suffix().toLower().toLatin1());
    // Applies the orientation stored in a photo, so that it appears upright.
    r.setAutoTransform(true);
    return r.read();
}

} // namespace

std::unique_ptr<TQvImage> TQvImage::LadeAusEntwurf(TQvContainer *AOwner, const TLabelBlock &LBB,
                                                   int32_t &AktIndex, int32_t MaxIndex,
                                                   bool &bildgeaendert, TdbProjectBase *dbLabel,
                                                   TdbQSO *dbQSO)
{
    auto b = std::make_unique<TQvImage>(AOwner);
    // The constructor leaves this flag cleared, so it is set again to cover both the reading and
    // the decoding.
    b->beimladen = true;
    if (!b->Load(LBB, AktIndex, MaxIndex, bildgeaendert, dbLabel, dbQSO))
        return nullptr;
    // Only after Load, since the search there may still replace the file name.
    b->LadeBild();
    b->beimladen = false;
    return b;
}

void TQvImage::LadeBild()
{
    // Everything derived from the previous file is dropped first, so an early return below leaves
    // no old picture behind.
    Bild = QImage();
    OrigBitmap = QImage();
    GedrehtesSchirmbild = QImage();
    letztwinkel = 0;
    NurRahmen = false;
    // For a missing file the substitute is shown, but Bildname keeps the stored path, so saving
    // the design does not lose it.
    AngezeigteDatei = existiert(Bildname) ? Bildname : QString::fromLatin1(kErsatzBild);
    if (!existiert(AngezeigteDatei)) {
        AngezeigteDatei.clear();
        return;
    }
    if (IstNurRahmenFormat(AngezeigteDatei)) {
        // Bild stays null on purpose: the flag makes zeichne draw the frame instead.
        NurRahmen = true;
        return;
    }
    auto *zelle = dynamic_cast<TQvDEtik *>(Owner());
    if (zelle && zelle->Box()) {
        // Label cells get their pictures through the box's cache, so cells that show the same file
        // can share one decoded image. Copying the QImage shares its pixels until one side writes
        // to them.
        const QImage *b = zelle->Box()->CacheBild(
            qdplatform::unicodeToAnsi(AngezeigteDatei),
            [](const QByteArray &n) { return dekodiere(qdplatform::ansiToUnicode(n)); });
        // A full cache: the picture is loaded on its own.
        Bild = b ? *b : dekodiere(AngezeigteDatei);
        return;
    }
    Bild = dekodiere(AngezeigteDatei);
}

void TQvImage::_InitEcken()
{
    // A locked picture, or one that is not on a sheet, gets no grips and so cannot be resized or
    // moved by them.
    if (!AufBlatt() || gesperrt)
        return;
    for (int32_t t = 1; t <= 8; ++t)
        Ecken.push_back(std::make_unique<TQvEcke>(this, t));
    Ecken.push_back(std::make_unique<TQvKreuz>(this));
    // The grips are placed from the current geometry before they are enabled.
    UpdateEcken();
    _EnableEcken(true);
}

} // namespace qdlabel
