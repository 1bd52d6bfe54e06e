#include "data/sqlitedb.h"
#include "base/DateiOhneLink.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>

namespace qdsql {

namespace {

// No global count of SQLite's memory: its mutex would make the connections of counts taken in
// the background and of the windows wait for each other at every allocation. Set before the
// library starts (later it is refused, harmlessly).
[[maybe_unused]] const bool kOhneSpeicherstatistik =
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

// German explanations for the errors a user can meet and act on, a full disk first.
constexpr const char *kErklaerungen[] = {
    "Der Datenträger ist voll",
    "Lese- oder Schreibfehler des Datenträgers",
    "Die Datenbank kann nicht geschrieben werden",
    "Die Datenbankdatei ist beschädigt",
    "Die Datenbankdatei kann nicht geöffnet werden",
    "Die Datenbank ist gesperrt",
    // the engine rolled a batch back by itself (kVerloren)
    "Die Datenbank hat den Schreibvorgang von sich aus abgebrochen",
};

// The explanation of an error code followed by SQLite's text.
QString deutsch(int code, const QString &text)
{
    int i = -1;
    switch (code & 0xff) {
    case SQLITE_FULL:
        i = 0;
        break;
    case SQLITE_IOERR:
        i = 1;
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        i = 2;
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        i = 3;
        break;
    case SQLITE_CANTOPEN:
        i = 4;
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        i = 5;
        break;
    default:
        return text;
    }
    return QString::fromUtf8(kErklaerungen[i]) + QStringLiteral(" (") + text + QLatin1Char(')');
}

QString errorText(sqlite3 *db)
{
    return db ? deutsch(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)))
              : QStringLiteral("Datenbank nicht geöffnet");
}

// SQLite's own texts for the errors a statement or commit can give.
[[noreturn]] void raise(sqlite3 *db)
{
    throw DbError(errorText(db));
}

const char kVerloren[] =
    "Die Datenbank hat den Schreibvorgang von sich aus abgebrochen (zum Beispiel, weil der "
    "Datenträger voll ist). Keine Änderung dieses Schreibvorgangs wurde gespeichert.";

// Statements that a reading still stepping on the same connection would block or break.
bool stoertLeser(const QByteArray &sql)
{
    const QByteArray t = sql.trimmed().left(8).toUpper();
    for (const char *w : {"DROP", "ALTER", "VACUUM", "DETACH", "ROLLBACK"})
        if (t.startsWith(w))
            return true;
    return false;
}

// Statements after which prepared statements may read the schema as it was before.
bool aendertSchema(const QByteArray &sql)
{
    const QByteArray t = sql.toUpper();
    for (const char *w : {"CREATE", "DROP", "ALTER", "VACUUM", "ATTACH", "DETACH", "ROLLBACK"})
        if (t.contains(w))
            return true;
    return false;
}

// Prepared statements kept per connection for the next query of the same text.
constexpr int kVorratGroesse = 32;

