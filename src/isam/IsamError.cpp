/*
 * Records the errors of an engine call on a small stack and turns them into classes, dump lines, a
 * German or English dialog text and the message of EDBError. Callers reach the stack through
 * IFDDebugStack, which activeDebugStack resolves; each push copies the Isam status globals of that
 * moment and raises the shared IFDErrorClass. Errors must therefore be pushed before the status is
 * cleared, and InitErrorEnv resets stack, class and status together. A class above 2 counts as
 * fatal: ExitUtility then stops the program, which dumps the stack first and closes the registered
 * tables afterwards.
 */
#include "isam/IsamError.h"

#include "base/FileBaseSS.h"
#include "base/FileSS.h"
#include "base/Sprache.h"
#include "base/oDates.h"
#include "base/ssMeldung.h"
#include "isam/IFDEngineStart.h"
#include "isam/IFDriverLow.h"
#include "isam/IFDriverRing.h"
#include "isam/IsamEngine.h"
#include "isam/IsamFile.h"
#include "isam/IsamTypes.h"
#include "isam/IsamStatus.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace qdisam {

namespace {

// Stays null until activeDebugStack finds IFDDebugStack pointing here and fills in the default
// stack.
DebugStack *defaultVar = nullptr;

// A function-local static is built at its first use, so code that runs during static
// initialisation can already install or call the routine.
IsamDumpOutput &dumpOutput()
{
    static Lasting<IsamDumpOutput> out;
    return out.value;
}

// An installed routine receives the line without a line end; the fallback to standard output adds
// the newline itself.
void writeScreen(const QByteArray &line)
{
    if (dumpOutput())
        dumpOutput()(line);
    else
        std::fprintf(stdout, "%s\n", line.constData());
}

IsamStopProc &stopProc()
{
    static Lasting<IsamStopProc> proc;
    return proc.value;
}

// Set before the dump starts, so a call of IFDEngineExitProc made from within the dump or the
// closing returns at once.
bool exitProcDone = false;

QByteArray num(int64_t v)
{
    return QByteArray::number(qlonglong(v));
}

// Pads with blanks on the left and does not cut: padded(7, 2) gives " 7", padded(123, 2) gives
// "123".
QByteArray padded(int v, int width)
{
    return QByteArray::number(v).rightJustified(width, ' ');
}

// Shows the low byte alone, so a caller shifts first to get the high one: for 0x3D02, hex2(v >> 8)
// gives "3D" and hex2(v) gives "02".
QByteArray hex2(int v)
{
    return QByteArray::number(v & 0xFF, 16).toUpper().rightJustified(2, '0');
}

// Stack entries hold the bare address of a driver variable, so isamDriverValid has to accept it
// before it is dereferenced; a rejected one yields an empty name.
QByteArray fileNameOf(IFDriverPtr p)
{
    return isamDriverValid(p) ? (*p)->FileName : QByteArray();
}

// The base dump's file: appended (created when missing), opened with an empty line and the
// date header.
class DumpFile
{
public:
    explicit DumpFile(const QByteArray &name) : file_(QFile::decodeName(name))
    {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const QDateTime now = oDates().Now();
        // The numbers are filled with blanks, not zeros: hour 9 and minute 7 appear as " 9: 7".
        const QByteArray header =
            "*->  " + padded(now.date().year(), 4) + ":" + padded(now.date().month(), 2) + ":" +
            padded(now.date().day(), 2) + "  " + padded(now.time().hour(), 2) + ":" +
            padded(now.time().minute(), 2);
        // The file counts as open once the blank line and the header are both written; if either
        // fails, the callers see isOpen() false and write nothing more.
        open_ = write("") && write(header);
    }
    bool isOpen() const { return open_; }
    bool write(const QByteArray &line)
    {
        const QByteArray bytes = line + "\r\n";
        // The comparison includes the two line-end bytes, so a partial write fails just as the -1
        // of an error does.
        return file_.write(bytes) == bytes.size();
    }

private:
    QFile file_;
    bool open_ = false;
};

} // namespace

