// Second process of the ISAM reorganisation tests: starts a reorganisation of a table with
// fixed records and kills itself once the given number of records has been copied.
//   isam_reorg_helper <table> <records>
#include "isam/IsamData.h"
#include "isam/IsamEngine.h"
#include "isam/IsamReorg.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

using namespace qdisam;

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    if (IsamInit(0, 16) == 0)
        return 3;
    const int32_t killAt = std::atoi(argv[2]);
    IsamRebuildProgress = [killAt](int, int32_t read, int32_t, const void *, int32_t) {
        if (read == killAt)
            std::raise(SIGKILL);
    };
    FileBlock *b = nullptr;
    if (!IsamOpenFileBlock(b, argv[1], true, false, false, false, false))
        return 4;
    const int32_t len = IsamDatRecordSize(b);
    IsamCloseFileBlock(b);
    ReorgFileBlock(argv[1], len, len, false, 0, isamDefaultKeep, {}, nullptr);
    std::printf("finished %d\n", int(IsamErrorNr));
    return 0;
}
