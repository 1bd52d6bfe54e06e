#include "label/formats/DrucklisteAbgleich.h"
#include "base/ssMeldung.h"

#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
#include "qso/dbQSO.h"
#include "base/ProtSS.h"
#include "base/Sprache.h"
#include "data/dbMeldung.h"
#include "data/dbbase.h"
#include "data/dbBase_SqLite.h"
#include "data/sqlitedb.h"
#include "label/formats/LabelBlattFkt.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace qdprint {

namespace {

// The record up to its last byte that is not zero: what a row holds, compared and written back.
QByteArray kompakt(const TLogbuchQd &r)
{
    const auto *b = reinterpret_cast<const char *>(&r);
    int n = int(sizeof r);
    while (n > 0 && b[n - 1] == 0)
        --n;
    return QByteArray(b, n);
}

void ausKompakt(const QByteArray &k, TLogbuchQd &r)
{
    std::memset(static_cast<void *>(&r), 0, sizeof r);
    std::memcpy(static_cast<void *>(&r), k.constData(),
                size_t(std::min<qsizetype>(k.size(), sizeof r)));
}

int32_t logNr(const TLogbuchQd &r)
{
    return r.LogNr; // a copy: the field is packed
}

// The notice on queued QSOs the log no longer holds: their count and (the first ten) calls.
QString nichtImLogText(const QStringList &calls)
{
    constexpr int kHoechstens = 10;
    QString liste = calls.mid(0, kHoechstens).join(QStringLiteral(", "));
    if (calls.size() > kHoechstens)
        liste += QStringLiteral(", …");
    if (calls.size() == 1)
        return Sprachtext(QStringLiteral("1 QSO der Druckliste steht nicht mehr im Logbuch (%1). "
                                         "Es bleibt mit seinen bisherigen Werten in der "
                                         "Druckliste; bitte prüfen Sie es vor dem Druck."))
            .arg(liste);
    return Sprachtext(QStringLiteral("%1 QSOs der Druckliste stehen nicht mehr im Logbuch (%2). "
                                     "Sie bleiben mit ihren bisherigen Werten in der Druckliste; "
                                     "bitte prüfen Sie sie vor dem Druck."))
        .arg(calls.size())
        .arg(liste);
}

} // namespace

