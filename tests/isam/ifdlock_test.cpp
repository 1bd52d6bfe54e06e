// The lock policy: retries and waits per kind of lock, when the user is asked, and how the
// caller's lock state is respected and put back by a write.
#include "drivertest.h"

#include "isam/IsamNet.h"
#include "isam/IsamStatus.h"

#include "station.h"

#include <algorithm>

namespace ifdlock_test {

using namespace qdisam;
using namespace isamtest;

namespace {

class LockTest : public DriverTest
{
protected:
    // A shared table with two records, opened through the ring.
    DriverVar &sharedTable(const QByteArray &name, const QString &file)
    {
        DriverVar &v = make(name, file, 2, true);
        EXPECT_EQ(v->biCreateFileBlock(), 0);
        EXPECT_TRUE(v->OpenIFD(false));
        EXPECT_EQ(v->biLockFileBlock(), 0);
        for (char c : {'a', 'b'}) {
            std::memcpy(v->WorkBuffer, record(30, c).constData(), 30);
            EXPECT_EQ(v->biAddRec(), 0);
        }
        EXPECT_EQ(v->biUnLockFileBlock(), 0);
        return v;
    }

    void recordQuestions(DriverVar &v, bool answer)
    {
        v->FuncYesNoRequest = [this, answer](const QByteArray &, IFDUserMsgType q) {
            asked.push_back(q);
            return answer;
        };
    }

    long waitsOf(int ms) const { return std::count(sleeps.begin(), sleeps.end(), ms); }

