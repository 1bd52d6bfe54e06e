#include "label/formats/LabelEtikettenEingFkt.h"

#include "base/Dienst.h"
#include "base/Sprache.h"
#include "base/oStrings.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "platform/codepage.h"
#include "projects/dbProjectTabelle.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

TLabelEtikettenEingFkt *oLabelEtikettenEingFkt = nullptr;

namespace {

struct BlattFormat
{
    const char *text;
    double breite, hoehe;
    bool sprachtext;
};

// Sheet formats 0 to 8 in the order of their index.
constexpr BlattFormat kFesteFormate[] = {
    {"USLetter (8,5 x 11 in)", 21.59, 27.94, false},
    {"USLetter Querformat (11 x 8,5 in)", 27.94, 21.59, true},
    {"A4 (210 x 297 mm)", 21, 29.7, false},
    {"A4 Querformat (297 x 210 mm)", 29.7, 21, true},
    {"A5 (148 x 210 mm)", 14.8, 21, false},
    {"A5 Querformat (210 x 148 mm)", 21, 14.8, true},
    {"B5 (182 x 257 mm)", 18.2, 25.7, false},
    {"B5 Querformat (257 x 182 mm)", 25.7, 18.2, true},
    {"Mini (4,25 x 5 in)", 10.795, 12.7, false},
};

// The catalogue file the label-stock screen imports from the working folder.
const QString kKatalogDatei = QStringLiteral("Etiketten_neu.csv");
// Fields a catalogue line has in all; the first eleven must be there.
constexpr int kKatalogFelder = 15;
constexpr int kKatalogPflichtFelder = 11;
constexpr int kMaxFeldLaenge = 255;

// Splits a catalogue line into its fields; missing trailing fields are empty.
QStringList katalogFelder(const QString &zeile, int &vorhanden)
{
    QStringList f = zeile.split(QLatin1Char(';'));
    vorhanden = int(f.size());
    for (QString &s : f)
        s.truncate(kMaxFeldLaenge);
    while (f.size() < kKatalogFelder)
        f << QString();
    return f;
}

} // namespace

bool FesteBlattGroesse(int index, double &breite, double &hoehe)
{
    if (index < 0 || index >= int(std::size(kFesteFormate)))
        return false;
    breite = kFesteFormate[index].breite;
    hoehe = kFesteFormate[index].hoehe;
    return true;
}

