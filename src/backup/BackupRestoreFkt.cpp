/*
 * Describes which user files belong to a backup, where each one lives, and what a backup folder
 * offers for restoring. The shared table Dateiliste carries this: its flags are fixed at compile
 * time, while names and captions stay empty until AufbauDateiliste has run, so the methods that
 * build lists, trees or restore targets call it first. EintragsOrdner then ties an entry to a live
 * folder, and PasstZuEintrag ties a file found in a backup to an entry. The set folder name made
 * by Satzordner is read back by position in the folder check and the restore list, so these three
 * must change together.
 */
#include "backup/BackupRestoreFkt.h"

#include "backup/BackupIntern.h"
#include "base/Programm.h"
#include "base/Sprache.h"
#include "base/oDates.h"
#include "base/oMessages.h"
#include "data/SQLiteDriverListe.h"
#include "data/oSetups.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

// Rows are matched by position with the texts in AufbauDateiliste, so both tables must be
// reordered together. The first two rows carry allelogs and auto_ as 1, which admits them to kinds
// 2 and 4. In every row start and endung are 0, so each file is found by its whole name.
std::array<TSaveArray, kDateilisteAnzahl> Dateiliste = {{
    {{}, {}, {}, 5, {}, {}, 1, 0, 1, 0, 0},
    {{}, {}, {}, 5, {}, {}, 1, 0, 1, 0, 0},
    {{}, {}, {}, 5, {}, {}, 0, 0, 0, 0, 0},
    {{}, {}, {}, 5, {}, {}, 0, 0, 0, 0, 0},
    {{}, {}, {}, 5, {}, {}, 0, 0, 0, 0, 0},
    {{}, {}, {}, 5, {}, {}, 0, 0, 0, 0, 0},
    {{}, {}, {}, 6, {}, {}, 0, 0, 0, 0, 0},
    {{}, {}, {}, 7, {}, {}, 0, 0, 0, 0, 0},
    {{}, {}, {}, 8, {}, {}, 0, 0, 0, 0, 0},
}};

namespace qdbackup {

// The dialogs the service shows go through this one shared object, created at the first call. Each
// lambda asks for oMessages() only when a dialog is really shown.
Dialoge &dialoge()
{
    static Dialoge d{
        qdbase::Seam<bool(const QString &, const QString &, const QString &, bool)>(
            [](const QString &c, const QString &u, const QString &f, bool v) {
                return oMessages().qvJaNeinFrage(c, u, f, v);
            }),
        qdbase::Seam<void(const QString &)>([](const QString &t) { oMessages().qvFehler(t); }),
        qdbase::Seam<void(const QString &, const QString &)>(
            [](const QString &u, const QString &t) { oMessages().qvFertig(u, t); })};
    return d;
}

} // namespace qdbackup

TBackupRestoreFkt &oBackupRestoreFkt()
{
    // Constructed at the first call, which is also when the constructor fetches the kind texts
    // through Sprachtext; they are not fetched again later.
    static TBackupRestoreFkt f;
    return f;
}

TBackupRestoreFkt::TBackupRestoreFkt()
{
    // The index is the kind number itself, with slot 0 unused. AufbauAuswahlRestore picks a
    // caption by the digit that ends a set folder's name, so the numbers must stay as they are.
    sBTyp[1] = Sprachtext(QStringLiteral("Vollsicherung (alle Dateien)"));
    sBTyp[2] = Sprachtext(QStringLiteral("alle Label- Dateien"));
    sBTyp[3] = Sprachtext(QStringLiteral("einzelne Dateien (nicht Diskette)"));
    sBTyp[4] = Sprachtext(QStringLiteral("Autobackup"));
    sBText[1] = Sprachtext(QStringLiteral("Es werden sämtliche Daten- und Einstellungsdateien "
                                          "gesichert, nicht jedoch das komplette Programm."));
    sBText[2] = Sprachtext(QStringLiteral("Es werden alle Label-Dateien gesichert."));
    sBText[3] = Sprachtext(QStringLiteral("Sie können während der Datensicherung auswählen, "
                                          "welche Dateien gesichert werden sollen."));
    sautoalle =
        Sprachtext(QStringLiteral("Es wird das Autobackup für die Labeldatei durchgeführt."));
}

