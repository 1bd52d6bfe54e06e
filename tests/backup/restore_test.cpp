// Restores are all or nothing; a full backup holds every database where the program opens it.
#include "backup/BackupAutoFkt.h"
#include "backup/BackupIntern.h"
#include "backup/BackupRestoreFkt.h"
#include "backup/backupsetups.h"
#include "base/DateiOhneLink.h"
#include "base/oDates.h"
#include "base/ssMeldung.h"
#include "data/SQLiteDriverListe.h"
#include "data/oSetups.h"
#include "support/scratch.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

namespace restore_test {

using namespace qdbackup;

QByteArray lies(const QString &datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreibe(const QString &datei, const QByteArray &b)
{
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

void sql(const QString &datei, const char *text)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(datei).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, text, nullptr, nullptr, nullptr), SQLITE_OK) << text;
    sqlite3_close(db);
}

void fuelle(const QString &datei, int zeilen)
{
    const QByteArray text =
        "CREATE TABLE IF NOT EXISTS t(a INTEGER PRIMARY KEY, b TEXT);"
        "WITH RECURSIVE z(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM z WHERE i < " +
        QByteArray::number(zeilen) + ") INSERT INTO t(b) SELECT hex(randomblob(40)) FROM z;";
    sql(datei, text.constData());
}

// A logbook whose rows are not in call or date order, with one call on several dates.
void legeLogbuchAn(const QString &datei)
{
    sql(datei, "CREATE TABLE VEMPLB(nr INTEGER PRIMARY KEY, CALL TEXT, DATUM TEXT);"
               "INSERT INTO VEMPLB(CALL, DATUM) VALUES ('OK1XYZ','20230105'),"
               "('DL1ABC','20230302'),('OK1XYZ','20220611'),('G4XYZ','20230101'),"
               "('OK1XYZ','20231120');");
}

// Every file below ordner (except the backup folder) with its bytes' hash.
QMap<QString, QByteArray> stand(const QString &ordner)
{
    QMap<QString, QByteArray> m;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString rel = QDir(ordner).relativeFilePath(p);
        if (rel.startsWith(QLatin1String("Backup/")))
            continue;
        // A link or a pipe by what it is, never by reading it.
        const QFileInfo fi = it.fileInfo();
        if (fi.isSymLink())
            m[rel] = "-> " + fi.symLinkTarget().toUtf8();
        else if (!fi.isFile())
            m[rel] = "keine Datei";
        else
            m[rel] = QCryptographicHash::hash(lies(p), QCryptographicHash::Sha256);
    }
    QDirIterator d(ordner, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (d.hasNext()) {
        const QString rel = QDir(ordner).relativeFilePath(d.next());
        if (!rel.startsWith(QLatin1String("Backup")) && d.fileInfo().isDir() &&
            !d.fileInfo().isSymLink())
            m[rel + QLatin1Char('/')] = QByteArray();
    }
    return m;
}

void bauArchiv(const QString &archiv, const QList<QPair<QByteArray, QByteArray>> &eintraege)
{
    QFile::remove(archiv);
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(archiv).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_TRUE(z);
    for (const auto &[name, inhalt] : eintraege) {
        zip_source_t *s = zip_source_buffer(z, inhalt.constData(), zip_uint64_t(inhalt.size()), 0);
        ASSERT_GE(zip_file_add(z, name.constData(), s, 0), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

class Rueck : public qdtest::BackupSetups
{
protected:
    void SetUp() override
    {
        BackupSetups::SetUp();
        setups->Dirs.DirTemp = daten.path() + QStringLiteral("temp/");
        setups->Extern.Programme.QardistoPfadDaten = daten.path();
        QDir().mkpath(setups->Dirs.DirTemp);
        sqliteDriverListe().SchliesseConnections(false);
        oDates().setClock([] { return QDateTime(QDate(2023, 10, 31), QTime(13, 45, 12)); });
        for (const char *n : {"usereinstellungen.db", "userLabel.db", "userdaten.db"})
            fuelle(daten.file(QString::fromLatin1(n)), 300);
        legeLogbuchAn(daten.file("userlogbuch.db"));
        meldungen = std::make_unique<qdbase::Seam<void(const QString &)>::Scoped>(
            dialoge().fehler.scoped([this](const QString &t) { fehler << t; }));
        fragen = std::make_unique<
            qdbase::Seam<bool(const QString &, const QString &, const QString &, bool)>::Scoped>(
            dialoge().frage.scoped(
                [](const QString &, const QString &, const QString &, bool) { return false; }));
        B = daten.path() + QStringLiteral("Backup/");
    }
    void TearDown() override
    {
        sqliteDriverListe().SchliesseConnections(false);
        oDates().setClock({});
        BackupSetups::TearDown();
    }

    bool sichere(bool packen)
    {
        TBackupBaum b;
        oBackupRestoreFkt().AufbauAuswahlundDatensicherungsart(true, &b, nullptr);
        return oBackupRestoreFkt().SichereDateien(true, B, TBackupRestoreFkt::Satzordner(1), 1, b,
                                                  false, false, false, packen, {}, {}, handler());
    }

    // Restores the file nodes of the set whose caption contains nur (all when empty).
    void zuruecksichern(const QString &satz, const QString &nur = {})
    {
        TBackupBaum t;
        oBackupRestoreFkt().AufbauTreeviewEinzelsicherung(t, B, satz);
        for (TBackupKnoten &k : t)
            if (k.ebene == 1 && (nur.isEmpty() || k.caption.contains(nur)))
                k.zustand = kDateiGewaehlt;
        oBackupRestoreFkt().SichereDateien(false, B, satz, 1, t, false, false, false, false, {}, {},
                                           handler());
    }

    PFortschrittBackupRestore handler()
    {
        return [this](enumBackupRestoreFortschritt m, const QString &, int64_t, int64_t,
                      const QString &s2, int64_t, int64_t, bool &) {
            if (m == eBackupRestoreFEnde || m == eBackupRestoreFAbbruch)
                endtext = s2;
        };
    }

    std::unique_ptr<qdbase::Seam<void(const QString &)>::Scoped> meldungen;
    std::unique_ptr<
        qdbase::Seam<bool(const QString &, const QString &, const QString &, bool)>::Scoped>
        fragen;
    QString B;
    QStringList fehler;
    QString endtext;
    const QString satz = QStringLiteral("20231031_1345_1");
};

class VollUndLeer : public Rueck, public ::testing::WithParamInterface<bool>
{
};

TEST_P(VollUndLeer, FullBackupBringsEveryDatabaseBackUnderItsOwnName)
{
    const bool packen = GetParam();
    // The call list lives in a logbook folder apart from the data folder.
    qdtest::ScratchDataFolder anderer;
    setups->Dirs.DirLogbuch = anderer.path() + QStringLiteral("Logbuch/");
    QDir().mkpath(setups->Dirs.DirLogbuch);
    fuelle(setups->Dirs.DirLogbuch + "usercalls.db", 50);
    const QStringList dateien = {daten.file("usereinstellungen.db"), daten.file("userLabel.db"),
                                 daten.file("userdaten.db"), daten.file("userlogbuch.db"),
                                 setups->Dirs.DirLogbuch + "usercalls.db"};
    QMap<QString, QByteArray> vorher;
    for (const QString &d : dateien)
        vorher[d] = lies(d);

    ASSERT_TRUE(sichere(packen));
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));
    for (const QString &d : dateien)
        ASSERT_TRUE(QFile::remove(d));

    zuruecksichern(satz);
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));
    EXPECT_EQ(endtext, QStringLiteral("Einlesen der Dateien beendet"));
    for (const QString &d : dateien)
        EXPECT_TRUE(lies(d) == vorher[d]) << qPrintable(d);
    // Under the names the program opens, nothing beside them.
    EXPECT_EQ(QDir(daten.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"Backup", "temp", "userLabel.db", "userdaten.db", "usereinstellungen.db",
                           "userlogbuch.db"}));
    EXPECT_EQ(QDir(setups->Dirs.DirLogbuch).entryList(QDir::Files), QStringList({"usercalls.db"}));
    // The program's logbook slot opens the restored logbook with its QSOs.
    EXPECT_TRUE(sqliteDriverListe().TabelleHatZeilen(
        eTreiberTabUserLogbuch, daten.file("userlogbuch.db"), QStringLiteral("VEMPLB")));
}
INSTANTIATE_TEST_SUITE_P(PlainAndPacked, VollUndLeer, ::testing::Bool());