// UPPER folds every letter, umlauts included, one character for one, as the program's own
// upper-casing does; NULL stays NULL.
void unicodeUpper(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *p = static_cast<const char16_t *>(sqlite3_value_text16(argv[0]));
    const int n = sqlite3_value_bytes16(argv[0]) / 2;
    QString s = QString::fromUtf16(p, n);
    for (QChar &c : s)
        c = c.toUpper();
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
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
    // Ends at the first NUL, like a bound text value.
    const qsizetype nul = s.indexOf(QChar(0));
    QString r = nul < 0 ? s : s.left(nul);
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// ---------------------------------------------------------------- Connection

QString nebendateiHindernis(const QString &database)
{
    if (database.isEmpty() || database == QLatin1String(":memory:"))
        return QString();
    const auto art = [](const QString &pfad, bool folgen) {
        struct stat sb
        {
        };
        const QByteArray n = QFile::encodeName(pfad);
        const int rc = folgen ? ::stat(n.constData(), &sb) : ::lstat(n.constData(), &sb);
        // 0: absent, 1: regular file, 2: anything else
        return rc != 0 ? (errno == ENOENT || errno == ENOTDIR ? 0 : 2) : S_ISREG(sb.st_mode) ? 1 : 2;
    };
    // The database itself may be reached through a link; the engine then keeps its journal
    // beside the file the link names.
    QStringList orte{database};
    // A folder there fails in the engine at once; only what an open could wait on is refused:
    // also a "file" of /proc, /sys and their kin, as the readers of files refuse it.
    const int selbst = art(database, true);
    qdbase::Deskriptor fd;
    if ((selbst == 2 && !QFileInfo(database).isDir()) ||
        (selbst == 1 && qdbase::oeffneNurDatei(database, fd) == qdbase::Lesen::KeineDatei))
        return QStringLiteral("An der Stelle der Datenbank liegt keine gewöhnliche Datei: „") +
               database + QStringLiteral("“.");
    const QString echt = QFileInfo(database).canonicalFilePath();
    if (!echt.isEmpty() && echt != QFileInfo(database).absoluteFilePath())
        orte << echt;
    for (const QString &ort : std::as_const(orte))
        for (const char *e : {"-journal", "-wal", "-shm"}) {
            const QString n = ort + QLatin1String(e);
            if (art(n, false) == 2)
                return QStringLiteral("Neben der Datenbank „") + QFileInfo(ort).fileName() +
                       QStringLiteral("“ liegt keine gewöhnliche Datei: „") + n +
                       QStringLiteral("“. Bitte entfernen Sie diesen Eintrag.");
        }
    return QString();
}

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
    // The engine would open a pipe beside the file at the first read and wait for good.
    const QString hindernis = nebendateiHindernis(database);
    if (!hindernis.isEmpty())
        throw DbError(hindernis);
    // One thread uses a connection: no mutex around every call.
    const int rc =
        sqlite3_open_v2(name.constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = errorText(db);
        sqlite3_close(db);
        throw DbError(text);
    }
    // Another process (the support centre) may hold a lock for a short while.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_create_function(db, "upper", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                            unicodeUpper, nullptr, nullptr);
    db_ = db;
    database_ = database;
    ++generation_;
    batchHolders_ = 0;
    batchVerwerfen_ = false;
    batchGemeldet_ = false;
    endScopes();
}

bool Connection::nimmStatement(const QByteArray &text, sqlite3_stmt *&stmt, QStringList &felder)
{
    for (int i = int(vorrat_.size()) - 1; i >= 0; --i)
        if (vorrat_[i].text == text) {
            stmt = vorrat_[i].stmt;
            felder = std::move(vorrat_[i].felder);
            vorrat_.remove(i);
            return true;
        }
    return false;
}

void Connection::gibStatement(QByteArray text, sqlite3_stmt *stmt, QStringList felder)
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (vorrat_.size() >= kVorratGroesse) {
        sqlite3_finalize(vorrat_.first().stmt);
        vorrat_.removeFirst();
    }
    vorrat_.append({std::move(text), stmt, std::move(felder)});
}

void Connection::vergissStatements()
{
    for (const Vorrat &v : std::as_const(vorrat_))
        sqlite3_finalize(v.stmt);
    vorrat_.clear();
}

void Connection::pruefeSchema(const QByteArray &sql)
{
    if (aendertSchema(sql))
        schemaGeaendert();
}

void Connection::schemaGeaendert()
{
    ++schemaStand_;
    vergissStatements();
}

void Connection::close()
{
    if (!db_)
        return;
    // Readings resume on the next open; an unfinished batch is rolled back.
    parkReaders();
    batch_.reset();
    // No statement may keep the handle, and with it the file, alive after the close.
    const QVector<Query *> vorbereitet = prepared_;
    for (Query *q : vorbereitet)
        q->finalize();
    prepared_.clear();
    vergissStatements();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    batchHolders_ = 0;
    batchVerwerfen_ = false;
    batchGemeldet_ = false;
    endScopes();
}

void Connection::exec(const QString &sql)
{
    if (!db_)
        raise(nullptr);
    checkWrite();
    const QByteArray text = sql.toUtf8();
    if (stoertLeser(text))
        parkReaders();
    pruefeSchema(text);
    char *err = nullptr;
    if (const int rc = sqlite3_exec(db_, text.constData(), nullptr, nullptr, &err);
        rc != SQLITE_OK) {
        const QString t = err ? deutsch(rc, QString::fromUtf8(err)) : errorText(db_);
        sqlite3_free(err);
        nachFehler();
        throw DbError(t);
    }
}

