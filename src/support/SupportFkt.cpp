#include "support/SupportFkt.h"

#include "support/SupportIntern.h"
#include "support/SupportStart.h"
#include "web/UpdateFkt.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qdsupport;
using namespace qdsupport::intern;

namespace {

// Copies the file and writes it through to the disk; false (no target left) on a fault.
bool kopiereSicher(const QString &quelle, const QString &ziel)
{
    QFile q(quelle), z(ziel);
    QFile::remove(ziel);
    if (!q.open(QIODevice::ReadOnly) || !z.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    bool ok = true;
    while (ok && !q.atEnd()) {
        const QByteArray b = q.read(1 << 16);
        ok = q.error() == QFileDevice::NoError && z.write(b) == b.size();
    }
    ok = ok && z.flush() && ::fsync(z.handle()) == 0;
    z.close();
    if (!ok)
        QFile::remove(ziel);
    return ok;
}

// rename(2): replaces an existing target in one step.
bool ersetze(const QString &quelle, const QString &ziel)
{
    return std::rename(QFile::encodeName(quelle).constData(),
                       QFile::encodeName(ziel).constData()) == 0;
}

// Moves a file over an existing one; across file systems by copy and removal.
bool verschiebeDatei(const QString &quelle, const QString &ziel)
{
    if (ersetze(quelle, ziel))
        return true;
    if (errno != EXDEV)
        return false;
    const QFile::Permissions rechte = QFileInfo(quelle).permissions();
    const QString zwischen = ziel + QStringLiteral(".kopie");
    if (!kopiereSicher(quelle, zwischen))
        return false;
    QFile::setPermissions(zwischen, rechte);
    if (!ersetze(zwischen, ziel)) {
        QFile::remove(zwischen);
        return false;
    }
    QFile::remove(quelle);
    return true;
}

// Moves the content of a folder into another, merging sub-folders; stops at the first fault.
bool verschiebeInhalt(const QString &quelle, const QString &ziel, const QStringList &ausser,
                      QString &fehler)
{
    if (!QDir().mkpath(ziel)) {
        fehler = QStringLiteral("Der Ordner kann nicht angelegt werden: ") + ziel;
        return false;
    }
    const QFileInfoList eintraege = QDir(quelle).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &fi : eintraege) {
        if (ausser.contains(fi.fileName()))
            continue;
        const QString nach = ordnerText(ziel) + fi.fileName();
        if (fi.isDir() && !fi.isSymLink()) {
            if (!verschiebeInhalt(fi.filePath(), nach, {}, fehler))
                return false;
            QDir().rmdir(fi.filePath());
            continue;
        }
        if (!verschiebeDatei(fi.filePath(), nach)) {
            fehler = QStringLiteral("Die Datei kann nicht verschoben werden: ") + fi.filePath() +
                     QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(errno)) +
                     QLatin1Char(')');
            return false;
        }
    }
    return true;
}

// A database the user writes (the program names them "user…"); an update never replaces one.
bool istNutzerdatenbank(const QString &name)
{
    const QString n = name.toLower();
    return n.startsWith(QLatin1String("user")) && n.endsWith(QLatin1String(".db"));
}

// Whether the file opens as an SQLite database and passes its check.
bool datenbankGesund(const QString &datei)
{
    sqlite3 *db = nullptr;
    bool gut = false;
    if (sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            gut = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) == "ok" &&
                  sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return gut;
}

