// SQLite driver: write batches, linked datasets and the connection reset.
#include "data/dbBase_SqLite.h"

#include "data/dbBase_SqLiteIntern.h"
#include "data/dbBase_SqLiteText.h"

using namespace qdsqlintern;
using qdsql::DbError;
using qdsql::Query;
using qdsql::Value;

// ---------------------------------------------------------------- transactions, links

void TSqLiteDriver::StartCache(bool schluesselsicher)
{
    Q_UNUSED(schluesselsicher);
    SQLProtokoll(QStringLiteral("startcache in"), TabelleName);
    // The flag belongs to this driver, so starts do not nest: a second start changes nothing, and
    // one EndCache ends the batch however many starts came before it.
    if (inTransaction) {
        SQLProtokoll(QStringLiteral("startcache out (inTrans)"), TabelleName);
        return;
    }
    if (!verbunden())
        return;
    inTransaction = true;
    gesichert([&] { FDConnection->beginBatch(); });
    SQLProtokoll(QStringLiteral("startcache out"), TabelleName);
}

bool TSqLiteDriver::EndCache(bool mitSpeichern)
{
    SQLProtokoll(QStringLiteral("endcache in"), TabelleName);
    // With no batch of its own the driver has nothing to save, which counts as success.
    if (!inTransaction) {
        SQLProtokoll(QStringLiteral("endcache out (notTrans)"), TabelleName);
        return true;
    }
    // Cleared before the steps that can fail, so that after a failed end the next StartCache can
    // begin a new batch.
    inTransaction = false;
    if (!verbunden())
        return false;
    // A batch whose loss was already shown ends without a second message.
    const bool gemeldet = FDConnection->batchFehlerGemeldet();
    bool ok = true;
    try {
        // The last driver of the slot to end its batch commits for all.
        FDConnection->endBatch(mitSpeichern);
    } catch (const DbError &e) {
        ok = false;
        if (!gemeldet)
            dbFehler(e.text());
    }
    // False means "not saved": a batch that was discarded as asked returns it too.
    if (!mitSpeichern)
        ok = false;
    SQLProtokoll(QStringLiteral("endcache out"), TabelleName);
    return ok;
}

bool TSqLiteDriver::isCached() const
{
    // Asks the connection and not the driver's own flag, so a transaction opened by another driver
    // on the same connection counts as well.
    return verbindungOffen() && FDConnection->inTransaction();
}

void TSqLiteDriver::setCacheLimit(int Limit, int Limitab)
{
    cacheLimit = Limit;
    cacheLimitab = Limitab;
    // Open queries hold at least 50 rows: a Limit of 10 gives windows of 10 rows but a holdLimit
    // of 50.
    for (Slot &s : abfragen)
        if (s.q)
            s.q->holdLimit = qMax(Limit, 50);
}

void TSqLiteDriver::LinkTable(Query *DataSet)
{
    FDTableLink = DataSet;
    const int alt = abfragen[0].aktid;
    // -1 stands for no row: no dataset, no current row or a null row id.
    abfragen[0].aktid = -1;
    if (DataSet && DataSet->hasRow() && !DataSet->value(kRowID).isNull())
        abfragen[0].aktid = int(DataSet->value(kRowID).toInt());
    // The work buffer counts as read exactly when the linked row has the id that slot 0 had
    // before.
    WorkBufferGelesen = abfragen[0].aktid == alt;
}

void TSqLiteDriver::ResetDatenbank()
{
    if (!verbindungOffen())
        return;
    gesichert([&] {
        FDConnection->commit();
        // The name is taken before the close because the same database is opened again right after
        // it.
        const QString db = FDConnection->database();
        FDConnection->close();
        FDConnection->open(db);
    });
}

bool TSqLiteDriver::FeldVorhanden(const Query *DataSet, const QString &s) const
{
    return DataSet && DataSet->fieldIndex(s) >= 0;
}
