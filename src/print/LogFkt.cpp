/*
 * Runs the QSO search dialog and keeps its controller between calls while preloading is on, so
 * that a later search can reuse it. Without preloading the controller is dropped after each
 * search.
 */
#include "print/LogFkt.h"

#include "data/oSetups.h"
#include "print/PrintIntern.h"
#include "print/SuchenQSOCtrl.h"

#include <exception>

namespace {
int32_t aktuelleSetupId()
{
    return oSetups ? oSetups->getSetupAllg()->setupid : 0;
}
} // namespace

TLogFkt::TLogFkt() = default;
TLogFkt::~TLogFkt() = default;

void TLogFkt::ZeigeSuche(TDatenQSOBrowCtrl *BrowCtrl, TdbProject *, enumShowLogWas)
{
    // A controller made under another setup is not reused.
    if (SuchenQSOCtrl && SuchenQSOCtrl->setupid != aktuelleSetupId())
        SuchenQSOCtrl.reset();
    if (SuchenQSOCtrl)
        SuchenQSOCtrl->InitMitDaten(BrowCtrl);
    else
        SuchenQSOCtrl = TSuchenQSOCtrl::InitDirekt(BrowCtrl);
    SuchenQSOCtrl->setupid = aktuelleSetupId();
    try {
        SuchenQSOCtrl->Execute();
    } catch (const std::exception &) {
    }
    if (!qdprint::intern::mitPreloads())
        SuchenQSOCtrl.reset();
}

bool TLogFkt::LadeVorSuche()
{
    // False means that a controller already exists, not that loading failed.
    if (SuchenQSOCtrl)
        return false;
    SuchenQSOCtrl = TSuchenQSOCtrl::Preload();
    SuchenQSOCtrl->setupid = aktuelleSetupId();
    return true;
}

void TLogFkt::EntfernePreloads()
{
    SuchenQSOCtrl.reset();
}

TLogFkt &oLogFkt()
{
    static TLogFkt f;
    return f;
}