QString QSOIdentitaet(TdbQSO &q)
{
    const auto gross = [](const QString &s) { return s.trimmed().toUpper(); };
    // by meaning: an own data file holds them in the fields it was bound with
    const QString id = gross(q.LbGetBedeutung(2)) + QLatin1Char('|') +
                       q.LbGetBedeutung(1).trimmed() + QLatin1Char('|') +
                       q.LbGetBedeutung(28).trimmed().left(5) + QLatin1Char('|') +
                       gross(q.LbGetBedeutung(17)) + QLatin1Char('|') +
                       gross(q.LbGetBedeutung(16));
    if (id != QLatin1String("||||"))
        return id;
    // Nothing of it is there: the record is known by its whole field block.
    const auto r = std::make_unique<TLogbuchQd>(q.getRecVx3());
    int n = qdqso::kLBGroesse;
    while (n > 0 && r->LB[n - 1] == 0)
        --n;
    return QLatin1Char('#') + QString::fromLatin1(QByteArray(r->LB, n).toHex());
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
    // The table layer's messages are held back: a failed match is told in one German sentence,
    // the engine's own words (roh, the messages held back) go to the protocol.
    qddata::DbMeldungenHalten sammler;
    const auto scheitern = [&](const QString &was, const QString &roh = QString()) {
        e = TAbgleichErgebnis{};
        const QString gehalten = sammler.erste();
        for (const QString &t : {roh, gehalten})
            if (!t.isEmpty())
                Protokoll(QStringLiteral("Druckliste abgleichen: ") + t);
        QString grund = qdsql::erklaerungIn(roh);
        grund = grund.isEmpty() ? sammler.grund() : Sprachtext(grund);
        if (grund.isEmpty())
            grund = roh.isEmpty() && gehalten.isEmpty()
                        ? was
                        : Sprachtext(QStringLiteral("Die Datenbank hat einen Fehler gemeldet"));
        e.Fehler = Sprachtext(QStringLiteral("Die Druckliste konnte nicht mit dem Logbuch "
                                             "abgeglichen werden (%1); sie bleibt, wie sie war."))
                       .arg(qdbase::grundImSatz(grund));
        sammler.verwerfen();
        qdlabel::LabelFehler()(Sprachtext(QStringLiteral("Druckliste")), e.Fehler);
        return e;
    };
    TdbQSO liste(&label, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    if (!liste.getDB() || liste.UsedRecs() <= 0) {
        sammler.weitergeben();
        return e;
    }
    TdbQSO log(&label, eLbLog, eDBFlushNein, eTreiberSQLite, true);
    if (!log.getDB()) {
        sammler.weitergeben();
        return e;
    }

    struct Zeile
    {
        int ref;
        QString id;
        QByteArray rec;  // the row's record, kompakt
        int32_t alt = 0; // the logbook number the row names
        int32_t nr = 0;  // the logbook QSO the row stands for, 0: none
        QByteArray neu;  // that QSO's record, kompakt, once read
    };
    std::vector<Zeile> zeilen;
    for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(false, true)) {
        const TLogbuchQd r = liste.getRecVx3();
        zeilen.push_back({liste.getWorkRefNr(), QSOIdentitaet(liste), kompakt(r), logNr(r), 0, {}});
    }

    // A row whose number still names a QSO of its identity keeps it; only the others are
    // looked for in the log, which is read once and only then.
    QSet<int32_t> vergeben;
    QSet<int> doppelt; // rows of a QSO that has a row already
    QSet<QString> gesucht;
    for (Zeile &z : zeilen) {
        if (z.alt == 0 || !log.FindeNr(z.alt) || log.getAutore() != z.alt ||
            QSOIdentitaet(log) != z.id) {
            gesucht.insert(z.id);
            continue;
        }
        if (vergeben.contains(z.alt)) {
            doppelt.insert(z.ref);
        } else {
            vergeben.insert(z.nr = z.alt);
            z.neu = kompakt(log.getRecVx3());
        }
    }
    // Every number per identity, in the log's order: equal identities (a log without times, two
    // QSOs in one minute) are different QSOs, each row takes one of its own.
    QHash<QString, std::vector<std::pair<int32_t, QByteArray>>> nummern;
    if (!gesucht.isEmpty())
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(false, true)) {
            const QString id = QSOIdentitaet(log);
            if (gesucht.contains(id))
                nummern[id].push_back({log.getAutore(), kompakt(log.getRecVx3())});
        }
    for (Zeile &z : zeilen) {
        if (z.nr != 0 || doppelt.contains(z.ref))
            continue;
        const auto it = nummern.constFind(z.id);
        if (it == nummern.cend())
            continue; // the log no longer holds the QSO
        const auto frei = std::find_if(it->cbegin(), it->cend(),
                                       [&](const auto &n) { return !vergeben.contains(n.first); });
        if (frei == it->cend()) {
            doppelt.insert(z.ref); // more rows than the log has QSOs of this identity
            continue;
        }
        vergeben.insert(z.nr = frei->first);
        z.neu = frei->second;
    }

    // Rows that named a logbook QSO until now and whose QSO the log no longer holds: a card
    // would show values the log does not hold any more.
    for (const Zeile &z : zeilen)
        if (z.nr == 0 && z.alt != 0 && !doppelt.contains(z.ref)) {
            QString call;
            if (!z.id.startsWith(QLatin1Char('#')))
                call = z.id.section(QLatin1Char('|'), 0, 0);
            e.NichtImLog << (call.isEmpty() ? Sprachtext(QStringLiteral("ohne Rufzeichen")) : call);
        }

    // All of it in one transaction of the list's database, or nothing. The label row's count
    // is stored once, after the list's commit; a failed match leaves it as it was.
    const int32_t alteAnzahl = label.QSOAnzahl();
    TdbTreiber *tr = liste.getDB();
    qdsql::Connection *con = tr && tr->SqLiteTreiber ? tr->SqLiteTreiber->getConnection() : nullptr;
    if (!con || !con->isOpen())
        return scheitern(Sprachtext(QStringLiteral("Druckliste nicht geöffnet")));
    QString fehlt, roh;
    try {
        qdsql::Transaction tx(*con);
        const auto schreibe = [&]() -> QString {
            auto r = std::make_unique<TLogbuchQd>();
            auto alt = std::make_unique<TLogbuchQd>();
            for (const Zeile &z : zeilen) {
                if (doppelt.contains(z.ref))
                    continue;
                ausKompakt(z.nr != 0 ? z.neu : z.rec, *r);
                if (z.nr != 0) {
                    // The log's record with the row's own head.
                    ausKompakt(z.rec, *alt);
                    r->dele = alt->dele;
                    r->autore = alt->autore;
                    r->abgleich = alt->abgleich;
                }
                // A row whose QSO the log no longer holds keeps its values and names none.
                r->LogNr = z.nr;
                if (kompakt(*r) == z.rec)
                    continue;
                if (!liste.reloadRef(z.ref) || liste.getWorkRefNr() != z.ref)
                    return Sprachtext(QStringLiteral("Zeile %1 nicht gefunden")).arg(z.ref);
                liste.setRec(*r);
                if (!liste.Change(eDBChangeFast))
                    return Sprachtext(QStringLiteral("Zeile %1 nicht geschrieben")).arg(z.ref);
                if (z.nr != 0)
                    ++e.Aktualisiert;
            }
            for (const int ref : std::as_const(doppelt)) {
                if (!liste.reloadRef(ref) || liste.getWorkRefNr() != ref ||
                    !liste.LoescheSchnell())
                    return Sprachtext(QStringLiteral("Zeile %1 nicht entfernt")).arg(ref);
                ++e.Entfernt;
            }
            return QString();
        };
        fehlt = schreibe();
        if (fehlt.isEmpty())
            tx.commit();
        else
            tx.rollback();
    } catch (const qdsql::DbError &f) {
        fehlt = roh = f.text();
    }
    if (!fehlt.isEmpty()) {
        label.setQSOAnzahl(alteAnzahl);
        return scheitern(fehlt, roh);
    }
    sammler.weitergeben();
    if (e.Entfernt > 0)
        label.SpeichereZaehler(label.getFlush(), eDBChangeFast, false, true);
    if (!e.NichtImLog.isEmpty())
        qdlabel::LabelMeldung()(Sprachtext(QStringLiteral("Druckliste")),
                                nichtImLogText(e.NichtImLog));
    return e;
}

} // namespace qdprint
