// SQLite driver: readings, key navigation and their SQL texts.
#include "data/dbBase_SqLite.h"

#include "base/BaseHooks.h"
#include "data/dbBase_SqLiteIntern.h"
#include "data/dbBase_SqLiteText.h"

#include <QElapsedTimer>

using namespace qdsqlintern;
using qdsql::DbError;
using qdsql::Query;
using qdsql::Value;

// ---------------------------------------------------------------- SQL building

QString TSqLiteDriver::keySpalten(int index) const
{
    // Key numbers start at 1, so key 1 is sortkeys[0]; a number outside the list gives an empty
    // text, which callers treat as no key.
    if (index < 1 || index > sortkeys.size())
        return QString();
    const QString k = sortkeys[index - 1];
    return k == getAutoKey() ? kRowID : k;
}

QString TSqLiteDriver::AufbauOrder(int index, const QString &gg, bool MitOrderBy,
                                   bool OrderIndexed) const
{
    if (index < 1 || index > sortkeys.size())
        return QString();
    return qdsqltext::aufbauOrder(TabelleName, index, sortkeys[index - 1], getAutoKey(), gg,
                                  MitOrderBy, OrderIndexed);
}

QString TSqLiteDriver::AufbauGroupBy(int index) const
{
    if (index < 1 || index > sortkeys.size())
        return QString();
    return qdsqltext::aufbauGroupBy(sortkeys[index - 1], getAutoKey());
}

QString TSqLiteDriver::AufbauWhere(int index, const QString &was, bool MitWhere, const QString &gg,
                                   bool Param)
{
    // Besides the text, this leaves the single conditions in the slot's arrwhere.
    // SetzeWhereParameter binds the values from there and merkeGleich picks the equality columns,
    // so the list has to match the SQL text that is opened next.
    return qdsqltext::aufbauWhere(keySpalten(index), getAutoKey(), was, MitWhere, gg, Param,
                                  slot().arrwhere);
}

QString TSqLiteDriver::AufbauWhere(int index, const QString &LowKey, const QString &HighKey,
                                   bool MitWhere)
{
    return qdsqltext::aufbauWhereBereich(LowKey, HighKey, MitWhere,
                                         [&](const QString &was, const QString &gg) {
                                             return AufbauWhere(index, was, MitWhere, gg, false);
                                         });
}

QString TSqLiteDriver::AufbauWhereParameter(int index, const QString &LowKey,
                                            const QString &HighKey,
                                            QVector<QPair<QString, QString>> &Parameter) const
{
    // Builds one bound of the range. The conditions go to a local list, so the slot's arrwhere and
    // with it the current reading stay as they are.
    const auto teil = [&](const QString &was, const QString &gg) {
        QVector<qdsqltext::WherePart> teile;
        qdsqltext::aufbauWhere(keySpalten(index), getAutoKey(), was, false, gg, true, teile);
        QStringList texte;
        for (const qdsqltext::WherePart &p : teile) {
            // Numbered on from the values already collected, so the two bounds do not share names:
            // with two columns in each bound the lower one gets kb1_ and kb2_, the upper one kb3_
            // and kb4_. The closing underscore keeps kb1_ from being the start of kb10_.
            const QString name = QStringLiteral("kb%1_").arg(Parameter.size() + 1);
            Parameter.append({name, p.roh});
            texte << QLatin1Char('(') + qdsqlintern::bezeichner(p.spalte) + QLatin1Char(' ') +
                         p.op + QStringLiteral(" :") + name + QLatin1Char(')');
        }
        return texte.isEmpty() ? QString() : QLatin1Char(' ') + texte.join(QStringLiteral(" AND "));
    };
    return qdsqltext::aufbauWhereBereich(LowKey, HighKey, false, teil);
}

// Tells whether a row with this key value exists, and answers true when in doubt: with a closed
// connection, an unknown key number or a failed reading. False comes only from an empty value or
// from a reading that worked and found nothing.
bool TSqLiteDriver::HatSchluessel(int index, const QString &was)
{
    if (was.isEmpty())
        return false;
    if (!verbindungOffen())
        return true;
    QVector<QPair<QString, QString>> werte;
    const QString bed = AufbauWhereParameter(index, was, was, werte);
    if (bed.trimmed().isEmpty())
        return true; // no key of that number: nothing to hold it against
    try {
        // A query of its own, so the slot's rows and position are not disturbed by the check.
        Query z(FDConnection);
        z.setSql(QStringLiteral("SELECT 1 FROM ") + tabelleSql() + QStringLiteral(" WHERE") + bed +
                 QStringLiteral(" LIMIT 1;"));
        for (const auto &w : std::as_const(werte))
            z.setParam(w.first, Value::fromText(w.second));
        z.open();
        return z.rowCount() > 0;
    } catch (const qdsql::DbError &) {
        return true;
    }
}

