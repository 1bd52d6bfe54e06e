#pragma once
// Shared set-up of the ISAM engine tests: a scratch folder, the engine started and stopped,
// the fault plan and the clock put back after each test.
#include "isam/IsamData.h"
#include "isam/IsamEngine.h"
#include "isam/IsamFile.h"
#include "isam/IsamIndex.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <QFile>

namespace isamtest {

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Patches bytes of an existing file in place.
inline void patch(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(offset));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

inline QByteArray le32(int32_t v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), 4);
}

inline QByteArray le16(int16_t v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), 2);
}

inline int32_t int32At(const QByteArray &bytes, int offset)
{
    int32_t v = 0;
    std::memcpy(&v, bytes.constData() + offset, 4);
    return v;
}

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override { startEngine(0, 160); }

    void startEngine(int lockMode, int buffers)
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(qdisam::IsamInit(lockMode, buffers), buffers);
    }

    void TearDown() override
    {
        qdisam::isamClearFaults();
        qdisam::isamResetEnvironment();
        if (qdisam::isamStarted()) {
            EXPECT_TRUE(qdisam::IsamExit()) << qdisam::IsamErrorNr;
        }
        qdisam::IsamLockMode = 0;
    }

    // The table name ("<folder>/<name>") as the engine takes it.
    QByteArray table(const QString &name) const { return QFile::encodeName(dir.file(name)); }
    QString path(const QString &name) const { return dir.file(name); }

    // A table with keys of length 10 and 20 (the second with duplicates), records of 30 bytes.
    bool createSample(const QString &name, int32_t recLen = 30)
    {
        qdisam::IsamKeyDescs keys = {};
        keys[0] = {10, 0};
        keys[1] = {20, 1};
        return qdisam::IsamCreateFileBlock(table(name), recLen, 2, keys);
    }

    qdisam::FileBlock *open(const QString &name, bool readOnly = false, bool save = false)
    {
        qdisam::FileBlock *b = nullptr;
        EXPECT_TRUE(qdisam::IsamOpenFileBlock(b, table(name), readOnly, false, save, false, false))
            << qdisam::IsamErrorNr;
        return b;
    }

    // A live record of the table's length: 0 in its first four bytes, then a fill byte.
    static QByteArray record(int32_t len, char fill)
    {
        QByteArray r(len, fill);
        std::memset(r.data(), 0, 4);
        return r;
    }

    qdtest::ScratchDataFolder dir;
};

} // namespace isamtest
