#pragma once
// One SQLite table behind the record-at-a-time interface of the table layer.
#include "data/SQLiteDriverListe.h"
#include "data/dbBase_SqLiteText.h"
#include "data/dbBase_type.h"
#include "data/sqlitedb.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <memory>

class TSqLiteDriver;

// One column of a SQLite table.
struct TSqLiteFeld
{
    QString Name;
    QString Feldtyp;    // SQLite column type, or "AUTOKEY" for the auto-number column
    QString Schluessel; // "KEY", the primary-key clause of hrowID, or empty
    QString Wert;       // current value as text
    bool inaktiv = false;
};

// The column list of a table; columns are numbered from 1.
class TSqliteFelder
{
public:
    void add(const QString &Name, const QString &FeldTyp, const QString &Schluessel);
    TSqLiteFeld *get(int index);
    const TSqLiteFeld *get(int index) const;
    int getLen() const { return int(arr.size()); }
    void SetWert(int index, const QString &Wert);
    void SetWert(const QString &Name, const QString &Wert);
    QString getWert(const QString &Name) const;
    QString getWert(int index) const;
    void SetTyp(int index, const QString &Typ);
    void SetInaktiv(const QString &AktNamen);
    // Stored column names (without the auto-number and row-id positions), joined by ",".
    QString AlleFelder();
    QString AlleParams();
    QString AlleWerte() const;
    // Position (1-based) of the column of that exact name, 0 when none.
    int indexOf(const QString &Name) const;
    // Names the column layout: a new number whenever a column is added, unique in the process
    // (a copy keeps it, holding the same layout). Positions resolved by name stay valid while
    // it and getLen() are unchanged.
    quint64 schema() const { return schemaNr; }

    QVector<TSqLiteFeld> arr;
    bool BlobVorhanden = false;
    int FeldIndexAutoKey = 0;
    int FeldIndexrowID = 0;

private:
    bool stored(int pos) const { return pos != FeldIndexAutoKey && pos != FeldIndexrowID; }
    QString sAlleFelder;
    QString sAlleParams;
    int gebautFuerRowID = -2;
    quint64 schemaNr = neuesSchema();
    static quint64 neuesSchema();
};

// Copies between the record buffer and the column values (InBuffer: columns -> buffer).
using FelderZuordnenProc = std::function<void(uint8_t *WorkBuffer, TSqliteFelder &Felder,
                                              bool InBuffer, TSqLiteDriver *SQLTreiber)>;

// What a table descriptor supplies to open one SQLite table.
struct TSqliteTabelle
{
    QString TabelleName;
    QString DateiPfad; // the table's folder followed by the table name
    enumTreiberTabelleGruppe TreiberTab = eTreiberTabUserTemp;
    int SizeRec = 0;
    bool varrec = false;          // variable-length records: column "RecSize"
    QStringList Felder;           // declarations such as "Ref:longint:KEY", "Rec:BLOB:"
    QStringList Keys;             // per key in key order: its column list, e.g. "autore AUTOKEY"
    QVector<bool> Eindeutig;      // per key: no duplicates allowed (missing entries: allowed)
    FelderZuordnenProc Zuordnen;  // may be empty
    void *Zusatzobject = nullptr; // the owning table object
};

// The SQLite column type of a declared field type ("longint" -> "INTEGER", ...).
QString sqliteTypVonDeklaration(const QString &typ);
// Splits a declaration "name:type:mark"; false when it has no name.
bool zerlegeDeklaration(const QString &decl, QString &name, QString &typ, QString &mark);

class TSqLiteDriver
{
public:
    static constexpr int AnzQuery = 10;

    TSqLiteDriver(int SizeRec, qdsql::Connection *FDConnection, const QString &TabelleName,
                  const TSqliteFelder &F, FelderZuordnenProc P, bool varrec, void *Zusatzobject);
    ~TSqLiteDriver();
    TSqLiteDriver(const TSqLiteDriver &) = delete;
    TSqLiteDriver &operator=(const TSqLiteDriver &) = delete;

    // Opens a table as the table layer does: connection of the slot, columns, sort keys,
    // table and indexes. nullptr when the table cannot be opened (the error was shown).
    static std::unique_ptr<TSqLiteDriver> oeffne(const TSqliteTabelle &def,
                                                 ToSQLiteDriverListe &liste);