namespace qdlabel {

void startLabelEtikettenEingFkt()
{
    qdbase::starteDienst(oLabelEtikettenEingFkt);
}

void stopLabelEtikettenEingFkt()
{
    qdbase::stoppeDienst(oLabelEtikettenEingFkt);
}

QStringList katalogZeilen(const QByteArray &inhalt)
{
    QString text;
    if (const auto kodierung = QStringConverter::encodingForData(inhalt)) {
        QStringDecoder d(*kodierung, QStringDecoder::Flag::Stateless);
        text = d(inhalt);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    } else {
        text = qdplatform::ansiToUnicode(inhalt);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList z = text.split(QLatin1Char('\n'));
    if (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    return z;
}

} // namespace qdlabel

// ---------------------------------------------------------------- sheet formats

void TLabelEtikettenEingFkt::ErstelleListeBlattformat(QStringList &liste, bool istCD) const
{
    for (const BlattFormat &f : kFesteFormate) {
        const QString t = QString::fromUtf8(f.text);
        liste << (f.sprachtext ? Sprachtext(t) : t);
    }
    liste << Sprachtext(QStringLiteral("endlos"));
    if (istCD) {
        liste.clear();
        liste << QStringLiteral("Standard-CD") << QStringLiteral("Mini-CD")
              << QStringLiteral("rechteckige Karten-CD") << QStringLiteral("halbrunde Karten-CD");
        return;
    }
    liste << Sprachtext(QStringLiteral("Etikettendrucker"));
}

void TLabelEtikettenEingFkt::BerechneBlattBreiteHoehe(TLabelEtikettenMasseRec &R, double &breite,
                                                      double &hoehe) const
{
    const int i = R.eFormatBlatt_itemindex;
    if (FesteBlattGroesse(i, breite, hoehe))
        return;
    if (i == kBlattEndlos) {
        if (R.eAnzZeile_b == 0)
            R.eAnzZeile_b = 1;
        breite = R.eAnzZeile_b == 1 ? R.eBreite_d + 2 * R.eLinkerRand_d
                                    : R.eAnzZeile_b * R.eHorizAbstand_d + 2 * R.eLinkerRand_d;
        hoehe = kEndlosBlattHoehe;
    } else if (i == kBlattEtikettendrucker) {
        breite = R.eBreite_d;
        hoehe = R.eHoeheADM_d;
    }
}

void TLabelEtikettenEingFkt::CheckUndKorrektur(TLabelEtikettenMasseRec &R, bool senderIstHoehe,
                                               bool istcd) const
{
    if (istcd) {
        if (R.eIDM_d > R.eBreite_d)
            R.eIDM_d = R.eBreite_d / 2;
        if (R.eIDM_d > R.eHoeheADM_d)
            R.eIDM_d = R.eHoeheADM_d / 2;
        const int i = R.eFormatBlatt_itemindex;
        if ((i == 3 && R.eHoeheADM_d > R.eBreite_d) ||
            ((i == 0 || i == 1) && R.eHoeheADM_d != R.eBreite_d)) {
            if (senderIstHoehe)
                R.eBreite_d = R.eHoeheADM_d;
            else
                R.eHoeheADM_d = R.eBreite_d;
        }
    }
    if (R.eHoeheADM_d > R.eVertAbstand_d)
        R.eVertAbstand_d = R.eHoeheADM_d;
    if (R.eBreite_d > R.eHorizAbstand_d)
        R.eHorizAbstand_d = R.eBreite_d;
    if (R.eAnzSpalte_b == 1)
        R.eVertAbstand_d = R.eHoeheADM_d;
    if (R.eAnzZeile_b == 1)
        R.eHorizAbstand_d = R.eBreite_d;
    if (R.eFormatBlatt_itemindex == kBlattEndlos && R.eAnzZeile_b == 0)
        R.eAnzZeile_b = 1;
}

// ---------------------------------------------------------------- catalogue import

TEtikettenImport TLabelEtikettenEingFkt::einlesenetiketten()
{
    const QString datei = QDir::current().filePath(kKatalogDatei);
    if (!QFile::exists(datei))
        return {};
    return einlesenetikettenDatei(datei);
}

TEtikettenImport TLabelEtikettenEingFkt::einlesenetikettenDatei(const QString &datei)
{
    TEtikettenImport r;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        if (f.exists())
            r.fehler << QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(datei);
        return r;
    }
    r.dateiGefunden = true;
    const QStringList zeilen = qdlabel::katalogZeilen(f.readAll());
    f.close();

    TdbEtikKarte t(eLabelEtiketten, eTreiberSQLite);
    // One transaction for the whole file.
    t.StartCache(true);
    int nr = 0;
    for (const QString &zeile : zeilen) {
        ++nr;
        int vorhanden = 0;
        const QStringList feld = katalogFelder(zeile, vorhanden);
        if (feld[0].isEmpty())
            continue;
        if (vorhanden < kKatalogPflichtFelder) {
            r.fehler << QStringLiteral("Zeile %1: nur %2 von mindestens %3 Feldern, "
                                       "die Zeile wurde nicht übernommen.")
                            .arg(nr)
                            .arg(vorhanden)
                            .arg(kKatalogPflichtFelder);
            continue;
        }
        double zahl[kKatalogFelder] = {};
        bool ok = true;
        for (int i = 2; i < kKatalogFelder && ok; ++i) {
            if (i == 4 || i == 5 || i == 10) {
                try {
                    zahl[i] = feld[i].isEmpty() ? 0 : uint8_t(oStrings().StrToInt(feld[i]));
                } catch (const EConvertError &) {
                    ok = false;
                }
            } else {
                try {
                    zahl[i] = oStrings().StrToFloat(feld[i]);
                } catch (const EConvertError &) {
                    ok = false;
                }
            }
            if (!ok)
                r.fehler << QStringLiteral("Zeile %1: Feld %2 („%3“) ist keine Zahl, "
                                           "die Zeile wurde nicht übernommen.")
                                .arg(nr)
                                .arg(i + 1)
                                .arg(feld[i]);
        }
        if (!ok)
            continue;

        const bool vorhandenImKatalog = t.FindeGruppeName(feld[0], feld[1]);
        if (!vorhandenImKatalog)
            t.Clear();
        t.SetGruppe(feld[0]);
        t.SetName(feld[1]);
        t.SetBreite(zahl[2]);
        t.SetHoehe(zahl[3]);
        t.SetAnzVert(uint8_t(zahl[4]));
        t.SetAnzHoriz(uint8_t(zahl[5]));
        t.SetlRand(zahl[6]);
        t.SetoRand(zahl[7]);
        t.SethAbstand(zahl[8]);
        t.SetvAbstand(zahl[9]);
        t.SetFormatBlatt(uint8_t(zahl[10]));
        t.SetBlattBreite(zahl[11]);
        t.SetBlattHoehe(zahl[12]);
        t.SetIDM(zahl[13]);
        t.SetADM(zahl[14]);
        if (vorhandenImKatalog ? t.Change() : t.Add()) {
            ++(vorhandenImKatalog ? r.geaendert : r.neu);
        } else {
            r.fehler << QStringLiteral("Zeile %1: %2 %3 konnte nicht gespeichert werden.")
                            .arg(nr)
                            .arg(feld[0], feld[1]);
        }
    }
    if (!t.EndCache(true)) {
        // The transaction was not stored: nothing of the file arrived.
        r.neu = 0;
        r.geaendert = 0;
        r.fehler << QStringLiteral("Die Etiketten der Datei %1 konnten nicht gespeichert werden.")
                        .arg(datei);
    }
    return r;
}

// ---------------------------------------------------------------- lists

void TLabelEtikettenEingFkt::ErstelleListeEtiketten(QStringList &liste, uint8_t AktSchluessel,
                                                    bool NurGruppen) const
{
    const QString eigene = Sprachtext(QStringLiteral("Eigene"));
    {
        TdbEtikKarte t(eLabelEtiketten, eTreiberSQLite);
        QString alt;
        bool erste = true;
        for (bool ok = t.Erste(AktSchluessel, eDBLimitAll); ok && !t.Gruppe().isEmpty();
             ok = t.Naechste(false, true)) {
            const QString g = t.Gruppe();
            if (erste || g != alt) {
                const QString s = oLabelFkt ? oLabelFkt->UebersetzeEtiketten(g) : g;
                liste << (NurGruppen ? s : QStringLiteral("G;") + s);
            }
            erste = false;
            alt = g;
            if (!NurGruppen)
                liste << QStringLiteral("N;") +
                             (oLabelFkt ? oLabelFkt->UebersetzeEtiketten(t.Name()) : t.Name());
        }
    }
    if (NurGruppen) {
        liste << eigene;
        return;
    }
    liste << QStringLiteral("G;") + eigene;
    TdbEtikKarte e(eLabelEtikettenEig, eTreiberSQLite);
    for (bool ok = e.Erste(AktSchluessel, eDBLimitAll); ok; ok = e.Naechste(false, true))
        liste << QStringLiteral("N;") + e.Name();
}

void TLabelEtikettenEingFkt::ErstelleListeKarten(QStringList &liste, bool NurGruppen) const
{
    const QString eigene = Sprachtext(QStringLiteral("Eigene"));
    {
        TdbEtikKarte t(eLabelKarten, eTreiberSQLite);
        QString alt;
        bool erste = true;
        for (bool ok = t.Erste(1, eDBLimitAll); ok && !t.Gruppe().isEmpty();
             ok = t.Naechste(false, true)) {
            const QString g = t.Gruppe();
            if (erste || g != alt) {
                const QString s = oLabelFkt ? oLabelFkt->UebersetzeKarten(g) : g;
                liste << (NurGruppen ? s : QStringLiteral("G;") + s);
            }
            erste = false;
            alt = g;
            if (!NurGruppen)
                liste << QStringLiteral("N;") +
                             (oLabelFkt ? oLabelFkt->UebersetzeKarten(t.Name()) : t.Name());
        }
    }
    if (NurGruppen) {
        liste << eigene;
        return;
    }
    liste << QStringLiteral("G;") + eigene;
    TdbEtikKarte e(eLabelKartenEig, eTreiberSQLite);
    for (bool ok = e.Erste(1, eDBLimitAll); ok; ok = e.Naechste(false, true))
        liste << QStringLiteral("N;") + e.Name();
}

void TLabelEtikettenEingFkt::ErstelleListeVorlagen(QStringList &liste, bool NurGruppen) const
{
    TdbProject t(eProjectLabelVorlage, 0, eDBFlushNein, eTreiberSQLite);
    QString alt;
    bool erste = true;
    for (bool ok = t.Erste(1, eDBLimitAll); ok && !t.Gruppe().isEmpty();
         ok = t.Naechste(false, true)) {
        if (t.lfdNummer() != 0)
            continue;
        const QString g = t.Gruppe();
        if (erste || g != alt) {
            const QString s = oLabelFkt ? oLabelFkt->UebersetzeVorlagen(g) : g;
            liste << (NurGruppen ? s : QStringLiteral("G;") + s);
        }
        erste = false;
        alt = g;
        if (NurGruppen)
            continue;
        const QString name = oLabelFkt ? oLabelFkt->UebersetzeVorlagen(t.Name()) : t.Name();
        liste << QStringLiteral("N;") + oStrings().PadCut(name, 21, true) +
                     Sprachtext(QStringLiteral("BxH (mm):")) + QLatin1Char(' ') +
                     QString::number(t.vbreite(), 'f', 1).rightJustified(5, QLatin1Char(' ')) +
                     QStringLiteral(" x ") + QString::number(t.vhoehe(), 'f', 1);
    }
}