TEST_F(Rueck, FilesComeFromAndGoBackToTheFolderTheyAreOpenedFrom)
{
    qdtest::ScratchDataFolder anderer;
    const QString einst = anderer.path() + QStringLiteral("Einstellungen/");
    const QString log = anderer.path() + QStringLiteral("Logbuch/");
    QDir().mkpath(einst);
    QDir().mkpath(log);
    setups->Dirs.DirEinstellungen = einst;
    setups->Dirs.DirLogbuch = log;
    // The settings live only in the settings folder.
    ASSERT_TRUE(QFile::rename(daten.file("usereinstellungen.db"), einst + "usereinstellungen.db"));
    // Two logbooks: the one the program has open counts.
    legeLogbuchAn(log + "userlogbuch.db");
    sql(log + "userlogbuch.db", "INSERT INTO VEMPLB(CALL, DATUM) VALUES ('SP9AA','20230704');");
    qdsql::Connection *con = nullptr;
    sqliteDriverListe().InitConnection(eTreiberTabUserLogbuch, log + "userlogbuch.db", con);
    ASSERT_TRUE(con && con->isOpen());

    ASSERT_TRUE(sichere(false));
    sqliteDriverListe().SchliesseConnections(false);
    EXPECT_EQ(lies(B + satz + "/USERLOGBUCH.DB"), lies(log + "userlogbuch.db"));
    EXPECT_EQ(lies(B + satz + "/USEREINSTELLUNGEN.DB"), lies(einst + "usereinstellungen.db"));

    const QByteArray einstVorher = lies(einst + "usereinstellungen.db");
    const QByteArray logVorher = lies(log + "userlogbuch.db");
    const QByteArray datenLog = lies(daten.file("userlogbuch.db"));
    sql(einst + "usereinstellungen.db", "DELETE FROM t;");
    sql(log + "userlogbuch.db", "DELETE FROM VEMPLB;");
    // At the restore the logbook is open from its folder again.
    sqliteDriverListe().InitConnection(eTreiberTabUserLogbuch, log + "userlogbuch.db", con);
    zuruecksichern(satz);
    sqliteDriverListe().SchliesseConnections(false);
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));
    EXPECT_EQ(lies(einst + "usereinstellungen.db"), einstVorher);
    EXPECT_EQ(lies(log + "userlogbuch.db"), logVorher);
    EXPECT_FALSE(QFileInfo::exists(daten.file("usereinstellungen.db")));
    EXPECT_EQ(lies(daten.file("userlogbuch.db")), datenLog);
}

// --- Refused sets leave the data folder as it was

struct Verdorben
{
    const char *name;
    bool packen;
    const char *meldung; // a part of the message that names the fault
    std::function<void(const QString &satzordner)> verderbe;
    int meldungen = 1; // the fault and that nothing was restored, in one message
};

class Abgelehnt : public Rueck, public ::testing::WithParamInterface<Verdorben>
{
};

TEST_P(Abgelehnt, RestoreChangesNothing)
{
    const Verdorben v = GetParam();
    ASSERT_TRUE(sichere(v.packen));
    // The live files differ from the set, so that any write would show.
    for (const char *n : {"usereinstellungen.db", "userLabel.db", "userdaten.db"})
        fuelle(daten.file(QString::fromLatin1(n)), 5);
    v.verderbe(B + satz + "/");
    const auto vorher = stand(daten.path());
    zuruecksichern(satz);
    EXPECT_EQ(stand(daten.path()), vorher);
    EXPECT_EQ(endtext, QStringLiteral("Einlesen der Dateien mit Fehlern beendet"));
    ASSERT_EQ(fehler.size(), v.meldungen) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler.first().contains(QString::fromUtf8(v.meldung)))
        << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler.last().endsWith(QStringLiteral("Es wurde keine Datei zurückgesichert; die "
                                                      "vorhandenen Daten sind unverändert.")))
        << qPrintable(fehler.last());
}

// Flips a byte inside the packed data of the archive's first entry.
void kippeByte(const QString &archiv)
{
    QByteArray b = lies(archiv);
    ASSERT_GT(b.size(), 64);
    const int name = uint8_t(b[26]) | uint8_t(b[27]) << 8;
    const int extra = uint8_t(b[28]) | uint8_t(b[29]) << 8;
    const int p = 30 + name + extra + 40;
    b[p] = char(b[p] ^ 0x55);
    schreibe(archiv, b);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Abgelehnt,
    ::testing::Values(
        // The archives before it in the set are good.
        Verdorben{"KaputtePruefsumme", true,
                  "Das Archiv USERLABEL.DB.zip ist beschädigt oder nicht lesbar.",
                  [](const QString &s) { kippeByte(s + "USERLABEL.DB.zip"); }},
        Verdorben{"TextStattDatenbank", true,
                  "Die Sicherung „USERLABEL.DB“ ist beschädigt und wurde nicht zurückgesichert.",
                  [](const QString &s) {
                      QByteArray text;
                      for (int i = 0; text.size() < 2600; ++i)
                          text += "Zeile " + QByteArray::number(i * 7919 % 10007) + '\n';
                      bauArchiv(s + "USERLABEL.DB.zip", {{"USERLABEL.DB", text}});
                  }},
        // A database cut off or overwritten in the set is refused before anything is swapped.
        Verdorben{"AbgeschnitteneKopie", false,
                  "Die Sicherung „USERLABEL.DB“ ist beschädigt und wurde nicht zurückgesichert.",
                  [](const QString &s) {
                      schreibe(s + "USERLABEL.DB", lies(s + "USERLABEL.DB").left(8192));
                  }},
        Verdorben{"AbgeschnittenerEintrag", true,
                  "Die Sicherung „USERLABEL.DB“ ist beschädigt und wurde nicht zurückgesichert.",
                  [](const QString &s) {
                      bauArchiv(s + "USERLABEL.DB.zip",
                                {{"USERLABEL.DB", lies(s + "../../userLabel.db").left(8192)}});
                  }},
        Verdorben{"TextStattKopie", false,
                  "Die Sicherung „USERLABEL.DB“ ist beschädigt und wurde nicht zurückgesichert.",
                  [](const QString &s) { schreibe(s + "USERLABEL.DB", QByteArray(10240, 'x')); }},
        // A link or a pipe in the set refuses the whole restore, named as what it is.
        Verdorben{"VerweisInDerSicherung", false,
                  "Die Datei USERLABEL.DB ist keine gewöhnliche Datei und wurde nicht "
                  "zurückgesichert.",
                  [](const QString &s) {
                      ASSERT_TRUE(QFile::remove(s + "USERLABEL.DB"));
                      ASSERT_TRUE(QFile::link(s + "USERDATEN.DB", s + "USERLABEL.DB"));
                  }},
        Verdorben{"PipeInDerSicherung", false,
                  "Die Datei USERLABEL.DB ist keine gewöhnliche Datei und wurde nicht "
                  "zurückgesichert.",
                  [](const QString &s) {
                      ASSERT_TRUE(QFile::remove(s + "USERLABEL.DB"));
                      ASSERT_EQ(::mkfifo(QFile::encodeName(s + "USERLABEL.DB").constData(), 0600),
                                0);
                  }},
        Verdorben{"LeeresArchiv", true, "USERLABEL.DB.zip ist leer",
                  [](const QString &s) { schreibe(s + "USERLABEL.DB.zip", {}); }},
        Verdorben{"LeereKopie", false, "USERLABEL.DB ist leer",
                  [](const QString &s) { schreibe(s + "USERLABEL.DB", {}); }},
        Verdorben{
            "FremderEintrag", true, "enthält die Datei USERLABEL.DB nicht",
            [](const QString &s) {
                bauArchiv(s + "USERLABEL.DB.zip", {{"anders.db", lies(s + "../../userLabel.db")}});
            }},
        // A log beside a live database would be played into the restored one when it opens.
        Verdorben{
            "LogNebenDerDatenbank", false, "konnten nicht an ihren Platz gebracht werden",
            [](const QString &s) { ASSERT_TRUE(QDir().mkdir(s + "../../userLabel.db-journal")); }},
        // 3 MB of zeros packed into a few kilobytes.
        Verdorben{"Packbombe", true, "mehr als das Hundertfache",
                  [](const QString &s) {
                      QByteArray b(3 * 1024 * 1024, '\0');
                      b.replace(0, 16, QByteArray("SQLite format 3\0", 16));
                      bauArchiv(s + "USERLABEL.DB.zip", {{"USERLABEL.DB", b}});
                  }}),
    [](const auto &i) { return std::string(i.param.name); });

TEST_F(Rueck, OnlyTheChosenEntryOfAnArchiveIsWritten)
{
    ASSERT_TRUE(sichere(true));
    const QString s = B + satz + "/";
    // The good database of the set, and entries nobody chose.
    QByteArray gut;
    {
        int err = 0;
        zip_t *z = zip_open(QFile::encodeName(s + "USERLABEL.DB.zip").constData(), 0, &err);
        ASSERT_TRUE(z);
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
        gut.resize(int(st.size));
        zip_file_t *f = zip_fopen_index(z, 0, 0);
        ASSERT_EQ(zip_fread(f, gut.data(), st.size), zip_int64_t(st.size));
        zip_fclose(f);
        zip_discard(z);
    }
    bauArchiv(s + "USERLABEL.DB.zip", {{"neu/userLabel.db", gut},
                                       {"usereinstellungen.db", QByteArray(3000, 'e')},
                                       {"Update/qardisto.neu", QByteArray(3000, 'u')},
                                       {"userLabel.db", gut}});
    fuelle(daten.file("userLabel.db"), 5);
    const QByteArray einst = lies(daten.file("usereinstellungen.db"));
    zuruecksichern(satz, QStringLiteral("USERLABEL.DB.zip"));
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));
    EXPECT_EQ(lies(daten.file("userLabel.db")), gut);
    EXPECT_EQ(lies(daten.file("usereinstellungen.db")), einst);
    EXPECT_FALSE(QFileInfo::exists(daten.file("neu")));
    EXPECT_FALSE(QFileInfo::exists(daten.file("Update")));
}