    // Schema
    void InitQuery(int Nr);
    void setAktFDQuery(int Nr);
    int getAktFDQuery() const { return aktFDQuery; }
    void addSortKey(const QString &key, bool eindeutig = false)
    {
        sortkeys.append(key);
        eindeutigeKeys.append(eindeutig);
    }
    void setAutokey(const QString &Name);
    QString getAutoKey() const;
    void InitKeys();
    bool KeyIstNr(int Keynr) const;
    bool InitTable(bool MitIndex);
    bool ErstelleIndexe();
    bool LoescheIndexeVonTabelle(const QString &ausser1 = {}, const QString &ausser2 = {},
                                 const QString &ausser3 = {});
    bool ResetIndexeFuerTabelle(const QString &ausser1 = {}, const QString &ausser2 = {},
                                const QString &ausser3 = {});
    // Bulk inserts: drops only the indexes ErstelleIndexe builds; the table keeps its primary
    // key, so new rows are numbered as by any Add (from 1 again in an empty table).
    // ErstelleIndexe builds them again.
    bool LoescheNebenIndexe();
    void FetchBlobs(bool janein);
    void SQLProtokoll(const QString &what, const QString &text) const;

    // Reading
    bool Erste(int index, bool NurErste, bool MitCacheLimit, const QString &SQLZusatz = {},
               const QString &nurspalten = {});
    bool Letzte(int index, bool nurLetzte, bool MitCacheLimit);
    bool Finde(int index, const QString &was, bool NurErste, bool alle,
               const QString &SQLZusatz = {});
    bool Search(int index, const QString &was, bool NurErste, bool alle,
                const QString &SQLZusatz = {});
    bool SearchKey(int index, const QString &was, const QString &gg);
    // Whether a row holds the key text of that index, asked on a query of its own (the current
    // row stays). An empty key text holds none; a failed reading answers true (the write that
    // follows meets the fault and tells it).
    bool HatSchluessel(int index, const QString &was);
    bool Naechste(int index);
    bool Vorige(int index);
    bool NextKey(int Keynr, int &Ref, QString &KS);
    bool PrevKey(int Keynr, int &Ref, QString &KS);
    bool DoSQL(const QString &sqlzusatz);
    bool NaechsteSQL();
    int DoExecuteSQL(const QString &sqlzusatz);
    QString BuildKeyWithNumber(int keynr) const;
    QString BuildKeyWithNumberExtern(int keynr, const qdsql::Query *DataSet) const;
    QString AufbauWhere(int index, const QString &was, bool MitWhere, const QString &gg,
                        bool Param);
    QString AufbauWhere(int index, const QString &LowKey, const QString &HighKey, bool MitWhere);
    // The same key range without "WHERE", each value a named parameter (":kb1_", ":kb2_"...)
    // whose name and text are appended to Parameter.
    QString AufbauWhereParameter(int index, const QString &LowKey, const QString &HighKey,
                                 QVector<QPair<QString, QString>> &Parameter) const;
    QString AufbauOrder(int index, const QString &gg, bool MitOrderBy, bool OrderIndexed) const;
    QString AufbauGroupBy(int index) const;
    void setGroupBy(const QString &zusatz);
    void resetGroupBy();

    // Writing
    bool Add(int worklen, bool Fast);
    bool Change(int worklen, bool Fast);
    bool ChangeSQL(int index, const QString &where, const QString &setsql);
    bool LoescheSQL(const QString &where);
    bool Loesche(bool naechste, int index);
    bool Leeretabelle(bool loeschen);
    void Clear();

    // Row copy from the current row of T2's first query slot.
    bool Copy(TSqLiteDriver *T2, const QString &Wer, const QString &Zusatz);

    // Counting, references, record fetch
    int zaehle(const QString &sqlzusatz, const QString &distinct);
    int UsedKeys(int keynr);
    int RecordCount() const;
    int GetWorkRefNr() const;
    QString GetAlleFelder() { return Felder.AlleFelder(); }
    bool getrecbyrefnr(int i);
    bool FindKeyAndRef(int Keynr, int &Ref, QString &KS, int NFSD);
    uint8_t *getPRec(bool erzwingen);
    // The record for a caller that only reads it; blobLaenge gets the bytes taken from the
    // blob when this call read the row (all bytes past them and past the field mapper's
    // head are zero), else -1.
    const uint8_t *leseRec(bool erzwingen, int &blobLaenge);
    void finalizePRec();

