/*
 * Shows an SQLite table in index order through a cache of consecutive rows, so a large table can
 * be scrolled without being loaded whole. Open works out the key columns and reads the first page;
 * later moves go through gehe, which finds the target row, and zeigeAn, which places the shown
 * rows and has stelleSicher fetch what is missing. Row numbers start at 1, but the total and the
 * rank of the cached rows may stay provisional, marked by anzahlOffen_ and rangOffen_. They are
 * settled on demand by anzahl and loeseRang, or by ZaehleNachher on a pool thread, whose answer
 * uebernimm accepts if the table is unchanged.
 */
#include "browse/DatenFenster.h"

#include "browse/BrowseIntern.h"
#include "data/dbBase_SqLite.h"
#include "data/dbBase_SqLiteText.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <mutex>

using qdsql::DbError;
using qdsql::Query;
using qdsql::Value;
using namespace qdbrowseintern;

namespace {

// Every string literal of a condition compared without regard to case.
QString ohneFallUnterschied(const QString &bed)
{
    // Walks the text once and adds the collation after each closing quote: Name = 'O''B' becomes
    // Name = 'O''B' COLLATE NOCASE. The doubled quote has to be skipped as a pair, or the
    // collation would land inside the literal.
    QString r;
    bool inText = false;
    for (int i = 0; i < bed.size(); ++i) {
        const QChar c = bed[i];
        r += c;
        if (c != QLatin1Char('\''))
            continue;
        if (inText && i + 1 < bed.size() && bed[i + 1] == QLatin1Char('\'')) {
            r += bed[++i]; // doubled quote inside the literal
            continue;
        }
        inText = !inText;
        if (!inText)
            r += QStringLiteral(" COLLATE NOCASE");
    }
    return r;
}

} // namespace

// A count taken off the window's thread: its SQL texts, what it refers to and its answers.
struct TDatenFenster::Nachzaehlung
{
    // Filled on the window's thread before the worker starts. The worker reads these copies and
    // not the window, which may be changed or destroyed meanwhile.
    QString datei;
    QString anzahlSql, quelle; // empty: the count is known
    QVector<QPair<QString, QString>> filter;
    QString rangSql;           // empty: the rank is known
    Parameter rangPar;
    int rangEpoche = 0, rangBasis = 0; // the provisional number of the anchor row
    int64_t aenderungen = 0, version = 0;
    std::function<void()> fertig;
    int anzahl = -1, vor = -1; // answers; -1: not taken
    // The counting connection while it counts, to break off a count no longer wanted.
    std::mutex sperre;
    sqlite3 *db = nullptr;
    bool abgebrochen = false;
    void brichAb()
    {
        // The flag covers a worker that has not opened its connection yet, the interrupt one that
        // is already counting. Both happen under the lock, so the handle cannot be closed between
        // the test and the call.
        const std::lock_guard<std::mutex> g(sperre);
        abgebrochen = true;
        if (db)
            sqlite3_interrupt(db);
    }
};

// lebt_ is the window's sign of life: a worker's answer holds it weakly, and it expires together
// with the window.
TDatenFenster::TDatenFenster(qdsql::Connection *connection)
    : Connection(connection), lebt_(std::make_shared<TDatenFenster *>(this))
{
}

TDatenFenster::~TDatenFenster()
{
    // The running count is owned jointly with its worker, so it outlives the window; breaking it
    // off just ends work nobody waits for.
    if (nachzaehlung_)
        nachzaehlung_->brichAb();
}

// ---------------------------------------------------------------- fields

void TDatenFenster::FieldDefsUpdate()
{
    pruefeOffen();
    Query q(Connection);
    // LIMIT 0 yields the column names without reading a row.
    q.setSql(QStringLiteral("SELECT * FROM ") + qdsql::bezeichner(TableName) +
             QStringLiteral(" LIMIT 0;"));
    q.open();
    FieldDefs = q.fieldNames();
}

void TDatenFenster::CreateFieldsFromDefs()
{
    for (const QString &d : FieldDefs) {
        // A field already present under this name is kept with its settings, so repeated calls add
        // no duplicates.
        if (FieldIndex(d) >= 0)
            continue;
        TFensterFeld f;
        f.FieldName = d;
        f.Name = d;
        Fields.append(f);
    }
}

void TDatenFenster::AddCalcField(const QString &fieldName, const QString &componentName, int size,
                                 int tag)
{
    TFensterFeld f;
    f.FieldName = fieldName;
    f.Name = componentName;
    f.berechnet = true;
    f.Size = size;
    f.Tag = tag;
    Fields.append(f);
    // The calculated values of a row are stored by position among the calculated fields. A new
    // field makes those lists too short, so cached rows must be computed again.
    for (Zeile &z : cache_)
        z.calcDa = false;
}

int TDatenFenster::FieldIndex(const QString &fieldName) const
{
    // Compares with regard to case, unlike ComponentIndex; both return -1 when nothing matches.
    for (int i = 0; i < Fields.size(); ++i)
        if (Fields[i].FieldName == fieldName)
            return i;
    return -1;
}