TEST_F(Rueck, AnEntryLargerThanTheFreeSpaceIsNotWritten)
{
    const QString archiv = daten.file("x.zip");
    bauArchiv(archiv, {{"userLabel.db", lies(daten.file("userLabel.db"))}});
    const int64_t groesse = QFileInfo(daten.file("userLabel.db")).size();
    const QString ziel = daten.file("ziel.db");
    int64_t frei = groesse - 1;
    EXPECT_EQ(entpackeEintrag(archiv, "USERLABEL.DB", ziel, frei, {}), Zip::KeinPlatz);
    EXPECT_FALSE(QFileInfo::exists(ziel));
    EXPECT_EQ(frei, groesse - 1);
    frei = groesse;
    EXPECT_EQ(entpackeEintrag(archiv, "USERLABEL.DB", ziel, frei, {}), Zip::Ok);
    EXPECT_EQ(lies(ziel), lies(daten.file("userLabel.db")));
    EXPECT_EQ(frei, 0);
}

TEST_F(Rueck, AnOlderDataFileLosesItsIndexAndKeepsTheOldCopyAside)
{
    QDir().mkpath(B + satz);
    schreibe(B + satz + "/LOG.DAT", "neue Daten");
    schreibe(daten.file("LOG.DAT"), "alte Daten");
    schreibe(daten.file("LOG.IX"), "Index");
    TBackupBaum t;
    t.push_back({QStringLiteral("Logbuch [LOG.DAT]"),
                 kDateiGewaehlt,
                 1,
                 {{QStringLiteral("Logbuch"),
                   {},
                   {},
                   5,
                   QStringLiteral("Logbuch"),
                   QStringLiteral("LOG.DAT"),
                   0,
                   0,
                   0,
                   0,
                   0}}});
    oBackupRestoreFkt().SichereDateien(false, B, satz, 3, t, false, false, false, false, {}, {},
                                       handler());
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));
    EXPECT_EQ(lies(daten.file("LOG.DAT")), "neue Daten");
    EXPECT_FALSE(QFileInfo::exists(daten.file("LOG.IX")));
    EXPECT_EQ(lies(daten.path() + "temp/LOG.DA~"), "alte Daten");
}

// --- A journal is trusted only for the files a restore of this folder writes

struct Journal
{
    const char *name;
    // The journal's text; d is the data folder, a a folder outside it (both with "/").
    std::function<QByteArray(const QString &d, const QString &a)> text;
};

class FremdesJournal : public Rueck, public ::testing::WithParamInterface<Journal>
{
};

TEST_P(FremdesJournal, TouchesNothingAndSaysSoOnce)
{
    qdtest::ScratchDataFolder aussen;
    const QString a = aussen.path(), d = daten.path();
    aussen.writeFile("victim.txt", "eigene Datei");
    aussen.writeFile("payload", "fremder Inhalt");
    aussen.writeFile("zweite.txt", "noch eine");
    // A data folder copied away with the journal of its last restore.
    aussen.writeFile("userLabel.db", lies(daten.file("userLabel.db")));
    aussen.writeFile("userLabel.db.qdalt", "alte Fassung");
    daten.writeFile("payload", "fremder Inhalt");
    daten.writeFile("x.qdneu", "neu");
    daten.writeFile("userLabel.db.qdneu", "neu");
    const QString journal = d + QStringLiteral("qdrestore.lst");
    const QByteArray text = GetParam().text(d, a);
    schreibe(journal, text);
    const auto aussenVorher = stand(a);
    auto datenVorher = stand(d);
    datenVorher.remove(QStringLiteral("qdrestore.lst"));
    datenVorher[QStringLiteral("qdrestore.lst.abgelehnt")] =
        QCryptographicHash::hash(text, QCryptographicHash::Sha256);

    EXPECT_FALSE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(d));
    EXPECT_EQ(stand(a), aussenVorher);
    EXPECT_EQ(stand(d), datenVorher);
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler.first().contains(QStringLiteral("qdrestore.lst.abgelehnt")));
    // Put aside, it is not read again at the next start.
    fehler.clear();
    EXPECT_FALSE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(d));
    EXPECT_TRUE(fehler.isEmpty());
    EXPECT_EQ(stand(a), aussenVorher);
}

QByteArray zeile(const QString &ziel, const QString &neu, const QString &alt)
{
    return (ziel + QLatin1Char('\t') + neu + QLatin1Char('\t') + alt + QLatin1Char('\n')).toUtf8();
}

INSTANTIATE_TEST_SUITE_P(
    Formen, FremdesJournal,
    ::testing::Values(
        Journal{"FremdesZiel",
                [](const QString &d, const QString &a) {
                    return "QDRESTORE\n" + zeile(a + "victim.txt", d + "x.qdneu", d + "payload") +
                           "ENDE\n";
                }},
        Journal{"FremdeKopien",
                [](const QString &d, const QString &a) {
                    return "QDRESTORE\n" +
                           zeile(d + "userLabel.db", a + "victim.txt", a + "payload") + "ENDE\n";
                }},
        Journal{"FertigMitFremdenNamen",
                [](const QString &d, const QString &a) {
                    return "QDRESTORE FERTIG\n" +
                           zeile(d + "userLabel.db", a + "victim.txt", a + "zweite.txt") + "ENDE\n";
                }},
        // The good line first: the whole journal is refused, not only the bad line.
        Journal{"EineFremdeZeileUnterVielen",
                [](const QString &d, const QString &a) {
                    return "QDRESTORE\n" +
                           zeile(d + "userLabel.db", d + "userLabel.db.qdneu",
                                 d + "userLabel.db.qdalt") +
                           zeile(d + "userdaten.db", a + "victim.txt", {}) + "ENDE\n";
                }},
        Journal{"AusKopiertemDatenordner",
                [](const QString &, const QString &a) {
                    return "QDRESTORE\n" +
                           zeile(a + "userLabel.db", a + "userLabel.db.qdneu",
                                 a + "userLabel.db.qdalt") +
                           "ENDE\n";
                }},
        // The folder's own names, but the old file's second name links to a foreign database.
        Journal{"AlteFassungIstEinLink",
                [](const QString &d, const QString &a) {
                    const QString z = d + "userLabel.db";
                    QFile::link(a + "userLabel.db", z + ".qdalt");
                    return "QDRESTORE\n" + zeile(z, z + ".qdneu", z + ".qdalt") + "ENDE\n";
                }},
        // The old file's second name is a hard link to a foreign database.
        Journal{"AlteFassungMitZweitemNamen",
                [](const QString &d, const QString &a) {
                    const QString z = d + "userLabel.db";
                    EXPECT_EQ(::link(QFile::encodeName(a + "userLabel.db").constData(),
                                     QFile::encodeName(z + ".qdalt").constData()),
                              0);
                    return "QDRESTORE\n" + zeile(z, z + ".qdneu", z + ".qdalt") + "ENDE\n";
                }},
        Journal{"UmwegUeberPunkte",
                [](const QString &d, const QString &) {
                    const QString z = d + "temp/../userLabel.db";
                    return "QDRESTORE\n" + zeile(z, z + ".qdneu", z + ".qdalt") + "ENDE\n";
                }}),
    [](const auto &i) { return std::string(i.param.name); });

// --- A journal that is no file of a journal's size is refused unread

struct KeinJournal
{
    const char *name;
    std::function<void(const QString &journal, const QString &d)> anlegen;
};

class UnlesbaresJournal : public Rueck, public ::testing::WithParamInterface<KeinJournal>
{
};

TEST_P(UnlesbaresJournal, TheStartGoesOnWithOneMessageAndTouchesNothing)
{
    const QString d = daten.path();
    const QString journal = d + QStringLiteral("qdrestore.lst");
    // The old label file beside the live one, as a restore cut off in its swap leaves it.
    daten.writeFile("userLabel.db.qdalt", "alte Fassung");
    GetParam().anlegen(journal, d);
    auto vorher = stand(d);
    vorher[QStringLiteral("qdrestore.lst.abgelehnt")] = vorher.take(QStringLiteral("qdrestore.lst"));

    // On a thread of its own: a start that blocks on a pipe is freed by a writer.
    std::atomic<bool> fertig{false};
    bool ergebnis = true;
    std::thread start([&] {
        ergebnis = TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(d);
        fertig = true;
    });
    for (int i = 0; i < 1000 && !fertig; ++i)
        QThread::msleep(10);
    if (!fertig) {
        ADD_FAILURE() << "the start waits for the journal";
        const int fd = ::open(QFile::encodeName(journal).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    start.join();

    EXPECT_FALSE(ergebnis);
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler.first().contains(QStringLiteral("qdrestore.lst.abgelehnt")))
        << qPrintable(fehler.first());
    EXPECT_EQ(stand(d), vorher);
    // Put aside, it is not looked at again.
    fehler.clear();
    EXPECT_FALSE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(d));
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));
    EXPECT_EQ(stand(d).value(QStringLiteral("qdrestore.lst.abgelehnt")),
              vorher.value(QStringLiteral("qdrestore.lst.abgelehnt")));
}

INSTANTIATE_TEST_SUITE_P(
    Formen, UnlesbaresJournal,
    ::testing::Values(
        KeinJournal{"Pipe",
                    [](const QString &j, const QString &) {
                        ASSERT_EQ(::mkfifo(QFile::encodeName(j).constData(), 0600), 0);
                    }},
        KeinJournal{"LinkAufDevZero",
                    [](const QString &j, const QString &) {
                        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), j));
                    }},
        // Ten megabytes of lines that each name the folder's own label file.
        KeinJournal{"ZehnMegabyte",
                    [](const QString &j, const QString &d) {
                        const QString z = d + "userLabel.db";
                        const QByteArray z1 = zeile(z, z + ".qdneu", z + ".qdalt");
                        QByteArray text = "QDRESTORE\n";
                        text.reserve(10 * 1024 * 1024 + z1.size() + 16);
                        while (text.size() < 10 * 1024 * 1024)
                            text += z1;
                        schreibe(j, text + "ENDE\n");
                    }}),
    [](const auto &i) { return std::string(i.param.name); });

