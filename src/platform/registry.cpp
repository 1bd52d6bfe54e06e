#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// The entries ("name=value" lines) of an INI text.
int eintraege(const QByteArray &ini)
{
    int n = 0;
    for (const QByteArray &z : ini.split('\n'))
        n += z.contains('=') && !z.startsWith('[') ? 1 : 0;
    return n;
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
                   const QByteArray &name, int mehr)
{
    const QString kopie = file + QStringLiteral(".neu");
    QFile::remove(kopie);
    const auto scheitern = [&kopie](int nr) {
        QFile::remove(kopie);
        errno = nr ? nr : EIO;
        return false;
    };
    QByteArray alt;
    if (QFileInfo::exists(file)) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return scheitern(errno);
        alt = f.readAll();
        QFile k(kopie);
        if (!k.open(QIODevice::WriteOnly | QIODevice::NewOnly) || k.write(alt) != alt.size() ||
            !k.flush())
            return scheitern(errno);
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
    QFile k(kopie);
    const QByteArray neu = k.open(QIODevice::ReadOnly) ? k.readAll() : QByteArray();
    const int vorher = eintraege(alt), nachher = eintraege(neu);
    // A name QSettings writes as it is must stand in the text (others it escapes).
    bool schlicht = !name.isEmpty();
    for (const char c : name)
        schlicht = schlicht && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    const bool ganz = !neu.isEmpty() && neu.endsWith('\n') &&
                      (mehr > 0 ? nachher >= vorher && (!schlicht || neu.contains(name + '='))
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
    const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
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

bool Registry::writeTo(RegistryRoot root, const QString &keyPath, const QString &valueName,
                       const QVariant &value)
{
    const QString file = storeFile(root);
    const QFileInfo fi(file);
    if (!QDir().mkpath(fi.absolutePath()))
        return false;
    if (fi.exists() ? !fi.isWritable() : !QFileInfo(fi.absolutePath()).isWritable())
        return false;
    const QString key = settingsKey(keyPath, valueName);
    return aendereSicher(
        file, [&](QSettings &s) { s.setValue(key, value); }, valueName.toUtf8(), 1);
}

bool Registry::write(const QString &keyPath, const QString &valueName, const QVariant &value)
{
    return writeTo(RegistryRoot::CurrentUser, keyPath, valueName, value) ||
           writeTo(RegistryRoot::LocalMachine, keyPath, valueName, value);
}

bool Registry::deleteValue(RegistryRoot root, const QString &keyPath, const QString &valueName)
{
    const QString file = storeFile(root);
    if (!QFileInfo::exists(file))
        return false;
    const QString key = settingsKey(keyPath, valueName);
    if (!QSettings(file, QSettings::IniFormat).contains(key))
        return false;
    return aendereSicher(
        file, [&](QSettings &t) { t.remove(key); }, valueName.toUtf8(), -1);
}

} // namespace qdplatform
