#include "support/SupportFkt.h"

#include "base/ssMeldung.h"
#include "data/DatenUebernahme.h"
#include "support/SupportIntern.h"
#include "support/SupportStart.h"
#include "web/UpdateEinspielen.h"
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

namespace {

// The files of an unpacked update and where each goes: a new support centre beside the
// program as "qdsupport.neu", the "Daten" folder's files into datenZiel (a database the folder
// has stays the user's, unless it is the shipped-data one), everything else into the program
// folder. False (with fehler) when the update holds data but no data folder is known.
bool sammleZipDateien(const QString &datiert, const QString &progDir, const QString &datenZiel,
                      std::vector<qdupdate::TEinspielDatei> &dateien, QString &fehler)
{
    const QString daten = QStringLiteral("Daten/");
    QDirIterator it(datiert, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        if (fi.isSymLink())
            continue;
        const QString rel = QDir(datiert).relativeFilePath(fi.filePath());
        if (rel == kSupport) {
            dateien.push_back({fi.filePath(), ordnerText(progDir) + kSupportNeu});
            continue;
        }
        if (!rel.startsWith(daten)) {
            dateien.push_back({fi.filePath(), ordnerText(progDir) + rel});
            continue;
        }
        if (datenZiel.isEmpty()) {
            fehler = QStringLiteral("Das Update enthält Daten, aber es wurde kein Datenordner "
                                    "gefunden.");
            return false;
        }
        const QString nach = ordnerText(datenZiel) + rel.mid(daten.size());
        if (!qdupdate::bleibtDatenbankDesNutzers(nach))
            dateien.push_back({fi.filePath(), nach});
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
    // All files go in together or none: each is staged beside its target first.
    std::vector<qdupdate::TEinspielDatei> dateien;
    for (const QFileInfo &fi :
         QDir(q).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        dateien.push_back({fi.filePath(), z + fi.fileName()});
    if (qdupdate::spieleEin(z, dateien, {}, fehler) != qdupdate::enumEinspielen::OK) {
        fehler += QLatin1Char('\n');
        return false;
    }
    // In place: the update folder's copies go.
    for (const qdupdate::TEinspielDatei &d : dateien)
        QFile::remove(d.quelle);
    QDir().rmdir(q);
    return true;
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
        fehler = qdupdate::unveraendert(
            QStringLiteral("Der Ordner für das Update kann nicht angelegt werden: ") +
            (basis.isEmpty() ? QStringLiteral("(kein Datenordner)") : basis + name));
        return enumZipUpdate::OrdnerFehler;
    }
    const QString datiert = basis + name + QLatin1Char('/');
    bool unsicher = false;
    if (!entpacke(kopie, datiert, unsicher, fehler)) {
        QDir(datiert).removeRecursively();
        fehler = qdupdate::unveraendert(fehler);
        return unsicher ? enumZipUpdate::Unsicher : enumZipUpdate::Fehler;
    }
    std::vector<qdupdate::TEinspielDatei> dateien;
    if (!sammleZipDateien(datiert, o.ProgDir, datenZiel, dateien, fehler)) {
        QDir(datiert).removeRecursively();
        fehler = qdupdate::unveraendert(fehler);
        return enumZipUpdate::Fehler;
    }
    const qdupdate::enumEinspielen e =
        qdupdate::spieleEin(o.ProgDir, dateien, &qdupdate::pruefeDatenbank, fehler);
    // The unpacked copies go either way: a new try unpacks the archive again.
    QDir(datiert).removeRecursively();
    return e == qdupdate::enumEinspielen::OK ? enumZipUpdate::OK : enumZipUpdate::Fehler;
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
