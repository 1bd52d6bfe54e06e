#pragma once
// Thin data-access layer over the SQLite C library: connections, queries with
// bound parameters and a fetched window of rows, transactions, BLOB values.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace qdsql {

// A database error (the counterpart of a data-access exception).
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &text)
        : std::runtime_error(text.toStdString()), text_(text)
    {
    }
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
    static Value fromText(const QString &s)
    {
        Value r;
        r.kind = Text;
        r.bytes = s.toUtf8();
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
    // Commits; on failure rolls back and throws DbError.
    void commit();
    void rollback();

    // Drivers of this connection that hold an open write batch.
    int transactionHolders = 0;

private:
    sqlite3 *db_ = nullptr;
    QString database_;
    int generation_ = 0;
};

// A query: one SQL text, prepared once and kept while the text stays, with named or
// positional parameters; a SELECT fetches its rows into memory (one window).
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

    // Runs the SELECT and fetches all its rows; throws DbError.
    void open();
    // Runs a statement without result rows; answers the rows affected; throws DbError.
    int execute();
    void close();

    // Skip the bytes of BLOB columns (they read as null).
    bool fetchBlobs = true;

    int fieldCount() const { return fields_.size(); }
    const QStringList &fieldNames() const { return fields_; }
    int fieldIndex(const QString &name, bool caseInsensitive = false) const;
    int rowCount() const { return rows_.size(); }
    int rowsAffected() const { return rowsAffected_; }

    // Cursor over the fetched rows.
    int position() const { return pos_; }
    void setPosition(int p) { pos_ = p; }
    bool hasRow() const { return pos_ >= 0 && pos_ < rows_.size(); }
    void first() { pos_ = rows_.isEmpty() ? -1 : 0; }
    void last() { pos_ = rows_.size() - 1; }
    const QVector<Value> &row() const { return rows_[pos_]; }
    const Value &value(int field) const;
    const Value &value(const QString &name) const;
    // Moves to the row whose field holds the integer; answers whether found.
    bool locate(const QString &field, int64_t v);
    // Keeps the fetched rows in step with a write: changes the current row, or appends one
    // (of fieldCount values) and makes it current.
    void setValue(int field, const Value &v);
    void appendRow(QVector<Value> r);

private:
    void prepare();
    void bindAll();
    void finalize();

    Connection *con_ = nullptr;
    QString sql_;
    sqlite3_stmt *stmt_ = nullptr;
    int stmtGeneration_ = -1;
    QVector<QPair<QString, Value>> named_;
    QVector<Value> positional_;
    QStringList fields_;
    QVector<QVector<Value>> rows_;
    int pos_ = -1;
    int rowsAffected_ = 0;
};

// SQL string literal: single quotes around, inner quotes doubled.
QString quoted(const QString &s);

} // namespace qdsql
