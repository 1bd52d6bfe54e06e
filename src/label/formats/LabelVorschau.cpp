/*
 * Converts label sizes in centimetres into pixel rectangles and draws the media with them.
 * ResizeUndZeichne_LabelvorschaupanelUndUntergrund sizes the panel of a single design, while
 * BlattImUntergrund places a whole sheet in its underlay.
 * ZeichneEtikettenblattOderEMailAufPaintbox then draws the sheet, taking the cells from
 * Etikettenpositionen and the picture for each cell from a callback such as the one DruckVorschau
 * returns. Scales named s or g are pixels per centimetre.
 */
#include "label/formats/LabelVorschau.h"

#include "label/druck/Length.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelPanel.h"
#include "label/formats/LabelEtikettenEingFkt.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"

#include <QPainter>
#include <algorithm>
#include <memory>

namespace qdlabel {

namespace {

int32_t rnd(double v)
{
    return roundHalfEven(v);
}

// Share of the underlay a fold line takes on each side of the middle.
constexpr double kFalzAnteil = 1.0 / 200.0;
// The preview never shows a label above its real size: at most a centimetre's inches of a pixel
// per centimetre and screen pixel per inch.
constexpr double kHoechstensEchteGroesse = Length::fromCm(1).inches();

} // namespace

bool ResizeUndZeichne_LabelvorschaupanelUndUntergrund(
    TdbProject *dbLabel, const QString &aktetikette, const QString &aktkarte, uint8_t aktemail,
    double _Hoehe, double _Breite, int32_t maxbreite, int32_t maxhoehe, int32_t ppi,
    QSize untergrund, TVorschauGroesse &g)
{
    double h = 0, w = 0;
    uint8_t email = aktemail;
    TEtikKarteInfo info{};
    // _Hoehe and _Breite count only when nothing names a label. If a label is named but its size
    // is not found, h and w stay 0 and the call fails instead of falling back to them.
    const bool nichts = !dbLabel && aktetikette.isEmpty() && aktkarte.isEmpty() && aktemail == 0;
    if (!nichts && oLabelFkt &&
        oLabelFkt->GetEtikKarteInfo(dbLabel, info, aktetikette, aktkarte, aktemail) ==
            kEtikKarteGefunden) {
        h = info.Hoehe;
        w = info.Breite;
        // A row's e-mail kind applies only if the row names neither a stock nor a card.
        if (dbLabel)
            email = dbLabel->_Etikette().isEmpty() && dbLabel->_Karte().isEmpty()
                        ? dbLabel->EMailTyp()
                        : 0;
        else if (!aktetikette.isEmpty() || !aktkarte.isEmpty())
            email = 0;
    } else if (nichts && _Hoehe > 0) {
        h = _Hoehe;
        w = _Breite;
    }
    if (h <= 0 || w <= 0)
        return false;
    TVorschauGroesse r;
    r.untergrund = untergrund;
    if (maxbreite > 0 && ppi > 0) {
        // z is a share of h * ppi and w * ppi, capped at 1/2.54, which is real size. For a label
        // 14 cm wide and 9 cm high at 96 ppi within 600 x 400, the height allows 0.463 and the
        // width 0.446, so the cap of 0.394 wins and the underlay becomes 529 x 340.
        double z = std::min(double(maxhoehe) / (h * ppi), kHoechstensEchteGroesse);
        // The width needs no test otherwise: its ratio would be at least 1 and so above the cap.
        if (w * ppi > maxbreite)
            z = std::min(z, double(maxbreite) / (w * ppi));
        r.untergrund = QSize(rnd(z * w * ppi), rnd(z * h * ppi));
    }
    // The smaller ratio keeps the proportions and fits both directions; the panel is then centred
    // in what remains.
    const double s = std::min(r.untergrund.height() / h, r.untergrund.width() / w);
    const int32_t pw = rnd(s * w), ph = rnd(s * h);
    r.panel = QRect(r.untergrund.width() / 2 - pw / 2, r.untergrund.height() / 2 - ph / 2, pw, ph);
    // From pixels per centimetre to pixels per millimetre.
    r.dpix = s / 10;
    r.breite = w;
    r.hoehe = h;
    if (email == kEMailZweiBilder)
        r.falz = QRect(rnd(pw / 2.0 - pw * kFalzAnteil), 0, rnd(pw * 2 * kFalzAnteil), ph);
    // g is written only here, so the failing return above leaves it as it was.
    g = r;
    return true;
}

std::vector<QRect> Etikettenpositionen(const TEtikKarteInfo &i, int32_t w)
{
    std::vector<QRect> v;
    if (i.BlattBreite <= 0)
        return v;
    const double s = w / i.BlattBreite;
    for (int32_t c = 1; c <= i.AnzSpalten; ++c)
        for (int32_t r = 1; r <= i.AnzZeilen; ++r) {
            // HAbstand and VAbstand run from the start of one label to the start of the next, not
            // across the gap between them.
            const double x = i.lRand + (c - 1) * i.HAbstand;
            const double y = i.oRand + (r - 1) * i.VAbstand;
            // Both edges are rounded from centimetres and then subtracted, so rounding errors do
            // not add up across the sheet. At 10 pixels per centimetre, adjoining labels 7.04 cm
            // wide from 0 have edges at 0, 70 and 141, hence widths of 70 and 71.
            const int32_t x1 = rnd(s * x), y1 = rnd(s * y);
            const int32_t x2 = rnd(s * (x + i.Breite)), y2 = rnd(s * (y + i.Hoehe));
            v.emplace_back(x1, y1, x2 - x1, y2 - y1);
        }
    return v;
}

bool BlattImUntergrund(const TEtikKarteInfo &info, QSize untergrund, bool mitRand,
                       TBlattImUntergrund &r)
{
    if (info.BlattBreite <= 0 || info.BlattHoehe <= 0 || untergrund.isEmpty())
        return false;
    // The factor 90 / 100 leaves a tenth free. For a 21 x 29.7 cm sheet in a 500 x 600 underlay
    // the height decides with 18.18 against 21.43, which gives a box of 382 x 540.
    const double g = std::min(untergrund.height() * 90.0 / (info.BlattHoehe * 100),
                              untergrund.width() * 90.0 / (info.BlattBreite * 100));
    const int32_t bw = rnd(g * info.BlattBreite), bh = rnd(g * info.BlattHoehe);
    const int32_t rand = mitRand ? 1 : 0;
    const int32_t pw = bw + 2 * rand, ph = bh + 2 * rand;
    r.panel = QRect(untergrund.width() / 2 - pw / 2, rnd(0.05 * untergrund.height()), pw, ph);
    // Relative to the panel; the offset of rand leaves room for the one-pixel border.
    r.box = QRect(rand, rand, bw, bh);
    return true;
}

bool ZeichneEtikettenblattOderEMailAufPaintbox(QPainter &p, QSize box, const QString &aktetikette,
                                               uint8_t EMailTyp, const TBlattZeichnung &z)
{
    TEtikKarteInfo info{};
    if (!oLabelFkt ||
        oLabelFkt->GetEtikKarteInfo(nullptr, info, aktetikette, QString(), EMailTyp) !=
            kEtikKarteGefunden ||
        info.Hoehe == 0 || info.Breite == 0 || info.BlattBreite == 0)
        return false;
    // The scale follows the width alone; the height of the box only limits how far down the
    // sprocket holes run.
    const int32_t W = box.width();
    const double s = W / info.BlattBreite;
    const QColor grau(128, 128, 128);
    const QColor flaeche = z.nacht ? QColor(221, 221, 221) : QColor(255, 255, 255);
    p.save();
    p.setPen(QPen(grau, 1));
    p.setBrush(flaeche);
    const int32_t w = rnd(s * info.Breite), h = rnd(s * info.Hoehe);
    // Rectangles as the outline of (x1, y1) to (x2, y2) with the far edges outside.
    auto rechteck = [&p](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        // With a one-pixel pen drawRect covers one pixel more than the width it is given: from 0
        // to 100 it gets 99 and paints columns 0 to 99.
        p.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    };
    // A stock name takes precedence: EMailTyp selects a drawing only when aktetikette is empty.
    const bool stock = !aktetikette.isEmpty();
    if (!stock && EMailTyp == kEMailNurText) {
        rechteck(0, 0, w, h);
        QFont f = p.font();
        f.setPixelSize(z.schriftPixel);
        p.setFont(f);
        const QString t = QStringLiteral("nur Text");
        const QFontMetrics fm(f);
        p.setPen(Qt::black);
        // drawText expects the baseline, so the ascent is added to the top of the centred text.
        p.drawText((w - fm.horizontalAdvance(t)) / 2, (h - fm.height()) / 2 + fm.ascent(), t);
    } else if (!stock && EMailTyp == kEMailRueckseite) {
        rechteck(0, 0, w, h);
    } else if (!stock && EMailTyp == kEMailZweiBilder) {
        // Two halves with a gap for the fold: at w = 200 they cover columns 0 to 98 and 101 to
        // 199.
        rechteck(0, 0, w / 2 - 1, h);
        rechteck(w / 2 + 1, 0, w, h);
    } else {
        const auto pos = Etikettenpositionen(info, W);
        const int32_t proSeite = info.AnzSpalten * info.AnzZeilen;
        for (size_t k = 0; k < pos.size(); ++k) {
            const QRect &r = pos[k];
            p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1), 1.5, 1.5);
            if (!z.vorschau)
                continue;
            // Positions run column by column; the print list runs row by row.
            const int32_t c = int32_t(k) / info.AnzZeilen, zeile = int32_t(k) % info.AnzZeilen;
            const int32_t n = z.seite * proSeite + zeile * info.AnzSpalten + c;
            const QImage b = z.vorschau(n, QSize(w, h));
            if (!b.isNull())
                p.drawImage(r.left() + 1, r.top() + 1, b);
        }
    }
    if (info.FormatBlatt == kBlattEndlos) {
        // Continuous paper gets holes along both sides, filled with the underlay's colour so that
        // it seems to show through.
        p.setBrush(z.untergrund);
        p.setPen(QPen(grau, 1));
        const int32_t d = rnd(0.4 * s), e = rnd(0.5 * s), schritt = rnd(1.25 * s);
        // At a very small scale the step rounds to 0; the test on schritt then skips the loop,
        // which would otherwise never end.
        for (int32_t y = rnd(0.85 * s); schritt > 0 && y <= box.height(); y += schritt) {
            p.drawEllipse(e, y, d - 1, d - 1);
            p.drawEllipse(W - e - d, y, d - 1, d - 1);
        }
    }
    p.restore();
    return true;
}

