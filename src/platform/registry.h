#pragma once
// The program's registry values, kept in two INI stores read with QSettings:
// the user's (XDG config folder) and the system-wide one (first XDG system config folder).
// Key paths keep their Windows form, e.g. "Software\Brisko\Qardisto\6".
#include <QString>
#include <QVariant>
#include <optional>

namespace qdplatform {

enum class RegistryRoot { CurrentUser, LocalMachine };

class Registry
{
public:
    static inline const QString QardistoKey = QStringLiteral("Software\\Brisko\\Qardisto\\6");

    // The INI file behind a store.
    static QString storeFile(RegistryRoot root);
    // Tests and special set-ups point the stores elsewhere; an empty text restores the default.
    static void setStoreFiles(const QString &userFile, const QString &systemFile);

    // Reading rule: current user, local machine, then both again below "Software\Wow6432Node\".
    static std::optional<QVariant> read(const QString &keyPath, const QString &valueName);
    static QString readString(const QString &keyPath, const QString &valueName,
                              const QString &defaultValue = QString());
    static std::optional<QVariant> readFrom(RegistryRoot root, const QString &keyPath,
                                            const QString &valueName);

    // Writes to the current user; to the local machine only when that fails.
    static bool write(const QString &keyPath, const QString &valueName, const QVariant &value);
    static bool writeTo(RegistryRoot root, const QString &keyPath, const QString &valueName,
                        const QVariant &value);
    static bool deleteValue(RegistryRoot root, const QString &keyPath, const QString &valueName);

    // "Software\X" -> "Software\Wow6432Node\X"; other paths come back unchanged.
    static QString wow64Path(const QString &keyPath);
};

} // namespace qdplatform
