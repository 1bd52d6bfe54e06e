#pragma once
// A live window over one SQLite table in the order of one of its indexes: it fetches only the
// rows around the shown ones (by the key values of the window's edges, never by reading the
// table whole) and keeps the record number by relative moves. The row count and, after a
// positioning by key, the record's rank are taken only when first asked for; a reopening of
// the unchanged table with the same filter keeps the count. The row engines of the browse panel
// read their tables through it.
#include "browse/qvBrowTypes.h"
#include "data/sqlitedb.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>
#include <memory>

class TSqLiteDriver;

enum class TFensterCursor {
    ckAutomatic, // rows fetched around the current one
    ckStatic     // every row fetched at the opening
};

// Sort options of the window (set of flags).
enum TFensterSortOption : uint8_t { soNoCase = 1, soNoSymbols = 2 };

// One field of the window: a column of the table or a calculated field.
struct TFensterFeld
{
    QString FieldName;
    QString Name; // component name
    bool berechnet = false;
    int Size = 0;
    int Tag = 0;
};

class TDatenFenster
{
public:
    // The row behind a bookmark: its key values in index order and its hrowID.
    struct Lesezeichen
    {
        QVector<qdsql::Value> schluessel;
        int64_t rowid = 0;
        bool leer = true;
    };

    // What the window did since the counters were reset.
    struct Zaehler
    {
        int zeilen = 0;     // rows fetched
        int fenster = 0;    // row fetches (windows)
        int zaehlungen = 0; // counts of the window's rows (all, or those before a row)
        int spruenge = 0;   // skips over rows by key, without fetching them
        int nachher = 0;    // counts taken later, off this thread (ZaehleNachher)
        int gestartet = 0;  // counts started off this thread
    };

    explicit TDatenFenster(qdsql::Connection *connection = nullptr);
    ~TDatenFenster();
    TDatenFenster(const TDatenFenster &) = delete;
    TDatenFenster &operator=(const TDatenFenster &) = delete;

    // Options. IndexName is the name of an index of the table whose columns the driver knows
    // as a sort key; empty orders by hrowID.
    qdsql::Connection *Connection = nullptr;
    TSqLiteDriver *Treiber = nullptr; // gives the index columns
    QString TableName;
    QString IndexName;
    QString Filter;
    // Text values of the named parameters (":name") that Filter uses; no name may be the start
    // of another one.
    QVector<QPair<QString, QString>> FilterParameter;
    bool Filtered = false;
    bool FilterCaseInsensitive = false;
    TFensterCursor Cursor = TFensterCursor::ckAutomatic;
    int RowsetSize = 50;
    bool LiveWindowParanoic = false;
    bool LiveWindowFastFirst = false;
    bool Unidirectional = false;
    bool SilentMode = false;
    int SortLocale = 0;
    bool StrsTrim = true;
    uint8_t SortOptions = 0;
    bool AutoCalcFields = true;

    // Events: before the opening; for the calculated fields of one row (the window then reads
    // and writes that row); after every change of the current record or of the shown rows.
    std::function<void(TDatenFenster &)> BeforeOpen;
    std::function<void(TDatenFenster &)> OnCalcFields;
    std::function<void()> OnDataChange;
    // After every move and opening, also while controls are disabled.
    std::function<void(TDatenFenster &)> AfterScroll;

    // Field definitions (the table's columns) and fields.
    QStringList FieldDefs;
    QVector<TFensterFeld> Fields;
    void FieldDefsUpdate();
    void FieldDefsClear() { FieldDefs.clear(); }
    void FieldsClear() { Fields.clear(); }
    // A field of every field definition that has none.
    void CreateFieldsFromDefs();
    void AddCalcField(const QString &fieldName, const QString &componentName, int size, int tag);
    int FieldIndex(const QString &fieldName) const; // -1 when none
    int ComponentIndex(const QString &componentName) const;
    void FreeComponent(const QString &componentName);

    // Opening; both throw qdsql::DbError.
    void Open();
    void Close();
    bool Active() const { return aktiv_; }

    // Rows in the window, the current record's number (1-based, 0 when empty); both count
    // rows when not yet known.
    int RecordCount();
    int RecNo();
    bool IsEmpty() const { return anzahl_ == 0; }
    // Whether RecordCount and RecNo are known without counting.
    bool AnzahlBekannt() const { return !aktiv_ || !anzahlOffen_; }
    bool RangBekannt() const { return !aktiv_ || !rangOffen_; }
    // Takes the count and the rank not yet known on a connection of its own, off this thread,
    // and calls fertig here once they are in (a result the table's changes made stale is
    // dropped; fertig then finds them still open). False when that cannot be (nothing open, a
    // database in memory, a write transaction open): they are taken when asked for, as before.
    bool ZaehleNachher(std::function<void()> fertig);
    bool ZaehltNachher() const { return nachzaehlung_ != nullptr; }
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }

    // Moving (throws qdsql::DbError).
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int n);
    // First row in order whose column holds the value; the window centres on it.
    bool Locate(const QString &field, int64_t value);
    // First row at or after the key values (a prefix of the index columns).
    void FindNearest(const QStringList &werte);
    // Re-reads the rows and the count when the table changed; the current record stays.
    void Refresh();

    Lesezeichen GetBookmark() const;
    bool BookmarkValid(const Lesezeichen &b);
    void GotoBookmark(const Lesezeichen &b);
    static bool CompareBookmarks(const Lesezeichen &a, const Lesezeichen &b)
    {
        return a.leer == b.leer && a.rowid == b.rowid;
    }

    // The rows shown: BufferCount rows around the current one, like a grid's rows.
    void SetBufferCount(int n);
    int BufferCount() const { return pufferAnzahl_; }
    int ShownRows() const; // rows of the shown window that exist
    int ActiveRecord() const { return recNo_ - anzeigeStart_; }
    int FirstShownRecNo();

    // Field values: of the current row, of a shown row, or of the row being calculated.
    bool hatFeld(const QString &fieldName) const { return FieldIndex(fieldName) >= 0; }
    QString Wert(const QString &fieldName);
    QString WertAnzeige(int shownRow, const QString &fieldName);
    void SetzeWert(const QString &fieldName, const QString &wert); // calculated fields only
    int64_t RowID() const;

    void DisableControls() { ++gesperrt_; }
    void EnableControls();
    bool ControlsDisabled() const { return gesperrt_ > 0; }

    // The SQL texts of the window (for the query plan).
    QString orderSpalten() const;
    QString filterSql() const;
    QString fensterSelectSql() const;

    Zaehler zaehler;