void Connection::execRaw(const char *sql)
{
    if (!db_)
        raise(nullptr);
    const QByteArray text = QByteArray::fromRawData(sql, int(qstrlen(sql)));
    if (stoertLeser(text))
        parkReaders();
    pruefeSchema(text);
    char *err = nullptr;
    if (const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err); rc != SQLITE_OK) {
        const QString t = err ? deutsch(rc, QString::fromUtf8(err)) : errorText(db_);
        sqlite3_free(err);
        nachFehler();
        throw DbError(t);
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
        execRaw("COMMIT;");
    } catch (const DbError &) {
        rollback();
        throw;
    }
    endScopes();
}

void Connection::rollback()
{
    int rc = SQLITE_OK;
    if (inTransaction()) {
        parkReaders();
        rc = sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
        schemaGeaendert(); // the rollback may take back a change of the schema
    }
    // A rollback (also the one of a failed commit) that could not write the old pages back
    // leaves its journal, and the connection reads nothing until it lets the file go: opened
    // anew, its next reading rolls the journal back.
    if (rc != SQLITE_OK || journalBleibt())
        oeffneNeu();
    endScopes();
}

bool Connection::journalBleibt() const
{
    return db_ && !database_.isEmpty() && database_ != QLatin1String(":memory:") &&
           QFile::exists(database_ + QStringLiteral("-journal"));
}

void Connection::oeffneNeu()
{
    if (erneuert_)
        return;
    erneuert_ = true;
    // A batch still held stays as the rollback left it.
    std::unique_ptr<Transaction> batch = std::move(batch_);
    const int halter = batchHolders_;
    const bool verwerfen = batchVerwerfen_, gemeldet = batchGemeldet_;
    try {
        open(database_);
    } catch (const DbError &) {
        // left closed; every use says so
    }
    batch_ = std::move(batch);
    batchHolders_ = halter;
    batchVerwerfen_ = verwerfen;
    batchGemeldet_ = gemeldet;
    erneuert_ = false;
}

void Connection::nachFehler()
{
    if (!db_ || sqlite3_get_autocommit(db_) == 0)
        return; // the transaction goes on; its commit or rollback ends it
    switch (sqlite3_errcode(db_) & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
        parkReaders();
        break;
    default:
        break;
    }
}

void Connection::endScopes()
{
    ++epoch_;
    scopes_ = 0;
    lost_ = false;
}

void Connection::beginBatch()
{
    if (!db_)
        raise(nullptr);
    ++batchHolders_;
    if (batchHolders_ > 1 && batch_) {
        checkWrite();
        return;
    }
    batch_.reset();
    batchVerwerfen_ = false;
    batchGemeldet_ = false;
    batch_ = std::make_unique<Transaction>(*this);
}

void Connection::endBatch(bool speichern)
{
    if (batchHolders_ > 0)
        --batchHolders_;
    if (!speichern)
        batchVerwerfen_ = true;
    if (batchHolders_ > 0) {
        checkWrite();
        return;
    }
    // The last holder of the batch commits for all, or rolls back what one holder discarded.
    const std::unique_ptr<Transaction> t = std::move(batch_);
    const bool verwerfen = batchVerwerfen_;
    batchVerwerfen_ = false;
    batchGemeldet_ = false;
    if (!t)
        return;
    if (verwerfen) {
        t->rollback();
        if (speichern)
            throw DbError(QStringLiteral("Der Schreibvorgang wurde verworfen; nichts davon "
                                         "wurde gespeichert."));
        return;
    }
    t->commit();
}

void Connection::merkeBatchFehler()
{
    noteLoss();
    // A full disk ends the batch's use even where SQLite kept its transaction.
    const bool voll = db_ && (sqlite3_errcode(db_) & 0xff) == SQLITE_FULL;
    if (batchHolders_ > 0 && (lost_ || voll))
        batchGemeldet_ = true;
}

void Connection::noteLoss()
{
    if (scopes_ > 0 && db_ && sqlite3_get_autocommit(db_))
        lost_ = true;
}

void Connection::checkWrite()
{
    noteLoss();
    if (lost_)
        throw DbError(QString::fromUtf8(kVerloren));
}

void Connection::parkReaders()
{
    const QVector<Query *> r = readers_;
    for (Query *q : r)
        q->park();
}