std::function<QImage(int32_t, QSize)> DruckVorschau(TdbProject &dbLabel,
                                                    const QStringList &qsoliste, int32_t ppi)
{
    // The returned function shares ownership of the QSO table and the panel, so its copies use the
    // same objects. dbLabel is held only as a pointer and must outlive the function.
    auto qso = std::make_shared<TdbQSO>(&dbLabel, eLbQSO, eDBFlushNein, eTreiberSQLite, false);
    auto panel = std::make_shared<TQvLabelPanel>(TQvContainerArt::VorschauPanel);
    TdbProject *label = &dbLabel;
    return [qso, panel, label, qsoliste, ppi](int32_t n, QSize groesse) {
        // Lines past the end of the list give no picture, as on a last page that is only partly
        // filled.
        if (n < 0 || n >= qsoliste.size())
            return QImage();
        const QString &zeile = qsoliste.at(n);
        const qsizetype a = zeile.indexOf(QLatin1Char('['));
        if (a < 0 || zeile.size() - a < 2)
            return QImage();
        // Takes what follows the first "[" and drops the last character: "abc [17]" gives "17".
        // The text before the key must therefore contain no "[", and nothing may follow the "]".
        const QString key = zeile.mid(a + 1).chopped(1);
        if (!qso->FindWithHauptKeyStr(key))
            return QImage();
        QImage bild;
        QRect ort;
        if (!LabelBlattFkt().DrawLabel(*panel, groesse, bild, ort, QRect(), qso.get(), *label, ppi))
            return QImage();
        return bild;
    };
}

} // namespace qdlabel
