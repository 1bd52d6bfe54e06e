#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace lazylibs_test {

// The command bitmap is computed here, not by the library: it holds exactly the commands
// given, up to the -1 that ends them.
TEST(LazyLibs, CommandBitmapHoldsTheCommandsGiven)
{
    EXPECT_EQ(zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, -1),
              ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_OPEN));
    const zip_int64_t lesen = zip_source_make_command_bitmap(
        ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
        ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS, -1);
    zip_int64_t soll = 0;
    for (int c : {ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS})
        soll |= ZIP_SOURCE_MAKE_COMMAND_BITMASK(c);
    EXPECT_EQ(lesen, soll);
    EXPECT_FALSE(lesen & ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_WRITE));
}

// Opening, reading and closing go to the library loaded on first use.
TEST(LazyLibs, AnArchiveWrittenIsReadBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray pfad = (dir.path() + QStringLiteral("/probe.zip")).toLocal8Bit();
    const QByteArray inhalt("Qardisto");
    int fehler = 0;
    zip_t *z = zip_open(pfad.constData(), ZIP_CREATE | ZIP_TRUNCATE, &fehler);
    ASSERT_TRUE(z) << fehler;
    zip_source_t *q = zip_source_buffer(z, inhalt.constData(), zip_uint64_t(inhalt.size()), 0);
    ASSERT_TRUE(q);
    ASSERT_GE(zip_file_add(z, "a.txt", q, ZIP_FL_ENC_UTF_8), 0);
    ASSERT_EQ(zip_close(z), 0);

    z = zip_open(pfad.constData(), ZIP_RDONLY, &fehler);
    ASSERT_TRUE(z) << fehler;
    EXPECT_EQ(zip_get_num_entries(z, 0), 1);
    zip_stat_t st;
    zip_stat_init(&st);
    ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
    EXPECT_STREQ(zip_get_name(z, 0, 0), "a.txt");
    EXPECT_EQ(st.size, zip_uint64_t(inhalt.size()));
    zip_file_t *f = zip_fopen_index(z, 0, 0);
    ASSERT_TRUE(f);
    QByteArray gelesen(inhalt.size(), '\0');
    EXPECT_EQ(zip_fread(f, gelesen.data(), zip_uint64_t(gelesen.size())), inhalt.size());
    EXPECT_EQ(zip_fclose(f), 0);
    EXPECT_EQ(gelesen, inhalt);
    zip_discard(z);

    // A file that is no archive: the library's error, not a crash.
    fehler = 0;
    EXPECT_EQ(zip_open(QByteArray(pfad + "-fehlt").constData(), ZIP_RDONLY, &fehler), nullptr);
    EXPECT_EQ(fehler, ZIP_ER_NOENT);
}

} // namespace lazylibs_test
