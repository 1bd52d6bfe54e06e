#include "import/LogEinlesenFkt.h"
#include "base/ssMeldung.h"

#include "base/DateiOhneLink.h"
#include "base/FileSS.h"
#include "base/oDates.h"
#include "import/ImportIntern.h"
#include "import/NormiereSpalten.h"
#include "import/dbImport.h"
#include "import/dbImporteinstellung.h"
#include "label/formats/LabelFkt.h"
#include "projects/EigeneDatenNr.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbBase_SqLite.h"
#include "data/oSetups.h"
#include "data/DatenUebernahme.h"
#include "data/dbMeldung.h"
#include "data/sqlitedb.h"
#include "qso/dbQSO.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

// The role a caption of an own data file names, as a German or English user writes it:
// 'R' call, 'D' date, 'M' mode, 'F' frequency, 'B' band; 0 for none. The caption as a whole
// ("Betr.art", "Call-Sign") counts first, then its words ("Frequenz (MHz)", "QSO-Datum").
char eigeneDatenRolle(const QString &caption)
{
    struct Name
    {
        const char *name;
        char rolle;
    };
    static const Name ganz[] = {{"call", 'R'},     {"callsign", 'R'},    {"rufzeichen", 'R'},
                                {"rufz", 'R'},     {"qslcall", 'R'},     {"datum", 'D'},
                                {"date", 'D'},     {"qsodate", 'D'},     {"qsodatum", 'D'},
                                {"mode", 'M'},     {"modus", 'M'},       {"betriebsart", 'M'},
                                {"betrart", 'M'},  {"art", 'M'},         {"band", 'B'},
                                {"freq", 'F'},     {"frequenz", 'F'},    {"frequency", 'F'},
                                {"qrg", 'F'},      {"qrg1", 'F'},        {"mhz", 'F'},
                                {"khz", 'F'}};
    // a band given in MHz is still the band: the band's word wins over a unit
    static const Name woerter[] = {{"band", 'B'},      {"rufzeichen", 'R'},  {"call", 'R'},
                                   {"callsign", 'R'},  {"datum", 'D'},       {"date", 'D'},
                                   {"betriebsart", 'M'}, {"mode", 'M'},      {"frequenz", 'F'},
                                   {"frequency", 'F'}, {"freq", 'F'},        {"qrg", 'F'},
                                   {"mhz", 'F'},       {"khz", 'F'}};
    const QString klein = caption.toLower();
    QString kompakt;
    QStringList teile;
    QString wort;
    for (const QChar c : klein) {
        if (c.isLetterOrNumber()) {
            kompakt += c;
            wort += c;
        } else if (!wort.isEmpty()) {
            teile << wort;
            wort.clear();
        }
    }
    if (!wort.isEmpty())
        teile << wort;
    for (const Name &n : ganz)
        if (kompakt == QLatin1String(n.name))
            return n.rolle;
    for (const Name &n : woerter)
        if (teile.contains(QLatin1String(n.name)))
            return n.rolle;
    return 0;
}

// The captions of an own data file's fields, in field order.
QStringList eigeneDatenCaptions(TdbProject &datei)
{
    QStringList r;
    while (r.size() < qdqso::kEigeneStringsMax) {
        const QString c = datei.GlobCNr2Feldname(int(r.size()) + 1, false, 0, false, false).trimmed();
        if (c.isEmpty())
            break;
        r << c;
    }
    return r;
}

// The call, mode, frequency and band fields of an own data file, by their captions; a role
// already set stays.
void eigeneDatenRollen(TdbProject &datei, TLLogbuch &LL)
{
    const QStringList captions = eigeneDatenCaptions(datei);
    int32_t ruf = 0, mode = 0, freq = 0, band = 0;
    for (int i = 0; i < captions.size(); ++i) {
        int32_t *rolle = nullptr;
        switch (eigeneDatenRolle(captions[i])) {
        case 'R':
            rolle = &ruf;
            break;
        case 'M':
            rolle = &mode;
            break;
        case 'F':
            rolle = &freq;
            break;
        case 'B':
            rolle = &band;
            break;
        default:
            break;
        }
        if (rolle && *rolle == 0)
            *rolle = i + 1;
    }
    // TLLogbuch is packed: its fields by value
    auto nimm = [](int32_t rolle, int32_t gefunden) { return rolle == 0 ? gefunden : rolle; };
    LL.RufZNr = nimm(LL.RufZNr, ruf);
    LL.ModeNr = nimm(LL.ModeNr, mode);
    LL.FreqNr = nimm(LL.FreqNr, freq);
    LL.BandNr = nimm(LL.BandNr, band);
}

// The date field of an own data file: of the fields whose typed values are all dates, in any
// form a log writes, the first one captioned as a date, else the first one; 0 when no field is.
int32_t eigeneDatenDatumsfeld(TdbProject &datei)
{
    std::array<int, qdqso::kEigeneStringsMax + 1> daten{};
    std::array<bool, qdqso::kEigeneStringsMax + 1> anderes{};
    TdbQSO q(&datei, eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
    for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(false, true))
        for (int i = 1; i <= qdqso::kEigeneStringsMax; ++i) {
            if (anderes[size_t(i)])
                continue;
            const QString w = q.LbGet(uint8_t(i)).trimmed();
            if (w.isEmpty())
                continue;
            if (oDates().DatumAusLog(w) == qddates::BadDate)
                anderes[size_t(i)] = true;
            else
                ++daten[size_t(i)];
        }
    const QStringList captions = eigeneDatenCaptions(datei);
    const auto datumsfeld = [&](int i) { return daten[size_t(i)] > 0 && !anderes[size_t(i)]; };
    for (int i = 1; i <= int(captions.size()); ++i)
        if (datumsfeld(i) && eigeneDatenRolle(captions[i - 1]) == 'D')
            return i;
    for (int i = 1; i <= qdqso::kEigeneStringsMax; ++i)
        if (datumsfeld(i))
            return i;
    return 0;
}

constexpr uint8_t kTypDBF = 1;
constexpr uint8_t kTypText = 2;
constexpr uint8_t kTypFest = 3;
constexpr uint8_t kTypOvadex = 5;
constexpr uint8_t kTypEigeneDaten = 6;
constexpr uint8_t kTypADIF = 7;
constexpr uint8_t kTypFamilie = 9;
constexpr uint8_t kTypCabrillo = 14;
constexpr uint8_t kTypSTF = 15;
constexpr uint8_t kTypEDI = 16;
constexpr int kDBFKopfEnde = 32;

bool istTextTyp(uint8_t t)
{
    return t == kTypText || t == kTypFest || t == kTypADIF || t == kTypCabrillo || t == kTypSTF ||
           t == kTypEDI;
}

bool istKopierTyp(uint8_t t)
{
    return t == kTypDBF || istTextTyp(t);
}

// The names of the tables on con that begin with vorsilbe and an underscore; none where the
// connection fails.
QStringList tabellenMitVorsilbe(qdsql::Connection *con, const QString &vorsilbe)
{
    QStringList namen;
    try {
        qdsql::Query q(con);
        q.setSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND "
                                "name LIKE ? ESCAPE '\\';"));
        q.setParam(1, qdsql::Value::fromText(vorsilbe + QStringLiteral("\\_%")));
        q.open();
        for (int i = 0; i < q.rowCount(); ++i) {
            q.setPosition(i);
            namen << QString::fromUtf8(q.value(0).bytes);
        }
    } catch (const qdsql::DbError &) {
    }
    return namen;
}

// ---- the journal of a logbook change: written before the label row names the new log
// table, gone once the print list is emptied; a change stopped in between is finished from
// it at the next start.

bool schreibeJournal(const QJsonObject &j, QString &grund)
{
    return qddata::schreibeDateiSicher(TLogEinlesenFkt::JournalDatei(),
                                       QJsonDocument(j).toJson(QJsonDocument::Compact), &grund);
}

void entferneJournal()
{
    qddata::entferneDateiSicher(TLogEinlesenFkt::JournalDatei());
}

// The connection of the print lists, asked without opening one (which would check, and could
// drop, a table other labels share); none when it cannot be opened.
qdsql::Connection *drucklistenVerbindung()
{
    const QString ordner = oSetups ? oSetups->getDirs()->DirTemp : QString();
    if (!ordner.isEmpty())
        QDir().mkpath(ordner);
    qdsql::Connection *con = nullptr;
    sqliteDriverListe().InitConnection(eTreiberTabUserTemp, ordner + ToDatQSO::DrucklistenName(0),
                                       con);
    return con && con->isOpen() ? con : nullptr;
}

using Benannt = std::optional<QHash<uint32_t, int>>;

