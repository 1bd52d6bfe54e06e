// The error stack, error classes, shown codes, fatal texts, the error file and the stop.
#include "drivertest.h"

#include "base/ssMeldung.h"
#include "isam/IsamFile.h"
#include "isam/IsamStatus.h"

#include <QProcess>
#include <QRegularExpression>

namespace isamerror_test {

using namespace qdisam;
using namespace isamtest;

namespace {

using ErrorTest = DriverTest;

TEST_F(ErrorTest, ClassAndShownCodeOfTheListedCodes)
{
    const struct
    {
        // shown is the number a user sees. Engine codes such as 10070 keep theirs, while driver
        // codes are cut to their low 12 bits: 12289 shows as 1. From 32768 on the class is 99, yet
        // the cut still applies: 40000 - 9 * 4096 = 3136.
        int32_t code, cls, shown;
    } cases[] = {
        {0, 0, 0},
        {ErrPathNotFound, 2, ErrPathNotFound},
        {ErrFileNotFound, 1, ErrFileNotFound},
        {ErrIndexUnusable, 4, ErrIndexUnusable},
        {ErrShortRead, 4, ErrShortRead},
        {ErrShortWrite, 4, ErrShortWrite},
        {ErrDriveNotReady, 2, ErrDriveNotReady},
        {ErrPageSizeMismatch, 4, ErrPageSizeMismatch},
        {ErrFileAccess, 4, ErrFileAccess},
        {ErrRecordLockedElsewhere, 1, ErrRecordLockedElsewhere},
        {ErrNoKeyAtOrAfter, 1, ErrNoKeyAtOrAfter},
        {ErrDeleteKeyNotFound, 1, ErrDeleteKeyNotFound},
        {ErrDuplicateKey, 1, ErrDuplicateKey},
        {ErrTableLockTimeout, 2, ErrTableLockTimeout},
        {ErrReadLockFailed, 2, ErrReadLockFailed},
        {ErrRecordLockTimeout, 2, ErrRecordLockTimeout},
        {ErrNoMemoryForRecordLocks, 4, ErrNoMemoryForRecordLocks},
        {ErrVarRecChainDamaged, 4, ErrVarRecChainDamaged},
        {ErrSaveFilePresent, 4, ErrSaveFilePresent},
        {ErrAddKeyRolledBack, 3, ErrAddKeyRolledBack},
        {ErrNoWayToMoveDataFile, 1, ErrNoWayToMoveDataFile},
        {ErrLogWriteBase + 5, 4, 9505},
        {ErrRecordDeleted, 1, 1},
        {ErrNoKeyWithPrefix, 1, 4},
        {ErrRecordChangedElsewhere, 1, 21},
        {ErrFilesMissing, 1, 35},
        {ErrCreateDeclined, 1, 40},
        {ErrDependentsExist, 1, 65},
        {ErrNoDriverOfName, 1, 76},
        {ErrMasterMissing, 1, 84},
        {ErrMasterLocked, 1, 85},
        {ErrReadOnlyIndexDefect, 2, 94},
        {ErrRecordLockFailed, 4, 2},
        {ErrSlotLengthMismatch, 4, 15},
        {ErrInvalidDriver, 4, 31},
        {ErrKeysMismatch, 4, 77},
        {ErrEngineNotStarted, 5, 3},
        {ErrDriversRegistered, 5, 52},
        {ErrWrongEngineVersion, 5, 53},
        {ErrStackCorrupt, 5, 58},
        {ErrVarRecWithoutLength, 5, 71},
        {ErrTraceReentered, 5, 88},
        {ErrCallRunning, 1, 98},
        {32767, 5, 4095},
        {32768, 99, 0},
        {40000, 99, 3136},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ErrorClassOf(c.code), c.cls) << c.code;
        EXPECT_EQ(DumpCode(c.code), c.shown) << c.code;
    }