// Writes only group, name and file name; folders and flags in the table keep their values, so it
// can be called again at any time. The label file and the data file each stand in two rows, which
// is why one file can match two entries.
void TBackupRestoreFkt::AufbauDateiliste()
{
    const QString setup = ToSQLiteDriverListe::GetDateiName(eTreiberTabUserEinstellungen);
    const QString label = ToSQLiteDriverListe::GetDateiName(eTreiberTabUserLabel);
    const QString daten = ToSQLiteDriverListe::GetDateiName(eTreiberTabUserDaten);
    const QString logbuch = ToSQLiteDriverListe::GetDateiName(eTreiberTabUserLogbuch);
    const QString calls = ToSQLiteDriverListe::GetDateiName(eTreiberTabUserCalls);
    const QString statistik = ToSQLiteDriverListe::GetDateiName(eTreiberTabUserStatistik);
    const QString diplom = ToSQLiteDriverListe::GetDateiName(eTreiberTabUserDiplom2);
    const struct
    {
        const char *gruppe;
        const char *name;
        QString datei;
    } texte[kDateilisteAnzahl] = {
        {"Programmeinstellungen", "Setup", setup},
        {"Labeldruck", "gestaltete Label", label},
        {"Labeldruck", "gedruckte Datensätze", daten},
        {"Labeldruck", "eigene Listen", label},
        {"Labeldruck", "eigene Listen - Datensätze", daten},
        {"Logbuch", "Logbuchdateien", logbuch},
        {"Logbuch", "Call-Liste", calls},
        {"Auswertungen", "erweiterte Statistiklisten", statistik},
        {"Auswertungen", "Diplomauswertungen", diplom},
    };
    for (int i = 0; i < kDateilisteAnzahl; ++i) {
        Dateiliste[size_t(i)].gruppe = Sprachtext(QString::fromUtf8(texte[i].gruppe));
        Dateiliste[size_t(i)].name = Sprachtext(QString::fromUtf8(texte[i].name));
        Dateiliste[size_t(i)].dateiname = texte[i].datei;
    }
}

namespace {

// The database slots of the file table's files.
const enumTreiberTabelleGruppe kSlots[] = {
    eTreiberTabUserEinstellungen, eTreiberTabUserLabel, eTreiberTabUserDaten,
    eTreiberTabUserLogbuch,       eTreiberTabUserCalls, eTreiberTabUserStatistik,
    eTreiberTabUserDiplom2,
};

} // namespace

namespace {

// The slot of the entry's file; -1 when no slot names it.
int slotDerDatei(const TSaveArray &e)
{
    // The comparison ignores case, and the slot number is later used to ask for the open
    // connection.
    int slot = -1;
    for (const enumTreiberTabelleGruppe s : kSlots)
        if (ToSQLiteDriverListe::GetDateiName(s).compare(e.dateiname, Qt::CaseInsensitive) == 0)
            slot = s;
    return slot;
}

// Where the program opens the entry's file when none is open, in the order it would look.
QStringList kandidatenOrdner(const TSaveArray &e, int slot)
{
    // Without a data folder no candidate can be formed, and callers must cope with the empty list.
    if (!oSetups || oSetups->DirDaten().trimmed().isEmpty())
        return {};
    const QString daten = qdbackup::absolut(oSetups->DirDaten(), QDir::currentPath());
    const ToSetupDirs &d = *oSetups->getDirs();
    // A relative folder setting is opened relative to the working folder, as the tables do.
    const auto ordner = [&](const QString &s) {
        return s.trimmed().isEmpty() ? QString() : qdbackup::absolut(s, QDir::currentPath());
    };
    QStringList kandidaten;
    // The folder setting that belongs to the kind of file comes first. In case 5 the data folder
    // leads, and only the settings and logbook files have a second place to look.
    switch (e.iV) {
    case 5:
        kandidaten << daten;
        if (slot == eTreiberTabUserEinstellungen)
            kandidaten << ordner(d.DirEinstellungen);
        if (slot == eTreiberTabUserLogbuch)
            kandidaten << ordner(d.DirLogbuch);
        break;
    case 6:
        kandidaten << ordner(d.DirLogbuch);
        break;
    case 7:
        kandidaten << ordner(d.DirStatistik);
        break;
    case 8:
        kandidaten << ordner(d.DirDiplom);
        break;
    default:
        break;
    }
    // The data folder is the last resort for every entry, so the list is not empty from here on.
    // Folder settings left blank came in as empty strings and are dropped: with iV 7 and no
    // statistics folder only the data folder remains.
    kandidaten << daten;
    kandidaten.removeAll(QString());
    return kandidaten;
}

} // namespace

