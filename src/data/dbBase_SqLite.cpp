// SQLite driver: column list, creation, query slots and schema.
#include "data/dbBase_SqLite.h"

#include "base/BaseHooks.h"
#include "data/dbBase_SqLiteIntern.h"
#include "data/dbBase_SqLiteText.h"
#include "data/dbMeldung.h"

#include <QHash>
#include <QRegularExpression>
#include <atomic>
#include <optional>

#include <sqlite3.h>

using namespace qdsqlintern;
using qdsql::DbError;
using qdsql::Query;
using qdsql::Value;

// ---------------------------------------------------------------- declarations

bool zerlegeDeklaration(const QString &decl, QString &name, QString &typ, QString &mark)
{
    // Splits a "name:type:mark" declaration at its first two colons: "Call:string[15]:KEY" gives
    // "Call", "string[15]" and "KEY". Without a second colon the mark is empty; further colons
    // stay in the mark. A text without a colon, or with nothing before the first one, is refused
    // and clears the three outputs, so old values cannot be taken for a result.
    const int p = int(decl.indexOf(QLatin1Char(':')));
    if (p <= 0) {
        name.clear();
        typ.clear();
        mark.clear();
        return false;
    }
    name = decl.left(p);
    const QString rest = decl.mid(p + 1);
    const int q = int(rest.indexOf(QLatin1Char(':')));
    typ = q < 0 ? rest : rest.left(q);
    mark = q < 0 ? QString() : rest.mid(q + 1);
    return true;
}