    // Every driver code in use: its class lies in its number, the shown code is its low bits.
    const int32_t inUse[] = {ErrRecordDeleted,
                             ErrNoKeyWithPrefix,
                             ErrRecordChangedElsewhere,
                             ErrFilesMissing,
                             ErrCreateDeclined,
                             ErrNoRelationDescr,
                             ErrPositionLost,
                             ErrDependentsExist,
                             ErrNoSequentialRecord,
                             ErrNoDriverOfName,
                             ErrMasterMissing,
                             ErrMasterLocked,
                             ErrReadOnlyIndexDefect,
                             ErrRecordLockFailed,
                             ErrMismatchCloseFailed,
                             ErrSlotLengthMismatch,
                             ErrAutoNumberFailed,
                             ErrFileLayerLockMode,
                             ErrFileLayerStart,
                             ErrNoMemoryForRing,
                             ErrRingFull,
                             ErrInvalidDriver,
                             ErrNoMemoryForKeys,
                             ErrNoMemoryForBuffers,
                             ErrNoMemoryForVarRec,
                             ErrNoMemoryForRelation,
                             ErrUndoKeyFailed,
                             ErrKeysMismatch,
                             ErrNoMemoryForKeyName,
                             ErrEngineNotStarted,
                             ErrEmptyFileName,
                             ErrNoKeyDescr,
                             ErrNoWorkBuffer,
                             ErrNoTempBuffer,
                             ErrNoSaveBuffer,
                             ErrSlotTooShort,
                             ErrDriverTooManyKeys,
                             ErrDriverKeyTooLong,
                             ErrAddImageNotLive,
                             ErrUndoKeysRanOut,
                             ErrChangeNoCurrent,
                             ErrChangeImageNotLive,
                             ErrDeleteNoCurrent,
                             ErrNoRelationAutoKey,
                             ErrRelatedNoRelationAutoKey,
                             ErrRingTooSmall,
                             ErrKeyNrTooHigh,
                             ErrKeyNotInitialized,
                             ErrFieldOutsideBuffer,
                             ErrActiveKeyTooHigh,
                             ErrNoCurrentRecord,
                             ErrWriteLenTooLong,
                             ErrKeyLengthZero,
                             ErrBufferSizeMismatch,
                             ErrRelationExists,
                             ErrDoubleAutoLink,
                             ErrAutoKeyUndefined,
                             ErrDriverIsRelated,
                             ErrDriversRegistered,
                             ErrWrongEngineVersion,
                             ErrAutoFieldNotAtKeyEnd,
                             ErrNoKeyProc,
                             ErrDriverNameTaken,
                             ErrLinkFieldNotAtKeyStart,
                             ErrStackCorrupt,
                             ErrDepTestNoDerivedKey,
                             ErrDepTestNoSecDerivedKey,
                             ErrSelfRelation,
                             ErrSavingDriverInvalid,
                             ErrReadLenTooShort,
                             ErrWriteLenTooShort,
                             ErrSequNoCurrent,
                             ErrVarRecWithoutLength,
                             ErrEngineStarted,
                             ErrNotAutoKey,
                             ErrInitValueNotPositive,
                             ErrIncValueNotPositive,
                             ErrNoDerivedKeyNr,
                             ErrDependentNoDerivedKeyNr,
                             ErrDeleteImageChanged,
                             ErrMasterKeyNotNumber,
                             ErrVarRecBufferTooSmall,
                             ErrMasterKeyAllowsDups,
                             ErrMasterKeyUndefined,
                             ErrTraceReentered,
                             ErrEmptyDriverName,
                             ErrNoSecondaryLink,
                             ErrReadOnlySwitchLocked,
                             ErrRebuildReadOnly,
                             ErrLinkFieldTaken,
                             ErrDerivedKeyTaken,
                             ErrCallRunning};
    for (int32_t code : inUse) {
        // The bands are 4096 wide, so the class is code / 4096 - 2: 12289 gives 3 - 2 = 1 and
        // 28730 gives 7 - 2 = 5. ErrCallRunning is asked for first because its class is 1 whatever
        // band its number falls in. A code added to the list must lie in the band of its class.
        const int32_t expected = code == ErrCallRunning ? 1
                                 : code < 16384         ? 1
                                 : code < 20480         ? 2
                                 : code < 24576         ? 3
                                 : code < 28672         ? 4
                                                        : 5;
        EXPECT_EQ(ErrorClassOf(code), expected) << code;
        // Integer division makes this the remainder, so 28730 - 7 * 4096 = 58. Codes of different
        // classes can show the same number, as 12290 and ErrRecordLockFailed both show 2, which is
        // why the class is needed beside it.
        EXPECT_EQ(DumpCode(code), code - (code / 4096) * 4096) << code;
    }