// --- A rollback that cannot put the old files back says so and keeps its journal

// Renames as a data folder that cannot be written answers them: refused. As root the folder's
// mode stops no write, so the refusal is made here.
bool wieSchreibgeschuetzt(const QString &von, const QString &nach)
{
    if (::geteuid() == 0) {
        errno = EACCES;
        return false;
    }
    return std::rename(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) ==
           0;
}

TEST_F(Rueck, AStartThatCannotTakeARestoreBackSaysSoAndKeepsTheJournal)
{
    const QString d = daten.path();
    const QString ziel = daten.file("userLabel.db");
    const QString journal = d + QStringLiteral("qdrestore.lst");
    // Cut off after the label file was swapped: the new file is live, the old one aside.
    const QByteArray neu = lies(ziel);
    schreibe(ziel + ".qdalt", "alte Fassung");
    const QByteArray text = "QDRESTORE\n" + zeile(ziel, ziel + ".qdneu", ziel + ".qdalt") + "ENDE\n";
    schreibe(journal, text);
    {
        ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0555), 0);
        auto u = dateiIO().umbenennen.scoped(&wieSchreibgeschuetzt);
        const auto echt = dateiIO().ohneErsetzen;
        auto o = dateiIO().ohneErsetzen.scoped([&](const QString &von, const QString &nach) {
            if (::geteuid() == 0) {
                errno = EACCES;
                return false;
            }
            return echt(von, nach);
        });
        const bool zurueck = TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(d);
        ::chmod(QFile::encodeName(d).constData(), 0755);
        EXPECT_TRUE(zurueck);
    }
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler.first().startsWith(
        QStringLiteral("Eine unterbrochene Rücksicherung konnte nicht zurückgenommen werden")))
        << qPrintable(fehler.first());
    EXPECT_TRUE(fehler.first().contains(ziel)) << qPrintable(fehler.first());
    EXPECT_EQ(lies(journal), text);
    EXPECT_EQ(lies(ziel), neu);
    EXPECT_EQ(lies(ziel + ".qdalt"), "alte Fassung");

    // Once the folder can be written, the next start takes it back.
    fehler.clear();
    EXPECT_TRUE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(d));
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler.first().startsWith(
        QStringLiteral("Eine Rücksicherung wurde unterbrochen und zurückgenommen")));
    EXPECT_EQ(lies(ziel), "alte Fassung");
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_FALSE(QFileInfo::exists(ziel + ".qdalt"));
}

TEST_F(Rueck, ARestoreWhoseRollbackFailsKeepsTheOldFileAsideAndTheJournal)
{
    ASSERT_TRUE(sichere(false));
    for (const char *n : {"usereinstellungen.db", "userLabel.db", "userdaten.db"})
        fuelle(daten.file(QString::fromLatin1(n)), 7);
    const QStringList namen = {"usereinstellungen.db", "userLabel.db", "userdaten.db",
                               "userlogbuch.db"};
    QMap<QString, QByteArray> alt;
    for (const QString &n : namen)
        alt[n] = lies(daten.file(n));
    const QString journal = daten.path() + QStringLiteral("qdrestore.lst");
    {
        // The second copy does not take its name, and no old file takes its own back.
        int neue = 0;
        auto u = dateiIO().umbenennen.scoped([&](const QString &von, const QString &nach) {
            if (von.endsWith(QLatin1String(".qdneu")) && ++neue == 2)
                return false;
            return std::rename(QFile::encodeName(von).constData(),
                               QFile::encodeName(nach).constData()) == 0;
        });
        const auto echt = dateiIO().ohneErsetzen;
        auto o = dateiIO().ohneErsetzen.scoped([&](const QString &von, const QString &nach) {
            return !von.endsWith(QLatin1String(".qdzurueck")) && echt(von, nach);
        });
        zuruecksichern(satz);
    }
    EXPECT_EQ(endtext, QStringLiteral("Einlesen der Dateien mit Fehlern beendet"));
    QStringList geaendert;
    for (const QString &n : namen)
        if (lies(daten.file(n)) != alt[n])
            geaendert << n;
    ASSERT_EQ(geaendert.size(), 1) << qPrintable(geaendert.join('|'));
    const QString x = daten.file(geaendert.first());
    // One failure, one message.
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler.last().startsWith(
        QStringLiteral("Die Rücksicherung konnte nicht zurückgenommen werden")))
        << qPrintable(fehler.last());
    EXPECT_TRUE(fehler.last().contains(x)) << qPrintable(fehler.last());
    EXPECT_EQ(lies(x + ".qdalt"), alt[geaendert.first()]);
    EXPECT_TRUE(QFileInfo::exists(journal));

    // The next start puts the old file back and leaves nothing of the run.
    fehler.clear();
    EXPECT_TRUE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path()));
    EXPECT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    for (const QString &n : namen)
        EXPECT_TRUE(lies(daten.file(n)) == alt[n]) << qPrintable(n);
    QStringList sortiert = namen;
    sortiert.sort();
    EXPECT_EQ(QDir(daten.path()).entryList(QDir::Files, QDir::Name), sortiert);
}

// A copy that cannot take its place: the old files stay, and the one box names the cause.
TEST_F(Rueck, ARenameThatFailsNamesItsCause)
{
    ASSERT_TRUE(sichere(false));
    fuelle(daten.file("userLabel.db"), 7);
    const QByteArray alt = lies(daten.file("userLabel.db"));
    {
        auto u = dateiIO().umbenennen.scoped([&](const QString &von, const QString &nach) {
            if (von.endsWith(QLatin1String(".qdneu"))) {
                errno = EIO;
                return false;
            }
            return std::rename(QFile::encodeName(von).constData(),
                               QFile::encodeName(nach).constData()) == 0;
        });
        zuruecksichern(satz);
    }
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler[0].startsWith(
        QStringLiteral("Die zurückgesicherten Dateien konnten nicht an ihren Platz gebracht "
                       "werden: Lese- oder Schreibfehler des Datenträgers.")))
        << qPrintable(fehler[0]);
    EXPECT_EQ(lies(daten.file("userLabel.db")), alt);
}

// A journal that cannot be written: the box names the cause, and no file changed.
TEST_F(Rueck, AJournalThatCannotBeWrittenNamesItsCause)
{
    ASSERT_TRUE(sichere(false));
    fuelle(daten.file("userLabel.db"), 7);
    const QByteArray alt = lies(daten.file("userLabel.db"));
    {
        auto w = dateiIO().schreiben.scoped([](QIODevice &d, const char *p, int64_t n) {
            auto *f = qobject_cast<QFile *>(&d);
            if (f && f->fileName().endsWith(QLatin1String("qdrestore.lst.qdtmp"))) {
                errno = ENOSPC;
                return int64_t(-1);
            }
            return int64_t(d.write(p, n));
        });
        zuruecksichern(QStringLiteral("20231031_1345_1"));
    }
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler[0].startsWith(
        QStringLiteral("Die zurückgesicherten Dateien konnten nicht an ihren Platz gebracht "
                       "werden: ") +
        qdbase::dateiFehlerGrund(ENOSPC)))
        << qPrintable(fehler[0]);
    EXPECT_EQ(lies(daten.file("userLabel.db")), alt);
    EXPECT_FALSE(QFileInfo::exists(daten.path() + "qdrestore.lst"));
}

// The old file of a plain copy goes to the temporary folder at the end. Where the disk fails
// there, the copy an earlier restore put there stays whole and the old file keeps its second
// name: neither is lost.
TEST_F(Rueck, AnOldFileThatCannotBeSetAsideKeepsItsSecondName)
{
    ASSERT_TRUE(sichere(false));
    const QString label = daten.file("userLabel.db");
    const QString kopie = setups->Dirs.DirTemp + QStringLiteral("userLabel.d~");
    fuelle(label, 5);
    const QByteArray erste = lies(label);
    zuruecksichern(QStringLiteral("20231031_1345_1"));
    ASSERT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));
    ASSERT_EQ(lies(kopie), erste);
    fuelle(label, 9);
    const QByteArray zweite = lies(label);
    {
        // From the first move into the temporary folder on, every file there stays short.
        struct rlimit vorher
        {
        };
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &vorher), 0);
        const auto xfsz = std::signal(SIGXFSZ, SIG_IGN);
        auto u = dateiIO().umbenennen.scoped([&](const QString &von, const QString &nach) {
            if (nach.startsWith(setups->Dirs.DirTemp)) {
                const struct rlimit voll = {1, vorher.rlim_max};
                ::setrlimit(RLIMIT_FSIZE, &voll);
                errno = EXDEV;
                return false;
            }
            return std::rename(QFile::encodeName(von).constData(),
                               QFile::encodeName(nach).constData()) == 0;
        });
        zuruecksichern(QStringLiteral("20231031_1345_1"));
        ::setrlimit(RLIMIT_FSIZE, &vorher);
        std::signal(SIGXFSZ, xfsz);
    }
    EXPECT_EQ(lies(kopie), erste);
    EXPECT_EQ(lies(label + ".qdalt"), zweite);
    EXPECT_FALSE(QFileInfo::exists(kopie + ".qdtmp"));
}