// Takes the update's data files into the data folder. A file the folder lacks moves in; a user
// database there is never touched (the update's copy is dropped); a reference database there is
// replaced whole, by one rename of a copy beside it that passed the check; other files are
// replaced. Every database is staged and checked before anything is replaced, so a bad one
// changes nothing.
bool uebernehmeDaten(const QString &quelle, const QString &ziel, QString &fehler)
{
    struct Schritt
    {
        QString von, nach, bereit;
    };
    std::vector<Schritt> schritte;
    QStringList weg; // update copies of user databases the folder has
    const std::function<bool(const QString &, const QString &)> sammle = [&](const QString &q,
                                                                             const QString &z) {
        const QFileInfoList eintraege = QDir(q).entryInfoList(
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo &fi : eintraege) {
            const QString nach = ordnerText(z) + fi.fileName();
            if (fi.isDir() && !fi.isSymLink()) {
                if (!sammle(fi.filePath(), nach))
                    return false;
                continue;
            }
            if (QFileInfo::exists(nach) && istNutzerdatenbank(fi.fileName())) {
                weg << fi.filePath();
                continue;
            }
            schritte.push_back({fi.filePath(), nach, {}});
        }
        return true;
    };
    sammle(quelle, ziel);
    const auto verwerfen = [&] {
        for (const Schritt &s : schritte)
            if (!s.bereit.isEmpty())
                QFile::remove(s.bereit);
        return false;
    };
    // Databases first go beside their target and are checked there.
    for (Schritt &s : schritte) {
        if (!s.von.toLower().endsWith(QLatin1String(".db")))
            continue;
        if (!QDir().mkpath(QFileInfo(s.nach).absolutePath())) {
            fehler = QStringLiteral("Der Ordner kann nicht angelegt werden: ") +
                     QFileInfo(s.nach).absolutePath();
            return verwerfen();
        }
        const QString bereit = s.nach + QStringLiteral(".neu");
        if (!verschiebeDatei(s.von, bereit)) {
            fehler = QStringLiteral("Die Datei kann nicht verschoben werden: ") + s.von;
            return verwerfen();
        }
        s.bereit = bereit;
        if (!datenbankGesund(bereit)) {
            fehler = QStringLiteral("Die Datenbank ") + QFileInfo(s.nach).fileName() +
                     QStringLiteral(" des Updates ist beschädigt und wird nicht übernommen; "
                                    "die vorhandenen Daten bleiben unverändert.");
            // The update's copy goes back, so that the update folder shows what came.
            verschiebeDatei(bereit, s.von);
            s.bereit.clear();
            return verwerfen();
        }
    }
    for (const Schritt &s : schritte) {
        const bool ok = s.bereit.isEmpty() ? QDir().mkpath(QFileInfo(s.nach).absolutePath()) &&
                                                 verschiebeDatei(s.von, s.nach)
                                           : ersetze(s.bereit, s.nach);
        if (!ok) {
            fehler = QStringLiteral("Die Datei kann nicht verschoben werden: ") + s.von +
                     QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(errno)) +
                     QLatin1Char(')');
            return verwerfen();
        }
    }
    for (const QString &w : weg)
        QFile::remove(w);
    // Emptied sub-folders go, deepest first.
    QStringList ordner;
    QDirIterator it(quelle, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        ordner << it.next();
    std::sort(ordner.begin(), ordner.end(), std::greater<>());
    for (const QString &o : ordner)
        QDir().rmdir(o);
    return true;
}

// Runs the event loop for the given time, so that the window keeps painting.
void warteMitEreignissen(int32_t ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QEventLoop().processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

} // namespace

qdbase::Seam<bool(const QString &, const QStringList &)> &TSupportFkt::starter()
{
    static qdbase::Seam<bool(const QString &, const QStringList &)> s(
        [](const QString &p, const QStringList &a) { return QProcess::startDetached(p, a); });
    return s;
}

qdbase::Seam<void(int32_t)> &TSupportFkt::warte()
{
    static qdbase::Seam<void(int32_t)> s(&warteMitEreignissen);
    return s;
}

bool TSupportFkt::StarteProgramm(const QString &programm, const QStringList &argumente)
{
    const QFileInfo fi(programm);
    if (!fi.isAbsolute() || !fi.isFile() || !fi.isExecutable())
        return false;
    return starter()(fi.absoluteFilePath(), argumente);
}

