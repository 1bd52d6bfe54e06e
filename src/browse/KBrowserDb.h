#pragma once
// The page browser's driver over a table's driver pair of the table layer: key steps and reads
// through the pair, and the ISAM engine's read lock, lock retries and position estimates on
// its ISAM part.
#include "browse/KBrowser.h"

#include <memory>

class TdbTreiber;

namespace qdisam {
class IFDriver;
struct DStat;
} // namespace qdisam

class TKBrowserDbTreiber : public KBrowserTreiber
{
public:
    explicit TKBrowserDbTreiber(TdbTreiber &pair);
    ~TKBrowserDbTreiber() override;
    TKBrowserDbTreiber(const TKBrowserDbTreiber &) = delete;
    TKBrowserDbTreiber &operator=(const TKBrowserDbTreiber &) = delete;

    bool trNextKey(int Keynr, int &Ref, QString &KS) override;
    bool trPrevKey(int Keynr, int &Ref, QString &KS) override;
    bool trFindKeyAndRef(int Keynr, int &Ref, QString &KS, int NFSD) override;
    bool trFindByRef(int Ref) override;
    int trUsedKeys(int Keynr) override;
    bool hatIsam() const override;
    bool hatSqLite() const override;
    void setLocatestattselect() override;

    int isamOpenFile() override;
    bool isamIsNet() const override;
    bool isamVarRec() const override;
    int isamSetReadWorkLen(uint16_t len) override;
    int isamGetLockRetries(uint16_t &anzahl, LockAntwort &antwort) override;
    int isamSetLockRetries(uint16_t anzahl, LockAntwort antwort) override;
    int32_t isamLockDelay() const override;
    void setIsamLockDelay(int32_t ms) override;
    int isamGetRecByRefNr(int32_t ref) override;
    int isamReadLockFileBlock() override;
    int isamUnLockFileBlock() override;
    bool isamFileBlockLocked() override;
    int isamSaveDriverStatus(int keyNr) override;
    int isamRestoreDriverStatus() override;
    int isamGetApprRelPos(int keyNr, uint16_t &RelPos, uint16_t Scale, const QString &key,
                          int32_t ref) override;
    int isamGetApprKeyAndRef(int keyNr, uint16_t RelPos, uint16_t Scale, QString &key,
                             int32_t &ref) override;
    bool isamFunctionActive() const override;
    void isamDelay(int ms) override;

private:
    // The engine driver of the ISAM part; nullptr without one.
    qdisam::IFDriver *engine() const;
    // The engine's status word after a call, handed on to the table layer as well.
    int status() const;
    // A call into the engine and its status; `ohne` without an engine.
    template <class Schritt> int aufMaschine(Schritt schritt, int ohne);

    TdbTreiber &pair_;
    std::unique_ptr<qdisam::DStat> gesichert_;
};