void Connection::addReader(Query *q)
{
    if (!readers_.contains(q))
        readers_.append(q);
}

void Connection::removeReader(Query *q)
{
    readers_.removeAll(q);
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Connection &con) : con_(con), epoch_(0)
{
    if (!con.db_)
        raise(nullptr);
    con.checkWrite();
    if (con.inTransaction()) {
        savepoint_ = "qd_sp" + QByteArray::number(++con.savepointNr_);
        con.execRaw(("SAVEPOINT " + savepoint_ + ';').constData());
    } else {
        con.execRaw("BEGIN TRANSACTION;");
    }
    epoch_ = con.epoch_;
    ++con.scopes_;
    active_ = true;
}

Connection &Transaction::orThrow(Connection *con)
{
    if (!con)
        raise(nullptr);
    return *con;
}

Transaction::~Transaction()
{
    try {
        rollback();
    } catch (...) {
    }
}

bool Transaction::gueltig() const
{
    return active_ && epoch_ == con_.epoch_ && con_.db_;
}

// Leaves an inner scope; the outer ones keep a loss noticed meanwhile.
void Transaction::ende()
{
    active_ = false;
    if (con_.scopes_ > 0)
        --con_.scopes_;
    if (con_.scopes_ == 0)
        con_.lost_ = false;
}

void Transaction::commit()
{
    if (!gueltig()) {
        active_ = false;
        return;
    }
    con_.noteLoss();
    if (con_.lost_) {
        if (savepoint_.isEmpty())
            con_.endScopes();
        else
            ende();
        active_ = false;
        throw DbError(QString::fromUtf8(kVerloren));
    }
    if (savepoint_.isEmpty()) {
        active_ = false;
        con_.commit(); // rolls back and throws when the commit fails
        return;
    }
    ende();
    con_.execRaw(("RELEASE " + savepoint_ + ';').constData());
}

void Transaction::rollback()
{
    if (!gueltig()) {
        active_ = false;
        return;
    }
    if (savepoint_.isEmpty()) {
        active_ = false;
        con_.rollback();
        return;
    }
    ende();
    if (con_.inTransaction()) {
        con_.parkReaders();
        const QByteArray sql = "ROLLBACK TO " + savepoint_ + "; RELEASE " + savepoint_ + ';';
        sqlite3_exec(con_.db_, sql.constData(), nullptr, nullptr, nullptr);
        con_.schemaGeaendert();
    }
}

// ---------------------------------------------------------------- Query

Query::Query(Connection *con) : con_(con) {}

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
    stopStepping();
    if (stmt_) {
        // Back to the connection's stock while it is the one that prepared the statement.
        const auto lebt = conLebt_.lock();
        if (lebt)
            (*lebt)->prepared_.removeOne(this);
        if (lebt && *lebt == con_ && con_->isOpen() && stmtGeneration_ == con_->generation() &&
            stmtSchema_ == con_->schemaStand_)
            con_->gibStatement(std::move(stmtText_), stmt_, fields_);
        else
            sqlite3_finalize(stmt_);
    }
    stmt_ = nullptr;
    stmtText_.clear();
    conLebt_.reset();
    stmtGeneration_ = -1;
}

void Query::setSql(const QString &sql)
{
    if (sql == sql_)
        return;
    finalize();
    close();
    sql_ = sql;
    stoertLeser_ = stoertLeser(sql.left(16).toUtf8());
    named_.clear();
    positional_.clear();
    fields_.clear();
    newFields();
}

