#pragma once
// Thin data-access layer over the SQLite C library: connections, queries with
// bound parameters and a fetched window of rows, transactions, BLOB values.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace qdsql {

// A database error (the counterpart of a data-access exception).
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString &text() const { return text_; }

private:
    QString text_;
};

// One column value of a fetched row or one parameter value.
struct Value
{
    enum Kind : uint8_t { Null, Int, Real, Text, Blob };
    Kind kind = Null;
    int64_t i = 0;
    double d = 0;
    QByteArray bytes; // UTF-8 for Text, raw bytes for Blob

    static Value null() { return {}; }
    static Value fromInt(int64_t v)
    {
        Value r;
        r.kind = Int;
        r.i = v;
        return r;
    }
    // A text ends at its first NUL, as a short string of a record does (NOCASE comparisons
    // would stop there anyway).
    static Value fromText(const QString &s)
    {
        Value r;
        r.kind = Text;
        const qsizetype nul = s.indexOf(QChar(0));
        r.bytes = (nul < 0 ? s : s.left(nul)).toUtf8();
        return r;
    }
    static Value fromBlob(const QByteArray &b)
    {
        Value r;
        r.kind = Blob;
        r.bytes = b;
        return r;
    }
    bool isNull() const { return kind == Null; }
    QString toString() const;
    int64_t toInt() const;
};

class Query;
class Transaction;

// Why the engine must not open the database file: something other than a regular file stands
// in its place, or in the place of its journal, WAL or shared-memory file beside it (a pipe,
// device, folder or link there would be opened by the engine, a pipe for good). A German
// sentence naming the entry; empty when nothing is in the way. Nothing is opened to tell.
QString nebendateiHindernis(const QString &database);

// One database connection.
class Connection
{
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens the database file (or ":memory:"); throws DbError.
    void open(const QString &database);
    // Lets the file go: the queries' statements are finalized (they prepare again after the
    // next open), readings resume then, an unfinished batch is rolled back.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const QString &database() const { return database_; }
    sqlite3 *handle() const { return db_; }
    // Bumped by every open; queries prepare again after a reopen.
    int generation() const { return generation_; }

    // Runs one or more statements without results; throws DbError.
    void exec(const QString &sql);
    int64_t lastInsertId() const;
    bool inTransaction() const;

    void startTransaction();
    // Both end the transaction and every open Transaction scope with it.
    // commit: on failure rolls back and throws DbError.
    void commit();
    // A rollback that fails on the file (its journal stays) opens the connection anew, so that
    // the next reading rolls the journal back and reads what the file holds.
    void rollback();

    // Write batch shared by the drivers of this connection: the first holder opens a
    // transaction, the last one commits it. A holder is counted also when beginBatch throws.
    void beginBatch();
    // Throws DbError when the batch lost its transaction or its commit failed (rolled back).
    // Without speichern the batch is rolled back when its last holder ends it.
    void endBatch(bool speichern = true);
    int batchHolders() const { return batchHolders_; }
    // One message per lost batch: once an error of the open batch was shown after the batch
    // lost its transaction, the errors that follow from it are not shown again.
    bool batchFehlerGemeldet() const { return batchGemeldet_ && batchHolders_ > 0; }
    void merkeBatchFehler();
    // Expires when the connection is destroyed.
    std::weak_ptr<Connection *> lebensZeichen() const { return lebt_; }

    // Throws DbError when a transaction scope is open but the database has left its
    // transaction by itself (for example on a full disk): nothing of the scope is stored.
    void checkWrite();

private:
    friend class Query;
    friend class Transaction;
    void execRaw(const char *sql);
    // Whether the file's rollback journal is still there (a rollback that did not finish).
    bool journalBleibt() const;
    // Closes the connection and opens it again on its file.
    void oeffneNeu();
    // After a disk error the engine keeps the file in its error state while a reading of this
    // connection still steps, and the next command fails with the old error even on a sound
    // disk. Once the write has ended, the readings are parked (they resume later).
    void nachFehler();
    void noteLoss();
    void endScopes();
    void parkReaders();
    void addReader(Query *q);
    void removeReader(Query *q);
    // Statements given back by queries, kept prepared for the next query of the same text.
    struct Vorrat
    {
        QByteArray text;
        sqlite3_stmt *stmt = nullptr;
        QStringList felder;
    };
    bool nimmStatement(const QByteArray &text, sqlite3_stmt *&stmt, QStringList &felder);
    void gibStatement(QByteArray text, sqlite3_stmt *stmt, QStringList felder);
    void vergissStatements();
    void pruefeSchema(const QByteArray &sql);
    void schemaGeaendert();

    sqlite3 *db_ = nullptr;
    QString database_;
    int generation_ = 0;
    int batchHolders_ = 0;
    bool batchVerwerfen_ = false; // a holder ended the batch without saving
    bool batchGemeldet_ = false;
    bool erneuert_ = false; // oeffneNeu is running
    std::unique_ptr<Transaction> batch_;
    int scopes_ = 0;    // open Transaction scopes
    int epoch_ = 0;     // bumped whenever the transaction ends as a whole
    bool lost_ = false; // the scopes' transaction ended by itself
    int savepointNr_ = 0;
    QVector<Query *> readers_;  // queries with a statement still stepping
    QVector<Query *> prepared_; // queries holding a statement of this connection
    QVector<Vorrat> vorrat_;    // oldest first
    int schemaStand_ = 0;       // bumped by every statement that may change the schema
    std::shared_ptr<Connection *> lebt_ = std::make_shared<Connection *>(this);
};