    // Transactions, links, connection
    void StartCache(bool schluesselsicher);
    // Without mitSpeichern the batch is rolled back; false when it was not stored.
    bool EndCache(bool mitSpeichern = true);
    bool isCached() const;
    void setCacheLimit(int Limit, int Limitab);
    void LinkTable(qdsql::Query *DataSet);
    void UnLinkTable() { FDTableLink = nullptr; }
    void ResetDatenbank();
    bool FeldVorhanden(const qdsql::Query *DataSet, const QString &s) const;
    void FelderSetInaktiv(const QString &aktNamen) { Felder.SetInaktiv(aktNamen); }
    // Readings fetch only the row id, the record, its length, these columns (those the
    // mapping into the record reads) and the columns of the reading's key; the other columns
    // of a record are read by its row id before anything uses them. Empty: whole rows.
    void setSchlankLesen(const QStringList &zuordnenSpalten);
    // Reads the columns a lean reading left out for the record read last; false on an error
    // (shown).
    bool ergaenzeFelder();

    // State readable by the table layer and tests
    const QString &getTabelleName() const { return TabelleName; }
    // The table's name as it stands in SQL text.
    QString tabelleSql() const { return qdsql::bezeichner(TabelleName); }
    // The column values of the record read last, completed first where it was read lean.
    TSqliteFelder &getFelder();
    qdsql::Connection *getConnection() const { return FDConnection; }
    // Whether the table's connection still exists and is open; without it every write and
    // reading answers false (verbunden shows a message).
    bool verbindungOffen() const;
    bool verbunden() const;
    qdsql::Query *query(int Nr = -1) const;
    int getSizeRec() const { return SizeRec; }
    int getCacheLimit() const { return cacheLimit; }
    int getAktqref() const { return slot().aktqref; }
    const QStringList &getSortKeys() const { return sortkeys; }

    bool keinSQLMonitor = false;
    bool Locatestattselect = false;
    bool inTransaction = false;
    bool WorkBufferGelesen = false;
    // Bytes of the record head the field mapper writes into the buffer; -1: unknown (any).
    int FelderZuordnenKopf = -1;
    bool feldanzahleingeschraenkt = false;
    bool SearchDESC = false;
    int BlobError = 0;
    int AnzGefunden = 0;
    int iusedrecs_i = -1;
    QString iusedrecs_s;
    QString aktwhere;
    QString paramstr;
    qint64 msadd1 = 0, mschange1 = 0, mschange2 = 0, mschange3 = 0, mschange4 = 0, mschange5 = 0;

private:
    bool indexeNachKopie = false; // InitTable leaves the indexes to the table's rebuild
    bool schritt(int index, bool vorwaerts);
    // A step that hands back the reference and key of the record it reaches.
    bool schluesselSchritt(int Keynr, bool vorwaerts, int &Ref, QString &KS);
    QString einfuegenAusAlt(const QString &ausser1, const QString &ausser2,
                            const QString &ausser3) const;
    using WherePart = qdsqltext::WherePart;
    struct Slot
    {
        std::unique_ptr<qdsql::Query> q;  // readings and statements of this slot
        std::unique_ptr<qdsql::Query> ds; // row edits of the dataset paths
        int aktqref = 0;                  // rows read: offset after the window
        int aktid = -1;
        QString altsqltext;
        QVector<WherePart> arrwhere;
        int fensterStart = 0; // offset of the window in the reading's order
        bool absteigend = false;
        bool gruppiert = false;
        // The window's first and last row as fetched: a following window starts from them by
        // key. Only while the reading's order is the windows' order (fortsetzbar) and the rows
        // read end with this window.
        bool fortsetzbar = false;
        int ankerZeilen = -1;
        QStringList ankerFelder;
        QVector<qdsql::Value> ersteZeile, letzteZeile;
        QStringList gleichSpalten; // key columns the reading holds equal
        // The reading spans the whole order of key folgeIndex (no LIMIT, or windows that go on
        // from such a reading); only while the query's text is folgeSql.
        int folgeIndex = 0;
        QString folgeSql;
    };
    // Column positions of the fields in a query, per field list (Query::fieldsStamp).
    struct FeldSpalten
    {
        int stamp = 0;
        int felder = -1;
        QVector<int> spalte; // per field (0-based): its column, the row id for the auto key
        int rec = -1, recSize = -1, rowID = -1;
        QVector<int> vorhanden; // fields (0-based) with a value the query holds
        QVector<int> fehlend;   // fields (0-based) with a value the query does not hold
    };