// How many stored label rows name each print list number; a held print list counts once more.
// None when the label rows could not all be read whole: a print list that looks unnamed may be
// named by the row not read, so nothing may be dropped or handed out on such an answer.
Benannt benannteDrucklisten()
{
    QHash<uint32_t, int> r;
    QSet<uint32_t> logs, gehalten;
    ToDatQSO::GehalteneTabellen(logs, gehalten);
    for (const uint32_t n : gehalten)
        ++r[n];
    // a read that fails ends the walk early: what the table layer tells, or a count that
    // differs, marks the answer as incomplete
    qddata::DbMeldungenHalten meldungen;
    TdbProject p(eProjectLabel, 0, eTreiberSQLite);
    TLLogbuch LL;
    int gelesen = 0;
    bool heil = true;
    for (bool ok = p.Erste(1, eDBLimitAll); ok; ok = p.Naechste(true, true)) {
        // a record shorter than its stored size holds no sound table numbers
        if (p.getDB() && p.getDB()->SqLiteTreiber && p.getDB()->SqLiteTreiber->BlobError != 0)
            heil = false;
        p.getLL_(LL);
        ++r[LL.QSOTabelle];
        ++gelesen;
    }
    const bool ganz = heil && p.getDB() && gelesen == p.UsedRecs() && meldungen.erste().isEmpty();
    meldungen.weitergeben();
    if (!ganz)
        return std::nullopt;
    return r;
}

// Why a run that needs a new print list stopped: no number is sure to be free.
QString labelsUnvollstaendig()
{
    return QStringLiteral("Das Logbuch konnte nicht eingelesen werden: Die gespeicherten Labels "
                          "konnten nicht vollständig gelesen werden.");
}

// A number for a new print list, above every print list a label names or the folder holds;
// 0 when the labels could not all be read.
uint32_t neueDruckliste(const Benannt &benannt)
{
    if (!benannt)
        return 0;
    uint32_t hoechste = 0;
    for (auto it = benannt->begin(); it != benannt->end(); ++it)
        hoechste = std::max(hoechste, it.key());
    if (qdsql::Connection *con = drucklistenVerbindung()) {
        for (const QString &name : tabellenMitVorsilbe(con, QStringLiteral("VEMPQSO"))) {
            bool ok = false;
            const uint32_t n = name.mid(8).toUInt(&ok);
            if (ok)
                hoechste = std::max(hoechste, n);
        }
    }
    return hoechste + 1 == 0 ? 1 : hoechste + 1;
}

// Drops the print list of the number (not the shared one of older data) in one commit; false
// when it is still there, and fehler (when empty) tells why.
bool loescheDruckliste(uint32_t nummer, QString *fehler = nullptr)
{
    qdsql::Connection *con = nummer != 0 ? drucklistenVerbindung() : nullptr;
    if (!con)
        return nummer == 0;
    try {
        qdsql::Transaction t(con);
        // the name is made of a number
        con->exec(
            QStringLiteral("DROP TABLE IF EXISTS \"%1\";").arg(ToDatQSO::DrucklistenName(nummer)));
        t.commit();
    } catch (const qdsql::DbError &e) {
        if (fehler && fehler->isEmpty())
            *fehler = e.text();
        return false;
    }
    return true;
}

// Empties the label's print list in one commit: it is dropped and built again with the label's
// columns, and a print list the label named before (alte, not 0) is dropped with it.
bool leereDruckliste(TdbProject *label, uint32_t alte = 0, QString *fehler = nullptr)
{
    qdsql::Connection *con = drucklistenVerbindung();
    if (!con)
        return false;
    const auto merke = [fehler](const qdsql::DbError &e) {
        if (fehler && fehler->isEmpty())
            *fehler = e.text();
    };
    try {
        con->beginBatch();
    } catch (const qdsql::DbError &e) {
        merke(e);
        con->endBatch(false);
        return false;
    }
    TLLogbuch LL;
    label->getLL_(LL);
    bool ok = true;
    try {
        // Dropped here rather than by the table object, whose opening checks a stored print
        // list's columns in a commit of its own. The shared print list of older data (0) is
        // emptied by the table object.
        // a held old print list stays for the change that may put it back
        QSet<uint32_t> logs, gehalten;
        ToDatQSO::GehalteneTabellen(logs, gehalten);
        if (gehalten.contains(alte))
            alte = 0;
        for (const uint32_t n : {alte, LL.QSOTabelle})
            if (n != 0)
                con->exec(QStringLiteral("DROP TABLE IF EXISTS \"%1\";")
                              .arg(ToDatQSO::DrucklistenName(n)));
    } catch (const qdsql::DbError &e) {
        merke(e);
        ok = false;
    }
    if (ok) {
        // opened inside the batch, it is built with the label's columns in the one commit; the
        // stored label row already counts no QSO there
        TdbQSO liste(label, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        TdbTreiber *t = liste.getDB();
        ok = t && t->SqLiteTreiber && t->SqLiteTreiber->getConnection() == con &&
             (LL.QSOTabelle != 0 || liste.TdbBase::LeereTabelle(true));
        liste.Clear();
    }
    try {
        con->endBatch(ok);
    } catch (const qdsql::DbError &e) {
        merke(e);
        return false;
    }
    return ok;
}

// What failed and why, in plain words, from the table layer's messages held back during a run;
// empty when it told nothing.
QString datenbankFehler(const qddata::DbMeldungenHalten &m)
{
    if (m.erste().isEmpty())
        return QString();
    const QString grund = m.grund();
    return QStringLiteral("Das Logbuch konnte nicht eingelesen werden: %1.")
        .arg(grund.isEmpty() ? QStringLiteral("Die Datenbank hat einen Fehler gemeldet") : grund);
}

} // namespace

uint32_t qdimport::NeueDrucklisteNr()
{
    return neueDruckliste(benannteDrucklisten());
}

qdbase::Seam<void(int32_t)> &qdimport::NachWechselSchritt()
{
    static qdbase::Seam<void(int32_t)> seam([](int32_t) {});
    return seam;
}

QString TLogEinlesenFkt::JournalDatei()
{
    const QString ordner = oSetups ? oSetups->getDirs()->DirDaten : QString();
    return (ordner.isEmpty() ? QDir::currentPath() + QLatin1Char('/') : ordner) +
           QStringLiteral("logbuchwechsel.journal");
}

bool TLogEinlesenFkt::Nachholen(QString *fehler)
{
    QFile f(JournalDatei());
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        if (fehler)
            *fehler = QStringLiteral("Der letzte Logbuchwechsel kann nicht abgeschlossen "
                                     "werden: seine Vormerkung im Datenordner ist nicht "
                                     "lesbar.");
        return false;
    }
    const QJsonObject j = QJsonDocument::fromJson(f.readAll()).object();
    f.close();
    // a kind of row that does not exist makes the journal as useless as a damaged one
    const QJsonValue typ = j.value(QLatin1String("typ"));
    const bool typGilt = typ.isDouble() && typ.toDouble() == double(typ.toInt(-1)) &&
                         typ.toInt() >= 0 && typ.toInt() <= eProjectProjectTemp;
    if (!typGilt) {
        entferneJournal();
        return true;
    }
    TdbProject label(enumProject(typ.toInt()), 0, eTreiberSQLite);
    const int32_t nr = j.value(QLatin1String("label")).toInt();
    // a label is found by group and name (its rows share them), other rows by their number
    const bool gefunden =
        !j.isEmpty() && ((label.FindeNr(nr) && label.autore() == nr) ||
                         label.FindeGruppeName(j.value(QLatin1String("gruppe")).toString(),
                                               j.value(QLatin1String("name")).toString(), 0));
    TLLogbuch LL{};
    if (gefunden)
        label.getLL_(LL);
    // only a label whose stored row names the new log table got it; otherwise it kept its
    // old log and its print list belongs to that
    const bool gewechselt =
        gefunden && LL.LBTabelle == uint32_t(j.value(QLatin1String("logbuch")).toInteger()) &&
        LL.QSOTabelle == uint32_t(j.value(QLatin1String("druckliste")).toInteger());
    // what the table layer tells goes into the one message
    qddata::DbMeldungenHalten meldungen;
    QString fehlerText;
    bool ok = true;
    if (gewechselt && j.contains(QLatin1String("alteDruckliste"))) {
        // the label took a new, empty print list with the new log: the print list of the
        // old log goes (unless a label names it), and the old log table with it; the label's
        // own print list may hold QSOs chosen since
        const uint32_t alte = uint32_t(j.value(QLatin1String("alteDruckliste")).toInteger());
        if (alte != LL.QSOTabelle) {
            // a label not read whole may name it: it stays, and the journal with it
            const Benannt benannt = benannteDrucklisten();
            if (!benannt)
                ok = false;
            else if (!benannt->contains(alte))
                ok = loescheDruckliste(alte, &fehlerText);
        }
        if (ok)
            qdimport::LoescheLogTabelle(
                &label, uint32_t(j.value(QLatin1String("altesLogbuch")).toInteger()));
    } else if (gewechselt) {
        // a journal of an older version: the label kept its print list, which is emptied
        ok = leereDruckliste(&label, 0, &fehlerText);
    } else if (const uint32_t neue = uint32_t(j.value(QLatin1String("druckliste")).toInteger());
               neue != 0 && neue != LL.QSOTabelle) {
        // the label kept its old log and list: a list filled for the change no label names goes
        const Benannt benannt = benannteDrucklisten();
        if (!benannt)
            ok = false;
        else if (!benannt->contains(neue))
            ok = loescheDruckliste(neue, &fehlerText);
    }
    if (!ok) {
        QString grund = qdsql::erklaerungIn(fehlerText);
        if (grund.isEmpty())
            grund = meldungen.grund();
        meldungen.verwerfen();
        if (fehler)
            *fehler = QStringLiteral("Die bisherige Druckliste des Labels \"%1\" konnte nach "
                                     "dem Einlesen des Logbuchs nicht gelöscht werden%2; es wird "
                                     "beim nächsten Start erneut versucht.")
                          .arg(label.Name(), qdbase::grundInKlammern(grund));
        return false;
    }
    entferneJournal();
    return true;
}