void TSqLiteDriver::SetzeWhereParameter()
{
    paramstr.clear();
    for (const WherePart &p : slot().arrwhere) {
        // Conditions whose value stands in the text itself have nothing to bind, and a parameter
        // that the current text does not contain is passed over. This lets the same list serve the
        // window texts, which may be built differently from the first reading.
        if (!p.ausdruck.startsWith(QLatin1Char(':')) || !q().sql().contains(p.ausdruck))
            continue;
        q().setParam(p.param, Value::fromText(p.roh));
        paramstr += QLatin1Char(',') + p.roh;
    }
}

void TSqLiteDriver::setGroupBy(const QString &zusatz)
{
    // Stays in force for later readings until resetGroupBy. While it is set, all columns are read
    // and following windows use the offset form, since grouped rows are not continued by key
    // values.
    istgroupby = true;
    groupbyZusatz = zusatz;
}

void TSqLiteDriver::resetGroupBy()
{
    istgroupby = false;
    groupbyZusatz.clear();
}

// ---------------------------------------------------------------- reading

QString TSqLiteDriver::leseSpalten(int index) const
{
    QVector<qdsqltext::FensterSpalte> key;
    // The short column list applies only if the key can be split into columns; otherwise, and with
    // grouping, every column is read.
    if (schlankeSpalten.isEmpty() || istgroupby ||
        !qdsqltext::fensterSpalten(keySpalten(index), key))
        return QStringLiteral("*");
    // The key's columns as the key names them: the anchors of following windows find them so.
    QStringList namen = schlankeSpalten;
    // Key columns missing from the short list are added, because schluesselFensterBauen looks them
    // up by name in the first or last row; without them the window could not be continued by key.
    for (const auto &c : key)
        if (!namen.contains(c.name))
            namen << c.name;
    for (QString &n : namen)
        n = bezeichner(n);
    return namen.join(QLatin1Char(','));
}

void TSqLiteDriver::nimmZeile()
{
    // The row id's column from the columns already mapped for this field list, if they are.
    const Query &qq = q();
    // The cached position holds only for the same field list, checked by stamp and field count;
    // otherwise the column is looked up by name.
    const bool bekannt =
        spaltenCache.stamp == qq.fieldsStamp() && spaltenCache.felder == Felder.getLen();
    slot().aktid = int(qq.value(bekannt ? spaltenCache.rowID : qq.fieldIndex(kRowID)).toInt());
    // The buffer still belongs to the row before, so it is marked as unread when the current row
    // changes.
    WorkBufferGelesen = false;
}

QString TSqLiteDriver::fensterSql(int index, bool absteigend, int start, int anzahl) const
{
    // The offset form of a window: the same condition and order as the reading, then the offset
    // and the row count. A start of 200 and 100 rows end in "LIMIT 200,100", where SQLite takes
    // the first number as the offset. SQLite has to pass over the rows before it, which is why
    // schritt tries the key form first.
    const QString g = absteigend ? QStringLiteral("<") : QString();
    return QStringLiteral("SELECT ") + leseSpalten(index) + QStringLiteral(" FROM ") +
           tabelleSql() + (istgroupby ? QString() : AufbauOrder(index, g, true, false)) + aktwhere +
           AufbauOrder(index, g, true, true) + QStringLiteral(" LIMIT ") + QString::number(start) +
           QLatin1Char(',') + QString::number(anzahl) + QLatin1Char(';');
}

void TSqLiteDriver::holeFenster(int start, bool absteigend, const QString &sql,
                                const Parameter &werte)
{
    Slot &s = slot();
    // The query is about to hold a window's text. If the old text stayed noted, a repeated Erste
    // or DoSQL could take the window's rows for its own result.
    s.altsqltext.clear();
    // A window that goes on from a reading of the whole order stands for that reading.
    const bool folge = s.folgeIndex > 0 && q().sql() == s.folgeSql;
    // Set only after the comparison above, which needs the text of the reading that the window
    // goes on from.
    q().setSql(sql);
    s.folgeIndex = folge ? s.folgeIndex : 0;
    s.folgeSql = folge ? sql : QString();
    // The reading's own search values first, then the key values of the anchor row; a window text
    // can contain both kinds of parameter.
    SetzeWhereParameter();
    for (const auto &w : werte)
        q().setParam(w.first, w.second);
    q().open();
    s.fensterStart = start;
    // The offset just behind the last row held: a start of 200 with 100 rows gives 300, where the
    // next window begins.
    s.aktqref = start + q().rowCount();
    s.absteigend = absteigend;
    merkeAnker(s.fortsetzbar);
}

