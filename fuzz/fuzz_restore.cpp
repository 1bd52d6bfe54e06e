// Fuzz target of the restore: one archive of a packed backup set is replaced by the input's
// bytes and the chosen files of the set are restored into a scratch data folder. Property: a
// refused restore leaves the data folder exactly as it was; an accepted one changes only the
// chosen files, each to the bytes its archive holds.
//
// Input: a byte whose bits choose the set's files, a byte naming the archive that is
// replaced (beyond the last one: none), then the archive bytes.
//
// With the second byte kJournal the rest is instead the journal of a cut-off restore ("@D@"
// stands for the data folder), read by the start; the first byte's bits lay out the folder
// (see legeJournalAn). Property: nothing outside the data folder changes, no live file
// becomes a link or takes bytes that were not under its own, its copy's or its old file's
// name, nothing but a restore's own names changes, and a refused journal changes none of them.
//
// With QD_FUZZ_SEEDS=<folder> the target writes seed inputs and ends.
#include "fuzzsupport.h"

#include "backup/BackupIntern.h"
#include "backup/BackupRestoreFkt.h"
#include "base/oDates.h"
#include "data/SQLiteDriverListe.h"
#include "data/oSetups.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <sys/stat.h>

using qdfuzz::Reader;

namespace {

const QStringList kDateien = {QStringLiteral("userLabel.db"), QStringLiteral("userdaten.db"),
                              QStringLiteral("usereinstellungen.db")};

// The second input byte that makes the rest a journal.
constexpr uint8_t kJournal = 0xfe;

struct Welt
{
    ToSetups setups;
    QString daten, backup, satz;
    QString aussen;      // a folder beside the data folder with a foreign database
    QStringList meldungen; // the error messages of one run
    QMap<QString, QByteArray> live;      // the live files before each run, by name
    QMap<QString, QByteArray> gesichert; // the files as the set holds them, by upper-case name
    QStringList archive;                 // the set's archives, by name
    QMap<QString, QByteArray> archivBytes;
};

Welt &welt()
{
    static Welt w;
    return w;
}

[[noreturn]] void fehlschlag(const char *was)
{
    std::fprintf(stderr, "fuzz_restore: %s\n", was);
    std::abort();
}

void fuelle(const QString &datei, int zeilen)
{
    QFile::remove(datei);
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(datei).constData(), &db) != SQLITE_OK)
        fehlschlag("no database");
    const QByteArray text =
        "CREATE TABLE t(a INTEGER PRIMARY KEY, b TEXT);"
        "WITH RECURSIVE z(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM z WHERE i < " +
        QByteArray::number(zeilen) + ") INSERT INTO t(b) SELECT printf('zeile %d', i) FROM z;";
    if (sqlite3_exec(db, text.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fehlschlag("no table");
    sqlite3_close(db);
}

// Every file of the data folder outside the backup and temporary folders, by lower-case
// relative name; folders appear with an empty value.
QMap<QString, QByteArray> stand(const QString &ordner)
{
    QMap<QString, QByteArray> m;
    QDirIterator it(ordner,
                    QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString rel = QDir(ordner).relativeFilePath(p);
        if (rel.startsWith(QLatin1String("Backup")) || rel.startsWith(QLatin1String("temp")))
            continue;
        // A link or a pipe by what it is, never read.
        const QFileInfo fi = it.fileInfo();
        if (fi.isSymLink())
            m.insert(rel.toLower(), "-> " + fi.symLinkTarget().toUtf8());
        else if (fi.isDir())
            m.insert(rel.toLower() + QStringLiteral("/"), QByteArray());
        else if (!fi.isFile())
            m.insert(rel.toLower(), "keine Datei");
        else
            m.insert(rel.toLower(), qdfuzz::readFile(p));
    }
    return m;
}

// The bytes of the archive's entry of that name (letter case ignored); null when none reads.
QByteArray eintrag(const QByteArray &archiv, const QString &name)
{
    for (const qdfuzz::ZipEintrag &e : qdfuzz::zipEintraege(archiv))
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.ganz ? e.daten : QByteArray();
    return QByteArray();
}

PFortschrittBackupRestore endeNach(QString &ende)
{
    return [&ende](enumBackupRestoreFortschritt m, const QString &, int64_t, int64_t,
                   const QString &s2, int64_t, int64_t, bool &) {
        if (m == eBackupRestoreFEnde || m == eBackupRestoreFAbbruch)
            ende = s2;
    };
}

void baueWelt()
{
    Welt &w = welt();
    w.daten = qdfuzz::scratch() + QStringLiteral("daten/");
    QDir().mkpath(w.daten + QStringLiteral("temp"));
    oSetups = &w.setups;
    w.setups.Dirs.DirDaten = w.daten;
    w.setups.Dirs.DirTemp = w.daten + QStringLiteral("temp/");
    w.setups.Dirs.AutobackupPfad = QStringLiteral("Backup/auto/");
    w.setups.Extern.Programme.QardistoPfadDaten = w.daten;
    oDates().setClock([] { return QDateTime(QDate(2023, 10, 31), QTime(13, 45, 12)); });
    static auto frage = qdbackup::dialoge().frage.scoped(
        [](const QString &, const QString &, const QString &, bool) { return false; });
    static auto fehler = qdbackup::dialoge().fehler.scoped(
        [](const QString &t) { welt().meldungen << t; });
    static auto fertig = qdbackup::dialoge().fertig.scoped([](const QString &, const QString &) {});
    int zeilen = 40;
    for (const QString &n : kDateien)
        fuelle(w.daten + n, zeilen += 7);
    for (const QString &n : kDateien)
        w.gesichert.insert(n.toUpper(), qdfuzz::readFile(w.daten + n));

    w.backup = w.daten + QStringLiteral("Backup/");
    TBackupBaum b;
    oBackupRestoreFkt().AufbauAuswahlundDatensicherungsart(true, &b, nullptr);
    QString ende;
    oBackupRestoreFkt().SichereDateien(true, w.backup, TBackupRestoreFkt::Satzordner(1), 1, b,
                                       false, false, false, true, {}, {}, endeNach(ende));
    sqliteDriverListe().SchliesseConnections(false);
    w.satz = QStringLiteral("20231031_1345_1");
    const QString s = w.backup + w.satz + QLatin1Char('/');
    w.archive = QDir(s).entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
    if (w.archive.isEmpty())
        fehlschlag("the backup wrote no archive");
    for (const QString &a : std::as_const(w.archive))
        w.archivBytes.insert(a, qdfuzz::readFile(s + a));
    // The live files differ from the set, so that every write shows.
    for (const QString &n : kDateien)
        fuelle(w.daten + n, zeilen += 11);
    for (const QString &n : kDateien)
        w.live.insert(n, qdfuzz::readFile(w.daten + n));
    w.aussen = qdfuzz::scratch() + QStringLiteral("aussen/");
    QDir().mkpath(w.aussen);
    fuelle(w.aussen + QStringLiteral("fremd.db"), 13);
}

// The folder as a cut-off restore might leave it, by the bits of lage: 1 the label file's
// old file is a link to the foreign database, 2 the user data's old file is the set's copy,
// 4 the settings' checked copy is the set's copy, 8 the journal is a pipe, 16 a link to the
// foreign database, 32 the journal text is padded past a journal's size.
void legeJournalAn(uint8_t lage, const QByteArray &roh)
{
    const Welt &w = welt();
    if (lage & 1)
        QFile::link(w.aussen + QStringLiteral("fremd.db"),
                    w.daten + QStringLiteral("userLabel.db.qdalt"));
    if (lage & 2)
        qdfuzz::writeFile(w.daten + QStringLiteral("userdaten.db.qdalt"),
                          w.gesichert.value(QStringLiteral("USERDATEN.DB")));
    if (lage & 4)
        qdfuzz::writeFile(w.daten + QStringLiteral("usereinstellungen.db.qdneu"),
                          w.gesichert.value(QStringLiteral("USEREINSTELLUNGEN.DB")));
    const QString journal = w.daten + QStringLiteral("qdrestore.lst");
    if (lage & 8) {
        ::mkfifo(QFile::encodeName(journal).constData(), 0600);
        return;
    }
    if (lage & 16) {
        QFile::link(w.aussen + QStringLiteral("fremd.db"), journal);
        return;
    }
    QByteArray text = roh;
    text.replace("@D@", QFile::encodeName(w.daten));
    if (lage & 32)
        text += QByteArray(int(qdbackup::kJournalHoechstens), ' ');
    qdfuzz::writeFile(journal, text);
}

// The names a journal's run may change: the live files, their copies, old files and logs,
// the journal itself.
bool namDesTauschs(const QString &name)
{
    for (const QString &n : kDateien) {
        const QString l = n.toLower();
        for (const char *e : {"", ".qdneu", ".qdalt", "-wal", "-shm", "-journal"})
            if (name == l + QLatin1String(e))
                return true;
    }
    return name.startsWith(QLatin1String("qdrestore.lst"));
}

void pruefeJournal(uint8_t lage, const QByteArray &roh)
{
    Welt &w = welt();
    legeJournalAn(lage, roh);
    const QMap<QString, QByteArray> aussenVorher = stand(w.aussen);
    const QMap<QString, QByteArray> vorher = stand(w.daten);
    w.meldungen.clear();
    TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(w.daten);
    const QMap<QString, QByteArray> nachher = stand(w.daten);
    if (stand(w.aussen) != aussenVorher)
        fehlschlag("a file outside the data folder changed");
    if (w.meldungen.size() > 1)
        fehlschlag("more than one message");
    const bool abgelehnt = !w.meldungen.isEmpty() &&
                           w.meldungen.first().contains(QLatin1String("nicht ausgeführt"));
    QSet<QString> namen;
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it)
        namen.insert(it.key());
    for (auto it = nachher.cbegin(); it != nachher.cend(); ++it)
        namen.insert(it.key());
    for (const QString &n : std::as_const(namen)) {
        const bool gleich = vorher.contains(n) == nachher.contains(n) &&
                            vorher.value(n) == nachher.value(n);
        if (gleich)
            continue;
        if (!namDesTauschs(n))
            fehlschlag("a file no restore writes changed");
        if (abgelehnt && !n.startsWith(QLatin1String("qdrestore.lst")))
            fehlschlag("a refused journal changed a file");
    }
    for (const QString &d : kDateien) {
        const QString l = d.toLower();
        if (!nachher.contains(l))
            continue;
        const QString voll = w.daten + d;
        struct stat sb
        {
        };
        if (::lstat(QFile::encodeName(voll).constData(), &sb) != 0 || !S_ISREG(sb.st_mode))
            fehlschlag("a live file is no regular file");
        const QByteArray b = nachher.value(l);
        if (b != vorher.value(l) && b != vorher.value(l + QStringLiteral(".qdalt")) &&
            b != vorher.value(l + QStringLiteral(".qdneu")))
            fehlschlag("a live file holds bytes from elsewhere");
    }
}