void TLogEinlesenFkt::LogStapel::beginne()
{
    ende(false);
    // the log tables' connection, asked without opening the label's log (which would store
    // the label row)
    const auto *dirs = oSetups ? oSetups->getDirs() : nullptr;
    sqliteDriverListe().InitConnection(
        eTreiberTabUserLogbuch, (dirs ? dirs->DirDaten : QString()) + ToDatQSO::LogTabellenName(1),
        con_);
    if (!con_ || !con_->isOpen()) {
        con_ = nullptr;
        return;
    }
    try {
        con_->beginBatch();
    } catch (const qdsql::DbError &) {
        // counted all the same; the end gives it back
    }
}

bool TLogEinlesenFkt::LogStapel::ende(bool speichern)
{
    qdsql::Connection *con = std::exchange(con_, nullptr);
    if (!con)
        return true;
    fehler_.clear();
    try {
        con->endBatch(speichern);
    } catch (const qdsql::DbError &e) {
        fehler_ = e.text();
        return false;
    }
    return speichern;
}

TLogEinlesenFkt::TLogEinlesenFkt(bool vonMaskedit, int32_t OpenMode_, TdbProject *dbProjectFest_,
                                 PFortschrittEinlesenLB OnFortschritt_, bool hintergrund_)
    : VonMaskedit(vonMaskedit), OpenMode(OpenMode_), dbProjectFest(dbProjectFest_),
      OnFortschritt(std::move(OnFortschritt_)), hintergrund(hintergrund_)
{
}

TLogEinlesenFkt::~TLogEinlesenFkt()
{
    SchliesseDateien();
}

bool TLogEinlesenFkt::Fortschritt(enumEinlesenLBFortschritt mode, int32_t aktuell, int32_t gesamt,
                                  const QString &s)
{
    bool abbruch = false;
    if (OnFortschritt)
        OnFortschritt(mode, aktuell, gesamt, s, abbruch);
    else if (importDienste().StatusZeile)
        importDienste().StatusZeile(mode, aktuell, gesamt, s, abbruch);
    return abbruch;
}

QString TLogEinlesenFkt::importDatei() const
{
    return einlAssi.ImportDatei;
}

bool TLogEinlesenFkt::Execute()
{
    if (!dbProjectFest)
        return false;
    // a logbook change stopped before is finished first
    if (QString offen; !Nachholen(&offen))
        hinweise << offen;
    TLLogbuch alt;
    dbProjectFest->getLL_(alt);
    alterDateiName = alt.ImportDatei.bytes();
    altesLogProgramm = alt.Logbuchprogramm.bytes();
    alterDateiTyp = alt.DateiTyp;
    if (!WaehleQuelle())
        return false;
    bool r = false;
    // A copying read is one batch on the label row: its new settings, its count and the new
    // generation of its log table are stored together at the end, or not at all.
    bool kopie = false;
    auto ende = [this] {
        Fortschritt(eEinlesenLBFEnd, 0, 0, QString());
        SchliesseDateien();
    };
    if (updateDatei && (alterDateiTyp == kTypOvadex || alterDateiTyp == kTypEigeneDaten ||
                        alterDateiTyp == kTypFamilie)) {
        // Such a logbook is read where it lies, each time it is used: there is no copy to renew.
        fehlerText = QStringLiteral("Dieses Logbuch wird bei jeder Verwendung direkt gelesen "
                                    "und muss nicht neu eingelesen werden.");
        MeldeEnde(false);
        ende();
        return false;
    }
    qddata::DbMeldungenHalten meldungen;
    bool quelleOffen = false;
    try {
        if (OeffneQuelle()) {
            quelleOffen = true;
            r = true;
            kopie = istKopierTyp(updateDatei ? alterDateiTyp : neuerDateiTyp);
            if (kopie)
                dbProjectFest->StartCache(false);
            if (KeinLogbuch)
                einlAssi.IstKeinLogbuch = true;
            if (!updateDatei) {
                SetzeLogEinstellung();
                dbProjectFest->Change(eDBChangeStd, QStringLiteral("LogEinlesenFkt.Execute1"));
                if (einlAssi.ImportFilterName.isEmpty() && dbProjectFest->DateiTyp() == kTypDBF &&
                    !einlAssi.IstKeinLogbuch)
                    r = FeldZuordnungDBF();
            }
            if (r && kopie)
                logStapel.beginne();
            if (r) {
                if (LeseLogbuch())
                    dbProjectFest->Change(eDBChangeStd, QStringLiteral("LogEinlesenFkt.Execute2"));
                else
                    r = false;
            }
            // a logbook that is not copied takes a new, empty print list as well when the
            // row is held back (the stored one stays with the stored row); an own data label
            // gets a print list of its own
            if (r && !kopie && !updateDatei) {
                if (dbProjectFest->haeltAenderungenZurueck()) {
                    r = NeueDrucklisteImPuffer();
                } else if (neuerDateiTyp == kTypEigeneDaten && !EigeneDruckliste(alt)) {
                    // the label keeps its log and print list
                    r = false;
                    dbProjectFest->setLL(alt);
                    dbProjectFest->Change(eDBChangeStd, QStringLiteral("LogEinlesenFkt.Zurueck"));
                }
                // a print list that could not be chosen is said once
                if (!r && !fehlerText.isEmpty())
                    MeldeEnde(false);
            }
            if (kopie) {
                r = r && Uebernehme(alt);
                if (!r) {
                    Verwerfe(alt);
                    if (fehlerText.isEmpty())
                        fehlerText = datenbankFehler(meldungen);
                    meldungen.verwerfen();
                }
                meldungen.weitergeben();
                MeldeEnde(r);
            }
        } else if (!fehlerText.isEmpty()) {
            // refused before it was read (too large, all holes)
            meldungen.weitergeben();
            MeldeEnde(false);
        } else if (const uint8_t typ = updateDatei ? alterDateiTyp : neuerDateiTyp;
                   istKopierTyp(typ) && !importDatei().isEmpty()) {
            // the bound file has gone, something that is no file took its place, or it cannot
            // be opened as its kind: said once, with its name
            // judged as the readers judge it: an entry of /proc, /sys or /dev is no file
            const qdbase::Lesen art = [&] {
                qdbase::Deskriptor fd;
                return qdbase::oeffneNurDatei(importDatei(), fd);
            }();
            fehlerText =
                (art == qdbase::Lesen::Fehlt ? QStringLiteral("Die Logbuchdatei „%1“ wurde "
                                                              "nicht gefunden.")
                 : art == qdbase::Lesen::KeineDatei
                     ? QStringLiteral("Die Logbuchdatei „%1“ ist keine Datei, die eingelesen "
                                      "werden kann.")
                 : art == qdbase::Lesen::Ok && QFileInfo(importDatei()).size() == 0
                     ? QStringLiteral("In der Logbuchdatei „%1“ wurde kein QSO gefunden.")
                     : QStringLiteral("Die Logbuchdatei „%1“ ist beschädigt oder kann "
                                      "nicht gelesen werden."))
                    .arg(QDir::toNativeSeparators(importDatei()));
            meldungen.weitergeben();
            MeldeEnde(false);
        }
    } catch (...) {
        // a fault of a reader or a table: the label keeps its log; before the source was open
        // nothing was touched
        if (kopie)
            Verwerfe(alt);
        if (kopie || !quelleOffen) {
            if (fehlerText.isEmpty())
                fehlerText = datenbankFehler(meldungen);
            meldungen.verwerfen();
            meldungen.weitergeben();
            MeldeEnde(false);
        }
        ende();
        throw;
    }
    meldungen.weitergeben();
    ende();
    return r;
}

