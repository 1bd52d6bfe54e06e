/*
 * Limits how many tables are open at once and holds the steps that open, create, close, delete and
 * rebuild a table's files. Drivers in use sit in a circular list of slots, the least recently used
 * at the head, and a shared count tracks the file handles they occupy. OpenIFD closes older tables
 * when the count would run over, claims a slot and lets OpenFilePrim do the opening, with a
 * rebuild or creation if the user agrees. CloseFilePrim gives slot and handles back. The ring must
 * be built before the first open.
 */
#include "isam/IFDriverRing.h"

#include "isam/IsamFile.h"
#include "isam/IsamStatus.h"

#include <new>

namespace qdisam {

namespace {

// Constant-initialised, so it outlives every driver and the engine's exit step.
std::unique_ptr<OpenFileRing> ringStore;

std::unique_ptr<OpenFileRing> &ringHolder()
{
    return ringStore;
}

// A slot whose table may be closed to make room: not shared, or shared and holding none of
// this station's locks.
bool mayClose(OpenDriverList *slot)
{
    if (!slot->DPtr_ || !isamDriverValid(slot->DPtr_))
        return false;
    IFDriverLow &d = **slot->DPtr_;
    return !d.Net || !d.LockIsLeft();
}

// Asks the driver's callback, keeping the engine status as it was.
bool askUser(IFDriverLow &d, IFDUserMsgType question)
{
    IsamStatusImage status;
    IsamSaveStatus(status);
    const bool yes = d.FuncYesNoRequest && d.FuncYesNoRequest(d.DriverName, question);
    IsamRestoreStatus(status);
    return yes;
}

// The head is the oldest slot and head->Prev the newest. In a ring A, B, C, D with head A, using B
// gives A, C, D, B; using A merely moves the head to B, since A then stands right before it.
void makeMostRecent(OpenFileRing &r, OpenDriverList *slot)
{
    OpenDriverList *newest = r.head->Prev;
    if (slot == newest)
        return;
    if (slot == r.head) {
        r.head = r.head->Next;
        return;
    }
    slot->Prev->Next = slot->Next;
    slot->Next->Prev = slot->Prev;
    newest = r.head->Prev;
    slot->Prev = newest;
    slot->Next = r.head;
    newest->Next = slot;
    r.head->Prev = slot;
}

} // namespace

// ---- The ring --------------------------------------------------------------------------------

OpenFileRing *isamOpenFileRing()
{
    return ringHolder().get();
}

// The ring is complete before it replaces the current one, so a failed build leaves that in place.
// A successful build frees the former slots, and pointers to them become invalid.
bool isamBuildOpenFileRing(uint16_t size)
{
    std::unique_ptr<OpenFileRing> r(new (std::nothrow) OpenFileRing);
    if (!r || size == 0)
        return false;
    r->size = size;
    try {
        r->slotStore.reserve(size);
        for (uint16_t i = 0; i < size; ++i) {
            std::unique_ptr<OpenDriverList> slot(new (std::nothrow) OpenDriverList);
            if (!slot)
                return false;
            r->slotStore.push_back(std::move(slot));
        }
    } catch (const std::bad_alloc &) {
        return false;
    }
    for (uint16_t i = 0; i < size; ++i) {
        r->slotStore[i]->Next = r->slotStore[(i + 1) % size].get();
        r->slotStore[i]->Prev = r->slotStore[(i + size - 1) % size].get();
    }
    r->head = r->slotStore.front().get();
    ringHolder() = std::move(r);
    return true;
}

void isamFreeOpenFileRing()
{
    ringHolder().reset();
}

std::vector<OpenDriverList *> isamRingSlots()
{
    std::vector<OpenDriverList *> list;
    OpenFileRing *r = isamOpenFileRing();
    if (!r)
        return list;
    OpenDriverList *s = r->head;
    do {
        list.push_back(s);
        s = s->Next;
    } while (s != r->head);
    return list;
}

bool isamCloseRingTables()
{
    for (OpenDriverList *slot : isamRingSlots()) {
        if (!slot->DPtr_)
            continue;
        if (!isamDriverValid(slot->DPtr_)) {
            if (DebugStack *s = activeDebugStack())
                s->PushError(slot->DPtr_, -1, ErrInvalidDriver, 0, 0, 1);
            return false;
        }
        if (!(*slot->DPtr_)->CloseFilePrim(slot))
            return false;
    }
    return true;
}

// Settles the books only, without closing a file. Afterwards no slot points at the variable of a
// driver that is being freed, and its handles no longer count as in use.
void forgetRingSlotOf(const IFDriverLow *driver)
{
    OpenFileRing *r = isamOpenFileRing();
    if (!r || !driver->IFDAdresse)
        return;
    for (auto &slot : r->slotStore) {
        if (slot->DPtr_ == driver->IFDAdresse) {
            r->handlesInUse -= slot->UsedHandles;
            slot->UsedHandles = 0;
            slot->DPtr_ = nullptr;
        }
    }
    if (r->relinkDriver == driver->IFDAdresse)
        r->relinkDriver = nullptr;
}

// ---- Primitives of the driver ----------------------------------------------------------------

uint16_t IFDriverLow::HandlesNeeded() const
{
    // The result runs from 1 to 3: a shared driver with keys that is not AllReadOnly needs 3, an
    // unshared one with neither keys nor Save needs 1.
    uint16_t d = 1;
    if (NrOfKeys > 0)
        ++d;
    if ((Net && !AllReadOnly) || (!Net && Save && !ReadOnly))
        ++d;
    return d;
}

OpenDriverList *IFDriverLow::IsInOpenList() const
{
    OpenFileRing *r = isamOpenFileRing();
    if (!r || !IFDAdresse)
        return nullptr;
    OpenDriverList *s = r->head->Prev;
    for (;;) {
        if (s->DPtr_ == IFDAdresse)
            return s;
        if (s == r->head)
            return nullptr;
        s = s->Prev;
    }
}

bool IFDriverLow::OpenIFD(bool RelinkInProgress)
{
    OpenFileRing *r = isamOpenFileRing();
    if (!r) {
        PushErrorSelfM100(ErrEngineNotStarted, 1);
        return false;
    }
    OpenDriverList *slot = IsInOpenList();
    if (!slot) {
        const uint16_t d = HandlesNeeded();
        // One handle of the ring size stays unused. With size 20, 18 in use and 3 needed, excess
        // is 18 + 3 - 20 + 1 = 2, so tables holding at least 2 handles have to be closed; with 16
        // in use it is 0 and nothing closes.
        const int32_t excess = r->handlesInUse + d - r->size + 1;
        if (excess <= 0) {
            OpenDriverList *s = r->head;
            do {
                if (!s->DPtr_) {
                    slot = s;
                    break;
                }
                s = s->Next;
            } while (s != r->head);
            if (!slot) {
                PushErrorSelfM100(ErrRingFull, 1);
                return false;
            }
        } else {
            if (!RelinkInProgress && r->relinkDriver != IFDAdresse) {
                r->relinkDriver = IFDAdresse;
                r->reverse = false;
            }
            std::vector<OpenDriverList *> listed;
            bool again = true;
            while (again) {
                again = false;
                OpenDriverList *const start = r->reverse ? r->head->Prev : r->head;
                OpenDriverList *cur = start;
                listed.clear();
                int32_t freed = 0;
                while (freed < excess) {
                    const bool candidate = mayClose(cur);
                    // When relinking reaches the remembered driver as the next to close, the scan
                    // starts over from the newest slot backwards. The flag stays set for later
                    // opens until a different driver opens outside relinking.
                    if (candidate && !r->reverse && cur->DPtr_ == r->relinkDriver &&
                        RelinkInProgress) {
                        r->reverse = true;
                        again = true;
                        break;
                    }
                    if (candidate) {
                        listed.push_back(cur);
                        freed += cur->UsedHandles;
                    }
                    cur = r->reverse ? cur->Prev : cur->Next;
                    // A full circle without enough handles ends the open. Tables are closed only
                    // after the scan, so at this point none has been given up in vain.
                    if (cur == start && freed < excess) {
                        PushErrorSelfM100(ErrRingFull, 2);
                        return false;
                    }
                }
            }
            for (OpenDriverList *s : listed) {
                if (!(*s->DPtr_)->CloseFilePrim(s))
                    return false;
            }
            // At least one table was listed, because excess is above 0 on this path; the first
            // one's slot is taken over.
            slot = listed.front();
        }
        slot->DPtr_ = IFDAdresse;
        if (!OpenFilePrim()) {
            // CloseFilePrim may have emptied the slot on the way, so it is released only if it
            // still names this driver.
            if (slot->DPtr_ == IFDAdresse) {
                r->handlesInUse -= slot->UsedHandles;
                slot->UsedHandles = 0;
                slot->DPtr_ = nullptr;
            }
            return false;
        }
        slot->UsedHandles = d;
        r->handlesInUse += d;
    }
    makeMostRecent(*r, slot);
    return true;
}

bool IFDriverLow::OpenFilePrim()
{
    bool rebuilt = false;
    bool created = false;
    // Repeats the open after each repair. The two flags allow one rebuild and one creation, so the
    // loop ends even when neither helps: a file still missing after its creation is reported, not
    // asked about again.
    for (;;) {
        const int32_t cls = biOpenFileBlock();
        if (cls == 0)
            return true;
        const int32_t code = IsamErrorNr;
        if (cls == 2) {
            PushErrorSelfM1IE00(1);
            return false;
        }
        if (code == ErrIndexUnusable || code == ErrPageSizeMismatch || code == ErrKeysMismatch) {
            if (ReadOnly) {
                PushErrorSelfM100(ErrReadOnlyIndexDefect, 2);
                return false;
            }
            // A rebuild that did not make the table open ends the open instead of asking again.
            if (rebuilt || !askUser(*this, IUIndexDefect)) {
                if (DebugStack *s = activeDebugStack())
                    s->PushError(IFDAdresse, 4, code, 0, 0, 3);
                return false;
            }
            rebuilt = true;
            if (!RebuildPrim())
                return false;
            continue;
        }
        if (code == ErrFileNotFound) {
            if (!CreateOnFail) {
                PushErrorSelfM100(ErrFilesMissing, 4);
                return false;
            }
            if (created) {
                PushErrorSelfM1IE00(5);
                return false;
            }
            if (!askUser(*this, IUFileNotExist)) {
                PushErrorSelfM100(ErrCreateDeclined, 5);
                return false;
            }
            created = true;
            if (!CreateFilePrim())
                return false;
            continue;
        }
        PushErrorSelfM1IE00(6);
        return false;
    }
}

bool IFDriverLow::CreateFilePrim()
{
    if (!CloseFilePrim(nullptr))
        return false;
    if (biCreateFileBlock() > 0) {
        PushErrorSelfM1IE00(1);
        return false;
    }
    return true;
}

// A closed table counts as success and leaves the ring alone. On ErrCloseFailed the slot and
// handles are still given back though the answer is false; on another error the table keeps both.
// SPtr saves the search when the caller knows the slot.
bool IFDriverLow::CloseFilePrim(OpenDriverList *SPtr)
{
    bool ok = true;
    if (FileBlockPtr) {
        if (biCloseFileBlock() > 0) {
            const int32_t code = IsamErrorNr;
            PushErrorSelfM1IE00(1);
            ok = false;
            if (code != ErrCloseFailed)
                return false;
            // The file layer has dropped the table all the same.
            FileBlockPtr = nullptr;
        }
        OpenDriverList *slot = SPtr ? SPtr : IsInOpenList();
        if (slot) {
            if (OpenFileRing *r = isamOpenFileRing())
                r->handlesInUse -= slot->UsedHandles;
            slot->UsedHandles = 0;
            slot->DPtr_ = nullptr;
        }
    }
    ActiveKeyNr = 0;
    return ok;
}

bool IFDriverLow::driverChecked()
{
    const int32_t fault = CheckIFDriver();
    if (fault > 0)
        PushErrorSelfM100(fault, 1);
    return fault <= 0;
}

bool IFDriverLow::DeleteFilePrim()
{
    if (!driverChecked())
        return false;
    if (FileBlockPtr && !CloseFilePrim(nullptr))
        return false;
    if (biDeleteFileBlock() > 0) {
        PushErrorSelfM1IE00(2);
        return false;
    }
    return true;
}

bool IFDriverLow::RebuildPrim()
{
    if (!driverChecked())
        return false;
    // The tables of other drivers are closed too; they find no slot at their next OpenIFD and open
    // afresh.
    if (!isamCloseRingTables())
        return false;
    biRebuild();
    if (!IsamSuccess) {
        PushErrorSelfM1IE00(2);
        return false;
    }
    return true;
}

// The answer belongs in altnet of WechselZuFile, which puts it back into Net. A second call in
// memory mode changes nothing and returns the present Net, so the first answer is the one to keep.
bool IFDriverLow::WechselZuMem()
{
    if (MitMem)
        return Net;
    const bool former = Net;
    MitMem = true;
    Net = false;
    if (FileBlockPtr) {
        for (IsamFile *f : {&FileBlockPtr->ixFile, &FileBlockPtr->datFile}) {
            if (f->isOpen())
                IsamLoadIntoMemory(*f);
        }
    }
    return former;
}

void IFDriverLow::WechselZuFile(bool altnet, bool mitspeichern)
{
    if (!MitMem)
        return;
    // The flush has to precede the release of the memory copies; with mitspeichern false it is
    // left out.
    if (mitspeichern && FileBlockPtr)
        biFlushBuffer();
    MitMem = false;
    Net = altnet;
    if (FileBlockPtr) {
        for (IsamFile *f : {&FileBlockPtr->ixFile, &FileBlockPtr->datFile})
            IsamFreeMemory(*f);
    }
}

} // namespace qdisam
