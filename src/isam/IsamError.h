#pragma once
// Error handling of the ISAM engine: the error stack of the current engine call, the error
// classes and shown codes, the program's error stack with its texts and error file, the
// exception of a fatal driver call, and the program stop after a fatal unit-level failure.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace qdisam {

class IFDriverLow;
// The address of the caller's variable that holds a driver: a driver's identity.
using IFDriverPtr = IFDriverLow **;

struct ErrorEntry
{
    int32_t ErrorClass = 0;
    int32_t Error = 0;
    uint16_t UsedKeyNr = 0;
    int32_t UsedRefNr = 0;
    uint16_t MainProc = 0;
    uint16_t SubProc = 0;
    int32_t SubNr = 0;
    uint8_t UTNumber = 0;
    uint16_t DOSError = 0;
    uint16_t DOSFunc = 0;
    IFDriverPtr ErrorDriverPtr = nullptr;
};

constexpr int ErrorStackSize = 4;

// One utility frame, supplied by the caller.
struct UtErList
{
    uint16_t ulUtilityID = 0;
    uint16_t ulUtilitySubID = 0;
    void *ulretAddr = nullptr;
    IFDriverPtr ulDriverPtr = nullptr;
    UtErList *ulPrev = nullptr;
};

enum FunctionType {
    InitF = 0,
    ExitF = 1,
    InitSubF = 2,
    ExitSubF = 3,
    InitU = 4,
    ExitU = 5,
};

class DebugStack;
using TraceProc = std::function<void(DebugStack &stack, FunctionType type, IFDriverPtr driver)>;

class DebugStack
{
public:
    DebugStack(); // Init
    virtual ~DebugStack() = default;
    DebugStack(const DebugStack &) = delete;
    DebugStack &operator=(const DebugStack &) = delete;

    void InitErrorEnv();
    void PushError(IFDriverPtr IFDPtr, int32_t ErrClass, int32_t Err, uint16_t KeyNr, int32_t RefNr,
                   int32_t SubNumber);
    void PushUtilityError(IFDriverPtr IFDPtr, int32_t ErrClass, int32_t Err, uint16_t KeyNr,
                          int32_t RefNr, int32_t SubNumber);
    int GetMaxErrorIndex() const;
    uint16_t GetMaxError() const;
    uint16_t GetFirstError() const;
    int NrOfErrorsPending() const { return ErrorStackPointer; }
    void GetErrorEntry(int StackNum, ErrorEntry &EE) const;
    uint16_t GetActiveFunction() const { return ActiveFunction; }
    uint16_t GetActiveSubFunction() const { return ActiveSubFunction; }
    void SetActiveFunction(uint16_t ActFunc) { ActiveFunction = ActFunc; }
    uint16_t SetSubFunction(uint16_t SF);
    void ResetSubFunction(uint16_t SF) { ActiveSubFunction = SF; }
    void SetInitialDriver(IFDriverPtr IFDPtr);
    void ResetInitialDriver() { InitialDriver = nullptr; }
    QByteArray GetInitialDriverName() const;
    QByteArray GetDriverName(IFDriverPtr IFDPtr) const;
    void SetErrorFileName(const QByteArray &ErrFName) { ErrorFileName = ErrFName; }
    QByteArray GetErrorFileName() const { return ErrorFileName; }
    void MakeErrorFileName() { ErrorFileName = "IFDErr.Dmp"; }
    void InitUtility(IFDriverPtr IFDPtr, UtErList &UTList, uint16_t UID, uint16_t UTProc);
    void ExitUtility();
    static bool UtilityIsActive();

    virtual void CallTrace(FunctionType FType, IFDriverPtr IFDPtr);
    virtual void ErrorDump(bool ScreenOut, bool FileOut);

