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

// Columns that cannot stand in a mail text.
constexpr std::array<int, 12> kOhneEMailPlatzhalter = {14, 15, 22, 23, 24, 25,
                                                       26, 46, 49, 50, 51, 52};

} // namespace

QString TLabelFkt::GetEMailTextEinfach(uint8_t Typ) const
{
    const auto H = [](const char *s) { return Sprachtext(QString::fromUtf8(s)); };
    const QString datum = platzhalter(QStringLiteral("Datum"), 1);
    QString t;
    t += QStringLiteral("Vielen Dank für das QSO vom  ") + datum +
         QStringLiteral(". TNX for QSO  ") + datum + QLatin1Char('.') + kCRLF;
    t += kCRLF;
    t += H("UTC") + QStringLiteral(": ") + platzhalter(QStringLiteral("UTC"), 28) + kCRLF;
    t += H("MHz") + QStringLiteral(":  ") + platzhalter(QStringLiteral("Freq1"), 18) + kCRLF;
    t += H("Band") + QStringLiteral(":  ") + platzhalter(QStringLiteral("Band"), 17) + kCRLF;
    t += H("RST") + QStringLiteral(": ") + platzhalter(QStringLiteral("RSTs"), 30) + kCRLF;
    t += H("Mode") + QStringLiteral(":  ") + platzhalter(QStringLiteral("Mode"), 16) + kCRLF;
    t += kCRLF;
    t += QStringLiteral("Meine Station/My Station:") + kCRLF;
    t += platzhalter(H("Eig.Loc"), 42) + kCRLF;
    t += platzhalter(H("Eig.PWR"), 32) + kCRLF;
    t += platzhalter(H("Eig.Ant"), 33) + kCRLF;
    t += platzhalter(H("Eig.TRX"), 34) + kCRLF;
    t += kCRLF;
    t += anhangHinweis(Typ);
    return t;
}

QString TLabelFkt::GetEMailTextTabelle(uint8_t Typ) const
{
    const auto H = [](const char *s) { return Sprachtext(QString::fromUtf8(s)); };
    QString t;
    t += QStringLiteral("Vielen Dank für die QSOs. TNX for QSO.") + kCRLF;
    t += kCRLF;
    t += H("<TABELLE_START>") + kCRLF;
    t += QStringLiteral("Date: ") + platzhalter(H("Datum"), 1) + kCRLF;
    t += QStringLiteral("UTC: ") + platzhalter(H("UTC"), 28) + kCRLF;
    t += QStringLiteral("MHz:  ") + platzhalter(H("Freq1"), 18) + kCRLF;
    t += QStringLiteral("Band:  ") + platzhalter(H("Band"), 17) + kCRLF;
    t += QStringLiteral("RST: ") + platzhalter(H("RSTs"), 30) + kCRLF;
    t += QStringLiteral("Mode:  ") + platzhalter(H("Mode"), 16) + kCRLF;
    t += H("<TABELLE_ENDE>") + kCRLF;
    t += kCRLF;
    t += QStringLiteral("Meine Station/My Station:") + kCRLF;
    t += QStringLiteral("Loc: ") + platzhalter(H("Eig.Loc"), 42) + kCRLF;
    t += QStringLiteral("PWR: ") + platzhalter(H("Eig.PWR"), 32) + kCRLF;
    t += QStringLiteral("Ant: ") + platzhalter(H("Eig.Ant"), 33) + kCRLF;
    t += QStringLiteral("TRX: ") + platzhalter(H("Eig.TRX"), 34) + kCRLF;
    t += kCRLF;
    t += anhangHinweis(Typ);
    return t;
}

void TLabelFkt::ErstelleListeEMailPlatzhalter(QStringList &ts, TdbProject *dblabel) const
{
    for (int c = 1; c <= 52; ++c) {
        const bool ohne = std::find(kOhneEMailPlatzhalter.begin(), kOhneEMailPlatzhalter.end(),
                                    c) != kOhneEMailPlatzhalter.end();
        if (ohne || !dblabel)
            ts << QString();
        else
            ts << Sprachtext(dblabel->GlobCNr2Feldname(c, false, 0, false, false));
    }
}
