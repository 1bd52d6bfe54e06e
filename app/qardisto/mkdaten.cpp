// Build step: creates the data database shipped with the program in the given folder and,
// with a country file, fills its prefix table; with a label-stock file also the catalogue of
// label stocks and card formats.
#include "data/SQLiteDriverListe.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "label/formats/EtikettenKatalog.h"
#include "label/formats/dbEtikKarte.h"
#include "prefix/PrefixDaten.h"
#include "prefix/oPrefix.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// Every start call has its stop call at the end, in reverse order. The result is kept in ok
// instead of returned at once, so a failed import also closes its connections and stops the
// modules.
bool prefixDaten(const QString &ordner, const QString &cty)
{
    qddata::startSetups();
    qddata::startDBFkt();
    qdprefix::startDatPrefix();
    qdprefix::startPrefix();
    QString fehler;
    const bool ok = qdprefix::erstellePrefixDaten(ordner, cty, fehler);
    if (!ok)
        std::fprintf(stderr, "qd_mkdaten: %s\n", fehler.toLocal8Bit().constData());
    sqliteDriverListe().SchliesseConnections(false);
    qdprefix::stopPrefix();
    qdprefix::stopDatPrefix();
    qddata::stopDBFkt();
    qddata::stopSetups();
    return ok;
}

// Works like prefixDaten with the label modules and starts everything itself, so neither step
// relies on what the other left behind.
bool etikettenDaten(const QString &ordner, const QString &csv)
{
    qddata::startSetups();
    qddata::startDBFkt();
    qdlabel::startDatEtikKarte();
    // The importer is given only the CSV file, so it learns the target folder through the
    // settings. DirDaten needs its trailing slash: "out" becomes "out/", while "out/" stays as it
    // is.
    oSetups->getDirs()->DirDaten = ordner.endsWith(QLatin1Char('/')) ? ordner : ordner + '/';
    qddata::applyFolderSettings();
    QString fehler;
    const bool ok = qdlabel::erstelleEtikettenKatalog(csv, fehler);
    if (!ok)
        std::fprintf(stderr, "qd_mkdaten: %s\n", fehler.toLocal8Bit().constData());
    sqliteDriverListe().SchliesseConnections(false);
    qdlabel::stopDatEtikKarte();
    qddata::stopDBFkt();
    qddata::stopSetups();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The arguments count by position, so a label catalogue can only be given together with a
    // country file. Wrong usage ends with 2, a failed step with 1.
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "Aufruf: qd_mkdaten <Ordner> [Länderdatei [Etikettenkatalog]]\n");
        return 2;
    }
    const QString ordner = QString::fromLocal8Bit(argv[1]);
    if (!qddata::createShippedDataDatabase(ordner)) {
        std::fprintf(stderr, "qd_mkdaten: die Datenbank konnte nicht erstellt werden.\n");
        return 1;
    }
    if (argc >= 3 && !prefixDaten(ordner, QString::fromLocal8Bit(argv[2])))
        return 1;
    if (argc == 4 && !etikettenDaten(ordner, QString::fromLocal8Bit(argv[3])))
        return 1;
    return 0;
}