void TSqLiteDriver::merkeAnker(bool fortsetzbar)
{
    // Keeps copies of the first and last row, as the query's rows are replaced when the next
    // window is opened. The position is moved for this and put back, so the caller's current row
    // does not change.
    Slot &s = slot();
    s.fortsetzbar = fortsetzbar;
    s.ankerFelder = q().fieldNames();
    s.ankerZeilen = q().rowCount();
    s.ersteZeile.clear();
    s.letzteZeile.clear();
    if (s.ankerZeilen > 0) {
        const int pos = q().position();
        q().setPosition(0);
        s.ersteZeile = q().row();
        q().setPosition(s.ankerZeilen - 1);
        s.letzteZeile = q().row();
        q().setPosition(pos);
    }
}

void TSqLiteDriver::merkeGleich()
{
    // Notes the columns that the search holds to one value. They are handed to the window builder
    // through the gleich field, so this has to run after arrwhere was filled for the reading.
    Slot &s = slot();
    s.gleichSpalten.clear();
    for (const WherePart &p : s.arrwhere)
        if (p.op == QLatin1String("="))
            s.gleichSpalten << p.spalte;
}

// The window after the last row (nachVorn) or before the first row of the current window, in the
// reading's order, continued from that row by its key values instead of by an offset. False when
// the reading cannot be continued so; its offset form then applies.
bool TSqLiteDriver::schluesselSql(int index, bool nachVorn, int anzahl, QString &sql,
                                  Parameter &werte) const
{
    const Slot &s = slot();
    // The copied rows must still be the edges of what is held. If the query has grown since they
    // were taken, schritt has moved aktqref on, the sum no longer fits and the offset form is
    // used. DoSQL sets ankerZeilen to -1, so its rows are not continued by key either.
    if (!s.fortsetzbar || s.ankerZeilen <= 0 || s.aktqref != s.fensterStart + s.ankerZeilen)
        return false;
    return schluesselFensterBauen(index, s.absteigend, nachVorn ? s.letzteZeile : s.ersteZeile,
                                  s.ankerFelder, !nachVorn, false, anzahl, sql, werte);
}

// Whether the order of key index under the reading's condition can be continued by key values:
// fills the key's columns and the condition without "WHERE".
bool TSqLiteDriver::fensterGrundlage(int index, bool absteigend, qdsqltext::SchluesselFenster &f,
                                     QString &bed) const
{
    // Grouped rows, a table whose row id is not field 1 and an unknown key number are left to the
    // offset form.
    if (istgroupby || Felder.FeldIndexrowID != 1 || index < 1 || index > sortkeys.size())
        return false;
    if (!qdsqltext::fensterSpalten(keySpalten(index), f.spalten))
        return false;
    if (absteigend)
        for (const auto &c : f.spalten)
            if (c.absteigend)
                return false; // no descending text for such a key
    // aktwhere may be empty, a condition or a grouping. Only a text that begins with "WHERE " is
    // taken apart here, and those six characters are cut off because the builder gets the bare
    // condition.
    bed = aktwhere.trimmed();
    if (!bed.isEmpty()) {
        if (!bed.startsWith(QLatin1String("WHERE ")))
            return false;
        bed = bed.mid(6);
        if (!qdsqltext::bedingungFortsetzbar(bed))
            return false;
    }
    return true;
}

// A window of key index and the reading's condition that follows (or, rueckwaerts, precedes) the
// anchor row, given by its fields; mitAnker takes the anchor row in. False when the order of the
// key cannot be continued by key values.
bool TSqLiteDriver::schluesselFensterBauen(int index, bool absteigend, const QVector<Value> &anker,
                                           const QStringList &ankerFelder, bool rueckwaerts,
                                           bool mitAnker, int anzahl, QString &sql,
                                           Parameter &werte) const
{
    const Slot &s = slot();
    qdsqltext::SchluesselFenster f;
    QString bed;
    if (!fensterGrundlage(index, absteigend, f, bed))
        return false;
    werte.clear();
    for (int i = 0; i < f.spalten.size(); ++i) {
        const int fi = int(ankerFelder.indexOf(f.spalten[i].name));
        // The anchor row was read without this key column, so the place to go on from is not
        // known.
        if (fi < 0 || fi >= anker.size())
            return false;
        const Value &v = anker[fi];
        // A null in another key column is allowed: it is marked in ankerNull and gets no
        // parameter. The row id must have a value, as it identifies the anchor row.
        if (v.isNull() && f.spalten[i].name == kRowID)
            return false;
        f.ankerNull.append(v.isNull());
        if (!v.isNull())
            werte.append({qdsqltext::fensterParameter(i), v});
    }
    f.tabelle = tabelleSql();
    f.auswahl = leseSpalten(index);
    // Always the ascending form of the index clause; the direction is passed separately in
    // leseAbsteigend.
    f.indexedBy = AufbauOrder(index, QString(), true, false);
    f.gleich = s.gleichSpalten;
    f.bedingung = bed;
    f.leseAbsteigend = absteigend;
    f.rueckwaerts = rueckwaerts;
    f.mitAnker = mitAnker;
    f.limit = anzahl;
    sql = qdsqltext::schluesselFensterSql(f);
    return true;
}