// Stores the label row with its new log table in one commit; the old table is dropped after.
// A first import gives the label an empty print list in that commit: a print list holding
// QSOs of the old log stays as it is while the label row takes a new one, so the label never
// names the new log beside the old log's print list. The old print list is dropped after the
// commit, and a journal written before the commit drops it at the next start when the run
// stops in between.
bool TLogEinlesenFkt::Uebernehme(const TLLogbuch &alt)
{
    auto &schritt = qdimport::NachWechselSchritt();
    schritt(0);
    // the new log table is stored before the label row names it
    if (!logStapel.ende(true)) {
        // the commit tells why; the table layer did not
        if (!logStapel.fehler().isEmpty()) {
            const QString e = qdsql::erklaerungIn(logStapel.fehler());
            fehlerText = QStringLiteral("Das Logbuch konnte nicht eingelesen werden: %1.")
                             .arg(e.isEmpty() ? QStringLiteral("Die Datenbank hat einen Fehler "
                                                               "gemeldet")
                                              : e);
        }
        return false;
    }
    uint32_t alteListe = 0;
    bool mitJournal = false;
    const auto journalSchreiben = [&](const TLLogbuch &LL) {
        const QJsonObject journal{{QStringLiteral("typ"), int(dbProjectFest->GetTyp())},
                                  {QStringLiteral("label"), int(dbProjectFest->autore())},
                                  {QStringLiteral("gruppe"), dbProjectFest->Gruppe()},
                                  {QStringLiteral("name"), dbProjectFest->Name()},
                                  {QStringLiteral("logbuch"), qint64(LL.LBTabelle)},
                                  {QStringLiteral("druckliste"), qint64(LL.QSOTabelle)},
                                  {QStringLiteral("alteDruckliste"), qint64(alteListe)},
                                  {QStringLiteral("altesLogbuch"), qint64(alt.LBTabelle)}};
        if (QString grund; !schreibeJournal(journal, grund)) {
            // the cause in plain words: the journal is the program's own business
            fehlerText =
                QStringLiteral("Das Logbuch konnte nicht eingelesen werden: %1.").arg(grund);
            return false;
        }
        mitJournal = true;
        schritt(1);
        return true;
    };
    // A row held back (an editor's change the user has not saved) stores nothing: the label
    // keeps its stored log, its print list and the tables they name until the save.
    const bool zurueckgehalten = dbProjectFest->haeltAenderungenZurueck();
    if (!updateDatei && zurueckgehalten) {
        dbProjectFest->setQSOAnzahl(0);
        if (!NeueDrucklisteImPuffer())
            return false;
    } else if (!updateDatei) {
        dbProjectFest->setQSOAnzahl(0);
        if (!WaehleDruckliste())
            return false;
        TLLogbuch LL;
        dbProjectFest->getLL_(LL);
        const auto *dirs = oSetups ? oSetups->getDirs() : nullptr;
        if (LL.QSOTabelle == alt.QSOTabelle && LL.QSOTabelle != 0 &&
            sqliteDriverListe().TabelleHatZeilen(eTreiberTabUserTemp,
                                                 (dirs ? dirs->DirTemp : QString()) +
                                                     ToDatQSO::DrucklistenName(0),
                                                 ToDatQSO::DrucklistenName(LL.QSOTabelle))) {
            alteListe = LL.QSOTabelle;
            LL.QSOTabelle = neueDruckliste(benannteDrucklisten());
            if (LL.QSOTabelle == 0) {
                fehlerText = labelsUnvollstaendig();
                return false;
            }
            dbProjectFest->setLL(LL);
            if (!journalSchreiben(LL))
                return false;
        }
    } else if (!zurueckgehalten) {
        // a re-read that changed the columns put the print list into a list of its own: the
        // stored row names the old one until the commit, which a journal finishes
        TLLogbuch LL;
        dbProjectFest->getLL_(LL);
        if (LL.QSOTabelle != alt.QSOTabelle) {
            alteListe = alt.QSOTabelle;
            if (!journalSchreiben(LL))
                return false;
        }
    }
    if (!dbProjectFest->Change(eDBChangeStd, QStringLiteral("LogEinlesenFkt.Uebernehme")) ||
        !dbProjectFest->EndCache(true)) {
        // the journal goes unless the stored row names the new log table after all
        if (mitJournal)
            Nachholen();
        return false;
    }
    schritt(2);
    // The label is complete now; what follows tidies up. A failure there leaves tables no
    // label names, which a later run drops, and is told in one note.
    qddata::DbMeldungenHalten nachher;
    QString fehler;
    bool aufgeraeumt = true;
    TLLogbuch LL;
    dbProjectFest->getLL_(LL);
    // an old log that stays is noted, so the next start drops it even with no label left
    bool vorgemerkt = true;
    if (LL.LBTabelle != alt.LBTabelle && !zurueckgehalten &&
        !qdimport::LoescheLogTabelle(dbProjectFest, alt.LBTabelle, &fehler)) {
        aufgeraeumt = false;
        vorgemerkt = TLabelFkt::MerkeTabellenRest(alt.LBTabelle, 0);
    }
    schritt(3);
    if (!updateDatei) {
        // an empty print list that could not be built again is still empty: the table layer
        // builds it with the new columns when it is next opened
        const bool leer = leereDruckliste(dbProjectFest, alteListe, &fehler);
        schritt(4);
        if (alteListe != 0) {
            if (leer)
                entferneJournal();
            else
                aufgeraeumt = false;
        }
        schritt(5);
    } else if (mitJournal) {
        // the old layout's print list goes unless a label still names it
        schritt(4);
        const Benannt benannt =
            alteListe == 0 ? Benannt(QHash<uint32_t, int>()) : benannteDrucklisten();
        if (alteListe == 0 ||
            (benannt && (benannt->contains(alteListe) || loescheDruckliste(alteListe, &fehler))))
            entferneJournal();
        else
            aufgeraeumt = false;
        schritt(5);
    }
    if (!aufgeraeumt) {
        QString grund = qdsql::erklaerungIn(fehler);
        if (grund.isEmpty())
            grund = nachher.grund();
        const QString text =
            vorgemerkt ? QStringLiteral("Die nicht mehr benötigten Tabellen des bisherigen "
                                        "Logbuchs konnten nicht gelöscht werden; das wird "
                                        "später nachgeholt.")
                       : QStringLiteral("Die nicht mehr benötigten Tabellen des bisherigen "
                                        "Logbuchs konnten nicht gelöscht werden.");
        hinweise << (grund.isEmpty() ? text
                                     : vorgemerkt ? grund + QStringLiteral(
                                                                ": Die nicht mehr benötigten "
                                                                "Tabellen des bisherigen "
                                                                "Logbuchs werden später gelöscht.")
                                                  : grund + QStringLiteral(": ") + text);
    }
    nachher.verwerfen();
    return true;
}

// The label row as it was stored before the run; a log table built meanwhile is dropped.
void TLogEinlesenFkt::Verwerfe(const TLLogbuch &alt)
{
    logStapel.ende(false);
    TLLogbuch LL;
    dbProjectFest->getLL_(LL);
    if (dbProjectFest->istImCache())
        dbProjectFest->EndCache(false);
    dbProjectFest->setLL(alt);
    if (LL.LBTabelle != alt.LBTabelle)
        qdimport::LoescheLogTabelle(dbProjectFest, LL.LBTabelle);
    // a print list filled for the new columns goes; the stored row names the old one
    if (LL.QSOTabelle != alt.QSOTabelle && LL.QSOTabelle != 0) {
        const Benannt benannt = benannteDrucklisten();
        if (benannt && !benannt->contains(LL.QSOTabelle))
            loescheDruckliste(LL.QSOTabelle);
    }
}

