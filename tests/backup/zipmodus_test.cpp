// The entries of a backup archive carry the mode of the program's own files: unpacked by any
// tool, the copy is readable by its owner alone.
#include "backup/BackupIntern.h"
#include "support/scratch.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zip.h>

namespace backup_zipmodus_test {

using namespace qdbackup;

TEST(ZipModus, EveryEntryIsStoredAsTheOwnersFileAndUnpacksSo)
{
    qdtest::ScratchDataFolder ordner;
    const QString quelle = ordner.file(QStringLiteral("userLabel.db"));
    {
        QFile f(quelle);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_GT(f.write(QByteArray(5000, 'x')), 0);
    }
    // Whatever the source's mode: the entry is 0600.
    for (const mode_t quellModus : {mode_t(0644), mode_t(0666), mode_t(0600)}) {
        SCOPED_TRACE(quellModus);
        // The mode QFile gives a new file depends on the umask, while chmod sets the exact bits,
        // so each round starts from a known source mode.
        ASSERT_EQ(::chmod(QFile::encodeName(quelle).constData(), quellModus), 0);
        // The mode is printed in decimal, so 0644 gives USERLABEL420.DB.zip and each round writes
        // an archive of its own.
        const QString archiv = ordner.file(QStringLiteral("USERLABEL%1.DB.zip").arg(quellModus));
        ASSERT_EQ(packeDatei(quelle, QStringLiteral("userLabel.db"), archiv, {}), Zip::Ok);

        int err = 0;
        zip_t *z = zip_open(QFile::encodeName(archiv).constData(), ZIP_RDONLY, &err);
        ASSERT_NE(z, nullptr);
        ASSERT_EQ(zip_get_num_entries(z, 0), 1);
        zip_uint8_t os = 0;
        zip_uint32_t attr = 0;
        ASSERT_EQ(zip_file_get_external_attributes(z, 0, 0, &os, &attr), 0);
        // Closes the archive without writing anything back; the attributes were already copied
        // into os and attr.
        zip_discard(z);
        EXPECT_EQ(os, ZIP_OPSYS_UNIX);
        // With the Unix marker, the upper 16 bits hold a st_mode: a regular file with 0600 gives
        // 0100600 there.
        EXPECT_EQ((attr >> 16) & S_IFMT, zip_uint32_t(S_IFREG));
        EXPECT_EQ((attr >> 16) & 07777, 0600u);

        // Without unzip on the machine the round ends here, after the stored attributes have been
        // checked.
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            continue;
        // A fresh target per mode keeps unzip from meeting an existing file and asking whether to
        // overwrite it.
        const QString aus = ordner.file(QStringLiteral("aus%1").arg(quellModus));
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-d"), aus, archiv});
        ASSERT_TRUE(p.waitForFinished(20000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAll().constData();
        struct stat st{};
        ASSERT_EQ(::stat(QFile::encodeName(aus + QStringLiteral("/userLabel.db")).constData(), &st),
                  0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
}

} // namespace backup_zipmodus_test