// Opens the reading's order (key index, aktwhere, direction) as a window that starts at the row
// with the id, found by the row id and then by its own key values: no row before it is passed
// over; the window stands for the whole order of the key. False when the order cannot be
// continued by key; gefunden tells whether the row is part of the reading and now current.
bool TSqLiteDriver::fensterAbZeile(int index, bool absteigend, int id, bool &gefunden)
{
    Slot &s = slot();
    gefunden = false;
    QString sql;
    Parameter werte;
    {
        // Tested before the row is read, so a key that cannot be continued costs no query. The
        // results are dropped because schluesselFensterBauen works them out again.
        qdsqltext::SchluesselFenster f;
        QString bed;
        if (!fensterGrundlage(index, absteigend, f, bed))
            return false;
    }
    // The row is fetched through the slot's second query; the current reading stays open if the
    // row is missing or the key form fails.
    Query &ds = *s.ds;
    ds.setSql(QStringLiteral("SELECT * FROM ") + tabelleSql() + QStringLiteral(" WHERE ") + kRowID +
              QStringLiteral("=? LIMIT 1;"));
    ds.setParam(1, Value::fromInt(id));
    ds.open();
    if (!ds.hasRow()) {
        ds.close();
        // True with gefunden still false: the order can be continued, but the table has no row
        // with this id.
        return true;
    }
    const QVector<Value> anker = ds.row();
    const QStringList felder = ds.fieldNames();
    ds.close();
    if (!schluesselFensterBauen(index, absteigend, anker, felder, false, true, cacheLimit, sql,
                                werte))
        return false;
    // Has to be set before the call, since holeFenster hands this value on to merkeAnker.
    s.fortsetzbar = true;
    holeFenster(kFensterOhneVersatz, absteigend, sql, werte);
    // Set after holeFenster, which fills both fields itself according to the reading that was open
    // before.
    s.folgeIndex = index;
    s.folgeSql = q().sql();
    q().first();
    // The row may exist in the table and still fail the reading's condition. The window then
    // starts at the next fitting row, and the comparison of the ids shows it.
    gefunden = q().hasRow() && q().value(kRowID).toInt() == id;
    return true;
}

// A window opened at a row has no counted offset; the offset form of a following window needs
// it, so the rows before the window's first row are counted then.
void TSqLiteDriver::echterVersatz(int index)
{
    Slot &s = slot();
    // Half the value is the border because each step back to an earlier window lowers the start by
    // up to cacheLimit. From 1073741824 it may sink a long way and still be recognised as
    // uncounted above 536870912.
    if (s.fensterStart < kFensterOhneVersatz / 2)
        return;
    QString sql;
    Parameter werte;
    int vor = 0;
    // Selects the rows before the first one held, without that row itself and with -1 for no
    // limit.
    if (schluesselFensterBauen(index, s.absteigend, s.ersteZeile, s.ankerFelder, true, false, -1,
                               sql, werte)) {
        Query &ds = *s.ds;
        // The closing semicolon is cut off, as the text becomes a subquery here.
        ds.setSql(QStringLiteral("SELECT COUNT(*) FROM (") + sql.chopped(1) + QLatin1Char(')'));
        for (const auto &w : werte)
            ds.setParam(w.first, w.second);
        // SetzeWhereParameter serves only the slot's main query, so the search values are bound to
        // this one by hand under the same conditions.
        for (const WherePart &p : s.arrwhere)
            if (p.ausdruck.startsWith(QLatin1Char(':')) && ds.sql().contains(p.ausdruck))
                ds.setParam(p.param, Value::fromText(p.roh));
        ds.open();
        vor = int(ds.value(0).toInt());
        ds.close();
    }
    // Both numbers move by the same amount, so the row count between them is kept. With a start of
    // 1073741824, an aktqref of 1073741924 and 40 rows counted, they become 40 and 140.
    s.aktqref += vor - s.fensterStart;
    s.fensterStart = vor;
}

