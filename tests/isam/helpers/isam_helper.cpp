// Second process of the ISAM tests.
//   isam_helper hold-file <path> <shared 0|1>
//   isam_helper lock-range <path> <start> <length>
//   isam_helper hold-table <name> <readOnly 0|1>
//   isam_helper add-and-end <name> <records>   (ends without stopping the engine)
// Prints "ok" or "fail <IsamErrorNr> <IsamDosError>", then holds what it opened until its
// standard input closes.
#include "isam/IsamData.h"
#include "isam/IsamEngine.h"
#include "isam/IsamFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace qdisam;

namespace {

int report(bool ok)
{
    if (ok)
        std::printf("ok\n");
    else
        std::printf("fail %d %d\n", int(IsamErrorNr), int(IsamDosError));
    std::fflush(stdout);
    return ok ? 0 : 1;
}

void waitForEof()
{
    char buf[64];
    while (std::fgets(buf, sizeof buf, stdin)) {
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    const std::string cmd = argv[1];
    const QByteArray name = argv[2];
    if (cmd == "hold-file" || cmd == "lock-range") {
        if (IsamInit(2, 8) == 0)
            return report(false);
        IsamFile f;
        IsamSetFileName(f, name);
        const bool shared = cmd == "lock-range" || std::atoi(argv[3]) != 0;
        bool ok = IsamOpenFile(f, shared, false, false);
        if (ok && cmd == "lock-range")
            ok = argc >= 5 &&
                 IsamLockRange(f.handle, std::atoi(argv[3]), std::atoi(argv[4]), 0, 64);
        report(ok);
        waitForEof();
        if (f.isOpen())
            IsamCloseFile(f);
        IsamExit();
        return 0;
    }
    if (cmd == "hold-table") {
        if (IsamInit(0, 8) == 0)
            return report(false);
        FileBlock *b = nullptr;
        const bool ok = IsamOpenFileBlock(b, name, std::atoi(argv[3]) != 0, false, false, false,
                                          false);
        report(ok);
        waitForEof();
        IsamExit();
        return 0;
    }
    if (cmd == "add-and-end") {
        if (IsamInit(0, 8) == 0)
            return report(false);
        FileBlock *b = nullptr;
        bool ok = IsamOpenFileBlock(b, name, false, false, false, false, false);
        std::vector<char> record(size_t(ok ? IsamDatRecordSize(b) : 0), 'r');
        for (int i = 0; ok && i < std::atoi(argv[3]); ++i) {
            std::memset(record.data(), 0, 4);
            int32_t ref = 0;
            ok = IsamAddRec(b, ref, record.data());
        }
        report(ok);
        return 0; // the exit hook closes the table
    }
    return 2;
}
