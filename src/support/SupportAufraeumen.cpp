#include "support/SupportAufraeumen.h"

#include "base/FileBaseSS.h"
#include "base/ssMeldung.h"
#include "support/SupportIntern.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>

namespace qdsupport {

namespace {

// The mode bits only: the "User" bits tell what this process may do, and root may write all.
constexpr QFile::Permissions kSchreibRechte =
    QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

bool nurSchreibgeschuetzt(const QFileInfo &fi)
{
    return !fi.isSymLink() && fi.isFile() && !fi.isHidden() && !(fi.permissions() & kSchreibRechte);
}

// The first few files (or empty folders) a folder still holds, named from within it, and "…"
// when there are more: what kept it.
QString verbliebeneDateien(const QString &ordner)
{
    constexpr qsizetype kGenannt = 3;
    QStringList namen;
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir basis(ordner);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        // a folder stands for itself only while empty; its files are named instead
        if (fi.isDir() && !fi.isSymLink() &&
            !QDir(fi.filePath())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                 .isEmpty())
            continue;
        namen << basis.relativeFilePath(fi.filePath());
    }
    namen.sort(Qt::CaseInsensitive);
    const bool mehr = namen.size() > kGenannt;
    return namen.mid(0, kGenannt).join(QStringLiteral(", ")) +
           (mehr ? QStringLiteral(", …") : QString());
}

} // namespace

QList<TSaveArray> LeseOrdnerEintraege(const QString &ordner)
{
    QList<TSaveArray> r;
    const QString o = intern::ordnerText(ordner);
    const QDir d(o);
    const QFileInfoList liste =
        d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &fi : liste) {
        if (nurSchreibgeschuetzt(fi))
            continue;
        TSaveArray e;
        e.verzeichnis = o;
        e.dateiname = fi.fileName();
        if (fi.isSymLink()) {
            // The link itself, whatever it points to.
            e.groesse = 0;
        } else if (fi.isDir()) {
            e.istdir = true;
            e.dateiname = kOrdnerPraefix + fi.fileName();
            e.groesse = fileBaseSS().OrdnerGroesse(o + fi.fileName() + QLatin1Char('/'));
        } else {
            e.groesse = fi.size();
        }
        r << e;
    }
    return r;
}

QString EintragPfad(const TSaveArray &e)
{
    return e.verzeichnis + (e.istdir ? e.dateiname.mid(kOrdnerPraefix.size()) : e.dateiname);
}

bool LoescheEintrag(const TSaveArray &e, QString *grund)
{
    const QString pfad = EintragPfad(e);
    const QFileInfo fi(pfad);
    if (!fi.exists() && !fi.isSymLink())
        return true;
    int nr = 0;
    // Looked at again right before deleting: a link is removed as such, never followed.
    if (e.istdir && fi.isDir() && !fi.isSymLink()) {
        fileBaseSS().LoescheVerzeichnis(pfad + QLatin1Char('/'), true);
    } else if (fi.isSymLink() || !fi.isDir()) {
        errno = 0;
        if (!QFile::remove(pfad))
            nr = errno;
    }
    const QFileInfo danach(pfad);
    if (!danach.exists() && !danach.isSymLink())
        return true;
    if (!grund)
        return false;
    if (nr)
        *grund = qdbase::dateiFehlerGrund(nr);
    else if (danach.isDir() && !e.istdir)
        *grund = QStringLiteral("An der Stelle der Datei liegt jetzt ein Ordner");
    else if (const QString rest = verbliebeneDateien(pfad); !rest.isEmpty())
        *grund = QStringLiteral("Der Ordner konnte nicht ganz geleert werden; es blieb: %1")
                     .arg(rest);
    else
        *grund = QStringLiteral("Der Ordner konnte nicht ganz geleert werden");
    return false;
}

QString MBText(int64_t bytes)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(double(bytes) / 1048576.0, 'f', 2);
}

} // namespace qdsupport