    // The class of the status.
    isamFail(ErrRecordLockTimeout);
    EXPECT_EQ(StatusClass(), 2);
    IsamClearStatus();
    EXPECT_EQ(StatusClass(), 0);
}

TEST_F(ErrorTest, PushRecordsTheClassAndTheCallState)
{
    const struct
    {
        // given is the class the caller hands over; -1 asks PushError to work it out from the
        // code. The last row shows that a given class wins: ErrFileAccess is class 4 by itself but
        // is recorded as 2.
        int32_t code, given, recorded;
    } pushes[] = {{ErrRecordDeleted, -1, 1},    {ErrCallRunning, -1, 1},
                  {ErrNoKeyAtOrAfter, -1, 1},   {ErrRecordLockTimeout, -1, 2},
                  {ErrAddKeyRolledBack, -1, 3}, {ErrShortRead, -1, 4},
                  {ErrEngineNotStarted, -1, 5}, {ErrFileAccess, 2, 2}};
    for (const auto &p : pushes) {
        stack.InitErrorEnv();
        stack.PushError(nullptr, p.given, p.code, 0, 0, 1);
        ErrorEntry e;
        stack.GetErrorEntry(1, e);
        EXPECT_EQ(e.ErrorClass, p.recorded) << p.code;
        EXPECT_EQ(IFDErrorClass, p.recorded) << p.code;
    }

    stack.InitErrorEnv();
    stack.SetActiveFunction(77);
    // InitSubFunction returns the number it replaces and ExitSubFunction puts it back, so nested
    // calls restore each other's state in reverse order. No sub function was active here, hence 0
    // now and 0 again after the exit.
    const uint16_t previous = InitSubFunction(197);
    EXPECT_EQ(previous, 0);
    // The system error is captured before the engine error is raised, and PushError copies both
    // into its entry. DosRead appears there as 0x3F00, the DOS read function 3Fh in the high byte.
    isamCaptureDos(DosRead, 33);
    isamFail(ErrFileAccess);
    DriverVar &v = make("LOG", "log");
    stack.PushError(v.ptr(), -1, IsamErrorNr, 3, 42, 7);
    ExitSubFunction(previous);
    ErrorEntry e;
    // The entry is read after ExitSubFunction, yet still holds 197: PushError takes a snapshot of
    // the call state instead of referring to it.
    stack.GetErrorEntry(1, e);
    EXPECT_EQ(e.Error, ErrFileAccess);
    EXPECT_EQ(e.UsedKeyNr, 3);
    EXPECT_EQ(e.UsedRefNr, 42);
    EXPECT_EQ(e.MainProc, 77);
    EXPECT_EQ(e.SubProc, 197);
    EXPECT_EQ(e.SubNr, 7);
    EXPECT_EQ(e.DOSFunc, 0x3F00);
    EXPECT_EQ(e.DOSError, 33);
    EXPECT_EQ(e.ErrorDriverPtr, v.ptr());
    EXPECT_EQ(stack.GetActiveSubFunction(), 0);
    EXPECT_EQ(stack.GetDriverName(v.ptr()), "LOG");

    // A new call starts clean.
    stack.InitErrorEnv();
    EXPECT_EQ(stack.NrOfErrorsPending(), 0);
    EXPECT_EQ(IFDErrorClass, 0);
    // InitErrorEnv also clears the engine status that isamFail raised above. Asking for entry 1 of
    // the empty stack overwrites e, which still held the old entry, with an Error of 0.
    EXPECT_TRUE(IsamSuccess);
    stack.GetErrorEntry(1, e);
    EXPECT_EQ(e.Error, 0);
}

TEST_F(ErrorTest, FullStackKeepsTheFirstThreeAndTheLatest)
{
    stack.InitErrorEnv();
    for (int i = 1; i <= 6; ++i)
        stack.PushError(nullptr, -1, 12288 + i, 0, 0, i);
    // The stack has four places. Pushes five and six land in the last one again, so 12292 and then
    // 12293 are overwritten and 12294 remains; the first errors, which are nearest to the cause,
    // survive.
    EXPECT_EQ(stack.NrOfErrorsPending(), 4);
    const int32_t expected[] = {12289, 12290, 12291, 12294};
    for (int i = 1; i <= 4; ++i) {
        ErrorEntry e;
        stack.GetErrorEntry(i, e);
        EXPECT_EQ(e.Error, expected[i - 1]) << i;
    }
    ErrorEntry outside;
    stack.GetErrorEntry(5, outside);
    EXPECT_EQ(outside.Error, 0);
    EXPECT_EQ(stack.GetFirstError(), ErrRecordDeleted);

    // The first entry of the highest class.
    stack.InitErrorEnv();
    EXPECT_EQ(stack.GetMaxErrorIndex(), 0);
    EXPECT_EQ(stack.GetMaxError(), 0);
    // With classes 4, 5 and 5, entry 2 is the first of the highest class, and the equal entry 3
    // does not displace it. An empty stack answers with index 0 and error 0.
    stack.PushError(nullptr, 4, ErrShortRead, 0, 0, 1);
    stack.PushError(nullptr, 5, ErrEngineNotStarted, 0, 0, 2);
    stack.PushError(nullptr, 5, ErrEmptyFileName, 0, 0, 3);
    EXPECT_EQ(stack.GetMaxErrorIndex(), 2);
    EXPECT_EQ(stack.GetMaxError(), ErrEngineNotStarted);
    EXPECT_EQ(IFDErrorClass, 5);

    // A corrupted stack pointer resets the stack and records 28730.
    stack.ErrorStackPointer = 9;
    // Pointer 9 lies outside the four places, so storing through it would hit other memory. The
    // ErrShortRead being pushed is dropped along with the earlier entries, which leaves one
    // pending error of class 5.
    stack.PushError(nullptr, -1, ErrShortRead, 0, 0, 1);
    EXPECT_EQ(stack.NrOfErrorsPending(), 1);
    EXPECT_EQ(stack.GetFirstError(), ErrStackCorrupt);
    EXPECT_EQ(IFDErrorClass, 5);
}

TEST_F(ErrorTest, InitialDriverTraceAndUtilities)
{
    DriverVar &a = make("A", "a");
    DriverVar &b = make("B", "b");
    // The first driver set stays until ResetInitialDriver and the later call with b is ignored, so
    // nested calls cannot replace the driver the outermost one began with.
    stack.SetInitialDriver(a.ptr());
    stack.SetInitialDriver(b.ptr());
    EXPECT_EQ(stack.InitialDriver, a.ptr());
    EXPECT_EQ(stack.GetInitialDriverName(), "A");
    stack.ResetInitialDriver();
    EXPECT_EQ(stack.GetInitialDriverName(), "");

    // A trace procedure that calls the trace again.
    int calls = 0;
    // The tracer calls CallTrace from within itself, which would recurse without end. The inner
    // call is refused: calls stays at 1, tracing is switched off and ErrTraceReentered goes on the
    // stack.
    stack.Tracer = [&calls](DebugStack &s, FunctionType, IFDriverPtr p) {
        ++calls;
        s.CallTrace(InitSubF, p);
    };
    stack.InitErrorEnv();
    IFDTraceOn = true;
    stack.CallTrace(InitF, a.ptr());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(IFDTraceOn);
    EXPECT_EQ(stack.GetFirstError(), ErrTraceReentered);

    // Utility frames chain through the stack; the pushes take the innermost frame's number.
    UtErList outer, inner;
    // The caller owns the UtErList frames and the stack links them, so each must live until its
    // ExitUtility. 12 and 7 are the utility numbers; the frame opened last is closed first, after
    // which ErListPtr points at outer again.
    stack.InitUtility(a.ptr(), outer, 12, 1);
    stack.InitUtility(b.ptr(), inner, 7, 2);
    EXPECT_TRUE(DebugStack::UtilityIsActive());
    stack.PushUtilityError(b.ptr(), -1, ErrRecordDeleted, 0, 0, 1);
    ErrorEntry e;
    stack.GetErrorEntry(1, e);
    EXPECT_EQ(e.UTNumber, 7);
    stack.ExitUtility();
    EXPECT_EQ(stack.ErListPtr, &outer);
    stack.ExitUtility();
    EXPECT_FALSE(DebugStack::UtilityIsActive());
}

TEST_F(ErrorTest, ExceptionText)
{
    // EDBError gets the code as text already cut by DumpCode, so the message shows 31 for
    // ErrInvalidDriver but the full 10070 for ErrShortRead. Only the ending is checked here; the
    // next test covers the sentence before it.
    const EDBError e(4, QString::number(DumpCode(ErrShortRead)), "LOG");
    EXPECT_TRUE(e.message().endsWith(" (Datenbankfehler 4(10070) LOG)")) << e.what();
    EXPECT_EQ(e.ErrorClass, 4);
    EXPECT_EQ(e.DBName, "LOG");
    EXPECT_TRUE(EDBError(4, QString::number(DumpCode(ErrInvalidDriver)), "QSO")
                    .message()
                    .endsWith(" (Datenbankfehler 4(31) QSO)"));
}

// The message says in German what failed and what was kept; the system error of a full disk
// names the disk whatever engine code followed it.
TEST_F(ErrorTest, ExceptionSaysWhatFailedAndWhatWasKept)
{
    struct
    {
        // The first and the last row share class and code and differ in dos alone: with
        // WinDiskFull the text names the full disk, with 0 it falls back to the general sentence.
        // ErrShortWrite counts as a full disk even without a system error.
        int32_t cls, code;
        uint16_t dos;
        const char *beginn;
    } faelle[] = {
        {5, ErrAddImageNotLive, WinDiskFull,
         "Die Tabelle QDLABELS konnte nicht geschrieben werden: der Datenträger ist voll."},
        {4, ErrShortWrite, 0,
         "Die Tabelle QDLABELS konnte nicht geschrieben werden: der Datenträger ist voll."},
        {4, ErrShortRead, 0, "Die Datei der Tabelle QDLABELS ist beschädigt"},
        {4, ErrVarRecChainDamaged, 0, "Die Datei der Tabelle QDLABELS ist beschädigt"},
        {4, ErrSlotLengthMismatch, 0, "Die Datei der Tabelle QDLABELS ist beschädigt"},
        {3, ErrAddRecRolledBack, 0,
         "Eine Änderung an der Tabelle QDLABELS konnte nicht geschrieben werden und wurde "
         "zurückgenommen."},
        {4, ErrFileAccess, 0, "Auf die Datei der Tabelle QDLABELS konnte nicht zugegriffen werden"},
        {5, ErrAddImageNotLive, 0,
         "Beim Zugriff auf die Tabelle QDLABELS ist ein Fehler aufgetreten."},
    };
    for (const auto &f : faelle) {
        const EDBError e(f.cls, QString::number(DumpCode(f.code)), "QDLABELS", f.dos);
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(f.beginn))) << e.what();
        EXPECT_FALSE(e.message().contains("gelockt")) << e.what();
        EXPECT_TRUE(e.message().endsWith(
            QStringLiteral("(Datenbankfehler %1(%2) QDLABELS)").arg(f.cls).arg(DumpCode(f.code))))
            << e.what();
        // For a damaged file the message promises that it was not changed; for the rest it says
        // that what was saved before is kept. IsamDateiBeschaedigt makes the split from the code
        // alone.
        if (IsamDateiBeschaedigt(f.code))
            EXPECT_TRUE(e.message().contains("nicht verändert")) << e.what();
        else
            EXPECT_TRUE(e.message().contains("was zuvor gespeichert war, bleibt erhalten"))
                << e.what();
    }
}

