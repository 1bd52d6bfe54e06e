// Engine start and stop through the unit-level procedures, driver look-up by name, the
// user-request callback, the user error classes and the integer key texts.
#include "drivertest.h"

#include "base/IFDKey.h"
#include "isam/IFDEngineStart.h"
#include "isam/IsamStatus.h"

#include <QProcess>

#include <random>

namespace ifdengine_test {

using namespace qdisam;
using namespace isamtest;

namespace {

// Gives each test its own error stack and scratch folder and leaves the engine stopped: tests that
// need it call IFDInitIsam with their own ring size. The globals changed here are process-wide, so
// TearDown has to undo them or they would reach the next test.
class UnitProcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previousStack = IFDDebugStack;
        // IFDDebugStack points to a pointer variable, not to the stack itself, so that variable
        // has to live as long as the fixture too.
        stackVar = &stack;
        IFDDebugStack = &stackVar;
        // Counting replaces the real stop, so a call that reports a stopping error returns and the
        // test can look at the state it left.
        previousStop = setIsamStopProc([this] { ++stops; });
    }

    void TearDown() override
    {
        // The drivers go first because IFDExitIsam refuses to stop while one is registered.
        drivers.clear();
        if (IFDIsamInitialized()) {
            QByteArray name;
            IFDExitIsam(name);
        }
        isamFreeOpenFileRing();
        // Catches an engine that is still running after the steps above, so the next test can
        // start its own.
        if (isamStarted())
            biExitIsam();
        // A test's callback may hold references to its local variables, which are gone by now.
        IFDSetUserRequestProc([](const QByteArray &, IFDUserMsgType) { return false; });
        setIsamStopProc(previousStop);
        // The stack is a member of the fixture, so the global must stop pointing to it before the
        // fixture is destroyed. It comes after the engine stop, which may still record errors.
        IFDDebugStack = previousStack;
        IFDErrorClass = 0;
        IFDCallActive = false;
        IsamLockMode = 0;
        IsamReFind = false;
    }

    DriverVar &make(const QByteArray &name)
    {
        // Each DriverVar is allocated on its own so that its address survives growth of the
        // vector; tests keep the returned reference while making further drivers and compare
        // look-ups with ptr().
        drivers.push_back(std::make_unique<DriverVar>());
        DriverVar &v = *drivers.back();
        EXPECT_TRUE(v->Init(v.ptr(), name, QFile::encodeName(dir.file(QString::fromLatin1(name))),
                            false, false, false, true, 30, 0, nullptr, 30, nullptr, 32))
            << stack.GetFirstError();
        return v;
    }

    qdtest::ScratchDataFolder dir;
    SpecialDebugStack stack;
    DebugStack *stackVar = nullptr;
    DebugStack **previousStack = nullptr;
    IsamStopProc previousStop;
    int stops = 0;
    std::vector<std::unique_ptr<DriverVar>> drivers;
};

TEST_F(UnitProcTest, StartChecksTheRingAndRefusesASecondStart)
{
    // Six slots are refused and seven, used below, are accepted. The refusal calls the stop
    // procedure and leaves nothing started.
    IFDInitIsam(2, 160, 6);
    EXPECT_EQ(stack.GetFirstError(), ErrRingTooSmall);
    EXPECT_EQ(IFDErrorClass, 5);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(IFDIsamInitialized());
    EXPECT_FALSE(isamStarted());
    EXPECT_FALSE(IFDFunctionActive());

    // Set only to show that a successful start puts the default error file name back.
    stack.SetErrorFileName("QV.ERR");
    IFDInitIsam(2, 160, 7);
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_TRUE(IFDIsamInitialized());
    EXPECT_TRUE(isamStarted());
    EXPECT_FALSE(IFDFunctionActive());
    ASSERT_NE(isamOpenFileRing(), nullptr);
    EXPECT_EQ(isamOpenFileRing()->size, 7);
    EXPECT_EQ(isamRingSlots().size(), 7u);
    EXPECT_EQ(stack.GetErrorFileName(), "IFDErr.Dmp");

    // The refused second start must leave the running ring alone: its size stays 7, not 32.
    IFDInitIsam(2, 160, 32);
    EXPECT_EQ(stack.GetFirstError(), ErrEngineStarted);
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(isamOpenFileRing()->size, 7);
}