// Three steps in falling order of certainty: the open connection, a candidate that already holds
// the file, and finally the first candidate for a file that does not exist yet.
QString TBackupRestoreFkt::EintragsOrdner(const TSaveArray &e)
{
    const int slot = slotDerDatei(e);
    const QStringList kandidaten = kandidatenOrdner(e, slot);
    if (kandidaten.isEmpty())
        return {};
    if (slot >= 0) {
        // The file the program has open now is the one that counts.
        const qdsql::Connection *con =
            sqliteDriverListe().connection(enumTreiberTabelleGruppe(slot));
        // The connection counts only if its database is an existing file bearing the entry's name;
        // otherwise the search goes on through the candidates.
        if (con && con->isOpen() && QFileInfo(con->database()).isFile() &&
            QFileInfo(con->database()).fileName().compare(e.dateiname, Qt::CaseInsensitive) == 0)
            return qdbase::mitTrenner(QFileInfo(con->database()).absolutePath());
    }
    // Folder and name are joined without a separator, so each candidate must already end with "/".
    for (const QString &k : kandidaten)
        if (QFileInfo(k + qdbackup::echterName(k, e.dateiname)).isFile())
            return k;
    return kandidaten.first();
}

// Collects more than EintragsOrdner alone would: all candidate folders count, whether or not the
// file exists there now.
QStringList TBackupRestoreFkt::RestoreZiele()
{
    oBackupRestoreFkt().AufbauDateiliste();
    QStringList ziele;
    for (const TSaveArray &e : Dateiliste) {
        // Patterns and names with a subfolder do not stand for one file in a live folder, so they
        // give no target.
        if (e.dateiname.isEmpty() || e.dateiname.contains(QLatin1Char('/')) ||
            e.dateiname.contains(QLatin1Char('*')))
            continue;
        QStringList ordner = kandidatenOrdner(e, slotDerDatei(e));
        // The folder of an open connection may lie outside the current folder settings, so it is
        // added as well. It can also be empty, hence the test in the loop below.
        ordner << EintragsOrdner(e);
        for (const QString &o : ordner)
            if (!o.isEmpty())
                ziele << QDir::cleanPath(o + e.dateiname);
    }
    // Duplicates are normal here: the data folder can be a candidate twice, and two rows may name
    // the same file. Cleaning the paths first makes equal ones compare equal.
    ziele.removeDuplicates();
    return ziele;
}

QString TBackupRestoreFkt::getPfadProgrammDaten()
{
    return oSetups ? oSetups->getExtern()->Programme.QardistoPfadDaten : QString();
}

// Gives the part after the last dot in capitals, "setup.db" becoming "DB". A name without a dot
// comes back whole, so the result is not proof that there was an extension.
QString TBackupRestoreFkt::GetEndung(const QString &s)
{
    const int p = s.lastIndexOf(QLatin1Char('.'));
    if (p < 0)
        return s.toUpper();
    return s.mid(p + 1).toUpper();
}