    Slot &slot() { return abfragen[aktFDQuery]; }
    const Slot &slot() const { return abfragen[aktFDQuery]; }
    qdsql::Query &q() { return *abfragen[aktFDQuery].q; }
    const qdsql::Query &q() const { return *abfragen[aktFDQuery].q; }
    QString slotNr() const { return QString::number(aktFDQuery); }
    void dbFehler(const QString &text) const;
    // Runs f; a database error (with auchAndere any exception) is shown with the table name
    // and answers false.
    template <class F> bool gesichert(F &&f, bool auchAndere = false) const
    {
        try {
            f();
            return true;
        } catch (const qdsql::DbError &e) {
            dbFehler(e.text());
        } catch (const std::exception &e) {
            if (!auchAndere)
                throw;
            dbFehler(QString::fromUtf8(e.what()));
        }
        return false;
    }
    void run(const QString &sql); // one statement on the current slot's query
    bool zuWenigFelder(const qdsql::Query &qq) const
    {
        return qq.fieldCount() < Felder.getLen() - 1;
    }
    void nimmZeile(); // take the current row of the slot's query as current
    using Parameter = QVector<QPair<QString, qdsql::Value>>;
    void holeFenster(int start, bool absteigend, const QString &sql, const Parameter &werte);
    QString fensterSql(int index, bool absteigend, int start, int anzahl) const;
    bool schluesselSql(int index, bool nachVorn, int anzahl, QString &sql, Parameter &werte) const;
    bool fensterGrundlage(int index, bool absteigend, qdsqltext::SchluesselFenster &f,
                          QString &bed) const;
    bool schluesselFensterBauen(int index, bool absteigend, const QVector<qdsql::Value> &anker,
                                const QStringList &ankerFelder, bool rueckwaerts, bool mitAnker,
                                int anzahl, QString &sql, Parameter &werte) const;
    bool fensterAbZeile(int index, bool absteigend, int id, bool &gefunden);
    void echterVersatz(int index);
    const FeldSpalten &feldSpalten(const qdsql::Query &src);
    void merkeAnker(bool fortsetzbar);
    void merkeGleich();
    bool FindeSearch(int index, const QString &was, bool NurErste, bool alle, const QString &gg,
                     const QString &SQLZusatz);
    void SetzeWhereParameter();
    int schreibLaenge(int worklen) const;
    // Brings the record's columns up to date and answers the length to write; -1 without a
    // connection or when the record's fields cannot be completed.
    int felderZumSchreiben(int worklen);
    QString keySpalten(int index) const;
    // The columns of a key for CREATE INDEX; eindeutig: empty and NULL parts compare equal.
    QString indexSpalten(const QString &key, bool eindeutig) const;
    bool istKeySpalteAuto(const QString &key) const;
    // The select list of a reading of key index: "*" or the lean columns.
    QString leseSpalten(int index) const;
    // Whether the query holds a lean reading.
    bool schlank(const qdsql::Query &qq) const;
    // The whole row of the id on the query z; false when there is none.
    bool holeVolleZeile(qdsql::Query &z, qint64 id) const;
    qdsql::Value feldWert(const TSqLiteFeld &f, int L) const;

    std::array<Slot, AnzQuery> abfragen;
    FeldSpalten spaltenCache;
    int aktFDQuery = 0;
    int cacheLimit = 50;
    int cacheLimitab = 0;
    QByteArray WorkBuffer;
    // The buffer is zero from this byte on; what a caller may write through getPRec counts
    // up to the end.
    int WorkBufferHoch = 0;
    int SizeRec;
    TSqliteFelder Felder;
    FelderZuordnenProc FelderZuordnen;
    bool varrec;
    qdsql::Query *FDTableLink = nullptr;
    QStringList sortkeys;
    QStringList schlankeSpalten;
    int schlankStand = 0; // bumped whenever the lean columns change
    // The answer of schlank() for one field list: asked twice per row read.
    mutable struct
    {
        int stamp = 0, felder = -1, stand = -1;
        bool wert = false;
    } schlankCache;
    qint64 offeneZeile = -1; // row whose left-out column values are still to be read
    QVector<int> offeneFelder;
    QVector<bool> eindeutigeKeys; // per sort key: enforced by a unique index
    qdsql::Connection *FDConnection;
    std::weak_ptr<qdsql::Connection *> verbindungLebt;
    bool istgroupby = false;
    QString groupbyZusatz;
    QString TabelleName;
    void *ZusatzObject_;
};
