// SQLite driver: record writes and the row copy between tables.
#include "data/dbBase_SqLite.h"

#include "base/BaseHooks.h"
#include "data/dbBase_SqLiteIntern.h"
#include "data/dbBase_SqLiteText.h"

#include <QElapsedTimer>

using namespace qdsqlintern;
using qdsql::DbError;
using qdsql::Query;
using qdsql::Value;

namespace {

// The SET list of an UPDATE over the written fields: the record's blob by its parameter, every
// other field as wert gives it.
template <typename Wert> QString setListe(const TSqliteFelder &felder, Wert wert)
{
    QStringList l;
    for (const TSqLiteFeld &f : felder.arr) {
        // The row's own id stays out of the SET list. Fast Change skips the same fields when it
        // binds, and the two must agree, or a value would be bound to a parameter the SQL does not
        // have.
        if (f.Feldtyp == kAutoKey || f.Name == kRowID)
            continue;
        // The field's text is itself the parameter here, so it enters the SQL as it stands and the
        // bytes are bound later. Passed through wert, as ChangeSQL quotes its values, the column
        // would receive that text instead of the record.
        if (f.Feldtyp == kBlob && f.Wert == kRecParam)
            l << bezeichner(f.Name) + QLatin1Char('=') + f.Wert;
        else
            l << bezeichner(f.Name) + QLatin1Char('=') + wert(f);
    }
    return l.join(QLatin1Char(','));
}

} // namespace

// ---------------------------------------------------------------- writing

int TSqLiteDriver::schreibLaenge(int worklen) const
{
    // A worklen of 1 or more wins, then the RecSize field if varrec is set, otherwise the full
    // SizeRec. With SizeRec 1000 a worklen of 1200 is cut to 1000, and a RecSize that is negative
    // or no number becomes 0, an empty blob.
    int L = SizeRec;
    if (worklen >= 1)
        L = worklen;
    else if (varrec)
        L = Felder.getWert(QStringLiteral("RecSize")).toInt();
    return qBound(0, L, SizeRec);
}

// Common start of Add and Change. Failure is -1 because 0 is a valid length, so callers must test
// for a negative result.
int TSqLiteDriver::felderZumSchreiben(int worklen)
{
    // A write needs the whole record read last, also where it was read lean.
    if (!verbunden() || !ergaenzeFelder())
        return -1;
    // The record's columns first: without a write length the used length is its "RecSize".
    finalizePRec();
    return schreibLaenge(worklen);
}

// Add and both ways of Change bind through this conversion, so a field is stored alike by each of
// them. L matters for the record blob alone.
Value TSqLiteDriver::feldWert(const TSqLiteFeld &f, int L) const
{
    if (f.Feldtyp == kBlob) {
        if (f.Wert == kRecParam)
            return Value::fromBlob(WorkBuffer.left(L));
        // The text of any other blob field has to hold one byte per character: what lies outside
        // Latin-1 is lost here.
        return Value::fromBlob(f.Wert.toLatin1());
    }
    // For NULL in an INTEGER PRIMARY KEY column SQLite assigns an id itself, while empty text
    // would be refused as a datatype mismatch.
    if (f.Name == kRowID && f.Wert.isEmpty())
        return Value::null();
    return Value::fromText(f.Wert);
}