TEST_F(ErrorTest, FatalTexts)
{
    const QString cr(QChar(13));
    // This ending is German in both languages: the English text for 10070 below is expected to
    // carry it too.
    const QString tail10070 = QStringLiteral(" Beim Neustart des Programms bauen diese sich wieder "
                                             "auf. Es gehen keine Daten verloren.") +
                              cr +
                              "Tritt der Fehler dann immer noch auf, nehmen Sie bitte mit der "
                              "Hotline Kontakt auf.";
    EXPECT_EQ(IsamErrorText(ErrShortRead),
              "Fehlercode: 10070" + cr + "Das Programm wird abgebrochen. " + cr +
                  QStringLiteral("Mögliche Fehlerursache: Indexdatei defekt.") + cr +
                  QStringLiteral("Mögliche Fehlerbehebung: Tritt dieser Fehler nach") + cr +
                  QStringLiteral("Neustart wieder auf: Löschen Sie alle Dateien mit der Endung "
                                 ".IX im Programmordner.") +
                  cr + tail10070);
    EXPECT_TRUE(IsamErrorText(ErrFileAccess)
                    .startsWith("Datenbankzugriff verweigert!" + cr +
                                "Das Programm wird abgebrochen. " + cr +
                                QStringLiteral("Mögliche Ursachen: ")));
    EXPECT_EQ(IsamErrorText(ErrFileAccess).split(cr).at(3), " ");
    // A code without a cause or remedy of its own keeps the empty lines, so the trailing breaks
    // are part of the exact text.
    EXPECT_EQ(IsamErrorText(ErrIndexUnusable),
              "Fehlercode: 10010" + cr + "Das Programm wird abgebrochen. " + cr + cr + cr + cr);
    EXPECT_EQ(IsamErrorText(ErrShortWrite).split(cr).at(3),
              QStringLiteral("Mögliche Fehlerbehebung: Erh”hen Sie den freien"));

    SprachFlag = 0;
    EXPECT_EQ(IsamErrorText(ErrShortRead),
              "errorcode: 10070" + cr + "The program will be cancled. " + cr +
                  "Possible error cause: incorrect index file." + cr +
                  "Possible error correction: Restart the program." + cr +
                  "If error continues: Inform the hotline." + cr + tail10070);
    EXPECT_EQ(IsamErrorText(ErrFileAccess),
              "No data access!" + cr + "The program will be cancled. " + cr +
                  "Possible error cause: KORVEL always activ." + cr + cr + cr);
    EXPECT_EQ(IsamErrorText(91), "errorcode: 91" + cr + "The program will be cancled. " + cr +
                                     "Possible error cause: not enough filehandle" + cr +
                                     "Possible error correction:Increase FILES in " + cr +
                                     "the file CONFIG.SYS to 100." + cr);
    EXPECT_EQ(IsamErrorText(ErrSaveFilePresent),
              "errorcode: 10465" + cr + "The program will be cancled. " + cr +
                  "Possible error cause: Reorganisation failure." + cr +
                  "Possible error correction: Restart the program." + cr +
                  "If error continues: Rename .SAV-files" + cr + "to .DAT-files.");
}

