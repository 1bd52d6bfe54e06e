/*
 * Turns the layout of a list into one text of tokens, each closed by a hyphen, and back, and keeps
 * that text in the registry. Three head tokens come first, then the widths of each key, closed by
 * a colon token. Key and column numbers are not written: a width belongs to its place in the text,
 * so writer and reader must count alike. Values must not be negative, as a minus sign would be
 * read as a separator.
 */
#include "browse/ListenLayout.h"

#include "base/ProtSS.h"
#include "base/oStrings.h"
#include "platform/registry.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

const QLatin1Char kTrenner('-');
const QLatin1String kKeyEnde(":");

// A token as a whole decimal number; a comma or anything else that is no number gives 0.
int32_t zahl(const QString &token)
{
    if (token.contains(QLatin1Char(',')))
        return 0;
    bool ok = false;
    const int32_t v = token.toInt(&ok);
    return ok ? v : 0;
}

int primaryScreenWidth()
{
    // Without a screen the width is 0, which layoutAusText takes as "no limit".
    if (auto *s = QGuiApplication::primaryScreen())
        return s->size().width();
    return 0;
}

QString kopf(const TRegArr &r)
{
    return QString::number(r.aktKey) + kTrenner + QString::number(r.aktAnsicht) + kTrenner +
           QString::number(r.KurzBreite) + kTrenner;
}

} // namespace

int32_t TRegArr::breite(int key, int spalte) const
{
    if (key < 1 || key > RegArrKeys || spalte < 0 || spalte > RegArrSpalten)
        return 0;
    return Spalten[size_t(key)][size_t(spalte)];
}

QString listenWertName(int BrowID)
{
    return QStringLiteral("Liste") + QString::number(BrowID);
}

QString layoutText(const TRegArr &r)
{
    QString s = kopf(r);
    for (int k = 1; k <= RegArrTextKeys; ++k) {
        const auto &w = r.Spalten[size_t(k)];
        int letzte = RegArrSpalten;
        // Trailing zeros are dropped, inner ones stay because they hold the column's place: widths
        // 80, 0, 120 and then zeros give "80-0-120-:-". A key without widths ends with letzte = -1
        // and gives just ":-", so the keys after it keep their number.
        while (letzte >= 0 && w[size_t(letzte)] == 0)
            --letzte;
        for (int c = 0; c <= letzte; ++c)
            s += QString::number(w[size_t(c)]) + kTrenner;
        s += kKeyEnde + kTrenner;
    }
    return s;
}

QString layoutTextMitAltenSpalten(const TRegArr &r, const QString &alterWert)
{
    QString rest = alterWert;
    // Cuts the three old head tokens: "3-1-200-80-90-:-" leaves "80-90-:-" to follow the new head.
    for (int n = 0; n < 3; ++n) {
        const int p = int(rest.indexOf(kTrenner));
        if (p > 0)
            rest = rest.mid(p + 1);
    }
    return kopf(r) + rest;
}

void layoutAusText(const QString &text, int bildschirmBreite, TRegArr &r)
{
    r.leeren();
    const int32_t halb = bildschirmBreite / 2;
    QString rest = text;
    int n = 0;
    int k = 1;
    int c = 0;
    // Each round takes one token off the front and n counts them all; text after the last hyphen
    // is ignored.
    for (int p = int(rest.indexOf(kTrenner)); p >= 0; p = int(rest.indexOf(kTrenner)), ++n) {
        const QString token = rest.left(p);
        rest = rest.mid(p + 1);
        if (n == 0) {
            r.aktKey = uint8_t(zahl(token));
        } else if (n == 1) {
            r.aktAnsicht = uint8_t(zahl(token));
        } else if (n == 2) {
            r.KurzBreite = zahl(token);
        } else if (token == kKeyEnde) {
            ++k;
            c = 0;
        } else if (!token.isEmpty()) {
            // Widths beyond column 50 or key 60 are counted but not stored, so an overlong text
            // cannot write outside the array.
            if (k <= RegArrKeys && c <= RegArrSpalten) {
                int32_t w = zahl(token);
                // On a screen 1920 wide a stored width of 1200 becomes 960.
                if (bildschirmBreite > 0 && w > halb)
                    w = halb;
                r.Spalten[size_t(k)][size_t(c)] = w;
            }
            ++c;
        }
    }
}

void merkeSpaltenbreiten(TRegArr &r, int keyNr, const QVector<int> &pixelBreiten, double scale)
{
    if (keyNr < 1 || keyNr > RegArrKeys || scale <= 0)
        return;
    // Dividing by the scale makes the width independent of it: 150 pixels at 1.25 are kept as 120.
    // Columns without an entry in pixelBreiten keep their earlier width.
    for (int c = 0; c < pixelBreiten.size() && c < RegArrSpeicherSpalten; ++c)
        r.Spalten[size_t(keyNr)][size_t(c)] = int32_t(std::nearbyint(pixelBreiten[c] / scale));
}

bool speicher_in_registry(int BrowID, const TRegArr &r, bool freeohnespalten, double scale)
{
    if (BrowID == 0)
        return false;
    const QString name = listenWertName(BrowID);
    const QString key = qdplatform::Registry::QardistoKey;
    QString wert;
    if (freeohnespalten) {
        QString alt;
        oStrings().LeseRegistryString(key, name, alt);
        wert = layoutTextMitAltenSpalten(r, alt);
    } else {
        wert = layoutText(r);
    }
    const bool ok = oStrings().SchreibeRegistryString(key, name, wert, 0);
    Protokoll(QStringLiteral("InReg Liste") + QString::number(BrowID) + QStringLiteral(":FS(") +
              QString::number(scale) + QStringLiteral(")") + wert);
    return ok;
}

bool lese_aus_registry(int BrowID, TRegArr &r, int bildschirmBreite)
{
    r.leeren();
    if (BrowID == 0)
        return false;
    QString wert;
    if (!oStrings().LeseRegistryString(qdplatform::Registry::QardistoKey, listenWertName(BrowID),
                                       wert))
        return false;
    Protokoll(QStringLiteral("AusReg Liste") + QString::number(BrowID) + QStringLiteral(":") +
              wert);
    layoutAusText(wert, bildschirmBreite > 0 ? bildschirmBreite : primaryScreenWidth(), r);
    return true;
}
