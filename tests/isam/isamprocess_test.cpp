// Locks and sharing between two processes.
#include "isamtest.h"
#include "isam/IsamStatus.h"

#include <QProcess>

namespace isamprocess_test {

using namespace qdisam;
using namespace isamtest;

namespace {

// The helper process holding something until it is told to quit.
class Holder
{
public:
    // The constructor blocks until the helper has printed one full line or a wait of 10 seconds
    // brings nothing. If the helper doesn't start, answer_ stays empty, so each test compares
    // answer() with "ok" before it relies on the hold.
    explicit Holder(const QStringList &args)
    {
        proc_.setProgram(QStringLiteral(QD_ISAM_HELPER));
        proc_.setArguments(args);
        proc_.start();
        if (proc_.waitForStarted(10000))
            while (!proc_.canReadLine() && proc_.waitForReadyRead(10000)) {
            }
        answer_ = QString::fromLatin1(proc_.readLine()).trimmed();
    }
    ~Holder() { quit(); }
    QString answer() const { return answer_; }
    void quit()
    {
        // An explicit quit() is followed by the one in the destructor, which then finds the
        // process ended and returns here.
        if (proc_.state() == QProcess::NotRunning)
            return;
        // The end of its input is the signal to quit. The wait that follows matters, because
        // callers expect the files to be free as soon as quit() returns.
        proc_.closeWriteChannel();
        if (!proc_.waitForFinished(10000))
            proc_.kill();
    }

private:
    QProcess proc_;
    QString answer_;
};

class ProcessTest : public EngineTest
{
protected:
    // Replaces the base set-up instead of calling it, so that the engine is started once, in lock
    // mode 2 with 16 buffers. The base TearDown puts the lock mode back to 0.
    void SetUp() override { startEngine(2, 16); }
};

TEST_F(ProcessTest, RecordLockOfAnotherProcess)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log");
    int32_t ref = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(IsamAddRec(b, ref, record(30, char('a' + i)).constData()));
    ASSERT_TRUE(IsamCloseFileBlock(b));

    // Slot 0 is the file header, so record 2 begins at 2 * 30 = 60. The helper locks just its
    // first four bytes, 60 to 63.
    Holder holder({"lock-range", path("log.DAT"), "60", "4"});
    ASSERT_EQ(holder.answer(), "ok");

    IsamFile f;
    IsamSetFileName(f, table("log.DAT"));
    ASSERT_TRUE(IsamOpenFile(f, true, false, false));
    QByteArray buf(30, '\0');
    IsamClearStatus();
    // Reading 60 to 89 touches the four locked bytes, which is enough to make the whole read fail.
    EXPECT_FALSE(IsamReadAt(f, 60, 30, buf.data()));
    EXPECT_EQ(IsamErrorNr, ErrFileAccess);
    EXPECT_EQ(IsamDosFunction, 0x3F00);
    EXPECT_EQ(IsamDosError, 33);
    // The rest of the record and the other records can be read.
    IsamClearStatus();
    // Starts right behind the lock: 60 + 4 = 64, and the remaining 26 bytes end at 90. They go to
    // buf + 4, their usual place in the record.
    EXPECT_TRUE(IsamReadAt(f, 64, 26, buf.data() + 4));
    EXPECT_EQ(buf.mid(4), QByteArray(26, 'b'));
    EXPECT_TRUE(IsamReadAt(f, 30, 30, buf.data()));
    // Nor can this process take the record lock in time.
    EXPECT_FALSE(IsamLockRange(f.handle, 60, 4, 192, 64));
    EXPECT_EQ(IsamDosFunction, 0x5C00);

