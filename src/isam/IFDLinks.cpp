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

IFDriver *driverOf(IFDriverPtr p)
{
    return isamDriverValid(p) ? dynamic_cast<IFDriver *>(*p) : nullptr;
}

} // namespace

void IFDriver::GetRelationData()
{
    for (RelationDescr *r = RelationListPtr.get(); r && IFDWorstLink < LinkSecondaryHardError;
         r = r->NextRelationDsc.get()) {
        if (!r->AutomaticLink)
            continue;
        IFDriver *rel = driverOf(r->RelationDPtr);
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
            if (IFDErrorClass == 0)
                rel->SetExternLockData();
        }
        if (IFDErrorClass > 0) {
            note(LinkUnDef);
            if (IFDErrorClass > 0)
                note(LinkHardError);
        } else {
            const int32_t link = readLink(r->DerivedKey);
            if (link == 0) {
                note(LinkNotReq);
            } else {
                rel->FindPrim(r->RelationAutoKeyNr, IFDLongToKey(link));
                const int32_t cls = IFDErrorClass;
                note(cls == 0 ? LinkOk : cls == 1 ? LinkFailed : cls == 2 ? LinkLockError
                                                                        : LinkHardError);
                stopped = cls != 0;
            }
            if (!stopped && r->SecondaryLink) {
                const int32_t second = readLink(r->SecondaryLink);
                if (second != 0) {
                    KeepWorkBuffer = true;
                    rel->FindPrim(r->RelationAutoKeyNr, IFDLongToKey(second));
                    KeepWorkBuffer = false;
                    const int32_t cls = IFDErrorClass;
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
        if (IFDErrorClass == 0 && !stopped && rel)
            rel->GetRelationData();
    }
}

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
                IsamClearStatus();
                continue;
            }
            if (cls > 1)
                pushEngineError(r->DerivedKeyNr, WorkRefNr, 4);
            result = p;
        }
    }
    OpenIFD(false);
    ExitSubFunction(previous);
    return result;
}

void IFDriver::IFDSetAutoKey(uint16_t AutoKeyNr, int32_t *AutoKey)
{
    if (InitFunction(0x102a))
        SetAutoKeyPrim(AutoKeyNr, AutoKey);
    ExitFunction(false);
}

void IFDriver::IFDSetRelationDriver(IFDriverPtr RelationDPtr, uint16_t RelationAutoKeyNr,
                                    int32_t &DerivedKey, uint16_t DerivedKeyNr, bool AutomaticLink)
{
    if (InitFunction(0x102b))
        SetRelationDriverPrim(RelationDPtr, RelationAutoKeyNr, DerivedKey, DerivedKeyNr,
                              AutomaticLink);
    ExitFunction(false);
}

void IFDriver::IFDRemoveRelationDriver(IFDriverPtr RelationDPtr)
{
    if (InitFunction(0x103b))
        RemoveRelationDriverPrim(RelationDPtr);
    ExitFunction(false);
}

void IFDriver::IFDSetSecondaryRelation(IFDriverPtr RelationDPtr, int32_t *ISecondaryLink,
                                       uint16_t ISecDerivedKeyNr)
{
    if (InitFunction(0x103c)) {
        if (RelationDescr *r = CheckAndFindRelationDescrInList(RelationDPtr)) {
            r->SecondaryLink = ISecondaryLink;
            r->SecDerivedKeyNr = ISecDerivedKeyNr;
        }
    }
    ExitFunction(false);
}

void IFDriver::IFDSetRelationDriverLinkOption(IFDriverPtr RelationDPtr, bool DoLink)
{
    if (InitFunction(0x102c)) {
        if (RelationDescr *r = CheckAndFindRelationDescrInList(RelationDPtr)) {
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
    }
    ExitFunction(false);
}

bool IFDriver::IFDIsRelated(IFDriverPtr RelationDPtr)
{
    bool r = false;
    if (InitFunction(0x106e))
        r = isamDriverValid(RelationDPtr) && IsRelatedPrim(RelationDPtr);
    ExitFunction(false);
    return r;
}

void IFDriver::IFDSetCheckRelations(bool on)
{
    if (InitFunction(0x1078))
        CheckRelations = on;
    ExitFunction(false);
}

bool IFDriver::IFDGetCheckRelations()
{
    bool r = false;
    if (InitFunction(0x1079))
        r = CheckRelations;
    ExitFunction(false);
    return r;
}

void IFDriver::IFDSetCheckDepExOnDelete(bool on)
{
    if (InitFunction(0x107c)) {
        if (on && !DerivedKeyExForAllDep())
            pushError(ErrDependentNoDerivedKeyNr, 0, 0, 1);
        else
            CheckDepExOnDelete = on;
    }
    ExitFunction(false);
}

bool IFDriver::IFDGetCheckDepExOnDelete()
{
    bool r = false;
    if (InitFunction(0x107d))
        r = CheckDepExOnDelete;
    ExitFunction(false);
    return r;
}

LastLinkResult IFDriver::IFDGetLastLinkOp()
{
    LastLinkResult r = LinkHardError;
    if (InitFunction(0x103a))
        r = LastLinkOp;
    ExitFunction(false);
    return r;
}

IFDriverPtr IFDriver::IFDDependentExist()
{
    IFDriverPtr r = nullptr;
    if (InitFunction(0x1045))
        r = DependentExistPrim();
    ExitFunction(false);
    return r;
}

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
    IFDriverPtr r = nullptr;
    if (InitFunction(0x1073))
        r = GetNextDependentDriverPrim(DependentDPtr);
    ExitFunction(false);
    return r;
}