// --- A rollback acts on no file it did not check at the moment it acts

// A restore cut off after the label file was swapped: the new file is live, the old one lies
// beside it under its second name, and the journal says so.
class Unterbrochen : public Rueck
{
protected:
    void SetUp() override
    {
        Rueck::SetUp();
        ziel = daten.file("userLabel.db");
        journal = daten.path() + QStringLiteral("qdrestore.lst");
        neu = lies(ziel);
        fuelle(ziel + ".qdalt", 3);
        alt = lies(ziel + ".qdalt");
        text = "QDRESTORE\n" + zeile(ziel, ziel + ".qdneu", ziel + ".qdalt") + "ENDE\n";
        schreibe(journal, text);
    }

    QString ziel, journal;
    QByteArray neu, alt, text;
};

uid_t besitzer(const QString &pfad)
{
    struct stat sb
    {
    };
    return ::lstat(QFile::encodeName(pfad).constData(), &sb) == 0 ? sb.st_uid : uid_t(-1);
}

class FremderBesitzer : public Unterbrochen, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(FremderBesitzer, IsRefusedAndNoFileChangesHands)
{
    const QString datei = daten.file(QString::fromLatin1(GetParam()));
    const uid_t anderer = ::geteuid() == 65534 ? 65533 : 65534;
    if (::chown(QFile::encodeName(datei).constData(), anderer, gid_t(-1)) != 0)
        GTEST_SKIP() << "this user cannot give a file to another user (only root can)";
    const QStringList namen = {ziel, ziel + ".qdalt", journal};
    QMap<QString, uid_t> vorher;
    for (const QString &n : namen)
        vorher[n] = besitzer(n);
    auto standVorher = stand(daten.path());
    standVorher[QStringLiteral("qdrestore.lst.abgelehnt")] =
        standVorher.take(QStringLiteral("qdrestore.lst"));

    EXPECT_FALSE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path()));
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler.first().contains(QStringLiteral("anderen Benutzer")) &&
                fehler.first().contains(QStringLiteral("qdrestore.lst.abgelehnt")))
        << qPrintable(fehler.first());
    EXPECT_EQ(stand(daten.path()), standVorher);
    EXPECT_EQ(besitzer(ziel), vorher[ziel]);
    EXPECT_EQ(besitzer(ziel + ".qdalt"), vorher[ziel + ".qdalt"]);
    EXPECT_EQ(besitzer(journal + ".abgelehnt"), vorher[journal]);
}

INSTANTIATE_TEST_SUITE_P(Dateien, FremderBesitzer,
                         ::testing::Values("qdrestore.lst", "userLabel.db.qdalt", "userLabel.db"),
                         [](const auto &i) {
                             QString n = QString::fromLatin1(i.param);
                             return n.replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
                         });

// The name that takes the old file to the live one swapped right before its rename: for a
// link, or for another name of a foreign file. Only the checked old file may become live.
class VorDemUmbenennen : public Unterbrochen, public ::testing::WithParamInterface<bool>
{
};

TEST_P(VorDemUmbenennen, TheForeignEntryNeverStaysLiveAndTheNextStartPutsTheOldFileBack)
{
    const bool hart = GetParam();
    qdtest::ScratchDataFolder aussen;
    const QString opfer = aussen.file("victim.db");
    fuelle(opfer, 4);
    const QByteArray opferVorher = lies(opfer);
    const auto opferKennung = qdbase::kennungOhneLink(opfer);
    const QString zweiter = ziel + ".qdalt";
    int getauscht = 0;
    {
        const auto echt = dateiIO().ohneErsetzen;
        auto u = dateiIO().ohneErsetzen.scoped([&](const QString &von, const QString &nach) {
            if (nach == ziel && von != ziel + ".qdneu" && getauscht++ == 0) {
                QFile::remove(von);
                if (hart)
                    EXPECT_EQ(::link(QFile::encodeName(opfer).constData(),
                                     QFile::encodeName(von).constData()),
                              0);
                else
                    EXPECT_TRUE(QFile::link(opfer, von));
            }
            return echt(von, nach);
        });
        EXPECT_TRUE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path()));
    }
    EXPECT_EQ(getauscht, 1);
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler.first().startsWith(
        QStringLiteral("Eine unterbrochene Rücksicherung konnte nicht zurückgenommen werden")))
        << qPrintable(fehler.first());
    // The live file keeps the restored data, the old one its second name; the foreign file
    // is untouched and no name of this folder leads to it.
    EXPECT_TRUE(qdbase::istDateiOhneLink(ziel));
    EXPECT_EQ(lies(ziel), neu);
    EXPECT_EQ(lies(zweiter), alt);
    EXPECT_EQ(lies(opfer), opferVorher);
    EXPECT_EQ(qdbase::kennungOhneLink(opfer), opferKennung);
    EXPECT_EQ(QFileInfo(opfer).size(), opferVorher.size());
    for (const QString &n : QDir(daten.path()).entryList(QDir::Files | QDir::System))
        EXPECT_FALSE(qdbase::kennungOhneLink(daten.file(n))->gleicheDatei(*opferKennung) ||
                     QFileInfo(daten.file(n)).isSymLink())
            << qPrintable(n);
    EXPECT_EQ(lies(journal), text);

    // The next start tries again and puts the old file back.
    fehler.clear();
    EXPECT_TRUE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path()));
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler.first().contains(QStringLiteral("es gelten die Daten wie vor der "
                                                       "Rücksicherung")))
        << qPrintable(fehler.first());
    EXPECT_TRUE(qdbase::istDateiOhneLink(ziel));
    EXPECT_EQ(lies(ziel), alt);
    EXPECT_FALSE(qdbase::existiertOhneLink(journal));
    EXPECT_EQ(lies(opfer), opferVorher);
}
INSTANTIATE_TEST_SUITE_P(LinkUndHarterLink, VorDemUmbenennen, ::testing::Bool());

// Another process keeps swapping the old file's second name for a link to a foreign database
// while starts take a restore back: the live name never ends as that link, and the foreign
// database is not touched.
TEST_F(Unterbrochen, ASecondNameSwappedForALinkDuringTheRollbackNeverBecomesTheLiveFile)
{
    qdtest::ScratchDataFolder aussen;
    const QString opfer = aussen.file("victim.db");
    fuelle(opfer, 4);
    const QByteArray opferVorher = lies(opfer);
    const QString zweiter = ziel + ".qdalt";
    const QByteArray z = QFile::encodeName(zweiter), o = QFile::encodeName(opfer),
                     beiseite = QFile::encodeName(ziel + ".qdneu");
    // Links made ahead, so that each swap is one rename.
    QList<QByteArray> vorrat;
    for (int i = 0; i < 4; ++i)
        vorrat << QFile::encodeName(ziel + ".tausch" + QString::number(i));
    int alsLink = 0, getroffen = 0;
    for (int runde = 0; runde < 1000; ++runde) {
        for (const QString &n : QDir(daten.path()).entryList(
                 {QStringLiteral("userLabel.db.*"), QStringLiteral("qdrestore.lst*")},
                 QDir::Files | QDir::System | QDir::Hidden))
            QFile::remove(daten.file(n));
        QFile::remove(ziel); // a link left by a round is no file to write through
        schreibe(ziel, neu);
        schreibe(zweiter, alt);
        schreibe(journal, text);
        for (const QByteArray &v : vorrat)
            ASSERT_EQ(::symlink(o.constData(), v.constData()), 0);
        fehler.clear();
        // The racer swaps once the restored file has stepped aside for the old one, and keeps
        // swapping until the start is done.
        std::atomic<bool> halt{false};
        std::atomic<int> tausche{0};
        std::thread racer([&] {
            struct stat sb
            {
            };
            while (!halt.load() && ::lstat(beiseite.constData(), &sb) != 0) {
            }
            while (!halt.load()) {
                for (const QByteArray &v : vorrat)
                    if (::rename(v.constData(), z.constData()) == 0)
                        ++tausche;
                for (const QByteArray &v : vorrat)
                    ::symlink(o.constData(), v.constData());
            }
        });
        TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path());
        halt = true;
        racer.join();
        for (const QByteArray &v : vorrat)
            ::unlink(v.constData());
        getroffen += tausche.load() > 0;
        if (!qdbase::istDateiOhneLink(ziel)) {
            ++alsLink;
            continue;
        }
        const QByteArray jetzt = lies(ziel);
        EXPECT_TRUE(jetzt == alt || jetzt == neu) << runde;
    }
    EXPECT_GT(getroffen, 0);
    EXPECT_EQ(alsLink, 0) << "of " << getroffen << " rounds the racer swapped in";
    EXPECT_EQ(lies(opfer), opferVorher);
}