TEST_F(UnitProcTest, CallsBeforeTheStartAndWhileAnotherRuns)
{
    EXPECT_EQ(IFDGetDriverByName("LOG"), nullptr);
    EXPECT_EQ(stack.GetFirstError(), ErrEngineNotStarted);
    EXPECT_EQ(stops, 1);

    IFDInitIsam(0, 16, 7);
    ASSERT_TRUE(IFDIsamInitialized());
    DriverVar &log = make("LOG");
    // Setting the flag by hand imitates a call in progress. The refused look-up gives class 1
    // without a stop and also releases the flag, since the next look-up succeeds with no reset in
    // between.
    IFDCallActive = true;
    EXPECT_EQ(IFDGetDriverByName("LOG"), nullptr);
    EXPECT_EQ(stack.GetFirstError(), ErrCallRunning);
    EXPECT_EQ(IFDErrorClass, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(IFDGetDriverByName("LOG"), log.ptr());
    EXPECT_EQ(IFDErrorClass, 0);
}

TEST_F(UnitProcTest, DriverByNameIgnoresCase)
{
    IFDInitIsam(0, 16, 7);
    DriverVar &log = make("Logbuch");
    DriverVar &qsl = make("QSL");
    EXPECT_EQ(IFDGetDriverByName("logbuch"), log.ptr());
    EXPECT_EQ(IFDGetDriverByName("qsl"), qsl.ptr());
    EXPECT_EQ(IFDErrorClass, 0);
    // Trailing blanks count as part of the name, so these 43 characters do not match "QSL".
    EXPECT_EQ(IFDGetDriverByName(QByteArray("qsl") + QByteArray(40, ' ')), nullptr);

    EXPECT_EQ(IFDGetDriverByName("KEINER"), nullptr);
    EXPECT_EQ(IFDErrorClass, 1);
    EXPECT_EQ(stack.GetFirstError(), ErrNoDriverOfName);
    // The two classes use different scales: a name that is not found is 1 in IFDErrorClass but 2
    // for the user.
    EXPECT_EQ(IFDGetUserErrorClass(), 2);
    EXPECT_EQ(stops, 0);
}

TEST_F(UnitProcTest, StopIsRefusedWhileDriversAreRegistered)
{
    IFDInitIsam(2, 16, 7);
    DriverVar &log = make("LOG");
    ASSERT_TRUE(log->CreateFilePrim());
    ASSERT_TRUE(log->OpenIFD(false));

    // The argument is overwritten in both outcomes: a refused stop puts the registered driver's
    // name in it, a successful one empties it.
    QByteArray name = "x";
    IFDExitIsam(name);
    EXPECT_EQ(stack.GetFirstError(), ErrDriversRegistered);
    EXPECT_EQ(name, "LOG");
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(IFDIsamInitialized());
    EXPECT_TRUE(isamStarted());

    // Destroy takes the driver off the register, which is what lets the second stop succeed.
    ASSERT_TRUE(log->Destroy());
    IFDExitIsam(name);
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(name, "");
    EXPECT_FALSE(IFDIsamInitialized());
    EXPECT_FALSE(isamStarted());
    EXPECT_EQ(isamOpenFileRing(), nullptr);

    // Started again after a stop.
    IFDInitIsam(2, 16, 8);
    EXPECT_TRUE(IFDIsamInitialized());
    EXPECT_EQ(isamOpenFileRing()->size, 8);
}

TEST_F(UnitProcTest, CallbackGoesToDriversCreatedAfterwards)
{
    IFDInitIsam(0, 16, 7);
    // A driver takes the callback in force when it is created, so this one goes on answering false
    // and adds nothing to asked.
    DriverVar &before = make("VORHER");
    std::vector<IFDUserMsgType> asked;
    IFDSetUserRequestProc([&asked](const QByteArray &, IFDUserMsgType q) {
        asked.push_back(q);
        return true;
    });
    DriverVar &after = make("NACHHER");
    EXPECT_FALSE(before->FuncYesNoRequest("VORHER", IUIndexDefect));
    EXPECT_TRUE(after->FuncYesNoRequest("NACHHER", IUFileNotExist));
    EXPECT_EQ(asked, std::vector<IFDUserMsgType>{IUFileNotExist});
}

TEST_F(UnitProcTest, ExitStepClosesEveryRegisteredTable)
{
    IFDInitIsam(2, 16, 7);
    DriverVar &a = make("A");
    DriverVar &b = make("B");
    for (DriverVar *v : {&a, &b}) {
        ASSERT_TRUE((*v)->CreateFilePrim());
        ASSERT_TRUE((*v)->OpenIFD(false));
    }
    // A table open outside the ring is closed too.
    ASSERT_TRUE(b->CloseFilePrim(nullptr));
    ASSERT_EQ(b->biOpenFileBlock(), 0);
    isamResetExitProc();
    // Called directly, since this process has to live on to check the result. Both the drivers'
    // own pointers and the engine's list of open blocks must end up empty.
    IFDEngineExitProc();
    EXPECT_EQ(a->FileBlockPtr, nullptr);
    EXPECT_EQ(b->FileBlockPtr, nullptr);
    EXPECT_TRUE(isamOpenBlocks().empty());
    isamResetExitProc();
}

TEST_F(UnitProcTest, ProgramEndRunsTheExitStep)
{
    // The step runs when a process ends, so a second program is needed. It returns a different
    // non-zero code for each setup step that fails, so 0 means it got as far as recording its
    // fatal entry.
    QProcess program;
    program.start(QStringLiteral(QD_ISAM_PROGRAM_END),
                  {dir.file("log"), dir.file("IFD.ERR")});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput(), "open\n");
    // The dump names the table that was still registered, and the table was closed: its
    // header is written back and no longer marked in use.
    const QByteArray dump = readAll(dir.file("IFD.ERR"));
    EXPECT_TRUE(dump.contains("     Fileblock  " + QFile::encodeName(dir.file("log")) +
                              "\r\n     - Err: 10075\r\n"))
        << dump.constData();
    const QByteArray dat = readAll(dir.file("log.DAT"));
    // Guards the access to byte 20 below, which is out of range in a shorter file.
    ASSERT_GT(dat.size(), 20);
    EXPECT_EQ(dat.at(20), 0);
    EXPECT_EQ(int32At(dat, 8), 1);
}