// ---- Globals ---------------------------------------------------------------------------------

DebugStack **IFDDebugStack = &defaultVar;
// The worst class pushed since the last InitErrorEnv. It is one global for all stacks, so a reset
// through one stack also clears what another one raised.
int32_t IFDErrorClass = 0;
// When false, a utility that ends with a class above 2 returns to its caller instead of stopping
// the program.
bool IFDStopOnError = true;
// CallTrace switches this off by itself when a tracer is entered a second time.
bool IFDTraceOn = false;
bool IFDDumpToScreen = true;
bool IFDDumpToFile = true;

DebugStack &DefaultDebugStack()
{
    static Lasting<DebugStack> stack;
    return stack.value;
}

DebugStack **defaultDebugStackVar()
{
    return &defaultVar;
}

// There are two levels that can be null. The default stack is filled in just for the engine's own
// variable; a caller's variable that holds null gives nullptr, so the result must be tested.
DebugStack *activeDebugStack()
{
    if (!IFDDebugStack)
        return nullptr;
    if (IFDDebugStack == &defaultVar && !defaultVar)
        defaultVar = &DefaultDebugStack();
    return *IFDDebugStack;
}

// ---- Codes -----------------------------------------------------------------------------------

int32_t ErrorClassOf(int32_t code)
{
    // Codes below FirstDriverCode have no class in their number and are looked up instead.
    if (code < FirstDriverCode)
        return IsamErrorClassOf(code);
    // Handled ahead of the arithmetic, so this code stays in class 1 and does not count as fatal.
    if (code == ErrCallRunning)
        return 1;
    // A driver code carries its class above the low 12 bits: 24586 / 4096 is 6, minus 2 gives
    // class 4. A result outside 1 to 5 becomes 99, which is above 2 and so is treated as fatal.
    const int32_t c = code / 4096 - 2;
    return c >= 1 && c <= 5 ? c : 99;
}

// Classes the status, which holds the latest failure, whereas IFDErrorClass holds the worst one
// pushed; the two can differ.
int32_t StatusClass()
{
    return ErrorClassOf(IsamErrorNr);
}

// Cuts the class off a driver code for display: 24586 becomes 10. Codes of different classes can
// then show the same number, which is why dumpLines prints the class beside it.
int32_t DumpCode(int32_t code)
{
    return code < FirstDriverCode ? code : (code & 4095);
}

// The caller must keep the returned number and hand it to ExitSubFunction, which is how nested sub
// functions find their way back. Without a stack it is 0.
uint16_t InitSubFunction(uint16_t SF)
{
    DebugStack *s = activeDebugStack();
    uint16_t previous = 0;
    if (s)
        previous = s->SetSubFunction(SF);
    // Traced after the change, so the tracer sees the sub function being entered.
    if (IFDTraceOn && s)
        s->CallTrace(InitSubF, nullptr);
    return previous;
}

void ExitSubFunction(uint16_t previous)
{
    DebugStack *s = activeDebugStack();
    if (!s)
        return;
    // Traced before the reset, so the tracer still sees the sub function being left.
    if (IFDTraceOn)
        s->CallTrace(ExitSubF, nullptr);
    s->ResetSubFunction(previous);
}

// ---- DebugStack ------------------------------------------------------------------------------

DebugStack::DebugStack()
{
    Tracer = [](DebugStack &, FunctionType, IFDriverPtr) {};
    MakeErrorFileName();
}

// A stale IFDErrorClass would make the next dump or ExitUtility treat an innocent call as fatal,
// so it goes together with the entries. PosErrorDelKey, the function numbers and the utility
// frames are kept.
void DebugStack::InitErrorEnv()
{
    for (ErrorEntry &e : ErrorStack)
        e = ErrorEntry{};
    ErrorStackPointer = 0;
    IFDErrorClass = 0;
    IsamClearStatus();
}