// Inserts in one of two ways. Without a blob field, or with Fast, the INSERT runs on q() and takes
// the place of the reading open there. Otherwise it runs on the slot's second query ds, and the
// written values are appended to q() so that its rows stay open with the new one among them. The
// result is true only if a row was inserted.
bool TSqLiteDriver::Add(int worklen, bool Fast)
{
    QElapsedTimer t;
    t.start();
    const int L = felderZumSchreiben(worklen);
    if (L < 0)
        return false;
    msadd1 += t.elapsed();
    Slot &s = slot();
    // ok tells whether a row went in, fertig whether the work ran to its end. An INSERT without
    // effect still drops the cached state further down, an exception does not.
    bool ok = false;
    bool fertig = false;
    gesichert(
        [&] {
            QVector<QPair<int, Value>> werte; // field position (0-based), value
            const bool statement = !Felder.BlobVorhanden || Fast;
            // The number of question marks comes from the commas of the column list: "a,b,c" has
            // two, which gives "?,?,?," and, with the last comma chopped, "?,?,?".
            const QString sql =
                QStringLiteral("INSERT INTO ") + tabelleSql() + QLatin1Char('(') +
                Felder.AlleFelder() + QStringLiteral(") VALUES (") +
                (statement ? Felder.AlleParams()
                           : QString(QStringLiteral("?,"))
                                 .repeated(Felder.AlleFelder().count(QLatin1Char(',')) + 1)
                                 .chopped(1)) +
                QLatin1Char(')');
            Query &qq = statement ? q() : *s.ds;
            if (statement) {
                setzeSqlWennNeu(q(), s.altsqltext, sql);
            } else {
                // q() may get another statement just below without setzeSqlWennNeu, so the
                // remembered text must not pass for the one it holds.
                s.altsqltext.clear();
                // The new row can be appended only to a query that knows the table's columns. The
                // condition 1=0 yields those columns without a row; a lean reading is left open as
                // it is.
                if (zuWenigFelder(q()) && !schlank(q())) {
                    q().setSql(QStringLiteral("SELECT * FROM ") + tabelleSql() +
                               QStringLiteral(" WHERE 1=0 LIMIT 1;"));
                    q().open();
                }
                qq.setSql(sql);
            }
            // schreibLaenge cuts the blob to SizeRec, so the stored RecSize has to follow. With
            // SizeRec 1000 and RecSize "1200" the blob has 1000 bytes and the column gets "1000".
            const bool recSizeGekappt = varrec && worklen < 1 &&
                                        Felder.getWert(QStringLiteral("RecSize")).toInt() > SizeRec;
            // Values are bound by position, so pos advances only for fields that are written. With
            // the auto key as field 1, field 2 goes to parameter 1. Order and skips have to match
            // the column list of AlleFelder, otherwise values land in the wrong columns.
            int pos = 0;
            for (int i = 1; i <= Felder.getLen(); ++i) {
                if (i == Felder.FeldIndexAutoKey || i == Felder.FeldIndexrowID)
                    continue;
                const TSqLiteFeld &f = *Felder.get(i);
                Value v = feldWert(f, L);
                if (!statement && recSizeGekappt && f.Name == QLatin1String("RecSize"))
                    v = Value::fromText(QString::number(SizeRec));
                if (Felder.FeldIndexrowID == -1 && f.Name == kRowID &&
                    Felder.FeldIndexAutoKey > 0) {
                    // Here hrowID is an ordinary column and the number sits in the auto key field,
                    // which the loop skips. An auto key of "17" is written as the integer 17; if
                    // it is no whole number, the value from feldWert stays.
                    bool ganz = false;
                    const qint64 id = Felder.getWert(Felder.FeldIndexAutoKey).toLongLong(&ganz);
                    if (ganz)
                        v = Value::fromInt(id);
                }
                qq.setParam(++pos, v);
                if (!statement)
                    werte.append({i - 1, v});
            }
            const int n = qq.execute();
            ok = n >= 1;
            if (ok && Felder.FeldIndexrowID != -1)
                s.aktid = int(FDConnection->lastInsertId());
            if (ok && !statement) {
                // The new row joins the open rows of the slot and becomes current.
                const FeldSpalten &sp = feldSpalten(q());
                // The row is laid out by the columns of q(), not by the field list. Columns that
                // were not written keep a default Value, and fields that q() does not carry, as in
                // a lean reading, are passed over by the fi test.
                QVector<Value> zeile(q().fieldCount());
                for (const auto &w : werte) {
                    const int fi = Felder.arr[w.first].Name == kRowID                 ? sp.rowID
                                   : Felder.arr[w.first].Name == QLatin1String("Rec") ? sp.rec
                                   : Felder.arr[w.first].Feldtyp == kBlob
                                       ? q().fieldIndex(Felder.arr[w.first].Name)
                                       : sp.spalte[w.first];
                    if (fi >= 0)
                        zeile[fi] = w.second;
                }
                // The id exists only after the INSERT, so it is put in last and replaces whatever
                // the loop left in that place.
                if (sp.rowID >= 0)
                    zeile[sp.rowID] = Value::fromInt(FDConnection->lastInsertId());
                // Only the last rows of a long batch stay held (Query::holdLimit).
                q().appendRow(std::move(zeile));
                s.ankerZeilen = -1;
            }
            fertig = true;
        },
        true);
    // The buffer state and the iusedrecs values date from before the INSERT and must not be used
    // again.
    if (fertig) {
        WorkBufferGelesen = false;
        iusedrecs_i = -1;
        iusedrecs_s.clear();
    }
    // The monitor's line only when a monitor takes it: bulk work adds row after row.
    if (keinSQLMonitor || !qdbase::SQLMonitorAktiv())
        return ok;
    if (Fast)
        SQLProtokoll(QStringLiteral("add fast (") + slotNr() + QLatin1Char(')'),
                     QString::number(q().rowsAffected()) + QStringLiteral(": ") + TabelleName +
                         QStringLiteral(" - ") + paramstr + QStringLiteral(" #") +
                         QString::number(s.aktid));
    else
        SQLProtokoll(QStringLiteral("add std (") + slotNr() + QLatin1Char(')'),
                     QString::number(q().rowCount()) + QStringLiteral(": ") + TabelleName);
    return ok;
}