private:
    struct Zeile
    {
        QVector<qdsql::Value> werte;
        QVector<QString> calc;
        bool calcDa = false;
    };
    struct Spalte
    {
        QString name;
        bool absteigend = false;
    };
    using Parameter = QVector<QPair<QString, qdsql::Value>>;

    void pruefeOffen() const;
    // Binds the values of the filter's parameters that q's statement names.
    static void bindeFilter(qdsql::Query &q, const QVector<QPair<QString, QString>> &filter);
    // Sets q's statement, binds par and the filter's parameters, and opens it.
    void oeffne(qdsql::Query &q, const QString &sql, const Parameter &par) const;
    void ermittleSpalten();
    QString indexedBy() const;
    QString wo(const QString &bedingung) const;
    // Conditions for rows after (nachher) or before an anchor in index order; mitGleich adds
    // the anchor's own key.
    QStringList arme(const QVector<qdsql::Value> &anker, bool nachher, bool mitGleich,
                     Parameter &par, int nurSpalten = -1) const;
    QVector<qdsql::Value> schluesselVon(const Zeile &z) const;
    QVector<Zeile> hole(const QString &sql, const Parameter &par);
    QVector<Zeile> holeAb(const QVector<qdsql::Value> &anker, bool nachher, bool mitGleich,
                          int limit);
    // zaehlung false: a count of a skipped range, not of the window.
    int zaehle(const QString &sql, const Parameter &par, bool zaehlung = true);
    int zaehleVor(const QVector<qdsql::Value> &anker);
    // The counts of the rows before an anchor and of all rows.
    QString zaehlVorSql(const QVector<qdsql::Value> &anker, Parameter &par) const;
    QString zaehlAlleSql() const;
    QString zaehlQuelle() const;
    void zaehleAlle();
    void merkeAnzahl(int n, int64_t aenderungen, int64_t version);
    struct Nachzaehlung;
    void uebernimm(const std::shared_ptr<Nachzaehlung> &n);
    static bool gleicheZaehlung(const Nachzaehlung &a, const Nachzaehlung &b);
    int anzahl();
    void loeseRang();
    void verschiebe(int d);
    int cacheEnde() const { return cacheStart_ + int(cache_.size()) - 1; }
    bool positioniere(const QVector<qdsql::Value> &schluessel, QVector<Zeile> ab);
    bool springe(const QVector<qdsql::Value> &anker, bool nachher, int n,
                 QVector<qdsql::Value> &ziel);
    void gehe(int ziel, bool zentrieren);
    void stelleSicher(int von, int bis);
    void setzeAuf(const Zeile &z, int recNo, bool zentrieren);
    void zeigeAn(int ziel, bool zentrieren);
    int cacheIndex(int recNo) const { return recNo - cacheStart_; }
    Zeile *zeileBei(int recNo);
    void rechne(Zeile &z);
    int spalteVon(const QString &name) const;
    void leseStand(int64_t &aenderungen, int64_t &version) const;
    void merkeStand();
    bool geaendert() const;
    void melde();

    bool aktiv_ = false;
    int anzahl_ = 0;           // while anzahlOffen_: the rows known to exist
    bool anzahlOffen_ = false; // count not yet taken
    bool rangOffen_ = false;   // numbers relative to the held rows, rank not yet taken
    // The last counts taken (newest first), each with its filter and the table's state then,
    // for a reopening: a search and its clearing switch between two of them.
    struct ZaehlStand
    {
        QString quelle;
        int anzahl = 0;
        int64_t aenderungen = 0, version = 0;
    };
    QVector<ZaehlStand> zaehlStaende_;
    int verschiebung_ = 0; // sum of the shifts of the numbers when the rank was taken
    int recNo_ = 0;
    bool eof_ = true, bof_ = true;
    int pufferAnzahl_ = 1;
    int anzeigeStart_ = 1;
    int gesperrt_ = 0;
    QStringList spaltenNamen_; // columns of the fetched rows
    QVector<Spalte> order_;
    QVector<int> orderFeld_; // positions of the order columns in the rows
    QVector<Zeile> cache_;   // contiguous rows from cacheStart_
    int cacheStart_ = 1;
    Zeile *rechenZeile_ = nullptr;
    int64_t standAenderungen_ = 0;
    int64_t standVersion_ = 0;
    int rangEpoche_ = 0;                         // bumped whenever the rank becomes unknown
    std::shared_ptr<Nachzaehlung> nachzaehlung_; // the count under way
    std::shared_ptr<TDatenFenster *> lebt_;      // answers of counts find the window through it
};