// Scope guard of a transaction: BEGIN, or a savepoint inside an open transaction.
// commit() keeps the work; every other way out of the scope rolls it back.
class Transaction
{
public:
    // Throws DbError (also when the connection lost the transaction of an outer scope).
    explicit Transaction(Connection &con);
    explicit Transaction(Connection *con) : Transaction(orThrow(con)) {}
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Throws DbError when the work was lost or the commit failed; it is rolled back then.
    void commit();
    void rollback();
    bool isActive() const { return active_; }

private:
    static Connection &orThrow(Connection *con);
    bool gueltig() const;
    void ende();

    Connection &con_;
    QByteArray savepoint_; // empty for the outermost scope
    int epoch_;
    bool active_ = false;
};

// A query: one SQL text, prepared once and kept while the text stays, with named or
// positional parameters. A SELECT steps through its rows: positions count from the first row
// of the result, and at most holdLimit rows are held in memory (0: all rows of the result).
// Moving before the held rows runs the statement again up to there.
class Query
{
public:
    explicit Query(Connection *con = nullptr);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Connection *connection() const { return con_; }
    void setConnection(Connection *con);

    // Replaces the text (and forgets parameters and rows) only when it differs.
    void setSql(const QString &sql);
    const QString &sql() const { return sql_; }

    void setParam(const QString &name, const Value &v);
    void setParam(int position, const Value &v); // 1-based
    void clearParams();

    // Runs the SELECT and fetches its first rows (up to holdLimit); throws DbError.
    void open();
    // Runs a statement without result rows; answers the rows affected; throws DbError.
    int execute();
    void close();

    // Skip the bytes of BLOB columns (they read as null).
    bool fetchBlobs = true;
    // Rows held at most; 0 holds every row of the result.
    int holdLimit = 0;

    int fieldCount() const { return fields_.size(); }
    const QStringList &fieldNames() const { return fields_; }
    int fieldIndex(const QString &name, bool caseInsensitive = false) const;
    // Rows fetched so far; all rows of the result once its end was reached.
    int rowCount() const { return base_ + int(rows_.size()); }
    bool atEnd() const { return !stepping_ && !parked_; }
    int rowsAffected() const { return rowsAffected_; }
    // Rows held in memory now, and the most held since the last open.
    int heldRows() const { return int(rows_.size()); }
    int maxHeldRows() const { return maxHeld_; }
    // Rows the statement gave since the last open (held or passed over), runs again included.
    int64_t rowsStepped() const { return rowsStepped_; }
    // Changes whenever the field list may have changed; equal stamps mean equal field lists,
    // also across queries.
    int fieldsStamp() const { return fieldsStamp_; }

    // Cursor over the result; moving may step the statement and throw DbError.
    int position() const { return pos_; }
    void setPosition(int p);
    bool hasRow() const { return pos_ >= base_ && pos_ < rowCount(); }
    void first();
    void last();
    const QVector<Value> &row() const { return rows_[pos_ - base_]; }
    const Value &value(int field) const;
    const Value &value(const QString &name) const;
    // Moves to the first row whose field holds the integer; answers whether found. With
    // onlyHeld only the rows held now are searched, else the whole result.
    bool locate(const QString &field, int64_t v, bool onlyHeld = false);
    // Keeps the fetched rows in step with a write: changes the current row, or appends one
    // (of fieldCount values) after the last row of the result and makes it current. Only the
    // last holdLimit rows stay held.
    void setValue(int field, const Value &v);
    void appendRow(QVector<Value> r);

private:
    friend class Connection;
    void prepare();
    void bindAll();
    void finalize();
    bool stepRow(bool keep);
    void stopStepping();
    void park();
    void restart(int from);
    void stepTo(int p);
    void trimHeld();
    void newFields();
    void spare(QVector<Value> &&r);

    Connection *con_ = nullptr;
    std::weak_ptr<Connection *> conLebt_; // of the connection that prepared stmt_
    QString sql_;
    QByteArray stmtText_;
    int stmtSchema_ = 0;
    sqlite3_stmt *stmt_ = nullptr;
    int stmtGeneration_ = -1;
    QVector<QPair<QString, Value>> named_;
    QVector<Value> positional_;
    QStringList fields_;
    QVector<QVector<Value>> rows_;  // held rows: result rows base_ .. base_ + size - 1
    QVector<QVector<Value>> spare_; // rows let go, their storage used again for new rows
    int base_ = 0;
    int pos_ = -1;
    bool stepping_ = false;    // the statement may give further rows
    bool parked_ = false;      // reset in between; further rows come from a run up to rowCount
    bool stoertLeser_ = false; // the text would break readings still stepping
    int maxHeld_ = 0;
    int rowsAffected_ = 0;
    int64_t rowsStepped_ = 0;
    int fieldsStamp_ = 0;
};

// SQL string literal: single quotes around, inner quotes doubled; ends at the first NUL.
QString quoted(const QString &s);
// A table or column name as SQL text: plain names as they are, every other name (key words,
// names with quotes or blanks) in double quotes with inner double quotes doubled.
QString bezeichner(const QString &name);

// The German explanation of a database error that a message holds (a full disk first), empty
// when it holds none.
QString erklaerungIn(const QString &meldung);

} // namespace qdsql