// Fast updates the row named by the hrowID field through a statement on q(), which replaces the
// reading there. The standard way updates the current row of q() through ds and then carries the
// new values into that row, so the reading can go on.
bool TSqLiteDriver::Change(int worklen, bool Fast)
{
    QElapsedTimer t;
    t.start();
    const int L = felderZumSchreiben(worklen);
    if (L < 0)
        return false;
    Slot &s = slot();
    bool ok = false;
    bool fertig = false;
    // Set where there is no row to write to. Change then returns false without a log line and
    // leaves WorkBufferGelesen alone.
    bool ohneId = false;
    gesichert(
        [&] {
            if (Fast) {
                // A foreign column name is no parameter name: its parameter is named by position.
                auto paramName = [this](const TSqLiteFeld &f) {
                    // The place is found by pointer distance, so f must refer to the element
                    // inside Felder.arr, never to a copy. The third field, if its name cannot
                    // serve, gets p2.
                    return schlichterName(f.Name)
                               ? f.Name
                               : QStringLiteral("p%1").arg(&f - Felder.arr.constData());
                };
                const QString liste = setListe(
                    Felder, [&](const TSqLiteFeld &f) { return QLatin1Char(':') + paramName(f); });
                const QString sql = QStringLiteral("UPDATE ") + tabelleSql() +
                                    QStringLiteral(" SET ") + liste +
                                    QStringLiteral(" WHERE hrowID=:hrowID");
                setzeSqlWennNeu(q(), s.altsqltext, sql);
                for (const TSqLiteFeld &f : Felder.arr) {
                    if (f.Feldtyp == kAutoKey || f.Name == kRowID)
                        continue;
                    // setListe wrote the record's parameter from the field's text, not from
                    // paramName, hence the fixed name for this one field.
                    q().setParam(f.Feldtyp == kBlob && f.Wert == kRecParam ? QStringLiteral("Rec")
                                                                           : paramName(f),
                                 feldWert(f, L));
                }
                q().setParam(kRowID, Value::fromText(Felder.getWert(kRowID)));
                ok = q().execute() > 0;
            } else {
                s.altsqltext.clear();
                // No current row (after Clear, a reading that found nothing, a delete): the
                // query may still hold the row read last, which is not the one to overwrite.
                if (s.aktid == -1) {
                    ohneId = true;
                    return;
                }
                // A lean row is written from the fields: its reading stays open.
                const bool lean = schlank(q());
                // An open query without the full set of columns cannot supply or take over the
                // values, so the row is read again by its id. Without an id in the fields there is
                // nothing to look up.
                if (Felder.BlobVorhanden && zuWenigFelder(q()) && !lean) {
                    const QString id = Felder.getWert(kRowID);
                    if (id.isEmpty()) {
                        ohneId = true;
                        return;
                    }
                    // The detour over a number lets only digits and a sign into the SQL; text that
                    // is no number becomes 0.
                    q().setSql(QStringLiteral("SELECT * FROM ") + tabelleSql() +
                               QStringLiteral(" WHERE ") + kRowID + QLatin1Char('=') +
                               QString::number(id.toLongLong()) + QStringLiteral(" LIMIT 1;"));
                    q().open();
                }
                if (!q().hasRow())
                    throw DbError(QStringLiteral("Keine aktuelle Zeile"));
                const qint64 id = q().value(kRowID).toInt();
                QStringList liste;
                QVector<QPair<int, Value>> werte;
                for (const TSqLiteFeld &f : Felder.arr) {
                    if (f.Feldtyp == kAutoKey || f.Name == kRowID)
                        continue;
                    // A column q() does not have is left out of the UPDATE. For a lean row it is
                    // written all the same, and its position -1 keeps it from being copied back
                    // into the open row.
                    const int fi = q().fieldIndex(f.Name);
                    if (fi < 0 && !lean)
                        continue;
                    liste << bezeichner(f.Name) + QStringLiteral("=?");
                    werte.append({fi, feldWert(f, L)});
                }
                if (Felder.FeldIndexAutoKey > 0) {
                    bool ganz = false;
                    const qint64 neu = Felder.getWert(Felder.FeldIndexAutoKey).toLongLong(&ganz);
                    // A changed auto key renumbers the row. With the current row at 5 and "9" in
                    // the field, the statement sets hrowID to 9 where hrowID is 5, which is why
                    // the old id is bound last.
                    if (ganz && neu != id) {
                        liste << kRowID + QStringLiteral("=?");
                        werte.append({q().fieldIndex(kRowID), Value::fromInt(neu)});
                    }
                }
                Query &ds = *s.ds;
                ds.setSql(QStringLiteral("UPDATE ") + tabelleSql() + QStringLiteral(" SET ") +
                          liste.join(QLatin1Char(',')) + QStringLiteral(" WHERE hrowID=?"));
                int pos = 0;
                for (const auto &w : werte)
                    ds.setParam(++pos, w.second);
                ds.setParam(++pos, Value::fromInt(id));
                ok = ds.execute() > 0;
                // Done only after success, so the open row never shows values the table did not
                // take.
                if (ok)
                    for (const auto &w : werte)
                        if (w.first >= 0)
                            q().setValue(w.first, w.second);
            }
            fertig = true;
        },
        true);
    if (ohneId)
        return false;
    if (fertig)
        WorkBufferGelesen = false;
    if (Fast)
        SQLProtokoll(QStringLiteral("change fast (") + slotNr() + QLatin1Char(')'),
                     QString::number(q().rowsAffected()) + QLatin1Char('/') +
                         QString::number(t.elapsed()) + QStringLiteral(": ") + TabelleName +
                         QStringLiteral(" - ") + paramstr);
    else
        SQLProtokoll(QStringLiteral("change std (") + slotNr() + QLatin1Char(')'),
                     QString::number(s.ds->rowsAffected()) + QLatin1Char('/') +
                         QString::number(t.elapsed()) + QStringLiteral(": ") + TabelleName);
    return ok;
}

