/*
 * Carries the page browser's requests to one table's driver pair. Key steps and searches go
 * straight to the pair and answer a bool. The ISAM calls look up the engine driver through
 * engine(), run one engine function and turn the engine's status word into their result through
 * status(). Without an engine driver they answer a fixed code, except the record read, which falls
 * back on the pair. The position save and restore share one buffer, so a restore needs an earlier
 * save and saves cannot be nested.
 */
#include "browse/KBrowserDb.h"

#include "data/dbbase.h"
#include "isam/IFDEngineStart.h"
#include "isam/IFDriver.h"
#include "isam/IsamFile.h"
#include "isam/IsamTabellen.h"

TKBrowserDbTreiber::TKBrowserDbTreiber(TdbTreiber &pair)
    : pair_(pair), gesichert_(std::make_unique<qdisam::DStat>())
{
}

TKBrowserDbTreiber::~TKBrowserDbTreiber() = default;

qdisam::IFDriver *TKBrowserDbTreiber::engine() const
{
    // The cast gives nullptr both for a pair without an ISAM part and for an ISAM part of another
    // class, so callers test a single pointer.
    auto *t = dynamic_cast<qdisam::IsamTabelle *>(pair_.IsamTreiber);
    return t ? t->driver() : nullptr;
}

int TKBrowserDbTreiber::status() const
{
    // The table layer takes the status over before the word is returned. The word belongs to the
    // engine as a whole, so it has to be read directly after the call it describes.
    if (auto *m = dynamic_cast<qdisam::IsamTabellenMotor *>(qddata::isamEngine()))
        m->statusVomMotor();
    return qdisam::IFDErrorClass;
}

template <class Schritt> int TKBrowserDbTreiber::aufMaschine(Schritt schritt, int ohne)
{
    auto *e = engine();
    // Calls that can be left out pass KBrOk as `ohne`; a call that has to deliver a key passes
    // KBrNichts, so that its caller does not go on with an unset key.
    if (!e)
        return ohne;
    schritt(*e);
    return status();
}

bool TKBrowserDbTreiber::trNextKey(int Keynr, int &Ref, QString &KS)
{
    return pair_.trNextKey(Keynr, Ref, KS);
}

bool TKBrowserDbTreiber::trPrevKey(int Keynr, int &Ref, QString &KS)
{
    return pair_.trPrevKey(Keynr, Ref, KS);
}

bool TKBrowserDbTreiber::trFindKeyAndRef(int Keynr, int &Ref, QString &KS, int NFSD)
{
    return pair_.trFindKeyAndRef(Keynr, Ref, KS, NFSD);
}

bool TKBrowserDbTreiber::trFindByRef(int Ref)
{
    return pair_.trFindByRef(Ref);
}

int TKBrowserDbTreiber::trUsedKeys(int Keynr)
{
    return pair_.trUsedKeys(Keynr);
}

bool TKBrowserDbTreiber::hatIsam() const
{
    return pair_.IsamTreiber != nullptr;
}

bool TKBrowserDbTreiber::hatSqLite() const
{
    return pair_.SqLiteTreiber != nullptr;
}

void TKBrowserDbTreiber::setLocatestattselect()
{
    if (pair_.SqLiteTreiber)
        pair_.SqLiteTreiber->Locatestattselect = true;
}

int TKBrowserDbTreiber::isamOpenFile()
{
    auto *e = engine();
    // A pair with an ISAM part but no engine driver reports a failure here, which makes the
    // TKBrowser constructor throw; a pair without an ISAM part has nothing to open and succeeds.
    if (!e)
        return hatIsam() ? KBrNichts : KBrOk;
    e->IFDOpenFile();
    return status();
}

bool TKBrowserDbTreiber::isamIsNet() const
{
    auto *e = engine();
    return e && e->IsNet();
}

bool TKBrowserDbTreiber::isamVarRec() const
{
    auto *e = engine();
    return e && e->VarRec;
}

int TKBrowserDbTreiber::isamSetReadWorkLen(uint16_t len)
{
    auto *e = engine();
    if (!e)
        return KBrOk;
    e->IFDSetReadWorkLen(len);
    return status();
}

namespace {

// The engine's answer procedure seen as the page browser's, and the other way round. Each
// unwraps the other, so that saving and restoring hands the engine its own procedure back.
struct VonMaschine
{
    qdisam::FuncUserYesNo f;
    bool operator()(const QByteArray &name, qddata::IFDUserMsgType frage) const
    {
        return f(name, qdisam::IFDUserMsgType(frage));
    }
};

struct VomBrowser
{
    KBrowserTreiber::LockAntwort f;
    bool operator()(const QByteArray &name, qdisam::IFDUserMsgType frage) const
    {
        return f(name, qddata::IFDUserMsgType(frage));
    }
};

} // namespace

