#pragma once
// The readers of the import run (dBase, delimited and fixed-width text, ADIF, Cabrillo, STF,
// EDI) and the parts of them that work on the file's text alone.
#include <QByteArray>
#include <QHash>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TLogEinlesenFkt;
class TdbProject;
struct TLLogbuch;
struct DBFHeader;
struct DBFeld;

namespace qdimport {

// ---- the readers; importDienste() holds them
bool IstDBF(const QString &datei);
bool LeseDBFKopf(TLogEinlesenFkt &run);
bool Einlesen_Logbuch_DBF(TLogEinlesenFkt &run);
bool Einlesen_Logbuch_Text(TLogEinlesenFkt &run);
bool Einlesen_Logbuch_ADIF(TLogEinlesenFkt &run);
// art: 0 Cabrillo, 1 STF, 2 EDI.
bool Einlesen_Logbuch_STF(TLogEinlesenFkt &run, int art);
// A number for a new print list, above every one a label names or the folder holds; 0 when
// none is found or the stored labels could not all be read.
uint32_t NeueDrucklisteNr();
// A number for a new log table, above every log table there is and every one a label names;
// drops nothing; 0 when the stored labels could not all be read.
uint32_t NeueLogTabelleNr();

constexpr int kSpaltenMax = 52;
constexpr int kZeileMax = 8000;

// The largest log file the import reads: far above any real log (a million QSOs take some
// 200 to 400 MB of ADIF), and a bound on what a reader holds in memory.
constexpr int64_t kGroessteLogdatei = int64_t(1) << 30;
// Why the file datei is not read as a log, in one German sentence: larger than
// kGroessteLogdatei, or mostly holes (no log, like a damaged file); empty when it may be read.
QString logDateiHindernis(const QString &datei);

// The print list of a label whose log is read again: its rows, taken while the label still
// has the old columns, and put back in the new layout once the read has changed them (a print
// list whose columns change is built anew when it is opened). A row whose QSO the new log
// still holds, found by the fields the old layout identified it with, takes the log's record. They
// go into a print list of a new number that the label row names with its new columns; the stored
// row keeps naming the old list, unchanged, until the run stores it.
class DrucklisteSichern
{
public:
    explicit DrucklisteSichern(TdbProject *label);
    ~DrucklisteSichern();
    DrucklisteSichern(const DrucklisteSichern &) = delete;
    DrucklisteSichern &operator=(const DrucklisteSichern &) = delete;
    // True when the rows are in the label's (new) list again, or the columns did not change.
    bool Zurueck(TdbProject *label);

private:
    std::unique_ptr<TLLogbuch> alt_;
    QList<QByteArray> zeilen_;
    std::vector<std::array<QString, 5>> werte_; // per row: call, date, time, band, mode
    std::array<bool, 5> hatte_{};               // which of them the old layout has
};

// ---- dBase
enum class DBFKopfArt : uint8_t { KeinDBF, DBF };
// The dBase test over a file's head; zuVieleSpalten when more than 52 descriptors follow.
DBFKopfArt pruefeDBFKopf(const DBFHeader &kopf, const QString &pfad, int64_t dateiGroesse,
                         bool &zuVieleSpalten);
// Number of descriptors that the head announces.
int dbfDeskriptoren(const DBFHeader &kopf);
// One 32-byte descriptor into column entry f.
void dbfSpalte(const char *deskriptor, DBFeld &f);

// ---- text
// What the text reader could not keep of its lines.
struct TextRest
{
    // Entry i for column 53 + i: whether a line holds a value there.
    QList<bool> spaltenMitWert;
    // Lines longer than a record holds, stored cut.
    int gekuerzt = 0;
};
// The line as the text reader stores it (the record bytes of the text packing: a length byte
// and the whole line, up to what a record holds); for delimited files (trenn not 0) runs of
// separators outside qualifiers become one when zusammen is set, with breiten the field
// widths are measured (52 entries), and rest notes the values past the 52nd column.
QByteArray textSatz(const QString &zeile, char trenn, char qualifier, bool zusammen,
                    uint8_t *breiten, TextRest *rest = nullptr);
// The end message's notes on what rest holds; namen are the fields of the names line (empty
// when the file has none).
QStringList textRestHinweise(const TextRest &rest, const QStringList &namen);
// The fields of a delimited line as the import reads them: a qualifier (not 0) opens quoted
// text only at a field's start and is dropped; with zusammen runs of separators outside
// quoted text count as one.
QStringList textFelder(const QString &zeile, QChar trenn, QChar qualifier, bool zusammen);

// ---- ADIF
// An ADIF file's text: the header ends at the first <EOH> and every <EOR> ends a record (any
// case); a tag's length is clipped at its record's end.
class AdifLeser
{
public:
    explicit AdifLeser(QByteArray text);