// A run killed after its swaps, the label file's second name then swapped for a link: the
// journal is refused, and neither that start nor the next one (killed with its box open
// before) deletes the other old file's second name or says the old data hold.
TEST_F(Unterbrochen, ARefusedJournalKeepsTheOldFilesAndClaimsNoOldData)
{
    qdtest::ScratchDataFolder aussen;
    const QString opfer = aussen.file("victim.db");
    fuelle(opfer, 4);
    const QString einst = daten.file("usereinstellungen.db");
    const QByteArray einstAlt = "alte Einstellungen";
    schreibe(einst + ".qdalt", einstAlt);
    schreibe(journal, "QDRESTORE FERTIG\n" + zeile(ziel, ziel + ".qdneu", ziel + ".qdalt") +
                          zeile(einst, einst + ".qdneu", einst + ".qdalt") + "ENDE\n");
    QFile::remove(ziel + ".qdalt");
    ASSERT_TRUE(QFile::link(opfer, ziel + ".qdalt"));
    const QString marke = qdbackup::restoreLaeuftDatei(daten.path());
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        // The second start follows one killed with its box open: the marker is still there.
        if (start == 1)
            schreibe(marke, {});
        fehler.clear();
        EXPECT_FALSE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path()));
        EXPECT_EQ(fehler.size(), start < 2 ? 1 : 0) << qPrintable(fehler.join('|'));
        for (const QString &f : fehler) {
            EXPECT_FALSE(f.contains(QStringLiteral("unverändert")) ||
                         f.contains(QStringLiteral("keine Datei wurde verändert")))
                << qPrintable(f);
            EXPECT_TRUE(f.contains(QStringLiteral("nicht sicher"))) << qPrintable(f);
        }
        EXPECT_EQ(lies(einst + ".qdalt"), einstAlt);
        EXPECT_EQ(lies(ziel), neu);
        EXPECT_TRUE(qdbase::existiertOhneLink(journal + ".abgelehnt"));
    }
}

// A journal refused while an earlier refused one lies there: neither journal, nor a private
// name of an old file that is no second name of it, is lost, and the one message names the
// kept files in full.
TEST_F(Unterbrochen, ASecondRefusalKeepsTheFirstJournalAndEveryNameOfItsRun)
{
    qdtest::ScratchDataFolder aussen;
    const QString opfer = aussen.file("victim.db");
    schreibe(opfer, "fremd");
    const QString einst = daten.file("usereinstellungen.db");
    schreibe(einst, "Einstellungen");
    ASSERT_TRUE(QFile::link(opfer, einst + ".qdalt"));
    schreibe(ziel + ".qdzurueck", "nur hier");
    schreibe(journal + ".abgelehnt", "erstes Protokoll");
    const QByteArray zweites = "QDRESTORE\n" + zeile(ziel, ziel + ".qdneu", ziel + ".qdalt") +
                               zeile(einst, einst + ".qdneu", einst + ".qdalt") + "ENDE\n";
    schreibe(journal, zweites);

    EXPECT_FALSE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path()));
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_EQ(lies(journal + ".abgelehnt"), zweites);
    EXPECT_EQ(lies(journal + ".abgelehnt.1"), "erstes Protokoll");
    const QStringList privat =
        QDir(daten.path()).entryList({QStringLiteral("userLabel.db.qdzurueck*")}, QDir::Files);
    ASSERT_EQ(privat.size(), 1) << qPrintable(privat.join('|'));
    EXPECT_EQ(lies(daten.file(privat.first())), "nur hier");
    EXPECT_EQ(lies(ziel + ".qdalt"), alt);
    EXPECT_EQ(lies(ziel), neu);
    EXPECT_EQ(lies(opfer), "fremd");
    for (const QString &n : {ziel + ".qdalt", daten.file(privat.first()), einst + ".qdalt",
                             journal + ".abgelehnt", journal + ".abgelehnt.1"})
        EXPECT_TRUE(fehler.first().contains(n)) << qPrintable(n) << " | "
                                                << qPrintable(fehler.first());

    // The user deletes the last refused journal only: the first one still keeps its run's files.
    ASSERT_TRUE(QFile::remove(journal + ".abgelehnt"));
    fehler.clear();
    TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path());
    EXPECT_EQ(lies(ziel + ".qdalt"), alt);
    EXPECT_EQ(lies(daten.file(privat.first())), "nur hier");
    // Once every refused journal is gone, the next start removes them.
    ASSERT_TRUE(QFile::remove(journal + ".abgelehnt.1"));
    TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path());
    EXPECT_FALSE(QFileInfo::exists(ziel + ".qdalt"));
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));
}

// What a run cut off at any point leaves under the names of a run goes at the next start.
TEST_F(Unterbrochen, EveryLeftoverOfARunGoesAtTheNextStart)
{
    QFile::remove(journal);
    const QStringList reste = {ziel + ".qdalt", ziel + ".qdneu", ziel + ".qdzurueck",
                               ziel + ".qdalt.2", ziel + ".qdneu.qdtmp", ziel + ".qdalt.qdtmp"};
    for (const QString &n : reste)
        schreibe(n, "Rest");
    TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path());
    for (const QString &n : reste)
        EXPECT_FALSE(QFileInfo::exists(n)) << qPrintable(n);
    EXPECT_EQ(lies(ziel), neu);
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));
}

// A refused journal that cannot be put aside stays where it is, so the old file of its run
// stays too: the start after the next one, which puts it aside, still finds it.
TEST_F(Unterbrochen, ARefusedJournalThatCannotBePutAsideStaysAndKeepsTheOldFile)
{
    schreibe(journal, "kein Protokoll");
    {
        const auto echt = dateiIO().ohneErsetzen;
        auto u = dateiIO().ohneErsetzen.scoped([&](const QString &von, const QString &nach) {
            if (nach == journal + ".abgelehnt") {
                errno = EIO;
                return false;
            }
            return echt(von, nach);
        });
        EXPECT_FALSE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path()));
    }
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler.first().contains(QStringLiteral("nicht beiseitegelegt werden konnte")) &&
                fehler.first().contains(QStringLiteral("löschen Sie die Datei ") + journal +
                                        QLatin1Char(';')))
        << qPrintable(fehler.first());
    EXPECT_EQ(lies(journal), "kein Protokoll");
    EXPECT_EQ(lies(ziel + ".qdalt"), alt);

    fehler.clear();
    EXPECT_FALSE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path()));
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler.first().contains(ziel + ".qdalt")) << qPrintable(fehler.first());
    EXPECT_EQ(lies(journal + ".abgelehnt"), "kein Protokoll");
    fehler.clear();
    TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path());
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));
    EXPECT_EQ(lies(ziel + ".qdalt"), alt);
    EXPECT_EQ(lies(ziel), neu);
}

// The old file's second name swapped for a link right before the rollback's rename to the
// live name, and the start killed right after that rename: the live name holds the checked old
// file, never the link, and the next start opens no link.
TEST_F(Unterbrochen, AStartKilledRightAfterTheRenameLeavesTheCheckedFileLive)
{
    qdtest::ScratchDataFolder aussen;
    const QString opfer = aussen.file("victim.db");
    fuelle(opfer, 4);
    const QByteArray opferVorher = lies(opfer);
    const QString zweiter = ziel + ".qdalt";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const auto echt = dateiIO().ohneErsetzen;
        auto u = dateiIO().ohneErsetzen.scoped([&](const QString &von, const QString &nach) {
            if (nach != ziel || von == ziel + ".qdneu")
                return echt(von, nach);
            QFile::remove(zweiter);
            if (!QFile::link(opfer, zweiter))
                ::_exit(4);
            const bool ok = echt(von, nach);
            ::raise(SIGKILL);
            return ok;
        });
        TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_TRUE(qdbase::istDateiOhneLink(ziel));
    EXPECT_EQ(lies(ziel), alt);
    fehler.clear();
    TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path());
    EXPECT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(qdbase::istDateiOhneLink(ziel));
    EXPECT_EQ(lies(ziel), alt);
    EXPECT_EQ(lies(opfer), opferVorher);
}

// A start that finds a link at a live database's name, as a rollback cut off while another
// process swapped names could leave it: the link is never opened or followed, the old file is
// put back, and one message says both.
TEST_F(Unterbrochen, ALinkAtTheLiveNameIsMovedAsideAndNeverOpened)
{
    qdtest::ScratchDataFolder aussen;
    const QString opfer = aussen.file("victim.db");
    fuelle(opfer, 4);
    const QByteArray opferVorher = lies(opfer);
    for (const bool mitJournal : {true, false}) {
        SCOPED_TRACE(mitJournal);
        fehler.clear();
        QFile::remove(ziel + ".abgelehnt");
        QFile::remove(ziel);
        ASSERT_TRUE(QFile::link(opfer, ziel));
        if (mitJournal) {
            schreibe(ziel + ".qdneu", neu);
        } else {
            QFile::remove(journal);
            QFile::remove(ziel + ".qdalt");
        }
        TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path());
        ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
        EXPECT_TRUE(fehler.first().startsWith(
            ziel + QStringLiteral(" ist ein Verweis (Link) und wird nicht geöffnet; es wurde als ") +
            ziel + QStringLiteral(".abgelehnt beiseitegelegt. Worauf ein Verweis zeigt, bleibt "
                                  "unverändert.")))
            << qPrintable(fehler.first());
        EXPECT_EQ(QFileInfo(ziel + ".abgelehnt").symLinkTarget(), opfer);
        EXPECT_EQ(lies(opfer), opferVorher);
        if (mitJournal) {
            EXPECT_TRUE(fehler.first().contains(
                QStringLiteral("es gelten die Daten wie vor der Rücksicherung")))
                << qPrintable(fehler.first());
            EXPECT_TRUE(qdbase::istDateiOhneLink(ziel));
            EXPECT_EQ(lies(ziel), alt);
            EXPECT_FALSE(qdbase::existiertOhneLink(journal));
        } else {
            EXPECT_FALSE(qdbase::existiertOhneLink(ziel));
        }
    }
}

