#pragma once
// Own data files: grip geometry of the input-form editor, saving a layout, deleting a file,
// the headings of the records list and storing entered records.
#include <QList>
#include <memory>
#include <QString>
#include <QStringList>
#include <cstdint>

class TdbProject;
class TdbQSO;
struct TLogbuchQd;

namespace qdlists {

// Most values a record of an own data file holds.
constexpr int kMaxEigFelder = 50;
// Entries of the stored column widths.
constexpr int kMaxEigSpalten = 52;

struct TEckeRect
{
    int32_t L = 0, T = 0, W = 0, H = 0;
    bool operator==(const TEckeRect &) const = default;
};

// Where grip nr (1 to 8) of an owner with bounds r lies (its left and top).
void eckePosition(int nr, const TEckeRect &r, int32_t &x, int32_t &y);
// The owner's bounds after grip nr was dropped with the point past its right and bottom edge
// at (x, y); unchanged for moves across a corner's diagonal and for an owner without size.
TEckeRect eckeUpdateOwner(int nr, const TEckeRect &r, int32_t x, int32_t y);

// One element of the editor's sheet, in component order.
struct TEingabeElement
{
    char Typ = 'T'; // 'T' text label, 'F' input field
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    QString Text;
    int32_t altPos = 0; // position of a loaded input field, 0 for a new element
};

// Saves name and layout of an own data file. neu: a new project row is added and its row
// number stored in projektNr; otherwise projektNr names the row. False with a German message in
// fehler when nothing or not everything was written.
bool SpeichereEingabe(bool neu, int32_t &projektNr, const QString &name,
                      const QList<TEingabeElement> &elemente, QString &fehler);

// The project row of an own data file by its row number; nullptr when there is none.
std::unique_ptr<TdbProject> eigDatei(int32_t projektNr);
// Row number of the own data file a label is bound to: the stored binding, or for labels
// bound before it was stored the first file of the label's file name; 0 when there is none.
int32_t eigDateiNrDesLabels(TdbProject *label);
// Number of records of an own data file.
int eigDatenAnzahl(int32_t projektNr);
// Deletes one own data file: its row first, then its layout rows, records and the print lists
// of the labels bound to it. False when the file stays; true with a text in fehler when it is
// gone but some of its data could not be removed yet.
bool LoescheEigDatei(int32_t projektNr, QString &fehler);
// The names of the labels bound to the own data file projektNr, sorted.
QStringList eigDateiLabels(int32_t projektNr);
// For a label bound to an own data file that is gone: the text that says so where its data
// would stand; empty for every other label.
QString eigDateiFehltText(TdbProject *label);
// The name a label's data are shown with: the name of the own data file it is bound to, else
// its log file.
QString labelDatenName(TdbProject *label);

// The records list's heading text and field list of a file.
struct TEigDatenKopf
{
    QString Ueberschrift;
    QString Felder;
};
TEigDatenKopf eigDatenKopf(int32_t projektNr);
// Stored width of grid column i (1-based); 0 outside the stored entries.
int16_t eigDatenSpaltenbreite(TdbProject &datei, int i);
// Stores the widths of the grid columns (only the first 52).
bool speichereEigDatenSpaltenbreiten(int32_t projektNr, const QList<int> &breiten);

// One line of the entry form's layout.
struct TEingabeZeile
{
    char Typ = 'T';
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    QString Caption;
    int32_t Pos = 0;
    QString Wert;
};
// Value pos of an own data record as stored (not trimmed).
QString eigenerWert(const TLogbuchQd &rec, int32_t pos);
// The layout lines of a file with the values of rec (none for a new record).
QList<TEingabeZeile> eingabeZeilenMitWerten(TdbProject &datei, TdbQSO *rec);
// Stores the values (in input-field order) as a new record or into the loaded one; an empty
// value is stored as one blank. False when the table refused the record.
bool SpeicherFelder(TdbProject &datei, TdbQSO &tabelle, bool neu, const QStringList &werte);
// Appends the record just stored to the label's print list; answers the label's count.
int32_t SpeicherAlsDruckQSO(TdbProject &label, TdbQSO &eigTabelle, QString &fehler);

} // namespace qdlists
