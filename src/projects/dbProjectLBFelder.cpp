// The QSO field set of a project row: the row's own descriptors with the fall-back to the
// standard set.
#include "projects/ProjectIntern.h"
#include "projects/dbProjectBase.h"

#include <cstring>

using namespace qdprojects;

namespace {

using qdprojects::intern::istLabel;

// Descriptor slot n (1 to 60) of a row's own set, or nullptr outside.
TLBFeld *eigenerSlot(TLBFelderVX3_50 &f50, TLBFelderVX3_10 &f10, int32_t n)
{
    if (n >= 1 && n <= 50)
        return &f50.f[n - 1];
    // The second block counts from 0 again: slot 51 is f10.f[0] and slot 60 is f10.f[9].
    if (n >= 51 && n <= 60)
        return &f10.f[n - 51];
    return nullptr;
}

} // namespace

void TdbProjectBase::PackLBFelder(TLBFelderVX3_100 &aLBFelder) const
{
    qdprojects::PackLBFelder(Typ, feldRec(), aLBFelder);
}

// The bool is ignored, so slots that getLBFelderP hides without EGB are still found here. On a
// project row the lookup can write to the working copy, so it is not a pure read.
const TLBFeld *TdbProjectBase::getLBFeldP(int32_t index, bool)
{
    const TLBFelderVX3_100 &standard = StandardLBFelder();
    switch (Typ) {
    case eProjectProject:
    case eProjectProjectTemp: {
        TLBFeld *own = eigenerSlot(neuRecProject.LBFelder_50, neuRecProject.LBFelder_10, index);
        if (!own)
            return nullptr;
        if (own->Wert != 0)
            return own;
        // An empty slot 51 to 60 is answered from the shared standard set without a copy, so it
        // stays empty in the row.
        if (index > 50)
            return &standard.f[index - 1];
        // An empty slot 1 to 50 takes the standard descriptor into the working copy.
        std::memcpy(static_cast<void *>(own), &standard.f[index - 1], sizeof(TLBFeld));
        return own;
    }
    case eProjectAuswertung: {
        TLBFeld *own =
            eigenerSlot(neuRecAuswertung.LBFelder_50, neuRecAuswertung.LBFelder_10, index);
        if (!own)
            return nullptr;
        // Here an empty slot 1 to 50 is returned as it is; only 51 to 60 fall back to the standard
        // descriptor.
        if (index <= 50 || own->Wert != 0)
            return own;
        return &standard.f[index - 1];
    }
    default:
        if (istLabel(Typ) && index >= 1 && index <= 100)
            return &standard.f[index - 1];
        return nullptr;
    }
}

TLBFeld TdbProjectBase::getLBFeld(int32_t index, bool EGB)
{
    const TLBFeld *p = getLBFeldP(index, EGB);
    return p ? *p : TLBFeld{};
}

// For kinds with their own descriptors the answer points to LBFelderIntern, which the next call on
// this object fills anew; getLBFelder gives a copy that lasts.
const TLBFelderVX3_100 *TdbProjectBase::getLBFelderP(bool EGB)
{
    switch (Typ) {
    case eProjectProject:
    case eProjectProjectTemp:
        // Filled on every call, so the set always shows the row as it is now.
        PackLBFelder(LBFelderIntern);
        return &LBFelderIntern;
    case eProjectAuswertung:
        PackLBFelder(LBFelderIntern);
        // Callers skip descriptors whose keylen is 0, so this hides slots 48 to 50 unless EGB is
        // set; with EGB an empty one is initialised. Both touch only the work area, not the row.
        for (int n = 48; n <= 50; ++n) {
            TLBFeld &f = LBFelderIntern.f[n - 1];
            if (!EGB)
                f.keylen = 0;
            else if (f.Wert == 0)
                InitProjectVX3(uint8_t(n), LBFelderIntern, Typ);
        }
        return &LBFelderIntern;
    default:
        if (istLabel(Typ))
            return &StandardLBFelder();
        return nullptr;
    }
}

TLBFelderVX3_100 TdbProjectBase::getLBFelder(bool EGB)
{
    const TLBFelderVX3_100 *p = getLBFelderP(EGB);
    return p ? *p : TLBFelderVX3_100{};
}

void TdbProjectBase::setLBFelder(const TLBFelderVX3_100 &LBFelder)
{
    TLBFelderVX3_50 *f50 = nullptr;
    TLBFelderVX3_10 *f10 = nullptr;
    switch (Typ) {
    case eProjectProject:
    case eProjectProjectTemp:
        f50 = &neuRecProject.LBFelder_50;
        f10 = &neuRecProject.LBFelder_10;
        break;
    case eProjectAuswertung:
        f50 = &neuRecAuswertung.LBFelder_50;
        f10 = &neuRecAuswertung.LBFelder_10;
        break;
    default:
        return;
    }
    // Only slots 1 to 60 are taken over, into the working copy; 61 to 100 of the given set are
    // dropped.
    std::memcpy(static_cast<void *>(f50), &LBFelder.f[0], sizeof *f50);
    std::memcpy(static_cast<void *>(f10), &LBFelder.f[50], sizeof *f10);
}

int32_t TdbProjectBase::LBFeldVon() const
{
    return LBFeldBis() > 0 ? 1 : 0;
}

int32_t TdbProjectBase::LBFeldBis() const
{
    switch (Typ) {
    case eProjectProject:
    case eProjectProjectTemp:
    case eProjectAuswertung:
        return 60;
    default:
        return istLabel(Typ) ? 100 : 0;
    }
}

// For a kind without fields both bounds are 0: the loop makes one pass with slot 0, gets nullptr
// and the result is -1. On a project row, empty slots passed on the way are filled by getLBFeldP.
int32_t TdbProjectBase::GlobCNr2LBFeldNr(int32_t GlobCNr, bool EGB)
{
    for (int32_t n = LBFeldVon(); n <= LBFeldBis(); ++n) {
        const TLBFeld *f = getLBFeldP(n, EGB);
        if (f && f->Wert == GlobCNr)
            return n;
    }
    return -1;
}
