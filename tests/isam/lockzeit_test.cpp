// Lock retries bounded in time, whatever their count.
#include "drivertest.h"

#include "isam/IsamStatus.h"

#include "station.h"

namespace lockzeit_test {

using namespace qdisam;
using namespace isamtest;

class LockZeitTest : public DriverTest
{
};

// Many retries against a record another station holds: after about three seconds of waiting
// the user is asked, and the answer no ends the read.
TEST_F(LockZeitTest, RetriesEndAfterAFewSeconds)
{
    DriverVar &v = make("LOG", "log", 2, true);
    ASSERT_EQ(v->biCreateFileBlock(), 0);
    ASSERT_TRUE(v->OpenIFD(false));
    ASSERT_EQ(v->biLockFileBlock(), 0);
    for (char c : {'a', 'b'}) {
        std::memcpy(v->WorkBuffer, record(30, c).constData(), 30);
        ASSERT_EQ(v->biAddRec(), 0);
    }
    ASSERT_EQ(v->biUnLockFileBlock(), 0);
    Station other;
    ASSERT_EQ(other("open " + path("log")), "ok");
    ASSERT_EQ(other("lockrec 2"), "ok");

    int64_t uhr = 0;
    int fragen = 0;
    isamEnvironment().sleepMs = [&](int ms) { uhr += ms; };
    isamEnvironment().nowMs = [&] { return uhr; };
    v->Retries = 1000;
    v->FuncYesNoRequest = [&](const QByteArray &, IFDUserMsgType) {
        ++fragen;
        return false;
    };

    EXPECT_EQ(v->biGetRec(2), 2);
    EXPECT_EQ(fragen, 1);
    EXPECT_GE(uhr, 3000);
    EXPECT_LT(uhr, 3200);

    // A later read starts its own time.
    uhr += 60000;
    const int64_t vorher = uhr;
    EXPECT_EQ(v->biGetRec(2), 2);
    EXPECT_EQ(fragen, 2);
    EXPECT_GE(uhr - vorher, 3000);
}

} // namespace lockzeit_test
