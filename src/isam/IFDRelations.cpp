/*
 * Keeps for each dependent driver a linked list of its masters and answers questions about the
 * graph these lists form. A relation joins the list only after test keys, built over a filled work
 * buffer, show that the master key, and the derived key if one is named, carry an int32 in the
 * five-byte encoding. Only the dependent stores a relation, so finding a master's dependents means
 * scanning isamDriverList(). Nonzero link values are looked up in the masters' keys by
 * CheckRelationKeyExistance. Automatic links may reach a driver by one path only; LinkFlag, shared
 * by all walks, marks the drivers already reached.
 */
#include "isam/IFDRelations.h"

#include "base/IFDKey.h"
#include "isam/IsamFile.h"
#include "isam/IsamStatus.h"

#include <climits>
#include <cstring>
#include <vector>

namespace qdisam {

namespace {

// Reports against the given driver, which need not be the one running: masterHasNumber names the
// master this way. Without an active debug stack nothing is recorded, so callers also signal
// failure by their return value.
void pushFor(IFDriverPtr driver, int32_t code, uint16_t keyNr, int32_t subNr)
{
    if (DebugStack *s = activeDebugStack())
        s->PushError(driver, -1, code, keyNr, 0, subNr);
}

// The validity check of a driver variable (24607 when it holds no driver).
bool checkDriver(IFDriverPtr p, IFDriverPtr forDriver, int32_t subNr)
{
    if (isamDriverValid(p))
        return true;
    pushFor(forDriver, ErrInvalidDriver, 0, subNr);
    return false;
}

// Whether key keyNr of d carries field as the five-byte encoding at its start (or end): tried
// with 0 and with the largest value over a work buffer of bytes 1. The work buffer is put back
// from the save buffer afterwards.
bool fieldTest(IFDriverLow &d, uint16_t keyNr, LinkTypePtr field, bool atStart)
{
    // The first and the last of the field's four bytes must lie in the buffer, since writeLink
    // fills all four. Leaving here is possible without a restore because the buffer is still
    // untouched.
    if (!d.FieldInBuffer(field) || !d.FieldInBuffer(reinterpret_cast<uint8_t *>(field) + 3))
        return false;
    std::memset(d.WorkBuffer, 1, d.BufferSize);
    bool ok = true;
    // One value could match by chance, through the filler or a fixed part of the key. A key part
    // that follows the field from 0 to 2147483647 must be built from it.
    for (int32_t value : {0, INT32_MAX}) {
        writeLink(field, value);
        const QByteArray key = d.BuildKey(d.WorkBuffer, keyNr);
        if (key.size() < 5 || IFDKeyToLong(atStart ? key.left(5) : key.right(5)) != value) {
            ok = false;
            break;
        }
    }
    d.RestoreWorkBuffer();
    return ok;
}

// Whether key keyNr of the master is exactly the encoding of an int32 of its record.
bool masterKeyIsNumber(IFDriverLow &m, uint16_t keyNr)
{
    bool ok = true;
    // All four bytes of the number are alike, so neither its offset in the record nor the byte
    // order matters: filler 1 gives 0x01010101 = 16843009, filler 127 gives 0x7F7F7F7F =
    // 2139062143. Comparing the whole key also rules out further key parts.
    for (uint8_t fill : {uint8_t(1), uint8_t(127)}) {
        std::memset(m.WorkBuffer, fill, m.BufferSize);
        const int32_t every = fill == 1 ? 16843009 : 2139062143;
        if (m.BuildKey(m.WorkBuffer, keyNr) != IFDLongToKey(every)) {
            ok = false;
            break;
        }
    }
    m.RestoreWorkBuffer();
    return ok;
}

// Follows automatic links depth first and returns true once a driver is reached a second time.
// With A to B, A to C, B to D and C to D, the second arrival at D finds its LinkFlag set. Flags
// are left set, so CheckDoubleLink clears them before each walk. A depth beyond 1000 counts as a
// double link too.
bool walkAutomatic(IFDriverLow &d, int depth)
{
    if (depth > 1000)
        return true;
    for (RelationDescr *r = d.RelationListPtr.get(); r; r = r->NextRelationDsc.get()) {
        if (!r->AutomaticLink || !isamDriverValid(r->RelationDPtr))
            continue;
        IFDriverLow &master = **r->RelationDPtr;
        if (master.LinkFlag)
            return true;
        master.LinkFlag = true;
        if (walkAutomatic(master, depth + 1))
            return true;
    }
    return false;
}

// Searches all relations, automatic or not. Drivers stay in seen after their branch is done, so
// each is expanded once and a circle of relations still ends.
bool relatedVia(const IFDriverLow &d, IFDriverPtr target, std::vector<const IFDriverLow *> &seen)
{
    for (const IFDriverLow *s : seen) {
        if (s == &d)
            return false;
    }
    seen.push_back(&d);
    for (RelationDescr *r = d.RelationListPtr.get(); r; r = r->NextRelationDsc.get()) {
        if (r->RelationDPtr == target)
            return true;
        if (isamDriverValid(r->RelationDPtr) && relatedVia(**r->RelationDPtr, target, seen))
            return true;
    }
    return false;
}

// Switches off the first automatic link to target found depth first and returns the driver that
// owns it. The relation itself stays in the list, and one call cuts one link at most. The depth
// limit stands in for a list of visited drivers.
IFDriverPtr cutAutomatic(IFDriverLow &d, IFDriverPtr target, int depth)
{
    if (depth > 1000)
        return nullptr;
    for (RelationDescr *r = d.RelationListPtr.get(); r; r = r->NextRelationDsc.get()) {
        if (!r->AutomaticLink)
            continue;
        if (r->RelationDPtr == target) {
            r->AutomaticLink = false;
            return d.IFDAdresse;
        }
        if (isamDriverValid(r->RelationDPtr)) {
            if (IFDriverPtr cut = cutAutomatic(**r->RelationDPtr, target, depth + 1))
                return cut;
        }
    }
    return nullptr;
}

// Whether the master's key holds the encoding of value; false with the failure pushed.
bool masterHasNumber(IFDriverLow &master, const RelationDescr &r, int32_t value)
{
    bool found = false;
    // Class 2 is reported as a locked master and higher classes with the engine's own number.
    // Class 1, or class 0 with found still false, means that the number is missing.
    const int32_t cls = master.biKeyExists(r.RelationAutoKeyNr, 0, IFDLongToKey(value), found);
    if (cls == 0 && found)
        return true;
    if (cls == 2)
        pushFor(r.RelationDPtr, ErrMasterLocked, r.RelationAutoKeyNr, 3);
    else if (cls > 1)
        pushFor(r.RelationDPtr, IsamErrorNr, r.RelationAutoKeyNr, 4);
    else
        pushFor(r.RelationDPtr, ErrMasterMissing, r.RelationAutoKeyNr, 2);
    return false;
}

} // namespace

// Copied byte by byte because a field in a packed record may be unaligned for an int32_t.
int32_t readLink(const LinkTypePtr field)
{
    int32_t v = 0;
    std::memcpy(&v, field, 4);
    return v;
}

void writeLink(LinkTypePtr field, int32_t value)
{
    std::memcpy(field, &value, 4);
}

// The field may lie anywhere in a packed record: it is only pointed at, never read as int32_t.
void IFDriverLow::SetAutoKeyPrim(uint16_t AutoKeyNr, int32_t *AutoKey)
{
    // Must come first: key numbers start at 1, and KeyDescr is indexed with AutoKeyNr - 1 below.
    if (!KeyValid(AutoKeyNr)) {
        PushErrorSelfM100(ErrAutoKeyUndefined, 1);
        return;
    }
    if (!FieldInBuffer(AutoKey)) {
        PushErrorSelfM100(ErrFieldOutsideBuffer, 2);
        return;
    }
    // The number has to be the last five bytes of the key, because CreateAKPrim reads everything
    // before them as the prefix.
    if (!fieldTest(*this, AutoKeyNr, AutoKey, false)) {
        PushErrorSelfM100(ErrAutoFieldNotAtKeyEnd, 3);
        return;
    }
    // Only the address is kept. AddPrim later writes the new number through it, so it must go on
    // pointing into the work buffer.
    KeyDescr[AutoKeyNr - 1].AutoKey = AutoKey;
}

// Makes every check on the two keys and the link field before the list is touched, so a refusal up
// to there leaves nothing to undo. Only the double link test needs the relation in place and takes
// it out again on failure.
void IFDriverLow::SetRelationDriverPrim(IFDriverPtr ParRDPtr, uint16_t ParRelationAutoKeyNr,
                                        int32_t &ParDerivedKey, uint16_t ParDerivedKeyNr,
                                        bool ParAutomaticLink)
{
    if (!checkDriver(ParRDPtr, IFDAdresse, 1))
        return;
    IFDriverLow &master = **ParRDPtr;
    if (ParRDPtr == IFDAdresse || &master == this) {
        PushErrorSelfM100(ErrSelfRelation, 2);
        return;
    }
    if (FindRelationDescrInList(ParRDPtr)) {
        PushErrorSelfM100(ErrRelationExists, 3);
        return;
    }
    if (!master.KeyValid(ParRelationAutoKeyNr)) {
        PushErrorSelfM100(ErrMasterKeyUndefined, 4);
        return;
    }
    // A link value must lead to one master record, which a key with duplicates could not promise.
    if (master.KeyDescr[ParRelationAutoKeyNr - 1].AllowDupKey) {
        PushErrorSelfM100(ErrMasterKeyAllowsDups, 5);
        return;
    }
    if (master.CheckDepExOnDelete && ParDerivedKeyNr == 0) {
        PushErrorSelfM100(ErrNoDerivedKeyNr, 6);
        return;
    }
    std::unique_ptr<RelationDescr> descr(new (std::nothrow) RelationDescr);
    if (!descr) {
        PushErrorSelfM100(ErrNoMemoryForRelation, 7);
        return;
    }
    // A link field and a derived key each serve one relation only. Number 0 means that no derived
    // key is given and may occur repeatedly.
    for (RelationDescr *r = RelationListPtr.get(); r; r = r->NextRelationDsc.get()) {
        if (r->DerivedKey == &ParDerivedKey) {
            PushErrorSelfM100(ErrLinkFieldTaken, 8);
            return;
        }
        if (ParDerivedKeyNr != 0 && r->DerivedKeyNr == ParDerivedKeyNr) {
            PushErrorSelfM100(ErrDerivedKeyTaken, 9);
            return;
        }
    }
    if (ParDerivedKeyNr != 0) {
        // The link must lead the derived key, so that the entries of one master number lie next to
        // each other in it.
        if (!fieldTest(*this, ParDerivedKeyNr, &ParDerivedKey, true)) {
            PushErrorSelfM100(ErrLinkFieldNotAtKeyStart, 10);
            return;
        }
    } else if (!FieldInBuffer(&ParDerivedKey)) {
        PushErrorSelfM100(ErrFieldOutsideBuffer, 11);
        return;
    }
    if (!masterKeyIsNumber(master, ParRelationAutoKeyNr)) {
        PushErrorSelfM100(ErrMasterKeyNotNumber, 12);
        return;
    }
    descr->RelationDPtr = ParRDPtr;
    descr->RelationAutoKeyNr = ParRelationAutoKeyNr;
    descr->DerivedKey = &ParDerivedKey;
    descr->DerivedKeyNr = ParDerivedKeyNr;
    descr->AutomaticLink = ParAutomaticLink;
    // Taken before the move into the list, which leaves descr empty; the rollback below still
    // needs it.
    RelationDescr *added = descr.get();
    std::unique_ptr<RelationDescr> *tail = &RelationListPtr;
    while (*tail)
        tail = &(*tail)->NextRelationDsc;
    *tail = std::move(descr);
    if (!ParAutomaticLink)
        return;
    // Every driver is tested, not just this one: the new link can complete a second path for a
    // driver that reaches this one through its own automatic links.
    for (IFDriverPtr p : isamDriverList()) {
        if ((*p)->CheckDoubleLink()) {
            PushErrorSelfM100(ErrDoubleAutoLink, 13);
            RemoveRelationDriverPrim(added->RelationDPtr);
            return;
        }
    }
}

void IFDriverLow::RemoveRelationDriverPrim(IFDriverPtr RDPtr)
{
    if (!checkDriver(RDPtr, IFDAdresse, 1))
        return;
    // Walking over the owning pointers lets the head of the list be unlinked like any other entry.
    for (std::unique_ptr<RelationDescr> *link = &RelationListPtr; *link;
         link = &(*link)->NextRelationDsc) {
        if ((*link)->RelationDPtr == RDPtr) {
            // The entry is held in gone while its successor moves up; otherwise the rest of the
            // chain would be destroyed with it.
            std::unique_ptr<RelationDescr> gone = std::move(*link);
            *link = std::move(gone->NextRelationDsc);
            return;
        }
    }
    PushErrorSelfM100(ErrNoRelationDescr, 1);
}

RelationDescr *IFDriverLow::FindRelationDescrInList(IFDriverPtr RDPtr) const
{
    for (RelationDescr *r = RelationListPtr.get(); r; r = r->NextRelationDsc.get()) {
        if (r->RelationDPtr == RDPtr)
            return r;
    }
    return nullptr;
}

RelationDescr *IFDriverLow::CheckAndFindRelationDescrInList(IFDriverPtr RDPtr)
{
    if (!checkDriver(RDPtr, IFDAdresse, 1))
        return nullptr;
    RelationDescr *r = FindRelationDescrInList(RDPtr);
    if (!r)
        PushErrorSelfM100(ErrNoRelationDescr, 2);
    return r;
}

bool IFDriverLow::CheckRelationDriverInList(IFDriverPtr RDPtr) const
{
    return FindRelationDescrInList(RDPtr) != nullptr;
}

bool IFDriverLow::IsRelatedPrim(IFDriverPtr RDPtr) const
{
    std::vector<const IFDriverLow *> seen;
    return relatedVia(*this, RDPtr, seen);
}

IFDriverPtr IFDriverLow::CutAutoRelationPrim(IFDriverPtr RDPtr)
{
    return cutAutomatic(*this, RDPtr, 0);
}

// Steps through the dependents in driver list order: nullptr starts, and the last result
// continues. If A and C of a list A, B, C depend on this driver, the calls give A, C and nullptr.
// A DDPtr that is not in the list also gives nullptr.
IFDriverPtr IFDriverLow::GetNextDependentDriverPrim(IFDriverPtr DDPtr) const
{
    const std::vector<IFDriverPtr> list = isamDriverList();
    size_t i = 0;
    if (DDPtr) {
        while (i < list.size() && list[i] != DDPtr)
            ++i;
        if (i == list.size())
            return nullptr;
        ++i;
    }
    for (; i < list.size(); ++i) {
        if (!isamDriverValid(list[i]))
            return nullptr;
        if ((*list[i])->FindRelationDescrInList(IFDAdresse))
            return list[i];
    }
    return nullptr;
}

// True as well when no driver depends on this one.
bool IFDriverLow::DerivedKeyExForAllDep() const
{
    for (IFDriverPtr p : isamDriverList()) {
        const RelationDescr *r = (*p)->FindRelationDescrInList(IFDAdresse);
        if (r && r->DerivedKeyNr == 0)
            return false;
    }
    return true;
}

bool IFDriverLow::DriverIsRelationDriver() const
{
    for (IFDriverPtr p : isamDriverList()) {
        if (*p != this && (*p)->FindRelationDescrInList(IFDAdresse))
            return true;
    }
    return false;
}

// The driver itself starts unflagged, yet a circle is still found: with A to B and B to A, the
// walk flags B, then A, and meets B again.
bool IFDriverLow::CheckDoubleLink()
{
    for (IFDriverPtr p : isamDriverList())
        (*p)->LinkFlag = false;
    return walkAutomatic(*this, 0);
}

bool IFDriverLow::CheckRelationKeyExistance()
{
    const uint16_t previous = InitSubFunction(210);
    bool ok = true;
    for (RelationDescr *r = RelationListPtr.get(); r && ok; r = r->NextRelationDsc.get()) {
        const int32_t link = readLink(r->DerivedKey);
        // Link value 0 stands for no master and needs no lookup.
        if (link == 0)
            continue;
        if (!checkDriver(r->RelationDPtr, IFDAdresse, 1)) {
            ok = false;
            break;
        }
        IFDriverLow &master = **r->RelationDPtr;
        if (!master.OpenIFD(false)) {
            ok = false;
            break;
        }
        // The master is asked nothing while it is checked.
        const FuncUserYesNo own = master.FuncYesNoRequest;
        master.FuncYesNoRequest = [](const QByteArray &, IFDUserMsgType) { return false; };
        ok = masterHasNumber(master, *r, link);
        if (ok && r->SecondaryLink) {
            const int32_t second = readLink(r->SecondaryLink);
            if (second != 0)
                ok = masterHasNumber(master, *r, second);
        }
        // Reached whether or not the number was found, as nothing leaves the loop between the swap
        // and this line.
        master.FuncYesNoRequest = own;
    }
    if (ok)
        ok = OpenIFD(false);
    ExitSubFunction(previous);
    return ok;
}

// Compares the key built from the master's buffer with the encoded link and searches no file. It
// tells whether the record the master holds now is the linked one.
bool IFDriverLow::CheckLinkOkPrim(IFDriverPtr RDPtr, bool UseSecond)
{
    const RelationDescr *r = CheckAndFindRelationDescrInList(RDPtr);
    if (!r)
        return false;
    IFDriverLow &master = **RDPtr;
    if (UseSecond) {
        if (!master.SecondaryLinkBuffer || !r->SecondaryLink)
            return false;
        return master.BuildKey(master.SecondaryLinkBuffer, r->RelationAutoKeyNr) ==
               IFDLongToKey(readLink(r->SecondaryLink));
    }
    if (master.WorkRefNr <= 0)
        return false;
    return master.BuildKey(master.WorkBuffer, r->RelationAutoKeyNr) ==
           IFDLongToKey(readLink(r->DerivedKey));
}

void IFDriverLow::RemoveRelationDriverList()
{
    // Frees one entry at a time; dropping the head alone would nest one destructor call per entry.
    while (RelationListPtr)
        RelationListPtr = std::move(RelationListPtr->NextRelationDsc);
}

} // namespace qdisam