// Once all four slots are used the pointer stays put and a further error replaces the fourth
// entry. Entries 1 to 3, and with them the first cause, survive.
void DebugStack::push(IFDriverPtr IFDPtr, int32_t ErrClass, int32_t Err, uint16_t KeyNr,
                      int32_t RefNr, int32_t SubNumber, uint8_t utNumber)
{
    if (ErrorStackPointer < ErrorStackSize)
        ++ErrorStackPointer;
    // The pointer is a public field, so it is checked before it indexes the array. The nested push
    // ends the recursion, because InitErrorEnv has set the pointer to 0 and the new entry lands in
    // slot 1.
    if (ErrorStackPointer < 1 || ErrorStackPointer > ErrorStackSize) {
        InitErrorEnv();
        push(IFDPtr, -1, ErrStackCorrupt, KeyNr, RefNr, 1, 0);
        return;
    }
    ErrorEntry &e = ErrorStack[ErrorStackPointer - 1];
    // A negative class asks for the one derived from the code; 0 and above is taken as given.
    e.ErrorClass = ErrClass >= 0 ? ErrClass : ErrorClassOf(Err);
    e.Error = Err;
    e.UsedKeyNr = KeyNr;
    e.UsedRefNr = RefNr;
    // Function numbers and system error are copied now because the next call overwrites them.
    e.MainProc = ActiveFunction;
    e.SubProc = ActiveSubFunction;
    e.SubNr = SubNumber;
    e.UTNumber = utNumber;
    e.DOSError = uint16_t(IsamDosError);
    e.DOSFunc = uint16_t(IsamDosFunction);
    e.ErrorDriverPtr = IFDPtr;
    // The class only rises here, so a mild later error does not hide a severe one, even when it
    // has replaced that one in the last slot.
    IFDErrorClass = std::max(IFDErrorClass, e.ErrorClass);
}

void DebugStack::PushError(IFDriverPtr IFDPtr, int32_t ErrClass, int32_t Err, uint16_t KeyNr,
                           int32_t RefNr, int32_t SubNumber)
{
    push(IFDPtr, ErrClass, Err, KeyNr, RefNr, SubNumber, 0);
}

// Adds the ID of the innermost utility, or 0 outside a utility. The entry has 8 bits for it, so an
// ID of 300 would be stored as 44.
void DebugStack::PushUtilityError(IFDriverPtr IFDPtr, int32_t ErrClass, int32_t Err, uint16_t KeyNr,
                                  int32_t RefNr, int32_t SubNumber)
{
    push(IFDPtr, ErrClass, Err, KeyNr, RefNr, SubNumber,
         ErListPtr ? uint8_t(ErListPtr->ulUtilityID) : 0);
}

// Returns a 1-based index, or 0 when no entry has a class above 0. The strict comparison prefers
// the earliest of equals: classes 2, 4, 4 give 2. The second loop limit guards against a pointer
// beyond the array.
int DebugStack::GetMaxErrorIndex() const
{
    int best = 0;
    int32_t bestClass = 0;
    for (int i = 1; i <= ErrorStackPointer && i <= ErrorStackSize; ++i) {
        if (ErrorStack[i - 1].ErrorClass > bestClass) {
            bestClass = ErrorStack[i - 1].ErrorClass;
            best = i;
        }
    }
    return best;
}

// Returns the full code, not the shown one. Driver codes of class 5 end at 7 * 4096 + 4095 =
// 32767, so classes 1 to 5 fit into 16 bits.
uint16_t DebugStack::GetMaxError() const
{
    const int k = GetMaxErrorIndex();
    return k == 0 ? 0 : uint16_t(ErrorStack[k - 1].Error);
}

uint16_t DebugStack::GetFirstError() const
{
    return ErrorStackPointer == 0 ? 0 : uint16_t(ErrorStack[0].Error);
}

