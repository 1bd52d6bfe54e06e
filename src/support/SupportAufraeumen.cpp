#include "support/SupportAufraeumen.h"

#include "base/FileBaseSS.h"
#include "support/SupportIntern.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace qdsupport {

namespace {

// The mode bits only: the "User" bits tell what this process may do, and root may write all.
constexpr QFile::Permissions kSchreibRechte =
    QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

bool nurSchreibgeschuetzt(const QFileInfo &fi)
{
    return !fi.isSymLink() && fi.isFile() && !fi.isHidden() && !(fi.permissions() & kSchreibRechte);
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

bool LoescheEintrag(const TSaveArray &e)
{
    const QString pfad = EintragPfad(e);
    const QFileInfo fi(pfad);
    if (!fi.exists() && !fi.isSymLink())
        return true;
    // Looked at again right before deleting: a link is removed as such, never followed.
    if (e.istdir && fi.isDir() && !fi.isSymLink()) {
        fileBaseSS().LoescheVerzeichnis(pfad + QLatin1Char('/'), true);
    } else if (fi.isSymLink() || !fi.isDir()) {
        QFile::remove(pfad);
    }
    const QFileInfo danach(pfad);
    return !danach.exists() && !danach.isSymLink();
}

QString MBText(int64_t bytes)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(double(bytes) / 1048576.0, 'f', 2);
}

} // namespace qdsupport
