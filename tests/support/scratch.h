#pragma once
// A scratch data folder for one test, removed with the object.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qdtest {

class ScratchDataFolder
{
public:
    ScratchDataFolder();
    bool isValid() const { return dir_.isValid(); }
    // The folder, ending in "/".
    QString path() const;
    QString file(const QString &name) const;
    // Creates an empty SQLite database file (valid header, no tables) and answers its path.
    QString createSqliteFile(const QString &name) const;
    // Creates the given database files at once.
    void createSqliteFiles(const QStringList &names) const;
    // Writes a file with the given bytes; answers its path.
    QString writeFile(const QString &name, const QByteArray &bytes) const;

private:
    QTemporaryDir dir_;
};

// The path of a file below tests/fixtures.
QString fixture(const QString &relativePath);

} // namespace qdtest
