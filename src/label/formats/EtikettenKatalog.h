#pragma once
// The catalogue shipped with the program: the label stocks converted from the public template
// catalogue (resources/labels/etiketten.csv) and the card formats the program's defaults name.
#include <QString>
#include <QStringList>

namespace qdlabel {

struct KatalogKarte
{
    const char *gruppe;
    const char *name;
    double breite, hoehe; // cm
};

// The catalogue card formats.
const QList<KatalogKarte> &katalogKarten();

// Fills the catalogue tables VEMP1001 and VEMP1002 of the data database from the stock file
// and the card list; the descriptor and the table layer must be started. False with a
// German message in fehler when the file is missing or a row was refused.
bool erstelleEtikettenKatalog(const QString &etikettenCsv, QString &fehler);

} // namespace qdlabel