// Clears EE first, so an index outside 1 to the number of entries gives an empty entry rather than
// the caller's old values.
void DebugStack::GetErrorEntry(int StackNum, ErrorEntry &EE) const
{
    EE = ErrorEntry{};
    if (StackNum >= 1 && StackNum <= ErrorStackPointer && StackNum <= ErrorStackSize)
        EE = ErrorStack[StackNum - 1];
}

uint16_t DebugStack::SetSubFunction(uint16_t SF)
{
    const uint16_t previous = ActiveSubFunction;
    ActiveSubFunction = SF;
    return previous;
}

// The first driver wins until ResetInitialDriver, so nested calls on other drivers do not displace
// the one the work began with.
void DebugStack::SetInitialDriver(IFDriverPtr IFDPtr)
{
    if (!InitialDriver)
        InitialDriver = IFDPtr;
}

QByteArray DebugStack::GetInitialDriverName() const
{
    return GetDriverName(InitialDriver);
}

QByteArray DebugStack::GetDriverName(IFDriverPtr IFDPtr) const
{
    return isamDriverValid(IFDPtr) ? (*IFDPtr)->DriverName : QByteArray();
}

// Links the caller's frame in front of the list. Just its address is kept, so the frame must live
// until the matching ExitUtility. Starting a nested utility also clears the errors collected so
// far.
void DebugStack::InitUtility(IFDriverPtr IFDPtr, UtErList &UTList, uint16_t UID, uint16_t UTProc)
{
    UTList.ulPrev = ErListPtr;
    UTList.ulUtilityID = UID;
    UTList.ulUtilitySubID = UTProc;
    UTList.ulDriverPtr = IFDPtr;
    ErListPtr = &UTList;
    InitErrorEnv();
    if (IFDTraceOn)
        CallTrace(InitU, IFDPtr);
}

void DebugStack::ExitUtility()
{
    // Trace and stop check run while the frame is still linked, so the tracer and the dump can
    // name the utility that failed.
    if (IFDTraceOn)
        CallTrace(ExitU, ErListPtr ? ErListPtr->ulDriverPtr : nullptr);
    if (IFDErrorClass > 2 && IFDStopOnError)
        isamStopProgram();
    // Still needed after a stop, because isamStopProgram returns when a stop routine is installed.
    if (ErListPtr)
        ErListPtr = ErListPtr->ulPrev;
}

bool DebugStack::UtilityIsActive()
{
    const DebugStack *s = activeDebugStack();
    return s && s->ErListPtr;
}

// A tracer that itself reaches traced engine code would recurse without end. The inner call
// records ErrTraceReentered and turns tracing off; tracing_ is left for the outer call to clear.
void DebugStack::CallTrace(FunctionType FType, IFDriverPtr IFDPtr)
{
    if (tracing_) {
        PushError(IFDPtr, -1, ErrTraceReentered, 0, 0, 1);
        IFDTraceOn = false;
        return;
    }
    tracing_ = true;
    if (Tracer)
        Tracer(*this, FType, IFDPtr);
    tracing_ = false;
}

QByteArray DebugStack::initialDriverLine() const
{
    if (!isamDriverValid(InitialDriver))
        return {};
    // The line is worth showing only if some entry names another driver; otherwise the Fileblock
    // lines already name this one.
    bool other = false;
    for (int i = 0; i < ErrorStackPointer && i < ErrorStackSize; ++i)
        other = other || ErrorStack[i].ErrorDriverPtr != InitialDriver;
    return other ? "     InitialFileblock  " + fileNameOf(InitialDriver) : QByteArray();
}

