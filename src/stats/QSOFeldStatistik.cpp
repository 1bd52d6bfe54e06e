/*
 * Changes one QSO field and keeps the statistics in step: SubStatistik counts the old state out,
 * LbSet and Change write the new value, AddStatistik2 counts it in again. The counts are undone by
 * the savepoint, but the QSO has to be set back by hand at the end.
 */
#include "stats/QSOFeldStatistik.h"

#include "base/BaseHooks.h"
#include "base/oMessages.h"
#include "data/sqlitedb.h"
#include "qso/dbQSO.h"
#include "stats/dbStatistik.h"

#include <memory>

namespace qdstats {

bool aendereQSOFeld(TdbProject *projekt, TdbQSO &qso, uint8_t Wert, const QString &s)
{
    enum class Fehler { Keiner, Statistik, QSO };
    Fehler f = Fehler::Keiner;
    const QString alt = qso.LbGet(Wert);
    bool gesetzt = false, geschrieben = false;
    {
        TdbStatistik st(eStatistikVX, projekt, eDBFlushNein, eTreiberSQLite);
        st.mitMeldung = false;
        st.StartCache(true);
        try {
            // A savepoint inside the batch: every way out but its commit takes the edit's
            // counting back.
            std::unique_ptr<qdsql::Transaction> edit;
            if (qdsql::Connection *con = st.verbindung())
                edit = std::make_unique<qdsql::Transaction>(con);
            // Without a connection there is no savepoint, so nothing may be changed; this also
            // means edit is set wherever f is still Keiner.
            if (!edit || !st.SubStatistik(&qso)) {
                f = Fehler::Statistik;
            } else {
                gesetzt = qso.LbSet(Wert, s);
                geschrieben = gesetzt && qso.Change(eDBChangeStd);
                if (!geschrieben)
                    f = Fehler::QSO;
                else if (!st.AddStatistik2(&qso) || !st.LoescheLeereZeilen())
                    f = Fehler::Statistik;
            }
            if (f == Fehler::Keiner)
                edit->commit();
        } catch (const std::exception &e) {
            qdbase::SQLMonitor(QStringLiteral("aendereQSOFeld: ") + QString::fromUtf8(e.what()));
            f = Fehler::Statistik;
        }
        // The batch is ended after failures too, when edit is already destroyed and rolled back.
        // An error noted earlier keeps its place and picks the message.
        if (!st.beendeBatch(true) && f == Fehler::Keiner)
            f = Fehler::Statistik;
    }
    if (f == Fehler::Keiner)
        return true;
    // Back to the QSO as it was.
    if (gesetzt) {
        qso.LbSet(Wert, alt);
        // A value that was set but not written exists in the object alone and needs no second
        // write.
        if (geschrieben)
            qso.Change(eDBChangeStd);
    }
    oMessages().qvFehler(f == Fehler::Statistik
                             ? QStringLiteral("Statistik konnte nicht aktualisiert werden! Die "
                                              "Änderung wurde nicht gespeichert.")
                             : QStringLiteral("Die Änderung wurde nicht gespeichert."));
    return false;
}

} // namespace qdstats
