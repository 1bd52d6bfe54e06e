// A program that starts the engine, opens a table through the ring, leaves a fatal entry on
// its error stack and ends without stopping the engine. The engine's exit step must still
// write the error file and close the table.
//   isam_program_end <table> <error file>
// Prints "open" once the table is open and the entry is recorded.
#include "isam/IFDEngineStart.h"
#include "isam/IFDriverLow.h"
#include "isam/IsamError.h"
#include "isam/IsamStatus.h"

#include <cstdio>
#include <cstring>
#include <memory>

using namespace qdisam;

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    // The program's stack and the holder of its table live until the very end; the driver
    // object itself is made once the engine runs, as a program's tables are.
    static SpecialDebugStack stack;
    static DebugStack *stackVar = &stack;
    static std::unique_ptr<IFDriverLow> driver;
    static IFDriverLow *var = nullptr;

    IFDDebugStack = &stackVar;
    IFDInitIsam(0, 16, 7);
    if (!IFDIsamInitialized())
        return 3;
    driver = std::make_unique<IFDriverLow>();
    var = driver.get();
    stack.SetErrorFileName(argv[2]);
    IFDSetUserRequestProc([](const QByteArray &, IFDUserMsgType) { return true; });
    if (!var->Init(&var, "LOG", argv[1], false, false, false, true, 30, 0, nullptr, 30, nullptr,
                   32))
        return 4;
    if (!var->OpenIFD(false))
        return 5;
    std::memset(var->WorkBuffer, 'x', 30);
    std::memset(var->WorkBuffer, 0, 4);
    if (var->biAddRec() != 0)
        return 6;
    stack.PushError(&var, -1, ErrShortWrite, 0, 0, 1);
    std::printf("open\n");
    std::fflush(stdout);
    return 0;
}
