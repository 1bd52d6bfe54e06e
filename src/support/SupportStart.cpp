/*
 * Works out the start mode from the command line and the working folders from the settings.
 * BestimmeStartModus compares text only and looks at no disk. BildeSupportOrdner fills ProgDir and
 * DatenDir first, because the path methods read them, and FindeNeuesProgramm then searches the
 * finished folders.
 */
#include "support/SupportStart.h"

#include "support/SupportIntern.h"

#include <QDir>
#include <QFileInfo>

using namespace qdsupport::intern;

TSupportStart BestimmeStartModus(const QStringList &argumente)
{
    TSupportStart s;
    const QString erstes = argumente.value(0);
    if (erstes.isEmpty())
        return s;
    if (erstes == QLatin1String("auto")) {
        s.modus = enumSupportStart::Auto;
        return s;
    }
    s.modus = enumSupportStart::ZweiOrdner;
    s.UpdateFehlerDir = ordnerText(erstes);
    s.UpdateZielDir = ordnerText(argumente.value(1));
    // Keeps the first error only. A call with just "/u" passes the first test and fails the
    // second, because its target is empty.
    auto pruefe = [&s](const QString &roh, const QString &ordner) {
        if (!s.fehler.isEmpty())
            return;
        if (roh.isEmpty())
            s.fehler = QStringLiteral("Es wurde nur ein Ordner übergeben.");
        else if (!QDir::isAbsolutePath(ordner))
            s.fehler = QStringLiteral("Der Ordner ist nicht absolut angegeben: ") + roh;
    };
    pruefe(erstes, s.UpdateFehlerDir);
    pruefe(argumente.value(1), s.UpdateZielDir);
    // Compared in cleaned form, so "/a/b/" and "/a/x/../b/" count as the same folder.
    if (s.fehler.isEmpty() &&
        QDir::cleanPath(s.UpdateFehlerDir) == QDir::cleanPath(s.UpdateZielDir))
        s.fehler = QStringLiteral("Update-Ordner und Programmordner sind derselbe Ordner.");
    if (!s.fehler.isEmpty())
        s.modus = enumSupportStart::Ungueltig;
    return s;
}

QString TSupportOrdner::DatenDirPfad(const QString &ordner) const
{
    // An absolute setting works even without a data folder. Otherwise "temp" below "/d/" gives
    // "/d/temp/".
    if (QDir::isAbsolutePath(ordnerText(ordner)))
        return ordnerText(ordner);
    if (DatenDir.isEmpty())
        return QString();
    return ordnerText(DatenDir + ordner);
}

QString TSupportOrdner::ProgDirPfad(const QString &ordner) const
{
    if (QDir::isAbsolutePath(ordnerText(ordner)))
        return ordnerText(ordner);
    return ordnerText(ProgDir + ordner);
}

TSupportOrdner BildeSupportOrdner(const QString &progDir, const QString &datenDir,
                                  const QString &dirUpdate, const QString &dirTemp)
{
    TSupportOrdner o;
    o.ProgDir = ordnerText(progDir);
    o.DatenDir = datenDir.isEmpty() ? QString() : ordnerText(datenDir);
    o.sdirupdate = o.DatenDirPfad(dirUpdate);
    o.sdirprogupdate = o.ProgDirPfad(dirUpdate);
    o.sdirtemp = o.DatenDirPfad(dirTemp);
    return o;
}

QString FindeNeuesProgramm(const TSupportOrdner &o)
{
    for (const QString &ordner : {o.sdirupdate, o.sdirprogupdate}) {
        if (ordner.isEmpty())
            continue;
        // A folder that happens to bear this name is passed over.
        const QFileInfo fi(ordner + qdsupport::kProgrammNeu);
        if (fi.isFile())
            return fi.filePath();
    }
    return QString();
}