QList<QByteArray> DebugStack::dumpLines() const
{
    QList<QByteArray> lines;
    // Runs from the innermost frame outwards, and the outermost one is printed without brackets:
    // utility 12 started by utility 3 gives "[Utility 12]", then "Utility3".
    for (const UtErList *u = ErListPtr; u; u = u->ulPrev) {
        if (u->ulPrev)
            lines << "     [Utility" + padded(u->ulUtilityID, 3) + "]";
        else
            lines << "     Utility" + num(u->ulUtilityID);
    }
    for (int i = 0; i < ErrorStackPointer && i < ErrorStackSize; ++i) {
        const ErrorEntry &e = ErrorStack[i];
        if (isamDriverValid(e.ErrorDriverPtr))
            lines << "     Fileblock  " + fileNameOf(e.ErrorDriverPtr);
        // Class 4 with code 24586 prints "Err: 10 (4)". MainProc is shown by its low 12 bits.
        lines << "     - Err: " + num(DumpCode(e.Error)) + " (" + num(e.ErrorClass) + ")" +
                     "  MP: " + num(e.UTNumber) + "/" + num(e.MainProc & 4095) +
                     "  [SP: " + num(e.SubProc) + "  SN: " + num(e.SubNr) + "]" +
                     "  KN: " + num(e.UsedKeyNr) + "  RN: " + num(e.UsedRefNr);
        // The function number is split into bytes: 0x3D02 prints as DF $3D and DS $02.
        lines << "     - DF: $" + hex2(e.DOSFunc >> 8) + "  DS: $" + hex2(e.DOSFunc) +
                     "  DE: " + num(e.DOSError);
    }
    lines << (ErListPtr ? QByteArray("     - [AA: $]") : QByteArray("     - AA: $"));
    return lines;
}

void DebugStack::ErrorDump(bool ScreenOut, bool FileOut)
{
    if (IFDErrorClass > 2) {
        // Built once before any output, so screen and file show the same lines.
        const QByteArray initial = initialDriverLine();
        const QList<QByteArray> lines = dumpLines();
        if (ScreenOut) {
            writeScreen("");
            writeScreen(initial);
            for (const QByteArray &l : lines)
                writeScreen(l);
        }
        if (FileOut) {
            DumpFile f(ErrorFileName);
            if (f.isOpen()) {
                // The first failed write ends the file part, and the caller is not told. An empty
                // initial line is skipped here, while the screen shows it as a blank line.
                bool ok = initial.isEmpty() || f.write(initial);
                for (const QByteArray &l : lines) {
                    if (!ok)
                        break;
                    ok = f.write(l);
                }
            }
        }
    }
    // Independent of the error class, so the note is written even without a fatal error. The file
    // is opened a second time and the note therefore gets a header of its own.
    if (FileOut && PosErrorDelKey) {
        DumpFile f(ErrorFileName);
        if (f.isOpen())
            f.write("PosErrorDeleteKey");
    }
}

// ---- SpecialDebugStack -----------------------------------------------------------------------

