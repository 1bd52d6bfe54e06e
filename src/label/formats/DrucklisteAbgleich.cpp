#include "label/formats/DrucklisteAbgleich.h"

#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
#include "qso/dbQSO.h"

#include <QHash>
#include <QSet>
#include <cstring>
#include <vector>

namespace qdprint {

QString QSOIdentitaet(TdbQSO &q)
{
    const auto gross = [](const QString &s) { return s.trimmed().toUpper(); };
    const QString call = gross(q.LbGet(2));
    if (call.isEmpty())
        return QString();
    return call + QLatin1Char('|') + q.LbGet(1).trimmed() + QLatin1Char('|') +
           q.LbGet(28).trimmed().left(5) + QLatin1Char('|') + gross(q.LbGet(17)) +
           QLatin1Char('|') + gross(q.LbGet(16));
}

TAbgleichErgebnis DrucklisteAbgleichen(TdbProject &label)
{
    TAbgleichErgebnis e;
    TLLogbuch LL{};
    // Only a log read from a file is read again; the logbooks of the family, the older
    // program and the own data keep their numbers.
    if (!label.getLL_(LL) || LL.DateiTyp == qdprojects::kDateiTypStandard ||
        LL.DateiTyp == qdprojects::kDateiTypFremdLogbuch ||
        LL.DateiTyp == qdprojects::kDateiTypEigeneDaten || label.ImportDatei().isEmpty())
        return e;
    TdbQSO liste(&label, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    if (!liste.getDB() || liste.UsedRecs() <= 0)
        return e;
    TdbQSO log(&label, eLbLog, eDBFlushNein, eTreiberSQLite, true);
    if (!log.getDB())
        return e;

    struct Zeile
    {
        int ref;
        QString id;
        TLogbuchQd rec;
    };
    std::vector<Zeile> zeilen;
    QSet<QString> gesucht;
    for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(false, true)) {
        zeilen.push_back({liste.getWorkRefNr(), QSOIdentitaet(liste), liste.getRecVx3()});
        if (!zeilen.back().id.isEmpty())
            gesucht.insert(zeilen.back().id);
    }
    // The logbook's number of every QSO a row stands for; the first of equal QSOs wins.
    QHash<QString, int32_t> nummer;
    for (bool ok = log.Erste(1, eDBLimitAll); ok && nummer.size() < gesucht.size();
         ok = log.Naechste(false, true)) {
        const QString id = QSOIdentitaet(log);
        if (gesucht.contains(id) && !nummer.contains(id))
            nummer.insert(id, log.getAutore());
    }

    QSet<int32_t> vergeben;
    std::vector<int> doppelt;
    for (const Zeile &z : zeilen) {
        const auto it = z.id.isEmpty() ? nummer.cend() : nummer.constFind(z.id);
        if (it == nummer.cend()) {
            // The log no longer holds the QSO: the row keeps its values and names none.
            if (z.rec.LogNr != 0 && liste.reloadRef(z.ref)) {
                TLogbuchQd r = z.rec;
                r.LogNr = 0;
                liste.setRec(r);
                liste.Change(eDBChangeFast);
            }
            continue;
        }
        if (vergeben.contains(*it)) {
            doppelt.push_back(z.ref);
            continue;
        }
        vergeben.insert(*it);
        if (!log.FindeNr(*it) || log.getAutore() != *it)
            continue;
        TLogbuchQd r = log.getRecVx3();
        r.dele = z.rec.dele;
        r.autore = z.rec.autore;
        r.abgleich = z.rec.abgleich;
        r.LogNr = *it;
        if (std::memcmp(&r, &z.rec, sizeof r) == 0 || !liste.reloadRef(z.ref))
            continue;
        liste.setRec(r);
        if (liste.Change(eDBChangeFast))
            ++e.Aktualisiert;
    }
    for (const int ref : doppelt)
        if (liste.reloadRef(ref) && liste.Loesche())
            ++e.Entfernt;
    return e;
}

} // namespace qdprint