bool TSqLiteDriver::Erste(int index, bool NurErste, bool MitCacheLimit, const QString &SQLZusatz,
                          const QString &nurspalten)
{
    if (!verbindungOffen())
        return false;
    Slot &s = slot();
    aktwhere.clear();
    AnzGefunden = 0;
    QString sql;
    if (!nurspalten.isEmpty()) {
        sql = QStringLiteral("SELECT ") + nurspalten + QStringLiteral(" FROM ") + tabelleSql();
        feldanzahleingeschraenkt = true;
    } else {
        sql = QStringLiteral("SELECT ") + leseSpalten(index) + QStringLiteral(" FROM ") +
              tabelleSql();
    }
    const QString O = AufbauOrder(index, QString(), true, true);
    QString G;
    if (istgroupby)
        G = groupbyZusatz.isEmpty()
                ? AufbauGroupBy(index)
                : QStringLiteral(" GROUP BY ") + groupbyZusatz + QLatin1Char(' ');
    const QString W =
        SQLZusatz.isEmpty() ? QString() : QStringLiteral(" WHERE ") + SQLZusatz + QLatin1Char(' ');
    // Kept without the order: fensterSql puts it between the table and its own ORDER BY when the
    // next window is read.
    aktwhere = W + G;
    sql += W + G + O;
    int start = 0;
    if (NurErste) {
        sql += QStringLiteral(" LIMIT 1");
    } else if (MitCacheLimit) {
        sql += QStringLiteral(" LIMIT ") + QString::number(cacheLimit);
        // The reading then starts behind the skipped rows, and start carries this offset into
        // fensterStart, so that schritt can also fetch the rows before it.
        if (cacheLimitab > 0) {
            sql += QStringLiteral(" OFFSET ") + QString::number(cacheLimitab);
            start = cacheLimitab;
        }
    }
    sql += QLatin1Char(';');
    bool ok = false;
    if (!gesichert([&] {
            // This reading has no key search. Values and equality columns left from an earlier one
            // would otherwise be taken into its following windows.
            s.arrwhere.clear();
            s.gleichSpalten.clear();
            // With the same text as last time nothing is read again: the rows held are used once
            // more from the first one, and their anchors still fit.
            if (setzeSqlWennNeu(q(), s.altsqltext, sql)) {
                q().open();
                merkeAnker(true);
            }
            s.fensterStart = start;
            s.aktqref = start + q().rowCount();
            s.absteigend = false;
            // Names the key whose whole order this reading stands for; 0 if it is limited or reads
            // only chosen columns.
            s.folgeIndex = NurErste || MitCacheLimit || !nurspalten.isEmpty() ? 0 : index;
            s.folgeSql = sql;
            q().first();
            ok = q().hasRow();
        })) {
        // After a failure the text must not count as read, or the next call with the same text
        // would skip the opening.
        s.altsqltext.clear();
    }
    const int gelesen = q().rowCount();
    if (ok) {
        AnzGefunden = gelesen;
        nimmZeile();
    } else {
        Clear();
    }
    SQLProtokoll(QStringLiteral("erste (") + slotNr() + QLatin1Char(')'),
                 QString::number(gelesen) + QStringLiteral(": ") + sql + QLatin1Char(' ') +
                     TabelleName);
    return ok;
}

bool TSqLiteDriver::Letzte(int index, bool nurLetzte, bool MitCacheLimit)
{
    if (!verbindungOffen())
        return false;
    Slot &s = slot();
    aktwhere.clear();
    AnzGefunden = 0;
    s.altsqltext.clear();
    s.arrwhere.clear();
    QString sql =
        QStringLiteral("SELECT ") + leseSpalten(index) + QStringLiteral(" FROM ") + tabelleSql();
    // With a limit the order is turned round, so that the last keys are the ones that fall within
    // it. Without one the whole table is read in ascending order and the last row is made current.
    const bool absteigend = nurLetzte || MitCacheLimit;
    if (nurLetzte)
        sql += AufbauOrder(index, QStringLiteral("<"), true, true) + QStringLiteral(" LIMIT 1");
    else if (MitCacheLimit)
        sql += AufbauOrder(index, QStringLiteral("<"), true, true) + QStringLiteral(" LIMIT ") +
               QString::number(cacheLimit);
    else
        sql += AufbauOrder(index, QString(), true, true);
    sql += QLatin1Char(';');
    bool ok = false;
    gesichert([&] {
        q().setSql(sql);
        q().open();
        s.fensterStart = 0;
        s.aktqref = q().rowCount();
        s.absteigend = absteigend;
        s.folgeIndex = absteigend ? 0 : index;
        s.folgeSql = sql;
        s.gleichSpalten.clear();
        merkeAnker(true);
        // The row of the last key: first of a descending reading, last of an ascending one.
        if (absteigend)
            q().first();
        else
            q().last();
        ok = q().hasRow();
    });
    if (ok) {
        AnzGefunden = q().rowCount();
        nimmZeile();
    } else {
        Clear();
    }
    SQLProtokoll(QStringLiteral("letzte (") + slotNr() + QLatin1Char(')'),
                 QString::number(q().rowCount()) + QStringLiteral(": ") + sql + QLatin1Char(' ') +
                     TabelleName);
    return ok;
}

