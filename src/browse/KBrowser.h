#pragma once
// The page browser: one screen of rows of a table in the order of one of its keys, moved a
// page, a few rows or one row at a time through the key order without reading the table whole.
// It reads keys and records through a driver (KBrowserTreiber) and asks its owner, the row
// engine, for the text of a row and whether a record belongs in the list.
#include "isam/dbIsam.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>

// Result codes of the page operations. Codes from 2 on are the ISAM engine's status word.
constexpr int KBrOk = 0;
constexpr int KBrNichts = 1; // no (more) key, end of index, key outside the range, unreadable
constexpr int KBrGesperrt = 2;

constexpr int KBrMaxZeilen = 255; // rows of the screen array
constexpr int KBrKeyLaenge = 50;  // characters of a key text
constexpr int KBrGrosseRef = 2147483647;
constexpr int KBrStatusNieLesen = -10; // a row at or below this status is never read again
// Filter steps after which a long scan gives the read lock up for a moment.
constexpr int KBrLesesperreSchritte = 64;
constexpr int KBrLesesperrePauseMs = 50;
constexpr uint16_t KBrVarRecLeselaenge = 65520;

extern const char *const KBrNichtLesbar; // the text of a row whose record cannot be read

// The high key of a range holding every key that begins with s: s followed by the highest
// character, so that any letter after s, umlauts included, lies below it.
QString KBrPraefixBis(const QString &s);

// Raised when the page browser cannot open its table.
class EConstructorInvalid : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One row of the screen.
struct RowRec
{
    QString IKS;        // key text (at most 50 characters); empty for an empty row
    int32_t Ref = 0;    // record reference; 0 or less: the row is empty
    int32_t Status = 0; // -1 after a failed read
    bool RowModified = false;
    bool RowBuilt = false;
    QString Row; // display text
};

// What the page browser asks of a table's driver pair. The ISAM calls answer the engine's
// status word (0 success, 1 not found, 2 lock conflict, higher failures); a driver without an
// ISAM part answers 0 and does nothing.
class KBrowserTreiber
{
public:
    using LockAntwort = std::function<bool(const QByteArray &name, qddata::IFDUserMsgType frage)>;

    virtual ~KBrowserTreiber() = default;

    virtual bool trNextKey(int Keynr, int &Ref, QString &KS) = 0;
    virtual bool trPrevKey(int Keynr, int &Ref, QString &KS) = 0;
    virtual bool trFindKeyAndRef(int Keynr, int &Ref, QString &KS, int NFSD) = 0;
    virtual bool trFindByRef(int Ref) = 0;
    virtual int trUsedKeys(int Keynr) = 0;

    virtual bool hatIsam() const = 0;
    virtual bool hatSqLite() const = 0;
    // Sets the SQLite driver's one-shot request to position its open query by row id.
    virtual void setLocatestattselect() {}

    virtual int isamOpenFile() { return 0; }
    virtual bool isamIsNet() const { return false; }
    virtual bool isamVarRec() const { return false; }
    virtual int isamSetReadWorkLen(uint16_t) { return 0; }
    virtual int isamGetLockRetries(uint16_t &anzahl, LockAntwort &antwort)
    {
        anzahl = 0;
        antwort = nullptr;
        return 0;
    }
    virtual int isamSetLockRetries(uint16_t, LockAntwort) { return 0; }
    virtual int32_t isamLockDelay() const { return 0; }
    virtual void setIsamLockDelay(int32_t) {}
    virtual int isamGetRecByRefNr(int32_t) { return 0; }
    virtual int isamReadLockFileBlock() { return 0; }
    virtual int isamUnLockFileBlock() { return 0; }
    // Whether this program holds the table's lock or read lock (peeking).
    virtual bool isamFileBlockLocked() { return false; }
    virtual int isamSaveDriverStatus(int) { return 0; }
    virtual int isamRestoreDriverStatus() { return 0; }
    virtual int isamGetApprRelPos(int, uint16_t &RelPos, uint16_t, const QString &, int32_t)
    {
        RelPos = 0;
        return 0;
    }
    virtual int isamGetApprKeyAndRef(int, uint16_t, uint16_t, QString &, int32_t &)
    {
        return KBrNichts;
    }
    virtual bool isamFunctionActive() const { return false; }
    virtual void isamDelay(int) {}
};

