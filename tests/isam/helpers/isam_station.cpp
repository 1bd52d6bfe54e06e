// One station of the net-mode tests: reads commands from standard input, one a line, and
// answers each with one line, "ok [value]" or "fail <IsamErrorNr> <IsamDosError>".
//   fastclock          waits take no time (the waited milliseconds are counted)
//   slept              the milliseconds waited so far
//   first <n>          the station search starts at station n
//   open <name> [allro]
//   station | lock | readlock | unlock | used | close
//   lockrec <n> | unlockrec <n> | getrec <n>
//   addrec             adds a record (needs the table lock); answers its number
//   addkey <k> <key> <ref>   adds a key (needs the table lock)
//   findkey <k> <key>  finds a key; answers its record number
//   putrec <n> <offset> <char>  rewrites record n with one byte changed (needs the locks)
//   delrec <n>         frees the slot of record n (needs the table lock)
//   delkey <k> <key> <ref>   removes a key (needs the table lock)
//   fatal <file>       records a fatal error on the program's error stack (error file <file>)
//                      and stops the program the way the engine does
//   die                the process is killed at once (SIGKILL), answering nothing
// The engine runs in lock mode 2; the program ends when its input closes.
#include "isam/IsamData.h"
#include "isam/IsamEngine.h"
#include "isam/IsamFile.h"
#include "isam/IsamError.h"
#include "isam/IsamKeys.h"
#include "isam/IsamNet.h"
#include "isam/IsamStatus.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace qdisam;

namespace {

FileBlock *block = nullptr;
int64_t slept = 0;

void answer(bool ok, long value = 0, bool withValue = false)
{
    if (!ok)
        std::printf("fail %d %d\n", int(IsamErrorNr), int(IsamDosError));
    else if (withValue)
        std::printf("ok %ld\n", value);
    else
        std::printf("ok\n");
    std::fflush(stdout);
}

void run(const std::string &line)
{
    std::istringstream in(line);
    std::string cmd, arg, extra, third;
    in >> cmd >> arg >> extra >> third;
    if (cmd == "fastclock") {
        isamEnvironment().sleepMs = [](int ms) { slept += ms; };
        answer(true);
    } else if (cmd == "slept") {
        answer(true, long(slept), true);
    } else if (cmd == "first") {
        const int first = std::atoi(arg.c_str());
        isamEnvironment().random = [first](int) { return first - 1; };
        answer(true);
    } else if (cmd == "open") {
        answer(IsamOpenFileBlock(block, QByteArray(arg.c_str()), false, extra == "allro", false,
                                 true, false));
    } else if (cmd == "station") {
        answer(true, IsamGetInternalDialogID(block), true);
    } else if (cmd == "lock") {
        answer(IsamLockFileBlock(block));
    } else if (cmd == "readlock") {
        answer(IsamReadLockFileBlock(block));
    } else if (cmd == "unlock") {
        answer(IsamUnLockFileBlock(block));
    } else if (cmd == "used") {
        const int32_t n = IsamUsedRecs(block);
        answer(IsamSuccess, long(n), true);
    } else if (cmd == "close") {
        answer(IsamCloseFileBlock(block));
    } else if (cmd == "lockrec") {
        answer(IsamLockRec(block, std::atoi(arg.c_str())));
    } else if (cmd == "unlockrec") {
        answer(IsamUnLockRec(block, std::atoi(arg.c_str())));
    } else if (cmd == "getrec") {
        std::vector<char> buf(size_t(IsamPeekDatRecordSize(block)));
        answer(IsamGetRec(block, std::atoi(arg.c_str()), buf.data()));
    } else if (cmd == "addrec") {
        std::vector<char> rec(size_t(IsamPeekDatRecordSize(block)), 's');
        std::memset(rec.data(), 0, 4);
        int32_t ref = 0;
        const bool ok = IsamAddRec(block, ref, rec.data());
        answer(ok, long(ref), true);
    } else if (cmd == "addkey") {
        answer(IsamAddKey(block, std::atoi(arg.c_str()), std::atoi(third.c_str()),
                          QByteArray(extra.c_str())));
    } else if (cmd == "findkey") {
        int32_t ref = 0;
        const bool ok = IsamFindKey(block, std::atoi(arg.c_str()), ref, QByteArray(extra.c_str()));
        answer(ok, long(ref), true);
    } else if (cmd == "putrec") {
        const int32_t ref = std::atoi(arg.c_str());
        std::vector<char> rec(size_t(IsamPeekDatRecordSize(block)));
        bool ok = IsamGetRec(block, ref, rec.data());
        if (ok) {
            rec[size_t(std::atoi(extra.c_str()))] = third.empty() ? ' ' : third[0];
            ok = IsamPutRec(block, ref, rec.data());
        }
        answer(ok);
    } else if (cmd == "delkey") {
        answer(IsamDeleteKey(block, std::atoi(arg.c_str()), std::atoi(third.c_str()),
                             QByteArray(extra.c_str())));
    } else if (cmd == "delrec") {
        answer(IsamDeleteRec(block, std::atoi(arg.c_str())));
    } else if (cmd == "die") {
        std::raise(SIGKILL);
    } else if (cmd == "fatal") {
        static SpecialDebugStack stack;
        static DebugStack *stackVar = &stack;
        IFDDebugStack = &stackVar;
        stack.SetErrorFileName(QByteArray(arg.c_str()));
        stack.InitErrorEnv();
        stack.PushError(nullptr, -1, ErrShortWrite, 0, 0, 1);
        isamStopProgram();
        answer(true); // not reached
    } else {
        std::printf("unknown\n");
        std::fflush(stdout);
    }
}

} // namespace

int main()
{
    if (IsamInit(2, 16) == 0) {
        answer(false);
        return 1;
    }
    char buf[4096];
    while (std::fgets(buf, sizeof buf, stdin)) {
        std::string line(buf);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (!line.empty())
            run(line);
    }
    IsamExit();
    return 0;
}
