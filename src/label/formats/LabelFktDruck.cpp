// Print side of the label module: the print list and its sort orders,
// the printer stored per label and the one-time move of the old print offsets.
#include "base/BaseHooks.h"
#include "base/DateiOhneLink.h"
#include "base/ssMeldung.h"
#include "base/Sprache.h"
#include "data/SQLiteDriverListe.h"
#include "data/DatenUebernahme.h"
#include "data/SetupQd.h"
#include "data/dbBase_SqLite.h"
#include "data/dbMeldung.h"
#include "data/sqlitedb.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/SeitenRenderer.h"
#include "label/druck/PrintSS.h"
#include "projects/dbProject.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "qso/QSOListen.h"
#include "qso/QSOSchluessel.h"
#include "qso/dbQSO.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QSet>
#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

namespace {

constexpr int kSchluesselPositionen = 52; // key-column positions 2 to 53

// The QSO key of sort key number k for the other program's and the family's logbooks: the
// first three as the sort choice's first three, every other as its fourth.
enumSchluessel qsoSchluessel(int k, uint8_t dateiTyp)
{
    return qdprint::SortierungAusIndex(k >= 1 && k <= 3 ? k - 1 : 3, dateiTyp);
}

bool schluesselNachQSO(uint8_t dateiTyp)
{
    return dateiTyp == qdprojects::kDateiTypFremdLogbuch ||
           dateiTyp == qdprojects::kDateiTypStandard;
}

// A stored paper code that names no paper size here (a driver's own size).
bool fremderPapiercode(int16_t code)
{
    return code != 0 && QPageSize::id(int(code)) == QPageSize::Custom;
}

void spur(const QString &s)
{
    qdbase::SQLMonitor(s);
}

} // namespace