    std::vector<IFDUserMsgType> asked;
};

TEST_F(LockTest, RecordLockTriesTheLastEighthThenAsks)
{
    DriverVar &v = sharedTable("LOG", "log");
    Station other;
    ASSERT_EQ(other("open " + path("log")), "ok");
    ASSERT_EQ(other("lockrec 2"), "ok");
    isamEnvironment().random = [](int) { return 0; };
    recordQuestions(v, false);
    sleeps.clear();

    EXPECT_EQ(v->biLockRec(2), 2);
    EXPECT_EQ(IsamErrorNr, ErrRecordLockTimeout);
    EXPECT_EQ(asked, std::vector<IFDUserMsgType>{IULockRec});
    EXPECT_EQ(waitsOf(30), 4);
    EXPECT_EQ(waitsOf(90), 0);
    EXPECT_FALSE(v->biRecIsLocked(2, true));
}

TEST_F(LockTest, RecordReadRetriesAFullSeriesAndAYesStartsAnother)
{
    DriverVar &v = sharedTable("LOG", "log");
    Station other;
    ASSERT_EQ(other("open " + path("log")), "ok");
    ASSERT_EQ(other("lockrec 2"), "ok");
    isamEnvironment().random = [](int) { return 0; };
    int fragen = 0;
    v->FuncYesNoRequest = [&](const QByteArray &, IFDUserMsgType q) {
        asked.push_back(q);
        return ++fragen == 1; // yes once, then no
    };
    std::vector<int> seen;
    isamEnvironment().sleepMs = [&](int ms) {
        if (ms != 64) // the file layer's own tries
            seen.push_back(ms);
    };
    EXPECT_NE(v->biGetRec(2), 0);
    EXPECT_EQ(asked, (std::vector<IFDUserMsgType>{IULockViolation, IULockViolation}));
    // Two series of 32: the first half of each waits up to 3 x the delay, the rest up to it.
    std::vector<int> serie(16, 90);
    serie.insert(serie.end(), 16, 30);
    std::vector<int> zwei = serie;
    zwei.insert(zwei.end(), serie.begin(), serie.end());
    EXPECT_EQ(seen, zwei);
}

TEST_F(LockTest, NoRetriesAsksAtOnceWithoutWaiting)
{
    DriverVar &v = sharedTable("LOG", "log");
    Station other;
    ASSERT_EQ(other("open " + path("log")), "ok");
    ASSERT_EQ(other("lockrec 2"), "ok");
    v->Retries = 0;
    recordQuestions(v, false);
    sleeps.clear();
    EXPECT_EQ(v->biGetRec(2), 2);
    EXPECT_EQ(asked, std::vector<IFDUserMsgType>{IULockViolation});
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(LockTest, UnlimitedRetriesGoOnWithoutAsking)
{
    DriverVar &v = sharedTable("LOG", "log");
    Station other;
    ASSERT_EQ(other("open " + path("log")), "ok");
    ASSERT_EQ(other("lockrec 2"), "ok");
    v->Retries = 65535;
    recordQuestions(v, false);
    isamEnvironment().random = [](int) { return 0; };

    // A record read waits up to 3 x the delay each time; the other station lets go after 40.
    int waits = 0;
    std::vector<int> seen;
    isamEnvironment().sleepMs = [&](int ms) {
        seen.push_back(ms);
        if (++waits == 40) {
            EXPECT_EQ(other("unlockrec 2"), "ok");
        }
    };
    EXPECT_EQ(v->biGetRec(2), 0);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(seen, std::vector<int>(40, 90));
    EXPECT_EQ(LockRetryCount, 0);

    // The table lock waits up to the delay.
    ASSERT_EQ(other("readlock"), "ok");
    waits = 0;
    seen.clear();
    isamEnvironment().sleepMs = [&](int ms) {
        if (ms == 64)
            return; // the file layer's own tries
        seen.push_back(ms);
        if (++waits == 10) {
            EXPECT_EQ(other("unlock"), "ok");
        }
    };
    EXPECT_EQ(v->biLockFileBlock(), 0);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(seen, std::vector<int>(10, 30));
    ASSERT_EQ(v->biUnLockFileBlock(), 0);
}

TEST_F(LockTest, NoQuestionWhileThisStationHoldsALockElsewhere)
{
    DriverVar &v = sharedTable("LOG", "log");
    DriverVar &w = sharedTable("QSL", "qsl");
    Station other;
    ASSERT_EQ(other("open " + path("log")), "ok");
    ASSERT_EQ(other("lockrec 2"), "ok");
    isamEnvironment().random = [](int) { return 0; };
    recordQuestions(v, true);

    ASSERT_EQ(w->biLockRec(1), 0);
    EXPECT_FALSE(ThisStationHoldsNoLock());
    sleeps.clear();
    EXPECT_EQ(v->biGetRec(2), 2);
    EXPECT_EQ(v->biLockRec(2), 2);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(waitsOf(90), 16);
    EXPECT_EQ(waitsOf(30), 16 + 4);

    // Without that lock the user is asked again.
    ASSERT_EQ(w->biUnLockRec(1), 0);
    EXPECT_TRUE(ThisStationHoldsNoLock());
    recordQuestions(v, false);
    EXPECT_EQ(v->biGetRec(2), 2);
    EXPECT_EQ(asked, std::vector<IFDUserMsgType>{IULockViolation});
}

TEST_F(LockTest, DriveAndPathFailuresAskAfterOneShortWait)
{
    DriverVar &w = sharedTable("QSL", "qsl");
    ASSERT_EQ(w->biReadLockFileBlock(), 0);
    ASSERT_FALSE(ThisStationHoldsNoLock());
    isamEnvironment().random = [](int) { return 0; };

    // A table in a folder that does not exist.
    drivers.push_back(std::make_unique<DriverVar>());
    DriverVar &p = *drivers.back();
    ASSERT_TRUE(p->Init(p.ptr(), "WEG", QFile::encodeName(path("fehlt/weg")), false, true, false,
                        false, 30, 0, nullptr, 30, nullptr, 32));
    recordQuestions(p, false);
    sleeps.clear();
    EXPECT_EQ(p->biOpenFileBlock(), 2);
    EXPECT_EQ(IsamErrorNr, ErrPathNotFound);
    EXPECT_EQ(asked, std::vector<IFDUserMsgType>{IUNoPathOrDriveNotReady});
    EXPECT_EQ(sleeps, std::vector<int>{30});

    // Drive not ready, met by any operation: the same, with a fresh series on yes.
    asked.clear();
    sleeps.clear();
    recordQuestions(p, true);
    LockRetryCount = 0;
    isamFail(ErrDriveNotReady);
    EXPECT_TRUE(p->IsLockError());
    EXPECT_EQ(asked, std::vector<IFDUserMsgType>{IUDriveNotReady});
    EXPECT_EQ(sleeps, std::vector<int>{30});
    EXPECT_EQ(LockRetryCount, 0);
    ASSERT_EQ(w->biUnLockFileBlock(), 0);
}

TEST_F(LockTest, QueriesAndTheCheckedLocks)
{
    DriverVar &v = sharedTable("LOG", "log");
    EXPECT_TRUE(v->IsNet());
    EXPECT_EQ(v->ReadLockFileBlockAndCheck(), 0);
    EXPECT_TRUE(v->IsReadLocked());
    EXPECT_FALSE(v->IsLocked());
    EXPECT_TRUE(v->LockIsLeft());
    EXPECT_EQ(v->ReadLockFileBlockAndCheck(), -1);
    EXPECT_EQ(v->LockFileBlockAndCheck(), 0);
    EXPECT_TRUE(v->IsLocked());
    EXPECT_EQ(v->LockFileBlockAndCheck(), -1);
    EXPECT_EQ(v->ReadLockFileBlockAndCheck(), -1);
    ASSERT_EQ(v->biUnLockFileBlock(), 0);
    EXPECT_FALSE(v->LockIsLeft());

    // Closed tables hold no lock; tables that are not shared take none.
    ASSERT_TRUE(v->CloseFilePrim(nullptr));
    EXPECT_FALSE(v->IsLocked());
    EXPECT_FALSE(v->IsReadLocked());
    EXPECT_FALSE(v->LockIsLeft());
    DriverVar &single = make("EINZEL", "einzel", 1, false);
    ASSERT_EQ(single->biCreateFileBlock(), 0);
    ASSERT_TRUE(single->OpenIFD(false));
    EXPECT_FALSE(single->IsNet());
    EXPECT_EQ(single->LockFileBlockAndCheck(), -1);
    EXPECT_EQ(single->ReadLockFileBlockAndCheck(), -1);
    bool fb = true;
    int32_t rec = 9;
    single->LockFBAndRec(true, fb, 1, rec);
    EXPECT_FALSE(fb);
    EXPECT_EQ(rec, 0);
    EXPECT_FALSE(single->LockIsLeft());
}

TEST_F(LockTest, WritesPutBackTheCallersLocks)
{
    DriverVar &v = sharedTable("LOG", "log");
    bool fb = false;
    int32_t rec = 0;

    // Nothing held: the write takes both and lets both go.
    v->SetExternLockData();
    EXPECT_FALSE(v->ExternLock);
    EXPECT_FALSE(v->ExternReadLock);
    v->LockFBAndRec(true, fb, 2, rec);
    EXPECT_TRUE(fb);
    EXPECT_EQ(rec, 2);
    EXPECT_TRUE(v->IsLocked());
    EXPECT_TRUE(v->biRecIsLocked(2, true));
    v->DepUnLockFBAndRec(fb, rec);
    EXPECT_FALSE(fb);
    EXPECT_EQ(rec, 0);
    EXPECT_FALSE(v->LockIsLeft());

    // The caller's read lock: raised to the table lock for the write, then back.
    ASSERT_EQ(v->biReadLockFileBlock(), 0);
    v->SetExternLockData();
    EXPECT_TRUE(v->ExternReadLock);
    v->LockFBAndRec(true, fb, 0, rec);
    EXPECT_TRUE(fb);
    EXPECT_TRUE(v->IsLocked());
    v->DepUnLockFBAndRec(fb, rec);
    EXPECT_FALSE(v->IsLocked());
    EXPECT_TRUE(v->IsReadLocked());
    ASSERT_EQ(v->biUnLockFileBlock(), 0);

    // The caller's table lock and record lock stay as they are.
    ASSERT_EQ(v->biLockFileBlock(), 0);
    ASSERT_EQ(v->biLockRec(2), 0);
    v->SetExternLockData();
    EXPECT_TRUE(v->ExternLock);
    v->LockFBAndRec(true, fb, 2, rec);
    EXPECT_FALSE(fb);
    EXPECT_EQ(rec, 0);
    v->DepUnLockFBAndRec(fb, rec);
    EXPECT_TRUE(v->IsLocked());
    EXPECT_TRUE(v->biRecIsLocked(2, true));
    v->ResetExternLockData();
    EXPECT_FALSE(v->ExternLock);
    ASSERT_EQ(v->biUnLockRec(2), 0);
    ASSERT_EQ(v->biUnLockFileBlock(), 0);

    // A record another station holds: recorded with its number, nothing taken.
    Station other;
    ASSERT_EQ(other("open " + path("log")), "ok");
    ASSERT_EQ(other("lockrec 1"), "ok");
    recordQuestions(v, false);
    isamEnvironment().random = [](int) { return 0; };
    v->SetExternLockData();
    stack.InitErrorEnv();
    v->LockFBAndRec(false, fb, 1, rec);
    EXPECT_EQ(rec, 0);
    ErrorEntry e;
    stack.GetErrorEntry(1, e);
    EXPECT_EQ(e.Error, ErrRecordLockTimeout);
    EXPECT_EQ(e.UsedRefNr, 1);
    EXPECT_EQ(IFDErrorClass, 2);
    EXPECT_FALSE(v->LockIsLeft());
}

} // namespace

} // namespace ifdlock_test
