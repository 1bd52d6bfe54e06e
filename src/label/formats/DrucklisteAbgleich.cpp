#include "label/formats/DrucklisteAbgleich.h"

#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
#include "qso/dbQSO.h"

#include <QHash>
#include <QSet>
#include <algorithm>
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
        int32_t nr = 0; // the logbook QSO the row stands for, 0: none
    };
    std::vector<Zeile> zeilen;
    for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(false, true))
        zeilen.push_back({liste.getWorkRefNr(), QSOIdentitaet(liste), liste.getRecVx3()});

    // A row whose number still names a QSO of its identity keeps it; only the others are
    // looked for in the log, which is read once and only then.
    QSet<int32_t> vergeben;
    std::vector<int> doppelt;
    QSet<QString> gesucht;
    for (Zeile &z : zeilen) {
        const int32_t alt = z.rec.LogNr;
        if (z.id.isEmpty() || alt == 0 || !log.FindeNr(alt) || log.getAutore() != alt ||
            QSOIdentitaet(log) != z.id) {
            if (!z.id.isEmpty())
                gesucht.insert(z.id);
            continue;
        }
        if (vergeben.contains(alt))
            doppelt.push_back(z.ref);
        else
            vergeben.insert(z.nr = alt);
    }
    // Every number per identity, in the log's order: equal identities (a log without times, two
    // QSOs in one minute) are different QSOs, each row takes one of its own.
    QHash<QString, std::vector<int32_t>> nummern;
    if (!gesucht.isEmpty())
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(false, true)) {
            const QString id = QSOIdentitaet(log);
            if (gesucht.contains(id))
                nummern[id].push_back(log.getAutore());
        }
    for (Zeile &z : zeilen) {
        if (z.nr != 0 || std::find(doppelt.begin(), doppelt.end(), z.ref) != doppelt.end())
            continue;
        const auto it = z.id.isEmpty() ? nummern.cend() : nummern.constFind(z.id);
        if (it == nummern.cend()) {
            // The log no longer holds the QSO: the row keeps its values and names none.
            if (z.rec.LogNr != 0 && liste.reloadRef(z.ref)) {
                TLogbuchQd r = z.rec;
                r.LogNr = 0;
                liste.setRec(r);
                liste.Change(eDBChangeFast);
            }
            continue;
        }
        const auto frei = std::find_if(it->cbegin(), it->cend(),
                                       [&](int32_t n) { return !vergeben.contains(n); });
        if (frei == it->cend()) {
            doppelt.push_back(z.ref); // more rows than the log has QSOs of this identity
            continue;
        }
        vergeben.insert(z.nr = *frei);
    }

    for (const Zeile &z : zeilen) {
        if (z.nr == 0 || !log.FindeNr(z.nr) || log.getAutore() != z.nr)
            continue;
        TLogbuchQd r = log.getRecVx3();
        r.dele = z.rec.dele;
        r.autore = z.rec.autore;
        r.abgleich = z.rec.abgleich;
        r.LogNr = z.nr;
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