// Captures the messages shown while it lives.
class Shown
{
public:
    Shown()
    {
        previous_ = qdbase::setzeMeldungAnzeige([this](qdbase::MeldungArt, const QString &t) {
            texts.push_back(t);
            return false;
        });
    }
    // Puts back the handler that was there before, so that no message can reach a destroyed object
    // and nested captures unwind in order.
    ~Shown() { qdbase::setzeMeldungAnzeige(previous_); }
    QStringList texts;

private:
    qdbase::MeldungAnzeige previous_;
};

TEST_F(ErrorTest, ProgramDumpShowsTheWorstEntryWritesTheFileAndDeletesTheIndex)
{
    // A fixed clock makes the file comparable byte for byte. The 30 seconds are left out of the
    // stamp, which reads 03/12/2026 09:05 with the day before the month.
    oDates().setClock([] { return QDateTime(QDate(2026, 12, 3), QTime(9, 5, 30)); });
    DriverVar &log = make("LOG", "log");
    ASSERT_EQ(log->biCreateFileBlock(), 0);
    ASSERT_TRUE(log->OpenIFD(false));
    ASSERT_TRUE(QFile::exists(path("log.IX")));
    int exitProcCalls = 0;
    stack.SetUserSpecialExitProc([&exitProcCalls] { ++exitProcCalls; });

    stack.InitErrorEnv();
    // Class 4 is pushed first and class 1 second, so the message must come from the worst entry
    // and not from the latest. The file lists both in push order by their shown codes, and only
    // the entry with a driver gets a Fileblock line.
    stack.PushError(log.ptr(), -1, ErrShortRead, 1, 5, 2);
    stack.PushError(nullptr, -1, ErrRecordDeleted, 0, 0, 3);
    Shown shown;
    // The first argument asks for the message and the second for the file; tests below switch them
    // one at a time.
    stack.ErrorDump(true, true);

    const QByteArray expected = "\r\n*->  03/12/2026  09:05\r\n     Fileblock  " +
                                QFile::encodeName(path("log")) +
                                "\r\n     - Err: 10070\r\n     - Err: 1\r\n";
    EXPECT_EQ(readAll(path("IFD.ERR")), expected);
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_EQ(shown.texts[0], IsamErrorText(ErrShortRead));
    // The index is rebuilt at the next start, as the message itself tells the user, so it can be
    // deleted while the data file has to stay.
    EXPECT_FALSE(QFile::exists(path("log.IX")));
    EXPECT_TRUE(QFile::exists(path("log.DAT")));
    EXPECT_EQ(exitProcCalls, 1);
    EXPECT_EQ(log->FileBlockPtr, nullptr); // every table of the ring closed

    // A second dump appends.
    stack.ErrorDump(true, true);
    // The error stack keeps its entries after a dump, so a second one writes the same block again.
    // It also has to cope with a table that is already closed and an index that is gone.
    EXPECT_EQ(readAll(path("IFD.ERR")), expected + expected);
}

