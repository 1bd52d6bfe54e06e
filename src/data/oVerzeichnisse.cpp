/*
 * Finds the data folders of this program and of the family's logbook program, reads single folders
 * from that program's directory file and installs the shipped database on a first run. The
 * searches try the start folder, the registry and the documents folder in turn and ask the user
 * last; a folder counts once a known marker file lies in it. Results are kept in the Extern
 * section of oSetups, where InitExtern picks up the logbook folder to load the directory file.
 * Finde then looks up names in those loaded lines, so InitExtern has to run before it. Folders are
 * passed around with their trailing separator, because file names are simply appended.
 */
#include "data/oVerzeichnisse.h"

#include "base/Dienst.h"
#include "base/FileBaseSS.h"
#include "base/Programm.h"
#include "base/ProtSS.h"
#include "base/oMessages.h"
#include "data/SQLiteDriverListe.h"
#include "data/oSetups.h"
#include "platform/codepage.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

ToVerzeichnisse *oVerzeichnisse = nullptr;

using qdbase::mitTrenner;
using qdplatform::Registry;

namespace {

// The German and the English name of one entry in the directory file. An empty English name means
// that there is no separate one to look for.
struct Kennung
{
    const char *d;
    const char *e;
};

QString kennungVon(int was, bool englisch)
{
    // The enum value is the index into this table, so the order of the rows is fixed and the empty
    // pairs must stay as place holders; removing one would shift the names after it.
    static const Kennung feste[] = {
        {"", ""},
        {"Callbook", ""},
        {"Autobackup", ""},
        {"QardistoPfad", "QardistoPath"},
        {"", ""},
        {"DirDaten", "DirData"},
        {"DirEinstellungen", "DirSettings"},
        {"DirLogbuch", "DirLogbook"},
        {"DirStatistik", "DirStatistics"},
        {"DirBackup", ""},
        {"DirHilfe", "DirHelp"},
        {"DirContest", ""},
        {"DirExport", ""},
        {"DirDiplom", "DirAward"},
        {"DirWAV", ""},
        {"DirWAV2", ""},
        {"DirTemp", ""},
        {"DirEMailQSL", ""},
        {"DirUpdate", ""},
        {"DirImport", ""},
        {"DirHotImport", ""},
        {"DirQSLFotos", "DirQSLPhotos"},
        {"DirEQSLKarten", "DirEQSLCards"},
        {"DirOPFotos", "DirOPPhotos"},
        {"DirEtc", ""},
        {"DirLotW", ""},
    };
    // Counted from eVerzeichnisLotw_TQSL. The blanks inside the names matter, since FindePrim
    // compares them character by character with the start of a line.
    static const Kennung spaet[] = {
        {"LotW_TQSL", ""},
        {"LEFavoriten", "LEFavorites"},
        {"LEletzterFavorit", "LELastFavorite"},
        {"exportdxccawardcsv", ""},
        {"exportdxccawardadi", ""},
        {"htmldruck  2", "htmlprint  2"},
        {"htmldruck 13", "htmlprint 13"},
        {"htmldruck 17", "htmlprint 17"},
        {"htmldruck 18", "htmlprint 18"},
    };
    static const Kennung sicherung[] = {
        {"DirDatensicherungVoll", "DirBackupF"},
        {"DirDatensicherungAlleLogs", "DirBackupLA"},
        {"DirDatensicherungAktLog", "DirBackupL"},
        {"DirDatensicherungEinzelnNeu", "DirBackupEN"},
        {"DirDatensicherungEinzelnAlt", "DirBackupEA"},
        {"DirDatensicherungAuto", "DirBackupA"},
    };
    // Numbered names are built instead of listed: the offsets 24, 43 and 53 turn the enum value
    // into the number in the name, so 44 gives "L1" and 54 gives "ExternADIF1". Their English name
    // is empty because it would be the same.
    const Kennung *k = nullptr;
    if (was >= 0 && was <= eVerzeichnisLotW)
        k = &feste[was];
    else if (was >= eVerzeichnisCallbook2 && was <= eVerzeichnisCallbook10)
        return englisch ? QString() : QStringLiteral("Callbook") + QString::number(was - 24);
    else if (was >= eVerzeichnisLotw_TQSL && was <= eVerzeichnisHTMLDruck18)
        k = &spaet[was - eVerzeichnisLotw_TQSL];
    else if (was >= eVerzeichnisL1 && was <= eVerzeichnisL10)
        return englisch ? QString() : QStringLiteral("L") + QString::number(was - 43);
    else if (was >= eVerzeichnisExternADIF1 && was <= eVerzeichnisExternADIF6)
        return englisch ? QString() : QStringLiteral("ExternADIF") + QString::number(was - 53);
    else if (was >= eVerzeichnisDatensicherungVoll && was <= eVerzeichnisDatensicherungAuto)
        k = &sicherung[was - eVerzeichnisDatensicherungVoll];
    if (!k)
        return QString();
    return QString::fromLatin1(englisch ? k->e : k->d);
}

// Entries whose values are no folders.
bool keinOrdner(const QString &kennung, const QString &wert)
{
    static const QStringList nie = {
        QStringLiteral("L1"),          QStringLiteral("L2"),          QStringLiteral("L3"),
        QStringLiteral("L4"),          QStringLiteral("L5"),          QStringLiteral("L6"),
        QStringLiteral("L7"),          QStringLiteral("L8"),          QStringLiteral("L9"),
        QStringLiteral("L10"),         QStringLiteral("ExternADIF1"), QStringLiteral("ExternADIF2"),
        QStringLiteral("ExternADIF3"),
    };
    // The value is tested as well as the name: an "@" in it marks something that is no path,
    // whatever the entry is called.
    return nie.contains(kennung) || wert.contains(QLatin1Char('@')) ||
           kennung.startsWith(QLatin1String("WebDB"));
}

// Accepts drive paths such as "C:/Log/", network paths with two leading backslashes and paths from
// the root. FindePrim puts a base folder in front of everything else.
bool istAbsolut(const QString &wert)
{
    return wert.contains(QLatin1Char(':')) || wert.startsWith(QLatin1String("\\\\")) ||
           wert.startsWith(QLatin1Char('/'));
}

// A folder looked in for files: a name is found regardless of case; the folder is listed at
// most once, for the first name not found as it is written.
class Ordner
{
public:
    explicit Ordner(QString pfad) : pfad(std::move(pfad)) {}
    // The file's path with the name as the folder spells it; empty when there is none.
    QString datei(const QString &name)
    {
        // The name is appended without a separator, so a folder handed in must already end with
        // one. An exact spelling wins here and saves the listing.
        const QString direkt = pfad + name;
        if (QFileInfo(direkt).isFile())
            return direkt;
        if (!gelesen) {
            // Set before the folder is checked, so that a missing folder is not examined again for
            // the next name.
            gelesen = true;
            // An empty path must not reach QDir, which would take it as the current directory and
            // list that.
            if (!pfad.isEmpty() && QFileInfo(pfad).isDir())
                namen = QDir(pfad).entryList(QDir::Files | QDir::Hidden);
        }
        // With several spellings of the same name in the folder, the first one listed is taken.
        for (const QString &e : std::as_const(namen))
            if (e.compare(name, Qt::CaseInsensitive) == 0)
                return mitTrenner(pfad) + e;
        return QString();
    }
    bool hat(const QString &name) { return !datei(name).isEmpty(); }

private:
    QString pfad;
    bool gelesen = false;
    QStringList namen;
};

// Builds a new Ordner for each call and so may list the folder each time; for several names in one
// folder a shared Ordner is cheaper.
bool hatDatei(const QString &ordner, const QString &name)
{
    return !qddata::dateiImOrdner(ordner, name).isEmpty();
}

void prot(const QString &schritt, const QString &ordner, const QString &marke)
{
    Protokoll(schritt + QLatin1Char(' ') + ordner + QLatin1Char(' ') + marke);
}

// The folder dialog, starting at gewaehlt; true with the chosen folder (ending in "/") in
// gewaehlt.
bool waehleOrdner(QString &gewaehlt)
{
    const bool ok = fileBaseSS().AdvSelectDirectory(QStringLiteral("Ordner wählen:"), QString(),
                                                    gewaehlt, false, false, true);
    // A confirmed dialog without a folder is treated like a cancel.
    if (!ok || gewaehlt.isEmpty())
        return false;
    gewaehlt = mitTrenner(gewaehlt);
    return true;
}

// Reads a text file into lines, choosing the encoding by its byte order mark: UTF-8, UTF-16 in
// either byte order, or the Windows ANSI code page when there is no mark. A file that cannot be
// opened gives an empty list, the same as an empty file.
QStringList leseZeilen(const QString &datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    QString text;
    if (b.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(b.mid(3));
    else if (b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF")) {
        auto dec = QStringDecoder(b.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                           : QStringDecoder::Utf16BE);
        text = dec(b.mid(2));
    } else
        text = qdplatform::ansiToUnicode(b);
    // The pair has to be replaced before the single carriage return; otherwise "a\r\nb" would
    // become three lines with an empty one in the middle.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList z = text.split(QLatin1Char('\n'));
    // A final line break leaves an empty last element: "a\nb\n" splits into three texts and ends
    // as two lines. Only one is removed, so blank lines before it are kept.
    if (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    return z;
}

} // namespace

namespace qddata {

QString dateiImOrdner(const QString &ordner, const QString &name)
{
    return Ordner(ordner).datei(name);
}

void startVerzeichnisse()
{
    qdbase::starteDienst(oVerzeichnisse);
}

void stopVerzeichnisse()
{
    qdbase::stoppeDienst(oVerzeichnisse);
}

} // namespace qddata

QString ToVerzeichnisse::kennungD(enumVerzeichnisse was)
{
    return kennungVon(was, false);
}

QString ToVerzeichnisse::kennungE(enumVerzeichnisse was)
{
    return kennungVon(was, true);
}

// The user's documents folder, from the registry first and from Qt when that has no entry. It is
// empty when neither knows one, and callers must test for that before they append a subfolder.
QString ToVerzeichnisse::dokumente()
{
    QString d = Registry::readString(
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
        QStringLiteral("Personal"));
    if (d.isEmpty())
        d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return d.isEmpty() ? QString() : mitTrenner(d);
}

// The search without any message or dialog; not finding the data gives an empty text. A hit for
// the program's own data is still remembered in the settings.
QString ToVerzeichnisse::findeQardistoPfadDatenStill(const QString &aprogdir)
{
    return sucheQardisto(aprogdir, QString(), false);
}

QString ToVerzeichnisse::GetQardistoPfadDaten(const QString &aprogdir, const QString &version)
{
    return sucheQardisto(aprogdir, version, true);
}

// Takes the first place that holds the marker file: start folder, registry, documents folder, then
// the user's choice. An empty version means this program's own data, which is remembered; a given
// version means the data of an older program, which is only returned.
QString ToVerzeichnisse::sucheQardisto(const QString &aprogdir, QString version, bool mitDialog)
{
    const QString dir = aprogdir.isEmpty() ? aprogdir : mitTrenner(aprogdir);
    // The start folder is often the home folder: it is listed once for all its names.
    Ordner start(dir);
    // A program file in the start folder overrides the version passed in; if both are there, 5
    // wins because it is tested last.
    if (start.hat(QStringLiteral("qardisto4.exe")))
        version = QStringLiteral("4");
    if (start.hat(QStringLiteral("qardisto5.exe")))
        version = QStringLiteral("5");
    // Has to be evaluated after the two tests above, since they can turn a search without a
    // version into one for version 4 or 5.
    const bool ohneVersion = version.isEmpty();

    // Works on a copy, so the settings stay as they were on each early return. Without a settings
    // object the search still runs but remembers nothing.
    ToSetupExtern ext = oSetups ? *oSetups->getExtern() : ToSetupExtern{};
    const QString alt = ext.Programme.QardistoPfadDaten;
    // A folder already known ends the search at once, without looking at the disk. A search for an
    // older version must go on, because the known folder belongs to the program's own data.
    if (ohneVersion && !alt.isEmpty()) {
        prot(QStringLiteral("GQ0"), alt, QString());
        return alt;
    }
    // Versions 4 and 5 are recognised by another file than the current data, whose database name
    // comes from the driver list.
    const QString marke = (version == QLatin1String("4") || version == QLatin1String("5"))
                              ? QStringLiteral("VEMP1001.DAT")
                              : ToSQLiteDriverListe::GetDateiName(eTreiberTabDaten);
    QString antwort;

    prot(QStringLiteral("GQ1"), dir, marke);
    if (start.hat(marke))
        antwort = dir;

    // Newest first. Without a version all three keys are tried until one fits; with version "5"
    // the other two are skipped.
    for (const char *v : {"6", "5", "4"}) {
        if (!antwort.isEmpty())
            break;
        if (!ohneVersion && version != QLatin1String(v))
            continue;
        const QString wert =
            Registry::readString(QStringLiteral("Software\\Brisko\\Qardisto\\") + QLatin1String(v),
                                 QStringLiteral("Datenverzeichnis"));
        prot(QStringLiteral("GQ2"), wert, marke);
        // A registry entry alone is not enough: if the folder no longer holds the marker file, the
        // search moves on to the next key.
        if (!wert.isEmpty() && hatDatei(mitTrenner(wert), marke))
            antwort = mitTrenner(wert);
    }

    const QString doku = dokumente();
    // Without a documents folder the subfolders would become paths relative to the current
    // directory, so this stage is left out.
    if (antwort.isEmpty() && !doku.isEmpty()) {
        QStringList unter;
        // The folder of the current generation is tried only for the program's own data, ahead of
        // those of the older versions.
        if (ohneVersion)
            unter << QStringLiteral("Ovadex VQ/Qardisto/");
        unter << QStringLiteral("Qardisto 5/") << QStringLiteral("Qardisto 4/");
        for (const QString &u : unter) {
            prot(QStringLiteral("GQ3"), doku + u, marke);
            if (hatDatei(doku + u, marke)) {
                antwort = doku + u;
                break;
            }
        }
    }

    if (antwort.isEmpty()) {
        // The silent search ends here, before any message and with the settings unchanged.
        if (!mitDialog)
            return QString();
        // An import of an older version asks while the program runs: its own words, no box
        // after the user's own cancel and one sentence for a folder without the data.
        const QString ordnerText = QDir::toNativeSeparators(aprogdir);
        oMessages().qvWeiter(
            QStringLiteral("Qardisto"), QStringLiteral("Datenbank nicht gefunden"),
            ohneVersion
                ? QStringLiteral("Beim Start des Programms wurde die Datenbank nicht in "
                                 "folgendem Ordner gefunden: ") +
                      QLatin1Char('"') + aprogdir + QStringLiteral("\". ") +
                      QStringLiteral("Geben Sie im folgenden Dialog an, wo sich die Daten des "
                                     "Programms befinden.")
                : QStringLiteral("Die Daten von Qardisto %1 (die Datei „%2“) wurden weder im "
                                 "Ordner „%3“ noch an den üblichen Orten gefunden. Geben Sie im "
                                 "folgenden Dialog an, wo sich die Daten des Programms "
                                 "befinden.")
                      .arg(version, marke, ordnerText),
            false);
        QString gewaehlt = doku;
        const bool ok = waehleOrdner(gewaehlt);
        prot(QStringLiteral("GQ4"), gewaehlt, marke);
        // Cancelling ends a search for an older version without a further message; a cancel in the
        // search for the program's own data goes on to the error below.
        if (!ok && !ohneVersion)
            return QString();
        // The order of the tests matters: after a cancel the folder text is not looked at.
        if (!ok || !hatDatei(gewaehlt, marke)) {
            if (ohneVersion)
                oMessages().qvFehler(QStringLiteral("Daten nicht gefunden!"));
            else
                oMessages().qvHinweis(
                    QStringLiteral("Qardisto"), QStringLiteral("Daten nicht gefunden"),
                    QStringLiteral("Im Ordner „%1“ liegen keine Daten von Qardisto %2 (die "
                                   "Datei „%3“ fehlt).")
                        .arg(QDir::toNativeSeparators(gewaehlt), version, marke),
                    false);
            return QString();
        }
        antwort = gewaehlt;
        // Key 6 is the first one the registry stage asks, so the next start finds the chosen
        // folder without a dialog. The choice for an older version is not written.
        if (ohneVersion && chooserInRegistry)
            Registry::write(QStringLiteral("Software\\Brisko\\Qardisto\\6"),
                            QStringLiteral("Datenverzeichnis"), antwort);
    }

    // A folder found for an older version goes to the caller only. Storing it would make an import
    // move the program's own data folder.
    if (ohneVersion)
        ext.Programme.QardistoPfadDaten = antwort;
    else
        ext.Programme.QardistoPfadDaten = alt;
    if (oSetups)
        oSetups->setExtern(ext);
    return antwort;
}

// Searches for the logbook program's data in two passes, first by the German name of its directory
// file and then by the English one, and asks the user when both fail. An empty version allows all
// versions and remembers the result; zumImport changes only the wording of the message.
QString ToVerzeichnisse::GetOvadexPfadDaten(const QString &aprogdir, const QString &version,
                                            bool zumImport)
{
    const QString dir = aprogdir.isEmpty() ? aprogdir : mitTrenner(aprogdir);
    const bool ohneVersion = version.isEmpty();
    auto mitV = [&](const char *v) { return ohneVersion || version == QLatin1String(v); };
    ToSetupExtern ext = oSetups ? *oSetups->getExtern() : ToSetupExtern{};
    if (ohneVersion && !ext.Programme.OvadexPfadDaten.isEmpty())
        return ext.Programme.OvadexPfadDaten;

    QString antwort;
    // Does nothing once a folder is found, as does imDoku below, so the order of the calls is the
    // order of preference.
    auto registry = [&](const char *v, const QString &datei) {
        if (!antwort.isEmpty())
            return;
        const QString wert =
            Registry::readString(QStringLiteral("Software\\Brisko\\Ovadex\\") + QLatin1String(v),
                                 QStringLiteral("Datenverzeichnis"));
        if (!wert.isEmpty() && hatDatei(mitTrenner(wert), datei))
            antwort = mitTrenner(wert);
    };
    const QString doku = dokumente();
    auto imDoku = [&](const QString &unter, const QString &datei) {
        if (antwort.isEmpty() && !doku.isEmpty() && hatDatei(doku + unter, datei))
            antwort = doku + unter;
    };
    // A start folder of an older version keeps newer registry entries out: with "Ovadex 4" in the
    // path keys 6 and 5 are skipped and key 4 is asked first, with "Ovadex 5" only key 6 is
    // skipped.
    const bool ohneV4 = !dir.contains(QLatin1String("Ovadex 4"));
    const bool ohneV45 = ohneV4 && !dir.contains(QLatin1String("Ovadex 5"));

    // vx_e.txt in the start folder skips the German pass altogether, so the English file name is
    // looked for straight away.
    if (!hatDatei(dir, QStringLiteral("vx_e.txt"))) {
        const QString n = DatVXVerzeichnisseNameD;
        if (hatDatei(dir, n))
            antwort = dir;
        if (mitV("6") && ohneV45)
            registry("6", n);
        if (mitV("5") && ohneV4)
            registry("5", n);
        if (mitV("4"))
            registry("4", n);
        if (mitV("6"))
            imDoku(QStringLiteral("Ovadex VQ/Ovadex/"), n);
        if (mitV("5"))
            imDoku(QStringLiteral("Ovadex 5/"), n);
        if (mitV("4")) {
            // The folder is tried in two spellings, with one blank and with two.
            imDoku(QStringLiteral("Ovadex 4/"), n);
            imDoku(QStringLiteral("Ovadex  4/"), n);
        }
    }
    // The English name is looked for in the start folder and in the places of version 6 only.
    if (antwort.isEmpty()) {
        const QString n = DatVXVerzeichnisseNameE;
        if (hatDatei(dir, n))
            antwort = dir;
        if (mitV("6") && ohneV45)
            registry("6", n);
        if (mitV("6"))
            imDoku(QStringLiteral("Ovadex VQ/Ovadex/"), n);
    }
    if (antwort.isEmpty()) {
        oMessages().qvWeiter(
            QStringLiteral("OVADEX"), QStringLiteral("Datenbank nicht gefunden"),
            zumImport
                ? QStringLiteral("Die Daten von Ovadex (die Datei „%1“) wurden weder im Ordner "
                                 "„%2“ noch an den üblichen Orten gefunden. Geben Sie im "
                                 "folgenden Dialog an, wo sich die Daten des Programms "
                                 "befinden.")
                      .arg(DatVXVerzeichnisseNameD, QDir::toNativeSeparators(aprogdir))
                : QStringLiteral("Beim Start des Programms wurde die Datenbank nicht in "
                                 "folgendem Ordner gefunden:") +
                      QLatin1Char(' ') + QLatin1Char('"') + StartVerzeichnis +
                      QStringLiteral("\".) ") +
                      QStringLiteral("Geben Sie im folgenden Dialog an, wo sich die Daten des "
                                     "Programms befinden. (Standort der Datei ") +
                      DatVXVerzeichnisseNameD + QLatin1Char(')'),
            false);
        QString gewaehlt = doku;
        if (!waehleOrdner(gewaehlt))
            return QString(); // cancelled: no error
        if (!hatDatei(gewaehlt, DatVXVerzeichnisseNameD)) {
            oMessages().qvFehler(QStringLiteral("Datei \"") + gewaehlt + DatVXVerzeichnisseNameD +
                                 QStringLiteral("\" nicht gefunden!"));
            return QString();
        }
        antwort = gewaehlt;
        if (ohneVersion && chooserInRegistry)
            Registry::write(QStringLiteral("Software\\Brisko\\Ovadex\\5"),
                            QStringLiteral("Datenverzeichnis"), antwort);
    }
    // The stored folder lets the next call without a version return at once, and InitExtern reads
    // it to find the directory file.
    if (ohneVersion && oSetups) {
        ext.Programme.OvadexPfadDaten = antwort;
        oSetups->setExtern(ext);
    }
    return antwort;
}

// Loads the lines of the logbook program's directory file for Finde. It needs the folder in the
// settings, so GetOvadexPfadDaten or stored settings must have supplied it; false means that there
// is no folder or no file.
bool ToVerzeichnisse::InitExtern()
{
    // Dropped before the checks, so that after a failure no lines of an earlier folder are used.
    DatVerzeichnisse.reset();
    const QString ordner = oSetups ? oSetups->getExtern()->Programme.OvadexPfadDaten : QString();
    if (ordner.isEmpty())
        return false;
    QString datei = qddata::dateiImOrdner(mitTrenner(ordner), DatVXVerzeichnisseNameD);
    if (datei.isEmpty())
        datei = qddata::dateiImOrdner(mitTrenner(ordner), DatVXVerzeichnisseNameE);
    if (datei.isEmpty())
        return false;
    // A file that exists but cannot be read gives an empty list and still true; the lookups then
    // keep the callers' defaults.
    DatVerzeichnisse = std::make_unique<QStringList>(leseZeilen(datei));
    return true;
}

bool ToVerzeichnisse::Finde(enumVerzeichnisse was, QString &verzeichnis)
{
    return FindePrim(kennungD(was), kennungE(was), verzeichnis);
}

void ToVerzeichnisse::FindeFamilienOrdner(QString &einstellungen, QString &logbuch,
                                          QString &statistik)
{
    // The defaults have to be set before the calls, because Finde leaves its argument's value in
    // place when the file has no entry and then completes it to a full path.
    einstellungen = QStringLiteral("Einstellungen/");
    logbuch = QStringLiteral("Logbuch/");
    statistik = QStringLiteral("Statistik/");
    Finde(eVerzeichnisEinstellungen, einstellungen);
    Finde(eVerzeichnisLogbuch, logbuch);
    Finde(eVerzeichnisStatistik, statistik);
    EntferneExtern();
}

// Takes the default in verzeichnis and replaces it by the file's entry if there is one. Either
// value is then brought into the local form, so "Logbuch/" with the data folder "C:/Ovadex/"
// becomes "C:/Ovadex/Logbuch/". The result is true in both cases and does not tell whether an
// entry was found.
bool ToVerzeichnisse::FindePrim(const QString &sKennungD, const QString &sKennungE,
                                QString &verzeichnis)
{
    if (DatVerzeichnisse) {
        auto suche = [&](const QString &kennung) {
            // The colon belongs to the comparison; without it "L1" would also match the line of
            // "L10".
            const QString k = kennung + QLatin1Char(':');
            for (const QString &z : *DatVerzeichnisse)
                if (z.startsWith(k)) {
                    // Everything after the first colon is the value, so the colon of a drive
                    // letter survives: "DirLogbuch:C:\Log\" gives "C:\Log\".
                    verzeichnis = z.mid(k.size());
                    return true;
                }
            return false;
        };
        // The English name is tried only when the German one has no line and a separate English
        // name exists.
        if (!suche(sKennungD) && !sKennungE.isEmpty())
            suche(sKennungE);
    }
    // Decided after the lookup, since the test needs the value from the file and not just the
    // default.
    const bool ordner = !keinOrdner(sKennungD, verzeichnis);
    // Folders of the family's file are written with "\"; here they use "/".
    if (ordner && !verzeichnis.startsWith(QLatin1String("\\\\")))
        verzeichnis.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Keeps the import and the hot import folder apart when the entry of one names the other. The
    // comparisons use "/" and therefore depend on the replacement above.
    if (sKennungD == QLatin1String("DirImport")) {
        if (verzeichnis == QLatin1String("HotImport/"))
            verzeichnis = QStringLiteral("Import/");
    } else if (sKennungD == QLatin1String("DirHotImport")) {
        if (verzeichnis.isEmpty() || verzeichnis == QLatin1String("Import/") ||
            verzeichnis == QLatin1String("Import/HotImport/"))
            verzeichnis = QStringLiteral("HotImport/");
    }
    // An empty value stays empty; with a base folder in front, an entry that is not set would
    // point at the whole data folder.
    if (!verzeichnis.isEmpty() && ordner && !istAbsolut(verzeichnis)) {
        // These two folders lie below the program's start folder, the other relative ones below
        // the logbook program's data folder.
        if (sKennungD == QLatin1String("DirWAV") || sKennungD == QLatin1String("DirEtc"))
            verzeichnis = StartVerzeichnis + verzeichnis;
        else
            verzeichnis = (oSetups ? oSetups->getExtern()->Programme.OvadexPfadDaten : QString()) +
                          verzeichnis;
    }
    Protokoll(QStringLiteral("FV ") + sKennungD + QLatin1Char('/') + verzeichnis);
    return true;
}

namespace {
QString &vorlagenOrdnerOverride()
{
    static QString o;
    return o;
}
} // namespace

QString ToVerzeichnisse::shippedDataFolder()
{
    // A folder set by hand replaces the search and is not checked for existence; setting an empty
    // text brings the search back.
    if (!vorlagenOrdnerOverride().isEmpty())
        return mitTrenner(vorlagenOrdnerOverride());
    const QString bin = QCoreApplication::applicationDirPath();
    // Looks beside the program's folder and one level higher: "/usr/bin" leads to
    // "/usr/share/qardisto/", "/opt/a/b/bin" in the second step to "/opt/a/share/qardisto/".
    for (const char *rel : {"/../share/qardisto/", "/../../share/qardisto/"}) {
        // cleanPath removes the trailing slash along with the "..", so it has to be added again.
        const QString o = QDir::cleanPath(bin + QLatin1String(rel)) + QLatin1Char('/');
        if (QFileInfo(o).isDir())
            return o;
    }
    return QString();
}

void ToVerzeichnisse::setShippedDataFolder(const QString &ordner)
{
    vorlagenOrdnerOverride() = ordner;
}

// Copies the shipped database into the documents folder if the silent search finds no data. True
// means that a copy was made; false covers both data already present and a failure.
bool ToVerzeichnisse::installShippedData(const QString &aprogdir)
{
    if (!findeQardistoPfadDatenStill(aprogdir).isEmpty())
        return false;
    // Installed under the name of the run ("data.db" with English names); the build ships it
    // under its German name only.
    const QString marke = ToSQLiteDriverListe::GetDateiName(eTreiberTabDaten);
    // The file name of the current run is preferred, and the German name is the fallback; the copy
    // gets the name of the run in both cases, since the search looks for that one.
    QString quelle = qddata::dateiImOrdner(shippedDataFolder(), marke);
    if (quelle.isEmpty())
        quelle = qddata::dateiImOrdner(shippedDataFolder(), QStringLiteral("daten.db"));
    const QString doku = dokumente();
    if (quelle.isEmpty() || doku.isEmpty())
        return false;
    // The same folder that the search without a version tries first below the documents folder, so
    // the next search finds the copy.
    const QString ziel = doku + QStringLiteral("Ovadex VQ/Qardisto/");
    const bool ordnerDa = QDir().mkpath(ziel);
    // QFile::copy does not overwrite, so a file already at the target makes it fail and stays as
    // it is.
    if (!ordnerDa || !QFile::copy(quelle, ziel + marke)) {
        meldeKopierfehler(ziel, ordnerDa ? ziel + marke : QString());
        return false;
    }
    // Private as every other file of the data folder, whatever the shipped file's mode.
    QFile::setPermissions(ziel + marke, QFile::ReadOwner | QFile::WriteOwner);
    Protokoll(QStringLiteral("GQI ") + ziel + marke);
    return true;
}

// Tells the user why the shipped data could not be set up. An empty datei means that the folder
// could not be created, otherwise the file could not be written.
void ToVerzeichnisse::meldeKopierfehler(const QString &ziel, const QString &datei)
{
    QString text = QStringLiteral(
        "Die mitgelieferten Daten des Programms konnten nicht eingerichtet werden: ");
    if (datei.isEmpty())
        text += QStringLiteral("Der Ordner \"") + ziel +
                QStringLiteral("\" konnte nicht angelegt werden.");
    else
        text += QStringLiteral("Die Datei \"") + datei +
                QStringLiteral("\" konnte nicht geschrieben werden.");
    // The nearest folder that exists is the one that refused the write.
    QString ordner = QDir::cleanPath(ziel);
    while (!ordner.isEmpty() && !QFileInfo(ordner).exists()) {
        const QString oben = QFileInfo(ordner).path();
        // The parent of the root is the root itself; without this test the climb would not end
        // there.
        if (oben == ordner)
            break;
        ordner = oben;
    }
    const QFileInfo vorhanden(ordner);
    // The missing permission is named only when it is confirmed. Other causes, such as a full
    // disk, leave the message at its first sentence.
    if (vorhanden.isDir() && !vorhanden.isWritable())
        text += QStringLiteral(" Im Ordner \"") + mitTrenner(ordner) +
                QStringLiteral("\" fehlt die Schreibberechtigung.");
    Protokoll(QStringLiteral("GQI- ") + ziel);
    oMessages().qvFehler(text);
}

// Creates the database file in the given folder, which is made if needed, and returns false as
// soon as the folder, the connection or the first write fails.
bool qddata::createShippedDataDatabase(const QString &ordner)
{
    ToSQLiteDriverListe liste;
    qdsql::Connection *con = nullptr;
    const QString o = mitTrenner(ordner);
    if (!QDir().mkpath(o))
        return false;
    liste.InitConnection(eTreiberTabDaten, o + QStringLiteral("x"), con);
    if (!con || !con->isOpen())
        return false;
    // SQLite leaves a new file empty until something is written to it; setting the version number
    // is the write that puts the header on disk.
    try {
        // A fresh database with a complete header; the reference tables of this slot are
        // added by the modules that own them.
        con->exec(QStringLiteral("PRAGMA user_version = 6;"));
    } catch (const qdsql::DbError &) {
        return false;
    }
    return true;
}