int TDatenFenster::ComponentIndex(const QString &componentName) const
{
    for (int i = 0; i < Fields.size(); ++i)
        if (Fields[i].Name.compare(componentName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TDatenFenster::FreeComponent(const QString &componentName)
{
    const int i = ComponentIndex(componentName);
    if (i >= 0)
        Fields.remove(i);
}

// ---------------------------------------------------------------- SQL texts

void TDatenFenster::pruefeOffen() const
{
    // Guards the entry points that build SQL; a missing connection or table name ends in a DbError
    // before any statement is made.
    if (!Connection || !Connection->isOpen())
        throw DbError(QStringLiteral("Datenbank nicht geöffnet"));
    if (TableName.isEmpty())
        throw DbError(QStringLiteral("Kein Tabellenname angegeben"));
}

void TDatenFenster::ermittleSpalten()
{
    QString key;
    if (!IndexName.isEmpty()) {
        bool gefunden = false;
        // The driver counts its sort keys from 1 while the list starts at 0, hence keys[k - 1]. An
        // index name that no sort key produces, or one given without a driver, is an error.
        if (Treiber) {
            const QStringList &keys = Treiber->getSortKeys();
            for (int k = 1; k <= keys.size() && !gefunden; ++k)
                if (Treiber->AufbauOrder(k, QString(), false, false) == IndexName) {
                    key = keys[k - 1];
                    gefunden = true;
                }
        }
        if (!gefunden)
            throw DbError(QStringLiteral("Index ") + IndexName + QStringLiteral(" nicht gefunden"));
    }
    QVector<qdsqltext::FensterSpalte> s;
    // Without an index the rows are ordered by the row id alone.
    if (key.isEmpty())
        key = kRowID;
    if (!qdsqltext::fensterSpalten(key, s))
        throw DbError(QStringLiteral("Index ") + IndexName +
                      QStringLiteral(" kann nicht gelesen werden"));
    order_.clear();
    for (const auto &c : s)
        order_.append({c.name, c.absteigend});
}

void TDatenFenster::bindeFilter(Query &q, const QVector<QPair<QString, QString>> &filter)
{
    // A parameter is bound where its name occurs in the statement, since a switched-off filter
    // leaves its values without a placeholder.
    for (const auto &p : filter)
        if (q.sql().contains(QLatin1Char(':') + p.first))
            q.setParam(p.first, Value::fromText(p.second));
}

void TDatenFenster::oeffne(Query &q, const QString &sql, const Parameter &par) const
{
    q.setSql(sql);
    for (const auto &p : par)
        q.setParam(p.first, p.second);
    bindeFilter(q, FilterParameter);
    q.open();
}

QString TDatenFenster::indexedBy() const
{
    // INDEXED BY makes SQLite fail when it cannot use the named index, where it would otherwise
    // choose another plan.
    return IndexName.isEmpty() ? QString() : QStringLiteral(" INDEXED BY ") + IndexName;
}

QString TDatenFenster::filterSql() const
{
    if (!Filtered || Filter.trimmed().isEmpty())
        return QString();
    // The filter is joined with further conditions, so its text is checked for that before it is
    // used. A blank or switched-off filter counts as none and is not checked.
    if (!qdsqltext::bedingungFortsetzbar(Filter))
        throw DbError(QStringLiteral("Ungültiger Filter: ") + Filter);
    return FilterCaseInsensitive ? ohneFallUnterschied(Filter) : Filter;
}

QString TDatenFenster::wo(const QString &bedingung) const
{
    // Both parts get parentheses so that an OR stays inside its own part: condition a = 1 with
    // filter b = 2 OR c = 3 gives WHERE (a = 1) AND (b = 2 OR c = 3).
    QStringList b;
    if (!bedingung.isEmpty())
        b << QLatin1Char('(') + bedingung + QLatin1Char(')');
    const QString f = filterSql();
    if (!f.isEmpty())
        b << QLatin1Char('(') + f + QLatin1Char(')');
    return b.isEmpty() ? QString() : QStringLiteral(" WHERE ") + b.join(QStringLiteral(" AND "));
}

QString TDatenFenster::orderSpalten() const
{
    QStringList o;
    for (const Spalte &s : order_)
        o << s.name + (s.absteigend ? QStringLiteral(" DESC") : QString());
    return o.join(QLatin1Char(','));
}

QString TDatenFenster::fensterSelectSql() const
{
    return QStringLiteral("SELECT * FROM ") + qdsql::bezeichner(TableName) + indexedBy() +
           wo(QString()) + QStringLiteral(" ORDER BY ") + orderSpalten() +
           QStringLiteral(" LIMIT ") + QString::number(RowsetSize) + QLatin1Char(';');
}

QStringList TDatenFenster::arme(const QVector<Value> &anker, bool nachher, bool mitGleich,
                                Parameter &par, int nurSpalten) const
{
    // One condition per key column, each a range of the index; they come in the order of the
    // rows they hold, the nearest to the anchor first.
    const int n = nurSpalten < 0 ? int(order_.size()) : std::min(nurSpalten, int(order_.size()));
    QVector<QStringList> gruppen;
    QString vorne;
    for (int j = 0; j < n; ++j) {
        const QString &c = order_[j].name;
        const Value &v = anker[j];
        const QString p = QStringLiteral(":a") + QString::number(j);
        // A null value gets no parameter; it is compared with IS NULL or IS NOT NULL below, since
        // = and > are not true for null.
        if (!v.isNull())
            par.append({p.mid(1), v});
        // Larger values lie after the anchor in an ascending column and before it in a descending
        // one.
        const bool groesser = order_[j].absteigend != nachher;
        QStringList g;
        // SQLite sorts null below every value. So all non-null rows are larger than a null anchor,
        // nothing is smaller than it, and the rows smaller than a value include the null ones. The
        // row id cannot be null and needs no such condition.
        if (groesser) {
            g << vorne + (v.isNull() ? c + QStringLiteral(" IS NOT NULL")
                                     : c + QStringLiteral(" > ") + p);
        } else if (!v.isNull()) {
            g << vorne + c + QStringLiteral(" < ") + p;
            if (c != kRowID)
                g << vorne + c + QStringLiteral(" IS NULL");
        }
        gruppen.append(g);
        vorne += (v.isNull() ? c + QStringLiteral(" IS NULL") : c + QStringLiteral(" = ") + p) +
                 QStringLiteral(" AND ");
    }
    QStringList r;
    // Cuts the trailing " AND ", five characters, off the collected equalities.
    if (mitGleich && n > 0)
        r << vorne.left(vorne.size() - 5);
    // Later key columns come first, because rows that share more leading columns with the anchor
    // lie closer to it.
    for (int j = int(gruppen.size()) - 1; j >= 0; --j)
        r += gruppen[j];
    return r;
}

QVector<Value> TDatenFenster::schluesselVon(const Zeile &z) const
{
    // Values follow the order of order_, as arme expects them; a key column that is not among the
    // read columns becomes null.
    QVector<Value> k;
    for (int i : orderFeld_)
        k.append(i >= 0 && i < z.werte.size() ? z.werte[i] : Value());
    return k;
}

// ---------------------------------------------------------------- reading

QVector<TDatenFenster::Zeile> TDatenFenster::hole(const QString &sql, const Parameter &par)
{
    Query q(Connection);
    oeffne(q, sql, par);
    // The column names are taken from the first statement after opening and serve as the index
    // into the values of all rows read later.
    if (spaltenNamen_.isEmpty())
        spaltenNamen_ = q.fieldNames();
    QVector<Zeile> r;
    for (q.first(); q.hasRow(); q.setPosition(q.position() + 1))
        r.append({q.row(), {}, false});
    ++zaehler.fenster;
    zaehler.zeilen += int(r.size());
    return r;
}

QVector<TDatenFenster::Zeile> TDatenFenster::holeAb(const QVector<Value> &anker, bool nachher,
                                                    bool mitGleich, int limit)
{
    // Reads up to limit rows next to the anchor and returns them in window order, whichever side
    // they come from. An empty result means that no row lies there, that no range is possible or
    // that limit is not positive.
    Parameter par;
    const QStringList a = arme(anker, nachher, mitGleich, par);
    if (a.isEmpty() || limit <= 0)
        return {};
    QStringList sel;
    for (const QString &arm : a)
        sel << QStringLiteral("SELECT * FROM ") + qdsql::bezeichner(TableName) + indexedBy() +
                   wo(arm);
    QStringList o;
    // Backwards, the sort is turned round so that LIMIT keeps the rows nearest to the anchor:
    // before M it reads L, K, J, and the reversal below makes that J, K, L.
    for (const Spalte &s : order_)
        o << s.name + (s.absteigend == nachher ? QStringLiteral(" DESC") : QString());
    QVector<Zeile> r = hole(sel.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ") +
                                o.join(QLatin1Char(',')) + QStringLiteral(" LIMIT ") +
                                QString::number(limit) + QLatin1Char(';'),
                            par);
    if (!nachher)
        std::reverse(r.begin(), r.end());
    return r;
}

int TDatenFenster::zaehle(const QString &sql, const Parameter &par, bool zaehlung)
{
    // Runs a statement that returns a single number; no row counts as 0. With zaehlung false the
    // statistics are left alone, as for the partial counts in springe.
    Query q(Connection);
    oeffne(q, sql, par);
    if (zaehlung)
        ++zaehler.zaehlungen;
    q.first();
    return q.hasRow() ? int(q.value(0).toInt()) : 0;
}

QString TDatenFenster::zaehlVorSql(const QVector<Value> &anker, Parameter &par) const
{
    // The rows before the anchor are the sum of its ranges, so the anchor's own number is this
    // result plus 1. No range at all, as before a null in a single ascending column, gives 0.
    const QStringList a = arme(anker, false, false, par);
    if (a.isEmpty())
        return QStringLiteral("SELECT 0;");
    QStringList teile;
    for (const QString &arm : a)
        teile << QStringLiteral("(SELECT COUNT(*) FROM ") + qdsql::bezeichner(TableName) +
                     indexedBy() + wo(arm) + QLatin1Char(')');
    return QStringLiteral("SELECT ") + teile.join(QStringLiteral(" + ")) + QLatin1Char(';');
}

QString TDatenFenster::zaehlAlleSql() const
{
    // No INDEXED BY here: the order is irrelevant to a total, so SQLite may pick the cheapest way
    // to count.
    return QStringLiteral("SELECT COUNT(*) FROM ") + qdsql::bezeichner(TableName) + wo(QString()) +
           QLatin1Char(';');
}

int TDatenFenster::zaehleVor(const QVector<Value> &anker)
{
    Parameter par;
    const QString sql = zaehlVorSql(anker, par);
    return zaehle(sql, par);
}

bool TDatenFenster::springe(const QVector<Value> &anker, bool nachher, int n, QVector<Value> &ziel)
{
    // The n-th row after the anchor (or from the start or end), found by its key alone: each
    // range is skipped whole by its count until the one that holds the row.
    QStringList cols;
    for (const Spalte &s : order_)
        cols << s.name;
    const QString spalten = cols.join(QLatin1Char(','));
    QStringList o;
    for (const Spalte &s : order_)
        o << s.name + (s.absteigend == nachher ? QStringLiteral(" DESC") : QString());
    Parameter par;
    const QStringList bereiche =
        anker.isEmpty() ? QStringList{QString()} : arme(anker, nachher, false, par);
    ++zaehler.spruenge;
    // OFFSET counts from 0, n from 1. For n = 10 the first range is asked at offset 9; if it holds
    // 4 rows, the next range is asked at offset 5.
    int rest = n - 1;
    for (const QString &arm : bereiche) {
        Query q(Connection);
        q.setSql(QStringLiteral("SELECT ") + spalten + QStringLiteral(" FROM ") +
                 qdsql::bezeichner(TableName) + indexedBy() + wo(arm) +
                 QStringLiteral(" ORDER BY ") + o.join(QLatin1Char(',')) +
                 QStringLiteral(" LIMIT 1 OFFSET ") + QString::number(rest) + QLatin1Char(';'));
        // A range mentions part of the anchor's values, so just the parameters found in its text
        // are bound.
        for (const auto &p : par)
            if (arm.contains(QLatin1Char(':') + p.first))
                q.setParam(p.first, p.second);
        bindeFilter(q, FilterParameter);
        q.open();
        q.first();
        if (q.hasRow()) {
            ziel = q.row();
            return true;
        }
        Parameter eigene;
        for (const auto &p : par)
            if (arm.contains(QLatin1Char(':') + p.first))
                eigene.append(p);
        rest -= zaehle(QStringLiteral("SELECT COUNT(*) FROM ") + qdsql::bezeichner(TableName) +
                           indexedBy() + wo(arm) + QLatin1Char(';'),
                       eigene, false);
        // The count says the range reaches past the offset although the query found no row there,
        // so the two statements saw different tables and the search is given up.
        if (rest < 0)
            return false;
    }
    return false;
}

void TDatenFenster::leseStand(int64_t &aenderungen, int64_t &version) const
{
    // The two numbers complement each other: total_changes counts what this connection wrote,
    // data_version moves when another connection has committed. A result remains usable while both
    // are equal.
    aenderungen = sqlite3_total_changes64(Connection->handle());
    Query q(Connection);
    q.setSql(QStringLiteral("PRAGMA data_version;"));
    q.open();
    q.first();
    version = q.hasRow() ? q.value(0).toInt() : 0;
}

void TDatenFenster::merkeStand()
{
    leseStand(standAenderungen_, standVersion_);
}

QString TDatenFenster::zaehlQuelle() const
{
    // The filter's values belong to it: the same text with other words counts other rows.
    QString r = TableName + QLatin1Char('\n') + wo(QString());
    if (Filtered)
        for (const auto &p : FilterParameter)
            r += QLatin1Char('\n') + p.first + QLatin1Char('=') + p.second;
    return r;
}

void TDatenFenster::zaehleAlle()
{
    const int n = zaehle(zaehlAlleSql(), {});
    int64_t aenderungen = 0, version = 0;
    leseStand(aenderungen, version);
    merkeAnzahl(n, aenderungen, version);
}

// The count of the window, kept with its filter and the table's state it was taken in.
void TDatenFenster::merkeAnzahl(int n, int64_t aenderungen, int64_t version)
{
    anzahl_ = n;
    anzahlOffen_ = false;
    ZaehlStand z;
    z.quelle = zaehlQuelle();
    z.anzahl = anzahl_;
    z.aenderungen = aenderungen;
    z.version = version;
    // An older count of the same source is replaced, the newest stands first, and the list is cut
    // to four.
    for (int i = 0; i < zaehlStaende_.size(); ++i)
        if (zaehlStaende_[i].quelle == z.quelle) {
            zaehlStaende_.remove(i);
            break;
        }
    zaehlStaende_.prepend(z);
    constexpr int kMerkZahlen = 4;
    if (zaehlStaende_.size() > kMerkZahlen)
        zaehlStaende_.resize(kMerkZahlen);
}

int TDatenFenster::anzahl()
{
    // Counts the table when the total is still provisional, so this may take long on a large
    // table; code that can live with a lower bound reads anzahl_ directly.
    if (aktiv_ && anzahlOffen_)
        zaehleAlle();
    return anzahl_;
}

void TDatenFenster::verschiebe(int d)
{
    // All row numbers move together once the true rank is known. If the cache began provisionally
    // at 1 and 400 rows lie before it, d is 400 and row 51 becomes 451. verschiebung_ adds up the
    // shifts so that gehe and MoveBy can correct numbers they took earlier.
    cacheStart_ += d;
    recNo_ += d;
    anzeigeStart_ += d;
    verschiebung_ += d;
    if (anzahlOffen_)
        anzahl_ = std::max(anzahl_, cacheEnde());
}

// Two counts ask the same of the same state of the table.
bool TDatenFenster::gleicheZaehlung(const Nachzaehlung &a, const Nachzaehlung &b)
{
    // NaN differs from itself, so it is tested separately; otherwise a key holding one would
    // restart the same count again and again.
    const auto gleich = [](const qdsql::Value &x, const qdsql::Value &y) {
        return x.kind == y.kind && x.i == y.i && x.bytes == y.bytes &&
               (x.d == y.d || (std::isnan(x.d) && std::isnan(y.d)));
    };
    if (a.datei != b.datei || a.anzahlSql != b.anzahlSql || a.quelle != b.quelle ||
        a.rangSql != b.rangSql || a.rangEpoche != b.rangEpoche || a.rangBasis != b.rangBasis ||
        a.aenderungen != b.aenderungen || a.version != b.version ||
        a.rangPar.size() != b.rangPar.size())
        return false;
    for (qsizetype i = 0; i < a.rangPar.size(); ++i)
        if (a.rangPar[i].first != b.rangPar[i].first ||
            !gleich(a.rangPar[i].second, b.rangPar[i].second))
            return false;
    return true;
}

bool TDatenFenster::ZaehleNachher(std::function<void()> fertig)
{
    // Starts counting whatever is still provisional and returns true if a count is under way. On
    // false fertig is not kept, and an open number is taken by anzahl or loeseRang when it is
    // asked for.
    if (!aktiv_ || (!anzahlOffen_ && !(rangOffen_ && !cache_.isEmpty())))
        return false;
    if (!QCoreApplication::instance() || !Connection || !Connection->isOpen() ||
        Cursor == TFensterCursor::ckStatic)
        return false;
    // Another connection sees only what is committed.
    const QString datei = Connection->database();
    if (datei.isEmpty() || datei == QLatin1String(":memory:") ||
        !sqlite3_get_autocommit(Connection->handle()))
        return false;
    auto n = std::make_shared<Nachzaehlung>();
    n->datei = datei;
    n->filter = FilterParameter;
    if (anzahlOffen_) {
        n->anzahlSql = zaehlAlleSql();
        n->quelle = zaehlQuelle();
    }
    // The first cached row is the anchor. Its provisional number is noted, because rows may be
    // added in front of it before the answer comes.
    if (rangOffen_ && !cache_.isEmpty()) {
        n->rangSql = zaehlVorSql(schluesselVon(cache_.first()), n->rangPar);
        n->rangEpoche = rangEpoche_;
        n->rangBasis = cacheStart_;
    }
    // The table's state is noted before counting, so a change during the count makes uebernimm
    // reject the answer.
    leseStand(n->aenderungen, n->version);
    // The same count still under way is kept: only who hears of its answer changes.
    if (nachzaehlung_ && gleicheZaehlung(*nachzaehlung_, *n)) {
        nachzaehlung_->fertig = std::move(fertig);
        return true;
    }
    n->fertig = std::move(fertig);
    // A count for another position or filter is broken off before the new one takes its place.
    if (nachzaehlung_)
        nachzaehlung_->brichAb();
    nachzaehlung_ = n;
    ++zaehler.gestartet;
    // The worker gets a weak reference and never follows it; it is locked in the queued call
    // further down.
    std::weak_ptr<TDatenFenster *> fenster = lebt_;
    QThreadPool::globalInstance()->start([n, fenster] {
        try {
            qdsql::Connection c;
            c.open(n->datei);
            // Known to brichAb only while open: the guard goes before the connection closes.
            struct Abmeldung
            {
                Nachzaehlung &n;
                ~Abmeldung()
                {
                    const std::lock_guard<std::mutex> g(n.sperre);
                    n.db = nullptr;
                }
            } abmeldung{*n};
            {
                const std::lock_guard<std::mutex> g(n->sperre);
                // brichAb may have come before the handle was known. Throwing here leads to the
                // handler below, which leaves both answers at -1.
                if (n->abgebrochen)
                    throw qdsql::DbError(QString());
                n->db = c.handle();
            }
            auto zahl = [&c, &n](const QString &sql, const Parameter &par) {
                Query q(&c);
                q.setSql(sql);
                for (const auto &p : par)
                    q.setParam(p.first, p.second);
                bindeFilter(q, n->filter);
                q.open();
                q.first();
                return q.hasRow() ? int(q.value(0).toInt()) : -1;
            };
            if (!n->anzahlSql.isEmpty())
                n->anzahl = zahl(n->anzahlSql, {});
            if (!n->rangSql.isEmpty())
                n->vor = zahl(n->rangSql, n->rangPar);
        } catch (const std::exception &) {
            n->anzahl = n->vor = -1; // taken when asked for
        }
        // The answer goes to the window's thread; a window gone by then drops it.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [n, fenster] {
                    if (const auto f = fenster.lock())
                        (*f)->uebernimm(n);
                },
                Qt::QueuedConnection);
    });
    return true;
}

void TDatenFenster::uebernimm(const std::shared_ptr<Nachzaehlung> &n)
{
    // A count that has been replaced may still deliver a usable number, but the callback belongs
    // to the latest one. It is called even if the answers are dropped, so the caller hears that
    // the count has ended.
    const bool aktuell = nachzaehlung_ == n;
    if (aktuell)
        nachzaehlung_.reset();
    int64_t aenderungen = 0, version = 0;
    if (aktiv_)
        leseStand(aenderungen, version);
    // Answers about a table changed meanwhile are dropped.
    if (aktiv_ && aenderungen == n->aenderungen && version == n->version) {
        // The epoch ties the rank to one positioning. The shift is the anchor's true number less
        // its provisional one: 400 rows before it and a basis of 1 give 401 - 1 = 400.
        if (n->vor >= 0 && rangOffen_ && rangEpoche_ == n->rangEpoche) {
            ++zaehler.nachher;
            rangOffen_ = false;
            verschiebe(n->vor + 1 - n->rangBasis);
        }
        // The filter may have been changed since the start, so the source is compared as well as
        // the table's state.
        if (n->anzahl >= 0 && anzahlOffen_ && zaehlQuelle() == n->quelle) {
            ++zaehler.nachher;
            merkeAnzahl(n->anzahl, aenderungen, version);
        }
    }
    if (aktuell && n->fertig)
        n->fertig();
}

void TDatenFenster::loeseRang()
{
    // Replaces the provisional numbers by true ones: the rows before the first cached row are
    // counted and everything is shifted by the difference. Costs nothing when the rank is already
    // known.
    if (!rangOffen_)
        return;
    rangOffen_ = false;
    if (!cache_.isEmpty())
        verschiebe(zaehleVor(schluesselVon(cache_.first())) + 1 - cacheStart_);
}

int TDatenFenster::RecordCount()
{
    return anzahl();
}

int TDatenFenster::RecNo()
{
    if (anzahl_ <= 0)
        return 0;
    // The number may still be provisional, so it is settled before it is given out, which can mean
    // a count.
    loeseRang();
    return recNo_;
}

int TDatenFenster::FirstShownRecNo()
{
    loeseRang();
    return anzeigeStart_;
}

bool TDatenFenster::geaendert() const
{
    if (sqlite3_total_changes64(Connection->handle()) != standAenderungen_)
        return true;
    Query q(Connection);
    q.setSql(QStringLiteral("PRAGMA data_version;"));
    q.open();
    q.first();
    return !q.hasRow() || q.value(0).toInt() != standVersion_;
}

// ---------------------------------------------------------------- opening

void TDatenFenster::Open()
{
    if (aktiv_)
        return;
    pruefeOffen();
    // Runs before any SQL is built, so the handler can still set the index or the filter.
    if (BeforeOpen)
        BeforeOpen(*this);
    ermittleSpalten();
    spaltenNamen_.clear();
    cache_.clear();
    cacheStart_ = 1;
    rangOffen_ = false;
    // The static cursor holds all rows from the start, so its total and its ranks are exact and no
    // later fetch is needed.
    if (Cursor == TFensterCursor::ckStatic) {
        cache_ = hole(QStringLiteral("SELECT * FROM ") + qdsql::bezeichner(TableName) +
                          indexedBy() + wo(QString()) + QStringLiteral(" ORDER BY ") +
                          orderSpalten() + QLatin1Char(';'),
                      {});
        anzahl_ = int(cache_.size());
        anzahlOffen_ = false;
    } else {
        // The first page first; a short one is the whole count. Otherwise a count taken
        // before with the same filter holds while the table is unchanged.
        cache_ = hole(fensterSelectSql(), {});
        anzahl_ = int(cache_.size());
        // With RowsetSize 50, 49 rows are the whole table, while 50 may be followed by more and
        // leave the total open.
        anzahlOffen_ = anzahl_ >= std::max(RowsetSize, 1);
        if (anzahlOffen_) {
            const QString quelle = zaehlQuelle();
            for (const ZaehlStand &z : std::as_const(zaehlStaende_)) {
                if (z.quelle != quelle)
                    continue;
                int64_t aenderungen = 0, version = 0;
                leseStand(aenderungen, version);
                if (aenderungen == z.aenderungen && version == z.version) {
                    anzahl_ = z.anzahl;
                    anzahlOffen_ = false;
                }
                break;
            }
        }
    }
    if (spaltenNamen_.isEmpty()) {
        FieldDefsUpdate();
        spaltenNamen_ = FieldDefs;
    }
    // Remembers where each key column stands in a row, for schluesselVon; -1 marks one that was
    // not found.
    orderFeld_.clear();
    for (const Spalte &s : order_)
        orderFeld_.append(int(spaltenNamen_.indexOf(s.name)));
    merkeStand();
    aktiv_ = true;
    recNo_ = anzahl_ > 0 ? 1 : 0;
    anzeigeStart_ = 1;
    bof_ = true;
    eof_ = anzahl_ == 0;
    // The display can be taller than the first page, so the remaining shown rows are fetched now.
    if (anzahl_ > 0)
        stelleSicher(1, pufferAnzahl_);
    melde();
}

void TDatenFenster::Close()
{
    // The remembered counts in zaehlStaende_ survive, so reopening an unchanged table with the
    // same filter can skip the count.
    aktiv_ = false;
    cache_.clear();
    anzahl_ = 0;
    anzahlOffen_ = rangOffen_ = false;
    recNo_ = 0;
    bof_ = eof_ = true;
}

// ---------------------------------------------------------------- moving

TDatenFenster::Zeile *TDatenFenster::zeileBei(int recNo)
{
    // Returns null for a row outside the cache. The pointer holds until cache_ is next changed.
    const int i = cacheIndex(recNo);
    return i >= 0 && i < cache_.size() ? &cache_[i] : nullptr;
}

void TDatenFenster::stelleSicher(int von, int bis)
{
    // Extends the cache so that it covers the rows from von to bis, as far as they exist, and then
    // trims it. It adds to the ends of what is there, so it does nothing on an empty cache; gehe
    // has to fill that first.
    von = std::max(von, 1);
    if (!anzahlOffen_)
        bis = std::min(bis, anzahl_);
    if (cache_.isEmpty() || von > bis)
        return;
    int ende = cacheEnde();
    if (bis > ende) {
        // Fetches at least a full page: with 50 rows cached, RowsetSize 50 and bis 64, rows 51 to
        // 100 are read and not just 14.
        const int limit = std::max(RowsetSize, bis - ende);
        QVector<Zeile> r = holeAb(schluesselVon(cache_.last()), true, false, limit);
        cache_ += r;
        if (anzahlOffen_) {
            anzahl_ = std::max(anzahl_, ende + int(r.size()));
            if (int(r.size()) < limit) { // the end of the rows: the count
                anzahl_ = ende + int(r.size());
                anzahlOffen_ = false;
            }
        } else if (ende + int(r.size()) < bis) { // rows went away since the count
            anzahl_ = ende + int(r.size());
        }
    }
    if (von < cacheStart_) {
        QVector<Zeile> r = holeAb(schluesselVon(cache_.first()), false, false,
                                  std::max(RowsetSize, cacheStart_ - von));
        // The rows found are put in front, so the start moves back by exactly their number and the
        // others keep theirs.
        cacheStart_ -= int(r.size());
        r += cache_;
        cache_ = std::move(r);
    }
    if (Cursor == TFensterCursor::ckStatic)
        return;
    // Keep a few windows around the shown rows.
    const int rand = 2 * RowsetSize;
    // With RowsetSize 50, von 300 and a cache from 101, 300 - 100 - 101 = 99 rows go and the cache
    // starts at 200. The start must move along, or every row would change its number.
    const int vorn = von - rand - cacheStart_;
    if (vorn > 0) {
        cache_.remove(0, vorn);
        cacheStart_ += vorn;
    }
    ende = cacheStart_ + int(cache_.size()) - 1;
    const int hinten = ende - (bis + rand);
    if (hinten > 0)
        cache_.resize(cache_.size() - hinten);
}

void TDatenFenster::zeigeAn(int ziel, bool zentrieren)
{
    const int B = pufferAnzahl_;
    // Centred, row 100 of a display of 10 gives a start of 100 - 4 = 96. Otherwise the display
    // scrolls just far enough to include the row.
    if (zentrieren)
        anzeigeStart_ = ziel - (B - 1) / 2;
    else if (ziel < anzeigeStart_)
        anzeigeStart_ = ziel;
    else if (ziel >= anzeigeStart_ + B)
        anzeigeStart_ = ziel - B + 1;
    // Rows shown beyond those held need the true numbers.
    if (rangOffen_ && (anzeigeStart_ < cacheStart_ || anzeigeStart_ + B - 1 > cacheEnde()))
        loeseRang();
    // With an open rank the shown rows are all cached at this point. The start is not limited to 1
    // or to the total, since provisional numbers say nothing about either end.
    if (rangOffen_)
        return;
    anzeigeStart_ = std::max(1, anzeigeStart_);
    // Fetching may reach the end and so settle the total. If it does not, the rows are there and
    // the lower limit is enough.
    if (anzahlOffen_)
        stelleSicher(anzeigeStart_, anzeigeStart_ + B - 1);
    if (anzahlOffen_)
        return;
    // Keeps the last page full: with 95 rows and 10 shown the start is at most 86, and a short
    // table starts at 1.
    anzeigeStart_ = std::max(1, std::min(anzeigeStart_, anzahl_ - B + 1));
    stelleSicher(anzeigeStart_, anzeigeStart_ + B - 1);
}

void TDatenFenster::gehe(int ziel, bool zentrieren)
{
    if (anzahl_ <= 0)
        return;
    const int nah = 2 * RowsetSize;
    // The target was given in provisional numbers, so it moves by the same amount as the rows when
    // the rank is settled.
    if (rangOffen_ && !zeileBei(ziel)) {
        const int v = verschiebung_;
        loeseRang();
        ziel += verschiebung_ - v;
    }
    if (anzahlOffen_ && ziel > anzahl_) {
        // Just past the rows held the fetch finds the end if it is there; else count.
        if (!cache_.isEmpty() && ziel - cacheEnde() <= nah)
            stelleSicher(ziel, ziel);
        if (anzahlOffen_ && !zeileBei(ziel))
            zaehleAlle();
    }
    ziel = std::clamp(ziel, 1, anzahl_);
    const int ende = cacheEnde();
    // Ordered by cost: extend the cache for a near target, read the first or last page directly,
    // and otherwise jump by key. The near cases keep the cached rows, the others replace them.
    if (!zeileBei(ziel)) {
        if (!cache_.isEmpty() && ziel > ende && ziel - ende <= nah) {
            stelleSicher(ziel, ziel);
        } else if (!cache_.isEmpty() && ziel < cacheStart_ && cacheStart_ - ziel <= nah) {
            stelleSicher(ziel, ziel);
        } else if (ziel == 1) {
            cache_ = hole(fensterSelectSql(), {});
            cacheStart_ = 1;
        } else if (ziel == anzahl_ && !anzahlOffen_) {
            QStringList o;
            for (const Spalte &s : order_)
                o << s.name + (s.absteigend ? QString() : QStringLiteral(" DESC"));
            cache_ =
                hole(QStringLiteral("SELECT * FROM ") + qdsql::bezeichner(TableName) + indexedBy() +
                         wo(QString()) + QStringLiteral(" ORDER BY ") + o.join(QLatin1Char(',')) +
                         QStringLiteral(" LIMIT ") + QString::number(RowsetSize) + QLatin1Char(';'),
                     {});
            std::reverse(cache_.begin(), cache_.end());
            // The page was read from the end, so its start follows from the total: 1000 rows and a
            // page of 50 give 951. This needs an exact total, hence the test above.
            cacheStart_ = anzahl_ - int(cache_.size()) + 1;
        } else {
            // Skip to the target's key from the nearest known row, without fetching rows.
            int weit = ziel - 1;
            int art = 0; // 0 table start, 1 table end, 2 after the cache, 3 before it
            if (!anzahlOffen_ && anzahl_ - ziel < weit) {
                weit = anzahl_ - ziel;
                art = 1;
            }
            if (!cache_.isEmpty() && ziel > ende && ziel - ende < weit) {
                weit = ziel - ende;
                art = 2;
            }
            if (!cache_.isEmpty() && ziel < cacheStart_ && cacheStart_ - ziel < weit) {
                weit = cacheStart_ - ziel;
                art = 3;
            }
            QVector<Value> anker, schluessel;
            bool ok = false;
            if (art == 0)
                ok = springe({}, true, ziel, schluessel);
            else if (art == 1)
                ok = springe({}, false, anzahl_ - ziel + 1, schluessel);
            else if (art == 2)
                ok = springe(schluesselVon(cache_.last()), true, weit, schluessel);
            else
                ok = springe(schluesselVon(cache_.first()), false, weit, schluessel);
            if (!ok)
                throw DbError(QStringLiteral("Datensatz ") + QString::number(ziel) +
                              QStringLiteral(" nicht gefunden"));
            // The new cache begins with the target itself; zeigeAn fetches the rows shown before
            // it.
            cache_ = holeAb(schluessel, true, true, RowsetSize);
            cacheStart_ = ziel;
        }
    }
    if (!zeileBei(ziel)) { // rows went away since the count
        anzahl_ = std::max(0, cacheStart_ + int(cache_.size()) - 1);
        ziel = anzahl_;
        if (!zeileBei(ziel))
            throw DbError(QStringLiteral("Datenfenster nicht mehr aktuell"));
    }
    recNo_ = ziel;
    zeigeAn(ziel, zentrieren);
}

void TDatenFenster::First()
{
    pruefeOffen();
    if (rangOffen_) { // the first page instead of the rank
        // Provisional numbers could make an inner row look like row 1. Emptying the cache makes
        // gehe read the real first page and saves the count.
        cache_.clear();
        rangOffen_ = false;
    }
    gehe(1, false);
    bof_ = true;
    eof_ = anzahl_ == 0;
    melde();
}

void TDatenFenster::Last()
{
    pruefeOffen();
    if (rangOffen_) { // the last page instead of the rank
        cache_.clear();
        rangOffen_ = false;
    }
    // The last row needs an exact number, so an open total is counted here.
    gehe(anzahl(), false);
    eof_ = true;
    bof_ = anzahl_ == 0;
    melde();
}

int TDatenFenster::MoveBy(int n)
{
    if (!aktiv_ || anzahl_ == 0 || n == 0)
        return 0;
    const int v = verschiebung_;
    const int alt = recNo_;
    gehe(recNo_ + n, false);
    // If the rank was settled on the way, recNo_ contains the shift as well. From row 50, ten
    // steps with a shift of 400 end at 460, and 460 - (50 + 400) is again 10. Fewer steps than
    // asked for set eof_ or bof_.
    const int weg = recNo_ - (alt + verschiebung_ - v);
    eof_ = n > 0 && weg < n;
    bof_ = n < 0 && weg > n;
    melde();
    return weg;
}

void TDatenFenster::setzeAuf(const Zeile &z, int recNo, bool zentrieren)
{
    Q_UNUSED(z);
    recNo_ = recNo;
    // The flags tell of a move that ran against an end, so they are cleared even if the row found
    // is the first or the last.
    eof_ = bof_ = false;
    zeigeAn(recNo, zentrieren);
    melde();
}

bool TDatenFenster::Locate(const QString &field, int64_t value)
{
    if (!aktiv_ || anzahl_ == 0)
        return false;
    const int fi = int(spaltenNamen_.indexOf(field));
    if (fi < 0)
        throw DbError(QStringLiteral("Feld '") + field + QStringLiteral("' nicht gefunden"));
    // The cached rows are searched first, which costs no statement. A null value does not match,
    // not even for 0.
    for (int i = 0; i < cache_.size(); ++i)
        if (cache_[i].werte[fi].kind != Value::Null && cache_[i].werte[fi].toInt() == value) {
            setzeAuf(cache_[i], cacheStart_ + i, true);
            return true;
        }
    QStringList cols;
    for (const Spalte &s : order_)
        cols << s.name;
    Query q(Connection);
    // Fetches just the key of the first match in window order. Without INDEXED BY, SQLite can use
    // an index on the searched column; the surroundings are then read by key. If nothing is found
    // the position stays as it was.
    q.setSql(QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
             qdsql::bezeichner(TableName) + wo(field + QStringLiteral(" = :v")) +
             QStringLiteral(" ORDER BY ") + orderSpalten() + QStringLiteral(" LIMIT 1;"));
    q.setParam(QStringLiteral("v"), Value::fromInt(value));
    bindeFilter(q, FilterParameter);
    q.open();
    ++zaehler.spruenge;
    q.first();
    if (!q.hasRow())
        return false;
    const QVector<Value> schluessel = q.row();
    return positioniere(schluessel, holeAb(schluessel, true, true, RowsetSize));
}

bool TDatenFenster::positioniere(const QVector<Value> &schluessel, QVector<Zeile> ab)
{
    // The rows before and from the key; the rank follows from a short side, otherwise it is
    // taken when a number is first asked for.
    if (ab.isEmpty())
        return false;
    const int n = std::max(RowsetSize, pufferAnzahl_);
    // A full page may still be too short for a tall display. A page that was not full already
    // ended at the last row and needs no second try.
    if (int(ab.size()) >= RowsetSize && int(ab.size()) < n)
        ab += holeAb(schluesselVon(ab.last()), true, false, n - int(ab.size()));
    QVector<Zeile> vor = holeAb(schluessel, false, false, n);
    const int davor = int(vor.size());
    int rang = davor + 1;
    bool offen = false;
    // Take n = 50. With 12 rows before the key its number is 13. With 50 or more before it but 20
    // from it to the end of 1000 rows, it is 981. With both sides full it is provisionally 51, and
    // the cache starts at 1.
    if (davor >= n) {
        if (int(ab.size()) < n)
            rang = anzahl() - int(ab.size()) + 1;
        else
            offen = true;
    }
    cache_ = std::move(vor);
    cache_ += ab;
    cacheStart_ = rang - davor;
    rangOffen_ = offen;
    // A rank still being counted for the former position no longer matches and will be ignored by
    // uebernimm.
    ++rangEpoche_;
    if (anzahlOffen_)
        anzahl_ = std::max(anzahl_, cacheEnde());
    setzeAuf(cache_[davor], rang, true);
    return true;
}

void TDatenFenster::FindNearest(const QStringList &werte)
{
    if (!aktiv_ || anzahl_ == 0)
        return;
    // The values may cover just the first key columns; the rows equal in those come first, then
    // the larger ones in index order. Without values the first row is taken, and if no row
    // follows, the last.
    const int m = std::min(int(werte.size()), int(order_.size()));
    if (m == 0) {
        First();
        return;
    }
    QVector<Value> anker;
    for (int i = 0; i < m; ++i)
        anker.append(Value::fromText(werte[i]));
    Parameter par;
    const QStringList a = arme(anker, true, true, par, m);
    QStringList sel;
    for (const QString &arm : a)
        sel << QStringLiteral("SELECT * FROM ") + qdsql::bezeichner(TableName) + indexedBy() +
                   wo(arm);
    QVector<Zeile> r = hole(sel.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ") +
                                orderSpalten() + QStringLiteral(" LIMIT ") +
                                QString::number(RowsetSize) + QLatin1Char(';'),
                            par);
    if (r.isEmpty()) {
        Last();
        return;
    }
    const QVector<Value> schluessel = schluesselVon(r.first());
    positioniere(schluessel, std::move(r));
}

void TDatenFenster::Refresh()
{
    if (!aktiv_)
        return;
    // If the table is unchanged, the rows are read again but total and rank are kept.
    const bool neu = geaendert();
    if (neu) {
        zaehleAlle();
        merkeStand();
    }
    const Zeile *akt = zeileBei(recNo_);
    if (anzahl_ == 0 || !akt) {
        cache_.clear();
        if (anzahl_ == 0) {
            recNo_ = 0;
            bof_ = eof_ = true;
            melde();
            return;
        }
        cache_ = hole(fensterSelectSql(), {});
        cacheStart_ = 1;
        recNo_ = 1;
        zeigeAn(1, false);
        melde();
        return;
    }
    // The place of the current row within the display, kept so that the list does not jump.
    const int aktiv = recNo_ - anzeigeStart_;
    // Copied out because akt points into the cache, which is replaced below.
    QVector<Value> schluessel = schluesselVon(*akt);
    const int64_t rowid = RowID();
    int rang = recNo_;
    // The change may have moved the row in the order, so its key is read again by row id. If the
    // row is gone, the old key stays and leads to the row that now follows.
    if (neu) {
        QStringList cols;
        for (const Spalte &s : order_)
            cols << s.name;
        Query q(Connection);
        q.setSql(QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')) +
                 QStringLiteral(" FROM ") + qdsql::bezeichner(TableName) +
                 wo(QStringLiteral("hrowID = :r")) + QLatin1Char(';'));
        q.setParam(QStringLiteral("r"), Value::fromInt(rowid));
        bindeFilter(q, FilterParameter);
        q.open();
        q.first();
        if (q.hasRow())
            schluessel = q.row();
    }
    if (Cursor == TFensterCursor::ckStatic)
        cache_ = hole(QStringLiteral("SELECT * FROM ") + qdsql::bezeichner(TableName) +
                          indexedBy() + wo(QString()) + QStringLiteral(" ORDER BY ") +
                          orderSpalten() + QLatin1Char(';'),
                      {});
    else
        cache_ = holeAb(schluessel, true, true, RowsetSize);
    if (Cursor == TFensterCursor::ckStatic) {
        anzahl_ = int(cache_.size());
        cacheStart_ = 1;
        rang = 0;
        // The whole table was read, so the row is looked up by its id; if it is missing, the old
        // number is used, limited to the new total.
        const int s = spalteVon(kRowID);
        for (int i = 0; i < cache_.size() && !rang && s >= 0; ++i)
            if (cache_[i].werte[s].toInt() == rowid)
                rang = i + 1;
        if (!rang)
            rang = std::min(recNo_, anzahl_);
    } else if (cache_.isEmpty()) {
        // No row is left at or after the key, so the last one becomes current.
        gehe(anzahl(), false);
        melde();
        return;
    } else {
        if (neu) {
            // The cache starts with the current row, so the rows counted before it give its true
            // number.
            rang = zaehleVor(schluesselVon(cache_.first())) + 1;
            rangOffen_ = false;
        }
        cacheStart_ = rang;
    }
    recNo_ = rang;
    anzeigeStart_ = rang - aktiv;
    zeigeAn(rang, false);
    melde();
}

TDatenFenster::Lesezeichen TDatenFenster::GetBookmark() const
{
    // Without a current row the bookmark stays marked as empty, which BookmarkValid answers with
    // false and GotoBookmark ignores.
    Lesezeichen b;
    const int i = cacheIndex(recNo_);
    if (!aktiv_ || anzahl_ == 0 || i < 0 || i >= cache_.size())
        return b;
    b.schluessel = schluesselVon(cache_[i]);
    b.rowid = RowID();
    b.leer = false;
    return b;
}

bool TDatenFenster::BookmarkValid(const Lesezeichen &b)
{
    if (b.leer || !aktiv_)
        return false;
    // Asks whether the row still exists and passes the present filter, without moving the
    // position.
    Query q(Connection);
    q.setSql(QStringLiteral("SELECT 1 FROM ") + qdsql::bezeichner(TableName) +
             wo(QStringLiteral("hrowID = :r")) + QLatin1Char(';'));
    q.setParam(QStringLiteral("r"), Value::fromInt(b.rowid));
    bindeFilter(q, FilterParameter);
    q.open();
    q.first();
    return q.hasRow();
}

void TDatenFenster::GotoBookmark(const Lesezeichen &b)
{
    if (b.leer)
        return;
    // Goes by the row id and not by the stored key, so a row whose key values have changed is
    // still found.
    if (!Locate(kRowID, b.rowid))
        throw DbError(QStringLiteral("Lesezeichen nicht gefunden"));
}

// ---------------------------------------------------------------- shown rows and values

void TDatenFenster::SetBufferCount(int n)
{
    pufferAnzahl_ = std::max(1, n);
    if (aktiv_ && anzahl_ > 0) {
        zeigeAn(recNo_, false);
        melde();
    }
}

int TDatenFenster::ShownRows() const
{
    if (!aktiv_ || anzahl_ == 0)
        return 0;
    // A short table fills part of the display: 4 rows from a start of 1 give 4 even if 10 fit.
    return std::min(pufferAnzahl_, anzahl_ - anzeigeStart_ + 1);
}

int TDatenFenster::spalteVon(const QString &name) const
{
    return int(spaltenNamen_.indexOf(name));
}

void TDatenFenster::rechne(Zeile &z)
{
    if (z.calcDa)
        return;
    int n = 0;
    for (const TFensterFeld &f : Fields)
        n += f.berechnet ? 1 : 0;
    // One empty text per calculated field; they stay empty without a handler or where it sets
    // nothing.
    z.calc = QVector<QString>(n);
    z.calcDa = true;
    if (!OnCalcFields || n == 0)
        return;
    Zeile *vorher = rechenZeile_;
    // While the handler runs, Wert, SetzeWert and RowID refer to this row and not to the current
    // one. The former value is put back even on an exception, as calculations can be nested.
    rechenZeile_ = &z;
    try {
        OnCalcFields(*this);
    } catch (...) {
        rechenZeile_ = vorher;
        throw;
    }
    rechenZeile_ = vorher;
}

QString TDatenFenster::Wert(const QString &fieldName)
{
    Zeile *z = rechenZeile_ ? rechenZeile_ : zeileBei(recNo_);
    if (!z || anzahl_ == 0)
        return QString();
    // Table columns go before calculated fields of the same name. For the latter, c counts just
    // the calculated ones, matching the layout of calc.
    const int s = spalteVon(fieldName);
    if (s >= 0 && s < z->werte.size())
        return z->werte[s].toString();
    int c = 0;
    for (const TFensterFeld &f : Fields) {
        if (!f.berechnet)
            continue;
        if (f.FieldName == fieldName) {
            // A handler that asks for a calculated field of its own row gets what is set so far;
            // computing again would call the handler from within itself.
            if (z != rechenZeile_)
                rechne(*z);
            return c < z->calc.size() ? z->calc[c] : QString();
        }
        ++c;
    }
    return QString();
}

QString TDatenFenster::WertAnzeige(int shownRow, const QString &fieldName)
{
    if (shownRow < 0 || shownRow >= ShownRows())
        return QString();
    // shownRow counts from 0, row numbers from 1, so 0 is the row at anzeigeStart_.
    Zeile *z = zeileBei(anzeigeStart_ + shownRow);
    if (!z)
        return QString();
    Zeile *vorher = rechenZeile_;
    // The value asked for belongs to a displayed row, so a calculation in progress is set aside
    // meanwhile.
    rechenZeile_ = nullptr;
    const int s = spalteVon(fieldName);
    QString r;
    if (s >= 0 && s < z->werte.size()) {
        r = z->werte[s].toString();
    } else {
        rechne(*z);
        int c = 0;
        for (const TFensterFeld &f : Fields) {
            if (!f.berechnet)
                continue;
            if (f.FieldName == fieldName && c < z->calc.size())
                r = z->calc[c];
            ++c;
        }
    }
    rechenZeile_ = vorher;
    return r;
}

void TDatenFenster::SetzeWert(const QString &fieldName, const QString &wert)
{
    // Takes effect just while OnCalcFields runs; outside it, or for a name that is not a
    // calculated field, the call is ignored.
    if (!rechenZeile_)
        return;
    int c = 0;
    for (const TFensterFeld &f : Fields) {
        if (!f.berechnet)
            continue;
        if (f.FieldName == fieldName && c < rechenZeile_->calc.size()) {
            rechenZeile_->calc[c] = wert;
            return;
        }
        ++c;
    }
}

int64_t TDatenFenster::RowID() const
{
    const int s = int(spaltenNamen_.indexOf(kRowID));
    // While a row's calculated fields are computed, that row is the one meant.
    if (rechenZeile_)
        return s >= 0 && s < rechenZeile_->werte.size() ? rechenZeile_->werte[s].toInt() : 0;
    const int i = cacheIndex(recNo_);
    // 0 stands for no row id: nothing open, no rows, the current row not cached or no such column.
    if (!aktiv_ || anzahl_ == 0 || i < 0 || i >= cache_.size() || s < 0)
        return 0;
    return cache_[i].werte[s].toInt();
}

void TDatenFenster::EnableControls()
{
    // Locks can be nested, and the change is reported when the last one is released. A call
    // without a lock does nothing.
    if (gesperrt_ > 0 && --gesperrt_ == 0)
        melde();
}

void TDatenFenster::melde()
{
    // A lock holds back OnDataChange alone; AfterScroll is called in any case, after it.
    if (gesperrt_ == 0 && OnDataChange)
        OnDataChange();
    if (AfterScroll)
        AfterScroll(*this);
}