    // Pass 1: the distinct tags become columns of LL (at most 52), with their roles and the
    // type of date and time columns. When they are more, the fields with a role (the known
    // tags, date and times) get columns first and the application tags ("APP_") last.
    // bekannt maps whole tag names (as column keys) to columns LL already has; those tags keep
    // their columns, the others get columns after them.
    void Spalten(TLLogbuch &LL, const QHash<QByteArray, int> &bekannt = {});
    // Records met by pass 1.
    int Datensaetze() const { return datensaetze_; }
    // Whether the file holds no record: no "<EOR>" at all.
    bool OhneDatensatz() const { return saetze_.isEmpty(); }
    // Pass 2: every record with at least one value as a line of its values separated by ";" in
    // column order, over the columns named in LL; breiten (52) collects the value lengths, at
    // most 30. f returns false to stop. The result is the number of lines given to f.
    int Zeilen(const TLLogbuch &LL, uint8_t *breiten,
               const std::function<bool(const QByteArray &zeile, int datensatz)> &f) const;
    // Lines (1-based) of the records with a value whose length ran past the record's end or
    // into the next tag; such a value is cut where the rest of the record begins.
    const QList<int> &Beschaedigt() const { return beschaedigt_; }
    // The fields of pass 2 whose length is no number ("<NAME:abc>"), as written with their
    // lines, in file order; their values are not read.
    QStringList OhneLaenge() const;
    // Whether the file is UTF-8 text; its values are stored in the code page.
    bool IstUtf8() const { return utf8_; }
    // Values of pass 2 that lost characters the code page does not have.
    int Verlust() const { return verlust_; }
    // A value or a QSO line that pass 2 stored cut: the field's whole name (empty for a
    // line), the record's number in the file, the line and the length before the cut.
    struct Kuerzung
    {
        QString feld;
        int datensatz = 0, zeile = 0, laenge = 0;
    };
    // Values longer than the 255 characters a value keeps, in file order.
    const QList<Kuerzung> &GekuerzteWerte() const { return gekuerzt_; }
    // QSO lines longer than the 8000 characters a record keeps.
    const QList<Kuerzung> &ZuLangeQsos() const { return zuLang_; }
    // The tags of pass 1 that found no column left, as whole names.
    const QStringList &Verworfen() const { return verworfen_; }
    // The tag names of pass 1 that are no field names (garbage in a record), each once, as
    // the end message shows them with the line of their first place; a tag without a name
    // as written ("<:3>").
    QStringList Ungueltig() const;
    // The whole tag name of each column pass 1 made (entry k - 1 for column k, 52 entries,
    // empty where pass 1 made none).
    QStringList VolleNamen() const;

private:
    struct Bereich
    {
        qsizetype von, bis;
        int zeile; // line of the record's first tag
    };
    // Column of a tag name as written in the file: 0 none, -1 not met in pass 1.
    int gemerkt(QByteArrayView name) const;
    // The line of a place inside record b.
    int zeileVon(const Bereich &b, const char *stelle) const;

    QByteArray text_;
    QList<Bereich> saetze_;
    // the whole tag name (as a key) each column was made from, also after the recognition
    // renamed the column
    QHash<QByteArray, int> spalteVonTag_;
    // the fields the header declares as dates ("<USERDEF1:6:D>MYDATE"), as column keys
    QList<QByteArray> datumsFelder_;
    // the names as written in the file and their columns
    QList<QPair<QByteArray, int>> namen_;
    int datensaetze_ = 0;
    bool utf8_ = false;
    QStringList verworfen_;
    QList<QPair<QByteArray, int>> ungueltig_;
    mutable QList<int> beschaedigt_;
    mutable QList<QPair<QByteArray, int>> ohneZahl_;
    mutable QList<Kuerzung> gekuerzt_, zuLang_;
    mutable int verlust_ = 0;
};

// ---- Cabrillo, STF, EDI
struct KontestQSO
{
    QString call, datum, utc, band, freq, mode;
    QString rsts1, rsts2, rsts3, rsts4, rstr1, rstr2, rstr3, rstr4;
    // Why a contact line is refused (its call then stays empty); empty otherwise.
    QString fehler;
};

bool ImportQSOCabrillo(const QString &zeile, KontestQSO &q, bool &qsoda);
bool ImportQSOSTF(const QString &zeile, QString &header, KontestQSO &q, bool &qsoda);
bool ImportQSOEdi(const QString &zeile, KontestQSO &q, bool &qsoda);

// A contest log's lines: pass 1 finds the optional columns, pass 2 gives the stored lines.
class KontestLeser
{
public:
    KontestLeser(QStringList zeilen, int art);

    // Pass 1 and the fixed column table into LL. With behalten (a re-read) the columns LL
    // has keep their places and the log's further columns follow them.
    void Spalten(TLLogbuch &LL, bool behalten = false);
    // Pass 2: one line per contact with a call; dates as yyyymmdd, times as hhmm.
    int Zeilen(const std::function<bool(const QByteArray &zeile, int nr)> &f) const;
    int Zeilenzahl() const { return int(zeilen_.size()); }
    // The contact lines of pass 2 left out, as "Zeile n: " and the reason.
    const QStringList &Abgewiesen() const { return abgewiesen_; }

private:
    bool parse(const QString &zeile, QString &header, KontestQSO &q, bool &qsoda, QString &pband,
               QString &pfreq) const;

    QStringList zeilen_;
    int art_;
    QList<uint8_t> spalten_;
    bool da_[8] = {};
    QString pband_, pfreq_;
    mutable QStringList abgewiesen_;
};

} // namespace qdimport
