// Relations through the driver: following them after a read, the dependents test before a
// delete, and the operations that declare and query them.
#include "isam/IFDRelations.h"
#include "isam/IFDriver.h"
#include "isam/IsamFile.h"
#include "isam/IsamStatus.h"

#include "base/IFDKey.h"

#include <algorithm>

namespace qdisam {

namespace {

// Follows the links of a record to other tables and tests whether other tables point back.
// Relations are RelationDescr entries in RelationListPtr, holding the link variables and key
// numbers; GetRelationData walks them after a read, finds each linked record with the related
// driver's FindPrim and descends into that driver's own relations. DependentExistPrim goes the
// other way and searches the drivers whose lists name this one. Link results gather in the related
// driver's LastLinkOp and the shared IFDWorstLink, while IFDErrorClass carries the failure of the
// step just run. A relation must be declared before its options can be set or read.
IFDriver *driverOf(IFDriverPtr p)
{
    return isamDriverValid(p) ? dynamic_cast<IFDriver *>(*p) : nullptr;
}

} // namespace

// Depth first: a relation that was found is followed into its own relations before the next entry
// here is tried. IFDWorstLink is shared by all levels, so LinkSecondaryHardError noted deep down
// ends the loops above it too. Nothing here lowers it; it has to be set back before a new walk.
void IFDriver::GetRelationData()
{
    for (RelationDescr *r = RelationListPtr.get(); r && IFDWorstLink < LinkSecondaryHardError;
         r = r->NextRelationDsc.get()) {
        if (!r->AutomaticLink)
            continue;
        IFDriver *rel = driverOf(r->RelationDPtr);
        // Clears IFDErrorClass for classes 1 and 2, so a missing or locked related record becomes
        // a link result and does not fail the read that led here. Higher classes stay standing.
        // Code that still needs the class must copy it before calling this.
        const auto note = [&](LastLinkResult result) {
            if (rel)
                rel->LastLinkOp = result;
            IFDWorstLink = std::max<uint8_t>(IFDWorstLink, result);
            if (IFDErrorClass <= 2)
                IFDErrorClass = 0;
        };
        bool stopped = true;
        if (!rel) {
            pushError(ErrInvalidDriver, 0, 0, 120);
        } else if (rel->CheckIFD()) {
            rel->OpenIFD(true);
            // The lock state has to be taken before FindPrim sets its own read lock, because
            // ResetLockStatus returns to the state recorded here.
            if (IFDErrorClass == 0)
                rel->SetExternLockData();
        }
        if (IFDErrorClass > 0) {
            // Noted in two steps: LinkUnDef for any failure to get the driver ready, then
            // LinkHardError as well if the class is above 2 and so survived the first note.
            note(LinkUnDef);
            if (IFDErrorClass > 0)
                note(LinkHardError);
        } else {
            const int32_t link = readLink(r->DerivedKey);
            if (link == 0) {
                // A link of 0 points to no record. As stopped remains true, neither the secondary
                // link nor the related driver's relations are tried.
                note(LinkNotReq);
            } else {
                rel->FindPrim(r->RelationAutoKeyNr, IFDLongToKey(link));
                // Copied because note may clear it. Class 1, for example, is noted as LinkFailed
                // and IFDErrorClass returns to 0, yet stopped becomes true from the copy and the
                // walk goes on with the next relation.
                const int32_t cls = IFDErrorClass;
                note(cls == 0 ? LinkOk : cls == 1 ? LinkFailed : cls == 2 ? LinkLockError
                                                                        : LinkHardError);
                stopped = cls != 0;
            }
            if (!stopped && r->SecondaryLink) {
                const int32_t second = readLink(r->SecondaryLink);
                if (second != 0) {
                    // The same driver and key are searched a second time. The flag makes
                    // GetRecAndSetKeyInfo put the old record number back, so the primary record
                    // stays current; it is raised for this one read only.
                    KeepWorkBuffer = true;
                    rel->FindPrim(r->RelationAutoKeyNr, IFDLongToKey(second));
                    KeepWorkBuffer = false;
                    const int32_t cls = IFDErrorClass;
                    // Success is not noted, which leaves the LinkOk of the primary link in place.
                    if (cls == 0)
                        rel->CopyTempToSecBuffer();
                    else
                        note(cls == 1   ? LinkSecondaryFailed
                             : cls == 2 ? LinkSecondaryLockError
                                        : LinkSecondaryHardError);
                }
            }
        }
        if (IFDErrorClass > 2 && IFDStopOnError) {
            isamStopProgram();
            return;
        }
        // Reached with stopped false only after the primary record was found. A missing or locked
        // secondary record was cleared by note and does not prevent the descent; a hard error
        // does.
        if (IFDErrorClass == 0 && !stopped && rel)
            rel->GetRelationData();
    }
}

// Returns the first driver found to hold an entry for this driver's saved record. A driver that
// could not be tested is returned as well, so nullptr means that every relation to this driver was
// searched without a hit.
IFDriverPtr IFDriver::DependentExistPrim()
{
    const uint16_t previous = InitSubFunction(177);
    IFDriverPtr result = nullptr;
    for (IFDriverPtr p : isamDriverList()) {
        if (*p == this || result)
            continue;
        IFDriverLow &d = **p;
        for (RelationDescr *r = d.RelationListPtr.get(); r && !result;
             r = r->NextRelationDsc.get()) {
            if (r->RelationDPtr != IFDAdresse)
                continue;
            if (r->DerivedKeyNr == 0) {
                pushError(ErrDepTestNoDerivedKey, 0, WorkRefNr, 1);
                result = p;
                break;
            }
            // The value a dependent holds in its link is this driver's RelationAutoKeyNr key. It
            // comes from the save image, so changes pending in the work buffer do not alter the
            // test.
            const QByteArray k = BuildKey(SaveBuffer, r->RelationAutoKeyNr);
            if (!isamDriverValid(p)) {
                pushError(ErrInvalidDriver, 0, WorkRefNr, 2);
                result = p;
                break;
            }
            if (!d.OpenIFD(false)) {
                result = p;
                break;
            }
            bool found = false;
            // Class 0 is a hit, 1 means no such entry, and anything higher is a failure. If the
            // derived key gives 1 and a secondary link exists, the same value is searched under
            // SecDerivedKeyNr, and a 0 there still makes p the result.
            int32_t cls = d.biSubKeyExists(r->DerivedKeyNr, k, found);
            if (cls == 1 && r->SecondaryLink) {
                if (r->SecDerivedKeyNr == 0) {
                    pushError(ErrDepTestNoSecDerivedKey, 0, WorkRefNr, 3);
                    result = p;
                    break;
                }
                cls = d.biSubKeyExists(r->SecDerivedKeyNr, k, found);
            }
            if (cls == 1) {
                // Finding nothing is the good outcome, so its class 1 must not linger in the
                // status as an error of the whole call.
                IsamClearStatus();
                continue;
            }
            if (cls > 1)
                pushEngineError(r->DerivedKeyNr, WorkRefNr, 4);
            result = p;
        }
    }
    // Other tables were opened in between, so this driver's own table is made ready again before
    // the caller goes on.
    OpenIFD(false);
    ExitSubFunction(previous);
    return result;
}

void IFDriver::IFDSetAutoKey(uint16_t AutoKeyNr, int32_t *AutoKey)
{
    inFrame(0x102a, false, [&] { SetAutoKeyPrim(AutoKeyNr, AutoKey); });
}

void IFDriver::IFDSetRelationDriver(IFDriverPtr RelationDPtr, uint16_t RelationAutoKeyNr,
                                    int32_t &DerivedKey, uint16_t DerivedKeyNr, bool AutomaticLink)
{
    inFrame(0x102b, false, [&] {
        SetRelationDriverPrim(RelationDPtr, RelationAutoKeyNr, DerivedKey, DerivedKeyNr,
                              AutomaticLink);
    });
}

void IFDriver::IFDRemoveRelationDriver(IFDriverPtr RelationDPtr)
{
    inFrame(0x103b, false, [&] { RemoveRelationDriverPrim(RelationDPtr); });
}

void IFDriver::IFDSetSecondaryRelation(IFDriverPtr RelationDPtr, int32_t *ISecondaryLink,
                                       uint16_t ISecDerivedKeyNr)
{
    inFrame(0x103c, false, [&] {
        if (RelationDescr *r = CheckAndFindRelationDescrInList(RelationDPtr)) {
            // The address is kept, not the number: the value is fetched anew at each walk, so the
            // variable must outlive the relation. nullptr switches the secondary link off.
            r->SecondaryLink = ISecondaryLink;
            r->SecDerivedKeyNr = ISecDerivedKeyNr;
        }
    });
}

void IFDriver::IFDSetRelationDriverLinkOption(IFDriverPtr RelationDPtr, bool DoLink)
{
    inFrame(0x102c, false, [&] {
        if (RelationDescr *r = CheckAndFindRelationDescrInList(RelationDPtr)) {
            // Set before the test, since CheckDoubleLink takes no argument and can see the new
            // link only in the list. If one driver reports a double link, the option ends up
            // false, whatever it was before.
            r->AutomaticLink = DoLink;
            if (DoLink) {
                for (IFDriverPtr p : isamDriverList()) {
                    if ((*p)->CheckDoubleLink()) {
                        r->AutomaticLink = false;
                        pushError(ErrDoubleAutoLink, 0, 0, 1);
                        break;
                    }
                }
            }
        }
    });
}

bool IFDriver::IFDIsRelated(IFDriverPtr RelationDPtr)
{
    return queryInFrame<bool>(0x106e, false, [&] {
        return isamDriverValid(RelationDPtr) && IsRelatedPrim(RelationDPtr);
    });
}

void IFDriver::IFDSetCheckRelations(bool on)
{
    inFrame(0x1078, false, [&] { CheckRelations = on; });
}

bool IFDriver::IFDGetCheckRelations()
{
    return queryInFrame<bool>(0x1079, false, [&] { return CheckRelations; });
}

void IFDriver::IFDSetCheckDepExOnDelete(bool on)
{
    inFrame(0x107c, false, [&] {
        // DependentExistPrim cannot search a relation without a derived key number, so the check
        // may be switched on only when every dependent has one. A refusal keeps the old setting;
        // switching off needs no test.
        if (on && !DerivedKeyExForAllDep())
            pushError(ErrDependentNoDerivedKeyNr, 0, 0, 1);
        else
            CheckDepExOnDelete = on;
    });
}

bool IFDriver::IFDGetCheckDepExOnDelete()
{
    return queryInFrame<bool>(0x107d, false, [&] { return CheckDepExOnDelete; });
}

LastLinkResult IFDriver::IFDGetLastLinkOp()
{
    // Noted by the driver that followed its relation to this one, so it tells how this driver was
    // reached and not how its own relations went.
    return queryInFrame<LastLinkResult>(0x103a, LinkHardError, [&] { return LastLinkOp; });
}

IFDriverPtr IFDriver::IFDDependentExist()
{
    // A driver whose test failed is returned too; the error state tells a real dependent from a
    // failure.
    return queryInFrame<IFDriverPtr>(0x1045, nullptr, [&] { return DependentExistPrim(); });
}

// Pass nullptr for the first relation, then each returned driver for the one after it. With two
// relations the calls give the first, the second and then nullptr.
IFDriverPtr IFDriver::IFDGetNextRelationDriver(IFDriverPtr RelationDPtr)
{
    IFDriverPtr r = nullptr;
    if (InitFunction(0x105e)) {
        if (!RelationDPtr) {
            r = RelationListPtr ? RelationListPtr->RelationDPtr : nullptr;
        } else if (RelationDescr *d = CheckAndFindRelationDescrInList(RelationDPtr)) {
            r = d->NextRelationDsc ? d->NextRelationDsc->RelationDPtr : nullptr;
        }
    }
    ExitFunction(false);
    return r;
}

IFDriverPtr IFDriver::IFDGetNextDependentDriver(IFDriverPtr DependentDPtr)
{
    return queryInFrame<IFDriverPtr>(0x1073, nullptr,
                                     [&] { return GetNextDependentDriverPrim(DependentDPtr); });
}

// RelDRec is left as it came when the relation is not found.
void IFDriver::IFDGetRelationDescrRec(IFDriverPtr RelationDPtr, RelationDescRec &RelDRec)
{
    inFrame(0x1075, false, [&] {
        if (const RelationDescr *d = CheckAndFindRelationDescrInList(RelationDPtr)) {
            RelDRec.RelationDPtr = d->RelationDPtr;
            RelDRec.RelationAutoKeyNr = d->RelationAutoKeyNr;
            RelDRec.DerivedKey = d->DerivedKey;
            RelDRec.DerivedKeyNr = d->DerivedKeyNr;
            RelDRec.SecondaryLink = d->SecondaryLink;
            RelDRec.SecDerivedKeyNr = d->SecDerivedKeyNr;
            RelDRec.AutomaticLink = d->AutomaticLink;
            RelDRec.LinkOptionByte = d->LinkOptionByte;
        }
    });
}

bool IFDriver::IFDIsRootDriver()
{
    return queryInFrame<bool>(0x108b, false, [&] { return DriverIsRelationDriver(); });
}

IFDriverPtr IFDriver::IFDCutAutoRelation(IFDriverPtr RelationDPtr)
{
    return queryInFrame<IFDriverPtr>(0x1042, nullptr,
                                     [&] { return CutAutoRelationPrim(RelationDPtr); });
}

// Returns T() both when the relation is not found and when the field itself is zero, so a 0 from
// IFDGetDerivedKeyNr does not tell the two apart.
template <typename T>
T IFDriver::relationField(uint16_t number, IFDriverPtr RelationDPtr, T RelationDescr::*field)
{
    return queryInFrame<T>(number, T(), [&] {
        const RelationDescr *d = CheckAndFindRelationDescrInList(RelationDPtr);
        return d ? d->*field : T();
    });
}

uint16_t IFDriver::IFDGetRelationKeyNr(IFDriverPtr RelationDPtr)
{
    return relationField(0x1040, RelationDPtr, &RelationDescr::RelationAutoKeyNr);
}

uint16_t IFDriver::IFDGetDerivedKeyNr(IFDriverPtr RelationDPtr)
{
    return relationField(0x1041, RelationDPtr, &RelationDescr::DerivedKeyNr);
}

// Yields what is needed to search this table for the records belonging to the related driver's
// current one: the key value is built from that driver's work buffer, while KeyNr counts in this
// driver's keys. Both outputs are written only on success.
void IFDriver::IFDGetDerivedKeyAndNr(IFDriverPtr RelationDPtr, QByteArray &KeyStr, uint16_t &KeyNr)
{
    inFrame(0x1074, false, [&] {
        if (const RelationDescr *d = CheckAndFindRelationDescrInList(RelationDPtr)) {
            DebugStack *s = activeDebugStack();
            if (d->RelationAutoKeyNr == 0) {
                pushError(ErrNoRelationAutoKey, 0, 0, 1);
                if (s)
                    s->PushError(RelationDPtr, -1, ErrRelatedNoRelationAutoKey, 0, 0, 2);
            } else if (d->DerivedKeyNr == 0) {
                pushError(ErrNoDerivedKeyNr, 0, 0, 3);
                if (s)
                    s->PushError(RelationDPtr, -1, ErrDependentNoDerivedKeyNr, 0, 0, 4);
            } else {
                IFDriverLow &rel = **RelationDPtr;
                KeyStr = rel.BuildKey(rel.WorkBuffer, d->RelationAutoKeyNr);
                KeyNr = d->DerivedKeyNr;
            }
        }
    });
}

uint8_t *IFDriver::IFDGetSecondaryLinkBuffer()
{
    return queryInFrame<uint8_t *>(0x104e, nullptr, [&] { return SecondaryLinkBuffer; });
}

void IFDriver::IFDSetSecondaryLinkBuffer(uint8_t *Buffer)
{
    // Only the pointer is stored, so the buffer must stay alive until another is set or
    // IFDResetSecondaryLinkBuffer returns to TempBuffer.
    inFrame(0x104f, false, [&] { SecondaryLinkBuffer = Buffer; });
}

void IFDriver::IFDResetSecondaryLinkBuffer()
{
    inFrame(0x1050, false, [&] { SecondaryLinkBuffer = TempBuffer; });
}

uint16_t IFDriver::IFDGetSecondaryLinkLen()
{
    return queryInFrame<uint16_t>(0x1051, 0, [&] { return SecondaryLinkLen; });
}

bool IFDriver::IFDGetRelationDriverLinkOption(IFDriverPtr RelationDPtr)
{
    return relationField(0x1043, RelationDPtr, &RelationDescr::AutomaticLink);
}

void IFDriver::IFDSetLinkOptionByte(IFDriverPtr RelationDPtr, uint8_t Option)
{
    inFrame(0x1071, false, [&] {
        if (RelationDescr *d = CheckAndFindRelationDescrInList(RelationDPtr))
            d->LinkOptionByte = Option;
    });
}

uint8_t IFDriver::IFDGetLinkOptionByte(IFDriverPtr RelationDPtr)
{
    return relationField(0x1072, RelationDPtr, &RelationDescr::LinkOptionByte);
}

bool IFDriver::IFDCheckLinkOk(IFDriverPtr RelationDPtr, bool UseSecond)
{
    return queryInFrame<bool>(0x1039, false,
                              [&] { return CheckLinkOkPrim(RelationDPtr, UseSecond); });
}

// Reads nothing itself: ExitFunction(true) follows the relations, and only while IFDAutoLink is
// on, so the switch is forced on for this one call.
void IFDriver::IFDGetRelations()
{
    const bool autoLink = IFDAutoLink;
    if (InitFunction(0x4053)) {
        if (WorkRefNr <= 0)
            pushError(ErrNoCurrentRecord, 0, WorkRefNr, 1);
        else
            IFDAutoLink = true;
    }
    // The caller's switch has to come back on both ways out, or a throw would leave automatic
    // linking on for later reads.
    try {
        ExitFunction(true);
    } catch (...) {
        IFDAutoLink = autoLink;
        throw;
    }
    IFDAutoLink = autoLink;
}

// Follows one relation on request, whatever its AutomaticLink says. The outcome stays in the error
// state and LastLinkOp is not touched.
void IFDriver::IFDGetRelationTo(IFDriverPtr RelationDPtr, bool UseSecond)
{
    inFrame(0x4077, false, [&] {
        RelationDescr *r = CheckAndFindRelationDescrInList(RelationDPtr);
        IFDriver *rel = driverOf(RelationDPtr);
        if (r && rel) {
            if (WorkRefNr <= 0) {
                pushError(ErrNoCurrentRecord, 0, WorkRefNr, 1);
            } else if (UseSecond && !r->SecondaryLink) {
                pushError(ErrNoSecondaryLink, 0, WorkRefNr, 2);
            } else if (rel->CheckIFD() && rel->OpenIFD(false)) {
                const int32_t link = readLink(UseSecond ? r->SecondaryLink : r->DerivedKey);
                KeepWorkBuffer = UseSecond;
                rel->FindPrim(r->RelationAutoKeyNr, IFDLongToKey(link));
                KeepWorkBuffer = false;
            }
        }
    });
}

} // namespace qdisam