// Tests that digits follow the prefix, leaving out the last four characters. "LOG12.DAT" with
// prefix "LOG" has l = 5, so positions 4 and 5 are tested. An empty range passes, so "LOG.DAT" is
// accepted too.
bool TBackupRestoreFkt::Zahlname(const QString &sgefunden, const QString &sarray)
{
    int l = int(sgefunden.size()) - 4;
    // For prefix "D" one more character before the ending is left free: in "D12A.DAT" l drops from
    // 4 to 3, only "1" and "2" are tested, and the "A" is not looked at.
    if (sarray == QLatin1String("D"))
        --l;
    // Positions from length(sarray) + 1 to l, counted from 1.
    for (int p = int(sarray.size()) + 1; p <= l; ++p) {
        const QChar c = sgefunden.at(p - 1);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// An entry is a whole name, an extension, "*.*" or a prefix with digits, depending on its flags.
// Both sides are put in capitals first, so case does not matter.
bool TBackupRestoreFkt::PasstZuEintrag(const QString &gefunden, const TSaveArray &e)
{
    const QString n = gefunden.toUpper();
    const QString f = e.dateiname.toUpper();
    const QString endung = GetEndung(n);
    if (n == f && e.start == 0 && e.endung == 0)
        return true;
    if (endung == f && e.endung == 1)
        return true;
    // This case decides at once, without reaching the prefix test. Database endings are kept out
    // of the catch-all, while a name without a dot normally passes because GetEndung returns it
    // whole.
    if (e.dateiname == QLatin1String("*.*"))
        return !endung.isEmpty() && endung != QLatin1String("DAT") &&
               endung != QLatin1String("DB") && endung != QLatin1String("IX");
    if (n.left(e.dateiname.size()) == f && e.start == 1 && Zahlname(n, e.dateiname) &&
        (endung == QLatin1String("DAT") || endung == QLatin1String("DB")))
        return true;
    return false;
}

// Each kind looks at its own criterion: keineFotos matters only for kind 1 and the tick only for
// kind 3. An unknown kind admits nothing.
bool TBackupRestoreFkt::Zugelassen(const TSaveArray &e, uint8_t typ, bool keineFotos,
                                   bool knotenGewaehlt)
{
    switch (typ) {
    case 1:
        return !(keineFotos &&
                 (e.name == QLatin1String("QSL-Fotos") || e.name == QLatin1String("EQSL-Bilder") ||
                  e.name == QLatin1String("OP-Fotos")));
    case 2:
        return e.allelogs == 1;
    case 3:
        return knotenGewaehlt;
    case 4:
        return e.auto_ == 1;
    default:
        return false;
    }
}

// Prefix "LOG" gives "LOG*.DB", extension "JPG" gives "*.JPG", and a plain name is returned
// unchanged. Only that last case sets einzeln, and "*.*" is excepted from it.
QString TBackupRestoreFkt::Suchmuster(const TSaveArray &e, bool &einzeln)
{
    einzeln = false;
    if (e.start == 1)
        return e.dateiname + QStringLiteral("*.DB");
    if (e.endung == 1)
        return QStringLiteral("*.") + e.dateiname;
    einzeln = e.dateiname != QLatin1String("*.*");
    return e.dateiname;
}

// Tells whether a scheduled backup of this kind is due. The kind runs from 1 to 10 and is stored
// at index 0 to 9; without settings, or with a schedule value outside 2 to 5, nothing is ever due.
bool TBackupRestoreFkt::CheckBackupDatum(uint8_t backuptyp) const
{
    if (!oSetups || backuptyp < 1 || backuptyp > 10)
        return false;
    const ToSetupBackup &b = *oSetups->getBackup();
    const uint8_t s = b.BackupZeitsteuerung[size_t(backuptyp - 1)];
    if (s < 2 || s > 5)
        return false;
    const ToDates &d = oDates();
    const int32_t t = d.Today();
    // A negative stored date is raised to 0 so that the date functions get a usable day number.
    const int32_t l = std::max<int32_t>(0, b.BackupZeitsteuerungLDate[size_t(backuptyp - 1)]);
    int td = 0, tm = 0, ty = 0, ld = 0, lm = 0, ly = 0;
    d.DateToDMY(t, td, tm, ty);
    d.DateToDMY(l, ld, lm, ly);
    // Whole periods are compared, the year included: the same day of another month, the same
    // week, month or quarter of another year is due.
    switch (s) {
    case 2:
        // Tested for difference and not for "later", so a last date in the future, as after
        // setting the clock back, counts as due as well.
        return t != l;
    case 3: {
        // ISO weeks: the Monday of each date's week tells them apart.
        const int32_t mt = t - (d.DayOfWeek(t) + 6) % 7;
        const int32_t ml = l - (d.DayOfWeek(l) + 6) % 7;
        return mt != ml;
    }
    case 4:
        return tm != lm || ty != ly;
    case 5:
        // Integer division numbers the quarters from 0: March gives 2 / 3 = 0 and April 3 / 3 = 1,
        // so a backup from March is due again in April.
        return (tm - 1) / 3 != (lm - 1) / 3 || ty != ly;
    default:
        return false;
    }
}

// The file table and its folders are refreshed in both directions, but tree and list are filled
// only for a backup. Either pointer may be null when the caller needs just the other one.
void TBackupRestoreFkt::AufbauAuswahlundDatensicherungsart(bool backup, TBackupBaum *tree,
                                                           TBackupListe *list)
{
    AufbauDateiliste();
    for (TSaveArray &e : Dateiliste)
        e.verzeichnis = EintragsOrdner(e);
    if (!backup)
        return;
    if (list) {
        list->clear();
        const int bilder[] = {5, 6, 8, 10};
        // The item at position k - 1 is kind k, so the order of the list carries the kind.
        for (int k = 1; k <= 4; ++k)
            list->push_back({sBTyp[size_t(k)], bilder[k - 1]});
    }
    if (tree) {
        tree->clear();
        QString letzte;
        for (int i = 0; i < kDateilisteAnzahl; ++i) {
            const TSaveArray &e = Dateiliste[size_t(i)];
            // A group node is added when the group differs from the row before, so rows of one
            // group must stand together in the table. The test for i == 0 lets the first group
            // through even if its caption is empty. The nine rows in four groups make 13 nodes.
            if (i == 0 || e.gruppe != letzte)
                tree->push_back({e.gruppe, kGruppeNichtGewaehlt, 0, {e}});
            letzte = e.gruppe;
            tree->push_back({e.name, kDateiNichtGewaehlt, 1, {e}});
        }
    }
}

// Offers the weekday backup once and remembers that it asked. All changes are made in a copy of
// the settings and take effect only through setBackup.
void TBackupRestoreFkt::Autobackhinweis_Wochentage(bool erzwingen)
{
    if (!oSetups)
        return;
    ToSetupBackup b = *oSetups->getBackup();
    // Clears the memory of an earlier question and stores that at once, so it holds even when the
    // method returns below because both options are already on.
    if (erzwingen) {
        b.Autobackhinweis_Wochentage = false;
        oSetups->setBackup(b);
    }
    if ((b.Autobackup && b.BackupautoUnterverzeichnis) || b.Autobackhinweis_Wochentage)
        return;
    if (qdbackup::dialoge().frage(
            Sprachtext(QStringLiteral("Einstellungen")),
            Sprachtext(QStringLiteral("Autobackup für Wochentage einschalten?")),
            Sprachtext(QStringLiteral(
                "Es ist empfohlen, eine tägliche Datensicherung in je einem Ordner für jeden "
                "Wochentag abzulegen. Soll diese Datensicherung jetzt eingeschaltet werden?")),
            true)) {
        b.Autobackup = true;
        b.BackupautoUnterverzeichnis = true;
    }
    // Set after a refusal too, so the question does not come back unless it is forced.
    b.Autobackhinweis_Wochentage = true;
    oSetups->setBackup(b);
}

// Kind 1 on 5 March 2024 at 14:07 gives "20240305_1407_1/". The 15 characters before the slash are
// a fixed layout, so the kind must stay a single digit. Two runs of one kind within the same
// minute get the same name.
QString TBackupRestoreFkt::Satzordner(uint8_t typ)
{
    const QDateTime jetzt = oDates().Now();
    return jetzt.toString(QStringLiteral("yyyyMMdd_HHmm_")) + QString::number(typ) +
           QLatin1Char('/');
}

// --- Folder check

bool TBackupRestoreFkt::CheckVerzeichnis(QString &everzeichnis_s,
                                         QString &lverzeichnisfehler_s) const
{
    // A set folder chosen by mistake stands for the backup folder above it.
    QString text = everzeichnis_s;
    // A lone "/" is kept, as cutting it would turn the root folder into an empty entry.
    if (text.endsWith(QLatin1Char('/')) && text.size() > 1)
        text.chop(1);
    const int n = int(text.size());
    // Recognises a set folder by its two underscores counted from the end. "/b/20240305_1407_1"
    // has n = 18 with underscores at 11 and 16, and left(3) leaves "/b/". The caller's text is
    // changed too, so it goes on with the folder above.
    if (n >= 15 && text.at(n - 7) == QLatin1Char('_') && text.at(n - 2) == QLatin1Char('_')) {
        everzeichnis_s = text.left(n - 15);
        text = everzeichnis_s;
    }
    QString kopie = text;
    if (kopie.endsWith(QLatin1Char('/')) && kopie.size() > 1)
        kopie.chop(1);
    const bool existiert = !kopie.isEmpty() && QFileInfo(kopie).isDir();
    // An empty entry is no error: the error text is cleared, yet the result is false because no
    // folder exists.
    if (existiert || text.isEmpty()) {
        const QString mit = qdbase::mitTrenner(text);
        // Folders in which the program keeps its own files. Copies saved straight into the backup
        // folder would otherwise share a folder with the live ones.
        const QStringList verboten = {StartVerzeichnis, QCoreApplication::applicationDirPath(),
                                      getPfadProgrammDaten(),
                                      oSetups ? oSetups->DirDaten() : QString(),
                                      oSetups ? oSetups->getDirs()->DirEinstellungen : QString()};
        bool ungueltig = false;
        if (!text.isEmpty())
            for (const QString &v : verboten)
                ungueltig = ungueltig || qdbackup::gleicherOrdner(mit, v);
        lverzeichnisfehler_s =
            ungueltig ? Sprachtext(QStringLiteral("Verzeichnisname ungültig")) : QString();
    } else {
        lverzeichnisfehler_s = Sprachtext(QStringLiteral("Verzeichnisname ungültig"));
    }
    // Says only that the folder exists. A forbidden folder returns true along with an error text,
    // so callers must look at both.
    return existiert;
}

// --- Restore list and tree

QString TBackupRestoreFkt::gruppeDerKopie(const QString &kopie) const
{
    // Everything from the first dot on is replaced by ".DB", so "Label.BUP" is tested as
    // "LABEL.DB". The capitals are also needed by GetLogName.
    QString n = kopie.toUpper();
    const int p = n.indexOf(QLatin1Char('.'));
    if (p >= 0)
        n = n.left(p);
    n += QStringLiteral(".DB");
    // The first matching row names the copy, which matters for files that stand in two rows.
    for (const TSaveArray &e : Dateiliste)
        if (PasstZuEintrag(n, e))
            return e.name == QLatin1String("Logbuchdateien") ? GetLogName(n) : e.name;
    return {};
}

// Gathers three sorts of backup in one list: set folders, automatic copies (.BUP) and single files
// lying directly in the folder. The file table is built first because the matching below needs its
// names.
void TBackupRestoreFkt::AufbauAuswahlRestore(TBackupListe &Listviewbackupitems,
                                             const QString &verzeichnis)
{
    AufbauDateiliste();
    Listviewbackupitems.clear();
    const QDir dir(verzeichnis);
    const QFileInfoList l = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &fi : l) {
        const QString n = fi.fileName();
        // Fifteen characters ending in a digit mark a set folder. The caption is cut out by
        // position: "20240305_1407_1" gives "05.03.2024 14:07" after the kind. A digit outside 1
        // to 4 still gets an item, with an empty kind name.
        if (fi.isDir() && n.size() == 15 && n.at(14).isDigit()) {
            const int d = n.at(14).digitValue();
            const QString art = d >= 1 && d <= 4 ? sBTyp[size_t(d)] : QString();
            const QString caption = art + QLatin1Char(' ') + n.mid(6, 2) + QLatin1Char('.') +
                                    n.mid(4, 2) + QLatin1Char('.') + n.mid(0, 4) +
                                    QLatin1Char(' ') + n.mid(9, 2) + QLatin1Char(':') +
                                    n.mid(11, 2);
            const int bild = d == 1 ? 0 : d == 2 ? 1 : d == 3 ? 3 : -1;
            Listviewbackupitems.push_back({caption, bild});
        } else if (fi.isFile() && n.toUpper().contains(QLatin1String(".BUP"))) {
            Listviewbackupitems.push_back({sBTyp[4] + QLatin1Char(' ') + gruppeDerKopie(n) +
                                               QStringLiteral(" [") + n + QLatin1Char(']'),
                                           4});
        }
    }
    // Single files are saved straight into the backup folder, without a set folder: they are
    // offered as one backup of that kind, dated by the newest of them.
    QDateTime neueste;
    for (const QFileInfo &fi : l) {
        if (!fi.isFile())
            continue;
        QString test = fi.fileName().toUpper();
        // An archive carries the name of the packed file in front, so "SETUP.DB.ZIP" is tested as
        // "SETUP.DB" and meets the same entry as a plain copy.
        if (test.contains(QLatin1String(".ZIP")))
            test.chop(4);
        // Only entries without a subfolder can lie at the top level. One match is enough, since
        // just the newest time is wanted.
        for (const TSaveArray &e : Dateiliste)
            if (e.verzeichnisOrig.isEmpty() && PasstZuEintrag(test, e)) {
                if (!neueste.isValid() || fi.lastModified() > neueste)
                    neueste = fi.lastModified();
                break;
            }
    }
    if (neueste.isValid())
        Listviewbackupitems.push_back(
            {sBTyp[3] + QLatin1Char(' ') + neueste.toString(QStringLiteral("dd.MM.yyyy hh:mm")),
             3});
}

// Builds the tree from the files really present in the set, so entries without a file do not
// appear and an empty set leaves an empty tree. All nodes start unticked.
void TBackupRestoreFkt::AufbauTreeviewEinzelsicherung(TBackupBaum &treeviewbackupitems,
                                                      const QString &Verzeichnis,
                                                      const QString &Unterverzeichnis)
{
    AufbauDateiliste();
    treeviewbackupitems.clear();
    QString satz = qdbase::mitTrenner(Verzeichnis);
    if (!Unterverzeichnis.isEmpty())
        satz += qdbase::mitTrenner(Unterverzeichnis);
    QString letzte;
    // The set folder itself, then its subfolders.
    QStringList ordner = {QString()};
    // One level of subfolders is read. The "/" is added so that the name can be compared directly
    // with verzeichnisOrig.
    for (const QString &u : QDir(satz).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        ordner << u + QLatin1Char('/');
    for (const QString &o : ordner) {
        const QStringList dateien =
            QDir(satz + o).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString &d : dateien) {
            QString test = d.toUpper();
            if (test.contains(QLatin1String(".ZIP")))
                test.chop(4);
            // No break after a match: a file that stands in two rows gets a node for each of them,
            // with the same file name in brackets.
            for (const TSaveArray &e : Dateiliste) {
                // Entries of a subfolder match only files of that subfolder.
                if (e.verzeichnisOrig != o)
                    continue;
                if (!PasstZuEintrag(test, e))
                    continue;
                // Compares with the group added last, also across folders. Files arrive sorted by
                // name, so a group can get a second heading when another one came between.
                if (e.gruppe != letzte) {
                    treeviewbackupitems.push_back({e.gruppe, kGruppeNichtGewaehlt, 0, {e}});
                    letzte = e.gruppe;
                }
                treeviewbackupitems.push_back({e.name + QStringLiteral(" [") + d + QLatin1Char(']'),
                                               kDateiNichtGewaehlt,
                                               1,
                                               {e}});
            }
        }
    }
}

// The name must be passed in capitals, since only the project's file name is converted here.
// Without a provider or a match the general text is returned.
QString TBackupRestoreFkt::GetLogName(const QString &aname) const
{
    if (LogProjekte)
        for (const auto &[datei, name] : LogProjekte())
            if (datei.toUpper() == aname)
                return QStringLiteral("Log: ") + name;
    return Sprachtext(QStringLiteral("alle Logbücher"));
}

// Returns one line per folder that holds automatic copies, in the form "yyyymmdd;folder", dated by
// the newest copy in it.
void TBackupRestoreFkt::GetAutorestoreordner(QStringList &ts, const QString &verzeichnis) const
{
    ts.clear();
    QStringList zeilen;
    // Held in a std::function because the lambda calls itself for subfolders.
    const std::function<void(const QString &, bool)> scanne = [&](const QString &o, bool tief) {
        const QDir dir(o);
        // Stays -1 while no copy is found, which keeps the folder out of the result.
        int32_t neueste = -1;
        for (const QFileInfo &fi : dir.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot)) {
            if (fi.isDir()) {
                // Links are not followed, so a link to a parent folder cannot make the scan run in
                // circles.
                if (tief && !fi.isSymLink())
                    scanne(qdbase::mitTrenner(fi.absoluteFilePath()), true);
            } else if (fi.fileName().contains(QLatin1String(".BUP"))) {
                const QDate dt = fi.lastModified().date();
                neueste = std::max(neueste, oDates().DMYtoDate(dt.day(), dt.month(), dt.year()));
            }
        }
        if (neueste >= 0)
            zeilen << oDates().DateToDateString(neueste, QStringLiteral("yyyymmdd")) +
                          QLatin1Char(';') + o;
    };
    // A relative folder setting lies below the data folder, as the automatic backup uses it.
    if (oSetups && !oSetups->getDirs()->AutobackupPfad.isEmpty())
        scanne(qdbackup::absolut(oSetups->getDirs()->AutobackupPfad, oSetups->DirDaten()), true);
    // The folder passed in is read without its subfolders, unlike the automatic backup folder.
    if (!verzeichnis.isEmpty())
        scanne(qdbase::mitTrenner(verzeichnis), false);
    zeilen.removeDuplicates();
    // The date leads each line with a fixed width, so sorting as text puts the oldest folder first
    // and the newest last.
    zeilen.sort();
    ts = zeilen;
}
