#include "support/scratch.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

namespace qdtest {

ScratchDataFolder::ScratchDataFolder()
    : dir_(QDir::tempPath() + QStringLiteral("/qddata-XXXXXX"))
{
}

QString ScratchDataFolder::path() const
{
    return dir_.path() + QLatin1Char('/');
}

QString ScratchDataFolder::file(const QString &name) const
{
    return path() + name;
}

QString ScratchDataFolder::createSqliteFile(const QString &name) const
{
    const QString p = file(name);
    QDir().mkpath(QFileInfo(p).absolutePath());
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(p).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot create scratch database");
    }
    // A table made and dropped gives the file a real header.
    sqlite3_exec(db, "CREATE TABLE qd_scratch(a); DROP TABLE qd_scratch;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return p;
}

void ScratchDataFolder::createSqliteFiles(const QStringList &names) const
{
    for (const QString &n : names)
        createSqliteFile(n);
}

QString ScratchDataFolder::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString p = file(name);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write scratch file");
    return p;
}

QString fixture(const QString &relativePath)
{
    return QStringLiteral(QD_FIXTURES_DIR) + QLatin1Char('/') + relativePath;
}

} // namespace qdtest