// A pipe at the live name whose first spare name is taken moves to the next free one, and
// the start says where it went; it is never opened.
TEST_F(Unterbrochen, APipeAtTheLiveNameMovesToAFreeNameAndIsNamedAsWhatItIs)
{
    QFile::remove(journal);
    QFile::remove(ziel + ".qdalt");
    QFile::remove(ziel);
    ASSERT_EQ(::mkfifo(QFile::encodeName(ziel).constData(), 0600), 0);
    schreibe(ziel + ".abgelehnt", "frueher");
    TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path());
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_EQ(fehler.first(),
              ziel + QStringLiteral(" ist keine gewöhnliche Datei und wird nicht geöffnet; es "
                                    "wurde als ") +
                  ziel + QStringLiteral(".abgelehnt2 beiseitegelegt."));
    EXPECT_FALSE(qdbase::existiertOhneLink(ziel));
    struct stat sb
    {
    };
    ASSERT_EQ(::lstat(QFile::encodeName(ziel + ".abgelehnt2").constData(), &sb), 0);
    EXPECT_TRUE(S_ISFIFO(sb.st_mode));
    EXPECT_EQ(lies(ziel + ".abgelehnt"), "frueher");
}

TEST_F(Unterbrochen, ALogThatCannotBeRemovedKeepsTheRestoredFileAndTheJournal)
{
    // Played into the old file when it opened, the log would change it.
    ASSERT_TRUE(QDir().mkdir(ziel + "-wal"));
    EXPECT_TRUE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path()));
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler.first().startsWith(
        QStringLiteral("Eine unterbrochene Rücksicherung konnte nicht zurückgenommen werden")))
        << qPrintable(fehler.first());
    EXPECT_TRUE(fehler.first().contains(ziel)) << qPrintable(fehler.first());
    EXPECT_EQ(lies(ziel), neu);
    EXPECT_EQ(lies(ziel + ".qdalt"), alt);
    EXPECT_EQ(lies(journal), text);
}

// A journal whose old file could not be put back stays for the next start, which would put
// that file over the label file: an automatic restore meanwhile is refused with the journal's
// one message, and the label file stays as it is.
TEST_F(Unterbrochen, AnAutomaticRestoreWaitsForAJournalThatStays)
{
    const QString kopie = daten.path() + QStringLiteral("Backup/auto/userLabel.db.BUP");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(kopie).absolutePath()));
    fuelle(kopie, 7);
    ASSERT_TRUE(QDir().mkdir(ziel + "-wal"));
    EXPECT_TRUE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path()));
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));

    fehler.clear();
    QStringList fertig;
    auto f = dialoge().fertig.scoped([&](const QString &, const QString &t) { fertig << t; });
    oBackupAutoFkt().Restore(daten.path() + QStringLiteral("Backup/auto/"),
                             QStringLiteral("userLabel.db"), nullptr, nullptr, nullptr, nullptr, {});
    EXPECT_NE(oBackupAutoFkt().letzterCode(), eAutorestoreOk);
    EXPECT_TRUE(fertig.isEmpty()) << qPrintable(fertig.join('|'));
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler.first().startsWith(
        QStringLiteral("Eine unterbrochene Rücksicherung konnte nicht zurückgenommen werden")))
        << qPrintable(fehler.first());
    EXPECT_EQ(lies(ziel), neu);
    EXPECT_EQ(lies(ziel + ".qdalt"), alt);
    EXPECT_EQ(lies(journal), text);
}

// What a start says of a rollback is what the live file holds: the restored data where the old
// file's second name is gone, the old data where a rollback was cut off after it put the old
// file back.
TEST_F(Unterbrochen, TheRollbackSaysWhichDataTheLiveFileHolds)
{
    const QString zweiter = ziel + ".qdalt";
    const QString wie = QStringLiteral("es gelten die Daten wie vor der Rücksicherung");

    ASSERT_TRUE(QFile::remove(zweiter));
    EXPECT_TRUE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path()));
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_FALSE(fehler.first().contains(wie)) << qPrintable(fehler.first());
    EXPECT_TRUE(fehler.first().contains(QStringLiteral("sie enthalten die zurückgesicherten "
                                                       "Daten: ") +
                                        ziel))
        << qPrintable(fehler.first());
    EXPECT_EQ(lies(ziel), neu);
    EXPECT_FALSE(qdbase::existiertOhneLink(journal));

    // Cut off right after the old file took its name back, the next start finds the restored
    // file aside and says that the old data are back.
    fuelle(zweiter, 3);
    alt = lies(zweiter);
    schreibe(journal, text);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const auto echt = dateiIO().ohneErsetzen;
        auto u = dateiIO().ohneErsetzen.scoped([&](const QString &von, const QString &nach) {
            const bool ok = echt(von, nach);
            if (nach == ziel && von != ziel + ".qdneu")
                ::raise(SIGKILL);
            return ok;
        });
        TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_EQ(lies(ziel), alt);
    ASSERT_TRUE(QFileInfo::exists(journal));
    fehler.clear();
    EXPECT_TRUE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path()));
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler.first().contains(wie)) << qPrintable(fehler.first());
    EXPECT_EQ(lies(ziel), alt);
    QStringList rest = QDir(daten.path()).entryList(QDir::Files);
    rest.sort();
    EXPECT_EQ(rest, QStringList({"userLabel.db", "userdaten.db", "usereinstellungen.db",
                                 "userlogbuch.db"}));
}

// A finished swap whose old file left a hot log beside the new one: the start removes the log,
// so that it is never played into the restored file.
TEST_F(Unterbrochen, AFinishedSwapKeepsTheRestoredFileWhenALogOfTheOldOneLiesBesideIt)
{
    const QString zweiter = ziel + ".qdalt";
    // The old file live with a transaction cut off: its log holds the old pages.
    ASSERT_TRUE(QFile::rename(ziel, ziel + ".qdneu"));
    ASSERT_TRUE(QFile::rename(zweiter, ziel));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(ziel).constData(), &db);
        sqlite3_exec(db,
                     "PRAGMA cache_size=2; BEGIN; CREATE TABLE spaeter(x BLOB);"
                     "WITH RECURSIVE z(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM z WHERE "
                     "i < 400) INSERT INTO spaeter SELECT randomblob(600) FROM z;"
                     "DELETE FROM t;",
                     nullptr, nullptr, nullptr);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_GT(QFileInfo(ziel + "-journal").size(), 0);
    // Then the swap: the old file under its second name, the restored one live.
    ASSERT_EQ(::link(QFile::encodeName(ziel).constData(), QFile::encodeName(zweiter).constData()),
              0);
    ASSERT_EQ(std::rename(QFile::encodeName(ziel + ".qdneu").constData(),
                          QFile::encodeName(ziel).constData()),
              0);
    schreibe(journal, "QDRESTORE FERTIG\n" + zeile(ziel, ziel + ".qdneu", zweiter) + "ENDE\n");
    ASSERT_EQ(lies(ziel), neu);

    TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path());
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));
    EXPECT_FALSE(qdbase::existiertOhneLink(ziel + "-journal"));
    EXPECT_FALSE(qdbase::existiertOhneLink(journal));
    EXPECT_FALSE(qdbase::existiertOhneLink(zweiter));
    // Opened, the file is the restored one: its tables and its rows.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(ziel).constData(), &db), SQLITE_OK);
    const auto zahl = [&](const char *sql) {
        sqlite3_stmt *st = nullptr;
        int64_t n = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return n;
    };
    EXPECT_EQ(zahl("SELECT count(*) FROM sqlite_master WHERE name = 'spaeter'"), 0);
    EXPECT_EQ(zahl("SELECT count(*) FROM t"), 300);
    sqlite3_close(db);
    EXPECT_EQ(lies(ziel), neu);
}

// --- A restore killed at any point leaves the old set or the new one

class Abgeschossen : public Rueck, public ::testing::WithParamInterface<bool>
{
};

