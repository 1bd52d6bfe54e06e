// Default bodies of e-mail QSLs and the fields usable as their placeholders.
#include "base/Sprache.h"
#include "label/formats/LabelFkt.h"
#include "projects/dbProjectTabelle.h"

#include <algorithm>
#include <array>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// A placeholder of a mail text: <"name(column)">.
QString platzhalter(const QString &name, int globCNr)
{
    return QStringLiteral("<\"") + name + QLatin1Char('(') + QString::number(globCNr) +
           QStringLiteral(")\">");
}

// The closing hint on printing the attached pictures; none for a text-only mail.
QString anhangHinweis(uint8_t typ)
{
    if (typ == kEMailZweiBilder)
        return Sprachtext(QStringLiteral(
            "(Doppelklick auf die EMail-Anhänge zum Ausdrucken der Bilder im Format 9x14cm, "
            "entsprechend den Vorgaben des Druckerhandbuches.)"));
    if (typ == kEMailRueckseite)
        return Sprachtext(QStringLiteral(
            "(Doppelklick auf den EMail-Anhang zum Ausdrucken des Bildes im Format 9x14cm, "
            "entsprechend den Vorgaben des Druckerhandbuches.)"));
    return QString();
}

QString sprache(const char *s)
{
    return Sprachtext(QString::fromUtf8(s));
}

// The QSO lines of the default bodies.
struct QsoZeile
{
    const char *ueberschrift;
    const char *trenner;
    const char *feld;
    int spalte;
};
constexpr QsoZeile kQsoZeilen[] = {{"UTC", ": ", "UTC", 28},
                                   {"MHz", ":  ", "Freq1", 18},
                                   {"Band", ":  ", "Band", 17},
                                   {"RST", ": ", "RSTs", 30},
                                   {"Mode", ":  ", "Mode", 16}};

// The own station's lines (with their headings in the table body) and the closing hint.
QString eigeneStation(uint8_t typ, bool mitUeberschrift)
{
    static const struct
    {
        const char *ueberschrift, *feld;
        int spalte;
    } kZeilen[] = {{"Loc: ", "Eig.Loc", 42},
                   {"PWR: ", "Eig.PWR", 32},
                   {"Ant: ", "Eig.Ant", 33},
                   {"TRX: ", "Eig.TRX", 34}};
    QString t = kCRLF + QStringLiteral("Meine Station/My Station:") + kCRLF;
    for (const auto &z : kZeilen)
        t += (mitUeberschrift ? QString::fromLatin1(z.ueberschrift) : QString()) +
             platzhalter(sprache(z.feld), z.spalte) + kCRLF;
    return t + kCRLF + anhangHinweis(typ);
}

// Columns that cannot stand in a mail text.
constexpr std::array<int, 12> kOhneEMailPlatzhalter = {14, 15, 22, 23, 24, 25,
                                                       26, 46, 49, 50, 51, 52};

} // namespace

QString TLabelFkt::GetEMailTextEinfach(uint8_t Typ) const
{
    const QString datum = platzhalter(QStringLiteral("Datum"), 1);
    QString t;
    t += QStringLiteral("Vielen Dank für das QSO vom  ") + datum +
         QStringLiteral(". TNX for QSO  ") + datum + QLatin1Char('.') + kCRLF;
    t += kCRLF;
    // The heading in the user's language, the placeholder as it stands.
    for (const QsoZeile &z : kQsoZeilen)
        t += sprache(z.ueberschrift) + QLatin1String(z.trenner) +
             platzhalter(QString::fromUtf8(z.feld), z.spalte) + kCRLF;
    return t + eigeneStation(Typ, false);
}

QString TLabelFkt::GetEMailTextTabelle(uint8_t Typ) const
{
    QString t;
    t += QStringLiteral("Vielen Dank für die QSOs. TNX for QSO.") + kCRLF;
    t += kCRLF;
    t += sprache("<TABELLE_START>") + kCRLF;
    t += QStringLiteral("Date: ") + platzhalter(sprache("Datum"), 1) + kCRLF;
    // The English heading, the placeholder in the user's language.
    for (const QsoZeile &z : kQsoZeilen)
        t += QString::fromUtf8(z.ueberschrift) + QLatin1String(z.trenner) +
             platzhalter(sprache(z.feld), z.spalte) + kCRLF;
    t += sprache("<TABELLE_ENDE>") + kCRLF;
    return t + eigeneStation(Typ, true);
}

void TLabelFkt::ErstelleListeEMailPlatzhalter(QStringList &ts, TdbProject *dblabel) const
{
    for (int c = 1; c <= 52; ++c) {
        const bool ohne = std::find(kOhneEMailPlatzhalter.begin(), kOhneEMailPlatzhalter.end(),
                                    c) != kOhneEMailPlatzhalter.end();
        if (ohne || !dblabel)
            ts << QString();
        else
            // the name of the log's field that holds column c, as the mail's macro reads it
            ts << Sprachtext(dblabel->GlobCNr2Feldname(c, false, 0, false, true));
    }
}