    holder.quit();
    IsamClearStatus();
    EXPECT_TRUE(IsamReadAt(f, 60, 30, buf.data()));
    EXPECT_TRUE(IsamLockRange(f.handle, 60, 4, 0, 64));
    ASSERT_TRUE(IsamCloseFile(f));
}

TEST_F(ProcessTest, ExclusiveOpenFailsWhileAnotherProcessHoldsTheFile)
{
    ASSERT_TRUE(createSample("log"));
    {
        Holder holder({"hold-file", path("log.DAT"), "1"});
        ASSERT_EQ(holder.answer(), "ok");
        FileBlock *b = nullptr;
        EXPECT_FALSE(IsamOpenFileBlock(b, table("log"), false, false, false, false, false));
        EXPECT_EQ(IsamErrorNr, ErrFileAccess);
        EXPECT_EQ(IsamDosFunction, 0x6C00);
        EXPECT_EQ(IsamDosError, 32);
        // A failed open must leave no block in the engine's list.
        EXPECT_TRUE(isamOpenBlocks().empty());
        // A shared open of the file itself is fine.
        IsamFile f;
        IsamSetFileName(f, table("log.DAT"));
        EXPECT_TRUE(IsamOpenFile(f, true, false, false));
        EXPECT_TRUE(IsamCloseFile(f));
    }
    {
        Holder holder({"hold-table", path("log"), "0"});
        ASSERT_EQ(holder.answer(), "ok");
        FileBlock *b = nullptr;
        // The third argument asks for read-only access, and even that is refused while the helper
        // has the table.
        EXPECT_FALSE(IsamOpenFileBlock(b, table("log"), true, false, false, false, false));
        EXPECT_EQ(IsamDosError, 32);
    }
    FileBlock *b = open("log");
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(IsamCloseFileBlock(b));

    // The other way round: this process holds the table, the other cannot open it.
    b = open("log");
    {
        Holder holder({"hold-table", path("log"), "1"});
        // The helper's reply ends in 32, the same error this process got in the blocks above.
        EXPECT_EQ(holder.answer(), "fail 10140 32");
    }
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(ProcessTest, DeleteOrRenameOfAnOpenTableFails)
{
    ASSERT_TRUE(createSample("log"));
    {
        Holder holder({"hold-table", path("log"), "1"});
        ASSERT_EQ(holder.answer(), "ok");
        // The delete has to fail as a whole: losing only one of the .DAT and .IX files would leave
        // half a table.
        EXPECT_FALSE(IsamDeleteFileBlock(table("log")));
        EXPECT_EQ(IsamErrorNr, ErrFileAccess);
        EXPECT_EQ(IsamDosFunction, 0x4100);
        EXPECT_EQ(IsamDosError, 32);
        EXPECT_TRUE(QFile::exists(path("log.DAT")));
        EXPECT_TRUE(QFile::exists(path("log.IX")));

        IsamFile f;
        IsamSetFileName(f, table("log.IX"));
        IsamClearStatus();
        EXPECT_FALSE(IsamRenameFile(f, table("neu.IX")));
        EXPECT_EQ(IsamDosFunction, 0x5600);
        EXPECT_EQ(IsamDosError, 32);
        IsamClearStatus();
        // The copy reports ErrShortWrite, unlike the delete with its ErrFileAccess, and must not
        // leave a partial target behind.
        EXPECT_FALSE(IsamCopyFile(table("log.DAT"), table("kopie.DAT"), true));
        EXPECT_EQ(IsamErrorNr, ErrShortWrite);
        EXPECT_FALSE(QFile::exists(path("kopie.DAT")));
    }
    EXPECT_TRUE(IsamDeleteFileBlock(table("log")));
    EXPECT_FALSE(QFile::exists(path("log.DAT")));
    EXPECT_FALSE(QFile::exists(path("log.IX")));
}

TEST_F(ProcessTest, ProgramEndClosesTheOpenTables)
{
    ASSERT_TRUE(createSample("log"));
    {
        Holder holder({"add-and-end", path("log"), "3"});
        ASSERT_EQ(holder.answer(), "ok");
    }
    // Read before this process opens the table, so these are the bytes the helper left: the header
    // slot and three records, 4 * 30 = 120.
    const QByteArray dat = readAll(path("log.DAT"));
    EXPECT_EQ(dat.size(), 4 * 30);
    EXPECT_EQ(int32At(dat, 8), 3);
    EXPECT_EQ(dat.at(20), 0);
    FileBlock *b = open("log");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(IsamUsedRecs(b), 3);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

} // namespace

} // namespace isamprocess_test