void Query::newFields()
{
    static int zaehler = 0;
    fieldsStamp_ = ++zaehler;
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
    QByteArray text = sql_.toUtf8();
    if (!con_->nimmStatement(text, stmt_, fields_)) {
        if (sqlite3_prepare_v3(con_->handle(), text.constData(), int(text.size()),
                               SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
            if (stmt_)
                sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            raise(con_->handle());
        }
        if (!stmt_)
            throw DbError(QStringLiteral("Leere SQL-Anweisung"));
        fields_.clear();
        const int n = sqlite3_column_count(stmt_);
        for (int c = 0; c < n; ++c)
            fields_.append(QString::fromUtf8(sqlite3_column_name(stmt_, c)));
    }
    // Only a statement that writes can change the schema.
    if (!sqlite3_stmt_readonly(stmt_))
        con_->pruefeSchema(text);
    stmtGeneration_ = con_->generation();
    stmtSchema_ = con_->schemaStand_;
    stmtText_ = std::move(text);
    conLebt_ = con_->lebt_;
    con_->prepared_.append(this);
    newFields();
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
    maxHeld_ = 0;
    rowsAffected_ = 0;
    rowsStepped_ = 0;
    prepare();
    bindAll();
    // A statement that writes runs to its end at once, as it did before.
    const bool schreibt = sqlite3_stmt_readonly(stmt_) == 0;
    if (schreibt) {
        con_->checkWrite();
        if (stoertLeser_)
            con_->parkReaders();
    } else {
        con_->noteLoss();
    }
    stepping_ = true;
    con_->addReader(this);
    while (stepping_ && (schreibt || holdLimit <= 0 || rows_.size() < holdLimit))
        stepRow(true);
    pos_ = rows_.isEmpty() ? -1 : 0;
}

void Query::stopStepping()
{
    if (stepping_) {
        if (stmt_)
            sqlite3_reset(stmt_);
        if (con_)
            con_->removeReader(this);
    }
    stepping_ = false;
}

void Query::park()
{
    if (!stepping_)
        return;
    stopStepping();
    parked_ = true;
}

// Runs the statement again and passes over the rows before `from`.
void Query::restart(int from)
{
    stopStepping();
    parked_ = false;
    rows_.clear();
    base_ = 0;
    prepare();
    bindAll();
    stepping_ = true;
    con_->addReader(this);
    while (base_ < from && stepRow(false)) {
    }
}

// One row more from the statement: held when `keep`, else only counted (nothing is held then).
bool Query::stepRow(bool keep)
{
    if (parked_) {
        // Resume after the rows fetched; the held ones stay.
        const int n = rowCount();
        const int b = base_;
        QVector<QVector<Value>> gehalten = std::move(rows_);
        restart(n);
        rows_ = std::move(gehalten);
        base_ = b;
    }
    if (!stepping_)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_DONE) {
        stopStepping();
        return false;
    }
    if (rc != SQLITE_ROW) {
        const QString text = errorText(con_->handle());
        stopStepping();
        rows_.clear();
        base_ = 0;
        pos_ = -1;
        con_->nachFehler();
        throw DbError(text);
    }
    ++rowsStepped_;
    if (!keep) {
        ++base_;
        return true;
    }
    const int n = int(fields_.size());
    QVector<Value> r;
    if (!spare_.isEmpty()) {
        r = std::move(spare_.last());
        spare_.removeLast();
    }
    r.resize(n);
    // Copies a column's bytes into the cell, in its own buffer when that is big enough.
    auto setBytes = [](QByteArray &b, const char *p, int len) {
        if (b.isDetached() && b.capacity() >= len && len > 0) {
            b.resize(len);
            std::memcpy(b.data(), p, size_t(len));
        } else {
            b = QByteArray(p, len);
        }
    };
    for (int c = 0; c < n; ++c) {
        Value &v = r[c];
        v.i = 0;
        v.d = 0;
        // The column's value once, read through the value calls (one API round per column).
        sqlite3_value *sv = sqlite3_column_value(stmt_, c);
        switch (sqlite3_value_type(sv)) {
        case SQLITE_INTEGER:
            v.kind = Value::Int;
            v.i = sqlite3_value_int64(sv);
            v.bytes.clear();
            break;
        case SQLITE_FLOAT:
            v.kind = Value::Real;
            v.d = sqlite3_value_double(sv);
            v.bytes.clear();
            break;
        case SQLITE_TEXT: {
            v.kind = Value::Text;
            const char *p = reinterpret_cast<const char *>(sqlite3_value_text(sv));
            setBytes(v.bytes, p, sqlite3_value_bytes(sv));
            break;
        }
        case SQLITE_BLOB:
            if (fetchBlobs) {
                v.kind = Value::Blob;
                const char *p = static_cast<const char *>(sqlite3_value_blob(sv));
                setBytes(v.bytes, p, sqlite3_value_bytes(sv));
                break;
            }
            [[fallthrough]];
        default:
            v.kind = Value::Null;
            v.bytes.clear();
            break;
        }
    }
    rows_.append(std::move(r));
    trimHeld();
    return true;
}