void TLogEinlesenFkt::MeldeEnde(bool ok)
{
    auto &meldung = importDienste().Meldung;
    if (!meldung)
        return;
    scheiternGemeldet = !ok;
    if (!ok && !fehlerText.isEmpty()) {
        meldung(QStringLiteral("Logbuch nicht eingelesen"),
                fehlerText + QStringLiteral(" Das bisherige Logbuch des Labels ist unverändert "
                                            "erhalten."));
        return;
    }
    if (!ok) {
        meldung(QStringLiteral("Logbuch nicht eingelesen"),
                QStringLiteral("Das Logbuch konnte nicht eingelesen werden (abgebrochen, "
                               "Datenträger voll oder Schreibfehler). Das bisherige Logbuch des "
                               "Labels mit seinen Spalten und seiner Anzahl ist unverändert "
                               "erhalten."));
        return;
    }
    QStringList teile;
    const QString b = qdimport::BeschaedigtText(beschaedigteZeilen);
    if (!b.isEmpty())
        teile << b;
    teile << hinweise;
    if (!teile.isEmpty())
        meldung(QStringLiteral("Logbuch eingelesen"),
                (dbProjectFest->LogbuchAnzahl() == 1
                     ? QStringLiteral("1 QSO eingelesen. ")
                     : QStringLiteral("%1 QSOs eingelesen. ").arg(dbProjectFest->LogbuchAnzahl())) +
                    teile.join(QLatin1Char(' ')));
}

QString qdimport::logDateiHindernis(const QString &datei)
{
    const QFileInfo info(datei);
    if (!info.isFile())
        return QString();
    const QString name = QDir::toNativeSeparators(datei);
    constexpr int64_t mb = int64_t(1) << 20;
    if (info.size() > kGroessteLogdatei)
        return QStringLiteral("Die Logbuchdatei „%1“ ist mit %2 MB zu groß zum Einlesen; "
                              "eingelesen werden Logbuchdateien bis %3 MB.")
            .arg(name)
            .arg((info.size() + mb - 1) / mb)
            .arg(kGroessteLogdatei / mb);
    if (qdbase::istMeistLoecher(datei))
        return QStringLiteral("Die Logbuchdatei „%1“ ist beschädigt: von ihren %2 MB ist fast "
                              "nichts beschrieben.")
            .arg(name)
            .arg((info.size() + mb - 1) / mb);
    return QString();
}

bool TLogEinlesenFkt::WaehleQuelle()
{
    einlAssi = TAssiRec_{};
    int32_t mode = OpenMode;
    if (mode == kEinlesenFragen || mode == kEinlesenFragen1)
        mode = FrageLogbuchOeffnen();
    switch (mode) {
    case kEinlesenDatei:
        return WaehleDatei();
    case kEinlesenNeu:
        updateDatei = true;
        return true;
    case kEinlesenOrdner:
    case kEinlesenProgramm: {
        auto &wahl = importDienste().LogSucheWahl;
        QStringList liste;
        einlAssi.ImportFilterListe = &liste;
        const bool ok = wahl && wahl(einlAssi, mode, VonMaskedit);
        einlAssi.ImportFilterListe = nullptr;
        if (!ok || einlAssi.ImportDatei.isEmpty())
            return false;
        einlAssi.IstKeinLogbuch = false;
        return true;
    }
    case kEinlesenEigeneDaten: {
        auto &wahl = importDienste().EigeneDatenWahl;
        if (!wahl || !wahl(einlAssi, einlFeldnummern))
            return false;
        neuerDateiTyp = kTypEigeneDaten;
        return true;
    }
    default:
        return false;
    }
}

int32_t TLogEinlesenFkt::FrageLogbuchOeffnen()
{
    const QString alt = qvShortToString(alterDateiName);
    // offered again only when a reader would open it
    const bool waehlbar = !alt.isEmpty() && qdbase::istNurDatei(alt);
    TdbProject *label = oProjecte ? oProjecte->getAktLabel() : nullptr;
    auto &dlg = importDienste().OeffneLogbuchDialog;
    return dlg ? dlg(label ? label : dbProjectFest, waehlbar) : kEinlesenAbbruch;
}

bool TLogEinlesenFkt::WaehleDatei()
{
    auto &hole = importDienste().HoleDatei;
    const QString datei = hole ? hole() : QString();
    if (datei.isEmpty())
        return false;
    // a pipe, device or kernel entry would hold the search and the reader for good
    if (!qdbase::istNurDatei(datei)) {
        if (auto &meldung = importDienste().Meldung)
            meldung(QStringLiteral("Logbuch nicht eingelesen"),
                    QStringLiteral("„%1“ ist keine Datei, die eingelesen werden kann.")
                        .arg(QDir::toNativeSeparators(datei)));
        return false;
    }
    // nothing of a file too large or all holes is read, not even to tell its kind
    if (const QString h = qdimport::logDateiHindernis(datei); !h.isEmpty()) {
        if (auto &meldung = importDienste().Meldung)
            meldung(QStringLiteral("Logbuch nicht eingelesen"),
                    h + QStringLiteral(" Das bisherige Logbuch des Labels ist unverändert "
                                       "erhalten."));
        return false;
    }
    QStringList liste;
    einlAssi.ImportFilterListe = &liste;
    einlAssi.ImportDatei = datei;
    einlAssi.IstKeinLogbuch = false;
    if (auto &suche = importDienste().LogSucheDatei)
        suche(einlAssi, VonMaskedit);
    einlAssi.ImportFilterListe = nullptr;
    return true;
}

bool TLogEinlesenFkt::OeffneQuelle()
{
    // a file too large or all holes is refused before any reader or the wizard reads it
    const auto lesbar = [this] {
        fehlerText = qdimport::logDateiHindernis(importDatei());
        return fehlerText.isEmpty();
    };
    if (updateDatei) {
        einlAssi.ImportFilterName = qvShortToString(altesLogProgramm);
        einlAssi.ImportDatei = qvShortToString(alterDateiName);
        if ((alterDateiTyp == kTypDBF || istTextTyp(alterDateiTyp)) && !lesbar())
            return false;
        return OeffneAlteDatei();
    }
    DateiTypAusProgramm();
    if (neuerDateiTyp != kTypOvadex && neuerDateiTyp != kTypEigeneDaten &&
        neuerDateiTyp != kTypFamilie && !lesbar())
        return false;
    if (neuerDateiTyp == 0)
        ErkenneDateiTyp();
    switch (neuerDateiTyp) {
    case kTypDBF: {
        if (!OeffneDBF())
            return false;
        auto &kopf = importDienste().LeseDBFKopf;
        return kopf && kopf(*this);
    }
    case kTypText:
    case kTypFest:
    case kTypADIF:
    case kTypCabrillo:
    case kTypSTF:
    case kTypEDI:
        return OeffneTextDatei();
    case kTypOvadex:
    case kTypEigeneDaten:
    case kTypFamilie:
        return true;
    default:
        return false;
    }
}

bool TLogEinlesenFkt::OeffneDBF()
{
    ifile = std::make_unique<TFileSS>(importDatei(), eFileFile, false, true, 1);
    if (ifile->open() && ifile->GetBuf(&iDBFHeader, sizeof iDBFHeader) && ifile->seek(kDBFKopfEnde))
        return true;
    ifile.reset();
    iDBFHeader = DBFHeader{};
    return false;
}

bool TLogEinlesenFkt::OeffneAlteDatei()
{
    if (alterDateiTyp == kTypDBF)
        return OeffneDBF();
    if (istTextTyp(alterDateiTyp))
        return OeffneTextDatei();
    return alterDateiTyp == kTypOvadex || alterDateiTyp == kTypEigeneDaten;
}

void TLogEinlesenFkt::DateiTypAusProgramm()
{
    const QString n = einlAssi.ImportFilterName;
    if (n == QLatin1String("OVADEX"))
        neuerDateiTyp = kTypOvadex;
    else if (n == QLatin1String("OVADEX3") || n == QLatin1String("OVADEX4") ||
             n == QLatin1String("OVADEX5") || n == QLatin1String("OVADEX6"))
        neuerDateiTyp = kTypFamilie;
    else if (neuerDateiTyp == kTypEigeneDaten)
        return;
    else if (n == QLatin1String("ADIF"))
        neuerDateiTyp = kTypADIF;
    else if (n == QLatin1String("CABRILLO"))
        neuerDateiTyp = kTypCabrillo;
    else if (n == QLatin1String("STF"))
        neuerDateiTyp = kTypSTF;
    else if (n == QLatin1String("EDI"))
        neuerDateiTyp = kTypEDI;
}

