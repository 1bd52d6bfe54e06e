/*
 * Turns print conditions into text. ErstelleOption builds one line from field, operator and value,
 * with the operator text from Op2string, and MaskenOptionText joins such lines into a summary.
 * Field numbers count from 0; for labels not in the standard format they index the list from
 * MaskenOptionFelder, otherwise they are one less than the number GlobCNr2Feldname takes.
 */
#include "label/formats/MaskenOptionText.h"

#include "label/elements/QvLabel.h"
#include "label/elements/QvShape.h"
#include "label/elements/QvStream.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"

#include <iterator>

namespace qdlabel {

namespace {

constexpr int kFeldteilLaenge = 20;
const QString kKopie = QStringLiteral("QD_Kopie");

bool standardFormat(TdbProject *dbLabel)
{
    return dbLabel && dbLabel->DateiTyp() == qdprojects::kDateiTypStandard;
}

QString exportName(TdbProject *dbLabel, int32_t globCNr)
{
    return dbLabel->GlobCNr2Feldname(globCNr, false, feldOptionBit(eProjectFeldKlein), false,
                                     false);
}

// " und" between conditions, then a blank and the line.
void haengeAn(QString &r, const QString &zeile)
{
    if (!r.isEmpty())
        r += QStringLiteral(" und");
    r += QLatin1Char(' ') + zeile;
}

} // namespace

QString Op2string(uint8_t op)
{
    // Padded to the column width of the condition list.
    static const char *const kOperatoren[] = {
        "       =       ", "      <>       ", "       <       ", "       >       ",
        "     leer",       "  nicht leer",    "    enthält    ", " enthält nicht "};
    // op is the index into the table; a value of 8 or more gives an empty text.
    return op < std::size(kOperatoren) ? QString::fromUtf8(kOperatoren[op]) : QString();
}

QStringList MaskenOptionFelder(TdbProject *dbLabel)
{
    QStringList ts;
    // Without a label the list holds only the copy field.
    if (dbLabel)
        dbLabel->getMatchItems(ts, false, feldOptionBit(eProjectFeldKlein), false, false);
    ts << kKopie;
    return ts;
}

QString ErstelleOption(TdbProject *dbLabel, int32_t feld, const QString &feldname, uint8_t op,
                       const QString &wert)
{
    QString name = feldname;
    if (!name.isEmpty()) {
        // Drops a prefix up to the first closing bracket: "(12) Mode" becomes "Mode".
        const int klammer = name.indexOf(QLatin1Char(')'));
        if (klammer >= 0)
            name = name.mid(klammer + 1).trimmed();
        if (name == kKopie) {
            // A given name decides the number here and in the standard format; in other formats,
            // or when no name matches, the caller's feld stays.
            feld = kFeldKopie;
        } else if (standardFormat(dbLabel)) {
            for (int32_t g = 1; g <= 100; ++g)
                if (exportName(dbLabel, g) == name)
                    feld = g - 1;
        }
    } else if (feld == kFeldKopie) {
        // The copy field keeps its number, so that the line reads back as the same field.
        name = kKopie;
    } else if (standardFormat(dbLabel)) {
        name = exportName(dbLabel, feld + 1);
    } else {
        // value() returns an empty name when feld lies outside the list.
        name = MaskenOptionFelder(dbLabel).value(feld);
    }
    QString teil = name + QStringLiteral(" (");
    // A negative feld leaves the brackets empty. Field 4 named "Mode" gives "Mode ( 4)".
    if (feld >= 0)
        teil += QStringLiteral("%1").arg(feld, 2);
    teil += QLatin1Char(')');
    // Exactly 20 characters, so that the operator starts in the same column on each line; names
    // longer than 15 characters lose the end of the bracket part.
    teil = teil.left(kFeldteilLaenge).leftJustified(kFeldteilLaenge, QLatin1Char(' '));
    return teil + Op2string(op) + wert;
}

QString MaskenOptionText(TdbProject *dbLabel, TQvShape &element, uint8_t was)
{
    QString r;
    const auto zeile = [&](const TMaskenOptionRec &o) {
        return ErstelleOption(dbLabel, o.Feld(), QString(), o.Operator(), o.Wert());
    };
    // These two lists exist on any element; the optional texts below need a TQvLabel.
    if (was == 1 || was == 2) {
        for (const TMaskenOptionRec &o : was == 1 ? element.NurWennListe : element.NichtwennListe)
            if (!o.istLeer())
                haengeAn(r, zeile(o));
        return r;
    }
    auto *text = dynamic_cast<TQvLabel *>(&element);
    if (was != 3 || !text)
        return r;
    const TMaskenOptionListe *listen[] = {&text->opt1Liste, &text->opt2Liste, &text->opt3Liste,
                                          &text->opt4Liste};
    // Runs parallel to listen: entry i is the text printed under the conditions of list i.
    const QString *texte[] = {&text->opt1Text, &text->opt2Text, &text->opt3Text, &text->opt4Text};
    for (int i = 0; i < 4; ++i) {
        bool erste = true;
        for (const TMaskenOptionRec &o : *listen[i]) {
            if (o.istLeer())
                continue;
            if (!r.isEmpty())
                r += QStringLiteral(" und");
            // The text is named once, before its first condition that is not empty; one without
            // such a condition does not appear.
            if (erste)
                r += QLatin1Char('"') + *texte[i] + QStringLiteral("\" wenn");
            erste = false;
            r += QLatin1Char(' ') + zeile(o);
        }
    }
    return r;
}

} // namespace qdlabel