// Updates whichever rows meet the condition, not just the current one. An empty setsql means that
// the SET list is built from the fields as quoted literals, with the record blob still bound as a
// parameter. The result is true if at least one row was changed.
bool TSqLiteDriver::ChangeSQL(int index, const QString &where, const QString &setsql)
{
    if (!verbunden() || !ergaenzeFelder())
        return false;
    QElapsedTimer t;
    t.start();
    Slot &s = slot();
    finalizePRec();
    // The timer is never restarted, so mschange1 to mschange5 each add the time since the start.
    // The cost of one step is the difference between two neighbours.
    mschange1 += t.elapsed();
    const QString W = AufbauWhere(index, where, true, QStringLiteral("="), true);
    mschange2 += t.elapsed();
    QString liste = setsql;
    if (liste.isEmpty())
        liste = setListe(Felder, [](const TSqLiteFeld &f) { return qdsql::quoted(f.Wert); });
    const QString sql =
        QStringLiteral("UPDATE ") + tabelleSql() + QStringLiteral(" SET ") + liste + W;
    bool ok = false;
    if (!gesichert([&] {
            setzeSqlWennNeu(q(), s.altsqltext, sql);
            // Binding has to follow the SQL text, since parameters belong to a statement. A length
            // of 0 stands for "none given" and lets schreibLaenge choose.
            if (Felder.BlobVorhanden)
                q().setParam(QStringLiteral("Rec"),
                             Value::fromBlob(WorkBuffer.left(schreibLaenge(0))));
            mschange3 += t.elapsed();
            SetzeWhereParameter();
            mschange4 += t.elapsed();
            ok = q().execute() > 0;
            mschange5 += t.elapsed();
            WorkBufferGelesen = false;
        })) {
        // After a failure the text is forgotten, so the next call sets its statement afresh even
        // if it is the same.
        s.altsqltext.clear();
    }
    SQLProtokoll(QStringLiteral("changesql (") + slotNr() + QLatin1Char(')'),
                 QString::number(s.aktqref) + QStringLiteral(": ") + sql);
    return ok;
}