void TLogEinlesenFkt::ErkenneDateiTyp()
{
    auto &istDBF = importDienste().IstDBF;
    if (istDBF && istDBF(importDatei())) {
        neuerDateiTyp = kTypDBF;
        return;
    }
    auto &assistent = importDienste().TextAssistent;
    if (!assistent)
        return;
    TdbImporteinstellung def(eImporteinstellung, eTreiberSQLite);
    def.Clear();
    if (!assistent(dbProjectFest, def, qvStringToShort(importDatei())))
        return;
    const TImporteinstellung d = def.getRecImporteinstellung();
    neuerDateiTyp = d.assiDateiTyp;
    Trennz = d.assiTrennz;
    TrennzZusammen = d.assiTrennzZusammen != 0;
    Textzeichen = d.assiTextzeichen;
    ErsteZeile = d.assiErsteZeile;
    std::memcpy(static_cast<void *>(einlDBBlock), d.assiDBBlock, sizeof einlDBBlock);
    qdimport::rollenAusDefinition(d, einlFeldnummern);
    KeinLogbuch = d.assiKeinLogbuch != 0;
}

// The user's file is only read: the text reader takes CR, LF and CR LF alike as line ends, so
// nothing needs rewriting on disk.
bool TLogEinlesenFkt::OeffneTextDatei()
{
    itext = std::make_unique<TFileSS>(importDatei(), eFileText, false, true);
    if (itext->open())
        return true;
    itext.reset();
    return false;
}

void TLogEinlesenFkt::SetzeLogEinstellung()
{
    TLLogbuch LL;
    std::memset(static_cast<void *>(&LL), 0, sizeof LL);
    {
        // the label's log table stays the one in use until a read replaces it; its print
        // list stays its own
        TLLogbuch bisher;
        dbProjectFest->getLL_(bisher);
        LL.LBTabelle = bisher.LBTabelle;
        LL.QSOTabelle = bisher.QSOTabelle;
        // an own data file is bound by its row number; a re-read keeps the binding
        if (neuerDateiTyp == kTypEigeneDaten)
            qdprojects::setEigeneDatenNr(
                LL, einlAssi.EigeneDatenNr != 0 ? einlAssi.EigeneDatenNr
                    : bisher.DateiTyp == kTypEigeneDaten &&
                            bisher.Logbuchprogramm.str() == einlAssi.ImportFilterName.left(20)
                        ? qdprojects::eigeneDatenNr(bisher)
                        : 0);
    }
    LL.DateiTyp = neuerDateiTyp;
    LL.ImportDatei.setStr(einlAssi.ImportDatei.left(255));
    LL.LBIndexe = 1;
    LL.QSOIndexe = 1;
    LL.Trennz = Trennz;
    LL.TrennzZusammen = TrennzZusammen ? 255 : 0;
    LL.ErsteZeile = ErsteZeile;
    LL.TextZeichen = Textzeichen;
    LL.Satzlaenge = iDBFHeader.SatzLaenge;
    std::memcpy(static_cast<void *>(LL.DBBlock), einlDBBlock, sizeof LL.DBBlock);
    LL.Logbuchprogramm.setStr(einlAssi.ImportFilterName.left(20));
#define QD_X(ll, assi, kopf) LL.ll = einlFeldnummern.ll;
    QD_IMPORT_ROLLEN(QD_X)
#undef QD_X
    LL.IstNichtLogbuch = einlAssi.IstKeinLogbuch ? 255 : 0;
    if (!einlAssi.ImportFilterName.isEmpty()) {
        TdbImport kopf(eImport, eTreiberSQLite);
        if (kopf.FindeName(einlAssi.ImportFilterName))
            qdimport::rollenAusKopf(kopf.GetRecHaupt(), LL);
    }
    NormiereSpalten(LL, true);
    dbProjectFest->setLL(LL);
}

// The mapping goes through a definition, and what the user assigned is written into the
// label's log settings.
bool TLogEinlesenFkt::FeldZuordnungDBF()
{
    TdbImporteinstellung def(eImporteinstellung, eTreiberSQLite);
    def.Clear();
    TLLogbuch LL;
    dbProjectFest->getLL_(LL);
    TImporteinstellung d = def.getRecImporteinstellung();
    d.assiDateiTyp = kTypDBF;
    std::memcpy(static_cast<void *>(d.assiDBBlock), LL.DBBlock, sizeof d.assiDBBlock);
    qdimport::rollenInDefinition(LL, d);
    def.setRecImporteinstellung(d);
    if (!oImportFkt || !oImportFkt->DBFeldZuordnung(2, dbProjectFest, def))
        return false;
    const TImporteinstellung e = def.getRecImporteinstellung();
    std::memcpy(static_cast<void *>(LL.DBBlock), e.assiDBBlock, sizeof LL.DBBlock);
    qdimport::rollenAusDefinition(e, LL);
    dbProjectFest->setLL(LL);
    return dbProjectFest->Change(eDBChangeStd, QStringLiteral("LogEinlesenFkt.Feldzuordnung"));
}

// A label on the shared print list of older data, or on one a copied label names too, gets
// a print list of its own in the label row (the others keep theirs); false when no number is
// found.
bool TLogEinlesenFkt::NeueDrucklisteImPuffer()
{
    TLLogbuch LL;
    dbProjectFest->getLL_(LL);
    LL.QSOTabelle = neueDruckliste(benannteDrucklisten());
    if (LL.QSOTabelle == 0) {
        fehlerText = labelsUnvollstaendig();
        return false;
    }
    dbProjectFest->setLL(LL);
    return true;
}

bool TLogEinlesenFkt::WaehleDruckliste()
{
    TLLogbuch LL;
    dbProjectFest->getLL_(LL);
    // a label not read whole may share the print list: then nothing is decided
    const Benannt benannt = benannteDrucklisten();
    if (!benannt) {
        fehlerText = labelsUnvollstaendig();
        return false;
    }
    if (LL.QSOTabelle != 0 && benannt->value(LL.QSOTabelle) <= 1)
        return true;
    LL.QSOTabelle = neueDruckliste(benannt);
    if (LL.QSOTabelle == 0)
        return false;
    dbProjectFest->setLL(LL);
    return true;
}

bool TLogEinlesenFkt::EigeneDruckliste(const TLLogbuch &alt)
{
    TLLogbuch LL;
    dbProjectFest->getLL_(LL);
    const uint32_t alte = LL.QSOTabelle;
    const bool andereQuelle = alt.DateiTyp != kTypEigeneDaten ||
                              qdprojects::eigeneDatenNr(alt) != qdprojects::eigeneDatenNr(LL);
    const auto *dirs = oSetups ? oSetups->getDirs() : nullptr;
    if (andereQuelle && alte != 0 &&
        sqliteDriverListe().TabelleHatZeilen(
            eTreiberTabUserTemp, (dirs ? dirs->DirTemp : QString()) + ToDatQSO::DrucklistenName(0),
            ToDatQSO::DrucklistenName(alte))) {
        LL.QSOTabelle = neueDruckliste(benannteDrucklisten());
        if (LL.QSOTabelle == 0) {
            fehlerText = labelsUnvollstaendig();
            return false;
        }
        dbProjectFest->setLL(LL);
    }
    if (!WaehleDruckliste() ||
        !dbProjectFest->Change(eDBChangeStd, QStringLiteral("LogEinlesenFkt.Druckliste")))
        return false;
    // the other source's list goes when no label names it any more
    dbProjectFest->getLL_(LL);
    if (LL.QSOTabelle != alte && alte != 0) {
        const Benannt benannt = benannteDrucklisten();
        if (benannt && !benannt->contains(alte))
            loescheDruckliste(alte);
    }
    return true;
}

bool TLogEinlesenFkt::LeseLogbuch()
{
    TImportDienste &d = importDienste();
    bool r = false;
    switch (dbProjectFest->DateiTyp()) {
    case kTypDBF:
        r = d.Einlesen_Logbuch_DBF && d.Einlesen_Logbuch_DBF(*this);
        break;
    case kTypText:
    case kTypFest:
        r = d.Einlesen_Logbuch_Text && d.Einlesen_Logbuch_Text(*this);
        break;
    case kTypOvadex:
    case kTypFamilie:
        if (!updateDatei) {
            dbProjectFest->setIndexe_und_Feldnummern();
            r = true;
        }
        break;
    case kTypEigeneDaten:
        if (!updateDatei) {
            TLLogbuch LL;
            dbProjectFest->getLL_(LL);
            // the keys of the file chosen, not of the current input file
            TdbProject e(eProjectEingabe, 0, eDBFlushNein, eTreiberSQLite);
            const int32_t nr = einlAssi.EigeneDatenNr;
            if (nr > 0 ? e.FindeNr(nr) && e.autore() == nr
                       : e.FindeName(einlAssi.ImportFilterName)) {
                TLLogbuch E;
                e.getLL_(E);
                LL.LBIndexe = E.LBIndexe;
                std::memcpy(LL._LBSchluessel, E._LBSchluessel, sizeof LL._LBSchluessel);
                LL.DatumNr = eigeneDatenDatumsfeld(e);
                eigeneDatenRollen(e, LL);
            }
            dbProjectFest->setLL(LL);
            r = true;
        }
        break;
    case kTypADIF:
        r = d.Einlesen_Logbuch_ADIF && d.Einlesen_Logbuch_ADIF(*this);
        break;
    case kTypCabrillo:
    case kTypSTF:
    case kTypEDI:
        r = d.Einlesen_Logbuch_STF &&
            d.Einlesen_Logbuch_STF(*this, dbProjectFest->DateiTyp() - kTypCabrillo);
        break;
    default:
        break;
    }
    if (r && istKopierTyp(dbProjectFest->DateiTyp()) && dbProjectFest->LogbuchAnzahl() <= 0) {
        // a log without a single QSO does not replace the label's log
        if (fehlerText.isEmpty())
            fehlerText = QStringLiteral("In der Logbuchdatei „%1“ wurde kein QSO gefunden.")
                             .arg(QDir::toNativeSeparators(importDatei()));
        r = false;
    }
    if (r && istKopierTyp(dbProjectFest->DateiTyp()))
        PruefeDaten();
    QCoreApplication::processEvents();
    return r;
}