TEST_P(Abgeschossen, OldOrNewSetNeverAMix)
{
    const bool packen = GetParam();
    ASSERT_TRUE(sichere(packen));
    const QStringList namen = {"usereinstellungen.db", "userLabel.db", "userdaten.db",
                               "userlogbuch.db"};
    QMap<QString, QByteArray> neu;
    for (const QString &n : namen)
        neu[n] = lies(daten.file(n));
    // The live set differs from the backup in every file; the logbook is absent.
    for (const char *n : {"usereinstellungen.db", "userLabel.db", "userdaten.db"})
        fuelle(daten.file(QString::fromLatin1(n)), 7);
    ASSERT_TRUE(QFile::remove(daten.file("userlogbuch.db")));
    QMap<QString, QByteArray> alt;
    for (const QString &n : namen)
        alt[n] = lies(daten.file(n));
    // Restores the old live set between the runs.
    const auto setzeAlt = [&] {
        for (const QString &n : namen) {
            QFile::remove(daten.file(n));
            if (!alt[n].isEmpty())
                schreibe(daten.file(n), alt[n]);
        }
    };

    int alteGesehen = 0, neueGesehen = 0;
    bool durchgelaufen = false;
    // Kills at the n-th rename, then at the n-th write of a block.
    for (const bool beiUmbenennen : {true, false}) {
        for (int n = 1; n <= 60 && !durchgelaufen; ++n) {
            SCOPED_TRACE(testing::Message() << (beiUmbenennen ? "rename " : "write ") << n);
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                auto k = qdtest::ohneKernKopie();
                int zaehler = 0;
                auto u = dateiIO().umbenennen.scoped([&](const QString &von, const QString &nach) {
                    if (beiUmbenennen && ++zaehler == n)
                        ::raise(SIGKILL);
                    return std::rename(QFile::encodeName(von).constData(),
                                       QFile::encodeName(nach).constData()) == 0;
                });
                auto w = dateiIO().schreiben.scoped([&](QIODevice &d, const char *p, int64_t m) {
                    if (!beiUmbenennen && ++zaehler == n)
                        ::raise(SIGKILL);
                    return int64_t(d.write(p, std::min<int64_t>(m, 4096)));
                });
                fehler.clear();
                zuruecksichern(satz);
                ::_exit(fehler.isEmpty() ? 0 : 3);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            const bool getoetet = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            if (!getoetet) {
                ASSERT_TRUE(WIFEXITED(status));
                ASSERT_EQ(WEXITSTATUS(status), 0);
                durchgelaufen = true;
            }
            // What the next start does.
            fehler.clear();
            TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path());
            QMap<QString, QByteArray> jetzt;
            for (const QString &name : namen)
                jetzt[name] = lies(daten.file(name));
            const bool istAlt = jetzt == alt, istNeu = jetzt == neu;
            EXPECT_TRUE(istAlt || istNeu);
            // A restore cut off before it was done is told once: the old data hold.
            if (getoetet && istAlt) {
                EXPECT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
                EXPECT_TRUE(fehler.value(0) == QStringLiteral("Die Rücksicherung wurde "
                                                              "unterbrochen; Ihre bisherigen "
                                                              "Daten sind unverändert.") ||
                            fehler.value(0).contains(QStringLiteral(
                                "es gelten die Daten wie vor der Rücksicherung")))
                    << qPrintable(fehler.value(0));
            } else {
                EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));
            }
            alteGesehen += istAlt;
            neueGesehen += istNeu;
            // Nothing of the run is left behind.
            const QStringList rest = QDir(daten.path()).entryList(QDir::Files);
            for (const QString &r : rest)
                EXPECT_TRUE(namen.contains(r)) << qPrintable(r);
            if (!durchgelaufen)
                setzeAlt();
        }
        if (beiUmbenennen) {
            ASSERT_TRUE(durchgelaufen);
            durchgelaufen = false;
            setzeAlt();
        }
    }
    EXPECT_TRUE(durchgelaufen);
    EXPECT_GT(alteGesehen, 2);
    EXPECT_GE(neueGesehen, 2);
}
INSTANTIATE_TEST_SUITE_P(PlainAndPacked, Abgeschossen, ::testing::Bool());

// A copy of the restore that finds the disk full: one message that says so and that nothing
// was restored; every live file as it was.
TEST_F(Rueck, ACopyOnAFullDiskIsOneMessageThatSaysSo)
{
    ASSERT_TRUE(sichere(false));
    for (const char *n : {"usereinstellungen.db", "userLabel.db", "userdaten.db"})
        fuelle(daten.file(QString::fromLatin1(n)), 5);
    const auto vorher = stand(daten.path());
    const struct
    {
        const char *wo;
        int64_t imKern;
    } faelle[] = {{"im Kern", kKernSchreibfehler}, {"gepuffert", kKernNichtMoeglich}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.wo);
        fehler.clear();
        {
            // The disk is full from the copy of USERDATEN.DB on.
            bool voll = false;
            auto k = dateiIO().imKern.scoped([&](int von, int nach, int64_t ab, int64_t n) {
                char pfad[64];
                std::snprintf(pfad, sizeof pfad, "/proc/self/fd/%d", von);
                voll = voll || QFileInfo(QString::fromLatin1(pfad))
                                   .symLinkTarget()
                                   .endsWith(QLatin1String("USERDATEN.DB"));
                if (!voll) {
                    loff_t a = ab, b = ab;
                    return int64_t(::copy_file_range(von, &a, nach, &b, size_t(n), 0));
                }
                errno = ENOSPC;
                return f.imKern;
            });
            auto w = dateiIO().schreiben.scoped([&](QIODevice &, const char *, int64_t) {
                errno = ENOSPC;
                return int64_t(-1);
            });
            zuruecksichern(satz);
        }
        EXPECT_EQ(stand(daten.path()), vorher);
        ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
        EXPECT_TRUE(fehler[0].startsWith(QStringLiteral("Für die Datei USERDATEN.DB ist nicht "
                                                        "genug Speicherplatz frei")))
            << qPrintable(fehler[0]);
        EXPECT_TRUE(fehler[0].endsWith(QStringLiteral("Es wurde keine Datei zurückgesichert; die "
                                                      "vorhandenen Daten sind unverändert.")))
            << qPrintable(fehler[0]);
    }
}

// --- Renames that must not replace, on a file system without RENAME_NOREPLACE

struct OhneFlag
{
    const char *name;
    int errnoWert; // what renameat2 answers for the flag
    bool nachLink; // the other file comes between the link and the removal of the old name
};

class OhneNoReplace : public Unterbrochen, public ::testing::WithParamInterface<OhneFlag>
{
};

// The take-back of an interrupted restore puts the old file back under the live name; another
// file takes that name right before the rename, or right after its link: the other file stays,
// the old one keeps its second name and the journal stays for the next start.
TEST_P(OhneNoReplace, TheOldFileIsPutBackWithoutReplacingOrLosingAFile)
{
    const OhneFlag f = GetParam();
    const QString zweiter = ziel + ".qdalt";
    const QByteArray anderer = "eine andere Datei";
    // Another file written and renamed over the live name.
    const auto andererKommt = [&] {
        schreibe(ziel + ".anders", anderer);
        ASSERT_EQ(std::rename(QFile::encodeName(ziel + ".anders").constData(),
                              QFile::encodeName(ziel).constData()),
                  0);
    };
    int gekommen = 0;
    // Before the old file's rename to the live name, or after it took that name (the link of
    // the rename without the flag, or a rename that replaces).
    const auto vorher = [&](const QString &von, const QString &nach) {
        if (!f.nachLink && von == ziel + ".qdzurueck" && nach == ziel && gekommen++ == 0)
            andererKommt();
    };
    const auto nachher = [&](const QString &von, const QString &nach) {
        if (f.nachLink && von == ziel + ".qdzurueck" && nach == ziel && gekommen++ == 0)
            andererKommt();
    };
    auto ohne = dateiIO().renameOhneErsetzen.scoped([&](const char *von, const char *nach) {
        vorher(QFile::decodeName(von), QFile::decodeName(nach));
        errno = f.errnoWert;
        return -1;
    });
    auto link = dateiIO().verknuepfen.scoped([&](const char *von, const char *nach) {
        const int r = ::link(von, nach);
        if (r == 0)
            nachher(QFile::decodeName(von), QFile::decodeName(nach));
        return r;
    });
    auto ersetzend = dateiIO().umbenennen.scoped([&](const QString &von, const QString &nach) {
        vorher(von, nach);
        const bool ok = std::rename(QFile::encodeName(von).constData(),
                                    QFile::encodeName(nach).constData()) == 0;
        if (ok)
            nachher(von, nach);
        return ok;
    });
    EXPECT_TRUE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path()));
    EXPECT_EQ(gekommen, 1);
    // Every file is still there: the other one, the old one and the restored one.
    EXPECT_EQ(lies(ziel), anderer);
    EXPECT_EQ(lies(zweiter), alt);
    EXPECT_EQ(lies(ziel + ".qdneu"), neu);
    EXPECT_EQ(lies(journal), text);
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler[0].startsWith(QStringLiteral("Eine unterbrochene Rücksicherung konnte "
                                                    "nicht zurückgenommen werden")))
        << qPrintable(fehler[0]);
}
INSTANTIATE_TEST_SUITE_P(EinvalUndEnosys, OhneNoReplace,
                         ::testing::Values(OhneFlag{"EinvalVorher", EINVAL, false},
                                           OhneFlag{"EinvalNachDemLink", EINVAL, true},
                                           OhneFlag{"EnosysVorher", ENOSYS, false},
                                           OhneFlag{"EnosysNachDemLink", ENOSYS, true}),
                         [](const auto &i) { return std::string(i.param.name); });

// Without the flag a rename to a free name still takes place, and the old file is back.
TEST_F(Unterbrochen, WithoutTheNoReplaceFlagTheOldFileIsPutBack)
{
    for (const int e : {EINVAL, ENOSYS}) {
        SCOPED_TRACE(e);
        fehler.clear();
        schreibe(ziel, neu);
        schreibe(ziel + ".qdalt", alt);
        schreibe(journal, text);
        auto ohne = dateiIO().renameOhneErsetzen.scoped([&](const char *, const char *) {
            errno = e;
            return -1;
        });
        EXPECT_TRUE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path()));
        EXPECT_EQ(lies(ziel), alt);
        EXPECT_FALSE(QFileInfo::exists(ziel + ".qdalt"));
        EXPECT_FALSE(QFileInfo::exists(ziel + ".qdneu"));
        EXPECT_FALSE(QFileInfo::exists(journal));
        ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
        EXPECT_TRUE(fehler[0].contains(QStringLiteral("es gelten die Daten wie vor der "
                                                      "Rücksicherung")));
    }
}

} // namespace restore_test
