#include "data/dbBase_SqLite.h"

#include "data/dbBase_SqLiteText.h"
#include "data/dbMeldung.h"
#include "shell/ProgrammFkt.h"

#include <QElapsedTimer>
#include <cstring>

using qdsql::DbError;
using qdsql::Query;
using qdsql::Value;

namespace {

const QString kRowID = QStringLiteral("hrowID");
const QString kAutoKey = QStringLiteral("AUTOKEY");
const QString kBlob = QStringLiteral("BLOB");
const QString kRecParam = QStringLiteral(":Rec");

bool ohneParameter(const QString &table)
{
    return table == QLatin1String("VXLABELS") || table == QLatin1String("QDLABELS");
}

} // namespace

// ---------------------------------------------------------------- declarations

bool zerlegeDeklaration(const QString &decl, QString &name, QString &typ, QString &mark)
{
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
    const int p = int(t.indexOf(QLatin1String("string[")));
    if (p >= 0) {
        const int a = int(typ.indexOf(QLatin1Char('['), p));
        const int b = int(typ.indexOf(QLatin1Char(']'), a));
        const QString n = b > a ? typ.mid(a + 1, b - a - 1) : typ.mid(a + 1);
        return QStringLiteral("VARCHAR(") + n + QStringLiteral(") COLLATE NOCASE");
    }
    return kBlob;
}

// ---------------------------------------------------------------- TSqliteFelder

void TSqliteFelder::add(const QString &Name, const QString &FeldTyp, const QString &Schluessel)
{
    TSqLiteFeld f;
    f.Name = Name;
    f.Feldtyp = FeldTyp;
    f.Schluessel = Schluessel;
    if (FeldTyp == kBlob && Name != QLatin1String("Image") && Name != QLatin1String("Thumb")) {
        f.Wert = kRecParam;
        BlobVorhanden = true;
    }
    arr.append(f);
    if (FeldTyp == kAutoKey)
        FeldIndexAutoKey = int(arr.size());
    if (Name == kRowID)
        FeldIndexrowID = int(arr.size());
}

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
    for (int i = 0; i < arr.size(); ++i)
        if (arr[i].Name == Name)
            return i + 1;
    return 0;
}

void TSqliteFelder::SetWert(int index, const QString &Wert)
{
    if (TSqLiteFeld *f = get(index))
        f->Wert = Wert;
}

void TSqliteFelder::SetWert(const QString &Name, const QString &Wert)
{
    SetWert(indexOf(Name), Wert);
}

QString TSqliteFelder::getWert(const QString &Name) const
{
    return getWert(indexOf(Name));
}

QString TSqliteFelder::getWert(int index) const
{
    const TSqLiteFeld *f = get(index);
    return f ? f->Wert : QString();
}

void TSqliteFelder::SetTyp(int index, const QString &Typ)
{
    if (TSqLiteFeld *f = get(index)) {
        f->Feldtyp = Typ;
        if (Typ == kAutoKey)
            FeldIndexAutoKey = index;
    }
}

void TSqliteFelder::SetInaktiv(const QString &AktNamen)
{
    for (TSqLiteFeld &f : arr) {
        if (AktNamen.isEmpty())
            f.inaktiv = false;
        else if (!AktNamen.contains(f.Name))
            f.inaktiv = true;
    }
}

QString TSqliteFelder::AlleFelder()
{
    if (gebautFuerRowID != FeldIndexrowID) {
        QStringList n, p;
        for (int i = 1; i <= arr.size(); ++i)
            if (stored(i)) {
                n << arr[i - 1].Name;
                p << QLatin1Char(':') + arr[i - 1].Name;
            }
        sAlleFelder = n.join(QLatin1Char(','));
        sAlleParams = p.join(QLatin1Char(','));
        gebautFuerRowID = FeldIndexrowID;
    }
    return sAlleFelder;
}

QString TSqliteFelder::AlleParams()
{
    AlleFelder();
    return sAlleParams;
}

QString TSqliteFelder::AlleWerte() const
{
    QStringList w;
    for (int i = 1; i <= arr.size(); ++i)
        if (stored(i))
            w << qdsql::quoted(qdsqltext::bisNul(arr[i - 1].Wert));
    return w.join(QLatin1Char(','));
}

// ---------------------------------------------------------------- creation

TSqLiteDriver::TSqLiteDriver(int SizeRec_, qdsql::Connection *FDConnection_,
                             const QString &TabelleName_, const TSqliteFelder &F,
                             FelderZuordnenProc P, bool varrec_, void *Zusatzobject)
    : SizeRec(SizeRec_ > 0 ? SizeRec_ : 0), FelderZuordnen(std::move(P)), varrec(varrec_),
      FDConnection(FDConnection_), TabelleName(TabelleName_), ZusatzObject_(Zusatzobject)
{
    SQLProtokoll(QStringLiteral("create"), TabelleName);
    WorkBuffer = QByteArray(SizeRec, '\0');
    InitQuery(0);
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

std::unique_ptr<TSqLiteDriver> TSqLiteDriver::oeffne(const TSqliteTabelle &def,
                                                     ToSQLiteDriverListe &liste)
{
    qdsql::Connection *con = nullptr;
    liste.InitConnection(def.TreiberTab, def.DateiPfad, con);
    if (!con || !con->isOpen())
        return nullptr;
    TSqliteFelder F;
    for (const QString &d : def.Felder) {
        QString name, typ, mark;
        if (zerlegeDeklaration(d, name, typ, mark))
            F.add(name, sqliteTypVonDeklaration(typ), mark);
    }
    if (def.varrec)
        F.add(QStringLiteral("RecSize"), QStringLiteral("INTEGER"), QString());
    auto drv = std::make_unique<TSqLiteDriver>(def.SizeRec, con, def.TabelleName, F, def.Zuordnen,
                                               def.varrec, def.Zusatzobject);
    for (const QString &k : def.Keys) {
        const int p = int(k.indexOf(QLatin1String(" AUTOKEY")));
        if (p >= 0) {
            const QString key = k.left(p);
            drv->addSortKey(key);
            drv->setAutokey(key.section(QLatin1Char(','), -1).trimmed());
        } else {
            drv->addSortKey(k);
        }
    }
    drv->InitKeys();
    if (!drv->InitTable(true))
        return nullptr;
    return drv;
}

void TSqLiteDriver::InitQuery(int Nr)
{
    if (Nr < 0 || Nr >= AnzQuery || abfragen[Nr].q)
        return;
    abfragen[Nr].q = std::make_unique<Query>(FDConnection);
    abfragen[Nr].q->holdLimit = qMax(cacheLimit, 50); // a reading holds one window
    abfragen[Nr].ds = std::make_unique<Query>(FDConnection);
}

void TSqLiteDriver::setAktFDQuery(int Nr)
{
    if (Nr >= 0 && Nr < AnzQuery && abfragen[Nr].q)
        aktFDQuery = Nr;
}

Query *TSqLiteDriver::query(int Nr) const
{
    if (Nr < 0)
        Nr = aktFDQuery;
    return Nr < AnzQuery ? abfragen[Nr].q.get() : nullptr;
}

void TSqLiteDriver::setAutokey(const QString &Name)
{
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
    for (QString &k : sortkeys)
        if (k.contains(A) && !k.contains(QLatin1String("altautore")) &&
            !k.contains(QLatin1String("wagNummer")))
            k.replace(A, kRowID);
}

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
        TProgrammFkt::SQLMonitor(QStringLiteral("  -  ") + what + QStringLiteral("  -  ") + text);
}