namespace qdsqlintern {

// Decides whether a name may stand unquoted in SQL: ASCII letters, digits and underscore only, no
// digit in front, and no SQLite keyword. "Nr_2" passes; "2Nr", "Straße" and "Order" do not.
// AlleFelder also relies on this to decide whether a name can serve as a parameter name.
bool schlichterName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool buchstabe = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                               (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                               c == QLatin1Char('_');
        if (!buchstabe && !(i > 0 && c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
    }
    // The loop has let only ASCII through, so the Latin-1 bytes equal the UTF-8 bytes that SQLite
    // compares.
    const QByteArray b = name.toLatin1();
    return sqlite3_keyword_check(b.constData(), int(b.size())) == 0;
}

// Quotes a name only when it needs it. An inner quotation mark is doubled, as SQL requires: a"b
// becomes "a""b". A NUL cannot be expressed this way, which is why oeffne turns such names away
// first.
QString bezeichner(const QString &name)
{
    if (schlichterName(name))
        return name;
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Returns true only when the statement text was really set. Both the remembered text and the
// query's own text must match to skip the step, because a query can be given another text without
// the remembered one being updated.
bool setzeSqlWennNeu(qdsql::Query &q, QString &alt, const QString &sql)
{
    if (sql == alt && q.sql() == sql)
        return false;
    q.setSql(sql);
    alt = sql;
    return true;
}

// False means "no row seen", which covers a closed connection, an unusable name and a statement
// that fails to prepare, such as one on a table that does not exist. LIMIT 1 keeps the cost
// independent of the table size.
bool hatZeilen(qdsql::Connection &con, const QString &tabelle)
{
    if (!con.isOpen() || tabelle.isEmpty() || tabelle.contains(QChar(0)))
        return false;
    const QByteArray sql =
        (QStringLiteral("SELECT 1 FROM ") + bezeichner(tabelle) + QStringLiteral(" LIMIT 1"))
            .toUtf8();
    sqlite3_stmt *stmt = nullptr;
    bool zeile = false;
    if (sqlite3_prepare_v2(con.handle(), sql.constData(), int(sql.size()), &stmt, nullptr) ==
        SQLITE_OK)
        zeile = sqlite3_step(stmt) == SQLITE_ROW;
    // Also reached after a failed prepare; finalizing a null statement does nothing in SQLite.
    sqlite3_finalize(stmt);
    return zeile;
}

} // namespace qdsqlintern

QString qdsql::bezeichner(const QString &name)
{
    return qdsqlintern::bezeichner(name);
}

// Maps a declared type to the SQLite column type, ignoring case. The NOCASE part matters beyond
// comparisons in queries: indexSpalten looks for it in the type to give unique indexes the same
// rule. A type that is not recognised becomes kBlob, which add treats specially.
QString sqliteTypVonDeklaration(const QString &typ)
{
    const QString t = typ.toLower();
    if (t == QLatin1String("bytebool") || t == QLatin1String("int") || t == QLatin1String("byte") ||
        t == QLatin1String("longint") || t == QLatin1String("smallint"))
        return QStringLiteral("INTEGER");
    if (t == QLatin1String("double") || t == QLatin1String("real") || t == QLatin1String("single"))
        return QStringLiteral("REAL");
    if (t == QLatin1String("ansistring"))
        return QStringLiteral("VARCHAR");
    if (t == QLatin1String("ansichar"))
        return QStringLiteral("VARCHAR(1)");
    if (t == QLatin1String("shortstring") || t == QLatin1String("string"))
        return QStringLiteral("VARCHAR COLLATE NOCASE");
    // The length is cut out of the brackets: for "string[20]" the brackets are at 6 and 9, so two
    // characters from 7 give "20" and the result is "VARCHAR(20) COLLATE NOCASE". Without a
    // closing bracket the rest of the text is taken. SQLite itself does not enforce this length.
    const int p = int(t.indexOf(QLatin1String("string[")));
    if (p >= 0) {
        const int a = int(typ.indexOf(QLatin1Char('['), p));
        const int b = int(typ.indexOf(QLatin1Char(']'), a));
        const QString n = (b > a ? typ.mid(a + 1, b - a - 1) : typ.mid(a + 1)).trimmed();
        bool zahl = false;
        n.toUInt(&zahl);
        // Only a length goes into the column type.
        if (!zahl)
            return QStringLiteral("VARCHAR COLLATE NOCASE");
        return QStringLiteral("VARCHAR(") + n + QStringLiteral(") COLLATE NOCASE");
    }
    return kBlob;
}

// ---------------------------------------------------------------- TSqliteFelder

void TSqliteFelder::add(const QString &Name, const QString &FeldTyp, const QString &Schluessel)
{
    // Appends a field and keeps the derived marks in step. A blob column other than "Image" and
    // "Thumb" gets kRecParam as its value and sets BlobVorhanden.
    TSqLiteFeld f;
    f.Name = Name;
    f.Feldtyp = FeldTyp;
    f.Schluessel = Schluessel;
    if (FeldTyp == kBlob && Name != QLatin1String("Image") && Name != QLatin1String("Thumb")) {
        f.Wert = kRecParam;
        BlobVorhanden = true;
    }
    arr.append(f);
    // The changed column list gets a fresh number, so it can be told from its earlier state and
    // from other lists.
    schemaNr = neuesSchema();
    // Positions count from 1, so the size after appending is the position of the new field.
    if (FeldTyp == kAutoKey)
        FeldIndexAutoKey = int(arr.size());
    if (Name == kRowID)
        FeldIndexrowID = int(arr.size());
}

// One counter for the whole process, atomic so that lists built in different threads do not share
// a number. The first number handed out is 1.
quint64 TSqliteFelder::neuesSchema()
{
    static std::atomic<quint64> zaehler{0};
    return ++zaehler;
}

// Takes a position from 1 to the size and gives null for others, including the 0 that indexOf
// returns for an unknown name. The pointer leads into arr, so do not keep it across an add.
TSqLiteFeld *TSqliteFelder::get(int index)
{
    return index >= 1 && index <= arr.size() ? &arr[index - 1] : nullptr;
}

const TSqLiteFeld *TSqliteFelder::get(int index) const
{
    return index >= 1 && index <= arr.size() ? &arr[index - 1] : nullptr;
}

int TSqliteFelder::indexOf(const QString &Name) const
{
    // The record fillers ask for the same names on every row. A table's column names are
    // unique, so a remembered position that still holds the name is its position.
    thread_local QHash<QString, int> gemerkt;
    // The memory is shared by the field lists of a thread, so a remembered position may come from
    // another table. If a name is 3rd in one table and 5th in the next, the check of the name at
    // position 3 fails, the loop finds 5 and overwrites the entry. Names that are not found are
    // not remembered.
    const auto it = gemerkt.constFind(Name);
    if (it != gemerkt.cend()) {
        const int p = *it;
        if (p >= 1 && p <= arr.size() && arr[p - 1].Name == Name)
            return p;
    }
    for (int i = 0; i < arr.size(); ++i)
        if (arr[i].Name == Name) {
            gemerkt.insert(Name, i + 1);
            return i + 1;
        }
    return 0;
}

void TSqliteFelder::SetWert(int index, const QString &Wert)
{
    if (TSqLiteFeld *f = get(index))
        f->Wert = Wert;
}

void TSqliteFelder::SetWert(const QString &Name, const QString &Wert)
{
    // An unknown name becomes position 0 and the value is dropped without a message.
    SetWert(indexOf(Name), Wert);
}

QString TSqliteFelder::getWert(const QString &Name) const
{
    // An unknown name reads as a null string, the same as a field whose value was not set; callers
    // that must tell them apart need indexOf.
    return getWert(indexOf(Name));
}

QString TSqliteFelder::getWert(int index) const
{
    const TSqLiteFeld *f = get(index);
    return f ? f->Wert : QString();
}

// Giving a field the type kAutoKey also moves FeldIndexAutoKey to it. InitTable leaves such a
// field out of the created table, since the row id takes its place.
void TSqliteFelder::SetTyp(int index, const QString &Typ)
{
    if (TSqLiteFeld *f = get(index)) {
        f->Feldtyp = Typ;
        if (Typ == kAutoKey)
            FeldIndexAutoKey = index;
    }
}

// An empty text makes the fields active again. Otherwise fields not found in the text are switched
// off, while those found keep their present state; to activate a different selection, call with an
// empty text first.
void TSqliteFelder::SetInaktiv(const QString &AktNamen)
{
    for (TSqLiteFeld &f : arr) {
        if (AktNamen.isEmpty())
            f.inaktiv = false;
        else if (!AktNamen.contains(f.Name))
            f.inaktiv = true;
    }
}

// Builds the column list and the placeholder list in one pass, so the n-th placeholder belongs to
// the n-th column. They are kept until FeldIndexrowID differs from the value they were built for,
// as after LoescheIndexeVonTabelle sets it to -1 or ErstelleIndexe sets it back to 1.
QString TSqliteFelder::AlleFelder()
{
    if (gebautFuerRowID != FeldIndexrowID) {
        QStringList n, p;
        for (int i = 1; i <= arr.size(); ++i)
            if (stored(i)) {
                const QString &name = arr[i - 1].Name;
                n << qdsqlintern::bezeichner(name);
                // Bound by position; a foreign name is no parameter name.
                p << (qdsqlintern::schlichterName(name) ? QLatin1Char(':') + name
                                                        : QStringLiteral("?"));
            }
        sAlleFelder = n.join(QLatin1Char(','));
        sAlleParams = p.join(QLatin1Char(','));
        gebautFuerRowID = FeldIndexrowID;
    }
    return sAlleFelder;
}

QString TSqliteFelder::AlleParams()
{
    // Called for its side effect: it brings sAlleParams up to date together with the columns.
    AlleFelder();
    return sAlleParams;
}

// Gives the quoted values in the same order and with the same selection as AlleFelder, so both fit
// into one statement. Built anew on each call because values change from row to row.
QString TSqliteFelder::AlleWerte() const
{
    QStringList w;
    for (int i = 1; i <= arr.size(); ++i)
        if (stored(i))
            w << qdsql::quoted(arr[i - 1].Wert);
    return w.join(QLatin1Char(','));
}

// ---------------------------------------------------------------- creation

TSqLiteDriver::TSqLiteDriver(int SizeRec_, qdsql::Connection *FDConnection_,
                             const QString &TabelleName_, const TSqliteFelder &F,
                             FelderZuordnenProc P, bool varrec_, void *Zusatzobject)
    : SizeRec(SizeRec_ > 0 ? SizeRec_ : 0), FelderZuordnen(std::move(P)), varrec(varrec_),
      FDConnection(FDConnection_), TabelleName(TabelleName_), ZusatzObject_(Zusatzobject)
{
    // The driver does not own the connection; this sign of life lets verbindungOffen notice that
    // it has gone before the pointer is used.
    if (FDConnection)
        verbindungLebt = FDConnection->lebensZeichen();
    SQLProtokoll(QStringLiteral("create"), TabelleName);
    WorkBuffer = QByteArray(SizeRec, '\0');
    // Slot 0 must exist from here on: InitTable and FetchBlobs use it without checking.
    InitQuery(0);
    // The row id goes in first and so has position 1, which ErstelleIndexe relies on. The given
    // fields follow through add, so that this list sets its own blob and key marks.
    Felder.add(kRowID, QStringLiteral("INTEGER"),
               QStringLiteral("PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE"));
    for (const TSqLiteFeld &f : F.arr)
        Felder.add(f.Name, f.Feldtyp, f.Schluessel);
    Clear();
}

TSqLiteDriver::~TSqLiteDriver()
{
    SQLProtokoll(QStringLiteral("destroy"), TabelleName);
}

// Opens a table in a fixed order: check the names, get the connection, build the fields, create
// the driver, register the sort keys, resolve the auto key, then create the table. Null comes back
// when a name is unusable, the connection is not open or InitTable fails; a half-built driver is
// released by its unique_ptr.
std::unique_ptr<TSqLiteDriver> TSqLiteDriver::oeffne(const TSqliteTabelle &def,
                                                     ToSQLiteDriverListe &liste)
{
    // A name with a NUL cannot be written as SQL text.
    bool mitNul = def.TabelleName.isEmpty() || def.TabelleName.contains(QChar(0));
    for (const QString &d : def.Felder)
        mitNul = mitNul || d.contains(QChar(0));
    for (const QString &k : def.Keys)
        mitNul = mitNul || k.contains(QChar(0));
    if (mitNul) {
        qddata::zeigeDbMeldung(
            qddata::DbMeldungArt::Fehler,
            QStringLiteral("Die Tabelle %1 kann nicht geöffnet werden: ein "
                           "Tabellen- oder Spaltenname enthält ein "
                           "Nullzeichen.")
                .arg(QString(def.TabelleName).replace(QChar(0), QLatin1Char('?'))));
        return nullptr;
    }
    qdsql::Connection *con = nullptr;
    liste.InitConnection(def.TreiberTab, def.DateiPfad, con);
    if (!con || !con->isOpen())
        return nullptr;
    TSqliteFelder F;
    // A declaration that zerlegeDeklaration refuses is left out without a message.
    for (const QString &d : def.Felder) {
        QString name, typ, mark;
        if (zerlegeDeklaration(d, name, typ, mark))
            F.add(name, sqliteTypVonDeklaration(typ), mark);
    }
    // Tables with records of varying length get this additional column behind the declared ones.
    if (def.varrec)
        F.add(QStringLiteral("RecSize"), QStringLiteral("INTEGER"), QString());
    auto drv = std::make_unique<TSqLiteDriver>(def.SizeRec, con, def.TabelleName, F, def.Zuordnen,
                                               def.varrec, def.Zusatzobject);
    for (int i = 0; i < def.Keys.size(); ++i) {
        const QString &k = def.Keys[i];
        // Eindeutig may be shorter than Keys; keys without an entry allow duplicates.
        const bool eindeutig = i < def.Eindeutig.size() && def.Eindeutig[i];
        // The suffix marks the last part of the key as the auto key: "Gruppe,Nr AUTOKEY" registers
        // the key "Gruppe,Nr" and makes "Nr" the auto key.
        const int p = int(k.indexOf(QLatin1String(" AUTOKEY")));
        if (p >= 0) {
            const QString key = k.left(p);
            drv->addSortKey(key, eindeutig);
            drv->setAutokey(key.section(QLatin1Char(','), -1).trimmed());
        } else {
            drv->addSortKey(k, eindeutig);
        }
    }
    // Must come after the loop, because the auto key may be named by a later key but is replaced
    // in the earlier ones too, and before InitTable, which builds the indexes from the finished
    // keys.
    drv->InitKeys();
    if (!drv->InitTable(true))
        return nullptr;
    return drv;
}

// Creates the two queries of a slot once; a repeated call or a number out of range changes
// nothing, so existing queries and their state survive.
void TSqLiteDriver::InitQuery(int Nr)
{
    if (Nr < 0 || Nr >= AnzQuery || abfragen[Nr].q)
        return;
    abfragen[Nr].q = std::make_unique<Query>(FDConnection);
    abfragen[Nr].q->holdLimit = qMax(cacheLimit, 50); // a reading holds one window
    abfragen[Nr].ds = std::make_unique<Query>(FDConnection);
}

// Selects only a slot that InitQuery has already created; otherwise the current one stays.
void TSqLiteDriver::setAktFDQuery(int Nr)
{
    if (Nr >= 0 && Nr < AnzQuery && abfragen[Nr].q)
        aktFDQuery = Nr;
}

// A negative number means the current slot. The result is null for a number out of range or a slot
// not yet created.
Query *TSqLiteDriver::query(int Nr) const
{
    if (Nr < 0)
        Nr = aktFDQuery;
    return Nr < AnzQuery ? abfragen[Nr].q.get() : nullptr;
}

void TSqLiteDriver::setAutokey(const QString &Name)
{
    // The cached columns depend on which field is the auto key, so they are marked invalid before
    // the type changes.
    spaltenCache.felder = -1;
    const int i = Felder.indexOf(Name);
    if (i > 0)
        Felder.SetTyp(i, kAutoKey);
}

QString TSqLiteDriver::getAutoKey() const
{
    for (const TSqLiteFeld &f : Felder.arr)
        if (f.Feldtyp == kAutoKey)
            return f.Name;
    return QString();
}

// Strips the " AUTOKEY" suffix from keys that still carry it, then writes the row id in place of
// the auto key. The first loop must finish before getAutoKey is asked, as it may set the auto key.
void TSqLiteDriver::InitKeys()
{
    for (QString &k : sortkeys) {
        const int p = int(k.indexOf(QLatin1String(" AUTOKEY")));
        if (p >= 0) {
            k = k.left(p);
            setAutokey(k.section(QLatin1Char(','), -1).trimmed());
        }
    }
    const QString A = getAutoKey();
    if (A.isEmpty())
        return;
    // With "Nr" as auto key, "Gruppe,Nr" becomes "Gruppe," followed by the row id's name. The
    // replacement works on text, not on whole names, so keys with "altautore" or "wagNummer" are
    // left alone: an auto key "autore" would otherwise be replaced inside "altautore".
    for (QString &k : sortkeys)
        if (k.contains(A) && !k.contains(QLatin1String("altautore")) &&
            !k.contains(QLatin1String("wagNummer")))
            k.replace(A, kRowID);
}

// Judges by the key's text alone whether it is numeric: "NR" or "NUMMER" anywhere in it, in any
// case. Key numbers count from 1; others give false.
bool TSqLiteDriver::KeyIstNr(int Keynr) const
{
    if (Keynr <= 0 || Keynr > sortkeys.size())
        return false;
    const QString k = sortkeys[Keynr - 1].toUpper();
    return k.contains(QLatin1String("NR")) || k.contains(QLatin1String("NUMMER"));
}

void TSqLiteDriver::SQLProtokoll(const QString &what, const QString &text) const
{
    if (!keinSQLMonitor)
        qdbase::SQLMonitor(QStringLiteral("  -  ") + what + QStringLiteral("  -  ") + text);
}

void TSqLiteDriver::dbFehler(const QString &text) const
{
    // Without an open connection there is nowhere to remember the fault, so the message is shown
    // each time. With one, the first message is noted there and later ones of the batch are held
    // back.
    qdsql::Connection *con = verbindungOffen() ? FDConnection : nullptr;
    if (con && con->batchFehlerGemeldet())
        return;
    qddata::zeigeDbMeldung(qddata::DbMeldungArt::Einfach, TabelleName + QLatin1Char(' ') + text);
    if (con)
        con->merkeBatchFehler();
}

bool TSqLiteDriver::verbindungOffen() const
{
    // The order matters: FDConnection may point to a destroyed object, so it is followed only
    // after the sign of life is still there and names this very connection.
    const auto lebt = verbindungLebt.lock();
    return lebt && *lebt == FDConnection && FDConnection->isOpen();
}

// Like verbindungOffen, but tells the user when the connection is closed. Meant to stand before a
// change, as in LoescheNebenIndexe.
bool TSqLiteDriver::verbunden() const
{
    if (verbindungOffen())
        return true;
    qddata::zeigeDbMeldung(qddata::DbMeldungArt::Einfach,
                           TabelleName + QStringLiteral(" Die Datenbank dieser Tabelle ist "
                                                        "geschlossen; nichts wurde geändert."));
    return false;
}

void TSqLiteDriver::run(const QString &sql)
{
    // The query is about to get another text, so the remembered one must go; otherwise a later
    // comparison could rest on a statement that is no longer set.
    slot().altsqltext.clear();
    q().setSql(sql);
    q().execute();
}

// ---------------------------------------------------------------- schema

bool TSqLiteDriver::InitTable(bool MitIndex)
{
    QString stmt;
    // Carries the result of ErstelleIndexe out of the lambda, separately from the faults that
    // gesichert reports.
    bool ok = true;
    if (!gesichert([&] {
            if (!FDConnection || !FDConnection->isOpen())
                throw DbError(QStringLiteral("Datenbank nicht geöffnet"));
            // In SQLite's legacy file format the DESC of an index column is ignored, and
            // indexSpalten can write such columns.
            FDConnection->exec(QStringLiteral("PRAGMA legacy_file_format=off;"));
            static const QStringList gepruefte = {QStringLiteral("VEMPLB"),
                                                  QStringLiteral("VEMPQSO"), QStringLiteral("ZQLB"),
                                                  QStringLiteral("ZQQSO")};
            // a label's own print list is checked as the shared one
            static const QRegularExpression eigeneDruckliste(QStringLiteral("^VEMPQSO_[0-9]+$"));
            // Only for these print tables is the stored layout compared with the fields. A
            // difference drops the table with its rows, and the CREATE below builds it anew; other
            // tables keep their stored columns.
            if (gepruefte.contains(TabelleName) || eigeneDruckliste.match(TabelleName).hasMatch()) {
                Query probe(FDConnection);
                probe.setSql(QStringLiteral(
                    "SELECT name FROM sqlite_master WHERE type='table' AND name=?;"));
                probe.setParam(1, Value::fromText(TabelleName));
                probe.open();
                if (probe.rowCount() > 0) {
                    Slot &s0 = abfragen[0];
                    s0.altsqltext.clear();
                    // Read only for the column names; LIMIT 1 avoids fetching the rows.
                    s0.q->setSql(QStringLiteral("SELECT * FROM ") + tabelleSql() +
                                 QStringLiteral(" LIMIT 1;"));
                    s0.q->open();
                    const QString drop =
                        QStringLiteral("DROP TABLE ") + tabelleSql() + QStringLiteral(";");
                    if (s0.q->fieldCount() == 0) {
                        s0.q->setSql(QString());
                        FDConnection->exec(drop);
                    } else {
                        const QStringList gespeichert = s0.q->fieldNames();
                        // The statement must be released before the drop, since SQLite refuses to
                        // drop a table that is still being read.
                        s0.q->setSql(QString());
                        // Counts stored columns, not fields: the auto key is skipped without
                        // advancing, because it was not written to the table. Names must match in
                        // order; additional stored columns at the end do not count as a change.
                        int n = 0;
                        for (const TSqLiteFeld &f : Felder.arr) {
                            if (f.Feldtyp == kAutoKey)
                                continue;
                            // A stored table with fewer columns counts as changed.
                            if (n >= gespeichert.size() || gespeichert[n] != f.Name) {
                                FDConnection->exec(drop);
                                break;
                            }
                            ++n;
                        }
                        ResetDatenbank();
                    }
                }
            }
            // With MitIndex false the row id loses its PRIMARY KEY clause and becomes a plain
            // INTEGER column. The auto key gets no column in either case.
            stmt = QStringLiteral("CREATE TABLE IF NOT EXISTS ") + bezeichner(TabelleName) +
                   QStringLiteral(" (");
            for (const TSqLiteFeld &f : Felder.arr) {
                if (f.Feldtyp == kAutoKey)
                    continue;
                if (f.Schluessel == QLatin1String("KEY"))
                    stmt += bezeichner(f.Name) + QLatin1Char(' ') + f.Feldtyp + QLatin1Char(',');
                else
                    // Only the row id carries a clause of its own.
                    stmt +=
                        bezeichner(f.Name) + QLatin1Char(' ') + f.Feldtyp +
                        (MitIndex ? QLatin1Char(' ') + (f.Name == kRowID ? f.Schluessel : QString())
                                  : QString()) +
                        QLatin1Char(',');
            }
            // Turns the last comma into the closing bracket. There is one to replace, since the
            // constructor put the row id into the list.
            stmt[stmt.size() - 1] = QLatin1Char(')');
            FDConnection->exec(stmt);
            // While ResetIndexeFuerTabelle copies rows, the indexes wait; it builds them itself
            // afterwards.
            ok = !MitIndex || indexeNachKopie || ErstelleIndexe();
        }))
        return false;
    if (!ok)
        return false;
    SQLProtokoll(QStringLiteral("inittable"), TabelleName + QLatin1Char(' ') + stmt);
    return true;
}

namespace {

// Page cache (KiB) while the indexes of a table are built: the sorts of a big table stay in
// memory instead of temporary files.
constexpr int kIndexBauCacheKiB = 65536;

// All indexes of a table in one transaction (one commit, not one per index) with a larger
// page cache; the cache size is restored. Without a transaction (none could be started) the
// indexes are built one by one as before.
class IndexBau
{
public:
    explicit IndexBau(qdsql::Connection &con) : con_(con)
    {
        // The old cache size is read first so that it can be restored in its own unit: SQLite
        // takes negative values as KiB and positive ones as pages. cacheGesetzt_ is set before the
        // transaction starts, so the size is restored even when that start fails.
        try {
            Query q(&con_);
            q.setSql(QStringLiteral("PRAGMA cache_size;"));
            q.open();
            if (q.hasRow())
                alterCache_ = q.value(0).toInt();
            q.close();
            con_.exec(QStringLiteral("PRAGMA cache_size=-") + QString::number(kIndexBauCacheKiB));
            cacheGesetzt_ = true;
            t_ = std::make_unique<qdsql::Transaction>(con_);
        } catch (const DbError &) {
            t_.reset();
        }
    }
    ~IndexBau()
    {
        // The transaction must end before the cache size is put back; members would otherwise be
        // destroyed only after this body.
        t_.reset(); // an open scope (not committed) rolls back
        if (cacheGesetzt_) {
            try {
                con_.exec(QStringLiteral("PRAGMA cache_size=") + QString::number(alterCache_));
            } catch (const DbError &) {
                // the connection keeps the larger cache
            }
        }
    }
    // Keeps the indexes built so far; throws DbError when the commit failed.
    void speichere()
    {
        // Without a transaction there is nothing to commit here, as the indexes were stored one by
        // one.
        if (t_)
            t_->commit();
    }

private:
    qdsql::Connection &con_;
    std::unique_ptr<qdsql::Transaction> t_;
    qint64 alterCache_ = -2000;
    bool cacheGesetzt_ = false;
};

} // namespace

bool TSqLiteDriver::ErstelleIndexe()
{
    // The constructor puts the row id first; this also undoes the -1 that LoescheIndexeVonTabelle
    // sets.
    Felder.FeldIndexrowID = 1;
    const QString A = getAutoKey();
    // Lives until the function returns, so on every way out an uncommitted transaction is rolled
    // back and the cache size restored.
    std::optional<IndexBau> bau;
    if (verbindungOffen())
        bau.emplace(*FDConnection);
    auto speichere = [&] {
        if (bau)
            bau->speichere();
    };
    const bool alle = gesichert([&] {
        // Indexes are named by the key's position, as "<table>_index0", and IF NOT EXISTS goes by
        // that name alone. Moving or changing a key therefore leaves an existing index as it is
        // until LoescheNebenIndexe or a rebuild removes it.
        for (int i = 0; i < sortkeys.size(); ++i) {
            if (sortkeys[i].isEmpty() || sortkeys[i] == A)
                continue;
            FDConnection->exec(
                QStringLiteral("CREATE INDEX IF NOT EXISTS ") +
                bezeichner(TabelleName + QStringLiteral("_index") + QString::number(i)) +
                QStringLiteral(" ON ") + bezeichner(TabelleName) + QStringLiteral(" (") +
                indexSpalten(sortkeys[i], false) + QLatin1Char(')'));
        }
    });
    if (!alle) {
        // The indexes built before the fault stay, as they would one by one.
        gesichert(speichere);
        return false;
    }
    // Keys without duplicates are enforced as the ISAM engine does; an empty part counts as
    // a value. A table that already holds duplicates keeps working without that index. The
    // record number "autore" is numbered by the ISAM engine itself; here the row id is.
    for (int i = 0; i < sortkeys.size() && i < eindeutigeKeys.size(); ++i) {
        if (!eindeutigeKeys[i] || sortkeys[i].isEmpty() || sortkeys[i] == A ||
            sortkeys[i] == kRowID ||
            sortkeys[i].split(QLatin1Char(',')).contains(QStringLiteral("autore")))
            continue;
        // Caught here and only logged, so duplicates in one key neither stop the remaining keys
        // nor change the result.
        try {
            FDConnection->exec(
                QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ") +
                bezeichner(TabelleName + QStringLiteral("_unique") + QString::number(i)) +
                QStringLiteral(" ON ") + bezeichner(TabelleName) + QStringLiteral(" (") +
                indexSpalten(sortkeys[i], true) + QLatin1Char(')'));
        } catch (const DbError &e) {
            SQLProtokoll(QStringLiteral("unique index"), TabelleName + QLatin1Char(' ') + e.text());
        }
    }
    return gesichert(speichere);
}

// Turns a comma-separated key into the column list of an index; empty parts are dropped. A normal
// index keeps the sort direction. A unique one needs none, since it only guards against
// duplicates.
QString TSqLiteDriver::indexSpalten(const QString &key, bool eindeutig) const
{
    QStringList teile;
    for (const QString &roh : key.split(QLatin1Char(','))) {
        const qdsqltext::FensterSpalte teil = qdsqltext::schluesselTeil(roh);
        const QString &name = teil.name;
        const QString richtung = teil.absteigend ? QStringLiteral(" DESC") : QString();
        if (name.isEmpty())
            continue;
        if (!eindeutig) {
            teile << bezeichner(name) + richtung;
            continue;
        }
        const int i = Felder.indexOf(name);
        const bool ohneFall =
            i > 0 && Felder.get(i)->Feldtyp.contains(QLatin1String("NOCASE"), Qt::CaseInsensitive);
        // SQLite treats NULLs in a unique index as different from each other; IFNULL makes two
        // missing values collide. An expression does not inherit the column's collation, so NOCASE
        // is written out. A "Name" column of type string thus gives IFNULL(Name,'') COLLATE
        // NOCASE.
        teile << QStringLiteral("IFNULL(") + bezeichner(name) + QStringLiteral(",'')") +
                     (ohneFall ? QStringLiteral(" COLLATE NOCASE") : QString());
    }
    return teile.join(QLatin1Char(','));
}

// The INSERT that fills the rebuilt table from its "_old" copy; the named columns (and the
// auto key) are left out when any is given.
QString TSqLiteDriver::einfuegenAusAlt(const QString &ausser1, const QString &ausser2,
                                       const QString &ausser3) const
{
    // Copying with SELECT * needs the same number of columns in the same order in both tables.
    // With a column left out the names are listed on both sides instead, and that column is filled
    // by SQLite: a row id declared as primary key is numbered anew, others become NULL.
    if (ausser1.isEmpty() && ausser2.isEmpty() && ausser3.isEmpty())
        return QStringLiteral("INSERT INTO ") + tabelleSql() + QStringLiteral(" SELECT * FROM ") +
               bezeichner(TabelleName + QStringLiteral("_old")) + QLatin1Char(';');
    QStringList L;
    for (const TSqLiteFeld &f : Felder.arr)
        if (f.Feldtyp != kAutoKey && f.Name != ausser1 && f.Name != ausser2 && f.Name != ausser3)
            L << bezeichner(f.Name);
    const QString l = L.join(QLatin1Char(','));
    return QStringLiteral("INSERT INTO ") + tabelleSql() + QStringLiteral(" (") + l +
           QStringLiteral(") SELECT ") + l + QStringLiteral(" FROM ") +
           bezeichner(TabelleName + QStringLiteral("_old")) + QLatin1Char(';');
}

namespace {

// A rebuilt table copies its rows from the old one, renamed to "<name>_old".
void stelleAltBeiseite(qdsql::Connection &con, const QString &tabelle)
{
    // In SQLite the indexes move with the renamed table and keep their names, which therefore stay
    // taken until loescheAlt has run.
    con.exec(QStringLiteral("ALTER TABLE ") + bezeichner(tabelle) + QStringLiteral(" RENAME TO ") +
             bezeichner(tabelle + QStringLiteral("_old")) + QLatin1Char(';'));
}

void loescheAlt(qdsql::Connection &con, const QString &tabelle)
{
    // Dropping the table also removes its indexes and frees their names for the new table.
    con.exec(QStringLiteral("DROP TABLE ") + bezeichner(tabelle + QStringLiteral("_old")) +
             QLatin1Char(';'));
}

} // namespace

// Rebuilds the table without indexes and without a primary key on the row id, copying the rows
// over. ResetIndexeFuerTabelle is the way back.
bool TSqLiteDriver::LoescheIndexeVonTabelle(const QString &ausser1, const QString &ausser2,
                                            const QString &ausser3)
{
    const int rowIDVorher = Felder.FeldIndexrowID;
    // Set before the rebuild and returned to its old value only if the commit was not reached.
    // After the commit the new table is in place, so -1 stays right even when dropping the old
    // copy fails.
    Felder.FeldIndexrowID = -1;
    bool umgebaut = false;
    if (!gesichert([&] {
            FDConnection->exec(QStringLiteral("PRAGMA foreign_keys=off;"));
            // Inside a write batch a savepoint; a failure leaves the table as it was.
            qdsql::Transaction t(*FDConnection);
            stelleAltBeiseite(*FDConnection, TabelleName);
            // InitTable reports its fault by returning false; only an exception leaves this block
            // before the commit and makes t roll back.
            if (!InitTable(false))
                throw DbError(QStringLiteral("CREATE TABLE"));
            FDConnection->exec(einfuegenAusAlt(ausser1, ausser2, ausser3));
            t.commit();
            umgebaut = true;
            FDConnection->exec(QStringLiteral("PRAGMA foreign_keys=on;"));
            loescheAlt(*FDConnection, TabelleName);
        })) {
        if (!umgebaut)
            Felder.FeldIndexrowID = rowIDVorher;
        return false;
    }
    return true;
}

bool TSqLiteDriver::ResetIndexeFuerTabelle(const QString &ausser1, const QString &ausser2,
                                           const QString &ausser3)
{
    // One step: a failed copy (rows whose ids collide) leaves the table as it was, never its
    // rows in the "_old" copy. The indexes are built once the rows are in.
    if (!gesichert([&] {
            FDConnection->exec(QStringLiteral("PRAGMA foreign_keys=off;"));
            qdsql::Transaction t(*FDConnection);
            stelleAltBeiseite(*FDConnection, TabelleName);
            // Lets InitTable create the table with its primary key but leave the indexes out.
            // Filling a table without indexes is quicker, and the old table still holds their
            // names.
            indexeNachKopie = true;
            const bool angelegt = InitTable(true);
            indexeNachKopie = false;
            if (!angelegt)
                throw DbError(QStringLiteral("CREATE TABLE"));
            FDConnection->exec(einfuegenAusAlt(ausser1, ausser2, ausser3));
            // Must come before ErstelleIndexe: as long as the old table exists, its indexes hold
            // the names and CREATE INDEX IF NOT EXISTS would silently do nothing.
            loescheAlt(*FDConnection, TabelleName);
            if (!ErstelleIndexe())
                throw DbError(QStringLiteral("CREATE INDEX"));
            t.commit();
            FDConnection->exec(QStringLiteral("PRAGMA foreign_keys=on;"));
        })) {
        // An exception out of InitTable would skip the reset above, and later calls of InitTable
        // would then build no indexes.
        indexeNachKopie = false;
        return false;
    }
    return true;
}

// Drops both indexes of each key position in one transaction; ErstelleIndexe can build them again.
// IF EXISTS is needed because many keys have no unique index. The table and its primary key stay.
bool TSqLiteDriver::LoescheNebenIndexe()
{
    if (!verbunden())
        return false;
    return gesichert([&] {
        qdsql::Transaction t(*FDConnection);
        for (int i = 0; i < sortkeys.size(); ++i)
            for (const char *art : {"_index", "_unique"})
                FDConnection->exec(
                    QStringLiteral("DROP INDEX IF EXISTS ") +
                    bezeichner(TabelleName + QLatin1String(art) + QString::number(i)));
        // An emptied table numbers its rows from 1 again, as a table built anew would.
        if (!hatZeilen(*FDConnection, TabelleName)) {
            // SQLite creates sqlite_sequence only with the first AUTOINCREMENT table, and a DELETE
            // on a missing table would fail and roll back the dropped indexes.
            Query folge(FDConnection);
            folge.setSql(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND "
                                        "name='sqlite_sequence';"));
            folge.open();
            const bool da = folge.rowCount() > 0;
            folge.close();
            if (da) {
                Query weg(FDConnection);
                weg.setSql(QStringLiteral("DELETE FROM sqlite_sequence WHERE name=?;"));
                weg.setParam(1, Value::fromText(TabelleName));
                weg.execute();
            }
        }
        t.commit();
    });
}

void TSqLiteDriver::FetchBlobs(bool janein)
{
    // Affects slot 0 only; queries in other slots keep their own setting.
    abfragen[0].q->fetchBlobs = janein;
}