TEST_F(UnitProcTest, UserErrorClassOfTheFirstEntry)
{
    const struct
    {
        int32_t code;
        uint8_t expected;
    } cases[] = {{ErrDuplicateKey, 3},   {ErrRecordChangedElsewhere, 4}, {ErrRecordDeleted, 5},
                 {ErrMasterMissing, 6},  {ErrMasterLocked, 7},           {ErrFilesMissing, 8},
                 {ErrCreateDeclined, 8}, {ErrDependentsExist, 9},        {ErrNoKeyAtOrAfter, 2}};
    stack.InitErrorEnv();
    EXPECT_EQ(IFDGetUserErrorClass(), 0);
    for (const auto &c : cases) {
        // Without clearing, the first case's entry would stay first and decide every later round.
        stack.InitErrorEnv();
        stack.PushError(nullptr, -1, c.code, 0, 0, 1);
        // On its own this entry gives class 2, so a result such as 3 for ErrDuplicateKey shows
        // that the earlier entry decides.
        stack.PushError(nullptr, -1, ErrNoDriverOfName, 0, 0, 2);
        EXPECT_EQ(IFDGetUserErrorClass(), c.expected) << c.code;
    }
    stack.InitErrorEnv();
    stack.PushError(nullptr, -1, ErrDuplicateKey, 0, 0, 1);
    // The exception to the first-entry rule: ErrDuplicateKey alone would give 3, but ErrRingFull
    // behind it turns the result into 1.
    stack.PushError(nullptr, -1, ErrRingFull, 0, 0, 2);
    EXPECT_EQ(IFDGetUserErrorClass(), 1);
    stack.InitErrorEnv();
}

TEST(IntegerKeyText, BytesAndTheWayBack)
{
    // The texts are five bytes long and contain no zero byte, even for INT32_MIN, so the
    // constructor that stops at a terminator takes them whole.
    const struct
    {
        int32_t v;
        QByteArray bytes;
    } cases[] = {
        {0, QByteArray("\x81\x80\x80\x80\x80")},
        {1, QByteArray("\x81\x80\x80\x80\x81")},
        {-1, QByteArray("\x71\xff\xff\xff\xff")},
        {INT32_MAX, QByteArray("\xf1\xff\xff\xff\xff")},
        {INT32_MIN, QByteArray("\x01\x80\x80\x80\x80")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IFDLongToKey(c.v), c.bytes) << c.v;
        EXPECT_EQ(IFDKeyToLong(c.bytes), c.v) << c.v;
    }
    for (int32_t v : {-5, 300, 16843009, 2139062143, -123456789})
        EXPECT_EQ(IFDKeyToLong(IFDLongToKey(v)), v);
}

TEST(IntegerKeyText, ByteOrderIsNumericOrder)
{
    std::mt19937 gen(4711);
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<int32_t> near(-300, 300);
    // Bytes have to be compared unsigned. The text of -1 starts with 0x71 and that of 0 with 0x81;
    // where char is signed, 0x81 is -127 and 0 would sort before -1.
    auto unsignedLess = [](const QByteArray &a, const QByteArray &b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return uint8_t(x) < uint8_t(y); });
    };
    for (int i = 0; i < 20000; ++i) {
        // Even rounds draw from -300 to 300, where equal pairs and changes of sign are common; odd
        // rounds cover the whole range, where two equal values hardly ever turn up.
        const int32_t a = i % 2 ? any(gen) : near(gen);
        const int32_t b = i % 2 ? any(gen) : near(gen);
        const QByteArray ka = IFDLongToKey(a), kb = IFDLongToKey(b);
        ASSERT_EQ(unsignedLess(ka, kb), a < b) << a << " " << b;
        ASSERT_EQ(ka == kb, a == b);
        ASSERT_FALSE(ka.contains('\0'));
    }
}

} // namespace

} // namespace ifdengine_test
