// SQLite driver: counting, look-ups by reference and the record fetch.
#include "data/dbBase_SqLite.h"

#include "data/dbBase_SqLiteIntern.h"
#include "data/dbBase_SqLiteText.h"

#include <QRegularExpression>
#include <charconv>
#include <cstring>

using namespace qdsqlintern;
using qdsql::DbError;
using qdsql::Query;
using qdsql::Value;

// ---------------------------------------------------------------- counting and fetch

int TSqLiteDriver::zaehle(const QString &sqlzusatz, const QString &distinct)
{
    // A closed connection gives 0, and so does a failed count further down, so 0 alone does not
    // prove that the table is empty.
    if (!verbindungOffen())
        return 0;
    // Only a plain count of all rows is answered from memory.
    const bool alleZeilen = sqlzusatz.isEmpty() && distinct == QLatin1String("*");
    // iusedrecs_s tells who filled iusedrecs_i: it is empty for a count made here and "usedkeys"
    // for one made by UsedKeys. Only the first kind is taken over here, and a remembered 0 is
    // counted again.
    if (alleZeilen && iusedrecs_i > 0 && iusedrecs_s.isEmpty())
        return iusedrecs_i;
    const QString bed = sqlzusatz.isEmpty() ? QString() : QStringLiteral(" WHERE ") + sqlzusatz;
    // With "Band" as distinct and "Jahr=2020" as sqlzusatz, which comes without the word WHERE,
    // the text asks for COUNT(DISTINCT(Band)) under WHERE Jahr=2020. Rows whose Band is NULL are
    // then left out, whereas COUNT(*) includes them.
    const QString ausdruck = distinct == QLatin1String("*")
                                 ? distinct
                                 : QStringLiteral("DISTINCT(") + distinct + QLatin1Char(')');
    const QString sql = QStringLiteral("SELECT COUNT(") + ausdruck + QStringLiteral(") FROM ") +
                        tabelleSql() + bed + QLatin1Char(';');
    int n = 0;
    // On a query of its own: the current row of the slot stays current.
    if (!gesichert([&] {
            Query z(FDConnection);
            z.setSql(sql);
            z.open();
            z.first();
            n = int(z.value(0).toInt());
            // A count with a condition or a column must not be remembered, or the next plain call
            // would return it as the size of the whole table.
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
    if (!verbindungOffen())
        return 0;
    Q_UNUSED(keynr); // every row has one entry in each index
    // Takes over only a result of its own, 0 included. Since zaehle and this method share one
    // number, a plain count by either displaces the other's, which then has to ask the database
    // again.
    if (iusedrecs_i >= 0 && iusedrecs_s == QLatin1String("usedkeys"))
        return iusedrecs_i;
    if (!gesichert([&] {
            Query z(FDConnection);
            z.setSql(QStringLiteral("SELECT COUNT(*) FROM ") + tabelleSql() + QLatin1Char(';'));
            z.open();
            z.first();
            iusedrecs_i = int(z.value(0).toInt());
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
    // The value -1 means that the slot has no current row; leseRec tests for it.
    return slot().aktid;
}

// Whether a reading's text ends in a LIMIT: its result is one window.
static bool lesungMitLimit(const QString &sql)
{
    // Matches "LIMIT 50", "LIMIT 10, 50" and "LIMIT 50 OFFSET 10;" at the end of the text. A LIMIT
    // inside a subquery followed by more text does not count, nor does one whose number is a
    // parameter.
    static const QRegularExpression limit(
        QStringLiteral("\\bLIMIT\\s+\\d+(\\s*,\\s*\\d+)?(\\s+OFFSET\\s+\\d+)?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return sql.contains(limit);
}

// Makes the row with id i current. With Locatestattselect set, the open reading is searched first
// and can stay open; otherwise, or when the row is not found there, a one-row SELECT takes the
// place of the reading.
bool TSqLiteDriver::getrecbyrefnr(int i)
{
    if (!verbindungOffen())
        return false;
    Slot &s = slot();
    auto lesen = [&]() -> bool {
        if (Locatestattselect) {
            // The flag holds for a single call: it is cleared before the search, so whatever the
            // outcome the next call selects directly unless the flag is set again.
            Locatestattselect = false;
            // A reading with too few columns could not fill the record, so it is exchanged for the
            // full row, except when it is a lean one that leseRec can complete later. The new text
            // ends in LIMIT 1 and is therefore searched as a window below.
            if (zuWenigFelder(q()) && !schlank(q())) {
                s.altsqltext.clear();
                q().setSql(QStringLiteral("SELECT * FROM ") + tabelleSql() +
                           QStringLiteral(" WHERE hrowID=") + qdsql::quoted(QString::number(i)) +
                           QStringLiteral(" LIMIT 1;"));
                q().open();
                if (zuWenigFelder(q()))
                    return false;
            }
            // A window is searched through; of a longer reading only the rows held, and a
            // reading of a whole key order goes to the row by its key.
            if (q().locate(kRowID, i, !lesungMitLimit(q().sql()))) {
                nimmZeile();
                return true;
            }
            // folgeIndex describes the reading whose text is folgeSql. If the query holds another
            // text by now, that key order says nothing about it and must not be used to
            // reposition.
            if (s.folgeIndex > 0 && q().sql() == s.folgeSql) {
                bool gefunden = false;
                if (fensterAbZeile(s.folgeIndex, s.absteigend, i, gefunden) && gefunden) {
                    nimmZeile();
                    return true;
                }
            }
        }
        const QString sql = QStringLiteral("SELECT * FROM ") + tabelleSql() +
                            QStringLiteral(" WHERE ") + kRowID + QLatin1Char('=') +
                            qdsql::quoted(QString::number(i)) + QStringLiteral(" LIMIT 1;");
        q().setSql(sql);
        s.altsqltext = sql;
        q().open();
        bool ok = false;
        if (q().rowCount() > 0) {
            q().first();
            // The reading now consists of this one row, so the window data of the earlier reading
            // is reset; a leftover start or direction would describe rows that are no longer held.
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
        // After an error the remembered text no longer stands for an opened reading, so it is
        // emptied together with the current row.
        s.altsqltext.clear();
        Clear();
    }
    return ok;
}

// Finds a row by Ref if that is positive, otherwise by the key text KS, or takes the first row of
// the key if KS is empty. NFSD matters only in the first case: 0 accepts just the row itself, a
// positive value also the next one, a negative value the previous one. Ref and KS are written back
// only on success.
bool TSqLiteDriver::FindKeyAndRef(int Keynr, int &Ref, QString &KS, int NFSD)
{
    if (!verbindungOffen())
        return false;
    bool ok = false;
    if (Ref > 0) {
        // The whole key order, opened at the row of the reference by its key values.
        Slot &s = slot();
        // The probe asks whether the key can carry a window without any condition. The slot's
        // condition is set aside for that question and put back right after it, so that asking
        // alone changes nothing.
        const QString altWhere = aktwhere;
        const QVector<WherePart> altTeile = s.arrwhere;
        aktwhere.clear();
        s.arrwhere.clear();
        const bool istSchluessel = [&] {
            qdsqltext::SchluesselFenster f;
            QString bed;
            return fensterGrundlage(Keynr, false, f, bed);
        }();
        aktwhere = altWhere;
        s.arrwhere = altTeile;
        // Opens the whole key order at row id. The condition is dropped for good here, because the
        // row asked for may lie outside it; AnzGefunden stays 0 unless the row is found.
        auto oeffneBei = [&](int id) {
            bool gefunden = false;
            AnzGefunden = 0;
            aktwhere.clear();
            s.arrwhere.clear();
            s.gleichSpalten.clear();
            gesichert([&] { fensterAbZeile(Keynr, false, id, gefunden); });
            if (gefunden) {
                AnzGefunden = q().rowCount();
                nimmZeile();
            }
            return gefunden;
        };
        bool gefunden = false;
        if (istSchluessel) {
            gefunden = oeffneBei(Ref);
        } else {
            // Without a usable key order the row is looked for in the reading that Erste opens.
            // That reading stays open and also serves the search for the neighbour below.
            if (!Erste(Keynr, false, false))
                return false;
            gesichert([&] { gefunden = q().locate(kRowID, Ref); });
            if (gefunden)
                nimmZeile();
        }
        if (gefunden) {
            ok = true;
        } else if (NFSD != 0) {
            // The nearest row after (1) or before (-1) the asked one in the order of the key
            // and the row id: in a run of equal keys the row id decides the side.
            int naechste = -1;
            gesichert([&] {
                qdsqltext::SchluesselFenster f;
                // If the key cannot be split into columns, naechste stays -1 and the call ends
                // without a row.
                if (!qdsqltext::fensterSpalten(keySpalten(Keynr), f.spalten))
                    return;
                QString rest = KS;
                QStringList namen;
                Parameter werte;
                for (int k = 0; k < f.spalten.size(); ++k) {
                    namen << bezeichner(f.spalten[k].name);
                    Value v;
                    // Example for a key of two columns plus hrowID: KS "AB||12" gives "AB" for
                    // k=0, since p is 2 and the rest starts at 4, then "12" for k=1, and Ref for
                    // k=2. The last real column takes the whole rest, so a "||" inside it
                    // survives. If parts are missing, the remaining columns get empty text. A key
                    // made of one column only takes its value from KS, not from Ref.
                    if (k == f.spalten.size() - 1 && f.spalten.size() > 1) {
                        v = Value::fromInt(Ref); // the row id that ends every key
                    } else {
                        const int p = int(rest.indexOf(QLatin1String("||")));
                        const bool letzte = k >= f.spalten.size() - 2 || p < 0;
                        v = Value::fromText(letzte ? rest : rest.left(p));
                        rest = letzte ? QString() : rest.mid(p + 2);
                    }
                    // The values come from a text and not from a stored row, so none is marked
                    // NULL; an empty part is compared as empty text.
                    f.ankerNull.append(false);
                    werte.append({qdsqltext::fensterParameter(k), v});
                }
                f.tabelle = tabelleSql();
                // Only the key's columns are selected. hrowID has to be among them, because it is
                // the one value read from the result.
                f.auswahl = namen.join(QLatin1Char(','));
                f.indexedBy = AufbauOrder(Keynr, QString(), true, false);
                f.rueckwaerts = NFSD < 0;
                // The asked position itself counts as a hit, and with a limit of 1 the first row
                // at or beyond it in the chosen direction is the answer.
                f.mitAnker = true;
                f.limit = 1;
                const QString sql = qdsqltext::schluesselFensterSql(f);
                // The slot's second query does this work, so the reading in q() stays open for the
                // locate that may follow.
                Query &ds = *slot().ds;
                ds.setSql(sql);
                for (const auto &w : werte)
                    ds.setParam(w.first, w.second);
                ds.open();
                if (ds.rowCount() > 0)
                    naechste = int(ds.value(kRowID).toInt());
                ds.close();
                SQLProtokoll(QStringLiteral("findkeyandref (") + slotNr() + QLatin1Char(')'),
                             QString::number(naechste) + QStringLiteral(": ") + sql);
            });
            if (naechste > 0) {
                if (istSchluessel) {
                    ok = oeffneBei(naechste);
                } else {
                    gesichert([&] { ok = q().locate(kRowID, naechste); });
                    if (ok)
                        nimmZeile();
                }
            }
        }
        if (!ok)
            Clear();
    } else if (KS.isEmpty()) {
        ok = Erste(Keynr, false, true);
    } else {
        ok = Search(Keynr, KS, false, false);
    }
    if (ok) {
        // If a neighbour was taken, the caller gets that row's id and key here and can go on from
        // them with the next call.
        Ref = slot().aktid;
        KS = BuildKeyWithNumber(Keynr);
    }
    return ok;
}

namespace {

// Whether the column's value as text (Value::toString) is already the field's value, null or
// not alike, so that it need not be converted again. Only empty values and ASCII texts are
// compared; whole numbers are written in place by alsText.
bool textSchonGleich(const QString &w, const Value &v)
{
    // A wrong "false" costs only a conversion, while a wrong "true" would leave the value of an
    // earlier row in the field. Each doubtful case therefore answers false.
    if (v.kind == Value::Null)
        return w.isNull();
    if (v.kind != Value::Text || w.size() != v.bytes.size())
        return false;
    // Null and empty strings both have size 0, so the size test above cannot separate them and the
    // null state is compared as well.
    if (w.isEmpty()) // converting an empty text allocates nothing
        return w.isNull() == v.toString().isNull();
    const QChar *a = w.constData();
    const char *b = v.bytes.constData();
    for (qsizetype i = 0; i < w.size(); ++i)
        if (uchar(b[i]) >= 0x80 || a[i].unicode() != uchar(b[i]))
            return false;
    return true;
}

// w = v.toString(); a whole number (the row id of every row) is written into w's own storage.
void alsText(const Value &v, QString &w)
{
    if (v.kind != Value::Int) {
        w = v.toString();
        return;
    }
    // The longest 64-bit number, with its minus sign, has 20 characters, so the conversion always
    // fits and its error code needs no test.
    char ziffern[24];
    const auto [ende, fehler] = std::to_chars(ziffern, ziffern + sizeof ziffern, v.i);
    const qsizetype n = ende - ziffern;
    // Writing in place needs storage that no other string shares and that is large enough.
    // Otherwise a new string of exactly n characters is made, for example 4 for the number 1234.
    if (w.isDetached() && w.capacity() >= n)
        w.resize(n);
    else
        w = QString(n, Qt::Uninitialized);
    QChar *z = w.data();
    for (qsizetype i = 0; i < n; ++i)
        z[i] = QLatin1Char(ziffern[i]);
}

} // namespace

uint8_t *TSqLiteDriver::getPRec(bool erzwingen)
{
    int gelesen;
    uint8_t *buf = const_cast<uint8_t *>(leseRec(erzwingen, gelesen));
    // The caller may write anywhere in the buffer.
    WorkBufferHoch = SizeRec;
    return buf;
}

// Fills WorkBuffer and the field values from the current row, once until WorkBufferGelesen is
// reset or erzwingen is set. The buffer is returned even if no row could be read. blobLaenge gets
// the number of record bytes only when the content was just read and is fully described by it; -1
// is therefore no sign of failure, as a buffer already read gives it too.
const uint8_t *TSqLiteDriver::leseRec(bool erzwingen, int &blobLaenge)
{
    blobLaenge = -1;
    uint8_t *buf = reinterpret_cast<uint8_t *>(WorkBuffer.data());
    if (WorkBufferGelesen && !erzwingen)
        return buf;
    if (!verbindungOffen())
        return buf;
    BlobError = 0;
    int blob0 = -1;
    gesichert(
        [&] {
            // A set FDTableLink replaces the slot's query as the source. It is also the only
            // source that is reopened here when its columns do not suffice; too narrow a reading
            // of the slot is given up instead, unless it is lean or marked as restricted.
            Query *src = FDTableLink ? FDTableLink : &q();
            if (!FDTableLink) {
                if (slot().aktid == -1)
                    return;
                if (zuWenigFelder(q()) && !feldanzahleingeschraenkt && !schlank(q()))
                    return;
            } else if (zuWenigFelder(*FDTableLink) && !feldanzahleingeschraenkt) {
                FDTableLink->setSql(QStringLiteral("SELECT * FROM ") + tabelleSql() +
                                    QStringLiteral(" WHERE hrowID=") +
                                    qdsql::quoted(QString::number(abfragen[0].aktid)) +
                                    QStringLiteral(" LIMIT 1;"));
                FDTableLink->open();
                if (zuWenigFelder(*FDTableLink))
                    return;
            }
            if (!src->hasRow())
                return;
            // The permission for a restricted column list is used up by one read that reached a
            // row.
            feldanzahleingeschraenkt = false;
            const FeldSpalten &sp = feldSpalten(*src);
            int L = SizeRec;
            const int recFeld = sp.rec;
            if (Felder.BlobVorhanden && recFeld >= 0) {
                const Value &rs = src->value(sp.recSize);
                const Value &idv = src->value(sp.rowID);
                if (!(varrec && rs.isNull()) && !(FDTableLink && idv.isNull())) {
                    if (varrec)
                        L = int(rs.toInt());
                    // The stored length is not taken on faith: with a SizeRec of 200, a RecSize of
                    // 300 becomes 200 and one of -5 becomes 0, so the copy stays inside the
                    // buffer.
                    L = qBound(0, L, SizeRec);
                    Value blob = src->value(recFeld);
                    if (blob.isNull() && !src->fetchBlobs && !idv.isNull()) {
                        // Blobs not fetched with the rows are read on demand.
                        Query &ds = *slot().ds;
                        ds.setSql(QStringLiteral("SELECT Rec FROM ") + tabelleSql() +
                                  QStringLiteral(" WHERE hrowID=?;"));
                        ds.setParam(1, Value::fromInt(idv.toInt()));
                        ds.open();
                        blob = ds.value(0);
                        ds.close();
                    }
                    // Example: L is 200, the blob has 150 bytes and WorkBufferHoch is 180 from the
                    // row before. 150 bytes are copied, bytes 150 to 179 are zeroed, and BlobError
                    // is set because the blob is shorter than L.
                    const int n = qMax(0, qMin(L, int(blob.bytes.size())));
                    if (n > 0)
                        std::memcpy(buf, blob.bytes.constData(), size_t(n));
                    // No byte of an earlier row stays behind the bytes read.
                    if (n < WorkBufferHoch)
                        std::memset(buf + n, 0, size_t(WorkBufferHoch - n));
                    // WorkBufferHoch marks the end of the bytes that may differ from zero. Code
                    // that writes behind it must raise it, or the next row inherits those bytes.
                    WorkBufferHoch = n;
                    blob0 = n;
                    if (blob.bytes.size() < L)
                        BlobError = FDTableLink ? 1 : int(idv.toInt());
                }
            }
            const QVector<Value> &zeile = src->row();
            for (const int i : sp.vorhanden) {
                TSqLiteFeld &f = Felder.arr[i];
                if (!FDTableLink && f.inaktiv)
                    continue;
                const int fi = sp.spalte[i];
                if (fi >= 0 && fi < zeile.size() && !textSchonGleich(f.Wert, zeile[fi]))
                    alsText(zeile[fi], f.Wert);
            }
            // A lean row leaves columns out: they are read when something needs them.
            offeneZeile = -1;
            // The missing columns are only noted here with their row id; ergaenzeFelder fetches
            // them when getFelder is called.
            if (!FDTableLink && schlank(*src) && !sp.fehlend.isEmpty()) {
                offeneZeile = src->value(sp.rowID).toInt();
                offeneFelder = sp.fehlend;
            }
            if (FelderZuordnen) {
                FelderZuordnen(buf, Felder, true, this);
                // A negative FelderZuordnenKopf gives no bound for what the callback writes, so
                // the whole buffer counts as written. Otherwise the mark rises at most to that
                // head length.
                WorkBufferHoch = FelderZuordnenKopf < 0
                                     ? SizeRec
                                     : qMax(WorkBufferHoch, qMin(FelderZuordnenKopf, SizeRec));
            }
            // The length is reported only if nothing can have been written behind both the blob
            // and the head. With a blob of 150 bytes, a SizeRec of 200 and no known head, the mark
            // is 200 and blobLaenge stays -1.
            if (blob0 >= 0 && WorkBufferHoch <= qMax(blob0, FelderZuordnenKopf))
                blobLaenge = blob0;
            // Set as the very last step, so a read that stopped early is not taken for a finished
            // one.
            WorkBufferGelesen = true;
        },
        true);
    return buf;
}

// Built once per field list of a query, not looked up by name for every row.
const TSqLiteDriver::FeldSpalten &TSqLiteDriver::feldSpalten(const Query &src)
{
    FeldSpalten &c = spaltenCache;
    // The result refers to the one shared cache. A call for a query with another field list
    // overwrites it, so the reference must not be kept across such a call.
    if (c.stamp == src.fieldsStamp() && c.felder == Felder.getLen())
        return c;
    c.stamp = src.fieldsStamp();
    c.felder = Felder.getLen();
    c.rowID = src.fieldIndex(kRowID);
    c.rec = src.fieldIndex(QStringLiteral("Rec"));
    c.recSize = src.fieldIndex(QStringLiteral("RecSize"));
    c.spalte.fill(-1, Felder.getLen());
    c.vorhanden.clear();
    c.fehlend.clear();
    for (int i = 0; i < Felder.arr.size(); ++i) {
        const TSqLiteFeld &f = Felder.arr[i];
        // The auto key is served from the row id's column. Blob fields keep -1 and are not listed
        // as missing, because leseRec copies the record by itself.
        if (f.Feldtyp == kAutoKey)
            c.spalte[i] = c.rowID;
        else if (f.Feldtyp != kBlob)
            c.spalte[i] = src.fieldIndex(f.Name);
        if (c.spalte[i] >= 0)
            c.vorhanden.append(i);
        else if (f.Feldtyp != kBlob)
            c.fehlend.append(i);
    }
    return c;
}

// ---------------------------------------------------------------- lean readings

void TSqLiteDriver::setSchlankLesen(const QStringList &zuordnenSpalten)
{
    schlankeSpalten.clear();
    // Raised even when the list ends up empty, so that schlank discards an answer given for the
    // earlier list.
    ++schlankStand;
    if (zuordnenSpalten.isEmpty() || Felder.FeldIndexrowID < 1 || !Felder.BlobVorhanden)
        return;
    // The order is binding, since schlank compares names position by position: row id, Rec,
    // RecSize for variable records, then the wanted columns without duplicates.
    schlankeSpalten << kRowID << QStringLiteral("Rec");
    if (varrec)
        schlankeSpalten << QStringLiteral("RecSize");
    // The auto key's value is the row id's.
    for (const QString &c : zuordnenSpalten)
        if (const TSqLiteFeld *f = Felder.get(Felder.indexOf(c)))
            if (f->Feldtyp != kAutoKey && f->Feldtyp != kBlob && !schlankeSpalten.contains(c))
                schlankeSpalten << c;
}

bool TSqLiteDriver::schlank(const Query &qq) const
{
    auto &c = schlankCache;
    // The answer depends on the query's field list, the number of fields and the state of the lean
    // list; a change in one of them forces a new comparison.
    if (c.stamp == qq.fieldsStamp() && c.felder == Felder.getLen() && c.stand == schlankStand)
        return c.wert;
    const auto antwort = [&] {
        const int n = int(schlankeSpalten.size());
        // A reading with enough columns is treated as a full one even if it begins with the lean
        // columns. Further columns behind the lean ones are allowed.
        if (n == 0 || !zuWenigFelder(qq) || qq.fieldCount() < n)
            return false;
        const QStringList &namen = qq.fieldNames();
        for (int i = 0; i < n; ++i)
            if (namen[i] != schlankeSpalten[i])
                return false;
        return true;
    };
    c.wert = antwort();
    c.stamp = qq.fieldsStamp();
    c.felder = Felder.getLen();
    c.stand = schlankStand;
    return c.wert;
}

bool TSqLiteDriver::holeVolleZeile(Query &z, qint64 id) const
{
    z.setSql(QStringLiteral("SELECT * FROM ") + tabelleSql() + QStringLiteral(" WHERE ") + kRowID +
             QStringLiteral("=? LIMIT 1;"));
    z.setParam(1, Value::fromInt(id));
    z.open();
    z.first();
    return z.hasRow();
}

// Fetches the columns a lean reading left out and writes only those, so values already in the
// other fields stay untouched. True also means that nothing was open.
bool TSqLiteDriver::ergaenzeFelder()
{
    if (offeneZeile < 0)
        return true;
    if (!verbindungOffen())
        return false;
    const bool ok = gesichert([&] {
        Query z(FDConnection);
        if (holeVolleZeile(z, offeneZeile))
            for (int i : offeneFelder) {
                TSqLiteFeld &f = Felder.arr[i];
                const int fi = f.inaktiv ? -1 : z.fieldIndex(f.Name);
                if (fi >= 0)
                    f.Wert = z.value(fi).toString();
            }
        // Reached even if the row no longer exists, which ends the matter for this row. After a
        // database error it is skipped, and the next call tries again.
        offeneZeile = -1;
    });
    return ok;
}

TSqliteFelder &TSqLiteDriver::getFelder()
{
    ergaenzeFelder();
    return Felder;
}

void TSqLiteDriver::finalizePRec()
{
    try {
        // The false asks for the opposite direction to leseRec, which passes true after loading a
        // row.
        if (FelderZuordnen)
            FelderZuordnen(reinterpret_cast<uint8_t *>(WorkBuffer.data()), Felder, false, this);
        // Row id and auto key are the same value, so the auto key is carried over after the
        // callback may have set it; the row id field is addressed by name if its index is unknown.
        if (Felder.FeldIndexAutoKey > 0 && Felder.FeldIndexrowID > 0)
            Felder.SetWert(Felder.FeldIndexrowID, Felder.getWert(Felder.FeldIndexAutoKey));
        else if (Felder.FeldIndexAutoKey > 0)
            Felder.SetWert(kRowID, Felder.getWert(Felder.FeldIndexAutoKey));
    } catch (...) {
    }
}