// The condition is passed without the word WHERE and goes into the SQL unchanged, so the caller
// must have quoted its values. An empty one is a syntax error and does not empty the table;
// Leeretabelle is there for that.
bool TSqLiteDriver::LoescheSQL(const QString &where)
{
    if (!verbunden() || !ergaenzeFelder())
        return false;
    const QString sql = QStringLiteral("DELETE FROM ") + tabelleSql() + QStringLiteral(" WHERE ") +
                        where + QLatin1Char(';');
    bool ok = false;
    gesichert([&] {
        run(sql);
        ok = q().rowsAffected() > 0;
        Clear();
    });
    SQLProtokoll(QStringLiteral("loeschesql (") + slotNr() + QLatin1Char(')'),
                 QString::number(q().rowsAffected()) + QStringLiteral(": ") + sql);
    return ok;
}

// Deletes the row with the slot's aktid. With naechste and an index above 0 it then reads on, and
// the result tells whether a row was found there, no longer whether one was deleted. In the other
// cases it reports the deletion.
bool TSqLiteDriver::Loesche(bool naechste, int index)
{
    if (!verbunden() || !ergaenzeFelder())
        return false;
    Slot &s = slot();
    QString sql =
        QStringLiteral("DELETE FROM ") + tabelleSql() + QStringLiteral(" WHERE ") + kRowID;
    if (naechste)
        sql += QStringLiteral("='") + QString::number(s.aktid) + QLatin1Char('\'');
    else
        sql += QStringLiteral("=:") + kRowID;
    QString letzte = sql;
    int rows = 0;
    bool ok = false;
    gesichert([&] {
        s.altsqltext.clear();
        q().setSql(sql);
        if (!naechste)
            q().setParam(kRowID, Value::fromText(QString::number(s.aktid)));
        rows = q().execute();
        ok = rows > 0;
        // Clear sets aktid to -1, so the id had to be in the statement before this point.
        Clear();
        if (naechste && index > 0) {
            // SQLite wants INDEXED BY directly behind the table name and ORDER BY after the
            // condition, hence two calls of AufbauOrder around aktwhere. At most cacheLimit rows
            // are fetched, and the first becomes current.
            letzte = QStringLiteral("SELECT * FROM ") + tabelleSql() +
                     AufbauOrder(index, QString(), true, false) + aktwhere +
                     AufbauOrder(index, QString(), true, true) + QStringLiteral(" LIMIT 0,") +
                     QString::number(cacheLimit) + QLatin1Char(';');
            q().setSql(letzte);
            SetzeWhereParameter();
            q().open();
            if (q().rowCount() > 0) {
                q().first();
                s.fensterStart = 0;
                s.absteigend = false;
                // Clear has just set the counter to 0, so it now equals the number of rows
                // fetched.
                s.aktqref += q().rowCount();
                merkeAnker(true);
                nimmZeile();
                iusedrecs_i = -1;
                iusedrecs_s.clear();
                ok = true;
            } else {
                Clear();
                ok = false;
            }
        }
    });
    SQLProtokoll(QStringLiteral("loesche (") + slotNr() + QLatin1Char(')'),
                 QString::number(rows) + QStringLiteral(": ") + letzte);
    return ok;
}