TEST_F(ErrorTest, ProgramDumpOfNonFatalClassesDoesNothing)
{
    int exitProcCalls = 0;
    stack.SetUserSpecialExitProc([&exitProcCalls] { ++exitProcCalls; });
    stack.InitErrorEnv();
    // A table lock timeout is class 2, so even with both outputs asked for the dump shows nothing,
    // writes nothing and skips the exit procedure.
    stack.PushError(nullptr, -1, ErrTableLockTimeout, 0, 0, 1);
    Shown shown;
    stack.ErrorDump(true, true);
    EXPECT_TRUE(shown.texts.isEmpty());
    EXPECT_FALSE(QFile::exists(path("IFD.ERR")));
    EXPECT_EQ(exitProcCalls, 0);

    // 10140 shows its own first line; without a valid driver nothing is deleted.
    stack.InitErrorEnv();
    stack.PushError(nullptr, -1, ErrFileAccess, 0, 0, 1);
    stack.ErrorDump(true, false);
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].startsWith("Datenbankzugriff verweigert!"));
    EXPECT_FALSE(QFile::exists(path("IFD.ERR")));
}

TEST_F(ErrorTest, BaseDumpLines)
{
    oDates().setClock([] { return QDateTime(QDate(2026, 3, 4), QTime(7, 8)); });
    DebugStack base;
    base.SetErrorFileName(QFile::encodeName(path("base.dmp")));
    // IFDDebugStack takes the address of a pointer, so baseVar is needed besides base. A plain
    // DebugStack prints more detail than the stack used in the other tests.
    DebugStack *baseVar = &base;
    IFDDebugStack = &baseVar;
    DriverVar &a = make("A", "a");
    DriverVar &b = make("B", "b");
    base.InitErrorEnv();
    base.SetInitialDriver(a.ptr());
    // These values reappear in the lines below: 4096 + 38 prints as 0/38, 0x5C01 is split into $5C
    // and $01, and ErrRecordLockFailed prints as code 2 of class 4.
    base.SetActiveFunction(4096 + 38);
    base.SetSubFunction(191);
    IsamDosFunction = int16_t(0x5C01);
    IsamDosError = 33;
    base.PushError(b.ptr(), -1, ErrRecordLockFailed, 2, 17, 3);
    QList<QByteArray> screen;
    const IsamDumpOutput previous =
        setIsamDumpOutput([&screen](const QByteArray &l) { screen << l; });
    base.ErrorDump(true, true);
    setIsamDumpOutput(previous);

    const QList<QByteArray> lines = {
        "     InitialFileblock  " + QFile::encodeName(path("a")),
        "     Fileblock  " + QFile::encodeName(path("b")),
        "     - Err: 2 (4)  MP: 0/38  [SP: 191  SN: 3]  KN: 2  RN: 17",
        "     - DF: $5C  DS: $01  DE: 33",
        "     - AA: $",
    };
    // The screen gets an empty line where the file gets an empty line and the time stamp. This
    // stamp pads with blanks instead of zeros: 4 March 2026, 7:08 becomes year 2026, then " 3", "
    // 4", " 7" and " 8".
    EXPECT_EQ(screen, QList<QByteArray>{""} + lines);
    QByteArray file = "\r\n*->  2026: 3: 4   7: 8\r\n";
    for (const QByteArray &l : lines)
        file += l + "\r\n";
    EXPECT_EQ(readAll(path("base.dmp")), file);

    // A missing key to delete is noted even when nothing is fatal.
    QFile::remove(path("base.dmp"));
    base.InitErrorEnv();
    base.PosErrorDelKey = true;
    base.ErrorDump(false, true);
    EXPECT_EQ(readAll(path("base.dmp")), "\r\n*->  2026: 3: 4   7: 8\r\nPosErrorDeleteKey\r\n");
}

