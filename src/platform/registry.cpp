#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace qdplatform {
namespace {

QString &overrideFile(RegistryRoot root)
{
    static QString user, system;
    return root == RegistryRoot::CurrentUser ? user : system;
}

QString settingsKey(const QString &keyPath, const QString &valueName)
{
    QString k = keyPath;
    k.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (k.endsWith(QLatin1Char('/')))
        k.chop(1);
    return k + QLatin1Char('/') + valueName;
}

// The entries of a store as the settings library reads them (comments and repeated names do
// not count); -1 when it cannot be read.
int eintraege(const QString &datei)
{
    QSettings s(datei, QSettings::IniFormat);
    return s.status() == QSettings::NoError ? int(s.allKeys().size()) : -1;
}

bool syncPfad(const QString &pfad, int art)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), art | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    const int nr = errno;
    ::close(fd);
    errno = nr;
    return ok;
}

// Changes the store through a copy beside it, which replaces the store in one rename once it
// is written whole and synced. QSettings alone may leave an empty store behind while saying it
// succeeded (its last flush fails unnoticed on a full disk), and with it every other value.
// mehr: the entries the change adds (1) or removes (-1) at most. On failure errno tells why.
bool aendereSicher(const QString &file, const std::function<void(QSettings &)> &aendern,
                   const QString &schluessel, int mehr)
{
    // One writer at a time (the program and the support centre share the store); a lock left
    // by a killed process is taken over.
    QLockFile sperre(file + QStringLiteral(".lock"));
    if (!sperre.lock()) {
        errno = EAGAIN;
        return false;
    }
    const QString kopie = file + QStringLiteral(".neu");
    QFile::remove(kopie);
    const auto scheitern = [&kopie](int nr) {
        QFile::remove(kopie);
        errno = nr ? nr : EIO;
        return false;
    };
    int vorher = 0;
    if (QFileInfo::exists(file)) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return scheitern(errno);
        const QByteArray alt = f.readAll();
        QFile k(kopie);
        if (!k.open(QIODevice::WriteOnly | QIODevice::NewOnly) || k.write(alt) != alt.size() ||
            !k.flush())
            return scheitern(errno);
        vorher = eintraege(kopie);
        if (vorher < 0)
            return scheitern(EIO);
    }
    errno = 0;
    {
        QSettings s(kopie, QSettings::IniFormat);
        aendern(s);
        s.sync();
        if (s.status() != QSettings::NoError)
            return scheitern(errno);
    }
    const int nr = errno;
    // What reached the disk: every entry of the store still there, the changed one included.
    const int nachher = eintraege(kopie);
    const bool ganz =
        nachher >= 0 &&
        (mehr > 0 ? nachher >= vorher && QSettings(kopie, QSettings::IniFormat).contains(schluessel)
                  : nachher >= vorher + mehr);
    if (!ganz)
        return scheitern(nr);
    if (!syncPfad(kopie, O_RDONLY) ||
        std::rename(QFile::encodeName(kopie).constData(), QFile::encodeName(file).constData()) != 0)
        return scheitern(errno);
    syncPfad(QFileInfo(file).absolutePath(), O_RDONLY | O_DIRECTORY);
    return true;
}

} // namespace

QString Registry::storeFile(RegistryRoot root)
{
    const QString &o = overrideFile(root);
    if (!o.isEmpty())
        return o;
    const QString name = QStringLiteral("qardisto/registry.ini");
    if (root == RegistryRoot::CurrentUser)
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QLatin1Char('/') + name;
    const QStringList all =
        QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    const QString base = all.size() > 1 ? all.at(1) : QStringLiteral("/etc/xdg");
    return base + QLatin1Char('/') + name;
}

void Registry::setStoreFiles(const QString &userFile, const QString &systemFile)
{
    overrideFile(RegistryRoot::CurrentUser) = userFile;
    overrideFile(RegistryRoot::LocalMachine) = systemFile;
}

QString Registry::wow64Path(const QString &keyPath)
{
    static const QString prefix = QStringLiteral("Software\\");
    if (!keyPath.startsWith(prefix, Qt::CaseInsensitive))
        return keyPath;
    return prefix + QStringLiteral("Wow6432Node\\") + keyPath.mid(prefix.size());
}

std::optional<QVariant> Registry::readFrom(RegistryRoot root, const QString &keyPath,
                                           const QString &valueName)
{
    const QString file = storeFile(root);
    if (!QFileInfo::exists(file))
        return std::nullopt;
    QSettings s(file, QSettings::IniFormat);
    const QString key = settingsKey(keyPath, valueName);
    if (!s.contains(key))
        return std::nullopt;
    return s.value(key);
}

std::optional<QVariant> Registry::read(const QString &keyPath, const QString &valueName)
{
    const QString wow = wow64Path(keyPath);
    const QString paths[] = {keyPath, wow};
    for (const QString &p : paths) {
        for (RegistryRoot r : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine})
            if (auto v = readFrom(r, p, valueName))
                return v;
        if (wow == keyPath)
            break;
    }
    return std::nullopt;
}

QString Registry::readString(const QString &keyPath, const QString &valueName,
                             const QString &defaultValue)
{
    auto v = read(keyPath, valueName);
    return v ? v->toString() : defaultValue;
}

namespace {

// The file a store's name stands for: a linked store is written where its link points.
QString speicherDatei(const QString &name)
{
    const QFileInfo fi(name);
    if (!fi.isSymLink())
        return name;
    const QString ziel = fi.canonicalFilePath();
    return ziel.isEmpty() ? fi.symLinkTarget() : ziel;
}

// offen: false when the store could not be made or may not be written (then another store may
// stand in); a write that failed after that leaves it true.
bool schreibeIn(RegistryRoot root, const QString &keyPath, const QString &valueName,
                const QVariant &value, bool &offen)
{
    const QString file = speicherDatei(Registry::storeFile(root));
    const QFileInfo fi(file);
    offen = false;
    if (!QDir().mkpath(fi.absolutePath()))
        return false;
    if (fi.exists() ? !fi.isWritable() : !QFileInfo(fi.absolutePath()).isWritable()) {
        errno = EACCES;
        return false;
    }
    offen = true;
    const QString key = settingsKey(keyPath, valueName);
    return aendereSicher(
        file, [&](QSettings &s) { s.setValue(key, value); }, key, 1);
}

} // namespace

bool Registry::writeTo(RegistryRoot root, const QString &keyPath, const QString &valueName,
                       const QVariant &value)
{
    bool offen = false;
    return schreibeIn(root, keyPath, valueName, value, offen);
}

bool Registry::write(const QString &keyPath, const QString &valueName, const QVariant &value)
{
    // The machine's store stands in only for a user store that cannot be opened; a write to
    // it that failed is told with its own cause.
    bool offen = false;
    if (schreibeIn(RegistryRoot::CurrentUser, keyPath, valueName, value, offen))
        return true;
    if (offen)
        return false;
    const int nr = errno;
    if (writeTo(RegistryRoot::LocalMachine, keyPath, valueName, value))
        return true;
    errno = nr;
    return false;
}

bool Registry::deleteValue(RegistryRoot root, const QString &keyPath, const QString &valueName)
{
    const QString file = speicherDatei(storeFile(root));
    if (!QFileInfo::exists(file))
        return false;
    const QString key = settingsKey(keyPath, valueName);
    if (!QSettings(file, QSettings::IniFormat).contains(key))
        return false;
    return aendereSicher(
        file, [&](QSettings &t) { t.remove(key); }, key, -1);
}

} // namespace qdplatform