bool TSqLiteDriver::Leeretabelle(bool loeschen)
{
    if (!verbunden() || !ergaenzeFelder())
        return false;
    bool ok = true;
    if (!gesichert([&] {
            run(QStringLiteral("DELETE FROM ") + tabelleSql() + QLatin1Char(';'));
            // SQLite keeps the highest id given out by an AUTOINCREMENT table here, under the
            // plain table name; that is why the name is compared as quoted text. With 0 the
            // emptied table numbers from 1 again.
            run(QStringLiteral("UPDATE SQLITE_SEQUENCE SET SEQ=0 WHERE (NAME=") +
                qdsql::quoted(TabelleName) + QStringLiteral(");"));
            if (loeschen) {
                // dropped and built again from the columns this table object was opened with;
                // every user of the table finds it afterwards
                q().setSql(QString());
                // SQLite refuses to drop a table while a statement is still reading from it, so
                // q() had to give up its statement first.
                FDConnection->exec(QStringLiteral("DROP TABLE ") + tabelleSql() + QLatin1Char(';'));
                if (!InitTable(true))
                    throw DbError(QStringLiteral("CREATE TABLE"));
            }
        })) {
        ok = false;
    }
    // Done after a failure too, because by then the statement in q() may already be gone.
    slot().altsqltext.clear();
    Clear();
    SQLProtokoll(QStringLiteral("leeretabelle (") + slotNr() + QLatin1Char(')'), TabelleName);
    return ok;
}

// Forgets the current row and zeroes the buffer without shrinking it. The rows held by q() and the
// remembered SQL text stay, so code that needs a current row has to check aktid, as the standard
// way of Change does.
void TSqLiteDriver::Clear()
{
    Slot &s = slot();
    s.aktid = -1;
    s.aktqref = 0;
    s.fensterStart = 0;
    s.ankerZeilen = -1;
    WorkBufferGelesen = false;
    iusedrecs_i = -1;
    iusedrecs_s.clear();
    AnzGefunden = 0;
    WorkBuffer.fill('\0');
    WorkBufferHoch = 0;
}

// ---------------------------------------------------------------- row copy