void SpecialDebugStack::ErrorDump(bool, bool FileOut)
{
    // This file version lists file names and shown codes without function numbers. The unnamed
    // screen flag has no effect: the dialog below appears either way.
    if (IFDErrorClass > 2 && FileOut) {
        TFileSS f(QFile::decodeName(ErrorFileName), eFileText, false, false);
        if (f.open_append()) {
            bool ok = f.SetLn(QString()) &&
                      f.SetLn("*->  " + oDates().TodayString(QStringLiteral("dd/mm/yyyy")) + "  " +
                              oDates().CurrentTimeString(QStringLiteral("hh:mm")));
            const QByteArray initial = initialDriverLine();
            if (ok && !initial.isEmpty())
                ok = f.SetLn(QString::fromLatin1(initial));
            for (int i = 0; ok && i < ErrorStackPointer && i < ErrorStackSize; ++i) {
                const ErrorEntry &e = ErrorStack[i];
                if (isamDriverValid(e.ErrorDriverPtr))
                    ok = f.SetLn("     Fileblock  " +
                                 QFile::decodeName(fileNameOf(e.ErrorDriverPtr)));
                ok = ok && f.SetLn("     - Err: " + QString::number(DumpCode(e.Error)));
            }
            f.close();
        }
    }
    // The dialog describes the active stack, which may be another object than this one, while the
    // file part above used this object's entries.
    const DebugStack *active = activeDebugStack();
    if (!active)
        active = this;
    // Returns before the dialog, the user's exit step and the closing of the ring tables unless
    // the worst entry is fatal.
    const int k = active->GetMaxErrorIndex();
    if (k == 0 || active->ErrorStack[k - 1].ErrorClass <= 2)
        return;
    const int32_t code = DumpCode(active->ErrorStack[k - 1].Error);
    ShowIsamError(code);
    // After a short read the index file of the oldest entry's driver is passed to EraseDat; the
    // text just shown tells the user that index files are built again at the next start.
    if (code == ErrShortRead) {
        const IFDriverPtr first = active->ErrorStack[0].ErrorDriverPtr;
        if (isamDriverValid(first))
            fileBaseSS().EraseDat(QFile::decodeName((*first)->FileName + ".IX"));
    }
    // Runs ahead of isamCloseRingTables, so the program's own step comes before that closing.
    if (UserSpecialExitProc)
        UserSpecialExitProc();
    isamCloseRingTables();
}

// ---- EDBError --------------------------------------------------------------------------------

namespace {

// The full code of a shown code: a driver code shows only its low 12 bits.
int32_t vollerCode(int32_t cls, const QString &Err)
{
    // Reverses DumpCode: class 4 with "10" gives (4 + 2) * 4096 + 10 = 24586. A number from 4096
    // up is taken as already full, so "10070" stays as it is; text that is no number counts as 0.
    const int32_t n = Err.toInt();
    if (n >= 4096 || cls < 1 || cls > 5)
        return n;
    return (cls + 2) * 4096 + n;
}

} // namespace

// std::runtime_error takes its text at construction, so the whole message is composed in the
// initialiser. toStdString yields UTF-8, which message() relies on when it decodes what().
EDBError::EDBError(int32_t cls, const QString &Err, const QByteArray &name, uint16_t DOSError)
    : std::runtime_error((IsamFehlerMeldung(vollerCode(cls, Err), DOSError, name) +
                          QStringLiteral(" (Datenbankfehler ") + QString::number(cls) + "(" + Err +
                          ") " + QString::fromLatin1(name) + QLatin1Char(')'))
                             .toStdString()),
      ErrorClass(cls), DBName(name)
{
}

// A lock or sharing conflict can pass when the other program lets go, hence the two exceptions. A
// DOSError of 0 also gives true for the three codes.
bool IsamDateioperationOhneSperre(int32_t code, uint16_t DOSError)
{
    return (code == ErrFileAccess || code == ErrNetIoError || code == ErrRefreshOrMoveFailed) &&
           DOSError != WinLockViolation && DOSError != WinSharingViolation;
}

bool IsamDateiBeschaedigt(int32_t code)
{
    // IsamFehlerMeldung chooses its damage text from this list, so a code added here changes what
    // the user reads.
    switch (code) {
    case ErrShortRead:
    case ErrIndexUnusable:
    case ErrHeaderTooManyKeys:
    case ErrPageSizeMismatch:
    case ErrKeyLengthOutOfRange:
    case ErrTooManyPageItems:
    case ErrRecordNumberOutOfRange:
    case ErrFreeChainDamaged:
    case ErrJournalReplay:
    case ErrDataHeaderInconsistent:
    case ErrVarRecChainDamaged:
    case ErrSlotLengthMismatch:
    case ErrKeysMismatch:
        return true;
    default:
        return false;
    }
}