int TKBrowserDbTreiber::isamGetLockRetries(uint16_t &anzahl, LockAntwort &antwort)
{
    // Cleared first, so that a caller without an engine saves "no retries, no procedure" and can
    // hand the same values back later.
    anzahl = 0;
    antwort = nullptr;
    auto *e = engine();
    if (!e)
        return KBrOk;
    qdisam::FuncUserYesNo f;
    e->IFDGetLockRetries(anzahl, f);
    // An empty f matches neither branch and leaves antwort empty. Without the unwrapping, every
    // save and restore would put one more wrapper around the procedure.
    if (const auto *w = f.target<VomBrowser>())
        antwort = w->f;
    else if (f)
        antwort = VonMaschine{f};
    return status();
}

int TKBrowserDbTreiber::isamSetLockRetries(uint16_t anzahl, LockAntwort antwort)
{
    auto *e = engine();
    if (!e)
        return KBrOk;
    qdisam::FuncUserYesNo f;
    if (const auto *w = antwort.target<VonMaschine>())
        f = w->f;
    else if (antwort)
        f = VomBrowser{antwort};
    e->IFDSetLockRetries(anzahl, f);
    return status();
}

int32_t TKBrowserDbTreiber::isamLockDelay() const
{
    return qdisam::IFDLockDelay;
}

void TKBrowserDbTreiber::setIsamLockDelay(int32_t ms)
{
    // The delay is a variable of the engine, not of this table; a changed value stays in force
    // beyond this browser until it is set back.
    qdisam::IFDLockDelay = ms;
}

int TKBrowserDbTreiber::isamGetRecByRefNr(int32_t ref)
{
    auto *e = engine();
    // Without an engine the pair looks the record up, and its bool becomes KBrOk or KBrNichts, so
    // callers test one kind of result.
    if (!e)
        return pair_.trFindByRef(ref) ? KBrOk : KBrNichts;
    e->IFDGetRecByRefNr(ref);
    return status();
}

int TKBrowserDbTreiber::isamReadLockFileBlock()
{
    return aufMaschine([](qdisam::IFDriver &e) { e.IFDReadLockFileBlock(); }, KBrOk);
}

int TKBrowserDbTreiber::isamUnLockFileBlock()
{
    return aufMaschine([](qdisam::IFDriver &e) { e.IFDUnLockFileBlock(); }, KBrOk);
}

bool TKBrowserDbTreiber::isamFileBlockLocked()
{
    auto *e = engine();
    return e && (e->biFileBlockIsLocked(true) || e->biFileBlockIsReadLocked(true));
}

int TKBrowserDbTreiber::isamSaveDriverStatus(int keyNr)
{
    return aufMaschine(
        [&](qdisam::IFDriver &e) { e.IFDSaveDriverStatus(uint16_t(keyNr), *gesichert_); }, KBrOk);
}

int TKBrowserDbTreiber::isamRestoreDriverStatus()
{
    return aufMaschine(
        [&](qdisam::IFDriver &e) { e.IFDRestoreDriverStatus(*gesichert_, qdisam::ISNoAlternativ); },
        KBrOk);
}

int TKBrowserDbTreiber::isamGetApprRelPos(int keyNr, uint16_t &RelPos, uint16_t Scale,
                                          const QString &key, int32_t ref)
{
    // Set before the call because without an engine the result is KBrOk and the caller will use
    // RelPos.
    RelPos = 0;
    return aufMaschine(
        [&](qdisam::IFDriver &e) {
            e.IFDGetApprRelPos(uint16_t(keyNr), RelPos, Scale,
                               TdbTreiber::isamKey(key, KBrKeyLaenge), ref);
        },
        KBrOk);
}

int TKBrowserDbTreiber::isamGetApprKeyAndRef(int keyNr, uint16_t RelPos, uint16_t Scale,
                                             QString &key, int32_t &ref)
{
    // The key goes through a local byte array and is cut to 50 characters. It is assigned whatever
    // the status says, so the result must be checked before key and ref are used; without an
    // engine both stay untouched.
    return aufMaschine(
        [&](qdisam::IFDriver &e) {
            QByteArray k;
            e.IFDGetApprKeyAndRef(uint16_t(keyNr), RelPos, Scale, k, ref);
            key = TdbTreiber::vonIsamKey(k).left(KBrKeyLaenge);
        },
        KBrNichts);
}

bool TKBrowserDbTreiber::isamFunctionActive() const
{
    return qdisam::IFDFunctionActive();
}

void TKBrowserDbTreiber::isamDelay(int ms)
{
    qdisam::IsamDelay(ms);
}
