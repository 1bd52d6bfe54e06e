/*
 * Starts and stops the ISAM engine and frames the unit's public calls. A framed call runs
 * unitCallEntry, works only if IFDErrorClass is still 0, and ends with unitCallExit even after an
 * error. Errors are not returned but pushed onto the active debug stack, from where
 * IFDGetUserErrorClass turns them into a small number for the user interface. The flags for a
 * started engine and a running call are shared by all these functions.
 */
#include "isam/IFDEngineStart.h"

#include "isam/IFDriverRing.h"
#include "isam/IsamEngine.h"
#include "isam/IsamError.h"
#include "isam/IsamFile.h"
#include "isam/IsamTypes.h"
#include "isam/IsamStatus.h"

#include <cstdlib>

namespace qdisam {

bool IFDInitialized = false;
bool IFDCallActive = false;
bool IFDAutoLink = true;
// Reset at each unitCallEntry, so a value must be read before the next framed call.
uint8_t IFDWorstLink = 0;

namespace {

// Until IFDSetUserRequestProc installs another function, each request is answered with false.
FuncUserYesNo &userRequestProc()
{
    static Lasting<FuncUserYesNo> proc([](const QByteArray &, IFDUserMsgType) { return false; });
    return proc.value;
}

// Reports an error that belongs to no driver; subNr tells apart the places within one function.
// Without an active stack nothing is recorded.
void pushUnit(int32_t code, int32_t subNr)
{
    if (DebugStack *s = activeDebugStack())
        s->PushError(nullptr, -1, code, 0, 0, subNr);
}

void engineExitAtProgramEnd()
{
    IFDEngineExitProc();
}

// Hooks the exit step into the end of the process once. What it reads is never destroyed
// (drivers, stacks, open blocks), so it does not matter which statics are built after this.
void hookExitProc()
{
    static bool hooked = false;
    if (hooked)
        return;
    hooked = true;
    std::atexit(engineExitAtProgramEnd);
}

} // namespace

void unitCallEntry(uint16_t number)
{
    // Reset before the stack is looked up, so it happens even when there is no stack and the rest
    // is skipped.
    IFDWorstLink = 0;
    DebugStack *s = activeDebugStack();
    if (!s)
        return;
    s->ResetSubFunction(0);
    s->SetActiveFunction(number);
    s->InitErrorEnv();
    // 38 is the number of IFDInitIsam, the one call that must be possible before the engine runs.
    if (!IFDInitialized && number != 38)
        pushUnit(ErrEngineNotStarted, 1);
    if (IFDCallActive)
        pushUnit(ErrCallRunning, 1);
    else
        IFDCallActive = true;
    if (IFDTraceOn)
        s->CallTrace(InitF, nullptr);
}

void unitCallExit()
{
    DebugStack *s = activeDebugStack();
    if (s && IFDTraceOn)
        s->CallTrace(ExitF, nullptr);
    if (IFDErrorClass > 2 && IFDStopOnError)
        isamStopProgram();
    // The function number is cleared only after the trace and the possible program stop, so the
    // stack still holds it during both.
    if (s)
        s->SetActiveFunction(0);
    IFDCallActive = false;
}

void IFDInitIsam(uint8_t NetMode, int32_t PageBuffers, uint16_t RingSize)
{
    unitCallEntry(38);
    if (IFDErrorClass == 0) {
        const uint16_t previous = InitSubFunction(191);
        // The order matters: biInitIsam acts as part of its condition and so runs only when the
        // checks before it have passed. A RingSize of 6 ends with ErrRingTooSmall, 7 goes on. The
        // sub-numbers 1 to 5 show which step failed.
        if (IFDInitialized) {
            pushUnit(ErrEngineStarted, 1);
        } else if (EngineVersion() != "05.53") {
            pushUnit(ErrWrongEngineVersion, 2);
        } else if (RingSize < 7) {
            pushUnit(ErrRingTooSmall, 3);
        } else if (biInitIsam(NetMode, PageBuffers) <= 0) {
            const int32_t code =
                IsamErrorNr == ErrBadLockMode ? ErrFileLayerLockMode : ErrFileLayerStart;
            pushUnit(code, 4);
        } else if (!isamBuildOpenFileRing(RingSize)) {
            pushUnit(ErrNoMemoryForRing, 5);
            // The file layer is already running here and must be shut down again, or a failed
            // start would leave it open.
            biExitIsam();
        } else {
            if (DebugStack *s = activeDebugStack())
                s->MakeErrorFileName();
            IFDInitialized = true;
            hookExitProc();
        }
        ExitSubFunction(previous);
    }
    unitCallExit();
}

void IFDExitIsam(QByteArray &Name)
{
    Name.clear();
    unitCallEntry(96);
    if (IFDErrorClass == 0) {
        const std::vector<IFDriverPtr> list = isamDriverList();
        // Registered drivers block the stop: the engine keeps running and Name returns the first
        // of them. Name stays empty in the other cases, so it alone does not prove that the stop
        // succeeded.
        if (!list.empty()) {
            Name = (*list.front())->DriverName;
            pushUnit(ErrDriversRegistered, 1);
        } else {
            // Cleared before the teardown, so the engine counts as stopped even if biExitIsam then
            // reports an error.
            IFDInitialized = false;
            isamFreeOpenFileRing();
            biFreeVarRecBuffer();
            if (!biExitIsam())
                pushUnit(IsamErrorNr, 2);
        }
    }
    unitCallExit();
}

IFDriverPtr IFDGetDriverByName(const QByteArray &Name)
{
    // Stays nullptr both for an unknown name and when unitCallEntry has already reported an error.
    IFDriverPtr found = nullptr;
    unitCallEntry(101);
    if (IFDErrorClass == 0) {
        found = findDriverByName(Name);
        if (!found)
            pushUnit(ErrNoDriverOfName, 1);
    }
    unitCallExit();
    return found;
}

void IFDCloseAllFiles()
{
    unitCallEntry(68);
    if (IFDErrorClass == 0)
        isamCloseRingTables();
    unitCallExit();
}

void isamCloseRegisteredTables()
{
    // Runs without the entry and exit frame, so it neither sets a function number nor reports a
    // call already running.
    for (IFDriverPtr p : isamDriverList())
        (*p)->CloseFilePrim(nullptr);
}

bool IFDIsamInitialized()
{
    return IFDInitialized;
}

bool IFDFunctionActive()
{
    return IFDCallActive;
}

void IFDSetUserRequestProc(FuncUserYesNo Proc)
{
    userRequestProc() = std::move(Proc);
}

const FuncUserYesNo &currentUserRequestProc()
{
    return userRequestProc();
}

void IFDSetAutoLink(bool on)
{
    IFDAutoLink = on;
}

bool IFDGetAutoLink()
{
    return IFDAutoLink;
}

uint8_t IFDGetUserErrorClass()
{
    // Class 0 stays 0 and classes above 1 become 1. Only class 1 is split by the first error on
    // the stack: a duplicate key gives 3, a code not listed gives 2. The result is thus a category
    // and not a scale of severity.
    if (IFDErrorClass == 0)
        return 0;
    if (IFDErrorClass > 1)
        return 1;
    DebugStack *s = activeDebugStack();
    switch (s ? s->GetFirstError() : 0) {
    case ErrDuplicateKey:
        return 3;
    case ErrRecordChangedElsewhere:
        return 4;
    case ErrRecordDeleted:
        return 5;
    case ErrMasterMissing:
        return 6;
    case ErrMasterLocked:
        return 7;
    case ErrFilesMissing:
    case ErrCreateDeclined:
        return 8;
    case ErrDependentsExist:
        return 9;
    default:
        return 2;
    }
}

} // namespace qdisam