TEST_F(ErrorTest, FatalUtilityEndStopsTheProgramThroughTheStopRoutine)
{
    oDates().setClock([] { return QDateTime(QDate(2026, 12, 3), QTime(9, 5)); });
    int stops = 0;
    // This stop routine counts and returns instead of ending the process. It runs
    // IFDEngineExitProc itself, which is where the dump is made, so the test can go on after the
    // fatal end.
    const IsamStopProc previous = setIsamStopProc([&stops] {
        ++stops;
        IFDEngineExitProc();
    });
    // The exit step runs once until it is reset, so an earlier run could have used it up. The same
    // call at the end leaves it ready for the next test.
    isamResetExitProc();
    Shown shown;
    UtErList frame;
    stack.InitUtility(nullptr, frame, 3, 1);
    stack.PushUtilityError(nullptr, -1, ErrShortWrite, 0, 0, 1);
    stack.ExitUtility();
    EXPECT_EQ(stops, 1);
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_EQ(shown.texts[0], IsamErrorText(ErrShortWrite));
    EXPECT_EQ(readAll(path("IFD.ERR")), "\r\n*->  03/12/2026  09:05\r\n     - Err: 10075\r\n");
    // The exit step runs once.
    IFDEngineExitProc();
    EXPECT_EQ(shown.texts.size(), 1);

    // Classes up to 2 do not stop.
    stack.InitUtility(nullptr, frame, 3, 1);
    stack.PushUtilityError(nullptr, -1, ErrTableLockTimeout, 0, 0, 1);
    stack.ExitUtility();
    EXPECT_EQ(stops, 1);
    setIsamStopProc(previous);
    isamResetExitProc();
}