void Query::trimHeld()
{
    if (holdLimit > 0 && rows_.size() > holdLimit) {
        const int weg = int(rows_.size()) - holdLimit;
        for (int i = 0; i < weg; ++i)
            spare(std::move(rows_[i]));
        rows_.remove(0, weg);
        base_ += weg;
    }
    maxHeld_ = qMax(maxHeld_, int(rows_.size()));
}

// Makes row p held when the result has it.
void Query::stepTo(int p)
{
    if (p < 0)
        return;
    if (p < base_)
        restart(qMax(0, p - qMax(holdLimit, 1) + 1));
    while (p >= rowCount() && stepRow(true)) {
    }
}

void Query::setPosition(int p)
{
    stepTo(p);
    pos_ = p;
}

void Query::first()
{
    stepTo(0);
    pos_ = rowCount() > 0 ? 0 : -1;
}

void Query::last()
{
    while (stepRow(true)) {
    }
    pos_ = rowCount() - 1;
}

int Query::execute()
{
    close();
    prepare();
    bindAll();
    con_->checkWrite();
    if (stoertLeser_)
        con_->parkReaders();
    const int64_t vorher = sqlite3_total_changes64(con_->handle());
    int rc;
    do
        rc = sqlite3_step(stmt_);
    while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) {
        const QString text = errorText(con_->handle());
        sqlite3_reset(stmt_);
        con_->nachFehler();
        throw DbError(text);
    }
    sqlite3_reset(stmt_);
    rowsAffected_ = int(sqlite3_total_changes64(con_->handle()) - vorher);
    return rowsAffected_;
}

void Query::spare(QVector<Value> &&r)
{
    // No more rows are kept than a window holds, only while nothing else shares them and none
    // holds a big value.
    if (spare_.size() >= (holdLimit > 0 ? holdLimit : 16) || !r.isDetached())
        return;
    for (const Value &v : r)
        if (v.bytes.capacity() > 64 * 1024)
            return;
    spare_.append(std::move(r));
}

void Query::close()
{
    stopStepping();
    parked_ = false;
    for (QVector<Value> &r : rows_)
        spare(std::move(r));
    rows_.clear();
    rows_.squeeze();
    base_ = 0;
    pos_ = -1;
}

int Query::fieldIndex(const QString &name, bool caseInsensitive) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) ==
            0)
            return i;
    return -1;
}

const Value &Query::value(int field) const
{
    static const Value none;
    if (!hasRow() || field < 0 || field >= row().size())
        return none;
    return row()[field];
}

const Value &Query::value(const QString &name) const
{
    return value(fieldIndex(name));
}

bool Query::locate(const QString &field, int64_t v, bool onlyHeld)
{
    const int f = fieldIndex(field);
    if (f < 0)
        return false;
    auto passt = [&](const QVector<Value> &r) { return !r[f].isNull() && r[f].toInt() == v; };
    for (int r = 0; r < rows_.size(); ++r)
        if (passt(rows_[r])) {
            pos_ = base_ + r;
            return true;
        }
    if (onlyHeld)
        return false;
    // On through the result, then the rows before the ones held.
    const int vorher = base_;
    while (stepRow(true))
        if (passt(rows_.last())) {
            pos_ = rowCount() - 1;
            return true;
        }
    if (vorher > 0) {
        restart(0);
        while (rowCount() < vorher && stepRow(true))
            if (passt(rows_.last())) {
                pos_ = rowCount() - 1;
                return true;
            }
    }
    return false;
}

void Query::setValue(int field, const Value &v)
{
    if (hasRow() && field >= 0 && field < row().size())
        rows_[pos_ - base_][field] = v;
}

void Query::appendRow(QVector<Value> r)
{
    // The row goes after the rows fetched; the statement is not stepped further.
    stopStepping();
    parked_ = false;
    r.resize(fields_.size());
    rows_.append(std::move(r));
    trimHeld();
    pos_ = rowCount() - 1;
}

QString erklaerungIn(const QString &meldung)
{
    for (const char *e : kErklaerungen)
        if (meldung.contains(QString::fromUtf8(e)))
            return QString::fromUtf8(e);
    return QString();
}

} // namespace qdsql