void TLabelFkt::GetDatenauswahl(TdbProject *dbLabel, QStringList &qsoliste,
                                QStringList &anzeigeliste, QStringList &sortliste,
                                int32_t &sortindex, bool umgekehrt)
{
    if (!dbLabel)
        return;
    TLLogbuch LL;
    dbLabel->getLL_(LL);
    const uint8_t typ = LL.DateiTyp;
    const bool familie = typ == qdprojects::kDateiTypStandard;
    int k = LL.QSOAktSchluessel;
    if (familie) {
        if (sortindex == -1)
            sortindex = 3;
        k = sortindex + 1;
    } else if (!schluesselNachQSO(typ) && k < 2) {
        // No sort chosen yet: the list follows the first sort the box shows, as a print does.
        k = qdprint::DruckSchluesselNr(LL, 0);
    }
    if (k == 0)
        k = familie ? 4 : 1;

    if (dbLabel->ImportDatei().isEmpty()) {
        sortindex = -1;
        return;
    }
    {
        TdbQSO q(dbLabel, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        if (!q.getDB())
            return;
        const bool gefunden = schluesselNachQSO(typ) ? q.Erste(qsoSchluessel(k, typ), eDBLimitAll)
                                                     : q.Erste(k, eDBLimitAll);
        if (gefunden) {
            int n = 0;
            do {
                const QString felder = QSOSpalten2Str(dbLabel, q, eLbQSO, false, QString(), nullptr,
                                                      nullptr, ebrLayoutLang);
                qsoliste << QString::number(++n) + QLatin1Char(')') + felder + QLatin1Char('[') +
                                q.getHauptKeyStr() + QLatin1Char(']');
                anzeigeliste << QSOSpalten2Str(dbLabel, q, eLbQSO, true, QString(), nullptr,
                                               nullptr, ebrLayoutLang);
            } while (q.Naechste(false, true));
        }
    }

    // With a data file the sort names always come back: an empty choice box hands in -1
    // and could otherwise never be filled.
    {
        for (int i = 1; i <= 4; ++i) {
            QString s = dbLabel->getSortStringmin(i);
            if (s.isEmpty())
                continue;
            if (familie && s == QLatin1String("DXCC"))
                s = Sprachtext(QStringLiteral("QSL-Büro (empfohlen)"));
            sortliste << s;
        }
        if (schluesselNachQSO(typ)) {
            sortindex = k - 1;
        } else {
            // Position 1 holds no column: the table's own first key.
            const int p = LL.QSOAktSchluessel;
            const int spalte =
                p >= 2 && p - 2 < kSchluesselPositionen ? LL._QSOSchluessel[p - 2] : 0;
            sortindex = std::max(0, spalte - 1);
        }
        if (familie && (sortindex < 0 || sortindex > 3))
            sortindex = 3;
    }
    if (umgekehrt) {
        std::reverse(qsoliste.begin(), qsoliste.end());
        std::reverse(anzeigeliste.begin(), anzeigeliste.end());
    }
}

bool TLabelFkt::AendereSortierung(TdbProject *dbLabel, int32_t nr)
{
    if (!dbLabel)
        return false;
    TLLogbuch LL;
    dbLabel->getLL_(LL);
    const TLLogbuch alt = LL;
    bool neuerSchluessel = false;
    if (schluesselNachQSO(LL.DateiTyp)) {
        LL.QSOAktSchluessel = uint8_t(std::clamp(nr, 0, 255));
    } else {
        if (nr < 1 || nr > 255)
            return false;
        int gefunden = 0, frei = 0;
        for (int p = 2; p <= kSchluesselPositionen + 1; ++p) {
            const uint8_t c = LL._QSOSchluessel[p - 2];
            if (c == 0) {
                frei = p;
                break;
            }
            if (c == nr) {
                gefunden = p;
                break;
            }
        }
        if (gefunden != 0) {
            LL.QSOAktSchluessel = uint8_t(gefunden);
        } else if (frei == 0) {
            qdlabel::LabelMeldung()(
                Sprachtext(QStringLiteral("Sortierung nicht geändert")),
                Sprachtext(QStringLiteral("Für dieses Label sind bereits alle möglichen "
                                          "Sortierungen angelegt. Bitte wählen Sie eine der "
                                          "vorhandenen Sortierungen.")));
            return false;
        } else {
            LL._QSOSchluessel[frei - 2] = uint8_t(nr);
            ++LL.QSOIndexe;
            LL.QSOAktSchluessel = uint8_t(frei);
            neuerSchluessel = true;
        }
    }
    // The print list is built again with the new key: closed while the row changes.
    const enumsetQSO art = qsoBit(ToDatQSO::getEnumQSO(*dbLabel, eLbQSO));
    if (neuerSchluessel && oDatQSO && oDBFkt)
        oDatQSO->Close(dbLabel, art, true, oDBFkt->DummyTreiber, eTreiberSQLite, true);
    QString grund;
    const bool ok = qddata::ganzOderGarNicht(
        *dbLabel,
        [&](QString &) {
            dbLabel->setLL(LL);
            return dbLabel->Change(eDBChangeStd, QStringLiteral("AendereSortierung"));
        },
        grund, QStringLiteral("Sortierung schreiben: "));
    if (!ok)
        dbLabel->setLL(alt); // the row as it is stored
    if (neuerSchluessel && oDatQSO && oDBFkt)
        oDatQSO->Open(dbLabel, art, oDBFkt->DummyTreiber, eTreiberSQLite, true);
    if (!ok)
        qdlabel::LabelMeldung()(Sprachtext(QStringLiteral("Sortierung nicht geändert")),
                                grund);
    return ok;
}

bool TLabelFkt::LoescheDruckAuswahl(TdbProject *dbLabel)
{
    if (!dbLabel)
        return false;
    TdbQSO q(dbLabel, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    return q.LeereTabelle(false);
}

namespace {

// The connection of the slot's database in ordner; none (and vorhanden false) when that
// database is not there, for then it holds no table.
qdsql::Connection *vorhandeneDatenbank(enumTreiberTabelleGruppe slot, const QString &ordner,
                                       const QString &tabelle, bool &vorhanden)
{
    vorhanden = true;
    qdsql::Connection *con = sqliteDriverListe().connection(slot);
    if (!con) {
        // Not opened in this run: only a database that is there can hold the table.
        if (!QFileInfo::exists(ordner + ToSQLiteDriverListe::GetDateiName(slot))) {
            vorhanden = false;
            return nullptr;
        }
        sqliteDriverListe().InitConnection(slot, ordner + tabelle, con);
    }
    return con;
}

// Drops a table of the slot's database in ordner, when that database exists; with nummer the
// log table's column names go too. False, with the cause in German words in grund, when the
// table stays.
bool entferneTabelle(enumTreiberTabelleGruppe slot, const QString &ordner, const QString &tabelle,
                     QString &grund, std::optional<uint32_t> nummer = std::nullopt)
{
    bool vorhanden = true;
    qdsql::Connection *con = vorhandeneDatenbank(slot, ordner, tabelle, vorhanden);
    if (!vorhanden)
        return true;
    if (!con || !con->isOpen()) {
        grund = Sprachtext(QStringLiteral("Die Datenbankdatei kann nicht geöffnet werden"));
        return false;
    }
    try {
        qdsql::Transaction t(con);
        // The name is made of a number.
        con->exec(QStringLiteral("DROP TABLE IF EXISTS ") + qdsql::bezeichner(tabelle) +
                  QLatin1Char(';'));
        if (nummer)
            ToDatQSO::LoescheVolleNamen(con, *nummer);
        t.commit();
        return true;
    } catch (const qdsql::DbError &e) {
        spur(QStringLiteral("TLabelFkt.LoescheLabel: ") + tabelle + QStringLiteral(" bleibt: ") +
             e.text());
        const QString erklaerung = qdsql::erklaerungIn(e.text());
        grund = Sprachtext(erklaerung.isEmpty()
                               ? QStringLiteral("Die Datenbank meldet einen Schreibfehler")
                               : erklaerung);
        return false;
    }
}

// ---- the note of the log tables and print lists a delete could not drop

struct TabellenRest
{
    QSet<uint32_t> logs, listen;
    bool leer() const { return logs.isEmpty() && listen.isEmpty(); }
    // The log table log and the print list liste (number 0, the shared ones, never).
    static TabellenRest von(uint32_t log, uint32_t liste)
    {
        TabellenRest r;
        if (log != 0)
            r.logs.insert(log);
        if (liste != 0)
            r.listen.insert(liste);
        return r;
    }
};

constexpr const char *kRestLogs = "logbuecher";
constexpr const char *kRestListen = "drucklisten";

// The note as stored; false when it is there but cannot be read (no regular file, say). A
// damaged note names nothing.
bool liesTabellenRest(TabellenRest &r)
{
    QByteArray inhalt;
    switch (qdbase::leseOhneLink(TLabelFkt::TabellenRestDatei(), 64 * 1024, inhalt)) {
    case qdbase::Lesen::Fehlt:
        return true;
    case qdbase::Lesen::Ok:
        break;
    default:
        return false;
    }
    const QJsonObject j = QJsonDocument::fromJson(inhalt).object();
    for (const auto &[schluessel, ziel] :
         {std::pair{kRestLogs, &r.logs}, std::pair{kRestListen, &r.listen}})
        for (const QJsonValue &v : j.value(QLatin1String(schluessel)).toArray()) {
            const qint64 n = v.toInteger(0);
            if (n > 0 && n <= qint64(UINT32_MAX))
                ziel->insert(uint32_t(n));
        }
    return true;
}

// Stores the note (an empty one goes); false with the cause in German words in grund.
bool schreibeTabellenRest(const TabellenRest &r, QString *grund = nullptr)
{
    const QString datei = TLabelFkt::TabellenRestDatei();
    if (r.leer()) {
        qddata::entferneDateiSicher(datei);
        return !QFileInfo::exists(datei);
    }
    QJsonObject j;
    for (const auto &[schluessel, quelle] :
         {std::pair{kRestLogs, &r.logs}, std::pair{kRestListen, &r.listen}}) {
        QList<uint32_t> nummern(quelle->cbegin(), quelle->cend());
        std::sort(nummern.begin(), nummern.end());
        QJsonArray a;
        for (const uint32_t n : nummern)
            a.append(qint64(n));
        j.insert(QLatin1String(schluessel), a);
    }
    return qddata::schreibeDateiSicher(datei, QJsonDocument(j).toJson(QJsonDocument::Compact),
                                       grund);
}

// Takes the tables of weg out of the note and puts those of bleibt in; true when the note
// names every table of bleibt afterwards (also when it could not be rewritten but named them
// before).
bool aendereTabellenRest(const TabellenRest &weg, const TabellenRest &bleibt)
{
    TabellenRest alt;
    if (!liesTabellenRest(alt))
        return false;
    TabellenRest neu = alt;
    neu.logs.subtract(weg.logs).unite(bleibt.logs);
    neu.listen.subtract(weg.listen).unite(bleibt.listen);
    const auto nennt = [&](const TabellenRest &r) {
        return r.logs.contains(bleibt.logs) && r.listen.contains(bleibt.listen);
    };
    if (neu.logs == alt.logs && neu.listen == alt.listen)
        return true;
    return schreibeTabellenRest(neu) || nennt(alt);
}

// Whether the label table surely holds no row: its database or table is not there, or it reads
// empty. False when it cannot be read. Asked without opening the table (see
// RaeumeUnbenannteTabellenAuf).
bool keineLabelZeilen()
{
    const TTabelle t = ToDatProject::beschreibung(eProjectLabel, 0, eTreiberSQLite);
    if (!t.datei.endsWith(t.name))
        return false;
    bool vorhanden = true;
    qdsql::Connection *con =
        vorhandeneDatenbank(t.gruppe, t.datei.chopped(t.name.size()), t.name, vorhanden);
    if (!vorhanden)
        return true;
    if (!con || !con->isOpen())
        return false;
    try {
        qdsql::Query da(con);
        da.setSql(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?;"));
        da.setParam(1, qdsql::Value::fromText(t.name));
        da.open();
        if (da.rowCount() == 0)
            return true;
        qdsql::Query zeile(con);
        zeile.setSql(QStringLiteral("SELECT 1 FROM \"") + t.name + QStringLiteral("\" LIMIT 1;"));
        zeile.open();
        return zeile.rowCount() == 0;
    } catch (const qdsql::DbError &e) {
        spur(QStringLiteral("TLabelFkt.LoescheVorgemerkteTabellen: ") + e.text());
        return false;
    }
}

// db on the main row of the label G/N; the look-up alone also stops on a longer name.
bool aufHauptzeile(TdbProject &db, const QString &G, const QString &N)
{
    return db.FindeGruppeName(G, N, 0) && db.lfdNummer() == 0 &&
           db.Gruppe().trimmed() == G.trimmed() && db.Name().trimmed() == N.trimmed();
}

qdsql::Connection *labelVerbindung(TdbProject &db)
{
    TdbTreiber *tr = db.getDB();
    return tr && tr->SqLiteTreiber ? tr->SqLiteTreiber->getConnection() : nullptr;
}

} // namespace

bool TLabelFkt::LoescheLabel(TdbProject &db, const QString &G, const QString &N, QString *grund)
{
    // The table layer's messages are held back: with grund the caller tells a failure once,
    // with its cause.
    qddata::DbMeldungenHalten meldungen;
    QString ausnahme;
    const auto fehlschlag = [&] {
        if (grund) {
            *grund = meldungen.grund();
            if (grund->isEmpty() && !qdsql::erklaerungIn(ausnahme).isEmpty())
                *grund = Sprachtext(qdsql::erklaerungIn(ausnahme));
            meldungen.verwerfen();
        } else {
            meldungen.weitergeben();
        }
        return false;
    };
    if (!aufHauptzeile(db, G, N))
        return fehlschlag();
    TLLogbuch LL;
    db.getLL_(LL);
    const uint32_t log = LL.LBTabelle, liste = LL.QSOTabelle;
    // Its tables are noted for the next start before the label goes, so that they go then
    // also when this run ends before it drops them (or cannot write the note any more); the
    // start keeps what a label names.
    aendereTabellenRest({}, TabellenRest::von(log, liste));
    // Every row of the label in one transaction: the label is gone only once its commit is
    // stored; a commit that fails leaves it whole (also after a restart).
    bool geloescht = false;
    try {
        qdsql::Connection *con = labelVerbindung(db);
        std::unique_ptr<qdsql::Transaction> t;
        if (con)
            t = std::make_unique<qdsql::Transaction>(*con);
        if (qdlabel::LabelBlattFkt().LoescheLabel(db, G, N) && !aufHauptzeile(db, G, N)) {
            if (t)
                t->commit();
            geloescht = true;
        }
    } catch (const std::exception &e) {
        ausnahme = QString::fromUtf8(e.what());
        spur(QStringLiteral("TLabelFkt.LoescheLabel: ") + ausnahme);
    }
    if (!geloescht) {
        // The cause is the failed write's; the row buffer then follows what the table holds
        // again, silently (a rollback that failed leaves the database unreadable meanwhile).
        // The note of its tables goes (the start would keep them anyway, named as they are).
        const bool r = fehlschlag();
        aendereTabellenRest(TabellenRest::von(log, liste), {});
        qddata::DbMeldungenHalten nachher;
        aufHauptzeile(db, G, N);
        nachher.verwerfen();
        return r;
    }
    // The label's log table and print list go with it; where one stays the user is told which
    // (the label itself is gone), and the next start drops it when it could be noted.
    QString tabellenGrund;
    TTabellenRest rest;
    if (!LoescheUnbenannteTabellen(log, liste, &tabellenGrund, &rest)) {
        meldungen.verwerfen();
        const QString was = rest.logbuch && rest.druckliste
                                ? QStringLiteral("Sein Logbuch und seine Druckliste konnten")
                                : (rest.logbuch ? QStringLiteral("Sein Logbuch konnte")
                                                : QStringLiteral("Seine Druckliste konnte"));
        const QString ursache =
            tabellenGrund.isEmpty() ? QString() : qdbase::grundInKlammern(tabellenGrund);
        qdlabel::LabelFehler()(
            QString(),
            QStringLiteral("Das Label %1 wurde gelöscht. %2 aber nicht entfernt "
                           "werden%3%4")
                .arg(N.trimmed(), was, ursache,
                     rest.vorgemerkt ? QStringLiteral("; das wird beim nächsten Programmstart "
                                                      "nachgeholt.")
                                     : QStringLiteral(".")));
        return true;
    }
    meldungen.weitergeben();
    return true;
}

bool TLabelFkt::LoescheUnbenannteTabellen(uint32_t log, uint32_t liste, QString *grund,
                                          TTabellenRest *rest)
{
    TTabellenRest bleibt;
    QString g;
    // Number 0 names the tables older data share.
    QSet<uint32_t> logs, listen;
    if (!ToDatQSO::BenannteTabellen(logs, listen)) {
        // a label not read may name them (a copy shares its original's tables)
        bleibt.logbuch = log != 0 && !logs.contains(log);
        bleibt.druckliste = liste != 0 && !listen.contains(liste);
        if (bleibt.logbuch || bleibt.druckliste)
            g = Sprachtext(QStringLiteral("Die Labeldaten konnten nicht vollständig gelesen "
                                          "werden"));
    } else {
        const auto *dirs = oSetups ? oSetups->getDirs() : nullptr;
        if (log != 0 && !logs.contains(log))
            bleibt.logbuch =
                !entferneTabelle(eTreiberTabUserLogbuch, dirs ? dirs->DirDaten : QString(),
                                 ToDatQSO::LogTabellenName(log), g, log);
        if (liste != 0 && !listen.contains(liste))
            bleibt.druckliste =
                !entferneTabelle(eTreiberTabUserTemp, dirs ? dirs->DirTemp : QString(),
                                 ToDatQSO::DrucklistenName(liste), g);
    }
    // what stays is noted for the next start; what went or a label names is no rest
    bleibt.vorgemerkt = aendereTabellenRest(
        TabellenRest::von(bleibt.logbuch ? 0 : log, bleibt.druckliste ? 0 : liste),
        TabellenRest::von(bleibt.logbuch ? log : 0, bleibt.druckliste ? liste : 0));
    if (grund)
        *grund = g;
    if (rest)
        *rest = bleibt;
    return !bleibt.logbuch && !bleibt.druckliste;
}

QString TLabelFkt::TabellenRestDatei()
{
    const QString ordner = oSetups ? oSetups->getDirs()->DirDaten : QString();
    return (ordner.isEmpty() ? QDir::currentPath() + QLatin1Char('/') : ordner) +
           QStringLiteral("tabellenrest.journal");
}

bool TLabelFkt::MerkeTabellenRest(uint32_t log, uint32_t liste)
{
    return aendereTabellenRest({}, TabellenRest::von(log, liste));
}

int TLabelFkt::LoescheVorgemerkteTabellen()
{
    TabellenRest r;
    if (!liesTabellenRest(r))
        return 0;
    if (r.leer()) {
        // none, or a damaged note that names nothing
        schreibeTabellenRest(r);
        return 0;
    }
    // Nothing of this reaches the user: what stays is tried again at the next start.
    qddata::DbMeldungenHalten meldungen;
    QSet<uint32_t> logs, listen;
    const bool gelesen = ToDatProject::HatZeilen(eProjectLabel, 0)
                             ? ToDatQSO::BenannteTabellen(logs, listen)
                             : keineLabelZeilen();
    if (!gelesen) {
        meldungen.verwerfen();
        return 0;
    }
    const auto *dirs = oSetups ? oSetups->getDirs() : nullptr;
    int entfernt = 0;
    TabellenRest bleibt;
    // a table a label names (again) is no rest any more
    for (const uint32_t n : std::as_const(r.logs)) {
        QString g;
        if (logs.contains(n))
            continue;
        if (entferneTabelle(eTreiberTabUserLogbuch, dirs ? dirs->DirDaten : QString(),
                            ToDatQSO::LogTabellenName(n), g, n))
            ++entfernt;
        else
            bleibt.logs.insert(n);
    }
    for (const uint32_t n : std::as_const(r.listen)) {
        QString g;
        if (listen.contains(n))
            continue;
        if (entferneTabelle(eTreiberTabUserTemp, dirs ? dirs->DirTemp : QString(),
                            ToDatQSO::DrucklistenName(n), g))
            ++entfernt;
        else
            bleibt.listen.insert(n);
    }
    schreibeTabellenRest(bleibt);
    meldungen.verwerfen();
    return entfernt;
}

namespace {

// The numbers of the tables named vorsilbe_<number> (number above 0) in con's database.
QList<uint32_t> nummerierteTabellen(qdsql::Connection *con, const QString &vorsilbe,
                                    QString (*name)(uint32_t))
{
    QList<uint32_t> r;
    qdsql::Query q(con);
    q.setSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name LIKE ? "
                            "ESCAPE '\\';"));
    q.setParam(1, qdsql::Value::fromText(vorsilbe + QStringLiteral("\\_%")));
    q.open();
    for (int i = 0; i < q.rowCount(); ++i) {
        q.setPosition(i);
        const QString t = QString::fromUtf8(q.value(0).bytes);
        bool ok = false;
        const uint32_t n = t.mid(vorsilbe.size() + 1).toUInt(&ok);
        // only the program's own names: VEMPLB_7, not VEMPLB_07 or VEMPLB_7_x
        if (ok && n > 0 && t == name(n))
            r << n;
    }
    return r;
}

} // namespace

int TLabelFkt::RaeumeUnbenannteTabellenAuf()
{
    // Asked without opening the table: opening an empty one takes over an older version's
    // label file, which is the label tables' own first opening to do and to report.
    if (!ToDatProject::HatZeilen(eProjectLabel, 0))
        return 0;
    // Nothing of this reaches the user: a table that stays is tried again at the next start.
    qddata::DbMeldungenHalten meldungen;
    QSet<uint32_t> logs, listen;
    // Without every label read, or without any label (a label database not found), every
    // table counts as named.
    if (!ToDatQSO::BenannteTabellen(logs, listen) || (logs.isEmpty() && listen.isEmpty())) {
        meldungen.verwerfen();
        return 0;
    }
    const auto *dirs = oSetups ? oSetups->getDirs() : nullptr;
    struct Art
    {
        enumTreiberTabelleGruppe slot;
        QString ordner;
        QString vorsilbe;
        QString (*name)(uint32_t);
        const QSet<uint32_t> &benannt;
        bool log;
    };
    const Art arten[] = {
        {eTreiberTabUserLogbuch, dirs ? dirs->DirDaten : QString(),
         ToDatQSO::GetDatName(eQSOLVX3), ToDatQSO::LogTabellenName, logs, true},
        {eTreiberTabUserTemp, dirs ? dirs->DirTemp : QString(), ToDatQSO::GetDatName(eQSOQVX3),
         ToDatQSO::DrucklistenName, listen, false},
    };
    int entfernt = 0;
    for (const Art &a : arten) {
        bool vorhanden = true;
        qdsql::Connection *con = vorhandeneDatenbank(a.slot, a.ordner, a.name(1), vorhanden);
        if (!con || !con->isOpen())
            continue;
        QList<uint32_t> nummern;
        try {
            nummern = nummerierteTabellen(con, a.vorsilbe, a.name);
        } catch (const qdsql::DbError &e) {
            spur(QStringLiteral("TLabelFkt.RaeumeUnbenannteTabellenAuf: ") + e.text());
            continue;
        }
        for (const uint32_t n : nummern) {
            if (a.benannt.contains(n))
                continue;
            QString grund;
            if (entferneTabelle(a.slot, a.ordner, a.name(n), grund,
                                a.log ? std::optional<uint32_t>(n) : std::nullopt)) {
                spur(QStringLiteral("TLabelFkt.RaeumeUnbenannteTabellenAuf: ") + a.name(n) +
                     QStringLiteral(" entfernt"));
                ++entfernt;
            }
        }
    }
    meldungen.verwerfen();
    return entfernt;
}

QString TLabelFkt::NichtGeloeschtText(const QString &N, const QString &grund)
{
    return QStringLiteral("Das Label %1 konnte nicht gelöscht werden").arg(N) + qdbase::grundInKlammern(grund) +
           QLatin1Char('.');
}

void TLabelFkt::InitialisiereDrucker(bool OrigSpeichern, TdbProject *dbLabel)
{
    spur(QStringLiteral("TLabelFkt.InitialisiereDrucker in"));
    qdprint::TPrintSS &ps = qdprint::oPrintSS();
    if (OrigSpeichern) {
        orig_Printerindex = ps.getAktPrinterNr();
        qdprint::Geraetemodus m;
        if (ps.GetPrinterSettingsPrim(m))
            orig_DeviceMode = std::make_unique<qdprint::Geraetemodus>(m);
        else
            orig_DeviceMode.reset();
        orig_hochquer = ps.getAktPrinterHochQuer();
        orig_gespeichert = true;
    }
    if (dbLabel && dbLabel->EMailTyp() == kEMailKein) {
        const QString standard = oSetups ? oSetups->getLabels()->druckername : QString();
        if (!standard.isEmpty() && dbLabel->drucker().isEmpty())
            ps.setAktPrinterName(standard);
        SetPrinterSettingsAusLabel(dbLabel);
        ps.setAktPrinterHochQuer(!dbLabel->druckorient());
    }
    spur(QStringLiteral("TLabelFkt.InitialisiereDrucker out"));
}

void TLabelFkt::DeInitialisiereDrucker()
{
    spur(QStringLiteral("TLabelFkt.DeInitialisiereDrucker in"));
    if (orig_gespeichert) {
        qdprint::TPrintSS &ps = qdprint::oPrintSS();
        ps.setAktPrinterNr(orig_Printerindex);
        if (orig_DeviceMode)
            ps.SetPrinterSettingsPrim(*orig_DeviceMode);
        else
            ps.setAktPrinterHochQuer(orig_hochquer);
    }
    spur(QStringLiteral("TLabelFkt.DeInitialisiereDrucker out"));
}

void TLabelFkt::SetPrinterSettingsAusLabel(TdbProject *dbLabel)
{
    spur(QStringLiteral("TLabelFkt.SetPrinterSettingsAusLabel in"));
    if (dbLabel) {
        qdprint::TPrintSS &ps = qdprint::oPrintSS();
        if (!dbLabel->drucker().isEmpty())
            ps.setAktPrinterName(dbLabel->drucker());
        if (dbLabel->druckqualitaet() != 0) {
            ps.SetPrinterSettings_(dbLabel->druckqualitaet(), dbLabel->yresolution(),
                                   dbLabel->papiergroesse(), dbLabel->schacht(),
                                   dbLabel->benutzerformat(),
                                   qdlabel::Length::fromMm(dbLabel->vbreite()),
                                   qdlabel::Length::fromMm(dbLabel->vhoehe()));
            PrinterSettingsInLabel(dbLabel);
        }
    }
    spur(QStringLiteral("TLabelFkt.SetPrinterSettingsAusLabel out"));
}

void TLabelFkt::PrinterSettingsInLabel(TdbProject *dbLabel)
{
    spur(QStringLiteral("TLabelFkt.PrinterSettingsInLabel in"));
    if (dbLabel) {
        qdprint::TPrintSS &ps = qdprint::oPrintSS();
        dbLabel->setdrucker(ps.getAktPrinterName());
        int32_t qualitaet = 0, aufloesung = 0, papier = 0, schacht = 0;
        if (ps.GetPrinterSettings_(qualitaet, aufloesung, papier, schacht)) {
            dbLabel->setdruckqualitaet(int16_t(qualitaet));
            dbLabel->setyresolution(int16_t(aufloesung));
            // A driver's own paper code cannot be set here: the label keeps it.
            if (!fremderPapiercode(dbLabel->papiergroesse()))
                dbLabel->setpapiergroesse(int16_t(papier));
            dbLabel->setschacht(int16_t(schacht));
        }
    }
    spur(QStringLiteral("TLabelFkt.PrinterSettingsInLabel out"));
}

void TLabelFkt::GetDruckerSetup(TdbProject *dbLabel, QString &Druckername, bool &Hochquer,
                                int32_t &AnzKopien)
{
    spur(QStringLiteral("TLabelFkt.GetDruckerSetup in"));
    qdprint::TPrintSS &ps = qdprint::oPrintSS();
    ps.DoPrintSetupDialog();
    Druckername = ps.getAktPrinterName();
    const bool quer = !ps.getAktPrinterHochQuer();
    Hochquer = !quer;
    ps.setAktPrinterHochQuer(Hochquer);
    if (dbLabel) {
        dbLabel->setdruckorient(quer);
        PrinterSettingsInLabel(dbLabel);
    }
    AnzKopien = ps.getAktPrinterKopien();
    spur(QStringLiteral("TLabelFkt.GetDruckerSetup out"));
}

void TLabelFkt::KorrekturLabel()
{
    if (korrigiert && oSetups && oSetups->VX7Erlaubt())
        return;
    spur(QStringLiteral("TLabelFkt.KorrekturLabel in"));
    korrigiert = true;
    ToSetupLabels *lb = oSetups ? oSetups->getLabels() : nullptr;
    // Only 0 and 0 is nothing to move: a negative old offset (to the left or up) moves too.
    if (!lb || (lb->VersatzH_alt == 0 && lb->VersatzV_alt == 0)) {
        spur(QStringLiteral("TLabelFkt.KorrekturLabel out"));
        return;
    }
    // A label holds a signed byte; larger old offsets take the nearest value it can hold.
    const auto byte = [](int32_t v) { return int8_t(std::clamp(v, -128, 127)); };
    const int8_t h = byte(lb->VersatzH_alt), v = byte(lb->VersatzV_alt);
    bool alle = true;
    {
        TdbProject t(eProjectLabel, 0, eTreiberSQLite);
        if (t.Erste(1, eDBLimitAll)) {
            do {
                t.SetVersatzH(h);
                t.SetVersatzV(v);
                alle = t.Change(eDBChangeStd, QStringLiteral("KorrekturLabel")) && alle;
            } while (t.Naechste(false, true));
        }
    }
    // Old offsets that did not reach every label stay for the next start.
    if (alle) {
        lb->VersatzH_alt = 0;
        lb->VersatzV_alt = 0;
        SchreibeSetups();
    }
    if (oProjecte && oProjecte->hatAktLabel()) {
        TdbProject *akt = oProjecte->getAktLabel();
        akt->FindeGruppeName(akt->Gruppe(), akt->Name(), akt->lfdNummer());
    }
    spur(QStringLiteral("TLabelFkt.KorrekturLabel out"));
}
