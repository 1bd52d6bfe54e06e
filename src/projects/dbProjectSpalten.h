#pragma once
// Column tables of the QSO fields: the global column numbers 1 to 100 of the family's standard
// logbook format and the 45 fixed columns of the family's older logbook program, plus the name
// options and list purposes the column methods of TdbProject take.
#include "base/Seam.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// Options of the field-name lookup, passed as a one-byte set (bit n = value n).
enum enumProjectFeldOptions : uint8_t {
    eProjectFeldKlein = 0,           // capitalise names
    eProjectFeldADIF = 1,            // ADIF tags
    eProjectFeldSpalten = 2,         // short names of columns 58 and 67
    eProjectFeldMitPunkt = 3,        // pad names with "." to the field's width
    eProjectFeldMitGruppen = 4,      // grouped match lists
    eProjectFeldMitNr = 5,           // numbered list entries
    eProjectFeldAuchUnsichtbare = 6, // also hidden fields
    eProjectFeldSQL = 7,             // SQL column names
};

using enumsetProjectFeldOptions = uint8_t;
constexpr enumsetProjectFeldOptions feldOptionBit(enumProjectFeldOptions o)
{
    return enumsetProjectFeldOptions(1u << o);
}
constexpr bool hatFeldOption(enumsetProjectFeldOptions e, enumProjectFeldOptions o)
{
    return (e & feldOptionBit(o)) != 0;
}

struct TLLogbuch;
struct DBFeld;

// What a QSO table object opened on a project row is for.
enum enumLbWas : uint8_t {
    eLbLog = 0,
    eLbQSO = 1,
    eLbQSO2 = 2,
    eLbExpLog = 3,
    eLbExpQSO = 4,
    eLbExpQSO2 = 5,
    eLbLog2 = 6,
    eLbQsoEing = 7,
    eLbLabelLog = 8,
    eLbLabelQSO = 9,
    eLbFiGesamt = 10,
    eLbFiVorauswahl = 11,
    eLbFiAuswahl = 12,
    eLbFiEingereicht = 13,
    eLbFiBestaetigt = 14,
    eLbFiGesperrt = 15,
    eLbDXAW = 16,
    eLbUndo = 17,
};

namespace qdprojects {

// File types of a row's log settings as the column methods treat them.
constexpr uint8_t kDateiTypFremdLogbuch = 5; // another program's logbook (the older one: "OVADEX")
constexpr uint8_t kDateiTypEigeneDaten = 6;  // own-data file
constexpr uint8_t kDateiTypStandard = 9;     // the family's standard logbook

// Copy mark of a QSO: the one column named whatever the file type.
constexpr int kGlobCNrKopie = 100;
constexpr int kGlobCNrMax = 100;
// Columns of a row's imported column table.
constexpr int kDBBlockSpalten = 52;

// One global column of the standard format. Texts are UTF-8, nullptr where the column has none;
// a picture is either bild or bildC letters "c".
struct TStandardSpalte
{
    const char *spezial = nullptr; // fixed name taken before the field set
    uint8_t spezialBreite = 0;
    const char *adif = nullptr;
    uint8_t adifBreite = 0;
    const char *sql = nullptr;
    const char *rang = nullptr; // group code
    const char *bild = nullptr;
    uint8_t bildC = 0;
};

// The entry of a global column (28 answers as 44), nullptr outside 1 to 100.
const TStandardSpalte *standardSpalte(int GlobCNr);

// One column of the older program's QSO record.
struct TAltSpalte
{
    const char *name = nullptr;
    uint8_t breite = 0;
    const char *bild = nullptr;
    uint8_t bildC = 0;
};

// Columns 1 to 45 of the older program; nullptr for other numbers.
const TAltSpalte *altSpalte(int Spalte);
// The older program's column that holds a global column, 0 when none.
int altSpalteVonGlobCNr(int GlobCNr);

// Picture of an entry: its text, or its number of letters "c".
QString bildText(const char *bild, int bildC);

// Capitalises a name: lower-case, then an ASCII letter at the start or after " #-._" upper-case.
QString feldnameKlein(const QString &n);
// Pads n with "." to w (eProjectFeldMitPunkt), else capitalises it (eProjectFeldKlein).
QString feldnameBreite(const QString &n, int w, enumsetProjectFeldOptions e);

// Caption of the input-form field at position Pos of the own-data input file Nr; none when
// there is no such field. Served by the input-form table; until then it answers none.
qdbase::Seam<std::optional<QString>(int32_t Nr, int32_t Pos)> &eingabeFeldCaption();
// The caption, empty when there is none.
QString eingabeCaption(int32_t Nr, int32_t Pos);

// The samples that a text log's date and time columns carry in Format: the first eight
// characters of the text import wizard's entries ("01.02.2021" is kept as "01.02.20", "01:23"
// as it is).
// The date picture that reads values written like a date sample; the Format itself when it
// is no sample. The value is prepared (blanks inserted) to fit the picture.
QString leseBildAusMuster(const QString &muster, QString &wert);
// Whether a picture holds a date letter (d, m or y in either case).
bool hatDatumsBuchstaben(const QString &bild);

// What an imported column's stored Format says of its values. The text import wizard stores
// a sample of how the file writes them ("01.02.20", "01:23"), the readers a picture
// ("yyyymmdd", "hhmm"); every reader of a column's Format goes through here.
struct TSpaltenForm
{
    // The column's type letter as its Format leaves it: a time sample's column is no date
    // column, whatever date type a date format chosen before it left.
    char typ = 0;
    bool zeit = false;  // the values are times
    bool datum = false; // the values are dates
    // The picture of the values' form ("dd.mm.yyyy" for "01.02.20", "hh:mm" for "01:23");
    // the Format itself when it is no sample.
    QString bild;
    // The width the last read measured (or the file declares); 0 when unknown.
    int breite = 0;
};
TSpaltenForm spaltenForm(char typ, const QString &format);

// The one owner of an imported log's column form: kind, width, whether its values are dates
// or times, the picture. Column index runs 1 to 52; the column that holds the log's QSO date
// is a date column whatever type it was given. An import or a re-read changes the column
// table, and every consumer (placeholder pictures, field texts, lists, search) asks here.
TSpaltenForm spaltenForm(const TLLogbuch &LL, int index);
// The column of the log's column table that holds the QSO date; 0 when none.
int datumsSpalte(const TLLogbuch &LL);

// A picture made only of letters "c" is generated from a column's width: it shapes nothing
// and never cuts a value, however long the value has grown since.
bool istBreitenBild(const QString &bild);
// The picture generated from a width.
QString breitenBild(int breite);

// ADIF fields of the data type Date: their columns hold dates written "yyyymmdd".
bool istAdifDatumsfeld(QByteArrayView tag);
// Marks a column as one of dates in the ADIF form.
void setzeAdifDatum(DBFeld &f);

} // namespace qdprojects