// The order of the tests decides the text. A full disk comes first, as it can arrive under a
// general code such as ErrFileAccess; damage comes before the plain access text for the same
// reason.
QString IsamFehlerMeldung(int32_t code, uint16_t DOSError, const QByteArray &name)
{
    const QString t = QString::fromLatin1(name).trimmed();
    const QString bleibt =
        QStringLiteral(" Der Vorgang wurde abgebrochen; was zuvor gespeichert war, bleibt "
                       "erhalten.");
    if (DOSError == WinDiskFull || code == ErrShortWrite)
        return QStringLiteral("Die Tabelle %1 konnte nicht geschrieben werden: der Datenträger "
                              "ist voll.")
                   .arg(t) +
               bleibt +
               QStringLiteral(" Bitte schaffen Sie Platz und wiederholen Sie den Vorgang.");
    // A failed file operation whose system error speaks of bad data or an early end counts as
    // damage; with other system errors ErrFileAccess falls through to the access text.
    const bool inhaltFalsch = IsamDateioperationOhneSperre(code, DOSError) &&
                              (DOSError == WinInvalidData || DOSError == WinHandleEof);
    if (IsamDateiBeschaedigt(code) || inhaltFalsch)
        return QStringLiteral("Die Datei der Tabelle %1 ist beschädigt: ein Satz oder ihr Index "
                              "lässt sich nicht lesen. Die Datei wurde nicht verändert; stellen "
                              "Sie sie aus einer Sicherung wieder her.")
            .arg(t);
    if (code == ErrFileAccess || code == ErrFileAccessAlias)
        return QStringLiteral("Auf die Datei der Tabelle %1 konnte nicht zugegriffen werden "
                              "(Schreibschutz, fehlende Rechte oder ein Lese- oder "
                              "Schreibfehler).")
                   .arg(t) +
               bleibt;
    // Both ends belong to the range.
    if (code >= ErrAddRecRolledBack && code <= 10009)
        return QStringLiteral("Eine Änderung an der Tabelle %1 konnte nicht geschrieben werden "
                              "und wurde zurückgenommen.")
                   .arg(t) +
               bleibt;
    if (code == ErrRecordTooLong)
        return QStringLiteral("Ein Satz ist für die Tabelle %1 zu lang.").arg(t) + bleibt;
    if (ErrorClassOf(code) == 2)
        return QStringLiteral("Die Tabelle %1 ist gesperrt oder nicht erreichbar.").arg(t) + bleibt;
    return QStringLiteral("Beim Zugriff auf die Tabelle %1 ist ein Fehler aufgetreten.").arg(t) +
           bleibt;
}

// ---- Texts -----------------------------------------------------------------------------------