bool TSqLiteDriver::Copy(TSqLiteDriver *T2, const QString &Wer, const QString &Zusatz)
{
    // Inserts the current row of T2's first slot into this table. Wer selects how target columns
    // map to source columns, and Zusatz overrides single columns by name.
    if (!verbunden())
        return false;
    QElapsedTimer t;
    t.start();
    Slot &s = slot();
    bool ok = false;
    if (!gesichert(
            [&] {
                // Thrown inside gesichert so that a missing source ends the same way as a database
                // error.
                if (!T2)
                    throw DbError(QStringLiteral("Keine Quelltabelle"));
                s.altsqltext.clear();
                if (zuWenigFelder(q())) {
                    q().setSql(QStringLiteral("SELECT * FROM ") + tabelleSql() +
                               QStringLiteral(" WHERE 1=0 LIMIT 1;"));
                    q().open();
                }
                // A lean source row is copied from its whole row.
                Query voll(T2->FDConnection);
                Query *quellQuery = T2->abfragen[0].q.get();
                if (T2->schlank(*quellQuery) && quellQuery->hasRow() &&
                    T2->holeVolleZeile(voll, quellQuery->value(kRowID).toInt()))
                    quellQuery = &voll;
                Query &src = *quellQuery;
                if (T2->zuWenigFelder(src)) {
                    T2->abfragen[0].altsqltext.clear();
                    src.setSql(QStringLiteral("SELECT * FROM ") + T2->tabelleSql() +
                               QStringLiteral(" WHERE 1=0 LIMIT 1;"));
                    src.open();
                }
                msadd1 += t.elapsed();
                // Zusatz is a list like "A:x;B:y:z", which sets A to "x" and B to "y:z", as the
                // first colon separates. An item without a colon sets empty text. A value cannot
                // contain a semicolon.
                QStringList zNamen, zWerte;
                for (const QString &item : Zusatz.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                    const int p = int(item.indexOf(QLatin1Char(':')));
                    zNamen << (p < 0 ? item : item.left(p));
                    zWerte << (p < 0 ? QString() : item.mid(p + 1));
                }
                const int srcRowID = src.fieldIndex(QStringLiteral("hRowID"), true);
                const QStringList zielNamen = q().fieldNames();
                auto quelle = [&](int i) -> int { // source position, -2 row id, -1 empty
                    // QSO tables of one project share their columns: by name, the number
                    // from the source's row id where it has no column of its own.
                    if (Wer == QLatin1String("QSO")) {
                        const int j = src.fieldIndex(zielNamen[i], true);
                        if (j >= 0)
                            return j;
                        return zielNamen[i].compare(QLatin1String("autore"), Qt::CaseInsensitive) ==
                                       0
                                   ? -2
                                   : -1;
                    }
                    // The mappings from here on go by position and break if a column is added to
                    // or moved in either table. Here target 42 takes the source's row id, so
                    // target 43 reads source 42.
                    if (Wer == QLatin1String("LOG2DIP"))
                        return i < 42 ? i : i == 42 ? -2 : i - 1;
                    // Same result as LOG2DIP followed by DIP2DIPEBG: targets 28 to 30 stay empty,
                    // 31 reads source 28, 45 takes the row id and 46 reads source 42.
                    if (Wer == QLatin1String("LOG2DIPEBG"))
                        return i < 28 ? i : i <= 30 ? -1 : i <= 44 ? i - 3 : i == 45 ? -2 : i - 4;
                    if (Wer == QLatin1String("DIP2DIPEBG"))
                        return i < 28 ? i : i <= 30 ? -1 : i - 3;
                    // Reverse of DIP2DIPEBG: the three extra source columns are jumped over, so
                    // target 28 reads source 31.
                    if (Wer == QLatin1String("DIPEBG2DIP"))
                        return i < 28 ? i : i + 3;
                    return i;
                };
                const QStringList ziel = q().fieldNames();
                QVector<Value> zeile(ziel.size());
                QStringList spalten;
                QVector<Value> werte;
                for (int i = 0; i < ziel.size(); ++i) {
                    // A name from Zusatz wins over the source column, but only if it is spelled
                    // exactly like the target column.
                    const int z = int(zNamen.indexOf(ziel[i]));
                    Value v;
                    if (z >= 0) {
                        v = Value::fromText(zWerte[z]);
                    } else {
                        const int j = quelle(i);
                        v = j == -2 ? src.value(srcRowID) : j >= 0 ? src.value(j) : Value::null();
                    }
                    // Kept even for a row id that is not inserted, because zeile must have a value
                    // for each column of q(); the real id is put in after the INSERT.
                    zeile[i] = v;
                    // The new row gets its own id; only while the table is rebuilt without its
                    // primary key does it keep the id it came with, as Add does.
                    if (ziel[i] == kRowID && (v.isNull() || Felder.FeldIndexrowID != -1))
                        continue;
                    spalten << bezeichner(ziel[i]);
                    werte << v;
                }
                // The INSERT goes through ds, since q() must keep its rows to take the new one.
                Query &ds = *s.ds;
                ds.setSql(QStringLiteral("INSERT INTO ") + tabelleSql() + QLatin1Char('(') +
                          spalten.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                          QString(QStringLiteral("?,")).repeated(spalten.size()).chopped(1) +
                          QLatin1Char(')'));
                for (int k = 0; k < werte.size(); ++k)
                    ds.setParam(k + 1, werte[k]);
                ok = ds.execute() >= 1;
                if (ok) {
                    const int ri = ziel.indexOf(kRowID);
                    if (ri >= 0)
                        zeile[ri] = Value::fromInt(FDConnection->lastInsertId());
                    q().appendRow(zeile);
                    s.ankerZeilen = -1;
                    if (Felder.FeldIndexrowID >= 1)
                        s.aktid = int(FDConnection->lastInsertId());
                }
                WorkBufferGelesen = false;
                iusedrecs_i = -1;
                iusedrecs_s.clear();
            },
            true))
        ok = false;
    SQLProtokoll(QStringLiteral("copy (") + slotNr() + QLatin1Char(')'),
                 QString::number(q().rowCount()) + QStringLiteral(": ") + TabelleName);
    return ok;
}