// The row engine that owns the page browser: builds row texts and filters records. The
// defaults are the string-grid engine's steps around the panel's events.
class TKBrowserOwner
{
public:
    virtual ~TKBrowserOwner() = default;

    // A row whose Status is not 0 gets the unreadable text and 1; otherwise OnBuildRow, 0.
    virtual int BuildRow(RowRec &RR);
    // UseIt := true, then OnPerformFilter when there is one; 0.
    virtual int PerformFilter(RowRec &RR, bool &UseIt);
    virtual int PreCompletePage() { return KBrOk; }
    virtual int PostCompletePage() { return KBrOk; }

    // The panel's events.
    virtual void OnBuildRow(RowRec &RR) = 0;
    virtual bool hatOnPerformFilter() const { return false; }
    virtual void OnPerformFilter(RowRec &, bool &) {}
};

class TKBrowser
{
public:
    // Opens the table's files when the driver has an ISAM part; EConstructorInvalid when that
    // fails.
    TKBrowser(KBrowserTreiber &DrvOrFileBlockPtr, uint16_t NumberOfEltsPerRow,
              uint16_t NumberOfDSRows, uint16_t AKeyNr, const QString &LKey_, const QString &HKey_,
              bool SaveStat);
    TKBrowser(const TKBrowser &) = delete;
    TKBrowser &operator=(const TKBrowser &) = delete;

    uint16_t CurDSRow() const { return FCurDSRow; }
    void SetCurDSRow(uint16_t NewValue);
    uint16_t NrOfDSRows() const { return FNrOfDSRows; }
    void SetNrOfDSRows(uint16_t NewValue);
    void AdjustNrOfDSRows(uint16_t &NOR) const;
    uint16_t LastDSRow() const;
    uint16_t FirstDSRow() const;
    QString GetCurrentKeyStr() const;
    int32_t GetCurrentDatRef_() const;
    void EmptyBrowScreen(uint16_t Start, bool EmptyRow);
    // Row i of the screen, 1-based.
    const RowRec &Zeile(int i) const { return BSA[size_t(i)]; }

    // Page operations of the row engine; each records its result in StatusOK.
    int HBuildFirstPage(TKBrowserOwner &Owner, bool &Changed);
    int HBuildLastPage(TKBrowserOwner &Owner, bool &Changed);
    int HBuildNextPage(TKBrowserOwner &Owner, uint16_t Nr, uint16_t &Moved, bool CompletePage,
                       uint16_t ModifyCurDSRow, bool &Changed, uint16_t Zusaetzlich);
    int HBuildPrevPage(TKBrowserOwner &Owner, uint16_t Nr, uint16_t &Moved, bool CompletePage,
                       uint16_t ModifyCurDSRow, bool &Changed);
    int HBuildThisPage(TKBrowserOwner &Owner, bool &Changed);
    int HExpandPage(TKBrowserOwner &Owner, uint16_t NewNrOfDSRows);
    int HShrinkPage(TKBrowserOwner &Owner, uint16_t NewNrOfDSRows);
    int HBuildNewPage(TKBrowserOwner &Owner, uint16_t NewKeyNr, const QString &NewKeyStr,
                      int32_t NewRef, uint16_t NewCurDSRow, uint16_t NewNrOfDSRows);
    int HGetApprRelPos(uint16_t &RelPos, uint16_t Scale, const QString &UserKey,
                       int32_t UserDatRef);
    int HGetApprKeyAndRef(TKBrowserOwner &Owner, uint16_t RelPos, uint16_t Scale, QString &UserKey,
                          int32_t &UserDatRef);

