#pragma once
// Shared set-up of the driver and error stack tests: the engine started through the driver
// module, a program error stack in place, drivers created in variables of their own.
#include "isam/IFDEngineStart.h"
#include "isam/IFDriverLow.h"
#include "isam/IFDriverRing.h"
#include "isam/IsamError.h"
#include "isamtest.h"

#include "base/Sprache.h"
#include "base/oDates.h"

#include <memory>
#include <vector>

namespace isamtest {

// A driver in a variable of its own (its identity); freed with the holder.
struct DriverVar
{
    qdisam::IFDriverLow *d = new qdisam::IFDriverLow;
    DriverVar() = default;
    DriverVar(const DriverVar &) = delete;
    DriverVar &operator=(const DriverVar &) = delete;
    ~DriverVar() { delete d; }
    qdisam::IFDriverPtr ptr() { return &d; }
    qdisam::IFDriverLow *operator->() { return d; }
};

inline QByteArray keyOfFirstBytes(const void *record, uint16_t keyNr)
{
    const auto *r = static_cast<const char *>(record);
    return QByteArray(r + 4 + keyNr, 8);
}

class DriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previousStack = qdisam::IFDDebugStack;
        stackVar = &stack;
        qdisam::IFDDebugStack = &stackVar;
        previousStop = qdisam::setIsamStopProc([] { ADD_FAILURE() << "engine stopped"; });
        qdisam::IFDInitIsam(2, 16, 32);
        ASSERT_TRUE(qdisam::IFDIsamInitialized()) << stack.GetFirstError();
        stack.SetErrorFileName(QFile::encodeName(dir.file("IFD.ERR")));
        qdisam::isamEnvironment().sleepMs = [this](int ms) {
            slept += ms;
            sleeps.push_back(ms);
        };
    }

    void TearDown() override
    {
        drivers.clear();
        // A test may have pointed the engine at a stack of its own.
        qdisam::IFDDebugStack = &stackVar;
        qdisam::isamClearFaults();
        qdisam::isamResetEnvironment();
        qdisam::IFDCallActive = false;
        if (qdisam::IFDIsamInitialized()) {
            QByteArray name;
            qdisam::IFDExitIsam(name);
            EXPECT_EQ(qdisam::IFDErrorClass, 0) << stack.GetFirstError() << " " << name.constData();
        }
        EXPECT_FALSE(qdisam::isamStarted());
        qdisam::setIsamStopProc(previousStop);
        qdisam::IsamLockMode = 0;
        qdisam::IsamReFind = false;
        qdisam::IFDDebugStack = previousStack;
        qdisam::IFDErrorClass = 0;
        SprachFlag = 1;
        oDates().setClock(nullptr);
    }

    // A driver of fixed records of 30 bytes with `keys` keys of length 8.
    DriverVar &make(const QByteArray &name, const QString &file, int keys = 2, bool net = false)
    {
        drivers.push_back(std::make_unique<DriverVar>());
        DriverVar &v = *drivers.back();
        EXPECT_TRUE(v->Init(v.ptr(), name, QFile::encodeName(dir.file(file)), false, net, false,
                            true, 30, uint16_t(keys), nullptr, 30, keyOfFirstBytes, 32))
            << stack.GetFirstError();
        for (int k = 0; k < keys && v->KeyDescr; ++k) {
            v->KeyDescr[k].Initialized = true;
            v->KeyDescr[k].KeyLen = 8;
            v->KeyDescr[k].AllowDupKey = k > 0;
        }
        return v;
    }

    QString path(const QString &name) const { return dir.file(name); }

    // A live record: 0 in its first four bytes, then a fill byte.
    static QByteArray record(int32_t len, char fill)
    {
        QByteArray r(len, fill);
        std::memset(r.data(), 0, 4);
        return r;
    }

    qdtest::ScratchDataFolder dir;
    qdisam::SpecialDebugStack stack;
    qdisam::DebugStack *stackVar = nullptr;
    qdisam::DebugStack **previousStack = nullptr;
    qdisam::IsamStopProc previousStop;
    std::vector<std::unique_ptr<DriverVar>> drivers;
    int64_t slept = 0;
    std::vector<int> sleeps;
};

} // namespace isamtest
