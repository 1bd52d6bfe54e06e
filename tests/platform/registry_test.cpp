/*
 * Checks a registry kept in two files, one for the user and one for the whole system. Values are
 * written through the general call, which prefers the user's store, or straight into one store,
 * and are then read back either through the full search order or from a single store. The later
 * tests cover what can go wrong with the files themselves: a user store that cannot be created,
 * two writers at once, and a file edited by hand behind a link.
 */
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace registry_test {

using namespace qdplatform;

namespace {

// Gives each test its own pair of store files in a temporary folder, so no test sees another's
// values or touches the real stores.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Neither the files nor their folders user and system exist yet; the first write has to
        // create them.
        Registry::setStoreFiles(dir.filePath(QStringLiteral("user/registry.ini")),
                                dir.filePath(QStringLiteral("system/registry.ini")));
    }
    // The paths are static state that outlives the fixture, so they are reset before the temporary
    // folder goes away.
    void TearDown() override { Registry::setStoreFiles({}, {}); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(RegistryTest, WrittenValueReadsBack)
{
    ASSERT_TRUE(Registry::write(Registry::QardistoKey, QStringLiteral("Datenverzeichnis"),
                                QStringLiteral("/home/dl1abc/Qardisto/")));
    EXPECT_EQ(Registry::readString(Registry::QardistoKey, QStringLiteral("Datenverzeichnis")),
              QStringLiteral("/home/dl1abc/Qardisto/"));
    // It went to the user's store, not the system-wide one.
    EXPECT_TRUE(Registry::readFrom(RegistryRoot::CurrentUser, Registry::QardistoKey,
                                   QStringLiteral("Datenverzeichnis")).has_value());
    // readFrom asks just the one store, whereas read would also find the value elsewhere and hide
    // a write to the wrong place.
    EXPECT_FALSE(Registry::readFrom(RegistryRoot::LocalMachine, Registry::QardistoKey,
                                    QStringLiteral("Datenverzeichnis")).has_value());
}

TEST_F(RegistryTest, ReadingOrder)
{
    // The values are written from the weakest place to the strongest, so each write must take over
    // from the one before: system Wow6432Node 4, user Wow6432Node 3, system key 2, user key 1. The
    // plain key thus beats Wow6432Node even across stores.
    const QString key = Registry::QardistoKey;
    const QString name = QStringLiteral("Suche");
    EXPECT_FALSE(Registry::read(key, name).has_value());
    EXPECT_EQ(Registry::readString(key, name, QStringLiteral("leer")), QStringLiteral("leer"));

    // Wow6432Node of the system store is the last resort.
    ASSERT_TRUE(Registry::writeTo(RegistryRoot::LocalMachine, Registry::wow64Path(key), name, 4));
    EXPECT_EQ(Registry::read(key, name)->toInt(), 4);
    ASSERT_TRUE(Registry::writeTo(RegistryRoot::CurrentUser, Registry::wow64Path(key), name, 3));
    EXPECT_EQ(Registry::read(key, name)->toInt(), 3);
    // A system-wide value is read when the user has none under the key itself.
    ASSERT_TRUE(Registry::writeTo(RegistryRoot::LocalMachine, key, name, 2));
    EXPECT_EQ(Registry::read(key, name)->toInt(), 2);
    ASSERT_TRUE(Registry::writeTo(RegistryRoot::CurrentUser, key, name, 1));
    EXPECT_EQ(Registry::read(key, name)->toInt(), 1);
    ASSERT_TRUE(Registry::deleteValue(RegistryRoot::CurrentUser, key, name));
    // Deleting the user's value uncovers the next one in the order, 2, and not the user's
    // Wow6432Node value 3.
    EXPECT_EQ(Registry::read(key, name)->toInt(), 2);
}

TEST_F(RegistryTest, Wow64Path)
{
    // The extra node goes in right after Software; a path that begins with System comes back
    // unchanged.
    EXPECT_EQ(Registry::wow64Path(QStringLiteral("Software\\Brisko\\Qardisto\\6")),
              QStringLiteral("Software\\Wow6432Node\\Brisko\\Qardisto\\6"));
    EXPECT_EQ(Registry::wow64Path(QStringLiteral("System\\X")), QStringLiteral("System\\X"));
}

TEST_F(RegistryTest, WriteFallsBackToSystemStoreWhenUserStoreFails)
{
    // A user store that cannot be a file (its folder is a file) makes the write go system-wide.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Registry::setStoreFiles(dir.filePath(QStringLiteral("blocker/registry.ini")),
                            dir.filePath(QStringLiteral("system/registry.ini")));
    // The call reports success although the value went to the other store, so its result does not
    // tell a caller which store took it.
    ASSERT_TRUE(Registry::write(Registry::QardistoKey, QStringLiteral("ldwLog"), 1));
    EXPECT_EQ(Registry::readFrom(RegistryRoot::LocalMachine, Registry::QardistoKey,
                                 QStringLiteral("ldwLog"))->toInt(), 1);
}

TEST_F(RegistryTest, TwoWritersAtOnceKeepEveryValue)
{
    // The program and the support centre write the same store; neither loses the other's.
    constexpr int kJe = 40;
    // Both threads count their failures here, hence the atomic.
    std::atomic<int> fehler{0};
    const auto schreiber = [&](const QString &vorsilbe) {
        for (int i = 0; i < kJe; ++i)
            if (!Registry::writeTo(RegistryRoot::CurrentUser, Registry::QardistoKey,
                                   vorsilbe + QString::number(i), i))
                ++fehler;
    };
    // The prefixes keep the names apart, a0 to a39 and b0 to b39, so all 80 values must be there
    // afterwards. A writer that saved a stale copy of the store would wipe out entries of the
    // other.
    std::thread a(schreiber, QStringLiteral("a")), b(schreiber, QStringLiteral("b"));
    a.join();
    b.join();
    EXPECT_EQ(fehler.load(), 0);
    // A missing entry reads as -1, which no writer stores; 0 would not do, as it is the value of
    // a0 and b0.
    for (const QString v : {QStringLiteral("a"), QStringLiteral("b")})
        for (int i = 0; i < kJe; ++i)
            EXPECT_EQ(Registry::readFrom(RegistryRoot::CurrentUser, Registry::QardistoKey,
                                         v + QString::number(i))
                          .value_or(-1)
                          .toInt(),
                      i)
                << v.toStdString() << i;
}

TEST_F(RegistryTest, AHandEditedStoreStillTakesChangesAndALinkStaysALink)
{
    ASSERT_TRUE(Registry::write(Registry::QardistoKey, QStringLiteral("ldwLog"), 1));
    ASSERT_TRUE(Registry::write(Registry::QardistoKey, QStringLiteral("Sprache"), 0));
    const QString user = dir.filePath(QStringLiteral("user/registry.ini"));
    // A comment holding "=" and a repeated entry, as a hand edit leaves them; the store itself
    // lives elsewhere behind a link.
    const QString echt = dir.filePath(QStringLiteral("dotfiles.ini"));
    {
        QFile f(user);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("; Hinweis: ldwLog=1 heisst langsam\n");
        f.close();
        // The real file moves away and a link takes its old path, so the store is from now on
        // reached through the link.
        QFile::rename(user, echt);
        ASSERT_TRUE(QFile::link(echt, user));
        QFile e(echt);
        ASSERT_TRUE(e.open(QIODevice::ReadOnly));
        const QByteArray text = e.readAll();
        e.close();
        // The search runs from the top, while the comment with the same text was appended at the
        // end.
        const int i = text.indexOf("ldwLog=");
        ASSERT_GE(i, 0);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A second ldwLog=1 goes directly in front of the match, so the name now stands there
        // twice.
        e.write(text.left(i) + "ldwLog=1\n" + text.mid(i));
    }
    // The new value differs from both old entries, so reading 0 back shows that no leftover 1
    // wins.
    ASSERT_TRUE(Registry::write(Registry::QardistoKey, QStringLiteral("ldwLog"), 0));
    EXPECT_EQ(Registry::readFrom(RegistryRoot::CurrentUser, Registry::QardistoKey,
                                 QStringLiteral("ldwLog"))->toInt(), 0);
    EXPECT_EQ(Registry::readFrom(RegistryRoot::CurrentUser, Registry::QardistoKey,
                                 QStringLiteral("Sprache"))->toInt(), 0);
    // Saving by renaming a new file over this path would have replaced the link with a plain file.
    EXPECT_TRUE(QFileInfo(user).isSymLink());
    // Nothing in the system store means that the write did not fall back but really changed the
    // user's file.
    EXPECT_FALSE(Registry::readFrom(RegistryRoot::LocalMachine, Registry::QardistoKey,
                                    QStringLiteral("ldwLog")).has_value());
}

} // namespace registry_test