bool TSqLiteDriver::FindeSearch(int index, const QString &was, bool NurErste, bool alle,
                                const QString &gg, const QString &SQLZusatz)
{
    if (!verbindungOffen())
        return false;
    QElapsedTimer t;
    t.start();
    Slot &s = slot();
    AnzGefunden = 0;
    const bool param = !ohneParameter(TabelleName);
    // For the tables named in ohneParameter the values are written into the text; otherwise the
    // text holds parameters, which are bound further down after setSql.
    QString W = AufbauWhere(index, was, true, gg, param);
    const QString I = AufbauOrder(index, QString(), true, false);
    const QString O = AufbauOrder(index, SearchDESC ? QStringLiteral("<Q") : QString(), true, true);
    // The extra condition joins the key condition by AND, or becomes the whole condition if the
    // key gave none.
    if (!SQLZusatz.isEmpty()) {
        if (!W.isEmpty())
            W += QStringLiteral(" AND ") + SQLZusatz;
        else
            W = QStringLiteral(" WHERE ") + SQLZusatz + QLatin1Char(' ');
    }
    QString sql = QStringLiteral("SELECT ") + leseSpalten(index) + QStringLiteral(" FROM ") +
                  tabelleSql() + I + W + O;
    if (NurErste)
        sql += QStringLiteral(" LIMIT 1");
    else if (!alle)
        sql += QStringLiteral(" LIMIT ") + QString::number(cacheLimit);
    sql += QLatin1Char(';');
    int gelesen = 0;
    paramstr.clear();
    if (!gesichert([&] {
            q().setSql(sql);
            s.altsqltext = sql;
            if (param)
                SetzeWhereParameter();
            q().open();
            gelesen = NurErste ? qMin(1, q().rowCount()) : q().rowCount();
            merkeGleich();
            // A descending search is not continued by key values; its following windows use the
            // offset form.
            merkeAnker(!SearchDESC);
            s.folgeIndex = alle && !NurErste && !SearchDESC ? index : 0;
            s.folgeSql = sql;
            q().first();
        })) {
        s.altsqltext.clear();
        q().close();
    }
    s.fensterStart = 0;
    s.aktqref = gelesen;
    s.absteigend = false;
    AnzGefunden = gelesen;
    const bool ok = q().hasRow();
    if (ok) {
        nimmZeile();
    } else {
        // Clear would lose these two values. They are put back after an exact search without a
        // hit, and not after the other kinds of search.
        const int mi = iusedrecs_i;
        const QString ms = iusedrecs_s;
        Clear();
        if (gg == QLatin1String("=")) {
            iusedrecs_i = mi;
            iusedrecs_s = ms;
        }
    }
    // The condition including the addition, ready for the following windows; their values come
    // from arrwhere, which is unchanged.
    aktwhere = W;
    SQLProtokoll(QStringLiteral("findesearch [") + gg + QStringLiteral("] (") + slotNr() +
                     QLatin1Char(')'),
                 QString::number(gelesen) + QLatin1Char('/') + QString::number(t.elapsed()) +
                     QStringLiteral(": ") + sql + QStringLiteral(" - ") + paramstr);
    return ok;
}

bool TSqLiteDriver::Finde(int index, const QString &was, bool NurErste, bool alle,
                          const QString &SQLZusatz)
{
    return FindeSearch(index, was, NurErste, alle, QStringLiteral("="), SQLZusatz);
}

bool TSqLiteDriver::Search(int index, const QString &was, bool NurErste, bool alle,
                           const QString &SQLZusatz)
{
    // A value with a percent sign is searched as a pattern, any other as the start of a range:
    // "AB%" uses like, "AB" uses >=. Tables without parameters use >= in both cases.
    const QString gg = was.contains(QLatin1Char('%')) && !ohneParameter(TabelleName)
                           ? QStringLiteral("like")
                           : QStringLiteral(">=");
    return FindeSearch(index, was, NurErste, alle, gg, SQLZusatz);
}