void TLogEinlesenFkt::PruefeDaten()
{
    TLLogbuch LL;
    dbProjectFest->getLL_(LL);
    // Every column that holds dates, as the column form tells: the log's date column first.
    struct Spalte
    {
        int nr = 0;
        QString name; // empty for the log's date column
        int anzahl = 0;
        QStringList werte;
    };
    QList<Spalte> spalten;
    const int datum = qdprojects::datumsSpalte(LL);
    if (datum > 0)
        spalten.append({datum, QString(), 0, {}});
    for (int c = 1; c <= qdprojects::kDBBlockSpalten; ++c)
        if (c != datum && !LL.DBBlock[c - 1].s.str().isEmpty() &&
            qdprojects::spaltenForm(LL, c).datum)
            spalten.append({c, LL.DBBlock[c - 1].s.str(), 0, {}});
    if (spalten.isEmpty())
        return;
    // the field's whole name where the reader kept a longer one
    if (spalten.size() > (datum > 0 ? 1 : 0)) {
        const QStringList volle = qdimport::VolleNamen(dbProjectFest, LL.LBTabelle);
        for (Spalte &s : spalten)
            if (!s.name.isEmpty() && !volle.value(s.nr - 1).isEmpty())
                s.name = volle.value(s.nr - 1);
    }
    TdbQSO q(dbProjectFest, eLbLog, eDBFlushNein, eTreiberSQLite, true);
    for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true)) {
        for (Spalte &s : spalten) {
            bool istDatum = false;
            int32_t tag = 0;
            const QString w = q.Logbuch_GetQSOStr(s.nr, QString(), istDatum, tag).trimmed();
            if (w.isEmpty() || !istDatum || tag != qddates::BadDate)
                continue;
            ++s.anzahl;
            if (s.werte.size() < 20 && !s.werte.contains(w))
                s.werte << w;
        }
    }
    for (const Spalte &s : spalten) {
        if (s.anzahl == 0)
            continue;
        const QString gezeigt = QStringLiteral("„") + s.werte.join(QStringLiteral("“, „")) +
                                QStringLiteral("“") +
                                (s.anzahl > s.werte.size() ? QStringLiteral(" …") : QString());
        const QString feld =
            s.name.isEmpty() ? QString() : QStringLiteral(" im Feld %1").arg(s.name);
        hinweise << (s.anzahl == 1
                         ? QStringLiteral("1 Datum%1 konnte nicht gelesen werden und steht so im "
                                          "Logbuch, wie es geschrieben war; die Suche nach dem "
                                          "Datum findet es nicht: %2.")
                               .arg(feld, gezeigt)
                         : QStringLiteral("%1 Datumsangaben%2 konnten nicht gelesen werden und "
                                          "stehen so im Logbuch, wie sie geschrieben waren; die "
                                          "Suche nach dem Datum findet sie nicht: %3.")
                               .arg(QString::number(s.anzahl), feld, gezeigt));
    }
}

void TLogEinlesenFkt::SchliesseDateien()
{
    ifile.reset();
    itext.reset();
}

// ---------------------------------------------------------------- TEinlesenKlammer

namespace {

qdsql::Connection *logVerbindung(TdbQSO &log)
{
    TdbTreiber *t = log.getDB();
    return t && t->SqLiteTreiber ? t->SqLiteTreiber->getConnection() : nullptr;
}

// The numbers of the log tables the stored label rows name; none when the rows could not all
// be read, for then no table counts as unnamed (the next start tries again).
std::optional<QSet<uint32_t>> benannteLogTabellen()
{
    QSet<uint32_t> logs, listen;
    if (!ToDatQSO::BenannteTabellen(logs, listen))
        return std::nullopt;
    return logs;
}

// A number for a new log table, above every log table there is and every one a label names;
// tables that no label names (left by an interrupted run) are dropped.
uint32_t neueLogTabelle(TdbProject *label)
{
    // The log tables' connection, asked without opening the label's log: the label row holds
    // the new columns already, which the old table does not have.
    const auto *dirs = oSetups ? oSetups->getDirs() : nullptr;
    qdsql::Connection *con = nullptr;
    sqliteDriverListe().InitConnection(
        eTreiberTabUserLogbuch, (dirs ? dirs->DirDaten : QString()) + ToDatQSO::LogTabellenName(1),
        con);
    if (con && !con->isOpen())
        con = nullptr;
    TLLogbuch eigen;
    label->getLL_(eigen);
    uint32_t hoechste = eigen.LBTabelle;
    if (!con)
        return hoechste + 1;
    const std::optional<QSet<uint32_t>> benannt = benannteLogTabellen();
    // With several instances allowed ("vxmehrfach.dat") an unnamed table may be another
    // instance's logbook change that is not stored yet: nothing is dropped then.
    const bool aufraeumen =
        !QFileInfo::exists(QDir::current().filePath(QStringLiteral("vxmehrfach.dat")));
    // a number a label names is never handed out again, whether its table is made yet or not
    if (benannt)
        for (const uint32_t n : *benannt)
            hoechste = std::max(hoechste, n);
    QList<uint32_t> vorhanden;
    for (const QString &name : tabellenMitVorsilbe(con, QStringLiteral("VEMPLB"))) {
        bool ok = false;
        const uint32_t n = name.mid(7).toUInt(&ok);
        if (ok && n > 0 && name == ToDatQSO::LogTabellenName(n))
            vorhanden << n;
    }
    for (uint32_t n : vorhanden) {
        hoechste = std::max(hoechste, n);
        if (aufraeumen && benannt && n != eigen.LBTabelle && !benannt->contains(n)) {
            try {
                con->exec(QStringLiteral("DROP TABLE IF EXISTS \"%1\";")
                              .arg(ToDatQSO::LogTabellenName(n)));
            } catch (const qdsql::DbError &) {
            }
            ToDatQSO::LoescheVolleNamen(con, n);
        }
    }
    return hoechste + 1 == 0 ? 1 : hoechste + 1;
}

} // namespace

uint32_t qdimport::NeueLogTabelleNr()
{
    // a label not read whole may name any number
    const auto benannt = benannteLogTabellen();
    if (!benannt)
        return 0;
    uint32_t hoechste = 0;
    for (const uint32_t n : *benannt)
        hoechste = std::max(hoechste, n);
    const auto *dirs = oSetups ? oSetups->getDirs() : nullptr;
    qdsql::Connection *con = nullptr;
    sqliteDriverListe().InitConnection(
        eTreiberTabUserLogbuch, (dirs ? dirs->DirDaten : QString()) + ToDatQSO::LogTabellenName(1),
        con);
    if (con && con->isOpen())
        for (const QString &name : tabellenMitVorsilbe(con, QStringLiteral("VEMPLB"))) {
            bool ok = false;
            const uint32_t n = name.mid(7).toUInt(&ok);
            if (ok && name == ToDatQSO::LogTabellenName(n))
                hoechste = std::max(hoechste, n);
        }
    return hoechste + 1 == 0 ? 1 : hoechste + 1;
}

