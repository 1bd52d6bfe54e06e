/*
 * Shows a keyed table as a window of rows: BSA holds the screen rows from index 1, and a Ref of 0
 * marks an empty one. A page is built in two passes. First the keys are gathered through the
 * driver's key steps, the owner's filter and the range check; then CompleteThisPage reads the
 * records and lets the owner build their text. Clearing keys while keeping old texts lets the
 * second pass tell whether the screen really changed. The functions with a leading H record their
 * result in StatusOK, and after a failure the next page step rebuilds the screen first. With
 * UseReadLock set, the page work runs under a read lock that may nest.
 */
#include "browse/KBrowser.h"

#include <algorithm>
#include <utility>

const char *const KBrNichtLesbar = " ***** Datensatz nicht lesbar *****";

namespace {

// Ref 0 is what makes a row count as empty in FirstDSRow and LastDSRow. The row's text is left
// alone, so completeRows can still compare it with the new one.
void clearKey(RowRec &r)
{
    r.IKS.clear();
    r.Ref = 0;
    r.Status = 0;
}

void clearBuild(RowRec &r)
{
    r.RowModified = false;
    r.RowBuilt = false;
    r.Row.clear();
}

// Reads the code point at i and moves i past it, by two units for a surrogate pair and by one
// otherwise. An unpaired surrogate counts as its own value. The caller must make sure that i is
// inside s.
char32_t zeichen(QStringView s, qsizetype &i)
{
    const QChar c = s[i++];
    if (c.isHighSurrogate() && i < s.size() && s[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, s[i++]);
    return c.unicode();
}

// Key texts compare by code points, as SQLite orders its text keys.
int vergleiche(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Comparing UTF-16 units would give another order: U+10000 starts with the unit 0xD800 and
        // would sort before U+FFFD, although its code point is higher.
        const char32_t x = zeichen(a, i), y = zeichen(b, j);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With equal beginnings the longer text is the greater one: "AB" against "ABC" gives 0 - 1 =
    // -1, and equal texts give 0.
    return int(i < a.size()) - int(j < b.size());
}

bool istAntwortFrage(qddata::IFDUserMsgType f)
{
    return f == qddata::IULockViolation || f == qddata::IULockRec || f == qddata::IULockFile;
}


// A key step of the driver from the row's key and reference; the row takes the key reached,
// cut to the browser's key length, and its reference.
template <typename Step> bool keySchritt(RowRec &RR, Step step)
{
    int ref = RR.Ref;
    QString key = RR.IKS;
    const bool ok = step(ref, key);
    // The row is written back even when the step fails, so it then holds whatever the driver left
    // in ref and key.
    RR.IKS = key.left(KBrKeyLaenge);
    RR.Ref = ref;
    return ok;
}

} // namespace

QString KBrPraefixBis(const QString &s)
{
    // The highest code point lies outside the 16-bit range and needs a surrogate pair. As an upper
    // bound, "AB" with it appended still admits "ABZ", because Z sorts below it, while "AC" is
    // already above.
    constexpr char32_t hoechstes = 0x10FFFF;
    return s + QChar(QChar::highSurrogate(hoechstes)) + QChar(QChar::lowSurrogate(hoechstes));
}

// ---- Owner defaults --------------------------------------------------------------------------

int TKBrowserOwner::BuildRow(RowRec &RR)
{
    // A row with a nonzero Status gets the marker text instead of a call to the owner's handler.
    // completeRows recognises KBrNichts together with that Status and goes on with the rows below.
    if (RR.Status != 0) {
        RR.Row = QString::fromLatin1(KBrNichtLesbar);
        return KBrNichts;
    }
    OnBuildRow(RR);
    return KBrOk;
}

int TKBrowserOwner::PerformFilter(RowRec &RR, bool &UseIt)
{
    // Without a filter handler the row is taken; a handler may set UseIt to false to have the key
    // passed over.
    UseIt = true;
    if (hatOnPerformFilter())
        OnPerformFilter(RR, UseIt);
    return KBrOk;
}

// ---- Construction and rows -------------------------------------------------------------------

TKBrowser::TKBrowser(KBrowserTreiber &DrvOrFileBlockPtr, uint16_t NumberOfEltsPerRow,
                     uint16_t NumberOfDSRows, uint16_t AKeyNr, const QString &LKey_,
                     const QString &HKey_, bool SaveStat)
    : UsedDriver(DrvOrFileBlockPtr)
{
    EnableRelinks = false;
    if (UsedDriver.hatIsam() && UsedDriver.isamOpenFile() != 0)
        throw EConstructorInvalid("Datenbank kann nicht geöffnet werden!");
    AllocNrOfEltsPerRow = NumberOfEltsPerRow;
    // The screen array holds 255 rows; a screen has at least one.
    AllocNrOfDSRows = std::clamp<uint16_t>(NumberOfDSRows, 1, KBrMaxZeilen);
    UseReadLock = UsedDriver.hatIsam() && UsedDriver.isamIsNet();
    // AllocNrOfDSRows must be set before this call, since it is the end of the loop that clears
    // the rows.
    EmptyBrowScreen(1, true);
    KeyNr = AKeyNr;
    LowKey_ = LKey_;
    HighKey_ = HKey_;
    SaveStatus = SaveStat;
    SetNrOfDSRows(AllocNrOfDSRows);
    NrOfEltsPerRow = AllocNrOfEltsPerRow;
    FCurDSRow = 1;
    // The screen starts as not sound, so the first page step through seitenSchritt builds it
    // before stepping. As no row is filled yet, HBuildThisPage then takes the way to the first
    // page.
    StatusOK = false;
    OtherAction = false;
}

void TKBrowser::AdjustNrOfDSRows(uint16_t &NOR) const
{
    // Zero stands for the largest size, and a number above the allocated rows is cut to it.
    if (NOR == 0 || NOR > AllocNrOfDSRows)
        NOR = AllocNrOfDSRows;
}

void TKBrowser::SetNrOfDSRows(uint16_t NewValue)
{
    AdjustNrOfDSRows(NewValue);
    FNrOfDSRows = NewValue;
}

void TKBrowser::SetCurDSRow(uint16_t NewValue)
{
    if (NewValue == 0)
        NewValue = 1;
    // The current row may not lie below the last filled one: with 7 filled rows a request for 10
    // gives 7. On an empty screen it is 1.
    const uint16_t last = LastDSRow();
    if (NewValue > last)
        NewValue = last == 0 ? 1 : last;
    if (NewValue > FNrOfDSRows)
        NewValue = FNrOfDSRows;
    FCurDSRow = NewValue;
}

uint16_t TKBrowser::FirstDSRow() const
{
    for (uint16_t i = 1; i <= FNrOfDSRows; ++i)
        if (BSA[i].Ref != 0)
            return i;
    // An empty screen gives one past the last row here and 0 from LastDSRow, and callers test for
    // these values.
    return uint16_t(FNrOfDSRows + 1);
}

uint16_t TKBrowser::LastDSRow() const
{
    for (uint16_t i = FNrOfDSRows; i >= 1; --i)
        if (BSA[i].Ref != 0)
            return i;
    return 0;
}

QString TKBrowser::GetCurrentKeyStr() const
{
    if (FCurDSRow >= 1 && FCurDSRow <= LastDSRow())
        return BSA[FCurDSRow].IKS;
    return QString();
}

int32_t TKBrowser::GetCurrentDatRef_() const
{
    if (FCurDSRow >= 1 && FCurDSRow <= LastDSRow())
        return BSA[FCurDSRow].Ref;
    return 0;
}

void TKBrowser::EmptyBrowScreen(uint16_t Start, bool EmptyRow)
{
    // The loop runs to the allocated size, not the visible one, so rows hidden by a smaller screen
    // are emptied too. With EmptyRow false their texts stay for the later comparison.
    for (int i = std::max<int>(Start, 1); i <= AllocNrOfDSRows; ++i) {
        clearKey(BSA[size_t(i)]);
        if (EmptyRow)
            clearBuild(BSA[size_t(i)]);
    }
}

void TKBrowser::storeRow(RowRec &from, RowRec &to)
{
    // A row the filter has already built is copied whole, and its modified flag is dropped when
    // the screen shows the same text. Otherwise just key, reference and status go over, and the
    // old text in the target stays for completeRows to compare.
    if (from.RowBuilt) {
        if (from.Row == to.Row)
            from.RowModified = false;
        to = from;
    } else {
        to.IKS = from.IKS;
        to.Ref = from.Ref;
        to.Status = from.Status;
    }
}

void TKBrowser::insertAtTop(RowRec &RR)
{
    // A gap above the filled rows is used first: with the first filled row at 3, the new one goes
    // to row 2. On an empty screen it lands in the last row.
    const uint16_t first = FirstDSRow();
    if (first > 1) {
        storeRow(RR, BSA[first - 1]);
        return;
    }
    // With no gap left the rows move down by one and the last one drops out. The loop runs from
    // the bottom so that no row is overwritten before it has been copied.
    for (int i = FNrOfDSRows; i >= 2; --i)
        BSA[size_t(i)] = BSA[size_t(i - 1)];
    BSA[1] = RR;
}

void TKBrowser::appendAtBottom(RowRec &RR, uint16_t Zusaetzlich)
{
    const uint16_t last = LastDSRow();
    if (last < FNrOfDSRows && Zusaetzlich == 0) {
        storeRow(RR, BSA[last + 1]);
        return;
    }
    // The rows move up by one and row 1 drops out. With Zusaetzlich the new row takes the place
    // the last filled one had before the move, so the free rows below stay free for the extra
    // rows. With 3 of 5 rows filled, the new one goes to row 3.
    for (int i = 1; i < FNrOfDSRows; ++i)
        BSA[size_t(i)] = BSA[size_t(i + 1)];
    if (Zusaetzlich == 0)
        BSA[FNrOfDSRows] = RR;
    else if (last >= 1)
        BSA[last] = RR;
}

void TKBrowser::storeRowAt(uint16_t i, const RowRec &RR)
{
    // A row that falls outside the visible screen is dropped silently.
    if (i >= 1 && i <= FNrOfDSRows)
        BSA[i] = RR;
}

void TKBrowser::moveFilledToTop()
{
    const uint16_t first = FirstDSRow();
    const uint16_t last = LastDSRow();
    if (first == 1 || last == 0)
        return;
    // With rows 3 to 5 filled, count is 3: they move to rows 1 to 3, and from row 4 down the keys
    // are cleared. Copying upwards in rising order is right, because each target lies above its
    // source.
    const int count = last - first + 1;
    for (int i = 0; i < count; ++i)
        BSA[size_t(1 + i)] = BSA[size_t(first + i)];
    EmptyBrowScreen(uint16_t(count + 1), false);
}

// ---- Key range -------------------------------------------------------------------------------

QString TKBrowser::lowText() const
{
    return LowKey_.left(KBrKeyLaenge);
}

QString TKBrowser::highText() const
{
    return HighKey_.left(KBrKeyLaenge);
}

bool TKBrowser::KeyInRange(const QString &keyIn) const
{
    QString low = lowText();
    const QString high = highText();
    QString key = keyIn;
    // For a combined key under SQLite the part before the first comma decides, padded or cut to
    // the length of the low bound. With a low bound of "AB  ,7" the key "AB,9" becomes "AB  " and
    // meets the bound exactly.
    if (UsedDriver.hatSqLite() && key.contains(QLatin1Char(','))) {
        if (low.contains(QLatin1Char(',')))
            low = low.left(low.indexOf(QLatin1Char(',')));
        key = key.left(key.indexOf(QLatin1Char(',')));
        key = key.leftJustified(low.size(), QLatin1Char(' '), true);
    }
    // The key is cut to the length of each bound before comparing, so a bound works as a prefix: a
    // high bound of "M" still admits "MZ". An empty bound admits any key.
    return vergleiche(QStringView(key).left(low.size()), low) >= 0 &&
           vergleiche(QStringView(key).left(high.size()), high) <= 0;
}

void TKBrowser::clampToRange(QString &key, int32_t &ref) const
{
    if (KeyInRange(key))
        return;
    const QString low = lowText();
    // A key below the range goes to the low bound with reference 0. Any other goes to the high
    // bound filled up with U+00FF and the large reference, the same starting point BuildLastPage
    // uses to search backwards.
    if (vergleiche(QStringView(key).left(low.size()), low) < 0) {
        key = low;
        ref = 0;
    } else {
        key = highText().leftJustified(KBrKeyLaenge, QChar(0xFF), true);
        ref = KBrGrosseRef;
    }
}

// ---- Read lock -------------------------------------------------------------------------------

int TKBrowser::BRDoReadLock()
{
    return UsedDriver.hatIsam() ? UsedDriver.isamReadLockFileBlock() : KBrOk;
}

int TKBrowser::BRDoUnLock()
{
    return UsedDriver.hatIsam() ? UsedDriver.isamUnLockFileBlock() : KBrOk;
}

int TKBrowser::readLockBegin()
{
    ReadLockOpersCount = 0;
    // When the file block is already locked, the nesting is counted instead of locking again. A
    // page build that calls CompleteThisPage brings the counter to 1; the inner readLockEnd takes
    // it back to 0, and the outer one unlocks.
    if (UsedDriver.isamFileBlockLocked()) {
        ++NoReadLockCount;
        return KBrOk;
    }
    return BRDoReadLock();
}

int TKBrowser::readLockEnd()
{
    // Must be paired with a readLockBegin that succeeded, otherwise an outer lock would be
    // released too early or the counter would be wrong.
    if (NoReadLockCount == 0)
        return BRDoUnLock();
    --NoReadLockCount;
    return KBrOk;
}

template <typename Work> int TKBrowser::unterLesesperre(Work work)
{
    if (!UseReadLock)
        return work();
    // If the lock cannot be had, the work does not run and the lock's code is returned.
    const int r = readLockBegin();
    if (r != KBrOk)
        return r;
    const int w = work();
    const int e = readLockEnd();
    // An error of the work itself takes precedence over one from unlocking.
    return w != KBrOk ? w : e;
}

int TKBrowser::BRLSaveStatus()
{
    return UsedDriver.isamSaveDriverStatus(KeyNr);
}

int TKBrowser::BRLRestoreStatus()
{
    return UsedDriver.isamRestoreDriverStatus();
}

// ---- Key stepping ----------------------------------------------------------------------------

int TKBrowser::filterStep(TKBrowserOwner &Owner, RowRec &RR, bool &UseIt)
{
    // The filter gets the row by reference and may build its text itself. The flag is reset first
    // so that storeRow and completeRows do not take an earlier key's text for this one's.
    RR.RowBuilt = false;
    UseIt = true;
    int r = Owner.PerformFilter(RR, UseIt);
    if (r != KBrOk)
        return r;
    // The steps since the lock was taken are counted, and after KBrLesesperreSchritte filter calls
    // the lock is given up for a short pause.
    if (++ReadLockOpersCount < KBrLesesperreSchritte)
        return KBrOk;
    ReadLockOpersCount = 0;
    if (!UseReadLock || !UsedDriver.isamFileBlockLocked())
        return KBrOk;
    // Other users get a chance at the table during long scans.
    const int frei = BRDoUnLock();
    // The pause uses the plain unlock and lock calls, not readLockEnd and readLockBegin, so the
    // nesting counter keeps its value for the callers further out.
    UsedDriver.isamDelay(KBrLesesperrePauseMs);
    const int neu = BRDoReadLock();
    // The lock is asked for again even if releasing it failed; the code of the release is then the
    // one reported.
    return frei != KBrOk ? frei : neu;
}

// Steps to the next (vor) or the previous key the filter takes; forward, a key beyond the range
// of a filtered browser is passed over without asking the filter.
int TKBrowser::keyWalk(TKBrowserOwner &Owner, RowRec &RR, bool vor)
{
    bool UseIt = true;
    int r = KBrOk;
    do {
        if (!keySchritt(RR, [&](int &ref, QString &key) {
                return vor ? UsedDriver.trNextKey(KeyNr, ref, key)
                           : UsedDriver.trPrevKey(KeyNr, ref, key);
            }))
            return KBrNichts;
        // Without a filter handler a key beyond the range is returned, and the caller's own range
        // check ends the run. With one, the walk goes on until a later key fits or the driver has
        // no more keys, which gives KBrNichts.
        if (vor && Owner.hatOnPerformFilter() && !KeyInRange(RR.IKS)) {
            UseIt = false;
            r = KBrOk;
        } else {
            r = filterStep(Owner, RR, UseIt);
        }
    } while (!UseIt && r == KBrOk);
    return r;
}

int TKBrowser::BRNextKey(TKBrowserOwner &Owner, RowRec &RR)
{
    return keyWalk(Owner, RR, true);
}

int TKBrowser::BRPrevKey(TKBrowserOwner &Owner, RowRec &RR)
{
    return keyWalk(Owner, RR, false);
}

int TKBrowser::BRFindKeyAndRef(TKBrowserOwner &Owner, RowRec &RR, int NFSD)
{
    if (!keySchritt(RR, [&](int &ref, QString &key) {
            return UsedDriver.trFindKeyAndRef(KeyNr, ref, key, NFSD);
        }))
        return KBrNichts;
    // When the filter refuses the key found, the sign of NFSD gives the direction to go on:
    // negative to earlier keys, positive to later ones. With 0 just the key found counts, so the
    // answer is KBrNichts.
    bool UseIt = true;
    const int r = filterStep(Owner, RR, UseIt);
    if (r != KBrOk || UseIt)
        return r;
    if (NFSD < 0)
        return BRPrevKey(Owner, RR);
    if (NFSD > 0)
        return BRNextKey(Owner, RR);
    return KBrNichts;
}

// A run of rows from RR: while n <= bis, the key is in range and c is KBrOk, nimm(RR, n) takes
// row n, and the next key (forward with vor, else back) is read while n < lesenBis. n ends one
// past the last row taken; the result is the last read's code, above KBrNichts on an error.
template <typename Nimm>
int TKBrowser::zeilenLauf(TKBrowserOwner &Owner, RowRec &RR, int c, int &n, int bis, int lesenBis,
                          bool vor, Nimm nimm)
{
    n = 1;
    while (n <= bis && KeyInRange(RR.IKS) && c == KBrOk) {
        nimm(RR, n);
        // The filter may have built a text in RR. It is cleared once the row is taken, so it
        // cannot pass to the next key.
        clearBuild(RR);
        ++n;
        // With lesenBis equal to bis no key is read after the last row. With a larger lesenBis, RR
        // already holds the following key, and a second run can start from it, as nextPage does.
        if (n <= lesenBis) {
            c = vor ? BRNextKey(Owner, RR) : BRPrevKey(Owner, RR);
            if (c > KBrNichts)
                return c;
        }
    }
    return c;
}

// ---- Pages -----------------------------------------------------------------------------------

int TKBrowser::BuildFirstPage(TKBrowserOwner &Owner, bool &Changed)
{
    return unterLesesperre([&]() -> int {
        Changed = true;
        // The keys go but the texts stay, so that a rebuilt page with the same contents can be
        // reported as unchanged.
        EmptyBrowScreen(1, false);
        FCurDSRow = 1;
        RowRec RR;
        RR.IKS = lowText();
        int c = BRFindKeyAndRef(Owner, RR, 1);
        if (c != KBrOk)
            return c;
        if (!KeyInRange(RR.IKS))
            return KBrNichts;
        int i = 0;
        c = zeilenLauf(Owner, RR, c, i, FNrOfDSRows, FNrOfDSRows, true,
                       [this](RowRec &r, int n) { storeRow(r, BSA[size_t(n)]); });
        if (c > KBrNichts)
            return c;
        // The run leaves i one past the last row taken: with 3 keys on a screen of 10 rows it is
        // 4, and the rows from 4 down are emptied.
        if (i <= FNrOfDSRows)
            EmptyBrowScreen(uint16_t(i), true);
        return CompleteThisPage(Owner, Changed, 1, FNrOfDSRows);
    });
}

int TKBrowser::BuildLastPage(TKBrowserOwner &Owner, bool &Changed)
{
    return unterLesesperre([&]() -> int {
        Changed = true;
        uint16_t d = LastDSRow();
        if (d == 0)
            d = 1;
        EmptyBrowScreen(1, false);
        RowRec RR;
        // The search starts behind the range and goes backwards: the high bound is filled up with
        // U+00FF and given the large reference.
        RR.IKS = highText().leftJustified(KBrKeyLaenge, QChar(0xFF), true);
        RR.Ref = KBrGrosseRef;
        int c = BRFindKeyAndRef(Owner, RR, -1);
        if (c != KBrOk)
            return c;
        if (!KeyInRange(RR.IKS))
            return KBrNichts;
        // The last key goes where the previous screen ended, so unchanged rows keep their text.
        storeRow(RR, BSA[d]);
        // Going back, rows fill the gap above d first and then push the others down. On 5 rows
        // with d = 3, the last key starts in row 3, two earlier keys go to rows 2 and 1, and the
        // next two push it to row 5.
        for (int n = 1; n < FNrOfDSRows; ++n) {
            clearBuild(RR);
            c = BRPrevKey(Owner, RR);
            if (c > KBrNichts)
                return c;
            if (c != KBrOk || !KeyInRange(RR.IKS))
                break;
            insertAtTop(RR);
        }
        // If the range has fewer keys than d, a gap is left at the top and must be closed before
        // the cursor is set.
        moveFilledToTop();
        SetCurDSRow(LastDSRow());
        return CompleteThisPage(Owner, Changed, 1, FNrOfDSRows);
    });
}

int TKBrowser::BuildNextPage(TKBrowserOwner &Owner, uint16_t Nr, uint16_t &Moved, bool CompletePage,
                             uint16_t ModifyCurDSRow, bool &Changed, uint16_t Zusaetzlich)
{
    // Set before the lock is tried, so a failed lock reports no moved rows.
    Moved = 0;
    return unterLesesperre([&] {
        return nextPage(Owner, Nr, Moved, CompletePage, ModifyCurDSRow, Changed, Zusaetzlich);
    });
}

int TKBrowser::nextPage(TKBrowserOwner &Owner, uint16_t Nr, uint16_t &Moved, bool CompletePage,
                        uint16_t ModifyCurDSRow, bool &Changed, uint16_t Zusaetzlich)
{
    Changed = true;
    Moved = 0;
    const uint16_t L = LastDSRow();
    if (L == 0)
        return KBrNichts;
    RowRec RR = BSA[L];
    clearBuild(RR);
    RR.Status = 0;
    // This places the driver on the last row's key before stepping on. KBrNichts is let through,
    // since that record may have been deleted or may no longer pass the filter.
    int c = BRFindKeyAndRef(Owner, RR, 0);
    if (c > KBrNichts)
        return c;
    c = BRNextKey(Owner, RR);
    if (c > KBrNichts)
        return c;
    int i = 0;
    // The run reads up to Nr + Zusaetzlich, so when Nr rows are taken and extra ones are wanted,
    // RR already holds the first extra key for the second run.
    c = zeilenLauf(Owner, RR, c, i, Nr, Nr + Zusaetzlich, true,
                   [&](RowRec &r, int) { appendAtBottom(r, Zusaetzlich); });
    if (c > KBrNichts)
        return c;
    int j = 0;
    // Taken after the first run, because the extra rows are stored directly below the last row it
    // left filled.
    const uint16_t d = LastDSRow();
    c = zeilenLauf(Owner, RR, c, j, Zusaetzlich, Zusaetzlich, true,
                   [&](RowRec &r, int n) { storeRowAt(uint16_t(d + n), r); });
    if (c > KBrNichts)
        return c;
    // Both counters stand one past the rows taken. With Nr 3, no extra rows and two keys found, i
    // is 3 and j is 1, so Moved is 2.
    Moved = uint16_t((i - 1) + (j - 1));
    if (ModifyCurDSRow >= 1 && Moved == 0)
        SetCurDSRow(LastDSRow());
    // Puts the cursor on the first new row: with the last row at 10 and 4 rows moved, that is row
    // 7. A ModifyCurDSRow of 1 moves the cursor just when nothing came in, and 0 leaves it alone.
    if (ModifyCurDSRow >= 2 && Moved > 0)
        SetCurDSRow(uint16_t(LastDSRow() - Moved + 1));
    for (int k = LastDSRow() + 1; k <= AllocNrOfDSRows; ++k) {
        clearKey(BSA[size_t(k)]);
        clearBuild(BSA[size_t(k)]);
    }
    if (!CompletePage)
        return KBrOk;
    // Only the new rows are read and built.
    const uint16_t last = LastDSRow();
    const uint16_t s = Moved <= last ? uint16_t(last - Moved + 1) : uint16_t(1);
    return CompleteThisPage(Owner, Changed, s, FNrOfDSRows);
}

int TKBrowser::BuildPrevPage(TKBrowserOwner &Owner, uint16_t Nr, uint16_t &Moved, bool CompletePage,
                             uint16_t ModifyCurDSRow, bool &Changed)
{
    Moved = 0;
    return unterLesesperre(
        [&] { return prevPage(Owner, Nr, Moved, CompletePage, ModifyCurDSRow, Changed); });
}

int TKBrowser::prevPage(TKBrowserOwner &Owner, uint16_t Nr, uint16_t &Moved, bool CompletePage,
                        uint16_t ModifyCurDSRow, bool &Changed)
{
    Changed = true;
    Moved = 0;
    const uint16_t F = FirstDSRow();
    if (F > FNrOfDSRows)
        return KBrNichts;
    RowRec RR = BSA[F];
    clearBuild(RR);
    RR.Status = 0;
    // The search takes the key itself or, if it is gone, an earlier one. The comparison with the
    // first row then decides whether one more step back is needed; stepping in both cases would
    // skip a record.
    int c = BRFindKeyAndRef(Owner, RR, -1);
    // When the first row's record vanished, the key before it is taken as it is.
    if (c == KBrOk && RR.IKS == BSA[F].IKS && RR.Ref == BSA[F].Ref)
        c = BRPrevKey(Owner, RR);
    if (c > KBrNichts)
        return c;
    int i = 0;
    c = zeilenLauf(Owner, RR, c, i, Nr, Nr, false, [this](RowRec &r, int) { insertAtTop(r); });
    if (c > KBrNichts)
        return c;
    Moved = uint16_t(i - 1);
    if (ModifyCurDSRow >= 1 && Moved == 0)
        SetCurDSRow(1);
    // The new rows stand above the old ones, so row Moved is the one next to the former first row.
    if (ModifyCurDSRow >= 2 && Moved > 0)
        SetCurDSRow(Moved);
    if (!CompletePage)
        return KBrOk;
    // With Moved at 0 the range is empty: no row is read, and Changed comes back false.
    return CompleteThisPage(Owner, Changed, 1, Moved);
}

int TKBrowser::BuildThisPage(TKBrowserOwner &Owner, bool &Changed)
{
    Changed = true;
    const uint16_t cur = FCurDSRow;
    // The current row is copied before the screen is cleared, as its key and reference are the
    // anchor for the whole rebuild.
    RowRec RR = BSA[cur];
    EmptyBrowScreen(1, false);
    RR.Status = 0;
    int c = BRFindKeyAndRef(Owner, RR, 0);
    if (c > KBrNichts)
        return c;
    if (c == KBrNichts) {
        // The record is gone: the next one in range, else the previous one. Both are looked
        // up from the record's key (after a failed look-up an SQLite table does not stand
        // at the key's place, so stepping from there would land elsewhere).
        const RowRec weg = RR;
        c = BRFindKeyAndRef(Owner, RR, 1);
        if (c > KBrNichts)
            return c;
        if (c != KBrOk || !KeyInRange(RR.IKS)) {
            RR = weg;
            c = BRFindKeyAndRef(Owner, RR, -1);
            if (c > KBrNichts)
                return c;
            if (c != KBrOk || !KeyInRange(RR.IKS)) {
                EmptyBrowScreen(1, true);
                SetCurDSRow(1);
                return KBrNichts;
            }
        }
    }
    BSA[FCurDSRow] = RR;
    bool ch = false;
    uint16_t Moved = 0;
    // The screen is filled below the anchor first, with keys alone; CompletePage stays false so
    // that the records are read once, at the end. With 10 rows and the cursor at 4, six rows are
    // asked for.
    c = BuildNextPage(Owner, uint16_t(FNrOfDSRows - FCurDSRow), Moved, false, 0, ch, 0);
    if (c > KBrNichts)
        return c;
    const bool full = FNrOfDSRows - FCurDSRow == Moved;
    if (!full || FCurDSRow != 1) {
        // The rest is filled from above. If 2 of 6 rows came from below, 10 - 2 - 1 = 7 are asked
        // for; when all come, the anchor is pushed down to row 8, which is Moved + 1.
        c = BuildPrevPage(Owner, uint16_t(FNrOfDSRows - Moved - 1), Moved, false, 0, ch);
        if (c > KBrNichts)
            return c;
        FCurDSRow = uint16_t(Moved + 1);
    }
    // The rows below were full but too few keys came from above, so a gap is left at the top. With
    // the cursor at 4 and one key above, the first filled row is 3, and two more rows are fetched
    // from below to scroll the gap away.
    if (full && FCurDSRow != cur) {
        c = BuildNextPage(Owner, uint16_t(FirstDSRow() - 1), Moved, false, 0, ch, 0);
        if (c > KBrNichts)
            return c;
    }
    if (FirstDSRow() != 1)
        moveFilledToTop();
    else if (LastDSRow() < FNrOfDSRows)
        EmptyBrowScreen(uint16_t(LastDSRow() + 1), false);
    return CompleteThisPage(Owner, Changed, 1, FNrOfDSRows);
}

// ---- Completion ------------------------------------------------------------------------------

int TKBrowser::CompleteThisPage(TKBrowserOwner &Owner, bool &Changed, uint16_t StartDSRow,
                                uint16_t EndDSRow)
{
    // Any code other than KBrOk from the owner ends the completion before a record is read.
    int r = Owner.PreCompletePage();
    if (r != KBrOk)
        return r;
    // The driver's state for the key is saved around the reading of the records and restored
    // afterwards, whatever the result was.
    if (SaveStatus)
        BRLSaveStatus();
    EndDSRow = std::min(EndDSRow, AllocNrOfDSRows);
    r = unterLesesperre([&] { return completeRows(Owner, Changed, StartDSRow, EndDSRow); });
    if (SaveStatus)
        BRLRestoreStatus();
    if (r != KBrOk)
        Owner.PostCompletePage();
    return r;
}

int TKBrowser::completeRows(TKBrowserOwner &Owner, bool &Changed, uint16_t StartDSRow,
                            uint16_t EndDSRow)
{
    Changed = false;
    StartDSRow = std::min(StartDSRow, AllocNrOfDSRows);
    EndDSRow = std::min(EndDSRow, AllocNrOfDSRows);
    int ergebnis = KBrOk;
    for (int i = std::max<int>(StartDSRow, 1); i <= EndDSRow; ++i) {
        RowRec &row = BSA[size_t(i)];
        if (row.Ref <= 0) {
            // The key was cleared but a text is still there, so the screen shows a row that no
            // longer exists. Emptying it counts as a change.
            if (!row.Row.isEmpty()) {
                clearBuild(row);
                clearKey(row);
                Changed = true;
            }
        } else if (!row.RowBuilt) {
            // A status at or below KBrStatusNieLesen keeps the record from being read; the owner
            // is still asked to build the row.
            if (row.Status > KBrStatusNieLesen) {
                UsedDriver.setLocatestattselect();
                const int g = BRGetRec(row, false, false);
                // Codes up to KBrGesperrt concern this one record: the row gets status -1 and the
                // page goes on. A higher code ends the whole page.
                if (g > KBrGesperrt)
                    return g;
                if (g != KBrOk)
                    row.Status = -1;
            }
            UsedDriver.setLocatestattselect();
            // The old text is kept here because BuildBrowScreenRow sets RowModified just for a row
            // built with KBrOk, and an unreadable row needs the comparison too.
            const QString alt = row.Row;
            const int b = BuildBrowScreenRow(Owner, row);
            if (b == KBrNichts && row.Status != 0) {
                // An unreadable record: its row is marked and the rows below it are still
                // built; the page then ends with the code of the unreadable row.
                row.RowModified = row.Row != alt;
                ergebnis = KBrNichts;
            } else if (b != KBrOk) {
                return b;
            }
        }
        // The flag is dropped once the row is done, so the next completion reads the record again
        // and notices changes in it.
        row.RowBuilt = false;
        Changed = Changed || row.RowModified;
    }
    // The flags have been gathered in Changed by now and are cleared for the next completion.
    for (int i = 1; i <= AllocNrOfDSRows; ++i)
        BSA[size_t(i)].RowModified = false;
    return ergebnis;
}

int TKBrowser::BuildBrowScreenRow(TKBrowserOwner &Owner, RowRec &RR)
{
    const QString alt = RR.Row;
    const int r = Owner.BuildRow(RR);
    if (r == KBrOk) {
        RR.RowModified = RR.Row != alt;
        RR.RowBuilt = true;
    }
    return r;
}

int TKBrowser::BRGetRec(RowRec &RR, bool AskUser, bool ReadFull)
{
    // Without the engine there are no locks or read lengths to set; the record is looked up by its
    // reference.
    if (!UsedDriver.hatIsam())
        return UsedDriver.trFindByRef(RR.Ref) ? KBrOk : KBrNichts;
    int s = KBrOk;
    if (UsedDriver.isamVarRec()) {
        s = UsedDriver.isamSetReadWorkLen(ReadFull ? KBrVarRecLeselaenge : VarRecMaxReadLen);
        if (s != KBrOk)
            return s;
    }
    uint16_t alteAnzahl = 0;
    KBrowserTreiber::LockAntwort alteAntwort;
    int32_t alteVerzoegerung = 0;
    // Reading without questions changes the engine's retry count, delay and question procedure.
    // The old values are saved first, as they have to be put back after the read.
    if (!AskUser) {
        s = UsedDriver.isamGetLockRetries(alteAnzahl, alteAntwort);
        if (s != KBrOk)
            return s;
        alteVerzoegerung = UsedDriver.isamLockDelay();
        UsedDriver.setIsamLockDelay(DelayTimeOnGetRec);
        // Lock questions are answered no without asking; others go to the saved procedure.
        UsedDriver.isamSetLockRetries(
            RetriesOnGetRec, [alteAntwort](const QByteArray &name, qddata::IFDUserMsgType f) {
                if (istAntwortFrage(f))
                    return false;
                return alteAntwort ? alteAntwort(name, f) : false;
            });
    }
    s = UsedDriver.isamGetRecByRefNr(RR.Ref);
    if (!AskUser) {
        // The settings are put back even after a failed read. An error in doing so is reported
        // only if the read itself went well.
        UsedDriver.setIsamLockDelay(alteVerzoegerung);
        const int z = UsedDriver.isamSetLockRetries(alteAnzahl, alteAntwort);
        if (z != KBrOk && s == KBrOk)
            s = z;
    }
    return s;
}

int TKBrowser::GetRowMatchingRec(TKBrowserOwner &Owner, RowRec &RR, bool AskUser, bool ReadFull,
                                 bool &Match)
{
    Match = false;
    UsedDriver.setLocatestattselect();
    const int r = BRGetRec(RR, AskUser, ReadFull);
    if (r == KBrOk) {
        // The text is built into a copy, so RR keeps what the screen shows. Match tells whether
        // the record still gives that text; a failed build leaves it false while the read's code
        // is returned.
        RowRec kopie = RR;
        UsedDriver.setLocatestattselect();
        if (Owner.BuildRow(kopie) == KBrOk)
            Match = kopie.Row == RR.Row;
    }
    return r;
}

// ---- Growing and shrinking -------------------------------------------------------------------

int TKBrowser::ExpandPage(TKBrowserOwner &Owner, uint16_t NewNrOfDSRows)
{
    if (NewNrOfDSRows > AllocNrOfDSRows)
        return KBrOk;
    SetNrOfDSRows(NewNrOfDSRows);
    // The new rows are filled from below first. Growing a full screen from 5 to 8 rows asks for 3;
    // if one comes, the other 2 are fetched from above.
    const uint16_t Nr = uint16_t(FNrOfDSRows - LastDSRow());
    uint16_t Moved = 0;
    bool ch = false;
    int r = BuildNextPage(Owner, Nr, Moved, true, 0, ch, 0);
    if (r != KBrOk)
        return r;
    if (Moved < Nr) {
        uint16_t oben = 0;
        r = BuildPrevPage(Owner, uint16_t(Nr - Moved), oben, true, 0, ch);
        // Rows inserted at the top push the current record down, and the cursor follows it.
        if (r == KBrOk)
            FCurDSRow = uint16_t(FCurDSRow + oben);
    }
    return r;
}

int TKBrowser::ShrinkPage(uint16_t NewNrOfDSRows)
{
    if (NewNrOfDSRows == 0)
        return KBrOk;
    // With the cursor at 8 and a new size of 5, d is 3: rows 4 to 8 move to 1 to 5 and the cursor
    // ends at 5.
    const uint16_t d = FCurDSRow > NewNrOfDSRows ? uint16_t(FCurDSRow - NewNrOfDSRows) : 0;
    SetNrOfDSRows(NewNrOfDSRows);
    if (d > 0) {
        // The screen scrolls up so that the current record stays visible as the last row.
        FCurDSRow = uint16_t(FCurDSRow - d);
        for (int a = 1; a <= FNrOfDSRows && a + d <= KBrMaxZeilen; ++a)
            std::swap(BSA[size_t(a)], BSA[size_t(a + d)]);
    }
    EmptyBrowScreen(uint16_t(FNrOfDSRows + 1), true);
    return KBrOk;
}

// ---- Recorded operations ---------------------------------------------------------------------

int TKBrowser::record(int code)
{
    // Any code other than KBrOk, KBrNichts included, marks the screen as not sound, so the next
    // page step rebuilds it first.
    OtherAction = false;
    StatusOK = code == KBrOk;
    return code;
}

int TKBrowser::HBuildFirstPage(TKBrowserOwner &Owner, bool &Changed)
{
    return record(BuildFirstPage(Owner, Changed));
}

int TKBrowser::HBuildLastPage(TKBrowserOwner &Owner, bool &Changed)
{
    return record(BuildLastPage(Owner, Changed));
}

// A page step: a screen whose last operation failed is built again first (OtherAction tells
// the owner), and the step runs when the screen is sound.
template <typename Step>
int TKBrowser::seitenSchritt(TKBrowserOwner &Owner, uint16_t &Moved, bool &Changed, Step step)
{
    Moved = 0;
    bool neu = false;
    int r = KBrOk;
    if (!StatusOK) {
        r = HBuildThisPage(Owner, Changed);
        neu = true;
    }
    // If the rebuild fails, StatusOK is still false, the step is left out and the rebuild's code
    // is returned.
    if (StatusOK)
        r = record(step());
    // Set last, because record clears OtherAction on each call.
    OtherAction = neu;
    return r;
}

int TKBrowser::HBuildNextPage(TKBrowserOwner &Owner, uint16_t Nr, uint16_t &Moved,
                              bool CompletePage, uint16_t ModifyCurDSRow, bool &Changed,
                              uint16_t Zusaetzlich)
{
    return seitenSchritt(Owner, Moved, Changed, [&] {
        return BuildNextPage(Owner, Nr, Moved, CompletePage, ModifyCurDSRow, Changed, Zusaetzlich);
    });
}

int TKBrowser::HBuildPrevPage(TKBrowserOwner &Owner, uint16_t Nr, uint16_t &Moved,
                              bool CompletePage, uint16_t ModifyCurDSRow, bool &Changed)
{
    return seitenSchritt(Owner, Moved, Changed, [&] {
        return BuildPrevPage(Owner, Nr, Moved, CompletePage, ModifyCurDSRow, Changed);
    });
}

int TKBrowser::HBuildThisPage(TKBrowserOwner &Owner, bool &Changed)
{
    Changed = true;
    // After a failure the current row may have no key to anchor the rebuild, so the first page is
    // built instead.
    if (!StatusOK && (FCurDSRow == 0 || FCurDSRow > LastDSRow()))
        return HBuildFirstPage(Owner, Changed);
    return record(BuildThisPage(Owner, Changed));
}

int TKBrowser::HExpandPage(TKBrowserOwner &Owner, uint16_t NewNrOfDSRows)
{
    if (StatusOK)
        return record(ExpandPage(Owner, NewNrOfDSRows));
    // On a screen that is not sound there are no rows to extend; the new size is set and the page
    // is built as a whole.
    if (NewNrOfDSRows <= AllocNrOfDSRows)
        SetNrOfDSRows(NewNrOfDSRows);
    bool ch = false;
    return HBuildThisPage(Owner, ch);
}

int TKBrowser::HShrinkPage(TKBrowserOwner &Owner, uint16_t NewNrOfDSRows)
{
    if (StatusOK)
        return record(ShrinkPage(NewNrOfDSRows));
    if (NewNrOfDSRows != 0)
        SetNrOfDSRows(NewNrOfDSRows);
    bool ch = false;
    return HBuildThisPage(Owner, ch);
}

int TKBrowser::HBuildNewPage(TKBrowserOwner &Owner, uint16_t NewKeyNr, const QString &NewKeyStr,
                             int32_t NewRef, uint16_t NewCurDSRow, uint16_t NewNrOfDSRows)
{
    if (NewNrOfDSRows > AllocNrOfDSRows)
        return record(KBrOk);
    // The size comes first, since the limits of the cursor depend on it.
    SetNrOfDSRows(NewNrOfDSRows);
    SetCurDSRow(std::clamp<uint16_t>(NewCurDSRow, 1, FNrOfDSRows));
    KeyNr = NewKeyNr;
    QString key = NewKeyStr.left(KBrKeyLaenge);
    int32_t ref = NewRef;
    clampToRange(key, ref);
    // BuildThisPage takes its anchor from the current row, so the wanted key and reference are put
    // there, already limited to the range.
    BSA[FCurDSRow].Ref = ref;
    BSA[FCurDSRow].IKS = key;
    bool Changed = false;
    return record(BuildThisPage(Owner, Changed));
}

// ---- Approximate positions -------------------------------------------------------------------

namespace {

// The margin added to the scale, by keys per scale unit (16-bit arithmetic).
uint16_t rand16(uint16_t Scale, int keys)
{
    // The caller makes sure there are at least two keys, so the division is defined. A q of 0
    // means more keys than scale units.
    const int q = Scale / keys;
    // Gives roughly n through two whole-number divisions. With Scale 100 and 50 keys, q is 2 and n
    // is 8: 100 / 8 = 12 and 100 / 12 = 8, so the margin is 8.
    auto teil = [Scale](int n) -> uint16_t {
        const uint16_t t = uint16_t(Scale / n);
        return t == 0 ? uint16_t(2) : uint16_t(Scale / t);
    };
    uint16_t m;
    if (q == 0)
        m = 2;
    else if (q == 1)
        m = teil(4);
    else if (q == 2)
        m = teil(8);
    else if (q <= 4)
        m = teil(10);
    else if (q <= 10)
        m = teil(25);
    else if (q <= 20)
        m = teil(50);
    else if (q <= 25)
        m = Scale;
    else if (q <= 33)
        m = uint16_t(2 * Scale);
    else
        m = uint16_t(4 * Scale);
    m = std::max<uint16_t>(m, 2);
    // The margin is made even because HGetApprRelPos takes half of it off at each end.
    return uint16_t(m & ~1u);
}

} // namespace

int TKBrowser::HGetApprRelPos(uint16_t &RelPos, uint16_t Scale, const QString &UserKey,
                              int32_t UserDatRef)
{
    RelPos = 0;
    int r = readLockBegin();
    if (r != KBrOk)
        return record(r);
    int s = KBrOk;
    // Only the engine answers a position; without it no count is needed.
    const int keys = UsedDriver.hatIsam() ? UsedDriver.trUsedKeys(KeyNr) : 0;
    if (keys >= 2) {
        const uint16_t m = rand16(Scale, keys);
        uint16_t pos = 0;
        s = UsedDriver.isamGetApprRelPos(KeyNr, pos, uint16_t(Scale + m), UserKey, UserDatRef);
        if (s == KBrOk) {
            // The engine's estimate never reaches the ends of its scale.
            const uint16_t halb = uint16_t(m / 2);
            // Half the margin is taken off and the rest limited to the scale. With Scale 100 and a
            // margin of 8 the engine works on 108: its 54 becomes 50, 3 becomes 0 and 106 becomes
            // 100.
            RelPos = pos <= halb ? uint16_t(0) : std::min<uint16_t>(uint16_t(pos - halb), Scale);
        }
    }
    const int e = readLockEnd();
    return record(s != KBrOk ? s : e);
}

int TKBrowser::HGetApprKeyAndRef(TKBrowserOwner &Owner, uint16_t RelPos, uint16_t Scale,
                                 QString &UserKey, int32_t &UserDatRef)
{
    RowRec RR;
    // Without the engine every record shows at 0, so the first one stands for every position
    // below the end.
    if (RelPos == 0 || (RelPos < Scale && !UsedDriver.hatIsam())) {
        const int c = record(BRFindKeyAndRef(Owner, RR, 1));
        if (c == KBrOk) {
            UserKey = RR.IKS;
            UserDatRef = RR.Ref;
        }
        return c;
    }
    if (RelPos >= Scale) {
        RR.IKS = QString(KBrKeyLaenge, QChar(0xFF));
        RR.Ref = KBrGrosseRef;
        const int c = record(BRFindKeyAndRef(Owner, RR, -1));
        if (c == KBrOk) {
            UserKey = RR.IKS;
            UserDatRef = RR.Ref;
        }
        return c;
    }
    // Cleared before the search, so the caller gets no old key if it fails.
    UserKey.clear();
    UserDatRef = 0;
    const int r = readLockBegin();
    if (r != KBrOk)
        return record(r);
    // A point of the search: probe is the position asked for, gemessen the position HGetApprRelPos
    // then gives for the key found. The two can differ, so both are kept.
    struct Punkt
    {
        QString key;
        int32_t ref = 0;
        uint16_t probe = 0;
        uint16_t gemessen = 0;
    };
    Punkt L;
    Punkt H{QString(KBrKeyLaenge, QChar(0xFF)), KBrGrosseRef, Scale, Scale};
    Punkt C;
    C.probe = uint16_t(Scale / 2);
    auto abstand = [RelPos](const Punkt &p) { return std::abs(int(p.gemessen) - int(RelPos)); };
    const Punkt *antwort = nullptr;
    int s = KBrOk;
    // Halves the interval between L and H by probe while comparing the measured positions. For
    // RelPos 30 on a scale of 100 it probes 50; measured 55, that becomes H and the next probe is
    // 25; measured 27, that becomes L and the next is 37.
    while (!antwort) {
        s = record(UsedDriver.isamGetApprKeyAndRef(KeyNr, C.probe, Scale, C.key, C.ref));
        if (s != KBrOk)
            break;
        // This takes the read lock again while it is held here; the nesting counter keeps the
        // inner end from releasing it.
        s = HGetApprRelPos(C.gemessen, Scale, C.key, C.ref);
        if (s != KBrOk)
            break;
        if (C.gemessen == RelPos) {
            antwort = &C;
            break;
        }
        if (C.gemessen > RelPos)
            H = C;
        else
            L = C;
        // Once both ends give the same key or the same measured position, further halving cannot
        // separate them, and the last point is the answer.
        if ((L.key == H.key && L.ref == H.ref) || L.gemessen == H.gemessen) {
            antwort = &C;
            break;
        }
        const uint16_t neu = uint16_t((int(L.probe) + int(H.probe)) / 2);
        // The probes are now next to each other. The point measured closest to RelPos wins, and on
        // a tie the last one stays.
        if (neu == L.probe || neu == H.probe) {
            antwort = &C;
            if (abstand(L) < abstand(*antwort))
                antwort = &L;
            if (abstand(H) < abstand(*antwort))
                antwort = &H;
            break;
        }
        C.probe = neu;
    }
    if (antwort) {
        UserKey = antwort->key;
        UserDatRef = antwort->ref;
    }
    const int e = readLockEnd();
    // After an error s has already been recorded by the call that failed, so it is returned
    // without recording it again.
    return antwort ? record(e) : s;
}
