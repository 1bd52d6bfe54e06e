#include "data/sqlitedb.h"

#include <QFile>
#include <sqlite3.h>

namespace qdsql {

namespace {

QString errorText(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("Datenbank nicht geöffnet");
}

// SQLite's own texts for the errors a statement or commit can give.
[[noreturn]] void raise(sqlite3 *db)
{
    throw DbError(errorText(db));
}

} // namespace

QString Value::toString() const
{
    switch (kind) {
    case Null:
        return QString();
    case Int:
        return QString::number(i);
    case Real:
        return QString::number(d, 'g', 17);
    case Text:
    case Blob:
        return QString::fromUtf8(bytes);
    }
    return QString();
}

int64_t Value::toInt() const
{
    switch (kind) {
    case Int:
        return i;
    case Real:
        return static_cast<int64_t>(d);
    case Text:
    case Blob:
        return bytes.trimmed().toLongLong();
    default:
        return 0;
    }
}

QString quoted(const QString &s)
{
    QString r = s;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// ---------------------------------------------------------------- Connection

Connection::~Connection()
{
    close();
}

void Connection::open(const QString &database)
{
    close();
    sqlite3 *db = nullptr;
    const QByteArray name = database == QLatin1String(":memory:") ? QByteArray(":memory:")
                                                                  : QFile::encodeName(database);
    const int rc = sqlite3_open_v2(name.constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = errorText(db);
        sqlite3_close(db);
        throw DbError(text);
    }
    // Another process (the support centre) may hold a lock for a short while.
    sqlite3_busy_timeout(db, 5000);
    db_ = db;
    database_ = database;
    ++generation_;
    transactionHolders = 0;
}

void Connection::close()
{
    if (!db_)
        return;
    // Statements still prepared by queries are finalized by them; the handle lives on till then.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    transactionHolders = 0;
}

void Connection::exec(const QString &sql)
{
    if (!db_)
        raise(nullptr);
    char *err = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString text = err ? QString::fromUtf8(err) : errorText(db_);
        sqlite3_free(err);
        throw DbError(text);
    }
}

int64_t Connection::lastInsertId() const
{
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

bool Connection::inTransaction() const
{
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

void Connection::startTransaction()
{
    exec(QStringLiteral("BEGIN TRANSACTION;"));
}

void Connection::commit()
{
    if (!inTransaction())
        return;
    try {
        exec(QStringLiteral("COMMIT;"));
    } catch (const DbError &) {
        rollback();
        throw;
    }
}

void Connection::rollback()
{
    if (inTransaction())
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------- Query

Query::Query(Connection *con)
    : con_(con)
{
}

Query::~Query()
{
    finalize();
}

void Query::setConnection(Connection *con)
{
    if (con == con_)
        return;
    finalize();
    close();
    con_ = con;
}

void Query::finalize()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    stmtGeneration_ = -1;
}

void Query::setSql(const QString &sql)
{
    if (sql == sql_)
        return;
    finalize();
    close();
    sql_ = sql;
    named_.clear();
    positional_.clear();
    fields_.clear();
}

void Query::setParam(const QString &name, const Value &v)
{
    for (auto &p : named_)
        if (p.first == name) {
            p.second = v;
            return;
        }
    named_.append({name, v});
}

void Query::setParam(int position, const Value &v)
{
    if (position < 1)
        return;
    if (positional_.size() < position)
        positional_.resize(position);
    positional_[position - 1] = v;
}

void Query::clearParams()
{
    named_.clear();
    positional_.clear();
}

void Query::prepare()
{
    if (!con_ || !con_->isOpen())
        raise(nullptr);
    if (stmt_ && stmtGeneration_ == con_->generation()) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        return;
    }
    finalize();
    const QByteArray text = sql_.toUtf8();
    if (sqlite3_prepare_v3(con_->handle(), text.constData(), int(text.size()),
                           SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
        finalize();
        raise(con_->handle());
    }
    if (!stmt_)
        throw DbError(QStringLiteral("Leere SQL-Anweisung"));
    stmtGeneration_ = con_->generation();
    fields_.clear();
    const int n = sqlite3_column_count(stmt_);
    for (int c = 0; c < n; ++c)
        fields_.append(QString::fromUtf8(sqlite3_column_name(stmt_, c)));
}

static int bindValue(sqlite3_stmt *st, int idx, const Value &v)
{
    switch (v.kind) {
    case Value::Null:
        return sqlite3_bind_null(st, idx);
    case Value::Int:
        return sqlite3_bind_int64(st, idx, v.i);
    case Value::Real:
        return sqlite3_bind_double(st, idx, v.d);
    case Value::Text:
        return sqlite3_bind_text(st, idx, v.bytes.constData(), int(v.bytes.size()),
                                 SQLITE_TRANSIENT);
    case Value::Blob:
        return sqlite3_bind_blob(st, idx, v.bytes.constData(), int(v.bytes.size()),
                                 SQLITE_TRANSIENT);
    }
    return SQLITE_OK;
}

void Query::bindAll()
{
    for (int i = 0; i < positional_.size(); ++i)
        if (bindValue(stmt_, i + 1, positional_[i]) != SQLITE_OK)
            raise(con_->handle());
    for (const auto &p : named_) {
        const QByteArray name = (QLatin1Char(':') + p.first).toUtf8();
        const int idx = sqlite3_bind_parameter_index(stmt_, name.constData());
        if (idx == 0)
            throw DbError(QStringLiteral("Parameter '%1' nicht gefunden").arg(p.first));
        if (bindValue(stmt_, idx, p.second) != SQLITE_OK)
            raise(con_->handle());
    }
}

void Query::open()
{
    close();
    prepare();
    bindAll();
    const int n = int(fields_.size());
    QVector<int> blobCols;
    for (;;) {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            const QString text = errorText(con_->handle());
            sqlite3_reset(stmt_);
            rows_.clear();
            throw DbError(text);
        }
        QVector<Value> r(n);
        for (int c = 0; c < n; ++c) {
            Value &v = r[c];
            switch (sqlite3_column_type(stmt_, c)) {
            case SQLITE_INTEGER:
                v.kind = Value::Int;
                v.i = sqlite3_column_int64(stmt_, c);
                break;
            case SQLITE_FLOAT:
                v.kind = Value::Real;
                v.d = sqlite3_column_double(stmt_, c);
                break;
            case SQLITE_TEXT:
                v.kind = Value::Text;
                v.bytes = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt_, c)),
                                     sqlite3_column_bytes(stmt_, c));
                break;
            case SQLITE_BLOB:
                if (fetchBlobs) {
                    v.kind = Value::Blob;
                    v.bytes = QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt_, c)),
                                         sqlite3_column_bytes(stmt_, c));
                }
                break;
            default:
                break;
            }
        }
        rows_.append(std::move(r));
    }
    sqlite3_reset(stmt_);
    pos_ = rows_.isEmpty() ? -1 : 0;
    rowsAffected_ = 0;
}