bool TSqLiteDriver::SearchKey(int index, const QString &was, const QString &gg)
{
    if (!verbindungOffen())
        return false;
    Slot &s = slot();
    // Reads just one row, with the values in the text. Further rows come through schritt, which
    // continues from this row in windows of cacheLimit rows.
    const QString W = AufbauWhere(index, was, true, gg, false);
    const QString sql = QStringLiteral("SELECT ") + leseSpalten(index) + QStringLiteral(" FROM ") +
                        tabelleSql() + AufbauOrder(index, gg, true, false) + W +
                        AufbauOrder(index, gg, true, true) + QStringLiteral(" LIMIT 1;");
    bool ok = false;
    if (!gesichert([&] {
            // Only the setting of the text is saved here; the query is opened on every call, so
            // the row is read afresh, unlike in Erste.
            if (sql != q().sql())
                q().setSql(sql);
            s.altsqltext = sql;
            q().open();
            merkeGleich();
            // Only these operators order the row as the following windows are ordered.
            merkeAnker(!gg.startsWith(QLatin1Char('<')) || gg == QLatin1String("<"));
            q().first();
            ok = q().hasRow();
        })) {
        s.altsqltext.clear();
    }
    s.fensterStart = 0;
    s.aktqref = q().rowCount();
    // The operator decides the direction: "<" and "<=" look for the nearest smaller key and so
    // read in descending order, which schritt must know to step the right way.
    s.absteigend = gg.startsWith(QLatin1Char('<'));
    if (ok)
        nimmZeile();
    else
        Clear();
    aktwhere = W;
    return ok;
}

bool TSqLiteDriver::Naechste(int index)
{
    return schritt(index, true);
}

bool TSqLiteDriver::Vorige(int index)
{
    return schritt(index, false);
}

// One step in key order. The reading holds its rows in the order it was fetched (ascending or
// descending); moving down it past its end reads the following window, moving up past its start
// the window before.
bool TSqLiteDriver::schritt(int index, bool vorwaerts)
{
    if (!verbindungOffen())
        return false;
    // The time only for the SQL monitor: a walk takes a step per row.
    const bool protokoll = !keinSQLMonitor && qdbase::SQLMonitorAktiv();
    QElapsedTimer t;
    if (protokoll)
        t.start();
    Slot &s = slot();
    QString sql;
    bool ok = false;
    gesichert([&] {
        // True when the step goes down the rows held: forward in an ascending reading or backward
        // in a descending one. After a limited Letzte, for example, Vorige raises the position and
        // Naechste lowers it.
        if (vorwaerts != s.absteigend) {
            // The position stops one behind the last row, so repeated steps past the end do not
            // move it further.
            if (q().position() < q().rowCount())
                q().setPosition(q().position() + 1);
            // The query can hold more rows by now than were counted when it was opened; the end of
            // the window is moved along, so that the next one starts behind them.
            if (q().rowCount() > s.aktqref - s.fensterStart)
                s.aktqref = s.fensterStart + q().rowCount();
            if (!q().hasRow()) {
                Parameter werte;
                if (!schluesselSql(index, true, cacheLimit, sql, werte)) {
                    // Must come before fensterSql, because it may replace aktqref by the counted
                    // offset.
                    echterVersatz(index);
                    sql = fensterSql(index, s.absteigend, s.aktqref, cacheLimit);
                }
                holeFenster(s.aktqref, s.absteigend, sql, werte);
                q().first();
            }
        } else {
            q().setPosition(q().position() - 1);
            if (q().position() < 0 && s.fensterStart > 0) {
                // At most cacheLimit rows back, but not past the beginning: with a limit of 100 a
                // start of 150 gives rows 50 to 149, and a start of 30 gives the 30 rows from 0.
                int start = qMax(0, s.fensterStart - cacheLimit);
                Parameter werte;
                if (!schluesselSql(index, false, s.fensterStart - start, sql, werte)) {
                    echterVersatz(index);
                    // Worked out again because echterVersatz may have changed fensterStart.
                    start = qMax(0, s.fensterStart - cacheLimit);
                    sql = fensterSql(index, s.absteigend, start, s.fensterStart - start);
                }
                holeFenster(start, s.absteigend, sql, werte);
                // The step came from below, so the row next to the old first one is the last of
                // the new window.
                q().last();
            }
        }
        ok = q().hasRow();
    });
    if (ok)
        nimmZeile();
    else
        Clear();
    if (protokoll)
        SQLProtokoll((vorwaerts ? QStringLiteral("naechste (") : QStringLiteral("vorige (")) +
                         slotNr() + QLatin1Char(')'),
                     QString::number(s.aktqref) + QLatin1Char('/') + QString::number(t.elapsed()) +
                         QStringLiteral(": ") + sql + QLatin1Char(' ') + TabelleName);
    return ok;
}

bool TSqLiteDriver::NextKey(int Keynr, int &Ref, QString &KS)
{
    return schluesselSchritt(Keynr, true, Ref, KS);
}

bool TSqLiteDriver::PrevKey(int Keynr, int &Ref, QString &KS)
{
    return schluesselSchritt(Keynr, false, Ref, KS);
}

bool TSqLiteDriver::schluesselSchritt(int Keynr, bool vorwaerts, int &Ref, QString &KS)
{
    if (!verbindungOffen() || !schritt(Keynr, vorwaerts))
        return false;
    // Only after a successful step, as id and key text are taken from the row that is now current.
    // On failure Ref and KS keep the caller's values.
    Ref = slot().aktid;
    KS = BuildKeyWithNumber(Keynr);
    return true;
}