enumTausch TSupportFkt::ProgrammTausch(const TSupportOrdner &o, QString &fehler,
                                       int32_t wartezeitMs)
{
    fehler.clear();
    const QString neu = FindeNeuesProgramm(o);
    if (neu.isEmpty()) {
        fehler = QStringLiteral("Keine Updatedatei gefunden.");
        return enumTausch::KeineDatei;
    }
    const QString prog = o.ProgDir + kProgramm;
    const QString altOrdner = o.sdirupdate.isEmpty() ? o.sdirprogupdate : o.sdirupdate;
    const QString alt = altOrdner + kProgrammAlt;
    // The new program is copied beside the old one first (same file system, so the final
    // rename is one step) and its signature is checked on that copy: what is checked is what
    // runs.
    const QString zwischen =
        o.ProgDir + QStringLiteral(".") + kProgramm + QStringLiteral(".tausch");
    auto ende = [&](enumTausch r, const QString &text) {
        QFile::remove(zwischen);
        fehler = text;
        // No program must be left without its file: the kept copy comes back.
        if (!QFileInfo::exists(prog) && QFileInfo::exists(alt) && kopiereSicher(alt, prog)) {
            QFile::setPermissions(prog, QFileInfo(alt).permissions());
            fehler += QStringLiteral("\nDas bisherige Programm wurde wiederhergestellt.");
        }
        return r;
    };
    const QByteArray sig = TUpdateFkt::LiesManifest(neu);
    if (!kopiereSicher(neu, zwischen))
        return ende(enumTausch::Fehler,
                    QStringLiteral("Das neue Programm kann nicht in den Programmordner kopiert "
                                   "werden: ") +
                        o.ProgDir);
    // The manifest must name the file as the program, with its bytes and a version that does
    // not go back unasked.
    const qdupdate::TSignaturPruefung p = TUpdateFkt::PruefeSignatur(zwischen, sig, kProgramm, true);
    if (!p.ok())
        return ende(enumTausch::SignaturUngueltig,
                    sig.isEmpty()
                        ? QStringLiteral("Das neue Programm ist nicht signiert und wird nicht "
                                         "verwendet: ") +
                              neu
                    : p.r == qdupdate::enumSignatur::Ungueltig
                        ? QStringLiteral("Die Signatur des neuen Programms ist ungültig; es wird "
                                         "nicht verwendet: ") +
                              neu
                        : qdupdate::SignaturGrund(p, QFileInfo(neu).fileName()) +
                              QStringLiteral(" (") + neu + QLatin1Char(')'));
    const QFileInfo altesProgramm(prog);
    QFile::Permissions rechte = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                QFile::ReadUser | QFile::WriteUser | QFile::ExeUser |
                                QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                QFile::ExeOther;
    if (altesProgramm.isFile())
        rechte = altesProgramm.permissions() | QFile::ExeOwner | QFile::ExeUser;
    if (!QFile::setPermissions(zwischen, rechte))
        return ende(enumTausch::Fehler,
                    QStringLiteral("Das neue Programm kann nicht ausführbar gemacht werden."));
    if (altesProgramm.isFile()) {
        QDir().mkpath(altOrdner);
        QFile::remove(alt);
        if (!kopiereSicher(prog, alt))
            return ende(enumTausch::Fehler,
                        QStringLiteral("Das bisherige Programm kann nicht gesichert werden: ") +
                            alt);
        QFile::setPermissions(alt, altesProgramm.permissions());
    }
    bool ok = ersetze(zwischen, prog);
    if (!ok) {
        warte()(wartezeitMs);
        ok = ersetze(zwischen, prog);
    }
    if (!ok)
        return ende(enumTausch::Fehler,
                    QStringLiteral("Das neue Programm kann nicht an seinen Platz gebracht "
                                   "werden (") +
                        QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral("): ") +
                        prog);
    QFile::remove(neu);
    QFile::remove(neu + kSignaturEndung);
    return enumTausch::OK;
}

bool TSupportFkt::VerschiebeUpdateDateien(const QString &quelle, const QString &ziel,
                                          QString &fehler)
{
    fehler.clear();
    const QString q = ordnerText(quelle), z = ordnerText(ziel);
    if (!QFileInfo(z + kProgramm).isFile()) {
        fehler = QStringLiteral("Im Zielordner liegt kein Qardisto-Programm: ") + z;
        return false;
    }
    if (!QFileInfo(q).isDir()) {
        fehler = QStringLiteral("Der Update-Ordner existiert nicht: ") + q;
        return false;
    }
    bool alle = true;
    for (const QFileInfo &fi :
         QDir(q).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!verschiebeDatei(fi.filePath(), z + fi.fileName())) {
            alle = false;
            fehler += QStringLiteral("Die Datei kann nicht verschoben werden: ") + fi.filePath() +
                      QLatin1Char('\n');
        }
    }
    QDir().rmdir(q);
    return alle;
}

QString TSupportFkt::DatumsOrdnerName()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss"));
}

bool TSupportFkt::EntpackeSicher(const QString &zip, const QString &ziel, bool &unsicher,
                                 QString &fehler)
{
    // One reading of the archive writes the files and their run bits.
    const enumEntpacken r = TUpdateFkt::EntpackeSicher(zip, ziel, fehler, {}, true);
    unsicher = r == enumEntpacken::Unsicher;
    return r == enumEntpacken::OK;
}