TEinlesenKlammer::TEinlesenKlammer(TdbProject *label) : label_(label)
{
    // the label row's writes wait for the end; an outer batch of the run keeps them longer
    labelCache_ = !label_->istImCache();
    if (labelCache_)
        label_->StartCache(false);
    TLLogbuch LL;
    label_->getLL_(LL);
    alteGeneration_ = LL.LBTabelle;
    LL.LBTabelle = neueLogTabelle(label_);
    label_->setLL(LL);
    log_ = std::make_unique<TdbQSO>(label, eLbLog, eDBFlushNein, eTreiberSQLite, true);
    // a table left by an interrupted run starts anew with the new columns
    log_->LeereTabelle(true);
    log_->StartCache(false);
    offen_ = true;
}

TEinlesenKlammer::~TEinlesenKlammer()
{
    Ende();
}

void TEinlesenKlammer::OhneIndexe()
{
    TdbTreiber *db = log_->getDB();
    if (!offen_ || ohneIndexe_ || !db)
        return;
    if (log_->Zaehle(QString(), QStringLiteral("*")) != 0)
        return;
    // the table keeps its primary key: no copy of the rows when the indexes come back
    ohneIndexe_ = db->trLoescheNebenIndexe();
}

bool TEinlesenKlammer::Speichere(const char *daten, int n, int32_t laenge, enumDBAddTyp art)
{
    TdbQSO &q = *log_;
    q.Clear();
    TLogbuchQd r = q.getRecVx3();
    std::memcpy(r.LB, daten, size_t(std::clamp(n, 0, qdqso::kLBGroesse)));
    r.LBLaenge = std::clamp(laenge, 0, qdqso::kLBGroesse);
    q.setRec(r);
    return q.Add(art, false);
}

bool TEinlesenKlammer::Ende()
{
    if (!offen_)
        return true;
    offen_ = false;
    const bool a = log_->EndCache(true);
    // the indexes are built once over the stored rows; without them the import has failed
    bool indexe = true;
    if (ohneIndexe_) {
        ohneIndexe_ = false;
        TdbTreiber *db = log_->getDB();
        indexe = db && db->trErstelleNebenIndexe();
    }
    if (!labelCache_)
        return a && indexe;
    labelCache_ = false;
    if (!a || !indexe) {
        // the label keeps its table
        TLLogbuch LL;
        label_->getLL_(LL);
        const uint32_t neu = LL.LBTabelle;
        label_->EndCache(false);
        LL.LBTabelle = alteGeneration_;
        label_->setLL(LL);
        qdimport::LoescheLogTabelle(label_, neu);
        return false;
    }
    const bool c = label_->Change(eDBChangeStd, QStringLiteral("LogEinlesenFkt.Ende"));
    const bool b = label_->EndCache(true);
    return b && c;
}

bool qdimport::SpeichereZeilen(TLogEinlesenFkt &run, TdbProject *label, int schritt, int versatz,
                               int32_t &gespeichert, const ZeilenQuelle &quelle)
{
    bool ok = true;
    TEinlesenKlammer klammer(label);
    klammer.OhneIndexe();
    quelle([&](const QByteArray &zeile, int nr) {
        if (!klammer.Speichere(zeile.constData(), int(zeile.size()), int32_t(zeile.size()),
                               eDBAddFastChecked)) {
            ok = false;
            return false;
        }
        ++gespeichert;
        if ((nr + versatz) % schritt < 10) {
            run.Fortschritt(eEinlesenLBFProgress, nr + versatz, 0, QString());
            QCoreApplication::processEvents();
        }
        return true;
    });
    return klammer.Ende() && ok;
}

bool qdimport::LoescheLogTabelle(TdbProject *label, uint32_t generation, QString *fehler)
{
    if (!label || generation == 0)
        return true;
    TLLogbuch LL;
    label->getLL_(LL);
    // a copied label may still name the table
    const std::optional<QSet<uint32_t>> benannt = benannteLogTabellen();
    if (LL.LBTabelle == generation || !benannt || benannt->contains(generation))
        return true;
    TdbQSO log(label, eLbLog, eDBFlushNein, eTreiberSQLite, true);
    TdbTreiber *t = log.getDB();
    TSqLiteDriver *d = t ? t->SqLiteTreiber : nullptr;
    if (!d || !d->getConnection())
        return false;
    // the name is made of a number
    const QString name = ToDatQSO::LogTabellenName(generation);
    try {
        qdsql::Transaction t(d->getConnection());
        d->getConnection()->exec(QStringLiteral("DROP TABLE IF EXISTS \"") + name +
                                 QStringLiteral("\";"));
        ToDatQSO::LoescheVolleNamen(d->getConnection(), generation);
        t.commit();
    } catch (const qdsql::DbError &e) {
        // the table stays; the next run of the label drops it
        if (fehler && fehler->isEmpty())
            *fehler = e.text();
        return false;
    }
    return true;
}

void qdimport::SpeichereVolleNamen(TdbProject *label, uint32_t tabelle, const QStringList &namen)
{
    if (!label)
        return;
    TdbQSO log(label, eLbLog, eDBFlushNein, eTreiberSQLite, true);
    qdsql::Connection *con = logVerbindung(log);
    if (!con)
        return;
    try {
        con->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + ToDatQSO::VolleNamenTabelle() +
                  QStringLiteral("(TABELLE INTEGER NOT NULL, SPALTE INTEGER NOT NULL, NAME TEXT "
                                 "NOT NULL, PRIMARY KEY(TABELLE, SPALTE));"));
        qdsql::Transaction t(con);
        ToDatQSO::LoescheVolleNamen(con, tabelle);
        qdsql::Query q(con);
        q.setSql(QStringLiteral("INSERT INTO ") + ToDatQSO::VolleNamenTabelle() +
                 QStringLiteral("(TABELLE, SPALTE, NAME) VALUES (?, ?, ?)"));
        for (int k = 0; k < namen.size() && k < 52; ++k) {
            if (namen[k].isEmpty())
                continue;
            q.setParam(1, qdsql::Value::fromInt(tabelle));
            q.setParam(2, qdsql::Value::fromInt(k + 1));
            q.setParam(3, qdsql::Value::fromText(namen[k]));
            q.execute();
        }
        t.commit();
    } catch (const qdsql::DbError &) {
        // the mapping shows the columns' own names then
    }
}

QStringList qdimport::VolleNamen(TdbProject *label, uint32_t tabelle)
{
    QStringList r(52);
    if (!label)
        return r;
    TdbQSO log(label, eLbLog, eDBFlushNein, eTreiberSQLite, true);
    qdsql::Connection *con = logVerbindung(log);
    if (!con)
        return r;
    try {
        qdsql::Query q(con);
        q.setSql(QStringLiteral("SELECT SPALTE, NAME FROM ") + ToDatQSO::VolleNamenTabelle() +
                 QStringLiteral(" WHERE TABELLE=?"));
        q.setParam(1, qdsql::Value::fromInt(tabelle));
        q.open();
        for (int i = 0; i < q.rowCount(); ++i) {
            q.setPosition(i);
            const int64_t k = q.value(0).toInt();
            if (k >= 1 && k <= 52)
                r[int(k) - 1] = q.value(1).toString();
        }
    } catch (const qdsql::DbError &) {
        // older data: no names kept
    }
    return r;
}

void qdimport::EigeneDatenRollen(TdbProject &datei, TLLogbuch &LL)
{
    if (LL.DatumNr == 0)
        LL.DatumNr = eigeneDatenDatumsfeld(datei);
    eigeneDatenRollen(datei, LL);
}

QString qdimport::EigeneDatenStand(TdbProject &datei)
{
    TdbQSO q(&datei, eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
    return QString::number(q.Zaehle(QString(), QStringLiteral("*"))) + QLatin1Char('\n') +
           eigeneDatenCaptions(datei).join(QLatin1Char('\n'));
}

QString qdimport::BeschaedigtText(const QList<int> &zeilen)
{
    if (zeilen.isEmpty())
        return QString();
    QStringList z;
    for (int i = 0; i < zeilen.size() && i < 20; ++i)
        z << QString::number(zeilen[i]);
    if (zeilen.size() > 20)
        z << QStringLiteral("…");
    if (zeilen.size() == 1)
        return QStringLiteral("1 Datensatz ist beschädigt (Zeile %1): ein Feld reicht über das "
                              "Ende des Datensatzes oder in das nächste Feld hinein. Es wurde "
                              "dort abgeschnitten oder enthält Teile des nächsten Felds; bitte "
                              "den Datensatz prüfen.")
            .arg(z.first());
    return QStringLiteral("%1 Datensätze sind beschädigt (Zeilen %2): ein Feld reicht über das "
                          "Ende des Datensatzes oder in das nächste Feld hinein. Es wurde dort "
                          "abgeschnitten oder enthält Teile des nächsten Felds; bitte die "
                          "Datensätze prüfen.")
        .arg(zeilen.size())
        .arg(z.join(QStringLiteral(", ")));
}
