/*
 * Fills the label catalogue from the stock file and a fixed list of card formats. The stocks are
 * imported first, and an error there returns before a card row is touched. A card already found by
 * group and name is changed in place, another is added, and the first refused card ends the run
 * with its name in fehler.
 */
#include "label/formats/EtikettenKatalog.h"

#include "label/formats/LabelEtikettenEingFkt.h"
#include "label/formats/dbEtikKarte.h"

#include <QFile>

namespace qdlabel {

const QList<KatalogKarte> &katalogKarten()
{
    static const QList<KatalogKarte> k = {
        {"QSL", "QSL 1", 14.0, 9.0},
    };
    return k;
}

bool erstelleEtikettenKatalog(const QString &etikettenCsv, QString &fehler)
{
    if (!QFile::exists(etikettenCsv)) {
        fehler = QStringLiteral("Der Etikettenkatalog %1 fehlt.").arg(etikettenCsv);
        return false;
    }
    TLabelEtikettenEingFkt fkt;
    const TEtikettenImport r = fkt.einlesenetikettenDatei(etikettenCsv);
    if (!r.fehler.isEmpty() || !r.dateiFehler.isEmpty()) {
        QStringList alle = r.fehler;
        if (!r.dateiFehler.isEmpty())
            alle << r.dateiFehler;
        fehler = alle.join(QLatin1Char('\n'));
        return false;
    }
    TdbEtikKarte karten(eLabelKarten, eTreiberSQLite);
    for (const KatalogKarte &k : katalogKarten()) {
        const QString g = QString::fromUtf8(k.gruppe), n = QString::fromUtf8(k.name);
        const bool da = karten.FindeGruppeName(g, n);
        // A new card starts from a cleared buffer; a found one keeps the fields not set below.
        if (!da)
            karten.Clear();
        karten.SetGruppe(g);
        karten.SetName(n);
        karten.SetBlattBreite(k.breite);
        karten.SetBlattHoehe(k.hoehe);
        if (!(da ? karten.Change() : karten.Add())) {
            fehler =
                QStringLiteral("Das Kartenformat %1 %2 konnte nicht gespeichert werden.").arg(g, n);
            return false;
        }
    }
    return true;
}

} // namespace qdlabel