enumZipUpdate TSupportFkt::InstalliereZipUpdate(const QString &zip, const TSupportOrdner &o,
                                                const QString &datenZiel,
                                                const QString &datiertName,
                                                const Entpacker &entpacke, QString &fehler)
{
    fehler.clear();
    // The archive is copied into a private folder first; the signature is checked on that
    // copy and that copy is unpacked, so a file swapped in meanwhile is never installed.
    QTemporaryDir privat;
    const QString kopie = privat.filePath(QStringLiteral("update.zip"));
    const QByteArray sig = TUpdateFkt::LiesManifest(zip);
    if (!privat.isValid() || !kopiereSicher(zip, kopie)) {
        fehler = QStringLiteral("Die Update-Datei kann nicht gelesen werden: ") + zip;
        return enumZipUpdate::Fehler;
    }
    const qdupdate::TSignaturPruefung p = TUpdateFkt::PruefeSignatur(kopie, sig, kZipUpdate, true);
    if (!p.ok()) {
        fehler = p.r == qdupdate::enumSignatur::Fehlt || p.r == qdupdate::enumSignatur::Ungueltig
                     ? QStringLiteral("Die Update-Datei ist nicht oder falsch signiert und wird "
                                      "nicht entpackt. Laden Sie die Datei zusammen mit ihrer "
                                      "Signatur (") +
                           QFileInfo(zip).fileName() + kSignaturEndung +
                           QStringLiteral(") erneut herunter.")
                     : qdupdate::SignaturGrund(p, QFileInfo(zip).fileName());
        return enumZipUpdate::SignaturUngueltig;
    }
    const QString basis = o.sdirupdate;
    if (basis.isEmpty() || !QFileInfo(basis).isDir() || !QDir(basis).mkdir(datiertName)) {
        fehler = QStringLiteral("Der Ordner für das Update kann nicht angelegt werden: ") +
                 (basis.isEmpty() ? QStringLiteral("(kein Datenordner)") : basis + datiertName);
        return enumZipUpdate::OrdnerFehler;
    }
    const QString datiert = basis + datiertName + QLatin1Char('/');
    bool unsicher = false;
    if (!entpacke(kopie, datiert, unsicher, fehler)) {
        QDir(datiert).removeRecursively();
        return unsicher ? enumZipUpdate::Unsicher : enumZipUpdate::Fehler;
    }
    // The new support centre waits beside the program until this one closes.
    const QString neuerSupport = datiert + kSupport;
    if (QFileInfo(neuerSupport).isFile() &&
        !verschiebeDatei(neuerSupport, o.ProgDir + kSupportNeu)) {
        fehler = QStringLiteral("Das neue Supportcenter kann nicht in den Programmordner "
                                "verschoben werden: ") +
                 o.ProgDir;
        return enumZipUpdate::Fehler;
    }
    const QString daten = datiert + QStringLiteral("Daten");
    if (QFileInfo(daten).isDir()) {
        if (datenZiel.isEmpty()) {
            fehler = QStringLiteral("Das Update enthält Daten, aber es wurde kein Datenordner "
                                    "gefunden.");
            return enumZipUpdate::Fehler;
        }
        if (!uebernehmeDaten(daten, datenZiel, fehler))
            return enumZipUpdate::Fehler;
        QDir().rmdir(daten);
    }
    if (!verschiebeInhalt(datiert, o.ProgDir, {QStringLiteral("Daten")}, fehler))
        return enumZipUpdate::Fehler;
    if (!QDir().rmdir(datiert)) {
        fehler =
            QStringLiteral("Der Ordner des Updates ist nicht leer und bleibt stehen: ") + datiert;
        return enumZipUpdate::OrdnerFehler;
    }
    return enumZipUpdate::OK;
}

bool TSupportFkt::TauscheSupportprogramm(const QString &progDir)
{
    const QString dir = ordnerText(progDir);
    const QString neu = dir + kSupportNeu;
    if (!QFileInfo(neu).isFile())
        return false;
    QFile::setPermissions(neu, QFileInfo(neu).permissions() | QFile::ExeOwner | QFile::ExeUser);
    return ersetze(neu, dir + kSupport);
}
