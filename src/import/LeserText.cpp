#include "base/FileSS.h"
#include "base/qvstring.h"
#include "import/LogEinlesenFkt.h"
#include "import/LogLeser.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

constexpr uint8_t kTextTypTrenn = 2;
constexpr int kTextSchritt = 1000;

// Runs of separators outside qualified text become one separator.
QString verdichteTrenner(const QString &zeile, QChar trenn, QChar qualifier)
{
    QString r;
    r.reserve(zeile.size());
    bool inText = false;
    for (QChar c : zeile) {
        if (!qualifier.isNull() && c == qualifier)
            inText = !inText;
        else if (!inText && c == trenn && !r.isEmpty() && r.back() == trenn)
            continue;
        r += c;
    }
    return r;
}

} // namespace

QStringList qdimport::textFelder(const QString &zeile, QChar trenn, QChar qualifier, bool zusammen)
{
    return qdqso::teileZeile(zusammen ? verdichteTrenner(zeile, trenn, qualifier) : zeile, trenn,
                             qualifier);
}

QByteArray qdimport::textSatz(const QString &zeile, char trenn, char qualifier, bool zusammen,
                              uint8_t *breiten)
{
    QString z = zeile;
    if (trenn != 0) {
        const QChar t{uint8_t(trenn)}, q{uint8_t(qualifier)};
        if (zusammen)
            z = verdichteTrenner(z, t, q);
        if (breiten) {
            const QStringList felder = textFelder(z, t, q, false);
            const int n = std::min<int>(int(felder.size()), kSpaltenMax);
            for (int k = 0; k < n; ++k)
                breiten[k] =
                    uint8_t(std::max<int>(breiten[k], std::min<int>(int(felder[k].size()), 255)));
        }
    }
    const QByteArray b = qvStringToShort(z).left(255);
    QByteArray satz;
    satz.reserve(b.size() + 1);
    satz.append(char(uint8_t(b.size())));
    satz.append(b);
    return satz;
}

bool qdimport::Einlesen_Logbuch_Text(TLogEinlesenFkt &run)
{
    TdbProject *label = run.dbProjectFest;
    uint8_t breiten[kSpaltenMax] = {};
    TEinlesenKlammer klammer(label);
    TLLogbuch LL;
    label->getLL_(LL);
    klammer.log().LeereTabelle(false);
    if (!run.itext)
        return false;
    klammer.OhneIndexe();
    run.Fortschritt(eEinlesenLBFStart, 0, kTextSchritt, QStringLiteral("Einlesen Logbuch"));
    QCoreApplication::processEvents();

    const bool trennt = LL.DateiTyp == kTextTypTrenn;
    const bool messen = trennt && !run.updateDatei;
    TFileSS &f = *run.itext;
    f.reset();
    QString zeile;
    int32_t nr = 0;
    for (int32_t i = 1; i < LL.ErsteZeile && f.GetLn(zeile, -1, true); ++i)
        ++nr;
    int32_t gespeichert = 0;
    bool ok = true;
    const QChar qualifier{uint8_t(LL.TextZeichen)};
    while (!f.Ende() && f.GetLn(zeile, -1, true)) {
        ++nr;
        // an empty line does not end the log
        if (zeile.trimmed().isEmpty())
            continue;
        // a qualified value still open at the line's end ran past its record
        if (trennt && LL.TextZeichen != 0 && zeile.count(qualifier) % 2 != 0)
            run.beschaedigteZeilen.append(nr);
        const QByteArray satz = textSatz(zeile, trennt ? LL.Trennz : char(0), LL.TextZeichen,
                                         LL.TrennzZusammen != 0, messen ? breiten : nullptr);
        if (!klammer.Speichere(satz.constData(), int(satz.size()), int32_t(satz.size()),
                               eDBAddFast)) {
            ok = false;
            break;
        }
        ++gespeichert;
        run.Fortschritt(eEinlesenLBFProgress, (gespeichert + 1) % kTextSchritt, 0, QString());
        if (gespeichert % 100 == 0)
            QCoreApplication::processEvents();
    }
    ok = klammer.Ende() && ok;
    LL.LogbuchAnzahl = gespeichert;
    if (messen)
        for (int k = 0; k < kSpaltenMax; ++k)
            LL.DBBlock[k].anz = std::max(LL.DBBlock[k].anz, breiten[k]);
    label->setLL(LL);
    run.Fortschritt(eEinlesenLBFEnd, 0, 0, QString());
    return ok;
}