    uint16_t ReturnAdressOfs = 0;
    uint16_t ReturnAdressSeg = 0;
    uint8_t ErrorStackPointer = 0;
    ErrorEntry ErrorStack[ErrorStackSize];
    bool PosErrorDelKey = false;
    IFDriverPtr InitialDriver = nullptr;
    QByteArray ErrorFileName;
    uint16_t ActiveFunction = 0;
    uint16_t ActiveSubFunction = 0;
    UtErList *ErListPtr = nullptr;
    TraceProc Tracer;

protected:
    // The lines the dump shows for the entries (the base dump's layout).
    QList<QByteArray> dumpLines() const;
    QByteArray initialDriverLine() const;

private:
    void push(IFDriverPtr IFDPtr, int32_t ErrClass, int32_t Err, uint16_t KeyNr, int32_t RefNr,
              int32_t SubNumber, uint8_t utNumber);
    bool tracing_ = false;
};

// The program's error stack: the message for the worst entry, the error file and the program's
// own exit step.
class SpecialDebugStack : public DebugStack
{
public:
    using TSpecialExitProc = std::function<void()>;

    void SetUserSpecialExitProc(TSpecialExitProc ESP) { UserSpecialExitProc = std::move(ESP); }
    void ErrorDump(bool ScreenOut, bool FileOut) override;

    TSpecialExitProc UserSpecialExitProc;
    int32_t StationNummer = 0;
};

// Raised by an engine call that ends with a fatal class.
// The text is the German message of IsamFehlerMeldung followed by the shown class and code in
// brackets ("Datenbankfehler 4(10070) LOG").
class EDBError : public std::runtime_error
{
public:
    EDBError(int32_t ErrorClass, const QString &Err, const QByteArray &DBName,
             uint16_t DOSError = 0);
    QString message() const { return QString::fromUtf8(what()); }

    int32_t ErrorClass;
    QByteArray DBName;
};

// ---- Engine globals ------------------------------------------------------------------------

extern DebugStack **IFDDebugStack;
extern int32_t IFDErrorClass;
extern bool IFDStopOnError;
extern bool IFDTraceOn;
extern bool IFDDumpToScreen;
extern bool IFDDumpToFile;

// The engine's own stack, and the variable that holds it at start.
DebugStack &DefaultDebugStack();
DebugStack **defaultDebugStackVar();
// The stack IFDDebugStack points at; nullptr when none is reachable.
DebugStack *activeDebugStack();

// ---- Codes ---------------------------------------------------------------------------------

int32_t ErrorClassOf(int32_t code);
int32_t StatusClass();
int32_t DumpCode(int32_t code);

uint16_t InitSubFunction(uint16_t SF);
void ExitSubFunction(uint16_t previous);

// What a failed engine call on table name means to the user, in German: what failed (a full
// disk, a damaged file, a lock, ...) and what was kept. code is the full code (a driver code
// with its class), DOSError the system error of the failure (112: disk full).
QString IsamFehlerMeldung(int32_t code, uint16_t DOSError, const QByteArray &name);
// True for the codes of a table file that cannot be read or written as it is: retrying does
// not help.
bool IsamDateiBeschaedigt(int32_t code);
// True for a failed file operation (also on a shared or read-only block) that no lock or
// sharing conflict caused: retrying does not help either.
bool IsamDateioperationOhneSperre(int32_t code, uint16_t DOSError);

// The six lines of the fatal message for a shown code, joined by carriage returns, in the
// language SprachFlag picks.
QString IsamErrorText(int32_t code);
// Shows it in the program's error dialog.
void ShowIsamError(int32_t code);

// ---- Program end ---------------------------------------------------------------------------

// The engine's exit step: the active stack's dump, then every registered table closed.
// Runs once; a later call does nothing.
void IFDEngineExitProc();
// Makes IFDEngineExitProc run again (tests).
void isamResetExitProc();

// Stops the program after a fatal unit-level failure: the exit step runs, then the process
// ends. Tests install a routine of their own and observe the stop.
using IsamStopProc = std::function<void()>;
IsamStopProc setIsamStopProc(IsamStopProc proc);
void isamStopProgram();

// Where the base stack's dump writes its screen lines (standard output by default).
using IsamDumpOutput = std::function<void(const QByteArray &line)>;
IsamDumpOutput setIsamDumpOutput(IsamDumpOutput output);

} // namespace qdisam