int Query::execute()
{
    close();
    prepare();
    bindAll();
    const int64_t vorher = sqlite3_total_changes64(con_->handle());
    int rc;
    do
        rc = sqlite3_step(stmt_);
    while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) {
        const QString text = errorText(con_->handle());
        sqlite3_reset(stmt_);
        throw DbError(text);
    }
    sqlite3_reset(stmt_);
    rowsAffected_ = int(sqlite3_total_changes64(con_->handle()) - vorher);
    return rowsAffected_;
}

void Query::close()
{
    rows_.clear();
    rows_.squeeze();
    pos_ = -1;
}

int Query::fieldIndex(const QString &name, bool caseInsensitive) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
            return i;
    return -1;
}

const Value &Query::value(int field) const
{
    static const Value none;
    if (!hasRow() || field < 0 || field >= rows_[pos_].size())
        return none;
    return rows_[pos_][field];
}

const Value &Query::value(const QString &name) const
{
    return value(fieldIndex(name));
}

bool Query::locate(const QString &field, int64_t v)
{
    const int f = fieldIndex(field);
    if (f < 0)
        return false;
    for (int r = 0; r < rows_.size(); ++r)
        if (!rows_[r][f].isNull() && rows_[r][f].toInt() == v) {
            pos_ = r;
            return true;
        }
    return false;
}

void Query::setValue(int field, const Value &v)
{
    if (hasRow() && field >= 0 && field < rows_[pos_].size())
        rows_[pos_][field] = v;
}

void Query::appendRow(QVector<Value> r)
{
    r.resize(fields_.size());
    rows_.append(std::move(r));
    pos_ = rows_.size() - 1;
}

} // namespace qdsql
