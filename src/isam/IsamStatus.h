#pragma once
// Status numbers of the ISAM engine: the codes of the file and B-tree layer below 12288 and
// the driver codes from 12288 on (their class is built into the number).

namespace qdisam {

// ---- File layer: operating-system failures ---------------------------------------------------

inline constexpr int ErrPathNotFound = 9900;
inline constexpr int ErrTooManyOpenFiles = 9901;
inline constexpr int ErrFileNotFound = 9903;
inline constexpr int ErrInvalidHandle = 9904;
inline constexpr int ErrInvalidAccess = 9908;
inline constexpr int ErrShortRead = 10070;  // fewer bytes read than asked, or past the end
inline constexpr int ErrShortWrite = 10075; // fewer bytes written than asked; a copy failed
inline constexpr int ErrDriveNotReady = 10110;
inline constexpr int ErrFileAccess = 10140;      // any other failing file operation
inline constexpr int ErrFileAccessAlias = 10141; // not raised; shares the text of ErrFileAccess
inline constexpr int ErrFlushReopenRefused = 10150;

// ---- File layer: start, tables, records --------------------------------------------------------

inline constexpr int ErrTooFewPageBuffers = 10000; // fewer than 8 buffers could be allocated
inline constexpr int ErrIndexUnusable = 10010;  // index missing or unopenable, or data file in use
inline constexpr int ErrRecordTooShort = 10020; // create: record length 20 or less
inline constexpr int ErrNoChainBuffer = 10040;
inline constexpr int ErrTooManyKeys = 10050;       // create: more than 110 keys
inline constexpr int ErrBadKeyLength = 10055;      // create: a key length outside 1..50
inline constexpr int ErrHeaderTooManyKeys = 10060; // open: the data header names over 110 keys
inline constexpr int ErrReadOnlyBlock = 10065;     // a change on a read-only block
inline constexpr int ErrBlockNotOpen = 10080;      // close of a block that is not open
inline constexpr int ErrPageSizeMismatch = 10120;  // a key's page size gives no whole key length
inline constexpr int ErrKeyLengthOutOfRange = 10121;
inline constexpr int ErrTooManyPageItems = 10122;
inline constexpr int ErrKeyTooLong = 10125;
inline constexpr int ErrRecordNumberZero = 10130;
inline constexpr int ErrRecordNumberOutOfRange = 10135;
inline constexpr int ErrCloseFailed = 10160;
inline constexpr int ErrBadKeyNumber = 10164;
inline constexpr int ErrFreeChainDamaged = 10170;
inline constexpr int ErrJournalReplay = 10180;
inline constexpr int ErrReadOnlyJournal = 10430; // a read-only table found a journal to replay
inline constexpr int ErrBadBlock = 10445;        // a block reference that is none or not open
inline constexpr int ErrAlreadyStarted = 10450;
inline constexpr int ErrTooFewBuffersAsked = 10451; // start with 7 or fewer page buffers
inline constexpr int ErrNotStarted = 10455;
inline constexpr int ErrBadLockMode = 10310;

// Save mode: the change failed and was rolled back (class 3).
inline constexpr int ErrAddRecRolledBack = 10001;
inline constexpr int ErrDeleteRecRolledBack = 10002;
inline constexpr int ErrAddKeyRolledBack = 10003;
inline constexpr int ErrDeleteKeyRolledBack = 10004;
inline constexpr int ErrClearIndexRolledBack = 10005;
inline constexpr int RolledBackCodesFirst = 10001;
inline constexpr int RolledBackCodesLast = 10009;

// ---- B-tree: not found, end of index (class 1) -----------------------------------------------

inline constexpr int ErrKeyNotFound = 10200;
inline constexpr int ErrRecordLockedElsewhere = 10205; // read around another station's lock
inline constexpr int ErrNoKeyAtOrAfter = 10210;
inline constexpr int ErrDataHeaderInconsistent = 10215;
inline constexpr int ErrDeleteKeyNotFound = 10220;
inline constexpr int ErrDuplicateKey = 10230;
inline constexpr int ErrNoGreaterKey = 10240;
inline constexpr int ErrNoSmallerKey = 10245;
inline constexpr int ErrEndOfIndex = 10250;
inline constexpr int ErrNextWithoutPath = 10255;
inline constexpr int ErrBeginningOfIndex = 10260;
inline constexpr int ErrPrevWithoutPath = 10265;
inline constexpr int ErrKeyAndRefNotFound = 10270;
inline constexpr int ErrApprKeyEmptyIndex = 10280;
inline constexpr int ErrApprPosEmptyIndex = 10285;
inline constexpr int ErrApprKeyBadScale = 10420;
inline constexpr int ErrApprPosBadScale = 10425;
inline constexpr int NotFoundCodesFirst = 10200;
inline constexpr int NotFoundCodesLast = 10299;

// ---- Net mode: stations and locks ------------------------------------------------------------

inline constexpr int ErrNoFreeStation = 10306;
inline constexpr int ErrTableUnlockOnClose = 10322;
inline constexpr int ErrRecordUnlockOnClose = 10323;
inline constexpr int ErrTableLockTimeout = 10330;
inline constexpr int ErrReadLockFailed = 10332;
inline constexpr int ErrRecordLockTimeout = 10335;
inline constexpr int ErrNoMemoryForRecordLocks = 10337;
inline constexpr int ErrTableUnlockFailed = 10340;
inline constexpr int ErrSlotReleaseFailed = 10341; // own slot (call lock) or presence byte
inline constexpr int ErrOpenByteReleaseFailed = 10342;
inline constexpr int ErrRecordUnlockFailed = 10345;
inline constexpr int ErrOpenByteTimeout = 10355;
inline constexpr int ErrNoMemoryForNetState = 10356;
inline constexpr int ErrOtherStationPresent = 10360;
inline constexpr int ErrNetIoError = 10397; // ErrFileAccess on a net or read-only block
inline constexpr int ErrChangeWithoutLock = 10398;
// ErrFileAccess in the per-call refresh, or while the reorganisation moves the data file.
inline constexpr int ErrRefreshOrMoveFailed = 10399;
inline constexpr int ErrDialogFileNeedsRecovery = 10440;

// ---- Rebuild, reorganisation, variable-length records ----------------------------------------

inline constexpr int ErrNoWayToMoveDataFile = 10410;
inline constexpr int ErrNoMemoryForReorgBuffers = 10411;
inline constexpr int ErrRecordTooLong = 10412;
inline constexpr int ErrVarRecChainDamaged = 10415;
inline constexpr int ErrStoppedByProgress = 10460;
inline constexpr int ErrSaveFilePresent = 10465; // save file and data file both present
inline constexpr int ErrKeyProcFailed = 10470;
inline constexpr int ErrKeepFuncFailed = 10475;
inline constexpr int ErrLogWriteBase = 9500; // plus the I/O error of the failed log write

// ---- Driver codes ----------------------------------------------------------------------------

inline constexpr int FirstDriverCode = 12288;

// Class 1
inline constexpr int ErrRecordDeleted = 12289;
inline constexpr int ErrNoKeyWithPrefix = 12292;
inline constexpr int ErrRecordChangedElsewhere = 12309;
inline constexpr int ErrFilesMissing = 12323; // and may not be created
inline constexpr int ErrCreateDeclined = 12328;
inline constexpr int ErrNoRelationDescr = 12338;
inline constexpr int ErrPositionLost = 12351;
inline constexpr int ErrDependentsExist = 12353;
inline constexpr int ErrNoSequentialRecord = 12357;
inline constexpr int ErrNoDriverOfName = 12364;
inline constexpr int ErrMasterMissing = 12372;
inline constexpr int ErrMasterLocked = 12373;

// Class 2
inline constexpr int ErrReadOnlyIndexDefect = 16478;

// Class 4
inline constexpr int ErrRecordLockFailed = 24578;
inline constexpr int ErrMismatchCloseFailed = 24590;
inline constexpr int ErrSlotLengthMismatch = 24591;
inline constexpr int ErrAutoNumberFailed = 24592;
inline constexpr int ErrFileLayerLockMode = 24603;
inline constexpr int ErrFileLayerStart = 24604;
inline constexpr int ErrNoMemoryForRing = 24605;
inline constexpr int ErrRingFull = 24606; // every other open table holds a lock
inline constexpr int ErrInvalidDriver = 24607;
inline constexpr int ErrNoMemoryForKeys = 24608;
inline constexpr int ErrNoMemoryForBuffers = 24609;
inline constexpr int ErrNoMemoryForVarRec = 24610;
inline constexpr int ErrNoMemoryForRelation = 24617;
inline constexpr int ErrUndoKeyFailed = 24642;
inline constexpr int ErrKeysMismatch = 24653;
inline constexpr int ErrNoMemoryForKeyName = 24675;

// Class 5: wrong use of the engine
inline constexpr int ErrEngineNotStarted = 28675;
inline constexpr int ErrEmptyFileName = 28677;
inline constexpr int ErrNoKeyDescr = 28678;
inline constexpr int ErrNoWorkBuffer = 28679;
inline constexpr int ErrNoTempBuffer = 28680;
inline constexpr int ErrNoSaveBuffer = 28681;
inline constexpr int ErrSlotTooShort = 28682;
inline constexpr int ErrDriverTooManyKeys = 28683;
inline constexpr int ErrDriverKeyTooLong = 28685;
inline constexpr int ErrAddImageNotLive = 28689; // the work image does not begin with a 32-bit 0
inline constexpr int ErrUndoKeysRanOut = 28690;
inline constexpr int ErrChangeNoCurrent = 28691;
inline constexpr int ErrChangeImageNotLive = 28692;
inline constexpr int ErrDeleteNoCurrent = 28694;
inline constexpr int ErrNoRelationAutoKey = 28695;
inline constexpr int ErrRelatedNoRelationAutoKey = 28696;
inline constexpr int ErrRingTooSmall = 28698;
inline constexpr int ErrKeyNrTooHigh = 28709;
inline constexpr int ErrKeyNotInitialized = 28710;
inline constexpr int ErrFieldOutsideBuffer = 28711;
inline constexpr int ErrActiveKeyTooHigh = 28714;
inline constexpr int ErrNoCurrentRecord = 28715;
inline constexpr int ErrWriteLenTooLong = 28716;
inline constexpr int ErrKeyLengthZero = 28717;
inline constexpr int ErrBufferSizeMismatch = 28718;
inline constexpr int ErrRelationExists = 28719;
inline constexpr int ErrDoubleAutoLink = 28720;
inline constexpr int ErrAutoKeyUndefined = 28721;
inline constexpr int ErrDriverIsRelated = 28723;
inline constexpr int ErrDriversRegistered = 28724;
inline constexpr int ErrWrongEngineVersion = 28725;
inline constexpr int ErrAutoFieldNotAtKeyEnd = 28726;
inline constexpr int ErrNoKeyProc = 28727;
inline constexpr int ErrDriverNameTaken = 28728;
inline constexpr int ErrLinkFieldNotAtKeyStart = 28729;
inline constexpr int ErrStackCorrupt = 28730;
inline constexpr int ErrDepTestNoDerivedKey = 28731;
inline constexpr int ErrDepTestNoSecDerivedKey = 28732;
inline constexpr int ErrSelfRelation = 28734;
inline constexpr int ErrSavingDriverInvalid = 28736;
inline constexpr int ErrReadLenTooShort = 28739;
inline constexpr int ErrWriteLenTooShort = 28740;
inline constexpr int ErrSequNoCurrent = 28742;
inline constexpr int ErrVarRecWithoutLength = 28743;
inline constexpr int ErrEngineStarted = 28744;
inline constexpr int ErrNotAutoKey = 28745;
inline constexpr int ErrInitValueNotPositive = 28746;
inline constexpr int ErrIncValueNotPositive = 28747;
inline constexpr int ErrNoDerivedKeyNr = 28750;
inline constexpr int ErrDependentNoDerivedKeyNr = 28751;
inline constexpr int ErrDeleteImageChanged = 28752;
inline constexpr int ErrMasterKeyNotNumber = 28753; // the master key is not one int32
inline constexpr int ErrVarRecBufferTooSmall = 28754;
inline constexpr int ErrMasterKeyAllowsDups = 28758;
inline constexpr int ErrMasterKeyUndefined = 28759;
inline constexpr int ErrTraceReentered = 28760;
inline constexpr int ErrEmptyDriverName = 28761;
inline constexpr int ErrNoSecondaryLink = 28762;
inline constexpr int ErrReadOnlySwitchLocked = 28765;
inline constexpr int ErrRebuildReadOnly = 28767;
inline constexpr int ErrLinkFieldTaken = 28768;
inline constexpr int ErrDerivedKeyTaken = 28769;
inline constexpr int ErrCallRunning = 28770; // class 1, the one exception

} // namespace qdisam