QString IsamErrorText(int32_t code)
{
    const auto t = [](const char *de, const char *en) {
        return Sprachwahl(QString::fromUtf8(de), QString::fromUtf8(en));
    };
    // Slots that no case fills stay empty but are still joined, so the dialog text keeps its line
    // positions.
    QString lines[6];
    // ErrFileAccess shows words in place of its number; ErrFileAccessAlias shares the hints below
    // but keeps the number.
    lines[0] = code == ErrFileAccess ? t("Datenbankzugriff verweigert!", "No data access!")
                                     : t("Fehlercode: ", "errorcode: ") + QString::number(code);
    lines[1] = t("Das Programm wird abgebrochen. ", "The program will be cancled. ");
    switch (code) {
    case 91:
        lines[2] = t("Mögliche Fehlerursache: zu wenig Filehandle",
                     "Possible error cause: not enough filehandle");
        lines[3] = t("Mögliche Fehlerbehebung: Erhöhen Sie den Wert",
                     "Possible error correction:Increase FILES in ");
        lines[4] = t("in der Datei CONFIG.SYS auf 100.", "the file CONFIG.SYS to 100.");
        break;
    case ErrFileAccess:
    case ErrFileAccessAlias:
        lines[2] = t("Mögliche Ursachen: Programmpfad zu lang (>250) oder Vista-Zugriffsschutz "
                     "oder Schreibschutz auf Datei oder anderes VEM-Programm aktiv.",
                     "Possible error cause: KORVEL always activ.");
        lines[3] = t(" ", "");
        lines[4] = t("Mögliche Behebung: Programm in Ordner \"Programme\" installieren oder bei "
                     "Vista Programm als Administrator starten (siehe Schalter unten) oder "
                     "Schreibschutz auf Dateien des Programms entfernen oder anderes "
                     "VEM-Programm beenden!",
                     "");
        break;
    case ErrShortWrite:
        lines[2] = t("Mögliche Fehlerursache: Zu wenig Plattenspeicher.",
                     "Possible error cause: Not enough disk space.");
        lines[3] = t("Mögliche Fehlerbehebung: Erh”hen Sie den freien",
                     "Possible error correction: Increase free space");
        lines[4] = t("Festplattenspeicher.", "on hard disk.");
        break;
    case ErrShortRead:
        lines[2] = t("Mögliche Fehlerursache: Indexdatei defekt.",
                     "Possible error cause: incorrect index file.");
        lines[3] = t("Mögliche Fehlerbehebung: Tritt dieser Fehler nach",
                     "Possible error correction: Restart the program.");
        lines[4] = t("Neustart wieder auf: Löschen Sie alle Dateien mit der Endung .IX im "
                     "Programmordner.",
                     "If error continues: Inform the hotline.");
        lines[5] = QStringLiteral(" Beim Neustart des Programms bauen diese sich wieder auf. Es "
                                  "gehen keine Daten verloren.") +
                   QChar(13) +
                   QStringLiteral("Tritt der Fehler dann immer noch auf, nehmen Sie bitte mit "
                                  "der Hotline Kontakt auf.");
        break;
    case ErrSaveFilePresent:
        lines[2] = t("Mögliche Fehlerursache: Reorg. fehlgeschlagen.",
                     "Possible error cause: Reorganisation failure.");
        lines[3] = t("Mögliche Fehlerbehebung: Tritt gleicher Fehler",
                     "Possible error correction: Restart the program.");
        lines[4] = t("nach Neustart wieder auf: Benennen Sie .SAV-",
                     "If error continues: Rename .SAV-files");
        lines[5] = t("Dateien in .DAT-Dateien um.", "to .DAT-files.");
        break;
    default:
        break;
    }
    QString text = lines[0];
    for (int i = 1; i < 6; ++i)
        text += QChar(13) + lines[i];
    return text;
}

void ShowIsamError(int32_t code)
{
    qdbase::zeigeMeldung(qdbase::MeldungArt::Fehler, IsamErrorText(code));
}

// ---- Program end -----------------------------------------------------------------------------

void IFDEngineExitProc()
{
    if (exitProcDone)
        return;
    // Must precede the dump, whose exit steps might lead back here.
    exitProcDone = true;
    // The dump reads file names through the driver pointers, so it has to run before the tables
    // are closed.
    if (DebugStack *s = activeDebugStack())
        s->ErrorDump(IFDDumpToScreen, IFDDumpToFile);
    isamCloseRegisteredTables();
}

void isamResetExitProc()
{
    exitProcDone = false;
}

// Hands back the former routine so that the caller can put it in again later.
IsamStopProc setIsamStopProc(IsamStopProc proc)
{
    IsamStopProc previous = std::move(stopProc());
    stopProc() = std::move(proc);
    return previous;
}

// With a routine installed this returns, so callers must be able to go on afterwards; otherwise
// the exit step runs and the process ends with code 1.
void isamStopProgram()
{
    if (stopProc()) {
        stopProc()();
        return;
    }
    IFDEngineExitProc();
    std::exit(1);
}

// An empty routine brings back standard output.
IsamDumpOutput setIsamDumpOutput(IsamDumpOutput output)
{
    IsamDumpOutput previous = std::move(dumpOutput());
    dumpOutput() = std::move(output);
    return previous;
}

} // namespace qdisam
