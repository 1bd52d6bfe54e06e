#include "platform/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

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
    QSettings s(file, QSettings::IniFormat);
    s.setValue(settingsKey(keyPath, valueName), value);
    s.sync();
    return s.status() == QSettings::NoError;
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
    QSettings s(file, QSettings::IniFormat);
    const QString key = settingsKey(keyPath, valueName);
    if (!s.contains(key))
        return false;
    s.remove(key);
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace qdplatform