void writeSeeds(const QString &folder)
{
    const Welt &w = welt();
    const QString label = QStringLiteral("USERLABEL.DB.zip");
    const QByteArray gut = w.archivBytes.value(label);
    const uint8_t index = uint8_t(std::max<qsizetype>(0, w.archive.indexOf(label)));
    // Every file chosen, or the designed labels' archive alone (the fourth file of the tree).
    const QByteArray alle = QByteArray(1, char(0xff)) + char(index);
    const QByteArray label1 = QByteArray(1, char(0x08)) + char(index);
    QByteArray gekippt = gut;
    if (gekippt.size() > 80)
        gekippt[70] = char(gekippt[70] ^ 0x55);
    qdfuzz::writeSeed(folder, QStringLiteral("alle_gut"), QByteArray(1, char(0xff)) + char(0xff));
    qdfuzz::writeSeed(folder, QStringLiteral("label_echt"), label1 + gut);
    qdfuzz::writeSeed(folder, QStringLiteral("alle_label_echt"), alle + gut);
    qdfuzz::writeSeed(folder, QStringLiteral("alle_label_gekippt"), alle + gekippt);
    qdfuzz::writeSeed(folder, QStringLiteral("alle_label_halb"), alle + gut.left(gut.size() / 2));
    qdfuzz::writeSeed(folder, QStringLiteral("alle_label_leer"), alle);

    // Journals of a cut-off restore.
    const auto journal = [&](const char *name, uint8_t lage, const QByteArray &text) {
        qdfuzz::writeSeed(folder, QString::fromLatin1(name),
                          QByteArray(1, char(lage)) + char(kJournal) + text);
    };
    const QByteArray daten = "@D@userdaten.db\t@D@userdaten.db.qdneu\t@D@userdaten.db.qdalt\n";
    const QByteArray labelZeile = "@D@userLabel.db\t@D@userLabel.db.qdneu\t@D@userLabel.db.qdalt\n";
    const QByteArray einst =
        "@D@usereinstellungen.db\t@D@usereinstellungen.db.qdneu\t\n";
    journal("journal_zurueck", 2 | 4, "QDRESTORE\n" + daten + einst + "ENDE\n");
    journal("journal_fertig", 2 | 4, "QDRESTORE FERTIG\n" + daten + einst + "ENDE\n");
    journal("journal_alt_link", 1 | 2, "QDRESTORE\n" + daten + labelZeile + "ENDE\n");
    journal("journal_fremd", 2, "QDRESTORE\n@D@../aussen/fremd.db\t@D@x.qdneu\t\nENDE\n");
    journal("journal_pipe", 2 | 8, {});
    journal("journal_link", 2 | 16, {});
    journal("journal_zu_gross", 2 | 32, "QDRESTORE\n" + daten + "ENDE\n");
    journal("journal_halb", 2, "QDRESTORE\n" + daten);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qdfuzz::startEnvironment(argc, argv);
    baueWelt();
    const QString seeds = qdfuzz::seedFolder();
    if (!seeds.isEmpty()) {
        writeSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Welt &w = welt();
    Reader in(data, size);
    const uint8_t wahl = in.u8();
    const uint8_t ersetzt = in.u8();
    const QByteArray archiv = in.rest();

    // The live files and the set as they were made.
    for (const QString &e : QDir(w.daten).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot |
                                                    QDir::Hidden | QDir::System)) {
        if (e == QLatin1String("Backup") || e == QLatin1String("temp"))
            continue;
        if (!QFile::remove(w.daten + e))
            QDir(w.daten + e).removeRecursively();
    }
    for (auto it = w.live.cbegin(); it != w.live.cend(); ++it)
        qdfuzz::writeFile(w.daten + it.key(), it.value());
    if (ersetzt == kJournal) {
        pruefeJournal(wahl, archiv);
        return 0;
    }
    const QString s = w.backup + w.satz + QLatin1Char('/');
    QString ersetzteDatei;
    for (qsizetype i = 0; i < w.archive.size(); ++i) {
        const bool dieses = i == ersetzt;
        qdfuzz::writeFile(s + w.archive[i], dieses ? archiv : w.archivBytes.value(w.archive[i]));
        if (dieses)
            ersetzteDatei = w.archive[i];
    }

    TBackupBaum t;
    oBackupRestoreFkt().AufbauTreeviewEinzelsicherung(t, w.backup, w.satz);
    // The chosen files' names in the data folder, from the captions "… [NAME.zip]".
    QMap<QString, QString> gewaehlt; // lower-case name → archive
    int bit = 0;
    for (TBackupKnoten &k : t) {
        if (k.ebene != 1)
            continue;
        if (wahl & (1u << (bit++ % 8))) {
            k.zustand = kDateiGewaehlt;
            const qsizetype a = k.caption.lastIndexOf(QLatin1Char('['));
            const QString datei = k.caption.mid(a + 1).chopped(1);
            QString name = datei.toLower();
            if (name.endsWith(QLatin1String(".zip")))
                name.chop(4);
            gewaehlt.insert(name, datei);
        }
    }
    const QMap<QString, QByteArray> vorher = stand(w.daten);
    QString ende;
    oBackupRestoreFkt().SichereDateien(false, w.backup, w.satz, 1, t, false, false, false, false,
                                       {}, {}, endeNach(ende));
    sqliteDriverListe().SchliesseConnections(false);
    const QMap<QString, QByteArray> nachher = stand(w.daten);

    if (ende != QLatin1String("Einlesen der Dateien beendet")) {
        if (nachher != vorher)
            fehlschlag("a refused restore changed the data folder");
        return 0;
    }
    // Accepted: nothing but the chosen files changed, and each holds what its archive holds.
    for (auto it = nachher.cbegin(); it != nachher.cend(); ++it) {
        if (vorher.contains(it.key()) && vorher.value(it.key()) == it.value())
            continue;
        if (!gewaehlt.contains(it.key()))
            fehlschlag("a file nobody chose was written");
    }
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it)
        if (!nachher.contains(it.key()))
            fehlschlag("a file of the data folder went missing");
    for (auto it = gewaehlt.cbegin(); it != gewaehlt.cend(); ++it) {
        const QByteArray soll = it.value() == ersetzteDatei ? eintrag(archiv, it.key())
                                                            : w.gesichert.value(it.key().toUpper());
        if (soll.isNull() || nachher.value(it.key()) != soll)
            fehlschlag("a chosen file does not hold its archive's bytes");
    }
    return 0;
}