void IFDriver::IFDGetRelationDescrRec(IFDriverPtr RelationDPtr, RelationDescRec &RelDRec)
{
    if (InitFunction(0x1075)) {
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
    }
    ExitFunction(false);
}

bool IFDriver::IFDIsRootDriver()
{
    bool r = false;
    if (InitFunction(0x108b))
        r = DriverIsRelationDriver();
    ExitFunction(false);
    return r;
}

IFDriverPtr IFDriver::IFDCutAutoRelation(IFDriverPtr RelationDPtr)
{
    IFDriverPtr r = nullptr;
    if (InitFunction(0x1042))
        r = CutAutoRelationPrim(RelationDPtr);
    ExitFunction(false);
    return r;
}

uint16_t IFDriver::IFDGetRelationKeyNr(IFDriverPtr RelationDPtr)
{
    uint16_t r = 0;
    if (InitFunction(0x1040)) {
        if (const RelationDescr *d = CheckAndFindRelationDescrInList(RelationDPtr))
            r = d->RelationAutoKeyNr;
    }
    ExitFunction(false);
    return r;
}

uint16_t IFDriver::IFDGetDerivedKeyNr(IFDriverPtr RelationDPtr)
{
    uint16_t r = 0;
    if (InitFunction(0x1041)) {
        if (const RelationDescr *d = CheckAndFindRelationDescrInList(RelationDPtr))
            r = d->DerivedKeyNr;
    }
    ExitFunction(false);
    return r;
}

void IFDriver::IFDGetDerivedKeyAndNr(IFDriverPtr RelationDPtr, QByteArray &KeyStr, uint16_t &KeyNr)
{
    if (InitFunction(0x1074)) {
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
    }
    ExitFunction(false);
}

uint8_t *IFDriver::IFDGetSecondaryLinkBuffer()
{
    uint8_t *r = nullptr;
    if (InitFunction(0x104e))
        r = SecondaryLinkBuffer;
    ExitFunction(false);
    return r;
}

void IFDriver::IFDSetSecondaryLinkBuffer(uint8_t *Buffer)
{
    if (InitFunction(0x104f))
        SecondaryLinkBuffer = Buffer;
    ExitFunction(false);
}

void IFDriver::IFDResetSecondaryLinkBuffer()
{
    if (InitFunction(0x1050))
        SecondaryLinkBuffer = TempBuffer;
    ExitFunction(false);
}

uint16_t IFDriver::IFDGetSecondaryLinkLen()
{
    uint16_t r = 0;
    if (InitFunction(0x1051))
        r = SecondaryLinkLen;
    ExitFunction(false);
    return r;
}

bool IFDriver::IFDGetRelationDriverLinkOption(IFDriverPtr RelationDPtr)
{
    bool r = false;
    if (InitFunction(0x1043)) {
        if (const RelationDescr *d = CheckAndFindRelationDescrInList(RelationDPtr))
            r = d->AutomaticLink;
    }
    ExitFunction(false);
    return r;
}

void IFDriver::IFDSetLinkOptionByte(IFDriverPtr RelationDPtr, uint8_t Option)
{
    if (InitFunction(0x1071)) {
        if (RelationDescr *d = CheckAndFindRelationDescrInList(RelationDPtr))
            d->LinkOptionByte = Option;
    }
    ExitFunction(false);
}

uint8_t IFDriver::IFDGetLinkOptionByte(IFDriverPtr RelationDPtr)
{
    uint8_t r = 0;
    if (InitFunction(0x1072)) {
        if (const RelationDescr *d = CheckAndFindRelationDescrInList(RelationDPtr))
            r = d->LinkOptionByte;
    }
    ExitFunction(false);
    return r;
}

bool IFDriver::IFDCheckLinkOk(IFDriverPtr RelationDPtr, bool UseSecond)
{
    bool r = false;
    if (InitFunction(0x1039))
        r = CheckLinkOkPrim(RelationDPtr, UseSecond);
    ExitFunction(false);
    return r;
}

void IFDriver::IFDGetRelations()
{
    const bool autoLink = IFDAutoLink;
    if (InitFunction(0x4053)) {
        if (WorkRefNr <= 0)
            pushError(ErrNoCurrentRecord, 0, WorkRefNr, 1);
        else
            IFDAutoLink = true;
    }
    try {
        ExitFunction(true);
    } catch (...) {
        IFDAutoLink = autoLink;
        throw;
    }
    IFDAutoLink = autoLink;
}

void IFDriver::IFDGetRelationTo(IFDriverPtr RelationDPtr, bool UseSecond)
{
    if (InitFunction(0x4077)) {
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
    }
    ExitFunction(false);
}

} // namespace qdisam
