#include "support/SupportFkt.h"

#include "base/ssMeldung.h"
#include "data/DatenUebernahme.h"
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
using qddata::ersetze;
using qddata::kopiereSicher;
using qddata::uebernehmeDaten;
using qddata::verschiebeDatei;

namespace {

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
                     qdbase::grundInKlammern(qdbase::dateiFehlerGrund(errno));
            return false;
        }
    }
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
                                   "werden (") +
                        qdbase::grundImSatz(qdbase::dateiFehlerGrund(errno)) + QStringLiteral("): ") + o.ProgDir);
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
                        QStringLiteral("Das bisherige Programm kann nicht gesichert werden (") +
                            qdbase::grundImSatz(qdbase::dateiFehlerGrund(errno)) + QStringLiteral("): ") + alt);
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
                        qdbase::grundImSatz(qdbase::dateiFehlerGrund(errno)) + QStringLiteral("): ") + prog);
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
    int verschoben = 0;
    for (const QFileInfo &fi :
         QDir(q).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!verschiebeDatei(fi.filePath(), z + fi.fileName())) {
            alle = false;
            fehler += QStringLiteral("Die Datei kann nicht verschoben werden (") +
                      qdbase::grundImSatz(qdbase::dateiFehlerGrund(errno)) + QStringLiteral("): ") + fi.filePath() +
                      QLatin1Char('\n');
        } else {
            ++verschoben;
        }
    }
    // What already took effect is said: the program folder then holds part of the update.
    if (!alle)
        fehler += verschoben == 0
                      ? QStringLiteral("Keine Datei des Updates wurde übernommen.\n")
                      : QStringLiteral("%1 Datei(en) des Updates wurden schon übernommen; das "
                                       "Update ist nur zum Teil eingespielt und muss wiederholt "
                                       "werden.\n")
                            .arg(verschoben);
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
    // A try in the same second as one that failed or was cut short gets a folder of its own.
    QString name = datiertName;
    for (int i = 2; i < 100 && !basis.isEmpty() && QFileInfo::exists(basis + name); ++i)
        name = datiertName + QLatin1Char('_') + QString::number(i);
    errno = 0;
    if (basis.isEmpty() || !QFileInfo(basis).isDir() || !QDir(basis).mkdir(name)) {
        fehler = QStringLiteral("Der Ordner für das Update kann nicht angelegt werden: ") +
                 (basis.isEmpty() ? QStringLiteral("(kein Datenordner)") : basis + name);
        return enumZipUpdate::OrdnerFehler;
    }
    const QString datiert = basis + name + QLatin1Char('/');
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

bool TSupportFkt::TauscheSupportprogramm(const QString &progDir, QString *grund)
{
    const QString dir = ordnerText(progDir);
    const QString neu = dir + kSupportNeu;
    if (!QFileInfo(neu).isFile())
        return false;
    QFile::setPermissions(neu, QFileInfo(neu).permissions() | QFile::ExeOwner | QFile::ExeUser);
    if (ersetze(neu, dir + kSupport))
        return true;
    if (grund)
        *grund = qdbase::dateiFehlerGrund(errno);
    return false;
}
