#pragma once
// The program's first prefix data: prefix records made from the public country file
// (cty.dat) and the ADIF entity numbers, and the refill of the prefix table.
#include "prefix/dbPrefix.h"

#include <QString>
#include <QVector>

namespace qdprefix {

// Marks a record that holds a whole call sign: it stands for that call only.
constexpr char kSelGanzesCall = '=';
// Marks the main record of a DXCC entity.
constexpr char kSelHaupt = 'H';

struct CountryDatei
{
    QVector<TPrefix> saetze;
    // Whole calls longer than a prefix field, for the special prefixes (QDPREFIXspec).
    QVector<TPrefixEig> sonderSaetze;
    int entitaeten = 0;
    int ganzeCalls = 0;       // whole calls in the file
    int ganzeCallsZuLang = 0; // whole calls longer than a special prefix: left out
    int prefixeZuLang = 0;    // prefixes longer than a prefix field: left out
    QStringList ohneAdifNr;   // entities without an ADIF entity number
};

// The ADIF entity number of a country-file entity (its primary prefix as in the file, with
// a leading "*" for entities that count for WAE only: then the number of the DXCC entity it
// belongs to); 0 when unknown.
int adifNrVonCtyPrefix(const QString &primaer);

// The six-character Maidenhead locator of a position (latitude north, longitude east).
QString locatorVonPosition(double breite, double laenge);

// Reads the country file; false with a German message when it cannot be read or holds no
// entity.
bool leseCountryDatei(const QString &datei, CountryDatei &ergebnis, QString &fehler);

// Empties QDPREFIX and fills it with the records in one transaction; false when the table
// cannot be opened or a record cannot be written.
bool fuellePrefixTabelle(const QVector<TPrefix> &saetze);
// The same for the special prefixes in QDPREFIXspec.
bool fuelleSonderTabelle(const QVector<TPrefixEig> &saetze);

// Writes the prefix table from the country file into the data database in the folder.
bool erstellePrefixDaten(const QString &ordner, const QString &ctyDatei, QString &fehler);

} // namespace qdprefix