void TSqLiteDriver::dbFehler(const QString &text) const
{
    qddata::zeigeDbMeldung(qddata::DbMeldungArt::Einfach, TabelleName + QLatin1Char(' ') + text);
}

void TSqLiteDriver::run(const QString &sql)
{
    slot().altsqltext.clear();
    q().setSql(sql);
    q().execute();
}

// ---------------------------------------------------------------- schema

bool TSqLiteDriver::InitTable(bool MitIndex)
{
    QString stmt;
    bool ok = true;
    if (!gesichert([&] {
            if (!FDConnection || !FDConnection->isOpen())
                throw DbError(QStringLiteral("Datenbank nicht geöffnet"));
            FDConnection->exec(QStringLiteral("PRAGMA legacy_file_format=off;"));
            static const QStringList gepruefte = {QStringLiteral("VEMPLB"),
                                                  QStringLiteral("VEMPQSO"), QStringLiteral("ZQLB"),
                                                  QStringLiteral("ZQQSO")};
            if (gepruefte.contains(TabelleName)) {
                Query probe(FDConnection);
                probe.setSql(QStringLiteral(
                    "SELECT name FROM sqlite_master WHERE type='table' AND name=?;"));
                probe.setParam(1, Value::fromText(TabelleName));
                probe.open();
                if (probe.rowCount() > 0) {
                    Slot &s0 = abfragen[0];
                    s0.altsqltext.clear();
                    s0.q->setSql(QStringLiteral("SELECT * FROM ") + TabelleName +
                                 QStringLiteral(" LIMIT 1;"));
                    s0.q->open();
                    const QString drop =
                        QStringLiteral("DROP TABLE ") + TabelleName + QStringLiteral(";");
                    if (s0.q->fieldCount() == 0) {
                        s0.q->setSql(QString());
                        FDConnection->exec(drop);
                    } else {
                        const QStringList gespeichert = s0.q->fieldNames();
                        s0.q->setSql(QString());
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
            stmt =
                QStringLiteral("CREATE TABLE IF NOT EXISTS ") + TabelleName + QStringLiteral(" (");
            for (const TSqLiteFeld &f : Felder.arr) {
                if (f.Feldtyp == kAutoKey)
                    continue;
                if (f.Schluessel == QLatin1String("KEY"))
                    stmt += f.Name + QLatin1Char(' ') + f.Feldtyp + QLatin1Char(',');
                else
                    stmt += f.Name + QLatin1Char(' ') + f.Feldtyp +
                            (MitIndex ? QLatin1Char(' ') + f.Schluessel : QString()) +
                            QLatin1Char(',');
            }
            stmt[stmt.size() - 1] = QLatin1Char(')');
            FDConnection->exec(stmt);
            ok = !MitIndex || ErstelleIndexe();
        }))
        return false;
    if (!ok)
        return false;
    SQLProtokoll(QStringLiteral("inittable"), TabelleName + QLatin1Char(' ') + stmt);
    return true;
}

bool TSqLiteDriver::ErstelleIndexe()
{
    Felder.FeldIndexrowID = 1;
    const QString A = getAutoKey();
    if (!gesichert([&] {
            for (int i = 0; i < sortkeys.size(); ++i) {
                if (sortkeys[i].isEmpty() || sortkeys[i] == A)
                    continue;
                FDConnection->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + TabelleName +
                                   QStringLiteral("_index") + QString::number(i) +
                                   QStringLiteral(" ON ") + TabelleName + QStringLiteral(" (") +
                                   sortkeys[i] + QLatin1Char(')'));
            }
        })) {
        return false;
    }
    return true;
}

// The INSERT that fills the rebuilt table from its "_old" copy; the named columns (and the
// auto key) are left out when any is given.
QString TSqLiteDriver::einfuegenAusAlt(const QString &ausser1, const QString &ausser2,
                                       const QString &ausser3) const
{
    if (ausser1.isEmpty() && ausser2.isEmpty() && ausser3.isEmpty())
        return QStringLiteral("INSERT INTO ") + TabelleName + QStringLiteral(" SELECT * FROM ") +
               TabelleName + QStringLiteral("_old;");
    QStringList L;
    for (const TSqLiteFeld &f : Felder.arr)
        if (f.Feldtyp != kAutoKey && f.Name != ausser1 && f.Name != ausser2 && f.Name != ausser3)
            L << f.Name;
    const QString l = L.join(QLatin1Char(','));
    return QStringLiteral("INSERT INTO ") + TabelleName + QStringLiteral(" (") + l +
           QStringLiteral(") SELECT ") + l + QStringLiteral(" FROM ") + TabelleName +
           QStringLiteral("_old;");
}

bool TSqLiteDriver::LoescheIndexeVonTabelle(const QString &ausser1, const QString &ausser2,
                                            const QString &ausser3)
{
    const int rowIDVorher = Felder.FeldIndexrowID;
    Felder.FeldIndexrowID = -1;
    bool umgebaut = false;
    if (!gesichert([&] {
            FDConnection->exec(QStringLiteral("PRAGMA foreign_keys=off;"));
            // Inside a write batch a savepoint; a failure leaves the table as it was.
            qdsql::Transaction t(*FDConnection);
            FDConnection->exec(QStringLiteral("ALTER TABLE ") + TabelleName +
                               QStringLiteral(" RENAME TO ") + TabelleName +
                               QStringLiteral("_old;"));
            if (!InitTable(false))
                throw DbError(QStringLiteral("CREATE TABLE"));
            FDConnection->exec(einfuegenAusAlt(ausser1, ausser2, ausser3));
            t.commit();
            umgebaut = true;
            FDConnection->exec(QStringLiteral("PRAGMA foreign_keys=on;"));
            FDConnection->exec(QStringLiteral("DROP TABLE ") + TabelleName +
                               QStringLiteral("_old;"));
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
    if (!gesichert([&] {
            FDConnection->exec(QStringLiteral("PRAGMA foreign_keys=off;"));
            FDConnection->exec(QStringLiteral("ALTER TABLE ") + TabelleName +
                               QStringLiteral(" RENAME TO ") + TabelleName +
                               QStringLiteral("_old;"));
            if (!InitTable(true))
                throw DbError(QStringLiteral("CREATE TABLE"));
            FDConnection->exec(einfuegenAusAlt(ausser1, ausser2, ausser3));
            FDConnection->exec(QStringLiteral("PRAGMA foreign_keys=on;"));
            FDConnection->exec(QStringLiteral("DROP TABLE ") + TabelleName +
                               QStringLiteral("_old;"));
        })) {
        return false;
    }
    return true;
}

void TSqLiteDriver::FetchBlobs(bool janein)
{
    abfragen[0].q->fetchBlobs = janein;
}

// ---------------------------------------------------------------- SQL building

QString TSqLiteDriver::keySpalten(int index) const
{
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

void TSqLiteDriver::SetzeWhereParameter()
{
    paramstr.clear();
    for (const WherePart &p : slot().arrwhere) {
        if (!p.ausdruck.startsWith(QLatin1Char(':')) || !q().sql().contains(p.ausdruck))
            continue;
        q().setParam(p.spalte, Value::fromText(p.roh));
        paramstr += QLatin1Char(',') + p.roh;
    }
}

void TSqLiteDriver::setGroupBy(const QString &zusatz)
{
    istgroupby = true;
    groupbyZusatz = zusatz;
}

void TSqLiteDriver::resetGroupBy()
{
    istgroupby = false;
    groupbyZusatz.clear();
}

// ---------------------------------------------------------------- reading

void TSqLiteDriver::nimmZeile()
{
    slot().aktid = int(q().value(kRowID).toInt());
    WorkBufferGelesen = false;
}

QString TSqLiteDriver::fensterSql(int index, bool absteigend, int start, int anzahl) const
{
    const QString g = absteigend ? QStringLiteral("<") : QString();
    return QStringLiteral("SELECT * FROM ") + TabelleName +
           (istgroupby ? QString() : AufbauOrder(index, g, true, false)) + aktwhere +
           AufbauOrder(index, g, true, true) + QStringLiteral(" LIMIT ") + QString::number(start) +
           QLatin1Char(',') + QString::number(anzahl) + QLatin1Char(';');
}

void TSqLiteDriver::holeFenster(int start, bool absteigend, const QString &sql,
                                const Parameter &werte)
{
    Slot &s = slot();
    s.altsqltext.clear();
    q().setSql(sql);
    SetzeWhereParameter();
    for (const auto &w : werte)
        q().setParam(w.first, w.second);
    q().open();
    s.fensterStart = start;
    s.aktqref = start + q().rowCount();
    s.absteigend = absteigend;
    merkeAnker(s.fortsetzbar);
}

void TSqLiteDriver::merkeAnker(bool fortsetzbar)
{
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
    if (!s.fortsetzbar || s.ankerZeilen <= 0 || s.aktqref != s.fensterStart + s.ankerZeilen ||
        istgroupby || Felder.FeldIndexrowID != 1 || index < 1 || index > sortkeys.size())
        return false;
    qdsqltext::SchluesselFenster f;
    if (!qdsqltext::fensterSpalten(keySpalten(index), f.spalten))
        return false;
    if (s.absteigend)
        for (const auto &c : f.spalten)
            if (c.absteigend)
                return false; // no descending text for such a key
    QString bed = aktwhere.trimmed();
    if (!bed.isEmpty()) {
        if (!bed.startsWith(QLatin1String("WHERE ")))
            return false;
        bed = bed.mid(6);
        if (!qdsqltext::bedingungFortsetzbar(bed))
            return false;
    }
    const QVector<Value> &anker = nachVorn ? s.letzteZeile : s.ersteZeile;
    werte.clear();
    for (int i = 0; i < f.spalten.size(); ++i) {
        const int fi = int(s.ankerFelder.indexOf(f.spalten[i].name));
        if (fi < 0 || fi >= anker.size())
            return false;
        const Value &v = anker[fi];
        if (v.isNull() && f.spalten[i].name == kRowID)
            return false;
        f.ankerNull.append(v.isNull());
        if (!v.isNull())
            werte.append({qdsqltext::fensterParameter(i), v});
    }
    f.tabelle = TabelleName;
    f.indexedBy = AufbauOrder(index, QString(), true, false);
    f.gleich = s.gleichSpalten;
    f.bedingung = bed;
    f.leseAbsteigend = s.absteigend;
    f.rueckwaerts = !nachVorn;
    f.limit = anzahl;
    sql = qdsqltext::schluesselFensterSql(f);
    return true;
}

bool TSqLiteDriver::Erste(int index, bool NurErste, bool MitCacheLimit, const QString &SQLZusatz,
                          const QString &nurspalten)
{
    Slot &s = slot();
    aktwhere.clear();
    AnzGefunden = 0;
    QString sql;
    if (!nurspalten.isEmpty()) {
        sql = QStringLiteral("SELECT ") + nurspalten + QStringLiteral(" FROM ") + TabelleName;
        feldanzahleingeschraenkt = true;
    } else {
        sql = QStringLiteral("SELECT * FROM ") + TabelleName;
    }
    const QString O = AufbauOrder(index, QString(), true, true);
    QString G;
    if (istgroupby)
        G = groupbyZusatz.isEmpty()
                ? AufbauGroupBy(index)
                : QStringLiteral(" GROUP BY ") + groupbyZusatz + QLatin1Char(' ');
    const QString W =
        SQLZusatz.isEmpty() ? QString() : QStringLiteral(" WHERE ") + SQLZusatz + QLatin1Char(' ');
    aktwhere = W + G;
    sql += W + G + O;
    int start = 0;
    if (NurErste) {
        sql += QStringLiteral(" LIMIT 1");
    } else if (MitCacheLimit) {
        sql += QStringLiteral(" LIMIT ") + QString::number(cacheLimit);
        if (cacheLimitab > 0) {
            sql += QStringLiteral(" OFFSET ") + QString::number(cacheLimitab);
            start = cacheLimitab;
        }
    }
    sql += QLatin1Char(';');
    bool ok = false;
    if (!gesichert([&] {
            s.arrwhere.clear();
            s.gleichSpalten.clear();
            if (sql != s.altsqltext || q().sql() != sql) {
                q().setSql(sql);
                q().open();
                s.altsqltext = sql;
                merkeAnker(true);
            }
            s.fensterStart = start;
            s.aktqref = start + q().rowCount();
            s.absteigend = false;
            q().first();
            ok = q().hasRow();
        })) {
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
    Slot &s = slot();
    aktwhere.clear();
    AnzGefunden = 0;
    s.altsqltext.clear();
    s.arrwhere.clear();
    QString sql = QStringLiteral("SELECT * FROM ") + TabelleName;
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
    QElapsedTimer t;
    t.start();
    Slot &s = slot();
    AnzGefunden = 0;
    const bool param = !ohneParameter(TabelleName);
    QString W = AufbauWhere(index, was, true, gg, param);
    const QString I = AufbauOrder(index, QString(), true, false);
    const QString O = AufbauOrder(index, SearchDESC ? QStringLiteral("<Q") : QString(), true, true);
    if (!SQLZusatz.isEmpty()) {
        if (!W.isEmpty())
            W += QStringLiteral(" AND ") + SQLZusatz;
        else
            W = QStringLiteral(" WHERE ") + SQLZusatz + QLatin1Char(' ');
    }
    QString sql = QStringLiteral("SELECT * FROM ") + TabelleName + I + W + O;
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
            merkeAnker(!SearchDESC);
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
        const int mi = iusedrecs_i;
        const QString ms = iusedrecs_s;
        Clear();
        if (gg == QLatin1String("=")) {
            iusedrecs_i = mi;
            iusedrecs_s = ms;
        }
    }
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
    const QString gg = was.contains(QLatin1Char('%')) && !ohneParameter(TabelleName)
                           ? QStringLiteral("like")
                           : QStringLiteral(">=");
    return FindeSearch(index, was, NurErste, alle, gg, SQLZusatz);
}

bool TSqLiteDriver::SearchKey(int index, const QString &was, const QString &gg)
{
    Slot &s = slot();
    const QString W = AufbauWhere(index, was, true, gg, false);
    const QString sql = QStringLiteral("SELECT * FROM ") + TabelleName +
                        AufbauOrder(index, gg, true, false) + W +
                        AufbauOrder(index, gg, true, true) + QStringLiteral(" LIMIT 1;");
    bool ok = false;
    if (!gesichert([&] {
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
    QElapsedTimer t;
    t.start();
    Slot &s = slot();
    QString sql;
    bool ok = false;
    gesichert([&] {
        if (vorwaerts != s.absteigend) {
            if (q().position() < q().rowCount())
                q().setPosition(q().position() + 1);
            if (q().rowCount() > s.aktqref - s.fensterStart)
                s.aktqref = s.fensterStart + q().rowCount();
            if (!q().hasRow()) {
                Parameter werte;
                if (!schluesselSql(index, true, cacheLimit, sql, werte))
                    sql = fensterSql(index, s.absteigend, s.aktqref, cacheLimit);
                holeFenster(s.aktqref, s.absteigend, sql, werte);
                q().first();
            }
        } else {
            q().setPosition(q().position() - 1);
            if (q().position() < 0 && s.fensterStart > 0) {
                const int start = qMax(0, s.fensterStart - cacheLimit);
                Parameter werte;
                if (!schluesselSql(index, false, s.fensterStart - start, sql, werte))
                    sql = fensterSql(index, s.absteigend, start, s.fensterStart - start);
                holeFenster(start, s.absteigend, sql, werte);
                q().last();
            }
        }
        ok = q().hasRow();
    });
    if (ok)
        nimmZeile();
    else
        Clear();
    SQLProtokoll((vorwaerts ? QStringLiteral("naechste (") : QStringLiteral("vorige (")) +
                     slotNr() + QLatin1Char(')'),
                 QString::number(s.aktqref) + QLatin1Char('/') + QString::number(t.elapsed()) +
                     QStringLiteral(": ") + sql + QLatin1Char(' ') + TabelleName);
    return ok;
}

bool TSqLiteDriver::NextKey(int Keynr, int &Ref, QString &KS)
{
    if (!Naechste(Keynr))
        return false;
    Ref = slot().aktid;
    KS = BuildKeyWithNumber(Keynr);
    return true;
}

bool TSqLiteDriver::PrevKey(int Keynr, int &Ref, QString &KS)
{
    if (!Vorige(Keynr))
        return false;
    Ref = slot().aktid;
    KS = BuildKeyWithNumber(Keynr);
    return true;
}

bool TSqLiteDriver::DoSQL(const QString &sqlzusatz)
{
    Slot &s = slot();
    const QString sql = sqlzusatz + QLatin1Char(';');
    bool ok = false;
    if (!gesichert([&] {
            s.arrwhere.clear();
            if (sql != s.altsqltext || q().sql() != sql) {
                q().setSql(sql);
                q().open();
                s.altsqltext = sql;
            }
            q().first();
            s.fensterStart = 0;
            s.aktqref = q().rowCount();
            s.absteigend = false;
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
    bool ok = false;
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
    Slot &s = slot();
    const QString sql = sqlzusatz + QLatin1Char(';');
    int n = 0;
    if (!gesichert([&] {
            s.arrwhere.clear();
            if (sql != s.altsqltext || q().sql() != sql) {
                q().setSql(sql);
                s.altsqltext = sql;
            }
            n = q().execute();
        })) {
        s.altsqltext.clear();
    }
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
        if (fi == 0)
            continue;
        QString v = DataSet->value(c).toString();
        if (v.isEmpty() && Felder.get(fi)->Feldtyp == QLatin1String("INTEGER"))
            v = QStringLiteral("0");
        r += v + QStringLiteral("||");
    }
    if (r.endsWith(QLatin1String("||")))
        r.chop(2);
    return r;
}

QString TSqLiteDriver::BuildKeyWithNumber(int keynr) const
{
    return BuildKeyWithNumberExtern(keynr, &q());
}

// ---------------------------------------------------------------- writing

int TSqLiteDriver::schreibLaenge(int worklen) const
{
    int L = SizeRec;
    if (worklen >= 1)
        L = worklen;
    else if (varrec)
        L = Felder.getWert(QStringLiteral("RecSize")).toInt();
    return qBound(0, L, SizeRec);
}

Value TSqLiteDriver::feldWert(const TSqLiteFeld &f, int L) const
{
    if (f.Feldtyp == kBlob) {
        if (f.Wert == kRecParam)
            return Value::fromBlob(WorkBuffer.left(L));
        return Value::fromBlob(f.Wert.toLatin1());
    }
    if (f.Name == kRowID && f.Wert.isEmpty())
        return Value::null();
    return Value::fromText(qdsqltext::bisNul(f.Wert));
}

bool TSqLiteDriver::Add(int worklen, bool Fast)
{
    QElapsedTimer t;
    t.start();
    Slot &s = slot();
    bool ok = false;
    bool fertig = false;
    const int L = schreibLaenge(worklen);
    finalizePRec();
    msadd1 += t.elapsed();
    gesichert(
        [&] {
            QVector<Value> werte;
            const bool statement = !Felder.BlobVorhanden || Fast;
            const QString sql =
                QStringLiteral("INSERT INTO ") + TabelleName + QLatin1Char('(') +
                Felder.AlleFelder() + QStringLiteral(") VALUES (") +
                (statement ? Felder.AlleParams()
                           : QString(QStringLiteral("?,"))
                                 .repeated(Felder.AlleFelder().count(QLatin1Char(',')) + 1)
                                 .chopped(1)) +
                QLatin1Char(')');
            Query &qq = statement ? q() : *s.ds;
            if (statement) {
                if (sql != s.altsqltext || q().sql() != sql) {
                    q().setSql(sql);
                    s.altsqltext = sql;
                }
            } else {
                s.altsqltext.clear();
                if (zuWenigFelder(q())) {
                    q().setSql(QStringLiteral("SELECT * FROM ") + TabelleName +
                               QStringLiteral(" WHERE 1=0 LIMIT 1;"));
                    q().open();
                }
                qq.setSql(sql);
            }
            const bool recSizeGekappt = varrec && worklen < 1 &&
                                        Felder.getWert(QStringLiteral("RecSize")).toInt() > SizeRec;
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
                    bool ganz = false;
                    const qint64 id = Felder.getWert(Felder.FeldIndexAutoKey).toLongLong(&ganz);
                    if (ganz)
                        v = Value::fromInt(id);
                }
                qq.setParam(++pos, v);
                werte.append(v);
            }
            const int n = qq.execute();
            ok = n >= 1;
            if (ok && Felder.FeldIndexrowID != -1)
                s.aktid = int(FDConnection->lastInsertId());
            if (ok && !statement) {
                // The new row joins the open rows of the slot and becomes current.
                QVector<Value> zeile(q().fieldCount());
                const QStringList namen = Felder.AlleFelder().split(QLatin1Char(','));
                for (int k = 0; k < namen.size() && k < werte.size(); ++k) {
                    const int fi = q().fieldIndex(namen[k]);
                    if (fi >= 0)
                        zeile[fi] = werte[k];
                }
                const int ri = q().fieldIndex(kRowID);
                if (ri >= 0)
                    zeile[ri] = Value::fromInt(FDConnection->lastInsertId());
                q().appendRow(zeile);
                s.ankerZeilen = -1;
            }
            fertig = true;
        },
        true);
    if (fertig) {
        WorkBufferGelesen = false;
        iusedrecs_i = -1;
        iusedrecs_s.clear();
    }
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

bool TSqLiteDriver::Change(int worklen, bool Fast)
{
    QElapsedTimer t;
    t.start();
    Slot &s = slot();
    bool ok = false;
    bool fertig = false;
    const int L = schreibLaenge(worklen);
    finalizePRec();
    bool ohneId = false;
    gesichert(
        [&] {
            if (Fast) {
                QStringList liste;
                for (const TSqLiteFeld &f : Felder.arr) {
                    if (f.Feldtyp == kAutoKey || f.Name == kRowID)
                        continue;
                    if (f.Feldtyp == kBlob && f.Wert == kRecParam)
                        liste << f.Name + QLatin1Char('=') + f.Wert;
                    else
                        liste << f.Name + QStringLiteral("=:") + f.Name;
                }
                const QString sql = QStringLiteral("UPDATE ") + TabelleName +
                                    QStringLiteral(" SET ") + liste.join(QLatin1Char(',')) +
                                    QStringLiteral(" WHERE hrowID=:hrowID");
                if (sql != s.altsqltext || q().sql() != sql) {
                    q().setSql(sql);
                    s.altsqltext = sql;
                }
                for (const TSqLiteFeld &f : Felder.arr) {
                    if (f.Feldtyp == kAutoKey || f.Name == kRowID)
                        continue;
                    q().setParam(f.Feldtyp == kBlob && f.Wert == kRecParam ? QStringLiteral("Rec")
                                                                           : f.Name,
                                 feldWert(f, L));
                }
                q().setParam(kRowID, Value::fromText(Felder.getWert(kRowID)));
                ok = q().execute() > 0;
            } else {
                s.altsqltext.clear();
                if (Felder.BlobVorhanden && zuWenigFelder(q())) {
                    const QString id = Felder.getWert(kRowID);
                    if (id.isEmpty()) {
                        ohneId = true;
                        return;
                    }
                    q().setSql(QStringLiteral("SELECT * FROM ") + TabelleName +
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
                    const int fi = q().fieldIndex(f.Name);
                    if (fi < 0)
                        continue;
                    liste << f.Name + QStringLiteral("=?");
                    werte.append({fi, feldWert(f, L)});
                }
                if (Felder.FeldIndexAutoKey > 0) {
                    bool ganz = false;
                    const qint64 neu = Felder.getWert(Felder.FeldIndexAutoKey).toLongLong(&ganz);
                    if (ganz && neu != id) {
                        liste << kRowID + QStringLiteral("=?");
                        werte.append({q().fieldIndex(kRowID), Value::fromInt(neu)});
                    }
                }
                Query &ds = *s.ds;
                ds.setSql(QStringLiteral("UPDATE ") + TabelleName + QStringLiteral(" SET ") +
                          liste.join(QLatin1Char(',')) + QStringLiteral(" WHERE hrowID=?"));
                int pos = 0;
                for (const auto &w : werte)
                    ds.setParam(++pos, w.second);
                ds.setParam(++pos, Value::fromInt(id));
                ok = ds.execute() > 0;
                if (ok)
                    for (const auto &w : werte)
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

bool TSqLiteDriver::ChangeSQL(int index, const QString &where, const QString &setsql)
{
    QElapsedTimer t;
    t.start();
    Slot &s = slot();
    finalizePRec();
    mschange1 += t.elapsed();
    const QString W = AufbauWhere(index, where, true, QStringLiteral("="), true);
    mschange2 += t.elapsed();
    QString liste = setsql;
    if (liste.isEmpty()) {
        QStringList l;
        for (const TSqLiteFeld &f : Felder.arr) {
            if (f.Feldtyp == kAutoKey || f.Name == kRowID)
                continue;
            if (f.Feldtyp == kBlob && f.Wert == kRecParam)
                l << f.Name + QLatin1Char('=') + f.Wert;
            else
                l << f.Name + QLatin1Char('=') + qdsql::quoted(qdsqltext::bisNul(f.Wert));
        }
        liste = l.join(QLatin1Char(','));
    }
    const QString sql =
        QStringLiteral("UPDATE ") + TabelleName + QStringLiteral(" SET ") + liste + W;
    bool ok = false;
    if (!gesichert([&] {
            if (sql != s.altsqltext || q().sql() != sql) {
                q().setSql(sql);
                s.altsqltext = sql;
            }
            if (Felder.BlobVorhanden) {
                int L = SizeRec;
                if (varrec)
                    L = qBound(0, Felder.getWert(QStringLiteral("RecSize")).toInt(), SizeRec);
                q().setParam(QStringLiteral("Rec"), Value::fromBlob(WorkBuffer.left(L)));
            }
            mschange3 += t.elapsed();
            SetzeWhereParameter();
            mschange4 += t.elapsed();
            ok = q().execute() > 0;
            mschange5 += t.elapsed();
            WorkBufferGelesen = false;
        })) {
        s.altsqltext.clear();
    }
    SQLProtokoll(QStringLiteral("changesql (") + slotNr() + QLatin1Char(')'),
                 QString::number(s.aktqref) + QStringLiteral(": ") + sql);
    return ok;
}

bool TSqLiteDriver::LoescheSQL(const QString &where)
{
    const QString sql = QStringLiteral("DELETE FROM ") + TabelleName + QStringLiteral(" WHERE ") +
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

bool TSqLiteDriver::Loesche(bool naechste, int index)
{
    Slot &s = slot();
    QString sql = QStringLiteral("DELETE FROM ") + TabelleName + QStringLiteral(" WHERE ") + kRowID;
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
        Clear();
        if (naechste && index > 0) {
            letzte = QStringLiteral("SELECT * FROM ") + TabelleName +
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
    bool ok = true;
    if (!gesichert([&] {
            run(QStringLiteral("DELETE FROM ") + TabelleName + QLatin1Char(';'));
            run(QStringLiteral("UPDATE SQLITE_SEQUENCE SET SEQ=0 WHERE (NAME=") +
                qdsql::quoted(TabelleName) + QStringLiteral(");"));
            if (loeschen) {
                q().setSql(QString());
                FDConnection->exec(QStringLiteral("DROP TABLE ") + TabelleName + QLatin1Char(';'));
            }
        })) {
        ok = false;
    }
    slot().altsqltext.clear();
    Clear();
    SQLProtokoll(QStringLiteral("leeretabelle (") + slotNr() + QLatin1Char(')'), TabelleName);
    return ok;
}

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
}

// ---------------------------------------------------------------- row copy

bool TSqLiteDriver::Copy(TSqLiteDriver *T2, const QString &Wer, const QString &Zusatz)
{
    QElapsedTimer t;
    t.start();
    Slot &s = slot();
    bool ok = false;
    if (!gesichert(
            [&] {
                if (!T2)
                    throw DbError(QStringLiteral("Keine Quelltabelle"));
                s.altsqltext.clear();
                if (zuWenigFelder(q())) {
                    q().setSql(QStringLiteral("SELECT * FROM ") + TabelleName +
                               QStringLiteral(" WHERE 1=0 LIMIT 1;"));
                    q().open();
                }
                Query &src = *T2->abfragen[0].q;
                if (T2->zuWenigFelder(src)) {
                    T2->abfragen[0].altsqltext.clear();
                    src.setSql(QStringLiteral("SELECT * FROM ") + T2->TabelleName +
                               QStringLiteral(" WHERE 1=0 LIMIT 1;"));
                    src.open();
                }
                msadd1 += t.elapsed();
                QStringList zNamen, zWerte;
                for (const QString &item : Zusatz.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                    const int p = int(item.indexOf(QLatin1Char(':')));
                    zNamen << (p < 0 ? item : item.left(p));
                    zWerte << (p < 0 ? QString() : item.mid(p + 1));
                }
                const int srcRowID = src.fieldIndex(QStringLiteral("hRowID"), true);
                auto quelle = [&](int i) -> int { // source position, -2 row id, -1 empty
                    if (Wer == QLatin1String("QSO") || Wer == QLatin1String("LOG2DIP"))
                        return i < 42 ? i : i == 42 ? -2 : i - 1;
                    if (Wer == QLatin1String("LOG2DIPEBG"))
                        return i < 28 ? i : i <= 30 ? -1 : i <= 44 ? i - 3 : i == 45 ? -2 : i - 4;
                    if (Wer == QLatin1String("DIP2DIPEBG"))
                        return i < 28 ? i : i <= 30 ? -1 : i - 3;
                    if (Wer == QLatin1String("DIPEBG2DIP"))
                        return i < 28 ? i : i + 3;
                    return i;
                };
                const QStringList ziel = q().fieldNames();
                QVector<Value> zeile(ziel.size());
                QStringList spalten;
                QVector<Value> werte;
                for (int i = 0; i < ziel.size(); ++i) {
                    const int z = int(zNamen.indexOf(ziel[i]));
                    Value v;
                    if (z >= 0) {
                        v = Value::fromText(qdsqltext::bisNul(zWerte[z]));
                    } else {
                        const int j = quelle(i);
                        v = j == -2 ? src.value(srcRowID) : j >= 0 ? src.value(j) : Value::null();
                    }
                    zeile[i] = v;
                    // The new row gets its own id; only while the table is rebuilt without its
                    // primary key does it keep the id it came with, as Add does.
                    if (ziel[i] == kRowID && (v.isNull() || Felder.FeldIndexrowID != -1))
                        continue;
                    spalten << ziel[i];
                    werte << v;
                }
                Query &ds = *s.ds;
                ds.setSql(QStringLiteral("INSERT INTO ") + TabelleName + QLatin1Char('(') +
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

// ---------------------------------------------------------------- counting and fetch

int TSqLiteDriver::zaehle(const QString &sqlzusatz, const QString &distinct)
{
    // Only a plain count of all rows is answered from memory.
    const bool alleZeilen = sqlzusatz.isEmpty() && distinct == QLatin1String("*");
    if (alleZeilen && iusedrecs_i > 0 && iusedrecs_s.isEmpty())
        return iusedrecs_i;
    slot().altsqltext.clear();
    const QString bed = sqlzusatz.isEmpty() ? QString() : QStringLiteral(" WHERE ") + sqlzusatz;
    const QString ausdruck = distinct == QLatin1String("*")
                                 ? distinct
                                 : QStringLiteral("DISTINCT(") + distinct + QLatin1Char(')');
    const QString sql = QStringLiteral("SELECT COUNT(") + ausdruck + QStringLiteral(") FROM ") +
                        TabelleName + bed + QLatin1Char(';');
    int n = 0;
    if (!gesichert([&] {
            q().setSql(sql);
            q().open();
            q().first();
            n = int(q().value(0).toInt());
            if (alleZeilen) {
                iusedrecs_i = n;
                iusedrecs_s.clear();
            }
        })) {
        return 0;
    }
    SQLProtokoll(QStringLiteral("zaehle (") + slotNr() + QLatin1Char(')'),
                 QString::number(n) + QStringLiteral(": ") + TabelleName + QLatin1Char(' ') + sql);
    return n;
}

int TSqLiteDriver::UsedKeys(int keynr)
{
    Q_UNUSED(keynr); // every row has one entry in each index
    if (iusedrecs_i >= 0 && iusedrecs_s == QLatin1String("usedkeys"))
        return iusedrecs_i;
    slot().altsqltext.clear();
    if (!gesichert([&] {
            q().setSql(QStringLiteral("SELECT COUNT(*) FROM ") + TabelleName + QLatin1Char(';'));
            q().open();
            q().first();
            iusedrecs_i = int(q().value(0).toInt());
            iusedrecs_s = QStringLiteral("usedkeys");
        })) {
        return 0;
    }
    return iusedrecs_i;
}

int TSqLiteDriver::RecordCount() const
{
    return q().rowCount();
}

int TSqLiteDriver::GetWorkRefNr() const
{
    return slot().aktid;
}

bool TSqLiteDriver::getrecbyrefnr(int i)
{
    Slot &s = slot();
    auto lesen = [&]() -> bool {
        if (Locatestattselect) {
            Locatestattselect = false;
            bool weiter = true;
            if (zuWenigFelder(q())) {
                s.altsqltext.clear();
                q().setSql(QStringLiteral("SELECT * FROM ") + TabelleName +
                           QStringLiteral(" WHERE hrowID=") + qdsql::quoted(QString::number(i)) +
                           QStringLiteral(" LIMIT 1;"));
                q().open();
                if (zuWenigFelder(q()))
                    return false;
            }
            if (weiter && q().locate(kRowID, i)) {
                nimmZeile();
                return true;
            }
        }
        const QString sql = QStringLiteral("SELECT * FROM ") + TabelleName +
                            QStringLiteral(" WHERE ") + kRowID + QLatin1Char('=') +
                            qdsql::quoted(QString::number(i)) + QStringLiteral(" LIMIT 1;");
        q().setSql(sql);
        s.altsqltext = sql;
        q().open();
        bool ok = false;
        if (q().rowCount() > 0) {
            q().first();
            s.fensterStart = 0;
            s.absteigend = false;
            s.aktqref = q().rowCount();
            s.ankerZeilen = -1;
            nimmZeile();
            ok = true;
        } else {
            Clear();
        }
        SQLProtokoll(QStringLiteral("getrecbyrefnr (") + slotNr() + QLatin1Char(')'),
                     QString::number(s.aktqref) + QStringLiteral(": ") + sql + QLatin1Char(' ') +
                         TabelleName);
        return ok;
    };
    bool ok = false;
    if (!gesichert([&] { ok = lesen(); })) {
        s.altsqltext.clear();
        Clear();
    }
    return ok;
}

bool TSqLiteDriver::FindKeyAndRef(int Keynr, int &Ref, QString &KS, int NFSD)
{
    bool ok = false;
    if (Ref > 0) {
        if (!Erste(Keynr, false, false))
            return false;
        bool gefunden = false;
        gesichert([&] { gefunden = q().locate(kRowID, Ref); });
        if (gefunden) {
            nimmZeile();
            ok = true;
        } else if (NFSD != 0) {
            // The nearest row after (1) or before (-1) the key text in key order.
            gesichert([&] {
                const QStringList spalten = keySpalten(Keynr).split(QLatin1Char(','));
                QStringList namen, werte;
                QString rest = KS;
                for (int k = 0; k < spalten.size(); ++k) {
                    namen << spalten[k].section(QLatin1Char(' '), 0, 0);
                    const int p = int(rest.indexOf(QLatin1String("||")));
                    if (k == spalten.size() - 1 || p < 0) {
                        werte << rest;
                        rest.clear();
                    } else {
                        werte << rest.left(p);
                        rest = rest.mid(p + 2);
                    }
                }
                QString sql =
                    QStringLiteral("SELECT hrowID FROM ") + TabelleName +
                    QStringLiteral(" WHERE (") + namen.join(QLatin1Char(',')) +
                    (NFSD > 0 ? QStringLiteral(") >= (") : QStringLiteral(") <= (")) +
                    QString(QStringLiteral("?,")).repeated(namen.size()).chopped(1) +
                    QLatin1Char(')') +
                    AufbauOrder(Keynr, NFSD > 0 ? QString() : QStringLiteral("<"), true, true) +
                    QStringLiteral(" LIMIT 1;");
                Query &ds = *slot().ds;
                ds.setSql(sql);
                for (int k = 0; k < werte.size(); ++k)
                    ds.setParam(k + 1, Value::fromText(qdsqltext::bisNul(werte[k])));
                ds.open();
                if (ds.rowCount() > 0 && q().locate(kRowID, ds.value(0).toInt())) {
                    nimmZeile();
                    ok = true;
                }
                ds.close();
            });
        }
        if (!ok)
            Clear();
    } else if (KS.isEmpty()) {
        ok = Erste(Keynr, false, true);
    } else {
        ok = Search(Keynr, KS, false, false);
    }
    if (ok) {
        Ref = slot().aktid;
        KS = BuildKeyWithNumber(Keynr);
    }
    return ok;
}

uint8_t *TSqLiteDriver::getPRec(bool erzwingen)
{
    uint8_t *buf = reinterpret_cast<uint8_t *>(WorkBuffer.data());
    if (WorkBufferGelesen && !erzwingen)
        return buf;
    BlobError = 0;
    gesichert(
        [&] {
            Query *src = FDTableLink ? FDTableLink : &q();
            if (!FDTableLink) {
                if (slot().aktid == -1)
                    return;
                if (zuWenigFelder(q()) && !feldanzahleingeschraenkt)
                    return;
            } else if (zuWenigFelder(*FDTableLink) && !feldanzahleingeschraenkt) {
                FDTableLink->setSql(QStringLiteral("SELECT * FROM ") + TabelleName +
                                    QStringLiteral(" WHERE hrowID=") +
                                    qdsql::quoted(QString::number(abfragen[0].aktid)) +
                                    QStringLiteral(" LIMIT 1;"));
                FDTableLink->open();
                if (zuWenigFelder(*FDTableLink))
                    return;
            }
            if (!src->hasRow())
                return;
            feldanzahleingeschraenkt = false;
            int L = SizeRec;
            const int recFeld = src->fieldIndex(QStringLiteral("Rec"));
            if (Felder.BlobVorhanden && recFeld >= 0) {
                const Value &rs = src->value(QStringLiteral("RecSize"));
                const Value &idv = src->value(kRowID);
                if (!(varrec && rs.isNull()) && !(FDTableLink && idv.isNull())) {
                    if (varrec)
                        L = int(rs.toInt());
                    L = qBound(0, L, SizeRec);
                    Value blob = src->value(recFeld);
                    if (blob.isNull() && !src->fetchBlobs && !idv.isNull()) {
                        // Blobs not fetched with the rows are read on demand.
                        Query &ds = *slot().ds;
                        ds.setSql(QStringLiteral("SELECT Rec FROM ") + TabelleName +
                                  QStringLiteral(" WHERE hrowID=?;"));
                        ds.setParam(1, Value::fromInt(idv.toInt()));
                        ds.open();
                        blob = ds.value(0);
                        ds.close();
                    }
                    const int n = qMin(L, int(blob.bytes.size()));
                    if (n > 0)
                        std::memcpy(buf, blob.bytes.constData(), size_t(n));
                    // No byte of an earlier row stays behind the bytes read.
                    if (n < SizeRec)
                        std::memset(buf + n, 0, size_t(SizeRec - n));
                    if (blob.bytes.size() < L)
                        BlobError = FDTableLink ? 1 : int(idv.toInt());
                }
            }
            for (int i = 1; i <= Felder.getLen(); ++i) {
                TSqLiteFeld &f = *Felder.get(i);
                if (!FDTableLink && f.inaktiv)
                    continue;
                if (f.Feldtyp == kAutoKey) {
                    const int ri = src->fieldIndex(kRowID);
                    if (ri >= 0)
                        f.Wert = src->value(ri).toString();
                } else if (f.Feldtyp != kBlob) {
                    const int fi = src->fieldIndex(f.Name);
                    if (fi >= 0)
                        f.Wert = src->value(fi).toString();
                }
            }
            if (FelderZuordnen)
                FelderZuordnen(buf, Felder, true, this);
            WorkBufferGelesen = true;
        },
        true);
    return buf;
}

void TSqLiteDriver::finalizePRec()
{
    try {
        if (FelderZuordnen)
            FelderZuordnen(reinterpret_cast<uint8_t *>(WorkBuffer.data()), Felder, false, this);
        if (Felder.FeldIndexAutoKey > 0 && Felder.FeldIndexrowID > 0)
            Felder.SetWert(Felder.FeldIndexrowID, Felder.getWert(Felder.FeldIndexAutoKey));
        else if (Felder.FeldIndexAutoKey > 0)
            Felder.SetWert(kRowID, Felder.getWert(Felder.FeldIndexAutoKey));
    } catch (...) {
    }
}

// ---------------------------------------------------------------- transactions, links

void TSqLiteDriver::StartCache(bool schluesselsicher)
{
    Q_UNUSED(schluesselsicher);
    SQLProtokoll(QStringLiteral("startcache in"), TabelleName);
    if (inTransaction) {
        SQLProtokoll(QStringLiteral("startcache out (inTrans)"), TabelleName);
        return;
    }
    inTransaction = true;
    gesichert([&] {
        if (!FDConnection || !FDConnection->isOpen())
            throw DbError(QStringLiteral("Datenbank nicht geöffnet"));
        FDConnection->beginBatch();
    });
    SQLProtokoll(QStringLiteral("startcache out"), TabelleName);
}

bool TSqLiteDriver::EndCache()
{
    SQLProtokoll(QStringLiteral("endcache in"), TabelleName);
    if (!inTransaction) {
        SQLProtokoll(QStringLiteral("endcache out (notTrans)"), TabelleName);
        return true;
    }
    inTransaction = false;
    bool ok = true;
    if (!gesichert([&] {
            if (!FDConnection || !FDConnection->isOpen())
                throw DbError(QStringLiteral("Datenbank nicht geöffnet"));
            // The last driver of the slot to end its batch commits for all.
            FDConnection->endBatch();
        })) {
        ok = false;
    }
    SQLProtokoll(QStringLiteral("endcache out"), TabelleName);
    return ok;
}

bool TSqLiteDriver::isCached() const
{
    return FDConnection && FDConnection->inTransaction();
}

void TSqLiteDriver::setCacheLimit(int Limit, int Limitab)
{
    cacheLimit = Limit;
    cacheLimitab = Limitab;
    for (Slot &s : abfragen)
        if (s.q)
            s.q->holdLimit = qMax(Limit, 50);
}

void TSqLiteDriver::LinkTable(Query *DataSet)
{
    FDTableLink = DataSet;
    const int alt = abfragen[0].aktid;
    abfragen[0].aktid = -1;
    if (DataSet && DataSet->hasRow() && !DataSet->value(kRowID).isNull())
        abfragen[0].aktid = int(DataSet->value(kRowID).toInt());
    WorkBufferGelesen = abfragen[0].aktid == alt;
}

void TSqLiteDriver::ResetDatenbank()
{
    if (!FDConnection || !FDConnection->isOpen())
        return;
    gesichert([&] {
        FDConnection->commit();
        const QString db = FDConnection->database();
        FDConnection->close();
        FDConnection->open(db);
    });
}

bool TSqLiteDriver::FeldVorhanden(const Query *DataSet, const QString &s) const
{
    return DataSet && DataSet->fieldIndex(s) >= 0;
}