bool TSqLiteDriver::DoSQL(const QString &sqlzusatz)
{
    if (!verbindungOffen())
        return false;
    Slot &s = slot();
    const QString sql = sqlzusatz + QLatin1Char(';');
    bool ok = false;
    if (!gesichert([&] {
            s.arrwhere.clear();
            // The same text as last time is not read again; the rows held are simply used from the
            // first one.
            if (setzeSqlWennNeu(q(), s.altsqltext, sql))
                q().open();
            q().first();
            s.fensterStart = 0;
            s.aktqref = q().rowCount();
            s.absteigend = false;
            // Free SQL has no known key order. No window has -1 rows, so schluesselSql turns the
            // reading down.
            s.ankerZeilen = -1;
            ok = q().hasRow();
        })) {
        s.altsqltext.clear();
    }
    if (ok)
        nimmZeile();
    else
        Clear();
    SQLProtokoll(QStringLiteral("dosql (") + slotNr() + QLatin1Char(')'),
                 QString::number(q().rowCount()) + QStringLiteral(": ") + sql);
    return ok;
}

bool TSqLiteDriver::NaechsteSQL()
{
    if (!verbindungOffen())
        return false;
    bool ok = false;
    // Moves only within the rows already held. Unlike schritt it fetches no following window, so
    // the end of the rows is the end of the walk.
    gesichert([&] {
        if (q().position() < q().rowCount())
            q().setPosition(q().position() + 1);
        ok = q().hasRow();
    });
    if (ok)
        nimmZeile();
    else
        Clear();
    SQLProtokoll(QStringLiteral("naechstesql (") + slotNr() + QLatin1Char(')'), TabelleName);
    return ok;
}

int TSqLiteDriver::DoExecuteSQL(const QString &sqlzusatz)
{
    if (!verbunden() || !ergaenzeFelder())
        return 0;
    Slot &s = slot();
    const QString sql = sqlzusatz + QLatin1Char(';');
    int n = 0;
    if (!gesichert([&] {
            s.arrwhere.clear();
            // The result is not needed: a statement is executed on each call, even if its text is
            // the same as before.
            setzeSqlWennNeu(q(), s.altsqltext, sql);
            n = q().execute();
        })) {
        s.altsqltext.clear();
    }
    // A statement leaves no current row, so the record is emptied whether it worked or not.
    Clear();
    SQLProtokoll(QStringLiteral("doexecutesql (") + slotNr() + QLatin1Char(')'),
                 QString::number(n) + QStringLiteral(": ") + sql);
    return n;
}

QString TSqLiteDriver::BuildKeyWithNumberExtern(int keynr, const Query *DataSet) const
{
    if (!DataSet || DataSet->fieldCount() == 0)
        return QString();
    const QString liste = keySpalten(keynr);
    if (!(DataSet->fieldCount() > 1 || Felder.getLen() == 1))
        return QString();
    QString r;
    for (const QString &c : liste.split(QLatin1Char(','))) {
        const int fi = Felder.indexOf(c);
        // A key part with field index 0 is left out together with its separator.
        if (fi == 0)
            continue;
        QString v = DataSet->value(c).toString();
        // An empty integer counts as 0, so "AB" followed by an empty number gives "AB||0".
        if (v.isEmpty() && Felder.get(fi)->Feldtyp == QLatin1String("INTEGER"))
            v = QStringLiteral("0");
        r += v + QStringLiteral("||");
    }
    // Removes only the separator behind the last part. An empty text at the end stays visible:
    // "AB" and an empty text first give "AB||||" and then "AB||".
    if (r.endsWith(QLatin1String("||")))
        r.chop(2);
    return r;
}

QString TSqLiteDriver::BuildKeyWithNumber(int keynr) const
{
    // A lean row holds the columns of its reading's key; another key's are read by the row id.
    if (schlank(q()) && q().hasRow()) {
        bool fehlt = false;
        // Only columns known to the field list count as missing; the others add nothing to the key
        // text anyway.
        for (const QString &c : keySpalten(keynr).split(QLatin1Char(',')))
            if (Felder.indexOf(c) != 0 && q().fieldIndex(c) < 0)
                fehlt = true;
        if (fehlt) {
            QString r;
            gesichert([&] {
                // The full row is read with a separate query, so the slot keeps its window and
                // position. If the row cannot be read, the key text is empty.
                Query z(FDConnection);
                if (holeVolleZeile(z, q().value(kRowID).toInt()))
                    r = BuildKeyWithNumberExtern(keynr, &z);
            });
            return r;
        }
    }
    return BuildKeyWithNumberExtern(keynr, &q());
}