TEST_F(ErrorTest, UnitLevelStopEndsTheProcessAfterTheDump)
{
    // A real stop would end the test program, so a second process runs it. The command names the
    // error file; closing the write channel then gives end of input, so the process cannot wait
    // for more commands.
    QProcess station;
    station.setProgram(QStringLiteral(QD_ISAM_STATION));
    station.start();
    ASSERT_TRUE(station.waitForStarted(10000));
    station.write("fatal " + QFile::encodeName(path("IFD.ERR")) + "\n");
    station.closeWriteChannel();
    ASSERT_TRUE(station.waitForFinished(30000));
    // NormalExit with code 1 means that the process stopped in an orderly way and did not crash;
    // the missing ok shows that the command did not come back to answer.
    EXPECT_EQ(station.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(station.exitCode(), 1);
    EXPECT_FALSE(station.readAllStandardOutput().contains("ok"));
    const QString dump = QString::fromLatin1(readAll(path("IFD.ERR")));
    // The other process uses the real clock, so only the shape of the stamp is matched. The error
    // line must be exact and the last one in the file.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\r\\n\\*->  \\d\\d/\\d\\d/\\d{4}  \\d\\d:\\d\\d\\r\\n"
                                          "     - Err: 10075\\r\\n$"))
            .match(dump)
            .hasMatch())
        << dump.toStdString();
}

} // namespace

} // namespace isamerror_test