    // Lower operations.
    int BuildFirstPage(TKBrowserOwner &Owner, bool &Changed);
    int BuildLastPage(TKBrowserOwner &Owner, bool &Changed);
    int BuildNextPage(TKBrowserOwner &Owner, uint16_t Nr, uint16_t &Moved, bool CompletePage,
                      uint16_t ModifyCurDSRow, bool &Changed, uint16_t Zusaetzlich);
    int BuildPrevPage(TKBrowserOwner &Owner, uint16_t Nr, uint16_t &Moved, bool CompletePage,
                      uint16_t ModifyCurDSRow, bool &Changed);
    int BuildThisPage(TKBrowserOwner &Owner, bool &Changed);
    int CompleteThisPage(TKBrowserOwner &Owner, bool &Changed, uint16_t StartDSRow,
                         uint16_t EndDSRow);
    int ExpandPage(TKBrowserOwner &Owner, uint16_t NewNrOfDSRows);
    int ShrinkPage(uint16_t NewNrOfDSRows);
    int BRGetRec(RowRec &RR, bool AskUser, bool ReadFull);
    int BRNextKey(TKBrowserOwner &Owner, RowRec &RR);
    int BRPrevKey(TKBrowserOwner &Owner, RowRec &RR);
    int BRFindKeyAndRef(TKBrowserOwner &Owner, RowRec &RR, int NFSD);
    int BRDoReadLock();
    int BRDoUnLock();
    int BRLSaveStatus();
    int BRLRestoreStatus();
    int GetRowMatchingRec(TKBrowserOwner &Owner, RowRec &RR, bool AskUser, bool ReadFull,
                          bool &Match);
    int BuildBrowScreenRow(TKBrowserOwner &Owner, RowRec &RR);
    bool KeyInRange(const QString &key) const;
    void ShowErrorOccured(int) {}

    uint16_t VarRecMaxReadLen = KBrVarRecLeselaenge;
    uint16_t DelayTimeOnGetRec = 6;
    uint16_t RetriesOnGetRec = 6;
    bool EnableRelinks = false;
    uint16_t ReadLockOpersCount = 0;
    uint16_t NoReadLockCount = 0;
    bool UseReadLock = false;
    uint16_t NrOfEltsPerRow = 1;
    bool SaveStatus = false;
    uint16_t KeyNr = 0;
    uint16_t AllocNrOfDSRows = 0;
    uint16_t AllocNrOfEltsPerRow = 0;
    QString LowKey_;
    QString HighKey_;
    bool OtherAction = false;
    bool StatusOK = false;
    bool SperreNachUebernahme = false;

private:
    int record(int code);
    template <typename Work> int unterLesesperre(Work work);
    template <typename Step>
    int seitenSchritt(TKBrowserOwner &Owner, uint16_t &Moved, bool &Changed, Step step);
    int readLockBegin();
    int readLockEnd();
    int filterStep(TKBrowserOwner &Owner, RowRec &RR, bool &UseIt);
    int keyWalk(TKBrowserOwner &Owner, RowRec &RR, bool vor);
    void clampToRange(QString &key, int32_t &ref) const;
    QString lowText() const;
    QString highText() const;
    void storeRow(RowRec &from, RowRec &to);
    void insertAtTop(RowRec &RR);
    void appendAtBottom(RowRec &RR, uint16_t Zusaetzlich);
    void storeRowAt(uint16_t i, const RowRec &RR);
    // Moves the filled rows up to start at row 1; the rows after them lose their keys.
    void moveFilledToTop();
    int nextPage(TKBrowserOwner &Owner, uint16_t Nr, uint16_t &Moved, bool CompletePage,
                 uint16_t ModifyCurDSRow, bool &Changed, uint16_t Zusaetzlich);
    int prevPage(TKBrowserOwner &Owner, uint16_t Nr, uint16_t &Moved, bool CompletePage,
                 uint16_t ModifyCurDSRow, bool &Changed);
    int completeRows(TKBrowserOwner &Owner, bool &Changed, uint16_t StartDSRow, uint16_t EndDSRow);
    template <typename Nimm>
    int zeilenLauf(TKBrowserOwner &Owner, RowRec &RR, int c, int &n, int bis, int lesenBis,
                   bool vor, Nimm nimm);

    KBrowserTreiber &UsedDriver;
    uint16_t FCurDSRow = 1;
    uint16_t FNrOfDSRows = 0;
    std::array<RowRec, KBrMaxZeilen + 1> BSA; // index 0 unused
};
